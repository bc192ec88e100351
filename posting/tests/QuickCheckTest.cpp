// Quick purchases and quick sales: goods and money in one page, cash
// pages, the negative-stock option, the price histories, and the
// round-trip and rollback properties.
#include "common/business/AccountDataClear.h"
#include "common/db/SqlExec.h"
#include "posting/GatheringCheck.h"
#include "posting/QuickCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
class QuickCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build().Stock("W1").Supp("S1").Cust("C1").Mate("M", {.price = 2});
    }
    // Quick purchase QP1: 10 of M, lot L1, at 3 from S1 into W1.
    void BuildPurchase()
    {
        Build()
            .StockPage("QP1", {.typeCode = "8192", .suppCode = "S1", .inStock = "W1"})
            .StockLine("QP1", "M", "L1", 10, 3);
    }
    // Quick sale QS1: 5 good and 1 bad of M/L1 at 7 to C1 from W1, whose
    // cell holds exactly that; the lot is costed at 2.
    void BuildSale()
    {
        Build()
            .Lot("M", "L1", 20, 2)
            .Row("UPDATE Mate SET Total=20")
            .OnHand("W1", "M", "L1", 5)
            .Row("UPDATE OnHand SET OnHandBad=1")
            .StockPage("QS1", {.typeCode = "4096", .custCode = "C1", .outStock = "W1"})
            .StockLine("QS1", "M", "L1", 5, 7)
            .Row("UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='QS1'")
            .Row("UPDATE UserInfo SET AllowNegativeOnHand=0");
    }
    double Cell(const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='W1' AND MateCode='M' AND Lot='L1'",
                      pszColumn);
        return Number(strSql);
    }
};

