// Goods from a workroom into stock and back to production.
#include "posting/ProduceGoodsCheck.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/PageState.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/ValueThroughProduction.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

#include <vector>

namespace
{
// The source order test, the lines and the two stocks, in that order; then
// the lines' materials are locked.
RecordsetPtr OpenPage(CCheckFrame& frame)
{
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain))
        return nullptr;
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!strOrderCode.IsEmpty() && !TestSourceOrderState(frame, strOrderCode, "ProduceOrder"))
        return nullptr;
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(frame.Code()).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return nullptr;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK)) ||
        !frame.RequireHeader("OutStock", TranslateText("%s号单的车间不能为空")) ||
        !frame.LockLineMaterials(pLines))
        return nullptr;
    return pLines;
}

// What one unit of a material of the bill is worth in the order's goods:
// what the order's checked takes carried of it (their lines' value over
// their quantity, less returns). A material nothing was issued for adds
// nothing: goods are never valued from materials that did not go in. A
// receipt without an order is valued at the material's current unit cost.
bool ReadBomMaterialCost(const CString& strOrderCode, const CString& strMateCode,
                         double dMatePrice, double& dCost)
{
    dCost = 0;
    if (strOrderCode.IsEmpty())
    {
        dCost = dMatePrice;
        return true;
    }
    double dQty = 0, dValue = 0;
    if (!SumIssuedMaterial(strOrderCode, strMateCode, dQty, dValue)) return false;
    if (dQty > 0 && dValue > 0) dCost = dValue / dQty;
    return true;
}

// What one unit of the line's goods is worth when it comes in: the
// materials of the bill that the line's work procedure uses (waste
// included, each at what the order's takes carried of it), plus what the
// goods of the step before were worth when this order's transfers took
// them into the step. A step's receipt so carries what went in up to its
// step, and the finished product ("AllWP") adds the last step's materials,
// and the bill's lines that name no step of the routing, to what the
// transfers brought. Without a routing the finished product is worth its
// whole bill. False when a row cannot be read, so that a receipt is never
// valued without its materials.
bool ReadReceiptUnitCost(const CString& strOrderCode, const CGoodsLine& line, double& dCost)
{
    dCost = 0;
    std::vector<CString> steps;
    if (!ReadItemSteps(strOrderCode, line, steps)) return false;
    const bool bFinished = line.wp.CompareNoCase("AllWP") == 0;
    int nStep = -1;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == line.wp) nStep = static_cast<int>(i);
    if (bFinished && !steps.empty()) nStep = static_cast<int>(steps.size()) - 1;
    const bool bLastStep = nStep == static_cast<int>(steps.size()) - 1;
    auto ownsBomLine = [&](const CString& strBomWP)
    {
        if (nStep < 0) return bFinished || strBomWP == line.wp;
        if (strBomWP == steps[nStep]) return true;
        if (!bLastStep) return false;
        for (const CString& strStep : steps)
            if (strStep == strBomWP) return false;
        return true;
    };
    CScopedSet bom(OpenForm("SELECT BOM.WP, BOM.MateCode, Sum(BOM.Qty*(1+BOM.WasteRate/100)) AS "
                            "Need, MAX(Mate.Price) AS MatePrice FROM BOM LEFT JOIN Mate ON "
                            "BOM.MateCode = Mate.Code WHERE BOM.ProdCode=%s GROUP BY BOM.WP, "
                            "BOM.MateCode",
                            {line.mateCode}));
    if (!bom) return false;
    for (; !bom.Get()->IsEOF(); bom.Get()->MoveNext())
    {
        if (!ownsBomLine(GetFieldString(bom.Get(), "WP"))) continue;
        double dMateCost = 0;
        if (!ReadBomMaterialCost(strOrderCode, GetFieldString(bom.Get(), "MateCode"),
                                 GetFieldDouble(bom.Get(), "MatePrice"), dMateCost))
            return false;
        dCost += GetFieldDouble(bom.Get(), "Need") * dMateCost;
    }
    if (nStep <= 0 || strOrderCode.IsEmpty()) return true;
    double dQty = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, line, steps[nStep - 1], kTakeKinds, dQty, dValue))
        return false;
    if (dQty > 0) dCost += dValue / dQty;
    return true;
}

// A step's goods that the next step's transfer has taken on can no longer
// leave the stock by an uncheck of their receipt: the receipts left checked
// must still cover what the order's transfers took out at that step.
bool ReceiptStillNeeded(const CCheckFrame& frame, const CString& strOrderCode,
                        const CGoodsLine& line, bool& bNeeded)
{
    bNeeded = false;
    if (frame.Direction() != -1 || strOrderCode.IsEmpty() ||
        line.wp.CompareNoCase("AllWP") == 0)
        return true;
    double dReceived = 0, dTaken = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, line, line.wp, kReceiptKinds, dReceived, dValue) ||
        !SumItemLines(strOrderCode, line, line.wp, kTakeKinds, dTaken, dValue))
        return false;
    bNeeded = dTaken > 0 && QtyExceeds(dTaken, dReceived - line.qty);
    return true;
}

