#include "platform/data/sqlite/SqliteProvider.h"

#include "platform/base/PrivateFile.h"
#include "platform/data/DataError.h"
#include "platform/data/DeclaredType.h"
#include "platform/data/SqlQuote.h"
#include "platform/data/SqlTokenizer.h"
#include "platform/data/sqlite/SqliteFunctions.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct StmtDeleter
{
    void operator()(sqlite3_stmt* p) const { sqlite3_finalize(p); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

using Kind = ValueKind;

constexpr long kLongSize = kLongFieldSize;

// A statement compiled once; each run leaves it reset, so it holds no lock
// and no read transaction between runs.
class SqliteStatement final : public ProviderStatement
{
public:
    SqliteStatement(StmtPtr stmt, std::string sql) : m_stmt(std::move(stmt)), m_sql(std::move(sql))
    {
    }
    sqlite3_stmt* Get() const { return m_stmt.get(); }
    const std::string& Sql() const { return m_sql; }

    // The result's columns as last described, and the statement's count of
    // re-preparations then (a changed schema re-prepares it, and the
    // description is read again).
    ColumnList columns;
    std::vector<Kind> kinds;
    int nDescribedAt = -1;
    // The columns of the last result, whose expression columns take their
    // types from their first values; shared by the results while those
    // types stay the same.
    ColumnList result;
    int nResultAt = -1;
    // Per run: the storage class of each column's first value.
    std::vector<int> firstStorage;

private:
    StmtPtr m_stmt;
    std::string m_sql;
};

// Resets a statement when its run ends, also when it fails (after the
// error was read).
class ResetOnExit
{
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~ResetOnExit() { sqlite3_reset(m_stmt); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

bool FileExists(const char* pszPath)
{
    struct stat st;
    return ::stat(pszPath, &st) == 0;
}

// The folder of a file's path ("." for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class SqliteSession final : public ProviderSession
{
public:
    SqliteSession(sqlite3* db, const CString& path) : m_db(db), m_path(path) {}
    ~SqliteSession() override
    {
        m_schemaVersion.reset();
        m_control.clear();
        sqlite3_close_v2(m_db);
        if (m_holdFile >= 0) ::close(m_holdFile); // its holds end with it
    }

    SqlEngine Engine() const override { return SqlEngine::Sqlite; }
    CString Description() const override { return CString("SQLite ") + sqlite3_libversion(); }

    using ProviderSession::Execute;
    using ProviderSession::Query;
    std::unique_ptr<ProviderStatement> Prepare(const std::string& sql, StatementUse use) override;
    long Execute(ProviderStatement& statement, const std::vector<_variant_t>& params) override;
    // The rows are not locked one by one: a writer's transaction holds the
    // database's write lock from its BEGIN IMMEDIATE, so reading for update
    // inside it needs nothing more.
    void Query(ProviderStatement& statement, const std::vector<_variant_t>& params, RowSet& out,
               RowLock lock) override;
    long ExecuteTexts(ProviderStatement& statement, TextValues values) override;
    void QueryTexts(ProviderStatement& statement, TextValues values, RowSet& out,
                    RowLock lock) override;

    LONGLONG LastIdentity() override { return sqlite3_last_insert_rowid(m_db); }
    TableKeys DescribeKeys(const CString& table) override;

    void BeginTransaction(int level) override;
    void CommitTransaction(int level) override;
    void RollbackTransaction(int level) override;
    bool IsInTransaction() const override { return sqlite3_get_autocommit(m_db) == 0; }
    // The engine's own flag (a file the system lets it open only for
    // reading, or one of a later file format), or a folder that takes no new
    // file: a write needs its journal beside the database.
    bool IsReadOnly() const override
    {
        return sqlite3_db_readonly(m_db, "main") == 1 ||
               ::access(FolderOf(m_path.str()).c_str(), W_OK) != 0;
    }

    void BackupToFile(const CString& strPath) override;

    // A key is one byte of the hold file beside the database ("<file>-holds",
    // made with the database file's mode and group, so that every user who
    // may write the database may lock it; it holds no data), locked for
    // this session's open of that file: another session, in this process or
    // another, cannot lock it meanwhile, and the lock ends when the session
    // closes the file or its process ends. A hold file that cannot be
    // opened or locked (a folder in its place, a file another user made for
    // himself alone, an immutable one) holds nothing: DataError
    // (NoHolds, or ReadOnly for a database that takes no writes from
    // this session either), never a key taken. A database in memory is this
    // session's alone: its keys are always free.
    bool TryHoldKey(int64_t key) override;
    void ReleaseKey(int64_t key) override;

private:
    StmtPtr Compile(const std::string& sql, unsigned flags = 0);
    void Bind(sqlite3_stmt* stmt, const std::vector<_variant_t>& params, const std::string& sql);
    void Bind(sqlite3_stmt* stmt, TextValues values, const std::string& sql);
    // Binds the values and steps the statement to its end; the rows changed.
    template <class Values> long BindAndStep(ProviderStatement& statement, const Values& values);
    // Binds the values and fetches the statement's rows into out.
    template <class Values>
    void BindAndFetch(ProviderStatement& statement, const Values& values, RowSet& out);
    // Steps a bound statement to its end; the rows changed.
    long StepToEnd(sqlite3_stmt* stmt, const std::string& sql);
    // Steps a bound statement through its rows into out.
    void Fetch(SqliteStatement& statement, RowSet& out);
    void Control(const std::string& sql);
    [[noreturn]] void Fail(int rc, const std::string& sql);
    CString DuplicateKeyText(const std::string& msg, bool bRowid);
    void Describe(SqliteStatement& statement);

    int SchemaVersion();

    sqlite3* m_db;
    CString m_path;
    // The hold file, opened at the first hold (tried again at the next one
    // when it could not be).
    int m_holdFile = -1;
    // Duplicate-key texts by the engine's message, for one version of the
    // schema: a routine that tries an insert and updates on a duplicate
    // reads no definitions for it.
    std::map<std::string, CString> m_keyTexts;
    int m_nKeyTextsSchema = -1;
    StmtPtr m_schemaVersion;
    // Transaction control (BEGIN, SAVEPOINT, RELEASE ... of each level),
    // compiled at its first use: nested helpers begin and end a level per
    // call, and compiling those few texts again each time would cost more
    // than running them.
    std::map<std::string, StmtPtr, std::less<>> m_control;
};

StmtPtr SqliteSession::Compile(const std::string& sql, unsigned flags)
{
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()) + 1, flags, &raw, &tail);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) Fail(rc, sql);
    if (!stmt)
        throw DataError(E_FAIL, DataErrorKind::Refused, "The statement is empty.", CString(sql));
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
            throw DataError(E_FAIL, DataErrorKind::Refused,
                            "The text holds several statements; run them one at a time.",
                            CString(sql));
    return stmt;
}

namespace
{
void CheckValueCount(sqlite3_stmt* stmt, size_t nValues, const std::string& sql)
{
    if (static_cast<int>(nValues) != sqlite3_bind_parameter_count(stmt))
        throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                        "The number of values does not match the statement's parameters.",
                        CString(sql));
}
} // namespace

