// Every lot's value replayed from the pages that moved its goods.
//
// A lot's value changes only when a page that moves its goods is checked or
// unchecked, and the stock journal (StockInOutTrans by ID) records every
// such move in the order the account saw it, unchecks included. The replay
// walks the journal and values each page's moves as the posting does:
//   - goods bought or made come in at the value their lines keep (Qty x
//     Price of the purchase receipt, quick purchase, finished-goods
//     receipt and opening stock page; the charge and the stored material
//     value of an outsourced receipt): the value is added to the lot's
//     (never below 0) and the lot's unit cost becomes its value over its
//     on-hand quantity, rounded to the material's quantity decimals; an
//     uncheck takes back what its check brought in;
//   - the other goods pages move their goods at the lot's running unit cost
//     (the one the last receipt set), both ways: deliveries, sale and
//     purchase returns and counts;
//   - the pages between stock and production (material, additional and
//     outsourcing issues, production returns, outsourced goods returned,
//     material returns) move their goods at the running cost and keep it;
//     their uncheck moves that value back as a receipt does;
//   - transfers and good/bad exchanges move no value;
//   - what a page naming its produce order moves at the value its order's
//     pages carried (a procedure transfer's step goods, a material return,
//     a production return) goes at its lines' Qty x Price, out or in, and
//     the unit cost follows the value over the quantity; an uncheck moves
//     back what its check moved.
// A lot keeps its step goods (the cells of a routing's work procedure) apart
// from its finished goods ("AllWP"): each part is replayed on its own, with
// its own quantity, value and unit cost, the step goods' part judged
// against the lot's StepTotal and both together against its Total. A
// finished good that left at a cost blended with the step goods' would
// leave the finished part off what its own pages give.
// The journal's order is the order the moves were posted, which is what a
// moving average depends on: pages are often checked out of date order, and
// a replay by page date would see a different average than the one the
// account really took its goods out at.
//
// A lot is judged where its start is known and pages brought value into
// it: it held nothing before its first journal row (value 0) and a receipt
// costed it, or what it held came from checked opening stock pages (their
// lines' Qty x Price). An empty lot's unit cost before its first receipt is
// the one its row was given, which the replay counts in units until it
// learns it from the cost an issue or return page kept on its lines; a
// receipt cannot be held at 0 while the value still counts such units.
// A lot that only ever gave goods out keeps its row's cost throughout and
// tells nothing about what came in. Opening stock typed on the material
// page has no page that tells its value, and a page whose value the replay
// cannot know ends the judging of the lots it moves: a page kind the
// replay does not know, a check of a finished-goods or outsourced receipt
// that was later unchecked and checked again (its lines keep the value of
// the last check only), a page that is gone or a move without a page, a
// receipt whose lines no longer hold what it moved.
#include "testing/reconciliation/StockJournalReading.h"

