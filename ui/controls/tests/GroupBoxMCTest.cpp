// The group box: a group box for the platform whatever type it is made
// with, and its own frame, caption gap, alignment and embossed caption.
#include "FieldTest.h"

#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/SysColors.h"
#include "ui/controls/GroupBoxMC.h"

namespace
{

// The frame's left edge and top line in the client area: the inset of a
// dialog frame (two edges, one pixel less on the left) and half the
// caption's height.
constexpr int kLeft = 3;
constexpr int kTop = 4;

} // namespace

class GroupBox : public FieldTest
{
protected:
    std::unique_ptr<CGroupBoxMC> Make(const char* pszText, DWORD dwStyle,
                                      const CRect& rc = CRect(20, 20, 320, 180))
    {
        auto pBox = MakeByName<CGroupBoxMC>("CGroupBoxMC");
        EXPECT_TRUE(pBox && pBox->Create(pszText, WS_CHILD | WS_VISIBLE | dwStyle, rc, &m_form, 9));
        RunUntilIdle();
        return pBox;
    }

    // The row of the top line: the first row below the top inset that has
    // the line's colour at x.
    int TopLineRow(const CWnd& box, int x, COLORREF line)
    {
        for (int y = kTop; y < kTop + 20; ++y)
            if (PixelAt(box, x, y) == line) return y;
        return -1;
    }

    // The columns of the top line where the line is interrupted.
    std::pair<int, int> Gap(const CWnd& box, int y, COLORREF line)
    {
        CRect rc;
        box.GetClientRect(&rc);
        int first = -1, last = -1;
        for (int x = kLeft + 1; x < rc.right - 4; ++x)
            if (PixelAt(box, x, y) != line)
            {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
};

TEST_F(GroupBox, IsAGroupBoxForThePlatformWhateverItsType)
{
    auto pBox = Make("Stock", BS_PUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(pBox->GetStyle() & 0x1F, static_cast<DWORD>(BS_GROUPBOX));
    EXPECT_EQ(pBox->GetExStyle() & (WS_EX_DLGMODALFRAME | WS_EX_TOPMOST), 0u);
    // The pointer goes through it, and a click there takes no focus.
    POINT pt{100, 100};
    pBox->ClientToScreen(&pt);
    EXPECT_EQ(pBox->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTTRANSPARENT);
    m_form.SetFocus();
    ClickAt(*pBox, 100, 100);
    EXPECT_NE(CWnd::GetFocus(), pBox.get());
    EXPECT_TRUE(m_form.m_commands.empty());
}

TEST_F(GroupBox, FlatAndEtchedFrames)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    auto pFlat = Make("Flat", BS_FLAT, CRect(20, 20, 320, 180));
    auto pEtched = Make("Etched", 0, CRect(20, 200, 320, 360));
    CRect rc;
    pFlat->GetClientRect(&rc);
    const int right = rc.right - 2 * ::GetSystemMetrics(SM_CXEDGE);
    const int bottom = rc.bottom - 2 * ::GetSystemMetrics(SM_CYEDGE);
    const int mid = rc.Height() / 2;

    EXPECT_EQ(PixelAt(*pFlat, kLeft, mid), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*pFlat, kLeft + 1, mid), light);
    EXPECT_EQ(PixelAt(*pFlat, right, mid), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*pFlat, right - 1, mid), light);
    EXPECT_EQ(PixelAt(*pFlat, 150, bottom), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(*pFlat, 150, bottom + 1), m_form.m_crFace);
    EXPECT_EQ(PixelAt(*pFlat, 1, mid), m_form.m_crFace);   // the inset
    EXPECT_EQ(PixelAt(*pFlat, 150, mid), m_form.m_crFace); // nothing inside

    EXPECT_EQ(PixelAt(*pEtched, kLeft, mid), shadow);
    EXPECT_EQ(PixelAt(*pEtched, kLeft + 1, mid), light);
    EXPECT_EQ(PixelAt(*pEtched, right - 1, mid), shadow);
    EXPECT_EQ(PixelAt(*pEtched, right, mid), light);
    EXPECT_EQ(PixelAt(*pEtched, 150, bottom - 1), shadow);
    EXPECT_EQ(PixelAt(*pEtched, 150, bottom), light);
}

TEST_F(GroupBox, AnEmptyCaptionLeavesAGapTwoBlanksWideWhereTheAlignmentPutsIt)
{
    const COLORREF black = RGB(0, 0, 0);
    auto pLeft = Make("", BS_FLAT | BS_LEFT, CRect(20, 20, 320, 80));
    auto pRight = Make("", BS_FLAT | BS_RIGHT, CRect(20, 100, 320, 160));
    auto pCentre = Make("", BS_FLAT | BS_CENTER, CRect(20, 180, 320, 240));
    const int y = TopLineRow(*pLeft, kLeft + 5, black);
    ASSERT_GT(y, kTop);

    CClientDC dc(pLeft.get());
    const int blanks = dc.GetTextExtent(CString("  ")).cx;
    ASSERT_GT(blanks, 0);
    const int right = 300 - 2 * ::GetSystemMetrics(SM_CXEDGE);

    const auto left = Gap(*pLeft, y, black);
    EXPECT_EQ(left.first, kLeft + 11);
    EXPECT_EQ(left.second - left.first + 1, blanks);
    const auto atRight = Gap(*pRight, y, black);
    EXPECT_EQ(atRight.second, right - 10);
    EXPECT_EQ(atRight.second - atRight.first + 1, blanks);
    const auto centre = Gap(*pCentre, y, black);
    EXPECT_NEAR((centre.first + centre.second) / 2, (kLeft + right) / 2, 3);
}

TEST_F(GroupBox, ADisabledBoxEmbossesItsCaption)
{
    auto pOn = Make("WWWW", 0, CRect(20, 20, 320, 80));
    auto pOff = Make("WWWW", WS_DISABLED, CRect(20, 100, 320, 160));
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    auto count = [&](const CWnd& box, COLORREF colour)
    {
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = kLeft + 10; x < kLeft + 60; ++x)
                n += PixelAt(box, x, y) == colour;
        return n;
    };
    EXPECT_GT(count(*pOn, RGB(0, 0, 0)), 0);
    EXPECT_EQ(count(*pOff, RGB(0, 0, 0)), 0);
    EXPECT_GT(count(*pOff, shadow), count(*pOn, shadow));
}
