// Small pieces the stock-page routines share: the date texts they write
// (ISO texts, which both providers read back as the same date), the
// formatting of a message with one text argument, the reading of a page
// line and of the source order, and the order-quantity test of receipts and
// deliveries.
#pragma once

#include "posting/PartnerJournal.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"
#include "platform/data/Recordset.h"

#include <string>
#include <unordered_map>
#include <vector>

class CCheckFrame;

// "YYYY-MM-DD", with " HH:MM:SS" when the value carries a time of day.
CString IsoDateText(const COleDateTime& date);
// The date-only ISO text of the date moved on by whole days.
CString IsoDatePlusDays(const COleDateTime& date, int nDays);
// The format with its one "%s" filled in.
CString FormatWith(const CString& strFormat, const CString& strArg);

// The quantities of one stock-page detail line (InOutDtl).
struct CStockPageLine
{
    CString strMate;
    CString strLot;
    CString strWP;
    double dTotalQty = 0;
    double dQty = 0;
    double dViceQty = 0;
    double dBadQty = 0;
    double dPrice = 0; // as the page stores it: written by the check
};

// Reads the current line of an InOutDtl recordset.
CStockPageLine ReadStockPageLine(const RecordsetPtr& pLines);

// The order kind of a receipt (purchase) or delivery (sale): the word its
// refusal names, and whether the refusal carries the failure head.
enum class OrderKind
{
    Purchase,
    Sale
};

// The lines of a page's source order, read once per run and found by
// material (compared without regard to case, as the account compares
// codes): the ordered and posted quantities of every line holding the
// material, in the order the lines were read.
class COrderLines
{
public:
    struct CLine
    {
        double dQty = 0;
        double dPostedQty = 0;
    };

    // Reads MateCode, Qty and PostedQty of the recordset's lines from the
    // current one to the end.
    explicit COrderLines(const RecordsetPtr& pOrderLines);
    // The lines holding the material (none when the order does not hold it).
    const std::vector<CLine>& Find(const CString& strMate) const;

    // The price and PostedQty (as last written) of the order line that a
    // "MateCode=" condition finds. Kept only while every code involved is
    // plain ASCII, where the engines' case-blind comparison and this one
    // agree.
    struct CPosting
    {
        double dPrice = 0;
        double dPostedQty = 0;
    };
    // Whether the posting of strMate is known (found or known missing).
    bool KnowsPosting(const CString& strMate) const;
    // Null when the order has no line of the material; only when known.
    CPosting* Posting(const CString& strMate);
    // After an order line was advanced without the postings: none is
    // known any more.
    void ForgetPostings();

    // The good quantity the page's lines before the current one have
    // taken against the order's lines of the material in this run.
    double& TakenOnPage(const CString& strMate);

private:
    // Keyed by the code as first read, hashed and compared case-blind over
    // ASCII (as the account compares codes), so a lookup copies nothing.
    template <class T>
    using ByCode = std::unordered_map<std::string, T, ColumnNameHash, ColumnNameEqual>;
    ByCode<std::vector<CLine>> m_byMate;
    ByCode<CPosting> m_postings;
    ByCode<double> m_takenOnPage;
    bool m_bPostingsKnown = true;
};

// Adds the page line's quantity (times the direction) to PostedQty of the
// known posting (PurcDtl or SaleDtl by kind) and remembers what was
// written. Returns false after a failed write (shown by the provider).
bool AdvanceKnownOrderLine(int nDirection, COrderLines::CPosting& posting, OrderKind kind,
                           const CString& strOrder, const CStockPageLine& line);

// Rounds the line's good quantity to the material's decimals when the lines
// of the order strOrder hold the material, in both directions so that the
// uncheck moves back exactly what the check moved. On check, when
// bNotGreater, refuses more than the order still has to deliver once the
// page's earlier lines of the material (other lots, other steps) have
// taken theirs: the lines of one material are judged together. Returns
// false after refusing or failing (shown).
bool TestOrderQuantity(const CCheckFrame& frame, COrderLines& orderLines, OrderKind kind,
                       const CString& strOrder, bool bNotGreater, CStockPageLine& line);

// The order test of TestOrderQuantity over all the page's lines, before
// the line pass writes anything: on check, when bNotGreater, refuses at the
// first line that takes its material past what the order still has to
// deliver. Leaves the lines at the first row. Returns false after refusing
// or failing (shown).
bool TestOrderQuantities(const CCheckFrame& frame, const COrderLines& orderLines, OrderKind kind,
                         const CString& strOrder, bool bNotGreater, const RecordsetPtr& pLines);

// The order a stock page comes from, as the page's routine reads it: the
// order's partner, its credit days (when asked for) and the page date.
struct CSourceOrder
{
    CString strPartner;
    int nCreditDays = 0;
    COleDateTime pageDate;
    CString strDate; // the page date as ISO text
};

enum class CreditDays
{
    Skip,
    Read
};

// Reads the partner (CustCode of the sale order, SuppCode of the purchase
// order), optionally the order's credit days, and the page date through the
// page's PageCode. The page posts to that partner, so checking it refuses
// while the order names none (RequirePartner). False after a refusal, when
// the query failed (shown) or the page has no row.
bool ReadSourceOrder(CCheckFrame& frame, const CString& strPageCode, PartnerKind partner,
                     CreditDays creditDays, CSourceOrder& order);
