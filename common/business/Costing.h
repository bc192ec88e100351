// Moving average cost at two levels: per lot (MateLot.Total and Price) and
// per material (Mate.Total and Price). Goods coming in add value to the lot
// and its price is recomputed from the lot's quantity on hand; goods going
// out take value away at the lot's own cost. A receipt's total is not
// taken below 0; a take's is, with the quantity it leaves.
//
// A lot keeps its step goods (the cells of a routing's work procedure,
// between a step's receipt and the transfer that takes them on) apart from
// its finished goods (the "AllWP" cells): MateLot.StepTotal is the part of
// Total the step goods hold and StepPrice their unit cost, so Price is the
// unit cost of the finished goods alone (Total less StepTotal over the
// finished quantity). Finished goods leave at what finished goods cost,
// whatever step goods wait in the lot at another value, and step goods
// keep their own value for their transfer. The material's Price is the
// unit cost of its finished goods the same way; its Total stays the sum of
// its lots' totals.
//
// The helpers that change a material's values hold its Mate row for update
// first (see RowLock.h). They stop at the first query that cannot be opened
// or statement that fails and return 0 (shown); a missing lot or material
// reads as total 0 and price 0 and is no error. No lot row is created here
// unless the caller asks for it (MissingLot): a lot without a row is not
// costed.
#pragma once

#include "platform/base/String.h"

class CMateDecimals;

// The unit cost of the goods of an on-hand cell or a page line whose work
// procedure is the column wp, as SQL over the MateLot row of its material
// and lot joined in: its step goods' price for a routing's step, else its
// finished goods' price (as IsStepWP tells them apart).
#define LOT_UNIT_COST_SQL(wp)                                                                      \
    "(CASE WHEN COALESCE(UPPER(" wp "),'') IN ('ALLWP','') THEN MateLot.Price ELSE "               \
    "MateLot.StepPrice END)"

// Whether goods at the work procedure are a step's goods: a work procedure
// of a routing, not the finished goods' "AllWP" (nor none).
bool IsStepWP(const CString& strWP);

// Adds the amount (money) to the lot's total, to the part of it that the
// goods of strWP hold (the step goods' part for a step's work procedure,
// else the finished goods'; that part is not taken below 0), sets the
// lot's prices to each part over its on-hand quantity (rounded to the
// material's QtyDot; price 0 when that is not above 0), then recomputes
// the material from its lots. Returns 1 when the lot and the material were
// written, else 0. With pDecimals the material's decimals come from those
// the caller's run has read (see RoundByQtyDot).
int AddLotTotal(const CString& strMateCode, const CString& strLot, double dAmount,
                CMateDecimals* pDecimals = nullptr, const CString& strWP = CString());

// Sets the material's total to the sum of its lots' totals and its price to
// what its finished goods hold over their on-hand quantity. Returns 1 when
// the update ran.
int UpdateMateCostFromLots(const CString& strMateCode, CMateDecimals* pDecimals = nullptr);

// Sets the material's total to its price times its finished goods' on-hand
// quantity, with what its lots' step goods hold; the price stays. Returns 1
// when the update ran.
int UpdateMateTotalFromPrice(const CString& strMateCode);

// UpdateMateCostFromLots for every material that has lots, in code order.
// Returns 1 when every material was written, 0 at the first failure.
// Materials without lots keep their values.
int UpdateAllMateCostsFromLots();

// What AddLotTotalAtPrice does with a lot that has no row: leaves it
// uncosted, or registers it (a row of value 0) from the same read, so that
// goods leaving a lot no receipt registered move their value at the same
// price on check and uncheck.
enum class MissingLot
{
    Uncosted,
    Registered
};

// Adds quantity times the lot's price for the goods of strWP (the finished
// goods' or the step goods' unit cost, as the last receipt set it) to the
// lot's total and to that part of it, without holding the total at 0, and
// sets the material's total to the sum of its lots' totals and its price
// to what its finished goods hold over their quantity; the lot's prices
// stay. Returns 1 when both updates ran.
int AddLotTotalAtPrice(const CString& strMateCode, const CString& strLot, double dQty,
                       MissingLot missing = MissingLot::Uncosted, const CString& strWP = CString());

// Stores the lot's total and its finished goods' price (0 and 0 without a
// row). Returns 0 only when the query cannot be opened.
int GetLotCost(const CString& strMateCode, const CString& strLot, double& dTotal, double& dPrice);

// Stores the lot's unit cost of the goods of strWP: its step goods' for a
// step's work procedure, else its finished goods' (0 without a row).
// Returns 0 only when the query cannot be opened.
int GetLotUnitCost(const CString& strMateCode, const CString& strLot, const CString& strWP,
                   double& dPrice);

// Sets CostPrice of the sale page's lines of the material to the material's
// price rounded to its PriceDot. Returns 0 when the material does not
// exist, else whether the update ran.
int UpdateSaleDtlCostPrice(const CString& strSaleCode, const CString& strMateCode);
