// The About box and the product-info window: the movie or the still
// picture with the version, closing on a key or a click, the product-info
// window's second movie, the message for a missing picture, and pictures
// of the About box with its still picture and with its movie.
#include "HelpWindowsTestSupport.h"

#include "platform/win/wm/WinMessages.h"
#include "shell/AboutDlg.h"
#include "shell/HelpCommands.h"
#include "ui/controls/ShockwaveFlash.h"

namespace
{

// Runs the two windows through a scripted modal loop and checks, from inside it, what they show
// and which input ends them. The pictures a test copies into the language folder decide whether a
// movie, a still picture or a message appears. Run queues the step before DoModal, which hands the
// live dialog to it; the step looks at the controls and may play input through Offer. What was
// reported is read from the box and dialog logs after DoModal has returned.
class AboutDlgTest : public HelpWindowsTest
{
protected:
    // A message as the modal loop offers it: to the window, then up the
    // parents to the dialog.
    static BOOL Offer(CDialog& dlg, HWND hWnd, UINT message, WPARAM wParam = 0)
    {
        // Value initialisation leaves the fields not set below at zero. The walk's TRUE means that
        // a window took the message before dispatch, FALSE that it would go on to the window it
        // was aimed at.
        MSG msg{};
        msg.hwnd = hWnd;
        msg.message = message;
        msg.wParam = wParam;
        return CWnd::WalkPreTranslateTree(dlg.m_hWnd, &msg);
    }
    template <class Dlg>
    INT_PTR Run(Dlg& dlg, std::function<void(Dlg&)> step)
    {
        // Must come before DoModal, which does not return until the dialog is closed. The cast is
        // unchecked, so the step has to fit the dialog opened next; holding it by reference works
        // because DoModal ends before Run does.
        m_dialogs.Push([&](CDialog* p) { step(*static_cast<Dlg*>(p)); });
        return dlg.DoModal();
    }
    static std::string Text(CDialog& dlg, int nID)
    {
        CString str;
        dlg.GetDlgItemText(nID, str);
        return str.str();
    }
    std::string LangPath() { return GetLangPath().str(); }
};

TEST_F(AboutDlgTest, AnyKeyOrClickClosesTheAboutBox)
{
    CopyPictures("eng", {"About.swf", "Splash.gif"});
    for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN})
    {
        SCOPED_TRACE(message);
        CAboutDlg dlg;
        bool bPlayed = false, bStopped = false;
        EXPECT_EQ(Run<CAboutDlg>(dlg,
                                 [&](CAboutDlg& d)
                                 {
                                     // An ASSERT inside the step leaves the lambda alone, not the
                                     // test. The two flags then stay false, so the checks after
                                     // DoModal fail as well.
                                     ASSERT_NE(d.m_pFlash, nullptr);
                                     bPlayed = d.m_pFlash->IsPlaying() && d.m_pFlash->HasMovie();
                                     // Splash.gif is in the folder too: while the movie plays, the
                                     // still picture is not loaded.
                                     EXPECT_FALSE(d.m_picture.IsLoaded());
                                     // Pressed on the movie, it reaches the box.
                                     EXPECT_TRUE(Offer(d, d.m_pFlash->m_hWnd, message, 'A'));
                                     bStopped = !d.m_pFlash->IsPlaying();
                                     EXPECT_FALSE(d.IsModalRunning());
                                 }),
                  IDCANCEL);
        EXPECT_TRUE(bPlayed);
        EXPECT_TRUE(bStopped);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AboutDlgTest, WithoutTheMovieTheStillPictureAndTheVersion)
{
    CopyPictures("eng", {"Splash.gif"});
    CAboutDlg dlg;
    const std::string path = OutPath("about-box-splash.png");
    Run<CAboutDlg>(dlg,
                   [&](CAboutDlg& d)
                   {
                       EXPECT_EQ(d.m_pFlash, nullptr);
                       EXPECT_TRUE(d.m_picture.IsLoaded());
                       EXPECT_EQ(Text(d, IDC_ABOUT_VERSION), "V3.60");
                       // Painting is forced and the queue emptied first, so that the saved image
                       // shows the finished window.
                       d.UpdateWindow();
                       RunUntilIdle();
                       EXPECT_TRUE(SaveWindowImage(d.m_hWnd, path.c_str()));
                       EXPECT_TRUE(Offer(d, d.m_hWnd, WM_KEYDOWN, VK_ESCAPE));
                   });
    EXPECT_TRUE(Boxes().empty());
    std::printf("About box picture: %s\n", path.c_str());
}

