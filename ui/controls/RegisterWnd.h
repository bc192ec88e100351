// CRegisterWnd: the base of the framework's self-drawn windows (grids,
// lookup combos, the tree-list window, the relation grid, the picture
// control). It registers a window class of its own whose background is the
// window's background colour, chosen by the subclass in InitBkColor; a
// colour of -1 (CLR_NONE) means no background at all: the window is
// transparent until it paints, and text drawn with the context's defaults
// has no background either.
#pragma once

#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/GdiObjects.h"

class CRegisterWnd : public CWnd
{
    DECLARE_SERIAL(CRegisterWnd)
public:
    CRegisterWnd();

    using CWnd::Create;
    // Makes the window on the registered class. A window that is not a
    // child (no WS_CHILD) must have id 0: otherwise a message box says so and
    // nothing is made. Any failure while registering or creating shows the
    // last system error ("CRegisterWnd::Create Error!") and gives FALSE.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        LPCTSTR lpszWindowName = nullptr);

    // Chooses the background colour before the window is made; the base
    // takes light grey, RGB(192,192,192).
    virtual void InitBkColor();

    // The background colour, CLR_NONE (-1) for none.
    COLORREF m_crBkColor = CLR_NONE;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
