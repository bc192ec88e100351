// Named transaction locks: a second station waits for the holder's
// transaction, different names do not meet, and a lock needs a transaction.
#include "DataTestSupport.h"

#include "platform/data/NamedLock.h"

#include <atomic>
#include <chrono>
#include <thread>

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
