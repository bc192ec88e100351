// The popup tool bar: the buttons of a CToolBarEx that its rebar band cuts
// off, shown in a small top-most window under the band's chevron. It works
// like a menu (hot tracking, Up, Down, Enter, Esc, a click elsewhere closes
// it), sends the chosen command to the bar and runs its own modal loop, so
// ShowPopup returns when it has closed. One popup is open at a time.
#pragma once

#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/wm/Hooks.h"

class CToolBarEx;

// Closes the popup (ends its modal loop).
#define WM_TBPOPUP_CLOSE (WM_USER + 101)

class CToolBarPopup : public CWnd
{
    DECLARE_DYNAMIC(CToolBarPopup)
public:
    explicit CToolBarPopup(CToolBarEx* pToolBar);

    // Shows the popup at x, y, aligned and animated as nFlags (the
    // TrackPopupMenuEx flags) say, kept on the screen and off rcExclude;
    // returns when it closes. FALSE when there is nothing to show.
    BOOL ShowPopup(UINT nFlags, int x, int y, const RECT& rcExclude);

    // Where a popup of rc's size goes for ShowPopup's arguments on a screen
    // rcScreen; rc is moved there and nFlags' animation bits are replaced.
    static void PlacePopup(CRect& rc, UINT& nFlags, int x, int y, const RECT& rcExclude,
                           const RECT& rcScreen);
    // The AnimateWindow flags the popup is shown with, 0 when it is shown
    // without animation (SW_SHOWNOACTIVATE).
    static DWORD GetAnimationFlags(UINT nFlags);

    // The popup open now, if any.
    static CToolBarPopup* GetActivePopup() { return s_pPopup; }
    CToolBarCtrl& GetPopupToolBar() { return m_tbCtrl; }
    bool IsTextShown() const { return m_bTextLabels; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnClosePopup(WPARAM wParam, LPARAM lParam);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    // Moves the hot item to the next button that can be hot (nStep 1 or -1).
    void MoveHotItem(int nStep);
    bool IsOverToolBar(POINT ptScreen) const;

    CToolBarEx* m_pToolBar;
    CToolBarCtrl m_tbCtrl;
    bool m_bOverTbCtrl = false;
    bool m_bTextLabels = false;
    bool m_bInLoop = false;

    static CToolBarPopup* s_pPopup;
    static HHOOK s_hKeyboardHook;
};
