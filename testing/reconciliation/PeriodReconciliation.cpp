// The period and opening-stock half of the stock reconciliation: lot unit
// costs against the prices their goods came in at, the current month's
// stock totals, and journal rows written into a month already ended.
#include "testing/reconciliation/StockJournalReading.h"

#include "platform/base/OleDateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace stock_reconciliation
{
namespace
{
// The account's period settings.
struct CPeriod
{
    bool bStarted = false;
    std::string strFirstDay; // "YYYY-MM-DD", the current period's first day
};

int DaysIn(int nYear, int nMonth)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && bLeap ? 29 : days[nMonth - 1];
}

bool ReadPeriod(const ConnectionPtr& pConnection, CPeriod& period)
{
    Recordset rs;
    rs.Open("SELECT CurAccState, CurAccMonth, CurAccYear, LastAccDayOfMonth FROM UserInfo",
            pConnection);
    if (rs.IsEOF()) return false;
    period.bStarted = Number(rs, "CurAccState") != 0;
    const int nMonth = static_cast<int>(Number(rs, "CurAccMonth"));
    const int nYear = static_cast<int>(Number(rs, "CurAccYear"));
    const int nDay = static_cast<int>(Number(rs, "LastAccDayOfMonth"));
    if (nMonth < 1 || nMonth > 12) return false;
    COleDateTime first(nYear, nMonth, 1, 0, 0, 0);
    if (nDay != 0)
    {
        // The day after the previous month's closing day.
        const int nPrevMonth = nMonth == 1 ? 12 : nMonth - 1;
        const int nPrevYear = nMonth == 1 ? nYear - 1 : nYear;
        first = COleDateTime(nPrevYear, nPrevMonth,
                             std::min(nDay, DaysIn(nPrevYear, nPrevMonth)), 0, 0, 0);
        first += COleDateTimeSpan(1, 0, 0, 0);
    }
    period.strFirstDay = first.Format("%Y-%m-%d").str();
    return true;
}

// A lot that its goods came into only at prices the pages name (purchase
// receipts, quick purchases, opening stock) and left or came back at its
// own cost (deliveries, returns, counts, transfers) holds a value per unit
// between the lowest and the highest of those prices: a moving average of
// them never leaves their range. A unit cost outside it is value without
// goods or goods without value. Judged are the lots the replay could not
// judge (it weighs their value exactly), except those that held goods
// before their first journal row, that production moved, or whose receipt
// was unchecked (taking a receipt's own value back may leave the rest off
// the range; the journal's notes tell a check from an uncheck, as the
// replay reads them).
void CheckLotUnitCosts(const ConnectionPtr& pConnection,
                       const std::set<std::pair<std::string, std::string>>& replayedLots,
                       std::vector<std::string>& problems)
{
    using CLotKey = std::pair<std::string, std::string>;
    struct CLotPrices
    {
        double dLow = std::numeric_limits<double>::max();
        double dHigh = std::numeric_limits<double>::lowest();
        bool bOtherKind = false;
    };
    std::map<CLotKey, CLotPrices> lots;
    {
        Recordset rs;
        rs.Open("SELECT StockInOutTrans.MateCode AS MateCode, StockInOutTrans.Lot AS Lot, "
                "StockInOutTrans.WP AS WP, StockInOutTrans.Notes AS Notes, InOut.TypeCode AS "
                "Kind FROM StockInOutTrans LEFT JOIN InOut ON "
                "StockInOutTrans.InOutCode=InOut.Code",
                pConnection);
        static const std::set<std::string> kinds = {"1",  "2",    "4",    "8",    "32",
                                                    "64", "2048", "4096", "8192", "16384"};
        static const std::set<std::string> receipts = {"1", "2048", "8192"};
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CLotPrices& lot = lots[{CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))}];
            const std::string strKind = Text(rs, "Kind");
            if (!kinds.count(strKind) || CodeKey(Text(rs, "WP")) != "ALLWP" ||
                (receipts.count(strKind) && Text(rs, "Notes").rfind("Check", 0) != 0))
                lot.bOtherKind = true;
        }
    }
    {
        // The prices the goods came in at; a purchase receipt's free
        // quantity comes in with no value.
        Recordset rs;
        rs.Open("SELECT InOutDtl.MateCode AS MateCode, InOutDtl.Lot AS Lot, InOutDtl.Qty AS Qty, "
                "InOutDtl.ViceQty AS ViceQty, InOutDtl.Price AS Price, InOut.TypeCode AS Kind "
                "FROM InOutDtl INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                "InOut.TypeCode IN ('1','8192','2048') AND EXISTS (SELECT StockInOutTrans.ID "
                "FROM StockInOutTrans WHERE StockInOutTrans.InOutCode=InOut.Code)",
                pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const auto it =
                lots.find({CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))});
            if (it == lots.end()) continue;
            const double dQty = Number(rs, "Qty");
            const double dFree = Text(rs, "Kind") == "1" ? Number(rs, "ViceQty") : 0.0;
            if (std::fabs(dQty) <= kQtyTolerance) continue;
            const double dPrice = Number(rs, "Price");
            const double dLow = dPrice * dQty / (dQty + dFree);
            it->second.dLow = std::min({it->second.dLow, dLow, dPrice});
            it->second.dHigh = std::max({it->second.dHigh, dLow, dPrice});
        }
    }
    std::map<CLotKey, double> openingQty;
    for (const auto& [key, cell] : ReadCellJournals(pConnection))
        openingQty[{std::get<1>(key), std::get<2>(key)}] += std::fabs(cell.dOpening);

    Recordset rs;
    rs.Open("SELECT MateLot.MateCode AS MateCode, MateLot.Lot AS Lot, MateLot.Total AS Total, "
            "(SELECT SUM(OnHand.Qty) FROM OnHand WHERE OnHand.MateCode=MateLot.MateCode AND "
            "OnHand.Lot=MateLot.Lot) AS Qty, (SELECT SUM(ABS(OnHand.OnHandBad)) FROM OnHand WHERE "
            "OnHand.MateCode=MateLot.MateCode AND OnHand.Lot=MateLot.Lot) AS Bad FROM MateLot "
            "ORDER BY MateLot.MateCode, MateLot.Lot",
            pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const CLotKey key{CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "Lot"))};
        const auto it = lots.find(key);
        if (replayedLots.count(key) || it == lots.end() || it->second.bOtherKind ||
            it->second.dLow > it->second.dHigh)
            continue;
        if (openingQty[key] > kQtyTolerance) continue;
        const double dQty = Number(rs, "Qty");
        if (dQty <= kQtyTolerance || Number(rs, "Bad") > kQtyTolerance) continue;
        // The value is kept to the cent: at most half a cent off per unit.
        const double dUnit = Number(rs, "Total") / dQty;
        const double dSlack = 0.005 / dQty + 1e-6 * std::max(1.0, std::fabs(dUnit)) + 0.005;
        if (dUnit < it->second.dLow - dSlack || dUnit > it->second.dHigh + dSlack)
            problems.push_back("material " + Text(rs, "MateCode") + ", lot " + Text(rs, "Lot") +
                               ": " + Figure(dQty) + " on hand worth " +
                               Figure(Number(rs, "Total")) + ", " + Figure(Cents(dUnit)) +
                               " a unit, but its goods came in at " +
                               Figure(it->second.dLow) + " to " + Figure(it->second.dHigh));
    }
}

