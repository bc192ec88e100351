// Fabrikon, the main program: catches the signals that end it from outside
// (AfxCatchEndSignals), makes the window host (real windows on a
// display, off-screen when the tests ask; without a display it says so and
// ends with status 1; --help and --version are answered before that),
// registers the resources and the runtime
// classes, has report parameters asked for with the prompt dialogs and the
// report's texts translated and converted by the language table, and runs
// the application object.
#include "shell/Mirolan2007App.h"
#include "shell/ShellClasses.h"

#include "common/GbToBig5.h"
#include "common/LanguageTable.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/Places.h"
#include "platform/host/sdl/CreateHost.h"
#include "platform/win/framework/AppLoop.h"
#include "report/model/RptServices.h"
#include "report/print/DialogPrompter.h"
#include "resources/shell/ShellResource.h"

namespace
{
CString TranslateReportText(const CString& strText)
{
    return TranslateText(strText);
}
void ConvertReportText(CString& strText)
{
    ConvertGBToBig5(strText);
}
} // namespace

int main(int argc, char** argv)
{
    AfxSetProgramArgs(argc, argv);
    AfxSetProgramTitle("Fabrikon");
    if (AfxAnswerInfoArgs(argc, argv,
                          {"fabrikon", "3.6", "[ACCOUNT.edb]",
                           "Fabrikon, production management for small factories: opens the "
                           "account file given, else the last one used."}))
        return 0;
    // A kill or the desktop's log-out ends the program as a close does.
    AfxCatchEndSignals();
    RegisterShellResources();
    RegisterShellClasses();
    std::unique_ptr<IWindowHost> host = AfxCreateHost();
    if (!host)
    {
        AfxReportNoDisplay("fabrikon");
        return 1;
    }
    CDialogPrompter prompter;
    SetRptPrompter(&prompter);
    const RptTextServices previous = SetRptTextServices({TranslateReportText, ConvertReportText});
    int code;
    {
        CMirolan2007App app;
        code = AfxWinMain();
    }
    SetRptTextServices(previous);
    SetRptPrompter(nullptr);
    host.reset();
    return code;
}
