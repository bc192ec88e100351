// What a produce order's pages moved of the goods they hold for it, weighed
// against what its other pages carried: a lot shared by finished goods, an
// earlier batch and a step's goods keeps each one's value apart only when
// these hold.
#include "testing/reconciliation/OrderHoldings.h"

#include "platform/data/Recordset.h"
#include "testing/reconciliation/StockJournalReading.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace stock_reconciliation
{
namespace
{
// The unit values one kind of an order's lines carried of one key: the
// least, the most and the quantity.
struct CUnitValues
{
    double dLeast = 0;
    double dMost = 0;
    double dQty = 0;

    void Add(double dUnit, double dQty)
    {
        dLeast = this->dQty > 0 ? std::min(dLeast, dUnit) : dUnit;
        dMost = this->dQty > 0 ? std::max(dMost, dUnit) : dUnit;
        this->dQty += dQty;
    }
    // All the lines carried one unit value: what the holding is worth a
    // unit whatever order they came in.
    bool OneValue() const { return dMost - dLeast <= 1e-6 * std::max(1.0, std::fabs(dMost)); }
};

bool SameUnitValue(double a, double b)
{
    return std::fabs(a - b) <= 5e-5 + 1e-6 * std::fabs(b);
}

// An order item's goods (or a lot's material) at a work procedure: order,
// sale, top product, parent, material, lot, work procedure.
using CHoldingKey = std::tuple<std::string, std::string, std::string, std::string, std::string,
                               std::string, std::string>;

CHoldingKey HoldingOf(Recordset& rs, bool bItem)
{
    return {CodeKey(Text(rs, "OrderCode")),
            bItem ? Text(rs, "SaleCode") : std::string(),
            bItem ? Text(rs, "TopProdCode") : std::string(),
            bItem ? Text(rs, "ParentMateCode") : std::string(),
            CodeKey(Text(rs, "MateCode")),
            CodeKey(Text(rs, "Lot")),
            CodeKey(Text(rs, "WP"))};
}
} // namespace

namespace
{
// The step goods that outsourcing makes shared: the goods of an item at a
// work procedure that a produce order has done outside, or whose next step
// it has done outside, come in and go on through outsourcing orders, which
// name no produce order; every outsourcing order's pages of the goods and
// those of such produce orders hold them together. A produce order's step
// is done outside when its routing sends it out or an outsourcing order has
// a line of the item and lot at it, whoever's routing names the step. The
// keys have no order.
struct CSharedSteps
{
    std::set<std::string> outsourcingOrders;
    std::set<CHoldingKey> outsourcedSteps; // item, work procedure (no order)
    std::set<CHoldingKey> producedOrders;  // order, item, work procedure

    void Read(const ConnectionPtr& pConnection)
    {
        Recordset orders;
        orders.Open("SELECT Code FROM ProduceOrder WHERE TypeCode='1'", pConnection);
        for (; !orders.IsEOF(); orders.MoveNext())
            outsourcingOrders.insert(CodeKey(Text(orders, "Code")));
        Recordset lines;
        lines.Open("SELECT '' AS OrderCode, ProduceOrderDtl.SaleCode AS SaleCode, "
                   "ProduceOrderDtl.TopProdCode AS TopProdCode, ProduceOrderDtl.ParentMateCode AS "
                   "ParentMateCode, ProduceOrderDtl.MateCode AS MateCode, ProduceOrderDtl.Lot AS "
                   "Lot, ProduceOrderDtl.WP AS WP FROM ProduceOrderDtl INNER JOIN ProduceOrder ON "
                   "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
                   "ProduceOrder.TypeCode='1'",
                   pConnection);
        for (; !lines.IsEOF(); lines.MoveNext())
            outsourcedSteps.insert(HoldingOf(lines, true));
        Recordset rs;
        rs.Open("SELECT ProduceOrderCode AS OrderCode, SaleCode, TopProdCode, ParentMateCode, "
                "MateCode, Lot, WP, ProduceType FROM ProduceFinishDtl ORDER BY ProduceOrderCode, "
                "SaleCode, TopProdCode, ParentMateCode, MateCode, Lot, ID",
                pConnection);
        CHoldingKey previous;
        bool bHasPrevious = false;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CHoldingKey step = HoldingOf(rs, true);
            const bool bSameItem = bHasPrevious && ItemOf(previous) == ItemOf(step);
            if (Number(rs, "ProduceType") != 0 || outsourcedSteps.count(WithoutOrder(step)))
            {
                producedOrders.insert(step);
                if (bSameItem) producedOrders.insert(previous);
            }
            previous = step;
            bHasPrevious = true;
        }
    }
    // The holding key of an order's goods; a shared holding drops the order.
    CHoldingKey PoolOf(const CHoldingKey& key) const
    {
        if (!outsourcingOrders.count(std::get<0>(key)) && !producedOrders.count(key)) return key;
        return WithoutOrder(key);
    }

private:
    static CHoldingKey ItemOf(CHoldingKey key)
    {
        std::get<6>(key).clear();
        return key;
    }
    static CHoldingKey WithoutOrder(CHoldingKey key)
    {
        std::get<0>(key).clear();
        return key;
    }
};

// What the pages of one holding moved.
struct CHoldingMoves
{
    double dReceived = 0, dHeldQty = 0, dHeldValue = 0, dBrought = 0, dMoved = 0;
};

std::string Named(const CHoldingKey& key)
{
    const std::string& strOrder = std::get<0>(key);
    return (strOrder.empty() ? std::string("the outsourced step's orders")
                             : "produce order " + strOrder) +
           ": " + std::get<4>(key) + " (lot " + std::get<5>(key) + ") at " + std::get<6>(key);
}
} // namespace

