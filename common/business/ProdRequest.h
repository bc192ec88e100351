// Product requests of a sale order: the removal the sale-order and
// stock-up-order check routines make when an order is unchecked.
#pragma once

#include "platform/base/String.h"

// Deletes the order's ProdRequest rows, then sets the order's CaclMRP to 0.
// FALSE (shown) when the delete failed (the order is then not touched),
// else whether the update ran. Runs under the wait cursor; begins no
// transaction (the check routine's holds both statements).
BOOL ClearSaleProdRequest(const CString& strSaleCode);
