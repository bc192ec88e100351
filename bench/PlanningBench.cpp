// The product request calculation for every order of an SQLite account,
// then the material request, against the same statements replayed bare.
//
// The account: materials on six levels (products, four levels of
// sub-assemblies, bought materials), each made item with two or three
// components (products two sub-assemblies and a bought material, the
// levels below one sub-assembly and one or two bought materials, the last
// level two or three bought materials), so a bill of materials is five
// levels deep; stock of every material in its main stock; checked sale
// orders of one to three lines; checked produce plans of stock (no order)
// whose lines the material request explodes. The whole account has 10,000
// materials and 1,000 orders, the tenth 1,000 and 100.
//
// Each run calculates every order in turn (one transaction each, as the
// order list does) and then the material request, on a fresh copy of the
// starting file. Reported: the time, ProdRequest and MateRequest rows,
// statements per ProdRequest row and per material, and the recorded
// statements replayed bare on another copy of the starting file (sqlite3
// directly on a connection opened before the clock starts, the same
// transactions, each shape prepared once with its values bound, the
// preparing counted as the program's fresh connection counts it, every
// value of every row read by its type). Aims: within 2x of the bare
// replay, and time per row within 1.5x between the tenth and the whole.
//
// And the planning windows on the same accounts, headless, in a main
// window of the program's frame class:
// - the Material Request List from its command (the view made through the
//   frame, its calculation, its first page drawn) within 1.2x of
//   CalcMateRequest alone;
// - one order's request tree: CalculateMRP, then the tree filled through
//   kShowProdRequestTree (what 4834 of the order lists runs), within 1.2x
//   of CalculateMRP alone;
// - a stock-limit list (CMateNotEnough) opened to its first drawn page
//   within 1.2x of RebuildStockLimitTable alone;
// - the all-orders request tree after every order was calculated: time
//   per item within 1.5x between the tenth and the whole.
#include "common/business/MateRequest.h"
#include "common/business/ProdRequest.h"
#include "common/business/StockLimit.h"
#include "grid/DLDBGrid.h"
#include "grid/GridClasses.h"
#include "modules/planning/BOMView.h"
#include "modules/planning/PlanLists.h"
#include "modules/planning/PlanningModule.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "ui/UiClasses.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"
#include "platform/base/MessageBox.h"
#include "testing/fixtures/BusinessFixture.h"

#include "bench/BareEngine.h"
#include "bench/PlanningAccount.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
using namespace planningbench;

