// Opening, statements, transactions, bad input and the failure hook.
#include "DataTestSupport.h"

#include "platform/data/Command.h"
#include "platform/data/SqlQuote.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Gives each test an empty table T whose key is the text Code, at most 10 characters, with an
// identity and a Qty that defaults to 0. Insert and Codes write and read just the key, so a test
// can state which statements took effect as a list of codes.
class ConnectionTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The base SetUp can skip or fail without ending this function, and then the connection
        // must not be used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_pConn->Execute(
            "CREATE TABLE T (ID int IDENTITY(1,1), Code VARCHAR(10), Qty float default 0, "
            "CONSTRAINT PK_T PRIMARY KEY(Code) )");
    }
    void Insert(const char* code)
    {
        m_pConn->Execute(CString("INSERT INTO T (Code) VALUES (") + SqlQuote(code) + ")");
    }
    // Sorted by key, so the expected lists do not depend on the order of insertion.
    std::vector<std::string> Codes() { return Column("SELECT Code FROM T ORDER BY Code", "Code"); }
};

FAB_DATA_PROVIDERS(ConnectionTest);

TEST(ConnectionString, PartsAndTheServersTls)
{
    // The quoted value holds a semicolon that must not end the part, and its quotes are not part
    // of the result. The blank before a name is ignored, and a name in small letters is
    // recognised.
    const ConnectionParams params = ParseConnectionString(
        "Provider=PostgreSQL;Data Source=db.example:5433;Initial Catalog=plant;"
        "SSL Mode=verify-full; ssl root cert=\"/etc/ssl/a;b/root.crt\";Busy Timeout=70;");
    EXPECT_EQ(params.provider, "PostgreSQL");
    EXPECT_EQ(params.dataSource, "db.example:5433");
    EXPECT_EQ(params.database, "plant");
    EXPECT_EQ(params.sslMode, "verify-full");
    EXPECT_EQ(params.sslRootCert, "/etc/ssl/a;b/root.crt");
    EXPECT_EQ(params.nBusyTimeoutMs, 70);
    // A missing SSL Mode stays empty after parsing, so a caller can tell it from a mode that was
    // written out.
    EXPECT_EQ(ParseConnectionString("Provider=PostgreSQL;Data Source=h;").sslMode, "");
}

TEST(ConnectionOpen, MissingFileFailsWithoutCreatingIt)
{
    TempFolder folder;
    const std::string path = folder.Path("missing.edb");
    Connection conn;
    try
    {
        // SQLite can create a missing file when it opens one, which would turn a mistyped path
        // into an empty database. Open must fail instead and leave nothing on disk.
        conn.Open(SqliteConnectionString(path));
        FAIL() << "opened a missing file";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::CannotOpen);
        EXPECT_NE(e.Description().Find("missing.edb"), -1);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(conn.GetState(), adStateClosed);
}

TEST(ConnectionOpen, FileThatIsNoDatabaseFailsAndStaysUnchanged)
{
    TempFolder folder;
    const std::string path = folder.Path("notes.edb");
    {
        // The inner block closes the stream, so the text is on disk before its size is taken.
        std::ofstream out(path);
        out << "These are not the pages of a database, only some text of a user.\n";
    }
    const auto size = std::filesystem::file_size(path);
    Connection conn;
    try
    {
        // SQLite itself accepts such a file at first and notices the wrong content only when it
        // reads a page. The error is expected from Open all the same, not from a later statement.
        conn.Open(SqliteConnectionString(path));
        FAIL() << "opened a text file";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::CannotOpen);
    }
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST(ConnectionOpen, CreateRefusesAnExistingFileAndOpenReopensIt)
{
    TempFolder folder;
    const CString str = SqliteConnectionString(folder.Path("a.edb"));
    {
        Connection conn;
        conn.Create(str);
        conn.Execute("CREATE TABLE X (A int)");
        // Create must never replace a database that exists, so a second Create on the same path
        // throws.
        EXPECT_THROW(Connection().Create(str), DataError);
    }
    // The first connection ended with its block, so this Open shows that the file was kept and can
    // be used again.
    Connection conn;
    conn.Open(str);
    EXPECT_EQ(conn.GetState(), adStateOpen);
    EXPECT_EQ(conn.GetConnectionString(), str);
    EXPECT_NE(conn.GetProviderDescription().Find("SQLite"), -1);
    conn.Close();
    EXPECT_EQ(conn.GetState(), adStateClosed);
    // A closed connection reports an error for a statement and does not reopen itself.
    EXPECT_THROW(conn.Execute("SELECT 1"), DataError);
}

