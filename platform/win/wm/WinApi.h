// The window system in one include: handles, constants, windows, messages,
// input, timers and painting.
#pragma once

#include "platform/win/wm/Clipboard.h"
#include "platform/win/wm/Clock.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/DefWindowProc.h"
#include "platform/win/wm/Geometry.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/Timer.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WinTypes.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"
