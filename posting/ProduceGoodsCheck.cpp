// Goods from a workroom into stock and back to production.
#include "posting/ProduceGoodsCheck.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/PageState.h"
#include "common/business/RowLock.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/ValueThroughProduction.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"

#include <memory>
#include <vector>

namespace
{
// The source order test, the lines and the two stocks, in that order; then
// the lines' materials are locked.
// Both kinds may name a stopped order: a return gives goods back to it,
// and a receipt brings in what its last work procedure finished
// (TestStoppedReceipt).
RecordsetPtr OpenPage(CCheckFrame& frame)
{
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain))
        return nullptr;
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!strOrderCode.IsEmpty() &&
        !TestSourceOrderState(frame, strOrderCode, "ProduceOrder", StoppedOrder::Accepted))
        return nullptr;
    // The order's lines are read and advanced under its row: another
    // station's receipt waits, so what is left to receive is read once.
    if (!strOrderCode.IsEmpty() && !LockRowForUpdate("ProduceOrder", "Code", strOrderCode))
    {
        frame.FailAlone();
        return nullptr;
    }
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(frame.Code()).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines) return nullptr;
    if (!frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK)) ||
        !frame.RequireHeader("OutStock", TranslateText("%s号单的车间不能为空")) ||
        !frame.LockLineMaterials(pLines) ||
        !frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true))
        return nullptr;
    return pLines;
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

// Whether the order has a line of the goods line's whole sale-tree key,
// material and lot, and what it has received. False when it cannot be read.
bool ReadOrderLine(const CString& strOrderCode, const CGoodsLine& line, bool& bFound,
                   double& dReceived)
{
    CFormRow orderLine;
    if (!orderLine.Open("SELECT SUM(InFactQty) AS Received, COUNT(*) AS Lines FROM "
                        "ProduceOrderDtl WHERE ProduceOrderCode=%s AND Lot=%s AND WP=%s AND "
                        "SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
                        {strOrderCode, line.lot, line.wp, line.saleCode, line.topProdCode,
                         line.parentMateCode, line.mateCode}))
        return false;
    bFound = !orderLine.IsEOF() && orderLine.GetDouble("Lines") > 0;
    dReceived = bFound ? orderLine.GetDouble("Received") : 0;
    return true;
}

// The order line a finished-goods line comes in for: the one of the named
// order with the line's whole sale-tree key, material and lot. A line that
// matches none would come in without ever advancing the order, which then
// never finishes, and its transmit would propose the same goods again.
// Returns 1 when the line has its order line (or names no order, or is a
// step's goods); 0 after a refusal or a failed read.
int TestReceiptOrderLine(const CCheckFrame& frame, const CString& strOrderCode,
                         const CGoodsLine& line, double& dReceived)
{
    dReceived = 0;
    if (frame.Direction() != 1 || strOrderCode.IsEmpty() || line.wp != "AllWP") return 1;
    bool bFound = false;
    if (!ReadOrderLine(strOrderCode, line, bFound, dReceived)) return frame.FailAlone();
    if (bFound) return 1;
    CString strText;
    strText.Format(TranslateText("Page(%s): the order %s has no line of %s in lot %s for the sale "
                                 "order, top product and parent material this line names.")
                       .GetString(),
                   frame.Code().GetString(), strOrderCode.GetString(), line.mateCode.GetString(),
                   line.lot.GetString());
    return frame.Refuse(strText);
}

