// Printing the four sale lists and their pages through the built-in
// templates on a fresh account of each provider, into a PDF through the
// print dialog, read back as text: each list shows its own kind only.
#include "SalesTest.h"

#include "account/AccountSchema.h"
#include "lists/ListViewShared.h"
#include "modules/sales/SaleDlg.h"
#include "modules/sales/SaleView.h"
#include "testing/report_print/PdfText.h"

#include <filesystem>

namespace
{

class SalePrintTest : public PagePrintTest
{
protected:
    SalePrintTest() : PagePrintTest({}, {8, 22, 23, 25, 36, 51}) { RegisterSalesModule(); }

};

struct PrintCase
{
    const char* pszKind;
    const CRuntimeClass* pList;
    const CRuntimeClass* pEditor;
    const char* pszListTemplate;
    const char* pszPageTemplate;
    const char* pszCode;
    const char* pszOther; // a page of another kind, never in the list
};

TEST_P(SalePrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_1" || row.strTable == "Form_2" || row.strTable == "Form_20" ||
            row.strTable == "Form_53")
            Exec(row.strInsert);
    Build().Cust("C1").Mate("M1", {.name = "Hex Bolt"}).Mate("M2", {.name = "Wing Nut"});
    const PrintCase cases[] = {
        {"0", RUNTIME_CLASS(CSaleQuoteView), RUNTIME_CLASS(CSaleQuoteDlg), "Sale Quote List",
         "Sale Quote", "SQ-7", "SO-7"},
        {"1", RUNTIME_CLASS(CSaleView), RUNTIME_CLASS(CSaleDlg), "Sale Order List", "Sale Order",
         "SO-7", "SR-7"},
        {"2", RUNTIME_CLASS(CSaleReturn), RUNTIME_CLASS(CSaleReturnDlg), "Sale Return List",
         "Sale Return", "SR-7", "SU-7"},
        {"4", RUNTIME_CLASS(CStockUpOrder), RUNTIME_CLASS(CStockUpOrderDlg), "StockUp Order List",
         "StockUp Order", "SU-7", "SQ-7"},
    };
    for (const PrintCase& c : cases)
    {
        StoreBuiltInTemplate("eng", c.pszListTemplate);
        StoreBuiltInTemplate("eng", c.pszPageTemplate);
        Build()
            .SaleOrder(c.pszCode, {.typeCode = c.pszKind, .custCode = "C1"})
            .SaleLine(c.pszCode, "M1", 4, 2)
            .SaleLine(c.pszCode, "M2", 3, 1);
    }
    for (const PrintCase& c : cases)
    {
        SCOPED_TRACE(c.pszKind);
        m_pFrame->CloseAllViews();
        CView* pList = m_pFrame->ActiveView(c.pList);
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        const std::string listPdf = std::string("list-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        std::string text = PdfText(m_files.File(listPdf));
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        EXPECT_EQ(text.find(c.pszOther), std::string::npos) << text;

        CView* pPage = m_pFrame->ActiveView(c.pEditor, c.pszPageTemplate, c.pszCode);
        ASSERT_NE(pPage, nullptr);
        RunUntilIdle();
        const std::string pagePdf = std::string("page-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pPage, pagePdf).size(), 1u);
        text = PdfText(m_files.File(pagePdf));
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        EXPECT_NE(text.find("Hex Bolt"), std::string::npos) << text;
        EXPECT_NE(text.find("Wing Nut"), std::string::npos) << text;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

// A one-page order weighs what its glyphs and lines need in every
// language: the fonts go into the file as small subsets.
TEST_P(SalePrintTest, AnOrderPagePrintsIntoASmallFileInEachLanguage)
{
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_2") Exec(row.strInsert);
    Build()
        .Cust("C1")
        .Mate("M1", {.name = "六角螺栓 Hex Bolt"})
        .Mate("M2", {.name = "蝶形螺母 Wing Nut"})
        .SaleOrder("SO-7", {.typeCode = "1", .custCode = "C1"})
        .SaleLine("SO-7", "M1", 4, 2)
        .SaleLine("SO-7", "M2", 3, 1);
    for (const char* pszLang : {"eng", "chs", "cht"})
    {
        SCOPED_TRACE(pszLang);
        StoreBuiltInTemplate(pszLang, "Sale Order");
        m_pFrame->CloseAllViews();
        CView* pPage = m_pFrame->ActiveView(RUNTIME_CLASS(CSaleDlg), "Sale Order", "SO-7");
        ASSERT_NE(pPage, nullptr);
        RunUntilIdle();
        const std::string pdf = std::string("order-") + pszLang + ".pdf";
        EXPECT_EQ(PrintToPdf(*pPage, pdf).size(), 1u);
        const std::string text = PdfText(m_files.File(pdf));
        EXPECT_NE(text.find("SO-7"), std::string::npos) << text;
        EXPECT_NE(text.find("六角螺栓"), std::string::npos) << text;
        EXPECT_LT(std::filesystem::file_size(m_files.File(pdf)), 100u * 1024);
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(SalePrintTest);
