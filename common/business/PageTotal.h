// Header totals of produce orders and purchase pages written from their
// lines, and the supplier's contact data copied into a purchase page. The
// follow-on routines call them for every page they make; the page editors
// forward to them.
//
// They run in the caller's transaction, or in a short one of their own when
// the caller holds none, so an empty code (every page) changes all totals
// or none.
#pragma once

#include "platform/base/String.h"

// The sum over the page's lines (lpszLines, linked by lpszLink) of
// the line amounts (LineAmount: Qty*Price to the cent, as a check posts
// them); 0 without lines. FALSE when the lines cannot be read (shown).
BOOL SumLineAmounts(LPCTSTR lpszLines, LPCTSTR lpszLink, const CString& strCode, double& dTotal);

// Sets ProduceOrder.Total to the sum of the order's line amounts Qty*Price,
// each rounded half up to 2 decimals before it is added (an order without
// lines gets 0). An empty code does so for every order, of either kind.
// 1 when done; 0 when a query cannot be read or an update fails (shown).
int UpdateProduceOrderTotal(const CString& strOrderCode);
// The same for Purc from PurcDtl.
int RecomputePurcTotal(const CString& strPageCode);

// Writes the supplier's address, telephone and fax into the purchase page,
// its ContactName as the ship contact and the first of its contacts
// (SuppContact; empty when it has none) as the contact. 1 when the update
// ran; 0 and nothing changed for a supplier that is not in Supp; -1 when a
// query cannot be read or the update fails (shown), so a caller can tell a
// failure from a supplier without a row.
int CopySuppContactToPurc(const CString& strPageCode, const CString& strSuppCode);