// Takes the write permission from a file or folder for as long as it
// lives; where that does not stop this process (root), the file system's
// immutable flag is set instead. IsUnwritable() tells whether either took.
class Unwritable
{
public:
    explicit Unwritable(const std::string& path) : m_path(path)
    {
        struct stat st;
        // With no file to ask, nothing is changed and IsUnwritable() is false unless access to the
        // path fails.
        if (::stat(path.c_str(), &st) != 0) return;
        // Keeps the permission bits, with the set-id and sticky bits, and drops the file type.
        // Clearing the write bits then turns 0644 into 0444 and a folder's 0755 into 0555.
        m_mode = st.st_mode & 07777;
        ::chmod(path.c_str(), m_mode & ~0222);
        // access asks the system for this process's real rights. Root passes it whatever the
        // permission bits say, and only then is the flag needed.
        if (::access(path.c_str(), W_OK) == 0) SetImmutable(true);
    }
    ~Unwritable()
    {
        // The flag must go first, because the mode of an immutable file cannot be changed.
        if (m_bImmutable) SetImmutable(false);
        ::chmod(m_path.c_str(), m_mode);
    }
    // A copy would restore the mode a second time, possibly while the other object still needs the
    // path locked.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool IsUnwritable() const { return ::access(m_path.c_str(), W_OK) != 0; }

private:
    void SetImmutable(bool bOn)
    {
        // The flags are reached through an open descriptor, and reading rights are enough for
        // that, which matters as the write bits are already gone. O_NONBLOCK keeps open from
        // waiting on special files.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return;
        int flags = 0;
        // The present flags are read first so that the other ones are written back unchanged.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags = bOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            // Becomes true only when the flag was really set, so the destructor clears nothing it
            // did not set. Without the privilege to set it the member stays false.
            m_bImmutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && bOn;
        }
        ::close(fd);
    }

    std::string m_path;
    // The mode to put back, replaced by the real one as soon as stat succeeds.
    mode_t m_mode = 0644;
    bool m_bImmutable = false;
};

// A database the system does not let this process write, or one in a
// folder that takes no new file (its journal), opens read-only: it reads
// as before and refuses a write.
TEST(ConnectionOpen, AFileOrFolderThatCannotBeWrittenOpensReadOnly)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("shelf"));
    const std::string path = folder.Path("shelf/a.edb");
    {
        Connection conn;
        conn.Create(SqliteConnectionString(path));
        conn.Execute("CREATE TABLE X (A int)");
        conn.Execute("INSERT INTO X (A) VALUES (7)");
        // A database that can be written must not be reported as read-only, or the check further
        // down would prove nothing.
        EXPECT_FALSE(conn.IsReadOnly());
    }
    // The first round locks the file in a writable folder, the second the folder around a writable
    // file.
    for (const std::string& locked : {path, folder.Path("shelf")})
    {
        SCOPED_TRACE(locked);
        // Declared before the connection, so the connection closes first and the path is writable
        // again at the end of each round. The second round and the removal of the folder depend on
        // that.
        Unwritable guard(locked);
        if (!guard.IsUnwritable()) GTEST_SKIP() << "this process may write " << locked;
        Connection conn;
        conn.Open(SqliteConnectionString(path));
        EXPECT_TRUE(conn.IsReadOnly());
        RowSet rows;
        conn.Query("SELECT A FROM X", {}, rows);
        // In the second round the count of 1 also shows that the insert refused in the first round
        // stored nothing.
        EXPECT_EQ(rows.RowCount(), 1u);
        // The write is refused as a write to a read-only database.
        try
        {
            conn.Execute("INSERT INTO X (A) VALUES (8)");
            // Records the failure without leaving the test, so the second round still runs.
            ADD_FAILURE() << "the write was not refused";
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::ReadOnly) << e.Description().GetString();
        }
    }
}

TEST(ConnectionOpen, UnknownProviderFails)
{
    Connection conn;
    EXPECT_THROW(conn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;"), DataError);
}

TEST_P(ConnectionTest, OneStatementPerCall)
{
    // A closing semicolon does not make a second statement. The result is the number of rows
    // changed.
    EXPECT_EQ(m_pConn->Execute("INSERT INTO T (Code) VALUES ('A');"), 1);
    try
    {
        // The whole text is refused before its first part runs: the list below holds A alone, so
        // neither B was stored nor the table emptied.
        m_pConn->Execute("INSERT INTO T (Code) VALUES ('B'); DELETE FROM T");
        FAIL() << "ran several statements";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::Refused);
    }
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(m_pConn->Execute("UPDATE T SET Qty = 2"), 1);
}

