// The money half of the reconciliation: a small consistent account passes,
// and each kind of disagreement bent into it by hand is named.
#include "common/db/SqlExec.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <gmock/gmock.h>

namespace
{
// Writes one customer account and one supplier account as rows whose pages, journals, paid amounts
// and stored balances agree, then reads them back through the reconciliation functions. Set-up
// runs before each test, so both start from the same figures. One test piles up harmless changes
// and expects silence; the other applies one damaging statement at a time inside a transaction,
// compares the messages and rolls back. The expected texts quote amounts worked out from the
// set-up rows, so changing a figure there means reworking the messages that depend on it.
class MoneyReconciliationTest : public BusinessTest
{
protected:
    // Rows go in as they would be posted, since each journal row carries the running balance:
    // RevAccTrans runs 100, 350, 300, 200 and PayAccTrans runs 40, 25. The advance P1 has no
    // journal row and shows up only in PreBalance. Payed has to match the checked money lines as
    // well: DO1 has 150 on both sides, while the return RT1 holds a positive 50 against a receipt
    // line of -50. The PreBalance update needs no WHERE as S1 is the one supplier added here.
    void SetUp() override
    {
        BusinessTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the override would go on to write its rows for a test that is not going to run.
        if (IsSkipped()) return;
        // C1: opening 100, delivery DO1 of 250 (150 paid), return RT1 of 50
        // set off, receipt G1 of 100 (150 less 50): balance 200.
        // S1: receipt PI1 of 40, advance payment P1 of 30, payment P2 of 15:
        // balance 25.
        Build()
            .Stock("W")
            .Mate("M")
            .Mate("N")
            .Cust("C1", 200)
            .CustOpening("C1", 100)
            .StockPage("DO1", {.checked = 1, .typeCode = "2", .custCode = "C1", .outStock = "W"})
            .StockLine("DO1", "M", "L1", 2, 125)
            .StockMove("DO1", "W", "M", "L1", -2)
            .Row("UPDATE InOutDtl SET Payed=150 WHERE InOutCode='DO1'")
            .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, InportQty, Balance) "
                 "VALUES('C1', 'DO1', 'M', 'L1', 250, 350)")
            .StockPage("RT1", {.checked = 1, .typeCode = "32", .custCode = "C1", .inStock = "W"})
            .StockLine("RT1", "M", "L1", 1, 50)
            .StockMove("RT1", "W", "M", "L1", 1)
            .Row("UPDATE InOutDtl SET Payed=50 WHERE InOutCode='RT1'")
            .Row("INSERT INTO RevAccTrans(CustCode, PageCode, MateCode, Lot, OutportQty, Balance) "
                 "VALUES('C1', 'RT1', 'M', 'L1', 50, 300)")
            .Row("INSERT INTO Gathering(Code, CustCode, Amount, Checked) VALUES('G1', 'C1', 100, "
                 "1)")
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES('G1', 'DO1', 'M', 'L1', 150)")
            .Row("INSERT INTO GatheringDtl(GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
                 "VALUES('G1', 'RT1', 'M', 'L1', -50)")
            .Row("INSERT INTO RevAccTrans(CustCode, PageCode, OutportQty, Balance) VALUES('C1', "
                 "'G1', 100, 200)")
            .Supp("S1", 25)
            .StockPage("PI1", {.checked = 1, .typeCode = "1", .suppCode = "S1", .inStock = "W"})
            .StockLine("PI1", "N", "L1", 4, 10)
            .StockMove("PI1", "W", "N", "L1", 4)
            .Row("UPDATE InOutDtl SET Payed=15 WHERE InOutCode='PI1'")
            .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, MateCode, Lot, InportQty, Balance) "
                 "VALUES('S1', 'PI1', 'N', 'L1', 40, 40)")
            .Row("INSERT INTO Payment(Code, SuppCode, Amount, IsPrePay, Checked) VALUES('P1', "
                 "'S1', 30, 1, 1)")
            .Row("UPDATE Supp SET PreBalance=30")
            .Row("INSERT INTO Payment(Code, SuppCode, Amount, Checked) VALUES('P2', 'S1', 15, 1)")
            .Row("INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) "
                 "VALUES('P2', 'PI1', 'N', 'L1', 15)")
            .Row("INSERT INTO PayAccTrans(SuppCode, PageCode, OutportQty, Balance) VALUES('S1', "
                 "'P2', 15, 25)");
    }
};

