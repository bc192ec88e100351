// The sale lists' commands: the stop of sale and stock-up orders (the stop
// body without windows and command 4822), delivery pages from orders
// (4810), the materials and product requests of an order (4820, 4834),
// quotes into orders from the editor and the list (4800), return-in pages
// from returns (4809), and the rights that grey each command.
#include "SalePagesTest.h"

#include "common/LanguageTable.h"
#include "common/business/StopExecute.h"
#include "forms/DataInputViewEx.h"
#include "modules/sales/SaleCommands.h"
#include "modules/sales/SaleDlg.h"
#include "modules/sales/SaleView.h"
#include "platform/win/res/Menu.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"

namespace
{

// Runs the list and editor commands from stored pages to their results. A test writes pages to the
// database, opens a view, selects rows by code and sends the command, then reads the message
// boxes, the tables and the pages passed to a recording opener. Answers to questions have to be
// queued in m_boxes before the command is sent, and TakeBoxes empties the list of shown boxes, so
// it is also called to drop earlier ones. Rights are switched with Allow between commands on the
// same open view.
const char* const kAsk = "The new pages are made. Open the last one now?";
const char* const kNothingMade = "There are no pages to generate, or they were generated before.";

class SaleListTest : public SalePagesTest
{
protected:
    // The base fixture may skip or fail, and that does not end this override by itself, so it is
    // asked before the database is used. The booked 20 leaves room for a stop to subtract from.
    void SetUp() override
    {
        SalePagesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("UPDATE Mate SET OnSaleOrder=20");
    }
    CSaleView* OpenOrders() { return Open<CSaleView>(RUNTIME_CLASS(CSaleView)); }
    // A checked order: 10 ordered and 4 delivered of M1, a delivered line
    // of M2 and an open line of a virtual material.
    void OrderWithThreeLines(const char* pszCode, int nChecked = 1, const char* pszType = "1")
    {
        // The open rests are 10 - 4 = 6 for M1, 5 - 5 = 0 for M2 and 8 for V1, so each line is a
        // different case for the stop.
        Page(pszCode, pszType, nChecked, {{"M1", 10, 2, 4}, {"M2", 5, 2, 5}, {"V1", 8, 2, 0}});
    }
    // SendMessage returns after the handler has run; the idle loop then works off what the handler
    // posted, so the checks see the final state.
    void Send(CWnd& view, UINT nID)
    {
        view.SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    // Quotes have TypeCode 0 and are left out, so in the quote tests the result holds just the
    // orders that were made.
    std::vector<std::string> Orders()
    {
        return Column("SELECT Code FROM Sale WHERE TypeCode='1' ORDER BY Code");
    }
};

// ---------------------------------------------------------------- stop

TEST_P(SaleListTest, TheStopGivesBackTheOpenRestOfStockedMaterialsOnly)
{
    for (const char* pszType : {"1", "4"})
    {
        SCOPED_TRACE(pszType);
        // Set again in each pass, because the stop of the first one has lowered M1 to 14.
        Exec("UPDATE Mate SET OnSaleOrder=20");
        const CString strCode = CString("P") + pszType;
        OrderWithThreeLines(strCode, 1, pszType);
        // Sale orders and stock-up orders are stopped by different functions that have to give the
        // same result.
        EXPECT_EQ(*pszType == '1' ? StopSaleOrder(strCode) : StopExecuteStockUpOrder(strCode), 1);
        // 20 booked less the open rest of 6.
        EXPECT_EQ(OnSaleOrder("M1"), 14);
        EXPECT_EQ(OnSaleOrder("M2"), 20); // fully delivered
        EXPECT_EQ(OnSaleOrder("V1"), 20); // virtual
        EXPECT_EQ(State(strCode), -1);
    }
    // A rest larger than the booked quantity ends at 0.
    Page("P3", "1", 1, {{"M1", 10, 0, 4}});
    // The rest is 6 but only 3 are booked, so a plain subtraction would give -3.
    Exec("UPDATE Mate SET OnSaleOrder=3 WHERE Code='M1'");
    EXPECT_EQ(StopSaleOrder("P3"), 1);
    EXPECT_EQ(OnSaleOrder("M1"), 0);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(SaleListTest, AFailureAtAnyStatementLeavesTheOrderAndItsMaterialsAsTheyWere)
{
    // Among the statements are the line query and the state update: a line
    // query that does not open fails the stop as any other statement does.
    OrderWithThreeLines("P1");
    int nFailures = 0;
    // Each round makes a later statement fail, until k is past the last one and the stop succeeds.
    // The bound of 40 only keeps the loop finite; if it were reached, the state check after the
    // loop would fail.
    for (int k = 1; k < 40; ++k)
    {
        Connection::FailStatementAfter(k);
        const int nResult = StopSaleOrder("P1");
        // Switched off at once, or the queries of the checks below could be the ones that fail.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (nResult == 1) break;
        ++nFailures;
        // Still 20 and still checked: what was written before the failing statement has been
        // undone.
        EXPECT_EQ(OnSaleOrder("M1"), 20) << k;
        EXPECT_EQ(State("P1"), 1) << k;
    }
    // Guards against a loop that proves nothing because the stop succeeded in the first rounds.
    EXPECT_GE(nFailures, 4);
    EXPECT_EQ(State("P1"), -1);
    EXPECT_EQ(OnSaleOrder("M1"), 14);
}

// The four orders cover the states 0, 1, -1 and 2. A refusal does not end the run: A1 is refused
// first and A2 is stopped all the same.
TEST_P(SaleListTest, TheOrderListStopsTheCheckedOrderAndTellsWhyNotForTheOthers)
{
    OrderWithThreeLines("A1", 0);
    OrderWithThreeLines("A2", 1);
    OrderWithThreeLines("A3", -1);
    OrderWithThreeLines("A4", 2);
    auto* pList = OpenOrders();
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    SelectCodes(g, {"A1", "A2", "A3", "A4"});
    // Drops boxes from opening and selecting, so that the next call returns only those of the
    // command.
    TakeBoxes();
    Send(*pList, ID_SALE_STOP_EXECUTE);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page A1 is not checked, so it can't be stopped.",
                                        "Page A3 is stopped already and can't be stopped again!",
                                        "Page A4 is finished, so it can't be stopped."}));
    EXPECT_EQ(Column("SELECT Checked FROM Sale ORDER BY Code"),
              (std::vector<std::string>{"0", "-1", "-1", "2"}));
    // All four orders have an open rest of 6 for M1, so 14 shows that exactly one of them was
    // given back.
    EXPECT_EQ(OnSaleOrder("M1"), 14);
    // The rows are looked up without a new Requery by the test, so the cell shows what the command
    // itself left in the grid. "Stoped" is the key as the language table spells it.
    const std::vector<int> rows = RowsOf(g, {"A2"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(g.GetCellText(rows[0], g.GetFieldIndex("Checked")), TranslateText("Stoped"));
}

TEST_P(SaleListTest, StopIsGreyedAndRefusedWithoutItsRight)
{
    OrderWithThreeLines("A2", 1);
    OrderWithThreeLines("U2", 1, "4");
    // The right differs by list, 23/6 for sale orders and 51/1 for stock-up orders, while the
    // command ID is the same.
    struct
    {
        CDLTreeListView* pList;
        int nByte, nBit;
        const char* pszCode;
    } cases[] = {{OpenOrders(), 23, 6, "A2"},
                 {Open<CStockUpOrder>(RUNTIME_CLASS(CStockUpOrder)), 51, 1, "U2"}};
    for (auto& c : cases)
    {
        ASSERT_NE(c.pList, nullptr);
        SCOPED_TRACE(c.nByte);
        Allow(c.nByte, c.nBit, true);
        EXPECT_FALSE(Greyed(*c.pList, ID_SALE_STOP_EXECUTE));
        Allow(c.nByte, c.nBit, false);
        EXPECT_TRUE(Greyed(*c.pList, ID_SALE_STOP_EXECUTE));
        SelectCodes(*c.pList->GetGrid(), {c.pszCode});
        // Sent directly, past the greyed menu item, so the command has to check the right itself.
        Send(*c.pList, ID_SALE_STOP_EXECUTE);
        EXPECT_EQ(State(c.pszCode), 1);
    }
    EXPECT_EQ(OnSaleOrder("M1"), 20);
}

// ------------------------------------------------------------ columns

TEST_P(SaleListTest, TheOrderAndStockUpListsShowTheirOwnColumnsOfTheSaleLists)
{
    if (IsPostgres()) GTEST_SKIP() << "the columns read the same on either provider";
    // The field, its type and alignment: the order list carries the total
    // but no notes, the stock-up list the total quantity and the notes;
    // both end with the product requests' flag.
    auto columns = [](CDLDBGrid& g)
    {
        std::vector<std::string> out;
        for (int n = 0; n < g.GetFieldCount(); ++n)
        {
            const CDLGridField f = g.GetFieldInfo(n);
            CString s;
            s.Format("%s|%s|%d|%d", f.FieldName.GetString(), f.FullFieldName.GetString(),
                     f.FieldType, f.FieldFormat);
            out.push_back(s.GetString());
        }
        return out;
    };
    const std::vector<std::string> head = {"Checked||7|2", "Code||2|0", "SaleDate||3|2",
                                           "CustCode||2|0", "CustName|Cust.Name|2|0"};
    const std::vector<std::string> tail = {"EmplName|Empl.Name|2|0", "CreateDate||3|0",
                                           "CaclMRP||1|2"};
    struct
    {
        CDLTreeListView* pList;
        std::vector<std::string> middle;
        const char* pszTitle;
    } cases[] = {{OpenOrders(), {"Total||6|1"}, "Sale Order List"},
                 {Open<CStockUpOrder>(RUNTIME_CLASS(CStockUpOrder)),
                  {"TotalQty||0|1", "Notes||10|0"},
                  "StockUp Order List"}};
    for (auto& c : cases)
    {
        ASSERT_NE(c.pList, nullptr);
        SCOPED_TRACE(c.pszTitle);
        // Head, middle and tail are joined in grid order, which makes 5 + 1 + 3 = 9 columns for
        // orders and 5 + 2 + 3 = 10 for stock-up orders. The comparison covers order and count.
        std::vector<std::string> expected = head;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(columns(*c.pList->GetGrid()), expected);
        EXPECT_EQ(c.pList->GetGrid()->GetTitle(), c.pszTitle);
        EXPECT_EQ(c.pList->GetGrid()->GetKeyFieldList(), "Code");
    }
}

// ------------------------------------------------------ delivery pages

TEST_P(SaleListTest, DeliveryPagesForTheCheckedOrdersOfferedOnlyWithTheSaleOutReadRight)
{
    // M1 is kept in stock A and M2 in stock B, which is why S1 needs two pages and S3 one.
    Page("S1", "1", 1, {{"M1", 5, 2}, {"M2", 3, 2}});
    Page("S2", "1", 0, {{"M1", 1, 2}});
    Page("S3", "1", 1, {{"M1", 2, 2}});
    auto* pList = OpenOrders();
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    // The opener only records what would be opened, so no editor window appears. It has to be set
    // before the command is sent.
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"S1", "S2", "S3"});
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    Send(*pList, ID_SALE_TO_SALEOUT);
    // The unchecked S2 is passed over and S3 still gets its page, unlike the quote list, which
    // ends at its first refusal.
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page S2 is not CHECKED, can't be sent again!", kAsk}));
    // One page per main stock of S1, one of S3.
    EXPECT_EQ(Column("SELECT PageCode || '/' || COALESCE(InStock, '') || COALESCE(OutStock, '') || "
                     "'/' || TypeCode FROM InOut "
                     "ORDER BY PageCode, OutStock"),
              (std::vector<std::string>{"S1/A/2", "S1/B/2", "S3/A/2"}));
    // Three pages were made but only the last, that of S3, is offered.
    ASSERT_EQ(opener.m_opened.size(), 1u);
    EXPECT_EQ(opener.m_opened[0],
              "CSaleOutView CSaleOutDlg " + Text("SELECT Code FROM InOut WHERE PageCode='S3'"));

