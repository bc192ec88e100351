#include "platform/data/Connection.h"

#include "platform/data/SqlTokenizer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<int> g_nFailAfter{0};
std::atomic<DataErrorKind> g_failKind{DataErrorKind::Injected};
std::atomic<long long> g_nStatements{0};
std::atomic<long long> g_nRoundTrips{0};
std::atomic<long long> g_nLifts{0};
Connection::StatementObserver g_observer;

// Counts a statement for the failure hook and the statement counter; throws
// when it is the one the hook waits for.
void CountStatement(const CString& strSql)
{
    g_nStatements.fetch_add(1, std::memory_order_relaxed);
    int n = g_nFailAfter.load();
    while (n > 0 && !g_nFailAfter.compare_exchange_weak(n, n - 1))
    {
    }
    if (n == 1)
        throw DataError(E_FAIL, g_failKind.load(), "Statement failed by the test hook.", strSql);
}

// The number of parameter markers in an adapted text: '?' on SQLite, $n on
// PostgreSQL.
size_t MarkerCount(const std::string& sql, SqlEngine engine)
{
    const char marker = engine == SqlEngine::Postgres ? '$' : '?';
    size_t n = 0;
    for (const SqlToken& t : TokenizeSql(sql))
        if (t.IsPunct(marker)) ++n;
    return n;
}

// A failure the bound form of a statement may cause where its written text
// would not: the text is to be tried. Locks, deadlocks, lost connections,
// keys and constraints fail the same either way.
bool MayComeFromBinding(const DataError& e)
{
    return e.Kind() == DataErrorKind::Syntax || e.Kind() == DataErrorKind::General;
}

[[noreturn]] void ThrowClosed()
{
    throw DataError(ADO_E_OBJECTCLOSED, DataErrorKind::Refused,
                    "Operation is not allowed when the object is closed.");
}
} // namespace

ConnectionParams ParseConnectionString(const CString& strConnection)
{
    ConnectionParams params;
    const std::string& s = strConnection.str();
    size_t pos = 0;
    while (pos < s.size())
    {
        const size_t eq = s.find('=', pos);
        if (eq == std::string::npos) break;
        CString key(s.substr(pos, eq - pos));
        key.Trim();
        size_t valueStart = eq + 1;
        while (valueStart < s.size() && s[valueStart] == ' ')
            ++valueStart;
        CString value;
        size_t next;
        if (valueStart < s.size() && s[valueStart] == '"')
        {
            const size_t close = s.find('"', valueStart + 1);
            value = CString(s.substr(valueStart + 1, close == std::string::npos
                                                         ? std::string::npos
                                                         : close - valueStart - 1));
            next = close == std::string::npos ? s.size() : s.find(';', close);
        }
        else
        {
            next = s.find(';', valueStart);
            value = CString(s.substr(valueStart, next == std::string::npos ? std::string::npos
                                                                           : next - valueStart));
            value.TrimRight();
        }
        if (key.CompareNoCase("Provider") == 0)
            params.provider = value;
        else if (key.CompareNoCase("Data Source") == 0)
            params.dataSource = value;
        else if (key.CompareNoCase("Initial Catalog") == 0)
            params.database = value;
        else if (key.CompareNoCase("User ID") == 0)
            params.user = value;
        else if (key.CompareNoCase("Busy Timeout") == 0)
            params.nBusyTimeoutMs = std::max(0, std::atoi(value));
        else if (key.CompareNoCase("SSL Mode") == 0)
            params.sslMode = value;
        else if (key.CompareNoCase("SSL Root Cert") == 0)
            params.sslRootCert = value;
        pos = next == std::string::npos ? s.size() : next + 1;
    }
    return params;
}

Connection::Connection() = default;

Connection::~Connection()
{
    try
    {
        Close();
    }
    catch (const DataError&)
    {
        // Closing cannot fail in a way the owner could act on.
    }
}

void Connection::Open(const CString& strConnection, const CString& strUser,
                      const CString& strPassword)
{
    Close();
    ConnectionParams params = ParseConnectionString(strConnection);
    if (!strUser.IsEmpty()) params.user = strUser;
    params.password = strPassword;
    m_strConnection = strConnection;
    m_pSession = OpenProviderSession(params, false);
    RetakeHeldNames(strConnection);
}

void Connection::Create(const CString& strConnection, const CString& strUser,
                        const CString& strPassword)
{
    Close();
    ConnectionParams params = ParseConnectionString(strConnection);
    if (!strUser.IsEmpty()) params.user = strUser;
    params.password = strPassword;
    m_strConnection = strConnection;
    m_pSession = OpenProviderSession(params, true);
    RetakeHeldNames(strConnection);
}

