// What the window system's own files share: the records behind window and
// class handles, and the calls one part makes on another (the queue forgets
// a destroyed window, the timers die with it, moving a window invalidates
// what it uncovers). Not for use outside platform/win/wm.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/Region.h"
#include "platform/win/wm/WinTypes.h"

#include <vector>

namespace winsys
{

struct WindowClassRecord
{
    CString name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HICON hIconSm = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCSTR menuName = nullptr; // kept as given: a resource id or a static text
    int windowCount = 0;
};

// Finds a registered class by name, without regard to case; null if none.
WindowClassRecord* FindClass(LPCSTR name);
void ResetClasses();

struct WindowRecord
{
    HWND hwnd = nullptr;
    WindowClassRecord* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0; // control id of a child window, menu handle of a top-level window
    LONG_PTR userData = 0;
    HINSTANCE hInstance = nullptr;
    CString text;
    HWND parent = nullptr; // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    RECT window{};              // in the parent's client coordinates
    RECT client{};              // in the parent's client coordinates too
    RECT normal{};              // the restored rectangle while minimised or maximised
    std::vector<BYTE> extra;    // the class's per-window bytes

    // Painting state: the area of the client to repaint (client
    // coordinates), whether its background needs erasing, whether the
    // non-client area needs WM_NCPAINT, and a paint request without area.
    Region update;
    bool erase = false;
    bool frame = false;
    bool internalPaint = false;
    bool redrawOff = false; // WM_SETREDRAW FALSE: paints wait until it is on again

    bool destroying = false;
    int menuBar = 0; // height of the menu bar under the caption (top-level windows with a menu)
};

// The record of a live window (the desktop included); null otherwise.
WindowRecord* Lookup(HWND hWnd);
HWND DesktopHandle();
bool IsTopLevel(const WindowRecord& rec);

// Offset of a window's parent client area from the screen origin.
POINT ParentClientOrigin(const WindowRecord& rec);
// The window and client rectangles in screen coordinates.
RECT ScreenWindowRect(const WindowRecord& rec);
RECT ScreenClientRect(const WindowRecord& rec);

// The queue learns of windows coming and going (thread-safe posting checks
// the handle against this list) and drops what was posted to a dead window.
void QueueWindowCreated(HWND hWnd);
void QueueWindowDestroyed(HWND hWnd);
void ResetQueue();

void KillWindowTimers(HWND hWnd);
void ResetTimers();
// The first timer due now (matching the filter), as a WM_TIMER message;
// with remove set the timer starts its next period.
bool TakeDueTimer(HWND hFilter, MSG& msg, bool remove);
// Milliseconds until the next timer is due; INFINITE without timers.
DWORD TimeToNextTimer();
bool IsTimerProc(HWND hWnd, UINT_PTR id, TIMERPROC proc);

// Focus, capture and activation leave a window that goes away.
void InputWindowHidden(HWND hWnd);
void InputWindowDestroyed(HWND hWnd);
void ResetInput();
// Turns raw input taken from the queue into a window message; false when the
// input goes to no window or is eaten (mouse activation).
struct RawInput;
bool TranslateRawInput(const RawInput& raw, DWORD time, MSG& msg);
bool TranslateKeyInput(const RawInput& raw, MSG& msg);
bool TranslateMouseInput(const RawInput& raw, DWORD time, MSG& msg);
// WM_DROPFILES for the accepting window under the drop point (DropFiles.cpp).
bool TranslateDropInput(const RawInput& raw, DWORD time, MSG& msg);
void ResetKeyState();
// Whether the Alt key was pressed and released (or is being released)
// with no other key or button pressed meanwhile.
bool MenuKeyPressedAlone();
void SetButtonState(UINT vk, bool down);
void ResetMouseState();
// The MK_* flags of the buttons and modifier keys held now.
WPARAM MouseKeyFlags();

// Invalidation after geometry changes, and the painting the loop does.
void InvalidateWindowArea(HWND hWnd, const RECT* lprcClient, UINT rdwFlags);
// Invalidates an area of the parent's client (parent client coordinates)
// in the parent and every descendant of it that the area touches.
void InvalidateParentArea(HWND hParent, const Region& area);
// The next window that needs WM_PAINT (matching the filter); windows whose
// only need is their frame get WM_NCPAINT on the way.
HWND FindWindowToPaint(HWND hFilter);

// Flags SetWindowPos adds to WM_WINDOWPOSCHANGED so that the default
// handling knows whether WM_SIZE and WM_MOVE are due.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// The window under a screen point; hit receives its WM_NCHITTEST answer.
HWND WindowAtPoint(POINT screen, int* hit);

// The default non-client layout and hit test.
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& window);
int DefaultHitTest(HWND hWnd, POINT pt);
// Makes room for the window's menu bar at the top of the client rectangle
// computed from the window rectangle, and records the bar's height.
void LayOutMenuBar(WindowRecord& rec, const RECT& window, RECT& client);

// Activation, used by positioning and showing.
void ActivateWindow(HWND hWnd, int how);

// What a raw input event is before it reaches a window.
enum class RawKind
{
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyDown,
    KeyUp,
    Char,
    DropFiles
};

struct RawInput
{
    RawKind kind = RawKind::MouseMove;
    int button = 0; // 0 left, 1 right, 2 middle
    POINT pt{};     // screen coordinates
    int wheelDelta = 0;
    UINT vk = 0;           // virtual key, or the character's code point for Char
    bool hostText = false; // the host sends the key's characters itself
    bool heldElsewhere = false; // KeyDown: pressed in another program before this one had the focus
    void* drop = nullptr;  // DropFiles: the drop (an HDROP) it carries
};

// A bit of a key message's lParam (one the key data leaves unused): the
// host sends the key's characters, so TranslateMessage adds none.
constexpr LPARAM kKeyHostText = LPARAM{1} << 25;

void PostRawInput(const RawInput& raw);
// Queues a message ahead of everything else (the character of a key).
void PostFront(const MSG& msg);
// The cursor position, kept with the queue because posting threads read it.
POINT CursorPos();
void SetCursorPosValue(POINT pt);
// The character a key types with the current key state; false for none.
bool KeyToChar(UINT vk, UINT& ch);

// The area behind a region handle of the drawing layer; null without one.
Region* RegionOfHandle(HRGN hrgn);

// The caret is drawn again after its window paints, and goes with it.
void CaretWindowPainted(HWND hWnd);
void CaretWindowDestroyed(HWND hWnd);
void ResetCaret();

// TrackMouseEvent: every mouse event is checked against the waiting
// windows (screen point of the event).
void CheckMouseTracking(POINT screen);
void MouseTrackingWindowDestroyed(HWND hWnd);
void ResetMouseTracking();

} // namespace winsys
