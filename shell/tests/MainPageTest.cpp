// The main page, headless: position texts and the areas' rectangles, the
// level-1 strip opening level-2 pages by pointing, areas without their
// right, the hover frame, the page without an open account, design mode
// with its message and clipboard text, and pictures of the page in Chinese
// and English.
#include "ProgramFolderTestSupport.h"
#include "common/LanguageTable.h"
#include "testing/TestFolder.h"
#include "common/win/WindowHelpers.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/CreateContext.h"
#include "platform/win/docview/Document.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/Clipboard.h"
#include "platform/win/wm/Input.h"
#include "resources/framework/AfxRes.h"
#include "shell/MainActions.h"
#include "shell/MainPagePictures.h"
#include "shell/Mirolan2007View.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "ui/frames/MultiViewFrame.h"
#include "ui/frames/NamedActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Reads the clipboard as ANSI text. The three marker texts keep the failing cases apart in a
// test's message: the clipboard would not open, it holds no CF_TEXT, or its memory could not be
// locked. The handle stays the clipboard's property, so it is unlocked but not freed, and the text
// is copied before the unlock because the pointer is valid only up to then.
std::string ClipboardText()
{
    if (!OpenClipboard(nullptr)) return "<closed>";
    std::string text = "<none>";
    if (HANDLE h = GetClipboardData(CF_TEXT))
    {
        const auto* p = static_cast<const char*>(GlobalLock(h));
        text = p ? p : "<null>";
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

// A document with nothing of its own. The view needs one to belong to, and a test reads back the
// title set on it.
class CMainPageDoc : public CDocument
{
    DECLARE_DYNCREATE(CMainPageDoc)
};
IMPLEMENT_DYNCREATE(CMainPageDoc, CDocument)

// The main window: notes every command it is sent, then routes it on (the
// level-2 page commands reach the main page).
class CLogFrame : public CMultiViewFrame
{
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command number; the high word tells a menu from an
        // accelerator or a control and would spoil the comparison.
        m_commands.push_back(static_cast<int>(LOWORD(wParam)));
        return CMultiViewFrame::OnCommand(wParam, lParam);
    }
    // Command numbers in order of arrival. Tests compare the whole list, so they clear it before a
    // step whose commands they want to see alone.
    std::vector<int> m_commands;
};

// Records what an update handler decides, with no menu item or control behind it. It starts
// enabled, so only a handler that really calls Enable(FALSE) can make it read disabled.
class CProbeCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    BOOL m_bEnabled = TRUE;
};

class MainPageTest : public ::testing::Test
{
protected:
    // One language folder with the pictures for the whole suite.
    static void SetUpTestSuite()
    {
        InstallWindowDrawing();
        // The classes and actions the program registers at start-up, which
        // decide which areas are built, whatever ran before in this process.
        RegisterMainActions();
        s_pLangs = new CTestFolder;
        FillProgramFolder(*s_pLangs, MainPagePictures::Drawn);
    }
    static void TearDownTestSuite()
    {
        delete s_pLangs;
        s_pLangs = nullptr;
    }

    // Each test gets its own host, application, account and frame; only the folder made in
    // SetUpTestSuite is shared, and it is held const here.
    MainPageTest() : m_langs(*s_pLangs)
    {
        InstallWindowDrawing();
        AfxSetProgramFolder(m_langs.Path().c_str());
        GetLangTable().Init("Langs/", 437, 0, FALSE);
        GetLangTable().SetLanguage(437, FALSE);
        m_account = std::make_unique<CFreshAccount>(TestProvider::Sqlite, m_app);
        // Clears the 64 bytes of rights, so a test starts with each right refused and sets just
        // the bytes it is about.
        std::memset(m_app.GetAllowment(), 0, 64);
        m_app.SetUserName("Admin");
        m_app.SetDBName("Factory");
        // The ASSERT_ macros return from the function they stand in, which a constructor does not
        // allow. That is why the window set-up is a separate void method.
        MakeFrame();
    }
    ~MainPageTest() override
    {
        // Cleared before the frame goes, so the application does not keep a pointer to a destroyed
        // window. This body runs before the members are destroyed, so the host and the application
        // still exist while the frame is closed.
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
        // The language table and the program folder outlive the test. They are put back here so
        // that the next test does not inherit the language chosen by this one.
        GetLangTable().SetLanguage(437, FALSE);
        AfxSetProgramFolder(nullptr);
    }