    // Without the sale-out pages' read right: made, nothing asked.
    Exec("DELETE FROM InOutDtl");
    Exec("DELETE FROM InOut");
    Allow(25, 0, false);
    opener.m_opened.clear();
    SelectCodes(*pList->GetGrid(), {"S3"});
    Send(*pList, ID_SALE_TO_SALEOUT);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut"), 1);
    EXPECT_TRUE(opener.m_opened.empty());
    // Without the new right of sale-out pages the item is greyed.
    EXPECT_FALSE(Greyed(*pList, ID_SALE_TO_SALEOUT));
    Allow(25, 3, false);
    EXPECT_TRUE(Greyed(*pList, ID_SALE_TO_SALEOUT));
}

// ------------------------------------------ materials and product requests

TEST_P(SaleListTest, TheBomMaterialsOfTheFirstSelectedOrderGoToTheTreeAction)
{
    Page("S1", "1", 1, {{"M1", 5}, {"M2", 3}});
    Page("S2", "1", 1, {{"M1", 9}});
    auto* pList = OpenOrders();
    ASSERT_NE(pList, nullptr);
    EXPECT_TRUE(Greyed(*pList, ID_SALE_BOM_MATERIAL)) << "no tree action";
    std::vector<std::string> calls;
    CNamedActionStandIn action(
        kShowBomTree,
        [&calls](const NamedActionArgs& a)
        {
            char sz[64];
            // Packs the arguments into one text: code, quantity, flag, and 1 if the view is a
            // CBOMView. The line of 5 M1 becomes "M1 5 0 1".
            std::snprintf(sz, sizeof sz, "%s %g %d %d", a.strCode.GetString(), a.dQty, a.nFlag,
                          a.pView && a.pView->IsKindOf(RUNTIME_CLASS(CBOMView)));
            calls.push_back(sz);
            return 1;
        });
    EXPECT_FALSE(Greyed(*pList, ID_SALE_BOM_MATERIAL));
    SelectCodes(*pList->GetGrid(), {"S1", "S2"});
    Send(*pList, ID_SALE_BOM_MATERIAL);
    // One call for each line of S1. The 9 of M1 in S2 are missing because only the first selected
    // order is used.
    EXPECT_EQ(calls, (std::vector<std::string>{"M1 5 0 1", "M2 3 0 1"}));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SaleListTest, ProductRequestsAreComputedOnceAskedAgainAndShownForTheOrder)
{
    Page("S0", "1", 0, {{"M1", 5}});
    Page("S1", "1", 1, {{"M1", 5}});
    auto* pList = OpenOrders();
    ASSERT_NE(pList, nullptr);
    EXPECT_TRUE(Greyed(*pList, ID_SALE_PROD_REQUEST)) << "no tree action";
    std::vector<std::string> shown;
    CNamedActionStandIn action(
        kShowProdRequestTree,
        [&shown](const NamedActionArgs& a)
        {
            // The suffixes appear only if the code flag is set and the view has the expected
            // class, so "S1 code view" proves both.
            shown.push_back(a.strCode.str() + (a.bHasCode ? " code" : "") +
                            (a.pView && a.pView->IsKindOf(RUNTIME_CLASS(CBOMView)) ? " view" : ""));
            return 1;
        });
    EXPECT_FALSE(Greyed(*pList, ID_SALE_PROD_REQUEST));

    // An unchecked order is refused.
    SelectCodes(*pList->GetGrid(), {"S0"});
    TakeBoxes();
    Send(*pList, ID_SALE_PROD_REQUEST);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{Formatted(
                               "Page(%s)'s state is not CHECKED, can't be CaclMRP!", "S0")}));
    EXPECT_TRUE(shown.empty());

    // The first run computes without asking and marks the order.
    SelectCodes(*pList->GetGrid(), {"S1"});
    Send(*pList, ID_SALE_PROD_REQUEST);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    // The flag set here is what makes the next run ask before it computes.
    EXPECT_EQ(IsSaleMRPDone("S1"), 1);
    EXPECT_GT(Number("SELECT COUNT(*) FROM ProdRequest WHERE SaleCode='S1'"), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"S1 code view"}));

    // The second asks; No shows the stored requests without computing.
    Exec("DELETE FROM ProdRequest");
    m_boxes.PushAnswer(IDNO);
    Send(*pList, ID_SALE_PROD_REQUEST);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{Formatted(
                  "SaleOrder(%s) had been CaclMRP! Do you want to recaculate again?", "S1")}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ProdRequest"), 0);
    EXPECT_EQ(IsSaleMRPDone("S1"), 1);
    // The tree was shown a second time although the calculation was declined.
    EXPECT_EQ(shown.size(), 2u);

    // A failed calculation leaves the flag unset.
    ASSERT_TRUE(SetSaleMRPDone("S1", 0));
    // The third statement from here fails, which lands inside the command; the switch is reset
    // before the flag is read.
    Connection::FailStatementAfter(3);
    Send(*pList, ID_SALE_PROD_REQUEST);
    Connection::FailStatementAfter(0);
    TakeBoxes();
    EXPECT_EQ(IsSaleMRPDone("S1"), 0);

    // Greyed and refused without the list's Edit right.
    Allow(23, 1, false);
    EXPECT_TRUE(Greyed(*pList, ID_SALE_PROD_REQUEST));
    // Emptied so that any entry found after the refused command would have to come from it.
    shown.clear();
    Send(*pList, ID_SALE_PROD_REQUEST);
    EXPECT_TRUE(shown.empty());
}

