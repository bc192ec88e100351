// The four finance lists print through their built-in templates, and the
// receipt and payment pages through theirs with the amount in capital
// numerals.
#include "FinanceTest.h"

#include "lists/ListViewShared.h"

namespace
{

using Strings = std::vector<std::string>;

class FinancePrintTest : public FinanceTest
{
protected:
    std::string PdfText(const std::string& path)
    {
        const std::string text = m_files.File("print.txt");
        EXPECT_EQ(printtest::RunProgram({"pdftotext", "-layout", path, text}), 0);
        return printtest::ReadFile(text);
    }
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
    const struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        std::vector<std::string> words;
        const CRuntimeClass* pPage;
        const char* pszPage;
        const char* pszCode;
        const char* pszCapital;
    } prints[] = {
        {RUNTIME_CLASS(CGatheringView), "Gathering List", {"G1", "Huaxin Trading", "130.00"},
         RUNTIME_CLASS(CGatheringDlg), "Gathering", "G1", "壹佰叁拾元整"},
        {RUNTIME_CLASS(CPaymentView), "Payment List", {"Y1", "Delta Metals", "120.00"},
         RUNTIME_CLASS(CPaymentDlg), "Payment", "Y1", "壹佰贰拾元整"},
        {RUNTIME_CLASS(CRevInitView), "RevAcc Initial List", {"RI1", "Opening of C1"}, nullptr,
         nullptr, nullptr, nullptr},
        {RUNTIME_CLASS(CPayInitView), "PayAcc Initial List", {"PI1", "Opening of S1"}, nullptr,
         nullptr, nullptr, nullptr},
    };
    for (const auto& p : prints)
    {
        SCOPED_TRACE(p.pszTemplate);
        StoreBuiltInTemplate("eng", p.pszTemplate);
        auto* pList = Open<CDLTreeListView>(p.pList);
        ASSERT_NE(pList, nullptr);
        const std::string listPdf = std::string(p.pList->m_lpszClassName) + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File(listPdf));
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
            EXPECT_NE(page.find(p.pszCapital), std::string::npos) << page;
            EXPECT_EQ(TakeBoxes(), Strings());
        }
        CloseAll();
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(FinancePrintTest);
