// Tracking a press on a scroll bar: the scroll messages of arrows, page
// areas and the thumb, auto-repeat on the clock, and the hot part under
// the pointer.
#include "platform/win/wm/ScrollBarInternal.h"

#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/Timer.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <algorithm>

namespace
{

// Auto-repeat: the first repeat after the delay, then one per period.
constexpr UINT kRepeatDelay = 300;
constexpr UINT kRepeatPeriod = 50;

// One press in progress; a null hwnd means there is none.
struct Tracking
{
    HWND hwnd = nullptr;
    int bar = 0;
    ScrollPart part = ScrollPart::None;
    int grab = 0;     // pointer offset into the thumb at the press
    POINT pt{};       // the pointer, in the bar's coordinates
    bool over = true; // the pointer is over the pressed arrow or page area
    UINT_PTR timer = 0;
};

// Shared by everything below. Messages sent during a press can end it or destroy the window, so
// code that sends them works from copies and checks this again afterwards.
Tracking g_track;

// On failure the look keeps its defaults: not shown and with empty parts, so PartAt finds nothing
// in it.
ScrollBarLook LookOf(HWND hWnd, int nBar)
{
    ScrollBarLook look;
    GetScrollBarLook(hWnd, nBar, &look);
    return look;
}

// Sends a scroll code: a control tells its parent, a window bar its window.
void Notify(HWND hWnd, int nBar, UINT code, int pos)
{
    bool vertical = false;
    winsys::BarRect(hWnd, nBar, &vertical);
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The message carries just 16 bits of the position: 70000 arrives as 4464. A receiver with a
    // larger range reads nTrackPos through GetScrollInfo, which is still valid while the message
    // is handled.
    const WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(pos));
    if (nBar == SB_CTL)
    {
        HWND parent = GetParent(hWnd);
        if (parent) SendMessage(parent, msg, wParam, reinterpret_cast<LPARAM>(hWnd));
        return;
    }
    SendMessage(hWnd, msg, wParam, 0);
}

