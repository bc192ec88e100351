// The frame shared by every check routine: the state tests of both forms in
// both directions, the page load, the empty page, and the dispatch by
// module id.
#include "posting/CheckDispatch.h"
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/FixCheck.h"
#include "posting/GoodBadCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/OpeningBalanceCheck.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"
#include "common/LanguageTable.h"
#include "platform/data/Connection.h"
#include "posting/ProducePlanCheck.h"
#include "posting/PurcOrderCheck.h"
#include "posting/QuoteCheck.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOrderCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
// Runs the check routines against a small seeded account and compares the message boxes, the
// return value and the stored rows after each run. The fixtures build pages through Build(), a
// test bends a row with direct SQL, and the routine then runs through RunInTransaction or
// ChangesOfRefusal. TakeBoxes empties the recorded boxes as it returns them, so each comparison
// covers what has been shown since the previous call. The last test needs no account and asks only
// which routine belongs to a module id.
class CheckFrameTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it builds anything.
        if (IsSkipped()) return;
        Build()
            .Cust("C1")
            .Mate("M1")
            .SaleOrder("P1", {.custCode = "C1"})
            .SaleLine("P1", "M1", 2, 5)
            // What C1 got before, so P1 as a return asks nothing.
            .StockPage("D0", {.checked = 1, .typeCode = "2", .custCode = "C1"})
            .StockLine("D0", "M1", "L1", 2);
    }
    // Writes the state straight into the row and runs no routine, so no quantity moves with it. A
    // test that needs the effects of a real check has to set them itself.
    void SetState(int nState)
    {
        CString strSql;
        strSql.Format("UPDATE Sale SET Checked=%d WHERE Code='P1'", nState);
        Exec(strSql);
    }
};

struct StateCase
{
    int nState;
    int nDirection;
    const char* pszPlain; // message of the plain form; null: the routine goes on
    const char* pszOrder; // message of the order form
};

constexpr const char* kAgainCheck = "Page P1 is already checked and can't be checked again.";
constexpr const char* kStoppedCheck = "Page P1 is stopped: it can be neither checked nor unchecked.";
constexpr const char* kStoppedUncheck = kStoppedCheck;
constexpr const char* kNotChecked = "Page P1 has not been checked, so it can't be unchecked.";

// Four states times two directions. The forms part only at state 2: the plain form checks such a
// page again and calls it not checked when unchecking, while the order form calls it finished both
// ways.
const StateCase kStateCases[] = {
    {0, 1, nullptr, nullptr},
    {1, 1, kAgainCheck, kAgainCheck},
    {-1, 1, kStoppedCheck, kStoppedCheck},
    {2, 1, nullptr, "Page P1 is finished and can't be checked again."},
    {0, -1, kNotChecked, kNotChecked},
    {1, -1, nullptr, nullptr},
    {-1, -1, kStoppedUncheck, kStoppedUncheck},
    {2, -1, kNotChecked, "Page P1 is finished and can't be unchecked."},
};

TEST_P(CheckFrameTest, StateMatrixOfBothForms)
{
    // The sale return order has the plain form, the sale order the order form.
    for (const bool bOrderForm : {false, true})
    {
        // Both routines run on the same row P1, so any difference in outcome comes from the
        // routine and not from the data.
        const CheckRoutine pfn = bOrderForm ? CheckSale : CheckSaleReturn;
        for (const StateCase& c : kStateCases)
        {
            SCOPED_TRACE(::testing::Message() << (bOrderForm ? "order" : "plain") << " form, state "
                                              << c.nState << ", direction " << c.nDirection);
            SetState(c.nState);
            TakeBoxes();
            const char* pszMessage = bOrderForm ? c.pszOrder : c.pszPlain;
            if (pszMessage)
            {
                // An empty string means that the refused run changed nothing in the account.
                EXPECT_EQ(ChangesOfRefusal(pfn, "Sale", "P1", c.nDirection), "");
                EXPECT_EQ(TakeBoxes(), std::vector<std::string>{pszMessage});
            }
            else
            {
                EXPECT_EQ(RunInTransaction(pfn, "Sale", "P1", c.nDirection), 1);
                EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
                // The end state follows the direction and not the start: the plain form takes a
                // page from state 2 to 1 when it checks it.
                EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='P1'"),
                          c.nDirection == 1 ? 1 : 0);
            }
        }
    }
}

