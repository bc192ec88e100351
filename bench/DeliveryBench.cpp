// Check and uncheck, timed apart, and the first check of a fresh page, of
// a delivery with 1,000 lines (stock out, lot cost, order progress, stock
// journal, customer balance and journal) on an SQLite account and (when the
// test server is configured through FAB_PG_HOST ...) on a PostgreSQL
// account, each next to the same statements run bare (see PageBench.h).
// Items are delivery lines. Aims:
// - SQLite: at least 3,000 lines a second, within 1.2x of the bare
//   statements prepared through sqlite3;
// - PostgreSQL on a local server: at least 750 lines a second, within 1.5x
//   of the bare statements sent through libpq in one transaction without
//   savepoints, and no more round trips per line than statements.
#include "PageBench.h"
#include "posting/SaleOutCheck.h"

namespace
{
using namespace pagebench;

// The sale order, the stock and the delivery page DO1.
void BuildDelivery(CAccountBuilder& build)
{
    build.Stock("W1")
        .Cust("C1")
        .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
        .StockPage("DO1", {.typeCode = "2", .outStock = "W1"})
        .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='DO1'");
    for (int i = 0; i < kPageLines; ++i)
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

const int kRegistered = RegisterPage("BM_Delivery", BuildDelivery, CheckSaleOut, "DO1");
} // namespace
