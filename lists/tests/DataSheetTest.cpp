// The data sheets on a fresh account of each provider: the icon list's
// New, Properties, Edit and Delete, and a sheet opened as a list set up
// from its row.
#include "ListViewTest.h"

#include "common/LanguageTable.h"
#include "common/tests/DatabaseLog.h"
#include "testing/TestFolder.h"
#include "grid/DataSheetSetupDlg.h"
#include "lists/BasicListViewEx.h"
#include "lists/DataSheetListView.h"
#include "lists/ListActions.h"
#include "lists/ListViewShared.h"
#include "platform/win/res/Menu.h"
#include "transmit/TransmitRoutines.h"
#include "platform/base/Places.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "posting/CheckDispatch.h"
#include "report/print/TemplateRoundTrip.h"
#include "resources/ui/UiResource.h"
#include "ui/frames/ViewTitle.h"
#include "testing/paths/TestPaths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{

// Drives the icon view of data sheets, and the lists opened from them, through window messages and
// checks the outcome in the icons, grids, message boxes and tables. A test first writes rows with
// Sheet and Columns, then opens the icon view, selects a title and sends a command, or it calls
// OpenDataSheet directly. Answers to dialogs and questions are queued in m_dialogs and m_boxes
// before the command, because the command returns only when they are closed. Rights come from the
// account's bytes in m_app, which a test may change midway.
class DataSheetTest : public ListViewTest
{
protected:
    void SetUp() override
    {
        ListViewTest::SetUp();
        // A skip or fatal failure in the base SetUp returns just from that function, so it is
        // checked here before anything that needs the finished setup.
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterListActions();
        // The bit that enables New and Properties; the New test clears it to see both greyed.
        m_app.GetAllowment()[1] = 0x01;
    }

    CDataSheetListView& OpenIcons()
    {
        CView* pView = m_pFrame->ActiveView(RUNTIME_CLASS(CDataSheetListView));
        EXPECT_NE(pView, nullptr);
        Pump();
        return *static_cast<CDataSheetListView*>(pView);
    }
    // Gives the titles in the order the icons stand, so comparing the result also checks the
    // sorting.
    static std::vector<std::string> Items(CDataSheetListView& view)
    {
        std::vector<std::string> items;
        CListCtrl* pList = view.GetListCtrl();
        for (int i = 0; i < pList->GetItemCount(); ++i)
            items.push_back(pList->GetItemText(i, 0).str());
        return items;
    }
    static void Select(CDataSheetListView& view, const char* pszTitle)
    {
        CListCtrl* pList = view.GetListCtrl();
        // Writes the state of each item, which deselects whatever an earlier call had selected.
        // The mask limits the change to the selection and leaves other states, such as the focus,
        // alone.
        for (int i = 0; i < pList->GetItemCount(); ++i)
            pList->SetItemState(i, pList->GetItemText(i, 0) == pszTitle ? LVIS_SELECTED : 0,
                                LVIS_SELECTED);
    }
    // Writes a sheet on the Mate table. The defaults give a top-level sheet, one with an empty
    // parent, with module 0; the key list ends in a semicolon so that reading it has to cope with
    // that.
    void Sheet(const char* pszTitle, const char* pszParent = "", int nModuleID = 0,
               const char* pszKeys = "Code;")
    {
        Build().Row("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, SQLStament, TableName, "
                    "OrderBy, KeyFieldList, ModuleID, ReportList) VALUES(?, ?, 'SELECT * FROM "
                    "Mate', 'Mate', 'Code', ?, ?, 'Own report')",
                    {_variant_t(pszTitle), _variant_t(pszParent), _variant_t(pszKeys),
                     _variant_t(static_cast<long>(nModuleID))});
    }
    // Stores three columns at SortIndex 0 to 2 under an empty parent, so they belong to the
    // top-level sheet of that title and not to a namesake under another parent.
    void Columns(const char* pszSheet)
    {
        long i = 0;
        for (const char* pszName : {"Code", "Name", "Price"})
            Build().Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, "
                        "FieldName, FieldCaption, SortIndex, FieldWidth, IsVisible, "
                        "FullFieldName, TableName, FieldType) VALUES('', ?, ?, ?, ?, 90, 1, ?, "
                        "'Mate', 2)",
                        {_variant_t(pszSheet), _variant_t(pszName), _variant_t(pszName),
                         _variant_t(i++), _variant_t(CString("Mate.") + pszName)});
    }
    // Counts the frame's entries with this title, to tell a list that was replaced from one opened
    // a second time.
    int OpenListsTitled(const char* pszTitle)
    {
        int n = 0;
        for (int i = 0; i < m_pFrame->GetEntryCount(); ++i)
            if (m_pFrame->GetEntry(i)->title == pszTitle) ++n;
        return n;
    }

    CDialogScript m_dialogs;
};

