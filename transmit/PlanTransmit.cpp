// The planning follow-ons: produce plans into produce and outsourcing
// orders, product requests into produce plans, and material requests into
// purchase pages.
#include "transmit/PageTransmit.h"

#include "common/DateText.h"
#include "common/LanguageTable.h"
#include "common/business/MateFields.h"
#include "common/business/MateRequest.h"
#include "common/business/MaterialList.h"
#include "common/business/PageTotal.h"
#include "common/business/RequestRow.h"
#include "common/db/OpenSet.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "transmit/ProductionRun.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns plan lines, product requests and material requests into orders, plans and purchase pages.
// Each routine builds a CTransmitRun first, reads its rows sorted by the page they belong to, and
// starts a page when the group handed to StartsNewPage changes. Lines are written under
// run.PageCode(), so a page header has to precede its lines. Totals and material lists follow the
// loop, once the lines are complete, and still belong to the run, so a failure there undoes the
// pages too. The helpers above the routines build the SQL or write one line.
constexpr const char* kNoOrderToMake = "Not Need to gernate pages or had been gernted before!";
constexpr const char* kNoPlanToMake = "Not Need to gernate PO pages again!";
constexpr UINT IDS_GENERATED_PLANS = 184;

// Origins of a material (Mate.FromType).
constexpr int kBought = 0;
constexpr int kPlannedOutside = 2;

CString Today()
{
    return DateTextFromToday(0);
}

// ---- Produce plan to produce orders ----

CString PlanLinesSql(const CString& strPOCode)
{
    // FromType leads the sort because POToProduceOrder groups by it; unsorted lines would switch
    // groups back and forth and split one order into several. The LEFT JOIN keeps plan lines
    // without a Mate row, which sort with type 0.
    return "Select PODtl.*, Mate.FromType, Mate.LastSuppCode From PODtl LEFT JOIN Mate ON "
           "PODtl.MateCode=Mate.Code  WHERE PODtl.POCode=" +
           SqlQuote(strPOCode) +
           "  ORDER BY COALESCE(Mate.FromType, 0), COALESCE(Mate.LastSuppCode, ''), PODtl.id ";
}

// The four codes that tell one need from another: the same material under another sale order, top
// product or parent is a separate item with its own pending quantity.
struct CPlanItem
{
    CString strSaleCode, strTopProdCode, strParentMateCode, strMateCode;
};

// What the plan's orders in any state but checked (1) hold of the item,
// this run's orders included.
bool ReadPendingQty(const CPlanItem& item, const CString& strPOCode, double& dPending)
{
    CString strSql;
    // The lot is not part of the filter, so orders of an item count whatever lot they carry.
    // Checked orders are left out; the caller takes the plan line's InFactQty off separately.
    strSql.Format(" SELECT Sum(ProduceOrderDtl.Qty) AS SumOfQty FROM ProduceOrderDtl INNER JOIN "
                  "ProduceOrder ON ProduceOrderDtl.ProduceOrderCode = ProduceOrder.Code  WHERE "
                  "ProduceOrder.Checked<>%d AND ProduceOrderDtl.SaleCode=%s AND "
                  "ProduceOrderDtl.TopProdCode=%s AND ProduceOrderDtl.ParentMateCode=%s AND "
                  "ProduceOrderDtl.MateCode=%s AND ProduceOrder.POCode=%s ",
                  1, SqlQuote(item.strSaleCode), SqlQuote(item.strTopProdCode),
                  SqlQuote(item.strParentMateCode), SqlQuote(item.strMateCode),
                  SqlQuote(strPOCode));
    return ReadSumOfQty(strSql, dPending);
}

CString ProduceOrderHeaderSql(const CString& strCode, const CString& strPOCode, int nTypeCode)
{
    CString strSql;
    strSql.Format("Insert Into ProduceOrder(Code, EmplCode, BeginDate, EndDate, POCode, TypeCode, "
                  "Notes) Values(%s,%s,%s,%s,%s,'%d',%s)",
                  SqlQuote(strCode), SqlQuote(""), SqlQuote(Today()), SqlQuote(Today()),
                  SqlQuote(strPOCode), nTypeCode, SqlQuote(TranslateText("Auto generate")));
    return strSql;
}

