// The sizable rebar: its sizing edge, dragging it, the frame's layout when
// its height changes, the band context menu, chevron and child-size
// forwarding; and a picture of a frame with the rebar, a 24 x 24 tool bar
// and transparent dialog bars over a striped frame, its band menu open.
#include "BarsTest.h"

#include "common/app/WinAppEx.h"
#include "ui/bars/SizableReBar.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/framework/ThreadState.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Menu.h"
#include "platform/win/res/tests/MenuTestSupport.h"
#include "resources/framework/AfxRes.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{

constexpr UINT ID_CHILD_BAND = 0x3001;
// Serves both as the window id of the dialog bar and as the id by which its band is found with
// IDToIndex.
constexpr UINT ID_FIND_BAR = 0xE810;
constexpr UINT ID_CHILD_ITEM = 5001;

// A frame with a striped client area that records the inner rebar's
// notifications passed on to it.
class CStripedFrame : public CFrameWnd
{
public:
    std::vector<UINT> m_rebarNotes;

protected:
    // Notes of the inner rebar are recorded and still passed on, so the frame's own handling of
    // them goes ahead as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
        {
            CRect rc;
            GetClientRect(&rc);
            PaintStripes(reinterpret_cast<HDC>(wParam), rc);
            // A nonzero result says that the background is done; otherwise the default brush would
            // be painted over the stripes.
            return TRUE;
        }
        if (message == WM_NOTIFY && wParam == AFX_IDW_INNERREBAR)
            m_rebarNotes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // Does nothing, but a command without a handler is disabled by the framework's command update.
    // Mapping the ids to this function is what keeps their buttons enabled.
    afx_msg void OnAny() {}
    afx_msg void OnUpdateCut(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// Cut has a handler and an update function that checks it. Copy has only an update function, which
// disables it.
BEGIN_MESSAGE_MAP(CStripedFrame, CFrameWnd)
ON_COMMAND(ID_FILE_NEW, OnAny)
ON_COMMAND(ID_FILE_OPEN, OnAny)
ON_COMMAND(ID_FILE_SAVE, OnAny)
ON_COMMAND(ID_EDIT_CUT, OnAny)
ON_COMMAND(ID_FILE_PRINT, OnAny)
ON_COMMAND(ID_APP_ABOUT, OnAny)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
END_MESSAGE_MAP()

// A band window that adds its own item to the context menu and records
// what the rebar tells it.
class CItemsWnd : public CWnd
{
public:
    std::vector<UINT> m_commands;
    std::vector<CRect> m_chevrons;
    std::vector<LPARAM> m_chevronValues;
    std::vector<std::pair<CRect, CRect>> m_childSizes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        // wParam carries the menu that the rebar is still building, and the item is added to it
        // directly.
        case WM_REBAR_CONTEXTMENU:
            reinterpret_cast<CMenu*>(wParam)->AppendMenu(MF_STRING, ID_CHILD_ITEM,
                                                         "子项 Child item");
            return 0;
        case WM_REBAR_CHEVRONPUSHED:
            // The rectangles belong to the sender, so they are copied during the call instead of
            // keeping the pointers.
            m_chevrons.emplace_back(*reinterpret_cast<RECT*>(wParam));
            m_chevronValues.push_back(lParam);
            return 0;
        case WM_REBAR_CHILDSIZE:
            m_childSizes.emplace_back(CRect(*reinterpret_cast<RECT*>(wParam)),
                                      CRect(*reinterpret_cast<RECT*>(lParam)));
            return 0;
        // Commands stop here, so m_commands shows exactly which menu choices the rebar sent to its
        // band window.
        case WM_COMMAND:
            m_commands.push_back(LOWORD(wParam));
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// The main tool bar as the shell makes it: records and images in InitToolBar.
class CMainToolBar : public CToolBarEx24
{
public:
    // Called by MakeFrame once the tool bar is already a band of the rebar. The buttons are set
    // before the images they refer to.
    void InitToolBar() override
    {
        const std::vector<TBBUTTONEX> records = SampleRecords();
        SetButtons(static_cast<int>(records.size()), records.data());
        SetImages24(IDR_SAMPLE_BAR24, RGB(255, 0, 255));
    }
};

// Opens the tracking and tracking-state members to the tests.
class CTestReBar : public CSizableReBar
{
public:
    using CSizableReBar::m_bTracking;
    using CSizableReBar::m_sizeTrack;
};

// Runs functions inside whatever loop takes the next posted message (the
// menu loop while a popup is open).
class CProbeWnd : public CWnd
{
public:
    // Functions are added and never removed, so an index that travels in a posted message stays
    // valid until it is taken.
    std::vector<std::function<void()>> m_fns;
    void Probe(std::function<void()> fn)
    {
        // The function is stored first and then its index posted: the first one gets 0, the second
        // 1.
        m_fns.push_back(std::move(fn));
        PostMessage(WM_APP + 1, m_fns.size() - 1);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 1)
        {
            m_fns[wParam]();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The items of the popup being tracked: "text" with "[G]" grayed and "[C]"
// checked, "-" for a separator.
std::vector<std::string> TrackedItems()
{
    std::vector<std::string> items;
    // Set while a popup is being tracked. Outside the menu loop it is null, and the result is an
    // empty list.
    HMENU hMenu = AfxGetThreadState()->m_hTrackingMenu;
    if (!hMenu) return items;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
    {
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
        {
            items.emplace_back("-");
            continue;
        }
        char text[128] = {};
        ::GetMenuString(hMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        std::string item = text;
        // The order of the two marks is fixed, so an item that is both grayed and checked always
        // reads "name[G][C]".
        if (state & MF_GRAYED) item += "[G]";
        if (state & MF_CHECKED) item += "[C]";
        items.push_back(item);
    }
    return items;
}

class SizableReBarTest : public ::testing::Test
{
protected:
    // The frame is not made here, because one test needs a plain one without the bands. The probe
    // window is separate from the frame, so it can take posted messages whatever happens to that.
    SizableReBarTest()
    {
        InstallWindowDrawing();
        RegisterSampleResources();
        m_probe.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, CRect(0, 0, 1, 1), nullptr,
                         0);
    }
    ~SizableReBarTest() override
    {
        // Destroying the frame takes its child windows along, while their objects are members and
        // live on until the fixture goes. The frame itself is made with new and not deleted here,
        // since a CFrameWnd deletes itself when its window is destroyed.
        if (m_pFrame) m_pFrame->DestroyWindow();
        m_probe.DestroyWindow();
    }

    // The frame, its sizable rebar with the tool bar, the find bar (which
    // cannot be hidden) and the unnamed items band.
    void MakeFrame(DWORD dwAlign = CBRS_ALIGN_TOP)
    {
        // A failed ASSERT leaves the function with a plain return, so these steps stand in a void
        // function and not in the constructor.
        m_pFrame = new CStripedFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Fabrikon 生产管理", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(20, 20, 700, 470)));
        ASSERT_TRUE(m_rebar.Create(m_pFrame, AFX_IDW_SIZABLEREBAR,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                       dwAlign | CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC));
        // The bars are created as children of the frame, and AddBar then makes each of them a
        // band. The order of the AddBar calls is also that of the band records: tool bar, find
        // bar, items.
        ASSERT_TRUE(m_toolBar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_FLYBY,
                                     AFX_IDW_TOOLBAR));
        ASSERT_TRUE(m_toolBar.LoadToolBar(IDR_SAMPLE_BAR24));
        ASSERT_TRUE(m_rebar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP,
                                   "工具栏 Tool bar"));
        m_toolBar.InitToolBar();
        ASSERT_TRUE(m_findBar.Create(m_pFrame, IDD_SAMPLE_INPUT,
                                     WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, ID_FIND_BAR));
        ASSERT_TRUE(m_label.Create("查询 Find:", WS_CHILD | WS_VISIBLE, CRect(8, 26, 120, 42),
                                   &m_findBar, 0xFFFF));
        // RBBS_BREAK starts a new row, so hiding this band later makes the rebar lower. The last
        // argument, TRUE, marks it as one that cannot be hidden, which the menu shows by graying
        // it.
        ASSERT_TRUE(m_rebar.AddBar(&m_findBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_BREAK,
                                   "查询栏 Find bar", TRUE));
        ASSERT_TRUE(m_items.CreateEx(
            0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_WINDOW)), "",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 24), m_pFrame, ID_CHILD_BAND));
        // Without a name this band is not offered in the band menu, although it can still add its
        // own items there.
        ASSERT_TRUE(m_rebar.AddBar(&m_items, nullptr, nullptr, RBBS_GRIPPERALWAYS));
        // The layout runs once all bands are in, and the idle loop then works off what it posted,
        // so tests start from settled sizes.
        m_pFrame->RecalcLayout();
        RunUntilIdle();
    }

