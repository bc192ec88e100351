// The account commands of the main window and the sample account.
#include "shell/AccountCommands.h"
#include "common/Rights.h"
#include "ui/frames/ViewTitle.h"

#include "account/AccountCreator.h"
#include "account/Password.h"
#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/ProgramDecimals.h"
#include "common/app/DBWinApp.h"
#include "common/business/AccountSettings.h"
#include "common/business/Costing.h"
#include "common/business/DataAdjust.h"
#include "common/business/SysPeriod.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "forms/DataImport.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/PrivateFile.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/DataError.h"
#include "platform/win/dlg/FileDialog.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "ui/dialogs/AccountDlg.h"
#include "ui/frames/MultiViewFrame.h"

#include <ctime>
#include <filesystem>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr const char* kFileType = "ACCESS";
constexpr const char* kServerType = "SQLSERVER";
constexpr const char* kSampleFile = "SampleDB.edb";
constexpr const char* kAllRightsCode = "admin";

// String-table texts 206 to 210.
constexpr const char* kAccountFilter = "Mirolan Account(*.edb)|*.edb|All Files(*.*)|*.*||";
constexpr const char* kSaveAsSuccess = "Success to Save as the account! Open it now?";
constexpr const char* kSaveAsFailure = "Failure to Save As the account!";
constexpr const char* kDeleteFailure = "Failure to delete account %s!";
constexpr const char* kDeleteSuccess = "Success to delete account %s!";

// Two lines, each translated on its own: a language file's key is one line.
constexpr const char* kServerSaveAsRefused = "SQLSERVER帐套不能另存帐套!";
constexpr const char* kServerBackupHint =
    "如果您要备份数据，请在服务器上通过SQLSERVER的企业管理器作数据库备份.";
constexpr const char* kCloseViewsForNew =
    "Creating a new account closes the open windows of the account %s. Go on?";
constexpr const char* kOpenAccountRefused =
    "This is the account you have open; choose another name.";
constexpr const char* kWrongLogin = "User name or Password is wrong! Please try again.";
constexpr const char* kCantCreateBackup = "未能建立备份的帐套!";
constexpr const char* kCantOpenBackupSource = "未能正常开启待备份的帐套. 可能是用户名或密码错误!";
constexpr const char* kUpgradeBackupFailed = "未能正常备份数据!升级失败.";

CString Upper(CString str)
{
    str.MakeUpper();
    return str;
}

void ShowText(const CString& strText, UINT nType = MB_OK | MB_ICONEXCLAMATION)
{
    AfxMessageBox(strText, nType);
}

CString Formatted(const char* pszText, const CString& strValue)
{
    CString str;
    str.Format(TranslateText(pszText), strValue.GetString());
    return str;
}

bool IsSameFile(const CString& a, const CString& b)
{
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Whether the account the dialog names is the one open now: the same file
// (under any name), or the same database of the same server.
bool NamesTheOpenAccount(const CAccountDlg& dlg)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp || !IsDBOpen()) return false;
    const CString strType = Upper(dlg.m_strDBType);
    if (strType != Upper(pApp->GetDBType())) return false;
    if (strType == kServerType)
        return dlg.m_strServerName.CompareNoCase(pApp->GetServerName()) == 0 &&
               dlg.m_strDBName.CompareNoCase(pApp->GetDBName()) == 0;
    const CString strOpen = pApp->GetDBName();
    return IsSameFile(dlg.m_strServerName + WithAccountExtension(dlg.m_strDBName),
                      WithAccountExtension(strOpen)) ||
           IsSameFile(dlg.m_strServerName + dlg.m_strDBName, strOpen);
}

// Empties the settings' last account file when it names the file (with or
// without the account extension, by any path to it).
void ForgetRememberedAccountFile(const CString& strFile)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return;
    CIniFile& ini = pApp->GetIniFile();
    const CString strRemembered = ini.GetString("Login", "ACCESS_DBName", "");
    if (strRemembered.IsEmpty()) return;
    std::error_code ec;
    const auto canonical = [&ec](const CString& strPath)
    { return std::filesystem::weakly_canonical(WithAccountExtension(strPath).GetString(), ec); };
    if (canonical(strRemembered) == canonical(strFile)) ini.SetString("Login", "ACCESS_DBName", "");
}

