// Checking and unchecking the stock page kinds in a random order keeps the
// books reconciled after every step, and a move inside the factory leaves
// the total stock value as it was.
#include "common/business/PageState.h"
#include "common/business/StopExecute.h"
#include "common/business/SysPeriod.h"
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/GoodBadCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceGoodsCheck.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/PurcInCheck.h"
#include "posting/QuickCheck.h"
#include "posting/SaleOutCheck.h"
#include "posting/SaleRetInCheck.h"
#include "posting/StockCountCheck.h"
#include "posting/StockTransferCheck.h"
#include "posting/TakeMateCheck.h"
#include "posting/ValueThroughProduction.h"
#include "testing/posting_harness/PostingHarness.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/PageTransmit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <tuple>

namespace
{
struct CPageUnderTest
{
    const char* pszCode;
    CheckRoutine pfnRoutine;
    bool bInsideFactory; // a move inside the factory: the value stays
};

// Two bought materials R1 and R2 (R2 in two lots), a half-finished H (no
// bill: its outsourced receipt waits for no issue and brings in what was
// sent), a product P made of 1 H and 1 R2; stock A and B, workroom W,
// supplier S (also the outsourcer), customer C.
class StockPropertyTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET TakeMate_To_Produce=0, ProduceIn_To_Produce=0");
        Build()
            .Stock("A")
            .Stock("B")
            .Supp("S")
            .Cust("C")
            .Mate("R1", {.price = 3, .total = 300})
            .Mate("R2", {.price = 4, .total = 440})
            .Mate("H", {.price = 10, .total = 100})
            .Mate("P", {.price = 0})
            .Lot("R1", "L1", 300, 3)
            .Lot("R2", "L1", 400, 4)
            .Lot("R2", "L2", 40, 4)
            .Lot("H", "L1", 100, 10)
            .Lot("P", "L1", 0, 0)
            .OnHand("A", "R1", "L1", 100)
            .OnHand("A", "R2", "L1", 100)
            .OnHand("A", "R2", "L2", 10)
            .OnHand("A", "H", "L1", 10)
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('P', 'H', 1, 0, "
                 "'')")
            .Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES('P', 'R2', 1, 0, "
                 "'')")
            // Opening stock of a lot nothing else touches.
            .StockPage("OS", {.typeCode = "2048", .inStock = "B"})
            .StockLine("OS", "R2", "L9", 5, 4)
            // Purchase receipt of 10 R1 at 3 against order PO, and 5 more
            // into a lot that held nothing, whose value is all its
            // receipt's.
            .PurcOrder("PO", {.checked = 1, .suppCode = "S"})
            .PurcLine("PO", "R1", 100, 3)
            .StockPage("PI", {.typeCode = "1", .inStock = "A"})
            .StockLine("PI", "R1", "L1", 10)
            .StockLine("PI", "R1", "L2", 5)
            .Row("UPDATE InOut SET PageCode='PO' WHERE Code='PI'")
            .Row("UPDATE InOutDtl SET TotalQty=Qty WHERE InOutCode='PI'")
            // Delivery of 5 R2 and 3 more from another lot against sale
            // order SO, and a return of 2.
            .SaleOrder("SO", {.checked = 1, .custCode = "C"})
            .SaleLine("SO", "R2", 100, 9)
            .StockPage("SD", {.typeCode = "2", .outStock = "A"})
            .StockLine("SD", "R2", "L1", 5)
            .StockLine("SD", "R2", "L2", 3)
            .Row("UPDATE InOut SET PageCode='SO' WHERE Code='SD'")
            .SaleOrder("SR", {.checked = 1, .typeCode = "2", .custCode = "C"})
            .SaleLine("SR", "R2", 100, 9)
            .StockPage("RI", {.typeCode = "32", .inStock = "A"})
            .StockLine("RI", "R2", "L1", 2)
            .Row("UPDATE InOut SET PageCode='SR' WHERE Code='RI'")
            // Transfer, count and good/bad exchange.
            .StockPage("TR", {.typeCode = "4", .inStock = "B", .outStock = "A"})
            .StockLine("TR", "R1", "L1", 5)
            .StockPage("CT", {.typeCode = "8", .inStock = "A"})
            .StockLine("CT", "R2", "L1", 1)
            .StockPage("GB", {.typeCode = "16384", .inStock = "A"})
            .StockLine("GB", "R1", "L1", 2)
            // Material issue to the workroom and a return from it.
            .StockPage("TM", {.typeCode = "128", .inStock = "W", .outStock = "A"})
            .StockLine("TM", "H", "L1", 3)
            .StockLine("TM", "R2", "L1", 3)
            .StockPage("RM", {.typeCode = "256", .inStock = "A", .outStock = "W"})
            .StockLine("RM", "H", "L1", 1)
            // Finished goods: 3 P into A.
            .StockPage("FG", {.typeCode = "16", .inStock = "A", .outStock = "W"})
            .StockLine("FG", "P", "L1", 3)
            // Outsourcing order E: S makes 5 H from 10 R1 for 2 a unit.
            .ProduceOrder("E", {.checked = 1, .typeCode = "1", .suppCode = "S"})
            .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Lot, WP, Qty, Price) "
                 "VALUES('E', 'H', 'L1', 'AllWP', 5, 2)")
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('E', 'R1', 10)")
            .StockPage("EI", {.typeCode = "32768", .inStock = "S", .outStock = "A"})
            .StockLine("EI", "R1", "L1", 10)
            .Row("UPDATE InOut SET PageCode='E' WHERE Code='EI'")
            .StockPage("ER", {.typeCode = "65536", .inStock = "A", .outStock = "S"})
            .StockLine("ER", "H", "L1", 5)
            .Row("UPDATE InOut SET PageCode='E' WHERE Code='ER'");
    }
};

const CPageUnderTest kStockPages[] = {
    {"OS", CheckStockInit, false},   {"PI", CheckPurcIn, false},
    {"SD", CheckSaleOut, false},     {"RI", CheckSaleRetIn, false},
    {"TR", CheckInOut, true},        {"CT", CheckStockCheck, false},
    {"GB", CheckGoodBad, true},      {"TM", CheckTakeMate, false},
    {"RM", CheckReturnMate, false},  {"FG", CheckProduceIn, false},
    {"EI", CheckExtTakeMate, false}, {"ER", CheckExtProduceIn, false},
};

// Fixed seeds, each from the same account; a failure names its seed and step.
constexpr unsigned kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34};

TEST_P(StockPropertyTest, RandomChecksAndUnchecksKeepTheBooks)
{
    ASSERT_TRUE(AccountReconciles(Conn()));
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, std::size(kStockPages) - 1);
        std::map<std::string, bool> checked;
        std::map<std::string, int> posted;
        for (int nStep = 0; nStep < 60; ++nStep)
        {
            const CPageUnderTest& page = kStockPages[pick(random)];
            const int nDirection = checked[page.pszCode] ? -1 : 1;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << page.pszCode << " " << nDirection);
            const double dValueBefore = TotalStockValue(Conn());
            const int nResult =
                RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection);
            TakeBoxes();
            if (nResult == 1)
            {
                checked[page.pszCode] = nDirection == 1;
                ++posted[page.pszCode];
            }
            ASSERT_TRUE(AccountReconciles(Conn()));
            if (page.bInsideFactory)
            {
                ASSERT_NEAR(TotalStockValue(Conn()), dValueBefore, 0.005);
            }
        }
        // Every kind the sequence met was posted, not only refused.
        for (const CPageUnderTest& page : kStockPages)
        {
            if (checked.count(page.pszCode))
            {
                EXPECT_GT(posted[page.pszCode], 0) << page.pszCode;
            }
        }
        Conn()->RollbackTrans();
    }
}

