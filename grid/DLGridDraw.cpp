// CDLGrid: screen geometry, hit tests, invalidation and painting.
//
// W is the row-number column's width, H the header height and R the row
// height: the row-number column spans x 0..W, the header y 0..H, line n
// (the n-th live row) y H + n*R .. H + (n+1)*R, and screen column k starts
// at W plus the widths of the screen columns before it. The rows are always
// drawn from line 0; a paging subclass refills them from its scroll
// position.
#include "grid/DLGrid.h"

#include "common/LanguageTable.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "ui/graphics/MemoryDC.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Captions and cells are data: one line, centred between the grid lines,
// an '&' is a character of the text, and a text wider than its column
// keeps its start and ends in an ellipsis.
constexpr UINT kCellTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

// A figure is never shown with digits dropped: one wider than its box is
// shown as "###", as spreadsheets do (fewer marks in a box too narrow even
// for those).
CString FigureThatFits(CDC* pDC, const CString& strFigure, int nWidth)
{
    // The width is measured in the font selected in pDC, so the caller must have the font it will
    // draw with selected; DrawRows runs with m_fontNormal from DrawGrid. A figure exactly as wide
    // as the box still fits.
    if (pDC->GetTextExtent(strFigure).cx <= nWidth) return strFigure;
    CString strMarks = "###";
    // One mark always remains, even in a box narrower than that mark, so a hidden figure never
    // looks like an empty cell.
    while (strMarks.GetLength() > 1 && pDC->GetTextExtent(strMarks).cx > nWidth)
        strMarks = strMarks.Left(strMarks.GetLength() - 1);
    return strMarks;
}

// A sort arrow: the triangle filled red with a dark red edge.
void FillSortArrow(CDC* pDC, const POINT (&pts)[3])
{
    CPen pen(PS_SOLID, 1, RGB(128, 0, 0));
    CBrush brush(RGB(255, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(pts, 3);
    // The old brush and pen go back before the local ones are destroyed, because GDI does not
    // delete an object that is still selected in a DC.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

} // namespace

// ---------------------------------------------------------------- geometry

CString CDLGrid::ShownText(const CString& strCell)
{
    // A cell keeps the stored code; the code of every work procedure is
    // shown as its name in the user's language.
    return WorkProcedureName(strCell);
}

// Applies the same code-to-name step as DrawRows but returns the whole text, while DrawRows cuts
// it at the first line feed.
CString CDLGrid::GetShownCellText(int nRow, int nCol) const
{
    return ShownText(GetCellText(nRow, nCol));
}

// k may equal the number of screen columns; the result is then the last column's right border,
// which the painting code relies on. With W = 30 and widths 80 and 50, k = 0, 1, 2 gives 30, 110,
// 160.
int CDLGrid::GetScreenColumnLeft(int k) const
{
    int x = m_nRowNumWidth;
    for (int i = 0; i < k; ++i)
        x += GetColumnWidth(GetFieldOfScreenColumn(i));
    return x;
}

CRect CDLGrid::GetCellRect(int nRow, int nCol) const
{
    const int nLine = GetRowLine(nRow);
    const int k = GetScreenIndexOfField(nCol);
    // An empty rectangle means the cell has no place on screen, and callers test for that. The
    // order of the tests matters: m_fields[nCol] is read only after k has proved not to be
    // negative.
    if (nLine < 0 || k < 0 || m_fields[nCol].IsHidden) return CRect(0, 0, 0, 0);
    const int left = GetScreenColumnLeft(k);
    const int top = kHeaderHeight + nLine * kRowHeight;
    return CRect(left, top, left + m_fields[nCol].FieldWidth, top + kRowHeight);
}

// The rectangle runs to the client's right edge, not to the last column, and leaves out the
// row-number column; InvalidateRow adds that column itself.
CRect CDLGrid::GetRowRect(int nRow) const
{
    const int nLine = GetRowLine(nRow);
    if (nLine < 0) return CRect(0, 0, 0, 0);
    CRect rcClient;
    if (m_hWnd) GetClientRect(&rcClient);
    const int top = kHeaderHeight + nLine * kRowHeight;
    return CRect(m_nRowNumWidth, top, rcClient.right, top + kRowHeight);
}

CRect CDLGrid::GetCurCellRect() const
{
    CRect rc = GetCellRect(m_nCurRow, m_nCurCol);
    // An empty rectangle is returned untouched, since the insets below would turn it into (1, 1,
    // -1, 0).
    if (rc.IsRectEmpty()) return rc;
    // The insets keep the fill off the grid lines. The bottom needs none, because a rectangle's
    // bottom is exclusive and the next row line lies exactly on it: a cell 110..160 by 40..60
    // gives 111..159 by 41..60.
    return CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom);
}

CRect CDLGrid::GetCurHeaderRect() const
{
    const int k = GetScreenIndexOfField(m_nCurCol);
    if (k < 0 || m_fields[m_nCurCol].IsHidden) return CRect(0, 0, 0, 0);
    const int left = GetScreenColumnLeft(k);
    // The height reaches one pixel into the line under the header; DrawBackground fills the body
    // after this rectangle, and DrawLinesAndHeader then draws that line.
    return CRect(left + 1, 1, left + m_fields[m_nCurCol].FieldWidth - 1, kHeaderHeight + 1);
}

CRect CDLGrid::GetBodyRect() const
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    rc.left = m_nRowNumWidth;
    rc.top = kHeaderHeight;
    return rc;
}

