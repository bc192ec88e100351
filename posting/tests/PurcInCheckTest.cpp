// Purchase receipts into stock: the posting of a receipt line, the order
// quantity option, the refusals that leave the account untouched, the due
// date, and the round-trip and rollback properties.
#include "common/db/SqlExec.h"
#include "posting/PurcInCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
class PurcInCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // Order PO1: 100 of M at 2.5, 70 received; receipt PI1 brings 30
        // good, 5 extra and 5 bad of lot L1 out of 40 delivered.
        Build()
            .Stock("W1")
            .Supp("S1")
            .Mate("M")
            .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
            .PurcLine("PO1", "M", 100, 2.5, 70)
            .StockPage("PI1", {.typeCode = "1", .inStock = "W1"})
            .StockLine("PI1", "M", "L1", 30)
            .Row("UPDATE Purc SET CreditDays=30 WHERE Code='PO1'")
            .Row("UPDATE InOut SET PageCode='PO1' WHERE Code='PI1'")
            .Row("UPDATE InOutDtl SET TotalQty=40, ViceQty=5, BadQty=5 WHERE InOutCode='PI1'")
            .Row("UPDATE Mate SET OnPurcOrder=100 WHERE Code='M'");
    }
    int Check(int nDirection) { return RunInTransaction(CheckPurcIn, "InOut", "PI1", nDirection); }
    double Cell(const char* pszColumn)
    {
        CString strSql;
        strSql.Format("SELECT %s FROM OnHand WHERE StockCode='W1' AND MateCode='M' AND Lot='L1'",
                      pszColumn);
        return Number(strSql);
    }
};

// The journals grow, and the cell the receipt created stays (empty); the
// page keeps its total, due date and supplier and the line its price; the
// lot and material prices are recomputed from what is on hand.
CRoundTripExemptions ReceiptExemptions()
{
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"StockInOutTrans", "PayAccTrans", "OnHand"};
    ex.columns["Mate"] = {"Price"};
    ex.columns["MateLot"] = {"Price"};
    ex.columns["InOut"] = {"Total", "LastPayDate", "SuppCode"};
    ex.columns["InOutDtl"] = {"Price"};
    return ex;
}