// Serves arrows and page areas; the thumb's codes are sent directly by MoveTo and Release.
UINT CodeOf(ScrollPart part)
{
    switch (part)
    {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

void StopTimer()
{
    if (g_track.timer) KillTimer(nullptr, g_track.timer);
    g_track.timer = 0;
}

void OnRepeat(HWND, UINT, UINT_PTR, DWORD);

// Stopping the old timer first keeps at most one running, and lets the caller switch from the
// delay to the period.
void StartTimer(UINT elapse)
{
    StopTimer();
    g_track.timer = SetTimer(nullptr, 0, elapse, &OnRepeat);
}

void Finish()
{
    const Tracking done = g_track;
    StopTimer();
    // Cleared before the capture is released, so code that runs in response finds no press to end
    // again.
    g_track = Tracking{};
    if (!IsWindow(done.hwnd)) return;
    // Drops the dragged place: if the receiver did not set the position, the thumb returns to
    // where it was.
    if (winsys::BarState* s = winsys::FindBar(done.hwnd, done.bar)) s->trackPos = s->pos;
    winsys::RedrawBar(done.hwnd, done.bar);
    if (GetCapture() == done.hwnd) ReleaseCapture();
}

// Whether the pointer is over the pressed arrow or page area; a page area
// stops counting once the thumb has reached the pointer.
bool PointerOverPart()
{
    // The bar is laid out afresh from its current state, so the answer changes as the receiver
    // moves the thumb, even with a still pointer. A bar hidden meanwhile yields None.
    return winsys::PartAt(LookOf(g_track.hwnd, g_track.bar), g_track.pt) == g_track.part;
}

void OnRepeat(HWND, UINT, UINT_PTR, DWORD)
{
    const Tracking t = g_track;
    if (!t.hwnd || !IsWindow(t.hwnd))
    {
        Finish();
        return;
    }
    // Restarted before the message goes out: if the receiver ends the press, Finish stops this
    // timer, whereas a later start would revive it. It keeps running while the pointer is off the
    // part, so repeating resumes on return.
    StartTimer(kRepeatPeriod);
    if (PointerOverPart()) Notify(t.hwnd, t.bar, CodeOf(t.part), 0);
    if (g_track.hwnd && IsWindow(g_track.hwnd)) winsys::RedrawBar(g_track.hwnd, g_track.bar);
}

// The thumb position for the pointer at offset along the bar.
int DragPosition(const ScrollBarLook& look, const winsys::BarState& s, POINT pt)
{
    const int along = look.vertical ? pt.y - look.bar.top : pt.x - look.bar.left;
    const int arrow = look.vertical ? look.arrowUp.bottom - look.arrowUp.top
                                    : look.arrowUp.right - look.arrowUp.left;
    const int len = look.vertical ? look.bar.bottom - look.bar.top : look.bar.right - look.bar.left;
    const int thumbLen =
        look.vertical ? look.thumb.bottom - look.thumb.top : look.thumb.right - look.thumb.left;
    // The inverse of LayOutBar. With a bar of 200, arrows and thumb of 16, the room is 152; a
    // pointer at 97 holding the thumb 5 pixels in gives offset 97 - 16 - 5 = 76, which is position
    // 50 in 0..100.
    const int room = len - 2 * arrow - thumbLen;
    const int maxPos = winsys::MaxScrollPos(s);
    if (room <= 0 || maxPos <= s.min) return s.min;
    // A pointer beyond either end of the track holds the thumb at the first or last position.
    const long long offset = std::clamp(along - arrow - g_track.grab, 0, room);
    const long long span = static_cast<long long>(maxPos) - s.min;
    // Adding half the room rounds to the nearest position: offset 1 of 152 over 0..100 gives 1
    // instead of 0.
    return s.min + static_cast<int>((offset * span + room / 2) / room);
}

void MoveTo(POINT pt)
{
    g_track.pt = pt;
    const HWND hWnd = g_track.hwnd;
    const int nBar = g_track.bar;
    // Arrows and page areas send nothing on a move; their messages come from the timer, which
    // tests the point stored above.
    if (g_track.part != ScrollPart::Thumb)
    {
        const bool over = PointerOverPart();
        if (over != g_track.over)
        {
            g_track.over = over;
            winsys::RedrawBar(hWnd, nBar);
        }
        return;
    }
    winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s) return;
    const ScrollBarLook look = LookOf(hWnd, nBar);
    const int pos = DragPosition(look, *s, pt);
    if (pos == s->trackPos) return;
    // Stored before the message, so a receiver asking for nTrackPos gets the new place.
    s->trackPos = pos;
    winsys::RedrawBar(hWnd, nBar);
    Notify(hWnd, nBar, SB_THUMBTRACK, pos);
}

void Release()
{
    const Tracking t = g_track;
    StopTimer();
    // Sent while the press is still recorded, so nTrackPos can be read from the handler. The
    // handler may destroy the window, hence the test before SB_ENDSCROLL.
    if (t.part == ScrollPart::Thumb)
        if (const winsys::BarState* s = winsys::FindBar(t.hwnd, t.bar))
            Notify(t.hwnd, t.bar, SB_THUMBPOSITION, s->trackPos);
    if (IsWindow(t.hwnd)) Notify(t.hwnd, t.bar, SB_ENDSCROLL, 0);
    if (g_track.hwnd == t.hwnd) Finish();
}

} // namespace

