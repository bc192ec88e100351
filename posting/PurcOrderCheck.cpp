// Purchase orders, purchase return orders and stock-up orders.
#include "posting/PurcOrderCheck.h"

#include "posting/OrderQuantity.h"

namespace
{
// Purchase receipts into stock and purchase returns out of stock.
constexpr const char* kPurcFollowOnTypes = "'1','64'";
} // namespace

// Checking a purchase order is described entirely by data: the routine fills in a COrderCheckSpec
// and hands it to RunOrderCheck with the page and the direction. The line query joins Purc to
// PurcDtl because the price record needs the supplier and date beside each line. pszPartnerField
// and pszLineDateField name those two selected columns, so the select list and the two names have
// to change together.
int CheckPurc(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    // Built on the first call and reused by later ones, so nothing that depends on the page may go
    // in; the page code enters through the %s of the line query.
    static const COrderCheckSpec spec{
        .pszDateField = "PurcDate",
        .partner = PartnerKind::Supplier,
        .form = CheckStateForm::Order,
        .bClearProdRequest = false,
        .pszLineSql = "Select PurcDtl.*,Purc.PurcDate,Purc.SuppCode from (PurcDtl INNER JOIN Purc "
                      "ON PurcDtl.PurcCode=Purc.Code) Where PurcDtl.PurcCode=%s ",
        .pszTotalColumn = "OnPurcOrder",
        .nSign = 1,
        .history = OrderPriceHistory::Purc,
        .pszPartnerField = "SuppCode",
        .pszLineDateField = "PurcDate",
        .pszHistoryNote = "PurchaseOrder",
        .bCostPrice = false,
        .mateOpenFailure = OrderMateOpenFailure::FailHeadAlone,
        .pszFollowOnTypes = kPurcFollowOnTypes,
        .bReturnOrder = false,
    };
    return RunOrderCheck(spec, lpszTable, strPageCode, nDirection);
}

// The sign is the reverse of CheckPurc's, so a return order moves OnPurcOrder the opposite way. It
// records no prices, which is why the query gets by without the join and the three history names
// are null; turning history on here would need all of them back.
int CheckPurcReturn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    static const COrderCheckSpec spec{
        .pszDateField = "PurcDate",
        .partner = PartnerKind::Supplier,
        .form = CheckStateForm::Plain,
        .bClearProdRequest = false,
        .pszLineSql = "Select * from PurcDtl Where PurcCode=%s ",
        .pszTotalColumn = "OnPurcOrder",
        .nSign = -1,
        .history = OrderPriceHistory::None,
        .pszPartnerField = nullptr,
        .pszLineDateField = nullptr,
        .pszHistoryNote = nullptr,
        .bCostPrice = false,
        .mateOpenFailure = OrderMateOpenFailure::FailHeadAlone,
        .pszFollowOnTypes = kPurcFollowOnTypes,
        .bReturnOrder = true,
    };
    return RunOrderCheck(spec, lpszTable, strPageCode, nDirection);
}

// Works on Sale and SaleDtl with the same line query as CheckSale. It has no partner, yet CustCode
// stays selected because the price history names it as its partner column.
int CheckStockUpOrder(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    static const COrderCheckSpec spec{
        .pszDateField = "SaleDate",
        // A stock-up order builds stock for no customer.
        .partner = std::nullopt,
        .form = CheckStateForm::Order,
        .bClearProdRequest = true,
        .pszLineSql = "Select SaleDtl.*,Sale.SaleDate,Sale.CustCode from (SaleDtl INNER JOIN Sale "
                      "ON SaleDtl.SaleCode=Sale.Code) Where SaleDtl.SaleCode=%s ",
        .pszTotalColumn = "OnSaleOrder",
        .nSign = 1,
        .history = OrderPriceHistory::Sale,
        .pszPartnerField = "CustCode",
        .pszLineDateField = "SaleDate",
        .pszHistoryNote = "SaleOrder",
        .bCostPrice = false,
        .mateOpenFailure = OrderMateOpenFailure::FailHeadAlone,
        // Deliveries and sale returns, as from a sale order.
        .pszFollowOnTypes = "'2','32'",
        .bReturnOrder = false,
    };
    return RunOrderCheck(spec, lpszTable, strPageCode, nDirection);
}
