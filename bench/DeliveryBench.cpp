// Check and uncheck of a delivery with 1,000 lines (stock out, lot cost,
// order progress, stock journal, customer balance and journal) on an
// SQLite account and (when the test server is configured through
// FAB_PG_HOST ...) on a PostgreSQL account, next to a bare loop of the same
// UPDATE and INSERT statements on the same provider. Each iteration checks
// and unchecks in transactions of their own, as the page editor does;
// items are delivery lines posted.
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "posting/SaleOutCheck.h"
#include "testing/fixtures/BusinessFixture.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kLines = 1000;

CString MateCode(int i)
{
    CString strCode;
    strCode.Format("M%04d", i);
    return strCode;
}

// One account per provider with the sale order, the stock and the delivery.
class BenchDelivery
{
public:
    explicit BenchDelivery(TestProvider provider)
    {
        m_app.SetStation("BENCH");
        m_pAccount = std::make_unique<CFreshAccount>(provider, m_app);
        if (!m_pAccount->IsReady()) return;
        CAccountBuilder build(m_app.GetConnection());
        build.Stock("W1")
            .Cust("C1")
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .StockPage("DO1", {.typeCode = "2", .outStock = "W1"})
            .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='DO1'");
        for (int i = 0; i < kLines; ++i)
        {
            const CString strMate = MateCode(i);
            build.Mate(strMate, {.price = 2, .total = 2000000})
                .Lot(strMate, "L1", 2000000, 2)
                .OnHand("W1", strMate, "L1", 1000000)
                .SaleLine("SO1", strMate, 1000000, 2.5)
                .StockLine("DO1", strMate, "L1", 1 + i % 7);
        }
        build.Row("UPDATE InOutDtl SET ViceQty=0, BadQty=0");
    }
    bool IsReady() const { return m_pAccount->IsReady(); }

private:
    CDBWinApp m_app;
    std::unique_ptr<CFreshAccount> m_pAccount;
};

int RunChecked(int nDirection)
{
    BeginTrans();
    const int nResult = CheckSaleOut("InOut", "DO1", nDirection);
    if (nResult)
        CommitTrans();
    else
        RollbackTrans();
    return nResult;
}

// The writes of one delivery line without the reads and tests around them.
bool BareLine(int i, int d)
{
    const CString strMate = SqlQuote(MateCode(i));
    const double q = 1 + i % 7;
    CString strSql;
    strSql.Format("Update OnHand Set Qty=Qty-%s,OutQty=OutQty+%s Where StockCode='W1' And "
                  "MateCode=%s And Lot='L1' AND WP='AllWP' ",
                  SqlNumber(d * q).GetString(), SqlNumber(d * q).GetString(), strMate.GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("Update MateLot Set Total=Total-%s Where MateCode=%s And Lot='L1' ",
                  SqlNumber(d * q * 2).GetString(), strMate.GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("Update Mate Set Total=Total-%s Where Code=%s ", SqlNumber(d * q * 2).GetString(),
                  strMate.GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("Update SaleDtl Set PostedQty=PostedQty+%s Where MateCode=%s And SaleCode='SO1' ",
                  SqlNumber(d * q).GetString(), strMate.GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("UPDATE InOutDtl SET Price=2.5 WHERE InOutDtl.InOutCode='DO1' AND "
                  "InOutDtl.MateCode=%s AND InOutDtl.Lot='L1' ",
                  strMate.GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InOutDate, InOutCode, "
                  "Notes, InportQty, OutportQty, Balance, InStockCode, OutStockCode) "
                  "VALUES(%s, 'L1', 'AllWP', 'W1', '2004-01-15', 'DO1', 'Bare', 0, %s, 0, 'W1', "
                  "'W1') ",
                  strMate.GetString(), SqlNumber(d * q).GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("Update Cust Set Balance=Balance+%s Where Code='C1'",
                  SqlNumber(d * q * 2.5).GetString());
    if (!ExecuteSQL(strSql)) return false;
    strSql.Format("Insert Into RevAccTrans(MateCode, Lot, Qty, Price,  CustCode, RevDate, "
                  "PageCode, Notes, InportQty, Balance) Values  (%s, 'L1', %s, 2.5, 'C1', "
                  "'2004-01-15', 'DO1', 'Bare', %s, 0) ",
                  strMate.GetString(), SqlNumber(q).GetString(),
                  SqlNumber(d * q * 2.5).GetString());
    return ExecuteSQL(strSql) != FALSE;
}

bool RunBare(int nDirection)
{
    BeginTrans();
    for (int i = 0; i < kLines; ++i)
        if (!BareLine(i, nDirection))
        {
            RollbackTrans();
            return false;
        }
    CommitTrans();
    return true;
}

void BM_DeliveryCheckUncheck(benchmark::State& state, TestProvider provider)
{
    CMessageBoxScript boxes;
    BenchDelivery delivery(provider);
    if (!delivery.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    for (auto _ : state)
    {
        if (!RunChecked(1) || !RunChecked(-1))
        {
            state.SkipWithError("the delivery could not be checked");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
}

void BM_DeliveryBareStatements(benchmark::State& state, TestProvider provider)
{
    CMessageBoxScript boxes;
    BenchDelivery delivery(provider);
    if (!delivery.IsReady())
    {
        state.SkipWithError("no PostgreSQL test server configured");
        return;
    }
    for (auto _ : state)
    {
        if (!RunBare(1) || !RunBare(-1))
        {
            state.SkipWithError("a statement failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
}

BENCHMARK_CAPTURE(BM_DeliveryCheckUncheck, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeliveryBareStatements, SQLite, TestProvider::Sqlite)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeliveryCheckUncheck, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeliveryBareStatements, PostgreSQL, TestProvider::Postgres)
    ->Unit(benchmark::kMillisecond);
} // namespace