    void MakeFrame()
    {
        if (m_pFrame) m_pFrame->DestroyWindow();
        // A frame without caption whose view, inside its border, is 1000 by
        // 600 pixels.
        m_pFrame = new CLogFrame;
        // The border takes one pixel on each side: 1002 - 2 = 1000 and 602 - 2 = 600. The size
        // check at the end of this method guards this, since the pixel positions written into the
        // tests hold only for that view size.
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Fabrikon", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1002, 602)));
        m_app.m_pMainWnd = m_pFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CMirolan2007View);
        context.m_pCurrentDoc = new CMainPageDoc;
        m_pView = static_cast<CMirolan2007View*>(m_pFrame->CreateView(&context, kShownViewId));
        ASSERT_NE(m_pView, nullptr);
        m_pFrame->SetActiveView(m_pView);
        m_pFrame->SetBackView(m_pView);
        // The layout runs before OnInitialUpdate so that the view has its place in the frame by
        // then. The paint and the idle run that follow leave no pending messages for the test
        // itself to trip over.
        m_pFrame->RecalcLayout();
        m_pView->OnInitialUpdate();
        m_pView->UpdateWindow();
        RunUntilIdle();
        CRect rc;
        m_pView->GetClientRect(&rc);
        ASSERT_EQ(rc.Size(), CSize(1000, 600));
    }

    // Moves the mouse to a point given in view coordinates and lets the messages run. WM_SETCURSOR
    // is then sent by hand, with the hit code in the low word and the mouse message in the high
    // word, so that GetCursor afterwards tells what the view chose for this point.
    void Point(CPoint pt)
    {
        MouseMove(ClientToScreenPoint(m_pView->m_hWnd, pt));
        RunUntilIdle();
        m_pView->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_pView->m_hWnd),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    // Points before clicking, as a real mouse would. Commands sent by the pointing alone therefore
    // land in the frame's list as well, ahead of those of the click.
    void ClickAt(CPoint pt)
    {
        Point(pt);
        Click(ClientToScreenPoint(m_pView->m_hWnd, pt));
        RunUntilIdle();
    }
    static CPoint Centre(const CRect& rc) { return rc.CenterPoint(); }
    // Finds an area of the level-2 page that is open now, so the page must be opened first. A
    // command that is not on the page gives an empty rectangle, whose centre is the view's corner
    // (0, 0).
    CRect Level2Rect(int nCommand) const
    {
        for (int i = 0; i < m_pView->m_level2.GetCount(); ++i)
        {
            if (m_pView->m_level2.GetAt(i)->m_nCommand == nCommand)
                return m_pView->m_level2.GetAt(i)->GetRect(m_pView);
        }
        return CRect();
    }
    // Paints at once instead of waiting for the message loop. Tests call it after changing rights
    // or closing the account, before they look at the page's state or its pixels.
    void Repaint()
    {
        m_pView->Invalidate(FALSE);
        m_pView->UpdateWindow();
    }
    // Switches to the language file inside the test folder; for "chs" that is
    // Langs/chs/vq_chs.ini. Pictures already loaded are not touched, so callers load them again
    // afterwards.
    static void UseLanguage(int nCodePage, const char* pszFolder, const CTestFolder& langs)
    {
        const std::string file =
            langs.Path(std::string("Langs/") + pszFolder + "/vq_" + pszFolder + ".ini");
        GetLangTable().SetLanguage(nCodePage, FALSE, file.c_str());
    }

    // First of the members, so the headless screen exists before any window is made and is the
    // last to go. The account further down is likewise made after the application it is given and
    // destroyed before it.
    HeadlessHost m_host{SIZE{1280, 800}};
    CMessageBoxScript m_boxes;
    static inline CTestFolder* s_pLangs = nullptr;
    const CTestFolder& m_langs;
    CDBWinApp m_app{"MainPageTest"};
    std::unique_ptr<CFreshAccount> m_account;
    CLogFrame* m_pFrame = nullptr;
    CMirolan2007View* m_pView = nullptr;
};

} // namespace