// Inserts the order line, or adds to the line of the same key the order
// already holds.
bool WriteOrderLine(CTransmitRun& run, CPageLineKeys& keys, const CPlanItem& item,
                    const CString& strLot, double dQty)
{
    // The lot belongs to the key as well, so one item under two lots gives two order lines. The
    // fields here and in the UPDATE's WHERE must stay the same set, or quantities would be added
    // to the wrong line.
    const CString strKey = JoinKey(
        {item.strSaleCode, item.strTopProdCode, item.strParentMateCode, item.strMateCode, strLot});
    CString strSql;
    // Nothing else feeds keys, so Holds itself has to account for the lines written earlier in the
    // run. The insert names no WP, so the update relies on the column receiving 'AllWP' by
    // default.
    if (keys.Holds(run.PageCode(), strKey))
        strSql.Format("UPDATE ProduceOrderDtl SET Qty=Qty+%f WHERE ProduceOrderCode=%s AND "
                      "SaleCode=%s AND TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s AND "
                      "Lot=%s AND WP='AllWP'",
                      dQty, SqlQuote(run.PageCode()), SqlQuote(item.strSaleCode),
                      SqlQuote(item.strTopProdCode), SqlQuote(item.strParentMateCode),
                      SqlQuote(item.strMateCode), SqlQuote(strLot));
    else
        strSql.Format("Insert Into ProduceOrderDtl(ProduceOrderCode, SaleCode, TopProdCode, "
                      "ParentMateCode, MateCode, Lot, Qty ) Values(%s, %s, %s, %s, %s, %s, %f)",
                      SqlQuote(run.PageCode()), SqlQuote(item.strSaleCode),
                      SqlQuote(item.strTopProdCode), SqlQuote(item.strParentMateCode),
                      SqlQuote(item.strMateCode), SqlQuote(strLot), dQty);
    return run.WriteLine(strSql);
}

// The totals and material lists of the made orders. A rebuild refused for
// a product without a bill of materials (shown) leaves the others; a failed
// statement fails the run.
bool CompleteOrders(const std::vector<CString>& orders)
{
    for (const CString& strCode : orders)
        if (!UpdateProduceOrderTotal(strCode) ||
            RebuildProduceMate(strCode) == RebuildResult::Failed)
            return false;
    return true;
}

// ---- Product requests to produce plans ----

CString RequestGroupsSql(const CString& strSaleCode)
{
    // RequestDate is part of the grouping, so an item requested for two dates comes back as two
    // rows and gets two plan lines, each with its own end date.
    return "SELECT SaleCode,TopProdCode,ParentMateCode,MateCode,RequestDate, SUM(NeedToAdd) AS "
           "SumOfNeedToAdd FROM ProdRequest WHERE ProdRequest.SaleCode=" +
           SqlQuote(strSaleCode) +
           " AND IsGenProducePlan<>1  GROUP BY SaleCode,TopProdCode,ParentMateCode,MateCode,"
           "RequestDate  ORDER BY ProdRequest.SaleCode, TopProdCode, ParentMateCode, MateCode, "
           "RequestDate ";
}

// Handed to WritePage by name, which supplies the new code; its signature has to stay a single
// code in, SQL text out.
CString PlanHeaderSql(const CString& strCode)
{
    CString strSql;
    strSql.Format("INSERT INTO PO(Code, EmplCode, BeginDate, EndDate, Notes, TypeCode) "
                  "Values(%s,%s,%s,%s,%s,'%d')",
                  SqlQuote(strCode), SqlQuote(""), SqlQuote(Today()), SqlQuote(Today()),
                  SqlQuote(TranslateText("Auto generate")), 0);
    return strSql;
}

// ---- Material requests to purchase pages ----

