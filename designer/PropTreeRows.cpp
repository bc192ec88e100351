// CPropTreeRows: the property tree's rows window. It paints the rows
// through an off-screen bitmap, scrolls them, drags the column split, and
// turns clicks and keys into focus moves, expansion and opened editors.
#include "designer/PropTree.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/ScrollBar.h"
#include "platform/win/wm/WinKeys.h"
#include "resources/designer/DesignerResource.h"

#include <algorithm>

// Serves as the view and input side of the CPropTree behind m_pProp, which holds the scroll
// offset, the column split and the focused row. Handlers hit-test or change that state, then
// invalidate so that OnPaint redraws from it. Expanding, dragging the split and editing by click
// first go through SendNotify, and a nonzero answer stops them. UpdateScrollInfo has to follow a
// change of total height or window size, and MoveEditors a scroll, resize or split change.
IMPLEMENT_DYNAMIC(CPropTreeRows, CWnd)

BEGIN_MESSAGE_MAP(CPropTreeRows, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CPropTreeRows::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // CS_DBLCLKS makes the second press of a pair arrive as WM_LBUTTONDBLCLK, which
    // OnLButtonDblClk relies on.
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, lpszClass, "", dwStyle, rect, pParentWnd, nID);
}

void CPropTreeRows::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The bitmap only grows.
    if (cx > m_cxBack || cy > m_cyBack)
    {
        // A bitmap too small in either direction is replaced by one of exactly the new size:
        // 200x400 followed by 300x100 leaves 300x100, and a later 300x400 replaces it again.
        // OnPaint selects the bitmap out before returning, so it can be deleted here.
        m_bmBack.DeleteObject();
        // A screen DC gives a colour bitmap; a fresh memory DC would give a monochrome one.
        CClientDC dc(nullptr);
        m_bmBack.CreateCompatibleBitmap(&dc, cx, cy);
        m_cxBack = cx;
        m_cyBack = cy;
    }
    UpdateScrollInfo();
    Invalidate();
    UpdateWindow();
    if (m_pProp) m_pProp->MoveEditors();
}

void CPropTreeRows::UpdateScrollInfo()
{
    if (!m_hWnd || !m_pProp) return;
    CRect rc;
    GetClientRect(&rc);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = m_pProp->GetRootItem()->GetTotalHeight();
    si.nPage = static_cast<UINT>(rc.Height() + 1);
    // The page is one more than the client height, so the offset is reset once the rows fit: 200
    // pixels of rows in a 200-pixel window give 200 < 201.
    if (si.nMax < static_cast<int>(si.nPage)) m_pProp->SetScrollOffset(0);
    SetScrollInfo(SB_VERT, &si, TRUE);
    m_pProp->SetColumn(m_pProp->GetColumn());
}

void CPropTreeRows::ScrollTo(int y)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(SB_VERT, &si, SIF_RANGE | SIF_PAGE);
    // With 500 pixels of rows in a 200-pixel window the page is 201, so y is held to 0-299. When
    // the rows fit, the difference is negative and 0 is the only offset.
    const int nLimit = std::max(0, si.nMax - static_cast<int>(si.nPage));
    y = std::clamp(y, 0, nLimit);
    m_pProp->SetScrollOffset(y);
    SetScrollPos(SB_VERT, y, TRUE);
    Invalidate();
    m_pProp->MoveEditors();
}

BOOL CPropTreeRows::OnEraseBkgnd(CDC*)
{
    // Painting covers every pixel.
    return TRUE;
}

