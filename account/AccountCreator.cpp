// Making a new account and testing the account version.
#include "account/AccountCreator.h"

#include "account/AccountSchema.h"
#include "common/Blob.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "common/db/DatabaseError.h"
#include "common/db/ADODatabase.h"
#include "common/db/ADORecordset.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/PrivateFile.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/DataError.h"
#include "platform/data/SqlQuote.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* kServerType = "SQLSERVER";
constexpr const char* kTemplateFile = "AccessSrc.edb";
constexpr const char* kServerVersionQuery = "Select version_no=SUBSTRING(attribute_value,23,4) "
                                            "from Master..spt_server_info where attribute_id=2";

CString Upper(CString str)
{
    str.MakeUpper();
    return str;
}

// What a creation has made so far, removed again when it fails.
struct CMadeAccount
{
    CString strFile;                  // the copied account file
    std::vector<CString> createdDirs; // folders made for it, deepest first
    CString strDatabase;              // the new server database
    bool bOpened = false;             // the wrapper was opened (closing what it had)
};

// The folders of the path that do not exist yet, deepest first.
std::vector<CString> MissingFolders(const CString& strFolder)
{
    std::vector<CString> missing;
    std::error_code ec;
    for (std::filesystem::path p(strFolder.str()); !p.empty() && !std::filesystem::exists(p, ec);
         p = p.parent_path())
    {
        missing.push_back(CString(p.string()));
        if (p == p.parent_path()) break;
    }
    return missing;
}

void RemoveFileAndJournals(const CString& strPath)
{
    ::unlink(strPath);
    for (const char* pszSuffix : {"-journal", "-wal", "-shm"})
        ::unlink(strPath + pszSuffix);
}

// Removes what the failed creation made and closes the wrapper when the
// creation opened it (an earlier connection it did not touch stays).
// Failures to remove a server database are shown by the wrapper.
void RemoveMade(CADODatabase& db, const CMadeAccount& made)
{
    if (!made.strDatabase.IsEmpty() && db.IsOpen())
    {
        // The database cannot be dropped while this session is on it.
        if (db.Execute("USE Master", TRUE)) db.Execute("DROP DATABASE " + made.strDatabase, TRUE);
    }
    if (made.bOpened) db.Close();
    if (!made.strFile.IsEmpty()) RemoveFileAndJournals(made.strFile);
    for (const CString& strDir : made.createdDirs)
        ::rmdir(strDir); // only when still empty
}

// Why a file could not be made, in the user's words: the cause of the
// system error and the folder or file it concerns. Anything else points to
// the log, which holds the system's own text.
CString FileFailureCause(int nError, const CString& strFolder, const CString& strFile)
{
    const char* pszText = nullptr;
    CString strPath = strFolder;
    switch (nError)
    {
    case EACCES:
    case EPERM:
        pszText = "You have no permission to write in the folder %s.";
        break;
    case EROFS:
        pszText = "The folder %s is on a read-only file system.";
        break;
    case ENOSPC:
    case EDQUOT:
        pszText = "There is no space left on the disk of the folder %s.";
        break;
    case ENOTDIR:
        pszText = "A part of the path %s is a file, not a folder.";
        strPath = strFile;
        break;
    default:
        break;
    }
    CString strCause;
    if (pszText)
        strCause.Format(TranslateText(pszText), strPath.GetString());
    else
        strCause.Format(TranslateText("The file %s could not be written. The details are in %s."),
                        strFile.GetString(), DatabaseLogPath().GetString());
    return strCause;
}

// Logs the system's text of the failure and shows the account's lead with
// the cause.
void ShowCantCreateFile(const CString& strDBName, const CString& strCause,
                        const CString& strLogText)
{
    LogFailure("CAccountCreator::CreateDatabase", strLogText);
    CString strLead;
    strLead.Format(TranslateText("Account %s was not created."), strDBName.GetString());
    AfxMessageBox(strLead + "\n" + strCause, MB_OK | MB_ICONEXCLAMATION);
}

// The system's text of the error, with its number, for the log.
CString SystemErrorText(int nError)
{
    CString str;
    str.Format("%s (errno %d)", std::strerror(nError), nError);
    return str;
}

// Makes the missing folders (deepest first in the list), shallowest first.
// On failure gives the folder that could not be made and errno.
bool MakeFolders(const std::vector<CString>& missing, CString& strFailed, int& nError)
{
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(*it, 0777) != 0 && errno != EEXIST)
        {
            nError = errno;
            strFailed = *it;
            return false;
        }
    return true;
}

