// The message pump: pre-translation from the target window outwards, and
// modal loops that nest and end in the right order.
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/framework/AppLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Windows in these tests append what reaches them to this one log, and each ordering check
// compares the whole log, so a missing, extra or misplaced call fails it. Work is queued first, as
// a posted key or a timer, and then driven by PumpPending or by RunModalLoop, so the messages take
// the path they take in a running program. The fixture's constructor empties the log before each
// test.
std::vector<std::string> g_loopLog;

class CPreTranslateWnd : public CWnd
{
public:
    explicit CPreTranslateWnd(std::string name) : m_name(std::move(name)) {}
    BOOL m_bConsume = FALSE;

    // Logs only key presses, because the pump may also bring other messages to a visible window
    // and the tests compare the log exactly. Returning TRUE takes the message: no later window is
    // offered it and it is not dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        g_loopLog.push_back("pre " + m_name);
        return m_bConsume;
    }

protected:
    afx_msg void OnKeyDown(UINT, UINT, UINT) { g_loopLog.push_back("key " + m_name); }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CPreTranslateWnd, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class FrameworkLoop : public ::testing::Test
{
protected:
    FrameworkLoop() { g_loopLog.clear(); }

    // Peeks without removing, because AfxPumpMessage takes the message off the queue itself. The
    // loop ends when nothing is pending or when the pump returns zero.
    static void PumpPending()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && AfxPumpMessage())
        {
        }
    }

    // Declared first, so it is built before the application object and outlives it. Windows
    // declared in a derived fixture or a test body are gone before either.
    HeadlessHost m_host;
    CWinApp m_app{"LoopTest"};
};

class FrameworkPreTranslate : public FrameworkLoop
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                    nullptr, nullptr));
        ASSERT_TRUE(
            m_panel.Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 100, 100), &m_main, 1));
        ASSERT_TRUE(m_edit.Create(nullptr, "edit", WS_VISIBLE, CRect(0, 0, 50, 20), &m_panel, 2));
        m_app.m_pMainWnd = &m_main;
    }
    // Cleared while m_main still exists: the window members are destroyed after this, and
    // destroying the current main window asks the program to quit.
    void TearDown() override { m_app.m_pMainWnd = nullptr; }

    CPreTranslateWnd m_main{"main"};
    CPreTranslateWnd m_panel{"panel"};
    CPreTranslateWnd m_edit{"edit"};
};

TEST_F(FrameworkPreTranslate, TheTargetSeesAMessageFirstThenEachAncestor)
{
    // Posted rather than sent: a sent message goes straight to the window procedure and would miss
    // the pump, and with it pre-translation.
    m_edit.PostMessage(WM_KEYDOWN, VK_DOWN);
    PumpPending();
    EXPECT_EQ(g_loopLog,
              (std::vector<std::string>{"pre edit", "pre panel", "pre main", "key edit"}));
}

TEST_F(FrameworkPreTranslate, AnAncestorMayTakeAMessageMeantForAChild)
{
    m_panel.m_bConsume = TRUE;
    m_edit.PostMessage(WM_KEYDOWN, VK_RETURN);
    PumpPending();
    // Neither the window above the taker nor the target sees it.
    EXPECT_EQ(g_loopLog, (std::vector<std::string>{"pre edit", "pre panel"}));
}

TEST_F(FrameworkPreTranslate, AnUnownedPopupStillOffersKeysToTheMainWindow)
{
    // Has neither parent nor owner, so no chain of ancestors leads from it to m_main; "pre main"
    // can only come from m_app.m_pMainWnd.
    CPreTranslateWnd popup("popup");
    ASSERT_TRUE(
        popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr));
    popup.PostMessage(WM_KEYDOWN, VK_F6);
    PumpPending();
    EXPECT_EQ(g_loopLog, (std::vector<std::string>{"pre popup", "pre main", "key popup"}));
}

