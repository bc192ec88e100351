// CRelationGridCtrl: the cells, the layout, painting, the mouse, scrolling,
// the tooltip and the archive.
#include "ui/controls/RelationGridCtrl.h"

#include "common/LanguageTable.h"
#include "common/win/WindowHelpers.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "ui/controls/FieldLook.h"
#include "ui/graphics/MemoryDC.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// The tool that covers the client area.
constexpr UINT_PTR kToolId = 1;
// How long a tip stays up.
constexpr int kTipShowMs = 30000;
// The mark is drawn in a box of this size; the box is what is invalidated.
constexpr int kMarkBox = 20;
// The font's clip precision: CLIP_LH_ANGLES | CLIP_TT_ALWAYS.
constexpr BYTE kClipPrecision = 48;
// Variable pitch, Swiss family.
constexpr BYTE kPitchAndFamily = 52;
// The check mark, U+221A (A1CC in GB2312).
const char* const kMark = "\xE2\x88\x9A";

// Reads a stored count, refusing one that cannot be right.
int ReadCount(CArchive& ar)
{
    int n = 0;
    ar >> n;
    // AfxThrowArchiveException does not return, so callers get a count from 0 to the limit
    // inclusive, checked before it sizes an array or drives a loop.
    if (n < 0 || static_cast<DWORD>(n) > kArchiveMaxLoadLength)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return n;
}

} // namespace

IMPLEMENT_SERIAL(CRelationGridCtrl, CRegisterWnd, 1)

BEGIN_MESSAGE_MAP(CRelationGridCtrl, CRegisterWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_ENABLE()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CRelationGridCtrl::CRelationGridCtrl() = default;

CRelationGridCtrl::~CRelationGridCtrl()
{
    DeleteCells();
}

// CLR_NONE makes Create register a class without a brush and OnEraseBkgnd erase nothing, so
// OnPaint has to fill the whole client area before it draws.
void CRelationGridCtrl::InitBkColor()
{
    // The grid paints every pixel itself.
    m_crBkColor = CLR_NONE;
}

// --- Cells -----------------------------------------------------------------

CByteArray* CRelationGridCtrl::RowCells(int nRow) const
{
    // Gives null for a row that has no cells. GetCell and ToggleCell test for it; AddColumn and
    // Serialize stay within m_arrCells and use the result directly.
    if (nRow < 0 || nRow >= m_arrCells.GetSize()) return nullptr;
    return static_cast<CByteArray*>(m_arrCells[nRow]);
}

// Frees the rows of cells, which the array holds as plain pointers and does not delete itself. The
// title lists are left alone, so Serialize empties them separately.
void CRelationGridCtrl::DeleteCells()
{
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        delete static_cast<CByteArray*>(m_arrCells[i]);
    m_arrCells.RemoveAll();
}

void CRelationGridCtrl::AddColumn(CString strTitle, BOOL bRedraw)
{
    m_lstColumns.AddTail(strTitle);
    // Existing rows each grow by one unlinked cell, which keeps their length in step with the
    // column titles whichever of rows and columns are added first.
    for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        RowCells(static_cast<int>(i))->Add(0);
    // With bRedraw FALSE the measures and counts that OnPaint uses stay as the last Layout left
    // them, so a batch of additions shows up once a later call runs Layout.
    if (GetSafeHwnd() && bRedraw)
    {
        Layout();
        Invalidate(FALSE);
    }
}

void CRelationGridCtrl::AddRow(CString strTitle, BOOL bRedraw)
{
    m_lstRows.AddTail(strTitle);
    auto* pCells = new CByteArray;
    // The row is as long as the columns known now: a row added before there are columns starts
    // empty, and AddColumn extends it.
    pCells->SetSize(m_lstColumns.GetCount());
    for (INT_PTR i = 0; i < pCells->GetSize(); ++i)
        (*pCells)[i] = 0;
    m_arrCells.Add(pCells);
    if (GetSafeHwnd() && bRedraw)
    {
        Layout();
        Invalidate(FALSE);
    }
}

// nSize is the font's character height in pixels. All three fonts have to go together, because
// Layout looks at m_fontRow alone to decide whether to make them again. Without a window the new
// size waits for the next Layout.
void CRelationGridCtrl::SetCellSize(int nSize)
{
    m_nTextSize = nSize;
    m_fontRow.DeleteObject();
    m_fontColumn.DeleteObject();
    m_fontMark.DeleteObject();
    if (GetSafeHwnd())
    {
        Layout();
        Invalidate(FALSE);
    }
}

BYTE CRelationGridCtrl::GetCell(int nColumn, int nRow) const
{
    const CByteArray* pCells = RowCells(nRow);
    // A cell outside the stored data reads as 0, so OnPaint can ask for each visible column even
    // where a loaded row is shorter.
    if (!pCells || nColumn < 0 || nColumn >= pCells->GetSize()) return 0;
    return (*pCells)[nColumn];
}

// Flips one cell and invalidates the box around its mark. The -1 that HitTest gives for a miss is
// ignored here, so the mouse handlers need not test it. The parent is not told; OnLButtonDown does
// that itself.
void CRelationGridCtrl::ToggleCell(int nColumn, int nRow)
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || nRow < 0 || nRow >= GetRowCount()) return;
    // A row loaded from an archive may be shorter than the column count.
    CByteArray* pCells = RowCells(nRow);
    if (!pCells || nColumn >= pCells->GetSize()) return;
    BYTE& cell = (*pCells)[nColumn];
    // A value other than 1 becomes 1, so after a toggle the cell holds 0 or 1 whatever an archive
    // had put there.
    cell = cell == 1 ? 0 : 1;
    if (GetSafeHwnd())
    {
        const CRect rc = MarkRect(nColumn, nRow);
        InvalidateRect(&rc, TRUE);
    }
}

