// The reminders at account open with the finance module's due lists
// registered: each list is asked through its "<class>::HasPendingRows" and
// the lists with rows open, receivables before payables, each side in the
// order overdue, today, next days.
#include "shell/Reminders.h"

#include "common/DateText.h"
#include "modules/finance/FinanceModule.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/framework/Wnd.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/frames/NamedActions.h"

namespace
{

// Stands in for the main window: the first callback given to CReminders only records the class
// name it is asked to open, so a test can compare the sequence without any list window being
// created.
class FinanceRemindersTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // Leaving here keeps m_pReminders null and m_wnd without a handle, which is why TearDown
        // tests both.
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterFinanceModule();
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 100, 100, nullptr,
                       nullptr);
        // As the main window links its reminder lists.
        m_pReminders = std::make_unique<CReminders>(
            m_wnd, [this](const CString& strClass) { m_opened.push_back(strClass.str()); },
            [](const CString& strClass)
            {
                // A name with no runtime class counts as having no rows, and its action is not
                // run.
                return CRuntimeClass::FromName(strClass) != nullptr &&
                       CNamedActions::Run(strClass + "::HasPendingRows") != 0;
            });
        App().SetUserCode("admin");
    }
    void TearDown() override
    {
        // The timers stop while the window handed to CReminders still exists.
        if (m_pReminders) m_pReminders->StopTimers();
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        m_pReminders.reset();
        BusinessTest::TearDown();
    }
    // Stores a checked page with one line of 10 at 5, so 50 is owed, then moves its due date nDay
    // days from today; a negative nDay makes it overdue.
    void DueLine(const char* pszCode, const char* pszType, int nDay)
    {
        Build()
            .StockPage(pszCode, {.checked = 1, .typeCode = pszType, .custCode = "C1",
                                 .suppCode = "S1"})
            .StockLine(pszCode, "M1", "L1", 10, 5);
        Exec(CString("UPDATE InOut SET LastPayDate='") + DateTextFromToday(nDay) +
             "' WHERE Code='" + pszCode + "'");
    }

    HeadlessHost m_host{SIZE{800, 600}};
    CWnd m_wnd;
    std::unique_ptr<CReminders> m_pReminders;
    std::vector<std::string> m_opened;
};

TEST_P(FinanceRemindersTest, TheDueListsWithRowsOpenInOrder)
{
    App().GetIniFile().SetInt("Options", "WarnChecked", 0);
    Build().Cust("C1").Supp("S1").Mate("M1");
    // Created in a different order from the one expected, so insertion order cannot satisfy the
    // check.
    DueLine("R-SOON", "2", 1);
    DueLine("P-TODAY", "1", 0);
    DueLine("R-OUT", "2", -1);
    // All six reminders are on, yet only three lists have rows; two recent days take in the line
    // due tomorrow.
    Exec("UPDATE UserInfo SET Rev_Recent_Days=2, Rev_OutDate=1, Rev_Today=1, Rev_Recent=1, "
         "Pay_OutDate=1, Pay_Today=1, Pay_Recent=1");
    std::fill_n(App().GetAllowment(), 64, 0);
    App().GetAllowment()[40] = 1;
    App().GetAllowment()[41] = 1;
    m_pReminders->ShowReminders();
    EXPECT_EQ(m_opened,
              (std::vector<std::string>{"CRevOutdateView", "CRevRecentView", "CPayTodayView"}));

    // Paid in full, the overdue line no longer reminds.
    m_opened.clear();
    // 10 x 5 = 50, so this payment leaves nothing open.
    Exec("UPDATE InOutDtl SET Payed=50 WHERE InOutCode='R-OUT'");
    m_pReminders->ShowReminders();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"CRevRecentView", "CPayTodayView"}));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(FinanceRemindersTest);
