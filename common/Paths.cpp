// Program folder, folder creation, file search and path splitting.
#include "common/Paths.h"

#include "platform/base/Places.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// The upper-cased extensions of the pattern list; "*" matches any.
std::vector<CString> PatternExtensions(const CString& strPatterns)
{
    // "*.jpg|*.png" gives JPG and PNG; a part without a '.' or with nothing behind it adds no
    // extension.
    std::vector<CString> exts;
    int nStart = 0;
    while (nStart <= strPatterns.GetLength())
    {
        int nBar = strPatterns.Find('|', nStart);
        int nEnd = nBar < 0 ? strPatterns.GetLength() : nBar;
        CString strPart = strPatterns.Mid(nStart, nEnd - nStart);
        int nDot = strPart.ReverseFind('.');
        if (nDot >= 0)
        {
            CString strExt = strPart.Mid(nDot + 1);
            if (!strExt.IsEmpty()) exts.push_back(strExt.MakeUpper());
        }
        if (nBar < 0) break;
        nStart = nBar + 1;
    }
    return exts;
}

bool ExtensionMatches(const std::string& name, const std::vector<CString>& exts)
{
    size_t nDot = name.rfind('.');
    // A name without a '.' matches nothing, not even the "*" pattern.
    if (nDot == std::string::npos) return false;
    CString strExt(name.substr(nDot + 1));
    strExt.MakeUpper();
    for (const CString& ext : exts)
        if (ext == "*" || ext == strExt) return true;
    return false;
}

void Search(const std::string& folder, const std::vector<CString>& exts, CStringArray& files,
            bool bRecursive, bool bIncludeFolders)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    // Names are gathered and the directory closed before any recursion, so a deep tree holds one
    // directory open at a time. Sorting replaces readdir's unspecified order.
    std::vector<std::string> names;
    while (dirent* ent = readdir(dir))
    {
        std::string name = ent->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());

    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
    for (const std::string& name : names)
    {
        std::string path = prefix + name;
        struct stat st;
        // lstat tells whether the entry itself is a link; for a link, stat then puts its target's
        // data in st, and a dangling link is skipped.
        if (lstat(path.c_str(), &st) != 0) continue;
        bool bLink = S_ISLNK(st.st_mode);
        if (bLink && stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
        {
            if (bIncludeFolders) files.Add(CString(path));
            // Linked folders are listed but not entered, so a link back to a parent cannot cause
            // endless recursion. Passing false limits folder entries to those directly in the
            // starting folder.
            if (bRecursive && !bLink) Search(path, exts, files, true, false);
        }
        else if (ExtensionMatches(name, exts))
            files.Add(CString(path));
    }
}

} // namespace

CString GetProgramFolder()
{
    return AfxGetProgramFolder();
}

BOOL CreateFolderPath(const CString& strPath)
{
    if (strPath.IsEmpty()) return FALSE;
    // Starting at 1 skips a leading '/'. Results are ignored because parents may already exist:
    // for "a/b/c" the loop makes "a/" and "a/b/".
    for (int nPos = strPath.Find('/', 1); nPos >= 0; nPos = strPath.Find('/', nPos + 1))
        mkdir(strPath.Left(nPos + 1), 0777);
    // This call alone decides the result, so a folder that already exists gives FALSE.
    return mkdir(strPath, 0777) == 0 ? TRUE : FALSE;
}

void FindFilesByExt(const CString& strFolder, const CString& strPatterns, CStringArray& files,
                    BOOL bRecursive, BOOL bIncludeFolders)
{
    std::vector<CString> exts = PatternExtensions(strPatterns);
    if (strFolder.IsEmpty()) return;
    Search(strFolder.str(), exts, files, bRecursive != FALSE, bIncludeFolders != FALSE);
}

BOOL FileExists(const CString& strPath)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. A file the user may not
    // read gives FALSE too.
    int fd = open(strPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FALSE;
    struct stat st;
    bool bFile = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(fd);
    return bFile ? TRUE : FALSE;
}

void SplitPath(const CString& strPath, CString& strFolder, CString& strTitle, CString& strExt)
{
    int nSlash = strPath.ReverseFind('/');
    int nDot = strPath.ReverseFind('.');
    if (nDot < nSlash) nDot = -1; // a '.' in a folder name is not the file's extension
    if (nDot >= 0) strExt = strPath.Mid(nDot + 1);
    // Without a folder the title keeps its extension: "a.jpg" gives title "a.jpg" and extension
    // "jpg", and strFolder keeps the caller's value.
    if (nSlash < 0)
    {
        strTitle = strPath;
        return;
    }
    strFolder = strPath.Left(nSlash);
    strTitle = nDot >= 0 ? strPath.Mid(nSlash + 1, nDot - nSlash - 1) : CString();
}

CString WithAccountExtension(const CString& strPath)
{
    const int nSlash = strPath.ReverseFind('/');
    const int nDot = strPath.ReverseFind('.');
    // "v1.2/book" has its last '.' before the '/', so it becomes "v1.2/book.edb".
    return nDot > nSlash ? strPath : strPath + ".edb";
}
