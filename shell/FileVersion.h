// CFileVersion: the major, minor and build numbers of a file's version
// information, read from its FileVersion text. Only the running program
// carries version information here (its VERSIONINFO resource).
#pragma once

#include "platform/base/String.h"

class CFileVersion
{
public:
    CFileVersion() = default;
    virtual ~CFileVersion() = default;

    // nLocation 0, 1 and 2 put the system folder, the system folder or the
    // current folder in front of the name; 3 takes the name as it is. TRUE
    // when the FileVersion text has three parts (split at ".", else at ",").
    BOOL GetFileVersion(const CString& strFile, int nLocation, int& nMajor, int& nMinor,
                        int& nBuild);

    // The splitting alone: TRUE when the text has three parts.
    static BOOL ParseVersionText(const CString& strText, int& nMajor, int& nMinor, int& nBuild);

    const CString& GetVersionText() const { return m_strVersion; }

private:
    int m_nMajor = 0;
    int m_nMinor = 0;
    int m_nBuild = 0;
    int m_nResult = 0;
    CString m_strVersion;
};
