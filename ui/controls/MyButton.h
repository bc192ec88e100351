// CMyButton: a window object over the standard button control, created
// through one Create call like CMyEdit. An owner-drawn button's WM_DRAWITEM,
// which the control sends its parent, comes back to the object's DrawItem.
// The object owns its window: the destructor destroys it.
#pragma once

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/Wnd.h"

class CMyButton : public CWnd
{
    DECLARE_SERIAL(CMyButton)
public:
    CMyButton();
    ~CMyButton() override;

    using CWnd::Create;
    // A "BUTTON" window with the caption; FALSE when it could not be made.
    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID);
    // Draws an owner-drawn button (BS_OWNERDRAW); the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
