// What a database engine offers the data layer. Connection, Recordset and
// Command speak to an engine only through ProviderSession; each engine lives
// in its own folder (sqlite/, postgres/) and is the only code that includes
// its library's headers.
#pragma once

#include "platform/base/Variant.h"
#include "platform/data/DataTypes.h"
#include "platform/data/Dialect.h"
#include "platform/data/RowStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One column of a result, as the schema declares it.
struct ColumnInfo
{
    CString name;       // as the statement or the schema writes it
    CString baseTable;  // the table it comes from; empty for an expression
    CString baseColumn; // the column in that table
    DataTypeEnum type = adEmpty;
    long definedSize = 0;
    long attributes = 0;

    bool operator==(const ColumnInfo&) const = default;
};

// The names a result's columns are found by: each column's name (the first column of a name wins,
// as in a join that repeats one), and "table.column" for a column of a table. Looked up without
// regard to case and without a copy of the name.
struct ColumnNameHash
{
    using is_transparent = void;
    size_t operator()(std::string_view name) const;
};
struct ColumnNameEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
// A number no earlier call in this process gave: tells one live object from
// any other, also one made later at the same address.
std::uint64_t NextSerial();

class ColumnNames : public std::unordered_map<std::string, long, ColumnNameHash, ColumnNameEqual>
{
public:
    // The column of a name; -1 when none has it. Code reads the same
    // columns by the same literals, result after result of one statement:
    // a name is found by its address first (the thread remembers where it
    // found it in these names), checked against the name found then. The
    // names are not to change once looked up.
    long Find(const char* pszName) const;

private:
    // Tells these names from any others the thread looked names up in, for
    // as long as they live; a copy is other names.
    struct Serial
    {
        Serial() : n(NextSerial()) {}
        Serial(const Serial&) : n(NextSerial()) {}
        Serial& operator=(const Serial&)
        {
            n = NextSerial();
            return *this;
        }
        std::uint64_t n;
    };
    Serial m_serial;
};
std::shared_ptr<const ColumnNames> MakeColumnNames(const std::vector<ColumnInfo>& columns);

// The columns of a result, shared rather than copied by the results of one
// statement while they stay the same. Read like a vector; written through
// Edit(), which first copies columns that another result shares.
class ColumnList
{
public:
    const std::vector<ColumnInfo>& Get() const { return m_p ? *m_p : Empty(); }
    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const ColumnInfo& operator[](size_t i) const { return Get()[i]; }
    std::vector<ColumnInfo>::const_iterator begin() const { return Get().begin(); }
    std::vector<ColumnInfo>::const_iterator end() const { return Get().end(); }

    std::vector<ColumnInfo>& Edit()
    {
        if (!m_p)
            m_p = std::make_shared<std::vector<ColumnInfo>>();
        else if (m_p.use_count() > 1)
            m_p = std::make_shared<std::vector<ColumnInfo>>(*m_p);
        return *m_p;
    }
    // Whether both are the very same columns (not only equal ones).
    bool Shares(const ColumnList& other) const { return m_p == other.m_p; }
    bool operator==(const ColumnList& other) const { return Shares(other) || Get() == other.Get(); }

private:
    static const std::vector<ColumnInfo>& Empty()
    {
        static const std::vector<ColumnInfo> kNone;
        return kNone;
    }
    std::shared_ptr<std::vector<ColumnInfo>> m_p;
};

// A whole result, fetched at once: the client-side cursor walks it.
struct RowSet
{
    ColumnList columns;
    RowStore rows;
    // The columns' names, shared by the results of one statement while its
    // columns stay the same; empty until someone makes them.
    std::shared_ptr<const ColumnNames> names;

    size_t RowCount() const { return rows.RowCount(); }
};

// How long a statement waits for another writer's lock (or, on the server,
// for a row another transaction holds) unless the connection string sets
// "Busy Timeout", in milliseconds.
constexpr int kDefaultBusyTimeoutMs = 5000;

// The parts of a connection string and the credentials given beside it.
struct ConnectionParams
{
    CString provider;
    CString dataSource; // the SQLite file, or the server as host[:port]
    CString database;   // the server's database ("Initial Catalog")
    CString user;
    CString password;
    // How long a statement waits for another writer's lock, in
    // milliseconds; 0 takes kDefaultBusyTimeoutMs.
    int nBusyTimeoutMs = 0;
    // A database server's TLS: the mode (libpq's sslmode: "disable",
    // "allow", "prefer", "require", "verify-ca", "verify-full"; empty takes
    // "prefer") and the file of root certificates that verify it (empty:
    // the client's default).
    CString sslMode;
    CString sslRootCert;
};

