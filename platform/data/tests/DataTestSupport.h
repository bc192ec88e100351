// Helpers of the data-layer tests: a temporary folder per test and the
// fixture files beside the tests.
#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fabdata-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string Path(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline CString SqliteConnectionString(const std::string& path)
{
    return CString("Provider=SQLite;Data Source=") + path.c_str() + ";";
}

// A new, empty SQLite database in a temporary folder.
class DataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pConn = std::make_shared<Connection>();
        m_pConn->Create(SqliteConnectionString(m_folder.Path("account.edb")));
    }
    void TearDown() override { Connection::FailStatementAfter(0); }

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

    TempFolder m_folder;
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
