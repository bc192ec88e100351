// Statements and transactions on the application's connection: which
// failures show a box, the short messages and the log, unexpected failures that
// stay failed, nesting transactions and the table test.
#include "DbTestSupport.h"

#include "platform/data/DataError.h"

#include <cstdio>

namespace
{
// Runs statements, transactions and the table test through the helpers for the application's
// connection, and checks the return value, the boxes in m_boxes and the database log against each
// other. The user gets a short text, while the statement and the connection belong in the log. The
// wait cursor is watched through a hook that keeps its highest count in this variable, which a
// test must reset before use. The last test has no database application and so stands outside the
// fixture.
int g_nMostWaits = 0;
void RecordWaits(int nCount)
{
    // The latest count would not show that a wait cursor had been on once it was gone again, so
    // the highest one is kept.
    g_nMostWaits = std::max(g_nMostWaits, nCount);
}

class SqlExecTest : public AppDbTest
{
protected:
    void SetUpTables() override
    {
        Exec("CREATE TABLE Mate (Code VARCHAR(20) NOT NULL, Name VARCHAR(40), "
             "CONSTRAINT PK_Mate PRIMARY KEY(Code))");
        // A second unique rule beside the primary key, so that a duplicate can be provoked by name
        // as well as by code.
        Exec("CREATE UNIQUE INDEX IX_Mate_Name ON Mate (Name)");
        Exec("INSERT INTO Mate (Code, Name) VALUES ('M1', 'Steel')");
    }
    long Rows() { return Scalar("SELECT COUNT(*) FROM Mate"); }
};

TEST_P(SqlExecTest, ExecuteSQLShowsTheWrappersBoxOnlyWhenAsked)
{
    g_nMostWaits = 0;
    // The hook is global: the previous one is kept and put back below, or later tests would go on
    // counting here.
    AFX_WAITCURSORHOOK pOld = AfxSetWaitCursorHook(RecordWaits);
    EXPECT_TRUE(ExecuteSQL("INSERT INTO Mate (Code, Name) VALUES ('M2', 'Iron')"));
    EXPECT_EQ(g_nMostWaits, 1);
    EXPECT_FALSE(ExecuteSQL("INSERT INTO Nowhere (A) VALUES (1)", FALSE));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_FALSE(ExecuteSQL("INSERT INTO Nowhere (A) VALUES (1)"));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText.Find("INSERT"), -1);
    EXPECT_NE(ReadLog().find("CADODatabase::Execute"), std::string::npos);
    EXPECT_NE(ReadLog().find("lpstrExec=INSERT INTO Nowhere (A) VALUES (1)"), std::string::npos);
    AfxSetWaitCursorHook(pOld);

