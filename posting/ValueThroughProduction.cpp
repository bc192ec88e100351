// Readers of what a produce order's checked pages carried.
#include "posting/ValueThroughProduction.h"

#include "common/LanguageTable.h"
#include "common/NumberText.h"
#include "common/business/Costing.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "common/db/SqlForm.h"
#include "common/business/WorkProcedureSeq.h"
#include "posting/CheckFrame.h"
#include "posting/StockIssue.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// The order item's key on the page lines (InOutDtl) of its order's pages,
// as a form's condition: its values are the order code and the line's
// sale-tree key, material and lot (ItemKeyValues).
constexpr const char* kItemCondition =
    "InOut.PageCode=%s AND InOutDtl.SaleCode=%s AND InOutDtl.TopProdCode=%s AND "
    "InOutDtl.ParentMateCode=%s AND InOutDtl.MateCode=%s AND InOutDtl.Lot=%s";
} // namespace

// Sums the quantity and the value (quantity times price, line by line) of one order item at strWP
// over the checked pages of two kinds. Lines of 10 at 2.00 and 5 at 3.00 give 15 and 35. False
// means the read failed, and then dQty and dValue are left as they came in; no matching lines is
// not a failure.
bool SumItemLines(const CString& strOrderCode, const CGoodsLine& line, const CString& strWP,
                  CPageKindPair kinds, double& dQty, double& dValue)
{
    // Every figure of the condition is a value of the form, the checked
    // state and the kinds too: a form is bound only when each literal of
    // its text is one of its values, so it is prepared once for all lines.
    static const CString strForm =
        CString("SELECT SUM(InOutDtl.Qty) AS SumOfQty, SUM(InOutDtl.Qty*InOutDtl.Price) AS "
                "SumOfValue FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code "
                "WHERE InOut.Checked=%f AND InOut.TypeCode IN (%s,%s) AND InOutDtl.WP=%s AND ") +
        kItemCondition;
    CFormRow sum;
    // The values go in by position: checked state, the two kinds, the work procedure, then the six
    // of kItemCondition. A change in the order of the text needs the same change here.
    if (!sum.Open(strForm.GetString(),
                  {1.0, kinds.pszOwn, kinds.pszOutsourced, strWP, strOrderCode, line.saleCode,
                   line.topProdCode, line.parentMateCode, line.mateCode, line.lot}))
        return false;
    dQty = sum.IsEOF() ? 0 : sum.GetDouble("SumOfQty");
    dValue = sum.IsEOF() ? 0 : sum.GetDouble("SumOfValue");
    return true;
}

// Nets the checked receipts of the item at the line's own work procedure against the returns
// there: 12 received and 2 returned give 10. The result is not held at zero, so a caller must
// expect a negative figure when the returns outweigh the receipts.
bool ReadItemReceivedQty(const CString& strOrderCode, const CGoodsLine& line, double& dQty)
{
    // dValue is there because SumItemLines gives both sums; the second call overwrites it and
    // nothing reads it.
    double dReceived = 0, dReturned = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, line, line.wp, kReceiptKinds, dReceived, dValue) ||
        !SumItemLines(strOrderCode, line, line.wp, kReturnKinds, dReturned, dValue))
        return false;
    dQty = dReceived - dReturned;
    return true;
}

// Lists the item's work procedures in routing order, the order of the rows' ID. The order's own
// progress rows come first; the material's general routing is asked when there is no order or
// those rows name no step. True with an empty list means the item has no routing, which
// ReadStepBill treats as a case of its own.
bool ReadItemSteps(const CString& strOrderCode, const CGoodsLine& line,
                   std::vector<CString>& steps)
{
    steps.clear();
    // Takes over the recordset and appends to steps. A set that did not open gives false, while an
    // open set without rows gives true, so the caller can tell a failed read from a missing
    // routing. "AllWP" is skipped in either case of letters because it marks the finished stage
    // and is no step of the routing.
    auto read = [&](RecordsetPtr pSet)
    {
        CScopedSet rows(std::move(pSet));
        if (!rows) return false;
        for (; !rows.Get()->IsEOF(); rows.Get()->MoveNext())
        {
            const CString strWP = GetFieldString(rows.Get(), "WP");
            if (strWP.CompareNoCase("AllWP") != 0) steps.push_back(strWP);
        }
        return true;
    };
    if (!strOrderCode.IsEmpty() &&
        !read(OpenForm("SELECT WP FROM ProduceFinishDtl WHERE ProduceOrderCode=%s AND "
                       "SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND "
                       "Lot=%s ORDER BY ID",
                       {strOrderCode, line.saleCode, line.topProdCode, line.parentMateCode,
                        line.mateCode, line.lot})))
        return false;
    // Progress rows that hold nothing but "AllWP" leave the list empty too, so such an order also
    // falls through to the material's routing.
    if (!steps.empty()) return true;
    return read(OpenForm("SELECT WP FROM WPListDtl WHERE MateCode=%s ORDER BY ID", {line.mateCode}));
}

namespace
{
// What the order's checked takes carried of the material at the work
// procedure (of one lot when pLot is given), less what its checked
// material returns brought back.
bool SumTakenLessReturned(const CString& strOrderCode, const CString& strMateCode,
                          const CString* pLot, const CString& strWP, double& dQty, double& dValue)
{
    // Kind 256 counts negative, the other three positive. Takes worth 20 for 10 units and 15 for
    // 5, less a return of 3 units worth 6, give 12 units and 29 of value. The literal 256 in the
    // CASE is also among the bound values, as the rule for forms in SumItemLines asks.
    static const CString strForm =
        "SELECT SUM(CASE WHEN InOut.TypeCode='256' THEN -InOutDtl.Qty ELSE InOutDtl.Qty END) AS "
        "SumOfQty, SUM(CASE WHEN InOut.TypeCode='256' THEN -InOutDtl.Qty*InOutDtl.Price ELSE "
        "InOutDtl.Qty*InOutDtl.Price END) AS SumOfValue FROM InOutDtl INNER JOIN InOut ON "
        "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=%f AND InOut.TypeCode IN "
        "(%s,%s,%s,%s) AND InOut.PageCode=%s AND InOutDtl.MateCode=%s AND InOutDtl.WP=%s";
    // The lot condition stands at the very end, so the values of the shared part keep their
    // positions and the lot is simply added after them. It is built from strForm and must stay
    // below it.
    static const CString strLotForm = strForm + " AND InOutDtl.Lot=%s";
    CFormRow sum;
    const bool bOpen =
        pLot ? sum.Open(strLotForm.GetString(), {1.0, "128", "32768", "1024", "256", strOrderCode,
                                                 strMateCode, strWP, *pLot})
             : sum.Open(strForm.GetString(), {1.0, "128", "32768", "1024", "256", strOrderCode,
                                              strMateCode, strWP});
    if (!bOpen) return false;
    dQty = sum.IsEOF() ? 0 : sum.GetDouble("SumOfQty");
    dValue = sum.IsEOF() ? 0 : sum.GetDouble("SumOfValue");
    return true;
}
} // namespace

// Works over all lots of the material, and on lines at "AllWP" alone: semi-finished goods taken at
// a named step are not in these figures. ReadBomMaterialCost divides the two to get the unit cost
// of what was issued.
bool SumIssuedMaterial(const CString& strOrderCode, const CString& strMateCode, double& dQty,
                       double& dValue)
{
    return SumTakenLessReturned(strOrderCode, strMateCode, nullptr, "AllWP", dQty, dValue);
}

// Gives what the order's receipts at strWP brought in and no later page has moved on. Kinds 16 and
// 65536 add; the takes (128, 32768) and the produce returns (512, 131072) subtract. A line of kind
// 65536 is worth its price plus its MateValue: 10 at 1.50 with a MateValue of 5 is 20, and after a
// take of 4 at 2.00 there remain 6 units worth 12.
bool ReadItemGoodsHeld(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                       double& dQty, double& dValue)
{
    static const CString strForm =
        CString("SELECT SUM(CASE WHEN InOut.TypeCode IN ('16','65536') THEN InOutDtl.Qty ELSE "
                "-InOutDtl.Qty END) AS HeldQty, SUM(CASE WHEN InOut.TypeCode='65536' THEN "
                "InOutDtl.Qty*InOutDtl.Price+COALESCE(InOutDtl.MateValue,0) WHEN InOut.TypeCode="
                "'16' THEN InOutDtl.Qty*InOutDtl.Price ELSE -InOutDtl.Qty*InOutDtl.Price END) AS "
                "HeldValue FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                "InOut.Checked=%f AND InOut.TypeCode IN (%s,%s,%s,%s,%s,%s) AND InOutDtl.WP=%s "
                "AND ") +
        kItemCondition;
    CFormRow sum;
    if (!sum.Open(strForm.GetString(),
                  {1.0, "16", "65536", "128", "32768", "512", "131072", strWP, strOrderCode,
                   item.saleCode, item.topProdCode, item.parentMateCode, item.mateCode, item.lot}))
        return false;
    dQty = sum.IsEOF() ? 0 : sum.GetDouble("HeldQty");
    dValue = sum.IsEOF() ? 0 : sum.GetDouble("HeldValue");
    return true;
}

