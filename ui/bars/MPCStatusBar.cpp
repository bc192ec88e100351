/*
 * Keeps child windows positioned over the panes of a status bar and lets panes be inserted after
 * the bar exists. Each record in m_aPans ties a window to a pane id rather than an index, so
 * CommandToIndex still finds the right pane after an insertion has shifted the indexes. Adding a
 * control, inserting a pane and resizing the bar each end in LayoutPaneControls, which moves the
 * windows to the current pane rectangles.
 */
#include "ui/bars/MPCStatusBar.h"

#include "platform/win/wm/WindowPos.h"

#include <list>

IMPLEMENT_DYNCREATE(MPCStatusBarPaneControlInfo, CObject)
IMPLEMENT_DYNCREATE(MPCStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(MPCStatusBar, CStatusBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

MPCStatusBar::~MPCStatusBar()
{
    for (MPCStatusBarPaneControlInfo* pInfo : m_aPans)
    {
        if (pInfo->m_hWnd && ::IsWindow(pInfo->m_hWnd->m_hWnd))
            ::CloseWindow(pInfo->m_hWnd->m_hWnd);
        // The window object's own destructor destroys its window.
        if (pInfo->m_bAutodelete) delete pInfo->m_hWnd;
        delete pInfo;
    }
    m_aPans.clear();
}

void MPCStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CStatusBar::OnSize(nType, cx, cy);
    LayoutPaneControls();
}

void MPCStatusBar::LayoutPaneControls()
{
    if (!m_hWnd) return;
    int nHorz = 0, nVert = 0, nSpacing = 0;
    GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing);
    for (MPCStatusBarPaneControlInfo* pInfo : m_aPans)
    {
        const int nIndex = CommandToIndex(pInfo->m_nPaneID);
        // A record whose pane is not on the bar, or whose window is gone, is skipped but kept, so
        // its control is placed again if the pane id comes back.
        if (nIndex < 0 || !pInfo->m_hWnd || !pInfo->m_hWnd->m_hWnd) continue;
        CRect rc;
        GetItemRect(nIndex, &rc);
        // With borders of 0, 2 and 2, a 100 x 20 pane leaves its control 96 x 16.
        if (!(GetPaneStyle(nIndex) & SBPS_NOBORDERS))
            rc.DeflateRect(nHorz + nSpacing, nVert, nHorz + nSpacing, nVert);
        pInfo->m_hWnd->MoveWindow(&rc, FALSE);
        pInfo->m_hWnd->Invalidate();
    }
}

BOOL MPCStatusBar::AddControl(CWnd* pWnd, UINT nPaneID, BOOL bAutodeleteControl)
{
    // A refused window is not recorded, so it stays the caller's even with bAutodeleteControl set.
    if (FindPaneControl(nPaneID) || CommandToIndex(nPaneID) == -1) return FALSE;
    auto* pInfo = new MPCStatusBarPaneControlInfo;
    pInfo->m_nPaneID = nPaneID;
    pInfo->m_hWnd = pWnd;
    pInfo->m_bAutodelete = bAutodeleteControl;
    m_aPans.push_back(pInfo);
    LayoutPaneControls();
    Invalidate();
    return TRUE;
}

void MPCStatusBar::SetPaneWidth(int nIndex, int nWidth)
{
    UINT nID = 0, nStyle = 0;
    int cx = 0;
    // SetPaneInfo writes id, style and width together, so the first two are read and handed back
    // unchanged.
    GetPaneInfo(nIndex, nID, nStyle, cx);
    SetPaneInfo(nIndex, nID, nStyle, nWidth);
}

BOOL MPCStatusBar::GetPaneRecord(int nIndex, MPCStatusBarPaneRecord* pRecord) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size()) || !pRecord) return FALSE;
    GetPaneInfo(nIndex, pRecord->m_nID, pRecord->m_nStyle, pRecord->m_cxText);
    pRecord->m_strText = GetPaneText(nIndex);
    return TRUE;
}

MPCStatusBarPaneControlInfo* MPCStatusBar::FindPaneControl(UINT nPaneID) const
{
    for (MPCStatusBarPaneControlInfo* pInfo : m_aPans)
        if (pInfo->m_nPaneID == nPaneID) return pInfo;
    return nullptr;
}

BOOL MPCStatusBar::AddIndicator(int nPosition, UINT nID)
{
    std::vector<MPCStatusBarPaneRecord> panes;
    for (int i = 0;; ++i)
    {
        MPCStatusBarPaneRecord record;
        // The range check in GetPaneRecord ends this loop. The copy has to be finished before
        // SetIndicators, which gets nothing but ids; style, width and text are put back from it
        // afterwards.
        if (!GetPaneRecord(i, &record)) break;
        panes.push_back(record);
    }
    if (nPosition < 0) nPosition = 0;
    for (const MPCStatusBarPaneRecord& record : panes)
        if (record.m_nID == nID) return FALSE;

    MPCStatusBarPaneRecord added;
    added.m_nID = nID;
    const int nCount = static_cast<int>(panes.size());
    int nNew = 0;
    // An empty bar takes the pane at 0 whatever was asked for. With 3 panes, position 5 gives 2
    // and position 3 appends.
    if (nCount > 0)
    {
        // Past the end the new pane goes before the last one; at the end it
        // is appended.
        nNew = nPosition > nCount ? nCount - 1 : nPosition;
    }
    panes.insert(panes.begin() + nNew, added);

    SendMessage(WM_SETREDRAW, FALSE);
    std::vector<UINT> ids;
    for (const MPCStatusBarPaneRecord& record : panes)
        ids.push_back(record.m_nID);
    SetIndicators(ids.data(), static_cast<int>(ids.size()));
    for (int i = 0; i < static_cast<int>(panes.size()); ++i)
    {
        const MPCStatusBarPaneRecord& record = panes[static_cast<size_t>(i)];
        if (i == nNew)
            SetPaneWidth(i, 50);
        else
            SetPaneInfo(i, record.m_nID, record.m_nStyle, record.m_cxText);
        SetPaneText(i, record.m_strText);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    LayoutPaneControls();
    Invalidate();
    return TRUE;
}
