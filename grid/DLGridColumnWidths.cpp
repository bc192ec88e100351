// CDLGrid: column widths from content. A list opens with the widths its
// code gave; once rows are loaded, each column still at that width takes
// the width of its caption or of its widest cell among those rows, so a
// short code column is not cut and a wide one holds no empty space. The
// user's own widths (dragged, or restored from the saved column state) are
// never replaced. A number column grows, whenever its rows change, to its
// widest figure on the rows shown, so no figure is cut.
#include "grid/DLGrid.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"

#include <algorithm>

namespace
{

// The width of the text up to its first line feed, as a cell draws it.
int FirstLineWidth(CDC& dc, const CString& str)
{
    const int nBreak = str.Find('\n');
    const CString strLine = nBreak >= 0 ? str.Left(nBreak) : str;
    return strLine.IsEmpty() ? 0 : dc.GetTextExtent(strLine).cx;
}

} // namespace

void CDLGrid::FitColumnsToContent()
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(&m_fontNormal);
    const int nLines = GetPageRowCount();
    BOOL bChanged = FALSE;
    for (int nCol = 0; nCol < GetFieldCount(); ++nCol)
    {
        CDLGridField& field = m_fields[nCol];
        if (field.IsHidden || field.WidthSource != ColumnWidthSource::Default ||
            field.FieldWidth <= kCollapsedWidth)
            continue;

        dc.SelectObject(&m_fontBold);
        int nWidth = FirstLineWidth(dc, field.FieldCaption) + kSortArrowRoom;
        dc.SelectObject(&m_fontNormal);
        BOOL bMeasuredRows = FALSE;
        for (int nLine = 0; nLine < nLines; ++nLine)
        {
            const int nRow = GetRowOfLine(nLine);
            if (nRow < 0) break;
            bMeasuredRows = TRUE;
            const CDLGridRow& row = *m_rows[nRow];
            if (nCol < row.arrCells.GetSize())
                nWidth = std::max(nWidth, FirstLineWidth(dc, row.arrCells[nCol]));
        }
        nWidth = std::clamp(nWidth + kFitPadding, kMinFitWidth, kMaxFitWidth);
        if (nWidth != field.FieldWidth) bChanged = TRUE;
        field.FieldWidth = nWidth;
        if (bMeasuredRows) field.WidthSource = ColumnWidthSource::Content;
    }
    dc.SelectObject(pOldFont);
    if (WidenNumberColumns(dc)) bChanged = TRUE;
    if (bChanged) OnColumnWidthsChanged();
}

void CDLGrid::WidenNumberColumns()
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    if (WidenNumberColumns(dc)) OnColumnWidthsChanged();
}

BOOL CDLGrid::WidenNumberColumns(CDC& dc)
{
    CFont* pOldFont = dc.SelectObject(&m_fontNormal);
    const int nLines = GetPageRowCount();
    BOOL bChanged = FALSE;
    for (int nCol = 0; nCol < GetFieldCount(); ++nCol)
    {
        CDLGridField& field = m_fields[nCol];
        if (!IsNumericFieldType(field.FieldType) || field.IsHidden ||
            field.WidthSource == ColumnWidthSource::Set || field.FieldWidth <= kCollapsedWidth)
            continue;
        int nWidest = 0;
        for (int nLine = 0; nLine < nLines; ++nLine)
        {
            const int nRow = GetRowOfLine(nLine);
            if (nRow < 0) break;
            const CDLGridRow& row = *m_rows[nRow];
            if (nCol < row.arrCells.GetSize())
                nWidest = std::max(nWidest, FirstLineWidth(dc, row.arrCells[nCol]));
        }
        // The figure stands between the cell's sides, with the air a
        // measured column gets.
        if (nWidest == 0 || nWidest + kFitPadding <= field.FieldWidth) continue;
        field.FieldWidth = nWidest + kFitPadding;
        bChanged = TRUE;
    }
    dc.SelectObject(pOldFont);
    return bChanged;
}

void CDLGrid::OnColumnWidthsChanged()
{
    UpdateHScrollBar();
    CRect rcClient;
    GetClientRect(&rcClient);
    InvalidateInParents(rcClient);
    if (IsEditorVisible(m_nCurRow, m_nCurCol)) ShowEditor(m_nCurRow, m_nCurCol, TRUE);
}
