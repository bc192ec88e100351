// CPrintEdit and its three variants.
#include "ui/controls/PrintEdit.h"

#include "common/NumberText.h"
#include "platform/base/Archive.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Beep.h"

namespace
{

// Program-wide guards of the two posted notifications, shared by every
// field edit: while one is set, that notification is ignored.
BOOL g_bPostingFieldChanged = FALSE;
BOOL g_bPostingCheckCode = FALSE;

} // namespace

IMPLEMENT_SERIAL(CPrintEdit, CMyEdit, 1)
IMPLEMENT_SERIAL(CNotesEdit, CPrintEdit, 1)
IMPLEMENT_SERIAL(CReadOnlyEdit, CPrintEdit, 1)
IMPLEMENT_SERIAL(CPasswordEdit, CPrintEdit, 1)

BEGIN_MESSAGE_MAP(CPrintEdit, CMyEdit)
ON_WM_CREATE()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_CONTROL_REFLECT(EN_UPDATE, OnUpdate)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

CPrintEdit::CPrintEdit(int nBorderType, DWORD dwExtraStyle, COLORREF crBack)
    : m_crBack(crBack), m_nBorderType(nBorderType), m_dwExtraStyle(dwExtraStyle)
{
}

CPrintEdit::~CPrintEdit()
{
    m_brBack.DeleteObject();
}

BOOL CPrintEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    if (m_nBorderType == FieldBorderBox)
        cs.style |= WS_BORDER;
    else
        cs.style &= ~WS_BORDER;
    cs.style |= m_dwExtraStyle;
    if (cs.style & ES_MULTILINE)
        cs.style = (cs.style | ES_AUTOVSCROLL) & ~ES_AUTOHSCROLL;
    else
        cs.style = (cs.style | ES_AUTOHSCROLL) & ~ES_AUTOVSCROLL;
    return CMyEdit::PreCreateWindow(cs);
}

int CPrintEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMyEdit::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_dwExtraStyle & ES_AUTOVSCROLL) ShowScrollBar(SB_VERT, TRUE);
    return 0;
}

HBRUSH CPrintEdit::CtlColor(CDC* pDC, UINT)
{
    // A read-only or disabled field on the default white (a lookup's edit
    // part is disabled while its page is closed) looks like the other
    // fields that take no input: on the face colour. A background the
    // layout chose stays.
    const bool bReadOnly = m_hWnd && ((GetStyle() & ES_READONLY) || !IsWindowEnabled());
    const COLORREF crBack =
        bReadOnly && m_crBack == kDefaultBack ? ::GetSysColor(COLOR_3DFACE) : m_crBack;
    return FieldCtlColor(pDC, m_brBack, m_crText, crBack);
}

BOOL CPrintEdit::OnEraseBkgnd(CDC* pDC)
{
    if (m_nBorderType == FieldBorderLine) DrawFieldBottomLine(this, pDC);
    if (m_crBack == CLR_NONE) return TRUE;
    return CMyEdit::OnEraseBkgnd(pDC);
}

void CPrintEdit::OnPaint()
{
    // The edit control paints its whole client area, so the bottom line is
    // drawn again over its painting.
    CMyEdit::OnPaint();
    if (m_nBorderType == FieldBorderLine) RedrawFieldBottomLine(this);
}

void CPrintEdit::OnSetFocus(CWnd* pOldWnd)
{
    CMyEdit::OnSetFocus(pOldWnd);
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CPrintEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    RedrawBackground();
    const BOOL bHadFocus = ::GetFocus() == m_hWnd;
    CMyEdit::OnLButtonDown(nFlags, point);
    // The click that brings the focus puts the caret where it fell; the
    // field keeps its whole text selected, as when it is reached by Tab.
    if (!bHadFocus && ::IsWindow(m_hWnd) && ::GetFocus() == m_hWnd)
    {
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
    }
}

void CPrintEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_RETURN:
        m_bRepaintPending = TRUE;
        PostMessage(WM_KEYDOWN, VK_RIGHT, 0);
        break;
    case VK_ESCAPE:
        if (SendMessage(EM_CANUNDO))
            SendMessage(EM_UNDO);
        else
            SetWindowText("");
        break;
    case VK_LEFT:
    case VK_RIGHT:
    {
        DWORD nStart = 0, nEnd = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
        if (static_cast<int>(nStart) >= 0 && static_cast<int>(nEnd) > static_cast<int>(nStart))
            m_bRepaintPending = TRUE;
        else
            EstimateScroll();
        break;
    }
    default:
        m_bRepaintPending = TRUE;
        break;
    }
    RedrawBackground();
    CMyEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPrintEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Control characters (Backspace, Ctrl+V and the like) keep their
    // meaning; a letter in a number field is refused, not dropped later.
    if (m_bNumberInput && nChar >= 0x20 && nChar != 0x7F && !IsNumberTextChar(nChar))
    {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    CMyEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CPrintEdit::EstimateScroll()
{
    const CPoint caret = GetCaretPos();
    const int nCharUnder =
        static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
    const int x1 = static_cast<SHORT>(LOWORD(SendMessage(EM_POSFROMCHAR, 1)));
    const int x2 = static_cast<SHORT>(LOWORD(SendMessage(EM_POSFROMCHAR, 2)));
    const int nCharWidth = x2 - x1;
    CRect rc;
    GetClientRect(&rc);
    const int nVisible = nCharWidth != 0 ? rc.Width() / nCharWidth : -1;
    if ((x1 < 0 && caret.x <= nCharWidth) || nCharUnder >= nVisible - 1) m_bRepaintPending = TRUE;
}

void CPrintEdit::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CMyEdit::OnVScroll(nSBCode, nPos, pScrollBar);
    m_bRepaintPending = TRUE;
}

void CPrintEdit::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CMyEdit::OnHScroll(nSBCode, nPos, pScrollBar);
    m_bRepaintPending = TRUE;
}

void CPrintEdit::OnUpdate()
{
    if (!m_bRepaintPending) return;
    RedrawBackground();
    m_bRepaintPending = FALSE;
}

void CPrintEdit::OnChange()
{
    if (g_bPostingFieldChanged) return;
    g_bPostingFieldChanged = TRUE;
    if (HWND hParent = ::GetParent(m_hWnd))
        ::PostMessage(hParent, WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
    g_bPostingFieldChanged = FALSE;
}

void CPrintEdit::OnKillFocusReflect()
{
    if (g_bPostingCheckCode) return;
    g_bPostingCheckCode = TRUE;
    if (HWND hParent = ::GetParent(m_hWnd))
        ::PostMessage(hParent, WM_CHECKCODEUNIQUE, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
    RedrawBackground();
    g_bPostingCheckCode = FALSE;
}

void CPrintEdit::RedrawBackground()
{
    if (m_crBack != CLR_NONE || !::IsWindow(m_hWnd)) return;
    CRect rc;
    GetClientRect(&rc);
    {
        CClientDC dc(this);
        dc.FillSolidRect(&rc, RGB(200, 200, 200));
    }
    InvalidateInAncestors(this);
}

CNotesEdit::CNotesEdit() : CPrintEdit(FieldBorderBox, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN)
{
}

CReadOnlyEdit::CReadOnlyEdit() = default;

CPasswordEdit::CPasswordEdit() : CPrintEdit(FieldBorderNone, ES_PASSWORD) {}
