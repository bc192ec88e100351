// CStatic: the class library's object for a "Static" control. An
// owner-drawn static draws itself in DrawItem when its parent reflects
// WM_DRAWITEM back to it.
#pragma once

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/GdiObjects.h"

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic();

    using CWnd::Create;
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID = 0xFFFF);

    // SS_ICON and SS_BITMAP statics: the previous picture.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    // Draws an owner-drawn static; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
