// CCreateMDB: the program's way to an account as a whole. It connects the
// application's connection to an account and logs an employee in against the
// account's Empl table, loads the employee's rights blocks into the
// application object, logs out, opens a separate connection of its own and
// deletes an account. ReloadUserAllowment reloads the logged-in employee's
// rights after the employee's own record was saved.
//
// An "ACCESS" account is an SQLite file (the DB name is its path); an
// "SQLSERVER" account is a database on a PostgreSQL server (server name
// host[:port], server account the role). The server account and password go
// to the connection beside its connection string, never into it.
//
// The login query takes the typed login text as bound values, and the
// password is checked with VerifyPassword against the stored hash. Every
// right goes only to the employee found and authenticated whose Code is
// "admin" (any case, as codes compare). Logout and the start of every OpenDB
// leave nobody logged in: user code, user name and both rights blocks are
// cleared, so a failed login never leaves an earlier user's rights behind.
//
// Database names are checked to be plain names before they go into USE or
// DROP DATABASE. The object holds no state of its own; everything is in the
// application object.
#pragma once

#include "platform/data/Connection.h"

class CADODatabase;
class CDBWinApp;

// The settings of a server account's TLS in the settings file: libpq's
// sslmode ("prefer" when missing; "verify-full" checks the server's
// certificate and name) and the file of root certificates to verify with.
inline constexpr const char* kLoginSection = "Login";
inline constexpr const char* kSslModeKey = "SQLSERVER_SSLMode";
inline constexpr const char* kSslRootCertKey = "SQLSERVER_SSLRootCert";

class CCreateMDB
{
public:
    CCreateMDB() = default;
    virtual ~CCreateMDB() = default;
    CCreateMDB(const CCreateMDB&) = delete;
    CCreateMDB& operator=(const CCreateMDB&) = delete;

    // For an "ACCESS" account (any case) whose file exists, asks whether to
    // overwrite it; No gives FALSE. Every other case gives TRUE. The account
    // creator overrides it with the whole creation and calls this first.
    // strUserPass is the first employee's password in its stored form.
    virtual BOOL CreateAccount(const CString& strDBType, const CString& strServerName,
                               const CString& strServerAcc, const CString& strServerPass,
                               const CString& strDBName, const CString& strUserName,
                               const CString& strUserPass, BOOL bAsk);
    // The account-version test on the open application connection, called
    // by OpenDB right after connecting. TRUE here; the account creator tests
    // the version.
    virtual BOOL CheckVersion();

    // Opens the connection wrapper on the account: "SQLSERVER" (any case)
    // opens the server and switches to the database, anything else opens the
    // file. A file account whose file is missing or cannot be read gives
    // FALSE after CanReadAccountFile's message (nothing shown without
    // bShowErrors). FALSE after the wrapper's error and "Can't connect to SQL
    // Server! ..." when the open fails, or after the wrapper's error (the
    // connection then closed) when the database cannot be used. Without
    // bShowErrors nothing is shown: the provider's errors go to the log and
    // the caller tells the user.
    BOOL Connect(CADODatabase& db, const CString& strServerName, const CString& strServerAcc,
                 const CString& strServerPass, const CString& strDBName, const CString& strDBType,
                 BOOL bShowErrors = TRUE);

    // Connects the application's connection, tests the account version and
    // logs in the employee whose Code or Name is the login text, checking the
    // typed password against the stored one. On success the application
    // object holds the employee's code, name and rights blocks and the
    // connection settings (the server password is not kept). An account
    // without an Empl table opens without a login and with nobody logged in.
    // A failed login shows "User name or Password is wrong! Please try
    // again." and, like every other failure, gives FALSE with the
    // connection closed and nobody logged in.
    BOOL OpenDB(const CString& strServerName, const CString& strServerAcc,
                const CString& strServerPass, const CString& strDBName, const CString& strLogin,
                const CString& strPassword, const CString& strDBType);

    // A new connection of its own, open on the account ("SQLSERVER" or
    // "ACCESS", any case; any other type gives a connection that is not
    // open). Empty after CanReadAccountFile's message for a file account
    // whose file is missing or cannot be read, after "Can't connect to SQL
    // Server! ..." when the open fails, or after the error when the database
    // cannot be used. Releasing the last reference closes it.
    ConnectionPtr OpenConnection(const CString& strDBType, const CString& strServerName,
                                 const CString& strServerAcc, const CString& strServerPass,
                                 const CString& strDBName);

    // Whether the file is an account this program can read: it opens as a
    // database and holds the UserInfo row with its version. Shows nothing;
    // FALSE for a missing file, a file of another kind and a damaged one.
    static BOOL IsAccountFile(const CString& strPath);

    // FALSE, after a message naming the file ("The account file %s does not
    // exist." or "... cannot be read.") and a line in the program's log,
    // when the account file is missing, a folder, or cannot be opened for
    // reading: a file that is not there is said as such, never as a server
    // that cannot be reached.
    static BOOL CanReadAccountFile(const CString& strPath);

