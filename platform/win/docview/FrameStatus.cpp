// CFrameWnd: status texts in pane 0 of the frame's status bar - prompts of
// menu items, texts and string ids sent with WM_SETMESSAGESTRING, and the
// idle text; the lock-key indicators and the tips of bars.
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WinKeys.h"

CWnd* CFrameWnd::GetMessageBar()
{
    if (CControlBar* pBar = GetControlBar(AFX_IDW_STATUS_BAR)) return pBar;
    // A frame inside another (an MDI child, a floating frame) uses the
    // status bar of the frame above it.
    CFrameWnd* pParent = GetParentFrame();
    return pParent && pParent != this ? pParent->GetMessageBar() : nullptr;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage = LoadFirstPart(nID);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT nIDLast = m_nIDLastMessage;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar)
    {
        CString strMessage;
        LPCTSTR lpsz = reinterpret_cast<LPCTSTR>(lParam);
        if (!lpsz)
        {
            if (wParam) GetMessageString(static_cast<UINT>(wParam), strMessage);
            lpsz = strMessage.GetString();
        }
        pMessageBar->SetWindowText(lpsz);
        // The frame that owns the bar now shows this text as well.
        if (CFrameWnd* pOwner = pMessageBar->GetParentFrame(); pOwner && pOwner != this)
        {
            pOwner->m_nIDLastMessage = static_cast<UINT>(wParam);
            pOwner->m_nIDTracking = static_cast<UINT>(wParam);
        }
    }
    m_nIDPrevious = nIDLast;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // With nothing given: the text shown before the last one.
    if (!wParam && !lParam) wParam = m_nIDPrevious ? m_nIDPrevious : AFX_IDS_IDLEMESSAGE;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wParam, LPARAM lParam)
{
    const UINT nItemID = LOWORD(wParam);
    const UINT nFlags = HIWORD(wParam);
    CFrameWnd* pFrame = GetTopLevelFrame();
    if (!pFrame) pFrame = this;
    UINT nTracking;
    if (nFlags == 0xFFFF && !lParam)
        nTracking = AFX_IDS_IDLEMESSAGE; // the menu closed
    else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
        nTracking = 0;
    else if (nItemID >= 0xF000 && nItemID < 0xF200)
        nTracking = 0; // system commands have no prompts of their own
    else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
        nTracking = 0;
    else
        nTracking = nItemID;
    // The prompt shows at once: menus run their own loop, without idle time.
    pFrame->m_nIDTracking = nTracking;
    if (nTracking != pFrame->m_nIDLastMessage) pFrame->SetMessageText(nTracking);
    return 0;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    UINT nVK = VK_CAPITAL;
    if (pCmdUI->m_nID == ID_INDICATOR_NUM)
        nVK = VK_NUMLOCK;
    else if (pCmdUI->m_nID == ID_INDICATOR_SCRL)
        nVK = VK_SCROLL;
    pCmdUI->Enable((::GetKeyState(static_cast<int>(nVK)) & 1) != 0);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(pNMHDR);
    UINT_PTR nID = pNMHDR->idFrom;
    if (pInfo->uFlags & TTF_IDISHWND)
        nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    // The tip is the second part of the command's string: after the first
    // "\n", up to the next one. The frame keeps the text, so a tip longer
    // than the notification's own buffer is shown whole.
    m_strToolTip.Empty();
    CString strFull;
    if (nID && nID <= 0xFFFF && strFull.LoadString(static_cast<UINT>(nID)))
    {
        const int nStart = strFull.Find('\n');
        if (nStart >= 0)
        {
            const int nEnd = strFull.Find('\n', nStart + 1);
            m_strToolTip =
                nEnd < 0 ? strFull.Mid(nStart + 1) : strFull.Mid(nStart + 1, nEnd - nStart - 1);
        }
    }
    pInfo->szText[0] = '\0';
    pInfo->lpszText = const_cast<LPSTR>(m_strToolTip.GetString());
    if (pResult) *pResult = 0;
    return TRUE;
}
