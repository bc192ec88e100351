// Receipts and payments in their editors, both twins through one table:
// the usable balance and the advance controls, AutoFill with its one
// transaction, the detail grid's join, and checking from the list and from
// an editor that belongs to no list.
#include "FinanceTest.h"

#include "common/NumberText.h"
#include "common/db/SqlExec.h"
#include "platform/data/Recordset.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <cstdio>

namespace
{

using Strings = std::vector<std::string>;

// Drives the receipt and payment editors and their lists as a user would, and compares the
// controls, the message boxes and the tables afterwards. Nearly every test loops over the two
// twins and takes table and field names from the twin's row, so one body covers both sides. The
// helpers write partners, stock documents, stock moves and journal rows straight to the database,
// and these must agree with each other wherever a test ends in AccountReconciles. As both twins
// share the stock tables, most tests call Reset before the next twin starts.
class MoneyPageTest : public FinanceTest
{
protected:
    // Partner P1 owes 150 on a checked document D1 of the twin's type
    // whose three lines are open by 100, 0 and 50.
    void BuildOpenLines(const MoneyTwin& t)
    {
        // The partner's balance has to equal what the lines and the journal below add up to: 100 +
        // 0 + 50 = 150.
        AddPartner(t, "P1", 150);
        Build().Mate("M1").Mate("M2").Mate("M3");
        AddDocument(t, "D1", t.pszDocType, "P1");
        // The open amounts are quantity times price: 2 x 50, 1 x 0 and 1 x 50. The line of zero is
        // there to show when AutoFill writes a row for it and when it does not.
        Build()
            .StockLine("D1", "M1", "L1", 2, 50)
            .StockLine("D1", "M2", "L1", 1, 0)
            .StockLine("D1", "M3", "L1", 1, 50);
        // The lines must be stored by now, since the moves are read back from them.
        PostMoves("D1");
        // One journal row per line, with a running balance of 100, 100 and 150. The last one
        // equals the balance given to the partner above.
        AddJournalRow(t, "P1", "D1", 100, 0, 100);
        AddJournalRow(t, "P1", "D1", 0, 0, 100);
        AddJournalRow(t, "P1", "D1", 50, 0, 150);
    }
    // A checked stock document of the partner (without lines): goods come
    // into stock W, or leave it; a transfer takes them from W to W2.
    void AddDocument(const MoneyTwin& t, const char* pszCode, const char* pszType,
                     const char* pszPartner)
    {
        // The conditional expression below yields the member itself, so exactly one of the two
        // partner codes is assigned and the other keeps its default.
        CPageSpec spec{.checked = 1,
                       .typeCode = pszType,
                       .inStock = StockIn(pszType),
                       .outStock = StockOut(pszType)};
        (CString(t.pszPartnerTable) == "Cust" ? spec.custCode : spec.suppCode) = pszPartner;
        Build().StockPage(pszCode, spec);
    }
    // Gives the stock that a document of this type brings goods into, or an empty string if it
    // brings none in. A transfer, type 4, is found here with W2 and in StockOut with W, so it has
    // both sides.
    static const char* StockIn(const CString& strType)
    {
        return strType == "1" || strType == "32" || strType == "8192" ? "W"
               : strType == "4"                                         ? "W2"
                                                                        : "";
    }
    // The counterpart of StockIn: the stock the goods leave, or an empty string. Callers test the
    // first character to see whether there is a side to post.
    static const char* StockOut(const CString& strType)
    {
        return strType == "2" || strType == "64" || strType == "4096" || strType == "4" ? "W" : "";
    }
    // The stock moves the document's check wrote for its lines (into its
    // in-stock, out of its out-stock).
    void PostMoves(const char* pszCode)
    {
        // The type is read from the stored page, so the caller passes only the code and the moves
        // cannot disagree with the document.
        const std::string strType =
            Text(CString("SELECT TypeCode FROM InOut WHERE Code='") + pszCode + "'");
        Recordset rs;
        rs.Open(CString("SELECT MateCode, Lot, Qty FROM InOutDtl WHERE InOutCode='") + pszCode +
                    "' ORDER BY ID",
                Conn());
        for (; !rs.IsEOF(); rs.MoveNext())
        {
            const CString strMate = static_cast<CString>(rs.GetCollect("MateCode"));
            const CString strLot = static_cast<CString>(rs.GetCollect("Lot"));
            const double dQty = static_cast<double>(rs.GetCollect("Qty"));
            // Goods that leave are posted with a minus. A transfer passes both tests: one piece on
            // X1 gives -1 in W and +1 in W2, while other types give a single move per line.
            if (*StockOut(strType.c_str()))
                Build().StockMove(pszCode, StockOut(strType.c_str()), strMate, strLot, -dQty);
            if (*StockIn(strType.c_str()))
                Build().StockMove(pszCode, StockIn(strType.c_str()), strMate, strLot, dQty);
        }
    }
    // A row of the partner's journal as checking the page wrote it.
    void AddJournalRow(const MoneyTwin& t, const char* pszPartner, const char* pszPage, double dIn,
                       double dOut, double dBalance)
    {
        // Table and field names cannot be parameters, so they are joined into the text from the
        // twin's row; the values are bound.
        Build().Row(CString("INSERT INTO ") + t.pszJournal + "(" + t.pszPartnerField +
                        ", PageCode, InportQty, OutportQty, Balance) VALUES(?, ?, ?, ?, ?)",
                    {_variant_t(pszPartner), _variant_t(pszPage), _variant_t(dIn), _variant_t(dOut),
                     _variant_t(dBalance)});
    }
    void AddPartner(const MoneyTwin& t, const char* pszCode, double dBalance = 0, double dPre = 0)
    {
        if (CString(t.pszPartnerTable) == "Cust")
            Build().Cust(pszCode, dBalance);
        else
            Build().Supp(pszCode, dBalance);
        // The advance is set by a statement of its own, after the partner has been made. The WHERE
        // matters as soon as a test has two partners, as with A and B.
        Exec(CString("UPDATE ") + t.pszPartnerTable + " SET PreBalance=" + SqlNumber(dPre) +
             " WHERE Code=" + SqlQuote(pszCode));
    }
    // A stored page of the twin, unchecked, on the fixtures' page date.
    void StorePage(const MoneyTwin& t, const char* pszCode, const char* pszPartner, double dAmount,
                   int nChecked = 0)
    {
        Build().Row(CString("INSERT INTO ") + t.pszTable + "(Code, " + t.pszDateField + ", " +
                        t.pszPartnerField + ", Amount, Checked) VALUES(?, ?, ?, ?, ?)",
                    {_variant_t(pszCode),
                     _variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt),
                     _variant_t(pszPartner), _variant_t(dAmount), _variant_t(nChecked)});
    }
    void StoreDetail(const MoneyTwin& t, const char* pszPage, const char* pszDoc,
                     const char* pszMate, const char* pszLot, double dAmount)
    {
        Build().Row(CString("INSERT INTO ") + t.pszDtlTable + "(" + t.pszLinkField + ", " +
                        t.pszDocField + ", MateCode, Lot, Amount) VALUES(?, ?, ?, ?, ?)",
                    {_variant_t(pszPage), _variant_t(pszDoc), _variant_t(pszMate),
                     _variant_t(pszLot), _variant_t(dAmount)});
    }
    Strings DetailAmounts(const MoneyTwin& t, const char* pszPage)
    {
        // Sorted by material, so the result reads M1, M2, M3 whatever the order of writing. Rows
        // of the same material have no fixed order among themselves, so tests that have such rows
        // sort by ID instead.
        return Column(CString("SELECT Amount FROM ") + t.pszDtlTable + " WHERE " + t.pszLinkField +
                      "='" + pszPage + "' ORDER BY MateCode");
    }
    double HeaderAmount(const MoneyTwin& t, const char* pszPage)
    {
        // Reads the stored amount, not the one on the screen, so a test can tell whether AutoFill
        // wrote the header without a save by the user.
        return Number(CString("SELECT Amount FROM ") + t.pszTable + " WHERE Code='" + pszPage +
                      "'");
    }
};

