// CMirolan2007View: the main page, the first view of the main window and
// its back view. Seven level-1 areas on the left name the business areas;
// pointing at one shows that area's level-2 picture, whose areas open the
// lists and pages through the main window's commands. An area the
// employee has no right for shows the "no" cursor and ignores clicks.
// Without an open account the page shows only its background and ignores
// the mouse.
//
// Design mode (a right double-click in the top-left corner) lets a
// developer drag a rectangle and get the percent figures of a new area on
// the clipboard.
#pragma once

#include "shell/DBAppView.h"
#include "shell/VirtualButton.h"

class CCmdUI;

// The commands of the level-2 pages (Basic, Sale, Planning, Purchase,
// Stock, Produce, System).
constexpr UINT kFirstLevel2Page = 41115;
constexpr UINT kLastLevel2Page = 41121;

// One area of a level-2 page, as data: its position in percent of the
// view, its command and the right that enables it (byte -1: an open
// account is enough).
struct MainPageArea
{
    const char* pszLeft;
    const char* pszTop;
    const char* pszWidth;
    const char* pszHeight;
    int nCommand;
    int nRightByte;
    int nRightBit;
    const char* pszCaption; // the command's name, drawn on the page's picture
};

struct MainPagePage
{
    UINT nCommand;
    const char* pszPicture; // under the language folder
    const char* pszCaption;
    const MainPageArea* pAreas;
    int nAreas;
};

// The level-1 strip (the areas' command is both click and hover command)
// and the seven level-2 pages, in the strip's order.
const MainPageArea* GetLevel1Areas(int& nCount);
const MainPagePage* GetLevel2Pages(int& nCount);
const MainPagePage* FindLevel2Page(UINT nCommand);

class CMirolan2007View : public CDBAppView
{
    DECLARE_DYNCREATE(CMirolan2007View)
public:
    CMirolan2007View();

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // The background and the level-1 picture of the current language.
    void LoadMainPagePictures();
    // Shows the level-2 page of a command (41115-41121).
    void ShowLevel2Page(UINT nCommand);
    // Hides the level-2 page and removes its areas.
    void HideLevel2Page();

    int m_bEnabled = 1;
    CVirtualButtonPanel m_level1;
    CVirtualButtonPanel m_level2;
    int m_bDesignMode = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLevel2Page(UINT nID);
    afx_msg void OnFilePrint();
    afx_msg void OnUpdateFilePrint(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