    // Bound values go in as they are, so the apostrophe is not doubled. The count below writes the
    // name in another case through SqlQuote and must still find it.
    EXPECT_TRUE(ExecuteSQL("UPDATE Mate SET Name=? WHERE Code=?",
                           {_variant_t("O'Brien steel"), _variant_t("M1")}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Mate WHERE Name=" + SqlQuote("o'brien STEEL")), 1);
}

TEST_P(SqlExecTest, AFailedStatementStaysFailedWhateverTheAnswerToContinue)
{
    struct Case
    {
        const char* name;
        BOOL (*run)(const ConnectionPtr&, BOOL bShowErrors);
    };
    // The first runner ignores the connection it is given, since ExecuteSQL takes none and uses
    // the application's own.
    const Case runners[] = {
        {"ExecuteSQL", [](const ConnectionPtr&, BOOL bShow)
         { return ExecuteSQL("INSERT INTO Mate (Code) VALUES ('M9')", bShow); }},
        {"ExecuteSQLOn", [](const ConnectionPtr& p, BOOL bShow)
         { return ExecuteSQLOn(p, "INSERT INTO Mate (Code) VALUES ('M9')", bShow); }},
    };
    for (const Case& c : runners)
    {
        for (int nAnswer : {IDYES, IDNO})
        {
            SCOPED_TRACE(std::string(c.name) + (nAnswer == IDYES ? " Yes" : " No"));
            m_boxes.Clear();
            // The answer is queued before the call, because the box is shown and answered inside
            // it. Yes means going on, not that the statement worked, so both answers must give
            // FALSE.
            m_boxes.PushAnswer(nAnswer);
            FailNextDataCallUnexpectedly();
            EXPECT_FALSE(c.run(Conn(), TRUE));
            ASSERT_EQ(m_boxes.GetCount(), 1);
            EXPECT_EQ(m_boxes.GetLast().strText, "Unknown error\nContinue?");
            EXPECT_EQ(m_boxes.GetLast().GetButtons(), MB_YESNO);
            EXPECT_EQ(m_boxes.GetLast().GetIcon(), 0u);
        }
        m_boxes.Clear();
        FailNextDataCallUnexpectedly();
        // With errors hidden the question must not be asked at all, so no answer is queued.
        EXPECT_FALSE(c.run(Conn(), FALSE));
        EXPECT_EQ(m_boxes.GetCount(), 0);

        Connection::FailStatementAfter(1); // a provider error
        EXPECT_FALSE(c.run(Conn(), FALSE));
    }
    // Still only M1. Had one run stored M9, the later runs would have failed on the primary key
    // instead of on the armed error.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_P(SqlExecTest, AFailedStatementShowsAShortMessageAndLogsTheStatement)
{
    struct Case
    {
        const char* sql;
        const char* shown; // the start of the box's text
    };
    // The first two break the primary key and the unique name and share one message. The third
    // leaves out the NOT NULL code, and the unknown table gets the general text.
    const Case cases[] = {
        {"INSERT INTO Mate (Code, Name) VALUES ('M1', 'Copper')",
         "This code is taken already. Enter another code."},
        {"INSERT INTO Mate (Code, Name) VALUES ('M2', 'Steel')",
         "This code is taken already. Enter another code."},
        {"INSERT INTO Mate (Name) VALUES ('Tin')", "The database refused a value"},
        {"INSERT INTO Nowhere (A) VALUES (1)", "The database reported an error."},
    };
    // Starts the log afresh, so a statement found in it was logged by this test.
    std::remove(DatabaseLogPath().GetString());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        m_boxes.Clear();
        EXPECT_FALSE(ExecuteSQLOn(Conn(), c.sql, FALSE));
        EXPECT_EQ(m_boxes.GetCount(), 0);
        EXPECT_FALSE(ExecuteSQLOn(Conn(), c.sql));
        ASSERT_EQ(m_boxes.GetCount(), 1);
        const CMessageBoxRecord box = m_boxes.GetLast();
        EXPECT_EQ(box.GetButtons(), MB_OK);
        EXPECT_EQ(box.strText.Find(c.shown), 0) << box.strText;
        EXPECT_EQ(box.strText.Find("INSERT"), -1) << "no statement text for the user";
        EXPECT_EQ(box.strText.Find("Provider="), -1) << "no connection string for the user";
        EXPECT_NE(ReadLog().find(c.sql), std::string::npos) << "the log has the statement";
    }
    EXPECT_EQ(Rows(), 1);
    // M2 was refused above for its name alone, so the code is still free and goes in with a new
    // name.
    EXPECT_TRUE(ExecuteSQLOn(Conn(), "INSERT INTO Mate (Code, Name) VALUES ('M2', 'Tin')"));
    EXPECT_EQ(Rows(), 2);
}

TEST_P(SqlExecTest, TheWrappersShowNoConnectionOrStatementButLogThem)
{
    std::remove(DatabaseLogPath().GetString());
    // A general message would not contain this word, so finding it in the box would mean that the
    // statement had been shown.
    const char* pszSql = "INSERT INTO Nowhere (A) VALUES ('secret')";
    EXPECT_FALSE(Db().Execute(pszSql, TRUE));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    const CString strBox = m_boxes.GetLast().strText;
    EXPECT_EQ(strBox.Find("secret"), -1) << strBox;
    EXPECT_EQ(strBox.Find("Connection"), -1) << strBox;
    EXPECT_EQ(strBox.Find("Provider="), -1) << strBox;
    EXPECT_NE(Db().GetLastErrorString().Find("Connection = "), -1) << "kept for the caller";
    const std::string log = ReadLog();
    EXPECT_NE(log.find(pszSql), std::string::npos);
    EXPECT_NE(log.find("connection: Provider="), std::string::npos);

    // A password in a logged text is cut out.
    LogDatabaseError(_com_error(E_FAIL, "failed"), "Test", "Password=hunter2;Data Source=x");
    EXPECT_EQ(ReadLog().find("hunter2"), std::string::npos);
    EXPECT_NE(ReadLog().find("Password=***"), std::string::npos);
    // So is a stored password hash, wherever it stands in the text.
    LogDatabaseError(_com_error(E_FAIL, "failed"), "Test",
                     "Update Empl Set EmplPass='$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFz+/aA' "
                     "Where Code='li'");
    // The hash has commas and dollar signs inside, so a mask that ended at one of them would leave
    // a piece. Its start and a part from its middle are therefore looked for separately.
    EXPECT_EQ(ReadLog().find("argon2"), std::string::npos);
    EXPECT_EQ(ReadLog().find("c2FsdA"), std::string::npos);
    // The text behind the closing quote has to survive, so the log still tells which row was
    // meant.
    EXPECT_NE(ReadLog().find("EmplPass='***' Where Code='li'"), std::string::npos);
}

TEST_P(SqlExecTest, TransactionsNestAndActOnTheInnermostLevel)
{
    // BeginTrans gives the level it opened. Rolling back level 2 drops M3, and committing level 1
    // keeps M2, which leaves the two rows M1 and M2.
    EXPECT_EQ(BeginTrans(), 1);
    EXPECT_TRUE(ExecuteSQL("INSERT INTO Mate (Code) VALUES ('M2')"));
    EXPECT_EQ(BeginTrans(), 2);
    // M2 and M3 both leave Name NULL, so this works only because the unique index does not take
    // NULLs for duplicates.
    EXPECT_TRUE(ExecuteSQL("INSERT INTO Mate (Code) VALUES ('M3')"));
    EXPECT_EQ(RollbackTrans(), S_OK);
    // Fails only because M2 is still there, which shows that the inner rollback left the outer
    // level's work alone.
    EXPECT_FALSE(ExecuteSQL("INSERT INTO Mate (Code) VALUES ('M2')", FALSE));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 1); // a failed statement keeps the transaction
    EXPECT_EQ(CommitTrans(), S_OK);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Mate WHERE Code='M3'"), 0);

    EXPECT_EQ(BeginTrans(), 1);
    EXPECT_TRUE(ExecuteSQL("DELETE FROM Mate"));
    EXPECT_EQ(RollbackTrans(), S_OK);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    EXPECT_TRUE(FAILED(CommitTrans())); // none open: a failure, the description alone
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText.Find("The database reported an error."), 0);
    EXPECT_NE(ReadLog().find("No transaction is active."), std::string::npos);
    EXPECT_EQ(m_boxes.GetLast().GetIcon(), MB_ICONEXCLAMATION);
}