// ---------------------------------------------------------------- quotes

TEST_P(SaleListTest, TheQuoteListMakesOrdersUpToTheFirstRefusedQuote)
{
    // Q1 can be sent, Q2 is unchecked and ends the run, and Q3 is valid but is not reached.
    Page("Q1", "0", 1, {{"M1", 5, 12.5}});
    Page("Q2", "0", 0, {{"M1", 1, 2}});
    Page("Q3", "0", 1, {{"M2", 2, 3}});
    auto* pList = Open<CSaleQuoteView>(RUNTIME_CLASS(CSaleQuoteView));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"Q1", "Q2", "Q3"});
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    Send(*pList, ID_SALE_LIST_QUOTE_TO_ORDER);
    // The refusal comes first, and the order already made from Q1 is still offered.
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page Q2 is not CHECKED, can't be sent again!", kAsk}));
    ASSERT_EQ(Orders().size(), 1u);
    // The cast drops decimals, so the text is "M1/5" however the provider prints a quantity.
    EXPECT_EQ(Text("SELECT MateCode || '/' || CAST(Qty AS INTEGER) FROM SaleDtl WHERE SaleCode='" +
                   CString(Orders()[0].c_str()) + "'"),
              "M1/5");
    EXPECT_EQ(opener.m_opened, (std::vector<std::string>{"CSaleView CSaleDlg " + Orders()[0]}));

    // Without the orders' read right: made, nothing asked.
    Allow(23, 0, false);
    opener.m_opened.clear();
    SelectCodes(*pList->GetGrid(), {"Q3"});
    Send(*pList, ID_SALE_LIST_QUOTE_TO_ORDER);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Orders().size(), 2u);
    EXPECT_TRUE(opener.m_opened.empty());

    // Without the quotes' Edit right: greyed and refused.
    Allow(22, 1, false);
    EXPECT_TRUE(Greyed(*pList, ID_SALE_LIST_QUOTE_TO_ORDER));
    Send(*pList, ID_SALE_LIST_QUOTE_TO_ORDER);
    EXPECT_EQ(Orders().size(), 2u);

    // A grid that lost its key column answers 4008.
    Allow(22, 1, true);
    pList->GetGrid()->KeyFieldList.RemoveAll();
    Send(*pList, ID_SALE_LIST_QUOTE_TO_ORDER);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{
                  TranslateText("Table Name or Key field name can't be null!").str()}));
    EXPECT_EQ(Orders().size(), 2u);
}

