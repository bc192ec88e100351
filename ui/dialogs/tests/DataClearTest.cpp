// Data Clear and UnInitial as the user meets them: the dialog's options and
// quick ranges, the question, the success message, and nothing cleared on
// Cancel or No; the dialog drawn in English and Simplified Chinese.
#include "common/LanguageTable.h"
#include "common/win/LanguageWin.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/ui/UiResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"
#include "ui/dialogs/DataClear.h"
#include "ui/dialogs/DataClearDlg.h"

namespace
{

// The tests compare this text in full with the text of the message box, so a change of wording in
// the dialog code has to be made here too.
const char kClearQuestion[] = "Clear data from the system? This deletes the data you select. "
                              "Back up the account first (Save Account As).";
const char kUnInitQuestion[] =
    "Undo the system's initialization? This deletes all general pages and unchecks the opening "
    "pages. Back up the account first (Save Account As).";

// Seeds one customer, one checked sale with a line and one checked stock page before each test.
// The tests then count rows in Cust, Sale and InOut, which all start at one, so a count of 0 means
// cleared and 1 means kept.
class DataClearTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function alone, so
        // control still arrives here. Without this check the seeding below would run on a fixture
        // that isn't ready.
        if (IsSkipped() || HasFatalFailure()) return;
        InstallWindowDrawing();
        RegisterUiResources();
        InstallLanguageWindowHooks();
        Build()
            .Cust("C1")
            .SaleOrder("SO1", {.checked = 1})
            .SaleLine("SO1", "M1", 1)
            .StockPage("I0", {.checked = 1, .typeCode = "2048"});
    }
    void TearDown() override
    {
        // The hooks and the translator are set through a static and a free function, not held by
        // the fixture, so they would outlast the test if they weren't cleared. GoogleTest calls
        // TearDown after a skipped or failed SetUp as well, so this also runs when nothing was
        // installed.
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
        BusinessTest::TearDown();
    }
    // Sets the check state directly. Unlike Click it sends no BN_CLICKED, so a handler for that
    // notification doesn't run.
    static void Tick(CDialog& dlg, int nID) { dlg.CheckDlgButton(nID, BST_CHECKED); }
    // Sends the command a real click would produce, with the control's handle in lParam.
    // SendMessage returns after the handler has run, so the result can be checked on the next
    // line. The control must exist, because its pointer is dereferenced.
    static void Click(CDialog& dlg, int nID)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dlg.GetDlgItem(nID)->m_hWnd));
    }

    // Members are built before SetUp and destroyed after TearDown, so the headless screen is there
    // for all the window work in between.
    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
};

TEST_P(DataClearTest, RunsTheTickedOptionsAfterYes)
{
    // The callback is queued before the dialog opens, because RunDataClear doesn't return until
    // the dialog and its boxes are done.
    m_dialogs.Push(
        [](CDialog* p)
        {
            // All six options must start unticked. That also makes sure the result below comes
            // from the one option ticked here.
            for (int nID : {IDC_DATACLEAR_BASIC, IDC_DATACLEAR_INITIAL, IDC_DATACLEAR_GENERAL,
                            IDC_DATACLEAR_ACCOUNTS, IDC_DATACLEAR_UNCHECK, IDC_DATACLEAR_DATERANGE})
                EXPECT_EQ(p->IsDlgButtonChecked(nID), 0u) << nID;
            Tick(*p, IDC_DATACLEAR_GENERAL);
            Click(*p, IDOK);
        });
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(CDataClear().RunDataClear());
    const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].strText, kClearQuestion);
    // In a Yes/No box the second button is No, so pressing Enter without reading the question
    // clears nothing.
    EXPECT_EQ(log[0].nType, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(log[1].strText, "The data is cleared.");
    EXPECT_EQ(Count("Sale"), 0);
    EXPECT_EQ(Count("InOut"), 1) << "the opening stock page is an initial page";
    EXPECT_EQ(Count("Cust"), 1);
}

TEST_P(DataClearTest, CancelOrNoClearsNothing)
{
    // Cancel in the dialog ends the run before the question is asked, hence the box count of 0.
    m_dialogs.PushCommand(IDCANCEL);
    EXPECT_FALSE(CDataClear().RunDataClear());
    EXPECT_EQ(m_boxes.GetCount(), 0);

    m_dialogs.Push(
        [](CDialog* p)
        {
            Tick(*p, IDC_DATACLEAR_BASIC);
            Tick(*p, IDC_DATACLEAR_GENERAL);
            Click(*p, IDOK);
        });
    m_boxes.PushAnswer(IDNO);
    EXPECT_FALSE(CDataClear().RunDataClear());
    // UnInitial has no options dialog, so an answer for its question is all that is queued.
    m_boxes.PushAnswer(IDNO);
    EXPECT_FALSE(CDataClear().UnInitial());
    // The list holds the two questions and nothing else, which shows that no success message
    // follows a No. Both basic and general data were ticked, so the customer and the sale must
    // both still be there.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kClearQuestion, kUnInitQuestion}));
    EXPECT_EQ(Count("Sale"), 1);
    EXPECT_EQ(Count("Cust"), 1);
}