// Outsourcing round trip: the materials issued and the goods received back
// change the stock's value by the charge alone.
TEST_P(StockPropertyTest, OutsourcingRoundTripChangesTheValueByTheChargeAlone)
{
    const double dBefore = TotalStockValue(Conn());
    ASSERT_EQ(RunInTransaction(CheckExtTakeMate, "InOut", "EI", 1), 1);
    ASSERT_EQ(RunInTransaction(CheckExtProduceIn, "InOut", "ER", 1), 1);
    EXPECT_NEAR(TotalStockValue(Conn()) - dBefore, 10, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Opening stock typed on two pages, one of them into a cell that already
// holds goods, the system started, its start undone and started again, and
// months ended, between checks and unchecks of goods pages: the books
// reconcile after every step. A page is dated into the open month before it
// is checked, as its user would; the month end moves the pages still
// unchecked into the next month, so they do not hold it up.
TEST_P(StockPropertyTest, OpeningPagesStartsAndMonthEndsKeepTheBooks)
{
    Build()
        .StockPage("OS2", {.typeCode = "2048", .inStock = "A"})
        .StockLine("OS2", "R2", "L1", 20, 4);
    const CPageUnderTest pages[] = {
        {"OS", CheckStockInit, false}, {"OS2", CheckStockInit, false},
        {"PI", CheckPurcIn, false},    {"SD", CheckSaleOut, false},
        {"TR", CheckInOut, true},      {"CT", CheckStockCheck, false},
    };
    const size_t nPages = std::size(pages);
    auto periodDay = [&](int nMonthsAhead)
    {
        int nMonth = static_cast<int>(Number("SELECT CurAccMonth FROM UserInfo")) + nMonthsAhead;
        int nYear = static_cast<int>(Number("SELECT CurAccYear FROM UserInfo"));
        if (nMonth > 12)
        {
            nMonth -= 12;
            ++nYear;
        }
        CString strDay;
        strDay.Format("%04d-%02d-10", nYear, nMonth);
        return strDay;
    };
    ASSERT_TRUE(AccountReconciles(Conn()));
    for (const unsigned nSeed : {1u, 2u, 3u, 5u, 8u, 13u})
    {
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec("UPDATE UserInfo SET CurAccState=0, CurAccMonth=1, CurAccYear=2004, "
             "LastAccDayOfMonth=0");
        std::mt19937 random(nSeed);
        // Page checks and unchecks twice as often as the period commands;
        // a start or its undo three times as often as a month end.
        std::uniform_int_distribution<size_t> pick(0, 2 * nPages + 3);
        std::map<std::string, bool> checked;
        int nStarts = 0, nUnstarts = 0, nMonthEnds = 0;
        for (int nStep = 0; nStep < 50; ++nStep)
        {
            const size_t nPick = pick(random);
            const bool bStarted = Number("SELECT CurAccState FROM UserInfo") != 0;
            std::string strStep;
            CSysPeriod period;
            if (nPick < 2 * nPages)
            {
                const CPageUnderTest& page = pages[nPick % nPages];
                const int nDirection = checked[page.pszCode] ? -1 : 1;
                strStep = std::string(page.pszCode) + (nDirection == 1 ? " check" : " uncheck");
                if (nDirection == 1)
                    Exec("UPDATE InOut SET InOutDate='" + periodDay(0) + "' WHERE Code='" +
                         page.pszCode + "'");
                if (RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection) == 1)
                    checked[page.pszCode] = nDirection == 1;
            }
            else if (nPick < 2 * nPages + 3)
            {
                strStep = bStarted ? "undo start" : "start";
                m_boxes.PushAnswer(IDYES);
                const int nDone = bStarted ? period.SysUnstart() : period.SysStart();
                (bStarted ? nUnstarts : nStarts) += nDone;
            }
            else if (bStarted)
            {
                strStep = "end month";
                Exec("UPDATE InOut SET InOutDate='" + periodDay(1) + "' WHERE Checked=0");
                m_boxes.PushAnswer(IDOK);
                m_boxes.PushAnswer(IDYES);
                nMonthEnds += period.SysEndMonth();
            }
            TakeBoxes();
            m_boxes.Clear();
            if (strStep.empty()) continue;
            ASSERT_TRUE(AccountReconciles(Conn()))
                << "seed " << nSeed << ", step " << nStep << ": " << strStep;
        }
        std::cout << "seed " << nSeed << ": " << nStarts << " starts, " << nUnstarts << " undone, "
                  << nMonthEnds << " months ended\n";
        Conn()->RollbackTrans();
    }
}

FAB_BUSINESS_PROVIDERS(StockPropertyTest);

// A page of a routing, an order's additional issue, returns or outsourcing,
// and the receipt whose goods it takes on: checked first and unchecked
// last, so that a transfer or a produce return never takes goods below 0.
struct CRoutingPage
{
    const char* pszCode;
    CheckRoutine pfnRoutine;
    const char* pszNeeds = nullptr;
};

// Whether a walk passes over a page at a step: the page, the way it would
// go (1 check, -1 uncheck), the step, and which pages the walk has checked.
using SkipStep = std::function<bool(const CRoutingPage&, int nDirection, int nStep,
                                    std::map<std::string, bool>& checked)>;

// Q is made of R1 at K1 and R2 at K2 (order O2, 4 of them; one R1 too many
// issued and returned, one more added); Z of 2 R1 at Z1, nothing at Z2 and
// R2 at Z3 (order O3, 3 of them); Y of 2 R1 by supplier S for a charge of
// 1 a unit (outsourcing order O4, 4 of them, sent and received in two
// batches each). V of 1 R2 and U of 2 R2 share the R2 of order O5 (2 V and
// 1 U; one R2 too many taken and returned; the order may be stopped, its
// return and receipts going on); XO of 2 R1 at ST1 and 1 R2 at ST2, both
// steps outsourced to S for a charge of 1 (order O6, 2 of them in two
// receipts, one given back to S); ZH routed as Z is, its one unit received
// by hand with no step received (order O7), R1 at two of its steps (2 at
// Z1, 1 more at Z3). Workroom W, stock A; negative on-hand allowed.
class RoutingPropertyTest : public PostingTest
{
protected:
    // The walks of the tests below (defined after the class).
    void WalkAtRandom(const std::vector<CRoutingPage>& pages, int nSteps, const SkipStep& skip);
    void CheckInOrder(const std::vector<CRoutingPage>& pages,
                      std::initializer_list<const char*> codes, bool bEach);
    void SetUp() override
    {
        PostingTest::SetUp();
        if (IsSkipped()) return;
        Exec("UPDATE UserInfo SET AllowNegativeOnHand=1, TakeMate_To_Produce=0, "
             "ProduceIn_To_Produce=0");
        Build()
            .Stock("A")
            .Stock("W")
            .Supp("S")
            .Mate("R1", {.price = 3, .total = 300})
            .Mate("R2", {.price = 4.5, .total = 450})
            .Mate("Q", {.price = 0})
            .Mate("Z", {.price = 0})
            .Mate("Y", {.price = 0})
            .Lot("R1", "L1", 300, 3)
            .Lot("R2", "L1", 450, 4.5)
            .Lot("Q", "L1", 0, 0)
            .Lot("Z", "L1", 0, 0)
            .Lot("Y", "L1", 0, 0)
            .Mate("V", {.price = 0})
            .Mate("U", {.price = 0})
            .Mate("XO", {.price = 0})
            .Mate("ZH", {.price = 0})
            .Lot("V", "L1", 0, 0)
            .Lot("U", "L1", 0, 0)
            .Lot("XO", "L1", 0, 0)
            .Lot("ZH", "L1", 0, 0)
            .OnHand("A", "R1", "L1", 100)
            .OnHand("A", "R2", "L1", 100);
        Bom("Q", "R1", 1, "K1");
        Bom("Q", "R2", 1, "K2");
        Bom("Z", "R1", 2, "Z1");
        Bom("Z", "R2", 1, "Z3");
        Bom("Y", "R1", 2, "");
        Order("O2", "Q", 4, {"K1", "K2"}, {{"R1", 6}, {"R2", 4}});
        Order("O3", "Z", 3, {"Z1", "Z2", "Z3"}, {{"R1", 6}, {"R2", 3}});
        Order("O4", "Y", 4, {}, {{"R1", 8}});
        Exec("UPDATE ProduceOrder SET TypeCode='1', WorkroomCode='S' WHERE Code='O4'");
        Exec("UPDATE ProduceOrderDtl SET Price=1 WHERE ProduceOrderCode='O4'");
        Page("I2", "128", "W", "A", "O2", {{"R1", "AllWP", 5}, {"R2", "AllWP", 4}});
        Page("M2", "256", "A", "W", "O2", {{"R1", "AllWP", 1}});
        Page("X2", "1024", "W", "A", "O2", {{"R1", "AllWP", 1}});
        Page("A2", "16", "A", "W", "O2", {{"Q", "K1", 4}});
        Page("T2", "128", "W", "A", "O2", {{"Q", "K1", 4}});
        Page("B2", "16", "A", "W", "O2", {{"Q", "AllWP", 4}});
        Page("P2", "512", "W", "A", "O2", {{"Q", "AllWP", 1}});
        Page("I3", "128", "W", "A", "O3", {{"R1", "AllWP", 6}, {"R2", "AllWP", 3}});
        Page("A3", "16", "A", "W", "O3", {{"Z", "Z1", 3}});
        Page("T3", "128", "W", "A", "O3", {{"Z", "Z1", 3}});
        Page("C3", "16", "A", "W", "O3", {{"Z", "Z2", 3}});
        Page("U3", "128", "W", "A", "O3", {{"Z", "Z2", 3}});
        Page("B3", "16", "A", "W", "O3", {{"Z", "AllWP", 3}});
        Page("E4", "32768", "S", "A", "O4", {{"R1", "AllWP", 4}});
        Page("F4", "32768", "S", "A", "O4", {{"R1", "AllWP", 4}});
        Page("G4", "65536", "A", "S", "O4", {{"Y", "AllWP", 2}});
        Page("H4", "65536", "A", "S", "O4", {{"Y", "AllWP", 2}});

        Bom("V", "R2", 1, "");
        Bom("U", "R2", 2, "");
        Order("O5", "V", 2, {}, {{"R2", 5}});
        Build()
            .ProduceOrderLine("O5", "U", 1)
            .Row("UPDATE ProduceOrderDtl SET Lot='L1' WHERE ProduceOrderCode='O5'");
        Page("I5", "128", "W", "A", "O5", {{"R2", "AllWP", 3}});
        Page("J5", "128", "W", "A", "O5", {{"R2", "AllWP", 2}});
        Page("M5", "256", "A", "W", "O5", {{"R2", "AllWP", 1}});
        Page("D5", "16", "A", "W", "O5", {{"V", "AllWP", 2}});
        Page("E5", "16", "A", "W", "O5", {{"U", "AllWP", 1}});

        Bom("XO", "R1", 2, "ST1");
        Bom("XO", "R2", 1, "ST2");
        for (const char* pszStep : {"ST1", "ST2"})
            Build().Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) "
                        "VALUES('XO', ?, 1, '', 'S')",
                        {_variant_t(pszStep)});
        Order("O6", "XO", 2, {}, {{"R1", 4}, {"R2", 2}});
        Exec("UPDATE ProduceOrder SET TypeCode='1', WorkroomCode='S' WHERE Code='O6'");
        Exec("UPDATE ProduceOrderDtl SET Price=1 WHERE ProduceOrderCode='O6'");
        Page("E6", "32768", "S", "A", "O6", {{"R1", "AllWP", 4}});
        Page("F6", "32768", "S", "A", "O6", {{"R2", "AllWP", 2}});
        Page("G6", "65536", "A", "S", "O6", {{"XO", "AllWP", 1}});
        Page("H6", "65536", "A", "S", "O6", {{"XO", "AllWP", 1}});
        Page("R6", "131072", "S", "A", "O6", {{"XO", "AllWP", 1}});

        Bom("ZH", "R1", 2, "Z1");
        Bom("ZH", "R1", 1, "Z3");
        Bom("ZH", "R2", 1, "Z3");
        Order("O7", "ZH", 1, {"Z1", "Z2", "Z3"}, {{"R1", 3}, {"R2", 1}});
        Page("I7", "128", "W", "A", "O7", {{"R1", "AllWP", 3}, {"R2", "AllWP", 1}});
        Page("H7", "16", "A", "W", "O7", {{"ZH", "AllWP", 1}});
    }
    void Bom(const char* pszProd, const char* pszMate, double dQty, const char* pszWP)
    {
        Build().WorkProcedure(pszWP).Row(
            "INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES(?, ?, ?, 0, ?)",
            {_variant_t(pszProd), _variant_t(pszMate), _variant_t(dQty), _variant_t(pszWP)});
    }
    void Order(const char* pszCode, const char* pszProd, double dQty,
               const std::vector<const char*>& steps,
               const std::vector<std::pair<const char*, double>>& rations)
    {
        Build()
            .ProduceOrder(pszCode, {.checked = 1})
            .ProduceOrderLine(pszCode, pszProd, dQty)
            .Row("UPDATE ProduceOrderDtl SET Lot='L1' WHERE ProduceOrderCode=?",
                 {_variant_t(pszCode)});
        for (const char* pszStep : steps)
            Build().WorkProcedure(pszStep).Row(
                "INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, "
                "ToProduceQty, FinishedGood) VALUES(?, ?, 'L1', ?, ?, ?)",
                {_variant_t(pszCode), _variant_t(pszProd), _variant_t(pszStep), _variant_t(dQty),
                 _variant_t(dQty)});
        for (const auto& [pszMate, dRation] : rations)
            Build().Row(
                "INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES(?, ?, ?)",
                {_variant_t(pszCode), _variant_t(pszMate), _variant_t(dRation)});
    }
    struct CLine
    {
        const char* pszMate;
        const char* pszWP;
        double dQty;
    };
    void Page(const char* pszCode, const char* pszKind, const char* pszIn, const char* pszOut,
              const char* pszOrder, const std::vector<CLine>& lines)
    {
        Build()
            .StockPage(pszCode, {.typeCode = pszKind, .inStock = pszIn, .outStock = pszOut})
            .Row("UPDATE InOut SET PageCode=? WHERE Code=?",
                 {_variant_t(pszOrder), _variant_t(pszCode)});
        for (const CLine& line : lines)
            Build()
                .WorkProcedure(line.pszWP)
                .Row("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty) VALUES(?, ?, "
                     "'L1', ?, ?)",
                     {_variant_t(pszCode), _variant_t(line.pszMate), _variant_t(line.pszWP),
                      _variant_t(line.dQty)});
    }
};