void SqliteSession::Bind(sqlite3_stmt* stmt, const std::vector<_variant_t>& params,
                         const std::string& sql)
{
    CheckValueCount(stmt, params.size(), sql);
    int rc = SQLITE_OK;
    for (int i = 0; i < static_cast<int>(params.size()) && rc == SQLITE_OK; ++i)
    {
        const _variant_t& v = params[static_cast<size_t>(i)];
        const int n = i + 1;
        switch (v.vt)
        {
        case VT_EMPTY:
        case VT_NULL:
            rc = sqlite3_bind_null(stmt, n);
            break;
        case VT_I2:
            rc = sqlite3_bind_int(stmt, n, v.iVal);
            break;
        case VT_I4:
            rc = sqlite3_bind_int(stmt, n, v.lVal);
            break;
        case VT_UI1:
            rc = sqlite3_bind_int(stmt, n, v.bVal);
            break;
        case VT_I8:
            rc = sqlite3_bind_int64(stmt, n, v.llVal);
            break;
        // A bit column holds 1 for true, as on the server.
        case VT_BOOL:
            rc = sqlite3_bind_int(stmt, n, v.boolVal ? 1 : 0);
            break;
        case VT_R4:
            rc = sqlite3_bind_double(stmt, n, v.fltVal);
            break;
        case VT_R8:
            rc = sqlite3_bind_double(stmt, n, v.dblVal);
            break;
        case VT_CY:
        case VT_DECIMAL:
            rc = sqlite3_bind_double(stmt, n, static_cast<double>(v));
            break;
        case VT_DATE:
        {
            const CString text = FormatIsoDateText(v.date);
            if (text.IsEmpty())
                throw DataError(DB_E_DATAOVERFLOW, DataErrorKind::Refused,
                                "A date value is out of range.", CString(sql));
            rc = sqlite3_bind_text(stmt, n, text.GetString(), text.GetLength(), SQLITE_TRANSIENT);
            break;
        }
        case VT_BSTR:
            rc = sqlite3_bind_text(stmt, n, v.bstrVal.GetString(), v.bstrVal.GetLength(),
                                   SQLITE_TRANSIENT);
            break;
        case VT_ARRAY | VT_UI1:
        {
            // A 0-byte value stays apart from NULL.
            const std::vector<BYTE>& bytes = v.GetBytes();
            rc = bytes.empty()
                     ? sqlite3_bind_zeroblob(stmt, n, 0)
                     : sqlite3_bind_blob64(stmt, n, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        default:
            throw DataError(DB_E_CANTCONVERTVALUE, DataErrorKind::Refused,
                            "A value of this type cannot be stored.", CString(sql));
        }
    }
    if (rc != SQLITE_OK) Fail(rc, sql);
}

void SqliteSession::Bind(sqlite3_stmt* stmt, TextValues values, const std::string& sql)
{
    CheckValueCount(stmt, values.size(), sql);
    int rc = SQLITE_OK;
    for (int i = 0; i < static_cast<int>(values.size()) && rc == SQLITE_OK; ++i)
    {
        const char* const pszText = values[static_cast<size_t>(i)];
        rc = sqlite3_bind_text(stmt, i + 1, pszText ? pszText : "", -1, SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) Fail(rc, sql);
}

std::unique_ptr<ProviderStatement> SqliteSession::Prepare(const std::string& sql, StatementUse use)
{
    return std::make_unique<SqliteStatement>(
        Compile(sql, use == StatementUse::Reused ? SQLITE_PREPARE_PERSISTENT : 0), sql);
}

long SqliteSession::Execute(ProviderStatement& statement, const std::vector<_variant_t>& params)
{
    return BindAndStep(statement, params);
}

long SqliteSession::ExecuteTexts(ProviderStatement& statement, TextValues values)
{
    return BindAndStep(statement, values);
}

template <class Values>
long SqliteSession::BindAndStep(ProviderStatement& statement, const Values& values)
{
    const auto& prepared = static_cast<SqliteStatement&>(statement);
    sqlite3_stmt* st = prepared.Get();
    const std::string& sql = prepared.Sql();
    ResetOnExit reset(st);
    Bind(st, values, sql);
    return StepToEnd(st, sql);
}

long SqliteSession::StepToEnd(sqlite3_stmt* st, const std::string& sql)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    {
    }
    if (rc != SQLITE_DONE) Fail(rc, sql);
    return sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes(m_db);
}

// The columns of a statement's result, by the schema's declarations, for
// as long as the statement is not re-prepared.
void SqliteSession::Describe(SqliteStatement& statement)
{
    sqlite3_stmt* st = statement.Get();
    const int nPrepares = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (statement.nDescribedAt == nPrepares) return;
    const int nCols = sqlite3_column_count(st);
    std::vector<ColumnInfo>& columns = statement.columns.Edit();
    columns.assign(static_cast<size_t>(nCols), ColumnInfo());
    statement.kinds.assign(static_cast<size_t>(nCols), Kind::Dynamic);
    for (int c = 0; c < nCols; ++c)
    {
        ColumnInfo& col = columns[static_cast<size_t>(c)];
        col.name = sqlite3_column_name(st, c);
        const char* table = sqlite3_column_table_name(st, c);
        const char* origin = sqlite3_column_origin_name(st, c);
        DeclaredType declared;
        const bool bDeclared = LookupDeclaredType(sqlite3_column_decltype(st, c), declared);
        col.attributes = adFldMayBeNull | adFldIsNullable;
        if (table && origin)
        {
            col.baseTable = table;
            col.baseColumn = origin;
            col.attributes |= adFldUpdatable;
            int notNull = 0, primaryKey = 0, autoInc = 0;
            if (sqlite3_table_column_metadata(m_db, sqlite3_column_database_name(st, c), table,
                                              origin, nullptr, nullptr, &notNull, &primaryKey,
                                              &autoInc) == SQLITE_OK)
            {
                if (notNull || primaryKey) col.attributes &= ~(adFldMayBeNull | adFldIsNullable);
                if (primaryKey) col.attributes |= adFldKeyColumn;
                if (autoInc) col.attributes &= ~adFldUpdatable;
            }
        }
        if (bDeclared)
        {
            statement.kinds[static_cast<size_t>(c)] = declared.kind;
            col.type = declared.type;
            col.definedSize = declared.definedSize;
            col.attributes |= declared.attributes;
        }
    }
    statement.nDescribedAt = nPrepares;
}

void SqliteSession::Query(ProviderStatement& statement, const std::vector<_variant_t>& params,
                          RowSet& out, RowLock)
{
    BindAndFetch(statement, params, out);
}

void SqliteSession::QueryTexts(ProviderStatement& statement, TextValues values, RowSet& out,
                               RowLock)
{
    BindAndFetch(statement, values, out);
}

template <class Values>
void SqliteSession::BindAndFetch(ProviderStatement& statement, const Values& values, RowSet& out)
{
    auto& prepared = static_cast<SqliteStatement&>(statement);
    ResetOnExit reset(prepared.Get());
    Bind(prepared.Get(), values, prepared.Sql());
    Fetch(prepared, out);
}

void SqliteSession::Fetch(SqliteStatement& prepared, RowSet& out)
{
    sqlite3_stmt* st = prepared.Get();
    const std::string& sql = prepared.Sql();

    // The first step re-prepares a statement whose schema changed; the
    // description follows it. A failure of that step is read before the
    // description, whose calls would clear the connection's error text.
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc, sql);
    Describe(prepared);
    const std::vector<Kind>& kinds = prepared.kinds;
    const int nCols = static_cast<int>(kinds.size());

    RowStore& store = out.rows;
    store.Clear();
    // The first value's type of each expression column gives its type.
    std::vector<int>& firstStorage = prepared.firstStorage;
    firstStorage.assign(static_cast<size_t>(nCols), SQLITE_NULL);
    // Read through plain pointers: the stores into the rows could otherwise
    // be taken to change the vectors, which would be read again per value.
    const Kind* const pKinds = kinds.data();
    int* const pFirstStorage = firstStorage.data();
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
    {
        store.BeginRow();
        for (int c = 0; c < nCols; ++c)
        {
            // The column's value is read through its own handle: every
            // column call enters and leaves the connection's lock (a call
            // even without one) and checks for a failed allocation, which
            // over the many columns of a fetch costs as much as the reading.
            sqlite3_value* const pValue = sqlite3_column_value(st, c);
            const int storage = sqlite3_value_type(pValue);
            if (storage == SQLITE_NULL)
            {
                store.AddNull();
                continue;
            }
            const Kind kind = pKinds[c];
            if (kind == Kind::Dynamic && pFirstStorage[c] == SQLITE_NULL)
                pFirstStorage[c] = storage;
            switch (storage)
            {
            case SQLITE_INTEGER:
            {
                const sqlite3_int64 n = sqlite3_value_int64(pValue);
                if (kind == Kind::Bool)
                    store.AddBool(n != 0);
                else if (kind == Kind::R8)
                    store.AddDouble(static_cast<double>(n));
                else if (kind == Kind::Date)
                    store.AddDate(static_cast<double>(n));
                else if (kind == Kind::I2 && n >= -32768 && n <= 32767)
                    store.AddI2(static_cast<SHORT>(n));
                else if (kind == Kind::UI1 && n >= 0 && n <= 255)
                    store.AddUI1(static_cast<BYTE>(n));
                else if (kind == Kind::Text)
                {
                    const std::string text = std::to_string(n);
                    store.AddText(text.data(), text.size());
                }
                else
                    store.AddInt(n);
                break;
            }
            case SQLITE_FLOAT:
            {
                const double d = sqlite3_value_double(pValue);
                if (kind == Kind::Bool)
                    store.AddBool(d != 0.0);
                else if (kind == Kind::Date)
                    store.AddDate(d);
                else if (kind == Kind::Text)
                {
                    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(pValue));
                    store.AddText(p, static_cast<size_t>(sqlite3_value_bytes(pValue)));
                }
                else
                    store.AddDouble(d);
                break;
            }
            case SQLITE_BLOB:
                store.AddBytes(sqlite3_value_blob(pValue),
                               static_cast<size_t>(sqlite3_value_bytes(pValue)));
                break;
            default: // text
            {
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(pValue));
                const size_t n = static_cast<size_t>(sqlite3_value_bytes(pValue));
                DATE dt = 0;
                if (kind == Kind::Date && ParseIsoDateText(p, dt))
                    store.AddDate(dt);
                else if (kind == Kind::Bytes)
                    store.AddBytes(p, n);
                else if (kind == Kind::Bool && (CString(p).CompareNoCase("true") == 0 ||
                                                CString(p).CompareNoCase("false") == 0))
                    store.AddBool(CString(p).CompareNoCase("true") == 0);
                else
                    store.AddText(p, n);
                break;
            }
            }
        }
        store.EndRow();
    }
    if (rc != SQLITE_DONE) Fail(rc, sql);

    // The last result's columns serve again when they are the described
    // ones with the same types given to the expression columns.
    const auto typed = [](int storage) -> std::pair<DataTypeEnum, long>
    {
        switch (storage)
        {
        case SQLITE_INTEGER:
            return {adInteger, 4};
        case SQLITE_FLOAT:
            return {adDouble, 8};
        case SQLITE_BLOB:
            return {adLongVarBinary, kLongSize};
        default:
            return {adVarChar, 255};
        }
    };
    bool bSame = prepared.result.size() == static_cast<size_t>(nCols) &&
                 prepared.nResultAt == prepared.nDescribedAt;
    for (int c = 0; bSame && c < nCols; ++c)
    {
        if (kinds[static_cast<size_t>(c)] != Kind::Dynamic) continue;
        const auto [type, size] = typed(firstStorage[static_cast<size_t>(c)]);
        const ColumnInfo& col = prepared.result[static_cast<size_t>(c)];
        bSame = col.type == type && col.definedSize == size;
    }
    if (!bSame)
    {
        prepared.result = prepared.columns;
        std::vector<ColumnInfo>* pColumns = nullptr;
        for (int c = 0; c < nCols; ++c)
        {
            if (kinds[static_cast<size_t>(c)] != Kind::Dynamic) continue;
            if (!pColumns) pColumns = &prepared.result.Edit();
            ColumnInfo& col = (*pColumns)[static_cast<size_t>(c)];
            std::tie(col.type, col.definedSize) = typed(firstStorage[static_cast<size_t>(c)]);
        }
        prepared.nResultAt = prepared.nDescribedAt;
    }
    out.columns = prepared.result;
}