namespace
{
// The condition on a progress row (ProduceFinishDtl) that its step is done
// outside: its routing sends it out, or an outsourcing order (made from it
// or by hand) has a line of the row's item and lot at the step. Its values
// are 0.0 (own production's ProduceType) and "1" (the outsourcing kind).
constexpr const char* kStepDoneOutside =
    "(ProduceFinishDtl.ProduceType<>%f OR EXISTS (SELECT ProduceOrderDtl.ID FROM ProduceOrderDtl "
    "INNER JOIN ProduceOrder ON ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
    "ProduceOrder.TypeCode=%s AND ProduceOrderDtl.SaleCode=ProduceFinishDtl.SaleCode AND "
    "ProduceOrderDtl.TopProdCode=ProduceFinishDtl.TopProdCode AND "
    "ProduceOrderDtl.ParentMateCode=ProduceFinishDtl.ParentMateCode AND "
    "ProduceOrderDtl.MateCode=ProduceFinishDtl.MateCode AND "
    "ProduceOrderDtl.Lot=ProduceFinishDtl.Lot AND ProduceOrderDtl.WP=ProduceFinishDtl.WP))";

// Whether the produce order's item has its step at strWP done outside.
bool ReadStepDoneOutside(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                         bool& bOutside)
{
    // The item key and the step come first and kStepDoneOutside last, so its two values, 0.0 and
    // "1", have to close the list below.
    static const CString strForm =
        CString("SELECT COUNT(*) AS Outsourced FROM ProduceFinishDtl WHERE ProduceOrderCode=%s "
                "AND SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND "
                "Lot=%s AND WP=%s AND ") +
        kStepDoneOutside;
    CFormRow step;
    if (!step.Open(strForm.GetString(),
                   {strOrderCode, item.saleCode, item.topProdCode, item.parentMateCode,
                    item.mateCode, item.lot, strWP, 0.0, "1"}))
        return false;
    // An item without a progress row at this step counts zero and is taken as done inside.
    bOutside = !step.IsEOF() && step.GetDouble("Outsourced") > 0;
    return true;
}
} // namespace

// Finds the outside step that the goods at strWP belong to, and leaves strSentOutWP empty when
// there is none. With the steps A, B, C of a produce order and B done outside, B gives B, A gives
// B because its goods go out to it, and C gives nothing. ReadStepGoodsHeld chooses its way of
// counting by this answer.
bool ReadStepSentOut(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                     CString& strSentOutWP)
{
    strSentOutWP.Empty();
    bool bOutside = false;
    if (!ReadStepDoneOutside(strOrderCode, item, strWP, bOutside)) return false;
    // The step itself is tested before its successor: goods that come back from outside belong to
    // their own step even when the next one is outside as well.
    if (bOutside)
    {
        strSentOutWP = strWP;
        return true;
    }
    CFormRow order;
    // TypeCode "1" is the outsourcing kind of order, the same value kStepDoneOutside compares
    // with.
    if (!order.Open("SELECT COUNT(*) AS Outsourcing FROM ProduceOrder WHERE Code=%s AND "
                    "TypeCode=%s",
                    {strOrderCode, "1"}))
        return false;
    const bool bOutsourcing = !order.IsEOF() && order.GetDouble("Outsourcing") > 0;
    std::vector<CString> steps;
    if (!ReadItemSteps(strOrderCode, item, steps)) return false;
    const auto it = std::find(steps.begin(), steps.end(), strWP);
    // A work procedure that is not in the routing, or is the last of it, has no step after it, so
    // the goods go out to nobody and the name stays empty. The test also guards the it + 1 below.
    if (it == steps.end() || it + 1 == steps.end()) return true;
    // An outsourcing order does the step after the goods it is sent; a
    // produce order's goods before a step done outside go out to it.
    if (!bOutsourcing && !ReadStepDoneOutside(strOrderCode, item, *(it + 1), bOutside))
        return false;
    // For an outsourcing order the second read was skipped and bOutside is still false from above,
    // so both flags have to be asked.
    if (bOutsourcing || bOutside) strSentOutWP = *(it + 1);
    return true;
}

// Same figures and signs as ReadItemGoodsHeld, but over the right set of pages. Goods with no
// outside step concern this order alone. Goods of an outside step, or of the step before it, are
// received on one order and moved on by another, so counting one order's pages would show stock
// that is gone or miss stock that is there.
bool ReadStepGoodsHeld(const CString& strOrderCode, const CGoodsLine& item, const CString& strWP,
                       double& dQty, double& dValue)
{
    CString strSentOutWP;
    if (!ReadStepSentOut(strOrderCode, item, strWP, strSentOutWP)) return false;
    if (strSentOutWP.IsEmpty()) return ReadItemGoodsHeld(strOrderCode, item, strWP, dQty, dValue);
    // A step done outside is done on outsourcing orders, which name no
    // produce order: every outsourcing order's pages of the goods at the
    // work procedure, and those of the produce orders whose step is done
    // outside (whoever's routing names it), share them. The goods of the
    // step come in on the outsourcing orders' receipts; the goods of the
    // step before it go out on their issues.
    static const CString strForm =
        CString("SELECT SUM(CASE WHEN InOut.TypeCode IN ('16','65536') THEN InOutDtl.Qty ELSE "
                "-InOutDtl.Qty END) AS HeldQty, SUM(CASE WHEN InOut.TypeCode='65536' THEN "
                "InOutDtl.Qty*InOutDtl.Price+COALESCE(InOutDtl.MateValue,0) WHEN "
                "InOut.TypeCode='16' THEN InOutDtl.Qty*InOutDtl.Price ELSE "
                "-InOutDtl.Qty*InOutDtl.Price END) AS HeldValue FROM InOutDtl INNER JOIN InOut ON "
                "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=%f AND InOut.TypeCode IN "
                "(%s,%s,%s,%s,%s,%s) AND InOutDtl.WP=%s AND InOutDtl.SaleCode=%s AND "
                "InOutDtl.TopProdCode=%s AND InOutDtl.ParentMateCode=%s AND InOutDtl.MateCode=%s "
                "AND InOutDtl.Lot=%s AND (InOut.PageCode IN (SELECT Code FROM ProduceOrder WHERE "
                "TypeCode=%s) OR InOut.PageCode IN (SELECT ProduceOrderCode FROM "
                "ProduceFinishDtl WHERE WP=%s AND SaleCode=%s AND TopProdCode=%s AND "
                "ParentMateCode=%s AND MateCode=%s AND Lot=%s AND ") +
        kStepDoneOutside + "))";
    // The held goods' key, then the key of the produce orders' step.
    const SqlFormValues values = {
        1.0, "16", "65536", "128", "32768", "512", "131072", strWP, item.saleCode,
        item.topProdCode, item.parentMateCode, item.mateCode, item.lot, "1", strSentOutWP,
        item.saleCode, item.topProdCode, item.parentMateCode, item.mateCode, item.lot, 0.0, "1"};
    // The two work procedures among the values can differ. For goods at A that go out to B, strWP
    // is A and picks the page lines, while strSentOutWP is B and picks the produce orders whose
    // step B is done outside.
    CFormRow sum;
    if (!sum.Open(strForm.GetString(), values))
        return false;
    dQty = sum.IsEOF() ? 0 : sum.GetDouble("HeldQty");
    dValue = sum.IsEOF() ? 0 : sum.GetDouble("HeldValue");
    return true;
}

