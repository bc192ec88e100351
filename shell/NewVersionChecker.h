// CNewVersionChecker: asks the maker's server whether a newer version of
// the program exists. It downloads the update file (an INI text with the
// newest version, its build and a download address) over HTTPS, compares
// it with the running program's version and offers to open the download
// address. Nothing downloaded is ever run or kept: the body is read in
// memory, and the address is only handed to the desktop's opener, and only
// when it is an https:// one.
#pragma once

#include "platform/base/String.h"
#include "platform/win/wm/WinTypes.h"

// The results of Check.
enum
{
    NEW_VERSION_FAILED = 0,   // no address, or the download failed
    NEW_VERSION_NONE = 1,     // no newer version, or an answer too large or without one
    NEW_VERSION_DECLINED = 2, // newer version, the user said No
    NEW_VERSION_OPENED = 4,   // newer version, the download address was opened
};

class CNewVersionChecker
{
public:
    // The whole check may take this long, the start-up check too.
    static constexpr DWORD kTimeoutMs = 10000;

    CNewVersionChecker(const CString& strUpdateURL, const CString& strSection);

    // The check under the wait cursor; one of the results above. An answer
    // larger than the download's cap, or one without a version, is no new
    // version; GetReason then says why.
    int Check();
    // Why the last check found no version to compare; empty otherwise.
    const CString& GetReason() const { return m_strReason; }

    // The certificate authorities to trust (empty: the system's) and the
    // time-out, for a server of the tests.
    void SetCaFile(const CString& strPath) { m_strCaFile = strPath; }
    void SetTimeout(DWORD dwMilliseconds) { m_dwTimeout = dwMilliseconds; }

private:
    CString m_strUpdateURL;
    CString m_strSection;
    CString m_strCaFile;
    CString m_strReason;
    DWORD m_dwTimeout = kTimeoutMs;
};

// A version in tenths: "3.6" is 36. Read from the text's digits, cut (not
// rounded) to one decimal: "3.6005" and "3.61" give 36; no number gives 0.
int ParseVersionTenths(const CString& strText);

// Newer when the published version is higher, or not lower with a higher
// build.
BOOL IsNewerVersion(int nNewTenths, UINT nNewBuild, int nCurTenths, UINT nCurBuild);

// The question shown for a newer version (translated, three lines).
CString FormatNewVersionPrompt(int nNewTenths, UINT nNewBuild, int nCurTenths, UINT nCurBuild);

// The running program's version in tenths and its build; 0 and 0 when it
// cannot be read.
void GetRunningVersion(int& nTenths, UINT& nBuild);

// The section of the update file: the product word followed by "PRO".
CString GetUpdateSection();
// The update address: "UpdateURL" of "Options" in the settings file.
CString GetUpdateURL();

// Tells the user the result of a check in one message box, with the
// reason (when there is one) on a line of its own.
void ShowCheckResult(int nResult, const CString& strReason = CString());