// The stop of a produce order as a step of the walk: it cannot be undone,
// and an order no longer checked is not stopped (the list says why, in
// its own message).
int StopOrderStep(LPCTSTR, const CString& strOrder, int nDirection)
{
    if (nDirection != 1 || GetCheckedState("ProduceOrder", strOrder) != 1) return 0;
    return StopExecuteProduceOrder(strOrder);
}

const std::vector<CRoutingPage> kRoutingPages = {
    {"I2", CheckTakeMate},         {"M2", CheckReturnMate},
    {"X2", CheckAddMate},          {"A2", CheckProduceIn},
    {"T2", CheckTakeMate, "A2"},   {"B2", CheckProduceIn},
    {"P2", CheckProduceRet, "B2"}, {"I3", CheckTakeMate},
    {"A3", CheckProduceIn},        {"T3", CheckTakeMate, "A3"},
    {"C3", CheckProduceIn},        {"U3", CheckTakeMate, "C3"},
    {"B3", CheckProduceIn},        {"E4", CheckExtTakeMate},
    {"F4", CheckExtTakeMate},      {"G4", CheckExtProduceIn},
    {"H4", CheckExtProduceIn},     {"I5", CheckTakeMate},
    {"J5", CheckTakeMate},         {"M5", CheckReturnMate},
    {"D5", CheckProduceIn},        {"E5", CheckProduceIn},
    {"O5", StopOrderStep},         {"E6", CheckExtTakeMate},
    {"F6", CheckExtTakeMate},      {"G6", CheckExtProduceIn},
    {"H6", CheckExtProduceIn},     {"R6", CheckExtProduceRet, "G6"},
    {"I7", CheckTakeMate},         {"H7", CheckProduceIn},
};

bool IsStop(const CRoutingPage& page)
{
    return page.pfnRoutine == StopOrderStep;
}

// A produce return (own or outsourced) that gave the page's goods back.
bool IsReturn(const CRoutingPage& page)
{
    return page.pfnRoutine == CheckProduceRet || page.pfnRoutine == CheckExtProduceRet;
}

// The pages checked and unchecked in random order from each fixed seed for
// nSteps steps (a step skip says is passed over), then every page still
// checked taken back, last first, in rounds. A step may be refused with one
// message, never fail; the books reconcile after every step and after every
// page taken back; every page but the stops posts at least once over the
// seeds. Each seed runs in a transaction rolled back at its end and prints
// what it did; a failure names its seed and step.
void RoutingPropertyTest::WalkAtRandom(const std::vector<CRoutingPage>& pages, int nSteps,
                                       const SkipStep& skip)
{
    std::map<std::string, int> posted;
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, pages.size() - 1);
        std::map<std::string, bool> checked;
        int nPosted = 0, nRefused = 0;
        auto step = [&](const CRoutingPage& page, int nDirection)
        {
            const int nResult =
                RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection);
            const std::vector<std::string> boxes = TakeBoxes();
            if (nResult == 1)
            {
                checked[page.pszCode] = nDirection == 1;
                ++nPosted;
                ++posted[page.pszCode];
            }
            else if (!IsStop(page))
            {
                EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
                ++nRefused;
            }
        };
        for (int nStep = 0; nStep < nSteps; ++nStep)
        {
            const CRoutingPage& page = pages[pick(random)];
            const int nDirection = checked[page.pszCode] ? -1 : 1;
            if (skip(page, nDirection, nStep, checked)) continue;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << page.pszCode << " " << nDirection);
            step(page, nDirection);
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        for (int nRound = 0; nRound < 10; ++nRound)
            for (auto it = pages.rbegin(); it != pages.rend(); ++it)
                if (checked[it->pszCode] && !IsStop(*it))
                {
                    SCOPED_TRACE(::testing::Message() << "back: " << it->pszCode);
                    step(*it, -1);
                    ASSERT_TRUE(AccountReconciles(Conn()));
                }
        std::cout << "seed " << nSeed << ": " << nPosted << " posted, " << nRefused << " refused"
                  << std::endl;
        Conn()->RollbackTrans();
    }
    for (const CRoutingPage& page : pages)
        if (!IsStop(page))
        {
            EXPECT_GT(posted[page.pszCode], 0) << page.pszCode;
        }
}

