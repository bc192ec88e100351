// The main program's start-up with the account commands, headless, on the
// build's program folder: the first start shows the tip of the day, then
// copies the sample account, shows the account dialog and runs logged in as
// admin with the menus of an open account; Cancel leaves no account open and
// the menus without one; with the tip switched off only the account dialog
// comes. The window's account commands are enabled by the account state.
#include "shell/MainFrame.h"
#include "shell/Mirolan2007App.h"

#include "testing/TestFolder.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/HelpWindowsResource.h"
#include "resources/shell/ShellResource.h"
#include "testing/paths/TestPaths.h"
#include "ui/dialogs/AccountDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

class CProbeCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    BOOL m_bEnabled = TRUE;
};

class AccountStartTest : public ::testing::Test
{
protected:
    AccountStartTest()
    {
        InstallWindowDrawing();
        RegisterShellResources();
        AfxSetProgramTitle("Fabrikon");
        AfxSetProgramFolder(TestProgramFolder());
        AfxSetProgramArgs(1, m_argv);
    }
    ~AccountStartTest() override
    {
        m_app.GetDatabase().Close();
        if (m_app.m_pMainWnd && ::IsWindow(m_app.m_pMainWnd->m_hWnd))
            m_app.m_pMainWnd->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        AfxSetProgramArgs(0, nullptr);
        AfxSetProgramFolder(nullptr);
        AfxSetProgramTitle(nullptr);
    }

    CMainFrame* Start()
    {
        EXPECT_TRUE(m_app.InitInstance());
        RunUntilIdle();
        return dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    }
    static int MenuCount(CMainFrame* pFrame) { return ::GetMenuItemCount(::GetMenu(*pFrame)); }
    static BOOL Enabled(CMainFrame* pFrame, UINT nID)
    {
        CProbeCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(pFrame, FALSE);
        return ui.m_bEnabled;
    }

    const char* m_argv[1] = {"fabrikon"};
    CTestUserFolder m_user;
    HeadlessHost m_host{SIZE{1280, 800}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
    CMirolan2007App m_app;
};

} // namespace

TEST_F(AccountStartTest, FirstStartLogsInAsAdminOnTheSample)
{
    const CString strSample = AfxGetUserFolder() + "SampleDB.edb";
    // The tip of the day comes first and is closed with Escape.
    m_dialogs.PushCommand(IDCANCEL);
    m_dialogs.Push(
        [&](CDialog* p)
        {
            EXPECT_NE(dynamic_cast<CAccountDlg*>(p), nullptr);
            CString name, user;
            p->GetDlgItemText(CAccountDlg::IDC_DBNAME, name);
            p->GetDlgItemText(CAccountDlg::IDC_USERNAME, user);
            EXPECT_EQ(name, strSample);
            EXPECT_EQ(user, "admin");
            p->SendMessage(WM_COMMAND, CAccountDlg::IDC_OK, 0);
        });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const std::vector<CDialogRecord> log = m_dialogs.GetLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].nTemplateID, static_cast<UINT>(IDD_TIP));
    EXPECT_EQ(log[0].nResult, IDCANCEL);
    EXPECT_EQ(log[1].strClass, "CAccountDlg");
    EXPECT_EQ(m_app.GetProfileInt("Tip", "StartUp", -1), static_cast<UINT>(-1))
        << "Escape keeps the start-up choice";
    EXPECT_TRUE(std::filesystem::exists(strSample.str()));
    EXPECT_TRUE(IsDBOpen());
    EXPECT_EQ(m_app.GetDBName(), strSample);
    EXPECT_EQ(m_app.GetUserCode(), "admin");
    // The only boxes are the newly-checked warning's questions about the
    // sample's checked orders (on by default at account open).
    for (const CMessageBoxRecord& box : m_boxes.GetLog())
        EXPECT_EQ(box.strText.Left(14), "Newly Checked ") << box.strText;
    EXPECT_EQ(MenuCount(pFrame), 4) << "File, Skins, Basic and Help: the system is not started";
    for (const UINT nID :
         {ID_SAVE_ACCOUNT_AS, ID_DELETE_ACCOUNT, ID_CLOSE_ACCOUNT, ID_BACKUP_DATA, ID_ADJUST_DATA})
        EXPECT_TRUE(Enabled(pFrame, nID)) << nID;
    // Data Clear's action is lent at start-up.
    EXPECT_TRUE(Enabled(pFrame, ID_DATA_CLEAR));
    EXPECT_FALSE(Enabled(pFrame, ID_RESTORE_DATA));

    pFrame->SendMessage(WM_COMMAND, ID_CLOSE_ACCOUNT);
    EXPECT_FALSE(IsDBOpen());
    EXPECT_EQ(MenuCount(pFrame), 3);
    EXPECT_EQ(pFrame->GetActiveView(), pFrame->GetBackView());
}

TEST_F(AccountStartTest, CancelAtStartLeavesNoAccountOpen)
{
    // The tip switched off: the account dialog is the only one.
    m_app.SetRegistryKey("Brimot");
    m_app.WriteProfileInt("Tip", "StartUp", 1);
    m_dialogs.PushCommand(CAccountDlg::IDC_CANCEL);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(m_dialogs.GetLog().size(), 1u);
    EXPECT_EQ(m_dialogs.GetLast().strClass, "CAccountDlg");
    EXPECT_FALSE(IsDBOpen());
    EXPECT_EQ(MenuCount(pFrame), 3) << "File, Skins and Help";
    for (const UINT nID : {ID_SAVE_ACCOUNT_AS, ID_DELETE_ACCOUNT, ID_CLOSE_ACCOUNT, ID_BACKUP_DATA,
                           ID_ADJUST_DATA, ID_RESTORE_DATA})
        EXPECT_FALSE(Enabled(pFrame, nID)) << nID;
}