TableKeys SqliteSession::DescribeKeys(const CString& table)
{
    const std::string sql =
        "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE";
    StmtPtr stmt = Compile(sql);
    sqlite3_bind_text(stmt.get(), 1, table.GetString(), table.GetLength(), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW)
    {
        if (rc != SQLITE_DONE) Fail(rc, sql);
        throw DataError(DB_E_NOTABLE, DataErrorKind::NoTable, CString("no such table: ") + table);
    }
    const std::vector<SqlKeyConstraint> keys =
        SqlParseKeys(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    TableKeys out;
    // The identity is the INTEGER PRIMARY KEY written for IDENTITY.
    const std::string info = "PRAGMA table_info(" + std::string(SqlQuote(table).str()) + ")";
    StmtPtr cols = Compile(info);
    int nPk = 0;
    CString pkColumn, pkType;
    int r;
    while ((r = sqlite3_step(cols.get())) == SQLITE_ROW)
    {
        if (sqlite3_column_int(cols.get(), 5) > 0)
        {
            ++nPk;
            pkColumn = reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 1));
            pkType = reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 2));
        }
    }
    if (r != SQLITE_DONE) Fail(r, info);
    if (nPk == 1 && pkType.CompareNoCase("INTEGER") == 0) out.identityColumn = pkColumn;
    for (const SqlKeyConstraint& key : keys)
        if (key.bPrimary &&
            !(key.columns.size() == 1 && key.columns[0].CompareNoCase(out.identityColumn) == 0))
            out.keyColumns = key.columns;
    if (out.keyColumns.empty() && !out.identityColumn.IsEmpty())
        out.keyColumns.push_back(out.identityColumn);
    return out;
}

