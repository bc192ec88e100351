// The planning follow-ons: produce plans into produce and outsourcing
// orders, product requests into produce plans, material requests into
// purchase pages; their grouping, quantities, messages, the offer of the
// made page and the rollback at every statement.
#include "common/DateText.h"
#include "common/business/MateRequest.h"
#include "common/db/SqlExec.h"
#include "testing/fixtures/OtherStation.h"
#include "transmit/ProductionCommand.h"
#include "transmit/tests/ProductionFixture.h"

#include <functional>
#include <optional>

namespace
{
// Tests run the transmit methods against a small database that the fixtures fill, then compare
// return values, collected message boxes and table rows with exact expected text. The two later
// fixtures derive from the first, so plan PL1 and its products are there in all of them. Tests
// that loop over settings or cases wrap each round in a transaction and roll it back, so that page
// numbers start again at 0001. The rollback tests hand the whole action to a shared helper, and
// the two-station tests run the same action from both sides and look for a single result.
const char* const kNoOrderToMake = "There are no pages to generate, or they were generated before.";
const char* const kNoPlanToMake = "Not Need to gernate PO pages again!";
const char* const kQuestion = "The new pages are made. Open the last one now?";
// The caution is raised on each run over PL1, also when the run makes nothing, so it comes before
// whatever result message follows.
const char* const kCautionBought =
    "Note: MBUY is purchased, so no production order is made for it.";

// Products PS (made in house) and PX (made outside), both in stock A, PS
// with a lot row; MBUY bought. PS takes 1 MA and PX 2 MB per unit. Plan
// PL1 (checked) asks for PX 5, MBUY 3 and PS 4, in that order.
class PlanTransmitTest : public ProductionTest
{
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this test the code below
        // would go on to build rows for a skipped test.
        if (IsSkipped()) return;
        // The lot row decides what the order lines show: PS gets lot LS, while products without a
        // lot row here get P01.
        Build()
            .Mate("PS", {.stockCode = "A", .fromType = 1})
            .Lot("PS", "LS")
            .Mate("PX", {.stockCode = "A", .fromType = 2})
            .Mate("MBUY", {.stockCode = "A", .fromType = 0});
        // With the quantities of PL1 these lists give the expected material totals: 4 PS need 4
        // MA, and 5 PX need 10 MB.
        Bom("PS", "", "MA", 1);
        Bom("PX", "", "MB", 2);
        Build()
            .ProducePlan("PL1", {.checked = 1})
            .ProducePlanLine("PL1", "PX", 5)
            .ProducePlanLine("PL1", "MBUY", 3)
            .ProducePlanLine("PL1", "PS", 4);
    }

    // A plan line with its own end date and what was made of it.
    void PlanLine(const CString& strPlan, const CString& strMate, double dQty, double dInFact,
                  const char* pszEndDate)
    {
        // The end date goes into the statement text as a literal, the other values are bound in
        // the order of the question marks. Two lines of one item need different end dates, because
        // the date belongs to the line's key.
        Build().Row(
            "INSERT INTO PODtl(POCode, MateCode, Qty, InFactQty, EndDate) VALUES(?, ?, ?, "
            "?, '" +
                CString(pszEndDate) + "')",
            {_variant_t(strPlan), _variant_t(strMate), _variant_t(dQty), _variant_t(dInFact)});
    }
    // An order made from the plan earlier, in the given state.
    void EarlierOrder(const CString& strCode, const CString& strPlan, int nChecked,
                      const CString& strMate, double dQty)
    {
        // The order is created first and tied to its plan by the UPDATE, whose parameters are
        // plan, then code. Codes given here must start with OLD, or OrderLines will report the
        // order as newly made.
        Build()
            .ProduceOrder(strCode, {.checked = nChecked})
            .Row("UPDATE ProduceOrder SET POCode=? WHERE Code=?",
                 {_variant_t(strPlan), _variant_t(strCode)})
            .ProduceOrderLine(strCode, strMate, dQty);
    }
    BOOL ToOrders(const CString& strPlan, CString& strOut, int& nKind)
    {
        // A new object for each call keeps nothing from an earlier run. No opener is passed, so
        // callers learn the last order made from strOut and its kind from nKind: 0 for in-house, 1
        // for outsourcing.
        CPageTransmit transmit;
        return transmit.POToProduceOrder(strPlan, strOut, nKind);
    }
    std::vector<std::string> OrderLines()
    {
        // Orders planted by EarlierOrder are left out by their OLD prefix. The sort by order and
        // item makes the result independent of the order of insertion.
        return Rows("SELECT ProduceOrderCode, MateCode, Lot, Qty FROM ProduceOrderDtl WHERE "
                    "ProduceOrderCode NOT LIKE 'OLD%' ORDER BY ProduceOrderCode, MateCode");
    }
};

