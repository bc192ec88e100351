#include "modules/sales/SaleDueLists.h"

#include "common/Allowment.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "common/business/AccountSettings.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "modules/sales/SaleDlg.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

#include <vector>

namespace
{

constexpr const char* kLinesSql =
    "Select SaleDtl.*, Sale.SaleDate, Sale.Checked, Sale.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, (SaleDtl.Qty-SaleDtl.PostedQty) As "
    "NotPosted, SaleDtl.Qty*SaleDtl.Price As SubTotal  FROM ((SaleDtl Left Join Sale On "
    "SaleDtl.SaleCode=Sale.Code)  LEFT JOIN Mate ON SaleDtl.MateCode = Mate.Code) ";

// The pending-rows test asks for the first row only: the recordset fetches
// every row it opens, and the test runs at every account open.
constexpr const char* kFirstLineSql =
    "Select TOP 1 SaleDtl.*, Sale.SaleDate, Sale.Checked, Sale.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, (SaleDtl.Qty-SaleDtl.PostedQty) As NotPosted, SaleDtl.Qty*SaleDtl.Price As "
    "SubTotal  from ((SaleDtl Left Join Sale On SaleDtl.SaleCode=Sale.Code)  LEFT JOIN Mate ON "
    "SaleDtl.MateCode = Mate.Code) ";

// The lines still to be delivered of checked orders.
constexpr const char* kOpenLines = " Checked=1 And (SaleDtl.Qty-SaleDtl.PostedQty)>0 ";
// The line's own date; a bare ShipDate would turn ambiguous over the join
// as soon as Sale or Mate had a column of that name.
constexpr const char* kShipDate = "SaleDtl.ShipDate";

constexpr int kSaleOrderRights = 23;
constexpr int kSaleOrderType = 1;

const SaleDueListKind kOutDate{"Outdate Sale Out List", true, static_cast<int>(DueWindow::Overdue)};
const SaleDueListKind kToday{"Today Sale Out List", true, static_cast<int>(DueWindow::Today)};
const SaleDueListKind kRecent{"%d days Sale Out List", true, static_cast<int>(DueWindow::NextDays)};
const SaleDueListKind kAll{"Sale Dtl List", false, 0};

constexpr int kDueLeft = 0;
constexpr int kDueRight = 1;

} // namespace

// ------------------------------------------------------------ the family

IMPLEMENT_DYNAMIC(CSaleDueListView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CSaleDueListView, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoWrite)
ON_COMMAND(ID_LIST_DELETE, OnNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoWrite)
END_MESSAGE_MAP()

CSaleDueListView::CSaleDueListView(const SaleDueListKind& kind) : m_kind(kind)
{
    SetAllowmentNo(kSaleOrderRights);
}

void CSaleDueListView::OnUpdateNoWrite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CString CSaleDueListView::DueCondition(const SaleDueListKind& kind, const CString& strToday,
                                       int nDays)
{
    if (!kind.bDated) return "";
    return kOpenLines + CString("And ") +
           DueDateCondition(kShipDate, static_cast<DueWindow>(kind.nWindow), strToday, nDays) + " ";
}

void CSaleDueListView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = kLinesSql;
    g.ExtraCondition = DueCondition(m_kind, DateTextFromToday(0), m_nDays);
    g.TableName = "SaleDtl";
    g.EditorClass = InitListKind();
    const ListColumnSpec head[] = {
        {"Checked", "Sale.Checked", "CurState", GridField3State, 30, kDueLeft},
        {"SaleDate", "Sale.SaleDate", "Sale Date", GridFieldDate, 75, kDueLeft},
        {"SaleCode", "", "Sale Order Code", GridFieldString, 75, kDueLeft},
        {"MateCode", "", "Goods Code", GridFieldString, 75, kDueLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kDueLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kDueLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kDueLeft}};
    AddListColumns(g, head);
    // The material's custom fields start 1 pixel wide, under their labels.
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
        g.AddField(kCustom[n], TranslateText(GetCustomLabels("Mate", 2, n)), GridFieldString, 1,
                   kDueLeft, (CString("Mate.") + kCustom[n]).GetString(), 0, 0, 0, nullptr, "");
    std::vector<ListColumnSpec> tail = {
        {"Qty", "", "Qty", GridFieldNumber, 75, kDueRight},
        {"ShipDate", "", "ShipDate", GridFieldDate, 75, kDueLeft},
        {"PostedQty", "", "PostedQty", GridFieldNumber, 75, kDueRight},
        {"NotPosted", "(SaleDtl.Qty-SaleDtl.PostedQty)", "NotPosted", GridFieldNumber, 75,
         kDueRight}};
    if (HasAllowment(kSaleOrderRights, 2))
    {
        tail.push_back({"Price", "", "Unit Price", GridFieldMoney, 75, kDueRight});
        tail.push_back({"SubTotal", "SaleDtl.Qty*SaleDtl.Price", "SubTotal", GridFieldTotalMoney,
                        75, kDueRight});
    }
    AddListColumns(g, tail);
    g.AddKeyField(g.GetFieldIndex("SaleCode"));
}

