// The produce orders' received quantities against the pages that brought
// their finished goods in and gave them back.
#include "testing/reconciliation/AccountReconciliation.h"

#include "platform/data/Recordset.h"
#include "testing/reconciliation/ProductionShares.h"
#include "testing/reconciliation/StockJournalReading.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace stock_reconciliation
{
namespace
{
// An order line's key: order, sale order, top product, parent, material, lot.
using COrderLineKey =
    std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;

COrderLineKey KeyOf(Recordset& rs, const char* pszOrderColumn)
{
    return {Text(rs, pszOrderColumn), Text(rs, "SaleCode"), Text(rs, "TopProdCode"),
            Text(rs, "ParentMateCode"), Text(rs, "MateCode"), Text(rs, "Lot")};
}

// An outsourced step of an item: the item's line key with no order, and
// the work procedure. Whoever an outsourcing order gives the step to, its
// receipts advance the produce orders that send the step out.
using CStepKey = std::tuple<COrderLineKey, std::string>;

CStepKey StepKeyOf(const COrderLineKey& line, const std::string& strWP)
{
    COrderLineKey item = line;
    std::get<0>(item).clear();
    return {item, strWP};
}

// What an outsourced step's receipts brought in and what the order lines
// whose last step it is received of them.
struct CStepReceipts
{
    double dIn = 0;
    double dLines = 0;
    bool bEndsALine = false; // some order line ends with the step
    bool bShared = false;         // and some order does it before other steps
};

// An outsourcing order's line: the order line's key and its work
// procedure, a finished product's empty one read as "AllWP".
using CExtLineKey = std::tuple<COrderLineKey, std::string>;

CExtLineKey ExtLineKeyOf(Recordset& rs, const char* pszOrderColumn)
{
    std::string strWP = CodeKey(Text(rs, "WP"));
    if (strWP.empty()) strWP = CodeKey("AllWP");
    return {KeyOf(rs, pszOrderColumn), strWP};
}

// Every line of an outsourcing order has received what the order's checked
// receipts brought in for it (its returns give nothing back to the line),
// and no receipt of the order brings goods in for a line it does not have:
// such goods would carry no charge and advance no order.
void CheckOutsourcingLines(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    struct CExtLine
    {
        bool bOrdered = false;
        double dReceived = 0;
        double dIn = 0;
        std::string strWP; // as written
    };
    std::map<CExtLineKey, CExtLine> lines;
    Recordset rs;
    rs.Open("SELECT ProduceOrderDtl.ProduceOrderCode, ProduceOrderDtl.SaleCode, "
            "ProduceOrderDtl.TopProdCode, ProduceOrderDtl.ParentMateCode, "
            "ProduceOrderDtl.MateCode, ProduceOrderDtl.Lot, ProduceOrderDtl.WP, "
            "ProduceOrderDtl.InfactQty FROM ProduceOrderDtl INNER JOIN ProduceOrder ON "
            "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE ProduceOrder.TypeCode='1'",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CExtLine& line = lines[ExtLineKeyOf(rs, "ProduceOrderCode")];
        line.bOrdered = true;
        line.dReceived += Number(rs, "InfactQty");
        if (line.strWP.empty()) line.strWP = Text(rs, "WP").empty() ? "AllWP" : Text(rs, "WP");
    }
    Recordset pages;
    pages.Open("SELECT InOut.PageCode, InOutDtl.SaleCode, InOutDtl.TopProdCode, "
               "InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot, InOutDtl.WP, "
               "SUM(InOutDtl.Qty) AS InQty FROM (InOutDtl INNER JOIN InOut ON "
               "InOutDtl.InOutCode=InOut.Code) INNER JOIN ProduceOrder ON "
               "InOut.PageCode=ProduceOrder.Code WHERE InOut.Checked=1 AND "
               "InOut.TypeCode='65536' AND ProduceOrder.TypeCode='1' GROUP BY InOut.PageCode, "
               "InOutDtl.SaleCode, InOutDtl.TopProdCode, InOutDtl.ParentMateCode, "
               "InOutDtl.MateCode, InOutDtl.Lot, InOutDtl.WP",
               pConnection);
    for (; !pages.IsEOF(); pages.MoveNext())
    {
        CExtLine& line = lines[ExtLineKeyOf(pages, "PageCode")];
        line.dIn += Number(pages, "InQty");
        if (line.strWP.empty()) line.strWP = Text(pages, "WP");
    }
    for (const auto& [key, line] : lines)
    {
        const auto& [order, sale, top, parent, mate, lot] = std::get<0>(key);
        const std::string strLine = "outsourcing order " + order + ", line " + mate + " lot " +
                                    lot + " at " + line.strWP + " (sale order '" + sale +
                                    "', top product '" + top + "', parent '" + parent + "')";
        if (!line.bOrdered && line.dIn > kQtyTolerance)
            problems.push_back(strLine + ": its checked receipts brought in " + Figure(line.dIn) +
                               " for no line of the order");
        else if (std::fabs(line.dReceived - line.dIn) > kQtyTolerance)
            problems.push_back(strLine + ": it has received " + Figure(line.dReceived) +
                               " but its checked receipts brought in " + Figure(line.dIn));
    }
}

std::string Named(const COrderLineKey& key)
{
    const auto& [order, sale, top, parent, mate, lot] = key;
    return "produce order " + order + ", line " + mate + " lot " + lot + " (sale order '" + sale +
           "', top product '" + top + "', parent '" + parent + "')";
}
} // namespace

void CheckOrderReceipts(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    CheckOutsourcingLines(pConnection, problems);
    struct CLine
    {
        bool bOrdered = false;
        double dReceived = 0; // the order line's InfactQty
        double dPages = 0;    // its checked receipts' lines less its produce returns'
        double dIn = 0;       // its checked receipts' lines alone
        bool bProgress = false;
        double dLastFinished = 0; // what its last work procedure finished
        // Its last work procedure when an outsourcer does it: the
        // outsourcing order's receipts of that step advance the line.
        bool bLastOutsourced = false;
        std::string strLastWP;
    };
    std::map<COrderLineKey, CLine> lines;
    Recordset rs;
    rs.Open("SELECT ProduceOrderDtl.ProduceOrderCode, ProduceOrderDtl.SaleCode, "
            "ProduceOrderDtl.TopProdCode, ProduceOrderDtl.ParentMateCode, "
            "ProduceOrderDtl.MateCode, ProduceOrderDtl.Lot, ProduceOrderDtl.InfactQty FROM "
            "ProduceOrderDtl INNER JOIN ProduceOrder ON "
            "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE ProduceOrder.TypeCode='0' "
            "AND ProduceOrderDtl.WP='AllWP'",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CLine& line = lines[KeyOf(rs, "ProduceOrderCode")];
        line.bOrdered = true;
        line.dReceived += Number(rs, "InfactQty");
    }
    Recordset pages;
    pages.Open("SELECT InOut.PageCode, InOutDtl.SaleCode, InOutDtl.TopProdCode, "
               "InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot, SUM(CASE WHEN "
               "InOut.TypeCode='16' THEN InOutDtl.Qty ELSE -InOutDtl.Qty END) AS NetQty, SUM(CASE "
               "WHEN InOut.TypeCode='16' THEN InOutDtl.Qty ELSE 0 END) AS InQty FROM "
               "(InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code) INNER JOIN "
               "ProduceOrder ON InOut.PageCode=ProduceOrder.Code WHERE InOut.Checked=1 AND "
               "InOut.TypeCode IN ('16','512') AND InOutDtl.WP='AllWP' AND "
               "ProduceOrder.TypeCode='0' GROUP BY InOut.PageCode, InOutDtl.SaleCode, "
               "InOutDtl.TopProdCode, InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot",
               pConnection);
    for (; !pages.IsEOF(); pages.MoveNext())
    {
        CLine& line = lines[KeyOf(pages, "PageCode")];
        line.dPages += Number(pages, "NetQty");
        line.dIn += Number(pages, "InQty");
    }
    Recordset progress;
    progress.Open("SELECT ProduceOrderCode, SaleCode, TopProdCode, ParentMateCode, MateCode, Lot, "
                  "FinishedGood, WP, ProduceType FROM ProduceFinishDtl ORDER BY "
                  "ProduceOrderCode, ID",
                  pConnection);
    for (; !progress.IsEOF(); progress.MoveNext())
    {
        const COrderLineKey key = KeyOf(progress, "ProduceOrderCode");
        auto it = lines.find(key);
        if (it == lines.end()) continue;
        CLine& line = it->second;
        line.bProgress = true;
        line.dLastFinished = Number(progress, "FinishedGood");
        line.strLastWP = Text(progress, "WP");
        line.bLastOutsourced = Number(progress, "ProduceType") != 0;
    }
    // The outsourced receipts of each step: goods of a work procedure
    // brought in on an outsourcing order's checked receipts.
    std::map<CStepKey, CStepReceipts> steps;
    Recordset outsourced;
    outsourced.Open("SELECT InOut.OutStock, InOutDtl.SaleCode, InOutDtl.TopProdCode, "
                    "InOutDtl.ParentMateCode, InOutDtl.MateCode, InOutDtl.Lot, InOutDtl.WP, "
                    "SUM(InOutDtl.Qty) AS InQty FROM (InOutDtl INNER JOIN InOut ON "
                    "InOutDtl.InOutCode=InOut.Code) INNER JOIN ProduceOrder ON "
                    "InOut.PageCode=ProduceOrder.Code WHERE InOut.Checked=1 AND "
                    "InOut.TypeCode='65536' AND ProduceOrder.TypeCode='1' AND "
                    "InOutDtl.WP<>'AllWP' GROUP BY InOut.OutStock, InOutDtl.SaleCode, "
                    "InOutDtl.TopProdCode, InOutDtl.ParentMateCode, InOutDtl.MateCode, "
                    "InOutDtl.Lot, InOutDtl.WP",
                    pConnection);
    for (; !outsourced.IsEOF(); outsourced.MoveNext())
        steps[StepKeyOf(KeyOf(outsourced, "OutStock"), Text(outsourced, "WP"))].dIn +=
            Number(outsourced, "InQty");
    // An outsourcing order's receipt of a step's goods advances the line of
    // a produce order whose last step it is, and only the step's progress
    // of an order with steps after it: a step one order does last and
    // another not may give its receipts to either, so the lines ending with
    // it hold no more than the receipts brought.
    for (const auto& [key, line] : lines)
        if (line.bOrdered && line.bLastOutsourced)
            steps[StepKeyOf(key, line.strLastWP)].bEndsALine = true;
    {
        Recordset middle;
        middle.Open("SELECT ProduceOrderCode, SaleCode, TopProdCode, ParentMateCode, MateCode, "
                    "Lot, WP FROM ProduceFinishDtl WHERE ProduceType<>0",
                    pConnection);
        for (; !middle.IsEOF(); middle.MoveNext())
        {
            const COrderLineKey key = KeyOf(middle, "ProduceOrderCode");
            auto it = lines.find(key);
            if (it == lines.end() || it->second.strLastWP == Text(middle, "WP")) continue;
            auto step = steps.find(StepKeyOf(key, Text(middle, "WP")));
            if (step != steps.end()) step->second.bShared = true;
        }
    }
    // An OEM order's lines are advanced by its deliveries to the customer,
    // pages of other kinds: those orders are left to their own checks.
    std::set<std::string> otherwiseAdvanced;
    Recordset others;
    others.Open("SELECT DISTINCT PageCode FROM InOut WHERE Checked=1 AND TypeCode NOT IN "
                "('16','128','256','512','1024','32768','65536','131072')",
                pConnection);
    for (; !others.IsEOF(); others.MoveNext())
        otherwiseAdvanced.insert(Text(others, "PageCode"));
    for (const auto& [key, line] : lines)
    {
        if (otherwiseAdvanced.count(std::get<0>(key))) continue;
        // A produce return of goods no line of the order makes moves no
        // progress; a receipt of them is refused.
        if (!line.bOrdered)
        {
            if (line.dIn > kQtyTolerance)
                problems.push_back(Named(key) + ": its checked receipts brought in " +
                                   Figure(line.dIn) + " for no line of the order");
            continue;
        }
        // What the line received beyond its own receipts came from the
        // outsourced receipts of its last step, summed per step below.
        if (line.bLastOutsourced)
        {
            const double dOutsourced = line.dReceived - line.dPages;
            if (dOutsourced < -kQtyTolerance)
                problems.push_back(Named(key) + ": it has received " + Figure(line.dReceived) +
                                   " but its checked receipts, less its produce returns, hold " +
                                   Figure(line.dPages));
            steps[StepKeyOf(key, line.strLastWP)].dLines += dOutsourced;
        }
        else if (std::fabs(line.dReceived - line.dPages) > kQtyTolerance)
            problems.push_back(Named(key) + ": it has received " + Figure(line.dReceived) +
                               " but its checked receipts, less its produce returns, hold " +
                               Figure(line.dPages));
        if (line.bProgress && line.dReceived > line.dLastFinished + kQtyTolerance)
            problems.push_back(Named(key) + ": it has received " + Figure(line.dReceived) +
                               " but its last work procedure finished " +
                               Figure(line.dLastFinished));
    }
    for (const auto& [key, step] : steps)
    {
        if (!step.bEndsALine) continue;
        if (step.bShared ? step.dLines > step.dIn + kQtyTolerance
                         : std::fabs(step.dLines - step.dIn) > kQtyTolerance)
        {
            const auto& [item, wp] = key;
            problems.push_back(
                "item " + std::get<4>(item) + " lot " + std::get<5>(item) + " (sale order '" +
                std::get<1>(item) + "', top product '" + std::get<2>(item) + "', parent '" +
                std::get<3>(item) + "'), last work procedure " + wp +
                " outsourced: the produce order lines received " + Figure(step.dLines) +
                " from its outsourced receipts, which brought in " + Figure(step.dIn));
        }
    }
}
} // namespace stock_reconciliation
