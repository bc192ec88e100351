// TrackMouseEvent: the windows waiting for the pointer to leave or rest,
// checked against every mouse event the loop takes.
#include "platform/win/wm/MouseTracking.h"

#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/Timer.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

// Keeps one entry for each window and area (client or non-client) that waits for the pointer to
// leave or rest. TrackMouseEvent adds and arms entries, CheckMouseTracking tests them against a
// pointer position, and a timer callback answers a completed rest. An answer is a posted message,
// and the flag it serves is cleared with it. Drop then removes entries with neither flag set, so
// flags have to be cleared before it runs.
constexpr UINT kHoverTime = 400;
// How far the pointer may move and still count as resting.
constexpr int kHoverSlack = 4;

struct Tracked
{
    HWND hwnd = nullptr;
    bool nonClient = false;
    bool leave = false;
    bool hover = false;
    UINT hoverTime = kHoverTime;
    POINT hoverAt{}; // screen point where the rest began
    UINT_PTR timer = 0;
};

std::vector<Tracked> g_tracked;

Tracked* Find(HWND hWnd, bool nonClient)
{
    for (Tracked& t : g_tracked)
        if (t.hwnd == hWnd && t.nonClient == nonClient) return &t;
    return nullptr;
}

void StopHover(Tracked& t)
{
    if (t.timer) KillTimer(nullptr, t.timer);
    t.timer = 0;
    t.hover = false;
}

// Erasing moves the later entries, so callers run this after their loop and use no Tracked pointer
// or reference afterwards.
void Drop()
{
    std::erase_if(g_tracked, [](const Tracked& t) { return !t.leave && !t.hover; });
}

// Moving from the caption into the client area of the same window leaves a non-client entry,
// because the hit code turns to HTCLIENT although the window under the pointer is unchanged.
bool Inside(const Tracked& t, HWND under, int hit)
{
    return under == t.hwnd && (t.nonClient ? hit != HTCLIENT : hit == HTCLIENT);
}

void OnHoverTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    auto it = std::find_if(g_tracked.begin(), g_tracked.end(),
                           [id](const Tracked& t) { return t.timer == id; });
    // A timer that no entry owns any more has nobody to answer and is only stopped.
    if (it == g_tracked.end())
    {
        KillTimer(nullptr, id);
        return;
    }
    Tracked& t = *it;
    const POINT pt = winsys::CursorPos();
    int hit = HTNOWHERE;
    HWND under = winsys::WindowAtPoint(pt, &hit);
    // The hover request ends here whether or not a message follows: if the pointer is elsewhere
    // and the window has no capture, nothing is posted.
    StopHover(t);
    if (Inside(t, under, hit) || GetCapture() == t.hwnd)
    {
        if (t.nonClient)
        {
            PostMessage(t.hwnd, WM_NCMOUSEHOVER, static_cast<WPARAM>(hit), MAKELPARAM(pt.x, pt.y));
        }
        else
        {
            POINT client = pt;
            ScreenToClient(t.hwnd, &client);
            PostMessage(t.hwnd, WM_MOUSEHOVER, winsys::MouseKeyFlags(),
                        MAKELPARAM(client.x, client.y));
        }
    }
    Drop();
}

void StartHover(Tracked& t, POINT at)
{
    // The old timer goes first, since its id is about to be overwritten and could not be stopped
    // afterwards.
    if (t.timer) KillTimer(nullptr, t.timer);
    t.hover = true;
    t.hoverAt = at;
    t.timer = SetTimer(nullptr, 0, t.hoverTime, &OnHoverTimer);
}

void PostLeave(Tracked& t)
{
    PostMessage(t.hwnd, t.nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    t.leave = false;
    StopHover(t);
}

} // namespace

