// CStatusBar: the frame's status bar, a control bar made of the status-bar
// control ("msctls_statusbar32"). Its panes come from a list of ids
// (SetIndicators): an indicator pane shows the string of its id and is as
// wide as that text; a separator pane (ID_SEPARATOR) is a quarter of the
// screen wide, and a separator at index 0 stretches over the room left
// and has no borders. The text the frame gives the bar (WM_SETTEXT: its
// prompts and the idle text) goes to the first separator pane.
//
// Pane styles: SBPS_NOBORDERS, SBPS_POPOUT and SBPS_OWNERDRAW are the
// control's text types; SBPS_DISABLED hides the text; SBPS_STRETCH gives
// the pane the width the others leave. At idle time each pane is updated
// through the frame's command route (CCmdUI with the pane's id): Enable
// shows or hides its text, SetCheck pops it out, SetText sets it. The
// frame answers ID_INDICATOR_CAPS, NUM and SCRL with the lock keys' state.
// Windows a caller makes as children of the bar over a pane stay on top.
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/StatusBar.h"
#include "platform/win/docview/ControlBar.h"

#include <vector>

#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;

    using CControlBar::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    using CControlBar::CreateEx;
    // dwCtrlStyle: SBARS_* bits; a frame with a sizing border gets the grip.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per id; FALSE when an indicator has no string (its pane
    // stays, empty).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    // The index of the first pane with that id; -1 when none.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's client coordinates.
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);

    // The control under the bar (the bar's own window).
    CStatusBarCtrl& GetStatusBarCtrl() const;

    // Draws an SBPS_OWNERDRAW pane (lpDrawItemStruct->itemID is its index).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Gives the control the panes' rectangles and texts.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);

protected:
    struct Pane
    {
        UINT nID = 0;
        UINT nStyle = 0;
        int cxText = 0;
        CString strText;
    };

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool Valid(int nIndex) const
    {
        return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size());
    }
    // Sends one pane's text and type to the control.
    void UpdatePane(int nIndex);

    afx_msg void OnPaint();
    afx_msg LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    std::vector<Pane> m_panes;
    DWORD m_dwCtrlStyle = 0;

    mutable CStatusBarCtrl m_wndCtrl; // the control's operations on the bar's window

    DECLARE_MESSAGE_MAP()
};
