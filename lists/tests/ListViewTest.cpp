// The record-list view on fresh accounts of each provider, headless: the
// rights over every command, the layout with and without a level tree, the
// type filter and the tree's condition, the initial update, the keyboard's
// quick find and the find box's text, the status and totals texts, the
// double click, the context menu and the close request.
#include "ListViewTest.h"

#include "common/win/WindowHelpers.h"
#include "lists/ListViewShared.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/wm/Clipboard.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/WinKeys.h"
#include "ui/bars/QuickFindNotify.h"

#include <algorithm>
#include <regex>

namespace
{

// Gives the clipboard's text, or an empty string when the clipboard can't be opened or holds no
// CF_TEXT. The memory block stays the clipboard's own, so it is locked and unlocked here but not
// freed.
CString ClipboardText()
{
    CString text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT))
    {
        // The assignment copies the characters while the block is locked; after GlobalUnlock and
        // CloseClipboard the pointer may no longer be read.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// A child's rectangle in its parent's client area, as "left,top,right,bottom".
std::string ChildRect(CWnd& parent, CWnd& child)
{
    CRect rc;
    // GetWindowRect answers in screen coordinates, so the result is turned into the parent's
    // client coordinates before it is compared.
    child.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

// Writes an expected rectangle in the same form as ChildRect, so that a failed comparison prints
// both as plain numbers. The third and fourth values are edges, not a width and a height.
std::string RectText(int left, int top, int right, int bottom)
{
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

// Lists a menu as "id text" per item and "-" per separator, in the menu's order, so that a whole
// menu can be compared in one step.
std::vector<std::string> MenuItems(CMenu& menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    {
        if (::IsMenuSeparator(menu, i))
        {
            items.push_back("-");
            continue;
        }
        CString strText;
        menu.GetMenuString(i, strText, MF_BYPOSITION);
        items.push_back(std::to_string(menu.GetMenuItemID(i)) + " " + strText.str());
    }
    return items;
}

// A transfer routine without effect. The menu test needs only that the pointer is set, since that
// decides whether Transfer is offered.
int TransferNothing(const CString&, CString&)
{
    return 0;
}

} // namespace

// ------------------------------------------------------------------ rights

TEST_P(ListViewTest, RightsGreyEachCommandByItsBitAndRightsNumberNoneGreysThemAll)
{
    SaleOrders(2);
    Materials();
    CSaleListView& sale = Open<CSaleListView>();
    CMateListView& mate = Open<CMateListView>();
    // Both lists get a current row first, because several commands are also grey without one. In
    // the loop below the rights bit is then what decides.
    sale.GetGrid()->SetCurCell(0, 0);
    mate.GetGrid()->SetCurCell(0, 0);

    // The rights bit of each rights-tested command.
    const std::vector<std::pair<UINT, int>> tested = {
        {41007, 3}, {41008, 4}, {41009, 0}, {41010, 1}, {41011, 0}, {41012, 0},
        {41013, 0}, {41014, 0}, {41019, 5}, {41020, 6}, {41031, 5}, {41032, 6},
        {41033, 0}, {41034, 0}, {41030, 0}, {57607, 0}, {57609, 0}};
    // One bit is held at a time. Bit 3 makes the byte 0x08, which may enable 41007 and nothing
    // else in the table; bits 2 and 7 belong to no entry, so in those two rounds the whole table
    // must be grey.
    for (int nBit = 0; nBit < 8; ++nBit)
    {
        SetRights(static_cast<BYTE>(1 << nBit));
        for (const auto& [nID, nNeeds] : tested)
        {
            const bool bFinish = nID == 41031 || nID == 41032;
            const bool bCheck = nID == 41019 || nID == 41020;
            EXPECT_EQ(IsEnabled(sale, nID), nNeeds == nBit) << nID << " bit " << nBit;
            // Finish and Unfinish only in a list of pages; Check and
            // Uncheck only with a check routine, which the materials lack.
            EXPECT_EQ(IsEnabled(mate, nID), nNeeds == nBit && !bFinish && !bCheck)
                << nID << " bit " << nBit;
        }
        // These two are not in the table: they must be enabled whichever single bit is held.
        EXPECT_TRUE(IsEnabled(sale, 41021));
        EXPECT_TRUE(IsEnabled(sale, 41035));
    }
    // Given a check routine, the tree list offers Check and Uncheck by their
    // bits.
    mate.m_pfnCheck = +[](LPCTSTR, const CString&, int) { return 1; };
    // Bit 5 makes the byte 0x20, which covers 41019 alone; 41020 needs bit 6, so it stays grey
    // although the check routine is now there.
    SetRights(static_cast<BYTE>(1 << 5));
    EXPECT_TRUE(IsEnabled(mate, 41019));
    EXPECT_FALSE(IsEnabled(mate, 41020));
    mate.m_pfnCheck = nullptr;

    // Rights number none: every rights-tested command greyed whatever the
    // employee holds; Refresh and Transfer stay.
    SetRights(0xFF);
    // With full rights in the whole array, no byte the view might read could grey a command. What
    // greys them below can then only be the number -1.
    for (int b = 0; b < CDBWinApp::kAllowmentSize; ++b)
        m_app.GetAllowment()[b] = 0xFF;
    sale.SetAllowmentNo(-1);
    for (const auto& [nID, nNeeds] : tested)
        EXPECT_FALSE(IsEnabled(sale, nID)) << nID;
    EXPECT_TRUE(IsEnabled(sale, 41021));
    EXPECT_TRUE(IsEnabled(sale, 41035));

    // The row-tested commands need a row; Unfilter needs a filter.
    sale.SetAllowmentNo(kRightsByte);
    // Both the selection and the current cell are taken away, because a selected row alone is
    // enough for most of these commands, as the next step shows. The rights byte still holds 0xFF,
    // so a missing row is the only reason left for grey.
    sale.GetGrid()->ClearSelection();
    sale.GetGrid()->SetCurCell(-1, -1);
    for (UINT nID : {41008u, 41010u, 41019u, 41020u, 41031u, 41032u})
        EXPECT_FALSE(IsEnabled(sale, nID)) << nID;
    // Selecting row 1 does not make it the current row. That separates the commands that work on
    // selected rows from 41010, which needs the current one.
    sale.GetGrid()->SelectRow(1, TRUE);
    for (UINT nID : {41008u, 41019u, 41020u, 41031u, 41032u})
        EXPECT_TRUE(IsEnabled(sale, nID)) << nID;
    EXPECT_FALSE(IsEnabled(sale, 41010)) << "Edit needs the current row";
    EXPECT_FALSE(IsEnabled(sale, 41015));
    sale.GetGrid()->FilterText = "Sale.Code='S1'";
    EXPECT_TRUE(IsEnabled(sale, 41015));
    // SendMessage returns after the command has run, so the filter can be checked at once without
    // pumping the queue.
    sale.SendMessage(WM_COMMAND, 41015);
    EXPECT_TRUE(sale.GetGrid()->FilterText.IsEmpty());
}

// ------------------------------------------------------------------ layout

TEST_P(ListViewTest, TreeIsAlways150PixelsWideAndAGridAloneCoversTheView)
{
    SaleOrders(2);
    Materials();
    CSaleListView& sale = Open<CSaleListView>();
    ASSERT_NE(sale.GetTree(), nullptr);
    ASSERT_EQ(sale.GetDlgItem(101), sale.GetTree());
    ASSERT_EQ(sale.GetDlgItem(100), sale.GetGrid());
    EXPECT_EQ(sale.m_ImageList.GetImageCount(), 2);
    // A data-entry view opened from the list reaches the same two windows.
    IRecordListParts& parts = sale;
    EXPECT_EQ(parts.GetListGridWnd(), sale.GetGrid());
    EXPECT_EQ(parts.GetListTreeWnd(), sale.GetTree());
    // The widths lie around the tree's 150 pixels: far above it, one pixel above, exactly on it,
    // and below it.
    const std::vector<CSize> sizes = {{880, 540}, {151, 40}, {150, 300}, {120, 90}, {1600, 900}};
    for (const CSize& size : sizes)
    {
        sale.MoveWindow(0, 0, size.cx, size.cy);
        CRect rcClient;
        sale.GetClientRect(&rcClient);
        const int cx = rcClient.Width();
        const int cy = rcClient.Height();
        EXPECT_EQ(ChildRect(sale, *sale.GetTree()), RectText(0, 0, 150, cy)) << size.cx;
        // The grid gets what the tree leaves, but never a negative width. A client width of 880
        // gives 880 - 150 = 730, a width of 151 gives 1, and a width of 120 gives 0: the grid then
        // sits empty at x = 150 while the tree keeps its full 150 pixels.
        const int nGridWidth = cx > 150 ? cx - 150 : 0;
        EXPECT_EQ(ChildRect(sale, *sale.GetGrid()), RectText(150, 0, 150 + nGridWidth, cy))
            << size.cx;
    }

    // The materials list makes no tree, so its grid must start at x = 0 and the interface must
    // answer null for the tree.
    CMateListView& mate = Open<CMateListView>();
    EXPECT_EQ(mate.GetTree(), nullptr);
    EXPECT_EQ(mate.GetDlgItem(101), nullptr);
    EXPECT_EQ(static_cast<IRecordListParts&>(mate).GetListTreeWnd(), nullptr);
    for (const CSize& size : sizes)
    {
        mate.MoveWindow(0, 0, size.cx, size.cy);
        CRect rcClient;
        mate.GetClientRect(&rcClient);
        const int cx = rcClient.Width();
        const int cy = rcClient.Height();
        EXPECT_EQ(ChildRect(mate, *mate.GetGrid()), RectText(0, 0, cx, cy)) << size.cx;
    }
}

// ------------------------------------------------------- type filter, tree

// Separators first, last or twice in a row go; a popup of 8 items (whose
// state's high byte reads as MF_SEPARATOR) stays where it is.
TEST(ListMenuSeparators, TidyingKeepsAPopupOfEightItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    HMENU hEight = ::CreatePopupMenu();
    // The count of eight matters: for an item that opens a popup, GetMenuState puts the number of
    // its items in the high byte, and 8 << 8 is 0x800, the value of MF_SEPARATOR. A test on that
    // flag alone would take this popup for a separator.
    for (UINT id = 1; id <= 8; ++id) ::AppendMenu(hEight, MF_STRING, id, "Item");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 100, "Open");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hEight), "Setup Grid");
    menu.AppendMenu(MF_SEPARATOR);
    ListViewShared::TidySeparators(menu);
    // Each separator adds "|" and each other item its text and ";". The menu goes in as separator,
    // Open, two separators, popup, separator; the first and last go and the double one becomes
    // single, which leaves "Open;|Setup Grid;".
    std::string shape;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
    {
        CString strText;
        menu.GetMenuString(i, strText, MF_BYPOSITION);
        shape += ::IsMenuSeparator(menu, i) ? std::string("|") : strText.str() + ";";
    }
    EXPECT_EQ(shape, "Open;|Setup Grid;");
    // Destroying a menu destroys the popups attached to it as well, so hEight needs no call of its
    // own.
    menu.DestroyMenu();
}

