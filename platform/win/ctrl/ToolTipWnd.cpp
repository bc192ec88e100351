// The "tooltips_class32" window procedure: tools, relayed mouse messages,
// the delays on the platform clock, the text request and the tip window.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/WinApi.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace
{

using namespace ctrl;

// Relay picks the tool under the pointer and starts kShowTimer; ShowCurrent then gets the text,
// shows the tip and starts kPopTimer, which hides it again. kLeaveTimer runs beside them from the
// moment a tool becomes current. StopTimers ends only the first two, so a hidden tip still notices
// the pointer leaving.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3; // watches the pointer leave the tool
constexpr UINT kLeaveCheckMs = 100;

// A tool is named by hwnd and id together, and AddTool keeps that pair unique. Its text has one of
// three sources: the callback, a resourceId other than 0, or else text.
struct Tool
{
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    bool callback = false;
    UINT resourceId = 0; // with hinst: a string resource
    CString text;
    LPARAM lParam = 0;
};

// current is an index into tools, so an erase must adjust it. A TTN_* handler can add or delete
// tools while it runs, so an index held across a notification has to be looked up again.
struct TipState
{
    std::vector<Tool> tools;
    bool active = true;
    int current = -1; // the tool under the pointer
    bool shown = false;
    bool clicked = false;             // a click or key hid the tip of the current tool
    int delays[4] = {-1, -1, -1, -1}; // by TTDT_*; -1 follows the initial delay
    int maxWidth = -1;
    HFONT font = nullptr;
    CString text; // the text being shown
};

DWORD StyleOf(HWND h)
{
    return WindowStyle(h);
}

// A delay that was set wins, 0 included; the others follow from the initial one, which itself
// falls back to the double-click time. An initial delay of 500 ms gives 5000 for the pop and 100
// for the reshow.
UINT Delay(const TipState& s, int which)
{
    if (which >= 0 && which < 4 && s.delays[which] >= 0) return static_cast<UINT>(s.delays[which]);
    const UINT initial = s.delays[TTDT_INITIAL] >= 0 ? static_cast<UINT>(s.delays[TTDT_INITIAL])
                                                     : GetDoubleClickTime();
    switch (which)
    {
    case TTDT_AUTOPOP:
        return initial * 10;
    case TTDT_RESHOW:
        return initial / 5;
    default:
        return initial;
    }
}

bool Same(const Tool& t, HWND hwnd, UINT_PTR id)
{
    return t.hwnd == hwnd && t.id == id;
}

int Find(const TipState& s, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < s.tools.size(); ++i)
        if (Same(s.tools[i], hwnd, id)) return static_cast<int>(i);
    return -1;
}

