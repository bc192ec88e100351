// The millisecond clock behind GetTickCount, message times and timers. A
// test installs its own tick source to make timers deterministic; install
// it before other threads read the clock.
#pragma once

#include "platform/base/Types.h"

class ITickSource
{
public:
    virtual ~ITickSource() = default;
    virtual ULONGLONG Now() const = 0; // milliseconds, never decreasing
};

// Installs a tick source (the caller keeps ownership; null restores the
// system's steady clock) and returns the previous one.
ITickSource* SetTickSource(ITickSource* pSource);

ULONGLONG GetTickCount64();
DWORD GetTickCount();
DWORD timeGetTime();
