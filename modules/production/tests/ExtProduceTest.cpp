// The outsourcing order: the editor with its stored form and its default
// header, the supplier and plan lookups, the save with its Total and the
// material list rebuilt from the bills of materials, the code change, the
// lot rule, Finish and UnFinish, and the list with its three commands,
// their right and the stop.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "common/business/LotRule.h"
#include "common/business/MaterialList.h"
#include "common/business/StopExecute.h"
#include "grid/DLLookupCombo.h"
#include "modules/production/ExtProduce.h"
#include "modules/production/ExtProduceGrids.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/res/Menu.h"
#include "testing/reconciliation/AccountReconciliation.h"
#include "transmit/TransmitCommand.h"

#include <algorithm>

namespace extproduce_test
{

using Strings = std::vector<std::string>;

// Records the made pages a command offers to open.
class CMadePages : public IMadePageOpener
{
public:
    // Joins the list class, the editor class and the page code with single spaces, so a test can
    // check the whole offer with one string comparison. It only records and opens nothing.
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override
    {
        m_opened.push_back(std::string(lpszListClass) + " " + lpszEditorClass + " " +
                           strCode.GetString());
    }
    Strings m_opened;
};

// The question a save asks once lines have changed. Tests compare it word for word, and the answer
// they push decides whether ProduceMate is rebuilt: Yes rebuilds it, No saves the page and leaves
// the list alone.
constexpr const char* kRegenerate =
    "Generate the material list again and update it? The page is saved first.";

// Shared fixture for the order editor. Its helpers open the page, type into it and read back
// grids, tabs and tables as lists of strings, so a failed comparison prints the whole content and
// not just the first difference.
class ExtProduceTest : public ProductionTest
{
protected:
    // The base sets up the account first, as the update needs its UserInfo row. Produce_To_PO
    // starts at 0 so that a test has to switch the plan lookup on itself. The missing-BOM question
    // is reset because a No given in one test would otherwise keep it silent in the next.
    void SetUpAccount() override
    {
        ProductionTest::SetUpAccount();
        Exec("UPDATE UserInfo SET Produce_To_PO=0");
        ResetMissingBomQuestion();
    }

    CExtProduceDlg* OpenEditor(LPCTSTR pszCode = nullptr)
    {
        return Open<CExtProduceDlg>(RUNTIME_CLASS(CExtProduceDlg), "ExtProduce", pszCode);
    }
    // Opens the editor, starts a new record and types the code into control 248. Pending messages
    // run before the typing, so the code goes into a page that has finished starting its new
    // record. Nothing is saved yet, and the result is null when the editor did not open.
    CExtProduceDlg* NewOrder(const char* pszCode)
    {
        auto* v = OpenEditor();
        if (!v) return nullptr;
        v->OnNewRecord();
        RunUntilIdle();
        Type(*v, 248, pszCode);
        return v;
    }
    // Gives null both when the control is missing and when it is not a grid, so callers check the
    // result before they use it.
    static CDLDBGrid* Grid(CDataInputView& v, UINT nID)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(nID));
    }
    // A line's quantity changed as the user types it.
    static void EditQty(CDataInputView& v, CDLDBGrid& g, int nRow, const char* pszQty)
    {
        // Setting the text from code stands in for typing, so the other effects of an edit follow
        // by hand: the row is marked changed, the grid is marked modified, and the view is told
        // which grid it was. A later save then treats the line as edited and asks its question.
        g.SetCellText(nRow, g.GetFieldIndex("Qty"), pszQty);
        g.SetRowState(nRow, GridRowChanged);
        g.SetModified(TRUE);
        v.SendMessage(WM_FIELDCHANGED, 0, kExtProduceDtlGridId);
    }
    // Adds one component to a product's bill of materials, for the procedure AllWP. The waste rate
    // is in percent: a quantity of 1 with a rate of -5 needs 0.95 per piece.
    void Bom(const char* pszProd, const char* pszMate, double dQty, double dWaste = 0)
    {
        Build().Row(
            "INSERT INTO BOM(ProdCode, MateCode, Qty, WasteRate, WP) VALUES(?, ?, ?, ?, "
            "'AllWP')",
            {_variant_t(pszProd), _variant_t(pszMate), _variant_t(dQty), _variant_t(dWaste)});
    }
    // The order's rows in the three tables, "table:code" each.
    Strings Owners()
    {
        // The tables are read in a fixed order, so the result can be compared as a whole. A table
        // without rows adds no entry, and a half-moved order would show up as two codes under one
        // table or as different codes across the tables.
        Strings out;
        for (const char* pszTable : {"ProduceOrderDtl", "ProduceMate", "ProduceFinishDtl"})
            for (const std::string& s :
                 Column(CString("SELECT DISTINCT ProduceOrderCode FROM ") + pszTable))
                out.push_back(std::string(pszTable) + ":" + s);
        return out;
    }
    // Reads the named cells of each row, joined with bars. Rows in which all of these cells are
    // empty, such as the blank entry line, are left out. An empty cell at the front leaves no bar
    // behind, while an empty one after a filled cell does: code X0 without a supplier reads "X0|".
    static Strings RowTexts(CDLDBGrid& g, std::initializer_list<const char*> fields)
    {
        Strings out;
        for (int r = 0; r < g.GetRowCount(); ++r)
        {
            std::string row;
            for (const char* f : fields)
                row +=
                    (row.empty() ? "" : "|") + std::string(g.GetCellTextByName(r, f).GetString());
            if (row.find_first_not_of('|') != std::string::npos) out.push_back(row);
        }
        return out;
    }
    static Strings TabTexts(CTabCtrl& tabs)
    {
        Strings out;
        for (int i = 0; i < tabs.GetItemCount(); ++i)
        {
            // The tab control copies the caption into this buffer, so a caption of 64 bytes or
            // more would come back cut.
            char sz[64] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = sz;
            item.cchTextMax = sizeof sz;
            tabs.GetItem(i, &item);
            out.push_back(sz);
        }
        return out;
    }
    // The codes the supplier lookup's list offers as it drops down.
    static Strings Offered(CDLLookupCombo& combo)
    {
        Strings out;
        CDLDBGrid& g = *combo.GetListGrid();
        for (int r = 0; r < g.GetRowCount(); ++r)
            out.push_back(g.GetCellTextByName(r, "Code").str());
        return out;
    }
};

