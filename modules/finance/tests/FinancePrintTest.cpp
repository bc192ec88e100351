// The four finance lists print through their built-in templates, and the
// receipt and payment pages through theirs with the amount in capital
// numerals.
#include "FinanceTest.h"

#include "account/CreateMDB.h"
#include "common/DateText.h"
#include "common/business/Statement.h"
#include "lists/ListViewShared.h"
#include "modules/finance/FinanceDueLists.h"
#include "modules/finance/StatementViews.h"
#include "ui/controls/DateTimeMC.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"
#include "testing/report_print/PdfText.h"

namespace
{

using Strings = std::vector<std::string>;

// Prints finance windows to PDF and looks for the expected words in the text of the result. For
// each window the built-in English template is stored first, then the window is opened and
// printed, and the PDF, named after the window's class or the statement, is read back. Tables of
// cases drive the lists and pages, while the statement has a journal of its own. A message box
// during printing fails the test, and the windows are closed between cases.
class FinancePrintTest : public FinanceTest
{
protected:
};

TEST_P(FinancePrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    Build().Cust("C1").Supp("S1");
    Exec("UPDATE Cust SET Name='Huaxin Trading'");
    Exec("UPDATE Supp SET Name='Delta Metals'");
    const _variant_t date = _variant_t::FromDate(COleDateTime(2004, 1, 15, 0, 0, 0).m_dt);
    Build()
        .Row("INSERT INTO Gathering(Code, GatheringDate, CustCode, Amount) VALUES('G1', ?, 'C1', "
             "130)",
             {date})
        .Row("INSERT INTO Payment(Code, PaymentDate, SuppCode, Amount) VALUES('Y1', ?, 'S1', 120)",
             {date})
        .Row("INSERT INTO RevInit(Code, InitDate, Notes) VALUES('RI1', ?, 'Opening of C1')", {date})
        .Row("INSERT INTO PayInit(Code, InitDate, Notes) VALUES('PI1', ?, 'Opening of S1')",
             {date});
    // The page fields are null for the two opening-balance lists, for which only the list is
    // printed. For a receipt or payment, pszPage serves twice: as the name of the template and as
    // the title the editor is opened with.
    const struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        std::vector<std::string> words;
        const CRuntimeClass* pPage;
        const char* pszPage;
        const char* pszCode;
        const char* pszAmount; // the page's amount under its lines
    } prints[] = {
        {RUNTIME_CLASS(CGatheringView), "Gathering List", {"G1", "Huaxin Trading", "130.00"},
         RUNTIME_CLASS(CGatheringDlg), "Gathering", "G1", "130.00"},
        {RUNTIME_CLASS(CPaymentView), "Payment List", {"Y1", "Delta Metals", "120.00"},
         RUNTIME_CLASS(CPaymentDlg), "Payment", "Y1", "120.00"},
        {RUNTIME_CLASS(CRevInitView), "RevAcc Initial List", {"RI1", "Opening of C1"}, nullptr,
         nullptr, nullptr, nullptr},
        {RUNTIME_CLASS(CPayInitView), "PayAcc Initial List", {"PI1", "Opening of S1"}, nullptr,
         nullptr, nullptr, nullptr},
    };
    for (const auto& p : prints)
    {
        SCOPED_TRACE(p.pszTemplate);
        // The template has to be in the account before the print command runs; each case stores
        // its own.
        StoreBuiltInTemplate("eng", p.pszTemplate);
        auto* pList = Open<CDLTreeListView>(p.pList);
        ASSERT_NE(pList, nullptr);
        const std::string listPdf = std::string(p.pList->m_lpszClassName) + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File(listPdf));
        // The words cover the code, and either the partner's name and the amount with two decimals
        // or the notes. The name comes from the partner's table, since the page row stores just
        // the code C1 or S1.
        for (const std::string& word : p.words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
        EXPECT_EQ(TakeBoxes(), Strings());
        if (p.pPage)
        {
            StoreBuiltInTemplate("eng", p.pszPage);
            auto* v = Open<CMoneyPageDlg>(p.pPage, p.pszPage, p.pszCode);
            ASSERT_NE(v, nullptr);
            const std::string pagePdf = std::string(p.pPage->m_lpszClassName) + ".pdf";
            EXPECT_EQ(PrintToPdf(*v, pagePdf).size(), 1u);
            const std::string page = PdfText(m_files.File(pagePdf));
            EXPECT_NE(page.find(p.pszCode), std::string::npos) << page;
            // The English template prints the amount in digits, not in
            // Chinese capital numerals.
            EXPECT_NE(page.find(p.pszAmount), std::string::npos) << page;
            // The Chinese ending of a whole amount must be absent; finding it would mean that the
            // amount was printed in capital numerals.
            EXPECT_EQ(page.find("元整"), std::string::npos) << page;
            EXPECT_EQ(TakeBoxes(), Strings());
        }
        CloseAll();
    }
}

