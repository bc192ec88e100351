// Opening balances of payables and receivables, and the partner journal
// rows every goods page writes.
#include "posting/GatheringCheck.h"
#include "posting/OpeningBalanceCheck.h"
#include "posting/PartnerJournal.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Posts opening balances of suppliers and customers against a database, then reads back the
// partner's balance, the journal rows and the message boxes. SetUp seeds one unchecked opening for
// a supplier and one for a customer. Most tests post pages through RunInTransaction, where 1
// checks, -1 unchecks, and the result is 1 for success or 0 for a refusal. The last two tests call
// the journal writers directly with a CCheckFrame that carries the direction. Tests whose balances
// and journal should agree end with AccountReconciles.
class OpeningBalanceCheckTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so the flag has to be
        // tested here; otherwise the rows below would be built for a test that is not going to
        // run.
        if (IsSkipped()) return;
        // S1 stands at 200: an earlier opening balance of 120 and purchase
        // receipt PR1 of 80. C1 stands at its earlier opening of 40.
        Build()
            .Mate("M")
            .Supp("S1", 200)
            .SuppOpening("S1", 120)
            .StockPage("PR1", {.checked = 1, .typeCode = "1", .suppCode = "S1"})
            .StockLine("PR1", "M", "L1", 2, 40)
            .StockMove("PR1", "", "M", "L1", 2)
            .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, MateCode, Lot, InportQty, Balance) "
                 "VALUES('S1', 'PR1', 'M', 'L1', 80, 200)")
            .Cust("C1", 40)
            .CustOpening("C1", 40)
            .Row("INSERT INTO PayInit(Code, InitDate) VALUES('PI1', '2004-01-02')")
            .Row("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance) VALUES('PI1', 'S1', 500)")
            .Row("INSERT INTO RevInit(Code, InitDate) VALUES('RI1', '2004-01-02')")
            .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('RI1', 'C1', 70)");
    }
};

// Takes PI1 and then RI1 through a check and an uncheck. The steps build on one another, so their
// order matters: S1 goes from 200 to 700, to 650 with the payment, and to 150.
TEST_P(OpeningBalanceCheckTest, CheckAddsAndUncheckTakesOffWhatItAdded)
{
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI1", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 700);
    // The check also stores in the line what the balance was before it. The uncheck of a page
    // whose journal row has no amount depends on this figure.
    EXPECT_EQ(Number("SELECT BalanceBefore FROM PayInitDtl WHERE PayInitCode='PI1'"), 200);
    EXPECT_EQ(Text("SELECT Notes FROM PayAccTrans WHERE PageCode='PI1'"), "Check Opening Payables");
    // Sorted by falling ID the newest row comes first, so the opening's row was added after the
    // one SetUp wrote for PR1.
    EXPECT_EQ(Text("SELECT PageCode FROM PayAccTrans ORDER BY ID DESC"), "PI1");
    // The journal row takes the page's InitDate, not the day of the run. Ten characters hold the
    // date and leave out any time part.
    EXPECT_EQ(Text("SELECT PayDate FROM PayAccTrans WHERE PageCode='PI1'").substr(0, 10),
              "2004-01-02");
    // The row holds both the movement and the result: 500 in InportQty, and 200 + 500 = 700 in
    // Balance.
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans WHERE PageCode='PI1'"), 500);
    EXPECT_EQ(Number("SELECT Balance FROM PayAccTrans WHERE PageCode='PI1'"), 700);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // A payment of 50 checked in between stays in the balance: the uncheck
    // takes off the 500 the check added.
    Build()
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) VALUES('P1', ?, 'S1', 50)",
             {FixturePageDate()})
        .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
             "VALUES('P1', 'PR1', 'M', 'L1', 50)");
    // The payment settles part of PR1's 80 and goes through its own check routine, so the balance
    // moves by posting and not by hand: 700 - 50 = 650.
    ASSERT_EQ(RunInTransaction(CheckPayment, "Payment", "P1", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 650);
    // 650 - 500 = 150. Putting BalanceBefore back instead would give 200 and lose the payment.
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI1", -1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 150);
    // The uncheck adds a second row and keeps the first. Their amounts, 500 and -500, cancel out,
    // and the second row carries the balance after the uncheck.
    EXPECT_EQ(Column("SELECT Notes FROM PayAccTrans WHERE PageCode='PI1' ORDER BY ID"),
              (std::vector<std::string>{"Check Opening Payables", "Uncheck Opening Payables"}));
    EXPECT_EQ(Column("SELECT InportQty FROM PayAccTrans WHERE PageCode='PI1' ORDER BY ID"),
              (std::vector<std::string>{"500", "-500"}));
    EXPECT_EQ(Number("SELECT Balance FROM PayAccTrans WHERE Notes='Uncheck Opening Payables'"),
              150);
    EXPECT_EQ(Number("SELECT Checked FROM PayInit WHERE Code='PI1'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Receivables follow the same path through Cust and RevAccTrans: 40 + 70 = 110, and back to
    // 40.
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 110);
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans WHERE PageCode='RI1'"),
              "Check Opening Receivables");
    // "Uncheck Opening Receivables" is longer than the 25 characters of the
    // journal's Notes: the note is cut and the page still unchecks.
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", -1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 40);
    // Seven letters, a space, seven letters, a space and nine letters make up the 25 characters
    // that are kept.
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans WHERE PageCode='RI1' ORDER BY ID DESC"),
              "Uncheck Opening Receivabl");
    // No box may appear in the whole run, so cutting the note must not raise a message either.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// An opening typed after trading began adds to what the partner owes: a
