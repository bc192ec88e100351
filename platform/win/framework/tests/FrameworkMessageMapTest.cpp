// Message maps: window messages reach the handler named in the most derived
// map with their parameters unpacked, ranges cover exactly their ids, and
// notifications are reflected to the control that sent them.
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/SysColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Messages are sent straight to windows whose handlers write their unpacked parameters to this
// shared log, and the tests compare the text and the returned results. One group of windows covers
// lookup through a derived and a base map; another pairs a parent with a control that answers its
// own notifications; a third covers owner drawing and a handler that throws. Creating a window may
// itself produce log entries, so the tests that read the log clear it after creation.
std::vector<std::string> g_mapLog;

void Log(const std::string& s)
{
    g_mapLog.push_back(s);
}

// Takes a signed 64-bit value, so both UINT and negative int arguments print as they are. An
// unsigned notification code must be cast to int by the caller first: -2 held in a UINT would
// print as 4294967294.
std::string Num(long long n)
{
    return std::to_string(n);
}

class CBaseWnd : public CWnd
{
public:
    int m_nCreates = 0;

protected:
    // Counted in a member rather than logged, so the count survives the clearing of the log. The
    // base's result is passed back because -1 from this handler would cancel the creation.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        ++m_nCreates;
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        Log("base size " + Num(nType) + " " + Num(cx) + " " + Num(cy));
    }
    afx_msg void OnMove(int x, int y) { Log("base move " + Num(x) + " " + Num(y)); }
    DECLARE_MESSAGE_MAP()
};

// The second macro argument names the map searched next, so what has no entry here goes on to
// CWnd.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOVE()
END_MESSAGE_MAP()

UINT g_nRegistered = RegisterWindowMessage("FabrikonFrameworkTest");

// Has a handler for each kind of entry under test: standard, private and registered messages, and
// ranges of commands, updates, control codes and notifications. Creation and moves have no entry
// in its own map, so they are served by CBaseWnd.
class CProbeWnd : public CBaseWnd
{
protected:
    // Replaces the base's handler: only this one runs.
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        Log("derived size " + Num(nType) + " " + Num(cx) + " " + Num(cy));
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        Log("ldown " + Num(nFlags) + " " + Num(point.x) + " " + Num(point.y));
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        Log("key " + Num(nChar) + " " + Num(nRepCnt) + " " + Num(nFlags));
    }
    // The wheel distance is the high word of wParam read as a signed short: 0xFF88 arrives as
    // -120, not 65416.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
    {
        Log("wheel " + Num(nFlags) + " " + Num(zDelta) + " " + Num(pt.x) + " " + Num(pt.y));
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        Log("timer " + Num(static_cast<long long>(nIDEvent)));
    }
    // The returned code becomes the result of the message, which the test reads back through
    // SendMessage.
    afx_msg LRESULT OnNcHitTest(CPoint point)
    {
        Log("hittest " + Num(point.x) + " " + Num(point.y));
        return HTCAPTION;
    }
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        Log("private " + Num(static_cast<long long>(wParam)) + " " + Num(lParam));
        return 77;
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        Log("registered " + Num(static_cast<long long>(wParam)));
        return 88;
    }
    afx_msg void OnRange(UINT nID) { Log("command " + Num(nID)); }
    afx_msg void OnControlRange(UINT nID) { Log("control " + Num(nID)); }
    // Disables 103 alone. The id lies inside the command range, so its missing log entry shows
    // that the update handler is asked before a command runs.
    afx_msg void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->Enable(pCmdUI->m_nID != 103); }
    // What is stored through pResult becomes the result of WM_NOTIFY; the 5 tells a handled
    // notification from an unhandled one, which gives 0.
    afx_msg void OnNotifyRange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
    {
        Log("notify " + Num(nID) + " " + Num(static_cast<int>(pNMHDR->code)));
        *pResult = 5;
    }
    DECLARE_MESSAGE_MAP()
};

// Both ends of a range belong to it. The first argument of the control and notify ranges is the
// notification code, so code and id must both match.
BEGIN_MESSAGE_MAP(CProbeWnd, CBaseWnd)
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_TIMER()
ON_WM_NCHITTEST()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_USER + 7, OnPrivate)
ON_REGISTERED_MESSAGE(g_nRegistered, OnRegistered)
ON_COMMAND_RANGE(100, 104, OnRange)
ON_UPDATE_COMMAND_UI_RANGE(100, 104, OnUpdateRange)
ON_CONTROL_RANGE(5, 200, 202, OnControlRange)
ON_NOTIFY_RANGE(-2, 300, 301, OnNotifyRange)
END_MESSAGE_MAP()