BOOL CRelationGridCtrl::IsLinked(int nColumn, int nRow) const
{
    if (nColumn < 0 || nColumn >= GetColumnCount() || nRow < 0 || nRow >= GetRowCount())
        return FALSE;
    return GetCell(nColumn, nRow) == 1 ? TRUE : FALSE;
}

CString CRelationGridCtrl::GetColumnTitle(int nColumn) const
{
    // The titles are in a linked list, so a lookup walks to the index; OnPaint therefore looks up
    // its first title once and steps on with GetNext.
    POSITION pos = m_lstColumns.FindIndex(nColumn);
    return pos ? m_lstColumns.GetAt(pos) : CString();
}

CString CRelationGridCtrl::GetRowTitle(int nRow) const
{
    POSITION pos = m_lstRows.FindIndex(nRow);
    return pos ? m_lstRows.GetAt(pos) : CString();
}

// Inverts the column cell by cell and does not set it to one value: 1, 0, 1 becomes 0, 1, 0.
// ToggleCell rejects a column out of range.
void CRelationGridCtrl::FlipColumn(int nColumn)
{
    for (int nRow = 0; nRow < GetRowCount(); ++nRow)
        ToggleCell(nColumn, nRow);
}

void CRelationGridCtrl::FlipRow(int nRow)
{
    for (int nColumn = 0; nColumn < GetColumnCount(); ++nColumn)
        ToggleCell(nColumn, nRow);
}

// --- Layout ------------------------------------------------------------------

void CRelationGridCtrl::CreateFonts()
{
    // A negative height asks for the character height without internal leading. For m_nTextSize 16
    // the rows get 16 pixels, the column titles 15 and the mark 18.
    m_fontRow.CreateFont(-m_nTextSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_TT_PRECIS, kClipPrecision, DEFAULT_QUALITY, kPitchAndFamily,
                         m_strFontName);
    m_fontColumn.CreateFont(1 - m_nTextSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_TT_PRECIS, kClipPrecision, DEFAULT_QUALITY, kPitchAndFamily,
                            m_strFontName);
    // The mark has its own face and character set, so changing m_strFontName does not affect it.
    m_fontMark.CreateFont(-(m_nTextSize + 2), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_TT_PRECIS, kClipPrecision, DEFAULT_QUALITY,
                          kPitchAndFamily, "Arial");
}

