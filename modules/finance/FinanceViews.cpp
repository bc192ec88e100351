// The finance page lists.
#include "modules/finance/FinanceViews.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "grid/DLDBGrid.h"
#include "modules/finance/MoneyPageDlgs.h"
#include "modules/finance/OpeningBalanceDlgs.h"
#include "posting/CheckDispatch.h"
#include "posting/OpeningBalanceCheck.h"

namespace
{

// Alignment values, the last entry of each column row below.
constexpr int kListLeft = 0;
constexpr int kListRight = 1;
constexpr int kListCentred = 2;

// The left join keeps a page whose CustCode matches no customer; its CustName is then NULL.
// CustName is an alias in the query, so its column row also carries the real name, Cust.Name. With
// no routine of its own, the list is checked through the dispatch by RevAcc.
const CFinanceListKind kGatheringList = {
    "Select Gathering.*, Cust.Name As CustName from Gathering Left Join Cust On "
    "Gathering.CustCode=Cust.Code",
    "Gathering",
    "Gathering List",
    RightsByte::RevAcc,
    nullptr,
    RUNTIME_CLASS(CGatheringDlg),
    {{"Checked", "", "CurState", GridField3State, 30, kListCentred},
     {"Code", "", "PageCode", GridFieldString, 75, kListLeft},
     {"GatheringDate", "", "Gathering Date", GridFieldDate, 75, kListCentred},
     {"CustCode", "", "Customer Code", GridFieldString, 75, kListLeft},
     {"CustName", "Cust.Name", "Customer Name", GridFieldString, 75, kListLeft},
     {"Amount", "", "Rev Amount", GridFieldTotalMoney, 75, kListRight},
     {"Notes", "", "Notes", GridFieldNotes, 75, kListLeft}}};

const CFinanceListKind kPaymentList = {
    "Select Payment.*, Supp.Name As SuppName from Payment Left Join Supp On "
    "Payment.SuppCode=Supp.Code",
    "Payment",
    "Payment List",
    RightsByte::PayAcc,
    nullptr,
    RUNTIME_CLASS(CPaymentDlg),
    {{"Checked", "", "CurState", GridField3State, 30, kListCentred},
     {"Code", "", "PageCode", GridFieldString, 75, kListLeft},
     {"PaymentDate", "", "Payment Date", GridFieldDate, 75, kListCentred},
     {"SuppCode", "", "Supplier Code", GridFieldString, 75, kListLeft},
     {"SuppName", "Supp.Name", "Supplier Name", GridFieldString, 75, kListLeft},
     {"Amount", "", "Pay Amount", GridFieldTotalMoney, 75, kListLeft},
     {"Notes", "", "Notes", GridFieldNotes, 75, kListLeft}}};

// The opening lists' query holds a tab between "*" and "from".
const CFinanceListKind kRevInitList = {"Select RevInit.*\tfrom RevInit",
                                       "RevInit",
                                       "RevAcc Initial List",
                                       RightsByte::SetupStock,
                                       &CheckRevInit,
                                       RUNTIME_CLASS(CRevInitDlg),
                                       {{"Checked", "", "CurState", GridField3State, 30, kListLeft},
                                        {"Code", "", "PageCode", GridFieldString, 75, kListLeft},
                                        {"InitDate", "", "Date", GridFieldDate, 75, kListLeft},
                                        {"Notes", "", "Notes", GridFieldNotes, 75, kListLeft}}};

// Both opening lists carry the same rights number, SetupStock, so that number could not tell their
// check routines apart; each kind names its own.
const CFinanceListKind kPayInitList = {
    "Select PayInit.*\tfrom PayInit",
    "PayInit",
    "PayAcc Initial List",
    RightsByte::SetupStock,
    &CheckPayInit,
    RUNTIME_CLASS(CPayInitDlg),
    {{"Checked", "", "CurState", GridField3State, 30, kListCentred},
     {"Code", "", "PageCode", GridFieldString, 75, kListLeft},
     {"InitDate", "", "Date", GridFieldDate, 75, kListCentred},
     {"Notes", "", "Notes", GridFieldNotes, 75, kListLeft}}};

} // namespace

// The base takes a kind and has no default constructor, so it cannot be DYNCREATE; the four lists
// can.
IMPLEMENT_DYNAMIC(CFinanceListView, CBasicPageViewEx)
IMPLEMENT_DYNCREATE(CGatheringView, CFinanceListView)
IMPLEMENT_DYNCREATE(CPaymentView, CFinanceListView)
IMPLEMENT_DYNCREATE(CRevInitView, CFinanceListView)
IMPLEMENT_DYNCREATE(CPayInitView, CFinanceListView)

CFinanceListView::CFinanceListView(const CFinanceListKind& kind) : m_pKind(&kind)
{
    SetAllowmentNo(kind.nRightsNo);
}

// Each list differs from its twins only in the kind it passes. The base keeps a pointer to it, so
// a kind must outlive its views, as these file-level constants do.
CGatheringView::CGatheringView() : CFinanceListView(kGatheringList) {}
CPaymentView::CPaymentView() : CFinanceListView(kPaymentList) {}
CRevInitView::CRevInitView() : CFinanceListView(kRevInitList) {}
CPayInitView::CPayInitView() : CFinanceListView(kPayInitList) {}

int CFinanceListView::CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag)
{
    // For example, CRevInitView runs CheckRevInit, while CGatheringView has a null pfnOwnCheck and
    // gets the dispatch's routine for RevAcc. The pointer is called directly, so a new kind needs
    // its own routine or a rights number the dispatch knows.
    const CheckRoutine pfnCheck =
        m_pKind->pfnOwnCheck ? m_pKind->pfnOwnCheck : GetCheckRoutine(m_pKind->nRightsNo);
    return pfnCheck(lpszTable, strCode, nFlag);
}

// Besides giving the class, this writes the title to the grid, so the grid must exist before the
// call.
const CRuntimeClass* CFinanceListView::GetEditorClass()
{
    m_pGrid->SetTitle(m_pKind->pszTitle);
    return m_pKind->pEditor;
}

void CFinanceListView::SetupList()
{
    CDLDBGrid& g = *m_pGrid;
    g.SQLText = m_pKind->pszQuery;
    g.TableName = m_pKind->pszTable;
    // The blank title lasts only until GetEditorClass sets the kind's title on the next line.
    // Swapping the two would leave the list untitled, as would an override that sets no title.
    g.SetTitle("");
    g.EditorClass = GetEditorClass();
    AddListColumns(g, m_pKind->columns);
    // The key is looked up among the columns just added, so this must follow AddListColumns, and
    // every kind needs a Code column.
    g.AddKeyField(g.GetFieldIndex("Code"));
}
