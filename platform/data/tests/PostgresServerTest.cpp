// What only a database server does: databases made, listed, used and
// dropped by the statements account creation runs, a connection the server
// drops, savepoints inside nested transactions, and deadlocks.
#include "DataTestSupport.h"

#include "platform/data/SqlQuote.h"
#include "platform/data/StatementCache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <thread>

namespace
{
// The catalogue is read afresh on each call and the names are copied out with the case they are
// listed in. No order is asked of the server, so callers look names up with Holds instead of
// comparing whole lists.
std::vector<std::string> DatabaseList(const ConnectionPtr& conn)
{
    Recordset rs;
    rs.Open("select * from master..sysdatabases", conn, adOpenDynamic, adLockOptimistic);
    std::vector<std::string> names;
    for (; !rs.IsEOF(); rs.MoveNext())
        names.push_back(static_cast<CString>(rs.GetCollect("name")).str());
    return names;
}

// The statement has to name its result column n and give at least one row: GetCollect fails on an
// empty result. A COUNT without GROUP BY meets this, as it gives one row even for an empty table.
long CountOf(const ConnectionPtr& conn, const char* sql)
{
    Recordset rs;
    rs.Open(sql, conn);
    return static_cast<long>(rs.GetCollect("n"));
}

// The comparison is exact, case included. A database made as FabAcc_12 but listed as fabacc_12
// would not be found, which is how the tests see that the written case is kept.
bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// std::tolower is undefined for negative values other than EOF, and a plain char may be negative,
// hence the detour over unsigned char.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives the kind of the DataError that run throws. A run that throws nothing also gives General,
// so a more particular kind such as Refused shows both that it failed and why. Other exception
// types pass through to the test.
DataErrorKind KindOf(const std::function<void()>& run)
{
    try
    {
        run();
    }
    catch (const DataError& e)
    {
        return e.Kind();
    }
    return DataErrorKind::General;
}

TEST(PostgresServer, CreateListUseAndDropADatabaseAsAccountCreationDoes)
{
    const std::optional<PgTestServer> server = PgTestServerFromEnvironment();
    FAB_REQUIRE_PG_SERVER(server);
    // The process number in the name keeps test programs running side by side on one machine from
    // using the same database.
    const std::string name = "FabAcc_" + std::to_string(::getpid());
    auto conn = std::make_shared<Connection>();
    conn->Open(server->ConnectionString(), server->user.c_str(), server->password.c_str());
    conn->Execute("USE Master");

    std::vector<std::string> names = DatabaseList(conn);
    // The server's own databases exist on it but are left out of the list, so a user choosing
    // among the names does not meet them.
    for (const char* system : {"postgres", "template0", "template1"})
        EXPECT_FALSE(Holds(names, system)) << system;
    EXPECT_FALSE(Holds(names, name));

    // SUBSTRING counts from 1, so this takes characters 23 to 26 of the attribute's text. Only the
    // first of them is checked, for a digit from 1 to 9, because the rest depends on the server in
    // use.
    Recordset version;
    version.Open("Select version_no=SUBSTRING(attribute_value,23,4) from Master..spt_server_info "
                 "where attribute_id=2",
                 conn);
    const CString text = static_cast<CString>(version.GetCollect("version_no"));
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_TRUE(text[0] >= '1' && text[0] <= '9') << text.GetString();
    version.Close();

    // The ON clause with a size is Transact-SQL; PostgreSQL's CREATE DATABASE has no such clause.
    // The statement must still work as written.
    conn->Execute(CString("CREATE DATABASE ") + name.c_str() + " ON Master=20");
    EXPECT_TRUE(Holds(DatabaseList(conn), name)) << "listed in the case it was written";
    EXPECT_THROW(conn->Execute(CString("CREATE DATABASE ") + Lower(name).c_str()), DataError)
        << "names are compared without regard to case";

    // A PostgreSQL session belongs to one database for its whole life, so USE needs a session in
    // the other database. The lower-case name must lead to the database made in mixed case.
    conn->Execute(CString("USE ") + Lower(name).c_str());
    conn->Execute("CREATE TABLE Mate (Code VARCHAR(5), CONSTRAINT PK_Mate PRIMARY KEY(Code))");
    conn->Execute("INSERT INTO Mate (Code) VALUES ('ab')");
    EXPECT_EQ(CountOf(conn, "SELECT COUNT(*) AS n FROM Mate WHERE Code = 'AB'"), 1)
        << "the new database has case-blind text columns";
    EXPECT_THROW(conn->Execute(CString("DROP DATABASE ") + name.c_str()), DataError)
        << "the database in use stays";

    // Work in an open transaction could not follow the connection into another database, so USE is
    // refused here. After the rollback the same statement goes through.
    conn->BeginTrans();
    EXPECT_EQ(KindOf([&] { conn->Execute("USE Master"); }), DataErrorKind::Refused);
    conn->RollbackTrans();

    conn->Execute("USE Master");
    // The connection has gone back to Master first, since the drop just failed while the database
    // was in use. The name is again matched without regard to case.
    conn->Execute(CString("DROP DATABASE ") + Lower(name).c_str());
    EXPECT_FALSE(Holds(DatabaseList(conn), name));
    EXPECT_EQ(KindOf([&] { conn->Execute("DROP DATABASE postgres"); }), DataErrorKind::General);
    // The brackets enclose a semicolon and a second statement. The text is expected to come back
    // as Refused instead of being taken for a database name.
    EXPECT_EQ(KindOf([&] { conn->Execute("USE [x; DROP DATABASE postgres]"); }),
              DataErrorKind::Refused);
}

TEST(PostgresServer, OpenFindsTheDatabaseWithoutRegardToCaseAndFailsClearly)
{
    const std::optional<PgTestServer> server = PgTestServerFromEnvironment();
    FAB_REQUIRE_PG_SERVER(server);
    const std::string name = UniqueTestDatabase();
    // Create runs on a temporary Connection that is destroyed at the end of this statement, so the
    // block below opens the database with a connection of its own.
    Connection().Create(server->ConnectionString(name), server->user.c_str(),
                        server->password.c_str());
    {
        // The block ends this connection's life before DropTestDatabase runs. PostgreSQL by
        // default refuses to drop a database that other sessions are connected to.
        Connection conn;
        conn.Open(server->ConnectionString(Lower(name)), server->user.c_str(),
                  server->password.c_str());
        EXPECT_EQ(conn.GetState(), adStateOpen);
        EXPECT_NE(conn.GetProviderDescription().Find("PostgreSQL"), -1);
        EXPECT_THROW(Connection().Create(server->ConnectionString(name), server->user.c_str(),
                                         server->password.c_str()),
                     DataError)
            << "Create refuses an existing database";
    }
    DropTestDatabase(*server, name);

    // One Connection object goes through both failing opens, so the second also shows that a
    // failed open leaves it fit for another try.
    Connection conn;
    const CString wrong = "not-the-password-4711";
    try
    {
        conn.Open(server->ConnectionString(), server->user.c_str(), wrong);
        FAIL() << "opened with a wrong password";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::CannotOpen);
        EXPECT_EQ(e.Description().Find(wrong), -1) << "the password is never shown";
    }
    // The name is that of the database dropped above. Open must report CannotOpen and leave making
    // databases to Create.
    EXPECT_EQ(KindOf(
                  [&] {
                      conn.Open(server->ConnectionString(name), server->user.c_str(),
                                server->password.c_str());
                  }),
              DataErrorKind::CannotOpen)
        << "a dropped database does not open, nor is it made";
    EXPECT_EQ(conn.GetState(), adStateClosed);
}