TEST(MainPageGeometry, PositionTextsAndTheFirstAreaAtOneThousandBySixHundred)
{
    // A text ending in a percent sign is a share of the reference length, cut to whole pixels:
    // 3.4826% of 600 is 20.8956 and gives 20. A plain number is already in pixels, so "12" stays
    // 12 whatever the reference.
    struct Case
    {
        const char* pszText;
        int nReference;
        int nExpected;
    } const cases[] = {
        {"13.6634%", 1000, 136}, {"3.4826%", 600, 20}, {"7.9602%", 600, 47},
        {"12", 600, 12},         {"0%", 1000, 0},      {"100%", 1000, 1000},
        {"28%", 1000, 280},      {"99.9%", 10, 9},     {"-2.5%", 100, -2}, // truncated toward zero
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ResolvePosition(c.pszText, c.nReference), c.nExpected) << c.pszText;
    }
    int nCount = 0;
    const MainPageArea* pAreas = GetLevel1Areas(nCount);
    ASSERT_EQ(nCount, 7);
    CVirtualButton button;
    button.m_sLeft = pAreas[0].pszLeft;
    button.m_sTop = pAreas[0].pszTop;
    button.m_sWidth = pAreas[0].pszWidth;
    button.m_sHeight = pAreas[0].pszHeight;
    // Each text is cut to pixels by itself before the corner and the size are added. With the
    // texts of the cases above, 20 + 47 gives 67, while 3.4826% and 7.9602% of 600 added first
    // would give 68.
    EXPECT_EQ(button.GetRect(CSize(1000, 600)), CRect(136, 20, 272, 67));
    button.m_sLeft = "12";
    button.m_sTop = "5";
    button.m_sWidth = "50%";
    button.m_sHeight = "30";
    // Pixels and percentages may be mixed in one area: 50% of 1000 is 500, so the right edge is 12
    // + 500 = 512, and the bottom is 5 + 30 = 35.
    EXPECT_EQ(button.GetRect(CSize(1000, 600)), CRect(12, 5, 512, 35));
    // Each level-2 page has its areas and a picture name.
    int nPages = 0;
    const MainPagePage* pPages = GetLevel2Pages(nPages);
    ASSERT_EQ(nPages, 7);
    int nAreas = 0;
    for (int i = 0; i < nPages; ++i)
        nAreas += pPages[i].nAreas;
    // The sum over the seven pages. Adding or removing an area in the tables means changing this
    // number too.
    EXPECT_EQ(nAreas, 51);
    EXPECT_STREQ(FindLevel2Page(41117)->pszPicture, "UI/Level2_MRP.gif");
}

TEST(MainPageDesignTexts, MessageAndClipboardCodeOfARectangle)
{
    // The rectangle is 133 by 90 pixels: 133 of 1000 is 13.3%, 90 of 600 is 15%, and the corner at
    // 100 and 60 is 10% both ways.
    const CRect rc(100, 60, 233, 150);
    EXPECT_EQ(FormatAreaMessage(rc, CSize(1000, 600)),
              "left=10.0000%; top=10.0000%; width=13.3000%; height=15.0000%");
    EXPECT_EQ(FormatAreaCode(rc, CSize(1000, 600)),
              "\np = new CVirtualButton;\np->m_sLeft = \"10.0000%\";\np->m_sTop = \"10.0000%\";"
              "\np->m_sWidth = \"13.3000%\";\np->m_sHeight = \"15.0000%\";");
}

