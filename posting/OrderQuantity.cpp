// Line work of the order kinds.
#include "posting/OrderQuantity.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/PriceHistory.h"
#include "common/business/ProdRequest.h"
#include "common/db/SqlExec.h"
#include "posting/ReturnLimit.h"

#include <algorithm>

namespace
{
// One detail line: the total, then the price history, then the cost price.
// Returns 0 after a failure (shown).
int PostOrderLine(const COrderCheckSpec& spec, const CCheckFrame& frame, const RecordsetPtr& pLines)
{
    const CString strMateCode = GetFieldString(pLines, "MateCode");
    const double dQty = GetFieldDouble(pLines, "Qty");

    CString strSql;
    strSql.Format("Select * from Mate Where Code=%s ", SqlQuote(strMateCode));
    // The material is read anew for each line, so two lines of one material add up: from 10, lines
    // of 4 and 6 give 14 and then 20.
    CScopedSet mate(OpenSet(strSql));
    if (!mate)
    {
        if (spec.mateOpenFailure == OrderMateOpenFailure::FailHeadAlone) return frame.FailAlone();
        CString strText;
        strText.Format(PostingText(IDS_OPEN_TABLE_FAILED), "MateLot");
        return frame.RefusePrefixed(strText);
    }
    // A material without a row, or a virtual one, takes no part.
    if (mate.Get()->IsEOF() || mate.Get()->IsBOF() || GetFieldBool(mate.Get(), "IsVirtualMate"))
        return 1;

    // The spec's sign and the direction multiply. From a total of 10, a line of 4 with sign +1
    // gives 14 on check; with sign -1 it gives 6. A total of 3 lowered by 5 is stored as 0.
    const int d = frame.Direction();
    const double dTotal =
        std::max(0.0, GetFieldDouble(mate.Get(), spec.pszTotalColumn) + spec.nSign * d * dQty);
    strSql.Format("Update Mate Set %s=%f Where Code=%s ", spec.pszTotalColumn, dTotal,
                  SqlQuote(strMateCode));
    if (!ExecuteSQL(strSql)) return 0;

    // The spec's partner field, date field and note are read only in this block, so a kind without
    // price history may leave them unset.
    if (spec.history != OrderPriceHistory::None)
    {
        const CString strPartner = GetFieldString(pLines, spec.pszPartnerField);
        const CString strDate = GetFieldString(pLines, spec.pszLineDateField);
        const double dPrice = GetFieldDouble(pLines, "Price");
        const CString strNote = TranslateText(spec.pszHistoryNote);
        // The history routines take 1 to record and 0 to take back, not the direction's 1 and -1.
        const int nRecord = d == 1 ? 1 : 0;
        const int nDone = spec.history == OrderPriceHistory::Sale
                              ? AddSalePriceHistory(strMateCode, strPartner, strDate, dQty, dPrice,
                                                    strNote, nRecord)
                              : AddPurcPriceHistory(strMateCode, strPartner, strDate, dQty, dPrice,
                                                    strNote, nRecord);
        if (!nDone) return 0;
    }
    if (spec.bCostPrice && !UpdateSaleDtlCostPrice(frame.Code(), strMateCode)) return 0;
    return 1;
}
} // namespace

int RunOrderCheck(const COrderCheckSpec& spec, LPCTSTR lpszTable, const CString& strPageCode,
                  int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod(spec.pszDateField)) return 0;
    if (!frame.LoadAndTestState(spec.form) || !frame.TestNoCheckedFollowOn(spec.pszFollowOnTypes))
        return 0;
    if (spec.partner &&
        !RequirePartner(frame, *spec.partner, frame.HeaderString(PartnerCodeField(*spec.partner))))
        return 0;
    // The requests go before any total is moved, so a failure here leaves the totals as they were.
    if (spec.bClearProdRequest && nDirection == -1 && !ClearSaleProdRequest(strPageCode))
    {
        CString strText;
        strText.Format(TranslateText("Can't clear ProdRequest of order(%s)!"), strPageCode);
        return frame.Refuse(strText);
    }

    CString strSql;
    // pszLineSql serves as the format string itself: it must hold exactly one %s, without quotes
    // around it, and a literal percent sign in it must be doubled.
    strSql.Format(spec.pszLineSql, SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    // The running totals are read and written back under the materials'
    // locks.
    if (!pLines || !frame.LockLineMaterials(pLines) ||
        !frame.RefuseLineWithoutQuantity(pLines, {"Qty"}, false))
        return 0;
    // The question comes before the first line posts, so a declined return has moved no total and
    // written no price history.
    if (spec.bReturnOrder && spec.partner && nDirection == 1 &&
        !ConfirmReturnBeyondDelivered(frame, *spec.partner, pLines))
        return 0;
    // The first line that fails ends the run before Mark; a skipped virtual or missing material
    // returns 1 and does not.
    for (; !pLines->IsEOF(); pLines->MoveNext())
        if (!PostOrderLine(spec, frame, pLines)) return 0;

    return frame.Mark() ? 1 : 0;
}