// The session tests run on a fresh database of the test server.
class PostgresSession : public DataTest
{
protected:
    // The base class sets up the connection, so it runs first. A skip or a fatal failure in it
    // returns from the base SetUp only, not from this one; without the check the CREATE TABLE
    // would run on a connection that may not be there.
    void SetUp() override
    {
        DataTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Code is the primary key and compares without regard to case, so the tests provoke a
        // duplicate by inserting the same letter in the other case.
        m_pConn->Execute("CREATE TABLE T (ID int IDENTITY(1,1), Code VARCHAR(10), Qty float "
                         "default 0, CONSTRAINT PK_T PRIMARY KEY(Code))");
    }
    // Only Code is given: ID comes from the identity and Qty starts at its default 0. A code that
    // is already there, in either case, throws a DataError.
    void Insert(const ConnectionPtr& conn, const char* code)
    {
        conn->Execute(CString("INSERT INTO T (Code) VALUES (") + SqlQuote(code) + ")");
    }
    // Sorted by Code, so the expected lists do not depend on the order in which rows were
    // inserted.
    std::vector<std::string> Codes() { return Column("SELECT Code FROM T ORDER BY Code", "Code"); }
};

INSTANTIATE_TEST_SUITE_P(Server, PostgresSession, ::testing::Values(TestProvider::Postgres),
                         ProviderName);

