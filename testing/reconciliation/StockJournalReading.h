// Readers shared by the stock checks of the reconciliation: column values,
// figures as the problems print them, codes keyed without regard to case,
// and the stock journal of every on-hand cell; and the lot value replay,
// which the stock half runs with its other checks.
//
// Opening stock typed on the material page's on-hand cells before the
// system is started, and opening stock pages checked before they were
// journalled, are written into the cells without a journal row; every
// other move of a cell's good quantity writes one, and
// each journal row records the cell's quantity as the page left it
// (Balance). A page may write a cell twice before its rows (a transfer
// between the same stock, two lines of one cell), so the balance before a
// page is the Balance of its last row less the moves of all its rows. A
// cell's opening balance is therefore the balance before the first page
// that journalled it, and a cell the journal never touched holds nothing
// but opening stock.
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace stock_reconciliation
{
constexpr double kQtyTolerance = 1e-6 + 1e-9;

// The column's value; NULL reads as 0 or as the empty text.
double Number(Recordset& rs, const char* pszColumn);
std::string Text(Recordset& rs, const char* pszColumn);

// Amounts are compared to the cent.
double Cents(double dAmount);
bool DifferentAmounts(double a, double b);

// 12.500000 reads 12.5, 3.000000 reads 3.
std::string Figure(double d);

// The account compares codes without regard to case (a cell written as
// "allwp" is found again as "AllWP"), so the checks key codes the same way.
std::string CodeKey(std::string str);

using CCellKey =
    std::tuple<std::string, std::string, std::string, std::string>; // stock, mate, lot, WP

// The cell key of the current row (columns StockCode, MateCode, Lot, WP).
CCellKey CellKey(Recordset& rs);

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
    std::string strName; // as the journal spells the cell
};

// Every cell the journal wrote, read in journal order.
std::map<CCellKey, CCellJournal> ReadCellJournals(const ConnectionPtr& pConnection);

// One lot with what it is worth, what its cells hold (good and bad) and
// how much its journal moved either way.
struct CLotHolding
{
    std::string mate;
    std::string lot;
    double dTotal = 0;
    double dOnHand = 0;
    double dMoved = 0;
};

// The lots pszWhich selects (a condition on MateLot), in material and lot
// order.
std::vector<CLotHolding> ReadLotHoldings(const ConnectionPtr& pConnection, const char* pszWhich);

// Every lot's value equals what the pages that moved its goods brought in
// and took out, replayed from the stock journal (LotValueReplay.cpp).
// pJudged, when given, receives the lots (material, lot; keyed as CodeKey
// keys codes) whose value the replay could judge.
void CheckLotValues(const ConnectionPtr& pConnection, std::vector<std::string>& problems,
                    std::set<std::pair<std::string, std::string>>* pJudged = nullptr);

// The unit cost of the lots the replay could not judge within the prices
// their goods came in at, the current month's stock totals of a started
// account (opening + in - out = on hand per material and stock), and no
// journal row written into a month already ended (PeriodReconciliation.cpp).
void CheckPeriodFigures(const ConnectionPtr& pConnection,
                        const std::set<std::pair<std::string, std::string>>& replayedLots,
                        std::vector<std::string>& problems);
} // namespace stock_reconciliation
