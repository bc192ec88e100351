// CPrintButton and CPrintCheck.
#include "ui/controls/PrintButton.h"

#include "platform/base/Archive.h"

namespace
{

void ApplyBorderStyle(CREATESTRUCT& cs, int nBorderType)
{
    if (nBorderType == FieldBorderBox)
        cs.style |= WS_BORDER;
    else
        cs.style &= ~WS_BORDER;
}

} // namespace

IMPLEMENT_SERIAL(CPrintButton, CMyButton, 1)
IMPLEMENT_SERIAL(CPrintCheck, CMyButton, 1)

BEGIN_MESSAGE_MAP(CPrintButton, CMyButton)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_CONTROL_REFLECT(BN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

CPrintButton::CPrintButton() = default;

CPrintButton::~CPrintButton()
{
    m_brBack.DeleteObject();
}

BOOL CPrintButton::PreCreateWindow(CREATESTRUCT& cs)
{
    ApplyBorderStyle(cs, m_nBorderType);
    return CMyButton::PreCreateWindow(cs);
}

HBRUSH CPrintButton::CtlColor(CDC* pDC, UINT)
{
    return FieldCtlColor(pDC, m_brBack, m_crText, m_crBack);
}

BOOL CPrintButton::OnEraseBkgnd(CDC* pDC)
{
    if (m_nBorderType == FieldBorderLine) DrawFieldBottomLine(this, pDC);
    if (m_crBack == CLR_NONE) return TRUE;
    return CMyButton::OnEraseBkgnd(pDC);
}

void CPrintButton::OnPaint()
{
    CMyButton::OnPaint();
    if (m_nBorderType == FieldBorderLine) RedrawFieldBottomLine(this);
}

void CPrintButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    InvalidateInAncestors(this);
    CMyButton::OnLButtonDown(nFlags, point);
}

void CPrintButton::OnKillFocusReflect()
{
    InvalidateInAncestors(this);
}

BEGIN_MESSAGE_MAP(CPrintCheck, CMyButton)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_CONTROL_REFLECT(BN_KILLFOCUS, OnKillFocusReflect)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CPrintCheck::CPrintCheck() = default;

CPrintCheck::~CPrintCheck()
{
    m_brBack.DeleteObject();
}

BOOL CPrintCheck::PreCreateWindow(CREATESTRUCT& cs)
{
    ApplyBorderStyle(cs, m_nBorderType);
    return CMyButton::PreCreateWindow(cs);
}

HBRUSH CPrintCheck::CtlColor(CDC* pDC, UINT)
{
    return FieldCtlColor(pDC, m_brBack, m_crText, m_crBack);
}

BOOL CPrintCheck::OnEraseBkgnd(CDC* pDC)
{
    if (m_nBorderType == FieldBorderLine) DrawFieldBottomLine(this, pDC);
    if (m_crBack == CLR_NONE) return TRUE;
    return CMyButton::OnEraseBkgnd(pDC);
}

void CPrintCheck::OnPaint()
{
    CMyButton::OnPaint();
    if (m_nBorderType == FieldBorderLine) RedrawFieldBottomLine(this);
}

void CPrintCheck::OnLButtonDown(UINT nFlags, CPoint point)
{
    InvalidateInAncestors(this);
    CMyButton::OnLButtonDown(nFlags, point);
}

void CPrintCheck::OnKillFocusReflect()
{
    InvalidateInAncestors(this);
}

void CPrintCheck::OnClicked()
{
    m_bModified = TRUE;
    if (HWND hParent = ::GetParent(m_hWnd))
        ::PostMessage(hParent, WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
}