int CDLGrid::GetPageRowCount() const
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    // Counts whole rows only: a header of 20, rows of 18 and a client height of 100 give 80 / 18 =
    // 4, although DrawRows also paints the part of a fifth row. A window lower than its header
    // gives 0.
    const int n = (rc.Height() - kHeaderHeight) / kRowHeight;
    return n > 0 ? n : 0;
}

int CDLGrid::GetTotalWidth() const
{
    // The extra pixel is the last column's right border line. The sum covers all columns not
    // hidden, wherever the grid is scrolled: W = 30 with widths 80 and 50 gives 161.
    int w = m_nRowNumWidth + 1;
    for (const CDLGridField& field : m_fields)
        if (!field.IsHidden) w += field.FieldWidth;
    return w;
}

int CDLGrid::GetLastVisibleColumn(int nFirst) const
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    const int nCount = GetVisibleColumnCount();
    int x = m_nRowNumWidth;
    // If not even column nFirst fits, the result stays nFirst - 1, so callers must be ready for a
    // value below the one they passed. A column whose right edge equals the client's right edge
    // counts as fitting.
    int nLast = nFirst - 1;
    for (int k = nFirst; k < nCount; ++k)
    {
        x += GetColumnWidth(GetFieldOfVisibleColumn(k));
        if (x > rc.right) break;
        nLast = k;
    }
    return nLast;
}

// Walks back from the last column to find the leftmost one from which all the rest fit. With W =
// 30, a client width of 200 and widths 80, 50, 100, the edges are 130, 180 and then 260, so the
// answer is 1.
int CDLGrid::GetFirstColumnForEnd() const
{
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    const int nCount = GetVisibleColumnCount();
    int nWidth = 0;
    int nFirst = nCount;
    for (int k = nCount - 1; k >= 0; --k)
    {
        nWidth += GetColumnWidth(GetFieldOfVisibleColumn(k));
        if (m_nRowNumWidth + nWidth > rc.right) break;
        nFirst = k;
    }
    // When the last column alone is too wide it is still returned, so the end can be reached; with
    // no columns the result is 0.
    return nFirst < nCount ? nFirst : (nCount > 0 ? nCount - 1 : 0);
}

// ------------------------------------------------------------ hit testing

void CDLGrid::HitTestCell(int x, int y, int& nLine, int& nScreenCol) const
{
    // The results share one code: -1 is the header for nLine and the row-number column for
    // nScreenCol, and -2 is a place outside the grid's cells. Values from 0 up are a line and a
    // screen column.
    if (x < 0 || y < 0)
    {
        nLine = nScreenCol = -2;
        return;
    }
    if (y < kHeaderHeight)
        nLine = -1;
    else
    {
        nLine = (y - kHeaderHeight) / kRowHeight;
        if (nLine > GetLiveRowCount()) nLine = -2;
    }
    const int dx = x - m_nRowNumWidth;
    if (dx < 1)
    {
        nScreenCol = -1;
        return;
    }
    // A column's right border pixel belongs to it.
    int right = 0;
    const int nCount = GetScreenColumnCount();
    for (int k = 0; k < nCount; ++k)
    {
        // With widths 80 and 50, dx 1..80 is column 0 and 81..130 is column 1. A column of zero
        // width is never hit, since its right edge has already been passed.
        right += GetColumnWidth(GetFieldOfScreenColumn(k));
        if (dx <= right)
        {
            nScreenCol = k;
            return;
        }
    }
    nScreenCol = -2;
}

int CDLGrid::HitTestBorder(int x, int y, int& nScreenCol) const
{
    // Returns 4 on a row line, 5 on a column's right border with nScreenCol set, and 0 elsewhere.
    // Row lines are tested first, so where the two cross the answer is 4 and nScreenCol stays -1.
    nScreenCol = -1;
    CRect rc;
    if (m_hWnd) GetClientRect(&rc);
    for (int yLine = kHeaderHeight; yLine <= rc.bottom; yLine += kRowHeight)
    {
        if (yLine + kRowHeight == rc.bottom) continue; // not drawn either
        if (y >= yLine - 1 && y < yLine + 1) return 4;
    }
    int xEdge = m_nRowNumWidth;
    const int nCount = GetScreenColumnCount();
    for (int k = 0; k < nCount; ++k)
    {
        // The width is added before the test, so the row-number column's own edge is never
        // reported. The hit zone is two pixels: for a border at 110, x 109 and 110.
        xEdge += GetColumnWidth(GetFieldOfScreenColumn(k));
        if (x >= xEdge - 1 && x < xEdge + 1)
        {
            nScreenCol = k;
            return 5;
        }
    }
    return 0;
}

// ---------------------------------------------------------- invalidation

