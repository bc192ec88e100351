// Dragging branches in the editable tree: drop kinds by hit zone, cursors,
// moving and copying, the right drag's menu, expanding while resting, and
// cancelling.
#include "EditTreeTest.h"

#include "platform/win/image/Icon.h"
#include "platform/win/wm/Cursor.h"

using TreeDrag = TreeTest;

namespace
{

// FALSE asks GetItemRect for the whole line rather than the text alone, so left lies in front of
// the indent. The result isn't looked at, so h must be showing, with its parents expanded.
CRect RowRect(const CTreeCtrl& t, HTREEITEM h)
{
    CRect rc;
    t.GetItemRect(h, &rc, FALSE);
    return rc;
}

} // namespace

TEST_F(TreeDrag, DropKindByHitZoneAndItsCursor)
{
    CTestEditTree& t = MakeEditTree();
    const CPoint fromD = LabelPoint(Item("D"));
    // The last argument, false, leaves the button down at the end of the path, so the drag is
    // still live for the checks below. Calls without it let go at the last point and drop there.
    Drag(fromD, {fromD + CPoint(0, -20)}, ModNone, MouseButton::Left, false);
    ASSERT_TRUE(t.IsDragging());
    const CRect row = RowRect(t, Item("B1"));
    CRect label;
    t.GetItemRect(Item("B1"), &label, TRUE);
    const int x = label.left + 3;
    // With a row from 20 to 38, mid is 29, 9 from either edge. From 20 to 37 it is 28, 8 from the
    // top and 9 from the bottom. Either way mid belongs to the upper half and mid + 1 to the
    // lower.
    const int mid = (row.top + row.bottom) / 2; // y - top == bottom - y, or just above
    struct Case
    {
        // In client coordinates of the tree; Screen converts it just before the move.
        CPoint at;
        int kind;
    } cases[] = {
        {CPoint(x, row.top + 1), TreeDropBefore},
        {CPoint(x, mid), TreeDropBefore}, // the middle line counts as the upper half
        {CPoint(x, mid + 1), TreeDropAfter},
        {CPoint(x, row.bottom - 1), TreeDropAfter},
        {CPoint(label.right + 30, mid), TreeDropInside},
        {CPoint(x, 280), TreeDropAfter},                          // below the last item
        {CPoint(RowRect(t, Item("B1")).left + 2, mid), TreeDropNone}, // the indent
    };
    for (const Case& c : cases)
    {
        MouseMove(Screen(c.at));
        Pump();
        EXPECT_EQ(t.GetDragState()->m_nDropKind, c.kind) << c.at.x << "," << c.at.y;
        // Handles are compared, so GetDragCursor has to return the same cursor for the same kind
        // each time it is called.
        EXPECT_EQ(::GetCursor(), CDLEditTreeCtrl::GetDragCursor(c.kind, false));
    }
    // With Ctrl held the plus cursors show.
    InjectKey(VK_CONTROL, KeyAction::Down);
    MouseMove(Screen(CPoint(x, row.top + 1)));
    Pump();
    EXPECT_EQ(::GetCursor(), CDLEditTreeCtrl::GetDragCursor(TreeDropBefore, true));
    // Ctrl goes up before Escape, so Escape arrives as a plain key and no modifier stays held.
    InjectKey(VK_CONTROL, KeyAction::Up);
    Press(VK_ESCAPE);
    EXPECT_FALSE(t.IsDragging());
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");

    // The seven cursors: kind 3 shares one with and without Ctrl; hot spots.
    struct Hot
    {
        int kind;
        // Counted in pixels from the top left of the cursor image, so the spot for TreeDropAfter
        // sits near the lower edge and the one for TreeDropInside near the lower right corner.
        POINT spot;
    } hots[] = {{TreeDropNone, {4, 2}},   {TreeDropBefore, {4, 2}}, {TreeDropAfter, {4, 29}},
                {TreeDropInside, {27, 29}}};
    EXPECT_EQ(CDLEditTreeCtrl::GetDragCursor(TreeDropNone, false),
              CDLEditTreeCtrl::GetDragCursor(TreeDropNone, true));
    for (const Hot& h : hots)
        for (bool ctrl : {false, true})
        {
            POINT spot{};
            // This has to be fatal: after a failed call the spot would still be zero and the two
            // checks below would only mislead.
            ASSERT_TRUE(GetCursorHotSpot(CDLEditTreeCtrl::GetDragCursor(h.kind, ctrl), spot));
            EXPECT_EQ(spot.x, h.spot.x);
            EXPECT_EQ(spot.y, h.spot.y);
        }
    EXPECT_NE(CDLEditTreeCtrl::GetDragCursor(TreeDropAfter, false),
              CDLEditTreeCtrl::GetDragCursor(TreeDropAfter, true));
}

