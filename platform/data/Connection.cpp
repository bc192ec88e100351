#include "platform/data/Connection.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<int> g_nFailAfter{0};
std::atomic<long long> g_nStatements{0};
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
        throw DataError(E_FAIL, DataErrorKind::Injected, "Statement failed by the test hook.",
                        strSql);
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
}

void Connection::Close()
{
    if (!m_pSession) return;
    std::unique_ptr<ProviderSession> session = std::move(m_pSession);
    const int level = m_nLevel;
    m_nLevel = 0;
    if (level > 0 && session->IsInTransaction()) session->RollbackTransaction(1);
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

ProviderSession& Connection::Session()
{
    if (!m_pSession) ThrowClosed();
    return *m_pSession;
}

std::string Connection::Prepare(const CString& strSql)
{
    ProviderSession& session = Session();
    const std::string sql = AdaptSql(SqlSingleStatement(strSql.str()), session.Engine());
    CountStatement(strSql);
    return sql;
}

void Connection::AfterFailure()
{
    // An engine that ended the transaction by itself leaves no level open.
    if (m_nLevel > 0 && m_pSession && !m_pSession->IsInTransaction()) m_nLevel = 0;
}

long Connection::Execute(const CString& strSql)
{
    return Execute(strSql, {});
}

long Connection::Execute(const CString& strSql, const std::vector<_variant_t>& params)
{
    const std::string sql = Prepare(strSql);
    if (g_observer) g_observer(strSql, params);
    try
    {
        return m_pSession->Execute(sql, params);
    }
    catch (const DataError& e)
    {
        AfterFailure();
        throw DataError(e.Error(), e.Kind(), e.Description(), strSql);
    }
}

void Connection::Query(const CString& strSql, const std::vector<_variant_t>& params, RowSet& out,
                       RowLock lock)
{
    const std::string sql = Prepare(strSql);
    if (g_observer) g_observer(strSql, params);
    try
    {
        m_pSession->Query(sql, params, out, lock);
    }
    catch (const DataError& e)
    {
        AfterFailure();
        throw DataError(e.Error(), e.Kind(), e.Description(), strSql);
    }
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

void Connection::FailStatementAfter(int k)
{
    g_nFailAfter.store(k > 0 ? k : 0);
}

long long Connection::StatementCount()
{
    return g_nStatements.load(std::memory_order_relaxed);
}

void Connection::ObserveStatements(StatementObserver observer)
{
    g_observer = std::move(observer);
}
