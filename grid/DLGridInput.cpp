// CDLGrid: the mouse, the keyboard, the current cell and its moves.
#include "grid/DLGrid.h"
#include "grid/GridInPlaceEdit.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/wm/Cursor.h"
#include "ui/controls/PrintEdit.h"

namespace
{

// Turns mouse and key messages into moves of the current cell, row selection and column resizing.
// A WM_KEYDOWN meets PreTranslateMessage before the focused editor gets it; the arrow and Tab keys
// taken there go to OnKeyDown and on to a Move method, which picks a target and hands it to
// SetCurCell. SetCurCell commits the old cell through ValidateCell, and only if that succeeds sets
// m_nCurRow and m_nCurCol and lets BeginEdit open the new cell's editor. A column drag lives in
// m_nMouseMode, m_ptPress and m_nTrackX from button down to button up.
bool IsCtrlDown(UINT nFlags)
{
    return (nFlags & MK_CONTROL) != 0;
}

} // namespace

// ------------------------------------------------------------------ mouse

void CDLGrid::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Kept for OnLButtonUp, which finds the dragged column and the distance from this point.
    m_ptPress = point;
    int nBorderCol = -1;
    if (HitTestBorder(point.x, point.y, nBorderCol) == 5)
    {
        // The capture keeps the drag's mouse messages coming when the pointer leaves the window.
        // Returning before SetFocus leaves the current cell and its editor as they are.
        m_nMouseMode = 5;
        SetCapture();
        return;
    }
    SetFocus();

    // Line -1 is the header and column -1 the row header; anything lower fails the test below.
    int nLine = -2, k = -2;
    HitTestCell(point.x, point.y, nLine, k);
    int nRow = nLine >= 0 ? GetRowOfLine(nLine) : -1;
    const bool bValid =
        nLine >= -1 && k >= -1 && (nLine == -1 || nRow >= 0) && k < GetScreenColumnCount();
    if (!bValid)
    {
        // Only the first empty line under the last row of an editable grid
        // does something: it adds a row, unless the last row is blank.
        if (!(nLine >= 0 && k >= 0 && m_bEditable)) return;
        ValidateCell(m_nCurRow, m_nCurCol);
        if (GetRowCount() > 0 && IsRowBlank(GetRowCount() - 1))
        {
            ShowEditor(m_nCurRow, GetKeyColumn(), TRUE);
            return;
        }
        if (!AddRow()) return;
        if (nLine >= GetPageRowCount()) SetScrollPos(SB_VERT, 0);
        // From here the click counts as one on the new row, in the column that was hit.
        nRow = GetRowCount() - 1;
    }

    if (nLine == -1)
    {
        if (k == -1)
        {
            // The corner toggles every row's selection.
            for (auto& pRow : m_rows)
                pRow->nFlags ^= 1;
            OnSelectionChanged();
            InvalidateBody();
            ShowEditor(m_nCurRow, m_nCurCol, FALSE);
            SetCurCell(-1, -1);
        }
        else
        {
            const int nCol = GetFieldOfScreenColumn(k);
            if (!m_bEditable) AdvanceSortState(nCol);
            // Invalidated on both sides of SetCurCell, because the header cell of the current
            // column is another one after the move.
            InvalidateInParents(GetCurHeaderRect());
            SetCurCell(-1, nCol);
            InvalidateInParents(GetCurHeaderRect());
        }
    }
    else if (k == -1)
    {
        if (!IsCtrlDown(nFlags))
        {
            SetCurCell(nRow, m_nCurCol);
            for (int i = 0; i < GetRowCount(); ++i)
                if (i != nRow && m_rows[i]->IsSelected()) SelectRow(i, FALSE);
        }
        // Flipped, not set: the loop above leaves this row out, so a second plain press on the
        // same row header deselects it again.
        m_rows[nRow]->nFlags ^= 1;
        OnSelectionChanged();
        InvalidateRow(nRow);
        // SetCurCell may just have opened an editor in this row; a press on the row header leaves
        // none open.
        ShowEditor(m_nCurRow, m_nCurCol, FALSE);
    }
    else
    {
        const int nCol = GetFieldOfScreenColumn(k);
        if (IsCtrlDown(nFlags))
        {
            m_rows[nRow]->nFlags ^= 1;
            if (m_rows[nRow]->IsSelected()) OnSelectionChanged();
            InvalidateRow(nRow);
        }
        else
        {
            // Moved before NM_CLICK goes out, so that the parent finds the new cell current when
            // the move was accepted.
            SetCurCell(nRow, nCol);
            ClearSelection();
            NotifyParent(NM_CLICK);
        }
    }
    CRegisterWnd::OnLButtonDown(nFlags, point);
}