// The current month's stock totals of a started account, per material and
// stock: the opening balance plus what the month's pages moved in, less
// what they moved out, is what is on hand. The month's moves are the stock
// journal's rows dated in the period; opening stock pages are part of the
// opening. The opening of the month is the closing of the month before by
// the roll of the month end, so a month whose opening took in its own
// moves, or lost some, shows here. Groups whose cells hold no opening
// balance at all are cells set up by hand before any start and are not
// judged.
void CheckMonthTotals(const ConnectionPtr& pConnection, const CPeriod& period,
                      std::vector<std::string>& problems)
{
    if (!period.bStarted) return;
    using CGroupKey = std::pair<std::string, std::string>; // material, stock
    struct CGroup
    {
        double dOpening = 0;
        double dOpeningSize = 0;
        double dMoves = 0;
        double dClosing = 0;
        std::string strName;
    };
    std::map<CGroupKey, CGroup> groups;
    {
        Recordset rs;
        rs.Open("SELECT MateCode, StockCode, BalQty, Qty FROM OnHand", pConnection);
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            CGroup& group = groups[{CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "StockCode"))}];
            group.dOpening += Number(rs, "BalQty");
            group.dOpeningSize += std::fabs(Number(rs, "BalQty"));
            group.dClosing += Number(rs, "Qty");
            group.strName =
                "material " + Text(rs, "MateCode") + " in stock " + Text(rs, "StockCode");
        }
    }
    Recordset rs;
    const std::string strSql =
        "SELECT StockInOutTrans.MateCode AS MateCode, StockInOutTrans.StockCode AS StockCode, "
        "StockInOutTrans.InportQty AS InQty, StockInOutTrans.OutportQty AS OutQty FROM "
        "StockInOutTrans WHERE StockInOutTrans.InOutDate>='" +
        period.strFirstDay +
        "' AND NOT EXISTS (SELECT InOut.Code FROM InOut WHERE "
        "InOut.Code=StockInOutTrans.InOutCode AND InOut.TypeCode='2048')";
    rs.Open(strSql.c_str(), pConnection);
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        const auto it =
            groups.find({CodeKey(Text(rs, "MateCode")), CodeKey(Text(rs, "StockCode"))});
        if (it != groups.end()) it->second.dMoves += Number(rs, "InQty") - Number(rs, "OutQty");
    }
    for (const auto& [key, group] : groups)
    {
        if (group.dOpeningSize <= kQtyTolerance) continue;
        if (std::fabs(group.dOpening + group.dMoves - group.dClosing) > kQtyTolerance)
            problems.push_back(group.strName + ": the month opened at " +
                               Figure(group.dOpening) + " and its pages moved " +
                               Figure(group.dMoves) + ", but it holds " +
                               Figure(group.dClosing));
    }
}

