// The commands of one work-procedure progress row (a ProduceFinishDtl row:
// one work procedure of one produce-order item), without their windows.
// The progress grid reads its current row into a CWPProgressRow and hands
// it here; the produce-order line grid hands the first row of its line's
// item.
//
//     CWPProgressRow row = ReadWPProgressRow(grid, grid.GetCurRow());
//     GenerateTakeWPProd(row, &opener);
//
// Each generation runs in one transaction that takes the new page's code
// inside it, holds the produce order's row, writes only what earlier pages
// of its kind do not hold yet, and keeps nothing when any step fails.
#pragma once

#include "platform/base/String.h"

class CDLDBGrid;
class IMadePageOpener;

// The values of a progress row as the grid shows them.
struct CWPProgressRow
{
    CString strOrderCode, strSaleCode, strCust, strTopProdCode, strParentMateCode;
    CString strMateCode, strLot, strWP;
    int nProduceType = 0; // 0 own production; any other number is outsourced
    CString strWorkroom, strExtSupp;
    // Dates as shown ("YYYY-MM-DD"), empty when the row has none.
    CString strBeginDate, strFinishDate, strInFactFinishDate;
    CString strToProduceQty; // as shown: may hold thousands separators
    double dToProduceQty = 0;
    double dFinishedGood = 0;
    double dFinishedBad = 0;
};

// The row nRow of a grid with the progress columns; every value empty (0)
// for a row the grid does not have.
CWPProgressRow ReadWPProgressRow(const CDLDBGrid& grid, int nRow);

// The first progress row (in ID order) of the item; without one, the item's
// codes with an empty work procedure. FALSE when it cannot be read (shown).
BOOL ReadFirstWPProgressRow(const CString& strOrderCode, const CString& strSaleCode,
                            const CString& strTopProdCode, const CString& strParentMateCode,
                            const CString& strMateCode, const CString& strLot, CWPProgressRow& row);

// The tests before finished quantities may be entered for the row, in
// this order, each refusal shown: an outsourced row (ProduceType 1) is
// finished from the outsourcing lists; the previous work procedure's
// products must be taken on checked pages; unless the option
// AllowProduceFinishBeforeTakeMate is set, so must the row's materials.
// TRUE when the completion dialog may open.
BOOL MayFinishCheckWP(const CWPProgressRow& row);

// "Generate 'Take WP Prod'": one take page (kind 128, or 32768 for an
// outsourced row) moving what is still missing of the previous work
// procedure's products from the product's main stock to the row's
// workroom (or outsourcer). Refused for the first work procedure and for
// ProduceType 1. Reports the result and offers the page. TRUE when made.
BOOL GenerateTakeWPProd(const CWPProgressRow& row, IMadePageOpener* pOpener);

// "->Transmit to Produce In": one receipt (kind 16, or 65536 for an
// outsourced row) of what the row finished beyond what earlier receipts of
// the item took in, into the product's main stock, under the row's work
// procedure or "AllWP" after the last one. Good and bad are each at least
// 0; nothing is made when both are 0. Reports and offers. TRUE when made.
BOOL TransmitWPToProduceIn(const CWPProgressRow& row, IMadePageOpener* pOpener);

// "Generate 'ExtProduce'": one outsourcing order (ProduceOrder kind 1) to
// the row's outsourcer for the row's open quantity less what earlier
// outsourcing orders hold of the same item and work procedure. Refused for
// ProduceType 0. Reports the result. TRUE when made.
BOOL GenerateExtProduce(const CWPProgressRow& row);
