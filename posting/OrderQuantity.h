// The shared line work of the order kinds that move a material's running
// total of open orders (OnSaleOrder, OnPurcOrder) and record the ordered
// prices: sale orders, sale return orders, stock-up orders, purchase orders
// and purchase return orders. Each kind is a description of its
// differences; the routines themselves are in SaleOrderCheck and
// PurcOrderCheck.
#pragma once

#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"

#include <optional>

enum class OrderPriceHistory
{
    None,
    Sale, // SalePrice
    Purc  // PurcPrice and the material's last purchase
};

// What to do when the material row cannot be read at all.
enum class OrderMateOpenFailure
{
    FailHeadAlone,   // the failure head alone
    FailHeadWithText // the failure head and "打开批次表%s时出错!" with "MateLot"
};

struct COrderCheckSpec
{
    const char* pszDateField; // column of the period test
    // The partner the order is made with (its header's CustCode or
    // SuppCode), required to check it; none for a stock-up order.
    std::optional<PartnerKind> partner;
    CheckStateForm form;
    bool bClearProdRequest;     // uncheck first drops the order's product requests
    const char* pszLineSql;     // detail query, %s = the quoted page code
    const char* pszTotalColumn; // OnSaleOrder or OnPurcOrder
    int nSign;                  // +1: checking raises the total, -1: lowers it
    OrderPriceHistory history;
    const char* pszPartnerField;  // CustCode or SuppCode of the line (with history)
    const char* pszLineDateField; // SaleDate or PurcDate of the line (with history)
    const char* pszHistoryNote;   // notes of the history row, translated when used
    bool bCostPrice;              // refresh the sale lines' cost price
    OrderMateOpenFailure mateOpenFailure;
    // The stock page kinds (quoted InOut.TypeCode values) made from the
    // order: while one of them is checked the order is not unchecked.
    const char* pszFollowOnTypes;
    // A return order: on check, what it returns beyond what the account
    // shows went to (came from) its partner is asked about first.
    bool bReturnOrder;
};

// Runs the frame and the line work of one order kind. Totals never go
// below 0; a line whose material is virtual or has no row takes no part (a
// missing material is never created).
int RunOrderCheck(const COrderCheckSpec& spec, LPCTSTR lpszTable, const CString& strPageCode,
                  int nDirection);
