// Connecting to an account, the employee login and its rights blocks,
// logout and deleting an account.
#include "account/CreateMDB.h"

#include "account/AccountSchema.h"

#include "account/Password.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "common/business/PageLines.h"
#include "common/db/Catalogue.h"
#include "common/db/DatabaseError.h"
#include "common/db/ADODatabase.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/DataError.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>

#include <unistd.h>
#include <utility>

namespace
{
constexpr const char* kMdbServerType = "SQLSERVER";
constexpr const char* kFileType = "ACCESS";
// The employee's login row: its code or its name is the login text.
constexpr const char* kLoginQuery =
    "Select Code,Name,EmplPass,Allowment,StockAllowment From Empl Where Code=? Or Name=? ";
// The rights of the employee of a code (by code only: another employee's
// name may equal the code).
constexpr const char* kNetworkFileText =
    "This account file lies on a network file system, where its locking is not safe: "
    "let only one computer use it at a time.";
// Said once at the login: the account can be looked at, but every save
// would fail.
constexpr const char* kReadOnlyText =
    "This account is read-only: you can look at its data, but nothing can be saved in it.";
constexpr const char* kRightsQuery = "Select Allowment,StockAllowment From Empl Where Code=?";
// The employee whose code this is holds every right.
constexpr const char* kAllRightsCode = "admin";

CString Uppercased(CString str)
{
    str.MakeUpper();
    return str;
}

// Nobody logged in: no user and no rights.
void ClearLogin(CDBWinApp& app)
{
    app.SetUserCode(CString());
    app.SetUserName(CString());
    std::fill_n(app.GetAllowment(), app.GetAllowmentSize(), BYTE(0));
    std::fill_n(app.GetStockAllowment(), app.GetStockAllowmentSize(), BYTE(0));
}

void ShowMessage(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// What the user is told when the server or the file cannot be reached.
CString CantConnectText()
{
    return TranslateText(
        "Can't connect to SQL Server! May be the server is closed OR the network is invalid!");
}

// Reads the login row into the application object: code, name and rights.
// Throws the data layer's error when a field cannot be read.
void TakeLoginRow(Recordset& row, CDBWinApp& app)
{
    const CString strCode = static_cast<CString>(row.GetCollect("Code"));
    const _variant_t& name = row.GetCollect("Name");
    const CString strName = name.IsNullOrEmpty() ? CString() : static_cast<CString>(name);
    if (strCode.CompareNoCase(kAllRightsCode) == 0)
    {
        std::fill_n(app.GetAllowment(), app.GetAllowmentSize(), BYTE(0xFF));
        std::fill_n(app.GetStockAllowment(), app.GetStockAllowmentSize(), BYTE(0xFF));
    }
    else
    {
        LoadRightsBlock(row.GetCollect("Allowment"), app.GetAllowment(), app.GetAllowmentSize());
        LoadRightsBlock(row.GetCollect("StockAllowment"), app.GetStockAllowment(),
                        app.GetStockAllowmentSize());
    }
    app.SetUserCode(strCode);
    app.SetUserName(strName);
}

// Looks up the login text and checks the password on the first row found.
// FALSE after the message (or the recordset's error) when nobody matches.
BOOL LogIn(CADODatabase& db, CDBWinApp& app, const CString& strLogin, const CString& strPassword)
{
    RecordsetPtr pSet = OpenSet(kLoginQuery, {_variant_t(strLogin), _variant_t(strLogin)}, &db);
    if (!pSet) return FALSE;
    BOOL bMatch = FALSE;
    if (!pSet->IsEOF())
    {
        const _variant_t& stored = pSet->GetCollect("EmplPass");
        bMatch =
            !stored.IsNullOrEmpty() && VerifyPassword(static_cast<CString>(stored), strPassword);
    }
    if (!bMatch)
    {
        CloseSet(pSet);
        ShowMessage(TranslateText("User name or Password is wrong! Please try again."));
        return FALSE;
    }
    TakeLoginRow(*pSet, app);
    CloseSet(pSet);
    return TRUE;
}
} // namespace

void LoadRightsBlock(const _variant_t& value, BYTE* pBlock, size_t nSize)
{
    std::fill(pBlock, pBlock + nSize, BYTE(0));
    if (value.IsNullOrEmpty()) return;
    std::vector<BYTE> bytes;
    if (value.vt == (VT_ARRAY | VT_UI1))
        bytes = value.GetBytes();
    else
    {
        const std::string text = static_cast<CString>(value).str();
        bytes.assign(text.begin(), text.end());
    }
    std::copy_n(bytes.begin(), std::min(bytes.size(), nSize), pBlock);
}

namespace
{
// A value of a connection string, in double quotes when it holds a ';' or
// blanks at its ends.
CString ConnectionValue(const CString& strValue)
{
    const std::string& value = strValue.str();
    const bool bQuote = value.find(';') != std::string::npos ||
                        (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    return bQuote ? "\"" + strValue + "\"" : strValue;
}
} // namespace

CString CCreateMDB::FileConnectionString(const CString& strPath)
{
    return "Provider=SQLite;Data Source=" + ConnectionValue(strPath) + ";";
}

CString CCreateMDB::ServerConnectionString(const CString& strServerName)
{
    CString strConnection = "Provider=PostgreSQL;Data Source=" + strServerName + ";";
    // The server's TLS, as the program's settings file names it for server
    // accounts; without it the connection prefers TLS and takes the server
    // unverified. A value holding a double quote cannot be written into the
    // string and is left out, so the default holds.
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return strConnection;
    CIniFile& ini = pApp->GetIniFile();
    const CString strMode = ini.GetString(kLoginSection, kSslModeKey, "").Trim();
    const CString strRootCert = ini.GetString(kLoginSection, kSslRootCertKey, "").Trim();
    if (!strMode.IsEmpty() && strMode.Find('"') < 0)
        strConnection += "SSL Mode=" + ConnectionValue(strMode) + ";";
    if (!strRootCert.IsEmpty() && strRootCert.Find('"') < 0)
        strConnection += "SSL Root Cert=" + ConnectionValue(strRootCert) + ";";
    return strConnection;
}

BOOL CCreateMDB::CheckDatabaseName(CADODatabase& db, const CString& strDBName,
                                   LPCTSTR lpszOperation)
{
    if (SqlIsPlainName(strDBName)) return TRUE;
    db.ReportComError(DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                                "The database name is not a plain name (a letter or '_' first, "
                                "then letters, digits and '_'): " +
                                    strDBName),
                      lpszOperation, strDBName);
    return FALSE;
}

BOOL CCreateMDB::CreateAccount(const CString& strDBType, const CString&, const CString&,
                               const CString&, const CString& strDBName, const CString&,
                               const CString&, BOOL)
{
    if (Uppercased(strDBType) != kFileType || !FileExists(strDBName)) return TRUE;
    CString strAsk;
    strAsk.Format(
        TranslateText("Account(%s) is exist, Are you sure to OVERWRITE it? If you overwrite "
                      "it, datas will be delete ALL. Are you SURE to overwrite it?"),
        strDBName.GetString());
    // Overwriting takes a deliberate Yes: Enter answers No.
    return AfxMessageBox(strAsk, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

BOOL CCreateMDB::CheckVersion()
{
    return TRUE;
}

BOOL CCreateMDB::CanReadAccountFile(const CString& strPath)
{
    std::error_code ec;
    const std::filesystem::path path(strPath.GetString());
    const char* pszText = nullptr;
    if (!std::filesystem::exists(path, ec))
        pszText = "The account file %s does not exist.";
    else if (std::filesystem::is_directory(path, ec) || !std::ifstream(path).is_open())
        pszText = "The account file %s cannot be read.";
    if (!pszText) return TRUE;
    CString strText;
    strText.Format(TranslateText(pszText).GetString(), strPath.GetString());
    CString strLogged;
    strLogged.Format(pszText, strPath.GetString());
    LogFailure("CCreateMDB::CanReadAccountFile", strLogged);
    ShowMessage(strText);
    return FALSE;
}

BOOL CCreateMDB::Connect(CADODatabase& db, const CString& strServerName,
                         const CString& strServerAcc, const CString& strServerPass,
                         const CString& strDBName, const CString& strDBType, BOOL bShowErrors)
{
    const bool bServer = Uppercased(strDBType) == kMdbServerType;
    // As after any failed open, the connection is closed.
    if (!bServer && bShowErrors && !CanReadAccountFile(strDBName))
    {
        db.Close();
        return FALSE;
    }
    if (bServer && !SqlIsPlainName(strDBName) && !bShowErrors) return FALSE;
    if (bServer && !CheckDatabaseName(db, strDBName, "CCreateMDB::OpenDB")) return FALSE;
    const CString strConnection =
        bServer ? ServerConnectionString(strServerName) : FileConnectionString(strDBName);
    if (!db.Open(strConnection, strServerAcc, strServerPass, bShowErrors))
    {
        if (bShowErrors) ShowMessage(CantConnectText());
        return FALSE;
    }
    if (bServer && !db.Execute("USE " + strDBName, bShowErrors))
    {
        db.Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CCreateMDB::OpenDB(const CString& strServerName, const CString& strServerAcc,
                        const CString& strServerPass, const CString& strDBName,
                        const CString& strLogin, const CString& strPassword,
                        const CString& strDBType)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    CWaitCursor wait;
    ClearLogin(*pApp);
    CADODatabase& db = pApp->GetDatabase();
    if (!Connect(db, strServerName, strServerAcc, strServerPass, strDBName, strDBType))
        return FALSE;
    if (!CheckVersion())
    {
        db.Close();
        return FALSE;
    }
    try
    {
        // A database without employees (one a report template names) opens
        // without a login.
        if (IsTableExist(db, "Empl") && !LogIn(db, *pApp, strLogin, strPassword))
        {
            db.Close();
            return FALSE;
        }
    }
    catch (const _com_error& e)
    {
        ClearLogin(*pApp);
        db.Close();
        ReportComError(e, "CCreateMDB::OpenDB", strLogin);
        return FALSE;
    }
    // An account without the work tables (a database a report template
    // names) opens without them. A read-only account opens for reading: a
    // server that keeps the session read-only refuses even temporary
    // tables, and that failure is only logged (the statements that need
    // them then fail as every save does, and the user is told why below).
    const bool bReadOnly = db.GetConnection()->IsReadOnly();
    if (IsTableExist(db, "StkAccList") && !OpenStatementTables(db, !bReadOnly) && !bReadOnly)
    {
        ClearLogin(*pApp);
        db.Close();
        return FALSE;
    }
    AddMissingTables(db);
    AddMissingIndexes(db);
    AddMissingColumns(db);
    // Lines of pages a program never saved before it ended belong to no
    // page: they go before anyone sees or counts them. They can stand only
    // under the codes noted for pages being made; an account from before
    // that note gets its table, and is looked through under every code once.
    if (!bReadOnly && IsTableExist(db, "InOutDtl"))
    {
        if (IsTableExist(db, "PendingPage"))
            RemoveLinesWithoutPage(LeftLines::Noted);
        else if (AddPendingPageTable(db))
            RemoveLinesWithoutPage(LeftLines::EveryCode);
    }
    // SQLite's locking is not safe over a network file system: the user is
    // told once, and decides.
    if (Uppercased(strDBType) != "SQLSERVER" && AfxIsOnNetworkFileSystem(strDBName))
        AfxMessageBox(TranslateText(kNetworkFileText), MB_OK | MB_ICONINFORMATION);
    if (bReadOnly)
        AfxMessageBox(TranslateText(kReadOnlyText), MB_OK | MB_ICONINFORMATION);
    pApp->SetDBType(Uppercased(strDBType));
    pApp->SetServerName(strServerName);
    // Kept as given: a PostgreSQL role name is case-sensitive, and the
    // account is reconnected with it.
    pApp->SetServerAcc(strServerAcc);
    pApp->SetDBName(strDBName);
    return TRUE;
}

ConnectionPtr CCreateMDB::OpenConnection(const CString& strDBType, const CString& strServerName,
                                         const CString& strServerAcc, const CString& strServerPass,
                                         const CString& strDBName)
{
    CWaitCursor wait;
    const CString strType = Uppercased(strDBType);
    auto pConnection = std::make_shared<Connection>();
    try
    {
        if (strType == kMdbServerType)
        {
            if (!SqlIsPlainName(strDBName))
                throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                                "The database name is not a plain name (a letter or '_' first, "
                                "then letters, digits and '_'): " +
                                    strDBName);
            pConnection->Open(ServerConnectionString(strServerName), strServerAcc, strServerPass);
        }
        else if (strType == kFileType)
        {
            if (!CanReadAccountFile(strDBName)) return nullptr;
            pConnection->Open(FileConnectionString(strDBName), strServerAcc, strServerPass);
        }
    }
    catch (const DataError& e)
    {
        if (e.Kind() == DataErrorKind::Refused)
            ReportComError(e, "CCreateMDB::OpenConnection", strDBName);
        else
            ShowMessage(CantConnectText());
        return nullptr;
    }
    if (strType == kMdbServerType && !ExecuteSQLOn(pConnection, "USE " + strDBName, TRUE))
        return nullptr;
    return pConnection;
}

BOOL CCreateMDB::IsAccountFile(const CString& strPath)
{
    if (!FileExists(strPath)) return FALSE;
    try
    {
        auto pConnection = std::make_shared<Connection>();
        pConnection->Open(FileConnectionString(strPath));
        Recordset set;
        set.Open("Select AccountVer From UserInfo", pConnection, adOpenStatic, adLockReadOnly,
                 adCmdText);
        return !set.IsEOF();
    }
    catch (const _com_error&)
    {
        return FALSE;
    }
}

BOOL CCreateMDB::DeleteSQLServerDB(const CString& strServerName, const CString& strServerAcc,
                                   const CString& strServerPass, const CString& strDBName)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    CWaitCursor wait;
    CADODatabase& db = pApp->GetDatabase();
    if (!CheckDatabaseName(db, strDBName, "CCreateMDB::DeleteSQLServerDB")) return FALSE;
    if (!db.Open(ServerConnectionString(strServerName), strServerAcc, strServerPass, TRUE))
    {
        ShowMessage(CantConnectText());
        return FALSE;
    }
    if (!db.Execute("USE Master", TRUE)) return FALSE;
    return db.Execute("Drop Database " + strDBName, TRUE);
}

BOOL CCreateMDB::DeleteAccessDB(const CString& strPath)
{
    CWaitCursor wait;
    if (::unlink(strPath) != 0) return FALSE;
    // A journal left beside the file by an interrupted write would be taken
    // for the journal of a new account made at the same path later; the
    // hold file of the code holds belongs to the account as well.
    for (const char* pszSuffix : {"-journal", "-wal", "-shm", "-holds"})
        ::unlink(strPath + pszSuffix);
    return TRUE;
}

BOOL CCreateMDB::Logout()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return TRUE;
    pApp->GetDatabase().Close();
    ClearLogin(*pApp);
    pApp->SetServerName(CString());
    pApp->SetServerAcc(CString());
    pApp->SetServerPass(CString());
    pApp->SetDBName(CString());
    return TRUE;
}

BOOL ReloadUserAllowment(const CString& strUserCode)
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return FALSE;
    RecordsetPtr pSet = OpenSet(kRightsQuery, {_variant_t(strUserCode)});
    if (!pSet) return FALSE;
    try
    {
        if (!pSet->IsEOF())
        {
            LoadRightsBlock(pSet->GetCollect("Allowment"), pApp->GetAllowment(),
                            pApp->GetAllowmentSize());
            LoadRightsBlock(pSet->GetCollect("StockAllowment"), pApp->GetStockAllowment(),
                            pApp->GetStockAllowmentSize());
        }
    }
    catch (const _com_error& e)
    {
        CloseSet(pSet);
        ReportComError(e, "ReloadUserAllowment", strUserCode);
        return FALSE;
    }
    CloseSet(pSet);
    return TRUE;
}