TEST_P(ExtProduceTest, TheEditorWithItsStoredFormAndWithTheDefaultHeader)
{
    // Two suppliers of different types are needed: with X2 alone, a lookup that did not filter by
    // type would pass as well.
    Build().Supp("X2").Supp("X1");
    Exec("UPDATE Supp SET TypeCode='2' WHERE Code='X2'");
    Exec("UPDATE Supp SET TypeCode='1' WHERE Code='X1'");
    StoreLayouts({"Form_48"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    auto* v = OpenEditor();
    ASSERT_NE(v, nullptr);
    // The module number, 46, is separate from the 48 in the name of the stored form. The rights go
    // by 46, as the test of the edit right shows.
    EXPECT_EQ(v->GetModuleId(), 46);
    EXPECT_TRUE(v->HasCheckRoutine());
    EXPECT_EQ(v->GetTypeCodeValue(), "1");
    CTabCtrl* pTabs = v->GetTabGroupCtrl(0);
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(TabTexts(*pTabs), (Strings{"Product to produce", "Material to use", "Notes"}));
    ASSERT_EQ(v->GetSubPageCount(), 2);
    CDLDBGrid* g = Grid(*v, kExtProduceDtlGridId);
    ASSERT_NE(dynamic_cast<CExtProduceDtlGrid*>(g), nullptr);
    EXPECT_STREQ(v->GetSubPage(1)->GetRuntimeClass()->m_lpszClassName, "CProduceMateGrid");
    // The lines: the work procedure shown and picked, the price and amount.
    EXPECT_EQ(g->GetFieldCount(), 21);
    const int nWP = g->GetFieldIndex("WP");
    ASSERT_GE(nWP, 0);
    EXPECT_FALSE(g->GetFieldInfo(nWP).IsHidden);
    EXPECT_EQ(g->GetFieldInfo(nWP).EditType, 4);
    EXPECT_EQ(g->GetFieldIndex("Price"), 16);
    EXPECT_EQ(g->GetFieldIndex("SubTotal"), 17);
    // The supplier lookup offers the outside firms (type 2) only.
    auto* pSupp = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kExtProduceSuppCtrlId));
    ASSERT_NE(pSupp, nullptr);
    EXPECT_EQ(Offered(*pSupp), Strings{"X2"});
    // Without Produce_To_PO the plan lookup is disabled.
    ASSERT_NE(v->GetPOCombo(), nullptr);
    EXPECT_FALSE(v->GetPOCombo()->IsWindowEnabled());
    EXPECT_EQ(TakeBoxes(), Strings());
    CloseAll();

    // The setting is changed while no editor is open, and the page is then opened anew, so the
    // check covers the state the lookup has on opening.
    Exec("UPDATE UserInfo SET Produce_To_PO=1");
    v = OpenEditor();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->GetPOCombo()->IsWindowEnabled());
    CloseAll();

    // Without stored rows: the twelve built-in objects, none covering
    // another.
    Exec("DELETE FROM Form_48");
    v = NewOrder("X-1");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetDbObjectCount(), 12);
    for (int nID : {248, 254, 252, 253, 251, 256, 249, 201, 202, 255, 258, 259})
        EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
    // New orders get type code 1 by default through this object. It is the same value the editor
    // reports as its own type, and the one by which the list tells outsourcing orders from others.
    EXPECT_EQ(v->FindDbObjectByID(249)->DefFieldValue, "1");
    EXPECT_EQ(v->FindDbObjectByID(256)->GetClassName(), "CSuppCombo");
    EXPECT_EQ(v->FindDbObjectByID(256)->FieldName, "WorkroomCode");
    EXPECT_EQ(v->FindDbObjectByID(251)->GetClassName(), "CPOCombo");
    EXPECT_EQ(v->FindDbObjectByID(201)->GetClassName(), "CExtProduceDtlGrid");
    EXPECT_EQ(v->GetSubPageCount(), 2);
    EXPECT_EQ(Overlaps(*v), Strings());
    pSupp = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kExtProduceSuppCtrlId));
    ASSERT_NE(pSupp, nullptr);
    EXPECT_EQ(Offered(*pSupp), Strings{"X2"});
    EXPECT_EQ(TakeBoxes(), Strings());
    Picture(*m_pFrame, "ext-produce-default.png");
}

