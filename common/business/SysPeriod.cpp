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

namespace
{
// Yes/No, stop icon, No as default.
constexpr UINT kQuestion = MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2;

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

// The statements of the page kinds: first date, day after the last date,
// Checked and, where the kind has one, its TypeCode.
constexpr const char* kSale = "SELECT Code FROM Sale WHERE SaleDate>=%s AND SaleDate<%s AND "
                              "Checked=%d AND TypeCode='%d' ";
constexpr const char* kPlan = "SELECT Code FROM PO WHERE BeginDate>=%s AND BeginDate<%s AND "
                              "Checked=%d ";
constexpr const char* kGathering = "SELECT Code FROM Gathering WHERE GatheringDate>=%s AND "
                                   "GatheringDate<%s AND Checked=%d ";
constexpr const char* kPayment = "SELECT Code FROM Payment WHERE PaymentDate>=%s AND "
                                 "PaymentDate<%s AND Checked=%d ";
constexpr const char* kPurc = "SELECT Code FROM Purc WHERE PurcDate>=%s AND PurcDate<%s AND "
                              "Checked=%d AND TypeCode='%d' ";
constexpr const char* kInOut = "SELECT Code FROM InOut WHERE InOutDate>=%s AND InOutDate<%s AND "
                               "Checked=%d AND TypeCode='%d' ";
constexpr const char* kOrder = "SELECT Code FROM ProduceOrder WHERE BeginDate>=%s AND "
                               "BeginDate<%s AND Checked=%d AND TypeCode='%d' ";

struct CPageKind
{
    const char* pszStatement;
    int nTypeCode; // -1: the statement has none
    const char* pszMessage;
};

// In the order they are tested; opening stock (InOut 2048) is not among them.
constexpr CPageKind kKinds[] = {
    {kSale, 0, "Some SaleQuote(%s) is not checked!"},
    {kSale, 1, "Some SaleOrder(%s) is not checked!"},
    {kSale, 4, "Some SaleStockUpOrder(%s) is not checked!"},
    {kSale, 2, "Some SaleReturn(%s) is not checked!"},
    {kPlan, -1, "Some ProducePlan(%s) is not checked!"},
    {kGathering, -1, "Some Gathering(%s) is not checked!"},
    {kPayment, -1, "Some Payment(%s) is not checked!"},
    {kPurc, 0, "Some PurcQuote(%s) is not checked!"},
    {kPurc, 1, "Some PurcOrder(%s) is not checked!"},
    {kPurc, 2, "Some PurcReturn(%s) is not checked!"},
    {kInOut, 8192, "Some PurcQuick(%s) is not checked!"},
    {kInOut, 1, "Some PurcIn(%s) is not checked!"},
    {kInOut, 64, "Some PurcRetOut(%s) is not checked!"},
    {kInOut, 4096, "Some SaleQuick(%s) is not checked!"},
    {kInOut, 2, "Some SaleOut(%s) is not checked!"},
    {kInOut, 32, "Some SaleRetIn(%s) is not checked!"},
    {kInOut, 4, "Some InOut(%s) is not checked!"},
    {kInOut, 8, "Some StockCheck(%s) is not checked!"},
    {kInOut, 16384, "Some GoodBad(%s) is not checked!"},
    {kInOut, 128, "Some TakeMate(%s) is not checked!"},
    {kInOut, 1024, "Some AddMate(%s) is not checked!"},
    {kInOut, 256, "Some ReturnMate(%s) is not checked!"},
    {kInOut, 16, "Some ProduceIn(%s) is not checked!"},
    {kInOut, 512, "Some ProduceRet(%s) is not checked!"},
    {kInOut, 32768, "Some ExtTakeMate(%s) is not checked!"},
    {kInOut, 65536, "Some ExtProduceIn(%s) is not checked!"},
    {kInOut, 131072, "Some ExtProduceRet(%s) is not checked!"},
    {kOrder, 0, "Some ProduceOrder(%s) is not checked!"},
    {kOrder, 1, "Some ExtProduceOrder(%s) is not checked!"},
};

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
} // namespace

int CSysPeriod::SysStart()
{
    if (!Ask("Are you sure to Start use the system? SysStart will create the initial accounts. "
             "You should backup the account(use 'save as') before."))
        return 0;
    CWriteTransaction transaction;
    const BOOL bOK = transaction.IsOK() &&
                     ExecuteSQL("Update OnHand Set BalQty=Qty, BalBad=OnHandBad", FALSE) &&
                     ExecuteSQL("Update UserInfo Set CurAccState=1", FALSE);
    return Finish(transaction, bOK, "SysStart Fail!", "SysStart Success!");
}

int CSysPeriod::SysUnstart()
{
    if (!Ask("Are you sure to SysUnstart the system? SysStart will delete the initial accounts. "
             "You should backup the account(use 'save as') before."))
        return 0;
    CWriteTransaction transaction;
    const BOOL bOK = transaction.IsOK() && ExecuteSQL("Update UserInfo Set CurAccState=0", FALSE);
    return Finish(transaction, bOK, "SysUnstart Fail!", "SysUnstart Success!");
}

int CSysPeriod::SysEndMonth()
{
    Notice("Before to do END MONTH ACTION, you should print the current month's accounts, or "
           "outport them to excel.");
    if (!Ask("Are you sure to do END MONTH ACTION? it will close current month's accounts. You "
             "should backup the account(use 'save as') before."))
        return 0;
    if (CheckUncheckedPages())
    {
        Notice("SysEndMonth Fail!");
        return 0;
    }
    CWriteTransaction transaction;
    const BOOL bOK = transaction.IsOK() && RollAndAdvance();
    return Finish(transaction, bOK, "SysEndMonth Fail!", "SysEndMonth Success!");
}

int CSysPeriod::CheckUncheckedPages()
{
    CString strStart, strEnd;
    GetAccPeriod(strStart, strEnd);
    // The last day is included whole (a date with a time of day on it is
    // inside), so the bound is the start of the next day.
    COleDateTime dayAfterEnd;
    dayAfterEnd.ParseDateTime(strEnd, VAR_DATEVALUEONLY);
    dayAfterEnd += COleDateTimeSpan(1, 0, 0, 0);
    const CString strFirst = FormatSQLDate(strStart);
    const CString strAfter = FormatSQLDate(dayAfterEnd.Format(VAR_DATEVALUEONLY));

    CADORecordset rs;
    for (const CPageKind& kind : kKinds)
    {
        CString strSql;
        if (kind.nTypeCode < 0)
            strSql.Format(kind.pszStatement, strFirst, strAfter, 0);
        else
            strSql.Format(kind.pszStatement, strFirst, strAfter, 0, kind.nTypeCode);
        if (!rs.Open(strSql, TRUE)) return 1;
        if (rs.IsEOF()) continue;
        CString strCode;
        rs.GetFieldValue("Code", strCode);
        CString strText;
        strText.Format(TranslateText(kind.pszMessage), strCode);
        AfxMessageBox(strText, MB_OK);
        return 1;
    }
    return 0;
}

int GetCurAccState()
{
    RecordsetPtr pSet = OpenSet("Select * from UserInfo");
    if (!pSet) return 0;
    const BOOL bState = GetFieldBool(pSet, "CurAccState", FALSE);
    CloseSet(pSet);
    return bState ? 1 : 0;
}