// The window whose mouse messages a tool needs.
HWND WatchedWindow(const Tool& t)
{
    // With TTF_IDISHWND hwnd only says who gets the notifications; the window under the pointer is
    // in id.
    return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

// The tool at a client point of a window; -1 when none.
int ToolAt(const TipState& s, HWND hwnd, POINT pt)
{
    // The first match in list order wins, so of two overlapping rectangles the tool added earlier
    // gets the tip.
    for (size_t i = 0; i < s.tools.size(); ++i)
    {
        const Tool& t = s.tools[i];
        if ((t.flags & TTF_IDISHWND) && reinterpret_cast<HWND>(t.id) == hwnd)
            return static_cast<int>(i);
        if (!(t.flags & TTF_IDISHWND) && t.hwnd == hwnd && PtInRect(&t.rect, pt))
            return static_cast<int>(i);
    }
    return -1;
}

RECT ToolScreenRect(const Tool& t)
{
    RECT rc{};
    if (t.flags & TTF_IDISHWND)
    {
        GetWindowRect(reinterpret_cast<HWND>(t.id), &rc);
        return rc;
    }
    rc = t.rect;
    // Two points, so that both corners move from client to screen coordinates, where CheckLeave
    // compares them with the cursor.
    MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The text a caller left in a fixed buffer: up to its terminator, at most
// size - 1 bytes, without a character cut off at the end.
CString TextOfBuffer(const char* buffer, size_t size)
{
    size_t n = strnlen(buffer, size);
    // Without a terminator the last byte is given up, as if it were one.
    if (n == size) n = size - 1;
    size_t start = n;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to just behind the lead byte of the last
    // character.
    while (start > 0 && (static_cast<unsigned char>(buffer[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0)
    {
        const auto lead = static_cast<unsigned char>(buffer[start - 1]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The lead byte tells the length the character needs. With E4 BD at 77 and 78 and the
        // terminator at 79, n is 79 and start ends at 78; 77 + 3 is more than 79, so n drops to 77
        // and the partial character goes.
        if (start - 1 + length > n) n = start - 1;
    }
    return CString(buffer, static_cast<int>(n));
}

CString ResourceText(HINSTANCE hinst, UINT id)
{
    char buffer[1024] = {};
    // A string that cannot be loaded gives an empty text, and so no tip.
    const int n = LoadString(hinst, id, buffer, sizeof(buffer));
    return n > 0 ? CString(buffer, n) : CString();
}

void NotifyTool(HWND h, const Tool& t, NMHDR& hdr, UINT code, LRESULT* result = nullptr)
{
    hdr.hwndFrom = h;
    hdr.idFrom = t.id;
    hdr.code = code;
    // A tool whose window is gone counts as answering 0. The handler may change the tool list, and
    // t may refer into it, so t must not be used after this call.
    const LRESULT r =
        IsWindow(t.hwnd) ? SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr)) : 0;
    if (result) *result = r;
}

CString TextOf(HWND h, TipState& s, int index)
{
    Tool& t = s.tools[static_cast<size_t>(index)];
    if (!t.callback) return t.resourceId ? ResourceText(t.hinst, t.resourceId) : t.text;
    NMTTDISPINFO info{};
    info.lpszText = info.szText;
    info.hinst = t.hinst;
    info.uFlags = t.flags;
    info.lParam = t.lParam;
    // Copied out because t refers into the vector and may dangle once the handler has added or
    // deleted tools.
    const HWND toolHwnd = t.hwnd;
    const UINT_PTR toolId = t.id;
    NotifyTool(h, t, info.hdr, TTN_NEEDTEXT);
    // The answer may have changed the tools.
    index = Find(s, toolHwnd, toolId);
    CString text;
    // hinst starts as the tool's own, so a handler may answer with just a string id if the tool
    // has one. An answer that is again LPSTR_TEXTCALLBACK leaves the text empty.
    if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText))
        text =
            ResourceText(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)));
    else if (!info.lpszText || info.lpszText == info.szText)
        text = TextOfBuffer(info.szText, sizeof(info.szText));
    else if (info.lpszText != LPSTR_TEXTCALLBACK)
        text = info.lpszText;
    // TTF_DI_SETITEM makes the answer the tool's own text, so later tips do not ask again. The
    // fresh index is -1 if the handler deleted the tool.
    if (index >= 0 && (info.uFlags & TTF_DI_SETITEM))
    {
        Tool& kept = s.tools[static_cast<size_t>(index)];
        kept.callback = false;
        kept.resourceId = 0;
        kept.text = text;
    }
    return text;
}

// TipSize and Paint both use these flags; if they differed, the text would be drawn in another
// layout than the one measured.
UINT TextFormat(HWND h, const TipState& s)
{
    UINT format = DT_LEFT | DT_EXPANDTABS;
    if (StyleOf(h) & TTS_NOPREFIX) format |= DT_NOPREFIX;
    if (s.maxWidth > 0) format |= DT_WORDBREAK;
    return format;
}

constexpr int kMarginX = 6;
constexpr int kMarginY = 3;

SIZE TipSize(HWND h, const TipState& s)
{
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, FontOrDefault(s.font));
    RECT rc{0, 0, s.maxWidth > 0 ? s.maxWidth : 10000, 0};
    ::DrawText(hdc, s.text, s.text.GetLength(), &rc, TextFormat(h, s) | DT_CALCRECT);
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    // A text of 100 by 16 gives a tip of 112 by 22; Paint takes the same margins off again.
    return SIZE{rc.right - rc.left + 2 * kMarginX, rc.bottom - rc.top + 2 * kMarginY};
}

void StopTimers(HWND h)
{
    KillTimer(h, kShowTimer);
    KillTimer(h, kPopTimer);
}

void Hide(HWND h, TipState& s)
{
    // The timers stop even when nothing is shown, so a click during the initial delay also cancels
    // the tip still to come.
    StopTimers(h);
    if (!s.shown) return;
    // Cleared before the notification, so a handler that causes another Hide does not get a second
    // TTN_POP. current stays set, which keeps the same tool from starting its delay again.
    s.shown = false;
    ShowWindow(h, SW_HIDE);
    if (s.current >= 0)
    {
        NMHDR hdr{};
        NotifyTool(h, s.tools[static_cast<size_t>(s.current)], hdr, TTN_POP);
    }
}

