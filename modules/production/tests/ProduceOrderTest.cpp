// The produce order: the editor with its stored form and its default
// header, the lines and the save that rebuilds the material list, the code
// change, the material grid, Check from the editor, and the list with its
// three commands and their right.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "common/business/LotRule.h"
#include "common/business/MaterialList.h"
#include "grid/DLLookupCombo.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "modules/production/ProduceOrder.h"
#include "modules/production/ProduceOrderGrids.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/res/Menu.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "testing/report_print/PdfText.h"
#include "transmit/TransmitCommand.h"

namespace
{

using Strings = std::vector<std::string>;

// Records the made pages a command offers to open.
class CRecordingOpener : public IMadePageOpener
{
public:
    // Opens nothing. The three arguments are joined with blanks into one entry, such as
    // "CProduceInView CProduceInDlg PRI0001", so a test can compare the whole call at once.
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override
    {
        m_opened.push_back(std::string(lpszListClass) + " " + lpszEditorClass + " " +
                           strCode.GetString());
    }
    // Entries in the order of the calls. Nothing clears it, so a later check in the same test
    // counts the earlier ones as well.
    Strings m_opened;
};

// Answers Yes to every box and arms the statement failure hook when the
// box's text holds the trigger.
class CArmingPresenter : public CMessageBoxPresenter
{
public:
    explicit CArmingPresenter(std::string trigger) : m_trigger(std::move(trigger))
    {
        // Takes over the message boxes for the lifetime of the object and keeps the presenter it
        // replaces. Use it as a local in its own block: the destructor puts the old one back, so
        // objects of this kind must end in the reverse order of their creation.
        m_pPrevious = AfxSetMessageBoxPresenter(this);
    }
    ~CArmingPresenter() override { AfxSetMessageBoxPresenter(m_pPrevious); }
    // Arms the failure while the question is on show. Statements run before the question are
    // therefore untouched, and the failure falls into the work that the answer Yes sets off.
    int Show(const CMessageBoxRequest& request) override
    {
        const std::string text = request.strText.GetString();
        m_texts.push_back(text);
        if (text.find(m_trigger) != std::string::npos) Connection::FailStatementAfter(1);
        return IDYES;
    }
    Strings m_texts;

private:
    // Part of the box text to look for, compared as shown and without translation, so it must be
    // in the language then set.
    std::string m_trigger;
    CMessageBoxPresenter* m_pPrevious = nullptr;
};

// Compared with the whole box text, so the tests that use it need the English language.
constexpr const char* kRegenerate =
    "Generate the material list again and update it? The page is saved first.";

// Shared ground for the tests of the produce order editor. OpenEditor and NewOrder give a live
// editor, Grid finds a grid in it by control ID, and Owners, RowTexts and SelectCodes turn tables
// and grids into short strings or selections. Most tests store a form layout first, then act
// through the editor, let pending messages run and compare the database and the message boxes.
// Tests refer to fields by control ID, such as 248 for the code and 201, 202 and 203 for the
// grids.
class ProduceOrderTest : public ProductionTest
{
protected:
    void SetUpAccount() override
    {
        ProductionTest::SetUpAccount();
        // With this switch at 0 an order without a plan may be checked, which most tests here rely
        // on. The Check test sets it to 1 at its end to see the refusal.
        Exec("UPDATE UserInfo SET Produce_To_PO=0");
    }

