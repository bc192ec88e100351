// The follow-on commands of the enquiry, order and return order lists: an
// enquiry copied into a new order (the purchase row of the page copy and
// command 4806), an unchecked order turned back into an enquiry (4821),
// receipts made from orders (4808) and return-out pages from return orders
// (4807), each with its made page offered to the opener.
#include "PurchasingTest.h"

#include "modules/purchasing/PurcView.h"
#include "transmit/TransmitRoutines.h"

#include <regex>

namespace
{

// Expected word for word after a command that made at least one page, provided the user may read
// the kind of page that was made.
const char* const kAsk = "The new pages are made. Open the last one now?";
// Expected when a checked source page yields nothing, as P2 and R2 do below because they have no
// lines.
const char* const kNothingMade = "There are no pages to generate, or they were generated before.";

// A translated message with the page code in it.
std::string Formatted(const char* pszKey, const char* pszCode)
{
    // The translation itself serves as the format string, so it has to keep exactly one %s for the
    // page code.
    CString str;
    str.Format(TranslateText(pszKey).GetString(), pszCode);
    return str.str();
}

// TypeCode tells the pages in Purc apart: '0' is an enquiry, '1' an order and '2' a return order.
// Checked is 0 for unchecked, 1 for checked and -1 for a page whose check was cancelled.
class PurcTransmitTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        // A skip or fatal failure in the base only returns from the base function, so it has to be
        // asked for here before anything is built.
        if (IsSkipped() || HasFatalFailure()) return;
        Build()
            .Stock("A")
            .Supp("S1")
            .Mate("M1", {.stockCode = "A"})
            .Mate("M2", {.stockCode = "A"})
            .Mate("M3", {.stockCode = "A"});
    }
    // A checked enquiry with three lines.
    void Enquiry(const char* pszCode, int nChecked = 1)
    {
        // The numbers of a line are quantity, price and posted quantity. M1 is partly posted (4 of
        // 10), M2 not at all and M3 in full (7 of 7), so a copy that left out posted lines would
        // show.
        Build()
            .PurcOrder(pszCode, {.checked = nChecked, .typeCode = "0", .suppCode = "S1"})
            .PurcLine(pszCode, "M1", 10, 3, 4)
            .PurcLine(pszCode, "M2", 5, 2)
            .PurcLine(pszCode, "M3", 7, 1.5, 7);
        // The total agrees with the lines: 10*3 + 5*2 + 7*1.5 = 50.5. Address and notes are filled
        // so that the copy of the header can be compared with something.
        Exec(CString("UPDATE Purc SET Address='Road 1', Notes='ask', Total=50.5 WHERE Code='") +
             pszCode + "'");
        Exec(CString("UPDATE PurcDtl SET DtlNotes='urgent', ShipDate='2004-03-01' WHERE "
                     "MateCode='M1' AND PurcCode='") +
             pszCode + "'");
    }
    // The lines of a page without ID and PurcCode, in material order.
    std::vector<std::string> Lines(const CString& strCode)
    {
        // Joining with NULL gives NULL, so notes and ship date go through COALESCE; otherwise one
        // missing date would blank the whole line. How a database prints a number doesn't matter,
        // since both sides of a comparison come from the same one.
        return Column("SELECT MateCode || '/' || CAST(Qty AS VARCHAR(20)) || '/' || "
                      "CAST(Price AS VARCHAR(20)) || '/' || CAST(PostedQty AS VARCHAR(20)) || '/' "
                      "|| COALESCE(DtlNotes, '') || '/' || COALESCE(CAST(ShipDate AS VARCHAR(30)), "
                      "'') FROM PurcDtl WHERE PurcCode='" +
                      strCode + "' ORDER BY MateCode");
    }
    std::vector<std::string> Orders()
    {
        return Column("SELECT Code FROM Purc WHERE TypeCode='1' ORDER BY Code");
    }
};

