// The menu bar: a frame's menu shown as a tool bar inside a rebar band, one
// drop-down button per top-level item, popups opened with the mouse or the
// keyboard, and, while an MDI child is maximized, that child's icon on the
// left and its minimize, maximize/restore and close buttons on the right.
#pragma once

#include "platform/win/docview/ToolBar.h"
#include "platform/win/gdi/Font.h"

#include <array>

// Control identifier of the bar, its first button (the system-menu place)
// and the first button of a top-level submenu (plus the item's position).
#define AFX_IDW_MENUBAR 59418
#define ID_MENUBAR_SYSMENU 65000
#define ID_MENUBAR_FIRST 65001
#define ID_MENUBAR_LAST 65100

// Messages the bar answers: open button wParam's popup (lParam low word:
// select the first item, high word: a clipped button goes to the chevron),
// and the chevron menu of the band (item lParam - 1 pre-selected).
#define WM_MENUBAR_OPENPOPUP (WM_USER + 100)

// One caption button of a maximized MDI child.
class CMenuBarButton
{
public:
    CMenuBarButton() = default;
    virtual ~CMenuBarButton() = default;
    CMenuBarButton(const CMenuBarButton&) = delete;
    CMenuBarButton& operator=(const CMenuBarButton&) = delete;

    virtual void GetButtonRect(RECT* pRect) const = 0;
    virtual UINT GetCommand() const = 0;
    virtual BOOL IsEnabled() const { return TRUE; }
    virtual BOOL IsVisible() const;

    void SetMDIChild(HWND hWnd) { m_hWndMDIChild = hWnd; }
    void SetArea(const RECT* pRect);
    // Each returns the previous value.
    BOOL SetHidden(BOOL bHidden);
    BOOL SetPressed(BOOL bPressed);
    BOOL IsPressed() const { return m_bPressed; }
    BOOL HitTest(CPoint point) const;
    void Draw(CDC* pDC) const;

protected:
    // Left and right edges of the button; top and bottom are shared.
    void MakeRect(RECT* pRect, int nLeft, int nRight) const;
    DWORD ChildStyle() const;

    HWND m_hWndMDIChild = nullptr;
    RECT m_rcArea{0, 0, 0, 0};
    BOOL m_bHidden = TRUE;
    BOOL m_bPressed = FALSE;
};

class CMenuBarMinButton : public CMenuBarButton
{
public:
    void GetButtonRect(RECT* pRect) const override;
    UINT GetCommand() const override;
    BOOL IsEnabled() const override;
    BOOL IsVisible() const override;
};

class CMenuBarMaxButton : public CMenuBarButton
{
public:
    void GetButtonRect(RECT* pRect) const override;
    UINT GetCommand() const override;
    BOOL IsEnabled() const override;
    BOOL IsVisible() const override;
};

class CMenuBarCloseButton : public CMenuBarButton
{
public:
    void GetButtonRect(RECT* pRect) const override;
    UINT GetCommand() const override;
};

class CMenuBar : public CToolBar
{
    DECLARE_DYNAMIC(CMenuBar)
public:
    CMenuBar();
    ~CMenuBar() override;

    BOOL LoadMenu(HMENU hMenu);
    HMENU GetMenu() const { return m_hMenu; }
    void UpdateLayout();

    BOOL OnFrameSysCommand(UINT nID, LPARAM lParam);
    BOOL OnFrameMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    void OnFrameNcActivate(BOOL bActive);
    void OnFrameInitMenuPopup(CMenu* pPopup, UINT nIndex, BOOL bSysMenu);
    void OnFrameMenuSelect(UINT nItemID, UINT nFlags, HMENU hMenu);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // State a test or the frames read.
    BOOL IsInMenuMode() const { return m_bMenuMode; }
    BOOL IsPopupOpen() const { return m_bPopupOpen; }
    int GetCurrentItem() const { return m_nCurrentItem; }
    HWND GetMaximizedChild() const { return m_hWndMaximized; }
    CMenuBarButton* GetCaptionButton(int i) const { return m_buttons[static_cast<size_t>(i)]; }
    HMENU GetTrackedPopup() const { return m_hTrackedPopup; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void EnterMenuMode(int nHot);
    void LeaveMenuMode();
    void OpenPopup(int nButton, LPARAM lParam);
    void PushChevron(int nItem);
    void ShowChevronMenu(const RECT& rcChevron, int nItem);
    BOOL IsClipped(int nButton) const;
    // The point (client coordinates) is over the chevron of the bar's band.
    BOOL IsOverChevron(CPoint point) const;
    void LayOutCaptionButtons(const RECT& rcArea);
    BOOL OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RedrawCaptionButton(const CMenuBarButton* pButton);
    static LRESULT CALLBACK MessageFilter(int nCode, WPARAM wParam, LPARAM lParam);

    CFont m_font;
    CPoint m_ptMouse{-1, -1};
    HWND m_hWndMaximized = nullptr;
    HWND m_hWndSavedFocus = nullptr;
    HMENU m_hMenu = nullptr;
    HMENU m_hTrackedPopup = nullptr;
    int m_nCurrentItem = -1;
    BOOL m_bMenuMode = FALSE;
    BOOL m_bPopupOpen = FALSE;
    BOOL m_bInTopLevelPopup = FALSE;
    BOOL m_bItemHasSubmenu = FALSE;
    BOOL m_bStayInMenuMode = FALSE;
    BOOL m_bOpenNextPopup = FALSE;
    BOOL m_bSelectFirstItem = FALSE;
    BOOL m_bCaptionCapture = FALSE;
    BOOL m_bFrameActive = TRUE;
    std::array<CMenuBarButton*, 3> m_buttons{};
};
