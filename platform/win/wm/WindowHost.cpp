// The current host.
#include "platform/win/wm/WindowHost.h"

#include <atomic>

namespace
{

// Read from worker threads when they post, hence atomic.
std::atomic<IWindowHost*> g_host{nullptr};

} // namespace

IWindowHost* SetWindowHost(IWindowHost* pHost)
{
    return g_host.exchange(pHost);
}

IWindowHost* GetWindowHost()
{
    return g_host.load();
}

SIZE GetScreenSize()
{
    IWindowHost* host = GetWindowHost();
    return host ? host->GetScreenSize() : SIZE{1024, 768};
}