namespace winsys
{

bool IsTracking(HWND hWnd, int nBar)
{
    // Without the null test, a null handle with SB_HORZ would match the idle record, whose hwnd is
    // null and bar 0.
    return hWnd && g_track.hwnd == hWnd && g_track.bar == nBar;
}

bool IsThumbTracking(HWND hWnd, int nBar)
{
    return IsTracking(hWnd, nBar) && g_track.part == ScrollPart::Thumb;
}

ScrollPart PressedPart(HWND hWnd, int nBar)
{
    if (!IsTracking(hWnd, nBar)) return ScrollPart::None;
    // The thumb stays pressed wherever the pointer goes; other parts look released while it is
    // elsewhere.
    return g_track.part == ScrollPart::Thumb || g_track.over ? g_track.part : ScrollPart::None;
}

void ClearScrollBarHot(HWND hWnd)
{
    for (int nBar : {SB_HORZ, SB_VERT, SB_CTL})
    {
        BarState* s = FindBar(hWnd, nBar);
        if (!s || s->hot == ScrollPart::None) continue;
        s->hot = ScrollPart::None;
        RedrawBar(hWnd, nBar);
    }
}

void CancelScrollTracking(HWND hWnd)
{
    if (g_track.hwnd == hWnd) Finish();
}

bool ScrollTrackingInput(const RawInput& raw)
{
    if (!g_track.hwnd) return false;
    // Losing the capture ends the press without SB_ENDSCROLL, and the input is passed on as
    // ordinary input.
    if (!IsWindow(g_track.hwnd) || GetCapture() != g_track.hwnd)
    {
        Finish();
        return false;
    }
    const POINT pt = ToBarCoordinates(g_track.hwnd, g_track.bar, raw.pt);
    switch (raw.kind)
    {
    case RawKind::MouseMove:
        MoveTo(pt);
        return true;
    case RawKind::MouseUp:
        if (raw.button == 0)
        {
            // Applies the release point first, so the final thumb place is the one reported.
            // Releases of other buttons are swallowed without ending the press.
            MoveTo(pt);
            Release();
        }
        return true;
    case RawKind::MouseDown:
        return true;
    default:
        return false;
    }
}

} // namespace winsys

void TrackScrollBar(HWND hWnd, int nBar, POINT screen)
{
    // A press whose window died or lost the capture is over.
    if (g_track.hwnd && (!IsWindow(g_track.hwnd) || GetCapture() != g_track.hwnd)) Finish();
    if (g_track.hwnd) return;
    winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s) return;
    const ScrollBarLook look = LookOf(hWnd, nBar);
    if (!look.shown || !look.enabled) return;
    const POINT pt = winsys::ToBarCoordinates(hWnd, nBar, screen);
    const ScrollPart part = winsys::PartAt(look, pt);
    if (part == ScrollPart::None) return;
    if ((part == ScrollPart::LineUp && (look.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == ScrollPart::LineDown && (look.disabledArrows & ESB_DISABLE_RTDN)))
        return;
    // Needed for the press to last: ScrollTrackingInput ends any press whose window does not hold
    // the capture.
    SetCapture(hWnd);
    g_track = Tracking{hWnd, nBar, part, 0, pt, true, 0};
    // Starts the drag at the real position, so a press on the thumb without movement sends no
    // SB_THUMBTRACK.
    s->trackPos = s->pos;
    if (part == ScrollPart::Thumb)
    {
        // Keeps the thumb from jumping to the pointer: with the thumb at 92 and a press at 97, the
        // grab is 5.
        g_track.grab = look.vertical ? pt.y - look.thumb.top : pt.x - look.thumb.left;
        winsys::RedrawBar(hWnd, nBar);
        return;
    }
    // Started before the first message, so a receiver that ends the press also stops the timer.
    StartTimer(kRepeatDelay);
    winsys::RedrawBar(hWnd, nBar);
    Notify(hWnd, nBar, CodeOf(part), 0);
}

BOOL IsScrollBarTracking(HWND hWnd, int nBar)
{
    return winsys::IsTracking(hWnd, nBar) ? TRUE : FALSE;
}

void SetScrollBarHot(HWND hWnd, int nBar, POINT screen)
{
    winsys::BarState* s = winsys::FindBar(hWnd, nBar);
    if (!s) return;
    const ScrollBarLook look = LookOf(hWnd, nBar);
    ScrollPart part = ScrollPart::None;
    // A hidden or disabled bar has no hot part, so one left from before is cleared here.
    if (look.shown && look.enabled)
        part = winsys::PartAt(look, winsys::ToBarCoordinates(hWnd, nBar, screen));
    if (part == s->hot) return;
    s->hot = part;
    winsys::RedrawBar(hWnd, nBar);
}
