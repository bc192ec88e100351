// The menu loop: a frame's bar walked by keyboard and mouse, popups from
// TrackPopupMenu with and without TPM_RETURNCMD, disabled items, the
// message-filter hook, and the messages the owner gets: who, when, with
// what parameters.
#include "MenuTestSupport.h"

#include "platform/win/framework/ThreadState.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/res/MenuLoop.h"
#include "platform/win/wm/HostInput.h"

namespace
{

constexpr WORD kTrackNew = 100, kTrackSave = 101, kTrackExit = 102, kOne = 110, kTrackUndo = 200,
               kTrackFind = 201, kAbout = 300;

// File: New, -, Save (grayed), Recent > (One, Two), Exit; Edit: Undo,
// Find; Help: About.
HMENU LoadBar()
{
    MenuTemplateBuilder t;
    t.Popup(0, "&File")
        .Item(0, kTrackNew, "&New")
        .Item(0, 0, "")
        .Item(MF_GRAYED, kTrackSave, "&Save")
        .Popup(0, "&Recent")
        .Item(0, kOne, "&One")
        .Item(MF_END, 111, "&Two")
        .Item(MF_END, kTrackExit, "E&xit")
        .Popup(0, "&Edit")
        .Item(0, kTrackUndo, "&Undo")
        .Item(MF_END, kTrackFind, "&Find")
        .Popup(MF_END, "&Help")
        .Item(MF_END, kAbout, "&About");
    return LoadMenuIndirect(t.Data());
}

// What the bar and the popups show at a probe.
std::string State(HWND hFrame)
{
    const menus::MenuView view = menus::BarView(hFrame);
    return "bar " + std::to_string(view.selected) + " popups " +
           std::to_string(OpenPopups().size());
}

std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& s : log)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

using MenuBar = MenuTest;

TEST_F(MenuBar, KeyboardWalksTheBarAndItsSubmenus)
{
    HWND f = MakeFrame("frame", LoadBar());
    std::vector<std::string> seen;
    auto look = [&] { Probe([&] { seen.push_back(State(f)); }); };
    PressKey(VK_MENU); // Alt alone: the bar, first item, no popup
    look();
    PressKey(VK_RIGHT);
    look();
    PressKey(VK_DOWN); // Edit's popup, on its first item
    look();
    PressKey(VK_LEFT); // File's popup instead
    look();
    PressKey(VK_DOWN);
    PressKey(VK_DOWN); // past the separator and the grayed Save to Recent
    PressKey(VK_RIGHT);
    look();
    PressKey(VK_LEFT); // closes only the submenu
    look();
    PressKey(VK_ESCAPE); // closes the popup, the bar stays selected
    look();
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"bar 0 popups 0", "bar 1 popups 0", "bar 1 popups 1",
                                              "bar 0 popups 1", "bar 0 popups 2", "bar 0 popups 1",
                                              "bar 0 popups 0"}));
    const std::vector<std::string> log = TakeLog();
    // Each popup opened from the keyboard starts on its first item; a
    // popup item reports its position, a command its id. Closing a submenu
    // (Left, Esc) reports the item it was opened from again.
    EXPECT_EQ(Only(log, "MENUSELECT"),
              (std::vector<std::string>{"MENUSELECT 0 90", "MENUSELECT 1 90", "MENUSELECT 200 80",
                                        "MENUSELECT 0 90", "MENUSELECT 100 80", "MENUSELECT 101 83",
                                        "MENUSELECT 3 90", "MENUSELECT 110 80", "MENUSELECT 3 90",
                                        "MENUSELECT 0 90", "MENUSELECT closed"}));
    EXPECT_TRUE(Only(log, "COMMAND").empty());
    EXPECT_EQ(State(f), "bar -1 popups 0");
}

