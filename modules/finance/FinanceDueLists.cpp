// The receivable and payable due lists and their reminder tests.
#include "modules/finance/FinanceDueLists.h"

#include "common/Allowment.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/AccountSettings.h"
#include "common/business/OpenAmount.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

#include <utility>
#include <vector>

namespace
{

constexpr const char* kPayListSql =
    "Select InOutDtl.*, Mate.Name AS MateName, Mate.Script, Mate.Unit,  Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3, InOut.TypeCode, InOut.Checked, InOut.LastPayDate, "
    "InOutDtl.Qty*InOutDtl.Price AS SubTotal, Supp.Name AS SuppName, "
    "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed) As NotPayed from ( (InOutDtl Left Join InOut "
    "On InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Supp ON InOut.SuppCode = Supp.Code) LEFT JOIN "
    "Mate ON InOutDtl.MateCode=Mate.Code ";
constexpr const char* kRevListSql =
    "Select InOutDtl.*, Mate.Name AS MateName, Mate.Script, Mate.Unit,  Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3, InOut.TypeCode, InOut.Checked, InOut.LastPayDate, "
    "InOutDtl.Qty*InOutDtl.Price AS SubTotal, Cust.Name AS CustName, "
    "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed) As NotPayed from ( (InOutDtl Left Join InOut "
    "On InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Cust ON InOut.CustCode = Cust.Code) LEFT JOIN "
    "Mate ON InOutDtl.MateCode=Mate.Code ";

// The pending-rows test asks for the first row only.
constexpr const char* kFirstLineSql =
    "Select TOP 1 InOutDtl.*, InOut.TypeCode, InOut.Checked, InOut.LastPayDate, "
    "InOutDtl.Qty*InOutDtl.Price AS SubTotal, (InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed) As "
    "NotPayed from (InOutDtl Left Join InOut On InOutDtl.InOutCode=InOut.Code) ";

// The open lines of checked pages: open to the cent, so a line paid to
// within half a cent is in no list and opens no reminder.
CString OpenLinesCondition()
{
    return " Checked=1 And " + OpenAmountCondition("InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed") +
           " ";
}

constexpr int kReceiptRights = 40;
constexpr int kPaymentRights = 41;
constexpr int kPriceRights = 8;

constexpr int kDueLeft = 0;
constexpr int kDueRight = 1;
constexpr int kDueCentre = 2;

constexpr int kOverdue = static_cast<int>(DueWindow::Overdue);
constexpr int kTodayWin = static_cast<int>(DueWindow::Today);
constexpr int kNextDays = static_cast<int>(DueWindow::NextDays);

const FinDueListKind kPayOutdate{true, kOverdue, "Outdate Payable List", "InOut.LastPayDate",
                                 GridFieldDate, kDueCentre, true};
const FinDueListKind kPayToday{true, kTodayWin, "Today Payable List", "", GridFieldString, kDueLeft,
                               false};
const FinDueListKind kPayRecent{true, kNextDays, "%d days Payable List", "", GridFieldString,
                                kDueLeft, true};
const FinDueListKind kRevOutdate{false, kOverdue, "Outdate Receivable List", "LastPayDate",
                                 GridFieldString, kDueLeft, true};
const FinDueListKind kRevToday{false, kTodayWin, "Today Receivable List", "InOut.LastPayDate",
                               GridFieldString, kDueLeft, true};
const FinDueListKind kRevRecent{false, kNextDays, "%d days Receivable List", "", GridFieldString,
                                kDueLeft, true};

} // namespace

// ------------------------------------------------------------ the family

IMPLEMENT_DYNAMIC(CFinDueListView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CFinDueListView, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoWrite)
ON_COMMAND(ID_LIST_DELETE, OnNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoWrite)
END_MESSAGE_MAP()

CFinDueListView::CFinDueListView(const FinDueListKind& kind, int nDays)
    : m_kind(kind), m_nDays(nDays)
{
    SetAllowmentNo(kind.bPayable ? kPaymentRights : kReceiptRights);
}

void CFinDueListView::OnUpdateNoWrite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CString CFinDueListView::DueCondition(const FinDueListKind& kind, const CString& strToday,
                                      int nDays)
{
    return OpenLinesCondition() + "And " +
           DueDateCondition("LastPayDate", static_cast<DueWindow>(kind.nWindow), strToday,
                            nDays) +
           " ";
}

int CFinDueListView::ReadRecentDays(bool bPayable)
{
    int nDays = 0;
    GetUserInfoInt(bPayable ? "Pay_Recent_Days" : "Rev_Recent_Days", nDays);
    return nDays;
}