// A field that already names its table is taken as it is, and a plain one gets the table put
// before it. Without a field or a value the result is an empty text, which means no narrowing at
// all. Quotes inside the value are doubled, so 2' OR '1'='1 stays one literal that is compared as
// a whole.
TEST(ListTypeCondition, QualifiedByTheTableUnlessTheFieldIsAndEmptyWithoutAValue)
{
    const struct
    {
        const char* table;
        const char* field;
        const char* value;
        const char* condition;
    } cases[] = {
        {"Sale", "Sale.TypeCode", "2", " Sale.TypeCode='2' "},
        {"InOut", "TypeCode", "2", " InOut.TypeCode='2' "},
        {"InOut", "TypeCode", "", ""},
        {"InOut", "", "2", ""},
        {"InOut", "TypeCode", "2' OR '1'='1", " InOut.TypeCode='2'' OR ''1''=''1' "},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ListViewShared::TypeCondition(c.table, c.field, c.value), c.condition)
            << c.field << "=" << c.value;
}

// Two conditions narrow the rows independently: the grid's TypeCondition from the type value and
// its ListCondition from the selected tree item. The test changes one at a time and checks that
// the other still holds.
TEST_P(ListViewTest, TypeValueAndTreeLevelNarrowTheRows)
{
    SaleOrders(4);
    // T1 is the only order of type 2, and it belongs to C2 like the even-numbered orders. It would
    // show up under C2 below if selecting a customer dropped the type condition.
    Build().SaleOrder("T1", {.typeCode = "2", .custCode = "C2"});
    // Opened with a type value through the frame, as the menus open lists.
    auto* pSale = static_cast<CSaleListView*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CSaleListView), nullptr, "2", 1));
    ASSERT_NE(pSale, nullptr);
    CSaleListView& sale = *pSale;
    CDLDBGrid& g = *sale.GetGrid();
    EXPECT_STREQ(g.TypeCondition, " Sale.TypeCode='2' ");
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::string>{"T1"}));
    // An empty type value takes the condition away instead of looking for orders with an empty
    // type, so the four S orders and T1 make five rows.
    sale.SetTypeValueText("", TRUE);
    EXPECT_TRUE(g.TypeCondition.IsEmpty());
    EXPECT_EQ(GridColumn(g, 0).size(), 5u);
    // The number 1 must work like the text "1" and bring back the four orders of type 1.
    sale.SetTypeValue(1, TRUE);
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::string>{"S1", "S2", "S3", "S4"}));

    // The level under the root: the customer's orders only, with the type.
    CDLDBTreeCtrl& tree = *sale.GetTree();
    HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    HTREEITEM hC2 = nullptr;
    // The customers are direct children of the root, so a walk over its first level is enough to
    // find C2 by its code.
    for (HTREEITEM h = tree.GetChildItem(hRoot); h; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemCode(h) == "C2") hC2 = h;
    ASSERT_NE(hC2, nullptr);
    tree.SelectItem(hC2);
    Pump();
    EXPECT_FALSE(g.ListCondition.IsEmpty());
    // SaleOrders gives the even numbers to C2, hence S2 and S4. T1 is C2's too but has type 2, so
    // it stays out.
    EXPECT_EQ(GridColumn(g, 0), (std::vector<std::string>{"S2", "S4"}));
    // The root stands for no customer: selecting it empties the list condition, while the type
    // condition keeps the count at four instead of five.
    tree.SelectItem(hRoot);
    Pump();
    EXPECT_TRUE(g.ListCondition.IsEmpty());
    EXPECT_EQ(GridColumn(g, 0).size(), 4u);
}

