// The production receipt follow-ons: finished work into produce-in pages
// per workroom and stock run, outsourcing orders into one receipt page;
// quantities received, rounding, dates, the state test, refusals, the list
// commands and the rollback at every statement.
#include "posting/ExtProduceGoodsCheck.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/ProductionCommand.h"
#include "transmit/tests/ProductionFixture.h"

namespace
{
const char* const kNoProduceIn = "The Produce In pages were generated before.";
const char* const kNothingFinished =
    "Nothing is finished at the last work procedure yet: there is nothing to receive.";
const char* const kNoExtProduceIn = "The outsourced Produce In pages were generated before.";
const char* const kQuestion = "The new pages are made. Open the last one now?";

// Products P1 and P3 in stock A, P2 in stock B. Produce order PT1 is not
// checked; outsourcing order EP1 (checked, outsourcer X1) ends on
// 2004-04-01.
class ReceiptTransmitTest : public ProductionTest
{
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("P1", {.stockCode = "A", .fromType = 1})
            .Mate("P2", {.stockCode = "B", .fromType = 1})
            .Mate("P3", {.stockCode = "A", .fromType = 1})
            .ProduceOrder("PT1", {.suppCode = "W0"})
            .ProduceOrder("EP1", {.checked = 1, .typeCode = "1", .suppCode = "X1"})
            .Row("UPDATE ProduceOrder SET EndDate='2004-04-01' WHERE Code='EP1'");
    }

    // A work-procedure progress row of the order, all it was sent to make
    // finished good unless dFinished says otherwise; no finish date when
    // pszFinishDate is null.
    void Progress(const CString& strOrder, const CString& strSale, const CString& strMate,
                  const CString& strLot, const CString& strWP, const CString& strWorkroom,
                  double dToProduce, const char* pszFinishDate, double dFinished = -1)
    {
        Build().Row(
            "INSERT INTO ProduceFinishDtl(ProduceOrderCode, SaleCode, MateCode, Lot, WP, "
            "Workroom, ToProduceQty, FinishedGood, FinishDate) VALUES(?, ?, ?, ?, ?, ?, ?, ?, " +
                (pszFinishDate ? "'" + CString(pszFinishDate) + "'" : CString("NULL")) + ")",
            {_variant_t(strOrder), _variant_t(strSale), _variant_t(strMate), _variant_t(strLot),
             _variant_t(strWP), _variant_t(strWorkroom), _variant_t(dToProduce),
             _variant_t(dFinished < 0 ? dToProduce : dFinished)});
    }
    BOOL ProduceIn(const CString& strOrder, CString& strMade)
    {
        CPageTransmit transmit;
        return transmit.FinishToProduceIn(strOrder, strMade, 0);
    }
    BOOL ExtProduceIn(const CString& strOrder, CString& strMade)
    {
        CPageTransmit transmit;
        return transmit.OrderDtlToProduceIn(strOrder, strMade, 1);
    }
    // The made pages: code, date, source, out stock, in stock, kind.
    std::vector<std::string> Pages()
    {
        std::vector<std::string> pages;
        for (std::string page :
             Rows("SELECT Code, InOutDate, PageCode, OutStock, InStock, TypeCode FROM InOut "
                  "WHERE Code NOT LIKE 'OLD%' ORDER BY Code"))
        {
            // The date without a time of day.
            const size_t nDate = page.find('|') + 1;
            if (page.compare(nDate, 6, "<null>") != 0)
                page.erase(nDate + 10, page.find('|', nDate) - nDate - 10);
            pages.push_back(page);
        }
        return pages;
    }
    // The made lines: page, sale code, product, lot, work procedure, quantity.
    std::vector<std::string> Lines()
    {
        return Rows("SELECT InOutCode, SaleCode, MateCode, Lot, WP, Qty FROM InOutDtl WHERE "
                    "InOutCode NOT LIKE 'OLD%' ORDER BY InOutCode, MateCode, Lot, SaleCode");
    }
};

