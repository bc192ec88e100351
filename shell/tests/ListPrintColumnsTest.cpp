// A printed page list shows what its grid shows, column for column: every
// page list of the purchase, sale, stock, production and money modules,
// opened as the program opens it, finds the built-in template of its
// grid's title, and the template prints the grid's columns in the grid's
// order, the page's state and the yes/no columns as the words the list
// shows; the widest list prints its state's word across a landscape page
// in each language. The line lists (production details, due lines, finish
// details) add the account's own and the rights' price columns to their
// grids, so their templates print a part of the grid: in the grid's order,
// with every state and yes/no column the grid shows, as its words.
#include "pages/tests/PageFrameTest.h"

#include "common/LanguageTable.h"
#include "lists/BasicListViewEx.h"
#include "lists/DetailLists.h"
#include "lists/ListViewShared.h"
#include "modules/finance/FinanceDueLists.h"
#include "modules/finance/FinanceViews.h"
#include "modules/planning/POView.h"
#include "modules/production/ExtProduce.h"
#include "modules/production/ExtProducePages.h"
#include "modules/production/ProduceOrder.h"
#include "modules/production/ProduceFinishDtlView.h"
#include "modules/production/ProductionPageViews.h"
#include "modules/production/Routings.h"
#include "modules/purchasing/PurcDueLists.h"
#include "modules/purchasing/PurcInOutViews.h"
#include "modules/purchasing/PurcView.h"
#include "modules/sales/SaleDueLists.h"
#include "modules/sales/SaleInOutViews.h"
#include "modules/stock/StockPageViews.h"
#include "report/model/RptTemplateText.h"
#include "shell/MainActions.h"
#include "testing/report_print/PdfText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

class ListPrintColumnsTest : public PagePrintTest
{
protected:
    ListPrintColumnsTest() : PagePrintTest({}, {}) {}
    void SetUpAccount() override
    {
        // Every library's classes and actions, as the program registers them.
        RegisterMainActions();
        std::fill_n(m_app.GetAllowment(), m_app.GetAllowmentSize(), BYTE(0xFF));
    }
};

// The text of the template source whose title is the one given; empty
// when none is.
std::string TemplateSourceOfTitle(const CString& strTitle)
{
    const std::string wanted = "Title: " + std::string(strTitle.GetString());
    for (const auto& entry :
         std::filesystem::directory_iterator(TestSourcePath("resources/reports")))
    {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (size_t nAt = 0; nAt < text.size();)
        {
            const size_t nEnd = std::min(text.find('\n', nAt), text.size());
            if (text.compare(nAt, nEnd - nAt, wanted) == 0) return text;
            nAt = nEnd + 1;
        }
    }
    return {};
}

// A column as "field:kind", the kind only where the column shows words
// for codes.
std::string ColumnKey(CString strField, const char* pszKind)
{
    strField.MakeLower();
    return std::string(strField.GetString()) + ":" + pszKind;
}

Strings ShownColumns(const CDLDBGrid& g)
{
    Strings shown;
    for (int k = 0; k < g.GetVisibleColumnCount(); ++k)
    {
        const CDLGridField f = g.GetFieldInfo(g.GetFieldOfVisibleColumn(k));
        shown.push_back(ColumnKey(f.FieldName, f.FieldType == GridField3State ? "State"
                                               : f.FieldType == GridFieldBool ? "Check"
                                                                              : ""));
    }
    return shown;
}

// Where a list shows a stock's or a firm's code, its template prints the
// name of that code in the same place, as the printed lists always have.
bool PrintsTheNameOf(const std::string& printed, const std::string& shown)
{
    static const Strings outNames = {"sourcestockname:", "outstockname:", "extsuppname:"};
    static const Strings inNames = {"desstockname:", "instockname:", "extsuppname:"};
    const Strings* pNames = shown == "outstock:"  ? &outNames
                            : shown == "instock:" ? &inNames
                                                  : nullptr;
    return pNames && std::find(pNames->begin(), pNames->end(), printed) != pNames->end();
}