void Leave(HWND h, TipState& s)
{
    // Hide has to run first, because it sends TTN_POP to the tool that current still names.
    Hide(h, s);
    s.current = -1;
    s.clicked = false;
    KillTimer(h, kLeaveTimer);
}

// The tool's top-level window is active, or a window that owns it (a
// floating tool window counts as active while its frame is).
bool ToolWindowActive(const Tool& t)
{
    HWND active = GetActiveWindow();
    if (!active) return false;
    for (HWND w = GetAncestor(WatchedWindow(t), GA_ROOT); w; w = GetWindow(w, GW_OWNER))
        if (w == active) return true;
    return false;
}

void ShowCurrent(HWND h, TipState& s)
{
    // A timer repeats until it is killed, so this one ends here whatever the checks below decide.
    KillTimer(h, kShowTimer);
    if (!s.active || s.current < 0 || s.clicked) return;
    if (!(StyleOf(h) & TTS_ALWAYSTIP) && !ToolWindowActive(s.tools[static_cast<size_t>(s.current)]))
        return;
    // The key is kept across TextOf, whose handler may move the tool to another index or delete
    // it.
    const HWND toolHwnd = s.tools[static_cast<size_t>(s.current)].hwnd;
    const UINT_PTR toolId = s.tools[static_cast<size_t>(s.current)].id;
    s.text = TextOf(h, s, s.current);
    s.current = Find(s, toolHwnd, toolId);
    if (s.current < 0 || s.text.IsEmpty()) return;
    const SIZE size = TipSize(h, s);
    POINT pt;
    GetCursorPos(&pt);
    const SIZE screen = GetScreenSize();
    int x = pt.x;
    // The tip goes below the pointer, three quarters of the cursor height down. With a 32-pixel
    // cursor at y 750 on a screen 768 high, a tip 22 high would start at 774, so it moves above
    // the pointer to 726.
    int y = pt.y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4;
    if (x + size.cx > screen.cx) x = std::max<int>(0, screen.cx - size.cx);
    if (y + size.cy > screen.cy) y = std::max<int>(0, pt.y - size.cy - 2);
    // SWP_NOACTIVATE here and SW_SHOWNA below leave the activation where it is; ToolWindowActive
    // needs the tool's window to keep it.
    SetWindowPos(h, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE);
    NMHDR hdr{};
    LRESULT placed = 0;
    NotifyTool(h, s.tools[static_cast<size_t>(s.current)], hdr, TTN_SHOW, &placed);
    s.shown = true;
    SetWindowText(h, s.text); // the tip's text is its window text while it shows
    ShowWindow(h, SW_SHOWNA);
    InvalidateRect(h, nullptr, TRUE);
    // Setting a timer under the same id restarts it, so a tip refreshed while shown gets its full
    // time again.
    SetTimer(h, kPopTimer, Delay(s, TTDT_AUTOPOP), nullptr);
}

// Relay and WatchProc share this list, so the keys and buttons that are forwarded are the ones
// that put a tip away.
bool IsButtonMessage(UINT msg)
{
    switch (msg)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return true;
    default:
        return false;
    }
}

void Relay(HWND h, TipState& s, const MSG& msg)
{
    if (!s.active) return;
    if (IsButtonMessage(msg.message))
    {
        Hide(h, s);
        // Stays set until Leave clears it, so the tip does not come back while the pointer remains
        // on this tool.
        s.clicked = s.current >= 0;
        return;
    }
    if (msg.message != WM_MOUSEMOVE) return;
    // WM_MOUSEMOVE carries client coordinates of msg.hwnd, which is what ToolAt compares with the
    // tool rectangles.
    const POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    const int found = ToolAt(s, msg.hwnd, pt);
    // Moves within one tool change nothing, so the delay counts from entering the tool and not
    // from the last movement.
    if (found == s.current) return;
    // Read before Leave clears it; it decides between the reshow delay and the initial one.
    const bool wasShown = s.shown;
    Leave(h, s);
    if (found < 0) return;
    s.current = found;
    SetTimer(h, kShowTimer, Delay(s, wasShown ? TTDT_RESHOW : TTDT_INITIAL), nullptr);
    SetTimer(h, kLeaveTimer, kLeaveCheckMs, nullptr);
}