BOOL OpenStatementTables(CADODatabase& db, BOOL bShowErrors)
{
    for (const char* pszTable : {"StkAccList", "RevAccList", "PayAccList"})
    {
        CString strSql = CAccountSchema::TableSql(pszTable);
        if (strSql.IsEmpty()) continue;
        strSql.Replace("CREATE TABLE ", "CREATE TEMP TABLE ");
        if (!db.Execute(strSql, bShowErrors)) return FALSE;
    }
    return TRUE;
}

const char* const kFillOrderBills =
    "INSERT INTO ProduceOrderBOM(ProduceOrderCode, ProdCode, WP, MateCode, Qty, WasteRate) "
    "SELECT DISTINCT ProduceOrderDtl.ProduceOrderCode, BOM.ProdCode, BOM.WP, BOM.MateCode, "
    "BOM.Qty, BOM.WasteRate FROM (ProduceOrderDtl INNER JOIN ProduceOrder ON "
    "ProduceOrderDtl.ProduceOrderCode=ProduceOrder.Code) INNER JOIN BOM ON "
    "BOM.ProdCode=ProduceOrderDtl.MateCode WHERE ProduceOrder.Checked<>0";

BOOL AddMissingTables(CADODatabase& db)
{
    const ConnectionPtr& pConnection = db.GetConnection();
    if (!pConnection) return FALSE;
    constexpr const char* kOperation = "AddMissingTables";
    try
    {
        if (!IsTableExist(db, "ProduceOrder") || IsTableExist(db, "ProduceOrderBOM")) return TRUE;
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, kOperation, "the catalogue");
        return FALSE;
    }
    // The table and the bills of the orders already checked go in together:
    // an order left without its rows would be judged by the bill as it is
    // on the day it is read.
    CString strSql = CAccountSchema::TableSql("ProduceOrderBOM");
    try
    {
        pConnection->BeginTrans();
        try
        {
            pConnection->Execute(strSql);
            strSql = kFillOrderBills;
            pConnection->Execute(strSql);
            pConnection->CommitTrans();
        }
        catch (...)
        {
            pConnection->RollbackTrans();
            throw;
        }
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, kOperation, strSql);
        return FALSE;
    }
    return TRUE;
}