    // Right-clicks at the client point of the band window and returns the
    // items of the menu shown (empty when none), choosing with the keys.
    std::vector<std::string> ContextMenuAt(CWnd& band, POINT pt,
                                           std::vector<UINT> keys = {VK_ESCAPE})
    {
        // The probe must be posted before WM_CONTEXTMENU is sent, because that call does not
        // return while the menu is open. The menu loop takes the posted message and runs the probe
        // with the popup on the screen. If no menu opens, RunUntilIdle runs it instead and it
        // finds nothing.
        std::vector<std::string> seen;
        bool bRan = false;
        m_probe.Probe(
            [&]
            {
                bRan = true;
                seen = TrackedItems();
                // The keys have to end with one that closes the menu, or the SendMessage below
                // would not come back.
                for (UINT vk : keys)
                    PressKey(vk);
            });
        const POINT screen = ClientToScreenPoint(band.m_hWnd, pt);
        m_rebar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(band.m_hWnd),
                            MAKELPARAM(screen.x, screen.y));
        RunUntilIdle();
        // The lambda refers to locals of this function, so it has to have run before the return.
        EXPECT_TRUE(bRan);
        return seen;
    }

    // The host comes first here too, so it is there before any window and is destroyed after all
    // of them.
    HeadlessHost m_host{SIZE{1024, 768}};
    CWinAppEx m_app{"Fabrikon"};
    CProbeWnd m_probe;
    CStripedFrame* m_pFrame = nullptr;
    CTestReBar m_rebar;
    CMainToolBar m_toolBar;
    CTransparentDialogBar m_findBar;
    CStatic m_label;
    CItemsWnd m_items;
};