// The changes here add up: the later checks run on an account that still holds what the earlier
// steps wrote, so a step added in the middle has to leave it consistent for those that follow.
TEST_P(MoneyReconciliationTest, AConsistentAccountReconciles)
{
    // Checks the set-up by itself first, so that a mistake in its figures fails here and is not
    // put down to the rows added next.
    EXPECT_TRUE(AccountReconciles(Conn()));
    // Pages not checked count for nothing; an amount within half a cent
    // agrees.
    Build()
        .StockPage("DO2", {.typeCode = "2", .custCode = "C1"})
        .StockLine("DO2", "M", "L1", 1, 99)
        .Row("INSERT INTO Gathering(Code, CustCode, Amount) VALUES('G2', 'C1', 7)")
        .Row("UPDATE Cust SET Balance=200.004");
    // Were DO2 and G2 counted, the pages would make 200 + 99 - 7 = 292 against a stored 200.004.
    // With both left out the gap is 0.004, under the half cent.
    EXPECT_TRUE(AccountReconciles(Conn()));
    // Comparing the list with an empty one prints the messages themselves when this fails.
    EXPECT_EQ(MoneyReconciliationProblems(Conn()), std::vector<std::string>());
    // A return dated before the delivery it was posted after: its
    // statements bring it forward on its own day.
    Exec("UPDATE RevAccTrans SET RevDate='2004-01-20' WHERE PageCode='DO1'");
    Exec("UPDATE RevAccTrans SET RevDate='2004-01-05' WHERE PageCode='RT1'");
    // The carried balances stay as posted, 350 on DO1 and 300 on RT1. Chained by date, RT1 would
    // follow the opening of 100 and have to carry 50, so an empty list shows that RevDate does not
    // decide the order in which balances are chained.
    EXPECT_EQ(MoneyReconciliationProblems(Conn()), std::vector<std::string>());
}

