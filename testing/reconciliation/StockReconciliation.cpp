// The stock half of the account's reconciliation. How the journal tells a
// cell's opening balance is written down in StockJournalReading.h.
#include "testing/reconciliation/AccountReconciliation.h"

#include "platform/data/Recordset.h"
#include "testing/reconciliation/OrderHoldings.h"
#include "testing/reconciliation/ProductionShares.h"
#include "testing/reconciliation/StockJournalReading.h"

#include <cmath>
#include <map>
#include <set>

namespace
{
using namespace stock_reconciliation;

// Every material's value is the sum of its lots' values.
void CheckMaterialValues(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    Recordset rs;
    rs.Open("SELECT Mate.Code AS Code, Mate.Total AS Total, (SELECT SUM(MateLot.Total) FROM "
            "MateLot WHERE MateLot.MateCode=Mate.Code) AS LotTotal FROM Mate ORDER BY Mate.Code",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const double dTotal = Number(rs, "Total");
        const double dLots = Number(rs, "LotTotal");
        if (DifferentAmounts(dTotal, dLots))
            problems.push_back("material " + Text(rs, "Code") + ": value " + Figure(dTotal) +
                               " but its lots hold " + Figure(dLots));
    }
}

// A lot whose goods are all gone holds no value: its value left with its
// goods. What may stay is what rounding its unit cost leaves, at most half
// a cent per unit its journal moved. Lots the journal never moved (set up
// by hand) are not judged, nor lots that production or outsourcing moved
// (their value goes through the orders, which the production check
// weighs).
void CheckEmptyLots(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    for (const CLotHolding& lot : ReadLotHoldings(
             pConnection,
             "NOT EXISTS (SELECT StockInOutTrans.ID FROM StockInOutTrans WHERE "
             "StockInOutTrans.MateCode=MateLot.MateCode AND StockInOutTrans.Lot=MateLot.Lot AND "
             "(StockInOutTrans.WP<>'AllWP' OR EXISTS (SELECT InOut.Code FROM InOut WHERE "
             "InOut.Code=StockInOutTrans.InOutCode AND InOut.TypeCode NOT IN "
             "('1','2','4','8','32','64','2048','4096','8192','16384'))))"))
    {
        if (lot.dMoved <= kQtyTolerance || std::fabs(lot.dOnHand) > kQtyTolerance) continue;
        if (std::fabs(lot.dTotal) > 0.005 + 0.005 * lot.dMoved)
            problems.push_back("material " + lot.mate + ", lot " + lot.lot +
                               ": no goods on hand but its value is " + Figure(lot.dTotal));
    }
}

// A lot keeps its step goods' value apart from its finished goods': its
// step part holds value only while step goods of it are on hand (what
// rounding leaves aside, half a cent a unit its journal moved of them), and
// its finished goods on hand stand at a value when every page that moved
// them was a receipt whose lines carried value (transfers and good/bad
// exchanges move goods within the lot and tell nothing). Goods no page
// brought in, or a page of another kind, leave the finished goods
// unjudged: a sale, a count or an uncheck between receipts moves them at a
// running cost that may lawfully have fallen to nothing.
void CheckLotParts(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    struct CParts
    {
        std::string name;
        double dTotal = 0, dStepTotal = 0;
        double dFinishedQty = 0, dStepQty = 0, dStepMoved = 0;
        bool bValuedIn = false; // a receipt that carried value moved its finished goods
        bool bOtherIn = false;  // something else did, or they came in with no page
    };
    using CLotKey = std::pair<std::string, std::string>;
    const auto isStep = [](const std::string& strWP)
    { return !strWP.empty() && CodeKey(strWP) != CodeKey("AllWP"); };
    std::map<CLotKey, CParts> lots;
    {
        Recordset rs;
        rs.Open("SELECT MateCode, Lot, Total, StepTotal FROM MateLot", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CParts& lot = lots[{CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))}];
            lot.name = "material " + Text(rs, "MateCode") + ", lot " + Text(rs, "Lot");
            lot.dTotal = Number(rs, "Total");
            lot.dStepTotal = Number(rs, "StepTotal");
        }
    }
    const std::map<CCellKey, CCellJournal> journal = ReadCellJournals(pConnection);
    {
        Recordset rs;
        rs.Open("SELECT StockCode, MateCode, Lot, WP, Qty FROM OnHand", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const auto it = lots.find({CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))});
            if (it == lots.end()) continue;
            const bool bStep = isStep(Text(rs, "WP"));
            (bStep ? it->second.dStepQty : it->second.dFinishedQty) += Number(rs, "Qty");
            // Finished goods the journal does not tell came in no page.
            const auto cell = journal.find(CellKey(rs));
            if (!bStep &&
                (cell == journal.end() ? std::fabs(Number(rs, "Qty")) > kQtyTolerance
                                       : std::fabs(cell->second.dOpening) > kQtyTolerance))
                it->second.bOtherIn = true;
        }
    }
    // What each page's journal rows moved of each lot's goods, and what its
    // lines of the lot carried.
    struct CPageLot
    {
        std::string kind;
        double dValue = 0;
    };
    std::map<std::pair<std::string, CLotKey>, CPageLot> pages;
    {
        Recordset rs;
        rs.Open("SELECT StockInOutTrans.InOutCode AS Page, StockInOutTrans.MateCode AS MateCode, "
                "StockInOutTrans.Lot AS Lot, StockInOutTrans.WP AS WP, StockInOutTrans.InportQty "
                "AS InQty, StockInOutTrans.OutportQty AS OutQty, InOut.TypeCode AS Kind FROM "
                "StockInOutTrans LEFT JOIN InOut ON StockInOutTrans.InOutCode=InOut.Code",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CLotKey key{CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))};
            const auto it = lots.find(key);
            if (it == lots.end()) continue;
            const double dMove = Number(rs, "InQty") - Number(rs, "OutQty");
            if (isStep(Text(rs, "WP")))
            {
                it->second.dStepMoved += std::fabs(dMove);
                continue;
            }
            pages[{CodeKey(Text(rs, "Page")), key}].kind = Text(rs, "Kind");
        }
    }
    {
        Recordset rs;
        rs.Open("SELECT InOutDtl.InOutCode AS Page, InOutDtl.MateCode AS MateCode, InOutDtl.Lot "
                "AS Lot, SUM(InOutDtl.Qty*InOutDtl.Price + CASE WHEN InOut.TypeCode='65536' THEN "
                "InOutDtl.MateValue ELSE 0 END) AS Value FROM InOutDtl INNER JOIN InOut ON "
                "InOutDtl.InOutCode=InOut.Code GROUP BY InOutDtl.InOutCode, InOutDtl.MateCode, "
                "InOutDtl.Lot",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const auto it = pages.find({CodeKey(Text(rs, "Page")),
                                        {CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))}});
            if (it != pages.end()) it->second.dValue = Number(rs, "Value");
        }
    }
    static const std::set<std::string> kValuedKinds = {"1", "8192", "16", "65536", "2048"};
    static const std::set<std::string> kWithinLot = {"4", "16384"};
    for (const auto& [key, page] : pages)
    {
        if (kWithinLot.count(page.kind)) continue;
        CParts& lot = lots[key.second];
        if (kValuedKinds.count(page.kind) && page.dValue > 0.005)
            lot.bValuedIn = true;
        else
            lot.bOtherIn = true;
    }
    for (const auto& [key, lot] : lots)
    {
        if (std::fabs(lot.dStepQty) <= kQtyTolerance &&
            std::fabs(lot.dStepTotal) > 0.005 + 0.005 * lot.dStepMoved)
            problems.push_back(lot.name + ": its step goods hold " + Figure(lot.dStepTotal) +
                               " but none of them are on hand");
        if (lot.dFinishedQty > kQtyTolerance && lot.bValuedIn && !lot.bOtherIn &&
            lot.dTotal - lot.dStepTotal <= 0.005)
            problems.push_back(lot.name + ": its " + Figure(lot.dFinishedQty) +
                               " finished goods on hand stand at " +
                               Figure(lot.dTotal - lot.dStepTotal) +
                               " but the pages that brought them in carried value");
    }
}