// The material list of two products: waste rates at the edge of counting,
// a component both need summed into one row, a virtual one left out; a
// product without a bill of materials asks once, and No silences the
// question for later rebuilds.
TEST_P(ExtProduceTest, TheMaterialListIsRebuiltFromTheBillsOfMaterialsOnYes)
{
    Build().Mate("P1").Mate("P2").Mate("P3").Mate("C1").Mate("C2").Mate("V", {.isVirtual = true});
    Build().WorkProcedure("PAINT");
    // Both products use C1, so its two needs must end up in one row. The rates try a value too
    // small to count and a negative one, and V is virtual, so it must not appear in the result.
    Bom("P1", "C1", 2, 0.00005);
    Bom("P1", "C2", 1, -5);
    Bom("P1", "V", 1);
    Bom("P2", "C1", 1);
    StoreLayouts({"Form_48"});
    auto* v = NewOrder("X1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Grid(*v, kExtProduceDtlGridId);
    ASSERT_NE(g, nullptr);
    TypeLine(*g, {{"MateCode", "P1"}, {"WP", "PAINT"}, {"Qty", "10"}});
    TypeLine(*g, {{"MateCode", "P2"}, {"Qty", "4"}});
    TypeLine(*g, {{"MateCode", "P3"}, {"Qty", "1"}});
    // Answers are used up in the order they are pushed: Yes goes to the question about the
    // material list, No to the one about P3, which has no bill of materials.
    m_boxes.PushAnswer(IDYES);
    m_boxes.PushAnswer(IDNO);
    v->SendMessage(WM_COMMAND, 1);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(),
              (Strings{kRegenerate, "No bill of materials (BOM) is defined for product P3."}));
    // Lot and procedure were left empty on most lines, and the save fills them with P01 and AllWP.
    // The PAINT typed on the first line is kept.
    EXPECT_EQ(Column("SELECT MateCode || '/' || Lot || '/' || WP FROM ProduceOrderDtl ORDER BY "
                     "ID"),
              (Strings{"P1/P01/PAINT", "P2/P01/AllWP", "P3/P01/AllWP"}));
    // C1: 2 x 10 (a waste rate of 0.00005 counts as none) + 1 x 4; C2: 0.95 x 10.
    EXPECT_EQ(Column("SELECT MateCode || '/' || CAST(Total * 100 AS INT) FROM ProduceMate WHERE "
                     "ProduceOrderCode='X1' ORDER BY MateCode"),
              (Strings{"C1/2400", "C2/950"}));
    EXPECT_EQ(RowTexts(*Grid(*v, kExtProduceMateGridId), {"MateCode"}), (Strings{"C1", "C2"}));

    // The question is not asked again.
    g->Requery();
    // Row 1 is P2, whose quantity drops from 4 to 2. P3 is still on the order without a bill of
    // materials, so the rebuild would ask about it again if the earlier No had been forgotten.
    EditQty(*v, *g, 1, "2");
    m_boxes.PushAnswer(IDYES);
    ASSERT_TRUE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings{kRegenerate});
    // 2 x 10 for P1 plus 1 x 2 for P2. The rebuild replaces the old rows: adding to the earlier 24
    // would give 46.
    EXPECT_EQ(Number("SELECT Total FROM ProduceMate WHERE MateCode='C1'"), 22);
}

TEST_P(ExtProduceTest, TheTotalIsWrittenAtEverySaveAndUntouchedLinesAskNothing)
{
    Build().Mate("P1").Mate("P2");
    StoreLayouts({"Form_48"});
    auto* v = NewOrder("X1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Grid(*v, kExtProduceDtlGridId);
    ASSERT_NE(g, nullptr);
    // 1 x 0.125 rounds to 0.13 on each line, so the Total is 0.26, while rounding after the sum
    // would give 0.25. Since 0.125 has an exact binary form, it is a true half and not a value
    // just below one.
    TypeLine(*g, {{"MateCode", "P1"}, {"Qty", "1"}, {"Price", "0.125"}});
    TypeLine(*g, {{"MateCode", "P2"}, {"Qty", "1"}, {"Price", "0.125"}});
    m_boxes.PushAnswer(IDNO);
    ASSERT_TRUE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings{kRegenerate});
    // Each line amount rounded half up before the sum.
    EXPECT_EQ(Number("SELECT Total FROM ProduceOrder WHERE Code='X1'"), 0.26);
    // No refuses the rebuild but not the save: the order is stored with its Total, and its
    // material list stays empty.
    EXPECT_EQ(Count("ProduceMate"), 0);

    // A header edit asks nothing and keeps the Total right.
    Exec("UPDATE ProduceOrder SET Total=0");
    // The stored Total was just set to 0 behind the editor, so the 0.26 found afterwards can only
    // come from this save working it out again from lines that were not touched.
    Type(*v, 255, "header only");
    ASSERT_TRUE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Number("SELECT Total FROM ProduceOrder WHERE Code='X1'"), 0.26);
}

TEST_P(ExtProduceTest, APickedProductShowsItsLineAsItIsSaved)
{
    Build().Mate("P1", {.name = "Frame"});
    Exec("UPDATE Mate SET Unit='pcs' WHERE Code='P1'");
    StoreLayouts({"Form_48"});
    auto* v = NewOrder("X1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Grid(*v, kExtProduceDtlGridId);
    ASSERT_NE(g, nullptr);
    // The grid may already end in a blank entry line. A row is added only when it does not, so the
    // last row is the blank one in either case.
    if (g->GetRowCount() == 0 || g->GetRowState(g->GetRowCount() - 1) != GridRowBlank)
        g->AddRow();
    const int nRow = g->GetRowCount() - 1;
    // The user picks the product in the line's material cell and leaves it.
    g->SetFocus();
    g->SetCurCell(nRow, g->GetFieldIndex("MateCode"));
    RunUntilIdle();
    CDLLookupCombo* pCombo = nullptr;
    // The cell's lookup is a child window of the grid. Children that are hidden or of another
    // class are passed over, and the first visible lookup is taken as the one that belongs to the
    // current cell.
    for (CWnd* p = g->GetWindow(GW_CHILD); p && !pCombo; p = p->GetWindow(GW_HWNDNEXT))
        if (auto* c = dynamic_cast<CDLLookupCombo*>(p); c && c->IsWindowVisible()) pCombo = c;
    ASSERT_NE(pCombo, nullptr);
    CDLDBGrid& list = *pCombo->GetListGrid();
    int nListRow = -1;
    // The row is searched by its code in column 0, so the test does not depend on how the list is
    // sorted. It stays -1 when P1 is not offered, and the assertion then stops the test before a
    // wrong row is picked.
    for (int n = 0; n < list.GetRowCount(); ++n)
        if (list.GetCellText(n, 0) == "P1") nListRow = n;
    ASSERT_GE(nListRow, 0);
    list.SetCurCell(nListRow, 0);
    pCombo->OnListSelect();
    RunUntilIdle();
    // Moving to another cell ends the edit of the material cell, as it does when the user leaves
    // it. Only then is the line read.
    g->SetCurCell(nRow, g->GetFieldIndex("Qty"));
    RunUntilIdle();
    const std::initializer_list<const char*> shown{"MateCode", "Name", "Unit", "Lot", "WP",
                                                   "SubTotal"};
    // Name and unit come from the material's record, lot and procedure are the defaults the save
    // would store, and the amount is 0.00 as neither quantity nor price is entered. The same text
    // is expected before and after the save.
    const Strings line{"P1|Frame|pcs|P01|AllWP|0.00"};
    EXPECT_EQ(RowTexts(*g, shown), line) << "before the page is saved";

    m_boxes.PushAnswer(IDNO);
    ASSERT_TRUE(v->OnSaveRecord());
    TakeBoxes();
    EXPECT_EQ(RowTexts(*g, shown), line) << "saved";
    EXPECT_EQ(Text("SELECT MateCode || '|' || Lot || '|' || WP FROM ProduceOrderDtl"),
              "P1|P01|AllWP");
}

TEST_P(ExtProduceTest, ARenameMovesLinesMaterialsAndProgressOrNothing)
{
    Build().Mate("P1").ProduceOrder("A1", {.typeCode = "1"}).ProduceOrderLine("A1", "P1", 3);
    // With the line's quantity of 3 this makes a Total of 6, which is checked under the new code
    // at the end.
    Exec("UPDATE ProduceOrderDtl SET Price=2");
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('A1', 'M1', 6)");
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP) VALUES('A1', 'P1', 'W1')");
    StoreLayouts({"Form_48"});
    auto* v = OpenEditor("A1");
    ASSERT_NE(v, nullptr);
    const Strings underA1 = {"ProduceOrderDtl:A1", "ProduceMate:A1", "ProduceFinishDtl:A1"};
    ASSERT_EQ(Owners(), underA1);

    // Refused while an issue page names the order.
    Build().StockPage("T1", {.typeCode = "32768"});
    // The stock page refers to the order through PageCode. A rename would leave it pointing at a
    // code that no longer exists, so the save must refuse and name the page.
    Exec("UPDATE InOut SET PageCode='A1' WHERE Code='T1'");
    Type(*v, 248, "A2");
    EXPECT_FALSE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(),
              Strings{"The code of produce order A1 can't be changed: page T1 names it!"});
    EXPECT_EQ(Column("SELECT Code FROM ProduceOrder"), Strings{"A1"});
    EXPECT_EQ(Owners(), underA1);
    // With the page gone the rename is allowed. The editor still holds the typed A2, so the loop
    // below can save again without typing.
    Exec("DELETE FROM InOut");

    // A failure at any statement keeps everything under A1.
    bool bSaved = false;
    // The point of failure moves one statement further on each pass, until a save gets through
    // before reaching it. The limit of 25 only ends the loop if that never happens, and the
    // assertion after it then reports this.
    for (int k = 1; k <= 25 && !bSaved; ++k)
    {
        SCOPED_TRACE(k);
        Connection::FailStatementAfter(k);
        bSaved = v->OnSaveRecord();
        // The failure is switched off before the checks, as their own queries go through the
        // database too and must not be the ones to fail.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (!bSaved)
        {
            EXPECT_EQ(Column("SELECT Code FROM ProduceOrder"), Strings{"A1"});
            EXPECT_EQ(Owners(), underA1);
        }
    }
    ASSERT_TRUE(bSaved);
    EXPECT_EQ(Column("SELECT Code FROM ProduceOrder"), Strings{"A2"});
    EXPECT_EQ(Owners(), (Strings{"ProduceOrderDtl:A2", "ProduceMate:A2", "ProduceFinishDtl:A2"}));
    EXPECT_EQ(Number("SELECT Total FROM ProduceOrder WHERE Code='A2'"), 6);
}

