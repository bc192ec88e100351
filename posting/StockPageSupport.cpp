// Shared pieces of the stock-page routines.
#include "posting/StockPageSupport.h"

#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "platform/base/MessageBox.h"
#include "posting/CheckFrame.h"

// Turns dates into ISO text, reads page lines, and judges a page's quantities against its source
// order. COrderLines is filled once from the order's recordset and then serves two separate uses:
// the quantity tests look up every line of a material and add up what the page has taken, while
// the posting entries carry the price and PostedQty that AdvanceKnownOrderLine keeps level with
// the table. TestOrderQuantities tries the page on a copy, so TestOrderQuantity can afterwards go
// through the same lines against the real object. KnowsPosting has to be asked before Posting is
// relied on.
CString IsoDateText(const COleDateTime& date)
{
    // A value at exactly 00:00:00 counts as having no time of day and gives the date alone.
    if (date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0)
        return date.Format("%Y-%m-%d");
    return date.Format("%Y-%m-%d %H:%M:%S");
}

CString IsoDatePlusDays(const COleDateTime& date, int nDays)
{
    // The time of day is dropped before the days are added: 2024-01-30 18:45 plus 3 days gives
    // 2024-02-02. Negative days go back.
    const COleDateTime day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    return (day + COleDateTimeSpan(nDays, 0, 0, 0)).Format("%Y-%m-%d");
}

CString FormatWith(const CString& strFormat, const CString& strArg)
{
    CString strText;
    strText.Format(strFormat, strArg.GetString());
    return strText;
}

CStockPageLine ReadStockPageLine(const RecordsetPtr& pLines)
{
    CStockPageLine line;
    line.strMate = GetFieldString(pLines, "MateCode");
    line.strLot = GetFieldString(pLines, "Lot");
    line.strWP = GetFieldString(pLines, "WP");
    line.dTotalQty = GetFieldDouble(pLines, "TotalQty");
    line.dQty = GetFieldDouble(pLines, "Qty");
    line.dViceQty = GetFieldDouble(pLines, "ViceQty");
    line.dBadQty = GetFieldDouble(pLines, "BadQty");
    line.dPrice = GetFieldDouble(pLines, "Price");
    return line;
}

