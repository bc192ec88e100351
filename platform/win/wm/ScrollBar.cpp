// The state of every scroll bar, its clamping, showing and hiding window
// bars, and the geometry of a bar's parts that drawing, hit-testing and
// tracking share.
#include "platform/win/wm/ScrollBar.h"

#include "platform/win/wm/ScrollBarInternal.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <map>

namespace
{

// The shortest thumb drawn; a track shorter than this has no thumb.
constexpr int kMinThumb = 8;

// The scroll state of one window, kept for all three bar kinds whether or not they exist. Window
// bars start with the range 0..100; a control starts with 0..0, so it cannot scroll until it is
// given a range.
struct WindowBars
{
    winsys::BarState horz{0, 100};
    winsys::BarState vert{0, 100};
    winsys::BarState ctl{};
};

// Pointers into a std::map survive insertions for other windows, so a BarState pointer stays valid
// until its window's entry is erased.
std::map<HWND, WindowBars>& Bars()
{
    static std::map<HWND, WindowBars> bars;
    return bars;
}

// Anything but SB_HORZ maps to WS_VSCROLL, so callers must turn SB_CTL away first.
DWORD StyleBit(int nBar)
{
    return nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// Makes a window bar appear or go by its style bit and recalculates the
// frame; false when nothing changed.
bool SetBarShown(HWND hWnd, int nBar, bool show)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return false;
    const DWORD bit = StyleBit(nBar);
    if (((rec->style & bit) != 0) == show) return false;
    if (show)
        rec->style |= bit;
    else
        rec->style &= ~bit;
    // The style bit must already be changed here, because the frame is recalculated from it. This
    // call can send messages to the window, so callers must not count on their state pointers
    // afterwards.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

// Restores the bar's limits in a fixed order: range, then page, then positions, since each step
// relies on the one before. With range 0..100 and page 20, a position of 95 becomes 81.
void Clamp(winsys::BarState& s)
{
    if (s.max < s.min) s.max = s.min;
    // Computed in 64 bits because a range spanning most of int has a size that does not fit in
    // int.
    const long long size = static_cast<long long>(s.max) - s.min + 1;
    if (static_cast<long long>(s.page) > size) s.page = static_cast<UINT>(size);
    s.pos = std::clamp(s.pos, s.min, winsys::MaxScrollPos(s));
    s.trackPos = std::clamp(s.trackPos, s.min, winsys::MaxScrollPos(s));
}

// A window bar follows its scroll range: hidden when it cannot scroll,
// unless the caller asked to keep it (then it is shown disabled).
void FollowRange(HWND hWnd, int nBar, const winsys::BarState& s)
{
    if (nBar == SB_CTL) return;
    if (winsys::CanScroll(s))
        SetBarShown(hWnd, nBar, true);
    else
        SetBarShown(hWnd, nBar, s.keepShown);
}

RECT Span(bool vertical, const RECT& bar, int from, int to)
{
    if (vertical) return RECT{bar.left, bar.top + from, bar.right, bar.top + to};
    return RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

} // namespace

namespace winsys
{

// Looking the window up first keeps dead handles from gaining map entries. The returned pointer
// refers to the stored state itself, so writes through it take effect directly.
BarState* FindBar(HWND hWnd, int nBar)
{
    if (!Lookup(hWnd) || nBar < SB_HORZ || nBar > SB_CTL) return nullptr;
    WindowBars& bars = Bars()[hWnd];
    return nBar == SB_HORZ ? &bars.horz : nBar == SB_VERT ? &bars.vert : &bars.ctl;
}

// State is keyed by handle, so an entry left behind would be picked up by a later window with the
// same handle value. Pointers obtained from FindBar for this window dangle afterwards.
void ForgetScrollBars(HWND hWnd)
{
    Bars().erase(hWnd);
}

void ResetScrollBars()
{
    Bars().clear();
}

int MaxScrollPos(const BarState& s)
{
    const int lastPage = s.page > 0 ? static_cast<int>(s.page) - 1 : 0;
    // The last position is the one where the final page ends at max: 0..100 with page 20 gives 100
    // - 19 = 81. The lower bound of min keeps the limits valid for std::clamp.
    return std::max(s.min, s.max - lastPage);
}

bool CanScroll(const BarState& s)
{
    const long long size = static_cast<long long>(s.max) - s.min + 1;
    // The first test matters without a page: the range 0..0 has size 1, which is larger than page
    // 0, yet has nowhere to move. With 0..100, page 100 can still scroll and page 101 cannot.
    return s.max > s.min && static_cast<long long>(s.page) < size;
}

void RedrawBar(HWND hWnd, int nBar)
{
    if (nBar == SB_CTL)
    {
        InvalidateWindowArea(hWnd, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    // An empty rectangle, unlike a null one, adds no client area, so just the frame is repainted.
    RECT none{0, 0, 0, 0};
    InvalidateWindowArea(hWnd, &none, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

RECT BarRect(HWND hWnd, int nBar, bool* vertical)
{
    WindowRecord* rec = Lookup(hWnd);
    if (!rec) return RECT{};
    if (nBar == SB_CTL)
    {
        if (vertical) *vertical = (rec->style & SBS_VERT) != 0;
        return RECT{0, 0, rec->client.right - rec->client.left,
                    rec->client.bottom - rec->client.top};
    }
    // Set before the early returns below, so a caller learns the orientation even when the bar is
    // not shown.
    if (vertical) *vertical = nBar == SB_VERT;
    // The client area in window coordinates; the bars lie just outside it.
    RECT c = rec->client;
    OffsetRect(&c, -rec->window.left, -rec->window.top);
    const int width = rec->window.right - rec->window.left;
    const int height = rec->window.bottom - rec->window.top;
    if (nBar == SB_VERT)
    {
        const int cx = GetSystemMetrics(SM_CXVSCROLL);
        // The style bit alone is not enough; the frame must also have room beside the client area.
        // In a window 200 wide with a 17-pixel bar, a client edge at 183 fits, while one at 190
        // yields an empty rectangle.
        if (!(rec->style & WS_VSCROLL) || c.right + cx > width) return RECT{};
        return RECT{c.right, c.top, c.right + cx, c.bottom};
    }
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    if (!(rec->style & WS_HSCROLL) || c.bottom + cy > height) return RECT{};
    return RECT{c.left, c.bottom, c.right, c.bottom + cy};
}

// Needs bar, vertical and enabled filled in beforehand, and leaves absent parts as they were, so
// look should start with empty parts. Example: a bar 200 long and 16 thick, range 0..100, no page,
// position 50. The arrows take 16 each, the track is 168, the thumb 16 and its room 152; the
// offset is 50 * 152 / 100 = 76, so the thumb covers 92..108.
void LayOutBar(ScrollBarLook& look, const BarState& s, int thumbPos)
{
    const RECT& bar = look.bar;
    const int len = look.vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const int thick = look.vertical ? bar.right - bar.left : bar.bottom - bar.top;
    if (len <= 0 || thick <= 0) return;
    // On a short bar the arrows share the length: 20 long and 16 thick gives two arrows of 10 and
    // no track.
    const int arrow = std::min(thick, len / 2);
    look.arrowUp = Span(look.vertical, bar, 0, arrow);
    look.arrowDown = Span(look.vertical, bar, len - arrow, len);
    const int trackStart = arrow;
    const int trackLen = len - 2 * arrow;
    // A disabled bar keeps its arrows but gets no thumb or page areas. The length test also
    // guarantees valid limits for the clamp of thumbLen.
    if (!look.enabled || trackLen < kMinThumb) return;
    const long long size = static_cast<long long>(s.max) - s.min + 1;
    // The thumb takes the page's share of the range: page 25 of 0..99 on a track of 168 gives 42.
    // Without a page it is as long as the bar is thick.
    int thumbLen =
        s.page > 0 ? static_cast<int>(trackLen * static_cast<long long>(s.page) / size) : thick;
    thumbLen = std::clamp(thumbLen, kMinThumb, trackLen);
    const int maxPos = MaxScrollPos(s);
    const int room = trackLen - thumbLen;
    // When there is a single position the division would be by zero, so the thumb stays at the
    // start of the track.
    const int offset =
        maxPos > s.min
            ? static_cast<int>(static_cast<long long>(thumbPos - s.min) * room / (maxPos - s.min))
            : 0;
    const int thumbStart = trackStart + std::clamp(offset, 0, room);
    look.thumb = Span(look.vertical, bar, thumbStart, thumbStart + thumbLen);
    if (thumbStart > trackStart) look.pageUp = Span(look.vertical, bar, trackStart, thumbStart);
    if (thumbStart + thumbLen < trackStart + trackLen)
        look.pageDown = Span(look.vertical, bar, thumbStart + thumbLen, trackStart + trackLen);
}

// Absent parts are empty rectangles, which contain no point, so the bare track of a disabled bar
// yields None.
ScrollPart PartAt(const ScrollBarLook& look, POINT pt)
{
    if (!PtInRect(&look.bar, pt)) return ScrollPart::None;
    if (PtInRect(&look.arrowUp, pt)) return ScrollPart::LineUp;
    if (PtInRect(&look.arrowDown, pt)) return ScrollPart::LineDown;
    if (PtInRect(&look.thumb, pt)) return ScrollPart::Thumb;
    if (PtInRect(&look.pageUp, pt)) return ScrollPart::PageUp;
    if (PtInRect(&look.pageDown, pt)) return ScrollPart::PageDown;
    return ScrollPart::None;
}

// Uses the same origin as BarRect: the client corner for a control, the window corner for a window
// bar.
POINT ToBarCoordinates(HWND hWnd, int nBar, POINT screen)
{
    WindowRecord* rec = Lookup(hWnd);
    if (!rec) return screen;
    const RECT r = nBar == SB_CTL ? ScreenClientRect(*rec) : ScreenWindowRect(*rec);
    return POINT{screen.x - r.left, screen.y - r.top};
}

} // namespace winsys

int ScrollRequestTarget(UINT nCode, int pos, int line, int page, int track, int first, int last)
{
    switch (nCode)
    {
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return track;
    case SB_TOP:
        return first;
    case SB_BOTTOM:
        return last;
    default:
        return pos;
    }
}

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s || !lpsi) return 0;
    if (lpsi->fMask & SIF_RANGE)
    {
        s->min = lpsi->nMin;
        s->max = lpsi->nMax;
    }
    if (lpsi->fMask & SIF_PAGE) s->page = lpsi->nPage;
    if (lpsi->fMask & SIF_POS) s->pos = lpsi->nPos;
    // During a thumb drag trackPos belongs to the pointer, so setting the position leaves it alone
    // apart from the clamping below.
    if (!winsys::IsThumbTracking(hWnd, nBar)) s->trackPos = s->pos;
    Clamp(*s);
    const int pos = s->pos;
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL))
    {
        // Each call that names the range or the page decides this anew: leaving out
        // SIF_DISABLENOSCROLL clears it. A call with SIF_POS alone keeps it and never shows or
        // hides the bar.
        s->keepShown = (lpsi->fMask & SIF_DISABLENOSCROLL) != 0;
        // Showing or hiding the bar can run the window's own message handling, which may change or
        // erase this state. Hence the copy, the position saved above and the IsWindow test below.
        const winsys::BarState copy = *s;
        FollowRange(hWnd, nBar, copy);
    }
    if (redraw && IsWindow(hWnd)) winsys::RedrawBar(hWnd, nBar);
    return pos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    const winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s || !lpsi || !(lpsi->fMask & SIF_ALL)) return FALSE;
    if (lpsi->fMask & SIF_RANGE)
    {
        lpsi->nMin = s->min;
        lpsi->nMax = s->max;
    }
    if (lpsi->fMask & SIF_PAGE) lpsi->nPage = s->page;
    if (lpsi->fMask & SIF_POS) lpsi->nPos = s->pos;
    if (lpsi->fMask & SIF_TRACKPOS)
        lpsi->nTrackPos = winsys::IsThumbTracking(hWnd, nBar) ? s->trackPos : s->pos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s) return 0;
    // Read before SetScrollInfo overwrites it. The new position is clamped there, so 500 in the
    // range 0..100 is stored as 100.
    const int old = s->pos;
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    const winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    // Checked here because the 0 that SetScrollInfo returns on failure is also a valid position.
    if (!winsys::FindBar(hWnd, nBar)) return FALSE;
    SCROLLINFO si{sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    const winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s || !lpMinPos || !lpMaxPos) return FALSE;
    *lpMinPos = s->min;
    *lpMaxPos = s->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (!IsWindow(hWnd)) return FALSE;
    if (wBar == SB_CTL)
    {
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // Changes the style bit but not the range, so a later SetScrollInfo naming range or page can
    // reverse it. An already matching bar still counts as success; an unknown wBar changes nothing
    // and returns FALSE.
    if (wBar == SB_HORZ || wBar == SB_BOTH) SetBarShown(hWnd, SB_HORZ, bShow != FALSE);
    if (wBar == SB_VERT || wBar == SB_BOTH) SetBarShown(hWnd, SB_VERT, bShow != FALSE);
    return wBar >= SB_HORZ && wBar <= SB_BOTH;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    bool changed = false;
    for (int nBar : {SB_HORZ, SB_VERT, SB_CTL})
    {
        // SB_BOTH means the two window bars; a control must be named by SB_CTL itself.
        const bool named =
            static_cast<int>(wSBflags) == nBar || (wSBflags == SB_BOTH && nBar != SB_CTL);
        winsys::BarState* s = named ? winsys::FindBar(hWnd, nBar) : nullptr;
        if (!s || s->disabledArrows == (wArrows & ESB_DISABLE_BOTH)) continue;
        s->disabledArrows = wArrows & ESB_DISABLE_BOTH;
        winsys::RedrawBar(hWnd, nBar);
        changed = true;
    }
    return changed ? TRUE : FALSE;
}

BOOL GetScrollBarLook(HWND hWnd, int nBar, ScrollBarLook* pLook)
{
    const winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s || !pLook) return FALSE;
    ScrollBarLook look;
    // The order matters: BarRect supplies the rectangle and orientation, and these and enabled
    // must be set before LayOutBar runs.
    look.bar = winsys::BarRect(hWnd, nBar, &look.vertical);
    look.shown = !IsRectEmpty(&look.bar);
    look.disabledArrows = s->disabledArrows;
    // One disabled arrow leaves the bar enabled, so its thumb and other arrow still work.
    look.enabled =
        winsys::CanScroll(*s) && s->disabledArrows != ESB_DISABLE_BOTH && IsWindowEnabled(hWnd);
    const bool tracking = winsys::IsThumbTracking(hWnd, nBar);
    if (look.shown) winsys::LayOutBar(look, *s, tracking ? s->trackPos : s->pos);
    look.hot = s->hot;
    look.pressed = winsys::PressedPart(hWnd, nBar);
    *pLook = look;
    return TRUE;
}