void CDLGrid::InvalidateInParents(const CRect& rc)
{
    if (!m_hWnd || rc.IsRectEmpty()) return;
    InvalidateRect(&rc, FALSE);
    CRect rcScreen = rc;
    ClientToScreen(&rcScreen);
    for (CWnd* pAncestor = GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
    {
        CRect rcHere = rcScreen;
        pAncestor->ScreenToClient(&rcHere);
        pAncestor->InvalidateRect(&rcHere, FALSE);
        // The test comes after the invalidation, so the top-level window is included and the walk
        // ends there. Without it the walk could go on to an owner window, which Windows returns as
        // the parent of a popup.
        if (!(pAncestor->GetStyle() & WS_CHILD)) break;
    }
}

void CDLGrid::InvalidateCell(int nRow, int nCol)
{
    InvalidateInParents(GetCellRect(nRow, nCol));
}

void CDLGrid::InvalidateRow(int nRow)
{
    CRect rc = GetRowRect(nRow);
    // This test must come before the inflation: an empty rectangle grown by 4 would become (-4,
    // -4, 4, 4) and repaint the grid's corner for a row that is not shown.
    if (rc.IsRectEmpty()) return;
    rc.left = 0;
    // The current row's frame is drawn on the row's lower line and just past the last column,
    // outside the row's own rectangle, so the margin is needed to repaint it.
    rc.InflateRect(4, 4);
    InvalidateInParents(rc);
}

void CDLGrid::InvalidateBody()
{
    InvalidateInParents(GetBodyRect());
}

// --------------------------------------------------------------- painting

BOOL CDLGrid::OnEraseBkgnd(CDC* pDC)
{
    // With the off-screen bitmap DrawGrid paints the background itself, and erasing the window
    // first would only flicker.
    if (m_bOffscreen) return FALSE;
    return CRegisterWnd::OnEraseBkgnd(pDC);
}

void CDLGrid::OnPaint()
{
    CPaintDC paint(this);
    if (m_bOffscreen)
    {
        CMemoryDC dc(paint.GetSafeHdc(), CRect(0, 0, 0, 0), m_bmpOffscreen);
        DrawGrid(&dc);
    }
    else
        DrawGrid(&paint);
}

void CDLGrid::DrawGrid(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CFont* pOldFont = pDC->SelectObject(&m_fontNormal);

    char szNumber[32];
    // The row-number column is sized for the last whole line's number: 20 lines on a base of 980
    // measure "1000". This comes before any drawing because all column positions start from
    // m_nRowNumWidth, and hit tests use the value left by the last paint.
    std::snprintf(szNumber, sizeof szNumber, "%d", GetPageRowCount() + m_nRowNumberBase);
    CRect rcText(0, 0, 0, 0);
    pDC->DrawText(szNumber, -1, &rcText, DT_CALCRECT);
    // Two pixels on each side, matching the box DrawRows uses for the number.
    m_nRowNumWidth = rcText.Width() + 2 * 2;

    // The order matters: the fills would cover the lines, and the rows lay selection, frame and
    // text over both.
    DrawBackground(pDC, rcClient);
    DrawLinesAndHeader(pDC, rcClient);
    DrawRows(pDC, rcClient);

    UpdateVScrollBar();
    UpdateHScrollBar();
    pDC->SelectObject(pOldFont);
}

void CDLGrid::DrawBackground(CDC* pDC, const CRect& rcClient)
{
    const int W = m_nRowNumWidth;
    // The header band ends with the last column; right of it the grid is
    // bare background, header row included, so it reads as no column.
    const int nColumnsRight = GetScreenColumnLeft(GetScreenColumnCount());
    if (!pDC->IsPrinting())
    {
        pDC->FillSolidRect(CRect(0, 0, std::min<int>(nColumnsRight, rcClient.right), kHeaderHeight),
                           kHeaderColor);
        pDC->FillSolidRect(CRect(0, 0, W, rcClient.bottom), kHeaderColor);
    }
    else
        pDC->Rectangle(&rcClient);

    // A current row of -1 means the current position is in the header, so the caption's box is
    // coloured instead of a cell.
    if (m_nCurRow == -1 && m_nCurCol >= 0 && m_nCurCol < GetFieldCount())
        pDC->FillSolidRect(GetCurHeaderRect(), kCurCellColor);

    pDC->FillSolidRect(CRect(W, kHeaderHeight, rcClient.right, rcClient.bottom), kBodyColor);
    // The pixel at nColumnsRight is left for the last column's border line: columns ending at 160
    // make this fill start at 161.
    if (!pDC->IsPrinting() && nColumnsRight + 1 < rcClient.right)
        pDC->FillSolidRect(CRect(nColumnsRight + 1, 0, rcClient.right, kHeaderHeight), kBodyColor);

    // Editable columns are white as far as rows exist (deleted ones too).
    int bottom = kHeaderHeight + GetRowCount() * kRowHeight;
    if (bottom > rcClient.bottom) bottom = rcClient.bottom;
    // Each fill starts right of the column's left line and covers its right border pixel, which
    // DrawLinesAndHeader draws again afterwards.
    int left = W + 1;
    for (int k = 0; k < GetScreenColumnCount() && left < rcClient.right; ++k)
    {
        const int nCol = GetFieldOfScreenColumn(k);
        const int nWidth = GetColumnWidth(nCol);
        if (IsColumnEditable(nCol))
            pDC->FillSolidRect(CRect(left, kHeaderHeight, left + nWidth, bottom), kEditableColor);
        left += nWidth;
    }
}

void CDLGrid::DrawLinesAndHeader(CDC* pDC, const CRect& rcClient)
{
    const int W = m_nRowNumWidth;
    CFont* pOldFont = pDC->SelectObject(&m_fontBold);
    CPen pen(PS_SOLID, 1, kLineColor);
    CPen* pOldPen = pDC->SelectObject(&pen);

    // Row lines run to the last column's right border and no further.
    const int nLinesRight =
        std::min<int>(GetScreenColumnLeft(GetScreenColumnCount()), rcClient.right);
    for (int y = kHeaderHeight; y <= rcClient.bottom; y += kRowHeight)
    {
        // HitTestBorder skips the same line, so the two conditions must change together. With a
        // header of 20, rows of 20 and a client bottom of 100, the line at 80 is left out.
        if (y + kRowHeight == rcClient.bottom) continue;
        pDC->MoveTo(0, y);
        pDC->LineTo(nLinesRight, y);
    }
    if (!pDC->IsPrinting())
    {
        pDC->MoveTo(W, 0);
        pDC->LineTo(W, rcClient.bottom);
    }
    int x = W;
    for (int k = 0; k < GetScreenColumnCount(); ++k)
    {
        x += GetColumnWidth(GetFieldOfScreenColumn(k));
        if (x > rcClient.right) break;
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, rcClient.bottom);
    }

    // Transparent text keeps the fills beneath it visible. The mode is not reset here, so it also
    // holds for the cell text in DrawRows.
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    int left = W;
    for (int k = 0; k < GetScreenColumnCount() && left < rcClient.right; ++k)
    {
        const int nCol = GetFieldOfScreenColumn(k);
        const int right = left + GetColumnWidth(nCol);
        // A caption stands as its column's cells do, clear of the sort
        // arrow, and one too wide for the column ends in an ellipsis.
        CRect rcCaption(left + 2, 1, right - 2, kHeaderHeight);
        if (nCol == m_nSortCol) rcCaption.right -= kSortArrowRoom;
        if (rcCaption.right > rcCaption.left)
            pDC->DrawText(m_fields[nCol].FieldCaption, &rcCaption,
                          GetColumnAlignment(nCol) | kCellTextFormat);
        if (nCol == m_nSortCol)
        {
            // The box is 10 by 6 pixels at fixed heights that do not follow kHeaderHeight. For a
            // right border of 110 it spans x 98..108, and the arrow's tip stands at 103.
            const CRect rcBox(right - 12, 9, right - 2, 15);
            if (m_bSortAsc)
                DrawSortArrowUp(pDC, rcBox);
            else
                DrawSortArrowDown(pDC, rcBox);
        }
        left = right;
    }

    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
}

