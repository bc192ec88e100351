// CPrintButton and CPrintCheck, on what they share in CFieldButton.
#include "ui/controls/PrintButton.h"

#include "platform/base/Archive.h"

// Gives the push button and the check box their shared colours, border and repainting, and adds
// the check box's report of a click. A box border is a window style set at creation, while a line
// border is drawn during erasing and again after each paint.
IMPLEMENT_DYNAMIC(CFieldButton, CMyButton)
IMPLEMENT_SERIAL(CPrintButton, CFieldButton, 1)
IMPLEMENT_SERIAL(CPrintCheck, CFieldButton, 1)

BEGIN_MESSAGE_MAP(CFieldButton, CMyButton)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_CONTROL_REFLECT(BN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

CFieldButton::~CFieldButton()
{
    m_brBack.DeleteObject();
}

BOOL CFieldButton::PreCreateWindow(CREATESTRUCT& cs)
{
    // Both branches write the bit, so m_nBorderType overrules a WS_BORDER passed to Create.
    if (m_nBorderType == FieldBorderBox)
        cs.style |= WS_BORDER;
    else
        cs.style &= ~WS_BORDER;
    return CMyButton::PreCreateWindow(cs);
}

HBRUSH CFieldButton::CtlColor(CDC* pDC, UINT)
{
    return FieldCtlColor(pDC, m_brBack, m_crText, m_crBack);
}

BOOL CFieldButton::OnEraseBkgnd(CDC* pDC)
{
    if (m_nBorderType == FieldBorderLine) DrawFieldBottomLine(this, pDC);
    if (m_crBack == CLR_NONE) return TRUE;
    return CMyButton::OnEraseBkgnd(pDC);
}

void CFieldButton::OnPaint()
{
    CMyButton::OnPaint();
    if (m_nBorderType == FieldBorderLine) RedrawFieldBottomLine(this);
}

void CFieldButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    InvalidateInAncestors(this);
    CMyButton::OnLButtonDown(nFlags, point);
}

void CFieldButton::OnKillFocusReflect()
{
    InvalidateInAncestors(this);
}

CPrintButton::CPrintButton() = default;

BEGIN_MESSAGE_MAP(CPrintCheck, CFieldButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CPrintCheck::CPrintCheck() = default;

void CPrintCheck::OnClicked()
{
    m_bModified = TRUE;
    // Posted, not sent, so the parent handles it after this handler has returned, with m_bModified
    // already set.
    if (HWND hParent = ::GetParent(m_hWnd))
        ::PostMessage(hParent, WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
}
