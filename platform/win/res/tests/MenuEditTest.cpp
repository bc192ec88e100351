// Menu editing: menus loaded from templates and walked, translated in
// place by position (popup items keep their submenus), item information
// and the default item, and the command-state pass with handlers that
// replace a placeholder item by a run of items.
#include "MenuTestSupport.h"

#include "platform/win/res/MenuCmdUI.h"

#include <map>

namespace
{

// Exercises the menu functions on real menu handles, mostly without a window. Menus come either
// from templates built in memory or from single Append and Insert calls, and each test reads the
// result back through the query functions. LoadSample supplies the bar that the loading,
// translation and deletion tests share, and Text reads an item by position. The later tests move
// to CMenu objects and to AfxUpdateMenuCmdUI, where CListTarget's handlers change the menu while
// the pass is walking it.
constexpr WORD kNew = 100, kSave = 101, kExit = 102, kUndo = 200, kFind = 201;

// File: New, -, Save (grayed), Recent > (One), Exit; Edit: Undo (checked), 查找.
HMENU LoadSample()
{
    // MF_END marks the last item of its level: "One" closes Recent, Exit closes File, and the find
    // item closes Edit. On the Edit popup itself it closes the bar, so the items after it still
    // belong to Edit.
    MenuTemplateBuilder t;
    t.Popup(0, "&File")
        .Item(0, kNew, "&New\tCtrl+N")
        .Item(0, 0, "")
        .Item(MF_GRAYED, kSave, "&Save")
        .Popup(0, "&Recent")
        .Item(MF_END, 110, "One")
        .Item(MF_END, kExit, "E&xit")
        .Popup(MF_END, "&Edit")
        .Item(MF_CHECKED, kUndo, "&Undo")
        .Item(MF_END, kFind, "查找(&F)");
    // The builder dies on return, so the template's words are available only during this call; the
    // caller gets the handle and has to destroy the menu.
    return LoadMenuIndirect(t.Data());
}

std::string Text(HMENU hMenu, UINT pos)
{
    char buf[64];
    GetMenuString(hMenu, pos, buf, sizeof(buf), MF_BYPOSITION);
    return buf;
}

TEST(MenuEdit, TemplateLoadsItemsStatesAndSubmenus)
{
    HMENU menu = LoadSample();
    ASSERT_TRUE(IsMenu(menu));
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(Text(menu, 0), "&File");
    // A popup item has no command id, so the query answers -1.
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(file, 0), kNew);
    EXPECT_EQ(Text(file, 0), "&New\tCtrl+N");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_TRUE(GetMenuState(menu, kSave, MF_BYCOMMAND) & MF_GRAYED);
    // A popup item reports its submenu's size in the high byte.
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), (1u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuItemID(file, 4), kExit);
    // By command the submenus are searched too.
    EXPECT_TRUE(GetMenuState(menu, kUndo, MF_BYCOMMAND) & MF_CHECKED);
    char buf[32];
    // Lengths are in UTF-8 bytes: two characters of 3 bytes and four of 1 byte make 10. With a
    // buffer of 5, one byte goes to the ending 0 and only the first character fits in the other 4,
    // giving 3.
    EXPECT_EQ(GetMenuString(menu, kFind, buf, sizeof(buf), MF_BYCOMMAND), 10);
    EXPECT_STREQ(buf, "查找(&F)");
    // Cut to the buffer without splitting a character.
    EXPECT_EQ(GetMenuString(menu, kFind, buf, 5, MF_BYCOMMAND), 3);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 3)), 1);
    // Destroying the bar takes its submenus along, so the File handle goes dead with it, and a
    // second destroy fails.
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(DestroyMenu(menu));
}

