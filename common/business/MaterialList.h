// The material lists of produce plans (POMate) and of produce and
// outsourcing orders (ProduceMate), rebuilt from the page's lines and the
// bills of materials.
//
// A rebuild runs in its caller's transaction, or in a short one of its own
// when the caller holds none (rolled back when it fails). It refuses, with a
// message, a page without lines, and a line whose product is missing, has no
// bill of materials, lists itself, or has a bill-of-materials row without a
// component; the other lines are still expanded. A failed statement or an
// unreadable query is reported apart, so a generating run rolls back on the
// first and goes on after the second.
#pragma once

#include "platform/base/String.h"

enum class RebuildResult
{
    Done,    // every line was expanded
    Refused, // refused as above (shown); what the other lines gave is kept
    Failed,  // a statement failed (shown): the caller rolls back
};

// Rebuilds the plan's POMate rows (and drops rows of no plan): one
// bill-of-materials level of every line, the bought, non-virtual components
// only (a component missing from Mate counts as bought), summed per order,
// product and component.
RebuildResult RebuildPOMate(const CString& strPOCode);

// Rebuilds the produce order's ProduceMate rows: one bill-of-materials level
// of every line, the rows of the line's work procedure only unless it is
// "AllWP", virtual components and the rows of steps the product's routing
// sends out (their outsourcing orders list them) left out, summed per
// material. Total is rebuilt while the posted TakeMateQty, AddMateQty and
// ReturnMateQty stay; a row whose Total and counters are all 0 goes.
RebuildResult RebuildProduceMate(const CString& strOrderCode);
// Whether a line whose bill gives no rows asks "产成品 %s 的物料清单(BOM)未定义!"
// (the editor's save) or is passed over quietly (an order generated from
// its step, or checked without a list: a step may need no material).
enum class MissingBom
{
    Ask,
    Quiet,
};

// The same for an outsourcing order: a line made for a step of its
// product's routing takes that step's rows only; any other line (every
// work procedure, or one the routing does not name) the whole bill.
RebuildResult RebuildExtProduceMate(const CString& strOrderCode,
                                    MissingBom missing = MissingBom::Ask);
// Builds the outsourcing order's list as RebuildExtProduceMate does when
// the order has none (no ProduceMate row), quietly; a list it has stays.
RebuildResult BuildEmptyExtProduceMate(const CString& strOrderCode);

// The question "产成品 %s 的物料清单(BOM)未定义!" of the three rebuilds is asked
// until the user answers No once, for the rest of the program's run. Tests
// switch it on again.
void ResetMissingBomQuestion();
