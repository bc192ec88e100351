// Sale orders and sale return orders.
#include "posting/SaleOrderCheck.h"

#include "posting/OrderQuantity.h"

namespace
{
// Deliveries and sale returns into stock.
constexpr const char* kSaleFollowOnTypes = "'2','32'";
} // namespace

// Shares its line query and price history with CheckStockUpOrder, but names a customer as partner
// and has the cost prices refreshed. CustCode and SaleDate are in the select list for the price
// history, which looks them up by the names given below.
int CheckSale(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    static const COrderCheckSpec spec{
        .pszDateField = "SaleDate",
        .partner = PartnerKind::Customer,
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
        .bCostPrice = true,
        .mateOpenFailure = OrderMateOpenFailure::FailHeadWithText,
        .pszFollowOnTypes = kSaleFollowOnTypes,
        .bReturnOrder = false,
    };
    return RunOrderCheck(spec, lpszTable, strPageCode, nDirection);
}

// Reads SaleDtl alone, since no prices are recorded and so neither customer nor date is needed on
// the lines. The negative sign sets it against CheckSale: where an order for 5 raises OnSaleOrder
// by 5, a return order for 5 lowers it by 5. Cost prices are still refreshed.
int CheckSaleReturn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    static const COrderCheckSpec spec{
        .pszDateField = "SaleDate",
        .partner = PartnerKind::Customer,
        .form = CheckStateForm::Plain,
        .bClearProdRequest = false,
        .pszLineSql = "Select * from SaleDtl Where SaleCode=%s ",
        .pszTotalColumn = "OnSaleOrder",
        .nSign = -1,
        .history = OrderPriceHistory::None,
        .pszPartnerField = nullptr,
        .pszLineDateField = nullptr,
        .pszHistoryNote = nullptr,
        .bCostPrice = true,
        .mateOpenFailure = OrderMateOpenFailure::FailHeadWithText,
        .pszFollowOnTypes = kSaleFollowOnTypes,
        .bReturnOrder = true,
    };
    return RunOrderCheck(spec, lpszTable, strPageCode, nDirection);
}
