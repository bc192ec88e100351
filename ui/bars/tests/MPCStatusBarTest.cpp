// The status bar with pane controls: inserting panes, refusing duplicates,
// placing controls over their panes, and a picture of the bar.
#include "BarsTest.h"

#include "ui/bars/MPCStatusBar.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/tests/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

constexpr UINT kPaneA = 41022;
constexpr UINT kPaneB = 41023;
constexpr UINT kPaneNew = 172;

// Each test starts with a bar that has been created and placed but given no panes of its own;
// SetPanes supplies them. The parent is striped and 600 x 120.
class MPCStatusBarTest : public ::testing::Test
{
protected:
    MPCStatusBarTest()
    {
        InstallWindowDrawing();
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, 600, 120), nullptr, 0);
        // The bar is on the heap so that a test can destroy it early and look at what is left of
        // its controls.
        m_pBar = new MPCStatusBar;
        m_pBar->Create(&m_parent);
        // The bar along the bottom of the plain parent, as a frame would put it.
        const CSize size = m_pBar->CalcFixedLayout(TRUE, TRUE);
        // With a bar 20 pixels high, for example, the top would be 100 and the bottom 120, the
        // parent's lower edge.
        m_pBar->MoveWindow(0, 120 - size.cy, 600, size.cy);
    }
    ~MPCStatusBarTest() override
    {
        // The pointer is null when a test has already deleted the bar itself.
        if (m_pBar)
        {
            m_pBar->DestroyWindow();
            delete m_pBar;
        }
        m_parent.DestroyWindow();
    }
    void SetPanes(std::initializer_list<UINT> ids)
    {
        // SetIndicators takes a pointer and a count, hence the vector. An empty list gives a count
        // of 0, which leaves the bar without panes.
        std::vector<UINT> v(ids);
        m_pBar->SetIndicators(v.data(), static_cast<int>(v.size()));
    }
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        MPCStatusBarPaneRecord record;
        // GetPaneRecord fails for the first index after the last pane, and that ends the loop
        // without a separate count.
        for (int i = 0; m_pBar->GetPaneRecord(i, &record); ++i)
            ids.push_back(record.m_nID);
        return ids;
    }
    // A read-only edit made as a child of the bar.
    CEdit* MakeEdit(const char* text)
    {
        // Who deletes the edit depends on what follows: after a plain AddControl the bar does,
        // after one with FALSE or a refused one the caller does. The 10 x 10 rectangle only lasts
        // until the bar places the control.
        auto* pEdit = new CEdit;
        pEdit->Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 0, 10, 10), m_pBar, 1);
        pEdit->SetWindowText(text);
        return pEdit;
    }
    static std::string Text(const CRect& rc)
    {
        return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
               std::to_string(rc.right) + "," + std::to_string(rc.bottom);
    }
    // Converts to the bar's client coordinates, the ones GetItemRect uses, so that the two can be
    // compared.
    CRect ControlRect(CWnd* pWnd) const
    {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        m_pBar->ScreenToClient(&rc);
        return rc;
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CStripedWnd m_parent;
    MPCStatusBar* m_pBar = nullptr;
};

TEST_F(MPCStatusBarTest, AddIndicatorInsertsAtPositionOrBeforeTheLastPane)
{
    struct Case
    {
        int position;
        std::vector<UINT> expected;
        int newIndex;
    };
    // The bar has three panes each time. Position 3 equals the count and appends, but 4 lies
    // beyond it and goes before the last pane, to index 2. So a larger position does not always
    // mean a later place.
    const Case cases[] = {
        {4, {kPaneA, kPaneB, kPaneNew, ID_SEPARATOR}, 2}, // past the end: before the last
        {3, {kPaneA, kPaneB, ID_SEPARATOR, kPaneNew}, 3}, // at the end: appended
        {0, {kPaneNew, kPaneA, kPaneB, ID_SEPARATOR}, 0},
        {-5, {kPaneNew, kPaneA, kPaneB, ID_SEPARATOR}, 0}, // negative: the front
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        // The panes are set anew for each case; the one before has left kPaneNew in the bar, and a
        // second one would be refused.
        SetPanes({kPaneA, kPaneB, ID_SEPARATOR});
        ASSERT_TRUE(m_pBar->AddIndicator(c.position, kPaneNew));
        EXPECT_EQ(Ids(), c.expected);
        MPCStatusBarPaneRecord record;
        ASSERT_TRUE(m_pBar->GetPaneRecord(c.newIndex, &record));
        // An inserted pane starts with a width of 50, no style and no text.
        EXPECT_EQ(record.m_cxText, 50);
        EXPECT_EQ(record.m_nStyle, 0u);
        EXPECT_EQ(record.m_strText, "");
    }
    // An empty bar takes the pane as its only one.
    SetPanes({});
    // Position 7 is past the end as well, but here there is no last pane to go before.
    EXPECT_TRUE(m_pBar->AddIndicator(7, kPaneNew));
    EXPECT_EQ(Ids(), std::vector<UINT>{kPaneNew});
}