TEST_P(SaleListTest, TheQuoteEditorOffersToSaveFirstAndOpensTheMadeOrder)
{
    Page("Q1", "0", 1, {{"M1", 5, 12.5}});
    auto* v = Open<CSaleQuoteDlg>(RUNTIME_CLASS(CSaleQuoteDlg), "Sale Quote", "Q1");
    ASSERT_NE(v, nullptr);
    CRecordingOpener opener;
    v->m_pMadePageOpener = &opener;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    v->OnDesignMenu(&menu);
    EXPECT_FALSE(menu.GetMenuState(ID_SALE_QUOTE_TO_ORDER, MF_BYCOMMAND) & MF_GRAYED);

    // Modified: the save question; Cancel stops.
    Type(*v, 264, "K-9");
    TakeBoxes();
    m_boxes.PushAnswer(IDCANCEL);
    Send(*v, ID_SALE_QUOTE_TO_ORDER);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{
                  TranslateText("The data is not saved. Save it before going on?").str()}));
    EXPECT_TRUE(Orders().empty());

    // No drops the edit (a checked page keeps what it has), then the order
    // is made and offered.
    m_boxes.PushAnswer(IDNO);
    m_boxes.PushAnswer(IDYES);
    Send(*v, ID_SALE_QUOTE_TO_ORDER);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(Orders().size(), 1u) << ::testing::PrintToString(boxes);
    // The typed K-9 did not reach the stored quote.
    EXPECT_EQ(Text("SELECT COALESCE(Haiguan, '') FROM Sale WHERE Code='Q1'"), "");
    // The order takes over the quote's customer and starts unchecked.
    EXPECT_EQ(Text("SELECT CustCode || '/' || Checked FROM Sale WHERE TypeCode='1'"), "C1/0");
    // Only the last box is compared, so the save question before it does not matter here.
    EXPECT_EQ(boxes.back(), kAsk);
    EXPECT_EQ(opener.m_opened, (std::vector<std::string>{"CSaleView CSaleDlg " + Orders()[0]}));

    // Without the quotes' Edit right: greyed and refused.
    Allow(22, 1, false);
    CMenu greyed;
    ASSERT_TRUE(greyed.CreatePopupMenu());
    v->OnDesignMenu(&greyed);
    EXPECT_TRUE(greyed.GetMenuState(ID_SALE_QUOTE_TO_ORDER, MF_BYCOMMAND) & MF_GRAYED);
    Send(*v, ID_SALE_QUOTE_TO_ORDER);
    EXPECT_EQ(Orders().size(), 1u);
}

