// Start, unstart and month end of the accounting period.
#include "common/business/SysPeriod.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/AccountSettings.h"
#include "common/business/RowLock.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/OleDateTime.h"

#include <vector>

namespace
{
// Yes/No with the question icon (a question, not an error), No as default.
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

bool Ask(const char* pszText)
{
    return AfxMessageBox(TranslateText(pszText), kQuestion) == IDYES;
}

void Notice(const char* pszText)
{
    AfxMessageBox(TranslateText(pszText), MB_OK);
}

// Ends the command's transaction and shows the fail notice when bOK is
// false or the commit fails.
int Finish(CWriteTransaction& transaction, BOOL bOK, const char* pszFail, const char* pszSuccess)
{
    if (!transaction.End(bOK))
    {
        Notice(pszFail);
        return 0;
    }
    Notice(pszSuccess);
    return 1;
}

// A kind of page the month end refuses to pass while one is unchecked.
struct CPageKind
{
    const char* pszTable;
    const char* pszDateColumn;
    int nTypeCode; // -1: the table holds one kind only
    const char* pszMessage;
};

// In the order they are tested; opening stock (InOut 2048) is not among them.
constexpr CPageKind kKinds[] = {
    {"Sale", "SaleDate", 0, "Some SaleQuote(%s) is not checked!"},
    {"Sale", "SaleDate", 1, "Some SaleOrder(%s) is not checked!"},
    {"Sale", "SaleDate", 4, "Some SaleStockUpOrder(%s) is not checked!"},
    {"Sale", "SaleDate", 2, "Some SaleReturn(%s) is not checked!"},
    {"PO", "BeginDate", -1, "Some ProducePlan(%s) is not checked!"},
    {"Gathering", "GatheringDate", -1, "Some Gathering(%s) is not checked!"},
    {"Payment", "PaymentDate", -1, "Some Payment(%s) is not checked!"},
    {"Purc", "PurcDate", 0, "Some PurcQuote(%s) is not checked!"},
    {"Purc", "PurcDate", 1, "Some PurcOrder(%s) is not checked!"},
    {"Purc", "PurcDate", 2, "Some PurcReturn(%s) is not checked!"},
    {"InOut", "InOutDate", 8192, "Some PurcQuick(%s) is not checked!"},
    {"InOut", "InOutDate", 1, "Some PurcIn(%s) is not checked!"},
    {"InOut", "InOutDate", 64, "Some PurcRetOut(%s) is not checked!"},
    {"InOut", "InOutDate", 4096, "Some SaleQuick(%s) is not checked!"},
    {"InOut", "InOutDate", 2, "Some SaleOut(%s) is not checked!"},
    {"InOut", "InOutDate", 32, "Some SaleRetIn(%s) is not checked!"},
    {"InOut", "InOutDate", 4, "Some InOut(%s) is not checked!"},
    {"InOut", "InOutDate", 8, "Some StockCheck(%s) is not checked!"},
    {"InOut", "InOutDate", 16384, "Some GoodBad(%s) is not checked!"},
    {"InOut", "InOutDate", 128, "Some TakeMate(%s) is not checked!"},
    {"InOut", "InOutDate", 1024, "Some AddMate(%s) is not checked!"},
    {"InOut", "InOutDate", 256, "Some ReturnMate(%s) is not checked!"},
    {"InOut", "InOutDate", 16, "Some ProduceIn(%s) is not checked!"},
    {"InOut", "InOutDate", 512, "Some ProduceRet(%s) is not checked!"},
    {"InOut", "InOutDate", 32768, "Some ExtTakeMate(%s) is not checked!"},
    {"InOut", "InOutDate", 65536, "Some ExtProduceIn(%s) is not checked!"},
    {"InOut", "InOutDate", 131072, "Some ExtProduceRet(%s) is not checked!"},
    {"ProduceOrder", "BeginDate", 0, "Some ProduceOrder(%s) is not checked!"},
    {"ProduceOrder", "BeginDate", 1, "Some ExtProduceOrder(%s) is not checked!"},
};

// The unchecked pages of the kind dated from the first day up to, not
// including, the day after the last.
CString UncheckedPagesSql(const CPageKind& kind, const CString& strFirst, const CString& strAfter)
{
    CString strSql;
    strSql.Format("SELECT Code FROM %s WHERE %s>=%s AND %s<%s AND Checked=%d ", kind.pszTable,
                  kind.pszDateColumn, strFirst, kind.pszDateColumn, strAfter, 0);
    if (kind.nTypeCode >= 0) strSql.AppendFormat("AND TypeCode='%d' ", kind.nTypeCode);
    return strSql;
}

// Rolls the on-hand rows and advances the period, in the caller's
// transaction.
BOOL RollAndAdvance()
{
    if (!ExecuteSQL("Update OnHand Set BalQty=Qty, BalBad=OnHandBad, InQty=0, InBad=0, UseQty=0, "
                    "UseBad=0, UseRet=0, UseRetBad=0, UseLiaoFei=0, UseGongFei=0, UseLose=0, "
                    "UseOther=0, GenQty=0, GenBad=0, GenLiaoFei=0, GenGongFei=0, GenLose=0, "
                    "GenOther=0, OutQty=0, OutBad=0 "))
        return FALSE;
    CADORecordset rs;
    if (!rs.Open("SELECT * FROM UserInfo", TRUE) || rs.IsEOF()) return FALSE;
    int nMonth = 0, nYear = 0;
    if (!rs.GetFieldValue("CurAccMonth", nMonth) || !rs.GetFieldValue("CurAccYear", nYear))
        return FALSE;
    rs.Close();
    if (nMonth < 12)
        ++nMonth;
    else
    {
        nMonth = 1;
        ++nYear;
    }
    CString strSql;
    strSql.Format("Update UserInfo Set CurAccMonth=%d, CurAccYear=%d", nMonth, nYear);
    return ExecuteSQL(strSql, FALSE);
}

// The current period's first day and the day after its last, as date
// literals.
void PeriodBounds(CAccountOptions& options, CString& strFirst, CString& strAfter)
{
    CString strStart, strEnd;
    GetAccPeriod(options, strStart, strEnd);
    COleDateTime dayAfterEnd;
    dayAfterEnd.ParseDateTime(strEnd, VAR_DATEVALUEONLY);
    dayAfterEnd += COleDateTimeSpan(1, 0, 0, 0);
    strFirst = FormatSQLDate(strStart);
    strAfter = FormatSQLDate(dayAfterEnd.Format(VAR_DATEVALUEONLY));
}

// The current period's opening balances: what each cell holds less what the
// period's pages moved into and out of it (their stock journal rows dated
// in the period). A start undone and done again in a month with moves so
// opens the month where it opened, and the moves are not counted twice.
// Opening stock pages are part of the opening, not moves of the period. The
// journal keeps no bad goods; the bad opening is what is on hand.
BOOL TakeOpeningBalances()
{
    CAccountOptions options;
    if (!options.HasRow()) return FALSE;
    CString strFirst, strAfter;
    PeriodBounds(options, strFirst, strAfter);
    CString strSql;
    strSql.Format(
        "Update OnHand Set BalBad=OnHandBad, BalQty=Qty-COALESCE((Select "
        "Sum(T.InportQty-T.OutportQty) From StockInOutTrans T Where T.StockCode=OnHand.StockCode "
        "And T.MateCode=OnHand.MateCode And T.Lot=OnHand.Lot And T.WP=OnHand.WP And "
        "T.InOutDate>=%s And T.InOutDate<%s And Not Exists (Select P.Code From InOut P Where "
        "P.Code=T.InOutCode And P.TypeCode='2048')), 0)",
        strFirst.GetString(), strAfter.GetString());
    return ExecuteSQL(strSql, FALSE);
}
} // namespace

