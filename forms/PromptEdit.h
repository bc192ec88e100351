// CPromptEdit: an edit that shows a prompt text while it is empty and has
// no focus. Taking the focus (or a click) clears the prompt; leaving the
// control puts the prompt back when it is showing, or, with the
// come-back flag set, when the control was left empty. The text is drawn
// in the window-text colour while the control has the focus and in the
// prompt colour otherwise, on the system window colour.
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/Edit.h"

class CPromptEdit : public CEdit
{
    DECLARE_DYNAMIC(CPromptEdit)
public:
    // Colour modes of the prompt.
    enum PromptColor
    {
        kWindowText = 0,
        kHighlight = 1,
        kGrayText = 2,
        kBlue = 3,
    };

    CPromptEdit();

    // Sets the prompt and shows it when the control is empty.
    void SetPrompt(const CString& strPrompt, BOOL bComeBack = TRUE);
    void SetColorMode(int nMode);
    BOOL IsPromptShown() const { return m_bPromptShown; }
    COLORREF GetPromptColor() const { return m_crPrompt; }
    // The text the user typed: empty while the prompt is showing.
    CString GetTypedText() const;

protected:
    void TakeColor();
    void ClearPrompt();

    afx_msg BOOL OnSetFocusReflect();
    afx_msg BOOL OnKillFocusReflect();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CString m_strPrompt;
    BOOL m_bComeBack = TRUE;
    int m_nColorMode = kGrayText;
    COLORREF m_crPrompt = 0;
    BOOL m_bPromptShown = FALSE;
};
