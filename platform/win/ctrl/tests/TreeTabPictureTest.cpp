// A picture of trees and tabs, drawn headless and written to a PNG file
// (FAB_TREETAB_PNG names it; else the test's temporary folder): a tree with
// lines, buttons, images, several selected items and a label being edited,
// in English and Chinese; tabs on top, at the bottom, as buttons and owner
// drawn. A few pixels are checked.
#include "TreeTabTest.h"

#include "platform/win/gdi/SysColors.h"

#include <cstdlib>

namespace
{

// Two 16 x 16 pictures: a folder and a page.
HIMAGELIST MakeImages()
{
    // Holds two pictures that the items name by index: 0 is the folder, 1 the page. The strip is
    // both side by side, 32 x 16, so columns 0 to 15 become image 0 and columns 16 to 31 image 1.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    ImagePixels strip;
    strip.Allocate(32, 16, 0);
    const auto folder = MakePremultipliedPixel(255, 230, 180, 40);
    const auto page = MakePremultipliedPixel(255, 70, 120, 200);
    const auto paper = MakePremultipliedPixel(255, 245, 245, 250);
    // The folder fills columns 1 to 14 of rows 3 to 13. On row 3 only columns 1 to 6 are painted,
    // which leaves a tab sticking up at the left.
    for (int y = 3; y < 14; ++y)
        for (int x = 1; x < 15; ++x)
            strip.At(x, y) = (y == 3 && x > 6) ? 0 : folder;
    // The page has a one pixel frame at columns 19 and 28 and rows 1 and 14. Inside it, rows 3, 6,
    // 9 and 12 get a line from column 21 to 26, as if written on.
    for (int y = 1; y < 15; ++y)
        for (int x = 19; x < 29; ++x)
            strip.At(x, y) = (x == 19 || x == 28 || y == 1 || y == 14) ? page
                             : (y % 3 == 0 && x > 20 && x < 27)        ? page
                                                                       : paper;
    ImageList_AddPixels(list, strip);
    return list;
}

class TreeTabPicture : public TreeTabTest
{
protected:
    // The same index goes into iImage and iSelectedImage, because the tree draws the second one
    // for the selected item; without it the picture could change with the selection.
    HTREEITEM AddWithImage(HWND tree, const char* text, HTREEITEM parent, int image)
    {
        TVINSERTSTRUCT ins{};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        ins.item.pszText = const_cast<char*>(text);
        ins.item.iImage = ins.item.iSelectedImage = image;
        return reinterpret_cast<HTREEITEM>(
            SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    }
    // Sets the item's TVIS_SELECTED bit directly, not through TVM_SELECTITEM, so the caret stays
    // where it is and the items selected before stay selected. The mask keeps the other state bits
    // as they are.
    void Select(HWND tree, HTREEITEM item)
    {
        TVITEM tv{};
        tv.mask = TVIF_HANDLE | TVIF_STATE;
        tv.hItem = item;
        tv.state = tv.stateMask = TVIS_SELECTED;
        SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    }
    // Names must end with a null pointer, which stops the loop. The control id comes from y alone,
    // so the two tabs of one row share an id: 290 for y = 270 and 380 for y = 360.
    HWND FillTabs(DWORD style, int x, int y, const char* const* names, HIMAGELIST images)
    {
        HWND tab = MakeTab(style, x, y, 340, 70, 20 + y);
        if (images) SendMessage(tab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        for (int i = 0; names[i]; ++i)
        {
            TCITEM item{};
            item.mask = TCIF_TEXT | TCIF_PARAM | (images ? TCIF_IMAGE : 0);
            item.pszText = const_cast<char*>(names[i]);
            item.iImage = i % 2;
            // The owner drawn tabs rely on this: WM_DRAWITEM hands the value back as itemData, and
            // SinkProc draws it as a string. The text must therefore live as long as the control,
            // as the literals used here do.
            item.lParam = reinterpret_cast<LPARAM>(names[i]);
            SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&item));
        }
        // Index 1 is current in each control, and the accent bar checks at the end of the test ask
        // for the rectangle of that same tab.
        SendMessage(tab, TCM_SETCURSEL, 1, 0);
        return tab;
    }
};

TEST_F(TreeTabPicture, TreesAndTabsInEnglishAndChinese)
{
    // The sink starts at 640 x 480, too narrow here: the Chinese tree reaches x = 380 + 360 = 740.
    // Both windows grow, since a child is clipped to its parent.
    SetWindowPos(m_parent, nullptr, 0, 0, 760, 520, SWP_NOZORDER | SWP_NOMOVE);
    SetWindowPos(m_sink, nullptr, 0, 0, 760, 520, SWP_NOZORDER | SWP_NOMOVE);
    HIMAGELIST images = MakeImages();
    // TVS_SHOWSELALWAYS keeps the selection drawn once the focus has gone, which the colour checks
    // below need, and TVS_EDITLABELS is what allows TVM_EDITLABEL.
    const DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                        TVS_EDITLABELS | WS_BORDER;

    // English: several items selected, the caret's label being edited.
    HWND en = MakeTree(style, 10, 10, 350, 240, 7);
    SendMessage(en, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    HTREEITEM orders = AddWithImage(en, "Orders", TVI_ROOT, 0);
    HTREEITEM o1 = AddWithImage(en, "Order 1001 - steel brackets", orders, 1);
    HTREEITEM o2 = AddWithImage(en, "Order 1002 - hinges", orders, 1);
    AddWithImage(en, "Order 1003 - bolts", orders, 1);
    HTREEITEM stock = AddWithImage(en, "Stock", TVI_ROOT, 0);
    AddWithImage(en, "Warehouse A", stock, 0);
    HTREEITEM people = AddWithImage(en, "People", TVI_ROOT, 0);
    AddWithImage(en, "Someone", people, 1);
    SendMessage(en, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(orders));
    SendMessage(en, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(stock));
    SetFocus(en);
    // The click comes first because it moves the caret and makes its own selection; the two Select
    // calls then add to it.
    ClickItem(en, o1);
    Select(en, o2);
    Select(en, people);

    // Chinese: a selection without the focus, and a label being edited.
    HWND zh = MakeTree(style | TVS_FULLROWSELECT, 380, 10, 360, 240, 8);
    SendMessage(zh, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    HTREEITEM plan = AddWithImage(zh, "生产计划", TVI_ROOT, 0);
    HTREEITEM p1 = AddWithImage(zh, "一号车间 装配", plan, 1);
    AddWithImage(zh, "二号车间 喷涂", plan, 1);
    HTREEITEM store = AddWithImage(zh, "仓库", TVI_ROOT, 0);
    AddWithImage(zh, "原材料", store, 1);
    HTREEITEM edited = AddWithImage(zh, "客户订单", TVI_ROOT, 0);
    SendMessage(zh, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(plan));
    SendMessage(zh, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(p1));
    Select(zh, store);
    // The answer is the edit window over the label. Opening it takes the focus, so from here on
    // the English tree shows its selection without the focus.
    HWND edit =
        reinterpret_cast<HWND>(SendMessage(zh, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(edited)));
    ASSERT_NE(edit, nullptr);
    // Marks the whole old label, so that the typed text replaces it instead of being added to it.
    SendMessage(edit, EM_SETSEL, 0, -1);
    TypeText("新客户订单 New");
    RunUntilIdle();

    // Tabs.
    const char* top[] = {"General", "Materials", "Routing", nullptr};
    const char* bottom[] = {"常规", "物料清单", "工艺路线", nullptr};
    const char* buttons[] = {"Day 日", "Week 周", "Month 月", nullptr};
    const char* drawn[] = {"Owner 自绘", "Drawn 标签", nullptr};
    HWND tTop = FillTabs(TCS_FORCEICONLEFT, 10, 270, top, images);
    HWND tBottom = FillTabs(TCS_BOTTOM, 380, 270, bottom, images);
    FillTabs(TCS_BUTTONS, 10, 360, buttons, nullptr);
    HWND tDrawn = FillTabs(TCS_OWNERDRAWFIXED, 380, 360, drawn, nullptr);
    SendMessage(tDrawn, TCM_SETITEMSIZE, 0, MAKELPARAM(110, 28));
    RunUntilIdle();

    const char* env = std::getenv("FAB_TREETAB_PNG");
    // An empty variable counts as not set.
    const std::string path = env && *env ? env : ::testing::TempDir() + "treetab.png";
    UpdateWindow(m_parent);
    ASSERT_TRUE(SaveWindowImage(m_parent, path.c_str()));
    std::printf("tree and tab picture: %s\n", path.c_str());

    // Without the focus every selected item shows in the lighter accent.
    const COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    const RECT r1 = ItemRect(en, o1);
    const RECT r2 = ItemRect(en, o2);
    // One pixel in from the label's corner lies on the selection's fill, clear of the letters. The
    // item o1 was clicked and o2 only had its bit set, yet both must look the same.
    const COLORREF lighter = PixelAt(en, r2.left + 1, r2.top + 1);
    EXPECT_EQ(PixelAt(en, r1.left + 1, r1.top + 1), lighter);
    EXPECT_NE(lighter, accent);
    EXPECT_NE(lighter, GetSysColor(COLOR_WINDOW));
    // The current top tab has its accent bar; the bottom one at its foot.
    RECT tab{};
    SendMessage(tTop, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    EXPECT_EQ(PixelAt(tTop, (tab.left + tab.right) / 2, tab.top), accent);
    SendMessage(tBottom, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    // A rectangle's bottom is one past its last row, hence the - 1.
    EXPECT_EQ(PixelAt(tBottom, (tab.left + tab.right) / 2, tab.bottom - 1), accent);
    EXPECT_TRUE(IsWindowVisible(edit));
    // The line from Orders down to Stock passes the order rows.
    const int indent = static_cast<int>(SendMessage(en, TVM_GETINDENT, 0, 0));
    EXPECT_NE(PixelAt(en, indent / 2, (r1.top + r1.bottom) / 2), GetSysColor(COLOR_WINDOW));
    // Comes last because four controls share the list and draw from it; tree and tab controls
    // don't destroy a list set this way.
    ImageList_Destroy(images);
}

} // namespace