// Finds the value the line carries out of the step's goods, as its share by quantity of what is
// held there. Returns 1 when dValue is set, otherwise what the frame gives for a failed read or a
// refusal. The same CPageMoves must serve all lines of the page, or two lines could draw on the
// same goods.
int ReadStepGoodsValue(const CCheckFrame& frame, const CGoodsLine& line,
                       const CString& strOrderCode, CPageMoves& pageMoves, double& dValue)
{
    double dHeldQty = 0, dHeldValue = 0;
    if (!ReadStepGoodsHeld(strOrderCode, line, line.wp, dHeldQty, dHeldValue))
        return frame.FailAlone();
    // Take lowers dHeldQty by what earlier lines of the page took, even when it refuses. With 10
    // held and 4 taken by an earlier line, a line of 7 is refused and the message names 6, not 10.
    if (!pageMoves.Take(HoldingKey(line, line.wp), line.qty, dHeldQty, dHeldValue, dValue))
    {
        CString strText;
        strText.Format(TranslateText("Page(%s): the order %s's receipts hold %s of %s at %s not "
                                     "yet taken on; %s cannot be taken on. Check the receipt of "
                                     "that work procedure first.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       QtyText(std::max(0.0, dHeldQty)).GetString(), line.mateCode.GetString(),
                       line.wp.GetString(), QtyText(line.qty).GetString());
        return frame.Refuse(strText);
    }
    return 1;
}

// Adds the signed value to the lot's total, and on a check writes the matching price to the line:
// a value of -20 for 4 units leaves the line at 5. The price is made from the absolute value, so
// goods going out and goods coming in are priced alike. Returns 0 when the lot's total could not
// be changed.
int MoveLineValue(const CCheckFrame& frame, const CGoodsLine& line, double dValue)
{
    if (!AddLotTotal(line.mateCode, line.lot, dValue, &frame.Decimals(), line.wp)) return 0;
    // An uncheck leaves the line's price alone; it is the price the line was posted at. With a
    // quantity of zero the price is set to 0 instead of dividing.
    if (frame.Direction() != 1) return 1;
    return PriceLineAt(frame, line.mateCode, line.lot, line.wp,
                       line.qty != 0 ? std::fabs(dValue) / line.qty : 0);
}

// The same sums as SumIssuedMaterial, narrowed to one lot and taken at the work procedure given
// instead of at "AllWP".
bool ReadLotTakenIntoProduction(const CString& strOrderCode, const CString& strMateCode,
                                const CString& strLot, const CString& strWP, double& dQty,
                                double& dValue)
{
    return SumTakenLessReturned(strOrderCode, strMateCode, &strLot, strWP, dQty, dValue);
}

// Shares held goods out among the lines of one page. The database sums count checked pages, so
// they do not yet show what earlier lines of a page being checked took; the moves kept here make
// up for that. With 10 held worth 50, a line of 4 gets 20, and a following line of 6 sees 6 worth
// 30 and gets the full 30.
bool CPageMoves::Take(const CString& strKey, double dQty, double& dHeldQty, double dHeldValue,
                      double& dValue)
{
    // The same goods may have been taken by several lines, so the loop goes on after a match and
    // deducts them all. dHeldQty is the caller's variable and keeps the lowered figure; dHeldValue
    // is a copy.
    for (const CMove& move : m_moves)
        if (move.key == strKey)
        {
            dHeldQty -= move.dQty;
            dHeldValue -= move.dValue;
        }
    // A refused line is not recorded, and dValue is left unset by the refusal. A line without
    // quantity, or goods without a held quantity, gets the value 0 instead of a division by zero.
    if (QtyExceeds(dQty, dHeldQty)) return false;
    dValue = dQty > 0 && dHeldQty > 0 ? dQty * dHeldValue / dHeldQty : 0;
    m_moves.push_back({strKey, dQty, dValue});
    return true;
}

// Makes the key under which CPageMoves recognises goods: the five parts of the item and a work
// procedure. The work procedure is passed separately and need not be the line's own. Keys are
// compared as exact text.
CString HoldingKey(const CGoodsLine& item, const CString& strWP)
{
    // The unit separator keeps codes that run into each other apart.
    CString strKey;
    // The separator follows each part, an empty one too, so a missing lot still keeps its place
    // and cannot be confused with a missing code beside it.
    for (const CString* pPart : {&item.saleCode, &item.topProdCode, &item.parentMateCode,
                                 &item.mateCode, &item.lot, &strWP})
        strKey += *pPart + "\x1f";
    return strKey;
}

// Balances the value that went into the order against the value that came out. Takes and produce
// returns (512, 131072) put value in; material returns (256) and receipts take it out. Takes of
// 100, a material return of 10 and a receipt of 60 leave 30. Pages count while checked, the page
// strLeavingPage is left out, and the result may be negative.
bool ReadOrderValueLeft(const CString& strOrderCode, const CString& strLeavingPage,
                        double& dLeft)
{
    CFormRow sum;
    // A receipt of kind 65536 takes out its MateValue and not its quantity times price: that part
    // is no value the order's takes carried in, although ReadItemGoodsHeld counts both as the
    // worth of the goods.
    if (!sum.Open("SELECT SUM(CASE WHEN InOut.TypeCode IN ('128','32768','1024','512','131072') "
                  "THEN InOutDtl.Qty*InOutDtl.Price WHEN InOut.TypeCode='65536' THEN "
                  "-InOutDtl.MateValue ELSE -InOutDtl.Qty*InOutDtl.Price END) AS ValueLeft FROM "
                  "InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                  "InOut.Checked=%f AND InOut.TypeCode IN (%s,%s,%s,%s,%s,%s,%s,%s) AND "
                  "InOut.PageCode=%s AND InOut.Code<>%s",
                  {1.0, "128", "32768", "1024", "512", "131072", "256", "16", "65536",
                   strOrderCode, strLeavingPage}))
        return false;
    dLeft = sum.IsEOF() ? 0 : sum.GetDouble("ValueLeft");
    return true;
}

// Reports two things about an order: the value its pages have left in production, and how many
// units are finished but not received. The second is the FinishedGood of the last step less what
// the order's "AllWP" lines have received, both summed over the order, and never below zero.
bool ReadOrderStillInProduction(const CString& strOrderCode, double& dValue,
                                double& dFinishedNotIn)
{
    dFinishedNotIn = 0;
    if (!ReadOrderValueLeft(strOrderCode, CString(), dValue)) return false;
    struct CFinished
    {
        CString mateCode, lot, wp;
        double dQty = 0;
    };
    // The rows are copied out in their own block, so the recordset is closed before
    // ReadLastProduceWP is called for them.
    std::vector<CFinished> rows;
    {
        CScopedSet finished(OpenForm("SELECT MateCode, Lot, WP, FinishedGood FROM "
                                     "ProduceFinishDtl WHERE ProduceOrderCode=%s",
                                     {strOrderCode}));
        if (!finished) return false;
        for (; !finished.Get()->IsEOF(); finished.Get()->MoveNext())
            rows.push_back({GetFieldString(finished.Get(), "MateCode"),
                            GetFieldString(finished.Get(), "Lot"),
                            GetFieldString(finished.Get(), "WP"),
                            GetFieldDouble(finished.Get(), "FinishedGood")});
    }
    double dFinished = 0;
    for (const CFinished& row : rows)
    {
        CString strLastWP;
        if (!ReadLastProduceWP(strOrderCode, row.mateCode, row.lot, strLastWP)) return false;
        // Units pass through step after step, so adding up every row would count them repeatedly.
        // With A showing 10 and the last step B showing 8, 8 are finished; after 5 received, 3 are
        // not in.
        if (row.wp == strLastWP) dFinished += row.dQty;
    }
    CFormRow received;
    if (!received.Open("SELECT SUM(InFactQty) AS Received FROM ProduceOrderDtl WHERE "
                       "ProduceOrderCode=%s AND WP='AllWP'",
                       {strOrderCode}))
        return false;
    dFinishedNotIn = std::max(0.0, dFinished - (received.IsEOF() ? 0 : received.GetDouble("Received")));
    return true;
}

// The value comes from the same balance as for a produce order; the quantity is the sum of the
// shortfalls of the order's lines. A line that received more than ordered counts 0 and does not
// offset another: 10 ordered with 7 in and 5 ordered with 6 in give 3.
bool ReadOutsourcedStillOut(const CString& strOrderCode, double& dValue, double& dNotIn)
{
    if (!ReadOrderValueLeft(strOrderCode, CString(), dValue)) return false;
    CFormRow open;
    // Virtual materials are no goods: nothing of them comes in.
    if (!open.Open("SELECT SUM(CASE WHEN ProduceOrderDtl.Qty>ProduceOrderDtl.InFactQty THEN "
                   "ProduceOrderDtl.Qty-ProduceOrderDtl.InFactQty ELSE 0 END) AS NotIn FROM "
                   "ProduceOrderDtl LEFT JOIN Mate ON ProduceOrderDtl.MateCode=Mate.Code WHERE "
                   "ProduceOrderDtl.ProduceOrderCode=%s AND (Mate.IsVirtualMate IS NULL OR "
                   "Mate.IsVirtualMate=0)",
                   {strOrderCode}))
        return false;
    dNotIn = open.IsEOF() ? 0 : open.GetDouble("NotIn");
    return true;
}

// Finds the checked receipt with the highest code, either of one item at strWP or, with pItem
// null, of the whole order; strWP is not used then. The refusals use it to tell the user which
// page to uncheck, and TestProductionKeepsValue takes an empty strCode as no receipt.
bool ReadLatestReceipt(const CString& strOrderCode, const CGoodsLine* pItem, const CString& strWP,
                       CString& strCode)
{
    strCode.Empty();
    constexpr const char* kLast = "SELECT MAX(InOut.Code) AS LastCode FROM InOut INNER JOIN "
                                  "InOutDtl ON InOutDtl.InOutCode=InOut.Code WHERE "
                                  "InOut.Checked=1 AND InOut.TypeCode IN ('16','65536') AND ";
    CString strForm = kLast;
    // Both endings begin with the order's code, so strOrderCode is the first value in either case.
    // The item's work procedure comes after kItemCondition and is the last value.
    strForm += pItem ? CString(kItemCondition) + " AND InOutDtl.WP=%s" : CString("InOut.PageCode=%s");
    CScopedSet last(pItem ? OpenForm(strForm.GetString(),
                                     {strOrderCode, pItem->saleCode, pItem->topProdCode,
                                      pItem->parentMateCode, pItem->mateCode, pItem->lot, strWP})
                          : OpenForm(strForm.GetString(), {strOrderCode}));
    if (!last) return false;
    if (!last.Get()->IsEOF()) strCode = GetFieldString(last.Get(), "LastCode");
    return true;
}

bool ReadOrderFinished(const CString& strOrderCode, bool& bFinished)
{
    bFinished = false;
    CFormRow order;
    if (!order.Open("SELECT Checked FROM ProduceOrder WHERE Code=%s", {strOrderCode})) return false;
    // A ProduceOrder with Checked at 2 is finished; 1 is merely checked. An order code that has no
    // row counts as not finished.
    bFinished = !order.IsEOF() && order.GetDouble("Checked") == 2;
    return true;
}

// Sums the page's lines at the prices now stored on them, whatever the checked state of the page.
// Once PriceLineAt has changed prices the result changes with them, so the moment of the call
// matters.
bool ReadPageValue(const CString& strPageCode, double& dValue)
{
    CFormRow page;
    if (!page.Open("SELECT SUM(Qty*Price) AS PageValue FROM InOutDtl WHERE InOutCode=%s",
                   {strPageCode}))
        return false;
    dValue = page.IsEOF() ? 0 : page.GetDouble("PageValue");
    return true;
}

// Refuses a change that would leave the order's receipts with more value than was put in.
// dPageBefore and dPageAfter are what the page itself puts in before and after the change. If the
// other pages balance at -80, a page going from 100 to 90 passes with 10 left, and one going from
// 100 to 0 is refused.
int TestProductionKeepsValue(const CCheckFrame& frame, const CString& strOrderCode,
                             double dPageBefore, double dPageAfter)
{
    // A page that gives as much as before, or more, cannot cause a shortage, so the balance is not
    // read. The 0.005 here and below lets rounding differences through.
    if (strOrderCode.IsEmpty() || dPageAfter >= dPageBefore - 0.005) return 1;
    double dLeft = 0;
    // The page is left out of the balance because dPageAfter stands for it in the next test;
    // counted in both places, it would hide a shortage.
    if (!ReadOrderValueLeft(strOrderCode, frame.Code(), dLeft)) return frame.FailAlone();
    if (dLeft + dPageAfter >= -0.005) return 1;
    CString strReceipt;
    if (!ReadLatestReceipt(strOrderCode, nullptr, CString(), strReceipt)) return frame.FailAlone();
    CString strText;
    // Without a checked receipt there is nothing the user could uncheck, so the message then
    // speaks of the order's issues instead.
    if (strReceipt.IsEmpty())
        strText.Format(TranslateText("Page(%s): the order %s's issues have carried in less value "
                                     "than this page gives back.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString());
    else
        strText.Format(TranslateText("Page(%s): the finished-goods receipt %s has brought the "
                                     "value of these goods in. Uncheck it first.")
                           .GetString(),
                       frame.Code().GetString(), strReceipt.GetString());
    return frame.Refuse(strText);
}

// Stops a change to a finished order and returns 1 for an open one. A page without an order has
// nothing to test and passes.
int TestOrderStillOpen(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (strOrderCode.IsEmpty()) return 1;
    bool bFinished = false;
    if (!ReadOrderFinished(strOrderCode, bFinished)) return frame.FailAlone();
    if (!bFinished) return 1;
    CString strText;
    strText.Format(TranslateText("Page(%s): the order %s is finished, all its goods have come "
                                 "in. Uncheck its last receipt first.")
                       .GetString(),
                   frame.Code().GetString(), strOrderCode.GetString());
    return frame.Refuse(strText);
}

namespace
{
// What one unit of a material of the bill is worth in the order's goods:
// what the order's checked takes carried of it (their lines' value over
// their quantity, less returns). A material nothing was issued for adds
// nothing: goods are never valued from materials that did not go in. A
// receipt without an order is valued at the material's current unit cost.
bool ReadBomMaterialCost(const CString& strOrderCode, const CString& strMateCode,
                         double dMatePrice, double& dCost, double& dIssued)
{
    // Both results start at zero, so a material that was not issued ends with cost 0 and quantity
    // 0, which ReadReceiptNeed can then report as short.
    dCost = 0;
    dIssued = 0;
    if (strOrderCode.IsEmpty())
    {
        dCost = dMatePrice;
        return true;
    }
    double dValue = 0;
    if (!SumIssuedMaterial(strOrderCode, strMateCode, dIssued, dValue)) return false;
    // Both figures must be positive: after returns the quantity can reach zero while some value
    // remains, and dividing then would fail or give a senseless cost. A value of 50 over 20 units
    // gives 2.50.
    if (dIssued > 0 && dValue > 0) dCost = dValue / dIssued;
    return true;
}

// One material of a product's bill as a receipt of the product at a work
// procedure uses it: per unit of the goods, waste included.
struct CBillShare
{
    CString mateCode;
    // The material's current price. ReadBomMaterialCost uses it for a receipt without an order and
    // ignores it otherwise.
    double dMatePrice = 0;
    double dOwn = 0;     // the step's own lines: every unit received needs them
    double dEarlier = 0; // the earlier steps' lines: the units no transfer brought in need them
};

// The item's bill at the line's work procedure, and the goods the order's
// transfers took into that step (the quantity and what they carried). The
// finished product ("AllWP") is the last step's goods, with the bill's
// lines that name no step; without a routing it uses the whole bill.
struct CStepBill
{
    std::vector<CBillShare> shares;
    // Both transfer figures stay zero for a first step, for an item without routing and for a
    // receipt without an order.
    double dTransferredQty = 0;
    double dTransferredValue = 0;
};

// Whether the order keeps the bill it was checked with (ProduceOrderBOM).
// An order checked before orders kept their bill, and a receipt without
// an order, read the product's bill as it is.
bool ReadOrderKeepsBill(const CString& strOrderCode, bool& bKept)
{
    bKept = false;
    if (strOrderCode.IsEmpty()) return true;
    CFormRow kept;
    if (!kept.Open("SELECT COUNT(*) AS Kept FROM ProduceOrderBOM WHERE ProduceOrderCode=%s",
                   {strOrderCode}))
        return false;
    // The decision is made for the order as a whole: one kept row of whatever product is enough to
    // read all its bills from ProduceOrderBOM, and a product with no rows there then has an empty
    // bill.
    bKept = !kept.IsEOF() && kept.GetDouble("Kept") > 0;
    return true;
}

bool ReadStepBill(const CString& strOrderCode, const CGoodsLine& line, CStepBill& bill)
{
    // Starts from an empty bill, finds the place of the line's work procedure in the routing,
    // sorts the bill's lines into the step's own and those of earlier steps, and last reads what
    // was transferred in from the step before.
    bill = CStepBill{};
    std::vector<CString> steps;
    if (!ReadItemSteps(strOrderCode, line, steps)) return false;
    const bool bFinished = line.wp.CompareNoCase("AllWP") == 0;
    int nStep = -1;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == line.wp) nStep = static_cast<int>(i);
    // ReadItemSteps drops "AllWP", so the loop above cannot find it; the finished product is put
    // on the last step here.
    if (bFinished && !steps.empty()) nStep = static_cast<int>(steps.size()) - 1;
    // Without a routing both sides are -1 and this is true, but the flag is used only where nStep
    // is zero or more.
    const bool bLastStep = nStep == static_cast<int>(steps.size()) - 1;
    auto stepOf = [&](const CString& strBomWP)
    {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == strBomWP) return static_cast<int>(i);
        return -1;
    };
    bool bKept = false;
    if (!ReadOrderKeepsBill(strOrderCode, bKept)) return false;
    // Need is the quantity per unit of product with waste added: 2 with a WasteRate of 5 becomes
    // 2.1. The two forms give the same columns, so the loop below serves both.
    CScopedSet bom(
        bKept ? OpenForm("SELECT BOM.WP, BOM.MateCode, Sum(BOM.Qty*(1+BOM.WasteRate/100)) AS "
                         "Need, MAX(Mate.Price) AS MatePrice FROM ProduceOrderBOM BOM LEFT JOIN "
                         "Mate ON BOM.MateCode = Mate.Code WHERE BOM.ProduceOrderCode=%s AND "
                         "BOM.ProdCode=%s GROUP BY BOM.WP, BOM.MateCode ORDER BY BOM.WP, "
                         "BOM.MateCode",
                         {strOrderCode, line.mateCode})
              : OpenForm("SELECT BOM.WP, BOM.MateCode, Sum(BOM.Qty*(1+BOM.WasteRate/100)) AS "
                         "Need, MAX(Mate.Price) AS MatePrice FROM BOM LEFT JOIN Mate ON "
                         "BOM.MateCode = Mate.Code WHERE BOM.ProdCode=%s GROUP BY BOM.WP, "
                         "BOM.MateCode ORDER BY BOM.WP, BOM.MateCode",
                         {line.mateCode}));
    if (!bom) return false;
    for (; !bom.Get()->IsEOF(); bom.Get()->MoveNext())
    {
        const CString strBomWP = GetFieldString(bom.Get(), "WP");
        const int nBomStep = stepOf(strBomWP);
        // With the steps A, B, C, a receipt at B owns the lines of B, has those of A as earlier
        // ones and skips C. A receipt at C or "AllWP" owns C and the lines whose work procedure is
        // not in the routing, with A and B earlier. When the step has no place in the routing,
        // "AllWP" owns the whole bill and another work procedure only the lines that name it.
        const bool bOwn = nStep < 0 ? bFinished || strBomWP == line.wp
                                    : nBomStep == nStep || (bLastStep && nBomStep < 0);
        const bool bEarlier = !bOwn && nStep > 0 && nBomStep >= 0 && nBomStep < nStep;
        if (!bOwn && !bEarlier) continue;
        const CString strMateCode = GetFieldString(bom.Get(), "MateCode");
        auto it = std::find_if(bill.shares.begin(), bill.shares.end(),
                               [&](const CBillShare& s) { return s.mateCode == strMateCode; });
        // A material used in several steps has several rows but gets one share, with dOwn and
        // dEarlier filled side by side. The needs and costs are therefore worked out once per
        // material.
        if (it == bill.shares.end())
        {
            bill.shares.push_back({strMateCode, GetFieldDouble(bom.Get(), "MatePrice")});
            it = bill.shares.end() - 1;
        }
        (bOwn ? it->dOwn : it->dEarlier) += GetFieldDouble(bom.Get(), "Need");
    }
    // A first step has no step before it that could transfer goods, and this return also keeps the
    // index nStep - 1 below in range.
    if (nStep <= 0 || strOrderCode.IsEmpty()) return true;
    // The goods taken into this step are the same item as it left the step before, so the takes
    // are looked up at that step's name and not at line.wp.
    return SumItemLines(strOrderCode, line, steps[nStep - 1], kTakeKinds, bill.dTransferredQty,
                        bill.dTransferredValue);
}

// Of dReceived units of a step's goods, those no transfer into the step
// brought in: they were typed in by hand (or the goods were made outside)
// and carry the earlier steps' materials themselves.
double UntransferredQty(const CStepBill& bill, double dReceived)
{
    // Of 10 received with 6 transferred in, 4 remain. A negative transferred quantity counts as
    // none, so the result stays between zero and what was received.
    return std::max(0.0, dReceived - std::max(0.0, bill.dTransferredQty));
}

// The bill of one order item (its key without a quantity) kept for a check.
struct COrderItemBill
{
    CGoodsLine item;
    CStepBill bill;
};

bool SameItem(const CGoodsLine& a, const CGoodsLine& b)
{
    // Quantity and price are left out on purpose, so lines of the same goods share one bill. The
    // work procedure belongs to the comparison because the bill is split by step.
    return a.saleCode == b.saleCode && a.topProdCode == b.topProdCode &&
           a.parentMateCode == b.parentMateCode && a.mateCode == b.mateCode && a.lot == b.lot &&
           a.wp == b.wp;
}
} // namespace

// The bills and issued materials a check has read, and the order's need.
struct COrderNeed::CReadRows
{
    // Filled by ReadBill as items are asked for. Entries are found again by index, since the
    // vector may move its elements when it grows.
    std::vector<COrderItemBill> bills;
    // What the order's takes carried of a material: quantity and unit cost.
    struct CIssued
    {
        CString mateCode;
        double dQty = 0;
        double dCost = 0;
    };
    std::vector<CIssued> issued;
    // One entry per material with the quantity the order's receipts need of it, filled once by
    // ReadNeeds.
    std::vector<std::pair<CString, double>> needs;
};

// Reads nothing yet; the rows are fetched at the first question and kept for the life of the
// object. An object therefore describes the books as they were at its first reads and should not
// outlive the check it was made for.
COrderNeed::COrderNeed(const CString& strOrderCode, const CString& strPageCode)
    : m_strOrderCode(strOrderCode), m_strPageCode(strPageCode),
      m_pRows(std::make_unique<CReadRows>())
{
}

// Defined here, below CReadRows, because deleting the rows needs the complete type.
COrderNeed::~COrderNeed() = default;

// Gives the index of the item's bill, reading it at the first request. When the search fails,
// nBill equals the size of the vector, which is the index the new entry gets from push_back. A
// failed read stores nothing.
bool COrderNeed::ReadBill(const CGoodsLine& line, size_t& nBill)
{
    std::vector<COrderItemBill>& bills = m_pRows->bills;
    for (nBill = 0; nBill < bills.size(); ++nBill)
        if (SameItem(bills[nBill].item, line)) return true;
    COrderItemBill read{line, {}};
    if (!ReadStepBill(m_strOrderCode, line, read.bill)) return false;
    bills.push_back(std::move(read));
    return true;
}

// Keeps the issued quantity and cost per material, so a material that occurs in several products
// is summed once in the database.
bool COrderNeed::ReadIssued(const CString& strMateCode, double dMatePrice, double& dCost,
                            double& dIssued)
{
    for (const CReadRows::CIssued& i : m_pRows->issued)
        if (i.mateCode == strMateCode)
        {
            dCost = i.dCost;
            dIssued = i.dQty;
            return true;
        }
    if (!ReadBomMaterialCost(m_strOrderCode, strMateCode, dMatePrice, dCost, dIssued))
        return false;
    // CIssued holds the quantity before the cost, the reverse of the order of the output
    // parameters.
    m_pRows->issued.push_back({strMateCode, dIssued, dCost});
    return true;
}

// The order's checked receipts of all its items (net of produce returns),
// with the page's own lines, each need of a material summed (CBillShare's
// rule per item and work procedure). Two products of one order share its
// takes: each needs its own part of them. Read once: the receipts a check
// posts are not checked until its end, so the sum does not move meanwhile.
bool COrderNeed::ReadNeeds(const CGoodsLine& added, double dAddedQty)
{
    // The line added by the first call stays part of the result and the arguments of later calls
    // are ignored, so another added line needs another COrderNeed.
    if (m_bNeedsRead) return true;
    std::vector<std::pair<CGoodsLine, double>> items;
    {
        static const CString strSelect =
            "SELECT InOutDtl.SaleCode, InOutDtl.TopProdCode, InOutDtl.ParentMateCode, "
            "InOutDtl.MateCode, InOutDtl.Lot, InOutDtl.WP, SUM(CASE WHEN InOut.TypeCode IN "
            "('16','65536') THEN InOutDtl.Qty ELSE -InOutDtl.Qty END) AS NetQty FROM InOutDtl "
            "INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE (InOut.Checked=%f OR "
            "InOut.Code=%s) AND InOut.TypeCode IN (%s,%s,%s,%s) AND InOut.PageCode=%s ";
        static const CString strGroup =
            "GROUP BY InOutDtl.SaleCode, InOutDtl.TopProdCode, InOutDtl.ParentMateCode, "
            "InOutDtl.MateCode, InOutDtl.Lot, InOutDtl.WP";
        // Keeps the pages whose latest journal row lies before the cutoff. A page without journal
        // rows stands at 0 and so comes before every positive cutoff.
        static const CString strBefore =
            strSelect +
            "AND COALESCE((SELECT MAX(j.ID) FROM StockInOutTrans j WHERE "
            "j.InOutCode=InOut.Code), 0)<%f " +
            strGroup;
        static const CString strAll = strSelect + strGroup;
        // A cutoff of zero means no limit. The cutoff is the last value because its condition
        // follows the shared part of the select.
        CScopedSet received(
            m_dJournalCutoff > 0
                ? OpenForm(strBefore.GetString(), {1.0, m_strPageCode, "16", "65536", "512",
                                                   "131072", m_strOrderCode, m_dJournalCutoff})
                : OpenForm(strAll.GetString(),
                           {1.0, m_strPageCode, "16", "65536", "512", "131072", m_strOrderCode}));
        if (!received) return false;
        for (; !received.Get()->IsEOF(); received.Get()->MoveNext())
        {
            CGoodsLine item;
            item.saleCode = GetFieldString(received.Get(), "SaleCode");
            item.topProdCode = GetFieldString(received.Get(), "TopProdCode");
            item.parentMateCode = GetFieldString(received.Get(), "ParentMateCode");
            item.mateCode = GetFieldString(received.Get(), "MateCode");
            item.lot = GetFieldString(received.Get(), "Lot");
            item.wp = GetFieldString(received.Get(), "WP");
            items.emplace_back(item, GetFieldDouble(received.Get(), "NetQty"));
        }
    }
    // An item already in the list has the quantity added to it, so its transfers are set against
    // the total and not against two separate parts. A quantity of zero for an unknown item adds
    // nothing, which is how ReadMaterialNeeds asks for the books as they are.
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const auto& item) { return SameItem(item.first, added); });
    if (found != items.end())
        found->second += dAddedQty;
    else if (dAddedQty != 0)
        items.emplace_back(added, dAddedQty);
    std::vector<std::pair<CString, double>>& needs = m_pRows->needs;
    for (const auto& [item, dReceived] : items)
    {
        // An item whose returns equal or outweigh its receipts needs nothing; without this test it
        // would lower the need of the other products.
        if (dReceived <= 0) continue;
        size_t nBill = 0;
        if (!ReadBill(item, nBill)) return false;
        // The reference is good until the next ReadBill, which may move the vector's elements;
        // that call comes only in the next round of the outer loop.
        const CStepBill& bill = m_pRows->bills[nBill].bill;
        const double dUntransferred = UntransferredQty(bill, dReceived);
        for (const CBillShare& share : bill.shares)
        {
            // The step's own materials are needed for all units, the earlier steps' for the units
            // that were not transferred in. With 10 received, 6 transferred, 2 per unit of its own
            // and 3 from earlier steps, the need is 10*2 + 4*3 = 32.
            const double dNeed = dReceived * share.dOwn + dUntransferred * share.dEarlier;
            auto it = std::find_if(needs.begin(), needs.end(),
                                   [&](const auto& n) { return n.first == share.mateCode; });
            if (it == needs.end())
                needs.emplace_back(share.mateCode, dNeed);
            else
                it->second += dNeed;
        }
    }
    // Set only when all items have been worked through, so a failed read is not remembered as an
    // answer.
    m_bNeedsRead = true;
    return true;
}