TEST_P(DataSheetTest, NewAddsASheetAndRefusesAnEmptyTitle)
{
    Sheet("Old");
    Sheet("Child", "Parent sheet");
    CDataSheetListView& view = OpenIcons();
    // Child has a parent, so it is not shown among the icons although its row is in the table.
    EXPECT_EQ(Items(view), (std::vector<std::string>{"Old"}));
    // Titled with its own name, as its tab, not as the main page.
    EXPECT_EQ(view.GetDocument()->GetTitle(), ViewDocumentTitle("Custom List"));
    EXPECT_EQ(view.GetDocument()->GetTitle().Find("Main Page"), -1);

    // The scripts are used in the order pushed: the first New gets a title with quotes in it, the
    // second an empty one.
    for (const char* pszTyped : {"Tools 'A'", ""})
        m_dialogs.Push(
            [pszTyped](CDialog* p)
            {
                p->SetDlgItemText(IDC_INPUT_EDIT, pszTyped);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    view.SendMessage(WM_COMMAND, ID_DATASHEET_NEW);
    view.SendMessage(WM_COMMAND, ID_DATASHEET_NEW);
    EXPECT_EQ(Items(view), (std::vector<std::string>{"Tools 'A'", "Old"}));
    // An empty parent is what makes the new sheet show among the icons. The doubled quotes in the
    // query stand for the single ones that were typed.
    EXPECT_EQ(Text("SELECT ParentTitle FROM _vqys_DataSheetList WHERE Title='Tools ''A'''"), "");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The title can't be empty!"}));
    // Old, Child and Tools 'A' make three; the refused empty title left no row behind.
    EXPECT_EQ(Count("_vqys_DataSheetList"), 3);

    // Rights are looked up when a command's state is asked for, so the view already open follows
    // the change. Refresh does not depend on this bit.
    m_app.GetAllowment()[1] = 0;
    EXPECT_FALSE(IsEnabled(view, ID_DATASHEET_NEW));
    EXPECT_FALSE(IsEnabled(view, ID_DATASHEET_PROPERTIES));
    EXPECT_TRUE(IsEnabled(view, ID_DATASHEET_REFRESH));
}

TEST_P(DataSheetTest, PropertiesWriteTheRowButNotItsTitle)
{
    Sheet("Tools", "", 23);
    CDataSheetListView& view = OpenIcons();
    Select(view, "Tools");
    std::string shownTitle, shownModule;
    m_dialogs.Push(
        [&](CDialog* p)
        {
            // The fields are read before they are overwritten, to see what the dialog loaded from
            // the row.
            CString str;
            p->GetDlgItemText(IDC_DATASHEET_TITLE, str);
            shownTitle = str.str();
            p->GetDlgItemText(IDC_DATASHEET_MODULEID, str);
            shownModule = str.str();
            // Typed on purpose although it must not be stored: the queries below still look for
            // the row under Tools.
            p->SetDlgItemText(IDC_DATASHEET_TITLE, "Renamed");
            p->SetDlgItemText(IDC_DATASHEET_MODULEID, "25");
            // The quotes in the statement must reach the table as typed, so this also tests how
            // the value is written.
            p->SetDlgItemText(IDC_DATASHEET_SQL, "SELECT * FROM Mate WHERE Name<>'x'");
            p->SetDlgItemText(IDC_DATASHEET_TOTALRELATEID, "1;2");
            p->SendMessage(WM_COMMAND, IDOK, 0);
        });
    view.SendMessage(WM_COMMAND, ID_DATASHEET_PROPERTIES);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, 11u);
    EXPECT_EQ(shownTitle, "Tools");
    EXPECT_EQ(shownModule, "23");
    EXPECT_EQ(Number("SELECT ModuleID FROM _vqys_DataSheetList WHERE Title='Tools'"), 25);
    EXPECT_EQ(Text("SELECT SQLStament FROM _vqys_DataSheetList WHERE Title='Tools'"),
              "SELECT * FROM Mate WHERE Name<>'x'");
    EXPECT_EQ(Text("SELECT TotalFieldList_RelateID FROM _vqys_DataSheetList WHERE Title='Tools'"),
              "1;2");
    // Still one row, so the dialog updated the sheet and did not add a second one.
    EXPECT_EQ(Count("_vqys_DataSheetList"), 1);
}

TEST_P(DataSheetTest, DeleteRemovesTheRowThenItsReportFile)
{
    Sheet("With file");
    Sheet("No file");
    // The slash makes this title unusable as a file name, but its row must still be deletable.
    Sheet("a/b");
    const CString strFolder = GetTemplateEditFolder(TRUE);
    // The folder must exist first, since an output stream does not create it and would fail
    // without a message.
    std::filesystem::create_directories(strFolder.GetString());
    const std::string path = CDataSheetListView::GetReportFile("With file").str();
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the view is opened.
    std::ofstream(path) << "bytes";
    CDataSheetListView& view = OpenIcons();

    // Enter answers the question with its default button, No.
    Select(view, "With file");
    view.SendMessage(WM_COMMAND, ID_DATASHEET_DELETE);
    // The refused question leaves both the row and its file.
    EXPECT_EQ(Count("_vqys_DataSheetList"), 3);
    EXPECT_TRUE(std::filesystem::exists(path));

    for (const char* pszTitle : {"With file", "No file", "a/b"})
    {
        // Each round needs its own Yes; without one the question takes its default, No, and the
        // row stays.
        m_boxes.PushAnswer(IDYES);
        Select(view, pszTitle);
        view.SendMessage(WM_COMMAND, ID_DATASHEET_DELETE);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Count("_vqys_DataSheetList"), 0);
    const std::vector<std::string> boxes = Boxes();
    // Five boxes: the question answered No, one question for each of the three deletes, and the
    // refusal for a/b. So boxes[0] is the first question, boxes[3] asks about a/b and boxes[4]
    // refuses its file.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0], "Delete the report file " + path + "?");
    // No path can be formed from this title, so the question shows the bare title where the others
    // show the file.
    EXPECT_EQ(boxes[3], "Delete the report file a/b?");
    EXPECT_EQ(boxes[4], "The report name \"a/b\" cannot name a template file.");
    EXPECT_TRUE(Items(view).empty());
}

TEST_P(DataSheetTest, DeleteKeepsTheFileWhenTheRowStays)
{
    Sheet("Kept");
    const std::string path = CDataSheetListView::GetReportFile("Kept").str();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "bytes";
    CDataSheetListView& view = OpenIcons();
    Select(view, "Kept");
    // Makes the delete of the row fail. The table goes only after the view has read its icons, and
    // the question is still answered Yes, so a surviving file shows that the row is deleted first.
    Exec("DROP TABLE _vqys_DataSheetList");
    m_boxes.PushAnswer(IDYES);
    view.SendMessage(WM_COMMAND, ID_DATASHEET_DELETE);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_P(DataSheetTest, EditStartsTheDesignerOnTheSheetsFileWithoutWaiting)
{
    CTestFolder program;
    std::filesystem::create_symlink(TestBuildPath(FAB_STUB_DESIGNER), program.Path("tablovex"));
    AfxSetProgramFolder(program.Path().c_str());
    CTestFolder work;
    ::setenv("FAB_STUB_RECORD", work.Path("record.txt").c_str(), 1);
    Sheet("Tools");
    // As a file name this would mean the parent folder, so the designer must not be started for
    // it.
    Sheet("..");
    CDataSheetListView& view = OpenIcons();
    Select(view, "..");
    view.SendMessage(WM_COMMAND, ID_DATASHEET_EDIT);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"The report name \"..\" cannot name a template file."}));
    Select(view, "Tools");
    view.SendMessage(WM_COMMAND, ID_DATASHEET_EDIT);
    std::string record;
    // The command returns while the designer may still be starting, so the test polls for its
    // record: at most 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && record.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        record = CTestFolder::Read(work.Path("record.txt"));
    }
    EXPECT_NE(record.find("Langs/eng/ExtReport/Tools.rpt\n"), std::string::npos) << record;
    // Counts cannot be negative, so a sum of 0 means that neither template table received a row.
    EXPECT_EQ(Count("_vqys_ReportTemplateList") + Count("_vqys_CustomReportList"), 0);
    ::unsetenv("FAB_STUB_RECORD");
}

