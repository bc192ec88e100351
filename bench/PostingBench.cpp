// Check and uncheck of a sale order with 1,000 lines, on an SQLite account
// and (when the test server is configured through FAB_PG_HOST ...) on a
// PostgreSQL account. Each iteration checks and unchecks the order in its
// own transaction, as the page editor does. Times and rates are wall clock,
// what a user waits (on PostgreSQL most of it is spent waiting for the
// server); the thread's CPU time stands beside them.
//
// The guards of a stock page that a money page may pay: the uncheck of 500
// checked stock pages, each in its own transaction as the page list runs
// it, and the page list's delete of 500 unchecked ones, each asks whether
// a checked receipt or payment pays the page. Both run on an account with
// 100,000 receipt lines and 100,000 payment lines (none paying these pages)
// and, in the same iterations, on one without money lines. Aim: the
// account with the money lines within 1.2x of the one without ("x without
// money lines"); the time is that of the account with them.
#include "bench/BenchClock.h"
#include "common/app/DBWinApp.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "platform/base/MessageBox.h"
#include "platform/data/Recordset.h"
#include "platform/host/headless/HeadlessHost.h"
#include "posting/CheckRoutine.h"
#include "posting/FixCheck.h"
#include "posting/SaleOrderCheck.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{
constexpr int kLines = 1000;

// One account per provider with the order and its materials.
class BenchOrder
{
public:
    explicit BenchOrder(TestProvider provider)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        CAccountBuilder build(m_app.GetConnection());
        build.Cust("C1").SaleOrder("SO1", {.custCode = "C1"});
        for (int i = 0; i < kLines; ++i)
        {
            CString strCode;
            strCode.Format("M%04d", i);
            build.Mate(strCode).SaleLine("SO1", strCode, 1 + i % 7, 2.5);
        }
    }
    bool IsReady() const { return m_pAccount->IsReady(); }

private:
    CDBWinApp m_app;
    std::unique_ptr<CFreshAccount> m_pAccount;
};

// Checks (1) or unchecks (-1) a page in a transaction of its own, as the
// page editor and the page lists do.
bool RunChecked(CheckRoutine check, LPCTSTR lpszTable, const CString& strPage, int nDirection)
{
    BeginTrans();
    const int nResult = check(lpszTable, strPage, nDirection);
    if (nResult)
        CommitTrans();
    else
        RollbackTrans();
    return nResult != 0;
}

