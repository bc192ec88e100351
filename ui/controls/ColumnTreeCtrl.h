// CColumnTreeCtrl: the tree control of the column tree view. Each item's
// text holds one value per column, separated by tabs; the view paints the
// columns. The tree paints without flicker (into a memory bitmap copied to
// the screen in one step) and lets the columns right of the first one
// select and open items too:
//
// - with TVS_FULLROWSELECT, a press anywhere on a row from its label to the
//   end of the last column selects the item, and a double click there tells
//   the parent (NM_DBLCLK) and opens or closes the item;
// - without it, a press beside the first value's text only takes the
//   focus; a press on the text is the tree's own;
// - a press on no label but right of the first column acts on the row as
//   with TVS_FULLROWSELECT.
#pragma once

#include "platform/win/ctrl/TreeCtrl.h"

class CColumnTreeCtrl : public CTreeCtrl
{
    DECLARE_DYNAMIC(CColumnTreeCtrl)
public:
    CColumnTreeCtrl();

    // The value of column nColumn in an item text ("" when missing).
    static CString ColumnText(const CString& strText, int nColumn);
    // The font the tree draws with: its own or the default one.
    HFONT TreeFont() const;

    // Copies the view keeps up to date in UpdateColumns.
    int m_cxFirstCol = 0;
    int m_cxTotal = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Applies the column mouse rules; FALSE leaves the event to the tree.
    BOOL HandleMouse(BOOL bDoubleClick, CPoint point);
    // Selects the item (a press) or notifies the parent and toggles it (a
    // double click).
    void ActOnItem(HTREEITEM hItem, BOOL bDoubleClick);
    // The width of the item's first value in the tree's font.
    int FirstValueWidth(HTREEITEM hItem) const;
};