    CProduceOrderDlg* OpenEditor(LPCTSTR pszCode = nullptr)
    {
        return Open<CProduceOrderDlg>(RUNTIME_CLASS(CProduceOrderDlg), "Produce Order", pszCode);
    }
    // Leaves the new order typed but not saved: nothing is written until the test saves it. The
    // wait lets the new record settle before the code goes into field 248. Returns null when no
    // editor opened, so callers assert on it.
    CProduceOrderDlg* NewOrder(const char* pszCode)
    {
        auto* v = OpenEditor();
        if (!v) return nullptr;
        v->OnNewRecord();
        RunUntilIdle();
        Type(*v, 248, pszCode);
        return v;
    }
    // Null when the view has no control of that ID or when it is not a grid, so a test should
    // check the result before using it.
    static CDLDBGrid* Grid(CDataInputView& v, UINT nID)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(nID));
    }
    // States that one pszProd needs dQty of pszMate, with no waste, which keeps the expected
    // totals simple products. The values are bound in the order of the question marks.
    void Bom(const char* pszProd, const char* pszMate, double dQty)
    {
        Build().Row("INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES(?, ?, ?, 0, "
                    "'AllWP')",
                    {_variant_t(pszProd), _variant_t(pszMate), _variant_t(dQty)});
    }
    // The order's rows in the three tables, "table:code" each.
    Strings Owners()
    {
        Strings out;
        // The tables come in this fixed order and the expected lists depend on it. DISTINCT gives
        // one entry per order and table, so a half-finished rename would show as two codes for one
        // table. A table without rows adds no entry.
        for (const char* pszTable : {"ProduceOrderDtl", "ProduceMate", "ProduceFinishDtl"})
            for (const std::string& s :
                 Column(CString("SELECT DISTINCT ProduceOrderCode FROM ") + pszTable))
                out.push_back(std::string(pszTable) + ":" + s);
        return out;
    }
    // Uses the displayed cell texts, decimals included, and joins the fields with a bar, as in
    // "M1|14.00". While the row text is still empty no bar is added, so a blank first field leaves
    // no mark.
    static Strings RowTexts(CDLDBGrid& g, std::initializer_list<const char*> fields)
    {
        Strings out;
        for (int r = 0; r < g.GetRowCount(); ++r)
        {
            std::string row;
            for (const char* f : fields)
                row +=
                    (row.empty() ? "" : "|") + std::string(g.GetCellTextByName(r, f).GetString());
            // Rows blank in all the chosen fields are left out, such as an empty line waiting for
            // input, so tests can compare real rows only.
            if (row.find_first_not_of('|') != std::string::npos) out.push_back(row);
        }
        return out;
    }
    // Selects rows by their key column after a fresh query, dropping any older selection. A code
    // that is not in the list is passed over without notice.
    static void SelectCodes(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        g.Requery();
        g.ClearSelection();
        bool bFirst = true;
        for (const char* pszCode : codes)
            for (int n = 0; n < g.GetRowCount(); ++n)
                if (g.GetCellText(n, g.GetKeyColumn()) == pszCode)
                {
                    // The first match also becomes the current row, which commands on a single
                    // record use. It happens once, before that row is selected, so later matches
                    // extend the selection without moving the current row.
                    if (bFirst) g.SetCurCell(n, 0);
                    bFirst = false;
                    g.SelectRow(n, TRUE);
                }
    }
};

TEST_P(ProduceOrderTest, TheEditorWithItsStoredFormAndWithTheDefaultHeader)
{
    StoreLayouts({"Form_10"});
    auto* v = OpenEditor();
    ASSERT_NE(v, nullptr);
    // The same number is used with Allow(29, ...) further down, so it ties the editor to the
    // rights of the produce order.
    EXPECT_EQ(v->GetModuleId(), 29);
    EXPECT_TRUE(v->HasCheckRoutine());
    CTabCtrl* pTabs = v->GetTabGroupCtrl(0);
    ASSERT_NE(pTabs, nullptr);
    Strings tabs;
    for (int i = 0; i < pTabs->GetItemCount(); ++i)
    {
        char sz[64] = {};
        // The tab control copies the caption into the caller's buffer, so mask, pointer and size
        // must all be set before GetItem. The buffer is made anew for each tab, so no text is
        // carried over.
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        pTabs->GetItem(i, &item);
        tabs.push_back(sz);
    }
    EXPECT_EQ(tabs,
              (Strings{"Product to produce", "Material to use", "Production Procedures", "Notes"}));
    // The stored form has four tabs but three sub pages: the product lines, the materials and the
    // procedures.
    ASSERT_EQ(v->GetSubPageCount(), 3);
    EXPECT_EQ(v->GetSubPage(0)->GetDlgCtrlID(), 201);
    EXPECT_STREQ(v->GetSubPage(1)->GetRuntimeClass()->m_lpszClassName, "CProduceMateGrid");
    EXPECT_STREQ(v->GetSubPage(2)->GetRuntimeClass()->m_lpszClassName, "CProduceWPGrid");
    EXPECT_EQ(Grid(*v, 203)->GetFieldCount(), 19);
    // The editor is closed before the stored form is deleted, so that the next one is built
    // without it.
    CloseAll();

    Exec("DELETE FROM Form_10");
    v = OpenEditor();
    ASSERT_NE(v, nullptr);
    v->OnNewRecord();
    RunUntilIdle();
    // Without a stored form the editor falls back to a built-in header of twelve objects, the ones
    // whose IDs are listed next.
    ASSERT_EQ(v->GetDbObjectCount(), 12);
    for (int nID : {248, 254, 252, 253, 251, 256, 249, 201, 202, 255, 258, 259})
        EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
    EXPECT_EQ(v->FindDbObjectByID(249)->DefFieldValue, "0");
    EXPECT_EQ(v->FindDbObjectByID(248)->X2, "25.7843%");
    EXPECT_EQ(v->FindDbObjectByID(201)->H2, "9%");
    // Of the grids the default header holds just 201 and 202, so there is one sub page less than
    // with the stored form.
    EXPECT_EQ(v->GetSubPageCount(), 2);
    // Positions such as 25.7843% are relative to the window, so this checks that the fields are
    // clear of each other once laid out at the frame's size.
    EXPECT_EQ(Overlaps(*v), Strings());
    EXPECT_EQ(TakeBoxes(), Strings());
    Picture(*m_pFrame, "produce-order-default.png");
}