CString MaterialRequestsSql()
{
    CString strSql;
    // The test on FromType also drops requests whose material has no Mate row, since NULL does not
    // equal 0. Plan and supplier lead the sort because together they decide the page; COALESCE
    // puts a NULL supplier beside an empty one.
    strSql.Format("SELECT MateRequest.*,  Mate.FromType, Mate.LastSuppCode,Mate.LastPurcPrice,"
                  "Mate.Price,Mate.PurcAheadDay,Mate.PurcMinBatch,Mate.PurcQtyMultipleMinBatch  "
                  "FROM MateRequest LEFT JOIN Mate ON MateRequest.MateCode=Mate.Code  WHERE "
                  "Mate.FromType=%d  ORDER BY MateRequest.POCode, COALESCE(Mate.LastSuppCode, ''), "
                  "MateRequest.MateCode, MateRequest.SaleCode, MateRequest.TopProdCode, "
                  "MateRequest.ParentMateCode  ",
                  kBought);
    return strSql;
}

// The quantity to buy: at least the minimum batch, and with the multiple
// flag the next whole multiple of it. A batch of 0 or less sets no rule.
double ApplyMinBatch(double dQty, double dMinBatch, bool bMultiple)
{
    if (dMinBatch <= 0) return dQty;
    // Any smaller quantity is raised to the batch, even zero or a negative one, so the caller must
    // skip those first.
    if (dQty <= dMinBatch) return dMinBatch;
    if (!bMultiple) return dQty;
    // With a batch of 100, 250 gives floor(2.5 + 0.9999) = 3 batches, or 300, while 200 gives
    // floor(2.9999) = 2 and stays 200. Adding 0.9999 rather than rounding up means an excess of
    // less than 0.0001 of a batch does not cost another one.
    return std::floor(dQty / dMinBatch + 0.9999) * dMinBatch;
}

CString PurcHeaderSql(const CString& strCode, const CString& strPOCode, const CString& strDueDate,
                      const CString& strSuppCode, int nKind)
{
    CString strSql;
    // Total starts at 0 and is set by RecomputePurcTotal after the lines are written. PayDate
    // takes the same date that the lines get as ShipDate.
    strSql.Format("Insert Into Purc(Code, POCode, EmplCode, PurcDate, PayDate, SuppCode, Total, "
                  "Notes, TypeCode) Values(%s,%s,%s,%s,%s,%s, %f, %s, '%d')",
                  SqlQuote(strCode), SqlQuote(strPOCode), SqlQuote(""), SqlQuote(Today()),
                  SqlQuote(strDueDate), SqlQuote(strSuppCode), 0.0,
                  SqlQuote(TranslateText("Auto generate")), nKind);
    return strSql;
}

bool WritePurcLine(CTransmitRun& run, CPageLineKeys& keys, const CString& strMateCode,
                   const CString& strShipDate, double dQty, double dPrice)
{
    CString strSql;
    // A page holds one line per material. Requests for it from other sale orders or parents only
    // raise Qty; ship date and price stay as first inserted.
    if (keys.Holds(run.PageCode(), strMateCode))
        strSql.Format("UPDATE PurcDtl SET Qty=Qty+%f WHERE PurcCode=%s AND MateCode=%s ", dQty,
                      SqlQuote(run.PageCode()), SqlQuote(strMateCode));
    else
        strSql.Format("Insert Into PurcDtl(PurcCode, MateCode, ShipDate, Qty, Price)  "
                      "Values(%s, %s, %s, %f, %f)",
                      SqlQuote(run.PageCode()), SqlQuote(strMateCode), SqlQuote(strShipDate), dQty,
                      dPrice);
    return run.WriteLine(strSql);
}

} // namespace

