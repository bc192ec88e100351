// A dialog bar's layout, its controls' commands reaching the frame and
// their idle state; the drag rectangle inverting whatever lies under it
// and leaving it as it was; one window with its updates locked at a time;
// the menu of the active document shown at the next idle pass; a frame
// loaded with its menu and accelerators.
#include "TestBars.h"

#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/DockContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/docview/View.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/res/Menu.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

namespace
{

// Drives real frames, bars and views inside a headless host and reads the outcome back from window
// rectangles, pixels, menus or the command log. Each test builds its own host first, so the host
// is destroyed last, then a frame on the heap, and ends by destroying the frame's window while the
// stack objects that took part still exist. Idle work is triggered by sending WM_IDLEUPDATECMDUI
// directly, which fixes the moment at which delayed state may change. The log is shared by the
// whole process, so a test that uses it clears it first.
std::vector<std::string> g_barsRan;

class COkFrame : public CFrameWnd
{
public:
    // Read only when an update handler runs, so a change shows on the button after the next idle
    // message, not at once.
    BOOL m_bOkEnabled = TRUE;

protected:
    afx_msg void OnOk() { g_barsRan.push_back("ok"); }
    afx_msg void OnUpdateOk(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOkEnabled); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COkFrame, CFrameWnd)
ON_COMMAND(IDOK, OnOk)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateOk)
END_MESSAGE_MAP()

TEST(FrameBars, ADialogBarTakesItsTemplatesHeightAndItsButtonsReachTheFrame)
{
    HeadlessHost host;
    RegisterSampleResources();
    g_barsRan.clear();
    auto* pFrame = new COkFrame;
    ASSERT_TRUE(
        pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(pFrame, IDD_SAMPLE_INPUT, WS_VISIBLE | CBRS_TOP, AFX_IDW_DIALOGBAR));
    EXPECT_EQ(pFrame->GetControlBar(AFX_IDW_DIALOGBAR), &bar);
    // With a height of zero the layout checks below would pass without the bar taking any room.
    ASSERT_GT(bar.m_sizeDefault.cy, 0);
    pFrame->RecalcLayout();
    CRect rcClient;
    pFrame->GetClientRect(&rcClient);
    // The bar spans the client width whatever the template's own width is; only the height comes
    // from the template.
    EXPECT_EQ(ChildRect(bar), CRect(0, 0, rcClient.right, bar.m_sizeDefault.cy));
    CRect rcLeft;
    pFrame->GetClientRectLeft(&rcLeft);
    EXPECT_EQ(rcLeft.top, bar.m_sizeDefault.cy);

    // The OK button's command goes on to the frame.
    CWnd* pOk = bar.GetDlgItem(IDOK);
    ASSERT_NE(pOk, nullptr);
    CRect rcOk;
    pOk->GetClientRect(&rcOk);
    ClickClient(pOk->m_hWnd, rcOk.CenterPoint());
    RunUntilIdle();
    EXPECT_EQ(g_barsRan, (std::vector<std::string>{"ok"}));
    // At idle time the button takes the frame's state for the command.
    pFrame->m_bOkEnabled = FALSE;
    // Sent straight to the bar, so the check needs no pass of the message loop.
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(pOk->IsWindowEnabled());
    pFrame->m_bOkEnabled = TRUE;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(pOk->IsWindowEnabled());
    pFrame->DestroyWindow();
}

// The using declaration makes DrawFocusRect public here, so the test can draw and erase the
// rectangle without running a mouse drag.
class CShowDockContext : public CDockContext
{
public:
    using CDockContext::CDockContext;
    using CDockContext::DrawFocusRect;
};

TEST(FrameBars, TheDragRectangleShowsOnAnyBackgroundAndErasesCleanly)
{
    HeadlessHost host;
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(
        pFrame->Create(nullptr, "Drag", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CTestBar bar(20);
    ASSERT_TRUE(bar.Create(pFrame, WS_VISIBLE | CBRS_TOP, 0xE830));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    // A dark and a light area under the rectangle's edge.
    CWnd* pView = new CWnd;
    ASSERT_TRUE(
        pView->Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 1, 1), pFrame, AFX_IDW_PANE_FIRST));
    pFrame->RecalcLayout();
    // Pending paints run now; later they could cover the two areas filled by hand.
    RunUntilIdle();
    CRect rcWindow;
    pFrame->GetWindowRect(&rcWindow);
    HDC hdc = ::GetWindowDC(pFrame->m_hWnd);
    // Window coordinates, as the window DC uses. Right edges are exclusive: dark covers columns
    // 100 to 139, light 140 to 179.
    const CRect dark(100, 120, 140, 160), light(140, 120, 180, 160);
    HBRUSH hBlack = ::CreateSolidBrush(RGB(0, 0, 0)),
           hWhite = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(hdc, &dark, hBlack);
    ::FillRect(hdc, &light, hWhite);

    CShowDockContext context(&bar);
    context.m_pDockSite = pFrame;
    // The same rectangle in screen coordinates: with the window at (50, 30), its corner (100, 120)
    // becomes (150, 150).
    context.m_rectFrameDragHorz = CRect(100, 120, 180, 160) + rcWindow.TopLeft();
    context.DrawFocusRect();
    // Along the edge every pixel differs from what lay there.
    int changedDark = 0, changedLight = 0;
    // A column counts once if either of its two top rows changed, so a pattern that skips
    // alternate pixels still gives 40.
    for (int x = 100; x < 140; ++x)
        changedDark +=
            ::GetPixel(hdc, x, 120) != RGB(0, 0, 0) || ::GetPixel(hdc, x, 121) != RGB(0, 0, 0);
    for (int x = 140; x < 180; ++x)
        changedLight += ::GetPixel(hdc, x, 120) != RGB(255, 255, 255) ||
                        ::GetPixel(hdc, x, 121) != RGB(255, 255, 255);
    EXPECT_EQ(changedDark, 40);
    EXPECT_EQ(changedLight, 40);
    EXPECT_EQ(::GetPixel(hdc, 120, 140), RGB(0, 0, 0)); // inside stays
    context.DrawFocusRect(TRUE);
    // Samples columns 100, 107 and so on to 177; 135 is the last dark one and 142 the first light
    // one.
    for (int x = 100; x < 180; x += 7)
        EXPECT_EQ(::GetPixel(hdc, x, 120), x < 140 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
    ::ReleaseDC(pFrame->m_hWnd, hdc);
    ::DeleteObject(hBlack);
    ::DeleteObject(hWhite);
    pFrame->DestroyWindow();
    // A plain CWnd does not delete itself, unlike the frame; its window has already gone with its
    // parent's.
    delete pView;
}

TEST(FrameBars, OneWindowAtATimeHasItsUpdatesLocked)
{
    HeadlessHost host;
    auto* a = new CFrameWnd;
    auto* b = new CFrameWnd;
    ASSERT_TRUE(a->Create(nullptr, "a", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    ASSERT_TRUE(b->Create(nullptr, "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    EXPECT_TRUE(a->LockWindowUpdate());
    EXPECT_FALSE(b->LockWindowUpdate());
    a->UnlockWindowUpdate();
    EXPECT_TRUE(b->LockWindowUpdate());
    // The lock is shared by all windows, so it is released before the test ends.
    b->UnlockWindowUpdate();
    a->DestroyWindow();
    b->DestroyWindow();
}

class CMenuDoc : public CDocument
{
public:
    // Hands out the handle without giving up ownership: the test creates the menu and destroys it.
    HMENU GetDefaultMenu() override { return m_hMenu; }
    HMENU m_hMenu = nullptr;
};

TEST(FrameBars, TheActiveDocumentsMenuComesAtTheNextIdlePass)
{
    HeadlessHost host;
    RegisterSampleResources();
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_SAMPLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    HMENU hDefault = pFrame->m_hMenuDefault;
    ASSERT_NE(hDefault, nullptr);
    EXPECT_EQ(::GetMenu(pFrame->m_hWnd), hDefault);
    EXPECT_NE(pFrame->GetDefaultAccelerator(), nullptr);

    CMenuDoc doc;

    // Otherwise the document would delete itself once its last view is gone.
    doc.m_bAutoDelete = FALSE; // on the stack
    doc.m_hMenu = ::CreateMenu();
    ::AppendMenu(doc.m_hMenu, MF_STRING, 1, "&Report");
    CCreateContext context;
    // Ties the view to the document as it is created; the frame then reaches the document through
    // its active view.
    context.m_pCurrentDoc = &doc;
    auto* pView = new CView;
    ASSERT_TRUE(pView->Create(nullptr, "v", WS_VISIBLE, CRect(0, 0, 10, 10), pFrame,
                              AFX_IDW_PANE_FIRST, &context));
    pFrame->SetActiveView(pView);
    // Null names no particular menu, so the idle pass picks one from the active document.
    pFrame->DelayUpdateFrameMenu(nullptr);
    EXPECT_EQ(::GetMenu(pFrame->m_hWnd), hDefault); // not yet
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(::GetMenu(pFrame->m_hWnd), doc.m_hMenu);
    // Without an active document the frame's own menu returns.
    pFrame->SetActiveView(nullptr);
    pFrame->DelayUpdateFrameMenu(nullptr);
    pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(::GetMenu(pFrame->m_hWnd), hDefault);
    // The frame's own menu is back by now. A window destroys the menu it still holds, so leaving
    // the document's menu set would free it twice.
    pFrame->DestroyWindow();
    ::DestroyMenu(doc.m_hMenu);
}

} // namespace