// Gives the needs without adding a line; the blank item with quantity 0 leaves the list of
// receipts unchanged. The caller gets a copy.
bool COrderNeed::ReadMaterialNeeds(std::vector<std::pair<CString, double>>& needs)
{
    if (!ReadNeeds(CGoodsLine{}, 0)) return false;
    needs = m_pRows->needs;
    return true;
}

// Works out the unit cost of a received line from its bill, and the first material the order has
// issued too little of. dReceivedQty is the quantity received so far with this line in it. A
// shortage is not a failure: it is named in need.strShortGoods, and the function still returns
// true.
bool COrderNeed::ReadReceiptNeed(const CGoodsLine& line, double dReceivedQty, CReceiptNeed& need)
{
    need = CReceiptNeed{};
    // A page without a code is no page on the books yet: its line is added.
    size_t nBill = 0;
    if ((!m_strOrderCode.IsEmpty() && !ReadNeeds(line, m_strPageCode.IsEmpty() ? line.qty : 0)) ||
        !ReadBill(line, nBill))
        return false;
    const CStepBill& bill = m_pRows->bills[nBill].bill;
    // The units of this line that the step's transfers brought in carry
    // what the transfers carried; the rest carry the earlier steps'
    // materials (a receipt typed by hand, goods made outside).
    const double dBefore = dReceivedQty - line.qty;
    // Earlier receipts use up the transfers first. With 6 transferred and 10 received including
    // this line of 5, 5 came before, so 1 unit of the line is covered and its share is 0.2. The
    // upper bound is held at zero or more because std::clamp needs its bounds in order.
    const double dCovered =
        m_strOrderCode.IsEmpty()
            ? 0
            : std::clamp(bill.dTransferredQty - dBefore, 0.0, std::max(0.0, line.qty));
    const double dCoveredShare = line.qty > 0 ? dCovered / line.qty : 0;
    for (const CBillShare& share : bill.shares)
    {
        double dMateCost = 0, dIssued = 0;
        if (!ReadIssued(share.mateCode, share.dMatePrice, dMateCost, dIssued)) return false;
        // With the covered share of 0.2, 2 per unit of the step's own and 3 from earlier steps, a
        // unit carries 2 + 0.8*3 = 4.4 of the material.
        const double dPerUnit = share.dOwn + (1 - dCoveredShare) * share.dEarlier;
        need.dUnitCost += dPerUnit * dMateCost;
        // The first short material is kept and the later ones are not looked at, but the loop goes
        // on because the unit cost needs every share.
        if (m_strOrderCode.IsEmpty() || dPerUnit <= 0 || !need.strShortGoods.IsEmpty()) continue;
        // The need compared here is that of all products of the order, since they draw on the same
        // issues; this line's own need could be covered while the order as a whole is short.
        for (const auto& [strMate, dNeeded] : m_pRows->needs)
            if (strMate == share.mateCode && dNeeded > 0 && QtyExceeds(dNeeded, dIssued))
            {
                need.strShortGoods = strMate;
                need.dTaken = dIssued;
                need.dNeeded = dNeeded;
            }
    }
    // The covered part brings its value from the step before: 6 units transferred at 60 are worth
    // 10 each, and a share of 0.2 adds 2 to the unit cost.
    if (bill.dTransferredQty > 0)
        need.dUnitCost += dCoveredShare * bill.dTransferredValue / bill.dTransferredQty;
    return true;
}

