#include "designer/TablovexApp.h"

#include "designer/MainFrame.h"
#include "designer/TablovexDoc.h"
#include "designer/TablovexView.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/Shell.h"
#include "common/WipeText.h"
#include "common/win/LanguageWin.h"
#include "common/win/Skin.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/DataExchange.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/docview/DocManager.h"
#include "platform/win/docview/DocTemplate.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Resource.h"
#include "resources/designer/DesignerResource.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

BEGIN_MESSAGE_MAP(CTablovexApp, CDBWinApp)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_HELP_CONTENT, OnHelpContent)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CTablovexApp::CTablovexApp() : CDBWinApp("Tablovex") {}

CTablovexApp* GetTablovexApp()
{
    return dynamic_cast<CTablovexApp*>(AfxGetApp());
}

void CTablovexApp::TakeServerPwdFromPipe()
{
    const char* psz = std::getenv(kServerPwdFdEnvVar);
    if (!psz) return;
    char* pEnd = nullptr;
    const long nFd = std::strtol(psz, &pEnd, 10);
    ::unsetenv(kServerPwdFdEnvVar);
    // Only a descriptor past the standard three, and only a pipe.
    struct stat st;
    if (pEnd == psz || *pEnd || nFd < 3 || nFd > INT_MAX || ::fstat(static_cast<int>(nFd), &st) != 0 ||
        !S_ISFIFO(st.st_mode))
        return;
    const int fd = static_cast<int>(nFd);
    constexpr size_t kMaxBytes = 4096;
    char buf[kMaxBytes];
    size_t nRead = 0;
    while (nRead < kMaxBytes)
    {
        const ssize_t n = ::read(fd, buf + nRead, kMaxBytes - nRead);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nRead += static_cast<size_t>(n);
    }
    ::close(fd);
    WipeText(m_strServerPwd);
    m_strServerPwd = CString(std::string(buf, nRead));
    std::fill(buf, buf + sizeof buf, '\0');
}

void CTablovexApp::ForgetServerPwd()
{
    WipeText(m_strServerPwd);
    if (!m_pDocManager) return;
    for (POSITION pos = m_pDocManager->GetFirstDocTemplatePosition(); pos;)
    {
        CDocTemplate* pTemplate = m_pDocManager->GetNextDocTemplate(pos);
        for (POSITION doc = pTemplate ? pTemplate->GetFirstDocPosition() : nullptr; doc;)
            if (auto* pDoc = dynamic_cast<CTablovexDoc*>(pTemplate->GetNextDoc(doc)))
                if (CReportEx* pReport = pDoc->GetReport())
                    WipeText(pReport->GetDBSetting().m_strServerPwd);
    }
}

