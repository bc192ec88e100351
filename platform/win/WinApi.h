// The window system in one include: handles, constants, windows, messages,
// input, timers and painting.
#pragma once

#include "platform/win/Clipboard.h"
#include "platform/win/Clock.h"
#include "platform/win/Coordinates.h"
#include "platform/win/Cursor.h"
#include "platform/win/DefWindowProc.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Timer.h"
#include "platform/win/WinKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WindowAttributes.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowPos.h"
