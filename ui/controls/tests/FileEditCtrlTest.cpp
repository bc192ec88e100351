// The file-edit control: its path list in file and folder mode, links,
// wildcards, browsing with the parent's notifications, the keyboard,
// dropped files and pictures of its button.
#include "FieldTest.h"

#include "testing/TestFolder.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/AppLoop.h"
#include "ui/controls/FileEditCtrl.h"

#include <cstdio>
#include <filesystem>

namespace
{

// A parent that records the control's notifications and answers the first
// with m_answer.
class CFecParent : public CWnd
{
public:
    std::vector<UINT> m_codes;
    LRESULT m_answer = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            const auto* p = reinterpret_cast<const FEC_NOTIFY*>(lParam);
            // The code is tested first because only the control's own notifications carry the
            // larger FEC_NOTIFY; pFEC must not be read from a plain NMHDR. The standard NM_ codes
            // are negative numbers held in a UINT, so they are far above FEC_NM_DROP.
            if (p->hdr.code <= FEC_NM_DROP && p->pFEC)
            {
                m_codes.push_back(p->hdr.code);
                // Only the question before browsing gets the test's answer. The others return 0
                // and never reach the base class.
                return p->hdr.code == FEC_NM_PREBROWSE ? m_answer : 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FileEditTest : public FieldTest
{
protected:
    FileEditTest()
    {
        m_parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                          200, nullptr, nullptr);
    }
    // Puts every control at the same place and with the same id in m_parent. A test that aims the
    // mouse must destroy the earlier control first, or the two overlap.
    std::unique_ptr<CFileEditCtrl> Make(DWORD flags, const char* text = "")
    {
        auto p = std::make_unique<CFileEditCtrl>();
        EXPECT_TRUE(p->Create(flags, 0, text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              CRect(10, 10, 310, 34), &m_parent, 250));
        return p;
    }
    static std::vector<std::string> Paths(CFileEditCtrl& c)
    {
        std::vector<std::string> out;
        // GetNextPathName moves pos on and leaves it null after the last path. An empty list has a
        // null start, so the body never runs.
        for (POSITION pos = c.GetStartPosition(); pos;)
            out.push_back(static_cast<LPCTSTR>(c.GetNextPathName(pos)));
        return out;
    }
    CFecParent m_parent;
    CDialogScript m_dialogs;
};

// Delivers the queued messages through the framework's pre-translation, as
// the application's loop does.
void PumpThroughFramework()
{
    MSG msg;
    // Peeks without removing, because AfxPumpMessage would wait for a message if the queue were
    // empty. It returns FALSE on WM_QUIT, which ends the loop as well.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!AfxPumpMessage()) break;
}

} // namespace

TEST_F(FileEditTest, PathListInFileAndFolderModes)
{
    struct Case
    {
        DWORD flags;
        const char* text;
        std::vector<std::string> paths;
    };
    // A name without a folder takes the folder of the first path: "/data/a.txt; b.txt" gives
    // "/data/b.txt" second. Without FEC_MULTIPLE only the first entry counts. Blanks and empty
    // entries are dropped, and "x/.." is folded away before the folder is taken. In folder mode
    // the flag decides the closing slash, except that the root stays "/" either way.
    const Case cases[] = {
        {FEC_FILE | FEC_MULTIPLE, "/data/a.txt; b.txt", {"/data/a.txt", "/data/b.txt"}},
        {FEC_FILE, "/data/a.txt; b.txt", {"/data/a.txt"}},
        {FEC_FILE | FEC_MULTIPLE, " ; /data/a.txt;/other/c.txt ", {"/data/a.txt", "/other/c.txt"}},
        {FEC_FILE | FEC_MULTIPLE, "/data/x/../a.txt; b", {"/data/a.txt", "/data/b"}},
        {FEC_FOLDER | FEC_TRAILINGSLASH, "/", {"/"}},
        {FEC_FOLDER | FEC_TRAILINGSLASH, "/data", {"/data/"}},
        {FEC_FOLDER, "/data/", {"/data"}},
        {FEC_FOLDER, "/", {"/"}},
        {FEC_FILE, "", {}},
    };
    // Each control is destroyed at the end of its round, so no list carries over.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto fec = Make(c.flags, c.text);
        EXPECT_EQ(Paths(*fec), c.paths);
    }
}