// Finds what a unit of the material still in production is worth, by replaying the order's takes,
// returns and receipts in journal order. A take of 10 at 2, receipts needing 4, then a take of 10
// at 4: the receipts took 8, so 16 units worth 52 remain, 3.25 each. The plain average of the
// takes would say 3. The page strPageCode is not among the moves.
bool ReadMaterialUnitInProduction(const CString& strOrderCode, const CString& strPageCode,
                                  const CString& strMateCode, double& dUnit)
{
    dUnit = 0;
    // The order's checked takes and returns of the material, each page at
    // its latest check in the stock journal (a page without journal rows
    // first).
    struct CMove
    {
        // The ID of the page's latest journal row, used as its place in time and as the cutoff for
        // the receipts before it.
        double dAt = 0;
        double dQty = 0;
        double dValue = 0;
    };
    std::vector<CMove> moves;
    {
        CScopedSet rows(OpenForm(
            "SELECT COALESCE((SELECT MAX(j.ID) FROM StockInOutTrans j WHERE "
            "j.InOutCode=InOut.Code), 0) AS MovedAt, SUM(CASE WHEN InOut.TypeCode='256' THEN "
            "-InOutDtl.Qty ELSE InOutDtl.Qty END) AS SumOfQty, SUM(CASE WHEN InOut.TypeCode='256' "
            "THEN -InOutDtl.Qty*InOutDtl.Price ELSE InOutDtl.Qty*InOutDtl.Price END) AS "
            "SumOfValue FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
            "InOut.Checked=%f AND InOut.Code<>%s AND InOut.TypeCode IN (%s,%s,%s,%s) AND "
            "InOut.PageCode=%s AND InOutDtl.MateCode=%s AND InOutDtl.WP=%s GROUP BY InOut.Code "
            "ORDER BY MovedAt",
            {1.0, strPageCode, "128", "32768", "1024", "256", strOrderCode, strMateCode, "AllWP"}));
        if (!rows) return false;
        for (; !rows.Get()->IsEOF(); rows.Get()->MoveNext())
            moves.push_back({GetFieldDouble(rows.Get(), "MovedAt"),
                             GetFieldDouble(rows.Get(), "SumOfQty"),
                             GetFieldDouble(rows.Get(), "SumOfValue")});
    }
    // What the order's receipts checked before the journal row (all of
    // them for 0) needed of the material.
    auto readNeed = [&](double dBefore, double& dNeed)
    {
        dNeed = 0;
        // COrderNeed reads its needs once and keeps them, so each cutoff gets a fresh object.
        COrderNeed orderNeed(strOrderCode, strPageCode);
        orderNeed.CountPagesBefore(dBefore);
        std::vector<std::pair<CString, double>> needs;
        if (!orderNeed.ReadMaterialNeeds(needs)) return false;
        for (const auto& [strMate, dMateNeed] : needs)
            if (strMate == strMateCode) dNeed += dMateNeed;
        return true;
    };
    double dQty = 0, dValue = 0;     // the takes less the returns so far
    double dNeed = 0, dReceived = 0; // what the receipts so far needed, and took
    // Runs one round more than there are moves. The last round counts the receipts after the final
    // move, with no cutoff, and leaves before a move is added.
    for (size_t i = 0; i <= moves.size(); ++i)
    {
        // The receipts between the last move and this one took what they
        // needed at the unit the moves so far gave, as their checks
        // valued it.
        double dNeedThen = 0;
        // A move without journal rows stands at 0, which would switch the cutoff off and count all
        // receipts. The 0.5 keeps it on and lets through just the receipts that stand at 0 as
        // well.
        if (!moves.empty() &&
            !readNeed(i < moves.size() ? std::max(moves[i].dAt, 0.5) : 0, dNeedThen))
            return false;
        // This must come before the move is added: the receipts counted here were valued without
        // it. Only the growth of the need since the last round is priced, the rest being in
        // dReceived already.
        if (dQty > 0 && dValue > 0) dReceived += (dNeedThen - dNeed) * dValue / dQty;
        dNeed = dNeedThen;
        if (i == moves.size()) break;
        dQty += moves[i].dQty;
        dValue += moves[i].dValue;
    }
    // When the receipts needed all that was taken, nothing is left to divide by, and the average
    // of the takes stands in for the unit. With no quantity taken the unit stays 0.
    if (QtyExceeds(dQty, dNeed))
        dUnit = (dValue - dReceived) / (dQty - dNeed);
    else if (dQty > 0)
        dUnit = dValue / dQty;
    dUnit = std::max(0.0, dUnit);
    return true;
}

