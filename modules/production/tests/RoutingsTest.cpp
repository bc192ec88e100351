// Routings: the material editor's routing grid (205) and the routing
// templates in their editor (stored form and default header), list and
// pick list: steps saved in the order entered, a WP twice refused, an
// empty WP stored as "AllWP", a rename taking the steps along, a
// template's steps deleted with it, a material's code refused for a
// template, and the workbook import under the templates' Add right.
#include "ProductionTest.h"

#include "common/Rights.h"
#include "forms/MultiMainSubView.h"
#include "grid/tests/ImportScript.h"
#include "grid/ImportWizardDlg.h"
#include "grid/SpreadSheet.h"
#include "modules/production/Routings.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/framework/CmdUI.h"
#include "resources/ui/UiResource.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>
#include <cstdlib>

// The material editor, as its stored form builds it: the code and the
// routing grid, made by its class name, as control 205.
class CRoutedMaterialDlg : public CMultiMainSubViewEx
{
    // The editor is opened through its runtime class, so it has to be creatable by class name.
    DECLARE_DYNCREATE(CRoutedMaterialDlg)
public:
    CRoutedMaterialDlg()
    {
        // The editor works on the Mate table, and its code is what the grid's steps carry as their
        // MateCode.
        m_strTableName = "Mate";
        m_strFormTitle = "Routed material";
        m_nRightsByte = 11;
    }
    // The base class makes its own header controls first; the code field and the grid are added
    // after them.
    void CreateHeadCtrls() override
    {
        CMultiMainSubViewEx::CreateHeadCtrls();
        AddDbObject(RUNTIME_CLASS(CPrintEdit), kKeyFieldCtrlId, "Code", "Code", kFieldString, 1,
                    "3%", "9%", "42", "18", "8%", "9%", "180", "18", 1, 1, "");
        CDbObject* pGrid =
            AddDbObject(GetRuntimeClassByName("CWPListDtlGrid"), 205, "WPList", "", kFieldString, 1,
                        "3%", "38%", "84", "18", "3%", "42%", "94%", "53%", 1, 1, "");
        // The grid is registered as a sub page only when both the object and its window exist. If
        // the class name is not found, the editor still opens and the test stops at its check of
        // control 205.
        if (pGrid && pGrid->GetCtrlWnd()) AddSubPage(pGrid->GetCtrlWnd());
    }

protected:
    // The key field name is set ahead of the base class's handling of WM_CREATE, so that whatever
    // is built there already finds it.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        SetKeyFieldName("Code");
        return CMultiMainSubViewEx::OnCreate(lpCreateStruct);
    }
    // OnCreate is not virtual: it is reached through the map's ON_WM_CREATE entry, without which
    // the key name would not be set.
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRoutedMaterialDlg, CMultiMainSubViewEx)
BEGIN_MESSAGE_MAP(CRoutedMaterialDlg, CMultiMainSubViewEx)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{

using Strings = std::vector<std::string>;

class RoutingsTest : public ProductionTest
{
protected:
    // The base account comes first. M1 serves both as the material whose routing is edited and as
    // the code a template must not take.
    void SetUpAccount() override
    {
        ProductionTest::SetUpAccount();
        Build()
            .Mate("M1")
            .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('CUT', 'Cut')")
            .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('BEND', 'Bend')")
            .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('ASM', 'Assemble')");
    }
    // Gives null when the control is absent or is no CDLDBGrid, so callers assert on the result
    // before typing into it.
    static CDLDBGrid* Steps(CDataInputView& v, int nID)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(nID));
    }
    // Starts a new record from the list, as a user would, and takes whatever view is active
    // afterwards. The result is null if that view is not the template editor.
    CWPListDlg* NewTemplate()
    {
        auto* pList = Open<CWPListView>(RUNTIME_CLASS(CWPListView));
        if (!pList) return nullptr;
        pList->GetGrid()->OnNewRecord();
        RunUntilIdle();
        return dynamic_cast<CWPListDlg*>(m_pFrame->GetActiveView());
    }
    // Reads the steps of a material or a template alike, since both keep their owner in MateCode.
    // Sorting by ID gives the order in which the lines were written.
    Strings StepsOf(const char* pszOwner)
    {
        return Column(CString("SELECT WP FROM WPListDtl WHERE MateCode='") + pszOwner +
                      "' ORDER BY ID");
    }
    // Writes straight to the tables, bypassing the editor and its checks. Steps go in one by one
    // in the order given, so StepsOf reads them back that way; an empty list makes a template
    // without steps.
    void Template(const char* pszCode, std::initializer_list<const char*> steps)
    {
        Build().Row("INSERT INTO WPList(Code, Name) VALUES(?, ?)",
                    {_variant_t(pszCode), _variant_t("Routing")});
        for (const char* pszWP : steps)
            Build().Row("INSERT INTO WPListDtl(MateCode, WP) VALUES(?, ?)",
                        {_variant_t(pszCode), _variant_t(pszWP)});
    }
};

