// Customer receipts and supplier payments: the balances, the advance, the
// money row and the allocation to goods lines, the amount test, advance
// pages, and the round-trip and rollback properties.
#include "common/business/MateRecode.h"
#include "common/db/SqlExec.h"
#include "platform/data/Connection.h"
#include "posting/GatheringCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Runs the receipt and payment checks against a database that the fixture fills by hand, then
// reads the tables back. Each test starts from the same customer, delivery, advance and unchecked
// receipt G1, bends that data or adds pages to it, and runs a check (direction 1) or an uncheck
// (-1). A run returns 1 when it goes through and 0 when it is refused. What the user would have
// been told is collected with TakeBoxes, so an empty list means that nothing was said. The
// hand-written balances, ledger rows and pages must agree with each other, because many tests end
// by reconciling the accounts.
class GatheringCheckTest : public PostingTest
{
protected:
    // DO1 and GA0 are inserted as already checked, so no routine posts them and their effects have
    // to be written out here. The ledger's running balance starts from the opening 200 and goes
    // 350, 400, 500 as the lines of 150, 50 and 100 are added, which ends at the customer's
    // balance of 500. A change to one of these amounts has to be carried into the line, the page
    // total, the later ledger balances and the customer.
    void SetUp() override
    {
        PostingTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to ask
        // for itself before it builds data.
        if (IsSkipped()) return;
        // C1 owes 500 (an opening balance of 200 and delivery DO1 of 300)
        // and has an advance of 80. Receipt G1 takes 120 and uses the 80:
        // 150 pays M/L1 and 50 pays N/L1 of DO1, which holds M/L1 twice
        // (two work procedures, 150 and 100), delivered out of stock W.
        Build()
            .Stock("W")
            .Mate("M")
            .Mate("N")
            .Cust("C1", 500)
            .CustOpening("C1", 200)
            .Row("UPDATE Cust SET PreBalance=80")
            .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, IsPreRev, Checked) "
                 "VALUES('GA0', ?, 'C1', 80, 1, 1)",
                 {FixturePageDate()})
            .StockPage("DO1", {.checked = 1, .typeCode = "2", .custCode = "C1", .outStock = "W"})
            .StockLine("DO1", "M", "L1", 1, 150)
            .StockLine("DO1", "N", "L1", 1, 50)
            .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, Price) VALUES('DO1', "
                 "'M', 'L1', 'WP2', 1, 100)")
            .Row("UPDATE InOut SET Total=300 WHERE Code='DO1'")
            .OnHand("W", "M", "L1", 1)
            .OnHand("W", "N", "L1", 1)
            .OnHand("W", "M", "L1", 1, "WP2")
            .StockMove("DO1", "W", "M", "L1", -1)
            .StockMove("DO1", "W", "N", "L1", -1)
            .StockMove("DO1", "W", "M", "L1", -1, "WP2")
            .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
                 "VALUES('C1', 'DO1', 'M', 'L1', 150, 350)")
            .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
                 "VALUES('C1', 'DO1', 'N', 'L1', 50, 400)")
            .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
                 "VALUES('C1', 'DO1', 'M', 'L1', 100, 500)")
            .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, CurBal, "
                 "IsUseCurBal) VALUES('G1', ?, 'C1', 120, 80, 1)",
                 {FixturePageDate()})
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES('G1', 'DO1', 'M', 'L1', 150)")
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES('G1', 'DO1', 'N', 'L1', 50)");
    }
    // Returns the routine's own result, so tests can tell a check that went through (1) from a
    // refused one (0). G1 is built unchecked, so a test has to run direction 1 before -1.
    int Check(int nDirection)
    {
        return RunInTransaction(CheckGathering, "Gathering", "G1", nDirection);
    }
    // One entry for each goods line in the database, in ID order: M/L1, N/L1, then M/L1 of WP2. A
    // test that adds goods pages gets more entries, so such tests ask for Payed by page instead.
    std::vector<std::string> Payed() { return Column("SELECT Payed FROM InOutDtl ORDER BY ID"); }
};

TEST_P(GatheringCheckTest, ReceiptUsesTheAdvanceAndPaysTheLines)
{
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // The customer's debt falls by the money received and the advance used together: 500 - 120 -
    // 80 = 300. The advance itself falls from 80 to 0.
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 300);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 0);
    EXPECT_EQ(Count("RevAccTrans"), 5);
    EXPECT_EQ(Text("SELECT PageCode FROM RevAccTrans ORDER BY ID DESC"), "G1");
    // The ledger takes one row for the whole receipt, not one for each of its two lines. It
    // carries 200, the 120 received plus the 80 used, and the balance after it.
    EXPECT_EQ(Number("SELECT OutportQty FROM RevAccTrans WHERE PageCode='G1'"), 200);
    EXPECT_EQ(Number("SELECT Balance FROM RevAccTrans WHERE PageCode='G1'"), 300);
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans WHERE PageCode='G1'"), "Check Receipt");
    // Only the first ten characters are compared, so a time of day after the date makes no
    // difference.
    EXPECT_EQ(Text("SELECT RevDate FROM RevAccTrans WHERE PageCode='G1'").substr(0, 10),
              "2004-01-15");
    // The amount goes once, to the first of the two M/L1 lines.
    EXPECT_EQ(Payed(), (std::vector<std::string>{"150", "50", "0"}));
    EXPECT_EQ(Number("SELECT Checked FROM Gathering WHERE Code='G1'"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));

    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 500);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 80);
    // An uncheck leaves the first ledger row in place and adds its opposite. The rows of 200 and
    // -200 cancel out, and the newest running balance goes from 300 back to 500.
    EXPECT_EQ(Column("SELECT OutportQty FROM RevAccTrans WHERE PageCode='G1' ORDER BY ID"),
              (std::vector<std::string>{"200", "-200"}));
    EXPECT_EQ(Number("SELECT Balance FROM RevAccTrans ORDER BY ID DESC"), 500);
    EXPECT_EQ(Payed(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(Number("SELECT Checked FROM Gathering WHERE Code='G1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// G1's two lines pay DO1: the check reads the goods page once, at its
// first line, and holds it for the other.
TEST_P(GatheringCheckTest, EachGoodsPageIsReadOncePerCheck)
{
    int nReads = 0;
    // The observer holds a reference to the local counter, so it has to be removed before this
    // test returns.
    Connection::ObserveStatements(
        [&nReads](const CString& strSql, const std::vector<_variant_t>&, bool)
        {
            // Find gives -1 when the text is absent and may give 0 for a match at the start, hence
            // the test against 0. The count depends on this exact wording and case: if the query
            // in the check is reworded, the count drops to 0 and the test fails.
            if (strSql.Find("From InOut Where Code=") >= 0) ++nReads;
        });
    // The result is kept and asserted only after the observer is gone. A failing ASSERT returns at
    // once and would leave the observer in place with a reference to a dead counter.
    const int nResult = Check(1);
    Connection::ObserveStatements(nullptr);
    ASSERT_EQ(nResult, 1);
    // G1 has two lines on DO1, so a read for each line would count 2.
    EXPECT_EQ(nReads, 1);
    EXPECT_EQ(Payed(), (std::vector<std::string>{"150", "50", "0"}));
    ASSERT_EQ(Check(-1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, UncheckingAfterARecodeFreesTheRenamedLines)
{
    ASSERT_EQ(Check(1), 1);
    // The rename falls between check and uncheck. Money lines name their goods line by page,
    // material and lot, so the new code has to reach both tables for the uncheck to find what it
    // paid. The next line looks at the money side, and the zeros in Payed show that the goods side
    // was found.
    ASSERT_EQ(RenameMateCode("M", "M2"), 1);
    EXPECT_EQ(Text("SELECT MateCode FROM GatheringDtl ORDER BY ID"), "M2");
    ASSERT_EQ(Check(-1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 500);
    EXPECT_EQ(Payed(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// One edit of G1 and what the check must answer. With a message the case is a refusal, and nResult
// is not looked at; with nullptr the check runs and its result is compared with nResult.
struct AmountCase
{
    const char* pszName;
    const char* pszSetUp;
    int nResult;
    const char* pszMessage;
};

// G1's lines add up to 200. Without the advance only 120 stands against them, so they pay too
// much. An amount of 200.004 rounds to 200.00 and matches, while 200.006 rounds to 200.01 and
// leaves a cent that no line takes. The last two cases spread nothing at all, once for want of
// lines and once because the lines are zero, and get the same message.
TEST_P(GatheringCheckTest, AmountTestRoundsToCents)
{
    // The refusal says in plain words what differs, without figures.
    const AmountCase cases[] = {
        {"advance not used", "UPDATE Gathering SET IsUseCurBal=0", 0,
         "Receipt G1: its lines pay more than the amount received and the balance used. Lower "
         "the lines or raise the amount."},
        {"rounds to the total", "UPDATE Gathering SET IsUseCurBal=0, Amount=200.004", 1, nullptr},
        {"rounds above the total", "UPDATE Gathering SET IsUseCurBal=0, Amount=200.006", 0,
         "Receipt G1: its lines pay less than the amount received. Use Auto Fill, or put what is "
         "left over on an advance receipt."},
        {"no lines and no advance tick", "DELETE FROM GatheringDtl", 0,
         "Receipt G1: the amount received is not spread over any line. To keep it as an "
         "advance, tick Advance Receipt; to pay what is owed, use Auto Fill."},
        {"lines of nothing", "UPDATE GatheringDtl SET Amount=0", 0,
         "Receipt G1: the amount received is not spread over any line. To keep it as an "
         "advance, tick Advance Receipt; to pay what is owed, use Auto Fill."},
    };
    for (const AmountCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case edits G1 inside its own transaction, and the rollback at the end gives the
        // next case the fixture's data again.
        BeginTrans();
        Exec(c.pszSetUp);
        if (c.pszMessage)
        {
            // An empty text here means that the refused run left no change in the database.
            EXPECT_EQ(ChangesOfRefusal(CheckGathering, "Gathering", "G1", 1), "");
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
        }
        else
        {
            EXPECT_EQ(Check(1), c.nResult);
        }
        RollbackTrans();
        // Takes away any message still waiting, so that it can't be counted against the next case.
        TakeBoxes();
    }
}

TEST_P(GatheringCheckTest, AnAdvanceIsNotSpentTwice)
{
    // A second receipt was entered against the same advance and checked
    // first: G1's stored CurBal is stale.
    Exec("UPDATE Cust SET PreBalance=30");
    // The check goes by the customer's advance as it stands now, 30, and not by the 80 that the
    // page stored when it was entered. Trusting the stored figure would take the advance to -50.
    EXPECT_EQ(ChangesOfRefusal(CheckGathering, "Gathering", "G1", 1), "");
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{
                  "Page G1 uses 80.00 of the advance, but only 30.00 is left: another page has "
                  "used it since."});
    // With the 80 back, the same page goes through, so the refusal did not spoil it. The
    // reconciliation also needs this value, because the checked page GA0 gave 80.
    Exec("UPDATE Cust SET PreBalance=80");
    EXPECT_EQ(Check(1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, AnAdvanceBelowZeroHoldsBackNoPageThatDoesNotUseIt)
{
    // An advance receipt was unchecked after its money had been spent.
    Exec("UPDATE Cust SET PreBalance=-50");
    // The tick, the stored balance and the amount change together: with no advance to draw on, the
    // full 200 has to come from the amount, or the amount test would refuse the page first.
    Exec("UPDATE Gathering SET IsUseCurBal=0, CurBal=0, Amount=200 WHERE Code='G1'");
    // A plain comparison of the advance used with the advance left would refuse this page, since 0
    // is more than -50. The page uses none, so it has to pass. Any message is printed if the check
    // fails, to show the reason.
    ASSERT_EQ(Check(1), 1) << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 300);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), -50);
    // A page that does use it is still held back.
    ASSERT_EQ(Check(-1), 1);
    Exec("UPDATE Gathering SET IsUseCurBal=1, CurBal=80, Amount=120 WHERE Code='G1'");
    EXPECT_EQ(ChangesOfRefusal(CheckGathering, "Gathering", "G1", 1), "");
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{
                  "Page G1 uses 80.00 of the advance, but only -50.00 is left: another page has "
                  "used it since."});
    // The advance the fixture made up goes back to what its page gave.
    Exec("UPDATE Cust SET PreBalance=80");
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, AdvanceReceiptOnlyRaisesTheAdvance)
{
    Build().Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, IsPreRev) "
                "VALUES('G2', ?, 'C1', 300, 1)",
                {FixturePageDate()});
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "G2", 1), 1);
    // An advance receipt touches only the advance: 80 + 300 = 380. The debt stays at 500 and no
    // ledger row is written, because the money settles no goods line yet.
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 380);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 500);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM RevAccTrans WHERE PageCode='G2'"), 0);
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "G2", -1), 1);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 80);

    // An advance with lines is refused.
    Exec("UPDATE GatheringDtl SET GatheringCode='G2' WHERE MateCode='N'");
    EXPECT_EQ(RunInTransaction(CheckGathering, "Gathering", "G2", 1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "Check failed!\nPrerev Gathering Detail must be empty!(No:G2)"});
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 80);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// An advance page is not unchecked from under the pages that spent it:
// the refusal names the page to uncheck first, and once that is unchecked
// the advance goes back. Payments share the code.
TEST_P(GatheringCheckTest, AnAdvanceUsedByALaterPageIsNotUnchecked)
{
    ASSERT_EQ(Check(1), 1);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 0);
    // G1 has used all 80 that GA0 gave, so taking GA0 back now would leave the advance at -80.
    EXPECT_EQ(ChangesOfRefusal(CheckGathering, "Gathering", "GA0", -1), "");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Advance receipt GA0 can't be unchecked: "
                                                    "receipt G1 has used its money. Uncheck G1 "
                                                    "first."});
    EXPECT_TRUE(AccountReconciles(Conn()));

    // An advance nothing has used unchecks; so does GA0 once G1 is unchecked.
    Build().Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount, IsPreRev) "
                "VALUES('GA2', ?, 'C1', 30, 1)",
                {FixturePageDate()});
    // G1 is still checked at this point and the advance stands at 0. GA2 raises it to 30 and its
    // uncheck brings it back to 0, so an advance page can be unchecked while another page's
    // advance is in use.
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "GA2", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "GA2", -1), 1);
    // The order matters: unchecking G1 returns the 80 to the advance, and only then can GA0 take
    // it out again, which leaves 0. The debt is back at 500 because G1 no longer pays anything.
    ASSERT_EQ(Check(-1), 1);
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "GA0", -1), 1);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 500);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));

    // The supplier's side: prepayment PA1 of 40, payment P2 uses it all.
    Build()
        .Supp("S1", 90)
        .StockPage("PI1", {.checked = 1, .suppCode = "S1"})
        .StockLine("PI1", "M", "L1", 1, 90)
        .StockMove("PI1", "", "M", "L1", 1)
        .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, MateCode, Lot, InportQty, Balance) "
             "VALUES('S1', 'PI1', 'M', 'L1', 90, 90)")
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount, IsPrePay) VALUES('PA1', "
             "?, 'S1', 40, 1)",
             {FixturePageDate()})
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount, CurBal, IsUseCurBal) "
             "VALUES('P2', ?, 'S1', 50, 40, 1)",
             {FixturePageDate()})
        .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
             "VALUES('P2', 'PI1', 'M', 'L1', 90)");
    // PA1 has to be checked first, since it puts the 40 in place that P2 then uses. P2 pays its
    // line of 90 with 50 in money and 40 of the advance, and the supplier's advance ends at 0.
    ASSERT_EQ(RunInTransaction(CheckPayment, "Payment", "PA1", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckPayment, "Payment", "P2", 1), 1);
    EXPECT_EQ(ChangesOfRefusal(CheckPayment, "Payment", "PA1", -1), "");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Prepayment PA1 can't be unchecked: payment "
                                                    "P2 has used its money. Uncheck P2 first."});
    EXPECT_EQ(Number("SELECT PreBalance FROM Supp"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, PaymentToASupplier)
{
    Build()
        .Supp("S1", 400)
        .SuppOpening("S1", 310)
        .StockPage("PI1", {.checked = 1, .suppCode = "S1"})
        .StockLine("PI1", "M", "L1", 1, 90)
        .StockMove("PI1", "", "M", "L1", 1)
        .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, MateCode, Lot, InportQty, Balance) "
             "VALUES('S1', 'PI1', 'M', 'L1', 90, 400)")
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) VALUES('P1', ?, 'S1', 90)",
             {FixturePageDate()})
        .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
             "VALUES('P1', 'PI1', 'M', 'L1', 90)");
    // Payments mirror receipts on the supplier's tables: the 400 owed is 310 of opening balance
    // and 90 for PI1, so paying PI1 in full leaves 310.
    ASSERT_EQ(RunInTransaction(CheckPayment, "Payment", "P1", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 310);
    EXPECT_EQ(Number("SELECT OutportQty FROM PayAccTrans WHERE PageCode='P1'"), 90);
    EXPECT_EQ(Text("SELECT Notes FROM PayAccTrans WHERE PageCode='P1'"), "Check Payment");
    EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='PI1'"), 90);
    ASSERT_EQ(RunInTransaction(CheckPayment, "Payment", "P1", -1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp"), 400);
    EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='PI1'"), 0);

    // P1 is the only payment here, so the update needs no condition. Its line still pays 90, which
    // is more than 80 with no advance used, and the refusal speaks of a payment and not of a
    // receipt.
    Exec("UPDATE Payment SET Amount=80");
    EXPECT_EQ(RunInTransaction(CheckPayment, "Payment", "P1", 1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "Payment P1: its lines pay more than the amount paid and the "
                               "balance used. Lower the lines or raise the amount."});
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, ALineIsNotPaidAboveItsAmount)
{
    // G1 has to be checked first, so that N/L1 already stands at 50 paid of 50 when G3 comes to
    // pay it.
    ASSERT_EQ(Check(1), 1);
    // A second receipt pays N/L1 (50, paid by G1) again; to within half a
    // cent it is paid, beyond that it is refused and nothing is written.
    Build()
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G3', ?, 'C1', "
             "50)",
             {FixturePageDate()})
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G3', 'DO1', 'N', 'L1', 50)");
    // The limit is tested on what the line would have been paid in all: 50 + 50 = 100.00 and 50 +
    // 0.006, shown as 50.01, are refused, while 50 + 0.004 is let through. The passing case stands
    // last because it stays in the database; the loop rolls nothing back, and the refused cases
    // leave nothing behind.
    const struct
    {
        double dAmount;
        const char* pszMessage;
    } cases[] = {
        {50, "Page(G3): line DO1 N L1 would be paid 100.00 of its 50.00!"},
        {0.006, "Page(G3): line DO1 N L1 would be paid 50.01 of its 50.00!"},
        {0.004, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dAmount);
        CString strSql;
        // The header and the line get the same amount, so the amount test is met and the limit on
        // the line is what decides.
        strSql.Format("UPDATE Gathering SET Amount=%f WHERE Code='G3'", c.dAmount);
        Exec(strSql);
        strSql.Format("UPDATE GatheringDtl SET Amount=%f WHERE GatheringCode='G3'", c.dAmount);
        Exec(strSql);
        if (c.pszMessage)
        {
            EXPECT_EQ(ChangesOfRefusal(CheckGathering, "Gathering", "G3", 1), "");
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
        }
        else
        {
            EXPECT_EQ(RunInTransaction(CheckGathering, "Gathering", "G3", 1), 1);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        }
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, AMoneyLineThatPaysNoGoodsLineFails)
{
    // The second line names a lot DO1 does not hold: the check fails and
    // the caller's rollback leaves no balance and no paid amount.
    Exec("UPDATE GatheringDtl SET Lot='L9' WHERE MateCode='N'");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Page(G1): line DO1 N L9 pays no line of a goods page!"});
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 500);
    // The money line for M/L1 is sound, so its zero here shows that no payment of it outlived the
    // failure of the other line.
    EXPECT_EQ(Payed(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(Number("SELECT Checked FROM Gathering WHERE Code='G1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, AMoneyLinePaysOnlyACheckedPageOfItsOwnPartnerAndSide)
{
    // C2 owes 40 on delivery DO2. Receipt G5 of C1 and payment P5 of S1
    // both name DO2's line.
    Build()
        .Cust("C2", 40)
        .StockPage("DO2", {.checked = 1, .typeCode = "2", .custCode = "C2"})
        .StockLine("DO2", "M", "L1", 1, 40)
        .StockMove("DO2", "", "M", "L1", -1)
        .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
             "VALUES('C2', 'DO2', 'M', 'L1', 40, 40)")
        .Supp("S1")
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G5', ?, 'C1', "
             "40)",
             {FixturePageDate()})
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G5', 'DO2', 'M', 'L1', 40)")
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) VALUES('P5', ?, 'S1', 40)",
             {FixturePageDate()})
        .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
             "VALUES('P5', 'DO2', 'M', 'L1', 40)");
    // Each case runs one routine on one page, after an optional SQL edit. The routine is part of
    // the case, so receipts and payments can share the loop.
    const struct
    {
        const char* pszBend;
        CheckRoutine pfnRoutine;
        const char* pszTable;
        const char* pszCode;
        const char* pszMessage; // nullptr: the check goes through
    } cases[] = {
        {"", CheckGathering, "Gathering", "G5", "Page(G5): line DO2 M L1 pays a page of C2!"},
        {"", CheckPayment, "Payment", "P5",
         "Page(P5): line DO2 M L1 pays a page that owes nothing here!"},
        {"UPDATE InOut SET Checked=0, CustCode='C1' WHERE Code='DO2'", CheckGathering,
         "Gathering", "G5", "Page(G5): line DO2 M L1 pays a page that is not checked!"},
        {"UPDATE InOut SET IsCashPay=1, CustCode='C1' WHERE Code='DO2'", CheckGathering,
         "Gathering", "G5", "Page(G5): line DO2 M L1 pays a page that owes nothing here!"},
        // The partner's code compares without regard to case.
        {"UPDATE Gathering SET CustCode='c2' WHERE Code='G5'", CheckGathering, "Gathering", "G5",
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszMessage ? c.pszMessage : c.pszBend);
        BeginTrans();
        // An empty text means the data as built. The edits that make DO2 unchecked or paid in cash
        // also give it to C1, because otherwise the refusal for another customer's page would come
        // up instead of the one under test.
        if (*c.pszBend) Exec(c.pszBend);
        if (c.pszMessage)
        {
            EXPECT_EQ(ChangesOfRefusal(c.pfnRoutine, c.pszTable, c.pszCode, 1), "");
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
        }
        else
        {
            // The routine is called directly and works inside the transaction opened above, so the
            // rollback below undoes this successful check too. The receipt says c2 where the
            // customer is C2, and the 40 still has to come off that customer's balance.
            EXPECT_EQ(c.pfnRoutine(c.pszTable, c.pszCode, 1), 1);
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
            EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C2'"), 0);
            EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='DO2'"), 40);
            EXPECT_TRUE(AccountReconciles(Conn()));
        }
        RollbackTrans();
        TakeBoxes();
    }
    EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='DO2'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, AReceiptSetsOffAReturn)
{
    // C1 returned one M/L1 at 50 (return RT1, checked): C1 owes 450. G4
    // receives 100 for M/L1 of DO1 (150) less the return.
    Build()
        .StockPage("RT1", {.checked = 1, .typeCode = "32", .custCode = "C1"})
        .StockLine("RT1", "M", "L1", 1, 50)
        .StockMove("RT1", "", "M", "L1", 1)
        .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, OutportQty, Balance) "
             "VALUES('C1', 'RT1', 'M', 'L1', 50, 450)")
        .Row("UPDATE Cust SET Balance=450")
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G4', ?, 'C1', "
             "100)",
             {FixturePageDate()})
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G4', 'DO1', 'M', 'L1', 150)")
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G4', 'RT1', 'M', 'L1', -50)");
    // Reconciles before the check, to prove that the hand-made return agrees with the accounts. A
    // later failure then points to the check and not to the data.
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "G4", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    // The debt falls by the money received, 450 - 100 = 350. That is the sum of the two lines, 150
    // for the delivery and -50 for the return.
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 350);
    // The return is set off in full; paying it twice is refused.
    EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='RT1'"), 50);
    // DO1 has two M/L1 lines, so the work procedure is needed to pick the one that was paid; the
    // other has WP2.
    EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='DO1' AND MateCode='M' AND "
                     "WP='AllWP'"),
              150);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "G4", -1), 1);
    EXPECT_EQ(Number("SELECT Payed FROM InOutDtl WHERE InOutCode='RT1'"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Cust"), 450);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(GatheringCheckTest, RoundTripAndRollback)
{
    CRoundTripExemptions ex;
    // The ledger can't come back to its old rows after a check and an uncheck, because the uncheck
    // adds a reversing row. It is therefore exempt from the exact comparison.
    ex.appendOnlyTables = {"RevAccTrans"};
    ExpectRoundTrip(CheckGathering, "Gathering", "G1", ex);
    CRoundTripExemptions absorbed;
    absorbed.columns["RevAccTrans"] = {"ID"};
    // The count has to be above 4, so a run that was broken off at only a few statements can't
    // pass as proof. Only the ledger's ID column is exempt; the rest of the ledger still counts.
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckGathering, "Gathering", "G1", 1, absorbed), 4);
    // The uncheck can only be tried on a checked page, so G1 is checked for real before the second
    // series of failures.
    ASSERT_EQ(Check(1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckGathering, "Gathering", "G1", -1, absorbed), 4);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// TEST_P only describes tests. This line supplies the parameters they run with, and without it
// none of the tests above would run.
FAB_BUSINESS_PROVIDERS(GatheringCheckTest);
} // namespace