TEST_F(MenuBar, MnemonicsOpenPopupsAndRunCommandsButNotDisabledOnes)
{
    HWND f = MakeFrame("frame", LoadBar());
    PressKey('F', ModAlt); // File, on its first item
    PressKey('S');         // Save is grayed: nothing happens
    PressKey('R');         // Recent opens
    PressKey('O');         // One runs
    RunUntilIdle();
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(Only(log, "COMMAND"), (std::vector<std::string>{"COMMAND 110 0 0"}));
    EXPECT_EQ(Only(log, "INITMENUPOPUP"),
              (std::vector<std::string>{"INITMENUPOPUP 0 0", "INITMENUPOPUP 3 0"}));

    // A character no item has goes to the window as WM_MENUCHAR.
    PressKey('F', ModAlt);
    PressKey('Q');
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    log = TakeLog();
    EXPECT_EQ(Only(log, "MENUCHAR"), (std::vector<std::string>{"MENUCHAR q 10"}));
    EXPECT_TRUE(Only(log, "COMMAND").empty());
    EXPECT_TRUE(IsWindow(f));
}

TEST_F(MenuBar, AnAltPressThisProgramDidNotSeeOpensNoMenuOnItsRelease)
{
    HWND f = MakeFrame("frame", LoadBar());
    std::vector<std::string> seen;
    auto look = [&] { Probe([&] { seen.push_back(State(f)); }); };
    // Held when the program got the focus: pressed in another program.
    InjectKeyHeldElsewhere(VK_LMENU);
    InjectKey(VK_LMENU, KeyAction::Up);
    look();
    // Pressed while the window was disabled (the program waited for
    // another one), released once it is enabled again.
    EnableWindow(f, FALSE);
    InjectKey(VK_LMENU, KeyAction::Down);
    RunUntilIdle();
    EnableWindow(f, TRUE);
    InjectKey(VK_LMENU, KeyAction::Up);
    look();
    // Only the release reaches the program.
    InjectKey(VK_LMENU, KeyAction::Up);
    look();
    // Alt pressed and released here opens the bar as ever.
    PressKey(VK_MENU);
    look();
    PressKey(VK_ESCAPE);
    RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"bar -1 popups 0", "bar -1 popups 0",
                                              "bar -1 popups 0", "bar 0 popups 0"}));
    EXPECT_EQ(State(f), "bar -1 popups 0");
}

TEST_F(MenuBar, MouseOpensPopupsChoosesItemsAndAClickOutsideCloses)
{
    HWND f = MakeFrame("frame", LoadBar());
    HMENU edit = GetSubMenu(GetMenu(f), 1);
    std::vector<std::string> seen;
    Click(BarItemCenter(f, 1));
    Probe(
        [&]
        {
            seen.push_back(State(f));
            // Sliding to Help switches popups; back on Edit, Find is clicked.
            MouseMove(BarItemCenter(f, 2));
            Probe(
                [&]
                {
                    seen.push_back(State(f));
                    MouseMove(BarItemCenter(f, 1));
                    Probe(
                        [&]
                        {
                            seen.push_back(State(f));
                            Click(PopupItemCenter(OpenPopups().back(), edit, f, 1));
                        });
                });
        });
    RunUntilIdle();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"bar 1 popups 1", "bar 2 popups 1", "bar 1 popups 1"}));
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(Only(log, "COMMAND"), (std::vector<std::string>{"COMMAND 201 0 0"}));
    EXPECT_EQ(Only(log, "MENUSELECT 201"), (std::vector<std::string>{"MENUSELECT 201 8080"}));

    // A click outside the menus closes them; the click does nothing else.
    Click(BarItemCenter(f, 0));
    Probe([&] { Click(POINT{900, 700}); });
    RunUntilIdle();
    log = TakeLog();
    EXPECT_TRUE(Only(log, "COMMAND").empty());
    EXPECT_EQ(Only(log, "EXITMENULOOP"), (std::vector<std::string>{"EXITMENULOOP 0"}));
    EXPECT_EQ(State(f), "bar -1 popups 0");
}

