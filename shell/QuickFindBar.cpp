/*
 * Turns typing in a small edit box into search notifications. The edit handles the search keys
 * itself and asks its parent bar to report "find next", while the bar catches the edit's change
 * message and reports new text. Both ways end in one WM_NOTIFY to the bar's owner that carries the
 * current text.
 */
#include "shell/QuickFindBar.h"

#include "platform/win/framework/AppLoop.h"
#include "platform/win/wm/WinKeys.h"
#include "resources/shell/ShellResource.h"

IMPLEMENT_DYNAMIC(CQuickFindBar, CTransparentDialogBar)

BEGIN_MESSAGE_MAP(CQuickFindBar, CTransparentDialogBar)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

LRESULT CQuickFindEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
    {
        if (wParam == VK_RETURN || wParam == VK_F3)
        {
            if (auto* pBar = dynamic_cast<CQuickFindBar*>(GetParent()))
                pBar->SendQuickFindNotify(kQuickFindNext);
            return 0;
        }
        if (wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_UP || wParam == VK_DOWN)
        {
            // The main window gets these keys as well, so its list can move while the focus stays
            // in the edit, which still handles them below.
            if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_KEYDOWN, wParam, lParam);
        }
    }
    // The character of Enter would otherwise reach the edit after its key.
    else if (message == WM_CHAR && wParam == '\r')
    {
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

int CQuickFindBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTransparentDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                          CRect(0, 0, 50, 20), this, IDC_QUICKFIND_EDIT))
        return -1;
    m_wndEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    return 0;
}

void CQuickFindBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CQuickFindBar::OnSize(UINT nType, int cx, int cy)
{
    CTransparentDialogBar::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the edit, hence the test.
    if (::IsWindow(m_wndEdit.GetSafeHwnd())) m_wndEdit.MoveWindow(2, 2, cx - 4, cy - 4);
}

LRESULT CQuickFindBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_QUICKFIND_EDIT &&
        HIWORD(wParam) == EN_CHANGE)
    {
        SendQuickFindNotify(kQuickFindChanged);
        return 0;
    }
    return CTransparentDialogBar::WindowProc(message, wParam, lParam);
}

void CQuickFindBar::SendQuickFindNotify(UINT nCode)
{
    CWnd* pTarget = GetOwner();
    if (!pTarget) return;
    QuickFindNotify notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = GetDlgCtrlID();
    notify.hdr.code = nCode;
    m_wndEdit.GetWindowText(notify.strText);
    // The structure lives on the stack; SendMessage returns only after the owner has handled it,
    // so the owner must copy the text to keep it.
    pTarget->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}