TEST_F(FileEditTest, FlagsRefusedForBothModesOrNeither)
{
    CFileEditCtrl both;
    EXPECT_FALSE(
        both.Create(FEC_FILE | FEC_FOLDER, 0, "", WS_CHILD, CRect(0, 0, 100, 20), &m_parent, 1));
    // The flags are refused before any window exists, so a failed Create leaves no handle behind.
    EXPECT_EQ(both.m_hWnd, nullptr);
    auto fec = Make(FEC_FILE);
    EXPECT_FALSE(fec->SetFlags(0));
    // The first argument is removed and the second added in one step. Taking FEC_FILE away on its
    // own would leave neither mode, which is what SetFlags(0) is refused for.
    EXPECT_TRUE(fec->ModifyFlags(FEC_FILE, FEC_FOLDER));
    // The file dialog belongs to file mode only: it is gone in folder mode and present again after
    // switching back.
    EXPECT_EQ(fec->GetFileDialog(), nullptr);
    EXPECT_TRUE(fec->ModifyFlags(FEC_FOLDER, FEC_FILE | FEC_MULTIPLE));
    ASSERT_NE(fec->GetFileDialog(), nullptr);
    EXPECT_TRUE(fec->GetFileDialog()->m_ofn.Flags & OFN_ALLOWMULTISELECT);
    // The dialog's own flags are the control's.
    fec->GetFileDialog()->m_ofn.Flags &= ~OFN_ALLOWMULTISELECT;
    EXPECT_FALSE(fec->GetFlags() & FEC_MULTIPLE);
}

TEST_F(FileEditTest, WildcardsAndLinks)
{
    CTestFolder dir;
    dir.Write("a.rpt", "1");
    dir.Write("b.rpt", "2");
    dir.Write("c.txt", "3");
    dir.Write("sub.rpt/x", "4"); // a folder that matches is left out
    dir.Write("target/real.rpt", "5");
    std::filesystem::create_symlink(dir.Path("target/real.rpt"), dir.Path("link.rpt"));
    // Path() without a name ends in a slash, so patterns and names can be appended directly.
    const std::string folder = dir.Path();
    // Resolved to its canonical form because the temporary folder may itself lie behind a link,
    // and the control's answer would then differ from the plain path.
    const std::string real = std::filesystem::canonical(dir.Path("target/real.rpt")).string();

    // The question mark stands for exactly one character: a.rpt and b.rpt match, link.rpt does
    // not.
    auto many = Make(FEC_FILE | FEC_MULTIPLE | FEC_WILDCARDS, (folder + "?.rpt").c_str());
    EXPECT_EQ(Paths(*many), (std::vector<std::string>{folder + "a.rpt", folder + "b.rpt"}));
    // The star matches several files, but without FEC_MULTIPLE the list stops at the first, a.rpt.
    auto one = Make(FEC_FILE | FEC_WILDCARDS, (folder + "*.rpt").c_str());
    EXPECT_EQ(Paths(*one), (std::vector<std::string>{folder + "a.rpt"}));
    // Without FEC_WILDCARDS the star is an ordinary character, and the path is listed although no
    // such file exists.
    auto literal = Make(FEC_FILE, (folder + "*.rpt").c_str());
    EXPECT_EQ(Paths(*literal), (std::vector<std::string>{folder + "*.rpt"}));

    auto followed = Make(FEC_FILE, (folder + "link.rpt").c_str());
    EXPECT_EQ(Paths(*followed), (std::vector<std::string>{real}));
    auto kept = Make(FEC_FILE | FEC_NODEREFERENCELINKS, (folder + "link.rpt").c_str());
    EXPECT_EQ(Paths(*kept), (std::vector<std::string>{folder + "link.rpt"}));
}

TEST_F(FileEditTest, BrowseAsksTheParentAndFillsTheText)
{
    CTestFolder dir;
    dir.Write("a.rpt", "1");
    dir.Write("b.rpt", "2");
    auto fec = Make(FEC_FILE | FEC_MULTIPLE, (dir.Path() + "a.rpt").c_str());

    // A nonzero answer to the first notification stops before any dialog.
    m_parent.m_answer = 7;
    // The parent's nonzero answer comes back as Browse's own result.
    EXPECT_EQ(fec->Browse(), 7);
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    EXPECT_EQ(m_parent.m_codes, (std::vector<UINT>{FEC_NM_PREBROWSE}));

    m_parent.m_answer = 0;
    m_parent.m_codes.clear();
    // Queued before Browse is called, since Browse returns only once the dialog has closed; the
    // keys have to be typed from inside it.
    m_dialogs.Push(
        [](CDialog* p)
        {
            CString ok;
            ::GetDlgItem(*p, IDOK) ? p->GetDlgItem(IDOK)->GetWindowText(ok) : void();
            EXPECT_EQ(ok, "OK");
            // Several names are typed in quotes, each without a folder, so they are taken from the
            // folder the dialog shows, that of a.rpt.
            TypeText("\"a.rpt\" \"b.rpt\"");
            PressKey(VK_RETURN);
        });
    fec->Browse();
    EXPECT_EQ(m_dialogs.GetLast().strCaption, "Browse for File");
    // Only the first path is written in full. b.rpt lies in the same folder and is shortened to
    // its name, the form the path list reads back.
    EXPECT_EQ(TextOf(*fec), (dir.Path() + "a.rpt; b.rpt").c_str());
    EXPECT_EQ(m_parent.m_codes, (std::vector<UINT>{FEC_NM_PREBROWSE, FEC_NM_POSTBROWSE}));
}

