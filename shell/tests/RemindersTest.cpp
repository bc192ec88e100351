// The reminders and timed warnings on a fresh account of each provider:
// which lists open by switch, right and rows (with stand-in lists), the
// exact warning texts, the AlarmedUserList tests and its update, and the
// two timers on a fake clock.
#include "shell/Reminders.h"

#include "platform/data/Connection.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/framework/Wnd.h"
#include "testing/fixtures/BusinessFixture.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace
{

// Exercises CReminders on a database account, with a headless host whose clock moves only when a
// test advances it. The fixture passes in two callbacks, one noting which list is opened and one
// answering from m_withRows whether a list has rows. A test builds pages, sets options and rights,
// queues answers, and then calls a warning or advances the time; the ticks arrive through
// CTimerWnd. TakeBoxes returns the recorded texts and drops answers still queued, so answers for a
// later box must be queued after it. Times are in milliseconds.
constexpr DWORD kMinute = 60000;

// A window that hands its timer ticks to the reminders, as the main window
// does.
class CTimerWnd : public CWnd
{
public:
    // Not owned: it points at the object held by the fixture and is null until SetUp has created
    // it.
    CReminders* m_pReminders = nullptr;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        // A tick that the reminders do not claim as theirs goes on to the base class.
        if (!m_pReminders || !m_pReminders->OnTimer(nIDEvent)) CWnd::OnTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry WM_TIMER would not reach OnTimer and no timed warning would come up.
BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class RemindersTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the window and the reminders are made.
        if (IsSkipped() || HasFatalFailure()) return;
        // A popup without WS_VISIBLE: it is needed only to receive timer ticks and to own the
        // dialog.
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 100, 100, nullptr,
                       nullptr);
        m_pReminders = std::make_unique<CReminders>(
            m_wnd, [this](const CString& strClass) { m_opened.push_back(strClass.str()); },
            [this](const CString& strClass)
            {
                // Noted before the answer is looked up, so m_asked also holds lists that have no
                // rows and are not opened.
                m_asked.push_back(strClass.str());
                return m_withRows.count(strClass.str()) ? TRUE : FALSE;
            });
        m_wnd.m_pReminders = m_pReminders.get();
        App().SetUserCode("admin");
        // The name is what gets recorded in AlarmedUserList; the code takes its place when the
        // name is empty.
        App().SetUserName("Ann");
    }
    // The timers are stopped while their window still exists, and the window goes before the
    // reminders because it holds a plain pointer to them. The tests for null cover a SetUp that
    // returned early.
    void TearDown() override
    {
        if (m_pReminders) m_pReminders->StopTimers();
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
        m_pReminders.reset();
        BusinessTest::TearDown();
    }
    void SetOption(const char* pszKey, int nValue)
    {
        App().GetIniFile().SetInt("Options", pszKey, nValue);
    }
    // Sets one byte of the rights table, indexed from 0.
    void Grant(int nByte) { App().GetAllowment()[nByte] = 1; }
    // Answers the next question boxes.
    void Answer(std::initializer_list<int> answers)
    {
        // Answers are used in the order given, one for each box.
        for (int n : answers)
            m_boxes.PushAnswer(n);
    }

    // Declared before the window and the reminders, so it is destroyed after both.
    HeadlessHost m_host{SIZE{800, 600}};
    CTimerWnd m_wnd;
    std::unique_ptr<CReminders> m_pReminders;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_asked;
    std::set<std::string> m_withRows;
};

// The order matters: ShowReminders opens the lists in this sequence, and the case with all of them
// compares against this array.
const char* const kAllLists[] = {
    "CRevOutdateView",       "CRevTodayView",       "CRevRecentView",      "CPayOutdateView",
    "CPayTodayView",         "CPayRecentView",      "CPurcDtlOutDateView", "CPurcDtlTodayView",
    "CPurcDtlRecentDayView", "CSaleDtlOutDateView", "CSaleDtlTodayView",   "CSaleDtlRecentDayView"};

