// The receivable and payable due lists and their reminder tests.
#include "modules/finance/FinanceDueLists.h"

#include "common/Allowment.h"
#include "common/Rights.h"
#include "common/business/OpenAmount.h"
#include "grid/DLDBGrid.h"
#include "lists/ListColumns.h"

#include <vector>

namespace
{

// The pending-rows test asks for the first row only.
constexpr const char* kFirstLineSql =
    "Select TOP 1 InOutDtl.*, InOut.TypeCode, InOut.Checked, InOut.LastPayDate, "
    "InOutDtl.Qty*InOutDtl.Price AS SubTotal, (InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed) As "
    "NotPayed from (InOutDtl Inner Join InOut On InOutDtl.InOutCode=InOut.Code) ";

// The open lines of checked pages: open to the cent, so a line paid to
// within half a cent is in no list and opens no reminder.
CString OpenLinesCondition()
{
    // The leading and trailing blanks let the text be joined to other conditions. The amount is
    // spelled out because a WHERE clause cannot use the NotPayed alias of the same SELECT. A line
    // of 100.00 with 99.98 paid is open by 0.02 and listed; with 99.998 paid it is not.
    return " Checked=1 And " + OpenAmountCondition("InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed") +
           " ";
}

// The open-lines condition has to work with the first-row query too, which joins neither Supp nor
// Mate. It may therefore name columns of InOut and InOutDtl only. The address of this object also
// matters: AddColumns compares against it to tell payable from receivable.
const DueLines kPayLines{
    "Select InOutDtl.*, Mate.Name AS MateName, Mate.Script, Mate.Unit,  Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3, InOut.TypeCode, InOut.Checked, InOut.LastPayDate, "
    "InOutDtl.Qty*InOutDtl.Price AS SubTotal, Supp.Name AS SuppName, "
    "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed) As NotPayed from ( (InOutDtl Inner Join InOut "
    "On InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Supp ON InOut.SuppCode = Supp.Code) LEFT JOIN "
    "Mate ON InOutDtl.MateCode=Mate.Code ",
    kFirstLineSql,
    // The grid's table is InOut, so the type condition names its column.
    "InOut",
    "InOutCode",
    "InOut.TypeCode",
    InOutTypeCode::PurcIn, // receipts
    &OpenLinesCondition,
    "LastPayDate",
    "Pay_Recent_Days",
    RightsByte::PayAcc, // the payable lists' rights
    nullptr};

// Runs parallel to kPayLines with Cust in place of Supp. AddColumns uses one column list for both,
// so a field added to one SELECT for a new column is needed in the other as well.
const DueLines kRevLines{
    "Select InOutDtl.*, Mate.Name AS MateName, Mate.Script, Mate.Unit,  Mate.Custom1, "
    "Mate.Custom2, Mate.Custom3, InOut.TypeCode, InOut.Checked, InOut.LastPayDate, "
    "InOutDtl.Qty*InOutDtl.Price AS SubTotal, Cust.Name AS CustName, "
    "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed) As NotPayed from ( (InOutDtl Inner Join InOut "
    "On InOutDtl.InOutCode=InOut.Code)  LEFT JOIN Cust ON InOut.CustCode = Cust.Code) LEFT JOIN "
    "Mate ON InOutDtl.MateCode=Mate.Code ",
    kFirstLineSql,
    "InOut",
    "InOutCode",
    "InOut.TypeCode",
    InOutTypeCode::SaleOut, // deliveries
    &OpenLinesCondition,
    "LastPayDate",
    "Rev_Recent_Days",
    RightsByte::RevAcc, // the receivable lists' rights
    nullptr};

constexpr int kDueLeft = 0;
constexpr int kDueRight = 1;
constexpr int kDueCentre = 2;

// The inner braces are the part the base class and the pending-rows test use: lines, title and
// window. The rest shapes two columns: SQL text, type and alignment of LastPayDate, and whether
// Payed names its SQL column.
const FinDueListKind kPayOutdate{{&kPayLines, "Outdate Payable List", DueWindow::Overdue},
                                 "InOut.LastPayDate", GridFieldDate, kDueCentre, true};
// The one kind whose last flag is false, so its Payed column is added with an empty SQL text. The
// empty due text does the same for LastPayDate.
const FinDueListKind kPayToday{{&kPayLines, "Today Payable List", DueWindow::Today}, "",
                               GridFieldString, kDueLeft, false};
// The title holds a %d for the number of days, so it is a format and not a finished caption.
const FinDueListKind kPayRecent{{&kPayLines, "%d days Payable List", DueWindow::NextDays}, "",
                                GridFieldString, kDueLeft, true};
const FinDueListKind kRevOutdate{{&kRevLines, "Outdate Receivable List", DueWindow::Overdue},
                                 "LastPayDate", GridFieldString, kDueLeft, true};
const FinDueListKind kRevToday{{&kRevLines, "Today Receivable List", DueWindow::Today},
                               "InOut.LastPayDate", GridFieldString, kDueLeft, true};
const FinDueListKind kRevRecent{{&kRevLines, "%d days Receivable List", DueWindow::NextDays}, "",
                                GridFieldString, kDueLeft, true};

} // namespace

// Declared dynamic but not creatable by name, since its constructor needs a kind. The classes
// below each supply one through a default constructor.
IMPLEMENT_DYNAMIC(CFinDueListView, CDueListView)

CFinDueListView::CFinDueListView(const FinDueListKind& kind)
    : CDueListView(kind.list), m_finKind(kind)
{
}