TEST_P(DataSheetTest, OpeningASheetSetsUpAListFromItsRow)
{
    Materials();
    Sheet("Tools", "", 0, "Code;TypeCode;");
    // A namesake under another parent, with another module and key. The checks below would show 23
    // and Name if its row were taken instead of the top-level one.
    Sheet("Tools", "Other parent", 23, "Name");
    Columns("Tools");
    CBasicListViewEx* pList = OpenDataSheet("Tools");
    ASSERT_NE(pList, nullptr);
    CDLDBGrid& grid = *pList->GetGrid();
    EXPECT_EQ(grid.SQLText, "SELECT * FROM Mate");
    EXPECT_EQ(grid.TableName, "Mate");
    EXPECT_EQ(grid.GetTitle(), "Tools");
    // The semicolon at the end of the stored list is gone, so it does not add an empty key field.
    EXPECT_EQ(grid.GetKeyFieldList(), "Code;TypeCode");
    EXPECT_EQ(grid.GetFieldCount(), 3);
    EXPECT_EQ(grid.UpdateRecordCount(), 4);
    EXPECT_EQ(GridColumn(grid, 0), (std::vector<std::string>{"B01", "B02", "N01", "W01"}));
    // Module 0 stands for a plain sheet, which gets neither a check nor a transfer routine.
    EXPECT_EQ(pList->m_nAllowmentNo, 0);
    EXPECT_EQ(pList->m_pfnCheck, nullptr);
    EXPECT_EQ(pList->m_pfnTransfer, nullptr);
    EXPECT_EQ(pList->m_sReportTitle, "Own report");
    EXPECT_EQ(m_pFrame->m_strOpeningSheetTitle, "Tools");

    // Opening it again builds a fresh list from the current row.
    Exec("UPDATE _vqys_DataSheetList SET ModuleID=22 WHERE ParentTitle=''");
    CBasicListViewEx* pAgain = OpenDataSheet("Tools");
    ASSERT_NE(pAgain, nullptr);
    Pump();
    // The second open replaced the first list, so pList must not be used from here on.
    EXPECT_EQ(OpenListsTitled("Tools"), 1);
    EXPECT_EQ(pAgain->GetGrid()->GetFieldCount(), 3);
    EXPECT_EQ(pAgain->m_nAllowmentNo, 22);
    EXPECT_EQ(pAgain->m_pfnCheck, GetCheckRoutine(22));
    // Checked apart from the next line, because two null routines would also compare equal.
    EXPECT_NE(pAgain->m_pfnTransfer, nullptr);
    EXPECT_EQ(pAgain->m_pfnTransfer, GetTransmitRoutine(22));

    // A title without a row of its own opens with no rights at all.
    CBasicListViewEx* pGone = OpenDataSheet("Gone");
    ASSERT_NE(pGone, nullptr);
    // -1 differs from the 0 of a plain sheet: a list with -1 has its record commands greyed.
    EXPECT_EQ(pGone->m_nAllowmentNo, -1);
    EXPECT_EQ(pGone->m_pfnCheck, nullptr);
    EXPECT_EQ(pGone->GetGrid()->GetFieldCount(), 0);
}

