// A product made in house at one step of its routing and outsourced at the
// next, through the generated pages: the produce order's issue, the step's
// receipt, the outsourcing order made from the progress row, its material
// list and issues, its receipt; both orders finish with nothing left in
// production, and everything unchecks back.
//
// The fixture: TABLE is routed WP-CUT (in house, workroom W1), then WP-ASM
// (outsourced to SU-01); its bill takes 4 BOARD at WP-CUT and 16 SCREW at
// WP-ASM. On hand in ST-RAW: 100 BOARD at 12.70 and 1,000 SCREW at 0.35.
// Produce order PT0001 (workroom W1) makes 10 TABLE into ST-FG.
#include "ProductionTest.h"

#include "common/business/MaterialList.h"
#include "modules/production/ProduceFinish.h"
#include "modules/production/WPCommands.h"
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/TakeMateCheck.h"
#include "posting/ValueThroughProduction.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/PageTransmit.h"

namespace
{
using Strings = std::vector<std::string>;

class COfferRecorder : public IMadePageOpener
{
public:
    void OpenMadePage(LPCTSTR, LPCTSTR, const CString&) override {}
};

class OutsourcedStepTest : public ProductionTest
{
protected:
    void SetUpAccount() override
    {
        ProductionTest::SetUpAccount();
        Exec("UPDATE UserInfo SET Produce_To_PO=0");
        Build()
            .Stock("ST-RAW")
            .Stock("ST-FG")
            .Stock("W1")
            .Supp("SU-01")
            .Mate("BOARD", {.stockCode = "ST-RAW", .price = 12.7, .total = 1270})
            .Mate("SCREW", {.stockCode = "ST-RAW", .qtyDot = 0, .price = 0.35, .total = 350})
            .Mate("TABLE", {.stockCode = "ST-FG", .price = 0, .fromType = 1})
            .Lot("BOARD", "P01", 1270, 12.7)
            .Lot("SCREW", "P01", 350, 0.35)
            .Lot("TABLE", "P01", 0, 0)
            .OnHand("ST-RAW", "BOARD", "P01", 100)
            .OnHand("ST-RAW", "SCREW", "P01", 1000)
            .ProduceOrder("PT0001", {.checked = 1, .suppCode = "W1"})
            .ProduceOrderLine("PT0001", "TABLE", 10)
            .WorkProcedure("WP-CUT")
            .WorkProcedure("WP-ASM")
            .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES("
                 "'TABLE', 'WP-CUT', 0, 'W1', '')")
            .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES("
                 "'TABLE', 'WP-ASM', 1, '', 'SU-01')")
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('TABLE', "
                 "'BOARD', 4, 0, 'WP-CUT')")
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('TABLE', "
                 "'SCREW', 16, 0, 'WP-ASM')");
        for (const auto& [pszWP, nType, pszWorkroom, pszSupp] :
             {std::tuple{"WP-CUT", 0, "W1", ""}, std::tuple{"WP-ASM", 1, "", "SU-01"}})
            Build().Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, "
                        "ProduceType, Workroom, ExtSupp, BeginDate, FinishDate, "
                        "InFactFinishDate, ToProduceQty, Checked) VALUES('PT0001', 'TABLE', "
                        "'P01', ?, ?, ?, ?, '2004-01-05', '2004-01-20', '2004-01-15', 10, 1)",
                        {_variant_t(pszWP), _variant_t(nType), _variant_t(pszWorkroom),
                         _variant_t(pszSupp)});
    }

