// Named transaction locks: a second station waits for the holder's
// transaction, different names do not meet, and a lock needs a transaction.
// Names held for a program: kept from other connections until released,
// closed or the program killed; on SQLite a hold file that cannot be used
// holds nothing.
#include "DataTestSupport.h"

#include "platform/data/NamedLock.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class NamedLockTest : public DataTest
{
};

FAB_DATA_PROVIDERS(NamedLockTest);

TEST_P(NamedLockTest, RefusedOutsideATransaction)
{
    try
    {
        LockNameForTransaction(*m_pConn, "MateRequest");
        FAIL() << "a lock without a transaction was taken";
    }
    catch (const DataError& e)
    {
        EXPECT_EQ(e.Kind(), DataErrorKind::Refused);
    }
}

// The writer lock of an SQLite transaction serialises by itself: the lock
// meets another station on the server only.
class NamedLockServerTest : public DataTest
{
};

INSTANTIATE_TEST_SUITE_P(Postgres, NamedLockServerTest, ::testing::Values(TestProvider::Postgres),
                         ProviderName);

TEST_P(NamedLockServerTest, ASecondStationWaitsUntilTheHolderEnds)
{
    ConnectionPtr pOther = OpenAnother();
    m_pConn->BeginTrans();
    LockNameForTransaction(*m_pConn, "MateRequest");

    // Another name is free; the same name in another case is not.
    pOther->BeginTrans();
    LockNameForTransaction(*pOther, "ProdRequest");
    std::atomic<bool> bLocked{false};
    std::thread station(
        [&]
        {
            LockNameForTransaction(*pOther, "MATEREQUEST");
            bLocked = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(bLocked.load());
    m_pConn->CommitTrans();
    station.join();
    EXPECT_TRUE(bLocked.load());
    pOther->RollbackTrans();
}
} // namespace

namespace
{
// A name a connection holds for its program keeps every other connection
// out, whatever its transactions do, until it is released, the connection
// is closed (and taken again when the same database is opened again), or
// the program holding it is killed.
TEST_P(NamedLockTest, ANameHeldForTheProgramLastsUntilReleasedClosedOrTheProgramEnds)
{
    ConnectionPtr pOther = OpenAnother();
    EXPECT_TRUE(m_pConn->HoldName("code InOut PUQ0001"));
    EXPECT_TRUE(m_pConn->HoldName("code InOut PUQ0001")) << "held already";
    EXPECT_TRUE(m_pConn->HoldsName("CODE INOUT puq0001"));
    EXPECT_FALSE(pOther->HoldName("CODE INOUT puq0001"));
    EXPECT_FALSE(pOther->HoldsName("code InOut PUQ0001"));
    EXPECT_TRUE(pOther->HoldName("code InOut PUQ0002")) << "another name is free";

    // A hold taken inside a transaction that is rolled back stays.
    m_pConn->BeginTrans();
    EXPECT_TRUE(m_pConn->HoldName("code Sale SQ0006"));
    m_pConn->RollbackTrans();
    EXPECT_FALSE(pOther->HoldName("code Sale SQ0006"));

    m_pConn->ReleaseName("code InOut PUQ0001");
    EXPECT_FALSE(m_pConn->HoldsName("code InOut PUQ0001"));
    EXPECT_TRUE(pOther->HoldName("code InOut PUQ0001"));
    EXPECT_FALSE(m_pConn->HoldName("code InOut PUQ0001"));
    pOther->ReleaseName("code InOut PUQ0001");

    // Closed: free; opened again: held again.
    m_pConn->Close();
    EXPECT_TRUE(pOther->HoldName("code Sale SQ0006"));
    pOther->ReleaseName("code Sale SQ0006");
    Open(*m_pConn);
    EXPECT_TRUE(m_pConn->HoldsName("code Sale SQ0006"));
    EXPECT_FALSE(pOther->HoldName("code Sale SQ0006"));

    // Another program holds a name until it is killed.
    int toTest[2];
    ASSERT_EQ(::pipe(toTest), 0);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        Connection program;
        Open(program);
        const char ch = program.HoldName("code InOut PUQ0009") ? 1 : 0;
        if (::write(toTest[1], &ch, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    char ch = 0;
    ASSERT_EQ(::read(toTest[0], &ch, 1), 1);
    EXPECT_EQ(ch, 1);
    EXPECT_FALSE(pOther->HoldName("code InOut PUQ0009"));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(toTest[0]);
    ::close(toTest[1]);
    // The server notices the lost connection at once; try a moment.
    bool bHeld = false;
    for (int nTry = 0; nTry < 50 && !bHeld; ++nTry)
    {
        bHeld = pOther->HoldName("code InOut PUQ0009");
        if (!bHeld) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(bHeld);
}
} // namespace

namespace
{
class HoldFileTest : public DataTest
{
};

INSTANTIATE_TEST_SUITE_P(Sqlite, HoldFileTest, ::testing::Values(TestProvider::Sqlite),
                         ProviderName);

// The hold file beside an SQLite database takes the database file's mode,
// so that every user who may write the database may hold its names; one
// this user made for himself alone before is given that mode. A hold file
// that cannot be opened (a folder in its place) grants no name: the hold
// fails with its own kind, on every try, in this program and in another.
TEST_P(HoldFileTest, AHoldFileThatCannotBeUsedHoldsNothing)
{
    const std::string database = m_folder.Path("account.edb");
    const std::string holds = database + "-holds";
    struct stat st
    {
    };
    ASSERT_EQ(::chmod(database.c_str(), 0660), 0);
    EXPECT_TRUE(m_pConn->HoldName("code Sale SQ0001"));
    ASSERT_EQ(::stat(holds.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    m_pConn->Close();
    ASSERT_EQ(::chmod(holds.c_str(), 0600), 0);
    Open(*m_pConn);
    EXPECT_TRUE(m_pConn->HoldsName("code Sale SQ0001"));
    ASSERT_EQ(::stat(holds.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u) << "an earlier file is given the account's mode";
    m_pConn->Close();

    ASSERT_EQ(::unlink(holds.c_str()), 0);
    ASSERT_EQ(::mkdir(holds.c_str(), 0700), 0);
    Open(*m_pConn);
    EXPECT_FALSE(m_pConn->HoldsName("code Sale SQ0001")) << "not taken again";
    for (int nTry = 0; nTry < 2; ++nTry)
    {
        try
        {
            m_pConn->HoldName("code Sale SQ0002");
            ADD_FAILURE() << "a name was held without its hold file";
        }
        catch (const DataError& e)
        {
            EXPECT_EQ(e.Kind(), DataErrorKind::NoHolds);
            EXPECT_NE(CString(e.Description()).Find("-holds"), -1) << e.Description();
        }
        EXPECT_FALSE(m_pConn->HoldsName("code Sale SQ0002"));
    }
    // Another program is refused as well.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        Connection program;
        Open(program);
        try
        {
            program.HoldName("code Sale SQ0002");
        }
        catch (const DataError& e)
        {
            ::_exit(e.Kind() == DataErrorKind::NoHolds ? 0 : 2);
        }
        ::_exit(1);
    }
    int nStatus = -1;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    ::rmdir(holds.c_str());
}
} // namespace
