// CSizableReBar: a control bar holding a rebar whose bands are the frame's
// other bars (menu bar, tool bars, dialog bars). It adds a 3-pixel sizing
// strip on the side facing the frame's client area (dragging it asks the
// rebar to fit the new size), a context menu listing the named bands with
// check marks to show or hide them, to which the band under the cursor may
// add its own items, and passes chevron pushes and child sizing on to the
// band windows (BandMessages.h). The records of the bands live in memory.
#pragma once

#include "ui/bars/BandMessages.h"

#include "platform/win/docview/ControlBar.h"
#include "platform/win/docview/ReBar.h"

#include <vector>

// Control identifiers of the bar and of the rebar inside it.
#define AFX_IDW_SIZABLEREBAR 59646
#define AFX_IDW_INNERREBAR 59396

class CSizableReBar : public CControlBar
{
    DECLARE_DYNAMIC(CSizableReBar)
public:
    struct BandRecord
    {
        UINT nID;         // the control identifier of the band's window
        char szName[260]; // shown in the context menu; empty: not listed
        BOOL bCannotHide; // listed grayed
    };

    CSizableReBar() = default;

    using CControlBar::Create;
    // dwStyle's CBRS_* bits are the bar style, the rest the window style.
    BOOL Create(CWnd* pParentWnd, UINT nID = AFX_IDW_SIZABLEREBAR,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC);
    // Adds pBar as a band and keeps its record; a menu bar's or a
    // customizable tool bar's band gets a chevron.
    BOOL AddBar(CWnd* pBar, LPCTSTR pszText = nullptr, CBitmap* pBitmap = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP, LPCTSTR pszName = nullptr,
                BOOL bCannotHide = FALSE);
    CReBar& GetReBar() { return m_wndReBar; }
    // The band list and the band's own items of the context menu.
    void SetContextMenuFlags(BOOL bBandList, BOOL bChildItems);
    const std::vector<BandRecord>& GetBandRecords() const { return m_records; }

    // The side whose strip sizes the bar (HTLEFT ... HTBOTTOM), 0 for none.
    int GetSizingEdge() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The strip of rc on the sizing edge.
    CRect SizingStrip(const CRect& rc) const;
    void DelayFrameLayout();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

    CReBar m_wndReBar;
    int m_nSizingEdge = 0;
    CSize m_size{0, 0};
    CSize m_sizeTrack{0, 0};
    CPoint m_ptTrack{0, 0};
    BOOL m_bTracking = FALSE;
    int m_cxBorder = 3;
    int m_cyBorder = 3;
    HBITMAP m_hbmBandBack = nullptr;
    bool m_bBandList = true;
    bool m_bChildItems = true;
    std::vector<BandRecord> m_records;
};