// ----------------------------------------------------------- initial update

TEST_P(ListViewTest, InitialUpdateSetsTitlesAndKeepsTheCellOnlyWhenItStillFits)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    CDLDBGrid& g = *mate.GetGrid();
    CString strText;
    mate.GetWindowText(strText);
    EXPECT_STREQ(strText, "Materials");
    EXPECT_STREQ(mate.GetDocument()->GetTitle(), "Materials - Sample - Admin");
    ASSERT_EQ(GridColumn(g, 0).size(), 4u);

    g.SetCurCell(2, 1);
    // A second initial update loads the list again. Row 2 and column 1 still exist among four rows
    // and three columns, so the cell must come back.
    mate.OnInitialUpdate();
    EXPECT_EQ(g.GetCurRow(), 2);
    EXPECT_EQ(g.GetCurCol(), 1);

    // Fewer records than the remembered row: not restored.
    g.SetCurCell(3, 1);
    // W01 is the last material by code, so the delete leaves rows 0 to 2 and the remembered row 3
    // has no record any more. The column is then not restored either, although column 1 still
    // exists.
    Exec("DELETE FROM Mate WHERE Code='W01'");
    mate.OnInitialUpdate();
    EXPECT_NE(g.GetCurRow(), 3);
    EXPECT_NE(g.GetCurCol(), 1);

    // Fewer columns than the remembered column: not restored.
    g.SetCurCell(1, 2);
    // The columns are replaced by two, 0 and 1, so the remembered column 2 is gone. Row 1 still
    // exists, which leaves the column as the only reason not to restore the cell.
    g.RemoveAllFields();
    g.AddField("Code", "Code", GridFieldString, 80, 0, "Mate.Code", 0, 0, 0, nullptr, "Mate");
    g.AddField("Name", "Name", GridFieldString, 200, 0, "Mate.Name", 0, 0, 0, nullptr, "Mate");
    mate.OnInitialUpdate();
    EXPECT_NE(g.GetCurCol(), 2);
}

