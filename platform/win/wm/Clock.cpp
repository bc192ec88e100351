// The tick source and the clock functions.
#include "platform/win/wm/Clock.h"

#include <atomic>
#include <chrono>

namespace
{

// Every time read goes through this one pointer: an installed tick source answers, or the steady
// clock while it is null.
std::atomic<ITickSource*> g_source{nullptr};

ULONGLONG SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<ULONGLONG>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

ITickSource* SetTickSource(ITickSource* pSource)
{
    return g_source.exchange(pSource);
}

ULONGLONG GetTickCount64()
{
    ITickSource* source = g_source.load();
    return source ? source->Now() : SteadyMilliseconds();
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(GetTickCount64());
}

DWORD timeGetTime()
{
    return GetTickCount();
}
