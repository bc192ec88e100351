// CGridInPlaceEdit: the grid's own edit over the current cell (editor kind
// 0). It is a field edit (CPrintEdit) that knows when the grid has just
// opened it: the grid opens it with the whole text selected, so that what
// the user types replaces the cell's value. The first click into it after
// it was opened is the click that opens the cell for the user (the second
// click of the double-click that opened it, or a click on a cell that
// Enter or an arrow key opened already); that click keeps the whole text
// selected instead of dropping the caret into the old value. Once the user
// has clicked or pressed a key in it, clicks place the caret as in any edit.
// The lookup cell's edit part (CLookupComboEdit) is one of these too.
#pragma once

#include "ui/controls/PrintEdit.h"

class CGridInPlaceEdit : public CPrintEdit
{
    DECLARE_DYNAMIC(CGridInPlaceEdit)
public:
    CGridInPlaceEdit();

    // The grid opened the edit over a cell with its whole text selected.
    void MarkOpened() { m_bJustOpened = TRUE; }
    BOOL IsJustOpened() const { return m_bJustOpened; }

protected:
    // Drops the mark, so that the next click places the caret.
    void ForgetOpened() { m_bJustOpened = FALSE; }

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bJustOpened = FALSE;
};