// The online copy of an account file into the target. FALSE after the
// error under the caption (or alone without one).
BOOL CopyAccountFile(const CString& strSource, const CString& strTarget, const CString& strCaption)
{
    CWaitCursor wait;
    try
    {
        Connection source;
        source.Open("Provider=SQLite;Data Source=\"" + strSource + "\";");
        source.BackupToFile(strTarget);
        return TRUE;
    }
    catch (const DataError& e)
    {
        CMessageBoxRequest request;
        request.strText = e.Description();
        request.strCaption = strCaption;
        request.nType = MB_OK | MB_ICONEXCLAMATION;
        AfxShowMessageBox(request);
        return FALSE;
    }
}

// Whether the login may delete the account open on the connection: the
// account must have its settings row, and the user must log in to it with
// the password as "admin" or with the Read bit of System Setup. Shows why
// not (the account's own error, the login message, or nothing for a
// missing right: the caller's refusal follows).
BOOL MayDeleteAccount(const ConnectionPtr& pConnection, const CString& strLogin,
                      const CString& strPassword)
{
    RecordsetPtr pInfo = OpenSetOn(pConnection, "Select AccountVer From UserInfo");
    if (!pInfo) return FALSE;
    CloseSet(pInfo);
    try
    {
        Recordset rs;
        rs.Open("Select Code,EmplPass,Allowment From Empl Where Code=? Or Name=?", pConnection,
                {_variant_t(strLogin), _variant_t(strLogin)});
        const bool bFound = !rs.IsEOF();
        const _variant_t stored = bFound ? rs.GetCollect("EmplPass") : _variant_t();
        if (!bFound || stored.IsNullOrEmpty() ||
            !VerifyPassword(static_cast<CString>(stored), strPassword))
        {
            ShowText(TranslateText(kWrongLogin));
            return FALSE;
        }
        if (static_cast<CString>(rs.GetCollect("Code")).CompareNoCase(kAllRightsCode) == 0)
            return TRUE;
        // The rights block as the login reads it: bytes, or the bytes of a
        // text.
        const _variant_t& rights = rs.GetCollect("Allowment");
        if (rights.IsNullOrEmpty()) return FALSE;
        const std::string bytes =
            rights.vt == (VT_ARRAY | VT_UI1)
                ? std::string(rights.GetBytes().begin(), rights.GetBytes().end())
                : static_cast<CString>(rights).str();
        return bytes.size() > 1 && (static_cast<BYTE>(bytes[1]) & 1) != 0;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CAccountCommands::DeleteAccount", strLogin);
        return FALSE;
    }
}

// Whether Open Account offers the upgrade: a file account whose version is
// below this program's.
BOOL IsUpgradable(CAccountCreator& creator, const CAccountDlg& dlg)
{
    std::error_code ec;
    if (Upper(dlg.m_strDBType) == kServerType ||
        !std::filesystem::exists(dlg.m_strDBName.str(), ec))
        return FALSE;
    const ConnectionPtr pConnection =
        creator.OpenConnection(dlg.m_strDBType, dlg.m_strServerName, dlg.m_strServerAcc,
                               dlg.m_strServerPass, dlg.m_strDBName);
    if (!pConnection) return FALSE;
    const int nVersion = CDataImport::ReadAccountVersion(pConnection);
    return nVersion > 0 && nVersion < CAccountCreator::kAccountVersion;
}

// A new, empty file of the per-user data folder for the upgrade's backup
// (mode 0600, as the account it copies), named after the time; empty when
// none can be made.
CString NewUpgradeBackupPath()
{
    char szStamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(szStamp, sizeof szStamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string path = (AfxGetDataFolder() + "Upgrade-" + szStamp + "-XXXXXX.edb").str();
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) return CString();
    ::close(fd);
    return CString(path.c_str());
}

} // namespace

BOOL CAccountCommands::IsAccountCommandEnabled()
{
    return HasAllowment(RightsByte::SystemSetup, RightsBit::Read) && IsDBOpen();
}

