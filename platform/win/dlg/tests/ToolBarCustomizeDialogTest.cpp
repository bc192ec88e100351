// The tool bar's customize dialog over the real dialog class: a WH_CBT hook
// that subclasses the new "#32770" window with a class-library object sees
// the dialog's initialisation and draws the entries of lists 201 and 203,
// while the dialog's own buttons keep working underneath.
#include "DialogTestSupport.h"

#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Hooks.h"

#include <cstring>

namespace
{

// What a caller's customize object does: it takes over the dialog window
// and draws the two lists itself.
class CCustomizeTakeOver : public CWnd
{
public:
    // Counts the WM_INITDIALOG messages seen. It becomes 1 only if the window was taken over
    // before the dialog was initialised.
    int m_inits = 0;
    int m_drawn = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG) ++m_inits;
        // For WM_DRAWITEM, wParam is the id of the control. Returning TRUE without calling the
        // base keeps the dialog's own drawing from running on these entries.
        if (message == WM_DRAWITEM && (wParam == IDC_TB_AVAILABLE || wParam == IDC_TB_CURRENT))
        {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            FillSolid(dis->hDC, dis->rcItem, RGB(1, 2, 3));
            ++m_drawn;
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A hook procedure gets no pointer of the caller's, so the object is passed through this global.
// It is set before the hook is installed and cleared after it is removed.
CCustomizeTakeOver* g_takeOver = nullptr;
HHOOK g_hook = nullptr;
// The buttons on offer, indexed by iItem in TBN_GETBUTTONINFO; they must be filled in before
// TB_CUSTOMIZE is sent.
TBBUTTON g_records[3];

LRESULT CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Once SubclassWindow has set m_hWnd this test fails, so one object does not take over a
    // second dialog.
    if (nCode == HCBT_CREATEWND && g_takeOver && !g_takeOver->m_hWnd)
    {
        char cls[16] = {};
        GetClassName(reinterpret_cast<HWND>(wParam), cls, sizeof(cls));
        if (std::strcmp(cls, "#32770") == 0)
        {
            g_takeOver->SubclassWindow(reinterpret_cast<HWND>(wParam));
            // Zero lets the creation go on; a non-zero result from HCBT_CREATEWND would stop the
            // window from being made.
            return 0;
        }
    }
    return CallNextHookEx(g_hook, nCode, wParam, lParam);
}

LRESULT CustomizeOwnerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NOTIFY)
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TBN_QUERYINSERT || hdr->code == TBN_QUERYDELETE) return TRUE;
        if (hdr->code == TBN_GETBUTTONINFO)
        {
            auto* nm = reinterpret_cast<NMTOOLBAR*>(hdr);
            // FALSE for an index outside the table tells the tool bar that there are no more
            // buttons to ask for.
            if (nm->iItem < 0 || nm->iItem >= 3) return FALSE;
            nm->tbButton = g_records[nm->iItem];
            std::strncpy(nm->pszText, "按钮 Button", static_cast<size_t>(nm->cchText) - 1);
            return TRUE;
        }
        return 0;
    }
    // The owner gets this message when the dialog's modal loop runs out of messages, with the
    // dialog in lParam. The dialog is complete by then, so it can be driven from here.
    if (msg == WM_ENTERIDLE)
    {
        auto dlg = reinterpret_cast<HWND>(lParam);
        // Add the first available button with the dialog's own Add button,
        // then close.
        SendMessage(GetDlgItem(dlg, IDC_TB_AVAILABLE), LB_SETCURSEL, 1, 0);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_TB_ADD, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_TB_ADD)));
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

} // namespace

TEST_F(DialogTest, ToolBarCustomizeDialogCanBeTakenOverByAHook)
{
    // Any dialog made once registers the dialog class.
    const std::vector<BYTE> tmpl = CompileTemplate(R"(
DIALOG 7 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
{
}
)");
    CDialog first;
    ASSERT_TRUE(first.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data())));
    first.DestroyWindow();

    WNDCLASS wc{};
    wc.lpfnWndProc = CustomizeOwnerProc;
    wc.lpszClassName = "CustomizeOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "CustomizeOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
    AfxRegisterBarControls();
    HWND bar =
        CreateWindowEx(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 0, 0,
                       owner, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        g_records[i] = TBBUTTON{i, 101 + i, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
    // One of the three records goes on the bar; the other two are left for the dialog to offer.
    SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&g_records[0]));

    CCustomizeTakeOver takeOver;
    g_takeOver = &takeOver;
    g_hook = SetWindowsHookEx(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    // The dialog is modal, so the hook, the drawing and the owner's answers all run inside this
    // SendMessage.
    EXPECT_TRUE(SendMessage(bar, TB_CUSTOMIZE, 0, 0));
    UnhookWindowsHookEx(g_hook);
    g_takeOver = nullptr;

    EXPECT_EQ(takeOver.m_inits, 1);
    EXPECT_GT(takeOver.m_drawn, 0);
    // The button from the start plus the added one. Command 102 at index 0 shows that the new
    // button went in before 101.
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 2);
    TBBUTTON b{};
    SendMessage(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.idCommand, 102);
    EXPECT_FALSE(IsWindow(takeOver.m_hWnd));
}