void SqliteSession::Control(const std::string& sql)
{
    auto it = m_control.find(sql);
    if (it == m_control.end())
        it = m_control.emplace(sql, Compile(sql, SQLITE_PREPARE_PERSISTENT)).first;
    sqlite3_stmt* stmt = it->second.get();
    ResetOnExit reset(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Fail(rc, sql);
}

void SqliteSession::BeginTransaction(int level)
{
    // The outermost transaction takes the write lock at once, so two
    // writers wait for each other at BEGIN instead of failing half-way.
    Control(level == 1 ? std::string("BEGIN IMMEDIATE")
                       : "SAVEPOINT fab_level_" + std::to_string(level));
}

void SqliteSession::CommitTransaction(int level)
{
    Control(level == 1 ? std::string("COMMIT") : "RELEASE fab_level_" + std::to_string(level));
}

void SqliteSession::RollbackTransaction(int level)
{
    if (level == 1)
    {
        Control("ROLLBACK");
        return;
    }
    const std::string name = "fab_level_" + std::to_string(level);
    Control("ROLLBACK TO " + name);
    Control("RELEASE " + name);
}

int SqliteSession::SchemaVersion()
{
    if (!m_schemaVersion)
    {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &raw,
                           nullptr);
        m_schemaVersion.reset(raw);
    }
    if (!m_schemaVersion) return -1;
    ResetOnExit reset(m_schemaVersion.get());
    return sqlite3_step(m_schemaVersion.get()) == SQLITE_ROW
               ? sqlite3_column_int(m_schemaVersion.get(), 0)
               : -1;
}

