// The production lists and pages print through their built-in templates
// into a PDF through the print dialog, and the take-material and routing
// template editors as a user sees them in English and in Chinese.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "modules/production/MaterialGrids.h"
#include "modules/production/ProduceFinishDtlView.h"
#include "modules/production/ProductionPageDlgs.h"
#include "modules/production/ProductionPageViews.h"
#include "modules/production/Routings.h"
#include "testing/report_print/PdfText.h"

namespace
{

using Strings = std::vector<std::string>;

// The two printing tests seed an account, store a built-in template, open a view by its runtime
// class, print it to a PDF and search the text of that file for the seeded values. The two picture
// tests store layouts, open editors in a main window of fixed size and save one PNG for each
// language. In all of them the rows, templates and layouts go in before the view that uses them is
// opened. The language table outlives a test, so the picture tests put it back to 437 at their
// end.
class ProductionPrintTest : public ProductionTest
{
protected:
};

TEST_P(ProductionPrintTest, EachListAndPagePrintsThroughItsTemplate)
{
    Build().Stock("A", "North Depot").Stock("W", "Weld Shop").Mate("M1", {.name = "Bolt"});
    for (const char* pszKind : {"16", "128", "256", "512", "1024"})
    {
        // The page code carries its kind, so "128" gives P128, and a code found in printed text
        // tells which kind of page the list loaded.
        const CString strCode = CString("P") + pszKind;
        Build()
            .StockPage(strCode, {.typeCode = pszKind, .inStock = "W", .outStock = "A"})
            .StockLine(strCode, "M1", "P01", 7, 2);
    }
    // There is no WHERE, so all five pages carry PO-77 and the loop below can expect it in each
    // list that reads InOut.
    Exec("UPDATE InOut SET PageCode='PO-77'");
    // The routing line points to its routing through MateCode, which holds R1 and not a material.
    Build()
        .Row("INSERT INTO WPList(Code, Name, TotalHour) VALUES('R1', 'Frame routing', 3)")
        .Row("INSERT INTO WPListDtl(MateCode, WP, UnitHour) VALUES('R1', 'CUT', 3)");
    struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        const CRuntimeClass* pPage;
        const char* pszPage;
        const char* pszCode;
    } prints[] = {
        {RUNTIME_CLASS(CTakeMate), "Take Material List", RUNTIME_CLASS(CTakeMateDlg),
         "Take Material", "P128"},
        {RUNTIME_CLASS(CReturnMate), "Return Material List", RUNTIME_CLASS(CReturnMateDlg),
         "Return Material", "P256"},
        {RUNTIME_CLASS(CProduceRetView), "Produce Ret List", RUNTIME_CLASS(CProduceRetDlg),
         "ProduceRet", "P512"},
        {RUNTIME_CLASS(CProduceInView), "Produce In List", RUNTIME_CLASS(CProduceInDlg),
         "Produce In", "P16"},
        {RUNTIME_CLASS(CAddMate), "Add Material List", RUNTIME_CLASS(CAddMateDlg), "Add Material",
         "P1024"},
        {RUNTIME_CLASS(CWPListView), "WPList List", RUNTIME_CLASS(CWPListDlg), "WPList", "R1"},
    };
    for (const auto& p : prints)
    {
        SCOPED_TRACE(p.pszTemplate);
        StoreBuiltInTemplate("eng", p.pszTemplate);
        auto* pList = Open<CDLTreeListView>(p.pList);
        ASSERT_NE(pList, nullptr);
        // The class name keeps the files apart: the list prints to CTakeMate.pdf and its page to
        // CTakeMateDlg.pdf, so the page's text is never searched in the list's file.
        const std::string listPdf = std::string(p.pList->m_lpszClassName) + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, listPdf, ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File(listPdf));
        EXPECT_NE(text.find(p.pszCode), std::string::npos) << text;
        // The routing list shows WPList rows, which have neither an order nor a depot. Comparing
        // the pointers is enough, as RUNTIME_CLASS gives the address of the one static object of a
        // class.
        if (p.pList != RUNTIME_CLASS(CWPListView))
        {
            EXPECT_NE(text.find("PO-77"), std::string::npos) << text;
            EXPECT_NE(text.find("North Depot"), std::string::npos) << text;
            // Each list is tested against one foreign code: the list of P128 must not show P256,
            // and the others, such as the one of P512, must not show P128.
            EXPECT_EQ(text.find(std::string(p.pszCode) == "P128" ? "P256" : "P128"),
                      std::string::npos)
                << "only its kind";
        }
        // Boxes are looked at after the list and again after the page, so an unexpected message is
        // put down to the right one of the two prints.
        EXPECT_EQ(TakeBoxes(), Strings());
        if (p.pPage)
        {
            StoreBuiltInTemplate("eng", p.pszPage);
            auto* v = Open<CDataInputView>(p.pPage, p.pszPage, p.pszCode);
            ASSERT_NE(v, nullptr);
            const std::string pagePdf = std::string(p.pPage->m_lpszClassName) + ".pdf";
            EXPECT_EQ(PrintToPdf(*v, pagePdf).size(), 1u);
            EXPECT_NE(PdfText(m_files.File(pagePdf)).find(p.pszCode), std::string::npos);
            EXPECT_EQ(TakeBoxes(), Strings());
        }
        CloseAll();
    }
}

