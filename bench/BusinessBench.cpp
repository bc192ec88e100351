// The stock helpers against the statements they run:
// - 10,000 AddOnHandField + PostStockTrans pairs in one transaction on an
//   SQLite account (aim: within 3x of the same statements run directly on
//   the connection).
#include "account/AccountSchema.h"
#include "common/app/DBWinApp.h"
#include "common/business/OnHand.h"
#include "common/db/SqlExec.h"
#include "platform/data/Recordset.h"
#include "platform/data/SqlQuote.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{
constexpr int kPairs = 10000;
// The pairs cycle through these materials, so one round of 10,000 pairs moves each of them 100
// times, by 1 each time.
constexpr int kMaterials = 100;

// Wraps the pair number onto the materials: 0, 100 and 9,900 give M000, and 9,999 gives M099. The
// constructor below fills Mate through the same function, so every code the pairs use has its
// material row.
CString MateCode(int i)
{
    CString str;
    str.Format("M%03d", i % kMaterials);
    return str;
}

// One SQLite account for the whole run, with the materials the pairs move.
class BenchAccount
{
public:
    BenchAccount()
    {
        // The process id in the name keeps two runs at the same time from sharing a file.
        m_path = (std::filesystem::temp_directory_path() /
                  ("fabbizbench-" + std::to_string(::getpid()) + ".edb"))
                     .string();
        const CString strConnection =
            CString("Provider=SQLite;Data Source=") + m_path.c_str() + ";";
        // Create runs on a temporary Connection that is gone at the end of the statement; the
        // application's database then opens the same file. The creation script has to run before
        // the INSERTs, which need its Mate table.
        Connection().Create(strConnection);
        m_app.SetStation("BENCH");
        m_app.GetDatabase().Open(strConnection);
        CAccountSeedValues seed;
        seed.strUserName = "Admin";
        CAccountSchema::RunCreationScript(m_app.GetDatabase(), seed);
        for (int i = 0; i < kMaterials; ++i)
            m_app.GetConnection()->Execute("INSERT INTO Mate(Code, Name) VALUES(" +
                                           SqlQuote(MateCode(i)) + ", 'Bench')");
    }
    ~BenchAccount()
    {
        // Closed first, so the application no longer holds the file when it is removed.
        m_app.GetDatabase().Close();
        std::filesystem::remove(m_path);
    }
    ConnectionPtr Conn() { return m_app.GetConnection(); }

private:
    CDBWinApp m_app;
    std::string m_path;
};

BenchAccount& Account()
{
    // Built at the first call and destroyed at exit. Both benchmarks call this before their timed
    // loop, so creating the account is not measured.
    static BenchAccount s_account;
    return s_account;
}

void BM_AddOnHandAndJournal(benchmark::State& state)
{
    ConnectionPtr pConn = Account().Conn();
    for (auto _ : state)
    {
        // Every round is rolled back, so the next one finds the same stock and journal and does
        // the same work. No commit is timed either.
        pConn->BeginTrans();
        for (int i = 0; i < kPairs; ++i)
        {
            AddOnHandField("S1", MateCode(i), "L1", "Qty", 1, "AllWP");
            PostStockTrans(MateCode(i), "L1", "AllWP", "S1", "2004-01-15", "PI0001", "Purchase In",
                           1, 0, "S1", "", 1);
        }
        pConn->RollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_AddOnHandAndJournal)->Unit(benchmark::kMillisecond);

// The same statements straight on the connection: read the cell, write it,
// read its balance, insert the journal row.
void BM_SameStatementsDirectly(benchmark::State& state)
{
    ConnectionPtr pConn = Account().Conn();
    for (auto _ : state)
    {
        pConn->BeginTrans();
        for (int i = 0; i < kPairs; ++i)
        {
            const CString strMate = SqlQuote(MateCode(i));
            const CString strWhere =
                "WHERE StockCode='S1' AND MateCode=" + strMate + " AND Lot='L1' AND WP='AllWP' ";
            Recordset cell;
            cell.Open("SELECT OnHand.MateCode,OnHand.Qty FROM OnHand " + strWhere, pConn);
            CString strSql;
            // When a round starts with no such cells, its first 100 pairs take the INSERT and the
            // other 9,900 the UPDATE: M000 is inserted with 1 at pair 0 and set to 2 at pair 100.
            if (cell.IsEOF())
                strSql = "INSERT INTO OnHand(StockCode,MateCode,Lot,WP,Qty) Values('S1'," +
                         strMate + ",'L1','AllWP',1.000000)";
            else
                strSql.Format("UPDATE OnHand SET Qty=%f %s", double(cell.GetCollect("Qty")) + 1,
                              strWhere);
            pConn->Execute(strSql);
            // Read again after the write, so that the journal row's balance includes this move.
            Recordset balance;
            balance.Open("SELECT OnHand.MateCode,OnHand.Qty FROM OnHand " + strWhere, pConn);
            strSql.Format("INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InOutDate, "
                          "InOutCode, Notes, InportQty, OutportQty, Balance, InStockCode, "
                          "OutStockCode) VALUES(%s, 'L1', 'AllWP', 'S1', '2004-01-15', 'PI0001', "
                          "'Check Purchase In', 1.000000, 0.000000, %f, 'S1', '') ",
                          strMate, double(balance.GetCollect("Qty")));
            pConn->Execute(strSql);
        }
        pConn->RollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_SameStatementsDirectly)->Unit(benchmark::kMillisecond);
} // namespace