TEST_P(RemindersTest, ListsOpenBySwitchRightAndRows)
{
    // The warning about newly checked orders is on by default; off, it cannot add boxes to a test
    // that expects none.
    SetOption("WarnChecked", 0);
    struct Case
    {
        const char* pszName;
        const char* pszSwitchesOn; // SET clause, empty: all off
        // Positions in the rights table, each covering three lists: the cases show 40 for the CRev
        // lists, 41 for CPay and 23 for CSaleDtl, which leaves 21 for CPurcDtl.
        std::vector<int> rights;
        std::set<std::string> withRows;
        std::vector<std::string> opened;
    };
    const char kAllOn[] =
        "Rev_OutDate=1,Rev_Today=1,Rev_Recent=1,Pay_OutDate=1,Pay_Today=1,Pay_Recent=1,"
        "PurcIn_OutDate=1,PurcIn_Today=1,PurcIn_Recent=1,SaleOut_OutDate=1,SaleOut_Today=1,"
        "SaleOut_Recent=1";
    const std::set<std::string> all(std::begin(kAllLists), std::end(kAllLists));
    // A list opens only if its switch, its right and its rows all agree. In "rows decide"
    // CPayTodayView has rows and its switch is on, but 41 is not granted, so it stays closed. In
    // "one switch" the value -1 counts as on.
    const Case cases[] = {
        {"switches off", "", {40, 41, 21, 23}, all, {}},
        {"no right", kAllOn, {}, all, {}},
        {"all", kAllOn, {40, 41, 21, 23}, all, {std::begin(kAllLists), std::end(kAllLists)}},
        {"receivables only",
         kAllOn,
         {40},
         all,
         {"CRevOutdateView", "CRevTodayView", "CRevRecentView"}},
        {"rows decide",
         kAllOn,
         {40, 23},
         {"CRevTodayView", "CSaleDtlRecentDayView", "CPayTodayView"},
         {"CRevTodayView", "CSaleDtlRecentDayView"}},
        {"one switch",
         "Pay_Recent=1,Rev_OutDate=-1",
         {40, 41},
         all,
         {"CRevOutdateView", "CPayRecentView"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_opened.clear();
        m_asked.clear();
        m_withRows = c.withRows;
        // Clears the rights granted by the case before.
        std::fill_n(App().GetAllowment(), 64, 0);
        for (int nByte : c.rights)
            Grant(nByte);
        // Turning each "=1" of the full clause into "=0" switches off all twelve columns, so a
        // case starts from nothing and adds only its own switches.
        CString strReset = kAllOn;
        strReset.Replace("=1", "=0");
        Exec("UPDATE UserInfo SET " + strReset);
        if (*c.pszSwitchesOn) Exec("UPDATE UserInfo SET " + CString(c.pszSwitchesOn));
        m_pReminders->ShowReminders();
        EXPECT_EQ(m_opened, c.opened);
        // Without the right or the switch a list is not even asked.
        EXPECT_LE(m_asked.size(), 3 * c.rights.size());
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    }
}

TEST_P(RemindersTest, UncheckedPagesWarningText)
{
    SetOption("WarnChecked", 0);
    // SO9 and OUT2 are checked and must be missing from the text; the other four each appear under
    // their kind.
    Build()
        .SaleOrder("Q1", {.typeCode = "0"})
        .SaleOrder("Q2", {.typeCode = "0"})
        .SaleOrder("SO9", {.checked = 1})
        .StockPage("OUT1", {.typeCode = "2"})
        .StockPage("OUT2", {.checked = 1, .typeCode = "2"})
        .ProduceOrder("PR1", {.typeCode = "1"});
    m_pReminders->WarnNotCheckedPages();
    EXPECT_EQ(m_boxes.GetCount(), 0) << "off by default";

    SetOption("WarnNotCheck", 1);
    m_pReminders->WarnNotCheckedPages();
    const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
    ASSERT_EQ(log.size(), 1u);
    // Each kind gives one line, with a blank after every code and a line feed followed by a
    // carriage return at its end. A kind with no unchecked page gives no line.
    EXPECT_EQ(log[0].strText,
              "Sales Quotation : Q1 Q2 \n\rSale Out : OUT1 \n\rOutsourcing Order : PR1 \n\r");
    EXPECT_EQ(log[0].strCaption, "Reminder: Pages Not Checked");
    EXPECT_EQ(log[0].nType, static_cast<UINT>(MB_OK));
    // No purchase order was built, so the list is empty.
    EXPECT_EQ(CReminders::ListNotCheckedPages("PurcOrder", "Purc", 1), "");
}

TEST(RemindersAlarmedUsers, SubstringTestsOfTheList)
{
    struct Case
    {
        const char* pszList;
        const char* pszUser;
        bool bTold;
    };
    // Once the list holds a comma, the name must stand directly before or after one. "bob,joann"
    // contains neither "ann," nor ",ann", so ann is not found, while "joann,bob" contains "ann,"
    // and matches.
    const Case cases[] = {
        {"", "ann", false},
        {"ann", "ann", true},
        {"joanna", "ann", true}, // no comma: any substring
        {"bob,ann", "ann", true},
        {"ann,bob", "ann", true},
        {"x,ann,y", "ann", true},
        {"joann,bob", "ann", true}, // the tail of a name followed by a comma
        {"bob,anna", "ann", true},  // the head of a name after a comma
        {"bob,joann", "ann", false},
        {"anne,bob", "ann", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CReminders::IsUserAlreadyTold(c.pszList, c.pszUser), c.bTold)
            << c.pszList << " / " << c.pszUser;
}

TEST_P(RemindersTest, NoRecordsTheUserAndYesAsksAgain)
{
    Build()
        .SaleOrder("SO1", {.checked = 1})
        .SaleOrder("SO2", {.checked = 1})
        .SaleOrder("SO3", {.checked = 0})
        .SaleOrder("SU1", {.checked = 1, .typeCode = "4"});
    // SO2 already names another user, which must not keep this one from being asked.
    Exec("UPDATE Sale SET AlarmedUserList='Bob' WHERE Code='SO2'");
    // The apostrophe checks that a name with a quote survives being written by the UPDATE.
    App().SetUserName("O'Neil");
    // In the order of the questions: No for SO1, Yes for SO2, No for SU1. SO3 is not checked and
    // gets no question.
    Answer({IDNO, IDYES, IDNO});
    m_pReminders->WarnNewCheckedOrders();
    const std::vector<CMessageBoxRecord> log = m_boxes.GetLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].strText, "Newly Checked Sales Order : SO1\n\n Next time warn you again?");
    // The second button, No, is the default, so Enter alone ends the reminders about that page for
    // this user.
    EXPECT_EQ(log[0].nType, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(log[1].strText, "Newly Checked Sales Order : SO2\n\n Next time warn you again?");
    EXPECT_EQ(log[2].strText, "Newly Checked Stock-up Order : SU1\n\n Next time warn you again?");
    // No adds the user to the page's list and Yes leaves the list as it was, so SO2 still holds
    // only Bob.
    EXPECT_EQ(Column("SELECT AlarmedUserList FROM Sale ORDER BY Code"),
              (std::vector<std::string>{"O'Neil", "Bob", "<null>", "O'Neil"}));
    m_boxes.Clear();

    // The same user is asked only about the page answered with Yes; a
    // user without a name goes by the code.
    Answer({IDYES});
    m_pReminders->WarnNewCheckedOrders();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{
                               "Newly Checked Sales Order : SO2\n\n Next time warn you again?"});
    // Without a name the user is known as admin, who is in none of the lists, so all three checked
    // pages are asked about again and the code is appended after a comma.
    App().SetUserName("");
    Answer({IDNO, IDNO, IDNO});
    m_pReminders->WarnNewCheckedOrders();
    EXPECT_EQ(TakeBoxes().size(), 3u);
    EXPECT_EQ(Column("SELECT AlarmedUserList FROM Sale ORDER BY Code"),
              (std::vector<std::string>{"O'Neil,admin", "Bob,admin", "<null>", "O'Neil,admin"}));
}

TEST_P(RemindersTest, FailedRecordEndsTheQuestionsOfThatKind)
{
    Build()
        .SaleOrder("SO1", {.checked = 1})
        .SaleOrder("SO2", {.checked = 1})
        .SaleOrder("SU1", {.checked = 1, .typeCode = "4"});
    Answer({IDNO, IDNO});
    // The count depends on how many statements run before that UPDATE; one more in
    // WarnNewCheckedPages would move the failure elsewhere.
    Connection::FailStatementAfter(2); // the UPDATE after the first No
    // After the failure the function returns FALSE without asking about SO2.
    EXPECT_FALSE(CReminders::WarnNewCheckedPages("SaleOrder", "Sale", 1));
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u) << "the question, then the error";
    EXPECT_EQ(Count("Sale WHERE AlarmedUserList IS NOT NULL"), 0);
    Answer({IDNO});
    // The failure does not carry over to another kind. Stock-up orders are in the same Sale table
    // and are told apart by type 4.
    EXPECT_TRUE(CReminders::WarnNewCheckedPages("StockUpOrder", "Sale", 4));
    EXPECT_EQ(Text("SELECT AlarmedUserList FROM Sale WHERE Code='SU1'"), "Ann");
}