TEST_P(ExtProduceTest, ALotLongerThanTwelveBytesIsRefused)
{
    Build().Mate("P1");
    StoreLayouts({"Form_48"});
    auto* v = NewOrder("X1");
    ASSERT_NE(v, nullptr);
    // The lot has 13 characters, one more than allowed, so it tests the edge of the rule.
    TypeLine(*Grid(*v, kExtProduceDtlGridId),
             {{"MateCode", "P1"}, {"Lot", "L234567890123"}, {"Qty", "1"}});
    EXPECT_FALSE(v->OnSaveRecord());
    EXPECT_EQ(TakeBoxes(), Strings{std::string(LotTooLongText("L234567890123").GetString())});
    // The refusal must leave no trace: neither the line nor the header of the new order may be
    // written.
    EXPECT_EQ(Count("ProduceOrderDtl"), 0);
    EXPECT_EQ(Count("ProduceOrder"), 0);
}

// The outsourcing list finishes nothing: from the list both buttons roll
// back; without it Finish says so and UnFinish does nothing.
TEST_P(ExtProduceTest, FinishAndUnFinishLeaveTheOrderAsItWas)
{
    Build().Mate("P1").ProduceOrder("X1", {.checked = 1, .typeCode = "1"});
    StoreLayouts({"Form_48"});
    auto* v = OpenEditor("X1");
    ASSERT_NE(v, nullptr);
    // 258 is Finish and 259 is UnFinish. The editor was opened directly here, without its list,
    // which is the case in which neither has anything to work through.
    v->SendMessage(WM_COMMAND, 258);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings{"The corresponding list is closed. Open it to check the page."});
    v->SendMessage(WM_COMMAND, 259);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings());
    CloseAll();

    auto* pList = Open<CExtProduceView>(RUNTIME_CLASS(CExtProduceView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 1);
    g.SetCurCell(0, 0);
    g.SelectRow(0, TRUE);
    // The editor is opened through the list this time, so that its buttons find the list open. The
    // view is therefore taken from the frame and not from OpenEditor.
    g.OnEditRecord();
    RunUntilIdle();
    v = dynamic_cast<CExtProduceDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(v, nullptr);
    for (UINT nCmd : {258u, 259u})
    {
        SCOPED_TRACE(nCmd);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, nCmd);
        RunUntilIdle();
        const Strings boxes = TakeBoxes();
        ASSERT_FALSE(boxes.empty());
        // Only the first box is compared, as it shows that the right question was asked. What
        // follows the Yes may bring further boxes, and the outcome is judged by the stored state
        // instead.
        EXPECT_EQ(boxes.front(), nCmd == 258 ? "Finish this page? A finished page can't be edited."
                                             : "Uncheck this page? It can then be edited again.");
        EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='X1'"), 1);
    }
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The editor as a user sees it with its stored form, in English and Chinese.
TEST_P(ExtProduceTest, TheEditorInBothLanguages)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    Build()
        .Supp("X2")
        .Mate("P1", {.name = "焊接框架"})
        .Mate("M1", {.name = "Steel tube"})
        .ProduceOrder("EP-9", {.typeCode = "1", .suppCode = "X2"})
        .ProduceOrderLine("EP-9", "P1", 10);
    Exec("UPDATE Supp SET TypeCode='2', Name='Harbour Coating'");
    Exec("UPDATE ProduceOrderDtl SET Price=12.5, WP='PAINT'");
    Exec("INSERT INTO ProduceMate(ProduceOrderCode, MateCode, Total) VALUES('EP-9', 'M1', 20)");
    StoreLayouts({"Form_48"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        // The language is set before the editor opens, so that the page is built in it. 437 gives
        // the English pictures and 936 the Chinese ones.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        auto* v = OpenEditor("EP-9");
        ASSERT_NE(v, nullptr);
        Picture(*m_pFrame, "ext-produce" + suffix);
        CTabCtrl* pTabs = v->GetTabGroupCtrl(0);
        ASSERT_NE(pTabs, nullptr);
        pTabs->SetCurSel(1);
        // SetCurSel changes the tab without sending TCN_SELCHANGE, so the notification is sent by
        // hand. Without it the view would not learn of the change and the material grid would stay
        // hidden.
        NMHDR nm{pTabs->m_hWnd, 5000, TCN_SELCHANGE};
        v->SendMessage(WM_NOTIFY, 5000, reinterpret_cast<LPARAM>(&nm));
        RunUntilIdle();
        EXPECT_TRUE(Grid(*v, kExtProduceMateGridId)->IsWindowVisible());
        Picture(*m_pFrame, "ext-produce-materials" + suffix);
        CloseAll();
    }
    // The language table is shared by the whole program, and other tests compare English texts, so
    // English is put back at the end.
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

// Adds the list view to the editor's fixture. The tests select orders by code, run a command and
// then compare the boxes and the tables, while offers to open a made page are caught by the
// recorder.
class ExtProduceListTest : public ExtProduceTest
{
protected:
    CExtProduceView* OpenList()
    {
        auto* p = Open<CExtProduceView>(RUNTIME_CLASS(CExtProduceView));
        if (p) p->m_pMadePageOpener = &m_opener;
        return p;
    }
    // Requeries first, so rows written after the list was opened are found too, and drops the old
    // selection. The first match becomes the current row, and a code that is not in the list is
    // passed over without a message.
    static void SelectCodes(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        g.Requery();
        g.ClearSelection();
        bool bFirst = true;
        for (const char* pszCode : codes)
            for (int n = 0; n < g.GetRowCount(); ++n)
                if (g.GetCellText(n, g.GetKeyColumn()) == pszCode)
                {
                    if (bFirst) g.SetCurCell(n, 0);
                    bFirst = false;
                    g.SelectRow(n, TRUE);
                }
    }
    // The list keeps a plain pointer to this object, so it has to live in the fixture and not in
    // OpenList, where it would be gone on return.
    CMadePages m_opener;
};

TEST_P(ExtProduceListTest, TheListShowsOutsourcingOrdersWithTheirSuppliers)
{
    // O1 is given no outsourcing type and must stay out of the list. X0 is stopped and has no
    // supplier, yet it must still appear, with an empty name.
    Build()
        .Supp("X2")
        .ProduceOrder("O1")
        .ProduceOrder("X1", {.typeCode = "1", .suppCode = "X2"})
        .ProduceOrder("X0", {.checked = -1, .typeCode = "1"});
    Exec("UPDATE Supp SET Name='Harbour Coating'");
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    Strings rows = RowTexts(g, {"Code", "ExtSuppName"});
    // Sorted here because the order of the rows is not what this test is about.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (Strings{"X0|", "X1|Harbour Coating"}));
    Strings captions;
    for (int i = 0; i < g.GetFieldCount(); ++i)
        captions.push_back(g.GetFieldCaption(i).str());
    EXPECT_EQ(captions, (Strings{"State", "Code", "Processor", "Relate Produce Plan", "Begin Date",
                                 "End Date", "Notes", "Created"}));
    EXPECT_EQ(g.GetTitle(), "ExtProduce List");
    EXPECT_EQ(g.EditorClass, RUNTIME_CLASS(CExtProduceDlg));
    EXPECT_EQ(pList->m_nAllowmentNo, 46);
}

TEST_P(ExtProduceListTest, CheckFromTheListRunsTheOutsourcingRoutine)
{
    Build().Mate("P1").ProduceOrder("X1", {.typeCode = "1"}).ProduceOrderLine("X1", "P1", 3);
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // The order has no supplier yet, so the check asks its question, fails with the routine's own
    // message and leaves Checked at 0. Once a supplier is set, the same command succeeds.
    RunListCommand(*pList, ID_LIST_CHECK);
    EXPECT_EQ(TakeBoxes(), (Strings{"Check the selected pages of Outsourcing Order List?",
                                    "Check failed!\nThe processor can't be empty!"}));
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 0);
    Build().Supp("X2");
    Exec("UPDATE ProduceOrder SET WorkroomCode='X2'");
    RunListCommand(*pList, ID_LIST_CHECK);
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder"), 1)
        << ::testing::PrintToString(TakeBoxes());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

TEST_P(ExtProduceListTest, StopExecuteStopsOnlyTheCheckedOrderAndGivesBackItsOpenRest)
{
    // One order for each state: 0 not checked, 1 checked, -1 stopped and 2 finished. X4 is checked
    // as well, but all 3 of its goods have come in, so stopping it has nothing to give back.
    Build()
        .Mate("P1")
        .Mate("P2")
        .Mate("V", {.isVirtual = true})
        .ProduceOrder("X0", {.checked = 0, .typeCode = "1"})
        .ProduceOrder("X1", {.checked = 1, .typeCode = "1"})
        .ProduceOrderLine("X1", "P1", 10, 4)
        .ProduceOrderLine("X1", "V", 5)
        .ProduceOrder("X2", {.checked = -1, .typeCode = "1"})
        .ProduceOrder("X3", {.checked = 2, .typeCode = "1"})
        .ProduceOrder("X4", {.checked = 1, .typeCode = "1"})
        .ProduceOrderLine("X4", "P2", 3, 3);
    Exec("UPDATE Mate SET OnProduceQty=20");
    // The stop asks first, naming the material value the outsourcer holds
    // (12 of M1 sent at 2.50) and the goods ordered that have not come in
    // (the virtual V is none); No leaves the order checked.
    Exec("INSERT INTO InOut(Code, TypeCode, PageCode, InStock, OutStock, Checked) VALUES('T1', "
         "'32768', 'X1', 'S', 'A', 1)");
    Exec("INSERT INTO InOutDtl(InOutCode, MateCode, Lot, WP, Qty, Price) VALUES('T1', 'M1', "
         "'L', 'AllWP', 12, 2.5)");
    const auto ask = [](const char* pszOrder, const char* pszValue, const char* pszNotIn)
    {
        return std::string("Stop the outsourcing order ") + pszOrder +
               "? Its outsourcer still holds " + pszValue + " of material value, and " +
               pszNotIn +
               " of the goods ordered have not come in. A stopped order cannot be started "
               "again: return its material and receive the goods already made after the stop.";
    };
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    // Enter answers with the default button, No.
    SelectCodes(*pList->GetGrid(), {"X1"});
    // Empties the record of boxes, so that the comparison below sees only those of the command.
    TakeBoxes();
    pList->SendMessage(WM_COMMAND, ID_EXT_PRODUCE_STOP_EXECUTE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), Strings{ask("X1", "30.00", "6")});
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='X1'"), 1);

    SelectCodes(*pList->GetGrid(), {"X1", "X0", "X2", "X3", "X4"});
    // One answer for each box, in the order X0 to X4: OK closes the three refusals, Yes confirms
    // X1 and X4. The orders were selected starting with X1, yet X0 comes first, so the command
    // does not follow the order of selection. A refused order does not end the run.
    for (int nAnswer : {IDOK, IDYES, IDOK, IDOK, IDYES})
        m_boxes.PushAnswer(nAnswer);
    pList->SendMessage(WM_COMMAND, ID_EXT_PRODUCE_STOP_EXECUTE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), (Strings{"Page X0 is not checked, so it can't be stopped.",
                                    ask("X1", "30.00", "6"),
                                    "Page X2 is stopped already and can't be stopped again!",
                                    "Page X3 is finished, so it can't be stopped.",
                                    ask("X4", "0.00", "0")}));
    EXPECT_EQ(Column("SELECT Code || ':' || CAST(Checked AS VARCHAR(4)) FROM ProduceOrder ORDER "
                     "BY Code"),
              (Strings{"X0:0", "X1:-1", "X2:-1", "X3:2", "X4:-1"}));
    // P1's rest of 6 is given back; the received P2 and the virtual V keep
    // theirs.
    EXPECT_EQ(Column("SELECT Code || ':' || CAST(OnProduceQty AS INT) FROM Mate WHERE Code IN "
                     "('P1', 'P2', 'V') ORDER BY Code"),
              (Strings{"P1:14", "P2:20", "V:20"}));
}

