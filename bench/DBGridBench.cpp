// The database grid over tables of 1,000 and 100,000 rows (ten columns,
// one the code of one of the account's 10,000 materials, one a Number) on
// an SQLite account and, when the test server is configured (FAB_PG_HOST
// ...), on a PostgreSQL account. Aims:
// - opening the query and filling the first page within 2x the statements
//   the opening ran, recorded as it ran and run bare (sqlite3 stepping over
//   every row with every value read by its type, libpq fetching the whole
//   result; prepared before the clock starts, as the grid's connection
//   holds them from the openings before);
// - a scroll step onto rows not shown yet (one line down, one page down,
//   a jump ten pages on) costing no more at 100,000 rows than at 1,000
//   rows: no pass over the rows per step, and at most one short query for
//   the decimals of the materials a page brings.
#include "grid/DLDBGrid.h"
#include "platform/win/framework/AppLoop.h"

#include "bench/BareEngine.h"
#include "bench/GridBenchAccount.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kMaterials = 10000;

// One account per provider, with the tables of 1,000 and 100,000 rows.
class GridBench : public CGridBenchAccount
{
public:
    explicit GridBench(TestProvider provider) : CGridBenchAccount(provider)
    {
        if (!IsReady()) return;
        ConnectionPtr pConn = Conn();
        // The materials M10000 to M19999, their quantities with 0 to 3
        // decimals.
        CString strMates;
        strMates.Format("INSERT INTO Mate (Code, Name, TypeCode, StockCode, QtyDot, PriceDot, Price, "
                        "Total, IsVirtualMate, FromType) "
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "%d) SELECT 'M' || CAST(10000 + i AS VARCHAR(10)), 'Material ' || CAST(i AS "
                        "VARCHAR(10)), '', '', i %% 4, 2, 1, 0, 0, 0 FROM n",
                        kMaterials - 1);
        pConn->Execute(strMates);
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
                "SELECT i, 'C' || CAST(i AS VARCHAR(10)), 'M' || CAST(10000 + i %% %d AS "
                "VARCHAR(10)), 'Item number ' || CAST(i AS VARCHAR(10)), i * 0.5, 2.25, i * 1.125, "
                "'note', i %% 2, 'x' FROM n",
                strTable.GetString(), nRows, kMaterials);
            pConn->Execute(strFill);
        }
    }

    // A read-only grid of 20 lines over the table of nRows rows.
    std::unique_ptr<CDLDBGrid> MakeGrid(int nRows)
    {
        auto pGrid = std::make_unique<CDLDBGrid>();
        pGrid->Create(CRect(0, 0, 880, 24 + 20 * 24), &Parent(), 100, "Bench");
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
};

TestProvider ProviderOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? TestProvider::Sqlite : TestProvider::Postgres;
}

// Open and first page against the bare read of the same query.
void BM_OpenFirstPage(benchmark::State& state)
{
    GridBench& bench = BenchOf<GridBench>(ProviderOf(state));
    if (!bench.IsReady()) return state.SkipWithError("no PostgreSQL test server configured");
    const int nRows = static_cast<int>(state.range(1));
    auto pGrid = bench.MakeGrid(nRows);
    barebench::BareEngine bare(bench.Account());
    if (!bare.IsOpen()) return state.SkipWithError("the bare connection could not be opened");
    double gridSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record([&] { pGrid->Requery(); });
        gridSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        const barebench::BareEngine::Ready ready = bare.MakeReady(log);
        const double dBare = log.empty() ? -1 : bare.RunSeconds(ready);
        state.ResumeTiming();
        if (dBare < 0)
            return state.SkipWithError(("the bare statements failed: " + bare.Failure()).c_str());
        bareSeconds += dBare;
    }
    if (pGrid->RecordCount != nRows) return state.SkipWithError("the grid did not open");
    state.counters["x bare"] = gridSeconds / bareSeconds;
    pGrid->DestroyWindow();
}

// One scroll step onto rows the grid has not shown yet: 0 a line down, 1 a
// page down, 2 a jump ten pages on (as a located record brings its page).
// At the end of the table the grid is opened again, untimed, and starts
// over from its top with nothing shown.
void BM_ScrollStep(benchmark::State& state)
{
    GridBench& bench = BenchOf<GridBench>(ProviderOf(state));
    if (!bench.IsReady()) return state.SkipWithError("no PostgreSQL test server configured");
    const int nRows = static_cast<int>(state.range(1));
    auto pGrid = bench.MakeGrid(nRows);
    const int nKind = static_cast<int>(state.range(2));
    // What opening the query and filling the first page ask of the server,
    // to compare a step with.
    long long nBefore = Connection::RoundTripCount();
    long long nStatementsBefore = Connection::StatementCount();
    pGrid->Requery();
    const long long nFillRoundTrips = Connection::RoundTripCount() - nBefore;
    const long long nFillStatements = Connection::StatementCount() - nStatementsBefore;
    const int nPage = pGrid->GetPageRowCount();
    const int nStep = nKind == 0 ? 1 : nKind == 1 ? nPage : 10 * nPage;
    long long nRoundTrips = 0, nStatements = 0;
    int nReopened = 0;
    for (auto _ : state)
    {
        if (pGrid->GetTopRow() + nStep + nPage > nRows)
        {
            state.PauseTiming();
            pGrid->SendMessage(WM_KEYDOWN, VK_HOME, 0);
            pGrid->Requery();
            ++nReopened;
            state.ResumeTiming();
        }
        const long long nTripsBefore = Connection::RoundTripCount();
        const long long nStmtsBefore = Connection::StatementCount();
        switch (nKind)
        {
        case 0:
            pGrid->ScrollDown(1);
            break;
        case 1:
            pGrid->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
            break;
        default:
            pGrid->ScrollToRecord(pGrid->GetTopRow() + nStep);
            break;
        }
        nRoundTrips += Connection::RoundTripCount() - nTripsBefore;
        nStatements += Connection::StatementCount() - nStmtsBefore;
    }
    const double nSteps = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["round trips/step"] = static_cast<double>(nRoundTrips) / nSteps;
    state.counters["round trips/open"] = static_cast<double>(nFillRoundTrips);
    state.counters["statements/step"] = static_cast<double>(nStatements) / nSteps;
    state.counters["statements/open"] = static_cast<double>(nFillStatements);
    state.counters["reopened"] = nReopened;
    if (pGrid->GetRowCount() != nPage) state.SkipWithError("the grid did not fill its page");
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
    return RunGridBenches<GridBench>(argc, argv);
}
