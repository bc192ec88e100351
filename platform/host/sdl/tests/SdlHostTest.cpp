// The SDL host on SDL's off-screen video driver: desktop windows for shown
// top-level windows, desktop events as window messages, surfaces copied to
// the desktop window, and waking the wait from another thread.
#include "platform/host/sdl/SdlHost.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/wm/WinApi.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

// RecordProc appends to it and the tests compare it whole, so both the entries and their order
// count. SetUp empties it, but MakeFrame does not, so a logged message caused by showing a frame
// would end up in the comparison too.
std::vector<std::string> g_log;

// Logs the messages the tests look for. Cases that break still go on to DefWindowProc, so WM_CLOSE
// is logged and then destroys the window as usual; the drop and paint cases are finished here and
// return 0.
LRESULT CALLBACK RecordProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        g_log.push_back("down " + std::to_string(GET_X_LPARAM(lParam)) + " " +
                        std::to_string(GET_Y_LPARAM(lParam)));
        break;
    case WM_KEYDOWN:
        g_log.push_back("key " + std::to_string(wParam));
        break;
    case WM_CHAR:
        g_log.push_back("char " + std::to_string(wParam));
        break;
    case WM_CLOSE:
        g_log.push_back("close");
        break;
    case WM_DROPFILES:
    {
        auto hDrop = reinterpret_cast<HDROP>(wParam);
        char name[256];
        // Only the first file's name is logged. The index 0xFFFFFFFF further down asks for the
        // number of files instead, so two files give "drop 2" and one name. DragFinish frees the
        // handle and therefore comes last.
        DragQueryFile(hDrop, 0, name, sizeof(name));
        POINT pt{};
        DragQueryPoint(hDrop, &pt);
        g_log.push_back("drop " + std::to_string(DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0)) +
                        " " + name + " " + std::to_string(pt.x) + " " + std::to_string(pt.y));
        DragFinish(hDrop);
        return 0;
    }
    case WM_PAINT:
    {
        // The solid red client area is what SurfaceReachesTheDesktopWindow looks for. BeginPaint
        // and EndPaint also validate the window; without them WM_PAINT would keep coming back.
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        RECT rc{};
        GetClientRect(hWnd, &rc);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &rc, red);
        DeleteObject(red);
        EndPaint(hWnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class SdlHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL chooses its video driver from this variable when video starts, so it has to be set
        // before the host is created. The last argument replaces a value already in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_host = CSdlHost::Create();
        // Skipping returns from SetUp and the test body does not run. TearDown still does, where
        // resetting the empty pointer has no effect.
        if (!m_host) GTEST_SKIP() << "SDL's off-screen video driver is not available";
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordProc;
        wc.lpszClassName = "SdlRecorder";
        RegisterClass(&wc);
        g_log.clear();
    }
    void TearDown() override { m_host.reset(); }

    // Pumps after showing, so that the first paint and the other start-up messages are handled
    // before a test pushes its own events.
    HWND MakeFrame()
    {
        HWND h = CreateWindowEx(0, "SdlRecorder", "frame", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
        ShowWindow(h, SW_SHOW);
        Pump();
        return h;
    }

    // Runs the loop until it would wait.
    static void Pump()
    {
        MSG msg;
        // The limit ends the loop even if a window keeps producing messages, for example by
        // invalidating itself in each paint.
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Lets the host take the desktop's events, then runs the loop.
    void Events()
    {
        m_host->WaitForEvents(0);
        Pump();
    }

    // SDL copies the event into its queue, so callers may change and reuse their own event after
    // each push.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    std::unique_ptr<CSdlHost> m_host;
};

// No input method runs on a test display; what can be seen is that the host
// asks the input method to draw the text being composed itself, since the
// edit controls show only committed text.
TEST_F(SdlHostTest, InputMethodsDrawTheTextBeingComposed)
{
    const char* pszHint = SDL_GetHint(SDL_HINT_IME_INTERNAL_EDITING);
    ASSERT_NE(pszHint, nullptr);
    EXPECT_STREQ(pszHint, "1");
}

TEST_F(SdlHostTest, ShownWindowIsADesktopWindowOfItsClientArea)
{
    HWND h = CreateWindowEx(0, "SdlRecorder", "frame", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300,
                            nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(m_host->GetSdlWindow(h), nullptr) << "not made before it is shown";
    ShowWindow(h, SW_SHOW);
    SDL_Window* w = m_host->GetSdlWindow(h);
    ASSERT_NE(w, nullptr);
    RECT client{};
    GetClientRect(h, &client);
    POINT origin{0, 0};
    // The desktop window stands for the client area alone, so its position is compared with the
    // client origin on the screen and not with the 100, 80 given to CreateWindowEx.
    ClientToScreen(h, &origin);
    int x = 0, y = 0, cx = 0, cy = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &cx, &cy);
    EXPECT_EQ(cx, client.right);
    EXPECT_EQ(cy, client.bottom);
    EXPECT_EQ(x, origin.x);
    EXPECT_EQ(y, origin.y);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "frame");

    SetWindowText(h, "renamed");
    EXPECT_STREQ(SDL_GetWindowTitle(w), "renamed");
    ShowWindow(h, SW_HIDE);
    // Hiding keeps the desktop window, so w is still valid here. After DestroyWindow the host no
    // longer knows the handle, and w must not be used.
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
    DestroyWindow(h);
    EXPECT_EQ(m_host->GetSdlWindow(h), nullptr);
}