// One statement that must fail, with the kind and the HRESULT its error has to carry.
struct BadStatement
{
    const char* sql;
    DataErrorKind kind;
    HRESULT hr;
};

TEST_P(ConnectionTest, BadStatementsFailClearlyAndTheConnectionGoesOn)
{
    // The last text has 11 characters for a column of 10. It is of kind Constraint like other
    // broken rules, and its HRESULT tells that the value was too long.
    const BadStatement cases[] = {
        {"SELEC * FROM T", DataErrorKind::Syntax, DB_E_ERRORSINCOMMAND},
        {"INSERT INTO Nowhere (A) VALUES (1)", DataErrorKind::NoTable, DB_E_NOTABLE},
        {"UPDATE T SET Missing = 1", DataErrorKind::Syntax, DB_E_ERRORSINCOMMAND},
        {"INSERT INTO T (Code) VALUES ('12345678901')", DataErrorKind::Constraint,
         DB_E_DATAOVERFLOW},
    };
    for (const BadStatement& c : cases)
    {
        try
        {
            m_pConn->Execute(c.sql);
            ADD_FAILURE() << "no error: " << c.sql;
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), c.kind) << c.sql;
            EXPECT_EQ(e.Error(), c.hr) << c.sql;
            EXPECT_FALSE(e.Description().IsEmpty());
            // The error carries the statement as the caller wrote it, not in a form adapted to the
            // engine.
            EXPECT_EQ(e.Statement(), c.sql);
        }
    }
    // The text that was too long must be refused, not cut to fit, so the table is still empty.
    EXPECT_EQ(Count("T"), 0);
    Insert("A");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A"}));
}

// A query that fails only while its rows are read (on the first row or a
// later one) reports the engine's own reason, not an empty one.
TEST_P(ConnectionTest, AQueryFailingAsItsRowsAreReadSaysWhy)
{
    Insert("A");
    Insert("B");
    // The inner sum is the smallest 64-bit integer, -9223372036854775808. Its absolute value is
    // one more than the largest, so abs overflows when a row is evaluated and not when the
    // statement is prepared.
    const char* overflow = "abs(-9223372036854775807 - 1)";
    // The first query overflows on any row. The second gives NULL for A, as its CASE has no ELSE,
    // and overflows at B.
    for (const CString& strSql :
         {CString("SELECT Code, ") + overflow + " AS X FROM T",
          CString("SELECT Code, CASE WHEN Code = 'B' THEN ") + overflow +
              " END AS X FROM T ORDER BY Code"})
    {
        SCOPED_TRACE(strSql.str());
        try
        {
            RowSet rows;
            m_pConn->Query(strSql, {}, rows);
            ADD_FAILURE() << "no error";
        }
        catch (const DataError& e)
        {
            const CString strWhy = e.Description();
            // SQLite words it as an integer overflow, PostgreSQL as a bigint out of range.
            EXPECT_TRUE(strWhy.Find("integer overflow") >= 0 || strWhy.Find("out of range") >= 0)
                << strWhy.str();
            EXPECT_EQ(e.Statement(), strSql);
        }
    }
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B"}));
}

// The text of a duplicate key names the key as the schema declares it now.
TEST_P(ConnectionTest, DuplicateKeyTextsFollowTheSchema)
{
    // Returns the error's text, or "no error" if the insert went through, so a missing failure
    // shows as a wrong text in the comparison.
    auto duplicateText = [&](const char* code)
    {
        try
        {
            Insert(code);
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::DuplicateKey);
            return e.Description().str();
        }
        return std::string("no error");
    };
    Insert("A");
    const std::string text =
        "Violation of PRIMARY KEY constraint 'PK_T'. Cannot insert duplicate key in object 'T'.";
    // The second failure must read like the first. After the table is dropped and made again with
    // another constraint name, PK_T must no longer appear.
    EXPECT_EQ(duplicateText("A"), text);
    EXPECT_EQ(duplicateText("A"), text);
    m_pConn->Execute("DROP TABLE T");
    m_pConn->Execute("CREATE TABLE T (ID int IDENTITY(1,1), Code VARCHAR(10), Qty float default 0, "
                     "CONSTRAINT PK_Codes PRIMARY KEY(Code))");
    Insert("A");
    EXPECT_EQ(duplicateText("A"), "Violation of PRIMARY KEY constraint 'PK_Codes'. Cannot insert "
                                  "duplicate key in object 'T'.");
    // The same key's name on another table.
    m_pConn->Execute("DROP TABLE T");
    // PK_Codes now belongs to Items, so a table name remembered for that constraint from before
    // would wrongly give T.
    m_pConn->Execute(
        "CREATE TABLE Items (Code VARCHAR(10), CONSTRAINT PK_Codes PRIMARY KEY(Code))");
    m_pConn->Execute("INSERT INTO Items (Code) VALUES ('A')");
    try
    {
        m_pConn->Execute("INSERT INTO Items (Code) VALUES ('A')");
        ADD_FAILURE() << "inserted a duplicate";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Description(), "Violation of PRIMARY KEY constraint 'PK_Codes'. Cannot insert "
                                   "duplicate key in object 'Items'.");
    }
}

