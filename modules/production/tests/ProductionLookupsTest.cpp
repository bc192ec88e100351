// The produce-order lookups and the product work-procedure lookup: which
// orders and lines are offered, and a designed grid column whose editor is
// the work-procedure lookup listing the edited row's routing in step
// order.
#include "ProductionTest.h"

#include "common/db/SqlExec.h"
#include "grid/CustomGrid.h"
#include "grid/DLTreeListWnd.h"
#include "grid/LookupCombos.h"
#include "modules/production/ProduceOrderCombos.h"
#include "platform/host/headless/TestInput.h"
#include "posting/ExtProduceGoodsCheck.h"
#include "posting/MaterialIssueCheck.h"
#include "posting/ProduceOrderCheck.h"
#include "posting/TakeMateCheck.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

using Strings = std::vector<std::string>;

// Fixture for the lookup tests. It owns a host window and a grid that only the designed-column
// test creates; the other tests build their combos on the frame with Make and leave these two
// without a handle.
class ProductionLookupsTest : public ProductionTest
{
protected:
    void TearDown() override
    {
        // The grid is a child of the host, so it goes first, and both go before the base tears
        // down. The handle tests cover the cases that never created them.
        if (m_grid.m_hWnd) m_grid.DestroyWindow();
        if (m_host.m_hWnd) m_host.DestroyWindow();
        ProductionTest::TearDown();
    }
    // The combo's drop-down rows: the texts of one column.
    static Strings ListColumn(CDLLookupCombo& combo, const char* pszField)
    {
        // A combo without a list grid yields an empty result, the same as a list with no rows, so
        // a test that expects no rows must first assert that the grid exists.
        CDLDBGrid* g = combo.GetListGrid();
        Strings out;
        if (!g) return out;
        // Requeries first, so a sort order or list condition set just before the call already
        // applies to the texts returned.
        g->Requery();
        for (int r = 0; r < g->GetRowCount(); ++r)
            out.push_back(g->GetCellText(r, g->GetFieldIndex(pszField)).str());
        return out;
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. A failed creation
    // leaves Make alone; the calling test carries on.
    template <class T> void Make(T& combo)
    {
        ASSERT_TRUE(
            combo.CRegisterWnd::Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), m_pFrame, 300));
    }
    CWnd m_host;
    CCustomGrid m_grid;
};

TEST_P(ProductionLookupsTest, OnlyCheckedProduceOrdersAreOfferedOncePerLine)
{
    // Only A is given a name, so the rows of B and C show the builder's default, which the Name
    // check below expects as "Material".
    Build().Mate("A", {.name = "Axle"}).Mate("B").Mate("C");
    Build()
        .ProduceOrder("O1", {.checked = 1})
        .ProduceOrderLine("O1", "A", 5, 0, 0, "L1")
        .ProduceOrderLine("O1", "B", 6)
        .ProduceOrderLine("O1", "C", 7)
        .ProduceOrder("O2", {.checked = 1}) // no lines: listed once
        .ProduceOrder("U", {.checked = 0})
        .ProduceOrder("F", {.checked = 2})
        .ProduceOrder("S", {.checked = -1})
        .ProduceOrder("E", {.checked = 1, .typeCode = "1"})
        .ProduceOrderLine("U", "A", 1)
        .ProduceOrderLine("E", "A", 1);
    CProduceOrderCombo combo;
    Make(combo);
    CDLDBGrid* g = combo.GetListGrid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetTitle(), "Product Order List");
    EXPECT_FALSE(combo.GetDropDown()->m_bAddEditEnabled);
    // The expected lists are compared position by position, so the order is fixed by order code
    // and then by material. It takes effect at the requery in ListColumn.
    g->SortText = "ProduceOrder.Code, ProduceOrderDtl.MateCode";
    // O1 appears once for each of its three lines, and O2 once with blank line fields. U, F and S
    // drop out by their state (0, 2 and -1); E is checked but has type code "1".
    EXPECT_EQ(ListColumn(combo, "Code"), (Strings{"O1", "O1", "O1", "O2"}));
    EXPECT_EQ(ListColumn(combo, "MateCode"), (Strings{"A", "B", "C", ""}));
    EXPECT_EQ(ListColumn(combo, "Name"), (Strings{"Axle", "Material", "Material", ""}));
    EXPECT_EQ(ListColumn(combo, "Lot"), (Strings{"L1", "P01", "P01", ""}));
    EXPECT_EQ(g->GetFieldCount(), 9);
    EXPECT_EQ(g->GetFieldInfo(8).FieldFormat, 1);
    // Any of the order's rows gives the order's code.
    g->SetCurCell(1, 0);
    combo.OnListSelect();
    EXPECT_EQ(combo.GetCode(), "O1");
    combo.DestroyWindow();
}

