// The production issue follow-ons: material issues of outsourcing orders,
// of produce orders by work procedure and of one progress row's bill of
// materials, the issue of the work-procedure products; the order check,
// page runs, needs and what was issued, the command operations with their
// boxes and offer, the list commands, and the rollback at every statement.
#include "common/DateText.h"
#include "platform/base/CodePage.h"
#include "transmit/ProductionCommand.h"
#include "transmit/tests/ProductionFixture.h"

namespace
{
const char* const kNoTakeMate = "No material issue is needed.";
const char* const kQuestion = "The new pages are made. Open the last one now?";

std::string Generated(int nPages)
{
    return "Pages generated: " + std::to_string(nPages) + ".";
}

// Outsourcing order EP1 (checked, outsourcer X1) needs MA 10, MA2 3, MB 5
// and the virtual MV 2. Product P1 (stock A) is routed CUT, WELD, PAINT,
// all in workroom W1; produce order PT1 (checked, workroom W0) makes 10 P1
// at every work procedure. P1 takes MA 1 at CUT; MA 1, MB 2 (5% waste) and
// MV 1 at WELD.
class IssueTransmitTest : public ProductionTest
{
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        if (IsSkipped()) return;
        Build()
            .Mate("MA2", {.stockCode = "A"})
            .Mate("P1", {.stockCode = "A", .fromType = 1})
            .ProduceOrder("EP1", {.checked = 1, .typeCode = "1", .suppCode = "X1"})
            .ProduceOrder("PT1", {.checked = 1, .suppCode = "W0"});
        Need("EP1", "MA", 10);
        Need("EP1", "MA2", 3);
        Need("EP1", "MB", 5);
        Need("EP1", "MV", 2);
        Routing("P1", "CUT", "W1");
        Routing("P1", "WELD", "W1");
        Routing("P1", "PAINT", "W1");
        Bom("P1", "CUT", "MA", 1);
        Bom("P1", "WELD", "MA", 1);
        Bom("P1", "WELD", "MB", 2, 5);
        Bom("P1", "WELD", "MV", 1);
        OrderLine("PT1", "", "P1", "AllWP", 10);
    }

    BOOL ExtTakeMate(const CString& strOrder)
    {
        CPageTransmit transmit(&m_opener);
        return transmit.ExtProduceToExtTakeMate("", strOrder, 1);
    }
    BOOL TakeMateByWP(const CString& strOrder)
    {
        CPageTransmit transmit(&m_opener);
        return transmit.ProduceOrderToTakeMate("", strOrder, 0);
    }
    BOOL FromBom(const CString& strSale, const CString& strWP, int nProduceType, double dQty)
    {
        CPageTransmit transmit(&m_opener);
        return transmit.WPToTakeMate(strSale, "PT1", "T1", "PM1", "P1", "L1", strWP, nProduceType,
                                     dQty);
    }
    // The made pages: code, out stock, in stock, source, kind.
    std::vector<std::string> Pages()
    {
        return Rows("SELECT Code, OutStock, InStock, PageCode, TypeCode FROM InOut WHERE Code NOT "
                    "LIKE 'OLD%' ORDER BY Code");
    }
    // The made lines: page, material, lot, work procedure, quantity.
    std::vector<std::string> Lines()
    {
        return Rows("SELECT InOutCode, MateCode, Lot, WP, Qty FROM InOutDtl WHERE InOutCode NOT "
                    "LIKE 'OLD%' ORDER BY InOutCode, MateCode, WP");
    }
};