TEST_F(MPCStatusBarTest, DuplicateIndicatorIsRefusedAndChangesNothing)
{
    SetPanes({kPaneA, kPaneB, ID_SEPARATOR});
    // Width, style and text all differ from those of a new pane, so a pane that was replaced or
    // rebuilt would show up below.
    m_pBar->SetPaneInfo(1, kPaneB, SBPS_POPOUT, 77);
    m_pBar->SetPaneText(1, "kept");
    EXPECT_FALSE(m_pBar->AddIndicator(1, kPaneB));
    EXPECT_EQ(Ids(), (std::vector<UINT>{kPaneA, kPaneB, ID_SEPARATOR}));
    MPCStatusBarPaneRecord record;
    ASSERT_TRUE(m_pBar->GetPaneRecord(1, &record));
    EXPECT_EQ(record.m_cxText, 77);
    EXPECT_EQ(record.m_nStyle, static_cast<UINT>(SBPS_POPOUT));
    EXPECT_EQ(record.m_strText, "kept");
    // With three panes the valid indexes are 0 to 2, and both neighbours of that range are
    // refused.
    EXPECT_FALSE(m_pBar->GetPaneRecord(3, &record));
    EXPECT_FALSE(m_pBar->GetPaneRecord(-1, &record));
}

TEST_F(MPCStatusBarTest, AddControlRefusesUnknownPaneAndSecondControl)
{
    SetPanes({ID_SEPARATOR, kPaneA});
    CEdit* pFirst = MakeEdit("one");
    CEdit* pSecond = MakeEdit("two");
    EXPECT_FALSE(m_pBar->AddControl(pFirst, kPaneB)); // no such pane
    EXPECT_EQ(m_pBar->FindPaneControl(kPaneB), nullptr);
    // The refusal above did not take the edit over, so the same one can be offered again.
    EXPECT_TRUE(m_pBar->AddControl(pFirst, kPaneA));
    EXPECT_FALSE(m_pBar->AddControl(pSecond, kPaneA)); // the pane is taken
    ASSERT_NE(m_pBar->FindPaneControl(kPaneA), nullptr);
    // Despite its name, this member is compared with the pointer to the edit object itself.
    EXPECT_EQ(m_pBar->FindPaneControl(kPaneA)->m_hWnd, pFirst);
    // pFirst is not deleted here, because the bar accepted it and owns it.
    delete pSecond; // never handed over
}

