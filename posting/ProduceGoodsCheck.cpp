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
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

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

// Material cost of one unit of the product from its bill of materials,
// waste included, at the materials' current unit cost; 0 without a bill.
// Returns false when the bill cannot be read, so that a receipt is never
// valued without its materials.
bool ReadBomCost(const CString& strProdCode, double& dCost)
{
    CFormRow bom;
    if (!bom.Open("SELECT BOM.ProdCode, Sum(BOM.Qty*(1+BOM.WasteRate/100)*Mate.Price) AS SubTotal  "
                  "FROM BOM LEFT JOIN Mate ON BOM.MateCode = Mate.Code  GROUP BY BOM.ProdCode "
                  "HAVING BOM.ProdCode=%s ",
                  {strProdCode}))
        return false;
    dCost = bom.IsEOF() ? 0 : bom.GetDouble("SubTotal");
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

int PostProducedLine(const CCheckFrame& frame, const CGoodsLine& line)
{
    const int d = frame.Direction();
    const CString strInStock = frame.HeaderString("InStock");

    // The receipt is not limited: an uncheck may leave the cell negative.
    if (!PutIntoStockCell(frame, strInStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                          "InQty"))
        return 0;
    if (!PostStockTrans(line.mateCode, line.lot, line.wp, strInStock,
                        frame.HeaderString("InOutDate"), frame.Code(), TranslateText("Produce In"),
                        line.qty, 0, strInStock, frame.HeaderString("OutStock"), d))
        return frame.FailAlone();

    double dCost = 0;
    if (!ReadBomCost(line.mateCode, dCost)) return 0;
    if (!AddLotTotal(line.mateCode, line.lot, d * line.qty * dCost, &frame.Decimals())) return 0;
    if (!ExecuteForm(
            "UPDATE InOutDtl SET Price=%f WHERE InOutCode=%s AND MateCode=%s AND Lot=%s AND "
            "WP=%s AND SaleCode=%s",
            {dCost, frame.Code(), line.mateCode, line.lot, line.wp, line.saleCode}))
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
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CGoodsLine line;
        if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Material, line) ||
            !PostProducedLine(frame, line))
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
