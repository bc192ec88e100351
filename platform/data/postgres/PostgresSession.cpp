// The PostgreSQL session: one server connection on the current database.
//
// - Inside a transaction every statement runs under its own savepoint, so a
//   statement that fails is rolled back alone and the transaction goes on, as
//   on the engines the system was written for. A deadlock is the exception:
//   the whole transaction is rolled back (its locks must go for the other
//   transaction to finish) and the error says to run it again. The
//   savepoint, the statement and the savepoint's release travel in one
//   pipeline, so a statement that succeeds costs one round trip; only a
//   failed one costs a second, to roll back to its savepoint.
// - A statement kept for reuse is prepared on the server at its second run
//   (in the same round trip) and runs by name from then on; the name is
//   dropped on the server when the statement goes, at the next statement
//   outside a transaction.
// - A lost connection fails the statement with a clear error and leaves no
//   transaction open; the next statement connects again.
// - USE, CREATE DATABASE and DROP DATABASE are carried out here: USE opens a
//   connection on the other database, "Master" being the maintenance
//   database; database names are found without regard to case, as on the
//   original server, and created in the case written.
// - An INSERT that gives identity values itself moves the identity's
//   sequence past them, so the next row the engine numbers does not collide.
#include "platform/data/postgres/PostgresProvider.h"

#include "platform/data/DataError.h"
#include "platform/data/SqlQuote.h"
#include "platform/data/SqlTokenizer.h"
#include "platform/data/postgres/PgCatalogue.h"
#include "platform/data/postgres/PgPipeline.h"
#include "platform/data/postgres/PgValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace
{
constexpr int kConnectTimeoutSeconds = 10;

// The server and the account a session connects with.
struct PgServer
{
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string sslMode = "prefer";
    std::string sslRootCert;
    int nBusyTimeoutMs = kDefaultBusyTimeoutMs;

    CString Address() const
    {
        return CString(host.empty() ? "localhost" : host.c_str()) +
               (port.empty() ? CString() : CString(":") + port.c_str());
    }
};

void IgnoreNotice(void*, const char*) {}

// Opens a connection; returns nullptr and the reason when it fails.
PGconn* ConnectTo(const PgServer& server, const std::string& database, std::string& error)
{
    const std::string options = "-c datestyle=ISO -c standard_conforming_strings=on "
                                "-c client_min_messages=warning -c lock_timeout=" +
                                std::to_string(server.nBusyTimeoutMs);
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    std::vector<const char*> keys, values;
    // Every value outlives the connect call.
    auto add = [&](const char* key, const char* value)
    {
        if (!*value) return;
        keys.push_back(key);
        values.push_back(value);
    };
    add("host", server.host.c_str());
    add("port", server.port.c_str());
    add("user", server.user.c_str());
    add("password", server.password.c_str());
    add("dbname", database.c_str());
    add("sslmode", server.sslMode.c_str());
    add("sslrootcert", server.sslRootCert.c_str());
    add("client_encoding", "UTF8");
    add("options", options.c_str());
    add("connect_timeout", timeout.c_str());
    add("application_name", "Fabrikon");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!conn)
    {
        error = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK)
    {
        error = PgMessageText(PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
    return conn;
}

bool IsSystemDatabase(const CString& name)
{
    return name.CompareNoCase("master") == 0 ||
           name.CompareNoCase(kSqlServerMaintenanceDatabase) == 0 ||
           name.CompareNoCase("template0") == 0 || name.CompareNoCase("template1") == 0;
}

// The names written in a statement, for the case of its result columns:
// aliases after AS first, then any name the text holds.
class WrittenNames
{
public:
    explicit WrittenNames(const std::vector<SqlToken>& tokens)
    {
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            const SqlToken& t = tokens[i];
            if (t.kind != SqlTokenKind::Word && t.kind != SqlTokenKind::QuotedName) continue;
            const CString name = Unquoted(t);
            m_words.emplace(Key(name), name);
            if (!t.IsWord("AS")) continue;
            size_t a = i + 1;
            while (a < tokens.size() && tokens[a].IsBlank())
                ++a;
            if (a < tokens.size() && (tokens[a].kind == SqlTokenKind::Word ||
                                      tokens[a].kind == SqlTokenKind::QuotedName))
                m_aliases.emplace(Key(Unquoted(tokens[a])), Unquoted(tokens[a]));
        }
    }

    bool Alias(const CString& pgName, CString& out) const { return Find(m_aliases, pgName, out); }
    bool Word(const CString& pgName, CString& out) const { return Find(m_words, pgName, out); }

private:
    static CString Unquoted(const SqlToken& t)
    {
        if (t.kind == SqlTokenKind::QuotedName && t.text.size() >= 2)
            return CString(t.text.substr(1, t.text.size() - 2));
        return CString(t.text);
    }
    static std::string Key(CString name) { return name.MakeLower().str(); }
    static bool Find(const std::map<std::string, CString>& m, const CString& pgName, CString& out)
    {
        const auto it = m.find(Key(pgName));
        if (it == m.end()) return false;
        out = it->second;
        return true;
    }

    std::map<std::string, CString> m_aliases;
    std::map<std::string, CString> m_words;
};

// The count of $n parameters of an adapted statement.
int ParameterCount(const std::vector<SqlToken>& tokens)
{
    int n = 0;
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].IsPunct('$') && tokens[i + 1].kind == SqlTokenKind::Number)
            n = std::max(n, std::atoi(std::string(tokens[i + 1].text).c_str()));
    return n;
}

