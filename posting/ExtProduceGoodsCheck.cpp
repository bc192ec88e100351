// Outsourced goods into stock and returned.
#include "posting/ExtProduceGoodsCheck.h"

#include "common/LanguageTable.h"
#include "common/business/Costing.h"
#include "common/business/OnHand.h"
#include "common/business/PageState.h"
#include "common/business/RowLock.h"
#include "common/business/WorkProcedureSeq.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "posting/CheckFrame.h"
#include "posting/PartnerJournal.h"
#include "posting/StockIssue.h"
#include "posting/StockPageCell.h"
#include "posting/ValueThroughProduction.h"

#include <algorithm>
#include <vector>

namespace
{
// The stock and the supplier must be given.
bool TestStocks(CCheckFrame& frame)
{
    return frame.RequireHeader("InStock", StockPageText(IDS_PAGE_NO_STOCK)) &&
           frame.RequireHeader("OutStock", TranslateText("%s号单的车间不能为空"));
}

// The forms that find the order line of the received goods, by the line's
// material, lot, work procedure, order and sale-tree key, in that order.
// Finished goods ("AllWP") also meet an order line stored without a work
// procedure, which is the whole product too.
struct OrderLineForms
{
    const char* pszSelect;
    const char* pszAdvance; // its first two values the received and bad quantities
};

const OrderLineForms kWPLine = {
    "SELECT ProduceOrderDtl.* FROM ProduceOrderDtl WHERE MateCode=%s AND Lot=%s AND WP=%s AND "
    "ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s ",
    "UPDATE ProduceOrderDtl SET InFactQty=InFactQty+%f,InfactBad=InfactBad+%f WHERE MateCode=%s "
    "AND Lot=%s AND WP=%s AND ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND "
    "ParentMateCode=%s "};

const OrderLineForms kFinishedLine = {
    "SELECT ProduceOrderDtl.* FROM ProduceOrderDtl WHERE MateCode=%s AND Lot=%s AND WP IN (%s, '') "
    "AND ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s ",
    "UPDATE ProduceOrderDtl SET InFactQty=InFactQty+%f,InfactBad=InfactBad+%f WHERE MateCode=%s "
    "AND Lot=%s AND WP IN (%s, '') AND ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND "
    "ParentMateCode=%s "};

const OrderLineForms& OrderLineFormsOf(const CGoodsLine& line)
{
    return line.wp == "AllWP" ? kFinishedLine : kWPLine;
}

// A line's work procedure as messages name it: the finished product's as
// the user sees it in the line's step column.
CString StepName(const CString& strWP)
{
    return strWP == "AllWP" ? TranslateText("AllWP") : strWP;
}

// What the order line of the received goods orders and charges: the line
// of the page's outsourcing order with the goods' material, lot, work
// procedure and sale-tree key (finished goods also meet a line stored
// without a work procedure).
struct COrderLineTerms
{
    double dOrdered = 0;
    double dPrice = 0;
};

// Reads the order line the goods come in for. A line that matches none
// would come in with no charge and advance no order, which then never
// finishes: the check refuses it, naming what the line names. Returns 0
// after a refusal or a failed read (shown).
int ReadOrderLineTerms(const CCheckFrame& frame, const CString& strOrderCode,
                       const CGoodsLine& line, COrderLineTerms& terms)
{
    terms = COrderLineTerms{};
    CScopedSet row(OpenForm(OrderLineFormsOf(line).pszSelect,
                            {line.mateCode, line.lot, line.wp, strOrderCode, line.saleCode,
                             line.topProdCode, line.parentMateCode}));
    CString strText;
    if (!row)
    {
        strText.Format(TranslateText("打开外协加工单细项表%s时出错!"), "ProduceOrderDtl");
        return frame.RefusePrefixed(strText);
    }
    if (row.Get()->IsEOF())
    {
        strText.Format(TranslateText("Page(%s): the outsourcing order %s has no line of %s in lot "
                                     "%s at %s for the sale order, top product and parent "
                                     "material this line names.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       line.mateCode.GetString(), line.lot.GetString(),
                       StepName(line.wp).GetString());
        return frame.Refuse(strText);
    }
    terms.dPrice = GetFieldDouble(row.Get(), "Price");
    for (; !row.Get()->IsEOF(); row.Get()->MoveNext())
        terms.dOrdered += GetFieldDouble(row.Get(), "Qty");
    return 1;
}

// An outsourcing order's receipts bring in no more of an order line than
// the line ordered, net of the goods produce returns gave back for rework;
// a stopped order's receipts bring in the goods its outsourcer already
// made, within the same bound (their goods still need the material sent,
// as every receipt's do). dReceived: what the order's receipts hold of the
// item (ReadItemReceivedQty); this page's lines of the item count with
// them. Returns 1 when the line may go on.
int TestReceiptWithinOrder(const CCheckFrame& frame, const CString& strOrderCode,
                           const CGoodsLine& line, double dOrdered, double dReceived)
{
    double dOnPage = 0;
    CFormRow page;
    if (!page.Open("SELECT SUM(Qty) AS OnPage FROM InOutDtl WHERE InOutCode=%s AND SaleCode=%s "
                   "AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND Lot=%s AND WP=%s",
                   {frame.Code(), line.saleCode, line.topProdCode, line.parentMateCode,
                    line.mateCode, line.lot, line.wp}))
        return frame.FailAlone();
    dOnPage = page.IsEOF() ? line.qty : page.GetDouble("OnPage");
    if (!QtyExceeds(dReceived + dOnPage, dOrdered)) return 1;
    CString strText;
    if (GetCheckedState("ProduceOrder", strOrderCode) == -1)
        strText.Format(TranslateText("Page(%s): the outsourcing order %s is stopped. Of the %s it "
                                     "ordered, %s have come in; %s more cannot.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       QtyText(dOrdered).GetString(), QtyText(dReceived).GetString(),
                       QtyText(dOnPage).GetString());
    else
        strText.Format(TranslateText("Page(%s): the outsourcing order %s orders %s of %s in lot %s "
                                     "at %s, and %s have come in; %s more cannot come in on it.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       QtyText(dOrdered).GetString(), line.mateCode.GetString(),
                       line.lot.GetString(), StepName(line.wp).GetString(),
                       QtyText(dReceived).GetString(), QtyText(dOnPage).GetString());
    return frame.Refuse(strText);
}

// Where the line's goods stand in stock: a step's goods under its work
// procedure, where the next step's issue finds them; the goods of the
// item's last step are the finished product and stand where the in-house
// last step's receipt puts them ("AllWP"). This reads the item's current
// steps, so only a check asks it. False when the steps cannot be read.
bool ReadStockedWP(const CString& strOrderCode, const CGoodsLine& line, CString& strWP)
{
    strWP = line.wp;
    if (line.wp == "AllWP" || line.wp.IsEmpty()) return true;
    std::vector<CString> steps;
    if (!ReadItemSteps(strOrderCode, line, steps)) return false;
    if (!steps.empty() && steps.back() == line.wp) strWP = "AllWP";
    return true;
}

// Whose stock journal tells where a step line's goods stand: the page
// itself (its uncheck takes back what its check posted), or the
// outsourcing order's receipts and returns together (a return's check
// sends back goods where those receipts put them).
enum class JournalOf
{
    Page,
    Order
};

// The quantity the journal rows of the page (or of the order's receipts
// and returns, whose checked and unchecked rows cancel) hold in the cell
// at the work procedure: in less out.
bool ReadJournalHeld(JournalOf whose, const CString& strCode, const CString& strStock,
                     const CGoodsLine& line, const CString& strWP, double& dHeld)
{
    static const CString strSum =
        "SELECT SUM(InportQty-OutportQty) AS Held FROM StockInOutTrans WHERE StockCode=%s AND "
        "MateCode=%s AND Lot=%s AND WP=%s AND ";
    static const CString strPageForm = strSum + "InOutCode=%s";
    static const CString strOrderForm =
        strSum + "InOutCode IN (SELECT Code FROM InOut WHERE PageCode=%s AND TypeCode IN (" +
        SqlQuote(kReceiptKinds.pszOutsourced) + "," + SqlQuote(kReturnKinds.pszOutsourced) + "))";
    CFormRow sum;
    if (!sum.Open(whose == JournalOf::Page ? strPageForm.GetString() : strOrderForm.GetString(),
                  {strStock, line.mateCode, line.lot, strWP, strCode}))
        return false;
    dHeld = sum.IsEOF() ? 0 : sum.GetDouble("Held");
    return true;
}

// Where a step line's goods stand by what was posted, not by the routing,
// which may have been edited since: under the step's work procedure when
// the journal (see JournalOf) holds the line's quantity there (nSign -1
// for goods the page sent out), else as finished goods when it holds them
// there. A line without quantity leaves the journal nothing to tell, and
// the item's current steps decide. False when a read failed.
bool ReadPostedWP(JournalOf whose, const CString& strCode, const CString& strOrderCode,
                  const CString& strStock, const CGoodsLine& line, int nSign, CString& strWP)
{
    strWP = line.wp;
    if (line.wp == "AllWP" || line.wp.IsEmpty()) return true;
    if (line.qty > kQtyTolerance)
        for (const CString& strAt : {line.wp, CString("AllWP")})
        {
            double dHeld = 0;
            if (!ReadJournalHeld(whose, strCode, strStock, line, strAt, dHeld)) return false;
            if (!QtyExceeds(line.qty, nSign * dHeld))
            {
                strWP = strAt;
                return true;
            }
        }
    return ReadStockedWP(strOrderCode, line, strWP);
}

// Finished goods advance the plan of the order and the sale's product
// request. Returns false when a step failed (shown); the routine goes on
// with the page and refuses the marking.
bool AdvancePlan(const CCheckFrame& frame, const CString& strOrderCode, const CGoodsLine& line)
{
    const int d = frame.Direction();
    CString strPOCode;
    {
        CScopedSet order(OpenForm("SELECT POCode FROM ProduceOrder WHERE Code=%s", {strOrderCode}));
        if (!order) return false;
        if (!order.Get()->IsEOF()) strPOCode = GetFieldString(order.Get(), "POCode");
    }
    bool bOk = true;
    if (!ExecuteForm(
            "UPDATE PODtl SET FinishedGood=FinishedGood+%f WHERE POCode=%s AND SaleCode=%s "
            "AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
            {d * line.qty, strPOCode, line.saleCode, line.topProdCode, line.parentMateCode,
             line.mateCode}))
    {
        frame.Refuse(TranslateText("Fail"));
        bOk = false;
    }
    if (UpdatePOFinishState(strPOCode) < 0) bOk = false;
    // A request that was not advanced would leave the sale's located
    // quantity wrong once the page is marked.
    if (!AddProdRequestLocateSrc(line.saleCode, line.topProdCode, line.parentMateCode,
                                 line.mateCode, d * line.qty))
        bOk = false;
    return bOk;
}

// An outsourcing order made for a step its product's routing sends out
// does that step's work for a produce order: the receipt of its goods
// advances the produce order's progress row of the item (sale-tree key,
// material and lot) at that step, whoever the outsourcing order gives the
// work to, and at the item's last step also the produce order's line and
// plan, as a finished-goods receipt does, so that the order finishes. The
// check takes the first such row with work still to do (else the first),
// the uncheck the last that holds the quantity (else the last). Returns
// false when a step failed (shown).
bool AdvanceStepOrder(const CCheckFrame& frame, const CString& strOrderCode, const CGoodsLine& line)
{
    if (strOrderCode.IsEmpty() || line.wp == "AllWP" || line.wp.IsEmpty()) return true;
    const int d = frame.Direction();
    CString strProduceOrder;
    double dRowID = 0;
    {
        CScopedSet rows(OpenForm(
            "SELECT ProduceFinishDtl.ID, ProduceFinishDtl.ProduceOrderCode, "
            "ProduceFinishDtl.ToProduceQty, ProduceFinishDtl.FinishedGood FROM ProduceFinishDtl "
            "INNER JOIN ProduceOrder ON ProduceFinishDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
            "ProduceOrder.TypeCode='0' AND ProduceOrder.Checked<>0 AND "
            "ProduceFinishDtl.ProduceType<>0 AND ProduceFinishDtl.SaleCode=%s AND "
            "ProduceFinishDtl.TopProdCode=%s AND "
            "ProduceFinishDtl.ParentMateCode=%s AND ProduceFinishDtl.MateCode=%s AND "
            "ProduceFinishDtl.Lot=%s AND ProduceFinishDtl.WP=%s AND EXISTS (SELECT "
            "ProduceOrderDtl.ID FROM ProduceOrderDtl INNER JOIN ProduceOrder AS Outsourcing ON "
            "ProduceOrderDtl.ProduceOrderCode=Outsourcing.Code WHERE Outsourcing.Code=%s AND "
            "Outsourcing.TypeCode='1' AND ProduceOrderDtl.WP=%s) ORDER BY ProduceFinishDtl.ID",
            {line.saleCode, line.topProdCode, line.parentMateCode, line.mateCode, line.lot, line.wp,
             strOrderCode, line.wp}));
        if (!rows) return false;
        struct CStepRow
        {
            CString strOrder;
            double dID, dToProduce, dFinished;
        };
        std::vector<CStepRow> found;
        for (; !rows.Get()->IsEOF(); rows.Get()->MoveNext())
            found.push_back({GetFieldString(rows.Get(), "ProduceOrderCode"),
                             GetFieldDouble(rows.Get(), "ID"),
                             GetFieldDouble(rows.Get(), "ToProduceQty"),
                             GetFieldDouble(rows.Get(), "FinishedGood")});
        if (found.empty()) return true;
        const CStepRow* pRow = d == 1 ? &found.front() : &found.back();
        if (d == 1)
        {
            auto it = std::find_if(found.begin(), found.end(),
                                   [](const CStepRow& r)
                                   { return QtyExceeds(r.dToProduce, r.dFinished); });
            if (it != found.end()) pRow = &*it;
        }
        else
        {
            auto it =
                std::find_if(found.rbegin(), found.rend(),
                             [&](const CStepRow& r) { return !QtyExceeds(line.qty, r.dFinished); });
            if (it != found.rend()) pRow = &*it;
        }
        strProduceOrder = pRow->strOrder;
        dRowID = pRow->dID;
    }
    if (!LockRowForUpdate("ProduceOrder", "Code", strProduceOrder)) return false;
    if (!ExecuteForm("UPDATE ProduceFinishDtl SET FinishedGood=FinishedGood+%f, "
                     "FinishedBad=FinishedBad+%f, FinishedQty=FinishedQty+%f WHERE ID=%f",
                     {d * line.qty, d * line.bad, d * (line.qty + line.bad), dRowID}))
        return false;
    CString strLastWP;
    if (!ReadLastProduceWP(strProduceOrder, line.mateCode, line.lot, strLastWP)) return false;
    if (strLastWP != line.wp) return true;
    CGoodsLine finished = line;
    finished.wp = "AllWP";
    if (!ExecuteForm(kFinishedLine.pszAdvance,
                     {d * line.qty, d * line.bad, line.mateCode, line.lot, finished.wp,
                      strProduceOrder, line.saleCode, line.topProdCode, line.parentMateCode}))
        return false;
    return UpdateProduceOrderFinishState(strProduceOrder) >= 0 &&
           AdvancePlan(frame, strProduceOrder, finished);
}

// Posts one received line; returns 0 at a failure that ends the routine.
// Progress failures are noted in bProgressFailed.
// dPageMateValue: the material value the page's lines before this one
// brought out of production; orderNeed: what the order's receipts need,
// read once for the page.
int PostReceivedLine(CCheckFrame& frame, const CGoodsLine& line, const CString& strOrderCode,
                     COrderNeed& orderNeed, double& dPageMateValue, bool& bProgressFailed)
{
    const int d = frame.Direction();
    const CString strInStock = frame.HeaderString("InStock");
    const CString strSupplier = frame.HeaderString("OutStock");
    const CString strDate = frame.HeaderString("InOutDate");

    if (!TestReceiptNotReturned(frame, strOrderCode, line)) return 0;
    // The check prices the line from its order line, which must be there
    // and not yet have had all it ordered; an uncheck takes back what the
    // check posted, at the line's own price. A page that names no order
    // (its user agreed to it) brings the goods in without a charge.
    double dPrice = d == 1 ? 0 : line.price;
    // The check refuses goods whose materials the outsourcer has not yet
    // been sent: their value would be missing from the goods, and an issue
    // checked later would find no receipt to carry it.
    CReceiptNeed need;
    if (d == 1 && !strOrderCode.IsEmpty())
    {
        COrderLineTerms terms;
        double dReceived = 0;
        if (!ReadOrderLineTerms(frame, strOrderCode, line, terms)) return 0;
        if (!ReadItemReceivedQty(strOrderCode, line, dReceived)) return frame.FailAlone();
        if (!TestReceiptWithinOrder(frame, strOrderCode, line, terms.dOrdered, dReceived))
            return 0;
        dPrice = terms.dPrice;
        if (!orderNeed.ReadReceiptNeed(line, dReceived + line.qty, need))
            return frame.FailAlone();
        if (!need.strShortGoods.IsEmpty()) return RefuseIssueFirst(frame, need);
    }

    // The receipt is not limited: an uncheck may leave the cell negative.
    CString strStockedWP;
    if (!(d == 1 ? ReadStockedWP(strOrderCode, line, strStockedWP)
                 : ReadPostedWP(JournalOf::Page, frame.Code(), strOrderCode, strInStock, line, 1,
                                strStockedWP)))
        return frame.FailAlone();
    if (!PutIntoStockCell(frame, strInStock, line.mateCode, line.lot, strStockedWP, line.qty,
                          line.bad, "InQty"))
        return 0;
    if (!PostStockTrans(line.mateCode, line.lot, strStockedWP, strInStock, strDate, frame.Code(),
                        TranslateText("ExtProduceIn"), line.qty, 0, strInStock, strSupplier, d))
        return frame.FailAlone();

    if (!ExecuteForm("UPDATE InOut SET SuppCode=%s WHERE InOut.Code=%s ",
                     {strSupplier, frame.Code()}))
        return 0;
    if (!PostPartnerGoodsRow(frame, PartnerKind::Supplier, BalanceEffect::Raise, strSupplier,
                             strDate, line.mateCode, line.lot, line.qty, dPrice, "ExtProduceIn"))
        return 0;

    // The order's progress first: a receipt that finishes the order brings
    // out all the material value left with the outsourcer.
    if (!ExecuteForm(OrderLineFormsOf(line).pszAdvance,
                     {d * line.qty, d * line.bad, line.mateCode, line.lot, line.wp, strOrderCode,
                      line.saleCode, line.topProdCode, line.parentMateCode}))
    {
        frame.Refuse(TranslateText("Fail"));
        bProgressFailed = true;
    }
    if (UpdateProduceOrderFinishState(strOrderCode) < 0) bProgressFailed = true;
    if (line.wp == "AllWP" && !AdvancePlan(frame, strOrderCode, line)) bProgressFailed = true;
    if (!AdvanceStepOrder(frame, strOrderCode, line)) bProgressFailed = true;

    // The goods are worth the material value the outsourcer was sent and no
    // earlier receipt brought back (what this line's quantity needs of it,
    // all of it when the receipt finishes the order), plus the charge. The
    // line keeps that material value; the uncheck takes back exactly it.
    // The value goes where the goods were put: the last step's goods are
    // finished goods and carry finished value.
    double dMateValue = line.mateValue;
    if (d == 1 && !ReadReceivedValue(orderNeed, line, need.dUnitCost, dPageMateValue, dMateValue))
        return frame.FailAlone();
    dPageMateValue += dMateValue;
    if (!AddLotTotal(line.mateCode, line.lot, d * (dMateValue + line.qty * dPrice),
                     &frame.Decimals(), strStockedWP))
        return 0;

    // The line is priced at the processing charge alone. It is written by
    // the line's whole key: two lines may share the material and lot for
    // different parents.
    if (d == 1 && !ExecuteForm("UPDATE InOutDtl SET Price=%f, MateValue=%f WHERE InOutCode=%s AND "
                               "SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND "
                               "MateCode=%s AND Lot=%s AND WP=%s",
                               {dPrice, dMateValue, frame.Code(), line.saleCode, line.topProdCode,
                                line.parentMateCode, line.mateCode, line.lot, line.wp}))
        return frame.Refuse(TranslateText("Fail"));
    return 1;
}
} // namespace

int CheckExtProduceIn(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !TestStocks(frame)) return 0;
    // A stopped order's goods already made still come in
    // (TestReceiptWithinOrder).
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!strOrderCode.IsEmpty() &&
        !TestSourceOrderState(frame, strOrderCode, "ExtProduce", StoppedOrder::Accepted))
        return 0;
    // Goods may come in without an order, but then nobody is charged and no
    // order advances: the user says so before anything is posted.
    if (nDirection == 1 && strOrderCode.IsEmpty())
    {
        CString strText;
        strText.Format(TranslateText("Page(%s) names no outsourcing order: its goods come in with "
                                     "no processing charge and advance no order. Receive them "
                                     "so?")
                           .GetString(),
                       strPageCode.GetString());
        if (!AskToGoOn(strText)) return 0;
    }
    // The supplier is the page's OutStock.
    if (!frame.LockLineMaterials(pLines) ||
        !LockPartner(PartnerKind::Supplier, frame.HeaderString("OutStock")))
        return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;

    bool bProgressFailed = false;
    double dPageMateValue = 0;
    COrderNeed orderNeed(strOrderCode, strPageCode);
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CGoodsLine line;
        if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Page, line) ||
            !PostReceivedLine(frame, line, strOrderCode, orderNeed, dPageMateValue,
                              bProgressFailed))
            return 0;
    }
    // Every line has been posted; a progress failure still refuses the page
    // so that the caller rolls it back whole.
    if (bProgressFailed) return 0;
    if (UpdateProduceOrderFinishState(strOrderCode) < 0) return frame.FailAlone();
    return frame.Mark() ? 1 : 0;
}