// The recorded statements run bare on the replay file, each run of them
// in the transaction it had: sqlite3 directly on a connection opened
// before the clock starts, each shape prepared once with its values bound
// (the program's connection, opened fresh for the run, prepares inside its
// clock, so the bare figure includes the preparing); seconds, or a
// negative figure when a statement failed.
double BareReplaySeconds(const CString& strConnection, const barebench::StatementLog& statements,
                         const std::vector<size_t>& transactionEnds, double& prepareSeconds)
{
    barebench::BareEngine bare(strConnection);
    std::vector<barebench::BareEngine::Ready> transactions;
    size_t nNext = 0;
    for (size_t nEnd : transactionEnds)
    {
        transactions.push_back(bare.MakeReady(barebench::StatementLog(
            statements.begin() + static_cast<std::ptrdiff_t>(nNext),
            statements.begin() + static_cast<std::ptrdiff_t>(nEnd))));
        nNext = nEnd;
    }
    prepareSeconds = bare.PrepareSeconds();
    double seconds = prepareSeconds;
    for (const barebench::BareEngine::Ready& ready : transactions)
    {
        const double run = bare.RunSeconds(ready);
        if (run < 0) return run;
        seconds += run;
    }
    return seconds;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_RequestCalculations(benchmark::State& state, CBenchSize size)
{
    CMessageBoxScript boxes;
    CDBWinApp app;
    app.SetStation("BENCH");
    CFreshAccount account(TestProvider::Sqlite, app);
    BuildAccount(size, app.GetConnection());
    app.GetDatabase().Close();
    const std::filesystem::path start(
        ParseConnectionString(account.ConnectionString()).dataSource.str());
    const std::filesystem::path folder = start.parent_path();
    auto copyOf = [&](const char* pszName)
    {
        std::filesystem::copy_file(start, folder / pszName,
                                   std::filesystem::copy_options::overwrite_existing);
        return CString("Provider=SQLite;Data Source=") + (folder / pszName).c_str() + ";";
    };

    for (auto _ : state)
    {
        state.PauseTiming();
        app.GetDatabase().Open(copyOf("run.edb"));
        std::vector<size_t> transactionEnds;
        const long long nStart = Connection::StatementCount();
        long long nAfterMRP = 0;
        bool bOK = true;
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        // The statement count stands for where each calculation's
        // transaction ends in the record (it counts what the record holds,
        // and no statement fails here).
        const barebench::StatementLog statements = barebench::Record(
            [&]
            {
                for (int i = 0; i < size.nOrders; ++i)
                {
                    bOK = CalculateMRP(Code("SO", i)) && bOK;
                    transactionEnds.push_back(
                        static_cast<size_t>(Connection::StatementCount() - nStart));
                }
                nAfterMRP = Connection::StatementCount();
                bOK = CalcMateRequest() && bOK;
                transactionEnds.push_back(
                    static_cast<size_t>(Connection::StatementCount() - nStart));
            });
        const auto t1 = std::chrono::steady_clock::now();

        state.PauseTiming();
        if (!bOK) return state.SkipWithError("a calculation failed");
        if (transactionEnds.back() != statements.size())
            return state.SkipWithError("a statement failed during the calculations");
        const long long nAfterAll = Connection::StatementCount();
        Recordset rs;
        rs.Open("SELECT (SELECT COUNT(*) FROM ProdRequest) AS p, (SELECT COUNT(*) FROM "
                "MateRequest) AS m",
                app.GetConnection());
        const double dProd = static_cast<double>(rs.GetCollect("p"));
        const double dMate = static_cast<double>(rs.GetCollect("m"));
        rs.Close();
        app.GetDatabase().Close();

        double prepareSeconds = 0;
        const double bareSeconds =
            BareReplaySeconds(copyOf("replay.edb"), statements, transactionEnds, prepareSeconds);
        if (bareSeconds < 0) return state.SkipWithError("a bare statement failed");

        state.counters["prodrequest_rows"] = dProd;
        state.counters["materequest_rows"] = dMate;
        state.counters["stmts_per_prodrequest_row"] = double(nAfterMRP - nStart) / dProd;
        state.counters["stmts_per_materequest_row"] = double(nAfterAll - nAfterMRP) / dMate;
        state.counters["stmts_per_material"] = double(nAfterAll - nStart) / size.Materials();
        state.counters["us_per_row"] = Seconds(t1 - t0) * 1e6 / (dProd + dMate);
        state.counters["run_s"] = Seconds(t1 - t0);
        state.counters["bare_replay_s"] = bareSeconds;
        state.counters["bare_prepare_s"] = prepareSeconds;
        state.counters["vs_bare"] = Seconds(t1 - t0) / bareSeconds;
        state.ResumeTiming();
    }
}

// One run per repetition (a run changes the account); the medians count.
BENCHMARK_CAPTURE(BM_RequestCalculations, Tenth, kTenth)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_RequestCalculations, Whole, kWhole)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// ------------------------------------------------------------ the windows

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

using Clock = std::chrono::steady_clock;

// An account of one size with the planning module's classes and actions,
// every right, and a main window of the frame class with its back view.
class CWindowBench
{
public:
    explicit CWindowBench(const CBenchSize& size) : m_size(size)
    {
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterPlanningModule();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        BuildAccount(size, m_app.GetConnection());
        // Minimum stocks, so that the stock-limit tables have rows.
        m_app.GetConnection()->Execute("UPDATE Mate SET LeastQty=ID % 50");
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
    ~CWindowBench()
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
    }

    CMultiViewFrame& Frame() { return *m_pFrame; }
    const CBenchSize& Size() const { return m_size; }

    // A list opened through the frame to its first drawn page.
    CDLTreeListView* OpenDrawn(const CRuntimeClass* pClass)
    {
        auto* pList = dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(pClass));
        if (!pList) return nullptr;
        RunUntilIdle();
        ::UpdateWindow(pList->GetGrid()->m_hWnd);
        return pList;
    }
    void CloseAll()
    {
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
    // Every order calculated once (the all-orders tree reads them).
    bool CalculateAll()
    {
        if (m_bCalculated) return true;
        for (int i = 0; i < m_size.nOrders; ++i)
            if (!CalculateMRP(Code("SO", i))) return false;
        m_bCalculated = true;
        return true;
    }

private:
    HeadlessHost m_host{SIZE{1280, 1024}};
    CMessageBoxScript m_boxes;
    CDBWinApp m_app;
    std::unique_ptr<CFreshAccount> m_pAccount;
    CMultiViewFrame* m_pFrame = nullptr;
    CBenchSize m_size;
    bool m_bCalculated = false;
};

std::unique_ptr<CWindowBench>& WindowBenchSlot()
{
    static std::unique_ptr<CWindowBench> s_pBench;
    return s_pBench;
}

