// Reading the command line into a CCommandLineInfo.
#include "platform/base/CommandLineInfo.h"

#include <mutex>
#include <strings.h>

namespace
{

// Guards g_args; the setter and the getter both hold it for their whole body.
std::mutex g_argsMutex;
std::vector<CString> g_args;

bool Is(const char* pszParam, const char* pszName)
{
    return strcasecmp(pszParam, pszName) == 0;
}

} // namespace

// ParseLast runs after the argument is stored, because its choice of command depends on the file
// name, which may be this very argument.
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    // Whole names are compared, ignoring case, so "p" cannot match "pt". An unknown flag changes
    // nothing.
    if (Is(pszParam, "pt"))
        m_nShellCommand = FilePrintTo;
    else if (Is(pszParam, "p"))
        m_nShellCommand = FilePrint;
    else if (Is(pszParam, "Unregister") || Is(pszParam, "Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (Is(pszParam, "dde"))
        m_nShellCommand = FileDDE;
    else if (Is(pszParam, "Embedding"))
        m_bRunEmbedded = TRUE;
    else if (Is(pszParam, "Automation"))
        m_bRunAutomated = TRUE;
}

// Fills the first empty slot in order. After "pt", the arguments "a.txt Laser drv LPT1" become
// file, printer, driver and port; without "pt" before them, those after the file name are dropped.
void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast) return;
    // Only the default command turns into an open, so "p" with a file name stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void AfxSetProgramArgs(int argc, const char* const* argv)
{
    std::lock_guard<std::mutex> lock(g_argsMutex);
    g_args.clear();
    for (int i = 0; i < argc; ++i)
        g_args.emplace_back(argv[i]);
}

std::vector<CString> AfxGetProgramArgs()
{
    std::lock_guard<std::mutex> lock(g_argsMutex);
    // The caller gets a copy made under the lock, so a later AfxSetProgramArgs cannot disturb it.
    return g_args;
}
