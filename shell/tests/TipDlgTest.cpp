// The tip of the day: tips cycle through the file and skip comments, a new
// file starts again at its top, every start moves on by one tip, only
// "&Close" stores the start-up choice, a missing or tip-less file, and a
// picture of the dialog in Chinese.
#include "HelpWindowsTestSupport.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/base/CommandLineInfo.h"
#include "shell/HelpCommands.h"
#include "shell/TipDlg.h"
#include "testing/paths/TestPaths.h"

#include <fstream>
#include <sys/time.h>

namespace
{

class TipDlgTest : public HelpWindowsTest
{
protected:
    void WriteTips(const std::string& text, const char* pszLang = "eng")
    {
        std::ofstream(m_program.Path(std::string("Langs/") + pszLang + "/tips.txt"),
                      std::ios::binary | std::ios::trunc)
            << text;
    }
    // Gives the tip file another modification time, as a new file has.
    void Touch(long nSeconds)
    {
        const std::string path = m_program.Path("Langs/eng/tips.txt");
        timeval times[2] = {{nSeconds, 0}, {nSeconds, 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }

    // Shows a dialog, runs the step inside it and closes it with the
    // button; the tip that was on show first.
    std::string Show(std::function<void(CTipDlg&)> step = {}, int nClose = IDOK)
    {
        CTipDlg dlg;
        std::string shown;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                auto& tip = *static_cast<CTipDlg*>(p);
                shown = Text(tip, IDC_TIP_TEXT);
                if (step) step(tip);
                p->SendMessage(WM_COMMAND, MAKEWPARAM(nClose, BN_CLICKED));
            });
        dlg.DoModal();
        return shown;
    }
    static std::string Text(CDialog& dlg, int nID)
    {
        CString str;
        dlg.GetDlgItemText(nID, str);
        return str.str();
    }
    static void Next(CDialog& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TIP_NEXT, BN_CLICKED)); }
    int StartUp() { return static_cast<int>(m_app.GetProfileInt("Tip", "StartUp", -1)); }
};

TEST_F(TipDlgTest, TipsCycleAndCommentsAreNeverShown)
{
    WriteTips("; the tips\r\n  indented\r\n\r\nTip A\r\n\tsub-point\r\n;B is next\r\nTip B\r\n");
    EXPECT_EQ(Show(), "Tip A");
    std::vector<std::string> seen;
    EXPECT_EQ(Show(
                  [&](CTipDlg& dlg)
                  {
                      Next(dlg);
                      seen.push_back(Text(dlg, IDC_TIP_TEXT));
                      Next(dlg);
                      seen.push_back(Text(dlg, IDC_TIP_TEXT));
                  }),
              "Tip B");
    EXPECT_EQ(seen, (std::vector<std::string>{"Tip A", "Tip B"}));
    // The next dialog goes on after the last tip read.
    EXPECT_EQ(Show(), "Tip A");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TipDlgTest, ANewFileStartsAtItsTopAndEveryStartMovesOn)
{
    WriteTips("A\nB\nC\n");
    Touch(1000000);
    // Start-ups that do not show the dialog still read one tip each.
    for (const char* psz : {"A", "B"})
    {
        CTipDlg dlg;
        EXPECT_EQ(dlg.m_strTip.str(), psz);
    }
    EXPECT_EQ(Show(), "C");
    EXPECT_EQ(Show(), "A");

    // Another file (another time stamp) starts at its first tip, whatever
    // position was stored.
    WriteTips("X\nY\nZ\n");
    Touch(2000000);
    EXPECT_EQ(Show(), "X");
    EXPECT_EQ(Show(), "Y");
}

TEST_F(TipDlgTest, OnlyCloseStoresTheStartUpChoice)
{
    WriteTips("A\n");
    CTipDlg first;
    EXPECT_EQ(first.m_bStartup, TRUE);
    auto untick = [](CTipDlg& dlg) { dlg.CheckDlgButton(IDC_TIP_STARTUP, BST_UNCHECKED); };
    Show(untick, IDCANCEL);
    EXPECT_EQ(StartUp(), -1) << "Escape stores nothing";
    Show(untick, IDOK);
    EXPECT_EQ(StartUp(), 1);
    CTipDlg again;
    EXPECT_EQ(again.m_bStartup, FALSE);
    Show([](CTipDlg& dlg) { dlg.CheckDlgButton(IDC_TIP_STARTUP, BST_CHECKED); }, IDOK);
    EXPECT_EQ(StartUp(), 0);
}

TEST_F(TipDlgTest, AtStartUpTheTipIsShownOnlyWhenAsked)
{
    WriteTips("A\nB\nC\n");
    CCommandLineInfo info;
    ShowTipAtStartupIfWanted(info);
    ASSERT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(m_dialogs.GetLast().nTemplateID, static_cast<UINT>(IDD_TIP));
    // Switched off: not shown, but the start still moves on by one tip.
    m_app.WriteProfileInt("Tip", "StartUp", 1);
    ShowTipAtStartupIfWanted(info);
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    // An embedded start makes no tip dialog at all.
    m_app.WriteProfileInt("Tip", "StartUp", 0);
    info.m_bShowSplash = FALSE;
    ShowTipAtStartupIfWanted(info);
    EXPECT_EQ(m_dialogs.GetLog().size(), 1u);
    CTipDlg dlg;
    EXPECT_EQ(dlg.m_strTip.str(), "C");
}

TEST_F(TipDlgTest, AMissingFileOrOneWithoutTips)
{
    bool bNextEnabled = true;
    auto probe = [&](CTipDlg& dlg) { bNextEnabled = dlg.GetDlgItem(IDC_TIP_NEXT)->IsWindowEnabled(); };
    EXPECT_EQ(Show(probe), "Can't find the tip.txt file!");
    EXPECT_FALSE(bNextEnabled);
    EXPECT_EQ(m_app.GetProfileInt("Tip", "FilePos", -1), static_cast<UINT>(-1));

    WriteTips("; only comments\n\n  and indented lines\n");
    bNextEnabled = true;
    EXPECT_EQ(Show(probe), "");
    EXPECT_FALSE(bNextEnabled);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TipDlgTest, PictureInChinese)
{
    GetLangTable().SetLanguage(936, FALSE);
    std::filesystem::copy_file(std::string(TestLangResources()) + "Langs/chs/tips.txt",
                               m_program.Path("Langs/chs/tips.txt"));
    const std::string path = OutPath("tip-dialog-chs.png");
    std::string caption, next;
    Show(
        [&](CTipDlg& dlg)
        {
            CString str;
            dlg.GetWindowText(str);
            caption = str.str();
            next = Text(dlg, IDC_TIP_NEXT);
            dlg.UpdateWindow();
            RunUntilIdle();
            EXPECT_TRUE(SaveWindowImage(dlg.m_hWnd, path.c_str()));
        });
    EXPECT_EQ(caption, "每日提示");
    EXPECT_EQ(next, "下一条(&N)");
    std::printf("tip dialog picture: %s\n", path.c_str());
}

} // namespace