// The usable balance is the advance plus whatever the partner has paid beyond its debts. It must
// follow the user's pick of a partner, and it gives way to the stored value on a checked page.
TEST_P(MoneyPageTest, TheUsableBalanceFollowsThePartnerAndStaysReadOnly)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        AddPartner(t, "A", 100, 30);
        AddPartner(t, "B", -50, 30);
        CMoneyPageDlg* v = OpenPage(t, nullptr);
        ASSERT_NE(v, nullptr);
        CWnd* pUsable = Ctrl(*v, kMoneyUsableCtrl);
        ASSERT_NE(pUsable, nullptr);
        // Also on a new page the box is read-only before any partner.
        EXPECT_TRUE(pUsable->GetStyle() & ES_READONLY);
        // A owes 100, which leaves its advance of 30 as it is. B has a balance of -50, so 30 + 50
        // = 80 can be used. An unknown code gives zero, and picking A again shows that nothing is
        // left behind by the earlier picks.
        const struct
        {
            const char* pszPartner;
            const char* pszUsable;
        } cases[] = {{"A", "30.00"}, {"B", "80.00"}, {"NOBODY", "0.00"}, {"A", "30.00"}};
        for (const auto& c : cases)
        {
            PickPartner(*v, c.pszPartner);
            EXPECT_EQ(TextOf(*v, kMoneyUsableCtrl), c.pszUsable) << c.pszPartner;
            EXPECT_TRUE(pUsable->GetStyle() & ES_READONLY);
        }
        // A code set by the program (value 1) or a notice of another
        // control changes nothing.
        auto* pCombo = dynamic_cast<CDLLookupCombo*>(Ctrl(*v, kMoneyPartnerCtrl));
        pCombo->SetCode("B");
        v->SendMessage(WM_LOOKUPCHANGED, kMoneyPartnerCtrl, 1);
        // B would give 80.00, so the 30.00 expected below proves that neither notice made the page
        // read the balance again.
        v->SendMessage(WM_LOOKUPCHANGED, kMoneyStyleCtrl, 0);
        RunUntilIdle();
        EXPECT_EQ(TextOf(*v, kMoneyUsableCtrl), "30.00");

        // The advance box switches the usable-balance controls off and on.
        CWnd* pUse = Ctrl(*v, kMoneyUseBalanceCtrl);
        // Tick also sends the change notice, as the page reacts to the notice and not to the mark
        // alone.
        Tick(*v, kMoneyAdvanceCtrl, true);
        EXPECT_FALSE(pUsable->IsWindowEnabled());
        EXPECT_FALSE(pUse->IsWindowEnabled());
        Tick(*v, kMoneyAdvanceCtrl, false);
        EXPECT_TRUE(pUsable->IsWindowEnabled());
        EXPECT_TRUE(pUse->IsWindowEnabled());
        CloseAll();
        TakeBoxes();

        // A stored advance page is shown with them off; an ordinary one
        // with them on.
        StorePage(t, "K1", "A", 10);
        StorePage(t, "K2", "A", 10);
        Exec(CString("UPDATE ") + t.pszTable + " SET " + t.pszAdvanceField + "=1 WHERE Code='K1'");
        v = OpenPage(t, "K1");
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(Ctrl(*v, kMoneyUsableCtrl)->IsWindowEnabled());
        EXPECT_FALSE(Ctrl(*v, kMoneyUseBalanceCtrl)->IsWindowEnabled());
        // Switched off does not mean empty: the advance page still shows the partner's 30.00.
        EXPECT_EQ(TextOf(*v, kMoneyUsableCtrl), "30.00");
        CloseAll();
        v = OpenPage(t, "K2");
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(Ctrl(*v, kMoneyUseBalanceCtrl)->IsWindowEnabled());
        CloseAll();
        // A checked page stays read-only: the spend box is not switched on
        // again, and the stored balance is shown as it was saved.
        StorePage(t, "K3", "A", 10, 1);
        // 12 differs from the 30 the partner has now, so the box shows which of the two the page
        // used.
        Exec(CString("UPDATE ") + t.pszTable + " SET CurBal=12 WHERE Code='K3'");
        v = OpenPage(t, "K3");
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(Ctrl(*v, kMoneyUseBalanceCtrl)->IsWindowEnabled());
        // Compared as a number, so the test does not depend on how the stored value is formatted.
        EXPECT_EQ(std::stod(TextOf(*v, kMoneyUsableCtrl)), 12);
        CloseAll();
        EXPECT_EQ(TakeBoxes(), Strings());
    }
}

