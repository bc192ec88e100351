/*
 * Describes the lines of sale orders once and shows them through four due lists. kSaleLines holds
 * the joins, the open-line condition, the date column and the editor to open; each DueListKind
 * adds a title and a date window. A dated view passes the same kind to its base and to
 * HasPendingRowsToday, so the list and its reminder work from one definition. The reminders can be
 * found by name only after RegisterSaleDueListActions has run.
 */
#include "modules/sales/SaleDueLists.h"

#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "modules/sales/SaleDlg.h"
#include "platform/win/docview/Document.h"

namespace
{

// The lines still to be delivered of checked orders.
CString OpenSaleLines()
{
    // With Qty 10 and PostedQty 4 the difference is 6 and the line is open; at 10 of 10, or
    // over-delivered, it drops out. A null in either quantity makes the comparison unknown in SQL,
    // which also leaves the line out.
    return " Checked=1 And (SaleDtl.Qty-SaleDtl.PostedQty)>0 ";
}

// The inner join drops a line without its order, while the left join keeps a line whose material
// is gone, with empty material columns.
const DueLines kSaleLines{
    "Select SaleDtl.*, Sale.SaleDate, Sale.Checked, Sale.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, Mate.Custom1, Mate.Custom2, Mate.Custom3, (SaleDtl.Qty-SaleDtl.PostedQty) As "
    "NotPosted, SaleDtl.Qty*SaleDtl.Price As SubTotal  FROM ((SaleDtl Inner Join Sale On "
    "SaleDtl.SaleCode=Sale.Code)  LEFT JOIN Mate ON SaleDtl.MateCode = Mate.Code) ",
    // The pending-rows test asks for the first row only: the recordset
    // fetches every row it opens, and the test runs at every account open.
    "Select TOP 1 SaleDtl.*, Sale.SaleDate, Sale.Checked, Sale.TypeCode, Mate.Name, Mate.Script, "
    "Mate.Unit, (SaleDtl.Qty-SaleDtl.PostedQty) As NotPosted, SaleDtl.Qty*SaleDtl.Price As "
    "SubTotal  from ((SaleDtl Inner Join Sale On SaleDtl.SaleCode=Sale.Code)  LEFT JOIN Mate ON "
    "SaleDtl.MateCode = Mate.Code) ",
    "SaleDtl",
    "SaleCode",
    "Sale.TypeCode",
    SaleTypeCode::SaleOrder, // the lines of sale orders
    &OpenSaleLines,
    // The line's own date; a bare ShipDate would turn ambiguous over the
    // join as soon as Sale or Mate had a column of that name.
    "SaleDtl.ShipDate",
    "SaleOut_Recent_Days",
    RightsByte::SaleOrder,
    RUNTIME_CLASS(CSaleDlg)};

const DueListKind kOutDate{&kSaleLines, "Outdate Sale Out List", DueWindow::Overdue};
const DueListKind kToday{&kSaleLines, "Today Sale Out List", DueWindow::Today};
const DueListKind kRecent{&kSaleLines, "%d days Sale Out List", DueWindow::NextDays};
// With no window this list is not tied to a date, and it has no reminder test.
const DueListKind kAll{&kSaleLines, "Sale Dtl List", std::nullopt};

} // namespace

IMPLEMENT_DYNAMIC(CSaleDueListView, CDueListView)

void CSaleDueListView::AddColumns(CDLDBGrid& g)
{
    AddOrderLineColumns(g, {"Sale", "SaleDate", "Sale Date", "Sale Order Code"});
}

// MFC creates these views through their default constructors, so each constructor picks its own
// kind.
IMPLEMENT_DYNCREATE(CSaleDtlOutDateView, CSaleDueListView)
IMPLEMENT_DYNCREATE(CSaleDtlTodayView, CSaleDueListView)
IMPLEMENT_DYNCREATE(CSaleDtlRecentDayView, CSaleDueListView)
IMPLEMENT_DYNCREATE(CSaleDtlView, CSaleDueListView)

CSaleDtlOutDateView::CSaleDtlOutDateView() : CSaleDueListView(kOutDate) {}

int CSaleDtlOutDateView::HasPendingRows()
{
    return HasPendingRowsToday(kOutDate);
}

CSaleDtlTodayView::CSaleDtlTodayView() : CSaleDueListView(kToday) {}

int CSaleDtlTodayView::HasPendingRows()
{
    return HasPendingRowsToday(kToday);
}

CSaleDtlRecentDayView::CSaleDtlRecentDayView() : CSaleDueListView(kRecent) {}

void CSaleDtlRecentDayView::OnInitialUpdate()
{
    CSaleDueListView::OnInitialUpdate();
    CString strShown;
    // The translated title is itself the format string, so a translation must keep exactly one %d:
    // with 7 days the English text gives "7 days Sale Out List".
    strShown.Format(TranslateText(m_kind.pszTitle).GetString(), m_nDays);
    SetWindowText(strShown);
    if (m_pGrid->m_hWnd) m_pGrid->SetWindowText(strShown);
    if (CDocument* pDoc = GetDocument())
    {
        CDBWinApp* pApp = GetDBApp();
        CString strDocTitle;
        // Without an application object the two names are empty but the dashes stay.
        strDocTitle.Format("%s - %s - %s", strShown.GetString(),
                           pApp ? pApp->GetDBName().GetString() : "",
                           pApp ? pApp->GetUserName().GetString() : "");
        pDoc->SetTitle(strDocTitle);
    }
}

int CSaleDtlRecentDayView::HasPendingRows()
{
    return HasPendingRowsToday(kRecent);
}

CSaleDtlView::CSaleDtlView() : CSaleDueListView(kAll) {}

void RegisterSaleDueListActions()
{
    // The names are plain text, so a renamed class or method must be followed here by hand.
    const DueReminder reminders[] = {
        {"CSaleDtlOutDateView::HasPendingRows", &CSaleDtlOutDateView::HasPendingRows},
        {"CSaleDtlTodayView::HasPendingRows", &CSaleDtlTodayView::HasPendingRows},
        {"CSaleDtlRecentDayView::HasPendingRows", &CSaleDtlRecentDayView::HasPendingRows},
    };
    RegisterDueReminders(reminders);
}
