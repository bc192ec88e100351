// Command routing through the active view, its document, the frame and the
// application; update handlers that disable a command keep it from running
// whatever its source; command state of controls updated at idle time.
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/AppLoop.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// Commands: each level handles the ids listed for it, logging its name.
enum : UINT
{
    kIdAll = 1000, // everybody
    kIdDocFrameApp = 1001,
    kIdFrameApp = 1002,
    kIdApp = 1003,
    kIdNobody = 1004,
    kIdDisabledByDoc = 1005, // handled by the frame, disabled by the document's update handler
    kIdPassedOn = 1006,      // the view's ON_COMMAND_EX declines, the frame runs it
    kIdUpdateContinues = 1007
};

// Shared by the handlers of the classes below, which append in the order they run, so an equality
// check on the log proves both who ran and that nobody else did. SetUp empties it before each
// test.
std::vector<std::string> g_routingLog;
// Ids that OnUpdateAny disables. Empty means enabled: count() gives 0 and Enable receives TRUE.
std::set<UINT> g_disabledByApp;

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("RoutingTest") {}

protected:
    afx_msg void OnAll() { g_routingLog.push_back("app"); }
    // Mapped to kIdApp alone, so putting another id in g_disabledByApp has no effect through this
    // handler.
    afx_msg void OnUpdateAny(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(!g_disabledByApp.count(pCmdUI->m_nID));
    }
    // Runs for kIdUpdateContinues only because the view's handler calls ContinueRouting. It does
    // not call that itself, so its Enable(FALSE) is the final word.
    afx_msg void OnUpdateContinues(CCmdUI* pCmdUI)
    {
        g_routingLog.push_back("app update");
        pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(kIdAll, OnAll)
ON_COMMAND(kIdDocFrameApp, OnAll)
ON_COMMAND(kIdFrameApp, OnAll)
ON_COMMAND(kIdApp, OnAll)
ON_UPDATE_COMMAND_UI(kIdApp, OnUpdateAny)
ON_UPDATE_COMMAND_UI(kIdUpdateContinues, OnUpdateContinues)
END_MESSAGE_MAP()

class CTestDoc : public CDocument
{
public:
    // Starts FALSE, so kIdDisabledByDoc is disabled until a test or a timer sets this.
    BOOL m_bAllowed = FALSE;

protected:
    afx_msg void OnAll() { g_routingLog.push_back("doc"); }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bAllowed); }
    DECLARE_MESSAGE_MAP()
};

// The document has only an update handler for kIdDisabledByDoc; the command handler sits in the
// frame. The two are found separately along the route, which is what lets one object veto a
// command another would run.
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(kIdAll, OnAll)
ON_COMMAND(kIdDocFrameApp, OnAll)
ON_UPDATE_COMMAND_UI(kIdDisabledByDoc, OnUpdateDisabled)
END_MESSAGE_MAP()

class CTestView : public CView
{
protected:
    afx_msg void OnAll() { g_routingLog.push_back("view"); }
    // FALSE tells the routing that the command was not taken, so the search goes on past the view.
    // TRUE would end it here and the frame would log nothing.
    afx_msg BOOL OnPassedOn(UINT nID)
    {
        g_routingLog.push_back("view declines " + std::to_string(nID));
        return FALSE;
    }
    afx_msg void OnUpdateContinues(CCmdUI* pCmdUI)
    {
        g_routingLog.push_back("view update");
        pCmdUI->ContinueRouting();
    }
    // The value stored in *pResult becomes the return value of the sender's WM_NOTIFY. The code is
    // unsigned in NMHDR and is logged as an int, since the common control codes are negative.
    afx_msg void OnQuickFind(NMHDR* pNMHDR, LRESULT* pResult)
    {
        g_routingLog.push_back("view notify " + std::to_string(static_cast<int>(pNMHDR->code)));
        *pResult = 3;
    }
    DECLARE_MESSAGE_MAP()
};