// Compares what the plan needs of each item with what its unchecked orders already hold and orders
// the difference, so a repeated call orders only what has been added since.
BOOL CPageTransmit::POToProduceOrder(const CString& strPOCode, CString& strOutCode, int& nOutKind)
{
    CTransmitRun run(strOutCode, "PO", strPOCode);
    if (!run.IsOpen()) return FALSE;
    RecordsetPtr pLines = OpenSet(PlanLinesSql(strPOCode));
    bool bOneMateAtProduce = false;
    if (!pLines || !ReadUserOption("OneMateAtProduce", bOneMateAtProduce)) return run.Fail();
    CRunNeeds needs;
    CPageLineKeys keys;
    std::vector<CString> orders;
    for (; !pLines->IsEOF(); pLines->MoveNext())
    {
        const CPlanItem item{
            GetFieldString(pLines, "SaleCode"), GetFieldString(pLines, "TopProdCode"),
            GetFieldString(pLines, "ParentMateCode"), GetFieldString(pLines, "MateCode")};
        const int nFromType = GetFieldInt(pLines, "FromType");
        if (nFromType == kBought)
        {
            // Shown for each bought line before its quantity is looked at, so a line with nothing
            // left open is reported too.
            ShowFormatted(TranslateText("Caution: %s's FromType is to purchase, it will not be "
                                        "generated for Produce."),
                          item.strMateCode);
            continue;
        }
        // Lines of one item (under several end dates) meet its pending
        // quantity in turn.
        const double dOpen = GetFieldDouble(pLines, "Qty") - GetFieldDouble(pLines, "InFactQty");
        // The need is a running total per item, to match a pending quantity that includes this
        // run's own orders. With lines of 10 and 5 and nothing pending, the first orders 10; the
        // second then compares 15 with 10 pending and orders 5. Comparing 5 alone with 10 would
        // lose it.
        const double dNeed = needs.Add(JoinKey({item.strSaleCode, item.strTopProdCode,
                                                item.strParentMateCode, item.strMateCode}),
                                       dOpen);
        CString strLot;
        double dPending = 0;
        double dRemaining = 0;
        // Pending is read afresh for each line, because the line before may just have ordered the
        // same item.
        if (!run.NewestLot(item.strMateCode, strLot) ||
            !ReadPendingQty(item, strPOCode, dPending) ||
            !run.RemainingQty(item.strMateCode, dNeed, dPending, dRemaining))
            return run.Fail();
        // Skipped before StartsNewPage, so a group with nothing left to make gets no empty order.
        if (dRemaining <= 0) continue;

        // Type 2 gives kind 1; the other types that get this far, such as 1, give kind 0.
        const int nKind = nFromType == kPlannedOutside ? 1 : 0;
        CString strGroup;
        // Left empty under the option, which makes StartsNewPage begin an order for every line.
        // Otherwise the group is the type itself, and the sorted lines of one type share an order.
        if (!bOneMateAtProduce) strGroup.Format("%d", nFromType);
        if (run.StartsNewPage(strGroup))
        {
            if (!run.WritePage("ProduceOrder", nKind,
                               [&](const CString& strCode)
                               { return ProduceOrderHeaderSql(strCode, strPOCode, nKind); }))
                return run.Fail();
            // Overwritten with each new order, so it matches the code in strOutCode at the end; it
            // keeps the caller's value when no order is made.
            nOutKind = nKind;
            orders.push_back(run.PageCode());
        }
        if (!WriteOrderLine(run, keys, item, strLot, dRemaining)) return run.Fail();
    }
    CloseSet(pLines);
    // Waits for the end of the loop, since later lines may still add to the current order and its
    // total and materials depend on them.
    if (!CompleteOrders(orders)) return run.Fail();
    return run.Finish(kNoOrderToMake);
}

