// Printing the four sale lists and their pages through the built-in
// templates on a fresh account of each provider, into a PDF through the
// print dialog, read back as text: each list shows its own kind only.
#include "SalesTest.h"

#include "account/AccountSchema.h"
#include "common/LanguageTable.h"
#include "lists/ListViewShared.h"
#include "modules/sales/SaleDlg.h"
#include "modules/sales/SaleView.h"
#include "report/model/RptTemplateText.h"
#include "testing/paths/TestPaths.h"
#include "testing/report_print/PdfText.h"

#include <fstream>
#include <iterator>

#include <filesystem>

namespace
{

// The sales module is registered in the constructor, which GoogleTest runs before SetUp and the
// test body, so the sale lists and editors are known by the time a test asks the frame for one by
// its runtime class.
class SalePrintTest : public PagePrintTest
{
protected:
    SalePrintTest() : PagePrintTest({}, {8, 22, 23, 25, 36, 51}) { RegisterSalesModule(); }

};

// One row per kind of sale page. The kinds check one another in a ring: pszOther is the code
// stored by the following row, SQ-7, SO-7, SR-7, SU-7 and back to SQ-7, so a list that let its
// neighbour's kind through would fail.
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
    // The stored layouts of these four form tables go into the account before an editor is opened,
    // by running the insert statement that the schema row carries.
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
    // Pages of the four kinds are stored in a loop of their own, before the first list is printed.
    // In one loop the search for a foreign code would prove nothing: while the quotes print, SO-7
    // would not be in the account yet.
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
        // The sale lines were stored with the codes M1 and M2 alone, so both names have to be
        // fetched from the material records for the printout.
        EXPECT_NE(text.find("Hex Bolt"), std::string::npos) << text;
        EXPECT_NE(text.find("Wing Nut"), std::string::npos) << text;
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

// A printed list shows what its grid shows, column for column: the page's
// state and the yes/no column as the words the list shows, in each
// language; and printing leaves the user on the list printed, whatever
// tabs were opened after it.
TEST_P(SalePrintTest, TheSaleListsPrintTheirGridsColumnsAndStayShown)
{
    struct ListCase
    {
        const CRuntimeClass* pList;
        const char* pszTemplateFile;
    } lists[] = {{RUNTIME_CLASS(CSaleQuoteView), "sale-quote-list.txt"},
                 {RUNTIME_CLASS(CSaleView), "sale-order-list.txt"},
                 {RUNTIME_CLASS(CSaleReturn), "sale-return-list.txt"},
                 {RUNTIME_CLASS(CStockUpOrder), "stock-up-order-list.txt"}};
    // This first half prints nothing. It compares the columns of the template file with the
    // visible columns of the live grid as lists of name:kind, so a missing, extra or moved column
    // fails, as does a different word kind.
    for (const ListCase& c : lists)
    {
        SCOPED_TRACE(c.pszTemplateFile);
        std::ifstream in(TestSourcePath(std::string("resources/reports/") + c.pszTemplateFile));
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        CRptTemplateText tmpl;
        ASSERT_TRUE(tmpl.Parse(text.c_str())) << tmpl.GetError().str();
        m_pFrame->CloseAllViews();
        auto* pList = dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(c.pList));
        ASSERT_NE(pList, nullptr);
        RunUntilIdle();
        const CDLDBGrid& g = *pList->GetGrid();
        std::vector<std::string> shown, printed;
        for (int k = 0; k < g.GetVisibleColumnCount(); ++k)
        {
            const CDLGridField f = g.GetFieldInfo(g.GetFieldOfVisibleColumn(k));
            // Fields whose value is shown as a word are marked: a three-state field F becomes
            // F:State and a yes/no field becomes F:Check, while others stay as F: with nothing
            // after the colon.
            const char* pszKind = f.FieldType == GridField3State ? "State"
                                  : f.FieldType == GridFieldBool ? "Check"
                                                                 : "";
            shown.push_back(f.FieldName.str() + ":" + pszKind);
        }
        for (const CRptTemplateColumn& col : tmpl.m_Columns)
        {
            // Other column kinds of the template are reduced to nothing, as on the grid's side, so
            // a column formatted in some other way still matches by its name.
            const bool bWord = col.strKind == "State" || col.strKind == "Check";
            printed.push_back(col.strField.str() + ":" + (bWord ? col.strKind.str() : ""));
        }
        EXPECT_EQ(printed, shown);
    }