TEST_F(MenuBar, BarRowsWrapAndTheBarIsHitAsMenu)
{
    HWND f = MakeFrame("frame", LoadBar(), RECT{0, 0, 400, 300});
    RECT wide = winsys::MenuBarRect(f);
    EXPECT_EQ(wide.bottom - wide.top, GetSystemMetrics(SM_CYMENU) + 1);
    const POINT onBar = BarItemCenter(f, 0);
    EXPECT_EQ(SendMessage(f, WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTMENU);
    RECT client{};
    GetClientRect(f, &client);
    const int wideClient = client.bottom;

    MoveWindow(f, 0, 0, 110, 300, TRUE);
    RECT narrow = winsys::MenuBarRect(f);
    EXPECT_GE(narrow.bottom - narrow.top, 2 * GetSystemMetrics(SM_CYMENU) + 1);
    GetClientRect(f, &client);
    EXPECT_LT(client.bottom, wideClient);

    // No menu, no bar.
    HMENU menu = GetMenu(f);
    ASSERT_TRUE(SetMenu(f, nullptr));
    RECT none = winsys::MenuBarRect(f);
    EXPECT_TRUE(IsRectEmpty(&none));
    EXPECT_FALSE(SetMenu(f, reinterpret_cast<HMENU>(0x1234)));
    ASSERT_TRUE(SetMenu(f, menu));
    EXPECT_EQ(GetMenu(f), menu);
    // The window's menu goes with the window.
    DestroyWindow(f);
    EXPECT_FALSE(IsMenu(menu));
}

using PopupMenu = MenuTest;

HMENU MakePopup()
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&Alpha");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 2, "&Beta");
    AppendMenu(popup, MF_STRING, 3, "&Gamma");
    return popup;
}

TEST_F(PopupMenu, ReturnCmdGivesTheIdAndSendsNothing)
{
    HWND f = MakeFrame("frame", nullptr);
    HMENU popup = MakePopup();
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);   // the grayed item can be selected
    PressKey(VK_RETURN); // but not chosen
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_RETURNCMD, 200, 200, f, nullptr), 3);
    RunUntilIdle();
    EXPECT_TRUE(Only(TakeLog(), "COMMAND").empty());

    PressKey(VK_ESCAPE);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, f, nullptr), 0);
    // The mnemonic of a grayed item does nothing either.
    PressKey('B');
    Probe([] { Click(POINT{5, 5}); });
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, f, nullptr), 0);
    DestroyMenu(popup);
}

TEST_F(PopupMenu, WithoutReturnCmdTheOwnerGetsTheCommandAfterwards)
{
    HWND f = MakeFrame("frame", nullptr);
    HMENU popup = MakePopup();
    PressKey('G');
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, 200, 200, 0, f, nullptr));
    EXPECT_TRUE(Only(TakeLog(), "COMMAND").empty());
    RunUntilIdle();
    EXPECT_EQ(Only(TakeLog(), "COMMAND"), (std::vector<std::string>{"COMMAND 3 0 0"}));

    // The mouse: the grayed item ignores a click, the next one runs.
    Probe(
        [&]
        {
            Click(PopupItemCenter(OpenPopups().back(), popup, f, 1));
            Click(PopupItemCenter(OpenPopups().back(), popup, f, 0));
        });
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 200, 200, 0, f, nullptr));
    RunUntilIdle();
    EXPECT_EQ(Only(TakeLog(), "COMMAND"), (std::vector<std::string>{"COMMAND 1 0 0"}));
    DestroyMenu(popup);
}

TEST_F(PopupMenu, CMenuTracksWithTheThreadsTrackingStateSetAndRestored)
{
    HWND f = MakeFrame("frame", nullptr);
    CMenu menu;
    menu.Attach(MakePopup());
    AFX_THREAD_STATE* state = AfxGetThreadState();
    HWND hSavedWindow = reinterpret_cast<HWND>(0x10);
    state->m_hTrackingWindow = hSavedWindow;
    state->m_hTrackingMenu = nullptr;
    HWND seenWindow = nullptr;
    HMENU seenMenu = nullptr;
    Probe(
        [&]
        {
            seenWindow = state->m_hTrackingWindow;
            seenMenu = state->m_hTrackingMenu;
            PressKey('A');
        });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, CWnd::FromHandle(f)), 1);
    EXPECT_EQ(seenWindow, f);
    EXPECT_EQ(seenMenu, menu.m_hMenu);
    EXPECT_EQ(state->m_hTrackingWindow, hSavedWindow);
    EXPECT_EQ(state->m_hTrackingMenu, nullptr);
    state->m_hTrackingWindow = nullptr;
}