// PostgreSQL by itself refuses every further statement of a transaction once one has failed. Here
// each failure may undo only its own statement, at the inner level and at the outer one.
TEST_P(PostgresSession, AFailedStatementRollsBackAloneAtEveryLevel)
{
    m_pConn->BeginTrans();
    Insert(m_pConn, "A");
    m_pConn->BeginTrans();
    Insert(m_pConn, "B");
    // Three different failures at level 2: a duplicate of B, a text that is no number, and an
    // unknown column. Inserting C afterwards works only if none of them spoiled the transaction.
    EXPECT_THROW(Insert(m_pConn, "b"), DataError);
    EXPECT_THROW(m_pConn->Execute("UPDATE T SET Qty = 'many'"), DataError);
    EXPECT_THROW(Column("SELECT Nothing FROM T", "Nothing"), DataError);
    Insert(m_pConn, "C");
    m_pConn->CommitTrans();
    // The inner level has ended, and c collides with the C written in it. The outer transaction
    // must survive this too and commit A, B and C.
    EXPECT_THROW(Insert(m_pConn, "c"), DataError);
    m_pConn->CommitTrans();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B", "C"}));
}

// The savepoint, the statement and its release travel together: one round
// trip per statement that succeeds, one more to roll back one that fails.
TEST_P(PostgresSession, OneRoundTripPerStatementAndOneMoreForAFailure)
{
    Insert(m_pConn, "A");
    auto roundTrips = [](const std::function<void()>& run)
    {
        // The counter belongs to the class, not to one connection, so the difference is right only
        // while no other connection is at work during run.
        const long long nBefore = Connection::RoundTripCount();
        run();
        return Connection::RoundTripCount() - nBefore;
    };
    EXPECT_EQ(roundTrips([&] { Insert(m_pConn, "B"); }), 1) << "outside a transaction";
    m_pConn->BeginTrans();
    for (const char* code : {"C", "D", "E"})
        EXPECT_EQ(roundTrips([&] { Insert(m_pConn, code); }), 1) << code;
    EXPECT_EQ(roundTrips([&] { Column("SELECT Code FROM T WHERE Code = 'A'", "Code"); }), 1);
    // The failing statement is one trip and going back to its savepoint the second. The repeat
    // shows that a statement that failed before costs the same again.
    for (int nRun = 0; nRun < 2; ++nRun)
        EXPECT_EQ(roundTrips(
                      [&]
                      { EXPECT_THROW(m_pConn->Execute("UPDATE T SET Qty = Nothing"), DataError); }),
                  2);
    // A duplicate key: its declared name is looked up the first time only.
    auto duplicate = [&](const char* code)
    {
        try
        {
            Insert(m_pConn, code);
            ADD_FAILURE() << "inserted a duplicate";
        }
        catch (const DataError& e)
        {
            // The message carries the declared names PK_T and T in SQL Server's wording, not the
            // server's own text.
            EXPECT_EQ(e.Description(), "Violation of PRIMARY KEY constraint 'PK_T'. Cannot insert "
                                       "duplicate key in object 'T'.");
        }
    };
    // Left uncounted, because this first duplicate also pays for looking up the constraint's name.
    // The next one costs 2 again: the statement and its rollback.
    duplicate("c");
    EXPECT_EQ(roundTrips([&] { duplicate("d"); }), 2);
    Insert(m_pConn, "F");
    EXPECT_EQ(roundTrips([&] { m_pConn->CommitTrans(); }), 1);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

// A routine changes rows line by line in the caller's transaction; a
// statement fails half-way, and the routine's own error handling reads and
// writes on (a note of the failure), so the caller can still decide to
// commit.
TEST_P(PostgresSession, AStatementFailingInARoutineLeavesTheCallersTransactionLive)
{
    m_pConn->Execute("CREATE TABLE Note (Line int, Text VARCHAR(100))");
    for (const char* code : {"L1", "L2", "L3"})
        Insert(m_pConn, code);
    m_pConn->BeginTrans();
    int nLine = 0;
    for (const char* code : {"L1", "L2", "L3"})
    {
        ++nLine;
        // Qty starts at 0 and line n adds n, so L1, L2 and L3 end at 1, 2 and 3. The update of L2
        // comes before its failing insert and must not be undone with it.
        m_pConn->Execute("UPDATE T SET Qty = Qty + " + CString(std::to_string(nLine)) +
                         " WHERE Code = " + SqlQuote(code));
        try
        {
            // The journal row of line 2 collides with line 1's.
            Insert(m_pConn, nLine == 2 ? "J1" : (std::string("J") + std::to_string(nLine)).c_str());
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::DuplicateKey);
            EXPECT_EQ(m_pConn->GetTransactionLevel(), 1);
            const std::vector<std::string> qty =
                Column("SELECT Qty FROM T WHERE Code = 'L2'", "Qty");
            m_pConn->Execute("INSERT INTO Note (Line, Text) VALUES (" +
                             CString(std::to_string(nLine)) + ", " +
                             SqlQuote(("L2 at " + qty.at(0)).c_str()) + ")");
        }
    }
    m_pConn->CommitTrans();
    EXPECT_EQ(Column("SELECT Qty FROM T WHERE Code LIKE 'L%' ORDER BY Code", "Qty"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column("SELECT Code FROM T WHERE Code LIKE 'J%' ORDER BY Code", "Code"),
              (std::vector<std::string>{"J1", "J3"}));
    EXPECT_EQ(Column("SELECT Text FROM Note", "Text"), (std::vector<std::string>{"L2 at 2"}));
}

// Statements differing only in their values share one prepared statement;
// the server keeps no more of them than the connection's cache.
TEST_P(PostgresSession, PreparedStatementsAreSharedAndBounded)
{
    Insert(m_pConn, "A");
    for (int i = 0; i < 5; ++i)
        m_pConn->Execute("UPDATE T SET Qty = " + CString(std::to_string(i)) + " WHERE Code = 'A'");
    // pg_prepared_statements lists the statements of the asking session only. The five updates
    // with 0 to 4 must appear as a single entry with the number and the code as parameters. This
    // query begins with SELECT, so its own text does not match the pattern.
    EXPECT_EQ(Column("SELECT statement FROM pg_prepared_statements WHERE statement LIKE "
                     "'UPDATE T SET Qty%'",
                     "statement"),
              (std::vector<std::string>{"UPDATE T SET Qty = $1::int4 WHERE Code = $2"}));

    // Shapes run twice each are prepared; beyond the cache's size the
    // least recently used ones go, and the server forgets them.
    for (size_t i = 0; i < kStatementCacheSize + 20; ++i)
        for (int nRun = 0; nRun < 2; ++nRun)
            Column(("SELECT Qty AS q" + std::to_string(i) + " FROM T WHERE Code = 'A'").c_str(),
                   ("q" + std::to_string(i)).c_str());
    Column("SELECT Code FROM T WHERE Code = 'A'", "Code");
    const long nKept =
        std::stol(Column("SELECT COUNT(*) AS n FROM pg_prepared_statements", "n").at(0));
    // The lower limit matters as much as the upper one: if nothing were prepared at all, the check
    // against the cache's size would pass without proving anything.
    EXPECT_GT(nKept, 100);
    EXPECT_LE(nKept, static_cast<long>(kStatementCacheSize));
}

// Where the bound form of a statement fails and its written text does not,
// the written text runs (and keeps running as written).
TEST_P(PostgresSession, TheWrittenTextDecidesWhereItsBoundFormFails)
{
    Insert(m_pConn, "AB");
    // PostgreSQL's concat accepts arguments of any type, so it cannot settle the type of an
    // untyped parameter there, while the written literals work. Inside a transaction the failed
    // bound attempt must also leave the transaction usable, which the insert of C and the commit
    // show.
    m_pConn->BeginTrans();
    for (int nRun = 0; nRun < 2; ++nRun)
        EXPECT_EQ(Column("SELECT Code FROM T WHERE Code = concat('A', 'B')", "Code"),
                  (std::vector<std::string>{"AB"}));
    Insert(m_pConn, "C");
    m_pConn->CommitTrans();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"AB", "C"}));
}