TEST_P(ProduceOrderTest, LinesAreSavedAndTheMaterialListIsRebuiltOnYes)
{
    // P3 is made without a bill of materials.
    Build().Mate("P1").Mate("P2").Mate("P3").Mate("M1").Mate("M2");
    // One P1 takes 2 of M1; one P2 takes 3 of M1 and 1 of M2. M1 is shared, so the rebuild has to
    // add up needs from two lines.
    Bom("P1", "M1", 2);
    Bom("P2", "M1", 3);
    Bom("P2", "M2", 1);
    StoreLayouts({"Form_10"});
    auto* v = NewOrder("A1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Grid(*v, 201);
    ASSERT_NE(g, nullptr);
    // The first line is typed without a lot and is stored with "P01". None of the lines names a
    // procedure, and each gets "AllWP".
    TypeLine(*g, {{"MateCode", "P1"}, {"Qty", "1"}});
    TypeLine(*g, {{"MateCode", "P2"}, {"Lot", "L2"}, {"Qty", "2"}});
    TypeLine(*g, {{"MateCode", "P3"}, {"Lot", "L3"}, {"Qty", "1"}});
    // The tool bar's Save.
    m_boxes.PushAnswer(IDNO);
    v->SendMessage(WM_COMMAND, 1);
    RunUntilIdle();
    // Exactly one question, although three lines were added. The lines are saved even when the
    // answer is No.
    EXPECT_EQ(TakeBoxes(), Strings{kRegenerate});
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP FROM ProduceOrderDtl WHERE "
                     "ProduceOrderCode='A1' ORDER BY ID"),
              (Strings{"P1/P01/AllWP", "P2/L2/AllWP", "P3/L3/AllWP"}));
    EXPECT_EQ(Count("ProduceMate"), 0); // No writes nothing more

    // A header edit asks nothing.
    Type(*v, 255, "header only");
    // The question depends on changed lines. After an edit of the header alone, the save goes
    // through without it.
    ASSERT_TRUE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings());

    // Issued material stays issued through a rebuild.
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total, TakeMateQty) "
         "VALUES('A1', 'M1', 1, 5)");
    // The line is removed in the table, behind the grid's back, so the grid has to query again
    // before row 0 is edited. Otherwise it would still hold P3.
    Exec("DELETE FROM ProduceOrderDtl WHERE MateCode='P3'");
    g->Requery();
    // Imitates a typed edit: the text alone is not enough, so the row is marked changed, the grid
    // modified and the view told that control 201 changed. Without those marks the save would have
    // no line to write.
    g->SetCellText(0, g->GetFieldIndex("Qty"), "4");
    g->SetRowState(0, GridRowChanged);
    g->SetModified(TRUE);
    v->SendMessage(WM_FIELDCHANGED, 0, 201);
    m_boxes.PushAnswer(IDYES);
    ASSERT_TRUE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings{kRegenerate});
    // M1: 4 x 2 + 2 x 3 from two lines in one row.
    EXPECT_EQ(Column("SELECT MateCode || '/' || CAST(Total AS INT) || '/' || CAST(TakeMateQty AS "
                     "INT) FROM ProduceMate WHERE ProduceOrderCode='A1' ORDER BY MateCode"),
              (Strings{"M1/14/5", "M2/2/0"}));
    // The material grid already shows the new rows, without the order being opened again.
    EXPECT_EQ(RowTexts(*Grid(*v, 202), {"MateCode", "SumOfToTakeMateQty"}),
              (Strings{"M1|14.00", "M2|2.00"}));
    // The rebuilt lines size the material list's columns at once, as a
    // page shown with them would.
    const CDLDBGrid& mates = *Grid(*v, 202);
    EXPECT_EQ(mates.GetColumnWidthSource(mates.GetFieldIndex("MateCode")),
              ColumnWidthSource::Content);

    // A failure in the second save leaves the material list as it was.
    g->SetCellText(0, g->GetFieldIndex("Qty"), "1");
    g->SetRowState(0, GridRowChanged);
    g->SetModified(TRUE);
    v->SendMessage(WM_FIELDCHANGED, 0, 201);
    {
        // Answers Yes and makes the work after it fail. The block ends its lifetime before the
        // checks, which puts the usual presenter back.
        CArmingPresenter presenter("Generate the material list again");
        v->OnSaveRecord();
        // Looks at the first text only, since the failure may bring further boxes after the
        // question.
        EXPECT_EQ(presenter.m_texts.front(), kRegenerate);
    }
    EXPECT_EQ(Column("SELECT CAST(Total AS INT) FROM ProduceMate WHERE ProduceOrderCode='A1' "
                     "ORDER BY MateCode"),
              (Strings{"14", "2"}));
}

