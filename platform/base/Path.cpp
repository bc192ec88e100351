/*
 * Splits and joins path texts by looking for '/' and '.' alone, and tests or creates folders
 * through stat and mkdir. Title and extension are both cut from the file name, so a dot in a
 * folder name has no effect on them.
 */
#include "platform/base/Path.h"

#include <cerrno>
#include <sys/stat.h>

CString PathDirectory(const CString& strPath)
{
    int nSlash = strPath.ReverseFind('/');
    if (nSlash < 0) return CString();
    if (nSlash == 0) return CString("/");
    return strPath.Left(nSlash);
}

CString PathFileName(const CString& strPath)
{
    // Without a '/' the search gives -1, and adding 1 makes that 0, the whole text.
    return strPath.Mid(strPath.ReverseFind('/') + 1);
}

CString PathFileTitle(const CString& strPath)
{
    CString strName = PathFileName(strPath);
    int nDot = strName.ReverseFind('.');
    return nDot < 0 ? strName : strName.Left(nDot);
}

CString PathExtension(const CString& strPath)
{
    CString strName = PathFileName(strPath);
    int nDot = strName.ReverseFind('.');
    // A name such as ".profile" is all extension, and its title is empty.
    return nDot < 0 ? CString() : strName.Mid(nDot);
}

CString PathJoin(const CString& strFolder, const CString& strName)
{
    if (strFolder.IsEmpty()) return strName;
    if (strName.IsEmpty()) return strFolder;
    bool bFolderSlash = strFolder[strFolder.GetLength() - 1] == '/';
    bool bNameSlash = strName[0] == '/';
    if (bFolderSlash && bNameSlash) return strFolder + strName.Mid(1);
    if (bFolderSlash || bNameSlash) return strFolder + strName;
    return strFolder + "/" + strName;
}

bool PathIsDirectory(const CString& strPath)
{
    struct stat st;
    return !strPath.IsEmpty() && ::stat(strPath, &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryPath(const CString& strPath)
{
    if (strPath.IsEmpty()) return false;
    // Every prefix that ends before a '/', then the whole path. Failures on
    // the way are left to the last step, which decides the result.
    for (int i = 1; i < strPath.GetLength(); ++i)
    {
        // Starting at 1 leaves out the root; "a//b" tries "a" once.
        if (strPath[i] == '/' && strPath[i - 1] != '/') ::mkdir(strPath.Left(i), 0777);
    }
    if (::mkdir(strPath, 0777) == 0) return true;
    // EEXIST is also reported for a plain file, so the type is checked.
    return errno == EEXIST && PathIsDirectory(strPath);
}