TEST_P(QuickCheckTest, QuickPurchaseBooksGoodsAndSupplier)
{
    BuildPurchase();
    ASSERT_EQ(RunInTransaction(CheckPurcQuick, "InOut", "QP1", 1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Cell("Qty"), 10);
    EXPECT_EQ(Cell("InQty"), 10);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L1'"), 30);
    EXPECT_EQ(Number("SELECT InportQty FROM StockInOutTrans"), 10);
    EXPECT_EQ(Text("SELECT Notes FROM StockInOutTrans"), "Check Quick Purchase");
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 30);
    EXPECT_EQ(Number("SELECT Qty FROM PayAccTrans"), 10);
    EXPECT_EQ(Number("SELECT Price FROM PayAccTrans"), 3);
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans"), 30);
    EXPECT_EQ(Number("SELECT Balance FROM PayAccTrans"), 30);
    EXPECT_EQ(Text("SELECT Notes FROM PurcPrice"), "Direct Purchase");
    EXPECT_EQ(Text("SELECT LastSuppCode FROM Mate"), "S1");
    EXPECT_EQ(Number("SELECT Total FROM InOut"), 30);
    EXPECT_EQ(Text("SELECT LastPayDate FROM InOut").substr(0, 10), "2004-01-15");

    // The goods were sold meanwhile: the cell goes below zero.
    SetStockMeanwhile("W1", "M", "L1", 0);
    ASSERT_EQ(RunInTransaction(CheckPurcQuick, "InOut", "QP1", -1), 1);
    EXPECT_EQ(Cell("Qty"), -10);
    EXPECT_EQ(Cell("InQty"), 0);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L1'"), 0);
    EXPECT_EQ(Column("SELECT InportQty FROM PayAccTrans ORDER BY ID"),
              (std::vector<std::string>{"30", "-30"}));
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 0);
    EXPECT_EQ(Count("PurcPrice"), 1);
    EXPECT_EQ(Number("SELECT Checked FROM InOut"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(QuickCheckTest, CashPagesBookNoPartner)
{
    BuildPurchase();
    BuildSale();
    Exec("UPDATE InOut SET IsCashPay=1");
    ASSERT_EQ(RunInTransaction(CheckPurcQuick, "InOut", "QP1", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckSaleQuick, "InOut", "QS1", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 0);
    EXPECT_EQ(Count("PayAccTrans") + Count("RevAccTrans"), 0);
    // Owing nothing, the pages still total their lines.
    EXPECT_EQ(Column("SELECT Total FROM InOut ORDER BY Code"),
              (std::vector<std::string>{"30", "35"}));
    EXPECT_EQ(Count("StockInOutTrans"), 2);
    EXPECT_EQ(Count("PurcPrice") + Count("SalePrice"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(QuickCheckTest, QuickSaleTakesGoodsAtCostAndChargesTheCustomer)
{
    BuildSale();
    ASSERT_EQ(RunInTransaction(CheckSaleQuick, "InOut", "QS1", 1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Cell("Qty"), 0);
    EXPECT_EQ(Cell("OnHandBad"), 0);
    EXPECT_EQ(Cell("OutQty"), 5);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 10);
    EXPECT_EQ(Number("SELECT OutportQty FROM StockInOutTrans"), 5);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 35);
    EXPECT_EQ(Number("SELECT InportQty FROM RevAccTrans"), 35);
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans"), "Check Sale Quick");
    EXPECT_EQ(Text("SELECT Notes FROM SalePrice"), "Direct Sale");
    EXPECT_EQ(Number("SELECT Total FROM InOut"), 35);

    ASSERT_EQ(RunInTransaction(CheckSaleQuick, "InOut", "QS1", -1), 1);
    EXPECT_EQ(Cell("Qty"), 5);
    EXPECT_EQ(Cell("OnHandBad"), 1);
    EXPECT_EQ(Cell("OutQty"), 0);
    EXPECT_EQ(Number("SELECT Total FROM MateLot"), 20);
    EXPECT_EQ(Number("SELECT InportQty FROM RevAccTrans ORDER BY ID DESC"), -35);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A quick purchase and a quick sale, each paid whole by a money page. Clearing
// the ledgers unchecks the four pages: what the receipt and the payment put
// on the goods lines goes with them, so all four check again as they did
// the first time.
TEST_P(QuickCheckTest, ClearingTheLedgersTakesBackWhatTheMoneyPagesPaid)
{
    BuildPurchase();
    Build()
        .StockPage("QS1", {.typeCode = "4096", .custCode = "C1", .outStock = "W1"})
        .StockLine("QS1", "M", "L1", 5, 7)
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G1', ?, "
             "'C1', 35)",
             {FixturePageDate()})
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G1', 'QS1', 'M', 'L1', 35)")
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) VALUES('P1', ?, 'S1', 30)",
             {FixturePageDate()})
        .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
             "VALUES('P1', 'QP1', 'M', 'L1', 30)");
    const struct
    {
        CheckRoutine pfn;
        const char* pszTable;
        const char* pszCode;
    } pages[] = {{CheckPurcQuick, "InOut", "QP1"},
                 {CheckSaleQuick, "InOut", "QS1"},
                 {CheckGathering, "Gathering", "G1"},
                 {CheckPayment, "Payment", "P1"}};
    auto checkAll = [&]
    {
        for (const auto& page : pages)
            EXPECT_EQ(RunInTransaction(page.pfn, page.pszTable, page.pszCode, 1), 1)
                << page.pszCode;
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_EQ(Column("SELECT Payed FROM InOutDtl ORDER BY InOutCode"),
                  (std::vector<std::string>{"30", "35"}));
        EXPECT_EQ(Number("SELECT Balance FROM Cust"), 0);
        EXPECT_EQ(Number("SELECT Balance FROM Supp"), 0);
        EXPECT_TRUE(AccountReconciles(Conn()));
    };
    checkAll();

    CDataClearOptions ledgers;
    ledgers.bAllAccounts = TRUE;
    ASSERT_TRUE(ClearAccountData(ledgers));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Column("SELECT Payed FROM InOutDtl ORDER BY InOutCode"),
              (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut WHERE Checked<>0"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));

    checkAll();
}

// A customer and a supplier over three months, every page checked in date
// order: January's quick purchase QP1 (10 of M at 3 from S1) and quick sale
// QS1 (5 at 7 to C1) and advance receipt G0 (30); February's receipt G1
// paying QS1 20, advance receipt G2 (50), payment P1 paying QP1 30 and
// quick sale QS2 (2 at 7); March's receipt G3 paying QS1 10, 5 of it from
// the advance. C1 owes 19 with 75 in advance, S1 is owed 0.
class QuickMoneyMonths : public QuickCheckTest
{
protected:
    static _variant_t Day(const char* pszDate)
    {
        COleDateTime date;
        date.ParseDateTime(pszDate);
        return _variant_t::FromDate(date.m_dt);
    }

    void SetUp() override
    {
        QuickCheckTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .StockPage(
                "QP1",
                {.date = "2004-01-15", .typeCode = "8192", .suppCode = "S1", .inStock = "W1"})
            .StockLine("QP1", "M", "L1", 10, 3)
            .StockPage(
                "QS1",
                {.date = "2004-01-15", .typeCode = "4096", .custCode = "C1", .outStock = "W1"})
            .StockLine("QS1", "M", "L1", 5, 7)
            .StockPage(
                "QS2",
                {.date = "2004-02-10", .typeCode = "4096", .custCode = "C1", .outStock = "W1"})
            .StockLine("QS2", "M", "L1", 2, 7);
        const struct
        {
            const char* pszCode;
            const char* pszDate;
            double dAmount;
            int nAdvance;
            double dCurBal;
        } receipts[] = {{"G0", "2004-01-20", 30, 1, 0},
                        {"G1", "2004-02-05", 20, 0, 0},
                        {"G2", "2004-02-06", 50, 1, 0},
                        {"G3", "2004-03-01", 5, 0, 5}};
        for (const auto& g : receipts)
            Build().Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, IsPreRev, "
                        "IsUseCurBal, CurBal) VALUES(?, ?, 'C1', ?, ?, ?, ?)",
                        {_variant_t(g.pszCode), Day(g.pszDate), _variant_t(g.dAmount),
                         _variant_t(static_cast<long>(g.nAdvance)),
                         _variant_t(static_cast<long>(g.dCurBal > 0 ? 1 : 0)),
                         _variant_t(g.dCurBal)});
        Build()
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES('G1', 'QS1', 'M', 'L1', 20)")
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES('G3', 'QS1', 'M', 'L1', 10)")
            .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) VALUES('P1', ?, "
                 "'S1', 30)",
                 {Day("2004-02-07")})
            .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
                 "VALUES('P1', 'QP1', 'M', 'L1', 30)");
        const struct
        {
            int nMonth; // the account's period, as the user closes each month
            CheckRoutine pfn;
            const char* pszTable;
            const char* pszCode;
        } pages[] = {{1, CheckPurcQuick, "InOut", "QP1"},    {1, CheckSaleQuick, "InOut", "QS1"},
                     {1, CheckGathering, "Gathering", "G0"}, {2, CheckGathering, "Gathering", "G1"},
                     {2, CheckGathering, "Gathering", "G2"}, {2, CheckPayment, "Payment", "P1"},
                     {2, CheckSaleQuick, "InOut", "QS2"},    {3, CheckGathering, "Gathering", "G3"}};
        for (const auto& page : pages)
        {
            SetMonth(page.nMonth);
            ASSERT_EQ(RunInTransaction(page.pfn, page.pszTable, page.pszCode, 1), 1)
                << page.pszCode << ": " << ::testing::PrintToString(TakeBoxes());
        }
        ASSERT_EQ(TakeBoxes(), std::vector<std::string>());
        ASSERT_EQ(Number("SELECT Balance FROM Cust"), 19);
        ASSERT_EQ(Number("SELECT PreBalance FROM Cust"), 75);
        ASSERT_TRUE(AccountReconciles(Conn()));
    }

    void SetMonth(int nMonth)
    {
        CString strSql;
        strSql.Format("UPDATE UserInfo SET CurAccMonth=%d, CurAccYear=2004, LastAccDayOfMonth=0",
                      nMonth);
        Exec(strSql);
    }

    static CDataClearOptions Options(BOOL bGeneralPages, BOOL bAllAccounts, int nFirstMonth,
                                     int nLastMonth)
    {
        CDataClearOptions options;
        options.bGeneralPages = bGeneralPages;
        options.bAllAccounts = bAllAccounts;
        options.bDateRange = TRUE;
        options.dtBegin = COleDateTime(2004, nFirstMonth, 1, 0, 0, 0);
        options.dtEnd = COleDateTime(2004, nLastMonth, 28, 0, 0, 0);
        return options;
    }
};