// Values of a statement given as texts, each up to its NUL: the statements
// routines repeat line after line bind the texts they hold (and numbers as
// the digits they write) without copying them into variants first.
using TextValues = std::span<const char* const>;

// The variants of such values, for the paths that take variants.
std::vector<_variant_t> TextVariants(TextValues values);

// How a query holds the rows it reads.
enum class RowLock
{
    None,
    // Read for update: no other transaction can change the rows until this
    // one ends, so a value read, changed and written back loses no other
    // station's update. Meaningful inside a transaction.
    ForUpdate,
};

// How rows of a table are located for writing.
struct TableKeys
{
    std::vector<CString> keyColumns; // the declared primary key
    CString identityColumn;          // empty when the table has none
};

// How often a statement the session prepares will run.
enum class StatementUse
{
    Once,   // run once and dropped
    Reused, // kept by the caller and run again with other values
};

// A statement a session has read (and, for Reused, may keep prepared in
// the engine); it belongs to the session that made it and runs only there.
class ProviderStatement
{
public:
    virtual ~ProviderStatement() = default;
};

class ProviderSession
{
public:
    virtual ~ProviderSession() = default;

    virtual SqlEngine Engine() const = 0;
    // Name and version of the engine, for the about box and error reports.
    virtual CString Description() const = 0;

    // Reads one statement (already adapted to the engine). An engine that
    // compiles statements on the client does it here and throws DataError
    // for a bad one; a server compiles it at its first run.
    virtual std::unique_ptr<ProviderStatement> Prepare(const std::string& sql,
                                                       StatementUse use) = 0;
    // Runs a statement with its bound values; any rows it returns are
    // dropped. Returns the number of rows it changed. Throws DataError.
    virtual long Execute(ProviderStatement& statement, const std::vector<_variant_t>& params) = 0;
    // Runs a statement and fetches all its rows. Throws DataError.
    virtual void Query(ProviderStatement& statement, const std::vector<_variant_t>& params,
                       RowSet& out, RowLock lock) = 0;
    // The same with every value a text (its bytes up to the NUL), bound
    // without being made a variant first. An engine that binds such texts
    // straight overrides these; by default they run as variants.
    virtual long ExecuteTexts(ProviderStatement& statement, TextValues values);
    virtual void QueryTexts(ProviderStatement& statement, TextValues values, RowSet& out,
                            RowLock lock);

    // The same for a statement run once.
    long Execute(const std::string& sql, const std::vector<_variant_t>& params)
    {
        return Execute(*Prepare(sql, StatementUse::Once), params);
    }
    void Query(const std::string& sql, const std::vector<_variant_t>& params, RowSet& out,
               RowLock lock)
    {
        Query(*Prepare(sql, StatementUse::Once), params, out, lock);
    }

    // The identity value the last INSERT of this session assigned.
    virtual LONGLONG LastIdentity() = 0;
    // The key and identity of a table. Throws DataError (NoTable).
    virtual TableKeys DescribeKeys(const CString& table) = 0;

    // Nested transactions; level 1 is the outermost. Throw DataError.
    virtual void BeginTransaction(int level) = 0;
    virtual void CommitTransaction(int level) = 0;
    virtual void RollbackTransaction(int level) = 0;
    // False once the engine has ended a transaction by itself (after an
    // error that rolled the whole transaction back).
    virtual bool IsInTransaction() const = 0;

    // Whether the database takes no writes through this session (a file or
    // folder that cannot be written, a server that keeps the session's
    // transactions read-only). Reading goes on as usual.
    virtual bool IsReadOnly() const = 0;

    // Holds the key for this session, apart from any transaction, until
    // ReleaseKey or until the session ends (the program closes it, ends or
    // is killed, or the server loses it): true when the session holds it
    // now, false, holding nothing, when another session holds it. A
    // session reconnecting by itself takes its keys again. Throws
    // DataError.
    virtual bool TryHoldKey(int64_t key) = 0;
    virtual void ReleaseKey(int64_t key) = 0;

    // Copies the whole database, as one consistent state, into the file at
    // the path (an engine that keeps a database in one file). The copy is
    // written to a new file beside the target and renamed over it, so a
    // failure leaves the target as it was. Throws DataError; an engine
    // without database files refuses (Refused).
    virtual void BackupToFile(const CString& strPath);
};

// Counts one exchange with a database server: a request sent and its
// answer waited for (Connection::RoundTripCount reads the count). An engine
// inside the process counts none.
void CountRoundTrip();

// Opens a session on the provider the parameters name. bCreate makes a new,
// empty database (the file, or the server database the parameters name) and
// fails when one exists already; without it a missing database is an error
// and nothing is created. Throws DataError.
std::unique_ptr<ProviderSession> OpenProviderSession(const ConnectionParams& params, bool bCreate);