TEST_P(DataSheetTest, ASheetOfAPageKindChecksItsPages)
{
    Build().Cust("C1").Mate("M1").SaleOrder("S1", {.custCode = "C1"}).SaleLine("S1", "M1", 2, 10);
    Build().Row("INSERT INTO _vqys_DataSheetList(Title, SQLStament, TableName, OrderBy, "
                "KeyFieldList, ModuleID) VALUES('Orders', 'SELECT * FROM Sale', 'Sale', 'Code', "
                "'Code', 23)");
    Build().Row(
        "INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, FieldName, "
        "FieldCaption, SortIndex, FieldWidth, IsVisible, FullFieldName, TableName, "
        "FieldType) VALUES('', 'Orders', 'Code', 'Code', 0, 90, 1, 'Sale.Code', 'Sale', 2)");
    // Index 23 is the sheet's ModuleID, which the opened list takes as its rights number. 0xFF
    // sets all eight bits, so no missing right can stop the check.
    m_app.GetAllowment()[23] = 0xFF;
    CDataSheetListView& view = OpenIcons();
    Select(view, "Orders");
    // The notification a list control sends its parent on a double click, built by hand. It opens
    // the selected sheet by way of the view's own handler, unlike the tests that call
    // OpenDataSheet.
    NMHDR hdr{view.GetListCtrl()->m_hWnd, IDC_ICONLIST_LIST, NM_DBLCLK};
    view.SendMessage(WM_NOTIFY, IDC_ICONLIST_LIST, reinterpret_cast<LPARAM>(&hdr));
    // Yields null if the double click left some other view active, and the next line then ends the
    // test.
    auto* pList = dynamic_cast<CBasicListViewEx*>(m_pFrame->GetActiveView());
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetGrid()->GetRowCount(), 1);
    // The check command works on the current row, so one is made current first.
    pList->GetGrid()->SetCurCell(0, 0);
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_LIST_CHECK);
    // The boxes are printed on failure because a refused check gives its reason there.
    EXPECT_EQ(Number("SELECT Checked FROM Sale WHERE Code='S1'"), 1)
        << ::testing::PrintToString(Boxes());
}

} // namespace

