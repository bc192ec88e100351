/*
 * An edit control for captions that grows with its text. Both text notifications, reflected back
 * from the parent, lead to FitToText, which measures the text in the current font and enlarges the
 * window when needed but never shrinks it. SetCharFormat supplies that font from a CHARFORMAT, and
 * losing the focus is reported to the parent as a WM_NOTIFY.
 */
#include "designer/CaptionEdit.h"

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/wm/WinKeys.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CCaptionEdit, CPrintEdit)
ON_WM_KILLFOCUS()
ON_CONTROL_REFLECT(EN_UPDATE, OnUpdateFit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChangeFit)
END_MESSAGE_MAP()

BOOL CCaptionEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= ES_AUTOHSCROLL | ES_NOHIDESEL;
    return CPrintEdit::PreCreateWindow(cs);
}

BOOL CCaptionEdit::PreTranslateMessage(MSG* pMsg)
{
    // Return bypasses the base class's handling; FALSE lets it go on to normal dispatch.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return FALSE;
    return CPrintEdit::PreTranslateMessage(pMsg);
}

void CCaptionEdit::SetCharFormat(const CHARFORMAT& cf, int nPixelHeight)
{
    const bool bBold = (cf.dwMask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD);
    const bool bItalic = (cf.dwMask & CFM_ITALIC) && (cf.dwEffects & CFE_ITALIC);
    const bool bUnderline = (cf.dwMask & CFM_UNDERLINE) && (cf.dwEffects & CFE_UNDERLINE);
    const bool bStrike = (cf.dwMask & CFM_STRIKEOUT) && (cf.dwEffects & CFE_STRIKEOUT);
    const CString strFace = (cf.dwMask & CFM_FACE) ? CString(cf.szFaceName) : CString();
    // yHeight is in twips, so 240 gives 12. A positive nPixelHeight replaces the result, and
    // attributes missing from the mask count as off.
    int nSize = (cf.dwMask & CFM_SIZE) ? cf.yHeight / 20 : 0;
    if (nPixelHeight > 0) nSize = nPixelHeight;
    // The old font must be released before CreateFont can attach a new one to the same object.
    m_font.DeleteObject();
    if (m_font.CreateFont(-nSize, 0, 0, 0, bBold ? FW_BOLD : FW_NORMAL, bItalic, bUnderline,
                          bStrike, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, 0x20, strFace.GetString()) &&
        m_hWnd)
        SetFont(&m_font, TRUE);
}

void CCaptionEdit::FitToText()
{
    if (!m_hWnd) return;
    CString strText;
    GetWindowText(strText);
    // The added blank leaves a little room after the last character, and gives empty text a height
    // to measure.
    strText += " ";
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    CRect rcText = rcClient;
    dc.DrawText(strText, &rcText, DT_CALCRECT | DT_SINGLELINE | DT_WORDBREAK);
    dc.SelectObject(pOld);
    // The frame around the client area and the edit's own margins inside
    // it stay as they are.
    const auto dwMargins = static_cast<DWORD>(SendMessage(EM_GETMARGINS));
    const int nFrameX = rcWindow.Width() - rcClient.Width() + LOWORD(dwMargins) + HIWORD(dwMargins);
    const int nFrameY = rcWindow.Height() - rcClient.Height();
    // Taking the larger value means deleting text does not make the window smaller.
    const int cx = std::max(rcWindow.Width(), rcText.Width() + nFrameX);
    const int cy = std::max(rcWindow.Height(), rcText.Height() + nFrameY);
    if (cx != rcWindow.Width() || cy != rcWindow.Height())
    {
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The whole caption fits now: it shows from its start, not scrolled
        // as it was while the window was narrower.
        SendMessage(EM_LINESCROLL, static_cast<WPARAM>(-0x7FFF), 0);
        SendMessage(EM_SCROLLCARET);
    }
}

void CCaptionEdit::OnKillFocus(CWnd* pNewWnd)
{
    CPrintEdit::OnKillFocus(pNewWnd);
    if (CWnd* pParent = GetParent())
    {
        // The header carries kControlId, so the parent sees this id whatever id the window was
        // created with.
        NMHDR hdr{m_hWnd, kControlId, static_cast<UINT>(NM_KILLFOCUS)};
        pParent->SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&hdr));
    }
}

void CCaptionEdit::OnUpdateFit()
{
    FitToText();
    CPrintEdit::OnUpdate();
}

void CCaptionEdit::OnChangeFit()
{
    FitToText();
}