class FrameworkMessageMap : public ::testing::Test
{
protected:
    FrameworkMessageMap() { g_mapLog.clear(); }

    HeadlessHost m_host;
};

TEST_F(FrameworkMessageMap, DerivedEntryWinsAndBaseEntriesStillServe)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                             nullptr));
    // Only CBaseWnd has a creation entry, so a count of 1 shows that the search went on from the
    // derived map, and that the handler ran once.
    EXPECT_EQ(wnd.m_nCreates, 1);
    // Creation already caused size and move messages; without this they would stand in front of
    // the two under test.
    g_mapLog.clear();
    // Changes both position and size, so that one call causes a move and a size message.
    wnd.MoveWindow(30, 40, 150, 90);
    // The size entry appears once, from the derived class: a match ends the search and the base's
    // handler does not run as well. The leading 0 is SIZE_RESTORED.
    EXPECT_EQ(g_mapLog, (std::vector<std::string>{"derived size 0 150 90", "base move 30 40"}));
}

TEST_F(FrameworkMessageMap, HandlersGetTheMessageParametersUnpacked)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                             nullptr));
    g_mapLog.clear();
    // MAKELPARAM keeps 16 bits of each value, so -3 travels as 0xFFFD. The handler must get it
    // sign-extended, as happens with points left of the client area; otherwise it would log 65533.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 12));
    // The low word is the repeat count, 2, and the high word the flags: 0x14B is 331, and VK_LEFT
    // is 37.
    wnd.SendMessage(WM_KEYDOWN, VK_LEFT, MAKELPARAM(2, 0x14B));
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -WHEEL_DELTA), MAKELPARAM(50, 60));
    wnd.SendMessage(WM_TIMER, 9, 0);
    EXPECT_EQ(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(15, -4)), HTCAPTION);
    EXPECT_EQ(wnd.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
    // ON_MESSAGE hands over both parameters whole, so -9 arrives without being split into words.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 7, 3, -9), 77);
    EXPECT_EQ(g_mapLog,
              (std::vector<std::string>{"ldown 1 -3 12", "key 37 2 331", "wheel 4 -120 50 60",
                                        "timer 9", "hittest 15 -4", "private 3 -9"}));
}

TEST_F(FrameworkMessageMap, RegisteredMessagesShareOneNumberPerName)
{
    // Registered messages are numbered from 0xC000 to 0xFFFF, above the WM_USER and WM_APP ranges.
    EXPECT_GE(g_nRegistered, 0xC000u);
    // Names are compared without regard to case, so this spelling yields the number already given
    // out.
    EXPECT_EQ(RegisterWindowMessage("fabrikonframeworktest"), g_nRegistered);
    EXPECT_NE(RegisterWindowMessage("AnotherName"), g_nRegistered);
    // An empty name is refused, with 0 as the sign of failure.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);

    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    g_mapLog.clear();
    EXPECT_EQ(wnd.SendMessage(g_nRegistered, 4, 0), 88);
    EXPECT_EQ(g_mapLog, std::vector<std::string>{"registered 4"});
}

TEST_F(FrameworkMessageMap, RangesCoverExactlyTheirIds)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWnd child;
    // Lends a real window handle to the notifications below. The ids tested come from the message
    // parameters, so they may differ from the child's own 201.
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 5, 5), &wnd, 201));
    g_mapLog.clear();

    // A null lParam and code 0 mark a menu command. 99 and 105 lie just outside the range, while
    // 103 lies inside but is disabled.
    for (UINT id : {99u, 100u, 102u, 103u, 104u, 105u})
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // The control's handle in lParam and code 5 in the high word make these control notifications,
    // which the command range must leave alone.
    for (UINT id : {199u, 200u, 202u, 203u})
        wnd.SendMessage(WM_COMMAND, MAKEWPARAM(id, 5), reinterpret_cast<LPARAM>(child.m_hWnd));
    // Notification 5 from a control whose id is outside 200-202 is nobody's.
    for (UINT id : {299u, 300u, 301u, 302u})
    {
        // The code field is unsigned, so the negative code is cast here and cast back to int in
        // the handler before it is logged.
        NMHDR hdr{child.m_hWnd, id, static_cast<UINT>(-2)};
        const LRESULT lResult = wnd.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&hdr));
        // 299 and 302 find no handler and leave the result at 0. The id is streamed so that a
        // failure tells which one it was.
        EXPECT_EQ(lResult, (id == 300 || id == 301) ? 5 : 0) << id;
    }
    // 103 is disabled by its update handler, so it does not run.
    EXPECT_EQ(g_mapLog,
              (std::vector<std::string>{"command 100", "command 102", "command 104", "control 200",
                                        "control 202", "notify 300 -2", "notify 301 -2"}));
}