namespace
{

TEST_P(DataSheetTest, PictureOfThePropertiesDialog)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    // The title mixes Chinese and Latin letters, so the pictures show both scripts in one field.
    Sheet("工具 Tools", "", 23);
    Exec("UPDATE _vqys_DataSheetList SET SQLStament='SELECT Code, Name FROM Mate WHERE "
         "TypeCode=''T1''', TotalFieldList='Qty;Total'");
    CDataSheetListView& view = OpenIcons();
    // One view serves both languages; the dialog is created anew in each round and so takes its
    // texts from the language just set.
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        Select(view, "工具 Tools");
        const std::string path = ::testing::TempDir() + "datasheet-properties-" +
                                 (nCodePage == 936 ? "chs" : "eng") + ".png";
        bool bSaved = false;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                p->GetDlgItem(IDC_DATASHEET_TABLENAME)->SetFocus();
                // Lets pending messages run, so that the focus change and the drawing are done
                // before the picture is taken.
                RunUntilIdle();
                ::UpdateWindow(p->m_hWnd);
                bSaved = SaveWindowImage(p->m_hWnd, path.c_str());
                // Cancel closes the dialog without storing, so the second picture shows the same
                // row as the first.
                p->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        view.SendMessage(WM_COMMAND, ID_DATASHEET_PROPERTIES);
        // Also fails when the dialog never opened, since the script that sets the flag then did
        // not run.
        EXPECT_TRUE(bSaved);
        std::printf("properties picture: %s\n", path.c_str());
    }
}

} // namespace