TEST_F(FileEditTest, DisabledOrSwitchedOffNeverBrowses)
{
    auto fec = Make(FEC_FILE | FEC_DISABLEBROWSE);
    // Returns 0 without asking the parent; the empty m_codes at the end confirms that not even
    // FEC_NM_PREBROWSE was sent.
    EXPECT_EQ(fec->Browse(), 0);
    fec->SetFocus();
    Press(VK_OEM_PERIOD, ModCtrl);
    RunUntilIdle();
    // The flat bit can accompany the disabled state, so it is masked out before the comparison.
    EXPECT_EQ(fec->GetButtonState() & ~FEC_BUTTON_FLAT, FEC_BUTTON_DISABLED);
    auto off = Make(FEC_FILE);
    off->EnableWindow(FALSE);
    EXPECT_EQ(off->Browse(), 0);
    // A click on the button of either does nothing.
    for (CFileEditCtrl* p : {fec.get(), off.get()})
    {
        CRect rcWindow;
        p->GetWindowRect(&rcWindow);
        const CRect b = p->GetButtonRect();
        Click(POINT{rcWindow.left + b.CenterPoint().x, rcWindow.top + b.CenterPoint().y});
        RunUntilIdle();
    }
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    EXPECT_TRUE(m_parent.m_codes.empty());
}

TEST_F(FileEditTest, CtrlPeriodBrowsesAndPeriodIsTyped)
{
    auto fec = Make(FEC_FILE);
    fec->SetFocus();
    // Typed as text, the period must reach the edit box as a character; only the key together with
    // Ctrl is the shortcut.
    Type("a.b");
    RunUntilIdle();
    EXPECT_EQ(TextOf(*fec), "a.b");
    EXPECT_TRUE(m_dialogs.GetLog().empty());
    Press(VK_OEM_PERIOD, ModCtrl);
    RunUntilIdle();
    // No script was pushed for this dialog. It is logged and closes without a choice, so the text
    // stays "a.b".
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    // The period on the number pad is a shortcut of its own, with a different key code.
    Press(VK_DECIMAL, ModCtrl);
    RunUntilIdle();
    EXPECT_EQ(m_dialogs.GetLog().size(), 2u);
    EXPECT_EQ(TextOf(*fec), "a.b");
}

TEST_F(FileEditTest, ButtonClickBrowses)
{
    auto fec = Make(FEC_FOLDER);
    CRect rcWindow;
    fec->GetWindowRect(&rcWindow);
    const CRect b = fec->GetButtonRect();
    // Integer arithmetic, rounded down: a height of 22 gives 176 / 10 = 17.
    EXPECT_EQ(b.Width(), b.Height() * 8 / 10);
    // The button's rectangle counts from the window's top left corner, so adding the window's
    // position gives the screen point that Click expects.
    Click(POINT{rcWindow.left + b.CenterPoint().x, rcWindow.top + b.CenterPoint().y});
    RunUntilIdle();
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    // The dialog ended without a choice, so no FEC_NM_POSTBROWSE follows.
    EXPECT_EQ(m_parent.m_codes, (std::vector<UINT>{FEC_NM_PREBROWSE}));
}

TEST_F(FileEditTest, DroppedFilesShareTheFirstFolder)
{
    auto fec = Make(FEC_FILE | FEC_MULTIPLE);
    CRect rc;
    fec->GetWindowRect(&rc);
    DropFiles(rc.CenterPoint(), {"/data/first.txt", "/data/b", "/other/c"});
    RunUntilIdle();
    // b shares the folder of the first file and is shortened to its name; /other/c does not and
    // keeps its full path.
    EXPECT_EQ(TextOf(*fec), "/data/first.txt; b; /other/c");
    // A drop is reported by one notification for all three files, with no browse codes.
    EXPECT_EQ(m_parent.m_codes, (std::vector<UINT>{FEC_NM_DROP}));
    fec.reset(); // the next one lies in its place
    auto single = Make(FEC_FILE);
    single->GetWindowRect(&rc);
    DropFiles(rc.CenterPoint(), {"/data/first.txt", "/data/b"});
    RunUntilIdle();
    // Without FEC_MULTIPLE the second dropped file is left out.
    EXPECT_EQ(TextOf(*single), "/data/first.txt");

    // A dropped link shows its target unless links are kept.
    CTestFolder dir;
    dir.Write("target/real.rpt", "x");
    std::filesystem::create_symlink(dir.Path("target/real.rpt"), dir.Path("link.rpt"));
    const std::string real = std::filesystem::canonical(dir.Path("target/real.rpt")).string();
    for (const DWORD extra : {0u, static_cast<unsigned>(FEC_NODEREFERENCELINKS)})
    {
        // Destroyed before the next Make, because an assignment alone would create the new control
        // while the old one still lay in the same place. That fixed place is also why rc from
        // above still holds.
        single.reset();
        single = Make(FEC_FILE | extra);
        DropFiles(rc.CenterPoint(), {dir.Path("link.rpt")});
        RunUntilIdle();
        EXPECT_EQ(TextOf(*single), (extra ? dir.Path("link.rpt") : real).c_str());
    }
}

