// What the stock-page benchmarks share. A routine checks (or unchecks) a
// page of kPageLines lines in a committed transaction, as the page editor
// does; beside it, the very statements that routine ran, recorded once,
// run bare through the engine in one transaction: on SQLite prepared once
// per shape and bound (sqlite3 directly), on PostgreSQL sent one by one
// through libpq without savepoints. Every figure is wall-clock time (the
// server's work is not in this process's CPU time) and comes with the
// statements and server round trips per line and the ratio to the bare
// run, measured in the same iterations. Beside it, the ratio of this
// thread's CPU time: on SQLite all the work is in it, and it does not
// swell when other processes load the machine.
#pragma once

#include "bench/BareEngine.h"
#include "bench/BenchClock.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "testing/fixtures/BusinessFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pagebench
{
constexpr int kPageLines = 1000;

inline CString MateCode(int i)
{
    CString strCode;
    strCode.Format("M%04d", i);
    return strCode;
}

using barebench::BareEngine;
using barebench::Record;
using barebench::RecordedStatement;
using barebench::StatementLog;

// Checks (1) or unchecks (-1) a page in a transaction of its own.
using CheckRoutine = int (*)(LPCTSTR lpszTable, const CString& strPageCode, int nDirection);

inline bool RunChecked(CheckRoutine check, const char* pszPage, int nDirection)
{
    BeginTrans();
    const int nResult = check("InOut", pszPage, nDirection);
    if (nResult)
        CommitTrans();
    else
        RollbackTrans();
    return nResult != 0;
}

using benchclock::Clock;
using benchclock::Seconds;
using benchclock::ThreadCpuSeconds;

// A page of one kind ready on one provider, with the statements its check
// and its uncheck run, recorded once.
class PageBench
{
public:
    PageBench(TestProvider provider, const std::function<void(CAccountBuilder&)>& build,
              CheckRoutine check, const char* pszPage)
        : m_check(check), m_pszPage(pszPage)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        CAccountBuilder builder(m_app.GetConnection());
        build(builder);
        // The first check makes rows the uncheck keeps (a lot, for one):
        // the statements are recorded from the state every later check
        // starts from.
        m_bRecorded = RunChecked(m_check, m_pszPage, 1) && RunChecked(m_check, m_pszPage, -1);
        m_checkLog =
            Record([this] { m_bRecorded = m_bRecorded && RunChecked(m_check, m_pszPage, 1); });
        m_uncheckLog =
            Record([this] { m_bRecorded = m_bRecorded && RunChecked(m_check, m_pszPage, -1); });
        m_pBare = std::make_unique<BareEngine>(*m_pAccount);
    }

    bool IsReady() const { return m_pAccount->IsReady(); }
    bool IsRecorded() const { return m_bRecorded && m_pBare && m_pBare->IsOpen(); }

    // Times the check (nDirection 1) or the uncheck (-1) of the page and
    // the same statements run bare; the other direction runs untimed.
    void Run(benchmark::State& state, int nDirection)
    {
        if (!IsReady())
        {
            state.SkipWithError("no PostgreSQL test server configured");
            return;
        }
        if (!IsRecorded())
        {
            state.SkipWithError("the page could not be checked and unchecked");
            return;
        }
        const BareEngine::Ready timed =
            m_pBare->MakeReady(nDirection > 0 ? m_checkLog : m_uncheckLog);
        const BareEngine::Ready other =
            m_pBare->MakeReady(nDirection > 0 ? m_uncheckLog : m_checkLog);
        long long nStatements = 0, nRoundTrips = 0;
        double routineSeconds = 0, bareSeconds = 0, routineCpu = 0, bareCpu = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            if (nDirection < 0 && !RunChecked(m_check, m_pszPage, 1))
                return state.SkipWithError("the page could not be checked");
            state.ResumeTiming();

            const long long nStatementsBefore = Connection::StatementCount();
            const long long nRoundTripsBefore = Connection::RoundTripCount();
            const Clock::time_point start = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            const bool ok = RunChecked(m_check, m_pszPage, nDirection);
            routineCpu += ThreadCpuSeconds() - cpuStart;
            routineSeconds += Seconds(start);
            nStatements += Connection::StatementCount() - nStatementsBefore;
            nRoundTrips += Connection::RoundTripCount() - nRoundTripsBefore;

            state.PauseTiming();
            if (!ok) return state.SkipWithError("the routine failed");
            if (nDirection > 0 && !RunChecked(m_check, m_pszPage, -1))
                return state.SkipWithError("the page could not be unchecked");
            // The bare run of the same statements, from the same state.
            if (nDirection < 0 && !m_pBare->Run(other))
                return state.SkipWithError(
                    ("a bare statement failed: " + m_pBare->Failure()).c_str());
            const Clock::time_point bareStart = Clock::now();
            const double bareCpuStart = ThreadCpuSeconds();
            const bool bareOk = m_pBare->Run(timed);
            bareCpu += ThreadCpuSeconds() - bareCpuStart;
            bareSeconds += Seconds(bareStart);
            if (!bareOk || (nDirection > 0 && !m_pBare->Run(other)))
                return state.SkipWithError(
                    ("a bare statement failed: " + m_pBare->Failure()).c_str());
            state.ResumeTiming();
        }
        const double nLines = static_cast<double>(state.iterations()) * kPageLines;
        state.SetItemsProcessed(static_cast<int64_t>(nLines));
        state.counters["statements/line"] = static_cast<double>(nStatements) / nLines;
        state.counters["round trips/line"] = static_cast<double>(nRoundTrips) / nLines;
        state.counters["bare lines/s"] = nLines / bareSeconds;
        state.counters["x bare"] = routineSeconds / bareSeconds;
        state.counters["x bare CPU"] = routineCpu / bareCpu;
    }

