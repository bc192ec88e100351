// No on a stock page of 100 or 1,000 lines after one line was changed: the
// line grid wrote the change at once, and the put-back writes back that
// line alone, so its statements do not grow with the lines left untouched.
// Beside it, what loading the same page asks (the grid's query and the
// lines taken as stored: all a page loaded and closed unchanged runs), and
// the put-back that makes every line as stored again (what a grid that
// cannot name the lines it wrote falls back to). SQLite, and PostgreSQL
// when the test server is configured (FAB_PG_HOST ...).
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"

#include "bench/GridBenchAccount.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// One account per provider with pages P100 and P1000.
class PutBackBench : public CGridBenchAccount
{
public:
    explicit PutBackBench(TestProvider provider) : CGridBenchAccount(provider)
    {
        if (!IsReady()) return;
        ConnectionPtr pConn = Conn();
        for (int nLines : {100, 1000})
        {
            CString strFill;
            strFill.Format("INSERT INTO InOutDtl (InOutCode, MateCode, Lot, WP, Qty, Price) WITH "
                           "RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                           "%d) SELECT 'P%d', 'M' || CAST(10000 + i AS VARCHAR(10)), 'P01', "
                           "'AllWP', 1, 2.5 FROM n",
                           nLines, nLines);
            pConn->Execute(strFill);
            CString strPage;
            strPage.Format("INSERT INTO InOut (Code, TypeCode, Checked) VALUES ('P%d', '2', 0)",
                           nLines);
            pConn->Execute(strPage);
        }
    }

    // The lines of page P<nLines>: material, lot, work procedure and
    // quantity, keyed by material, with ID the unique column.
    std::unique_ptr<CDLDBGrid> MakeGrid(int nLines)
    {
        auto pGrid = std::make_unique<CDLDBGrid>();
        pGrid->Create(CRect(0, 0, 880, 24 + 20 * 24), &Parent(), 100, "Lines");
        CDLDBGrid& g = *pGrid;
        g.AddField("MateCode", "Material", GridFieldString, 80, 0, "", 0, 1, 0, nullptr,
                   "InOutDtl");
        g.AddField("Lot", "Lot", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddField("WP", "WP", GridFieldString, 60, 0, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddField("Qty", "Qty", GridFieldNumber, 80, 1, "", 0, 1, 0, nullptr, "InOutDtl");
        g.AddField("ID", "ID", GridFieldNumber, 40, 0, "", 1, 0, 0, nullptr, "InOutDtl");
        g.AddField("InOutCode", "Page", GridFieldString, 60, 0, "", 1, 0, 0, nullptr, "InOutDtl");
        g.AddKeyField(0);
        g.UniqueField = 4;
        g.ParentFieldList.Add("InOutCode");
        g.ParentFieldValues.Add("");
        g.SQLText = "SELECT * FROM InOutDtl";
        g.TableName = "InOutDtl";
        g.OrderBy = "MateCode";
        g.SetReadOnly(FALSE);
        CString strPage;
        strPage.Format("P%d", nLines);
        g.SetLinkValue(0, strPage);
        return pGrid;
    }
};

// Provider (0 SQLite, 1 PostgreSQL), lines, and 0 for the put-back of the
// lines written, 1 for the put-back of every line.
void BM_NoAfterOneChangedLine(benchmark::State& state)
{
    PutBackBench& bench =
        BenchOf<PutBackBench>(state.range(0) == 0 ? TestProvider::Sqlite : TestProvider::Postgres);
    if (!bench.IsReady()) return state.SkipWithError("no PostgreSQL test server configured");
    const int nLines = static_cast<int>(state.range(1));
    const bool bEveryLine = state.range(2) != 0;
    auto pGrid = bench.MakeGrid(nLines);
    CDLDBGrid& g = *pGrid;
    long long nLoadStatements = 0, nPutBackStatements = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The page loaded: the grid's query and its lines as stored.
        long long nBefore = Connection::StatementCount();
        g.Requery();
        CDLDBGrid::CStoredLines lines;
        const BOOL bRead = g.ReadStoredLines(g.GetLinkValue(0), lines);
        nLoadStatements += Connection::StatementCount() - nBefore;
        g.ForgetWrittenLines();
        // One quantity typed and the cell left: the grid writes the line.
        g.SetCellText(0, 3, "7");
        g.SetRowState(0, GridRowChanged);
        g.SetModified(TRUE);
        if (!bRead || !g.OnCellCommitted(0) || g.GetWrittenLines().ids.size() != 1)
            return state.SkipWithError("the line was not written");
        CDLDBGrid::CWrittenLines written = g.GetWrittenLines();
        written.bUnnamed = bEveryLine ? TRUE : FALSE;
        state.ResumeTiming();

        nBefore = Connection::StatementCount();
        BeginTrans();
        const BOOL bPut = g.PutBackStoredLines(lines, {}, written);
        CommitTrans();
        nPutBackStatements += Connection::StatementCount() - nBefore;
        if (!bPut) return state.SkipWithError("the put-back failed");
    }
    const double nRuns = static_cast<double>(state.iterations());
    state.counters["statements/No"] = static_cast<double>(nPutBackStatements) / nRuns;
    state.counters["statements/load"] = static_cast<double>(nLoadStatements) / nRuns;
    pGrid->DestroyWindow();
}

} // namespace

// Provider, lines, every line; the providers one after the other.
BENCHMARK(BM_NoAfterOneChangedLine)
    ->ArgsProduct({{0}, {100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_NoAfterOneChangedLine)
    ->ArgsProduct({{1}, {100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return RunGridBenches<PutBackBench>(argc, argv);
}