// A window whose timers run a script: each timer id calls one step.
class CScriptedWnd : public CWnd
{
public:
    explicit CScriptedWnd(std::string name) : m_name(std::move(name)) {}
    std::function<void(UINT_PTR)> m_onTimer;
    int m_nKickIdle = 0;
    const std::string& Name() const { return m_name; }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        // A timer repeats until it is killed. It is stopped before the script runs because the
        // script may enter a nested loop, where the same timer would otherwise fire again.
        KillTimer(nIDEvent);
        if (m_onTimer) m_onTimer(nIDEvent);
    }
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM)
    {
        ++m_nKickIdle;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CScriptedWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST_F(FrameworkLoop, NestedModalLoopsEachEndWhenTheirOwnWindowIsDone)
{
    CScriptedWnd outer("outer");
    CScriptedWnd inner("inner");
    ASSERT_TRUE(
        outer.CreateEx(0, nullptr, "outer", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // Created without WS_VISIBLE, so that the later visibility check shows the effect of
    // MLF_SHOWONIDLE.
    ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_POPUP, 0, 0, 50, 50, outer.m_hWnd, nullptr));

    // 10 ms: the outer window opens the inner loop. 20 ms: the outer loop is
    // ended first, while the inner one still runs. 30 ms: the inner loop ends.
    outer.m_onTimer = [&](UINT_PTR)
    {
        // Both timers must be set before RunModalLoop, which does not return until the inner loop
        // has ended.
        inner.SetTimer(1, 10, nullptr);
        inner.SetTimer(2, 20, nullptr);
        const int nInner = inner.RunModalLoop(MLF_SHOWONIDLE);
        g_loopLog.push_back("inner returned " + std::to_string(nInner));
        EXPECT_TRUE(inner.IsWindowVisible());
    };
    inner.m_onTimer = [&](UINT_PTR nID)
    {
        if (nID == 1)
        {
            // The outer RunModalLoop is still further down the call stack, so it can't return yet.
            // It keeps its result, 11, until the inner loop has returned 22 and the timer handler
            // has finished.
            outer.EndModalLoop(11);
            g_loopLog.push_back("outer ended");
        }
        else
        {
            inner.EndModalLoop(22);
            g_loopLog.push_back("inner ended");
        }
    };
    outer.SetTimer(1, 10, nullptr);
    const int nOuter = outer.RunModalLoop();
    g_loopLog.push_back("outer returned " + std::to_string(nOuter));

    EXPECT_EQ(g_loopLog, (std::vector<std::string>{"outer ended", "inner ended",
                                                   "inner returned 22", "outer returned 11"}));
    // The outer loop ran without MLF_NOKICKIDLE, so its window must have received WM_KICKIDLE at
    // least once.
    EXPECT_GT(outer.m_nKickIdle, 0);
    EXPECT_FALSE(outer.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL));
}

TEST_F(FrameworkLoop, QuittingInsideAModalLoopLeavesTheQuitForTheOuterLoop)
{
    CScriptedWnd wnd("w");
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    wnd.m_onTimer = [](UINT_PTR) { PostQuitMessage(3); };
    wnd.SetTimer(1, 10, nullptr);
    // -1 is the result of a loop broken off by a quit, not by EndModalLoop.
    EXPECT_EQ(wnd.RunModalLoop(MLF_NOKICKIDLE), -1);
    MSG msg{};
    // The quit must still be in the queue with its exit code, or the loops outside this one would
    // keep running.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(FrameworkLoop, AModalLoopWhoseWindowIsDestroyedEnds)
{
    CScriptedWnd wnd("w");
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // EndModalLoop is never called here; the loss of the window alone has to end the loop, with
    // result 0.
    wnd.m_onTimer = [&](UINT_PTR) { wnd.DestroyWindow(); };
    wnd.SetTimer(1, 10, nullptr);
    EXPECT_EQ(wnd.RunModalLoop(MLF_NOKICKIDLE), 0);
}

TEST_F(FrameworkLoop, OnlyMessagesThatMayChangeSomethingRestartIdleWork)
{
    MSG move{nullptr, WM_MOUSEMOVE, 0, 0, 0, POINT{5, 5}};
    // The answer depends on the move seen before, so the order of these calls matters: (5,5)
    // counts, the same point again does not, and (6,5) counts once more.
    EXPECT_TRUE(AfxIsIdleMessage(&move));
    EXPECT_FALSE(AfxIsIdleMessage(&move)); // the mouse did not move
    move.pt.x = 6;
    EXPECT_TRUE(AfxIsIdleMessage(&move));
    MSG paint{nullptr, WM_PAINT, 0, 0, 0, POINT{0, 0}};
    EXPECT_FALSE(AfxIsIdleMessage(&paint));
    MSG key{nullptr, WM_KEYDOWN, 0, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(AfxIsIdleMessage(&key));
}

} // namespace