TEST_F(SizableReBarTest, TheSizingEdgeFacesTheClientArea)
{
    m_pFrame = new CStripedFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(20, 20, 500, 400)));
    struct Case
    {
        // The edge is opposite the side the bar is docked to: a bar on the left is sized at its
        // right. Without an alignment there is no edge at all.
        DWORD align;
        int edge;
    } const cases[] = {
        {CBRS_ALIGN_LEFT, HTRIGHT},
        {CBRS_ALIGN_TOP, HTBOTTOM},
        {CBRS_ALIGN_RIGHT, HTLEFT},
        {CBRS_ALIGN_BOTTOM, HTTOP},
        {0, 0},
    };
    for (const Case& c : cases)
    {
        CSizableReBar bar;
        ASSERT_TRUE(bar.Create(m_pFrame, AFX_IDW_SIZABLEREBAR, WS_CHILD | c.align));
        EXPECT_EQ(bar.GetSizingEdge(), c.edge) << c.align;
        // SWP_FRAMECHANGED has the non-client area worked out again, which is when the strip is
        // cut from the client area.
        bar.SetWindowPos(nullptr, 10, 10, 200, 100, SWP_NOZORDER | SWP_FRAMECHANGED);
        CRect rcWindow, rcClient;
        bar.GetWindowRect(&rcWindow);
        bar.GetClientRect(&rcClient);
        bar.ClientToScreen(&rcClient);
        // The strip: 3 pixels on that side, outside the client area.
        const CPoint inside = rcWindow.CenterPoint();
        // The right and bottom of a rectangle lie just outside it. With a right of 210 the strip
        // covers 207 to 209, and right - 2 is 208, its middle; on the left it covers left to left
        // + 2, and left + 1 is the middle.
        const CPoint strip = c.edge == HTLEFT     ? CPoint(rcWindow.left + 1, inside.y)
                             : c.edge == HTRIGHT  ? CPoint(rcWindow.right - 2, inside.y)
                             : c.edge == HTTOP    ? CPoint(inside.x, rcWindow.top + 1)
                             : c.edge == HTBOTTOM ? CPoint(inside.x, rcWindow.bottom - 2)
                                                  : inside;
        EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(strip.x, strip.y)),
                  c.edge ? c.edge : HTCLIENT)
            << c.align;
        EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
        // The gap may be larger than 3 if there are other borders on that side. A bar without an
        // edge gets the constant 3, so the check below passes for it.
        const int gap = c.edge == HTBOTTOM  ? rcWindow.bottom - rcClient.bottom
                        : c.edge == HTRIGHT ? rcWindow.right - rcClient.right
                        : c.edge == HTLEFT  ? rcClient.left - rcWindow.left
                        : c.edge == HTTOP   ? rcClient.top - rcWindow.top
                                            : 3;
        EXPECT_GE(gap, 3) << c.align;
        // The fixed size counts the strip in.
        const CSize inner = bar.GetReBar().CalcFixedLayout(TRUE, TRUE);
        const CSize outer = bar.CalcFixedLayout(TRUE, TRUE);
        // Only a strip along the top or bottom adds to the height, and only if the inner rebar has
        // a height at all: an empty one stays at 0 instead of becoming 3.
        EXPECT_EQ(outer.cy,
                  inner.cy + ((c.edge == HTTOP || c.edge == HTBOTTOM) && inner.cy > 0 ? 3 : 0));
        // Destroyed in every round, so that the next bar can take the same id under the same
        // parent.
        bar.DestroyWindow();
    }
}

