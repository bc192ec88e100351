// The system parameter dialog on a fresh account of each provider: what it
// shows from the account and the settings file, Save writing the 39
// columns and the three keys, Close writing nothing, Restore Default,
// Set To CurDate, refused input, and pictures of the pages.
#include "shell/SysOptionDlg.h"

#include "common/ProgramDecimals.h"
#include "common/win/LanguageWin.h"
#include "platform/base/OleDateTime.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/WinApi.h"
#include "resources/shell/ShellResource.h"
#include "resources/shell/SysOptionResource.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/paths/TestPaths.h"

#include <functional>

namespace
{

// The columns of the settings row that Save writes, in its order.
const char* const kColumns[] = {"LastAccDayOfMonth",
                                "CurAccMonth",
                                "CurAccYear",
                                "Rev_OutDate",
                                "Rev_Recent",
                                "Rev_Today",
                                "Rev_Recent_Days",
                                "SaleOut_OutDate",
                                "SaleOut_Recent",
                                "SaleOut_Today",
                                "SaleOut_Recent_Days",
                                "SaleRet_To_Sale",
                                "OneProdAtPO",
                                "OneSaleOrderAtPO",
                                "OnePOAtPurc",
                                "Pay_OutDate",
                                "Pay_Recent",
                                "Pay_Today",
                                "Pay_Recent_Days",
                                "PurcIn_OutDate",
                                "PurcIn_Recent",
                                "PurcIn_Today",
                                "PurcIn_Recent_Days",
                                "PurcRet_To_Purc",
                                "ProduceIn_To_Produce",
                                "PurcIn_To_Purc",
                                "PurcInQtyNotGreat",
                                "PurcRetOut_To_PurcRet",
                                "SaleOut_To_Sale",
                                "SaleOutQtyNotGreat",
                                "SaleRetIn_To_SaleRet",
                                "TakeMate_To_Produce",
                                "AllowNegativeOnHand",
                                "Produce_To_PO",
                                "OneMateAtTakeMate",
                                "OneMateAtProduce",
                                "AllowProduceFinishBeforeTakeMate",
                                "PriceDot",
                                "QtyDot"};

// The row of a new account, in the order above (period 1/2004).
const char kNewRow[] =
    "0 1 2004 0 0 0 2 0 0 0 2 1 0 0 0 0 0 0 2 0 0 0 2 1 1 1 1 1 1 1 1 1 1 1 0 0 1 2 2";

// A window that hands its timer ticks to the reminders, as the main window
// does.
class CTimerWnd : public CWnd
{
public:
    // Borrowed pointer: the fixture's m_pReminders owns the object. It is null until SetUp links
    // it, so OnTimer must test it first.
    CReminders* m_pReminders = nullptr;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        // Ticks that the reminders do not claim as their own, and any that come before the link is
        // made, go on to the base class.
        if (!m_pReminders || !m_pReminders->OnTimer(nIDEvent)) CWnd::OnTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

// Without the ON_WM_TIMER entry WM_TIMER would never reach OnTimer, and the reminder timers would
// run without effect.
BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class SysOptionDlgTest : public BusinessTest
{
protected:
    // Drawing, resources and language hooks are put in place before the base set-up, so that they
    // are there before any window or dialog is made.
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellResources();
        InstallLanguageWindowHooks();
        BusinessTest::SetUp();
        // A skipped or failed base set-up ends here, with m_pReminders still null and m_wnd
        // without a handle. TearDown runs even then, which is why it tests both.
        if (IsSkipped() || HasFatalFailure()) return;
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 100, 100, nullptr,
                       nullptr);
        // The first callback opens nothing and the second answers that no list has rows, so the
        // due lists stay out of these tests and only the timers and their message boxes matter.
        m_pReminders = std::make_unique<CReminders>(
            m_wnd, [](const CString&) {}, [](const CString&) { return FALSE; });
        m_wnd.m_pReminders = m_pReminders.get();
    }
    void TearDown() override
    {
        // The timers are stopped while their window still exists, then the window goes, and only
        // then the reminders, because m_wnd keeps a raw pointer to them.
        if (m_pReminders) m_pReminders->StopTimers();
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        m_pReminders.reset();
        BusinessTest::TearDown();
        // The hooks and the translator are global state; they are cleared so that later tests in
        // the same process do not inherit them.
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
    }

