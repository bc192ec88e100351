// A stand-in for the report designer in the launcher's tests. It records
// its arguments, its working folder, the password and language variables
// of its environment and the descriptors it inherited, does to the template file
// what the test asks, and exits with the code the test asks for:
//   FAB_STUB_RECORD   the file the record is written to
//   FAB_STUB_ACTION   "copy" (FAB_STUB_SOURCE over the template), "damage"
//                     (a few bytes that are no template), "crash" (the
//                     template copied over, then killed by a signal),
//                     "saveas" (FAB_STUB_SOURCE saved as FAB_STUB_SAVEAS, a
//                     file name in the template's folder, the template
//                     left as it was), else nothing
//   FAB_STUB_EXIT     the exit code (0 by default)
//   FAB_STUB_SLEEP_MS how long to wait before ending
//   FAB_STUB_SEEN     where a copy of the template as received goes
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <fcntl.h>

int main(int argc, char** argv)
{
    // Descriptors beyond the standard three were inherited; look before
    // this program opens any of its own.
    // The password pipe's descriptor is named in the environment.
    const char* pszPwdFd = std::getenv("TABLOVEX_SERVER_PWD_FD");
    const int nPwdFd = pszPwdFd ? std::atoi(pszPwdFd) : -1;
    std::vector<int> inherited;
    for (int fd = 3; fd < 256; ++fd)
        if (fd != nPwdFd && fcntl(fd, F_GETFD) != -1) inherited.push_back(fd);
    std::string pipePwd;
    bool bPipe = false;
    if (nPwdFd >= 0 && fcntl(nPwdFd, F_GETFD) != -1)
    {
        char buf[256];
        for (ssize_t n; (n = read(nPwdFd, buf, sizeof buf)) > 0;)
            pipePwd.append(buf, static_cast<size_t>(n));
        close(nPwdFd);
        bPipe = true;
    }
    const char* pszRecord = std::getenv("FAB_STUB_RECORD");
    if (pszRecord)
    {
        std::ofstream out(pszRecord);
        for (int i = 0; i < argc; ++i)
            out << "ARG " << argv[i] << "\n";
        out << "CWD " << std::filesystem::current_path().string() << "\n";
        if (bPipe) out << "PWD " << pipePwd << "\n";
        if (const char* pszLang = std::getenv("FABRIKON_LANG"))
            out << "LANG " << pszLang << "\n";
        if (const char* pszPwd = std::getenv("TABLOVEX_SERVER_PWD"))
            out << "ENVPWD " << pszPwd << "\n";
        for (int fd : inherited)
            out << "FD " << fd << "\n";
    }
    if (const char* pszSeen = std::getenv("FAB_STUB_SEEN");
        pszSeen && argc > 1 && std::filesystem::exists(argv[1]))
        std::filesystem::copy_file(argv[1], pszSeen,
                                   std::filesystem::copy_options::overwrite_existing);
    const char* pszSleep = std::getenv("FAB_STUB_SLEEP_MS");
    if (pszSleep) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(pszSleep)));
    const std::string action = std::getenv("FAB_STUB_ACTION") ? std::getenv("FAB_STUB_ACTION") : "";
    if (argc > 1 && action == "copy" && std::getenv("FAB_STUB_SOURCE"))
        std::filesystem::copy_file(std::getenv("FAB_STUB_SOURCE"), argv[1],
                                   std::filesystem::copy_options::overwrite_existing);
    else if (argc > 1 && action == "saveas" && std::getenv("FAB_STUB_SOURCE") &&
             std::getenv("FAB_STUB_SAVEAS"))
        std::filesystem::copy_file(
            std::getenv("FAB_STUB_SOURCE"),
            std::filesystem::path(argv[1]).parent_path() / std::getenv("FAB_STUB_SAVEAS"),
            std::filesystem::copy_options::overwrite_existing);
    else if (argc > 1 && action == "damage")
        std::ofstream(argv[1], std::ios::binary) << "no template";
    else if (argc > 1 && action == "crash" && std::getenv("FAB_STUB_SOURCE"))
    {
        std::filesystem::copy_file(std::getenv("FAB_STUB_SOURCE"), argv[1],
                                   std::filesystem::copy_options::overwrite_existing);
        std::raise(SIGKILL);
    }
    const char* pszExit = std::getenv("FAB_STUB_EXIT");
    return pszExit ? std::atoi(pszExit) : 0;
}