// Also covers the tests of this fixture further down, as googletest joins tests and parameters
// when the program starts, not at this line.
FAB_BUSINESS_PROVIDERS(DataSheetTest);

namespace
{

// The right-click menu of an opened sheet: the grid's groups apart, with
// no separator first, last or twice in a row.
TEST_P(DataSheetTest, AnOpenedSheetsMenuSeparatesItsGroups)
{
    Materials();
    Sheet("Tools", "", 0, "Code;TypeCode;");
    Columns("Tools");
    CBasicListViewEx* pList = OpenDataSheet("Tools");
    ASSERT_NE(pList, nullptr);
    // Writes a menu as one string, with "|" for a separator and a semicolon after each text.
    // "Setup Grid;|Add Row;" is thus an item, a separator and another item, and one comparison
    // checks texts, order and grouping.
    auto shape = [&]
    {
        CMenu menu;
        EXPECT_TRUE(menu.CreatePopupMenu());
        pList->BuildContextMenu(&menu);
        ListViewShared::AppendGridItems(menu, pList->GetGrid());
        // Has to come last: a separator at an end or next to another is known only once both
        // sources have added their items.
        ListViewShared::TidySeparators(menu);
        std::string text;
        for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
        {
            const bool bSeparator = ::IsMenuSeparator(menu, i) != FALSE;
            CString strText;
            // Asked by position, because Setup Grid opens a submenu and has no command id to look
            // it up by.
            if (!bSeparator) menu.GetMenuString(i, strText, MF_BYPOSITION);
            text += bSeparator ? std::string("|") : std::string(strText.GetString()) + ";";
        }
        menu.DestroyMenu();
        return text;
    };
    // The workbook items read as plain words in either language.
    EXPECT_EQ(shape(),
              "Setup Grid;|Add Row;Delete Selected Row;Copy;Find;Find Next;|Export to Excel...;"
              "Import from Excel...;|Show Image;Copy the List's Query;");
    GetLangTable().SetLanguage(936, FALSE);
    const std::string chinese = shape();
    // Set back before the check, so English is in force again whatever the check finds.
    GetLangTable().SetLanguage(437, FALSE);
    // The bars on both sides show that the two workbook items form a group of their own in Chinese
    // too.
    EXPECT_NE(chinese.find("|导出到 Excel...;从 Excel 导入...;|"), std::string::npos)
        << chinese;
}

} // namespace

namespace
{

// Whether the header band of the grid, as it is on the screen, holds dark
// (caption) pixels.
bool HeaderShowsText(CDLDBGrid& grid)
{
    ::UpdateWindow(::GetAncestor(grid.m_hWnd, GA_ROOT));
    HDC hdc = ::GetDC(grid.m_hWnd);
    bool bText = false;
    // Scans a strip of 200 by 18 pixels from the left edge, starting at y 4, and both loops stop
    // at the first dark pixel.
    for (int y = 4; y < 22 && !bText; ++y)
        for (int x = 0; x < 200 && !bText; ++x)
        {
            const COLORREF c = ::GetPixel(hdc, x, y);
            // Black adds up to 0 and counts as text, while a middle grey of 128 gives 384 and does
            // not. A point outside the drawable area reads as CLR_INVALID, whose parts add up to
            // 765, so it never counts.
            bText = GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
        }
    ::ReleaseDC(grid.m_hWnd, hdc);
    return bText;
}

// A new sheet (a title, nothing else) opened: the right-click menu's
// "Setup Grid" popup reaches the sheet's columns, and a sheet that has no
// SELECT yet says where to give it one.
// Columns come from the sheet's query: on a sheet without one, Insert
// Column says to give the query first and asks for no name; once the query
// is there a column takes its field, and a name the query lacks is told
// once, not once per row.
TEST_P(DataSheetTest, ANewSheetGetsColumnsFromTheSetupGridPopupOnceItHasAQuery)
{
    Materials();
    Build().Row("INSERT INTO _vqys_DataSheetList(Title) VALUES('Fresh')");
    CBasicListViewEx* pList = OpenDataSheet("Fresh");
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetGrid()->GetFieldCount(), 0);
    // The starting point for the same check further down: no dark pixels now, so those found later
    // come from the new column's caption.
    EXPECT_FALSE(HeaderShowsText(*pList->GetGrid()));
    // Drops what opening the sheet reported, so that the counts below cover just the chosen
    // commands.
    TakeBoxes();