TEST_F(MainPageTest, PicturesLoadAndAnEmptyPictureSizeIsThePicturesOwn)
{
    const CImageFile& level1 = m_pView->m_level1.GetPicture();
    ASSERT_TRUE(level1.IsValid());
    EXPECT_EQ(m_pView->m_level1.GetPictureRect(m_pView), CRect(0, 0, 280, 600));
    EXPECT_TRUE(m_pView->m_picture.IsLoaded());

    CVirtualButtonPanel panel;
    ASSERT_TRUE(
        panel.LoadPicture(m_langs.Path("Langs/eng/UI/Level2_Sale.gif").c_str(), RGB(255, 0, 0)));
    // The left is in pixels and the top is 10% of the view's 600, so 60. The two empty texts leave
    // the width and height to the loaded picture.
    panel.SetPictureRect("12", "10%", "", "");
    EXPECT_EQ(panel.GetPictureRect(m_pView), CRect(12, 60, 12 + panel.GetPicture().GetWidth(),
                                                   60 + panel.GetPicture().GetHeight()));
    // A failed load also drops the picture loaded before, so the panel does not go on showing the
    // old one.
    EXPECT_FALSE(panel.LoadPicture(m_langs.Path("Langs/eng/UI/none.gif").c_str(), RGB(255, 0, 0)));
    EXPECT_FALSE(panel.GetPicture().IsValid());

    // The window and document titles.
    CString strText;
    m_pView->GetWindowText(strText);
    EXPECT_EQ(strText, "Main Page");
    EXPECT_EQ(m_pView->GetDocument()->GetTitle(), "Main Page - Factory - Admin");
}

TEST_F(MainPageTest, PointingAtTheStripOpensAPageAndItsAreasFollowTheRights)
{
    // Stock setup (byte 1) and materials (byte 11) allowed, employee rights
    // (byte 0) not.
    m_app.GetAllowment()[1] = 0x01;
    m_app.GetAllowment()[11] = 0x01;
    Repaint();
    const CRect rcBasic = m_pView->m_level1.GetAt(0)->GetRect(m_pView);
    Point(Centre(rcBasic));
    // Pointing alone is enough to open the page: no click has been made, yet the strip's command
    // has gone through the frame.
    EXPECT_EQ(m_pFrame->m_commands, std::vector<int>{41115});
    EXPECT_TRUE(m_pView->m_level2.IsPictureShown());
    EXPECT_EQ(m_pView->m_level1.GetHotRect(), rcBasic);
    EXPECT_EQ(::GetCursor(), LoadAreaCursor(kHotAreaCursor));
    ASSERT_EQ(m_pView->m_level2.GetCount(), 7);

    // Pointing again inside the same area sends nothing more.
    Point(Centre(rcBasic) + CPoint(2, 1));
    EXPECT_EQ(m_pFrame->m_commands.size(), 1u);

    // An area without its right: the "no" cursor and a click does nothing.
    m_pFrame->m_commands.clear();
    const CRect rcRights = Level2Rect(41701);
    ClickAt(Centre(rcRights));
    EXPECT_EQ(::GetCursor(), LoadAreaCursor(kDisabledAreaCursor));
    EXPECT_TRUE(m_pFrame->m_commands.empty());
    EXPECT_TRUE(m_pView->m_level2.IsPictureShown());
    EXPECT_EQ(m_pView->m_level2.GetCount(), 7);

    // One with its right opens its command.
    ClickAt(Centre(Level2Rect(41040)));
    EXPECT_EQ(::GetCursor(), LoadAreaCursor(kHotAreaCursor));
    EXPECT_EQ(m_pFrame->m_commands, std::vector<int>{41040});

    // A click on no area hides the page.
    ClickAt(CPoint(320, 300));
    EXPECT_FALSE(m_pView->m_level2.IsPictureShown());
    EXPECT_EQ(m_pView->m_level2.GetCount(), 0);

    // The System page: the password change needs only the open account.
    m_pView->SendMessage(WM_COMMAND, 41121);
    int nEnabled = 0;
    for (int i = 0; i < m_pView->m_level2.GetCount(); ++i)
    {
        const CVirtualButton* pButton = m_pView->m_level2.GetAt(i);
        // Byte 1 is still set from the start of the test, so both sides are 1 here. The comparison
        // and the sum below need m_bEnabled to be exactly 0 or 1, not just non-zero.
        EXPECT_EQ(pButton->m_bEnabled, pButton->m_nCommand == 157 || m_app.GetAllowment()[1] != 0)
            << pButton->m_nCommand;
        nEnabled += pButton->m_bEnabled;
    }
    // The count also shows that the loop really ran: an empty page would pass the checks inside it
    // unnoticed.
    EXPECT_EQ(nEnabled, 6);
}