// Types four steps, saves and reads them back from the table and the grid, then adds a second CUT
// and expects the save to leave the four stored steps as they were.
TEST_P(RoutingsTest, TheMaterialEditorSavesStepsInTheOrderEnteredAndAnEmptyWPAsAllWP)
{
    auto* v = Open<CDataInputView>(RUNTIME_CLASS(CRoutedMaterialDlg), "Routed material", "M1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* g = Steps(*v, 205);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->IsKindOf(RUNTIME_CLASS(CWPListDtlGrid)));
    // Not in code order: the order entered is the routing's.
    TypeLine(*g, {{"WP", "CUT"}, {"UnitHour", "1.5"}});
    TypeLine(*g, {{"WP", "ASM"}, {"ProduceType", "1"}});
    TypeLine(*g, {{"WP", "BEND"}});
    // The note gives the line some content while its WP stays blank, which is the case stored as
    // AllWP.
    TypeLine(*g, {{"WP", ""}, {"Notes", "anything"}});
    // Only grid lines were typed, not a header field, so the record is flagged as modified before
    // the save.
    v->SetRecordModified(TRUE);
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(StepsOf("M1"), (Strings{"CUT", "ASM", "BEND", "AllWP"}));
    EXPECT_EQ(Number("SELECT UnitHour FROM WPListDtl WHERE WP='CUT'"), 1.5);
    EXPECT_EQ(Number("SELECT ProduceType FROM WPListDtl WHERE WP='ASM'"), 1);
    // Read back in step order, with the procedures' names.
    g->Requery();
    ASSERT_GE(g->GetRowCount(), 4);
    // Rows count from 0, so row 1 of CUT, ASM, BEND, AllWP is ASM.
    EXPECT_STREQ(g->GetCellText(1, g->GetFieldIndex("WP")), "ASM");
    EXPECT_NE(g->SQLText.Find("WorkProcedure"), -1);
    EXPECT_EQ(g->GetFieldIndex("ID"), 0);
    EXPECT_TRUE(g->GetFieldInfo(0).IsHidden);
    for (const char* pszCombo : {"WP", "Workroom", "ExtSupp"})
        EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex(pszCombo)).EditType, 4) << pszCombo;

    // The same WP twice is refused by the key, shown, and nothing written.
    TypeLine(*g, {{"WP", "CUT"}});
    v->SetRecordModified(TRUE);
    EXPECT_EQ(v->Save(), 0);
    EXPECT_FALSE(TakeBoxes().empty());
    EXPECT_EQ(StepsOf("M1"), (Strings{"CUT", "ASM", "BEND", "AllWP"}));
}

// Opens an existing template with the stored layout, where the hours total is shown, then a new
// one after the layout is emptied, where the built-in header has to be enough to enter and save a
// routing.
TEST_P(RoutingsTest, TheTemplateEditorWithItsStoredFormAndWithTheDefaultHeader)
{
    StoreLayouts({"Form_42"});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    Template("R1", {"CUT"});
    // R1's CUT is the one step in the table, so the total shown further down is its 2.5 hours,
    // formatted as 2.50.
    Exec("UPDATE WPListDtl SET UnitHour=2.5");
    auto* v = Open<CWPListDlg>(RUNTIME_CLASS(CWPListDlg), "WPList", "R1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(TakeBoxes(), Strings());
    ASSERT_NE(v->FindDbObjectByID(kRoutingTotalId), nullptr);
    EXPECT_EQ(v->GetSubPageCount(), 1);
    CString strTotal;
    v->GetDlgItem(kRoutingTotalId)->GetWindowText(strTotal);
    EXPECT_EQ(strTotal, "2.50");
    // The first editor is closed before the layout rows go, so that the next one is built anew
    // from the default header.
    CloseAll();

    Exec("DELETE FROM Form_42");
    v = NewTemplate();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(TakeBoxes(), Strings());
    ASSERT_EQ(v->GetDbObjectCount(), 4);
    for (int nID : {248, 251, 261, 201})
        EXPECT_NE(v->FindDbObjectByID(nID), nullptr) << nID;
    EXPECT_EQ(v->FindDbObjectByID(248)->X1, "17.5879%");
    EXPECT_EQ(v->FindDbObjectByID(248)->Y2, "10.7306%");
    EXPECT_EQ(v->GetDlgItem(kRoutingTotalId), nullptr);
    Type(*v, 248, "R2");
    Type(*v, 251, "Welded frame");
    CDLDBGrid* g = Steps(*v, kRoutingGridId);
    ASSERT_NE(g, nullptr);
    TypeLine(*g, {{"WP", "BEND"}});
    TypeLine(*g, {{"WP", "CUT"}});
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Text("SELECT Name FROM WPList WHERE Code='R2'"), "Welded frame");
    EXPECT_EQ(StepsOf("R2"), (Strings{"BEND", "CUT"}));
}

