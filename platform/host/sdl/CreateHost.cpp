// Choosing the host.
#include "platform/host/sdl/CreateHost.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/sdl/SdlHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// A variable that is set but empty counts as unset, so DISPLAY="" alone does not start the
// desktop's video.
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

std::unique_ptr<IWindowHost> AfxCreateHost()
{
    const char* headless = std::getenv(kHeadlessEnvVar);
    // Tested before the display variables, so it wins on a desktop too; only the exact text "1"
    // matches, and "0" or "true" falls through.
    if (headless && std::strcmp(headless, "1") == 0)
        return std::make_unique<HeadlessHost>(SIZE{1280, 1024}, ClockMode::System);
    // Create also gives null when video fails to start or a CSdlHost already exists.
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return CSdlHost::Create();
    return nullptr;
}

void AfxReportNoDisplay(const char* pszProgram)
{
    std::fprintf(stderr, "%s: cannot open display\n", pszProgram);
}

bool AfxAnswerInfoArgs(int argc, char** argv, const CProgramInfo& info)
{
    if (argc < 2 || !argv[1]) return false;
    const char* pszArg = argv[1];
    if (std::strcmp(pszArg, "--version") == 0)
    {
        std::printf("%s %s\n", info.pszProgram, info.pszVersion);
        return true;
    }
    if (std::strcmp(pszArg, "--help") == 0 || std::strcmp(pszArg, "-h") == 0)
    {
        // With pszProgram "fabrikon" and pszUsage "[file]" the first line reads "Usage: fabrikon
        // [file]"; pszAbout follows on its own line.
        std::printf("Usage: %s %s\n%s\n\n"
                    "  --help     show this help and exit\n"
                    "  --version  show the version and exit\n",
                    info.pszProgram, info.pszUsage, info.pszAbout);
        return true;
    }
    return false;
}