TEST_F(MainPageTest, TheHoverFrameDrawnTwiceRestoresThePixels)
{
    Repaint();
    const CRect rc = m_pView->m_level1.GetAt(2)->GetRect(m_pView);
    CClientDC dc(m_pView);
    // Samples every third pixel along the four sides of the area. The right and bottom of a CRect
    // lie just outside it, hence bottom - 1; the upright sides are read one pixel further in, at
    // left + 1 and right - 2.
    auto edges = [&]
    {
        std::vector<COLORREF> pixels;
        for (int x = rc.left; x < rc.right; x += 3)
        {
            pixels.push_back(dc.GetPixel(x, rc.top));
            pixels.push_back(dc.GetPixel(x, rc.bottom - 1));
        }
        for (int y = rc.top; y < rc.bottom; y += 3)
        {
            pixels.push_back(dc.GetPixel(rc.left + 1, y));
            pixels.push_back(dc.GetPixel(rc.right - 2, y));
        }
        return pixels;
    };
    const std::vector<COLORREF> before = edges();
    CVirtualButtonPanel::DrawHotFrame(&dc, rc);
    // Without this check the restore below would also pass if DrawHotFrame drew nothing at all.
    EXPECT_NE(edges(), before);
    CVirtualButtonPanel::DrawHotFrame(&dc, rc);
    EXPECT_EQ(edges(), before);

    // Moving from one area to another removes the first frame.
    Point(Centre(rc));
    const CRect rcNext = m_pView->m_level1.GetAt(3)->GetRect(m_pView);
    Point(Centre(rcNext));
    EXPECT_EQ(m_pView->m_level1.GetHotRect(), rcNext);
    // Drawing the frame again is what removes it, so this takes away the one on the next area
    // before the samples are compared and the neighbour cannot disturb them. The last call puts it
    // back, so the screen again agrees with the hot rectangle the view remembers.
    CVirtualButtonPanel::DrawHotFrame(&dc, rcNext);
    EXPECT_EQ(edges(), before);
    CVirtualButtonPanel::DrawHotFrame(&dc, rcNext);
}

TEST_F(MainPageTest, WithoutAnOpenAccountThePageIgnoresTheMouse)
{
    m_app.GetDatabase().Close();
    // The view notices the closed account when it paints; m_bEnabled is read only after that.
    Repaint();
    EXPECT_EQ(m_pView->m_bEnabled, 0);
    const CRect rcBasic = m_pView->m_level1.GetAt(0)->GetRect(m_pView);
    ClickAt(Centre(rcBasic));
    EXPECT_TRUE(m_pFrame->m_commands.empty());
    EXPECT_FALSE(m_pView->m_level2.IsPictureShown());
    EXPECT_NE(::GetCursor(), LoadAreaCursor(kHotAreaCursor));
    // Design mode cannot be switched either.
    m_pView->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(m_pView->m_bDesignMode, 0);

    // Open again and repainted, the page works.
    ASSERT_TRUE(m_account->Reopen());
    Repaint();
    Point(Centre(rcBasic));
    EXPECT_EQ(m_pFrame->m_commands, std::vector<int>{41115});
}

TEST_F(MainPageTest, DesignModeMeasuresARubberBandInsideAPicture)
{
    Repaint();
    // The place of the double click matters: at (60, 10) nothing happens, at (10, 10) the mode is
    // switched on.
    m_pView->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(60, 10));
    EXPECT_EQ(m_pView->m_bDesignMode, 0);
    m_pView->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    ASSERT_EQ(m_pView->m_bDesignMode, 1);
    // Drags with a stop half way, so the view sees the band change size before the button is
    // released at the far corner.
    auto drag = [&](CPoint from, CPoint to)
    {
        const HWND hView = m_pView->m_hWnd;
        MouseDown(ClientToScreenPoint(hView, from));
        MouseMove(ClientToScreenPoint(hView, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        MouseMove(ClientToScreenPoint(hView, to));
        MouseUp(ClientToScreenPoint(hView, to));
        RunUntilIdle();
    };
    // Between the two pictures: nothing.
    ASSERT_TRUE(CopyTextToClipboard("before"));
    // The strip's picture ends at x = 280, so this drag starts and ends to the right of it.
    drag(CPoint(290, 100), CPoint(340, 150));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_TRUE(m_pFrame->m_commands.empty());

    // On the strip, dragged up and to the left.
    drag(CPoint(233, 150), CPoint(100, 60));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText,
              "left=10.0000%; top=10.0000%; width=13.3000%; height=15.0000%");
    EXPECT_EQ(ClipboardText(), "\np = new CVirtualButton;\np->m_sLeft = \"10.0000%\";"
                               "\np->m_sTop = \"10.0000%\";\np->m_sWidth = \"13.3000%\";"
                               "\np->m_sHeight = \"15.0000%\";");
    // Design mode clicks open nothing.
    EXPECT_TRUE(m_pFrame->m_commands.empty());
}

