// The account of a grid bench: a fresh account of one provider opened by
// the application object, the grid and window classes registered, and a
// parent window for the grids on the headless host. A bench keeps one
// account at a time (the grids reach theirs through the one application
// object), made on first use by BenchOf and dropped by DropBenches before
// the program ends (the libraries it uses are gone by the time statics are
// destroyed).
#pragma once

#include "common/app/DBWinApp.h"
#include "grid/GridClasses.h"
#include "platform/base/MessageBox.h"
#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

class CGridBenchAccount
{
public:
    explicit CGridBenchAccount(TestProvider provider)
    {
        RegisterUiClasses();
        RegisterGridClasses();
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                          600, nullptr, nullptr);
    }
    CGridBenchAccount(const CGridBenchAccount&) = delete;
    CGridBenchAccount& operator=(const CGridBenchAccount&) = delete;

    bool IsReady() const { return m_pAccount->IsReady(); }
    const CFreshAccount& Account() const { return *m_pAccount; }
    ConnectionPtr Conn() { return m_app.GetConnection(); }
    // The parent of the bench's grids.
    CWnd& Parent() { return m_parent; }

private:
    HeadlessHost m_host{SIZE{1280, 1024}};
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    CWnd m_parent;
};

template <class TBench> std::map<TestProvider, std::unique_ptr<TBench>>& BenchStore()
{
    static std::map<TestProvider, std::unique_ptr<TBench>> benches;
    return benches;
}

// The bench of the provider, made on first use; the other provider's is
// dropped first.
template <class TBench> TBench& BenchOf(TestProvider provider)
{
    auto& benches = BenchStore<TBench>();
    if (!benches.contains(provider)) benches.clear();
    auto& p = benches[provider];
    if (!p) p = std::make_unique<TBench>(provider);
    return *p;
}

template <class TBench> void DropBenches()
{
    BenchStore<TBench>().clear();
}

// The bench program's main: the benchmarks asked for, then the account
// dropped while the libraries it uses are still there.
template <class TBench> int RunGridBenches(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    DropBenches<TBench>();
    benchmark::Shutdown();
    return 0;
}
