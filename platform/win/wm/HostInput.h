// Input from the host. Each call queues a raw event; the loop turns it into
// a window message when it takes it, against the windows, focus and capture
// as they are then: mouse events are hit-tested (WM_NCHITTEST), preceded by
// WM_SETCURSOR and, for a button press, WM_MOUSEACTIVATE; a second press
// close in time and place becomes a double click for classes with
// CS_DBLCLKS; the wheel goes to the focus window; keys go to the focus
// window (or the active window without focus, as WM_SYSKEY*).
//
// Safe to call from any thread.
#pragma once

#include "platform/win/wm/WinTypes.h"

enum class MouseButton
{
    Left,
    Right,
    Middle
};

enum class ButtonAction
{
    Down,
    Up
};

enum class KeyAction
{
    Down,
    Up
};

void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, ButtonAction action, POINT screen);
// delta: WHEEL_DELTA per notch, positive away from the user.
void InjectMouseWheel(int delta, POINT screen);
// Who types the characters of a key press: TranslateMessage, by the US
// layout; or the host, which knows the desktop's layout and sends them with
// InjectChar right after the key.
enum class KeyText
{
    Translate,
    FromHost
};

// vk: a virtual-key code; the side-specific modifier keys (VK_LSHIFT, ...)
// also set the shared one (VK_SHIFT).
void InjectKey(UINT vk, KeyAction action, KeyText text = KeyText::Translate);
// A key found held down when the program gets the focus: it was pressed in
// another program (Alt of the Alt+F4 that closed it, say). The key state
// follows it, but its release is no key press of this program's: Alt
// released then opens no menu.
void InjectKeyHeldElsewhere(UINT vk);
// A typed character (Unicode code point) that no key stands for, such as
// the text of an input method; it reaches the focus window as WM_CHAR.
void InjectChar(UINT codePoint);