void CAccountCommands::TitleMainPage()
{
    CMultiViewFrame* pFrame = m_site.GetAccountFrame();
    CView* pView = pFrame ? pFrame->GetActiveView() : nullptr;
    if (!pView) return;
    if (CDocument* pDoc = pView->GetDocument())
        pDoc->SetTitle(ViewDocumentTitle(TranslateText("Main Page")));
    pView->Invalidate();
}

void CAccountCommands::ShowNoAccount()
{
    if (CMultiViewFrame* pFrame = m_site.GetAccountFrame()) pFrame->CloseAllViews();
    TitleMainPage();
    m_site.SetSysStarted(0);
    m_site.UpdateViewTabs(TRUE);
    m_site.RebuildMenu();
}

BOOL CAccountCommands::CreateAccount()
{
    if (!AskUnsavedPages()) return FALSE;
    CWaitCursor wait;
    CAccountCreator creator;
    CAccountDlg dlg;
    dlg.m_nMode = CAccountDlg::kCreate;
    dlg.m_strServerName.Empty();
    for (;;)
    {
        if (dlg.DoModal() != IDOK) return FALSE;
        // Creating an account over the one in use would wipe what the user
        // is working on: another name is asked for.
        if (!NamesTheOpenAccount(dlg)) break;
        AfxMessageBox(TranslateText(kOpenAccountRefused), MB_OK | MB_ICONEXCLAMATION);
    }
    // The windows of the open account cannot stay over the new one: they
    // are closed only after the user agreed. An existing file is
    // overwritten only after a Yes. A No to either leaves the open account
    // open and its views as they are.
    CMultiViewFrame* pFrame = m_site.GetAccountFrame();
    const BOOL bCloseViews = IsDBOpen() && pFrame && pFrame->GetEntryCount() > 0;
    if ((bCloseViews && AfxMessageBox(Formatted(kCloseViewsForNew, GetDBApp()->GetDBName()),
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) ||
        !creator.ConfirmOverwrite(dlg.m_strDBType, dlg.m_strDBName))
    {
        dlg.m_strUserPass.Empty();
        return FALSE;
    }

    // The open account stays open, with its windows, until the new one
    // exists: a creation that fails leaves everything as it was.
    const BOOL bWasOpen = IsDBOpen();
    creator.SetBeforeSwitch(
        [bWasOpen, pFrame]
        {
            if (bWasOpen && pFrame) pFrame->CloseAllViews();
        });
    const BOOL bMade = creator.CreateAccount(
        dlg.m_strDBType, dlg.m_strServerName, dlg.m_strServerAcc, dlg.m_strServerPass,
        dlg.m_strDBName, dlg.m_strUserName, EncodePassword(dlg.m_strUserPass), TRUE);
    if (!bMade)
    {
        dlg.m_strUserPass.Empty();
        return FALSE;
    }
    m_site.SetSysStarted(0);
    const BOOL bOpened =
        creator.OpenDB(dlg.m_strServerName, dlg.m_strServerAcc, dlg.m_strServerPass,
                       dlg.m_strDBName, dlg.m_strUserName, dlg.m_strUserPass, dlg.m_strDBType);
    if (bOpened)
    {
        GetDBApp()->SetServerPass(dlg.m_strServerPass);
        m_site.SetSysStarted(GetCurAccState());
        dlg.RememberLogin();
    }
    dlg.m_strUserPass.Empty();
    // The main page names the new account at once (none after a failed
    // login).
    TitleMainPage();
    m_site.UpdateViewTabs(TRUE);
    m_site.RebuildMenu();
    return bOpened;
}

BOOL CAccountCommands::AskUnsavedPages()
{
    CMultiViewFrame* pFrame = m_site.GetAccountFrame();
    return !IsDBOpen() || !pFrame || pFrame->SaveModifiedViews();
}

BOOL CAccountCommands::OpenAccount()
{
    // Another account replaces this one's pages: those with unsaved
    // changes are asked about first.
    if (!AskUnsavedPages()) return FALSE;
    CAccountDlg dlg;
    dlg.m_nMode = CAccountDlg::kOpen;
    CAccountCreator creator;
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    for (;;)
    {
        if (dlg.DoModal() != IDOK)
        {
            dlg.m_strUserPass.Empty();
            return FALSE;
        }
        // A file that is not there (deleted or moved since it was last
        // opened) or is no account (another kind of file, or a damaged one)
        // is said once, naming it, and the dialog comes back.
        if (Upper(dlg.m_strDBType) != kServerType)
        {
            if (!CCreateMDB::CanReadAccountFile(dlg.m_strDBName)) continue;
            if (!CCreateMDB::IsAccountFile(dlg.m_strDBName))
            {
                ShowText(
                    Formatted("The file %s is not an account, or it is damaged.", dlg.m_strDBName));
                continue;
            }
        }
        if (!creator.CheckVersion(dlg.m_strServerName, dlg.m_strServerAcc, dlg.m_strServerPass,
                                  dlg.m_strDBName, dlg.m_strUserName, dlg.m_strUserPass,
                                  dlg.m_strDBType))
        {
            // A file account of an older version may be rebuilt for this
            // program; it is then open already.
            const BOOL bUpgraded =
                IsUpgradable(creator, dlg) &&
                AfxMessageBox(TranslateText("Do you want to UPDATE your account?"),
                              MB_YESNO | MB_ICONQUESTION) == IDYES &&
                UpgradeAccount(dlg.m_strServerName, dlg.m_strServerAcc, dlg.m_strServerPass,
                               dlg.m_strDBName, dlg.m_strUserName, dlg.m_strUserPass,
                               dlg.m_strDBType);
            if (!bUpgraded)
            {
                dlg.m_strUserPass.Empty();
                return FALSE;
            }
            dlg.m_strServerAcc.Empty();
            dlg.m_strServerPass.Empty();
            break;
        }
        dlg.m_strServerAcc.Empty();
        dlg.m_strServerPass.Empty();
        const BOOL bWasOpen = IsDBOpen();
        if (creator.OpenDB(dlg.m_strServerName, dlg.m_strServerAcc, dlg.m_strServerPass,
                           dlg.m_strDBName, dlg.m_strUserName, dlg.m_strUserPass, dlg.m_strDBType))
            break;
        // The login took the program's connection: an account that was
        // open is closed now, and the window must not show it any longer.
        if (bWasOpen) ShowNoAccount();
    }
    dlg.m_strUserPass.Empty();
    // The account opened: the settings file proposes it next time.
    dlg.RememberLogin();
    pApp->SetServerPass(dlg.m_strServerPass);
    m_site.SetSysStarted(GetCurAccState());

    if (CMultiViewFrame* pFrame = m_site.GetAccountFrame()) pFrame->CloseAllViews();
    TitleMainPage();
    m_site.ShowReminders();
    m_site.UpdateViewTabs(TRUE);
    int nPriceDot = 2;
    int nQtyDot = 2;
    GetUserInfoInt("PriceDot", nPriceDot);
    GetUserInfoInt("QtyDot", nQtyDot);
    SetProgramDecimals(nPriceDot, nQtyDot);
    m_site.SendNetMessage(Formatted("Open DB %s", pApp->GetDBName()));
    m_site.RebuildMenu();
    return TRUE;
}

CString CAccountCommands::AskTargetFile()
{
    CFileDialog dlg(FALSE, "edb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    TranslateText(kAccountFilter), m_site.GetAccountFrame());
    return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
}

void CAccountCommands::SaveAccountAs()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return;
    if (Upper(pApp->GetDBType()) == kServerType)
    {
        ShowText(TranslateText(kServerSaveAsRefused) + "\n" + TranslateText(kServerBackupHint));
        return;
    }
    const CString strTarget = AskTargetFile();
    if (strTarget.IsEmpty()) return;
    if (!CopyAccountFile(WithAccountExtension(pApp->GetDBName()), strTarget,
                         TranslateText(kSaveAsFailure)))
        return;
    if (AfxMessageBox(TranslateText(kSaveAsSuccess), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CIniFile& ini = pApp->GetIniFile();
    ini.SetString("Login", "DBType", kFileType);
    ini.SetString("Login", "ACCESS_ServerName", "");
    ini.SetString("Login", "ACCESS_DBName", strTarget);
    OpenAccount();
}

BOOL CAccountCommands::DeleteAccount()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    CAccountDlg dlg;
    dlg.m_nMode = CAccountDlg::kDelete;
    if (dlg.DoModal() != IDOK) return FALSE;
    const CString strType = Upper(dlg.m_strDBType);
    const bool bServer = strType == kServerType;
    const CString strFile = dlg.m_strServerName + WithAccountExtension(dlg.m_strDBName);

    // What is deleted must be an account the typed login may delete.
    CAccountCreator creator;
    ConnectionPtr pTarget =
        creator.OpenConnection(strType, dlg.m_strServerName, dlg.m_strServerAcc,
                               dlg.m_strServerPass, bServer ? dlg.m_strDBName : strFile);
    const BOOL bMay = pTarget && MayDeleteAccount(pTarget, dlg.m_strUserName, dlg.m_strUserPass);
    dlg.m_strUserPass.Empty();
    if (!bMay)
    {
        ShowText(Formatted(kDeleteFailure, dlg.m_strDBName));
        return FALSE;
    }

    const bool bOpenOne = IsDBOpen() && (dlg.m_strDBName == pApp->GetDBName() ||
                                         (!bServer && Upper(pApp->GetDBType()) != kServerType &&
                                          IsSameFile(strFile, WithAccountExtension(pApp->GetDBName()))));
    if (bOpenOne) CloseAccount();

    BOOL bDeleted = FALSE;
    if (bServer)
    {
        // Dropped from the connection that checked it, moved to the
        // maintenance database: the program's connection stays where it is.
        bDeleted = ExecuteSQLOn(pTarget, "USE Master") &&
                   ExecuteSQLOn(pTarget, "Drop Database " + dlg.m_strDBName);
        pTarget.reset();
    }
    else
    {
        pTarget.reset();
        bDeleted = creator.DeleteAccessDB(strFile);
    }
    if (!bDeleted)
    {
        ShowText(Formatted(kDeleteFailure, dlg.m_strDBName));
        return FALSE;
    }
    m_site.RebuildMenu();
    // The account dialog no longer proposes the file that is gone.
    if (!bServer) ForgetRememberedAccountFile(strFile);
    if (CMultiViewFrame* pFrame = m_site.GetAccountFrame())
        if (CView* pView = pFrame->GetActiveView()) pView->Invalidate();
    ShowText(Formatted(kDeleteSuccess, dlg.m_strDBName), MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CAccountCommands::CloseAccount()
{
    CDBWinApp* pApp = GetDBApp();
    const CString strName = pApp ? pApp->GetDBName() : CString();
    m_site.OnMainPage();
    if (IsDBOpen())
    {
        if (CMultiViewFrame* pFrame = m_site.GetAccountFrame()) pFrame->CloseAllViews();
        CCreateMDB().Logout();
    }
    // The title names no account any more (one deleted after this is gone).
    TitleMainPage();
    m_site.SetSysStarted(0);
    m_site.RebuildMenu();
    m_site.UpdateViewTabs(TRUE);
    m_site.SendNetMessage(Formatted("Close DB %s", strName));
}

BOOL CAccountCommands::BackupData()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    const CString strTarget = AskTargetFile();
    if (strTarget.IsEmpty()) return FALSE;
    const BOOL bDone = BackupAccount(pApp->GetServerName(), pApp->GetServerAcc(),
                                     pApp->GetServerPass(), pApp->GetDBName(), pApp->GetUserCode(),
                                     CString(), pApp->GetDBType(), strTarget);
    ShowText(TranslateText(bDone ? "Success to backup data!" : "FAIL to backup data!"),
             MB_OK | (bDone ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return bDone;
}

BOOL CAccountCommands::BackupAccount(const CString& strServerName, const CString& strServerAcc,
                                     const CString& strServerPass, const CString& strDBName,
                                     const CString&, const CString&, const CString& strDBType,
                                     const CString& strTarget)
{
    CWaitCursor wait;
    if (Upper(strDBType) == kServerType)
    {
        // A new file account at the target, and every table copied into it.
        CAccountCreator creator;
        CADODatabase target;
        if (!creator.CreateDatabase(target, kFileType, CString(), CString(), CString(), strTarget,
                                    CString(), CString(), FALSE) ||
            !target.IsOpen())
        {
            ShowText(kCantCreateBackup);
            return FALSE;
        }
        CDBWinApp* pApp = GetDBApp();
        if (pApp && !IsDBOpen())
            creator.Connect(pApp->GetDatabase(), strServerName, strServerAcc, strServerPass,
                            strDBName, strDBType);
        if (!pApp || !IsDBOpen())
        {
            target.Close();
            ShowText(kCantOpenBackupSource);
            return FALSE;
        }
        // Every table the account holds, the ones users made among them,
        // replaces what the new file holds (its own first employee, its
        // default layouts and templates).
        CDataImport import;
        CStringArray failed;
        const BOOL bCopied =
            import.CopyEveryTable(pApp->GetConnection(), target.GetConnection(), failed);
        target.Close();
        if (bCopied) return TRUE;
        import.ShowFailures(failed);
        return FALSE;
    }
    CString strSource = strDBName;
    if (!strServerName.IsEmpty())
    {
        const char cLast = strServerName[strServerName.GetLength() - 1];
        strSource = strServerName + (cLast == '/' || cLast == '\\' ? "" : "/") + strDBName;
    }
    return CopyAccountFile(WithAccountExtension(strSource), strTarget, CString());
}

BOOL CAccountCommands::DataImport()
{
    if (!CDataImport().ImportOtherAccount()) return FALSE;
    m_site.RebuildMenu();
    ShowText(TranslateText("Please re-login the system."), MB_OK | MB_ICONINFORMATION);
    OpenAccount();
    return TRUE;
}

BOOL CAccountCommands::UpgradeAccount(const CString& strServerName, const CString& strServerAcc,
                                      const CString& strServerPass, const CString& strDBName,
                                      const CString& strUserName, const CString& strUserPass,
                                      const CString& strDBType)
{
    CWaitCursor wait;
    CAccountCreator creator;
    // The account is rebuilt from nothing: only someone who may log in to
    // it may do that.
    {
        const ConnectionPtr pOld = creator.OpenConnection(strDBType, strServerName, strServerAcc,
                                                          strServerPass, strDBName);
        if (!pOld) return FALSE;
        if (!CDataImport::CheckSourceLogin(pOld, strUserName, strUserPass))
        {
            ShowText(TranslateText(kWrongLogin));
            return FALSE;
        }
    }
    CMultiViewFrame* pFrame = m_site.GetAccountFrame();
    if (IsDBOpen() && pFrame) pFrame->CloseAllViews();

    // The backup is a new file of its own, so no other upgrade overwrites it.
    const CString strBackup = NewUpgradeBackupPath();
    if (strBackup.IsEmpty() || !BackupAccount(strServerName, strServerAcc, strServerPass, strDBName,
                                              strUserName, strUserPass, strDBType, strBackup))
    {
        if (!strBackup.IsEmpty()) ::unlink(strBackup);
        ShowText(kUpgradeBackupFailed);
        return FALSE;
    }

    const BOOL bMade =
        creator.CreateAccount(strDBType, strServerName, strServerAcc, strServerPass, strDBName,
                              strUserName, EncodePassword(strUserPass), TRUE);
    m_site.SetSysStarted(0);
    if (!bMade)
    {
        // A creation that failed half-way has removed the account file it
        // began: the backup may be the only copy left.
        creator.Logout();
        ShowText(Formatted("The old data is kept in %s.", strBackup));
        m_site.RebuildMenu();
        return FALSE;
    }
    if (creator.OpenDB(strServerName, strServerAcc, strServerPass, strDBName, strUserName,
                       strUserPass, strDBType))
    {
        if (pFrame)
            if (CView* pView = pFrame->GetActiveView()) pView->Invalidate();
        m_site.SetSysStarted(GetCurAccState());
    }
    // The user's own report templates come back from the old account: the
    // new one holds only those of the per-user folder. The new version's
    // built-in templates and form layouts stay.
    CDataImport import;
    {
        CStringArray failed;
        CADODatabase backup;
        if (!CCreateMDB().Connect(backup, CString(), CString(), CString(), strBackup, kFileType) ||
            !import.CopyCustomReportTemplates(backup.GetConnection(), GetDBApp()->GetConnection(),
                                              failed))
        {
            if (!failed.IsEmpty()) CDataImport::ShowFailedTables(failed);
            backup.Close();
            ShowText(Formatted("The old data is kept in %s.", strBackup));
            m_site.RebuildMenu();
            return FALSE;
        }
        backup.Close();
    }
    // The employees come back as they were, the one who upgrades among
    // them: the first employee of the new account would take the place of
    // the old account's first one.
    if (!import.ClearTable(GetDBApp()->GetConnection(), "Empl") ||
        !import.ImportFromAccount(CString(), CString(), CString(), strBackup, strUserName,
                                  strUserPass, kFileType))
    {
        ShowText(Formatted("The old data is kept in %s.", strBackup));
        m_site.RebuildMenu();
        return FALSE;
    }
    ::unlink(strBackup);
    m_site.RebuildMenu();
    return TRUE;
}

BOOL CAccountCommands::AdjustData()
{
    CWaitCursor wait;
    TrimFieldSpaces("Mate", "StockCode");
    TrimFieldSpaces("Mate", "WorkroomCode");
    TrimFieldSpaces("Mate", "LastSuppCode");
    BOOL bDone = UpdateAllMateCostsFromLots();
    if (bDone) bDone = TrimAllMateCodes();
    RecalcPurcTotals();
    RecalcSaleTotals();
    RecalcInOutTotals();
    RecalcProduceOrderTotals();
    SetNullFieldZero("InOutDtl", "Payed");
    ShowText(TranslateText(bDone ? "Data Adjust success!" : "Data Adjust FAIL!"),
             MB_OK | (bDone ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return bDone;
}

void CAccountCommands::UpdateAccount()
{
    m_site.RebuildMenu();
}

namespace
{

// Moves an account file and the journals beside it (a journal left behind
// would be missing when the moved file is opened). FALSE when the file
// could not be moved (another file system): it then stays where it is.
bool MoveAccountFile(const CString& strFrom, const CString& strTo)
{
    if (::rename(strFrom, strTo) != 0) return false;
    for (const char* pszSuffix : {"-journal", "-wal", "-shm"})
        ::rename(strFrom + pszSuffix, strTo + pszSuffix);
    return true;
}

} // namespace

CString SettingsFolderSampleAccount()
{
    return AfxGetUserFolder() + kSampleFile;
}

CString InstallSampleAccount()
{
    namespace fs = std::filesystem;
    // The sample of the language the user works in (its rows and report
    // templates are in that language); the program folder's own, English,
    // when the language folder has none.
    CString strSource = GetLangPath() + kSampleFile;
    std::error_code ecLang;
    if (GetLangTable().GetLangSubFolder().IsEmpty() || !fs::exists(strSource.str(), ecLang))
        strSource = GetProgramFolder() + kSampleFile;
    const CString strCopy = AfxGetDataFolder() + kSampleFile;
    std::error_code ec;
    if (fs::exists(strCopy.str(), ec)) return strCopy;
    // An earlier version kept the copy with the settings; it holds the
    // user's work, so it moves here instead of a new copy being made.
    const CString strOld = SettingsFolderSampleAccount();
    if (strOld != strCopy && fs::exists(strOld.str(), ec))
        return MoveAccountFile(strOld, strCopy) ? strCopy : strOld;
    if (!fs::exists(strSource.str(), ec)) return CString();
    // Written under another name and renamed, so an interrupted copy never
    // passes for the sample; the user's alone, as it holds password hashes.
    if (!AfxCopyToPrivateFile(strSource, strCopy)) return CString();
    return strCopy;
}