    // The command with one step in the running dialog.
    BOOL Run(std::function<void(CSysOptionDlg&)> step)
    {
        // The step is queued before the command runs, because the command returns only when the
        // dialog has ended. Each step must therefore end by closing the dialog, with a Save that
        // is accepted or with IDCANCEL. The result is TRUE after a save and FALSE after a close.
        m_dialogs.Push([&](CDialog* p) { step(*static_cast<CSysOptionDlg*>(p)); });
        return RunSysOptionDlg(nullptr, *m_pReminders);
    }
    // Reads the settings row back, one query per column, and joins the values with single spaces
    // in the order of kColumns, so that the result compares directly with kNewRow. The queries
    // have no WHERE and count on UserInfo holding one row.
    std::string Row()
    {
        std::string row;
        for (const char* pszColumn : kColumns)
        {
            if (!row.empty()) row += " ";
            row += Text(CString("SELECT ") + pszColumn + " FROM UserInfo");
        }
        return row;
    }
    // The key as the program's settings file holds it.
    std::string Key(const char* pszKey)
    {
        return App().GetIniFile().GetString("Options", pszKey, "<none>").str();
    }
    static CWnd* Field(CSysOptionPage& page, int nID) { return page.GetDlgItem(nID); }
    static std::string FieldText(CSysOptionPage& page, int nID)
    {
        CString str;
        page.GetDlgItemText(nID, str);
        return str.str();
    }
    // SendMessage returns only after the handler has run, so the caller can check the effect of
    // the click on the next line.
    static void Press(CDialog& dlg, int nID)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED));
    }
    static int ActiveTab(CSysOptionDlg& dlg)
    {
        // Starts at -1, which is no page index, so an index left unset can't pass for the first
        // page.
        int n = -1;
        dlg.GetTabs().GetActiveTab(&n);
        return n;
    }

    // Members are destroyed in reverse order, so the host, declared first, outlives the dialog
    // script, the window and the reminders that work on it.
    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
    CTimerWnd m_wnd;
    std::unique_ptr<CReminders> m_pReminders;
};

