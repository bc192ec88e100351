// CFormView: a view made from a dialog template, as a child dialog inside
// the frame: its controls come from the template with the template's font,
// the keyboard moves between them as in a dialog (Tab, arrows, mnemonics,
// Enter and Esc), after the frames' accelerators had their turn. A form
// larger than the view scrolls; OnInitialUpdate loads the controls from
// the members (UpdateData(FALSE)).
#pragma once

#include "platform/win/docview/ScrollView.h"

class CFormView : public CScrollView
{
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);

    // Makes the form from its template as a child of pParentWnd; the
    // context names its document.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    void OnInitialUpdate() override;
    // The frames' accelerators, then the dialog keyboard.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    LPCTSTR m_lpszTemplateName;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The focus goes on to the control that had it last, else the first
    // tab stop.
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    CCreateContext* m_pCreateContext = nullptr;
    HWND m_hWndFocus = nullptr;

    DECLARE_MESSAGE_MAP()
};
