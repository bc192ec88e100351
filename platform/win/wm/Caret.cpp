// The caret: its owner, size, place and visibility, blinking on a timer of
// the loop, drawing through the painter and telling the host where it is.
#include "platform/win/wm/Caret.h"

#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/Timer.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPainter.h"

namespace
{

// Keeps the process's one caret in g_caret and blinks it by flipping `on` from a timer. A
// hideCount above 0 means hidden: CreateCaret starts it at 1, ShowCaret lowers it, HideCaret
// raises it, and reaching or leaving 0 runs TurnOn or TurnOff. Drawing goes straight to the
// painter, while erasing invalidates the caret's rectangle, so position and size must still be the
// old ones when TurnOff runs.
struct CaretState
{
    HWND hwnd = nullptr;
    int width = 0;
    int height = 0;
    bool gray = false;
    POINT pos{0, 0};
    int hideCount = 1;
    bool on = false; // drawn now (the blink's visible half)
    UINT_PTR timer = 0;
};

CaretState g_caret;
UINT g_blinkTime = 530;

RECT CaretRect()
{
    return RECT{g_caret.pos.x, g_caret.pos.y, g_caret.pos.x + g_caret.width,
                g_caret.pos.y + g_caret.height};
}

void Draw()
{
    if (IsWindow(g_caret.hwnd))
        GetWindowPainter()->DrawCaret(g_caret.hwnd, CaretRect(), g_caret.gray);
}

// Blinking off: the window paints what lies under the caret again.
void Erase()
{
    if (!IsWindow(g_caret.hwnd)) return;
    const RECT rc = CaretRect();
    winsys::InvalidateWindowArea(g_caret.hwnd, &rc, RDW_INVALIDATE | RDW_NOCHILDREN);
}

void TellHost()
{
    IWindowHost* host = GetWindowHost();
    if (!host) return;
    if (!IsWindow(g_caret.hwnd))
    {
        // A null window and rectangle tell the host that there is no caret now.
        host->CaretChanged(nullptr, nullptr);
        return;
    }
    RECT rc = CaretRect();
    POINT origin{0, 0};
    ClientToScreen(g_caret.hwnd, &origin);
    OffsetRect(&rc, origin.x, origin.y);
    host->CaretChanged(g_caret.hwnd, &rc);
}

void StopBlinking()
{
    if (g_caret.timer) KillTimer(nullptr, g_caret.timer);
    g_caret.timer = 0;
}

void OnBlink(HWND, UINT, UINT_PTR, DWORD)
{
    if (!IsWindow(g_caret.hwnd) || g_caret.hideCount > 0)
    {
        StopBlinking();
        return;
    }
    g_caret.on = !g_caret.on;
    if (g_caret.on)
        Draw();
    else
        Erase();
}

// Shows the caret at once and starts a new blink period.
void TurnOn()
{
    g_caret.on = true;
    Draw();
    // Stopping the old timer first keeps a single one running and gives the caret a full visible
    // period after each move.
    StopBlinking();
    g_caret.timer = SetTimer(nullptr, 0, g_blinkTime, &OnBlink);
}

void TurnOff()
{
    StopBlinking();
    if (g_caret.on) Erase();
    g_caret.on = false;
}

} // namespace

namespace winsys
{

void CaretWindowPainted(HWND hWnd)
{
    // In the blink's dark half `on` is false, so a repaint leaves the caret out.
    if (hWnd == g_caret.hwnd && g_caret.on && g_caret.hideCount == 0) Draw();
}

// Erases nothing, unlike DestroyCaret, because the owner is going away; the state is cleared first
// so that TellHost reports no caret.
void CaretWindowDestroyed(HWND hWnd)
{
    if (hWnd != g_caret.hwnd) return;
    StopBlinking();
    g_caret = CaretState{};
    TellHost();
}

void ResetCaret()
{
    StopBlinking();
    g_caret = CaretState{};
}

} // namespace winsys

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    if (!IsWindow(hWnd)) return FALSE;
    DestroyCaret();
    g_caret.hwnd = hWnd;
    g_caret.gray = hBitmap == reinterpret_cast<HBITMAP>(1);
    g_caret.width = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
    g_caret.height = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
    g_caret.hideCount = 1;
    TellHost();
    return TRUE;
}

BOOL DestroyCaret()
{
    if (!g_caret.hwnd) return FALSE;
    TurnOff();
    g_caret = CaretState{};
    TellHost();
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    if (!g_caret.hwnd || (hWnd && hWnd != g_caret.hwnd)) return FALSE;
    // Extra calls at 0 are not saved up. After two HideCaret calls on a shown caret the count is
    // 2: the first ShowCaret leaves 1, the second draws.
    if (g_caret.hideCount > 0 && --g_caret.hideCount == 0) TurnOn();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    if (!g_caret.hwnd || (hWnd && hWnd != g_caret.hwnd)) return FALSE;
    if (g_caret.hideCount++ == 0) TurnOff();
    return TRUE;
}

BOOL SetCaretPos(int X, int Y)
{
    if (!g_caret.hwnd) return FALSE;
    if (g_caret.pos.x == X && g_caret.pos.y == Y) return TRUE;
    const bool shown = g_caret.hideCount == 0;
    // Erase works from the current position, so this must come before the move.
    if (shown) TurnOff();
    g_caret.pos = POINT{X, Y};
    if (shown) TurnOn();
    TellHost();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    // Without a caret this still succeeds and gives 0, 0.
    if (!lpPoint) return FALSE;
    *lpPoint = g_caret.pos;
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return g_blinkTime;
}

BOOL SetCaretBlinkTime(UINT uMSeconds)
{
    if (uMSeconds == 0) return FALSE;
    // A timer already running keeps its old period until the next TurnOn.
    g_blinkTime = uMSeconds;
    return TRUE;
}