BOOL AddPendingPageTable(CADODatabase& db)
{
    const ConnectionPtr& pConnection = db.GetConnection();
    if (!pConnection) return FALSE;
    const CString strSql = CAccountSchema::TableSql("PendingPage");
    try
    {
        pConnection->Execute(strSql);
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, "AddPendingPageTable", strSql);
        return FALSE;
    }
    return TRUE;
}

BOOL AddMissingIndexes(CADODatabase& db)
{
    const ConnectionPtr& pConnection = db.GetConnection();
    if (!pConnection) return FALSE;
    constexpr const char* kOperation = "AddMissingIndexes";
    std::vector<CString> tables;
    std::vector<CString> indexes;
    try
    {
        tables = ListTables(pConnection);
        indexes = ListIndexes(pConnection);
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, kOperation, "the catalogue");
        return FALSE;
    }
    // The engines keep names in their own case (PostgreSQL lowers them).
    const auto holds = [](const std::vector<CString>& names, const CString& strName)
    {
        return std::any_of(names.begin(), names.end(),
                           [&](const CString& strHeld)
                           { return strHeld.CompareNoCase(strName) == 0; });
    };
    BOOL bAll = TRUE;
    for (const CAccountIndex& index : CAccountSchema::GetIndexes())
    {
        if (holds(indexes, index.strName) || !holds(tables, index.strTable)) continue;
        try
        {
            pConnection->Execute(index.strSql);
        }
        catch (const _com_error& e)
        {
            LogDatabaseError(e, kOperation, index.strSql);
            bAll = FALSE;
        }
    }
    return bAll;
}