TEST_F(SizableReBarTest, DraggingTheEdgeDownAsksTheRebarForMoreHeight)
{
    MakeFrame();
    CRect rcWindow;
    m_rebar.GetWindowRect(&rcWindow);
    const CSize before = m_rebar.CalcFixedLayout(TRUE, TRUE);
    // Two pixels above the exclusive bottom is the middle of the 3-pixel strip.
    const POINT grab{rcWindow.CenterPoint().x, rcWindow.bottom - 2};
    ASSERT_EQ(m_rebar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y)), HTBOTTOM);
    m_rebar.SendMessage(WM_NCLBUTTONDOWN, HTBOTTOM, MAKELPARAM(grab.x, grab.y));
    ASSERT_TRUE(m_rebar.m_bTracking);
    // The tracked size is that of the inner rebar, without the strip: an outer height of 63 would
    // start the drag at 60.
    EXPECT_EQ(m_rebar.m_sizeTrack.cy, before.cy - 3);

    // WM_MOUSEMOVE carries client coordinates while the button message above carried screen ones,
    // hence the conversion.
    POINT to{grab.x, grab.y + 20};
    m_rebar.ScreenToClient(&to);
    m_rebar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
    // The size follows the distance from the point first pressed: in the example with 60, moving
    // down by 20 gives 80.
    EXPECT_EQ(m_rebar.m_sizeTrack.cy, before.cy - 3 + 20);
    // The rebar was asked for the rectangle 20 pixels higher.
    CRect rcInner;
    m_rebar.GetReBar().GetWindowRect(&rcInner);
    // The inner rebar already has the new height during the drag, before the button is released.
    EXPECT_EQ(rcInner.Height(), before.cy - 3 + 20);
    // Moving sideways changes nothing.
    POINT side{to.x + 15, to.y};
    // For a bar docked at the top only the vertical movement counts, so 15 pixels to the side
    // leave the size alone.
    m_rebar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(side.x, side.y));
    EXPECT_EQ(m_rebar.m_sizeTrack.cy, before.cy - 3 + 20);

    m_rebar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_FALSE(m_rebar.m_bTracking);
    // Releasing the button only marks the frame for a new layout at idle time. No idle loop has
    // run since, so the flag must still be set.
    EXPECT_NE(m_pFrame->m_nIdleFlags & CFrameWnd::idleLayout, 0u);
}