// Finished goods advance the produce order, its plan and the sale's product
// request. Two lines of one order or plan may share the material and lot
// for different parents, so each statement matches the line's whole
// sale-tree key. Returns 0 after a failure.
int AdvanceProduction(const CCheckFrame& frame, const CString& strOrderCode, const CGoodsLine& line)
{
    const int d = frame.Direction();
    if (!ExecuteForm(
            "Update ProduceOrderDtl Set InFactQty=InFactQty+%f,InfactBad=InfactBad+%f Where "
            "ProduceOrderCode=%s AND Lot=%s AND WP=%s AND SaleCode=%s AND TopProdCode=%s "
            "AND ParentMateCode=%s AND MateCode=%s ",
            {d * line.qty, d * line.bad, strOrderCode, line.lot, line.wp, line.saleCode,
             line.topProdCode, line.parentMateCode, line.mateCode}))
        return frame.Refuse(TranslateText("Fail"));
    if (UpdateProduceOrderFinishState(strOrderCode) < 0) return frame.FailAlone();

    CString strPOCode;
    {
        CScopedSet order(OpenForm("SELECT POCode FROM ProduceOrder WHERE Code=%s", {strOrderCode}));
        if (!order) return 0;
        if (!order.Get()->IsEOF()) strPOCode = GetFieldString(order.Get(), "POCode");
    }
    // The bad quantity is not finished.
    if (!ExecuteForm(
            "Update PODtl Set FinishedGood=FinishedGood+%f Where POCode=%s AND SaleCode=%s "
            "AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
            {d * line.qty, strPOCode, line.saleCode, line.topProdCode, line.parentMateCode,
             line.mateCode}))
        return frame.Refuse(TranslateText("Fail"));
    if (UpdatePOFinishState(strPOCode) < 0) return frame.FailAlone();
    // A request left behind would misstate the sale's located quantity.
    return AddProdRequestLocateSrc(line.saleCode, line.topProdCode, line.parentMateCode,
                                   line.mateCode, d * line.qty)
               ? 1
               : 0;
}

// dPageValue: what the page's lines posted before this one brought in.
int PostProducedLine(const CCheckFrame& frame, const CGoodsLine& line, double& dPageValue)
{
    const int d = frame.Direction();
    const CString strInStock = frame.HeaderString("InStock");

    bool bNeeded = false;
    if (!ReceiptStillNeeded(frame, frame.HeaderString("PageCode"), line, bNeeded))
        return frame.FailAlone();
    if (bNeeded)
    {
        CString strText;
        strText.Format(TranslateText("Page(%s): the next work procedure has taken these goods "
                                     "on. Uncheck its procedure transfer first.")
                           .GetString(),
                       frame.Code().GetString());
        return frame.Refuse(strText);
    }
    // The receipt is not limited: an uncheck may leave the cell negative.
    if (!PutIntoStockCell(frame, strInStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                          "InQty"))
        return 0;
    if (!PostStockTrans(line.mateCode, line.lot, line.wp, strInStock,
                        frame.HeaderString("InOutDate"), frame.Code(), TranslateText("Produce In"),
                        line.qty, 0, strInStock, frame.HeaderString("OutStock"), d))
        return frame.FailAlone();

    // The check values the goods and keeps that unit cost on the line; the
    // uncheck takes back exactly that value.
    const CString strOrderCode = frame.HeaderString("PageCode");
    double dCost = line.price;
    if (d == 1 && !ReadReceiptUnitCost(strOrderCode, line, dCost)) return 0;
    // An order's receipts together never bring in more than its takes
    // carried into production: a receipt checked before (part of) its
    // materials were issued, or after a costlier issue than the average,
    // gets what is left, and the value of a later issue stays out of goods
    // already received.
    if (d == 1 && !strOrderCode.IsEmpty() && line.qty > 0)
    {
        double dLeft = 0;
        if (!ReadOrderValueLeft(strOrderCode, frame.Code(), dLeft)) return 0;
        dLeft -= dPageValue;
        if (dCost * line.qty > dLeft) dCost = dLeft > 0 ? dLeft / line.qty : 0;
    }
    dPageValue += line.qty * dCost;
    if (!AddLotTotal(line.mateCode, line.lot, d * line.qty * dCost, &frame.Decimals())) return 0;
    if (d == 1 && !ExecuteForm("UPDATE InOutDtl SET Price=%f WHERE InOutCode=%s AND MateCode=%s "
                               "AND Lot=%s AND WP=%s AND SaleCode=%s",
                               {dCost, frame.Code(), line.mateCode, line.lot, line.wp,
                                line.saleCode}))
        return frame.Refuse(TranslateText("Fail"));

    if (line.wp != "AllWP") return 1;
    return AdvanceProduction(frame, frame.HeaderString("PageCode"), line);
}
} // namespace

int CheckProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    RecordsetPtr pLines = OpenPage(frame);
    if (!pLines) return 0;
    double dPageValue = 0;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CGoodsLine line;
        if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Material, line) ||
            !PostProducedLine(frame, line, dPageValue))
            return 0;
    }
    return frame.Mark() ? 1 : 0;
}

int CheckProduceRet(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    RecordsetPtr pLines = OpenPage(frame);
    if (!pLines) return 0;

    const int d = nDirection;
    const CString strStock = frame.HeaderString("OutStock");
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CGoodsLine line;
        if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Material, line)) return 0;
        // A return raises InQty of the cell as it lowers Qty.
        if (!IssueFromCell(frame, strStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                           "InQty"))
            return 0;
        if (!PostStockTrans(line.mateCode, line.lot, line.wp, strStock,
                            frame.HeaderString("InOutDate"), strPageCode,
                            TranslateText("Produce Ret"), 0, line.qty,
                            frame.HeaderString("InStock"), strStock, d))
            return frame.FailAlone();
        // The bad quantity carries no value.
        if (!AddLotTotalAtPrice(line.mateCode, line.lot, -d * line.qty)) return 0;
        if (!PriceLineAtLotCost(frame, line.mateCode, line.lot, line.wp)) return 0;
    }
    return frame.Mark() ? 1 : 0;
}