const char* const kFillOutsourcedMateValue =
    "UPDATE InOutDtl SET MateValue=COALESCE(InOutDtl.Qty*(SELECT SUM(d.Qty*d.Price) FROM "
    "InOutDtl d INNER JOIN InOut i ON d.InOutCode=i.Code WHERE i.TypeCode='32768' AND "
    "i.Checked=1 AND i.PageCode=(SELECT r.PageCode FROM InOut r WHERE r.Code=InOutDtl.InOutCode))"
    "/(SELECT SUM(o.Qty) FROM ProduceOrderDtl o WHERE o.ProduceOrderCode=(SELECT r.PageCode FROM "
    "InOut r WHERE r.Code=InOutDtl.InOutCode) HAVING SUM(o.Qty)>0), 0) WHERE InOutCode IN "
    "(SELECT Code FROM InOut WHERE TypeCode='65536' AND Checked=1)";

// The step goods' cells of a lot (o: OnHand), and its finished goods' cells,
// for a statement on MateLot's rows.
#define STEP_CELLS_OF_LOT                                                                          \
    "FROM OnHand o WHERE o.MateCode=MateLot.MateCode AND o.Lot=MateLot.Lot AND "                   \
    "COALESCE(UPPER(o.WP),'') NOT IN ('ALLWP','')"
