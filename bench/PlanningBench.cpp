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
// statements replayed bare on another copy of the starting file (the same
// texts and transactions straight on a connection, rows fetched, nothing
// done with them). Aims: within 2x of the bare replay, and time per row
// within 1.5x between the tenth and the whole.
#include "common/business/MateRequest.h"
#include "common/business/ProdRequest.h"
#include "platform/base/MessageBox.h"
#include "testing/fixtures/BusinessFixture.h"

#include "bench/PlanningAccount.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace
{
using namespace planningbench;

// A statement as the data layer ran it.
struct CRecorded
{
    CString strSql;
    std::vector<_variant_t> params;
};

// Runs the recorded statements straight on a connection, each run of them
// in the transaction it had.
void Replay(const CString& strConnection, const std::vector<CRecorded>& statements,
            const std::vector<size_t>& transactionEnds)
{
    Connection conn;
    conn.Open(strConnection);
    size_t nNext = 0;
    for (size_t nEnd : transactionEnds)
    {
        conn.BeginTrans();
        for (; nNext < nEnd; ++nNext)
        {
            const CRecorded& s = statements[nNext];
            if (s.strSql.Left(6).CompareNoCase("SELECT") == 0)
            {
                RowSet rows;
                conn.Query(s.strSql, s.params, rows);
            }
            else
                conn.Execute(s.strSql, s.params);
        }
        conn.CommitTrans();
    }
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
        std::vector<CRecorded> statements;
        std::vector<size_t> transactionEnds;
        Connection::ObserveStatements(
            [&](const CString& strSql, const std::vector<_variant_t>& params, bool bSucceeded) {
                if (bSucceeded) statements.push_back({strSql, params});
            });
        const long long nStart = Connection::StatementCount();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < size.nOrders; ++i)
        {
            if (!CalculateMRP(Code("SO", i))) state.SkipWithError("CalculateMRP failed");
            transactionEnds.push_back(statements.size());
        }
        const long long nAfterMRP = Connection::StatementCount();
        if (!CalcMateRequest()) state.SkipWithError("CalcMateRequest failed");
        transactionEnds.push_back(statements.size());
        const auto t1 = std::chrono::steady_clock::now();

        state.PauseTiming();
        Connection::ObserveStatements(nullptr);
        const long long nAfterAll = Connection::StatementCount();
        Recordset rs;
        rs.Open("SELECT (SELECT COUNT(*) FROM ProdRequest) AS p, (SELECT COUNT(*) FROM "
                "MateRequest) AS m",
                app.GetConnection());
        const double dProd = static_cast<double>(rs.GetCollect("p"));
        const double dMate = static_cast<double>(rs.GetCollect("m"));
        rs.Close();
        app.GetDatabase().Close();

        const CString strReplay = copyOf("replay.edb");
        const auto t2 = std::chrono::steady_clock::now();
        Replay(strReplay, statements, transactionEnds);
        const auto t3 = std::chrono::steady_clock::now();

        state.counters["prodrequest_rows"] = dProd;
        state.counters["materequest_rows"] = dMate;
        state.counters["stmts_per_prodrequest_row"] = double(nAfterMRP - nStart) / dProd;
        state.counters["stmts_per_materequest_row"] = double(nAfterAll - nAfterMRP) / dMate;
        state.counters["stmts_per_material"] = double(nAfterAll - nStart) / size.Materials();
        state.counters["us_per_row"] = Seconds(t1 - t0) * 1e6 / (dProd + dMate);
        state.counters["run_s"] = Seconds(t1 - t0);
        state.counters["bare_replay_s"] = Seconds(t3 - t2);
        state.counters["vs_bare"] = Seconds(t1 - t0) / Seconds(t3 - t2);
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
} // namespace