    // Right-click, Setup Grid, the n-th item of its popup.
    auto choose = [&](int nItem)
    {
        // Read through pList on each call. The list is opened again halfway through the test, and
        // a grid remembered from before would then be the wrong one.
        CDLDBGrid& grid = *pList->GetGrid();
        CRect rc;
        grid.GetClientRect(&rc);
        // The sheet has no columns yet, hence no cell to aim at, so the click goes to the middle
        // of the grid's client area.
        const POINT at = ClientToScreenPoint(grid.m_hWnd, rc.CenterPoint());
        MouseMove(at);
        MouseDown(at, MouseButton::Right);
        MouseUp(at, MouseButton::Right);
        PressKey(VK_DOWN);
        PressKey(VK_RIGHT);
        // Opening the submenu highlights its first item, so no further Down picks item 0 and two
        // pick item 2.
        for (int i = 0; i < nItem; ++i)
            PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        // The clicks and keys above are handled here, and the menu is opened, walked and closed
        // inside this call.
        Pump();
        RunUntilIdle();
    };
    auto typeField = [&](const char* pszName)
    {
        m_dialogs.Push(
            [pszName](CDialog* p)
            {
                // The name is captured by value because this runs later, when typeField has
                // already returned.
                p->SetDlgItemText(IDC_INPUT_EDIT, pszName);
                p->SendMessage(WM_COMMAND, IDOK, 0);
            });
    };
    const auto fieldRows = [&]
    { return Text("SELECT COUNT(*) FROM _vqys_DataSheetList_Fields WHERE DSheetTitle='Fresh'"); };

    for (int nItem : {1, 2}) // AddFieldBeforeFocused, AddFieldAfterFocused
    {
        SCOPED_TRACE(nItem);
        choose(nItem);
        // The log lists the dialogs shown so far; empty means the command stopped before asking
        // for a field.
        EXPECT_TRUE(m_dialogs.GetLog().empty()) << "no field name is asked";
        // Takes the boxes out, so the second round again counts from none.
        auto boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("has no SQL yet"), std::string::npos) << boxes[0];
        EXPECT_EQ(fieldRows(), "0");
    }
    choose(0); // Grid Properties: a list has none, and says where to look
    auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Properties"), std::string::npos) << boxes[0];

    // The sheet gets its query and is opened again.
    Exec("UPDATE _vqys_DataSheetList SET SQLStament='SELECT * FROM Mate', TableName='Mate', "
         "OrderBy='Code' WHERE Title='Fresh'");
    // The open list still works with the row as it was read before, so the new query needs a fresh
    // list, and pList must point to that one.
    pList = OpenDataSheet("Fresh");
    ASSERT_NE(pList, nullptr);
    TakeBoxes();
    typeField("Code");
    choose(2);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    CDLDBGrid* pGrid = pList->GetGrid();
    ASSERT_EQ(pGrid->GetFieldCount(), 1);
    EXPECT_EQ(pGrid->GetFieldName(0), "Code");
    EXPECT_TRUE(HeaderShowsText(*pGrid)) << "the new column's caption is drawn at once";
    EXPECT_EQ(GridColumn(*pGrid, 0), (std::vector<std::string>{"B01", "B02", "N01", "W01"}));

    // A field the query lacks: named once, its column empty.
    typeField("Nonsense");
    choose(2);
    boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "one box, not one per row";
    EXPECT_NE(boxes[0].find("Nonsense"), std::string::npos) << boxes[0];
    ASSERT_EQ(pGrid->GetFieldCount(), 2);
    // Looked up by name, since where the new column lands depends on the current column.
    EXPECT_EQ(GridColumn(*pGrid, pGrid->GetFieldIndex("Nonsense")),
              (std::vector<std::string>{"", "", "", ""}));
    // The unknown field empties just its own column; the rows and the good column keep their
    // values.
    EXPECT_EQ(GridColumn(*pGrid, pGrid->GetFieldIndex("Code")),
              (std::vector<std::string>{"B01", "B02", "N01", "W01"}));
    // Refreshing the list does not tell it again.
    pGrid->Requery();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

} // namespace