// The named pages of the walk checked in the order given; with bEach the
// books reconcile after each.
void RoutingPropertyTest::CheckInOrder(const std::vector<CRoutingPage>& pages,
                                       std::initializer_list<const char*> codes, bool bEach)
{
    for (const char* pszCode : codes)
    {
        const auto page =
            std::find_if(pages.begin(), pages.end(),
                         [&](const CRoutingPage& p) { return std::string(p.pszCode) == pszCode; });
        ASSERT_NE(page, pages.end()) << pszCode;
        ASSERT_EQ(RunInTransaction(page->pfnRoutine, "InOut", pszCode, 1), 1)
            << pszCode << ::testing::PrintToString(TakeBoxes());
        if (bEach)
        {
            ASSERT_TRUE(AccountReconciles(Conn())) << pszCode;
        }
    }
}

// Every page of the orders checked and unchecked in random order: receipts
// before their issues, returns and additional issues after the receipts,
// outsourcing in batches, a receipt typed by hand, two products taking
// their shares of one material, an order stopped and given back; a
// transfer waits for the receipt of the goods it takes on, and a receipt
// whose goods a produce return gave back is tried unchecked under it. A
// step may be refused (with one message), never fail; the books reconcile
// after every step and after every uncheck that follows; made and received
// in the plain order, the goods are worth what went into them. Each seed
// prints what it did; a failure names its seed and step.
TEST_P(RoutingPropertyTest, RandomStepsKeepTheBooksAndTheValue)
{
    ASSERT_TRUE(AccountReconciles(Conn()));
    const double dStart = TotalStockValue(Conn());
    std::map<std::string, int> posted;
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, kRoutingPages.size() - 1);
        std::map<std::string, bool> checked;
        // A page another checked page takes goods from waits for it; a
        // produce return's (bReturnsToo) is tried all the same.
        auto heldByOther = [&](const CRoutingPage& page, bool bReturnsToo = true)
        {
            return std::any_of(kRoutingPages.begin(), kRoutingPages.end(),
                               [&](const CRoutingPage& other)
                               {
                                   return other.pszNeeds && checked[other.pszCode] &&
                                          (bReturnsToo || !IsReturn(other)) &&
                                          std::string(other.pszNeeds) == page.pszCode;
                               });
        };
        int nStops = 0, nRefused = 0, nUnderReturn = 0;
        bool bRandomPart = true;
        auto step = [&](const CRoutingPage& page, int nDirection)
        {
            const int nResult =
                RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection);
            const std::vector<std::string> boxes = TakeBoxes();
            if (nResult == 1)
            {
                checked[page.pszCode] = nDirection == 1;
                if (bRandomPart) ++posted[page.pszCode];
                if (IsStop(page)) ++nStops;
            }
            else if (!IsStop(page))
            {
                EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
                ++nRefused;
            }
            return nResult;
        };
        for (int nStep = 0; nStep < 100; ++nStep)
        {
            const CRoutingPage& page = kRoutingPages[pick(random)];
            const int nDirection = checked[page.pszCode] ? -1 : 1;
            if (nDirection == 1 && page.pszNeeds && !checked[page.pszNeeds]) continue;
            if (nDirection == -1 && (IsStop(page) || heldByOther(page, false))) continue;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << page.pszCode << " " << nDirection);
            if (nDirection == -1 && heldByOther(page)) ++nUnderReturn;
            step(page, nDirection);
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        std::cout << "seed " << nSeed << ": " << nStops << " stop, " << nRefused << " refused, "
                  << nUnderReturn << " receipt unchecks under a return" << std::endl;
        // Pages taken back, as many rounds as the guards ask for, the books
        // reconciling after each; once none is left checked, the stock is
        // worth what it was.
        bRandomPart = false;
        for (int nRound = 0; nRound < 20; ++nRound)
            for (const CRoutingPage& page : kRoutingPages)
                if (checked[page.pszCode] && !IsStop(page) && !heldByOther(page))
                {
                    SCOPED_TRACE(::testing::Message() << "back: " << page.pszCode);
                    step(page, -1);
                    ASSERT_TRUE(AccountReconciles(Conn()));
                }
        if (std::none_of(kRoutingPages.begin(), kRoutingPages.end(),
                         [&](const CRoutingPage& page)
                         { return !IsStop(page) && checked[page.pszCode]; }))
        {
            EXPECT_NEAR(TotalStockValue(Conn()), dStart, 0.005);
        }
        Conn()->RollbackTrans();
    }
    // Everything made and received in the plain order.
    ASSERT_GE(Conn()->BeginTrans(), 1);
    for (const CRoutingPage& page : kRoutingPages)
    {
        if (IsReturn(page) || IsStop(page)) continue;
        SCOPED_TRACE(page.pszCode);
        ASSERT_EQ(RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, 1), 1)
            << ::testing::PrintToString(TakeBoxes());
    }
    // 4 Q of 3 + 4.5 and the one R1 added; 3 Z of 2 x 3 + 4.5; 4 Y of 2 x 3
    // and the charge of 1; 2 V of 4.5 and 1 U of 2 x 4.5; 2 XO of 2 x 3 +
    // 4.5 and the charge of 1; 1 ZH of 3 x 3 + 4.5.
    EXPECT_NEAR(TotalStockValue(Conn()), dStart + 6, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='Q'"), 33, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='Z'"), 31.5, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='Y'"), 28, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='V'"), 9, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='U'"), 9, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='XO'"), 23, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='ZH'"), 13.5, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Conn()->RollbackTrans();
    // Every page was posted in the random part too, not only refused.
    for (const CRoutingPage& page : kRoutingPages)
    {
        EXPECT_GT(posted[page.pszCode], 0) << page.pszCode;
    }
}