// Measures the titles and sets the sizes that painting, hit testing and scrolling share. It needs
// a window for the device context, hence the callers' GetSafeHwnd tests. It must run again after a
// change of titles or fonts, and the caller invalidates the window afterwards.
void CRelationGridCtrl::Layout()
{
    if (!m_fontRow.GetSafeHandle()) CreateFonts();
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_fontRow);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    int nRowTitles = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
        nRowTitles =
            std::max(nRowTitles, static_cast<int>(dc.GetTextExtent(m_lstRows.GetNext(pos)).cx));
    dc.SelectObject(&m_fontColumn);
    int nColumnTitles = 0;
    for (POSITION pos = m_lstColumns.GetHeadPosition(); pos;)
        nColumnTitles = std::max(nColumnTitles,
                                 static_cast<int>(dc.GetTextExtent(m_lstColumns.GetNext(pos)).cx));
    // The member fonts must not stay selected in a context, since SetCellSize and Serialize delete
    // them later.
    dc.SelectObject(pOldFont);

    m_nColumns = GetColumnCount();
    m_nRowCount = GetRowCount();
    // The text metrics are those of the row font, read before the column font was selected. With a
    // height of 16 and an average width of 7, titles at most 80 wide in the header and 100 in the
    // rows give a header of 87, a title column of 114, columns 56 wide and rows 20 high.
    m_nHeaderHeight = nColumnTitles + tm.tmAveCharWidth;
    m_nRowTitleWidth = nRowTitles + 2 * tm.tmAveCharWidth;
    m_nTextHeight = tm.tmHeight;
    m_nColumnWidth = 2 * tm.tmHeight + 24;
    m_nRowPitch = tm.tmHeight + 4;
    UpdateScrollBars();
    // Made at the first Layout, when a window exists. A failed attempt leaves the pointer null, so
    // the next Layout tries again.
    if (!m_pToolTip) CreateToolTip();
}

void CRelationGridCtrl::UpdateScrollBars()
{
    // The total includes the bar's width and the header height as spare room after the last
    // column: 17 + 5 * 56 + 114 + 87 = 498, while the cells end at 394.
    m_nTotalWidth = ::GetSystemMetrics(SM_CXVSCROLL) + m_nColumns * m_nColumnWidth +
                    m_nRowTitleWidth + m_nHeaderHeight;
    m_nTotalHeight = ::GetSystemMetrics(SM_CYHSCROLL) + m_nRowCount * m_nRowPitch + m_nHeaderHeight;
    if (!GetSafeHwnd()) return;

    auto setBar = [this](int nBar, int& nTotal, int nClient)
    {
        // SIF_ALL also sets the position, here 0, so each Layout or resize takes the view back to
        // the top left. The Layout callers invalidate, and the class styles CS_HREDRAW and
        // CS_VREDRAW repaint after a resize.
        SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
        if (nTotal > 0 && nClient > 0 && nClient < nTotal)
        {
            // Windows lets the position go up to nMax - nPage + 1: a total of 498 in a client
            // width of 300 scrolls from 0 to 199.
            si.nMax = nTotal;
            si.nPage = static_cast<UINT>(nClient);
        }
        else if (nClient > 0)
        {
            // Everything fits: an empty range hides the bar.
            nTotal = nClient;
            si.nPage = static_cast<UINT>(nClient);
        }
        SetScrollInfo(nBar, &si, TRUE);
    };
    CRect rc;
    GetClientRect(&rc);
    setBar(SB_HORZ, m_nTotalWidth, rc.Width());
    // Showing or hiding the first bar may have changed the client area.
    GetClientRect(&rc);
    setBar(SB_VERT, m_nTotalHeight, rc.Height());
}

void CRelationGridCtrl::CreateToolTip()
{
    try
    {
        m_pToolTip = std::make_unique<CToolTipCtrl>();
    }
    catch (const std::bad_alloc&)
    {
        AfxMessageBox(TranslateText("Unable to allocate memory for ToolTips!"));
        return;
    }
    if (!m_pToolTip->Create(this, TTS_ALWAYSTIP))
    {
        m_pToolTip.reset();
        AfxMessageBox(TranslateText("Unable to Create ToolTips for Grid!"));
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    // LPSTR_TEXTCALLBACK stores no text: the tooltip asks for it with TTN_NEEDTEXT, which
    // OnToolTipText answers for the cell under the cursor. One tool can thus serve the whole grid.
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &rc, kToolId);
    m_pToolTip->Activate(TRUE);
    m_pToolTip->SetDelayTime(TTDT_AUTOPOP, kTipShowMs);
    EnableToolTips(TRUE);
}

void CRelationGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CRegisterWnd::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0)
    {
        // Showing or hiding a bar changes the client area and brings another WM_SIZE, so this
        // handler can be entered again from inside SetScrollInfo.
        UpdateScrollBars();
        // The tool follows the client area, so the whole grid keeps its tips.
        if (m_pToolTip)
        {
            CRect rc;
            GetClientRect(&rc);
            m_pToolTip->SetToolRect(this, kToolId, &rc);
        }
    }
}

// --- Painting ----------------------------------------------------------------

void CRelationGridCtrl::OnPaint()
{
    CPaintDC paintDC(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CMemoryDC dc(paintDC.m_hDC, rcClient);
    // The matching RestoreDC takes the local pen and the member fonts out of the context before
    // the pen is destroyed at the end of the function.
    const int nSaved = dc.SaveDC();

    const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
    dc.FillSolidRect(&rcClient, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    CPen pen(PS_SOLID, 1, crText);
    dc.SelectObject(&pen);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(crText);

    if (m_nColumnWidth > 0 && m_nRowPitch > 0)
    {
        const int sx = GetScrollPos(SB_HORZ);
        const int sy = GetScrollPos(SB_VERT);
        // Header and row titles scroll with the cells. For a title column of 114, columns of 56
        // and sx = 180, xCells is -66, so the first column drawn is 66 / 56 = 1, starting at x =
        // -10. With 300 pixels of client width the last would be 366 / 56 = 6, cut to 4 when there
        // are five columns.
        const int xCells = m_nRowTitleWidth - sx; // left of column 0
        const int yCells = m_nHeaderHeight - sy;  // top of row 0
        const int xEnd = xCells + m_nColumns * m_nColumnWidth;

        // The columns and rows that fall into the client area.
        const int nFirstColumn = std::max(0, -xCells / m_nColumnWidth);
        const int nLastColumn =
            std::min(m_nColumns - 1, (rcClient.right - xCells) / m_nColumnWidth);
        const int nFirstRow = std::max(0, -yCells / m_nRowPitch);
        const int nLastRow = std::min(m_nRowCount - 1, (rcClient.bottom - yCells) / m_nRowPitch);
        const int yRowsEnd = yCells + (nLastRow + 1) * m_nRowPitch;

        // The header is skipped once it has scrolled off the top. Without columns the last index
        // is -1, below the first, and both loops have nothing to do.
        if (yCells > 0 && nFirstColumn <= nLastColumn)
        {
            dc.SelectObject(&m_fontColumn);
            dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
            dc.MoveTo(xCells, -sy);
            dc.LineTo(xEnd, -sy);
            POSITION pos = m_lstColumns.FindIndex(nFirstColumn);
            for (int c = nFirstColumn; c <= nLastColumn && pos; ++c)
            {
                const int x = xCells + c * m_nColumnWidth;
                const CString& strTitle = m_lstColumns.GetNext(pos);
                // With TA_BOTTOM and TA_CENTER the point is the middle of the text's lower edge,
                // so a title ends half a text height above the cells.
                dc.TextOut(x + m_nColumnWidth / 2, yCells - m_nTextHeight / 2, strTitle);
                dc.MoveTo(x, -sy);
                dc.LineTo(x, yCells);
            }
            const int xAfter = xCells + (nLastColumn + 1) * m_nColumnWidth;
            dc.MoveTo(xAfter, -sy);
            dc.LineTo(xAfter, yCells);
        }

        if (nFirstRow <= nLastRow)
        {
            dc.SelectObject(&m_fontRow);
            // DrawText needs the top-left alignment too, so the marks below depend on this line
            // replacing the header's alignment.
            dc.SetTextAlign(TA_TOP | TA_LEFT);
            POSITION pos = m_lstRows.FindIndex(nFirstRow);
            for (int r = nFirstRow; r <= nLastRow && pos; ++r)
            {
                const int y = yCells + r * m_nRowPitch;
                dc.MoveTo(-sx, y);
                dc.LineTo(xEnd, y);
                const CString& strTitle = m_lstRows.GetNext(pos);
                // The 2 pixels are half of the 4 that the row pitch adds to the text height, which
                // centres the title between its lines.
                if (sx < m_nRowTitleWidth) dc.TextOut(5 - sx, y + 2, strTitle);
            }
            dc.MoveTo(-sx, yRowsEnd);
            dc.LineTo(xEnd, yRowsEnd);

            // Column lines from the last row up to the header, and the left
            // border.
            if (nFirstColumn <= nLastColumn)
                for (int c = nFirstColumn; c <= nLastColumn + 1; ++c)
                {
                    const int x = xCells + c * m_nColumnWidth;
                    dc.MoveTo(x, yRowsEnd);
                    dc.LineTo(x, yCells);
                }
            dc.MoveTo(-sx, yRowsEnd);
            dc.LineTo(-sx, yCells);

            dc.SelectObject(&m_fontMark);
            dc.SetTextColor(RGB(255, 0, 0));
            for (int r = nFirstRow; r <= nLastRow; ++r)
                for (int c = nFirstColumn; c <= nLastColumn; ++c)
                {
                    if (GetCell(c, r) == 0) continue;
                    CRect rcCell(xCells + c * m_nColumnWidth, yCells + r * m_nRowPitch, 0, 0);
                    rcCell.right = rcCell.left + m_nColumnWidth;
                    rcCell.bottom = rcCell.top + m_nRowPitch;
                    dc.DrawText(kMark, &rcCell,
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                }
        }
    }
    dc.RestoreDC(nSaved);
}

CRect CRelationGridCtrl::MarkRect(int nColumn, int nRow) const
{
    // Uses the same scroll positions and sizes as OnPaint, so the box lies over the drawn mark.
    // With a text height of 16 and columns of 56 it starts 18 pixels into the column and 1 below
    // the row's top line.
    const int sx = GetScrollPos(SB_HORZ);
    const int sy = GetScrollPos(SB_VERT);
    const int left =
        nColumn * m_nColumnWidth + (m_nColumnWidth - kMarkBox) / 2 + m_nRowTitleWidth - sx;
    const int top = m_nHeaderHeight + (m_nTextHeight - 16) / 2 + nRow * m_nRowPitch - sy + 1;
    return CRect(left, top, left + kMarkBox, top + kMarkBox);
}

void CRelationGridCtrl::OnEnable(BOOL bEnable)
{
    CRegisterWnd::OnEnable(bEnable);
    // OnPaint chooses the background by the enabled state, so a change needs the whole grid
    // redrawn.
    Invalidate(FALSE);
}

// --- Mouse -------------------------------------------------------------------

namespace
{

// floor(a / b) for b > 0.
int FloorDiv(int a, int b)
{
    // Plain division rounds towards zero and would place a point just left of the cells in column
    // 0. Here -1 over 56 gives -(56 / 56) = -1, and -57 gives -(112 / 56) = -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// Turns a client point into a cell, each axis on its own: over a row title the column is -1 while
// the row is valid, which OnLButtonDblClk relies on. Unscrolled, with the title column 114 and
// columns of 56, x = 170 gives 56 / 56 = column 1.
void CRelationGridCtrl::HitTest(CPoint pt, int& nColumn, int& nRow) const
{
    nColumn = nRow = -1;
    if (m_nColumnWidth <= 0 || m_nRowPitch <= 0) return;
    const int c = FloorDiv(GetScrollPos(SB_HORZ) + pt.x - m_nRowTitleWidth, m_nColumnWidth);
    const int r = FloorDiv(GetScrollPos(SB_VERT) + pt.y - m_nHeaderHeight, m_nRowPitch);
    nColumn = c >= 0 && c < GetColumnCount() ? c : -1;
    nRow = r >= 0 && r < GetRowCount() ? r : -1;
}

void CRelationGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nColumn = -1, nRow = -1;
    HitTest(point, nColumn, nRow);
    ToggleCell(nColumn, nRow);
    // Sent after the toggle, so the parent can already read the new state, and sent for a click
    // that hit no cell as well.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this), GetDlgCtrlID());
    CRegisterWnd::OnLButtonDown(nFlags, point);
}

void CRelationGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int nColumn = -1, nRow = -1;
    HitTest(point, nColumn, nRow);
    // The title areas proper: a point past the last column or row is not on
    // a title, and only the corner itself flips every cell.
    const int x = GetScrollPos(SB_HORZ) + point.x;
    const int y = GetScrollPos(SB_VERT) + point.y;
    const bool bInTitleColumn = x >= 0 && x < m_nRowTitleWidth;
    const bool bInTitleRow = y >= 0 && y < m_nHeaderHeight;
    if (bInTitleColumn && bInTitleRow)
    {
        // The notification goes out before the cells change, so a handler that reads the grid at
        // this point sees the old links. The loop then inverts each cell once.
        CNotifyOwner(this, RGN_CORNERDBLCLK);
        for (int c = 0; c < GetColumnCount(); ++c)
            FlipColumn(c);
    }
    else if (bInTitleRow && nColumn >= 0)
    {
        CNotifyOwner(this, RGN_COLUMNDBLCLK);
        FlipColumn(nColumn);
    }
    else if (bInTitleColumn && nRow >= 0)
    {
        CNotifyOwner(this, RGN_ROWDBLCLK);
        FlipRow(nRow);
    }
    CRegisterWnd::OnLButtonDblClk(nFlags, point);
}

void CRelationGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // WM_MOUSEWHEEL goes to the window with the focus, so taking it under the pointer lets the
    // wheel scroll the grid without a click.
    if (GetFocus() != this) SetFocus();
    CRegisterWnd::OnMouseMove(nFlags, point);
}

BOOL CRelationGridCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // Turned towards the user: down, or right with Ctrl.
    const UINT nCode = zDelta < 0 ? SB_LINEDOWN : SB_LINEUP;
    // The flags must be exactly MK_CONTROL: Ctrl with Shift or a mouse button held scrolls
    // vertically. Each message moves one line, whatever the size of zDelta.
    if (nFlags == MK_CONTROL)
        OnHScroll(nCode, 0, nullptr);
    else
        OnVScroll(nCode, 0, nullptr);
    return TRUE;
}

// --- Scrolling ---------------------------------------------------------------

BOOL CRelationGridCtrl::ScrollTarget(int nBar, UINT nSBCode, UINT nPos, int nLine, int nPage,
                                     int& nTarget)
{
    // One switch serves both bars because the left and right codes have the same values as the up
    // and down ones. The target is not limited here; SetScrollPos keeps it within the bar's range.
    // FALSE, as for SB_ENDSCROLL, means that nothing moves.
    nTarget = GetScrollPos(nBar);
    switch (nSBCode)
    {
    case SB_LINEUP:
        nTarget -= nLine;
        return TRUE;
    case SB_LINEDOWN:
        nTarget += nLine;
        return TRUE;
    case SB_PAGEUP:
        nTarget -= nPage;
        return TRUE;
    case SB_PAGEDOWN:
        nTarget += nPage;
        return TRUE;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nTarget = static_cast<int>(nPos);
        return TRUE;
    default:
        return FALSE;
    }
}

void CRelationGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect rc;
    GetClientRect(&rc);
    int nTarget = 0;
    if (!ScrollTarget(SB_VERT, nSBCode, nPos, m_nTextHeight, rc.Height(), nTarget)) return;
    // The bar holds the only record of the scroll position, which OnPaint, HitTest and MarkRect
    // read back, so it is set before the repaint is requested.
    SetScrollPos(SB_VERT, nTarget);
    Invalidate(FALSE);
    CRegisterWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CRelationGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CRect rc;
    GetClientRect(&rc);
    int nTarget = 0;
    if (!ScrollTarget(SB_HORZ, nSBCode, nPos, m_nColumnWidth, rc.Width(), nTarget)) return;
    SetScrollPos(SB_HORZ, nTarget);
    Invalidate(FALSE);
    CRegisterWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

// --- Tooltip -----------------------------------------------------------------

BOOL CRelationGridCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_pToolTip && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST &&
        pMsg->message != WM_LBUTTONDBLCLK && pMsg->message != WM_RBUTTONDBLCLK)
    {
        // The message carries the pointer in screen coordinates, while the hot rectangle is in
        // client coordinates.
        CPoint pt = pMsg->pt;
        ScreenToClient(&pt);
        // Leaving the hot rectangle makes the tooltip ask for a new text.
        if (!m_rcToolHot.PtInRect(pt))
        {
            m_pToolTip->Activate(FALSE);
            m_pToolTip->Activate(TRUE);
        }
        m_pToolTip->RelayEvent(pMsg);
    }
    return CRegisterWnd::PreTranslateMessage(pMsg);
}