TEST_P(PlanTransmitTest, OwnAndOutsourcedLinesMakeOneOrderEachBoughtLinesACaution)
{
    CString strOut;
    // The start value -1 is neither kind, so the later check also proves that the call has written
    // it.
    int nKind = -1;
    EXPECT_TRUE(ToOrders("PL1", strOut, nKind));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kCautionBought});
    // The in-house line sorts first; the outsourcing order is made last.
    EXPECT_EQ(strOut, "EP0001");
    // The kind belongs to the order named in strOut and equals the TypeCode 1 of EP0001 in the
    // table.
    EXPECT_EQ(nKind, 1);
    const std::string today = DateTextFromToday(0).str();
    EXPECT_EQ(Rows("SELECT Code, TypeCode, POCode, EmplCode, Notes, Checked, Total FROM "
                   "ProduceOrder ORDER BY Code"),
              (std::vector<std::string>{"EP0001|1|PL1||Auto generate|0|0",
                                        "PT0001|0|PL1||Auto generate|0|0"}));
    // Made today, as a page saved in its editor shows in the Created column.
    for (const char* pszColumn : {"BeginDate", "EndDate", "CreateDate"})
        for (const std::string& date :
             Column(CString("SELECT ") + pszColumn + " FROM ProduceOrder"))
            EXPECT_EQ(date.substr(0, 10), today) << pszColumn;
    // PL1 lists PX first, yet each kind gets its own order and number series: EP for outsourcing,
    // PT for in-house. MBUY is in neither order.
    EXPECT_EQ(OrderLines(), (std::vector<std::string>{"EP0001|PX|P01|5", "PT0001|PS|LS|4"}));
    // The made orders carry their material lists.
    EXPECT_EQ(Rows("SELECT ProduceOrderCode, MateCode, Total FROM ProduceMate ORDER BY "
                   "ProduceOrderCode"),
              (std::vector<std::string>{"EP0001|MB|10", "PT0001|MA|4"}));

    // Everything is ordered now: a second run makes nothing.
    EXPECT_FALSE(ToOrders("PL1", strOut, nKind));
    // The two orders just made are unchecked and therefore count as pending: 5 of 5 PX and 4 of 4
    // PS are covered, which leaves nothing to order.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kCautionBought, kNoOrderToMake}));
    EXPECT_EQ(Count("ProduceOrder"), 2);
}

TEST_P(PlanTransmitTest, OneMateAtProduceGivesEveryLineAnOrderOfItsOwn)
{
    // PS3 lies in stock B on purpose. It still shares PT0001 with the others when one order is
    // made, so a different stock does not split an order.
    Build()
        .Mate("PS2", {.stockCode = "A", .fromType = 1})
        .Mate("PS3", {.stockCode = "B", .fromType = 1})
        .ProducePlan("PL2", {.checked = 1})
        .ProducePlanLine("PL2", "PS", 1)
        .ProducePlanLine("PL2", "PS2", 2)
        .ProducePlanLine("PL2", "PS3", 3);
    Bom("PS2", "", "MA", 1);
    Bom("PS3", "", "MA", 1);
    for (const bool bOneMate : {false, true})
    {
        SCOPED_TRACE(bOneMate ? "one material per order" : "one order");
        // The outer transaction takes back both the setting and the made orders. Without it the
        // second round would find the plan already ordered and would not start at PT0001.
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(bOneMate ? "UPDATE UserInfo SET OneMateAtProduce=1"
                      : "UPDATE UserInfo SET OneMateAtProduce=0");
        CString strOut;
        int nKind = -1;
        EXPECT_TRUE(ToOrders("PL2", strOut, nKind));
        // The plan holds in-house products only, so the kind stays 0 whether one order is made or
        // three.
        EXPECT_EQ(nKind, 0);
        EXPECT_EQ(OrderLines(),
                  bOneMate ? (std::vector<std::string>{"PT0001|PS|LS|1", "PT0002|PS2|P01|2",
                                                       "PT0003|PS3|P01|3"})
                           : (std::vector<std::string>{"PT0001|PS|LS|1", "PT0001|PS2|P01|2",
                                                       "PT0001|PS3|P01|3"}));
        EXPECT_EQ(Count("ProduceOrder"), bOneMate ? 3 : 1);
        Conn()->RollbackTrans();
    }
}