// For a single question. It reads everything anew, so a caller with many lines does better to keep
// one COrderNeed and ask that.
bool ReadReceiptNeed(const CString& strOrderCode, const CString& strPageCode,
                     const CGoodsLine& line, double dReceivedQty, CReceiptNeed& need)
{
    COrderNeed orderNeed(strOrderCode, strPageCode);
    return orderNeed.ReadReceiptNeed(line, dReceivedQty, need);
}

// Reads the order's balance without this page and keeps it. What the page's own lines have taken
// meanwhile is not in it; ReadReceivedValue subtracts that through dPageValue.
bool COrderNeed::ReadValueLeft(double& dLeft)
{
    if (!m_bValueLeftRead &&
        !ReadOrderValueLeft(m_strOrderCode, m_strPageCode, m_dValueLeft))
        return false;
    m_bValueLeftRead = true;
    dLeft = m_dValueLeft;
    return true;
}

// Sets the value a received line takes out of production. Normally it is the unit cost times the
// quantity, limited to what is left: 10 at 5 ask for 50, but with 60 left and a dPageValue of 20
// the line gets 40. For "AllWP" goods of a finished order the unit cost is set aside and the line
// takes the remainder.
bool ReadReceivedValue(COrderNeed& orderNeed, const CGoodsLine& line, double dUnitCost,
                       double dPageValue, double& dValue)
{
    dValue = dUnitCost * line.qty;
    const CString& strOrderCode = orderNeed.OrderCode();
    // Without an order there is no balance to limit the value, and a line without a positive
    // quantity takes nothing from one.
    if (strOrderCode.IsEmpty() || line.qty <= 0) return true;
    double dLeft = 0;
    bool bFinished = false;
    if (!orderNeed.ReadValueLeft(dLeft) ||
        !ReadOrderFinished(strOrderCode, bFinished))
        return false;
    dLeft = std::max(0.0, dLeft - dPageValue);
    if (bFinished && line.wp.CompareNoCase("AllWP") == 0)
    {
        // The goods a produce return gave back and no receipt brought in
        // again wait in production with their value: the receipts beyond
        // the quantity ordered are theirs. The rest is swept into the goods.
        double dOrdered = 0, dReceived = 0, dReceivedValue = 0, dReturned = 0,
               dReturnedValue = 0;
        CFormRow ordered;
        if (!ordered.Open("SELECT SUM(Qty) AS Ordered FROM ProduceOrderDtl WHERE "
                          "ProduceOrderCode=%s AND SaleCode=%s AND TopProdCode=%s AND "
                          "ParentMateCode=%s AND MateCode=%s AND Lot=%s AND WP IN ('AllWP', '')",
                          {strOrderCode, line.saleCode, line.topProdCode, line.parentMateCode,
                           line.mateCode, line.lot}) ||
            !SumItemLines(strOrderCode, line, line.wp, kReceiptKinds, dReceived,
                          dReceivedValue) ||
            !SumItemLines(strOrderCode, line, line.wp, kReturnKinds, dReturned,
                          dReturnedValue))
            return false;
        dOrdered = ordered.IsEOF() ? 0 : ordered.GetDouble("Ordered");
        // With 10 ordered, 10 received, 3 returned and this line bringing 2, 2 of the returned
        // units are in again and 1 still waits. If the returns were worth 30, 10 stays behind, and
        // of 40 left the line gets 30.
        const double dWaiting =
            std::max(0.0, dReturned - std::max(0.0, dReceived + line.qty - dOrdered));
        const double dHeld = dReturned > 0 ? dWaiting * dReturnedValue / dReturned : 0;
        dValue = std::max(0.0, dLeft - dHeld);
    }
    else if (dValue > dLeft)
        dValue = dLeft;
    return true;
}