    Build().Cust("C1").SaleOrder("SO-7", {.checked = 1, .custCode = "C1"});
    for (const char* pszLang : {"eng", "chs"})
    {
        SCOPED_TRACE(pszLang);
        // The language is switched before the list is opened and stays set for the checks, because
        // TranslateText looks up the expected words in the language then in force.
        GetLangTable().SetLanguage(std::string(pszLang) == "chs" ? 936 : 437, FALSE);
        StoreBuiltInTemplate(pszLang, "Sale Order List");
        m_pFrame->CloseAllViews();
        CView* pOrders = m_pFrame->ActiveView(RUNTIME_CLASS(CSaleView));
        ASSERT_NE(pOrders, nullptr);
        // Tabs opened after the list, which is then brought forward again.
        ASSERT_NE(m_pFrame->ActiveView(RUNTIME_CLASS(CSaleQuoteView)), nullptr);
        ASSERT_NE(m_pFrame->ActiveView(RUNTIME_CLASS(CStockUpOrder)), nullptr);
        // Asking for the orders again has to give back the view already open, not a second one,
        // otherwise the print below would not go to the view in front.
        ASSERT_EQ(m_pFrame->ActiveView(RUNTIME_CLASS(CSaleView)), pOrders);
        RunUntilIdle();
        const std::string pdf = std::string("orders-") + pszLang + ".pdf";
        EXPECT_EQ(PrintToPdf(*pOrders, pdf, ID_LIST_PRINT).size(), 1u);
        // Work still queued by the print runs first, so a view brought forward late would be seen
        // by the next check.
        RunUntilIdle();
        EXPECT_EQ(m_pFrame->GetActiveView(), pOrders) << "the list printed stays shown";
        const std::string printedText = PdfText(m_files.File(pdf));
        EXPECT_NE(printedText.find(TranslateText("Checked").str()), std::string::npos)
            << printedText;
        EXPECT_NE(printedText.find(TranslateText("No").str()), std::string::npos) << printedText;
        // Every caption whole.
        for (const char* pszCaption : {"Customer Code", "CaclMRP", "Customer Name", "CreateDate"})
            EXPECT_NE(printedText.find(TranslateText(pszCaption).str()), std::string::npos)
                << pszCaption << "\n"
                << printedText;
    }
    // The language set in the loop would outlast it, so it is put back to 437 for what runs next.
    GetLangTable().SetLanguage(437, FALSE);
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
        const std::string lang(pszLang);
        GetLangTable().SetLanguage(lang == "chs" ? 936 : lang == "cht" ? 950 : 437, FALSE);
        StoreBuiltInTemplate(pszLang, "Sale Order");
        m_pFrame->CloseAllViews();
        CView* pPage = m_pFrame->ActiveView(RUNTIME_CLASS(CSaleDlg), "Sale Order", "SO-7");
        ASSERT_NE(pPage, nullptr);
        RunUntilIdle();
        const std::string pdf = std::string("order-") + pszLang + ".pdf";
        EXPECT_EQ(PrintToPdf(*pPage, pdf).size(), 1u);
        const std::string text = PdfText(m_files.File(pdf));
        EXPECT_NE(text.find("SO-7"), std::string::npos) << text;
        // The name is data and not a caption, so its Chinese characters have to print on the
        // English page too, while the captions below follow the language.
        EXPECT_NE(text.find("六角螺栓"), std::string::npos) << text;
        // The delivered column's caption prints whole, in the words the
        // program shows for it, and the amount in words is captioned as
        // such, not as a second "Total".
        for (const char* pszCaption : {"DeliverQty", "Amount In Words"})
            EXPECT_NE(text.find(TranslateText(pszCaption).str()), std::string::npos)
                << pszCaption << "\n"
                << text;
        // The limit is 102400 bytes and applies in the three languages alike, with the Chinese
        // glyphs of the names in the file each time.
        EXPECT_LT(std::filesystem::file_size(m_files.File(pdf)), 100u * 1024);
    }
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

// A TEST_P body runs just for the parameters it is instantiated with; this line supplies the
// providers for the fixture, and without it the three tests would not run.
FAB_BUSINESS_PROVIDERS(SalePrintTest);