// Order O8 makes 4 HT (1 R1 at its one step H1, all 4 finished there) for
// the sale SO8: B8 brings 2 in with the order line's key (as made from the
// order's progress), C8 2 typed by hand with it, N8 1 typed by hand with no
// key (never checked: it matches no line of the order); P8 gives one of
// B8's back for rework and W8 brings it in again. Checked and unchecked in
// random order: each order line's received quantity stays what its
// receipts less its returns hold and no more than H1 finished, and the
// books reconcile after every step; in the plain order the order finishes,
// opens for the rework and finishes again, its 4 HT worth 4 R1.
TEST_P(RoutingPropertyTest, HandTypedReceiptsAndReworkKeepEachOrderLine)
{
    Build().Mate("HT", {.price = 0}).Lot("HT", "L1", 0, 0);
    Bom("HT", "R1", 1, "H1");
    Order("O8", "HT", 4, {"H1"}, {{"R1", 4}});
    Page("I8", "128", "W", "A", "O8", {{"R1", "AllWP", 4}});
    Page("B8", "16", "A", "W", "O8", {{"HT", "AllWP", 2}});
    Page("C8", "16", "A", "W", "O8", {{"HT", "AllWP", 2}});
    Page("N8", "16", "A", "W", "O8", {{"HT", "AllWP", 1}});
    Page("P8", "512", "W", "A", "O8", {{"HT", "AllWP", 1}});
    Page("W8", "16", "A", "W", "O8", {{"HT", "AllWP", 1}});
    const CString strKey = "SaleCode='SO8', TopProdCode='HT', ParentMateCode='HT'";
    Exec("UPDATE ProduceOrderDtl SET " + strKey + " WHERE ProduceOrderCode='O8'");
    Exec("UPDATE ProduceFinishDtl SET " + strKey + " WHERE ProduceOrderCode='O8'");
    Exec("UPDATE InOutDtl SET " + strKey + " WHERE MateCode='HT' AND InOutCode<>'N8'");
    const std::vector<CRoutingPage> pages = {
        {"I8", CheckTakeMate},   {"B8", CheckProduceIn}, {"C8", CheckProduceIn},
        {"N8", CheckProduceIn},  {"P8", CheckProduceRet, "B8"}, {"W8", CheckProduceIn}};
    auto received = [&]
    { return Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='O8'"); };
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, pages.size() - 1);
        std::map<std::string, bool> checked;
        int nRefused = 0;
        for (int nStep = 0; nStep < 60; ++nStep)
        {
            const CRoutingPage& page = pages[pick(random)];
            const int nDirection = checked[page.pszCode] ? -1 : 1;
            if (nDirection == 1 && page.pszNeeds && !checked[page.pszNeeds]) continue;
            if (nDirection == -1 && std::string(page.pszCode) == "B8" && checked["P8"]) continue;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << page.pszCode << " " << nDirection);
            if (RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection) == 1)
                checked[page.pszCode] = nDirection == 1;
            else
            {
                EXPECT_EQ(TakeBoxes().size(), 1u);
                ++nRefused;
            }
            EXPECT_FALSE(checked["N8"]);
            EXPECT_LE(received(), 4 + 1e-9);
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        std::cout << "seed " << nSeed << ": " << nRefused << " refused" << std::endl;
        Conn()->RollbackTrans();
    }
    ASSERT_GE(Conn()->BeginTrans(), 1);
    auto state = [&] { return Number("SELECT Checked FROM ProduceOrder WHERE Code='O8'"); };
    for (const char* pszCode : {"I8", "B8", "C8"})
        ASSERT_EQ(RunInTransaction(pszCode[0] == 'I' ? CheckTakeMate : CheckProduceIn, "InOut",
                                   pszCode, 1),
                  1)
            << pszCode << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(RunInTransaction(CheckProduceIn, "InOut", "N8", 1), 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    ASSERT_EQ(RunInTransaction(CheckProduceRet, "InOut", "P8", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(received(), 3);
    ASSERT_EQ(RunInTransaction(CheckProduceIn, "InOut", "W8", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(state(), 2);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='HT'"), 12, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Conn()->RollbackTrans();
}

// New batches while earlier ones are in stock in the same lot, and a
// stopped order's return after a price change. Order O3's 3 Z are made
// first (10.50 each in lot L1); order O8 makes 2 more Z in L1 through the
// same steps; order O9 makes V of R2, is stopped, and gives its unused R2
// back while a purchase PU (R2 at 9.00 into lot L1) comes and goes; a quick
// sale QZ and a count KZ each take a finished Z out of L1 while O8's step
// goods may wait there at another value. Every
// page is checked and unchecked in random order (a step may be refused
// with one message, never fail); the books reconcile after every step and
// after every page taken back at the end. Each seed prints what it did; a
// failure names its seed and step.
TEST_P(RoutingPropertyTest, NewBatchesBesideStockAndReturnsAfterPriceChanges)
{
    Order("O8", "Z", 2, {"Z1", "Z2", "Z3"}, {{"R1", 4}, {"R2", 2}});
    Page("I8", "128", "W", "A", "O8", {{"R1", "AllWP", 4}, {"R2", "AllWP", 2}});
    Page("A8", "16", "A", "W", "O8", {{"Z", "Z1", 2}});
    Page("T8", "128", "W", "A", "O8", {{"Z", "Z1", 2}});
    Page("C8", "16", "A", "W", "O8", {{"Z", "Z2", 2}});
    Page("U8", "128", "W", "A", "O8", {{"Z", "Z2", 2}});
    Page("B8", "16", "A", "W", "O8", {{"Z", "AllWP", 2}});
    Page("P8", "512", "W", "A", "O8", {{"Z", "AllWP", 1}});
    Order("O9", "V", 4, {}, {{"R2", 4}});
    Page("I9", "128", "W", "A", "O9", {{"R2", "AllWP", 4}});
    Page("D9", "16", "A", "W", "O9", {{"V", "AllWP", 1}});
    Page("M9", "256", "A", "W", "O9", {{"R2", "AllWP", 3}});
    Build()
        .PurcOrder("PO", {.checked = 1, .suppCode = "S"})
        .PurcLine("PO", "R2", 100, 9)
        .StockPage("PU", {.typeCode = "1", .inStock = "A"})
        .StockLine("PU", "R2", "L1", 50, 9)
        .Row("UPDATE InOut SET PageCode='PO' WHERE Code='PU'")
        .Row("UPDATE InOutDtl SET TotalQty=Qty WHERE InOutCode='PU'")
        .Cust("C")
        .StockPage("QZ", {.typeCode = "4096", .custCode = "C", .outStock = "A"})
        .StockLine("QZ", "Z", "L1", 1, 20)
        .StockPage("KZ", {.typeCode = "8", .inStock = "A"})
        .StockLine("KZ", "Z", "L1", -1);
    const std::vector<CRoutingPage> pages = {
        {"I8", CheckTakeMate},   {"A8", CheckProduceIn},  {"T8", CheckTakeMate},
        {"C8", CheckProduceIn},  {"U8", CheckTakeMate},   {"B8", CheckProduceIn},
        {"P8", CheckProduceRet}, {"I9", CheckTakeMate},   {"D9", CheckProduceIn},
        {"O9", StopOrderStep},   {"M9", CheckReturnMate}, {"PU", CheckPurcIn},
        {"QZ", CheckSaleQuick},  {"KZ", CheckStockCheck},
    };
    for (const char* pszCode : {"I3", "A3", "T3", "C3", "U3", "B3"})
        ASSERT_EQ(RunInTransaction(pszCode[0] == 'I' || pszCode[0] == 'T' || pszCode[0] == 'U'
                                       ? CheckTakeMate
                                       : CheckProduceIn,
                                   "InOut", pszCode, 1),
                  1)
            << pszCode << ::testing::PrintToString(TakeBoxes());
    ASSERT_TRUE(AccountReconciles(Conn()));
    WalkAtRandom(pages, 80,
                 [](const CRoutingPage& page, int nDirection, int, std::map<std::string, bool>&)
                 { return nDirection == -1 && IsStop(page); });
    if (HasFatalFailure()) return;
    // In the plain order: the purchase moves R2's lot from 4.50 to 6.00
    // after the issue, the order is stopped, and its unused R2 comes back
    // at the 4.50 the issue carried.
    ASSERT_GE(Conn()->BeginTrans(), 1);
    CheckInOrder(pages, {"I9", "PU", "O9", "M9"}, false);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='M9'"), 4.5, 1e-9);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Conn()->RollbackTrans();
    // With O8's 2 Z through Z1 (12.00) beside O3's 3 finished at 10.50, the
    // sale and the count each take a finished Z out at 10.50, not at the
    // 8.70 of the lot's whole value over its 5.
    ASSERT_GE(Conn()->BeginTrans(), 1);
    for (const char* pszCode : {"I8", "A8", "QZ", "KZ"})
    {
        const auto page =
            std::find_if(pages.begin(), pages.end(),
                         [&](const CRoutingPage& p) { return std::string(p.pszCode) == pszCode; });
        ASSERT_EQ(RunInTransaction(page->pfnRoutine, "InOut", pszCode, 1), 1)
            << pszCode << ::testing::PrintToString(TakeBoxes());
    }
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='Z'"), 31.5 + 12 - 21, 0.005);
    EXPECT_NEAR(Number("SELECT Price FROM MateLot WHERE MateCode='Z'"), 10.5, 1e-6);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Conn()->RollbackTrans();
}

// Order O10 makes 8 WB of 1 R1 each from two lots of R1 at different
// costs: I10 issues 5 of lot L1 (3.00), J10 5 of lot L2 (6.00), 4.50 a unit
// in the order; B10 receives 4 (18.00), M10 gives back 5 of the dearer lot
// L2 and N10 1 of L1; the order may be stopped. Checked and unchecked in
// random order (the receipt while both issues are in; a step may be
// refused with one message, never fail), the books reconcile after every
// step and after every page taken back; in the
// plain order, stopped after its receipt, every R1 it gives back comes back
// at the order's 4.50 and the order keeps nothing. Each seed prints what it
// did; a failure names its seed and step.
TEST_P(RoutingPropertyTest, MaterialFromTwoLotsGoesBackAtTheOrdersValue)
{
    Build()
        .Mate("WB", {.price = 0})
        .Lot("WB", "L1", 0, 0)
        .Lot("R1", "L2", 60, 6)
        .OnHand("A", "R1", "L2", 10)
        .Row("UPDATE Mate SET Total=360 WHERE Code='R1'");
    Bom("WB", "R1", 1, "");
    Order("O10", "WB", 8, {}, {{"R1", 10}});
    Page("I10", "128", "W", "A", "O10", {{"R1", "AllWP", 5}});
    Page("J10", "128", "W", "A", "O10", {{"R1", "AllWP", 5}});
    Page("B10", "16", "A", "W", "O10", {{"WB", "AllWP", 4}});
    Page("M10", "256", "A", "W", "O10", {{"R1", "AllWP", 5}});
    Page("N10", "256", "A", "W", "O10", {{"R1", "AllWP", 1}});
    Exec("UPDATE InOutDtl SET Lot='L2' WHERE InOutCode IN ('J10', 'M10')");
    const std::vector<CRoutingPage> pages = {
        {"I10", CheckTakeMate},   {"J10", CheckTakeMate},   {"B10", CheckProduceIn},
        {"M10", CheckReturnMate}, {"N10", CheckReturnMate}, {"O10", StopOrderStep}};
    ASSERT_TRUE(AccountReconciles(Conn()));
    // The order may be stopped in the walk's second half only: the
    // first half checks and unchecks its issues, receipt and returns
    // while it is open. The receipt comes in while both issues are
    // checked, and they stay while it is: a receipt values its goods
    // at the order's issued average as it stands, which a later issue
    // at another cost would move under it.
    WalkAtRandom(pages, 60,
                 [](const CRoutingPage& page, int nDirection, int nStep,
                    std::map<std::string, bool>& checked)
                 {
                     const std::string strCode = page.pszCode;
                     if (IsStop(page) && (nDirection == -1 || nStep < 30)) return true;
                     if (strCode == "B10" && nDirection == 1 && !(checked["I10"] && checked["J10"]))
                         return true;
                     return (strCode == "I10" || strCode == "J10") && checked["B10"];
                 });
    if (HasFatalFailure()) return;
    ASSERT_GE(Conn()->BeginTrans(), 1);
    CheckInOrder(pages, {"I10", "J10", "B10", "O10", "M10", "N10"}, true);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='B10'"), 4.5, 1e-9);
    EXPECT_NEAR(Number("SELECT MIN(Price) FROM InOutDtl WHERE InOutCode IN ('M10', 'N10')"), 4.5,
                1e-9);
    EXPECT_NEAR(Number("SELECT MAX(Price) FROM InOutDtl WHERE InOutCode IN ('M10', 'N10')"), 4.5,
                1e-9);
    double dLeft = 0;
    ASSERT_TRUE(ReadOrderValueLeft("O10", CString(), dLeft));
    EXPECT_NEAR(dLeft, 0, 0.005);
    Conn()->RollbackTrans();
}

// R3 is bought in lot L1 (20 at 5.00), then L2 (20 at 8.00), then L3,
// used up. WB3 takes 1 R3. Order O12 makes 2 WB3: its issue G12, made by
// Generate Take Material, draws on L2 (the newest lot that holds R3), and
// B12 receives them. Outsourcing order O13 gives S 2 Y with no material
// list: checked from its list it gets one (4 R1), and its issue E13 and
// receipt H13 are made from it. Order O14 makes 4 WB3 from two rounds at
// different costs with a receipt between: K14 issues 4 of L1, Q14
// receives 1, L14 issues 4 of L2 (neither taken back under the receipt);
// the order may be stopped, and N14 gives 3 back in L1. Checked and
// unchecked in random order (a step may be refused with one message,
// never fail), the books reconcile after every step and after every page
// taken back; in the plain order, stopped after the second round, N14
// comes back at what the R3 still in production carries (52.00 less
// Q14's 5.00 over 7) and the order keeps only the 4 units it has not
// given back. Each seed prints what it did; a failure names its seed and
// step.
TEST_P(RoutingPropertyTest, GeneratedIssuesAnOrderCheckedFromItsListAndTwoRounds)
{
    Build()
        .Mate("R3", {.stockCode = "A", .price = 6.5, .total = 260})
        .Mate("WB3", {.price = 0})
        .Lot("R3", "L1", 100, 5)
        .Lot("R3", "L2", 160, 8)
        .Lot("R3", "L3", 0, 8)
        .Lot("WB3", "L1", 0, 0)
        .OnHand("A", "R3", "L1", 20)
        .OnHand("A", "R3", "L2", 20);
    Bom("WB3", "R3", 1, "");
    Order("O12", "WB3", 2, {}, {{"R3", 2}});
    Exec("UPDATE ProduceOrder SET WorkroomCode='W' WHERE Code='O12'");
    int nPages = 0;
    std::vector<CString> made;
    ASSERT_TRUE(CPageTransmit().GenerateTakeMateByWP("", "O12", nPages, 0, made));
    ASSERT_EQ(made.size(), 1u);
    const std::string strG12 = made[0].str();
    EXPECT_EQ(Column("SELECT Lot FROM InOutDtl WHERE InOutCode='" + made[0] + "'"),
              std::vector<std::string>{"L2"});
    Page("B12", "16", "A", "W", "O12", {{"WB3", "AllWP", 2}});

    Order("O13", "Y", 2, {}, {});
    Exec("UPDATE ProduceOrder SET TypeCode='1', WorkroomCode='S', Checked=0 WHERE Code='O13'");
    Exec("UPDATE Mate SET StockCode='A' WHERE Code IN ('R1', 'Y')");
    Exec("UPDATE UserInfo SET Produce_To_PO=0");
    Exec("UPDATE ProduceOrderDtl SET Price=1 WHERE ProduceOrderCode='O13'");
    ASSERT_EQ(RunInTransaction(CheckExtProduce, "ProduceOrder", "O13", 1), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_EQ(Number("SELECT Total FROM ProduceMate WHERE ProduceOrderCode='O13'"), 4);
    made.clear();
    ASSERT_TRUE(CPageTransmit().GenerateExtTakeMate("", "O13", nPages, 1, &made));
    ASSERT_EQ(made.size(), 1u);
    const std::string strE13 = made[0].str();
    CString strReceipt;
    ASSERT_TRUE(CPageTransmit().OrderDtlToProduceIn("O13", strReceipt, 1));
    const std::string strH13 = strReceipt.str();
    Exec("UPDATE InOut SET InOutDate='2004-01-15'");
    TakeBoxes();

    Order("O14", "WB3", 4, {}, {{"R3", 8}});
    Page("K14", "128", "W", "A", "O14", {{"R3", "AllWP", 4}});
    Page("Q14", "16", "A", "W", "O14", {{"WB3", "AllWP", 1}});
    Page("L14", "128", "W", "A", "O14", {{"R3", "AllWP", 4}});
    Page("N14", "256", "A", "W", "O14", {{"R3", "AllWP", 3}});
    Exec("UPDATE InOutDtl SET Lot='L2' WHERE InOutCode='L14'");
    const std::vector<CRoutingPage> pages = {{strG12.c_str(), CheckTakeMate},
                                             {"B12", CheckProduceIn},
                                             {strE13.c_str(), CheckExtTakeMate},
                                             {strH13.c_str(), CheckExtProduceIn},
                                             {"K14", CheckTakeMate},
                                             {"Q14", CheckProduceIn},
                                             {"L14", CheckTakeMate},
                                             {"N14", CheckReturnMate},
                                             {"O14", StopOrderStep}};
    ASSERT_TRUE(AccountReconciles(Conn()));
    // O14 may be stopped in the walk's second half only. Its issues stay
    // while its receipt is checked: unchecking one round under the receipt
    // would leave the receipt holding the other round's cost.
    WalkAtRandom(pages, 60,
                 [](const CRoutingPage& page, int nDirection, int nStep,
                    std::map<std::string, bool>& checked)
                 {
                     const std::string strCode = page.pszCode;
                     if (IsStop(page) && (nDirection == -1 || nStep < 30)) return true;
                     return (strCode == "K14" || strCode == "L14") && nDirection == -1 &&
                            checked["Q14"];
                 });
    if (HasFatalFailure()) return;
    ASSERT_GE(Conn()->BeginTrans(), 1);
    CheckInOrder(pages, {"K14", "Q14", "L14", "O14", "N14"}, true);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(Number("SELECT Price FROM InOutDtl WHERE InOutCode='N14'"), 47.0 / 7, 1e-6);
    double dLeft = 0;
    ASSERT_TRUE(ReadOrderValueLeft("O14", CString(), dLeft));
    EXPECT_NEAR(dLeft, 4 * 47.0 / 7, 0.005);
    Conn()->RollbackTrans();
}

FAB_BUSINESS_PROVIDERS(RoutingPropertyTest);

// XS is routed S1 in house (W), S2 outsourced to S, S3 in house (W); its
// bill takes 1 R1 at S1, 1 R2 at S2 and 1 R1 at S3. Produce order O8 makes
// 2 XS: its issue I8 sends the R1 of both own steps, A8 receives the S1
// goods. S2 goes out in two batches, each made for it (charge 1 a unit):
// outsourcing order O9 to S, the routing's outsourcer, and O10 to S9,
// another one. Each is sent one unit of the S1 goods (T9, T10) and its R2
// (E9, E10), and its receipt (G9, G10) brings the S2 goods in, advancing
// O8's S2 step whoever does it; T8 moves both on to S3 and B8 receives the
// finished XS. K9, typed by hand for O9, brings in one more unit of S2,
// beyond what O9 ordered once G9 is in. Outsourcing order O11 gives S a
// step P1 of XN (no bill, charge 1); of its two receipts typed by hand, H11
// names the step, N11 leaves it at All Procedures, a line O11 does not
// have. 5 finished XS stand in lot L1 at 20.00 beside the step goods, so
// that the lot's cost is never what a step's goods are worth.
class RoutingOutsourcedStepTest : public RoutingPropertyTest
{
protected:
    void SetUp() override
    {
        RoutingPropertyTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Supp("S9")
            .Mate("XS", {.price = 20, .total = 100})
            .Lot("XS", "L1", 100, 20)
            .OnHand("A", "XS", "L1", 5);
        Bom("XS", "R1", 1, "S1");
        Bom("XS", "R2", 1, "S2");
        Bom("XS", "R1", 1, "S3");
        for (const auto& [pszStep, nType, pszWorkroom, pszSupp] :
             {std::tuple{"S1", 0, "W", ""}, std::tuple{"S2", 1, "", "S"},
              std::tuple{"S3", 0, "W", ""}})
            Build().Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) "
                        "VALUES('XS', ?, ?, ?, ?)",
                        {_variant_t(pszStep), _variant_t(nType), _variant_t(pszWorkroom),
                         _variant_t(pszSupp)});
        Order("O8", "XS", 2, {"S1", "S2", "S3"}, {{"R1", 4}});
        // The outsourced step is finished by its outsourced receipts alone.
        Exec("UPDATE ProduceFinishDtl SET ProduceType=1, ExtSupp='S', FinishedGood=0 WHERE "
             "ProduceOrderCode='O8' AND WP='S2'");
        for (const auto& [pszOrder, pszSupp] : {std::pair{"O9", "S"}, std::pair{"O10", "S9"}})
        {
            Order(pszOrder, "XS", 1, {}, {{"R2", 1}});
            Exec(CString("UPDATE ProduceOrder SET TypeCode='1', WorkroomCode='") + pszSupp +
                 "' WHERE Code='" + pszOrder + "'");
            Exec(CString("UPDATE ProduceOrderDtl SET WP='S2', Price=1 WHERE ProduceOrderCode='") +
                 pszOrder + "'");
        }
        Page("I8", "128", "W", "A", "O8", {{"R1", "AllWP", 4}});
        Page("A8", "16", "A", "W", "O8", {{"XS", "S1", 2}});
        Page("T9", "32768", "S", "A", "O9", {{"XS", "S1", 1}});
        Page("E9", "32768", "S", "A", "O9", {{"R2", "AllWP", 1}});
        Page("G9", "65536", "A", "S", "O9", {{"XS", "S2", 1}});
        Page("T10", "32768", "S9", "A", "O10", {{"XS", "S1", 1}});
        Page("E10", "32768", "S9", "A", "O10", {{"R2", "AllWP", 1}});
        Page("G10", "65536", "A", "S9", "O10", {{"XS", "S2", 1}});
        Page("T8", "128", "W", "A", "O8", {{"XS", "S2", 2}});
        Page("B8", "16", "A", "W", "O8", {{"XS", "AllWP", 2}});
        // XN has no bill: its goods wait for no issue.
        Build().Mate("XN", {.price = 0}).Lot("XN", "L1", 0, 0);
        Order("O11", "XN", 1, {}, {});
        Exec("UPDATE ProduceOrder SET TypeCode='1', WorkroomCode='S' WHERE Code='O11'");
        Exec("UPDATE ProduceOrderDtl SET WP='P1', Price=1 WHERE ProduceOrderCode='O11'");
        Page("H11", "65536", "A", "S", "O11", {{"XN", "P1", 1}});
        Page("N11", "65536", "A", "S", "O11", {{"XN", "AllWP", 1}});
        Page("K9", "65536", "A", "S", "O9", {{"XS", "S2", 1}});
    }
    // What the outsourcing orders' lines received beyond what they ordered.
    double ReceivedBeyondOrdered()
    {
        return Number("SELECT COALESCE(SUM(ProduceOrderDtl.InfactQty - ProduceOrderDtl.Qty), 0) "
                      "FROM ProduceOrderDtl INNER JOIN ProduceOrder ON "
                      "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code WHERE "
                      "ProduceOrder.TypeCode='1' AND ProduceOrderDtl.InfactQty > "
                      "ProduceOrderDtl.Qty");
    }
};

// The pages in their plain order; a page's needs are the pages whose goods
// it takes on, comma-separated. The receipts typed by hand come last.
const std::vector<CRoutingPage> kOutsourcedStepPages = {
    {"I8", CheckTakeMate},           {"A8", CheckProduceIn},
    {"T9", CheckExtTakeMate, "A8"},  {"E9", CheckExtTakeMate},
    {"G9", CheckExtProduceIn, "T9"}, {"T10", CheckExtTakeMate, "A8"},
    {"E10", CheckExtTakeMate},       {"G10", CheckExtProduceIn, "T10"},
    {"T8", CheckTakeMate, "G9,G10"}, {"B8", CheckProduceIn, "T8"},
    {"H11", CheckExtProduceIn},      {"K9", CheckExtProduceIn, "T9"},
    {"N11", CheckExtProduceIn},
};

bool Needs(const CRoutingPage& page, const std::string& strCode)
{
    if (!page.pszNeeds) return false;
    const std::string strNeeds = std::string(",") + page.pszNeeds + ",";
    return strNeeds.find("," + strCode + ",") != std::string::npos;
}

// The product's pages checked and unchecked in random order (a page that
// takes goods waits for the receipts that bring them, and a receipt for
// the pages that took them on to go back), the books reconciling after
// every step; a step may be refused with one message. No outsourcing
// order line ever receives more than it ordered, and the receipt that
// matches no order line is never checked. Made in the plain order, every order
// finishes with nothing left in production, S2 is finished by both
// batches, each outsourcer is owed its charge, the 2 XS are worth 2 x (3 +
// 4.5 + 3) and the charge of 2 beside the 5 at 20.00, XN its charge, and
// K9 and N11 are refused. Each seed prints what it did.
TEST_P(RoutingOutsourcedStepTest, OneStepSentOutAmongOwnStepsKeepsTheBooks)
{
    ASSERT_TRUE(AccountReconciles(Conn()));
    const double dStart = TotalStockValue(Conn());
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, kOutsourcedStepPages.size() - 1);
        std::map<std::string, bool> checked;
        auto held = [&](const CRoutingPage& page)
        {
            return std::any_of(kOutsourcedStepPages.begin(), kOutsourcedStepPages.end(),
                               [&](const CRoutingPage& other)
                               { return checked[other.pszCode] && Needs(other, page.pszCode); });
        };
        auto ready = [&](const CRoutingPage& page)
        {
            return std::all_of(kOutsourcedStepPages.begin(), kOutsourcedStepPages.end(),
                               [&](const CRoutingPage& other)
                               { return !Needs(page, other.pszCode) || checked[other.pszCode]; });
        };
        int nPosted = 0, nRefused = 0;
        auto step = [&](const CRoutingPage& page, int nDirection)
        {
            if (RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection) == 1)
            {
                checked[page.pszCode] = nDirection == 1;
                ++nPosted;
                TakeBoxes();
                return;
            }
            const std::vector<std::string> boxes = TakeBoxes();
            EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
            ++nRefused;
        };
        for (int nStep = 0; nStep < 60; ++nStep)
        {
            const CRoutingPage& page = kOutsourcedStepPages[pick(random)];
            const int nDirection = checked[page.pszCode] ? -1 : 1;
            if (nDirection == 1 && !ready(page)) continue;
            if (nDirection == -1 && held(page)) continue;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << page.pszCode << " " << nDirection);
            step(page, nDirection);
            ASSERT_TRUE(AccountReconciles(Conn()));
            EXPECT_FALSE(checked["N11"]);
            EXPECT_NEAR(ReceivedBeyondOrdered(), 0, 1e-9);
        }
        std::cout << "seed " << nSeed << ": " << nPosted << " posted, " << nRefused
                  << " refused" << std::endl;
        for (int nRound = 0; nRound < 10; ++nRound)
            for (auto it = kOutsourcedStepPages.rbegin(); it != kOutsourcedStepPages.rend(); ++it)
                if (checked[it->pszCode] && !held(*it))
                {
                    SCOPED_TRACE(::testing::Message() << "back: " << it->pszCode);
                    step(*it, -1);
                    ASSERT_TRUE(AccountReconciles(Conn()));
                }
        EXPECT_NEAR(TotalStockValue(Conn()), dStart, 0.005);
        Conn()->RollbackTrans();
    }
    ASSERT_GE(Conn()->BeginTrans(), 1);
    for (const CRoutingPage& page : kOutsourcedStepPages)
    {
        SCOPED_TRACE(page.pszCode);
        const bool bTypedByHand = page.pszCode[0] == 'N' || page.pszCode[0] == 'K';
        const int nResult = RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, 1);
        const std::vector<std::string> boxes = TakeBoxes();
        EXPECT_EQ(nResult, bTypedByHand ? 0 : 1) << ::testing::PrintToString(boxes);
        if (bTypedByHand)
        {
            EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        }
    }
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='XS'"), 100 + 23, 0.005);
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='XN'"), 1, 0.005);
    EXPECT_NEAR(TotalStockValue(Conn()), dStart + 3, 0.005);
    for (const char* pszOrder : {"O8", "O9", "O10", "O11"})
    {
        EXPECT_EQ(Number(CString("SELECT Checked FROM ProduceOrder WHERE Code='") + pszOrder + "'"),
                  2)
            << pszOrder;
    }
    EXPECT_EQ(Number("SELECT FinishedGood FROM ProduceFinishDtl WHERE ProduceOrderCode='O8' AND "
                     "WP='S2'"),
              2);
    EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='S9'"), 1, 0.005);
    EXPECT_NEAR(Number("SELECT Balance FROM Supp WHERE Code='S'"), 2, 0.005);
    EXPECT_TRUE(AccountReconciles(Conn()));
    Conn()->RollbackTrans();
}

