// CPrintEdit: the edit field of the data-entry forms, and CNotesEdit,
// CReadOnlyEdit and CPasswordEdit, which only choose other construction
// values. The form engine creates them by class name, binds them to a field
// and listens for WM_FIELDCHANGED (the text changed) and WM_CHECKCODEUNIQUE
// (the edit lost the focus), both posted to the parent (see FieldLook.h).
// The edit's own EN_CHANGE, EN_UPDATE and EN_KILLFOCUS stay with it and do
// not reach the parent. Whether the user changed the text is the edit
// control's own modified flag (EM_GETMODIFY, EM_SETMODIFY).
//
// A field has a border type (FieldBorder), edit styles added at creation, a
// text colour and a background colour; a background of -1 (CLR_NONE) is
// transparent: the parent's drawing shows through, and each key, click,
// focus loss and scrolled text update has every ancestor repaint the area
// beneath the edit (RedrawBackground). The whole text is selected when the
// edit gets the focus; Enter moves on as the Right arrow does; Esc undoes
// the last change, or empties the edit when there is nothing to undo.
#pragma once

#include "platform/win/gdi/GdiObject.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/MyEdit.h"

class CPrintEdit : public CMyEdit
{
    DECLARE_SERIAL(CPrintEdit)
public:
    static constexpr COLORREF kDefaultBack = RGB(255, 255, 255);

    explicit CPrintEdit(int nBorderType = FieldBorderNone, DWORD dwExtraStyle = 0,
                        COLORREF crBack = kDefaultBack);
    ~CPrintEdit() override;

    // For a transparent edit: fills its client area with RGB(200,200,200)
    // and has every ancestor repaint the area beneath it, without erasing,
    // so the next paint shows what lies under the edit. Does nothing for an
    // edit with a background colour.
    void RedrawBackground();

    // A number field takes only the keys that can make a number (digits,
    // sign, point, group comma); any other character is refused with a
    // beep, as a number edit does. Pasted text is not filtered: whoever
    // reads the field checks that the whole text is a number.
    void SetNumberInput(BOOL bNumber) { m_bNumberInput = bNumber; }
    BOOL IsNumberInput() const { return m_bNumberInput; }

    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack; // CLR_NONE (-1): transparent; may change at any time
    int m_nBorderType; // FieldBorder
    DWORD m_dwExtraStyle;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnUpdate();
    afx_msg void OnChange();
    afx_msg void OnKillFocusReflect();
    DECLARE_MESSAGE_MAP()

    CBrush m_brBack;
    // The transparent background must be repainted after the next update of
    // the text (it may have scrolled).
    BOOL m_bRepaintPending = TRUE;
    BOOL m_bNumberInput = FALSE;

private:
    // Left or Right without a selection: whether the text may scroll.
    void EstimateScroll();
};

// A multi-line notes field in a box, its vertical scroll bar always shown,
// Enter a line break.
class CNotesEdit : public CPrintEdit
{
    DECLARE_SERIAL(CNotesEdit)
public:
    CNotesEdit();
};

// A field the data-entry views keep read-only in every state of the form;
// built like CPrintEdit.
class CReadOnlyEdit : public CPrintEdit
{
    DECLARE_SERIAL(CReadOnlyEdit)
public:
    CReadOnlyEdit();
};

// A field whose text is hidden (ES_PASSWORD).
class CPasswordEdit : public CPrintEdit
{
    DECLARE_SERIAL(CPasswordEdit)
public:
    CPasswordEdit();
};