TEST_F(TreeDrag, OverItsOwnBranchNothingChanges)
{
    CTestEditTree& t = MakeEditTree();
    const CPoint fromA = LabelPoint(Item("A"));
    // The short first step gets the drag going, then the pointer lands on A2, a child of the
    // branch being dragged. The item is still highlighted there, although no drop is possible.
    Drag(fromA, {fromA + CPoint(0, 8), LabelPoint(Item("A2"))}, ModNone, MouseButton::Left, false);
    ASSERT_TRUE(t.IsDragging());
    EXPECT_EQ(::GetCursor(), CDLEditTreeCtrl::GetDragCursor(TreeDropNone, false));
    EXPECT_EQ(t.GetDropHilightItem(), Item("A2"));
    // Releasing on a place that takes no drop must still end the drag completely: state, highlight
    // and mouse capture all go.
    MouseUp(Screen(LabelPoint(Item("A2"))));
    Pump();
    EXPECT_FALSE(t.IsDragging());
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");
    EXPECT_EQ(t.GetDropHilightItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);

    // A refusing CanDrop also shows kind 3.
    t.m_refuse.drop = true;
    // C and B1 are not in each other's branch, so the cursor for no drop can only come from the
    // refusal here.
    const CPoint fromC = LabelPoint(Item("C"));
    Drag(fromC, {fromC + CPoint(0, 8), LabelPoint(Item("B1"))}, ModNone, MouseButton::Left, false);
    EXPECT_EQ(::GetCursor(), CDLEditTreeCtrl::GetDragCursor(TreeDropNone, false));
    MouseUp(Screen(LabelPoint(Item("B1"))));
    Pump();
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");
}

TEST_F(TreeDrag, LeftDragMovesOrWithCtrlCopies)
{
    CTestEditTree& t = MakeEditTree();
    // A2 onto the lower half of C: after C; the copy is the caret.
    CRect rowC = RowRect(t, Item("C"));
    // Two pixels above the bottom of C's line is its lower half, which means after C. The pointer
    // passes over B first, and only the last point counts.
    Drag(LabelPoint(Item("A2")), {LabelPoint(Item("B")), CPoint(LabelPoint(Item("C")).x, rowC.bottom - 2)});
    EXPECT_EQ(Shape(), "A(A1),B(B1,B2),C,A2,D");
    EXPECT_EQ(Caret(), "A2");
    EXPECT_FALSE(t.IsDragging());

    // B with Ctrl onto the upper half of A1: a copy before it, B stays.
    Drag(LabelPoint(Item("B")), {LabelPoint(Item("C")), LabelPoint(Item("A1"), -3)}, ModCtrl);
    EXPECT_EQ(Shape(), "A(B(B1,B2),A1),B(B1,B2),C,A2,D");
    // Two items are called B now, so the copy is reached as the first child of A. Shape lists
    // children of collapsed items too, so the expanded bit needs its own check.
    EXPECT_EQ(t.GetItemState(t.GetChildItem(Item("A")), TVIS_EXPANDED), 0u); // shows collapsed

    // C right of D's label: the last child of D. Then D below the last
    // item: after the last top-level item.
    CRect labelD;
    // Read only now, because the copy made above added a line over D and pushed it down.
    t.GetItemRect(Item("D"), &labelD, TRUE);
    Drag(LabelPoint(Item("C")), {LabelPoint(Item("A2")), CPoint(labelD.right + 30, labelD.CenterPoint().y)});
    EXPECT_EQ(Shape(), "A(B(B1,B2),A1),B(B1,B2),A2,D(C)");
    Drag(LabelPoint(Item("A2")), {LabelPoint(Item("D")), CPoint(40, 290)});
    EXPECT_EQ(Shape(), "A(B(B1,B2),A1),B(B1,B2),D(C),A2");
    // None of the four left drags above may have reached the parent as TVN_BEGINDRAG.
    EXPECT_TRUE(m_parent.m_notices.end() ==
                std::find(m_parent.m_notices.begin(), m_parent.m_notices.end(),
                          static_cast<UINT>(TVN_BEGINDRAG)));
}