// With no amount typed, each open line is paid whole and the amount follows from the lines. The
// test goes on with the same page F1: filled when new, filled again with the advance spent, then
// turned into an advance page.
TEST_P(MoneyPageTest, AutoFillWritesOneRowPerOpenLineAndTheAmountWithThePage)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        BuildOpenLines(t);
        // A new page: the rows and the header are written at once.
        CMoneyPageDlg* v = OpenPage(t, nullptr);
        ASSERT_NE(v, nullptr);
        Type(*v, kKeyFieldCtrlId, "F1");
        PickPartner(*v, "P1");
        AutoFill(*v);
        EXPECT_EQ(TakeBoxes(), Strings());
        // M2 is open by 0 and still gets a row here. When an amount is typed, as in the next test,
        // it gets none.
        EXPECT_EQ(DetailAmounts(t, "F1"), (Strings{"100", "0", "50"}));
        EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), "150.00");
        // No save command was sent, so the stored header shows that AutoFill wrote it along with
        // the rows.
        EXPECT_EQ(HeaderAmount(t, "F1"), 150);
        EXPECT_EQ(Column(CString("SELECT Lot FROM ") + t.pszDtlTable + " WHERE " + t.pszLinkField +
                         "='F1'"),
                  (Strings{"L1", "L1", "L1"}));
        CMoneyDtlGrid* pLines = Lines(*v);
        ASSERT_NE(pLines, nullptr);
        EXPECT_EQ(pLines->GetRowCount(), 3);
        // Column total 4 is the amount; the order is quantity, subtotal, paid, open, amount.
        EXPECT_DOUBLE_EQ(pLines->GetColumnTotal(4), 150);
        // Closing afterwards asks nothing: page and rows agree.
        CloseAll();
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(HeaderAmount(t, "F1"), 150);

        // With the usable balance spent and no amount typed: 30 leaves 120,
        // 200 leaves 0; rows beyond the page the grid shows go as well.
        for (int i = 0; i < 60; ++i)
            StoreDetail(t, "F1", "OLD", "M1", "L1", 1);
        // The lines come to 150. Less 30 that is 120; an advance of 200 covers it all, and the
        // amount stops at 0 instead of going to -50.
        const struct
        {
            double dPre;
            const char* pszAmount;
        } spends[] = {{30, "120.00"}, {200, "0.00"}};
        for (const auto& s : spends)
        {
            Exec(CString("UPDATE ") + t.pszPartnerTable + " SET PreBalance=" + SqlNumber(s.dPre));
            v = OpenPage(t, "F1");
            ASSERT_NE(v, nullptr);
            Tick(*v, kMoneyUseBalanceCtrl, true);
            // The amount of the earlier fill is still in the box and would be kept as a typed one.
            // Emptying it makes AutoFill work it out again.
            Type(*v, kMoneyAmountCtrl, "");
            AutoFill(*v);
            EXPECT_EQ(DetailAmounts(t, "F1"), (Strings{"100", "0", "50"}));
            EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), s.pszAmount);
            CloseAll();
            EXPECT_EQ(TakeBoxes(), Strings());
            const CString strWhere = " WHERE Code='F1'";
            EXPECT_NE(Number(CString("SELECT IsUseCurBal FROM ") + t.pszTable + strWhere), 0);
            // The page records the whole usable balance, 200 in the second pass, not the 150 that
            // the lines could use.
            EXPECT_EQ(Number(CString("SELECT CurBal FROM ") + t.pszTable + strWhere), s.dPre);
            // The stored amount is compared as the text the database gives, so 120.00 is cut down
            // to 120 first.
            EXPECT_EQ(Text(CString("SELECT Amount FROM ") + t.pszTable + strWhere),
                      std::to_string(static_cast<int>(std::stod(s.pszAmount))));
        }

        // An advance page loses its rows and keeps its amount.
        v = OpenPage(t, "F1");
        ASSERT_NE(v, nullptr);
        // Remembered before the tick, because an advance page has no lines from which the amount
        // could be worked out again.
        const std::string strKept = TextOf(*v, kMoneyAmountCtrl);
        Tick(*v, kMoneyAdvanceCtrl, true);
        AutoFill(*v);
        EXPECT_EQ(DetailAmounts(t, "F1"), Strings());
        EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), strKept);
        CloseAll();
        EXPECT_EQ(TakeBoxes(), Strings());
        Reset();
    }
}

