// The follow-on commands without their list: the per-row loop with its
// state test and failure rule, the question after a success and the opener,
// the four purchase and sale commands, and a run inside a caller's
// transaction.
#include "transmit/TransmitCommand.h"
#include "transmit/tests/TransmitFixture.h"

#include <map>

namespace
{
const char* const kQuestion = "The new pages are made. Open the last one now?";

// Each opened page becomes one string, list class, editor class and code joined by '|', so a test
// compares the openings and their order in a single vector check.
class COpenerRecorder : public IMadePageOpener
{
public:
    void OpenMadePage(LPCTSTR lpszListClass, LPCTSTR lpszEditorClass,
                      const CString& strCode) override
    {
        calls.push_back(std::string(lpszListClass) + "|" + lpszEditorClass + "|" + strCode.str());
    }
    std::vector<std::string> calls;
};

class TransmitCommandTest : public TransmitTest
{
protected:
    // A command whose routine succeeds for the sources listed in made (with
    // the code given there) and fails for any other; the sources it was
    // called with are recorded.
    CTransmitCommand StandIn(TransmitOnFailure onFailure, std::map<std::string, std::string> made,
                             const char* pszStateTable = "")
    {
        CTransmitCommand command;
        // The lambda copies the map, so a caller may pass a temporary, but it holds the fixture by
        // pointer to fill m_called. The command must therefore be run within the test that built
        // it.
        command.member =
            [this, made](CPageTransmit&, const CString& strSource, CString& strMade, int& nKind)
        {
            // The source is recorded before its outcome is known, so m_called also shows the rows
            // that failed.
            m_called.push_back(strSource.str());
            auto it = made.find(strSource.str());
            if (it == made.end()) return FALSE;
            strMade = it->second.c_str();
            nKind = 7;
            return TRUE;
        };
        command.strStateTable = pszStateTable;
        command.onFailure = onFailure;
        // Kind 7, which the routine reports for each page it makes, is the key of this one entry.
        // Its 25 is the module whose read right the tests grant or withhold, and the two class
        // names are what the opener receives.
        command.views = {{7, {25, "CListOf7", "CEditorOf7"}}};
        return command;
    }
    // Sets only the lowest bit, so other rights already held for the module stay.
    void GiveReadRight(int nModuleID) { App().GetAllowment()[nModuleID] |= 1; }

    std::vector<std::string> m_called;
    COpenerRecorder m_opener;
};

struct FailureCase
{
    const char* pszName;
    TransmitOnFailure onFailure;
    std::map<std::string, std::string> made;
    std::vector<std::string> called;
    // The result of the run is separate from its last failure: in these cases it is TRUE once one
    // row has made a page, even if a later row ends the run.
    BOOL bResult;
    std::vector<std::string> opened;
};

TEST_P(TransmitCommandTest, PurchaseListsStopAtTheFirstFailurePlanListsGoOn)
{
    // In the last case A makes P1, then B has no entry and fails, which ends the run. C is not
    // called although it could make P3, the result is still TRUE, and P1 is the page offered.
    const FailureCase cases[] = {
        {"stop at a failing first row", TransmitOnFailure::Stop, {{"B", "P2"}}, {"A"}, FALSE, {}},
        {"go on after a failing row",
         TransmitOnFailure::GoOn,
         {{"B", "P2"}},
         {"A", "B", "C"},
         TRUE,
         {"CListOf7|CEditorOf7|P2"}},
        {"stop after a success",
         TransmitOnFailure::Stop,
         {{"A", "P1"}, {"C", "P3"}},
         {"A", "B"},
         TRUE,
         {"CListOf7|CEditorOf7|P1"}},
    };
    // Without this right the question would not be asked, and the cases that expect an opened page
    // would fail.
    GiveReadRight(25);
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_called.clear();
        m_opener.calls.clear();
        // An answer is queued even for the case that expects no question, so the boxes are cleared
        // at the end of each round.
        m_boxes.PushAnswer(IDYES);
        EXPECT_EQ(RunTransmitCommand(StandIn(c.onFailure, c.made), {"A", "B", "C"}, &m_opener),
                  c.bResult);
        EXPECT_EQ(m_called, c.called);
        EXPECT_EQ(m_opener.calls, c.opened);
        EXPECT_EQ(TakeBoxes(),
                  c.bResult ? std::vector<std::string>{kQuestion} : std::vector<std::string>());
        m_boxes.Clear();
    }
}