namespace
{

// A sheet opened before its columns are set up runs its query all the same:
// a faulty one (refused when read, or failing only as its rows are fetched)
// gets the short message, its statement goes to the log only, and a sheet
// with no query at all is told where to give it one.
TEST_P(DataSheetTest, ASheetWithoutColumnsTellsAFaultyOrMissingQueryWhenOpened)
{
    // The rows are needed as well as the table: the overflowing query below fails only when a row
    // is calculated.
    Materials();
    struct Case
    {
        const char* sql;
        const char* box; // the start of the one box; null: none
        // A piece of the statement expected in the log. Null, the default, skips that check, as
        // for sheets that have no statement to log.
        const char* logged = nullptr;
    };
    // The first query misspells a column and is refused outright. The second asks for the absolute
    // value of the smallest 64-bit integer, -9223372036854775808; the result would be one more
    // than the largest, 9223372036854775807, so it fails as rows are fetched. The order counts,
    // because the third and fourth boxes name their sheets by number.
    const Case cases[] = {
        {"SELECT Code, Nmae FROM Mate", "The database reported an error.", "Nmae"},
        {"SELECT Code, abs(-9223372036854775807 - 1) AS Big FROM Mate",
         "The database reported an error.", "abs(-9223372036854775807"},
        {"", "Data sheet 'Sheet 2' has no SQL yet."},
        {"  ", "Data sheet 'Sheet 3' has no SQL yet."},
        {"SELECT Code, Name FROM Mate", nullptr},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        // Gives Sheet 0 to Sheet 4 in the order of the cases, which is why the two without a query
        // expect 'Sheet 2' and 'Sheet 3'.
        const std::string title = "Sheet " + std::to_string(n++);
        Build().Row("INSERT INTO _vqys_DataSheetList(Title, SQLStament, TableName, OrderBy, "
                    "KeyFieldList) VALUES(?, ?, 'Mate', 'Code', 'Code')",
                    {_variant_t(title.c_str()), _variant_t(c.sql)});
        // Emptied in each round, so a match in the log can only come from this sheet.
        ClearDatabaseLog();
        CBasicListViewEx* pList = OpenDataSheet(title.c_str());
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->GetGrid()->GetFieldCount(), 0);
        const std::vector<std::string> boxes = Boxes();
        if (!c.box)
        {
            EXPECT_EQ(boxes, std::vector<std::string>{});
            // An open recordset shows that the query did run, although there is no column to
            // display its rows.
            EXPECT_TRUE(pList->GetGrid()->GetRecordset().IsOpen());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        // Position 0 means the box begins with the expected text; what follows it is left open.
        EXPECT_EQ(boxes[0].find(c.box), 0u) << boxes[0];
        // Each faulty statement names this table, so finding the word would mean that the
        // statement had leaked into the message.
        EXPECT_EQ(boxes[0].find("Mate"), std::string::npos) << "no statement in the box";
        if (c.logged)
        {
            EXPECT_NE(DatabaseLogText().find(c.logged), std::string::npos) << DatabaseLogText();
        }
    }
}

} // namespace