void CheckStepGoodsTakenOn(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    CSharedSteps shared;
    shared.Read(pConnection);
    std::map<CHoldingKey, CHoldingMoves> holdings;
    Recordset rs;
    rs.Open("SELECT InOut.PageCode AS OrderCode, InOutDtl.SaleCode AS SaleCode, "
            "InOutDtl.TopProdCode AS TopProdCode, InOutDtl.ParentMateCode AS ParentMateCode, "
            "InOutDtl.MateCode AS MateCode, InOutDtl.Lot AS Lot, InOutDtl.WP AS WP, SUM(CASE "
            "WHEN InOut.TypeCode IN ('16','65536') THEN InOutDtl.Qty ELSE 0 END) AS Received, "
            "SUM(CASE WHEN InOut.TypeCode IN ('16','65536') THEN InOutDtl.Qty ELSE -InOutDtl.Qty "
            "END) AS HeldQty, SUM(CASE WHEN InOut.TypeCode='65536' THEN "
            "InOutDtl.Qty*InOutDtl.Price+COALESCE(InOutDtl.MateValue,0) WHEN InOut.TypeCode='16' "
            "THEN InOutDtl.Qty*InOutDtl.Price ELSE -InOutDtl.Qty*InOutDtl.Price END) AS "
            "HeldValue, SUM(CASE WHEN InOut.TypeCode IN ('16','65536') THEN "
            "InOutDtl.Qty*InOutDtl.Price+COALESCE(InOutDtl.MateValue,0) ELSE 0 END) AS "
            "Brought, SUM(ABS(InOutDtl.Qty)) AS Moved FROM InOutDtl INNER JOIN InOut ON "
            "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
            "('16','65536','128','32768','512','131072') AND InOutDtl.WP<>'AllWP' AND "
            "InOut.PageCode<>'' GROUP BY InOut.PageCode, InOutDtl.SaleCode, InOutDtl.TopProdCode, "
            "InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot, InOutDtl.WP",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CHoldingMoves& moves = holdings[shared.PoolOf(HoldingOf(rs, true))];
        moves.dReceived += Number(rs, "Received");
        moves.dHeldQty += Number(rs, "HeldQty");
        moves.dHeldValue += Number(rs, "HeldValue");
        moves.dBrought += Number(rs, "Brought");
        moves.dMoved += Number(rs, "Moved");
    }
    for (const auto& [key, moves] : holdings)
    {
        if (moves.dReceived <= kQtyTolerance || std::fabs(moves.dHeldQty) > kQtyTolerance)
            continue;
        if (std::fabs(moves.dHeldValue) <= 0.005 + 0.0005 * moves.dMoved) continue;
        problems.push_back(Named(key) + ": its receipts brought in " + Figure(moves.dBrought) +
                           " and its goods are all taken on, but its transfers and returns took "
                           "out " +
                           Figure(moves.dBrought - moves.dHeldValue));
    }
}