    // The progress row of PT0001 at the work procedure, as its grid reads it.
    CWPProgressRow Row(const char* pszWP)
    {
        CWPProgressRow row;
        row.strOrderCode = "PT0001";
        row.strMateCode = "TABLE";
        row.strLot = "P01";
        row.strWP = pszWP;
        row.strBeginDate = "2004-01-05";
        row.strFinishDate = "2004-01-20";
        row.strInFactFinishDate = "2004-01-15";
        row.nProduceType =
            Number(CString("SELECT ProduceType FROM ProduceFinishDtl WHERE WP='") + pszWP + "'");
        row.strWorkroom = row.nProduceType == 0 ? "W1" : "";
        row.strExtSupp =
            Text(CString("SELECT ExtSupp FROM ProduceFinishDtl WHERE WP='") + pszWP + "'").c_str();
        row.dToProduceQty = 10;
        row.dFinishedGood =
            Number(CString("SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='") + pszWP + "'");
        return row;
    }
    // The pages made since the last call, checked in the order given, each
    // dated into the account's period.
    void CheckNew(CheckRoutine pfn, const char* pszKind)
    {
        Exec("UPDATE InOut SET InOutDate='2004-01-15'");
        for (const std::string& strCode :
             Column(CString("SELECT Code FROM InOut WHERE Checked=0 AND TypeCode='") + pszKind +
                    "' ORDER BY Code"))
        {
            ASSERT_EQ(RunInTransaction(pfn, "InOut", strCode.c_str(), 1), 1)
                << strCode << ::testing::PrintToString(TakeBoxes());
            m_checked.emplace_back(pfn, strCode);
        }
    }
    // The lines of the order's pages of the kind: material, work procedure,
    // quantity.
    Strings Lines(const char* pszOrder, const char* pszKind)
    {
        return Column(CString("SELECT InOutDtl.MateCode || '|' || InOutDtl.WP || '|' || "
                              "CAST(CAST(InOutDtl.Qty AS INTEGER) AS VARCHAR(20)) FROM InOutDtl "
                              "INNER JOIN InOut ON InOutDtl.InOutCode=InOut.Code WHERE "
                              "InOut.PageCode='") +
                      pszOrder + "' AND InOut.TypeCode='" + pszKind +
                      "' ORDER BY InOutDtl.MateCode");
    }
    Strings MaterialList(const CString& strOrder)
    {
        return Column("SELECT MateCode || '|' || CAST(CAST(Total AS INTEGER) AS VARCHAR(20)) FROM "
                      "ProduceMate WHERE ProduceOrderCode='" +
                      strOrder + "' ORDER BY MateCode");
    }

