// The "Add Test Data" dialog on a fresh account of each provider: its
// counts, a fill with the employees' count typed in, Cancel during the
// employee rows, Cancel while idle, and a picture of the dialog.
#include "common/win/LanguageWin.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/MessageQueue.h"
#include "resources/shell/HelpWindowsResource.h"
#include "shell/AddTestDataDlg.h"
#include "testing/fixtures/BusinessFixture.h"

#include <functional>

namespace
{

// Scripts the modal dialog from inside. Run queues a step, DoModal hands the open dialog to it,
// and the step types, presses buttons and reads controls while the window still exists. The tests
// that check writing count table rows before and after, so they depend on the difference and not
// on what a fresh account already holds.
class AddTestDataDlgTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellResources();
        InstallLanguageWindowHooks();
        BusinessTest::SetUp();
    }
    void TearDown() override
    {
        // Hooks and translator are set through static or free functions and outlive the fixture
        // object, so they are emptied here for the tests that follow.
        BusinessTest::TearDown();
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
    }

    INT_PTR Run(std::function<void(CAddTestDataDlg&)> step)
    {
        CAddTestDataDlg dlg;
        // The step is captured by reference, which holds because it is called within DoModal,
        // before Run returns. Each step has to end the dialog itself with OK or Cancel.
        m_dialogs.Push([&](CDialog* p) { step(*static_cast<CAddTestDataDlg*>(p)); });
        const INT_PTR nResult = dlg.DoModal();
        // The dialog is local to this method, so its stop value is copied out for the test to
        // check.
        m_nLastStop = dlg.m_nStop;
        return nResult;
    }
    static void Press(CDialog& dlg, int nID)
    {
        // SendMessage returns only after the handler has run, so a press of OK comes back with the
        // fill finished.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED));
    }
    static std::string Text(CDialog& dlg, int nID)
    {
        CString str;
        dlg.GetDlgItemText(nID, str);
        return str.str();
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
    int m_nLastStop = -1;
};

TEST_P(AddTestDataDlgTest, CountsAndAFill)
{
    const long nEmpl = Count("Empl");
    const long nWP = Count("WorkProcedure");
    // Starts outside the progress range, so a step that never ran cannot pass the check for 100.
    int nProgress = -1;
    EXPECT_EQ(Run(
                  [&](CAddTestDataDlg& dlg)
                  {
                      EXPECT_EQ(Text(dlg, IDC_TESTDATA_EMPLOYEES), "10");
                      EXPECT_EQ(Text(dlg, 325), "2");
                      EXPECT_EQ(Text(dlg, 344), "3");
                      EXPECT_EQ(Text(dlg, 329), "1");
                      EXPECT_EQ(Text(dlg, IDOK), "&Add");
                      dlg.SetDlgItemText(IDC_TESTDATA_EMPLOYEES, "3");
                      Press(dlg, IDOK);
                      nProgress = dlg.m_progress.GetPos();
                  }),
              IDOK);
    EXPECT_EQ(nProgress, 100);
    EXPECT_EQ(m_nLastStop, 1);
    // The typed 3 counts, not the 10 shown at first; the work procedures grow by five whatever is
    // typed.
    EXPECT_EQ(Count("Empl"), nEmpl + 3);
    EXPECT_EQ(Count("WorkProcedure"), nWP + 5);
    // The bills, lots and procedure lines of the test data are written only
    // for materials the account holds; this account holds none of them.
    EXPECT_EQ(Count("BOM"), 0);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(AddTestDataDlgTest, CancelDuringTheEmployeesStopsThemAndTheRestIsWritten)
{
    const long nEmpl = Count("Empl");
    const long nWP = Count("WorkProcedure");
    EXPECT_EQ(Run(
                  [&](CAddTestDataDlg& dlg)
                  {
                      // The press waits in the queue; the first row's turn
                      // of the message loop takes it.
                      ::PostMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                    0);
                      // The sent OK bypasses the queue and starts the fill ahead of the Cancel
                      // posted before it.
                      Press(dlg, IDOK);
                  }),
              IDOK);
    // Ten employees were asked for and one is written. The result is still IDOK, since this Cancel
    // ends the employee rows and not the dialog.
    EXPECT_EQ(Count("Empl"), nEmpl + 1);
    EXPECT_EQ(Count("WorkProcedure"), nWP + 5);
    EXPECT_EQ(Count("MateLot"), 0) << "none of the lots' materials is in the account";
}

TEST_P(AddTestDataDlgTest, CancelWhileIdleClosesAndWritesNothing)
{
    const long nStocks = Count("StockWorkroom");
    EXPECT_EQ(Run([&](CAddTestDataDlg& dlg) { Press(dlg, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(Count("StockWorkroom"), nStocks);
}

TEST_P(AddTestDataDlgTest, PictureInChinese)
{
    GetLangTable().SetLanguage(936, FALSE);
    // Each provider gets its own file name, so the second run does not overwrite the first
    // picture.
    const std::string path = ::testing::TempDir() + (IsPostgres() ? "add-test-data-chs-pg.png" : "add-test-data-chs.png");
    Run(
        [&](CAddTestDataDlg& dlg)
        {
            EXPECT_EQ(Text(dlg, IDOK), "添加(&A)");
            // Pending painting is finished before the image is taken.
            dlg.UpdateWindow();
            RunUntilIdle();
            EXPECT_TRUE(SaveWindowImage(dlg.m_hWnd, path.c_str()));
            Press(dlg, IDCANCEL);
        });
    std::printf("Add Test Data picture: %s\n", path.c_str());
}

FAB_BUSINESS_PROVIDERS(AddTestDataDlgTest);

} // namespace
