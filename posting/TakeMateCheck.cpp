// Material issued to a workroom against its produce order, and returned.
#include "posting/TakeMateCheck.h"

#include "common/LanguageTable.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/MateFields.h"
#include "common/business/OnHand.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/ValueThroughProduction.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

#include <algorithm>
#include <vector>

namespace
{
// A line of a material page: a material, or a step's goods with the order
// item they belong to.
using CMateLine = CGoodsLine;

bool ReadMateLine(const CCheckFrame& frame, const RecordsetPtr& pLines, CMateLine& line)
{
    return ReadGoodsLine(frame, pLines, EmptyLotNames::Material, line);
}

// With TakeMate_To_Produce set the page must name its order; a named order
// must be checked or finished, in both directions.
bool TestSourceOrder(const CCheckFrame& frame, const CString& strOrderCode,
                     StoppedOrder stopped = StoppedOrder::Refused)
{
    if (!strOrderCode.IsEmpty())
        return TestSourceOrderState(frame, strOrderCode, "ProduceOrder", stopped);
    if (!frame.Options().GetBool("TakeMate_To_Produce")) return true;
    CString strText;
    strText.Format(TranslateText("Page(%s)'s Produce Order can't be null!"),
                   frame.Code().GetString());
    frame.RefusePrefixed(strText);
    return false;
}

// The order's ration of the material not yet taken, rounded to the
// material's quantity decimals. A material off the list has none.
double RemainingRation(const CCheckFrame& frame, const CString& strOrderCode,
                       const CString& strMateCode)
{
    double dRemaining = 0;
    CFormRow ration;
    if (ration.Open("SELECT Sum(Total) As SumOfToTakeMateQty, Sum(TakeMateQty) As "
                    "SumOfTakeMateQty FROM ProduceMate WHERE ProduceOrderCode=%s AND MateCode=%s",
                    {strOrderCode, strMateCode}) &&
        !ration.IsEOF())
        dRemaining = ration.GetDouble("SumOfToTakeMateQty") - ration.GetDouble("SumOfTakeMateQty");
    RoundByQtyDot(strMateCode, &dRemaining, 1, &frame.Decimals());
    return dRemaining;
}

// Refuses the uncheck with the translated text (page code, then receipt
// code) naming the order's latest checked receipt (of the item at the work
// procedure when pItem is given). Returns 0.
int RefuseForReceipt(const CCheckFrame& frame, const CString& strOrderCode,
                     const CGoodsLine* pItem, const CString& strWP, const CString& strForm)
{
    CString strReceipt;
    if (!ReadLatestReceipt(strOrderCode, pItem, strWP, strReceipt)) return frame.FailAlone();
    CString strText;
    strText.Format(strForm.GetString(), frame.Code().GetString(), strReceipt.GetString());
    return frame.Refuse(strText);
}

// A transfer of a step's goods cannot be taken back while the next work
// procedure's checked receipts rely on it: they took these goods, and their
// value, into what they brought in. The transfers left checked must still
// cover what the next step has received. Returns 0 after a refusal that
// names the latest such receipt, or a failed read.
int TestTransferStillNeeded(const CCheckFrame& frame, const CString& strOrderCode,
                            const CMateLine& line)
{
    if (frame.Direction() != -1 || strOrderCode.IsEmpty() || line.wp == "AllWP") return 1;
    const CGoodsLine& item = line;
    std::vector<CString> steps;
    if (!ReadItemSteps(strOrderCode, item, steps)) return frame.FailAlone();
    size_t nStep = 0;
    while (nStep < steps.size() && steps[nStep] != line.wp)
        ++nStep;
    if (nStep + 1 >= steps.size()) return 1;
    // The last work procedure's goods come in as the finished product.
    const CString strNextWP = nStep + 2 == steps.size() ? CString("AllWP") : steps[nStep + 1];
    double dReceived = 0, dTaken = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, item, strNextWP, kReceiptKinds, dReceived, dValue) ||
        !SumItemLines(strOrderCode, item, line.wp, kTakeKinds, dTaken, dValue))
        return frame.FailAlone();
    if (dReceived <= 0 || !QtyExceeds(dReceived, dTaken - line.qty)) return 1;
    return RefuseForReceipt(frame, strOrderCode, &item, strNextWP,
                            TranslateText("Page(%s): the finished-goods receipt %s of the next "
                                          "work procedure has taken these goods on. Uncheck it "
                                          "first."));
}

// An order's receipts bring in at most what its takes carried into
// production; a take whose value they have already brought in cannot be
// taken back. Returns 0 after a refusal that names the order's latest
// receipt, or a failed read.
int TestTakeValueStillNeeded(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (frame.Direction() != -1 || strOrderCode.IsEmpty()) return 1;
    double dPageValue = 0;
    if (!ReadPageValue(frame.Code(), dPageValue)) return frame.FailAlone();
    return TestProductionKeepsValue(frame, strOrderCode, dPageValue, 0) &&
                   TestMaterialStillNeeded(frame, strOrderCode)
               ? 1
               : 0;
}

