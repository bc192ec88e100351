// The program's command line and what the application does with it.
// CCommandLineInfo is filled by CWinApp::ParseCommandLine: an argument that
// starts with '-' or '/' is a flag ("p" print, "pt" print to, "dde",
// "Embedding", "Automation", "Unregister" or "Unregserver"; others are
// ignored), the first other argument is the file name and, after "pt", the
// next three are the printer, driver and port. A file name without a flag
// makes the command an open. CWinApp::ProcessShellCommand carries it out.
#pragma once

#include "platform/base/String.h"

#include <vector>

class CCommandLineInfo
{
public:
    enum
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One argument (without its '-' or '/' when bFlag); bLast for the last.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// The program's arguments, argument 0 being the program. The programs'
// main functions hand them over before the application starts.
void AfxSetProgramArgs(int argc, const char* const* argv);
std::vector<CString> AfxGetProgramArgs();

// Does nothing: controls are plain windows here.
inline void AfxEnableControlContainer() {}
