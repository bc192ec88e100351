// The settings row readers and the accounting period.
#include "common/business/AccountSettings.h"

#include "common/DateText.h"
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
    // Lowering the day to the month's length keeps the date valid: a cut-off of 31 gives 30 April,
    // and 28 February in 2023.
    return COleDateTime(nYear, nMonth, std::min(nDay, DaysInMonth(nYear, nMonth)), 0, 0, 0);
}
} // namespace

CAccountOptions::~CAccountOptions()
{
    // The kept set is closed only here, so a reference returned by Row() must not be used after
    // the object is gone.
    CloseSet(m_pRow);
}

const RecordsetPtr& CAccountOptions::Row()
{
    // OpenSet's result is tested on each call, so an empty one leads to another read and a good
    // one serves every later question.
    if (!m_pRow) m_pRow = OpenSet("Select * from UserInfo");
    return m_pRow;
}

int CAccountOptions::GetBool(LPCTSTR lpszColumn)
{
    const RecordsetPtr& pRow = Row();
    return pRow && GetFieldBool(pRow, lpszColumn) ? 1 : 0;
}

int CAccountOptions::GetInt(LPCTSTR lpszColumn, int& nValue)
{
    const RecordsetPtr& pRow = Row();
    // The result is 1 even when the row could not be read, so a caller that must tell a stored 0
    // from a missing row asks HasRow.
    nValue = pRow ? GetFieldInt(pRow, lpszColumn) : 0;
    return 1;
}

int GetUserInfoBool(LPCTSTR lpszColumn)
{
    CAccountOptions options;
    return options.GetBool(lpszColumn);
}

int GetUserInfoInt(LPCTSTR lpszColumn, int& nValue)
{
    CAccountOptions options;
    return options.GetInt(lpszColumn, nValue);
}

void GetAccPeriod(CString& strStart, CString& strEnd)
{
    CAccountOptions options;
    GetAccPeriod(options, strStart, strEnd);
}

void GetAccPeriod(CAccountOptions& options, CString& strStart, CString& strEnd)
{
    int nDay = 0, nMonth = 0, nYear = 0;
    options.GetInt("LastAccDayOfMonth", nDay);
    options.GetInt("CurAccMonth", nMonth);
    options.GetInt("CurAccYear", nYear);

    COleDateTime start, end;
    if (nDay == 0)
    {
        start = COleDateTime(nYear, nMonth, 1, 0, 0, 0);
        // The last day is found as the first of the next month less one day, which needs no month
        // lengths; for month 12 of 2023 that is 1 January 2024 less one, 31 December 2023.
        end = nMonth == 12 ? COleDateTime(nYear + 1, 1, 1, 0, 0, 0)
                           : COleDateTime(nYear, nMonth + 1, 1, 0, 0, 0);
        end -= COleDateTimeSpan(1, 0, 0, 0);
    }
    else
    {
        end = CutOffDay(nYear, nMonth, nDay);
        // Month 1 reaches back into December of the year before: cut-off 25 in January 2024 gives
        // 26 December 2023 to 25 January 2024.
        start = nMonth == 1 ? CutOffDay(nYear - 1, 12, nDay) : CutOffDay(nYear, nMonth - 1, nDay);
        // The day is added after the cut-off was fitted to its month, so periods join without gap
        // or overlap: with cut-off 31, March 2023 starts from 28 February plus one, 1 March.
        start += COleDateTimeSpan(1, 0, 0, 0);
    }
    strStart = start.Format(VAR_DATEVALUEONLY);
    strEnd = end.Format(VAR_DATEVALUEONLY);
}

CString ProposedPageDate()
{
    const CString strToday = DateTextFromToday(0);
    CAccountOptions options;
    // Without a row, year and month would both be read as 0 and the period worked out from them
    // would mean nothing.
    if (!options.HasRow()) return strToday;
    CString strStart, strEnd;
    GetAccPeriod(options, strStart, strEnd);
    // Plain text comparison follows date order because the texts are all YYYY-MM-DD, with year
    // first and fixed width.
    if (strToday < strStart) return strStart;
    if (strToday > strEnd) return strEnd;
    return strToday;
}

int IsPageInAccPeriod(LPCTSTR lpszTable, LPCTSTR lpszDateField, const CString& strPageCode)
{
    CAccountOptions options;
    return IsPageInAccPeriod(options, lpszTable, lpszDateField, strPageCode);
}

int IsPageInAccPeriod(CAccountOptions& options, LPCTSTR lpszTable, LPCTSTR lpszDateField,
                      const CString& strPageCode)
{
    // Table and column names go into the statement unquoted, so only plain names pass; the page
    // code goes through SqlQuote instead.
    if (!SqlIsPlainName(lpszTable) || !SqlIsPlainName(lpszDateField)) return 0;
    CString strStart, strEnd;
    GetAccPeriod(options, strStart, strEnd);

    // The end day is included whole: a date with a time of day on it is
    // inside, so the bound is the start of the next day. The page's date
    // and its test come in one read of the page.
    COleDateTime dayAfterEnd;
    dayAfterEnd.ParseDateTime(strEnd, VAR_DATEVALUEONLY);
    dayAfterEnd += COleDateTimeSpan(1, 0, 0, 0);
    CString strSql;
    // A NULL page date makes neither comparison true and falls to ELSE 0, so such a page counts as
    // outside the period.
    strSql.Format("SELECT Code,%s,CASE WHEN %s>=%s AND %s<%s THEN 1 ELSE 0 END AS InAccPeriod "
                  "FROM %s WHERE Code=%s ",
                  lpszDateField, lpszDateField, FormatSQLDate(strStart), lpszDateField,
                  FormatSQLDate(dayAfterEnd.Format(VAR_DATEVALUEONLY)), lpszTable,
                  SqlQuote(strPageCode));
    CADORecordset rs;
    if (!rs.Open(strSql, FALSE)) return 0;
    if (rs.IsEOF()) return 0;
    long nInPeriod = 0;
    if (!rs.GetFieldValue("InAccPeriod", nInPeriod, FALSE)) return 0;
    if (nInPeriod != 0) return 1;
    CString strPageDate;
    rs.GetFieldValue(lpszDateField, strPageDate);

    CString strMessage;
    strMessage.Format(TranslateText("Page(%s %s) is not in current AccPeriod(%s to %s)!"),
                      strPageCode, strPageDate, strStart, strEnd);
    AfxMessageBox(strMessage, MB_OK);
    AfxMessageBox(TranslateText("You can setup the AccPeriod by doing 'MonthEnd' or beyond menu "
                                "<Basic>-<Setup System Parameter>."),
                  MB_OK);
    return 0;
}