TEST_P(IssueTransmitTest, OutsourcedIssueMakesOnePagePerStockOrPerMaterial)
{
    const std::string today = DateTextFromToday(0).str();
    for (const bool bOneMate : {false, true})
    {
        SCOPED_TRACE(bOneMate ? "a page per material" : "a page per stock");
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(bOneMate ? "UPDATE UserInfo SET OneMateAtTakeMate=1"
                      : "UPDATE UserInfo SET OneMateAtTakeMate=0");
        EXPECT_TRUE(ExtTakeMate("EP1"));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{Generated(bOneMate ? 3 : 2)});
        EXPECT_EQ(
            Pages(),
            bOneMate
                ? (std::vector<std::string>{"ETM0001|A|X1|EP1|32768", "ETM0002|A|X1|EP1|32768",
                                            "ETM0003|B|X1|EP1|32768"})
                : (std::vector<std::string>{"ETM0001|A|X1|EP1|32768", "ETM0002|B|X1|EP1|32768"}));
        EXPECT_EQ(Lines(), bOneMate ? (std::vector<std::string>{"ETM0001|MA|L1|AllWP|10",
                                                                "ETM0002|MA2|P01|AllWP|3",
                                                                "ETM0003|MB|P01|AllWP|5"})
                                    : (std::vector<std::string>{"ETM0001|MA|L1|AllWP|10",
                                                                "ETM0001|MA2|P01|AllWP|3",
                                                                "ETM0002|MB|P01|AllWP|5"}));
        EXPECT_EQ(Rows("SELECT DISTINCT EmplCode, Notes, Checked FROM InOut"),
                  std::vector<std::string>{"|Auto generate|0"});
        EXPECT_EQ(Column("SELECT InOutDate FROM InOut")[0].substr(0, 10), today);

        // Everything is issued now.
        EXPECT_FALSE(ExtTakeMate("EP1"));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoTakeMate});
        Conn()->RollbackTrans();
    }
}

struct NeedCase
{
    const char* pszName;
    const char* pszMate;
    double dNeed;
    double dIssued; // on an earlier page of the order (0: none)
    const char* pszLine;
};

TEST_P(IssueTransmitTest, NeedsAreRoundedUpAndMeetWhatWasIssued)
{
    const NeedCase cases[] = {
        {"a rest above the decimals rounds up", "MA", 10.001, 0, "10.01"},
        {"a rest below a hundredth of the last decimal does not", "MA", 10.00001, 0, "10"},
        {"no decimals", "M0", 2.3, 0, "3"},
        {"partly issued", "MA", 10, 4, "6"},
        {"issued exactly the rounded need", "MA", 10.001, 10.01, nullptr},
        {"issued more than needed", "MA", 10, 12, nullptr},
    };
    for (const NeedCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Build().ProduceOrder("EP2", {.checked = 1, .typeCode = "1", .suppCode = "X1"});
        Need("EP2", c.pszMate, c.dNeed);
        if (c.dIssued > 0) EarlierLine("OLD1", 32768, "EP2", c.pszMate, "L1", c.dIssued);
        EXPECT_EQ(ExtTakeMate("EP2"), c.pszLine != nullptr);
        EXPECT_EQ(Column("SELECT Qty FROM InOutDtl WHERE InOutCode<>'OLD1'"),
                  c.pszLine ? std::vector<std::string>{c.pszLine} : std::vector<std::string>());
        TakeBoxes();
        Conn()->RollbackTrans();
    }
}

struct OrderCheckCase
{
    const char* pszName;
    int nChecked; // -2: the order does not exist
    const char* pszWorkRoom;
    std::vector<std::string> boxes;
};

TEST_P(IssueTransmitTest, OnlyCheckedOrFinishedOrdersWithTheirOutsourcerAreIssued)
{
    const OrderCheckCase cases[] = {
        {"not checked",
         0,
         "X1",
         {"Page EP9 is not checked yet: no material issue can be generated from it.",
          kNoTakeMate}},
        {"stopped",
         -1,
         "X1",
         {"Page EP9 is unchecked: no material issue can be generated from it.",
          kNoTakeMate}},
        {"missing",
         -2,
         "X1",
         {"Page EP9 is not checked yet: no material issue can be generated from it.",
          kNoTakeMate}},
        {"without outsourcer",
         1,
         "",
         {"Page EP9 has no workroom: no material issue can be generated from it.",
          kNoTakeMate}},
        {"finished", 2, "X1", {Generated(1)}},
    };
    for (const OrderCheckCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        if (c.nChecked != -2)
            Build().ProduceOrder(
                "EP9", {.checked = c.nChecked, .typeCode = "1", .suppCode = c.pszWorkRoom});
        Need("EP9", "MA", 1);
        EXPECT_EQ(ExtTakeMate("EP9"), c.boxes.size() == 1);
        EXPECT_EQ(TakeBoxes(), c.boxes);
        EXPECT_EQ(Count("InOut"), c.boxes.size() == 1 ? 1 : 0);
        Conn()->RollbackTrans();
    }
}