void CheckLeave(HWND h, TipState& s)
{
    if (s.current < 0)
    {
        KillTimer(h, kLeaveTimer);
        return;
    }
    const Tool& t = s.tools[static_cast<size_t>(s.current)];
    POINT pt;
    GetCursorPos(&pt);
    // Polled in screen coordinates, because no further move need be relayed once the pointer is
    // over some other window.
    const RECT rc = ToolScreenRect(t);
    if (!IsWindow(WatchedWindow(t)) || !PtInRect(&rc, pt)) Leave(h, s);
}

// Windows whose mouse messages go to tooltips (TTF_SUBCLASS): their
// previous procedure and the tooltips watching them.
struct Watched
{
    WNDPROC previous = nullptr;
    std::set<HWND> tips;
};

// One entry for each window however many tooltips watch it, so the window is subclassed once and
// further tips only join its set.
std::map<HWND, Watched>& WatchedWindows()
{
    static std::map<HWND, Watched> windows;
    return windows;
}

LRESULT CALLBACK WatchProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = WatchedWindows().find(hWnd);
    if (it == WatchedWindows().end()) return DefWindowProc(hWnd, msg, wParam, lParam);
    // Copied out, because the entry may be erased before the previous procedure is called.
    const WNDPROC previous = it->second.previous;
    if (msg == WM_NCDESTROY)
    {
        // The window is going away and its handle may be used again for a new one, so the entry
        // must not outlive it.
        WatchedWindows().erase(it);
        return CallWindowProc(previous, hWnd, msg, wParam, lParam);
    }
    if (msg == WM_MOUSEMOVE || IsButtonMessage(msg))
    {
        MSG relay{hWnd, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&relay.pt);
        // Iterates over a copy, because a relayed message can run handlers that add or remove
        // tips, or erase this entry. IsWindow skips a tip destroyed in the meantime.
        const std::set<HWND> tips = it->second.tips;
        for (HWND tip : tips)
            if (IsWindow(tip))
                SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
    return CallWindowProc(previous, hWnd, msg, wParam, lParam);
}

void Watch(HWND tip, HWND window)
{
    if (!IsWindow(window)) return;
    auto it = WatchedWindows().find(window);
    if (it == WatchedWindows().end())
    {
        Watched w;
        w.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchProc)));
        it = WatchedWindows().emplace(window, w).first;
    }
    it->second.tips.insert(tip);
}

void Unwatch(HWND tip, HWND window)
{
    auto it = WatchedWindows().find(window);
    if (it == WatchedWindows().end()) return;
    it->second.tips.erase(tip);
    if (!it->second.tips.empty()) return;
    // Only a procedure still ours can be put back; otherwise the entry stays
    // and passes everything through.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) == WatchProc)
    {
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        WatchedWindows().erase(it);
    }
}

// Sets one source of the text and clears the others, so a tool changed from a string id to a text
// does not keep the old id. A null lpszText gives an empty text.
void StoreText(Tool& t, const TOOLINFO& ti)
{
    t.callback = ti.lpszText == LPSTR_TEXTCALLBACK;
    t.resourceId = 0;
    t.text.Empty();
    if (t.callback || !ti.lpszText) return;
    if (ti.hinst && IS_INTRESOURCE(ti.lpszText))
        t.resourceId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(ti.lpszText));
    else
        t.text = ti.lpszText;
}

LRESULT AddTool(HWND h, TipState& s, const TOOLINFO* ti)
{
    if (!ti) return FALSE;
    Tool t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    t.hinst = ti->hinst;
    t.lParam = ti->lParam;
    StoreText(t, *ti);
    // A known pair of hwnd and id is replaced in place, so current and the other indexes keep
    // their meaning.
    const int existing = Find(s, t.hwnd, t.id);
    if (existing >= 0)
        s.tools[static_cast<size_t>(existing)] = t;
    else
        s.tools.push_back(t);
    if (t.flags & TTF_SUBCLASS) Watch(h, WatchedWindow(t));
    return TRUE;
}

