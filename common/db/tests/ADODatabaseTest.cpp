// The connection wrapper: opening, closing, statements and its error report.
#include "DbTestSupport.h"

#include "platform/data/DataError.h"

namespace
{
// Each TEST_P here runs once per provider on a fresh, empty account, opened by the fixture before
// the body and closed after it. The tests drive the wrapper through Db(), while DescriptionOf goes
// to the connection beneath it, where a failure arrives as a DataError instead of a FALSE result.
class ADODatabaseTest : public AppDbTest
{
protected:
    // The provider's description of the statement's failure.
    CString DescriptionOf(const char* pszSql)
    {
        try
        {
            Conn()->Execute(pszSql);
        }
        catch (const DataError& e)
        {
            return e.Description();
        }
        // Reached only when nothing was thrown. The empty string returned next makes the caller's
        // ASSERT_FALSE stop its test.
        ADD_FAILURE() << "statement did not fail: " << pszSql;
        return CString();
    }
};

TEST_P(ADODatabaseTest, FailedStatementShowsTheReportWhenAskedAndStaysSilentOtherwise)
{
    const char* pszSql = "UPDATE NoSuchTable SET A=1";
    // Taken from the provider first, because the wording may differ between providers and the
    // expected texts below are built from it.
    const CString strDescription = DescriptionOf(pszSql);
    ASSERT_FALSE(strDescription.IsEmpty());

    EXPECT_FALSE(Db().Execute(pszSql, FALSE));
    EXPECT_EQ(m_boxes.GetCount(), 0);

    EXPECT_FALSE(Db().Execute(pszSql, TRUE));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    const CMessageBoxRecord box = m_boxes.GetLast();
    const CString strConn = m_pAccount->ConnectionString();
    // The user reads a short text; the description, the operation, the
    // connection and the statement are kept and logged.
    EXPECT_EQ(box.strText, ShortDatabaseErrorText(DataError(DB_E_NOTABLE, DataErrorKind::NoTable,
                                                            strDescription)));
    EXPECT_EQ(box.GetIcon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(box.GetButtons(), MB_OK);
    // The kept string has a fixed order: connection, provider's description, operation, then
    // statement, each on its own line.
    EXPECT_EQ(Db().GetLastErrorString().str(),
              ("Connection = " + strConn + "\n" + strDescription +
               "\nCADODatabase::Execute\nlpstrExec=" + pszSql)
                  .str());
    EXPECT_EQ(Db().GetLastError(), DB_E_NOTABLE);
    const std::string log = ReadLog();
    for (const CString& strPart :
         {strDescription, CString("CADODatabase::Execute"), strConn, CString(pszSql)})
        EXPECT_NE(log.find(strPart.str()), std::string::npos) << strPart.str();
}

TEST_P(ADODatabaseTest, StatementsRunAndRowsOfASelectAreDropped)
{
    EXPECT_TRUE(Db().Execute("CREATE TABLE T (Code VARCHAR(10), Qty int)"));
    EXPECT_TRUE(Db().Execute("INSERT INTO T (Code, Qty) VALUES ('a', 1)"));
    // The rows are not handed back, and the insert that follows must still run on the same
    // connection.
    EXPECT_TRUE(Db().Execute("SELECT * FROM T"));
    EXPECT_TRUE(Db().Execute("INSERT INTO T (Code, Qty) VALUES (?, ?)", {_variant_t("b"), 2}));
    // 1 from the literal insert plus 2 from the bound one.
    EXPECT_EQ(Scalar("SELECT SUM(Qty) FROM T"), 3);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(ADODatabaseTest, CloseThenOpenWithoutAStringReopensTheStoredOne)
{
    Db().Close();
    EXPECT_FALSE(Db().IsOpen());
    EXPECT_FALSE(IsDBOpen());
    // Only the connection string is left out; the user and password are given again.
    EXPECT_TRUE(Db().Open("", m_pAccount->User(), m_pAccount->Password()));
    EXPECT_TRUE(Db().IsOpen());
    EXPECT_TRUE(IsDBOpen());
    EXPECT_EQ(Db().GetConnectionString(), m_pAccount->ConnectionString());
}

TEST_P(ADODatabaseTest, OpenOnAnOpenConnectionMovesToTheNewAccount)
{
    // Serves as a marker: the table exists in the first account only, so not finding it later
    // proves that the connection moved.
    Exec("CREATE TABLE OnlyInFirst (A int)");
    TestAccount second(GetParam());
    ASSERT_TRUE(Db().Open(second.ConnectionString(), second.User(), second.Password()));
    EXPECT_EQ(Db().GetConnectionString(), second.ConnectionString());
    EXPECT_FALSE(IsTableExist(Db(), "OnlyInFirst"));
    // The second account drops its database when this body ends, before TearDown runs, so the
    // connection has to leave it here.
    Db().Close();
}

TEST_P(ADODatabaseTest, ExecuteOnAClosedConnectionFails)
{
    Db().Close();
    EXPECT_FALSE(Db().Execute("CREATE TABLE T (A int)", FALSE));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_FALSE(Db().Execute("CREATE TABLE T (A int)", TRUE));
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

FAB_ON_EVERY_PROVIDER(ADODatabaseTest);

TEST(ADODatabase, FirstOpenWithoutAStringReportsTheProvidersError)
{
    // No fixture is used, so the test records the boxes itself.
    CMessageBoxScript boxes;
    CADODatabase db;
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Open());
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetLast().strText.Find("Connection"), -1);
    // The 14 characters are "Connection = " and the newline, with nothing between them because no
    // string was given or stored.
    EXPECT_EQ(db.GetLastErrorString().Left(14), "Connection = \n");
    EXPECT_NE(ReadLog().find("CADODatabase::Open"), std::string::npos);
    EXPECT_FALSE(db.Open("", "", "", FALSE));
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST(ADODatabase, OpeningAMissingAccountFailsAndCreatesNothing)
{
    CMessageBoxScript boxes;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "fab-db-missing-account.edb";
    // A file left by an earlier run would let the opening succeed.
    std::filesystem::remove(path);
    CADODatabase db;
    EXPECT_FALSE(db.Open(CString("Provider=SQLite;Data Source=") + path.c_str() + ";"));
    EXPECT_FALSE(db.IsOpen());
    // SQLite can create a missing file when it opens one, so a mistyped path could otherwise turn
    // into a new, empty account.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(boxes.GetCount(), 1);
}
} // namespace