TEST_P(ExtProduceListTest, AStopThatFailsAtAnyStatementChangesNothing)
{
    Build()
        .Mate("P1")
        .Mate("P2")
        .ProduceOrder("X1", {.checked = 1, .typeCode = "1"})
        .ProduceOrderLine("X1", "P1", 10, 4)
        .ProduceOrderLine("X1", "P2", 2);
    Exec("UPDATE Mate SET OnProduceQty=20");
    // Puts the order's state and the sum of both open quantities into one text, so a stop that
    // wrote one without the other is seen at once. It starts as 1/40, from 20 for each product.
    const std::string kState =
        "SELECT CAST(Checked AS VARCHAR(4)) || '/' || (SELECT CAST(SUM(OnProduceQty) AS INT) FROM "
        "Mate) FROM ProduceOrder";
    int nStopped = 0;
    for (int k = 1; k <= 20 && !nStopped; ++k)
    {
        SCOPED_TRACE(k);
        Connection::FailStatementAfter(k);
        // Gives the number of orders stopped, so 0 means the stop failed and the loop goes on with
        // a later point of failure.
        nStopped = StopExtProduce("X1");
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (!nStopped)
        {
            EXPECT_EQ(Text(kState.c_str()), "1/40");
        }
    }
    ASSERT_EQ(nStopped, 1);
    // The open rest is 10 - 4 = 6 for P1 and 2 for P2, so the sum falls from 40 to 32.
    EXPECT_EQ(Text(kState.c_str()), "-1/32");
}

