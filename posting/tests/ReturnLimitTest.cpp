// What a return may take back: a return page no more than its return order
// leaves open, a return order beyond what went to (came from) its partner
// only after the user says so; and a goods line that moves nothing, or
// less than nothing, is refused on every goods page but a count.
#include "common/db/SqlExec.h"
#include "posting/FixCheck.h"
#include "posting/GoodBadCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcOrderCheck.h"
#include "posting/PurcRetOutCheck.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOrderCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"

namespace
{
constexpr UINT kReturnQuestionType = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

class ReturnLimitTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        // 50 of M in W1. Customer C1 got 10 on delivery DO1 (order SO1);
        // supplier S1 sent 10 on receipt PI1 (order PO1).
        Build()
            .Stock("W1")
            .Cust("C1")
            .Supp("S1")
            .Mate("M", {.price = 2, .total = 100})
            .Lot("M", "L1", 100, 2)
            .Lot("M", "L2", 0, 2)
            .OnHand("W1", "M", "L1", 50)
            .SaleOrder("SO1", {.checked = 1, .custCode = "C1"})
            .SaleLine("SO1", "M", 10, 4)
            .StockPage("DO1", {.typeCode = "2", .outStock = "W1"})
            .StockLine("DO1", "M", "L1", 10)
            .PurcOrder("PO1", {.checked = 1, .suppCode = "S1"})
            .PurcLine("PO1", "M", 10, 3)
            .StockPage("PI1", {.typeCode = "1", .inStock = "W1"})
            .StockLine("PI1", "M", "L1", 10)
            .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='DO1'")
            .Row("UPDATE InOut SET PageCode='PO1' WHERE Code='PI1'")
            .Row("UPDATE InOutDtl SET TotalQty=10 WHERE InOutCode='PI1'");
        ASSERT_EQ(RunInTransaction(CheckSaleOut, "InOut", "DO1", 1), 1);
        ASSERT_EQ(RunInTransaction(CheckPurcIn, "InOut", "PI1", 1), 1)
            << ::testing::PrintToString(TakeBoxes());
        TakeBoxes();
    }
};

// One side of the account: sale returns against deliveries, purchase
// returns against receipts.
struct ReturnLimitSide
{
    const char* pszName;
    const char* pszOrderTable;
    CheckRoutine pfnOrder;
    CheckRoutine pfnPage;
    const char* pszPageKind;
    const char* pszPage1; // the return pages of R2
    const char* pszPage2;
    const char* pszQuestion;
    const char* pszRefusal;
};

const ReturnLimitSide kReturnLimitSides[] = {
    {"sale", "Sale", CheckSaleReturn, CheckSaleRetIn, "32", "P1", "P2",
     "Sale return R2 takes back 9 of M, but the account shows 10 delivered to customer C1, and 2 "
     "of it is on other returns already. Goods delivered before the account was started can come "
     "back too. Check the return anyway?",
     "Page P2 takes back 5 of M, but sale return R2 holds 8 of it, and its other checked return "
     "pages took back 4 already."},
    {"purchase", "Purc", CheckPurcReturn, CheckPurcRetOut, "64", "Q1", "Q2",
     "Purchase return R2 sends back 9 of M, but the account shows 10 received from supplier S1, "
     "and 2 of it is on other returns already. Goods received before the account was started can "
     "go back too. Check the return anyway?",
     "Page Q2 sends back 5 of M, but purchase return R2 holds 8 of it, and its other checked "
     "return pages sent back 4 already."},
};