// An order's finished goods come in as its last work procedure finishes
// them: a receipt may bring in no more than that procedure has finished and
// the order line has not received yet (dReceived, net of the goods produce
// returns gave back). A stopped order makes nothing more, not even a
// step's goods. An order item without progress rows (made before they were
// kept) is not limited. Returns 1 when the line may go on.
int TestReceiptWithinFinished(const CCheckFrame& frame, const CString& strOrderCode,
                              const CGoodsLine& line, double dReceived)
{
    if (frame.Direction() != 1 || strOrderCode.IsEmpty()) return 1;
    const bool bStopped = GetCheckedState("ProduceOrder", strOrderCode) == -1;
    if (line.wp != "AllWP" && !bStopped) return 1;
    double dFinished = 0;
    if (line.wp == "AllWP")
    {
        // The item's progress rows in routing order: the last one is its
        // last work procedure.
        bool bProgress = false;
        {
            CScopedSet steps(OpenForm("SELECT WP, FinishedGood FROM ProduceFinishDtl WHERE "
                                      "ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND "
                                      "ParentMateCode=%s AND MateCode=%s AND Lot=%s ORDER BY ID",
                                      {strOrderCode, line.saleCode, line.topProdCode,
                                       line.parentMateCode, line.mateCode, line.lot}));
            if (!steps) return frame.FailAlone();
            for (; !steps.Get()->IsEOF(); steps.Get()->MoveNext())
            {
                bProgress = true;
                dFinished = GetFieldDouble(steps.Get(), "FinishedGood");
            }
        }
        if (!bProgress && !bStopped) return 1;
        if (!QtyExceeds(dReceived + line.qty, dFinished)) return 1;
    }
    CString strText;
    if (bStopped)
        strText.Format(TranslateText("Page(%s): the order %s is stopped. Of %s its last work "
                                     "procedure finished, %s have come in; %s more cannot.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       QtyText(dFinished).GetString(), QtyText(dReceived).GetString(),
                       QtyText(line.qty).GetString());
    else
        strText.Format(TranslateText("Page(%s): of %s %s that the order %s's last work procedure "
                                     "finished, %s have come in; %s more cannot.")
                           .GetString(),
                       frame.Code().GetString(), QtyText(dFinished).GetString(),
                       line.mateCode.GetString(), strOrderCode.GetString(),
                       QtyText(dReceived).GetString(), QtyText(line.qty).GetString());
    return frame.Refuse(strText);
}

// The order a page's lines advance and its plan, read once for the page:
// the plan's code, and both finish states carried through the lines.
class COrderProgress
{
public:
    explicit COrderProgress(const CString& strOrderCode)
        : m_strOrderCode(strOrderCode),
          m_order(COrderFinishState::Kind::ProduceOrder, strOrderCode)
    {
    }

    // Finished goods advance the produce order, its plan and the sale's
    // product request by nSign x the line's quantities (a receipt's check
    // 1, a produce return's check -1, their unchecks the opposite). Two
    // lines of one order or plan may share the material and lot for
    // different parents, so each statement matches the line's whole
    // sale-tree key. Returns 0 after a failure.
    int Advance(const CCheckFrame& frame, const CGoodsLine& line, int nSign);

private:
    CString m_strOrderCode;
    COrderFinishState m_order;
    std::unique_ptr<COrderFinishState> m_pPlan; // made when the plan's code is read
    CString m_strPOCode;
};

int COrderProgress::Advance(const CCheckFrame& frame, const CGoodsLine& line, int nSign)
{
    const int d = nSign;
    if (!ExecuteForm(
            "Update ProduceOrderDtl Set InFactQty=InFactQty+%f,InfactBad=InfactBad+%f Where "
            "ProduceOrderCode=%s AND Lot=%s AND WP=%s AND SaleCode=%s AND TopProdCode=%s "
            "AND ParentMateCode=%s AND MateCode=%s ",
            {d * line.qty, d * line.bad, m_strOrderCode, line.lot, line.wp, line.saleCode,
             line.topProdCode, line.parentMateCode, line.mateCode}))
        return frame.Refuse(TranslateText("Fail"));
    const COrderLineKey key{line.saleCode,       line.topProdCode, line.parentMateCode,
                            line.mateCode,       line.lot,         line.wp};
    if (m_order.Update(key) < 0) return frame.FailAlone();

    if (!m_pPlan)
    {
        CScopedSet order(
            OpenForm("SELECT POCode FROM ProduceOrder WHERE Code=%s", {m_strOrderCode}));
        if (!order) return 0;
        if (!order.Get()->IsEOF()) m_strPOCode = GetFieldString(order.Get(), "POCode");
        m_pPlan = std::make_unique<COrderFinishState>(COrderFinishState::Kind::ProducePlan,
                                                      m_strPOCode);
    }
    // The bad quantity is not finished.
    if (!ExecuteForm(
            "Update PODtl Set FinishedGood=FinishedGood+%f Where POCode=%s AND SaleCode=%s "
            "AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
            {d * line.qty, m_strPOCode, line.saleCode, line.topProdCode, line.parentMateCode,
             line.mateCode}))
        return frame.Refuse(TranslateText("Fail"));
    if (m_pPlan->Update(key) < 0) return frame.FailAlone();
    // A request left behind would misstate the sale's located quantity.
    return AddProdRequestLocateSrc(line.saleCode, line.topProdCode, line.parentMateCode,
                                   line.mateCode, d * line.qty)
               ? 1
               : 0;
}

// Finished goods given back to their order for rework leave its line's
// received quantity (and its plan's and request's) as they leave the
// stock: the order has room to receive them again, and a finished order
// opens again until they come in. Goods that came in for no line of the
// order move no progress. Returns 0 after a failure.
int GiveBackToOrderLine(const CCheckFrame& frame, const CString& strOrderCode,
                        const CGoodsLine& line, COrderProgress& progress)
{
    if (strOrderCode.IsEmpty() || line.wp != "AllWP") return 1;
    bool bFound = false;
    double dReceived = 0;
    if (!ReadOrderLine(strOrderCode, line, bFound, dReceived)) return frame.FailAlone();
    if (!bFound) return 1;
    return progress.Advance(frame, line, -frame.Direction());
}

// The uncheck of a produce return puts its goods back on their order line
// and may finish the order again: refused while the order would then hold
// value in production that no receipt carries (a page checked for the
// order while the return had it open). Returns 1 when the step may go on.
int TestUncheckLeavesNothingBehind(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (frame.Direction() != -1 || strOrderCode.IsEmpty()) return 1;
    bool bFinished = false;
    double dLeft = 0;
    if (!ReadOrderFinished(strOrderCode, bFinished) ||
        (bFinished && !ReadOrderValueLeft(strOrderCode, frame.Code(), dLeft)))
        return frame.FailAlone();
    if (!bFinished || dLeft <= 0.005) return 1;
    CString strText;
    strText.Format(TranslateText("Page(%s): unchecked, it would finish the order %s with %.2f "
                                 "still in production, which no receipt carries. Uncheck the "
                                 "pages checked for the order after it first.")
                       .GetString(),
                   frame.Code().GetString(), strOrderCode.GetString(), dLeft);
    return frame.Refuse(strText);
}

// dPageValue: what the page's lines posted before this one brought in;
// orderNeed: what the order's receipts need and its value in production,
// read once for the page; progress: the order's finish state.
int PostProducedLine(const CCheckFrame& frame, const CGoodsLine& line, COrderNeed& orderNeed,
                     COrderProgress& progress, double& dPageValue)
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
    // A finished order makes no more of a step's goods, and their uncheck
    // would put their value back where no receipt is left to carry it.
    if (line.wp != "AllWP" && !TestOrderStillOpen(frame, frame.HeaderString("PageCode")))
        return 0;
    const CString strOrderCode = frame.HeaderString("PageCode");
    double dLineReceived = 0;
    if (!TestReceiptOrderLine(frame, strOrderCode, line, dLineReceived) ||
        !TestReceiptWithinFinished(frame, strOrderCode, line, dLineReceived) ||
        !TestReceiptNotReturned(frame, strOrderCode, line))
        return 0;
    // The check refuses goods whose materials the order has not yet been
    // given: their value would be missing from the goods, and an issue
    // checked later would find no receipt to carry it.
    CReceiptNeed need;
    if (d == 1)
    {
        double dReceived = 0;
        if (!strOrderCode.IsEmpty() && !ReadItemReceivedQty(strOrderCode, line, dReceived))
            return frame.FailAlone();
        if (!orderNeed.ReadReceiptNeed(line, dReceived + line.qty, need)) return 0;
        if (!need.strShortGoods.IsEmpty()) return RefuseIssueFirst(frame, need);
    }
    // The receipt is not limited: an uncheck may leave the cell negative.
    if (!PutIntoStockCell(frame, strInStock, line.mateCode, line.lot, line.wp, line.qty, line.bad,
                          "InQty"))
        return 0;
    if (!PostStockTrans(line.mateCode, line.lot, line.wp, strInStock,
                        frame.HeaderString("InOutDate"), frame.Code(), TranslateText("Produce In"),
                        line.qty, 0, strInStock, frame.HeaderString("OutStock"), d))
        return frame.FailAlone();
    // The order's progress first: a receipt that finishes the order brings
    // out all that is left in its production.
    if (line.wp == "AllWP" && !progress.Advance(frame, line, d)) return 0;

    // The check values the goods at what their materials carried into
    // production, never more than is left there, and keeps that unit cost
    // on the line; the uncheck takes back exactly that value.
    double dValue = line.qty * line.price;
    if (d == 1 && !ReadReceivedValue(orderNeed, line, need.dUnitCost, dPageValue, dValue))
        return frame.FailAlone();
    const double dCost = d == 1 ? (line.qty != 0 ? dValue / line.qty : need.dUnitCost) : line.price;
    dPageValue += dValue;
    if (!AddLotTotal(line.mateCode, line.lot, d * dValue, &frame.Decimals(), line.wp)) return 0;
    // The line's whole key: two lines may share the material and lot for
    // different parents, and a part of the key would have the statement
    // walk every line of the page.
    if (d == 1 && !ExecuteForm("UPDATE InOutDtl SET Price=%f WHERE InOutCode=%s AND SaleCode=%s "
                               "AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND "
                               "Lot=%s AND WP=%s",
                               {dCost, frame.Code(), line.saleCode, line.topProdCode,
                                line.parentMateCode, line.mateCode, line.lot, line.wp}))
        return frame.Refuse(TranslateText("Fail"));
    return 1;
}
} // namespace

int CheckProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    RecordsetPtr pLines = OpenPage(frame);
    if (!pLines) return 0;
    double dPageValue = 0;
    COrderNeed orderNeed(frame.HeaderString("PageCode"), strPageCode);
    COrderProgress progress(frame.HeaderString("PageCode"));
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CGoodsLine line;
        if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Material, line) ||
            !PostProducedLine(frame, line, orderNeed, progress, dPageValue))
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
    CPageMoves pageMoves;
    COrderProgress progress(frame.HeaderString("PageCode"));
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
        // The goods leave at what the order's receipts hold a unit, and
        // their quantity goes back to the order line for their rework.
        if (!MoveOrderGoodsBack(frame, frame.HeaderString("PageCode"), line, pageMoves) ||
            !GiveBackToOrderLine(frame, frame.HeaderString("PageCode"), line, progress))
            return 0;
    }
    if (!TestReturnStillNeeded(frame, frame.HeaderString("PageCode")) ||
        !TestUncheckLeavesNothingBehind(frame, frame.HeaderString("PageCode")))
        return 0;
    return frame.Mark() ? 1 : 0;
}