TEST_P(ConnectionTest, NestedTransactionsCommitAndRollBackToTheirLevel)
{
    // BeginTrans returns the new level, so the outermost transaction is 1.
    EXPECT_EQ(m_pConn->BeginTrans(), 1);
    Insert("A");
    EXPECT_EQ(m_pConn->BeginTrans(), 2);
    Insert("B");
    EXPECT_EQ(m_pConn->BeginTrans(), 3);
    Insert("C");
    m_pConn->RollbackTrans(); // C goes
    EXPECT_EQ(m_pConn->GetTransactionLevel(), 2);
    // Committing level 2 only hands B over to level 1. Nothing is final yet, which is why the
    // rollback of level 1 below removes B too.
    m_pConn->CommitTrans(); // B stays with A
    // Level 2 is free again after the commit, so the number is reused.
    EXPECT_EQ(m_pConn->BeginTrans(), 2);
    Insert("D");
    m_pConn->RollbackTrans(); // D goes
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B"}));
    m_pConn->RollbackTrans(); // everything goes
    EXPECT_EQ(m_pConn->GetTransactionLevel(), 0);
    EXPECT_EQ(Count("T"), 0);

    m_pConn->BeginTrans();
    Insert("E");
    m_pConn->CommitTrans();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"E"}));
    // With no transaction open, CommitTrans is an error and not a silent success.
    EXPECT_THROW(m_pConn->CommitTrans(), DataError);
}

TEST_P(ConnectionTest, FailedStatementInsideATransactionLeavesItUsable)
{
    m_pConn->BeginTrans();
    Insert("A");
    // PostgreSQL refuses further statements in a transaction after an error unless the failed one
    // is undone by itself. The connection has to see to that, so that A survives and B can follow.
    EXPECT_THROW(Insert("A"), DataError); // duplicate key
    EXPECT_THROW(m_pConn->Execute("UPDATE Nowhere SET A = 1"), DataError);
    EXPECT_EQ(m_pConn->GetTransactionLevel(), 1);
    Insert("B");
    m_pConn->CommitTrans();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B"}));
}

TEST_P(ConnectionTest, ClosingRollsBackAnOpenTransaction)
{
    m_pConn->BeginTrans();
    Insert("A");
    m_pConn->Close();
    // The same connection object is opened again, and the count shows that A was not committed by
    // closing.
    Open(*m_pConn);
    EXPECT_EQ(Count("T"), 0);
}

TEST_P(ConnectionTest, FailureHookFailsTheKthStatementOnly)
{
    // Counts from this call on: A and B pass, C is the third and fails before it is stored.
    Connection::FailStatementAfter(3);
    Insert("A");
    Insert("B");
    try
    {
        Insert("C");
        FAIL() << "the hook did not fire";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::Injected);
        EXPECT_TRUE(FAILED(e.Error()));
    }
    Insert("D"); // the hook fires once
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B", "D"}));
}

TEST_P(ConnectionTest, StatementCountCountsStatementsButNotTransactionControl)
{
    const long long nBefore = Connection::StatementCount();
    m_pConn->BeginTrans();
    Insert("A");
    Insert("B");
    m_pConn->CommitTrans();
    // The counter belongs to the class and not to one connection, so the test compares a
    // difference. Of the four calls, the two inserts count.
    EXPECT_EQ(Connection::StatementCount() - nBefore, 2);
}

