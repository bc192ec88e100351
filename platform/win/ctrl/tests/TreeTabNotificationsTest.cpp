// What the tree view and tab controls tell their parent, as one table: the
// trigger, and the notifications the parent gets, in order, with their
// parameters; and a notification the control's own object takes through
// reflection, which the parent then never sees.
#include "TreeTabTest.h"

#include "platform/win/ctrl/Edit.h"
#include "platform/win/framework/WndMsgMap.h"
#include "platform/win/wm/HostInput.h"

namespace
{

// Runs one trigger at a time against a fresh tree or tab control and compares the notifications
// its parent received, in order, with an expected log. Tree and Tabs build a control with the
// focus and a known current item; the point helpers then find where to click on it. The first test
// goes through a table whose rows supply setup, action, expected log and, where needed, an answer.
// The second puts class library objects on the windows, so that a notification can be taken by the
// tree object before the parent's log sees it.
class TreeTabNotifications : public TreeTabTest
{
protected:
    HWND m_tree = nullptr;
    HTREEITEM a = nullptr, b = nullptr, b1 = nullptr;

    // Leaves the focus on the tree and the caret on A, which is why the caret changes in the table
    // start from "A+". The handles are replaced on each call, so values from an earlier tree must
    // not be kept.
    HWND Tree()
    {
        m_tree = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS, 10, 10, 200, 150);
        a = Add(m_tree, "A", TVI_ROOT, TVI_LAST, 1);
        b = Add(m_tree, "B", TVI_ROOT, TVI_LAST, 2);
        b1 = Add(m_tree, "B1", b, TVI_LAST, 21);
        SetFocus(m_tree);
        SendMessage(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
        RunUntilIdle();
        return m_tree;
    }
    // No tab is selected explicitly, and the table still expects changes to start from tab 0: the
    // first inserted tab becomes the current one.
    HWND Tabs()
    {
        HWND tab = MakeTab(0, 10, 200, 300, 120);
        for (int i = 0; i < 3; ++i)
        {
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>("tab");
            SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(&item));
        }
        SetFocus(tab);
        RunUntilIdle();
        return tab;
    }
    // Gives client coordinates and needs an item that has a row on the screen. The drag case
    // converts them, because the mouse helpers it uses take screen points.
    POINT LabelPoint(HTREEITEM item)
    {
        const RECT rc = ItemRect(m_tree, item);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    POINT TabPoint(HWND tab, int i)
    {
        RECT rc{};
        SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
};

TEST_F(TreeTabNotifications, EachTriggerTellsTheParentInOrder)
{
    struct Row
    {
        const char* what;
        std::function<HWND()> setup; // what it logs is dropped
        std::function<void(HWND)> act;
        Log want;
        // Null leaves the notifications without a special reply, so the control does what it does
        // by default.
        std::function<LRESULT(NMHDR*)> answer = nullptr;
        // Custom draw notes are logged only for rows that set this; otherwise any repaint would
        // add entries to the expected logs.
        bool draw = false;
    };
    // The clock step makes each call a click of its own, never the second half of a double click.
    auto click = [this](HWND h, POINT p, MouseButton button = MouseButton::Left)
    {
        m_host.Clock().Advance(1000);
        ClickClient(h, p, button);
        RunUntilIdle();
    };
    // The inner lambda copies the code because it is used long after this call has returned. The
    // comparison turns into 1 for the chosen notification, which refuses it, and 0 for the rest.
    auto refuse = [](UINT code)
    { return [code](NMHDR* hdr) -> LRESULT { return hdr->code == code; }; };

    // Points and handles are worked out inside the actions, not while the table is built. At that
    // time no tree exists yet, and LabelPoint would be asked about a null item.
    const Row rows[] = {
        {"tree: a click on another item",
         [&] { return Tree(); },
         [&](HWND) { click(m_tree, LabelPoint(b)); },
         {"TVN_SELCHANGING mouse A+ > B-", "TVN_SELCHANGED mouse A- > B+", "NM_CLICK"}},
        {"tree: a click on the caret item",
         [&] { return Tree(); },
         [&](HWND) { click(m_tree, LabelPoint(a)); },
         {"NM_CLICK"}},
        {"tree: a click below the items",
         [&] { return Tree(); },
         [&](HWND) {
             // B is collapsed, so just two rows are showing and this point near the bottom edge of
             // the tree hits neither. The click is still told, without a caret change.
             click(m_tree, POINT{20, 140});
         },
         {"NM_CLICK"}},
        {"tree: a refused click",
         [&] { return Tree(); },
         [&](HWND) { click(m_tree, LabelPoint(b)); },
         {"TVN_SELCHANGING mouse A+ > B-", "NM_CLICK"},
         refuse(TVN_SELCHANGING)},
        {"tree: a double click toggles after NM_DBLCLK",
         [&] { return Tree(); },
         [&](HWND)
         {
             // The clock moves once, before the pair, so the two clicks belong together. The first
             // one selects B and the second one expands it.
             m_host.Clock().Advance(1000);
             ClickClient(m_tree, LabelPoint(b));
             ClickClient(m_tree, LabelPoint(b));
             RunUntilIdle();
         },
         {"TVN_SELCHANGING mouse A+ > B-", "TVN_SELCHANGED mouse A- > B+", "NM_CLICK", "NM_DBLCLK",
          "TVN_ITEMEXPANDED expand B"}},
        {"tree: a right click",
         [&] { return Tree(); },
         [&](HWND) { click(m_tree, LabelPoint(b), MouseButton::Right); },
         {"NM_RCLICK"}},
        {"tree: Down",
         [&] { return Tree(); },
         [&](HWND) { PressKey(VK_DOWN); },
         {"TVN_SELCHANGING keyboard A+ > B-", "TVN_SELCHANGED keyboard A- > B+"}},
        {"tree: Right on a collapsed item, then Left",
         [&] { return Tree(); },
         [&](HWND)
         {
             // Down brings the caret to B first. Left then finds B expanded and collapses it, so
             // the caret stays there and no further change is told.
             PressKey(VK_DOWN);
             PressKey(VK_RIGHT);
             PressKey(VK_LEFT);
         },
         {"TVN_SELCHANGING keyboard A+ > B-", "TVN_SELCHANGED keyboard A- > B+",
          "TVN_ITEMEXPANDED expand B", "TVN_ITEMEXPANDED collapse B"}},
        {"tree: Enter", [&] { return Tree(); }, [&](HWND) { PressKey(VK_RETURN); }, {"NM_RETURN"}},
        {"tree: focus out and in",
         [&] { return Tree(); },
         [&](HWND)
         {
             SetFocus(m_sink);
             SetFocus(m_tree);
         },
         {"NM_KILLFOCUS", "NM_SETFOCUS"}},
        {"tree: the program moves the caret",
         [&] { return Tree(); },
         [&](HWND)
         { SendMessage(m_tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b)); },
         {"TVN_SELCHANGING unknown A+ > B-", "TVN_SELCHANGED unknown A- > B+"}},
        {"tree: the program expands, sets the drop target and sorts: nothing",
         [&] { return Tree(); },
         [&](HWND)
         {
             SendMessage(m_tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b));
             SendMessage(m_tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(b));
             SendMessage(m_tree, TVM_SORTCHILDREN, 0, 0);
         },
         {}},
        {"tree: deleting a branch",
         [&] { return Tree(); },
         [&](HWND) { SendMessage(m_tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b)); },
         {"TVN_DELETEITEM data 2", "TVN_DELETEITEM data 21"}},
        {"tree: label editing cancelled with Escape",
         [&] { return Tree(); },
         [&](HWND)
         {
             // The editor takes the focus, so Escape goes to it and the tree reports NM_KILLFOCUS.
             // The end of the edit is told before the focus comes back to the tree.
             SendMessage(m_tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(b));
             PressKey(VK_ESCAPE);
         },
         {"TVN_BEGINLABELEDIT B", "NM_KILLFOCUS", "TVN_ENDLABELEDIT B null", "NM_SETFOCUS"}},
        {"tree: a drag past the threshold",
         [&] { return Tree(); },
         [&](HWND)
         {
             const POINT p = ClientToScreenPoint(m_tree, LabelPoint(b));
             MouseMove(p);
             MouseDown(p);
             MouseMove(POINT{p.x + 15, p.y + 15});
             MouseUp(POINT{p.x + 15, p.y + 15});
         },
         {"TVN_BEGINDRAG B"}},
        {"tree: painting asks for custom draw",
         [&] { return Tree(); },
         [&](HWND)
         {
             // The answer asks for a closing stage at each item as well as for the whole control,
             // so the item notes come in pairs inside the outer one.
             InvalidateRect(m_tree, nullptr, TRUE);
             UpdateWindow(m_tree);
         },
         {"CD prepaint", "CD itemprepaint A", "CD itempostpaint A", "CD itemprepaint B",
          "CD itempostpaint B", "CD postpaint"},
         [](NMHDR* hdr) -> LRESULT
         {
             if (hdr->code != NM_CUSTOMDRAW) return 0;
             const auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
             return cd->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT
                                                     : CDRF_NOTIFYPOSTPAINT;
         },
         true},
        {"tree: painting with the default answer asks only once",
         [&] { return Tree(); },
         [&](HWND)
         {
             // Without a request for item stages in the first reply, the control paints the items
             // without telling the parent about them.
             InvalidateRect(m_tree, nullptr, TRUE);
             UpdateWindow(m_tree);
         },
         {"CD prepaint"},
         nullptr,
         true},
        {"tab: a click on another tab",
         [&] { return Tabs(); },
         [&](HWND t) { click(t, TabPoint(t, 2)); },
         {"TCN_SELCHANGING 0", "TCN_SELCHANGE 2", "NM_CLICK"}},
        {"tab: a refused click",
         [&] { return Tabs(); },
         [&](HWND t) { click(t, TabPoint(t, 2)); },
         {"TCN_SELCHANGING 0", "NM_CLICK"},
         refuse(TCN_SELCHANGING)},
        {"tab: a right click",
         [&] { return Tabs(); },
         [&](HWND t) { click(t, TabPoint(t, 1), MouseButton::Right); },
         {"NM_RCLICK"}},
        {"tab: Right",
         [&] { return Tabs(); },
         [&](HWND) { PressKey(VK_RIGHT); },
         {"TCN_SELCHANGING 0", "TCN_SELCHANGE 1"}},
        {"tab: the program's change: nothing",
         [&] { return Tabs(); },
         [&](HWND t) { SendMessage(t, TCM_SETCURSEL, 2, 0); },
         {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        HWND h = row.setup();
        // Drops what the setup logged, such as the caret's move to A, so the expected logs hold
        // the action's notes alone.
        Notes();
        // The answer must not be in place before setup has run: a row that refuses TVN_SELCHANGING
        // would otherwise also keep the caret from reaching A.
        m_answer = row.answer;
        m_logDraw = row.draw;
        row.act(h);
        RunUntilIdle();
        EXPECT_EQ(Notes(), row.want);
        // Cleared before the window is destroyed, and the log is emptied after that, so nothing
        // from this row reaches the next one.
        m_answer = nullptr;
        m_logDraw = false;
        DestroyWindow(h);
        RunUntilIdle();
        Notes();
    }
}

// A tree object that takes TVN_SELCHANGED itself.
class CReflectingTree : public CTreeCtrl
{
public:
    // Collects what the object's own handler received, apart from the parent's log, so the test
    // can tell which of the two got a notification.
    Log m_seen;

protected:
    // Runs in the tree's own object although the control sent the notification to its parent. The
    // text is looked up through the item handle in itemNew, the item that gains the caret.
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        m_seen.push_back(std::string("reflected ") +
                         TreeTabTest_ItemText(m_hWnd, nm->itemNew.hItem).GetString());
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

TEST_F(TreeTabNotifications, AReflectedNotificationGoesToTheControlsOwnObject)
{
    CWnd parent;
    // Reflection happens in the parent's message handling, so the parent window needs a class
    // library object too. What is not reflected still reaches the fixture's log.
    ASSERT_TRUE(parent.SubclassWindow(m_sink));
    CReflectingTree tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(10, 10, 200, 150), &parent, 7));
    HTREEITEM first = tree.InsertItem("one");
    tree.InsertItem("two");
    Notes();
    tree.SelectItem(first);
    EXPECT_EQ(tree.m_seen, Log{"reflected one"});
    // The map has an entry for TVN_SELCHANGED alone, so the announcement before it goes to the
    // parent as usual and the completed change is missing from this log.
    EXPECT_EQ(Notes(), Log{"TVN_SELCHANGING unknown none > one-"});
    EXPECT_EQ(tree.GetSelectedItem(), first);
    EXPECT_EQ(tree.GetItemText(first), CString("one"));
    // The label editor through the class library's calls.
    CEdit* pEdit = tree.EditLabel(first);
    ASSERT_NE(pEdit, nullptr);
    // The two objects are compared by window handle, not by address, so the check holds even if
    // the calls return different wrappers for one editor.
    EXPECT_EQ(tree.GetEditControl()->m_hWnd, pEdit->m_hWnd);
    pEdit->SetWindowText("uno");
    // FALSE means that the edit is not cancelled. Afterwards the tree has no editor any more,
    // which the next check confirms.
    EXPECT_TRUE(tree.EndEditLabelNow(FALSE));
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    tree.DestroyWindow();
    // The sink window belongs to the fixture and outlives this local object, so it has to be
    // detached before the object goes out of scope. The tree is destroyed first, while its parent
    // is still attached.
    parent.UnsubclassWindow();
}

} // namespace
