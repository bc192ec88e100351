/*
 * Keeps the prompt as the control's real window text, with m_bPromptShown telling it apart from
 * typed text. SetPrompt and the kill-focus handler put the prompt in and set the flag; the focus
 * or a click goes through ClearPrompt, which takes both away. Code that wants the typed text has
 * to ask GetTypedText, since the window text may be the prompt. CtlColor chooses by focus between
 * the window-text colour and m_crPrompt, which TakeColor fills.
 */
#include "forms/PromptEdit.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"

IMPLEMENT_DYNAMIC(CPromptEdit, CEdit)

BEGIN_MESSAGE_MAP(CPromptEdit, CEdit)
ON_CONTROL_REFLECT_EX(EN_SETFOCUS, OnSetFocusReflect)
ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, OnKillFocusReflect)
ON_WM_LBUTTONDOWN()
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPromptEdit::CPromptEdit()
{
    TakeColor();
}

void CPromptEdit::TakeColor()
{
    switch (m_nColorMode)
    {
    case kWindowText:
        m_crPrompt = GetSysColor(COLOR_WINDOWTEXT);
        break;
    case kHighlight:
        m_crPrompt = GetSysColor(COLOR_HIGHLIGHT);
        break;
    case kBlue:
        m_crPrompt = RGB(0, 0, 255);
        break;
    default:
        m_crPrompt = GetSysColor(COLOR_GRAYTEXT);
        break;
    }
}

void CPromptEdit::SetColorMode(int nMode)
{
    m_nColorMode = nMode;
    TakeColor();
    if (m_hWnd) Invalidate();
}

void CPromptEdit::SetPrompt(const CString& strPrompt, BOOL bComeBack)
{
    m_strPrompt = strPrompt;
    m_bComeBack = bComeBack;
    if (!m_hWnd) return;
    CString strText;
    GetWindowText(strText);
    if (strText.IsEmpty() && ::GetFocus() != m_hWnd)
    {
        SetWindowText(m_strPrompt);
        m_bPromptShown = TRUE;
    }
}

CString CPromptEdit::GetTypedText() const
{
    if (m_bPromptShown || !m_hWnd) return CString();
    CString strText;
    GetWindowText(strText);
    return strText;
}

void CPromptEdit::ClearPrompt()
{
    if (!m_bPromptShown) return;
    m_bPromptShown = FALSE;
    SetWindowText("");
}

BOOL CPromptEdit::OnSetFocusReflect()
{
    ClearPrompt();
    return FALSE; // the parent hears of it too
}

BOOL CPromptEdit::OnKillFocusReflect()
{
    CString strText;
    GetWindowText(strText);
    if (m_bPromptShown || (m_bComeBack && strText.IsEmpty()))
    {
        SetWindowText(m_strPrompt);
        m_bPromptShown = TRUE;
    }
    return FALSE;
}

void CPromptEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Cleared before the base class places the caret, so the click lands in an empty text.
    ClearPrompt();
    CEdit::OnLButtonDown(nFlags, point);
}

void CPromptEdit::OnSysColorChange()
{
    CEdit::OnSysColorChange();
    // m_crPrompt is a copy of a system colour in every mode but kBlue, so it would go stale here.
    TakeColor();
}

HBRUSH CPromptEdit::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(::GetFocus() == m_hWnd ? GetSysColor(COLOR_WINDOWTEXT) : m_crPrompt);
    pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}
