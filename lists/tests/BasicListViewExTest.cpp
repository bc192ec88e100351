// The record list with report templates and stored columns, opened in the
// stand-in main window on a fresh account of each provider: its popup with
// the "Setup Grid" submenu, the column commands on its stored layout, and
// Edit report through the designer's stand-in.
#include "platform/win/res/tests/MenuTestSupport.h"
#include "ListViewTest.h"

#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "testing/TestFolder.h"
#include "grid/GridClasses.h"
#include "grid/GridColumnDesign.h"
#include "lists/BasicListViewEx.h"
#include "platform/base/Places.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Timer.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/ui/UiResource.h"
#include "testing/paths/TestPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace
{

// Materials as a record list with stored columns; rights byte 20.
class CMateListViewEx : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CMateListViewEx)
public:
    static const CRuntimeClass* Class() { return RUNTIME_CLASS(CMateListViewEx); }
    void SetupList() override
    {
        CDLDBGrid& g = *m_pGrid;
        g.SQLText = "SELECT * FROM Mate";
        g.TableName = "Mate";
        g.OrderBy = "Code";
        // StoreColumns writes its rows under this same title as DSheetTitle, so a change here must
        // be made there too, or the stored layout no longer belongs to this list.
        g.SetTitle("12Materials");
        g.AddField("Code", "Code", GridFieldString, 80, 0, "Mate.Code", 0, 0, 0, nullptr, "Mate");
        g.AddField("Name", "Name", GridFieldString, 200, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
        g.AddField("Price", "Price", GridFieldMoney, 80, 1, "Mate.Price", 0, 0, 0, nullptr, "Mate");
        // 0 is the position of Code among the fields added above, so the key moves if a field is
        // put before it.
        g.AddKeyField(0);
        g.SetReadOnly(TRUE);
        m_nAllowmentNo = kListRightsByte;
    }
};
IMPLEMENT_DYNCREATE(CMateListViewEx, CBasicListViewEx)

// Runs while a menu loop waits: the timer's one shot.
std::function<void()> g_inMenu;
// The timer has no window, so it is stopped by the id the callback receives. It is stopped before
// the callback runs, which keeps it to one shot even if the callback handles further messages.
void CALLBACK InMenuTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    // The test empties g_inMenu when it is done, so a shot that comes late does nothing.
    if (g_inMenu) g_inMenu();
}

class ListViewExTest : public ListViewTest
{
protected:
    // Stores the columns of the names at positions 0.. for the list.
    void StoreColumns(const std::vector<const char*>& names)
    {
        // Becomes SortIndex: {"Code", "Name", "Price"} are stored at 0, 1 and 2. The name also
        // serves as the caption and, with "Mate." before it, as the full field name.
        long i = 0;
        for (const char* pszName : names)
            Build().Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, "
                        "FieldName, FieldCaption, SortIndex, FieldWidth, IsVisible, "
                        "FullFieldName, TableName, FieldType) VALUES('', '12Materials', ?, ?, ?, "
                        "90, 1, ?, 'Mate', 2)",
                        {_variant_t(pszName), _variant_t(pszName), _variant_t(i++),
                         _variant_t(CString("Mate.") + pszName)});
    }
    std::vector<std::string> Names(CDLDBGrid& g)
    {
        std::vector<std::string> names;
        for (int i = 0; i < g.GetFieldCount(); ++i)
            names.push_back(g.GetFieldName(i).str());
        return names;
    }
    // Aims at the middle of the cell in screen coordinates and moves the mouse there before
    // pressing, so the click lands on the grid. The popup itself opens later, when the test pumps
    // messages.
    void RightClick(CDLDBGrid& g, int nRow, int nCol)
    {
        const POINT at = ClientToScreenPoint(g.m_hWnd, g.GetCellRect(nRow, nCol).CenterPoint());
        MouseMove(at);
        MouseDown(at, MouseButton::Right);
        MouseUp(at, MouseButton::Right);
    }

    // Scripts for modal dialogs. A script must be pushed before the command that opens its dialog,
    // because that command returns only after the dialog has closed.
    CDialogScript m_dialogs;
};

// Checks the menu twice in each language: first built into a menu of the test's own to read its
// items, then opened by a real right click to take a picture.
TEST_P(ListViewExTest, PopupOffersSetupGridWithTheColumnCommands)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    Materials();
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CMateListViewEx& list = Open<CMateListViewEx>();
        CMenu menu;
        menu.CreatePopupMenu();
        list.BuildContextMenu(&menu);
        ASSERT_EQ(menu.GetMenuItemCount(), 4u);
        CMenu* pSub = menu.GetSubMenu(2);
        ASSERT_NE(pSub, nullptr);
        std::vector<UINT> ids;
        for (UINT i = 0; i < pSub->GetMenuItemCount(); ++i)
            ids.push_back(pSub->GetMenuItemID(i));
        // Comparing whole vectors checks the order of the submenu's items as well as their ids.
        EXPECT_EQ(ids, (std::vector<UINT>{101, 4837, 4838, 4839, 4840, 4841, 4842, 4843}));
        menu.DestroyMenu();

        // The popup with its submenu open, as the user sees it.
        const std::string path =
            ::testing::TempDir() + "setupgrid-popup-" + (nCodePage == 936 ? "chs" : "eng") + ".png";
        // The callback below holds this flag and the path by reference, so g_inMenu has to be
        // emptied before the round ends and both go out of scope.
        bool bSaved = false;
        g_inMenu = [&]
        {
            bSaved = SaveScreenImage(RECT{0, 0, 900, 600}, path.c_str());
            // One Escape closes the submenu and the other the popup. Without both, the menu loop
            // would go on and Pump would not return.
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
        };
        RightClick(*list.GetGrid(), 1, 1);
        // Down highlights the popup's first item and Right opens its submenu, so this relies on
        // Setup Grid coming first. Keys and timer are set up before Pump because the menu's own
        // loop runs inside it.
        PressKey(VK_DOWN);
        PressKey(VK_RIGHT);
        ::SetTimer(nullptr, 0, 50, InMenuTimer);
        Pump();
        // Gives a late timer more chances to fire, but at most 50, so a popup that never opened
        // fails the check below instead of hanging the test.
        for (int i = 0; i < 50 && !bSaved; ++i)
            RunUntilIdle();
        g_inMenu = nullptr;
        EXPECT_TRUE(bSaved);
        std::printf("Setup Grid popup picture: %s\n", path.c_str());
        list.SendMessage(WM_COMMAND, ID_LIST_CLOSE);
        Pump();
    }
}

