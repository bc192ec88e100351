// CULTabWndBuddy: the owner-drawn strip of tabs that the tab container
// places along one side of its pages, and CULTabCtrlObject, one tab of it.
// The strip lays its tabs out, shortens their texts with "..." when they do
// not fit (the full text then shows as a tooltip), paints them with bevelled
// corners through a memory bitmap and reports clicks and arrow keys to its
// parent with three private messages. It never shows or hides the pages:
// the container does that when it hears of an activation.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/Font.h"
#include "platform/win/gdi/GdiObject.h"

// Where the strip lies; style bits of the strip and of the container.
constexpr DWORD ULTS_BOTTOM = 0x10; // below the pages
constexpr DWORD ULTS_TOP = 0x20;    // above the pages
constexpr DWORD ULTS_LEFT = 0x40;   // left of the pages, texts read upwards
constexpr DWORD ULTS_RIGHT = 0x80;  // right of the pages, texts read downwards

// Sent to the strip's parent.
// A tab became active (wParam its index, lParam the ULTABACTIVATE record),
// or SelectTab marked a tab (wParam the active index, lParam 0).
constexpr UINT ULTWM_TABACTIVATED = WM_USER + 410;
// A double click on an enabled tab (wParam its index).
constexpr UINT ULTWM_TABDBLCLICK = WM_USER + 411;
// A click on the tab that is already active (wParam its index).
constexpr UINT ULTWM_ACTIVETABCLICK = WM_USER + 412;

// What an activation reports; valid during the message only.
struct ULTABACTIVATE
{
    int nCtrlId;    // control id of the strip
    int nNewIndex;  // the tab now active
    int nOldIndex;  // the tab active before, -1 when there was none
    CWnd* pNewPage; // page window of the new tab
    CWnd* pOldPage; // page window of the previous tab, NULL when none
};

class CULTabCtrlObject : public CObject
{
    DECLARE_DYNAMIC(CULTabCtrlObject)
public:
    CULTabCtrlObject() = default;

    // TRUE when the point lies in the tab rectangle.
    virtual BOOL HitTest(POINT pt) const;

    CString m_strDisplayText; // the text drawn: the full text or a shortened form
    int m_cx = 120;           // tab size, set by the layout
    int m_cy = 0;
    CString m_strFullText;    // the caller's text: tooltips and GetTabInfo read it
    BOOL m_bShortened = TRUE; // the display text is shortened, or texts are hidden
    BOOL m_bEnabled = TRUE;
    HICON m_hIcon = nullptr;  // not owned
    CRect m_rect{0, 0, 0, 0}; // in strip client coordinates
    BOOL m_bSelected = FALSE;
    CWnd* m_pPage = nullptr; // not owned
    DWORD m_dwData = 0;
};

class CULTabWndBuddy : public CWnd
{
    DECLARE_DYNAMIC(CULTabWndBuddy)
public:
    CULTabWndBuddy();
    ~CULTabWndBuddy() override;

    using CWnd::Create;
    // FALSE when the window cannot be created.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Throws CNotSupportedException for an index with no tab.
    virtual void SetTabData(int nIndex, DWORD dwData);
    virtual void CreateGdiObjects(DWORD dwStyle);
    virtual void DeleteGdiObjects();
    virtual CULTabCtrlObject* NewTabObject();
    virtual void RecalcLayout();
    virtual void EnsureTabVisible(int nIndex);
    // An index below 0 or past the end appends.
    virtual CULTabCtrlObject* InsertTab(int nIndex, CWnd* pPage, CString strText, DWORD dwData);
    virtual BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    virtual CULTabCtrlObject* AddTab(CWnd* pPage, CString strText, DWORD dwData);
    virtual void DeleteTab(int nIndex);
    virtual void SetTabText(int nIndex, CString strText);
    virtual void SetTabIcon(int nIndex, LPCTSTR lpszResourceName, int cx, int cy);
    virtual void SetTabIcon(int nIndex, UINT nResourceId, int cx, int cy);
    virtual void SetTabIcon(int nIndex, HICON hIcon);
    virtual void SetActiveTab(int nIndex);
    virtual void SelectTab(int nIndex);
    virtual void DeselectAllTabs();
    virtual void InvalidateTab(int nIndex);
    virtual void EnableTab(int nIndex, BOOL bEnable);
    virtual BOOL IsTabEnabled(int nIndex);
    virtual void SetAutoFit(BOOL bFit);
    virtual void FitTabTexts(int nFullLength, int nIconLength, int nAvailable);
    virtual void GetTabRect(int nIndex, RECT* pRect);
    virtual void DrawTab(CDC* pDC, int nIndex);
    virtual void DrawTabContent(CDC* pDC, CULTabCtrlObject* pTab, DWORD dwStyle);
    virtual void DrawDisabled(CDC* pDC, int cx, int cy);
    virtual void FillSolid(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr);

