// The check and the uncheck of a finished-goods receipt of 100 and of 1,000
// lines, each line a product of its own with a bill of one material,
// against one produce order whose issue carried every material in, on an
// SQLite account and (when the test server is configured through
// FAB_PG_HOST ...) on a PostgreSQL account. The figures that matter are
// per line: statements, wall time and this thread's CPU time stay the same
// at both lengths when the check reads the order once and carries it
// through its lines. The receipt's last line finishes the order, so the
// check finishes it and the uncheck opens it again. Items are receipt
// lines; the other direction runs untimed.
#include "PageBench.h"
#include "posting/ProduceGoodsCheck.h"

namespace
{
using namespace pagebench;

// Order O making each product P in lot L1, one of each, its checked issue
// IS of the materials A (1 a product, at 2.00), and the receipt R1 of one of
// each: the receipt finishes the order.
void BuildReceipt(CAccountBuilder& build, int nLines)
{
    build.Stock("S1")
        .Stock("W")
        .ProduceOrder("O", {.checked = 1})
        .StockPage("IS", {.checked = 1, .typeCode = "128", .inStock = "W", .outStock = "S1"})
        .StockPage("R1", {.typeCode = "16", .inStock = "S1", .outStock = "W"})
        .Row("UPDATE InOut SET PageCode='O' WHERE Code IN ('IS', 'R1')");
    for (int i = 0; i < nLines; ++i)
    {
        const CString strProduct = "P" + MateCode(i);
        const CString strMate = "A" + MateCode(i);
        build.Mate(strProduct, {.price = 0})
            .Mate(strMate, {.price = 2})
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES(?, ?, 1, 0, '')",
                 {_variant_t(strProduct), _variant_t(strMate)})
            .ProduceOrderLine("O", strProduct, 1, 0, 0, "L1")
            .StockLine("IS", strMate, "L1", 1)
            .StockLine("R1", strProduct, "L1", 1);
    }
    build.Row("UPDATE InOutDtl SET Price=2 WHERE InOutCode='IS'");
}

// Times the check (nDirection 1) or the uncheck (-1) of R1.
void RunReceipt(benchmark::State& state, TestProvider provider, int nDirection)
{
    const int nLines = static_cast<int>(state.range(0));
    CDBWinApp app;
    app.SetStation("BENCH");
    CMessageBoxScript boxes;
    CFreshAccount account(provider, app);
    if (!account.IsReady()) return state.SkipWithError("no PostgreSQL test server configured");
    CAccountBuilder builder(app.GetConnection());
    BuildReceipt(builder, nLines);
    long long nStatements = 0;
    double dCpu = 0, dWall = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (nDirection < 0 && !RunChecked(CheckProduceIn, "R1", 1))
            return state.SkipWithError("the receipt could not be checked");
        state.ResumeTiming();
        const long long nBefore = Connection::StatementCount();
        const double dCpuStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        const bool ok = RunChecked(CheckProduceIn, "R1", nDirection);
        dWall += Seconds(start);
        dCpu += ThreadCpuSeconds() - dCpuStart;
        nStatements += Connection::StatementCount() - nBefore;
        state.PauseTiming();
        if (!ok) return state.SkipWithError("the timed check or uncheck failed");
        if (nDirection > 0 && !RunChecked(CheckProduceIn, "R1", -1))
            return state.SkipWithError("the receipt could not be unchecked");
        state.ResumeTiming();
    }
    const double dLines = static_cast<double>(state.iterations()) * nLines;
    state.SetItemsProcessed(static_cast<int64_t>(dLines));
    state.counters["statements/line"] = static_cast<double>(nStatements) / dLines;
    state.counters["ms/line"] = dWall * 1000 / dLines;
    state.counters["CPU ms/line"] = dCpu * 1000 / dLines;
}

const int kRegistered = []
{
    struct CCase
    {
        const char* pszName;
        TestProvider provider;
        int nDirection;
    };
    for (const CCase& c : {CCase{"BM_ProduceReceipt/Check_SQLite", TestProvider::Sqlite, 1},
                           CCase{"BM_ProduceReceipt/Uncheck_SQLite", TestProvider::Sqlite, -1},
                           CCase{"BM_ProduceReceipt/Check_PostgreSQL", TestProvider::Postgres, 1},
                           CCase{"BM_ProduceReceipt/Uncheck_PostgreSQL", TestProvider::Postgres,
                                 -1}})
        // Fewer runs of the long page: each takes seconds.
        for (const int nLines : {100, 1000})
            benchmark::RegisterBenchmark(c.pszName,
                                         [c](benchmark::State& state)
                                         { RunReceipt(state, c.provider, c.nDirection); })
                ->Arg(nLines)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(nLines == 100 ? 5 : 2);
    return 0;
}();
} // namespace