// Lines typed cell by cell, each cell written as it is committed: two lines
// of one product in two lots keep their own lots and quantities and 'AllWP'.
TEST_P(ProduceOrderTest, TwoLinesOfOneProductTypedCellByCell)
{
    Build().Mate("P1");
    StoreLayouts({"Form_10"});
    auto* v = NewOrder("A1");
    ASSERT_NE(v, nullptr);
    // The header is saved first, because each cell below is written on its own and its line needs
    // an order to belong to.
    ASSERT_TRUE(v->Save());
    CDLDBGrid* g = Grid(*v, 201);
    ASSERT_NE(g, nullptr);
    g->SetReadOnly(FALSE);
    // The product and its procedure are the same in both lines, so the lot is the one thing that
    // keeps the rows apart.
    const std::pair<const char*, const char*> lines[][3] = {
        {{"MateCode", "P1"}, {"Lot", "L1"}, {"Qty", "2"}},
        {{"MateCode", "P1"}, {"Lot", "L2"}, {"Qty", "3"}}};
    for (int r = 0; r < 2; ++r)
    {
        // A row is added only when the grid has none at this position, so an empty line already
        // waiting there is used instead of being left behind.
        if (g->GetRowCount() <= r)
        {
            ASSERT_NE(g->AddRow(), nullptr);
        }
        for (const auto& [field, text] : lines[r])
        {
            g->SetCellText(r, g->GetFieldIndex(field), text);
            // Looked up again for every cell, because a commit can change the state. A row already
            // loaded from the table is marked as changed; one not stored yet is marked as added.
            // Marking a stored row as added would ask for a second line.
            g->SetRowState(r, g->GetRowState(r) == GridRowLoaded ? GridRowChanged : GridRowAdded);
            g->SetModified(TRUE);
            g->OnCellCommitted(r);
        }
    }
    // Two rows, not six: three cells committed one after another end up in one stored line. The
    // boxes are printed on failure to show what a commit complained about.
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP || '/' || CAST(Qty AS INT) FROM "
                     "ProduceOrderDtl ORDER BY ID"),
              (Strings{"P1/L1/AllWP/2", "P1/L2/AllWP/3"}))
        << ::testing::PrintToString(TakeBoxes());
}

TEST_P(ProduceOrderTest, ALotLongerThanTwelveBytesIsRefused)
{
    Build().Mate("P1");
    StoreLayouts({"Form_10"});
    auto* v = NewOrder("A1");
    ASSERT_NE(v, nullptr);
    // The lot has 13 characters, one more than the limit, so the test sits right at the edge.
    TypeLine(*Grid(*v, 201), {{"MateCode", "P1"}, {"Lot", "L234567890123"}, {"Qty", "1"}});
    EXPECT_FALSE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings{std::string(LotTooLongText("L234567890123").GetString())});
    // The header is missing as well: the refusal comes before anything of the order is stored.
    EXPECT_EQ(Count("ProduceOrderDtl"), 0);
    EXPECT_EQ(Count("ProduceOrder"), 0);
}

TEST_P(ProduceOrderTest, ARenameMovesLinesMaterialsAndProgressOrNothing)
{
    Build().Mate("P1").ProduceOrder("A1").ProduceOrderLine("A1", "P1", 3);
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('A1', 'M1', 6)");
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP) VALUES('A1', 'P1', 'W1')");
    StoreLayouts({"Form_10"});
    auto* v = OpenEditor("A1");
    ASSERT_NE(v, nullptr);
    // One entry per table that carries the order's code. It is the expected state after each
    // failed or refused rename.
    const Strings underA1 = {"ProduceOrderDtl:A1", "ProduceMate:A1", "ProduceFinishDtl:A1"};
    ASSERT_EQ(Owners(), underA1);

    // Refused while a take page names the order.
    Build().StockPage("T1", {.typeCode = "128"});
    Exec("UPDATE InOut SET PageCode='A1' WHERE Code='T1'");
    // The new code stays in the field after the refusal, so the loop below can save again and
    // again without typing it anew.
    Type(*v, 248, "A2");
    EXPECT_FALSE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(),
              Strings{"The code of produce order A1 can't be changed: page T1 names it!"});
    EXPECT_EQ(Column("SELECT Code FROM ProduceOrder"), Strings{"A1"});
    EXPECT_EQ(Owners(), underA1);
    Exec("DELETE FROM InOut");

    // A failure at any statement keeps everything under A1.
    bool bSaved = false;
    // Moves the failure one statement further each round until the save gets through, so each
    // statement of the rename has its turn to fail. If the save needed more than 20 rounds, the
    // assertion after the loop would report it.
    for (int k = 1; k <= 20 && !bSaved; ++k)
    {
        SCOPED_TRACE(k);
        Connection::FailStatementAfter(k);
        bSaved = v->OnSaveRecord();
        // Switched off before the checks, which run queries of their own.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (!bSaved)
        {
            // Tests the code and its three dependent tables together: a rename that stopped
            // halfway would show A2 in at least one of them.
            EXPECT_EQ(Column("SELECT Code FROM ProduceOrder"), Strings{"A1"});
            EXPECT_EQ(Owners(), underA1);
        }
    }
    ASSERT_TRUE(bSaved);
    EXPECT_EQ(Column("SELECT Code FROM ProduceOrder"), Strings{"A2"});
    EXPECT_EQ(Owners(), (Strings{"ProduceOrderDtl:A2", "ProduceMate:A2", "ProduceFinishDtl:A2"}));
}

