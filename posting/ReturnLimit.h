// What a return may take back: the tests the return pages and the return
// orders run on check, before their line pass, with the line materials
// locked so other stations' returns of the same goods wait.
#pragma once

#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"

// A return into or out of stock takes back no more of a material than its
// return order (strOrder) holds, less what the order's other checked return
// pages took back. Refuses, naming the quantities, and returns false;
// true when every material fits. A failed read refuses too (shown).
bool TestReturnWithinOrder(const CCheckFrame& frame, PartnerKind partner, const CString& strOrder,
                           const RecordsetPtr& pLines);

// A return order has no source page: each material it returns is compared
// with what the account shows delivered to the customer (or received from
// the supplier, for a purchase return), less the partner's other checked
// return orders. Beyond that, asks whether to check it anyway, naming the
// quantities, with No as the default answer (goods from before the account
// was started may come back too). False when the user answers No or a read
// fails (shown); true otherwise.
bool ConfirmReturnBeyondDelivered(const CCheckFrame& frame, PartnerKind partner,
                                  const RecordsetPtr& pLines);
