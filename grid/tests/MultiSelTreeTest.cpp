// The multi-selection tree: click and key rules, collapsing, the rubber
// band, the menu entries, and dropping and deleting the whole selection.
#include "EditTreeTest.h"

#include "platform/win/ctrl/Edit.h"

using MultiTree = TreeTest;

TEST_F(MultiTree, CtrlAndShiftClickRules)
{
    CTestMultiTree& t = MakeMultiTree();
    Click("A1");
    EXPECT_EQ(Selected(), "A1");
    Click("C", ModCtrl); // adds
    EXPECT_EQ(Selected(), "A1,C");
    EXPECT_EQ(Caret(), "C");
    Click("A1", ModCtrl); // removes; the caret stays
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(Caret(), "C");
    Click("C", ModCtrl); // the caret itself toggles
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Caret(), "C");
    Click("C", ModCtrl);
    EXPECT_EQ(Selected(), "C");

    // Shift+click adds the run from the caret and keeps the rest.
    Click("D");
    Click("A", ModCtrl);
    Click("B1", ModShift);
    EXPECT_EQ(Selected(), "A,A1,A2,B,B1,D");
    EXPECT_EQ(Caret(), "B1");

    // A plain click on the caret's label leaves only it.
    Click("B1");
    EXPECT_EQ(Selected(), "B1");
    EXPECT_EQ(t.GetSelectedCount(), 1);

    // With the flag cleared every change keeps one item.
    t.SetMultiSelection(false);
    Click("C", ModCtrl);
    EXPECT_EQ(Selected(), "C");
    Click("A", ModShift);
    EXPECT_EQ(Selected(), "A");
}

TEST_F(MultiTree, ShiftArrowsExtendAndShrink)
{
    MakeMultiTree();
    Click("A1");
    Press(VK_DOWN, ModShift);
    Press(VK_DOWN, ModShift);
    EXPECT_EQ(Selected(), "A1,A2,B");
    EXPECT_EQ(Caret(), "B");
    Press(VK_UP, ModShift);
    Press(VK_UP, ModShift);
    EXPECT_EQ(Selected(), "A1");
    EXPECT_EQ(Caret(), "A1");
    Press(VK_DOWN); // a plain arrow selects one
    EXPECT_EQ(Selected(), "A2");
}

TEST_F(MultiTree, CollapsingDeselectsTheBranch)
{
    CTestMultiTree& t = MakeMultiTree();
    Click("A1");
    Click("A2", ModCtrl);
    Click("B", ModCtrl);
    Click("A", ModCtrl);
    EXPECT_EQ(Selected(), "A,A1,A2,B");
    Press(VK_LEFT); // collapses A, the caret
    EXPECT_EQ(Selected(), "A,B");
    t.Expand(Item("A"), TVE_EXPAND);
    EXPECT_EQ(Selected(), "A,B");
}

TEST_F(MultiTree, BandSelectsByLabelCornersAndAClickKeepsTheSelection)
{
    CTestMultiTree& t = MakeMultiTree();
    Click("A1");
    Click("C", ModCtrl);
    // A click in empty space without moving keeps the selection.
    const CPoint empty(20, 270);
    Click(empty);
    EXPECT_EQ(Selected(), "A1,C");

    // A band from empty space up to just inside B1's label: it covers the
    // top-left corners of B2, C and D, not B1's (the band starts below its
    // top) nor its bottom-right (right of the band).
    CRect b1;
    t.GetItemRect(Item("B1"), &b1, TRUE);
    const CPoint end(b1.left + 2, b1.top + 2);
    Drag(empty, {CPoint(40, 200), CPoint(30, 150), end});
    EXPECT_EQ(Selected(), "B2,C,D");
    EXPECT_EQ(Caret(), "B2");

    // Right of a label starts a band too.
    CRect a;
    t.GetItemRect(Item("A"), &a, TRUE);
    Drag(CPoint(a.right + 40, a.top + 1), {CPoint(a.right + 20, a.top + 10), CPoint(a.left - 1, a.bottom + 2)});
    EXPECT_EQ(Selected(), "A,A1");
    EXPECT_EQ(Caret(), "A");
}

