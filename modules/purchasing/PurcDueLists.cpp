/*
 * Describes the purchase order lines once, in kPurcLines, and lays four lists over that
 * description which differ in title and due window. A dated view hands the same DueListKind to its
 * base and to its HasPendingRows, so list and reminder share one definition. The reminders are
 * then registered by name.
 */
#include "modules/purchasing/PurcDueLists.h"

#include "common/Rights.h"
#include "modules/purchasing/PurcDlg.h"

namespace
{

// The lines still to be received of checked orders.
CString OpenPurcLines()
{
    // Qty 10 with PostedQty 4 leaves 6, so the line is open; 10 with 10 or 12 is not. A null
    // PostedQty makes the difference null and the line drops out. Checked has no table prefix, so
    // it must stay a field of just one of the joined tables.
    return " Checked=1 And (PurcDtl.Qty-PurcDtl.PostedQty)>0 ";
}

// The values go by position and must follow the member order of DueLines. Both queries keep the
// same joins, so a condition that names Purc or Mate fits either. The inner join drops a line
// without its order, while the left join keeps one without its material.
const DueLines kPurcLines{
    "Select PurcDtl.*, Purc.PurcDate, Purc.Checked, Purc.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, (PurcDtl.Qty-PurcDtl.PostedQty) As "
    "NotPosted, PurcDtl.Qty*PurcDtl.Price As SubTotal  from ((PurcDtl Inner Join Purc On "
    "PurcDtl.PurcCode=Purc.Code)  LEFT JOIN Mate ON PurcDtl.MateCode = Mate.Code) ",
    // The pending-rows test asks for the first row only.
    "Select TOP 1 PurcDtl.*, Purc.PurcDate, Purc.Checked, Purc.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, (PurcDtl.Qty-PurcDtl.PostedQty) As NotPosted, PurcDtl.Qty*PurcDtl.Price As "
    "SubTotal  from ((PurcDtl Inner Join Purc On PurcDtl.PurcCode=Purc.Code)  LEFT JOIN Mate ON "
    "PurcDtl.MateCode = Mate.Code) ",
    "PurcDtl",
    "PurcCode",
    "Purc.TypeCode",
    PurcTypeCode::PurcOrder, // the lines of purchase orders
    &OpenPurcLines,
    "ShipDate",
    "PurcIn_Recent_Days",
    RightsByte::PurchaseOrder,
    RUNTIME_CLASS(CPurcDlg)};

const DueListKind kOutDate{&kPurcLines, "Outdate Purchase In List", DueWindow::Overdue};
const DueListKind kToday{&kPurcLines, "Today Purchase In List", DueWindow::Today};
// The %d stands for the day count, which comes from the setting PurcIn_Recent_Days.
const DueListKind kRecent{&kPurcLines, "%d days Purchase In List", DueWindow::NextDays};
// With no window the list is not narrowed to open lines, so received lines and unchecked orders
// appear too.
const DueListKind kAll{&kPurcLines, "Purchase Dtl List", std::nullopt};

} // namespace

IMPLEMENT_DYNAMIC(CPurcDueListView, CDueListView)

void CPurcDueListView::AddColumns(CDLDBGrid& g)
{
    AddOrderLineColumns(g, {"Purc", "PurcDate", "Order Date", "Purchase Order Code"});
}

IMPLEMENT_DYNCREATE(CPurcDtlOutDateView, CPurcDueListView)
IMPLEMENT_DYNCREATE(CPurcDtlTodayView, CPurcDueListView)
IMPLEMENT_DYNCREATE(CPurcDtlRecentDayView, CPurcDueListView)
IMPLEMENT_DYNCREATE(CPurcDtlView, CPurcDueListView)

CPurcDtlOutDateView::CPurcDtlOutDateView() : CPurcDueListView(kOutDate) {}

int CPurcDtlOutDateView::HasPendingRows()
{
    return HasPendingRowsToday(kOutDate);
}

CPurcDtlTodayView::CPurcDtlTodayView() : CPurcDueListView(kToday) {}

int CPurcDtlTodayView::HasPendingRows()
{
    return HasPendingRowsToday(kToday);
}

CPurcDtlRecentDayView::CPurcDtlRecentDayView() : CPurcDueListView(kRecent) {}

int CPurcDtlRecentDayView::HasPendingRows()
{
    return HasPendingRowsToday(kRecent);
}

CPurcDtlView::CPurcDtlView() : CPurcDueListView(kAll) {}

void RegisterPurcDueListActions()
{
    // The names are plain text that the compiler does not compare with the functions beside them,
    // so renaming a class means changing its string as well.
    const DueReminder reminders[] = {
        {"CPurcDtlOutDateView::HasPendingRows", &CPurcDtlOutDateView::HasPendingRows},
        {"CPurcDtlTodayView::HasPendingRows", &CPurcDtlTodayView::HasPendingRows},
        {"CPurcDtlRecentDayView::HasPendingRows", &CPurcDtlRecentDayView::HasPendingRows},
    };
    RegisterDueReminders(reminders);
}
