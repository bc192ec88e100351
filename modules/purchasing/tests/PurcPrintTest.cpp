// Printing the purchase lists and pages through the built-in templates on a
// fresh account of each provider: each list through its list template and
// each page kind through its page template, into a PDF through the print
// dialog, read back as text; and the order list with its popup as a
// picture.
#include "PurchasingTest.h"

#include "lists/ListViewShared.h"
#include "modules/purchasing/PurcDlg.h"
#include "modules/purchasing/PurcView.h"
#include "modules/purchasing/PurchasingModule.h"

#include "account/AccountSchema.h"

namespace
{

class PurcPrintTest : public PagePrintTest
{
protected:
    PurcPrintTest() : PagePrintTest({RUNTIME_CLASS(CSuppCombo)}, {8, 20, 21, 37}) { RegisterPurchasingModule(); }

    std::string PdfText(const std::string& path)
    {
        const std::string text = m_files.File("print.txt");
        EXPECT_EQ(printtest::RunProgram({"pdftotext", "-layout", path, text}), 0);
        return printtest::ReadFile(text);
    }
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

TEST_P(PurcPrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
        if (row.strTable == "Form_3" || row.strTable == "Form_4" || row.strTable == "Form_22")
            Exec(row.strInsert);
    Build().Supp("S1").Mate("M1", {.name = "Hex Bolt"}).Mate("M2", {.name = "Wing Nut"});
    const PrintCase cases[] = {
        {"0", RUNTIME_CLASS(CPurcQuoteView), RUNTIME_CLASS(CPurcQuoteDlg), "Purchase Enquire List",
         "Purchase Enquire", "ENQ-7", "ORD-7"},
        {"1", RUNTIME_CLASS(CPurcView), RUNTIME_CLASS(CPurcDlg), "Purchase Order List",
         "Purchase Order", "ORD-7", "RET-7"},
        {"2", RUNTIME_CLASS(CPurcReturn), RUNTIME_CLASS(CPurcReturnDlg), "Purchase Return List",
         "Purchase Return", "RET-7", "ENQ-7"},
    };
    for (const PrintCase& c : cases)
    {
        StoreBuiltInTemplate("eng", c.pszListTemplate);
        StoreBuiltInTemplate("eng", c.pszPageTemplate);
        Build()
            .PurcOrder(c.pszCode, {.typeCode = c.pszKind, .suppCode = "S1"})
            .PurcLine(c.pszCode, "M1", 4, 2)
            .PurcLine(c.pszCode, "M2", 3, 1);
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

FAB_BUSINESS_PROVIDERS(PurcPrintTest);

} // namespace