TEST_P(ProductionLookupsTest, TheOrderLineLookupIsEmptyUntilItsPageSetsTheOrder)
{
    Build().Mate("A").ProduceOrder("O1", {.checked = 1}).ProduceOrderLine("O1", "A", 5);
    CProduceOrderDtlCombo combo;
    Make(combo);
    CDLDBGrid* g = combo.GetListGrid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetTitle(), "Produce order dtl");
    EXPECT_EQ(g->GetFieldCount(), 6);
    // O1 is checked and has a line by now, so the empty list comes from the lookup's own starting
    // condition and not from a lack of data.
    EXPECT_EQ(ListColumn(combo, "MateCode"), Strings());
    // The condition is SQL text put on the list; ListColumn's requery then finds O1's single line.
    combo.SetListCondition(" ProduceOrderCode='O1' ");
    EXPECT_EQ(ListColumn(combo, "MateCode"), Strings{"A"});
    combo.DestroyWindow();
}

TEST_P(ProductionLookupsTest, ADesignedWPColumnListsTheRowsMaterialsStepsInStepOrder)
{
    // P2 gets no steps, and of P1's three steps only CUT has a WorkProcedure row. This covers both
    // an empty routing and a step without a name.
    Build().Mate("P1").Mate("P2").Row(
        "INSERT INTO WorkProcedure(Code, Name, Notes) VALUES('CUT', 'Cut', 'saw')");
    // Entered out of code order.
    for (const char* pszWP : {"PAINT", "CUT", "ASM"})
        Build().Row("INSERT INTO WPListDtl(MateCode, WP) VALUES('P1', ?)", {_variant_t(pszWP)});
    // The design is plain data: a sheet "Lines" under the parent "Page" with two columns. The WP
    // column carries edit type 4 and the class name of the combo that is to be its editor.
    Build()
        .Row("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, KeyFieldList) VALUES('Lines', "
             "'Page', 'MateCode')")
        .Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, FieldName, "
             "FieldCaption, SortIndex, FieldType, IsVisible, IsEditable, EditType, ExtPopupWnd) "
             "VALUES('Page', 'Lines', 'MateCode', 'MateCode', 0, 2, 1, 1, 0, '')")
        .Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, FieldName, "
             "FieldCaption, SortIndex, FieldType, IsVisible, IsEditable, EditType, ExtPopupWnd) "
             "VALUES('Page', 'Lines', 'WP', 'WP', 1, 2, 1, 1, 4, 'CProdWPCombo')");
    // The window text "Page" and the grid title "Lines" set below repeat the titles in the design
    // rows. The field count of 2 after Create shows that the design was picked up.
    m_host.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300,
                    nullptr, nullptr);
    m_grid.SetTitle("Lines");
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 600, 300), &m_host, 100));
    ASSERT_EQ(m_grid.GetFieldCount(), 2);
    // Field 1 is WP, by its SortIndex. The cast proves that the class named as text in the design
    // row became the actual editor window.
    auto* pCombo = dynamic_cast<CProdWPCombo*>(m_grid.GetFieldInfo(1).pEditWnd);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->GetDropDownWidth(), 400);
    EXPECT_EQ(pCombo->GetDropDownHeight(), 200);
    m_grid.SetReadOnly(FALSE);
    for (const char* pszMate : {"P1", "P2"})
    {
        // The count taken before AddRow is the index of the new row: 0 for P1, 1 for P2.
        const int nRow = m_grid.GetRowCount();
        ASSERT_NE(m_grid.AddRow(), nullptr);
        m_grid.SetCellText(nRow, 0, pszMate);
    }
    CDLDBGrid* pList = pCombo->GetListGrid();
    ASSERT_NE(pList, nullptr);
    // Starts editing the WP cell of a row and reads the editor's list as it stands. There is no
    // requery here, unlike in ListColumn, so BeginEdit itself must have filled the list for that
    // row's material.
    const auto steps = [&](int nRow)
    {
        m_grid.SetCurCell(nRow, 1);
        m_grid.BeginEdit();
        Strings out;
        for (int r = 0; r < pList->GetRowCount(); ++r)
            out.push_back(pList->GetCellText(r, pList->GetFieldIndex("WP")).str() + "/" +
                          pList->GetCellText(r, pList->GetFieldIndex("Name")).str());
        return out;
    };
    // This is the order of entry; sorting by code would give ASM, CUT, PAINT. Steps without a
    // WorkProcedure row are still listed, with nothing after the slash.
    EXPECT_EQ(steps(0), (Strings{"PAINT/", "CUT/Cut", "ASM/"}));
    // Editing P2's row right after P1's also shows that the earlier row's steps do not linger in
    // the list.
    EXPECT_EQ(steps(1), Strings());
    EXPECT_TRUE(pList->GetFieldInfo(0).IsHidden);
}