// One row of the pending table: a plan line of PS, what was already made or ordered of it, and the
// order lines the run should add.
struct PendingCase
{
    const char* pszName;
    // The quantity already made is taken off the planned one, so 10 planned with 4 made leaves 6
    // to order.
    double dQty, dInFact;
    // States 0, 2 and -1 reduce what is left to order, state 1 does not. Orders of 3, 4 and 1 in
    // those three states leave 2 of 10.
    std::vector<std::pair<int, double>> earlier; // orders of the plan: state, quantity
    // Zero means that no second line is written.
    double dSecondLine;                          // a line of the item under another end date
    std::vector<std::string> made;               // empty: nothing is made
};

TEST_P(PlanTransmitTest, PendingQuantityOfThePlansOrders)
{
    // In the two-date cases the pending quantity is used up once across the lines. With 10 and 5
    // planned and 4 pending, the first line leaves 6 and the second stays 5, so 11 is ordered.
    // With 3 and 5 the first line uses 3 of the 4, the second the remaining 1, so 4 is ordered.
    // Taking the 4 off both lines would give 7 and 1.
    const PendingCase cases[] = {
        {"an unchecked order of 4", 10, 0, {{0, 4}}, 0, {"PT0001|PS|LS|6"}},
        {"4 made already", 10, 4, {}, 0, {"PT0001|PS|LS|6"}},
        {"a checked order does not count", 10, 0, {{1, 4}}, 0, {"PT0001|PS|LS|10"}},
        {"orders in several states all count",
         10,
         0,
         {{0, 3}, {2, 4}, {-1, 1}},
         0,
         {"PT0001|PS|LS|2"}},
        {"all ordered", 10, 0, {{0, 10}}, 0, {}},
        // Both lines of the item meet the pending 4 in turn and share one
        // order line.
        {"one item under two end dates", 10, 0, {{0, 4}}, 5, {"PT0001|PS|LS|11"}},
        {"the first line covered, the second not", 3, 0, {{0, 4}}, 5, {"PT0001|PS|LS|4"}},
    };
    for (const PendingCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Build().ProducePlan("PL2", {.checked = 1});
        PlanLine("PL2", "PS", c.dQty, c.dInFact, "2004-02-01");
        if (c.dSecondLine > 0) PlanLine("PL2", "PS", c.dSecondLine, 0, "2004-02-08");
        int n = 0;
        // The counter gives the planted orders distinct codes OLD1, OLD2 and so on, within one
        // case. The rollback frees the codes for the next case.
        for (const auto& [nChecked, dQty] : c.earlier)
            EarlierOrder(CString("OLD") + CString(std::to_string(++n).c_str()), "PL2", nChecked,
                         "PS", dQty);
        // An order of another plan never counts.
        EarlierOrder("OLDX", "PL1", 0, "PS", 100);
        CString strOut;
        int nKind = -1;
        // The return value tells whether an order was made, so a fully covered plan gives FALSE
        // together with the message, not an empty order.
        EXPECT_EQ(ToOrders("PL2", strOut, nKind), !c.made.empty());
        EXPECT_EQ(TakeBoxes(), c.made.empty() ? std::vector<std::string>{kNoOrderToMake}
                                              : std::vector<std::string>());
        EXPECT_EQ(OrderLines(), c.made);
        Conn()->RollbackTrans();
    }
}

TEST_P(PlanTransmitTest, QuotesInCodes)
{
    // The builder calls take the codes with a single quote, while the literal SQL has to double
    // it. Plan, sale order and item each carry one, so a statement that pastes any of these codes
    // unescaped would break.
    Build()
        .Mate("P'S", {.stockCode = "A", .fromType = 1})
        .ProducePlan("PL'2", {.checked = 1})
        .Row("INSERT INTO PODtl(POCode, SaleCode, MateCode, Qty, EndDate) VALUES('PL''2', "
             "'S''1', 'P''S', 2, '2004-02-01')");
    Bom("P'S", "", "MA", 1);
    CString strOut;
    int nKind = -1;
    EXPECT_TRUE(ToOrders("PL'2", strOut, nKind));
    // The sale order code must travel from the plan line to the order line, and the plan code to
    // the order head, with their quotes intact.
    EXPECT_EQ(Rows("SELECT ProduceOrder.POCode, SaleCode, MateCode, Qty FROM ProduceOrderDtl "
                   "INNER JOIN ProduceOrder ON ProduceOrderCode=ProduceOrder.Code"),
              std::vector<std::string>{"PL'2|S'1|P'S|2"});
}