#include "common/business/MateFields.h"
#include "common/db/SqlExec.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace stock_reconciliation
{
namespace
{
using CLotKey = std::pair<std::string, std::string>; // material, lot
// A lot's finished goods (false) or its step goods (true).
using CPoolKey = std::tuple<std::string, std::string, bool>;

CLotKey LotOf(const CPoolKey& pool)
{
    return {std::get<0>(pool), std::get<1>(pool)};
}

// Whether a work procedure's code (as keyed) holds a step's goods.
bool IsStepKey(const std::string& strWPKey)
{
    return !strWPKey.empty() && strWPKey != CodeKey("AllWP");
}

CPoolKey PoolOf(Recordset& rs)
{
    return {CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot")),
            IsStepKey(CodeKey(Text(rs, "WP")))};
}

// How a page kind values the goods it moves.
enum class ValueRule
{
    None,        // the value stays with the lot
    AtLotCost,   // at the lot's running unit cost, both ways
    LineValue,   // in at the lines' Qty x Price; the uncheck takes that back
    LineValueOut, // out at the lines' Qty x Price; the uncheck brings that back
    IssueAtCost, // out at the running cost; the uncheck brings that cost back in
    ReturnAtCost, // in at the running cost; the uncheck takes that cost back out
    Unknown
};

ValueRule RuleOfKind(const std::string& strKind)
{
    static const std::map<std::string, ValueRule> rules = {
        {"1", ValueRule::LineValue},      // purchase receipt
        {"8192", ValueRule::LineValue},   // quick purchase
        {"16", ValueRule::LineValue},     // finished-goods receipt
        {"2048", ValueRule::LineValue},   // opening stock with its journal rows
        {"65536", ValueRule::LineValue},  // outsourced receipt
        {"2", ValueRule::AtLotCost},      // delivery
        {"32", ValueRule::AtLotCost},     // sale return
        {"64", ValueRule::AtLotCost},     // purchase return
        {"4096", ValueRule::AtLotCost},   // quick sale
        {"8", ValueRule::AtLotCost},      // stock check
        {"256", ValueRule::ReturnAtCost},   // material return
        {"512", ValueRule::IssueAtCost},    // production return
        {"1024", ValueRule::IssueAtCost},   // additional issue
        {"32768", ValueRule::IssueAtCost},  // issue to outsourcing
        {"131072", ValueRule::IssueAtCost}, // outsourced goods returned
        {"128", ValueRule::IssueAtCost},    // material issue
        {"4", ValueRule::None},           // transfer
        {"16384", ValueRule::None},       // good/bad exchange
    };
    const auto it = rules.find(strKind);
    return it == rules.end() ? ValueRule::Unknown : it->second;
}

// A page's lines of one lot: the quantity its journal rows move and the
// value they bring in.
struct CLineSums
{
    double dQty = 0;
    double dValue = 0;
};

bool SameQty(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a));
}

// An amount of money as the replay knows it: a fixed part plus a number
// of units at the cost an empty lot had before any receipt costed it
// (the cost its row was given, which the replay learns later or never).
struct CAmount
{
    double dFixed = 0;
    double dUnits = 0;
};

// One lot as the replay sees it.
struct CLotReplay
{
    int nQtyDot = 4;
    double dQty = 0;
    CAmount total;
    double dPrice = 0;
    bool bPriceKnown = false;
    bool bJudged = true;
    bool bCosted = false; // a receipt or the opening stock page set its value
    // What each page's check brought in (receipts) or the unit cost it took
    // at (material issues), for its uncheck.
    std::map<std::string, CAmount> checkValues;

    // The lot's first cost is now known: every amount that counted units
    // of it becomes fixed.
    void LearnFirstCost(double dCost)
    {
        auto fix = [dCost](CAmount& amount)
        {
            amount.dFixed += amount.dUnits * dCost;
            amount.dUnits = 0;
        };
        fix(total);
        for (auto& [strPage, amount] : checkValues)
            fix(amount);
        dPrice = dCost;
        bPriceKnown = true;
    }

    // Goods moving at the running unit cost; returns that cost. Before any
    // receipt costed the lot, the page's kept cost, where it keeps one,
    // tells what it was.
    CAmount MoveAtCost(double dMove, const double* pKeptCost)
    {
        if (!bPriceKnown && pKeptCost) LearnFirstCost(*pKeptCost);
        if (!bPriceKnown)
        {
            total.dUnits += dMove;
            return {0, 1};
        }
        if (std::fabs(dMove) > kQtyTolerance)
            total.dFixed = FloatAsWritten(total.dFixed + dPrice * dMove);
        return {dPrice, 0};
    }

    // Value coming in (or taken back) with the goods already counted; the
    // value is not taken below 0, and the unit cost follows the value over
    // the quantity. A value that still counts units of an unknown cost
    // cannot be held at 0: the lot is no longer judged.
    void Receive(const CAmount& amount)
    {
        if (std::fabs(total.dUnits + amount.dUnits) > 1e-9)
        {
            bJudged = false;
            return;
        }
        total.dFixed = FloatAsWritten(std::max(0.0, total.dFixed + amount.dFixed));
        total.dUnits = 0;
        double dRounded = dQty;
        RoundToDecimals(&dRounded, nQtyDot, 1);
        dPrice = dRounded > 0 ? FloatAsWritten(total.dFixed / dRounded) : 0;
        bPriceKnown = true;
        bCosted = true;
    }
};

