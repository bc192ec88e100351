// A finance page printed through the built-in template of its form title,
// taken from the program folder into the account as a new account holds
// it: a customer receipt with two lines, filtered by its code as its editor
// prints it, comes out on one page with its lines, its totals and its
// amount in capital numerals, in English and in Chinese.
#include "DialogTestSupport.h"
#include "PrintTestSupport.h"

#include "common/LanguageTable.h"
#include "platform/host/headless/HeadlessHost.h"
#include "report/model/CapitalNumerals.h"
#include "report/print/RptPrintView.h"
#include "testing/fixtures/BusinessFixture.h"
#include "testing/main_window/StandInMainWindow.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/BuiltInTemplate.h"
#include "testing/report_print/DialogPrint.h"
#include "testing/report_print/PdfText.h"
#include "ui/frames/MultiViewFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

void RegisterFrameworkResources();

namespace
{

class FinancePageTemplateTest : public BusinessTest
{
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        static const bool registered = (RegisterFrameworkResources(), true);
        (void)registered;
        m_pFrame = new CMultiViewFrame;
        ASSERT_NE(OpenStandInMainWindow(m_app, *m_pFrame, CRect(0, 0, 900, 700)), nullptr);
        ASSERT_NE(m_pFrame->ActiveView(RUNTIME_CLASS(CStandInBackView), "Gathering List"), nullptr);
        RunUntilIdle();
        TakeBoxes();
    }
    void TearDown() override
    {
        if (m_pFrame) CloseStandInMainWindow(m_app, m_pFrame);
        BusinessTest::TearDown();
    }

    // Prints the page through the print view as an editor does, into
    // path; the print view's message boxes.
    std::vector<std::string> PrintPage(const char* pszTitle, const char* pszFilter,
                                       const std::string& path)
    {
        auto* pView = static_cast<CRptPrintView*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CRptPrintView), "Print"));
        EXPECT_NE(pView, nullptr);
        if (!pView) return {};
        pView->ShowWindow(SW_HIDE);
        RunUntilIdle();
        EXPECT_TRUE(pView->LoadReport(pszTitle, pszFilter, "", FALSE));
        PrintThroughDialog(m_dialogs, *pView, path);
        return TakeBoxes();
    }

    // How often the word stands in the text.
    static int CountIn(const std::string& text, const std::string& word)
    {
        int n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    }
    // The first line of the text that holds the word; empty without one.
    static std::string LineWith(const std::string& text, const std::string& word)
    {
        const size_t at = text.find(word);
        if (at == std::string::npos) return std::string();
        const size_t begin = text.rfind('\n', at);
        const size_t end = text.find('\n', at);
        return text.substr(begin == std::string::npos ? 0 : begin + 1,
                           end == std::string::npos
                               ? std::string::npos
                               : end - (begin == std::string::npos ? 0 : begin + 1));
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CDialogScript m_dialogs;
    printtest::NoScheduler m_noPrinter{"/nonexistent/fab-no-cups.sock"};
    printtest::TempFolder m_files;
    CMultiViewFrame* m_pFrame = nullptr;
};

} // namespace