// Renames R1 to R9 through the editor. The template row and its steps have to change together, or
// not at all when a statement of the save fails.
TEST_P(RoutingsTest, ARenameTakesTheStepsAlongAndAFailureKeepsEverything)
{
    Template("R1", {"CUT", "ASM"});
    // The k-th statement of the save fails, for each k until the save
    // gets through: every failed save keeps the template and its steps.
    bool bSaved = false;
    // Once nFail exceeds the number of statements the save issues, no failure is hit and the save
    // succeeds. The limit of 30 keeps the loop finite, and the assertion after it reports a save
    // that never got through.
    for (int nFail = 1; nFail <= 30 && !bSaved; ++nFail)
    {
        SCOPED_TRACE(nFail);
        // Reopening R1 gives each attempt the stored data again instead of an editor left over
        // from a failed save.
        CloseAll();
        auto* v = Open<CWPListDlg>(RUNTIME_CLASS(CWPListDlg), "WPList", "R1");
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "R9");
        TakeBoxes();
        Connection::FailStatementAfter(nFail);
        bSaved = v->Save() == 1;
        // The injected failure is switched off before the checks, whose own queries could
        // otherwise run into it.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        if (bSaved) break;
        EXPECT_EQ(Column("SELECT Code FROM WPList"), Strings{"R1"});
        EXPECT_EQ(StepsOf("R1"), (Strings{"CUT", "ASM"}));
    }
    ASSERT_TRUE(bSaved);
    EXPECT_EQ(Column("SELECT Code FROM WPList"), Strings{"R9"});
    EXPECT_EQ(StepsOf("R9"), (Strings{"CUT", "ASM"}));
    // Nothing may remain under the old code: the steps are moved, not copied.
    EXPECT_EQ(StepsOf("R1"), Strings());
}

TEST_P(RoutingsTest, AMaterialsCodeIsRefusedForATemplate)
{
    Template("R1", {"CUT"});
    // Runs the refusal for a new template and for R1 renamed to M1; in the second case R1's step
    // must also stay under R1.
    for (bool bNew : {true, false})
    {
        SCOPED_TRACE(bNew ? "new" : "renamed");
        CloseAll();
        auto* v =
            bNew ? NewTemplate() : Open<CWPListDlg>(RUNTIME_CLASS(CWPListDlg), "WPList", "R1");
        ASSERT_NE(v, nullptr);
        Type(*v, 248, "M1");
        Type(*v, 251, "Same as the material");
        // Earlier messages are dropped so that the comparison sees just what the save shows.
        TakeBoxes();
        EXPECT_EQ(v->Save(), 0);
        EXPECT_EQ(TakeBoxes(),
                  Strings{"M1 is a material's code; a routing template can't have it!"});
        EXPECT_EQ(Number("SELECT COUNT(*) FROM WPList WHERE Code='M1'"), 0);
        EXPECT_EQ(StepsOf("R1"), Strings{"CUT"});
    }
}