TEST_P(IssueTransmitTest, AMaterialWithoutMainStockStopsTheRunAndNothingIsKept)
{
    // MN (no main stock) is needed at PAINT in workroom W2, which sorts
    // after the page of W1 is written; the virtual MV2 needs no stock.
    Build().Mate("MN").Mate("MV2", {.isVirtual = true});
    Exec("UPDATE WPListDtl SET Workroom='W2' WHERE WP='PAINT'");
    Bom("P1", "PAINT", "MN", 1);
    Bom("P1", "PAINT", "MV2", 1);
    const CTableSnapshot before = SnapshotTables(Conn());
    EXPECT_FALSE(TakeMateByWP("PT1"));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Material MN has no main stock. Set one on its "
                                                     "material page to go on.",
                                                     kNoTakeMate}));
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

TEST_P(IssueTransmitTest, OneMaterialOfTwoWorkProceduresGivesOneLineWithBothNeeds)
{
    App().GetAllowment()[33] = 1;
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(TakeMateByWP("PT1"));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{Generated(2), kQuestion}));
    EXPECT_EQ(m_opener.calls, std::vector<std::string>{"CTakeMate|CTakeMateDlg|TM0002"});
    // MA of CUT and WELD on one page of stock A in W1; MB needs 2 x 10 and
    // 5% more; the virtual MV is not issued.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"TM0001|A|W1|PT1|128", "TM0002|B|W1|PT1|128"}));
    EXPECT_EQ(
        Rows("SELECT InOutCode, MateCode, Lot, Qty, Notes FROM InOutDtl ORDER BY InOutCode"),
        (std::vector<std::string>{"TM0001|MA|L1|20|Usage:CUT", "TM0002|MB|P01|21|Usage:WELD"}));

    EXPECT_FALSE(TakeMateByWP("PT1"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoTakeMate});
    EXPECT_EQ(Count("InOut"), 2);
}

struct HeldLotsCase
{
    const char* pszName;
    // Stock, lot, quantity, work procedure.
    std::vector<std::tuple<const char*, const char*, double, const char*>> held;
    std::vector<std::string> lines; // lot|qty, in lot order
};

// A generated issue proposes what the issuing stock holds: the newest lot
// (L1) while it holds enough there, else the lots that hold MA in stock A
// at all procedures, newest first, the newest lot taking what none holds.
TEST_P(IssueTransmitTest, AnIssueDrawsOnTheLotsThatHoldTheGoodsInItsStock)
{
    const HeldLotsCase cases[] = {
        {"the newest lot holds enough",
         {{"A", "L1", 12, "AllWP"}, {"A", "L9", 50, "AllWP"}},
         {"L1|10"}},
        {"the newest lot is used up",
         {{"A", "L1", 0, "AllWP"}, {"A", "L9", 260, "AllWP"}},
         {"L9|10"}},
        {"split over the lots, the rest on the newest",
         {{"A", "L1", 4, "AllWP"}, {"A", "L9", 3, "AllWP"}},
         {"L1|7", "L9|3"}},
        {"a negative newest lot and goods in another stock",
         {{"A", "L1", -8, "AllWP"}, {"A", "L9", 5, "AllWP"}, {"B", "L9", 100, "AllWP"}},
         {"L1|5", "L9|5"}},
        {"goods of a step are not the material", {{"A", "L9", 50, "CUT"}}, {"L1|10"}},
    };
    for (const HeldLotsCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ASSERT_GE(Conn()->BeginTrans(), 1);
        for (const auto& [pszStock, pszLot, dQty, pszWP] : c.held)
            Build().OnHand(pszStock, "MA", pszLot, dQty, pszWP);
        EXPECT_TRUE(ExtTakeMate("EP1"));
        EXPECT_EQ(Rows("SELECT Lot, Qty FROM InOutDtl WHERE MateCode='MA' ORDER BY Lot"), c.lines);
        TakeBoxes();
        Conn()->RollbackTrans();
    }
}

// Two rows of one material in one run (MA at CUT and at WELD) share what
// the lots hold: the second gets what the first left, and its share of L9
// joins the first's line of that lot.
TEST_P(IssueTransmitTest, RowsOfOneRunShareWhatTheLotsHold)
{
    ASSERT_GE(Conn()->BeginTrans(), 1);
    Build().OnHand("A", "MA", "L9", 15).OnHand("A", "MA", "L1", 0);
    EXPECT_TRUE(TakeMateByWP("PT1"));
    TakeBoxes();
    EXPECT_EQ(Rows("SELECT Lot, Qty, Notes FROM InOutDtl WHERE MateCode='MA' ORDER BY Notes, Lot"),
              (std::vector<std::string>{"L9|15|Usage:CUT", "L1|5|Usage:WELD"}));
    Conn()->RollbackTrans();
}