TEST_P(SysOptionDlgTest, ShowsTheAccountAndTheSettingsDefaults)
{
    EXPECT_FALSE(Run(
        [&](CSysOptionDlg& dlg)
        {
            EXPECT_EQ(dlg.GetTabs().GetTabCount(), 7);
            EXPECT_EQ(ActiveTab(dlg), 0);
            CSysOptionGeneralPage& g = dlg.m_pageGeneral;
            // A fresh settings file has none of the three keys, so both boxes are off and the
            // interval is the default of 15.
            EXPECT_EQ(g.IsDlgButtonChecked(IDC_CHECK_NEW_VERSION), 0u);
            EXPECT_EQ(g.IsDlgButtonChecked(IDC_WARN_NOT_CHECK), 0u);
            EXPECT_EQ(FieldText(g, IDC_WARN_NOT_CHECK_TIME), "15");
            EXPECT_EQ(FieldText(g, IDC_CUR_ACC_MONTH), "1");
            EXPECT_EQ(FieldText(g, IDC_CUR_ACC_YEAR), "2004");
            EXPECT_EQ(dlg.m_pageStockInOut.IsDlgButtonChecked(IDC_ALLOW_NEGATIVE_ONHAND), 1u);
            EXPECT_FALSE(Field(dlg.m_pageRequest, IDC_ONE_PO_AT_PURC)->IsWindowVisible());
            EXPECT_EQ(FieldText(dlg.m_pageOther, IDC_QTY_DOT), "2");
            // Changes followed by Close are dropped.
            dlg.m_pageOther.SetDlgItemText(IDC_QTY_DOT, "4");
            // One change goes to a column of the account and this one to a key of the settings
            // file, so both stores are shown to stay untouched.
            g.CheckDlgButton(IDC_WARN_NOT_CHECK, BST_CHECKED);
            Press(dlg, IDCANCEL);
        }));
    EXPECT_EQ(Row(), kNewRow);
    // The keys are still missing altogether: showing a default must not write it either.
    for (const char* pszKey : {"CheckNewVersion", "WarnNotCheck", "WarnNotCheckTime"})
        EXPECT_EQ(Key(pszKey), "<none>") << pszKey;
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(SysOptionDlgTest, SaveWritesEveryColumnAndTheKeysAndTheDecimals)
{
    // Every value differs from the one before, so a column written from the
    // wrong variable shows.
    EXPECT_TRUE(Run(
        [&](CSysOptionDlg& dlg)
        {
            // The flags alternate between 1 and 0 in column order and the day counts are 3, 4, 5
            // and 6. For example, the four Rev columns must read "1 0 1 3" and the four SaleOut
            // columns after them "0 1 0 4".
            CSysOptionGeneralPage& g = dlg.m_pageGeneral;
            g.m_bCheckNewVersion = 1;
            g.m_nLastAccDayOfMonth = 25;
            g.m_nCurAccMonth = 7;
            g.m_nCurAccYear = 2010;
            g.m_bWarnNotCheck = 1;
            g.m_nWarnNotCheckTime = 5;
            CSysOptionSalePage& s = dlg.m_pageSale;
            s.m_bRevOutDate = 1, s.m_bRevRecent = 0, s.m_bRevToday = 1, s.m_nRevRecentDays = 3;
            s.m_bSaleOutOutDate = 0, s.m_bSaleOutRecent = 1, s.m_bSaleOutToday = 0;
            s.m_nSaleOutRecentDays = 4, s.m_bSaleRetToSale = 0;
            CSysOptionRequestPage& r = dlg.m_pageRequest;
            r.m_bOneProdAtPO = 1, r.m_bOneSaleOrderAtPO = 0, r.m_bOnePOAtPurc = 1;
            CSysOptionPurchasePage& p = dlg.m_pagePurchase;
            p.m_bPayOutDate = 0, p.m_bPayRecent = 1, p.m_bPayToday = 0, p.m_nPayRecentDays = 5;
            p.m_bPurcInOutDate = 1, p.m_bPurcInRecent = 0, p.m_bPurcInToday = 1;
            p.m_nPurcInRecentDays = 6, p.m_bPurcRetToPurc = 0;
            CSysOptionStockInOutPage& io = dlg.m_pageStockInOut;
            io.m_bProduceInToProduce = 1, io.m_bPurcInToPurc = 0, io.m_bPurcInQtyNotGreat = 1;
            io.m_bPurcRetOutToPurcRet = 0, io.m_bSaleOutToSale = 1, io.m_bSaleOutQtyNotGreat = 0;
            io.m_bSaleRetInToSaleRet = 1, io.m_bTakeMateToProduce = 0;
            io.m_bAllowNegativeOnHand = 1;
            CSysOptionProducePage& pr = dlg.m_pageProduce;
            pr.m_bProduceToPO = 0, pr.m_bOneMateAtTakeMate = 1, pr.m_bOneMateAtProduce = 0;
            pr.m_bAllowProduceFinishBeforeTakeMate = 1;
            // UpdateData(FALSE) copies the members into the controls. Save takes its values from
            // the controls, so without this step the old contents would win over the members set
            // above. The page with the decimals is left out because its fields are typed directly.
            for (CDialog* pPage : {static_cast<CDialog*>(&g), static_cast<CDialog*>(&s),
                                   static_cast<CDialog*>(&r), static_cast<CDialog*>(&p),
                                   static_cast<CDialog*>(&io), static_cast<CDialog*>(&pr)})
                pPage->UpdateData(FALSE);
            // The decimals as typed.
            dlg.m_pageOther.SetDlgItemText(IDC_PRICE_DOT, "3");
            // Blanks around the number are accepted: " 0 " is stored as 0, the last value of the
            // row below.
            dlg.m_pageOther.SetDlgItemText(IDC_QTY_DOT, " 0 ");
            Press(dlg, IDOK);
        }));
    EXPECT_EQ(Row(),
              "25 7 2010 1 0 1 3 0 1 0 4 0 1 0 1 0 1 0 5 1 0 1 6 0 1 0 1 0 1 0 1 0 1 0 1 0 1 3 0");
    EXPECT_EQ(Key("CheckNewVersion"), "1");
    EXPECT_EQ(Key("WarnNotCheck"), "1");
    EXPECT_EQ(Key("WarnNotCheckTime"), "5");
    // Save also puts the decimals into effect in the running program, not only into the row.
    EXPECT_EQ(GetProgramPriceDot(), 3);
    EXPECT_EQ(GetProgramQtyDot(), 0);
    EXPECT_TRUE(TakeBoxes().empty());
    // The decimals are program-wide, so they go back to 2 and 2, the values of a new account, for
    // the tests that follow.
    SetProgramDecimals(2, 2);
}

TEST_P(SysOptionDlgTest, SaveStartsTheUncheckedPagesTimerWithTheIntervalShown)
{
    // An unchecked order of type "0", which the reminder lists as a sales quotation.
    Build().SaleOrder("Q1", {.typeCode = "0"});
    // Keeps the timer for checked pages out of the way, so that the only box can come from the
    // unchecked ones.
    App().GetIniFile().SetInt("Options", "WarnChecked", 0);
    // With WarnNotCheck not yet stored no timer starts and the result is 0, so the timer found
    // after the dialog must have been started by Save.
    EXPECT_EQ(m_pReminders->StartNotCheckedTimer(), 0u);
    EXPECT_TRUE(Run(
        [&](CSysOptionDlg& dlg)
        {
            dlg.m_pageGeneral.CheckDlgButton(IDC_WARN_NOT_CHECK, BST_CHECKED);
            dlg.m_pageGeneral.SetDlgItemText(IDC_WARN_NOT_CHECK_TIME, "3");
            Press(dlg, IDOK);
        }));
    EXPECT_EQ(m_pReminders->GetNotCheckedTimer(), kNotCheckedTimerId);
    EXPECT_EQ(m_pReminders->GetCheckedTimer(), 0u);
    // The interval is in minutes: 3 * 60000 = 180000 ms. At 179999 ms there must be no box yet,
    // and the one millisecond more brings it.
    m_host.AdvanceTime(3 * 60000 - 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    m_host.AdvanceTime(1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Sales Quotation : Q1 \n\r"});
}

TEST_P(SysOptionDlgTest, RestoreDefaultThenSaveStoresTheDefaults)
{
    // Each of these six columns gets a value other than that of a new account, where they are 0,
    // 0, 1, 2, 2 and 0, so a default that is not restored shows in the row.
    Exec("UPDATE UserInfo SET LastAccDayOfMonth=20, Rev_Today=1, SaleRet_To_Sale=0, QtyDot=4, "
         "Pay_Recent_Days=9, OneSaleOrderAtPO=1");
    App().GetIniFile().SetInt("Options", "CheckNewVersion", 1);
    App().GetIniFile().SetInt("Options", "WarnNotCheck", 1);
    App().GetIniFile().SetInt("Options", "WarnNotCheckTime", 30);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_TRUE(Run(
        [&](CSysOptionDlg& dlg)
        {
            EXPECT_EQ(FieldText(dlg.m_pageOther, IDC_QTY_DOT), "4");
            // The interval shown stays as it is.
            dlg.m_pageGeneral.SetDlgItemText(IDC_WARN_NOT_CHECK_TIME, "45");
            Press(dlg, IDC_SYSOPTION_RESTORE);
            // Restore Default changes only what the dialog shows; the defaults reach the row and
            // the keys through the Save that follows.
            EXPECT_EQ(FieldText(dlg.m_pageOther, IDC_QTY_DOT), "2");
            EXPECT_EQ(FieldText(dlg.m_pageGeneral, IDC_WARN_NOT_CHECK_TIME), "45");
            Press(dlg, IDOK);
        }));
    std::string expected = kNewRow;
    // kNewRow begins "0 1 2004 0", so the six characters from position 2 are "1 2004", the month
    // and the year. Restore Default sets the period to the current date: in October 2010 the row
    // would begin "0 10 2010 0".
    expected.replace(2, 6, std::to_string(now.GetMonth()) + " " + std::to_string(now.GetYear()));
    EXPECT_EQ(Row(), expected);
    // The two switches were stored as 1 before and are now written as 0, while the interval is
    // saved as typed.
    EXPECT_EQ(Key("CheckNewVersion"), "0");
    EXPECT_EQ(Key("WarnNotCheck"), "0");
    EXPECT_EQ(Key("WarnNotCheckTime"), "45");
}

TEST_P(SysOptionDlgTest, SetToCurDateChangesYearAndMonthOnly)
{
    Exec("UPDATE UserInfo SET LastAccDayOfMonth=20");
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_TRUE(Run(
        [&](CSysOptionDlg& dlg)
        {
            // The button belongs to the page, so the click is sent to the page and not to the
            // dialog around it.
            Press(dlg.m_pageGeneral, IDC_SET_TO_CURDATE);
            EXPECT_EQ(FieldText(dlg.m_pageGeneral, IDC_CUR_ACC_YEAR),
                      std::to_string(now.GetYear()));
            EXPECT_EQ(FieldText(dlg.m_pageGeneral, IDC_CUR_ACC_MONTH),
                      std::to_string(now.GetMonth()));
            // 20 is not the default of 0, so it would show if the button also reset the closing
            // day.
            EXPECT_EQ(FieldText(dlg.m_pageGeneral, IDC_LAST_ACC_DAY), "20");
            Press(dlg, IDOK);
        }));
    EXPECT_EQ(Number("SELECT CurAccYear FROM UserInfo"), now.GetYear());
    EXPECT_EQ(Number("SELECT CurAccMonth FROM UserInfo"), now.GetMonth());
    EXPECT_EQ(Number("SELECT LastAccDayOfMonth FROM UserInfo"), 20);
}

TEST_P(SysOptionDlgTest, RefusedInputKeepsTheDialogOnThatPageAndField)
{
    struct Case
    {
        // Index of the tab, which is also the index into the pages array in the step below.
        int nPage;
        int nID;
        const char* pszText;
        const char* pszMessage;
    };
    // The numbers lie just outside their ranges, such as 7 for 0 to 6, or 0 and 13 on the two
    // sides of 1 to 12. "two" and "1.5" are no integers at all and get the message without a
    // range.
    const Case cases[] = {
        {6, IDC_QTY_DOT, "two", "Please enter an integer."},
        {6, IDC_PRICE_DOT, "7", "Please enter an integer between 0 and 6."},
        {0, IDC_CUR_ACC_MONTH, "13", "Please enter an integer between 1 and 12."},
        {0, IDC_CUR_ACC_MONTH, "0", "Please enter an integer between 1 and 12."},
        {0, IDC_LAST_ACC_DAY, "32", "Please enter an integer between 0 and 31."},
        {0, IDC_WARN_NOT_CHECK_TIME, "0", "Please enter an integer between 1 and 2147483647."},
        {1, IDC_REV_RECENT_DAYS, "-1", "Please enter an integer between 0 and 2147483647."},
        {3, IDC_PAY_RECENT_DAYS, "1.5", "Please enter an integer."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        EXPECT_FALSE(Run(
            [&](CSysOptionDlg& dlg)
            {
                // Must stay in the order of the tabs, because nPage is used both to pick the page
                // here and to check the active tab.
                CSysOptionPage* pages[] = {&dlg.m_pageGeneral,    &dlg.m_pageSale,
                                           &dlg.m_pageRequest,    &dlg.m_pagePurchase,
                                           &dlg.m_pageStockInOut, &dlg.m_pageProduce,
                                           &dlg.m_pageOther};
                pages[c.nPage]->SetDlgItemText(c.nID, c.pszText);
                Press(dlg, IDOK);
                // The refused Save leaves the dialog open, brings the page with the bad field to
                // the front, even from another tab, and puts the focus in that field.
                EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
                EXPECT_EQ(ActiveTab(dlg), c.nPage);
                EXPECT_EQ(::GetFocus(), Field(*pages[c.nPage], c.nID)->m_hWnd);
                EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
                // The dialog is still running after the refusal; without this its modal loop would
                // not end.
                Press(dlg, IDCANCEL);
            }));
        // Nothing is stored in part: one bad field on one page holds back the columns and the keys
        // of all pages.
        EXPECT_EQ(Row(), kNewRow);
        EXPECT_EQ(Key("WarnNotCheck"), "<none>");
    }
}

TEST_P(SysOptionDlgTest, AStartedSystemsPeriodCannotBeSetBack)
{
    // CurAccState=1 marks the system as started, with 2004-03 as its current period.
    Exec("UPDATE UserInfo SET CurAccState=1, CurAccMonth=3, CurAccYear=2004");
    // The year counts before the month: 2003-12 is refused although 12 is greater than 3. The
    // current period itself and a later one are allowed.
    const struct
    {
        const char* pszMonth;
        const char* pszYear;
        const char* pszMessage; // null: saved
    } cases[] = {
        {"2", "2004",
         "The system is started, so the period can't be set back to 2004-02, before the current "
         "one (2004-03): the on-hand balances of the current month start from there."},
        {"12", "2003",
         "The system is started, so the period can't be set back to 2003-12, before the current "
         "one (2004-03): the on-hand balances of the current month start from there."},
        {"3", "2004", nullptr},
        {"4", "2004", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszYear) + "-" + c.pszMonth);
        const BOOL bSaved = Run(
            [&](CSysOptionDlg& dlg)
            {
                dlg.m_pageGeneral.SetDlgItemText(IDC_CUR_ACC_MONTH, c.pszMonth);
                dlg.m_pageGeneral.SetDlgItemText(IDC_CUR_ACC_YEAR, c.pszYear);
                Press(dlg, IDOK);
                // An accepted Save has ended the dialog, so the checks below, which need it open,
                // are for the refused cases only.
                if (!c.pszMessage) return;
                EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
                EXPECT_EQ(ActiveTab(dlg), 0);
                // The focus goes to the month field even where the year is what makes the period
                // too early, as in 2003-12.
                EXPECT_EQ(::GetFocus(), Field(dlg.m_pageGeneral, IDC_CUR_ACC_MONTH)->m_hWnd);
                EXPECT_EQ(TakeBoxes(), std::vector<std::string>{c.pszMessage});
                Press(dlg, IDCANCEL);
            });
        EXPECT_EQ(bSaved, c.pszMessage == nullptr);
        if (!c.pszMessage)
            EXPECT_EQ(Text("SELECT CurAccMonth FROM UserInfo"), c.pszMonth);
        else
            EXPECT_EQ(Text("SELECT CurAccMonth FROM UserInfo"), "3");
        // The saved case 2004-04 moves the period on, so it is put back to 2004-03 for the next
        // case to start from.
        Exec("UPDATE UserInfo SET CurAccMonth=3, CurAccYear=2004");
    }
    // Before the start the period is free.
    Exec("UPDATE UserInfo SET CurAccState=0");
    // The same kind of step back, now to 2003-01, is saved without a message once CurAccState is
    // 0.
    EXPECT_TRUE(Run(
        [&](CSysOptionDlg& dlg)
        {
            dlg.m_pageGeneral.SetDlgItemText(IDC_CUR_ACC_MONTH, "1");
            dlg.m_pageGeneral.SetDlgItemText(IDC_CUR_ACC_YEAR, "2003");
            Press(dlg, IDOK);
        }));
    EXPECT_EQ(Text("SELECT CurAccYear FROM UserInfo"), "2003");
    EXPECT_TRUE(TakeBoxes().empty());
}

// The pages drawn headless, to be looked at: English, then Simplified
// Chinese.
TEST_P(SysOptionDlgTest, PagesDrawnInEnglishAndSimplifiedChinese)
{
    // The pictures do not depend on the database provider, so one run is enough.
    if (IsPostgres()) GTEST_SKIP() << "drawn once";
    // The code page and the short name go together: 936 is Simplified Chinese, and the name picks
    // both the folder and the file, as in "eng/vq_eng.ini".
    for (const auto& [nCodePage, pszName] : {std::pair{437, "eng"}, std::pair{936, "chs"}})
    {
        const std::string file =
            TestSourcePath("resources/langs/Langs/") + pszName + "/vq_" + pszName + ".ini";
        GetLangTable().SetLanguage(nCodePage, FALSE, file.c_str());
        Run(
            [&](CSysOptionDlg& dlg)
            {
                for (int i = 0; i < 7; ++i)
                {
                    dlg.GetTabs().SetActiveTab(i);
                    // Painting is finished before the picture is taken; otherwise it could still
                    // show the page before.
                    dlg.UpdateWindow();
                    RunUntilIdle();
                    const std::string path = ::testing::TempDir() + "sysoption-" + pszName + "-" +
                                             std::to_string(i) + ".png";
                    // Only the writing of the file is checked; the look of the page is left to the
                    // eye. The names run from "sysoption-eng-0.png" to "sysoption-chs-6.png".
                    EXPECT_TRUE(WriteWindowImage(dlg.m_hWnd, path.c_str()));
                }
                Press(dlg, IDCANCEL);
            });
    }
}

// Value-parameterized tests run only once they are instantiated; this line does it for the
// providers.
FAB_BUSINESS_PROVIDERS(SysOptionDlgTest);

} // namespace