// Sums the unplanned requests per item and date, writes a plan line for each positive sum and
// marks the requests in the same run, so a failure leaves neither a plan nor a mark behind.
BOOL CPageTransmit::ProdRequestToPO(const CString& strSaleCode)
{
    // Declared before run so that it outlives it: the run writes the code of each plan into it,
    // and the offer at the end reads it.
    CString strLastPlan;
    // The requests of one order are planned under its row; those of no
    // order under none.
    CTransmitRun run(strLastPlan, strSaleCode.IsEmpty() ? nullptr : "Sale", strSaleCode);
    // Requests of no order have no order's row to lock: one station plans
    // requests at a time, and the next finds them marked.
    if (!run.IsOpen() || !run.HoldName("ProdRequest")) return run.Fail();
    RecordsetPtr pRequests = OpenSet(RequestGroupsSql(strSaleCode));
    bool bOneProdAtPO = false;
    if (!pRequests || !ReadUserOption("OneProdAtPO", bOneProdAtPO)) return run.Fail();
    std::vector<CString> plans;
    for (; !pRequests->IsEOF(); pRequests->MoveNext())
    {
        const CString strSale = GetFieldString(pRequests, "SaleCode");
        const CString strTop = GetFieldString(pRequests, "TopProdCode");
        const CString strParent = GetFieldString(pRequests, "ParentMateCode");
        const CString strMate = GetFieldString(pRequests, "MateCode");
        double dQty = GetFieldDouble(pRequests, "SumOfNeedToAdd");
        if (!RoundByQtyDot(strMate, &dQty, 1)) return run.Fail();
        // Tested after rounding, so a sum that rounds to zero writes no line and opens no plan,
        // but still reaches the mark below.
        if (dQty > 0)
        {
            // The constant text keeps the rows in one plan; the empty one starts a plan for each
            // grouped row.
            if (run.StartsNewPage(bOneProdAtPO ? "" : "plan"))
            {
                if (!run.WritePage("PO", 0, PlanHeaderSql)) return run.Fail();
                plans.push_back(run.PageCode());
            }
            // The plan line's end date is the request date; a request
            // without one ends with the plan, as the line's key needs a
            // date.
            const CString strEndDate = RequestDateText(GetFieldDate(pRequests, "RequestDate"));
            CString strLine;
            strLine.Format("Insert Into PODtl(POCode, SaleCode, TopProdCode, ParentMateCode, "
                           "MateCode, BeginDate, EndDate, Qty)  Values(%s, %s, %s, %s, %s, %s, "
                           "%s, %f)",
                           SqlQuote(run.PageCode()), SqlQuote(strSale), SqlQuote(strTop),
                           SqlQuote(strParent), SqlQuote(strMate), SqlQuote(Today()),
                           SqlQuote(strEndDate.IsEmpty() ? Today() : strEndDate), dQty);
            if (!run.WriteLine(strLine)) return run.Fail();
        }
        CString strMark;
        // There is no date in the condition, so the first date of an item marks its other dates
        // too. The loop works from the set opened before the first mark.
        strMark.Format("UPDATE ProdRequest SET IsGenProducePlan=1 WHERE SaleCode=%s AND "
                       "TopProdCode=%s AND ParentMateCode=%s AND MateCode=%s ",
                       SqlQuote(strSale), SqlQuote(strTop), SqlQuote(strParent), SqlQuote(strMate));
        if (!run.WriteLine(strMark)) return run.Fail();
    }
    CloseSet(pRequests);
    // Only Failed stops the run; a refused rebuild leaves its plan in place, as in CompleteOrders.
    for (const CString& strPlan : plans)
        if (RebuildPOMate(strPlan) == RebuildResult::Failed) return run.Fail();
    const int nPlans = run.PageCount();
    if (!run.Finish(kNoPlanToMake)) return FALSE;
    ShowCount(NumberedText(IDS_GENERATED_PLANS, "Caculate result:Generate %d produce plan!"),
              nPlans);
    OfferMadePage(kProducePlanView, strLastPlan);
    return TRUE;
}

