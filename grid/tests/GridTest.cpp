// The grid tests' fixture.
#include "GridTest.h"

#include "grid/tests/PumpMessages.h"
#include "grid/GridClasses.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/HostInput.h"
#include "ui/UiClasses.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintEdit.h"

#include <cstdio>

// Records what a grid sends its parent and drives the grid through injected input. The parent
// window stores notifications, command ids and the context menu's items in vectors, which tests
// read back and clear between steps. The fixture creates that parent first, and MakeGrid then puts
// a filled grid in it. The input helpers inject keys or clicks and then pump messages, so their
// effects can be checked as soon as they return.
IMPLEMENT_DYNAMIC(CGridParentWnd, CWnd)
IMPLEMENT_DYNAMIC(COtherParentWnd, CGridParentWnd)

BEGIN_MESSAGE_MAP(CGridParentWnd, CWnd)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_FIELDCHANGED, OnFieldChanged)
ON_MESSAGE(WM_GRID_BUILDMENU, OnBuildMenu)
END_MESSAGE_MAP()

std::vector<GridNotice> CGridParentWnd::Of(UINT code) const
{
    std::vector<GridNotice> out;
    for (const GridNotice& n : m_notices)
        if (n.code == code) out.push_back(n);
    return out;
}

BOOL CGridParentWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // -9 marks a notice that carried no cell; -1 would not do, since the grid uses it for "no
    // current row or column".
    GridNotice n{pHdr->code, -9, -9};
    // Only codes in this range are read as NMDLGRID; for others nothing past the plain NMHDR
    // header is touched.
    if (pHdr->code >= GN_CELLCOMMITTED && pHdr->code <= GN_ROWCHANGED)
    {
        const auto* pGrid = reinterpret_cast<const NMDLGRID*>(lParam);
        n.row = pGrid->nRow;
        n.col = pGrid->nCol;
    }
    m_notices.push_back(n);
    // A nonzero m_rclickAnswer tells the grid that the owner showed its own menu, so the grid
    // builds none.
    if (pResult) *pResult = pHdr->code == static_cast<UINT>(NM_RCLICK) ? m_rclickAnswer : 0;
    return TRUE;
}

BOOL CGridParentWnd::OnCommand(WPARAM wParam, LPARAM)
{
    m_commands.push_back(LOWORD(wParam));
    return TRUE;
}

LRESULT CGridParentWnd::OnFieldChanged(WPARAM, LPARAM)
{
    ++m_nFieldChanged;
    return 0;
}

// Copies the menu's texts and states while it is at hand. Both vectors are cleared first and
// filled in step, so index i means the same item in each and only the latest menu is kept.
LRESULT CGridParentWnd::OnBuildMenu(WPARAM, LPARAM lParam)
{
    CMenu* pMenu = reinterpret_cast<CMenu*>(lParam);
    m_menuItems.clear();
    m_menuEnabled.clear();
    for (int i = 0; i < static_cast<int>(pMenu->GetMenuItemCount()); ++i)
    {
        const UINT state = pMenu->GetMenuState(i, MF_BYPOSITION);
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        m_menuItems.push_back(::IsMenuSeparator(*pMenu, i) ? CString("-") : text);
        m_menuEnabled.push_back(!(state & (MF_GRAYED | MF_DISABLED)));
    }
    return 0;
}

GridTest::GridTest()
{
    InstallWindowDrawing();
    RegisterUiClasses();
    RegisterGridClasses();
    // Saved column states of earlier runs would leak into these.
    m_app.WriteProfileString("DLDBGrids", nullptr, nullptr);
    m_parent.CreateEx(
        0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, ::CreateSolidBrush(RGB(255, 255, 255))),
        "parent", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
    RunUntilIdle();
}

GridTest::~GridTest()
{
    // Some tests destroy the grid's window themselves, hence the handle check.
    if (m_grid && m_grid->m_hWnd) m_grid->DestroyWindow();
    m_grid.reset();
}

// Replaces any earlier grid, so a reference from a previous call is no longer valid. Row i gets
// "C<i>", "Name <i>" and "<i>": with nRows 2 the last row holds C2, Name 2, 2.
CTestGrid& GridTest::MakeGrid(int nRows, BOOL bEditable, CRect rc)
{
    m_grid = std::make_unique<CTestGrid>();
    EXPECT_TRUE(m_grid->Create(rc, &m_parent, 100, "Items"));
    m_grid->AddField("Code", "Code", GridFieldString, 80, 0, "Mate.Code", 0, 1, 0, nullptr, "Mate");
    m_grid->AddField("Name", "Name", GridFieldString, 140, 0, "Mate.Name", 0, 1, 0, nullptr,
                     "Mate");
    m_grid->AddField("Qty", "Qty", GridFieldNumber, 80, 1, "Mate.Qty", 0, 1, 0, nullptr, "Mate");
    m_grid->AddKeyField(0);
    for (int i = 1; i <= nRows; ++i)
    {
        CDLGridRow* pRow = m_grid->AddRow();
        // AddRow gives a blank row; without this, the rows would not count as loaded data.
        pRow->nState = GridRowLoaded;
        char sz[32];
        std::snprintf(sz, sizeof sz, "C%d", i);
        pRow->arrCells[0] = sz;
        std::snprintf(sz, sizeof sz, "Name %d", i);
        pRow->arrCells[1] = sz;
        std::snprintf(sz, sizeof sz, "%d", i);
        pRow->arrCells[2] = sz;
    }
    m_grid->SetReadOnly(!bEditable);
    // Writing straight into arrCells does not repaint.
    m_grid->Invalidate();
    RunUntilIdle();
    ::UpdateWindow(m_parent.m_hWnd);
    RunUntilIdle();
    return *m_grid;
}

void GridTest::Pump()
{
    PumpWaitingMessages();
}

void GridTest::Press(UINT vk, UINT modifiers)
{
    PressKey(vk, modifiers);
    Pump();
}

void GridTest::Type(const char* pszUtf8)
{
    TypeText(pszUtf8);
    Pump();
}

void GridTest::Click(int x, int y, UINT modifiers)
{
    // Moves the clock on so that two successive calls are not taken for a double click;
    // DoubleClick advances it only once, before its pair.
    m_host.Clock().Advance(1000);
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, KeyAction::Down);
    ClickClient(m_grid->m_hWnd, POINT{x, y});
    Pump();
    // Ctrl is released only after the click has been handled.
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, KeyAction::Up);
    Pump();
}

void GridTest::DoubleClick(int x, int y)
{
    m_host.Clock().Advance(1000);
    ClickClient(m_grid->m_hWnd, POINT{x, y});
    ClickClient(m_grid->m_hWnd, POINT{x, y});
    Pump();
}

// Centre of a cell in client coordinates. nLine counts displayed lines below the header, so
// deleted rows are not included; an 80-wide column gives left + 40.
CPoint GridTest::CellPoint(int nLine, int nCol) const
{
    const int k = m_grid->GetScreenIndexOfField(nCol);
    const int left = m_grid->GetScreenColumnLeft(k);
    return CPoint(left + m_grid->GetColumnWidth(nCol) / 2,
                  CDLGrid::kHeaderHeight + nLine * CDLGrid::kRowHeight + CDLGrid::kRowHeight / 2);
}

CString GridTest::EditText() const
{
    CString s;
    m_grid->GetInPlaceEdit()->GetWindowText(s);
    return s;
}

bool GridTest::EditVisible() const
{
    CPrintEdit* pEdit = m_grid->GetInPlaceEdit();
    return pEdit && pEdit->m_hWnd && pEdit->IsWindowVisible();
}