TEST_F(MPCStatusBarTest, ControlsAreInsetByTheBordersUnlessThePaneHasNone)
{
    SetPanes({ID_SEPARATOR, kPaneA, kPaneB});
    m_pBar->SetPaneInfo(1, kPaneA, SBPS_NORMAL, 80);
    m_pBar->SetPaneInfo(2, kPaneB, SBPS_NOBORDERS, 60);
    CEdit* pBordered = MakeEdit("a");
    CEdit* pBare = MakeEdit("b");
    ASSERT_TRUE(m_pBar->AddControl(pBordered, kPaneA));
    // FALSE leaves this edit with the test, while the one above now belongs to the bar.
    ASSERT_TRUE(m_pBar->AddControl(pBare, kPaneB, FALSE));

    int nHorz = 0, nVert = 0, nSpacing = 0;
    m_pBar->GetStatusBarCtrl().GetBorders(nHorz, nVert, nSpacing);
    CRect rcA, rcB;
    m_pBar->GetItemRect(1, &rcA);
    m_pBar->GetItemRect(2, &rcB);
    CRect expectedA = rcA;
    // The sides lose the horizontal border plus the spacing, top and bottom only the vertical
    // border. Borders of 1 and 2 with a spacing of 3 would take 4 from each side and 2 from top
    // and bottom.
    expectedA.DeflateRect(nHorz + nSpacing, nVert, nHorz + nSpacing, nVert);
    EXPECT_EQ(Text(ControlRect(pBordered)), Text(expectedA));
    EXPECT_EQ(Text(ControlRect(pBare)), Text(rcB));

    // A new pane in front: texts, widths, styles and controls follow.
    m_pBar->SetPaneText(1, "pane A");
    // Inserting at 1 moves pane A from 1 to 2 and pane B from 2 to 3, so records and rectangles
    // are read at the new indexes from here on.
    ASSERT_TRUE(m_pBar->AddIndicator(1, kPaneNew));
    MPCStatusBarPaneRecord record;
    ASSERT_TRUE(m_pBar->GetPaneRecord(2, &record));
    EXPECT_EQ(record.m_nID, kPaneA);
    EXPECT_EQ(record.m_cxText, 80);
    EXPECT_EQ(record.m_strText, "pane A");
    ASSERT_TRUE(m_pBar->GetPaneRecord(3, &record));
    EXPECT_EQ(record.m_nStyle, static_cast<UINT>(SBPS_NOBORDERS));
    EXPECT_EQ(record.m_cxText, 60);
    m_pBar->GetItemRect(2, &rcA);
    m_pBar->GetItemRect(3, &rcB);
    expectedA = rcA;
    expectedA.DeflateRect(nHorz + nSpacing, nVert, nHorz + nSpacing, nVert);
    // The edits were not touched since the insertion: the bar itself must have moved them along
    // with their panes.
    EXPECT_EQ(Text(ControlRect(pBordered)), Text(expectedA));
    EXPECT_EQ(Text(ControlRect(pBare)), Text(rcB));
    EXPECT_GT(rcA.left, 0);

    // The bar deletes the owned control; the other stays the caller's.
    const HWND hBare = pBare->m_hWnd;
    m_pBar->DestroyWindow();
    delete m_pBar;
    // Tells the fixture's destructor that there is no bar left to destroy.
    m_pBar = nullptr;
    EXPECT_FALSE(::IsWindow(hBare)); // went with its parent
    delete pBare;
}

TEST_F(MPCStatusBarTest, PictureOfAnEditInAnInsertedPane)
{
    SetPanes({ID_SEPARATOR, kPaneA, kPaneB});
    m_pBar->SetPaneText(0, "就绪 Ready");
    m_pBar->SetPaneInfo(1, kPaneA, SBPS_NORMAL, 36);
    m_pBar->SetPaneInfo(2, kPaneB, SBPS_NORMAL, 36);
    m_pBar->SetPaneText(1, "CAP");
    m_pBar->SetPaneText(2, "NUM");
    // The insertion moves "CAP" and "NUM" to panes 2 and 3, and their texts and widths have to go
    // with them.
    ASSERT_TRUE(m_pBar->AddIndicator(1, kPaneNew));
    // Replaces the default width of 50 before the control is added, so the edit is placed over the
    // wide pane.
    m_pBar->SetPaneWidth(1, 160);
    CEdit* pEdit = MakeEdit("账套 Demo 2026");
    ASSERT_TRUE(m_pBar->AddControl(pEdit, kPaneNew));
    RunUntilIdle();
    CRect rc;
    m_pBar->GetWindowRect(&rc);
    const std::string path = ::testing::TempDir() + "status-bar-pane-control.png";
    std::filesystem::remove(path);
    // The picture starts 20 pixels above the bar, which leaves some of the striped parent in view.
    EXPECT_TRUE(SaveScreenImage(CRect(0, rc.top - 20, 600, rc.bottom), path.c_str()));
    std::printf("status bar picture: %s\n", path.c_str());
}

} // namespace
