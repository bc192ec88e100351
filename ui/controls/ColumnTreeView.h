// CColumnTreeView: a view that shows a tree with several columns: a header
// control (id 1) across the top and a CColumnTreeCtrl (id 2) below it whose
// item texts hold one value per column, separated by tabs. The tree draws
// the first column; the view draws the others, the column lines and the
// selection while the tree paints (custom draw). When the columns are wider
// than the view, the view scrolls header and tree sideways together.
//
// The record lists' tree views derive from it: they insert their header
// items, call UpdateColumns and fill the tree. A double click on a header
// divider sizes that column to its widest value in the expanded branches.
#pragma once

#include "platform/win/ctrl/Header.h"
#include "platform/win/docview/View.h"
#include "ui/controls/ColumnTreeCtrl.h"

class CColumnTreeView : public CView
{
    DECLARE_DYNCREATE(CColumnTreeView)
public:
    // Only the first this many header items are counted.
    static constexpr int kMaxColumns = 32;
    static constexpr UINT kHeaderId = 1;
    static constexpr UINT kTreeId = 2;

    CColumnTreeView();
    ~CColumnTreeView() override;

    // Makes the header and the tree the first time, and the metrics.
    void OnInitialUpdate() override;
    // Reads the header's column widths, then updates the scroll bar and
    // places the header and the tree. Call it after changing header items.
    void UpdateColumns();
    // Sizes a column to its widest value (expanded branches only) + 20.
    void AdjustColumnWidth(int nColumn);

    CColumnTreeCtrl& GetTreeCtrl() { return m_Tree; }
    CHeaderCtrl& GetHeaderCtrl() { return m_Header; }
    int GetHeaderHeight() const { return m_cyHeader; }
    int GetTotalWidth() const { return m_cxTotal; }
    int GetScrollPosition() const { return m_xPos; }
    int GetColumnWidth(int nColumn) const;
    int GetTextInset() const { return m_xOffset; }

    CColumnTreeCtrl m_Tree;
    CHeaderCtrl m_Header;

protected:
    void OnDraw(CDC* pDC) override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHeaderItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHeaderDividerDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateScroller();
    void RepositionControls();
    // Draws the further columns, the lines and the selection of one item.
    void DrawItemColumns(NMTVCUSTOMDRAW* pDraw);
    // The widest value of the column among hItem, its siblings and their
    // expanded descendants.
    int GetMaxColumnWidth(HTREEITEM hItem, int nColumn, int nDepth, CDC& dc);
    int ColumnCount() const;

    int m_cyHeader = 0;
    int m_cxTotal = 0;
    int m_xPos = 0;
    int m_arrColWidths[kMaxColumns] = {};
    int m_nColumns = 0;
    int m_xOffset = 6; // the text inset of the further columns
};