const CRuntimeClass* CSaleDueListView::InitListKind()
{
    m_pGrid->SetTitle(m_kind.pszTitle);
    m_sTypeField = "Sale.TypeCode";
    SetTypeValue(kSaleOrderType, FALSE);
    return RUNTIME_CLASS(CSaleDlg);
}

void CSaleDueListView::GetReportFilter(CString& strFilter)
{
    CBasicListViewEx::GetReportFilter(strFilter);
    strFilter = JoinAnd(strFilter, m_pGrid->ExtraCondition, "");
}

int CSaleDueListView::ReadRecentDays()
{
    int nDays = 0;
    GetUserInfoInt("SaleOut_Recent_Days", nDays);
    return nDays;
}

int CSaleDueListView::HasPendingRowsOf(const SaleDueListKind& kind, int nDays)
{
    CString strType;
    strType.Format("Sale.TypeCode='%d'", kSaleOrderType);
    const CString strWhere = JoinAnd(strType, DueCondition(kind, DateTextFromToday(0), nDays), "");
    return QueryGivesRow(AddWhereClause(kFirstLineSql, strWhere));
}

// --------------------------------------------------------- the members

IMPLEMENT_DYNCREATE(CSaleDtlOutDateView, CSaleDueListView)
IMPLEMENT_DYNCREATE(CSaleDtlTodayView, CSaleDueListView)
IMPLEMENT_DYNCREATE(CSaleDtlRecentDayView, CSaleDueListView)
IMPLEMENT_DYNCREATE(CSaleDtlView, CSaleDueListView)

CSaleDtlOutDateView::CSaleDtlOutDateView() : CSaleDueListView(kOutDate) {}

int CSaleDtlOutDateView::HasPendingRows()
{
    return HasPendingRowsOf(kOutDate, 0);
}

CSaleDtlTodayView::CSaleDtlTodayView() : CSaleDueListView(kToday) {}

int CSaleDtlTodayView::HasPendingRows()
{
    return HasPendingRowsOf(kToday, 0);
}

CSaleDtlRecentDayView::CSaleDtlRecentDayView() : CSaleDueListView(kRecent) {}

void CSaleDtlRecentDayView::SetupList()
{
    m_nDays = ReadRecentDays();
    CSaleDueListView::SetupList();
}

const CRuntimeClass* CSaleDtlRecentDayView::InitListKind()
{
    const CRuntimeClass* pEditor = CSaleDueListView::InitListKind();
    CString strTitle;
    strTitle.Format(m_kind.pszTitle, m_nDays);
    m_pGrid->SetTitle(strTitle);
    return pEditor;
}

void CSaleDtlRecentDayView::OnInitialUpdate()
{
    CSaleDueListView::OnInitialUpdate();
    CString strShown;
    strShown.Format(TranslateText(m_kind.pszTitle).GetString(), m_nDays);
    SetWindowText(strShown);
    if (m_pGrid->m_hWnd) m_pGrid->SetWindowText(strShown);
    if (CDocument* pDoc = GetDocument())
    {
        CDBWinApp* pApp = GetDBApp();
        CString strDocTitle;
        strDocTitle.Format("%s - %s - %s", strShown.GetString(),
                           pApp ? pApp->GetDBName().GetString() : "",
                           pApp ? pApp->GetUserName().GetString() : "");
        pDoc->SetTitle(strDocTitle);
    }
}

int CSaleDtlRecentDayView::HasPendingRows()
{
    return HasPendingRowsOf(kRecent, ReadRecentDays());
}

CSaleDtlView::CSaleDtlView() : CSaleDueListView(kAll) {}

void RegisterSaleDueListActions()
{
    CNamedActions::Register("CSaleDtlOutDateView::HasPendingRows", [](const NamedActionArgs&)
                            { return CSaleDtlOutDateView::HasPendingRows(); });
    CNamedActions::Register("CSaleDtlTodayView::HasPendingRows", [](const NamedActionArgs&)
                            { return CSaleDtlTodayView::HasPendingRows(); });
    CNamedActions::Register("CSaleDtlRecentDayView::HasPendingRows", [](const NamedActionArgs&)
                            { return CSaleDtlRecentDayView::HasPendingRows(); });
}