void BM_SaleOrderCheckUncheck(benchmark::State& state, TestProvider provider)
{
    CMessageBoxScript boxes;
    BenchOrder order(provider);
    if (!order.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    double cpuSeconds = 0;
    for (auto _ : state)
    {
        const double cpuStart = benchclock::ThreadCpuSeconds();
        const bool ok =
            RunChecked(CheckSale, "Sale", "SO1", 1) && RunChecked(CheckSale, "Sale", "SO1", -1);
        cpuSeconds += benchclock::ThreadCpuSeconds() - cpuStart;
        if (!ok)
        {
            state.SkipWithError("the order could not be checked");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
    state.counters["CPU ms"] = cpuSeconds * 1000 / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(BM_SaleOrderCheckUncheck, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleOrderCheckUncheck, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int kGuardedPages = 500;
constexpr int kMoneyLines = 100000;

CString GuardedPageCode(int i)
{
    CString strCode;
    strCode.Format("FI%04d", i);
    return strCode;
}

// A page list standing in for the stock page lists: the grid's parent,
// deleting a record as the lists do by default.
class CBenchPageList : public CWnd, public IGridListOwner
{
};

// An account with the stock S, the material A and, with bMoneyLines,
// 1,000 checked receipts of 100 lines and 1,000 checked payments of 100
// lines, each line naming a goods page of its own that is not one of the
// benchmark's.
class GuardedAccount
{
public:
    GuardedAccount(TestProvider provider, CDBWinApp& app, bool bMoneyLines)
        : m_account(provider, app), m_app(app)
    {
        if (!m_account.IsReady()) return;
        CAccountBuilder(app.GetConnection())
            .Stock("S")
            .Cust("C1")
            .Supp("S1")
            .Mate("A", {.price = 2, .total = 2000})
            .Lot("A", "L1", 2000, 2)
            .OnHand("S", "A", "L1", 1000);
        if (!bMoneyLines) return;
        for (const char* pszKind : {"Gathering", "Payment"})
            FillMoneyLines(pszKind);
        // The statistics a server's autovacuum gathers after a bulk load,
        // gathered before the clock starts: without them the planner joins
        // the money pages first and probes the index once per page.
        if (provider == TestProvider::Postgres) app.GetConnection()->Execute("ANALYZE");
    }
    bool IsReady() const { return m_account.IsReady(); }
    bool MakeCurrent() { return m_account.Reopen(); }

    // The fix-in pages FI0000 ... of one line each, unchecked, written in
    // one transaction.
    void AddPages()
    {
        BeginTrans();
        CAccountBuilder build(m_app.GetConnection());
        for (int i = 0; i < kGuardedPages; ++i)
            build.StockPage(GuardedPageCode(i), {.typeCode = "57", .inStock = "S"})
                .StockLine(GuardedPageCode(i), "A", "L1", 1, 0);
        CommitTrans();
    }

private:
    void FillMoneyLines(const char* pszKind)
    {
        const bool bReceipt = CString(pszKind) == "Gathering";
        CString strSql;
        strSql.Format("INSERT INTO %s(Code, %s, Amount, Checked) WITH RECURSIVE n(i) AS (SELECT 0 "
                      "UNION ALL SELECT i + 1 FROM n WHERE i < %d) SELECT '%s' || CAST(i AS "
                      "VARCHAR(10)), '%s', 100, 1 FROM n",
                      pszKind, bReceipt ? "CustCode" : "SuppCode", kMoneyLines / 100 - 1,
                      bReceipt ? "G" : "P", bReceipt ? "C1" : "S1");
        m_app.GetConnection()->Execute(strSql);
        strSql.Format("INSERT INTO %sDtl(%sCode, %s, MateCode, Lot, Amount) WITH RECURSIVE n(i) "
                      "AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %d) SELECT '%s' || "
                      "CAST(i / 100 AS VARCHAR(10)), '%s' || CAST(i AS VARCHAR(10)), 'A', 'L1', 1 "
                      "FROM n",
                      pszKind, pszKind, bReceipt ? "SaleOutCode" : "PurcInCode", kMoneyLines - 1,
                      bReceipt ? "G" : "P", bReceipt ? "D" : "R");
        m_app.GetConnection()->Execute(strSql);
    }

    CFreshAccount m_account;
    CDBWinApp& m_app;
};

// The two accounts of a provider, the one without money lines first.
struct GuardedAccounts
{
    explicit GuardedAccounts(TestProvider provider)
    {
        m_app.SetStation("BENCH");
        sides[0] = std::make_unique<GuardedAccount>(provider, m_app, false);
        sides[1] = std::make_unique<GuardedAccount>(provider, m_app, true);
    }
    bool IsReady() const { return sides[0]->IsReady() && sides[1]->IsReady(); }

    CDBWinApp m_app;
    std::array<std::unique_ptr<GuardedAccount>, 2> sides;
};

// How many stock pages the account holds.
long PageCount(CDBWinApp& app)
{
    Recordset rs;
    rs.Open("SELECT COUNT(*) AS Pages FROM InOut", app.GetConnection());
    return static_cast<long>(rs.GetCollect("Pages"));
}

bool RunFixInPages(int nDirection)
{
    for (int i = 0; i < kGuardedPages; ++i)
        if (!RunChecked(CheckFixIn, "InOut", GuardedPageCode(i), nDirection)) return false;
    return true;
}

// Reports the time of the account with money lines and its ratio to the
// account without them, summed over the iterations.
void ReportSides(benchmark::State& state, const std::array<double, 2>& seconds)
{
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["without money lines ms"] = seconds[0] * 1000 / dIterations;
    state.counters["x without money lines"] = seconds[1] / seconds[0];
    state.SetItemsProcessed(state.iterations() * kGuardedPages);
}

void BM_GuardedStockPageUncheck(benchmark::State& state, TestProvider provider)
{
    CMessageBoxScript boxes;
    GuardedAccounts accounts(provider);
    if (!accounts.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    for (auto& side : accounts.sides)
    {
        side->MakeCurrent();
        side->AddPages();
        if (!RunFixInPages(1))
        {
            state.SkipWithError("the pages could not be checked");
            return;
        }
    }
    std::array<double, 2> seconds{};
    for (auto _ : state)
    {
        double dIteration = 0;
        for (size_t n = 0; n < accounts.sides.size(); ++n)
        {
            accounts.sides[n]->MakeCurrent();
            const auto start = benchclock::Clock::now();
            const bool bUnchecked = RunFixInPages(-1);
            const double dSeconds = benchclock::Seconds(start);
            if (!bUnchecked || !RunFixInPages(1))
            {
                state.SkipWithError("the pages could not be unchecked and checked again");
                return;
            }
            seconds[n] += dSeconds;
            if (n == 1) dIteration = dSeconds;
        }
        state.SetIterationTime(dIteration);
    }
    ReportSides(state, seconds);
}

void BM_GuardedStockPageListDelete(benchmark::State& state, TestProvider provider)
{
    HeadlessHost host{SIZE{1280, 1024}};
    RegisterUiClasses();
    RegisterGridClasses();
    CMessageBoxScript boxes;
    GuardedAccounts accounts(provider);
    if (!accounts.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    // The grid shows every page at once, so that all of them can be
    // selected.
    const int nGridHeight = 24 + kGuardedPages * 24;
    CBenchPageList list;
    list.CreateEx(0, AfxRegisterWndClass(0), "list", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                  nGridHeight + 20, nullptr, nullptr);
    CDLDBGrid grid;
    grid.Create(CRect(0, 0, 880, nGridHeight), &list, 100, "Pages");
    grid.AddField("Code", "Code", GridFieldString, 80, 0, "InOut.Code", 0, 0, 0, nullptr, "InOut");
    grid.AddKeyField(0);
    grid.SQLText = "SELECT * FROM InOut";
    grid.TableName = "InOut";
    grid.OrderBy = "Code";
    grid.SetReadOnly(TRUE);
    std::array<double, 2> seconds{};
    for (auto _ : state)
    {
        double dIteration = 0;
        for (size_t n = 0; n < accounts.sides.size(); ++n)
        {
            accounts.sides[n]->MakeCurrent();
            accounts.sides[n]->AddPages();
            grid.Requery();
            for (int r = 0; r < kGuardedPages; ++r)
                grid.SelectRow(r, TRUE);
            boxes.PushAnswer(IDYES);
            const auto start = benchclock::Clock::now();
            grid.DeleteSelectedRecords();
            const double dSeconds = benchclock::Seconds(start);
            if (boxes.GetCount() != 1 || PageCount(accounts.m_app) != 0)
            {
                state.SkipWithError("the pages were not deleted");
                return;
            }
            boxes.Clear();
            seconds[n] += dSeconds;
            if (n == 1) dIteration = dSeconds;
        }
        state.SetIterationTime(dIteration);
    }
    grid.DestroyWindow();
    list.DestroyWindow();
    ReportSides(state, seconds);
}

BENCHMARK_CAPTURE(BM_GuardedStockPageUncheck, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_GuardedStockPageUncheck, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_GuardedStockPageListDelete, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_GuardedStockPageListDelete, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
} // namespace
