// VQPanelCtrl: a stack of pages, each with a 20-pixel caption; one page is
// open at a time. The captions of the open page and of the pages before it
// sit at the top, those of the pages after it at the bottom, and the open
// page's window fills the space between. Clicking a caption opens its
// page; the caption under the pointer is highlighted once the pointer has
// rested on the panel.
#pragma once

#include "platform/win/framework/Wnd.h"

#include <vector>

// A page of the panel: its caption (shown when its window has no text) and
// its window, which the panel shows, hides and moves but does not own.
struct PANELPAGE
{
    char szCaption[56];
    CWnd* pWnd;
};

class VQPanelCtrl : public CWnd
{
    DECLARE_DYNCREATE(VQPanelCtrl)
public:
    static constexpr int kCaptionHeight = 20;

    VQPanelCtrl() = default;

    using CWnd::Create;
    // A visible child window of the default window class.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Appends the page; the first page added is opened. Returns its index.
    int AddPage(PANELPAGE page);
    // Opens page i (nothing for -1 or the open page).
    void SetActivePage(int nPage);
    // Repaints the panel and moves every page's window to its place.
    void RecalcLayout();

    // The page whose caption holds the point (client coordinates); -1 when none.
    virtual int HitTestCaption(CPoint point);
    virtual void DrawCaption(CDC* pDC, const CRect& rect, int nPage, BOOL bHot);

    CRect GetCaptionRect(int nPage) const;
    CRect GetPageRect(int nPage) const;
    int GetPageCount() const { return static_cast<int>(m_arrPages.size()); }

    std::vector<PANELPAGE> m_arrPages;
    int m_nActivePage = -1;
    BOOL m_bHoverArmed = FALSE;
    int m_nHotPage = -1;

protected:
    // Draws caption i now, through a device context of the panel.
    void RedrawCaption(int nPage, BOOL bHot);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();

    DECLARE_MESSAGE_MAP()
};