    // PT0001's issue of 40 BOARD and WP-CUT's receipt of the 10 cut tables,
    // generated and checked.
    void IssueAndCut()
    {
        ASSERT_EQ(RebuildProduceMate("PT0001"), RebuildResult::Done);
        EXPECT_EQ(MaterialList("PT0001"), (Strings{"BOARD|40"}));
        int nPages = 0;
        std::vector<CString> made;
        ASSERT_TRUE(CPageTransmit().GenerateTakeMateByWP("", "PT0001", nPages, 0, made));
        EXPECT_EQ(Lines("PT0001", "128"), (Strings{"BOARD|AllWP|40"}));
        CheckNew(CheckTakeMate, "128");
        Exec("UPDATE ProduceFinishDtl SET FinishedGood=10, FinishedQty=10 WHERE WP='WP-CUT'");
        ASSERT_TRUE(TransmitWPToProduceIn(Row("WP-CUT"), &m_opener));
        CheckNew(CheckProduceIn, "16");
    }
    // The outsourcing order for WP-ASM made from its progress row (2.00 a
    // table, 160 SCREW on its material list), its issues of the cut tables
    // and the screws, and its receipt, generated and checked. An outsourcer
    // given names the one the user picks on the order in place of the
    // routing's.
    void SendOutAndReceive(CString& strExt, CString& strReceipt, const char* pszOutsourcer = "")
    {
        ASSERT_TRUE(GenerateExtProduce(Row("WP-ASM")));
        strExt = Text("SELECT Code FROM ProduceOrder WHERE TypeCode='1'").c_str();
        Exec("UPDATE ProduceOrderDtl SET Price=2 WHERE ProduceOrderCode='" + strExt + "'");
        if (*pszOutsourcer)
            Exec(CString("UPDATE ProduceOrder SET WorkroomCode='") + pszOutsourcer +
                 "' WHERE Code='" + strExt + "'");
        ASSERT_EQ(RebuildExtProduceMate(strExt), RebuildResult::Done);
        EXPECT_EQ(MaterialList(strExt), (Strings{"SCREW|160"}));
        ASSERT_EQ(RunInTransaction(CheckExtProduce, "ProduceOrder", strExt, 1), 1)
            << ::testing::PrintToString(TakeBoxes());
        int nPages = 0;
        ASSERT_TRUE(CPageTransmit().ExtProduceToExtTakeWPProd("", strExt, nPages, 1));
        ASSERT_TRUE(CPageTransmit().GenerateExtTakeMate("", strExt, nPages, 1));
        EXPECT_EQ(Lines(strExt, "32768"), (Strings{"SCREW|AllWP|160", "TABLE|WP-CUT|10"}));
        CheckNew(CheckExtTakeMate, "32768");
        ASSERT_TRUE(CPageTransmit().OrderDtlToProduceIn(strExt, strReceipt, 1));
        CheckNew(CheckExtProduceIn, "65536");
        TakeBoxes();
    }
    // Every page checked, taken back last first, the books reconciling
    // after each.
    void UncheckAll()
    {
        for (auto it = m_checked.rbegin(); it != m_checked.rend(); ++it)
        {
            ASSERT_EQ(RunInTransaction(it->first, "InOut", it->second.c_str(), -1), 1)
                << it->second << ::testing::PrintToString(TakeBoxes());
            ASSERT_TRUE(AccountReconciles(Conn())) << it->second;
        }
    }
    // Writes XR, an outsourced return of one WP-ASM table to the outsourcer
    // of strExt, and checks it.
    void ReturnOneTable(const CString& strExt)
    {
        Build()
            .StockPage("XR", {.typeCode = "131072", .inStock = "SU-01", .outStock = "ST-FG"})
            .Row("UPDATE InOut SET PageCode=? WHERE Code='XR'", {_variant_t(strExt.GetString())})
            .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty) VALUES('XR', 'TABLE', "
                 "'P01', 'WP-ASM', 1)");
        ASSERT_EQ(RunInTransaction(CheckExtProduceRet, "InOut", "XR", 1), 1)
            << ::testing::PrintToString(TakeBoxes());
    }
    // TABLE's on-hand cells that hold goods: work procedure and quantity.
    Strings TableCells()
    {
        return Column("SELECT WP || '|' || CAST(CAST(Qty AS INTEGER) AS VARCHAR(20)) FROM OnHand "
                      "WHERE MateCode='TABLE' AND Qty<>0 ORDER BY WP");
    }

    COfferRecorder m_opener;
    std::vector<std::pair<CheckRoutine, std::string>> m_checked;
};