TEST_P(ProduceOrderTest, TheMaterialGridShowsTheOrdersRowsAndOffersNoAddOrDelete)
{
    Build().Mate("M1").Mate("M2");
    // Used is taken plus added minus returned. M2 gives 4 + 1 - 2 = 3, and M1 below gives 1 + 0 -
    // 3 = -2, so more returned than taken shows as a negative number and is not cut off at zero.
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total, TakeMateQty, AddMateQty, "
         "ReturnMateQty) VALUES('O1', 'M2', 10, 4, 1, 2)");
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total, TakeMateQty, AddMateQty, "
         "ReturnMateQty) VALUES('O1', 'M1', 5, 1, 0, 3)");
    // This material has no master record. Its row is still listed, with four decimals where known
    // materials show two.
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total, TakeMateQty, AddMateQty, "
         "ReturnMateQty) VALUES('O1', 'GONE', 2, 2, 0, 0)");
    // A row of another order, which the grid's link value must keep out.
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O2', 'M1', 9)");
    std::unique_ptr<CProduceMateGrid> g(new CProduceMateGrid);
    // The grid is created directly on the frame, without an editor, so the link value that names
    // its order is set by hand.
    ASSERT_TRUE(g->Create(CRect(0, 0, 600, 300), m_pFrame, 202, nullptr, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(g->GetFieldCount(), 15);
    g->SetLinkValue(0, "O1");
    g->Requery();
    // Rows come sorted by material code, not in the order they were inserted. The second column
    // equals the total in each of them, whatever has been taken.
    EXPECT_EQ(RowTexts(*g, {"MateCode", "SumOfToTakeMateQty", "SumOfUsedQty"}),
              (Strings{"GONE|2.0000|2.0000", "M1|5.00|-2.00", "M2|10.00|3.00"}));
    // Made writable first, so that the missing menu entries below come from this grid's own rule
    // and not from a read-only state.
    g->SetReadOnly(FALSE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    g->OnBuildContextMenu(&menu);
    // GetMenuState returns -1 for an entry the menu does not hold, so the commands are absent and
    // not merely greyed.
    EXPECT_EQ(menu.GetMenuState(ID_GRID_ADD_ROW, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(menu.GetMenuState(ID_GRID_DELETE_SEL_ROWS, MF_BYCOMMAND), static_cast<UINT>(-1));
    menu.DestroyMenu();
    g->SelectRow(0, TRUE);
    // Tries both ways past the menu, the command and the direct call, with a row selected. All 4
    // rows, O2's included, must remain.
    g->SendMessage(WM_COMMAND, ID_GRID_DELETE_SEL_ROWS);
    EXPECT_EQ(g->DeleteSelectedRows(), 0);
    EXPECT_EQ(Count("ProduceMate"), 4);
    g->DestroyWindow();
}

TEST_P(ProduceOrderTest, CheckFromTheEditorWithTheListOpenAndClosed)
{
    Build().Mate("P1").ProduceOrder("O1").ProduceOrderLine("O1", "P1", 3);
    Exec("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES('P1', 'W1', "
         "0, '', '')");
    Exec("INSERT INTO WPListDtl(MateCode, WP, ProduceType, Workroom, ExtSupp) VALUES('P1', 'W2', "
         "0, '', '')");
    StoreLayouts({"Form_10"});
    // Runs the same check and uncheck in an editor opened by itself and in one opened from the
    // list, which stays open behind it.
    for (bool bList : {false, true})
    {
        SCOPED_TRACE(bList ? "from the list" : "alone");
        CProduceOrderDlg* v = nullptr;
        if (bList)
        {
            auto* pList = Open<CProduceOrderView>(RUNTIME_CLASS(CProduceOrderView));
            ASSERT_NE(pList, nullptr);
            SelectCodes(*pList->GetGrid(), {"O1"});
            pList->GetGrid()->OnEditRecord();
            RunUntilIdle();
            // The list opens the editor itself, so the test has no pointer to it and takes the
            // frame's active view. The cast gives null if that is some other view.
            v = dynamic_cast<CProduceOrderDlg*>(m_pFrame->GetActiveView());
        }
        else
            v = OpenEditor("O1");
        ASSERT_NE(v, nullptr);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O1'"), 1)
            << ::testing::PrintToString(TakeBoxes());
        // Checking creates a completion row for each procedure of the product's routing, here W1
        // and W2.
        EXPECT_EQ(Column("SELECT WP FROM ProduceFinishDtl ORDER BY ID"), (Strings{"W1", "W2"}));
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O1'"), 0);
        // Unchecking removes the completion rows again, so the second round starts from the same
        // state as the first.
        EXPECT_EQ(Count("ProduceFinishDtl"), 0);
        TakeBoxes();
        CloseAll();
    }

    // With Produce_To_PO an order without a plan is refused.
    Exec("UPDATE UserInfo SET Produce_To_PO=1");
    auto* v = OpenEditor("O1");
    ASSERT_NE(v, nullptr);
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O1'"), 0);
    // At least two boxes: the question answered with Yes and then the refusal.
    EXPECT_GE(TakeBoxes().size(), 2u);
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A checked order's header takes no keys and looks it: the Produce Plan and
// Workroom lookups are greyed like the Code field, in English and Chinese.
TEST_P(ProduceOrderTest, ACheckedOrdersLookupFieldsLookReadOnly)
{
    Build()
        .Stock("WR")
        .Mate("P1")
        .ProduceOrder("O1", {.checked = 1})
        .ProduceOrderLine("O1", "P1", 3);
    Exec("UPDATE ProduceOrder SET WorkroomCode='WR' WHERE Code='O1'");
    StoreLayouts({"Form_10"});
    // Lets waiting messages and painting finish before reading, because GetPixel returns whatever
    // is on the screen at that moment. The point lies near the top left corner, where the test
    // expects background and not text.
    auto pixelOf = [](CWnd& w)
    {
        RunUntilIdle();
        ::UpdateWindow(::GetAncestor(w.m_hWnd, GA_ROOT));
        // The device context covers the control's client area, so the coordinates are relative to
        // the control. It has to be released for each call.
        HDC hdc = ::GetDC(w.m_hWnd);
        const COLORREF c = ::GetPixel(hdc, 3, 3);
        ::ReleaseDC(w.m_hWnd, hdc);
        return c;
    };
    for (const WORD nLanguage : {437, 936})
    {
        SCOPED_TRACE(nLanguage);
        GetLangTable().SetLanguage(nLanguage, FALSE);
        CProduceOrderDlg* v = OpenEditor("O1");
        ASSERT_NE(v, nullptr);
        // The order is stored with Checked 1, which is what closes its header. Without this the
        // colour checks would prove nothing.
        ASSERT_TRUE(v->IsReadOnly());
        // The colour of a closed field. The Code field is tested against it first, as the pattern
        // the lookups have to match.
        const COLORREF crClosed = ::GetSysColor(COLOR_3DFACE);
        EXPECT_EQ(pixelOf(*v->GetDlgItem(248)), crClosed) << "the Code field";
        for (const int nID : {251, 250})
        {
            SCOPED_TRACE(nID);
            CWnd* pField = v->GetDlgItem(nID);
            ASSERT_NE(pField, nullptr);
            // FromHandlePermanent returns the C++ object that owns the window, not a temporary
            // wrapper, so the cast can see its real class.
            auto* pLookup =
                dynamic_cast<CDLLookupCombo*>(CWnd::FromHandlePermanent(pField->m_hWnd));
            ASSERT_NE(pLookup, nullptr);
            ASSERT_NE(pLookup->GetEditPart(), nullptr);
            // The edit part is a window of its own inside the combo and paints its own background,
            // so it is the one to measure.
            EXPECT_EQ(pixelOf(*pLookup->GetEditPart()), crClosed);
        }
        Picture(*m_pFrame, nLanguage == 437 ? "produce-order-checked-eng.png"
                                            : "produce-order-checked-chs.png");
        // The editor is opened anew in each round, so that its texts are built in the language set
        // at the top of the loop.
        CloseAll();
    }
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

// The material tab of an order as a user sees it, in English and Chinese.
TEST_P(ProduceOrderTest, TheMaterialTabInBothLanguages)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    // Chinese and English names stand side by side, so each picture shows both scripts whatever
    // the interface language.
    Build()
        .Mate("P1", {.name = "焊接框架"})
        .Mate("M1", {.name = "Steel tube"})
        .Mate("M2", {.name = "螺栓"})
        .ProduceOrder("PO-9")
        .ProduceOrderLine("PO-9", "P1", 10);
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total, TakeMateQty) VALUES('PO-9', "
         "'M1', 20, 5)");
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total, ReturnMateQty) "
         "VALUES('PO-9', 'M2', 40, 1)");
    StoreLayouts({"Form_10"});
    // A fixed frame size, since the layout follows the window and the pictures would differ with
    // it.
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        auto* v = OpenEditor("PO-9");
        ASSERT_NE(v, nullptr);
        CTabCtrl* pTabs = v->GetTabGroupCtrl(0);
        ASSERT_NE(pTabs, nullptr);
        // Selecting a tab from code sends no notification, so TCN_SELCHANGE is built and sent by
        // hand, with the tab control's ID 5000. Without it the tab would change but the page under
        // it would not.
        pTabs->SetCurSel(1);
        NMHDR nm{pTabs->m_hWnd, 5000, TCN_SELCHANGE};
        v->SendMessage(WM_NOTIFY, 5000, reinterpret_cast<LPARAM>(&nm));
        RunUntilIdle();
        // Shows that the notification really switched to the material page before the picture is
        // taken.
        EXPECT_TRUE(Grid(*v, 202)->IsWindowVisible());
        EXPECT_EQ(Grid(*v, 202)->GetRowCount() >= 2, true);
        Picture(*m_pFrame, "produce-order-materials" + suffix);
        CloseAll();
    }
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

// Adds the list view to the editor's fixture. Views opened with OpenList report the pages they
// would open to m_opener, so the follow-on commands can be tested without opening another module's
// page.
class ProduceOrderListTest : public ProduceOrderTest
{
protected:
    CProduceOrderView* OpenList()
    {
        auto* p = Open<CProduceOrderView>(RUNTIME_CLASS(CProduceOrderView));
        // Set right after opening, before a test sends any command.
        if (p) p->m_pMadePageOpener = &m_opener;
        return p;
    }
    // The view keeps only a pointer to it, so it belongs to the fixture and outlives the call to
    // OpenList.
    CRecordingOpener m_opener;
};

TEST_P(ProduceOrderListTest, TheListShowsProduceOrdersOnly)
{
    Build()
        .ProduceOrder("O1")
        .ProduceOrder("X1", {.typeCode = "1"})
        .ProduceOrder("O2", {.checked = -1});
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    // X1 is of another type and is left out. O2 is a stopped order and still belongs in the list.
    EXPECT_EQ(RowTexts(g, {"Code"}), (Strings{"O1", "O2"}));
    Strings captions;
    for (int i = 0; i < g.GetFieldCount(); ++i)
        captions.push_back(g.GetFieldCaption(i).str());
    EXPECT_EQ(captions, (Strings{"State", "Code", "Begin Date", "End Date", "Relate Produce Plan",
                                 "Notes", "Created"}));
    EXPECT_EQ(g.GetTitle(), "Produce Order List");
    EXPECT_EQ(g.EditorClass, RUNTIME_CLASS(CProduceOrderDlg));
}

TEST_P(ProduceOrderListTest, TheListPrintsThroughItsTemplate)
{
    Build().ProduceOrder("PO-7").ProduceOrder("XO-1", {.typeCode = "1"});
    // Without a WHERE both orders get the same plan and notes, so the code XO-1 is the one text
    // that can give away a wrongly printed row.
    Exec("UPDATE ProduceOrder SET POCode='PLAN-3', Notes='Frames for May'");
    StoreBuiltInTemplate("eng", "Produce Order List");
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // One printed page is expected; its text is then read back from the PDF instead of comparing a
    // picture.
    EXPECT_EQ(PrintToPdf(*pList, "orders.pdf", ID_LIST_PRINT).size(), 1u);
    const std::string text = PdfText(m_files.File("orders.pdf"));
    for (const char* pszWant : {"PO-7", "PLAN-3", "Frames for May"})
        EXPECT_NE(text.find(pszWant), std::string::npos) << text;
    EXPECT_EQ(text.find("XO-1"), std::string::npos) << "only produce orders";
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(ProduceOrderListTest, StopExecuteStopsOnlyTheCheckedOrder)
{
    // One order for each state the command can meet: 0 not checked, 1 checked, -1 stopped and 2
    // finished.
    Build()
        .Mate("P1")
        .ProduceOrder("O0", {.checked = 0})
        .ProduceOrder("O1", {.checked = 1})
        .ProduceOrderLine("O1", "P1", 3)
        .ProduceOrder("O2", {.checked = -1})
        .ProduceOrder("O3", {.checked = 2});
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('O1', 'M1', 6)");
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // The stop asks first, naming what the order still holds; No leaves it
    // checked.
    Exec("INSERT INTO InOut(Code, TypeCode, PageCode, InStock, OutStock, Checked) VALUES('T1', "
         "'128', 'O1', 'W', 'S', 1)");
    // 4 pieces at 2.5 give the 10.00 of value in production named in the question.
    Exec("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, Price) VALUES('T1', 'M1', "
         "'L', 'AllWP', 4, 2.5)");
    // 2 good pieces are recorded and no produce-in page exists, so the question counts 2 finished
    // goods not received.
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, Lot, WP, FinishedGood) "
         "VALUES('O1', 'P1', '', 'W1', 2)");
    const std::string strAsk = "Stop the order O1? It still has 10.00 of value in production and "
                               "2 finished goods not received. A stopped order cannot be started "
                               "again: return its material and receive its finished goods after "
                               "the stop.";
    // Enter answers with the default button, No.
    SelectCodes(*pList->GetGrid(), {"O1"});
    // Empties the record of boxes, so the comparison after the command sees the command's own.
    TakeBoxes();
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_STOP_EXECUTE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings{strAsk});
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O1'"), 1);

    SelectCodes(*pList->GetGrid(), {"O1", "O0", "O2", "O3"});
    // Answers are used in the order the boxes appear: the first goes to the notice about O0, the
    // second to the question about O1.
    m_boxes.PushAnswer(IDOK); // O0 is not checked
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_STOP_EXECUTE);
    RunUntilIdle();
    // The boxes follow the rows of the list, not the order of the codes passed to SelectCodes,
    // where O1 came first. A refused order does not end the run: the ones after it are still
    // handled.
    EXPECT_EQ(TakeBoxes(), (Strings{"Page O0 is not checked, so it can't be stopped.", strAsk,
                                    "Page O2 is stopped already and can't be stopped again!",
                                    "Page O3 is finished, so it can't be stopped."}));
    EXPECT_EQ(Column("SELECT Code || ':' || CAST(Checked AS VARCHAR(4)) FROM ProduceOrder ORDER "
                     "BY Code"),
              (Strings{"O0:0", "O1:-1", "O2:-1", "O3:2"}));
    // Stopping changes the order's state only; its lines and materials stay.
    EXPECT_EQ(Count("ProduceOrderDtl"), 1);
    EXPECT_EQ(Count("ProduceMate"), 1);

    // The texts in Chinese.
    GetLangTable().SetLanguage(936, FALSE);
    SelectCodes(*pList->GetGrid(), {"O0"});
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_STOP_EXECUTE);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    // Stops the test if there is no single box, as boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].find("CHECKED"), std::string::npos) << boxes[0];
    GetLangTable().SetLanguage(437, FALSE);
}