void CheckReturnsAtOrderValue(const ConnectionPtr& pConnection,
                              std::vector<std::string>& problems)
{
    // What the order's takes carried of each lot, and its receipts of each
    // item's goods, a unit.
    std::map<CHoldingKey, CUnitValues> taken, received;
    {
        Recordset rs;
        rs.Open("SELECT InOut.PageCode AS OrderCode, InOut.TypeCode AS Kind, InOutDtl.SaleCode AS "
                "SaleCode, InOutDtl.TopProdCode AS TopProdCode, InOutDtl.ParentMateCode AS "
                "ParentMateCode, InOutDtl.MateCode AS MateCode, InOutDtl.Lot AS Lot, InOutDtl.WP "
                "AS WP, InOutDtl.Qty AS Qty, InOutDtl.Price AS Price, "
                "COALESCE(InOutDtl.MateValue,0) AS MateValue FROM InOutDtl INNER JOIN InOut ON "
                "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
                "('128','32768','1024','16','65536') AND InOut.PageCode<>'' AND InOutDtl.Qty>0",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strKind = Text(rs, "Kind");
            const double dQty = Number(rs, "Qty");
            if (strKind == "16" || strKind == "65536")
                received[HoldingOf(rs, true)].Add(
                    Number(rs, "Price") + (strKind == "65536" ? Number(rs, "MateValue") / dQty : 0),
                    dQty);
            else
                taken[HoldingOf(rs, false)].Add(Number(rs, "Price"), dQty);
        }
    }
    Recordset rs;
    rs.Open("SELECT InOut.Code AS Code, InOut.PageCode AS OrderCode, InOut.TypeCode AS Kind, "
            "InOutDtl.SaleCode AS SaleCode, InOutDtl.TopProdCode AS TopProdCode, "
            "InOutDtl.ParentMateCode AS ParentMateCode, InOutDtl.MateCode AS MateCode, "
            "InOutDtl.Lot AS Lot, InOutDtl.WP AS WP, InOutDtl.Qty AS Qty, InOutDtl.Price AS Price "
            "FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
            "InOut.Checked=1 AND InOut.TypeCode IN ('256','512') AND InOut.PageCode<>'' AND "
            "InOutDtl.Qty>0 ORDER BY InOut.Code, InOutDtl.MateCode",
            pConnection);
    // A produce return is judged only while the order's receipts brought in
    // all the goods its returns gave back.
    std::map<CHoldingKey, double> givenBack;
    std::vector<std::tuple<CHoldingKey, std::string, double>> goodsReturns;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::string strLine = "stock page " + Text(rs, "Code") + ", " +
                                    Text(rs, "MateCode") + " (lot " + Text(rs, "Lot") + ", " +
                                    Text(rs, "WP") + ")";
        const double dPrice = Number(rs, "Price");
        if (Text(rs, "Kind") == "512")
        {
            const CHoldingKey key = HoldingOf(rs, true);
            givenBack[key] += Number(rs, "Qty");
            goodsReturns.emplace_back(key, strLine, dPrice);
            continue;
        }
        // The material itself comes back at the order's issued average
        // (CheckMaterialReturnsAtIssuedAverage), whatever its lot.
        const bool bMaterial = CodeKey(Text(rs, "WP")) == CodeKey("AllWP");
        const auto it = taken.find(HoldingOf(rs, false));
        if (it == taken.end())
            problems.push_back(strLine + " comes back to order " + Text(rs, "OrderCode") +
                               ", whose takes never carried that lot");
        else if (!bMaterial && it->second.OneValue() && !SameUnitValue(dPrice, it->second.dLeast))
            problems.push_back(strLine + " comes back to order " + Text(rs, "OrderCode") + " at " +
                               Figure(dPrice) + " a unit, its takes carried " +
                               Figure(it->second.dLeast));
    }
    for (const auto& [key, strLine, dPrice] : goodsReturns)
    {
        const auto it = received.find(key);
        if (it == received.end() || !it->second.OneValue() ||
            givenBack[key] > it->second.dQty + kQtyTolerance)
            continue;
        if (!SameUnitValue(dPrice, it->second.dLeast))
            problems.push_back(strLine + " goes back to order " + std::get<0>(key) + " at " +
                               Figure(dPrice) + " a unit, its receipts brought it in at " +
                               Figure(it->second.dLeast));
    }
}