#define FINISHED_CELLS_OF_LOT                                                                      \
    "FROM OnHand o WHERE o.MateCode=MateLot.MateCode AND o.Lot=MateLot.Lot AND "                   \
    "COALESCE(UPPER(o.WP),'') IN ('ALLWP','')"

const char* const kFillLotStepValues[] = {
    // What the checked pages that name the step goods at their work
    // procedure brought into the lot, less what they took out of it.
    "UPDATE MateLot SET StepTotal=COALESCE((SELECT SUM(CASE WHEN i.TypeCode IN "
    "('16','2048','256') THEN d.Qty*d.Price WHEN i.TypeCode='65536' THEN "
    "d.Qty*d.Price+COALESCE(d.MateValue,0) WHEN i.TypeCode IN "
    "('128','32768','512','131072','1024') THEN -d.Qty*d.Price ELSE 0 END) FROM InOutDtl d "
    "INNER JOIN InOut i ON d.InOutCode=i.Code WHERE i.Checked=1 AND d.MateCode=MateLot.MateCode "
    "AND d.Lot=MateLot.Lot AND COALESCE(UPPER(d.WP),'') NOT IN ('ALLWP','')), 0) WHERE EXISTS "
    "(SELECT o.ID " STEP_CELLS_OF_LOT " AND o.Qty<>0)",
    "UPDATE MateLot SET StepTotal=0 WHERE StepTotal<0",
    "UPDATE MateLot SET StepTotal=CASE WHEN Total>0 THEN Total ELSE 0 END WHERE StepTotal>Total",
    "UPDATE MateLot SET StepPrice=CASE WHEN (SELECT SUM(o.Qty) " STEP_CELLS_OF_LOT
    ")>0 THEN StepTotal/(SELECT SUM(o.Qty) " STEP_CELLS_OF_LOT ") ELSE 0 END, "
    "Price=CASE WHEN (SELECT SUM(o.Qty) " FINISHED_CELLS_OF_LOT ")>0 THEN (Total-StepTotal)/"
    "(SELECT SUM(o.Qty) " FINISHED_CELLS_OF_LOT ") ELSE 0 END WHERE StepTotal<>0",
    "UPDATE Mate SET Price=CASE WHEN (SELECT SUM(o.Qty) FROM OnHand o WHERE o.MateCode=Mate.Code "
    "AND COALESCE(UPPER(o.WP),'') IN ('ALLWP',''))>0 THEN ((SELECT SUM(l.Total) FROM MateLot l "
    "WHERE l.MateCode=Mate.Code)-(SELECT SUM(l.StepTotal) FROM MateLot l WHERE "
    "l.MateCode=Mate.Code))/(SELECT SUM(o.Qty) FROM OnHand o WHERE o.MateCode=Mate.Code AND "
    "COALESCE(UPPER(o.WP),'') IN ('ALLWP','')) ELSE 0 END WHERE Code IN (SELECT MateCode FROM "
    "MateLot WHERE StepTotal<>0)",
};
#undef STEP_CELLS_OF_LOT
#undef FINISHED_CELLS_OF_LOT