TEST_P(CheckFrameTest, EveryRoutineRefusesADirectionOtherThanOneAndMinusOne)
{
    // A checked order: a 0 taken for "uncheck" would mark it unchecked and
    // move nothing back.
    SetState(1);
    // Matches the quantity 2 on P1's line, as if its check had been posted, so that a wrongly
    // accepted uncheck has an amount to move back.
    Exec("UPDATE Mate SET OnSaleOrder=2");
    for (const int nDirection : {0, 2, -2})
    {
        SCOPED_TRACE(nDirection);
        EXPECT_EQ(ChangesOfRefusal(CheckSale, "Sale", "P1", nDirection), "");
        CString strText;
        strText.Format("Page(P1) can only be checked (1) or unchecked (-1), not %d!", nDirection);
        // P1 is already checked, yet this is the only box: the direction is tested before the
        // state.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strText.str()});
    }

    // Every routine refuses it first of all, before it looks for the page.
    std::vector<CheckRoutine> routines = {CheckPayInit, CheckRevInit, CheckStockInit};
    // Ids in this range without a routine give null and are left out. The three opening-balance
    // routines above are added by hand.
    for (int nModuleID = 20; nModuleID <= 63; ++nModuleID)
        if (GetCheckRoutine(nModuleID)) routines.push_back(GetCheckRoutine(nModuleID));
    for (const CheckRoutine pfn : routines)
    {
        // The table need not suit the routine, nor the page exist, because the direction is
        // refused before either matters.
        EXPECT_EQ(pfn("InOut", "NONE", 0), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                                   "Page(NONE) can only be checked (1) or unchecked (-1), not 0!"});
    }
}