private:
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    std::unique_ptr<CFreshAccount> m_pAccount;
    CheckRoutine m_check;
    const char* m_pszPage;
    StatementLog m_checkLog, m_uncheckLog;
    bool m_bRecorded = false;
    std::unique_ptr<BareEngine> m_pBare;
};

// The middle value (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The first check of a page never checked before, as a user makes it (the
// re-check above finds rows an earlier check made, a lot for one). Each
// iteration builds two fresh accounts untimed: the routine checks the page
// on one; on the other the first check's statements, recorded once on an
// account of their own, run bare, on a connection whose page cache holds
// what they touch (as the routine's connection holds the account it built).
inline void RunFirstCheck(benchmark::State& state, TestProvider provider,
                          const std::function<void(CAccountBuilder&)>& build, CheckRoutine check,
                          const char* pszPage)
{
    CDBWinApp app;
    app.SetStation("BENCH");
    CMessageBoxScript boxes;
    auto freshAccount = [&]
    {
        auto pAccount = std::make_unique<CFreshAccount>(provider, app);
        if (pAccount->IsReady())
        {
            CAccountBuilder builder(app.GetConnection());
            build(builder);
        }
        return pAccount;
    };
    StatementLog log;
    {
        auto pAccount = freshAccount();
        if (!pAccount->IsReady())
            return state.SkipWithError("no PostgreSQL test server configured");
        bool bChecked = false;
        log = Record([&] { bChecked = RunChecked(check, pszPage, 1); });
        if (!bChecked) return state.SkipWithError("the page could not be checked");
    }
    long long nStatements = 0;
    double bareSeconds = 0;
    std::vector<double> ratios, cpuRatios, preparedRatios;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pBareAccount = freshAccount();
        auto pBare = std::make_unique<BareEngine>(*pBareAccount);
        const BareEngine::Ready ready = pBare->MakeReady(log);
        pBare->Warm(ready);
        const Clock::time_point bareStart = Clock::now();
        const double bareCpuStart = ThreadCpuSeconds();
        const bool bareOk = pBare->Run(ready);
        const double bareCpu = ThreadCpuSeconds() - bareCpuStart;
        const double bareTime = Seconds(bareStart);
        const double barePrepare = pBare->PrepareSeconds();
        bareSeconds += bareTime;
        const std::string failure = pBare->Failure();
        pBare.reset();
        pBareAccount.reset();
        if (!bareOk)
        {
            state.ResumeTiming();
            return state.SkipWithError(("a bare statement failed: " + failure).c_str());
        }
        auto pAccount = freshAccount();
        state.ResumeTiming();

        const long long nStatementsBefore = Connection::StatementCount();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        const bool ok = RunChecked(check, pszPage, 1);
        const double routineCpu = ThreadCpuSeconds() - cpuStart;
        const double routineTime = Seconds(start);
        ratios.push_back(routineTime / bareTime);
        preparedRatios.push_back(routineTime / (bareTime + barePrepare));
        cpuRatios.push_back(routineCpu / bareCpu);
        nStatements += Connection::StatementCount() - nStatementsBefore;
        if (!ok) return state.SkipWithError("the routine failed");
        state.PauseTiming();
        pAccount.reset();
        state.ResumeTiming();
    }
    const double nLines = static_cast<double>(state.iterations()) * kPageLines;
    state.SetItemsProcessed(static_cast<int64_t>(nLines));
    state.counters["statements/line"] = static_cast<double>(nStatements) / nLines;
    state.counters["bare lines/s"] = nLines / bareSeconds;
    // Each iteration's check and bare run end with a commit whose wait for
    // the disk varies by many milliseconds on a shared machine; the middle
    // iteration's ratio is not thrown by one slow commit as a sum would be.
    state.counters["x bare"] = Median(ratios);
    state.counters["x bare CPU"] = Median(cpuRatios);
    // On SQLite the routine's connection is new, so it prepares each of its
    // statements on the way; the bare run's statements were prepared before
    // its clock started. Beside it, the bare run with its preparing counted.
    if (provider == TestProvider::Sqlite)
        state.counters["x bare with prepare"] = Median(preparedRatios);
}

// Registers the check and the uncheck of a page, on SQLite and on
// PostgreSQL, as name/Check_SQLite ... name/Uncheck_PostgreSQL, and the
// first check of a fresh page as name/FirstCheck_SQLite and
// name/FirstCheck_PostgreSQL.
inline int RegisterPage(const char* pszName, void (*build)(CAccountBuilder&), CheckRoutine check,
                        const char* pszPage)
{
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
        for (const int nDirection : {1, -1})
        {
            const std::string name = std::string(pszName) +
                                     (nDirection > 0 ? "/Check_" : "/Uncheck_") +
                                     (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
            benchmark::RegisterBenchmark(
                name.c_str(), [=](benchmark::State& state)
                { PageBench(provider, build, check, pszPage).Run(state, nDirection); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(2);
        }
    for (const TestProvider provider : {TestProvider::Sqlite, TestProvider::Postgres})
    {
        const std::string name = std::string(pszName) + "/FirstCheck_" +
                                 (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state)
                                     { RunFirstCheck(state, provider, build, check, pszPage); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
    }
    return 0;
}
} // namespace pagebench
