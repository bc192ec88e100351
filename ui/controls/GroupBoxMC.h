// CGroupBoxMC: the group box of the data-entry forms, created by class name
// from a form layout row, which paints its own frame and caption: a flat
// frame (BS_FLAT: black with a highlight inside) or an etched one (shadow
// and highlight), the caption " text " on the top line aligned by BS_LEFT,
// BS_CENTER or BS_RIGHT, and embossed while the box is disabled. The frame
// keeps the inset of a dialog frame from the window's edge, plus that of
// WS_EX_CLIENTEDGE or WS_EX_STATICEDGE when the box has them.
//
// Whatever button type it is created with, the window is a group box for
// the platform and the layouts: it takes no focus and no click, and lets
// the pointer through to the controls inside it.
#pragma once

#include "platform/win/ctrl/Button.h"

class CGroupBoxMC : public CButton
{
    DECLARE_SERIAL(CGroupBoxMC)
public:
    CGroupBoxMC();

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
