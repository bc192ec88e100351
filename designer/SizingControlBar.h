// CSizingControlBar: a control bar that the user resizes by dragging its
// edges. It keeps one size for horizontal docking, one for vertical docking
// and one for floating, and shares the length of its dock bar's row with
// the other sizing bars there: at every layout of the row the first sizing
// bar fits the row's lengths to the dock bar (FitRow) and lines the bars up
// edge to edge (AlignRowBars). Dragging the edge between two bars of a row
// moves length from one to the other; dragging the edge that faces the
// frame's centre changes the depth of the whole row.
//
// CSizingDockContext: its docking drag, which takes the three shapes of the
// bar from CalcDynamicLayout.
#pragma once

#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/DockContext.h"

#include <vector>

class CSizingControlBar;

class CSizingDockContext : public CDockContext
{
public:
    explicit CSizingDockContext(CControlBar* pBar) : CDockContext(pBar) {}

protected:
    // The standard drag; the floating rectangle leaves out the 2 pixels the
    // bar's own frame takes on each side.
    int FloatingFrameInset() const override { return 2; }
};

// Edge bits of m_dwEdgeStyle.
constexpr DWORD kSizingEdgeLeft = 0x1;
constexpr DWORD kSizingEdgeRight = 0x2;
constexpr DWORD kSizingEdgeTop = 0x4;
constexpr DWORD kSizingEdgeBottom = 0x8;
constexpr DWORD kSizingEdgeAny = 0xF;
// The first child window fills the client area.
constexpr DWORD kSizingFillChild = 0x20;

class CSizingControlBar : public CControlBar
{
    DECLARE_DYNAMIC(CSizingControlBar)
public:
    CSizingControlBar();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    using CControlBar::Create;
    // The bar window with the control-bar bits of dwStyle as its bar style.
    virtual BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle);
    // The same after setting all three sizes to sizeDefault; bHasGripper
    // is not used.
    virtual BOOL Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault,
                        BOOL bHasGripper, UINT nID, DWORD dwStyle);
    virtual void BeginEdgeDrag(UINT nHitTest, CPoint ptScreen);
    virtual void EndEdgeDrag();
    virtual void DragEdgeTo(CPoint ptScreen);
    // Inverts the drag line on the frame (without full-window dragging).
    virtual void InvertDragLine();
    // Draws in the non-client area; rcClient is the client area in window
    // coordinates. Nothing here.
    virtual void DrawGrip(CDC* pDC, const CRect& rcClient);
    // Shrinks a window rectangle to the client area for the dock side
    // (a dock bar's id) and marks the edge that faces the frame's centre.
    virtual void CalcClientArea(CRect& rect, int nDockSide);
    virtual void AlignRowBars();

    // Replaces the control bar's docking enable: the drag is a
    // CSizingDockContext.
    void EnableDocking(DWORD dwDockStyle);

    // Sizing bars of a row meet edge to edge.
    BOOL OverlapsRowNeighbours() const override { return TRUE; }

    // Docked in a dock bar along the frame (not floating).
    BOOL IsDocked() const;
    // Docked at the top or bottom: the row runs horizontally.
    BOOL IsHorzDocked() const;
    // The screen rectangle of an edge (hit code 10, 11, 12 or 15); empty
    // when the bar has no such edge now.
    CRect GetEdgeRect(UINT nHitTest) const;

    DWORD m_dwEdgeStyle = 0;
    int m_nDragEdge = 0;
    CSize m_sizeHorz{200, 200};
    CSize m_sizeVert{200, 200};
    CSize m_sizeFloat{200, 200};
    CSize m_sizeMinHorz{33, 32};
    CSize m_sizeMinVert{33, 32};
    CSize m_sizeMinFloat{37, 32};
    int m_nDragMin = 0, m_nDragMax = 0;
    int m_nDragPos = 0;
    int m_nDragOffset = 0;
    BOOL m_bDragging = FALSE;
    BOOL m_bKeepLength = FALSE;
    BOOL m_bRowFitPending = FALSE;
    BOOL m_bFullDrag = TRUE;
    int m_nDockSide = 0;
    int m_nEdgeWidth = 5;

protected:
    // The entries of the dock bar's list that make up this bar's row.
    void GetRowRange(int& nFirst, int& nLast) const;
    // The row's visible sizing bars in list order, and this bar's place
    // among them (-1 when it is not one of them).
    std::vector<CSizingControlBar*> GetRowSizingBars(int* pnThis = nullptr) const;
    // Fits the row's lengths to nTotal; FALSE when the bar went to a new row.
    BOOL FitRow(int nTotal, BOOL bHorz);
    // Length along the row and depth across it, in the row's orientation.
    int& Length(BOOL bHorz) { return bHorz ? m_sizeHorz.cx : m_sizeVert.cy; }
    int& Depth(BOOL bHorz) { return bHorz ? m_sizeHorz.cy : m_sizeVert.cx; }
    int MinLength(BOOL bHorz) const { return bHorz ? m_sizeMinHorz.cx : m_sizeMinVert.cy; }
    int MinDepth(BOOL bHorz) const { return bHorz ? m_sizeMinHorz.cy : m_sizeMinVert.cx; }
    // Whether the edge being dragged lies between two bars of the row.
    BOOL IsSideDrag() const;
    // The non-client area's repaint after a change of its state.
    void RedrawNonClient();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
