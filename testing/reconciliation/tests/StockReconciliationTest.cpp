// The stock half of the reconciliation: an account whose books agree passes,
// and each kind of disagreement is named with both figures.
#include "common/business/CodeHold.h"
#include "posting/PurcInCheck.h"
#include "posting/StockTransferCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>

namespace
{
class StockReconciliationTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // Opening stock: 10 of M in stock A worth 50, no journal yet.
        Build()
            .Stock("A")
            .Stock("B")
            .Mate("M", {.price = 5, .total = 50})
            .Lot("M", "L1", 50, 5)
            .OnHand("A", "M", "L1", 10)
            .StockPage("T1", {.typeCode = "4", .inStock = "B", .outStock = "A"})
            .StockLine("T1", "M", "L1", 4);
        ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", 1), 1);
    }
};

TEST_P(StockReconciliationTest, ConsistentAccountPasses)
{
    EXPECT_EQ(StockReconciliationProblems(Conn()), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
    // Opening stock of a cell the journal never touched is any quantity.
    Build().Lot("M", "L2", 0, 5).OnHand("B", "M", "L2", 7);
    Exec("UPDATE OnHand SET Qty=Qty+1 WHERE StockCode='B' AND Lot='L2'");
    EXPECT_TRUE(AccountReconciles(Conn()));
    EXPECT_DOUBLE_EQ(TotalStockValue(Conn()), 50);
}

TEST_P(StockReconciliationTest, EachDisagreementIsNamed)
{
    struct Case
    {
        const char* pszName;
        const char* pszBreak;
        const char* pszProblem;
    };
    const Case cases[] = {
        {"material value off its lots", "UPDATE Mate SET Total=49 WHERE Code='M'",
         "material M: value 49 but its lots hold 50"},
        {"lot value off its material", "UPDATE MateLot SET Total=60 WHERE MateCode='M'",
         "material M: value 50 but its lots hold 60"},
        {"cell moved without a journal row",
         "UPDATE OnHand SET Qty=5 WHERE StockCode='A' AND MateCode='M'",
         "material M in stock A, lot L1, work procedure AllWP: on hand 5 but opening balance and "
         "stock journal give 6"},
        {"journal row without its cell",
         "INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InportQty, OutportQty, "
         "Balance) VALUES('M', 'L1', 'AllWP', 'B', 3, 0, 7)",
         "material M in stock B, lot L1, work procedure AllWP: on hand 4 but opening balance and "
         "stock journal give 7"},
        // Goods in the wrong cell with a journal that agrees: the material's
        // totals are right, each cell is not.
        {"goods booked into another lot",
         "UPDATE OnHand SET Lot='L2' WHERE StockCode='B' AND MateCode='M'",
         "material M in stock B, lot L1, work procedure AllWP: on hand 0 but opening balance and "
         "stock journal give 4"},
        {"checked page total off its lines",
         "UPDATE InOutDtl SET Price=2.5 WHERE InOutCode='T1'",
         "stock page T1 (kind 4): total 0 but its lines sum to 10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Conn()->BeginTrans();
        Exec(c.pszBreak);
        EXPECT_EQ(StockReconciliationProblems(Conn()), std::vector<std::string>{c.pszProblem});
        EXPECT_FALSE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
    // The transfer posted the wrong way round, cells and journal agreeing
    // with each other: only the page's sides tell.
    Conn()->BeginTrans();
    Exec("UPDATE StockInOutTrans SET StockCode='X' WHERE InOutCode='T1' AND StockCode='A'");
    Exec("UPDATE StockInOutTrans SET StockCode='A', Balance=14 WHERE InOutCode='T1' AND "
         "StockCode='B'");
    Exec("UPDATE StockInOutTrans SET StockCode='B', Balance=-4 WHERE StockCode='X'");
    Exec("UPDATE OnHand SET Qty=14 WHERE StockCode='A'");
    Exec("UPDATE OnHand SET Qty=-4 WHERE StockCode='B'");
    std::vector<std::string> problems = StockReconciliationProblems(Conn());
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "stock page T1: M came into stock A, the page's in-stock is B",
                  "stock page T1: M left stock B, the page's out-stock is A"}));
    Conn()->RollbackTrans();

    // A lot whose goods all left but whose value stayed, cells and journal
    // agreeing: only the lot's value tells.
    Conn()->BeginTrans();
    Build().Lot("M", "L3", 196.25, 5);
    Exec("UPDATE Mate SET Total=246.25 WHERE Code='M'");
    SetStockMeanwhile("B", "M", "L3", 110);
    SetStockMeanwhile("B", "M", "L3", 0);
    EXPECT_EQ(StockReconciliationProblems(Conn()),
              std::vector<std::string>{"material M, lot L3: no goods on hand but its value is "
                                       "196.25"});
    // What rounding its unit cost leaves is no disagreement.
    Exec("UPDATE MateLot SET Total=0.3 WHERE Lot='L3'");
    Exec("UPDATE Mate SET Total=50.3 WHERE Code='M'");
    EXPECT_EQ(StockReconciliationProblems(Conn()), std::vector<std::string>());
    Conn()->RollbackTrans();

    // A checked page whose journal rows are gone, the cells back at their
    // opening balance: only the page tells that its moves are missing.
    Conn()->BeginTrans();
    Exec("DELETE FROM StockInOutTrans WHERE InOutCode='T1'");
    Exec("UPDATE OnHand SET Qty=10 WHERE StockCode='A'");
    Exec("DELETE FROM OnHand WHERE StockCode='B'");
    EXPECT_EQ(UnjournalledCheckedPages(Conn()),
              std::vector<std::string>{
                  "stock page T1 (kind 4) is checked but the stock journal holds none of its "
                  "moves"});
    EXPECT_FALSE(AccountReconciles(Conn()));
    Conn()->RollbackTrans();
    EXPECT_EQ(UnjournalledCheckedPages(Conn()), std::vector<std::string>());

    // An unchecked page's total is not held to its lines.
    Exec("UPDATE InOutDtl SET Price=2.5 WHERE InOutCode='T1'");
    ASSERT_EQ(RunInTransaction(CheckInOut, "InOut", "T1", -1), 1);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A lot keeps its step goods' value apart from its finished goods'. An
// outsourced receipt of an item's last step put 10 T with the finished
// goods, carrying 584.00, but its value went to the step part: the step
// part holds value with no step goods on hand, the finished goods stand at
// no value, and the replay of the lot's pages says where the value
// belongs. Put where it belongs, nothing is named; a step part holding
// value with none of its goods on hand is named alone.
TEST_P(StockReconciliationTest, ALotsPartsHoldWhatTheirOwnGoodsCarried)
{
    Build()
        .Mate("T", {.price = 0})
        .Lot("T", "P1", 0, 0)
        .StockPage("G1", {.checked = 1, .typeCode = "65536", .inStock = "A", .outStock = "X"})
        .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, Price, MateValue) "
             "VALUES('G1', 'T', 'P1', 'ASM', 10, 2, 564)")
        .StockMove("G1", "A", "T", "P1", 10);
    Exec("UPDATE InOut SET Total=20 WHERE Code='G1'");
    Exec("UPDATE MateLot SET Total=584, StepTotal=584 WHERE MateCode='T'");
    Exec("UPDATE Mate SET Total=584 WHERE Code='T'");
    std::vector<std::string> problems = StockReconciliationProblems(Conn());
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "material T, lot P1: its 10 finished goods on hand stand at 0 but the "
                            "pages that brought them in carried value",
                            "material T, lot P1: its step goods hold 584 but none of them are on "
                            "hand",
                            "material T, lot P1: its step goods hold 584 but the pages that moved "
                            "them give 0"}));
    Exec("UPDATE MateLot SET StepTotal=0 WHERE MateCode='T'");
    EXPECT_EQ(StockReconciliationProblems(Conn()), std::vector<std::string>());

    Exec("UPDATE MateLot SET Total=55, StepTotal=5 WHERE MateCode='M'");
    Exec("UPDATE Mate SET Total=55 WHERE Code='M'");
    EXPECT_EQ(StockReconciliationProblems(Conn()),
              std::vector<std::string>{
                  "material M, lot L1: its step goods hold 5 but none of them are on hand"});
}