TEST_P(RemindersTest, DefaultsRunOnlyTheNewlyCheckedWarningNowAndEveryQuarterHour)
{
    // The unchecked quotation is the counter-check: with the default options it must not bring up
    // a box.
    Build().SaleOrder("SO1", {.checked = 1}).SaleOrder("Q1", {.typeCode = "0"});
    Answer({IDYES});
    m_pReminders->ShowReminders();
    EXPECT_EQ(TakeBoxes().size(), 1u);
    // 0 means that this timer is not running.
    EXPECT_EQ(m_pReminders->GetNotCheckedTimer(), 0u);
    EXPECT_EQ(m_pReminders->GetCheckedTimer(), kCheckedTimerId);

    // Taking the boxes drops unused answers: each tick's Yes is queued just
    // before it, so the page is asked about again.
    m_host.AdvanceTime(15 * kMinute - 1);
    EXPECT_EQ(TakeBoxes().size(), 0u);
    Answer({IDYES});
    m_host.AdvanceTime(1);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_EQ(m_pReminders->GetCheckedTimer(), kCheckedTimerId) << "the timer keeps running";
    m_host.AdvanceTime(15 * kMinute - 1);
    EXPECT_EQ(TakeBoxes().size(), 0u);
    Answer({IDYES});
    m_host.AdvanceTime(1);
    EXPECT_EQ(TakeBoxes().size(), 1u) << "the second quarter hour";
}