// Every on-hand cell equals its opening balance plus its journal's moves.
void CheckOnHand(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    const std::map<CCellKey, CCellJournal> journal = ReadCellJournals(pConnection);

    // Per cell: what it holds, and what its opening balance and its
    // journal say it should hold. Goods booked into the wrong stock, lot or
    // work procedure with a journal that agrees show here, where totals
    // per material would hide them.
    struct CCellFigures
    {
        double dOnHand = 0;
        double dExpected = 0;
        std::string strName; // as the cell spells it
    };
    std::map<CCellKey, CCellFigures> cells;
    {
        Recordset rs;
        rs.Open("SELECT StockCode, MateCode, Lot, WP, Qty FROM OnHand", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CCellKey key = CellKey(rs);
            const double dQty = Number(rs, "Qty");
            CCellFigures& figures = cells[key];
            figures.dOnHand += dQty;
            figures.strName = "material " + Text(rs, "MateCode") + " in stock " +
                              Text(rs, "StockCode") + ", lot " + Text(rs, "Lot") +
                              ", work procedure " + Text(rs, "WP");
            // A cell without journal rows is all opening stock.
            if (journal.find(key) == journal.end()) figures.dExpected += dQty;
        }
    }
    for (const auto& [key, cell] : journal)
    {
        CCellFigures& figures = cells[key];
        figures.dExpected += cell.dOpening + cell.dMoves;
        if (figures.strName.empty()) figures.strName = cell.strName;
    }

    for (const auto& [key, figures] : cells)
        if (std::fabs(figures.dOnHand - figures.dExpected) > kQtyTolerance)
            problems.push_back(figures.strName + ": on hand " + Figure(figures.dOnHand) +
                               " but opening balance and stock journal give " +
                               Figure(figures.dExpected));
}