// Adds the columns in three steps, with the material's custom columns between the fixed head and a
// tail that depends on the user's rights.
void CFinDueListView::AddColumns(CDLDBGrid& g)
{
    // Compares addresses, not contents: a view built on a copy of kPayLines would get the customer
    // columns, which the payable query does not select.
    const bool bPay = m_kind.pLines == &kPayLines;
    const ListColumnSpec head[] = {
        {bPay ? "SuppName" : "CustName", bPay ? "Supp.Name" : "Cust.Name",
         bPay ? "SuppName" : "CustName", GridFieldString, 30, kDueLeft},
        {"InOutCode", "InOutDtl.InOutCode", "InOut Code", GridFieldString, 75, kDueLeft},
        {"LastPayDate", m_finKind.pszDueSql, "LastPayDate", m_finKind.nDueType, 75,
         m_finKind.nDueAlign},
        {"MateCode", "InOutDtl.MateCode", "Goods Code", GridFieldString, 75, kDueLeft},
        {"MateName", "Mate.Name", "MateName", GridFieldString, 75, kDueLeft},
        {"Script", "Mate.Script", "Script", GridFieldString, 75, kDueLeft},
        {"Unit", "Mate.Unit", "Unit", GridFieldString, 75, kDueLeft}};
    AddListColumns(g, head);
    AddMateCustomColumns(g, kDueLeft);
    // A vector and not an array, because its length depends on the price right: one column without
    // it, four with it.
    std::vector<ListColumnSpec> tail = {
        {"Lot", "InOutDtl.Lot", "Lot", GridFieldString, 75, kDueLeft}};
    // Without the read right on goods prices the list still shows its rows but ends with Lot. Just
    // the columns are left out; the query selects the amounts either way. A new column that
    // reveals a price or an amount belongs inside this block.
    if (HasAllowment(RightsByte::GoodsPrice, RightsBit::Read))
    {
        tail.push_back({"SubTotal", "InOutDtl.Qty*InOutDtl.Price", "Amount", GridFieldTotalMoney,
                        75, kDueRight});
        tail.push_back({"Payed", m_finKind.bPayedSql ? "InOutDtl.Payed" : "", "Payed",
                        GridFieldTotalMoney, 75, kDueRight});
        // Same expression as in the SELECT and in the open-lines condition, so the three must
        // change together. For 10 pieces at 12.50 with 25.00 paid, Amount is 125.00 and Not Payed
        // 100.00.
        tail.push_back({"NotPayed", "(InOutDtl.Qty*InOutDtl.Price-InOutDtl.Payed)", "Not Payed",
                        GridFieldTotalMoney, 75, kDueRight});
    }
    AddListColumns(g, tail);
}

// Creation by runtime class needs a default constructor, so each list is a class of its own that
// does nothing but pick its kind.
IMPLEMENT_DYNCREATE(CPayOutdateView, CFinDueListView)
IMPLEMENT_DYNCREATE(CPayTodayView, CFinDueListView)
IMPLEMENT_DYNCREATE(CPayRecentView, CFinDueListView)
IMPLEMENT_DYNCREATE(CRevOutdateView, CFinDueListView)
IMPLEMENT_DYNCREATE(CRevTodayView, CFinDueListView)
IMPLEMENT_DYNCREATE(CRevRecentView, CFinDueListView)

CPayOutdateView::CPayOutdateView() : CFinDueListView(kPayOutdate) {}
CPayTodayView::CPayTodayView() : CFinDueListView(kPayToday) {}
CPayRecentView::CPayRecentView() : CFinDueListView(kPayRecent) {}
CRevOutdateView::CRevOutdateView() : CFinDueListView(kRevOutdate) {}
CRevTodayView::CRevTodayView() : CFinDueListView(kRevToday) {}
CRevRecentView::CRevRecentView() : CFinDueListView(kRevRecent) {}

// Works from the file's constant and reads no member of a view, so the reminder and the list it
// opens share the same lines and window. The column settings of the kind play no part in the test.
int CPayOutdateView::HasPendingRows()
{
    return HasPendingRowsToday(kPayOutdate.list);
}

int CPayTodayView::HasPendingRows()
{
    return HasPendingRowsToday(kPayToday.list);
}

// Uses the NextDays window, whose length is not fixed here; the payable and receivable lines each
// name their own entry for it.
int CPayRecentView::HasPendingRows()
{
    return HasPendingRowsToday(kPayRecent.list);
}

int CRevOutdateView::HasPendingRows()
{
    return HasPendingRowsToday(kRevOutdate.list);
}

int CRevTodayView::HasPendingRows()
{
    return HasPendingRowsToday(kRevToday.list);
}

int CRevRecentView::HasPendingRows()
{
    return HasPendingRowsToday(kRevRecent.list);
}

// Makes the six tests known under their text names.
void RegisterFinanceDueListActions()
{
    // Name and function are paired by hand, and the functions are interchangeable to the compiler,
    // so a mixed-up pair still builds. Renaming a class means changing its text here too.
    const DueReminder reminders[] = {
        {"CRevOutdateView::HasPendingRows", &CRevOutdateView::HasPendingRows},
        {"CRevTodayView::HasPendingRows", &CRevTodayView::HasPendingRows},
        {"CRevRecentView::HasPendingRows", &CRevRecentView::HasPendingRows},
        {"CPayOutdateView::HasPendingRows", &CPayOutdateView::HasPendingRows},
        {"CPayTodayView::HasPendingRows", &CPayTodayView::HasPendingRows},
        {"CPayRecentView::HasPendingRows", &CPayRecentView::HasPendingRows},
    };
    RegisterDueReminders(reminders);
}
