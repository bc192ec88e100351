// The grid's sort cycle, totals line, context menu and commands, copying,
// and the column state saved in the profile.
#include "GridTest.h"

#include "common/LanguageTable.h"

#include "platform/base/WinApp.h"
#include "platform/win/wm/Clipboard.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/res/Menu.h"

namespace
{

CString ClipboardText()
{
    CString text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT))
    {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

} // namespace

TEST_F(GridTest, HeaderClicksCycleTheSortOfAReadOnlyGrid)
{
    CTestGrid& g = MakeGrid(2, FALSE);
    g.AddField("Note", "Note", GridFieldNotes, 60, 0, "Mate.Note", 0, 0, 0, nullptr, "Mate");
    const int y = 10;
    auto header = [&](int nCol) { return CellPoint(0, nCol).x; };
    const std::pair<int, int> cycle[] = {{1, 1}, {1, 0}, {-1, 1}, {1, 1}};
    for (const auto& expected : cycle)
    {
        Click(header(1), y);
        EXPECT_EQ(g.GetSortColumn(), expected.first);
        EXPECT_EQ(g.GetSortAscending(), expected.second);
    }
    Click(header(2), y); // another column starts ascending
    EXPECT_EQ(g.GetSortColumn(), 2);
    EXPECT_EQ(g.GetSortAscending(), 1);
    EXPECT_EQ(g.GetCurRow(), -1); // the column is current, no row
    EXPECT_EQ(g.GetCurCol(), 2);

    // A notes column refuses, and clears the sort when it was sorted.
    Click(header(3), y);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_STREQ(m_boxes.GetLast().strText, "Notes field can't be sort!");
    EXPECT_EQ(g.GetSortColumn(), 2);
    g.SetSortState(3, 1);
    Click(header(3), y);
    EXPECT_EQ(g.GetSortColumn(), -1);
    EXPECT_EQ(g.GetCurCol(), 3);

    // An editable grid's header only makes the column current.
    g.SetReadOnly(FALSE);
    Click(header(1), y);
    EXPECT_EQ(g.GetSortColumn(), -1);
    EXPECT_EQ(g.GetCurCol(), 1);
    EXPECT_EQ(g.GetCurRow(), -1);
}

// The totals line adds up only what adds up: shown quantities and amounts;
// never a price, a rate, a code or a count of days, nor a hidden column.
TEST_F(GridTest, TotalsAddOnlyTheShownQuantitiesAndAmounts)
{
    CTestGrid& g = MakeGrid(0);
    g.AddField("SubTotal", "SubTotal", GridFieldTotalMoney, 60, 1, "", 0, 0, 0, nullptr, "");
    g.AddField("Price", "Price", GridFieldMoney, 60, 1, "", 0, 0, 0, nullptr, "");
    g.AddField("Rate", "Rate", GridFieldDouble, 60, 1, "", 0, 0, 0, nullptr, "");
    g.AddField("Cost", "Cost", GridFieldTotalMoney, 60, 1, "", 1, 0, 0, nullptr, ""); // hidden
    g.AddField(GridColumnRow{"FromType", "", "FromType", GridFieldNumber, 60, 1, 0, 0, 0, nullptr,
                             "", ColumnSum::Never});
    const char* cells[][6] = {{"1,234.5", "12,345,678.91", "2", "0.5", "9", "1"},
                              {"", "", "", "", "", ""},
                              {"abc", "0", "1", "0.25", "9", "2"}};
    for (const auto& c : cells)
    {
        CDLGridRow* pRow = g.AddRow();
        for (int i = 0; i < 6; ++i)
            pRow->arrCells[2 + i] = c[i];
    }
    g.GetRow(1)->nState = GridRowDeleted; // every row counts, whatever its state
    g.GetRow(1)->arrCells[2] = "1";
    CString text;
    g.GetTotalText(text);
    EXPECT_STREQ(text, "Total: Qty:1,235.50 SubTotal:12,345,678.91");

    // Empty cells sum to zero; no totalled column leaves the word alone.
    for (int i = 0; i < 3; ++i)
        g.SetCellText(i, 2, "");
    g.GetTotalText(text);
    EXPECT_STREQ(text, "Total: Qty:0.00 SubTotal:12,345,678.91");
    g.RemoveAllFields();
    g.AddField("Name", "Name", GridFieldString, 60, 0, "", 0, 0, 0, nullptr, "");
    g.AddField("Price", "Price", GridFieldMoney, 60, 1, "", 0, 0, 0, nullptr, "");
    g.GetTotalText(text);
    EXPECT_STREQ(text, "Total:");
}

