// CColumnTreeCtrl: flicker-free painting and the column mouse rules.
#include "ui/controls/ColumnTreeCtrl.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"
#include "ui/graphics/MemoryDC.h"

// Paints the tree through an off-screen bitmap and decides which mouse events the tree itself gets
// to see. Both button handlers go through HandleMouse, which compares the point with the item's
// label and with the two column widths the view copies in; on FALSE the base class handles the
// event. The view uses ColumnText and TreeFont too, so drawing and hit testing split and measure
// texts alike.
IMPLEMENT_DYNAMIC(CColumnTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CColumnTreeCtrl, CTreeCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CColumnTreeCtrl::CColumnTreeCtrl() = default;

CString CColumnTreeCtrl::ColumnText(const CString& strText, int nColumn)
{
    int nStart = 0;
    // Each pass steps over one tab: for "a\tb\tc" and column 1, nStart becomes 2 and the next tab
    // is at 3, which leaves "b".
    for (int i = 0; i < nColumn; ++i)
    {
        const int nTab = strText.Find('\t', nStart);
        if (nTab < 0) return CString();
        nStart = nTab + 1;
    }
    const int nEnd = strText.Find('\t', nStart);
    return nEnd < 0 ? strText.Mid(nStart) : strText.Mid(nStart, nEnd - nStart);
}

HFONT CColumnTreeCtrl::TreeFont() const
{
    auto hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    return hFont ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void CColumnTreeCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The paint DC already exists here, so the update region is validated even when there is
    // nothing to draw.
    if (rcClient.IsRectEmpty()) return;
    // The tree paints into the bitmap (and asks the view to draw the
    // columns there); the bitmap reaches the screen in one copy.
    CMemoryDC memDC(dc.m_hDC, rcClient);
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memDC.m_hDC), 0);
}

BOOL CColumnTreeCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CColumnTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!HandleMouse(FALSE, point)) CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CColumnTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!HandleMouse(TRUE, point)) CTreeCtrl::OnLButtonDblClk(nFlags, point);
}

int CColumnTreeCtrl::FirstValueWidth(HTREEITEM hItem) const
{
    CClientDC dc(const_cast<CColumnTreeCtrl*>(this));
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, TreeFont());
    const int cx = dc.GetTextExtent(ColumnText(GetItemText(hItem), 0)).cx;
    ::SelectObject(dc.m_hDC, hOld);
    return cx;
}

void CColumnTreeCtrl::ActOnItem(HTREEITEM hItem, BOOL bDoubleClick)
{
    if (!bDoubleClick)
    {
        Select(hItem, TVGN_CARET);
        return;
    }
    // HandleMouse keeps this double click from the tree, so the parent would get no NM_DBLCLK
    // without this one.
    NMHDR hdr{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(NM_DBLCLK)};
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    Expand(hItem, TVE_TOGGLE);
}

BOOL CColumnTreeCtrl::HandleMouse(BOOL bDoubleClick, CPoint point)
{
    UINT nHitFlags = 0;
    HTREEITEM hItem = HitTest(point, &nHitFlags);
    const BOOL bPress = !bDoubleClick;

    if (hItem && (nHitFlags & (TVHT_ONITEMLABEL | TVHT_ONITEMRIGHT)))
    {
        CRect rcLabel;
        GetItemRect(hItem, &rcLabel, TRUE);
        if (GetStyle() & TVS_FULLROWSELECT)
        {
            if (bPress) SetFocus();
            const CRect rcRow(rcLabel.left, rcLabel.top, m_cxTotal, rcLabel.bottom);
            if (rcRow.PtInRect(point)) ActOnItem(hItem, bDoubleClick);
            return TRUE;
        }
        // The label rectangle spans the whole tabbed text, so a hit on it may lie over a later
        // column. With the label at 40 and a first value 70 wide, x above 116 is beside the text.
        if (point.x > m_cxFirstCol || point.x > rcLabel.left + FirstValueWidth(hItem) + 6)
        {
            if (bPress) SetFocus();
            return TRUE;
        }
        return FALSE;
    }

    // Hits on a button, an icon or the indent arrive here, as do points below the last item, where
    // hItem is null and only the focus moves.
    if (point.x >= m_cxFirstCol)
    {
        if (bPress) SetFocus();
        if (point.x < m_cxTotal && hItem) ActOnItem(hItem, bDoubleClick);
        return TRUE;
    }
    return FALSE;
}