// No recording opener is set, so the order opens in a real editor inside the frame.
TEST_P(SaleListTest, TheMadeOrderOpenedInTheMainWindowOutlivesItsListsTab)
{
    Page("Q1", "0", 1, {{"M1", 5, 12.5}});
    auto* pQuotes = Open<CSaleQuoteView>(RUNTIME_CLASS(CSaleQuoteView));
    ASSERT_NE(pQuotes, nullptr);
    SelectCodes(*pQuotes->GetGrid(), {"Q1"});
    m_boxes.PushAnswer(IDYES);
    Send(*pQuotes, ID_SALE_LIST_QUOTE_TO_ORDER);
    ASSERT_EQ(Orders().size(), 1u);
    // The made order's editor has to be the active view now; the cast gives null for any other
    // view.
    auto* pEditor = dynamic_cast<CSaleDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->GetCode(), Orders()[0].c_str());
    // The order list's tab closed first, then the editor's.
    ASSERT_NE(Open<CSaleView>(RUNTIME_CLASS(CSaleView)), nullptr);
    m_pFrame->CloseActiveView();
    RunUntilIdle();
    // Closes the editor after its list is gone, so it must not depend on the list's view.
    CloseAll();
    EXPECT_EQ(TakeBoxes().back(), kAsk);
}