// A column's width comes from its content when the list opens, not from the width given to
// AddField, and is then left alone. A width set afterwards outlives the view.
TEST_P(ListViewTest, ColumnsTakeTheWidthOfTheFirstRowsOnceAndTheUsersWidthStays)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    CDLDBGrid& g = *mate.GetGrid();
    // Name was given 200 pixels; its widest text takes fewer.
    CClientDC dc(&g);
    // A text's extent depends on the font selected into the device context, so the grid's own font
    // has to be in it before measuring.
    CFont* pOld = dc.SelectObject(g.GetNormalFont());
    const int nLongest = dc.GetTextExtent(CString("O'Brien (a=b) OR x<>y")).cx;
    // The former font goes back in before the device context is released, so that the grid's font
    // isn't left selected in it.
    dc.SelectObject(pOld);
    const int nName = g.GetColumnWidth(1);
    EXPECT_EQ(nName, nLongest + CDLGrid::kFitPadding);
    for (int nCol = 0; nCol < 3; ++nCol)
        EXPECT_EQ(g.GetColumnWidthSource(nCol), ColumnWidthSource::Content) << nCol;

    // A refresh brings a longer name and leaves the view as it was.
    Exec("UPDATE Mate SET Name='A bolt whose name is longer than any other' WHERE Code='B01'");
    // The new name is longer than the one the column was fitted to. The text must change while the
    // width stays at nName, so columns don't jump under the user on a refresh.
    g.Requery();
    Pump();
    EXPECT_STREQ(g.GetCellText(0, 1), "A bolt whose name is longer than any other");
    EXPECT_EQ(g.GetColumnWidth(1), nName);

    // The width the user gives stays when the list opens again.
    g.SetColumnWidth(1, 333);
    // The view is closed so that the next Open builds a new one, which has to find the width again
    // by itself. From here on mate and g name the closed view; only again may be used.
    m_pFrame->CloseAllViews();
    Pump();
    CMateListView& again = Open<CMateListView>();
    EXPECT_EQ(again.GetGrid()->GetColumnWidth(1), 333);
    EXPECT_GT(again.GetGrid()->GetColumnWidth(0), 0);
    // The first column was not resized, so it must still take its width from the content: keeping
    // one column's width does not fix the others.
    EXPECT_EQ(again.GetGrid()->GetColumnWidthSource(0), ColumnWidthSource::Content);
}