// Nothing is compared with earlier purchases here: NeedToAdd, as CalcMateRequest leaves it, is
// taken as the open quantity. The rest is rounding, batch size and grouping by supplier and plan.
BOOL CPageTransmit::MateRequestToPurc(int nKind)
{
    CString strLastPage;
    // No source row is locked, because the run draws on the requests of every plan; the name held
    // below does that work.
    CTransmitRun run(strLastPage, nullptr, CString());
    // The requirement is rebuilt inside the run, under its name, so that a
    // second station waits, rebuilds it from what this one ordered, and
    // buys nothing twice.
    if (!run.IsOpen() || !run.HoldName("MateRequest") || !CalcMateRequest()) return run.Fail();
    // Opened only after CalcMateRequest, so the rows read are the rebuilt ones.
    RecordsetPtr pRequests = OpenSet(MaterialRequestsSql());
    if (!pRequests) return run.Fail();
    CPageLineKeys keys;
    std::vector<CString> pages;
    // Lives outside the loop because it is set when a page starts and reused for its later lines;
    // the material that opens the page decides the date.
    CString strDueDate;
    for (; !pRequests->IsEOF(); pRequests->MoveNext())
    {
        const CString strMate = GetFieldString(pRequests, "MateCode");
        double dPrice = GetFieldDouble(pRequests, "LastPurcPrice");
        // A last price within 0.0001 of zero counts as not set, and the material's Price takes its
        // place; 0.00005 is replaced, 0.01 is kept.
        if (dPrice > -0.0001 && dPrice < 0.0001) dPrice = GetFieldDouble(pRequests, "Price");
        double dQty = GetFieldDouble(pRequests, "NeedToAdd");
        if (!RoundByQtyDot(strMate, &dQty, 1)) return run.Fail();
        if (dQty <= 0) continue;
        // Applied to each request row before rows merge into a line: with a batch of 100, two rows
        // of 40 for one material on a page give 200.
        dQty = ApplyMinBatch(dQty, GetFieldDouble(pRequests, "PurcMinBatch"),
                             GetFieldInt(pRequests, "PurcQtyMultipleMinBatch") != 0);

        const CString strSupp = GetFieldString(pRequests, "LastSuppCode");
        const CString strPlan = GetFieldString(pRequests, "POCode");
        // Checked after the quantity, so the caution names only materials that really need buying.
        // The skip also comes before StartsNewPage and leaves the current page's group alone.
        if (strSupp.IsEmpty())
        {
            ShowFormatted(TranslateText("%s's LastSupp is net set, it will not be generate to "
                                        "Purchase Order!"),
                          strMate);
            continue;
        }
        if (run.StartsNewPage(JoinKey({strSupp, strPlan})))
        {
            // Paid the lead days before today, but never before today.
            strDueDate = DateTextFromToday(std::max(0, -GetFieldInt(pRequests, "PurcAheadDay")));
            // The header must be in place before the supplier's contact is copied to it, and ||
            // keeps that order; a negative result from the copy means failure.
            if (!run.WritePage("Purc", nKind,
                               [&](const CString& strCode) {
                                   return PurcHeaderSql(strCode, strPlan, strDueDate, strSupp,
                                                        nKind);
                               }) ||
                CopySuppContactToPurc(run.PageCode(), strSupp) < 0)
                return run.Fail();
            pages.push_back(run.PageCode());
        }
        if (!WritePurcLine(run, keys, strMate, strDueDate, dQty, dPrice)) return run.Fail();
    }
    CloseSet(pRequests);
    for (const CString& strPage : pages)
        if (!RecomputePurcTotal(strPage)) return run.Fail();
    const int nPages = run.PageCount();
    // Handled apart from the usual end because Commit, unlike Finish in the other routines, is
    // wanted here even without a page.
    if (nPages == 0)
    {
        // Nothing to buy: the rebuilt requirement is kept all the same.
        if (!run.Commit()) return FALSE;
        AfxMessageBox(TranslateText(nKind == 1
                                        ? "Caculate result:No need to generate any purchase order!"
                                        : "Caculate result:No need to generate any purchase enquire!"),
                      MB_OK);
        return FALSE;
    }
    // The count and the offer wait for the commit, so pages that were not kept are never announced
    // or opened.
    if (!run.Commit()) return FALSE;
    ShowCount(TranslateText(nKind == 1 ? "Caculate result:Generate %d purchase order!"
                                       : "Caculate result:Generate %d purchase enquire!"),
              nPages);
    OfferMadePage(kPurcOrderView, strLastPage);
    return TRUE;
}
