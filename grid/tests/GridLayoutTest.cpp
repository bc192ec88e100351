// Stored column layouts on a fresh account of each provider: what a grid
// loads, and the column-design commands (add, delete, edit in the Field
// Info dialog, save, move) with their prompts, messages and transactions.
#include "common/LanguageTable.h"
#include "grid/DLDBGrid.h"
#include "grid/DLGrid.h"
#include "grid/FieldInfoDlg.h"
#include "grid/GridClasses.h"
#include "grid/GridColumnDesign.h"
#include "grid/GridLayoutStore.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The raw SQL in this file spells this title out as 'Materials', so the constant and those strings
// have to change together.
constexpr const char* kLayoutSheet = "Materials";

// Fixture for the stored-layout tests. A test stores rows with StoreColumns, queues the answers
// for the dialogs to come, then lets Run load the grid and carry out one command. Results are read
// back twice: from the table with Rows, and from the reloaded m_grid with Names.
class GridLayoutTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterUiResources();
        BusinessTest::SetUp();
        m_grid.SetTitle(kLayoutSheet);
    }

    // Stores columns C0..C(n-1) at positions 0..n-1 for the sheet.
    void StoreColumns(int n, const CString& strParent = "")
    {
        // StoreColumns(3) gives C0:0, C1:1 and C2:2, with the name doubling as caption. FieldType,
        // IsEditable and FullFieldName are not in the insert, so a test that depends on them sets
        // them itself.
        for (int i = 0; i < n; ++i)
        {
            CString strName;
            strName.Format("C%d", i);
            Build().Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, "
                        "FieldName, FieldCaption, SortIndex, FieldWidth, IsVisible, TableName) "
                        "VALUES(?, ?, ?, ?, ?, 60, 1, 'Mate')",
                        {_variant_t(strParent), _variant_t(kLayoutSheet), _variant_t(strName),
                         _variant_t(strName), _variant_t(static_cast<long>(i))});
        }
    }

    // "name:SortIndex" of the sheet's rows under a parent, in SortIndex order.
    std::vector<std::string> Rows(const CString& strParent = "")
    {
        // The stored SortIndex is printed, not a running number, so a gap left by a delete stays
        // visible. ID settles the order when two rows share a position.
        return Column("SELECT FieldName || ':' || CAST(SortIndex AS VARCHAR(10)) FROM "
                      "_vqys_DataSheetList_Fields WHERE ParentTitle=" +
                      SqlQuote(strParent) + " AND DSheetTitle='Materials' ORDER BY SortIndex, ID");
    }

    // The grid's column names.
    static std::vector<std::string> Names(const CDLGrid& grid)
    {
        std::vector<std::string> names;
        for (int i = 0; i < grid.GetFieldCount(); ++i)
            names.push_back(grid.GetFieldName(i).str());
        return names;
    }

    // Runs a command with the grid's current column at nCol (-1: none),
    // reloading the grid from the store after a change as a list does.
    int Run(UINT nID, int nCol)
    {
        // The load comes first because nCol is a position among the columns it creates; the grid
        // may still hold those of an earlier command.
        m_store.LoadInto(m_grid);
        m_grid.SetCurCell(-1, nCol);
        // The result tells whether the command reported a change: 1 after a successful add, 0 when
        // the prompt was cancelled or a statement failed. RunCommand itself returns true in those
        // cases too, so it can't be used to detect a change.
        int nReloads = 0;
        CGridColumnDesign design(m_grid, m_store, nullptr,
                                 [&]
                                 {
                                     ++nReloads;
                                     m_store.LoadInto(m_grid);
                                 });
        EXPECT_TRUE(design.RunCommand(nID));
        return nReloads;
    }

    // Answers the next text prompt with the text and OK.
    void AnswerText(const CString& strText)
    {
        // Must be queued before the command runs, since the dialog opens and closes inside that
        // command. The text is captured by value because the handler runs after this method has
        // returned.
        m_dialogs.Push(
            [strText](CDialog* p)
            {
                p->SetDlgItemText(IDC_INPUT_EDIT, strText);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    }

    // The empty parent title is part of the key: rows stored under another parent, such as
    // "SomeForm", stay out of m_grid.
    CGridLayoutStore m_store{kGridLayoutTable, "", kLayoutSheet};
    CDLGrid m_grid;
    CDialogScript m_dialogs;
};

TEST_P(GridLayoutTest, LoadsOnlyItsOwnRowsInOrderWithTranslatedCaptions)
{
    StoreColumns(3);
    // These rows reuse the names C0 and C1 for the same sheet, so a load that ignored the parent
    // title would give five columns instead of three.
    StoreColumns(2, "SomeForm");
    // Position 5 puts C0 behind C1 at 1 and C2 at 2. The ParentTitle condition leaves the C0 of
    // SomeForm as it was.
    Exec("UPDATE _vqys_DataSheetList_Fields SET SortIndex=5, FieldCaption='Checked', "
         "IsVisible=0, IsEditable=1, FieldType=3, FullFieldName='Mate.C0' WHERE "
         "ParentTitle='' AND FieldName='C0'");
    // A column that is not in the store: it has to disappear, because a load replaces the grid's
    // columns and does not append to them.
    m_grid.AddField("Old", "Old", 0, 10, 0, "", 0, 0, 0, nullptr, "");
    // Switched before the load, since the caption is translated while loading: the row keeps
    // "Checked" and the grid gets the Chinese text.
    GetLangTable().SetLanguage(936, FALSE);
    ASSERT_TRUE(m_store.LoadInto(m_grid));
    EXPECT_EQ(Names(m_grid), (std::vector<std::string>{"C1", "C2", "C0"}));
    const CDLGridField f = m_grid.GetFieldInfo(2);
    EXPECT_STREQ(f.FieldCaption, "已审核");
    // The table stores visibility and the grid stores the opposite: IsVisible=0 becomes
    // IsHidden=1.
    EXPECT_EQ(f.IsHidden, 1);
    EXPECT_EQ(f.IsEditable, 1);
    EXPECT_EQ(f.FieldType, 3);
    EXPECT_EQ(f.FieldWidth, 60);
    EXPECT_STREQ(f.FullFieldName, "Mate.C0");
    EXPECT_STREQ(f.TableName, "Mate");

    // A sheet without rows is a successful load of zero columns, not a failure, and it clears the
    // three columns loaded above.
    CGridLayoutStore empty(kGridLayoutTable, "", "Nothing stored");
    ASSERT_TRUE(empty.LoadInto(m_grid));
    EXPECT_EQ(m_grid.GetFieldCount(), 0);
}

TEST_P(GridLayoutTest, AddAsksFirstAndPutsTheColumnWhereTheCommandSays)
{
    StoreColumns(3);
    // No current column: after goes last, before goes first.
    AnswerText("Last");
    EXPECT_EQ(Run(ID_GRID_ADD_FIELD_AFTER, -1), 1);
    AnswerText("First");
    // Inserting at 0 shifts every stored row up by one: C0 goes from 0 to 1 and Last from 3 to 4.
    EXPECT_EQ(Run(ID_GRID_ADD_FIELD_BEFORE, -1), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"First:0", "C0:1", "C1:2", "C2:3", "Last:4"}));
    // After the current column 1 (C0); the name with a quote is stored as
    // typed, as name and caption, visible text column.
    AnswerText("O'Brien");
    // The new column takes position 2, so C1, C2 and Last move to 3, 4 and 5.
    EXPECT_EQ(Run(ID_GRID_ADD_FIELD_AFTER, 1), 1);
    EXPECT_EQ(Names(m_grid),
              (std::vector<std::string>{"First", "C0", "O'Brien", "C1", "C2", "Last"}));
    EXPECT_EQ(Text("SELECT FieldCaption FROM _vqys_DataSheetList_Fields WHERE SortIndex=2"),
              "O'Brien");
    EXPECT_EQ(Number("SELECT FieldType FROM _vqys_DataSheetList_Fields WHERE SortIndex=2"), 2);
    EXPECT_NE(Number("SELECT IsVisible FROM _vqys_DataSheetList_Fields WHERE SortIndex=2"), 0);
    // Cancel moves nothing.
    const auto before = Rows();
    m_dialogs.PushCommand(IDCANCEL);
    EXPECT_EQ(Run(ID_GRID_ADD_FIELD_BEFORE, 0), 0);
    EXPECT_EQ(Rows(), before);
    // A failing insert undoes the shift.
    AnswerText("Late");
    // The shift succeeds and the insert after it fails, so without a rollback the rows would be
    // left starting at 1.
    Connection::FailStatementAfter(2);
    EXPECT_EQ(Run(ID_GRID_ADD_FIELD_BEFORE, 0), 0);
    // Zero switches the forced failure off again, before the test's own query in Rows.
    Connection::FailStatementAfter(0);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_TEXTINPUT));
}