TEST_F(PopupMenu, PlacementFollowsAlignmentExclusionAndTheScreen)
{
    HWND f = MakeFrame("frame", nullptr);
    HMENU popup = MakePopup();
    const SIZE size = menus::LayOutPopup(popup, f).size;
    std::vector<RECT> placed;
    auto place = [&](UINT flags, int x, int y, TPMPARAMS* params)
    {
        Probe(
            [&]
            {
                RECT rc{};
                GetWindowRect(OpenPopups().back(), &rc);
                placed.push_back(rc);
                PressKey(VK_ESCAPE);
            });
        TrackPopupMenuEx(popup, flags | TPM_RETURNCMD, x, y, f, params);
    };
    place(TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 500, 400, nullptr);
    TPMPARAMS below{sizeof(TPMPARAMS), RECT{300, 300, 400, 330}};
    place(TPM_VERTICAL | TPM_VERPOSANIMATION, 300, 310, &below);
    place(TPM_LEFTALIGN | TPM_NOANIMATION, 1020, 760, nullptr);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].right, 500);
    EXPECT_EQ(placed[0].bottom, 400);
    EXPECT_EQ(placed[1].top, 330);
    EXPECT_EQ(placed[1].left, 300);
    EXPECT_EQ(placed[2].right, 1024);
    EXPECT_EQ(placed[2].bottom, 768);
    EXPECT_EQ(placed[2].right - placed[2].left, size.cx);
    DestroyMenu(popup);
}

std::vector<std::string> g_filtered;

LRESULT CALLBACK MenuFilter(int code, WPARAM, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MENU && msg->message == WM_KEYDOWN)
    {
        g_filtered.push_back("key " + std::to_string(msg->wParam));
        // The hook takes Escape for itself: the menu never sees it.
        if (msg->wParam == VK_ESCAPE) return 1;
    }
    return CallNextHookEx(nullptr, code, 0, lParam);
}

TEST_F(PopupMenu, MessageFilterHookSeesTheLoopsMessagesFirst)
{
    HWND f = MakeFrame("frame", nullptr);
    HMENU popup = MakePopup();
    g_filtered.clear();
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, &MenuFilter, nullptr, GetCurrentThreadId());
    // A synthesised Down selects the first item, as a menu bar does it.
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_RETURNCMD, 100, 100, f, nullptr), 1);
    EXPECT_EQ(g_filtered, (std::vector<std::string>{"key 40", "key 27", "key 13"}));
    UnhookWindowsHookEx(hook);
    DestroyMenu(popup);
}

TEST_F(PopupMenu, OwnerGetsEachNotificationWithItsParameters)
{
    HWND f = MakeFrame("frame", nullptr);
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 20, "&X");
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_OWNERDRAW, 10, reinterpret_cast<LPCSTR>(77));
    AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Sub");
    AppendMenu(popup, MF_STRING, 30, "&Y");
    ULONG_PTR measuredData = 0, drawnData = 0;
    HWND drawnMenu = nullptr;
    On(
        [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (msg == WM_MEASUREITEM)
            {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                measuredData = mis->itemData;
                mis->itemWidth = 80;
                mis->itemHeight = 20;
                return TRUE;
            }
            if (msg == WM_DRAWITEM)
            {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                drawnData = dis->itemData;
                drawnMenu = dis->hwndItem;
                return TRUE;
            }
            // Unknown characters run the last item.
            if (msg == WM_MENUCHAR) return MAKELRESULT(2, MNC_EXECUTE);
            return std::nullopt;
        });
    PressKey(VK_DOWN);
    Probe([] { UpdateWindow(OpenPopups().back()); });
    PressKey(VK_DOWN);
    PressKey(VK_RIGHT);
    PressKey(VK_LEFT);
    PressKey('Q');
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 100, 100, 0, f, nullptr));
    RunUntilIdle();
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(
        log, (std::vector<std::string>{"ENTERMENULOOP 1", "INITMENU", "INITMENUPOPUP 0 0",
                                       "MEASUREITEM 1 10", "MENUSELECT 10 180", "DRAWITEM 1 10 101",
                                       "MENUSELECT 1 90", "INITMENUPOPUP 1 0", "MENUSELECT 20 80",
                                       "MENUSELECT 1 90", "MENUCHAR q 10", "MENUSELECT 30 80",
                                       "MENUSELECT closed", "EXITMENULOOP 1", "COMMAND 30 0 0"}));
    EXPECT_EQ(measuredData, 77u);
    EXPECT_EQ(drawnData, 77u);
    EXPECT_EQ(drawnMenu, reinterpret_cast<HWND>(popup));
    DestroyMenu(popup);
}

