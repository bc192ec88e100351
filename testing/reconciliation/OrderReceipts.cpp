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

std::string Named(const COrderLineKey& key)
{
    const auto& [order, sale, top, parent, mate, lot] = key;
    return "produce order " + order + ", line " + mate + " lot " + lot + " (sale order '" + sale +
           "', top product '" + top + "', parent '" + parent + "')";
}
} // namespace

void CheckOrderReceipts(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    struct CLine
    {
        bool bOrdered = false;
        double dReceived = 0; // the order line's InfactQty
        double dPages = 0;    // its checked receipts' lines less its produce returns'
        double dIn = 0;       // its checked receipts' lines alone
        bool bProgress = false;
        double dLastFinished = 0; // what its last work procedure finished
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
                  "FinishedGood FROM ProduceFinishDtl ORDER BY ProduceOrderCode, ID",
                  pConnection);
    for (; !progress.IsEOF(); progress.MoveNext())
    {
        auto it = lines.find(KeyOf(progress, "ProduceOrderCode"));
        if (it == lines.end()) continue;
        it->second.bProgress = true;
        it->second.dLastFinished = Number(progress, "FinishedGood");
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
        if (std::fabs(line.dReceived - line.dPages) > kQtyTolerance)
            problems.push_back(Named(key) + ": it has received " + Figure(line.dReceived) +
                               " but its checked receipts, less its produce returns, hold " +
                               Figure(line.dPages));
        if (line.bProgress && line.dReceived > line.dLastFinished + kQtyTolerance)
            problems.push_back(Named(key) + ": it has received " + Figure(line.dReceived) +
                               " but its last work procedure finished " +
                               Figure(line.dLastFinished));
    }
}
} // namespace stock_reconciliation