TEST_F(MainPageTest, PrintAndPreviewAreDisabledOnThePage)
{
    for (UINT nID : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
    {
        CProbeCmdUI ui;
        ui.m_nID = nID;
        // FALSE keeps DoUpdate from disabling a command merely because it has no handler. As the
        // probe starts enabled, the test passes only if the view's own handler switches it off.
        ui.DoUpdate(m_pView, FALSE);
        EXPECT_FALSE(ui.m_bEnabled) << nID;
    }
}

TEST_F(MainPageTest, PicturesOfThePageInChineseAndEnglish)
{
    std::memset(m_app.GetAllowment(), 0xFF, 64);
    m_app.GetAllowment()[37] = 0; // purchase returns not allowed
    for (const auto& [nCodePage, pszLang] : {std::pair{936, "chs"}, std::pair{437, "eng"}})
    {
        UseLanguage(nCodePage, pszLang, m_langs);
        // The pictures belong to a language folder, so they are loaded again after the switch; in
        // the other order the page would keep those of the language before.
        m_pView->LoadMainPagePictures();
        m_pView->SendMessage(WM_COMMAND, 41118);
        Repaint();
        // Puts the hover frame on one area so that the saved picture shows it.
        Point(Centre(Level2Rect(41041)));
        const std::string strPath = ::testing::TempDir() + "main-page-" + pszLang + ".png";
        // Removes the picture of an earlier run; otherwise the check for the file below could pass
        // on an old one.
        std::filesystem::remove(strPath);
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, strPath.c_str()));
        EXPECT_TRUE(std::filesystem::exists(strPath));
        // The transparent red of the pictures never shows.
        CClientDC dc(m_pView);
        // The strip's areas and the page's have one face.
        const CRect rcStrip = m_pView->m_level1.GetAt(3)->GetRect(m_pView);
        const CRect rcPage = Level2Rect(41067);
        // Six pixels in from the left at half height is a spot of plain area face, away from the
        // frame along the edge.
        EXPECT_EQ(dc.GetPixel(rcStrip.left + 6, rcStrip.CenterPoint().y), kMainPageAreaFace);
        EXPECT_EQ(dc.GetPixel(rcPage.left + 6, rcPage.CenterPoint().y), kMainPageAreaFace);
        EXPECT_NE(dc.GetPixel(5, 5), RGB(255, 0, 0));
        EXPECT_NE(dc.GetPixel(352, 62), RGB(255, 0, 0));
    }
}

