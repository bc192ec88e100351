// Readers shared by the stock checks of the reconciliation.
#include "testing/reconciliation/StockJournalReading.h"

#include "common/SqlText.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace stock_reconciliation
{
double Number(Recordset& rs, const char* pszColumn)
{
    const _variant_t& value = rs.GetCollect(pszColumn);
    // NULL is tested before the conversion, so a sum over no rows, as ReadLotHoldings can get for
    // a lot without cells, counts as 0.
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
    // Both sides are rounded first, so half a cent separates a real difference from floating-point
    // noise. 1.004 and 1.006 become 1.00 and 1.01 and count as different.
    return std::fabs(Cents(a) - Cents(b)) > 0.005;
}

std::string Figure(double d)
{
    std::ostringstream out;
    out.precision(6);
    out << std::fixed << d;
    std::string text = out.str();
    // Fixed notation with six decimals puts a point in every finite figure, which stops the erase
    // before the whole digits: 100.000000 becomes "100." and then "100".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string CodeKey(std::string str)
{
    // toupper is undefined for negative values, so each byte goes through unsigned char.
    for (char& c : str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return str;
}

CCellKey CellKey(Recordset& rs)
{
    return {CodeKey(Text(rs, "StockCode")), CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot")),
            CodeKey(Text(rs, "WP"))};
}

std::map<CCellKey, CCellJournal> ReadCellJournals(const ConnectionPtr& pConnection)
{
    std::map<CCellKey, CCellJournal> journal;
    Recordset rs;
    // The order by ID matters: the first row met for a cell decides its first page.
    rs.Open("SELECT StockCode, MateCode, Lot, WP, InOutCode, InportQty, OutportQty, Balance "
            "FROM StockInOutTrans ORDER BY ID",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CCellKey key = CellKey(rs);
        const std::string strPage = Text(rs, "InOutCode");
        const double dMove = Number(rs, "InportQty") - Number(rs, "OutportQty");
        auto [it, bFirst] = journal.try_emplace(key);
        CCellJournal& cell = it->second;
        if (bFirst)
        {
            cell.strFirstPage = strPage;
            cell.strName = "material " + Text(rs, "MateCode") + " in stock " +
                           Text(rs, "StockCode") + ", lot " + Text(rs, "Lot") +
                           ", work procedure " + Text(rs, "WP");
        }
        // The flag stays set once another page appears, so later rows that carry the first page's
        // code no longer touch the opening.
        if (!cell.bFirstPageDone && strPage != cell.strFirstPage) cell.bFirstPageDone = true;
        if (!cell.bFirstPageDone)
        {
            cell.dFirstPageMoves += dMove;
            // Recomputed on each row of the first page, so its last row decides. With 10 on hand,
            // moves of -4 and +6 and a Balance of 12 on both rows, this gives 16, then 10.
            cell.dOpening = Number(rs, "Balance") - cell.dFirstPageMoves;
        }
        cell.dMoves += dMove;
    }
    return journal;
}
std::vector<CLotHolding> ReadLotHoldings(const ConnectionPtr& pConnection, const char* pszWhich)
{
    std::vector<CLotHolding> lots;
    Recordset rs;
    // Subqueries keep lots without cells or journal rows in the result, and keep the two sums from
    // multiplying each other's rows. ABS makes 5 in and 5 out count as 10 moved, not 0. pszWhich
    // goes in as written and must not be empty.
    rs.Open(CString((std::string(
                         "SELECT MateLot.MateCode AS MateCode, MateLot.Lot AS Lot, "
                         "MateLot.Total AS Total, (SELECT SUM(OnHand.Qty)+SUM(OnHand.OnHandBad) "
                         "FROM OnHand WHERE OnHand.MateCode=MateLot.MateCode AND "
                         "OnHand.Lot=MateLot.Lot) AS OnHandQty, (SELECT "
                         "SUM(ABS(StockInOutTrans.InportQty))+SUM(ABS(StockInOutTrans."
                         "OutportQty)) FROM StockInOutTrans WHERE "
                         "StockInOutTrans.MateCode=MateLot.MateCode AND "
                         "StockInOutTrans.Lot=MateLot.Lot) AS Moved FROM MateLot WHERE ") +
                     pszWhich + " ORDER BY MateLot.MateCode, MateLot.Lot")
                        .c_str()),
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        lots.push_back({Text(rs, "MateCode"), Text(rs, "Lot"), Number(rs, "Total"),
                        Number(rs, "OnHandQty"), Number(rs, "Moved")});
    return lots;
}
} // namespace stock_reconciliation
