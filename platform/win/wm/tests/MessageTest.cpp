// Sending, posting, the loop, threads and timers.
#include "WinTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using Log = std::vector<std::string>;

class Messages : public WinTest
{
};

// Numbers above WM_USER are left to window classes, so these cannot be mistaken for messages that
// the window system sends.
constexpr UINT kMsgA = WM_USER + 1;
constexpr UINT kMsgB = WM_USER + 2;
constexpr UINT kMsgC = WM_USER + 3;

TEST_F(Messages, SendRunsAtOncePostRunsLater)
{
    std::vector<std::string> order;
    On("w",
       [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       {
           if (m == kMsgA)
           {
               order.push_back("A begins");
               // Posting only queues B, while the send below runs C inside this handler and
               // returns its answer. So B comes after "A ends" although it was posted before C was
               // sent.
               PostMessage(h, kMsgB, 0, 0);
               EXPECT_EQ(SendMessage(h, kMsgC, 0, 0), 7);
               order.push_back("A ends");
               return 0;
           }
           if (m == kMsgB) order.push_back("B");
           if (m == kMsgC)
           {
               order.push_back("C");
               return 7;
           }
           return std::nullopt;
       });
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    PostMessage(w, kMsgA, 0, 0);
    EXPECT_TRUE(order.empty());
    RunUntilIdle();
    EXPECT_EQ(order, (Log{"A begins", "C", "A ends", "B"}));
}

TEST_F(Messages, PostsToADestroyedWindowAreDropped)
{
    int received = 0;
    On("gone",
       [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       {
           if (m == kMsgA) ++received;
           return std::nullopt;
       });
    HWND gone = Make("gone", WS_POPUP, 0, 0, 10, 10);
    HWND other = Make("other", WS_POPUP, 0, 0, 10, 10);
    // Accepted while the window lives; destroying it afterwards takes the message out of the
    // queue.
    EXPECT_TRUE(PostMessage(gone, kMsgA, 0, 0));
    EXPECT_TRUE(PostMessage(other, kMsgA, 0, 0));
    DestroyWindow(gone);
    // A post to a destroyed window fails at once and is not queued.
    EXPECT_FALSE(PostMessage(gone, kMsgA, 0, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, kMsgA, kMsgA, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, kMsgA, kMsgA, PM_REMOVE));
    EXPECT_EQ(received, 0);
}

TEST_F(Messages, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage)
{
    HWND a = Make("a", WS_POPUP, 0, 0, 10, 10);
    HWND b = Make("b", WS_POPUP, 0, 0, 10, 10);
    // wParam numbers the posts 1 to 3, so each peek shows which message it took.
    PostMessage(a, kMsgA, 1, 0);
    PostMessage(b, kMsgB, 2, 0);
    PostMessage(a, kMsgC, 3, 0);
    MSG msg;
    // Looks past a's earlier message because of the window filter and leaves b's in the queue,
    // where the last successful peek finds it again.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // The range filter takes the newest message first; the other two keep their order.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, kMsgC, kMsgC, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, QuitEndsGetMessageAfterPostedMessages)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    PostMessage(w, kMsgA, 0, 0);
    // The quit request waits until the posted messages are used up. GetMessage then returns FALSE,
    // with WM_QUIT in the message and the exit code in wParam.
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, kMsgA);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Messages, WorkerThreadsPostSafelyAndWakeAWaitingLoop)
{
    // Needs no lock: the handler runs inside DispatchMessage on this thread, and the workers do
    // nothing but post.
    std::vector<std::pair<WPARAM, LPARAM>> got;
    On("ui",
       [&](HWND, UINT m, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
       {
           if (m == kMsgA) got.emplace_back(wParam, lParam);
           return std::nullopt;
       });
    HWND ui = Make("ui", WS_POPUP, 0, 0, 10, 10);
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back(
            [ui, t]
            {
                for (int i = 0; i < kEach; ++i)
                    PostMessage(ui, kMsgA, static_cast<WPARAM>(t), i);
            });
    // The loop blocks in GetMessage until posts arrive.
    MSG msg;
    // The count is tested before GetMessage. The other way round, the loop would block for good
    // after the last of the 2000 posts.
    while (static_cast<int>(got.size()) < kThreads * kEach && GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    for (auto& w : workers)
        w.join();
    ASSERT_EQ(got.size(), static_cast<size_t>(kThreads * kEach));
    // Holds the next value expected from each worker. Posts of different workers may mix in any
    // order, but each worker's own must count up from 0.
    std::vector<LPARAM> next(kThreads, 0);
    for (auto [t, i] : got)
        EXPECT_EQ(i, next[t]++); // each thread's posts arrive in its order

    std::thread late(
        []
        {
            // The delay gives this thread time to block in GetMessage, so that the quit request
            // has to wake it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            PostQuitMessage(9);
        });
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 9u);
    late.join();
}

TEST_F(Messages, TimersFireOncePerPeriodOfTheFakeClock)
{
    int ticks = 0;
    On("w",
       [&](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
       {
           if (m == WM_TIMER && wParam == 5) ++ticks;
           return std::nullopt;
       });
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(w, 5, 100, nullptr), 1u);
    RunUntilIdle();
    EXPECT_EQ(ticks, 0);
    // AdvanceTime also delivers the timers that fall due, so the count can be checked without
    // running the loop.
    m_host.AdvanceTime(99);
    EXPECT_EQ(ticks, 0);
    m_host.AdvanceTime(1);
    EXPECT_EQ(ticks, 1);
    m_host.AdvanceTime(1000);
    // 1000 ms hold ten periods of 100 ms, added to the one tick before.
    EXPECT_EQ(ticks, 11);

    // A loop that fell behind gets one WM_TIMER, not one per missed period.
    m_host.Clock().Advance(550);
    RunUntilIdle();
    EXPECT_EQ(ticks, 12);

    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    m_host.AdvanceTime(1000);
    EXPECT_EQ(ticks, 12);
}

TEST_F(Messages, TimersDieWithTheirWindowAndProcsAreCalled)
{
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    SetTimer(w, 1, 50, nullptr);
    // A lambda used as a timer procedure cannot capture, so the counter must be static. It is
    // reset here because statics keep their value when a test is repeated.
    static int procCalls = 0;
    procCalls = 0;
    // Without a window the id passed in is not used, and SetTimer returns one of its own.
    const UINT_PTR id = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) { ++procCalls; });
    EXPECT_NE(id, 0u);
    DestroyWindow(w);
    EXPECT_EQ(GetNextTimerDelay(), 30u);
    m_host.AdvanceTime(90);
    // 90 ms are three periods of 30.
    EXPECT_EQ(procCalls, 3);
    EXPECT_EQ(SetTimer(w, 1, 50, nullptr), 0u); // not a window any more
}

// A GetMessage call with nothing to deliver moves the fake clock to the next due timer, so the
// test does not wait in real time. Three ticks of 250 ms add up to exactly 750.
TEST_F(Messages, WaitingLoopMovesTheFakeClockToTheNextTimer)
{
    int ticks = 0;
    On("w",
       [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT>
       {
           // The third tick asks the loop to quit; without it the timer would keep the loop
           // running for ever.
           if (m == WM_TIMER && ++ticks == 3) PostQuitMessage(0);
           return std::nullopt;
       });
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    const ULONGLONG start = GetTickCount64();
    SetTimer(w, 1, 250, nullptr);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(GetTickCount64() - start, 750u);
}