TEST_P(ConnectionTest, ObserverSeesEachStatementWithItsValues)
{
    std::vector<std::string> seen;
    // The observer holds a reference to the local list, so it must be removed before the list goes
    // out of scope.
    Connection::ObserveStatements(
        [&](const CString& strSql, const std::vector<_variant_t>& params, bool bSucceeded)
        {
            seen.push_back(strSql.str() + " #" + std::to_string(params.size()) +
                           (bSucceeded ? "" : " failed"));
        });
    m_pConn->Execute("INSERT INTO T (Code) VALUES (?)", {_variant_t("A")});
    Column("SELECT Code FROM T", "Code");
    // Null removes the observer, so the insert of B leaves no entry.
    Connection::ObserveStatements(nullptr);
    Insert("B");
    EXPECT_EQ(seen, (std::vector<std::string>{"INSERT INTO T (Code) VALUES (?) #1",
                                              "SELECT Code FROM T #0"}));
}

TEST_P(ConnectionTest, FailureHookInsideATransactionRollsBackCleanly)
{
    m_pConn->BeginTrans();
    // BeginTrans does not count, so A is the first statement and B the second, which fails. The
    // rollback must then also remove A.
    Connection::FailStatementAfter(2);
    Insert("A");
    EXPECT_THROW(Insert("B"), DataError);
    m_pConn->RollbackTrans();
    EXPECT_EQ(Count("T"), 0);
}

TEST_P(ConnectionTest, LockedDataIsAClearRetryableError)
{
    Insert("A");
    // The short timeout keeps the blocked write from waiting long before it fails.
    ConnectionPtr other = OpenAnother("Busy Timeout=50;");
    m_pConn->BeginTrans();
    // The change is not committed, so this connection holds the lock until CommitTrans below.
    m_pConn->Execute("UPDATE T SET Qty = 1 WHERE Code = 'A'");
    try
    {
        other->Execute("UPDATE T SET Qty = 2 WHERE Code = 'A'");
        FAIL() << "wrote past another writer's lock";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::Busy);
        EXPECT_TRUE(e.IsRetryable());
        EXPECT_NE(e.Description().Find("try again"), -1);
    }
    m_pConn->CommitTrans();
    other->Execute("UPDATE T SET Qty = Qty + 2 WHERE Code = 'A'"); // usable once the lock is gone
    // 1 from the committed update plus 2 from the repeated one. The blocked write had set nothing.
    EXPECT_EQ(Column("SELECT Qty FROM T", "Qty"), (std::vector<std::string>{"3"}));
}

// A write the disk has no room for is told apart from other failures, on
// each engine: SQLite's full database file (its page limit stands in for
// the disk) and PostgreSQL's disk_full, as the server raises it when it
// cannot extend a file.
TEST_P(ConnectionTest, AWriteTheDiskHasNoRoomForIsADiskFullError)
{
    CString strFill;
    if (IsPostgres())
    {
        // The function body is itself a quoted literal, so quotes inside it are doubled. 53100 is
        // the SQLSTATE of disk_full.
        m_pConn->Execute("CREATE FUNCTION FillDisk() RETURNS integer LANGUAGE plpgsql AS 'BEGIN "
                         "RAISE EXCEPTION ''could not extend file'' USING ERRCODE = ''53100''; "
                         "END'");
        strFill = "SELECT FillDisk()";
    }
    else
    {
        m_pConn->Execute("CREATE TABLE Big (Txt VARCHAR(4000))");
        // The limit is set to the pages the file has now, so it cannot grow by one more.
        const std::string pages = Column("PRAGMA page_count", "page_count").front();
        m_pConn->Execute(CString("PRAGMA max_page_count = ") + pages.c_str());
        strFill =
            "INSERT INTO Big (Txt) VALUES (" + SqlQuote(CString(std::string(3000, 'x'))) + ")";
    }
    try
    {
        // The first rows may still fit into pages the file already has. Twenty rows of 3000
        // characters need far more, so one of them must fail.
        for (int i = 0; i < 20; ++i)
            m_pConn->Execute(strFill);
        FAIL() << "the write found room";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::DiskFull) << e.Description().str();
        // Unlike a lock, a full disk does not clear by waiting, so the caller is not told to try
        // again.
        EXPECT_FALSE(e.IsRetryable());
    }
}

// Two stations add to one quantity at once: each reads the row for update,
// adds one and writes it back inside its transaction.
TEST_P(ConnectionTest, ReadForUpdateLosesNoUpdate)
{
    Insert("A");
    constexpr int kRounds = 25;
    auto station = [this]()
    {
        // Each thread has its own connection, since a transaction and its locks belong to one
        // connection.
        ConnectionPtr conn = OpenAnother();
        for (int i = 0; i < kRounds; ++i)
        {
            // The transaction must begin before the read, so that the lock taken there lasts until
            // the commit. Without it both stations could read 7 and both write 8, and one addition
            // would be lost.
            conn->BeginTrans();
            Recordset rs;
            rs.Open("SELECT Code, Qty FROM T WHERE Code = 'A'", conn, adOpenStatic,
                    adLockPessimistic);
            const double qty = static_cast<double>(rs.GetCollect("Qty"));
            rs.Close();
            conn->Execute("UPDATE T SET Qty = " + CString(std::to_string(qty + 1)) +
                          " WHERE Code = 'A'");
            conn->CommitTrans();
        }
    };
    std::thread first(station), second(station);
    first.join();
    second.join();
    // Two stations with 25 rounds each give 50; a lost update would leave less.
    EXPECT_EQ(Column("SELECT Qty FROM T", "Qty"),
              (std::vector<std::string>{std::to_string(2 * kRounds)}));
}