void CFinDueListView::SetupList()
{
    if (m_kind.nWindow == kNextDays) m_nDays = ReadRecentDays(m_kind.bPayable);
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = m_kind.bPayable ? kPayListSql : kRevListSql;
    g.ExtraCondition = DueCondition(m_kind, DateTextFromToday(0), m_nDays);
    g.TableName = "InOut";
    g.EditorClass = SetupTitle();

    struct Column
    {
        const char* pszField;
        const char* pszSql;
        CString strCaption;
        int nType;
        int nWidth;
        int nAlign;
    };
    const bool bPay = m_kind.bPayable;
    std::vector<Column> columns = {
        {bPay ? "SuppName" : "CustName", bPay ? "Supp.Name" : "Cust.Name",
         bPay ? "SuppName" : "CustName", GridFieldString, 30, kDueLeft},
        {"InOutCode", "InOutDtl.InOutCode", "InOut Code", GridFieldString, 75, kDueLeft},
        {"LastPayDate", m_kind.pszDueSql, "LastPayDate", m_kind.nDueType, 75, m_kind.nDueAlign},
        {"MateCode", "InOutDtl.MateCode", "Goods Code", GridFieldString, 75, kDueLeft},
        {"MateName", "Mate.Name", "MateName", GridFieldString, 75, kDueLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kDueLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kDueLeft},
        {"Custom1", "Mate.Custom1", GetCustomLabels("Mate", 2, 0), GridFieldString, 1, kDueLeft},
        {"Custom2", "Mate.Custom2", GetCustomLabels("Mate", 2, 1), GridFieldString, 1, kDueLeft},
        {"Custom3", "Mate.Custom3", GetCustomLabels("Mate", 2, 2), GridFieldString, 1, kDueLeft},
        {"Lot", "InOutDtl.Lot", "Lot", GridFieldString, 75, kDueLeft}};
    if (HasAllowment(kPriceRights, 0))
    {
        columns.push_back({"SubTotal", "InOutDtl.Qty*InOutDtl.Price", "Amount",
                           GridFieldTotalMoney, 75, kDueRight});
        columns.push_back({"Payed", m_kind.bPayedSql ? "InOutDtl.Payed" : "", "Payed",
                           GridFieldTotalMoney, 75, kDueRight});
        columns.push_back({"NotPayed", "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed)",
                           "Not Payed", GridFieldTotalMoney, 75, kDueRight});
    }
    for (const Column& c : columns)
        g.AddField(c.pszField, TranslateText(c.strCaption), c.nType, c.nWidth, c.nAlign, c.pszSql,
                   0, 0, 0, nullptr, "");
    g.AddKeyField(g.GetFieldIndex("InOutCode"));
}

const CRuntimeClass* CFinDueListView::SetupTitle()
{
    CString strTitle = m_kind.pszTitle;
    if (m_kind.nWindow == kNextDays) strTitle.Format(m_kind.pszTitle, m_nDays);
    m_pGrid->SetTitle(strTitle);
    // The grid's table is InOut, so the type condition names its column.
    m_sTypeField = "InOut.TypeCode";
    SetTypeValue(m_kind.bPayable ? 1 : 2, FALSE);
    return nullptr;
}

void CFinDueListView::GetReportFilter(CString& strFilter)
{
    CBasicListViewEx::GetReportFilter(strFilter);
    strFilter = JoinAnd(strFilter, m_pGrid->ExtraCondition, "");
}

int CFinDueListView::HasPendingRowsOf(const FinDueListKind& kind, int nDays)
{
    CString strType;
    strType.Format("InOut.TypeCode='%d'", kind.bPayable ? 1 : 2);
    const CString strWhere = JoinAnd(strType, DueCondition(kind, DateTextFromToday(0), nDays), "");
    return QueryGivesRow(AddWhereClause(kFirstLineSql, strWhere));
}

// --------------------------------------------------------- the members

IMPLEMENT_DYNCREATE(CPayOutdateView, CFinDueListView)
IMPLEMENT_DYNCREATE(CPayTodayView, CFinDueListView)
IMPLEMENT_DYNCREATE(CPayRecentView, CFinDueListView)
IMPLEMENT_DYNCREATE(CRevOutdateView, CFinDueListView)
IMPLEMENT_DYNCREATE(CRevTodayView, CFinDueListView)
IMPLEMENT_DYNCREATE(CRevRecentView, CFinDueListView)

CPayOutdateView::CPayOutdateView() : CFinDueListView(kPayOutdate, 0) {}

int CPayOutdateView::HasPendingRows()
{
    return HasPendingRowsOf(kPayOutdate, 0);
}

CPayTodayView::CPayTodayView() : CFinDueListView(kPayToday, 0) {}

int CPayTodayView::HasPendingRows()
{
    return HasPendingRowsOf(kPayToday, 0);
}

// The recent lists hold 2 days until SetupList reads the account's.
CPayRecentView::CPayRecentView() : CFinDueListView(kPayRecent, 2) {}

int CPayRecentView::HasPendingRows()
{
    return HasPendingRowsOf(kPayRecent, ReadRecentDays(kPayRecent.bPayable));
}

CRevOutdateView::CRevOutdateView() : CFinDueListView(kRevOutdate, 0) {}

int CRevOutdateView::HasPendingRows()
{
    return HasPendingRowsOf(kRevOutdate, 0);
}

CRevTodayView::CRevTodayView() : CFinDueListView(kRevToday, 0) {}

int CRevTodayView::HasPendingRows()
{
    return HasPendingRowsOf(kRevToday, 0);
}

CRevRecentView::CRevRecentView() : CFinDueListView(kRevRecent, 2) {}

int CRevRecentView::HasPendingRows()
{
    return HasPendingRowsOf(kRevRecent, ReadRecentDays(kRevRecent.bPayable));
}

void RegisterFinanceDueListActions()
{
    const std::pair<const char*, int (*)()> tests[] = {
        {"CRevOutdateView::HasPendingRows", &CRevOutdateView::HasPendingRows},
        {"CRevTodayView::HasPendingRows", &CRevTodayView::HasPendingRows},
        {"CRevRecentView::HasPendingRows", &CRevRecentView::HasPendingRows},
        {"CPayOutdateView::HasPendingRows", &CPayOutdateView::HasPendingRows},
        {"CPayTodayView::HasPendingRows", &CPayTodayView::HasPendingRows},
        {"CPayRecentView::HasPendingRows", &CPayRecentView::HasPendingRows},
    };
    for (const auto& [pszName, pfn] : tests)
        CNamedActions::Register(pszName, [pfn](const NamedActionArgs&) { return pfn(); });
}