void Connection::Close()
{
    m_statements.Clear();
    if (!m_pSession) return;
    std::unique_ptr<ProviderSession> session = std::move(m_pSession);
    const int level = m_nLevel;
    m_nLevel = 0;
    if (level > 0 && session->IsInTransaction()) session->RollbackTransaction(1);
    // The names this connection holds go before its session ends: a server
    // frees a closed session's locks only once the session's process has
    // ended, a moment after the close, and another station may ask for one
    // of them at once. The names stay listed, to be taken again when the
    // connection is opened again. A session that can no longer be reached
    // loses them with its process.
    for (const int64_t key : m_heldNames)
    {
        try
        {
            session->ReleaseKey(key);
        }
        catch (const DataError&)
        {
            break;
        }
    }
}

CString Connection::GetProviderDescription() const
{
    return m_pSession ? m_pSession->Description() : CString();
}

SqlEngine Connection::GetEngine() const
{
    if (!m_pSession) ThrowClosed();
    return m_pSession->Engine();
}

bool Connection::IsReadOnly() const
{
    if (!m_pSession) ThrowClosed();
    return m_pSession->IsReadOnly();
}

void Connection::BackupToFile(const CString& strPath)
{
    Session().BackupToFile(strPath);
}

ProviderSession& Connection::Session()
{
    if (!m_pSession) ThrowClosed();
    return *m_pSession;
}

void Connection::AfterFailure()
{
    // An engine that ended the transaction by itself leaves no level open.
    if (m_nLevel > 0 && m_pSession && !m_pSession->IsInTransaction()) m_nLevel = 0;
}

namespace
{
// The values as the statement observer takes them.
const std::vector<_variant_t>& Observed(const std::vector<_variant_t>& params)
{
    return params;
}
std::vector<_variant_t> Observed(TextValues values)
{
    return TextVariants(values);
}
} // namespace

template <class Values, class RunFn>
CachedStatement* Connection::RunIfKnown(const CString& strSql, const Values& values, RunFn run,
                                        StatementTicket* pTicket)
{
    ProviderSession& session = Session();
    if (values.empty()) return nullptr;
    CachedStatement* known = pTicket ? m_statements.Redeem(*pTicket) : nullptr;
    if (!known)
    {
        known = m_statements.Find(strSql.str());
        if (known && pTicket) *pTicket = m_statements.TicketFor(*known);
    }
    if (!known || !known->bLiftsToItself || known->bLiteralOnly || known->nValues != values.size())
        return nullptr;
    CountStatement(strSql);
    try
    {
        if (!known->prepared)
            known->prepared = session.Prepare(known->adapted, StatementUse::Reused);
        run(*known->prepared, values);
    }
    catch (const DataError& e)
    {
        if (g_observer) g_observer(strSql, Observed(values), false);
        AfterFailure();
        throw DataError(e.Error(), e.Kind(), e.Description(), strSql);
    }
    if (g_observer) g_observer(strSql, Observed(values), true);
    return known;
}

// Runs one statement: run(statement, values) executes it on the session.
// Returns the cache's entry of its shape; nullptr when it has none.
template <class RunFn>
CachedStatement* Connection::Run(const CString& strSql, const std::vector<_variant_t>& params,
                                 RunFn run)
{
    ProviderSession& session = Session();
    // A text written with markers for all its values (as SqlForm writes
    // them) is its own shape: it is found as it stands.
    if (CachedStatement* known = RunIfKnown(strSql, params, run)) return known;
    const SqlEngine engine = session.Engine();
    g_nLifts.fetch_add(1, std::memory_order_relaxed);
    SqlShape shape = SqlLiftLiterals(strSql.str(), engine, params);
    CachedStatement* entry = shape.bReusable ? m_statements.Find(shape.text) : nullptr;
    if (shape.bReusable && !entry)
    {
        CachedStatement fresh;
        try
        {
            fresh.adapted = AdaptSql(shape.text, engine);
            fresh.bLiteralOnly = MarkerCount(fresh.adapted, engine) != shape.values.size();
        }
        catch (const DataError&)
        {
            fresh.bLiteralOnly = true; // the written text gives the error, if it has one
        }
        entry = &m_statements.Add(shape.text, std::move(fresh));
        entry->nValues = shape.values.size();
    }
    if (entry && !entry->bLiftsToItself && shape.nLifted == 0 && shape.text == strSql.str())
        entry->bLiftsToItself = true;
    // The written text, adapted: refused forms fail here, before they count.
    const bool bAsWritten = !entry || entry->bLiteralOnly;
    const std::string written = bAsWritten ? AdaptSql(shape.statement, engine) : std::string();
    CountStatement(strSql);
    try
    {
        if (bAsWritten)
        {
            run(*session.Prepare(written, StatementUse::Once), params);
            // A table definition or a database command: what was prepared
            // may no longer fit the schema.
            if (!shape.bReusable) m_statements.Clear();
        }
        else
        {
            try
            {
                if (!entry->prepared)
                    entry->prepared = session.Prepare(entry->adapted, StatementUse::Reused);
                run(*entry->prepared, shape.values);
            }
            catch (const DataError& e)
            {
                if (shape.nLifted == 0 || !MayComeFromBinding(e) ||
                    (m_nLevel > 0 && !session.IsInTransaction()))
                    throw;
                // The written text decides; when it runs, it runs as written
                // from now on.
                run(*session.Prepare(AdaptSql(shape.statement, engine), StatementUse::Once),
                    params);
                entry->bLiteralOnly = true;
                entry->prepared.reset();
            }
        }
    }
    catch (const DataError& e)
    {
        if (g_observer) g_observer(strSql, params, false);
        AfterFailure();
        throw DataError(e.Error(), e.Kind(), e.Description(), strSql);
    }
    if (g_observer) g_observer(strSql, params, true);
    return entry;
}