// The template's columns as the grid's keys: the columns it prints besides
// the grid's left out, a code's name as the code's column.
Strings PrintedColumns(const CRptTemplateText& tmpl, const Strings& besides, const Strings& shown)
{
    Strings printed;
    for (const CRptTemplateColumn& col : tmpl.m_Columns)
    {
        const bool bWord = col.strKind == "State" || col.strKind == "Check";
        std::string key = ColumnKey(col.strField, bWord ? col.strKind.GetString() : "");
        if (std::find(besides.begin(), besides.end(), key) != besides.end()) continue;
        if (printed.size() < shown.size() && PrintsTheNameOf(key, shown[printed.size()]))
            key = shown[printed.size()];
        printed.push_back(key);
    }
    return printed;
}

TEST_P(ListPrintColumnsTest, EveryPageListPrintsItsGridsColumnsAsTheGridShowsThem)
{
    // Columns two templates print besides their grid's: an outsourcing
    // order's total and a produce order's workroom.
    const std::map<std::string, Strings> besides = {{"ExtProduce List", {"total:"}},
                                                    {"Produce Order List", {"workroomname:"}}};
    const CRuntimeClass* const lists[] = {RUNTIME_CLASS(CPurcQuoteView),
                                          RUNTIME_CLASS(CPurcView),
                                          RUNTIME_CLASS(CPurcReturn),
                                          RUNTIME_CLASS(CPurcInView),
                                          RUNTIME_CLASS(CPurcRetOut),
                                          RUNTIME_CLASS(CPurcQuickView),
                                          RUNTIME_CLASS(CSaleOutView),
                                          RUNTIME_CLASS(CSaleRetIn),
                                          RUNTIME_CLASS(CSaleQuickView),
                                          RUNTIME_CLASS(CInOutView),
                                          RUNTIME_CLASS(CStockCheckView),
                                          RUNTIME_CLASS(CStockInitView),
                                          RUNTIME_CLASS(CGoodBadView),
                                          RUNTIME_CLASS(CAllInOutView),
                                          RUNTIME_CLASS(CPOView),
                                          RUNTIME_CLASS(CProduceOrderView),
                                          RUNTIME_CLASS(CTakeMate),
                                          RUNTIME_CLASS(CReturnMate),
                                          RUNTIME_CLASS(CAddMate),
                                          RUNTIME_CLASS(CProduceRetView),
                                          RUNTIME_CLASS(CProduceInView),
                                          RUNTIME_CLASS(CExtProduceView),
                                          RUNTIME_CLASS(CExtTakeMateView),
                                          RUNTIME_CLASS(CExtProduceInView),
                                          RUNTIME_CLASS(CExtProduceRetView),
                                          RUNTIME_CLASS(CWPListView),
                                          RUNTIME_CLASS(CGatheringView),
                                          RUNTIME_CLASS(CPaymentView),
                                          RUNTIME_CLASS(CRevInitView),
                                          RUNTIME_CLASS(CPayInitView)};
    for (const CRuntimeClass* pClass : lists)
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        CloseAll();
        auto* pList = Open<CDLTreeListView>(pClass);
        ASSERT_NE(pList, nullptr);
        ASSERT_NE(pList->GetGrid(), nullptr);
        const CDLDBGrid& g = *pList->GetGrid();
        SCOPED_TRACE(g.GetTitle().GetString());
        const std::string text = TemplateSourceOfTitle(g.GetTitle());
        ASSERT_FALSE(text.empty()) << "no template of the list's title";
        CRptTemplateText tmpl;
        ASSERT_TRUE(tmpl.Parse(text.c_str())) << tmpl.GetError().str();
        const auto it = besides.find(g.GetTitle().GetString());
        const Strings shown = ShownColumns(g);
        EXPECT_EQ(PrintedColumns(tmpl, it == besides.end() ? Strings() : it->second, shown), shown);
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

// What a line list's template should print of the grid's columns: the
// ones it prints that the grid shows, and every column the grid shows as
// words, all in the grid's order.
Strings PartOfTheGrid(const Strings& printed, const Strings& shown)
{
    Strings part;
    for (const std::string& key : shown)
        if (key.back() != ':' || std::find(printed.begin(), printed.end(), key) != printed.end())
            part.push_back(key);
    return part;
}

TEST_P(ListPrintColumnsTest, EveryLineListPrintsItsGridsStateInTheGridsOrder)
{
    // The six production detail lists open from their commands' table, the
    // others as their classes.
    const CRuntimeClass* const lists[] = {
        RUNTIME_CLASS(CSaleDtlOutDateView),   RUNTIME_CLASS(CSaleDtlTodayView),
        RUNTIME_CLASS(CSaleDtlRecentDayView), RUNTIME_CLASS(CSaleDtlView),
        RUNTIME_CLASS(CPurcDtlOutDateView),   RUNTIME_CLASS(CPurcDtlTodayView),
        RUNTIME_CLASS(CPurcDtlRecentDayView), RUNTIME_CLASS(CPurcDtlView),
        RUNTIME_CLASS(CPayOutdateView),       RUNTIME_CLASS(CPayTodayView),
        RUNTIME_CLASS(CPayRecentView),        RUNTIME_CLASS(CRevOutdateView),
        RUNTIME_CLASS(CRevTodayView),         RUNTIME_CLASS(CRevRecentView),
        RUNTIME_CLASS(CProduceFinishDtlView)};
    const size_t nDetails = GetDetailLists().size();
    for (size_t i = 0; i < nDetails + std::size(lists); ++i)
    {
        SCOPED_TRACE(i < nDetails ? GetDetailLists()[i].pszTitle
                                  : lists[i - nDetails]->m_lpszClassName);
        CloseAll();
        CBasicListViewEx* pList = i < nDetails ? OpenDetailList(GetDetailLists()[i])
                                               : Open<CBasicListViewEx>(lists[i - nDetails]);
        ASSERT_NE(pList, nullptr);
        ASSERT_NE(pList->GetGrid(), nullptr);
        CString strName;
        pList->GetReportName(strName);
        SCOPED_TRACE(strName.GetString());
        const std::string text = TemplateSourceOfTitle(strName);
        ASSERT_FALSE(text.empty()) << "no template of the list's report name";
        CRptTemplateText tmpl;
        ASSERT_TRUE(tmpl.Parse(text.c_str())) << tmpl.GetError().str();
        const Strings shown = ShownColumns(*pList->GetGrid());
        const Strings printed = PrintedColumns(tmpl, {}, shown);
        EXPECT_EQ(printed, PartOfTheGrid(printed, shown));
    }
    EXPECT_EQ(TakeBoxes(), Strings());
}

// The widest page list prints across a landscape page, its state as the
// word the list shows, in each language.
TEST_P(ListPrintColumnsTest, APrintedPageListShowsItsStateAsTheListsWordInEachLanguage)
{
    Build().Supp("S1").PurcOrder("PO-7", {.checked = 1, .suppCode = "S1"});
    for (const char* pszLang : {"eng", "chs"})
    {
        SCOPED_TRACE(pszLang);
        GetLangTable().SetLanguage(std::string(pszLang) == "chs" ? 936 : 437, FALSE);
        StoreBuiltInTemplate(pszLang, "Purchase Order List");
        CloseAll();
        CView* pOrders = Open<CView>(RUNTIME_CLASS(CPurcView));
        ASSERT_NE(pOrders, nullptr);
        const std::string pdf = std::string("purchase-orders-") + pszLang + ".pdf";
        const std::vector<printtest::PdfPage> pages = PrintToPdf(*pOrders, pdf, ID_LIST_PRINT);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_GT(pages[0].width, pages[0].height) << "a landscape page";
        const std::string printed = PdfText(m_files.File(pdf));
        EXPECT_NE(printed.find("PO-7"), std::string::npos) << printed;
        EXPECT_NE(printed.find(TranslateText("Checked").str()), std::string::npos) << printed;
    }
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

FAB_BUSINESS_PROVIDERS(ListPrintColumnsTest);