TEST_P(ReceiptTransmitTest, FinishedWorkMakesOnePagePerWorkroomAndStockRun)
{
    // Each row is received with its own quantity to produce; the order is
    // not checked and still received.
    Progress("PT1", "S2", "P1", "L1", "WELD", "W2", 6, "2004-03-05");
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    Progress("PT1", "", "P3", "L1", "WELD", "W1", 4, "2004-03-02");
    Progress("PT1", "", "P2", "L2", "WELD", "W1", 5, "2004-03-03");
    CString strMade;
    EXPECT_TRUE(ProduceIn("PT1", strMade));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(strMade, "PRI0003");
    EXPECT_EQ(Pages(), (std::vector<std::string>{"PRI0001|2004-03-01|PT1|W1|A|16",
                                                 "PRI0002|2004-03-03|PT1|W1|B|16",
                                                 "PRI0003|2004-03-05|PT1|W2|A|16"}));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"PRI0001||P1|L1|AllWP|10", "PRI0001||P3|L1|AllWP|4",
                                        "PRI0002||P2|L2|AllWP|5", "PRI0003|S2|P1|L1|AllWP|6"}));
    EXPECT_EQ(Rows("SELECT DISTINCT EmplCode, Notes, Checked FROM InOut"),
              std::vector<std::string>{"<null>|<null>|0"});

    strMade = "kept";
    EXPECT_FALSE(ProduceIn("PT1", strMade));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoProduceIn});
    EXPECT_EQ(Count("InOut"), 3);
}

TEST_P(ReceiptTransmitTest, OnlyWhatTheLastStepFinishedIsReceived)
{
    // Sent to make 10 at the last step, nothing finished yet; then 6.
    Progress("PT1", "", "P1", "L1", "CUT", "W1", 10, "2004-03-01", 10);
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01", 0);
    CString strMade;
    EXPECT_FALSE(ProduceIn("PT1", strMade));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNothingFinished});
    EXPECT_EQ(Count("InOut"), 0);
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=6 WHERE WP='WELD'");
    EXPECT_TRUE(ProduceIn("PT1", strMade));
    EXPECT_EQ(Lines(), std::vector<std::string>{"PRI0001||P1|L1|AllWP|6"});
    EXPECT_FALSE(ProduceIn("PT1", strMade));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoProduceIn});
}

TEST_P(ReceiptTransmitTest, EachItemsFinishedProductMeetsWhatWasReceivedOfIt)
{
    // Two sale orders' items of P1 in W1, and earlier receipts: of S1's P1
    // L1 as the finished product from W1 (counted for S1 only), of another
    // lot, work procedure or workroom (not counted).
    Progress("PT1", "S1", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    Progress("PT1", "S2", "P1", "L1", "WELD", "W1", 5, "2004-03-01");
    for (const double dReceived : {0.0, 12.0})
    {
        SCOPED_TRACE(dReceived);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        if (dReceived > 0)
        {
            EarlierLine("OLD1", 16, "PT1", "P1", "L1", dReceived, "", "AllWP", "W1");
            Exec("UPDATE InOutDtl SET SaleCode='S1' WHERE InOutCode='OLD1'");
        }
        EarlierLine("OLD2", 16, "PT1", "P1", "L9", 100, "", "AllWP", "W1");
        EarlierLine("OLD3", 16, "PT1", "P1", "L1", 100, "", "WELD", "W1");
        EarlierLine("OLD4", 16, "PT1", "P1", "L1", 100, "", "AllWP", "W9");
        CString strMade;
        EXPECT_TRUE(ProduceIn("PT1", strMade));
        EXPECT_EQ(Lines(), dReceived > 0 ? std::vector<std::string>{"PRI0001|S2|P1|L1|AllWP|5"}
                                         : (std::vector<std::string>{"PRI0001|S1|P1|L1|AllWP|10",
                                                                     "PRI0001|S2|P1|L1|AllWP|5"}));
        Conn()->RollbackTrans();
    }
}

TEST_P(ReceiptTransmitTest, ReceivedRestsRoundHalfUpToTheProductsDecimals)
{
    const std::pair<double, const char*> cases[] = {{9.996, nullptr}, {9.995, "0.01"}};
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    for (const auto& [dReceived, pszLine] : cases)
    {
        SCOPED_TRACE(dReceived);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        EarlierLine("OLD1", 16, "PT1", "P1", "L1", dReceived, "", "AllWP", "W1");
        CString strMade;
        EXPECT_EQ(ProduceIn("PT1", strMade), pszLine != nullptr);
        EXPECT_EQ(Column("SELECT Qty FROM InOutDtl WHERE InOutCode<>'OLD1'"),
                  pszLine ? std::vector<std::string>{pszLine} : std::vector<std::string>());
        TakeBoxes();
        Conn()->RollbackTrans();
    }
}

TEST_P(ReceiptTransmitTest, APageTakesTheDateOfTheRowThatGaveItsFirstLine)
{
    // P1 in W1 is received already, so P3's row begins the page; a row
    // without a finish date makes a page without a date.
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    Progress("PT1", "", "P3", "L1", "WELD", "W1", 4, "2004-03-02");
    Progress("PT1", "S3", "P1", "L1", "WELD", "W3", 2, nullptr);
    EarlierLine("OLD1", 16, "PT1", "P1", "L1", 10, "", "AllWP", "W1");
    CString strMade;
    EXPECT_TRUE(ProduceIn("PT1", strMade));
    EXPECT_EQ(Pages(), (std::vector<std::string>{"PRI0001|2004-03-02|PT1|W1|A|16",
                                                 "PRI0002|<null>|PT1|W3|A|16"}));
}

TEST_P(ReceiptTransmitTest, ARefusedLineFailsTheWholeRun)
{
    // The second page's lot is longer than a stock-page line holds.
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    Progress("PT1", "S2", "P1", "LOT-123456789", "WELD", "W2", 2, "2004-03-01");
    const CTableSnapshot before = SnapshotTables(Conn());
    CString strMade;
    EXPECT_FALSE(ProduceIn("PT1", strMade));
    EXPECT_EQ(strMade, "");
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], kNoProduceIn);
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