// ON_NOTIFY takes the code first and the control id second: 4096 is the code, 59397 the id of the
// window that notifies.
BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND(kIdAll, OnAll)
ON_COMMAND_EX(kIdPassedOn, OnPassedOn)
ON_UPDATE_COMMAND_UI(kIdUpdateContinues, OnUpdateContinues)
ON_NOTIFY(4096, 59397, OnQuickFind)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd
{
protected:
    afx_msg void OnAll() { g_routingLog.push_back("frame"); }
    afx_msg void OnDisabled() { g_routingLog.push_back("frame runs disabled command"); }
    afx_msg void OnPassedOn() { g_routingLog.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(kIdAll, OnAll)
ON_COMMAND(kIdDocFrameApp, OnAll)
ON_COMMAND(kIdFrameApp, OnAll)
ON_COMMAND(kIdDisabledByDoc, OnDisabled)
ON_COMMAND(kIdPassedOn, OnPassedOn)
END_MESSAGE_MAP()

class CmdRouting : public ::testing::Test
{
protected:
    // The order matters: the frame must exist before the view, which is its child, and the context
    // must name the document before the view's Create receives it. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override
    {
        g_routingLog.clear();
        g_disabledByApp.clear();
        m_pFrame = new CTestFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        // m_doc is a member and not a heap object, so the document must not delete itself.
        m_doc.m_bAutoDelete = FALSE; // the fixture owns it
        context.m_pCurrentDoc = &m_doc;
        context.m_pCurrentFrame = m_pFrame;
        m_pView = new CTestView;
        ASSERT_TRUE(m_pView->Create(nullptr, "View", WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 100),
                                    m_pFrame, 59648, &context));
        // Puts the view, and through it the document, ahead of the frame on the command route.
        m_pFrame->SetActiveView(m_pView);
    }
    void TearDown() override
    {
        // Cleared first so that the application does not keep a pointer to a frame that is going
        // away.
        m_app.m_pMainWnd = nullptr;
        if (IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    }
    // What WM_COMMAND looks like from a menu (0) or an accelerator (1).
    void Command(UINT nID, WORD wSource = 0)
    {
        // The id goes in the low word and the source in the high word: id 1005 from an accelerator
        // gives 65536 + 1005 = 66541. lParam is 0 because no control sends it.
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, wSource), 0);
    }

    // Declared first, so it is constructed before the application and document and destroyed after
    // them.
    HeadlessHost m_host;
    CTestApp m_app;
    CTestDoc m_doc;
    CTestFrame* m_pFrame = nullptr;
    CTestView* m_pView = nullptr;
};

TEST_F(CmdRouting, TheViewDocumentFrameAndApplicationAskedInThatOrder)
{
    const struct
    {
        UINT nID;
        const char* pszHandler;
    } cases[] = {{kIdAll, "view"},
                 {kIdDocFrameApp, "doc"},
                 {kIdFrameApp, "frame"},
                 {kIdApp, "app"},
                 {kIdNobody, nullptr}};
    // kIdAll has a handler at four levels, yet its log must hold just "view": the first taker ends
    // the routing. A null pszHandler stands for an id that must leave the log empty.
    for (const auto& c : cases)
    {
        g_routingLog.clear();
        Command(c.nID);
        if (c.pszHandler)
            EXPECT_EQ(g_routingLog, std::vector<std::string>{c.pszHandler}) << c.nID;
        else
            EXPECT_TRUE(g_routingLog.empty()) << c.nID;
    }
    EXPECT_EQ(m_pView->GetDocument(), &m_doc);
    EXPECT_EQ(m_pFrame->GetActiveDocument(), &m_doc);
    EXPECT_EQ(m_pView->GetParentFrame(), m_pFrame);
    EXPECT_EQ(m_pFrame->GetParentFrame(), nullptr);
}

TEST_F(CmdRouting, AHandlerThatDeclinesPassesTheCommandOn)
{
    Command(kIdPassedOn);
    EXPECT_EQ(g_routingLog, (std::vector<std::string>{"view declines 1006", "frame"}));
}

TEST_F(CmdRouting, WithoutAnActiveViewTheFrameComesFirst)
{
    m_pFrame->SetActiveView(nullptr);
    Command(kIdAll);
    EXPECT_EQ(g_routingLog, std::vector<std::string>{"frame"});
}

TEST_F(CmdRouting, ADisabledCommandRunsFromNoSource)
{
    // Menu, accelerator, code sending and code posting (through the loop).
    Command(kIdDisabledByDoc, 0);
    Command(kIdDisabledByDoc, 1);
    SendMessage(m_pFrame->m_hWnd, WM_COMMAND, kIdDisabledByDoc, 0);
    PostMessage(m_pFrame->m_hWnd, WM_COMMAND, kIdDisabledByDoc, 0);
    MSG msg;
    // The peek leaves the message in the queue and only checks that one is waiting; AfxPumpMessage
    // would otherwise wait on an empty queue.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && AfxPumpMessage())
    {
    }
    EXPECT_TRUE(g_routingLog.empty());

    // The same command now runs, which shows that the empty log above came from the update handler
    // and not from a missing command handler.
    m_doc.m_bAllowed = TRUE;
    Command(kIdDisabledByDoc, 1);
    EXPECT_EQ(g_routingLog, std::vector<std::string>{"frame runs disabled command"});

    g_routingLog.clear();
    g_disabledByApp.insert(kIdApp);
    Command(kIdApp);
    EXPECT_TRUE(g_routingLog.empty());
}

TEST_F(CmdRouting, AnUpdateHandlerMayLetTheNextTargetDecide)
{
    // No control is attached, so only the routing is exercised. Document and frame have no entry
    // for this id and leave no trace between the two lines logged.
    CCmdUI state;
    state.m_nID = kIdUpdateContinues;
    EXPECT_TRUE(state.DoUpdate(m_pFrame, FALSE));
    EXPECT_EQ(g_routingLog, (std::vector<std::string>{"view update", "app update"}));
}