// Ends a column drag. The border is looked up again at the press point, not the release point: the
// widths have not changed during the drag, so it gives the same column.
void CDLGrid::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() == this) ReleaseCapture();
    if (m_nMouseMode == 5)
    {
        int k = -1;
        if (HitTestBorder(m_ptPress.x, m_ptPress.y, k) == 5)
        {
            const int nCol = GetFieldOfScreenColumn(k);
            // The old width plus the distance dragged: width 80, pressed at x 200 and released at
            // 230, gives 110. Released at 110 it would be -10, which the next line turns into 2,
            // so the column never vanishes.
            int nWidth = point.x - m_ptPress.x + GetColumnWidth(nCol);
            if (nWidth <= 0) nWidth = 2;
            SetColumnWidth(nCol, nWidth);
        }
        m_ptPress = CPoint(-1, -1);
        m_nTrackX = -1;
        m_nMouseMode = 0;
        // Needs the new width, since the bar's page is the number of columns that fit.
        UpdateHScrollBar();
        CRect rc;
        GetClientRect(&rc);
        InvalidateInParents(rc);
        // The cell's rectangle may have changed, so an open editor is placed anew; a hidden one
        // stays hidden.
        if (IsEditorVisible(m_nCurRow, m_nCurCol)) ShowEditor(m_nCurRow, m_nCurCol, TRUE);
    }
    m_nMouseMode = 0;
    CRegisterWnd::OnLButtonUp(nFlags, point);
}

// Closes the editor of the current cell rather than of the cell hit: the first press of the pair
// has already gone through OnLButtonDown, which normally made them the same.
void CDLGrid::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    SetFocus();
    int nLine = -2, k = -2;
    HitTestCell(point.x, point.y, nLine, k);
    if (nLine < 0 || k < 0 || GetRowOfLine(nLine) < 0 || k >= GetScreenColumnCount()) return;
    ShowEditor(m_nCurRow, m_nCurCol, FALSE);
    NotifyParent(NM_DBLCLK);
    CRegisterWnd::OnLButtonDblClk(nFlags, point);
}

// Makes the cell under the pointer current before the base class handles the press. Unlike the
// left button it leaves the row selection alone.
void CDLGrid::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    int nLine = -2, k = -2;
    HitTestCell(point.x, point.y, nLine, k);
    const int nRow = GetRowOfLine(nLine);
    const int nCol = k >= 0 && k < GetScreenColumnCount() ? GetFieldOfScreenColumn(k) : -1;
    if (nRow >= 0 && nCol >= 0 && !IsCtrlDown(nFlags)) SetCurCell(nRow, nCol);
    CRegisterWnd::OnRButtonDown(nFlags, point);
}

void CDLGrid::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nMouseMode == 5)
    {
        // The call for the old position must come before m_nTrackX is overwritten. OnLButtonUp
        // puts it back to -1 when the drag ends.
        DrawTrackLine(m_nTrackX);
        m_nTrackX = point.x;
        DrawTrackLine(m_nTrackX);
    }
    CRegisterWnd::OnMouseMove(nFlags, point);
}

BOOL CDLGrid::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_nMouseMode == 5)
    {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    // The message carries no point, so the pointer is read and turned into the client coordinates
    // the hit test works in.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int k = -1;
    switch (HitTestBorder(pt.x, pt.y, k))
    {
    case 5:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    case 4:
        return CRegisterWnd::OnSetCursor(pWnd, nHitTest, message);
    default:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
}

// --------------------------------------------------------------- keyboard

void CDLGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
    case VK_LEFT:
        MoveLeft();
        return;
    case VK_UP:
        MoveUp();
        return;
    case VK_RIGHT:
        MoveRight();
        return;
    case VK_DOWN:
        MoveDown();
        return;
    // Comes here only with the focus on the grid itself: PreTranslateMessage does not divert
    // Delete, so inside an editor it still deletes text.
    case VK_DELETE:
        if (m_bEditable) DeleteSelectedRows();
        return;
    default:
        break;
    }
    CRegisterWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Returning TRUE consumes the key, so the window it was meant for does not get it.