CString SqliteSession::DuplicateKeyText(const std::string& msg, bool bRowid)
{
    const int nSchema = SchemaVersion();
    if (nSchema != m_nKeyTextsSchema || nSchema < 0)
    {
        m_keyTexts.clear();
        m_nKeyTextsSchema = nSchema;
    }
    const std::string key = msg + (bRowid ? " (rowid)" : "");
    if (const auto known = m_keyTexts.find(key); known != m_keyTexts.end()) return known->second;
    // msg: "UNIQUE constraint failed: Table.Col1, Table.Col2"
    std::string table;
    std::vector<CString> cols;
    const size_t colon = msg.find(": ");
    if (colon != std::string::npos)
    {
        std::string rest = msg.substr(colon + 2);
        size_t start = 0;
        while (start <= rest.size())
        {
            size_t comma = rest.find(", ", start);
            const std::string part =
                rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const size_t dot = part.find('.');
            if (dot != std::string::npos)
            {
                table = part.substr(0, dot);
                cols.emplace_back(part.substr(dot + 1));
            }
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    CString name;
    bool bPrimary = bRowid;
    auto sameCols = [&](const std::vector<CString>& keyCols)
    {
        if (keyCols.size() != cols.size()) return false;
        for (size_t i = 0; i < cols.size(); ++i)
            if (keyCols[i].CompareNoCase(cols[i]) != 0) return false;
        return true;
    };
    // The stored definitions of the table and its indexes give the names.
    sqlite3_stmt* raw = nullptr;
    if (!table.empty() &&
        sqlite3_prepare_v2(
            m_db, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE",
            -1, &raw, nullptr) == SQLITE_OK)
    {
        StmtPtr stmt(raw);
        sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(raw) == SQLITE_ROW && name.IsEmpty())
        {
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            if (!type || !sql) continue;
            if (std::string(type) == "table")
            {
                for (const SqlKeyConstraint& key : SqlParseKeys(sql))
                    if (sameCols(key.columns) && (!key.name.IsEmpty() || key.bPrimary))
                    {
                        name = key.name.IsEmpty() ? CString("PK_") + table.c_str() : key.name;
                        bPrimary = key.bPrimary;
                        break;
                    }
            }
            else if (std::string(type) == "index")
            {
                // CREATE UNIQUE INDEX name ON table (cols)
                const std::vector<SqlToken> t = TokenizeSql(sql);
                std::vector<CString> idxCols;
                bool inList = false;
                for (const SqlToken& tok : t)
                {
                    if (tok.IsPunct('('))
                        inList = true;
                    else if (inList &&
                             (tok.kind == SqlTokenKind::Word ||
                              tok.kind == SqlTokenKind::QuotedName) &&
                             !tok.IsWord("ASC") && !tok.IsWord("DESC") && !tok.IsWord("COLLATE"))
                        idxCols.emplace_back(std::string(tok.text));
                }
                if (sameCols(idxCols))
                {
                    name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
                    bPrimary = false;
                }
            }
        }
    }
    if (name.IsEmpty())
        name = bPrimary ? CString("PK_") + table.c_str() : CString("UQ_") + table.c_str();
    CString text;
    text.Format("Violation of %s constraint '%s'. Cannot insert duplicate key in object '%s'.",
                bPrimary ? "PRIMARY KEY" : "UNIQUE KEY", name, table.c_str());
    m_keyTexts.emplace(key, text);
    return text;
}

void SqliteSession::Fail(int rc, const std::string& sql)
{
    const int ext = sqlite3_extended_errcode(m_db);
    const std::string msg = sqlite3_errmsg(m_db);
    const int primary = rc & 0xFF;
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw DataError(DB_E_INTEGRITYVIOLATION, DataErrorKind::DuplicateKey,
                        DuplicateKeyText(msg, ext == SQLITE_CONSTRAINT_PRIMARYKEY), CString(sql));
    if (ext == SQLITE_CONSTRAINT_CHECK &&
        msg.find(std::string(": ") + kSqlLengthCheckPrefix) != std::string::npos)
    {
        const std::string column =
            msg.substr(msg.find(": ") + 2 + std::strlen(kSqlLengthCheckPrefix));
        throw DataError(DB_E_DATAOVERFLOW, DataErrorKind::Constraint,
                        CString("String or binary data would be truncated. Column: ") +
                            column.c_str(),
                        CString(sql));
    }
    if (ext == SQLITE_CONSTRAINT_NOTNULL)
    {
        // "NOT NULL constraint failed: Table.Column"
        const std::string what = msg.substr(msg.find(": ") + 2);
        const size_t dot = what.find('.');
        CString text;
        text.Format("Cannot insert the value NULL into column '%s', table '%s'; column does not "
                    "allow nulls.",
                    what.substr(dot + 1).c_str(), what.substr(0, dot).c_str());
        throw DataError(DB_E_INTEGRITYVIOLATION, DataErrorKind::Constraint, text, CString(sql));
    }
    if (primary == SQLITE_CONSTRAINT)
        throw DataError(DB_E_INTEGRITYVIOLATION, DataErrorKind::Constraint, CString(msg),
                        CString(sql));
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DataError(E_FAIL, DataErrorKind::Busy,
                        CString("The account is in use by another program; try again. (") +
                            msg.c_str() + ")",
                        CString(sql));
    if (primary == SQLITE_ERROR && msg.rfind("no such table", 0) == 0)
        throw DataError(DB_E_NOTABLE, DataErrorKind::NoTable, CString(msg), CString(sql));
    if (primary == SQLITE_ERROR)
        throw DataError(DB_E_ERRORSINCOMMAND, DataErrorKind::Syntax, CString(msg), CString(sql));
    // A write refused because the file, or the folder its journal needs,
    // cannot be written.
    if (primary == SQLITE_READONLY ||
        ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && IsReadOnly()))
        throw DataError(E_FAIL, DataErrorKind::ReadOnly, CString(msg) + ": " + m_path,
                        CString(sql));
    if (primary == SQLITE_FULL)
        throw DataError(E_FAIL, DataErrorKind::DiskFull, CString(msg) + ": " + m_path,
                        CString(sql));
    if (primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN || primary == SQLITE_CORRUPT)
        throw DataError(E_FAIL, DataErrorKind::CannotOpen, CString(msg) + ": " + m_path,
                        CString(sql));
    throw DataError(E_FAIL, DataErrorKind::General, CString(msg), CString(sql));
}

