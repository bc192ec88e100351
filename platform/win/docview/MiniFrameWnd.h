// CMiniFrameWnd: a small tool frame (thin caption, close box) owned by a
// main frame. CMiniDockFrameWnd holds a floating bar: its client area is
// one floating dock bar, it sizes itself to the bars in it, hides when
// none is visible, and keeps its owner frame looking active while it is.
#pragma once

#include "platform/win/docview/DockBar.h"
#include "platform/win/docview/FrameWnd.h"

class CMiniFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd() = default;
    BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, UINT nID = 0);
};

class CMiniDockFrameWnd : public CMiniFrameWnd
{
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

    // A hidden floating frame owned by pParent, holding an empty dock bar.
    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    // Fits the frame around its bars and shows or hides it with them.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    CDockBar m_wndDockBar;

protected:
    BOOL m_bInNcActivate = FALSE;

    afx_msg void OnClose();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    DECLARE_MESSAGE_MAP()
};