// A typed amount is kept: the lines are filled up to it (and the advance
// spent), and what the open lines cannot take is named as left over for
// an advance page. A page so filled checks.
TEST_P(MoneyPageTest, AutoFillFillsUpToTheTypedAmountAndKeepsIt)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        const bool bCustomer = CString(t.pszPartnerTable) == "Cust";
        BuildOpenLines(t);
        Exec(CString("UPDATE ") + t.pszPartnerTable + " SET PreBalance=30");
        // Typed amount and advance are used together: 100 + 30 = 130 pays M1 whole and 30 of M3.
        // If more is typed than is open, the rest is reported: 300 - 150 = 150, and 1,000.5 + 30 -
        // 150 = 880.50. M2 with its 0 gets no row in any of these cases.
        const struct
        {
            const char* pszTyped;
            bool bUseBalance;
            Strings lines; // by material: M1 100 open, M2 0, M3 50
            const char* pszLeftOver;
        } cases[] = {
            {"120", false, {"100", "20"}, nullptr},     {"150", false, {"100", "50"}, nullptr},
            {"100", true, {"100", "30"}, nullptr},      {"300", false, {"100", "50"}, "150.00"},
            {"1,000.5", true, {"100", "50"}, "880.50"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.pszTyped);
            CMoneyPageDlg* v = OpenPage(t, nullptr);
            ASSERT_NE(v, nullptr);
            Type(*v, kKeyFieldCtrlId, "F1");
            PickPartner(*v, "P1");
            Tick(*v, kMoneyUseBalanceCtrl, c.bUseBalance);
            Type(*v, kMoneyAmountCtrl, c.pszTyped);
            AutoFill(*v);
            Strings expected;
            // The box is expected only when something is left over; otherwise the list stays empty
            // and any box at all fails the test.
            if (c.pszLeftOver)
                expected.push_back(
                    "The open lines take 150.00; " + std::string(c.pszLeftOver) +
                    (bCustomer ? " of the amount received is left over. Enter it on an advance "
                                 "receipt."
                               : " of the amount paid is left over. Enter it on a prepayment."));
            EXPECT_EQ(TakeBoxes(), expected);
            EXPECT_EQ(DetailAmounts(t, "F1"), c.lines);
            double dTyped = 0;
            ASSERT_TRUE(ReadNumberText(c.pszTyped, dTyped));
            char szTyped[32];
            // The box shows two decimals and no thousands separator, so 1,000.5 comes back as
            // 1000.50.
            std::snprintf(szTyped, sizeof szTyped, "%.2f", dTyped);
            EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), szTyped);
            EXPECT_EQ(HeaderAmount(t, "F1"), dTyped);
            CloseAll();
            EXPECT_EQ(TakeBoxes(), Strings());
            // This is the one case where the lines, at 130, exceed the amount because of the
            // advance, so it alone goes on to be checked.
            if (std::string(c.pszTyped) == "100")
            {
                // Lines of 130 for 100 and the 30 of the advance: it checks.
                Build().Row(CString("UPDATE ") + t.pszTable + " SET " + t.pszDateField + "=?",
                            {_variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt)});
                auto* pList = Open<CFinanceListView>(t.pList);
                ASSERT_NE(pList, nullptr);
                RunListCommand(*pList, ID_LIST_CHECK);
                // The command puts up two boxes, and the second one carries the result with the
                // count.
                const Strings boxes = TakeBoxes();
                ASSERT_EQ(boxes.size(), 2u);
                EXPECT_NE(boxes[1].find("checked: 1"), std::string::npos) << boxes[1];
                // 150 owed less the 130 of the lines leaves 20, and the advance of 30 is used up.
                EXPECT_EQ(Number(CString("SELECT Balance FROM ") + t.pszPartnerTable), 20);
                EXPECT_EQ(Number(CString("SELECT PreBalance FROM ") + t.pszPartnerTable), 0);
                // Unchecking gives back the balance of 150 and the advance of 30. The cases that
                // follow count on both, and the page is deleted straight afterwards.
                RunListCommand(*pList, ID_LIST_UNCHECK);
                TakeBoxes();
                EXPECT_EQ(Number(CString("SELECT Checked FROM ") + t.pszTable), 0);
                CloseAll();
                TakeBoxes();
            }
            Exec(CString("DELETE FROM ") + t.pszDtlTable);
            Exec(CString("DELETE FROM ") + t.pszTable);
        }
        // The advance the fixture made up goes back to what its pages gave.
        Exec(CString("UPDATE ") + t.pszPartnerTable + " SET PreBalance=0");
        EXPECT_TRUE(AccountReconciles(Conn()));
        Reset();
    }
}

TEST_P(MoneyPageTest, AutoFillChangesNothingOnACheckedPageOrWithoutAPartner)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        BuildOpenLines(t);
        // A fill that goes ahead would replace this NULL, so it serves as a trace of any work done
        // before the page was turned away.
        Exec("UPDATE InOutDtl SET Payed=NULL WHERE MateCode='M2'");
        StorePage(t, "C1", "P1", 7, 1);
        StoreDetail(t, "C1", "D1", "M1", "L1", 7);
        // N1 is unchecked but names no partner, so the two pages cover the two reasons separately.
        // Each has a row of its own whose amount must survive.
        StorePage(t, "N1", "", 9);
        StoreDetail(t, "N1", "D1", "M1", "L1", 9);
        for (const char* pszPage : {"C1", "N1"})
        {
            CMoneyPageDlg* v = OpenPage(t, pszPage);
            ASSERT_NE(v, nullptr);
            const std::string strAmount = TextOf(*v, kMoneyAmountCtrl);
            AutoFill(*v);
            EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), strAmount);
            CloseAll();
        }
        // Both pages are left alone in silence, without a box.
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(DetailAmounts(t, "C1"), Strings{"7"});
        EXPECT_EQ(DetailAmounts(t, "N1"), Strings{"9"});
        // Not even the NULL fix ran.
        EXPECT_EQ(Text("SELECT Payed FROM InOutDtl WHERE MateCode='M2'"), "<null>");
        Reset();
    }
}

