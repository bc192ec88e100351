// The editable tree's keys, commands, label editing and level menu.
#include "EditTreeTest.h"

#include "platform/win/ctrl/Edit.h"
#include "platform/win/res/Menu.h"

using EditTree = TreeTest;

TEST_F(EditTree, InsertKeysOnAnEmptyAndAFilledTree)
{
    CTestEditTree& t = MakeEditTree();
    t.DeleteAllItems();
    Press(VK_INSERT);
    EXPECT_EQ(Shape(), "New Item");
    ASSERT_NE(t.GetEditControl(), nullptr); // the label opens at once
    EXPECT_EQ(t.m_nInserted, 1);
    Press(VK_ESCAPE); // reaches the editor, which cancels
    EXPECT_EQ(t.GetEditControl(), nullptr);
    Press(VK_INSERT, ModCtrl);
    Press(VK_ESCAPE);
    EXPECT_EQ(Shape(), "New Item(New Item)");
    Press(VK_INSERT, ModShift);
    Press(VK_ESCAPE);
    EXPECT_EQ(Shape(), "New Item(New Item),New Item");

    CTestEditTree& f = MakeEditTree();
    f.SelectItem(Item("A1"));
    Press(VK_INSERT);
    TypeText("X1");
    Press(VK_RETURN); // Enter ends the edit with the typed text
    EXPECT_EQ(f.GetEditControl(), nullptr);
    EXPECT_EQ(Caret(), "X1");
    f.SelectItem(Item("A1"));
    Press(VK_INSERT, ModCtrl);
    Press(VK_ESCAPE);
    f.SelectItem(Item("B2"));
    Press(VK_INSERT, ModShift);
    Press(VK_ESCAPE);
    EXPECT_EQ(Shape(), "A(A1(New Item),A2,X1),B(B1,B2),C,D,New Item");
    EXPECT_EQ(Caret(), "New Item");

    // A refusing hook inserts nothing.
    f.m_refuse.insert = true;
    Press(VK_INSERT);
    EXPECT_EQ(f.GetCount(), 11u);
}

TEST_F(EditTree, LabelEditingFollowsTheHooks)
{
    CTestEditTree& t = MakeEditTree();
    t.SelectItem(Item("C"));
    Press(VK_F2);
    ASSERT_NE(t.GetEditControl(), nullptr);
    TypeText("Cc");
    Press(VK_RETURN);
    EXPECT_NE(Item("Cc"), nullptr);

    t.m_refuse.accept = true; // a refused text leaves the label as it was
    Press(VK_F2);
    TypeText("Nope");
    Press(VK_RETURN);
    EXPECT_NE(Item("Cc"), nullptr);
    EXPECT_EQ(Item("Nope"), nullptr);

    t.m_refuse.edit = true; // F2 starts nothing
    Press(VK_F2);
    EXPECT_EQ(t.GetEditControl(), nullptr);
    EXPECT_FALSE(t.EditItemLabel(nullptr));
}

TEST_F(EditTree, DeleteSortAndAKeyADerivedClassAdds)
{
    CTestEditTree& t = MakeEditTree();
    // Unsorted levels: the top level, and B's children.
    t.SetItemText(Item("A"), "Q");
    t.SetItemText(Item("B1"), "B9");
    t.SetItemText(Item("A1"), "A7");
    t.SelectItem(Item("C"));
    Press('S', ModCtrl);
    EXPECT_EQ(Shape(), "B(B9,B2),C,D,Q(A7,A2)");
    Press('S', ModCtrl | ModShift);
    EXPECT_EQ(Shape(), "B(B2,B9),C,D,Q(A2,A7)");

    t.SelectItem(Item("B"));
    t.m_refuse.remove = true;
    Press(VK_DELETE);
    EXPECT_NE(Item("B"), nullptr);
    t.m_refuse.remove = false;
    Press(VK_DELETE);
    EXPECT_EQ(Shape(), "C,D,Q(A2,A7)");

    Press('E', ModCtrl);
    EXPECT_TRUE(t.m_bExtraKeyRan);

    // The command table runs on the caret; an unknown id does nothing.
    t.SelectItem(Item("D"));
    t.SendMessage(WM_COMMAND, ID_TREE_DELETE, 0);
    EXPECT_EQ(Shape(), "C,Q(A2,A7)");
    t.SendMessage(WM_COMMAND, 99, 0);
    EXPECT_EQ(Shape(), "C,Q(A2,A7)");
    t.SelectItem(Item("A2"));
    t.SendMessage(WM_COMMAND, ID_TREE_NEW_ROOT, 0);
    Press(VK_ESCAPE);
    EXPECT_EQ(Shape(), "C,Q(A2,A7),New Item");
}

TEST_F(EditTree, LevelMenuOnAnItemOnEmptySpaceAndWithRefusingHooks)
{
    CTestEditTree& t = MakeEditTree();
    auto rightClick = [&](CPoint at, std::initializer_list<UINT> keys)
    {
        m_host.Clock().Advance(1000);
        MouseMove(Screen(at));
        MouseDown(Screen(at), MouseButton::Right);
        MouseUp(Screen(at), MouseButton::Right);
        for (UINT k : keys)
            PressKey(k);
        Pump();
    };
    const CPoint empty(150, 280);
    t.SelectItem(Item("A"));
    rightClick(LabelPoint(Item("C")), {VK_ESCAPE});
    ASSERT_EQ(t.m_menus.size(), 1u);
    EXPECT_EQ(t.m_menus[0].items,
              (std::vector<std::string>{"Rename", "Delete", "New Child Item", "-", "Sort>"}));
    EXPECT_EQ(Caret(), "C"); // the clicked item became the caret first

    rightClick(empty, {VK_ESCAPE});
    ASSERT_EQ(t.m_menus.size(), 2u);
    EXPECT_EQ(t.m_menus[1].items, (std::vector<std::string>{"New Child Item"}));
    rightClick(empty, {VK_DOWN, VK_RETURN}); // the new item goes under the caret
    Press(VK_ESCAPE);
    EXPECT_EQ(Shape(), "A(A1,A2),B(B1,B2),C(New Item),D");

    t.m_refuse = TreeRefusals{true, true, true};
    rightClick(LabelPoint(Item("D")), {VK_ESCAPE});
    ASSERT_EQ(t.m_menus.size(), 4u);
    EXPECT_EQ(t.m_menus[3].items, (std::vector<std::string>{"Sort>"}));
    rightClick(empty, {VK_ESCAPE}); // nothing to offer: no menu
    EXPECT_EQ(t.m_menus.size(), 4u);

    // Delete chosen from the menu acts on the item clicked.
    t.m_refuse = TreeRefusals{};
    rightClick(LabelPoint(Item("B")), {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(Shape(), "A(A1,A2),C(New Item),D");

    // The reflected notifications stay with the tree.
    for (UINT code : m_parent.m_notices)
    {
        EXPECT_NE(code, static_cast<UINT>(NM_RCLICK));
        EXPECT_NE(code, static_cast<UINT>(TVN_BEGINLABELEDIT));
    }
}