TEST_P(ExtProduceListTest, TheReceiptCommandOffersThePageOfTheFirstOrderWhenTheSecondFails)
{
    Build()
        .Supp("X2")
        .Mate("P1", {.stockCode = "A", .fromType = 2})
        .ProduceOrder("E1", {.checked = 1, .typeCode = "1", .suppCode = "X2"})
        .ProduceOrderLine("E1", "P1", 5)
        .ProduceOrder("E2", {.checked = 0, .typeCode = "1", .suppCode = "X2"})
        .ProduceOrderLine("E2", "P1", 5)
        .ProduceOrder("E3", {.checked = 1, .typeCode = "1", .suppCode = "X2"})
        .ProduceOrderLine("E3", "P1", 5);
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    SelectCodes(*pList->GetGrid(), {"E1", "E2", "E3"});
    TakeBoxes();
    // OK closes the message about E2, which is not checked, and Yes accepts the offer to open the
    // page made before it.
    m_boxes.PushAnswer(IDOK);
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_EXT_PRODUCE_TO_PRODUCE_IN);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "The new pages are made. Open the last one now?");
    // The page made for E1 stays although E2 failed, and the run ends there: E3 is checked and
    // could have had a page, but gets none.
    EXPECT_EQ(Column("SELECT PageCode FROM InOut WHERE TypeCode='65536'"), Strings{"E1"});
    ASSERT_EQ(m_opener.m_opened.size(), 1u);
    EXPECT_EQ(m_opener.m_opened[0], "CExtProduceInView CExtProduceInDlg " +
                                        Text("SELECT Code FROM InOut WHERE TypeCode='65536'"));
}