TEST_F(MultiTree, MenuEntriesSelectNoneAndCtrlA)
{
    CTestMultiTree& t = MakeMultiTree();
    auto rightClick = [&](CPoint at)
    {
        m_host.Clock().Advance(1000);
        MouseMove(Screen(at));
        MouseDown(Screen(at), MouseButton::Right);
        MouseUp(Screen(at), MouseButton::Right);
        PressKey(VK_ESCAPE);
        Pump();
    };
    Click("A1");
    rightClick(LabelPoint(Item("A1")));
    ASSERT_EQ(t.m_menus.size(), 1u);
    EXPECT_EQ(t.m_menus[0].items,
              (std::vector<std::string>{"Rename", "Delete", "New Child Item", "-", "Sort>", "-",
                                        "Select All", "Select None"}));

    // With two selected: no Rename, no New Child Item, no F2.
    Click("C", ModCtrl);
    rightClick(LabelPoint(Item("C")));
    ASSERT_EQ(t.m_menus.size(), 2u);
    EXPECT_EQ(t.m_menus[1].items, (std::vector<std::string>{"Delete", "-", "Sort>", "-",
                                                            "Select All", "Select None"}));
    Press(VK_F2);
    EXPECT_EQ(t.GetEditControl(), nullptr);
    Press(VK_INSERT);
    EXPECT_EQ(t.GetCount(), 8u);

    // "Select None" clears even the caret's bit.
    t.SendMessage(WM_COMMAND, ID_TREE_SELECT_NONE, 0);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Caret(), "C");
    t.SendMessage(WM_COMMAND, ID_TREE_SELECT_ALL, 0);
    EXPECT_EQ(Selected(), "A,A1,A2,B,B1,B2,C,D");

    // Ctrl+A also with the flag cleared; the entries are gone then.
    t.SetMultiSelection(false);
    Click("D");
    Press('A', ModCtrl);
    EXPECT_EQ(Selected(), "A,A1,A2,B,B1,B2,C,D");
    rightClick(LabelPoint(Item("D")));
    ASSERT_EQ(t.m_menus.size(), 3u);
    EXPECT_EQ(t.m_menus[2].items, (std::vector<std::string>{"Delete", "-", "Sort>"}));
}

TEST_F(MultiTree, DeleteTakesTheTopMostItemsAndStopsAtARefusal)
{
    CTestMultiTree& t = MakeMultiTree();
    Click("A");
    Click("A1", ModCtrl);
    Click("C", ModCtrl);
    Press(VK_DELETE);
    EXPECT_EQ(Shape(), "B(B1,B2),D");

    Click("B1");
    Click("B2", ModCtrl);
    Click("D", ModCtrl);
    t.m_refuse.refuseDeleteOf = Item("B2");
    EXPECT_FALSE(t.DeleteItemCmd(nullptr));
    EXPECT_EQ(Shape(), "B(B2),D"); // B1 went, B2 refused, D not tried

    t.SendMessage(WM_COMMAND, ID_TREE_SELECT_NONE, 0);
    EXPECT_TRUE(t.DeleteItemCmd(nullptr)); // nothing selected: nothing to do
    EXPECT_EQ(Shape(), "B(B2),D");
}

TEST_F(MultiTree, DroppingSeveralItems)
{
    CTestMultiTree& t = MakeMultiTree();
    // After a target the items end up reversed; the copy made last (of C)
    // is the caret and the only selected item.
    Click("A1");
    Click("C", ModCtrl);
    CRect rowD;
    t.GetItemRect(Item("D"), &rowD, FALSE);
    const CPoint lowerD(LabelPoint(Item("D")).x, rowD.bottom - 2);
    Drag(LabelPoint(Item("C")), {LabelPoint(Item("B2")), lowerD});
    EXPECT_EQ(Shape(), "A(A2),B(B1,B2),D,C,A1");
    EXPECT_EQ(Caret(), "C");
    EXPECT_EQ(Selected(), "C");

    // Before a target they keep their order.
    Click("B1");
    Click("A2", ModCtrl);
    Drag(LabelPoint(Item("B1")), {LabelPoint(Item("A")), LabelPoint(Item("D"), -3)});
    EXPECT_EQ(Shape(), "A,B(B2),A2,B1,D,C,A1");

    // A parent with a selected child moves once, the child inside it.
    Click("B");
    Click("B2", ModCtrl);
    CRect labelC;
    t.GetItemRect(Item("C"), &labelC, TRUE);
    Drag(LabelPoint(Item("B")), {LabelPoint(Item("A2")), CPoint(labelC.right + 30, labelC.CenterPoint().y)});
    EXPECT_EQ(Shape(), "A,A2,B1,D,C(B(B2)),A1");

    // With Ctrl held the copies join the selection.
    Click("A2");
    Click("D", ModCtrl);
    Drag(LabelPoint(Item("D")), {LabelPoint(Item("B1")), LabelPoint(Item("A"), -3)}, ModCtrl);
    EXPECT_EQ(t.GetCount(), 10u);
    EXPECT_EQ(Shape(), "A2,D,A,A2,B1,D,C(B(B2)),A1");
    EXPECT_EQ(Selected(), "A2,D,A2,D");
}

TEST_F(MultiTree, ASelectionIsNotDroppedIntoItself)
{
    CTestMultiTree& t = MakeMultiTree();
    Click("A");
    Click("C", ModCtrl);
    // C over an item of the selected branch A, and A over the selected C.
    const std::pair<const char*, const char*> drags[] = {{"C", "A2"}, {"A", "C"}};
    for (const auto& [from, over] : drags)
    {
        Drag(LabelPoint(Item(from)), {LabelPoint(Item("B")), LabelPoint(Item(over))}, ModNone,
             MouseButton::Left, false);
        ASSERT_TRUE(t.IsDragging());
        EXPECT_EQ(t.GetDragState()->m_nDropKind, TreeDropBefore);
        EXPECT_EQ(::GetCursor(), CDLEditTreeCtrl::GetDragCursor(TreeDropNone, false)) << over;
        MouseUp(Screen(LabelPoint(Item(over))));
        Pump();
        EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C,D");
        EXPECT_EQ(Selected(), "A,C");
    }
}