// Builds the refusal from the shortage ReadReceiptNeed found, so it is to be called when
// need.strShortGoods is filled. The quantities are those of the whole order, not of the single
// line.
int RefuseIssueFirst(const CCheckFrame& frame, const CReceiptNeed& need)
{
    CString strText;
    strText.Format(TranslateText("Page(%s): its goods need %s of %s, and the order's issues have "
                                 "carried in %s. Issue them first.")
                       .GetString(),
                   frame.Code().GetString(), QtyText(need.dNeeded).GetString(),
                   need.strShortGoods.GetString(), QtyText(need.dTaken).GetString());
    return frame.Refuse(strText);
}

// Applies to an uncheck of a page with an order. A checked material return journalled after this
// page blocks it when it brought back the same material, either of the same lot or at a different
// price. A return of another lot at the same price does not depend on this page's value and is let
// through.
int TestReturnsValuedWithTake(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (frame.Direction() != -1 || strOrderCode.IsEmpty()) return 1;
    CString strReturn;
    {
        CScopedSet later(OpenForm(
            "SELECT MAX(r.Code) AS LastReturn FROM (InOut r INNER JOIN InOutDtl rd ON "
            "rd.InOutCode=r.Code) INNER JOIN InOutDtl td ON td.MateCode=rd.MateCode AND "
            "td.WP=rd.WP WHERE td.InOutCode=%s AND r.Checked=%f AND r.TypeCode=%s AND "
            "r.PageCode=%s AND rd.WP=%s AND (rd.Lot=td.Lot OR ABS(td.Price-rd.Price)>%f) AND "
            "(SELECT MAX(j.ID) FROM "
            "StockInOutTrans j WHERE j.InOutCode=r.Code)>(SELECT MAX(j.ID) FROM StockInOutTrans "
            "j WHERE j.InOutCode=%s)",
            {frame.Code(), 1.0, "256", strOrderCode, "AllWP", 0.00005, frame.Code()}));
        if (!later) return frame.FailAlone();
        if (!later.Get()->IsEOF()) strReturn = GetFieldString(later.Get(), "LastReturn");
    }
    if (strReturn.IsEmpty()) return 1;
    CString strText;
    strText.Format(TranslateText("Page(%s): the material return %s brought material back against "
                                 "this page's issue. Uncheck it first.")
                       .GetString(),
                   frame.Code().GetString(), strReturn.GetString());
    return frame.Refuse(strText);
}