// The file account: the template copied to the DB name, its folders made
// first, and the wrapper opened on it. A failure names its cause and the
// path, and the system's text goes to the log.
BOOL CreateFileDatabase(CADODatabase& db, const CString& strFileConnection,
                        const CString& strServerAcc, const CString& strServerPass,
                        const CString& strDBName, CMadeAccount& made)
{
    const CString strTemplate = GetProgramFolder() + kTemplateFile;
    CString strFolder, strTitle, strExt;
    SplitPath(strDBName, strFolder, strTitle, strExt);
    if (!strFolder.IsEmpty())
    {
        made.createdDirs = MissingFolders(strFolder);
        CString strFailed;
        int nError = 0;
        if (!MakeFolders(made.createdDirs, strFailed, nError))
        {
            ShowCantCreateFile(strDBName, FileFailureCause(nError, strFailed, strDBName),
                               "cannot make the folder " + strFailed + ": " +
                                   SystemErrorText(nError));
            return FALSE;
        }
    }
    // Anything at the path, also what this user cannot read, was there before.
    std::error_code ec;
    const bool bExisted =
        std::filesystem::exists(std::filesystem::symlink_status(strDBName.str(), ec));
    // The account holds the employees' password hashes: its file is the
    // user's alone.
    const bool bCopied = AfxCopyToPrivateFile(strTemplate, strDBName.GetString());
    const int nCopyError = errno;
    // A file that was there before and could not be replaced stays.
    if (bCopied || !bExisted) made.strFile = strDBName;
    if (!bCopied)
    {
        if (::access(strTemplate, R_OK) != 0)
        {
            const int nError = errno;
            CString strCause;
            strCause.Format(TranslateText("The account template %s is missing: the program is "
                                          "not completely installed."),
                            strTemplate.GetString());
            ShowCantCreateFile(strDBName, strCause,
                               "cannot read the account template " + strTemplate + ": " +
                                   SystemErrorText(nError));
            return FALSE;
        }
        ShowCantCreateFile(
            strDBName,
            FileFailureCause(nCopyError, strFolder.IsEmpty() ? "." : strFolder, strDBName),
            "cannot copy " + strTemplate + " to " + strDBName + ": " + SystemErrorText(nCopyError));
        return FALSE;
    }
    // A journal of the replaced file would be taken for the new file's.
    for (const char* pszSuffix : {"-journal", "-wal", "-shm"})
        ::unlink(strDBName + pszSuffix);
    made.bOpened = true;
    return db.Open(strFileConnection, strServerAcc, strServerPass, TRUE);
}

// Whether the list holds the database name; the server finds database
// names without regard to case, and so does this test.
bool HoldsDatabase(const CStringArray& names, const CString& strDBName)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i].CompareNoCase(strDBName) == 0) return true;
    return false;
}

// The server account: the database made new on the server (an existing one
// dropped after the user's Yes) and the wrapper switched to it.
BOOL CreateServerDatabase(CADODatabase& db, const CString& strServerConnection,
                          const CString& strServerAcc, const CString& strServerPass,
                          const CString& strDBName, CMadeAccount& made)
{
    made.bOpened = true;
    if (!db.Open(strServerConnection, strServerAcc, strServerPass, TRUE)) return FALSE;
    if (!db.Execute("USE Master", TRUE)) return FALSE;
    CStringArray databases;
    if (!VQGetSQLDbList(db, databases)) return FALSE;
    if (HoldsDatabase(databases, strDBName))
    {
        CString strAsk;
        strAsk.Format(
            TranslateText("Account(%s) is Exist! Are you SURE to Overwrite the old account?"),
            strDBName.GetString());
        if (AfxMessageBox(strAsk, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return FALSE;
        if (!db.Execute("DROP DATABASE " + strDBName, TRUE)) return FALSE;
    }
    CString strVersion;
    {
        CADORecordset rs(db);
        if (!rs.Open(kServerVersionQuery, TRUE)) return FALSE;
        rs.GetFieldValue("version_no", strVersion);
    }
    const CString strCreate = strVersion == "7.00" || strVersion == "2000"
                                  ? "CREATE DATABASE " + strDBName
                                  : "CREATE DATABASE " + strDBName + " ON Master=20";
    if (!db.Execute(strCreate, TRUE)) return FALSE;
    made.strDatabase = strDBName;
    return db.Execute("USE " + strDBName, TRUE);
}

// The FormList codes as the table holds them, or FALSE when it cannot be
// read (the recordset shows why).
BOOL ReadFormCodes(CADODatabase& db, std::vector<CString>& codes)
{
    CADORecordset rs(db);
    if (!rs.Open("Select * from FormList", TRUE)) return FALSE;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        CString strCode;
        if (!rs.GetFieldValue("Code", strCode)) return FALSE;
        codes.push_back(strCode);
    }
    return TRUE;
}

// One form layout table per FormList row; FALSE at the first that cannot be
// made (shown).
BOOL CreateFormTables(CADODatabase& db)
{
    std::vector<CString> codes;
    if (!ReadFormCodes(db, codes)) return FALSE;
    for (const CString& strCode : codes)
    {
        const CString strSql = CAccountSchema::FormLayoutTableSql(strCode);
        if (strSql.IsEmpty())
        {
            db.ReportComError(DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                                        "Form code is not a plain name: " + strCode),
                              "CAccountCreator::CreateTables", strCode);
            return FALSE;
        }
        if (!db.Execute(strSql, TRUE)) return FALSE;
    }
    return TRUE;
}