// A new file beside the target that nobody else has: the target's name
// with a suffix, made exclusively.
std::string MakeTempBeside(const std::string& target, int& fd)
{
    static std::atomic<unsigned> s_nCounter{0};
    for (int nTry = 0; nTry < 100; ++nTry)
    {
        const std::string name =
            target + ".copy-" + std::to_string(::getpid()) + "-" + std::to_string(++s_nCounter);
        // A copy of an account holds its password hashes: the user's alone.
        fd = AfxCreatePrivateFile(name.c_str());
        if (fd >= 0) return name;
        if (errno != EEXIST) break;
    }
    throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                    CString("Cannot write a file beside ") + target.c_str() + ": " +
                        std::strerror(errno));
}

bool SameFile(const char* a, const char* b)
{
    struct stat sa, sb;
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace
{
// The byte of the hold file that stands for the key.
struct flock HoldByte(int64_t key, short type)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(static_cast<uint64_t>(key) & ((uint64_t{1} << 62) - 1));
    lock.l_len = 1;
    return lock;
}

// Opens the hold file beside the database, making it when missing with the
// database file's mode (its read and write bits: the file holds no data,
// only locks) and group, so that every user who may write the database may
// lock it too. A file this user owns is given that mode and group again (an
// earlier version made it for its owner alone). -1 with errno set when it
// cannot be opened for writing, or is no plain file.
int OpenHoldFile(const std::string& database)
{
    const std::string path = database + "-holds";
    struct stat account
    {
    };
    const bool bAccount = ::stat(database.c_str(), &account) == 0;
    const mode_t mode = bAccount ? (account.st_mode & 0666) | S_IRUSR | S_IWUSR : 0600;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) return -1;
    struct stat held
    {
    };
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode))
    {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (bAccount && held.st_uid == ::geteuid())
    {
        // A group that is not this user's to give leaves the file its own:
        // the users who then cannot open it are refused their holds.
        if (held.st_gid != account.st_gid &&
            ::fchown(fd, static_cast<uid_t>(-1), account.st_gid) != 0)
        {
        }
        if ((held.st_mode & 07777) != mode) ::fchmod(fd, mode);
    }
    return fd;
}
} // namespace

