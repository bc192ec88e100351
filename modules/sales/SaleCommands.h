// The order commands of the sale order and stock-up order lists that show
// their result in the bill-of-materials view (CBOMView, opened by name):
// the materials the order's lines need (4820) and the order's product
// requests (4834), with the order's CaclMRP flag they read and set.
#pragma once

#include "platform/base/String.h"

// The order's CaclMRP as 1 or 0: "SELECT CaclMRP FROM Sale WHERE
// Code=<code> "; 0 when the query fails or the order has no row.
int IsSaleMRPDone(const CString& strCode);
// "UPDATE Sale SET CaclMRP=<flag> WHERE Code=<code> "; FALSE (shown) when
// it failed.
BOOL SetSaleMRPDone(const CString& strCode, int nFlag);

// Whether the bill-of-materials view and the named action are in the
// program (the commands are greyed otherwise).
BOOL IsBomViewLinked(LPCTSTR pszAction);

// 4820: the view opened (or activated) and emptied, then for each line of
// the order the action kShowBomTree with the line's material, its Qty and
// flag 0. Nothing without the view or the action.
void ShowOrderBomMaterials(const CString& strCode);

// 4834: an order whose state is not checked (1) shows "Page(%s)'s state is
// not CHECKED, can't be CaclMRP!" and stops. An order whose requests were
// computed asks "SaleOrder(%s) had been CaclMRP! Do you want to recaculate
// again?" (No the default); unless the answer is No, CalculateMRP runs and
// CaclMRP is set, both in one transaction (neither stays when either
// fails). Then the view is
// opened and emptied and kShowProdRequestTree fills it with the order's
// requests. TRUE when the tree was shown.
BOOL ShowOrderProdRequests(const CString& strCode);