// The worked example: PT0001 issues 40 BOARD (508.00) and nothing of the
// outsourced step; WP-CUT's 10 half-made tables come in at 508.00; the
// outsourcing order for WP-ASM lists 160 SCREW only, is sent the 10 tables
// and 160 SCREW (56.00) and charges 2.00 a table; its receipt brings the
// 10 tables in at 58.40 and finishes both orders, nothing left in either.
TEST_P(OutsourcedStepTest, OneStepSentOutIsIssuedOnceAndBothOrdersFinish)
{
    IssueAndCut();
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 508, 0.005);
    CString strExt, strReceipt;
    SendOutAndReceive(strExt, strReceipt);
    EXPECT_NEAR(
        Number("SELECT MateValue + Qty * Price FROM InOutDtl WHERE InOutCode='" + strReceipt + "'"),
        584, 0.005);

    // Both orders are finished and hold nothing; the step is done, and
    // there is nothing more to receive for it.
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='" + strExt + "'"), 2);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 2);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PT0001'"), 10);
    EXPECT_EQ(Number("SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='WP-ASM'"), 10);
    for (const CString& strOrder : {CString("PT0001"), strExt})
    {
        double dLeft = 0;
        ASSERT_TRUE(ReadOrderValueLeft(strOrder, "", dLeft));
        EXPECT_NEAR(dLeft, 0, 0.005) << strOrder.str();
    }
    EXPECT_FALSE(TransmitWPToProduceIn(Row("WP-ASM"), &m_opener));
    TakeBoxes();
    EXPECT_EQ(Column("SELECT MateCode || '|' || CAST(CAST(Qty AS INTEGER) AS VARCHAR(20)) FROM "
                     "OnHand WHERE StockCode='ST-RAW' ORDER BY MateCode"),
              (Strings{"BOARD|60", "SCREW|840"}));
    EXPECT_NEAR(Number("SELECT SUM(Qty) FROM OnHand WHERE MateCode='TABLE'"), 10, 1e-9);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 584, 0.005);
    EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='SU-01'"), 20, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Taken back page by page, last first: both orders reopen and the
    // stock is as it was.
    UncheckAll();
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 1);
    EXPECT_EQ(Number("SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='WP-ASM'"), 0);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PT0001'"), 0);
    EXPECT_NEAR(Number("SELECT SUM(Total) FROM MateLot"), 1620, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The assembly is TABLE's last step: the tables the outsourcer brings in
// are finished tables and stand with the finished goods ("AllWP"), not
// under WP-ASM, with their value: 584.00 for the 10, 58.40 a table, none
// of it step goods' value. A table sent back to the outsourcer, or counted
// short, leaves from there at 58.40, and each uncheck puts back what its
// check took, where it took it.
TEST_P(OutsourcedStepTest, AnOutsourcedLastStepsGoodsComeInAsFinishedGoods)
{
    const auto expectLot = [&](double dTotal, const char* pszWhen)
    {
        SCOPED_TRACE(pszWhen);
        EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), dTotal, 0.005);
        EXPECT_NEAR(Number("SELECT StepTotal FROM MateLot WHERE MateCode='TABLE'"), 0, 0.005);
        EXPECT_NEAR(Number("SELECT Price FROM MateLot WHERE MateCode='TABLE'"), 58.4, 1e-6);
        EXPECT_NEAR(Number("SELECT Price FROM Mate WHERE Code='TABLE'"), 58.4, 1e-6);
        EXPECT_TRUE(AccountReconciles(Conn()));
    };
    IssueAndCut();
    EXPECT_EQ(TableCells(), Strings{"WP-CUT|10"});
    CString strExt, strReceipt;
    SendOutAndReceive(strExt, strReceipt);
    EXPECT_EQ(TableCells(), Strings{"AllWP|10"});
    EXPECT_EQ(Text("SELECT WP FROM InOutDtl WHERE InOutCode='" + strReceipt + "'"), "WP-ASM");
    expectLot(584, "received");

    ReturnOneTable(strExt);
    EXPECT_EQ(TableCells(), Strings{"AllWP|9"});
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='XR'"), 58.4, 1e-6);
    expectLot(525.6, "one sent back");
    ASSERT_EQ(RunInTransaction(CheckExtProduceRet, "InOut", "XR", -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    expectLot(584, "the return taken back");

    Build()
        .StockPage("SC", {.typeCode = "8", .inStock = "ST-FG"})
        .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty) VALUES('SC', 'TABLE', "
             "'P01', 'AllWP', -1)");
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "SC", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    expectLot(525.6, "one counted short");
    ASSERT_EQ(RunInTransaction(CheckStockCheck, "InOut", "SC", -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    expectLot(584, "the count taken back");

    UncheckAll();
    EXPECT_EQ(TableCells(), Strings{});
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The routing is edited after the tables came in: WP-ASM is no longer the
// last step. The tables still stand with the finished goods where the
// receipt put them; a return sends them back from there, and every uncheck
// takes back exactly what its check posted, from that cell.
TEST_P(OutsourcedStepTest, EditingTheRoutingAfterAReceiptMovesNoGoods)
{
    IssueAndCut();
    CString strExt, strReceipt;
    SendOutAndReceive(strExt, strReceipt);
    ASSERT_EQ(TableCells(), Strings{"AllWP|10"});
    Build().Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES("
                "'TABLE', 'WP-PAINT', 0, 'W1', '')");

    ReturnOneTable(strExt);
    EXPECT_EQ(TableCells(), Strings{"AllWP|9"});
    EXPECT_TRUE(AccountReconciles(Conn()));
    ASSERT_EQ(RunInTransaction(CheckExtProduceRet, "InOut", "XR", -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(TableCells(), Strings{"AllWP|10"});
    EXPECT_TRUE(AccountReconciles(Conn()));

    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", strReceipt, -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    m_checked.pop_back();
    EXPECT_EQ(TableCells(), Strings{});
    EXPECT_TRUE(AccountReconciles(Conn()));

    // Checked again under the edited routing, the tables are WP-ASM's
    // goods; with the routing put back, the uncheck still takes them from
    // there.
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", strReceipt, 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(TableCells(), Strings{"WP-ASM|10"});
    Exec("DELETE FROM WPListDtl WHERE WP='WP-PAINT'");
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", strReceipt, -1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(TableCells(), Strings{});
    EXPECT_TRUE(AccountReconciles(Conn()));
    UncheckAll();
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// 25 finished tables stand in lot P01 at 59.26 (1,481.50) beside the cut
// ones, which came in at 50.80 (508.00): the outsourcing issue sends the
// cut tables at 50.80, not at the lot's 56.84, so the finished tables keep
// their 1,481.50 and the outsourcer's tables carry 508.00 + 56.00 of
// material. Taken back, each page gives back what it took.
TEST_P(OutsourcedStepTest, TheCutTablesGoOutAtWhatTheirReceiptBroughtIn)
{
    Build().OnHand("ST-FG", "TABLE", "P01", 25);
    Exec("UPDATE MateLot SET Total=1481.5, Price=59.26 WHERE MateCode='TABLE'");
    Exec("UPDATE Mate SET Total=1481.5, Price=59.26 WHERE Code='TABLE'");
    IssueAndCut();
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 1989.5, 0.005);
    CString strExt, strReceipt;
    SendOutAndReceive(strExt, strReceipt);
    EXPECT_NEAR(Number("SELECT InOutDtl.Price FROM InOutDtl INNER JOIN InOut ON "
                       "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode='32768' AND "
                       "InOutDtl.MateCode='TABLE'"),
                50.8, 1e-6);
    EXPECT_NEAR(Number("SELECT MateValue FROM InOutDtl WHERE InOutCode='" + strReceipt + "'"), 564,
                0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 1481.5 + 584, 0.005);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 2);
    EXPECT_TRUE(AccountReconciles(Conn()));

    UncheckAll();
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 1481.5, 0.005);
    EXPECT_EQ(TableCells(), Strings{"AllWP|25"});
    EXPECT_TRUE(AccountReconciles(Conn()));
}
// The routing gives WP-ASM to SU-01, or names nobody; the batch goes to
// SU-02, whom the user names on the outsourcing order made from the
// progress row. Its receipt finishes the step and PT0001, SU-02 is owed the
// charge, and neither the step's transmit nor a new outsourcing order
// proposes the tables again.
TEST_P(OutsourcedStepTest, ABatchGivenToAnotherOutsourcerFinishesTheProduceOrder)
{
    Build().Supp("SU-02");
    for (const char* pszRouting : {"SU-01", ""})
    {
        SCOPED_TRACE(std::string("routing's outsourcer '") + pszRouting + "'");
        ASSERT_GE(Conn()->BeginTrans(), 1);
        m_checked.clear();
        for (const char* pszTable : {"WPListDtl", "ProduceFinishDtl"})
            Exec(CString("UPDATE ") + pszTable + " SET ExtSupp='" + pszRouting +
                 "' WHERE WP='WP-ASM'");
        IssueAndCut();
        CString strExt, strReceipt;
        SendOutAndReceive(strExt, strReceipt, "SU-02");
        EXPECT_EQ(Text("SELECT OutStock FROM InOut WHERE Code='" + strReceipt + "'"), "SU-02");
        EXPECT_EQ(Number("SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='WP-ASM'"), 10);
        EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='PT0001'"),
                  10);
        EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 2);
        EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='SU-02'"), 20, 0.005);
        EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='SU-01'"), 0, 0.005);
        EXPECT_FALSE(TransmitWPToProduceIn(Row("WP-ASM"), &m_opener));
        EXPECT_FALSE(GenerateExtProduce(Row("WP-ASM")));
        EXPECT_EQ(TakeBoxes(),
                  (Strings{"No Need to generate any pages!", "No Need to generate any pages!"}));
        EXPECT_TRUE(AccountReconciles(Conn()));
        UncheckAll();
        EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 1);
        EXPECT_EQ(Number("SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='WP-ASM'"), 0);
        Conn()->RollbackTrans();
    }
}

