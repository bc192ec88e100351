// CPrintStatic: the label of the data-entry forms, created by class name
// from a form layout row, with a text colour and a background colour (-1,
// CLR_NONE, transparent: the default).
#pragma once

#include "platform/win/ctrl/Static.h"
#include "platform/win/gdi/GdiObject.h"

class CPrintStatic : public CStatic
{
    DECLARE_SERIAL(CPrintStatic)
public:
    CPrintStatic();
    ~CPrintStatic() override;

    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack = CLR_NONE;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CBrush m_brBack;
};
