// The stock half of the account's reconciliation.
//
// Opening stock (the opening stock page, and the material page's on-hand
// cells before the system is started) is written into the cells without a
// journal row; every later move of a cell's good quantity writes one, and
// each journal row records the cell's quantity as the page left it
// (Balance). A page may write a cell twice before its rows (a transfer
// between the same stock, two lines of one cell), so the balance before a
// page is the Balance of its last row less the moves of all its rows. A
// cell's opening balance is therefore the balance before the first page
// that journalled it, and a cell the journal never touched holds nothing
// but opening stock.
#include "testing/reconciliation/AccountReconciliation.h"

#include "common/SqlText.h"
#include "platform/data/Recordset.h"

#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace
{
constexpr double kQtyTolerance = 1e-6 + 1e-9;

double Number(Recordset& rs, const char* pszColumn)
{
    const _variant_t& value = rs.GetCollect(pszColumn);
    return value.IsNull() ? 0.0 : static_cast<double>(value);
}

std::string Text(Recordset& rs, const char* pszColumn)
{
    const _variant_t& value = rs.GetCollect(pszColumn);
    return value.IsNull() ? std::string() : static_cast<CString>(value).str();
}

double Cents(double dAmount)
{
    RoundValue(dAmount, 2, 1);
    return dAmount;
}

bool DifferentAmounts(double a, double b)
{
    return std::fabs(Cents(a) - Cents(b)) > 0.005;
}

std::string Figure(double d)
{
    std::ostringstream out;
    out.precision(6);
    out << std::fixed << d;
    std::string text = out.str();
    // 12.500000 reads 12.5, 3.000000 reads 3.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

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

using CCellKey = std::tuple<std::string, std::string, std::string, std::string>; // stock, mate, lot, WP

// The journal of one cell: the quantity before its first page and the sum
// of its moves.
struct CCellJournal
{
    double dOpening = 0;
    double dMoves = 0;
    // The first page's rows, until another page writes the cell.
    std::string strFirstPage;
    bool bFirstPageDone = false;
    double dFirstPageMoves = 0;
};
// On-hand over stocks, lots and work procedures equals, per material, the
// opening balances plus the journal's moves.
void CheckOnHand(const ConnectionPtr& pConnection, std::vector<std::string>& problems)
{
    std::map<CCellKey, CCellJournal> journal;
    {
        Recordset rs;
        rs.Open("SELECT StockCode, MateCode, Lot, WP, InOutCode, InportQty, OutportQty, Balance "
                "FROM StockInOutTrans ORDER BY ID",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CCellKey key{Text(rs, "StockCode"), Text(rs, "MateCode"), Text(rs, "Lot"),
                               Text(rs, "WP")};
            const std::string strPage = Text(rs, "InOutCode");
            const double dMove = Number(rs, "InportQty") - Number(rs, "OutportQty");
            auto [it, bFirst] = journal.try_emplace(key);
            CCellJournal& cell = it->second;
            if (bFirst) cell.strFirstPage = strPage;
            if (!cell.bFirstPageDone && strPage != cell.strFirstPage) cell.bFirstPageDone = true;
            if (!cell.bFirstPageDone)
            {
                cell.dFirstPageMoves += dMove;
                cell.dOpening = Number(rs, "Balance") - cell.dFirstPageMoves;
            }
            cell.dMoves += dMove;
        }
    }

    // Per material: what the cells hold, and what the opening balances and
    // the journal say they should hold.
    struct CMateFigures
    {
        double dOnHand = 0;
        double dExpected = 0;
    };
    std::map<std::string, CMateFigures> mates;
    {
        Recordset rs;
        rs.Open("SELECT StockCode, MateCode, Lot, WP, Qty FROM OnHand", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CCellKey key{Text(rs, "StockCode"), Text(rs, "MateCode"), Text(rs, "Lot"),
                               Text(rs, "WP")};
            const double dQty = Number(rs, "Qty");
            CMateFigures& figures = mates[std::get<1>(key)];
            figures.dOnHand += dQty;
            // A cell without journal rows is all opening stock.
            if (journal.find(key) == journal.end()) figures.dExpected += dQty;
        }
    }
    for (const auto& [key, cell] : journal)
        mates[std::get<1>(key)].dExpected += cell.dOpening + cell.dMoves;

    for (const auto& [strMate, figures] : mates)
        if (std::fabs(figures.dOnHand - figures.dExpected) > kQtyTolerance)
            problems.push_back("material " + strMate + ": on hand " + Figure(figures.dOnHand) +
                               " but opening balances and stock journal give " +
                               Figure(figures.dExpected));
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
} // namespace

std::vector<std::string> StockReconciliationProblems(const ConnectionPtr& pConnection)
{
    std::vector<std::string> problems;
    CheckMaterialValues(pConnection, problems);
    CheckOnHand(pConnection, problems);
    CheckPageTotals(pConnection, problems);
    return problems;
}

double TotalStockValue(const ConnectionPtr& pConnection)
{
    Recordset rs;
    rs.Open("SELECT SUM(Total) AS Value FROM MateLot", pConnection);
    return rs.IsEOF() ? 0.0 : Number(rs, "Value");
}