// The routing has WP-ASM done in house, and so has PT0001's progress row;
// an outsourcing order E9 typed by hand gives it to SU-01 all the same
// (10 tables at 2.00, 160 SCREW on its list). Its issue sends the 10 cut
// tables at the 508.00 WP-CUT's receipt brought them in at, and its
// receipt brings them in at 508.00 + 56.00 + 20.00.
TEST_P(OutsourcedStepTest, AHandMadeOrderForAnInHouseStepIsSentThatStepsGoods)
{
    IssueAndCut();
    for (const char* pszTable : {"WPListDtl", "ProduceFinishDtl"})
        Exec(CString("UPDATE ") + pszTable +
             " SET ProduceType=0, Workroom='W1', ExtSupp='' WHERE WP='WP-ASM'");
    Build()
        .ProduceOrder("E9", {.checked = 1, .typeCode = "1", .suppCode = "SU-01"})
        .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Lot, WP, Qty, Price) "
             "VALUES('E9', 'TABLE', 'P01', 'WP-ASM', 10, 2)")
        .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('E9', 'SCREW', "
             "160)");
    const auto page = [this](const char* pszCode, const char* pszKind, const char* pszIn,
                             const char* pszOut, const char* pszMate, const char* pszWP,
                             double dQty)
    {
        Build()
            .StockPage(pszCode, {.typeCode = pszKind, .inStock = pszIn, .outStock = pszOut})
            .Row("UPDATE InOut SET PageCode='E9', InOutDate='2004-01-15' WHERE Code=?",
                 {_variant_t(pszCode)})
            .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty) VALUES(?, ?, 'P01', ?, "
                 "?)",
                 {_variant_t(pszCode), _variant_t(pszMate), _variant_t(pszWP), _variant_t(dQty)});
    };
    page("X9", "32768", "SU-01", "ST-FG", "TABLE", "WP-CUT", 10);
    page("Y9", "32768", "SU-01", "ST-RAW", "SCREW", "AllWP", 160);
    page("G9", "65536", "ST-FG", "SU-01", "TABLE", "WP-ASM", 10);
    const std::pair<const char*, CheckRoutine> pages[] = {
        {"X9", CheckExtTakeMate}, {"Y9", CheckExtTakeMate}, {"G9", CheckExtProduceIn}};
    for (const auto& [pszCode, pfn] : pages)
    {
        ASSERT_EQ(RunInTransaction(pfn, "InOut", pszCode, 1), 1)
            << pszCode << ::testing::PrintToString(TakeBoxes());
        m_checked.emplace_back(pfn, pszCode);
        EXPECT_TRUE(AccountReconciles(Conn())) << pszCode;
    }
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='X9'"), 50.8, 1e-6);
    EXPECT_NEAR(Number("SELECT MateValue + Qty * Price FROM InOutDtl WHERE InOutCode='G9'"), 584,
                0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 584, 0.005);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='E9'"), 2);
    UncheckAll();
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 0, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// TABLE gets a third step, WP-FIN in house, after the outsourced WP-ASM.
// Once WP-ASM's outsourced receipt is in, WP-FIN's Generate Procedure
// Transfer moves the 10 tables it brought in (584.00, 58.40 a table), and
// a second run finds nothing more; WP-FIN's receipts, half the tables
// each, finish PT0001 with the tables worth what came in.
TEST_P(OutsourcedStepTest, AnOutsourcedMiddleStepsGoodsAreTransferredToTheNextStep)
{
    Build()
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES("
             "'TABLE', 'WP-FIN', 0, 'W1', '')")
        .Row("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, ProduceType, "
             "Workroom, ExtSupp, BeginDate, FinishDate, InFactFinishDate, ToProduceQty, Checked) "
             "VALUES('PT0001', 'TABLE', 'P01', 'WP-FIN', 0, 'W1', '', '2004-01-05', "
             "'2004-01-20', '2004-01-15', 10, 1)");
    IssueAndCut();
    CString strExt, strReceipt;
    SendOutAndReceive(strExt, strReceipt);
    EXPECT_EQ(TableCells(), Strings{"WP-ASM|10"});
    EXPECT_EQ(Number("SELECT FinishedGood FROM ProduceFinishDtl WHERE WP='WP-ASM'"), 10);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 1);

    ASSERT_TRUE(GenerateTakeWPProd(Row("WP-FIN"), &m_opener))
        << ::testing::PrintToString(TakeBoxes());
    TakeBoxes();
    EXPECT_EQ(Lines("PT0001", "128"), (Strings{"BOARD|AllWP|40", "TABLE|WP-ASM|10"}));
    EXPECT_FALSE(GenerateTakeWPProd(Row("WP-FIN"), &m_opener));
    EXPECT_EQ(TakeBoxes(), Strings{"No Need to generate any pages!"});
    CheckNew(CheckTakeMate, "128");
    EXPECT_NEAR(Number("SELECT InOutDtl.Price FROM InOutDtl INNER JOIN InOut ON "
                       "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode='128' AND "
                       "InOutDtl.MateCode='TABLE'"),
                58.4, 1e-6);
    // Half the tables in first: PT0001 stays open, its 5 finished tables
    // carry what the transfer brought a table (58.40, SU-01's screws and
    // charge with PT0001's boards), which is their bill's share.
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=5, FinishedQty=5 WHERE WP='WP-FIN'");
    ASSERT_TRUE(TransmitWPToProduceIn(Row("WP-FIN"), &m_opener));
    CheckNew(CheckProduceIn, "16");
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 1);
    EXPECT_EQ(TableCells(), Strings{"AllWP|5"});
    EXPECT_NEAR(Number("SELECT Total - StepTotal FROM MateLot WHERE MateCode='TABLE'"), 292, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Exec("UPDATE ProduceFinishDtl SET FinishedGood=10, FinishedQty=10 WHERE WP='WP-FIN'");
    ASSERT_TRUE(TransmitWPToProduceIn(Row("WP-FIN"), &m_opener));
    CheckNew(CheckProduceIn, "16");
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 2);
    EXPECT_EQ(TableCells(), Strings{"AllWP|10"});
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='TABLE'"), 584, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    UncheckAll();
    EXPECT_NEAR(Number("SELECT SUM(Total) FROM MateLot"), 1620, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
}
// The outsourcing order for WP-ASM made from its progress row comes with
// the 160 SCREW of its step on its material list; one whose list is gone
// when it is checked from the order list gets the list from its check.
// Either way its issue sends the screws with the cut tables and its
// receipt comes in, finishing PT0001.
TEST_P(OutsourcedStepTest, AnOrderMadeFromItsStepIsCheckedWithItsMaterialList)
{
    for (const bool bListGone : {false, true})
    {
        SCOPED_TRACE(bListGone ? "the list is gone at the check" : "the list made with the order");
        ASSERT_GE(Conn()->BeginTrans(), 1);
        m_checked.clear();
        IssueAndCut();
        ASSERT_TRUE(GenerateExtProduce(Row("WP-ASM")));
        const CString strExt = Text("SELECT Code FROM ProduceOrder WHERE TypeCode='1'").c_str();
        EXPECT_EQ(MaterialList(strExt), (Strings{"SCREW|160"}));
        Exec("UPDATE ProduceOrderDtl SET Price=2 WHERE ProduceOrderCode='" + strExt + "'");
        if (bListGone) Exec("DELETE FROM ProduceMate WHERE ProduceOrderCode='" + strExt + "'");
        ASSERT_EQ(RunInTransaction(CheckExtProduce, "ProduceOrder", strExt, 1), 1)
            << ::testing::PrintToString(TakeBoxes());
        EXPECT_EQ(MaterialList(strExt), (Strings{"SCREW|160"}));
        int nPages = 0;
        ASSERT_TRUE(CPageTransmit().ExtProduceToExtTakeWPProd("", strExt, nPages, 1));
        ASSERT_TRUE(CPageTransmit().GenerateExtTakeMate("", strExt, nPages, 1));
        EXPECT_EQ(Lines(strExt, "32768"), (Strings{"SCREW|AllWP|160", "TABLE|WP-CUT|10"}));
        CheckNew(CheckExtTakeMate, "32768");
        CString strReceipt;
        ASSERT_TRUE(CPageTransmit().OrderDtlToProduceIn(strExt, strReceipt, 1));
        CheckNew(CheckExtProduceIn, "65536");
        EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='PT0001'"), 2);
        EXPECT_TRUE(AccountReconciles(Conn()));
        UncheckAll();
        TakeBoxes();
        Conn()->RollbackTrans();
    }
}

