// The list of a server's user databases, as account creation asks it.
#include "common/SqlText.h"
#include "common/db/tests/DbTestSupport.h"

namespace
{
class ServerDatabaseTest : public AppDbTest
{
};

TEST_P(ServerDatabaseTest, SystemDatabasesAreNeverListed)
{
    CStringArray names;
    // An entry from before the call, to prove that a successful listing replaces the array's
    // content and does not add to it.
    names.Add("stale");
    ASSERT_TRUE(VQGetSQLDbList(Db(), names));
    for (const char* pszSystem : {"master", "model", "msdb", "pubs", "tempdb", "Northwind"})
    {
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            EXPECT_NE(names[i], pszSystem);
        EXPECT_FALSE(IsSQLDbExist(Db(), pszSystem));
    }
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        EXPECT_NE(names[i], "stale");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ServerDatabaseTest, AClosedConnectionListsNothing)
{
    // With the connection closed the call fails before it touches the array, so the old entry
    // survives. The failure is told by the return value alone, with no message box.
    Db().Close();
    CStringArray names;
    names.Add("kept");
    EXPECT_FALSE(VQGetSQLDbList(Db(), names));
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], "kept");
    EXPECT_FALSE(IsSQLDbExist(Db(), "kept"));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ServerDatabaseTest, TheServerListsTheAccountsDatabaseAndAnSqliteFileNone)
{
    CStringArray names;
    ASSERT_TRUE(VQGetSQLDbList(Db(), names));
    if (GetParam() == TestProvider::Sqlite)
    {
        // An SQLite connection has no server with databases to list: the call succeeds with an
        // empty array, and even "main", SQLite's own name for the open database, is not reported.
        EXPECT_EQ(names.GetSize(), 0);
        EXPECT_FALSE(IsSQLDbExist(Db(), "main"));
        return;
    }
    const CString strOwn = m_pAccount->DatabaseName().c_str();
    EXPECT_TRUE(IsSQLDbExist(Db(), strOwn));
    CString strOtherCase = strOwn;
    // This expectation needs a database name with at least one lower-case letter, or the
    // upper-case copy would be the same name.
    EXPECT_FALSE(IsSQLDbExist(Db(), strOtherCase.MakeUpper())); // compared exactly
    EXPECT_FALSE(IsSQLDbExist(Db(), strOwn + "_x"));
}

FAB_ON_EVERY_PROVIDER(ServerDatabaseTest);
} // namespace
