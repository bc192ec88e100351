// The receipt editor after AutoFill, in English and in Chinese, with the
// stored layout and the default header, and the opening-balance editor, as
// pictures to look at.
#include "FinanceTest.h"

#include "account/CreateMDB.h"
#include "common/DateText.h"
#include "common/business/Statement.h"
#include "modules/finance/FinanceDueLists.h"
#include "modules/finance/StatementViews.h"
#include "ui/controls/DateTimeMC.h"

namespace
{

// Sets up small accounts, opens the finance windows on them and saves the main frame as PNG
// pictures, with a few amounts asserted on the way. Each test writes its rows first, then sets a
// language, closes the open windows and opens them again, so that each picture shows windows built
// in that language. Both tests end by going back to code page 437, closing the windows and
// emptying the list of message boxes.
class FinancePictureTest : public FinanceTest
{
};

TEST_P(FinancePictureTest, TheReceiptEditorAfterAutoFillAndTheOpeningBalanceEditor)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    Build().Cust("C1", 400).Mate("M1", {.name = "螺栓 M8"}).Mate("M2", {.name = "Washer"});
    Exec("UPDATE Cust SET Name='Huaxin Trading', PreBalance=30");
    Build().StockPage("D1", {.checked = 1, .typeCode = "2", .custCode = "C1"})
        .StockLine("D1", "M1", "L1", 12, 2.5)
        .StockLine("D1", "M2", "L1", 100, 0.4);
    Build().Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Notes) VALUES('R1', ?, "
                "'C1', 'Cash at the counter')",
                {_variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt)});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    // The stored layout has to come first: the default pass deletes the rows of Form_37, and
    // nothing in this test puts them back.
    for (const char* pszLayout : {"stored", "default"})
    {
        if (std::string(pszLayout) == "default") Exec("DELETE FROM Form_37");
        for (int nCodePage : {437, 936})
        {
            GetLangTable().SetLanguage(nCodePage, FALSE);
            CloseAll();
            CMoneyPageDlg* v = OpenPage(MoneyTwins()[0], "R1");
            ASSERT_NE(v, nullptr);
            AutoFill(*v);
            // The two lines are open by 12 x 2.5 = 30 and 100 x 0.4 = 40, which makes 70. The
            // customer's advance of 30 takes nothing off, because the page does not ask to spend
            // it. Later passes fill the same page R1 again and must arrive at the same amount.
            EXPECT_EQ(TextOf(*v, kMoneyAmountCtrl), "70.00");
            Picture(*m_pFrame, std::string("receipt-") + pszLayout +
                                   (nCodePage == 936 ? "-chs.png" : "-eng.png"));
        }
    }
    Build().Supp("S1").Supp("S2");
    Build().Row("INSERT INTO PayInit(Code, InitDate, Notes) VALUES('I1', ?, 'Opening')",
                {_variant_t::FromDate(COleDateTime(2004, 1, 1, 0, 0, 0).m_dt)});
    // One positive and one negative balance, so that the picture shows both signs in the grid.
    Exec("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance) VALUES('I1', 'S1', 1250)");
    Exec("INSERT INTO PayInitDtl(PayInitCode, SuppCode, Balance) VALUES('I1', 'S2', -80)");
    Build().Row("INSERT INTO RevInit(Code, InitDate) VALUES('I1', ?)",
                {_variant_t::FromDate(COleDateTime(2004, 1, 1, 0, 0, 0).m_dt)});
    Exec("INSERT INTO RevInitDtl(RevInitCode, CustCode, Balance, DtlNotes) VALUES('I1', 'C1', "
         "400, 'From the old books')");
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        CloseAll();
        ASSERT_NE(Open<COpeningBalanceDlg>(RUNTIME_CLASS(CPayInitDlg), "Pay Initial", "I1"),
                  nullptr);
        Picture(*m_pFrame, nCodePage == 936 ? "pay-initial-chs.png" : "pay-initial-eng.png");
    }
    // The language is still 936 from the last pass of the loop, which is why the picture's name
    // ends in chs. The layout goes only now, after the pictures that come before it.
    Exec("DELETE FROM Form_33");
    CloseAll();
    ASSERT_NE(Open<COpeningBalanceDlg>(RUNTIME_CLASS(CRevInitDlg), "Rev Initial", "I1"), nullptr);
    Picture(*m_pFrame, "rev-initial-default-chs.png");
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
    TakeBoxes();
}