TEST_P(CheckFrameTest, MissingPageIsRefusedSilentlyByThePeriodTest)
{
    // The caller learns of the missing page only from the returned 0, as no box is shown.
    EXPECT_EQ(RunInTransaction(CheckSale, "Sale", "NONE", 1), 0);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

TEST_P(CheckFrameTest, PageWithoutLines)
{
    Build().SaleOrder("P2", {.custCode = "C1"}).PurcOrder("Q2", {.suppCode = "C1"});
    EXPECT_EQ(RunInTransaction(CheckSale, "Sale", "P2", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Check failed!\nPage P2 has no lines."});
    EXPECT_EQ(RunInTransaction(CheckPurc, "Purc", "Q2", 1), 0);
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Check failed!\nPage Q2 has no lines."});
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='P2'"), 0);

    // Quotes may be empty.
    EXPECT_EQ(RunInTransaction(CheckSaleQuote, "Sale", "P2", 1), 1);
    // Succeeds only because the quote check just before left P2 checked. It is the same row that
    // CheckSale refused, so the rule about lines belongs to the routine and not to the page.
    EXPECT_EQ(RunInTransaction(CheckSaleQuote, "Sale", "P2", -1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

// The failure head is in the interface's language for every page kind, the
// purchase order's too.
TEST_P(CheckFrameTest, FailureHeadIsTranslatedForPurchaseOrdersToo)
{
    Build()
        .PurcOrder("Q2", {.suppCode = "C1"})
        .PurcOrder("R2", {.typeCode = "2", .suppCode = "C1"});
    GetLangTable().SetLanguage(936, FALSE);
    EXPECT_EQ(RunInTransaction(CheckPurc, "Purc", "Q2", 1), 0);
    EXPECT_EQ(RunInTransaction(CheckPurcReturn, "Purc", "R2", 1), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    // Stops the test here if a box is missing, since both are read by index below.
    ASSERT_EQ(boxes.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the text after the head open.
    EXPECT_EQ(boxes[0].rfind("<<\xE5\xAE\xA1\xE6\xA0\xB8>> \xE5\xA4\xB1\xE8\xB4\xA5!\n", 0), 0u)
        << boxes[0];
    EXPECT_EQ(boxes[1].rfind("<<\xE5\xAE\xA1\xE6\xA0\xB8>> \xE5\xA4\xB1\xE8\xB4\xA5!\n", 0), 0u)
        << boxes[1];
}

TEST_P(CheckFrameTest, PageOutsideThePeriodIsRefusedByThePeriodTest)
{
    Exec("UPDATE Sale SET SaleDate='2004-03-01' WHERE Code='P1'");
    EXPECT_EQ(RunInTransaction(CheckSale, "Sale", "P1", 1), 0);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    // Only this part of the message is fixed here; the rest of its wording may change without
    // breaking the test.
    EXPECT_NE(boxes[0].find("is not in the current accounting period"), std::string::npos);
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='P1'"), 0);
}

TEST_P(CheckFrameTest, MarkingFailureShowsTheFailureHeadAlone)
{
    // The page's marking is the routine's last statement.
    const int nStatements = ExpectRollbackAtEveryStatement(CheckSaleReturn, "Sale", "P1", 1);
    // Also guards the next call: a count of 0 is the value that switches the forced failure off.
    ASSERT_GT(nStatements, 6);
    // With the full count as the limit, the earlier statements succeed and the last one, the
    // marking, fails. The rollback runs before it left P1 unchecked, so the count still fits this
    // run.
    Connection::FailStatementAfter(nStatements);
    EXPECT_EQ(RunInTransaction(CheckSaleReturn, "Sale", "P1", 1), 0);
    // Switches the forced failure off again, so that it can't hit a later statement.
    Connection::FailStatementAfter(0);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    // The head ends at its line break with no reason after it.
    EXPECT_EQ(boxes.back(), "Check failed!\n");
}

FAB_BUSINESS_PROVIDERS(CheckFrameTest);

// Lines written past the grid (an import of old, a station of an earlier
// version, a hand-made row) with a code that names nothing: the check
// refuses the page, names the line by its place and the code, and posts
// nothing; the page's good lines alone are then checked as usual.
class LineCodeCheckTest : public PostingTest
{
protected:
    // The lot's value, the material's total and the 10 on hand at price 1 agree from the start,
    // which the reconciliation at the end of the test relies on.
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Stock("W")
            .Stock("W2")
            .Cust("C1")
            .Supp("S1")
            .Mate("M1", {.price = 1, .total = 10})
            .Lot("M1", "P01", 10, 1)
            .OnHand("W", "M1", "P01", 10);
    }
};

TEST_P(LineCodeCheckTest, ALineWhoseMaterialOrWorkProcedureNamesNothingIsRefusedByItsPlace)
{
    // Selects the routine, the page type with its warehouses, and the detail table of a case.
    enum class Kind
    {
        SaleQuick,
        PurcQuick,
        Transfer,
        SaleOrder
    };
    const struct
    {
        const char* pszCode;
        Kind kind;
        const char* pszMate; // the bad line's material and work procedure
        // Not used for a sale order, whose lines get no work procedure here.
        const char* pszWP;
        bool bBadLineFirst;
        const char* pszBox;
    } cases[] = {
        {"Q1", Kind::SaleQuick, "", "AllWP", false,
         "Page Q1: line 2 has no material. Enter its material code, or delete the line."},
        {"Q2", Kind::SaleQuick, "  ", "AllWP", true,
         "Page Q2: line 1 has no material. Enter its material code, or delete the line."},
        {"Q3", Kind::PurcQuick, "GHOST", "AllWP", false,
         "Page Q3: the material 'GHOST' of line 2 is not found. Enter a material of the "
         "account, or delete the line."},
        {"Q4", Kind::PurcQuick, "M1", "2.5", false,
         "Page Q4: the work procedure '2.5' of line 2 is not found. Enter a work procedure of "
         "the account, or delete the line."},
        {"T1", Kind::Transfer, "M1", "100", true,
         "Page T1: the work procedure '100' of line 1 is not found. Enter a work procedure of "
         "the account, or delete the line."},
        {"SO1", Kind::SaleOrder, "GONE", "", false,
         "Page SO1: the material 'GONE' of line 2 is not found. Enter a material of the account, "
         "or delete the line."},
    };
    // The cases share one account, and each leaves its good line posted, so the quantities add up
    // to the totals tested after the loop.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCode);
        const bool bSale = c.kind == Kind::SaleOrder;
        CheckRoutine pfn = CheckSale;
        if (c.kind == Kind::SaleQuick)
        {
            pfn = CheckSaleQuick;
            Build().StockPage(c.pszCode, {.typeCode = "4096", .custCode = "C1", .outStock = "W"});
        }
        else if (c.kind == Kind::PurcQuick)
        {
            pfn = CheckPurcQuick;
            Build().StockPage(c.pszCode, {.typeCode = "8192", .suppCode = "S1", .inStock = "W"});
        }
        else if (c.kind == Kind::Transfer)
        {
            pfn = CheckInOut;
            Build().StockPage(c.pszCode, {.typeCode = "4", .inStock = "W2", .outStock = "W"});
        }
        else
            Build().SaleOrder(c.pszCode, {.custCode = "C1"});
        const LPCTSTR lpszTable = bSale ? "Sale" : "InOut";
        // Sale lines take no lot, so pszLot counts only for stock pages.
        auto line = [&](const char* pszMate, const char* pszLot, double dQty)
        {
            if (bSale)
                Build().SaleLine(c.pszCode, pszMate, dQty, 4);
            else
                Build().StockLine(c.pszCode, pszMate, pszLot, dQty, 4);
        };
        if (!c.bBadLineFirst) line("M1", "P01", 2);
        // Lot L2 marks the bad line, so that the statements below can find it even when its
        // material is the valid M1.
        line(c.pszMate, "L2", 1);
        if (c.bBadLineFirst) line("M1", "P01", 2);
        // Reaches only this page's line, because each earlier stock case has deleted its own L2
        // line by now.
        if (!bSale) Exec(CString("UPDATE InOutDtl SET WP='") + c.pszWP + "' WHERE Lot='L2'");

        EXPECT_EQ(ChangesOfRefusal(pfn, lpszTable, c.pszCode, 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszBox});

        // Without the line the page is checked.
        Exec(bSale ? CString("DELETE FROM SaleDtl WHERE MateCode<>'M1'")
                   : CString("DELETE FROM InOutDtl WHERE Lot='L2'"));
        // The same page passes once the bad line is gone, so that line alone caused the refusal.
        EXPECT_EQ(RunInTransaction(pfn, lpszTable, c.pszCode, 1), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    }
    // Each good line moves 2: Q1 and Q2 sell 4 out of W, Q3 and Q4 bring 4 in, and T1 moves 2 to
    // W2, so 10 - 4 + 4 - 2 = 8. The sale order moves no stock.
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='W' AND MateCode='M1'"), 8);
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='W2' AND MateCode='M1'"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(LineCodeCheckTest);

TEST(CheckDispatchTest, EveryModuleId)
{
    struct Entry
    {
        int nModuleID;
        CheckRoutine pfn;
    };
    // Several ids may share a routine: 23 and 54 both lead to CheckSale, 36 and 52 to
    // CheckSaleReturn.
    const Entry routines[] = {
        {20, CheckPurcQuote},  {21, CheckPurc},       {22, CheckSaleQuote},
        {23, CheckSale},       {54, CheckSale},       {36, CheckSaleReturn},
        {52, CheckSaleReturn}, {37, CheckPurcReturn}, {51, CheckStockUpOrder},
        {28, CheckPO},
    };
    for (const Entry& e : routines)
        EXPECT_EQ(GetCheckRoutine(e.nModuleID), e.pfn) << e.nModuleID;
    // Covers ids below and above the range as well as gaps inside it, such as 38 and 45. A caller
    // must therefore test for null even between 20 and 63.
    for (const int nNone : {-1, 0, 19, 38, 39, 45, 64, 1000})
        EXPECT_EQ(GetCheckRoutine(nNone), nullptr) << nNone;
}
} // namespace