TEST_P(FinancePrintTest, TheDueListsAndTheStatementPrintThroughTheirTemplates)
{
    Build().Cust("C1").Supp("S1").Mate("M1", {.name = "Bolt"});
    Exec("UPDATE Cust SET Name='Huaxin Trading'");
    Exec("UPDATE Supp SET Name='Delta Metals'");
    // The window for lines due soon is two days on both sides. R-SOON falls due in one day, inside
    // it, and P-SOON in two days, right on its edge, so the last day has to count as well.
    Exec("UPDATE UserInfo SET Rev_Recent_Days=2, Pay_Recent_Days=2");
    // One open line per side and window; each list prints only its own.
    const struct
    {
        const char* pszCode;
        const char* pszType;
        int nDay;
    } lines[] = {{"R-OUT", "2", -1}, {"R-TODAY", "2", 0}, {"R-SOON", "2", 1},
                 {"P-OUT", "1", -3}, {"P-TODAY", "1", 0}, {"P-SOON", "1", 2}};
    // Each document names both the customer and the supplier, so only its type can decide the
    // side: 2 is listed as receivable and 1 as payable.
    for (const auto& l : lines)
    {
        Build()
            .StockPage(l.pszCode,
                       {.checked = 1, .typeCode = l.pszType, .custCode = "C1", .suppCode = "S1"})
            .StockLine(l.pszCode, "M1", "L1", 10, 5);
        // The due date is counted from today, because the lists compare with the current day. The
        // WHERE keeps the dates of the documents made in earlier passes.
        Exec(CString("UPDATE InOut SET LastPayDate='") + DateTextFromToday(l.nDay) +
             "' WHERE Code='" + l.pszCode + "'");
    }
    const struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        const char* pszCode;
        const char* pszPartner;
    } prints[] = {
        {RUNTIME_CLASS(CRevOutdateView), "Outdate Receivable List", "R-OUT", "Huaxin Trading"},
        {RUNTIME_CLASS(CRevTodayView), "Today Receivable List", "R-TODAY", "Huaxin Trading"},
        {RUNTIME_CLASS(CRevRecentView), "X days Receivable List", "R-SOON", "Huaxin Trading"},
        {RUNTIME_CLASS(CPayOutdateView), "Outdate Payable List", "P-OUT", "Delta Metals"},
        {RUNTIME_CLASS(CPayTodayView), "Today Payable List", "P-TODAY", "Delta Metals"},
        {RUNTIME_CLASS(CPayRecentView), "X days Payable List", "P-SOON", "Delta Metals"},
    };
    for (const auto& p : prints)
    {
        SCOPED_TRACE(p.pszTemplate);
        StoreBuiltInTemplate("eng", p.pszTemplate);
        auto* pList = Open<CDLTreeListView>(p.pList);
        ASSERT_NE(pList, nullptr);
        const std::string pdf = std::string(p.pList->m_lpszClassName) + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, pdf, ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File(pdf));
        // Both directions are tested at once: the list's own code must be found, and each of the
        // other five must be missing. A list that takes in a neighbouring day or the other side
        // fails here.
        for (const auto& l : lines)
            EXPECT_EQ(text.find(l.pszCode) != std::string::npos,
                      std::string(l.pszCode) == p.pszCode)
                << l.pszCode << "\n" << text;
        EXPECT_NE(text.find(p.pszPartner), std::string::npos) << text;
        // Each document has one line of 10 at 5, so 50.00 is open.
        EXPECT_NE(text.find("50.00"), std::string::npos) << text;
        EXPECT_EQ(TakeBoxes(), Strings());
        CloseAll();
    }

    // The statement prints this connection's row and the journal's rows.
    ASSERT_TRUE(OpenStatementTables(App().GetDatabase()));
    CTime first, last;
    GetThisMonthRange(first, last);
    // The time of day is dropped, so that the rows and the start of the range carry exactly the
    // same date value.
    const COleDateTime day(first.GetYear(), first.GetMonth(), first.GetDay(), 0, 0, 0);
    // SO-78, typed after SO-77 but dated the day before the range, comes
    // first by date: the printed running balance follows the dates (SO-77
    // reads 401.50, not the 321.50 it was written with).
    const COleDateTime dayBefore = day - COleDateTimeSpan(1, 0, 0, 0);
    // By date the balance runs 80 after SO-78, 80 + 321.5 = 401.5 after SO-77 and 411.5 after
    // SO-79. As stored, SO-77 has 321.5 and SO-78 has 401.5, so the printed figures show whether
    // the balance was worked out again.
    Build()
        .Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, InportQty, Balance) "
             "VALUES(?, 'C1', 'SO-77', 321.5, 321.5)",
             {_variant_t::FromDate(day.m_dt)})
        .Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, InportQty, Balance) "
             "VALUES(?, 'C1', 'SO-78', 80, 401.5)",
             {_variant_t::FromDate(dayBefore.m_dt)})
        .Row("INSERT INTO RevAccTrans(RevDate, CustCode, PageCode, InportQty, Balance) "
             "VALUES(?, 'C1', 'SO-79', 10, 411.5)",
             {_variant_t::FromDate(day.m_dt)});
    const StatementTables tables = {"RevAccTrans", "RevDate", "RevAccList"};
    const StatementKey key[] = {{"CustCode", "Code", "C1"}};
    // The statement's rows are built before the window opens, this time with the month as the
    // range, and the window prints them without a query.
    ASSERT_TRUE(BuildStatement(tables, key, day,
                               COleDateTime(last.GetYear(), last.GetMonth(), last.GetDay(), 0, 0, 0)));
    StoreBuiltInTemplate("eng", "Cust Rev Trans");
    auto* v = Open<CRevAccList>(RUNTIME_CLASS(CRevAccList), nullptr, "C1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(PrintToPdf(*v, "statement.pdf").size(), 1u);
    const std::string text = PdfText(m_files.File("statement.pdf"));
    // This is the amount that SO-77 brings in; it stays as stored, only the running balance
    // changes.
    EXPECT_NE(text.find("321.5"), std::string::npos) << text;
    // SO-78 also stores 401.5, but the next check proves that its row is not printed, so the
    // figure has to come from SO-77.
    EXPECT_NE(text.find("401.50"), std::string::npos) << "SO-77's running balance\n" << text;
    EXPECT_EQ(text.find("SO-78"), std::string::npos) << "dated before the range\n" << text;
    // SO-77 and SO-79 share one date, and between them the order in which they were entered holds.
    EXPECT_LT(text.find("SO-77"), text.find("SO-79")) << text;
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

// Tests written with TEST_P run only when the suite is instantiated with parameters, so a new
// suite needs such a line too.
FAB_BUSINESS_PROVIDERS(FinancePrintTest);