bool SqliteSession::TryHoldKey(int64_t key)
{
    if (m_path.IsEmpty() || m_path == ":memory:") return true;
    const std::string path = m_path.str() + "-holds";
    if (m_holdFile < 0) m_holdFile = OpenHoldFile(m_path.str());
    if (m_holdFile < 0)
    {
        const int nError = errno;
        throw DataError(E_FAIL, IsReadOnly() ? DataErrorKind::ReadOnly : DataErrorKind::NoHolds,
                        CString("The hold file ") + path.c_str() +
                            " cannot be opened: " + std::strerror(nError));
    }
    struct flock lock = HoldByte(key, F_WRLCK);
    if (::fcntl(m_holdFile, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw DataError(E_FAIL, DataErrorKind::NoHolds,
                    CString("The hold file ") + path.c_str() +
                        " cannot be locked: " + std::strerror(errno));
}

void SqliteSession::ReleaseKey(int64_t key)
{
    if (m_holdFile < 0) return;
    struct flock lock = HoldByte(key, F_UNLCK);
    ::fcntl(m_holdFile, F_OFD_SETLK, &lock);
}

void SqliteSession::BackupToFile(const CString& strPath)
{
    const std::string target = strPath.str();
    // Renaming a copy over the open file would leave this connection on a
    // file that no longer has a name, and its later writes would be lost.
    if (SameFile(target.c_str(), m_path))
        throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                        CString("The copy cannot replace the database it is made from: ") +
                            strPath);
    int fd = -1;
    const std::string temp = MakeTempBeside(target, fd);
    ::close(fd);
    CString strError;
    sqlite3* dest = nullptr;
    int rc =
        sqlite3_open_v2(temp.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
    {
        if (sqlite3_backup* backup = sqlite3_backup_init(dest, "main", m_db, "main"))
        {
            // Another connection's write lock makes a step wait and try
            // again, up to the same time a statement waits.
            int nWaitedMs = 0;
            do
            {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                {
                    if (nWaitedMs >= kDefaultBusyTimeoutMs) break;
                    sqlite3_sleep(50);
                    nWaitedMs += 50;
                }
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) strError = sqlite3_errstr(rc);
        }
        else
            strError = sqlite3_errmsg(dest);
    }
    else
        strError = dest ? sqlite3_errmsg(dest) : "out of memory";
    if (sqlite3_close(dest) != SQLITE_OK && strError.IsEmpty()) strError = sqlite3_errmsg(dest);
    // A journal the old target left would be taken for the copy's own.
    if (strError.IsEmpty())
    {
        for (const char* pszSuffix : {"-journal", "-wal", "-shm"})
            ::unlink((target + pszSuffix).c_str());
        if (::rename(temp.c_str(), target.c_str()) != 0) strError = std::strerror(errno);
    }
    if (!strError.IsEmpty())
    {
        ::unlink(temp.c_str());
        for (const char* pszSuffix : {"-journal", "-wal", "-shm"})
            ::unlink((temp + pszSuffix).c_str());
        throw DataError(E_FAIL, DataErrorKind::General,
                        CString("Cannot copy the database to ") + strPath + ": " + strError);
    }
}
} // namespace

std::unique_ptr<ProviderSession> OpenSqliteSession(const ConnectionParams& params, bool bCreate)
{
    const CString& path = params.dataSource;
    if (path.IsEmpty())
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        "The connection string names no database file.");
    if (bCreate && FileExists(path))
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        CString("The database file exists already: ") + path);
    if (!bCreate && !FileExists(path))
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        CString("The database file does not exist: ") + path);

    // A new account holds password hashes: its file is made the user's alone
    // before the engine opens it (the engine's journals take the file's
    // mode).
    if (bCreate)
    {
        const int fd = AfxCreatePrivateFile(path);
        if (fd < 0)
            throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                            CString("Cannot create the database file ") + path + ": " +
                                std::strerror(errno));
        ::close(fd);
    }
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time (the grid's find worker
    // filters fetched rows and never touches it), so the engine need not
    // lock around every call.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (bCreate ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path, &db, flags, nullptr);
    if (rc != SQLITE_OK)
    {
        const CString msg = db ? CString(sqlite3_errmsg(db)) : CString("out of memory");
        sqlite3_close_v2(db);
        if (bCreate) ::unlink(path);
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        CString("Cannot open the database file ") + path + ": " + msg);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db,
                         params.nBusyTimeoutMs > 0 ? params.nBusyTimeoutMs : kDefaultBusyTimeoutMs);
    if (RegisterSqliteFunctions(db) != SQLITE_OK)
    {
        const CString msg(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw DataError(E_FAIL, DataErrorKind::CannotOpen, msg);
    }
    auto session = std::make_unique<SqliteSession>(db, path);
    // Reading the schema tells a database from any other file.
    RowSet probe;
    try
    {
        session->Query("SELECT count(*) FROM sqlite_master", {}, probe, RowLock::None);
    }
    catch (const DataError& e)
    {
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        CString("The file is not an account database: ") + path + " (" +
                            e.Description() + ")");
    }
    return session;
}