TEST_P(PlanTransmitTest, PlanCommandTestsTheStateGoesOnAndOffersTheOrderMadeLast)
{
    // PL0 is left unchecked and comes first in the list, so its refusal shows that the command
    // goes on with the next page.
    Build().ProducePlan("PL0").ProducePlanLine("PL0", "PS", 1);
    App().GetAllowment()[29] = 1;
    // Answers are used in the order of the boxes: OK for the refusal of PL0, OK for the caution
    // about MBUY, and Yes for the offer. An added or dropped box shifts them.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    // The command returns TRUE although PL0 was refused, because PL1 produced orders.
    EXPECT_TRUE(RunTransmitCommand(POToProduceOrderCommand(), {"PL0", "PL1"}, &m_opener));
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page PL0 is not CHECKED, can't be sent again!",
                                        kCautionBought, kQuestion}));
    // One run made PT0001 and EP0001, but only the one made last is opened, here in the
    // outsourcing view.
    EXPECT_EQ(m_opener.calls, std::vector<std::string>{"CExtProduceView|CExtProduceDlg|EP0001"});
}

TEST_P(PlanTransmitTest, ProducePlanRollbackAtEveryStatement)
{
    // An earlier unchecked order of 1 and a second line of PS under another
    // end date, so the pending read and the line merge both count.
    EarlierOrder("OLD1", "PL1", 0, "PS", 1);
    PlanLine("PL1", "PS", 2, 0, "2004-02-08");
    const int nStatements = ExpectRollbackAtEveryStatement(
        [&]
        {
            // The text set beforehand shows that a failed run clears the out parameter and does
            // not hand back the code of an order that was rolled back.
            CString strOut = "before";
            int nKind = -1;
            const BOOL bMade = ToOrders("PL1", strOut, nKind);
            if (!bMade)
            {
                EXPECT_EQ(strOut, "");
            }
            return bMade;
        });
    // The lower bound guards the test itself: a run that ended early would pass through few
    // statements and prove little about the rollback.
    EXPECT_GT(nStatements, 20);
}

// ---- Product requests to produce plans ----

class ProdRequestToPOTest : public PlanTransmitTest
{
protected:
    // A null date writes NULL, while leaving the argument out gives the fixed default date. A
    // nonzero nPlanned stores the request as already planned.
    void Request(const CString& strSale, const CString& strMate, double dNeed,
                 const char* pszDate = "2004-02-10", int nPlanned = 0)
    {
        // No date: a request without one.
        Build().Row(
            CString("INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, "
                    "MateCode, RequestDate, NeedToAdd, IsGenProducePlan) VALUES(?, '', '', "
                    "?, ") +
                (pszDate ? "'" + CString(pszDate) + "'" : CString("NULL")) + ", ?, ?)",
            {_variant_t(strSale), _variant_t(strMate), _variant_t(dNeed), _variant_t(nPlanned)});
    }
    // Four made products with needs 1 to 4, one with none, one planned
    // before, and one of another sale order.
    void FourRequests()
    {
        Build()
            .Mate("PS2", {.stockCode = "A", .fromType = 1})
            .Mate("PS3", {.stockCode = "A", .fromType = 1})
            .Mate("PS4", {.stockCode = "A", .fromType = 1})
            .Mate("PS5", {.stockCode = "A", .fromType = 1});
        // Each product takes 1 MA per unit, so the material total of the plans equals the sum of
        // the planned quantities.
        for (const char* psz : {"PS2", "PS3", "PS4", "PS5"})
            Bom(psz, "", "MA", 1);
        Request("SO1", "PS", 1);
        Request("SO1", "PS2", 2, "2004-02-11");
        Request("SO1", "PS3", 3);
        // The need of 4.004 is meant to reach the plan line as 4, so the expected rows also cover
        // the rounding.
        Request("SO1", "PS4", 4.004);
        Request("SO1", "PS5", 0);
        // This request is marked as planned and the next belongs to another sale order. Their
        // needs of 7 and 8 must not appear in the plans of SO1.
        Request("SO1", "PX", 7, "2004-02-10", 1);
        Request("SO2", "PX", 8);
    }
    BOOL ToPlans(const CString& strSale)
    {
        // The opener is passed here, so a made plan can be offered and opened from inside the
        // call.
        CPageTransmit transmit(&m_opener);
        return transmit.ProdRequestToPO(strSale);
    }
};