// The code of a checked page typed over a new page's code is refused when
// the field is left: the field and the lines get the page's own code back,
// and Auto Fill then writes the page's rows under it; the checked page
// keeps its row.
TEST_P(MoneyPageTest, ACheckedPagesCodeTypedOverANewPageNeverTakesItsRows)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        BuildOpenLines(t);
        StorePage(t, "C1", "P1", 7, 1);
        StoreDetail(t, "C1", "D1", "M1", "L1", 7);
        CMoneyPageDlg* v = OpenPage(t, nullptr);
        ASSERT_NE(v, nullptr);
        Type(*v, kKeyFieldCtrlId, "F1");
        // The notice is sent by hand, as when the field is left. The first one lets F1 stand as
        // the page's own code, and that is what the second one has to bring back after C1 is
        // refused.
        v->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
        Type(*v, kKeyFieldCtrlId, "C1");
        v->SendMessage(WM_CHECKCODEUNIQUE, 0, kKeyFieldCtrlId);
        RunUntilIdle();
        const Strings boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("'C1' exists already"), std::string::npos) << boxes[0];
        CString strShown;
        v->GetDlgItem(kKeyFieldCtrlId)->GetWindowText(strShown);
        EXPECT_EQ(strShown, "F1");
        ASSERT_NE(Lines(*v), nullptr);
        // The link value is the code that new detail rows are stored under. If it stayed at C1,
        // AutoFill would write its rows into the checked page.
        EXPECT_EQ(Lines(*v)->GetLinkValue(0), "F1");
        PickPartner(*v, "P1");
        AutoFill(*v);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(DetailAmounts(t, "F1"), (Strings{"100", "0", "50"}));
        EXPECT_EQ(DetailAmounts(t, "C1"), Strings{"7"});
        CloseAll();
        TakeBoxes();
        Reset();
    }
}

// AutoFill has to be all or nothing. The test breaks it at a later statement in each round and
// expects the old row, the stored header, the amount on the screen and the grid to be unchanged
// until a round gets through.
TEST_P(MoneyPageTest, AFailedAutoFillKeepsTheRowsAndTheHeader)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        BuildOpenLines(t);
        // No amount typed: AutoFill pays every open line.
        StorePage(t, "F1", "P1", 0);
        StoreDetail(t, "F1", "OLD", "M1", "L1", 7);
        // Each statement of AutoFill fails once in turn, until it goes
        // through.
        bool bDone = false;
        // The bound only stops an endless loop; the normal end is the first round in which k lies
        // beyond the statements that AutoFill runs.
        for (int k = 1; k < 40 && !bDone; ++k)
        {
            SCOPED_TRACE(k);
            CMoneyPageDlg* v = OpenPage(t, "F1");
            ASSERT_NE(v, nullptr);
            Connection::FailStatementAfter(k);
            AutoFill(*v);
            // Switched off before anything is looked up, because the queries below are statements
            // too and would otherwise use up or hit the planned failure.
            Connection::FailStatementAfter(0);
            // Success is read from the rows: as long as only the old 7 is there, the round has
            // failed.
            bDone = DetailAmounts(t, "F1") != Strings{"7"};
            if (!bDone)
            {
                EXPECT_EQ(HeaderAmount(t, "F1"), 0);
                EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), "0.00");
                EXPECT_EQ(Lines(*v)->GetRowCount(), 1);
            }
            // Undo leaves the rows as the last save that held left them,
            // also after a line the grid wrote since.
            if (bDone)
            {
                StoreDetail(t, "F1", "NEW", "M1", "L1", 9);
                // The row was put in behind the grid's back, so its ID is added to the lines the
                // grid believes it wrote. Undo then takes the 9 off as a line written since the
                // last save.
                CDLDBGrid::CWrittenLines written = Lines(*v)->GetWrittenLines();
                written.ids.insert(Text(CString("SELECT CAST(ID AS varchar(20)) FROM ") +
                                        t.pszDtlTable + " WHERE " + t.pszDocField + "='NEW'")
                                       .c_str());
                Lines(*v)->SetWrittenLines(written);
            }
            // After a failed round undo finds the 7 still in place. After the good one it stops at
            // 100, 0 and 50, because AutoFill counts as a save and is not undone itself.
            v->OnRestore();
            EXPECT_EQ(DetailAmounts(t, "F1"),
                      bDone ? (Strings{"100", "0", "50"}) : (Strings{"7"}));
            CloseAll();
            TakeBoxes();
        }
        // Without this a loop that failed in all its rounds would end unnoticed.
        EXPECT_TRUE(bDone);
        EXPECT_EQ(DetailAmounts(t, "F1"), (Strings{"100", "0", "50"}));
        EXPECT_EQ(HeaderAmount(t, "F1"), 150);
        Reset();
    }
}

