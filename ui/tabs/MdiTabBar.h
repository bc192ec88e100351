// CMdiTabBar: a thin band of tabs (control id 42) that a frame places right
// above or below its view area, one tab per open view or child window, each
// showing the window's caption and, with icons, its class's small icon. It
// takes part in the frame's layout (WM_SIZEPARENT), hides while it has fewer
// tabs than its minimum or is disabled, and paints a flat border that joins
// the view.
//
// Each tab's item data is a pointer to a record of the caller whose first
// member is the window the tab stands for; records are matched by pointer.
#pragma once

#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/image/ImageList.h"

#include <vector>

#define MTB_TOP 0x0001    // above the view (else below it)
#define MTB_ICONS 0x0002  // tabs show the windows' class icons
#define MTB_MINTWO 0x0004 // shown from two tabs (else from one)

// WM_APP+916: sent to the top child of a tab's window for its context menu;
// the answer is an HMENU, or 0 when it has none.
#define WM_MDITAB_GETMENU (WM_APP + 916)

#define IDC_MDITABBAR 42

// The start of a caller's tab record: the window the tab stands for.
struct MdiTabRecord
{
    CWnd* pWnd;
};

class CMdiTabBar : public CTabCtrl
{
public:
    CMdiTabBar() = default;
    // Destroys the image list, then the tab control.
    ~CMdiTabBar() override;
    CMdiTabBar(const CMdiTabBar&) = delete;
    CMdiTabBar& operator=(const CMdiTabBar&) = delete;

    BOOL Create(CWnd* pParentWnd, DWORD dwFlags);
    // Makes the tabs match the records (which the call consumes: matched
    // ones are removed); pActive's tab becomes current.
    void UpdateTabs(std::vector<MdiTabRecord*>& items, MdiTabRecord* pActive, BOOL bRefreshTexts);

    HWND GetViewWindow() const { return m_hWndView; }
    int GetBarHeight() const { return m_nHeight; }
    int GetMinTabCount() const { return m_nMinTabs; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnNcPaint();
    void OnContextMenu(CPoint point);
    HICON ClassIcon(CWnd* pWnd) const;

    HWND m_hWndView = nullptr; // the view the bar joins, found at creation
    int m_nHeight = 28;        // 29 with icons
    int m_nWidth = 0;          // the parent's free width at the last layout
    CImageList m_imageList;
    int m_nMinTabs = 0;
    bool m_bIcons = false;
    bool m_bTop = false;
};