// The statements of an adapted text (a table definition is followed by its
// comments), split at the ';' between them.
std::vector<std::string> SplitStatements(const std::vector<SqlToken>& tokens,
                                         const std::string& sql)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (const SqlToken& t : tokens)
        if (t.IsPunct(';'))
        {
            const size_t at = static_cast<size_t>(t.text.data() - sql.data());
            parts.push_back(sql.substr(start, at - start));
            start = at + 1;
        }
    parts.push_back(sql.substr(start));
    return parts;
}

// The names under which the session's server connection keeps statements
// prepared; shared with the statements, which hand theirs back when they go.
struct PgPreparedNames
{
    long nConnection = 0; // counts the server connections: a name lives on one
    long nLast = 0;
    std::vector<std::string> unused; // prepared on this connection, no longer wanted
};

// Where one form of a statement is prepared on the server.
struct PgPrepared
{
    std::string name;
    long nConnection = -1;  // the connection it is prepared on; -1: none
    std::vector<Oid> types; // the parameter types it was prepared with
    int nRuns = 0;
};

// A statement read once: its parameters, what kind of statement it is, and
// per form (run, queried, queried for update) the texts the server runs and
// where the server keeps them prepared.
class PgStatement final : public ProviderStatement
{
public:
    enum Form
    {
        Run,
        Rows,
        RowsForUpdate,
        kForms
    };

    PgStatement(std::string text, StatementUse use, std::shared_ptr<PgPreparedNames> names)
        : sql(std::move(text)), tokens(TokenizeSql(sql)), use(use),
          nParameters(ParameterCount(tokens)), command(SqlParseDatabaseCommand(sql)),
          bSchemaChange(SqlIsSchemaChange(sql)), m_names(std::move(names))
    {
    }
    ~PgStatement() override
    {
        for (const PgPrepared& p : prepared)
            if (p.nConnection == m_names->nConnection) m_names->unused.push_back(p.name);
    }
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    const std::string sql;
    const std::vector<SqlToken> tokens; // views of sql
    const StatementUse use;
    const int nParameters;
    const SqlDatabaseCommand command;
    const bool bSchemaChange;

    std::vector<std::string> texts[kForms]; // made at the form's first run
    PgPrepared prepared[kForms];
    // An INSERT giving identity values itself (its run form returns them).
    bool bExplicitIdentity = false;
    std::string table, identity;
    std::optional<WrittenNames> names; // read at the first query

private:
    std::shared_ptr<PgPreparedNames> m_names;
};

class PostgresSession final : public ProviderSession
{
public:
    PostgresSession(const PgServer& server, PGconn* conn, const std::string& database)
        : m_server(server), m_conn(conn), m_database(database),
          m_catalogue([this](const std::string& sql, const std::vector<std::string>& params)
                      { return CatalogueQuery(sql, params); })
    {
    }
    ~PostgresSession() override { PQfinish(m_conn); }

    SqlEngine Engine() const override { return SqlEngine::Postgres; }
    CString Description() const override;

    using ProviderSession::Execute;
    using ProviderSession::Query;
    std::unique_ptr<ProviderStatement> Prepare(const std::string& sql, StatementUse use) override
    {
        return std::make_unique<PgStatement>(sql, use, m_names);
    }
    long Execute(ProviderStatement& statement, const std::vector<_variant_t>& params) override;
    void Query(ProviderStatement& statement, const std::vector<_variant_t>& params, RowSet& out,
               RowLock lock) override;

    LONGLONG LastIdentity() override;
    TableKeys DescribeKeys(const CString& table) override;

    void BeginTransaction(int level) override;
    void CommitTransaction(int level) override;
    void RollbackTransaction(int level) override;
    bool IsInTransaction() const override;
    // What the server reported at connecting: transactions read-only by
    // default (set for the database or the role), or a standby server.
    // Servers before version 14 report neither and count as writable.
    bool IsReadOnly() const override
    {
        const auto isOn = [this](const char* pszName)
        {
            const char* pszValue = PQparameterStatus(m_conn, pszName);
            return pszValue && std::strcmp(pszValue, "on") == 0;
        };
        return isOn("default_transaction_read_only") || isOn("in_hot_standby");
    }

    // The server's advisory locks of the session, in their two-number key
    // space (apart from the named transaction locks' single numbers).
    bool TryHoldKey(int64_t key) override;
    void ReleaseKey(int64_t key) override;

