// Program folder, per-user folder and program title.
#include "platform/base/Places.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace
{

struct PlacesState
{
    std::mutex mutex;
    std::string programFolder; // override; empty = the executable's folder
    std::string title;
};

PlacesState& State()
{
    static PlacesState s;
    return s;
}

std::string WithTrailingSlash(std::string s)
{
    if (!s.empty() && s.back() != '/') s.push_back('/');
    return s;
}

// Full path of the running executable; empty when the system does not say.
std::string ExecutablePath()
{
    std::string buf(256, '\0');
    for (;;)
    {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        if (static_cast<size_t>(n) < buf.size())
        {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::string();
}

// Creates a folder and any missing parents, readable by this user only.
bool CreateFolderTree(const std::string& path)
{
    if (path.empty()) return false;
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        mkdir(path.substr(0, pos).c_str(), 0700);
    mkdir(path.c_str(), 0700);
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The per-user folder of one XDG kind: FABRIKON_USER_DIR (with pszSubfolder
// added) when set, else $<pszVariable>/Brimot/, or ~/<pszDefault>/Brimot/
// when the variable is unset or relative (XDG asks that a relative path be
// ignored). Created when missing.
std::string XdgFolder(const char* pszVariable, const char* pszDefault, const char* pszSubfolder)
{
    std::string folder;
    const char* over = std::getenv(kUserFolderEnvVar);
    if (over && *over)
    {
        folder = WithTrailingSlash(over) + pszSubfolder;
    }
    else
    {
        const char* xdg = std::getenv(pszVariable);
        std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/" + pszDefault;
        folder = WithTrailingSlash(base) + "Brimot";
    }
    folder = WithTrailingSlash(folder);
    CreateFolderTree(folder);
    return folder;
}

} // namespace

CString AfxGetProgramFolder()
{
    {
        PlacesState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.programFolder.empty()) return CString(s.programFolder);
    }
    std::string exe = ExecutablePath();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return CString();
    return CString(exe.substr(0, slash + 1));
}

void AfxSetProgramFolder(const char* pszFolder)
{
    PlacesState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.programFolder = WithTrailingSlash(pszFolder ? pszFolder : "");
}

CString AfxGetUserFolder()
{
    return CString(XdgFolder("XDG_CONFIG_HOME", ".config", ""));
}

CString AfxGetStateFolder()
{
    return CString(XdgFolder("XDG_STATE_HOME", ".local/state", ""));
}

CString AfxGetDataFolder()
{
    return CString(XdgFolder("XDG_DATA_HOME", ".local/share", ""));
}

CString AfxGetTempFolder()
{
    const char* over = std::getenv(kUserFolderEnvVar);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    // The runtime folder is the user's own, in memory and emptied at log-out;
    // without one the cache folder takes the files.
    if (!(over && *over) && runtime && runtime[0] == '/' && stat(runtime, &st) == 0 &&
        S_ISDIR(st.st_mode) && st.st_uid == getuid())
    {
        const std::string folder = WithTrailingSlash(runtime) + "Brimot/";
        CreateFolderTree(folder);
        return CString(folder);
    }
    return CString(XdgFolder("XDG_CACHE_HOME", ".cache", "Temp/"));
}


bool AfxIsNetworkFileSystemType(long nType)
{
    // The statfs magic numbers of the Linux kernel's network file systems.
    constexpr long kNfs = 0x6969;
    constexpr long kSmb = 0x517B;
    constexpr long kCifs = 0xFF534D42;
    constexpr long kSmb2 = 0xFE534D42;
    return nType == kNfs || nType == kSmb || nType == kCifs || nType == kSmb2;
}

bool AfxIsOnNetworkFileSystem(const char* pszPath)
{
    struct statfs st;
    if (!pszPath || statfs(pszPath, &st) != 0) return false;
    // f_type is signed on some machines: compare its 32 bits.
    return AfxIsNetworkFileSystemType(static_cast<long>(static_cast<unsigned int>(st.f_type)));
}

void AfxSetProgramTitle(const char* pszTitle)
{
    PlacesState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.title = pszTitle ? pszTitle : "";
}

CString GetExeTitle()
{
    {
        PlacesState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.title.empty()) return CString(s.title);
    }
    std::string exe = ExecutablePath();
    std::string name = exe.substr(exe.rfind('/') + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return CString(name);
}
