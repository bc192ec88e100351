// Accelerator tables from resources and from memory, and the keys they turn
// into commands, typed with the headless test input.
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/res/Accelerator.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/WinApi.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Checks which key presses become commands by typing keys into a headless window and comparing the
// messages that arrive. TargetProc writes commands, key presses and characters to this shared log,
// and the fixture's Pump runs a message loop and hands the log over. Each expectation therefore
// covers one press: type with PressKey, then Pump. The second half works on the tables themselves:
// lookup, copying, creation and destruction.
std::vector<std::string> g_log;

LRESULT CALLBACK TargetProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // An accelerator's command has 1 in the high word of wParam, so the log tells it from a menu
    // command, which has 0 there.
    if (msg == WM_COMMAND)
        g_log.push_back("command " + std::to_string(LOWORD(wParam)) + " code " +
                        std::to_string(HIWORD(wParam)));
    else if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && wParam != VK_SHIFT &&
             wParam != VK_CONTROL && wParam != VK_MENU)
        g_log.push_back("key " + std::to_string(wParam));
    else if (msg == WM_CHAR)
        g_log.push_back("char " + std::to_string(wParam));
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class Accelerators : public ::testing::Test
{
protected:
    // The resources must be registered before LoadAccelerators looks for the table, and the window
    // needs the focus before keys are typed.
    Accelerators()
    {
        RegisterSampleResources();
        WNDCLASS wc{};
        wc.lpfnWndProc = TargetProc;
        wc.lpszClassName = "AccelTarget";
        RegisterClass(&wc);
        m_hWnd = CreateWindowEx(0, "AccelTarget", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                100, nullptr, nullptr, nullptr, nullptr);
        SetFocus(m_hWnd);
        m_hAccel = LoadAccelerators(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_SAMPLE));
        RunUntilIdle();
        // Drops what creating and focusing the window logged, so that the first Pump returns only
        // the test's own keys.
        g_log.clear();
    }

    // The loop a frame runs: a key the table translates goes no further.
    std::vector<std::string> Pump(HACCEL hAccel)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // TranslateMessage comes after this test, so a key matched here produces no WM_CHAR. A
            // character entry matches the later WM_CHAR instead, which is why its expected log
            // still holds the key press.
            if (TranslateAccelerator(m_hWnd, hAccel, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::vector<std::string> log;
        // The swap also empties the shared log for the next press.
        log.swap(g_log);
        return log;
    }

    HeadlessHost m_host;
    HWND m_hWnd = nullptr;
    HACCEL m_hAccel = nullptr;
};

std::string Command(UINT nID)
{
    return "command " + std::to_string(nID) + " code 1";
}

} // namespace

TEST_F(Accelerators, KeysWithExactlyTheirModifiersBecomeCommands)
{
    ASSERT_NE(m_hAccel, nullptr);
    const struct
    {
        UINT vk;
        UINT mods;
        std::vector<std::string> log;
    } cases[] = {
        {'C', ModCtrl, {Command(ID_EDIT_COPY)}},
        {'C', ModCtrl | ModShift, {"key 67", "char 3"}}, // an extra modifier: no match
        {'C', ModNone, {"key 67", "char 99"}},           // a plain letter types
        {VK_INSERT, ModShift, {Command(ID_EDIT_PASTE)}},
        {VK_INSERT, ModNone, {"key 45"}},
        {VK_F6, ModNone, {Command(ID_NEXT_PANE)}},
        {'X', ModAlt, {Command(ID_SAMPLE_CLOSE)}}, // WM_SYSKEYDOWN
        {'S', ModCtrl, {Command(ID_SAMPLE_SAVE)}},
        // Character entries: "a" and "^D" match the characters typed.
        {'A', ModNone, {"key 65", Command(ID_SAMPLE_CHAR)}},
        {'A', ModShift, {"key 65", "char 65"}},
        {'D', ModCtrl, {"key 68", Command(ID_SAMPLE_CTRL_D)}},
    };
    for (const auto& c : cases)
    {
        PressKey(c.vk, c.mods);
        EXPECT_EQ(Pump(m_hAccel), c.log) << c.vk << " with " << c.mods;
    }
}

TEST_F(Accelerators, LoadedTablesAreSharedAndCreatedOnesOwned)
{
    ASSERT_NE(m_hAccel, nullptr);
    // "#128" is the text form of a numeric resource name; both forms must lead to the same loaded
    // table.
    EXPECT_EQ(LoadAccelerators(nullptr, "#128"), m_hAccel);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(999)), nullptr);

    // Without a buffer the call returns the number of entries, which sizes the copy that follows.
    ASSERT_EQ(CopyAcceleratorTable(m_hAccel, nullptr, 0), 7);
    std::vector<ACCEL> entries(7);
    ASSERT_EQ(CopyAcceleratorTable(m_hAccel, entries.data(), 7), 7);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[0].key, 'C');
    EXPECT_EQ(entries[0].cmd, ID_EDIT_COPY);
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ(entries[4].fVirt, FVIRTKEY | FALT);
    EXPECT_EQ(entries[5].fVirt, 0);
    EXPECT_EQ(entries[5].key, 'a');
    EXPECT_EQ(entries[6].key, 4) << "^D is Ctrl+D's character";
    EXPECT_TRUE(DestroyAcceleratorTable(m_hAccel));
    EXPECT_EQ(CopyAcceleratorTable(m_hAccel, nullptr, 0), 7) << "a loaded table stays";

    // The first entry names a virtual key; the second, without FVIRTKEY, names the character q
    // together with Alt.
    ACCEL mine[] = {{FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE}, {FALT, 'q', 77}};
    HACCEL hMine = CreateAcceleratorTable(mine, 2);
    ASSERT_NE(hMine, nullptr);
    mine[0].cmd = 1; // the table holds copies
    PressKey(VK_F6, ModShift);
    EXPECT_EQ(Pump(hMine), std::vector<std::string>{Command(ID_PREV_PANE)});
    PressKey(VK_F6, ModNone);
    EXPECT_EQ(Pump(hMine), std::vector<std::string>{"key 117"});
    EXPECT_TRUE(DestroyAcceleratorTable(hMine));
    EXPECT_FALSE(DestroyAcceleratorTable(hMine));
    // The destroyed handle copies no entries, and below it lets Shift+F6 through as a plain key
    // press, 117.
    EXPECT_EQ(CopyAcceleratorTable(hMine, nullptr, 0), 0);
    PressKey(VK_F6, ModShift);
    EXPECT_EQ(Pump(hMine), std::vector<std::string>{"key 117"}) << "a destroyed table is no table";
    EXPECT_EQ(CreateAcceleratorTable(mine, 0), nullptr);

    // The same key is tried as a release and then as a press; the press fails only because no
    // target window is given.
    MSG msg{m_hWnd, WM_KEYUP, VK_F6, 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateAccelerator(m_hWnd, m_hAccel, &msg)) << "key releases are not translated";
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(TranslateAccelerator(nullptr, m_hAccel, &msg));
}