BOOL CTablovexApp::InitInstance()
{
    if (!CDBWinApp::InitInstance()) return FALSE;
    SetRegistryKey("Brimot");
    LoadStdProfileSettings(4);
    InstallLanguageWindowHooks();
    GetLangTable().Init("RptLangs/", 437, IDR_MAINFRAME, FALSE);
    // Started from the main program: its language, which then stays the
    // designer's choice; on its own, the language last chosen here.
    if (const int nCodePage = GetPassedOnCodePage(); nCodePage > 0)
        GetLangTable().SetLanguage(nCodePage, FALSE);

    AddDocTemplate(new CMultiDocTemplate(IDR_TABLOVEX_TYPE, RUNTIME_CLASS(CTablovexDoc),
                                         RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CTablovexView)));
    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    pMainFrame->DragAcceptFiles();
    // A committed property edit repaints the selected item of the active
    // design view and marks its template changed, so that closing offers to
    // save it.
    CPropTreeSheet::SetRepaintActiveView(
        []
        {
            auto* pFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
            CMDIChildWnd* pChild = pFrame ? pFrame->MDIGetActive() : nullptr;
            auto* pView = pChild ? dynamic_cast<CTablovexView*>(pChild->GetActiveView()) : nullptr;
            if (!pView) return false;
            pView->InvalidateItem(pView->GetCurItem());
            if (CTablovexDoc* pDoc = pView->GetDocument()) pDoc->SetModifiedFlag();
            return true;
        });

    TakeServerPwdFromPipe();
    // Only '-' starts a flag here: on this system '/' starts an absolute path,
    // the form in which the main program passes the template.
    CCommandLineInfo cmdInfo;
    const std::vector<CString> args = AfxGetProgramArgs();
    for (size_t i = 1; i < args.size(); ++i)
    {
        const char* psz = args[i].GetString();
        const BOOL bFlag = psz[0] == '-';
        cmdInfo.ParseParam(bFlag ? psz + 1 : psz, bFlag, i + 1 == args.size());
    }
    BOOL bNew;
    if (cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew &&
        cmdInfo.m_nShellCommand != CCommandLineInfo::FileNothing)
    {
        m_strTemplatePath = cmdInfo.m_strFileName;
        bNew = ParseDesignerArgs(1);
        // A path without "-o" that names an existing template opens it: a new
        // template under that path would be saved over the file.
        if (bNew && !m_strTemplatePath.IsEmpty() && FileExists(m_strTemplatePath))
        {
            const bool bFlagN = args.size() > 2 && args[2].CompareNoCase("-n") == 0;
            if (!bFlagN) bNew = FALSE;
        }
    }
    else
    {
        bNew = ParseDesignerArgs(0);
    }
    if (!bNew && !m_strTemplatePath.IsEmpty())
    {
        const CString strPath = m_strTemplatePath;
        m_strTemplatePath.Empty();
        OpenDocumentFile(strPath);
    }
    else
    {
        OnFileNew();
    }

    GetLangTable().TranslateFrameMenu(GetLangTable().GetSourceCodePage(), GetLangTable().GetCurCodePage());
    ApplySkin(GetIniFile().GetInt("Options", "Skin", -1));
    pMainFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pMainFrame->UpdateWindow();
    return TRUE;
}

int CTablovexApp::ExitInstance()
{
    CPropTreeSheet::SetRepaintActiveView(nullptr);
    // The clipboard is left as it is: what was copied is held in full (not
    // rendered on demand by this process), and emptying it would also wipe
    // text the user copied in another program.
    return CDBWinApp::ExitInstance();
}

BOOL CTablovexApp::ParseDesignerArgs(int n)
{
    return ParseDesignerArgs(n, AfxGetProgramArgs());
}

BOOL CTablovexApp::ParseDesignerArgs(int n, const std::vector<CString>& args)
{
    BOOL bNew = TRUE;
    int nPos = 0;
    for (size_t i = static_cast<size_t>(n) + 1; i < args.size(); ++i, ++nPos)
    {
        CString str = args[i];
        const bool bFlag = !str.IsEmpty() && str[0] == '-';
        if (bFlag) str = str.Mid(1);
        switch (nPos)
        {
        case 0:
            str.MakeLower();
            if (bFlag && str == "o") bNew = FALSE;
            else if (str == "n") bNew = TRUE;
            break;
        case 1: m_strDBType = str; break;
        case 2: m_strServerName = str; break;
        case 3: m_strServerAcc = str; break;
        // The password comes through the environment, never the command line
        // (where every user of the machine can read it).
        case 4: break;
        case 5: m_strDBName = str; break;
        default: break;
        }
    }
    m_strDBType.MakeLower();
    if (m_strDBType == "access" || m_strDBType.IsEmpty())
    {
        m_strServerName.Empty();
        m_strServerAcc.Empty();
        m_strServerPwd.Empty();
    }
    return bNew;
}

void CTablovexApp::ApplySkin(int nSkin)
{
    ApplySkinSetting(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, nSkin);
}

void CTablovexApp::OnHelpContent()
{
    const CString strPath = GetLangPath() + "Tablovex.html";
    if (FileExists(strPath))
    {
        ShellOpen(strPath);
        return;
    }
    AfxMessageBox(TranslateText("Can't find the help file. ") + strPath + "!");
}

namespace
{
// The About box: its icon place shows the program's icon; its texts are
// in the user's language.
class CAboutDlg : public CDialog
{
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_ABOUT_VERSION, m_stVersion);
        DDX_Control(pDX, IDOK, m_btnOK);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        TranslateDialog(this);
        if (CWnd* pIcon = GetDlgItem(IDC_ABOUT_ICON))
            if (HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME)))
                pIcon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon));
        return TRUE;
    }

private:
    CStatic m_stVersion;
    CButton m_btnOK;
};
} // namespace

void CTablovexApp::OnAppAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}