// A control that handles its own notifications.
class CReflectingCtrl : public CWnd
{
public:
    // When set, a click is still logged here but then goes on to the parent.
    BOOL m_bPassClicks = FALSE;
    HBRUSH m_hbr = nullptr;

protected:
    afx_msg void OnReflectedChange() { Log("ctrl change"); }
    // TRUE keeps the notification with the control; FALSE lets the parent's own map have it too.
    // The plain reflect entry has no such choice and keeps it.
    afx_msg BOOL OnReflectedClick()
    {
        Log("ctrl click");
        return !m_bPassClicks;
    }
    afx_msg void OnReflectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        Log("ctrl notify " + Num(static_cast<int>(pNMHDR->code)));
        *pResult = 42;
    }
    // The number logged is the message's distance from WM_CTLCOLORMSGBOX, so an edit gives 1 and a
    // static gives 6. A null brush means that the control gives no answer.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        Log("ctrl color " + Num(nCtlColor));
        return m_hbr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingCtrl, CWnd)
ON_CONTROL_REFLECT(0x0300, OnReflectedChange)
ON_CONTROL_REFLECT_EX(0, OnReflectedClick)
ON_NOTIFY_REFLECT(-12, OnReflectedNotify)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CNotifiedParent : public CWnd
{
protected:
    // Listens for the same code and id that the control reflects, so a notification that wrongly
    // got past the control would show up in the log.
    afx_msg void OnChange() { Log("parent change"); }
    afx_msg void OnClick() { Log("parent click"); }
    afx_msg void OnCustom(NMHDR*, LRESULT* pResult)
    {
        Log("parent notify");
        *pResult = 1;
    }
    // The control has no entry for this code, -13, so this handler is the one expected to run.
    afx_msg void OnOther(NMHDR*, LRESULT* pResult)
    {
        Log("parent other");
        *pResult = 9;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedParent, CWnd)
ON_CONTROL(0x0300, 10, OnChange)
ON_CONTROL(0, 10, OnClick)
ON_NOTIFY(-12, 10, OnCustom)
ON_NOTIFY(-13, 10, OnOther)
END_MESSAGE_MAP()

class FrameworkReflection : public FrameworkMessageMap
{
protected:
    // The parent must exist before the control can be created in it. The control's id, 10, is the
    // one named in the parent's map and used by both send helpers.
    void SetUp() override
    {
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(m_ctrl.Create(nullptr, "ctrl", WS_VISIBLE, CRect(0, 0, 20, 20), &m_parent, 10));
        g_mapLog.clear();
    }
    // Plays the part of a control telling its parent: id in the low word, code in the high word,
    // and the control's handle in lParam, through which the reflection finds the object.
    LRESULT SendCommand(UINT nCode)
    {
        return m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(10, nCode),
                                    reinterpret_cast<LPARAM>(m_ctrl.m_hWnd));
    }
    LRESULT SendNotify(int nCode)
    {
        // A local header is enough, because SendMessage returns only after the handlers have
        // finished with it.
        NMHDR hdr{m_ctrl.m_hWnd, 10, static_cast<UINT>(nCode)};
        return m_parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&hdr));
    }

    CNotifiedParent m_parent;
    CReflectingCtrl m_ctrl;
};

TEST_F(FrameworkReflection, ReflectedNotificationsStayWithTheControl)
{
    SendCommand(0x0300);
    // 42 is the control's result; 1 would mean that the parent's handler had answered.
    EXPECT_EQ(SendNotify(-12), 42);
    EXPECT_EQ(g_mapLog, (std::vector<std::string>{"ctrl change", "ctrl notify -12"}));
}

TEST_F(FrameworkReflection, ExReflectionPassesOnWhenTheControlSaysSo)
{
    // The first click stays with the control. The second, sent once m_bPassClicks is set, is
    // logged by both, the control first.
    SendCommand(0);
    m_ctrl.m_bPassClicks = TRUE;
    SendCommand(0);
    EXPECT_EQ(g_mapLog, (std::vector<std::string>{"ctrl click", "ctrl click", "parent click"}));
}

TEST_F(FrameworkReflection, NotificationsTheControlIgnoresReachTheParent)
{
    EXPECT_EQ(SendNotify(-13), 9);
    EXPECT_EQ(g_mapLog, std::vector<std::string>{"parent other"});
}

