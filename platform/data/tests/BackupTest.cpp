// Copying an open database into a file: the copy is whole and replaces the
// target only once it is; the open file itself and a server database are
// refused.
#include "DataTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
class BackupTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_pConn->Execute("CREATE TABLE T (Code VARCHAR(10), CONSTRAINT PK_T PRIMARY KEY(Code))");
        m_pConn->Execute("INSERT INTO T (Code) VALUES ('a')");
        m_pConn->Execute("INSERT INTO T (Code) VALUES ('b')");
    }

    // The files of the test folder, by name.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

FAB_DATA_PROVIDERS(BackupTest);

TEST_P(BackupTest, CopyReplacesTheTargetWithTheCommittedRowsAndLeavesNoTemporaryFile)
{
    if (IsPostgres())
    {
        try
        {
            m_pConn->BackupToFile(m_folder.Path("copy.edb").c_str());
            FAIL() << "a server database was copied to a file";
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Refused);
        }
        return;
    }
    const std::string target = m_folder.Path("copy.edb");
    std::ofstream(target) << "an older file at the target";
    std::ofstream(target + "-journal") << "a journal the older file left";
    // A transaction still open on another connection is not in the copy.
    ConnectionPtr other = OpenAnother();
    other->BeginTrans();
    other->Execute("INSERT INTO T (Code) VALUES ('pending')");

    m_pConn->BackupToFile(target.c_str());
    other->RollbackTrans();

    EXPECT_EQ(Files(), (std::vector<std::string>{"account.edb", "copy.edb"}));
    ConnectionPtr pCopy = std::make_shared<Connection>();
    pCopy->Open(SqliteConnectionString(target));
    Recordset rows;
    rows.Open("SELECT Code FROM T ORDER BY Code", pCopy);
    std::vector<std::string> codes;
    for (; !rows.IsEOF(); rows.MoveNext())
        codes.push_back(static_cast<CString>(rows.GetCollect("Code")).str());
    EXPECT_EQ(codes, (std::vector<std::string>{"a", "b"}));
    // The source goes on as before.
    m_pConn->Execute("INSERT INTO T (Code) VALUES ('c')");
    EXPECT_EQ(Count("T"), 3);
}

TEST_P(BackupTest, FailedCopyLeavesTheTargetAsItWas)
{
    if (IsPostgres()) GTEST_SKIP() << "a server database is never copied to a file";
    // The open file itself would be replaced under the connection.
    const std::string source = m_folder.Path("account.edb");
    const std::string before = ReadAll(source);
    try
    {
        m_pConn->BackupToFile(source.c_str());
        FAIL() << "the open file was replaced";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::Refused);
    }
    EXPECT_EQ(ReadAll(source), before);

    // A folder that does not exist: no file anywhere.
    try
    {
        m_pConn->BackupToFile(m_folder.Path("missing/copy.edb").c_str());
        FAIL() << "copied into a missing folder";
    }
    catch (const DataError& e)
    {
        EXPECT_NE(e.Description().Find("missing/copy.edb"), -1) << e.Description().GetString();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"account.edb"}));
    EXPECT_EQ(Count("T"), 2);
}
} // namespace