void CDLGrid::DrawSortArrowUp(CDC* pDC, const CRect& rcBox)
{
    const POINT pts[3] = {{(rcBox.left + rcBox.right) / 2, rcBox.top},
                          {rcBox.right, rcBox.bottom},
                          {rcBox.left, rcBox.bottom}};
    FillSortArrow(pDC, pts);
}

void CDLGrid::DrawSortArrowDown(CDC* pDC, const CRect& rcBox)
{
    const POINT pts[3] = {{rcBox.left, rcBox.top},
                          {rcBox.right, rcBox.top},
                          {(rcBox.left + rcBox.right) / 2, rcBox.bottom}};
    FillSortArrow(pDC, pts);
}

void CDLGrid::DrawRows(CDC* pDC, const CRect& rcClient)
{
    const int W = m_nRowNumWidth;
    // The selection and the current row's frame end with the last column
    // shown, also when the grid is scrolled sideways.
    const int nTotalWidth = GetScreenColumnLeft(GetScreenColumnCount()) + 1;
    pDC->SetBkColor(kBodyColor);
    CPen framePen(PS_SOLID, 1, kFrameColor);

    for (int nLine = 0;; ++nLine)
    {
        const int top = kHeaderHeight + nLine * kRowHeight;
        // A row cut by the bottom edge is still drawn as long as its text would start inside the
        // client area.
        if (top + kTextTop > rcClient.bottom) break;
        const int nRow = GetRowOfLine(nLine);
        if (nRow < 0) break;
        const CDLGridRow& row = *m_rows[nRow];

        char szNumber[32];
        std::snprintf(szNumber, sizeof szNumber, "%d", m_nRowNumberBase + nLine + 1);
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        CRect rcNumber(2, top + 1, W - 2, top + kRowHeight);
        pDC->DrawText(szNumber, -1, &rcNumber, DT_CENTER | kCellTextFormat);

        COLORREF crText = GetSysColor(COLOR_WINDOWTEXT);
        if (row.IsSelected())
        {
            // The fill covers the column lines within the row but stays between its row lines, so
            // it also spares the lower edge of a frame drawn for the row above.
            pDC->FillSolidRect(CRect(W + 1, top + 1, nTotalWidth, top + kRowHeight),
                               kSelectedColor);
            crText = GetSysColor(COLOR_WINDOW);
            pDC->SetBkColor(kSelectedColor);
        }
        else
            pDC->SetBkColor(GetSysColor(COLOR_WINDOW));

        if (nRow == m_nCurRow)
        {
            // Filled after the selection, so the current cell stands out in a selected row; its
            // text is therefore drawn in the normal text colour further down.
            if (IsCurCellValid())
                pDC->FillSolidRect(GetCurCellRect(), IsColumnEditable(m_nCurCol)
                                                         ? GetSysColor(COLOR_WINDOW)
                                                         : kCurCellColor);
            CPen* pOldPen = pDC->SelectObject(&framePen);
            const POINT frame[5] = {{W, top},
                                    {nTotalWidth, top},
                                    {nTotalWidth, top + kRowHeight},
                                    {W, top + kRowHeight},
                                    {W, top + 2}};
            pDC->Polyline(frame, 5);
            pDC->SelectObject(pOldPen);
        }

        int left = W;
        for (int k = 0; k < GetScreenColumnCount(); ++k)
        {
            const int nCol = GetFieldOfScreenColumn(k);
            if (nCol < 0 || left + 2 > rcClient.right) break;
            const int right = left + GetColumnWidth(nCol);
            // A row may hold fewer cells than there are fields; the missing ones stay blank and
            // the next column still starts in its place.
            if (CanDrawCellText(nRow, nCol) && nCol < row.arrCells.GetSize())
            {
                CString strText = ShownText(row.arrCells[nCol]);
                const int nBreak = strText.Find('\n');
                if (nBreak >= 0) strText = strText.Left(nBreak);
                const UINT nAlign = GetColumnAlignment(nCol);
                const bool bCurrent = nRow == m_nCurRow && nCol == m_nCurCol;
                pDC->SetTextColor(bCurrent ? GetSysColor(COLOR_WINDOWTEXT) : crText);
                CRect rcCell(left + kTextSide, top + 1, right - kTextSide, top + kRowHeight);
                // This replaces a figure that is too wide before DrawText sees it; otherwise the
                // ellipsis format would cut digits and leave a wrong-looking number.
                if (IsNumericFieldType(m_fields[nCol].FieldType))
                    strText = FigureThatFits(pDC, strText, rcCell.Width());
                pDC->DrawText(strText, &rcCell, nAlign | kCellTextFormat);
            }
            left = right;
        }
    }
}

void CDLGrid::DrawTrackLine(int x)
{
    if (x < 0) return;
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    // R2_NOT inverts the pixels, so a second call with the same x removes the line. Callers must
    // pair the calls, with no repaint of that strip in between; a negative x stands for no line.
    const int nOld = dc.SetROP2(R2_NOT);
    dc.MoveTo(x, 0);
    dc.LineTo(x, rc.bottom);
    dc.SetROP2(nOld);
}