TEST_P(MoneyPageTest, TheGridShowsEachDetailRowOnceWhenTheMaterialCameInTwoLots)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        CPageSpec spec{.checked = 1,
                       .typeCode = t.pszDocType,
                       .inStock = StockIn(t.pszDocType),
                       .outStock = StockOut(t.pszDocType)};
        // Document and material are the same in both lines, only the lot differs. A join that left
        // out the lot would match each detail row with both stock lines and show four rows instead
        // of two.
        Build()
            .Mate("M1")
            .StockPage("D1", spec)
            .StockLine("D1", "M1", "L1", 1, 10)
            .StockLine("D1", "M1", "L2", 2, 10);
        PostMoves("D1");
        StorePage(t, "F1", "", 30);
        StoreDetail(t, "F1", "D1", "M1", "L1", 10);
        StoreDetail(t, "F1", "D1", "M1", "L2", 20);
        CMoneyPageDlg* v = OpenPage(t, "F1");
        ASSERT_NE(v, nullptr);
        CMoneyDtlGrid* g = Lines(*v);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetRowCount(), 2);
        const int nQty = g->GetFieldIndex("Qty");
        EXPECT_EQ(g->GetCellText(0, g->GetFieldIndex("Lot")), "L1");
        // The detail rows were stored without a quantity, so the 1 and the 2 come from the stock
        // line of the matching lot.
        EXPECT_EQ(std::stod(g->GetCellText(0, nQty).GetString()), 1);
        EXPECT_EQ(std::stod(g->GetCellText(1, nQty).GetString()), 2);
        EXPECT_EQ(g->GetFieldCount(), 20);
        EXPECT_EQ(g->GetFieldMapCount(), 3);
        CloseAll();
        Reset();
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

// The same page goes through two routes, the list's command and the editor's own, and each must
// move the balance, the paid amounts and the checked mark there and back. Two refusals follow,
// which must leave all of this as it was.
TEST_P(MoneyPageTest, PagesAreCheckedFromTheListAndFromAnEditorWithoutAList)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        BuildOpenLines(t);
        StorePage(t, "F1", "P1", 150);
        StoreDetail(t, "F1", "D1", "M1", "L1", 100);
        StoreDetail(t, "F1", "D1", "M3", "L1", 50);
        // Kept as query texts and not as values, since they are run again after each step.
        const CString strBalance =
            CString("SELECT Balance FROM ") + t.pszPartnerTable + " WHERE Code='P1'";
        const CString strPayed = "SELECT Payed FROM InOutDtl WHERE MateCode='M1'";
        const CString strChecked =
            CString("SELECT Checked FROM ") + t.pszTable + " WHERE Code='F1'";

        auto* pList = Open<CFinanceListView>(t.pList);
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        EXPECT_EQ(Number(strChecked), 1);
        EXPECT_EQ(Number(strBalance), 0);
        EXPECT_EQ(Number(strPayed), 100);
        // Exactly one journal row for the page, although it has two lines.
        EXPECT_EQ(Number(CString("SELECT COUNT(*) FROM ") + t.pszJournal + " WHERE PageCode='F1'"),
                  1);
        EXPECT_TRUE(AccountReconciles(Conn()));
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(Number(strChecked), 0);
        EXPECT_EQ(Number(strBalance), 150);
        EXPECT_EQ(Number(strPayed), 0);
        CloseAll();
        TakeBoxes();

        // An editor opened by itself checks through its own routine.
        CMoneyPageDlg* v = OpenPage(t, "F1");
        ASSERT_NE(v, nullptr);
        // Just opening the page must not mark it as changed.
        EXPECT_FALSE(v->IsRecordModified());
        // The answer has to be waiting before the command is sent, because the question comes up
        // while the message is still being handled.
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Number(strChecked), 1);
        EXPECT_EQ(Number(strBalance), 0);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), (Strings{"Check this page? A checked page can't be edited.",
                                        "Uncheck this page? It can then be edited again."}));
        EXPECT_EQ(Number(strChecked), 0);
        EXPECT_EQ(Number(strBalance), 150);

        // A detail sum unequal to the amount is refused and rolled back.
        Exec(CString("UPDATE ") + t.pszTable + " SET Amount=149");
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Number(strChecked), 0);
        EXPECT_EQ(Number(strBalance), 150);
        EXPECT_EQ(Number(strPayed), 0);
        bool bRefused = false;
        // The message is searched for among all the boxes, as the question itself is recorded too.
        // The opening word depends on the twin.
        for (const std::string& box : TakeBoxes())
            if (box.find(std::string(CString(t.pszTable) == "Gathering" ? "Receipt" : "Payment") +
                         " F1: its lines pay more than the amount") != std::string::npos)
                bRefused = true;
        EXPECT_TRUE(bRefused);

        // An advance page with rows is refused.
        Exec(CString("UPDATE ") + t.pszTable + " SET Amount=150, " + t.pszAdvanceField + "=1");
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(Number(strChecked), 0);
        EXPECT_EQ(Number(strBalance), 150);
        const Strings boxes = TakeBoxes();
        EXPECT_FALSE(boxes.empty());
        CloseAll();
        EXPECT_TRUE(AccountReconciles(Conn()));
        Reset();
    }
}