namespace
{
bool IsPlainAscii(const CString& strText)
{
    // Where char is signed, bytes from 0x80 up are negative, so without the cast the comparison
    // would never find them. An empty text passes.
    for (const char c : strText.str())
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
} // namespace

COrderLines::COrderLines(const RecordsetPtr& pOrderLines)
{
    // Runs the recordset to its end; whoever needs the rows again must move it back.
    for (; !pOrderLines->IsEOF(); pOrderLines->MoveNext())
    {
        const CString strMate = GetFieldString(pOrderLines, "MateCode");
        const double dPostedQty = GetFieldDouble(pOrderLines, "PostedQty");
        m_byMate[strMate.str()].push_back({GetFieldDouble(pOrderLines, "Qty"), dPostedQty});
        // One such code makes the postings unknown for the whole order, not just for its own
        // material.
        if (!IsPlainAscii(strMate)) m_bPostingsKnown = false;
        // The first line of a material wins, as try_emplace leaves an existing entry alone. With
        // two lines posted 3 and 5, Find returns both but the posting holds 3.
        m_postings.try_emplace(strMate.str(),
                               CPosting{GetFieldDouble(pOrderLines, "Price"), dPostedQty});
    }
}

bool COrderLines::KnowsPosting(const CString& strMate) const
{
    return m_bPostingsKnown && IsPlainAscii(strMate);
}

COrderLines::CPosting* COrderLines::Posting(const CString& strMate)
{
    const auto it = m_postings.find(std::string_view(strMate.str()));
    return it == m_postings.end() ? nullptr : &it->second;
}

void COrderLines::ForgetPostings()
{
    // Only the flag falls: the entries stay, so Posting would still return old figures. Nothing
    // sets the flag again.
    m_bPostingsKnown = false;
}

double& COrderLines::TakenOnPage(const CString& strMate)
{
    // Starts at 0 on first use. The reference stays valid when other materials are added, because
    // unordered_map does not move its elements.
    return m_takenOnPage.try_emplace(strMate.str(), 0.0).first->second;
}

bool AdvanceKnownOrderLine(int nDirection, COrderLines::CPosting& posting, OrderKind kind,
                           const CString& strOrder, const CStockPageLine& line)
{
    // With 10 posted and a line of 4, a check writes 14 and an uncheck 6.
    const double dPosted = posting.dPostedQty + nDirection * line.dQty;
    const bool bSale = kind == OrderKind::Sale;
    const char* pszForm =
        bSale ? "Update SaleDtl Set PostedQty=%f Where MateCode=%s And SaleCode=%s "
              : "Update PurcDtl Set PostedQty=%f Where MateCode=%s And PurcCode=%s ";
    if (!ExecuteForm(pszForm, {dPosted, line.strMate, strOrder})) return false;
    // Changed only after the write succeeded, so a failed statement leaves the remembered quantity
    // as it was.
    posting.dPostedQty = FloatAsWritten(dPosted);
    return true;
}

const std::vector<COrderLines::CLine>& COrderLines::Find(const CString& strMate) const
{
    // Gives a missing material an empty list that outlives the call, since the result is a
    // reference.
    static const std::vector<CLine> kNone;
    const auto it = m_byMate.find(std::string_view(strMate.str()));
    return it == m_byMate.end() ? kNone : it->second;
}

bool TestOrderQuantity(const CCheckFrame& frame, COrderLines& orderLines, OrderKind kind,
                       const CString& strOrder, bool bNotGreater, CStockPageLine& line)
{
    const std::vector<COrderLines::CLine>& lines = orderLines.Find(line.strMate);
    if (lines.empty()) return true;
    double& dTaken = orderLines.TakenOnPage(line.strMate);
    for (const COrderLines::CLine& orderLine : lines)
    {
        // Ordered 100, posted 60 and 30 taken by earlier page lines leave 10 open.
        double dOpen = orderLine.dQty - orderLine.dPostedQty - dTaken;
        // Both sides are rounded before they are compared, because the subtraction can leave a
        // binary remainder, as 0.3 - 0.1 falls just short of 0.2. This stands ahead of the
        // direction test so that an uncheck rounds the caller's line too.
        if (!RoundByQtyDot(line.strMate, &line.dQty, 1, &frame.Decimals()) ||
            !RoundByQtyDot(line.strMate, &dOpen, 1, &frame.Decimals()))
        {
            frame.FailAlone();
            return false;
        }
        if (frame.Direction() != 1 || !bNotGreater || !QtyExceeds(line.dQty, dOpen)) continue;
        const bool bSale = kind == OrderKind::Sale;
        CString strText;
        strText.Format(TranslateText(bSale
                                         ? "Page(%s)'s item(%s) is not in the list of "
                                           "SaleOrder(%s),Or the Qty is greater than Not post qty"
                                         : "Page(%s)'s item(%s) is not in the list of "
                                           "PurcOrder(%s),Or the Qty is greater than Not post qty"),
                       frame.Code().GetString(), line.strMate.GetString(), strOrder.GetString());
        if (bSale)
            frame.Refuse(strText);
        else
            frame.RefusePrefixed(strText);
        return false;
    }
    // Added only once every order line has been judged; inside the loop, the page line would count
    // against itself at the material's second order line.
    dTaken += line.dQty;
    return true;
}

bool TestOrderQuantities(const CCheckFrame& frame, const COrderLines& orderLines, OrderKind kind,
                         const CString& strOrder, bool bNotGreater, const RecordsetPtr& pLines)
{
    if (frame.Direction() != 1 || !bNotGreater) return true;
    // A copy, so the line pass counts the page's lines from the start again.
    COrderLines judged = orderLines;
    bool bPass = true;
    for (; bPass && !pLines->IsEOF(); pLines->MoveNext())
    {
        CStockPageLine line = ReadStockPageLine(pLines);
        // The rounding done here is lost with the local line, so the line pass has to round again.
        bPass = TestOrderQuantity(frame, judged, kind, strOrder, bNotGreater, line);
    }
    // Also reached after a refusal.
    MoveFirstSet(pLines);
    return bPass;
}

bool ReadSourceOrder(CCheckFrame& frame, const CString& strPageCode, PartnerKind partner,
                     CreditDays creditDays, CSourceOrder& order)
{
    const char* const lpszOrderTable = partner == PartnerKind::Customer ? "Sale" : "Purc";
    const char* const lpszPartnerField = PartnerCodeField(partner);
    const bool bCredit = creditDays == CreditDays::Read;
    CString strSql;
    // The left join still returns the page's row when its PageCode matches no order; the partner
    // is then null and RequirePartner decides.
    if (bCredit)
        strSql.Format("Select %s.%s, %s.CreditDays, InOut.InOutDate From InOut Left Join "
                      "%s On InOut.PageCode=%s.Code Where InOut.Code=%s",
                      lpszOrderTable, lpszPartnerField, lpszOrderTable, lpszOrderTable,
                      lpszOrderTable, SqlQuote(strPageCode).GetString());
    else
        strSql.Format("Select %s.%s, InOut.InOutDate From InOut Left Join %s On "
                      "InOut.PageCode=%s.Code Where InOut.Code=%s",
                      lpszOrderTable, lpszPartnerField, lpszOrderTable, lpszOrderTable,
                      SqlQuote(strPageCode).GetString());
    RecordsetPtr pSet = frame.Open(strSql);
    if (!pSet || pSet->IsEOF()) return false;
    order.strPartner = GetFieldString(pSet, lpszPartnerField);
    order.nCreditDays = bCredit ? GetFieldInt(pSet, "CreditDays") : 0;
    order.pageDate = GetFieldDate(pSet, "InOutDate");
    order.strDate = IsoDateText(order.pageDate);
    return RequirePartner(frame, partner, order.strPartner);
}