TEST_P(IssueTransmitTest, WorkroomOfTheWorkProcedureElseOfTheOrder)
{
    // WELD has no workroom of its own; the order's line asks for WELD only.
    // MX, made outside, needs no workroom.
    Build().Mate("MX", {.stockCode = "A", .fromType = 2});
    Bom("P1", "WELD", "MX", 1);
    Exec("UPDATE WPListDtl SET Workroom='' WHERE WP='WELD'");
    Exec("UPDATE ProduceOrderDtl SET WP='WELD' WHERE ProduceOrderCode='PT1'");
    EXPECT_TRUE(TakeMateByWP("PT1"));
    EXPECT_EQ(Pages(), (std::vector<std::string>{"TM0001|A|W0|PT1|128", "TM0002|B|W0|PT1|128"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"TM0001|MA|L1|AllWP|10", "TM0001|MX|P01|AllWP|10",
                                                 "TM0002|MB|P01|AllWP|21"}));

    // A progress row of WELD issues its bill of materials to the order's
    // workroom too.
    Exec("DELETE FROM InOutDtl");
    Exec("DELETE FROM InOut");
    TakeBoxes();
    EXPECT_TRUE(FromBom("S1", "WELD", 0, 10));
    EXPECT_EQ(Rows("SELECT OutStock, InStock FROM InOut ORDER BY Code"),
              (std::vector<std::string>{"A|W0", "B|W0"}));

    // Without the order's workroom an own material cannot be issued: one
    // message says which field to fill, after unchecking the order (a
    // checked order's fields are closed), and no "nothing to do" follows.
    Exec("DELETE FROM InOutDtl");
    Exec("DELETE FROM InOut");
    Exec("UPDATE ProduceOrder SET WorkRoomCode='' WHERE Code='PT1'");
    TakeBoxes();
    const std::vector<std::string> noWorkroom{
        "Produce order PT1 names no Workroom, and its routing names none for work procedure "
        "WELD. Uncheck the order, fill in its Workroom, and check it again."};
    EXPECT_FALSE(TakeMateByWP("PT1"));
    EXPECT_EQ(TakeBoxes(), noWorkroom);
    EXPECT_FALSE(FromBom("S1", "WELD", 0, 10));
    EXPECT_EQ(TakeBoxes(), noWorkroom);
    EXPECT_EQ(Count("InOut"), 0);
}

TEST_P(IssueTransmitTest, WorkProcedureProductsGoToTheOutsourcerAsLeftByThePreviousOne)
{
    // EP3 works P1 at CUT (the first: nothing before it), at WELD for two
    // sale orders (as left by CUT, one line), at POLISH and at no work
    // procedure (neither a routing step: the whole product, nothing of it
    // issued), and P2 at every work procedure (nothing). P2 has no main
    // stock, but its line is passed over first.
    Build().Mate("P2").ProduceOrder("EP3", {.checked = 1, .typeCode = "1", .suppCode = "X1"});
    OrderLine("EP3", "", "P1", "CUT", 4);
    OrderLine("EP3", "S1", "P1", "WELD", 5);
    OrderLine("EP3", "S2", "P1", "WELD", 3);
    OrderLine("EP3", "", "P2", "AllWP", 6);
    OrderLine("EP3", "", "P1", "POLISH", 2);
    OrderLine("EP3", "S3", "P1", "", 7);
    for (const bool bOneMate : {false, true})
    {
        SCOPED_TRACE(bOneMate ? "a page per line" : "one page");
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(bOneMate ? "UPDATE UserInfo SET OneMateAtTakeMate=1"
                      : "UPDATE UserInfo SET OneMateAtTakeMate=0");
        CPageTransmit transmit;
        int nPages = 0;
        EXPECT_TRUE(transmit.ExtProduceToExtTakeWPProd("", "EP3", nPages, 1));
        EXPECT_EQ(nPages, bOneMate ? 2 : 1);
        EXPECT_EQ(Lines(), bOneMate ? (std::vector<std::string>{"ETM0001|P1|P01|CUT|5",
                                                                "ETM0002|P1|P01|CUT|3"})
                                    : (std::vector<std::string>{"ETM0001|P1|P01|CUT|8"}));
        nPages = 0;
        EXPECT_TRUE(transmit.ExtProduceToExtTakeWPProd("", "EP3", nPages, 1));
        EXPECT_EQ(nPages, 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
        Conn()->RollbackTrans();
    }
}

TEST_P(IssueTransmitTest, OutsourcingListIssuesTheWorkProcedureProductsFirst)
{
    OrderLine("EP1", "", "P1", "WELD", 4);
    Build().ProduceOrder("EP0", {.typeCode = "1", .suppCode = "X1"});
    EXPECT_TRUE(RunTransmitCommand(ExtProduceTakeMateCommand(), {"EP0", "EP1"}, &m_opener));
    const std::string refused =
        "Page EP0 is not checked yet: no material issue can be generated from it.";
    // The unchecked order's refusal is said once: neither "nothing to do"
    // nor its materials follow it.
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{refused, "1 outsourcing procedure transfers generated.",
                                        Generated(2)}));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"ETM0001|P1|P01|CUT|4", "ETM0002|MA|L1|AllWP|10",
                                        "ETM0002|MA2|P01|AllWP|3", "ETM0003|MB|P01|AllWP|5"}));
    // Without the outsourcing issues' read right nothing is offered.
    EXPECT_EQ(m_opener.calls, std::vector<std::string>());
}

