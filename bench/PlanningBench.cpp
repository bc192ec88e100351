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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace
{
// The size of an account: materials per level, orders and plans.
struct CBenchSize
{
    int nProducts;
    int nPerLevel; // sub-assemblies on each of the four levels
    int nBought;
    int nOrders;
    int nPlans; // ten lines each

    int Materials() const { return nProducts + 4 * nPerLevel + nBought; }
};

constexpr CBenchSize kWhole{1000, 1500, 3000, 1000, 100};
constexpr CBenchSize kTenth{100, 150, 300, 100, 10};

// A fixed pseudo-random sequence, so every run builds the same account.
class CSequence
{
public:
    int Next(int nBound)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((m_state >> 33) % static_cast<uint64_t>(nBound));
    }

private:
    uint64_t m_state = 42;
};

CString Code(const char* pszPrefix, int i)
{
    CString str;
    str.Format("%s%05d", pszPrefix, i);
    return str;
}

// The material on a level (0 products, 1-4 sub-assemblies, 5 bought).
CString Material(int nLevel, int i)
{
    static const char* const prefixes[] = {"P", "A", "B", "C", "D", "M"};
    return Code(prefixes[nLevel], i);
}

void BuildAccount(const CBenchSize& size, const ConnectionPtr& pConn)
{
    CAccountBuilder build(pConn);
    CSequence seq;
    const int counts[] = {size.nProducts, size.nPerLevel, size.nPerLevel,
                          size.nPerLevel, size.nPerLevel, size.nBought};
    pConn->BeginTrans();
    build.Stock("S1").Stock("S2");
    for (int nLevel = 0; nLevel <= 5; ++nLevel)
        for (int i = 0; i < counts[nLevel]; ++i)
        {
            const CString strCode = Material(nLevel, i);
            build.Mate(strCode, {.stockCode = "S1", .fromType = nLevel == 5 ? 0 : 1 + i % 2})
                .OnHand("S1", strCode, "L1", seq.Next(30))
                .OnHand("S2", strCode, "L1", 5);
        }
    auto bom = [&](const CString& strProd, const CString& strMate)
    {
        build.Row("INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES(?, 'AllWP', ?, "
                  "?, ?)",
                  {_variant_t(strProd), _variant_t(strMate), _variant_t(1.0 + seq.Next(3)),
                   _variant_t(seq.Next(4) == 0 ? 5.0 : 0.0)});
    };
    auto bought = [&] { return Material(5, seq.Next(size.nBought)); };
    for (int i = 0; i < size.nProducts; ++i)
    {
        const int a = seq.Next(size.nPerLevel);
        bom(Material(0, i), Material(1, a));
        bom(Material(0, i), Material(1, (a + 1 + seq.Next(size.nPerLevel - 1)) % size.nPerLevel));
        bom(Material(0, i), bought());
    }
    for (int nLevel = 1; nLevel <= 4; ++nLevel)
        for (int i = 0; i < size.nPerLevel; ++i)
        {
            const CString strProd = Material(nLevel, i);
            const int nBought = nLevel == 4 ? 2 + seq.Next(2) : 1 + seq.Next(2);
            if (nLevel < 4) bom(strProd, Material(nLevel + 1, seq.Next(size.nPerLevel)));
            const int m = seq.Next(size.nBought);
            for (int k = 0; k < nBought; ++k)
                bom(strProd, Material(5, (m + k) % size.nBought));
        }
    for (int i = 0; i < size.nOrders; ++i)
    {
        const CString strOrder = Code("SO", i);
        build.SaleOrder(strOrder, {.checked = 1});
        const int nLines = 1 + seq.Next(3);
        const int p = seq.Next(size.nProducts);
        for (int k = 0; k < nLines; ++k)
            build.SaleLine(strOrder, Material(0, (p + k) % size.nProducts), 1 + seq.Next(20));
    }
    for (int i = 0; i < size.nPlans; ++i)
    {
        const CString strPlan = Code("PL", i);
        build.ProducePlan(strPlan, {.checked = 1});
        const int p = seq.Next(size.nProducts);
        for (int k = 0; k < 10; ++k)
            build.Row("INSERT INTO PODtl(POCode, SaleCode, TopProdCode, MateCode, Qty, BeginDate, "
                      "EndDate) VALUES(?, '', ?, ?, ?, ?, ?)",
                      {_variant_t(strPlan), _variant_t(Material(0, (p + k) % size.nProducts)),
                       _variant_t(Material(0, (p + k) % size.nProducts)),
                       _variant_t(1.0 + seq.Next(10)), _variant_t::FromDate(38000 + k),
                       _variant_t::FromDate(38030)});
    }
    pConn->CommitTrans();
}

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