TEST_P(ExtProduceListTest, TheIssueCommandOnAnOrderWithoutPlanRunsBothGenerators)
{
    Build().Supp("X2").ProduceOrder("E1", {.checked = 1, .typeCode = "1", .suppCode = "X2"});
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    SelectCodes(*pList->GetGrid(), {"E1"});
    TakeBoxes();
    pList->SendMessage(WM_COMMAND, ID_EXT_PRODUCE_TAKE_MATE);
    RunUntilIdle();
    const Strings boxes = TakeBoxes();
    ASSERT_GE(boxes.size(), 2u);
    // The two messages come from two generators run one after the other. The first finding nothing
    // to do must not keep the second from running, and neither may leave an empty page behind.
    EXPECT_EQ(boxes[0], "No outsourcing procedure transfer is needed.");
    EXPECT_EQ(boxes[1], "No material issue is needed.");
    EXPECT_EQ(Count("InOut"), 0);
}

TEST_P(ExtProduceListTest, TheCommandsNeedTheEditRight)
{
    Build().ProduceOrder("X1", {.checked = 1, .typeCode = "1"});
    // Takes the edit right for module 46 away from the user. The right is tested twice, in the
    // menu and in the commands themselves.
    Allow(46, 1, false);
    auto* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    pList->BuildContextMenu(&menu);
    for (UINT nID :
         {ID_EXT_PRODUCE_TAKE_MATE, ID_EXT_PRODUCE_TO_PRODUCE_IN, ID_EXT_PRODUCE_STOP_EXECUTE})
    {
        SCOPED_TRACE(nID);
        EXPECT_TRUE(menu.GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED);
    }
    menu.DestroyMenu();
    SelectCodes(*pList->GetGrid(), {"X1"});
    TakeBoxes();
    const std::string kRefused = "You need the right 'Outsourcing Order: Edit' for this command!";
    // The handlers are called directly, as a greyed menu item cannot send its command. Each has to
    // check the right itself and refuse before it asks or writes anything.
    for (void (CExtProduceView::*pfn)() :
         {&CExtProduceView::OnStopExecute, &CExtProduceView::OnTransmitToProduceIn,
          &CExtProduceView::OnGenerateTakeMate})
    {
        (pList->*pfn)();
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), Strings{kRefused});
    }
    EXPECT_EQ(Number("SELECT Checked FROM ProduceOrder WHERE Code='X1'"), 1);
    EXPECT_EQ(Count("InOut"), 0);
}

// A TEST_P suite runs only once it is instantiated, and a derived fixture does not take this over
// from its base, so both classes need their own line.
FAB_BUSINESS_PROVIDERS(ExtProduceTest);
FAB_BUSINESS_PROVIDERS(ExtProduceListTest);

} // namespace extproduce_test
