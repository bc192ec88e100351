// The follow-on tests' account.
#include "transmit/tests/TransmitFixture.h"

#include "platform/data/Recordset.h"
#include "testing/reconciliation/AccountReconciliation.h"

void TransmitTest::SetUp()
{
    PostingTest::SetUp();
    // A skip in the base class only leaves the base's SetUp, so it has to be tested again before
    // the account is filled.
    if (IsSkipped()) return;
    // Stocks, supplier and customer come before the materials and orders that name them. MB is
    // entered ahead of MA, so line order differs from code order.
    Build()
        .Stock("A")
        .Stock("B")
        .Supp("S1")
        .Cust("C1")
        .Mate("MA", {.stockCode = "A"})
        .Lot("MA", "L9")
        .Lot("MA", "L1")
        .Mate("MB", {.stockCode = "B"})
        .Mate("MV", {.stockCode = "A", .isVirtual = true})
        .Mate("M0", {.stockCode = "A", .qtyDot = 0})
        .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
        .PurcLine("PO1", "MB", 5, 2)
        .PurcLine("PO1", "MA", 10, 3)
        .PurcLine("PO1", "MV", 3, 4)
        .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
        .SaleLine("SO1", "MB", 5, 2)
        .SaleLine("SO1", "MA", 10, 3)
        .SaleLine("SO1", "MV", 3, 4);
}

void TransmitTest::TearDown()
{
    // A skipped test has no filled account to compare. The check is an EXPECT, so the base class
    // still cleans up when the books disagree.
    if (!IsSkipped())
    {
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
    PostingTest::TearDown();
}

std::vector<std::string> TransmitTest::Rows(const CString& strSql)
{
    std::vector<std::string> rows;
    Recordset rs;
    rs.Open(strSql, Conn());
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        std::string row;
        Fields& fields = rs.GetFields();
        for (long i = 0; i < fields.GetCount(); ++i)
        {
            const _variant_t value = fields[i].GetValue();
            CString strValue;
            // NULL is tested before any conversion. With %g a quantity of 10.0 reads "10", but
            // only six significant digits are kept: 1234567 would read "1.23457e+06".
            if (value.IsNullOrEmpty())
                strValue = "<null>";
            else if (value.vt == VT_R8 || value.vt == VT_R4)
                strValue.Format("%g", static_cast<double>(value));
            else
                strValue = static_cast<CString>(value);
            row += (i ? "|" : "") + strValue.str();
        }
        rows.push_back(row);
    }
    return rows;
}