int PostTakenLine(const CCheckFrame& frame, const CMateLine& line, const CString& strOrderCode,
                  CPageMoves& pageMoves)
{
    const int d = frame.Direction();
    const bool bFinishedStage = !strOrderCode.IsEmpty() && line.wp == "AllWP";
    // Only a check is held against the ration; equal passes.
    if (d == 1 && bFinishedStage &&
        QtyExceeds(line.qty, RemainingRation(frame, strOrderCode, line.mateCode)))
    {
        CString strText;
        strText.Format(
            TranslateText("Mate's(%s) Qty to take can't be greater than the Ration Qty!"),
            line.mateCode.GetString());
        return frame.Refuse(strText);
    }
    // A transfer of an order's step goods takes what they were brought in at.
    const bool bStepGoods = d == 1 && !strOrderCode.IsEmpty() && line.wp != "AllWP";
    double dStepValue = 0;
    if (bStepGoods && !ReadStepGoodsValue(frame, line, strOrderCode, pageMoves, dStepValue))
        return 0;
    const CString strStock = frame.HeaderString("OutStock");
    if (!IssueFromCell(frame, strStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                       "OutQty"))
        return 0;
    // The check takes the material's value at the lot's cost (a step's goods
    // at their own) and keeps that cost on the line; the uncheck gives back
    // exactly that value, which the next work procedure's receipt may
    // already have carried on.
    if (bStepGoods ? !MoveLineValue(frame, line, -dStepValue)
        : d == 1
            ? !AddLotTotalAtPrice(line.mateCode, line.lot, -line.qty, MissingLot::Uncosted, line.wp)
            : !AddLotTotal(line.mateCode, line.lot, line.qty * line.price, &frame.Decimals(),
                           line.wp))
        return 0;
    if (!PostStockTrans(line.mateCode, line.lot, line.wp, strStock, frame.HeaderString("InOutDate"),
                        frame.Code(), TranslateText("Take Material"), 0, line.qty,
                        frame.HeaderString("InStock"), strStock, d))
        return frame.FailAlone();
    if (d == 1 && !bStepGoods && !PriceLineAtLotCost(frame, line.mateCode, line.lot, line.wp))
        return 0;
    if (!bFinishedStage) return 1;
    return AddProduceMateQty(frame, strOrderCode, line.mateCode, "TakeMateQty", d * line.qty,
                             MateListOpenFailure::FailHeadAlone);
}

// What a return naming its order brings back. The lot must have gone to
// the order: a lot the order's takes never carried at the line's work
// procedure, or more of it than they carried (less what the page's earlier
// lines brought back), is refused. The material (its "AllWP" goods) comes
// back at what a unit of it still in production is worth
// (ReadMaterialUnitInProduction): what its takes carried of it in every
// lot, less what its receipts took of it and earlier returns brought
// back, over the quantity still there. So whatever lots the goods came
// from, and at whatever costs in several rounds, what the takes carried is
// what the receipts brought in, the returns bring back and production
// still holds. A step's goods come back
// at what the takes carried of their own lot. Returns 0 after a refusal or
// a failed read; dValue is what the line brings back.
int ReadReturnValue(const CCheckFrame& frame, const CMateLine& line, const CString& strOrderCode,
                    CPageMoves& pageMoves, double& dValue)
{
    double dTakenQty = 0, dTakenValue = 0;
    if (!ReadLotTakenIntoProduction(strOrderCode, line.mateCode, line.lot, line.wp, dTakenQty,
                                    dTakenValue))
        return frame.FailAlone();
    CGoodsLine lot;
    lot.mateCode = line.mateCode;
    lot.lot = line.lot;
    if (!pageMoves.Take(HoldingKey(lot, line.wp), line.qty, dTakenQty, dTakenValue, dValue))
    {
        CString strText;
        strText.Format(TranslateText("Page(%s): the order %s's takes have carried %s of %s in lot "
                                     "%s into production that has not come back; %s cannot come "
                                     "back in that lot.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       QtyText(std::max(0.0, dTakenQty)).GetString(), line.mateCode.GetString(),
                       line.lot.GetString(), QtyText(line.qty).GetString());
        return frame.Refuse(strText);
    }
    if (line.wp != "AllWP") return 1;
    // The page's earlier lines of the material came back at this unit
    // value too, so they leave it as it is.
    double dUnit = 0;
    if (!ReadMaterialUnitInProduction(strOrderCode, frame.Code(), line.mateCode, dUnit))
        return frame.FailAlone();
    dValue = line.qty * dUnit;
    return 1;
}

int PostReturnedLine(const CCheckFrame& frame, const CMateLine& line, const CString& strOrderCode,
                     CPageMoves& pageMoves)
{
    const int d = frame.Direction();
    // A return naming its order gives back what the order's takes carried.
    const bool bOrderValue = d == 1 && !strOrderCode.IsEmpty() && line.qty > 0;
    double dValue = 0;
    if (bOrderValue && !ReadReturnValue(frame, line, strOrderCode, pageMoves, dValue)) return 0;
    const CString strStock = frame.HeaderString("InStock");
    // The return is not limited: an uncheck may leave the cell negative.
    if (!PutIntoStockCell(frame, strStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                          "InQty"))
        return 0;
    // The check brings the material back at that value (without an order at
    // the lot's unit cost) and keeps its unit value on the line; the lot's
    // cost moves by the difference. The uncheck takes back exactly that
    // value.
    if (bOrderValue ? !MoveLineValue(frame, line, dValue)
        : d == 1
            ? !AddLotTotalAtPrice(line.mateCode, line.lot, line.qty, MissingLot::Uncosted, line.wp)
            : !AddLotTotal(line.mateCode, line.lot, -line.qty * line.price, &frame.Decimals(),
                           line.wp))
        return 0;
    if (!PostStockTrans(line.mateCode, line.lot, line.wp, strStock, frame.HeaderString("InOutDate"),
                        frame.Code(), TranslateText("Return Material"), line.qty, 0, strStock,
                        frame.HeaderString("OutStock"), d))
        return frame.FailAlone();
    if (d == 1 && !bOrderValue && !PriceLineAtLotCost(frame, line.mateCode, line.lot, line.wp))
        return 0;
    if (strOrderCode.IsEmpty() || line.wp != "AllWP") return 1;
    return AddProduceMateQty(frame, strOrderCode, line.mateCode, "ReturnMateQty", d * line.qty,
                             MateListOpenFailure::FailHeadAlone);
}
} // namespace

int CheckTakeMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return 0;
    if (!frame.RequireHeader("InStock", TranslateText("%s号单的车间不能为空")) ||
        !frame.RequireHeader("OutStock", PostingText(IDS_PAGE_NO_OUTSTOCK)) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!TestSourceOrder(frame, strOrderCode) || (nDirection == 1 && !TestOrderStillOpen(frame, strOrderCode)) ||
        !frame.LockLineMaterials(pLines))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true) ||
        !TestReturnsValuedWithTake(frame, strOrderCode))
        return 0;
    CPageMoves pageMoves;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CMateLine line;
        if (!ReadMateLine(frame, pLines, line) ||
            !TestTransferStillNeeded(frame, strOrderCode, line) ||
            !PostTakenLine(frame, line, strOrderCode, pageMoves))
            return 0;
    }
    // The page is still checked here, so its lines count among the takes.
    if (!TestTakeValueStillNeeded(frame, strOrderCode)) return 0;
    return frame.Mark() ? 1 : 0;
}

int CheckReturnMate(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    // This page kind names its empty detail in its own words.
    RecordsetPtr pLines = frame.OpenLines(strSql, false);
    if (!pLines) return 0;
    if (pLines->IsEOF() || pLines->IsBOF())
    {
        CString strText;
        strText.Format(TranslateText("%s号单的细项不能为空").GetString(), strPageCode.GetString());
        return frame.RefusePrefixed(strText);
    }
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_INSTOCK)) ||
        !frame.RequireHeader("OutStock", TranslateText("%s号单的车间不能为空")) ||
        !frame.RequireHeader("InOutDate", PostingText(IDS_PAGE_NO_DATE)))
        return 0;
    const CString strOrderCode = frame.HeaderString("PageCode");
    // A finished order's production holds no material to return, and the
    // uncheck would put the material's value back where no receipt is left
    // to carry it.
    // A stopped order gives its unused material back through a return.
    if (!TestSourceOrder(frame, strOrderCode, StoppedOrder::Accepted) ||
        !TestOrderStillOpen(frame, strOrderCode) ||
        !frame.LockLineMaterials(pLines))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;
    CPageMoves pageMoves;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CMateLine line;
        if (!ReadMateLine(frame, pLines, line) ||
            !PostReturnedLine(frame, line, strOrderCode, pageMoves))
            return 0;
    }
    // A return takes value out of production: the order's checked receipts
    // must still hold no more than its takes carried in without it. The
    // material the receipts' goods need is named first: that is what keeps
    // the value there.
    if (nDirection == 1)
    {
        double dPageValue = 0;
        if (!ReadPageValue(strPageCode, dPageValue)) return frame.FailAlone();
        if (!TestMaterialStillNeeded(frame, strOrderCode) ||
            !TestProductionKeepsValue(frame, strOrderCode, 0, -dPageValue))
            return 0;
    }
    return frame.Mark() ? 1 : 0;
}