// Every journal row of a stock page moves the stock the page names for
// that side: goods come into its in-stock and leave its out-stock. A page
// posted the wrong way round, with a journal that agrees with the cells,
// shows here. The good/bad exchange moves goods within its one stock.
void CheckJournalSides(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    Recordset rs;
    rs.Open(
        "SELECT StockInOutTrans.InOutCode AS Code, StockInOutTrans.StockCode AS StockCode, "
        "StockInOutTrans.MateCode AS MateCode, StockInOutTrans.InportQty AS InQty, "
        "StockInOutTrans.OutportQty AS OutQty, InOut.InStock AS InStock, InOut.OutStock AS "
        "OutStock FROM StockInOutTrans INNER JOIN InOut ON StockInOutTrans.InOutCode=InOut.Code "
        "WHERE InOut.TypeCode<>'16384' ORDER BY StockInOutTrans.ID",
        pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::string strStock = Text(rs, "StockCode");
        auto wrongSide = [&](const char* pszQty, const char* pszPageStock)
        {
            return std::fabs(Number(rs, pszQty)) > kQtyTolerance &&
                   CodeKey(strStock) != CodeKey(Text(rs, pszPageStock));
        };
        if (wrongSide("InQty", "InStock"))
            problems.push_back("stock page " + Text(rs, "Code") + ": " + Text(rs, "MateCode") +
                               " came into stock " + strStock + ", the page's in-stock is " +
                               Text(rs, "InStock"));
        if (wrongSide("OutQty", "OutStock"))
            problems.push_back("stock page " + Text(rs, "Code") + ": " + Text(rs, "MateCode") +
                               " left stock " + strStock + ", the page's out-stock is " +
                               Text(rs, "OutStock"));
    }
}

// Production makes no value and loses none. For every produce and
// outsourcing order, the value its checked takes carried into production
// (material, additional and outsourcing issues, procedure transfers, and
// the goods produce returns gave back, less what its material returns
// brought back) equals what its checked receipts brought in of it (a
// finished-goods receipt its lines' Qty x Price, an outsourced receipt the
// material value its lines stored; the charge on its lines is the
// outsourcer's) plus what is still in production for it. That remainder is
// never negative, and an order whose goods have all come in (finished)
// holds none, except what produce returns gave back to it after its last
// receipt: goods returned to production wait there for their next receipt.
void CheckProductionValue(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    struct COrderValue
    {
        double dTaken = 0;
        double dReceived = 0;
        double dGivenBack = 0; // by produce returns
        bool bFinished = false;
    };
    std::map<std::string, COrderValue> orders;
    Recordset rs;
    rs.Open("SELECT InOut.PageCode AS OrderCode, InOut.TypeCode AS Kind, ProduceOrder.Checked AS "
            "OrderState, SUM(InOutDtl.Qty * InOutDtl.Price) AS Amount, SUM(InOutDtl.MateValue) "
            "AS MateValue FROM (InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code) "
            "INNER JOIN ProduceOrder ON InOut.PageCode=ProduceOrder.Code WHERE InOut.Checked=1 "
            "AND InOut.TypeCode IN ('16','128','256','512','1024','32768','65536','131072') "
            "GROUP BY InOut.PageCode, InOut.TypeCode, ProduceOrder.Checked ORDER BY "
            "InOut.PageCode",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        COrderValue& order = orders[Text(rs, "OrderCode")];
        order.bFinished = Number(rs, "OrderState") == 2;
        const std::string strKind = Text(rs, "Kind");
        const double dAmount = Number(rs, "Amount");
        if (strKind == "16")
            order.dReceived += dAmount;
        else if (strKind == "65536")
            order.dReceived += Number(rs, "MateValue");
        else if (strKind == "256")
            order.dTaken -= dAmount;
        else
        {
            order.dTaken += dAmount;
            if (strKind == "512" || strKind == "131072") order.dGivenBack += dAmount;
        }
    }
    for (const auto& [strOrder, order] : orders)
    {
        const double dInProduction = Cents(order.dTaken) - Cents(order.dReceived);
        if (dInProduction < -0.005)
            problems.push_back("produce order " + strOrder + ": its receipts brought in " +
                               Figure(order.dReceived) + " but its takes carried in only " +
                               Figure(order.dTaken));
        else if (order.bFinished && dInProduction > Cents(order.dGivenBack) + 0.005)
            problems.push_back("produce order " + strOrder + " is finished, but " +
                               Figure(dInProduction) + " of the " + Figure(order.dTaken) +
                               " its takes carried in reached none of its receipts");
    }
}