// A month end needs its pages checked, and a check or uncheck needs its
// page in the open period; so every journal row dated before the open
// period was written before the first row dated in it. A later one was
// written into a month already ended, changing figures that were closed.
void CheckRowsInClosedMonths(const ConnectionPtr& pConnection, const CPeriod& period,
                             std::vector<std::string>& problems)
{
    struct CJournal
    {
        const char* pszTable;
        const char* pszDate;
        const char* pszPage;
    };
    static const CJournal journals[] = {{"StockInOutTrans", "InOutDate", "InOutCode"},
                                        {"RevAccTrans", "RevDate", "PageCode"},
                                        {"PayAccTrans", "PayDate", "PageCode"}};
    for (const CJournal& journal : journals)
    {
        const std::string strTable = journal.pszTable;
        const std::string strDate = journal.pszDate;
        Recordset rs;
        const std::string strSql = "SELECT " + strTable + ".ID AS ID, " + journal.pszPage +
                                   " AS Page, " + strDate + " AS RowDate, CASE WHEN " + strDate +
                                   "<'" + period.strFirstDay + "' THEN 1 ELSE 0 END AS Closed FROM " +
                                   strTable + " WHERE " + strDate + " IS NOT NULL ORDER BY " +
                                   strTable + ".ID";
        rs.Open(strSql.c_str(), pConnection);
        bool bOpenMonthSeen = false;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            if (Number(rs, "Closed") == 0)
                bOpenMonthSeen = true;
            else if (bOpenMonthSeen)
                problems.push_back(strTable + " row " + Figure(Number(rs, "ID")) + " of page " +
                                   Text(rs, "Page") + " is dated " +
                                   Text(rs, "RowDate").substr(0, 10) +
                                   ", in a month already ended, but was written after the month "
                                   "end");
        }
    }
}
} // namespace

void CheckPeriodFigures(const ConnectionPtr& pConnection,
                        const std::set<std::pair<std::string, std::string>>& replayedLots,
                        std::vector<std::string>& problems)
{
    CheckLotUnitCosts(pConnection, replayedLots, problems);
    CPeriod period;
    if (!ReadPeriod(pConnection, period)) return;
    CheckMonthTotals(pConnection, period, problems);
    CheckRowsInClosedMonths(pConnection, period, problems);
}
} // namespace stock_reconciliation
