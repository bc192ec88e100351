// The material list on an SQLite account with 100,000 materials (each with
// a material type and a from-type), headless. Aims:
// - the list opened through the frame to its first drawn page within 2x
//   the statements the opening ran, stepped bare through sqlite3 with
//   every value read by its type;
// - a batch change of one field over 1,000 of the materials (every
//   hundredth), one statement per material as the list's command runs it,
//   within 1.5x the statements it ran, run bare through sqlite3 (each in
//   its own transaction, as the command runs them, prepared per shape
//   before the clock starts). Each statement commits on its own, on both
//   sides: 10,000 of them made one round of both sides run for minutes.
#include "common/app/DBWinApp.h"
#include "grid/DLDBGrid.h"
#include "grid/DLGrid.h"
#include "grid/GridClasses.h"
#include "modules/masterdata/MasterDataModule.h"
#include "modules/masterdata/MateBatchChange.h"
#include "modules/masterdata/MateList.h"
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

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kMaterials = 100000;
constexpr int kChanged = 1000;

class CMateBenchDoc : public CDocument
{
    DECLARE_DYNCREATE(CMateBenchDoc)
};
IMPLEMENT_DYNCREATE(CMateBenchDoc, CDocument)

class CMateBenchBackView : public CView
{
    DECLARE_DYNCREATE(CMateBenchBackView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CMateBenchBackView, CView)

CString MateCode(int i)
{
    CString strCode;
    strCode.Format("M%06d", i);
    return strCode;
}

class MaterialBench
{
public:
    MaterialBench()
    {
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterMasterDataModule();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        std::memset(m_app.GetAllowment(), 0xFF, m_app.GetAllowmentSize());
        ConnectionPtr pConn = m_app.GetConnection();
        CAccountBuilder build(pConn);
        pConn->BeginTrans();
        for (int i = 0; i < 50; ++i)
        {
            CString strType;
            strType.Format("T%02d", i);
            build.Row("INSERT INTO MateType(Code, ParentCode, Name) VALUES(?, '', ?)",
                      {_variant_t(strType.GetString()), _variant_t(("Type " + strType).GetString())});
        }
        build.Stock("S1");
        for (int i = 0; i < kMaterials; ++i)
        {
            CString strType;
            strType.Format("T%02d", i % 50);
            build.Mate(MateCode(i), {.typeCode = strType, .stockCode = "S1", .fromType = i % 3});
        }
        pConn->CommitTrans();

        m_pFrame = new CMultiViewFrame;
        m_pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         CRect(0, 0, 1000, 700));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CMateBenchBackView);
        context.m_pCurrentDoc = new CMateBenchDoc;
        auto* pBack = static_cast<CView*>(m_pFrame->CreateView(&context, kShownViewId));
        m_pFrame->SetActiveView(pBack);
        m_pFrame->SetBackView(pBack);
        RunUntilIdle();
    }
    ~MaterialBench()
    {
        m_app.m_pMainWnd = nullptr;
        if (::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        RunUntilIdle();
    }

    // The list opened through the frame to its first drawn page.
    CMateView* OpenDrawn()
    {
        auto* pList = dynamic_cast<CMateView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CMateView)));
        if (!pList) return nullptr;
        RunUntilIdle();
        ::UpdateWindow(pList->GetGrid()->m_hWnd);
        return pList;
    }
    void Close()
    {
        m_pFrame->CloseActiveView();
        RunUntilIdle();
    }

    // The statements the list ran, run bare (see BareEngine), made ready
    // before the clock starts; seconds, or a negative figure when one
    // failed or there were none.
    double BareRun(const barebench::StatementLog& log)
    {
        if (log.empty()) return -1;
        if (!m_pBare) m_pBare = std::make_unique<barebench::BareEngine>(*m_pAccount);
        const barebench::BareEngine::Ready ready = m_pBare->MakeReady(log);
        return m_pBare->RunSeconds(ready);
    }

    // The statements run bare, each in a transaction of its own as the
    // program runs them one by one, prepared per shape before the clock
    // starts; seconds, or a negative figure when one failed.
    double BareEach(const barebench::StatementLog& log)
    {
        if (log.empty()) return -1;
        if (!m_pBare) m_pBare = std::make_unique<barebench::BareEngine>(*m_pAccount);
        std::vector<barebench::BareEngine::Ready> each;
        for (const barebench::RecordedStatement& s : log)
            each.push_back(m_pBare->MakeReady({s}));
        double seconds = 0;
        for (const barebench::BareEngine::Ready& ready : each)
        {
            const double one = m_pBare->RunSeconds(ready);
            if (one < 0) return one;
            seconds += one;
        }
        return seconds;
    }

private:
    HeadlessHost m_host{SIZE{1280, 1024}};
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    std::unique_ptr<barebench::BareEngine> m_pBare;
    CMultiViewFrame* m_pFrame = nullptr;
};

MaterialBench* g_pBench = nullptr;

MaterialBench& Bench()
{
    if (!g_pBench) g_pBench = new MaterialBench;
    return *g_pBench;
}

void Report(benchmark::State& state, double seconds, double bareSeconds)
{
    state.counters["x bare"] = bareSeconds > 0 ? seconds / bareSeconds : 0;
}

void BM_OpenMaterialList(benchmark::State& state)
{
    MaterialBench& bench = Bench();
    double listSeconds = 0, bareSeconds = 0;
    int nRecords = 0;
    for (auto _ : state)
    {
        CMateView* pList = nullptr;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record([&] { pList = bench.OpenDrawn(); });
        listSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (!pList) return state.SkipWithError("the list did not open");
        nRecords = pList->GetGrid()->RecordCount;
        const double bare = bench.BareRun(log);
        if (bare < 0) return state.SkipWithError("the bare query failed");
        bareSeconds += bare;
        bench.Close();
        state.ResumeTiming();
    }
    if (nRecords != kMaterials) return state.SkipWithError("the list did not show every material");
    Report(state, listSeconds, bareSeconds);
}

void BM_BatchChange(benchmark::State& state)
{
    MaterialBench& bench = Bench();
    std::vector<CString> codes;
    for (int i = 0; i < kChanged; ++i)
        codes.push_back(MateCode(i * (kMaterials / kChanged)));
    double seconds = 0, bareSeconds = 0;
    int nRound = 0;
    for (auto _ : state)
    {
        // Each round writes another value, so every statement changes its
        // row.
        CString strValue;
        strValue.Format("%d", ++nRound);
        int nChanged = 0;
        const Clock::time_point start = Clock::now();
        const barebench::StatementLog log = barebench::Record(
            [&] { nChanged = ApplyMateBatchChange("LeastQty", GridFieldNumber, strValue, codes); });
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        if (nChanged != kChanged) return state.SkipWithError("not every material was changed");
        // The rows are put back to another value first: SQLite leaves a row
        // whose new bytes equal its old ones unwritten (no page, no journal,
        // nothing to commit), so the same statements run on the rows the
        // command has just written would change nothing. From the other
        // value, each of them writes its row as the command's did.
        if (ApplyMateBatchChange("LeastQty", GridFieldNumber, "0", codes) != kChanged)
            return state.SkipWithError("the materials could not be put back");
        const double bare = bench.BareEach(log);
        if (bare < 0) return state.SkipWithError("the bare statements failed");
        bareSeconds += bare;
        state.ResumeTiming();
    }
    Report(state, seconds, bareSeconds);
}

} // namespace

BENCHMARK(BM_OpenMaterialList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BatchChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    delete g_pBench;
    benchmark::Shutdown();
    return 0;
}
