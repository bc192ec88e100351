/*
 * Gives the print tests their view of the outside world: the bytes of a finished PDF, the exit
 * codes of programs and a CUPS queue of their own. The PDF readers load the whole file and search
 * it for dictionary keys, so they see objects written in plain text, though a page's content
 * stream may be deflated. A test queue is added through lpadmin and prints into a file; a test
 * submits a job, waits for that file to end like a PDF, and the destructor removes both. Child
 * programs inherit this process's environment, so CUPS_SERVER steers them as well as libcups.
 */
#include "PrintTestSupport.h"

#include <cups/cups.h>

#include <algorithm>
#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace printtest
{

bool FileExists(const std::string& path)
{
    // The error_code overload reports failure as false instead of throwing into the test.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace
{
// Small readers of PDF syntax over the file's bytes: each moves the position
// past what it read and says whether it was there.

bool IsPdfSpace(char c)
{
    // The cast matters because PDF streams hold bytes above 127, and a negative char is undefined
    // for isspace.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Any white space; with bRequired, at least one character of it.
bool SkipPdfSpace(const std::string& pdf, size_t& at, bool bRequired = false)
{
    const size_t start = at;
    while (at < pdf.size() && IsPdfSpace(pdf[at])) ++at;
    return !bRequired || at > start;
}

bool ReadPdfText(const std::string& pdf, size_t& at, const char* pszText)
{
    const size_t n = std::strlen(pszText);
    // The position must not lie beyond the end of the text, where compare throws; exactly at the
    // end it simply does not match. On a mismatch the position stays put.
    if (pdf.compare(at, n, pszText) != 0) return false;
    at += n;
    return true;
}

// A run of the characters in pszChars (at least one).
bool ReadPdfRun(const std::string& pdf, size_t& at, const char* pszChars, std::string& run)
{
    // A run that reaches the end of the file gives npos, which min turns into the file's size.
    const size_t end = std::min(pdf.find_first_not_of(pszChars, at), pdf.size());
    if (end == at) return false;
    run = pdf.substr(at, end - at);
    at = end;
    return true;
}

// "/MediaBox [x0 y0 x1 y1]" at the position: the page's width and height.
bool ReadMediaBox(const std::string& pdf, size_t& at, PdfPage& page)
{
    if (!ReadPdfText(pdf, at, "/MediaBox")) return false;
    SkipPdfSpace(pdf, at);
    if (!ReadPdfText(pdf, at, "[")) return false;
    double box[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        std::string number;
        if (!SkipPdfSpace(pdf, at, i > 0) || !ReadPdfRun(pdf, at, "-0123456789.", number))
            return false;
        box[i] = std::strtod(number.c_str(), nullptr);
    }
    SkipPdfSpace(pdf, at);
    if (!ReadPdfText(pdf, at, "]")) return false;
    // The box holds two corners, so [10 20 605 862] is a page of 595 by 842. The page is written
    // only once the closing bracket has been read.
    page = PdfPage{box[2] - box[0], box[3] - box[1]};
    return true;
}
} // namespace

std::vector<PdfPage> ReadPdfPages(const std::string& path)
{
    const std::string pdf = ReadFile(path);
    std::vector<PdfPage> pages;
    if (pdf.compare(0, 5, "%PDF-") != 0) return pages;
    // Each page object's "/Type /Page" (not "/Pages") and the "/MediaBox"
    // that follows it within the same dictionary.
    for (size_t at = pdf.find("/Type"); at != std::string::npos; at = pdf.find("/Type", at))
    {
        // Stepping past the key first guarantees progress whichever continue is taken; the tries
        // below move their own positions.
        at += 5;
        size_t p = at;
        SkipPdfSpace(pdf, p);
        if (!ReadPdfText(pdf, p, "/Page")) continue;
        // A further letter or digit means a longer name, such as the "/Pages" of the page tree.
        if (p < pdf.size() && (std::isalnum(static_cast<unsigned char>(pdf[p])) || pdf[p] == '_'))
            continue;
        size_t box = pdf.find("/MediaBox", p);
        // A '>' before the box is taken as the end of this page's dictionary, so the box of a
        // later object is not credited to it.
        if (box == std::string::npos || pdf.find('>', p) < box) continue;
        PdfPage page{};
        if (ReadMediaBox(pdf, box, page))
        {
            pages.push_back(page);
            at = box;
        }
    }
    return pages;
}

namespace
{
// Unpacks a zlib stream, or returns an empty string when it is damaged or cut short. Bytes after
// the stream's end, such as the line break before "endstream", are ignored.
std::string Inflate(const std::string& data)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    // Cut-off input ends the loop too: once nothing more can be read or written, inflate returns
    // Z_BUF_ERROR instead of Z_OK.
    while (rc == Z_OK)
    {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}
} // namespace

// Streams come in the order of their "/Contents" keys. A page whose reference is not a single "n 0
// R", or whose object is not found, is left out, so an index need not be the page number.
std::vector<std::string> ReadPdfContents(const std::string& path)
{
    const std::string pdf = ReadFile(path);
    std::vector<std::string> pages;
    // Each page's "/Contents <n> 0 R" and the stream of object n.
    for (size_t at = pdf.find("/Contents"); at != std::string::npos; at = pdf.find("/Contents", at))
    {
        at += 9;
        std::string number;
        if (!SkipPdfSpace(pdf, at, true) || !ReadPdfRun(pdf, at, "0123456789", number) ||
            !SkipPdfSpace(pdf, at, true) || !ReadPdfText(pdf, at, "0") ||
            !SkipPdfSpace(pdf, at, true) || !ReadPdfText(pdf, at, "R"))
            continue;
        // The line break in front keeps object 5 from matching inside "15 0 obj".
        const size_t obj = pdf.find("\n" + number + " 0 obj");
        if (obj == std::string::npos) continue;
        size_t start = pdf.find("stream", obj);
        if (start == std::string::npos) continue;
        start = pdf.find('\n', start) + 1;
        const size_t end = pdf.find("endstream", start);
        if (end == std::string::npos) continue;
        const std::string raw = pdf.substr(start, end - start);
        // The filter name counts only if it stands before the stream's data; a later one belongs
        // to the data or to another object.
        const size_t dict = pdf.find("FlateDecode", obj);
        pages.push_back(dict != std::string::npos && dict < start ? Inflate(raw) : raw);
    }
    return pages;
}

// Starts the program without a shell, so arguments need no quoting, and argv must hold at least
// the program's name. -1 means it could not be started or waited for, or did not exit normally.
int RunProgram(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Both variables must be set: without CUPS_SERVER the queues would be added to the machine's
// default scheduler.
std::string CupsTestDir()
{
    const char* server = std::getenv("CUPS_SERVER");
    const char* dir = std::getenv("FAB_CUPS_TEST_DIR");
    if (!server || !*server || !dir || !*dir) return {};
    return dir;
}

bool IsContinuousIntegration()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

NoScheduler::NoScheduler(const std::string& socket)
{
    const char* old = std::getenv("CUPS_SERVER");
    m_had = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (old) m_old = old;
    setenv("CUPS_SERVER", socket.c_str(), 1);
    // Null makes libcups choose its server afresh, so the new variable counts even if one was
    // chosen earlier.
    cupsSetServer(nullptr);
}

NoScheduler::~NoScheduler()
{
    // A variable that was unset must be removed again, since an empty one is not the same.
    if (m_had)
        setenv("CUPS_SERVER", m_old.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

namespace
{

// A driver description for a PDF-in, file-out printer: its one filter
// copies the document as it is.
constexpr const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "FABFILE.PPD"
*Manufacturer: "Fabrikon"
*Product: "(Fabrikon file printer)"
*ModelName: "Fabrikon file printer"
*ShortNickName: "Fabrikon file printer"
*NickName: "Fabrikon file printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A5
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A5
*PageRegion A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5: "<</PageSize[420 595]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A5
*ImageableArea A4: "18 36 577 806"
*ImageableArea A5: "18 36 402 559"
*DefaultPaperDimension: A5
*PaperDimension A4: "595 842"
*PaperDimension A5: "420 595"
*OpenUI *Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 300dpi
*Resolution 300dpi: "<</HWResolution[300 300]>>setpagedevice"
*CloseUI: *Resolution
)PPD";

} // namespace

// Without a test scheduler or a temporary folder it returns before naming the queue, and the
// destructor then has nothing to remove.
TestQueue::TestQueue(bool withDriver, const std::vector<std::string>& options)
{
    const std::string dir = CupsTestDir();
    if (dir.empty() || m_folder.Path().empty()) return;
    static int serial = 0;
    // The process id separates test programs running at once, the serial number the queues within
    // one.
    m_name = "fab-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    m_output = dir + "/" + m_name + ".out";
    const std::string ppd = m_folder.File("printer.ppd");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // lpadmin reads it.
    std::ofstream(ppd) << kPpd;
    // Placed after -p, -E enables the queue and lets it accept jobs; before it, the same switch
    // would ask for encryption.
    std::vector<std::string> argv = {"lpadmin", "-p", m_name, "-v", "file://" + m_output, "-E"};
    if (withDriver)
        argv.insert(argv.end(), {"-P", ppd});
    else
        argv.insert(argv.end(), {"-m", "raw"});
    for (const std::string& o : options)
        argv.insert(argv.end(), {"-o", o});
    m_ok = RunProgram(argv) == 0;
}

TestQueue::~TestQueue()
{
    // The name is set even if lpadmin failed, so a half-made queue is removed as well.
    if (!m_name.empty()) RunProgram({"lpadmin", "-x", m_name});
    std::error_code ec;
    if (!m_output.empty()) std::filesystem::remove(m_output, ec);
}

bool TestQueue::WaitForOutput(int seconds) const
{
    for (int i = 0; i < seconds * 10; ++i)
    {
        const std::string data = ReadFile(m_output);
        // Looks in the last 8 bytes, which leaves room for up to three bytes after the marker. A
        // file still being written lacks it there, so the loop polls again a tenth of a second
        // later.
        if (data.size() > 8 && data.find("%%EOF", data.size() - 8) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Returns 0 when the queue has had no job or the scheduler does not answer, so 1 always stands for
// a job that was found.
int TestQueue::LastJobCopies() const
{
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of all users and in any state, because a short job may already be
    // finished.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, m_name.c_str(), 0, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < n; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(n, jobs);
    if (newest == 0) return 0;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", newest);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 ("ipp://localhost/printers/" + m_name).c_str());
    // cupsDoRequest frees the request itself, so only the response is deleted here.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return 0;
    // A job that asked for nothing has no "copies" attribute: one copy.
    ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
    const int value = copies ? ippGetInteger(copies, 0) : 1;
    ippDelete(response);
    return value;
}

// Makes the queue refuse new jobs, which lets a test reach the failure path of a submission.
bool TestQueue::Reject() const
{
    return RunProgram({"cupsreject", m_name}) == 0;
}

} // namespace printtest