TEST_F(SizableReBarTest, TheFrameLaysItselfOutWhenTheRebarChangesHeight)
{
    MakeFrame();
    CRect rcBefore;
    m_rebar.GetWindowRect(&rcBefore);
    // Hiding the find bar's row makes the rebar lower; the frame follows.
    const int nFind = m_rebar.GetReBar().GetReBarCtrl().IDToIndex(ID_FIND_BAR);
    // The band is hidden straight in the inner control, past the outer bar, which can only learn
    // of it from the height notification.
    m_rebar.GetReBar().GetReBarCtrl().ShowBand(static_cast<UINT>(nFind), FALSE);
    // The frame's new layout is done while idle, so the window's height is read after this.
    RunUntilIdle();
    CRect rcAfter;
    m_rebar.GetWindowRect(&rcAfter);
    EXPECT_LT(rcAfter.Height(), rcBefore.Height());
    EXPECT_EQ(rcAfter.Height(), m_rebar.CalcFixedLayout(TRUE, TRUE).cy);
    // The frame heard of it as well.
    EXPECT_NE(std::find(m_pFrame->m_rebarNotes.begin(), m_pFrame->m_rebarNotes.end(),
                        static_cast<UINT>(RBN_HEIGHTCHANGE)),
              m_pFrame->m_rebarNotes.end());
}

TEST_F(SizableReBarTest, TheContextMenuListsBandsAndTheItemsOfTheBandUnderTheCursor)
{
    MakeFrame();
    struct Case
    {
        const char* name;
        BOOL bandList, childItems;
        CWnd* pBand;
        // The separator appears only between two parts that both have items. The tool bar adds
        // none of its own, so its menu ends with the bands, and with neither part there is no menu
        // at all.
        std::vector<std::string> items;
    } const cases[] = {
        {"over the items band",
         TRUE,
         TRUE,
         &m_items,
         {"工具栏 Tool bar[C]", "查询栏 Find bar[G][C]", "-", "子项 Child item"}},
        {"over the tool bar",
         TRUE,
         TRUE,
         &m_toolBar,
         {"工具栏 Tool bar[C]", "查询栏 Find bar[G][C]"}},
        {"print preview", FALSE, TRUE, &m_items, {"子项 Child item"}},
        {"no child items", TRUE, FALSE, &m_items, {"工具栏 Tool bar[C]", "查询栏 Find bar[G][C]"}},
        {"nothing", FALSE, FALSE, &m_items, {}},
    };
    for (const Case& c : cases)
    {
        m_rebar.SetContextMenuFlags(c.bandList, c.childItems);
        EXPECT_EQ(ContextMenuAt(*c.pBand, POINT{5, 5}), c.items) << c.name;
    }

    // Choosing a band hides it, choosing it again shows it; the find bar is
    // grayed and stays; the child's item goes to the child.
    m_rebar.SetContextMenuFlags(TRUE, TRUE);
    CReBarCtrl& ctrl = m_rebar.GetReBar().GetReBarCtrl();
    // Asks the control for the band's style instead of the rebar's records, so it tells what is
    // really shown.
    auto Hidden = [&](UINT nID)
    {
        REBARBANDINFO rbbi{};
        rbbi.cbSize = sizeof(rbbi);
        rbbi.fMask = RBBIM_STYLE;
        ctrl.GetBandInfo(static_cast<UINT>(ctrl.IDToIndex(nID)), &rbbi);
        return (rbbi.fStyle & RBBS_HIDDEN) != 0;
    };
    // The first Down goes to the first item, the tool bar, and Enter chooses it.
    ContextMenuAt(m_items, POINT{5, 5}, {VK_DOWN, VK_RETURN});
    EXPECT_TRUE(Hidden(AFX_IDW_TOOLBAR));
    // The items are read before the keys are pressed. The text therefore has no "[C]", as the band
    // is still hidden at that moment, and the same keys then bring it back.
    EXPECT_EQ(ContextMenuAt(m_items, POINT{5, 5}, {VK_DOWN, VK_RETURN}).front(), "工具栏 Tool bar");
    EXPECT_FALSE(Hidden(AFX_IDW_TOOLBAR));
    // Two Downs reach the grayed find bar, where Enter does not choose anything. Esc is there to
    // close a menu that is still open after that.
    ContextMenuAt(m_items, POINT{5, 5}, {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE});
    EXPECT_FALSE(Hidden(ID_FIND_BAR));
    // Up from a menu with nothing selected goes to the last item, which is the child's.
    ContextMenuAt(m_items, POINT{5, 5}, {VK_UP, VK_RETURN});
    // One command in all: the band choices made before were handled by the rebar and not sent to
    // the child.
    EXPECT_EQ(m_items.m_commands, std::vector<UINT>{ID_CHILD_ITEM});
}

