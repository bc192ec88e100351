// Fabrikon, the main program: makes the window host (real windows on a
// desktop, off-screen otherwise), registers the resources and the runtime
// classes, and runs the application object.
#include "shell/Mirolan2007App.h"
#include "shell/ShellClasses.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Places.h"
#include "platform/host/sdl/CreateHost.h"
#include "platform/win/framework/AppLoop.h"
#include "resources/shell/ShellResource.h"

int main(int argc, char** argv)
{
    AfxSetProgramArgs(argc, argv);
    AfxSetProgramTitle("Fabrikon");
    RegisterShellResources();
    RegisterShellClasses();
    std::unique_ptr<IWindowHost> host = AfxCreateHost();
    int code;
    {
        CMirolan2007App app;
        code = AfxWinMain();
    }
    host.reset();
    return code;
}
