#include "modules/purchasing/PurcDueLists.h"

#include "common/Allowment.h"
#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/business/AccountSettings.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"
#include "modules/purchasing/PurcDlg.h"
#include "platform/win/framework/CmdUI.h"
#include "ui/frames/NamedActions.h"

namespace
{

constexpr const char* kLinesSql =
    "Select PurcDtl.*, Purc.PurcDate, Purc.Checked, Purc.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, (PurcDtl.Qty-PurcDtl.PostedQty) As "
    "NotPosted, PurcDtl.Qty*PurcDtl.Price As SubTotal  from ((PurcDtl Left Join Purc On "
    "PurcDtl.PurcCode=Purc.Code)  LEFT JOIN Mate ON PurcDtl.MateCode = Mate.Code) ";

// The pending-rows test asks for the first row only.
constexpr const char* kFirstLineSql =
    "Select TOP 1 PurcDtl.*, Purc.PurcDate, Purc.Checked, Purc.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, (PurcDtl.Qty-PurcDtl.PostedQty) As NotPosted, PurcDtl.Qty*PurcDtl.Price As "
    "SubTotal  from ((PurcDtl Left Join Purc On PurcDtl.PurcCode=Purc.Code)  LEFT JOIN Mate ON "
    "PurcDtl.MateCode = Mate.Code) ";

// The lines still to be received of checked orders.
constexpr const char* kOpenLines = " Checked=1 And (PurcDtl.Qty-PurcDtl.PostedQty)>0 ";

constexpr int kPurchaseOrderRights = 21;

const PurcDueListKind kOutDate{"Outdate Purchase In List", true,
                               static_cast<int>(DueWindow::Overdue)};
const PurcDueListKind kToday{"Today Purchase In List", true, static_cast<int>(DueWindow::Today)};
const PurcDueListKind kRecent{"%d days Purchase In List", true,
                              static_cast<int>(DueWindow::NextDays)};
const PurcDueListKind kAll{"Purchase Dtl List", false, 0};

constexpr int kDueLeft = 0;
constexpr int kDueRight = 1;

} // namespace

// ------------------------------------------------------------ the family

IMPLEMENT_DYNAMIC(CPurcDueListView, CBasicListViewEx)

BEGIN_MESSAGE_MAP(CPurcDueListView, CBasicListViewEx)
ON_COMMAND(ID_LIST_NEW, OnNoWrite)
ON_COMMAND(ID_LIST_DELETE, OnNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_NEW, OnUpdateNoWrite)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE, OnUpdateNoWrite)
END_MESSAGE_MAP()

CPurcDueListView::CPurcDueListView(const PurcDueListKind& kind) : m_kind(kind)
{
    SetAllowmentNo(kPurchaseOrderRights);
}

void CPurcDueListView::OnUpdateNoWrite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CString CPurcDueListView::DueCondition(const PurcDueListKind& kind, const CString& strToday,
                                       int nDays)
{
    if (!kind.bDated) return "";
    return kOpenLines + CString("And ") +
           DueDateCondition("ShipDate", static_cast<DueWindow>(kind.nWindow), strToday, nDays) +
           " ";
}

void CPurcDueListView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = kLinesSql;
    g.ExtraCondition = DueCondition(m_kind, DateTextFromToday(0), m_nDays);
    g.TableName = "PurcDtl";
    g.EditorClass = InitListTitle();
    const ListColumnSpec head[] = {
        {"Checked", "Purc.Checked", "CurState", GridField3State, 30, kDueLeft},
        {"PurcDate", "Purc.PurcDate", "Order Date", GridFieldDate, 75, kDueLeft},
        {"PurcCode", "", "Purchase Order Code", GridFieldString, 75, kDueLeft},
        {"MateCode", "", "Goods Code", GridFieldString, 75, kDueLeft},
        {"Name", "Mate.Name", "Name", GridFieldString, 75, kDueLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kDueLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kDueLeft}};
    AddListColumns(g, head);
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
        g.AddField(kCustom[n], TranslateText(GetCustomLabels("Mate", 2, n)), GridFieldString, 1,
                   kDueLeft, (CString("Mate.") + kCustom[n]).GetString(), 0, 0, 0, nullptr, "");
    std::vector<ListColumnSpec> tail = {
        {"Qty", "", "Qty", GridFieldNumber, 75, kDueRight},
        {"ShipDate", "", "ShipDate", GridFieldDate, 75, kDueLeft},
        {"PostedQty", "", "PostedQty", GridFieldNumber, 75, kDueRight},
        {"NotPosted", "(PurcDtl.Qty-PurcDtl.PostedQty)", "NotPosted", GridFieldNumber, 75,
         kDueRight}};
    if (HasAllowment(kPurchaseOrderRights, 2))
    {
        tail.push_back({"Price", "", "Unit Price", GridFieldMoney, 75, kDueRight});
        tail.push_back({"SubTotal", "PurcDtl.Qty*PurcDtl.Price", "SubTotal", GridFieldTotalMoney,
                        75, kDueRight});
    }
    AddListColumns(g, tail);
    g.AddKeyField(g.GetFieldIndex("PurcCode"));
}