// customer owing 500 from two deliveries and given an opening of 150 owes
// 650, and a receipt of the 500 leaves the 150; a supplier standing at -60
// (a return's credit) given 80 stands at 20.
TEST_P(OpeningBalanceCheckTest, AnOpeningAfterTradingAddsToWhatIsOwed)
{
    // The seeded journal has to add up to the seeded balances before the openings are checked.
    // Deliveries of 2 x 100 and 3 x 100 bring C2 to 200 and then 500; the return of 1 x 60 brings
    // S2 to -60 and sits in OutportQty because it lowers the debt. Receipt G1 is split over both
    // deliveries, 200 + 300 = 500.
    Build()
        .Cust("C2", 500)
        .StockPage("DO1", {.checked = 1, .typeCode = "2", .custCode = "C2"})
        .StockLine("DO1", "M", "L1", 2, 100)
        .StockMove("DO1", "", "M", "L1", -2)
        .StockPage("DO2", {.checked = 1, .typeCode = "2", .custCode = "C2"})
        .StockLine("DO2", "M", "L1", 3, 100)
        .StockMove("DO2", "", "M", "L1", -3)
        .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
             "VALUES('C2', 'DO1', 'M', 'L1', 200, 200)")
        .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
             "VALUES('C2', 'DO2', 'M', 'L1', 300, 500)")
        .Supp("S2", -60)
        .StockPage("RO1", {.checked = 1, .typeCode = "64", .suppCode = "S2"})
        .StockLine("RO1", "M", "L1", 1, 60)
        .StockMove("RO1", "", "M", "L1", -1)
        .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, MateCode, Lot, OutportQty, Balance) "
             "VALUES('S2', 'RO1', 'M', 'L1', 60, -60)")
        .Row("INSERT INTO RevInit(Code, InitDate) VALUES('RI2', '2004-01-20')")
        .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('RI2', 'C2', 150)")
        .Row("INSERT INTO PayInit(Code, InitDate) VALUES('PI2', '2004-01-20')")
        .Row("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance) VALUES('PI2', 'S2', 80)")
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G1', ?, 'C2', "
             "500)",
             {_variant_t::FromDate(COleDateTime(2004, 1, 25, 0, 0, 0).m_dt)})
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G1', 'DO1', 'M', 'L1', 200)")
        .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES('G1', 'DO2', 'M', 'L1', 300)");
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI2", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI2", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C2'"), 650);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S2'"), 20);
    // The amount in the journal is the opening itself, 150 and 80, not the resulting balance of
    // 650 or 20.
    EXPECT_EQ(Number("SELECT InportQty FROM RevAccTrans WHERE PageCode='RI2'"), 150);
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans WHERE PageCode='PI2'"), 80);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckGathering, "Gathering", "G1", 1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C2'"), 150);
    // The receipt came in between, so this takes 150 from the remaining 150 and ends at 0, not at
    // the 500 that stood before the opening. S2 had no later movement and goes back to 20 - 80 =
    // -60.
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI2", -1), 1);
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI2", -1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C2'"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S2'"), -60);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A page checked when an opening set the balance (its row carries no
// amount) unchecks by what that check moved: the opening less the balance
// it replaced.
TEST_P(OpeningBalanceCheckTest, AnOpeningCheckedWhenItSetTheBalanceUnchecksWhatItMoved)
{
    // The page is seeded as already checked, with the 120 it replaced and a journal row without
    // InportQty. Running the check here would not do, since it writes an amount.
    Build()
        .Supp("S3", 500)
        .SuppOpening("S3", 120)
        .Row("INSERT INTO PayInit(Code, InitDate, Checked) VALUES('PI3', '2004-01-02', 1)")
        .Row("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance, BalanceBefore) "
             "VALUES('PI3', 'S3', 500, 120)")
        .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, Notes, Balance) VALUES('S3', 'PI3', "
             "'Check Pay Initial', 500)");
    // With no amount to reverse, the uncheck works from the line: 500 - 120 = 380 was moved, and
    // 500 - 380 = 120 remains.
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI3", -1), 1);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S3'"), 120);
    // The new row does state its amount. Taking off the full 500 would have left S3 at 0.
    EXPECT_EQ(Number("SELECT InportQty FROM PayAccTrans WHERE PageCode='PI3' ORDER BY ID DESC"),
              -380);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // The books agree but for the old row itself, which moved the balance
    // without an amount.
    const std::vector<std::string> problems = MoneyReconciliationProblems(Conn());
    // The size is asserted before problems[0] is read, as indexing an empty vector is undefined.
    // Exactly one problem also means that the row added by the uncheck is in step.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("of page PI3 carries balance 500.00"), std::string::npos)
        << problems[0];
}

// The boxes are collected once at the end, so the expected list follows the order of the refused
// calls, one box for each.
TEST_P(OpeningBalanceCheckTest, Refusals)
{
    Exec("UPDATE PayInit SET InitDate=NULL WHERE Code='PI1'");
    EXPECT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI1", 1), 0);
    // An uncheck needs a page that is checked. State 2 is refused just like 0, so a plain test for
    // a nonzero value would not be enough.
    for (const int nState : {0, 2})
    {
        CString strSql;
        strSql.Format("UPDATE RevInit SET Checked=%d WHERE Code='RI1'", nState);
        Exec(strSql);
        EXPECT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", -1), 0);
    }
    Exec("DELETE FROM RevInitDtl WHERE RevInitCode='RI1'");
    // The loop left Checked at 2. It goes back to 0 so that the missing lines, and not the state,
    // are what stops the check.
    Exec("UPDATE RevInit SET Checked=0 WHERE Code='RI1'");
    EXPECT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", 1), 0);
    // A missing page is reported by the page load.
    EXPECT_EQ(RunInTransaction(CheckRevInit, "RevInit", "NONE", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Check failed!\nThe date of document PI1 must not be empty.",
                                        "Page RI1 has not been checked, so it can't be unchecked.",
                                        "Page RI1 has not been checked, so it can't be unchecked.",
                                        "Check failed!\nPage RI1 has no lines.",
                                        "Check failed!\nDocument NONE was not found."}));
    // One sum covers both journals: a refused page must leave no row behind.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM PayAccTrans WHERE PageCode='PI1'") +
                  Number("SELECT COUNT(*) FROM RevAccTrans WHERE PageCode='RI1'"),
              0);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// An opening balance dated in a month that was ended is neither unchecked