// Send To Produce proposes what came into a step: the outsourced WP-ASM,
// whose goods go out through its outsourcing orders, is given the 10
// tables WP-CUT finished, as the in-house step is given what its
// transfers took; the first step is given nothing.
TEST_P(OutsourcedStepTest, SendToProduceProposesWhatTheStepBeforeFinished)
{
    IssueAndCut();
    const CProduceItemKey key{"PT0001", "", "", "", "TABLE", "P01"};
    double dIntake = -1;
    ASSERT_TRUE(ReadWorkProcedureIntake(key, "WP-ASM", dIntake));
    EXPECT_EQ(dIntake, 10);
    ASSERT_TRUE(ReadWorkProcedureIntake(key, "WP-CUT", dIntake));
    EXPECT_EQ(dIntake, 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
    UncheckAll();
}

// BOARD and SCREW each have a lot L3 made after P01 and used up: the
// generated issues of PT0001 and of the outsourcing order draw on P01,
// which holds them, and no cell goes below nothing.
TEST_P(OutsourcedStepTest, GeneratedIssuesDrawOnTheLotsThatHoldTheMaterial)
{
    Build()
        .Lot("BOARD", "L3", 0, 5)
        .Lot("SCREW", "L3", 0, 0.5)
        .OnHand("ST-RAW", "BOARD", "L3", 0)
        .OnHand("ST-RAW", "SCREW", "L3", 0);
    IssueAndCut();
    CString strExt, strReceipt;
    SendOutAndReceive(strExt, strReceipt);
    EXPECT_EQ(Column("SELECT DISTINCT InOutDtl.Lot FROM InOutDtl INNER JOIN InOut ON "
                     "InOutDtl.InOutCode=InOut.Code WHERE InOut.TypeCode IN ('128','32768') AND "
                     "InOutDtl.WP='AllWP'"),
              Strings{"P01"});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM OnHand WHERE Qty<0"), 0);
    EXPECT_EQ(Number("SELECT SUM(Total) FROM MateLot WHERE Lot='L3'"), 0);
    EXPECT_TRUE(AccountReconciles(Conn()));
    UncheckAll();
    EXPECT_TRUE(AccountReconciles(Conn()));
}
} // namespace

FAB_BUSINESS_PROVIDERS(OutsourcedStepTest);
