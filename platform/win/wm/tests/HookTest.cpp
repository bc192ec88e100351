// Hooks: chains call the newest hook first and pass on through
// CallNextHookEx, a hook may remove itself inside its own call, and the
// window system calls WH_CBT on creation and destruction and WH_KEYBOARD
// for each key taken from the queue (keybd_event queues keys as input).
#include "WinTestSupport.h"

namespace
{

// Hook procedures are plain functions with no user pointer, so the call log, the handles they pass
// on with and the answer live in globals.
std::vector<std::string> g_calls;
HHOOK g_first = nullptr;
HHOOK g_second = nullptr;
HHOOK g_third = nullptr;
LRESULT g_answer = 0;

LRESULT CALLBACK First(int code, WPARAM wParam, LPARAM lParam)
{
    g_calls.push_back("first");
    return CallNextHookEx(g_first, code, wParam, lParam);
}

// Adds 10 after the rest of the chain has returned, so the final result shows that answers travel
// back through each hook.
LRESULT CALLBACK Second(int code, WPARAM wParam, LPARAM lParam)
{
    g_calls.push_back("second");
    return CallNextHookEx(g_second, code, wParam, lParam) + 10;
}

// Removes itself on its first call and still passes the call on.
LRESULT CALLBACK OneShot(int code, WPARAM wParam, LPARAM lParam)
{
    g_calls.push_back("oneshot");
    // The handle is already unhooked when it goes to CallNextHookEx below, and the call must still
    // find the hooks that come after it.
    UnhookWindowsHookEx(g_third);
    return CallNextHookEx(g_third, code, wParam, lParam);
}

// Ends the chain: it does not call CallNextHookEx, so g_answer is the innermost result.
LRESULT CALLBACK Last(int, WPARAM, LPARAM)
{
    g_calls.push_back("last");
    return g_answer;
}

class Hooks : public WinTest
{
protected:
    // The log is global and outlives a test, so each test of this fixture starts by emptying it.
    Hooks() { g_calls.clear(); }
};

TEST_F(Hooks, ChainRunsNewestFirstPassesOnAndSurvivesSelfRemoval)
{
    // Installed first and therefore called last. The order matters, because Last passes nothing on
    // and would cut off hooks placed behind it.
    HHOOK last = SetWindowsHookEx(WH_MSGFILTER, &Last, nullptr, GetCurrentThreadId());
    g_first = SetWindowsHookEx(WH_MSGFILTER, &First, nullptr, GetCurrentThreadId());
    g_second = SetWindowsHookEx(WH_MSGFILTER, &Second, nullptr, GetCurrentThreadId());
    g_third = SetWindowsHookEx(WH_MSGFILTER, &OneShot, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(last && g_first && g_second && g_third);

    MSG msg{};
    g_answer = 0;
    // Second adds 10 to what the rest of the chain answered: a non-zero
    // answer means a hook dealt with the message.
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"oneshot", "second", "first", "last"}));

    g_calls.clear();
    // Calls the chain directly to see the number itself: Last answers 0, First returns it
    // unchanged and Second makes it 10. OneShot is gone by now.
    EXPECT_EQ(winsys::CallHooks(WH_MSGFILTER, MSGF_MENU, 0, reinterpret_cast<LPARAM>(&msg)), 10);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second", "first", "last"}));
    // The hook removed itself during the first call, so its handle is no longer valid here.
    EXPECT_FALSE(UnhookWindowsHookEx(g_third));

    // Other kinds have their own chains.
    g_calls.clear();
    EXPECT_EQ(winsys::CallHooks(WH_KEYBOARD, HC_ACTION, 0, 0), 0);
    EXPECT_TRUE(g_calls.empty());

    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    EXPECT_TRUE(UnhookWindowsHookEx(last));
    // With the chain empty, nothing claims the message.
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    // 42 is not a hook kind, so installation fails with null.
    EXPECT_EQ(SetWindowsHookEx(42, &Last, nullptr, 0), nullptr);
}

std::vector<std::string> g_cbt;
bool g_refuseCreate = false;
bool g_refuseDestroy = false;

// Logs each creation and destruction by window name. A non-zero return vetoes the operation, which
// the two refuse flags switch on.
LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam)
{
    HWND h = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND)
    {
        auto* cbt = reinterpret_cast<CBT_CREATEWND*>(lParam);
        g_cbt.push_back(std::string("create ") + cbt->lpcs->lpszName);
        if (g_refuseCreate) return 1;
    }
    else if (code == HCBT_DESTROYWND)
    {
        char text[32] = {};
        // Unlike creation, destruction brings no creation data, so the name is read from the
        // window, which still exists at this point.
        GetWindowText(h, text, sizeof(text));
        g_cbt.push_back(std::string("destroy ") + text);
        if (g_refuseDestroy) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Hooks, CbtSeesCreationBeforeTheFirstMessageAndDestructionAndMayStopThem)
{
    Watch({WM_NCCREATE, WM_DESTROY});
    HHOOK hook = SetWindowsHookEx(WH_CBT, &Cbt, nullptr, GetCurrentThreadId());
    HWND a = Make("a", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    ASSERT_TRUE(a);
    HWND child = Make("child", WS_CHILD, 0, 0, 10, 10, a);
    EXPECT_EQ(g_cbt, (std::vector<std::string>{"create a", "create child"}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:NCCREATE", "child:NCCREATE"}));

    g_refuseCreate = true;
    EXPECT_EQ(Make("refused", WS_OVERLAPPED, 0, 0, 10, 10), nullptr);
    g_refuseCreate = false;
    // The veto comes before WM_NCCREATE, so the refused window never received a watched message.
    EXPECT_TRUE(TakeLog().empty());

    g_cbt.clear();
    g_refuseDestroy = true;
    EXPECT_FALSE(DestroyWindow(child));
    EXPECT_TRUE(IsWindow(child));
    g_refuseDestroy = false;
    EXPECT_TRUE(DestroyWindow(a));
    // The first entry is the refused attempt on the child. The child then dies along with its
    // parent without a hook call of its own.
    EXPECT_EQ(g_cbt, (std::vector<std::string>{"destroy child", "destroy a"}));
    UnhookWindowsHookEx(hook);
}

std::vector<UINT> g_keys;

LRESULT CALLBACK Keyboard(int code, WPARAM wParam, LPARAM lParam)
{
    // Bit 31 of a key message's lParam is set for a release and clear for a press.
    const bool up = (lParam & (LPARAM{1} << 31)) != 0;
    if (!up) g_keys.push_back(static_cast<UINT>(wParam));
    // Swallows the Escape key, presses and releases.
    if (wParam == VK_ESCAPE) return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Hooks, KeyboardHookSeesQueuedKeysAndDropsWhatItSwallows)
{
    Watch({WM_KEYDOWN, WM_KEYUP});
    HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(a);
    RunUntilIdle();
    // Throws away what showing and focusing the window logged, so that the log below holds just
    // the injected keys.
    TakeLog();
    HHOOK hook = SetWindowsHookEx(WH_KEYBOARD, &Keyboard, nullptr, GetCurrentThreadId());
    keybd_event(VK_DOWN, 0, 0, 0);
    keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    RunUntilIdle();
    // The hook saw both presses, but the window got messages for the Down key alone, because
    // Escape was swallowed on press and on release.
    EXPECT_EQ(g_keys, (std::vector<UINT>{VK_DOWN, VK_ESCAPE}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a:KEYDOWN", "a:KEYUP"}));
    UnhookWindowsHookEx(hook);
}

} // namespace