// ---------------------------------------------------------------- keyboard

TEST_P(ListViewTest, TypedCharacterStartsTheQuickFindAndOtherKeysDoNot)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    CDLDBGrid& g = *mate.GetGrid();
    CEdit& box = m_pFrame->m_wndFind;
    auto boxText = [&]
    {
        CString str;
        box.GetWindowText(str);
        return str.str();
    };

    g.SetFocus();
    TypeText("A");
    Pump();
    // A typed capital A arrives in the box as a small a, and the focus moves along, so that the
    // next characters go straight into the box.
    EXPECT_EQ(boxText(), "a");
    EXPECT_EQ(::GetFocus(), box.m_hWnd);

    for (auto [vk, mods] : {std::pair<UINT, UINT>{'A', ModCtrl},
                            {'A', ModAlt},
                            {VK_F1, ModNone},
                            {VK_OEM_1, ModCtrl}})
    {
        // Each round starts with an empty box and the focus in the grid; otherwise a key that
        // wrongly started the find could hide behind the state of the round before.
        box.SetWindowText("");
        g.SetFocus();
        PressKey(vk, mods);
        Pump();
        EXPECT_EQ(boxText(), "") << vk << "+" << mods;
        EXPECT_EQ(::GetFocus(), g.m_hWnd) << vk << "+" << mods;
    }

    // A character that is no key press of its own goes in as typed.
    g.SetFocus();
    TypeText("螺");
    Pump();
    EXPECT_EQ(boxText(), "螺");

    // Without the box the keys are the grid's.
    box.DestroyWindow();
    g.SetFocus();
    TypeText("b");
    Pump();
    EXPECT_EQ(::GetFocus(), g.m_hWnd);
}