TEST_P(ProdRequestToPOTest, OneProdAtPOMakesOnePlanOrOnePerRequest)
{
    FourRequests();
    const std::string today = DateTextFromToday(0).str();
    for (const bool bOneProd : {false, true})
    {
        SCOPED_TRACE(bOneProd ? "one plan per request" : "one plan");
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(bOneProd ? "UPDATE UserInfo SET OneProdAtPO=1" : "UPDATE UserInfo SET OneProdAtPO=0");
        EXPECT_TRUE(ToPlans("SO1"));
        // The zero need of PS5 adds no plan, so five unplanned requests of SO1 give four plans at
        // most.
        EXPECT_EQ(TakeBoxes(),
                  std::vector<std::string>{bOneProd ? "Production plans generated: 4."
                                                    : "Production plans generated: 1."});
        EXPECT_EQ(Rows("SELECT POCode, SaleCode, MateCode, Qty FROM PODtl WHERE POCode<>'PL1' "
                       "ORDER BY POCode, MateCode"),
                  bOneProd ? (std::vector<std::string>{"PP0001|SO1|PS|1", "PP0002|SO1|PS2|2",
                                                       "PP0003|SO1|PS3|3", "PP0004|SO1|PS4|4"})
                           : (std::vector<std::string>{"PP0001|SO1|PS|1", "PP0001|SO1|PS2|2",
                                                       "PP0001|SO1|PS3|3", "PP0001|SO1|PS4|4"}));
        std::vector<std::string> endDates;
        for (const std::string& date :
             Column("SELECT EndDate FROM PODtl WHERE POCode<>'PL1' ORDER BY MateCode"))
            endDates.push_back(date.substr(0, 10));
        // The rows are sorted by item, so the second date is that of PS2, the one request with
        // another date. The line ends on the request date and begins today.
        EXPECT_EQ(endDates, (std::vector<std::string>{"2004-02-10", "2004-02-11", "2004-02-10",
                                                      "2004-02-10"}));
        for (const std::string& date : Column("SELECT BeginDate FROM PODtl WHERE POCode<>'PL1'"))
            EXPECT_EQ(date.substr(0, 10), today);
        EXPECT_EQ(Rows("SELECT Code, TypeCode, Notes, Checked FROM PO WHERE Code='PP0001'"),
                  std::vector<std::string>{"PP0001|0|Auto generate|0"});
        // Every request read is marked, the one without a need too; the
        // plans carry their material lists.
        EXPECT_EQ(Column("SELECT MateCode FROM ProdRequest WHERE IsGenProducePlan=0"),
                  std::vector<std::string>{"PX"});
        // The needs 1, 2, 3 and the rounded 4 at 1 MA each give 10, with one plan as with four.
        EXPECT_EQ(Number("SELECT SUM(Total) FROM POMate WHERE POCode<>'PL1'"), 10);
        Conn()->RollbackTrans();
    }
}

TEST_P(ProdRequestToPOTest, NothingToPlanKeepsTheRequestsUnmarked)
{
    Request("SO3", "PS", 0);
    EXPECT_FALSE(ToPlans("SO3"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoPlanToMake});
    // When nothing is planned the mark is not kept, unlike for the zero need in a run that makes a
    // plan. The request can still be planned once its need rises.
    EXPECT_EQ(Number("SELECT IsGenProducePlan FROM ProdRequest WHERE SaleCode='SO3'"), 0);
    EXPECT_EQ(Count("PO"), 1);
}

TEST_P(ProdRequestToPOTest, TheMadePlanIsOfferedWithReadRight28)
{
    // The request without a date ends with the plan, as the plan line's
    // key needs a date.
    Request("", "PS", 2);
    Request("", "PX", 1, nullptr);
    // With this entry set the question follows the count message. The grouping test leaves it
    // alone and expects the count only.
    App().GetAllowment()[28] = 1;
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    // An empty sale order code selects the requests that belong to no order.
    EXPECT_TRUE(ToPlans(""));
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Production plans generated: 1.", kQuestion}));
    EXPECT_EQ(m_opener.calls, std::vector<std::string>{"CPOView|CPODlg|PP0001"});
    std::vector<std::string> endDates;
    for (const std::string& date :
         Column("SELECT EndDate FROM PODtl WHERE POCode='PP0001' ORDER BY MateCode"))
        endDates.push_back(date.substr(0, 10));
    // PS keeps its request date and PX, whose request has none, gets today's.
    EXPECT_EQ(endDates, (std::vector<std::string>{"2004-02-10", DateTextFromToday(0).str()}));
}