TEST_P(SqlExecTest, IsTableExistOpensTheTableSilently)
{
    // A table without rows still exists, so the answer must not depend on finding one.
    Exec("CREATE TABLE Empty (A int)");
    EXPECT_TRUE(IsTableExist(Db(), "Empty"));
    EXPECT_TRUE(IsTableExist(Db(), "mate"));
    EXPECT_FALSE(IsTableExist(Db(), "Missing"));
    // False although Mate exists: a text that is more than a name is no table. The row count below
    // shows that the DROP did not run.
    EXPECT_FALSE(IsTableExist(Db(), "Mate WHERE 1=1; DROP TABLE Mate"));
    EXPECT_FALSE(IsTableExist(Db(), ""));
    EXPECT_EQ(Rows(), 1);
    Db().Close();
    EXPECT_FALSE(IsTableExist(Db(), "Mate"));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

FAB_ON_EVERY_PROVIDER(SqlExecTest);

TEST(SqlExecWithoutDBApp, NothingRunsAndTransactionCallsFail)
{
    // There is no fixture here, so the test collects the boxes itself, from before the first call.
    CMessageBoxScript boxes;
    CWinApp app("Plain");
    EXPECT_EQ(GetDBApp(), nullptr);
    EXPECT_FALSE(IsDBOpen());
    // Real levels start at 1, so 0 tells the caller that no transaction was opened.
    EXPECT_EQ(BeginTrans(), 0);
    EXPECT_TRUE(FAILED(CommitTrans()));
    EXPECT_TRUE(FAILED(RollbackTrans()));
    // Without a database application these calls fail silently, while CommitTrans on an open
    // database with no transaction shows a box.
    EXPECT_EQ(boxes.GetCount(), 0);
    EXPECT_FALSE(ExecuteSQL("DELETE FROM Mate", FALSE));
    EXPECT_EQ(boxes.GetCount(), 0);
    EXPECT_FALSE(ExecuteSQL("DELETE FROM Mate"));
    EXPECT_EQ(boxes.GetCount(), 1);
    // The failed runs have to release their wait cursor as well.
    EXPECT_EQ(AfxGetWaitCursorCount(), 0);
}
} // namespace