// Down must move the grid by one row whether the grid or the tree has the focus. A key both passed
// on and handled again would move two rows, so the rows 1 and then 2 also prove that it is handled
// once.
TEST_P(ListViewTest, ListKeysReachTheGridOnceFromAnywhereInTheView)
{
    SaleOrders(5);
    CSaleListView& sale = Open<CSaleListView>();
    CDLDBGrid& g = *sale.GetGrid();
    g.SetCurCell(0, 0);
    g.SetFocus();
    PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(g.GetCurRow(), 1);
    sale.GetTree()->SetFocus();
    PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(g.GetCurRow(), 2);
    // The grid moves although the focus stays in the tree: the key is handed over, not the focus.
    EXPECT_EQ(::GetFocus(), sale.GetTree()->m_hWnd);
}

// ------------------------------------------------------- find, status text

TEST_P(ListViewTest, FindBoxTextWithAQuoteAndOperatorsFindsExactlyTheRowsHoldingIt)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    CDLDBGrid& g = *mate.GetGrid();
    auto find = [&](UINT nCode, const char* pszText)
    {
        // The notification is built by hand with the bar's window and id, so the find can be tried
        // without typing in the box.
        QuickFindNotify notify{};
        notify.hdr.hwndFrom = m_pFrame->m_wndBar.m_hWnd;
        notify.hdr.idFrom = kQuickFindBarId;
        notify.hdr.code = nCode;
        notify.strText = pszText;
        // Old status texts are dropped before each find, so the single text counted at the end
        // belongs to the last one.
        m_pFrame->m_status.clear();
        mate.SendMessage(WM_NOTIFY, kQuickFindBarId, reinterpret_cast<LPARAM>(&notify));
        // The find may still be running when SendMessage returns, so the rows are read only after
        // it has ended.
        WaitForFind(g);
        return GridColumn(g, 0);
    };
    // The quote, the brackets, OR and <> are plain characters of the search text here. Only B02
    // holds the whole text; N01 shares just its first word.
    EXPECT_EQ(find(kQuickFindChanged, "O'Brien (a=b) OR x<>y"), (std::vector<std::string>{"B02"}));
    // Upper and lower case make no difference, so the small letters find both names with O'Brien
    // in them.
    EXPECT_EQ(find(kQuickFindNext, "o'brien"), (std::vector<std::string>{"B02", "N01"}));
    EXPECT_STREQ(g.FindText, "o'brien");

    // The find's end reaches the main window as the status text.
    ASSERT_EQ(m_pFrame->m_status.size(), 1u);
    // The text gives the row's place among the rows found, here 1 of 2, and four times in seconds.
    // The times differ from run to run, so only their form with three decimals is checked.
    const std::regex status(R"(1/2 \d+\.\d{3}s \d+\.\d{3}s \d+\.\d{3}s \d+\.\d{3}s)");
    EXPECT_TRUE(std::regex_match(m_pFrame->m_status[0], status)) << m_pFrame->m_status[0];
}