BOOL CRelationGridCtrl::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTTDISPINFO*>(pNMHDR);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // PtInRect leaves out the right and bottom edges, so the pointer may move 3 pixels left or up,
    // but 2 right or down, before the tip is renewed.
    m_rcToolHot.SetRect(pt.x - 3, pt.y - 3, pt.x + 3, pt.y + 3);
    int nColumn = -1, nRow = -1;
    HitTest(pt, nColumn, nRow);
    if (nColumn >= 0 && nRow >= 0)
    {
        // At most 79 bytes and the terminator, never half a character.
        const CString strTip = Utf8CutBytes(GetRowTitle(nRow) + " --- " + GetColumnTitle(nColumn),
                                            static_cast<int>(sizeof(pInfo->szText)) - 1);
        // The length excludes the terminator, so one more byte is copied; the cut to one less than
        // szText leaves room for it.
        std::memcpy(pInfo->szText, strTip.GetString(), static_cast<size_t>(strTip.GetLength()) + 1);
        pInfo->lpszText = pInfo->szText;
    }
    *pResult = 0;
    return TRUE;
}

// --- Archive -----------------------------------------------------------------

void CRelationGridCtrl::Serialize(CArchive& ar)
{
    // Loading reads the fields in the order they are stored here: font name, size, row titles,
    // column titles, then the cells, each group led by its count. A change to one side needs the
    // same change to the other.
    if (ar.IsStoring())
    {
        ar << m_strFontName;
        ar << m_nTextSize;
        ar << static_cast<int>(m_lstRows.GetCount());
        for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
            ar << m_lstRows.GetNext(pos);
        ar << static_cast<int>(m_lstColumns.GetCount());
        for (POSITION pos = m_lstColumns.GetHeadPosition(); pos;)
            ar << m_lstColumns.GetNext(pos);
        ar << static_cast<int>(m_arrCells.GetSize());
        for (INT_PTR i = 0; i < m_arrCells.GetSize(); ++i)
        {
            const CByteArray* pCells = RowCells(static_cast<int>(i));
            ar << static_cast<int>(pCells->GetSize());
            if (pCells->GetSize() > 0)
                ar.Write(pCells->GetData(), static_cast<UINT>(pCells->GetSize()));
        }
        return;
    }

    // Loading replaces the grid, so the old cells and titles go first; the loops below only
    // append.
    DeleteCells();
    m_lstRows.RemoveAll();
    m_lstColumns.RemoveAll();
    ar >> m_strFontName;
    ar >> m_nTextSize;
    CString strTitle;
    for (int n = ReadCount(ar); n > 0; --n)
    {
        ar >> strTitle;
        m_lstRows.AddTail(strTitle);
    }
    for (int n = ReadCount(ar); n > 0; --n)
    {
        ar >> strTitle;
        m_lstColumns.AddTail(strTitle);
    }
    for (int n = ReadCount(ar); n > 0; --n)
    {
        // Each row brings its own length, which is not compared with the number of columns. That
        // is why GetCell and ToggleCell check the row's own size.
        const int nCells = ReadCount(ar);
        // Held by a unique_ptr until it is complete, so a short read that throws frees the row;
        // release then hands it to m_arrCells, whose rows DeleteCells frees.
        auto pCells = std::make_unique<CByteArray>();
        pCells->SetSize(nCells);
        if (nCells > 0 &&
            ar.Read(pCells->GetData(), static_cast<UINT>(nCells)) != static_cast<UINT>(nCells))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        m_arrCells.Add(pCells.release());
    }
    if (GetSafeHwnd())
    {
        // The fonts follow the loaded name and size.
        m_fontRow.DeleteObject();
        m_fontColumn.DeleteObject();
        m_fontMark.DeleteObject();
        Layout();
        Invalidate(FALSE);
    }
}
