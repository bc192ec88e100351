// Helpers of the data-layer tests: a fresh database per test on each
// provider (SQLite in a temporary folder, PostgreSQL on the test server),
// and the fixture files beside the tests.
#pragma once

#include "platform/base/tests/TempFolder.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>


inline CString SqliteConnectionString(const std::string& path)
{
    return CString("Provider=SQLite;Data Source=") + path.c_str() + ";";
}

// The private PostgreSQL server the test command starts (scripts/test.sh
// exports its address).
struct PgTestServer
{
    std::string host, port, user, password;

    CString ConnectionString(const std::string& database = std::string()) const
    {
        CString str =
            CString("Provider=PostgreSQL;Data Source=") + host.c_str() + ":" + port.c_str() + ";";
        if (!database.empty()) str += CString("Initial Catalog=") + database.c_str() + ";";
        return str;
    }
};

inline std::optional<PgTestServer> PgTestServerFromEnvironment()
{
    const char* host = std::getenv("FAB_PG_HOST");
    const char* port = std::getenv("FAB_PG_PORT");
    if (!host || !*host || !port || !*port) return std::nullopt;
    const char* user = std::getenv("FAB_PG_USER");
    const char* password = std::getenv("FAB_PG_PASSWORD");
    return PgTestServer{host, port, user ? user : "", password ? password : ""};
}

inline bool IsContinuousIntegration()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

inline constexpr const char* kNoPgServer =
    "No PostgreSQL test server: FAB_PG_HOST and FAB_PG_PORT are not set (scripts/test.sh starts "
    "one).";

// In a test or SetUp: a missing server fails the test in CI and skips it
// elsewhere.
#define FAB_REQUIRE_PG_SERVER(server)                                                              \
    do                                                                                             \
    {                                                                                              \
        if (!(server))                                                                             \
        {                                                                                          \
            if (IsContinuousIntegration()) FAIL() << kNoPgServer;                                  \
            GTEST_SKIP() << kNoPgServer;                                                           \
        }                                                                                          \
    } while (0)

// A database name no other test of this run uses (mixed case, as account
// names are written).
inline std::string UniqueTestDatabase()
{
    static int s_nCount = 0;
    return "FabTest_" + std::to_string(::getpid()) + "_" + std::to_string(++s_nCount);
}

// Drops a test's database on a maintenance connection the process keeps:
// a new connection per test costs a backend start and a password exchange,
// more than the drop itself. A failed drop closes that connection, so the
// next call starts on a sound one.
inline void DropTestDatabase(const PgTestServer& server, const std::string& database)
{
    static std::unique_ptr<Connection> s_pAdmin;
    static std::string s_strServer;
    const std::string strServer = server.host + ":" + server.port + ":" + server.user;
    if (!s_pAdmin || s_strServer != strServer)
    {
        s_pAdmin.reset();
        auto pAdmin = std::make_unique<Connection>();
        pAdmin->Open(server.ConnectionString(), server.user.c_str(), server.password.c_str());
        s_pAdmin = std::move(pAdmin);
        s_strServer = strServer;
    }
    try
    {
        s_pAdmin->Execute(CString("DROP DATABASE ") + database.c_str());
    }
    catch (...)
    {
        s_pAdmin.reset();
        throw;
    }
}

enum class TestProvider
{
    Sqlite,
    Postgres,
};

inline void PrintTo(TestProvider provider, std::ostream* os)
{
    *os << (provider == TestProvider::Sqlite ? "SQLite" : "PostgreSQL");
}

inline std::string ProviderName(const ::testing::TestParamInfo<TestProvider>& info)
{
    return info.param == TestProvider::Sqlite ? "Sqlite" : "Postgres";
}

// Runs a suite of DataTest on both providers.
#define FAB_DATA_PROVIDERS(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Providers, suite,                                                     \
                             ::testing::Values(TestProvider::Sqlite, TestProvider::Postgres),      \
                             ProviderName)

// A new, empty database per test: an SQLite file in a temporary folder, or
// a database on the test server that is dropped afterwards.
class DataTest : public ::testing::TestWithParam<TestProvider>
{
protected:
    void SetUp() override
    {
        m_pConn = std::make_shared<Connection>();
        if (GetParam() == TestProvider::Sqlite)
        {
            m_strConnection = SqliteConnectionString(m_folder.Path("account.edb"));
            m_pConn->Create(m_strConnection);
            return;
        }
        m_server = PgTestServerFromEnvironment();
        FAB_REQUIRE_PG_SERVER(m_server);
        m_database = UniqueTestDatabase();
        m_strConnection = m_server->ConnectionString(m_database);
        m_pConn->Create(m_strConnection, m_server->user.c_str(), m_server->password.c_str());
    }
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        if (m_pConn) m_pConn->Close();
        if (m_server && !m_database.empty()) DropTestDatabase(*m_server, m_database);
    }

    bool IsPostgres() const { return GetParam() == TestProvider::Postgres; }

    // Another connection on the test's database; extra is added to the
    // connection string ("Busy Timeout=50;").
    ConnectionPtr OpenAnother(const char* extra = "")
    {
        auto conn = std::make_shared<Connection>();
        Open(*conn, extra);
        return conn;
    }
    void Open(Connection& conn, const char* extra = "")
    {
        if (m_server)
            conn.Open(m_strConnection + extra, m_server->user.c_str(), m_server->password.c_str());
        else
            conn.Open(m_strConnection + extra);
    }

    // The rows of a query as texts, NULL as "<null>", for compact checks.
    std::vector<std::string> Column(const char* sql, const char* field)
    {
        Recordset rs;
        rs.Open(sql, m_pConn);
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const _variant_t& v = rs.GetCollect(field);
            out.push_back(v.IsNull() ? "<null>" : static_cast<CString>(v).str());
        }
        return out;
    }

    long Count(const char* table)
    {
        Recordset rs;
        rs.Open(CString("SELECT COUNT(*) AS n FROM ") + table, m_pConn);
        return static_cast<long>(rs.GetCollect("n"));
    }

    // The tables of the database.
    long TableCount()
    {
        Recordset rs;
        rs.Open(IsPostgres() ? "SELECT COUNT(*) AS n FROM information_schema.tables WHERE "
                               "table_schema = 'public'"
                             : "SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table' AND "
                               "name NOT LIKE 'sqlite%'",
                m_pConn);
        return static_cast<long>(rs.GetCollect("n"));
    }

    TempFolder m_folder;
    std::optional<PgTestServer> m_server;
    std::string m_database;
    CString m_strConnection;
    ConnectionPtr m_pConn;
};

// Lines of a fixture file beside the tests (FAB_TEST_DATA names the
// folder the tests belong to). A missing file fails the test.
inline std::vector<std::string> FixtureLines(const char* name)
{
    const char* dir = std::getenv("FAB_TEST_DATA");
    const std::filesystem::path tests =
        dir ? std::filesystem::path(dir) / "tests" : std::filesystem::path(__FILE__).parent_path();
    std::ifstream in(tests / "fixtures" / name);
    if (!in) throw std::runtime_error("missing fixture " + (tests / "fixtures" / name).string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}