// With the read right of the outsourcing issues, the page made last for an
// order is offered and opens in their list and editor; an order whose
// procedure transfer alone was made offers that page.
TEST_P(IssueTransmitTest, OutsourcingListOffersTheIssueMadeLast)
{
    OrderLine("EP1", "", "P1", "WELD", 4);
    App().GetAllowment()[47] = 1;
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(RunTransmitCommand(ExtProduceTakeMateCommand(), {"EP1"}, &m_opener));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"1 outsourcing procedure transfers generated.",
                                                     Generated(2), kQuestion}));
    EXPECT_EQ(m_opener.calls, std::vector<std::string>{"CExtTakeMateView|CExtTakeMateDlg|ETM0003"});

    Exec("DELETE FROM InOutDtl WHERE WP='CUT'");
    Exec("DELETE FROM InOut WHERE Code='ETM0001'");
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    RunTransmitCommand(ExtProduceTakeMateCommand(), {"EP1"}, &m_opener);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"1 outsourcing procedure transfers generated.",
                                                     kNoTakeMate, kQuestion}));
    ASSERT_EQ(m_opener.calls.size(), 2u);
    EXPECT_EQ(m_opener.calls[1].rfind("CExtTakeMateView|CExtTakeMateDlg|", 0), 0u)
        << m_opener.calls[1];
}

TEST_P(IssueTransmitTest, ProduceOrderListIssuesEveryCheckedOrder)
{
    Build().ProduceOrder("PT0", {.suppCode = "W0"});
    App().GetAllowment()[33] = 1;
    EXPECT_TRUE(RunTransmitCommand(ProduceOrderTakeMateCommand(), {"PT0", "PT1"}, &m_opener));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                               "Page PT0 is not checked yet: no material issue can be generated from it.",
                               kNoTakeMate, Generated(2), kQuestion}));
    EXPECT_EQ(Count("InOut"), 2);
}

TEST_P(IssueTransmitTest, ProgressRowIssuesItsBillOfMaterials)
{
    // WELD of 10 P1: MB 2 with 5% waste gives 21; MA 2 with a waste too
    // small to count gives 20. Earlier lines of this row's note and of no
    // note took 11 of MA; lines of another note, of a work procedure or of
    // another kind do not count.
    Exec("UPDATE BOM SET Qty=2, WasteRate=0.00005 WHERE WP='WELD' AND MateCode='MA'");
    const CString strNote = "Sales Order Code:S1 Top Product:T1 Parent Material:PM1 "
                            "Product Code:P1 Product Lot:L1 Usage:WELD";
    EarlierLine("OLD1", 128, "PT1", "MA", "L1", 5);
    EarlierLine("OLD1", 128, "PT1", "MA", "L9", 6, strNote);
    EarlierLine("OLD1", 128, "PT1", "MA", "L2", 100, "another row");
    EarlierLine("OLD1", 128, "PT1", "MA", "L3", 100, "", "CUT");
    EarlierLine("OLD2", 32768, "PT1", "MA", "L1", 100);
    App().GetAllowment()[33] = 1;
    EXPECT_TRUE(FromBom("S1", "WELD", 0, 10));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{Generated(2), kQuestion}));
    EXPECT_EQ(m_opener.calls, std::vector<std::string>{"CTakeMate|CTakeMateDlg|TM0002"});
    EXPECT_EQ(Pages(), (std::vector<std::string>{"TM0001|A|W1|PT1|128", "TM0002|B|W1|PT1|128"}));
    EXPECT_EQ(Rows("SELECT InOutCode, MateCode, Qty, Notes FROM InOutDtl WHERE InOutCode LIKE "
                   "'TM%' ORDER BY InOutCode"),
              (std::vector<std::string>{"TM0001|MA|9|" + strNote.str(),
                                        "TM0002|MB|21|" + strNote.str()}));

    EXPECT_FALSE(FromBom("S1", "WELD", 0, 10));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoTakeMate});
}

