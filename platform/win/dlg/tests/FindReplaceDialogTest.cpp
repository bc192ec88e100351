// The Find dialog: its form from the flags, FR_FINDNEXT with the text and
// options through the registered message, FR_DIALOGTERM when it closes or
// when its owner goes first, and the object gone afterwards.
#include "DialogTestSupport.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/FindReplaceDialog.h"

#include <string>
#include <vector>

namespace
{

// What the owner got, as "next:<text>:<down><case><word>" or "term"; a
// holder that forgets its dialog on FR_DIALOGTERM, as a program does.
std::vector<std::string> g_told;
CFindReplaceDialog* g_holder = nullptr;

LRESULT OwnerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == RegisterWindowMessage(FINDMSGSTRING))
    {
        CFindReplaceDialog* p = CFindReplaceDialog::GetNotifier(lParam);
        EXPECT_EQ(p, g_holder);
        if (!p) return 0;
        if (p->IsTerminating())
        {
            g_told.push_back("term");
            g_holder = nullptr;
        }
        else if (p->FindNext())
            g_told.push_back("next:" + std::string(p->GetFindString().GetString()) + ":" +
                             (p->SearchDown() ? "d" : "u") + (p->MatchCase() ? "c" : "-") +
                             (p->MatchWholeWord() ? "w" : "-"));
        return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

class FindDialogTest : public DialogTest
{
protected:
    FindDialogTest()
    {
        g_told.clear();
        g_holder = nullptr;
        WNDCLASS wc{};
        if (!GetClassInfo(nullptr, "FindOwner", &wc))
        {
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = "FindOwner";
            RegisterClass(&wc);
        }
        m_frame = CreateWindowEx(0, "FindOwner", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 600, 400, nullptr, nullptr, nullptr, nullptr);
        m_grid = CreateWindowEx(0, "FindOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200,
                                m_frame, nullptr, nullptr, nullptr);
    }

    CFindReplaceDialog* Open(DWORD flags, const char* text = "")
    {
        auto* p = new CFindReplaceDialog;
        EXPECT_TRUE(p->Create(TRUE, text, nullptr, flags, CWnd::FromHandle(m_grid)));
        g_holder = p;
        return p;
    }

    HWND m_frame = nullptr;
    HWND m_grid = nullptr;
};

} // namespace

TEST_F(FindDialogTest, FindNextTellsTheOwnerAndCloseEndsIt)
{
    CFindReplaceDialog* dlg = Open(FR_DOWN | FR_NOUPDOWN);
    HWND h = dlg->GetSafeHwnd();
    EXPECT_FALSE(::IsWindowVisible(h)) << "the caller shows it";
    EXPECT_EQ(::GetWindow(h, GW_OWNER), m_frame);
    dlg->ShowWindow(SW_SHOW);
    Pump();
    EXPECT_EQ(FocusId(), IDC_FINDWHAT);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_FINDUP))) << "FR_NOUPDOWN";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_FINDDOWN)));
    EXPECT_TRUE(dlg->IsDlgButtonChecked(IDC_FINDDOWN));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDOK))) << "nothing to find yet";

    TypeText("螺丝");
    Pump();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDOK)));
    PressKey(VK_RETURN);
    Pump();
    dlg->CheckDlgButton(IDC_FINDMATCHCASE, BST_CHECKED);
    ::SendMessage(::GetDlgItem(h, IDOK), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(g_told, (std::vector<std::string>{"next:螺丝:d--", "next:螺丝:dc-"}));
    EXPECT_TRUE(::IsWindow(h)) << "Find Next leaves it open";

    PressKey(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(g_told.back(), "term");
    EXPECT_EQ(g_holder, nullptr);
    EXPECT_EQ(CFindReplaceDialog::GetNotifier(12345), nullptr);
}

TEST_F(FindDialogTest, OwnerGoingFirstEndsTheDialogAndTellsTheOwner)
{
    // The notified window (a child of the frame) is destroyed: the dialog,
    // owned by the frame, goes first and the child hears FR_DIALOGTERM.
    CFindReplaceDialog* dlg = Open(FR_DOWN, "old");
    HWND h = dlg->GetSafeHwnd();
    EXPECT_EQ(dlg->GetFindString(), "old");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDC_FINDUP)));
    ::DestroyWindow(m_grid);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(g_told, std::vector<std::string>{"term"});
    EXPECT_EQ(g_holder, nullptr);

    // The same when the whole frame goes.
    g_told.clear();
    auto* second = new CFindReplaceDialog;
    ASSERT_TRUE(second->Create(TRUE, "", nullptr, FR_DOWN, CWnd::FromHandle(m_frame)));
    g_holder = second;
    h = second->GetSafeHwnd();
    ::DestroyWindow(m_frame);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(g_told, std::vector<std::string>{"term"});

    // Only the find form is built.
    CFindReplaceDialog replace;
    EXPECT_FALSE(replace.Create(FALSE, "a", "b"));
}