// nor checked again: the closed month's statement keeps what it was printed
// with, and no journal row is dated into it.
TEST_P(OpeningBalanceCheckTest, AnOpeningOutsideTheOpenPeriodIsRefusedBothWays)
{
    // Both openings are checked while January is still open, which brings C1 to 110 and S1 to 700
    // and leaves two checked pages to try to uncheck later.
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI1", 1), 1);
    Exec("UPDATE UserInfo SET CurAccMonth=2, CurAccYear=2004"); // January ended
    // February's opening of C1 checks.
    Build()
        .Row("INSERT INTO RevInit(Code, InitDate) VALUES('RI3', '2004-02-03')")
        .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('RI3', 'C1', 1)")
        .Row("INSERT INTO PayInit(Code, InitDate) VALUES('PI3', '2004-02-03')")
        .Row("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance) VALUES('PI3', 'S1', 1)");
    // A page dated in the new month still checks, taking C1 to 111 and S1 to 701, so the refusals
    // below come from the page's date and not from the change of period.
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI3", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI3", 1), 1);
    const std::string strBefore =
        Column("SELECT Balance FROM Cust WHERE Code='C1'")[0] + "/" +
        Column("SELECT Balance FROM Supp WHERE Code='S1'")[0];
    EXPECT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", -1), 0);
    EXPECT_EQ(RunInTransaction(CheckPayInit, "PayInit", "PI1", -1), 0);
    Build()
        .Row("INSERT INTO RevInit(Code, InitDate) VALUES('RI2', '2004-01-20')")
        .Row("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance) VALUES('RI2', 'C1', 5)");
    // RI2 was not checked before, so this is the other direction: a first check dated 20 January
    // is turned away like the two unchecks.
    EXPECT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI2", 1), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    // Three refusals raise two boxes apiece.
    ASSERT_EQ(boxes.size(), 6u);
    // Steps over the pairs and looks at the first box of each, at 0, 2 and 4. With position 0,
    // rfind can match only at the start, so this tests for a prefix.
    for (size_t i = 0; i < boxes.size(); i += 2)
        EXPECT_EQ(boxes[i].rfind("Page ", 0), 0u) << boxes[i];
    EXPECT_EQ(Column("SELECT Balance FROM Cust WHERE Code='C1'")[0] + "/" +
                  Column("SELECT Balance FROM Supp WHERE Code='S1'")[0],
              strBefore);
    // The one row comes from RI1's check; its refused uncheck and RI2's refused check added none.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM RevAccTrans WHERE PageCode IN ('RI1', 'RI2')"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM PayAccTrans WHERE PageCode='PI1'"), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(OpeningBalanceCheckTest, RoundTripAndRollback)
{
    // Names what an uncheck leaves behind by design: the journals keep the rows of both
    // directions, and BalanceBefore keeps the figure stored by the check.
    CRoundTripExemptions ex;
    ex.appendOnlyTables = {"PayAccTrans", "RevAccTrans"};
    ex.columns["PayInitDtl"] = {"BalanceBefore"};
    ex.columns["RevInitDtl"] = {"BalanceBefore"};
    ExpectRoundTrip(CheckPayInit, "PayInit", "PI1", ex);
    ExpectRoundTrip(CheckRevInit, "RevInit", "RI1", ex);
    // The lower bound on the returned count keeps the test from passing on a run that hardly did
    // anything.
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckPayInit, "PayInit", "PI1", 1), 3);
    // An uncheck needs a checked page, so RI1 is checked in full before its uncheck is broken off.
    ASSERT_EQ(RunInTransaction(CheckRevInit, "RevInit", "RI1", 1), 1);
    EXPECT_GT(ExpectRollbackAtEveryStatement(CheckRevInit, "RevInit", "RI1", -1), 3);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The goods rows of a two-line purchase receipt for a supplier with