// XL is routed LA in house (W) and LB, its last step, outsourced; its
// bill takes 1 R1 at LA and 1 R2 at LB. Produce order O12 makes 2 XL: its
// issue I12 sends the R1, A12 receives the LA goods. LB goes out in two
// batches to two outsourcers, each order made for it: O13 to S (charge 1)
// and O14 to S9 (charge 2), each sent one unit of the LA goods (T13, T14)
// and its R2 (E13, E14); their receipts (G13, G14) bring finished XL in.
// A quick sale QL sells one finished XL and a count KL finds one short.
// Checked and unchecked in random order (a page that takes goods waits for
// the pages that bring them, and those for it to go back; a step may be
// refused with one message), the books reconcile after every step and
// after every page taken back. In the plain order the XL come in worth
// 3 + 4.5 + 1 and 3 + 4.5 + 2, finished goods at 9.00 each with nothing
// left with the step goods, and the sale and the count each take one out
// at 9.00. Each seed prints what it did; a failure names its seed and step.
TEST_P(RoutingOutsourcedStepTest, AnOutsourcedLastStepInTwoBatchesLeavesAtItsCost)
{
    Build().Mate("XL", {.price = 0}).Lot("XL", "L1", 0, 0).Cust("C");
    Bom("XL", "R1", 1, "LA");
    Bom("XL", "R2", 1, "LB");
    for (const auto& [pszStep, nType, pszWorkroom, pszSupp] :
         {std::tuple{"LA", 0, "W", ""}, std::tuple{"LB", 1, "", "S"}})
        Build().Row(
            "INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) "
            "VALUES('XL', ?, ?, ?, ?)",
            {_variant_t(pszStep), _variant_t(nType), _variant_t(pszWorkroom), _variant_t(pszSupp)});
    Order("O12", "XL", 2, {"LA", "LB"}, {{"R1", 2}});
    Exec("UPDATE ProduceFinishDtl SET ProduceType=1, ExtSupp='S', FinishedGood=0 WHERE "
         "ProduceOrderCode='O12' AND WP='LB'");
    for (const auto& [pszOrder, pszSupp, pszCharge] :
         {std::tuple{"O13", "S", "1"}, std::tuple{"O14", "S9", "2"}})
    {
        Order(pszOrder, "XL", 1, {}, {{"R2", 1}});
        Exec(CString("UPDATE ProduceOrder SET TypeCode='1', WorkroomCode='") + pszSupp +
             "' WHERE Code='" + pszOrder + "'");
        Exec(CString("UPDATE ProduceOrderDtl SET WP='LB', Price=") + pszCharge +
             " WHERE ProduceOrderCode='" + pszOrder + "'");
    }
    Page("I12", "128", "W", "A", "O12", {{"R1", "AllWP", 2}});
    Page("A12", "16", "A", "W", "O12", {{"XL", "LA", 2}});
    Page("T13", "32768", "S", "A", "O13", {{"XL", "LA", 1}});
    Page("E13", "32768", "S", "A", "O13", {{"R2", "AllWP", 1}});
    Page("G13", "65536", "A", "S", "O13", {{"XL", "LB", 1}});
    Page("T14", "32768", "S9", "A", "O14", {{"XL", "LA", 1}});
    Page("E14", "32768", "S9", "A", "O14", {{"R2", "AllWP", 1}});
    Page("G14", "65536", "A", "S9", "O14", {{"XL", "LB", 1}});
    Page("QL", "4096", "", "A", "", {{"XL", "AllWP", 1}});
    Exec("UPDATE InOut SET CustCode='C', Total=20 WHERE Code='QL'");
    Exec("UPDATE InOutDtl SET Price=20 WHERE InOutCode='QL'");
    Page("KL", "8", "A", "", "", {{"XL", "AllWP", -1}});
    const std::vector<CRoutingPage> pages = {
        {"I12", CheckTakeMate},
        {"A12", CheckProduceIn},
        {"T13", CheckExtTakeMate, "A12"},
        {"E13", CheckExtTakeMate},
        {"G13", CheckExtProduceIn, "T13"},
        {"T14", CheckExtTakeMate, "A12"},
        {"E14", CheckExtTakeMate},
        {"G14", CheckExtProduceIn, "T14"},
        {"QL", CheckSaleQuick, "G13"},
        {"KL", CheckStockCheck, "G14"},
    };
    ASSERT_TRUE(AccountReconciles(Conn()));
    const double dStart = TotalStockValue(Conn());
    for (const unsigned nSeed : kSeeds)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << nSeed);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        std::mt19937 random(nSeed);
        std::uniform_int_distribution<size_t> pick(0, pages.size() - 1);
        std::map<std::string, bool> checked;
        auto held = [&](const CRoutingPage& page)
        {
            return std::any_of(pages.begin(), pages.end(),
                               [&](const CRoutingPage& other)
                               { return checked[other.pszCode] && Needs(other, page.pszCode); });
        };
        auto ready = [&](const CRoutingPage& page)
        {
            return std::all_of(pages.begin(), pages.end(),
                               [&](const CRoutingPage& other)
                               { return !Needs(page, other.pszCode) || checked[other.pszCode]; });
        };
        int nPosted = 0, nRefused = 0;
        auto step = [&](const CRoutingPage& page, int nDirection)
        {
            const int nResult =
                RunInTransaction(page.pfnRoutine, "InOut", page.pszCode, nDirection);
            const std::vector<std::string> boxes = TakeBoxes();
            if (nResult == 1)
            {
                checked[page.pszCode] = nDirection == 1;
                ++nPosted;
                return;
            }
            EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
            ++nRefused;
        };
        for (int nStep = 0; nStep < 60; ++nStep)
        {
            const CRoutingPage& page = pages[pick(random)];
            const int nDirection = checked[page.pszCode] ? -1 : 1;
            if (nDirection == 1 && !ready(page)) continue;
            if (nDirection == -1 && held(page)) continue;
            SCOPED_TRACE(::testing::Message()
                         << "step " << nStep << ": " << page.pszCode << " " << nDirection);
            step(page, nDirection);
            ASSERT_TRUE(AccountReconciles(Conn()));
        }
        std::cout << "seed " << nSeed << ": " << nPosted << " posted, " << nRefused << " refused"
                  << std::endl;
        for (int nRound = 0; nRound < 10; ++nRound)
            for (auto it = pages.rbegin(); it != pages.rend(); ++it)
                if (checked[it->pszCode] && !held(*it))
                {
                    SCOPED_TRACE(::testing::Message() << "back: " << it->pszCode);
                    step(*it, -1);
                    ASSERT_TRUE(AccountReconciles(Conn()));
                }
        EXPECT_NEAR(TotalStockValue(Conn()), dStart, 0.005);
        Conn()->RollbackTrans();
    }
    ASSERT_GE(Conn()->BeginTrans(), 1);
    CheckInOrder(pages, {"I12", "A12", "T13", "E13", "G13", "T14", "E14", "G14"}, true);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='XL'"), 18, 0.005);
    EXPECT_NEAR(Number("SELECT StepTotal FROM MateLot WHERE MateCode='XL'"), 0, 0.005);
    EXPECT_NEAR(Number("SELECT Price FROM MateLot WHERE MateCode='XL'"), 9, 1e-6);
    CheckInOrder(pages, {"QL"}, true);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='XL'"), 9, 0.005);
    CheckInOrder(pages, {"KL"}, true);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(Number("SELECT Total FROM MateLot WHERE MateCode='XL'"), 0, 0.005);
    Conn()->RollbackTrans();
}

FAB_BUSINESS_PROVIDERS(RoutingOutsourcedStepTest);
} // namespace