TEST_P(ConnectionTest, ExplicitIdentityValuesKeepTheNumberingAhead)
{
    // Moves the numbering on to 11, which Y takes. Z with 5 lies below it, so W takes 12.
    m_pConn->Execute("INSERT INTO T (ID, Code) VALUES (10, 'X')");
    Insert("Y");
    m_pConn->Execute("INSERT INTO T (ID, Code) VALUES (5, 'Z')"); // below: changes nothing
    Insert("W");
    EXPECT_EQ(Column("SELECT ID FROM T ORDER BY ID", "ID"),
              (std::vector<std::string>{"5", "10", "11", "12"}));
    EXPECT_EQ(m_pConn->GetLastIdentity(), 12);
}

// PostgreSQL by itself puts nulls last in ascending order and SQLite puts them first, so one rule
// has to be kept for both. Here N is null, A is -1 and B has the default 0.
TEST_P(ConnectionTest, NullsSortBelowEveryValue)
{
    Insert("B");
    m_pConn->Execute("INSERT INTO T (Code, Qty) VALUES ('N', NULL)");
    m_pConn->Execute("INSERT INTO T (Code, Qty) VALUES ('A', -1)");
    EXPECT_EQ(Column("SELECT Code FROM T ORDER BY Qty", "Code"),
              (std::vector<std::string>{"N", "A", "B"}));
    EXPECT_EQ(Column("SELECT Code FROM T ORDER BY Qty DESC, Code", "Code"),
              (std::vector<std::string>{"B", "A", "N"}));
    // TOP is not part of either engine's SQL, so the text has to be translated, and the null rule
    // must still hold when just one row is taken.
    EXPECT_EQ(Column("SELECT TOP 1 Code FROM T ORDER BY Qty ASC", "Code"),
              (std::vector<std::string>{"N"}));
}

// Literals are bound as parameters (statements differing only in their
// values share one prepared statement); what the written text means stays.
struct LiteralCase
{
    const char* sql; // counts rows as n
    long nSqlite;
    long nPostgres;
};

// Needs two rows: A with 1.5 and the code 5 with 0. A condition that names no column therefore
// counts 2 when true and 0 when false.
TEST_P(ConnectionTest, BoundLiteralsKeepWhatTheWrittenTextMeans)
{
    Insert("A");
    Insert("5");
    m_pConn->Execute("UPDATE T SET Qty = 1.5 WHERE Code = 'A'");
    // In binary reals 0.1 + 0.2 gives slightly more than 0.3, so SQLite finds no row, while
    // PostgreSQL's exact numerics find both. Binding 5 / 2 as reals would give 2.5 and break the
    // first case.
    const LiteralCase cases[] = {
        {"SELECT COUNT(*) AS n FROM T WHERE 5 / 2 = 2", 2, 2},       // integers divide as such
        {"SELECT COUNT(*) AS n FROM T WHERE 0.1 + 0.2 = 0.3", 0, 2}, // reals, numerics
        {"SELECT COUNT(*) AS n FROM T WHERE Qty * 2 = 3", 1, 1},
        {"SELECT COUNT(*) AS n FROM T WHERE Qty = -(-1.5)", 1, 1},
        {"SELECT COUNT(*) AS n FROM T WHERE Code = 'a'", 1, 1}, // case-blind text columns
        {"SELECT COUNT(*) AS n FROM T WHERE Code LIKE 'a%'", 1, 1},
        {"SELECT COUNT(*) AS n FROM T WHERE Code IN ('x', 'A', '5')", 2, 2},
        {"SELECT COUNT(*) AS n FROM T WHERE Code = 'it''s' OR Code = ''", 0, 0},
        {"SELECT COUNT(*) AS n FROM T WHERE Code = '5' AND Qty = 0", 1, 1},
    };
    for (int nRun = 0; nRun < 2; ++nRun) // the second run by the prepared statement
        for (const LiteralCase& c : cases)
            EXPECT_EQ(
                Column(c.sql, "n"),
                (std::vector<std::string>{std::to_string(IsPostgres() ? c.nPostgres : c.nSqlite)}))
                << c.sql;

    // A text compared with a number: the engines differ, and each keeps its
    // own answer.
    if (IsPostgres())
    {
        // PostgreSQL has no comparison of a text column with an integer, so the 5 must be bound as
        // an integer for this error to appear. SQLite applies the column's text type to the number
        // and finds the row whose code is 5.
        try
        {
            Column("SELECT COUNT(*) AS n FROM T WHERE Code = 5", "n");
            ADD_FAILURE() << "compared a text column with an integer";
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Syntax);
            EXPECT_NE(e.Description().Find("operator does not exist"), -1)
                << e.Description().GetString();
        }
    }
    else
        EXPECT_EQ(Column("SELECT COUNT(*) AS n FROM T WHERE Code = 5", "n"),
                  (std::vector<std::string>{"1"}));

    // Literals of the select list keep the result's names and types.
    Recordset rs;
    // A bound value could lose the type its literal shows, so the types of the result's columns
    // are checked, not just a value.
    rs.Open("SELECT 'x' AS t, 2 AS i, 2.5 AS r, Qty FROM T WHERE Code = 'A'", m_pConn);
    EXPECT_EQ(rs.GetFields().GetItem("t").GetType(), adVarChar);
    EXPECT_EQ(rs.GetFields().GetItem("i").GetType(), adInteger);
    EXPECT_EQ(rs.GetFields().GetItem("r").GetType(), adDouble);
    EXPECT_EQ(rs.GetCollect("r"), _variant_t(2.5));
}

