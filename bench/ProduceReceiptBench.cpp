// The check of a finished-goods receipt of 100 and of 1,000 lines, each
// line a product of its own with a bill of one material, against one
// produce order whose issue carried every material in, on an SQLite account
// and (when the test server is configured through FAB_PG_HOST ...) on a
// PostgreSQL account. The figure that matters is statements per line: the
// check reads what the order's receipts need once, so it stays the same at
// both lengths. Items are receipt lines; the uncheck runs untimed.
#include "PageBench.h"
#include "posting/ProduceGoodsCheck.h"

namespace
{
using namespace pagebench;

// Order O making each product P in lot L1, its checked issue IS of the
// materials A (1 a product, at 2.00), and the receipt R1 of one of each.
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
            .ProduceOrderLine("O", strProduct, 1000000, 0, 0, "L1")
            .StockLine("IS", strMate, "L1", 10)
            .StockLine("R1", strProduct, "L1", 1);
    }
    build.Row("UPDATE InOutDtl SET Price=2 WHERE InOutCode='IS'");
}

void RunReceipt(benchmark::State& state, TestProvider provider)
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
    for (auto _ : state)
    {
        const long long nBefore = Connection::StatementCount();
        const bool ok = RunChecked(CheckProduceIn, "R1", 1);
        nStatements += Connection::StatementCount() - nBefore;
        state.PauseTiming();
        if (!ok || !RunChecked(CheckProduceIn, "R1", -1))
            return state.SkipWithError("the receipt could not be checked and unchecked");
        state.ResumeTiming();
    }
    const double dLines = static_cast<double>(state.iterations()) * nLines;
    state.SetItemsProcessed(static_cast<int64_t>(dLines));
    state.counters["statements/line"] = static_cast<double>(nStatements) / dLines;
}

const int kRegistered = []
{
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
        benchmark::RegisterBenchmark(provider == TestProvider::Sqlite
                                         ? "BM_ProduceReceipt/Check_SQLite"
                                         : "BM_ProduceReceipt/Check_PostgreSQL",
                                     [provider](benchmark::State& state)
                                     { RunReceipt(state, provider); })
            ->Arg(100)
            ->Arg(1000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    return 0;
}();
} // namespace