TEST_F(TreeDrag, RightDragMenuDefaultsAndCancel)
{
    CTestEditTree& t = MakeEditTree();
    // Drags C onto the upper half of A1 with the right button, then answers the menu with keys.
    // The keys are sent before Pump, so they are waiting when the release is handled and the menu
    // opens. The modifiers are let go only after that, so Ctrl is still down while the menu
    // chooses its default.
    auto rightDrag = [&](UINT modifiers, std::initializer_list<UINT> keys)
    {
        const CPoint from = LabelPoint(Item("C"));
        const CPoint to = LabelPoint(Item("A1"), -3);
        Drag(from, {from + CPoint(0, -10), to}, modifiers, MouseButton::Right, false);
        MouseUp(Screen(to), MouseButton::Right);
        for (UINT k : keys)
            PressKey(k);
        Pump();
        HoldKeys(modifiers, false);
        Pump();
    };
    rightDrag(ModNone, {VK_ESCAPE});
    ASSERT_EQ(t.m_menus.size(), 1u);
    EXPECT_EQ(t.m_menus[0].items,
              (std::vector<std::string>{"Copy Here", "Move Here", "-", "Cancel"}));
    EXPECT_EQ(t.m_menus[0].defaultId, static_cast<UINT>(ID_TREE_DROP_MOVE));
    EXPECT_FALSE(t.IsDragging()); // closing the menu ends the drag
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");

    rightDrag(ModCtrl, {VK_UP, VK_RETURN}); // Cancel, the last item
    ASSERT_EQ(t.m_menus.size(), 2u);
    // Ctrl changes the default item only; the keys picked Cancel, so nothing is copied.
    EXPECT_EQ(t.m_menus[1].defaultId, static_cast<UINT>(ID_TREE_DROP_COPY));
    EXPECT_FALSE(t.IsDragging());
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");

    // The default item isn't highlighted when the menu opens: the first Down reaches Copy Here,
    // the second Move Here.
    rightDrag(ModNone, {VK_DOWN, VK_DOWN, VK_RETURN}); // Move Here
    EXPECT_EQ(Shape(), "A(C,A1,A2),B(B1,B2),D");
    // C is already the first child of A, directly above A1, so the copy lands between the two and
    // makes a second C.
    rightDrag(ModNone, {VK_DOWN, VK_RETURN}); // Copy Here
    EXPECT_EQ(Shape(), "A(C,C,A1,A2),B(B1,B2),D");

    // Drop commands with no drag do nothing.
    t.SendMessage(WM_COMMAND, ID_TREE_DROP_MOVE, 0);
    EXPECT_EQ(Shape(), "A(C,C,A1,A2),B(B1,B2),D");
}

TEST_F(TreeDrag, RestingOverAnItemExpandsItOnTheSixteenthMove)
{
    CTestEditTree& t = MakeEditTree();
    HTREEITEM b = Item("B");
    t.Expand(b, TVE_COLLAPSE);
    RunUntilIdle();
    // Both points are taken after the collapse, which lifts the lines below B by two.
    const CPoint onB = LabelPoint(b);
    const CPoint fromD = LabelPoint(Item("D"));
    // The path ends on C, so no move over B has been counted when moveOverB starts.
    Drag(fromD, {LabelPoint(Item("C"))}, ModNone, MouseButton::Left, false);
    ASSERT_TRUE(t.IsDragging());
    auto moveOverB = [&](int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // The pointer sways by one pixel and stays on B's label. The call with 15 ends at
            // offset 0 and the next begins there, so a move to the same point counts as well.
            MouseMove(Screen(onB + CPoint(i % 2, 0)));
            Pump();
        }
    };
    moveOverB(15);
    EXPECT_EQ(t.GetItemState(b, TVIS_EXPANDED), 0u);
    moveOverB(1);
    EXPECT_NE(t.GetItemState(b, TVIS_EXPANDED), 0u);
    t.Expand(b, TVE_COLLAPSE);
    // The count runs on through the expansion and the collapse by hand: B opens on move 16 and
    // again on move 31, which is 14 + 1 later.
    moveOverB(14);
    EXPECT_EQ(t.GetItemState(b, TVIS_EXPANDED), 0u);
    moveOverB(1); // every 15 moves after
    EXPECT_NE(t.GetItemState(b, TVIS_EXPANDED), 0u);
    t.Expand(b, TVE_COLLAPSE);

    // Sweeping across items expands none.
    HTREEITEM a = Item("A");
    t.Expand(a, TVE_COLLAPSE);
    RunUntilIdle();
    for (int i = 0; i < 20; ++i)
    {
        // Moves alternate between B and A, 20 in all. A count that ignored the change of item
        // would reach its next expansion, move 46, within this loop; it has to start again for
        // each new item. The points are looked up afresh because collapsing A moved B.
        MouseMove(Screen(LabelPoint(i % 2 ? a : b)));
        Pump();
    }
    EXPECT_EQ(t.GetItemState(a, TVIS_EXPANDED) | t.GetItemState(b, TVIS_EXPANDED), 0u);
    Press(VK_ESCAPE);
}

