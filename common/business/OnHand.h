// On-hand cells (OnHand rows, one per stock, material, lot and work
// procedure) and the stock journal (StockInOutTrans), which only
// PostStockTrans writes.
//
// A cell is found by its four texts; it is created on its first addition.
// Work procedure "AllWP" marks ordinary stock. Nothing here begins the
// caller's transaction: the posting routines hold one and roll it back when
// a step fails.
#pragma once

#include "platform/base/String.h"

// The column of the cell; 0 when the cell does not exist or the query
// cannot be opened (shown).
double GetOnHandField(const CString& strStock, const CString& strMateCode, const CString& strLot,
                      LPCTSTR lpszColumn, const CString& strWP);

// Adds the amount to the column of the cell, holding the material's row for
// update. A missing cell is created holding the amount as given, and an
// existing one takes the amount whole (negative too: the caller tests the
// stock where the account forbids that). Returns non-zero when the
// statement ran; 0 when the cell could not be read or locked, or the
// statement failed (shown).
// pNewValue, when given, receives the column's value as written.
int AddOnHandField(const CString& strStock, const CString& strMateCode, const CString& strLot,
                   LPCTSTR lpszColumn, double dAmount, const CString& strWP,
                   double* pNewValue = nullptr);

// Writes one journal row: the quantities in and out (negated unless
// nCheck is 1), the note after the translated "Check" or "Uncheck", and the
// cell's Qty at the moment of the call as Balance (read from the cell, or
// the caller's pCellQty when it has just written the cell and knows it).
// strDate is the page's date text. Returns 1 when the insert ran, else 0
// (shown).
int PostStockTrans(const CString& strMateCode, const CString& strLot, const CString& strWP,
                   const CString& strStock, const CString& strDate, const CString& strPageCode,
                   const CString& strNote, double dInQty, double dOutQty, const CString& strInStock,
                   const CString& strOutStock, int nCheck, const double* pCellQty = nullptr);

// Adds the amount to LocateSrc of one product-request row. Returns 1 when
// the statement ran (a missing row changes nothing), else 0 (shown).
int AddProdRequestLocateSrc(const CString& strSaleCode, const CString& strTopProdCode,
                            const CString& strParentMateCode, const CString& strMateCode,
                            double dAmount);

// A cell holds stock while either of its quantities rounds to something:
// 0.01 or more either way. The on-hand list, the material page and the
// deletes of materials and stocks keep such a cell.
bool OnHandHoldsStock(double dQty, double dBad);
// The same test as an SQL condition on the OnHand columns.
inline constexpr const char* kOnHandHoldsStockSql =
    "(ABS(OnHand.Qty)>=0.01 OR ABS(OnHand.OnHandBad)>=0.01)";
