// The designable detail grid on a fresh account of each provider: what it
// reads from its sheet and column rows when its window is made, the editor
// windows its columns name, its "Setup Grid" submenu, and the design
// commands run from the grid, which reload its columns.
#include "common/LanguageTable.h"
#include "grid/CustomGrid.h"
#include "grid/DLLookupCombo.h"
#include "grid/FieldInfoDlg.h"
#include "grid/GridClasses.h"
#include "grid/GridColumnDesign.h"
#include "grid/LookupCombos.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/UiClasses.h"
#include "ui/controls/DateTimeMC.h"

#include <string>
#include <vector>

namespace
{

// The caption of the host window doubles as the ParentTitle of the stored rows, and the grid finds
// its design by it. Several statements below spell 'Sale Page' and 'Sale Lines' out as literals,
// so changing either constant means changing those too.
constexpr const char* kParent = "Sale Page";
constexpr const char* kSheet = "Sale Lines";

// Tests store their rows first and call MakeGrid() after, because the design is read while the
// window is created. Rows changed behind the grid's back later need a LoadDesign() to show.
class CustomGridTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterUiClasses();
        RegisterGridClasses();
        RegisterUiResources();
        BusinessTest::SetUp();
    }
    void TearDown() override
    {
        // The grid goes before its host, since destroying a parent window destroys its children as
        // well. The handle checks cover a test that ended before its windows were made.
        if (m_grid.m_hWnd) m_grid.DestroyWindow();
        if (m_host.m_hWnd) m_host.DestroyWindow();
        BusinessTest::TearDown();
    }

    // A column row of the sheet under kParent.
    void StoreColumn(const char* pszName, int nSort, const char* pszPopup = "", int nEditType = 0)
    {
        // The name is bound twice, as FieldName and as FieldCaption. FieldType is left out here,
        // and every column is visible and 60 wide.
        Build().Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, FieldName, "
                    "FieldCaption, SortIndex, FieldWidth, IsVisible, ExtPopupWnd, EditType) "
                    "VALUES(?, ?, ?, ?, ?, 60, 1, ?, ?)",
                    {_variant_t(kParent), _variant_t(kSheet), _variant_t(pszName),
                     _variant_t(pszName), _variant_t(static_cast<long>(nSort)),
                     _variant_t(pszPopup), _variant_t(static_cast<long>(nEditType))});
    }
    void StoreColumns(int n)
    {
        for (int i = 0; i < n; ++i)
            StoreColumn(("C" + std::to_string(i)).c_str(), i);
    }

    // Makes the grid in a window captioned kParent; its design is read.
    void MakeGrid()
    {
        m_host.CreateEx(0, AfxRegisterWndClass(0), kParent, WS_POPUP | WS_VISIBLE, 0, 0, 600, 300,
                        nullptr, nullptr);
        // The title must be set before Create(), which already looks up the sheet and column rows
        // under it.
        m_grid.SetTitle(kSheet);
        // A failed ASSERT in a helper leaves only the helper: the calling test would go on with a
        // grid that has no window.
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, 600, 300), &m_host, 100));
    }

    // The columns the grid holds in memory, while Rows() reads the stored ones. Checking both
    // after a command shows that it wrote the rows and also reloaded them.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_grid.GetFieldCount(); ++i)
            names.push_back(m_grid.GetFieldName(i).str());
        return names;
    }
    // "name:SortIndex" of the stored rows in SortIndex order.
    std::vector<std::string> Rows(const CString& strParent = kParent)
    {
        return Column("SELECT FieldName || ':' || CAST(SortIndex AS VARCHAR(10)) FROM "
                      "_vqys_DataSheetList_Fields WHERE ParentTitle=" +
                      SqlQuote(strParent) + " AND DSheetTitle=" + SqlQuote(kSheet) +
                      " ORDER BY SortIndex, ID");
    }
    // Sends a command to the grid with the current column at nCol.
    void Command(UINT nID, int nCol)
    {
        // Row -1 will do because design commands work on columns, not records. With nCol -1 there
        // is no current column either, which the commands treat as a case of its own.
        m_grid.SetCurCell(-1, nCol);
        // SendMessage returns only when the command is finished, including any modal dialog it
        // opens, so the answers must be queued before this call.
        m_grid.SendMessage(WM_COMMAND, nID, 0);
    }
    void AnswerText(const CString& strText)
    {
        // The text is captured by value because the script runs later, when the dialog opens and
        // this function has long returned.
        m_dialogs.Push(
            [strText](CDialog* p)
            {
                p->SetDlgItemText(IDC_INPUT_EDIT, strText);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    }

    CWnd m_host;
    CCustomGrid m_grid;
    CDialogScript m_dialogs;
};

TEST_P(CustomGridTest, ReadsItsSheetAndColumnsWhenMade)
{
    StoreColumns(3);
    Exec("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, SQLStament, TableName, OrderBy, "
         "DataInputDlg, KeyFieldList, UniqueField, ParentFieldList, TotalFieldList, "
         "TotalFieldList_RelateID) VALUES('Sale Lines', 'Sale Page', 'SELECT * FROM SaleDtl', "
         "'SaleDtl', 'ID', 'Sale Order', 'C0;C1', 'c2', 'SaleCode', 'C1;C2', '266;267')");
    // Another parent's sheet is not read.
    Exec("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, SQLStament) VALUES('Sale Lines', "
         "'', 'SELECT * FROM Other')");
    MakeGrid();
    EXPECT_EQ(CRuntimeClass::FromName("CCustomGrid"), RUNTIME_CLASS(CCustomGrid));
    EXPECT_STREQ(m_grid.GetParentTitle(), kParent);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C0", "C1", "C2"}));
    // The other sheet row has the same title but an empty ParentTitle. A lookup by title alone
    // could return its "SELECT * FROM Other" here.
    EXPECT_STREQ(m_grid.SQLText, "SELECT * FROM SaleDtl");
    EXPECT_STREQ(m_grid.TableName, "SaleDtl");
    EXPECT_STREQ(m_grid.OrderBy, "ID");
    EXPECT_STREQ(m_grid.DataInputDlg, "Sale Order");
    EXPECT_EQ(m_grid.EditorClass, nullptr);
    EXPECT_STREQ(m_grid.GetKeyFieldList(), "C0;C1");
    // The row says 'c2' and the column is C2: the name is matched without regard to case and kept
    // as a column index, so the columns must be known when it is resolved.
    EXPECT_EQ(m_grid.UniqueField, 2);
    EXPECT_EQ(m_grid.GetLinkFieldCount(), 1);
    EXPECT_STREQ(m_grid.GetLinkField(0), "SaleCode");
    EXPECT_STREQ(m_grid.GetLinkValue(0), "");
    EXPECT_STREQ(m_grid.GetTotalFieldList(), "C1;C2");
    EXPECT_EQ(m_grid.TotalFieldList_RelateID, (std::vector<int>{266, 267}));
}

TEST_P(CustomGridTest, WithoutASheetRowTheGridKeepsItsQuery)
{
    StoreColumns(1);
    // Set before the window is made, so a load that cleared the query when it found no sheet row
    // would fail the checks below.
    m_grid.SQLText = "SELECT * FROM Mate";
    m_grid.TableName = "Mate";
    MakeGrid();
    EXPECT_STREQ(m_grid.SQLText, "SELECT * FROM Mate");
    EXPECT_STREQ(m_grid.TableName, "Mate");
    EXPECT_EQ(Names(), (std::vector<std::string>{"C0"}));
    EXPECT_EQ(m_grid.GetKeyFieldList(), "");
}

TEST_P(CustomGridTest, ColumnsGetTheEditorWindowsTheyName)
{
    StoreColumn("Mate", 0, "CMateCombo", 4);
    StoreColumn("Plain", 1, "", 0);
    StoreColumn("Date", 2, "CDateTimeMC", 2);
    StoreColumn("Lot", 3, "CLotCombo", 0); // an editor the grid itself would not free
    // It has the same EditType as Mate, so only the unknown class name can be the reason that it
    // ends up without a window.
    StoreColumn("Unknown", 4, "CNoSuchCombo", 4);
    MakeGrid();
    ASSERT_EQ(m_grid.GetFieldCount(), 5);
    auto* pMate = dynamic_cast<CMateCombo*>(m_grid.GetFieldInfo(0).pEditWnd);
    ASSERT_NE(pMate, nullptr);
    EXPECT_EQ(pMate->GetDlgCtrlID(), 211);
    EXPECT_EQ(pMate->GetDropDownWidth(), 500);
    EXPECT_EQ(pMate->GetDropDownHeight(), 250);
    EXPECT_EQ(m_grid.GetFieldInfo(1).pEditWnd, nullptr);
    auto* pDate = dynamic_cast<CDateTimeMC*>(m_grid.GetFieldInfo(2).pEditWnd);
    ASSERT_NE(pDate, nullptr);
    EXPECT_EQ(pDate->GetDlgCtrlID(), 212);
    EXPECT_TRUE(pDate->GetStyle() & DTS_SHOWNONE);
    auto* pLot = dynamic_cast<CLotCombo*>(m_grid.GetFieldInfo(3).pEditWnd);
    ASSERT_NE(pLot, nullptr);
    // Ids count the editors made, not the columns: Mate gets 211, Plain none, Date 212, so Lot in
    // column 3 gets 213.
    EXPECT_EQ(pLot->GetDlgCtrlID(), 213);
    EXPECT_EQ(pLot->GetDropDownWidth(), 400);
    EXPECT_EQ(pLot->GetDropDownHeight(), 200);
    EXPECT_EQ(m_grid.GetFieldInfo(4).pEditWnd, nullptr);

    // A reload makes them again from id 211.
    m_grid.LoadDesign();
    // The editors are fetched from the grid again, since the reload makes new windows and pMate,
    // pDate and pLot may no longer be used.
    ASSERT_NE(m_grid.GetFieldInfo(0).pEditWnd, nullptr);
    EXPECT_EQ(m_grid.GetFieldInfo(0).pEditWnd->GetDlgCtrlID(), 211);
    EXPECT_EQ(m_grid.GetFieldInfo(3).pEditWnd->GetDlgCtrlID(), 213);
}

TEST_P(CustomGridTest, ContextMenuEndsWithTheSetupGridSubmenu)
{
    MakeGrid();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    m_grid.OnBuildContextMenu(&menu);
    const int n = menu.GetMenuItemCount();
    // Positions are counted from the end because other entries come before the submenu. The check
    // keeps n - 1 and n - 2 in range.
    ASSERT_GE(n, 3);
    EXPECT_EQ(menu.GetMenuItemID(n - 1), 0u); // separator
    CMenu* pSub = menu.GetSubMenu(n - 2);
    ASSERT_NE(pSub, nullptr);
    CString str;
    menu.GetMenuString(n - 2, str, MF_BYPOSITION);
    EXPECT_STREQ(str, "Setup Grid");
    // Plain numbers instead of the ID_GRID_ names, so a changed constant or a changed order of the
    // entries fails here.
    const std::vector<UINT> ids = {101, 4837, 4838, 4839, 4840, 4841, 4842, 4843};
    ASSERT_EQ(pSub->GetMenuItemCount(), static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(pSub->GetMenuItemID(static_cast<int>(i)), ids[i]);
    // This destroys the submenu too, so pSub is not valid afterwards.
    menu.DestroyMenu();
}

TEST_P(CustomGridTest, DesignCommandsChangeTheRowsAndReloadTheColumns)
{
    StoreColumns(3);
    Exec("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, KeyFieldList) VALUES('Sale Lines', "
         "'Sale Page', 'C0')");
    MakeGrid();

    // Add after without a current column: last, no renumbering.
    AnswerText("Last");
    Command(ID_GRID_ADD_FIELD_AFTER, -1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "C1:1", "C2:2", "Last:3"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"C0", "C1", "C2", "Last"}));
    // The reload keeps the grid's keys.
    EXPECT_STREQ(m_grid.GetKeyFieldList(), "C0");
    // Add before the current column; Cancel on the name moves nothing.
    AnswerText("Mid");
    // Mid takes index 1 from C1, and the columns from there on move up by one: C1 becomes 2, C2
    // becomes 3 and Last becomes 4. The Rows() check after the cancelled add confirms these
    // numbers.
    Command(ID_GRID_ADD_FIELD_BEFORE, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C0", "Mid", "C1", "C2", "Last"}));
    m_dialogs.PushCommand(IDCANCEL);
    Command(ID_GRID_ADD_FIELD_BEFORE, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C0:0", "Mid:1", "C1:2", "C2:3", "Last:4"}));
    // Add before without a current column: first.
    AnswerText("First");
    Command(ID_GRID_ADD_FIELD_BEFORE, -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "C0", "Mid", "C1", "C2", "Last"}));
    // Only a name was typed for the new column. The type comes from the command's default, and the
    // caption is a copy of the name.
    EXPECT_EQ(Number("SELECT FieldType FROM _vqys_DataSheetList_Fields WHERE FieldName='First'"),
              2);
    EXPECT_EQ(Text("SELECT FieldCaption FROM _vqys_DataSheetList_Fields WHERE FieldName='First'"),
              "First");

    // Move at both edges leaves the order; a move in the middle swaps.
    Command(ID_GRID_MOVE_FIELD_LEFT, 0);
    Command(ID_GRID_MOVE_FIELD_RIGHT, 5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "C0", "Mid", "C1", "C2", "Last"}));
    // C0 stands at index 1 and changes places with Mid at index 2.
    Command(ID_GRID_MOVE_FIELD_RIGHT, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Mid", "C0", "C1", "C2", "Last"}));

    // Delete leaves its gap.
    Command(ID_GRID_DELETE_FIELD, 3);
    // C1 had SortIndex 3. The rows behind it keep 4 and 5, so a SortIndex is not the same as a
    // column's position once something was deleted.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"First:0", "Mid:1", "C0:2", "C2:4", "Last:5"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Mid", "C0", "C2", "Last"}));

    // Edit through the Field Info dialog.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_FIELDINFO_NAME, "Renamed");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(ID_GRID_EDIT_FIELD, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Renamed", "C0", "C2", "Last"}));

    // Without a current column: the messages, nothing changed.
    TakeBoxes();
    Command(ID_GRID_DELETE_FIELD, -1);
    Command(ID_GRID_MOVE_FIELD_LEFT, -1);
    // The boxes were emptied just before the two commands, so the list holds their messages alone.
    // A move without a column uses the wording for editing.
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Select a column to delete.", "Select a column to edit."}));

    // Save replaces the rows with 0..n-1 and the captions as shown.
    GetLangTable().SetLanguage(936, FALSE);
    Exec("UPDATE _vqys_DataSheetList_Fields SET FieldCaption='Checked' WHERE FieldName='C0'");
    // The UPDATE went past the grid, which still holds the old caption. After this reload it shows
    // 'Checked' in the language set above.
    m_grid.LoadDesign();
    // Save asks for two texts, the parent title and then the sheet title. Giving the grid's own
    // titles makes it replace its own rows.
    AnswerText(kParent);
    AnswerText(kSheet);
    Command(ID_GRID_SAVE_FIELDS, -1);
    // The gap left by the delete closes: C2 goes from 4 to 3 and Last from 5 to 4.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"First:0", "Renamed:1", "C0:2", "C2:3", "Last:4"}));
    // The stored caption was 'Checked'. Save writes the translated text the grid shows, so the
    // language in use at that moment ends up in the row.
    EXPECT_EQ(Text("SELECT FieldCaption FROM _vqys_DataSheetList_Fields WHERE FieldName='C0'"),
              "已审核");
}

