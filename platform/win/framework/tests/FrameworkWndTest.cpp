// CWnd objects and their windows: attached from the first message,
// subclassing windows made elsewhere, the handle maps, self-deletion after
// the last message, and the creation hooks.
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each test ties a CWnd object to a window in some way, by creating, subclassing or attaching,
// then checks who receives the messages and what the handle maps return. Where the order of calls
// matters, it is recorded in this log, which the fixture's constructor clears. ForeignProc stands
// behind a class registered without CWnd, so an entry or result from it shows that a message got
// past the object.
std::vector<std::string> g_wndLog;

class CRecordingWnd : public CWnd
{
public:
    std::vector<UINT> m_messages;
    int m_nPreSubclass = 0;

    // Records before passing on, so a message counts even if its handler fails or never reaches
    // the default procedure.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    // Counts the hook's calls; the tests expect exactly one for a created window and one for a
    // subclassed one.
    void PreSubclassWindow() override { ++m_nPreSubclass; }
    afx_msg void OnLButtonDown(UINT, CPoint) { g_wndLog.push_back("object click"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A window procedure of some other code, for subclassing.
LRESULT ForeignProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) g_wndLog.push_back("foreign click");
    // An answer made only here, so reading 1234 back proves that an unhandled message reached the
    // old procedure.
    if (message == WM_USER + 1) return 1234;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class FrameworkWnd : public ::testing::Test
{
protected:
    // Members are built before this body runs, so m_host is already in place when the class is
    // registered.
    FrameworkWnd()
    {
        g_wndLog.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ForeignProc;
        wc.lpszClassName = "ForeignClass";
        RegisterClass(&wc);
    }

    HeadlessHost m_host;
};

TEST_F(FrameworkWnd, TheObjectSeesEveryMessageFromTheFirstOn)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_FALSE(wnd.m_messages.empty());
    // WM_NCCREATE comes while CreateEx is still running, so the object must have been attached
    // before the window's handle was returned to the caller.
    EXPECT_EQ(wnd.m_messages.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(wnd.m_nPreSubclass, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
}

TEST_F(FrameworkWnd, SubclassingSendsMessagesThroughTheMapThenTheOldProcedure)
{
    HWND hWnd = CreateWindowEx(0, "ForeignClass", "f", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(hWnd);
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(wnd.m_nPreSubclass, 1);
    // A window can have one permanent object, so a second one is turned away and the first keeps
    // receiving the messages.
    EXPECT_FALSE(CRecordingWnd().SubclassWindow(hWnd)); // already taken

    // The object's handler does not call the base, so the click ends there and "foreign click" is
    // not logged.
    SendMessage(hWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(SendMessage(hWnd, WM_USER + 1, 0, 0), 1234); // unhandled: the old procedure answers
    EXPECT_EQ(g_wndLog, std::vector<std::string>{"object click"});

    // Puts the old procedure back and removes the window from the permanent map; the next click
    // therefore goes to ForeignProc alone.
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    SendMessage(hWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(g_wndLog, (std::vector<std::string>{"object click", "foreign click"}));
    // After unsubclassing, wnd no longer has the handle and its destructor won't destroy the
    // window.
    DestroyWindow(hWnd);
}

TEST_F(FrameworkWnd, AWindowOfAnotherClassKeepsItsProcedureBehindTheObject)
{
    CRecordingWnd wnd;
    // Here the framework creates the window, yet the class's own procedure must stay in use for
    // whatever the object does not handle.
    ASSERT_TRUE(wnd.CreateEx(0, "ForeignClass", "f", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 1234);
    wnd.SendMessage(WM_LBUTTONDOWN);
    EXPECT_EQ(g_wndLog, std::vector<std::string>{"object click"});
}

TEST_F(FrameworkWnd, TemporaryObjectsServeWindowsWithoutOneUntilIdle)
{
    HWND hWnd = CreateWindowEx(0, "ForeignClass", "f", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // With no permanent object to be found, FromHandle makes a temporary one and returns the same
    // one until the temporary map is emptied.
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), pTemp);
    // pTemp is invalid from here on, which is why code must not keep such a pointer past idle
    // time.
    CWnd::DeleteTempMap();
    // The window outlives its temporary object.
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd wnd;
    // Attaching puts wnd in the permanent map, so FromHandle now returns it in place of a
    // temporary object.
    EXPECT_TRUE(wnd.Attach(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_FALSE(CWnd().Attach(hWnd));
    // Without this, the destructor of wnd would destroy the window.
    EXPECT_EQ(wnd.Detach(), hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    DestroyWindow(hWnd);
}

// Must be created with new, since its last notification deletes it. The log shows when that
// happens, relative to WM_DESTROY and to the deletion of other windows.
class CSelfDeletingWnd : public CWnd
{
public:
    explicit CSelfDeletingWnd(std::string name) : m_name(std::move(name)) {}
    ~CSelfDeletingWnd() override { g_wndLog.push_back("deleted " + m_name); }

protected:
    afx_msg void OnDestroy()
    {
        g_wndLog.push_back("destroy " + m_name);
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override
    {
        // The object must already be detached here; otherwise its destructor would try to destroy
        // a window that is gone. Nothing may touch a member after the delete.
        g_wndLog.push_back("post " + m_name + (m_hWnd ? " attached" : " detached"));
        delete this;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(FrameworkWnd, ObjectsDeleteThemselvesAfterTheirLastMessage)
{
    auto* pParent = new CSelfDeletingWnd("parent");
    ASSERT_TRUE(pParent->CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    auto* pChild = new CSelfDeletingWnd("child");
    ASSERT_TRUE(pChild->Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 10, 10), pParent, 1));
    // The handles are copied because both objects are deleted during DestroyWindow and can't be
    // asked afterwards.
    HWND hParent = pParent->m_hWnd;
    HWND hChild = pChild->m_hWnd;

    DestroyWindow(hParent);
    EXPECT_EQ(CWnd::FromHandlePermanent(hParent), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
    // WM_DESTROY reaches the parent before the child, but the child finishes first, so a parent
    // object is still alive while its children are being deleted.
    EXPECT_EQ(g_wndLog, (std::vector<std::string>{"destroy parent", "destroy child",
                                                  "post child detached", "deleted child",
                                                  "post parent detached", "deleted parent"}));
}

TEST_F(FrameworkWnd, AFailedCreationStillEndsWithPostNcDestroy)
{
    // An unknown class: no window ever existed, and the object is gone.
    auto* pWnd = new CSelfDeletingWnd("orphan");
    // pWnd must not be used after this call, which has deleted the object although it failed. No
    // "destroy" entry is expected, since no window received WM_DESTROY.
    EXPECT_FALSE(pWnd->CreateEx(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    EXPECT_EQ(g_wndLog, (std::vector<std::string>{"post orphan detached", "deleted orphan"}));
}

class CStyledWnd : public CWnd
{
public:
    BOOL m_bAllow = TRUE;
    // Changes made to cs take effect because the window is created from it afterwards. A FALSE
    // result cancels the creation, and with m_bAllow off the base is not asked at all.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style |= WS_BORDER;
        cs.dwExStyle |= WS_EX_TOOLWINDOW;
        return m_bAllow && CWnd::PreCreateWindow(cs);
    }
};

TEST_F(FrameworkWnd, PreCreateWindowShapesOrCancelsTheWindow)
{
    CStyledWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "s", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);

    CStyledWnd refused;
    refused.m_bAllow = FALSE;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(refused.m_hWnd, nullptr);
}

TEST_F(FrameworkWnd, TheDestructorDestroysAnAttachedWindow)
{
    HWND hWnd = nullptr;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        // Copied out so that the handle can still be tested once the object has left its scope.
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(FrameworkWnd, DestroyingTheMainWindowAsksTheProgramToQuit)
{
    CWinApp app("FrameworkTest");
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    app.m_pMainWnd = &wnd;
    // Two effects are checked: the application's pointer is cleared, so it does not dangle, and a
    // quit message is posted to end the main loop.
    wnd.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(FrameworkWnd, RelativesAndIds)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 42));
    CWnd grandChild;
    ASSERT_TRUE(grandChild.Create(nullptr, "g", WS_VISIBLE, CRect(0, 0, 5, 5), &child, 43));
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "o", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));

    EXPECT_EQ(parent.GetDlgItem(42), &child);
    // GetDlgItem looks only at direct children, so 43, a grandchild, is not found;
    // GetDescendantWindow searches further down.
    EXPECT_EQ(parent.GetDlgItem(43), nullptr);
    EXPECT_EQ(parent.GetDescendantWindow(43), &grandChild);
    EXPECT_EQ(child.GetDlgCtrlID(), 42);
    EXPECT_EQ(grandChild.GetParent(), &child);
    EXPECT_EQ(grandChild.GetTopLevelParent(), &parent);
    // Until an owner is set, the parent serves as one. SetOwner changes that answer alone and
    // leaves the real parent as it was.
    EXPECT_EQ(child.GetOwner(), &parent);
    child.SetOwner(&owner);
    EXPECT_EQ(child.GetOwner(), &owner);
    EXPECT_EQ(child.GetParent(), &parent);
}

class CExchangeWnd : public CWnd
{
public:
    int m_nChanges = 0;

protected:
    afx_msg void OnEditChange() { ++m_nChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeWnd, CWnd)
ON_CONTROL(0x0300, 7, OnEditChange)
END_MESSAGE_MAP()

CWnd* g_pExchangeChild = nullptr;

BOOL ExchangeThatNotifies(CWnd* pWnd, BOOL bSave)
{
    // Writing a control's value makes it notify its parent, as an edit does.
    pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(7, 0x0300),
                      reinterpret_cast<LPARAM>(g_pExchangeChild->m_hWnd));
    // Returning the direction makes the two UpdateData calls give different results, which shows
    // that the exchange's result is passed through.
    return bSave;
}

TEST_F(FrameworkWnd, UpdateDataRunsTheExchangeWithNotificationsHeldBack)
{
    CExchangeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "d", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd edit;
    ASSERT_TRUE(edit.Create(nullptr, "e", WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 7));
    // Must be set before the exchange runs, since the function reads the handle through this
    // pointer.
    g_pExchangeChild = &edit;

    EXPECT_TRUE(wnd.UpdateData(TRUE)); // no exchange installed: nothing to do
    // The exchange function is shared by all windows, so the old one is kept and put back for the
    // tests that follow.
    AfxDataExchangeFn pfnOld = AfxSetDataExchange(ExchangeThatNotifies);
    EXPECT_TRUE(wnd.UpdateData(TRUE));
    EXPECT_FALSE(wnd.UpdateData(FALSE));
    // The exchange ran twice and sent a change each time, yet neither reached the handler.
    EXPECT_EQ(wnd.m_nChanges, 0);
    AfxSetDataExchange(pfnOld);

    // The same message sent outside an exchange must arrive, which shows that notifications are
    // held back only while UpdateData runs.
    edit.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(7, 0x0300),
                                  reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(wnd.m_nChanges, 1);
}

} // namespace