BOOL CDLGrid::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || !m_hWnd ||
        (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return CRegisterWnd::PreTranslateMessage(pMsg);

    switch (pMsg->wParam)
    {
    // Delivered straight to its window and reported as handled, so that the base class cannot pass
    // it on to a dialog as Cancel.
    case VK_ESCAPE:
        ::SendMessage(pMsg->hwnd, WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
    {
        // Inside the in-place edit the caret moves until it stands at the
        // edge of the text; only then does the current cell move.
        const bool bInPlace = m_nCurCol >= 0 && m_nCurCol < GetFieldCount() &&
                              m_fields[m_nCurCol].EditType == GridEditInPlace && m_pEdit &&
                              m_pEdit->m_hWnd;
        if (!bInPlace) break;
        const CPoint ptCaret = CWnd::GetCaretPos();
        const LRESULT lChar =
            m_pEdit->SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(ptCaret.x, ptCaret.y));
        // The low word is the character index at the caret. With the text "125", Left leaves the
        // cell at index 0 and Right from index 3 on; in between the edit gets the key.
        const int nIndex = LOWORD(lChar);
        if (pMsg->wParam == VK_LEFT && nIndex == 0)
        {
            OnKeyDown(VK_LEFT, 1, 0);
            return TRUE;
        }
        if (pMsg->wParam == VK_RIGHT && nIndex >= m_pEdit->GetWindowTextLength())
        {
            OnKeyDown(VK_RIGHT, 1, 0);
            return TRUE;
        }
        break;
    }
    // Taken from any editor that is a child of the grid, so a combo or date picker there cannot
    // step its own value with these keys.
    case VK_UP:
    case VK_DOWN:
        OnKeyDown(static_cast<UINT>(pMsg->wParam), 1, 0);
        return TRUE;
    case VK_TAB:
    {
        // Tab and Shift+Tab go from cell to cell of an editable grid; only
        // past its last (first) editable cell does the focus leave the
        // grid, and then with the cell committed.
        if (!m_bEditable || !IsCurCellValid()) break;
        const bool bBack = ::GetKeyState(VK_SHIFT) < 0;
        if (HasTabStopBeyond(bBack))
        {
            OnKeyDown(bBack ? VK_LEFT : VK_RIGHT, 1, 0);
            return TRUE;
        }
        // A refused commit eats the Tab, which keeps the focus in the grid.
        if (!ValidateCell(m_nCurRow, m_nCurCol)) return TRUE;
        break;
    }
    default:
        break;
    }
    return CRegisterWnd::PreTranslateMessage(pMsg);
}

// Must agree with MoveLeft and MoveRight: a TRUE here for a move they would not make swallows the
// Tab and traps the focus. It looks at the rest of the row, then for a live row on that side, then
// at whether Right would add a row.
BOOL CDLGrid::HasTabStopBeyond(bool bBack) const
{
    for (int nCol = m_nCurCol + (bBack ? -1 : 1); nCol >= 0 && nCol < GetFieldCount();
         nCol += bBack ? -1 : 1)
        if (IsColumnStop(nCol)) return TRUE;
    if ((bBack ? GetPrevLiveRow(m_nCurRow) : GetNextLiveRow(m_nCurRow)) >= 0) return TRUE;
    // Past the last cell of a last line that holds something, Tab goes on
    // to a new line as the Right arrow does; only a line still without key
    // and first cell lets the focus leave the grid.
    return !bBack && m_bEditable && IsValidRow(m_nCurRow) &&
           !(GetCellText(m_nCurRow, GetKeyColumn()).IsEmpty() &&
             GetCellText(m_nCurRow, GetFirstVisibleField()).IsEmpty());
}

// ---------------------------------------------------- current cell, moves

