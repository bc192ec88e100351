// CToolBar: a control bar made of the tool-bar control ("ToolbarWindow32").
// Its buttons come from a TOOLBAR resource (LoadToolBar: the button and
// image sizes and the command ids, 0 for a separator) and the bitmap of the
// same name, whose images go to the buttons in order; or from SetButtons
// and LoadBitmap. A button's style (TBBS_*) joins the control's button
// style (low word) and state (high word, TBBS_DISABLED standing for a
// cleared TBSTATE_ENABLED). A separator's image is its width, so
// SetButtonInfo can make room for a control (a combo box) that the caller
// creates as a child of the bar over GetItemRect.
//
// The bar lies in one row when horizontal and one button a row when docked
// on the left or right. At idle time each button takes its state from the
// frame's update handler for its command (CCmdUI: Enable, SetCheck, which
// also makes it a check box), and the controls on the bar theirs. A press
// between the buttons drags the bar (docking, floating).
#pragma once

#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/docview/ControlBar.h"

#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP MAKELONG(TBSTYLE_CHECKGROUP, 0)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    // Destroys the image list the bar loaded.
    ~CToolBar() override;

    using CControlBar::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    using CControlBar::CreateEx;
    // dwCtrlStyle: the control's TBSTYLE_* bits; rcBorders: room around
    // the buttons inside the bar's drawn borders.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

    // Button (image plus frame) and image sizes.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // The buttons of the TOOLBAR resource, with its bitmap's images.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
    // The images: the bitmap cut into pieces of the image width.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    // One button per id (0: a separator), images in order; without ids
    // nIDCount separators, to be set with SetButtonInfo.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // A separator's iImage is its width in pixels.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    // The control under the bar (the bar's own window).
    CToolBarCtrl& GetToolBarCtrl() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // A button: its command, its rectangle, the text asked from the frame;
    // a control on the bar as the base finds it.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // With tips of its own (TBSTYLE_TOOLTIPS) the control shows the buttons'
    // tips; the frame's tips (CBRS_TOOLTIPS) are then left to the windows on
    // the bar, so that a button never has two. Fly-by prompts go on as before.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The control's own tips ask the control for a button's text, which asks
    // the parent (TBN_GETINFOTIP, then TTN_NEEDTEXT); everything else the
    // bar is told goes to its owner as for every bar.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Lays the buttons out in one row (bHorz) or one column; the size.
    CSize CalcLayout(BOOL bHorz, BOOL bStretch);
    bool GetButton(int nIndex, TBBUTTON& button) const;

    afx_msg void OnPaint();
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DWORD m_dwCtrlStyle = 0;
    HIMAGELIST m_hImageList = nullptr; // loaded by LoadBitmap, owned

    mutable CToolBarCtrl m_wndCtrl; // the control's operations on the bar's window

    DECLARE_MESSAGE_MAP()
};