TEST_P(MoneyReconciliationTest, EachDisagreementIsNamed)
{
    using ::testing::HasSubstr;
    // One change often gives several messages, and all must be listed. With DO1 carrying 360, its
    // own row fails as 100 + 250 = 350, and RT1 fails as 360 - 50 = 310 against its 300; G1 still
    // fits, 300 - 100 = 200, because each row is measured from the balance carried by the one
    // before. With the RT1 receipt line at -40, G1's lines sum to 150 - 40 = 110, so the pages
    // make 100 + 250 - 50 - 110 = 190 and the advance 100 - 110 = -10.
    const struct
    {
        const char* pszBend;
        // Fragments of the expected messages, in any order. Their number must equal the number of
        // problems reported.
        std::vector<const char*> problems;
        // These must leave the account consistent, as the loop checks before it applies the bend.
        std::vector<const char*> before = {}; // rows the bend needs
    } cases[] = {
        {"UPDATE Cust SET Balance=210",
         {"customer C1: balance 210.00, its RevAccTrans ends at 200.00",
          "customer C1: balance 210.00, its checked opening, stock and money pages make 200.00"}},
        {"UPDATE RevAccTrans SET Balance=360 WHERE PageCode='DO1'",
         {"of page DO1 carries balance 360.00, its amount makes 350.00",
          "of page RT1 carries balance 300.00, its amount makes 310.00"}},
        {"UPDATE PayAccTrans SET InportQty=45 WHERE PageCode='PI1'",
         {"of page PI1 carries balance 40.00, its amount makes 45.00",
          "supplier S1: stock page PI1 (kind 1) is checked, its PayAccTrans rows move 45.00 but "
          "the page books 40.00"}},
        // A line changed under a checked page: the page names itself.
        {"UPDATE InOutDtl SET Price=130 WHERE InOutCode='DO1'",
         {"customer C1: balance 200.00, its checked opening, stock and money pages make 210.00",
          "customer C1: stock page DO1 (kind 2) is checked, its RevAccTrans rows move 250.00 but "
          "the page books 260.00"}},
        {"UPDATE RevInitDtl SET Balance=90",
         {"customer C1: balance 200.00, its checked opening, stock and money pages make 190.00",
          "customer C1: RevInit OB-C1 is checked, its RevAccTrans rows move 100.00 but the page "
          "books 90.00"}},
        // An opening row that moves the balance without its amount.
        {"UPDATE RevAccTrans SET InportQty=0 WHERE PageCode='OB-C1'",
         {"of page OB-C1 carries balance 100.00, its amount makes 0.00"}},
        // An advance taken below zero, as an uncheck from under the pages
        // that spent it would leave it.
        {"UPDATE Supp SET PreBalance=-10",
         {"supplier S1: advance -10.00, below zero",
          "supplier S1: advance -10.00, its checked advance pages less what was spent of them "
          "make 30.00"}},
        {"UPDATE InOutDtl SET Payed=300 WHERE InOutCode='DO1'",
         {"(DO1/M/L1) is paid 300.00, above its amount 250.00",
          "goods lines DO1/M/L1 are paid 300.00, the checked money lines pay 150.00"}},
        // Paid back by nothing the account holds: the line owes it again.
        {"UPDATE InOutDtl SET PayReturned=20 WHERE InOutCode='DO1'",
         {"goods lines DO1/M/L1 are paid 130.00, the checked money lines pay 150.00"}},
        {"UPDATE InOutDtl SET Payed=-5 WHERE InOutCode='PI1'",
         {"(PI1/N/L1) is paid -5.00, below zero",
          "goods lines PI1/N/L1 are paid -5.00, the checked money lines pay 15.00"}},
        {"UPDATE GatheringDtl SET Lot='L9' WHERE SaleOutCode='DO1'",
         {"checked money lines pay 150.00 on DO1/M/L9, which is no goods line",
          "goods lines DO1/M/L1 are paid 150.00, the checked money lines pay 0.00"}},
        {"UPDATE GatheringDtl SET Amount=-40 WHERE SaleOutCode='RT1'",
         {"Gathering G1: its lines sum to 110.00, its amount and the advance spent to 100.00",
          "customer C1: Gathering G1 is checked, its RevAccTrans rows move -100.00 but the page "
          "books -110.00",
          "customer C1: balance 200.00, its checked opening, stock and money pages make 190.00",
          "customer C1: advance 0.00, its checked advance pages less what was spent of them make "
          "-10.00",
          "goods lines RT1/M/L1 are paid 50.00, the checked money lines pay 40.00"}},
        {"INSERT INTO PaymentDtl(PaymentCode, PurcInCode, MateCode, Lot, Amount) VALUES('P1', "
         "'PI1', 'N', 'L1', 0)",
         {"Payment P1: an advance page has 1 lines"}},
        // The advance raised twice.
        {"UPDATE Supp SET PreBalance=60",
         {"supplier S1: advance 60.00, its checked advance pages less what was spent of them "
          "make 30.00"}},
        // A receipt of C1 pays C2's delivery; a payment pays a customer's.
        {"UPDATE GatheringDtl SET SaleOutCode='DO3' WHERE SaleOutCode='DO1'",
         {"Gathering G1 pays DO3/M/L1, a page of customer C2, not of C1",
          "checked money lines pay 150.00 on DO3/M/L1, which is no goods line",
          "goods lines DO1/M/L1 are paid 150.00, the checked money lines pay 0.00"},
         {"INSERT INTO Cust(Code) VALUES('C2')",
          "INSERT INTO InOut(Code, TypeCode, CustCode, Checked) VALUES('DO3', '2', 'C2', 1)"}},
        {"UPDATE PaymentDtl SET PurcInCode='DO1' WHERE PaymentCode='P2'",
         {"Payment P2 pays DO1/N/L1, a page that owes no supplier",
          "checked money lines pay 15.00 on DO1/N/L1, which is no goods line",
          "goods lines PI1/N/L1 are paid 15.00, the checked money lines pay 0.00"}},
        // A paid page unchecked.
        {"UPDATE InOut SET Checked=0 WHERE Code='PI1'",
         {"supplier S1: balance 25.00, its checked opening, stock and money pages make -15.00",
          "supplier S1: stock page PI1 (kind 1) is not checked, but its PayAccTrans rows move "
          "40.00 where they cancel out to 0.00",
          "(PI1/N/L1) is paid 15.00, but its page is not checked",
          "Payment P2 pays PI1/N/L1, a page that is not checked"}},
        // Journal rows, pages and money of partners without a row.
        {"INSERT INTO RevAccTrans(CustCode, PageCode, InportQty, Balance) VALUES('C9', 'DO9', 5, "
         "5)",
         {"of page DO9 names customer C9, who has no Cust row"}},
        {"DELETE FROM Supp",
         {"of page PI1 names supplier S1, who has no Supp row",
          "InOut PI1 names supplier S1, who has no Supp row",
          "Payment P1 names supplier S1, who has no Supp row"}},
        // Checked pages and orders that name no partner: what they book,
        // or what the pages made from them book, goes to nobody.
        {"UPDATE InOut SET CustCode='' WHERE Code='RT1'",
         {"InOut RT1 is checked and names no customer",
          "customer C1: stock page RT1 (kind 32) is checked, its RevAccTrans rows move -50.00 "
          "but the page books 0.00",
          "customer C1: balance 200.00, its checked opening, stock and money pages make 250.00",
          "Gathering G1 pays RT1/M/L1, a page of customer , not of C1"}},
        {"UPDATE Payment SET SuppCode=NULL WHERE Code='P1'",
         {"Payment P1 is checked and names no supplier",
          "supplier S1: advance 30.00, its checked advance pages less what was spent of them "
          "make 0.00"}},
        {"UPDATE Sale SET CustCode='' WHERE Code IN ('SO1', 'SR1')",
         {"Sale SO1 is checked and names no customer", "Sale SR1 is checked and names no customer"},
         {"INSERT INTO Sale(Code, TypeCode, CustCode, Checked) VALUES('SO1', '1', 'C1', 2)",
          "INSERT INTO Sale(Code, TypeCode, CustCode, Checked) VALUES('SR1', '2', 'C1', 1)",
          // Neither a stock-up order nor a quote names a customer.
          "INSERT INTO Sale(Code, TypeCode, Checked) VALUES('SU1', '4', 1)",
          "INSERT INTO Sale(Code, TypeCode, Checked) VALUES('SQ1', '0', 1)"}},
        {"UPDATE Purc SET SuppCode=NULL WHERE Code='PO1'",
         {"Purc PO1 is checked and names no supplier"},
         {"INSERT INTO Purc(Code, TypeCode, SuppCode, Checked) VALUES('PO1', '1', 'S1', 1)",
          "INSERT INTO Purc(Code, TypeCode, Checked) VALUES('PO2', '1', 0)"}},
        // An amount posted beyond the cent.
        {"UPDATE RevAccTrans SET InportQty=250.004, Balance=350.004 WHERE PageCode='DO1'",
         {"of page DO1 moves 250.004000, not a whole number of cents"}},
    };
    for (const auto& c : cases)
    {
        // All cases fail at the same source lines, so the statement is attached to each failure to
        // tell them apart.
        SCOPED_TRACE(c.pszBend);
        // Opened ahead of the preparatory rows so that the rollback takes them away along with the
        // bend.
        BeginTrans();
        for (const char* pszRow : c.before)
            Exec(pszRow);
        // Proves that the preparatory rows raise nothing themselves, so what follows is due to the
        // bend. It also tests exemptions: SU1 and SQ1 are checked without a customer, and PO2
        // lacks a supplier but is not checked.
        EXPECT_EQ(MoneyReconciliationProblems(Conn()), std::vector<std::string>());
        Exec(c.pszBend);
        const std::vector<std::string> problems = MoneyReconciliationProblems(Conn());
        // Catches messages nobody listed, which the search below would miss. After the suppliers
        // are deleted exactly three are expected, although P2 names S1 just as P1 does.
        EXPECT_EQ(problems.size(), c.problems.size()) << ::testing::PrintToString(problems);
        // Matches by substring because some fragments, such as those starting "of page", begin in
        // the middle of a message. Two fragments could be met by the same message, so keep them
        // distinct within a case.
        for (const char* pszProblem : c.problems)
            EXPECT_THAT(problems, ::testing::Contains(HasSubstr(pszProblem)));
        // Has to come before the rollback, while the damage is still there to be seen.
        EXPECT_FALSE(AccountReconciles(Conn()));
        // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line; an
        // ASSERT would leave the test with the transaction open.
        RollbackTrans();
    }
    // Shows that the rollbacks restored the set-up account and no case leaked into the next.
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// TEST_P bodies run only through an instantiation of their suite, so the suite has to be named
// here for its tests to execute.
FAB_BUSINESS_PROVIDERS(MoneyReconciliationTest);
} // namespace