// Every page's panel keeps its border whole: no area is drawn over it.
TEST_F(MainPageTest, NoAreaCoversTheBorderOfItsPanel)
{
    std::memset(m_app.GetAllowment(), 0xFF, 64);
    constexpr COLORREF kBorder = RGB(153, 153, 204);
    // The straight parts of the border, clear of its rounded corners.
    constexpr int kCorner = 14;
    int nPages = 0;
    const MainPagePage* pPages = GetLevel2Pages(nPages);
    for (const auto& [nCodePage, pszLang] : {std::pair{936, "chs"}, std::pair{437, "eng"}})
    {
        UseLanguage(nCodePage, pszLang, m_langs);
        m_pView->LoadMainPagePictures();
        for (int i = 0; i < nPages; ++i)
        {
            m_pView->SendMessage(WM_COMMAND, pPages[i].nCommand);
            Repaint();
            const CRect rc = m_pView->m_level2.GetPictureRect(m_pView);
            CClientDC dc(m_pView);
            int nCovered = 0;
            // Counts the pixels that differ from the border colour and checks the sum once for
            // each panel, which gives one message with the page and language instead of one for
            // each pixel.
            for (int y = rc.top + kCorner; y < rc.bottom - kCorner; ++y)
                nCovered += (dc.GetPixel(rc.left, y) != kBorder) +
                            (dc.GetPixel(rc.right - 1, y) != kBorder);
            for (int x = rc.left + kCorner; x < rc.right - kCorner; ++x)
                nCovered += (dc.GetPixel(x, rc.top) != kBorder) +
                            (dc.GetPixel(x, rc.bottom - 1) != kBorder);
            EXPECT_EQ(nCovered, 0) << pPages[i].pszCaption << " in " << pszLang;
            if (pPages[i].nCommand == 41116 || pPages[i].nCommand == 41120)
            {
                const std::string strPath = ::testing::TempDir() + "main-page-" +
                                            pPages[i].pszCaption + "-" + pszLang + ".png";
                ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, strPath.c_str()));
            }
        }
    }
}

// The areas of parts not built into the program are hatched grey, the
// others not; a click on one says why and runs nothing.
TEST_F(MainPageTest, UnbuiltAreasAreHatchedAndSayWhyOnAClick)
{
    std::memset(m_app.GetAllowment(), 0xFF, 64);
    // Every part of the main page is in the program now: the purchase order
    // generation stands for one that is not, its action taken away.
    CNamedActionStandIn notBuilt(141u, NamedAction{});
    constexpr COLORREF kHatch = RGB(150, 165, 195);
    int nPages = 0;
    const MainPagePage* pPages = GetLevel2Pages(nPages);
    int nUnbuilt = 0, nBuilt = 0;
    CRect rcUnbuilt;
    int nUnbuiltCommand = 0;
    UINT nUnbuiltPage = 0; // the first page with an area not built
    for (int i = 0; i < nPages; ++i)
    {
        m_pView->SendMessage(WM_COMMAND, pPages[i].nCommand);
        Repaint();
        CClientDC dc(m_pView);
        CRect rcClient;
        m_pView->GetClientRect(&rcClient);
        for (int k = 0; k < m_pView->m_level2.GetCount(); ++k)
        {
            const CVirtualButton& button = *m_pView->m_level2.GetAt(k);
            const CRect rc = m_pView->m_level2.GetAreaRect(button, rcClient.Size());
            int nHatched = 0;
            // Looks at each pixel of the area for the exact hatch colour, so a single one on a
            // built area fails the test.
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    nHatched += dc.GetPixel(x, y) == kHatch;
            if (button.m_bAvailable)
            {
                ++nBuilt;
                EXPECT_EQ(nHatched, 0) << button.m_nCommand;
            }
            else
            {
                ++nUnbuilt;
                // More hatch pixels than the area is wide: an area 100 pixels wide needs at least
                // 101, so one straight line across it is not enough.
                EXPECT_GT(nHatched, rc.Width()) << button.m_nCommand;
                // All rights are granted in this test, so it is the missing action that disables
                // the area.
                EXPECT_FALSE(button.m_bEnabled) << button.m_nCommand;
                // Zero means none found yet. Only the first such area is kept, together with its
                // page, for the click after the loop.
                if (!nUnbuiltCommand)
                {
                    nUnbuiltPage = pPages[i].nCommand;
                    rcUnbuilt = rc;
                    nUnbuiltCommand = button.m_nCommand;
                }
            }
        }
        // The page number is set in the loop just above, so the picture is taken in the same
        // round, while that page is still open. Until one is found it is 0.
        if (pPages[i].nCommand == nUnbuiltPage)
        {
            ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd,
                                        (::testing::TempDir() + "main-page-unbuilt.png").c_str()));
        }
    }
    EXPECT_GT(nUnbuilt, 0);
    EXPECT_GT(nBuilt, 0);

    ASSERT_NE(nUnbuiltCommand, 0);
    // The loop left the last page open, so the page of the remembered area is opened again. Its
    // rectangle still holds because the view has not changed size.
    m_pView->SendMessage(WM_COMMAND, nUnbuiltPage);
    Repaint();
    m_pFrame->m_commands.clear();
    ClickAt(Centre(rcUnbuilt));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetLast().strText.str(), "This part of the program is not built yet.");
    // Looks only for the area's own command, so a command sent by moving the mouse there would not
    // fail the test.
    EXPECT_EQ(std::count(m_pFrame->m_commands.begin(), m_pFrame->m_commands.end(),
                         nUnbuiltCommand),
              0);
}