    // Makes a database with the text columns' extension; throws DataError.
    void CreateDatabase(const CString& name);
    // Connects to another database of the server in place of this one.
    void SwitchTo(const std::string& database);
    // The database's name as the server spells it, found without regard to
    // case (an exact match first); empty when there is none.
    CString FindDatabase(const CString& name);

private:
    // Running statements
    PgResultPtr Exec(const std::string& sql, PgFailure& failure);
    PgResultPtr Run(const std::vector<std::string>& statements, const PgParams* params,
                    const std::string& sql, PgPrepared* prepared = nullptr);
    void CheckParameters(const PgStatement& statement, const std::vector<_variant_t>& params);
    void NewConnection();
    // Asks the server for the advisory lock of the key; true when it was
    // given.
    bool LockKey(int64_t key);
    void Control(const std::string& sql);
    void EnsureConnected();
    [[noreturn]] void Fail(const PgFailure& failure, const std::string& sql);
    PgResultPtr CatalogueQuery(const std::string& sql, const std::vector<std::string>& params);

    long RunDatabaseCommand(const SqlDatabaseCommand& command, const std::string& sql);
    bool ExplicitIdentity(const std::vector<SqlToken>& tokens, std::string& table,
                          std::string& identity);
    void KeepSequenceAhead(PGresult* inserted, const std::string& table,
                           const std::string& identity, const std::string& sql);
    void Describe(PGresult* res, const WrittenNames& written, RowSet& out,
                  std::vector<ValueKind>& kinds);

    // Error texts
    CString DuplicateKeyText(const PgFailure& failure);
    // Forgets what was read of the schema (after it changed).
    void ForgetSchema();
    CString DeclaredTable(const PgFailure& failure, CString* pColumn);

    PgServer m_server;
    PGconn* m_conn;
    std::string m_database;
    std::set<int64_t> m_heldKeys;
    PgCatalogue m_catalogue;
    std::map<std::string, std::string> m_identities; // table as written -> identity column
    std::map<std::string, CString> m_keyTexts;       // "schema.key" -> duplicate-key text
    std::shared_ptr<PgPreparedNames> m_names = std::make_shared<PgPreparedNames>();
};

CString PostgresSession::Description() const
{
    const char* version = PQparameterStatus(m_conn, "server_version");
    std::string text = version ? version : "";
    text = text.substr(0, text.find(' '));
    return CString("PostgreSQL ") + text.c_str();
}

