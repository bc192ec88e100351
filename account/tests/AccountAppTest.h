// Helpers of the account object tests: an application object (CDBWinApp)
// with a program folder made from the build's empty account template and
// the shipped English language file, a per-user folder of its own, every
// message box recorded, and the connection settings of a new account on
// each engine: an SQLite file in a folder that does not exist yet, or a
// database name on the PostgreSQL test server that is dropped afterwards.
// Without a test server the PostgreSQL cases are skipped, and with CI=true
// they fail.
#pragma once

#include "account/AccountCreator.h"
#include "account/Password.h"
#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "common/tests/DatabaseLog.h"
#include "testing/TestFolder.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/WaitCursor.h"
#include "platform/data/tests/DataTestSupport.h"
#include "testing/paths/TestPaths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The password the first employee of every test account is made with.
inline constexpr const char* kFirstPassword = "Secret-1";

class AccountAppTest : public ::testing::TestWithParam<TestProvider>
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::copy_file(std::string(TestProgramFolder()) + "AccessSrc.edb",
                      m_program.Path("AccessSrc.edb"));
        m_program.Write("Langs/eng/vq_eng.ini", CTestFolder::Read(std::string(TestLangResources()) +
                                                                  "Langs/eng/vq_eng.ini"));
        AfxSetProgramFolder(m_program.Path().c_str());
        m_app.SetRegistryKey("Brimot");
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(437, FALSE);

        if (GetParam() == TestProvider::Sqlite)
        {
            m_strDBType = "ACCESS";
            m_strDBName = m_files.Path("made/for/it/account.edb").c_str();
        }
        else
        {
            m_server = PgTestServerFromEnvironment();
            FAB_REQUIRE_PG_SERVER(m_server);
            m_strDBType = "SQLSERVER";
            m_strServer = (m_server->host + ":" + m_server->port).c_str();
            m_strServerAcc = m_server->user.c_str();
            m_strServerPass = m_server->password.c_str();
            m_database = UniqueTestDatabase();
            m_strDBName = m_database.c_str();
        }
        m_boxes.Clear();
    }

    void TearDown() override
    {
        Connection::FailStatementAfter(0);
        EXPECT_EQ(AfxGetWaitCursorCount(), 0) << "a wait cursor was left on";
        m_app.GetDatabase().Close();
        if (m_server && !m_database.empty() && DatabaseExists())
            DropTestDatabase(*m_server, m_database);
        AfxSetProgramFolder(nullptr);
    }

    bool IsServer() const { return GetParam() == TestProvider::Postgres; }

    // Creates the account of the test's settings with its first employee.
    BOOL Create(const char* pszUser = "admin", BOOL bAsk = TRUE)
    {
        CAccountCreator creator;
        return creator.CreateAccount(m_strDBType, m_strServer, m_strServerAcc, m_strServerPass,
                                     m_strDBName, pszUser, EncodePassword(kFirstPassword), bAsk);
    }
    BOOL OpenDB(const CString& strLogin, const CString& strPassword)
    {
        CAccountCreator creator;
        return creator.OpenDB(m_strServer, m_strServerAcc, m_strServerPass, m_strDBName, strLogin,
                              strPassword, m_strDBType);
    }

    // Whether the account exists: its file, or its database on the server.
    bool AccountExists() { return IsServer() ? DatabaseExists() : FileExists(m_strDBName); }
    bool DatabaseExists()
    {
        try
        {
            Connection conn;
            conn.Open(m_server->ConnectionString(m_database), m_server->user.c_str(),
                      m_server->password.c_str());
            return true;
        }
        catch (const DataError& e)
        {
            if (e.Kind() != DataErrorKind::CannotOpen) throw;
            return false;
        }
    }
    static bool FileExists(const CString& strPath)
    {
        return std::filesystem::exists(strPath.str());
    }

    // Runs a statement on the application's connection; a failure ends the test.
    void Exec(const CString& strSql, const std::vector<_variant_t>& params = {})
    {
        m_app.GetConnection()->Execute(strSql, params);
    }
    // The first column of a query's first row as text ("<no row>", "<null>").
    std::string Value(const CString& strSql)
    {
        Recordset rs;
        rs.Open(strSql, m_app.GetConnection());
        if (rs.IsEOF()) return "<no row>";
        const _variant_t& v = rs.GetFields()[0L].GetValue();
        return v.IsNull() ? "<null>" : static_cast<CString>(v).str();
    }

    // The texts of the boxes shown since the last call.
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        m_boxes.Clear();
        return texts;
    }

    CTestUserFolder m_user;
    CTestFolder m_program;
    CTestFolder m_files;
    CDBWinApp m_app{"Fabrikon"};
    CMessageBoxScript m_boxes;
    std::optional<PgTestServer> m_server;
    std::string m_database;
    CString m_strDBType;
    CString m_strServer;
    CString m_strServerAcc;
    CString m_strServerPass;
    CString m_strDBName;
};

#define FAB_ON_BOTH_ENGINES(Suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(TestProvider::Sqlite, TestProvider::Postgres),      \
                             ProviderName)
