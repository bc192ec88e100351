// Test support for the database wrappers: a fresh, empty account database
// per test on each provider the tests run on, an application object whose
// connection is open on it, and the message-box record.
#pragma once

#include "common/app/DBWinApp.h"
#include "common/db/DatabaseError.h"
#include "common/db/SqlExec.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/Recordset.h"
#include "platform/data/tests/DataTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The program's log of database errors as it is now; empty when there is
// none.
inline std::string ReadLog()
{
    std::ifstream in(DatabaseLogPath().GetString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The providers every wrapper test runs on.
inline std::vector<TestProvider> TestProviders()
{
    return {TestProvider::Sqlite, TestProvider::Postgres};
}

// A new, empty database for one test: an SQLite file in a temporary folder,
// or a database on the PostgreSQL test server, dropped afterwards.
class TestAccount
{
public:
    explicit TestAccount(TestProvider provider)
    {
        if (provider == TestProvider::Sqlite)
        {
            m_strConnection = SqliteConnectionString(m_folder.Path("account.edb"));
            Connection().Create(m_strConnection);
            return;
        }
        m_server = PgTestServerFromEnvironment();
        if (!m_server) return; // the fixture fails or skips the test
        m_database = UniqueTestDatabase();
        m_strConnection = m_server->ConnectionString(m_database);
        m_strUser = m_server->user.c_str();
        m_strPassword = m_server->password.c_str();
        Connection().Create(m_strConnection, m_strUser, m_strPassword);
    }
    ~TestAccount()
    {
        if (m_server && !m_database.empty()) DropTestDatabase(*m_server, m_database);
    }
    TestAccount(const TestAccount&) = delete;
    TestAccount& operator=(const TestAccount&) = delete;

    bool IsReady() const { return !m_strConnection.IsEmpty(); }
    // The database's name on the server; empty for an SQLite file.
    const std::string& DatabaseName() const { return m_database; }
    const CString& ConnectionString() const { return m_strConnection; }
    const CString& User() const { return m_strUser; }
    const CString& Password() const { return m_strPassword; }

private:
    TempFolder m_folder;
    std::optional<PgTestServer> m_server;
    std::string m_database;
    CString m_strConnection;
    CString m_strUser;
    CString m_strPassword;
};

// A CDBWinApp (the current application) whose connection is open on a fresh
// account of the test's provider.
class AppDbTest : public ::testing::TestWithParam<TestProvider>
{
protected:
    void SetUp() final
    {
        m_pAccount = std::make_unique<TestAccount>(GetParam());
        if (!m_pAccount->IsReady())
        {
            if (IsContinuousIntegration()) FAIL() << kNoPgServer;
            GTEST_SKIP() << kNoPgServer;
        }
        ASSERT_TRUE(m_app.GetDatabase().Open(m_pAccount->ConnectionString(), m_pAccount->User(),
                                             m_pAccount->Password()));
        SetUpTables();
        m_boxes.Clear();
    }
    // The tables and rows of the suite, made on the open connection.
    virtual void SetUpTables() {}
    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        FailNextDataCallUnexpectedly(FALSE);
        EXPECT_EQ(AfxGetWaitCursorCount(), 0) << "a wait cursor was left on";
        m_app.GetDatabase().Close(); // before the account's database is dropped
    }

    CADODatabase& Db() { return m_app.GetDatabase(); }
    ConnectionPtr Conn() { return m_app.GetConnection(); }

    // Runs a statement of the test's own set-up; a failure ends the test.
    void Exec(const char* pszSql) { Conn()->Execute(pszSql); }
    // The first column of the first row of a query, as a number.
    long Scalar(const char* pszSql)
    {
        Recordset rs;
        rs.Open(pszSql, Conn());
        return static_cast<long>(rs.GetFields()[0L].GetValue());
    }

    // The boxes shown, their texts only.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        return texts;
    }

    std::unique_ptr<TestAccount> m_pAccount;
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
};

#define FAB_ON_EVERY_PROVIDER(Suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(Providers, Suite, ::testing::ValuesIn(TestProviders()), ProviderName)