TEST_P(MoneyPageTest, PickingAnotherPartnerTakesOffTheLinesOfOtherPartnersDocuments)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        // F1 was saved for P1 paying D1; a second row names P2's D2.
        BuildOpenLines(t);
        AddPartner(t, "P2", 40);
        AddDocument(t, "D2", t.pszDocType, "P2");
        Build().StockLine("D2", "M1", "L1", 1, 40);
        PostMoves("D2");
        AddJournalRow(t, "P2", "D2", 40, 0, 40);
        // The amount covers both rows, 100 + 40, so the page agrees with itself before the partner
        // changes.
        StorePage(t, "F1", "P1", 140);
        StoreDetail(t, "F1", "D1", "M1", "L1", 100);
        StoreDetail(t, "F1", "D2", "M1", "L1", 40);
        CMoneyPageDlg* v = OpenPage(t, "F1");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Lines(*v)->GetRowCount(), 2);
        PickPartner(*v, "P2");
        // As the user's pick from the list marks it.
        dynamic_cast<CDLLookupCombo*>(Ctrl(*v, kMoneyPartnerCtrl))->SetModified(1);
        EXPECT_TRUE(v->IsRecordModified());
        ASSERT_NE(v->Save(), 0);
        EXPECT_EQ(TakeBoxes(), Strings());
        const CString strDocs = CString("SELECT ") + t.pszDocField + " FROM " + t.pszDtlTable +
                                " WHERE " + t.pszLinkField + "='F1'";
        EXPECT_EQ(Column(strDocs), Strings{"D2"});
        EXPECT_EQ(Text(CString("SELECT ") + t.pszPartnerField + " FROM " + t.pszTable), "P2");
        // The page now pays only what P2 owes.
        Exec(CString("UPDATE ") + t.pszTable + " SET Amount=40");
        CloseAll();
        v = OpenPage(t, "F1");
        ASSERT_NE(v, nullptr);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(TakeBoxes(), Strings{"Check this page? A checked page can't be edited."});
        EXPECT_EQ(Number(CString("SELECT Checked FROM ") + t.pszTable + " WHERE Code='F1'"), 1);
        // P2 owed the 40 of D2 and is now settled.
        EXPECT_EQ(Number(CString("SELECT Balance FROM ") + t.pszPartnerTable + " WHERE Code='P2'"),
                  0);
        CloseAll();
        EXPECT_TRUE(AccountReconciles(Conn()));
        Reset();
    }
}

TEST_P(MoneyPageTest, AutoFillSetsOffReturnsAndPaysWhatThePartnerOwes)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        const bool bCustomer = CString(t.pszPartnerTable) == "Cust";
        // P1 owes 200: document D1 of 250 less return R1 of 50. A transfer
        // X1 and a quick page Q1 paid in cash owe nothing.
        AddPartner(t, "P1", 200);
        Build().Mate("M1");
        AddDocument(t, "D1", t.pszDocType, "P1");
        // The codes for the return and the quick page depend on the side: 32 and 4096 for a
        // customer, 64 and 8192 for a supplier. The transfer is type 4 for both.
        AddDocument(t, "R1", bCustomer ? "32" : "64", "P1");
        AddDocument(t, "X1", "4", "P1");
        AddDocument(t, "Q1", bCustomer ? "4096" : "8192", "P1");
        Exec("UPDATE InOut SET IsCashPay=1 WHERE Code='Q1'");
        Build()
            .StockLine("D1", "M1", "L1", 5, 50)
            .StockLine("R1", "M1", "L1", 1, 50)
            .StockLine("X1", "M1", "L1", 1, 10)
            .StockLine("Q1", "M1", "L1", 1, 20);
        // All four documents move goods, including the two that owe nothing, so all four need
        // their stock moves for the account to reconcile.
        for (const char* pszCode : {"D1", "R1", "X1", "Q1"})
            PostMoves(pszCode);
        // Only D1 and R1 reach the journal: 250 in, then 50 out, which leaves the 200 given to the
        // partner.
        AddJournalRow(t, "P1", "D1", 250, 0, 250);
        AddJournalRow(t, "P1", "R1", 0, 50, 200);
        // Checked before the editor opens, so that a mistake in the fixture is not taken for one
        // of AutoFill.
        EXPECT_TRUE(AccountReconciles(Conn()));

        CMoneyPageDlg* v = OpenPage(t, nullptr);
        ASSERT_NE(v, nullptr);
        Type(*v, kKeyFieldCtrlId, "F1");
        PickPartner(*v, "P1");
        AutoFill(*v);
        EXPECT_EQ(TakeBoxes(), Strings());
        EXPECT_EQ(
            Column(CString("SELECT ") + t.pszDocField + " FROM " + t.pszDtlTable + " ORDER BY ID"),
            (Strings{"D1", "R1"}));
        // The return's stock line is stored as a positive 1 x 50; it turns negative only in the
        // page's row. 250 - 50 gives the amount of 200.
        EXPECT_EQ(Column(CString("SELECT Amount FROM ") + t.pszDtlTable + " ORDER BY ID"),
                  (Strings{"250", "-50"}));
        EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), "200.00");
        // The grid's totals count the return negative, as the page does:
        // quantity 5 - 1; subtotal, open amount and amount 250 - 50.
        CMoneyDtlGrid* pLines = Lines(*v);
        ASSERT_NE(pLines, nullptr);
        const double totals[] = {4, 200, 0, 200, 200}; // Qty, SubTotal, Payed, NotPayed, Amount
        for (int n = 0; n < 5; ++n)
            EXPECT_DOUBLE_EQ(pLines->GetColumnTotal(n), totals[n]) << n;
        CloseAll();
        EXPECT_EQ(TakeBoxes(), Strings());
        // Opened again, the amount shows as AutoFill showed it, and no
        // line shows a negative zero.
        v = OpenPage(t, "F1");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), "200.00");
        // Row 1 is the return. Its paid amount is 0 and takes the negative sign of returns, which
        // could show as -0.00.
        EXPECT_EQ(Lines(*v)->GetCellText(1, Lines(*v)->GetFieldIndex("Payed")), "0.00");
        CloseAll();
        EXPECT_EQ(TakeBoxes(), Strings());

        // Checked, the page leaves the partner at 0 with both lines settled.
        Build().Row(CString("UPDATE ") + t.pszTable + " SET " + t.pszDateField + "=?",
                    {_variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt)});
        auto* pList = Open<CFinanceListView>(t.pList);
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        const Strings boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[1].find("checked: 1"), std::string::npos) << boxes[1];
        EXPECT_EQ(Number(CString("SELECT Checked FROM ") + t.pszTable), 1);
        EXPECT_EQ(Number(CString("SELECT Balance FROM ") + t.pszPartnerTable), 0);
        // In the order the lines were stored: D1, R1, X1, Q1. The return is settled with a
        // positive 50, although the page pays -50 for it, and the last two are not touched.
        EXPECT_EQ(Column("SELECT Payed FROM InOutDtl ORDER BY ID"),
                  (Strings{"250", "50", "0", "0"}));
        EXPECT_TRUE(AccountReconciles(Conn()));
        CloseAll();
        TakeBoxes();
        Reset();
    }
}