// ---------------------------------------------------------------- returns

TEST_P(SaleListTest, ReturnsMakeReturnInPagesUpToTheFirstWithNothingLeft)
{
    // R1 and R3 have no lines and therefore nothing to take in; only R2 can give a page.
    Page("R1", "2", 0, {});
    Page("R2", "2", 0, {{"M1", 3, 2}});
    Page("R3", "2", 0, {});
    auto* pList = Open<CSaleReturn>(RUNTIME_CLASS(CSaleReturn));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    pList->m_pMadePageOpener = &opener;

    // The first in grid order has nothing: nothing is made, nothing offered.
    SelectCodes(*pList->GetGrid(), {"R1", "R2"});
    TakeBoxes();
    Send(*pList, ID_SALE_RETURN_TO_RETIN);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kNothingMade}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOut"), 0);
    EXPECT_TRUE(opener.m_opened.empty());

    // The second has nothing: the first's pages, the message, the offer.
    SelectCodes(*pList->GetGrid(), {"R2", "R3"});
    m_boxes.PushAnswer(IDYES);
    Send(*pList, ID_SALE_RETURN_TO_RETIN);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kNothingMade, kAsk}));
    EXPECT_EQ(Column("SELECT PageCode || '/' || TypeCode FROM InOut"),
              (std::vector<std::string>{"R2/32"}));
    EXPECT_EQ(opener.m_opened, (std::vector<std::string>{"CSaleRetIn CSaleRetInDlg " +
                                                         Text("SELECT Code FROM InOut")}));

    // Without right 36/1 the item is greyed.
    Allow(36, 1, false);
    EXPECT_TRUE(Greyed(*pList, ID_SALE_RETURN_TO_RETIN));
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleListTest);
