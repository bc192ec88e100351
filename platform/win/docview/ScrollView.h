// CScrollView: a view larger than its window. Its size is given in the
// logical units of a mapping mode (MM_TEXT, or a y-up one such as MM_TWIPS,
// where positions below the origin are negative); the scroll bars work in
// device pixels. OnPrepareDC sets the mapping mode and moves the viewport
// origin by the scroll position, so OnDraw draws in document coordinates.
// Bars appear only in the directions the view does not fit; the keyboard
// of the bars, dragging the thumb and the mouse wheel (three lines a notch,
// at most a page) scroll it.
#pragma once

#include "platform/win/docview/View.h"
#include "platform/win/gdi/DC.h"

class CScrollView : public CView
{
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;

    // A page or line of 0 means a tenth of the total (of the page).
    static const SIZE sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // The position (logical units of the mapping mode) at the window's
    // top-left corner; clamped to the scrollable range.
    void ScrollToPosition(POINT pt);
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // nScrollCode: LOBYTE the horizontal SB_ code, HIBYTE the vertical one
    // (0xFF: none). FALSE when the position did not change.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // Scrolls by a device amount, clamped; FALSE when nothing moved.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    // Shows or hides the bars for the current client size and sets their
    // ranges, pages and positions.
    void UpdateBars();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    int m_nMapMode = 0; // 0 until SetScrollSizes
    CSize m_totalLog{0, 0};
    CSize m_totalDev{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    BOOL m_bInsideUpdate = FALSE;

    DECLARE_MESSAGE_MAP()
};
