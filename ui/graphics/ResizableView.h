// CResizableView: a view that carries a resizable layout and arranges it on
// every size change once its initial update has run. It is the base of the
// form engine's data-entry views, whose fields add their anchors while the
// controls are made, before the initial update. The view paints its whole
// background itself, so erasing paints nothing.
//
// The layout area is the client rectangle: the view does not scroll.
#pragma once

#include "platform/win/docview/View.h"
#include "ui/graphics/ResizableLayout.h"

class CResizableView : public CView, public CResizableLayout
{
    DECLARE_DYNAMIC(CResizableView)
public:
    // The initial update: the view's own, then the ready flag and the first
    // arrangement.
    void OnInitialUpdate() override;

    CWnd* GetLayoutWnd() override { return this; }
    void GetLayoutArea(CRect& rc) override;

protected:
    CResizableView();

    // Lets the view size itself, then arranges when the view is ready.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Erases nothing (FALSE): the views paint their whole background.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