TEST_F(MenuBar, SystemMenuCancelModeAndContextMenuMessages)
{
    HWND f = MakeFrame("frame", LoadBar());
    // WM_CANCELMODE to the frame ends its menu without a command.
    PressKey(VK_F10);
    Probe([&] { PostMessage(f, WM_CANCELMODE, 0, 0); });
    RunUntilIdle();
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(Only(log, "CANCELMODE"), (std::vector<std::string>{"CANCELMODE"}));
    EXPECT_EQ(Only(log, "EXITMENULOOP"), (std::vector<std::string>{"EXITMENULOOP 0"}));
    EXPECT_TRUE(Only(log, "COMMAND").empty());

    // Right click in the client, and Shift+F10.
    ClickClient(f, POINT{50, 60}, MouseButton::Right);
    PressKey(VK_F10, ModShift);
    RunUntilIdle();
    const POINT at = ClientToScreenPoint(f, POINT{50, 60});
    EXPECT_EQ(Only(TakeLog(), "CONTEXTMENU"),
              (std::vector<std::string>{"CONTEXTMENU " + std::to_string(at.x) + " " +
                                            std::to_string(at.y),
                                        "CONTEXTMENU -1 -1"}));

    // Alt+Space opens the system menu; its command comes as WM_SYSCOMMAND.
    PressKey(VK_SPACE, ModAlt);
    PressKey('N');
    RunUntilIdle();
    log = TakeLog();
    EXPECT_EQ(Only(log, "INITMENUPOPUP"), (std::vector<std::string>{"INITMENUPOPUP 0 1"}));
    EXPECT_EQ(Only(log, "SYSCOMMAND f020"), (std::vector<std::string>{"SYSCOMMAND f020"}));
    EXPECT_TRUE(IsIconic(f));
    // While minimised, Restore is enabled and Minimize is not.
    HMENU sys = GetSystemMenu(f, FALSE);
    menus::UpdateSystemMenu(f, sys);
    EXPECT_FALSE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(sys, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
}

// The system menu (a frame's, and the page tabs' right-click menu, which is
// the child window's system menu) speaks the interface language: English
// without a translator, and it follows a change of language after it was
// made.
TEST_F(MenuBar, SystemMenuFollowsTheInterfaceLanguage)
{
    HWND f = MakeFrame("frame", nullptr);
    auto text = [&](UINT nCommand)
    {
        char sz[64] = {};
        GetMenuString(GetSystemMenu(f, FALSE), nCommand, sz, sizeof(sz), MF_BYCOMMAND);
        return std::string(sz);
    };
    SetMessageBoxTextTranslator(nullptr);
    const std::pair<UINT, const char*> english[] = {
        {SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"},         {SC_SIZE, "&Size"},
        {SC_MINIMIZE, "Mi&nimize"}, {SC_MAXIMIZE, "Ma&ximize"}, {SC_CLOSE, "&Close\tAlt+F4"}};
    for (const auto& [nCommand, pszText] : english)
        EXPECT_EQ(text(nCommand), pszText);

    SetMessageBoxTextTranslator(
        [](LPCTSTR psz) -> CString
        {
            const std::string s = psz;
            if (s == "&Restore") return "还原(&R)";
            if (s == "&Close") return "关闭(&C)";
            return psz;
        });
    EXPECT_EQ(text(SC_RESTORE), "还原(&R)");
    EXPECT_EQ(text(SC_CLOSE), "关闭(&C)\tAlt+F4");
    EXPECT_EQ(text(SC_MOVE), "&Move");
    // Close stays the default item and the states still follow the window.
    EXPECT_EQ(GetMenuDefaultItem(GetSystemMenu(f, FALSE), FALSE, 0), static_cast<UINT>(SC_CLOSE));
    SetMessageBoxTextTranslator(nullptr);
    EXPECT_EQ(text(SC_RESTORE), "&Restore");
}

} // namespace