TEST_F(SizableReBarTest, ChevronAndChildSizeGoToTheBandWindowAndOnToTheParent)
{
    MakeFrame();
    CReBarCtrl& ctrl = m_rebar.GetReBar().GetReBarCtrl();
    const int nBand = ctrl.IDToIndex(ID_CHILD_BAND);
    ASSERT_GE(nBand, 0);
    // Building the frame has already caused notes, and the list at the end is compared exactly.
    m_pFrame->m_rebarNotes.clear();
    ctrl.PushChevron(static_cast<UINT>(nBand), 77);
    ASSERT_EQ(m_items.m_chevrons.size(), 1u);
    // The value given to PushChevron comes through unchanged in lParam.
    EXPECT_EQ(m_items.m_chevronValues[0], 77);
    REBARBANDINFO rbbi{};
    rbbi.cbSize = sizeof(rbbi);
    rbbi.fMask = RBBIM_CHEVRONLOCATION;
    ctrl.GetBandInfo(static_cast<UINT>(nBand), &rbbi);
    CRect rcChevron(rbbi.rcChevronLocation);
    // The control gives the chevron's place in its own client coordinates, whereas the band window
    // is told it in screen coordinates.
    m_rebar.GetReBar().ClientToScreen(&rcChevron);
    EXPECT_EQ(m_items.m_chevrons[0], rcChevron); // in screen coordinates

    // Filled in by hand and sent to the outer bar with the inner rebar's id, as if the inner
    // control had reported it. The two rectangles differ, so a mix-up of band and child would be
    // noticed.
    NMREBARCHILDSIZE size{};
    size.hdr.hwndFrom = m_rebar.GetReBar().m_hWnd;
    size.hdr.idFrom = AFX_IDW_INNERREBAR;
    size.hdr.code = RBN_CHILDSIZE;
    size.uBand = static_cast<UINT>(nBand);
    size.rcBand = RECT{10, 20, 200, 50};
    size.rcChild = RECT{20, 22, 190, 48};
    // Laying out the bands may have reported child sizes already, and only the one sent here
    // should count.
    m_items.m_childSizes.clear();
    m_rebar.SendMessage(WM_NOTIFY, AFX_IDW_INNERREBAR, reinterpret_cast<LPARAM>(&size));
    ASSERT_EQ(m_items.m_childSizes.size(), 1u);
    EXPECT_EQ(m_items.m_childSizes[0].first, CRect(10, 20, 200, 50));
    EXPECT_EQ(m_items.m_childSizes[0].second, CRect(20, 22, 190, 48));

    // Both, and anything else the rebar says, reach the frame too.
    NMHDR other{m_rebar.GetReBar().m_hWnd, AFX_IDW_INNERREBAR,
                static_cast<UINT>(RBN_LAYOUTCHANGED)};
    m_rebar.SendMessage(WM_NOTIFY, AFX_IDW_INNERREBAR, reinterpret_cast<LPARAM>(&other));
    // The band window having dealt with the first two does not stop them: all three arrive, once
    // each and in the order sent.
    EXPECT_EQ(m_pFrame->m_rebarNotes, (std::vector<UINT>{static_cast<UINT>(RBN_CHEVRONPUSHED),
                                                         static_cast<UINT>(RBN_CHILDSIZE),
                                                         static_cast<UINT>(RBN_LAYOUTCHANGED)}));
    // The tool bar's band has a chevron; the others not.
    rbbi.fMask = RBBIM_STYLE;
    // The mask was changed to the style first; with the earlier mask the call would not fill in
    // fStyle.
    ctrl.GetBandInfo(static_cast<UINT>(ctrl.IDToIndex(AFX_IDW_TOOLBAR)), &rbbi);
    EXPECT_NE(rbbi.fStyle & RBBS_USECHEVRON, 0u);
    ctrl.GetBandInfo(static_cast<UINT>(nBand), &rbbi);
    EXPECT_EQ(rbbi.fStyle & RBBS_USECHEVRON, 0u);
    // The records, in the order the bands were added.
    ASSERT_EQ(m_rebar.GetBandRecords().size(), 3u);
    EXPECT_EQ(m_rebar.GetBandRecords()[1].nID, ID_FIND_BAR);
    EXPECT_TRUE(m_rebar.GetBandRecords()[1].bCannotHide);
    EXPECT_STREQ(m_rebar.GetBandRecords()[2].szName, "");
}