// A column added to a list by the name of a number of its query is a
// number column, right-aligned (a data sheet shows 2.50, not "2.500000");
// any other name stays a text column.
TEST_P(GridLayoutTest, AddingANumberOfTheQueryMakesARightAlignedNumberColumn)
{
    Build().Mate("M1", {.price = 2.5});
    CDLDBGrid grid;
    // The query has to be open before the add commands, because the type of a new column is chosen
    // by looking its name up there.
    ASSERT_TRUE(grid.GetRecordset().Open("SELECT Code, Price FROM Mate"));
    CGridLayoutStore store{kGridLayoutTable, "", kLayoutSheet};
    CGridColumnDesign design(grid, store, nullptr, [] {});
    for (const char* pszName : {"Price", "Code", "Other"})
    {
        AnswerText(pszName);
        EXPECT_TRUE(design.RunCommand(ID_GRID_ADD_FIELD_AFTER));
    }
    // Each row reads name:type:format. Code is in the query but holds text, so it gets the same
    // 2:0 as Other, which the query doesn't have; Price alone gets 11:1.
    EXPECT_EQ(Column("SELECT FieldName || ':' || CAST(FieldType AS VARCHAR(10)) || ':' || "
                     "CAST(FieldFormat AS VARCHAR(10)) FROM _vqys_DataSheetList_Fields WHERE "
                     "DSheetTitle='Materials' ORDER BY FieldName"),
              (std::vector<std::string>{"Code:2:0", "Other:2:0", "Price:11:1"}));
    grid.GetRecordset().Close();
}