TEST_P(ProdRequestToPOTest, TwoStationsPlanTheRequestsOfNoOrderOnce)
{
    // Requests of no order have no order's row to wait at; the second
    // station still finds them planned.
    Request("", "PS", 2);
    Request("", "PX", 1);
    const auto toPlans = [&] { return ToPlans(""); };
    // The same action runs on both sides, and the checked result must be FALSE with the message
    // that there is nothing left to plan.
    EXPECT_FALSE(RaceOtherStation(Account(), App(), toPlans, toPlans));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoPlanToMake});
    // The sum per item exposes double planning even if it lands in separate plans: PS would show 4
    // and PX 2.
    EXPECT_EQ(Rows("SELECT MateCode, SUM(Qty) FROM PODtl WHERE POCode<>'PL1' GROUP BY MateCode "
                   "ORDER BY MateCode"),
              (std::vector<std::string>{"PS|2", "PX|1"}));
}

TEST_P(ProdRequestToPOTest, RollbackAtEveryStatement)
{
    FourRequests();
    // One plan per request makes the run write four plans, so failures also strike after earlier
    // plans have been written.
    Exec("UPDATE UserInfo SET OneProdAtPO=1");
    const int nStatements = ExpectRollbackAtEveryStatement([&] { return ToPlans("SO1"); });
    EXPECT_GT(nStatements, 20);
}

// ---- Material requests to purchase pages ----

// Plan PLM (checked) asks for 1 PM; PM takes the bought components C1 to
// C3 and the in-house PS. The components' purchase settings are set by
// each test.
class MateRequestToPurcTest : public PlanTransmitTest
{
protected:
    void SetUp() override
    {
        PlanTransmitTest::SetUp();
        // The base SetUp may have skipped the test, and that does not end this function by itself.
        if (IsSkipped()) return;
        // S1 gets address, phone and contact while S2 stays without, which shows later whether a
        // page takes these from its own supplier. PL1 is set back to unchecked, so PLM is the only
        // checked plan here and the requirement comes down to C1, C2 and C3.
        Build()
            .Supp("S2")
            .Row("UPDATE Supp SET Address='Dock 7', Tel1='555', ContactName='Wu' WHERE Code='S1'")
            .Mate("PM", {.stockCode = "A", .fromType = 1})
            .Mate("C1", {.stockCode = "A", .price = 4})
            .Mate("C2", {.stockCode = "A"})
            .Mate("C3", {.stockCode = "A"})
            .Row("UPDATE Mate SET LastSuppCode='S1', LastPurcPrice=2 WHERE Code IN ('C1', 'C2', "
                 "'C3')")
            .ProducePlan("PLM", {.checked = 1})
            .Row("UPDATE PO SET Checked=0 WHERE Code='PL1'");
        PlanLine("PLM", "PM", 1, 0, "2004-02-20");
        Bom("PM", "", "C1", 1);
        Bom("PM", "", "C2", 1);
        Bom("PM", "", "C3", 1);
        // PS is made in house, so it must not turn up on a purchase page although PM needs it.
        Bom("PM", "", "PS", 1);
    }
    void Set(const char* pszSql) { Exec(pszSql); }
    // Kind 1 makes purchase orders numbered PO, kind 0 makes enquiries numbered PQ.
    BOOL ToPurchases(int nKind = 1)
    {
        CPageTransmit transmit(&m_opener);
        return transmit.MateRequestToPurc(nKind);
    }
    std::vector<std::string> PurcLines()
    {
        // PO1 is there before the run and is left out. The pages made here have longer codes such
        // as PO0001.
        return Rows(
            "SELECT PurcCode, MateCode, Qty, Price FROM PurcDtl WHERE PurcCode<>'PO1' ORDER BY "
            "PurcCode, MateCode");
    }
};

// One row of the batch table. PM takes 1 C1 per unit, so the planned quantity of PM is also the
// quantity of C1 required.
struct BatchCase
{
    const char* pszName;
    double dNeed;
    int nQtyDot;
    double dMinBatch;
    // Nonzero raises a need above the batch to a multiple of it: 12 with a batch of 5 becomes 15.
    // With zero the need of 12 is bought as it is.
    int nMultiple;
    double dBought;
};

