// CGridInPlaceEdit: the grid's in-place edit, whose first click after the
// grid opened it keeps the whole text selected.
#include "grid/GridInPlaceEdit.h"

IMPLEMENT_DYNAMIC(CGridInPlaceEdit, CPrintEdit)

BEGIN_MESSAGE_MAP(CGridInPlaceEdit, CPrintEdit)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CGridInPlaceEdit::CGridInPlaceEdit() : CPrintEdit(FieldBorderNone, 0, RGB(255, 255, 255)) {}

void CGridInPlaceEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bJustOpened && ::GetFocus() == m_hWnd)
    {
        // The click that opens the cell: the value (or the lookup's code)
        // stays selected whole, so what is typed next replaces it rather
        // than joins it.
        m_bJustOpened = FALSE;
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
        return;
    }
    m_bJustOpened = FALSE;
    CPrintEdit::OnLButtonDown(nFlags, point);
}

void CGridInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_bJustOpened = FALSE;
    CPrintEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}
