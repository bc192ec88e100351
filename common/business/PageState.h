// Page states (the header's Checked column) and the automatic finishing of
// orders.
//
// Checked: 0 unchecked, 1 checked, 2 finished (written only by the
// re-evaluation below), -1 stop-executed. After a follow-on page (receipt,
// delivery, finished goods) is checked or unchecked, its source order is
// re-evaluated: finished when no line is open any more, checked again when
// one is. Lines of virtual materials, and lines whose material has no row,
// never count as open.
#pragma once

#include "platform/base/String.h"

// Stamps the page's CreateDate with today's date, as its editor's save
// writes it on a new page: the pages that follow-on runs make show when
// they were made. FALSE when the update fails (shown).
BOOL StampPageCreated(LPCTSTR lpszTable, const CString& strPageCode);

// The page's Checked; 0 for a missing page, NULL or a failed query.
int GetCheckedState(LPCTSTR lpszTable, const CString& strPageCode);

// 1 for the states 1 and 2. For -1 and 0 shows why the page cannot be sent
// on ("Page %s is StopExecuted, can't be sent again!", "Page %s is not
// CHECKED, can't be sent again!", translated) and returns 0.
int CanSendPage(int nState, const CString& strPageCode);

// Re-evaluate one order: a purchase order (open: Qty - PostedQty), a sale
// order (Qty - PostedQty), a produce plan (Qty - FinishedGood) or a produce
// order (Qty - InFactQty - InfactBad), each line's rest rounded to its
// material's QtyDot, under the order's row lock. An order that is not
// checked or finished is left alone. Each returns 1 when it set the order
// to finished, 0 when it set it back to checked or left it alone, and -1
// when its query did not open (the statement is shown) or its update
// failed (shown), so that a caller never takes a failure for an order that
// is still open.
int UpdatePurcFinishState(const CString& strOrderCode);
int UpdateSaleFinishState(const CString& strOrderCode);
int UpdatePOFinishState(const CString& strOrderCode);
int UpdateProduceOrderFinishState(const CString& strOrderCode);
