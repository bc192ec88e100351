// The grid tests' fixture: the headless host with drawing, an application
// object for the profile, a parent window that records what the grid tells
// it, and a grid whose cell commits can be refused.
#pragma once

#include "grid/DLGrid.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct GridNotice
{
    UINT code;
    int row; // for 4096 to 4098
    int col;
};

class CGridParentWnd : public CWnd
{
    DECLARE_DYNAMIC(CGridParentWnd)
public:
    std::vector<GridNotice> m_notices;
    int m_nFieldChanged = 0;          // WM_FIELDCHANGED (3024) from the grid
    std::vector<CString> m_menuItems; // texts of the menu built, "-" a separator
    std::vector<BOOL> m_menuEnabled;
    std::vector<UINT> m_commands; // WM_COMMAND ids that reached the parent
    LRESULT m_rclickAnswer = 0;

    // The notices with one code.
    std::vector<GridNotice> Of(UINT code) const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnFieldChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBuildMenu(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// A second parent class, for the saved state's key.
class COtherParentWnd : public CGridParentWnd
{
    DECLARE_DYNAMIC(COtherParentWnd)
};

class CTestGrid : public CDLGrid
{
public:
    BOOL m_bRefuseCommit = FALSE;
    std::vector<int> m_committed; // rows OnCellCommitted was called for

    BOOL OnCellCommitted(int nRow) override
    {
        m_committed.push_back(nRow);
        return !m_bRefuseCommit;
    }
};

class GridTest : public ::testing::Test
{
protected:
    GridTest();
    ~GridTest() override;

    // A grid in the parent at (10, 10), 3 columns Code (key), Name, Qty
    // (numeric, right-aligned), all editable in place, and nRows rows
    // loaded with "C<n>", "Name <n>", "<n>".
    CTestGrid& MakeGrid(int nRows, BOOL bEditable = TRUE, CRect rc = CRect(10, 10, 410, 250));
    // Pumps the queue offering every key to PreTranslateMessage first, as
    // the program's message loop does.
    static void Pump();
    static void Press(UINT vk, UINT modifiers = ModNone);
    static void Type(const char* pszUtf8);
    // Mouse actions at a client point of the grid.
    void Click(int x, int y, UINT modifiers = ModNone);
    void DoubleClick(int x, int y);
    // Client point at the centre of a cell shown on a line.
    CPoint CellPoint(int nLine, int nCol) const;
    CString EditText() const;
    bool EditVisible() const;

    HeadlessHost m_host;
    CWinApp m_app{"GridTest"};
    CMessageBoxScript m_boxes;
    CGridParentWnd m_parent;
    std::unique_ptr<CTestGrid> m_grid;
};
