/*
 * Gives each test a fresh record of window messages and a way to answer them. RecorderProc is the
 * procedure of both registered classes: it learns a window's name at WM_NCCREATE, logs watched
 * messages, then offers each message to the handler stored under that name before falling back to
 * DefWindowProc. The fixture's methods and the procedure share one State through g_state, which
 * exists only from the fixture's constructor to its destructor, so windows must not outlive it.
 */
#include "WinTestSupport.h"

namespace
{

struct State
{
    std::map<HWND, std::string> names;
    // Keyed by name and not by handle, so a handler can be set before its window exists and thus
    // sees creation messages too.
    std::map<std::string, Handler> handlers;
    std::set<UINT> watched;
    std::vector<std::string> log;
};

State* g_state = nullptr;

LRESULT RecorderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The window text must not be null, as it is turned into a std::string here.
    if (msg == WM_NCCREATE) g_state->names[h] = reinterpret_cast<CREATESTRUCT*>(lParam)->lpszName;
    const std::string name = g_state->names[h];
    // Logged before any handling, so a message sent while another is being handled appears after
    // it.
    if (g_state->watched.count(msg)) g_state->log.push_back(name + ":" + MessageName(msg));
    auto it = g_state->handlers.find(name);
    if (it != g_state->handlers.end())
        if (std::optional<LRESULT> answer = it->second(h, msg, wParam, lParam)) return *answer;
    return DefWindowProc(h, msg, wParam, lParam);
}

void RegisterOnce()
{
    // Outlives the single fixture: the classes are registered for the first test and reused by
    // later ones.
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = "Recorder";
    RegisterClass(&wc);
    // "Plain" keeps the same procedure, so its windows are logged as well; without CS_DBLCLKS they
    // get no double-click messages.
    wc.style = 0;
    wc.lpszClassName = "Plain";
    RegisterClass(&wc);
}

} // namespace

std::string MessageName(UINT msg)
{
    static const std::map<UINT, std::string> names = {
        {WM_CREATE, "CREATE"},
        {WM_DESTROY, "DESTROY"},
        {WM_MOVE, "MOVE"},
        {WM_SIZE, "SIZE"},
        {WM_ACTIVATE, "ACTIVATE"},
        {WM_SETFOCUS, "SETFOCUS"},
        {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_ENABLE, "ENABLE"},
        {WM_PAINT, "PAINT"},
        {WM_CLOSE, "CLOSE"},
        {WM_ERASEBKGND, "ERASEBKGND"},
        {WM_SHOWWINDOW, "SHOWWINDOW"},
        {WM_CANCELMODE, "CANCELMODE"},
        {WM_SETCURSOR, "SETCURSOR"},
        {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
        {WM_WINDOWPOSCHANGING, "WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WINDOWPOSCHANGED"},
        {WM_CONTEXTMENU, "CONTEXTMENU"},
        {WM_NCCREATE, "NCCREATE"},
        {WM_NCDESTROY, "NCDESTROY"},
        {WM_NCCALCSIZE, "NCCALCSIZE"},
        {WM_NCHITTEST, "NCHITTEST"},
        {WM_NCPAINT, "NCPAINT"},
        {WM_NCACTIVATE, "NCACTIVATE"},
        {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
        {WM_KEYDOWN, "KEYDOWN"},
        {WM_KEYUP, "KEYUP"},
        {WM_CHAR, "CHAR"},
        {WM_SYSKEYDOWN, "SYSKEYDOWN"},
        {WM_SYSKEYUP, "SYSKEYUP"},
        {WM_SYSCHAR, "SYSCHAR"},
        {WM_SYSCOMMAND, "SYSCOMMAND"},
        {WM_TIMER, "TIMER"},
        {WM_MOUSEMOVE, "MOUSEMOVE"},
        {WM_LBUTTONDOWN, "LBUTTONDOWN"},
        {WM_LBUTTONUP, "LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "RBUTTONDOWN"},
        {WM_RBUTTONUP, "RBUTTONUP"},
        {WM_MOUSEWHEEL, "MOUSEWHEEL"},
        {WM_PARENTNOTIFY, "PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "CAPTURECHANGED"},
    };
    auto it = names.find(msg);
    return it != names.end() ? it->second : "0x" + std::to_string(msg);
}

WinTest::WinTest()
{
    RegisterOnce();
    g_state = new State;
}

WinTest::~WinTest()
{
    // Must come before the delete, since messages sent to windows during shutdown still reach
    // RecorderProc, which reads g_state.
    ShutdownWindows();
    delete g_state;
    g_state = nullptr;
}

HWND WinTest::Make(const char* name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                   DWORD exStyle, const char* cls)
{
    return CreateWindowEx(exStyle, cls, name, style, x, y, cx, cy, parent, nullptr, nullptr,
                          nullptr);
}

void WinTest::Watch(std::initializer_list<UINT> messages)
{
    // Replaces the earlier set rather than adding to it, and drops whatever was logged so far.
    g_state->watched = messages;
    g_state->log.clear();
}

void WinTest::On(const std::string& name, Handler handler)
{
    // A second handler for the same name replaces the first.
    g_state->handlers[name] = std::move(handler);
}

std::vector<std::string> WinTest::TakeLog()
{
    std::vector<std::string> log;
    // The swap leaves the log empty, so each call returns only what came since the last one.
    log.swap(g_state->log);
    return log;
}

std::string WinTest::NameOf(HWND h)
{
    auto it = g_state->names.find(h);
    return it == g_state->names.end() ? "?" : it->second;
}