// Every checked stock page's total is the sum of its lines' amounts, each
// Qty*Price rounded to the cent (as the data maintenance recomputes it).
void CheckPageTotals(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    std::map<std::string, double> lineSums;
    {
        Recordset rs;
        rs.Open("SELECT InOutDtl.InOutCode AS Code, InOutDtl.Qty AS Qty, InOutDtl.Price AS Price "
                "FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                "InOut.Checked=1",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            lineSums[Text(rs, "Code")] += Cents(Number(rs, "Qty") * Number(rs, "Price"));
    }
    Recordset rs;
    rs.Open("SELECT Code, TypeCode, Total FROM InOut WHERE Checked=1 ORDER BY Code", pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const std::string strCode = Text(rs, "Code");
        const double dTotal = Number(rs, "Total");
        const double dLines = lineSums[strCode];
        if (DifferentAmounts(dTotal, dLines))
            problems.push_back("stock page " + strCode + " (kind " + Text(rs, "TypeCode") +
                               "): total " + Figure(dTotal) + " but its lines sum to " +
                               Figure(dLines));
    }
}

// Every stock page's rows in the stock journal are what its checks posted
// and its unchecks took back. A page that is not checked nets nothing, per
// material and side; a checked page moves, on each side its rows touch,
// exactly its lines' good quantity of each material (Qty and the spare
// ViceQty; virtual materials move nothing). A line written after the
// check, or an uncheck that took back another quantity than the check
// posted, shows here with the page and the material. A page that is not
// checked also nets nothing in each cell (stock, material, lot, work
// procedure): an uncheck that took its goods from another cell than its
// check put them in shows here with the cell. The good/bad exchange
// moves goods within one stock and is not judged; an opening stock page
// replaces what its cells held, so only its uncheck's net of zero is.
void CheckPageJournals(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    struct CMaterialMoves
    {
        std::string strMate; // as the journal or the lines spell it
        double dIn = 0;
        double dOut = 0;
        double dLines = 0;
        bool bCheckRow = false; // a row that brought goods in (a check's, not an uncheck's)
        bool bJournalled = false;
        bool bVirtual = false;
    };
    struct CPageMoves
    {
        std::string strCode;
        std::string strKind;
        int nChecked = 0;
        bool bIn = false; // the page's rows touch that side
        bool bOut = false;
        std::map<std::string, CMaterialMoves> materials;
        std::map<CCellKey, std::pair<double, double>> cells; // in, out
    };
    std::map<std::string, CPageMoves> pages;
    {
        Recordset rs;
        rs.Open("SELECT Code, TypeCode, Checked FROM InOut WHERE TypeCode<>'16384'", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CPageMoves& page = pages[CodeKey(Text(rs, "Code"))];
            page.strCode = Text(rs, "Code");
            page.strKind = Text(rs, "TypeCode");
            page.nChecked = static_cast<int>(Number(rs, "Checked"));
        }
    }
    {
        Recordset rs;
        rs.Open("SELECT InOutCode, StockCode, MateCode, Lot, WP, InportQty, OutportQty FROM "
                "StockInOutTrans ORDER BY ID",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const auto it = pages.find(CodeKey(Text(rs, "InOutCode")));
            if (it == pages.end()) continue;
            CMaterialMoves& mate = it->second.materials[CodeKey(Text(rs, "MateCode"))];
            mate.strMate = Text(rs, "MateCode");
            mate.bJournalled = true;
            mate.dIn += Number(rs, "InportQty");
            mate.dOut += Number(rs, "OutportQty");
            auto& cell = it->second.cells[CellKey(rs)];
            cell.first += Number(rs, "InportQty");
            cell.second += Number(rs, "OutportQty");
            if (Number(rs, "InportQty") > kQtyTolerance) mate.bCheckRow = true;
            if (std::fabs(Number(rs, "InportQty")) > kQtyTolerance) it->second.bIn = true;
            if (std::fabs(Number(rs, "OutportQty")) > kQtyTolerance) it->second.bOut = true;
        }
    }
    {
        Recordset rs;
        rs.Open("SELECT InOutDtl.InOutCode AS Code, InOutDtl.MateCode AS MateCode, InOutDtl.Qty "
                "+ COALESCE(InOutDtl.ViceQty, 0) AS Qty, CASE WHEN EXISTS (SELECT Mate.Code FROM "
                "Mate WHERE Mate.Code=InOutDtl.MateCode AND Mate.IsVirtualMate=1) THEN 1 ELSE 0 "
                "END AS IsVirtual FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code "
                "WHERE InOut.Checked IN (1, 2)",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const auto it = pages.find(CodeKey(Text(rs, "Code")));
            if (it == pages.end()) continue;
            CMaterialMoves& mate = it->second.materials[CodeKey(Text(rs, "MateCode"))];
            if (mate.strMate.empty()) mate.strMate = Text(rs, "MateCode");
            mate.dLines += Number(rs, "Qty");
            if (Number(rs, "IsVirtual") != 0) mate.bVirtual = true;
        }
    }
    for (const auto& [key, page] : pages)
    {
        const bool bChecked = page.nChecked == 1 || page.nChecked == 2;
        if (bChecked && page.strKind == "2048") continue;
        const std::string strPage = "stock page " + page.strCode + " (kind " + page.strKind + ")";
        for (const auto& [mateKey, mate] : page.materials)
        {
            // Pages that journal a virtual material are held to its lines;
            // the pages that move no stock for one write no row for it.
            if (mate.bVirtual && !mate.bJournalled) continue;
            // An opening page checked before opening stock was journalled
            // wrote no row; its uncheck's row then stands alone.
            if (page.strKind == "2048" && !mate.bCheckRow && mate.dIn <= kQtyTolerance &&
                std::fabs(mate.dOut) <= kQtyTolerance)
                continue;
            auto judge = [&](const char* pszSide, bool bTouched, double dMoved)
            {
                const double dOwed = bChecked && bTouched ? mate.dLines : 0;
                if (std::fabs(dMoved - dOwed) <= kQtyTolerance) return;
                problems.push_back(strPage + ", material " + mate.strMate + ": its journal " +
                                   pszSide + " " + Figure(dMoved) + " but " +
                                   (bChecked ? "its lines hold " + Figure(dOwed)
                                             : std::string("it is not checked")));
            };
            judge("brought in", page.bIn, mate.dIn);
            judge("took out", page.bOut, mate.dOut);
        }
        if (bChecked || page.strKind == "2048") continue;
        for (const auto& [cell, moved] : page.cells)
        {
            if (std::fabs(moved.first) <= kQtyTolerance && std::fabs(moved.second) <= kQtyTolerance)
                continue;
            const auto& [strStock, strMate, strLot, strWP] = cell;
            problems.push_back(strPage + " is not checked but its journal leaves in " +
                               Figure(moved.first) + ", out " + Figure(moved.second) +
                               " in the cell " + strStock + "/" + strMate + "/" + strLot + "/" +
                               strWP);
        }
    }
}
} // namespace