// balance 100, written through a frame on a page of that code.
TEST_P(OpeningBalanceCheckTest, GoodsRowsCarryARunningBalance)
{
    // S1 is set to 100 by hand, out of step with the journal's 200, so this test does not end by
    // reconciling.
    Exec("UPDATE Supp SET Balance=100 WHERE Code='S1'");
    // Both passes make the same calls with the same positive quantities; the sign comes from the
    // frame's direction. Each row starts from the balance the row before it left.
    for (const int d : {1, -1})
    {
        CCheckFrame frame("InOut", "R1", d);
        ASSERT_EQ(PostPartnerGoodsRow(frame, PartnerKind::Supplier, BalanceEffect::Raise, "S1",
                                      "2004-01-15", "A", "L1", 2, 10, "PurcIn"),
                  1);
        ASSERT_EQ(PostPartnerGoodsRow(frame, PartnerKind::Supplier, BalanceEffect::Raise, "S1",
                                      "2004-01-15", "B", "L1", 3, 5, "PurcIn"),
                  1);
    }
    // Amounts are quantity times price, 2 x 10 = 20 and 3 x 5 = 15, so the balance runs 100, 120,
    // 135, then 115 and 100.
    EXPECT_EQ(Column("SELECT InportQty FROM PayAccTrans WHERE PageCode='R1' ORDER BY ID"),
              (std::vector<std::string>{"20", "15", "-20", "-15"}));
    EXPECT_EQ(Column("SELECT Balance FROM PayAccTrans WHERE PageCode='R1' ORDER BY ID"),
              (std::vector<std::string>{"120", "135", "115", "100"}));
    // Qty stays positive on the uncheck and just the amount turns negative, so summing Qty would
    // count both directions.
    EXPECT_EQ(Column("SELECT Qty FROM PayAccTrans WHERE PageCode='R1' ORDER BY ID"),
              (std::vector<std::string>{"2", "3", "2", "3"}));
    EXPECT_EQ(Column("SELECT Notes FROM PayAccTrans WHERE PageCode='R1' ORDER BY ID"),
              (std::vector<std::string>{"Check Purchase In", "Check Purchase In",
                                        "Uncheck Purchase In", "Uncheck Purchase In"}));
    // A reversal is a negative InportQty, not a positive OutportQty.
    EXPECT_EQ(Number("SELECT SUM(OutportQty) FROM PayAccTrans"), 0);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='S1'"), 100);

    // A sale return lowers the customer's balance; a partner without a row
    // is refused and gets no row.
    CCheckFrame frame("InOut", "T1", 1);
    // Lower puts the amount in OutportQty and takes it off the balance: 40 - 1 x 15 = 25.
    ASSERT_EQ(PostPartnerGoodsRow(frame, PartnerKind::Customer, BalanceEffect::Lower, "C1",
                                  "2004-01-15", "A", "", 1, 15, "SaleRetIn"),
              1);
    EXPECT_EQ(PostPartnerGoodsRow(frame, PartnerKind::Customer, BalanceEffect::Lower, "NOBODY",
                                  "2004-01-15", "A", "", 1, 15, "SaleRetIn"),
              0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Check failed!\nCustomer NOBODY does not exist!"});
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 25);
    EXPECT_EQ(Column("SELECT OutportQty FROM RevAccTrans WHERE PageCode='T1' ORDER BY ID"),
              (std::vector<std::string>{"15"}));
    EXPECT_EQ(Column("SELECT Balance FROM RevAccTrans WHERE PageCode='T1' ORDER BY ID"),
              (std::vector<std::string>{"25"}));
    EXPECT_EQ(Number("SELECT SUM(TypeNum) FROM RevAccTrans"), 0);
}

// Money rows: both balances are written as computed; an advance page
// writes no journal row.
TEST_P(OpeningBalanceCheckTest, MoneyRows)
{
    // The new balances are passed in, not worked out from the stored ones. C1 stood at 40, and
    // undoing a receipt of 50 gives the 90 handed over here.
    CCheckFrame uncheck("Gathering", "G1", -1);
    ASSERT_EQ(PostPartnerMoneyRow(uncheck, PartnerKind::Customer, "C1", "2004-01-15", 90, 5, 50,
                                  false, "Gathering"),
              1);
    CCheckFrame advance("Payment", "A1", 1);
    // The true argument marks the advance page: PreBalance is still stored, but the journal is
    // left alone.
    ASSERT_EQ(PostPartnerMoneyRow(advance, PartnerKind::Supplier, "S1", "2004-01-15", 120, 30, 30,
                                  true, "Payment"),
              1);
    EXPECT_EQ(Number("SELECT Balance FROM Cust WHERE Code='C1'"), 90);
    EXPECT_EQ(Number("SELECT PreBalance FROM Cust WHERE Code='C1'"), 5);
    EXPECT_EQ(Number("SELECT PreBalance FROM Supp WHERE Code='S1'"), 30);
    // The amount is passed as 50 and written as -50 because the frame is an uncheck.
    EXPECT_EQ(Column("SELECT OutportQty FROM RevAccTrans WHERE PageCode='G1'"),
              std::vector<std::string>{"-50"});
    EXPECT_EQ(Text("SELECT Notes FROM RevAccTrans WHERE PageCode='G1'"), "Uncheck Receipt");
    EXPECT_EQ(Number("SELECT Balance FROM RevAccTrans WHERE PageCode='G1'"), 90);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM PayAccTrans WHERE PageCode='A1'"), 0);
    // Both start at 0, so the 90 and 5 compared below must come from the read.
    double dBalance = 0, dPreBalance = 0;
    ASSERT_TRUE(ReadPartnerBalances(uncheck, PartnerKind::Customer, "C1", dBalance, dPreBalance));
    EXPECT_EQ(dBalance, 90);
    EXPECT_EQ(dPreBalance, 5);
}

FAB_BUSINESS_PROVIDERS(OpeningBalanceCheckTest);
} // namespace