TEST_P(ReceiptTransmitTest, AnOutsourcingOrderMakesOneReceiptPage)
{
    // Lines of products in stocks B and A; P1 under two lots is one item.
    OrderLine("EP1", "S1", "P2", "AllWP", 5, "L1");
    OrderLine("EP1", "S1", "P1", "AllWP", 3, "L1");
    OrderLine("EP1", "S1", "P1", "AllWP", 2, "L2");
    OrderLine("EP1", "S2", "P3", "WELD", 4, "L2");
    for (const bool bP2Received : {false, true})
    {
        SCOPED_TRACE(bP2Received ? "the first product received" : "nothing received");
        ASSERT_GE(Conn()->BeginTrans(), 1);
        // Earlier receipts of P1 of S1 (of either lot) count for both its
        // lines in turn.
        EarlierLine("OLD1", 65536, "EP1", "P1", "L2", 4);
        Exec("UPDATE InOutDtl SET SaleCode='S1' WHERE InOutCode='OLD1'");
        if (bP2Received)
        {
            EarlierLine("OLD2", 65536, "EP1", "P2", "L1", 5);
            Exec("UPDATE InOutDtl SET SaleCode='S1' WHERE InOutCode='OLD2'");
        }
        CString strMade;
        EXPECT_TRUE(ExtProduceIn("EP1", strMade));
        EXPECT_EQ(strMade, "EPI0001");
        EXPECT_EQ(Pages(),
                  std::vector<std::string>{bP2Received ? "EPI0001|2004-04-01|EP1|X1|A|65536"
                                                       : "EPI0001|2004-04-01|EP1|X1|B|65536"});
        std::vector<std::string> lines = {"EPI0001|S1|P1|L2|AllWP|1"};
        if (!bP2Received) lines.push_back("EPI0001|S1|P2|L1|AllWP|5");
        lines.push_back("EPI0001|S2|P3|L2|WELD|4");
        EXPECT_EQ(Lines(), lines);

        EXPECT_FALSE(ExtProduceIn("EP1", strMade));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoExtProduceIn});
        Conn()->RollbackTrans();
    }
}

TEST_P(ReceiptTransmitTest, AnOutsourcingLineWithoutWorkProcedureIsReceivedAsTheWholeProduct)
{
    // Stored before without a work procedure: the goods come in as the
    // finished product, their check finds the order line (its charge and
    // its received quantity), and there is one on-hand cell.
    Build().Supp("X1");
    OrderLine("EP1", "S1", "P1", "", 5, "L1");
    Exec("UPDATE ProduceOrderDtl SET Price=2 WHERE ProduceOrderCode='EP1'");
    CString strMade;
    ASSERT_TRUE(ExtProduceIn("EP1", strMade));
    EXPECT_EQ(Lines(), std::vector<std::string>{"EPI0001|S1|P1|L1|AllWP|5"});
    Exec("UPDATE InOut SET InOutDate='2004-01-15'"); // into the account's period
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", strMade, 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Rows("SELECT StockCode, WP, Qty FROM OnHand WHERE MateCode='P1'"),
              std::vector<std::string>{"A|AllWP|5"});
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='EP1'"), 5);
    EXPECT_EQ(Number("SELECT Balance FROM Supp WHERE Code='X1'"), 10);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ReceiptTransmitTest, AnOutsourcingOrderNotCheckedIsRefused)
{
    OrderLine("EP1", "S1", "P1", "AllWP", 5);
    const std::pair<int, const char*> cases[] = {
        {0, "Page EP1 is not CHECKED, can't be sent again!"},
        {-1, "Page EP1 is StopExecuted, can't be sent again!"},
    };
    for (const auto& [nChecked, pszBox] : cases)
    {
        SCOPED_TRACE(nChecked);
        Build().Row("UPDATE ProduceOrder SET Checked=? WHERE Code='EP1'", {_variant_t(nChecked)});
        CString strMade;
        EXPECT_FALSE(ExtProduceIn("EP1", strMade));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{pszBox});
        EXPECT_EQ(Count("InOut"), 0);
    }
}