TEST_P(ProductionPrintTest, TheProduceFinishDetailListPrintsThroughItsTemplate)
{
    Build().Mate("P1", {.name = "Frame"}).ProduceOrder("PO-9", {.checked = 1});
    Exec("INSERT INTO ProduceFinishDtl(ProduceOrderCode, MateCode, WP, ToProduceQty, "
         "FinishedGood) VALUES('PO-9', 'P1', 'WELD', 10, 6)");
    StoreBuiltInTemplate("eng", "ProduceFinish Dtl List");
    auto* pList = Open<CDLTreeListView>(RUNTIME_CLASS(CProduceFinishDtlView));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(PrintToPdf(*pList, "finish.pdf", ID_LIST_PRINT).size(), 1u);
    const std::string text = PdfText(m_files.File("finish.pdf"));
    // The detail row stores only the code P1. "Frame" stands in Mate alone, so finding it shows
    // that the list brought in the material's name.
    for (const char* pszWant : {"PO-9", "Frame", "WELD"})
        EXPECT_NE(text.find(pszWant), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(ProductionPrintTest, TheReceiptEditorAndTheBomGridAsAUserSeesThem)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    Build().Stock("S1", "Finished Goods").Mate("P1", {.name = "焊接框架"}).Mate("A", {.price = 3});
    Build().ProduceOrder("PO-9", {.checked = 1}).ProduceOrderLine("PO-9", "P1", 10);
    Build()
        .StockPage("R1", {.typeCode = "16", .inStock = "S1", .outStock = "W"})
        .StockLine("R1", "P1", "P01", 6, 12.5);
    Exec("UPDATE InOut SET PageCode='PO-9', Notes='First six frames'");
    Exec("INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES('P1', 'AllWP', 'A', 2, "
         "10)");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    StoreLayouts({"Form_24"});
    // 437 is the English pass and 936, the code page of simplified Chinese, the Chinese one. The
    // page and the grid are created anew after each switch, so no window is carried over from the
    // other language.
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string suffix = nCodePage == 936 ? "-chs.png" : "-eng.png";
        CloseAll();
        ASSERT_NE(Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In", "R1"), nullptr);
        Picture(*m_pFrame, "produce-in" + suffix);
        CloseAll();
        // The grid is made directly on the main window, without the page that would normally hold
        // it, so the test itself supplies the link value. P1 must be set before Requery, which
        // reads the BOM rows of that product.
        auto g = std::make_unique<CProdDtlGrid>();
        ASSERT_TRUE(g->Create(CRect(0, 0, 1000, 200), m_pFrame, 206, nullptr,
                              WS_CHILD | WS_VISIBLE | WS_BORDER));
        g->SetLinkValue(0, "P1");
        g->Requery();
        g->UpdateAllTotal();
        ::SetWindowPos(g->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        Picture(*m_pFrame, "bom-grid" + suffix);
        // The window goes while the object is still a whole CProdDtlGrid, before the unique_ptr
        // deletes it. Left alive, it would also lie over the receipt in the next pass.
        g->DestroyWindow();
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
    TakeBoxes();
}

TEST_P(ProductionPrintTest, TheTakeMaterialAndRoutingTemplateEditorsInEnglishAndChinese)
{
    if (IsPostgres()) GTEST_SKIP() << "the picture does not depend on the provider";
    Build().Stock("A", "North Depot").Stock("W", "Weld Shop").Mate("M1", {.name = "螺栓 M8"});
    Build()
        .StockPage("T1", {.typeCode = "128", .inStock = "W", .outStock = "A"})
        .StockLine("T1", "M1", "L1", 12, 2.5);
    Exec("UPDATE InOut SET PageCode='PO-77', Notes='For the frames of order PO-77'");
    // The two lines differ on purpose: CUT has a workroom, notes and a named procedure, WELD has
    // ProduceType 1 and no WorkProcedure row. Their hours, 1.5 and 2, add up to the 3.5 of the
    // header.
    Build()
        .Row("INSERT INTO WorkProcedure(Code, Name) VALUES('CUT', '下料')")
        .Row("INSERT INTO WPList(Code, Name, TotalHour) VALUES('R1', 'Frame routing', 3.5)")
        .Row("INSERT INTO WPListDtl(MateCode, WP, Workroom, UnitHour, Notes) VALUES('R1', 'CUT', "
             "'W', 1.5, 'saw to length')")
        .Row("INSERT INTO WPListDtl(MateCode, WP, ProduceType, UnitHour) VALUES('R1', 'WELD', 1, "
             "2)");
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    StoreLayouts({"Form_25", "Form_42"});
    // The stored pass has to come first, because the default pass deletes the rows and nothing
    // puts them back. Two layouts, two languages and two editors make eight pictures, for example
    // take-material-stored-chs.png.
    for (const char* pszLayout : {"stored", "default"})
    {
        if (std::string(pszLayout) == "default")
        {
            // The tables stay and only their rows go, so both editors open with no stored layout
            // to read.
            Exec("DELETE FROM Form_25");
            Exec("DELETE FROM Form_42");
        }
        for (int nCodePage : {437, 936})
        {
            GetLangTable().SetLanguage(nCodePage, FALSE);
            const std::string suffix =
                std::string("-") + pszLayout + (nCodePage == 936 ? "-chs.png" : "-eng.png");
            CloseAll();
            ASSERT_NE(Open<CTakeMateDlg>(RUNTIME_CLASS(CTakeMateDlg), "Take Material", "T1"),
                      nullptr);
            Picture(*m_pFrame, "take-material" + suffix);
            CloseAll();
            ASSERT_NE(Open<CWPListDlg>(RUNTIME_CLASS(CWPListDlg), "WPList", "R1"), nullptr);
            Picture(*m_pFrame, "wp-list" + suffix);
        }
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
    TakeBoxes();
}

} // namespace

// A TEST_P body runs only for the parameters its suite is instantiated with, so a suite without
// this line would test nothing.
FAB_BUSINESS_PROVIDERS(ProductionPrintTest);