CWindowBench& WindowBench(const CBenchSize& size)
{
    std::unique_ptr<CWindowBench>& pBench = WindowBenchSlot();
    if (!pBench || pBench->Size().nOrders != size.nOrders)
    {
        pBench.reset();
        pBench = std::make_unique<CWindowBench>(size);
        // Registered once the window layer's statics exist, so the windows
        // go before those statics do.
        static const bool s_bAtExit = std::atexit([] { WindowBenchSlot().reset(); }) == 0;
        static_cast<void>(s_bAtExit);
    }
    return *pBench;
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The Material Request List from its command to its first drawn page,
// against CalcMateRequest alone.
void BM_MaterialRequestList(benchmark::State& state, CBenchSize size)
{
    CWindowBench& bench = WindowBench(size);
    double listSeconds = 0, calcSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        if (!bench.OpenDrawn(RUNTIME_CLASS(CMateRequest)))
            return state.SkipWithError("the list did not open");
        listSeconds += Since(start);
        state.PauseTiming();
        bench.CloseAll();
        start = Clock::now();
        if (!CalcMateRequest()) return state.SkipWithError("CalcMateRequest failed");
        calcSeconds += Since(start);
        state.ResumeTiming();
    }
    state.counters["x CalcMateRequest"] = calcSeconds > 0 ? listSeconds / calcSeconds : 0;
}

// One order's requests calculated and shown as a tree, against the
// calculation alone.
void BM_OrderRequestTree(benchmark::State& state, CBenchSize size)
{
    CWindowBench& bench = WindowBench(size);
    auto* pView = dynamic_cast<CBOMView*>(bench.Frame().ActiveView(RUNTIME_CLASS(CBOMView)));
    if (!pView) return state.SkipWithError("the tree did not open");
    RunUntilIdle();
    const CString strOrder = Code("SO", 0);
    double treeSeconds = 0, mrpSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        if (!CalculateMRP(strOrder)) return state.SkipWithError("CalculateMRP failed");
        NamedActionArgs args;
        args.pView = pView;
        args.strCode = strOrder;
        args.bHasCode = TRUE;
        CNamedActions::Run(kShowProdRequestTree, args);
        treeSeconds += Since(start);
        state.PauseTiming();
        start = Clock::now();
        if (!CalculateMRP(strOrder)) return state.SkipWithError("CalculateMRP failed");
        mrpSeconds += Since(start);
        state.ResumeTiming();
    }
    state.counters["x CalculateMRP"] = mrpSeconds > 0 ? treeSeconds / mrpSeconds : 0;
    bench.CloseAll();
}

// A stock-limit list to its first drawn page, against its rebuild alone.
void BM_StockLimitList(benchmark::State& state, CBenchSize size)
{
    CWindowBench& bench = WindowBench(size);
    double listSeconds = 0, rebuildSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        if (!bench.OpenDrawn(RUNTIME_CLASS(CMateNotEnough)))
            return state.SkipWithError("the list did not open");
        listSeconds += Since(start);
        state.PauseTiming();
        bench.CloseAll();
        start = Clock::now();
        if (!RebuildStockLimitTable(StockLimitTable::MateNotEnough))
            return state.SkipWithError("the rebuild failed");
        rebuildSeconds += Since(start);
        state.ResumeTiming();
    }
    state.counters["x rebuild"] = rebuildSeconds > 0 ? listSeconds / rebuildSeconds : 0;
}

// The request tree of every order: time per item.
void BM_AllOrdersRequestTree(benchmark::State& state, CBenchSize size)
{
    CWindowBench& bench = WindowBench(size);
    if (!bench.CalculateAll()) return state.SkipWithError("CalculateMRP failed");
    auto* pView = dynamic_cast<CBOMView*>(bench.Frame().ActiveView(RUNTIME_CLASS(CBOMView)));
    if (!pView) return state.SkipWithError("the tree did not open");
    RunUntilIdle();
    double seconds = 0;
    UINT nItems = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        pView->ShowProdRequestTree(CString());
        seconds += Since(start);
        nItems = pView->GetTreeCtrl().GetCount();
    }
    state.counters["items"] = nItems;
    state.counters["us_per_item"] =
        nItems ? seconds * 1e6 / (static_cast<double>(nItems) * state.iterations()) : 0;
    bench.CloseAll();
}

BENCHMARK_CAPTURE(BM_MaterialRequestList, Tenth, kTenth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OrderRequestTree, Tenth, kTenth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StockLimitList, Tenth, kTenth)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_AllOrdersRequestTree, Tenth, kTenth)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_MaterialRequestList, Whole, kWhole)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OrderRequestTree, Whole, kWhole)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StockLimitList, Whole, kWhole)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_AllOrdersRequestTree, Whole, kWhole)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