TEST_F(CmdRouting, NotificationsToTheFrameReachTheActiveView)
{
    CWnd bar;
    ASSERT_TRUE(bar.Create(nullptr, "bar", WS_VISIBLE, CRect(0, 0, 10, 10), m_pFrame, 59397));
    // The fields are window, id, code, the reverse of the id and code order in ON_NOTIFY.
    NMHDR hdr{bar.m_hWnd, 59397, 4096};
    EXPECT_EQ(m_pFrame->SendMessage(WM_NOTIFY, 59397, reinterpret_cast<LPARAM>(&hdr)), 3);
    EXPECT_EQ(g_routingLog, std::vector<std::string>{"view notify 4096"});
}

// A bar of buttons that updates them from its frame at idle time, as tool
// bars and dialog bars do.
class CRoutingBar : public CWnd
{
public:
    // Counts idle messages received, so a test can tell that the loop really went idle.
    int m_nUpdates = 0;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
    {
        ++m_nUpdates;
        // The frame is the target asked for each control's id, so the search takes the usual
        // command route; wParam says whether controls without a handler are disabled.
        UpdateDialogControls(GetParentFrame(), static_cast<BOOL>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class CQuitAfterTimers : public CWnd
{
public:
    CTestDoc* m_pDoc = nullptr;

protected:
    // Each timer is killed on its first tick and so acts once. Timer 1 allows the document's
    // command; another id ends the loop with exit code 0, which Run returns.
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        KillTimer(nIDEvent);
        if (nIDEvent == 1)
            m_pDoc->m_bAllowed = TRUE;
        else
            PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQuitAfterTimers, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(CmdRouting, IdleTimeUpdatesTheStateOfControls)
{
    AfxInstallAppLoop();
    CRoutingBar bar;
    ASSERT_TRUE(bar.Create(nullptr, "bar", WS_VISIBLE, CRect(0, 0, 100, 20), m_pFrame, 59392));
    CWnd buttons[4];
    // Expected on the first pass: disabled by the document, enabled because the frame handles it,
    // disabled for want of a handler, disabled by the application.
    const UINT ids[] = {kIdDisabledByDoc, kIdFrameApp, kIdNobody, kIdApp};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(buttons[i].Create(nullptr, "b", WS_VISIBLE, CRect(i * 10, 0, i * 10 + 8, 8),
                                      &bar, ids[i]));
    g_disabledByApp.insert(kIdApp);

    // The document allows its command at 10 ms; the loop quits at 20 ms.
    CQuitAfterTimers timers;
    timers.m_pDoc = &m_doc;
    ASSERT_TRUE(timers.CreateEx(0, nullptr, "t", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    timers.SetTimer(1, 10, nullptr);
    // First idle pass: the document's command is still disabled.
    std::vector<BOOL> firstPass;
    // Called directly, before Run dispatches timer messages, so timer 1 cannot have changed
    // m_bAllowed yet.
    m_app.OnIdle(0);
    for (auto& b : buttons)
        firstPass.push_back(b.IsWindowEnabled());
    EXPECT_EQ(firstPass, (std::vector<BOOL>{FALSE, TRUE, FALSE, FALSE}));

    timers.SetTimer(2, 20, nullptr);
    const int nBefore = bar.m_nUpdates;
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_GT(bar.m_nUpdates, nBefore);
    // Needs an idle pass after timer 1 and before the quit; nothing else in the test enables this
    // button.
    EXPECT_TRUE(buttons[0].IsWindowEnabled());
    EXPECT_FALSE(buttons[2].IsWindowEnabled());
    AfxSetWinAppHost(nullptr);
}

TEST_F(CmdRouting, WithoutUpdateHandlerAnItemIsEnabledExactlyWhenSomebodyHandlesIt)
{
    CWnd target;
    ASSERT_TRUE(target.Create(nullptr, "t", WS_VISIBLE, CRect(0, 0, 5, 5), m_pFrame, kIdNobody));
    CCmdUI unhandled;
    unhandled.m_nID = kIdNobody;
    // The window whose state is set. The id asked about is m_nID, not the window's own, so the
    // same target serves for both ids below.
    unhandled.m_pOther = &target;
    EXPECT_FALSE(unhandled.DoUpdate(m_pFrame, TRUE));
    EXPECT_FALSE(target.IsWindowEnabled());
    unhandled.m_nID = kIdFrameApp;
    // The result is FALSE again although the target becomes enabled: it reports whether an update
    // handler was found, not the resulting state.
    EXPECT_FALSE(unhandled.DoUpdate(m_pFrame, TRUE));
    EXPECT_TRUE(target.IsWindowEnabled());
}

} // namespace