TEST_F(SizableReBarTest, PictureOfTheFrameWithItsBandMenuOpen)
{
    MakeFrame();
    // A transparent dialog bar directly on the striped frame, at the bottom.
    CTransparentDialogBar status;
    // This bar goes directly on the frame and not into the rebar, so that what shows through it
    // can be compared in both places.
    ASSERT_TRUE(status.Create(m_pFrame, IDD_SAMPLE_INPUT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM,
                              0xE811));
    CStatic note;
    ASSERT_TRUE(note.Create("透明对话栏 Transparent dialog bar", WS_CHILD | WS_VISIBLE,
                            CRect(8, 4, 260, 20), &status, 0xFFFF));
    // The status bar was added after MakeFrame's layout, so another one is needed to put it at the
    // bottom.
    m_pFrame->RecalcLayout();
    // Runs the command updates at once, which is how the frame's two update functions reach the
    // tool bar: cut becomes checked and copy disabled.
    m_pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    RunUntilIdle();
    CToolBarCtrl& tb = m_toolBar.GetToolBarCtrl();
    EXPECT_TRUE(tb.IsButtonChecked(ID_EDIT_CUT));
    EXPECT_FALSE(tb.IsButtonEnabled(ID_EDIT_COPY));
    // The pointer rests on "open": hot.
    CRect rcOpen;
    // The 1 is a button's position counted from 0, the same index that GetHotItem returns below.
    tb.GetItemRect(1, &rcOpen);
    MouseMove(ClientToScreenPoint(tb.m_hWnd, rcOpen.CenterPoint()));
    RunUntilIdle();
    EXPECT_EQ(tb.GetHotItem(), 1);

    // Under the transparent bars: the stripes at the bottom, the band's
    // face in the rebar.
    CRect rcStatus;
    status.GetClientRect(&rcStatus);
    // Close to the lower right corner, clear of the label, which ends at 260, so the pixel shows
    // only the background.
    POINT p{rcStatus.right - 5, rcStatus.bottom - 3};
    // The stripes are painted in the frame's client coordinates. The same point is therefore
    // mapped to the frame to find out which colour belongs there.
    POINT inFrame = p;
    ::MapWindowPoints(status.m_hWnd, m_pFrame->m_hWnd, &inFrame, 1);
    EXPECT_EQ(ScreenPixel(status.m_hWnd, p.x, p.y), StripeColour(inFrame.x, inFrame.y));
    CRect rcFind;
    m_findBar.GetClientRect(&rcFind);
    // In the rebar the transparent bar shows the face colour behind it, and the frame's stripes
    // must not come through.
    EXPECT_EQ(ScreenPixel(m_findBar.m_hWnd, rcFind.right - 3, 2), ::GetSysColor(COLOR_BTNFACE));

    const char* env = std::getenv("FAB_SIZABLE_REBAR_PNG");
    // The environment variable chooses another place for the picture; when unset or empty, the
    // temporary directory is used.
    const std::string path = env && *env ? env : ::testing::TempDir() + "sizable-rebar.png";
    std::filesystem::remove(path);
    bool bSaved = false;
    std::vector<std::string> items;
    // Sending WM_CONTEXTMENU returns only after the menu has closed, so the picture has to be
    // taken from within the menu loop. The probe is posted beforehand for that, and its Esc then
    // ends the loop.
    m_probe.Probe(
        [&]
        {
            items = TrackedItems();
            // Lets the menu finish painting before the screen is saved.
            RunUntilIdle();
            bSaved = SaveScreenImage(RECT{0, 0, 740, 500}, path.c_str());
            PressKey(VK_ESCAPE);
        });
    const POINT screen = ClientToScreenPoint(m_items.m_hWnd, POINT{10, 10});
    m_rebar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_items.m_hWnd),
                        MAKELPARAM(screen.x, screen.y));
    RunUntilIdle();
    EXPECT_TRUE(bSaved);
    // Two named bands, the separator and the child's item.
    EXPECT_EQ(items.size(), 4u);
    std::printf("sizable rebar picture: %s\n", path.c_str());
    // The bar and its label are locals, so their windows are destroyed while both objects still
    // exist; the fixture takes the frame down only later.
    status.DestroyWindow();
}

} // namespace
