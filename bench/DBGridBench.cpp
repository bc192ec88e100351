// The database grid over a table of 100,000 rows (ten columns, one a
// material code, one a Number) on an SQLite account and, when the test
// server is configured (FAB_PG_HOST ...), on a PostgreSQL account. Aims:
// - opening the query and filling the first page within 2x a bare read of
//   the same SELECT (sqlite3 stepped over every row and column; libpq
//   fetching the whole result);
// - a scroll step (one line, one page, End and back) costing no more at
//   100,000 rows than at 1,000 rows: no query and no pass over the rows per
//   step.
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "platform/data/Connection.h"
#include "grid/GridClasses.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/framework/AppLoop.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;

// One account per provider, with the tables of 1,000 and 100,000 rows, and
// a grid window on the headless host.
class GridBench
{
public:
    explicit GridBench(TestProvider provider)
    {
        RegisterUiClasses();
        RegisterGridClasses();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        ConnectionPtr pConn = m_app.GetConnection();
        CAccountBuilder build(pConn);
        for (int m = 0; m < 100; ++m)
        {
            CString strCode;
            strCode.Format("M%03d", m);
            build.Mate(strCode, {.qtyDot = m % 4, .priceDot = 2});
        }
        for (int nRows : {1000, 100000})
        {
            CString strTable;
            strTable.Format("BenchGrid%d", nRows);
            pConn->Execute("CREATE TABLE " + strTable +
                           " (ID int, Code VARCHAR(25), MateCode VARCHAR(25), Name VARCHAR(50), "
                           "Qty float, Price float, Amount float, Notes VARCHAR(50), Flag int, "
                           "Spare VARCHAR(20))");
            CString strFill;
            strFill.Format(
                "INSERT INTO %s (ID, Code, MateCode, Name, Qty, Price, Amount, Notes, Flag, Spare) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                "SELECT i, 'C' || CAST(i AS VARCHAR(10)), 'M' || CAST(100 + i %% 100 AS "
                "VARCHAR(10)), 'Item number ' || CAST(i AS VARCHAR(10)), i * 0.5, 2.25, i * 1.125, "
                "'note', i %% 2, 'x' FROM n",
                strTable.GetString(), nRows);
            pConn->Execute(strFill);
        }
        // MateCode 'M1nn' above: make it the materials' codes M0nn.
        pConn->Execute("UPDATE BenchGrid1000 SET MateCode='M0' || SUBSTR(MateCode, 3, 2)");
        pConn->Execute("UPDATE BenchGrid100000 SET MateCode='M0' || SUBSTR(MateCode, 3, 2)");

        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                          600, nullptr, nullptr);
    }

    bool IsReady() const { return m_pAccount->IsReady(); }
    const CFreshAccount& Account() const { return *m_pAccount; }

    // A read-only grid of 20 lines over the table of nRows rows.
    std::unique_ptr<CDLDBGrid> MakeGrid(int nRows)
    {
        auto pGrid = std::make_unique<CDLDBGrid>();
        pGrid->Create(CRect(0, 0, 880, 24 + 20 * 24), &m_parent, 100, "Bench");
        const struct
        {
            const char* name;
            int type;
        } columns[] = {{"ID", GridFieldNumber},         {"Code", GridFieldString},
                       {"MateCode", GridFieldString},   {"Name", GridFieldString},
                       {"Qty", GridFieldNumber},        {"Price", GridFieldMoney},
                       {"Amount", GridFieldTotalMoney}, {"Notes", GridFieldString},
                       {"Flag", GridFieldBool},         {"Spare", GridFieldString}};
        for (const auto& c : columns)
            pGrid->AddField(c.name, c.name, c.type, 80, 0, "", 0, 0, 0, nullptr, "BenchGrid");
        pGrid->AddKeyField(1);
        pGrid->TotalFieldList.Add("Amount");
        pGrid->SQLText.Format("SELECT * FROM BenchGrid%d", nRows);
        pGrid->TableName.Format("BenchGrid%d", nRows);
        pGrid->OrderBy = "ID";
        return pGrid;
    }

private:
    HeadlessHost m_host{SIZE{1280, 1024}};
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    CWnd m_parent;
};

// The accounts, made on first use and dropped before the program ends
// (the libraries they use are gone by the time statics are destroyed).
std::map<TestProvider, std::unique_ptr<GridBench>>& Benches()
{
    static std::map<TestProvider, std::unique_ptr<GridBench>> benches;
    return benches;
}

// One account at a time: the grids reach theirs through the one
// application object.
GridBench& Bench(TestProvider provider)
{
    if (!Benches().contains(provider)) Benches().clear();
    auto& p = Benches()[provider];
    if (!p) p = std::make_unique<GridBench>(provider);
    return *p;
}

TestProvider ProviderOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? TestProvider::Sqlite : TestProvider::Postgres;
}