TEST_P(IssueTransmitTest, ALongRowNoteIsCutAndStillFindsItsLines)
{
    // "Sales Order Code:X" and 130 Chinese characters take 278 GBK bytes;
    // the note is cut before the character that would cross 255 bytes, in
    // the line and in the query alike.
    CString strSale = "X";
    for (int i = 0; i < 130; ++i)
        strSale += "销";
    EXPECT_TRUE(FromBom(strSale, "WELD", 0, 10));
    const std::string note = Text("SELECT Notes FROM InOutDtl WHERE MateCode='MB'");
    EXPECT_EQ(GbkByteLength(note.c_str()), 254);
    EXPECT_EQ(note.substr(0, 17), "Sales Order Code:");
    EXPECT_FALSE(FromBom(strSale, "WELD", 0, 10));
    EXPECT_EQ(Count("InOut"), 2);
}

TEST_P(IssueTransmitTest, WorkProcedureGridCommand)
{
    // An outsourced work procedure only says where to issue; quantities
    // with thousands separators are read whole; a production type other
    // than 0 and 1 is refused before anything is written.
    CProduceWPRow row{"PT1", "S1", "T1", "PM1", "P1", "L1", "WELD", 1, "1,000"};
    EXPECT_FALSE(RunWPTakeMateCommand(row, nullptr));
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"For outsourced production, generate material issues in "
                                       "the outsourcing order list, not here."});
    row.nProduceType = 2;
    const CTableSnapshot before = SnapshotTables(Conn());
    EXPECT_FALSE(RunWPTakeMateCommand(row, nullptr));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kNoTakeMate});
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
    row.nProduceType = 0;
    EXPECT_TRUE(RunWPTakeMateCommand(row, nullptr));
    EXPECT_EQ(Number("SELECT Qty FROM InOutDtl WHERE MateCode='MB'"), 2100);
}

TEST_P(IssueTransmitTest, RollbackAtEveryStatement)
{
    // Earlier issues of every kind, so each issued quantity read, like the
    // lots, decimals, options and order states, changes what is made.
    EarlierLine("OLD1", 32768, "EP1", "MA", "L1", 4);
    EarlierLine("OLD2", 128, "PT1", "MA", "L1", 3);
    EarlierLine("OLD2", 128, "PT1", "MB", "L1", 1,
                "Sales Order Code:S1 Top Product:T1 Parent Material:PM1 "
                "Product Code:P1 Product Lot:L1 Usage:WELD");
    Build().ProduceOrder("EP3", {.checked = 1, .typeCode = "1", .suppCode = "X1"});
    OrderLine("EP3", "S1", "P1", "WELD", 5);
    OrderLine("EP3", "S2", "P1", "WELD", 3);
    EarlierLine("OLD3", 32768, "EP3", "P1", "L1", 1);
    // The outsourced issue runs with a page per material, so a failed read
    // of the option cannot pass for its value.
    const std::tuple<const char*, bool, std::function<int()>> runs[] = {
        {"outsourced issue", true, [&] { return ExtTakeMate("EP1"); }},
        {"issue by work procedure", false, [&] { return TakeMateByWP("PT1"); }},
        {"issue from the bill of materials", false, [&] { return FromBom("S1", "WELD", 0, 10); }},
        {"work-procedure products", false,
         [&]
         {
             CPageTransmit transmit;
             int nPages = 0;
             return transmit.ExtProduceToExtTakeWPProd("", "EP3", nPages, 1) && nPages > 0;
         }},
    };
    for (const auto& [pszName, bOneMate, run] : runs)
    {
        SCOPED_TRACE(pszName);
        Exec(bOneMate ? "UPDATE UserInfo SET OneMateAtTakeMate=1"
                      : "UPDATE UserInfo SET OneMateAtTakeMate=0");
        EXPECT_GT(ExpectRollbackAtEveryStatement(run), 10);
    }
}

FAB_BUSINESS_PROVIDERS(IssueTransmitTest);
} // namespace
