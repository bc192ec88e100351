// The controls' test fixture.
#include "ControlTest.h"
#include "WindowClassName.h"

#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"

#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"

#include <map>

namespace
{

// Gives control tests a parent window that writes what its controls tell it into a log of strings.
// ParentProc is a plain function with no fixture pointer, so the constructor points the variables
// here at its own members, which means one fixture can be active at a time. Tests create controls
// with Make, drive them with the input helpers, which run the message loop afterwards, and collect
// the log with Take, which also empties it.
ControlTest* g_fixture = nullptr;
Log g_log;
// These point to the fixture's members and hold no copies, so a test that changes a setting midway
// affects the very next message.
bool* g_logColors = nullptr;
HBRUSH* g_colorAnswer = nullptr;
std::function<void(UINT, HWND)>* g_onCommand = nullptr;

LRESULT ParentProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_COMMAND:
    {
        auto from = reinterpret_cast<HWND>(lParam);
        // Runs before the entry is added, so whatever the callback makes the controls report is
        // logged ahead of the notification that caused it.
        if (*g_onCommand) (*g_onCommand)(HIWORD(wParam), from);
        const std::string cls = ClassOf(from);
        g_log.push_back(cls + " " + std::to_string(LOWORD(wParam)) + " " +
                        NotificationName(cls.c_str(), HIWORD(wParam)));
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The scroll code is logged as a number, and " ctl" is added when lParam names a scroll
        // bar control; a window's own bar passes null. SB_THUMBTRACK from a control gives "VSCROLL
        // 5 ctl".
        g_log.push_back(std::string(msg == WM_HSCROLL ? "HSCROLL " : "VSCROLL ") +
                        std::to_string(LOWORD(wParam)) + (lParam ? " ctl" : ""));
        return 0;
    case WM_DRAWITEM:
    {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        g_log.push_back("DRAWITEM " + std::to_string(dis->CtlID) + " type " +
                        std::to_string(dis->CtlType) + " state " + std::to_string(dis->itemState));
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORLISTBOX:
    {
        if (*g_logColors)
        {
            // Needs an entry for each WM_CTLCOLOR case above, since at() throws on a missing key.
            static const std::map<UINT, std::string> names = {
                {WM_CTLCOLOREDIT, "CTLCOLOREDIT"},
                {WM_CTLCOLORSTATIC, "CTLCOLORSTATIC"},
                {WM_CTLCOLORBTN, "CTLCOLORBTN"},
                {WM_CTLCOLORSCROLLBAR, "CTLCOLORSCROLLBAR"},
                {WM_CTLCOLORLISTBOX, "CTLCOLORLISTBOX"}};
            g_log.push_back(names.at(msg) + " " +
                            std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
        }
        if (*g_colorAnswer) return reinterpret_cast<LRESULT>(*g_colorAnswer);
        return DefWindowProc(h, msg, wParam, lParam);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

// A lambda without captures can serve as the callback, so the result travels through the LPARAM.
// The enumeration is not stopped at a match; with several open lists the last one visited is
// returned.
HWND OpenComboList()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM p)
        {
            if (ClassOf(w) == WC_COMBOLBOX && IsWindowVisible(w)) *reinterpret_cast<HWND*>(p) = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The class is needed because the numbers overlap: code 0 is BN_CLICKED for a button and
// STN_CLICKED for a static. Class names are compared with exact case, other classes fall to the
// static's table, and an unlisted code comes back as its number.
std::string NotificationName(const char* cls, UINT code)
{
    static const std::map<UINT, std::string> edit = {
        {EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"}, {EN_CHANGE, "EN_CHANGE"},
        {EN_UPDATE, "EN_UPDATE"},     {EN_MAXTEXT, "EN_MAXTEXT"},     {EN_ERRSPACE, "EN_ERRSPACE"}};
    static const std::map<UINT, std::string> button = {
        {BN_CLICKED, "BN_CLICKED"},   {BN_DOUBLECLICKED, "BN_DOUBLECLICKED"},
        {BN_SETFOCUS, "BN_SETFOCUS"}, {BN_KILLFOCUS, "BN_KILLFOCUS"},
        {BN_HILITE, "BN_HILITE"},     {BN_UNHILITE, "BN_UNHILITE"}};
    static const std::map<UINT, std::string> stat = {{STN_CLICKED, "STN_CLICKED"},
                                                     {STN_DBLCLK, "STN_DBLCLK"},
                                                     {STN_ENABLE, "STN_ENABLE"},
                                                     {STN_DISABLE, "STN_DISABLE"}};
    static const std::map<UINT, std::string> list = {{LBN_SELCHANGE, "LBN_SELCHANGE"},
                                                     {LBN_DBLCLK, "LBN_DBLCLK"},
                                                     {LBN_SELCANCEL, "LBN_SELCANCEL"},
                                                     {LBN_SETFOCUS, "LBN_SETFOCUS"},
                                                     {LBN_KILLFOCUS, "LBN_KILLFOCUS"}};
    static const std::map<UINT, std::string> combo = {
        {CBN_SELCHANGE, "CBN_SELCHANGE"},   {CBN_DBLCLK, "CBN_DBLCLK"},
        {CBN_SETFOCUS, "CBN_SETFOCUS"},     {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
        {CBN_EDITCHANGE, "CBN_EDITCHANGE"}, {CBN_EDITUPDATE, "CBN_EDITUPDATE"},
        {CBN_DROPDOWN, "CBN_DROPDOWN"},     {CBN_CLOSEUP, "CBN_CLOSEUP"},
        {CBN_SELENDOK, "CBN_SELENDOK"},     {CBN_SELENDCANCEL, "CBN_SELENDCANCEL"}};
    const std::string c = cls;
    const auto& names = c == "Edit"       ? edit
                        : c == "Button"   ? button
                        : c == "ListBox"  ? list
                        : c == "ComboBox" ? combo
                                          : stat;
    auto it = names.find(code);
    return it == names.end() ? std::to_string(code) : it->second;
}

ControlTest::ControlTest()
{
    g_fixture = this;
    g_log.clear();
    // Set before the parent window is created, because ParentProc dereferences these without a
    // check.
    g_logColors = &m_logColors;
    g_colorAnswer = &m_colorAnswer;
    g_onCommand = &m_onCommand;
    InstallWindowDrawing();
    RegisterStandardControls();
    AfxRegisterComboBoxClass();
    WNDCLASS wc{};
    // The class may still be registered from an earlier fixture, so it is registered only when the
    // lookup fails.
    if (!GetClassInfo(nullptr, "ControlTestParent", &wc))
    {
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ControlTestParent";
        // A system colour index plus one is accepted in place of a brush handle; the added one
        // keeps index 0 from reading as no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_3DFACE + 1));
        RegisterClass(&wc);
    }
    m_parent = CreateWindowEx(0, "ControlTestParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                              480, nullptr, nullptr, nullptr, nullptr);
    RunUntilIdle();
}

// The windows go in the destructor's body, while m_host is still alive; members are destroyed
// after it.
ControlTest::~ControlTest()
{
    ShutdownWindows();
    g_fixture = nullptr;
}

// For a child window the menu argument carries the control ID. The loop runs before the return,
// but the log is kept, so a test that doesn't want the creation messages calls Take first.
HWND ControlTest::Make(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id)
{
    HWND h = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    RunUntilIdle();
    return h;
}

// Runs the loop first, so that notifications still queued land in this result and not in the next
// one.
Log ControlTest::Take()
{
    RunUntilIdle();
    Log out;
    out.swap(g_log);
    return out;
}

CString ControlTest::TextOf(HWND hWnd)
{
    const int n = GetWindowTextLength(hWnd);
    CString s;
    // The extra character is for the terminating null, which GetWindowText counts in its size.
    GetWindowText(hWnd, s.GetBuffer(n + 1), n + 1);
    s.ReleaseBuffer();
    return s;
}

std::pair<int, int> ControlTest::Sel(HWND hWnd)
{
    DWORD start = 0, end = 0;
    // The pointer form returns full 32-bit positions; the packed return value has just 16 bits for
    // each end.
    SendMessage(hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

void ControlTest::ClickAt(HWND hWnd, int x, int y)
{
    // Far enough in time from any earlier click not to make a double click.
    m_host.Clock().Advance(1000);
    ClickClient(hWnd, POINT{x, y});
    RunUntilIdle();
}

void ControlTest::Type(const char* utf8)
{
    TypeText(utf8);
    RunUntilIdle();
}

void ControlTest::Press(UINT vk, UINT modifiers)
{
    PressKey(vk, modifiers);
    RunUntilIdle();
}

COLORREF ControlTest::PixelAt(HWND hWnd, int x, int y)
{
    // Finishes pending painting from the top-level window down, so the pixel read is not a stale
    // one.
    UpdateWindow(GetAncestor(hWnd, GA_ROOT));
    HDC hdc = GetDC(hWnd);
    const COLORREF c = GetPixel(hdc, x, y);
    ReleaseDC(hWnd, hdc);
    return c;
}