// The warning falls due while the user works in a modal dialog (the
// procedure finish check, say): it waits, and comes up only after the
// dialog has closed, never over it; a question box open at the tick holds
// it back the same way.
TEST_P(RemindersTest, AWarningDueWhileAModalBoxIsOpenComesUpAfterItCloses)
{
    Build().SaleOrder("SO1", {.checked = 1});
    // Starting only the timer, without ShowReminders, avoids a question right at the start.
    ASSERT_EQ(m_pReminders->StartCheckedTimer(), kCheckedTimerId);
    const std::string kWarning = "Newly Checked Sales Order : SO1\n\n Next time warn you again?";

    // A captioned dialog without controls, owned by the main window.
    std::vector<BYTE> block(64, 0);
    const DLGTEMPLATE header{WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME, 0, 0,
                             10, 10, 120, 60};
    std::memcpy(block.data(), &header, sizeof header);
    CDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(block.data()), &m_wnd));
    CDialogScript dialogs;
    std::vector<std::string> shownWhileOpen;
    bool bWaited = false;
    // Runs while the dialog is open and has to end it, or DoModal would not return.
    dialogs.Push(
        [&](CDialog* pDlg)
        {
            m_host.AdvanceTime(15 * kMinute);
            // Lets ten more waiting periods pass, so that the repeated attempts are also seen to
            // hold back, not just the first tick.
            m_host.AdvanceTime(10 * kModalWaitMilliseconds);
            shownWhileOpen = TakeBoxes();
            bWaited = m_pReminders->IsWaitingForModalBoxes() != FALSE;
            pDlg->EndDialog(IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownWhileOpen, std::vector<std::string>()) << "nothing over the dialog";
    EXPECT_TRUE(bWaited);
    // Queued only now because the TakeBoxes inside the dialog would have dropped it.
    Answer({IDYES});
    m_host.AdvanceTime(kModalWaitMilliseconds);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kWarning});
    EXPECT_FALSE(m_pReminders->IsWaitingForModalBoxes());
    EXPECT_EQ(m_pReminders->GetCheckedTimer(), kCheckedTimerId) << "the quarter hours go on";

    // A question box open when the next quarter hour falls due: the
    // warning comes after the user has answered it.
    ASSERT_EQ(m_pReminders->StartCheckedTimer(), kCheckedTimerId);
    // Leaves exactly one millisecond, which the presenter below lets pass while its box is up.
    m_host.AdvanceTime(15 * kMinute - 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    // The first answer is for the OK/Cancel box, the second for the warning.
    Answer({IDOK, IDYES});
    {
        // The tick comes while the box is up; the headless box then records
        // it and takes its answer.
        struct CTickingPresenter : CMessageBoxPresenter
        {
            HeadlessHost& host;
            explicit CTickingPresenter(HeadlessHost& h) : host(h) {}
            // Steps aside before passing the request on: still installed, it would be called again
            // by AfxShowMessageBox without end. It puts itself back before returning.
            int Show(const CMessageBoxRequest& request) override
            {
                host.AdvanceTime(1);
                AfxSetMessageBoxPresenter(nullptr);
                const int nAnswer = AfxShowMessageBox(request);
                AfxSetMessageBoxPresenter(this);
                return nAnswer;
            }
        } ticking(m_host);
        CMessageBoxPresenter* pBefore = AfxSetMessageBoxPresenter(&ticking);
        AfxMessageBox("Finish the procedure?", MB_OKCANCEL);
        // The presenter is a local object, so the former one must be back before the block ends.
        AfxSetMessageBoxPresenter(pBefore);
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Finish the procedure?"});
    // The tick has passed without a warning, and the reminders are now waiting for their next
    // attempt.
    EXPECT_TRUE(m_pReminders->IsWaitingForModalBoxes());
    m_host.AdvanceTime(kModalWaitMilliseconds);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kWarning});
}