TEST_P(MateRequestToPurcTest, MinimumBatchAndItsMultiples)
{
    // A need below the batch is raised to it even without multiples, 3.2 to 5. The need of 10.0004
    // ends at 10 and not at 15, so a remainder that small does not start another batch. A batch of
    // 0 or -1 has no effect: 7 stays 7 although multiples are switched on.
    const BatchCase cases[] = {
        {"below the batch", 3.2, 2, 5, 0, 5},
        {"above, multiples", 12, 2, 5, 1, 15},
        {"above, no multiples", 12, 2, 5, 0, 12},
        {"just above a multiple", 10.0004, 4, 5, 1, 10},
        {"no batch", 7, 2, 0, 1, 7},
        {"a negative batch", 7, 2, -1, 1, 7},
    };
    // Without a supplier C2 and C3 are not bought, which leaves C1 as the one line to measure.
    Set("UPDATE Mate SET LastSuppCode='' WHERE Code IN ('C2', 'C3')");
    for (const BatchCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        // QtyDot is set for PM as well as C1, since the tested quantity starts on the plan line of
        // PM and ends on the purchase line of C1.
        Build()
            .Row("UPDATE Mate SET QtyDot=? WHERE Code IN ('C1', 'PM')", {_variant_t(c.nQtyDot)})
            .Row("UPDATE Mate SET PurcMinBatch=?, PurcQtyMultipleMinBatch=? WHERE Code='C1'",
                 {_variant_t(c.dMinBatch), _variant_t(c.nMultiple)});
        Build().Row("UPDATE PODtl SET Qty=? WHERE POCode='PLM'", {_variant_t(c.dNeed)});
        EXPECT_TRUE(ToPurchases());
        // The boxes about C2 and C3 are not the subject here and are thrown away, so they do not
        // pile up over the cases.
        TakeBoxes();
        EXPECT_EQ(Number("SELECT Qty FROM PurcDtl WHERE MateCode='C1'"), c.dBought);
        Conn()->RollbackTrans();
    }
}

TEST_P(MateRequestToPurcTest, PagesPerPlanAndSupplierWithPricesDatesContactsAndTotals)
{
    // C1: price 0 takes Mate.Price 4, due with the plan's lead days of 1
    // (today); C2: price -1 kept, 3 lead days after today; C3: no supplier.
    // A second plan line of PM for another sale order adds to the lines.
    Set("UPDATE Mate SET LastPurcPrice=0 WHERE Code='C1'");
    Set("UPDATE Mate SET LastPurcPrice=-1, LastSuppCode='S2', PurcAheadDay=-3 WHERE Code='C2'");
    Set("UPDATE Mate SET LastSuppCode='' WHERE Code='C3'");
    Set("UPDATE PODtl SET Qty=3 WHERE POCode='PLM'");
    Build().Row("INSERT INTO PODtl(POCode, SaleCode, MateCode, Qty, EndDate) VALUES('PLM', 'SO9', "
                "'PM', 2, '2004-02-20')");
    EXPECT_TRUE(ToPurchases());
    // C3 is reported twice, once for each plan line of PM, while the bought items are merged into
    // one line per page.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                               "C3 has no main supplier, so no purchase order is made for it!",
                               "C3 has no main supplier, so no purchase order is made for it!",
                               "Purchase orders generated: 2."}));
    // The plan lines of 3 and 2 add up to 5 on one purchase line, although only the second has a
    // sale order.
    EXPECT_EQ(PurcLines(), (std::vector<std::string>{"PO0001|C1|5|4", "PO0002|C2|5|-1"}));
    // The totals follow from quantity times price: 5 at 4 gives 20, and 5 at the kept price of -1
    // gives -5. The page for S2 has empty contact fields, as that supplier has none.
    EXPECT_EQ(Rows("SELECT Code, POCode, SuppCode, TypeCode, Total, Checked, Address, Tel, "
                   "ShipContact, Notes FROM Purc WHERE Code<>'PO1' ORDER BY Code"),
              (std::vector<std::string>{"PO0001|PLM|S1|1|20|0|Dock 7|555|Wu|Auto generate",
                                        "PO0002|PLM|S2|1|-5|0||||Auto generate"}));
    const std::string today = DateTextFromToday(0).str();
    const std::string later = DateTextFromToday(3).str();
    EXPECT_EQ(Text("SELECT PurcDate FROM Purc WHERE Code='PO0001'").substr(0, 10), today);
    EXPECT_EQ(Text("SELECT PayDate FROM Purc WHERE Code='PO0001'").substr(0, 10), today);
    EXPECT_EQ(Text("SELECT ShipDate FROM PurcDtl WHERE PurcCode='PO0001'").substr(0, 10), today);
    EXPECT_EQ(Text("SELECT PayDate FROM Purc WHERE Code='PO0002'").substr(0, 10), later);
    EXPECT_EQ(Text("SELECT ShipDate FROM PurcDtl WHERE PurcCode='PO0002'").substr(0, 10), later);

    // The purchases cover the requirement now: a second run makes nothing,
    // and the rebuilt requirement stays.
    ASSERT_TRUE(CalcMateRequest());
    const CTableSnapshot made = SnapshotTables(Conn());
    EXPECT_FALSE(ToPurchases());
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                               "C3 has no main supplier, so no purchase order is made for it!",
                               "C3 has no main supplier, so no purchase order is made for it!",
                               "No purchase order is needed."}));
    EXPECT_EQ(DiffSnapshots(made, SnapshotTables(Conn())), "");
}