TEST_P(RoutingsTest, ATemplateIsDeletedWithItsSteps)
{
    Template("R1", {"CUT", "ASM"});
    Template("R2", {"CUT"});
    // A material's step lies in the same table with the same WP, which shows that the deletion
    // goes by owner and not by procedure.
    Build().Row("INSERT INTO WPListDtl(MateCode, WP) VALUES('M1', 'CUT')");
    auto* pList = Open<CWPListView>(RUNTIME_CLASS(CWPListView));
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& g = *pList->GetGrid();
    g.Requery();
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(g.GetTitle(), "WPList List");
    EXPECT_EQ(g.EditorClass, RUNTIME_CLASS(CWPListDlg));
    const int nRow = g.LocateKey("R1") ? g.GetCurRow() : 0;
    g.SelectRow(nRow, TRUE);
    // The answer has to be queued before the deletion, which asks its question while it runs.
    m_boxes.PushAnswer(IDYES);
    g.DeleteSelectedRecords();
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes().size(), 1u); // the question only
    EXPECT_EQ(Column("SELECT Code FROM WPList"), Strings{"R2"});
    EXPECT_EQ(StepsOf("R1"), Strings());
    EXPECT_EQ(StepsOf("R2"), Strings{"CUT"});
    EXPECT_EQ(StepsOf("M1"), Strings{"CUT"});
}

// Checks that the command follows the Add right, then imports the same two rows from both workbook
// formats and expects the same record from each.
TEST_P(RoutingsTest, TemplatesImportFromAWorkbookWithTheAddRight)
{
    auto* pList = Open<CWPListView>(RUNTIME_CLASS(CWPListView));
    ASSERT_NE(pList, nullptr);
    Allow(RightsByte::WPList, RightsBit::Add, false);
    EXPECT_FALSE(AfxIsCommandEnabled(pList, CWPListView::kImportCmd, TRUE));
    Allow(RightsByte::WPList, RightsBit::Add, true);
    EXPECT_TRUE(AfxIsCommandEnabled(pList, CWPListView::kImportCmd, TRUE));

    // The same sheet as an .xlsx written here and as an .xls written by
    // xlwt, an independent writer.
    TempFolder dir;
    const std::vector<std::vector<const char*>> rows = {
        {"Short Name", "Name", "Total Hours", "Notes"}, {"T1", "Frame", "3", "imported"}};
    const std::string xlsx = dir.Path("templates.xlsx");
    WriteTestSheet(xlsx, "Sheet1", rows);
    const std::string xls = dir.Path("templates.xls");
    std::string script = "import sys, xlwt\nb = xlwt.Workbook()\ns = b.add_sheet('Sheet1')\n";
    // Row 0 holds the headings. Cells are written as quoted text without escaping, so a test value
    // must not contain a single quote; the 3 hours also reach the import as text.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            script += "s.write(" + std::to_string(r) + ", " + std::to_string(c) + ", '" +
                      rows[r][c] + "')\n";
    script += "b.save(sys.argv[1])\n";
    const std::string scriptPath = dir.Path("write_xls.py");
    {
        // The block closes the script before python3 is started on it.
        FILE* f = std::fopen(scriptPath.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + scriptPath + "' '" + xls + "'").c_str()), 0)
        << "the .xls fixture needs python3-xlwt";

    for (const std::string& path : {xlsx, xls})
    {
        SCOPED_TRACE(path);
        // T1 from the previous file is removed, so each format has to bring in the record by
        // itself.
        Exec("DELETE FROM WPList");
        QueueImportAnswers(m_dialogs, path);
        TakeBoxes();
        pList->SendMessage(WM_COMMAND, CWPListView::kImportCmd);
        RunUntilIdle();
        TakeBoxes();
        EXPECT_EQ(Text("SELECT Name || '/' || Notes FROM WPList WHERE Code='T1'"),
                  "Frame/imported");
        EXPECT_EQ(Number("SELECT TotalHour FROM WPList WHERE Code='T1'"), 3);
        // The open list has to show the imported row without a requery by the test.
        EXPECT_EQ(pList->GetGrid()->GetRowCount(), 1);
    }
}

// The list shows the template's name while the row's key stays its code, R1.
TEST_P(RoutingsTest, ThePickListShowsTheTemplatesByName)
{
    Template("R1", {});
    Exec("UPDATE WPList SET Name='Welded frame'");
    CWPListCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), m_pFrame, 300, 0));
    ASSERT_GE(combo.SendMessage(CB_GETCOUNT), 1);
    char sz[256] = {};
    combo.SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(sz));
    // Trimming leaves any padding around the name out of the comparison.
    EXPECT_EQ(CString(sz).Trim(), "Welded frame");
    EXPECT_EQ(combo.GetRowKey(0), "R1");
    EXPECT_EQ(combo.GetColumns()[0].FieldWidth, 220);
    EXPECT_TRUE(combo.GetColumns()[1].IsHidden);
    combo.DestroyWindow();
}

} // namespace

// A TEST_P body runs only for parameters given to its fixture; this names the fixture to be run.
FAB_BUSINESS_PROVIDERS(RoutingsTest);