PgResultPtr PostgresSession::Exec(const std::string& sql, PgFailure& failure)
{
    CountRoundTrip();
    PgResultPtr res(PQexecParams(m_conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (PgResultFailed(m_conn, res.get(), failure)) return nullptr;
    return res;
}

void PostgresSession::EnsureConnected()
{
    if (PQstatus(m_conn) != CONNECTION_BAD) return;
    // The transaction went with the old connection; the new one starts
    // outside any.
    PQreset(m_conn);
    NewConnection();
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw DataError(E_FAIL, DataErrorKind::Disconnected,
                        CString("The database server ") + m_server.Address() +
                            " cannot be reached: " + PgMessageText(PQerrorMessage(m_conn)).c_str());
}

void PostgresSession::NewConnection()
{
    // The server forgot the statements prepared on the old connection, and
    // the keys it held: they are taken again where no other session took
    // them meanwhile.
    ++m_names->nConnection;
    m_names->unused.clear();
    if (PQstatus(m_conn) != CONNECTION_OK) return;
    for (auto it = m_heldKeys.begin(); it != m_heldKeys.end();)
        it = LockKey(*it) ? std::next(it) : m_heldKeys.erase(it);
}

namespace
{
// The key as the two numbers of the server's second key space.
std::string KeyArguments(int64_t key)
{
    const uint64_t bits = static_cast<uint64_t>(key);
    return std::to_string(static_cast<int32_t>(bits >> 32)) + "," +
           std::to_string(static_cast<int32_t>(bits & 0xFFFFFFFFu));
}
} // namespace

bool PostgresSession::LockKey(int64_t key)
{
    const std::string sql = "SELECT pg_try_advisory_lock(" + KeyArguments(key) + ")";
    PgFailure failure;
    PgResultPtr res = Exec(sql, failure);
    if (!res) Fail(failure, sql);
    return PQntuples(res.get()) == 1 && PQgetvalue(res.get(), 0, 0)[0] == 't';
}

bool PostgresSession::TryHoldKey(int64_t key)
{
    EnsureConnected();
    if (m_heldKeys.count(key)) return true;
    if (!LockKey(key)) return false;
    m_heldKeys.insert(key);
    return true;
}

void PostgresSession::ReleaseKey(int64_t key)
{
    if (!m_heldKeys.erase(key) || PQstatus(m_conn) != CONNECTION_OK) return;
    const std::string sql = "SELECT pg_advisory_unlock(" + KeyArguments(key) + ")";
    PgFailure failure;
    if (!Exec(sql, failure)) Fail(failure, sql);
}

// Runs the statements as one unit: inside a transaction under one savepoint
// (a failure rolls back just them), outside it several statements in a
// transaction of their own; everything in one round trip, and a second one
// only to roll back after a failure. With prepared, a single statement runs
// by the name it is prepared under, and is prepared at its second run.
// Returns the last statement's result.
PgResultPtr PostgresSession::Run(const std::vector<std::string>& statements, const PgParams* params,
                                 const std::string& sql, PgPrepared* prepared)
{
    EnsureConnected();
    const bool bInTransaction = PQtransactionStatus(m_conn) != PQTRANS_IDLE;
    const bool bOwnTransaction = !bInTransaction && statements.size() > 1;
    const bool bSingle = statements.size() == 1;

    bool bByName = false, bPrepare = false;
    if (prepared && bSingle)
    {
        std::vector<Oid> types;
        if (params) types.assign(params->Types(), params->Types() + params->Count());
        if (prepared->nConnection == m_names->nConnection && prepared->types == types)
            bByName = true;
        else if (prepared->nRuns > 0)
        {
            // Run again: worth keeping prepared (with these parameter types).
            if (prepared->nConnection == m_names->nConnection)
                m_names->unused.push_back(prepared->name);
            prepared->name = "fab_" + std::to_string(++m_names->nLast);
            prepared->nConnection = -1;
            prepared->types = types;
            bByName = bPrepare = true;
        }
        ++prepared->nRuns;
    }

    PgFailure failure;
    bool bFailed = false;
    PgResultPtr res;
    {
        PgPipeline pipe(m_conn);
        if (!bInTransaction && !m_names->unused.empty())
        {
            // Names no longer wanted, in a unit of their own.
            for (const std::string& name : m_names->unused)
                pipe.Send("DEALLOCATE " + name);
            pipe.Sync();
            m_names->unused.clear();
        }
        // The index of this statement's first command; -1 when it could
        // not be sent.
        int first = bInTransaction    ? pipe.Send("SAVEPOINT fab_statement")
                    : bOwnTransaction ? pipe.Send("BEGIN")
                                      : -2;
        const int preparedAt =
            bPrepare ? pipe.SendPrepare(prepared->name, statements[0], params) : -1;
        if (first == -2 && bPrepare) first = preparedAt;
        int last = -1;
        for (const std::string& statement : statements)
        {
            last = bByName ? pipe.SendPrepared(prepared->name, params)
                           : pipe.Send(statement, bSingle ? params : nullptr);
            if (first == -2) first = last;
        }
        if (bInTransaction)
            pipe.Send("RELEASE SAVEPOINT fab_statement");
        else if (bOwnTransaction)
            pipe.Send("COMMIT");
        pipe.Finish();
        if (bPrepare && pipe.Succeeded(preparedAt)) prepared->nConnection = m_names->nConnection;
        bFailed = pipe.Failed(first, failure);
        if (!bFailed) res = pipe.Take(last);
    }
    if (!bFailed) return res;
    if (!failure.bLost)
    {
        PgFailure ignored;
        const bool bDeadlock = failure.state == "40P01" || failure.state == "40001";
        if (bOwnTransaction || (bInTransaction && bDeadlock))
        {
            // The other transaction needs the locks this one holds.
            Exec("ROLLBACK", ignored);
        }
        else if (bInTransaction)
        {
            PgPipeline pipe(m_conn);
            pipe.Send("ROLLBACK TO SAVEPOINT fab_statement");
            pipe.Send("RELEASE SAVEPOINT fab_statement");
            pipe.Finish();
        }
    }
    Fail(failure, sql);
}

void PostgresSession::Control(const std::string& sql)
{
    EnsureConnected();
    PgFailure failure;
    PgResultPtr res = Exec(sql, failure);
    if (!res) Fail(failure, sql);
    // COMMIT of a transaction the server had already failed rolls it back.
    if (sql == "COMMIT" && std::strcmp(PQcmdStatus(res.get()), "ROLLBACK") == 0)
    {
        throw DataError(E_FAIL, DataErrorKind::General,
                        "The transaction could not be committed and was rolled back.",
                        CString(sql));
    }
}

PgResultPtr PostgresSession::CatalogueQuery(const std::string& sql,
                                            const std::vector<std::string>& params)
{
    std::vector<_variant_t> values;
    for (const std::string& p : params)
        values.emplace_back(CString(p));
    const PgParams bound(values, sql);
    return Run({sql}, &bound, sql);
}

CString PostgresSession::DeclaredTable(const PgFailure& failure, CString* pColumn)
{
    CString table(failure.table);
    try
    {
        if (const PgTable* t = m_catalogue.TableNamed(failure.table, failure.schema))
        {
            table = t->name;
            if (pColumn)
                if (const PgColumn* c = t->ColumnNamed(*pColumn)) *pColumn = c->name;
        }
    }
    catch (const DataError&)
    {
        // The engine's names then.
    }
    return table;
}

void PostgresSession::ForgetSchema()
{
    m_catalogue.Clear();
    m_identities.clear();
    m_keyTexts.clear();
}

// The text of a duplicate key, made once per key: a routine that tries an
// insert and updates on a duplicate pays no catalogue reads for it.
CString PostgresSession::DuplicateKeyText(const PgFailure& failure)
{
    const std::string key = failure.schema + "." + failure.constraint;
    const auto known = m_keyTexts.find(key);
    if (known != m_keyTexts.end()) return known->second;
    const CString table = DeclaredTable(failure, nullptr);
    bool bPrimary = false, bFound = false;
    CString name;
    try
    {
        // The key's declared name is the comment on its constraint or index.
        PgResultPtr r = CatalogueQuery(
            "SELECT i.indisprimary, COALESCE(obj_description(k.oid, 'pg_constraint'), "
            "obj_description(ic.oid, 'pg_class')) FROM pg_class ic "
            "JOIN pg_namespace n ON n.oid = ic.relnamespace "
            "JOIN pg_index i ON i.indexrelid = ic.oid "
            "LEFT JOIN pg_constraint k ON k.conindid = ic.oid AND k.conrelid = i.indrelid "
            "WHERE ic.relname = $1 AND n.nspname = $2",
            {failure.constraint, failure.schema});
        if (PQntuples(r.get()) > 0)
        {
            bFound = true;
            bPrimary = PQgetvalue(r.get(), 0, 0)[0] == 't';
            const CString declared =
                PQgetisnull(r.get(), 0, 1) ? CString() : CString(PQgetvalue(r.get(), 0, 1));
            if (declared.CompareNoCase(failure.constraint.c_str()) == 0) name = declared;
        }
    }
    catch (const DataError&)
    {
        // Named by the table then.
    }
    if (name.IsEmpty()) name = (bPrimary ? CString("PK_") : CString("UQ_")) + table;
    CString text;
    text.Format("Violation of %s constraint '%s'. Cannot insert duplicate key in object '%s'.",
                bPrimary ? "PRIMARY KEY" : "UNIQUE KEY", name, table);
    if (bFound) m_keyTexts.emplace(key, text);
    return text;
}

void PostgresSession::Fail(const PgFailure& f, const std::string& sql)
{
    const CString statement(sql);
    const CString message(f.message);
    const std::string cls = f.state.substr(0, 2);
    if (f.bLost || cls == "08" || f.state == "57P01" || f.state == "57P02" || f.state == "57P03")
    {
        throw DataError(E_FAIL, DataErrorKind::Disconnected,
                        "The connection to the database server was lost (" + message +
                            "); work not yet committed was not saved. The next statement "
                            "connects again.",
                        statement);
    }
    if (f.state == "23505")
        throw DataError(DB_E_INTEGRITYVIOLATION, DataErrorKind::DuplicateKey, DuplicateKeyText(f),
                        statement);
    if (f.state == "23502")
    {
        CString column(f.column);
        const CString table = DeclaredTable(f, &column);
        CString text;
        text.Format("Cannot insert the value NULL into column '%s', table '%s'; column does not "
                    "allow nulls.",
                    column, table);
        throw DataError(DB_E_INTEGRITYVIOLATION, DataErrorKind::Constraint, text, statement);
    }
    const size_t prefix = std::strlen(kSqlLengthCheckPrefix);
    if ((f.state == "23514" && f.constraint.compare(0, prefix, kSqlLengthCheckPrefix) == 0) ||
        f.state == "22001")
    {
        CString column(f.state == "22001" ? f.column : f.constraint.substr(prefix));
        DeclaredTable(f, &column);
        throw DataError(DB_E_DATAOVERFLOW, DataErrorKind::Constraint,
                        "String or binary data would be truncated. Column: " + column, statement);
    }
    if (cls == "23")
        throw DataError(DB_E_INTEGRITYVIOLATION, DataErrorKind::Constraint, message, statement);
    if (f.state == "40P01" || f.state == "40001")
        throw DataError(E_FAIL, DataErrorKind::Deadlock,
                        "The transaction waited for another station's work that waited for it, "
                        "and was rolled back; run it again. (" +
                            message + ")",
                        statement);
    if (f.state == "55P03" || f.state == "57014")
        throw DataError(E_FAIL, DataErrorKind::Busy,
                        "The data is in use by another station; try again. (" + message + ")",
                        statement);
    if (f.state == "42P01")
        throw DataError(DB_E_NOTABLE, DataErrorKind::NoTable, message, statement);
    if (cls == "42" || f.state == "0A000")
        throw DataError(DB_E_ERRORSINCOMMAND, DataErrorKind::Syntax, message, statement);
    if (f.state == "3D000") throw DataError(E_FAIL, DataErrorKind::CannotOpen, message, statement);
    // read_only_sql_transaction: the database or the role keeps
    // transactions read-only, or the server is a standby.
    if (f.state == "25006") throw DataError(E_FAIL, DataErrorKind::ReadOnly, message, statement);
    // disk_full: the server could not extend a file of the database.
    if (f.state == "53100") throw DataError(E_FAIL, DataErrorKind::DiskFull, message, statement);
    if (cls == "22")
        throw DataError(DB_E_CANTCONVERTVALUE, DataErrorKind::General, message, statement);
    throw DataError(E_FAIL, DataErrorKind::General, message, statement);
}

void PostgresSession::CheckParameters(const PgStatement& statement,
                                      const std::vector<_variant_t>& params)
{
    if (statement.nParameters != static_cast<int>(params.size()))
        throw DataError(ADO_E_INVALIDARGUMENT, DataErrorKind::Refused,
                        "The number of values does not match the statement's parameters.",
                        CString(statement.sql));
}

long PostgresSession::Execute(ProviderStatement& base, const std::vector<_variant_t>& params)
{
    auto& statement = static_cast<PgStatement&>(base);
    const std::string& sql = statement.sql;
    CheckParameters(statement, params);
    if (statement.command.kind != SqlDatabaseCommandKind::None)
        return RunDatabaseCommand(statement.command, sql);

    const PgParams bound(params, sql);
    std::vector<std::string>& texts = statement.texts[PgStatement::Run];
    if (texts.empty())
    {
        texts = SplitStatements(statement.tokens, sql);
        statement.bExplicitIdentity =
            texts.size() == 1 &&
            ExplicitIdentity(statement.tokens, statement.table, statement.identity);
        if (statement.bExplicitIdentity) texts[0] += " RETURNING " + statement.identity;
    }
    PgResultPtr res = Run(
        texts, &bound, sql,
        statement.use == StatementUse::Reused ? &statement.prepared[PgStatement::Run] : nullptr);
    if (statement.bExplicitIdentity)
        KeepSequenceAhead(res.get(), statement.table, statement.identity, sql);
    if (statement.bSchemaChange) ForgetSchema();
    if (std::strncmp(PQcmdStatus(res.get()), "SELECT", 6) == 0) return 0;
    return std::atol(PQcmdTuples(res.get()));
}

// True when the statement is an INSERT into a table with an identity column
// that it may give values for (it names the column, or names no columns).
bool PostgresSession::ExplicitIdentity(const std::vector<SqlToken>& t, std::string& table,
                                       std::string& identity)
{
    auto next = [&](size_t i)
    {
        while (i < t.size() && t[i].IsBlank())
            ++i;
        return i;
    };
    size_t i = next(0);
    if (i >= t.size() || !t[i].IsWord("INSERT")) return false;
    i = next(i + 1);
    if (i >= t.size() || !t[i].IsWord("INTO")) return false;
    i = next(i + 1);
    if (i >= t.size() || t[i].kind != SqlTokenKind::Word) return false;
    table = std::string(t[i].text);
    if (!SqlIsPlainName(table.c_str())) return false;

    auto it = m_identities.find(table);
    if (it == m_identities.end())
    {
        const PgTable* info = m_catalogue.TableWritten(CString(table));
        std::string column;
        if (info)
            for (const PgColumn& c : info->columns)
                if (c.bIdentity) column = c.pgName.str();
        it = m_identities.emplace(table, column).first;
    }
    identity = it->second;
    if (identity.empty()) return false;
    i = next(i + 1);
    if (i >= t.size() || !t[i].IsPunct('(')) return true;
    for (++i; i < t.size() && !t[i].IsPunct(')'); ++i)
        if (t[i].kind == SqlTokenKind::Word &&
            CString(t[i].text).CompareNoCase(identity.c_str()) == 0)
            return true;
    return false;
}

void PostgresSession::KeepSequenceAhead(PGresult* inserted, const std::string& table,
                                        const std::string& identity, const std::string& sql)
{
    long long highest = 0;
    bool bAny = false;
    for (int row = 0; row < PQntuples(inserted); ++row)
        if (!PQgetisnull(inserted, row, 0))
        {
            const long long v = std::atoll(PQgetvalue(inserted, row, 0));
            highest = bAny ? std::max(highest, v) : v;
            bAny = true;
        }
    if (!bAny) return;
    const std::vector<_variant_t> values = {_variant_t(CString(table)),
                                            _variant_t(CString(identity)),
                                            _variant_t(static_cast<LONGLONG>(highest))};
    const PgParams bound(values, sql);
    Run({"SELECT setval(pg_get_serial_sequence($1, $2), $3::bigint) WHERE $3::bigint > "
         "COALESCE(pg_sequence_last_value(pg_get_serial_sequence($1, $2)::regclass), 0)"},
        &bound, sql);
}

void PostgresSession::Query(ProviderStatement& base, const std::vector<_variant_t>& params,
                            RowSet& out, RowLock lock)
{
    auto& statement = static_cast<PgStatement&>(base);
    const std::string& sql = statement.sql;
    CheckParameters(statement, params);
    const PgParams bound(params, sql);
    const PgStatement::Form form =
        lock == RowLock::ForUpdate ? PgStatement::RowsForUpdate : PgStatement::Rows;
    std::vector<std::string>& texts = statement.texts[form];
    if (texts.empty()) texts = {form == PgStatement::RowsForUpdate ? sql + " FOR UPDATE" : sql};
    PgResultPtr res =
        Run(texts, &bound, sql,
            statement.use == StatementUse::Reused ? &statement.prepared[form] : nullptr);
    PGresult* r = res.get();
    if (!statement.names) statement.names.emplace(statement.tokens);
    std::vector<ValueKind> kinds;
    Describe(r, *statement.names, out, kinds);

    RowStore& store = out.rows;
    store.Clear();
    const int nCols = PQnfields(r);
    for (int row = 0; row < PQntuples(r); ++row)
    {
        store.BeginRow();
        for (int c = 0; c < nCols; ++c)
        {
            if (PQgetisnull(r, row, c))
                store.AddNull();
            else
                PgReadValue(store, kinds[static_cast<size_t>(c)], PQftype(r, c),
                            PQgetvalue(r, row, c), static_cast<size_t>(PQgetlength(r, row, c)));
        }
        store.EndRow();
    }
}

// The result's columns: names in the case the statement or the schema
// writes them, types as declared.
void PostgresSession::Describe(PGresult* r, const WrittenNames& written, RowSet& out,
                               std::vector<ValueKind>& kinds)
{
    const int nCols = PQnfields(r);
    std::vector<ColumnInfo>& columns = out.columns.Edit();
    columns.assign(static_cast<size_t>(nCols), ColumnInfo());
    kinds.assign(static_cast<size_t>(nCols), ValueKind::Text);
    for (int c = 0; c < nCols; ++c)
    {
        ColumnInfo& col = columns[static_cast<size_t>(c)];
        const CString pgName(PQfname(r, c));
        const Oid type = PQftype(r, c);
        const PgColumn* base = nullptr;
        const PgTable* table = nullptr;
        if (PQftable(r, c) != InvalidOid)
        {
            table = m_catalogue.Table(PQftable(r, c));
            base = table ? table->Column(PQftablecol(r, c)) : nullptr;
        }
        if (!written.Alias(pgName, col.name))
        {
            if (base && base->pgName == pgName)
                col.name = base->name;
            else if (!written.Word(pgName, col.name))
                col.name = pgName;
        }

        DeclaredType declared = PgTypeOfOid(type);
        ValueKind kind = declared.kind;
        col.attributes = adFldMayBeNull | adFldIsNullable;
        if (base)
        {
            col.baseTable = table->name;
            col.baseColumn = base->name;
            col.attributes |= adFldUpdatable;
            if (base->bNotNull || base->nKeyPosition)
                col.attributes &= ~(adFldMayBeNull | adFldIsNullable);
            // The identity locates rows as the key does, and the engine
            // fills it.
            if (base->nKeyPosition || base->bIdentity) col.attributes |= adFldKeyColumn;
            if (base->bIdentity) col.attributes &= ~adFldUpdatable;
            if (base->bDeclaredType)
            {
                // A small integer declared bit or tinyint reads as such.
                if (type == PgType::Int2 &&
                    (base->type.kind == ValueKind::Bool || base->type.kind == ValueKind::UI1))
                    kind = base->type.kind;
                declared = base->type;
            }
        }
        kinds[static_cast<size_t>(c)] = kind;
        col.type = declared.type;
        col.definedSize = declared.definedSize;
        col.attributes |= declared.attributes;
    }
}

LONGLONG PostgresSession::LastIdentity()
{
    try
    {
        PgResultPtr r = Run({"SELECT lastval()"}, nullptr, "SELECT lastval()");
        return std::atoll(PQgetvalue(r.get(), 0, 0));
    }
    catch (const DataError& e)
    {
        // No identity was filled on this connection yet.
        if (e.Kind() == DataErrorKind::Disconnected) throw;
        return 0;
    }
}

TableKeys PostgresSession::DescribeKeys(const CString& table)
{
    const PgTable* info = m_catalogue.TableWritten(table);
    if (!info)
        throw DataError(DB_E_NOTABLE, DataErrorKind::NoTable, CString("no such table: ") + table);
    TableKeys keys;
    keys.keyColumns = info->KeyColumns();
    keys.identityColumn = info->IdentityColumn();
    if (keys.keyColumns.empty() && !keys.identityColumn.IsEmpty())
        keys.keyColumns.push_back(keys.identityColumn);
    return keys;
}

void PostgresSession::BeginTransaction(int level)
{
    Control(level == 1 ? std::string("BEGIN") : "SAVEPOINT fab_level_" + std::to_string(level));
}

void PostgresSession::CommitTransaction(int level)
{
    Control(level == 1 ? std::string("COMMIT")
                       : "RELEASE SAVEPOINT fab_level_" + std::to_string(level));
}

void PostgresSession::RollbackTransaction(int level)
{
    if (level == 1)
        Control("ROLLBACK");
    else
    {
        const std::string name = "fab_level_" + std::to_string(level);
        Control("ROLLBACK TO SAVEPOINT " + name);
        Control("RELEASE SAVEPOINT " + name);
    }
}

bool PostgresSession::IsInTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

CString PostgresSession::FindDatabase(const CString& name)
{
    PgResultPtr r = CatalogueQuery("SELECT datname FROM pg_database WHERE lower(datname) = "
                                   "lower($1) AND NOT datistemplate ORDER BY datname = $1 DESC",
                                   {name.str()});
    return PQntuples(r.get()) > 0 ? CString(PQgetvalue(r.get(), 0, 0)) : CString();
}

void PostgresSession::SwitchTo(const std::string& database)
{
    std::string error;
    PGconn* conn = ConnectTo(m_server, database, error);
    if (!conn)
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        CString("Cannot open the database ") + database.c_str() + " on " +
                            m_server.Address() + ": " + error.c_str());
    PQfinish(m_conn);
    m_conn = conn;
    m_database = database;
    m_heldKeys.clear(); // held in the database left
    NewConnection();
    ForgetSchema();
}

void PostgresSession::CreateDatabase(const CString& name)
{
    if (IsSystemDatabase(name) || !FindDatabase(name).IsEmpty())
        throw DataError(E_FAIL, DataErrorKind::General,
                        "Database '" + name +
                            "' already exists. Choose a different database name.");
    // The name is a plain identifier (checked where the statement was read),
    // quoted to keep the case it was written in.
    const std::string quoted = "\"" + name.str() + "\"";
    Control("CREATE DATABASE " + quoted + " TEMPLATE template0 ENCODING 'UTF8'");

    // Text columns are citext: the extension comes with the database.
    std::string error;
    PGconn* conn = ConnectTo(m_server, name.str(), error);
    if (conn)
    {
        PgResultPtr r(PQexec(conn, "CREATE EXTENSION IF NOT EXISTS citext"));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            error = PgMessageText(PQerrorMessage(conn));
        PQfinish(conn);
    }
    if (!error.empty())
    {
        // A database without the extension cannot hold an account.
        PgFailure ignored;
        Exec("DROP DATABASE " + quoted, ignored);
        throw DataError(E_FAIL, DataErrorKind::General,
                        "The database " + name +
                            " cannot be prepared for accounts (the citext extension of the "
                            "server's contributed modules is needed): " +
                            error.c_str());
    }
}

long PostgresSession::RunDatabaseCommand(const SqlDatabaseCommand& command, const std::string& sql)
{
    const CString statement(sql);
    if (IsInTransaction())
        throw DataError(E_FAIL, DataErrorKind::Refused,
                        "The database cannot be changed, created or dropped inside a transaction.",
                        statement);
    EnsureConnected();
    switch (command.kind)
    {
    case SqlDatabaseCommandKind::Use:
    {
        CString target = command.name.CompareNoCase("master") == 0
                             ? CString(kSqlServerMaintenanceDatabase)
                             : FindDatabase(command.name);
        if (target.IsEmpty())
            throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                            "Database '" + command.name +
                                "' does not exist. Make sure that the name is entered correctly.",
                            statement);
        SwitchTo(target.str());
        return 0;
    }
    case SqlDatabaseCommandKind::Create:
        CreateDatabase(command.name);
        return 0;
    case SqlDatabaseCommandKind::Drop:
    {
        const CString target =
            IsSystemDatabase(command.name) ? CString() : FindDatabase(command.name);
        if (target.IsEmpty())
            throw DataError(E_FAIL, DataErrorKind::General,
                            "Cannot drop the database '" + command.name +
                                "', because it does not exist or you do not have permission.",
                            statement);
        Control("DROP DATABASE \"" + target.str() + "\"");
        return 0;
    }
    case SqlDatabaseCommandKind::None:
        break;
    }
    return 0;
}