TEST_F(TreeDrag, CopyBranchKeepsImagesDataAndStateBitsCollapsed)
{
    CTestEditTree& t = MakeEditTree();
    HTREEITEM b = Item("B");
    // The two image numbers differ, so a copy that swapped them or used one for both would fail.
    t.SetItemImage(b, 1, 0);
    t.SetItemData(b, 77);
    // Bold is set only to show that it is not copied; the overlay and state image are.
    t.SetItemState(b, INDEXTOOVERLAYMASK(1) | INDEXTOSTATEIMAGEMASK(2) | TVIS_BOLD,
                   TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK | TVIS_BOLD);
    t.SetItemData(Item("B2"), 5);
    HTREEITEM copy = t.CopyBranch(b, TVI_ROOT, TVI_LAST);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D,B(B1,B2)");
    int image = -1, selected = -1;
    t.GetItemImage(copy, image, selected);
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(t.GetItemData(copy), 77u);
    EXPECT_EQ(t.GetItemState(copy, TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK),
              static_cast<UINT>(INDEXTOOVERLAYMASK(1) | INDEXTOSTATEIMAGEMASK(2)));
    EXPECT_EQ(t.GetItemState(copy, TVIS_BOLD | TVIS_EXPANDED | TVIS_SELECTED), 0u);
    // The data of the children is copied too. B2 is reached through the copy, since its label now
    // occurs twice.
    EXPECT_EQ(t.GetItemData(t.GetNextSiblingItem(t.GetChildItem(copy))), 5u);
}

TEST_F(TreeDrag, EscapeAndTheOtherButtonCancel)
{
    CTestEditTree& t = MakeEditTree();
    const CPoint fromC = LabelPoint(Item("C"));
    Drag(fromC, {fromC + CPoint(0, -10), LabelPoint(Item("A1"))}, ModNone, MouseButton::Left, false);
    ASSERT_TRUE(t.IsDragging());
    EXPECT_EQ(::GetCapture(), t.m_hWnd);
    Press(VK_DELETE); // the key table rests during a drag
    EXPECT_NE(Item("C"), nullptr);
    Press(VK_ESCAPE);
    EXPECT_FALSE(t.IsDragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(t.GetDropHilightItem(), nullptr);
    // The button is still down after Escape, so its release comes with no drag running and must
    // not drop anything.
    MouseUp(Screen(LabelPoint(Item("A1"))));
    Pump();
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");

    Drag(fromC, {fromC + CPoint(0, -10), LabelPoint(Item("A1"))}, ModNone, MouseButton::Left, false);
    ASSERT_TRUE(t.IsDragging());
    // The right button goes down while the left is still held, and that cancels the drag. The left
    // release further down must then find nothing to drop.
    MouseDown(Screen(LabelPoint(Item("A1"))), MouseButton::Right);
    MouseUp(Screen(LabelPoint(Item("A1"))), MouseButton::Right);
    Pump();
    EXPECT_FALSE(t.IsDragging());
    EXPECT_TRUE(t.m_menus.empty()); // no level menu from that release
    MouseUp(Screen(LabelPoint(Item("A1"))));
    Pump();
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");
}

TEST_F(TreeDrag, NoDragStartsInATreeWithDragDropDisabled)
{
    CTestEditTree& t = MakeEditTree();
    // The same path starts a drag in EscapeAndTheOtherButtonCancel, so this style bit alone makes
    // the difference.
    t.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    const CPoint fromC = LabelPoint(Item("C"));
    Drag(fromC, {fromC + CPoint(0, -10), LabelPoint(Item("A1"))}, ModNone, MouseButton::Left, false);
    EXPECT_FALSE(t.IsDragging());
    MouseUp(Screen(LabelPoint(Item("A1"))));
    Pump();
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");
}