TEST_P(FinancePageTemplateTest, AReceiptPrintsItsLinesAndItsAmountInWordsOnOnePage)
{
    Build()
        .Cust("C1")
        .Cust("C2")
        .Mate("M1", {.name = "Bolt"})
        .Mate("M2", {.name = "Nut"})
        .StockPage("S1", {.checked = 1, .typeCode = "2", .custCode = "C1"})
        .StockLine("S1", "M1", "P01", 2, 100)
        .StockLine("S1", "M2", "P01", 3, 50.5)
        .Row("INSERT INTO PayStyle (Code, Name) VALUES ('01', 'Bank transfer')")
        .Row("INSERT INTO Gathering (Code, GatheringDate, CustCode, InvoiceNum, PayStyleCode, "
             "Amount, CurBal, IsUseCurBal, IsPreRev, Notes) VALUES ('G1', '2004-01-20', 'C1', "
             "'INV-7', '01', 351.5, 40, 0, 0, 'first half')")
        .Row("INSERT INTO GatheringDtl (GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES ('G1', 'S1', 'M1', 'P01', 200)")
        .Row("INSERT INTO GatheringDtl (GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES ('G1', 'S1', 'M2', 'P01', 151.5)")
        .Row("INSERT INTO Gathering (Code, GatheringDate, CustCode, Amount) VALUES ('G2', "
             "'2004-01-21', 'C2', 9)")
        .Row("INSERT INTO GatheringDtl (GatheringCode, SaleOutCode, MateCode, Lot, Amount) "
             "VALUES ('G2', 'S1', 'M1', 'P01', 9)");

    for (const char* pszLang : {"eng", "chs"})
    {
        SCOPED_TRACE(pszLang);
        const bool bChinese = std::string(pszLang) == "chs";
        GetLangTable().SetLanguage(bChinese ? 936 : 437, FALSE);
        // The account holds the template of one language, as a new account
        // of that language loads it.
        ASSERT_TRUE(RptStoreBuiltInTemplate(App().GetDatabase(), TestProgramFolder(), pszLang,
                                            "Gathering"));
        const std::string path = m_files.File(std::string("gathering-") + pszLang + ".pdf");
        EXPECT_EQ(PrintPage("Gathering", " Gathering.Code='G1' ", path),
                  std::vector<std::string>());
        EXPECT_EQ(printtest::ReadPdfPages(path).size(), 1u);

        // The page's own row and lines only: the lines' amounts add up to
        // the receipt's amount, which each template prints in words too:
        // capital numerals in Chinese, English words in English.
        const std::string text = PdfText(path);
        for (const char* pszShown : {"G1", "Customer C1", "INV-7", "Bank transfer", "Bolt", "Nut",
                                     "200.00", "151.50", "351.50", "first half"})
            EXPECT_NE(text.find(pszShown), std::string::npos) << pszShown << " in\n" << text;
        EXPECT_NE(text.find(bChinese ? AmountToCapital("351.5").GetString()
                                     : "Three hundred fifty-one and 50/100"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Customer C2"), std::string::npos) << text;
        KeepPrint(path);
    }
    GetLangTable().SetLanguage(437, FALSE);
}

// A page that settles a delivery (or receipt) and sets a return off
// against it: the return's line prints negative and every total adds up
// to the page's amount, 184.50 - 36.90 = 147.60, not 221.40.
TEST_P(FinancePageTemplateTest, AReturnLineCountsNegativeInThePrintedTotals)
{
    const struct
    {
        const char* pszTitle;
        const char* pszDocKind;
        const char* pszReturnKind;
    } twins[] = {{"Gathering", "2", "32"}, {"Payment", "1", "64"}};
    Build().Cust("P1").Supp("P1").Mate("M1", {.name = "Board"});
    for (const auto& t : twins)
    {
        SCOPED_TRACE(t.pszTitle);
        const CString strTitle = t.pszTitle;
        const CString strDtl = strTitle + "Dtl";
        const bool bReceipt = strTitle == "Gathering";
        const CString strPartner = bReceipt ? "CustCode" : "SuppCode";
        const CString strDocField = bReceipt ? "SaleOutCode" : "PurcInCode";
        for (const char* pszDoc : {"D1", "R1"})
        {
            CPageSpec spec{.checked = 1,
                           .typeCode = CString(pszDoc) == "D1" ? t.pszDocKind : t.pszReturnKind};
            (bReceipt ? spec.custCode : spec.suppCode) = "P1";
            Build()
                .StockPage(pszDoc, spec)
                .StockLine(pszDoc, "M1", "P01", CString(pszDoc) == "D1" ? 10 : 2, 18.45);
        }
        Exec("INSERT INTO " + strTitle + " (Code, " + strTitle + "Date, " + strPartner +
             ", Amount) VALUES ('F1', '2004-01-20', 'P1', 147.6)");
        for (const char* pszRow : {"'D1', 'M1', 'P01', 184.5", "'R1', 'M1', 'P01', -36.9"})
            Exec("INSERT INTO " + strDtl + " (" + strTitle + "Code, " + strDocField +
                 ", MateCode, Lot, Amount) VALUES ('F1', " + pszRow + ")");

        ASSERT_TRUE(
            RptStoreBuiltInTemplate(App().GetDatabase(), TestProgramFolder(), "eng", t.pszTitle));
        const std::string path = m_files.File(std::string(t.pszTitle) + "-return.pdf");
        EXPECT_EQ(PrintPage(t.pszTitle, " " + strTitle + ".Code='F1' ", path),
                  std::vector<std::string>());
        const std::string text = PdfText(path);
        // The return's line: its quantity, subtotal, open amount and the
        // page's amount on it, all negative.
        EXPECT_EQ(CountIn(text, "-36.90"), 3) << text;
        EXPECT_NE(text.find("-2.00"), std::string::npos) << text;
        EXPECT_EQ(text.find("221.40"), std::string::npos) << text;
        EXPECT_EQ(text.find("12.00"), std::string::npos) << text;
        // The totals: quantity 8, subtotal, open amount and amount 147.60.
        const std::string totals = LineWith(text, "8.00");
        EXPECT_EQ(CountIn(totals, "147.60"), 3) << text;
        KeepPrint(path);
        for (const char* pszTable : {"InOut", "InOutDtl", t.pszTitle})
            Exec(CString("DELETE FROM ") + pszTable);
        Exec("DELETE FROM " + strDtl);
    }
}

// The page's two check boxes print as the language's Yes or No, not as
// amounts: a receipt that spends the balance, a payment that does not and
// is an advance.
TEST_P(FinancePageTemplateTest, ThePagesCheckBoxesPrintAsYesOrNo)
{
    Build().Cust("C1").Supp("S1");
    Exec("INSERT INTO Gathering (Code, GatheringDate, CustCode, Amount, CurBal, IsUseCurBal, "
         "IsPreRev) VALUES ('G1', '2004-01-20', 'C1', 10, 40, 1, 0)");
    Exec("INSERT INTO Payment (Code, PaymentDate, SuppCode, Amount, CurBal, IsUseCurBal, "
         "IsPrePay) VALUES ('Y1', '2004-01-20', 'S1', 10, 40, 0, 1)");
    const struct
    {
        const char* pszTitle;
        const char* pszFilter;
        const char* pszLang;
        const char* pszUseCaption;
        const char* pszUse;
        const char* pszAdvanceCaption;
        const char* pszAdvance;
    } cases[] = {
        {"Gathering", " Gathering.Code='G1' ", "eng", "Use Balance", "Yes", "Advance Receipt",
         "No"},
        {"Gathering", " Gathering.Code='G1' ", "chs", "使用余额", "是", "预收款", "否"},
        {"Payment", " Payment.Code='Y1' ", "eng", "Use Balance", "No", "Prepayment", "Yes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszTitle) + " " + c.pszLang);
        // The program runs in the template's language.
        if (std::string(c.pszLang) == "chs")
            GetLangTable().SetLanguage(
                936, FALSE, TestSourcePath("resources/langs/Langs/chs/vq_chs.ini").c_str());
        else
            GetLangTable().SetLanguage(437, FALSE);
        ASSERT_TRUE(RptStoreBuiltInTemplate(App().GetDatabase(), TestProgramFolder(), c.pszLang,
                                            c.pszTitle));
        const std::string path =
            m_files.File(std::string(c.pszTitle) + "-" + c.pszLang + "-checks.pdf");
        EXPECT_EQ(PrintPage(c.pszTitle, c.pszFilter, path), std::vector<std::string>());
        const std::string text = PdfText(path);
        for (const auto& [pszCaption, pszValue] :
             {std::pair{c.pszUseCaption, c.pszUse}, std::pair{c.pszAdvanceCaption, c.pszAdvance}})
        {
            const std::string line = LineWith(text, pszCaption);
            const size_t at = line.find(pszCaption);
            ASSERT_NE(at, std::string::npos) << pszCaption << " in\n" << text;
            // The caption's value follows it on its line.
            const std::string after = line.substr(at + std::strlen(pszCaption));
            const size_t first = after.find_first_not_of(' ');
            ASSERT_NE(first, std::string::npos) << line;
            EXPECT_EQ(after.substr(first, std::strlen(pszValue)), pszValue) << line;
        }
        KeepPrint(path);
    }
    GetLangTable().SetLanguage(437, FALSE);
}

FAB_BUSINESS_PROVIDERS(FinancePageTemplateTest);
