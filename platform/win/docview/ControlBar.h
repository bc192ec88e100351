// CControlBar: a bar along one side of a frame (tool bar, status bar,
// dialog bar) or floating in a small frame of its own. The frame lays its
// bars out through WM_SIZEPARENT: each visible bar asks itself for its
// size (CalcDynamicLayout, by default CalcFixedLayout), takes that room
// from the side its CBRS_ALIGN_* style names, and leaves the rest to the
// next bar and finally to the view. Its borders (CBRS_BORDER_*) and the
// gripper sit in the non-client area. At idle time a visible bar updates
// its controls' command state (OnUpdateCmdUI) through its frame's command
// route. Showing and hiding can wait for the next layout (DelayShow), so
// several changes cost one layout.
//
// With CBRS_TOOLTIPS the bar's items show tips (OnToolHitTest names the
// command, the frame gives the text); with CBRS_FLYBY the item under the
// pointer shows its command's prompt in the status bar, and the idle text
// comes back when the pointer leaves the items.
//
// CDialogBar: a bar made from a dialog template, whose controls' commands
// go to the frame.
#pragma once

#include "platform/win/docview/FrameIds.h"
#include "platform/win/framework/Wnd.h"

class CFrameWnd;
class CDockBar;
class CDockContext;
class CDC;

class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    // Leaves the frame's list of bars and its dock bar.
    ~CControlBar() override;

    // The CBRS_* style; changing the borders lays the non-client area out again.
    void SetBarStyle(DWORD dwStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    // Extra room inside the drawn borders; -1 keeps a value.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);

    // The size the bar needs: stretched across the frame (bStretch) or
    // its own, lying horizontally or vertically. The base needs nothing
    // but the stretch.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a layout mode (LM_*); nLength is the length asked for
    // (-1: any). The base answers CalcFixedLayout.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Shrinks a window rectangle to what lies inside the borders and gripper.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // Sets the command state of the bar's items through pTarget's update
    // handlers (called at idle time while the bar is visible).
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    // Painting: DoPaint draws the client area, DrawBorders and DrawGripper
    // the non-client parts that EraseNonClient fills.
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);
    void EraseNonClient();

    // Shows or hides the bar at the next layout of its frame.
    virtual void DelayShow(BOOL bShow);
    // Visible, counting a show or hide still waiting.
    BOOL IsVisible() const;
    // Carries out a pending DelayShow now: deferred into *phDWP when it
    // holds a deferral, at once otherwise. Nothing when none is pending.
    void ApplyDelayShow(HDWP* phDWP);
    // Whether the bar shares its 2-pixel edges with its neighbours in a
    // dock bar's row: such a row starts 2 pixels before a horizontal dock
    // bar's edge and its bars overlap by 2, so sizing bars meet along one
    // edge. Bars keep their full size otherwise.
    virtual BOOL OverlapsRowNeighbours() const { return FALSE; }
    // Whether the bar sits in a floating frame.
    BOOL IsFloating() const;
    virtual BOOL IsDockBar() const { return FALSE; }
    int GetCount() const { return m_nCount; }

    // Lets the bar dock on the sides named (CBRS_ALIGN_*) and be dragged.
    void EnableDocking(DWORD dwDockStyle);
    // The frame the bar docks in (the main frame, also while floating).
    CFrameWnd* GetDockingFrame() const;

    // Pending show and hide, applied by the layout.
    enum StateFlags
    {
        delayHide = 1,
        delayShow = 2,
        tempHide = 4,
        statusSet = 8
    };

    int m_cxLeftBorder = 6, m_cxRightBorder = 6;
    int m_cyTopBorder = 1, m_cyBottomBorder = 1;
    int m_cxDefaultGap = 2;
    int m_nMRUWidth = 32767;    // the floating width last used
    BOOL m_bAutoDelete = FALSE; // PostNcDestroy deletes the object
    UINT m_nStateFlags = 0;
    DWORD m_dwStyle = 0;                    // CBRS_*
    DWORD m_dwDockStyle = 0;                // sides the bar may dock on
    CFrameWnd* m_pDockSite = nullptr;       // the frame it belongs to
    CDockBar* m_pDockBar = nullptr;         // the dock bar holding it
    CDockContext* m_pDockContext = nullptr; // owned; made by EnableDocking
    int m_nCount = 0;                       // items on the bar
    INT_PTR m_nFlyByHit = -1;               // the item whose prompt shows (fly-by)

    // Thickness of the gripper drawn on the leading edge (CBRS_GRIPPER).
    static constexpr int kGripper = 8;

    // Fly-by prompts from the pointer's moves over the bar.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    // Shows the prompt of the item at the pointer (-1: none) in the status bar.
    void UpdateFlyBy(INT_PTR nHit);
    // Commands and notifications from the bar's controls go on to the
    // bar's owner (its frame) when the bar itself does not take them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Applies a pending show or hide (deferred with the layout's moves)
    // and returns the window style the bar will have.
    DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);
    // Thickness of the drawn borders and gripper on each side.
    CRect NonClientInsets() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// A bar holding the controls of a dialog template; its size is the
// template's. The controls' commands reach the frame.
class CDialogBar : public CControlBar
{
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;

    using CControlBar::Create;
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    // The template's size, stretched across the frame when asked.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Controls whose id is a command are enabled as the frame's route says.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault{0, 0};

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