TEST_P(ListViewTest, StatusAndTotalsTextsGoToTheMainWindow)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    EXPECT_GE(mate.m_nOpenTime, 0);
    // The grid's rows loaded: the totals of the loaded rows, where a price
    // is no sum.
    ASSERT_FALSE(m_pFrame->m_gather.empty());
    EXPECT_EQ(m_pFrame->m_gather.back(), "Total:");
    EXPECT_STREQ(mate.m_sGatherText, "Total:");

    // Fixed times in milliseconds make the text predictable, and four different values show their
    // order: open, query, fill, find. So 1234 must read 1.234s and 5 must read 0.005s.
    mate.m_nOpenTime = 1234;
    mate.GetGrid()->QueryTime = 5;
    mate.GetGrid()->FillTime = 60;
    mate.GetGrid()->FindTime = 700;
    // Row 2 counts from zero, so the status shows it as 3 of 4.
    mate.GetGrid()->SetCurCell(2, 0);
    // The records are emptied after the cell has moved, so a text sent by the move itself is not
    // counted.
    m_pFrame->m_status.clear();
    m_pFrame->m_gather.clear();
    // The answers are not used. Asking for the state of these two commands runs their update
    // handlers, and those send the texts to the main window.
    IsEnabled(mate, ID_LIST_STATUS);
    IsEnabled(mate, ID_LIST_GATHER);
    EXPECT_EQ(m_pFrame->m_status, (std::vector<std::string>{"3/4 1.234s 0.005s 0.060s 0.700s"}));
    EXPECT_EQ(m_pFrame->m_gather, (std::vector<std::string>{"Total:"}));
}

// ------------------------------------------------------ mouse, menu, close

TEST_P(ListViewTest, DoubleClickOpensTheRecordUnlessTheHookTookItOrRightsLack)
{
    SaleOrders(2);
    CSaleListView& sale = Open<CSaleListView>();
    CDLDBGrid& g = *sale.GetGrid();
    g.EditorClass = RUNTIME_CLASS(CEditorStandIn);
    const struct
    {
        int hook;
        BYTE rights;
        bool opens;
    } cases[] = {{0, 0x00, false}, {0, 0x01, true},  {0, 0x02, true},
                 {0, 0xFC, false}, {1, 0x03, false}, {1, 0x00, false}};
    for (const auto& c : cases)
    {
        CSaleListView::s_nDblClickAnswer = c.hook;
        SetRights(c.rights);
        CEditorStandIn::s_opened.clear();
        // Row 1 holds the second order, so S2 is the code the editor must be opened on. Either of
        // bits 0 and 1 is enough for that; 0xFC holds the six other bits and opens nothing. A hook
        // answer of 1 stops the opening even with both bits held.
        g.SetCurCell(1, 0);
        g.NotifyParent(NM_DBLCLK);
        Pump();
        EXPECT_EQ(CEditorStandIn::s_opened,
                  c.opens ? std::vector<std::string>{"S2"} : std::vector<std::string>{})
            << "hook " << c.hook << " rights " << int(c.rights);
    }
}

