// The sales module's two account-wide reads against their statements run
// bare through the engine, on SQLite and, when the test server is
// configured through FAB_PG_HOST ..., on PostgreSQL:
//
// - BM_SaleDuePending: the reminders' tests of the three sale due lists
//   (CSaleDtl*View::HasPendingRows), run at every account open, over
//   100,000 open lines of checked sale orders all due before today: the
//   overdue test finds a line at once, the today and next-days tests need
//   the whole table. Each beside the very statement it ran (its conditions
//   with LIMIT 1). Aim: within 2x of the bare statement, and one statement
//   that never fetches every due line.
// - BM_BusinessTreeFill: the business tree filled over 1,000 sale orders,
//   each with a produce plan, a purchase order, a produce order and three
//   stock pages (a delivery, a receipt, a material issue), beside the
//   statements the fill ran, replayed bare. Aim: within 2x.
#include "PageBench.h"

#include "common/DateText.h"
#include "modules/sales/BusinessTreeView.h"
#include "modules/sales/SaleDueLists.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"

namespace
{
using namespace pagebench;

constexpr int kOrders = 1000;
constexpr int kLinesPerOrder = 100;
constexpr int kTreeOrders = 1000;

// The orders, checked, and their lines, all due on one of the last 100
// days.
void FillDueLines(Connection& conn)
{
    CString strSql;
    strSql.Format("INSERT INTO Sale(Code, TypeCode, Checked, SaleDate) WITH RECURSIVE n(i) AS "
                  "(SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) SELECT 'SO' || CAST(i AS "
                  "VARCHAR(10)), '1', 1, '2026-01-01' FROM n",
                  kOrders - 1);
    conn.Execute(strSql);
    for (int d = 1; d <= kLinesPerOrder; ++d)
    {
        strSql.Format("INSERT INTO SaleDtl(SaleCode, MateCode, Qty, PostedQty, ShipDate) WITH "
                      "RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
                      "SELECT 'SO' || CAST(i AS VARCHAR(10)), 'M%03d', 10, 2, '%s' FROM n",
                      kOrders - 1, d, DateTextFromToday(-d).GetString());
        conn.Execute(strSql);
    }
}

// Each order with what grows out of it, through the fixture builder.
void FillOrderTrees(const ConnectionPtr& pConn)
{
    pConn->BeginTrans();
    CAccountBuilder build(pConn);
    build.Cust("C1").Supp("S1");
    for (int i = 0; i < kTreeOrders; ++i)
    {
        CString strSale, strPlan, strPurc, strOrder;
        strSale.Format("SO%04d", i);
        strPlan.Format("PL%04d", i);
        strPurc.Format("PU%04d", i);
        strOrder.Format("PR%04d", i);
        build.SaleOrder(strSale, {.checked = 1, .custCode = "C1"})
            .ProducePlan(strPlan, {.checked = 1})
            .ProducePlanLine(strPlan, "M1", 5)
            .Row("UPDATE PODtl SET SaleCode=? WHERE POCode=?",
                 {_variant_t(strSale.GetString()), _variant_t(strPlan.GetString())})
            .PurcOrder(strPurc, {.checked = 1, .suppCode = "S1"})
            .Row("UPDATE Purc SET POCode=? WHERE Code=?",
                 {_variant_t(strPlan.GetString()), _variant_t(strPurc.GetString())})
            .ProduceOrder(strOrder, {.checked = 1})
            .Row("UPDATE ProduceOrder SET POCode=? WHERE Code=?",
                 {_variant_t(strPlan.GetString()), _variant_t(strOrder.GetString())});
        const std::pair<const char*, CString> pages[] = {
            {"2", strSale}, {"1", strPurc}, {"128", strOrder}};
        int n = 0;
        for (const auto& [pszType, strFrom] : pages)
        {
            CString strPage;
            strPage.Format("IO%04d-%d", i, ++n);
            build.StockPage(strPage, {.checked = 1, .typeCode = pszType})
                .Row("UPDATE InOut SET PageCode=? WHERE Code=?",
                     {_variant_t(strFrom.GetString()), _variant_t(strPage.GetString())});
        }
    }
    pConn->CommitTrans();
}

// Times the routine and its recorded statements bare in the same
// iterations; check() tells a good run of the routine.
void RunAgainstBare(benchmark::State& state, BareEngine& bare, const std::function<void()>& run,
                    const std::function<bool()>& check)
{
    const StatementLog log = Record(run);
    if (!check()) return state.SkipWithError("the routine did not give its answer");
    const BareEngine::Ready ready = bare.MakeReady(log);
    double routineSeconds = 0, bareSeconds = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        run();
        routineSeconds += Seconds(start);
        state.PauseTiming();
        if (!check()) return state.SkipWithError("the routine's answer changed");
        const Clock::time_point bareStart = Clock::now();
        const bool bareOk = bare.Run(ready);
        bareSeconds += Seconds(bareStart);
        if (!bareOk)
            return state.SkipWithError(("the bare statements failed: " + bare.Failure()).c_str());
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(log.size());
    state.counters["x bare"] = routineSeconds / bareSeconds;
    state.counters["bare ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
}

class SalesBench
{
public:
    explicit SalesBench(TestProvider provider)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
    }
    bool Ready(benchmark::State& state)
    {
        if (m_pAccount->IsReady()) return true;
        state.SkipWithError("no PostgreSQL test server configured");
        return false;
    }
    void Prepared()
    {
        m_app.GetConnection()->Execute("ANALYZE");
        m_pBare = std::make_unique<BareEngine>(*m_pAccount);
    }
    BareEngine* Bare(benchmark::State& state)
    {
        if (m_pBare && m_pBare->IsOpen()) return m_pBare.get();
        state.SkipWithError("no bare connection");
        return nullptr;
    }
    CDBWinApp& App() { return m_app; }

private:
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    std::unique_ptr<BareEngine> m_pBare;
};

void PendingBench(benchmark::State& state, TestProvider provider, int (*pfnPending)(),
                  int nExpected)
{
    SalesBench bench(provider);
    if (!bench.Ready(state)) return;
    bench.App().GetConnection()->Execute("UPDATE UserInfo SET SaleOut_Recent_Days=2");
    FillDueLines(*bench.App().GetConnection());
    bench.Prepared();
    BareEngine* pBare = bench.Bare(state);
    if (!pBare) return;
    int nPending = -1;
    RunAgainstBare(
        state, *pBare, [&] { nPending = pfnPending(); }, [&] { return nPending == nExpected; });
}

void TreeBench(benchmark::State& state, TestProvider provider)
{
    HeadlessHost host;
    SalesBench bench(provider);
    if (!bench.Ready(state)) return;
    FillOrderTrees(bench.App().GetConnection());
    bench.Prepared();
    BareEngine* pBare = bench.Bare(state);
    if (!pBare) return;

    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    auto* pFrame = new CFrameWnd;
    pFrame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CCreateContext context;
    context.m_pCurrentDoc = &doc;
    context.m_pCurrentFrame = pFrame;
    auto* pView = new CBusinessTreeView;
    pView->Create(nullptr, "Tree", WS_VISIBLE | WS_CHILD, CRect(0, 0, 800, 600), pFrame, 59648,
                  &context);
    pView->OnInitialUpdate();
    CTreeCtrl& tree = pView->GetTreeCtrl();
    // Each order, its plan, the plan's two orders and three stock pages.
    constexpr UINT kNodes = kTreeOrders * 7;
    RunAgainstBare(
        state, *pBare,
        [&]
        {
            tree.DeleteAllItems();
            pView->FillTree("");
        },
        [&] { return tree.GetCount() == kNodes; });
    pFrame->DestroyWindow();
}

const char* ProviderName(TestProvider provider)
{
    return provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL";
}

int Register()
{
    struct Pending
    {
        const char* pszName;
        int (*pfn)();
        int nExpected;
    } pending[] = {{"Overdue", &CSaleDtlOutDateView::HasPendingRows, 1},
                   {"Today", &CSaleDtlTodayView::HasPendingRows, 0},
                   {"NextDays", &CSaleDtlRecentDayView::HasPendingRows, 0}};
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
    {
        for (const Pending& p : pending)
        {
            const std::string name =
                std::string("BM_SaleDuePending/") + p.pszName + "/" + ProviderName(provider);
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state)
                                         { PendingBench(state, provider, p.pfn, p.nExpected); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(1);
        }
        const std::string name = std::string("BM_BusinessTreeFill/") + ProviderName(provider);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [=](benchmark::State& state) { TreeBench(state, provider); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    return 0;
}

const int kRegistered = Register();
} // namespace