const CRuntimeClass* CPurcDueListView::InitListTitle()
{
    m_pGrid->SetTitle(m_kind.pszTitle);
    m_sTypeField = "Purc.TypeCode";
    SetTypeValue(1, FALSE);
    return RUNTIME_CLASS(CPurcDlg);
}

void CPurcDueListView::GetReportFilter(CString& strFilter)
{
    CBasicListViewEx::GetReportFilter(strFilter);
    strFilter = JoinAnd(strFilter, m_pGrid->ExtraCondition, "");
}

int CPurcDueListView::ReadRecentDays()
{
    int nDays = 0;
    GetUserInfoInt("PurcIn_Recent_Days", nDays);
    return nDays;
}

int CPurcDueListView::HasPendingRowsOf(const PurcDueListKind& kind, int nDays)
{
    CString strType;
    strType.Format("Purc.TypeCode='%d'", 1);
    const CString strWhere = JoinAnd(strType, DueCondition(kind, DateTextFromToday(0), nDays), "");
    return QueryGivesRow(AddWhereClause(kFirstLineSql, strWhere));
}

// --------------------------------------------------------- the members

IMPLEMENT_DYNCREATE(CPurcDtlOutDateView, CPurcDueListView)
IMPLEMENT_DYNCREATE(CPurcDtlTodayView, CPurcDueListView)
IMPLEMENT_DYNCREATE(CPurcDtlRecentDayView, CPurcDueListView)
IMPLEMENT_DYNCREATE(CPurcDtlView, CPurcDueListView)

CPurcDtlOutDateView::CPurcDtlOutDateView() : CPurcDueListView(kOutDate) {}

int CPurcDtlOutDateView::HasPendingRows()
{
    return HasPendingRowsOf(kOutDate, 0);
}

CPurcDtlTodayView::CPurcDtlTodayView() : CPurcDueListView(kToday) {}

int CPurcDtlTodayView::HasPendingRows()
{
    return HasPendingRowsOf(kToday, 0);
}

CPurcDtlRecentDayView::CPurcDtlRecentDayView() : CPurcDueListView(kRecent)
{
    m_nDays = 2;
}

void CPurcDtlRecentDayView::SetupList()
{
    m_nDays = ReadRecentDays();
    CPurcDueListView::SetupList();
}

const CRuntimeClass* CPurcDtlRecentDayView::InitListTitle()
{
    const CRuntimeClass* pEditor = CPurcDueListView::InitListTitle();
    CString strTitle;
    strTitle.Format(m_kind.pszTitle, m_nDays);
    m_pGrid->SetTitle(strTitle);
    return pEditor;
}

int CPurcDtlRecentDayView::HasPendingRows()
{
    return HasPendingRowsOf(kRecent, ReadRecentDays());
}

CPurcDtlView::CPurcDtlView() : CPurcDueListView(kAll) {}

void RegisterPurcDueListActions()
{
    CNamedActions::Register("CPurcDtlOutDateView::HasPendingRows", [](const NamedActionArgs&)
                            { return CPurcDtlOutDateView::HasPendingRows(); });
    CNamedActions::Register("CPurcDtlTodayView::HasPendingRows", [](const NamedActionArgs&)
                            { return CPurcDtlTodayView::HasPendingRows(); });
    CNamedActions::Register("CPurcDtlRecentDayView::HasPendingRows", [](const NamedActionArgs&)
                            { return CPurcDtlRecentDayView::HasPendingRows(); });
}