TEST_P(PurcInCheckTest, CheckPostsTheLineAndUncheckGivesItBack)
{
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Cell("Qty"), 35);
    EXPECT_EQ(Cell("InQty"), 30);
    EXPECT_EQ(Cell("OnHandBad"), 5);
    EXPECT_EQ(Number("SELECT OnPurcOrder FROM Mate WHERE Code='M'"), 70);
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='PO1'"), 100);
    EXPECT_EQ(Number("SELECT Checked FROM Purc WHERE Code='PO1'"), 2);
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE InOutCode='PI1'"), 2.5);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L1'"), 75);
    EXPECT_EQ(Number("SELECT InportQty FROM StockInOutTrans WHERE InOutCode='PI1'"), 35);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 75);
    EXPECT_EQ(Count("PayAccTrans"), 1);
    EXPECT_EQ(Number("SELECT Qty FROM PayAccTrans"), 30);
    EXPECT_EQ(Number("SELECT Price FROM PayAccTrans"), 2.5);
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans"), 75);
    EXPECT_EQ(Number("SELECT Balance FROM PayAccTrans"), 75);
    EXPECT_EQ(Text("SELECT Notes FROM PayAccTrans"), "Check Purchase In");
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='PI1'"), 1);
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='PI1'"), 75);
    EXPECT_EQ(Text("SELECT SuppCode FROM InOut WHERE Code='PI1'"), "S1");
    EXPECT_EQ(Text("SELECT LastPayDate FROM InOut WHERE Code='PI1'").substr(0, 10), "2004-02-14");

    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Cell("Qty"), 0);
    EXPECT_EQ(Cell("InQty"), 0);
    EXPECT_EQ(Cell("OnHandBad"), 0);
    EXPECT_EQ(Number("SELECT OnPurcOrder FROM Mate WHERE Code='M'"), 100);
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='PO1'"), 70);
    EXPECT_EQ(Number("SELECT Checked FROM Purc WHERE Code='PO1'"), 1);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='M' AND Lot='L1'"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 0);
    EXPECT_EQ(Column("SELECT Balance FROM PayAccTrans ORDER BY ID"),
              (std::vector<std::string>{"75", "0"}));
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='PI1'"), 0);
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='PI1'"), 75);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(PurcInCheckTest, OptionRefusesMoreThanTheOrderStillHasToDeliver)
{
    Exec("UPDATE InOutDtl SET Qty=31, BadQty=4 WHERE InOutCode='PI1'");
    Exec("UPDATE UserInfo SET PurcInQtyNotGreat=1");
    EXPECT_EQ(ChangesOfRefusal(CheckPurcIn, "InOut", "PI1", 1), "");
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Check failed!\nPage PI1: item M is not on purchase "
                                       "order PO1, or its quantity is greater than the "
                                       "quantity still open."});

    Exec("UPDATE UserInfo SET PurcInQtyNotGreat=0");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='PO1'"), 101);
    // Unchecking is never refused by the test.
    Exec("UPDATE UserInfo SET PurcInQtyNotGreat=1");
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='PO1'"), 70);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Two lines of M in two lots are judged together against the 30 still
// open, before anything is written.
TEST_P(PurcInCheckTest, TheLinesOfOneMaterialAreJudgedTogetherAgainstTheOrder)
{
    Build().StockLine("PI1", "M", "L2", 10);
    Exec("UPDATE InOutDtl SET TotalQty=Qty, ViceQty=0, BadQty=0");
    Exec("UPDATE UserInfo SET PurcInQtyNotGreat=1");
    EXPECT_EQ(ChangesOfRefusal(CheckPurcIn, "InOut", "PI1", 1), "");
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Check failed!\nPage PI1: item M is not on purchase "
                                       "order PO1, or its quantity is greater than the "
                                       "quantity still open."});

    Exec("UPDATE InOutDtl SET Qty=20, TotalQty=20 WHERE Lot='L1'");
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='PO1'"), 100);
    EXPECT_EQ(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='M'"), 30);
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE PurcCode='PO1'"), 70);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

struct PurcInRefusal
{
    const char* pszName;
    const char* pszSetUp;
    const char* pszMessage;
};

const PurcInRefusal kPurcInRefusals[] = {
    {"more than delivered", "UPDATE InOutDtl SET ViceQty=6",
     "The total quantity of M can't be less than the good, by-product and bad quantities received "
     "together."},
    {"empty lot", "UPDATE InOutDtl SET Lot=''",
     "The lot in the lines of document PI1 must not be empty."},
    {"no stock", "UPDATE InOut SET InStock=''",
     "Check failed!\nThe receiving warehouse of document PI1 must not be empty."},
    {"no order", "UPDATE InOut SET PageCode=''",
     "Check failed!\nThe purchase order number of document PI1 must not be empty."},
    {"order unchecked", "UPDATE Purc SET Checked=0",
     "Purchase PO1 is not checked, so this page can't be checked."},
    {"order stopped", "UPDATE Purc SET Checked=-1",
     "Purchase PO1 is not checked, so this page can't be checked."},
    {"no lines", "DELETE FROM InOutDtl", "Check failed!\nPage PI1 has no lines."},
};

TEST_P(PurcInCheckTest, RefusalsLeaveTheAccountUntouched)
{
    for (const PurcInRefusal& refusal : kPurcInRefusals)
    {
        SCOPED_TRACE(refusal.pszName);
        BeginTrans();
        Exec(refusal.pszSetUp);
        EXPECT_EQ(ChangesOfRefusal(CheckPurcIn, "InOut", "PI1", 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{refusal.pszMessage});
        RollbackTrans();
    }
    // Equal quantities are allowed, also when their sum in doubles lands a
    // hair above the total (0.1 + 0.2 against 0.3).
    for (const char* pszSetUp :
         {"UPDATE InOutDtl SET Qty=30, ViceQty=5, BadQty=5, TotalQty=40",
          "UPDATE InOutDtl SET Qty=0.1, ViceQty=0.2, BadQty=0, TotalQty=0.3"})
    {
        SCOPED_TRACE(pszSetUp);
        Exec(pszSetUp);
        EXPECT_EQ(Check(1), 1) << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(Check(-1), 1);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A material the order does not hold may come in outside it: the check
// asks (No the default). No stops it with nothing posted; Yes receives the
// line at price 0, advancing no order line, and the uncheck asks nothing.
TEST_P(PurcInCheckTest, AMaterialNotOnTheOrderIsAskedAndComesInAtPriceZeroOnYes)
{
    Build().Mate("X").StockLine("PI1", "X", "L2", 4);
    Exec("UPDATE InOutDtl SET TotalQty=4, ViceQty=0, BadQty=0 WHERE MateCode='X'");
    Exec("UPDATE Purc SET CreditDays=0");
    const std::string strQuestion =
        "Page(PI1): the purchase order PO1 has no line of X. Receive it outside the order, at "
        "price 0?";
    EXPECT_EQ(ChangesOfRefusal(CheckPurcIn, "InOut", "PI1", 1), "");
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().nType,
              static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strQuestion});

    m_boxes.PushAnswer(IDYES);
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strQuestion});
    EXPECT_EQ(Number("SELECT Price FROM InOutDtl WHERE MateCode='X'"), 0);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE MateCode='X'"), 4);
    EXPECT_EQ(Number("SELECT Total FROM MateLot WHERE MateCode='X'"), 0);
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans WHERE MateCode='X'"), 0);
    EXPECT_EQ(Number("SELECT PostedQty FROM PurcDtl WHERE MateCode='M'"), 100);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 75);
    EXPECT_EQ(Number("SELECT Total FROM InOut WHERE Code='PI1'"), 75);
    // No credit: the page date itself.
    EXPECT_EQ(Text("SELECT LastPayDate FROM InOut WHERE Code='PI1'").substr(0, 10), "2004-01-15");
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE MateCode='X'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(PurcInCheckTest, RoundTripAndRollback)
{
    // Absorbed failures: the stock journal takes a cell it cannot read
    // (shown) as 0 for its balance. Rows inserted after a rolled-back
    // attempt take new identities on PostgreSQL.
    CRoundTripExemptions absorbed;
    for (const char* pszTable : {"OnHand", "StockInOutTrans", "PayAccTrans", "MateLot"})
        absorbed.columns[pszTable] = {"ID"};
    absorbed.columns["StockInOutTrans"].insert("Balance");
    // The receipt registers its new lot: a failed registration fails it.
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckPurcIn, "InOut", "PI1", 1, absorbed), 10);

    Build().Lot("M", "L1");
    ExpectRoundTrip(CheckPurcIn, "InOut", "PI1", ReceiptExemptions());
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckPurcIn, "InOut", "PI1", 1, absorbed), 10);
    ASSERT_EQ(Check(1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckPurcIn, "InOut", "PI1", -1, absorbed), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A line's statements run bound to statements known from the line before:
// once a receipt has been checked, checking one of four lines reads no more
// statement texts for their literals than checking one of one line.
TEST_P(PurcInCheckTest, LinesAfterTheFirstReadNoStatementTextForItsLiterals)
{
    Build()
        .StockPage("PI2", {.typeCode = "1", .inStock = "W1"})
        .StockLine("PI2", "M", "L2", 1)
        .StockPage("PI3", {.typeCode = "1", .inStock = "W1"})
        .StockLine("PI3", "M", "L3", 1)
        .StockLine("PI3", "M", "L4", 1)
        .StockLine("PI3", "M", "L5", 1)
        .StockLine("PI3", "M", "L6", 1)
        .Row("UPDATE InOut SET PageCode='PO1' WHERE Code IN ('PI2','PI3')")
        .Row("UPDATE InOutDtl SET TotalQty=Qty WHERE InOutCode IN ('PI2','PI3')")
        .Row("UPDATE PurcDtl SET Qty=200 WHERE PurcCode='PO1'");
    ASSERT_EQ(Check(1), 1);
    auto liftsOfFirstCheck = [](const char* pszPage)
    {
        const long long nBefore = Connection::LiftCount();
        EXPECT_EQ(RunInTransaction(CheckPurcIn, "InOut", pszPage, 1), 1) << pszPage;
        return Connection::LiftCount() - nBefore;
    };
    const long long nOneLine = liftsOfFirstCheck("PI2");
    EXPECT_EQ(liftsOfFirstCheck("PI3"), nOneLine);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(PurcInCheckTest);
} // namespace