// A popup of 8 items reports 8 << 8 in its state, the bit of MF_SEPARATOR;
// IsMenuSeparator goes by the item's type and takes it for what it is.
TEST(MenuEdit, APopupOfEightItemsIsNoSeparator)
{
    HMENU menu = CreatePopupMenu();
    HMENU eight = CreatePopupMenu();
    // Eight is the count that matters: 8 << 8 is 0x800, the value of MF_SEPARATOR. The assertion
    // on GetMenuState below makes sure that the clash is really there before IsMenuSeparator is
    // tried.
    for (UINT id = 1; id <= 8; ++id) AppendMenu(eight, MF_STRING, id, "Item");
    AppendMenu(menu, MF_STRING, 100, "Before");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(eight), "Eight");
    ASSERT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_FALSE(IsMenuSeparator(menu, 0));
    EXPECT_TRUE(IsMenuSeparator(menu, 1));
    EXPECT_FALSE(IsMenuSeparator(menu, 2));
    // The menu has positions 0 to 2, so 3 and -1 test both sides of the valid range.
    EXPECT_FALSE(IsMenuSeparator(menu, 3));
    EXPECT_FALSE(IsMenuSeparator(menu, -1));
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuEdit, ExtendedTemplateLoadsTypesStatesAndIds)
{
    MenuExTemplateBuilder t;
    // In this format 0x01 marks an item that opens a submenu and 0x80 the last item of a level.
    // Status therefore closes View, and Help, back on the bar, closes the bar. View has no 0x80
    // because Help follows it.
    t.Item(MFT_STRING, 0, 0, 0x01, "&View")
        .Item(MFT_STRING, MFS_CHECKED, 300, 0, "&Toolbar")
        .Item(MFT_SEPARATOR, 0, 0, 0, "")
        .Item(MFT_STRING | MFT_RADIOCHECK, MFS_DEFAULT, 301, 0x80, "&Status")
        .Item(MFT_STRING, MFS_GRAYED, 302, 0x80, "&Help");
    HMENU menu = LoadMenuIndirect(t.Data());
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU view = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(view), 3);
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    // TRUE makes the 2 a position; with FALSE it would be looked up as a command id.
    ASSERT_TRUE(GetMenuItemInfo(view, 2, TRUE, &mii));
    EXPECT_EQ(mii.wID, 301u);
    EXPECT_TRUE(mii.fType & MFT_RADIOCHECK);
    // FALSE asks for the default item's id, here 301, rather than its position.
    EXPECT_EQ(GetMenuDefaultItem(view, FALSE, 0), 301u);
    EXPECT_TRUE(GetMenuState(menu, 302, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

// The language manager's in-place translation: every item by position,
// a changed text written back with the item's own id; popup items keep
// their submenus, which are translated the same way.
bool Translate(HMENU hMenu, const std::map<std::string, std::string>& dict)
{
    // The count can be taken once, because ModifyMenu replaces items without adding or removing
    // them.
    const int count = GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        const std::string text = Text(hMenu, static_cast<UINT>(i));
        // Only a whole text matches, including the tab and the shortcut after it. Separators read
        // as empty and are skipped; a text that the dictionary lacks, such as "E&xit", stays as it
        // is.
        auto it = dict.find(text);
        if (!text.empty() && it != dict.end() && it->second != text)
            if (!ModifyMenu(hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                            GetMenuItemID(hMenu, i), it->second.c_str()))
                return false;
        // The submenu is fetched after its popup item was rewritten, so the walk itself relies on
        // ModifyMenu keeping it.
        if (HMENU sub = GetSubMenu(hMenu, i)) Translate(sub, dict);
    }
    return true;
}

TEST(MenuEdit, InPlaceTranslationKeepsPopupsIdsAndStates)
{
    HMENU menu = LoadSample();
    HMENU file = GetSubMenu(menu, 0);
    const std::map<std::string, std::string> dict = {{"&File", "文件(&F)"},
                                                     {"&New\tCtrl+N", "新建(&N)\tCtrl+N"},
                                                     {"&Save", "保存(&S)"},
                                                     {"&Recent", "最近(&R)"},
                                                     {"&Edit", "编辑(&E)"}};
    ASSERT_TRUE(Translate(menu, dict));
    EXPECT_EQ(Text(menu, 0), "文件(&F)");
    // The same handle as before the translation, not merely a submenu with equal contents.
    EXPECT_EQ(GetSubMenu(menu, 0), file);
    EXPECT_EQ(Text(file, 0), "新建(&N)\tCtrl+N");
    EXPECT_EQ(GetMenuItemID(file, 0), kNew);
    EXPECT_EQ(Text(file, 3), "最近(&R)");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 3)), 1);
    EXPECT_EQ(Text(file, 4), "E&xit");
    EXPECT_EQ(Text(menu, 1), "编辑(&E)");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 2);
    // The translation wrote a plain text item: the grayed state is the
    // caller's to keep (the translation passes MF_STRING only).
    EXPECT_FALSE(GetMenuState(file, kSave, MF_BYCOMMAND) & MF_GRAYED);
    // The bar has two items, so position 9 names nothing and the change is refused.
    EXPECT_FALSE(ModifyMenu(menu, 9, MF_BYPOSITION | MF_STRING, 0, "x"));
    DestroyMenu(menu);
}