TEST_P(TransmitCommandTest, OrdersAreSentOnlyCheckedOrFinishedReturnsUntested)
{
    // The selection adds OX, which has no order row at all and is refused with the same words as
    // the unchecked O0. A state of -1 has a message of its own, while 1 and 2 both pass.
    Build()
        .SaleOrder("O0")
        .SaleOrder("OS", {.checked = -1})
        .SaleOrder("O1", {.checked = 1, .custCode = "C1"})
        .SaleOrder("O2", {.checked = 2, .custCode = "C1"});
    const std::vector<CString> selected = {"O0", "OS", "O1", "OX", "O2"};
    // Every source could succeed here, so a source absent from m_called was held back by the state
    // test and not by its routine.
    const std::map<std::string, std::string> made = {
        {"O0", "P"}, {"OS", "P"}, {"O1", "P"}, {"OX", "P"}, {"O2", "P"}};

    // The rule is Stop, yet O1 runs after two refused orders and O2 after OX: a refusal by the
    // state test does not count as a failure. With no opener there is no question, so the boxes
    // hold refusals only.
    EXPECT_TRUE(
        RunTransmitCommand(StandIn(TransmitOnFailure::Stop, made, "Sale"), selected, nullptr));
    EXPECT_EQ(m_called, (std::vector<std::string>{"O1", "O2"}));
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page O0 is not CHECKED, can't be sent again!",
                                        "Page OS is StopExecuted, can't be sent again!",
                                        "Page OX is not CHECKED, can't be sent again!"}));

    m_called.clear();
    // The same selection without a state table reaches the routine in full, OX included, and shows
    // no box.
    EXPECT_TRUE(RunTransmitCommand(StandIn(TransmitOnFailure::Stop, made), selected, nullptr));
    EXPECT_EQ(m_called, (std::vector<std::string>{"O0", "OS", "O1", "OX", "O2"}));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

struct QuestionCase
{
    const char* pszName;
    bool bReadRight;
    bool bOpener;
    int nAnswer;
    // Kept apart from opened because a question answered with no is asked and still opens nothing.
    bool bAsked;
    std::vector<std::string> opened;
};

TEST_P(TransmitCommandTest, TheMadePageIsOfferedWithTheReadRightAndOpenedOnYes)
{
    // Both rows succeed in each case, A with P1 and B with P2, yet at most one question comes and
    // only P2 is opened.
    const QuestionCase cases[] = {
        {"no read right", false, true, IDYES, false, {}},
        {"yes opens the page made last", true, true, IDYES, true, {"CListOf7|CEditorOf7|P2"}},
        {"no", true, true, IDNO, true, {}},
        {"no opener", true, false, IDYES, false, {}},
    };
    for (const QuestionCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Assigned outright, so that no case inherits the right from the one before.
        App().GetAllowment()[25] = c.bReadRight ? 1 : 0;
        m_opener.calls.clear();
        m_boxes.PushAnswer(c.nAnswer);
        EXPECT_TRUE(RunTransmitCommand(StandIn(TransmitOnFailure::Stop, {{"A", "P1"}, {"B", "P2"}}),
                                       {"A", "B"}, c.bOpener ? &m_opener : nullptr));
        EXPECT_EQ(m_opener.calls, c.opened);
        EXPECT_EQ(TakeBoxes(),
                  c.bAsked ? std::vector<std::string>{kQuestion} : std::vector<std::string>());
        m_boxes.Clear();
    }
}