TEST_P(GridLayoutTest, DeleteLeavesAGapThatEditSkipsAndSaveCloses)
{
    StoreColumns(5);
    // Only the row of C2 goes; the others keep their SortIndex. From here until the save, grid
    // position and SortIndex differ: C3 is the grid's column 2 but is stored at 3.
    EXPECT_EQ(Run(ID_GRID_DELETE_FIELD, 2), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C3:3", "C4:4"}));
    EXPECT_EQ(Names(m_grid), (std::vector<std::string>{"C0", "C1", "C3", "C4"}));
    // The new third column (position 2) has no row: the dialog starts
    // empty and OK changes nothing.
    m_dialogs.Push(
        [](CDialog* p)
        {
            CString str;
            p->GetDlgItemText(IDC_FIELDINFO_NAME, str);
            EXPECT_STREQ(str, "");
            p->SetDlgItemText(IDC_FIELDINFO_NAME, "Changed");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Run(ID_GRID_EDIT_FIELD, 2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C3:3", "C4:4"}));
    // Save under the default titles renumbers 0 to 3.
    m_dialogs.PushCommand(IDOK);
    // Saving asks twice, first for the parent title and then for the sheet title. OK on both
    // accepts the titles offered.
    m_dialogs.PushCommand(IDOK);
    EXPECT_EQ(Run(ID_GRID_SAVE_FIELDS, -1), 0) << "save does not reload";
    // Positions now come from the grid's order, so C3 moves from 3 to 2 and C4 from 4 to 3.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C3:2", "C4:3"}));
    // Without a current column: the messages, nothing changed.
    m_boxes.Clear();
    // No dialog answers are queued here, as each command ends at its message. Moving shares the
    // wording of the edit command.
    Run(ID_GRID_DELETE_FIELD, -1);
    Run(ID_GRID_EDIT_FIELD, -1);
    Run(ID_GRID_MOVE_FIELD_LEFT, -1);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Select a column to delete.", "Select a column to edit.",
                                        "Select a column to edit."}));
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_P(GridLayoutTest, SaveReplacesInOneTransactionUnderTheTitlesTyped)
{
    StoreColumns(3);
    m_store.LoadInto(m_grid);
    // A failing second insert keeps the old rows.
    CGridLayoutStore store = m_store;
    // Exists only in the grid, so it shows up in the table only if a save goes through. Its
    // caption holds a quote, and it is hidden, which is checked below as IsVisible 0.
    m_grid.AddField("Extra", "Extra's", 5, 90, 1, "Mate.Extra", 1, 0, 0, nullptr, "Mate");
    // The failure comes after the old rows were deleted and one new row was inserted, so the
    // rollback has to restore the deleted rows as well as drop the new one.
    Connection::FailStatementAfter(3);
    EXPECT_FALSE(store.SaveGrid("", kLayoutSheet, m_grid));
    Connection::FailStatementAfter(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C2:2"}));
    // Under another parent title: rows the list never loads.
    AnswerText("SomeForm");
    m_dialogs.PushCommand(IDOK);
    // The reload callback can be null here because saving doesn't call it.
    CGridColumnDesign design(m_grid, m_store, nullptr, nullptr);
    design.SaveFields();
    EXPECT_EQ(Rows("SomeForm"), (std::vector<std::string>{"C0:0", "C1:1", "C2:2", "Extra:3"}));
    EXPECT_EQ(Text("SELECT FieldCaption FROM _vqys_DataSheetList_Fields WHERE FieldName='Extra'"),
              "Extra's");
    EXPECT_EQ(Number("SELECT IsVisible FROM _vqys_DataSheetList_Fields WHERE FieldName='Extra'"),
              0);
    // A save replaces only the rows under the titles typed, so the layout under the empty parent
    // is still the old one.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C2:2"}));
    // Cancel at either prompt stores nothing.
    m_dialogs.PushCommand(IDCANCEL);
    design.SaveFields();
    m_dialogs.PushCommand(IDOK);
    m_dialogs.PushCommand(IDCANCEL);
    design.SaveFields();
    // The grid still holds Extra, so a save that went ahead despite a cancel would show here as
    // "Extra:3".
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C2:2"}));
}

TEST_P(GridLayoutTest, MoveSwapsNeighboursAndKeepsTheEnds)
{
    StoreColumns(4);
    EXPECT_EQ(Run(ID_GRID_MOVE_FIELD_RIGHT, 1), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C2:1", "C1:2", "C3:3"}));
    // The grid was reloaded after the first move, so column 3 is C3 and its left neighbour is now
    // C1, at 2.
    EXPECT_EQ(Run(ID_GRID_MOVE_FIELD_LEFT, 3), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C2:1", "C3:2", "C1:3"}));
    const auto before = Rows();
    // The first column has no left neighbour and the last no right one; both commands leave the
    // rows alone.
    Run(ID_GRID_MOVE_FIELD_LEFT, 0);
    Run(ID_GRID_MOVE_FIELD_RIGHT, 3);
    EXPECT_EQ(Rows(), before);
    // Each of the three statements failing keeps the old order.
    for (int k = 1; k <= 3; ++k)
    {
        Connection::FailStatementAfter(k);
        // Unhindered, this move would swap C2 at 1 with C3 at 2. Whichever statement fails, a
        // half-done swap would show as a difference from the saved order.
        EXPECT_EQ(Run(ID_GRID_MOVE_FIELD_RIGHT, 1), 0) << k;
        Connection::FailStatementAfter(0);
        EXPECT_EQ(Rows(), before) << k;
    }
    TakeBoxes();
}

TEST_P(GridLayoutTest, FieldInfoDialogReadsAndWritesItsRow)
{
    StoreColumns(3);
    GetLangTable().SetLanguage(936, FALSE);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            CString str;
            p->GetDlgItemText(IDC_FIELDINFO_SORTINDEX, str);
            EXPECT_STREQ(str, "1");
            p->GetDlgItemText(IDC_FIELDINFO_NAME, str);
            EXPECT_STREQ(str, "C1");
            p->GetDlgItemText(IDC_FIELDINFO_LABEL1, str);
            EXPECT_STREQ(str, "排序号:");
            // Typed to show that the dialog doesn't move a column: the row stays at 1.
            p->SetDlgItemText(IDC_FIELDINFO_SORTINDEX, "9");
            p->SetDlgItemText(IDC_FIELDINFO_CAPTION, "Checked");
            p->SetDlgItemText(IDC_FIELDINFO_WIDTH, "120");
            p->SetDlgItemText(IDC_FIELDINFO_FULLNAME, "Mate.O'Name");
            p->SetDlgItemText(IDC_FIELDINFO_VISIBLE, "0");
            p->SetDlgItemText(IDC_FIELDINFO_POPUPWND, "CMateCombo");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(Run(ID_GRID_EDIT_FIELD, 1), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C2:2"})) << "position kept";
    // The table keeps the caption as typed; translation happens only when the grid loads it, as
    // the Chinese caption checked below shows.
    EXPECT_EQ(Text("SELECT FieldCaption FROM _vqys_DataSheetList_Fields WHERE SortIndex=1"),
              "Checked");
    EXPECT_EQ(Number("SELECT FieldWidth FROM _vqys_DataSheetList_Fields WHERE SortIndex=1"), 120);
    EXPECT_EQ(Text("SELECT FullFieldName FROM _vqys_DataSheetList_Fields WHERE SortIndex=1"),
              "Mate.O'Name");
    EXPECT_EQ(Text("SELECT ExtPopupWnd FROM _vqys_DataSheetList_Fields WHERE SortIndex=1"),
              "CMateCombo");
    EXPECT_STREQ(m_grid.GetFieldInfo(1).FieldCaption, "已审核");
    EXPECT_EQ(m_grid.GetFieldInfo(1).IsHidden, 1);
    // The typed width is the user's: a list's content does not replace it.
    EXPECT_EQ(m_grid.GetColumnWidth(1), 120);
    EXPECT_EQ(m_grid.GetColumnWidthSource(1), ColumnWidthSource::Set);
    // The width of 60 that StoreColumns writes doesn't count as chosen by the user, so column 0
    // still reports Default.
    EXPECT_EQ(m_grid.GetColumnWidthSource(0), ColumnWidthSource::Default);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, 12u);
    EXPECT_STREQ(m_dialogs.GetLast().strCaption, "字段信息");
}

// A column width is held to a sane limit where it is typed (the dialog
// refuses it and stays open) and where a stored layout gives it.
TEST_P(GridLayoutTest, AColumnWidthIsHeldToTheLimitWhereItIsTypedAndWhereItIsRead)
{
    StoreColumns(2);
    // One handler answers the same dialog twice. The first OK is refused and leaves the window
    // open, so the second width can be typed into it and accepted.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->SetDlgItemText(IDC_FIELDINFO_WIDTH, "2000000000");
            p->SendMessage(WM_COMMAND, IDOK, 0);
            p->SetDlgItemText(IDC_FIELDINFO_WIDTH, "900");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(Run(ID_GRID_EDIT_FIELD, 1), 1);
    // Exactly one message: 2000000000 is refused and 900 passes.
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"Please enter an integer between 0 and 10000."});
    EXPECT_EQ(Number("SELECT FieldWidth FROM _vqys_DataSheetList_Fields WHERE SortIndex=1"), 900);
    EXPECT_EQ(m_grid.GetColumnWidth(1), 900);

    // Written straight to the table to get past the dialog's check. A width that is too large is
    // then cut to the limit on loading, and the column is kept.
    Exec("UPDATE _vqys_DataSheetList_Fields SET FieldWidth=2000000000 WHERE SortIndex=0");
    m_store.LoadInto(m_grid);
    EXPECT_EQ(m_grid.GetColumnWidth(0), CDLGrid::kMaxColumnWidth);
}

TEST_P(GridLayoutTest, PicturesOfTheFieldInfoDialogAndTheSetupGridPopup)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    StoreColumns(2);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const char* pszLang = nCodePage == 936 ? "chs" : "eng";
        // Capturing by reference works because Run, further down in the same pass of the loop,
        // opens and closes the dialog before pszLang goes out of scope.
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // Lets pending painting finish, so that the picture shows the complete dialog.
                RunUntilIdle();
                const std::string path = ::testing::TempDir() + "fieldinfo-" + pszLang + ".png";
                EXPECT_TRUE(SaveWindowImage(p->m_hWnd, path.c_str()));
                std::printf("Field Info picture: %s\n", path.c_str());
                // Cancel leaves the row unchanged, so both languages show the same data.
                p->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        Run(ID_GRID_EDIT_FIELD, 1);

        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        CGridColumnDesign::AppendSetupGridPopup(&menu);
        CMenu* pSub = menu.GetSubMenu(0);
        ASSERT_NE(pSub, nullptr);
        std::vector<UINT> ids;
        for (int i = 0; i < static_cast<int>(pSub->GetMenuItemCount()); ++i)
            ids.push_back(pSub->GetMenuItemID(i));
        // The ids are written as numbers, so renumbering a command or changing the order of the
        // popup fails here.
        EXPECT_EQ(ids, (std::vector<UINT>{101, 4837, 4838, 4839, 4840, 4841, 4842, 4843}));
        CString strText;
        menu.GetMenuString(0, strText, MF_BYPOSITION);
        EXPECT_STREQ(strText, nCodePage == 936 ? "表格设置" : "Setup Grid");
        // Destroys the submenu too, so pSub must not be used after this.
        menu.DestroyMenu();
    }
}

// TEST_P only defines the tests; this line makes them run, once for each provider.
FAB_BUSINESS_PROVIDERS(GridLayoutTest);

} // namespace
