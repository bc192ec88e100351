// Helpers of the account tests: a new, empty account database on each
// engine, the connection wrapper open on it, the shipped language files and
// a headless message-box record.
//
// SQLite accounts live in a temporary folder. PostgreSQL accounts are new
// databases on the test server named by FAB_PG_HOST, FAB_PG_PORT,
// FAB_PG_USER, FAB_PG_PASSWORD and FAB_PG_DATABASE (the maintenance
// database); without FAB_PG_HOST the PostgreSQL cases are skipped, and with
// CI=true they fail instead.
#pragma once

#include "common/LanguageTable.h"
#include "common/db/ADODatabase.h"
#include "testing/TestFolder.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

enum class AccountEngine
{
    Sqlite,
    Postgres,
};

inline std::string AccountEngineName(const ::testing::TestParamInfo<AccountEngine>& info)
{
    return info.param == AccountEngine::Sqlite ? "Sqlite" : "Postgres";
}

inline std::string EnvText(const char* name, const char* fallback = "")
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

// A fresh account on one engine, the program's language table on the
// shipped files (English), and every message box recorded.
class NewAccountTest : public ::testing::TestWithParam<AccountEngine>
{
protected:
    void SetUp() override
    {
        AfxSetProgramFolder(TestLangResources());
        m_app.SetRegistryKey("Brimot");
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(437, FALSE);

        if (GetParam() == AccountEngine::Sqlite)
        {
            m_strConnection = CString("Provider=SQLite;Data Source=") +
                              m_folder.Path("account.edb").c_str() + ";";
            ::Connection().Create(m_strConnection);
        }
        else
        {
            if (EnvText("FAB_PG_HOST").empty())
            {
                if (EnvText("CI") == "true") FAIL() << "CI=true and no FAB_PG_HOST given";
                GTEST_SKIP() << "no PostgreSQL test server (FAB_PG_HOST)";
            }
            static std::atomic<int> s_nCounter{0};
            m_strDatabase =
                "fab_account_" + std::to_string(::getpid()) + "_" + std::to_string(++s_nCounter);
            m_strConnection = PgConnectionString(m_strDatabase);
            ::Connection().Create(m_strConnection, PgUser(), PgPassword());
        }
        ASSERT_TRUE(m_db.Open(m_strConnection, m_strUser, m_strPassword));
        m_boxes.Clear();
    }

    void TearDown() override
    {
        ::Connection::FailStatementAfter(0);
        m_db.Close();
        GetLangTable().SetLanguage(437, FALSE);
        if (!m_strDatabase.empty())
        {
            ::Connection server;
            server.Open(PgConnectionString(EnvText("FAB_PG_DATABASE", "postgres")), PgUser(),
                        PgPassword());
            server.Execute(CString("DROP DATABASE ") + m_strDatabase.c_str());
        }
        AfxSetProgramFolder(nullptr);
    }

    CString PgConnectionString(const std::string& database)
    {
        m_strUser = PgUser();
        m_strPassword = PgPassword();
        std::string source = EnvText("FAB_PG_HOST");
        if (!EnvText("FAB_PG_PORT").empty()) source += ":" + EnvText("FAB_PG_PORT");
        return CString("Provider=PostgreSQL;Data Source=") + source.c_str() +
               ";Initial Catalog=" + database.c_str() + ";";
    }
    static CString PgUser() { return EnvText("FAB_PG_USER").c_str(); }
    static CString PgPassword() { return EnvText("FAB_PG_PASSWORD").c_str(); }

    // The first query's rows of one column as texts, NULL as "<null>".
    std::vector<std::string> Column(const CString& sql, const char* field)
    {
        Recordset rs;
        rs.Open(sql, m_db.GetConnection());
        std::vector<std::string> out;
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const _variant_t& v = rs.GetCollect(field);
            out.push_back(v.IsNull() ? "<null>" : static_cast<CString>(v).str());
        }
        return out;
    }

    std::string Value(const CString& sql, const char* field)
    {
        std::vector<std::string> values = Column(sql, field);
        return values.empty() ? "<no row>" : values.front();
    }

    long Count(const char* table)
    {
        return std::stol(Value(CString("SELECT COUNT(*) AS n FROM ") + table, "n"));
    }

    // The message boxes shown since the last call, as their texts.
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& box : m_boxes.GetLog())
            texts.push_back(box.strText.str());
        m_boxes.Clear();
        return texts;
    }

    CTestUserFolder m_user;
    CWinApp m_app{"Fabrikon"};
    CTestFolder m_folder;
    CMessageBoxScript m_boxes;
    CADODatabase m_db;
    CString m_strConnection;
    CString m_strUser;
    CString m_strPassword;
    std::string m_strDatabase;
};
