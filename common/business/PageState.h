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

#include <unordered_map>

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

// The key of a produce order's line (or, without Lot and WP, of a produce
// plan's line) that a page's line advances.
struct COrderLineKey
{
    CString saleCode, topProdCode, parentMateCode, mateCode, lot, wp;
};

// One produce order's (or produce plan's) finish state carried through the
// lines of one page that advances it line by line. The order's lines are
// read once, under the order's row lock, when the first line asks; after
// each line's update only the order lines of its key are read again. The
// state is judged as Update...FinishState judges it, and the header is
// written when that judgement differs from what it holds, so that each
// later line of the page (and what it reads) sees the order as it stands
// after the lines before it: a page's reads of the order grow with its
// lines, never with their product with the order's. Lives for one check
// in its transaction and keeps nothing after it.
class COrderFinishState
{
public:
    enum class Kind
    {
        ProducePlan,
        ProduceOrder,
    };

    COrderFinishState(Kind kind, const CString& strOrderCode);

    // After the order lines of the key were updated: 1 when the order is
    // finished, 0 when it is open or left alone, -1 after a failed read or
    // update, as UpdateProduceOrderFinishState returns.
    int Update(const COrderLineKey& key);

private:
    bool ReadAll();
    int Judge();

    Kind m_kind;
    CString m_strOrderCode;
    bool m_bRead = false;
    bool m_bAnyLine = false;
    int m_nChecked = 0; // what the header holds, as read or written
    int m_nWritten = -2; // the state last written; none yet
    int m_nOpen = 0;
    std::unordered_map<long long, bool> m_open; // each line's ID: still open
};
