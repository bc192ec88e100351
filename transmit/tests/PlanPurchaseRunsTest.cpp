// Purchase generation run after run as a planner works: plans checked,
// their purchase orders generated and checked, the generation run again.
// Each need is bought once: a run with nothing changed makes nothing.
#include "common/business/MaterialList.h"
#include "common/business/MateRequest.h"
#include "posting/ProducePlanCheck.h"
#include "posting/PurcOrderCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "transmit/tests/ProductionFixture.h"

namespace
{
// TABLE takes 4 BOARD and 16 SCREW; DESK takes a TOP and 8 SCREW, a TOP 2
// BOARD and 10% waste. BOARD (12.70) and SCREW (0.10) are bought from S1,
// 100 BOARD and 500 SCREW are on hand in stock A.
class PlanPurchaseRunsTest : public ProductionTest
{
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("TABLE", {.stockCode = "A", .fromType = 1})
            .Mate("DESK", {.stockCode = "A", .fromType = 1})
            .Mate("TOP", {.stockCode = "A", .fromType = 1})
            .Mate("BOARD", {.stockCode = "A", .price = 12.7, .total = 1270})
            .Mate("SCREW", {.stockCode = "A", .price = 0.1, .total = 50})
            .Lot("BOARD", "L1", 1270, 12.7)
            .Lot("SCREW", "L1", 50, 0.1)
            .OnHand("A", "BOARD", "L1", 100)
            .OnHand("A", "SCREW", "L1", 500)
            .Row("UPDATE Mate SET LastSuppCode='S1', LastPurcPrice=Price WHERE Code IN "
                 "('BOARD', 'SCREW')");
        Bom("TABLE", "", "BOARD", 4);
        Bom("TABLE", "", "SCREW", 16);
        Bom("DESK", "", "TOP", 1);
        Bom("DESK", "", "SCREW", 8);
        Bom("TOP", "", "BOARD", 2, 10);
    }

    // A checked plan for a sale order: a line for the product and, as the
    // product request makes them, one for each made component.
    void CheckedPlan(const CString& strPlan, const CString& strSale, const CString& strProd,
                     double dQty, const std::vector<std::pair<CString, double>>& components = {})
    {
        Build().ProducePlan(strPlan, {.date = "2004-01-20"});
        PlanLine(strPlan, strSale, strProd, "", strProd, dQty);
        for (const auto& [strMate, dMateQty] : components)
            PlanLine(strPlan, strSale, strProd, strProd, strMate, dMateQty);
        ASSERT_NE(RebuildPOMate(strPlan), RebuildResult::Failed);
        ASSERT_EQ(RunInTransaction(CheckPO, "PO", strPlan, 1), 1);
    }
    void PlanLine(const CString& strPlan, const CString& strSale, const CString& strTop,
                  const CString& strParent, const CString& strMate, double dQty)
    {
        Build().Row("INSERT INTO PODtl(POCode, SaleCode, TopProdCode, ParentMateCode, MateCode, "
                    "Qty, BeginDate, EndDate) VALUES(?, ?, ?, ?, ?, ?, '2004-01-20', "
                    "'2004-01-31')",
                    {_variant_t(strPlan), _variant_t(strSale), _variant_t(strTop),
                     _variant_t(strParent), _variant_t(strMate), _variant_t(dQty)});
    }

    // Runs the generation; the pages it made as "code|plan|total" and their
    // lines as "code|material|quantity", and checks each made page.
    std::vector<std::string> GenerateAndCheck()
    {
        const std::vector<std::string> before = Column("SELECT Code FROM Purc ORDER BY Code");
        CPageTransmit transmit(&m_opener);
        transmit.MateRequestToPurc(1);
        TakeBoxes();
        std::vector<std::string> made;
        for (const std::string& strCode : Column("SELECT Code FROM Purc ORDER BY Code"))
        {
            if (std::find(before.begin(), before.end(), strCode) != before.end()) continue;
            const CString strPage = strCode.c_str();
            for (const std::string& row :
                 Rows("SELECT Purc.Code, Purc.POCode, Purc.Total FROM Purc WHERE Code='" +
                      strPage + "'"))
                made.push_back(row);
            for (const std::string& row : Rows("SELECT PurcCode, MateCode, Qty FROM PurcDtl WHERE "
                                               "PurcCode='" +
                                               strPage + "' ORDER BY MateCode"))
                made.push_back(row);
            // Dated into the account's open month, as its user would.
            Exec("UPDATE Purc SET PurcDate='2004-01-20' WHERE Code='" + strPage + "'");
            EXPECT_EQ(RunInTransaction(CheckPurc, "Purc", strPage, 1), 1) << strCode;
            EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
        }
        return made;
    }
};

using Made = std::vector<std::string>;

// 30 TABLE need 120 BOARD, 100 on hand: 20 bought. 5 TABLE more need 20
// BOARD and 80 SCREW, 20 SCREW left over: 20 and 60 bought. Then 140 BOARD
// are needed against 100 + 20 + 20 and 560 SCREW against 500 + 60.
TEST_P(PlanPurchaseRunsTest, TwoPlansSharingAMaterialBuyEachNeedOnce)
{
    CheckedPlan("PP0001", "SO1", "TABLE", 30);
    EXPECT_EQ(GenerateAndCheck(), (Made{"PO0001|PP0001|254", "PO0001|BOARD|20"}));
    CheckedPlan("PP0002", "SO2", "TABLE", 5);
    EXPECT_EQ(GenerateAndCheck(),
              (Made{"PO0002|PP0002|260", "PO0002|BOARD|20", "PO0002|SCREW|60"}));
    EXPECT_EQ(GenerateAndCheck(), Made{});
    EXPECT_EQ(GenerateAndCheck(), Made{});
    EXPECT_EQ(Number("SELECT SUM(NeedToAdd) FROM MateRequest"), 0);
}

// Two levels, waste and a minimum batch of 50 BOARD: 50 DESK need 110 BOARD
// (2.2 a TOP), 10 beyond the 100 on hand, bought as 50; 30 DESK more need
// 66 BOARD, 40 of the shared stock left, bought as 50, and 240 SCREW, 140
// beyond what the first plan left. Then 176 BOARD are needed against 100 +
// 50 + 50 and 640 SCREW against 500 + 140.
TEST_P(PlanPurchaseRunsTest, TwoLevelsWithWasteAndABatchBuyEachNeedOnce)
{
    Exec("UPDATE Mate SET PurcMinBatch=50, PurcQtyMultipleMinBatch=1 WHERE Code='BOARD'");
    Exec("UPDATE Mate SET PurcMinBatch=0 WHERE Code='SCREW'");
    CheckedPlan("PP0001", "SO1", "DESK", 50, {{"TOP", 50}});
    EXPECT_EQ(GenerateAndCheck(), (Made{"PO0001|PP0001|635", "PO0001|BOARD|50"}));
    CheckedPlan("PP0002", "SO2", "DESK", 30, {{"TOP", 30}});
    EXPECT_EQ(GenerateAndCheck(),
              (Made{"PO0002|PP0002|649", "PO0002|BOARD|50", "PO0002|SCREW|140"}));
    EXPECT_EQ(GenerateAndCheck(), Made{});
    EXPECT_EQ(Rows("SELECT POCode, MateCode, BomQty, NeedToAdd FROM MateRequest ORDER BY ID"),
              (Made{"PP0001|SCREW|400|0", "PP0001|BOARD|110|0", "PP0002|SCREW|240|0",
                    "PP0002|BOARD|66|0"}));
}

FAB_BUSINESS_PROVIDERS(PlanPurchaseRunsTest);
} // namespace
