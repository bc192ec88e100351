// The stock checks that weigh what a produce order's pages moved of the
// goods they hold for it (see OrderHoldings.cpp): run by the stock half of
// the reconciliation.
#pragma once

#include "platform/data/Connection.h"

#include <string>
#include <vector>

namespace stock_reconciliation
{
// A step's goods keep their own value: every order item's goods at a work
// procedure short of the finished product that its transfers (and produce
// returns) have all taken on hold no value either, what its receipts
// brought in having left with them. The goods of a step sent out, and of
// the step before it, are held together by the outsourcing orders and the
// produce orders that send the step out: the outsourcing orders' issues
// take on and their receipts bring in what the produce orders' pages
// bring in and take on.
void CheckStepGoodsTakenOn(const ConnectionPtr& pConnection, std::vector<std::string>& problems);

// A return naming its order gives back what the order's pages carried: a
// material return's line of a step's goods in a lot the order's takes
// carried at one unit cost comes back at that cost, and a lot they never
// carried does not come back to the order; a produce return's line of
// goods its receipts brought in at one unit value, no more of them than
// they brought, leaves at that value.
void CheckReturnsAtOrderValue(const ConnectionPtr& pConnection,
                              std::vector<std::string>& problems);

// Each material return is valued at the order's issued average for that
// material: a line of a material (its "AllWP" goods) that a return naming
// an order brings back comes back at what the order's takes of it in every
// lot carried, less its earlier returns, over their quantity, as that
// stood when the return was checked. The receipts value the material the
// same way, so what an order was issued is what its receipts brought in,
// its returns brought back and production still holds, whatever lots the
// material came from. The pages are replayed in the order the stock
// journal recorded their checks and unchecks; a return is not judged while
// a page of its order and material that was checked more than once, or is
// unchecked now, had moves whose values its lines may no longer tell, nor
// once a receipt of its order took the material at an average a later
// take or return changed (the return then comes back at what the material
// still in production carries, less what the receipts took of it).
void CheckMaterialReturnsAtIssuedAverage(const ConnectionPtr& pConnection,
                                         std::vector<std::string>& problems);
} // namespace stock_reconciliation