void DelTool(HWND h, TipState& s, const TOOLINFO* ti)
{
    if (!ti) return;
    const int index = Find(s, ti->hwnd, ti->uId);
    if (index < 0) return;
    // current must go on naming its own tool: if it is 3 and tool 1 is deleted, it becomes 2. For
    // the current tool itself Leave runs while the entry still exists, since TTN_POP needs it.
    if (index == s.current)
        Leave(h, s);
    else if (s.current > index)
        --s.current;
    // A copy, because the flags and the window are still needed after the erase.
    const Tool t = s.tools[static_cast<size_t>(index)];
    s.tools.erase(s.tools.begin() + index);
    if (t.flags & TTF_SUBCLASS)
    {
        const HWND window = WatchedWindow(t);
        // Several rectangle tools can share a window, so watching ends only when the last
        // TTF_SUBCLASS tool on it is gone.
        const bool stillWatched = std::any_of(
            s.tools.begin(), s.tools.end(),
            [&](const Tool& o) { return (o.flags & TTF_SUBCLASS) && WatchedWindow(o) == window; });
        if (!stillWatched) Unwatch(h, window);
    }
}

// Copies a text into a caller's buffer of the tooltip's usual size.
void CopyText(const CString& text, LPSTR buffer, size_t size)
{
    if (!buffer || buffer == LPSTR_TEXTCALLBACK || size == 0) return;
    CString cut = text;
    if (static_cast<size_t>(cut.GetLength()) >= size)
    {
        // For a size of 80 this takes 79 bytes. TextOfBuffer is told 80, terminator included, so
        // it drops nothing but a character cut at the end.
        std::string bytes(text.GetString(), size - 1);
        cut = TextOfBuffer(bytes.c_str(), bytes.size() + 1);
    }
    std::memcpy(buffer, cut.GetString(), static_cast<size_t>(cut.GetLength()) + 1);
}

// An index of -1 does nothing, so a failed lookup can be passed straight in. A tool's own text is
// copied to the buffer ti->lpszText already points at, while callback and resource tools replace
// that pointer.
void FillInfo(HWND h, TipState& s, int index, TOOLINFO* ti, size_t textSize)
{
    if (!ti || index < 0) return;
    const Tool& t = s.tools[static_cast<size_t>(index)];
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.hinst;
    ti->lParam = t.lParam;
    (void)h;
    if (t.callback)
        ti->lpszText = LPSTR_TEXTCALLBACK;
    else if (t.resourceId)
        ti->lpszText = reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(t.resourceId));
    else
        CopyText(t.text, ti->lpszText, textSize);
}

