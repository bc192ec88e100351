// CAccountCreator: makes a new account and tests the account version of an
// existing one. Through its base CCreateMDB the same object connects, logs
// in, logs out and deletes; the account commands build one on the stack.
//
// A new "ACCESS" account is a copy of the empty account template
// AccessSrc.edb of the program folder; a new "SQLSERVER" account is a new
// database on the server. The creation then makes every table and seed row
// of the account, loads the report templates of the current language
// (Report/ of the program folder's language folder and ExtReport/ of the
// per-user one) and inserts the default form layouts.
//
// The creation is all or nothing: it stops at the first statement that
// fails (the wrapper's error box says which and why) and removes what it
// made, the copied file with the folders made for it, or the new database.
// A file that cannot be made is reported with its cause (no permission, a
// read-only file system, no space, a missing template) and its path; the
// system's text goes to the log.
// An existing server database is dropped only after the user said Yes.
#pragma once

#include "account/CreateMDB.h"

#include <functional>

class CAccountCreator : public CCreateMDB
{
public:
    // The account version of this program, kept in UserInfo.AccountVer.
    static constexpr int kAccountVersion = 360;

    // The whole creation: the overwrite question for an existing file
    // (CCreateMDB::CreateAccount), then CreateDatabase on a connection of
    // its own, then "Success To Create Account %s!". strUserPass is the
    // first employee's password already encoded by EncodePassword; it is
    // stored as given. TRUE when the account was made; the application's
    // connection is then open on it. Until then the application's
    // connection stays as it was, also after a failure.
    BOOL CreateAccount(const CString& strDBType, const CString& strServerName,
                       const CString& strServerAcc, const CString& strServerPass,
                       const CString& strDBName, const CString& strUserName,
                       const CString& strUserPass, BOOL bAsk) override;
    // Called by CreateAccount once the new account exists, before the
    // application's connection leaves the open account for it (the caller
    // closes the open account's windows there).
    void SetBeforeSwitch(std::function<void()> fn) { m_beforeSwitch = std::move(fn); }
    // The overwrite question of CreateAccount asked now, before the caller
    // closes anything: FALSE on No. After a Yes the next CreateAccount of
    // this creator does not ask again.
    BOOL ConfirmOverwrite(const CString& strDBType, const CString& strDBName);

    // The account version test on the application's connection: TRUE for
    // version 360; otherwise shows which side must be updated and gives
    // FALSE (also when UserInfo cannot be read, after its error).
    BOOL CheckVersion() override;
    // The same test through a connection of its own, before any login. The
    // user name and password are not used.
    virtual BOOL CheckVersion(const CString& strServerName, const CString& strServerAcc,
                              const CString& strServerPass, const CString& strDBName,
                              const CString& strUserName, const CString& strUserPass,
                              const CString& strDBType);

    // Makes the empty database and opens the wrapper on it, then
    // CreateTables. TRUE when database, tables, templates and layouts were
    // made; the wrapper is then open on the new account. On failure every
    // step's own message has been shown, what was made is removed and the
    // wrapper is closed. bAsk is kept for the callers: the question before
    // an existing server database is dropped is always asked.
    virtual BOOL CreateDatabase(CADODatabase& db, const CString& strDBType,
                                const CString& strServerName, const CString& strServerAcc,
                                const CString& strServerPass, const CString& strDBName,
                                const CString& strUserName, const CString& strUserPass, BOOL bAsk);

    // Every table and seed row of a new account in creation order, then the
    // report templates (Report/, then ExtReport/) and the default form
    // layouts. Stops with FALSE at the first failure (shown).
    BOOL CreateTables(CADODatabase& db, const CString& strUserName, const CString& strUserPass);

    // Loads the "*.rpt" files of the current language's Report/ folder
    // (nFlag 0, into _vqys_ReportTemplateList) or the per-user ExtReport/
    // folder (nFlag 1, into _vqys_CustomReportList): the table is emptied,
    // then one row per file, Title the file title and LayOut its bytes as
    // they are. TRUE when every file was stored (also for an empty or
    // missing folder); FALSE at the first failure (shown).
    BOOL ImportReportTemplates(CADODatabase& db, int nFlag);

    // Inserts the default form layout rows; FALSE at the first failing row
    // (shown).
    BOOL InsertFormLayouts(CADODatabase& db);

private:
    BOOL m_bOverwriteConfirmed = FALSE;
    std::function<void()> m_beforeSwitch;
};
