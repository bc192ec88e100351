// Skins: reading a skin file, the skin number's meaning (built-in, files of
// Skins/, fall-backs), the failed load, and the colours applied to the
// theme and to dialogs opened afterwards.
#include "CommonWinTestSupport.h"

#include "common/IniFile.h"
#include "MenuTestSupport.h"
#include "common/win/GenNewCodeSetupDlg.h"
#include "common/win/Skin.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DCApi.h"
#include "resources/sample/SampleResource.h"
#include "testing/paths/TestPaths.h"

#include <filesystem>
#include <string>

namespace
{

// Compared as a whole with the text in the message box, so it has to match the wording used by the
// code that shows it, letter for letter.
const char kFailed[] = "Can't load skin success. May be the file format is wrong.";

// Only the two BtnFace colours vary. The fixed lines exercise the parser: a comment line, a key in
// lower case, an unknown key, and three different dialog colours, so that a mix-up between them
// would show.
std::string Skin(const char* face, const char* dialogFace)
{
    return std::string("; a test skin\n[MainFrame]\nBtnFace=") + face +
           "\nwindowtext=#010203\nNoSuchColour=#FFFFFF\n[Dialog]\nBtnFace=" + dialogFace +
           "\nWindow=#F0E0D0\nWindowText=#102010\n";
}

// Counts WM_SYSCOLORCHANGE.
class CColorListener : public CWnd
{
public:
    int m_nChanges = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts first and then passes the message on, so the window still handles the colour
        // change as usual.
        if (message == WM_SYSCOLORCHANGE) ++m_nChanges;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SkinTest : public CommonWinTest
{
protected:
    SkinTest()
    {
        RegisterSampleResources();
        // Has to be read before any skin is applied, since a skin replaces the system colours and
        // this value is what "unskinned" is compared with.
        m_themeFace = GetSysColor(COLOR_BTNFACE);
        // Points the program at an empty folder of the test's own, so the Skins/ list holds just
        // the files a test writes.
        AfxSetProgramFolder(m_program.Path().c_str());
        EXPECT_TRUE(m_main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                    300, nullptr, nullptr));
    }
    ~SkinTest() override { m_main.DestroyWindow(); }

    void TwoFiles()
    {
        m_program.Write("Skins/a.esf", Skin("#102030", "#405060"));
        // The upper-case extension and the subfolder must not keep this file off the list: a.esf
        // is number 2 and this one number 3. The face colour of notes.txt is expected by no case.
        m_program.Write("Skins/sub/b.SMF", Skin("#708090", "#A0B0C0"));
        m_program.Write("Skins/notes.txt", Skin("#111111", "#222222"));
    }

    // The skin number as the settings file holds it now.
    int StoredSkin()
    {
        // Opens the settings file anew, so the value comes from disk. The default -99 is no number
        // used by a test, so a missing entry cannot pass for a stored one.
        CIniFile ini(m_app.GetIniFile().GetPath());
        return ini.GetInt("Options", "Skin", -99);
    }

    CTestFolder m_program;
    CColorListener m_main;
    COLORREF m_themeFace = 0;
};

struct SkinCase
{
    const char* pszName;
    bool bTwoFiles;
    int nSkin;
    // Because 0 marks the theme's own colour, a case cannot expect plain black.
    COLORREF crFace; // 0: the theme's own
};

TEST_F(SkinTest, SkinNumberChoosesBuiltInOrFile)
{
    const COLORREF builtIn = RGB(0xDC, 0xE4, 0xEC); // Default.esf's BtnFace
    const SkinCase cases[] = {
        {"no skin", true, 0, 0},
        {"built-in", true, 1, builtIn},
        {"first file", true, 2, RGB(0x10, 0x20, 0x30)},
        {"second file, from a subfolder", true, 3, RGB(0x70, 0x80, 0x90)},
        {"past the list", true, 5, builtIn},
        {"empty folder", false, 2, builtIn},
        {"negative", true, -3, 0},
    };
    for (const SkinCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // The folder is emptied for every case; otherwise "empty folder" would find the files of
        // the case before it.
        std::filesystem::remove_all(m_program.Path("Skins"));
        std::filesystem::create_directories(m_program.Path("Skins"));
        if (c.bTwoFiles) TwoFiles();
        // Cases that expect the theme's colour need something to take away. In the empty folder
        // this call already falls back to the built-in skin.
        ApplySkinSetting(m_main.m_hWnd, 2); // start from a skinned look
        // Taken after the first call, so the check below counts only the change made by the
        // second.
        const int nChanges = m_main.m_nChanges;

        ApplySkinSetting(m_main.m_hWnd, c.nSkin);

        EXPECT_EQ(StoredSkin(), c.nSkin);
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), c.crFace ? c.crFace : m_themeFace);
        EXPECT_EQ(m_main.m_nChanges, nChanges + 1) << "top-level windows are told";
        // With a null pointer the call copies nothing and only tells whether a dialog skin is set.
        EXPECT_EQ(AfxGetDialogSkin(nullptr), c.crFace != 0) << "dialog skin set or removed";
        EXPECT_EQ(m_boxes.GetCount(), 0);
    }
}