// A dated clear that would take a money page away and keep a goods page it
// pays, or keep a money page and take away a goods page it pays, is
// refused before it writes anything; clearing the ledgers with the pages
// lets the range's money pages take back what they paid.
TEST_P(QuickMoneyMonths, ADatedClearThatWouldSplitAPaymentIsRefused)
{
    const struct
    {
        const char* pszName;
        CDataClearOptions options;
        const char* pszMessage;
    } cases[] = {
        {"February's pages without the ledgers: G1 goes, QS1 stays", Options(TRUE, FALSE, 2, 2),
         "Page G1 pays page QS1, and the date range clears one of them but not the other; "
         "nothing was cleared. Take both into the range, or uncheck G1 first."},
        {"January's ledgers: QS1 is unchecked, G1 stays checked", Options(FALSE, TRUE, 1, 1),
         "Page G1 pays page QS1, and the date range clears one of them but not the other; "
         "nothing was cleared. Take both into the range, or uncheck G1 first."},
        {"March's pages and ledgers: G3 goes with what it paid", Options(TRUE, TRUE, 3, 3),
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_EQ(BeginTrans(), 1);
        const CTableSnapshot before = SnapshotTables(Conn());
        EXPECT_EQ(ClearAccountData(c.options), c.pszMessage ? FALSE : TRUE);
        if (c.pszMessage)
        {
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
            EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
            EXPECT_TRUE(AccountReconciles(Conn()));
        }
        else
        {
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
            EXPECT_EQ(Number("SELECT COUNT(*) FROM Gathering WHERE Code='G3'"), 0);
            EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='QS1'"), 20);
            EXPECT_EQ(MoneyReconciliationProblems(Conn()), std::vector<std::string>());
        }
        RollbackTrans();
    }
}

// A dated ledger clear keeps what the journal rows outside its range say:
// the balances the pages that stay checked make, the running balances of
// the rows after the range's, and the advance less what the range's money
// pages added to it. Checking the range's money pages again brings their
// figures back. The clear empties the cells and sets the costs and the
// orders' follow-ups to zero whatever the range, so the stock of pages that
// stay checked outside the range no longer agrees with their journal: the
// money half of the reconciliation is the one a dated clear can keep.
TEST_P(QuickMoneyMonths, ADatedLedgerClearKeepsTheBalancesOfThePagesOutsideIt)
{
    EXPECT_TRUE(ClearAccountData(Options(FALSE, TRUE, 2, 2)));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Column("SELECT Code FROM InOut WHERE Checked=0 ORDER BY Code"),
              std::vector<std::string>{"QS2"});
    EXPECT_EQ(Column("SELECT Code FROM Gathering WHERE Checked=1 ORDER BY Code"),
              (std::vector<std::string>{"G0", "G3"}));
    // QS1 35 less G3's 10; G0's 30 less the 5 G3 spent; QP1's 30.
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 25);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 25);
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 30);
    EXPECT_EQ(Column("SELECT Balance FROM RevAccTrans ORDER BY ID"),
              (std::vector<std::string>{"35", "25"}));
    EXPECT_EQ(Column("SELECT Payed FROM InOutDtl ORDER BY InOutCode"),
              (std::vector<std::string>{"0", "10", "0"}));
    EXPECT_EQ(MoneyReconciliationProblems(Conn()), std::vector<std::string>());

    SetMonth(2);
    const struct
    {
        CheckRoutine pfn;
        const char* pszTable;
        const char* pszCode;
    } again[] = {{CheckGathering, "Gathering", "G1"},
                 {CheckGathering, "Gathering", "G2"},
                 {CheckPayment, "Payment", "P1"}};
    for (const auto& page : again)
        EXPECT_EQ(RunInTransaction(page.pfn, page.pszTable, page.pszCode, 1), 1) << page.pszCode;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 5);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 75);
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 0);
    EXPECT_EQ(MoneyReconciliationProblems(Conn()), std::vector<std::string>());
}