TEST_P(PurcTransmitTest, AnEnquiryBecomesANewUncheckedOrderWithEqualLines)
{
    Enquiry("E1");
    CString strFirst, strSecond;
    // The same enquiry is sent twice on purpose: the first order doesn't block a second one, and
    // each gets its own code.
    ASSERT_EQ(TransmitQuoteToPurc("E1", strFirst), 1);
    ASSERT_EQ(TransmitQuoteToPurc("E1", strSecond), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    // A new account numbers orders by its "PO" row.
    EXPECT_NE(strFirst, strSecond);
    // Orders() sorts by code, so this also requires the second code to sort after the first.
    EXPECT_EQ(Orders(), (std::vector<std::string>{strFirst.str(), strSecond.str()}));
    // The posted quantities are part of the compared text, so the new order carries the enquiry's
    // 4 and 7 along.
    EXPECT_EQ(Lines(strFirst), Lines("E1"));
    EXPECT_EQ(Lines(strFirst).size(), 3u);
    EXPECT_EQ(Text("SELECT Checked || '/' || SuppCode || '/' || Address || '/' || Notes FROM Purc "
                   "WHERE Code='" +
                   strFirst + "'"),
              "0/S1/Road 1/ask");
    EXPECT_EQ(Number("SELECT Total FROM Purc WHERE Code='" + strFirst + "'"), 50.5);
    // The enquiry stays as it was, checked.
    EXPECT_EQ(Text("SELECT TypeCode || '/' || Checked FROM Purc WHERE Code='E1'"), "0/1");
}

TEST_P(PurcTransmitTest, RefusalsNumberingAndEmptyEnquiries)
{
    Enquiry("E0", 0);
    CString strCode;
    // A refusal returns 0 and shows one message, while a finished copy returns 1 without any.
    EXPECT_EQ(TransmitQuoteToPurc("E0", strCode), 0);
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page E0 is not CHECKED, can't be sent again!"}));
    EXPECT_TRUE(Orders().empty());

    // Without a numbering row for orders: year, month and four digits.
    Exec("DELETE FROM GenNewCodeSetup WHERE sTableName='Purc' AND TypeCode='1'");
    // E2 has no lines and still becomes an order, with a header only. Receipts and return-out
    // pages differ here: a source without lines makes none.
    Build().PurcOrder("E2", {.checked = 1, .typeCode = "0", .suppCode = "S1"});
    ASSERT_EQ(TransmitQuoteToPurc("E2", strCode), 1);
    // regex_match has to cover the whole code, so a prefix or an eleventh digit would fail.
    EXPECT_TRUE(std::regex_match(strCode.str(), std::regex("[0-9]{6}[0-9]{4}"))) << strCode.str();
    EXPECT_EQ(Number("SELECT COUNT(*) FROM PurcDtl WHERE PurcCode='" + strCode + "'"), 0);
}

TEST_P(PurcTransmitTest, AFailureAtAnyStatementLeavesNoOrder)
{
    Enquiry("E1");
    // Everything but E1 and its three lines goes, so each round starts from the same state and the
    // checks for no orders and three lines hold.
    auto removeOrders = [this]
    {
        Exec("DELETE FROM PurcDtl WHERE PurcCode<>'E1'");
        Exec("DELETE FROM Purc WHERE TypeCode='1'");
    };
    CString strCode;
    // An undisturbed run counts the statements first, so that the loop below can fail each of them
    // once, from the first to the last.
    const long long nBefore = Connection::StatementCount();
    ASSERT_EQ(TransmitQuoteToPurc("E1", strCode), 1);
    const int nStatements = static_cast<int>(Connection::StatementCount() - nBefore);
    removeOrders();
    int nAbsorbed = 0;
    for (int k = 1; k <= nStatements; ++k)
    {
        // The k-th statement from here on fails. Setting 0 afterwards switches this off, or the
        // queries of the checks themselves could be hit.
        Connection::FailStatementAfter(k);
        const int nResult = TransmitQuoteToPurc("E1", strCode);
        Connection::FailStatementAfter(0);
        // The boxes are taken in every round, so that the count of one message per failure isn't
        // mixed with those of earlier rounds.
        const std::vector<std::string> boxes = TakeBoxes();
        if (nResult == 1)
        {
            // A read the numbering retries: the copy went through whole.
            ++nAbsorbed;
            EXPECT_EQ(Lines(strCode), Lines("E1")) << k;
            removeOrders();
            continue;
        }
        EXPECT_EQ(boxes.size(), 1u) << k;
        EXPECT_TRUE(Orders().empty()) << k;
        // The three lines left are those of E1, so neither a header nor a single copied line
        // outlived the failure.
        EXPECT_EQ(Number("SELECT COUNT(*) FROM PurcDtl"), 3) << k;
    }
    // The header and the three lines among them.
    EXPECT_GE(nStatements, 8);
    EXPECT_LE(nAbsorbed, 1);
}

TEST_P(PurcTransmitTest, TheEnquiryListMakesOneOrderForACheckedAndAnUncheckedEnquiry)
{
    Enquiry("E1");
    Enquiry("E2", 0);
    auto* pList = Open<CPurcQuoteView>(RUNTIME_CLASS(CPurcQuoteView));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    // The opener records view, dialog and page code as text instead of opening a window. It lives
    // on the stack and the list holds only a pointer, so commands may be sent only while it
    // exists.
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"E1", "E2"});
    // Drops whatever opening the list and selecting rows may have shown, leaving only the boxes of
    // the command.
    TakeBoxes();
    // The answer has to be queued before the command is sent, because the question comes up while
    // the command runs.
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PURC_QUOTE_TO_ORDER);
    RunUntilIdle();
    ASSERT_EQ(Orders().size(), 1u);
    // The refusal of E2 doesn't undo the order made from E1, and the question comes once, after
    // all selected pages.
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page E2 is not CHECKED, can't be sent again!", kAsk}));
    EXPECT_EQ(opener.m_opened, (std::vector<std::string>{"CPurcView CPurcDlg " + Orders()[0]}));

    // An unchecked enquiry alone makes nothing and asks nothing.
    SelectCodes(*pList->GetGrid(), {"E2"});
    pList->SendMessage(WM_COMMAND, ID_PURC_QUOTE_TO_ORDER);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{"Page E2 is not CHECKED, can't be sent again!"}));
    EXPECT_EQ(Orders().size(), 1u);

    // Without the Edit right of enquiries the command is refused.
    Allow(20, 1, false);
    // E1 could be sent again, as the first test shows, so the unchanged count comes from the
    // missing right alone.
    SelectCodes(*pList->GetGrid(), {"E1"});
    pList->SendMessage(WM_COMMAND, ID_PURC_QUOTE_TO_ORDER);
    RunUntilIdle();
    EXPECT_EQ(Orders().size(), 1u);
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_P(PurcTransmitTest, AnUncheckedOrderTurnsBackIntoAnEnquiryInPlace)
{
    // One order in each of three states: only P2, with 0, may be converted, while -1 and 1 each
    // have a refusal of their own.
    Build()
        .PurcOrder("P1", {.checked = -1, .suppCode = "S1"})
        .PurcOrder("P2", {.checked = 0, .suppCode = "S1"})
        .PurcLine("P2", "M1", 10, 3)
        .PurcOrder("P3", {.checked = 1, .suppCode = "S1"});
    auto* pList = Open<CPurcView>(RUNTIME_CLASS(CPurcView));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"P1", "P2", "P3"});
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PURC_TO_QUOTE);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>{Formatted("%s号单已取消核实,不能作转换!", "P1"),
                                        Formatted("%s号单已核实,不能作转换!", "P3"), kAsk}));
    // Only the type changes from '1' to '0'. The code stays, which is why the line of P2 still
    // belongs to it.
    EXPECT_EQ(Column("SELECT Code || '/' || TypeCode FROM Purc ORDER BY Code"),
              (std::vector<std::string>{"P1/1", "P2/0", "P3/1"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM PurcDtl WHERE PurcCode='P2'"), 1);
    EXPECT_EQ(opener.m_opened, (std::vector<std::string>{"CPurcQuoteView CPurcQuoteDlg P2"}));

    // The enquiry list shows it.
    auto* pQuotes = Open<CPurcQuoteView>(RUNTIME_CLASS(CPurcQuoteView));
    ASSERT_NE(pQuotes, nullptr);
    EXPECT_EQ(RowsOf(*pQuotes->GetGrid(), {"P2"}).size(), 1u);
}

TEST_P(PurcTransmitTest, TheConvertAsksOnlyWithTheEnquiryReadRightAndEndsAtAFailedUpdate)
{
    Build()
        .PurcOrder("P1", {.suppCode = "S1"})
        .PurcOrder("P2", {.suppCode = "S1"})
        .PurcOrder("P3", {.suppCode = "S1"});
    // Takes away the read right of enquiries, so that even the converted P1 leads to no question.
    Allow(20, 0, false);
    auto* pList = Open<CPurcView>(RUNTIME_CLASS(CPurcView));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"P1", "P2", "P3"});
    TakeBoxes();
    // The state read and update of P1 go through; P2's update fails. On
    // PostgreSQL each source's row lock is a statement of its own; on SQLite
    // the account's write lock already holds the row and nothing is run.
    Connection::FailStatementAfter(IsPostgres() ? 6 : 4);
    pList->SendMessage(WM_COMMAND, ID_PURC_TO_QUOTE);
    RunUntilIdle();
    Connection::FailStatementAfter(0);
    // Each order is converted on its own: P1 stays an enquiry although P2 failed, and P3 is never
    // reached.
    EXPECT_EQ(Column("SELECT Code || '/' || TypeCode FROM Purc ORDER BY Code"),
              (std::vector<std::string>{"P1/0", "P2/1", "P3/1"}));
    // The failure was shown; nobody was asked and nothing opened.
    const std::vector<std::string> boxes = TakeBoxes();
    // The one box is the failure message; a question would have made it two.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(opener.m_opened.empty());
}

