// The commands of the File menu that work on whole accounts: create, open,
// save as, delete, close, back up, adjust, import another account and
// update, the upgrade of an account of an older version, and the sample
// account a first start opens.
//
// The main window runs each command through a CAccountCommands built on the
// stack over itself: it implements CAccountCommandSite, the few things a
// command brings into line after it changed the account (views, view tabs,
// menus, reminders, the system-started flag). Each command runs on the UI
// thread, shows the account dialog or a file dialog where it needs a name,
// and drives CAccountCreator and CCreateMDB.
//
// Passwords: the employee password typed in the account dialog goes to the
// version check and the login as typed (the login verifies it against the
// stored hash) and to a new account through EncodePassword; it is dropped
// when the command ends. The server account's password is the one secret
// the program keeps, in the application object for the session only.
#pragma once

#include "platform/base/String.h"

class CMultiViewFrame;

// What the account commands ask of the main window.
class CAccountCommandSite
{
public:
    virtual ~CAccountCommandSite() = default;

    // The main window: its views are closed and it owns the dialogs.
    virtual CMultiViewFrame* GetAccountFrame() = 0;
    // Opens or activates the main page.
    virtual void OnMainPage() = 0;
    // Opens the reminder lists and starts the warning timers.
    virtual void ShowReminders() = 0;
    // Brings the view tabs into line with the open views.
    virtual void UpdateViewTabs(BOOL bReset) = 0;
    // Tells the other stations (translated text).
    virtual void SendNetMessage(const CString& strText) = 0;
    // Rebuilds the menus for the account state.
    virtual void RebuildMenu() = 0;
    // The system-started flag (UserInfo.CurAccState of the open account).
    virtual void SetSysStarted(int nStarted) = 0;
};

class CAccountCommands
{
public:
    explicit CAccountCommands(CAccountCommandSite& site) : m_site(site) {}

    // Create New Account (41003). TRUE when the new account was made and
    // the login on it succeeded; the main page is then titled with it. The
    // open account's windows are closed only after the user agreed.
    BOOL CreateAccount();
    // Open Account (41004): TRUE when an account was opened. Cancel, or a
    // failed version check, leaves the open account as it was; a failed
    // login shows the dialog again with the values typed last. A file
    // account of an older version is offered the upgrade, and opened when
    // the upgrade succeeded.
    BOOL OpenAccount();
    // Save Account As (41006): an online copy of the open file account.
    void SaveAccountAs();
    // Delete Account (41702). TRUE when an account was deleted.
    BOOL DeleteAccount();
    // Close Account (41703): ends on the main page with no account open.
    void CloseAccount();
    // Backup Data (41944). TRUE when the backup was made.
    BOOL BackupData();
    // Data Import (41037): another account copied into the open one; when
    // every table was copied, the menus, "Please re-login the system." and
    // Open Account. TRUE when the import ran and copied everything.
    BOOL DataImport();
    // Rebuilds a file account of an older version for this program: checks
    // the login on it, backs it up into a new file of the per-user folder,
    // recreates it (with this version's form layouts and built-in report
    // templates), logs in and copies the data and the user's own report
    // templates back. TRUE when everything was copied back; the backup is
    // then deleted, otherwise it is kept (its path is shown) as the only
    // whole copy of the old data.
    BOOL UpgradeAccount(const CString& strServerName, const CString& strServerAcc,
                        const CString& strServerPass, const CString& strDBName,
                        const CString& strUserName, const CString& strUserPass,
                        const CString& strDBType);
    // Adjust Data (41946). TRUE when the cost recomputation and the code
    // trim succeeded (the later steps run either way).
    BOOL AdjustData();
    // Update Account (44019): rebuilds the menus.
    void UpdateAccount();

    // Copies the account to the target path (an existing file replaced);
    // TRUE on success. A file account is copied by the engine's online
    // backup into a new file renamed over the target, so a failure (shown)
    // leaves the target as it was. A server account becomes a new file
    // account at the target into which every table is copied from the
    // program's connection (connected with the given values when it is
    // not open), the form layouts and report templates included; TRUE when
    // every table was copied, otherwise the failing tables are shown.
    static BOOL BackupAccount(const CString& strServerName, const CString& strServerAcc,
                              const CString& strServerPass, const CString& strDBName,
                              const CString& strUserCode, const CString& strUserPass,
                              const CString& strDBType, const CString& strTarget);

    // Whether Save As, Delete, Backup, Adjust and Data Clear are enabled:
    // the Read bit of the System Setup right and an open account.
    static BOOL IsAccountCommandEnabled();

private:
    // A save dialog for an account file; empty on Cancel.
    CString AskTargetFile();
    // The main page, when it is the active view, titled with the account
    // and the user now open, and repainted.
    void TitleMainPage();
    // After a failed login the program's connection is closed: the frame
    // is brought into the state without an account.
    void ShowNoAccount();
    // The open account's pages with unsaved changes asked about before the
    // account is left; FALSE when the user chose to stay.
    BOOL AskUnsavedPages();

    CAccountCommandSite& m_site;
};

// The account file a new user starts on: SampleDB.edb of the current
// language's folder (else of the program folder, the English one), copied (mode 0600) to the per-user data folder when that has none
// yet (the program folder may be read-only, and the copy is the user's
// own). A copy that an earlier version kept in the settings folder is moved
// there instead, journals with it; when it cannot be moved it stays and its
// path is returned. The copy's path; empty when the program folder holds no
// sample (nothing is shown).
CString InstallSampleAccount();
// Where earlier versions kept the user's copy of the sample account: the
// settings folder.
CString SettingsFolderSampleAccount();
