#include "shell/Mirolan2007App.h"

#include "account/CreateMDB.h"
#include "shell/AccountCommands.h"
#include "shell/HelpCommands.h"
#include "shell/MainActions.h"
#include "shell/MainFrame.h"
#include "shell/Mirolan2007View.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/Shell.h"
#include "common/win/LanguageWin.h"
#include "common/win/Skin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/win/docview/DocTemplate.h"
#include "resources/framework/AfxRes.h"
#include "resources/shell/ShellResource.h"

#include <chrono>
#include <filesystem>
#include <thread>

IMPLEMENT_DYNCREATE(CMirolan2007Doc, CDocument)

BEGIN_MESSAGE_MAP(CMirolan2007App, CDBWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_HELP_CONTENT, OnHelpContent)
END_MESSAGE_MAP()

void ParseMainCommandLine(CCommandLineInfo& cmdInfo)
{
    const std::vector<CString> args = AfxGetProgramArgs();
    for (size_t i = 1; i < args.size(); ++i)
    {
        const char* psz = args[i].GetString();
        const BOOL bFlag = psz[0] == '-';
        cmdInfo.ParseParam(bFlag ? psz + 1 : psz, bFlag, i + 1 == args.size());
    }
}

CMirolan2007App::CMirolan2007App() : CDBWinApp("Fabrikon") {}

BOOL CMirolan2007App::InitInstance()
{
    // Sockets, OLE and COM need no start here.
    if (!CDBWinApp::InitInstance()) return FALSE;
    SetAppName("__MIROLAN_CLIENT__");
    SetVersionStyle("PRO");

    EnableShellOpen();
    CCommandLineInfo cmdInfo;
    ParseMainCommandLine(cmdInfo);
    // A path given as the account file is opened by its full path.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !cmdInfo.m_strFileName.IsEmpty())
    {
        std::error_code ec;
        const auto path = std::filesystem::absolute(cmdInfo.m_strFileName.GetString(), ec);
        if (!ec) cmdInfo.m_strFileName = path.lexically_normal().string().c_str();
    }
    AfxEnableControlContainer();
    Enable3dControls();

    SetRegistryKey("Brimot");
    LoadStdProfileSettings(4);

    // The language manager; start-up goes on whatever it finds.
    InstallLanguageWindowHooks();
    GetLangTable().Init("Langs/", 437, IDR_MAINFRAME, FALSE);

    // The main window does not exist yet: only the dialog skin takes effect
    // here; the main window applies the setting again when it is created.
    if (m_nOsFamily == kOsNT4 || m_nOsFamily == kOsWin2000)
        LoadSkinSetting(GetIniFile().GetInt("Options", "Skin", 1));

    // The other libraries' commands, before the main window asks for them.
    RegisterMainActions();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CMirolan2007Doc),
                                          RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CMirolan2007View)));
    RegisterShellFileTypes(TRUE);

    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen &&
        !CCreateMDB::CanReadAccountFile(cmdInfo.m_strFileName))
    {
        // A script that started the program learns it from the status too.
        m_nExitStatus = 1;
        return FALSE;
    }
    if (!ProcessShellCommand(cmdInfo))
    {
        if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen) m_nExitStatus = 1;
        return FALSE;
    }
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
        UseCommandLineAccount(cmdInfo.m_strFileName);

    auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!pFrame) return FALSE;
    pFrame->SetBackView(pFrame->GetActiveView());
    // The rebuilt menu is already in the current language.
    pFrame->RebuildMenu();
    // The bars show at once which commands can run: the tip and the account
    // dialog come up before the first idle pass, and until then Save, Check
    // and Delete would look enabled with no account open.
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pFrame->UpdateWindow();

    ShowTipAtStartup(cmdInfo);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pFrame->SetForegroundWindow();

    ProposeSampleAccount();
    pFrame->SendMessage(WM_COMMAND, ID_OPEN_ACCOUNT);
    return TRUE;
}

int CMirolan2007App::ExitInstance()
{
    const int nStatus = CDBWinApp::ExitInstance();
    return m_nExitStatus != 0 ? m_nExitStatus : nStatus;
}

void CMirolan2007App::UseCommandLineAccount(const CString& strPath)
{
    const int nSlash = strPath.ReverseFind('/');
    const CString strName = nSlash < 0 ? strPath : strPath.Mid(nSlash + 1);
    if (strName.IsEmpty()) return;
    SetDBType("ACCESS");
    CIniFile& ini = GetIniFile();
    ini.SetString("Login", "DBType", "ACCESS");
    ini.SetString("Login", "ACCESS_ServerName", "");
    ini.SetString("Login", "ACCESS_DBName", strPath);
}

void CMirolan2007App::ProposeSampleAccount()
{
    CIniFile& ini = GetIniFile();
    const CString strCurrent = ini.GetString("Login", "ACCESS_DBName", "");
    if (!strCurrent.IsEmpty())
    {
        // The sample copy an earlier version kept with the settings moves to
        // the data folder, and the setting follows it.
        if (strCurrent != SettingsFolderSampleAccount()) return;
        const CString strSample = InstallSampleAccount();
        if (!strSample.IsEmpty()) ini.SetString("Login", "ACCESS_DBName", strSample);
        return;
    }
    // The first start: the user's own copy of the sample account, in the
    // data folder (the program folder is read-only).
    CString strSample = InstallSampleAccount();
    if (strSample.IsEmpty()) strSample = AfxGetDataFolder() + "SampleDB.edb";
    ini.SetString("Login", "ACCESS_ServerName", "");
    ini.SetString("Login", "ACCESS_DBName", strSample);
    ini.SetString("Login", "ACCESS_UserName", "admin");
}

void CMirolan2007App::ShowTipAtStartup(const CCommandLineInfo& cmdInfo)
{
    ShowTipAtStartupIfWanted(cmdInfo);
}

void CMirolan2007App::LoadSkinSetting(int nSkin)
{
    ApplySkinSetting(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, nSkin);
}

void CMirolan2007App::OnHelpContent()
{
    const CString strPath = GetLangPath() + "Mirolan.html";
    if (FileExists(strPath))
    {
        ShellOpen(strPath);
        return;
    }
    AfxMessageBox(TranslateText("Can't find the help file. ") + GetLangPath() + "Mirolan.html!");
}

void CMirolan2007App::OnAppAbout()
{
    RunAboutBox();
}