    // Drops the server database, on the application's connection, which
    // stays open on the server's maintenance database. FALSE (shown) when
    // the server cannot be reached or the drop fails.
    BOOL DeleteSQLServerDB(const CString& strServerName, const CString& strServerAcc,
                           const CString& strServerPass, const CString& strDBName);
    // Deletes the account file (and any journal the engine left beside it,
    // and the hold file of its code holds).
    // Non-zero when the file was deleted; nothing is shown when it was not.
    BOOL DeleteAccessDB(const CString& strPath);

    // Closes the application's connection and leaves nobody logged in: both
    // rights blocks zero; server name, account, password, DB name, user code
    // and user name empty. The DB type stays. Returns TRUE.
    BOOL Logout();

protected:
    // "Provider=SQLite;Data Source=<path>;", the path in double quotes when
    // it holds a ';' or blanks at its ends.
    static CString FileConnectionString(const CString& strPath);
    // "Provider=PostgreSQL;Data Source=<server>;": the server's maintenance
    // database, from where "USE <db>" reaches the account; then "SSL Mode"
    // and "SSL Root Cert" when the settings file names them (section
    // "Login", keys kSslModeKey and kSslRootCertKey).
    static CString ServerConnectionString(const CString& strServerName);
    // TRUE when the database name is a plain name (letter or '_' first, then
    // letters, digits and '_'); otherwise shows the refusal through the
    // wrapper's error report with the operation's name and gives FALSE.
    static BOOL CheckDatabaseName(CADODatabase& db, const CString& strDBName,
                                  LPCTSTR lpszOperation);
};

// The statement work tables (StkAccList, RevAccList, PayAccList) hold the
// one statement a user is looking at. Each connection of the program gets
// its own: a temporary table of the same name and columns, which shadows
// the account's table for that connection alone, so two stations never
// overwrite each other's row. The reports read through the program's
// connection and see its row; another connection (the designer's) sees the
// account's own, empty table. OpenDB calls it after every open; FALSE
// when a table could not be made (shown, or only logged without
// bShowErrors).
BOOL OpenStatementTables(CADODatabase& db, BOOL bShowErrors = TRUE);

// Makes the indexes of the account's table script that the account lacks,
// each on a table it holds, so an account made before an index joined the
// script gets it at its next open (a database a report template names,
// without the account's tables, gets none). An index that exists already is
// left as it is, so an account that has them all runs no statement but the
// two catalogue reads. A failure is logged and the open goes on: an index
// only makes reads quicker, and an account whose file or role may not make
// one (a read-only file, a role that does not own the tables) opens as it
// did; the next open tries again. OpenDB calls it after every login. TRUE
// when the account has every index afterwards.
BOOL AddMissingIndexes(CADODatabase& db);

// Adds the tables later versions of the account script made that an
// account of the same version made before them lacks: every produce and
// outsourcing order keeps the bill of materials it was checked with
// (ProduceOrderBOM), and the orders already checked, finished or stopped
// get their products' bill as it stands at the upgrade, the best record
// left of it. Table and rows go in one transaction; a failure is logged and
// the open goes on (the next open tries again). OpenDB calls it after every
// login. TRUE when the account has every such table afterwards.
BOOL AddMissingTables(CADODatabase& db);

// Makes the table of codes noted for pages being made (PendingPage) in an
// account from before it; OpenDB then looks for the lines of pages never
// saved under every code once. FALSE (logged) when it could not be made.
BOOL AddPendingPageTable(CADODatabase& db);

// Adds the columns later versions of the account script gave a table that an
// account of the same version made before them lacks: an outsourced
// receipt's line keeps the material value it brought in (InOutDtl.MateValue),
// and the lines of receipts checked before get the value their check
// reckoned; a lot keeps its step goods' value apart (MateLot.StepTotal and
// StepPrice), and a lot that holds step goods gets the value the checked
// pages naming them at their work procedure brought in less what they took
// out (between 0 and the lot's total), its finished goods the rest.
// Columns and values go in one transaction; a failure is logged and the
// open goes on (the next open tries again). OpenDB calls it after every
// login. TRUE when the account has every such column afterwards.
BOOL AddMissingColumns(CADODatabase& db);

// The statement that gives the checked outsourced receipts of an account made
// before their lines kept their material value the value their check brought
// in: their quantity's share of what the order's checked outsourcing issues
// sent, over the order's quantity (the rule the check then followed).
extern const char* const kFillOutsourcedMateValue;

// The statements, in order, that give the lots of an account made before
// lots kept their step goods apart their step goods' value and the prices
// that follow from it.
extern const char* const kFillLotStepValues[5];

// Copies a stored rights block into a block of nSize bytes: a binary value
// keeps its bytes, any other value gives the bytes of its text; what the
// value does not cover (all of it for NULL) is zero.
void LoadRightsBlock(const _variant_t& value, BYTE* pBlock, size_t nSize);

// Reloads the rights blocks of the logged-in employee from the Empl row with
// that code, as stored (the all-rights rule of the login is not applied); no
// row leaves the blocks as they are. FALSE without an application object or
// when the row cannot be read (shown); TRUE otherwise.
BOOL ReloadUserAllowment(const CString& strUserCode);
