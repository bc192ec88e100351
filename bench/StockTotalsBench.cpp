// The on-hand totals of the stock module on an SQLite account with 50
// stocks, headless.
//
// The builders (the cross table by material and lot, the totals by
// material), each on an account of 100,000 and of 1,000,000 OnHand rows
// (two lots per material, every material in every stock). Reported: the
// build's time, the bare baseline (every statement the build ran, recorded
// as it ran, run again through sqlite3 on a connection of its own, prepared
// before the clock starts, in one transaction, into the emptied table),
// their ratio, and the time per material, which should be the same for
// both sizes. Aim: within 2x of the baseline.
//
// A stock's period totals ("Trans Total") and its on-hand totals ("OnHand
// Total List") over a stock of 100,000 OnHand rows, opened through the
// frame to their first drawn page, against the statements the opening ran
// stepped bare through sqlite3, every value read by its type. Aim: within
// 2x of the bare walk.
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "lists/DLTreeListView.h"
#include "modules/stock/OnHandTotalViews.h"
#include "modules/stock/OnHandTotals.h"
#include "modules/stock/StockModule.h"
#include "modules/stock/StockTransViews.h"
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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kStocks = 50;
constexpr int kLots = 2;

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

// An account with nRows OnHand rows over the 50 stocks S00 to S49, and the
// main window the lists open in.
class StockTotalsBench
{
public:
    explicit StockTotalsBench(int nRows) : m_nRows(nRows)
    {
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterStockModule();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        ConnectionPtr pConn = m_app.GetConnection();
        CAccountBuilder build(pConn);
        pConn->BeginTrans();
        for (int i = 0; i < kStocks; ++i)
        {
            CString strCode;
            strCode.Format("S%02d", i);
            build.Stock(strCode, "Stock " + strCode);
        }
        // Row i: stock i % 50, lot (i / 50) % 2, material i / 100.
        CString strSql;
        strSql.Format(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %d) "
            "INSERT INTO OnHand(StockCode, MateCode, Lot, WP, BalQty, InQty, OutQty, Qty, "
            "OnHandBad) SELECT printf('S%%02d', i %% %d), printf('M%%07d', i / %d), "
            "'L' || (i / %d %% %d), 'AllWP', 5, i %% 7, i %% 3, 5 + i %% 7 - i %% 3, i %% 2 "
            "FROM n",
            nRows, kStocks, kStocks * kLots, kStocks, kLots);
        if (nRows > 0) build.Row(strSql);
        pConn->CommitTrans();
        // The listed stock of the list benchmarks holds 100,000 rows of its
        // own: materials with ten lots each.
        if (nRows == 0)
        {
            build.Row("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                      "i + 1 < 100000) INSERT INTO OnHand(StockCode, MateCode, Lot, WP, BalQty, "
                      "InQty, Qty) SELECT 'S00', printf('M%07d', i / 10), 'L' || (i % 10), "
                      "'AllWP', 5, i % 7, 5 + i % 7 FROM n");
            build.Row("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                      "i + 1 < 10000) INSERT INTO Mate(Code, Name, Price) "
                      "SELECT printf('M%07d', i), 'Material ' || i, 1 + i % 9 FROM n");
        }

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
    ~StockTotalsBench()
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
    }

    int Rows() const { return m_nRows; }
    CDBWinApp& App() { return m_app; }
    CMultiViewFrame& Frame() { return *m_pFrame; }

    // The statements a builder or a list ran, run bare (see BareEngine),
    // made ready before the clock starts; seconds, or a negative figure
    // when one failed or there were none.
    double BareRun(const barebench::StatementLog& log)
    {
        if (log.empty()) return -1;
        if (!m_pBare) m_pBare = std::make_unique<barebench::BareEngine>(*m_pAccount);
        const barebench::BareEngine::Ready ready = m_pBare->MakeReady(log);
        return m_pBare->RunSeconds(ready);
    }
    // What the engine said about the bare statement that failed last.
    std::string BareFailure() const { return m_pBare ? m_pBare->Failure() : std::string(); }

private:
    int m_nRows;
    HeadlessHost m_host{SIZE{1280, 1024}};
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    std::unique_ptr<barebench::BareEngine> m_pBare;
    CMultiViewFrame* m_pFrame = nullptr;
};

// One account at a time, made on first use for its size.
StockTotalsBench* g_pBench = nullptr;

StockTotalsBench& Bench(int nRows)
{
    if (g_pBench && g_pBench->Rows() != nRows)
    {
        delete g_pBench;
        g_pBench = nullptr;
    }
    if (!g_pBench) g_pBench = new StockTotalsBench(nRows);
    return *g_pBench;
}

struct BuilderCase
{
    int (*pBuild)();
    const char* pszTable;
};

const BuilderCase kBuilders[] = {
    {BuildOnHandTotal, "OnHandTotal"},
    {BuildOnHandTotalAll, "OnHandTotalAll"},
};

// Arguments: the builder (0 by lot, 1 by material) and the OnHand rows.
void BM_Build(benchmark::State& state)
{
    const BuilderCase& c = kBuilders[state.range(0)];
    StockTotalsBench& bench = Bench(static_cast<int>(state.range(1)));
    double buildSeconds = 0, bareSeconds = 0;
    size_t nInserts = 0;
    for (auto _ : state)
    {
        int nBuilt = 0;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record([&] { nBuilt = c.pBuild(); });
        buildSeconds += Seconds(Clock::now() - start);
        state.PauseTiming();
        if (nBuilt != 1) return state.SkipWithError("the build failed");
        nInserts = static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [](const barebench::RecordedStatement& s)
                          { return s.sql.Left(6).CompareNoCase("Insert") == 0; }));
        // The replay writes the same rows again into an emptied table.
        bench.App().GetConnection()->Execute(CString("DELETE FROM ") + c.pszTable);
        const double bare = bench.BareRun(log);
        if (bare < 0)
            return state.SkipWithError(("a bare statement failed: " + bench.BareFailure()).c_str());
        bareSeconds += bare;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["materials"] = static_cast<double>(nInserts);
    state.counters["build_s"] = buildSeconds / n;
    state.counters["bare_s"] = bareSeconds / n;
    state.counters["x bare"] = bareSeconds > 0 ? buildSeconds / bareSeconds : 0;
    state.counters["us_per_row"] =
        nInserts ? buildSeconds / n / static_cast<double>(nInserts) * 1e6 : 0;
}

BENCHMARK(BM_Build)
    ->ArgsProduct({{0, 1}, {100000, 1000000}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Argument: 0 the period totals, 1 the on-hand totals of stock S00.
void BM_OpenStockList(benchmark::State& state)
{
    StockTotalsBench& bench = Bench(0);
    const CRuntimeClass* pClass =
        state.range(0) == 0 ? RUNTIME_CLASS(CTransTotalView) : RUNTIME_CLASS(CTotalStockView);
    double listSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        CDLTreeListView* pList = nullptr;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record(
            [&]
            {
                pList = dynamic_cast<CDLTreeListView*>(bench.Frame().ActiveView(
                    pClass, state.range(0) == 0 ? "Trans Total" : "Total OnHand List", "S00", 1));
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
        const double bare = bench.BareRun(log);
        if (bare < 0) return state.SkipWithError("the bare query failed");
        bareSeconds += bare;
        bench.Frame().CloseActiveView();
        RunUntilIdle();
        state.ResumeTiming();
    }
    state.counters["x bare"] = bareSeconds > 0 ? listSeconds / bareSeconds : 0;
}

BENCHMARK(BM_OpenStockList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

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