void CPropTreeRows::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pProp) return;
    // Emptied before the rows are drawn, so that rows since hidden or scrolled away do not linger
    // from the last paint.
    m_pProp->ClearVisibleList();
    CRect rc;
    GetClientRect(&rc);
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap* pOldBitmap = memDC.SelectObject(&m_bmBack);
    CFont* pOldFont = memDC.SelectObject(CPropTree::GetNormalFont());

    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    memDC.FillSolidRect(rc, crFace);
    CRect rcInner = rc;
    rcInner.DeflateRect(2, 2);
    memDC.FillSolidRect(rcInner, m_pProp->IsWindowEnabled() ? RGB(255, 255, 255) : crFace);
    memDC.FillSolidRect(0, 0, 16, rc.Height(), crFace);
    CRect rcEdge = rc;
    memDC.DrawEdge(rcEdge, BDR_SUNKENOUTER, BF_RECT);

    // The clip keeps the rows from drawing over the sunken edge. Each DrawItem returns the height
    // it used, which places the next top-level row.
    const int nSaved = memDC.SaveDC();
    memDC.IntersectClipRect(rcInner);
    int y = 0;
    for (CPropTreeItem* p = m_pProp->GetRootItem()->GetChild(); p; p = p->GetSibling())
        y += p->DrawItem(&memDC, rc, 0, y);
    memDC.RestoreDC(nSaved);

    CRect rcClip;
    dc.GetClipBox(&rcClip);
    dc.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &memDC, rcClip.left,
              rcClip.top, SRCCOPY);
    // m_bmBack must leave the memory DC here, since GDI does not delete a bitmap that is still
    // selected and OnSize replaces it.
    memDC.SelectObject(pOldFont);
    memDC.SelectObject(pOldBitmap);
}

BOOL CPropTreeRows::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && m_pProp)
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        const PropTreeHit hit = m_pProp->HitTest(pt);
        if (hit == PropTreeHit::Column)
        {
            ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_PROPTREE_SPLIT)));
            return TRUE;
        }
        if (hit == PropTreeHit::Expand)
        {
            ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_PROPTREE_HAND)));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The old focus is read before it is replaced, so that choosing the row already focused sends no
// PTN_SELCHANGE.
void CPropTreeRows::FocusRow(CPropTreeItem* pItem)
{
    CPropTreeItem* pOld = m_pProp->GetFocusedItem();
    m_pProp->DeselectAll();
    pItem->Select();
    m_pProp->SetFocusedItem(pItem);
    Invalidate();
    if (pItem != pOld) m_pProp->SendNotify(PTN_SELCHANGE, pItem);
}

// The scroll range must follow the new total height before the repaint. The focus is checked last,
// because a collapse can hide the focused row.
void CPropTreeRows::Toggle(CPropTreeItem* pItem)
{
    if (m_pProp->SendNotify(PTN_ITEMEXPANDING, pItem)) return;
    pItem->Expand(!pItem->IsExpanded());
    UpdateScrollInfo();
    Invalidate();
    UpdateWindow();
    m_pProp->DropHiddenFocus();
}

void CPropTreeRows::InvertDragBar(int x)
{
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Inverting is its own undo: a second call with the same x restores the pixels, so each bar
    // drawn needs one matching call. x = 100 covers columns 98-102.
    dc.PatBlt(x - 2, 0, 5, rc.Height(), DSTINVERT);
}

void CPropTreeRows::OnLButtonDown(UINT, CPoint point)
{
    if (!m_pProp || m_pProp->IsInputDisabled() || !m_pProp->IsWindowEnabled()) return;
    // Taking the focus makes an open editor lose it before the click is looked up.
    SetFocus();
    const PropTreeHit hit = m_pProp->HitTest(point);
    CPropTreeItem* pItem = m_pProp->FindItemAt(point);
    if (hit == PropTreeHit::Column)
    {
        if (m_pProp->SendNotify(PTN_COLUMNCLICK)) return;
        m_bDragging = TRUE;
        // Capture keeps the moves and the release coming when the pointer leaves the window.
        SetCapture();
        m_xDrag = m_pProp->GetColumn();
        InvertDragBar(m_xDrag);
        return;
    }
    if (hit == PropTreeHit::Expand)
    {
        if (pItem && pItem->GetChild()) Toggle(pItem);
        return;
    }
    if (!pItem)
    {
        m_pProp->DeselectAll();
        m_pProp->SetFocusedItem(nullptr);
        m_pProp->SendNotify(PTN_SELCHANGE, nullptr);
        Invalidate();
        return;
    }
    FocusRow(pItem);
    if (hit == PropTreeHit::Value && !pItem->IsRootLevel())
    {
        if (m_pProp->SendNotify(PTN_PROPCLICK, pItem)) return;
        pItem->BeginEdit();
    }
}