int CDLGrid::SetCurCell(int nRow, int nCol)
{
    // A row out of range becomes -1, no row; the column is taken as given.
    if (nRow < -1 || nRow >= GetRowCount()) nRow = -1;
    const bool bRowChanged = nRow != m_nCurRow;
    const bool bColChanged = nCol != m_nCurCol;
    if (bRowChanged) OnLeaveRow(m_nCurRow);
    if (bColChanged) OnLeaveCol(m_nCurCol);
    // Commits with the old position, so it must come before the assignments below. A return of 0
    // means that the old cell is still current.
    if ((bRowChanged || bColChanged) && !ValidateCell(m_nCurRow, m_nCurCol)) return 0;

    if (IsCurCellValid()) InvalidateInParents(GetCellRect(m_nCurRow, m_nCurCol));
    m_nCurRow = nRow;
    m_nCurCol = nCol;
    // The user sees the cell he types into: the grid scrolls to it first,
    // so that the editor opens over it.
    const BOOL bScrolled = ScrollToShowColumn(m_nCurCol);
    // Asked for after the scroll, which can shift the cell's rectangle.
    if (IsCurCellValid()) InvalidateInParents(GetCellRect(m_nCurRow, m_nCurCol));

    if (bRowChanged) OnRowChanged();
    if (bColChanged) OnColChanged();
    // BeginEdit reloads the stored text, so it runs only for a new cell; for the same cell after a
    // scroll the editor is just placed again and keeps what was typed.
    if (bRowChanged || bColChanged)
        BeginEdit();
    else if (bScrolled)
        ShowEditor(m_nCurRow, m_nCurCol, TRUE);
    return 1;
}

// Unlike SetCurCell, sets the new row first and does not look at the result of the commit, so a
// refused value does not hold the move back.
void CDLGrid::SetCurRow(int nRow)
{
    if (nRow < -1 || nRow >= GetRowCount()) nRow = -1;
    const int nOld = m_nCurRow;
    m_nCurRow = nRow;
    if (nOld == nRow) return;
    OnLeaveRow(nOld);
    ValidateCell(nOld, m_nCurCol);
    OnRowChanged();
    BeginEdit();
}

// Like SetCurRow, does not wait for the commit to succeed. The old column goes to ValidateCell, as
// m_nCurCol already names the new one.
void CDLGrid::SetCurCol(int nCol)
{
    const int nOld = m_nCurCol;
    m_nCurCol = nCol;
    if (nOld == nCol) return;
    OnLeaveCol(nOld);
    ValidateCell(m_nCurRow, nOld);
    ScrollToShowColumn(nCol);
    OnColChanged();
    BeginEdit();
}

void CDLGrid::ResetCurCell()
{
    // With the flag cleared, the ValidateCell inside SetCurCell sees no change and the text in the
    // in-place edit is dropped instead of stored.
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SendMessage(EM_SETMODIFY, FALSE);
    ShowEditor(m_nCurRow, m_nCurCol, FALSE);
    SetCurCell(-1, -1);
    m_bModified = FALSE;
}

// FALSE means the value was refused; with no valid current cell or nothing changed it is TRUE.
BOOL CDLGrid::CommitCurCell()
{
    return ValidateCell(m_nCurRow, m_nCurCol);
}

// Selecting rows by the row header or the corner hides the editor afterwards, so its text is
// committed here first.
BOOL CDLGrid::OnSelectionChanged()
{
    return CommitCurCell();
}

void CDLGrid::OnLeaveRow(int nOldRow)
{
    NotifyCell(GN_LEAVEROW, nOldRow, m_nCurCol);
    InvalidateRow(nOldRow);
}

void CDLGrid::OnLeaveCol(int) {}

// Runs after m_nCurRow is set, so the notification carries the new row, which may be -1.
void CDLGrid::OnRowChanged()
{
    NotifyCell(GN_ROWCHANGED, m_nCurRow, m_nCurCol);
    InvalidateRow(m_nCurRow);
}

void CDLGrid::OnColChanged() {}

