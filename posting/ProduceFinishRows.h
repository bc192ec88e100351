// The work-procedure completion rows (ProduceFinishDtl) of a produce order:
// one row per step of the product's routing (WPListDtl in entry order), or
// a single "AllWP" row for a product made in one step. Their insertion
// order is the work-procedure sequence of the order item.
#pragma once

#include "platform/base/String.h"

// The keys of one produce-order line.
struct CProduceLineKey
{
    CString saleCode;
    CString topProdCode;
    CString parentMateCode;
    CString mateCode;
    CString lot;
};

// bCheck set: replaces the line's completion rows by fresh ones built from
// the routing, the first step holding the line quantity to produce and
// every later step 0; the dates are the order's, as read from its header
// (an empty text stores no date). bCheck clear: deletes every completion
// row of the order and sets the line's InfactQty to 0. Returns 1 on
// success, 0 after a failed statement or routing query (shown).
int RebuildProduceFinishDtl(const CString& strOrderCode, const CProduceLineKey& line,
                            const CString& strBeginDate, const CString& strEndDate, double dQty,
                            BOOL bCheck);