void Paint(HWND h, const TipState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(h, &rc);
    FillSolid(hdc, rc, GetSysColor(COLOR_INFOBK));
    FrameSolid(hdc, rc, BlendSysColor(COLOR_INFOBK, COLOR_INFOTEXT, 45));
    HGDIOBJ old = SelectObject(hdc, FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    RECT text = rc;
    InflateRect(&text, -kMarginX, -kMarginY);
    ::DrawText(hdc, s.text, s.text.GetLength(), &text, TextFormat(h, s));
    SelectObject(hdc, old);
    EndPaint(h, &ps);
}

LRESULT Handle(HWND h, TipState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint fills the whole client area itself.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the tip must not take the activation from the window in use.
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        // HTTRANSPARENT hands the mouse to the window beneath in the same thread, so the tool can
        // go on getting its messages under the tip.
        if (s.current >= 0 && (s.tools[static_cast<size_t>(s.current)].flags & TTF_TRANSPARENT))
            return HTTRANSPARENT;
        return HTCLIENT;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // The pointer on a tip that does not let it through puts it away.
        Leave(h, s);
        return 0;
    case WM_TIMER:
        if (wParam == kShowTimer)
            ShowCurrent(h, s);
        else if (wParam == kPopTimer)
        {
            Hide(h, s);
            s.clicked = s.current >= 0; // not again until the pointer moves to another tool
        }
        else if (wParam == kLeaveTimer)
            CheckLeave(h, s);
        return 0;
    case WM_DESTROY:
    {
        // Takes this tip out of the sets of the windows it watched. The tools go without a
        // TTN_POP.
        const std::vector<Tool> tools = s.tools;
        for (const Tool& t : tools)
            if (t.flags & TTF_SUBCLASS) Unwatch(h, WatchedWindow(t));
        s.tools.clear();
        s.current = -1;
        return 0;
    }
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case TTM_ACTIVATE:
        s.active = wParam != 0;
        // Relay ignores everything while inactive, so the tip and the current tool are given up
        // here.
        if (!s.active) Leave(h, s);
        return 0;
    case TTM_ADDTOOL:
        return AddTool(h, s, reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_DELTOOL:
        DelTool(h, s, reinterpret_cast<const TOOLINFO*>(lParam));
        return 0;
    case TTM_NEWTOOLRECT:
    {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int index = ti ? Find(s, ti->hwnd, ti->uId) : -1;
        if (index >= 0) s.tools[static_cast<size_t>(index)].rect = ti->rect;
        return 0;
    }
    case TTM_SETTOOLINFO:
    {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int index = ti ? Find(s, ti->hwnd, ti->uId) : -1;
        if (index < 0) return 0;
        // hwnd and uId are the key used to find the tool, so this message cannot change them.
        Tool& t = s.tools[static_cast<size_t>(index)];
        t.flags = ti->uFlags;
        t.rect = ti->rect;
        t.hinst = ti->hinst;
        t.lParam = ti->lParam;
        StoreText(t, *ti);
        return 0;
    }
    case TTM_UPDATETIPTEXT:
    {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int index = ti ? Find(s, ti->hwnd, ti->uId) : -1;
        if (index < 0) return 0;
        TOOLINFO changed = *ti;
        StoreText(s.tools[static_cast<size_t>(index)], changed);
        // A full ShowCurrent fits the window to the new text; it also sends TTN_SHOW again and
        // restarts the pop delay.
        if (index == s.current && s.shown) ShowCurrent(h, s);
        return 0;
    }
    case TTM_RELAYEVENT:
        if (lParam) Relay(h, s, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_GETTOOLINFO:
    {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int index = ti ? Find(s, ti->hwnd, ti->uId) : -1;
        FillInfo(h, s, index, ti, 80);
        return index >= 0;
    }
    case TTM_GETTEXT:
    {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int index = ti ? Find(s, ti->hwnd, ti->uId) : -1;
        if (index < 0 || !ti->lpszText) return 0;
        const Tool& t = s.tools[static_cast<size_t>(index)];
        // A callback tool reports an empty text; its window is not asked.
        const CString text = t.callback     ? CString()
                             : t.resourceId ? ResourceText(t.hinst, t.resourceId)
                                            : t.text;
        CopyText(text, ti->lpszText, wParam ? static_cast<size_t>(wParam) : 80);
        return 0;
    }
    case TTM_HITTEST:
    {
        auto* hi = reinterpret_cast<TTHITTESTINFO*>(lParam);
        if (!hi) return FALSE;
        const int index = ToolAt(s, hi->hwnd, hi->pt);
        FillInfo(h, s, index, &hi->ti, 80);
        return index >= 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s.tools.size());
    case TTM_GETCURRENTTOOL:
        if (s.current < 0) return FALSE;
        FillInfo(h, s, s.current, reinterpret_cast<TOOLINFO*>(lParam), 80);
        return TRUE;
    case TTM_SETDELAYTIME:
    {
        // Read as signed only to find negative values: 0xFFFF is -1 and is stored as unset, while
        // 500 stays 500. The longest delay is therefore 32767 ms; 40000 would count as negative.
        const int ms = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        const int value = ms < 0 ? -1 : static_cast<int>(LOWORD(lParam));
        if (wParam == TTDT_AUTOMATIC)
        {
            // The other two are unset so that they follow again: 400 here gives 4000 for the pop
            // and 80 for the reshow.
            s.delays[TTDT_INITIAL] = value;
            s.delays[TTDT_AUTOPOP] = -1;
            s.delays[TTDT_RESHOW] = -1;
        }
        else if (wParam < 4)
            s.delays[wParam] = value;
        return 0;
    }
    case TTM_GETDELAYTIME:
        return static_cast<LRESULT>(Delay(s, static_cast<int>(wParam)));
    case TTM_SETMAXTIPWIDTH:
    {
        const int old = s.maxWidth;
        // Only a width above 0 wraps lines; 0 and negative values mean no limit.
        s.maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_GETMAXTIPWIDTH:
        return s.maxWidth;
    case TTM_POP:
        // current stays set, so the tool shows its tip again only after the pointer has left it
        // and come back.
        Hide(h, s);
        return 0;
    case TTM_UPDATE:
        if (s.current >= 0 && s.shown) ShowCurrent(h, s);
        return 0;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ToolTipWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handle only borrows the TipState made here and does not delete it.
    return StatefulProc<TipState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new TipState; }, Handle);
}

// Registers the class during static initialisation, so the window can be created by class name
// without a CToolTipCtrl; the comma expression just gives the constant a value.
const bool g_registered = (AfxRegisterToolTipClass(), true);

} // namespace

void AfxRegisterToolTipClass()
{
    ctrl::RegisterControlClass(TOOLTIPS_CLASS, ToolTipWndProc, 0);
}
