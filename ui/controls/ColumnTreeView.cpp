// CColumnTreeView: the two children, the columns and their scrolling, the
// column drawing and the automatic column width.
#include "ui/controls/ColumnTreeView.h"

#include "common/app/WinAppEx.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"

#include <algorithm>

namespace
{

// Sideways scroll step of the arrows.
constexpr int kLineStep = 15;
// Room added to the widest value by a divider double click.
constexpr int kAutoWidthMargin = 20;

// Whether the common controls in use are version 6 or later: the version
// the application base keeps (the program always runs with 6.0).
bool IsComCtl6()
{
    const CWinAppEx* pApp = AfxGetAppEx();
    // Without an application object the constant decides. The major version is the high word, so
    // 0x00060000 gives 6.
    const DWORD dwVersion = pApp ? pApp->m_dwComCtlVersion : CWinAppEx::kComCtlVersion;
    return HIWORD(dwVersion) >= 6;
}

} // namespace

// Lays a header above a tree, keeps both in step while scrolling sideways, and draws the tree's
// rows as columns. The header owns the widths: a change there arrives as a notification, and
// UpdateColumns copies the widths into the view and the tree, then refreshes the scroll bar and
// the child positions. Rows are drawn from the tree's custom draw notifications, after the tree
// has painted its own label. Code that changes m_xPos has to set the scroll bar before it calls
// RepositionControls, which reads the position from there.
IMPLEMENT_DYNCREATE(CColumnTreeView, CView)

BEGIN_MESSAGE_MAP(CColumnTreeView, CView)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_NOTIFY(HDN_ITEMCHANGED, CColumnTreeView::kHeaderId, OnHeaderItemChanged)
ON_NOTIFY(HDN_DIVIDERDBLCLICK, CColumnTreeView::kHeaderId, OnHeaderDividerDblClick)
ON_NOTIFY(NM_CUSTOMDRAW, CColumnTreeView::kTreeId, OnTreeCustomDraw)
END_MESSAGE_MAP()

CColumnTreeView::CColumnTreeView() = default;

CColumnTreeView::~CColumnTreeView() = default;

void CColumnTreeView::OnDraw(CDC*) {}

void CColumnTreeView::OnPaint()
{
    // The header and the tree cover the view.
    CPaintDC dc(this);
}

BOOL CColumnTreeView::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without painting it, which avoids a flash behind the two
    // children.
    return TRUE;
}

void CColumnTreeView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // A repeated initial update keeps the existing children instead of creating them twice.
    if (m_Tree.GetSafeHwnd()) return;

    const CRect rcEmpty(0, 0, 0, 0);
    m_Tree.Create(WS_CHILD | WS_VISIBLE | TVS_NOTOOLTIPS | TVS_NOHSCROLL, rcEmpty, this, kTreeId);
    m_Header.Create(WS_CHILD | WS_VISIBLE | HDS_FULLDRAG, rcEmpty, this, kHeaderId);
    // The header borrows the tree's font, so the tree has to be created first.
    const HFONT hFont = m_Tree.TreeFont();
    m_Header.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont));

    const bool bComCtl6 = IsComCtl6();
    CClientDC dc(&m_Tree);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hFont);
    // One line of text plus padding: a text height of 13 gives 20 with version 6 and 17 before it.
    m_cyHeader = dc.GetTextExtent(CString("A")).cy + 4 + (bComCtl6 ? 3 : 0);
    ::SelectObject(dc.m_hDC, hOld);
    m_xPos = 0;
    m_xOffset = bComCtl6 ? 9 : 6;
    UpdateColumns();
}

int CColumnTreeView::ColumnCount() const
{
    return m_nColumns;
}

int CColumnTreeView::GetColumnWidth(int nColumn) const
{
    return nColumn >= 0 && nColumn < m_nColumns ? m_arrColWidths[nColumn] : 0;
}

void CColumnTreeView::UpdateColumns()
{
    m_cxTotal = 0;
    // The cap keeps the index inside m_arrColWidths; header items past kMaxColumns get neither
    // width nor drawing.
    m_nColumns = m_Header.GetSafeHwnd() ? std::min(m_Header.GetItemCount(), kMaxColumns) : 0;
    for (int i = 0; i < m_nColumns; ++i)
    {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        m_arrColWidths[i] = m_Header.GetItem(i, &item) ? item.cxy : 0;
        m_cxTotal += m_arrColWidths[i];
    }
    // The tree's mouse rules work from these copies, so they must change together with the view's
    // own widths.
    m_Tree.m_cxFirstCol = m_nColumns > 0 ? m_arrColWidths[0] : 0;
    m_Tree.m_cxTotal = m_cxTotal;
    UpdateScroller();
    RepositionControls();
}

void CColumnTreeView::UpdateScroller()
{
    CRect rc;
    GetClientRect(&rc);
    const int cx = rc.Width();
    // The inner minimum goes negative when the columns are narrower than the window, so the outer
    // maximum must come last. With 500 of columns in a 300 wide window the position ends at 200;
    // in a 600 wide window it is 0.
    m_xPos = std::max(0, std::min(m_xPos, m_cxTotal - cx));
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS,     0,
                  m_cxTotal,  static_cast<UINT>(std::max(cx, 0)), m_xPos,
                  0};
    SetScrollInfo(SB_HORZ, &si);
}

void CColumnTreeView::RepositionControls()
{
    if (!m_Tree.GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    int cx = rc.Width();
    const int cy = rc.Height();
    int x = 0;
    if (cx < m_cxTotal)
    {
        // The children are shifted left and widened by the same amount, so their right edge stays
        // at the window's edge. For a 300 wide window at position 120 they start at -120 and are
        // 420 wide. Their client coordinates therefore equal column coordinates, and neither
        // drawing nor hit testing needs to add the scroll position.
        x = GetScrollPos(SB_HORZ);
        cx += x;
    }
    m_Header.MoveWindow(-x, 0, cx, m_cyHeader);
    m_Tree.MoveWindow(-x, m_cyHeader, cx, cy - m_cyHeader);
}

void CColumnTreeView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A wider window can lower the largest scroll position, so the position is clamped before the
    // children are placed by it.
    UpdateScroller();
    RepositionControls();
}

void CColumnTreeView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect rc;
    GetClientRect(&rc);
    const int cx = rc.Width();
    const int xOld = m_xPos;
    switch (nSBCode)
    {
    case SB_LINELEFT:
        m_xPos -= kLineStep;
        break;
    case SB_LINERIGHT:
        m_xPos += kLineStep;
        break;
    case SB_PAGELEFT:
        m_xPos -= cx;
        break;
    case SB_PAGERIGHT:
        m_xPos += cx;
        break;
    case SB_LEFT:
        m_xPos = 0;
        break;
    case SB_RIGHT:
        m_xPos = m_cxTotal - cx;
        break;
    case SB_THUMBTRACK:
        m_xPos = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    // The cases above may overshoot at either end; this one clamp serves them all, and a step that
    // ends where it began moves nothing.
    m_xPos = std::max(0, std::min(m_xPos, m_cxTotal - cx));
    if (m_xPos != xOld)
    {
        SetScrollPos(SB_HORZ, m_xPos);
        RepositionControls();
    }
    CView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CColumnTreeView::OnHeaderItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateColumns();
    m_Tree.Invalidate();
    *pResult = 0;
}

void CColumnTreeView::OnHeaderDividerDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    AdjustColumnWidth(reinterpret_cast<NMHEADER*>(pNMHDR)->iItem);
    *pResult = 0;
}

void CColumnTreeView::AdjustColumnWidth(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_Header.GetItemCount()) return;
    CClientDC dc(&m_Tree);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, m_Tree.TreeFont());
    // The measuring DC carries the tree's font through the whole recursion, so the widths match
    // the drawn text. An empty tree yields 0, which leaves the column just the margin.
    const int cxWidest = GetMaxColumnWidth(m_Tree.GetRootItem(), nColumn, 0, dc);
    ::SelectObject(dc.m_hDC, hOld);

    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = cxWidest + kAutoWidthMargin;
    m_Header.SetItem(nColumn, &item); // announces HDN_ITEMCHANGED
}

// Walks hItem and its following siblings and calls itself for the children of expanded items, so
// collapsed branches do not count. A null item gives 0.
int CColumnTreeView::GetMaxColumnWidth(HTREEITEM hItem, int nColumn, int nDepth, CDC& dc)
{
    const bool bLinesAtRoot = (m_Tree.GetStyle() & TVS_LINESATROOT) != 0;
    const bool bImages = m_Tree.GetImageList(TVSIL_NORMAL) != nullptr;
    const int nIndent = static_cast<int>(m_Tree.GetIndent());
    int cxMax = 0;
    for (; hItem; hItem = m_Tree.GetNextSiblingItem(hItem))
    {
        int cx =
            dc.GetTextExtent(CColumnTreeCtrl::ColumnText(m_Tree.GetItemText(hItem), nColumn)).cx;
        // Only the first column is indented: with an indent of 19, depth 1, lines at the root and
        // images, 57 is added to the text width.
        if (nColumn == 0) cx += nIndent * (nDepth + (bLinesAtRoot ? 1 : 0) + (bImages ? 1 : 0));
        cxMax = std::max(cxMax, cx);
        if (m_Tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED)
            cxMax = std::max(
                cxMax, GetMaxColumnWidth(m_Tree.GetChildItem(hItem), nColumn, nDepth + 1, dc));
    }
    return cxMax;
}

void CColumnTreeView::OnTreeCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pDraw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    // Each stage has to be requested by the one before: the answer to the control's prepaint
    // brings the item prepaint, whose answer brings the postpaint where the columns are drawn.
    switch (pDraw->nmcd.dwDrawStage)
    {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYPOSTPAINT;
        return;
    case CDDS_ITEMPOSTPAINT:
        DrawItemColumns(pDraw);
        break;
    default:
        break;
    }
    *pResult = CDRF_DODEFAULT;
}

void CColumnTreeView::DrawItemColumns(NMTVCUSTOMDRAW* pDraw)
{
    const CRect rcRow(pDraw->nmcd.rc);
    if (rcRow.IsRectEmpty()) return;
    auto hItem = reinterpret_cast<HTREEITEM>(pDraw->nmcd.dwItemSpec);
    CDC* pDC = CDC::FromHandle(pDraw->nmcd.hdc);
    // The text colour and background mode change below, and the tree goes on using this DC, so its
    // state is restored at the end.
    const int nSaved = pDC->SaveDC();
    const bool bFullRow = (m_Tree.GetStyle() & TVS_FULLROWSELECT) != 0;
    const int cxFirst = m_nColumns > 0 ? m_arrColWidths[0] : 0;
    const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);

    CRect rcLabel;
    m_Tree.GetItemRect(hItem, &rcLabel, TRUE);
    const CString strText = m_Tree.GetItemText(hItem);

    // The tree's own label (the whole tab-separated text) goes.
    const CRect rcErase(std::min<int>(rcLabel.left, cxFirst - 1), rcLabel.top, rcLabel.right,
                        rcLabel.bottom);
    pDC->FillSolidRect(&rcErase, crWindow);

    // Column lines: at the right of every column, and under the row.
    int x = 0;
    for (int i = 0; i < m_nColumns; ++i)
    {
        CRect rcColumn(x, rcRow.top, x + m_arrColWidths[i], rcRow.bottom);
        pDC->DrawEdge(&rcColumn, BDR_SUNKENINNER, BF_RIGHT);
        x += m_arrColWidths[i];
    }
    CRect rcBottom(0, rcRow.top, m_cxTotal, rcRow.bottom);
    pDC->DrawEdge(&rcBottom, BDR_SUNKENINNER, BF_BOTTOM);

    // The first value, in the item's colours.
    const CString strFirst = CColumnTreeCtrl::ColumnText(strText, 0);
    CRect rcText = rcLabel;
    if (bFullRow)
    {
        rcText.left = std::min<int>(rcLabel.left, cxFirst - 1);
        rcText.right = m_cxTotal - 1;
    }
    else
        rcText.right =
            std::min<int>(rcLabel.left + pDC->GetTextExtent(strFirst).cx + 4, cxFirst - 4);
    // The erase above already left the window colour, so only a different background is filled.
    // This comes after the column lines, so a filled full row covers the lines within it.
    if (pDraw->clrTextBk != crWindow) pDC->FillSolidRect(&rcText, pDraw->clrTextBk);
    if (pDraw->nmcd.uItemState & CDIS_FOCUS) pDC->DrawFocusRect(&rcText);

    const UINT nFormat = DT_NOPREFIX | DT_END_ELLIPSIS;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pDraw->clrText);
    CRect rcFirst = rcText;
    rcFirst.DeflateRect(2, 1, 2, 1);
    pDC->DrawText(strFirst, &rcFirst, nFormat);

    // The further values, each in its column; only with full-row selection
    // do they take the selection's colour.
    pDC->SetTextColor(bFullRow ? pDraw->clrText : ::GetSysColor(COLOR_WINDOWTEXT));
    x = cxFirst;
    for (int i = 1; i < m_nColumns; ++i)
    {
        // With an offset of 9, a column at 150 that is 80 wide holds its text from 159 to 228, or
        // to 219 when aligned right.
        CRect rcValue(x + m_xOffset, rcLabel.top + 1, x + m_arrColWidths[i] - 2,
                      rcLabel.bottom - 1);
        // A value stands as its column's header does: numbers to the right.
        HDITEM item{};
        item.mask = HDI_FORMAT;
        const bool bRight = m_Header.GetItem(i, &item) && (item.fmt & HDF_RIGHT) != 0;
        rcValue.right -= bRight ? m_xOffset : 0;
        pDC->DrawText(CColumnTreeCtrl::ColumnText(strText, i), &rcValue,
                      nFormat | (bRight ? DT_RIGHT : 0));
        x += m_arrColWidths[i];
    }
    pDC->RestoreDC(nSaved);
}
