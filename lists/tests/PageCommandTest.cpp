// The page commands of a page list on fresh accounts of each provider: one
// transaction per selected page, the pages that succeed committed and
// reread, the others rolled back, the questions and the result messages,
// and what happens when a routine throws or a transaction call fails.
#include "ListViewTest.h"

#include "common/db/SqlExec.h"
#include "platform/data/Connection.h"

#include <stdexcept>

namespace
{

using Strings = std::vector<std::string>;

// Every row of the grid selected.
void SelectAll(CDLDBGrid& g)
{
    for (int r = 0; r < g.GetRowCount(); ++r)
        g.SelectRow(r, TRUE);
}

int MarkChecked(const CString& strCode)
{
    return ExecuteSQL("UPDATE Sale SET Checked=1 WHERE Code=" + SqlQuote(strCode));
}

int s_nTransfers = 0;

// Marks the source page and succeeds for every page but S2.
int TransferAllButS2(const CString& strCode, CString& strNewCode)
{
    ++s_nTransfers;
    strNewCode = "X" + strCode;
    MarkChecked(strCode);
    return strCode != "S2";
}

} // namespace

class PageCommandTest : public ListViewTest
{
protected:
    // The states of S1, S2 and S3 in the account.
    Strings States()
    {
        Strings states;
        for (const char* psz : {"S1", "S2", "S3"})
            states.push_back(std::to_string(static_cast<int>(
                Number(CString("SELECT Checked FROM Sale WHERE Code='") + psz + "'"))));
        return states;
    }
    // The list over S1, S2 and S3, all selected.
    CSaleListView& SelectedList()
    {
        SaleOrders(3);
        CSaleListView& sale = Open<CSaleListView>();
        SelectAll(*sale.GetGrid());
        TakeBoxes();
        return sale;
    }
};

TEST_P(PageCommandTest, CheckCommitsEachPageAloneAndReportsTheSuccesses)
{
    CSaleListView& sale = SelectedList();
    // S2's routine writes and then fails: its write goes with its rollback.
    CSaleListView::s_routine = [](const CString& strCode, int)
    { return MarkChecked(strCode) && strCode != "S2"; };
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_CHECK);
    EXPECT_EQ(sale.m_record.pages, (Strings{"Sale|S1|1", "Sale|S2|1", "Sale|S3|1"}));
    EXPECT_EQ(States(), (Strings{"1", "0", "1"}));
    EXPECT_EQ(TakeBoxes(), (Strings{"Check the selected pages of Sale Orders?",
                                    "Pages selected: 3; checked: 2 (Sale Orders)."}));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
    // The grid was queried again: it shows the states as stored.
    EXPECT_EQ(GridColumn(*sale.GetGrid(), 3), (Strings{"Checked", "To Check", "Checked"}));
}

TEST_P(PageCommandTest, UncheckPassesMinusOneAndAsksTheUncheckQuestion)
{
    CSaleListView& sale = SelectedList();
    m_boxes.PushAnswer(IDNO);
    sale.SendMessage(WM_COMMAND, ID_LIST_UNCHECK);
    EXPECT_TRUE(sale.m_record.pages.empty()) << "No ends the command";
    EXPECT_EQ(TakeBoxes(), (Strings{"Uncheck the selected pages of Sale Orders?"}));

    Exec("UPDATE Sale SET Checked=1");
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_UNCHECK);
    EXPECT_EQ(sale.m_record.pages, (Strings{"Sale|S1|-1", "Sale|S2|-1", "Sale|S3|-1"}));
    EXPECT_EQ(States(), (Strings{"0", "0", "0"}));
    EXPECT_EQ(TakeBoxes(), (Strings{"Uncheck the selected pages of Sale Orders?",
                                    "Pages selected: 3; unchecked: 3 (Sale Orders)."}));
}

TEST_P(PageCommandTest, FinishAsksTheCheckQuestionAndRereadsOnlyTheRowsThatSucceeded)
{
    CSaleListView& sale = SelectedList();
    CDLDBGrid& g = *sale.GetGrid();
    CSaleListView::s_routine = [](const CString& strCode, int nFlag)
    {
        if (strCode == "S2") return 0;
        return static_cast<int>(ExecuteSQL(CString("UPDATE Sale SET Checked=") +
                                           (nFlag == 1 ? "2" : "0") +
                                           " WHERE Code=" + SqlQuote(strCode)));
    };
    // Another station checks S2 meanwhile: the grid does not show it, as
    // only the rows that succeeded are read again.
    Exec("UPDATE Sale SET Checked=1 WHERE Code='S2'");
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_FINISH);
    EXPECT_EQ(sale.m_record.pages,
              (Strings{"finish:Sale|S1|1", "finish:Sale|S2|1", "finish:Sale|S3|1"}));
    EXPECT_EQ(GridColumn(g, 3), (Strings{"Finished", "To Check", "Finished"}));
    // The questions name what the commands do.
    EXPECT_EQ(TakeBoxes(), (Strings{"Finish the selected pages of Sale Orders?",
                                    "Pages selected: 3; finished: 2 (Sale Orders)."}));

    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_UNFINISH);
    EXPECT_EQ(TakeBoxes(), (Strings{"Reopen the selected pages of Sale Orders?",
                                    "Pages selected: 3; reopened: 2 (Sale Orders)."}));
    EXPECT_EQ(States(), (Strings{"0", "1", "0"}));
}

