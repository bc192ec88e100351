// Sale-out pages made from a sale order of 1,000 lines (SaleToSaleOut) on
// an SQLite account and (when the test server is configured through
// FAB_PG_HOST ...) on a PostgreSQL account, each on an account that already
// holds 100,000 stock-page lines of other orders and on one without them,
// next to a bare loop of the same statements. Each iteration runs inside a
// transaction that is rolled back, so every run makes the same page; items
// are order lines sent. The counter statements_per_line is the number of
// statements one line costs.
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "testing/fixtures/BusinessFixture.h"
#include "transmit/PageTransmit.h"
#include "transmit/TransmitRun.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kLines = 1000;
constexpr int kOtherPages = 100; // of kLines lines each

enum class History
{
    None,
    OtherOrders,
};

CString MateCode(int i)
{
    CString strCode;
    strCode.Format("M%04d", i);
    return strCode;
}

// One account with the order, its materials (each with a lot row) and, on
// request, the stock pages of other orders.
class BenchTransmit
{
public:
    BenchTransmit(TestProvider provider, History history)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        const ConnectionPtr pConnection = m_app.GetConnection();
        pConnection->BeginTrans();
        CAccountBuilder build(pConnection);
        build.Stock("W1").Cust("C1").SaleOrder("SO1", {.checked = 1, .custCode = "C1"});
        for (int i = 0; i < kLines; ++i)
        {
            const CString strMate = MateCode(i);
            build.Mate(strMate, {.stockCode = "W1"})
                .Lot(strMate, "L1")
                .SaleLine("SO1", strMate, 1 + i % 7, 2.5);
        }
        if (history == History::OtherOrders)
        {
            for (int i = 0; i < kOtherPages; ++i)
            {
                CString strPage, strOrder;
                strPage.Format("H%03d", i);
                strOrder.Format("OLD%03d", i);
                build.StockPage(strPage, {.typeCode = "2", .outStock = "W1"})
                    .Row("UPDATE InOut SET PageCode=? WHERE Code=?", {strOrder, strPage});
            }
            build.Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, Qty, Price) SELECT "
                      "InOut.Code, Mate.Code, 'L1', 1, 2 FROM InOut, Mate");
        }
        pConnection->CommitTrans();
    }
    bool IsReady() const { return m_pAccount->IsReady(); }

private:
    CDBWinApp m_app;
    std::unique_ptr<CFreshAccount> m_pAccount;
};

bool RunTransmit()
{
    CPageTransmit transmit;
    CString strOut;
    return transmit.SaleToSaleOut("SO1", strOut) != FALSE;
}

// The statements of the routine without its logic: per line the lot, the
// sent quantity, the material's decimals and the line insert; one header.
bool RunBare()
{
    if (!ExecuteSQL("Insert Into InOut(Code, EmplCode, InOutDate, OutStock, PageCode, CustCode, "
                    "TypeCode, Notes) Values('B0001','','2004-01-15','W1','SO1','C1','2','Bare')"))
        return false;
    for (int i = 0; i < kLines; ++i)
    {
        const CString strMate = MateCode(i);
        for (const CString& strSql : {NewestLotSql(strMate), SentQtySql(strMate, "SO1", 2),
                                      "SELECT QtyDot FROM Mate WHERE Code=" + SqlQuote(strMate)})
        {
            RecordsetPtr pSet = OpenSet(strSql);
            if (!pSet) return false;
            CloseSet(pSet);
        }
        CString strSql;
        strSql.Format("Insert Into InOutDtl(InOutCode, MateCode, Lot, Qty, Price) Values('B0001', "
                      "%s, 'L1', %f, 2.5)",
                      SqlQuote(strMate), 1.0 + i % 7);
        if (!ExecuteSQL(strSql)) return false;
    }
    return true;
}

void BM_SaleToSaleOut(benchmark::State& state, TestProvider provider, History history,
                      bool (*pfnRun)())
{
    CMessageBoxScript boxes;
    BenchTransmit account(provider, history);
    if (!account.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    const long long nStatementsBefore = Connection::StatementCount();
    for (auto _ : state)
    {
        BeginTrans();
        const bool bMade = pfnRun();
        RollbackTrans();
        if (!bMade)
        {
            state.SkipWithError("the sale-out page was not made");
            return;
        }
    }
    const double dLines = static_cast<double>(state.iterations()) * kLines;
    state.SetItemsProcessed(static_cast<int64_t>(dLines));
    state.counters["statements_per_line"] =
        static_cast<double>(Connection::StatementCount() - nStatementsBefore) / dLines;
}

BENCHMARK_CAPTURE(BM_SaleToSaleOut, SQLite_EmptyAccount, TestProvider::Sqlite, History::None,
                  RunTransmit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleToSaleOut, SQLite_OtherOrders100k, TestProvider::Sqlite,
                  History::OtherOrders, RunTransmit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleToSaleOut, SQLite_BareStatements100k, TestProvider::Sqlite,
                  History::OtherOrders, RunBare)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleToSaleOut, PostgreSQL_EmptyAccount, TestProvider::Postgres, History::None,
                  RunTransmit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleToSaleOut, PostgreSQL_OtherOrders100k, TestProvider::Postgres,
                  History::OtherOrders, RunTransmit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SaleToSaleOut, PostgreSQL_BareStatements100k, TestProvider::Postgres,
                  History::OtherOrders, RunBare)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