TEST_P(PurcTransmitTest, ReceiptsForTheFirstOrderOnlyWhenTheSecondMakesNothing)
{
    // P0 is refused, P1 makes a receipt, and P2 is checked but has no lines. P3 could make one,
    // and shows whether the run goes on after P2.
    Build()
        .PurcOrder("P0", {.checked = 0, .suppCode = "S1"})
        .PurcLine("P0", "M2", 10, 3)
        .PurcOrder("P1", {.checked = 1, .suppCode = "S1"})
        .PurcLine("P1", "M1", 10, 3)
        .PurcOrder("P2", {.checked = 1, .suppCode = "S1"})
        .PurcOrder("P3", {.checked = 1, .suppCode = "S1"})
        .PurcLine("P3", "M2", 10, 3);
    auto* pList = Open<CPurcView>(RUNTIME_CLASS(CPurcView));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"P0", "P1", "P2", "P3"});
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PURC_TO_PURCIN);
    RunUntilIdle();
    // The refusal of P0 lets the run continue, but the empty P2 ends it before P3. The question
    // still comes for the receipt of P1.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Page P0 is not CHECKED, can't be sent again!",
                                                     kNothingMade, kAsk}));
    EXPECT_EQ(Column("SELECT PageCode FROM InOut ORDER BY Code"), (std::vector<std::string>{"P1"}));
    ASSERT_EQ(opener.m_opened.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start. The receipt's own
    // code is left open, as it is numbered during the run.
    EXPECT_EQ(opener.m_opened[0].rfind("CPurcInView CPurcInDlg ", 0), 0u);

    // Without the read right of receipts nobody is asked.
    Allow(24, 0, false);
    // P3 alone does make a receipt, which proves that it was left out above only because the run
    // had ended at P2.
    SelectCodes(*pList->GetGrid(), {"P3"});
    pList->SendMessage(WM_COMMAND, ID_PURC_TO_PURCIN);
    RunUntilIdle();
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Column("SELECT PageCode FROM InOut ORDER BY PageCode"),
              (std::vector<std::string>{"P1", "P3"}));
}