TEST_P(ProduceOrderListTest, TheTwoFollowOnCommands)
{
    // PT1 gets a completion row with 10 good pieces, so it can be turned into a produce-in page.
    // PT2 has none and is the one that fails.
    Build().Mate("P1", {.stockCode = "A", .fromType = 1}).ProduceOrder("PT1").ProduceOrder("PT2");
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, SaleCode, MateCode, Lot, WP, Workroom, "
         "ToProduceQty, FinishedGood, FinishDate) VALUES('PT1', '', 'P1', 'L1', 'W1', 'R1', 10, 10, "
         "'2004-03-01')");
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // The second fails: the first's page is offered.
    SelectCodes(*pList->GetGrid(), {"PT1", "PT2"});
    TakeBoxes();
    // IDOK is for the message about PT2, IDYES for the question at the end. The question still
    // comes although one of the two orders failed.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_TO_PRODUCE_IN);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "The new pages are made. Open the last one now?");
    // One entry: only the page made from PT1 is opened, with the class names of the list and
    // editor it belongs to.
    EXPECT_EQ(m_opener.m_opened, Strings{"CProduceInView CProduceInDlg PRI0001"});

    // Without Read on produce-in pages nothing is asked.
    Exec("DELETE FROM InOutDtl");
    // The page from the first run is removed, so PT1 has goods to receive again and the count
    // below can expect exactly 1.
    Exec("DELETE FROM InOut");
    Allow(30, 0, false);
    SelectCodes(*pList->GetGrid(), {"PT1"});
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_TO_PRODUCE_IN);
    RunUntilIdle();
    for (const std::string& box : TakeBoxes())
        EXPECT_EQ(box.find("Turn to the made page"), std::string::npos) << box;
    // The page is made all the same; the missing right affects only the offer to open it.
    EXPECT_EQ(Count("InOut"), 1);
    // Still the one entry from the first run.
    EXPECT_EQ(m_opener.m_opened.size(), 1u);

    // Take material with an empty plan code still runs the generator.
    SelectCodes(*pList->GetGrid(), {"PT2"});
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_TAKE_MATE);
    RunUntilIdle();
    EXPECT_FALSE(TakeBoxes().empty());
}

