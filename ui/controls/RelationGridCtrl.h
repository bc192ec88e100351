// CRelationGridCtrl: a small matrix of row titles down the left, column
// titles across the top and one cell per row and column, linked (1, a red
// check mark) or not (0). The employee dialog shows an employee's rights in
// four of them.
//
// A press on a cell flips it, and every press sends WM_FIELDCHANGED
// (WM_USER+2000: wParam the grid, lParam its id) to the parent. A double
// click on a column title, a row title or the top left corner first
// notifies the owner (WM_NOTIFY codes 201, 202, 200) and then flips the
// whole column, row or every cell; a point past the last column or row is
// on no title. The
// grid scrolls both ways (the wheel sideways with Ctrl held), shows the
// row and column titles of the cell under the pointer in a tooltip, and
// saves itself to an archive.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/List.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObjects.h"
#include "ui/controls/RegisterWnd.h"

#include <memory>

class CToolTipCtrl;

// WM_NOTIFY codes of the title double clicks, sent before the flip.
#define RGN_CORNERDBLCLK 200
#define RGN_COLUMNDBLCLK 201
#define RGN_ROWDBLCLK 202

class CRelationGridCtrl : public CRegisterWnd
{
    DECLARE_SERIAL(CRelationGridCtrl)
public:
    CRelationGridCtrl();
    ~CRelationGridCtrl() override;

    // Appends a column (a 0 cell in every row) or a row (a 0 cell per
    // column); with bRedraw and a window, lays out and repaints.
    void AddColumn(CString strTitle, BOOL bRedraw = TRUE);
    void AddRow(CString strTitle, BOOL bRedraw = TRUE);
    // The character height of the titles in pixels; the fonts are made again.
    void SetCellSize(int nSize);
    // Flips a cell: 1 becomes 0, anything else 1. Out of range: nothing.
    void ToggleCell(int nColumn, int nRow);
    // TRUE when the cell exists and holds 1.
    BOOL IsLinked(int nColumn, int nRow) const;
    // Recomputes the totals and sets both scroll bars, back at the origin.
    void UpdateScrollBars();

    // Font name, text size, the row and column titles and every cell byte.
    // Loading refuses negative or oversized counts (CArchiveException).
    void Serialize(CArchive& ar) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void InitBkColor() override;

    // The cell under a client point: the column and row, each -1 off the
    // cells (left of or past the columns, above or past the rows).
    void HitTest(CPoint pt, int& nColumn, int& nRow) const;
    // The 20 x 20 rectangle of a cell's mark, for invalidation.
    CRect MarkRect(int nColumn, int nRow) const;

    int GetColumnCount() const { return static_cast<int>(m_lstColumns.GetCount()); }
    int GetRowCount() const { return static_cast<int>(m_lstRows.GetCount()); }
    int GetTextSize() const { return m_nTextSize; }
    const CString& GetFontName() const { return m_strFontName; }
    CString GetColumnTitle(int nColumn) const;
    CString GetRowTitle(int nRow) const;
    // The stored byte of a cell (0 for no cell); the archive may hold values
    // other than 0 and 1.
    BYTE GetCell(int nColumn, int nRow) const;
    CToolTipCtrl* GetToolTip() const { return m_pToolTip.get(); }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Fonts, metrics, scroll bars and (the first time) the tooltip.
    void Layout();
    void CreateFonts();
    void CreateToolTip();
    void DeleteCells();
    // The scroll step a code asks for; FALSE for codes that change nothing.
    BOOL ScrollTarget(int nBar, UINT nSBCode, UINT nPos, int nLine, int nPage, int& nTarget);
    void FlipColumn(int nColumn);
    void FlipRow(int nRow);
    CByteArray* RowCells(int nRow) const;

    CStringList m_lstColumns{10};
    CStringList m_lstRows{10};
    CObArray m_arrCells; // one CByteArray per row, owned
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
    CRect m_rcToolHot;
    int m_nTextSize = 16;
    CString m_strFontName = "Arial";
    CFont m_fontRow;
    CFont m_fontColumn;
    CFont m_fontMark;

    // Layout metrics in pixels, set by Layout.
    int m_nColumns = 0;
    int m_nRowCount = 0;
    int m_nHeaderHeight = 0;  // the title row: widest column title + average character
    int m_nRowTitleWidth = 0; // widest row title + two average characters
    int m_nTextHeight = 0;    // the row font's height; the vertical line step
    int m_nRowPitch = 0;      // text height + 4
    int m_nColumnWidth = 0;   // two text heights + 24
    int m_nTotalWidth = 0;
    int m_nTotalHeight = 0;
};
