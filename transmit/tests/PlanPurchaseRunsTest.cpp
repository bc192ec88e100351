// Purchase generation run after run as a planner works: plans checked,
// their purchase orders generated and checked, the generation run again.
// Each need is bought once: a run with nothing changed makes nothing.
#include "common/business/MaterialList.h"
#include "common/business/MateRequest.h"
#include "common/business/ProdRequest.h"
#include "common/business/StopExecute.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/ProducePlanCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/PurcOrderCheck.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/tests/ProductionFixture.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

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
                 Rows("SELECT Purc.Code, Purc.POCode, Purc.Total FROM Purc WHERE Code='" + strPage +
                      "'"))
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

// ---- Random sequences ----

// The bought components per unit of each made item, as the bills say
// (TOP with its waste).
struct CUnitNeed
{
    const char* pszItem;
    const char* pszMate;
    double dQty;
};
constexpr CUnitNeed kUnitNeeds[] = {
    {"TABLE", "BOARD", 4}, {"TABLE", "SCREW", 16}, {"DESK", "SCREW", 8}, {"TOP", "BOARD", 2.2}};
constexpr const char* kBought[] = {"BOARD", "SCREW"};

double RoundUp2(double d)
{
    return std::floor(d * 100 + 0.99) / 100;
}

class PlanPurchasePropertyTest : public PlanPurchaseRunsTest
{
protected:
    void SetUp() override
    {
        PlanPurchaseRunsTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE Mate SET PurcMinBatch=50, PurcQtyMultipleMinBatch=1 WHERE Code='BOARD'");
        Exec("UPDATE Mate SET PurcMinBatch=0 WHERE Code='SCREW'");
        Build().Cust("C9");
    }