TEST_P(RemindersTest, BothWarningsEachAtItsOwnIntervalAndRestartFollowsTheSettings)
{
    Build().SaleOrder("SO1", {.checked = 1}).SaleOrder("Q1", {.typeCode = "0"});
    SetOption("WarnNotCheck", 1);
    SetOption("WarnNotCheckTime", 0); // below a minute: every minute
    SetOption("WarnCheckedTime", 2);
    for (int i = 0; i < 8; ++i)
        m_boxes.PushAnswer(IDYES);
    // Brings up both warnings at once and then starts both timers, so the answers have to be
    // queued before this call.
    m_pReminders->ShowReminders();
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                               "Sales Quotation : Q1 \n\r",
                               "Newly Checked Sales Order : SO1\n\n Next time warn you again?"}));
    EXPECT_EQ(m_pReminders->GetNotCheckedTimer(), kNotCheckedTimerId);
    // The one-minute timer ticks twice and the two-minute timer once, which makes the three boxes
    // expected below.
    m_host.AdvanceTime(2 * kMinute);
    // Both fall due at two minutes, in either order.
    std::vector<std::string> boxes = TakeBoxes();
    // Sorting makes the comparison independent of which timer is served first.
    std::sort(boxes.begin(), boxes.end());
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Newly Checked Sales Order : SO1\n\n Next time warn you again?",
                         "Sales Quotation : Q1 \n\r", "Sales Quotation : Q1 \n\r"}));

    // Switched off, a restart stops the timer; stopping ends both.
    SetOption("WarnNotCheck", 0);
    EXPECT_EQ(m_pReminders->StartNotCheckedTimer(), 0u);
    // The other timer still runs, but its next tick is due two minutes after the last, so this
    // single minute stays silent.
    m_host.AdvanceTime(kMinute);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    m_pReminders->StopTimers();
    // Ten minutes would hold five ticks of the two-minute timer if it were still running.
    m_host.AdvanceTime(10 * kMinute);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    m_boxes.Clear();
}

// Runs each TEST_P above once per database provider; the AlarmedUserList table is a plain TEST
// because it needs no database.
FAB_BUSINESS_PROVIDERS(RemindersTest);

} // namespace
