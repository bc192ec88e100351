// CDLDBGrid: the recordset position, the page top, the scroll bar and the
// moves by scroll bar, wheel and keys. Only the page is held in rows, so
// every move sets the page top and refills the page from the recordset.
#include "grid/DLDBGrid.h"

#include "platform/win/wm/WinApi.h"

void CDLDBGrid::MoveToRecord(int n)
{
    WaitFind(); // a running find uses the recordset
    if (!Recordset.IsOpen())
    {
        SetRowNumberBase(0);
        return;
    }
    try
    {
        const BOOL bEmpty = Recordset.IsBOF() && Recordset.IsEOF();
        // A position outside the records goes to the first one and the top.
        if (!bEmpty && n >= 1 && n <= Recordset.GetRecordCount()) Recordset.SetAbsolutePosition(n);
        if (bEmpty || n < 1 || n > Recordset.GetRecordCount() || Recordset.IsBOF() ||
            Recordset.IsEOF())
        {
            if (!bEmpty) Recordset.MoveFirst();
            SetRowNumberBase(0);
        }
    }
    catch (const _com_error&)
    {
        Recordset.MoveFirst();
        SetRowNumberBase(0);
    }
}

void CDLDBGrid::SetTopRow(int n)
{
    if (m_hWnd) SetScrollPos(SB_VERT, n, TRUE);
    if (n != GetTopRow() && m_bModified) CommitCurCell();
    SetRowNumberBase(n);
}

void CDLDBGrid::UpdateVScrollBar()
{
    // Showing or hiding the bar resizes the window, whose size handler
    // comes back here before the style tells the bar is there.
    if (!m_hWnd || m_bInScrollUpdate) return;
    m_bInScrollUpdate = TRUE;
    SetVScrollRange(RecordCount, GetPageRowCount() < RecordCount || GetTopRow() > 0);
    m_bInScrollUpdate = FALSE;
}

int CDLDBGrid::LimitTop(int nTop) const
{
    const int p = GetPageRowCount();
    const int c = RecordCount;
    if (m_bEditable)
    {
        if (nTop > c - p + 1) nTop = c - p + 1;
    }
    else if (nTop + p >= c)
        nTop = c - p;
    if (nTop < 0) nTop = 0;
    return nTop;
}

void CDLDBGrid::ShowCurrentEditor()
{
    ShowEditor(m_nCurRow, m_nCurCol, TRUE);
}

void CDLDBGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(SB_VERT, &si, SIF_ALL);
    int n = si.nPos;
    switch (nSBCode)
    {
    case SB_LINEUP:
        n -= 1;
        break;
    case SB_LINEDOWN:
        n += 1;
        break;
    case SB_PAGEUP:
        n -= static_cast<int>(si.nPage);
        break;
    case SB_PAGEDOWN:
        n += static_cast<int>(si.nPage);
        break;
    case SB_TOP:
        n = si.nMin;
        break;
    case SB_BOTTOM:
        n = si.nMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        n = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    n = LimitTop(n);
    if (n > si.nMax) n = si.nMax - 1;
    if (n < 0) n = 0;
    SetScrollPos(SB_VERT, n, FALSE);
    if (nSBCode == SB_ENDSCROLL)
    {
        ValidateCell(m_nCurRow, m_nCurCol);
        SetTopRow(n);
        FillPage();
        ShowCurrentEditor();
    }
    // The plain window's handling: CDLGrid's would move its own rows.
    CRegisterWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CDLDBGrid::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const int nTop = LimitTop(GetTopRow() - zDelta / 120 * 3);
    if (nTop != GetTopRow())
    {
        ValidateCell(m_nCurRow, m_nCurCol);
        SetScrollPos(SB_VERT, nTop, TRUE);
        SetTopRow(nTop);
        FillPage();
        ShowCurrentEditor();
    }
    return TRUE;
}

void CDLDBGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const int p = GetPageRowCount();
    const int c = RecordCount;
    int nTop = GetTopRow();
    switch (nChar)
    {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
        ValidateCell(m_nCurRow, m_nCurCol);
        if (nChar == VK_PRIOR)
            nTop -= p;
        else if (nChar == VK_NEXT)
        {
            nTop += p;
            const int nLast = m_bEditable ? c - p + 1 : c - p;
            if (nTop > nLast) nTop = nLast;
        }
        else if (nChar == VK_END)
            nTop = c - p;
        else
            nTop = 0;
        if (nTop < 0) nTop = 0;
        SetTopRow(nTop);
        FillPage();
        ShowCurrentEditor();
        return;
    case VK_UP:
        // The moves scroll and refill by themselves; a refill after them
        // would drop the row a move down on the last record added.
        MoveUp();
        return;
    case VK_DOWN:
        MoveDown();
        return;
    default:
        break;
    }
    CDLGrid::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CDLDBGrid::IsLastRow(int nRow)
{
    return GetNextLiveRow(nRow) < 0 && GetTopRow() + nRow >= RecordCount - 1;
}

int CDLDBGrid::GetMaxRows()
{
    return RecordCount;
}

void CDLDBGrid::SetMaxRows(int)
{
    m_nMaxRows = RecordCount;
}

void CDLDBGrid::ScrollDown(int n)
{
    SetTopRow(GetTopRow() + n);
    FillPage();
}

void CDLDBGrid::ScrollUp(int n)
{
    const int nTop = GetTopRow() - n;
    SetTopRow(nTop < 0 ? 0 : nTop);
    FillPage();
}

BOOL CDLDBGrid::ScrollToRecord(int i)
{
    const int p = GetPageRowCount();
    const int c = RecordCount;
    if (i < 0 || c <= 0 || p <= 0 || i > c - 1) return FALSE;
    const int nTop = GetTopRow();
    if (i < nTop || i > nTop + p - 1)
    {
        int nNew = i + p < c ? i : c - p;
        if (nNew < 0) nNew = 0;
        SetTopRow(nNew);
        FillPage();
    }
    return TRUE;
}

void CDLDBGrid::MoveDown()
{
    ValidateCell(m_nCurRow, m_nCurCol);
    int nRow = m_nCurRow;
    int nCol = m_nCurCol;
    const BOOL bShowsLast = IsValidRow(nRow) && GetTopRow() + nRow >= RecordCount - 1;
    if (!bShowsLast)
    {
        if (!IsValidRow(nRow))
            nRow = GetNextLiveRow(-1);
        else if (GetNextLiveRow(nRow) < 0)
            ScrollDown(1); // the row index stays: it now shows the next record
        else
            nRow = GetNextLiveRow(nRow);
        if (nRow < 0) return;
    }
    else
    {
        if (!m_bEditable) return;
        if (IsRowBlank(nRow))
        {
            SetCurCell(nRow, GetFirstVisibleField());
            ShowCurrentEditor();
            return;
        }
        if (!AddRow()) return;
        nRow = GetRowCount() - 1;
        nCol = GetFirstVisibleField();
    }
    SetCurCell(nRow, nCol);
    ShowCurrentEditor();
}

void CDLDBGrid::MoveUp()
{
    int nRow = m_nCurRow;
    const int nCol = m_nCurCol;
    if (nRow <= 0 && GetTopRow() > 0)
    {
        ScrollUp(1);
        nRow = nRow < 0 ? 0 : nRow;
    }
    else
    {
        ValidateCell(m_nCurRow, m_nCurCol);
        nRow = GetPrevLiveRow(nRow);
        if (nRow < 0) nRow = 0;
    }
    SetCurCell(nRow, nCol);
    ShowCurrentEditor();
}