TEST_F(GridTest, ContextMenuItemsAndTheOwnersOwnMenu)
{
    CTestGrid& g = MakeGrid(2, FALSE);
    auto rightClick = [&]
    {
        m_host.Clock().Advance(1000);
        const POINT at = ClientToScreenPoint(g.m_hWnd, CellPoint(1, 1));
        MouseMove(at);
        MouseDown(at, MouseButton::Right);
        MouseUp(at, MouseButton::Right);
        PressKey(VK_ESCAPE);
        Pump();
    };
    rightClick();
    EXPECT_EQ(g.GetCurRow(), 1); // the right button moved the current cell
    const std::vector<CString> items = {
        "Add Row",           "Delete Sel Row",     "Copy", "Find", "FindNext", "-",
        "Export to Excel...", "Import from Excel..."};
    ASSERT_EQ(m_parent.m_menuItems.size(), items.size());
    // The menu shows each item in the language loaded, whichever an earlier
    // test of the run left.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_STREQ(m_parent.m_menuItems[i],
                     items[i] == "-" ? items[i] : GetLangTable().GetString(items[i]));
    const std::vector<BOOL> readOnly = {FALSE, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE};
    EXPECT_EQ(m_parent.m_menuEnabled, readOnly);
    EXPECT_EQ(m_parent.Of(static_cast<UINT>(NM_RCLICK)).size(), 1u);

    g.SetReadOnly(FALSE);
    rightClick();
    const std::vector<BOOL> editable(items.size(), TRUE);
    EXPECT_EQ(m_parent.m_menuEnabled, editable);

    // An owner that shows its own menu gets no second one.
    m_parent.m_menuItems.clear();
    m_parent.m_rclickAnswer = 1;
    rightClick();
    EXPECT_TRUE(m_parent.m_menuItems.empty());
}

// A record-list parent enables the import item of a read-only grid.
class CListParentWnd : public CGridParentWnd, public IGridListOwner
{
};

TEST_F(GridTest, ImportIsOfferedUnderARecordList)
{
    CListParentWnd list;
    list.CreateEx(0, AfxRegisterWndClass(0), "list", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                  nullptr);
    CTestGrid g;
    ASSERT_TRUE(g.Create(CRect(0, 0, 300, 200), &list, 5));
    g.AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "");
    CMenu menu;
    menu.CreatePopupMenu();
    g.OnBuildContextMenu(&menu);
    EXPECT_FALSE(menu.GetMenuState(ID_GRID_IMPORT_EXCEL, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(ID_GRID_ADD_ROW, MF_BYCOMMAND) & MF_GRAYED);
    g.DestroyWindow();
    list.DestroyWindow();
}

TEST_F(GridTest, CommandsOfTheGrid)
{
    CTestGrid& g = MakeGrid(2);
    g.SetCurCell(0, 1);
    g.SendMessage(WM_COMMAND, ID_GRID_ADD_ROW, 0);
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.GetCurRow(), 2);
    g.SendMessage(WM_COMMAND, ID_GRID_ADD_ROW, 0); // the last row is still blank
    EXPECT_EQ(g.GetRowCount(), 3);

    g.SelectRow(0, TRUE);
    g.SendMessage(WM_COMMAND, ID_GRID_DELETE_SEL_ROWS, 0);
    EXPECT_EQ(g.GetRowState(0), GridRowDeleted);

    // Commands of the parent's own items go on to the parent.
    g.SendMessage(WM_COMMAND, 4750, 0);
    g.SendMessage(WM_COMMAND, ID_GRID_PARENT_LAST, 0);
    EXPECT_EQ(m_parent.m_commands, (std::vector<UINT>{4750, ID_GRID_PARENT_LAST}));

    // Copy puts the current cell's text on the clipboard.
    m_app.m_pMainWnd = &m_parent;
    g.SetCurCell(1, 1);
    g.OnEditCopy();
    EXPECT_STREQ(ClipboardText(), "Name 2");
    m_app.m_pMainWnd = nullptr;
}

TEST_F(GridTest, TheColumnStateIsSavedPerTitleGridClassAndParentClass)
{
    CTestGrid& g = MakeGrid(1);
    EXPECT_STREQ(g.GetStateName(), "ItemsCDLGridCGridParentWnd");
    g.SetSortState(2, 0);
    g.DestroyWindow();

    BYTE* pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(m_app.GetProfileBinary("DLDBGrids", "ItemsCDLGridCGridParentWnd", &pData, &nBytes));
    std::unique_ptr<BYTE[]> owned(pData);
    ASSERT_EQ(nBytes, 8u);
    const BYTE expected[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(pData, pData + 8), std::vector<BYTE>(expected, expected + 8));

    // A grid of the same class and title under a parent of another class
    // keeps its own state; one under the same class shares it.
    COtherParentWnd other;
    other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                   nullptr, nullptr);
    auto fresh = [](CWnd* pParent)
    {
        auto p = std::make_unique<CTestGrid>();
        p->Create(CRect(0, 0, 300, 200), pParent, 7, "Items");
        p->AddField("Code", "Code", GridFieldString, 80, 0, "", 0, 0, 0, nullptr, "");
        p->LoadColumnState();
        return p;
    };
    auto pOther = fresh(&other);
    EXPECT_EQ(pOther->GetSortColumn(), -1);
    pOther->SetSortState(0, 1);
    pOther->DestroyWindow();
    auto pSame = fresh(&m_parent);
    EXPECT_EQ(pSame->GetSortColumn(), 2);
    EXPECT_EQ(pSame->GetSortAscending(), 0);
    pSame->DestroyWindow();
    pOther = fresh(&other);
    EXPECT_EQ(pOther->GetSortColumn(), 0);
    EXPECT_EQ(pOther->GetSortAscending(), 1);
    pOther->DestroyWindow();
    other.DestroyWindow();
}
