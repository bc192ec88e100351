// The windowless application object and the current-application pointer.
#include "platform/base/WinApp.h"

#include "platform/base/CommandLineInfo.h"
#include "platform/base/Places.h"
#include "platform/base/WaitCursor.h"

#include <atomic>

namespace
{

// These pointers own nothing. They are atomic one by one, so a reader gets either the old or the
// new pointer, but nothing keeps the object alive while a caller uses it.
std::atomic<CWinApp*> g_pCurrentApp{nullptr};
std::atomic<CWinAppHost*> g_pHost{nullptr};
std::atomic<CWinAppDocHost*> g_pDocHost{nullptr};

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinAppHost* AfxSetWinAppHost(CWinAppHost* pHost)
{
    // The swap hands back the old host in one step, so a caller can install its own for a while
    // and put the previous one back.
    return g_pHost.exchange(pHost);
}

CWinAppHost* AfxGetWinAppHost()
{
    return g_pHost.load();
}

CWinAppDocHost* AfxSetWinAppDocHost(CWinAppDocHost* pHost)
{
    return g_pDocHost.exchange(pHost);
}

CWinAppDocHost* AfxGetWinAppDocHost()
{
    return g_pDocHost.load();
}

namespace
{
std::atomic<CWinAppPrintHost*> g_pPrintHost{nullptr};
}

CWinAppPrintHost* AfxSetWinAppPrintHost(CWinAppPrintHost* pHost)
{
    return g_pPrintHost.exchange(pHost);
}

CWinAppPrintHost* AfxGetWinAppPrintHost()
{
    return g_pPrintHost.load();
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    CWinAppPrintHost* pHost = AfxGetWinAppPrintHost();
    // The dialog pointer is checked here, so a host is never called with a null one; no host and
    // no dialog both give FALSE.
    return pHost && pPrintDlg && pHost->GetPrinterDeviceDefaults(*this, pPrintDlg);
}

void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld)
{
    if (bFreeOld)
    {
        // A handle that is being selected again is kept: freeing it first would leave the member
        // pointing at a released block. The two handles are compared separately, so one can change
        // while the other stays.
        if (m_hDevNames != hDevNames) GlobalFree(m_hDevNames);
        if (m_hDevMode != hDevMode) GlobalFree(m_hDevMode);
    }
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

void CWinApp::OnFilePrintSetup()
{
    if (CWinAppPrintHost* pHost = AfxGetWinAppPrintHost()) pHost->OnFilePrintSetup(*this);
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_strAppName(lpszAppName && *lpszAppName ? CString(lpszAppName) : GetExeTitle()),
      m_strExeName(GetExeTitle()), m_strProfileName(m_strAppName)
{
    // The public name pointers refer to the buffers of the private strings, so they can be set
    // only once those strings are built. The initializer list relies on m_strAppName being
    // declared before m_strProfileName, which copies it.
    m_pszAppName = m_strAppName.GetString();
    m_pszExeName = m_strExeName.GetString();
    m_pszProfileName = m_strProfileName.GetString();
    // The newest application takes over as the current one, even when another still exists.
    g_pCurrentApp.store(this);
}

CWinApp::~CWinApp()
{
    // The document layer is called only when it has made something for this application. This
    // comes first in the destructor, while the members and the printer blocks still exist for
    // ReleaseApp to use.
    if (CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
        pDocHost && (m_pDocManager || m_pRecentFileList))
        pDocHost->ReleaseApp(*this);
    GlobalFree(m_hDevMode);
    GlobalFree(m_hDevNames);
    CWinApp* pSelf = this;
    // Clears the pointer only if it still names this object, so destroying an older application
    // leaves a newer one current. The application that was current earlier is not brought back.
    g_pCurrentApp.compare_exchange_strong(pSelf, nullptr);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    // The assignment may move the string's buffer, so the public pointer is taken again after each
    // change; the same holds for the profile name below.
    m_pszRegistryKey = m_strRegistryKey.GetString();
    // Puts the profile name back to the application's name, since under a registry key it
    // separates this application's sections from those of others in the same file.
    m_strProfileName = m_strAppName;
    m_pszProfileName = m_strProfileName.GetString();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString strKey;
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey.GetString());
}

CProfile CWinApp::GetProfile() const
{
    // The profile object is built anew on each call, so a changed registry key or user folder
    // takes effect at the next read or write.
    CString strFolder = AfxGetUserFolder();
    // An empty key counts as no key. With key "Brimot" and application "Fabrikon" the file is
    // Brimot.profile and the sections go under Fabrikon; without a key it is Fabrikon.profile with
    // an empty application part.
    if (m_pszRegistryKey && *m_pszRegistryKey)
        return CProfile(strFolder + m_strRegistryKey + ".profile", m_strProfileName);
    return CProfile(strFolder + m_strProfileName + ".profile", CString());
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return GetProfile().GetProfileInt(lpszSection, lpszEntry, nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return GetProfile().GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    return GetProfile().GetProfileBinary(lpszSection, lpszEntry, ppData, pBytes);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    return GetProfile().WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return GetProfile().WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData,
                                 UINT nBytes)
{
    return GetProfile().WriteProfileBinary(lpszSection, lpszEntry, pData, nBytes);
}

void CWinApp::DoWaitCursor(int nCode)
{
    AfxDoWaitCursor(nCode);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // The recent files are written back here, so an override that does not call the base must save
    // them itself.
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // With a host, calling ExitInstance is the host's job; calling it here as well would shut down
    // twice.
    if (CWinAppHost* pHost = AfxGetWinAppHost()) return pHost->Run(*this);
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (CWinAppHost* pHost = AfxGetWinAppHost()) return pHost->OnIdle(*this, lCount);
    return FALSE;
}

CWinApp* AfxGetApp()
{
    return g_pCurrentApp.load();
}

CString AfxGetAppName()
{
    if (CWinApp* pApp = AfxGetApp()) return CString(pApp->m_pszAppName);
    return GetExeTitle();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (CWinAppDocHost* pDocHost = AfxGetWinAppDocHost())
        pDocHost->AddDocTemplate(*this, pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    return pDocHost ? pDocHost->OpenDocumentFile(*this, lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (CWinAppDocHost* pDocHost = AfxGetWinAppDocHost())
        pDocHost->AddToRecentFileList(*this, lpszPathName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (CWinAppDocHost* pDocHost = AfxGetWinAppDocHost())
        pDocHost->LoadRecentFileList(*this, nMaxMRU);
}

void CWinApp::SaveStdProfileSettings()
{
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    // Without a loaded list there is nothing to write, so an application that never called
    // LoadStdProfileSettings leaves its stored list alone.
    if (pDocHost && m_pRecentFileList) pDocHost->SaveRecentFileList(*this);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    const std::vector<CString> args = AfxGetProgramArgs();
    // Starts at 1 to pass over the program's own entry.
    for (size_t i = 1; i < args.size(); ++i)
    {
        const char* psz = args[i].GetString();
        const BOOL bFlag = psz[0] == '-' || psz[0] == '/';
        // A flag is handed over without its lead character: "-x" arrives as "x" with bFlag TRUE, a
        // plain argument arrives whole. The last parameter is TRUE for the final argument only,
        // with two arguments at i = 2, where i + 1 equals the size of 3.
        rCmdInfo.ParseParam(bFlag ? psz + 1 : psz, bFlag, i + 1 == args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    return pDocHost ? pDocHost->ProcessShellCommand(*this, rCmdInfo) : FALSE;
}

BOOL CWinApp::SaveAllModified()
{
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    // Without a document layer or manager nothing can be unsaved, so the answer is TRUE and the
    // caller may go on closing.
    return pDocHost && m_pDocManager ? pDocHost->SaveAllModified(*this) : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    if (pDocHost && m_pDocManager) pDocHost->CloseAllDocuments(*this, bEndSession);
}

int CWinApp::GetOpenDocumentCount()
{
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    return pDocHost && m_pDocManager ? pDocHost->GetOpenDocumentCount(*this) : 0;
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message map comes first, so a program's own handler wins over the document layer's
    // handling of the same command. FALSE means neither took it.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinAppDocHost* pDocHost = AfxGetWinAppDocHost();
    return pDocHost && pDocHost->OnCmdMsg(*this, nID, nCode, pExtra, pHandlerInfo);
}

void CWinApp::OnFileNew()
{
    if (CWinAppDocHost* pDocHost = AfxGetWinAppDocHost()) pDocHost->OnFileNew(*this);
}

void CWinApp::OnFileOpen()
{
    if (CWinAppDocHost* pDocHost = AfxGetWinAppDocHost()) pDocHost->OnFileOpen(*this);
}