namespace
{
// Adds the columns (name and type) to the table when it lacks the first of
// them, with the statements that fill them, in one transaction. TRUE when
// the table holds them afterwards (or does not exist).
BOOL AddColumnsOnce(CADODatabase& db, const char* pszTable,
                    std::initializer_list<std::pair<const char*, const char*>> added,
                    std::initializer_list<const char*> fills)
{
    const ConnectionPtr& pConnection = db.GetConnection();
    if (!pConnection) return FALSE;
    constexpr const char* kOperation = "AddMissingColumns";
    std::vector<CString> columns;
    try
    {
        if (!IsTableExist(db, pszTable)) return TRUE;
        columns = ListColumns(pConnection, pszTable);
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, kOperation, "the catalogue");
        return FALSE;
    }
    const char* pszFirst = added.begin()->first;
    const bool bHolds =
        std::any_of(columns.begin(), columns.end(),
                    [&](const CString& strName) { return strName.CompareNoCase(pszFirst) == 0; });
    if (bHolds) return TRUE;
    CString strSql;
    try
    {
        pConnection->BeginTrans();
        try
        {
            for (const auto& [pszColumn, pszType] : added)
            {
                strSql.Format("ALTER TABLE %s ADD %s %s", pszTable, pszColumn, pszType);
                pConnection->Execute(strSql);
            }
            for (const char* pszFill : fills)
            {
                strSql = pszFill;
                pConnection->Execute(strSql);
            }
            pConnection->CommitTrans();
        }
        catch (...)
        {
            pConnection->RollbackTrans();
            throw;
        }
    }
    catch (const _com_error& e)
    {
        LogDatabaseError(e, kOperation, strSql);
        return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL AddMissingColumns(CADODatabase& db)
{
    // The column and the values its checked pages brought in go in together:
    // an outsourced receipt whose line held 0 would give nothing back at its
    // uncheck.
    const BOOL bLineValues = AddColumnsOnce(db, "InOutDtl", {{"MateValue", "float default 0"}},
                                            {kFillOutsourcedMateValue});
    // A lot's step goods get the value their pages brought them in at, so
    // that their transfer takes that value out of their own part.
    const BOOL bLotSteps = AddColumnsOnce(
        db, "MateLot", {{"StepTotal", "float default 0"}, {"StepPrice", "float default 0"}},
        {kFillLotStepValues[0], kFillLotStepValues[1], kFillLotStepValues[2], kFillLotStepValues[3],
         kFillLotStepValues[4]});
    return bLineValues && bLotSteps;
}