TEST_F(FrameworkReflection, ReflectedColourAnswersForTheParentUnlessNull)
{
    // A made-up handle that is only compared, never drawn with.
    auto hbr = reinterpret_cast<HBRUSH>(0x1234);
    m_ctrl.m_hbr = hbr;
    EXPECT_EQ(m_parent.SendMessage(WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(m_ctrl.m_hWnd)),
              reinterpret_cast<LRESULT>(hbr));
    m_ctrl.m_hbr = nullptr;
    // A null brush leaves the colours to the parent's default: the theme's
    // face for a static.
    EXPECT_EQ(m_parent.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(m_ctrl.m_hWnd)),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE)));
    // The control was asked both times, so the null brush was its own answer and not a sign that
    // it had been passed over.
    EXPECT_EQ(g_mapLog, (std::vector<std::string>{"ctrl color 1", "ctrl color 6"}));
}

// An owner-drawn control in the manner of the combo-box wrapper: the owner
// draw messages its parent gets come back to the control's virtuals.
class COwnerDrawCtrl : public CWnd
{
public:
    virtual void DrawItem(LPDRAWITEMSTRUCT p) { Log("draw " + Num(p->itemID)); }
    // The height is written into the sender's structure, which is how the parent's caller gets it
    // back.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT p)
    {
        Log("measure " + Num(p->itemID));
        p->itemHeight = 17;
    }
    virtual int CompareItem(LPCOMPAREITEMSTRUCT p)
    {
        return p->itemData1 < p->itemData2 ? -1 : (p->itemData1 > p->itemData2 ? 1 : 0);
    }
    virtual void DeleteItem(LPDELETEITEMSTRUCT p) { Log("delete " + Num(p->itemID)); }

protected:
    // TRUE tells the parent that the message is dealt with, so its default handling is skipped.
    // Messages other than the four owner-draw ones go on to CWnd.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        switch (message)
        {
        case WM_DRAWITEM:
            DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            return TRUE;
        case WM_MEASUREITEM:
            MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            return TRUE;
        case WM_COMPAREITEM:
            // A comparison is the only one of the four whose answer travels in the message result,
            // and the pointer is checked because a caller may pass none.
            if (pResult) *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
            return TRUE;
        case WM_DELETEITEM:
            DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
            return TRUE;
        default:
            return CWnd::OnChildNotify(message, wParam, lParam, pResult);
        }
    }
};

TEST_F(FrameworkMessageMap, OwnerDrawMessagesComeBackToTheControl)
{
    // A plain CWnd without handlers of its own, so the answers below can come only from the
    // control.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    COwnerDrawCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(nullptr, "ctrl", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 33));
    g_mapLog.clear();

    DRAWITEMSTRUCT dis{ODT_COMBOBOX, 33, 4, ODA_DRAWENTIRE, 0, ctrl.m_hWnd, nullptr, {}, 0};
    parent.SendMessage(WM_DRAWITEM, 33, reinterpret_cast<LPARAM>(&dis));
    // This structure carries no window handle, unlike the other three, so the control has to be
    // found by its id, 33.
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, 33, 5, 0, 0, 0};
    parent.SendMessage(WM_MEASUREITEM, 33, reinterpret_cast<LPARAM>(&mis));
    // The item data are 9 and 3; since 9 is greater than 3, CompareItem gives 1, the value
    // expected in lCompare.
    COMPAREITEMSTRUCT cis{ODT_COMBOBOX, 33, ctrl.m_hWnd, 0, 9, 1, 3, 0};
    const LRESULT lCompare = parent.SendMessage(WM_COMPAREITEM, 33, reinterpret_cast<LPARAM>(&cis));
    DELETEITEMSTRUCT del{ODT_COMBOBOX, 33, 6, ctrl.m_hWnd, 0};
    parent.SendMessage(WM_DELETEITEM, 33, reinterpret_cast<LPARAM>(&del));

    EXPECT_EQ(mis.itemHeight, 17u);
    EXPECT_EQ(lCompare, 1);
    EXPECT_EQ(g_mapLog, (std::vector<std::string>{"draw 4", "measure 5", "delete 6"}));
}

class CThrowingWnd : public CWnd
{
protected:
    // Throws in the middle of CreateEx, so the exception has to be caught around the handler and
    // turned into a failed creation.
    afx_msg int OnCreate(LPCREATESTRUCT) { throw CException("no room for the window"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(FrameworkMessageMap, AHandlerThatThrowsShowsTheErrorAndFailsCreation)
{
    // Must exist before CreateEx, so that the error box raised during creation is recorded here.
    CMessageBoxScript boxes;
    CThrowingWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The failed creation must also leave the object detached, with no stale handle.
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_STREQ(boxes.GetLast().strText.GetString(), "no room for the window");
}

} // namespace