long Connection::Execute(const CString& strSql)
{
    return Execute(strSql, {});
}

long Connection::Execute(const CString& strSql, const std::vector<_variant_t>& params)
{
    long nChanged = 0;
    Run(strSql, params,
        [&](ProviderStatement& statement, const std::vector<_variant_t>& values)
        { nChanged = m_pSession->Execute(statement, values); });
    return nChanged;
}

void Connection::Query(const CString& strSql, const std::vector<_variant_t>& params, RowSet& out,
                       RowLock lock)
{
    CachedStatement* entry =
        Run(strSql, params,
            [&](ProviderStatement& statement, const std::vector<_variant_t>& values)
            { m_pSession->Query(statement, values, out, lock); });
    if (entry) ShareColumns(*entry, out);
}

void Connection::ShareColumns(CachedStatement& entry, RowSet& out)
{
    // The columns' names are made once per statement while its columns
    // stay the same.
    if (!entry.names || !entry.columns.Shares(out.columns))
    {
        if (!entry.names || entry.columns != out.columns)
            entry.names = MakeColumnNames(out.columns.Get());
        entry.columns = out.columns;
    }
    out.names = entry.names;
}

bool Connection::ExecuteKnown(const CString& strSql, TextValues values, long& nChanged,
                              StatementTicket* pTicket)
{
    return RunIfKnown(
               strSql, values,
               [&](ProviderStatement& statement, TextValues texts)
               { nChanged = m_pSession->ExecuteTexts(statement, texts); },
               pTicket) != nullptr;
}

bool Connection::QueryKnown(const CString& strSql, TextValues values, RowSet& out, RowLock lock,
                            StatementTicket* pTicket)
{
    CachedStatement* entry = RunIfKnown(
        strSql, values,
        [&](ProviderStatement& statement, TextValues texts)
        { m_pSession->QueryTexts(statement, texts, out, lock); },
        pTicket);
    if (!entry) return false;
    ShareColumns(*entry, out);
    return true;
}

LONGLONG Connection::GetLastIdentity()
{
    return Session().LastIdentity();
}

TableKeys Connection::DescribeKeys(const CString& strTable)
{
    return Session().DescribeKeys(strTable);
}

int Connection::BeginTrans()
{
    Session().BeginTransaction(m_nLevel + 1);
    if (m_nLevel == 0) ++m_nTransactionNumber;
    return ++m_nLevel;
}

void Connection::CommitTrans()
{
    if (m_nLevel == 0) throw DataError(E_FAIL, DataErrorKind::Refused, "No transaction is active.");
    try
    {
        Session().CommitTransaction(m_nLevel);
    }
    catch (const DataError&)
    {
        AfterFailure();
        throw;
    }
    --m_nLevel;
}

void Connection::RollbackTrans()
{
    if (m_nLevel == 0) throw DataError(E_FAIL, DataErrorKind::Refused, "No transaction is active.");
    try
    {
        Session().RollbackTransaction(m_nLevel);
    }
    catch (const DataError&)
    {
        AfterFailure();
        throw;
    }
    --m_nLevel;
}

void Connection::FailStatementAfter(int k, DataErrorKind kind)
{
    g_failKind.store(kind);
    g_nFailAfter.store(k > 0 ? k : 0);
}

long long Connection::StatementCount()
{
    return g_nStatements.load(std::memory_order_relaxed);
}

long long Connection::RoundTripCount()
{
    return g_nRoundTrips.load(std::memory_order_relaxed);
}

long long Connection::LiftCount()
{
    return g_nLifts.load(std::memory_order_relaxed);
}

void Connection::ObserveStatements(StatementObserver observer)
{
    g_observer = std::move(observer);
}

void CountRoundTrip()
{
    g_nRoundTrips.fetch_add(1, std::memory_order_relaxed);
}