TEST_P(PostgresSession, ADroppedConnectionFailsClearlyAndTheNextStatementReconnects)
{
    Insert(m_pConn, "A");
    Recordset rs;
    rs.Open("SELECT pg_backend_pid() AS pid", m_pConn);
    // The number of the server process behind m_pConn, read while the connection still works; the
    // other connection needs it to end that process.
    const long pid = static_cast<long>(rs.GetCollect("pid"));
    rs.Close();
    m_pConn->BeginTrans();
    Insert(m_pConn, "B");

    ConnectionPtr admin = OpenAnother();
    // The second argument is a time limit in milliseconds: the call waits up to ten seconds for
    // the process to end. Without the wait the insert below could still reach a living connection.
    admin->Execute(CString("SELECT pg_terminate_backend(") + CString(std::to_string(pid)) +
                   ", 10000)");
    try
    {
        Insert(m_pConn, "C");
        FAIL() << "wrote on a connection the server closed";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::Disconnected);
        EXPECT_NE(e.Description().Find("connection to the database server was lost"), -1)
            << e.Description().GetString();
    }
    EXPECT_EQ(m_pConn->GetTransactionLevel(), 0) << "the transaction went with the connection";
    // A commit after the loss has to fail, or the caller would take the lost B for saved.
    EXPECT_THROW(m_pConn->CommitTrans(), DataError);
    // This insert reconnects and stands outside any transaction. B vanished with the lost
    // transaction and C was never written, so A and D remain.
    Insert(m_pConn, "D");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"A", "D"}));
}