TEST(MenuEdit, DeleteDestroysTheSubmenuRemoveHandsItBack)
{
    HMENU menu = LoadSample();
    // Both handles are taken while the submenus are still attached; after the removals the bar can
    // no longer supply them.
    HMENU file = GetSubMenu(menu, 0);
    HMENU edit = GetSubMenu(menu, 1);
    ASSERT_TRUE(RemoveMenu(menu, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(file));
    // Removing position 0 moves Edit down into it, so the delete that follows also uses position
    // 0.
    EXPECT_EQ(GetSubMenu(menu, 0), edit);
    ASSERT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(edit));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    // By command from the top: the item inside the submenu goes.
    ASSERT_TRUE(DeleteMenu(file, kExit, MF_BYCOMMAND));
    // File had five items and loses Exit. The second delete finds no such id and fails.
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_FALSE(DeleteMenu(file, kExit, MF_BYCOMMAND));
    // Inserting by command puts the item before the one with the id.
    ASSERT_TRUE(InsertMenu(file, kSave, MF_BYCOMMAND | MF_STRING, 105, "Save &As"));
    // Save was at position 2, after New and the separator, so the new item takes 2 and Save moves
    // to 3.
    EXPECT_EQ(GetMenuItemID(file, 2), 105u);
    // Attaching File again puts it back under the bar's ownership, so the final DestroyMenu
    // destroys both.
    ASSERT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
    // The return value is the state before the call: enabled the first time, then grayed. An id
    // found nowhere gives -1, which differs from both.
    EXPECT_EQ(EnableMenuItem(menu, 105, MF_GRAYED), MF_ENABLED);
    EXPECT_NE(EnableMenuItem(menu, 105, MF_ENABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), -1);
    // CheckMenuItem reports the previous state in the same way, so each call confirms what the one
    // before it did.
    EXPECT_EQ(CheckMenuItem(menu, kNew, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, kNew, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // 12345 is no menu handle, and a popup item without a real submenu is not added.
    EXPECT_FALSE(AppendMenu(menu, MF_POPUP, 12345, "not a menu"));
    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(file));
}

TEST(MenuEdit, ItemInfoDefaultItemRadioGroupAndMenuStyle)
{
    HMENU popup = CreatePopupMenu();
    const char* texts[] = {"&Left", "&Centre", "&Right"};
    for (UINT i = 0; i < 3; ++i)
    {
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        // The fMask bits say which fields of the structure count; a field whose bit is missing is
        // ignored on a set and left unfilled on a get.
        mii.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_FTYPE;
        mii.fType = MFT_STRING;
        mii.wID = 400 + i;
        // The data values run 7, 8, 9, so item 401 must later give back 8.
        mii.dwItemData = 7 + i;
        mii.dwTypeData = const_cast<LPSTR>(texts[i]);
        ASSERT_TRUE(InsertMenuItem(popup, i, TRUE, &mii));
    }
    // The item image the owner draws, set by position.
    MENUITEMINFO bmp{};
    bmp.cbSize = sizeof(bmp);
    // Only the image is named in the mask, so text, id and data must survive the call; the query
    // below checks them together.
    bmp.fMask = MIIM_BITMAP;
    bmp.hbmpItem = HBMMENU_CALLBACK;
    ASSERT_TRUE(SetMenuItemInfo(popup, 1, TRUE, &bmp));

    MENUITEMINFO got{};
    got.cbSize = sizeof(got);
    char buf[4];
    got.fMask = MIIM_BITMAP | MIIM_STRING | MIIM_DATA | MIIM_ID;
    got.dwTypeData = buf;
    // On input cch is the room including the ending 0, on output the length without it. Four bytes
    // hold "&Ce" and the 0, so 3 comes back.
    got.cch = sizeof(buf);
    ASSERT_TRUE(GetMenuItemInfo(popup, 401, FALSE, &got));
    EXPECT_EQ(got.hbmpItem, HBMMENU_CALLBACK);
    EXPECT_EQ(got.dwItemData, 8u);
    EXPECT_STREQ(buf, "&Ce");
    EXPECT_EQ(got.cch, 3u);
    // Without a buffer the call reports the full length, 7 for "&Centre".
    got.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfo(popup, 401, FALSE, &got));
    EXPECT_EQ(got.cch, 7u);

    // FALSE takes 402 as an id; the query with TRUE then answers with its position, 2.
    ASSERT_TRUE(SetMenuDefaultItem(popup, 402, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(popup, TRUE, 0), 2u);
    EXPECT_TRUE(GetMenuState(popup, 402, MF_BYCOMMAND) & MF_DEFAULT);
    // A menu has one default item at most, so making position 0 the default clears the mark on
    // 402.
    ASSERT_TRUE(SetMenuDefaultItem(popup, 0, TRUE));
    EXPECT_FALSE(GetMenuState(popup, 402, MF_BYCOMMAND) & MF_DEFAULT);
    // A disabled default item is passed over unless GMDI_USEDISABLED is given, hence -1 and then 0
    // for the same menu.
    EnableMenuItem(popup, 0, MF_BYPOSITION | MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(popup, TRUE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuDefaultItem(popup, TRUE, GMDI_USEDISABLED), 0u);
    // Position -1 removes the default altogether, so even GMDI_USEDISABLED finds none.
    ASSERT_TRUE(SetMenuDefaultItem(popup, static_cast<UINT>(-1), TRUE));
    EXPECT_EQ(GetMenuDefaultItem(popup, TRUE, GMDI_USEDISABLED), static_cast<UINT>(-1));

    // Two calls over the same range show that the mark moves: 401 has to lose its check when 402
    // gets one.
    ASSERT_TRUE(CheckMenuRadioItem(popup, 400, 402, 401, MF_BYCOMMAND));
    ASSERT_TRUE(CheckMenuRadioItem(popup, 400, 402, 402, MF_BYCOMMAND));
    EXPECT_FALSE(GetMenuState(popup, 401, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(GetMenuState(popup, 402, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
              static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_FALSE(CheckMenuRadioItem(popup, 400, 402, 999, MF_BYCOMMAND));

    MENUINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIM_STYLE;
    ASSERT_TRUE(GetMenuInfo(popup, &info));
    info.dwStyle |= MNS_CHECKORBMP;
    ASSERT_TRUE(SetMenuInfo(popup, &info));
    // Cleared before reading back, so that the value compared below can only come from the menu.
    info.dwStyle = 0;
    ASSERT_TRUE(GetMenuInfo(popup, &info));
    EXPECT_EQ(info.dwStyle, static_cast<DWORD>(MNS_CHECKORBMP));
    DestroyMenu(popup);
}

TEST(MenuEdit, CMenuObjectsFollowTheirHandles)
{
    // Allocated on the heap so that the object can be deleted while its menu lives on.
    auto* menu = new CMenu;
    ASSERT_TRUE(menu->CreatePopupMenu());
    EXPECT_EQ(CMenu::FromHandle(menu->m_hMenu), menu);
    EXPECT_EQ(CMenu::FromHandlePermanent(menu->m_hMenu), menu);
    menu->AppendMenu(MF_STRING, 1, "one");
    HMENU h = menu->Detach();
    // After Detach no lasting object belongs to the handle. FromHandle still supplies a wrapper
    // for it, and the same one when asked again.
    EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
    CMenu* kept = CMenu::FromHandle(h);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept, CMenu::FromHandle(h));
    EXPECT_EQ(kept->GetMenuItemCount(), 1u);
    delete menu; // detached: the menu stays
    EXPECT_TRUE(IsMenu(h));
    CMenu owner;
    ASSERT_TRUE(owner.Attach(h));
    // The handle already belongs to owner, and a second object may not attach to it, since both
    // destructors would then destroy the menu.
    EXPECT_FALSE(CMenu().Attach(h));
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
    // The owner's destructor destroys the menu.
}

// The placeholder run of a dynamic menu list: its update handler deletes
// the run it made last time, replaces the placeholder by one item per
// entry and leaves the index on the run's last item.
class CListTarget : public CCmdTarget
{
public:
    static constexpr UINT kPlaceholder = 500;
    std::vector<std::string> entries;
    // Length of the run made by the last pass. Its items have the ids kPlaceholder to kPlaceholder
    // + inserted - 1, which is how the next pass finds them.
    int inserted = 0;
    // Ids in the order in which the other handlers ran; an item visited twice or skipped shows up
    // here.
    std::vector<UINT> updated;

    // Rebuilds the run in place while the pass stands on the item with the placeholder's id. The
    // first entry takes that id again, so the next pass calls this handler once more. Three
    // entries get the ids 500, 501 and 502.
    void OnUpdateList(CCmdUI* pCmdUI)
    {
        CMenu* menu = pCmdUI->m_pMenu;
        // Starts at 1 because the item with the placeholder's own id is still needed: it either
        // stays, disabled, or is deleted below. After a run of three this removes 501 and 502.
        for (int i = 1; i < inserted; ++i)
            menu->DeleteMenu(kPlaceholder + static_cast<UINT>(i), MF_BYCOMMAND);
        if (entries.empty())
        {
            pCmdUI->Enable(FALSE);
            inserted = 0;
            return;
        }
        menu->DeleteMenu(kPlaceholder, MF_BYCOMMAND);
        // The deleted followers all stood after the placeholder, so the index is still the place
        // where it was.
        UINT pos = pCmdUI->m_nIndex;
        for (size_t i = 0; i < entries.size(); ++i)
            menu->InsertMenu(pos++, MF_BYPOSITION | MF_STRING, kPlaceholder + i,
                             entries[i].c_str());
        inserted = static_cast<int>(entries.size());
        // Puts the pass on the last new item, so that it goes on behind the run. With the
        // placeholder at 1 and three entries pos ends at 4 and the index becomes 3.
        pCmdUI->m_nIndex = pos - 1;
        // The pass must learn the new item count, or it would stop at the old end and miss the
        // items pushed back by the run.
        pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
        // Marks the enabled state as settled. The map has no command handler for the placeholder's
        // id, so the pass could otherwise gray the item.
        pCmdUI->m_bEnableChanged = TRUE;
    }
    void OnUpdateChecked(CCmdUI* pCmdUI)
    {
        updated.push_back(pCmdUI->m_nID);
        pCmdUI->SetCheck(1);
    }
    void OnUpdateRadio(CCmdUI* pCmdUI)
    {
        updated.push_back(pCmdUI->m_nID);
        pCmdUI->SetRadio(TRUE);
        pCmdUI->SetText("&Radio now");
    }
    // Does nothing when run; its entry in the message map is what keeps item 602 enabled.
    void OnCommand() {}
    // Deletes the very item being updated, so the following items move down by one under the
    // running pass.
    void OnUpdateGone(CCmdUI* pCmdUI)
    {
        updated.push_back(pCmdUI->m_nID);
        pCmdUI->m_pMenu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(CListTarget::kPlaceholder, OnUpdateList)
ON_UPDATE_COMMAND_UI(600, OnUpdateChecked)
ON_UPDATE_COMMAND_UI(601, OnUpdateRadio)
ON_COMMAND(602, OnCommand)
ON_UPDATE_COMMAND_UI(604, OnUpdateGone)
END_MESSAGE_MAP()

TEST(MenuEdit, CommandStatePassLetsHandlersReplaceAPlaceholderByARun)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 600, "&Checked");
    popup.AppendMenu(MF_STRING, CListTarget::kPlaceholder, "(none)");
    popup.AppendMenu(MF_STRING, 601, "&Radio");
    popup.AppendMenu(MF_STRING, 602, "&Handled");
    popup.AppendMenu(MF_STRING, 603, "&Unhandled");
    CListTarget target;
    target.entries = {"a&b", "-x", "c"};
    // TRUE asks the pass to disable items without a command handler, which is why 602 stays
    // enabled and 603 turns gray.
    AfxUpdateMenuCmdUI(&popup, &target, TRUE);
    // Five items, less the placeholder, plus three entries.
    ASSERT_EQ(popup.GetMenuItemCount(), 7u);
    EXPECT_EQ(Text(popup, 1), "a&b");
    // The run fills positions 1 to 3, so position 3 holds its last id, 502.
    EXPECT_EQ(popup.GetMenuItemID(3), CListTarget::kPlaceholder + 2);
    // The items after the run were each updated once.
    EXPECT_EQ(target.updated, (std::vector<UINT>{600, 601}));
    EXPECT_TRUE(popup.GetMenuState(600, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(popup.GetMenuState(601, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
              static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(Text(popup, 4), "&Radio now");
    EXPECT_FALSE(popup.GetMenuState(602, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup.GetMenuState(603, MF_BYCOMMAND) & MF_GRAYED);

    // Shorter list: the old run goes, the new one takes its place.
    target.entries = {"only"};
    target.updated.clear();
    AfxUpdateMenuCmdUI(&popup, &target, TRUE);
    // Of the seven items the run of three goes and one entry comes: 7 - 3 + 1 = 5.
    ASSERT_EQ(popup.GetMenuItemCount(), 5u);
    EXPECT_EQ(Text(popup, 1), "only");
    EXPECT_EQ(target.updated, (std::vector<UINT>{600, 601}));

    // An empty list leaves the placeholder disabled.
    target.entries.clear();
    // With no entries the handler leaves the text alone, so the caption is put back here; the item
    // still carries "only" from the pass before.
    popup.ModifyMenu(1, MF_BYPOSITION | MF_STRING, CListTarget::kPlaceholder, "(none)");
    AfxUpdateMenuCmdUI(&popup, &target, TRUE);
    EXPECT_EQ(popup.GetMenuItemCount(), 5u);
    EXPECT_TRUE(popup.GetMenuState(CListTarget::kPlaceholder, MF_BYCOMMAND) & MF_GRAYED);
}

TEST(MenuEdit, CommandStatePassGoesOnAfterAHandlerDeletesItsItem)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 604, "&Gone");
    popup.AppendMenu(MF_STRING, 600, "&Checked");
    CListTarget target;
    AfxUpdateMenuCmdUI(&popup, &target, FALSE);
    // Deleting 604 moves 600 from position 1 to 0; it must still be visited, and only once.
    EXPECT_EQ(target.updated, (std::vector<UINT>{604, 600}));
    EXPECT_EQ(popup.GetMenuItemCount(), 1u);
}

} // namespace