    // What is still to buy of the material, worked out from the pages
    // alone: the open lines of checked plans and what checked produce
    // orders are still to take, less the main stock and every open
    // purchase made for a plan; never below 0.
    double Shortfall(const char* pszMate)
    {
        double dNeed = 0;
        for (const std::string& line :
             Rows("SELECT PODtl.MateCode, PODtl.Qty-PODtl.InFactQty FROM PODtl INNER JOIN PO ON "
                  "PODtl.POCode=PO.Code WHERE PO.Checked=1 AND PO.TypeCode='0' AND "
                  "PODtl.Qty>PODtl.InFactQty"))
        {
            const size_t nBar = line.find('|');
            const std::string item = line.substr(0, nBar);
            const double dOpen = std::stod(line.substr(nBar + 1));
            for (const CUnitNeed& unit : kUnitNeeds)
                if (item == unit.pszItem && std::string(unit.pszMate) == pszMate)
                    dNeed += RoundUp2(unit.dQty * dOpen);
        }
        const CString strMate = pszMate;
        dNeed += Number("SELECT COALESCE(SUM(ProduceMate.Total-ProduceMate.TakeMateQty), 0) FROM "
                        "ProduceMate INNER JOIN ProduceOrder ON "
                        "ProduceMate.ProduceOrderCode=ProduceOrder.Code WHERE "
                        "ProduceOrder.Checked=1 AND ProduceMate.MateCode='" +
                        strMate + "'");
        const double dOnHand =
            Number("SELECT COALESCE(SUM(Qty), 0) FROM OnHand WHERE StockCode='A' "
                   "AND MateCode='" +
                   strMate + "'");
        const double dOnOrder =
            Number("SELECT COALESCE(SUM(CASE WHEN Purc.Checked=0 THEN PurcDtl.Qty WHEN "
                   "PurcDtl.Qty>PurcDtl.PostedQty THEN PurcDtl.Qty-PurcDtl.PostedQty ELSE 0 "
                   "END), 0) FROM PurcDtl INNER JOIN Purc ON PurcDtl.PurcCode=Purc.Code WHERE "
                   "Purc.Checked IN (0, 1) AND Purc.POCode<>'' AND PurcDtl.MateCode='" +
                   strMate + "'");
        return std::max(0.0, dNeed - dOnHand - dOnOrder);
    }
    // The material request's rows of the material, for a failure message.
    std::string RequestRows(const char* pszMate)
    {
        std::ostringstream text;
        for (const std::string& row :
             Rows(CString("SELECT POCode, SaleCode, ParentMateCode, BomQty, NotCheckedQty, OnPurc, "
                          "OtherItemLocateSrc, ValidResource, NeedToAdd FROM MateRequest WHERE "
                          "MateCode='") +
                  pszMate + "' ORDER BY ID"))
            text << "\n  plan|sale|parent|need|unchecked|on order|others|valid|to buy: " << row;
        return text.str();
    }
    // The rebuilt material request proposes the shortfall of every material.
    void ExpectProposalIsTheShortfall(const char* pszWhen)
    {
        ASSERT_TRUE(CalcMateRequest());
        for (const char* pszMate : kBought)
        {
            const double dProposed = Number(CString("SELECT COALESCE(SUM(NeedToAdd), 0) FROM "
                                                    "MateRequest WHERE MateCode='") +
                                            pszMate + "'");
            ASSERT_NEAR(dProposed, Shortfall(pszMate), 0.005)
                << pszWhen << ": material " << pszMate << RequestRows(pszMate);
        }
    }
    std::vector<std::string> Codes(const CString& strSql) { return Column(strSql); }
    static bool Has(const std::vector<std::string>& codes, const std::string& code)
    {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
};

// Sale orders of a one- and a two-level product sharing both bought
// materials are planned and their plans checked; the purchase generation
// runs; its purchase orders are checked or left unchecked and received;
// plans become produce orders, checked; produce orders and plans are
// finished. After every step the rebuilt material request proposes exactly
// what the pages leave to buy, and a generation buys that (a whole batch of
// BOARD at least) and leaves nothing for a second run at once.
TEST_P(PlanPurchasePropertyTest, EveryRunBuysWhatThePagesLeaveToBuy)
{
    constexpr unsigned kSeeds[] = {1, 2, 3, 5, 8, 13};
    constexpr int kSteps = 30;
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        const auto pick = [&](size_t nCount)
        { return std::uniform_int_distribution<size_t>(0, nCount - 1)(random); };
        std::vector<std::string> covered; // plans checked before the last generation
        int nSales = 0;
        std::map<size_t, int> done; // steps done of each kind
        // Sales, generations, purchases checked, received, plans into
        // orders, orders finished, plans finished: a finish ends a plan's
        // story, so it comes more seldom.
        std::discrete_distribution<size_t> kinds({3, 3, 3, 2, 3, 1, 1});
        for (int nStep = 0; nStep < kSteps; ++nStep)
        {
            const size_t nKind = nStep < 2 ? 0 : kinds(random);
            std::ostringstream step;
            step << "seed " << nSeed << " step " << nStep << ": ";
            if (nKind == 0)
            {
                // A sale order planned, its plan dated into the open month
                // and checked.
                const CString strSale = CString("SQ") + std::to_string(++nSales).c_str();
                const char* pszProd = pick(2) ? "TABLE" : "DESK";
                const int nQty = 1 + static_cast<int>(pick(30));
                step << "sale " << strSale.str() << " of " << nQty << " " << pszProd;
                Build()
                    .SaleOrder(strSale, {.checked = 1, .custCode = "C9"})
                    .SaleLine(strSale, pszProd, nQty);
                const std::vector<std::string> before = Codes("SELECT Code FROM PO");
                ASSERT_TRUE(CalculateMRP(strSale)) << step.str();
                CPageTransmit transmit(&m_opener);
                ASSERT_TRUE(transmit.ProdRequestToPO(strSale)) << step.str();
                for (const std::string& plan : Codes("SELECT Code FROM PO ORDER BY Code"))
                {
                    if (Has(before, plan)) continue;
                    step << " planned in " << plan;
                    Exec(CString("UPDATE PO SET BeginDate='2004-01-20' WHERE Code='") +
                         plan.c_str() + "'");
                    ASSERT_EQ(RunInTransaction(CheckPO, "PO", plan.c_str(), 1), 1) << step.str();
                }
            }
            else if (nKind == 1)
            {
                step << "generation";
                std::map<std::string, double> shortfall;
                for (const char* pszMate : kBought)
                    shortfall[pszMate] = Shortfall(pszMate);
                const std::vector<std::string> before = Codes("SELECT Code FROM Purc");
                CPageTransmit transmit(&m_opener);
                transmit.MateRequestToPurc(1);
                for (const char* pszMate : kBought)
                {
                    double dBought = 0;
                    for (const std::string& line :
                         Rows(CString("SELECT PurcCode, Qty FROM PurcDtl WHERE MateCode='") +
                              pszMate + "'"))
                    {
                        const size_t nBar = line.find('|');
                        if (Has(before, line.substr(0, nBar))) continue;
                        const double dQty = std::stod(line.substr(nBar + 1));
                        dBought += dQty;
                        if (std::string(pszMate) == "BOARD")
                        {
                            EXPECT_NEAR(std::fmod(dQty, 50), 0, 1e-6) << step.str() << ": " << line;
                        }
                    }
                    if (std::string(pszMate) == "BOARD")
                    {
                        EXPECT_GE(dBought + 0.005, shortfall[pszMate]) << step.str() << " BOARD";
                    }
                    else
                    {
                        EXPECT_NEAR(dBought, shortfall[pszMate], 0.005) << step.str() << " SCREW";
                    }
                }
                covered = Codes("SELECT Code FROM PO WHERE Checked=1");
                // A second run at once makes nothing.
                const int nPages = static_cast<int>(Codes("SELECT Code FROM Purc").size());
                EXPECT_FALSE(CPageTransmit(&m_opener).MateRequestToPurc(1)) << step.str();
                ASSERT_EQ(static_cast<int>(Codes("SELECT Code FROM Purc").size()), nPages)
                    << step.str() << ": the second run bought again";
            }
            else if (nKind == 2)
            {
                const std::vector<std::string> open =
                    Codes("SELECT Code FROM Purc WHERE Checked=0 AND POCode<>'' ORDER BY Code");
                if (open.empty()) continue;
                const std::string code = open[pick(open.size())];
                step << "purchase " << code << " checked";
                Exec(CString("UPDATE Purc SET PurcDate='2004-01-20' WHERE Code='") + code.c_str() +
                     "'");
                ASSERT_EQ(RunInTransaction(CheckPurc, "Purc", code.c_str(), 1), 1) << step.str();
            }
            else if (nKind == 3)
            {
                const std::vector<std::string> open =
                    Codes("SELECT DISTINCT Purc.Code FROM Purc INNER JOIN PurcDtl ON "
                          "PurcDtl.PurcCode=Purc.Code WHERE Purc.Checked=1 AND Purc.POCode<>'' AND "
                          "PurcDtl.Qty>PurcDtl.PostedQty "
                          "ORDER BY Purc.Code");
                if (open.empty()) continue;
                const std::string code = open[pick(open.size())];
                step << "purchase " << code << " received";
                CString strReceipt;
                ASSERT_TRUE(CPageTransmit(&m_opener).PurcToPurcIn(code.c_str(), strReceipt))
                    << step.str();
                Exec("UPDATE InOut SET InOutDate='2004-01-21' WHERE Code='" + strReceipt + "'");
                ASSERT_EQ(RunInTransaction(CheckPurcIn, "InOut", strReceipt, 1), 1) << step.str();
            }
            else if (nKind == 4)
            {
                // Only a plan the last generation covered: its material is
                // bought or in stock when its orders are made.
                std::vector<std::string> plans;
                for (const std::string& plan : Codes(
                         "SELECT DISTINCT POCode FROM PODtl INNER JOIN PO ON PODtl.POCode=PO.Code "
                         "WHERE PO.Checked=1 AND PODtl.Qty>PODtl.InFactQty ORDER BY POCode"))
                    if (Has(covered, plan)) plans.push_back(plan);
                if (plans.empty()) continue;
                const std::string plan = plans[pick(plans.size())];
                step << "plan " << plan << " made into produce orders";
                const std::vector<std::string> before = Codes("SELECT Code FROM ProduceOrder");
                CString strOut;
                int nOutKind = 0;
                ASSERT_TRUE(
                    CPageTransmit(&m_opener).POToProduceOrder(plan.c_str(), strOut, nOutKind))
                    << step.str();
                for (const std::string& order :
                     Codes("SELECT Code FROM ProduceOrder ORDER BY Code"))
                {
                    if (Has(before, order)) continue;
                    Exec(CString("UPDATE ProduceOrder SET BeginDate='2004-01-20', WorkRoomCode='W' "
                                 "WHERE Code='") +
                         order.c_str() + "'");
                    ASSERT_EQ(RunInTransaction(CheckProduceOrder, "ProduceOrder", order.c_str(), 1),
                              1)
                        << step.str() << " " << order;
                }
            }
            else if (nKind == 5)
            {
                const std::vector<std::string> orders =
                    Codes("SELECT Code FROM ProduceOrder WHERE Checked=1 ORDER BY Code");
                if (orders.empty()) continue;
                const std::string order = orders[pick(orders.size())];
                step << "produce order " << order << " finished";
                ASSERT_EQ(StopExecuteProduceOrder(order.c_str()), 1) << step.str();
            }
            else
            {
                const std::vector<std::string> plans =
                    Codes("SELECT Code FROM PO WHERE Checked=1 ORDER BY Code");
                if (plans.empty()) continue;
                const std::string plan = plans[pick(plans.size())];
                step << "plan " << plan << " finished";
                ASSERT_EQ(StopExecutePO(plan.c_str()), 1) << step.str();
            }
            ++done[nKind];
            TakeBoxes();
            ExpectProposalIsTheShortfall(step.str().c_str());
            if (HasFatalFailure()) break;
        }
        std::cout << "seed " << nSeed << ": sales " << done[0] << ", generations " << done[1]
                  << ", purchases checked " << done[2] << ", received " << done[3]
                  << ", plans into orders " << done[4] << ", orders finished " << done[5]
                  << ", plans finished " << done[6] << "\n";
        EXPECT_TRUE(AccountReconciles(Conn()));
        Conn()->RollbackTrans();
        if (HasFatalFailure()) return;
    }
}

FAB_BUSINESS_PROVIDERS(PlanPurchaseRunsTest);
FAB_BUSINESS_PROVIDERS(PlanPurchasePropertyTest);
} // namespace
