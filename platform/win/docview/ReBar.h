// CReBar: a control bar made of the rebar control ("ReBarWindow32"),
// holding other bars (tool bars, dialog bars) or any child window as
// bands. AddBar makes the window a band at its own size: a control bar
// gives its unstretched horizontal size and loses its drawn borders and
// gripper (the band has its own grip). The frame lays the rebar out at its
// height; when the rows of bands make it higher or lower, the frame lays
// itself out again.
#pragma once

#include "platform/win/ctrl/ReBar.h"
#include "platform/win/docview/ControlBar.h"

class CBitmap;

class CReBar : public CControlBar
{
    DECLARE_DYNAMIC(CReBar)
public:
    CReBar() = default;

    using CControlBar::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);

    // A band holding pBar, with a title, a background bitmap or colours,
    // and the band style (RBBS_*).
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
    BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS);

    // The control under the bar (the bar's own window).
    CReBarCtrl& GetReBarCtrl() const;

    // As high as the rows of bands; stretched across the frame.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // The bands' bars update themselves.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL AddBand(CWnd* pBar, REBARBANDINFO& info);

    afx_msg void OnPaint();
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnHeightChange(NMHDR* pNMHDR, LRESULT* pResult);

    DWORD m_dwCtrlStyle = 0;

    mutable CReBarCtrl m_wndCtrl; // the control's operations on the bar's window

    DECLARE_MESSAGE_MAP()
};