int CSysPeriod::SysStart()
{
    if (!Ask("Are you sure to Start use the system? SysStart will create the initial accounts. "
             "You should backup the account(use 'save as') before."))
        return 0;
    CWriteTransaction transaction;
    const BOOL bOK = transaction.IsOK() && LockSettingsRow() && TakeOpeningBalances() &&
                     ExecuteSQL("Update UserInfo Set CurAccState=1", FALSE);
    return Finish(transaction, bOK, "SysStart Fail!", "SysStart Success!");
}

int CSysPeriod::SysUnstart()
{
    if (!Ask("Undo System Start only marks the system as not started: the business menus close "
             "and the opening stock can be changed again. No page, ledger or balance is deleted. "
             "You should backup the account(use 'save as') before. Go on?"))
        return 0;
    // Under the lock of the settings row, so a month end of another station
    // either ends before the test sees its month or waits for the undo.
    CWriteTransaction transaction;
    if (!transaction.IsOK() || !LockSettingsRow())
    {
        transaction.End(FALSE);
        Notice("SysUnstart Fail!");
        return 0;
    }
    CString strClosedPage;
    const int nClosed = FindPageOfClosedMonth(strClosedPage);
    if (nClosed != 0)
    {
        transaction.End(FALSE);
        if (nClosed < 0)
            Notice("SysUnstart Fail!");
        else
        {
            CString strText;
            strText.Format(TranslateText("A month has been ended since the system was started "
                                         "(page %s is in a closed month), so the start can't be "
                                         "undone: the opening stock would no longer match the "
                                         "closed months."),
                           strClosedPage.GetString());
            AfxMessageBox(strText, MB_OK | MB_ICONSTOP);
        }
        return 0;
    }
    const BOOL bOK = ExecuteSQL("Update UserInfo Set CurAccState=0", FALSE);
    return Finish(transaction, bOK, "SysUnstart Fail!", "SysUnstart Success!");
}

