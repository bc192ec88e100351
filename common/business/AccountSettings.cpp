// The settings row readers and the accounting period.
#include "common/business/AccountSettings.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>

namespace
{
// Day nDay of the month, or the month's last day when it has fewer days.
COleDateTime CutOffDay(int nYear, int nMonth, int nDay)
{
    return COleDateTime(nYear, nMonth, std::min(nDay, DaysInMonth(nYear, nMonth)), 0, 0, 0);
}
} // namespace

int GetUserInfoBool(LPCTSTR lpszColumn)
{
    RecordsetPtr pSet = OpenSet("Select * from UserInfo");
    const BOOL bValue = pSet ? GetFieldBool(pSet, lpszColumn) : FALSE;
    CloseSet(pSet);
    return bValue ? 1 : 0;
}

int GetUserInfoInt(LPCTSTR lpszColumn, int& nValue)
{
    RecordsetPtr pSet = OpenSet("Select * from UserInfo");
    nValue = pSet ? GetFieldInt(pSet, lpszColumn) : 0;
    CloseSet(pSet);
    return 1;
}

void GetAccPeriod(CString& strStart, CString& strEnd)
{
    int nDay = 0, nMonth = 0, nYear = 0;
    GetUserInfoInt("LastAccDayOfMonth", nDay);
    GetUserInfoInt("CurAccMonth", nMonth);
    GetUserInfoInt("CurAccYear", nYear);

    COleDateTime start, end;
    if (nDay == 0)
    {
        start = COleDateTime(nYear, nMonth, 1, 0, 0, 0);
        end = nMonth == 12 ? COleDateTime(nYear + 1, 1, 1, 0, 0, 0)
                           : COleDateTime(nYear, nMonth + 1, 1, 0, 0, 0);
        end -= COleDateTimeSpan(1, 0, 0, 0);
    }
    else
    {
        end = CutOffDay(nYear, nMonth, nDay);
        start = nMonth == 1 ? CutOffDay(nYear - 1, 12, nDay) : CutOffDay(nYear, nMonth - 1, nDay);
        start += COleDateTimeSpan(1, 0, 0, 0);
    }
    strStart = start.Format(VAR_DATEVALUEONLY);
    strEnd = end.Format(VAR_DATEVALUEONLY);
}

int IsPageInAccPeriod(LPCTSTR lpszTable, LPCTSTR lpszDateField, const CString& strPageCode)
{
    if (!SqlIsPlainName(lpszTable) || !SqlIsPlainName(lpszDateField)) return 0;
    CString strStart, strEnd;
    GetAccPeriod(strStart, strEnd);

    CString strSql;
    strSql.Format("SELECT Code,%s FROM %s WHERE Code=%s ", lpszDateField, lpszTable,
                  SqlQuote(strPageCode));
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE)) return 0;
    if (rs.IsEOF()) return 0;
    CString strPageDate;
    rs.GetFieldValue(lpszDateField, strPageDate);

    // The end day is included whole: a date with a time of day on it is
    // inside, so the bound is the start of the next day.
    COleDateTime dayAfterEnd;
    dayAfterEnd.ParseDateTime(strEnd, VAR_DATEVALUEONLY);
    dayAfterEnd += COleDateTimeSpan(1, 0, 0, 0);
    strSql.Format("SELECT Code,%s FROM %s WHERE %s>=%s AND %s<%s AND Code=%s ", lpszDateField,
                  lpszTable, lpszDateField, FormatSQLDate(strStart), lpszDateField,
                  FormatSQLDate(dayAfterEnd.Format(VAR_DATEVALUEONLY)), SqlQuote(strPageCode));
    if (!rs.Open(strSql, FALSE)) return 0;
    if (!rs.IsEOF()) return 1;

    CString strMessage;
    strMessage.Format(TranslateText("Page(%s %s) is not in current AccPeriod(%s to %s)!"),
                      strPageCode, strPageDate, strStart, strEnd);
    AfxMessageBox(strMessage, MB_OK);
    AfxMessageBox(TranslateText("You can setup the AccPeriod by doing 'MonthEnd' or beyond menu "
                                "<Basic>-<Setup System Parameter>."),
                  MB_OK);
    return 0;
}
