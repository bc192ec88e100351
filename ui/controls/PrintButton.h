// CPrintButton and CPrintCheck: the push button and the check box of the
// data-entry forms, created by class name from a form layout row. Both have
// a text and a background colour (-1, CLR_NONE, transparent: the default)
// and a border type (FieldBorder, none by default), and have every ancestor
// repaint the area beneath them when clicked or when they lose the focus.
//
// A push button's click reaches the form as a command with its id. A check
// box's click instead marks it modified and posts WM_FIELDCHANGED to its
// parent (see FieldLook.h); the form reads and clears m_bModified itself and
// reads and sets the check with BM_GETCHECK and BM_SETCHECK.
#pragma once

#include "platform/win/gdi/GdiObject.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/MyButton.h"

// What the form button and check box share: colours, border type, the bottom
// line and the repaint beneath them.
class CFieldButton : public CMyButton
{
    DECLARE_DYNAMIC(CFieldButton)
public:
    ~CFieldButton() override;

    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack = CLR_NONE;
    int m_nBorderType = FieldBorderNone;

protected:
    CFieldButton() = default;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocusReflect();
    DECLARE_MESSAGE_MAP()

    CBrush m_brBack;
};

class CPrintButton : public CFieldButton
{
    DECLARE_SERIAL(CPrintButton)
public:
    CPrintButton();
};

class CPrintCheck : public CFieldButton
{
    DECLARE_SERIAL(CPrintCheck)
public:
    CPrintCheck();

    BOOL m_bModified = FALSE; // set by each click; the form clears it

protected:
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};