TEST_P(ReturnLimitTest, AReturnOrderBeyondWhatThePartnerGotAsksWithNoAsDefault)
{
    for (const ReturnLimitSide& side : kReturnLimitSides)
    {
        SCOPED_TRACE(side.pszName);
        const bool bSale = CString(side.pszOrderTable) == "Sale";
        const CString strPrefix = bSale ? "S" : "P";
        const CString strR1 = strPrefix + "R1";
        const CString strR2 = "R2";
        // R1 returns 2 within what was delivered: no question.
        if (bSale)
            Build()
                .SaleOrder(strR1, {.typeCode = "2", .custCode = "C1"})
                .SaleLine(strR1, "M", 2, 4)
                .SaleOrder(strR2, {.typeCode = "2", .custCode = "C1"})
                .SaleLine(strR2, "M", 9, 4);
        else
            Build()
                .PurcOrder(strR1, {.typeCode = "2", .suppCode = "S1"})
                .PurcLine(strR1, "M", 2, 3)
                .PurcOrder(strR2, {.typeCode = "2", .suppCode = "S1"})
                .PurcLine(strR2, "M", 9, 3);
        ASSERT_EQ(RunInTransaction(side.pfnOrder, side.pszOrderTable, strR1, 1), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());

        // 9 more is beyond the 10 less 2: the default answer refuses it and
        // nothing is written.
        EXPECT_EQ(ChangesOfRefusal(side.pfnOrder, side.pszOrderTable, strR2, 1), "");
        EXPECT_EQ(m_boxes.GetLast().nType, kReturnQuestionType);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{side.pszQuestion});
        // Yes checks it: goods from before the account may come back.
        m_boxes.PushAnswer(IDYES);
        ASSERT_EQ(RunInTransaction(side.pfnOrder, side.pszOrderTable, strR2, 1), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{side.pszQuestion});
        // An uncheck asks nothing; 8 fits and is not asked about.
        ASSERT_EQ(RunInTransaction(side.pfnOrder, side.pszOrderTable, strR2, -1), 1);
        Exec(CString("UPDATE ") + side.pszOrderTable + "Dtl SET Qty=8 WHERE " +
             side.pszOrderTable + "Code='R2'");
        ASSERT_EQ(RunInTransaction(side.pfnOrder, side.pszOrderTable, strR2, 1), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        EXPECT_TRUE(AccountReconciles(Conn()));

        // The return pages of R2 (8 of M): the first takes back 4, the
        // second may take the other 4 and no more.
        const bool bIn = bSale;
        const CString strP1 = side.pszPage1;
        const CString strP2 = side.pszPage2;
        Build()
            .StockPage(strP1, {.typeCode = side.pszPageKind,
                               .inStock = bIn ? "W1" : "",
                               .outStock = bIn ? "" : "W1"})
            .StockLine(strP1, "M", "L1", 4)
            .StockPage(strP2, {.typeCode = side.pszPageKind,
                               .inStock = bIn ? "W1" : "",
                               .outStock = bIn ? "" : "W1"})
            .StockLine(strP2, "M", "L1", 3)
            .StockLine(strP2, "M", "L2", 2)
            .Row("UPDATE InOut SET PageCode='R2' WHERE Code IN (?, ?)",
                 {_variant_t(side.pszPage1), _variant_t(side.pszPage2)});
        ASSERT_EQ(RunInTransaction(side.pfnPage, "InOut", strP1, 1), 1);
        EXPECT_EQ(ChangesOfRefusal(side.pfnPage, "InOut", strP2, 1), "");
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{side.pszRefusal});
        Build().Row("UPDATE InOutDtl SET Qty=1 WHERE InOutCode=? AND Lot='L2'",
                    {_variant_t(side.pszPage2)});
        ASSERT_EQ(RunInTransaction(side.pfnPage, "InOut", strP2, 1), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        // An uncheck is never refused.
        ASSERT_EQ(RunInTransaction(side.pfnPage, "InOut", strP1, -1), 1);
        ASSERT_EQ(RunInTransaction(side.pfnPage, "InOut", strP2, -1), 1);
        EXPECT_TRUE(AccountReconciles(Conn()));
        ASSERT_EQ(RunInTransaction(side.pfnOrder, side.pszOrderTable, strR2, -1), 1);
        Exec(CString("DELETE FROM ") + side.pszOrderTable + "Dtl WHERE " + side.pszOrderTable +
             "Code='R2'");
        Exec(CString("DELETE FROM ") + side.pszOrderTable + " WHERE Code='R2'");
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A page of each goods kind, ready to check, each with one line of M
// whose quantities are dQty: pages named Z..., their kinds and the line
// each names in its refusal.
struct OneLineGoodsPage
{
    const char* pszTable;
    const char* pszCode;
    CheckRoutine pfn;
    const char* pszLine;
};

const OneLineGoodsPage kOneLineGoodsPages[] = {
    {"Sale", "ZSO", CheckSale, "M"},          {"Sale", "ZSR", CheckSaleReturn, "M"},
    {"Purc", "ZPO", CheckPurc, "M"},          {"Purc", "ZPR", CheckPurcReturn, "M"},
    {"InOut", "ZDO", CheckSaleOut, "M / L1"}, {"InOut", "ZRI", CheckSaleRetIn, "M / L1"},
    {"InOut", "ZPI", CheckPurcIn, "M / L1"},  {"InOut", "ZRO", CheckPurcRetOut, "M / L1"},
    {"InOut", "ZQS", CheckSaleQuick, "M / L1"}, {"InOut", "ZQP", CheckPurcQuick, "M / L1"},
    {"InOut", "ZTR", CheckInOut, "M / L1"},   {"InOut", "ZGB", CheckGoodBad, "M / L1"},
};

void BuildOneLineGoodsPages(CAccountBuilder build, double dQty)
{
    build.SaleOrder("SR1", {.checked = 1, .typeCode = "2", .custCode = "C1"})
        .SaleLine("SR1", "M", 1, 4)
        .PurcOrder("PR1", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
        .PurcLine("PR1", "M", 1, 3)
        .SaleOrder("ZSO", {.custCode = "C1"})
        .SaleLine("ZSO", "M", dQty, 4)
        .SaleOrder("ZSR", {.typeCode = "2", .custCode = "C1"})
        .SaleLine("ZSR", "M", dQty, 4)
        .PurcOrder("ZPO", {.suppCode = "S1"})
        .PurcLine("ZPO", "M", dQty, 3)
        .PurcOrder("ZPR", {.typeCode = "2", .suppCode = "S1"})
        .PurcLine("ZPR", "M", dQty, 3)
        .StockPage("ZDO", {.typeCode = "2", .outStock = "W1"})
        .StockPage("ZRI", {.typeCode = "32", .inStock = "W1"})
        .StockPage("ZPI", {.typeCode = "1", .inStock = "W1"})
        .StockPage("ZRO", {.typeCode = "64", .outStock = "W1"})
        .StockPage("ZQS", {.typeCode = "4096", .custCode = "C1", .outStock = "W1"})
        .StockPage("ZQP", {.typeCode = "8192", .suppCode = "S1", .inStock = "W1"})
        .StockPage("ZTR", {.typeCode = "4", .inStock = "W1", .outStock = "W1"})
        .StockPage("ZGB", {.typeCode = "16384", .inStock = "W1"})
        .StockPage("ZSC", {.typeCode = "8", .inStock = "W1"})
        .Row("UPDATE InOut SET PageCode='SO1' WHERE Code='ZDO'")
        .Row("UPDATE InOut SET PageCode='SR1' WHERE Code='ZRI'")
        .Row("UPDATE InOut SET PageCode='PO1' WHERE Code='ZPI'")
        .Row("UPDATE InOut SET PageCode='PR1' WHERE Code='ZRO'");
    for (const char* pszPage : {"ZDO", "ZRI", "ZPI", "ZRO", "ZQS", "ZQP", "ZTR", "ZGB", "ZSC"})
        build.StockLine(pszPage, "M", "L1", dQty);
    build.Row("UPDATE InOutDtl SET ViceQty=0, BadQty=0, TotalQty=Qty WHERE InOutCode LIKE 'Z%'");
}

TEST_P(ReturnLimitTest, AGoodsLineWithoutQuantityIsRefusedButACountKeepsIt)
{
    BuildOneLineGoodsPages(Build(), 0);
    for (const auto& page : kOneLineGoodsPages)
    {
        SCOPED_TRACE(page.pszCode);
        EXPECT_EQ(ChangesOfRefusal(page.pfn, page.pszTable, page.pszCode, 1), "");
        EXPECT_EQ(TakeBoxes(),
                  std::vector<std::string>{std::string("Page ") + page.pszCode + ": the line of " +
                                           page.pszLine +
                                           " has quantity 0. Enter its quantity, or delete the "
                                           "line."});
    }
    // A bad quantity alone is a move.
    Exec("UPDATE InOutDtl SET BadQty=1 WHERE InOutCode='ZRI'");
    ASSERT_EQ(RunInTransaction(CheckSaleRetIn, "InOut", "ZRI", 1), 1);
    // A count of 0 is a counted figure.
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "ZSC", 1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Each goods kind says which way its goods go (a delivery out of its stock,
// a transfer from its out-stock into its in-stock, a good/bad exchange from
// good to bad in one column and back in the other); a line of -5 would move
// them the other way past the tests of that way: a delivery of -5 after DO1
// took 10 back from the customer beyond any return (on hand 50 -> 55, the
// customer credited). Such a line is refused like a line of 0, naming it,
// and so are the kinds that keep a line of 0 (opening stock, fixing pages).
// A stock check's line is the difference the count found and keeps its
// sign.
TEST_P(ReturnLimitTest, AGoodsLineBelowZeroIsRefusedButACountsDifferenceKeepsItsSign)
{
    BuildOneLineGoodsPages(Build(), -5);
    Build()
        .StockPage("ZOS", {.typeCode = "2048", .inStock = "W1"})
        .StockPage("ZFI", {.custCode = "C1", .inStock = "W1"})
        .StockPage("ZFO", {.custCode = "C1", .outStock = "W1"})
        .StockLine("ZOS", "M", "L1", 0)
        .StockLine("ZFI", "M", "L1", 1)
        .StockLine("ZFO", "M", "L1", 1)
        .Row("UPDATE InOutDtl SET BadQty=-5 WHERE InOutCode IN ('ZOS','ZFI')")
        .Row("UPDATE InOutDtl SET Qty=-5 WHERE InOutCode='ZFO'");
    std::vector<OneLineGoodsPage> pages(std::begin(kOneLineGoodsPages),
                                        std::end(kOneLineGoodsPages));
    pages.push_back({"InOut", "ZOS", CheckStockInit, "M / L1"});
    pages.push_back({"InOut", "ZFI", CheckFixIn, "M / L1"});
    pages.push_back({"InOut", "ZFO", CheckFixOut, "M / L1"});
    const std::string strStockBefore = Text("SELECT Qty FROM OnHand WHERE MateCode='M'");
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.pszCode);
        EXPECT_EQ(ChangesOfRefusal(page.pfn, page.pszTable, page.pszCode, 1), "");
        EXPECT_EQ(TakeBoxes(),
                  std::vector<std::string>{std::string("Page ") + page.pszCode + ": the line of " +
                                           page.pszLine +
                                           " has a quantity below 0. Enter the quantity it "
                                           "moves, or delete the line."});
    }
    EXPECT_EQ(Text("SELECT Qty FROM OnHand WHERE MateCode='M'"), strStockBefore);
    // The count found 5 fewer than the books held; its uncheck puts them back.
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "ZSC", 1), 1);
    EXPECT_EQ(Text("SELECT Qty FROM OnHand WHERE MateCode='M'"), "45");
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "ZSC", -1), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

FAB_BUSINESS_PROVIDERS(ReturnLimitTest);
} // namespace
