// The on-hand list and the single-stock ledger on an SQLite account,
// headless.
//
// A journal (StockInOutTrans) of 1,000,000 rows over 200 stocks and 2,000
// materials, dated over the last year. The statement of one cell (stock,
// material, lot, work procedure) as the on-hand list writes it for this
// month (BuildStatement) and as the ledger's Query computes it for a year
// (ComputeStatement and its update), against the bare side: every
// statement the call ran, recorded as it ran, stepped through sqlite3 on a
// connection of its own with its own work table, prepared before the clock
// starts, every value read by its type. Reported: the ratio and the time
// per call, on the first tenth of the journal and on all of it: the same
// for both when the journal's cell index serves the query (its plan is
// checked). Aim: within 2x of the bare side.
//
// A stock's on-hand list over a stock of 100,000 OnHand rows, opened
// through the frame to its first drawn page, against the statements the
// opening ran, stepped bare the same way. Aim: within 2x.
#include "account/CreateMDB.h"
#include "common/app/DBWinApp.h"
#include "common/business/Statement.h"
#include "common/db/SqlExec.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "lists/DLTreeListView.h"
#include "modules/stock/OnHandViews.h"
#include "modules/stock/StockModule.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/AppLoop.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/frames/MultiViewFrame.h"

#include "bench/BareEngine.h"
#include "bench/BareSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kJournalRows = 1000000;
constexpr int kStocks = 200;
constexpr int kMates = 2000;
constexpr int kListRows = 100000;
constexpr StatementTables kTables = {"StockInOutTrans", "InOutDate", "StkAccList"};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

class CBenchDoc : public CDocument
{
    DECLARE_DYNCREATE(CBenchDoc)
};
IMPLEMENT_DYNCREATE(CBenchDoc, CDocument)

class CBenchBackView : public CView
{
    DECLARE_DYNCREATE(CBenchBackView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBenchBackView, CView)

// The account: the journal (row i: stock i % 200, material (i / 200) %
// 2000, dated i % 365 days back), the listed stock's 100,000 OnHand rows,
// and the main window the list opens in.
class OnHandBench
{
public:
    OnHandBench()
    {
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterStockModule();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        OpenStatementTables(m_app.GetDatabase());
        CAccountBuilder build(m_app.GetConnection());
        CString strSql;
        strSql.Format(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %d) "
            "INSERT INTO StockInOutTrans(StockCode, MateCode, Lot, WP, InOutDate, InOutCode, "
            "InportQty, OutportQty, Balance) SELECT printf('S%%03d', i %% %d), "
            "printf('M%%05d', i / %d %% %d), 'P01', 'AllWP', date('now', '-' || (i %% 365) || "
            "' days'), 'X' || i, i %% 5, i %% 3, i %% 11 FROM n",
            kJournalRows, kStocks, kStocks, kMates);
        build.Row(strSql);
        strSql.Format("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                      "i + 1 < %d) INSERT INTO OnHand(StockCode, MateCode, Lot, WP, Qty) "
                      "SELECT 'S000', printf('M%%05d', i / 50), 'L' || (i %% 50), 'AllWP', "
                      "1 + i %% 7 FROM n",
                      kListRows);
        build.Row(strSql);
        build.Row("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                  "i + 1 < 2000) INSERT INTO Mate(Code, Name) "
                  "SELECT printf('M%05d', i), 'Material ' || i FROM n");
        build.Row("INSERT INTO StockWorkroom(Code, Name) VALUES('S000', 'Main')");

        m_pFrame = new CMultiViewFrame;
        m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         CRect(0, 0, 1000, 700));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBenchBackView);
        context.m_pCurrentDoc = new CBenchDoc;
        auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        m_pFrame->SetBackView(pBack);
        RunUntilIdle();
    }
    ~OnHandBench()
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
    }

    CMultiViewFrame& Frame() { return *m_pFrame; }
    const CString& ConnectionString() const { return m_pAccount->ConnectionString(); }

private:
    HeadlessHost m_host{SIZE{1280, 1024}};
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    CMultiViewFrame* m_pFrame = nullptr;
};

OnHandBench* g_pBench = nullptr;

OnHandBench& Bench()
{
    if (!g_pBench) g_pBench = new OnHandBench;
    return *g_pBench;
}

// The keys of the cell of journal row i.
std::vector<StatementKey> CellOf(int i)
{
    CString strStock, strMate;
    strStock.Format("S%03d", i % kStocks);
    strMate.Format("M%05d", i / kStocks % kMates);
    return {{"StockCode", "Code", strStock},
            {"MateCode", "MateCode", strMate},
            {"Lot", "Lot", "P01"},
            {"WP", "WP", "AllWP"}};
}

