// The main program from its start to the first paint of its main window,
// logged in on a fresh copy of the sample account, headless: a first start
// (an empty per-user folder) whose tip of the day is closed with Escape and
// whose account dialog is answered with OK (user admin, the empty password),
// both through the scripted dialog point. The goal is under 0.5 s; the
// start-up's own pause of 100 ms before the account dialog is part of it.
//
// The first start in a process is the one a user meets: fonts, pictures and
// the database engine are loaded for the first time. It is reported on its own
// ("Cold", registered first so it runs first), apart from the later starts
// ("Warm") that find all of that loaded already.
#include "common/app/DBWinApp.h"
#include "testing/TestFolder.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/ShellResource.h"
#include "shell/Mirolan2007App.h"
#include "ui/dialogs/AccountDlg.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace
{

void BM_StartToFirstPaintLoggedInOnTheSample(benchmark::State& state)
{
    InstallWindowDrawing();
    RegisterShellResources();
    AfxSetProgramTitle("Fabrikon");
    AfxSetProgramFolder(FAB_PROGRAM_FOLDER);
    const char* argv[] = {"fabrikon"};
    AfxSetProgramArgs(1, argv);
    HeadlessHost host{SIZE{1280, 800}};
    CMessageBoxScript boxes;
    CDialogScript dialogs;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::optional<CTestUserFolder> user(std::in_place);
        dialogs.PushCommand(IDCANCEL);
        dialogs.PushCommand(CAccountDlg::IDC_OK);
        std::optional<CMirolan2007App> app(std::in_place);
        state.ResumeTiming();

        app->InitInstance();
        app->m_pMainWnd->UpdateWindow();

        state.PauseTiming();
        const bool bLoggedIn = IsDBOpen() && boxes.GetLog().empty();
        if (!bLoggedIn)
        {
            for (const CMessageBoxRecord& box : boxes.GetLog())
                std::fprintf(stderr, "%s\n", box.strText.GetString());
        }
        app->GetDatabase().Close();
        app->m_pMainWnd->DestroyWindow();
        app->m_pMainWnd = nullptr;
        RunUntilIdle();
        app.reset();
        user.reset();
        dialogs.Clear();
        if (!bLoggedIn)
        {
            state.SkipWithError("the start did not log in on the sample account");
            break;
        }
        state.ResumeTiming();
    }
    AfxSetProgramArgs(0, nullptr);
    AfxSetProgramFolder(nullptr);
}
BENCHMARK(BM_StartToFirstPaintLoggedInOnTheSample)
    ->Name("BM_StartToFirstPaintLoggedInOnTheSample/Cold")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartToFirstPaintLoggedInOnTheSample)
    ->Name("BM_StartToFirstPaintLoggedInOnTheSample/Warm")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
