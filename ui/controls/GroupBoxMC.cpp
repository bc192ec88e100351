// CGroupBoxMC: its button type and its painting.
#include "ui/controls/GroupBoxMC.h"

#include "platform/base/Archive.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/SysColors.h"

// Turns the button window it is attached to into a group box and does that box's drawing.
// PreSubclassWindow fixes the button type as the window is attached, and each WM_PAINT then works
// from the window's current text, styles and enabled state, none of which the object stores.
// Painting goes in order: the inset rectangle, the caption's position, the frame with a gap for
// the caption, then the caption.
IMPLEMENT_SERIAL(CGroupBoxMC, CButton, 1)

BEGIN_MESSAGE_MAP(CGroupBoxMC, CButton)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CGroupBoxMC::CGroupBoxMC() = default;

void CGroupBoxMC::PreSubclassWindow()
{
    // Only the type bits are replaced, so BS_FLAT and the alignment bits that OnPaint reads stay
    // as they were given.
    ModifyStyle(BS_TYPEMASK, BS_GROUPBOX);
    CButton::PreSubclassWindow();
}

int CGroupBoxMC::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CGroupBoxMC::OnPaint()
{
    CPaintDC dc(this);
    const int nSaved = dc.SaveDC();

    CRect rc;
    GetWindowRect(&rc);
    ScreenToClient(&rc);
    CString strText;
    GetWindowText(strText);
    CString strCaption;
    strCaption.Format(" %s ", strText.GetString());
    const CSize size = dc.GetTextExtent(strCaption);
    const int h = size.cy / 2;

    // The inset of a dialog frame, then that of the edge styles the box has.
    const int cxEdge = ::GetSystemMetrics(SM_CXEDGE), cyEdge = ::GetSystemMetrics(SM_CYEDGE);
    // With 2-pixel edges the frame sits 3 pixels in on the left (4 - 1) and 4 on the other sides;
    // WS_EX_CLIENTEDGE makes that 5 on the left, 6 on the right and 7 at top and bottom.
    rc.DeflateRect(2 * cxEdge, 2 * cyEdge);
    rc.left -= 1;
    const DWORD dwExStyle = GetExStyle();
    if (dwExStyle & WS_EX_CLIENTEDGE)
    {
        rc.DeflateRect(cxEdge + 1, cyEdge + 1);
        rc.left -= 1;
        rc.right += 1;
    }
    if (dwExStyle & WS_EX_STATICEDGE)
    {
        rc.DeflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
        rc.left -= 1;
    }

    const DWORD dwStyle = GetStyle();
    int xCaption = rc.left + 10;
    if ((dwStyle & BS_CENTER) == BS_RIGHT)
        xCaption = rc.right - 10 - size.cx;
    else if ((dwStyle & BS_CENTER) == BS_CENTER)
        xCaption = (rc.right - size.cx - rc.left) / 2;
    const int xCaptionEnd = xCaption + size.cx;
    const int y = rc.top + h;

    CPen penHighlight(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* pOldPen = nullptr;
    if (dwStyle & BS_FLAT)
    {
        CPen penFrame(PS_SOLID, 1, RGB(0, 0, 0));
        pOldPen = dc.SelectObject(&penFrame);
        // The path runs from one end of the caption round to the other, so the top line stays open
        // behind the text, which is drawn transparently.
        dc.MoveTo(xCaption, y);
        dc.LineTo(rc.left, y);
        dc.LineTo(rc.left, rc.bottom);
        dc.LineTo(rc.right, rc.bottom);
        dc.LineTo(rc.right, y);
        dc.LineTo(xCaptionEnd, y);

        dc.SelectObject(&penHighlight);
        dc.MoveTo(xCaption, y + 1);
        dc.LineTo(rc.left + 1, y + 1);
        dc.LineTo(rc.left + 1, rc.bottom - 1);
        dc.LineTo(rc.right - 1, rc.bottom - 1);
        dc.LineTo(rc.right - 1, y + 1);
        dc.LineTo(xCaptionEnd, y + 1);
        dc.SelectObject(pOldPen);
    }
    else
    {
        CPen penShadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        pOldPen = dc.SelectObject(&penShadow);
        dc.MoveTo(xCaption, y);
        dc.LineTo(rc.left, y);
        dc.LineTo(rc.left, rc.bottom - 1);
        dc.LineTo(rc.right - 1, rc.bottom - 1);
        dc.LineTo(rc.right - 1, y);
        dc.LineTo(xCaptionEnd, y);

        dc.SelectObject(&penHighlight);
        dc.MoveTo(xCaption, y + 1);
        dc.LineTo(rc.left + 1, y + 1);
        dc.LineTo(rc.left + 1, rc.bottom - 1);
        dc.MoveTo(rc.left, rc.bottom);
        dc.LineTo(rc.right, rc.bottom);
        dc.LineTo(rc.right, y - 1);
        dc.MoveTo(rc.right - 2, y + 1);
        dc.LineTo(xCaptionEnd, y + 1);
        dc.SelectObject(pOldPen);
    }

    if (IsWindowEnabled())
    {
        dc.SetBkMode(TRANSPARENT);
        // h is half the text height rounded down, so the caption is centred on the top line: a
        // height of 13 gives h = 6 and a rectangle 12 high, and DT_NOCLIP lets the odd pixel show.
        CRect rcCaption(xCaption, y - h, xCaptionEnd, y - h + 2 * h);
        dc.DrawText(strCaption, &rcCaption, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
    else
    {
        dc.DrawState(CPoint(xCaption, y - h), size, strCaption.GetString(), DSS_DISABLED, TRUE, 0,
                     static_cast<HBRUSH>(nullptr));
    }
    dc.RestoreDC(nSaved);
}
