// Connection: one session with an account database. Opened by connection
// string ("Provider=SQLite;Data Source=<file>;" or
// "Provider=PostgreSQL;Data Source=host[:port];Initial Catalog=<database>;"
// with the server's user and password given beside it), it runs one statement per
// call, nests transactions (savepoints inside the outermost) and reports
// every failure as a DataError carrying the result code, the provider's
// description and the statement.
//
// Statements that differ only in their literal values share one prepared
// statement: the literals are lifted out and bound (SqlLiftLiterals), and
// the shape is adapted and prepared once (StatementCache). Should the bound
// form fail where the written text might not, the text runs as written and
// its result stands, so results and error texts are those of the text.
#pragma once

#include "platform/data/DataError.h"
#include "platform/data/Provider.h"
#include "platform/data/StatementCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database; a missing one is an error and nothing is
    // created. An open connection is closed first.
    void Open(const CString& strConnection, const CString& strUser = CString(),
              const CString& strPassword = CString());
    // Makes a new, empty database and opens it; fails when it exists.
    void Create(const CString& strConnection, const CString& strUser = CString(),
                const CString& strPassword = CString());
    // Closes the session; an open transaction is rolled back.
    void Close();

    long GetState() const { return m_pSession ? adStateOpen : adStateClosed; }
    bool IsOpen() const { return m_pSession != nullptr; }
    const CString& GetConnectionString() const { return m_strConnection; }
    CString GetProviderDescription() const;
    SqlEngine GetEngine() const;
    // Whether the database takes no writes through this connection (a
    // read-only file, folder or medium; a server that keeps the session
    // read-only); it can still be read.
    bool IsReadOnly() const;

    // Runs one statement (a single trailing ';' allowed, a text with several
    // statements refused); rows it returns are dropped. Returns the number
    // of rows it changed.
    long Execute(const CString& strSql);
    // The same with bound values for the '?' parameters of the statement.
    long Execute(const CString& strSql, const std::vector<_variant_t>& params);

    // Runs one statement and fetches all its rows (used by Recordset and
    // Command); RowLock::ForUpdate reads them for update.
    void Query(const CString& strSql, const std::vector<_variant_t>& params, RowSet& out,
               RowLock lock = RowLock::None);

    // A statement written with a marker for each of its values (as SqlForm
    // writes the statements routines repeat), with the values as texts:
    // when the connection already runs that text as it stands (it ran it
    // before with variants), it runs with the texts bound straight, as
    // Execute and Query would run it, and the result is true. False, with
    // nothing run, when the text is not known so; the caller then runs it
    // with variants. A caller that runs the text again and again keeps a
    // ticket beside it (given here the first time the text is found, used
    // while valid), and the text is not looked up again.
    bool ExecuteKnown(const CString& strSql, TextValues values, long& nChanged,
                      StatementTicket* pTicket = nullptr);
    bool QueryKnown(const CString& strSql, TextValues values, RowSet& out,
                    RowLock lock = RowLock::None, StatementTicket* pTicket = nullptr);

    // Copies the open database into the file at the path, replacing it, by
    // the engine's online backup: the copy is one consistent state even
    // while other connections write. Written to a new file beside the target
    // and renamed over it, so a failure leaves the target as it was. Throws
    // DataError (Refused for a server database, or for the open file
    // itself as the target).
    void BackupToFile(const CString& strPath);

    // Holds a name for this program apart from any transaction, until
    // ReleaseName or until the connection closes (the program ends, is
    // killed or loses the server): while it is held, another program's (or
    // another connection's) HoldName of it fails. True when this connection
    // holds it now (also when it did already), false, holding nothing, when
    // another one holds it. Names compare without regard to case. The names
    // held are taken again when the same database is opened again in the
    // same process; one another program took meanwhile is no longer held.
    // Throws DataError.
    bool HoldName(const CString& strName);
    // Ends the hold; nothing when the name is not held here.
    void ReleaseName(const CString& strName);
    // Whether this connection holds the name.
    bool HoldsName(const CString& strName) const;

    // The identity value the last INSERT on this connection assigned.
    LONGLONG GetLastIdentity();
    // The key and identity of a table (for writing rows by key).
    TableKeys DescribeKeys(const CString& strTable);

    // Begins a transaction, nested inside the current one when there is
    // one; returns the new level (1 for the outermost).
    int BeginTrans();
    // Commit or roll back the innermost level. When the engine has ended
    // the transaction by itself (a deadlock, a lost connection) the level is
    // 0 again and both throw DataError (Refused).
    void CommitTrans();
    void RollbackTrans();
    int GetTransactionLevel() const { return m_nLevel; }
    // Counts the outermost transactions begun on this connection: two
    // readings are equal only within one and the same outermost
    // transaction (while it stays open).
    long long GetTransactionNumber() const { return m_nTransactionNumber; }

    // Test hook: the k-th statement from now (1 = the next one), on any
    // connection, fails with a provider error of the kind (Injected unless
    // a test plays a provider's own failure, such as DiskFull); 0 switches
    // the hook off. Statements are the texts run by Execute, Query
    // (recordset opens) and the recordset's writes; transaction control is
    // not counted. The hook fires once.
    static void FailStatementAfter(int k, DataErrorKind kind = DataErrorKind::Injected);

    // Statements run so far in this process on any connection, counted as
    // the failure hook counts them; benchmarks read it before and after a
    // piece of work to report statements per line or per row.
    static long long StatementCount();
    // Exchanges with a database server so far in this process on any
    // connection: statements, transaction control and the provider's own
    // catalogue reads. An engine inside the process counts none.
    static long long RoundTripCount();
    // Statements so far whose text was read for its literals (the first run
    // of a shape, or a text not written with markers for all its values); a
    // text found as its own known shape is not counted.
    static long long LiftCount();

    // Benchmark hook: every statement run from now on (on any connection,
    // counted as the statement counter counts them) is passed with its
    // values and whether it succeeded to the observer, so a benchmark can
    // run the same statements bare as its baseline; an empty observer
    // switches it off. Set it while no statement runs.
    using StatementObserver = std::function<void(
        const CString& strSql, const std::vector<_variant_t>& params, bool bSucceeded)>;
    static void ObserveStatements(StatementObserver observer);

private:
    ProviderSession& Session();
    template <class RunFn>
    CachedStatement* Run(const CString& strSql, const std::vector<_variant_t>& params, RunFn run);
    // Runs a text the cache knows as its own shape with as many values;
    // nullptr, running nothing, for any other text.
    template <class Values, class RunFn>
    CachedStatement* RunIfKnown(const CString& strSql, const Values& values, RunFn run,
                                StatementTicket* pTicket = nullptr);
    // The columns of an entry's last result given to out, with their names.
    static void ShareColumns(CachedStatement& entry, RowSet& out);
    void AfterFailure();

    // Takes the held names again after the database was opened anew.
    void RetakeHeldNames(const CString& strConnection);

    std::unique_ptr<ProviderSession> m_pSession;
    // The names held (by key), the database and the process they are held
    // for.
    std::set<int64_t> m_heldNames;
    CString m_strHeldFor;
    long m_nHeldBy = 0;
    StatementCache m_statements;
    CString m_strConnection;
    int m_nLevel = 0;
    long long m_nTransactionNumber = 0;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Splits "Key=Value;Key=Value" into the parameters (keys ignore case;
// "Provider", "Data Source", "Initial Catalog", "User ID", "Busy Timeout" in
// milliseconds, "SSL Mode" and "SSL Root Cert" for a database server; a
// value may be in double quotes). A password is never read from the string.
ConnectionParams ParseConnectionString(const CString& strConnection);
