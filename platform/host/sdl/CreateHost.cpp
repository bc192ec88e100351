// Choosing the host.
#include "platform/host/sdl/CreateHost.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/sdl/SdlHost.h"

#include <cstdio>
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
    if (headless && std::strcmp(headless, "1") == 0)
        return std::make_unique<HeadlessHost>(SIZE{1280, 1024}, ClockMode::System);
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return CSdlHost::Create();
    return nullptr;
}

void AfxReportNoDisplay(const char* pszProgram)
{
    std::fprintf(stderr, "%s: cannot open display\n", pszProgram);
}