TEST_F(SkinTest, WithoutAWindowOnlyTheDialogSkinChanges)
{
    TwoFiles();
    // Without a window the system colours are left alone, yet the number is still stored and the
    // [Dialog] section still takes effect.
    ApplySkinSetting(nullptr, 2);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), m_themeFace);
    AfxDialogSkin skin;
    ASSERT_TRUE(AfxGetDialogSkin(&skin));
    EXPECT_EQ(skin.crFace, RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(skin.crControlBk, RGB(0xF0, 0xE0, 0xD0));
    EXPECT_EQ(skin.crText, RGB(0x10, 0x20, 0x10));
    EXPECT_EQ(StoredSkin(), 2);
}

TEST_F(SkinTest, AFileThatCannotBeLoadedShowsTheMessageAndKeepsTheLook)
{
    // One way to fail per entry: the required section is missing, a colour has five digits instead
    // of six, a value is not a colour at all, and the file has no content.
    const std::pair<const char*, std::string> bad[] = {
        {"no MainFrame", "[Dialog]\nBtnFace=#102030\n"},
        {"bad colour", "[MainFrame]\nBtnFace=#10203\n"},
        {"not a colour", "[MainFrame]\nBtnFace=red\n"},
        {"empty", ""},
    };
    for (const auto& [name, text] : bad)
    {
        SCOPED_TRACE(name);
        // Starts each round from the built-in look, so that "keeps the look" can be told apart
        // from falling back to the bare theme.
        ApplySkinSetting(m_main.m_hWnd, 1);
        // Drops earlier messages, so the count of 1 below belongs to the failed load.
        m_boxes.Clear();
        std::filesystem::remove_all(m_program.Path("Skins"));
        m_program.Write("Skins/bad.esf", text);

        ApplySkinSetting(m_main.m_hWnd, 2);

        ASSERT_EQ(m_boxes.GetCount(), 1);
        EXPECT_EQ(std::string(m_boxes.GetLast().strText.GetString()), kFailed);
        EXPECT_EQ(StoredSkin(), 2) << "the number stays stored";
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xDC, 0xE4, 0xEC)) << "the built-in look stays";
        EXPECT_TRUE(AfxGetDialogSkin(nullptr));
    }

    // A file that is listed but cannot be read (as root every permission
    // lets a read through, so a file whose reading fails stands in).
    std::filesystem::remove_all(m_program.Path("Skins"));
    std::filesystem::create_directories(m_program.Path("Skins"));
    // Reading this file from its start fails on Linux, because address 0 of the process is not
    // mapped, while the link can still be listed like any other skin file.
    std::filesystem::create_symlink("/proc/self/mem", m_program.Path("Skins/mem.esf"));
    m_boxes.Clear();
    ApplySkinSetting(m_main.m_hWnd, 2);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(StoredSkin(), 2);
}

TEST_F(SkinTest, TheMessageIsTranslated)
{
    GetLangTable().SetLanguage(936, FALSE,
                               TestSourcePath("resources/langs/Langs/chs/vq_chs.ini").c_str());
    // An empty file is enough to make the load fail, as in the "empty" case above.
    m_program.Write("Skins/bad.esf", "");
    ApplySkinSetting(m_main.m_hWnd, 2);
    EXPECT_EQ(std::string(m_boxes.GetLast().strText.GetString()),
              "无法加载皮肤，文件格式可能有误。");
}

// Paints what is pending first, since the pixel would otherwise show the window as it was before.
// The coordinates are relative to the client area.
COLORREF PixelOf(HWND hWnd, int x, int y)
{
    UpdateWindow(hWnd);
    HDC hdc = GetDC(hWnd);
    const COLORREF cr = GetPixel(hdc, x, y);
    ReleaseDC(hWnd, hdc);
    return cr;
}