TEST_P(ProduceOrderListTest, TheCommandsNeedTheEditRight)
{
    Build().ProduceOrder("O1", {.checked = 1});
    // Bit 1 of module 29 is the edit right. It is withdrawn before the list opens.
    Allow(29, 1, false);
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    pList->BuildContextMenu(&menu);
    for (UINT nID : {ID_PRODUCE_ORDER_STOP_EXECUTE, ID_PRODUCE_ORDER_TO_PRODUCE_IN,
                     ID_PRODUCE_ORDER_TAKE_MATE})
    {
        SCOPED_TRACE(nID);
        // The three commands are tested as greyed entries of the list's context menu.
        EXPECT_TRUE(menu.GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED);
    }
    menu.DestroyMenu();
    SelectCodes(*pList->GetGrid(), {"O1"});
    TakeBoxes();
    const std::string kRefused = "You need the right 'Produce Order: Edit' for this command!";
    // Calls the handlers through member pointers, past the menu and the command routing, so each
    // of them has to test the right itself. Each call must give the same single refusal.
    for (void (CProduceOrderView::*pfn)() :
         {&CProduceOrderView::OnStopExecute, &CProduceOrderView::OnTransmitToProduceIn,
          &CProduceOrderView::OnGenerateTakeMate})
    {
        (pList->*pfn)();
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), Strings{kRefused});
    }
    // The same command by message, the way a menu or key would send it. Its boxes are dropped,
    // since only the unchanged data matters here.
    pList->SendMessage(WM_COMMAND, ID_PRODUCE_ORDER_STOP_EXECUTE);
    RunUntilIdle();
    TakeBoxes();
    // The order is still checked and no stock page was made, so the refused commands wrote
    // nothing.
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='O1'"), 1);
    EXPECT_EQ(Count("InOut"), 0);
}

} // namespace

// The derived list fixture is a suite of its own and needs its own line below; instantiating the
// base does not cover it.
FAB_BUSINESS_PROVIDERS(ProduceOrderTest);
FAB_BUSINESS_PROVIDERS(ProduceOrderListTest);
