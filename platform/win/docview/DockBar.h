// CDockBar: the strip along one side of a frame (or inside a floating
// frame) that holds docked bars in rows. m_arrBars lists the bars row by
// row; a null entry ends a row, and the list starts and ends with one.
// A dock bar is itself a control bar: the frame's layout asks it for its
// size, which is the sum of its rows, and it places its bars as it lays
// them out.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/docview/ControlBar.h"

class CDockBar : public CControlBar
{
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);

    using CControlBar::Create;
    // dwStyle holds the side (CBRS_ALIGN_*); nID is one of the dock-bar ids.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Docks the bar here: at lpRect's place (screen coordinates; the row
    // it falls in, or a new row), or with no rectangle on a new last row.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out; its row goes when it was the row's only bar.
    BOOL RemoveControlBar(CControlBar* pBar);
    // The bar at entry nPos; null for a row break.
    CControlBar* GetDockedControlBar(int nPos) const;
    int FindBar(CControlBar* pBar) const;
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL IsDockBar() const override { return TRUE; }

    BOOL m_bFloating;
    CPtrArray m_arrBars;
    // The room the frame's layout offered last (frame client coordinates).
    CRect m_rectLayout;

protected:
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();

    BOOL m_bLayoutQuery = FALSE; // the layout only asks; nothing moves

    // Whether the row starting at entry nFirst holds a visible bar that
    // shares its edges with its neighbours (OverlapsRowNeighbours).
    BOOL RowOverlaps(int nFirst) const;

    DECLARE_MESSAGE_MAP()
};