TEST_F(SdlHostTest, DesktopSizeChangesTheWindow)
{
    HWND h = MakeFrame();
    // Resizes from the SDL side, as a user dragging the border would. The client area is checked
    // only after Events has let the host take the size event.
    SDL_SetWindowSize(m_host->GetSdlWindow(h), 500, 250);
    Events();
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 500);
    EXPECT_EQ(client.bottom, 250);
}

TEST_F(SdlHostTest, SurfaceReachesTheDesktopWindow)
{
    HWND h = MakeFrame();
    m_host->PresentAll();
    SDL_Surface* s = SDL_GetWindowSurface(m_host->GetSdlWindow(h));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(SDL_LockSurface(s), 0);
    Uint32 px = 0;
    // Reads the pixel at 10, 10: ten rows of pitch bytes, then ten pixels of 4 bytes. Rows may be
    // padded, so pitch is used and not the width. SDL_GetRGB then decodes by the surface's own
    // format, whatever its channel order.
    std::memcpy(&px, static_cast<BYTE*>(s->pixels) + 10 * s->pitch + 10 * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    SDL_UnlockSurface(s);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(SdlHostTest, MouseAndCloseEventsBecomeMessages)
{
    HWND h = MakeFrame();
    const Uint32 id = SDL_GetWindowID(m_host->GetSdlWindow(h));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30;
    e.button.y = 40;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    // SDL_Event is a union, so it is cleared before it turns into another kind of event; otherwise
    // button fields would be read as window fields.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
    Events();
    EXPECT_EQ(g_log, (std::vector<std::string>{"down 30 40", "close"}));
    // DefWindowProc answers WM_CLOSE by destroying the window, so the handle is no longer valid.
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(SdlHostTest, DroppedFilesReachTheAcceptingWindow)
{
    HWND h = MakeFrame();
    DragAcceptFiles(h, TRUE);
    const Uint32 id = SDL_GetWindowID(m_host->GetSdlWindow(h));
    SDL_Event e{};
    // The drop events below set no position. The expected point 30 40 can come only from this
    // motion, so it is pushed first.
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = 30;
    e.motion.y = 40;
    Push(e);
    for (const char* file : {"/tmp/一.rpt", "/tmp/two.rpt"})
    {
        e = SDL_Event{};
        e.type = SDL_DROPFILE;
        e.drop.windowID = id;
        // Whoever receives a drop event frees its string with SDL_free, so a literal cannot be
        // passed.
        e.drop.file = SDL_strdup(file);
        Push(e);
    }
    e = SDL_Event{};
    e.type = SDL_DROPCOMPLETE;
    e.drop.windowID = id;
    Push(e);
    Events();
    // Two file events and the completion make one message, logged with the count 2 and the first
    // name.
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop 2 /tmp/一.rpt 30 40"}));
}

TEST_F(SdlHostTest, KeyWithTextTypesTheDesktopsCharacter)
{
    HWND h = MakeFrame();
    // The events below leave windowID at 0; the focus decides which window gets the keyboard
    // messages.
    SetFocus(h);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_7;
    e.key.keysym.scancode = SDL_SCANCODE_7;
    Push(e);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The key is 7 but the text is a slash, as on layouts where shift and 7 type it. The log must
    // show key 55 and char 47 and no char 55: the character comes from the text event, not from
    // the key.
    std::strcpy(t.text.text, "/");
    Push(t);
    SDL_Event ime{};
    ime.type = SDL_TEXTINPUT;
    // Text without a key, as an input method commits it. The UTF-8 string becomes one WM_CHAR for
    // each character: U+4F60 is 20320 and U+597D is 22909.
    std::strcpy(ime.text.text, "你好");
    Push(ime);
    Events();
    EXPECT_EQ(g_log, (std::vector<std::string>{"key 55", "char 47", "char 20320", "char 22909"}));
}

TEST_F(SdlHostTest, PostFromAnotherThreadWakesTheWait)
{
    HWND h = MakeFrame();
    std::thread poster(
        [h]
        {
            // Gives the main thread time to run out of messages and block in GetMessage, so that
            // the post has a wait to wake.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            PostMessage(h, WM_USER + 1, 0, 0);
        });
    const auto start = std::chrono::steady_clock::now();
    MSG msg{};
    // Stops at the posted message without dispatching it, or at WM_QUIT, for which GetMessage
    // returns 0.
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_USER + 1)
        DispatchMessage(&msg);
    poster.join();
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // Far above the 50 ms sleep, so a slow machine still passes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
