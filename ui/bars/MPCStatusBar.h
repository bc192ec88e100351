// MPCStatusBar: a status bar whose panes can hold child windows (edits,
// progress bars) and that can take new panes after it was created. The
// controls are found by the id of their pane, so they follow their panes
// when panes are inserted or the bar is resized.
#pragma once

#include "platform/win/docview/StatusBar.h"

#include <vector>

// One control living in a pane.
class MPCStatusBarPaneControlInfo : public CObject
{
    DECLARE_DYNCREATE(MPCStatusBarPaneControlInfo)
public:
    CWnd* m_hWnd = nullptr;    // the child window shown in the pane
    UINT m_nPaneID = 0;        // the id of the pane it lives in
    BOOL m_bAutodelete = TRUE; // the bar deletes the window object when it goes
};

// A pane as read back while panes are rebuilt.
class MPCStatusBarPaneRecord : public CObject
{
public:
    UINT m_nID = 0;
    int m_cxText = 0;
    UINT m_nStyle = 0;
    CString m_strText;
};

class MPCStatusBar : public CStatusBar
{
    DECLARE_DYNCREATE(MPCStatusBar)
public:
    MPCStatusBar() = default;
    // Closes, and deletes when owned, every pane control, then the records.
    ~MPCStatusBar() override;
    MPCStatusBar(const MPCStatusBar&) = delete;
    MPCStatusBar& operator=(const MPCStatusBar&) = delete;

    // Puts pWnd (already a child of the bar) into the pane nPaneID. FALSE
    // when the bar has no such pane or a control already lives there.
    BOOL AddControl(CWnd* pWnd, UINT nPaneID, BOOL bAutodeleteControl = TRUE);
    // Changes the pane's width only.
    void SetPaneWidth(int nIndex, int nWidth);
    // Inserts a pane of id nID at nPosition (0 when negative; before the last
    // pane when past the end). FALSE when a pane of that id exists.
    BOOL AddIndicator(int nPosition, UINT nID);
    // The pane's id, style, width and text; FALSE when there is no such pane.
    BOOL GetPaneRecord(int nIndex, MPCStatusBarPaneRecord* pRecord) const;
    // The record of the control in the pane nPaneID, or null.
    MPCStatusBarPaneControlInfo* FindPaneControl(UINT nPaneID) const;
    // Moves every pane control over its pane (inside the pane's borders
    // unless the pane has none).
    void LayoutPaneControls();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);

    // The pane controls in the order they were added; the bar owns the records.
    std::vector<MPCStatusBarPaneControlInfo*> m_aPans;

    DECLARE_MESSAGE_MAP()
};