TEST_F(SkinTest, DialogsOpenedAfterwardsShowTheDialogColours)
{
    TwoFiles();
    CDialog before;
    ASSERT_TRUE(before.Create(IDD_SAMPLE_INPUT, &m_main));
    before.ShowWindow(SW_SHOW);

    ApplySkinSetting(m_main.m_hWnd, 2);
    CDialog after;
    ASSERT_TRUE(after.Create(IDD_SAMPLE_INPUT, &m_main));
    after.ShowWindow(SW_SHOW);
    CRect rcEdit;
    after.GetDlgItem(IDC_SAMPLE_EDIT)->GetWindowRect(&rcEdit);
    after.ScreenToClient(&rcEdit);

    EXPECT_EQ(PixelOf(after.m_hWnd, 2, 2), RGB(0x40, 0x50, 0x60)) << "the dialog face";
    // The middle of the edit is read to stay clear of its border; only the size of rcEdit matters
    // here, not its position.
    EXPECT_EQ(
        PixelOf(after.GetDlgItem(IDC_SAMPLE_EDIT)->m_hWnd, rcEdit.Width() / 2, rcEdit.Height() / 2),
        RGB(0xF0, 0xE0, 0xD0))
        << "the edit's background";
    EXPECT_EQ(PixelOf(before.m_hWnd, 2, 2), RGB(0x10, 0x20, 0x30))
        << "a dialog made before keeps the theme's face (now the main frame's)";

    // Number 0 takes the dialog skin away again, so the next dialog is drawn in the theme's face.
    ApplySkinSetting(m_main.m_hWnd, 0);
    CDialog plain;
    ASSERT_TRUE(plain.Create(IDD_SAMPLE_INPUT, &m_main));
    plain.ShowWindow(SW_SHOW);
    EXPECT_EQ(PixelOf(plain.m_hWnd, 2, 2), m_themeFace);
    for (CDialog* p : {&before, &after, &plain})
        p->DestroyWindow();
}

// A frame with the numbering setup dialog over it, drawn headless to be
// looked at: first unskinned, then with the built-in skin.
TEST_F(SkinTest, FrameWithADialogUnskinnedAndWithTheBuiltInSkin)
{
    AfxSetProgramFolder(TestLangResources());
    // Hides the fixture's window so that it does not appear in the saved picture.
    m_main.ShowWindow(SW_HIDE);
    auto* pFrame = new CFrameWnd;
    // The frame measures 1000 by 748 and ends at 1010, 758, so it fits inside the 1024 by 768
    // picture saved below.
    ASSERT_TRUE(pFrame->Create(nullptr, "Fabrikon", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(10, 10, 1010, 758), nullptr, MAKEINTRESOURCE(IDR_SAMPLE)));
    m_app.m_pMainWnd = pFrame;
    for (int nSkin : {0, 1})
    {
        ApplySkinSetting(pFrame->m_hWnd, nSkin);
        CGenNewCodeSetupDlg dlg(pFrame);
        ASSERT_TRUE(dlg.Create(CGenNewCodeSetupDlg::IDD, pFrame));
        dlg.SetWindowPos(nullptr, 250, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dlg.ShowWindow(SW_SHOW);
        // Lets the pending messages run, so the windows are painted before the picture is taken.
        RunUntilIdle();
        const std::string path =
            ::testing::TempDir() + "frame-with-dialog-skin" + std::to_string(nSkin) + ".png";
        EXPECT_TRUE(SaveScreenImage(RECT{0, 0, 1024, 768}, path.c_str())) << path;
        // The built-in skin's dialog face differs from its main frame face, DCE4EC, so this check
        // also shows that the dialog section was used.
        const COLORREF face = nSkin == 1 ? RGB(0xD4, 0xDE, 0xE8) : m_themeFace;
        EXPECT_EQ(PixelOf(dlg.m_hWnd, 2, 2), face) << "the dialog face";
        dlg.DestroyWindow();
    }
    m_app.m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
}

TEST(SkinParse, ReadsSectionsKeysAndColours)
{
    auto skin = ParseSkin(CString(Skin("#102030", "#405060").c_str()));
    ASSERT_TRUE(skin);
    // Two of the three keys in the section remain. The assertion also protects the indexed reads
    // that follow.
    ASSERT_EQ(skin->mainFrame.size(), 2u) << "the unknown key is skipped";
    EXPECT_EQ(skin->mainFrame[0], std::make_pair(COLOR_BTNFACE, RGB(0x10, 0x20, 0x30)));
    EXPECT_EQ(skin->mainFrame[1], std::make_pair(COLOR_WINDOWTEXT, RGB(1, 2, 3)))
        << "names in any case";
    ASSERT_TRUE(skin->dialog);
    EXPECT_EQ(skin->dialog->crFace, RGB(0x40, 0x50, 0x60));

    // Covers CR LF line ends and blanks around the equals sign. A missing [Dialog] section is
    // allowed and leaves dialog empty, whereas a file without [MainFrame] is refused.
    auto noDialog = ParseSkin("[MainFrame]\r\nBtnFace = #AABBCC\r\n");
    ASSERT_TRUE(noDialog);
    EXPECT_EQ(noDialog->mainFrame[0].second, RGB(0xAA, 0xBB, 0xCC));
    EXPECT_FALSE(noDialog->dialog);
}

} // namespace