TEST_P(ListViewExTest, ColumnCommandsChangeTheStoredLayoutAndReloadTheList)
{
    Materials();
    StoreColumns({"Code", "Name", "Price"});
    CMateListViewEx& list = Open<CMateListViewEx>();
    CDLDBGrid& g = *list.GetGrid();
    // Takes the columns from the rows stored above, the layout that the two commands below then
    // change.
    list.LoadListLayout();
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Code", "Name", "Price"}));

    // Delete the current column (Name) from the list's own command.
    g.SetCurCell(0, 1);
    list.SendMessage(WM_COMMAND, ID_GRID_DELETE_FIELD);
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Code", "Price"}));
    // Reads the table as well as the grid, so a delete that changed just the screen would fail
    // here.
    EXPECT_EQ(Column("SELECT FieldName FROM _vqys_DataSheetList_Fields WHERE "
                     "ParentTitle='' AND DSheetTitle='12Materials' ORDER BY SortIndex"),
              (std::vector<std::string>{"Code", "Price"}));
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::string>{"B01", "B02", "N01", "W01"}))
        << "the rows were filled again";

    // Add after the last column, by the popup's command.
    m_dialogs.Push(
        [](CDialog* p)
        {
            p->SetDlgItemText(IDC_INPUT_EDIT, "Name");
            // OK closes the dialog; until then the add command sent below cannot return.
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    // With Name gone the columns are Code (0) and Price (1), so column 1 is the last one and the
    // new field must land at position 2.
    g.SetCurCell(0, 1);
    list.SendMessage(WM_COMMAND, ID_GRID_ADD_FIELD_AFTER);
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Code", "Price", "Name"}));
    // Row 0 is B01, so its name here shows that the added column was filled from the table and not
    // just given a header.
    EXPECT_EQ(GridColumn(g, 2)[0], "Bolt M6");
}

TEST_P(ListViewExTest, EditReportTakesTheListsTemplateThroughTheDesigner)
{
    CTestFolder program;
    std::filesystem::create_symlink(TestBuildPath(FAB_STUB_DESIGNER), program.Path("tablovex"));
    CMateListViewEx& list = Open<CMateListViewEx>();
    AfxSetProgramFolder(program.Path().c_str());
    CTestFolder work;
    work.Write("t.rpt", "no template, but bytes");
    // Stores one template in each table, so the two edits below can show which folder each kind is
    // written to.
    for (const char* pszTable : {kBuiltInTemplateTable, kCustomTemplateTable})
    {
        // The stored titles are the report names of the lists' titles: leading digits give way to
        // an X, so "12Materials" becomes "XMaterials" and "9Own" becomes "XOwn".
        const char* pszTitle = pszTable == kBuiltInTemplateTable ? "XMaterials" : "XOwn";
        Build().Row(CString("INSERT INTO ") + pszTable + "(Title) VALUES(?)",
                    {_variant_t(pszTitle)});
        // The row has to exist already: the bytes go into the LayOut field of the record this
        // query finds.
        ASSERT_TRUE(VQSaveBLOB2DB(App().GetDatabase(),
                                  CString("SELECT * FROM ") + pszTable +
                                      " WHERE Title=" + SqlQuote(pszTitle),
                                  "LayOut", work.Path("t.rpt").c_str()));
    }
    ::setenv("FAB_STUB_RECORD", work.Path("record.txt").c_str(), 1);
    ::setenv("FAB_STUB_EXIT", "0", 1);
    list.SendMessage(WM_COMMAND, ID_LIST_EDIT_REPORT);
    // Can be read at once because this command waits for the designer to end; the message about
    // the unchanged template depends on its result.
    const std::string record = CTestFolder::Read(work.Path("record.txt"));
    EXPECT_NE(record.find("Langs/eng/Report/XMaterials.rpt\n"), std::string::npos) << record;
    EXPECT_EQ(record.find(program.Path() + "Langs"), std::string::npos)
        << "nothing is written into the program folder";

    // Another title leads to the template in the custom table, whose file goes to ExtReport
    // instead of Report.
    list.m_sReportTitle = "9Own";
    list.SendMessage(WM_COMMAND, ID_LIST_EDIT_REPORT);
    EXPECT_NE(CTestFolder::Read(work.Path("record.txt")).find("Langs/eng/ExtReport/XOwn.rpt\n"),
              std::string::npos);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"The template was not changed; nothing was stored.",
                                        "The template was not changed; nothing was stored."}));
    ::unsetenv("FAB_STUB_RECORD");
    ::unsetenv("FAB_STUB_EXIT");
    // The program folder is a setting of the whole process and the temporary one goes away with
    // this test, so later tests need the usual one back.
    AfxSetProgramFolder(TestLangResources());
}

FAB_BUSINESS_PROVIDERS(ListViewExTest);

} // namespace