namespace winsys
{

void CheckMouseTracking(POINT screen)
{
    if (g_tracked.empty()) return;
    int hit = HTNOWHERE;
    HWND under = WindowAtPoint(screen, &hit);
    for (Tracked& t : g_tracked)
    {
        if (!IsWindow(t.hwnd))
        {
            t.leave = false;
            StopHover(t);
            continue;
        }
        if (!Inside(t, under, hit) && GetCapture() != t.hwnd)
        {
            // PostLeave ends a hover request as well, so a pointer that leaves before the time is
            // up brings no hover message.
            if (t.leave)
                PostLeave(t);
            else
                StopHover(t);
            continue;
        }
        // Each axis is measured on its own. With the rest begun at x = 100, x = 104 keeps the
        // timer running, while x = 105 starts the full time again from the new point.
        if (t.hover && (std::abs(screen.x - t.hoverAt.x) > kHoverSlack ||
                        std::abs(screen.y - t.hoverAt.y) > kHoverSlack))
            StartHover(t, screen);
    }
    Drop();
}

void MouseTrackingWindowDestroyed(HWND hWnd)
{
    for (Tracked& t : g_tracked)
        if (t.hwnd == hWnd)
        {
            t.leave = false;
            StopHover(t);
        }
    Drop();
}

void ResetMouseTracking()
{
    // The timer ids live only in the entries, so the timers are stopped before the list is
    // cleared.
    for (Tracked& t : g_tracked)
        StopHover(t);
    g_tracked.clear();
}

} // namespace winsys

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    if (!lpEventTrack) return FALSE;
    TRACKMOUSEEVENT& tme = *lpEventTrack;
    const bool nonClient = (tme.dwFlags & TME_NONCLIENT) != 0;
    if (tme.dwFlags & TME_QUERY)
    {
        const Tracked* t = Find(tme.hwndTrack, nonClient);
        if (!t)
            for (const Tracked& any : g_tracked)
                t = &any;
        // The answer overwrites the request, so the window and area are read from it beforehand.
        // With no entry the flags stay 0 and the window null.
        tme = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), 0, nullptr, 0};
        if (t)
        {
            tme.hwndTrack = t->hwnd;
            tme.dwFlags = (t->leave ? TME_LEAVE : 0) | (t->hover ? TME_HOVER : 0) |
                          (t->nonClient ? TME_NONCLIENT : 0);
            tme.dwHoverTime = t->hoverTime;
        }
        return TRUE;
    }
    if (!IsWindow(tme.hwndTrack)) return FALSE;
    Tracked* t = Find(tme.hwndTrack, nonClient);
    if (tme.dwFlags & TME_CANCEL)
    {
        if (!t) return TRUE;
        if (tme.dwFlags & TME_LEAVE) t->leave = false;
        if (tme.dwFlags & TME_HOVER) StopHover(*t);
        Drop();
        return TRUE;
    }
    if (!t)
    {
        g_tracked.push_back(Tracked{tme.hwndTrack, nonClient});
        // Taken after push_back, which may move the entries to new storage.
        t = &g_tracked.back();
    }
    // Where the pointer was at the message being handled (later input may
    // be queued already).
    const DWORD at = GetMessagePos();
    const POINT pt{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (tme.dwFlags & TME_LEAVE) t->leave = true;
    if (tme.dwFlags & TME_HOVER)
    {
        t->hoverTime =
            tme.dwHoverTime == HOVER_DEFAULT || tme.dwHoverTime == 0 ? kHoverTime : tme.dwHoverTime;
        StartHover(*t, pt);
    }
    // With both flags set and the pointer already elsewhere, PostLeave also stops the hover timer
    // started just above, and Drop then removes the entry.
    if (t->leave && GetCapture() != t->hwnd)
    {
        int hit = HTNOWHERE;
        HWND under = winsys::WindowAtPoint(pt, &hit);
        if (!Inside(*t, under, hit)) PostLeave(*t);
    }
    Drop();
    return TRUE;
}

UINT GetMouseHoverTime()
{
    return kHoverTime;
}