void CDLGrid::MoveDown()
{
    int nTarget = -1;
    int nCol = m_nCurCol;
    if (!IsLastRow(m_nCurRow))
    {
        if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
        nTarget = GetNextLiveRow(m_nCurRow);
    }
    else
    {
        if (!m_bEditable) return;
        // Committed before the blank test, since a commit can turn a blank row into an added one.
        if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
        // A last row still blank is reused from its first cell, so Down does not pile up blank
        // rows.
        if (IsValidRow(m_nCurRow) && IsRowBlank(m_nCurRow))
        {
            SetCurCell(m_nCurRow, GetFirstVisibleField());
            ShowEditor(m_nCurRow, m_nCurCol, TRUE);
            return;
        }
        if (!AddRow()) return;
        nTarget = GetRowCount() - 1;
        nCol = GetFirstVisibleField();
    }
    const int nPage = GetPageRowCount();
    const int nLine = GetRowLine(nTarget);
    if (nLine >= nPage - 1) SetScrollPos(SB_VERT, nLine - nPage + 1);
    SetCurCell(nTarget, nCol);
}

void CDLGrid::MoveUp()
{
    if (m_nCurRow < 1) return;
    int nTarget = GetPrevLiveRow(m_nCurRow);
    if (nTarget < 0) nTarget = 0;
    // SetCurCell would validate too, but only after the leave hooks; a refusal caught here sends
    // no GN_LEAVEROW.
    if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
    SetCurCell(nTarget, m_nCurCol);
}

// In an editable grid only tab stops count, in a read-only one each field. With stops at fields 0
// and 2, Left goes from 2 to 0 and from there to field 2 of the previous live row, or of the same
// row if there is none.
void CDLGrid::MoveLeft()
{
    if (m_nCurCol < 0) return;
    int nRow = m_nCurRow;
    int nCol = m_nCurCol - 1;
    if (m_bEditable)
        while (nCol >= 0 && !IsColumnStop(nCol))
            --nCol;
    if (nCol < 0)
    {
        const int nPrev = GetPrevLiveRow(m_nCurRow);
        if (nPrev >= 0) nRow = nPrev;
        nCol = GetFieldCount() - 1;
        if (m_bEditable)
        {
            while (nCol >= 0 && !IsColumnStop(nCol))
                --nCol;
            // Without a single stop the last field is taken, so the column stays in range.
            if (nCol < 0) nCol = GetFieldCount() - 1;
        }
    }
    if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
    SetCurCell(nRow, nCol);
}

// The mirror of MoveLeft, but past the last row an editable grid grows. With four fields and stops
// at 1 and 3, Right goes from 1 to 3, then to field 1 of the next row.
void CDLGrid::MoveRight()
{
    if (m_nCurCol >= GetFieldCount()) return;
    int nRow = m_nCurRow;
    int nCol = m_nCurCol + 1;
    if (m_bEditable)
        while (nCol < GetFieldCount() && !IsColumnStop(nCol))
            ++nCol;
    if (nCol >= GetFieldCount())
    {
        if (!IsLastRow(m_nCurRow))
            nRow = GetNextLiveRow(m_nCurRow);
        else if (IsValidRow(m_nCurRow) && GetCellText(m_nCurRow, GetKeyColumn()).IsEmpty() &&
                 GetCellText(m_nCurRow, GetFirstVisibleField()).IsEmpty())
        {
            // A last row still without key and first cell: back to its
            // start instead of adding another.
            if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
            SetCurCell(m_nCurRow, GetFirstVisibleField());
            ShowEditor(m_nCurRow, m_nCurCol, TRUE);
            return;
        }
        else if (m_bEditable)
        {
            // Committed before AddRow, so a refused value does not leave an extra row behind.
            if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
            if (!AddRow()) return;
            nRow = GetRowCount() - 1;
        }
        if (GetRowLine(nRow) >= GetPageRowCount()) SetScrollPos(SB_VERT, 1);
        nCol = 0;
        if (m_bEditable)
        {
            while (nCol < GetFieldCount() && !IsColumnStop(nCol))
                ++nCol;
            if (nCol >= GetFieldCount()) nCol = 0;
        }
    }
    if (!ValidateCell(m_nCurRow, m_nCurCol)) return;
    SetCurCell(nRow, nCol);
}
