// Additional material issues and material issues to outsourcing.
#include "posting/MaterialIssueCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"
#include "posting/ValueThroughProduction.h"

namespace
{
// How the two kinds differ.
struct IssueKind
{
    const char* pszJournalNote; // note of the stock journal row
    const char* pszOrderWord;   // the order as the source-state message names it
    const char* pszCountColumn; // ProduceMate column counting the issue
    // Whether it sends an order's step goods on to the next step: an
    // outsourcing order is sent the goods of the step before the one it
    // does.
    bool bTakesStepGoods;
    // Whether a material must be on the order's material list: an
    // outsourcer is sent what its order lists, and what its receipts' goods
    // are valued from; an additional issue adds what the list lacked.
    bool bListedOnly;
};

constexpr IssueKind kAddMate = {"Add Material", "ProduceOrder", "AddMateQty", false, false};
constexpr IssueKind kExtTakeMate = {"ExtTakeMate", "ExtProduce", "TakeMateQty", true, true};

// On check, refuses a material the order's material list does not hold
// (kinds with bListedOnly). Returns 1 when the line may go on.
int TestMaterialListed(const CCheckFrame& frame, const IssueKind& kind, const CString& strOrderCode,
                       const CGoodsLine& line)
{
    if (!kind.bListedOnly || frame.Direction() != 1 || strOrderCode.IsEmpty() || line.wp != "AllWP")
        return 1;
    CFormRow listed;
    if (!listed.Open("SELECT COUNT(*) AS Listed FROM ProduceMate WHERE ProduceOrderCode=%s AND "
                     "MateCode=%s",
                     {strOrderCode, line.mateCode}))
        return frame.FailAlone();
    if (!listed.IsEOF() && listed.GetDouble("Listed") > 0) return 1;
    CString strText;
    strText.Format(TranslateText("Page(%s): %s is not on the material list of the outsourcing "
                                 "order %s. Add it to the order's list first.")
                       .GetString(),
                   frame.Code().GetString(), line.mateCode.GetString(), strOrderCode.GetString());
    return frame.Refuse(strText);
}

// Receiver, issuing stock and date must be given; with TakeMate_To_Produce
// set the page must name its order, and a named order must be checked or
// finished (in both directions).
bool TestHeader(CCheckFrame& frame, const IssueKind& kind, CString& strOrderCode)
{
    if (!frame.RequireHeader("InStock", TranslateText("%s号单的车间不能为空")) ||
        !frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return false;
    strOrderCode = frame.HeaderString("PageCode");
    if (strOrderCode.IsEmpty())
    {
        if (!frame.Options().GetBool("TakeMate_To_Produce")) return true;
        CString strText;
        strText.Format(TranslateText("Page(%s)'s Produce Order can't be null!"),
                       frame.Code().GetString());
        frame.RefusePrefixed(strText);
        return false;
    }
    return TestSourceOrderState(frame, strOrderCode, kind.pszOrderWord);
}

int PostIssueLine(const CCheckFrame& frame, const IssueKind& kind, const RecordsetPtr& pLines,
                  const CString& strOrderCode, CPageMoves& pageMoves)
{
    CGoodsLine line;
    if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Page, line) ||
        !TestMaterialListed(frame, kind, strOrderCode, line))
        return 0;
    const CString strInStock = frame.HeaderString("InStock");
    const CString strOutStock = frame.HeaderString("OutStock");
    const int d = frame.Direction();
    // The goods of the step before the one an outsourcing order does leave
    // at what the step's receipts brought them in at, as a transfer's do.
    CString strSentOutWP;
    if (d == 1 && kind.bTakesStepGoods && !strOrderCode.IsEmpty() && line.wp != "AllWP" &&
        !ReadStepSentOut(strOrderCode, line, line.wp, strSentOutWP))
        return frame.FailAlone();
    const bool bStepGoods = !strSentOutWP.IsEmpty();
    double dStepValue = 0;
    if (bStepGoods && !ReadStepGoodsValue(frame, line, strOrderCode, pageMoves, dStepValue))
        return 0;
    if (!IssueFromCell(frame, strOutStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                       "OutQty"))
        return 0;
    // Other goods leave with their value at the lot's moving-average cost.
    // The line keeps the unit value it took; the uncheck gives back exactly
    // that value, which the order's receipts carry into its goods.
    if (bStepGoods ? !MoveLineValue(frame, line, -dStepValue)
        : d == 1
            ? !AddLotTotalAtPrice(line.mateCode, line.lot, -line.qty, MissingLot::Uncosted, line.wp)
            : !AddLotTotal(line.mateCode, line.lot, line.qty * line.price, &frame.Decimals(),
                           line.wp))
        return 0;
    // The bad quantity is not journalled.
    if (!PostStockTrans(line.mateCode, line.lot, line.wp, strOutStock,
                        frame.HeaderString("InOutDate"), frame.Code(),
                        TranslateText(kind.pszJournalNote), 0, line.qty, strInStock, strOutStock,
                        d))
        return frame.FailAlone();
    // Half-finished goods under a work procedure are not on the material list.
    if (!strOrderCode.IsEmpty() && line.wp == "AllWP" &&
        !AddProduceMateQty(frame, strOrderCode, line.mateCode, kind.pszCountColumn, d * line.qty,
                           MateListOpenFailure::OnHandText))
        return 0;
    return d == 1 && !bStepGoods ? PriceLineAtLotCost(frame, line.mateCode, line.lot, line.wp)
                                 : 1;
}

int CheckIssue(const IssueKind& kind, LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;
    CString strOrderCode;
    if (!TestHeader(frame, kind, strOrderCode) || (nDirection == 1 && !TestOrderStillOpen(frame, strOrderCode)) ||
        !frame.LockLineMaterials(pLines))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true) ||
        !TestReturnsValuedWithTake(frame, strOrderCode))
        return 0;
    CPageMoves pageMoves;
    for (; !pLines->IsEOF(); pLines->MoveNext())
        if (!PostIssueLine(frame, kind, pLines, strOrderCode, pageMoves)) return 0;
    // An uncheck takes the page's value out of production: the order's
    // checked receipts must not have brought it in already.
    if (nDirection == -1)
    {
        double dPageValue = 0;
        if (!ReadPageValue(strPageCode, dPageValue)) return frame.FailAlone();
        if (!TestProductionKeepsValue(frame, strOrderCode, dPageValue, 0) ||
            !TestMaterialStillNeeded(frame, strOrderCode))
            return 0;
    }
    return frame.Mark() ? 1 : 0;
}
} // namespace

int CheckAddMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    return CheckIssue(kAddMate, lpszTable, strPageCode, nDirection);
}

int CheckExtTakeMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    return CheckIssue(kExtTakeMate, lpszTable, strPageCode, nDirection);
}
