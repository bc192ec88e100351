// Choosing the host.
#include "platform/host/sdl/CreateHost.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/sdl/SdlHost.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

std::unique_ptr<IWindowHost> AfxCreateHost()
{
    const char* headless = std::getenv(kHeadlessEnvVar);
    const bool wantHeadless = headless && std::strcmp(headless, "1") == 0;
    if (!wantHeadless && (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")))
        if (std::unique_ptr<CSdlHost> host = CSdlHost::Create()) return host;
    return std::make_unique<HeadlessHost>(SIZE{1280, 1024}, ClockMode::System);
}
