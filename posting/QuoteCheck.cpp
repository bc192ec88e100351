// Sale quotes and purchase enquiries.
#include "posting/QuoteCheck.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/PriceHistory.h"
#include "platform/data/SqlQuote.h"
#include "posting/CheckFrame.h"

// Walks the lines of one quote, enters a price record for each line with a real material and then
// marks the page. Both routines follow the same path: the frame tests period and state, a join
// puts the header's partner and date on each line, and LookupMate decides what a line gets. They
// part on a material that is found but not real, where the sale quote still refreshes the cost
// price and the enquiry does nothing. An uncheck walks the same lines and passes 0 instead of 1 to
// the history calls. Marking comes last, so a failed line leaves the page unmarked.
int CheckSaleQuote(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("SaleDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;

    CString strSql;
    strSql.Format("Select SaleDtl.*,Sale.SaleDate,Sale.CustCode from (SaleDtl INNER JOIN Sale ON "
                  "SaleDtl.SaleCode=Sale.Code) Where SaleDtl.SaleCode=%s ",
                  SqlQuote(strPageCode));
    RecordsetPtr pLines = frame.Open(strSql);
    // Only a null set is a failure. A set without rows skips the loop and the page is still
    // marked.
    if (!pLines) return 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMateCode = GetFieldString(pLines, "MateCode");
        const MateState state = LookupMate(strMateCode);
        // A failed lookup stops the whole check, whereas a missing material costs only its own
        // line.
        if (state == MateState::Failed) return 0;
        if (state == MateState::Missing) continue;
        // The state is tested first, so a material that is not real skips the history call but
        // still reaches the cost price below.
        if (state == MateState::Real &&
            !AddSalePriceHistory(strMateCode, GetFieldString(pLines, "CustCode"),
                                 GetFieldString(pLines, "SaleDate"), GetFieldDouble(pLines, "Qty"),
                                 GetFieldDouble(pLines, "Price"), TranslateText("SaleQuote"),
                                 nDirection == 1 ? 1 : 0))
            return 0;
        if (!UpdateSaleDtlCostPrice(strPageCode, strMateCode)) return 0;
    }
    return frame.Mark() ? 1 : 0;
}

int CheckPurcQuote(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("PurcDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;

    CString strSql;
    strSql.Format("Select PurcDtl.*,Purc.PurcDate,Purc.SuppCode from (PurcDtl INNER JOIN Purc ON "
                  "PurcDtl.PurcCode=Purc.Code) Where PurcDtl.PurcCode=%s ",
                  SqlQuote(strPageCode));
    RecordsetPtr pLines = frame.Open(strSql);
    if (!pLines) return 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CString strMateCode = GetFieldString(pLines, "MateCode");
        const MateState state = LookupMate(strMateCode);
        if (state == MateState::Failed) return 0;
        // Covers missing and unreal materials alike. The test for Failed has to stay ahead of it,
        // or a lookup error would be passed over as an unreal material and the page marked.
        if (state != MateState::Real) continue;
        if (!AddPurcPriceHistory(strMateCode, GetFieldString(pLines, "SuppCode"),
                                 GetFieldString(pLines, "PurcDate"), GetFieldDouble(pLines, "Qty"),
                                 GetFieldDouble(pLines, "Price"), TranslateText("PurchaseEnquire"),
                                 nDirection == 1 ? 1 : 0))
            return 0;
    }
    return frame.Mark() ? 1 : 0;
}