TEST_P(ConnectionTest, StatementsDifferingOnlyInValuesEachRunWithTheirOwn)
{
    const char* codes[] = {"A", "B", "C"};
    for (const char* code : codes)
        Insert(code);
    // The texts differ only in their numbers and codes. A value left over from the previous run
    // would change the wrong row or add the wrong amount; A must end at 1.5, B at 2.5 and C at
    // 3.5.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_pConn->Execute("UPDATE T SET Qty = Qty + " + CString(std::to_string(i + 1)) +
                                   ".5 WHERE Code = " + SqlQuote(codes[i])),
                  1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Column("SELECT Qty FROM T WHERE Code = " + SqlQuote(codes[i]), "Qty"),
                  (std::vector<std::string>{std::to_string(i + 1) + ".5"}));
    EXPECT_EQ(m_pConn->Execute("DELETE FROM T WHERE Code = 'B'"), 1);
    // The same text again finds no row, and the result is 0, not an error.
    EXPECT_EQ(m_pConn->Execute("DELETE FROM T WHERE Code = 'B'"), 0);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "C"}));
}

TEST_P(ConnectionTest, KnownTextsRunAsTheTextWithVariantsRuns)
{
    const CString strInsert = "INSERT INTO T (Code, Qty) VALUES (?, ?)";
    const CString strSelect = "SELECT Code, Qty FROM T WHERE Code=?";
    const char* const first[] = {"A", "1.500000"};
    long nChanged = -1;
    RowSet rows;
    // Not run before: nothing runs.
    const long long nBefore = Connection::StatementCount();
    // Both calls return false for a text that has not run yet, and the caller must then use
    // Execute or Query. The unchanged counter and the empty table show that nothing was sent.
    EXPECT_FALSE(m_pConn->ExecuteKnown(strInsert, first, nChanged));
    EXPECT_FALSE(m_pConn->QueryKnown(strSelect, TextValues(first, 1), rows));
    EXPECT_EQ(Connection::StatementCount(), nBefore);
    EXPECT_TRUE(Codes().empty());

    // Running each text once the ordinary way makes it known for the calls below.
    m_pConn->Execute(strInsert, {_variant_t("A"), _variant_t("1.500000")});
    m_pConn->Query(strSelect, {_variant_t("A")}, rows);
    std::vector<std::string> seen;
    Connection::ObserveStatements(
        [&](const CString& strSql, const std::vector<_variant_t>& params, bool bSucceeded)
        {
            seen.push_back(strSql.str() + " " + CString(params.at(0)).str() +
                           (bSucceeded ? "" : " failed"));
        });
    const char* const second[] = {"B", "-2.250000"};
    EXPECT_TRUE(m_pConn->ExecuteKnown(strInsert, second, nChanged));
    EXPECT_EQ(nChanged, 1);
    // A duplicate key fails as the text would, naming the text.
    try
    {
        // A known text that fails throws; false is kept for the case where nothing ran.
        m_pConn->ExecuteKnown(strInsert, second, nChanged);
        ADD_FAILURE() << "a duplicate key was stored";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Statement(), strInsert);
    }
    // Another count of values than the text was known with is not known.
    const char* const three[] = {"C", "1.000000", "x"};
    // Returns false without running, so this call is missing from the observed list below.
    EXPECT_FALSE(m_pConn->ExecuteKnown(strInsert, three, nChanged));
    RowSet found;
    // Passes the first value alone, as the query has one mark. The result is read next, so a
    // failure here must end the test.
    ASSERT_TRUE(m_pConn->QueryKnown(strSelect, TextValues(second, 1), found));
    Connection::ObserveStatements(nullptr);
    ASSERT_EQ(found.RowCount(), 1u);
    ASSERT_TRUE(found.names);
    // Columns are numbered from 0, so Qty is 1.
    EXPECT_EQ(found.names->at("Qty"), 1);
    // The text became the number the column holds, as a variant's text does.
    EXPECT_EQ(static_cast<double>(found.rows.Read(0, 1)), -2.25);
    EXPECT_EQ(seen, (std::vector<std::string>{strInsert.str() + " B", strInsert.str() + " B failed",
                                              strSelect.str() + " B"}));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B"}));
}