struct CommandCase
{
    const char* pszName;
    CTransmitCommand (*pfnCommand)();
    const char* pszOrderTable;
    const char* pszSource;
    // Decides what the first run must do with an unchecked order: refuse it with a message, or
    // send it all the same.
    bool bStateTested;
    int nModuleID;
    const char* pszOpened;
};

TEST_P(TransmitCommandTest, PurchaseAndSaleCommands)
{
    // A run makes two pages and opens the second. The orders make nothing in their first run, so
    // their codes end in 0002; the returns use up two numbers there, so theirs end in 0004.
    const CommandCase cases[] = {
        {"purchase-in", PurcToPurcInCommand, "Purc", "PO1", true, 24,
         "CPurcInView|CPurcInDlg|PI0002"},
        {"purchase return-out", PurcReturnToRetOutCommand, "Purc", "PO1", false, 32,
         "CPurcRetOut|CPurcRetOutDlg|PRO0004"},
        {"sale-out", SaleToSaleOutCommand, "Sale", "SO1", true, 25,
         "CSaleOutView|CSaleOutDlg|SOUT0002"},
        {"sale return-in", SaleReturnToRetInCommand, "Sale", "SO1", false, 31,
         "CSaleRetIn|CSaleRetInDlg|SRI0004"},
    };
    for (const CommandCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case works in its own transaction, rolled back at its end, so its state changes and
        // used numbers do not reach the next case.
        ASSERT_GE(Conn()->BeginTrans(), 1);
        Exec(CString("UPDATE ") + c.pszOrderTable + " SET Checked=0");
        App().GetAllowment()[c.nModuleID] = 0;
        m_opener.calls.clear();

        // An unchecked order is passed over; a return order is sent
        // without the test, and without the read right nobody is asked.
        EXPECT_EQ(RunTransmitCommand(c.pfnCommand(), {c.pszSource}, &m_opener), !c.bStateTested);
        EXPECT_EQ(Count("InOut"), c.bStateTested ? 0 : 2);
        EXPECT_EQ(TakeBoxes(),
                  c.bStateTested ? std::vector<std::string>{std::string("Page ") + c.pszSource +
                                                            " is not CHECKED, can't be sent again!"}
                                 : std::vector<std::string>());

        // Removes what a return made in the first run, so that both sorts of command start the
        // second run without pages.
        Exec("DELETE FROM InOutDtl");
        Exec("DELETE FROM InOut");
        Exec(CString("UPDATE ") + c.pszOrderTable + " SET Checked=1");
        GiveReadRight(c.nModuleID);
        m_boxes.PushAnswer(IDYES);
        EXPECT_TRUE(RunTransmitCommand(c.pfnCommand(), {c.pszSource}, &m_opener));
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kQuestion});
        // The numbering went on from the first run where a return was sent.
        EXPECT_EQ(m_opener.calls, std::vector<std::string>{c.pszOpened});
        m_boxes.Clear();
        Conn()->RollbackTrans();
    }
}

TEST_P(TransmitCommandTest, ARunInsideACallersTransactionGoesWithItsRollback)
{
    const CTableSnapshot before = SnapshotTables(Conn());
    // The level must be exactly 1 here, so that finding 1 again after the run proves the command
    // closed its own transaction and left the caller's open.
    ASSERT_EQ(Conn()->BeginTrans(), 1);
    EXPECT_TRUE(RunTransmitCommand(SaleToSaleOutCommand(), {"SO1"}, nullptr));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 1);
    // There is one page per stock: MB goes on the page of stock B, MA and MV share that of stock
    // A.
    EXPECT_EQ(Count("InOut"), 2);
    Conn()->RollbackTrans();
    EXPECT_EQ(DiffSnapshots(before, SnapshotTables(Conn())), "");
}

FAB_BUSINESS_PROVIDERS(TransmitCommandTest);
} // namespace
