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
//
// The same start on a large account (100,000 saved pages of five lines each
// in a copy of the sample account), and the login's open of that account
// alone with the statements it runs: a start must not grow with the pages
// an account has saved.
#include "account/AccountCreator.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "testing/TestFolder.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/data/sqlite/SqliteFunctions.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/ShellResource.h"
#include "shell/Mirolan2007App.h"
#include "ui/dialogs/AccountDlg.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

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

constexpr int kLargePages = 100000;
constexpr int kLinesPerPage = 5;

// A copy of the sample account with kLargePages saved quick sales, each of
// kLinesPerPage lines, written straight through sqlite3; empty after a
// failure.
std::string MakeLargeAccount(const CTestFolder& folder)
{
    const std::string path = folder.Path("large.edb");
    std::error_code error;
    std::filesystem::copy_file(std::string(FAB_PROGRAM_FOLDER) + "SampleDB.edb", path, error);
    if (error) return {};
    sqlite3* db = nullptr;
    bool bDone = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // The account's checks call its own functions.
    if (bDone) RegisterSqliteFunctions(db);
    sqlite3_stmt* page = nullptr;
    sqlite3_stmt* line = nullptr;
    bDone = bDone && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO InOut(Code, TypeCode, Checked, InOutDate, Total) "
                               "VALUES(?, '1', 0, '2026-01-05', 50)",
                               -1, &page, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO InOutDtl(InOutCode, MateCode, Qty, Price) "
                               "VALUES(?, ?, 1, 10)",
                               -1, &line, nullptr) == SQLITE_OK;
    for (int nPage = 0; bDone && nPage < kLargePages; ++nPage)
    {
        const std::string code = "BQ" + std::to_string(100000 + nPage);
        sqlite3_bind_text(page, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        bDone = sqlite3_step(page) == SQLITE_DONE;
        sqlite3_reset(page);
        for (int nLine = 0; bDone && nLine < kLinesPerPage; ++nLine)
        {
            const std::string mate = "M" + std::to_string(nLine);
            sqlite3_bind_text(line, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, mate.c_str(), -1, SQLITE_TRANSIENT);
            bDone = sqlite3_step(line) == SQLITE_DONE;
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(page);
    sqlite3_finalize(line);
    bDone = bDone && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return bDone ? path : std::string();
}

// The start to the first paint on the large account: a first start in a
// fresh per-user folder (not timed) copies the sample and remembers it; the
// copy is replaced by the large account, and the next start, logging in on
// it, is timed.
void BM_StartToFirstPaintOnALargeAccount(benchmark::State& state)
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
    CTestFolder files;
    const std::string large = MakeLargeAccount(files);
    if (large.empty()) state.SkipWithError("the large account was not made");
    const auto start = [&](std::optional<CMirolan2007App>& app)
    {
        dialogs.PushCommand(IDCANCEL);
        dialogs.PushCommand(CAccountDlg::IDC_OK);
        app.emplace();
        app->InitInstance();
        app->m_pMainWnd->UpdateWindow();
    };
    const auto end = [&](std::optional<CMirolan2007App>& app)
    {
        const bool bLoggedIn = IsDBOpen() && boxes.GetLog().empty();
        for (const CMessageBoxRecord& box : boxes.GetLog())
            std::fprintf(stderr, "%s\n", box.strText.GetString());
        app->GetDatabase().Close();
        app->m_pMainWnd->DestroyWindow();
        app->m_pMainWnd = nullptr;
        RunUntilIdle();
        app.reset();
        dialogs.Clear();
        boxes.Clear();
        return bLoggedIn;
    };
    long long nStatements = 0;
    for (auto _ : state)
    {
        if (large.empty()) break;
        state.PauseTiming();
        std::optional<CTestUserFolder> user(std::in_place);
        std::optional<CMirolan2007App> app;
        start(app);
        bool bLoggedIn = end(app);
        std::error_code error;
        std::filesystem::copy_file(large, (AfxGetDataFolder() + "SampleDB.edb").str(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        const long long nBefore = Connection::StatementCount();
        state.ResumeTiming();

        start(app);

        state.PauseTiming();
        nStatements = Connection::StatementCount() - nBefore;
        bLoggedIn = end(app) && bLoggedIn && !error;
        user.reset();
        if (!bLoggedIn)
        {
            state.SkipWithError("the start did not log in on the large account");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(nStatements);
    AfxSetProgramArgs(0, nullptr);
    AfxSetProgramFolder(nullptr);
}

// The login's open of the large account (user admin, the empty password)
// alone, as the account dialog's OK runs it, and the statements it runs.
void BM_OpenALargeAccount(benchmark::State& state)
{
    AfxSetProgramFolder(FAB_PROGRAM_FOLDER);
    CTestUserFolder user;
    CTestFolder files;
    CMessageBoxScript boxes;
    CDBWinApp app("Fabrikon");
    app.SetAppName("__MIROLAN_CLIENT__");
    app.SetVersionStyle("PRO");
    GetLangTable().Init("Langs/", 437, 123, FALSE);
    const std::string large = MakeLargeAccount(files);
    if (large.empty()) state.SkipWithError("the large account was not made");
    long long nStatements = 0;
    for (auto _ : state)
    {
        if (large.empty()) break;
        const long long nBefore = Connection::StatementCount();
        CAccountCreator creator;
        const BOOL bOpened = creator.OpenDB("", "", "", large.c_str(), "admin", "", "ACCESS");
        nStatements = Connection::StatementCount() - nBefore;
        state.PauseTiming();
        app.GetDatabase().Close();
        const bool bQuiet = boxes.GetLog().empty();
        for (const CMessageBoxRecord& box : boxes.GetLog())
            std::fprintf(stderr, "%s\n", box.strText.GetString());
        boxes.Clear();
        if (!bOpened || !bQuiet)
        {
            state.SkipWithError("the large account did not open");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(nStatements);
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
BENCHMARK(BM_StartToFirstPaintOnALargeAccount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenALargeAccount)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