// Every caption of the strip and the pages is drawn at one size in each
// language and fits its area at it: no word wider than the area (so no line
// breaks inside a word) and no line below the area.
TEST_F(MainPageTest, EveryCaptionFitsItsAreaWithoutBreakingAWord)
{
    CClientDC dc(m_pView);
    // Strip and page areas go in one list, each with its level, because the level is needed to
    // work out an area's rectangle inside its picture.
    std::vector<std::pair<const MainPageArea*, MainPageLevel>> areas;
    int nCount = 0;
    const MainPageArea* pStrip = GetLevel1Areas(nCount);
    for (int i = 0; i < nCount; ++i)
        areas.emplace_back(&pStrip[i], MainPageLevel::Strip);
    int nPages = 0;
    const MainPagePage* pPages = GetLevel2Pages(nPages);
    for (int i = 0; i < nPages; ++i)
        for (int k = 0; k < pPages[i].nAreas; ++k)
            areas.emplace_back(&pPages[i].pAreas[k], MainPageLevel::Page);
    for (const char* pszLang : {"chs", "cht", "eng"})
    {
        // One size for the whole language, not one for each caption; the loop below checks that
        // each caption can really be drawn at it.
        const int nPoints = MainPageCaptionPoints(dc, pszLang);
        EXPECT_GE(nPoints, 7) << pszLang << ": the captions are barely legible";
        for (const auto& [pArea, level] : areas)
        {
            const CString strCaption = MainPageCaption(pArea->pszCaption, pszLang);
            const CRect rcText = MainPageCaptionRect(MainPageAreaInPicture(*pArea, level));
            // Getting the same size back means that this caption does not force a smaller one.
            EXPECT_EQ(FitMainPageCaption(dc, rcText, strCaption, nPoints), nPoints)
                << strCaption.GetString();
            CFont font;
            // CreatePointFont counts in tenths of a point, so 9 points are passed as 90.
            font.CreatePointFont(nPoints * 10, "宋体", &dc);
            CFont* pOld = dc.SelectObject(&font);
            // Words are measured one by one because the wrapped height below does not show a
            // single word that is too wide for the area.
            for (const CString& strWord : CaptionWords(strCaption))
                EXPECT_LE(dc.GetTextExtent(strWord).cx, rcText.Width())
                    << strWord.GetString() << " of " << strCaption.GetString();
            // DT_CALCRECT draws nothing and changes the rectangle to the size the wrapped text
            // needs. It works on a copy, so rcText keeps the room allowed.
            CRect rcCalc = rcText;
            dc.DrawText(strCaption, &rcCalc, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
            EXPECT_LE(rcCalc.Height(), rcText.Height()) << strCaption.GetString();
            // The old font goes back before the new one is destroyed at the end of this round; a
            // font must not be deleted while a device context still uses it.
            dc.SelectObject(pOld);
        }
    }
}

TEST_F(MainPageTest, TheSetupCommandsFollowTheSystemSetupRight)
{
    // Both values are needed: the probe starts enabled, so the round with 0x01 would pass even if
    // the handler did nothing, and the round with 0x00 shows that it acts.
    for (BYTE nRight : {BYTE{0x00}, BYTE{0x01}})
    {
        m_app.GetAllowment()[1] = nRight;
        CProbeCmdUI ui;
        ui.m_nID = 41132;
        m_pFrame->OnUpdateSetupRight(&ui);
        EXPECT_EQ(ui.m_bEnabled, nRight != 0);
    }
}