TEST_P(DataClearTest, NothingTickedStillReportsSuccess)
{
    // OK with no option ticked isn't treated as Cancel: the question is still asked, the call
    // returns true and the sale stays.
    m_dialogs.PushCommand(IDOK);
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(CDataClear().RunDataClear());
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kClearQuestion, "The data is cleared."}));
    EXPECT_EQ(Count("Sale"), 1);
}

TEST_P(DataClearTest, UnInitialKeepsOpeningPagesUnchecked)
{
    m_boxes.PushAnswer(IDYES);
    EXPECT_TRUE(CDataClear().UnInitial());
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{kUnInitQuestion, "The initialization is undone."}));
    EXPECT_EQ(Count("Sale"), 0);
    // Comparing the whole column checks two things at once: exactly one stock page is left, and
    // its Checked went from the seeded 1 to 0.
    EXPECT_EQ(Column("SELECT Checked FROM InOut"), std::vector<std::string>{"0"});
    EXPECT_EQ(Count("Cust"), 1);
}

TEST_P(DataClearTest, QuickRangesSetThePickers)
{
    struct Case
    {
        COleDateTime today;
        const char* pszMonth;
        const char* pszYear;
    };
    // The cases cover the month ends that are easy to get wrong: February with 29 days in 2004 and
    // 28 in 2003, and 31 December, where the range has to stay in the same year.
    const Case cases[] = {
        {COleDateTime(2004, 2, 10, 15, 30, 0), "2004-02-01 2004-02-29", "2004-01-01 2004-12-31"},
        {COleDateTime(2003, 2, 28, 0, 0, 0), "2003-02-01 2003-02-28", "2003-01-01 2003-12-31"},
        {COleDateTime(2004, 12, 31, 23, 59, 0), "2004-12-01 2004-12-31", "2004-01-01 2004-12-31"},
    };
    // The time is part of the text so that a time of day carried over from today would show. The
    // first case starts at 15:30 and must still give 00:00 at both ends.
    auto text = [](const COleDateTime& b, const COleDateTime& e)
    { return (b.Format("%Y-%m-%d %H:%M") + " " + e.Format("%Y-%m-%d %H:%M")).str(); };
    for (const Case& c : cases)
    {
        COleDateTime begin, end;
        CDataClearDlg::CurMonthRange(c.today, begin, end);
        const std::string month = c.pszMonth;
        // The expected text is two ten-character dates with a space between them, so the second
        // starts at position 11. "2004-02-01 2004-02-29" becomes "2004-02-01 00:00 2004-02-29
        // 00:00".
        EXPECT_EQ(text(begin, end), month.substr(0, 10) + " 00:00 " + month.substr(11) + " 00:00");
        CDataClearDlg::CurYearRange(c.today, begin, end);
        const std::string year = c.pszYear;
        EXPECT_EQ(text(begin, end), year.substr(0, 10) + " 00:00 " + year.substr(11) + " 00:00");
    }

    // The buttons put the current month into the pickers, which OK reads.
    CDataClearDlg dlg;
    m_dialogs.Push(
        [](CDialog* p)
        {
            Click(*p, IDC_DATACLEAR_CURMONTH);
            Click(*p, IDOK);
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    COleDateTime begin, end;
    // The button is given no date, so the expected month is worked out from the clock here. The
    // options are read after DoModal has returned IDOK.
    CDataClearDlg::CurMonthRange(COleDateTime::GetCurrentTime(), begin, end);
    EXPECT_EQ(dlg.m_options.dtBegin.Format("%Y-%m-%d"), begin.Format("%Y-%m-%d"));
    EXPECT_EQ(dlg.m_options.dtEnd.Format("%Y-%m-%d"), end.Format("%Y-%m-%d"));
}

// The dialog drawn headless, to be looked at.
TEST_P(DataClearTest, DrawnInEnglishAndSimplifiedChinese)
{
    // The test is repeated for each database provider, but the picture doesn't depend on the data,
    // so one provider fewer loses nothing.
    if (IsPostgres()) GTEST_SKIP() << "drawn once";
    for (const auto& [nCodePage, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        const std::string file =
            TestSourcePath("resources/langs/Langs/") + pszName + "/vq_" + pszName + ".ini";
        // The language has to be set before the dialog is built, so that its texts come out in
        // that language. For "chs" the file is resources/langs/Langs/chs/vq_chs.ini.
        GetLangTable().SetLanguage(nCodePage, FALSE, file.c_str());
        CDataClearDlg dlg;
        m_dialogs.Push(
            [&](CDialog* p)
            {
                // Paints what is still pending, so that the picture doesn't show a half-drawn
                // window.
                p->UpdateWindow();
                const std::string path = ::testing::TempDir() + "dataclear-239-" + pszName + ".png";
                EXPECT_TRUE(WriteWindowImage(p->m_hWnd, path.c_str()));
                Click(*p, IDCANCEL);
            });
        dlg.DoModal();
    }
}

// TEST_P bodies run only once their suite is given parameters, which is what this line is for. A
// new TEST_P above needs no further registration.
FAB_BUSINESS_PROVIDERS(DataClearTest);

} // namespace
