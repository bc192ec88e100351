// Printing the three sale stock-page lists and their pages through the
// built-in templates on a fresh account of each provider, into a PDF
// through the print dialog, read back as text: each list shows its own
// kind only.
#include "SaleStockPagesTest.h"

#include "account/AccountSchema.h"
#include "lists/ListViewShared.h"
#include "modules/sales/SaleInOutDlgs.h"
#include "modules/sales/SaleInOutViews.h"
#include "testing/report_print/PdfText.h"

namespace
{

// Derives from the print fixture rather than SaleStockPagesTest, so the test below has to store
// its own layouts and master data.
class SaleStockPrintTest : public PagePrintTest
{
protected:
    SaleStockPrintTest() : PagePrintTest({RUNTIME_CLASS(CStockFieldStandIn)}, {8, 25, 31, 42})
    {
        // GoogleTest constructs the fixture before it calls SetUp, so the module is registered
        // before any set-up runs.
        RegisterSalesModule();
    }

};

// One kind of stock page: the type code it is stored under, its list and editor classes, its
// templates and the texts its PDFs must or must not hold.
struct PrintCase
{
    const char* pszKind;
    const CRuntimeClass* pList;
    const CRuntimeClass* pEditor;
    const char* pszListTemplate;
    const char* pszPageTemplate;
    const char* pszCode;
    const char* pszOther; // a page of another kind, never in the list
    const char* pszListWord;
};

TEST_P(SaleStockPrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_6" || row.strTable == "Form_21" || row.strTable == "Form_44")
            Exec(row.strInsert);
    Build().Cust("C1").Stock("A", "Main").Mate("M1", {.name = "Hex Bolt"}).Mate("M2", {.name = "Wing Nut"});
    // The pszOther codes form a ring: SOUT-7 must not list SRI-7, SRI-7 not SQK-7, and SQK-7 not
    // SOUT-7.
    const PrintCase cases[] = {
        {"2", RUNTIME_CLASS(CSaleOutView), RUNTIME_CLASS(CSaleOutDlg), "Sale Out List", "Sale Out",
         "SOUT-7", "SRI-7", "Customer C1"},
        {"32", RUNTIME_CLASS(CSaleRetIn), RUNTIME_CLASS(CSaleRetInDlg), "Sale Return In List",
         "Sale Return In", "SRI-7", "SQK-7", "Main"},
        {"4096", RUNTIME_CLASS(CSaleQuickView), RUNTIME_CLASS(CSaleQuickDlg), "Sale Quick List",
         "Sale Quick", "SQK-7", "SOUT-7", "17.00"},
    };
    // All three pages are stored before anything prints. Otherwise a foreign code could be missing
    // from a list simply because its page did not exist yet.
    for (const PrintCase& c : cases)
    {
        StoreBuiltInTemplate("eng", c.pszListTemplate);
        StoreBuiltInTemplate("eng", c.pszPageTemplate);
        Build()
            .StockPage(c.pszCode,
                       {.typeCode = c.pszKind, .custCode = "C1", .inStock = "A", .outStock = "A"})
            .StockLine(c.pszCode, "M1", "P01", 4, 2)
            .StockLine(c.pszCode, "M2", "P01", 3, 3);
    }
    // The lines come to 4 * 2 + 3 * 3 = 17, the "17.00" expected in the quick sale list. Without a
    // WHERE it sets every page, so it must follow the loop that adds them.
    Exec("UPDATE InOut SET Total=17");
    for (const PrintCase& c : cases)
    {
        SCOPED_TRACE(c.pszKind);
        m_pFrame->CloseAllViews();
        CView* pList = m_pFrame->ActiveView(c.pList);
        // The view is dereferenced below, so a null ends the whole test here, later kinds
        // included; the EXPECT checks let it go on.
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        // The kind keeps the file names apart, such as list-32.pdf and page-32.pdf.
        const std::string listPdf = std::string("list-") + c.pszKind + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        std::string text = PdfText(m_files.File(listPdf));
        EXPECT_NE(text.find(c.pszListTemplate), std::string::npos) << text;
        EXPECT_NE(text.find(c.pszCode), std::string::npos) << text;
        EXPECT_NE(text.find(c.pszListWord), std::string::npos) << text;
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
    // Checked once after the loop, so it covers the boxes of all three kinds.
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleStockPrintTest);