TEST_P(ReceiptTransmitTest, ListCommandsEndAtTheFirstFailureAndOfferThePageMadeLast)
{
    Build()
        .ProduceOrder("PT2", {.suppCode = "W0"})
        .ProduceOrder("PT3", {.suppCode = "W0"})
        .ProduceOrder("EP2", {.checked = 1, .typeCode = "1", .suppCode = "X1"});
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    Progress("PT3", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    OrderLine("EP1", "S1", "P1", "AllWP", 5);
    App().GetAllowment()[30] = 1; // Read on produce-in pages
    App().GetAllowment()[48] = 1;
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    // PT2 has nothing finished: it says so and ends the run.
    EXPECT_TRUE(RunTransmitCommand(FinishToProduceInCommand(), {"PT1", "PT2", "PT3"}, &m_opener));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kNothingFinished, kQuestion}));
    EXPECT_EQ(Count("InOut"), 1);
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(RunTransmitCommand(OrderDtlToProduceInCommand(), {"EP1"}, &m_opener));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kQuestion});
    EXPECT_EQ(m_opener.calls,
              (std::vector<std::string>{"CProduceInView|CProduceInDlg|PRI0001",
                                        "CExtProduceInView|CExtProduceInDlg|EPI0001"}));

    // Nothing made: no question.
    EXPECT_FALSE(RunTransmitCommand(OrderDtlToProduceInCommand(), {"EP1", "EP2"}, &m_opener));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoExtProduceIn});
}

TEST_P(ReceiptTransmitTest, QuotesInCodes)
{
    Build()
        .Mate("P'1", {.stockCode = "A'1"})
        .ProduceOrder("PT'9", {.suppCode = "W0"})
        .ProduceOrder("EP'9", {.checked = 1, .typeCode = "1", .suppCode = "X'1"});
    Progress("PT'9", "S'1", "P'1", "L'1", "W'P", "W'1", 2, "2004-03-01");
    OrderLine("EP'9", "S'1", "P'1", "W'P", 3, "L'1");
    CString strMade;
    EXPECT_TRUE(ProduceIn("PT'9", strMade));
    EXPECT_TRUE(ExtProduceIn("EP'9", strMade));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_EQ(Pages(), (std::vector<std::string>{"EPI0001|<null>|EP'9|X'1|A'1|65536",
                                                 "PRI0001|2004-03-01|PT'9|W'1|A'1|16"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"EPI0001|S'1|P'1|L'1|W'P|3",
                                                 "PRI0001|S'1|P'1|L'1|AllWP|2"}));
}

TEST_P(ReceiptTransmitTest, RollbackAtEveryStatement)
{
    // Earlier receipts of part of each source, so each received quantity
    // read changes what is made.
    Progress("PT1", "", "P1", "L1", "WELD", "W1", 10, "2004-03-01");
    Progress("PT1", "", "P3", "L1", "WELD", "W1", 4, "2004-03-02");
    Progress("PT1", "", "P2", "L2", "WELD", "W1", 5, nullptr);
    EarlierLine("OLD1", 16, "PT1", "P1", "L1", 3, "", "AllWP", "W1");
    OrderLine("EP1", "S1", "P2", "AllWP", 5, "L1");
    OrderLine("EP1", "S1", "P1", "AllWP", 3, "L1");
    EarlierLine("OLD2", 65536, "EP1", "P2", "L1", 1);
    Exec("UPDATE InOutDtl SET SaleCode='S1' WHERE InOutCode='OLD2'");
    const std::pair<const char*, std::function<int()>> runs[] = {
        {"finished work",
         [&]
         {
             CString strMade = "before";
             const BOOL bMade = ProduceIn("PT1", strMade);
             if (!bMade)
             {
                 EXPECT_EQ(strMade, "");
             }
             return bMade;
         }},
        {"outsourcing order",
         [&]
         {
             CString strMade = "before";
             const BOOL bMade = ExtProduceIn("EP1", strMade);
             if (!bMade)
             {
                 EXPECT_EQ(strMade, "");
             }
             return bMade;
         }},
    };
    for (const auto& [pszName, run] : runs)
    {
        SCOPED_TRACE(pszName);
        EXPECT_GT(ExpectRollbackAtEveryStatement(run), 10);
    }
}

FAB_BUSINESS_PROVIDERS(ReceiptTransmitTest);
} // namespace
