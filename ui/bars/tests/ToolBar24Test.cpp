// The image filters on known pixels, the three image lists of a 24 x 24 bar,
// button records, the band size, custom draw and the transparent
// background of the tool bar and the dialog bar.
#include "BarsTest.h"

#include "ui/app/ColorHLS.h"
#include "ui/bars/SizableReBar.h"

#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "resources/framework/AfxRes.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

namespace
{

// Drives the bars on a headless host and compares pixels, control state and return values with
// numbers that can be worked out by hand. Two helpers write a row of colours into a bitmap and
// read it back as COLORREFs, so the filter tests can compare plain lists. The fixture supplies the
// host, the resources and a striped parent at the screen's origin, and the tests that need a bar
// window create it on that parent. The background test depends on that origin, because it compares
// screen pixels with the parent's stripes at the same coordinates.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A bitmap of the pixels, left to right.
void MakeRow(CFilterBitmap& bitmap, const std::vector<COLORREF>& pixels)
{
    HDC hScreen = ::GetDC(nullptr);
    const int cx = static_cast<int>(pixels.size());
    // Attach hands the new GDI bitmap to the caller's object, which owns it from here on.
    bitmap.Attach(::CreateCompatibleBitmap(hScreen, cx, 1));
    std::vector<BYTE> bits;
    // A 32-bit DIB stores blue first, so RGB(10, 20, 30) becomes the bytes 30, 20, 10, 0. Four
    // bytes a pixel also means that the row needs no padding.
    for (COLORREF c : pixels)
        bits.insert(bits.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ::SetDIBits(hScreen, bitmap, 0, 1, bits.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
}

// Reads the whole bitmap as a 32-bit DIB and cuts the wanted stretch out of row y. A negative
// count means up to the right edge; x0 + count must not pass the width, or the pixels of the next
// row would follow.
std::vector<COLORREF> ReadRow(CBitmap& bitmap, int x0 = 0, int count = -1, int y = 0)
{
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    HDC hScreen = ::GetDC(nullptr);
    std::vector<BYTE> bits(static_cast<size_t>(bm.bmWidth * bm.bmHeight * 4));
    BITMAPINFO bmi{};
    // The negative height asks for the rows from the top down. With a positive one row 0 would be
    // the bottom row, and y would count upwards.
    bmi.bmiHeader = {
        sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ::GetDIBits(hScreen, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &bmi,
                DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hScreen);
    if (count < 0) count = bm.bmWidth - x0;
    std::vector<COLORREF> out;
    for (int x = x0; x < x0 + count; ++x)
    {
        // In a bitmap 192 wide, row 12 starts at byte 12 * 192 * 4 = 9216. The bytes lie as blue,
        // green, red, hence p[2] goes first into RGB.
        const BYTE* p = &bits[static_cast<size_t>((y * bm.bmWidth + x) * 4)];
        out.push_back(RGB(p[2], p[1], p[0]));
    }
    return out;
}

// The host is declared before the parent, so it exists before any window is made and is destroyed
// after the last one. The destructor body closes the parent while the host is still there. The
// parent is a popup without a frame at (0, 0), which makes its client coordinates equal to screen
// coordinates.
class ToolBar24Test : public ::testing::Test
{
protected:
    ToolBar24Test()
    {
        InstallWindowDrawing();
        RegisterSampleResources();
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE,
                          CRect(0, 0, 600, 200), nullptr, 0);
    }
    ~ToolBar24Test() override { m_parent.DestroyWindow(); }

    HeadlessHost m_host{SIZE{1024, 768}};
    CStripedWnd m_parent;
};

TEST_F(ToolBar24Test, FiltersOnKnownPixels)
{
    // Black in the disabled list ends at 60, not 61: one step of 0.08 is 20.4 of 255, and kept as
    // whole bytes three steps give 20, 40, 60, while 0.24 added at once would give 61.
    const std::vector<COLORREF> pixels = {kMagenta, RGB(255, 255, 255), RGB(0, 0, 0),
                                          RGB(10, 20, 30), RGB(200, 40, 40)};
    CFilterBitmap normal, disabled, grayOnly, untouched;
    // The filters change a bitmap in place, so each chain gets its own copy of the row.
    for (CFilterBitmap* p : {&normal, &disabled, &grayOnly, &untouched})
        MakeRow(*p, pixels);
    ASSERT_TRUE(CToolBar24::MakeNormalImage(normal));
    ASSERT_TRUE(CToolBar24::MakeDisabledImage(disabled));
    CGrayFilter gray;
    // Without the key colour the magenta background would turn gray as well: (6 * 0 + 3 * 255 +
    // 255) / 10 = 102.
    gray.SetKeyColor(kMagenta);
    const CBitmapFilter* chain[] = {&gray};
    ASSERT_TRUE(grayOnly.ApplyFilters(chain, 1));
    ASSERT_TRUE(untouched.ApplyFilters(chain, 0));

    const std::vector<COLORREF> n = ReadRow(normal), d = ReadRow(disabled), g = ReadRow(grayOnly);
    // Magenta passes every chain.
    EXPECT_EQ(n[0], kMagenta);
    EXPECT_EQ(d[0], kMagenta);
    EXPECT_EQ(g[0], kMagenta);
    // White stays white in the normal list: its lightness is already 1.
    EXPECT_EQ(n[1], RGB(255, 255, 255));
    // Black in the disabled list: gray 0 lightened three times by 0.08.
    EXPECT_EQ(d[2], RGB(60, 60, 60));
    // gray = (6 G + 3 R + B) / 10
    EXPECT_EQ(g[3], RGB(18, 18, 18));
    // (6 * 40 + 3 * 200 + 40) / 10 = 88; the red weighs in with 600 of the 880.
    EXPECT_EQ(g[4], RGB(88, 88, 88));
    // An empty chain succeeds and leaves the pixels as they were.
    EXPECT_EQ(ReadRow(untouched), pixels);
    // The normal chain keeps the hue and raises the lightness by 0.08.
    CColorHLS before(pixels[4]), after(n[4]);
    EXPECT_NEAR(after.GetHue(), before.GetHue(), 0.5);
    // RGB(200, 40, 40) has the lightness (200 + 40) / 2 / 255 = 0.47, so about 0.55 is expected.
    // The tolerance of 0.01 is some 2.5 steps of a byte and takes up the rounding of the stored
    // colour.
    EXPECT_NEAR(after.GetLightness(), before.GetLightness() + 0.08f, 0.01);

    // No bitmap: failure.
    CFilterBitmap empty;
    EXPECT_FALSE(empty.ApplyFilters(chain, 1));
}

TEST_F(ToolBar24Test, ThreeImageListsFromOneBitmap)
{
    CToolBarEx24 bar;
    ASSERT_TRUE(bar.Create(&m_parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    // The whole extended style is compared, so a further bit set by the bar would fail here too.
    EXPECT_EQ(bar.GetToolBarCtrl().GetExtendedStyle(),
              static_cast<DWORD>(TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_HIDECLIPPEDBUTTONS));
    EXPECT_NE(bar.GetStyle() & TBSTYLE_TRANSPARENT, 0u);
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE_BAR24));
    ASSERT_TRUE(bar.SetImages24(IDR_SAMPLE_BAR24, kMagenta));
    for (CImageList* pList : {&bar.m_ilHot, &bar.m_ilNormal, &bar.m_ilDisabled})
    {
        EXPECT_EQ(pList->GetImageCount(), 8);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(pList->GetSafeHandle(), &cx, &cy);
        EXPECT_EQ(cx, 24);
        EXPECT_EQ(cy, 24);
    }
    // The control hands back the very handles of the bar's members. It doesn't own them, so the
    // three lists must live as long as the control draws with them.
    EXPECT_EQ(bar.SendMessage(TB_GETHOTIMAGELIST),
              reinterpret_cast<LRESULT>(bar.m_ilHot.GetSafeHandle()));
    EXPECT_EQ(bar.SendMessage(TB_GETDISABLEDIMAGELIST),
              reinterpret_cast<LRESULT>(bar.m_ilDisabled.GetSafeHandle()));
    EXPECT_EQ(bar.SendMessage(TB_GETIMAGELIST),
              reinterpret_cast<LRESULT>(bar.m_ilNormal.GetSafeHandle()));
    // The corner of every image is magenta in all three bitmaps, and every
    // other pixel of the disabled one is gray.
    for (CBitmap* pBitmap :
         {static_cast<CBitmap*>(&bar.m_bmpHot), static_cast<CBitmap*>(&bar.m_bmpNormal),
          static_cast<CBitmap*>(&bar.m_bmpDisabled)})
        EXPECT_EQ(ReadRow(*pBitmap, 0, 1)[0], kMagenta);
    // Row 12 runs through the middle of the 24 pixel high images, where their drawings are, across
    // the whole strip.
    for (COLORREF c : ReadRow(bar.m_bmpDisabled, 0, -1, 12))
    {
        if (c != kMagenta)
        {
            EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
        }
    }
}

TEST_F(ToolBar24Test, RecordsShowTheVisibleButtonsInOrderAndKeepTheRest)
{
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(&m_parent));
    CToolBarEx24 bar;
    ASSERT_TRUE(bar.Create(&m_parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE_BAR24));
    // The bar has to be in a rebar before UpdateToolBarBand can have a band to write to; the band
    // is looked up later by the bar's control ID.
    ASSERT_TRUE(rebar.AddBar(&bar));
    const std::vector<TBBUTTONEX> records = SampleRecords();
    bar.SetButtons(static_cast<int>(records.size()), records.data());

    CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
    ASSERT_EQ(bar.GetRecords().size(), records.size());
    // The record left out comes after the nine visible ones, which is why the button index can
    // serve as the record index in the loops below.
    ASSERT_EQ(ctrl.GetButtonCount(), 9); // "find" is available only
    EXPECT_EQ(ctrl.CommandToIndex(ID_EDIT_FIND), -1);
    for (int i = 0; i < 9; ++i)
    {
        TBBUTTON b{};
        ctrl.GetButton(i, &b);
        EXPECT_EQ(b.idCommand, records[static_cast<size_t>(i)].tbinfo.idCommand) << i;
    }

    // The bar's buttons drift from their records; a refresh puts the records'
    // data back and keeps the order.
    ctrl.SetState(ID_FILE_OPEN, TBSTATE_HIDDEN);
    ctrl.CheckButton(ID_EDIT_CUT);
    // Here the record changes and not the button, so the refresh has to carry the new image number
    // over to the control as well as undo the changed states.
    bar.m_records[4].tbinfo.iBitmap = 7;
    bar.RefreshButtons();
    ASSERT_EQ(ctrl.GetButtonCount(), 9);
    for (int i = 0; i < 9; ++i)
    {
        TBBUTTON b{};
        ctrl.GetButton(i, &b);
        const TBBUTTON& r = bar.m_records[static_cast<size_t>(i)].tbinfo;
        EXPECT_EQ(b.idCommand, r.idCommand) << i;
        // A separator has the command 0, and its iBitmap holds a width instead of an image number,
        // so the comparison stops at the command.
        if (r.idCommand)
        {
            EXPECT_EQ(b.iBitmap, r.iBitmap) << i;
            EXPECT_EQ(b.fsState, r.fsState) << i;
        }
    }

    // The band: as high as the highest button, ideally as wide as all of them.
    int cxSum = 0, cyMax = 0;
    for (int i = 0; i < ctrl.GetButtonCount(); ++i)
    {
        CRect rc;
        ctrl.GetItemRect(i, &rc);
        cxSum += rc.Width();
        cyMax = std::max(cyMax, static_cast<int>(rc.Height()));
    }
    UpdateToolBarBand(&bar);
    // GetBandInfo fills in the fields named by fMask, and cbSize tells it which version of the
    // structure it gets; both must be set before the call.
    REBARBANDINFO rbbi{};
    rbbi.cbSize = sizeof(rbbi);
    rbbi.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    ASSERT_TRUE(rebar.GetReBarCtrl().GetBandInfo(
        static_cast<UINT>(rebar.GetReBarCtrl().IDToIndex(AFX_IDW_TOOLBAR)), &rbbi));
    // A minimum width of 0 lets the user push the band together completely, while the minimum
    // height keeps the buttons whole.
    EXPECT_EQ(rbbi.cxMinChild, 0u);
    EXPECT_EQ(rbbi.cyMinChild, static_cast<UINT>(cyMax));
    EXPECT_EQ(rbbi.cxIdeal, static_cast<UINT>(cxSum));
    // Sizes of zero would also agree with each other above. These bounds make sure that real 24
    // pixel images with a margin were measured: 30 high, and more than 210 wide in all.
    EXPECT_GE(cyMax, 30);
    EXPECT_GT(cxSum, 7 * 30);
}

TEST_F(ToolBar24Test, CustomDrawDropsTheDitherOnlyForCheckedEnabledHotButtons)
{
    // The handler is called directly on a bar without a window, so it must work from the structure
    // alone.
    CToolBarEx24 bar;
    // One call of the handler: the stage and item state going in, the return value expected, and
    // whether the dither brush is still in the structure afterwards. The prepaint case must ask
    // for item notifications, since the control sends the item stages only on that request.
    struct Case
    {
        DWORD stage;
        UINT state;
        LRESULT result;
        bool dither;
    } const cases[] = {
        {CDDS_PREPAINT, 0, CDRF_NOTIFYITEMDRAW, true},
        {CDDS_ITEMPREPAINT, CDIS_CHECKED | CDIS_HOT, CDRF_DODEFAULT, false},
        {CDDS_ITEMPREPAINT, CDIS_CHECKED, CDRF_DODEFAULT, true},
        {CDDS_ITEMPREPAINT, CDIS_CHECKED | CDIS_HOT | CDIS_DISABLED, CDRF_DODEFAULT, true},
        {CDDS_ITEMPREPAINT, CDIS_HOT, CDRF_DODEFAULT, true},
        {CDDS_POSTPAINT, CDIS_CHECKED | CDIS_HOT, 0, true},
    };
    HBRUSH dither = ::CreateSolidBrush(RGB(1, 2, 3));
    for (const Case& c : cases)
    {
        // Built anew for each case, because a brush dropped by one case would otherwise be missing
        // in the next.
        NMTBCUSTOMDRAW cd{};
        cd.nmcd.dwDrawStage = c.stage;
        cd.nmcd.uItemState = c.state;
        cd.hbrMonoDither = dither;
        EXPECT_EQ(bar.OnCustomDraw(&cd), c.result) << c.stage << " " << c.state;
        EXPECT_EQ(cd.hbrMonoDither != nullptr, c.dither) << c.stage << " " << c.state;
    }
    ::DeleteObject(dither);
}

TEST_F(ToolBar24Test, TransparentBarsShowTheParentsBackground)
{
    CTransparentDialogBar dlgBar;
    ASSERT_TRUE(
        dlgBar.Create(&m_parent, IDD_SAMPLE_INPUT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE810));
    // The offset shifts the stripes: the bar's point (150, 40) must show what the parent paints at
    // (187, 61). A bar that painted from its own origin would show the colour of (150, 40).
    dlgBar.MoveWindow(37, 21, 200, 60);
    CStatic label;
    ASSERT_TRUE(label.Create("透明 Transparent", WS_CHILD | WS_VISIBLE, CRect(4, 4, 150, 20),
                             &dlgBar, 0xFFFF));
    ::RedrawWindow(m_parent.m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RunUntilIdle();
    // The stripes run on under the bar, as the parent paints them.
    for (POINT p : {POINT{1, 1}, POINT{150, 40}, POINT{190, 55}})
        EXPECT_EQ(ScreenPixel(dlgBar.m_hWnd, p.x, p.y), StripeColour(p.x + 37, p.y + 21))
            << p.x << "," << p.y;
    // Statics on it draw their text on the stripes.
    HDC hdc = ::GetDC(label.m_hWnd);
    // Asks as the static itself would before painting. The null brush leaves its background
    // unpainted, and the transparent mode keeps the text from filling the boxes behind its
    // letters.
    const HBRUSH hBrush = reinterpret_cast<HBRUSH>(dlgBar.SendMessage(
        WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(label.m_hWnd)));
    EXPECT_EQ(hBrush, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(::GetBkMode(hdc), TRANSPARENT);
    ::ReleaseDC(label.m_hWnd, hdc);
    // The bar adds nothing to a rebar's context menu.
    EXPECT_EQ(dlgBar.SendMessage(WM_REBAR_CONTEXTMENU), 0);

    // Cleared: the bar's own face.
    dlgBar.m_bTransparent = FALSE;
    ::RedrawWindow(dlgBar.m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RunUntilIdle();
    EXPECT_EQ(ScreenPixel(dlgBar.m_hWnd, 150, 40), ::GetSysColor(COLOR_BTNFACE));

    // The tool bar asks its parent to erase at its own place while the flag
    // is set, and erases as the base does when it is cleared.
    CToolBarEx24 bar;
    ASSERT_TRUE(bar.Create(&m_parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR));
    bar.MoveWindow(11, 130, 300, 40);
    HDC hBar = ::GetDC(bar.m_hWnd);
    // Earlier painting has left entries here, and the next check counts exactly one.
    m_parent.m_erasedAt.clear();
    EXPECT_TRUE(bar.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hBar)));
    ASSERT_EQ(m_parent.m_erasedAt.size(), 1u);
    // The parent erases with its origin moved to the bar's place, (11, 130), so that its pattern
    // runs on without a break.
    EXPECT_EQ(m_parent.m_erasedAt[0].x, 11);
    EXPECT_EQ(m_parent.m_erasedAt[0].y, 130);
    // The erase shifts the DC's origin for the parent. If it weren't put back, whatever the bar
    // draws next on the same DC would land off by 11 and 130 pixels.
    POINT origin{};
    ::GetWindowOrgEx(hBar, &origin);
    EXPECT_EQ(origin.x, 0); // restored
    bar.m_bTransparent = false;
    m_parent.m_erasedAt.clear();
    bar.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hBar));
    EXPECT_TRUE(m_parent.m_erasedAt.empty());
    ::ReleaseDC(bar.m_hWnd, hBar);
}

} // namespace
