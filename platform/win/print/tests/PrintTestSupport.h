// Helpers for printing tests: a temporary folder, what a PDF file holds
// (pages and their sizes), running a program without a shell, and the
// private CUPS scheduler scripts/cups-test-server.sh starts.
#pragma once

#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace printtest
{

// A new empty folder, removed with its contents when the object goes.
using ::TempFolder;

struct PdfPage
{
    double width = 0; // points
    double height = 0;
};

// The pages of a PDF file with their media boxes; empty when the file is
// missing or not a PDF. Reads the uncompressed page objects Cairo writes.
std::vector<PdfPage> ReadPdfPages(const std::string& path);
// The drawing operators of each page of a PDF file, its content streams
// inflated; empty when the file is missing or holds none.
std::vector<std::string> ReadPdfContents(const std::string& path);
bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);

// Runs a program with its arguments (no shell); its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv);

// The folder the test scheduler's file queues write into; empty when no
// scheduler was started (CUPS_SERVER and FAB_CUPS_TEST_DIR unset).
std::string CupsTestDir();
bool IsContinuousIntegration();

inline constexpr const char* kNoCupsServer =
    "No CUPS test scheduler: CUPS_SERVER and FAB_CUPS_TEST_DIR are not set "
    "(scripts/test.sh starts one with scripts/cups-test-server.sh).";

// In a test: a missing scheduler fails the test in CI and skips it elsewhere.
#define FAB_REQUIRE_CUPS_SERVER()                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (::printtest::CupsTestDir().empty())                                                    \
        {                                                                                          \
            if (::printtest::IsContinuousIntegration()) FAIL() << ::printtest::kNoCupsServer;      \
            GTEST_SKIP() << ::printtest::kNoCupsServer;                                            \
        }                                                                                          \
    } while (0)

// Points the printer devices at a scheduler that is not there while the
// object lives: no print queue, so no default printer, whatever the test
// run's scheduler holds.
class NoScheduler
{
public:
    explicit NoScheduler(const std::string& socket);
    ~NoScheduler();
    NoScheduler(const NoScheduler&) = delete;
    NoScheduler& operator=(const NoScheduler&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// A file-device queue on the test scheduler writing each job to
// OutputFile(); removed when the object goes. With the driver it has A5
// paper (18 and 36 point margins) and 300 dpi; without it states neither
// resolution nor margins. options are lpadmin's -o settings. Ok() is false
// when it could not be made.
class TestQueue
{
public:
    explicit TestQueue(bool withDriver = true, const std::vector<std::string>& options = {});
    ~TestQueue();
    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Name() const { return m_name; }
    const std::string& OutputFile() const { return m_output; }
    // Waits until a complete PDF is in the output file.
    bool WaitForOutput(int seconds = 20) const;
    bool Reject() const;
    // The "copies" the newest job of the queue asked for; 0 when there is
    // no job or the scheduler does not say.
    int LastJobCopies() const;

private:
    TempFolder m_folder;
    std::string m_name;
    std::string m_output;
    bool m_ok = false;
};

} // namespace printtest