TEST_P(PostgresSession, ADeadlockRollsBackOneTransactionWholeAndSaysToRunItAgain)
{
    Insert(m_pConn, "A");
    Insert(m_pConn, "B");
    ConnectionPtr one = OpenAnother(), two = OpenAnother();
    // Counted from two threads, hence atomic.
    std::atomic<int> nDeadlocks{0};
    // Each station holds one row and then asks for the other's.
    auto station = [&](const ConnectionPtr& conn, const char* pszOther, int qty)
    {
        try
        {
            conn->Execute("UPDATE T SET Qty = " + CString(std::to_string(qty)) +
                          " WHERE Code = " + SqlQuote(pszOther));
            // The station that gets its second row commits at once. The other has lost its
            // transaction by the time it catches the error: the level is already 0 and no
            // RollbackTrans is called.
            conn->CommitTrans();
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::Deadlock) << e.Description().GetString();
            EXPECT_TRUE(e.IsRetryable());
            EXPECT_EQ(conn->GetTransactionLevel(), 0);
            ++nDeadlocks;
        }
    };
    // Both first updates are done here before either station asks for its second row, so the two
    // are certain to block each other whatever the threads' timing.
    one->BeginTrans();
    one->Execute("UPDATE T SET Qty = 1 WHERE Code = 'A'");
    two->BeginTrans();
    two->Execute("UPDATE T SET Qty = 2 WHERE Code = 'B'");
    // One station needs a thread of its own because its update blocks until the server ends the
    // deadlock; the other runs on the test's thread.
    std::thread other([&] { station(one, "B", 1); });
    station(two, "A", 2);
    other.join();
    EXPECT_EQ(nDeadlocks.load(), 1);
    // The server chooses which transaction fails, so the test accepts either. If the first
    // survives both rows hold 1, if the second does both hold 2; a mixture would mean that half of
    // the failed transaction stayed.
    const std::vector<std::string> qty = Column("SELECT Qty FROM T ORDER BY Code", "Qty");
    ASSERT_EQ(qty.size(), 2u);
    EXPECT_EQ(qty[0], qty[1]) << "only the surviving transaction's work is kept";
}
} // namespace
