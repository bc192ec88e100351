// The stock checks that weigh produced goods against their own bills (see
// ProductionShares.cpp): run by the stock half of the reconciliation.
#pragma once

#include "platform/data/Connection.h"

#include <string>
#include <vector>

namespace stock_reconciliation
{
// Each item's goods at each work procedure of every produce and
// outsourcing order carried their bill's share of the order's takes for
// the quantity held (within the bill's waste; a finished order's goods at
// least that, its remainder named).
void CheckProductionShares(const ConnectionPtr& pConnection, std::vector<std::string>& problems);

// A lot production brought goods into holds no value with none on hand.
void CheckProducedLots(const ConnectionPtr& pConnection, std::vector<std::string>& problems);

// Each finished-goods line of every produce order has received what its
// order's checked receipts brought in for its key, less what its produce
// returns gave back, and no more than its last work procedure finished; no
// receipt brings goods in for a line its order does not have. The same for
// every line of an outsourcing order and its outsourced receipts: what the
// line received is what they brought in for it, and no receipt of the
// order brings goods in for a line it does not have (OrderReceipts.cpp).
void CheckOrderReceipts(const ConnectionPtr& pConnection, std::vector<std::string>& problems);
} // namespace stock_reconciliation