// Whether sqlite3 plans the query through the journal's cell index.
bool UsesCellIndex(const CString& strConnection, const CString& strSql)
{
    sqlite3* db = barebench::OpenBareSqlite(strConnection, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = nullptr;
    bool bIndex = false;
    if (sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN " + strSql, -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            const char* pszDetail = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            bIndex = bIndex || (pszDetail && std::strstr(pszDetail, "IX_StockInOutTrans_Cell"));
        }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return bIndex;
}

// Arguments: 0 the rebuild of this month, 1 the Query of a year; the
// journal rows the cells are drawn from (a tenth, or all).
void BM_Statement(benchmark::State& state)
{
    OnHandBench& bench = Bench();
    const bool bRebuild = state.range(0) == 0;
    const int nSpan = static_cast<int>(state.range(1));
    barebench::BareEngine bare(bench.ConnectionString());
    // The bare connection's own work table, as the program's connection
    // has one.
    if (sqlite3_exec(bare.Sqlite(),
                     "CREATE TEMP TABLE StkAccList AS SELECT * FROM main.StkAccList WHERE 0",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return state.SkipWithError("the bare work table was not made");
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const COleDateTime first = bRebuild ? COleDateTime(now.GetYear(), now.GetMonth(), 1, 0, 0, 0)
                                        : now - COleDateTimeSpan(365, 0, 0, 0);
    const COleDateTime last = now;
    double callSeconds = 0, bareSeconds = 0, warmCallSeconds = 0, warmBareSeconds = 0;
    int nCalls = 0;
    bool bPlanned = true;
    for (auto _ : state)
    {
        // 200 cells spread over the span.
        for (int k = 0; k < 200; ++k)
        {
            const std::vector<StatementKey> keys = CellOf(k * (nSpan / 200) + k);
            auto call = [&]
            {
                StatementAmounts a;
                if (bRebuild) return BuildStatement(kTables, keys, first, last, &a);
                if (!ComputeStatement(kTables, keys, first, last, a)) return FALSE;
                CString strSql;
                strSql.Format("Update StkAccList Set Code='%s',BalBefore=%f,BalAfter=%f,"
                              "InTotal=%f,OutTotal=%f",
                              keys[0].strValue.GetString(), a.dBalBefore, a.dBalAfter,
                              a.dInTotal, a.dOutTotal);
                return ExecuteSQL(strSql);
            };
            BOOL bOK = FALSE;
            Clock::time_point start = Clock::now();
            const barebench::StatementLog log = barebench::Record([&] { bOK = call(); });
            callSeconds += Seconds(Clock::now() - start);
            state.PauseTiming();
            if (!bOK) return state.SkipWithError("the statement failed");
            const CString strQuery = StatementRowsQuery(kTables, keys, first, last);
            bPlanned = bPlanned && UsesCellIndex(bench.ConnectionString(), strQuery);
            // The same statements bare, prepared before the clock starts (the
            // program's connection holds them prepared from the calls before).
            const barebench::BareEngine::Ready ready = bare.MakeReady(log);
            const double dBare = bare.RunSeconds(ready);
            // Each side once more on the same cell: the cell's pages are in
            // each connection's cache now. The first run of a cell reads a
            // few pages its connection does not hold, and that costs each
            // connection differently; the repeat compares the work alone.
            start = Clock::now();
            bOK = call();
            warmCallSeconds += Seconds(Clock::now() - start);
            const double dWarmBare = bare.RunSeconds(ready);
            if (!bOK) return state.SkipWithError("the statement failed");
            if (dBare < 0 || dWarmBare < 0)
                return state.SkipWithError(("a bare statement failed: " + bare.Failure()).c_str());
            bareSeconds += dBare;
            warmBareSeconds += dWarmBare;
            ++nCalls;
            state.ResumeTiming();
        }
    }
    if (!bPlanned) return state.SkipWithError("the journal query does not use its cell index");
    state.counters["x bare"] = bareSeconds > 0 ? callSeconds / bareSeconds : 0;
    state.counters["x bare warm"] = warmBareSeconds > 0 ? warmCallSeconds / warmBareSeconds : 0;
    state.counters["us_per_call"] = nCalls ? callSeconds / nCalls * 1e6 : 0;
}

BENCHMARK(BM_Statement)
    ->ArgsProduct({{0, 1}, {kJournalRows / 10, kJournalRows}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The on-hand list of the 100,000-row stock, to its first drawn page.
void BM_OpenOnHandList(benchmark::State& state)
{
    OnHandBench& bench = Bench();
    barebench::BareEngine bare(bench.ConnectionString());
    double listSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        CDLTreeListView* pList = nullptr;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record(
            [&]
            {
                pList = dynamic_cast<CDLTreeListView*>(
                    bench.Frame().ActiveView(RUNTIME_CLASS(CStockView), "OnHand List", "S000", 1));
                if (pList)
                {
                    RunUntilIdle();
                    ::UpdateWindow(pList->GetGrid()->m_hWnd);
                }
            });
        listSeconds += Seconds(Clock::now() - start);
        state.PauseTiming();
        if (!pList) return state.SkipWithError("the list did not open");
        if (pList->GetGrid()->RecordCount <= 0) return state.SkipWithError("the list is empty");
        const barebench::BareEngine::Ready ready = bare.MakeReady(log);
        const double dBare = log.empty() ? -1 : bare.RunSeconds(ready);
        if (dBare < 0) return state.SkipWithError("the bare statements failed");
        bareSeconds += dBare;
        bench.Frame().CloseActiveView();
        RunUntilIdle();
        state.ResumeTiming();
    }
    state.counters["x bare"] = bareSeconds > 0 ? listSeconds / bareSeconds : 0;
}

BENCHMARK(BM_OpenOnHandList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    delete g_pBench;
    benchmark::Shutdown();
    return 0;
}
