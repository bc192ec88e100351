// The small window helpers: the clipboard, moving a window by an offset,
// and notifying a control's owner.
#include "CommonWinTestSupport.h"

#include "common/win/WindowHelpers.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Clipboard.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

class WindowHelpersTest : public CommonWinTest
{
};

// The placeholder texts tell apart a clipboard that could not be opened, one without text, and a
// lock that failed. The text is copied before the unlock because the memory belongs to the
// clipboard.
std::string ClipboardText()
{
    if (!OpenClipboard(nullptr)) return "<closed>";
    std::string text = "<none>";
    if (HANDLE h = GetClipboardData(CF_TEXT))
    {
        const auto* p = static_cast<const char*>(GlobalLock(h));
        text = p ? p : "<null>";
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

TEST_F(WindowHelpersTest, CopyTextToClipboardRoundTripNeedsAMainWindow)
{
    // No main window is set yet, and the copy needs one.
    EXPECT_FALSE(CopyTextToClipboard("no window"));

    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    m_app.m_pMainWnd = &main;
    EXPECT_TRUE(CopyTextToClipboard("单号 SO-0001\tline"));
    EXPECT_EQ(ClipboardText(), "单号 SO-0001\tline");

    // Held open by another window: not placed, and what was there stays.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(OpenClipboard(other.m_hWnd));
    EXPECT_FALSE(CopyTextToClipboard("lost"));
    // Has to come before the next read, because ClipboardText could not open the clipboard while
    // the other window holds it.
    CloseClipboard();
    EXPECT_EQ(ClipboardText(), "单号 SO-0001\tline");
    other.DestroyWindow();
    main.DestroyWindow();
}

// Handles the rectangle as two points, so both corners are converted from screen to parent
// coordinates. Without a parent the result stays in screen coordinates.
CRect WindowRectIn(HWND hWnd, HWND hParent)
{
    CRect rc;
    GetWindowRect(hWnd, &rc);
    if (hParent) MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

TEST_F(WindowHelpersTest, OffsetWindowMovesChildrenInParentAndTopLevelWindowsOnScreen)
{
    CWnd top, child;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 400, 300,
                             nullptr, nullptr));
    ASSERT_TRUE(child.Create(nullptr, "Child", WS_CHILD | WS_VISIBLE | WS_BORDER,
                             CRect(10, 20, 110, 70), &top, 1));

    EXPECT_TRUE(OffsetWindow(&child, 5, -7));
    // 10 + 5 = 15 and 20 - 7 = 13 give the new corner; the size stays 100 by 50, border included.
    EXPECT_EQ(WindowRectIn(child.m_hWnd, top.m_hWnd), CRect(15, 13, 115, 63));

    EXPECT_TRUE(OffsetWindow(&top, -30, 12));
    // The window began at 100, 80 with size 400 by 300, so its corners 100, 80 and 500, 380 move
    // by -30 and 12.
    EXPECT_EQ(WindowRectIn(top.m_hWnd, nullptr), CRect(70, 92, 470, 392));
    EXPECT_EQ(WindowRectIn(child.m_hWnd, top.m_hWnd), CRect(15, 13, 115, 63))
        << "the child moves with its parent";
    top.DestroyWindow();
}

// Records the WM_NOTIFY headers it gets and answers 42.
class CNotifyLog : public CWnd
{
public:
    std::vector<NMHDR> m_got;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        // Keeps a copy, because the header belongs to the sender and need not outlive the call.
        m_got.push_back(*reinterpret_cast<NMHDR*>(lParam));
        *pResult = 42;
        return TRUE;
    }
};

TEST_F(WindowHelpersTest, CNotifyOwnerSendsToTheOwnerElseTheParent)
{
    CNotifyLog parent, owner;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                nullptr));
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CWnd child, popup, alone;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1201));
    // For a popup window the handle given here becomes its owner, not its parent, which is the
    // case this test needs beside the real child.
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, owner.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0))));
    ASSERT_TRUE(alone.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));

    // The 42 set in OnNotify has to travel back through the message result to the caller.
    EXPECT_EQ(CNotifyOwner(&child, 77u), 42);
    ASSERT_EQ(parent.m_got.size(), 1u);
    EXPECT_EQ(parent.m_got[0].hwndFrom, child.m_hWnd);
    EXPECT_EQ(parent.m_got[0].idFrom, 1201u);
    EXPECT_EQ(parent.m_got[0].code, 77u);

    EXPECT_EQ(CNotifyOwner(&popup, 78u), 42);
    ASSERT_EQ(owner.m_got.size(), 1u);
    EXPECT_EQ(owner.m_got[0].hwndFrom, popup.m_hWnd);
    EXPECT_EQ(owner.m_got[0].code, 78u);

    EXPECT_EQ(CNotifyOwner(&alone, 79u), 0) << "nobody to tell";
    EXPECT_EQ(CNotifyOwner(nullptr, 79u), 0);
    alone.DestroyWindow();
    // The popup goes before its owner, since destroying an owner also destroys the windows it
    // owns.
    popup.DestroyWindow();
    parent.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace
