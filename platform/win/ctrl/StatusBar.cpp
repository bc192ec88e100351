// The status bar: parts, their texts and frames, the simple mode, sizing
// along the parent's bottom, painting, and CStatusBarCtrl.
#include "platform/win/ctrl/StatusBar.h"

#include "platform/win/ctrl/BarLook.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Runs a status bar: a row of parts with texts, or one separate simple text in their place.
// Messages arrive in Handle, which changes the window's StatusState and then invalidates what the
// change affects; Paint draws from that state. PartRect is the one source of part positions,
// shared by painting, invalidating and SB_GETRECT. Align sets the bar's place and height from the
// parent's client area and the font, so it runs again when either may have changed. CStatusBarCtrl
// reaches the state through messages.
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

namespace ctrl
{
namespace
{

// The borders SB_GETBORDERS reports: none left and right of the bar, 2
// pixels above and below the parts, 2 between parts.
constexpr int kHorzBorder = 0;
constexpr int kVertBorder = 2;
constexpr int kGap = 2;
// SB_SETTEXT carries the part's index in one byte, so it cannot address more than 256 parts.
constexpr int kMaxParts = 256;

struct Part
{
    // The right edge in client coordinates; a negative value lets the part reach to the end of the
    // bar.
    int right = -1;
    CString text;
    UINT type = 0;
    LPARAM data = 0; // the owner's value of an owner-drawn part
};

struct StatusState
{
    // Holds at least one part at all times: it starts with one and SB_SETPARTS refuses fewer.
    // WM_SETTEXT relies on this when it uses parts[0] unchecked.
    std::vector<Part> parts{Part{}};
    // Kept apart from the parts, so that switching the mode loses no text.
    Part simple;
    bool isSimple = false;
    int minHeight = 0;
    HFONT font = nullptr;
    // CLR_DEFAULT stands for the theme's button face colour, looked up at each paint.
    COLORREF back = CLR_DEFAULT;
    // Set while Align moves the window. The move can send WM_SIZE, which calls Align again; the
    // flag ends that inner call.
    bool sizing = false;
};

bool HasGrip(HWND h)
{
    return (WindowStyle(h) & SBARS_SIZEGRIP) != 0;
}

int GripWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

int BarHeight(const StatusState& s)
{
    // With a font 16 pixels high the text needs 20, and the borders make the bar 24. A minimum
    // height of 30 gives 34, as the borders are added to it too.
    const int text = MetricsOf(FontOrDefault(s.font)).height + 4;
    return std::max(text, s.minHeight) + 2 * kVertBorder;
}

void Align(HWND h, StatusState& s)
{
    const DWORD style = WindowStyle(h);
    if (style & (CCS_NORESIZE | CCS_NOPARENTALIGN) || s.sizing) return;
    HWND parent = GetParent(h);
    if (!parent) return;
    RECT pr{};
    GetClientRect(parent, &pr);
    const int cy = BarHeight(s);
    s.sizing = true;
    // In a parent client of 600 by 400, a bar 24 high goes to (0, 376) and is 600 wide. The size
    // the bar was given before does not count.
    SetWindowPos(h, nullptr, 0, pr.bottom - cy, pr.right, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    s.sizing = false;
}

// The rectangle of part i (the simple mode's one part for SB_SIMPLEID).
bool PartRect(HWND h, const StatusState& s, int i, RECT& rc)
{
    RECT client{};
    GetClientRect(h, &client);
    int limit = client.right - kHorzBorder;
    // Keeps room for the grip, but not below zero in a very narrow bar.
    if (HasGrip(h)) limit = std::max(0, limit - GripWidth());
    rc.top = kVertBorder;
    rc.bottom = std::max(rc.top, client.bottom - kVertBorder);
    if (s.isSimple)
    {
        // The parts have no rectangle in simple mode; index 0 means the simple part there.
        if (i != 0 && i != SB_SIMPLEID) return false;
        rc.left = kHorzBorder;
        rc.right = limit;
        return true;
    }
    if (i < 0 || i >= static_cast<int>(s.parts.size())) return false;
    rc.left = i == 0 ? kHorzBorder : 0;
    if (i > 0)
    {
        RECT prev{};
        // Finds the left edge by working out the part before, back to part 0. In a client 300 wide
        // without a grip, the right edges 100, 200 and -1 give 0 to 100, 102 to 200 and 202 to
        // 300.
        PartRect(h, s, i - 1, prev);
        rc.left = prev.right + kGap;
    }
    const int right = s.parts[static_cast<size_t>(i)].right;
    rc.right = right < 0 ? limit : std::min(right, client.right);
    // A right edge left of the part's start gives an empty rectangle, not a reversed one: edges
    // 100 and 50 put part 1 at 102 to 102, and Paint skips it.
    rc.right = std::max(rc.left, rc.right);
    return true;
}

// Draws a text that may hold tabs: before the first at the left, between
// the first and second centred, after the second at the right.
void DrawPartText(HDC hdc, const RECT& rc, const CString& text, UINT type)
{
    RECT inner = rc;
    InflateRect(&inner, -4, 0);
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (type & SBT_NOTABPARSING)
    {
        DrawText(hdc, text, text.GetLength(), &inner, flags);
        return;
    }
    const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    int start = 0;
    // "a\tb\tc" is cut into "a" at the left, "b" centred and "c" at the right. The third piece is
    // not searched for tabs, so it takes the rest of the text. A leading tab leaves the first
    // piece empty, and the text starts out centred.
    for (int k = 0; k < 3 && start <= text.GetLength(); ++k)
    {
        int tab = k < 2 ? text.Find('\t', start) : -1;
        const int end = tab < 0 ? text.GetLength() : tab;
        const CString piece = text.Mid(start, end - start);
        if (!piece.IsEmpty()) DrawText(hdc, piece, piece.GetLength(), &inner, flags | align[k]);
        if (tab < 0) break;
        start = tab + 1;
    }
}

void DrawPart(HWND h, HDC hdc, const Part& part, int index, const RECT& rc)
{
    if (!(part.type & SBT_NOBORDERS))
    {
        if (part.type & SBT_POPOUT)
        {
            FillSolid(hdc, rc, GetSysColor(COLOR_BTNHIGHLIGHT));
            FrameSolid(hdc, rc, GetSysColor(COLOR_BTNSHADOW));
        }
        else
        {
            FrameSolid(hdc, rc, BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 45));
        }
    }
    if (part.type & SBT_OWNERDRAW)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = h;
        dis.hDC = hdc;
        dis.rcItem = rc;
        // Shrinks the owner's rectangle by the frame just drawn, so that filling it leaves the
        // frame visible.
        if (!(part.type & SBT_NOBORDERS)) InflateRect(&dis.rcItem, -1, -1);
        dis.itemData = static_cast<ULONG_PTR>(part.data);
        // The parent may select its own font and colours while drawing; restoring the context
        // keeps them out of the parts drawn next.
        const int saved = SaveDC(hdc);
        if (HWND parent = GetParent(h))
            SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        RestoreDC(hdc, saved);
        return;
    }
    DrawPartText(hdc, rc, part.text, part.type);
}

void Paint(HWND h, StatusState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT client{};
    GetClientRect(h, &client);
    // Covers the whole client area, which is why WM_ERASEBKGND can answer 1 without erasing.
    FillSolid(hdc, client, s.back != CLR_DEFAULT ? s.back : GetSysColor(COLOR_BTNFACE));
    FillSolid(hdc, RECT{0, 0, client.right, 1}, BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 40));
    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    RECT rc{};
    if (s.isSimple)
    {
        PartRect(h, s, SB_SIMPLEID, rc);
        DrawPart(h, hdc, s.simple, SB_SIMPLEID, rc);
    }
    else
    {
        for (int i = 0; i < static_cast<int>(s.parts.size()); ++i)
            if (PartRect(h, s, i, rc) && rc.right > rc.left)
                DrawPart(h, hdc, s.parts[static_cast<size_t>(i)], i, rc);
    }
    if (HasGrip(h))
    {
        const int g = GripWidth();
        const COLORREF dot = GetSysColor(COLOR_BTNSHADOW);
        // A triangle of dots in the corner.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col <= row; ++col)
            {
                // The bottom line gets three dots, the next two and the top one, all closed up to
                // the right: row 2 puts its dots at 14, 10 and 6 pixels from the right edge and 6,
                // 10 and 14 from the bottom.
                const int x = client.right - 4 - (row - col) * 4 - 2;
                const int y = client.bottom - 4 - col * 4 - 2;
                if (x > client.right - g) FillSolid(hdc, RECT{x, y, x + 2, y + 2}, dot);
            }
    }
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

Part* PartOf(StatusState& s, int i)
{
    // Index 0 means the simple text while the simple mode is on. Other indexes still reach the
    // hidden parts, so their texts can be changed meanwhile.
    if (s.isSimple && (i == SB_SIMPLEID || i == 0)) return &s.simple;
    // Lets the simple text be set before the mode is switched on.
    if (i == SB_SIMPLEID) return &s.simple;
    if (i < 0 || i >= static_cast<int>(s.parts.size())) return nullptr;
    return &s.parts[static_cast<size_t>(i)];
}

void InvalidatePart(HWND h, StatusState& s, int i)
{
    RECT rc{};
    // A part hidden by the simple mode has no rectangle, so changing it repaints nothing.
    if (PartRect(h, s, i, rc)) InvalidateRect(h, &rc, TRUE);
}

LRESULT Handle(HWND h, StatusState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        Align(h, s);
        return 0;
    case WM_SIZE:
        Align(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // The font decides the bar's height, so the bar is resized before any redraw.
        Align(h, s);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT:
        s.parts[0].text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Also ends owner drawing for part 0, whose new content is plain text.
        s.parts[0].type = 0;
        InvalidatePart(h, s, 0);
        return DefWindowProc(h, msg, wParam, lParam);
    case SB_SETTEXT:
    {
        // The low byte is the part and the next byte its type: 0x0102 sets part 2 with type
        // 0x0100.
        const int i = static_cast<int>(wParam & 0xFF);
        Part* p = PartOf(s, i);
        if (!p) return FALSE;
        p->type = static_cast<UINT>(wParam & 0xFF00);
        if (p->type & SBT_OWNERDRAW)
        {
            // For an owner-drawn part lParam is a value handed back in WM_DRAWITEM, not a string,
            // so it must not be read as text.
            p->data = lParam;
            p->text.Empty();
        }
        else
        {
            p->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            p->data = 0;
        }
        InvalidatePart(h, s, i);
        return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH:
    {
        const Part* p = PartOf(s, static_cast<int>(wParam));
        if (!p) return 0;
        // An owner-drawn part has no text: SB_GETTEXT returns the owner's value and leaves the
        // buffer alone, and the length is 0.
        if (p->type & SBT_OWNERDRAW) return msg == SB_GETTEXT ? p->data : 0;
        // The message carries no buffer size. The caller's buffer must hold the length from
        // SB_GETTEXTLENGTH plus the closing zero.
        if (msg == SB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), p->text.GetString(),
                        static_cast<size_t>(p->text.GetLength()) + 1);
        // Length in the low word, type in the high word: "Ready" with type 0x0100 gives
        // 0x01000005.
        return MAKELONG(p->text.GetLength(), p->type);
    }
    case SB_SETPARTS:
    {
        const int n = static_cast<int>(wParam);
        const auto* rights = reinterpret_cast<const int*>(lParam);
        if (n < 1 || n > kMaxParts || !rights) return FALSE;
        // Parts that remain keep their text and type; added ones start blank.
        s.parts.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            s.parts[static_cast<size_t>(i)].right = rights[i];
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS:
    {
        const int count = static_cast<int>(s.parts.size());
        // Writes no more entries than the caller has room for, yet returns the full count, so a
        // call with a null array asks for the number of parts.
        if (auto* out = reinterpret_cast<int*>(lParam))
            for (int i = 0; i < std::min(count, static_cast<int>(wParam)); ++i)
                out[i] = s.parts[static_cast<size_t>(i)].right;
        return count;
    }
    case SB_GETBORDERS:
        if (auto* out = reinterpret_cast<int*>(lParam))
        {
            out[0] = kHorzBorder;
            out[1] = kVertBorder;
            out[2] = kGap;
            return TRUE;
        }
        return FALSE;
    case SB_SETMINHEIGHT:
        s.minHeight = std::max(0, static_cast<int>(wParam));
        Align(h, s);
        return 0;
    case SB_SIMPLE:
    {
        const bool simple = wParam != 0;
        if (simple != s.isSimple)
        {
            // Switched before the parent is told, so a parent that asks SB_ISSIMPLE in its handler
            // gets the new mode. Setting the current mode again sends nothing.
            s.isSimple = simple;
            NMHDR hdr{};
            SendNotify(h, SBN_SIMPLEMODECHANGE, &hdr);
            InvalidateRect(h, nullptr, TRUE);
        }
        return TRUE;
    }
    case SB_ISSIMPLE:
        return s.isSimple ? TRUE : FALSE;
    case SB_GETRECT:
    {
        RECT rc{};
        if (!PartRect(h, s, static_cast<int>(wParam), rc)) return FALSE;
        if (lParam) *reinterpret_cast<RECT*>(lParam) = rc;
        return TRUE;
    }
    case SB_SETBKCOLOR:
    {
        const COLORREF old = s.back;
        s.back = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace

LRESULT StatusBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<StatusState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new StatusState; },
        &Handle);
}

} // namespace ctrl

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxRegisterBarControls();
    return CWnd::Create(STATUSCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    // Asks for the length first, because SB_GETTEXT copies without a limit; the buffer gets one
    // more place for the closing zero.
    const LRESULT info = SendMessage(SB_GETTEXTLENGTH, nPane);
    CString s;
    const int n = LOWORD(info);
    SendMessage(SB_GETTEXT, nPane, reinterpret_cast<LPARAM>(s.GetBuffer(n + 1)));
    s.ReleaseBuffer(n);
    if (pType) *pType = HIWORD(info);
    return s;
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const
{
    const LRESULT info = SendMessage(SB_GETTEXTLENGTH, nPane);
    if (pType) *pType = HIWORD(info);
    return LOWORD(info);
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const
{
    // Starts as zeros, so the three results are defined even if the call fails.
    int b[3] = {};
    const BOOL ok = GetBorders(b);
    nHorz = b[0];
    nVert = b[1];
    nSpacing = b[2];
    return ok;
}

void CStatusBarCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Hands a reflected WM_DRAWITEM to DrawItem, which a derived class overrides to draw its
    // parts; other messages go to the base class.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