TEST_F(AboutDlgTest, ThePictureOfTheMovieInChinese)
{
    // Has to precede the dialog, because the pictures are looked up below the folder of the
    // current language.
    GetLangTable().SetLanguage(936, FALSE);
    CopyPictures("chs", {"About.swf", "Splash.gif"});
    CAboutDlg dlg;
    const std::string path = OutPath("about-box-movie-chs.png");
    Run<CAboutDlg>(dlg,
                   [&](CAboutDlg& d)
                   {
                       ASSERT_NE(d.m_pFlash, nullptr);
                       m_host.AdvanceTime(500);
                       d.UpdateWindow();
                       RunUntilIdle();
                       EXPECT_TRUE(SaveWindowImage(d.m_hWnd, path.c_str()));
                   });
    std::printf("About box movie picture: %s\n", path.c_str());
}

TEST_F(AboutDlgTest, NoPictureAtAllSaysWhichFileIsMissing)
{
    CAboutDlg dlg;
    std::string version;
    Run<CAboutDlg>(dlg, [&](CAboutDlg& d) { version = Text(d, IDC_ABOUT_VERSION); });
    // No picture was copied here. With Splash.gif present the same field reads "V3.60", and the
    // message names the still picture, not the movie.
    EXPECT_EQ(version, "V?.??");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot find " + LangPath() + "UI/Splash.gif!"});
}

TEST_F(AboutDlgTest, ProductInfoTurnsToTheSecondMovieThenCloses)
{
    CopyPictures("eng", {"index.swf", "mune.swf", "Splash.gif"});
    const std::string index = LangPath() + "UI/index.swf";
    const std::string mune = LangPath() + "UI/mune.swf";
    {
        CProductInfoDlg dlg;
        dlg.SetMovie(index.c_str());
        EXPECT_EQ(Run<CProductInfoDlg>(dlg,
                                       [&](CProductInfoDlg& d)
                                       {
                                           ASSERT_NE(d.m_pFlash, nullptr);
                                           EXPECT_TRUE(d.m_pFlash->IsPlaying());
                                           // Kept for both clicks: the second one relies on the
                                           // same player window showing the second movie.
                                           const HWND hMovie = d.m_pFlash->m_hWnd;
                                           // The first click goes on to the player.
                                           EXPECT_FALSE(Offer(d, hMovie, WM_LBUTTONDOWN));
                                           EXPECT_EQ(d.m_strMovie.str(), mune);
                                           EXPECT_TRUE(d.m_pFlash->IsPlaying());
                                           EXPECT_TRUE(d.IsModalRunning());
                                           EXPECT_TRUE(Offer(d, hMovie, WM_LBUTTONDOWN));
                                           EXPECT_FALSE(d.IsModalRunning());
                                       }),
                  IDCANCEL);
    }
    // These two inputs close the window at once; the movie's name is still the first one, so there
    // was no turn to mune.swf as after a left click.
    for (UINT message : {WM_RBUTTONDOWN, WM_KEYDOWN})
    {
        CProductInfoDlg dlg;
        dlg.SetMovie(index.c_str());
        EXPECT_EQ(Run<CProductInfoDlg>(dlg,
                                       [&](CProductInfoDlg& d)
                                       {
                                           EXPECT_TRUE(Offer(d, d.m_pFlash->m_hWnd, message));
                                           EXPECT_EQ(d.m_strMovie.str(), index);
                                       }),
                  IDCANCEL);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AboutDlgTest, ProductInfoCommandWithAndWithoutTheMovie)
{
    // Without UI/index.swf the command says so (a string of the test).
    RunProductInfo(IDS_TIP_NO_FILE);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Can't find the tip.txt file!"});
    // The command gave its message without opening a dialog. After the copy, index.swf alone is
    // enough for the window to open.
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    CopyPictures("eng", {"index.swf"});
    RunProductInfo(IDS_TIP_NO_FILE);
    ASSERT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_PRODUCTINFO));
    RunAboutBox();
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_ABOUTBOX));
}

} // namespace