std::vector<std::string> StockReconciliationProblems(const ConnectionPtr& pConnection)
{
    std::vector<std::string> problems;
    CheckMaterialValues(pConnection, problems);
    CheckOnHand(pConnection, problems);
    CheckEmptyLots(pConnection, problems);
    CheckLotParts(pConnection, problems);
    CheckPageTotals(pConnection, problems);
    CheckJournalSides(pConnection, problems);
    CheckPageJournals(pConnection, problems);
    CheckProductionValue(pConnection, problems);
    CheckProductionShares(pConnection, problems);
    CheckProducedLots(pConnection, problems);
    CheckOrderReceipts(pConnection, problems);
    CheckStepGoodsTakenOn(pConnection, problems);
    CheckReturnsAtOrderValue(pConnection, problems);
    CheckMaterialReturnsAtIssuedAverage(pConnection, problems);
    std::set<std::pair<std::string, std::string>> replayedLots;
    CheckLotValues(pConnection, problems, &replayedLots);
    CheckPeriodFigures(pConnection, replayedLots, problems);
    return problems;
}

double TotalStockValue(const ConnectionPtr& pConnection)
{
    Recordset rs;
    rs.Open("SELECT SUM(Total) AS Value FROM MateLot", pConnection);
    return rs.IsEOF() ? 0.0 : Number(rs, "Value");
}