struct QuickStockCase
{
    const char* pszName;
    const char* pszSetUp;
    const char* pszMessage;
};

TEST_P(QuickCheckTest, QuickSaleStockTests)
{
    BuildSale();
    const QuickStockCase cases[] = {
        {"more good goods", "UPDATE InOutDtl SET Qty=6", "Not enough M on hand. Please check it."},
        {"more bad goods", "UPDATE InOutDtl SET BadQty=2",
         "Not enough M on hand. Please check it."},
        {"no cell", "DELETE FROM OnHand", "There is no M in stock. Please check it."},
        {"empty lot", "UPDATE InOutDtl SET Lot=''",
         "The lot in the lines of document QS1 must not be empty."},
        {"no stock", "UPDATE InOut SET OutStock=''",
         "Check failed!\nThe issuing warehouse of document QS1 must not be empty."},
    };
    for (const QuickStockCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        BeginTrans();
        Exec(c.pszSetUp);
        EXPECT_EQ(ChangesOfRefusal(CheckSaleQuick, "InOut", "QS1", 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
        RollbackTrans();
    }

    // With negative stock allowed a missing cell is created.
    Exec("DELETE FROM OnHand");
    Exec("UPDATE UserInfo SET AllowNegativeOnHand=1");
    ASSERT_EQ(RunInTransaction(CheckSaleQuick, "InOut", "QS1", 1), 1);
    EXPECT_EQ(Cell("Qty"), -5);
    EXPECT_EQ(Cell("OutQty"), 5);
    EXPECT_EQ(Cell("OnHandBad"), -1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(QuickCheckTest, RoundTripAndRollback)
{
    BuildPurchase();
    BuildSale();
    // The journals and price histories grow, the material keeps its last
    // purchase, the receipt's new cell stays and the page keeps its total
    // and due date; the purchase's lot and material prices are recomputed
    // from what is on hand.
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "PayAccTrans", "RevAccTrans",
                           "PurcPrice",       "SalePrice",   "OnHand"};
    ex.columns["Mate"] = {"LastSuppCode", "LastPurcDate", "LastPurcPrice", "Price"};
    ex.columns["MateLot"] = {"Price"};
    ex.columns["InOut"] = {"Total", "LastPayDate"};
    // Absorbed failures: the stock journal takes a cell it cannot read
    // (shown) as 0 for its balance. Rows inserted after a rolled-back
    // attempt take new identities on PostgreSQL.
    CRoundTripExemptions absorbed;
    for (const char* pszTable : {"OnHand", "StockInOutTrans", "PayAccTrans", "RevAccTrans",
                                 "PurcPrice", "SalePrice", "MateLot"})
        absorbed.columns[pszTable] = {"ID"};
    absorbed.columns["StockInOutTrans"].insert("Balance");

    const struct
    {
        CheckRoutine pfn;
        const char* pszCode;
    } pages[] = {{CheckPurcQuick, "QP1"}, {CheckSaleQuick, "QS1"}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.pszCode);
        ExpectRoundTrip(page.pfn, "InOut", page.pszCode, ex);
        EXPECT_GT(ExpectRollbackAtEveryStatement(page.pfn, "InOut", page.pszCode, 1, absorbed), 8);
        ASSERT_EQ(RunInTransaction(page.pfn, "InOut", page.pszCode, 1), 1);
        EXPECT_GT(ExpectRollbackAtEveryStatement(page.pfn, "InOut", page.pszCode, -1, absorbed), 8);
        ASSERT_EQ(RunInTransaction(page.pfn, "InOut", page.pszCode, -1), 1);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(QuickCheckTest);
FAB_BUSINESS_PROVIDERS(QuickMoneyMonths);
} // namespace
