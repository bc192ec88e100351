// Tablovex, the report designer: makes the window host (real windows on a
// display, off-screen when the tests ask; without a display it says so and
// ends with status 1; --help and --version are answered before that),
// registers the resources, has report
// parameters asked for with the prompt dialogs (the report's texts are
// translated by the language table, its default) and runs the designer's
// application object.
#include "report/print/DialogPrompter.h"
#include "designer/TablovexApp.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Places.h"
#include "platform/host/sdl/CreateHost.h"
#include "platform/win/framework/AppLoop.h"
#include "resources/designer/DesignerResource.h"

int main(int argc, char** argv)
{
    AfxSetProgramArgs(argc, argv);
    AfxSetProgramTitle("Tablovex");
    if (AfxAnswerInfoArgs(argc, argv,
                          {"tablovex", "3.41", "[TEMPLATE.rpt [-o|-n]]",
                           "Tablovex, the report designer of Fabrikon: -o opens the template, "
                           "-n starts a new one to be saved under that path."}))
        return 0;
    RegisterDesignerResources();
    std::unique_ptr<IWindowHost> host = AfxCreateHost();
    if (!host)
    {
        AfxReportNoDisplay("tablovex");
        return 1;
    }
    CDialogPrompter prompter;
    SetRptPrompter(&prompter);
    int code;
    {
        CTablovexApp app;
        code = AfxWinMain();
    }
    SetRptPrompter(nullptr);
    host.reset();
    return code;
}
