// The reminders at account open with the sales module's due lists
// registered: each list is asked through its "<class>::HasPendingRows"
// and the lists with rows open in the order overdue, today, next days;
// without the read right of sale orders none is asked.
#include "shell/Reminders.h"

#include "common/DateText.h"
#include "modules/sales/SalesModule.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/framework/Wnd.h"
#include "testing/fixtures/BusinessFixture.h"
#include "ui/frames/NamedActions.h"

namespace
{

class SaleRemindersTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegisterSalesModule();
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 100, 100, nullptr,
                       nullptr);
        // As the main window links its reminder lists.
        m_pReminders = std::make_unique<CReminders>(
            m_wnd, [this](const CString& strClass) { m_opened.push_back(strClass.str()); },
            [](const CString& strClass)
            {
                return CRuntimeClass::FromName(strClass) != nullptr &&
                       CNamedActions::Run(strClass + "::HasPendingRows") != 0;
            });
        App().SetUserCode("admin");
        App().GetIniFile().SetInt("Options", "WarnChecked", 0);
    }
    void TearDown() override
    {
        if (m_pReminders) m_pReminders->StopTimers();
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        m_pReminders.reset();
        BusinessTest::TearDown();
    }
    void DueLine(const char* pszCode, int nDay)
    {
        Build().SaleOrder(pszCode, {.checked = 1, .custCode = "C1"}).SaleLine(pszCode, "M1", 10, 2);
        Exec(CString("UPDATE SaleDtl SET ShipDate='") + DateTextFromToday(nDay) +
             "' WHERE SaleCode='" + pszCode + "'");
    }
    void Rights(int nByte23)
    {
        std::fill_n(App().GetAllowment(), 64, 0);
        App().GetAllowment()[23] = static_cast<BYTE>(nByte23);
    }

    HeadlessHost m_host{SIZE{800, 600}};
    CWnd m_wnd;
    std::unique_ptr<CReminders> m_pReminders;
    std::vector<std::string> m_opened;
};

TEST_P(SaleRemindersTest, TheDueListsWithRowsOpenInOrder)
{
    Build().Cust("C1").Mate("M1");
    DueLine("SO-SOON", 2);
    DueLine("SO-OUT", -1);
    Exec("UPDATE UserInfo SET SaleOut_Recent_Days=2, SaleOut_OutDate=1, SaleOut_Today=1, "
         "SaleOut_Recent=1");
    Rights(1);
    m_pReminders->ShowReminders();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"CSaleDtlOutDateView", "CSaleDtlRecentDayView"}));

    // Delivered in full, the overdue line no longer reminds; a line due
    // today does.
    m_opened.clear();
    Exec("UPDATE SaleDtl SET PostedQty=10 WHERE SaleCode='SO-OUT'");
    DueLine("SO-TODAY", 0);
    m_pReminders->ShowReminders();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"CSaleDtlTodayView", "CSaleDtlRecentDayView"}));

    // A switch off, or no read right of sale orders: not asked.
    m_opened.clear();
    Exec("UPDATE UserInfo SET SaleOut_Today=0");
    m_pReminders->ShowReminders();
    EXPECT_EQ(m_opened, (std::vector<std::string>{"CSaleDtlRecentDayView"}));
    m_opened.clear();
    Rights(0xFE);
    m_pReminders->ShowReminders();
    EXPECT_EQ(m_opened, std::vector<std::string>());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleRemindersTest);
