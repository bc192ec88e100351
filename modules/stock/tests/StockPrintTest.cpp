// The stock lists and pages print through their built-in templates into a
// PDF through the print dialog, and the exchange editor as a user sees it in
// English and in Chinese.
#include "StockTest.h"

#include "common/LanguageTable.h"
#include "lists/ListViewShared.h"
#include "modules/stock/StockPageDlgs.h"
#include "modules/stock/StockPageViews.h"
#include "testing/report_print/PdfText.h"

namespace
{

using Strings = std::vector<std::string>;

// Adds nothing to StockTest, but TEST_P names its suite after the fixture class, so the tests of
// this file get a suite of their own.
class StockPrintTest : public StockTest
{
};

TEST_P(StockPrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    Build().Stock("A", "North Depot").Stock("B", "South Yard").Mate("M1", {.name = "Bolt"});
    const char* kinds[] = {"4", "8", "2048", "16384"};
    for (const char* pszKind : kinds)
    {
        // The page code carries the kind, as in P4 or P2048, so the prints table below can open a
        // page by it and the text of a PDF shows which kind was printed.
        const CString strCode = CString("P") + pszKind;
        Build().StockPage(strCode, {.typeCode = pszKind, .inStock = "B", .outStock = "A"})
            .StockLine(strCode, "M1", "P01", 7, 2);
    }
    struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        const CRuntimeClass* pPage;
        const char* pszPage;
        const char* pszCode;
    } prints[] = {
        {RUNTIME_CLASS(CInOutView), "Exchange List", RUNTIME_CLASS(CInOutDlg), "Exchange", "P4"},
        {RUNTIME_CLASS(CStockCheckView), "Stock Check List", RUNTIME_CLASS(CStockCheckDlg),
         "Stock Check", "P8"},
        {RUNTIME_CLASS(CStockInitView), "OnHand Initial List", RUNTIME_CLASS(CStockInitDlg),
         "OnHand Initial", "P2048"},
        {RUNTIME_CLASS(CGoodBadView), "GoodBad Exchange List", RUNTIME_CLASS(CGoodBadDlg),
         "GoodBad Exchange", "P16384"},
        {RUNTIME_CLASS(CAllInOutView), "All StockInOut List", nullptr, nullptr, nullptr},
        {RUNTIME_CLASS(CInOutDtlView), "All StockInOut Dtl List", nullptr, nullptr, nullptr},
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
        // Pages of four kinds share the account, so finding the stock name South Yard shows that
        // rows were printed, and the absence of P8, a page of kind 8, shows that the list keeps to
        // its own kind.
        if (p.pList == RUNTIME_CLASS(CInOutView))
        {
            EXPECT_NE(text.find("South Yard"), std::string::npos) << text;
            EXPECT_EQ(text.find("P8"), std::string::npos) << "only its kind";
        }
        EXPECT_EQ(TakeBoxes(), Strings());
        // The last two lists have no page of their own, their page fields being null, so the row
        // ends with the list print.
        if (p.pPage)
        {
            StoreBuiltInTemplate("eng", p.pszPage);
            auto* v = Open<CBasicInOutDlg>(p.pPage, p.pszPage, p.pszCode);
            ASSERT_NE(v, nullptr);
            const std::string pagePdf = std::string(p.pPage->m_lpszClassName) + ".pdf";
            EXPECT_EQ(PrintToPdf(*v, pagePdf).size(), 1u);
            EXPECT_NE(PdfText(m_files.File(pagePdf)).find(p.pszCode), std::string::npos);
            EXPECT_EQ(TakeBoxes(), Strings());
        }
        // The next row then starts without the views of this one.
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

TEST_P(StockPrintTest, TheExchangeEditorInEnglishAndChinese)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    Build().Stock("A", "North Depot").Stock("B", "South Yard").Mate("M1", {.name = "螺栓 M8"});
    Build().StockPage("X1", {.typeCode = "4", .inStock = "B", .outStock = "A"})
        .StockLine("X1", "M1", "L1", 12, 2.5);
    Exec("UPDATE InOut SET Notes='Move to the south yard' WHERE Code='X1'");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const char* pszLayout : {"stored", "default"})
    {
        // The deletion is not undone within the test, so the stored layout has to be pictured
        // first; both languages of the second pass then open without Form_8 rows.
        if (std::string(pszLayout) == "default") Exec("DELETE FROM Form_8");
        for (int nCodePage : {437, 936})
        {
            GetLangTable().SetLanguage(nCodePage, FALSE);
            // The editor is closed after the language changes and opened anew, so the picture
            // shows a window built in that language.
            m_pFrame->CloseAllViews();
            RunUntilIdle();
            auto* v = Open<CInOutDlg>(RUNTIME_CLASS(CInOutDlg), "Exchange", "X1");
            ASSERT_NE(v, nullptr);
            Picture(*m_pFrame, std::string("exchange-") + pszLayout +
                                   (nCodePage == 936 ? "-chs.png" : "-eng.png"));
        }
    }
    // The language table is reached through a global function and not through the fixture, so
    // English is put back for whatever runs next.
    GetLangTable().SetLanguage(437, FALSE);
    m_pFrame->CloseAllViews();
    RunUntilIdle();
    TakeBoxes();
}

} // namespace

FAB_BUSINESS_PROVIDERS(StockPrintTest);
