// The production half of the stock checks that weighs goods against their
// own bills: value conserved through an order is not enough when it lands
// on the wrong goods.
#include "testing/reconciliation/AccountReconciliation.h"

#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"
#include "testing/reconciliation/ProductionShares.h"
#include "testing/reconciliation/StockJournalReading.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace stock_reconciliation
{
namespace
{
// A text as the statements below write it: through the one quoting helper.
std::string Quoted(const std::string& str)
{
    return SqlQuote(str.c_str()).GetString();
}

struct CBomLine
{
    std::string wp;
    std::string mate;
    double dQty = 0;
    double dWaste = 0; // percent
};

// One item of an order at one work procedure, as its checked receipts
// (less its produce returns) hold it.
struct CReceivedGoods
{
    std::string order;
    std::string sale, top, parent, mate, lot, wp;
    double dQty = 0;
    double dValue = 0; // material value: a receipt's Qty x Price, an outsourced one's MateValue
};

// The steps of the item: its order's progress rows, else the product's
// routing ("AllWP" is none of them).
std::vector<std::string> ItemSteps(const ConnectionPtr& pConnection, const CReceivedGoods& goods)
{
    std::vector<std::string> steps;
    auto read = [&](Recordset& rs)
    {
        for (; !rs.IsEOF(); rs.MoveNext())
            if (CodeKey(Text(rs, "WP")) != CodeKey("AllWP")) steps.push_back(Text(rs, "WP"));
    };
    {
        Recordset rs;
        rs.Open(CString(("SELECT WP FROM ProduceFinishDtl WHERE ProduceOrderCode=" +
                         Quoted(goods.order) + " AND SaleCode=" + Quoted(goods.sale) +
                         " AND TopProdCode=" + Quoted(goods.top) + " AND ParentMateCode=" +
                         Quoted(goods.parent) + " AND MateCode=" + Quoted(goods.mate) +
                         " AND Lot=" + Quoted(goods.lot) + " ORDER BY ID")
                            .c_str()),
                pConnection);
        read(rs);
    }
    if (!steps.empty()) return steps;
    Recordset rs;
    rs.Open(
        CString(("SELECT WP FROM WPListDtl WHERE MateCode=" + Quoted(goods.mate) + " ORDER BY ID")
                    .c_str()),
        pConnection);
    read(rs);
    return steps;
}

// What an order's goods need of one material: with the bill's waste and
// without it.
struct CMaterialNeed
{
    std::string mate; // as the bill spells it
    double dBare = 0;
    double dWithWaste = 0;
};

using CNeeds = std::map<std::pair<std::string, std::string>, CMaterialNeed>;

// Adds what the goods (received at their work procedure, net of produce
// returns) need of their bill's materials, as the receipt's check counts
// it: the lines of their own step for every unit (the finished product's:
// the last step's and those naming no step; without a routing, or at a
// procedure the routing does not know, the lines naming it), and the
// earlier steps' lines for the units no transfer took into the step (a
// receipt typed by hand, goods made outside).
template <typename KeyOf>
void AddMaterialNeed(const CReceivedGoods& goods, const std::vector<CBomLine>& bom,
                     const std::vector<std::string>& steps, int nStep,
                     const std::map<std::string, std::pair<double, double>>& takenOn,
                     const KeyOf& goodsKey, CNeeds& needs)
{
    if (goods.dQty <= kQtyTolerance) return;
    const bool bFinished = CodeKey(goods.wp) == CodeKey("AllWP");
    const bool bLastStep = nStep == static_cast<int>(steps.size()) - 1;
    double dTransferred = 0;
    if (nStep > 0)
        if (const auto it = takenOn.find(goodsKey(goods.order, goods.sale, goods.top, goods.parent,
                                                  goods.mate, goods.lot, steps[nStep - 1]));
            it != takenOn.end())
            dTransferred = std::max(0.0, it->second.first);
    const double dUntransferred = std::max(0.0, goods.dQty - dTransferred);
    for (const CBomLine& line : bom)
    {
        int nLineStep = -1;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == line.wp) nLineStep = static_cast<int>(i);
        const bool bOwn = nStep < 0 ? bFinished || line.wp == goods.wp
                                    : nLineStep == nStep || (bLastStep && nLineStep < 0);
        const bool bEarlier = !bOwn && nStep > 0 && nLineStep >= 0 && nLineStep < nStep;
        const double dUnits = bOwn ? goods.dQty : bEarlier ? dUntransferred : 0;
        if (dUnits <= 0) continue;
        CMaterialNeed& need = needs[{CodeKey(goods.order), CodeKey(line.mate)}];
        need.mate = line.mate;
        need.dBare += dUnits * line.dQty;
        need.dWithWaste += dUnits * line.dQty * (1 + line.dWaste / 100);
    }
}

// The goods of every order carry material its takes carried in: per
// material, what its received goods need of it (without the bill's waste)
// is no more than its issues less its material returns. Goods let in
// before their material was issued show here, valued at nothing.
//
// A finished or stopped order's remainder is named: what is still in
// production for it (its takes less its receipts) may stay only where a
// page can still bring it out. A stopped order keeps, lawfully, the
// material its goods do not need (a material return brings it back) and
// the goods its steps took on that have not come in (its receipts bring
// them in); value left in it beyond those is stranded and named with the
// order and each material its takes carried in. A finished order's is
// weighed by the value check (only what produce returns gave back may
// stay).
void CheckMaterialNeeds(
    const ConnectionPtr& pConnection,
    const std::map<std::pair<std::string, std::string>, std::pair<double, double>>& issued,
    const std::map<std::pair<std::string, std::string>, std::pair<double, double>>& takeUnits,
    const CNeeds& needs, std::vector<std::string>& problems)
{
    for (const auto& [key, need] : needs)
    {
        const auto it = issued.find(key);
        const double dIssued = it == issued.end() ? 0 : it->second.first;
        if (need.dBare > dIssued + kQtyTolerance + 1e-6 * need.dBare)
            problems.push_back("produce order " + key.first + ": its goods need " +
                               Figure(need.dBare) + " of " + need.mate +
                               ", its takes carried in only " + Figure(dIssued));
    }
    // The stopped orders' value still in production and what lawfully
    // stands behind it.
    struct CStopped
    {
        std::string code;
        double dLeft = 0;
        double dBacked = 0;  // material its goods do not need, at what its takes carried
        double dWaiting = 0; // goods taken on into a step, not come in
        std::string materials;
    };
    std::map<std::string, CStopped> stopped;
    {
        Recordset rs;
        rs.Open(
            "SELECT InOut.PageCode AS OrderCode, SUM(CASE WHEN InOut.TypeCode IN "
            "('128','32768','1024','512','131072') THEN InOutDtl.Qty*InOutDtl.Price WHEN "
            "InOut.TypeCode='65536' THEN -InOutDtl.MateValue ELSE -InOutDtl.Qty*InOutDtl.Price "
            "END) AS ValueLeft FROM (InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code) "
            "INNER JOIN ProduceOrder ON InOut.PageCode=ProduceOrder.Code WHERE "
            "InOut.Checked=1 AND ProduceOrder.Checked=-1 AND InOut.TypeCode IN "
            "('128','32768','1024','512','131072','256','16','65536') GROUP BY InOut.PageCode",
            pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CStopped& order = stopped[CodeKey(Text(rs, "OrderCode"))];
            order.code = Text(rs, "OrderCode");
            order.dLeft = Number(rs, "ValueLeft");
        }
    }
    if (stopped.empty()) return;
    for (const auto& [key, taken] : issued)
    {
        const auto order = stopped.find(key.first);
        if (order == stopped.end() || taken.first <= kQtyTolerance) continue;
        const auto need = needs.find(key);
        const double dNeeded = need == needs.end() ? 0 : need->second.dBare;
        // Material issued in rounds at several unit values, with receipts
        // between, stays in production at what the receipts left of it:
        // at most the dearest unit a take carried.
        double dUnit = taken.second / taken.first;
        if (const auto units = takeUnits.find(key); units != takeUnits.end())
            dUnit = std::max(dUnit, units->second.second);
        order->second.dBacked += std::max(0.0, taken.first - dNeeded) * dUnit;
        order->second.materials += (order->second.materials.empty() ? "" : ", ") + key.second;
    }
    {
        // Goods a step's transfer took on and no receipt of the next step
        // brought in: a step's goods taken less the next step's received.
        Recordset rs;
        rs.Open("SELECT InOut.PageCode AS OrderCode, SUM(CASE WHEN InOut.TypeCode IN "
                "('128','32768') AND InOutDtl.WP<>'AllWP' THEN InOutDtl.Qty*InOutDtl.Price ELSE 0 "
                "END) AS TakenOn FROM (InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code) "
                "INNER JOIN ProduceOrder ON InOut.PageCode=ProduceOrder.Code WHERE "
                "InOut.Checked=1 AND ProduceOrder.Checked=-1 GROUP BY InOut.PageCode",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            if (const auto order = stopped.find(CodeKey(Text(rs, "OrderCode")));
                order != stopped.end())
                order->second.dWaiting += Number(rs, "TakenOn");
    }
    for (const auto& [key, order] : stopped)
        if (order.dLeft > order.dBacked + order.dWaiting + 0.01)
            problems.push_back(
                "produce order " + order.code + " is stopped and holds " + Figure(order.dLeft) +
                " in production, but only " + Figure(order.dBacked + order.dWaiting) +
                " of it can still come out (material not needed by its goods, "
                "goods taken on into a step); its takes carried in " +
                (order.materials.empty() ? std::string("nothing") : order.materials));
}
} // namespace

// For every produce and outsourcing order, the goods of each item at each
// work procedure carried what their own bill (the one the order was
// checked with, where it kept it) needs of the order's takes:
// the bill's lines up to that step (all of it for the finished product),
// each at what the order's takes carried a unit of that material, times
// the quantity held, between the bill without its waste and the bill with
// it. A finished order's last receipt brings in all that was left (more
// material issued than the bill needed): its goods are held to the lower
// bound only, and the remainder above the bill is named in the problem
// when they fall short.
void CheckProductionShares(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    // What a unit of each material issued for each order carried.
    std::map<std::pair<std::string, std::string>, std::pair<double, double>> issued;
    {
        Recordset rs;
        rs.Open("SELECT InOut.PageCode AS OrderCode, InOutDtl.MateCode AS MateCode, "
                "SUM(CASE WHEN InOut.TypeCode='256' THEN -InOutDtl.Qty ELSE InOutDtl.Qty END) AS "
                "Qty, SUM(CASE WHEN InOut.TypeCode='256' THEN -InOutDtl.Qty*InOutDtl.Price ELSE "
                "InOutDtl.Qty*InOutDtl.Price END) AS Amount FROM InOutDtl INNER JOIN InOut ON "
                "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
                "('128','32768','1024','256') AND InOutDtl.WP='AllWP' AND InOut.PageCode<>'' "
                "GROUP BY InOut.PageCode, InOutDtl.MateCode",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            issued[{CodeKey(Text(rs, "OrderCode")), CodeKey(Text(rs, "MateCode"))}] = {
                Number(rs, "Qty"), Number(rs, "Amount")};
    }
    // The least and the most a unit of each material the order's takes
    // carried, where a receipt of the order came between takes at several
    // unit values: it took the material at the average of the takes before
    // it, so the goods carry a mix of those units and not the average of
    // all the takes.
    std::map<std::pair<std::string, std::string>, std::pair<double, double>> takeUnits;
    {
        struct CRounds
        {
            double dLeast = 0, dMost = 0, dFirstAt = 0, dLastAt = 0;
            bool bAny = false;
        };
        std::map<std::pair<std::string, std::string>, CRounds> rounds;
        static const char* const kCheckedAt =
            "COALESCE((SELECT MAX(j.ID) FROM StockInOutTrans j WHERE j.InOutCode=InOut.Code), 0)";
        Recordset rs;
        rs.Open(CString((std::string("SELECT InOut.PageCode AS OrderCode, InOutDtl.MateCode AS "
                                     "MateCode, InOutDtl.Price AS Price, ") +
                         kCheckedAt +
                         " AS CheckedAt FROM InOutDtl INNER JOIN InOut ON "
                         "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode "
                         "IN ('128','32768','1024') AND InOutDtl.WP='AllWP' AND InOutDtl.Qty>0 "
                         "AND InOut.PageCode<>''")
                            .c_str()),
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CRounds& r = rounds[{CodeKey(Text(rs, "OrderCode")), CodeKey(Text(rs, "MateCode"))}];
            const double dPrice = Number(rs, "Price"), dAt = Number(rs, "CheckedAt");
            r.dLeast = r.bAny ? std::min(r.dLeast, dPrice) : dPrice;
            r.dMost = r.bAny ? std::max(r.dMost, dPrice) : dPrice;
            r.dFirstAt = r.bAny ? std::min(r.dFirstAt, dAt) : dAt;
            r.dLastAt = r.bAny ? std::max(r.dLastAt, dAt) : dAt;
            r.bAny = true;
        }
        std::multimap<std::string, double> receiptsAt;
        Recordset receipts;
        receipts.Open(CString((std::string("SELECT InOut.PageCode AS OrderCode, ") + kCheckedAt +
                               " AS CheckedAt FROM InOut WHERE InOut.Checked=1 AND "
                               "InOut.TypeCode IN ('16','65536') AND InOut.PageCode<>''")
                                  .c_str()),
                      pConnection);
        for (; !receipts.IsEOF(); receipts.MoveNext())
            receiptsAt.emplace(CodeKey(Text(receipts, "OrderCode")), Number(receipts, "CheckedAt"));
        for (const auto& [key, r] : rounds)
        {
            if (r.dMost - r.dLeast <= 1e-6 * std::max(1.0, r.dMost)) continue;
            const auto [first, last] = receiptsAt.equal_range(key.first);
            if (std::any_of(first, last,
                            [&](const auto& receipt)
                            { return receipt.second > r.dFirstAt && receipt.second < r.dLastAt; }))
                takeUnits[key] = {r.dLeast, r.dMost};
        }
    }
    std::map<std::string, int> orderStates;
    {
        Recordset rs;
        rs.Open("SELECT Code, Checked FROM ProduceOrder", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            orderStates[CodeKey(Text(rs, "Code"))] = static_cast<int>(Number(rs, "Checked"));
    }
    // The orders that keep the bill they were checked with.
    std::set<std::string> keptBills;
    {
        Recordset rs;
        rs.Open("SELECT DISTINCT ProduceOrderCode FROM ProduceOrderBOM", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            keptBills.insert(CodeKey(Text(rs, "ProduceOrderCode")));
    }
    std::vector<CReceivedGoods> received;
    {
        Recordset rs;
        rs.Open("SELECT InOut.PageCode AS OrderCode, InOutDtl.SaleCode AS SaleCode, "
                "InOutDtl.TopProdCode AS TopProdCode, InOutDtl.ParentMateCode AS ParentMateCode, "
                "InOutDtl.MateCode AS MateCode, InOutDtl.Lot AS Lot, InOutDtl.WP AS WP, "
                "SUM(CASE WHEN InOut.TypeCode IN ('16','65536') THEN InOutDtl.Qty ELSE "
                "-InOutDtl.Qty END) AS Qty, SUM(CASE WHEN InOut.TypeCode='16' THEN "
                "InOutDtl.Qty*InOutDtl.Price WHEN InOut.TypeCode='65536' THEN InOutDtl.MateValue "
                "ELSE -InOutDtl.Qty*InOutDtl.Price END) AS Amount, SUM(CASE WHEN "
                "InOut.TypeCode='65536' THEN InOutDtl.Qty ELSE 0 END) AS OutsourcedIn, SUM(CASE "
                "WHEN InOut.TypeCode='65536' THEN InOutDtl.Qty*InOutDtl.Price ELSE 0 END) AS "
                "Charge, SUM(CASE WHEN InOut.TypeCode='131072' THEN InOutDtl.Qty ELSE 0 END) AS "
                "OutsourcedBack FROM InOutDtl INNER JOIN InOut "
                "ON InOutDtl.InOutCode=InOut.Code INNER JOIN ProduceOrder ON "
                "InOut.PageCode=ProduceOrder.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
                "('16','65536','512','131072') GROUP BY InOut.PageCode, InOutDtl.SaleCode, "
                "InOutDtl.TopProdCode, InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot, "
                "InOutDtl.WP ORDER BY InOut.PageCode, InOutDtl.MateCode, InOutDtl.WP",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            // Outsourced goods given back to the outsourcer leave at their
            // lot's cost, the outsourcer's charge with it: the goods that
            // stay lose only the material part, the returned units' value
            // less the charge each received unit carried.
            const double dOutsourcedIn = Number(rs, "OutsourcedIn");
            const double dChargeBack =
                dOutsourcedIn > kQtyTolerance
                    ? Number(rs, "OutsourcedBack") * Number(rs, "Charge") / dOutsourcedIn
                    : 0;
            received.push_back({Text(rs, "OrderCode"), Text(rs, "SaleCode"),
                                Text(rs, "TopProdCode"), Text(rs, "ParentMateCode"),
                                Text(rs, "MateCode"), Text(rs, "Lot"), Text(rs, "WP"),
                                Number(rs, "Qty"), Number(rs, "Amount") + dChargeBack});
        }
    }
    // What the order's takes carried on of each item's step goods (their
    // quantity and value): those goods left the step's stock for the next.
    std::map<std::string, std::pair<double, double>> takenOn;
    auto goodsKey = [](const std::string& order, const std::string& sale, const std::string& top,
                       const std::string& parent, const std::string& mate, const std::string& lot,
                       const std::string& wp)
    {
        return CodeKey(order) + '\x1f' + sale + '\x1f' + top + '\x1f' + parent + '\x1f' +
               CodeKey(mate) + '\x1f' + lot + '\x1f' + wp;
    };
    {
        Recordset rs;
        rs.Open("SELECT InOut.PageCode AS OrderCode, InOutDtl.SaleCode AS SaleCode, "
                "InOutDtl.TopProdCode AS TopProdCode, InOutDtl.ParentMateCode AS ParentMateCode, "
                "InOutDtl.MateCode AS MateCode, InOutDtl.Lot AS Lot, InOutDtl.WP AS WP, "
                "SUM(InOutDtl.Qty) AS Qty, SUM(InOutDtl.Qty*InOutDtl.Price) AS Amount FROM "
                "InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 "
                "AND InOut.TypeCode IN ('128','32768') AND InOutDtl.WP<>'AllWP' AND "
                "InOut.PageCode<>'' GROUP BY InOut.PageCode, InOutDtl.SaleCode, "
                "InOutDtl.TopProdCode, InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot, "
                "InOutDtl.WP",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            takenOn[goodsKey(Text(rs, "OrderCode"), Text(rs, "SaleCode"), Text(rs, "TopProdCode"),
                             Text(rs, "ParentMateCode"), Text(rs, "MateCode"), Text(rs, "Lot"),
                             Text(rs, "WP"))] = {Number(rs, "Qty"), Number(rs, "Amount")};
    }
    // What each order's goods need of each material (AddMaterialNeed).
    CNeeds needs;
    // Per item and lot (its goods at every step together: a transfer taken
    // before its step's receipt moves value between the steps, not out of
    // the item): the value its goods still hold, and their bill's share.
    struct CItemFigures
    {
        std::string name;
        std::string order;
        double dValue = 0, dLow = 0, dHigh = 0, dQty = 0;
    };
    std::map<std::string, CItemFigures> items;
    // The items' steps whose goods came in under each order.
    std::set<std::string> receivedSteps;
    for (const CReceivedGoods& goods : received)
        if (goods.dQty > kQtyTolerance)
            receivedSteps.insert(goodsKey(goods.order, goods.sale, goods.top, goods.parent,
                                          goods.mate, goods.lot, goods.wp));
    for (const CReceivedGoods& goods : received)
    {
        if (std::fabs(goods.dQty) <= kQtyTolerance && std::fabs(goods.dValue) <= 0.005) continue;
        // The order is judged by the bill it was checked with; an order
        // that kept none (checked before orders kept their bill) by the
        // product's bill as it is.
        std::vector<CBomLine> bom;
        {
            Recordset rs;
            rs.Open(CString((keptBills.count(CodeKey(goods.order))
                                 ? "SELECT WP, MateCode, Qty, WasteRate FROM ProduceOrderBOM "
                                   "WHERE ProduceOrderCode=" +
                                       Quoted(goods.order) + " AND ProdCode=" + Quoted(goods.mate)
                                 : "SELECT WP, MateCode, Qty, WasteRate FROM BOM WHERE ProdCode=" +
                                       Quoted(goods.mate))
                                .c_str()),
                    pConnection);
            for (; !rs.IsEOF(); rs.MoveNext())
                bom.push_back({Text(rs, "WP"), Text(rs, "MateCode"), Number(rs, "Qty"),
                               Number(rs, "WasteRate")});
        }
        // Goods with no bill are valued by no rule of their order's takes.
        if (bom.empty()) continue;
        const std::vector<std::string> steps = ItemSteps(pConnection, goods);
        auto stepOf = [&](const std::string& wp)
        {
            for (size_t i = 0; i < steps.size(); ++i)
                if (steps[i] == wp) return static_cast<int>(i);
            return -1;
        };
        const bool bFinished = CodeKey(goods.wp) == CodeKey("AllWP");
        const int nStep = bFinished ? static_cast<int>(steps.size()) - 1 : stepOf(goods.wp);
        AddMaterialNeed(goods, bom, steps, nStep, takenOn, goodsKey, needs);
        // Goods whose earlier steps were done under another order (the step
        // before was received by the produce order and sent out to this
        // outsourcer, or received by an outsourcer and taken on by this
        // order) came into this order's step through its take of them: the
        // bill's earlier steps are worth what that take carried a unit (the
        // other order's materials and charge), not this order's own takes
        // of their materials, which it never had.
        double dViaTake = 0, dViaTakeUnit = 0;
        if (nStep > 0 &&
            !receivedSteps.count(goodsKey(goods.order, goods.sale, goods.top, goods.parent,
                                          goods.mate, goods.lot, steps[nStep - 1])))
            if (const auto it =
                    takenOn.find(goodsKey(goods.order, goods.sale, goods.top, goods.parent,
                                          goods.mate, goods.lot, steps[nStep - 1]));
                it != takenOn.end() && it->second.first > kQtyTolerance)
            {
                dViaTake = std::clamp(goods.dQty, 0.0, it->second.first);
                dViaTakeUnit = it->second.second / it->second.first;
            }
        double dLow = dViaTake * dViaTakeUnit, dHigh = dViaTake * dViaTakeUnit;
        for (const CBomLine& line : bom)
        {
            const int nLineStep = stepOf(line.wp);
            const bool bUsed = bFinished   ? true
                               : nStep < 0 ? line.wp == goods.wp
                                           : nLineStep >= 0 && nLineStep <= nStep;
            if (!bUsed) continue;
            const bool bEarlier = nStep > 0 && nLineStep >= 0 && nLineStep < nStep;
            const double dUnits = bEarlier ? goods.dQty - dViaTake : goods.dQty;
            const std::pair<std::string, std::string> mateKey{CodeKey(goods.order),
                                                              CodeKey(line.mate)};
            const auto it = issued.find(mateKey);
            const double dCost = it == issued.end() || it->second.first <= kQtyTolerance
                                     ? 0
                                     : it->second.second / it->second.first;
            double dLeast = dCost, dMost = dCost;
            if (const auto units = takeUnits.find(mateKey); dCost > 0 && units != takeUnits.end())
            {
                dLeast = std::min(dCost, units->second.first);
                dMost = std::max(dCost, units->second.second);
            }
            dLow += dUnits * line.dQty * dLeast;
            dHigh += dUnits * line.dQty * (1 + line.dWaste / 100) * dMost;
        }
        double dTakenQty = 0, dTakenValue = 0;
        if (const auto it = takenOn.find(goodsKey(goods.order, goods.sale, goods.top, goods.parent,
                                                  goods.mate, goods.lot, goods.wp));
            it != takenOn.end())
        {
            dTakenQty = it->second.first;
            dTakenValue = it->second.second;
        }
        const double dHeld = goods.dQty - dTakenQty;
        const double dShare = std::fabs(goods.dQty) > kQtyTolerance ? dHeld / goods.dQty : 0;
        CItemFigures& item = items[goodsKey(goods.order, goods.sale, goods.top, goods.parent,
                                            goods.mate, goods.lot, std::string())];
        item.name = "produce order " + goods.order + ": " + goods.mate + " (lot " + goods.lot + ")";
        item.order = goods.order;
        item.dValue += goods.dValue - dTakenValue;
        item.dLow += dLow * dShare;
        item.dHigh += dHigh * dShare;
        item.dQty += std::fabs(goods.dQty);
    }
    CheckMaterialNeeds(pConnection, issued, takeUnits, needs, problems);
    // A produce return opens a finished order again for the goods it gives
    // back: the goods left in stock keep what its finishing receipt swept
    // into them.
    std::set<std::string> reopened;
    {
        Recordset rs;
        rs.Open("SELECT DISTINCT PageCode FROM InOut WHERE Checked=1 AND TypeCode IN "
                "('512','131072')",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            reopened.insert(CodeKey(Text(rs, "PageCode")));
    }
    for (const auto& [strKey, item] : items)
    {
        const double dTolerance = 0.01 + 0.005 * item.dQty;
        const int nState = orderStates[CodeKey(item.order)];
        if (item.dValue < std::min(item.dLow, item.dHigh) - dTolerance)
            problems.push_back(
                item.name + ": its goods hold " + Figure(item.dValue) +
                " of material, their bill's share of the order's takes is " + Figure(item.dLow) +
                (nState == 2 || nState == -1
                     ? std::string(" (the order is ") + (nState == 2 ? "finished" : "stopped") + ")"
                     : std::string()));
        else if (nState != 2 && !reopened.count(CodeKey(item.order)) &&
                 item.dValue > std::max(item.dLow, item.dHigh) + dTolerance)
            problems.push_back(item.name + ": its goods hold " + Figure(item.dValue) +
                               " of material, more than their bill's share of the order's "
                               "takes, " +
                               Figure(item.dHigh));
    }
}

// A lot that production or outsourcing moved holds no value once none of
// its goods are on hand at any work procedure: what came in left with its
// goods. What may stay is what rounding leaves, at most half a cent per
// unit its journal moved.
void CheckProducedLots(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    for (const CLotHolding& lot : ReadLotHoldings(
             pConnection,
             "EXISTS (SELECT InOutDtl.InOutCode FROM InOutDtl INNER JOIN InOut ON "
             "InOutDtl.InOutCode=InOut.Code WHERE InOut.Checked=1 AND InOut.TypeCode IN "
             "('16','65536') AND InOutDtl.MateCode=MateLot.MateCode AND "
             "InOutDtl.Lot=MateLot.Lot)"))
    {
        if (std::fabs(lot.dOnHand) > kQtyTolerance) continue;
        if (std::fabs(lot.dTotal) > 0.005 + 0.005 * lot.dMoved)
            problems.push_back("material " + lot.mate + ", lot " + lot.lot +
                               ": production brought its goods in, none are on hand, but its "
                               "value is " +
                               Figure(lot.dTotal));
    }
}
} // namespace stock_reconciliation