TEST_P(CustomGridTest, GridPropertiesNeedsSystemSetupAndMakesTheSheetRow)
{
    MakeGrid();
    EXPECT_EQ(Number("SELECT COUNT(*) FROM _vqys_DataSheetList WHERE Title='Sale Lines'"), 0);
    App().GetAllowment()[1] = 0;
    EXPECT_FALSE(AfxIsCommandEnabled(&m_grid, ID_GRID_PROPERTIES, FALSE));
    // Bit 0x01 of entry 1 enables the command. Nothing else changes between the two checks.
    App().GetAllowment()[1] = 0x01;
    EXPECT_TRUE(AfxIsCommandEnabled(&m_grid, ID_GRID_PROPERTIES, FALSE));

    // The missing row is made, the dialog shows the title, and OK writes
    // the values typed.
    CString strShownTitle;
    // Capturing by reference is fine here, because the script runs inside the SendMessage below
    // while strShownTitle still exists.
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(IDC_DATASHEET_TITLE, strShownTitle);
            p->SetDlgItemText(IDC_DATASHEET_SQL, "SELECT * FROM SaleDtl");
            p->SetDlgItemText(IDC_DATASHEET_KEYFIELDLIST, "ID");
            p->SetDlgItemText(IDC_DATASHEET_MODULEID, "25");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    m_grid.SendMessage(WM_COMMAND, ID_GRID_PROPERTIES, 0);
    EXPECT_STREQ(strShownTitle, kSheet);
    // Column() returns one entry per row, so this also proves that just one row was made. The
    // module id typed as text is cast back to text to join the string.
    EXPECT_EQ(Column("SELECT SQLStament || '|' || KeyFieldList || '|' || CAST(ModuleID AS "
                     "VARCHAR(5)) FROM _vqys_DataSheetList WHERE Title='Sale Lines' AND "
                     "ParentTitle='Sale Page'"),
              std::vector<std::string>{"SELECT * FROM SaleDtl|ID|25"});
    // The row found again shows its values; Cancel writes nothing.
    CString strShownSql;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            p->GetDlgItemText(IDC_DATASHEET_SQL, strShownSql);
            p->SetDlgItemText(IDC_DATASHEET_SQL, "changed");
            p->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    m_grid.SendMessage(WM_COMMAND, ID_GRID_PROPERTIES, 0);
    EXPECT_STREQ(strShownSql, "SELECT * FROM SaleDtl");
    EXPECT_EQ(Text("SELECT SQLStament FROM _vqys_DataSheetList WHERE Title='Sale Lines'"),
              "SELECT * FROM SaleDtl");
    // Neither making the missing row nor cancelling showed the user a message.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(CustomGridTest);