namespace
{
// A page of an order's material moves: its kind, whether it is checked
// now, and its "AllWP" lines per material (quantity, value, and the unit
// values a return's lines carry).
struct CMaterialPage
{
    std::string order;
    bool bReturn = false;
    bool bChecked = false;
    struct CLines
    {
        std::string mate; // as the page spells it
        double dQty = 0;
        double dValue = 0;
        CUnitValues units;
    };
    std::map<std::string, CLines> lines; // keyed by CodeKey
    // The page's events in the journal: whether each is a check.
    std::vector<bool> events;
    size_t nLastCheck = 0;
    size_t nChecks = 0;
};
} // namespace

void CheckMaterialReturnsAtIssuedAverage(const ConnectionPtr& pConnection,
                                         std::vector<std::string>& problems)
{
    std::map<std::string, CMaterialPage> pages;
    {
        Recordset rs;
        rs.Open("SELECT InOut.Code AS Code, InOut.PageCode AS OrderCode, InOut.TypeCode AS Kind, "
                "InOut.Checked AS Checked, InOutDtl.MateCode AS MateCode, InOutDtl.Qty AS Qty, "
                "InOutDtl.Price AS Price FROM InOutDtl INNER JOIN InOut ON "
                "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode IN "
                "('128','32768','1024','256') AND InOut.PageCode<>'' AND InOutDtl.WP='AllWP'",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CMaterialPage& page = pages[CodeKey(Text(rs, "Code"))];
            page.order = CodeKey(Text(rs, "OrderCode"));
            page.bReturn = Text(rs, "Kind") == "256";
            page.bChecked = Number(rs, "Checked") == 1;
            CMaterialPage::CLines& lines = page.lines[CodeKey(Text(rs, "MateCode"))];
            lines.mate = Text(rs, "MateCode");
            const double dQty = Number(rs, "Qty");
            lines.dQty += dQty;
            lines.dValue += dQty * Number(rs, "Price");
            if (dQty > 0) lines.units.Add(Number(rs, "Price"), dQty);
        }
    }
    if (pages.empty()) return;
    // The orders' receipts (own and outsourced): each check took the
    // material at what a unit of it was worth in the order then.
    std::map<std::string, std::string> receipts; // page -> order
    {
        Recordset rs;
        rs.Open("SELECT Code, PageCode FROM InOut WHERE TypeCode IN ('16','65536') AND "
                "PageCode<>''",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            receipts[CodeKey(Text(rs, "Code"))] = CodeKey(Text(rs, "PageCode"));
    }
    // The journal's rows of these pages, one event per run of rows of one
    // page moving one way: a take's check moves its goods out, a return's
    // in; the uncheck the other way. A receipt's rows bringing goods in are
    // its check (named with a leading '+').
    std::vector<std::string> events;
    {
        Recordset rs;
        rs.Open("SELECT InOutCode, InportQty, OutportQty FROM StockInOutTrans ORDER BY ID",
                pConnection);
        std::string strLast;
        int nLastSign = 0;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strPage = CodeKey(Text(rs, "InOutCode"));
            const double dMove = Number(rs, "InportQty") - Number(rs, "OutportQty");
            const int nSign = dMove > kQtyTolerance ? 1 : dMove < -kQtyTolerance ? -1 : 0;
            const auto it = pages.find(strPage);
            if (it == pages.end())
            {
                if (nSign > 0 && receipts.count(strPage) &&
                    !(strPage == strLast && nSign == nLastSign))
                {
                    events.push_back("+" + strPage);
                    strLast = strPage;
                    nLastSign = nSign;
                }
                continue;
            }
            if (nSign == 0) continue;
            if (strPage == strLast && nSign == nLastSign) continue;
            CMaterialPage& page = it->second;
            const bool bCheck = (nSign > 0) == page.bReturn;
            if (bCheck)
            {
                page.nLastCheck = page.events.size();
                ++page.nChecks;
            }
            page.events.push_back(bCheck);
            events.push_back(strPage);
            strLast = strPage;
            nLastSign = nSign;
        }
    }
    // The running issued quantity and value of each order and material, and
    // the pages whose lines may not tell what they moved at this point: a
    // page unchecked now until its last event (which took all back), one
    // checked again until its last check. A page checked now whose journal
    // holds no check leaves its order and material unjudged. So does a
    // receipt that took the material at an average a later move changed:
    // the material still in production then carries what the takes carried
    // less what the receipts took of it at their averages, over the
    // quantity still there, which the receipts' needs tell and this check
    // does not read; what a stopped order keeps beyond its material is
    // named by the production checks.
    struct CRunning
    {
        double dQty = 0;
        double dValue = 0;
        std::set<std::string> unsure;
        bool bUnjudged = false;
        bool bReceiptTook = false;
        double dReceiptAverage = 0;
    };
    std::map<std::pair<std::string, std::string>, CRunning> running;
    for (const auto& [strPage, page] : pages)
        if (page.bChecked && page.nChecks == 0)
            for (const auto& [strMate, lines] : page.lines)
                running[{page.order, strMate}].bUnjudged = true;
    std::map<std::string, size_t> seen;
    for (const std::string& strPage : events)
    {
        if (strPage[0] == '+')
        {
            const std::string& strOrder = receipts[strPage.substr(1)];
            for (auto it = running.lower_bound({strOrder, std::string()});
                 it != running.end() && it->first.first == strOrder; ++it)
                if (it->second.dQty > kQtyTolerance && !it->second.bReceiptTook)
                {
                    it->second.bReceiptTook = true;
                    it->second.dReceiptAverage = it->second.dValue / it->second.dQty;
                }
            continue;
        }
        CMaterialPage& page = pages[strPage];
        const size_t nEvent = seen[strPage]++;
        const bool bCheck = page.events[nEvent];
        const bool bUnsure =
            page.bChecked ? nEvent < page.nLastCheck : nEvent + 1 < page.events.size();
        for (const auto& [strMate, lines] : page.lines)
        {
            CRunning& run = running[{page.order, strMate}];
            if (bUnsure)
                run.unsure.insert(strPage);
            else
                run.unsure.erase(strPage);
            if (page.bReturn && bCheck && page.bChecked && nEvent == page.nLastCheck &&
                !run.bUnjudged && run.unsure.empty() && run.dQty > kQtyTolerance &&
                lines.units.dQty > 0)
            {
                const double dAverage = run.dValue / run.dQty;
                for (double dUnit : {lines.units.dLeast, lines.units.dMost})
                    if (!SameUnitValue(dUnit, dAverage))
                    {
                        problems.push_back("stock page " + strPage + ", " + lines.mate +
                                           " comes back to order " + page.order + " at " +
                                           Figure(dUnit) + " a unit, its issued average was " +
                                           Figure(dAverage));
                        break;
                    }
            }
            const double dSign = bCheck != page.bReturn ? 1 : -1;
            run.dQty += dSign * lines.dQty;
            run.dValue += dSign * lines.dValue;
            if (run.bReceiptTook && run.dQty > kQtyTolerance &&
                !SameUnitValue(run.dValue / run.dQty, run.dReceiptAverage))
                run.bUnjudged = true;
        }
    }
}
} // namespace stock_reconciliation