TEST_P(FinancePictureTest, TheStatementAfterQueryAndTheOverdueReceivableList)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    ASSERT_TRUE(OpenStatementTables(App().GetDatabase()));
    Build().Cust("C1").Mate("M1", {.name = "螺栓 M8"}).Mate("M2", {.name = "Washer"});
    Exec("UPDATE Cust SET Name='Huaxin Trading'");
    // Each balance continues the one before, starting from the opening of 1,250: plus 30 gives
    // 1,280, less 1,000 gives 280, plus 40 gives 320. The amounts in are quantity times price, and
    // GA-7 takes money in without any material.
    const struct
    {
        int nDay;
        const char* pszPage;
        const char* pszMate;
        double dQty, dPrice, dIn, dOut, dBalance;
    } rows[] = {{3, "SO-101", "M1", 12, 2.5, 30, 0, 1280},
                {10, "GA-7", "", 0, 0, 0, 1000, 280},
                {17, "SO-115", "M2", 100, 0.4, 40, 0, 320}};
    // What C1 owed before March: its opening of 1,250.
    Build().Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, InportQty, Balance, Notes) "
                "VALUES(?, 'C1', 'OB-C1', 1250, 1250, '')",
                {_variant_t::FromDate(COleDateTime(2024, 2, 20, 0, 0, 0).m_dt)});
    for (const auto& r : rows)
        Build().Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, MateCode, Qty, Price, "
                    "InportQty, OutportQty, Balance, Notes) VALUES(?, 'C1', ?, ?, ?, ?, ?, ?, ?, "
                    "'')",
                    {_variant_t::FromDate(COleDateTime(2024, 3, r.nDay, 0, 0, 0).m_dt), r.pszPage,
                     r.pszMate, r.dQty, r.dPrice, r.dIn, r.dOut, r.dBalance});
    // The two stock pages carry the codes of the journal rows above and the same quantities and
    // prices. The overdue list is fed from these pages, the statement from the journal.
    Build().StockPage("SO-101", {.checked = 1, .typeCode = "2", .custCode = "C1"})
        .StockLine("SO-101", "M1", "L1", 12, 2.5)
        .StockPage("SO-115", {.checked = 1, .typeCode = "2", .custCode = "C1"})
        .StockLine("SO-115", "M2", "L1", 100, 0.4);
    // There is no WHERE, so both pages fall due five days before the day of the run and are
    // overdue whenever the test runs.
    Exec("UPDATE InOut SET LastPayDate='" + DateTextFromToday(-5) + "'");
    // SO-101 is paid in part: 10 of its 30, so 20 stay open, beside the whole 40 of SO-115.
    Exec("UPDATE InOutDtl SET Payed=10 WHERE InOutCode='SO-101'");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        CloseAll();
        const StatementTables tables = {"RevAccTrans", "RevDate", "RevAccList"};
        const StatementKey key[] = {{"CustCode", "Code", "C1"}};
        // Built here without a date range of its own; March is set afterwards in the window's two
        // date boxes and applied by the query command.
        ASSERT_TRUE(BuildStatement(tables, key, COleDateTime(), COleDateTime()));
        auto* v = Open<CRevAccList>(RUNTIME_CLASS(CRevAccList), nullptr, "C1");
        ASSERT_NE(v, nullptr);
        dynamic_cast<CDateTimeMC*>(v->GetDlgItem(kAccBeginDateId))->SetDateText("2024-03-01");
        dynamic_cast<CDateTimeMC*>(v->GetDlgItem(kAccEndDateId))->SetDateText("2024-03-31");
        v->SendMessage(WM_COMMAND, kAccQueryId);
        RunUntilIdle();
        // Only the opening of 20 February lies before 1 March, so the balance brought forward is
        // 1,250.00.
        EXPECT_EQ(TextOf(*v, kAccBalBeforeId), "1,250.00");
        Picture(*m_pFrame, "statement" + suffix);
        CloseAll();
        ASSERT_NE(Open<CFinDueListView>(RUNTIME_CLASS(CRevOutdateView)), nullptr);
        Picture(*m_pFrame, "outdate-receivable" + suffix);
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
    TakeBoxes();
}

} // namespace

FAB_BUSINESS_PROVIDERS(FinancePictureTest);
