// Check and uncheck, timed apart, and the first check of a fresh page, of
// a purchase receipt with 1,000 lines (stock in, lot cost, order progress,
// stock journal, supplier balance and journal) on an SQLite account and
// (when the test server is configured through FAB_PG_HOST ...) on a
// PostgreSQL account, each next to the same statements run bare (see
// PageBench.h). Items are receipt lines.
#include "PageBench.h"
#include "posting/PurcInCheck.h"

namespace
{
using namespace pagebench;

// The purchase order and the receipt page PI1.
void BuildReceipt(CAccountBuilder& build)
{
    build.Stock("W1")
        .Supp("S1")
        .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
        .StockPage("PI1", {.typeCode = "1", .inStock = "W1"})
        .Row("UPDATE Purc SET CreditDays=30 WHERE Code='PO1'")
        .Row("UPDATE InOut SET PageCode='PO1' WHERE Code='PI1'");
    for (int i = 0; i < kPageLines; ++i)
    {
        const CString strMate = MateCode(i);
        build.Mate(strMate, {.price = 2})
            .PurcLine("PO1", strMate, 1000000, 2.5)
            .StockLine("PI1", strMate, "L1", 1 + i % 7);
    }
    build.Row("UPDATE InOutDtl SET TotalQty=Qty, ViceQty=0, BadQty=0")
        .Row("UPDATE Mate SET OnPurcOrder=1000000");
}

const int kRegistered = RegisterPage("BM_Receipt", BuildReceipt, CheckPurcIn, "PI1");
} // namespace
