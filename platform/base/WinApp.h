// CWinApp: the application object of the class library, in its windowless
// form. It is the one current application (AfxGetApp), knows the program's
// names, its registry key and profile, and counts the wait cursor. It is a
// command target, the last one a frame routes commands to.
//
// The window layer sits above this library, so it adds the main window's
// message loop and idle processing through a hook instead of a base class:
// it installs a CWinAppHost, and CWinApp::Run and CWinApp::OnIdle hand over
// to it. Without a host (tools, tests) Run only calls ExitInstance. The real
// message box is installed the same way, through AfxSetMessageBoxPresenter,
// and the shown wait cursor through AfxSetWaitCursorHook. The document layer
// installs a CWinAppDocHost the same way: document templates, File New and
// Open, the recent-file list and the shell command go to it.
#pragma once

#include "platform/base/CmdTarget.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Object.h"
#include "platform/base/Profile.h"
#include "platform/base/String.h"

class CWnd;
class CWinApp;
class CDocTemplate;
class CDocument;
class CDocManager;
struct PRINTDLG;
class CRecentFileList;
class CCommandLineInfo;

// What the window layer supplies to the application.
class CWinAppHost
{
public:
    virtual ~CWinAppHost() = default;
    // Runs the message loop until the program quits, then returns the
    // application's ExitInstance result.
    virtual int Run(CWinApp& app) = 0;
    // Idle-time work (updating the main window's commands); TRUE when more
    // idle time is wanted.
    virtual BOOL OnIdle(CWinApp& app, LONG lCount) = 0;
};

// Installs the host and returns the previous one; the caller keeps ownership.
CWinAppHost* AfxSetWinAppHost(CWinAppHost* pHost);
CWinAppHost* AfxGetWinAppHost();

// What the document layer supplies to the application: it keeps the
// application's document manager (m_pDocManager) and recent-file list
// (m_pRecentFileList) and frees them in ReleaseApp.
class CWinAppDocHost
{
public:
    virtual ~CWinAppDocHost() = default;
    virtual void AddDocTemplate(CWinApp& app, CDocTemplate* pTemplate) = 0;
    virtual CDocument* OpenDocumentFile(CWinApp& app, LPCTSTR lpszFileName) = 0;
    virtual void OnFileNew(CWinApp& app) = 0;
    virtual void OnFileOpen(CWinApp& app) = 0;
    virtual BOOL ProcessShellCommand(CWinApp& app, CCommandLineInfo& rCmdInfo) = 0;
    virtual void LoadRecentFileList(CWinApp& app, UINT nMaxMRU) = 0;
    virtual void SaveRecentFileList(CWinApp& app) = 0;
    virtual void AddToRecentFileList(CWinApp& app, LPCTSTR lpszPathName) = 0;
    // The application's own commands (the recent files).
    virtual BOOL OnCmdMsg(CWinApp& app, UINT nID, int nCode, void* pExtra,
                          AFX_CMDHANDLERINFO* pHandlerInfo) = 0;
    virtual BOOL SaveAllModified(CWinApp& app) = 0;
    virtual void CloseAllDocuments(CWinApp& app, BOOL bEndSession) = 0;
    virtual int GetOpenDocumentCount(CWinApp& app) = 0;
    virtual void ReleaseApp(CWinApp& app) = 0;
};

CWinAppDocHost* AfxSetWinAppDocHost(CWinAppDocHost* pHost);
CWinAppDocHost* AfxGetWinAppDocHost();

// What the printing layer supplies to the application: its printer (the
// DEVMODE and DEVNAMES blocks it keeps in m_hDevMode and m_hDevNames) and
// the print-setup dialog.
class CWinAppPrintHost
{
public:
    virtual ~CWinAppPrintHost() = default;
    // The application's printer into the dialog's blocks, the default
    // printer taken first when it has none; FALSE without any printer.
    virtual BOOL GetPrinterDeviceDefaults(CWinApp& app, PRINTDLG* pPrintDlg) = 0;
    virtual void OnFilePrintSetup(CWinApp& app) = 0;
};

CWinAppPrintHost* AfxSetWinAppPrintHost(CWinAppPrintHost* pHost);
CWinAppPrintHost* AfxGetWinAppPrintHost();

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // Becomes the current application. A null name means the program title
    // (GetExeTitle).
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    // Stops being the current application.
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Names. They point into the application object and change only through
    // its own members (SetRegistryKey).
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;     // the program title
    LPCTSTR m_pszProfileName = nullptr; // the application's part of the profile
    LPCTSTR m_pszRegistryKey = nullptr; // null until SetRegistryKey

    CWnd* m_pMainWnd = nullptr; // owned by the window layer

    // Keeps the profile under the given key (the programs use "Brimot").
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // The same, with the key taken from the string table.
    void SetRegistryKey(UINT nIDRegistryKey);

    // The profile of this application: `<per-user folder>/<key>.profile` with
    // sections under the application's name once a registry key is set,
    // `<per-user folder>/<profile name>.profile` before.
    CProfile GetProfile() const;
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);

    // The counted wait cursor (WaitCursor.h).
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    void RestoreWaitCursor() { DoWaitCursor(0); }
    virtual void DoWaitCursor(int nCode);

    // Start-up; FALSE ends the program. The base returns TRUE.
    virtual BOOL InitInstance();
    // Shut-down; returns the program's exit code. The base returns 0.
    virtual int ExitInstance();
    // The message loop of the installed host; without one, ExitInstance.
    virtual int Run();
    // Idle-time work of the installed host; FALSE without one.
    virtual BOOL OnIdle(LONG lCount);

    // Documents (through the document layer; without it they do nothing).
    CDocManager* m_pDocManager = nullptr;         // made by the first AddDocTemplate
    CRecentFileList* m_pRecentFileList = nullptr; // made by LoadStdProfileSettings
    // The application owns the template from here on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // Opens the file in the template that takes its extension (an open
    // document of that path is activated instead); null on failure.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Reads nMaxMRU recent files (0: none) from the profile section
    // "Recent File List"; ExitInstance writes them back.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    // Reads the program's arguments (AfxGetProgramArgs) into rCmdInfo.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // New (through ID_FILE_NEW on the command route), open, or nothing;
    // FALSE when it failed or no main window came of a new document.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // The programs are registered with the desktop by the file they ship
    // with; there is no DDE and no separate 3-D look.
    void EnableShellOpen() {}
    void RegisterShellFileTypes(BOOL bCompat = FALSE) { (void)bCompat; }
    void UnregisterShellFileTypes() {}
    BOOL Enable3dControls() { return TRUE; }
    // Asks every modified document (SaveModified); FALSE when one refused.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // File New: a new document of the (first) template. File Open: asks for
    // a file name, then opens it. Programs list them in their message maps.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();

    // The application's printer, as DEVMODE and DEVNAMES blocks it owns;
    // both null until a printer is chosen or the defaults are asked for.
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    // The printer's blocks into the dialog (the application keeps owning
    // them); FALSE when there is no printer at all (no print queue and
    // none chosen).
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    // Makes the blocks the application's printer; the old ones are freed
    // with bFreeOld.
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld = TRUE);
    // File Print Setup (57606): the print-setup dialog over the
    // application's printer; OK makes its choice the application's.
    afx_msg void OnFilePrintSetup();

private:
    CString m_strAppName;
    CString m_strExeName;
    CString m_strProfileName;
    CString m_strRegistryKey;
};

// The current application; null when none exists.
CWinApp* AfxGetApp();

// The current application's name, or the program title when there is none.
CString AfxGetAppName();