// Rolls the creation's transaction back when it is still open (a failed
// commit has already ended it). Shows nothing: the failure that led here
// has been shown, and the caller removes the account.
void RollBackCreation(const ConnectionPtr& pConnection, int nLevel)
{
    if (!pConnection || nLevel <= 0) return;
    try
    {
        while (pConnection->GetTransactionLevel() >= nLevel)
            pConnection->RollbackTrans();
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, "CAccountCreator::CreateTables", "rollback");
    }
}

// The version test on a connection: TRUE for this program's version.
BOOL TestAccountVersion(const ConnectionPtr& pConnection)
{
    RecordsetPtr pSet = OpenSetOn(pConnection, "Select AccountVer From UserInfo");
    if (!pSet) return FALSE;
    const int nVersion = GetFieldInt(pSet, "AccountVer");
    CloseSet(pSet);
    if (nVersion == CAccountCreator::kAccountVersion) return TRUE;
    CString strText;
    if (nVersion < CAccountCreator::kAccountVersion)
        strText.Format(TranslateText("The account version(%d) is lower than the application "
                                     "version(%d)! You should update your account to be continue."),
                       nVersion, CAccountCreator::kAccountVersion);
    else
        strText.Format(TranslateText("The application version(%d) is lower than the account "
                                     "version(%d)! You should update your application to be "
                                     "continue."),
                       CAccountCreator::kAccountVersion, nVersion);
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
} // namespace