// A lookup offers exactly what the check of its page accepts: for each
// lookup whose choice a check later tests, a source the check accepts
// (checked, finished) and one it refuses (unchecked, stopped), the check's
// verdict on a page naming it and the lookup's (listed in its drop-down,
// taken when typed). The checks run in a transaction that is rolled back.
TEST_P(ProductionLookupsTest, EachLookupOffersExactlyWhatItsCheckAccepts)
{
    Exec("UPDATE UserInfo SET CurAccState=0, AllowNegativeOnHand=0, TakeMate_To_Produce=0, "
         "Produce_To_PO=0");
    Build().Stock("S1").Stock("W").Supp("X").Mate("M").OnHand("W", "M", "L", 20);
    struct Source
    {
        const char* pszCode;
        int nState;
        bool bAccepted;
    };
    // The verdicts here are the general rule. A lookup's two flags replace them for the states 2
    // and -1.
    const Source sources[] = {
        {"OPEN", 1, true}, {"DONE", 2, true}, {"NEW", 0, false}, {"STOPPED", -1, false}};
    // One case of the comparison: how to create the combo, how to set up a source, and which check
    // to run on which page. The two flags default to the general rule, so an entry names them only
    // where it departs from it.
    struct Lookup
    {
        const char* pszName;
        // Returns a new object that the caller owns; the loop puts it in a unique_ptr.
        std::function<CDLLookupCombo*()> make;
        // Makes the source in the given state and points the page at it.
        std::function<void(const Source&)> source;
        CheckRoutine pfnCheck;
        const char* pszTable;
        const char* pszPage;
        // A page that takes from or gives back to an order refuses a
        // finished one: nothing is left in its production to move.
        bool bFinishedAccepted = true;
        // A material return gives a stopped order's material back.
        bool bStoppedAccepted = false;
    };
    const auto order = [this](const Source& src, const char* pszType)
    {
        Build()
            .ProduceOrder(src.pszCode,
                          {.checked = src.nState, .typeCode = pszType, .suppCode = "X"})
            .Row("INSERT INTO ProduceOrderDtl(ProduceOrderCode, MateCode, Lot, WP, Qty, Price) "
                 "VALUES(?, 'M', 'L', 'AllWP', 10, 2)",
                 {_variant_t(src.pszCode)})
            .Row("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES(?, 'M', 10)",
                 {_variant_t(src.pszCode)});
    };
    // A material return gives back what the order's takes carried: the
    // order has taken 1 of M in lot L.
    const auto taken = [this](const Source& src, const char* pszType)
    {
        // The type is part of the code because the loop never deletes InOut pages. K0OPEN from the
        // third lookup is still there when the fourth creates K1OPEN.
        const CString strPage = CString("K") + pszType + src.pszCode;
        Build()
            .StockPage(strPage,
                       {.checked = 1, .typeCode = "128", .inStock = "W", .outStock = "S1"})
            .StockLine(strPage, "M", "L", 1, 2)
            .Row("UPDATE InOut SET PageCode=? WHERE Code=?",
                 {_variant_t(src.pszCode), _variant_t(strPage.GetString())})
            .Row("UPDATE InOutDtl SET WP='AllWP' WHERE InOutCode=?",
                 {_variant_t(strPage.GetString())})
            .StockMove(strPage, "S1", "M", "L", -1);
    };
    // The source functions run only in the loop below, after the pages E, P, R, G and T have been
    // built, so their UPDATE statements find a row to repoint.
    const Lookup lookups[] = {
        {"produce plans of an outsourcing order", [] { return new CPOCombo; },
         [this](const Source& src)
         {
             Build().ProducePlan(src.pszCode, {.checked = src.nState});
             Exec(CString("UPDATE ProduceOrder SET POCode='") + src.pszCode + "' WHERE Code='E'");
         },
         CheckExtProduce, "ProduceOrder", "E"},
        {"produce plans of a produce order", [] { return new CPOCombo; },
         [this](const Source& src)
         {
             Build().ProducePlan(src.pszCode, {.checked = src.nState}).ProducePlanLine(src.pszCode, "M", 10);
             Exec(CString("UPDATE ProduceOrder SET POCode='") + src.pszCode + "' WHERE Code='P'");
         },
         CheckProduceOrder, "ProduceOrder", "P"},
        {"produce orders of a material return", [] { return new CProduceOrderOrStoppedCombo; },
         [&, this](const Source& src)
         {
             // The order comes first, then the take that names it. Both return lookups share page
             // R, and each run points it at its own source.
             order(src, "0");
             taken(src, "0");
             Exec(CString("UPDATE InOut SET PageCode='") + src.pszCode + "' WHERE Code='R'");
         },
         CheckReturnMate, "InOut", "R", false, true},
        {"outsourcing orders of a material return", [] { return new CReturnMateOrderCombo; },
         [&, this](const Source& src)
         {
             order(src, "1");
             taken(src, "1");
             Exec(CString("UPDATE InOut SET PageCode='") + src.pszCode + "' WHERE Code='R'");
         },
         CheckReturnMate, "InOut", "R", false, true},
        {"outsourcing orders of an outsourced receipt",
         [] { return new CExtProduceOrStoppedCombo; },
         [&, this](const Source& src)
         {
             order(src, "1");
             Exec(CString("UPDATE InOut SET PageCode='") + src.pszCode + "' WHERE Code='G'");
         },
         CheckExtProduceIn, "InOut", "G", true, true},
        {"outsourcing orders of an outsourcing issue", [] { return new CExtProduceCombo; },
         [&, this](const Source& src)
         {
             order(src, "1");
             Exec(CString("UPDATE InOut SET PageCode='") + src.pszCode + "' WHERE Code='T'");
         },
         CheckExtTakeMate, "InOut", "T", false},
    };
    // The pages that name the sources: an outsourcing order and a produce
    // order naming a plan, a material return, an outsourced receipt and an
    // outsourcing issue naming an order.
    Build()
        .ProduceOrder("E", {.typeCode = "1", .suppCode = "X"})
        .ProduceOrderLine("E", "M", 1, 0, 0, "L")
        .ProduceOrder("P")
        .ProduceOrderLine("P", "M", 1, 0, 0, "L")
        .StockPage("R", {.typeCode = "256", .inStock = "S1", .outStock = "W"})
        .StockLine("R", "M", "L", 1)
        .StockPage("G", {.typeCode = "65536", .inStock = "S1", .outStock = "X"})
        .StockLine("G", "M", "L", 1)
        .StockPage("T", {.typeCode = "32768", .inStock = "X", .outStock = "W"})
        .StockLine("T", "M", "L", 1);
    // There is no WHERE, so this covers the lines of R, G and T just built. Takes added later in
    // the loop set their own WP.
    Exec("UPDATE InOutDtl SET WP='AllWP', BadQty=0");

    // Six lookups by four sources give 24 runs, each starting from freshly made sources.
    for (const Lookup& l : lookups)
        for (const Source& src : sources)
        {
            SCOPED_TRACE(std::string(l.pszName) + ", " + src.pszCode);
            // For example, STOPPED is refused by the general rule but accepted for a material
            // return, and DONE is refused for an outsourcing issue, where only OPEN remains.
            const bool bAccepted = src.nState == 2    ? l.bFinishedAccepted
                                   : src.nState == -1 ? l.bStoppedAccepted
                                                      : src.bAccepted;
            // The same four codes are used in every run, so the previous run's plans and orders
            // must go before they are created again. E and P stay, since they are pages under test
            // and not sources.
            Exec("DELETE FROM PO");
            Exec("DELETE FROM PODtl");
            Exec(CString("DELETE FROM ProduceOrderDtl WHERE ProduceOrderCode NOT IN ('E', 'P')"));
            Exec(CString("DELETE FROM ProduceOrder WHERE Code NOT IN ('E', 'P')"));
            Exec(CString("DELETE FROM ProduceMate WHERE ProduceOrderCode NOT IN ('E', 'P')"));
            l.source(src);

            ASSERT_GT(BeginTrans(), 0);
            const int nChecked = l.pfnCheck(l.pszTable, l.pszPage, 1);
            // Rolled back before the combo is made, so the lookup reads the source as it was set
            // up and not as the check may have left it.
            RollbackTrans();
            // The texts of the boxes are printed if the verdict differs, to show what the check
            // objected to.
            const Strings boxes = TakeBoxes();
            EXPECT_EQ(nChecked == 1, bAccepted) << ::testing::PrintToString(boxes);

            std::unique_ptr<CDLLookupCombo> pCombo(l.make());
            Make(*pCombo);
            const Strings listed = ListColumn(*pCombo, "Code");
            EXPECT_EQ(std::find(listed.begin(), listed.end(), src.pszCode) != listed.end(),
                      bAccepted)
                << "listed";
            ::SetFocus(pCombo->GetEditPart()->m_hWnd);
            ::SendMessage(pCombo->GetEditPart()->m_hWnd, EM_SETSEL, 0, -1);
            // The whole edit text was selected just before, so the typed code replaces it. The
            // queue is then run until idle so that the keystrokes arrive before the text is taken.
            TypeText(src.pszCode);
            RunUntilIdle();
            // Both parts must hold: the combo accepts the text, and the code it ends up with is
            // this very source.
            const bool bTaken = pCombo->TakeTypedText() && pCombo->GetCode() == src.pszCode;
            EXPECT_EQ(bTaken, bAccepted) << "taken when typed";
            RunUntilIdle();
            pCombo->DestroyWindow();
        }
    // The takes made for the return lookups stay in the database, outside the rolled-back
    // transactions, so their stock moves must still agree with the accounts.
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

// TEST_P cases run only once their fixture is instantiated with parameters, which is done here for
// the whole fixture.
FAB_BUSINESS_PROVIDERS(ProductionLookupsTest);