// One row of the stock journal.
struct CJournalRow
{
    std::string strPage; // as keyed
    std::string strNotes;
    CPoolKey lot;
    double dMove = 0; // in less out
};

std::vector<CJournalRow> ReadJournal(const ConnectionPtr& pConnection)
{
    std::vector<CJournalRow> rows;
    Recordset rs;
    rs.Open("SELECT InOutCode, Notes, MateCode, Lot, WP, InportQty, OutportQty FROM "
            "StockInOutTrans ORDER BY ID",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        rows.push_back({CodeKey(Text(rs, "InOutCode")), Text(rs, "Notes"), PoolOf(rs),
                        Number(rs, "InportQty") - Number(rs, "OutportQty")});
    return rows;
}

// Every lot part's quantity before its first journal row.
std::map<CPoolKey, double> ReadOpeningQty(const ConnectionPtr& pConnection)
{
    const std::map<CCellKey, CCellJournal> journal = ReadCellJournals(pConnection);
    std::map<CPoolKey, double> opening;
    for (const auto& [key, cell] : journal)
        opening[{std::get<1>(key), std::get<2>(key), IsStepKey(std::get<3>(key))}] += cell.dOpening;
    Recordset rs;
    rs.Open("SELECT StockCode, MateCode, Lot, WP, Qty FROM OnHand", pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
        if (journal.find(CellKey(rs)) == journal.end()) opening[PoolOf(rs)] += Number(rs, "Qty");
    return opening;
}

// The readings of the account the replay starts from.
struct CReplayInput
{
    std::map<std::string, std::string> pageKinds; // page -> TypeCode
    std::map<std::pair<std::string, CPoolKey>, CLineSums> lineSums;
    std::map<CPoolKey, CLineSums> openingPages; // checked opening stock pages
    // The unit cost a checked page that keeps it on its lines took a lot at,
    // when all its lines of the lot agree (else NaN).
    std::map<std::pair<std::string, CPoolKey>, double> keptCosts;
    // The pages' lots moved at the value their order's pages carried, with
    // the way they move it (LineValue in, LineValueOut out).
    std::map<std::pair<std::string, CPoolKey>, ValueRule> orderValued;
    std::map<std::string, int> qtyDots;
    struct CLotRow
    {
        double dTotal = 0;
        double dStepTotal = 0;
        std::string strName;
    };
    std::map<CLotKey, CLotRow> lots;
};

CReplayInput ReadInput(const ConnectionPtr& pConnection, const std::vector<CJournalRow>& journal)
{
    CReplayInput input;
    // Opening stock pages journal their moves; those that were checked
    // before they did are known from their lines alone.
    std::set<std::string> journalledPages;
    // The lot parts each page's journal moved.
    std::set<std::pair<std::string, CPoolKey>> journalledParts;
    for (const CJournalRow& row : journal)
    {
        journalledPages.insert(row.strPage);
        journalledParts.insert({row.strPage, row.lot});
    }
    {
        Recordset rs;
        rs.Open("SELECT Code, TypeCode FROM InOut", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            input.pageKinds[CodeKey(Text(rs, "Code"))] = Text(rs, "TypeCode");
    }
    {
        // A purchase receipt moves its free quantity (ViceQty) too, without
        // value.
        Recordset rs;
        rs.Open("SELECT InOutDtl.InOutCode AS Code, InOutDtl.MateCode AS MateCode, InOutDtl.Lot "
                "AS Lot, InOutDtl.Qty AS Qty, InOutDtl.ViceQty AS ViceQty, InOutDtl.Price AS "
                "Price, InOutDtl.MateValue AS MateValue, InOut.TypeCode AS Kind, InOut.Checked AS "
                "Checked, InOut.PageCode AS OrderCode, InOutDtl.WP AS WP FROM InOutDtl INNER JOIN "
                "InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                "InOut.TypeCode IN "
                "('1','8192','16','65536','128','2048','256','512','1024','32768','131072')",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const std::string strKind = Text(rs, "Kind");
            CPoolKey lot = PoolOf(rs);
            // An outsourced receipt's line of an item's last step put its
            // goods with the finished goods, and a return of them took them
            // from there: the line counts in the part its page's journal
            // moved.
            if ((strKind == "65536" || strKind == "131072") && std::get<2>(lot))
            {
                const std::pair<std::string, CPoolKey> page{CodeKey(Text(rs, "Code")), lot};
                CPoolKey finished = lot;
                std::get<2>(finished) = false;
                if (!journalledParts.count(page) && journalledParts.count({page.first, finished}))
                    lot = finished;
            }
            const double dQty = Number(rs, "Qty");
            const double dPrice = Number(rs, "Price");
            if (!Text(rs, "OrderCode").empty() &&
                (strKind == "256" || strKind == "512" ||
                 ((strKind == "128" || strKind == "32768") &&
                  CodeKey(Text(rs, "WP")) != CodeKey("AllWP"))))
                input.orderValued[{CodeKey(Text(rs, "Code")), lot}] =
                    strKind == "256" ? ValueRule::LineValue : ValueRule::LineValueOut;
            // An outsourced receipt's goods are worth the charge on its
            // lines and the material value they stored.
            const double dValue =
                dQty * dPrice + (strKind == "65536" ? Number(rs, "MateValue") : 0.0);
            // The issue and return pages keep the unit cost they moved the
            // lot at on their lines.
            if (strKind != "1" && strKind != "8192" && strKind != "16" && strKind != "65536" &&
                strKind != "2048" &&
                Number(rs, "Checked") != 0)
            {
                const auto [it, bNew] =
                    input.keptCosts.try_emplace({CodeKey(Text(rs, "Code")), lot}, dPrice);
                if (!bNew && it->second != dPrice) it->second = std::nan("");
            }
            if (strKind == "2048" && !journalledPages.count(CodeKey(Text(rs, "Code"))))
            {
                if (Number(rs, "Checked") == 0) continue;
                CLineSums& sums = input.openingPages[lot];
                sums.dQty += dQty;
                sums.dValue += dValue;
                continue;
            }
            CLineSums& sums = input.lineSums[{CodeKey(Text(rs, "Code")), lot}];
            sums.dQty += dQty + (strKind == "1" ? Number(rs, "ViceQty") : 0);
            sums.dValue += dValue;
        }
    }
    {
        Recordset rs;
        rs.Open("SELECT Code, QtyDot FROM Mate", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            input.qtyDots[CodeKey(Text(rs, "Code"))] =
                static_cast<int>(std::lround(Number(rs, "QtyDot")));
    }
    {
        Recordset rs;
        rs.Open("SELECT MateCode, Lot, Total, StepTotal FROM MateLot", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
            input.lots[{CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))}] = {
                Number(rs, "Total"), Number(rs, "StepTotal"),
                "material " + Text(rs, "MateCode") + ", lot " + Text(rs, "Lot")};
    }
    return input;
}

ValueRule RuleOfPage(const CReplayInput& input, const std::string& strPage)
{
    const auto it = input.pageKinds.find(strPage);
    return it == input.pageKinds.end() ? ValueRule::Unknown : RuleOfKind(it->second);
}

// The direction of a page's move of one lot: 1 when the journal moved what
// the lines hold the way the page moves it, -1 for the other way (an
// uncheck), 0 when the lines no longer hold what was moved.
int DirectionOf(double dMoved, double dLinesQty)
{
    if (SameQty(dMoved, dLinesQty)) return 1;
    if (SameQty(dMoved, -dLinesQty)) return -1;
    return 0;
}

// One page's moves of one lot, in the journal's order.
void ReplayMove(CLotReplay& lot, ValueRule rule, const std::string& strPage, double dMove,
                const CLineSums* pLines, const double* pKeptCost)
{
    lot.dQty += dMove;
    if (!lot.bJudged) return;
    const CLineSums lines = pLines ? *pLines : CLineSums{};
    switch (rule)
    {
    case ValueRule::None:
        return;
    case ValueRule::AtLotCost:
        lot.MoveAtCost(dMove, pKeptCost);
        return;
    case ValueRule::LineValue:
    case ValueRule::LineValueOut:
    {
        const double dSign = rule == ValueRule::LineValueOut ? -1 : 1;
        const int nDirection = DirectionOf(dSign * dMove, lines.dQty);
        if (nDirection == 0 || (std::fabs(lines.dQty) <= kQtyTolerance && lines.dValue != 0))
        {
            lot.bJudged = false;
            return;
        }
        if (nDirection == 1)
        {
            lot.checkValues[strPage] = {dSign * lines.dValue, 0};
            lot.Receive({dSign * lines.dValue, 0});
            return;
        }
        const auto it = lot.checkValues.find(strPage);
        const CAmount brought =
            it != lot.checkValues.end() ? it->second : CAmount{dSign * lines.dValue, 0};
        if (it != lot.checkValues.end()) lot.checkValues.erase(it);
        lot.Receive({-brought.dFixed, -brought.dUnits});
        return;
    }
    case ValueRule::IssueAtCost:
    case ValueRule::ReturnAtCost:
    {
        const int nDirection =
            DirectionOf(rule == ValueRule::IssueAtCost ? -dMove : dMove, lines.dQty);
        if (nDirection == 0)
        {
            lot.bJudged = false;
            return;
        }
        if (nDirection == 1)
        {
            lot.checkValues[strPage] = lot.MoveAtCost(dMove, pKeptCost);
            return;
        }
        const auto it = lot.checkValues.find(strPage);
        const CAmount cost =
            it != lot.checkValues.end()
                ? it->second
                : CAmount{std::fabs(lines.dQty) > kQtyTolerance ? lines.dValue / lines.dQty : 0, 0};
        if (it != lot.checkValues.end()) lot.checkValues.erase(it);
        lot.Receive({dMove * cost.dFixed, dMove * cost.dUnits});
        return;
    }
    case ValueRule::Unknown:
        lot.bJudged = false;
        return;
    }
}
} // namespace

void CheckLotValues(const ConnectionPtr& pConnection, std::vector<std::string>& problems,
                    std::set<std::pair<std::string, std::string>>* pJudged)
{
    const std::vector<CJournalRow> journal = ReadJournal(pConnection);
    if (journal.empty()) return;
    const CReplayInput input = ReadInput(pConnection, journal);
    const std::map<CPoolKey, double> openingQty = ReadOpeningQty(pConnection);

    // Where each judged lot part starts: both parts of every lot the journal
    // moved, so that a part the journal never moved still tells what it
    // held before.
    std::map<CPoolKey, CLotReplay> lots;
    for (const CJournalRow& journalRow : journal)
        for (const bool bStep : {false, true})
        {
            const CPoolKey pool{std::get<0>(journalRow.lot), std::get<1>(journalRow.lot), bStep};
            const auto itRow = input.lots.find(LotOf(pool));
            if (itRow == input.lots.end() || lots.count(pool)) continue;
            CLotReplay& lot = lots[pool];
            const auto itDot = input.qtyDots.find(std::get<0>(pool));
            lot.nQtyDot = itDot == input.qtyDots.end() ? 4 : itDot->second;
            const auto itOpening = openingQty.find(pool);
            lot.dQty = itOpening == openingQty.end() ? 0 : itOpening->second;
            const auto itPages = input.openingPages.find(pool);
            const CLineSums opening =
                itPages == input.openingPages.end() ? CLineSums{} : itPages->second;
            // An empty lot is worth nothing and keeps the unit cost its row was
            // given until a receipt sets one; what a lot held is known only
            // when its opening stock pages brought all of it.
            if (std::fabs(lot.dQty) > kQtyTolerance || opening.dValue != 0)
            {
                if (SameQty(opening.dQty, lot.dQty))
                    lot.Receive({opening.dValue, 0});
                else
                    lot.bJudged = false;
            }
        }

    // A page's rows of one check or uncheck follow each other and share
    // their note ("Check ..." or "Uncheck ..."); each lot's moves of them
    // are replayed together, as the page's lines of one lot are posted.
    struct CPageMoves
    {
        std::string strPage;
        bool bCheck = false; // a check, not an uncheck
        std::vector<std::pair<CPoolKey, double>> moves;
    };
    std::vector<CPageMoves> events;
    for (size_t i = 0; i < journal.size();)
    {
        CPageMoves& event = events.emplace_back();
        event.strPage = journal[i].strPage;
        event.bCheck = journal[i].strNotes.rfind("Check", 0) == 0;
        size_t nEnd = i;
        for (; nEnd < journal.size() && journal[nEnd].strPage == journal[i].strPage &&
               journal[nEnd].strNotes == journal[i].strNotes;
             ++nEnd)
        {
            auto it =
                std::find_if(event.moves.begin(), event.moves.end(),
                             [&](const auto& move) { return move.first == journal[nEnd].lot; });
            if (it == event.moves.end())
                event.moves.emplace_back(journal[nEnd].lot, journal[nEnd].dMove);
            else
                it->second += journal[nEnd].dMove;
        }
        i = nEnd;
    }
    // The lines of a checked page keep the cost of its last check only.
    std::map<std::pair<std::string, CPoolKey>, size_t> lastEvents;
    std::map<std::pair<std::string, CPoolKey>, size_t> lastChecks;
    for (size_t i = 0; i < events.size(); ++i)
        for (const auto& move : events[i].moves)
        {
            lastEvents[{events[i].strPage, move.first}] = i;
            if (events[i].bCheck) lastChecks[{events[i].strPage, move.first}] = i;
        }

    for (size_t i = 0; i < events.size(); ++i)
    {
        const std::string& strPage = events[i].strPage;
        for (const auto& [key, dMove] : events[i].moves)
        {
            const auto itOrderValued = input.orderValued.find({strPage, key});
            const bool bOrderValued = itOrderValued != input.orderValued.end();
            const ValueRule rule = bOrderValued ? itOrderValued->second : RuleOfPage(input, strPage);
            const auto itLot = lots.find(key);
            if (itLot == lots.end()) continue;
            const std::pair<std::string, CPoolKey> pageLot{strPage, key};
            const auto itLines = input.lineSums.find(pageLot);
            const auto itKept = input.keptCosts.find(pageLot);
            const bool bKept = itKept != input.keptCosts.end() && !std::isnan(itKept->second) &&
                               lastEvents[pageLot] == i;
            // A receipt valued from production brings in what was left
            // there at its check: its lines tell the value of its last check
            // only, so an earlier check of it leaves the lot unjudged.
            const auto itKind = input.pageKinds.find(strPage);
            if (events[i].bCheck && lastChecks[pageLot] != i && itKind != input.pageKinds.end() &&
                (itKind->second == "16" || itKind->second == "65536" || bOrderValued))
                itLot->second.bJudged = false;
            ReplayMove(itLot->second, rule, strPage, dMove,
                       itLines == input.lineSums.end() ? nullptr : &itLines->second,
                       bKept ? &itKept->second : nullptr);
        }
    }

    // A lot is judged when each of its parts is, and a receipt costed one.
    struct CLotSums
    {
        bool bJudged = true;
        bool bCosted = false;
        double dTotal = 0;
        double dStepTotal = 0;
    };
    std::map<CLotKey, CLotSums> sums;
    for (const auto& [key, lot] : lots)
    {
        CLotSums& lotSums = sums[LotOf(key)];
        lotSums.bJudged = lotSums.bJudged && lot.bJudged;
        lotSums.bCosted = lotSums.bCosted || lot.bCosted;
        lotSums.dTotal += lot.total.dFixed;
        if (std::get<2>(key)) lotSums.dStepTotal += lot.total.dFixed;
    }
    for (const auto& [key, lot] : sums)
    {
        if (!lot.bJudged || !lot.bCosted) continue;
        if (pJudged) pJudged->insert(key);
        const CReplayInput::CLotRow& row = input.lots.at(key);
        if (DifferentAmounts(row.dTotal, lot.dTotal))
            problems.push_back(row.strName + ": value " + Figure(row.dTotal) +
                               " but the pages that moved its goods give " + Figure(lot.dTotal));
        else if (DifferentAmounts(row.dStepTotal, lot.dStepTotal))
            problems.push_back(row.strName + ": its step goods hold " + Figure(row.dStepTotal) +
                               " but the pages that moved them give " + Figure(lot.dStepTotal));
    }
}
} // namespace stock_reconciliation