TEST_P(MateRequestToPurcTest, EnquiriesAndTheOfferOfTheLastPage)
{
    App().GetAllowment()[21] = 1;
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(ToPurchases(0));
    // The three components share supplier S1 and plan PLM, so they go on one page, and the count
    // is 1.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Purchase enquiries generated: 1.",
                                                     kQuestion}));
    EXPECT_EQ(Rows("SELECT Code, TypeCode FROM Purc WHERE Code<>'PO1'"),
              std::vector<std::string>{"PQ0001|0"});
    EXPECT_EQ(m_opener.calls, std::vector<std::string>{"CPurcView|CPurcDlg|PQ0001"});
    EXPECT_EQ(PurcLines(),
              (std::vector<std::string>{"PQ0001|C1|1|2", "PQ0001|C2|1|2", "PQ0001|C3|1|2"}));
}

TEST_P(MateRequestToPurcTest, TheRebuiltRequirementStaysWhenNothingIsBought)
{
    Set("UPDATE Mate SET LastSuppCode='' WHERE Code IN ('C1', 'C2', 'C3')");
    EXPECT_FALSE(ToPurchases());
    // Only the last box is compared, because the messages about the missing suppliers come before
    // it.
    EXPECT_EQ(TakeBoxes().back(), "No purchase order is needed.");
    // The run returns FALSE, yet the rows it calculated remain. Having nothing to buy is not
    // treated like a failed statement, which would take them back.
    EXPECT_EQ(Column("SELECT MateCode FROM MateRequest ORDER BY MateCode"),
              (std::vector<std::string>{"C1", "C2", "C3"}));
    EXPECT_EQ(Count("Purc"), 1);
}

TEST_P(MateRequestToPurcTest, TwoStationsBuyTheRequirementOnce)
{
    const auto toPurchases = [&] { return ToPurchases(); };
    // One side must come away with FALSE and the message that nothing is needed. The lines below
    // show a quantity of 1 per component, where buying twice would add further lines or pages.
    EXPECT_FALSE(RaceOtherStation(Account(), App(), toPurchases, toPurchases));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "No purchase order is needed."});
    EXPECT_EQ(PurcLines(),
              (std::vector<std::string>{"PO0001|C1|1|2", "PO0001|C2|1|2", "PO0001|C3|1|2"}));
}

TEST_P(MateRequestToPurcTest, RollbackAtEveryStatement)
{
    // Two suppliers, a contact, a merged line, and the requirement already
    // calculated, so the rebuild inside the run leaves it as it is.
    Set("UPDATE Mate SET LastSuppCode='S2' WHERE Code='C2'");
    Build().Row("INSERT INTO SuppContact(SuppCode, ContactName) VALUES('S1', 'Li')");
    Build().Row("INSERT INTO PODtl(POCode, SaleCode, MateCode, Qty, EndDate) VALUES('PLM', 'SO9', "
                "'PM', 2, '2004-02-20')");
    ASSERT_TRUE(CalcMateRequest());
    const int nStatements = ExpectRollbackAtEveryStatement([&] { return ToPurchases(); });
    EXPECT_GT(nStatements, 20);
}

// A TEST_P suite runs only when it is instantiated under its own fixture class, and a derived
// fixture does not take this over from its base. Each of the three classes therefore needs its
// line, as would a new one.
FAB_BUSINESS_PROVIDERS(PlanTransmitTest);
FAB_BUSINESS_PROVIDERS(ProdRequestToPOTest);
FAB_BUSINESS_PROVIDERS(MateRequestToPurcTest);
} // namespace