int CSysPeriod::FindPageOfClosedMonth(CString& strPageCode)
{
    strPageCode.Empty();
    CAccountOptions options;
    if (!options.HasRow()) return -1;
    CString strStart, strEnd;
    GetAccPeriod(options, strStart, strEnd);
    const CString strFirst = FormatSQLDate(strStart);
    // A month end needs every page of its month checked, and a check needs
    // the page inside the current period; so a checked page dated before
    // the current period lies in a month that was ended.
    // Opening stock pages are checked in the open period too, so one
    // dated before it was checked in a month that has been ended since.
    static constexpr CPageKind kOpeningStock{"InOut", "InOutDate", 2048, ""};
    CADORecordset rs;
    std::vector<const CPageKind*> kinds{&kOpeningStock};
    for (const CPageKind& kind : kKinds)
        kinds.push_back(&kind);
    for (const CPageKind* pKind : kinds)
    {
        const CPageKind& kind = *pKind;
        CString strSql;
        strSql.Format("SELECT Code FROM %s WHERE %s<%s AND Checked<>0 ", kind.pszTable,
                      kind.pszDateColumn, strFirst.GetString());
        if (kind.nTypeCode >= 0) strSql.AppendFormat("AND TypeCode='%d' ", kind.nTypeCode);
        if (!rs.Open(strSql, TRUE)) return -1;
        if (rs.IsEOF()) continue;
        rs.GetFieldValue("Code", strPageCode);
        return 1;
    }
    return 0;
}

int CSysPeriod::SysEndMonth()
{
    Notice("Before to do END MONTH ACTION, you should print the current month's accounts, or "
           "outport them to excel.");
    if (!Ask("Are you sure to do END MONTH ACTION? it will close current month's accounts. You "
             "should backup the account(use 'save as') before."))
        return 0;
    // The period is read, its pages tested, the on-hand rolled and the
    // month advanced in one transaction under the lock of the settings row:
    // a month end of another station waits, then tests the month this one
    // left current, and a failure half-way leaves the period where it was.
    CWriteTransaction transaction;
    const BOOL bOK =
        transaction.IsOK() && LockSettingsRow() && !CheckUncheckedPages() && RollAndAdvance();
    return Finish(transaction, bOK, "SysEndMonth Fail!", "SysEndMonth Success!");
}

int CSysPeriod::CheckUncheckedPages()
{
    CAccountOptions options;
    if (!options.HasRow()) return 1;
    // The last day is included whole (a date with a time of day on it is
    // inside), so the bound is the start of the next day.
    CString strFirst, strAfter;
    PeriodBounds(options, strFirst, strAfter);

    // Every kind that holds an unchecked page is named in one message, one
    // line each, so the user sees at once all that stands in the way.
    CADORecordset rs;
    CString strText;
    for (const CPageKind& kind : kKinds)
    {
        if (!rs.Open(UncheckedPagesSql(kind, strFirst, strAfter), TRUE)) return 1;
        if (rs.IsEOF()) continue;
        CString strCode;
        rs.GetFieldValue("Code", strCode);
        CString strLine;
        strLine.Format(TranslateText(kind.pszMessage), strCode);
        strText += (strText.IsEmpty() ? "" : "\n") + strLine;
    }
    if (strText.IsEmpty()) return 0;
    AfxMessageBox(strText, MB_OK);
    return 1;
}

int GetCurAccState()
{
    RecordsetPtr pSet = OpenSet("Select * from UserInfo");
    if (!pSet) return 0;
    const BOOL bState = GetFieldBool(pSet, "CurAccState", FALSE);
    CloseSet(pSet);
    return bState ? 1 : 0;
}