int CheckExtProduceRet(LPCTSTR lpszTable, const CString& strPageCode, int nDirection)
{
    CCheckFrame frame(lpszTable, strPageCode, nDirection);
    if (!frame.InPeriod("InOutDate") || !frame.LoadAndTestState(CheckStateForm::Plain)) return 0;
    const CString strOrderCode = frame.HeaderString("PageCode");
    if (!strOrderCode.IsEmpty() &&
        !TestSourceOrderState(frame, strOrderCode, "ExtProduce", StoppedOrder::Accepted))
        return 0;
    CString strSql;
    strSql.Format("Select * from InOutDtl Where InOutCode=%s ", SqlQuote(strPageCode).GetString());
    RecordsetPtr pLines = frame.OpenLines(strSql);
    if (!pLines || !TestStocks(frame) || !frame.LockLineMaterials(pLines)) return 0;
    if (!frame.RefuseLineWithoutQuantity(pLines, {"Qty", "ViceQty", "BadQty"}, true)) return 0;

    const int d = nDirection;
    const CString strSupplier = frame.HeaderString("InStock");
    const CString strStock = frame.HeaderString("OutStock");
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        CGoodsLine line;
        if (!ReadGoodsLine(frame, pLines, EmptyLotNames::Page, line)) return 0;
        // The check sends the goods back from where the order's receipts
        // put them; the uncheck returns them where the check took them.
        CString strStockedWP;
        if (!(d == 1 ? ReadPostedWP(JournalOf::Order, strOrderCode, strOrderCode, strStock, line, 1,
                                    strStockedWP)
                     : ReadPostedWP(JournalOf::Page, strPageCode, strOrderCode, strStock, line, -1,
                                    strStockedWP)))
            return frame.FailAlone();
        // A return raises InQty of the cell as it lowers Qty.
        if (!IssueFromCell(frame, strStock, line.mateCode, line.lot, strStockedWP, line.qty,
                           line.bad, "InQty"))
            return 0;
        if (!PostStockTrans(line.mateCode, line.lot, strStockedWP, strStock,
                            frame.HeaderString("InOutDate"), strPageCode,
                            TranslateText("Produce Ret"), 0, line.qty, strSupplier, strStock, d))
            return frame.FailAlone();
        if (!MoveReturnedGoodsValue(frame, line, strStockedWP)) return 0;
    }
    if (!TestReturnStillNeeded(frame, strOrderCode)) return 0;
    return frame.Mark() ? 1 : 0;
}