TEST_P(PurcTransmitTest, ReturnOutPagesStopAtTheFirstReturnOrderThatMakesNothing)
{
    Build()
        .PurcOrder("R1", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
        .PurcLine("R1", "M1", 4, 3)
        .PurcOrder("R2", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
        .PurcOrder("R3", {.checked = 1, .typeCode = "2", .suppCode = "S1"})
        .PurcLine("R3", "M2", 4, 3);
    // Return orders have a list of their own, with the same opener and question as the other two.
    auto* pList = Open<CPurcReturn>(RUNTIME_CLASS(CPurcReturn));
    ASSERT_NE(pList, nullptr);
    CRecordingOpener opener;
    pList->m_pMadePageOpener = &opener;
    SelectCodes(*pList->GetGrid(), {"R1", "R2", "R3"});
    TakeBoxes();
    m_boxes.PushAnswer(IDYES);
    pList->SendMessage(WM_COMMAND, ID_PURC_RETURN_TO_RETOUT);
    RunUntilIdle();
    // R2 has no lines and ends the run, so R3 gets no page although it has a line like that of R1.
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{kNothingMade, kAsk}));
    EXPECT_EQ(Column("SELECT PageCode FROM InOut ORDER BY Code"), (std::vector<std::string>{"R1"}));
    ASSERT_EQ(opener.m_opened.size(), 1u);
    EXPECT_EQ(opener.m_opened[0].rfind("CPurcRetOut CPurcRetOutDlg ", 0), 0u);
}

} // namespace

// Tests written with TEST_P run only once their suite is instantiated with parameters, so the
// suite has to be named here.
FAB_BUSINESS_PROVIDERS(PurcTransmitTest);
