// Input and loop helpers for tests on the headless host. The input helpers
// only queue events, as a user would make them; RunUntilIdle then lets the
// loop deliver them. The clock does not move between clicks, so two clicks
// on the same spot make a double click in a CS_DBLCLKS window unless the
// test advances the clock in between.
#pragma once

#include "platform/win/wm/HostInput.h"
#include "platform/win/wm/WinTypes.h"

#include <string>
#include <vector>

// Modifier keys held around a key press.
enum KeyModifier : UINT
{
    ModNone = 0,
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4
};

// Takes, translates and dispatches messages until none is left. Returns the
// number dispatched; stops early at WM_QUIT (see QuitCode) and after
// maxMessages, which catches a window that never validates its paint.
int RunUntilIdle(int maxMessages = 100000);
// The exit code of the last WM_QUIT RunUntilIdle met; -1 when none.
int QuitCode();

// Screen point of a point in a window's client area.
POINT ClientToScreenPoint(HWND hWnd, POINT client);

void MouseMove(POINT screen);
void MouseDown(POINT screen, MouseButton button = MouseButton::Left);
void MouseUp(POINT screen, MouseButton button = MouseButton::Left);
// Move, press and release at a screen point.
void Click(POINT screen, MouseButton button = MouseButton::Left);
// Click at a point of a window's client area.
void ClickClient(HWND hWnd, POINT client, MouseButton button = MouseButton::Left);
void Wheel(POINT screen, int delta);
// Lets files (UTF-8 paths) go at a screen point, as a drop from the
// desktop does.
void DropFiles(POINT screen, const std::vector<std::string>& files);

// Presses and releases a key with modifiers held.
void PressKey(UINT vk, UINT modifiers = ModNone);
// Types UTF-8 text: characters on the US keyboard as key presses (so the
// window sees WM_KEYDOWN, WM_CHAR, WM_KEYUP), others as WM_CHAR alone.
void TypeText(const char* pszUtf8);
