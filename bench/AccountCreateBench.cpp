// File > Create New Account on SQLite, as the command makes one: the empty
// account template of the build's program folder copied to a new file, every
// table and seed row, the English report templates and the form layouts.
// Beside it the very statements the creation ran, recorded once and replayed
// bare through sqlite3 in one transaction on another fresh copy of the
// template. The aim: at most 1.5 s, and at most 1.3 times the bare replay.
#include "account/AccountCreator.h"
#include "account/Password.h"
#include "bench/BareEngine.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "testing/TestFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
using barebench::BareEngine;
using barebench::Clock;
using barebench::Seconds;

std::string AccountPath(const CTestFolder& folder, int n)
{
    return folder.Path("account" + std::to_string(n) + ".edb");
}

void BM_CreateAccountAgainstItsStatementsBare(benchmark::State& state)
{
    AfxSetProgramFolder(FAB_PROGRAM_FOLDER);
    CTestUserFolder user;
    CTestFolder files;
    CMessageBoxScript boxes;
    CDBWinApp app("Fabrikon");
    app.SetAppName("__MIROLAN_CLIENT__");
    app.SetVersionStyle("PRO");
    GetLangTable().Init("Langs/", 437, 123, FALSE);
    const CString strPassword = EncodePassword("");

    int n = 0;
    const auto create = [&](const std::string& path)
    {
        CAccountCreator creator;
        const BOOL bMade = creator.CreateAccount("ACCESS", "", "", "", path.c_str(), "admin",
                                                 strPassword, FALSE);
        app.GetDatabase().Close();
        return bMade && boxes.GetCount() == 1 && boxes.GetLog()[0].nType & MB_ICONINFORMATION;
    };
    // The statements of one creation, for the bare side.
    boxes.Clear();
    barebench::StatementLog log;
    bool bMade = false;
    log = barebench::Record([&] { bMade = create(AccountPath(files, n++)); });
    if (!bMade)
    {
        for (const CMessageBoxRecord& box : boxes.GetLog())
            std::fprintf(stderr, "%s\n", box.strText.GetString());
        state.SkipWithError("the account was not created");
        return;
    }

    double createSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state)
    {
        boxes.Clear();
        const std::string path = AccountPath(files, n++);
        const Clock::time_point start = Clock::now();
        const bool bDone = create(path);
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        createSeconds += seconds;

        // The bare side on a fresh copy of the template, not timed by the
        // framework.
        const std::string bare = AccountPath(files, n++);
        std::filesystem::copy_file(std::string(FAB_PROGRAM_FOLDER) + "AccessSrc.edb", bare);
        BareEngine engine(CString("Provider=SQLite;Data Source=") + bare.c_str() + ";");
        const BareEngine::Ready ready = engine.MakeReady(log);
        const double replay = engine.RunSeconds(ready);
        if (!bDone || replay < 0)
        {
            std::fprintf(stderr, "%s\n", engine.Failure().c_str());
            state.SkipWithError(bDone ? "the bare replay failed" : "the account was not created");
            break;
        }
        bareSeconds += replay + engine.PrepareSeconds();
    }
    const double nRuns = static_cast<double>(state.iterations());
    state.counters["statements"] = static_cast<double>(log.size());
    state.counters["create_s"] = createSeconds / nRuns;
    state.counters["bare_s"] = bareSeconds / nRuns;
    state.counters["x bare"] = bareSeconds > 0 ? createSeconds / bareSeconds : 0;
    AfxSetProgramFolder(nullptr);
}
BENCHMARK(BM_CreateAccountAgainstItsStatementsBare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
