// The class library's control objects over their windows: creation by
// class name, owner drawing reflected to the object, the scroll bar handed
// to the parent's handler, statics with pictures, and the edit's calls.
#include "WindowClassName.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/ScrollBarCtrl.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ResourceImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Creates control objects under one popup parent and checks them through their own methods,
// through raw messages and through what comes back by reflection. The small classes here are
// recorders: the button and the item controls note the owner-draw calls routed back to them by the
// parent, and the parent class notes the scroll bar object its handler is given. Painting waits
// for the message loop or UpdateWindow, so the tests run one of them before they look at draw
// counts or notes.
class CDrawnButton : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_draws;
        m_state = lpDrawItemStruct->itemState;
    }
    int m_draws = 0;
    UINT m_state = 0;
};

// An owner-drawn list or combo box object that notes the reflected
// messages: "measure:<item>", "draw:<item>", "compare", "delete:<data>".
template <typename Base> class CNotedItems : public Base
{
public:
    // One list for the four handlers, so a test can compare the order between them as well as the
    // calls.
    std::vector<std::string> m_notes;

    // The cast to int makes the unsigned ID of a combo box's selection field print as -1. The
    // height has to be filled in here, as the control takes it from the structure.
    void MeasureItem(LPMEASUREITEMSTRUCT p) override
    {
        m_notes.push_back("measure:" + std::to_string(static_cast<int>(p->itemID)));
        p->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT p) override
    {
        m_notes.push_back("draw:" + std::to_string(static_cast<int>(p->itemID)));
    }
    // Orders by item data, so 3 goes before 7. Equal data counts as greater, because 0 is not
    // returned.
    int CompareItem(LPCOMPAREITEMSTRUCT p) override
    {
        m_notes.push_back("compare");
        return p->itemData1 < p->itemData2 ? -1 : 1;
    }
    void DeleteItem(LPDELETEITEMSTRUCT p) override
    {
        m_notes.push_back("delete:" + std::to_string(p->itemData));
    }
};

// The starting code 99 is none of the SB_ codes, so a handler that was not called can be told from
// one that got SB_LINELEFT, which is 0.
class CScrolledParent : public CWnd
{
public:
    CScrollBar* m_from = nullptr;
    UINT m_code = 99;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
    {
        // A click ends with SB_ENDSCROLL, which would overwrite the code the test wants to see;
        // the bar object is noted in either case.
        if (nSBCode != SB_ENDSCROLL) m_code = nSBCode;
        m_from = pScrollBar;
    }
    DECLARE_MESSAGE_MAP()
};

// OnHScroll is found through this map and not through a virtual call; without the entry WM_HSCROLL
// would pass it by.
BEGIN_MESSAGE_MAP(CScrolledParent, CWnd)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

} // namespace

// The host is declared before the parent, so it exists when the constructor creates the window and
// is destroyed after the parent object.
class ControlObjects : public ::testing::Test
{
protected:
    ControlObjects()
    {
        m_parent.CreateEx(0, AfxWndClassName(), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                          nullptr, nullptr);
    }

    HeadlessHost m_host;
    CScrolledParent m_parent;
};

TEST_F(ControlObjects, EachObjectMakesItsClassOfWindow)
{
    CEdit edit;
    CButton button;
    CStatic label;
    CScrollBar bar;
    ASSERT_TRUE(
        edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 34), &m_parent, 1));
    ASSERT_TRUE(button.Create("&OK", WS_CHILD | WS_VISIBLE, CRect(10, 40, 90, 64), &m_parent, 2));
    ASSERT_TRUE(label.Create("Name", WS_CHILD | WS_VISIBLE, CRect(10, 70, 90, 90), &m_parent));
    ASSERT_TRUE(
        bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 100, 200, 116), &m_parent, 4));
    EXPECT_EQ(ClassOf(edit.m_hWnd), "Edit");
    EXPECT_EQ(ClassOf(button.m_hWnd), "Button");
    EXPECT_EQ(ClassOf(label.m_hWnd), "Static");
    EXPECT_EQ(ClassOf(bar.m_hWnd), "ScrollBar");
    // No ID was passed to Create, and a static's default is 0xFFFF.
    EXPECT_EQ(label.GetDlgCtrlID(), 0xFFFF);
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
}

TEST_F(ControlObjects, OwnerDrawingComesBackToTheButtonObject)
{
    CDrawnButton button;
    button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 34), &m_parent, 5);
    RunUntilIdle();
    EXPECT_EQ(button.m_draws, 1);
    // Changing the highlight invalidates the button, so the next run of the loop gives the second
    // draw, now with ODS_SELECTED.
    button.SetState(TRUE);
    RunUntilIdle();
    EXPECT_EQ(button.m_draws, 2);
    EXPECT_EQ(button.m_state & ODS_SELECTED, static_cast<UINT>(ODS_SELECTED));
    EXPECT_EQ(button.GetState() & BST_PUSHED, static_cast<UINT>(BST_PUSHED));
}