TEST(SqlNumber, WritesNegativeNumbersInParentheses)
{
    EXPECT_EQ(SqlNumber(2.5), "2.500000");
    EXPECT_EQ(SqlNumber(0), "0.000000");
    EXPECT_EQ(SqlNumber(-1), "(-1.000000)");
    // Negative zero is not less than 0, yet it is written with a minus, so it needs the
    // parentheses as well.
    EXPECT_EQ(SqlNumber(-0.0), "(-0.000000)");
    // Rounds to zero in six decimals but keeps its sign.
    EXPECT_EQ(SqlNumber(-1e-9), "(-0.000000)");
}

// A negative number pasted after a minus must not turn the rest of the
// statement into a comment (which would drop its WHERE).
TEST_P(ConnectionTest, NegativeNumbersPastedAfterAnOperatorStayNumbers)
{
    Insert("A");
    Insert("B");
    // From 0 the steps give 1, -1.5, -1.5 and 2.5. Each must change one row; with the WHERE lost
    // in a comment it would be two.
    for (double d : {-1.0, 2.5, -0.0, -4.0})
        EXPECT_EQ(m_pConn->Execute("UPDATE T SET Qty=Qty-" + SqlNumber(d) + " WHERE Code='A'"), 1);
    // 2.5 * -2 is -5, and taking away -1 gives -4. B stays at 0.
    m_pConn->Execute("UPDATE T SET Qty=Qty*" + SqlNumber(-2) + "-" + SqlNumber(-1) +
                     " WHERE Code='A'");
    EXPECT_EQ(Column("SELECT Qty FROM T ORDER BY Code", "Qty"),
              (std::vector<std::string>{"-4", "0"}));
}

TEST_P(ConnectionTest, BoundValuesNeverBecomeSql)
{
    const CString hostile = "x'); DROP TABLE T; --";
    Command cmd;
    cmd.SetActiveConnection(m_pConn);
    cmd.SetCommandText("INSERT INTO T (Code, Qty) VALUES (?, ?)");
    // The code column holds 10 characters, so the text is cut to fit; the quote and the semicolon
    // are still in it.
    cmd.Parameters() = {_variant_t(hostile.Left(10)), _variant_t(2.5)};
    EXPECT_EQ(cmd.Execute(), 1);
    Insert("y'); DROP"); // quoted by the one helper: a value, not a second statement
    EXPECT_EQ(Codes(), (std::vector<std::string>{"x'); DROP ", "y'); DROP"}));
    cmd.SetCommandText("SELECT Code, Qty FROM T WHERE Code = ?");
    // The new text has one mark, so the two earlier values are replaced.
    cmd.Parameters() = {_variant_t(hostile.Left(10))};
    RecordsetPtr rs = cmd.ExecuteQuery();
    ASSERT_FALSE(rs->IsEOF());
    EXPECT_EQ(rs->GetCollect("Code"), _variant_t(hostile.Left(10)));
    EXPECT_EQ(rs->GetCollect("Qty"), _variant_t(2.5));
    // Execute refuses a command of the stored procedure type.
    cmd.SetCommandType(adCmdStoredProc);
    EXPECT_THROW(cmd.Execute(), DataError);
}
} // namespace