TEST_F(FileEditTest, PicturesOfTheButton)
{
    struct Case
    {
        const char* name;
        DWORD flags;
        bool press;
        bool disable;
    };
    const Case cases[] = {{"normal", FEC_FILE, false, false},
                          {"flat", FEC_FILE | FEC_FLAT | FEC_GRAYSCALE, false, false},
                          {"pressed", FEC_FILE, true, false},
                          {"disabled", FEC_FILE, false, true}};
    for (const Case& c : cases)
    {
        auto fec = Make(c.flags, "/data/报表一.rpt");
        if (c.disable) fec->EnableWindow(FALSE);
        // Takes the focus away from the control, so that neither caret nor selection gets into the
        // picture.
        m_parent.SetFocus();
        RunUntilIdle();
        ::UpdateWindow(m_parent.m_hWnd);
        if (c.press)
        {
            CRect rcWindow;
            fec->GetWindowRect(&rcWindow);
            const CRect b = fec->GetButtonRect();
            MouseMove(POINT{rcWindow.left + b.CenterPoint().x, rcWindow.top + b.CenterPoint().y});
            // The button is held down while the picture is taken; the release comes only after
            // saving.
            MouseDown(POINT{rcWindow.left + b.CenterPoint().x, rcWindow.top + b.CenterPoint().y});
            RunUntilIdle();
            EXPECT_EQ(fec->GetButtonState(), FEC_BUTTON_DOWN);
        }
        const std::string path = ::testing::TempDir() + "file_edit_" + c.name + ".png";
        EXPECT_TRUE(SaveWindowImage(m_parent.m_hWnd, path.c_str())) << path;
        std::printf("picture: %s\n", path.c_str());
        if (c.press)
        {
            CRect rcWindow;
            fec->GetWindowRect(&rcWindow);
            MouseUp(POINT{rcWindow.left - 20, rcWindow.top - 5}); // off the button: no browse
            RunUntilIdle();
        }
        fec->DestroyWindow();
    }
    EXPECT_TRUE(m_dialogs.GetLog().empty());
}

TEST_F(FileEditTest, TipsAnswerForTheButtonAndTheText)
{
    auto fec = Make(FEC_FILE | FEC_BUTTONTIP | FEC_CLIENTTIP);
    fec->SetClientTipText("成品仓库的文件");
    CRect rc;
    fec->GetWindowRect(&rc);
    MouseMove(rc.CenterPoint());
    // The tip is made while messages pass through pre-translation, so the mouse move goes through
    // the framework's pump and not RunUntilIdle.
    PumpThroughFramework();
    ASSERT_NE(fec->GetToolTip(), nullptr);
    // One tool for the button, with id 1, and one for the text area, with id 2.
    EXPECT_EQ(fec->GetToolTip()->GetToolCount(), 2);
    // The tip asks the control for each tool's text.
    auto ask = [&](UINT_PTR id)
    {
        NMTTDISPINFO info{};
        info.hdr.hwndFrom = fec->GetToolTip()->m_hWnd;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_NEEDTEXT;
        // Points at the zeroed buffer inside the structure, so a control that supplies nothing
        // yields "". The control may fill that buffer or set the pointer to a text of its own.
        info.lpszText = info.szText;
        fec->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        return std::string(info.lpszText);
    };
    // No button text was set, so this is the control's default.
    EXPECT_EQ(ask(1), "Browse");
    EXPECT_EQ(ask(2), "成品仓库的文件");
    EXPECT_TRUE(fec->ModifyFlags(FEC_BUTTONTIP, 0));
    // Once the flag is removed the button's tool answers with no text, although the tip window
    // still exists.
    EXPECT_EQ(ask(1), "");
    // Without the flags no tip is made.
    fec.reset();
    auto plain = Make(FEC_FILE);
    // rc was measured on the destroyed control, but Make puts the new one in the same place, so
    // the point lies inside it.
    MouseMove(POINT{rc.left + 3, rc.top + 3});
    PumpThroughFramework();
    EXPECT_EQ(plain->GetToolTip(), nullptr);
}