    int GetTabCount() const { return static_cast<int>(m_tabs.GetSize()); }
    // NULL for an index with no tab.
    CULTabCtrlObject* GetTab(int nIndex) const;
    // FALSE for an index with no tab; any out pointer may be NULL.
    BOOL GetTabInfo(int nIndex, CString* pText, BOOL* pSelected, CWnd** ppPage, DWORD* pData) const;
    // TRUE when a tab shows the page; with several, the last one.
    BOOL FindTab(const CWnd* pPage, int* pIndex) const;
    BOOL GetActiveTab(int* pIndex) const;
    // TRUE when the point is in the tab and the tab is enabled.
    BOOL HitTestTab(int nIndex, POINT pt) const;
    int GetTabTextWidth(int nIndex, BOOL bFull);
    void MeasureTabs(int* pFullLength, int* pIconLength, BOOL bFull);
    int GetWidestTab();
    void SetTabHeight(int nSize);
    int GetTabHeight() const { return m_nIconSize; }
    BOOL AreTextsShown() const { return m_bTextsShown; }

    COLORREF GetTextColor() const { return m_crActiveText; } // the active tab's text
    COLORREF GetActiveTextColor() const { return m_crText; } // the other tabs' text
    COLORREF GetBackColor() const { return m_crBack; }       // the active tab's fill
    COLORREF GetFaceColor() const { return m_crFace; }       // the other tabs' fill
    COLORREF GetLineColor() const { return m_crLine; }

    // The colour with its HLS lightness and saturation moved by the given
    // percentages (negative darkens or greys, positive lightens or pures).
    static COLORREF ShadeColor(COLORREF clr, int nLightness, int nSaturation);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The length of a text along the strip in the active font. Tests put a
    // fixed-width measure here.
    virtual int MeasureText(const CString& strText);

    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    bool IsHorizontal() const;
    bool ParentHasTabStop() const;
    void RelayMouse(UINT message, UINT nFlags, CPoint point);
    int EnabledTabAt(CPoint point) const;
    void CreatePens();
    void DrawFrameLine(CDC* pDC, const CRect& rcClient, DWORD dwStyle);
    static bool CanLoseCharacter(const CULTabCtrlObject* pTab);

    CPtrArray m_tabs;       // CULTabCtrlObject*, owned, in display order
    int m_nRaiseActive = 1; // the active tab is drawn 3 pixels larger
    BOOL m_bAutoFit = TRUE;
    BOOL m_bHasActive = FALSE;
    HCURSOR m_hCursor = nullptr;
    int m_nIconSize = 12;
    int m_nActive = 0;
    int m_nThicknessHorz = 22;
    int m_nThicknessVert = 22;
    int m_nMarginHorz = 7;
    int m_nMarginVert = 7;
    int m_nGap = 1;
    int m_nBevel = 5;
    BOOL m_bTextsShown = TRUE;
    CFont m_fontActive;
    CFont m_fontNormal;
    CPen m_penActive;
    CPen m_penNormal;
    CPen m_penShadow;
    CPen m_penHilite;
    CBrush m_brushActive;
    CBrush m_brushNormal;
    COLORREF m_crActiveText;
    COLORREF m_crText;
    COLORREF m_crStripBack;
    COLORREF m_crBack;
    COLORREF m_crFace;
    COLORREF m_crLine = RGB(0, 0, 0);
};