// The bare read: every row and column of the same SELECT through the
// engine itself, on a connection opened once outside the timed region (the
// grid's connection is open before it is timed, too).
class BareReader
{
public:
    explicit BareReader(const CFreshAccount& account)
    {
        const ConnectionParams params = ParseConnectionString(account.ConnectionString());
        if (account.Provider() == TestProvider::Sqlite)
        {
            // Without the engine's locking around every call, as the
            // program's connections are opened.
            if (sqlite3_open_v2(params.dataSource, &m_db,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
                Close();
            return;
        }
        const std::string address = params.dataSource.str();
        const size_t colon = address.rfind(':');
        const std::string host = address.substr(0, colon);
        const std::string port = colon == std::string::npos ? "" : address.substr(colon + 1);
        const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char* values[] = {host.c_str(),
                                port.c_str(),
                                params.database.GetString(),
                                account.User().GetString(),
                                account.Password().GetString(),
                                nullptr};
        m_pg = PQconnectdbParams(keys, values, 0);
        if (PQstatus(m_pg) != CONNECTION_OK) Close();
    }
    ~BareReader() { Close(); }
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;

    bool IsOpen() const { return m_db || m_pg; }

    // Seconds taken to read every row and column of strSql; negative when
    // the statement failed.
    double Read(const CString& strSql)
    {
        const Clock::time_point start = Clock::now();
        size_t nBytes = 0;
        if (m_db)
        {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(m_db, strSql, -1, &stmt, nullptr) != SQLITE_OK) return -1;
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    nBytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
            sqlite3_finalize(stmt);
        }
        else
        {
            PGresult* res = PQexec(m_pg, strSql);
            const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
            for (int r = 0; ok && r < PQntuples(res); ++r)
                for (int c = 0; c < PQnfields(res); ++c)
                    nBytes += static_cast<size_t>(PQgetlength(res, r, c));
            PQclear(res);
            if (!ok) return -1;
        }
        benchmark::DoNotOptimize(nBytes);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    void Close()
    {
        if (m_db) sqlite3_close_v2(m_db);
        if (m_pg) PQfinish(m_pg);
        m_db = nullptr;
        m_pg = nullptr;
    }

    sqlite3* m_db = nullptr;
    PGconn* m_pg = nullptr;
};

// Open and first page against the bare read of the same query.
void BM_OpenFirstPage(benchmark::State& state)
{
    GridBench& bench = Bench(ProviderOf(state));
    if (!bench.IsReady()) return state.SkipWithError("no PostgreSQL test server configured");
    const int nRows = static_cast<int>(state.range(1));
    auto pGrid = bench.MakeGrid(nRows);
    BareReader bare(bench.Account());
    if (!bare.IsOpen()) return state.SkipWithError("the bare connection could not be opened");
    const CString strSql = pGrid->BuildQueryText("");
    double gridSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        pGrid->Requery();
        gridSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        const double dBare = bare.Read(strSql);
        state.ResumeTiming();
        if (dBare < 0) return state.SkipWithError("the bare read failed");
        bareSeconds += dBare;
    }
    if (pGrid->RecordCount != nRows) return state.SkipWithError("the grid did not open");
    state.counters["x bare"] = gridSeconds / bareSeconds;
    pGrid->DestroyWindow();
}

// One scroll step: 0 a line down and back, 1 a page down and back, 2 End
// and Home.
void BM_ScrollStep(benchmark::State& state)
{
    GridBench& bench = Bench(ProviderOf(state));
    if (!bench.IsReady()) return state.SkipWithError("no PostgreSQL test server configured");
    auto pGrid = bench.MakeGrid(static_cast<int>(state.range(1)));
    const int nKind = static_cast<int>(state.range(2));
    // What opening the query and filling the first page ask of the server,
    // to compare a step pair with.
    long long nBefore = Connection::RoundTripCount();
    long long nStatementsBefore = Connection::StatementCount();
    pGrid->Requery();
    const long long nFillRoundTrips = Connection::RoundTripCount() - nBefore;
    const long long nFillStatements = Connection::StatementCount() - nStatementsBefore;
    nBefore = Connection::RoundTripCount();
    nStatementsBefore = Connection::StatementCount();
    for (auto _ : state)
    {
        switch (nKind)
        {
        case 0:
            pGrid->ScrollDown(1);
            pGrid->ScrollUp(1);
            break;
        case 1:
            pGrid->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
            pGrid->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
            break;
        default:
            pGrid->SendMessage(WM_KEYDOWN, VK_END, 0);
            pGrid->SendMessage(WM_KEYDOWN, VK_HOME, 0);
            break;
        }
    }
    const double nSteps = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["round trips/pair"] =
        static_cast<double>(Connection::RoundTripCount() - nBefore) / nSteps;
    state.counters["round trips/open"] = static_cast<double>(nFillRoundTrips);
    state.counters["statements/pair"] =
        static_cast<double>(Connection::StatementCount() - nStatementsBefore) / nSteps;
    state.counters["statements/open"] = static_cast<double>(nFillStatements);
    if (pGrid->GetRowCount() != 20) state.SkipWithError("the grid did not fill its page");
    pGrid->DestroyWindow();
}

} // namespace

// Provider (0 SQLite, 1 PostgreSQL), rows; the providers one after the
// other.
BENCHMARK(BM_OpenFirstPage)
    ->ArgsProduct({{0}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Provider, rows, step kind.
BENCHMARK(BM_ScrollStep)
    ->ArgsProduct({{0}, {1000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_OpenFirstPage)
    ->ArgsProduct({{1}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScrollStep)
    ->ArgsProduct({{1}, {1000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Benches().clear();
    benchmark::Shutdown();
    return 0;
}
