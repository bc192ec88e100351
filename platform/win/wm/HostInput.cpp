// Queuing host input, and turning it into messages when it is taken.
#include "platform/win/wm/HostInput.h"

#include "platform/win/wm/Input.h"

#include "platform/win/wm/WindowInternal.h"

// Nothing is hit-tested here. The point stays in screen coordinates, and the target window is
// found only when the loop takes the event.
void InjectMouseMove(POINT screen)
{
    winsys::RawInput raw;
    raw.kind = winsys::RawKind::MouseMove;
    raw.pt = screen;
    winsys::PostRawInput(raw);
}

void InjectMouseButton(MouseButton button, ButtonAction action, POINT screen)
{
    winsys::RawInput raw;
    raw.kind = action == ButtonAction::Down ? winsys::RawKind::MouseDown : winsys::RawKind::MouseUp;
    // The number indexes kButtonDown and kButtonKey in Mouse.cpp, so the enum and both tables must
    // keep the order left, right, middle.
    raw.button = static_cast<int>(button);
    raw.pt = screen;
    winsys::PostRawInput(raw);
}

void InjectMouseWheel(int delta, POINT screen)
{
    winsys::RawInput raw;
    raw.kind = winsys::RawKind::MouseWheel;
    raw.wheelDelta = delta;
    raw.pt = screen;
    winsys::PostRawInput(raw);
}

void InjectKey(UINT vk, KeyAction action, KeyText text)
{
    winsys::RawInput raw;
    raw.kind = action == KeyAction::Down ? winsys::RawKind::KeyDown : winsys::RawKind::KeyUp;
    raw.vk = vk;
    // The flag travels in the key message's lParam and makes TranslateMessage add no character,
    // since the host sends its own with InjectChar.
    raw.hostText = text == KeyText::FromHost;
    winsys::PostRawInput(raw);
}

void InjectKeyHeldElsewhere(UINT vk)
{
    winsys::RawInput raw;
    raw.kind = winsys::RawKind::KeyDown;
    raw.vk = vk;
    raw.heldElsewhere = true;
    winsys::PostRawInput(raw);
}

void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, ULONG_PTR)
{
    InjectKey(bVk, (dwFlags & KEYEVENTF_KEYUP) ? KeyAction::Up : KeyAction::Down);
}

void InjectChar(UINT codePoint)
{
    winsys::RawInput raw;
    raw.kind = winsys::RawKind::Char;
    // For a Char event vk holds the whole code point; only key events are cut to eight bits.
    raw.vk = codePoint;
    winsys::PostRawInput(raw);
}

namespace winsys
{

// False means the event gives no message, and TakeQueued then drops it. Translation may send
// messages, so the queue's mutex must not be held here.
bool TranslateRawInput(const RawInput& raw, DWORD time, MSG& msg)
{
    switch (raw.kind)
    {
    case RawKind::KeyDown:
    case RawKind::KeyUp:
    case RawKind::Char:
        return TranslateKeyInput(raw, msg);
    case RawKind::DropFiles:
        return TranslateDropInput(raw, time, msg);
    default:
        return TranslateMouseInput(raw, time, msg);
    }
}

} // namespace winsys
