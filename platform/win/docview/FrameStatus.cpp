// CFrameWnd: status texts in pane 0 of the frame's status bar - prompts of
// menu items, texts and string ids sent with WM_SETMESSAGESTRING, and the
// idle text.
#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/res/Menu.h"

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