// Lines under a code no page holds belong to no page: each such code is
// named with its table and count, unless a window holds the code for the
// new page it is making now (its lines wait for its save).
TEST_P(StockReconciliationTest, LinesWhosePageDoesNotExistAreNamed)
{
    Build().StockLine("PUQ0001", "M", "L1", 2).StockLine("PUQ0001", "M", "L2", 3);
    Exec("INSERT INTO SaleDtl(SaleCode, MateCode, Qty) VALUES('SQ0006', 'M', 1)");
    Exec("INSERT INTO GatheringDtl(GatheringCode, Amount) VALUES('GA0002', 5)");
    EXPECT_EQ(LinesWithoutPage(Conn()),
              (std::vector<std::string>{
                  "InOutDtl: 2 lines under 'PUQ0001', but no InOut page holds that code",
                  "SaleDtl: 1 lines under 'SQ0006', but no Sale page holds that code",
                  "GatheringDtl: 1 lines under 'GA0002', but no Gathering page holds that code"}));
    EXPECT_FALSE(AccountReconciles(Conn()));

    const char window = 0;
    ASSERT_EQ(HoldCode(&window, "Sale", "SQ0006"), CodeHold::Taken);
    Exec("DELETE FROM InOutDtl WHERE InOutCode='PUQ0001'");
    // A stock page of that code is no gathering.
    Build().StockPage("GA0002", {.typeCode = "2", .outStock = "A"});
    EXPECT_EQ(LinesWithoutPage(Conn()),
              std::vector<std::string>{
                  "GatheringDtl: 1 lines under 'GA0002', but no Gathering page holds that code"});
    Exec("INSERT INTO Gathering(Code) VALUES('GA0002')");
    EXPECT_TRUE(AccountReconciles(Conn()));
    ReleaseCodes(&window);
    EXPECT_FALSE(AccountReconciles(Conn()));
}

