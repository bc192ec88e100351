// MessageBeep: the sound of refused input and of message boxes, played by
// the host (the headless host counts them).
#pragma once

#include "platform/win/wm/WinTypes.h"

// uType: 0xFFFFFFFF (a simple beep), MB_OK, MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION or MB_ICONASTERISK. TRUE even without a host.
BOOL MessageBeep(UINT uType);