BOOL CAccountCreator::CreateAccount(const CString& strDBType, const CString& strServerName,
                                    const CString& strServerAcc, const CString& strServerPass,
                                    const CString& strDBName, const CString& strUserName,
                                    const CString& strUserPass, BOOL bAsk)
{
    CWaitCursor wait;
    const BOOL bConfirmed = m_bOverwriteConfirmed;
    m_bOverwriteConfirmed = FALSE;
    if (!bConfirmed && !CCreateMDB::CreateAccount(strDBType, strServerName, strServerAcc,
                                                  strServerPass, strDBName, strUserName,
                                                  strUserPass, bAsk))
        return FALSE;
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    // The account is made on a connection of its own: the account open on
    // the program's connection stays open until the new one exists, and a
    // failure leaves it as it was.
    {
        CADODatabase made;
        if (!CreateDatabase(made, strDBType, strServerName, strServerAcc, strServerPass, strDBName,
                            strUserName, strUserPass, bAsk))
            return FALSE;
    }
    if (m_beforeSwitch) m_beforeSwitch();
    if (!Connect(pApp->GetDatabase(), strServerName, strServerAcc, strServerPass, strDBName,
                 strDBType))
        return FALSE;
    CString strText;
    strText.Format(TranslateText("Success To Create Account %s!"), strDBName.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CAccountCreator::ConfirmOverwrite(const CString& strDBType, const CString& strDBName)
{
    m_bOverwriteConfirmed = CCreateMDB::CreateAccount(strDBType, CString(), CString(), CString(),
                                                      strDBName, CString(), CString(), TRUE);
    return m_bOverwriteConfirmed;
}

BOOL CAccountCreator::CheckVersion()
{
    CDBWinApp* pApp = GetDBApp();
    return pApp ? TestAccountVersion(pApp->GetConnection()) : FALSE;
}

BOOL CAccountCreator::CheckVersion(const CString& strServerName, const CString& strServerAcc,
                                   const CString& strServerPass, const CString& strDBName,
                                   const CString&, const CString&, const CString& strDBType)
{
    const ConnectionPtr pConnection =
        OpenConnection(strDBType, strServerName, strServerAcc, strServerPass, strDBName);
    return pConnection ? TestAccountVersion(pConnection) : FALSE;
}

BOOL CAccountCreator::CreateDatabase(CADODatabase& db, const CString& strDBType,
                                     const CString& strServerName, const CString& strServerAcc,
                                     const CString& strServerPass, const CString& strDBName,
                                     const CString& strUserName, const CString& strUserPass, BOOL)
{
    CWaitCursor wait;
    const bool bServer = Upper(strDBType) == kServerType;
    CString strLead;
    strLead.Format(TranslateText("Account %s was not created."), strDBName.GetString());
    const CDatabaseErrorLead lead(strLead);
    CMadeAccount made;
    try
    {
        BOOL bMade = FALSE;
        if (bServer)
            bMade = CheckDatabaseName(db, strDBName, "CAccountCreator::CreateDatabase") &&
                    CreateServerDatabase(db, ServerConnectionString(strServerName), strServerAcc,
                                         strServerPass, strDBName, made);
        else
            bMade = CreateFileDatabase(db, FileConnectionString(strDBName), strServerAcc,
                                       strServerPass, strDBName, made);
        if (bMade && CreateTables(db, strUserName, strUserPass)) return TRUE;
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CAccountCreator::CreateDatabase", strDBName);
    }
    catch (const CException&)
    {
        AfxMessageBox(TranslateText("Unknown ERROR!"), MB_OK | MB_ICONEXCLAMATION);
    }
    catch (const std::exception&)
    {
        AfxMessageBox(TranslateText("Unknown ERROR!"), MB_OK | MB_ICONEXCLAMATION);
    }
    RemoveMade(db, made);
    return FALSE;
}

BOOL CAccountCreator::CreateTables(CADODatabase& db, const CString& strUserName,
                                   const CString& strUserPass)
{
    CWaitCursor wait;
    // Tables, seed rows, templates and layouts go in together: one
    // transaction, so a failure half-way leaves none of them, and the engine
    // writes the new account to disk once instead of once per statement.
    const ConnectionPtr pConnection = db.GetConnection();
    int nLevel = 0;
    try
    {
        if (!pConnection) _com_issue_error(E_POINTER);
        nLevel = pConnection->BeginTrans();
        const CDBWinApp* pApp = GetDBApp();
        const CAccountSeedValues seed = CAccountSeedValues::ForToday(
            strUserName, strUserPass, pApp ? pApp->GetAppName() : CString(),
            pApp ? pApp->GetVersionStyle() : CString());
        BOOL bDone = TRUE;
        for (const CAccountScriptStep& step : CAccountSchema::BuildCreationScript(seed))
        {
            bDone = step.kind == CAccountScriptStep::Kind::FormTables
                        ? CreateFormTables(db)
                        : db.Execute(step.strSql, step.params, TRUE);
            if (!bDone) break;
        }
        bDone = bDone && ImportReportTemplates(db, 0) && ImportReportTemplates(db, 1) &&
                InsertFormLayouts(db);
        if (bDone)
        {
            pConnection->CommitTrans();
            return TRUE;
        }
    }
    catch (const _com_error& e)
    {
        ReportComError(e, "CAccountCreator::CreateTables", "");
    }
    catch (const CException&)
    {
        AfxMessageBox(TranslateText("*** 不可知的错误! ***"), MB_OK | MB_ICONEXCLAMATION);
    }
    catch (const std::exception&)
    {
        AfxMessageBox(TranslateText("*** 不可知的错误! ***"), MB_OK | MB_ICONEXCLAMATION);
    }
    RollBackCreation(pConnection, nLevel);
    return FALSE;
}

BOOL CAccountCreator::ImportReportTemplates(CADODatabase& db, int nFlag)
{
    const CLanguageTable& lang = GetLangTable();
    const CString strFolder = nFlag == 0 ? GetLangPath() + "Report/"
                                         : AfxGetUserFolder() + lang.GetLangRoot() +
                                               lang.GetLangSubFolder() + "ExtReport/";
    const CString strTable = nFlag == 0 ? "_vqys_ReportTemplateList" : "_vqys_CustomReportList";
    if (!db.Execute("DELETE FROM " + strTable, TRUE)) return FALSE;

    CStringArray files;
    FindFilesByExt(strFolder, "*.rpt", files, FALSE, FALSE);
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
    {
        CString strDir, strTitle, strExt;
        SplitPath(files[i], strDir, strTitle, strExt);
        if (!db.Execute("INSERT INTO " + strTable + "(Title) VALUES(" + SqlQuote(strTitle) + ")",
                        TRUE))
            return FALSE;
        if (!VQSaveBLOB2DB(db, "SELECT * FROM " + strTable + " WHERE Title=" + SqlQuote(strTitle),
                           "LayOut", files[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL CAccountCreator::InsertFormLayouts(CADODatabase& db)
{
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (!db.Execute(row.strInsert, TRUE)) return FALSE;
    return TRUE;
}