// A code the books hold that names nothing: every other check agrees with
// the cells and journal rows it moved, only the codes tell.
TEST_P(StockReconciliationTest, CodesThatNameNoRecordAreNamed)
{
    Build().Mate("P").WorkProcedure("W1").ProduceOrder("O1", {.checked = 1});
    Build().ProduceOrderLine("O1", "P", 5);
    Exec("UPDATE ProduceOrderDtl SET WP='W1'");
    EXPECT_EQ(UnknownLineCodes(Conn()), std::vector<std::string>());
    const std::string strLine =
        std::to_string(static_cast<int>(Number("SELECT ID FROM InOutDtl WHERE InOutCode='T1'")));
    const std::string strRow = std::to_string(static_cast<int>(
        Number("SELECT ID FROM StockInOutTrans WHERE InOutCode='T1' AND StockCode='B'")));
    const std::string strOrderLine =
        std::to_string(static_cast<int>(Number("SELECT ID FROM ProduceOrderDtl")));
    const struct
    {
        const char* pszBreak;
        std::string problem;
    } cases[] = {
        {"UPDATE InOutDtl SET MateCode='' WHERE InOutCode='T1'",
         "stock page T1, line " + strLine + " names no material"},
        {"UPDATE InOutDtl SET MateCode='GHOST', WP='W9' WHERE InOutCode='T1'",
         "stock page T1, line " + strLine + ": material 'GHOST' is not a material of the account"},
        {"UPDATE InOutDtl SET WP='2.5' WHERE InOutCode='T1'",
         "stock page T1, line " + strLine +
             " of material M: work procedure '2.5' is not a work procedure"},
        {"UPDATE ProduceOrderDtl SET MateCode=''",
         "produce order O1, line " + strOrderLine + " names no material"},
        {"UPDATE OnHand SET WP='W9' WHERE StockCode='B'",
         "on-hand cell of stock B, lot L1 of material M: work procedure 'W9' is not a work "
         "procedure"},
        {"INSERT INTO MateLot(MateCode, Lot) VALUES('GHOST', 'L9')",
         "lot L9: material 'GHOST' is not a material of the account"},
        {"UPDATE StockInOutTrans SET WP='' WHERE InOutCode='T1' AND StockCode='B'",
         "stock journal row " + strRow +
             " of page T1 of material M: work procedure '' is not a work procedure"},
        {"UPDATE OnHand SET Lot='L9' WHERE StockCode='B'",
         "on-hand cell of stock B, work procedure AllWP: lot 'L9' is not a lot of material M"},
        {"UPDATE OnHand SET Lot='' WHERE StockCode='B'",
         "on-hand cell of stock B, work procedure AllWP: lot '' is not a lot of material M"},
        {"UPDATE StockInOutTrans SET Lot='L9' WHERE InOutCode='T1' AND StockCode='B'",
         "stock journal row " + strRow + " of page T1: lot 'L9' is not a lot of material M"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszBreak);
        Conn()->BeginTrans();
        Exec(c.pszBreak);
        const std::vector<std::string> problems = UnknownLineCodes(Conn());
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), c.problem);
        EXPECT_FALSE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
    }
    // The work procedure's own code in another case, and all procedures.
    Exec("UPDATE ProduceOrderDtl SET WP='w1'");
    Exec("UPDATE OnHand SET WP='allwp'");
    Exec("UPDATE StockInOutTrans SET WP='allwp'");
    // A lot's own code in another case; a material that keeps no lots holds
    // its goods under any lot.
    Exec("UPDATE OnHand SET Lot='l1' WHERE StockCode='B'");
    Build().OnHand("A", "P", "", 3).OnHand("B", "P", "X1", 2);
    EXPECT_EQ(UnknownLineCodes(Conn()), std::vector<std::string>());
}

