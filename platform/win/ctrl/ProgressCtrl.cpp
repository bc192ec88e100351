// The progress bar: its window procedure and CProgressCtrl.
#include "platform/win/ctrl/ProgressCtrl.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>

// Runs a progress bar as a window class of its own, with CProgressCtrl as a thin wrapper. Handle
// receives the window's messages and works on that window's ProgressState; changes of position and
// range go through SetPos and SetRange, which clamp the position and invalidate the window, and
// Paint then draws from the state. CProgressCtrl holds no position or range: its methods send the
// PBM_ messages, so code that sends them directly gets the same results.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace
{

struct ProgressState
{
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

// Takes a 64-bit position so that callers can add a step or an offset without overflow. The bounds
// are sorted first because std::clamp needs low <= high and a range may be set reversed.
int Clamp(const ProgressState& s, long long pos)
{
    return static_cast<int>(
        std::clamp<long long>(pos, std::min(s.low, s.high), std::max(s.low, s.high)));
}

void Paint(HWND h, const ProgressState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    RECT rc;
    GetClientRect(h, &rc);
    FillSolid(hdc, rc, BlendSysColor(COLOR_WINDOW, COLOR_BTNFACE, 60));
    FrameSolid(hdc, rc, GetSysColor(COLOR_BTNSHADOW));
    RECT inner = rc;
    InflateRect(&inner, -1, -1);
    // 64-bit, since the distance between two int bounds may not fit an int. An empty or reversed
    // range leaves just the track, and the division below can't be by zero.
    const long long span = static_cast<long long>(s.high) - s.low;
    if (span > 0 && s.pos > s.low)
    {
        const bool vertical = (ctrl::WindowStyle(h) & PBS_VERTICAL) != 0;
        const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
        // Multiplies before dividing to keep the fraction: 200 pixels, range 0 to 100 and position
        // 25 give 200 * 25 / 100 = 50.
        const int done = static_cast<int>(length * (static_cast<long long>(s.pos) - s.low) / span);
        RECT bar = inner;
        if (vertical)
            bar.top = bar.bottom - done;
        else
            bar.right = bar.left + done;
        FillSolid(hdc, bar, GetSysColor(IsWindowEnabled(h) ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT));
    }
    EndPaint(h, &ps);
}

LRESULT SetPos(HWND h, ProgressState& s, long long pos)
{
    const int old = s.pos;
    s.pos = Clamp(s, pos);
    // No erase is asked for, as Paint covers the whole client area.
    if (s.pos != old) InvalidateRect(h, nullptr, FALSE);
    return old;
}

LRESULT SetRange(HWND h, ProgressState& s, int low, int high)
{
    const LRESULT old = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
    s.low = low;
    s.high = high;
    // Must follow the new bounds, which Clamp reads: position 80 becomes 50 when the range shrinks
    // to 0 to 50.
    s.pos = Clamp(s, s.pos);
    InvalidateRect(h, nullptr, FALSE);
    return old;
}

LRESULT Handle(HWND h, ProgressState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case PBM_SETRANGE:
        // The casts to short keep the sign of each half, so 0xFFF6 arrives as -10 and not 65526.
        return SetRange(h, s, static_cast<short>(LOWORD(lParam)),
                        static_cast<short>(HIWORD(lParam)));
    case PBM_SETRANGE32:
        return SetRange(h, s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{s.low, s.high};
        return wParam ? s.low : s.high;
    case PBM_GETPOS:
        return s.pos;
    case PBM_SETPOS:
        return SetPos(h, s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(h, s, static_cast<long long>(s.pos) + static_cast<int>(wParam));
    case PBM_SETSTEP:
    {
        const int old = s.step;
        s.step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT:
    {
        long long next = static_cast<long long>(s.pos) + s.step;
        const long long span = static_cast<long long>(s.high) - s.low;
        // With 0 to 100 and step 10, position 95 gives 105 and wraps to 0 + 5 = 5. Landing exactly
        // on 100 does not wrap, so the full bar is seen before the next step gives 10.
        if (span > 0 && next > s.high) next = s.low + (next - s.high) % span;
        // The same for a negative step: from 5 by -10 gives -5, which wraps to 100 - 5 = 95.
        if (span > 0 && next < s.low) next = s.high - (s.low - next) % span;
        return SetPos(h, s, next);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK ProgressWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<ProgressState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new ProgressState; },
        Handle);
}

// Registers the class during static initialisation, so a window can be created by class name
// before a CProgressCtrl has been constructed.
const bool g_registered = (AfxRegisterProgressClass(), true);

} // namespace

void AfxRegisterProgressClass()
{
    ctrl::RegisterControlClass(PROGRESS_CLASS, ProgressWndProc, 0);
}

CProgressCtrl::CProgressCtrl()
{
    AfxRegisterProgressClass();
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper));
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}

int CProgressCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(PBM_GETPOS));
}

int CProgressCtrl::SetPos(int nPos)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos)));
}

int CProgressCtrl::OffsetPos(int nPos)
{
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos)));
}

int CProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT));
}

int CProgressCtrl::SetStep(int nStep)
{
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep)));
}