void CPropTreeRows::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        InvertDragBar(m_xDrag);
        InvertDragBar(point.x);
        m_xDrag = point.x;
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CPropTreeRows::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging)
    {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    // Erased first: once the rows are repainted, inverting again would draw a bar instead of
    // removing one.
    InvertDragBar(m_xDrag);
    m_bDragging = FALSE;
    ::ReleaseCapture();
    m_pProp->SetColumn(point.x);
    m_pProp->MoveEditors();
    Invalidate();
}

// The first press has already run OnLButtonDown, so a double click on the expand box toggles twice
// and ends as it began.
void CPropTreeRows::OnLButtonDblClk(UINT, CPoint point)
{
    if (!m_pProp || m_pProp->IsInputDisabled() || !m_pProp->IsWindowEnabled()) return;
    CPropTreeItem* pItem = m_pProp->FindItemAt(point);
    if (!pItem || !pItem->GetChild()) return;
    const PropTreeHit hit = m_pProp->HitTest(point);
    if (hit == PropTreeHit::Column) return;
    if (hit == PropTreeHit::Value && !pItem->IsRootLevel()) return;
    if (hit != PropTreeHit::Expand) FocusRow(pItem);
    Toggle(pItem);
}

BOOL CPropTreeRows::OnMouseWheel(UINT, short zDelta, CPoint)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    GetScrollInfo(SB_VERT, &si, SIF_RANGE);
    CRect rc;
    GetClientRect(&rc);
    // Returns before SetFocus when the rows fit, so that an idle wheel turn does not take the
    // focus from an open editor.
    if (si.nMax - si.nMin < rc.Height()) return TRUE;
    SetFocus();
    if (zDelta > 0)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (zDelta < 0)
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

UINT CPropTreeRows::OnGetDlgCode()
{
    // The dialog manager would otherwise use the arrows and Enter for itself, and OnKeyDown would
    // not see them.
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void CPropTreeRows::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pProp || m_pProp->IsInputDisabled() || !m_pProp->IsWindowEnabled()) return;
    CPropTreeItem* pFocus = m_pProp->GetFocusedItem();
    switch (nChar)
    {
    case VK_RETURN:
        if (pFocus && !pFocus->IsRootLevel()) pFocus->BeginEdit();
        return;
    case VK_HOME:
        m_pProp->FocusFirst();
        break;
    case VK_END:
        m_pProp->FocusLast();
        break;
    case VK_UP:
        m_pProp->FocusPrev();
        break;
    case VK_DOWN:
        m_pProp->FocusNext();
        break;
    case VK_LEFT:
        if (!pFocus) return;
        // The notification is sent only for a row that can collapse. A row that cannot, or whose
        // collapse is refused, moves the focus up instead.
        if (pFocus->GetChild() && pFocus->IsExpanded() &&
            !m_pProp->SendNotify(PTN_ITEMEXPANDING, pFocus))
        {
            pFocus->Expand(FALSE);
            UpdateScrollInfo();
            Invalidate();
            UpdateWindow();
            m_pProp->DropHiddenFocus();
            return;
        }
        m_pProp->FocusPrev();
        break;
    case VK_RIGHT:
        if (!pFocus) return;
        if (pFocus->GetChild() && !pFocus->IsExpanded() &&
            !m_pProp->SendNotify(PTN_ITEMEXPANDING, pFocus))
        {
            pFocus->Expand(TRUE);
            UpdateScrollInfo();
            Invalidate();
            UpdateWindow();
            m_pProp->DropHiddenFocus();
            return;
        }
        m_pProp->FocusNext();
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    Invalidate();
}

void CPropTreeRows::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    if (!m_pProp) return;
    SetFocus();
    CRect rc;
    GetClientRect(&rc);
    int y = m_pProp->GetOrigin().y;
    switch (nSBCode)
    {
    case SB_LINEUP:
        y -= CPropTreeItem::kRowHeight;
        break;
    case SB_LINEDOWN:
        y += CPropTreeItem::kRowHeight;
        break;
    case SB_PAGEUP:
        y -= rc.Height() + 1;
        break;
    case SB_PAGEDOWN:
        y += rc.Height() + 1;
        break;
    case SB_THUMBTRACK:
        y = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    ScrollTo(y);
}