TEST_P(MoneyPageTest, TheListsShowTheirColumnsAndAlignTheAmount)
{
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        auto* pList = Open<CFinanceListView>(t.pList);
        ASSERT_NE(pList, nullptr);
        CDLDBGrid& g = *pList->GetGrid();
        ASSERT_EQ(g.GetFieldCount(), 7);
        EXPECT_EQ(g.GetFieldName(0), "Checked");
        EXPECT_EQ(g.GetFieldName(5), "Amount");
        // The twins differ here: the receipt list has format 1 for the amount and the payment list
        // 0, as given in the twin's row.
        EXPECT_EQ(g.GetFieldInfo(5).FieldFormat, t.nAmountAlign);
        EXPECT_EQ(g.GetFieldInfo(0).FieldFormat, 2);
        // Column 1 is the key, next to the checked mark in column 0.
        EXPECT_EQ(g.GetKeyColumn(), 1);
        EXPECT_EQ(g.TableName, t.pszTable);
        EXPECT_EQ(g.EditorClass, t.pEditor);
        EXPECT_EQ(pList->m_nAllowmentNo, std::string(t.pszName) == "receipt" ? 40 : 41);
        CloseAll();
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(MoneyPageTest, WithoutAStoredLayoutTheDefaultHeaderFillsWithoutTheBalanceControls)
{
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    Exec("DELETE FROM Form_37");
    Exec("DELETE FROM Form_38");
    for (const MoneyTwin& t : MoneyTwins())
    {
        SCOPED_TRACE(t.pszName);
        BuildOpenLines(t);
        // An advance is there on purpose. If the page spent it without showing the controls, the
        // amount below would be 120 and not 150.
        Exec(CString("UPDATE ") + t.pszPartnerTable + " SET PreBalance=30");
        CMoneyPageDlg* v = OpenPage(t, nullptr);
        ASSERT_NE(v, nullptr);
        // The count is compared as well as the numbers, so an extra field in the default header
        // fails the test just as a missing one does.
        const std::vector<int> ids = {248, 252, 253, 263, 267, 266, 249, 271, 201};
        ASSERT_EQ(v->GetDbObjectCount(), static_cast<int>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_NE(v->FindDbObjectByID(ids[i]), nullptr) << ids[i];
        EXPECT_EQ(v->FindDbObjectByID(253)->ExtWidth, 650);
        EXPECT_EQ(v->FindDbObjectByID(263)->ExtWidth, 650);
        EXPECT_TRUE(v->FindDbObjectByID(266)->GetCtrlWnd()->IsKindOf(RUNTIME_CLASS(CReadOnlyEdit)));
        CDbObject* pButton = v->FindDbObjectByID(271);
        // The button's pixels were made percentages when the header was
        // built, before the view had its size (800 x 560 then).
        EXPECT_EQ(pButton->X1, "87.5000%");
        // 700 of 800 pixels across make 87.5 percent, and 87 of 560 down make 15.5357 percent.
        EXPECT_EQ(pButton->Y2, "15.5357%");
        EXPECT_EQ(TextOf(*v, 271), "Auto Fill");
        EXPECT_EQ(v->GetSubPageCount(), 1);
        // No advance box, no spend box, no usable balance: the lines fill
        // the page at their whole open amount.
        Type(*v, kKeyFieldCtrlId, "F1");
        PickPartner(*v, "P1");
        AutoFill(*v);
        EXPECT_EQ(DetailAmounts(t, "F1"), (Strings{"100", "0", "50"}));
        EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), "150.00");
        EXPECT_EQ(HeaderAmount(t, "F1"), 150);
        CloseAll();
        EXPECT_EQ(TakeBoxes(), Strings());
        Reset();
    }
}

// Works on a bare grid without an account, hence a plain TEST that runs once and not per provider.
TEST(FinanceGridKey, GetKeyColumnFindsKeyFieldZeroByNameWithoutRegardToCase)
{
    const struct
    {
        // Code is the second field added, so its index is 1 in either spelling. A list without a
        // key field and a name that matches no field both give -1.
        const char* pszKey; // null: no key field
        int nExpected;
    } cases[] = {{nullptr, -1}, {"code", 1}, {"CODE", 1}, {"Nothing", -1}};
    for (const auto& c : cases)
    {
        // A new grid for each case, so that no key name stays in the list from the case before.
        CDLGrid g;
        g.AddField("ID", "ID", GridFieldNumber, 30, 1, "", 0, 0, 0, nullptr, "");
        g.AddField("Code", "Code", GridFieldString, 75, 0, "", 0, 0, 0, nullptr, "");
        if (c.pszKey) g.KeyFieldList.Add(c.pszKey);
        EXPECT_EQ(g.GetKeyColumn(), c.nExpected) << (c.pszKey ? c.pszKey : "<none>");
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(MoneyPageTest);