TEST_P(StockReconciliationTest, PurchaseReceiptReconcilesAndAddsItsValue)
{
    Build()
        .Supp("S")
        .PurcOrder("P1", {.checked = 1, .suppCode = "S"})
        .PurcLine("P1", "M", 10, 6)
        .StockPage("R1", {.typeCode = "1", .inStock = "A"})
        .StockLine("R1", "M", "L1", 10)
        .Row("UPDATE InOut SET PageCode='P1' WHERE Code='R1'")
        .Row("UPDATE InOutDtl SET TotalQty=10 WHERE InOutCode='R1'");
    const double dBefore = TotalStockValue(Conn());
    ASSERT_EQ(RunInTransaction(CheckPurcIn, "InOut", "R1", 1), 1);
    EXPECT_DOUBLE_EQ(TotalStockValue(Conn()) - dBefore, 60);
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckPurcIn, "InOut", "R1", -1), 1);
    EXPECT_DOUBLE_EQ(TotalStockValue(Conn()), dBefore);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// What an order's takes carried into production is what its receipts
// brought out plus what is still there: value that appears and value that
// stays behind in a finished order are both named. The pages are marked
// checked by hand; only the production check is read here.
TEST_P(StockReconciliationTest, ProductionValueIsKeptByEveryOrder)
{
    struct CPage
    {
        const char* pszKind;
        double dValue;
    };
    struct Case
    {
        const char* pszName;
        int nOrderState;
        std::vector<CPage> pages;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"all that went in came out", 2, {{"128", 100}, {"1024", 50}, {"16", 150}}, {}},
        {"part still in production", 1, {{"128", 100}, {"256", 20}, {"16", 30}}, {}},
        {"outsourced receipt's stored material value", 2, {{"32768", 60}, {"65536", 60}}, {}},
        {"goods given back to production wait for their receipt", 2,
         {{"128", 100}, {"16", 100}, {"512", 30}}, {}},
        {"receipts bring in more than went in", 1, {{"128", 100}, {"256", 30}, {"16", 80}},
         {"produce order O: its receipts brought in 80 but its takes carried in only 70"}},
        {"value left behind in a finished order", 2, {{"128", 100}, {"1024", 50}, {"16", 100}},
         {"produce order O is finished, but 50 of the 150 its takes carried in reached none of "
          "its receipts"}},
        {"outsourced material value beyond what was sent", 1, {{"32768", 60}, {"65536", 80}},
         {"produce order O: its receipts brought in 80 but its takes carried in only 60"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Conn()->BeginTrans();
        // The order's line has received what the pages' receipts less their
        // returns hold.
        double dReceived = 0;
        for (const CPage& page : c.pages)
            dReceived += std::string(page.pszKind) == "16"    ? 1
                         : std::string(page.pszKind) == "512" ? -1
                                                               : 0;
        Build().ProduceOrder("O", {.checked = c.nOrderState});
        Build().ProduceOrderLine("O", "M", 1, dReceived, 0, "L1");
        int nPage = 0;
        for (const CPage& page : c.pages)
        {
            const CString strCode = "P" + std::to_string(++nPage);
            const bool bOutsourced = std::string(page.pszKind) == "65536";
            Build()
                .StockPage(strCode, {.typeCode = page.pszKind, .inStock = "A", .outStock = "B"})
                .StockLine(strCode, "M", "L1", 1, bOutsourced ? 0 : page.dValue)
                .Row("UPDATE InOut SET PageCode='O', Checked=1 WHERE Code=?",
                     {_variant_t(strCode.GetString())});
            if (bOutsourced)
                Build().Row("UPDATE InOutDtl SET MateValue=? WHERE InOutCode=?",
                            {_variant_t(page.dValue), _variant_t(strCode.GetString())});
        }
        std::vector<std::string> problems;
        for (const std::string& strProblem : StockReconciliationProblems(Conn()))
            if (strProblem.rfind("produce order", 0) == 0) problems.push_back(strProblem);
        EXPECT_EQ(problems, c.problems);
        Conn()->RollbackTrans();
    }
}

// Each material return is valued at the order's issued average for that
// material, whatever lot it comes back in: 10 of M issued from lot L1 at 5
// and 10 from lot L2 at 8 (6.50 a unit in the order), then 4 given back in
// lot L2. A receipt R of the order checked between the two issues took M
// at the first one's 5: the material still in production then carries
// more than the average, and the return is not judged by it. The pages
// are marked checked by hand with their journal rows in the order they
// were checked; only the return's problem is read here.
TEST_P(StockReconciliationTest, AMaterialReturnComesBackAtTheOrdersIssuedAverage)
{
    const struct
    {
        const char* pszName;
        double dReturnPrice;
        const char* pszReceiptAfter; // the page the receipt is checked after; none: no receipt
        std::vector<std::string> problems;
    } cases[] = {
        {"at the order's average", 6.5, nullptr, {}},
        {"at its lot's cost",
         8,
         nullptr,
         {"stock page P3, M comes back to order O at 8 a unit, its issued average was 6.5"}},
        {"at its lot's cost, the receipt after both issues",
         8,
         "P2",
         {"stock page P3, M comes back to order O at 8 a unit, its issued average was 6.5"}},
        {"a receipt between the issues", 6.875, "P1", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Conn()->BeginTrans();
        Build().ProduceOrder("O", {.checked = 1});
        const struct
        {
            const char* pszCode;
            const char* pszKind;
            const char* pszLot;
            double dQty, dPrice;
        } pages[] = {{"P1", "128", "L1", 10, 5},
                     {"R", "16", "L1", 2, 5},
                     {"P2", "128", "L2", 10, 8},
                     {"P3", "256", "L2", 4, c.dReturnPrice}};
        auto add = [&](const auto& page)
        {
            const bool bIn =
                std::string(page.pszKind) == "256" || std::string(page.pszKind) == "16";
            Build()
                .StockPage(page.pszCode,
                           {.typeCode = page.pszKind, .inStock = "B", .outStock = "A"})
                .StockLine(page.pszCode, "M", page.pszLot, page.dQty, page.dPrice)
                .Row("UPDATE InOut SET PageCode='O', Checked=1 WHERE Code=?",
                     {_variant_t(page.pszCode)})
                .Row("INSERT INTO StockInOutTrans(MateCode, Lot, WP, StockCode, InOutCode, "
                     "InportQty, OutportQty) VALUES('M', ?, 'AllWP', 'A', ?, ?, ?)",
                     {_variant_t(page.pszLot), _variant_t(page.pszCode),
                      _variant_t(bIn ? page.dQty : 0.0), _variant_t(bIn ? 0.0 : page.dQty)});
        };
        for (const auto& page : pages)
        {
            if (std::string(page.pszKind) == "16") continue;
            add(page);
            if (c.pszReceiptAfter && std::string(page.pszCode) == c.pszReceiptAfter) add(pages[1]);
        }
        std::vector<std::string> problems;
        for (const std::string& strProblem : StockReconciliationProblems(Conn()))
            if (strProblem.rfind("stock page P3, M comes back", 0) == 0)
                problems.push_back(strProblem);
        EXPECT_EQ(problems, c.problems);
        Conn()->RollbackTrans();
    }
}

FAB_BUSINESS_PROVIDERS(StockReconciliationTest);
} // namespace