// "host[:port]": the port is the digits after the last ':'.
void SplitAddress(const CString& dataSource, PgServer& server)
{
    const std::string s = dataSource.str();
    const size_t colon = s.rfind(':');
    if (colon != std::string::npos && colon + 1 < s.size() &&
        s.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    {
        server.host = s.substr(0, colon);
        server.port = s.substr(colon + 1);
    }
    else
        server.host = s;
}
} // namespace

std::unique_ptr<ProviderSession> OpenPostgresSession(const ConnectionParams& params, bool bCreate)
{
    PgServer server;
    SplitAddress(params.dataSource, server);
    server.user = params.user.str();
    server.password = params.password.str();
    if (params.nBusyTimeoutMs > 0) server.nBusyTimeoutMs = params.nBusyTimeoutMs;
    if (!params.sslMode.IsEmpty()) server.sslMode = params.sslMode.str();
    server.sslRootCert = params.sslRootCert.str();
    const CString database =
        params.database.IsEmpty() ? CString(kSqlServerMaintenanceDatabase) : params.database;
    if (!SqlIsPlainName(database))
        throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                        "The database name is not a plain name (letters, digits and '_'): " +
                            database);

    std::string error;
    const std::string first = bCreate ? kSqlServerMaintenanceDatabase : database.str();
    PGconn* conn = ConnectTo(server, first, error);
    if (conn)
    {
        auto session = std::make_unique<PostgresSession>(server, conn, first);
        if (bCreate)
        {
            session->CreateDatabase(database);
            session->SwitchTo(database.str());
        }
        return session;
    }
    // Database names are found without regard to case, as on the original
    // server: ask the maintenance database for the name as spelt there.
    std::string ignored;
    if (PGconn* maintenance = ConnectTo(server, kSqlServerMaintenanceDatabase, ignored))
    {
        PostgresSession lookup(server, maintenance, kSqlServerMaintenanceDatabase);
        const CString spelt = lookup.FindDatabase(database);
        if (!spelt.IsEmpty() && spelt != database)
            if (PGconn* found = ConnectTo(server, spelt.str(), error))
                return std::make_unique<PostgresSession>(server, found, spelt.str());
    }
    throw DataError(E_FAIL, DataErrorKind::CannotOpen,
                    "Cannot open the database " + database + " on " + server.Address() + ": " +
                        error.c_str());
}