// Moves the value of goods leaving the stock at the lot's own cost. strStockedWP says under which
// work procedure the lot is kept and may differ from line.wp, under which the line itself is
// priced.
int MoveReturnedGoodsValue(const CCheckFrame& frame, const CGoodsLine& line,
                           const CString& strStockedWP)
{
    if (frame.Direction() == 1)
    {
        double dCost = 0;
        // The chain stops at the first step that fails, so the line gets its price only after the
        // value has left the lot and the cost could be read.
        return AddLotTotalAtPrice(line.mateCode, line.lot, -line.qty, MissingLot::Uncosted,
                                  strStockedWP) &&
                       GetLotUnitCost(line.mateCode, line.lot, strStockedWP, dCost) &&
                       PriceLineAt(frame, line.mateCode, line.lot, line.wp, dCost)
                   ? 1
                   : 0;
    }
    // An uncheck gives back exactly what was posted, the quantity at the line's stored price; the
    // lot's cost may have moved since and would return a different value.
    return AddLotTotal(line.mateCode, line.lot, line.qty * line.price, &frame.Decimals(),
                       strStockedWP);
}

// On a check for an order, the goods go back at the value the order's own receipts brought in, not
// at the lot's average, so the order gets back what it gave. With 6 held worth 33, a return of 2
// moves 11 and is priced at 5.50. An uncheck, or a page without an order, goes the plain way of
// MoveReturnedGoodsValue.
int MoveOrderGoodsBack(const CCheckFrame& frame, const CString& strOrderCode,
                       const CGoodsLine& line, CPageMoves& pageMoves)
{
    if (frame.Direction() != 1 || strOrderCode.IsEmpty())
        return MoveReturnedGoodsValue(frame, line, line.wp);
    double dHeldQty = 0, dHeldValue = 0;
    if (!ReadItemGoodsHeld(strOrderCode, line, line.wp, dHeldQty, dHeldValue))
        return frame.FailAlone();
    if (line.qty <= 0) return MoveReturnedGoodsValue(frame, line, line.wp);
    double dValue = 0;
    if (!pageMoves.Take(HoldingKey(line, line.wp), line.qty, dHeldQty, dHeldValue, dValue))
    {
        CString strText;
        strText.Format(TranslateText("Page(%s): the order %s's receipts hold %s of %s (lot %s) at "
                                     "%s; %s cannot go back to it.")
                           .GetString(),
                       frame.Code().GetString(), strOrderCode.GetString(),
                       QtyText(std::max(0.0, dHeldQty)).GetString(), line.mateCode.GetString(),
                       line.lot.GetString(), line.wp.GetString(), QtyText(line.qty).GetString());
        return frame.Refuse(strText);
    }
    // The value is negative because the goods leave the lot; MoveLineValue prices the line from
    // its absolute amount.
    return MoveLineValue(frame, line, -dValue);
}

// A checked produce return counts as value put into the order, and receipts made since may have
// used it. Unchecking takes the whole page value away, hence the 0 as the page's value afterwards.
int TestReturnStillNeeded(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (frame.Direction() != -1) return 1;
    double dPageValue = 0;
    if (!ReadPageValue(frame.Code(), dPageValue)) return frame.FailAlone();
    return TestProductionKeepsValue(frame, strOrderCode, dPageValue, 0);
}

// Refuses to uncheck a receipt whose goods have been given back since. What counts is whether the
// other receipts still cover the returns: with 10 received, 4 of them on this line, returns of 5
// pass against the remaining 6, and returns of 7 do not.
int TestReceiptNotReturned(const CCheckFrame& frame, const CString& strOrderCode,
                           const CGoodsLine& line)
{
    if (frame.Direction() != -1 || strOrderCode.IsEmpty()) return 1;
    double dReceived = 0, dReturned = 0, dValue = 0;
    if (!SumItemLines(strOrderCode, line, line.wp, kReceiptKinds, dReceived, dValue) ||
        !SumItemLines(strOrderCode, line, line.wp, kReturnKinds, dReturned, dValue))
        return frame.FailAlone();
    // The page is still checked: its own line counts among the receipts.
    if (dReturned <= 0 || !QtyExceeds(dReturned, dReceived - line.qty)) return 1;
    // Here the work procedure stands before kItemCondition, the reverse of ReadLatestReceipt, so
    // line.wp goes before the order's code in the values.
    CString strForm = "SELECT MAX(InOut.Code) AS LastCode FROM InOut INNER JOIN InOutDtl ON "
                      "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
                      "('512','131072') AND InOutDtl.WP=%s AND ";
    strForm += kItemCondition;
    CString strReturn;
    {
        CScopedSet last(OpenForm(strForm.GetString(),
                                 {line.wp, strOrderCode, line.saleCode, line.topProdCode,
                                  line.parentMateCode, line.mateCode, line.lot}));
        if (!last) return frame.FailAlone();
        if (!last.Get()->IsEOF()) strReturn = GetFieldString(last.Get(), "LastCode");
    }
    CString strText;
    strText.Format(TranslateText("Page(%s): the produce return %s has given these goods back to "
                                 "production. Uncheck it first.")
                       .GetString(),
                   frame.Code().GetString(), strReturn.GetString());
    return frame.Refuse(strText);
}

// Tests whether the order's receipts could still be covered if this page's material were gone.
// With 20 issued, 8 on this page and a need of 15, the remaining 12 are too little and the page is
// refused. The direction is not looked at, so the caller must call it only when the material is
// leaving the order.
int TestMaterialStillNeeded(const CCheckFrame& frame, const CString& strOrderCode)
{
    if (strOrderCode.IsEmpty()) return 1;
    // Summed per material, so that two lines of the same material, perhaps of different lots, are
    // held against the need together and not one at a time.
    std::vector<std::pair<CString, double>> leaving;
    {
        CScopedSet lines(OpenForm("SELECT MateCode, SUM(Qty) AS Qty FROM InOutDtl WHERE "
                                  "InOutCode=%s AND WP='AllWP' GROUP BY MateCode",
                                  {frame.Code()}));
        if (!lines) return frame.FailAlone();
        for (; !lines.Get()->IsEOF(); lines.Get()->MoveNext())
            leaving.emplace_back(GetFieldString(lines.Get(), "MateCode"),
                                 GetFieldDouble(lines.Get(), "Qty"));
    }
    if (leaving.empty()) return 1;
    std::vector<std::pair<CString, double>> needs;
    COrderNeed orderNeed(strOrderCode, frame.Code());
    if (!orderNeed.ReadMaterialNeeds(needs)) return frame.FailAlone();
    for (const auto& [strMate, dLeaving] : leaving)
        for (const auto& [strNeeded, dNeeded] : needs)
        {
            // The needs hold one entry per material, so a leaving material meets at most one of
            // them; a material no receipt needs may leave freely.
            if (strNeeded != strMate || dNeeded <= 0) continue;
            double dIssued = 0, dValue = 0;
            if (!SumIssuedMaterial(strOrderCode, strMate, dIssued, dValue))
                return frame.FailAlone();
            if (!QtyExceeds(dNeeded, dIssued - dLeaving)) continue;
            CString strReceipt;
            if (!ReadLatestReceipt(strOrderCode, nullptr, CString(), strReceipt))
                return frame.FailAlone();
            CString strText;
            strText.Format(TranslateText("Page(%s): the order's receipts need %s of %s, and "
                                         "without this page its issues carry %s. Uncheck the "
                                         "receipt %s first.")
                               .GetString(),
                           frame.Code().GetString(), QtyText(dNeeded).GetString(),
                           strMate.GetString(), QtyText(dIssued - dLeaving).GetString(),
                           strReceipt.GetString());
            return frame.Refuse(strText);
        }
    return 1;
}