TEST_F(ControlObjects, OwnerDrawnItemsComeBackToTheListAndComboObjects)
{
    CNotedItems<CComboBox> combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                     CRect(10, 10, 160, 120), &m_parent, 6));
    // Without CBS_HASSTRINGS the lParam is not a string but the item's data itself. The second add
    // needs a single comparison, 3 against 7, which puts 3 first.
    combo.SendMessage(CB_ADDSTRING, 0, 7);
    combo.SendMessage(CB_ADDSTRING, 0, 3);
    EXPECT_EQ(combo.GetItemData(0), 3u) << "sorted by the object's CompareItem";
    combo.SetCurSel(0);
    // Paints at once, so that "draw:0" is noted before the items are deleted.
    combo.UpdateWindow();
    combo.ResetContent();
    // The fixed style measures the selection field (-1) and the list items (0) once each. The
    // deletions follow the sorted order, 3 and then 7.
    EXPECT_EQ(combo.m_notes, (std::vector<std::string>{"measure:-1", "measure:0", "compare",
                                                       "draw:0", "delete:3", "delete:7"}));

    CNotedItems<CListBox> list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE, CRect(200, 10, 300, 120),
                            &m_parent, 7));
    list.SendMessage(LB_ADDSTRING, 0, 5);
    list.DeleteString(0);
    // The variable style measures an item as it is added. Nothing paints between the add and the
    // delete, so no draw is expected.
    EXPECT_EQ(list.m_notes, (std::vector<std::string>{"measure:0", "delete:5"}));
}

TEST_F(ControlObjects, TheParentGetsTheScrollBarObject)
{
    CScrollBar bar;
    bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 100, 210, 116), &m_parent, 4);
    bar.SetScrollRange(0, 50);
    EXPECT_EQ(bar.SetScrollPos(20), 0);
    EXPECT_EQ(bar.GetScrollPos(), 20);
    SCROLLINFO si{};
    si.nPage = 11;
    // The mask names the page alone, so the range 0 to 50 and the position 20 stay as they were.
    si.fMask = SIF_PAGE;
    bar.SetScrollInfo(&si);
    // The last position that still fills a page is 50 - 11 + 1 = 40.
    EXPECT_EQ(bar.GetScrollLimit(), 40);
    // The bar is 200 wide, so client x 190 lies in the arrow at its right end.
    ClickClient(bar.m_hWnd, POINT{205 - 10 - 5, 8}); // the right arrow
    RunUntilIdle();
    EXPECT_EQ(m_parent.m_code, static_cast<UINT>(SB_LINERIGHT));
    EXPECT_EQ(m_parent.m_from, &bar);
    EXPECT_EQ(SendMessage(bar.m_hWnd, SBM_GETPOS, 0, 0), 20); // the parent moves it, not the bar
}

TEST_F(ControlObjects, StaticsHoldTheirPicture)
{
    CStatic icon;
    icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(10, 10, 42, 42), &m_parent, 8);
    ImagePixels px;
    px.width = px.height = 16;
    // The count has to match the size: 16 by 16 is 256 pixels.
    px.pixels.assign(256, 0xFF0000FFu);
    HICON h = CreateIconFromPixels(px);
    EXPECT_EQ(icon.SetIcon(h), nullptr);
    EXPECT_EQ(icon.GetIcon(), h);
    EXPECT_EQ(icon.SetBitmap(nullptr), nullptr); // an icon static takes no bitmap
    // Lets the static paint while the icon handle is still valid; the test made the icon and
    // destroys it itself.
    RunUntilIdle();
    DestroyIcon(h);

    CButton check;
    check.Create("", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_ICON, CRect(10, 50, 60, 70),
                 &m_parent, 9);
    HICON h2 = CreateIconFromPixels(px);
    EXPECT_EQ(check.SetIcon(h2), nullptr);
    EXPECT_EQ(check.GetIcon(), h2);
    RunUntilIdle();
    DestroyIcon(h2);
}

TEST_F(ControlObjects, TheEditsCallsAreItsMessages)
{
    CEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 34), &m_parent, 1);
    edit.SetWindowText("a long line of text that does not fit the edit's width");
    edit.SetSel(0, 0);
    // In a single-line edit this call gives the index of the first visible character, so it tells
    // how far the text is scrolled sideways.
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    const int end = edit.GetWindowTextLength();
    edit.SetSel(end, end); // scrolls the caret into view
    EXPECT_GT(edit.GetFirstVisibleLine(), 0);
    int start = -1, stop = -1;
    edit.GetSel(start, stop);
    EXPECT_EQ(start, end);
    // 0 to -1 selects the whole text, and the selection is still there when ReplaceSel runs below.
    edit.SetSel(0, -1, TRUE);
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(0, end)));
    // The limit applies to later input and does not shorten the longer text already there.
    edit.LimitText(10);
    EXPECT_EQ(edit.GetLimitText(), 10u);
    // Replaces the selected text; of the 13 characters the limit lets 10 in. TRUE makes the change
    // undoable, which CanUndo then confirms.
    edit.ReplaceSel("0123456789ABC", TRUE);
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "0123456789");
    EXPECT_TRUE(edit.CanUndo());
    edit.SetReadOnly();
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetPasswordChar('*');
    EXPECT_EQ(edit.GetPasswordChar(), static_cast<UINT>('*'));
    edit.SetMargins(5, 7);
    EXPECT_EQ(edit.GetMargins(), static_cast<DWORD>(MAKELONG(5, 7)));
    const CPoint p = edit.PosFromChar(1);
    // One pixel right of and two below the character's corner is still inside it, so the low word
    // gives back index 1.
    EXPECT_EQ(LOWORD(edit.CharFromPos(CPoint(p.x + 1, p.y + 2))), 1);
}