// The items are checked in three ways: by calling BuildContextMenu, by sending the grid's message,
// and by a real right click with the mouse.
TEST_P(ListViewTest, ContextMenuHoldsTransferOnlyWithATransferRoutine)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    auto built = [&]
    {
        CMenu menu;
        menu.CreatePopupMenu();
        mate.BuildContextMenu(&menu);
        auto items = MenuItems(menu);
        menu.DestroyMenu();
        return items;
    };
    // The separator is added even when no item follows it. It is tidied away later, when the
    // complete popup is put together.
    EXPECT_EQ(built(), (std::vector<std::string>{"-"}));
    mate.m_pfnTransfer = TransferNothing;
    EXPECT_EQ(built(), (std::vector<std::string>{"-", "41035 Transfer"}));
    mate.m_sTransferText = "->Transmit to Sale Out";
    EXPECT_EQ(built(), (std::vector<std::string>{"-", "41035 ->Transmit to Sale Out"}));

    // The grid's message 1011 gets the same items; a null menu is ignored.
    CMenu menu;
    menu.CreatePopupMenu();
    mate.SendMessage(WM_GRID_BUILDMENU, 0, reinterpret_cast<LPARAM>(&menu));
    EXPECT_EQ(MenuItems(menu), (std::vector<std::string>{"-", "41035 ->Transmit to Sale Out"}));
    menu.DestroyMenu();
    mate.SendMessage(WM_GRID_BUILDMENU, 0, 0);
    // The two messages sent by hand have been counted as well. Starting again from zero lets the
    // check below show that the right click did not send this message.
    mate.m_record.nBuildMenus = 0;

    // A right click on a row shows one popup: the list's items, then the
    // grid's own (copy, find, Excel export and import); no second menu.
    CDLDBGrid& g = *mate.GetGrid();
    const CRect rc = g.GetCellRect(1, 1);
    const POINT at = ClientToScreenPoint(g.m_hWnd, rc.CenterPoint());
    MouseMove(at);
    MouseDown(at, MouseButton::Right);
    MouseUp(at, MouseButton::Right);
    // Escape ends the popup without choosing an item; an open menu would otherwise go on waiting
    // for input.
    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(mate.m_record.nPopups, 1);
    const std::vector<std::string>& items = mate.m_record.popupItems;
    // The next check takes the first three items, so a shorter list has to stop the test here.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(items.begin(), items.begin() + 3)),
              (std::vector<std::string>{"41035 ->Transmit to Sale Out", "-", "1008 Add Row"}))
        << "no separator first or twice";
    for (const char* pszGridItem :
         {"57634 Copy", "41011 Find", "1003 Export to Excel...", "1004 Import from Excel..."})
        EXPECT_NE(std::find(items.begin(), items.end(), pszGridItem), items.end()) << pszGridItem;
    EXPECT_EQ(mate.m_record.nBuildMenus, 0);
    // The right click also makes the clicked row the current one.
    EXPECT_EQ(g.GetCurRow(), 1);

    // An item of the grid's part runs in the grid: the last one copies the
    // grid's statement.
    CopyTextToClipboard("before");
    MouseDown(at, MouseButton::Right);
    MouseUp(at, MouseButton::Right);
    // In a popup with nothing selected yet, Up goes to the last item, and Return then runs it.
    PressKey(VK_UP);
    PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(mate.m_record.nPopups, 2);
    EXPECT_EQ(items.back(), "1012 Copy the List's Query");
    EXPECT_EQ(ClipboardText(), g.SQLText);
}

// The list doesn't close itself inside its own command: it posts a request, and the frame closes
// the view when its queue is run.
TEST_P(ListViewTest, ClosePostsTheCloseRequestToTheFrame)
{
    Materials();
    CMateListView& mate = Open<CMateListView>();
    // The count is one although the fixture has also set a back view, so the back view is not an
    // entry.
    ASSERT_EQ(m_pFrame->GetEntryCount(), 1);
    mate.SendMessage(WM_COMMAND, ID_LIST_CLOSE);
    EXPECT_EQ(m_pFrame->GetEntryCount(), 1) << "closed only when the request arrives";
    Pump();
    // The frame notes the request's two parameters and then passes the message on to its base
    // class, which removes the entry.
    EXPECT_EQ(m_pFrame->m_closeRequests, (std::vector<std::pair<WPARAM, LPARAM>>{{3, 0}}));
    EXPECT_EQ(m_pFrame->GetEntryCount(), 0);
}

FAB_BUSINESS_PROVIDERS(ListViewTest);