TEST_P(PageCommandTest, TransferCommitsWhatItsRoutineMadeAndWithoutOneRollsBackSilently)
{
    CSaleListView& sale = SelectedList();
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_TRANSFER);
    EXPECT_EQ(TakeBoxes(), (Strings{"Transfer the selected pages?"}));
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);

    s_nTransfers = 0;
    sale.m_pfnTransfer = TransferAllButS2;
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_TRANSFER);
    EXPECT_EQ(s_nTransfers, 3);
    EXPECT_EQ(States(), (Strings{"1", "0", "1"}));
    EXPECT_EQ(TakeBoxes(), (Strings{"Transfer the selected pages?",
                                    "Pages selected: 3, transferred: 2."}));
}

TEST_P(PageCommandTest, NoSelectedRowSaysSoAndAGridWithoutKeysPassesEmptyCodes)
{
    SaleOrders(2);
    CSaleListView& sale = Open<CSaleListView>();
    CDLDBGrid& g = *sale.GetGrid();
    g.ClearSelection();
    g.SetCurCell(-1, -1);
    TakeBoxes();
    for (UINT nID : {ID_LIST_CHECK, ID_LIST_FINISH, ID_LIST_TRANSFER})
    {
        // Sent straight to the handler: the menu would have greyed it.
        sale.OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(TakeBoxes(), (Strings{"You must select a row!"})) << nID;
    }
    EXPECT_TRUE(sale.m_record.pages.empty());

    g.KeyFieldList.RemoveAll();
    g.SelectRow(0, TRUE);
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_CHECK);
    EXPECT_EQ(sale.m_record.pages, (Strings{"Sale||1"}));
}

TEST_P(PageCommandTest, FailureInjectedInsideARoutineUndoesOnlyThatPage)
{
    CSaleListView& sale = SelectedList();
    CSaleListView::s_routine = [](const CString& strCode, int)
    {
        // S2's second statement fails in the data layer.
        if (strCode == "S2") Connection::FailStatementAfter(2);
        return MarkChecked(strCode) &&
               ExecuteSQL("UPDATE Sale SET CustCode='C9' WHERE Code=" + SqlQuote(strCode), FALSE);
    };
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_CHECK);
    EXPECT_EQ(States(), (Strings{"1", "0", "1"}));
    EXPECT_EQ(Column("SELECT CustCode FROM Sale ORDER BY Code"), (Strings{"C9", "C2", "C9"}));
    EXPECT_EQ(TakeBoxes().back(), "Pages selected: 3; checked: 2 (Sale Orders).");
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

TEST_P(PageCommandTest, ThrowingRoutineRollsItsPageBackIsShownAndEndsTheCommand)
{
    const struct
    {
        const char* name;
        std::function<void()> raise;
        const char* box;
    } cases[] = {
        {"provider error",
         [] { throw DataError(E_FAIL, DataErrorKind::General, "disk I/O error", "UPDATE"); },
         "The database reported an error."},
        {"other error", [] { throw std::runtime_error("out of memory"); }, "Unknown error"},
    };
    SaleOrders(3);
    CSaleListView& sale = Open<CSaleListView>();
    for (const auto& c : cases)
    {
        Exec("UPDATE Sale SET Checked=0");
        SelectAll(*sale.GetGrid());
        sale.m_record.pages.clear();
        TakeBoxes();
        CSaleListView::s_routine = [&](const CString& strCode, int)
        {
            MarkChecked(strCode);
            if (strCode == "S2") c.raise();
            return 1;
        };
        m_boxes.PushAnswer(IDYES);
        sale.SendMessage(WM_COMMAND, ID_LIST_CHECK);
        EXPECT_EQ(sale.m_record.pages, (Strings{"Sale|S1|1", "Sale|S2|1"})) << c.name;
        EXPECT_EQ(States(), (Strings{"1", "0", "0"})) << c.name;
        const Strings boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 3u) << c.name;
        EXPECT_NE(boxes[1].find(c.box), std::string::npos) << boxes[1];
        EXPECT_EQ(boxes[2], "Pages selected: 2; checked: 1 (Sale Orders).") << c.name;
        EXPECT_EQ(Conn()->GetTransactionLevel(), 0) << c.name;
    }
}

TEST_P(PageCommandTest, CommitThatFailsIsShownAndEndsTheCommand)
{
    CSaleListView& sale = SelectedList();
    // S1's routine ends the page's transaction itself: the commit that
    // follows has nothing to commit and fails.
    CSaleListView::s_routine = [this](const CString& strCode, int)
    {
        MarkChecked(strCode);
        if (strCode == "S1") Conn()->RollbackTrans();
        return 1;
    };
    m_boxes.PushAnswer(IDYES);
    sale.SendMessage(WM_COMMAND, ID_LIST_CHECK);
    EXPECT_EQ(sale.m_record.pages, (Strings{"Sale|S1|1"}));
    EXPECT_EQ(States(), (Strings{"0", "0", "0"}));
    const Strings boxes = TakeBoxes();
    EXPECT_EQ(boxes.size(), 2u) << "the question and the commit's error, no result";
    EXPECT_EQ(Conn()->GetTransactionLevel(), 0);
}

FAB_BUSINESS_PROVIDERS(PageCommandTest);
