// The read-only lists: the product requests, the material requests with
// their tree and plan filter, and the four stock-limit lists; and every
// list and the plan page printed through their templates.
#include "PlanningTest.h"

#include "grid/DLDBTreeCtrl.h"
#include "modules/planning/PODlg.h"
#include "modules/planning/POView.h"
#include "modules/planning/PlanLists.h"
#include "testing/report_print/PdfText.h"

namespace
{

// Opens each planning list on a small account and compares its grid rows, greyed commands and
// printed text with figures worked out by hand. The work tables behind the material requests and
// stock limits are rebuilt when a view is made, so data must be stored before Open, and a later
// change shows after the view is closed and opened again. TwoPlans supplies the plans for the
// material request and print tests. The product request rows are inserted directly instead of
// being calculated.
class PlanListsTest : public PlanningTest
{
protected:
    // Reads the database again first, so the rows do not depend on what the grid loaded when it
    // was opened.
    static Strings Codes(CDLDBGrid& g, const char* pszField)
    {
        g.Requery();
        return RowTexts(g, {pszField});
    }
    // Two checked plans whose products need the bought M1 and M2.
    void TwoPlans()
    {
        Build()
            .Stock("ST", "Main")
            .Mate("P1", {.fromType = 1})
            .Mate("P2", {.fromType = 1})
            .Mate("M1", {.typeCode = "2", .stockCode = "ST"})
            .Mate("M2", {.typeCode = "3", .stockCode = "ST"})
            .ProducePlan("K1", {.checked = 1})
            .ProducePlanLine("K1", "P1", 2)
            .ProducePlan("K2", {.checked = 1})
            .ProducePlanLine("K2", "P2", 3);
        Exec("UPDATE PODtl SET BeginDate='2004-02-01'");
        Bom("P1", "M1", 1);
        Bom("P2", "M2", 2);
    }
};

TEST_P(PlanListsTest, TheMaterialRequestListByPlanAndByTree)
{
    TwoPlans();
    auto* v = Open<CMateRequest>(RUNTIME_CLASS(CMateRequest));
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    EXPECT_EQ(g.GetFieldCount(), 32);
    // The column of the plan's code is captioned as a plan's code.
    EXPECT_EQ(g.GetFieldCaption(g.GetFieldIndex("POCode")), "Produce Plan Code");
    EXPECT_EQ(RowTexts(g, {"POCode", "MateCode", "NeedToAdd"}),
              (Strings{"K1|M1|2.00", "K2|M2|6.00"}));
    // Setting the member changes nothing on show until RefreshByCode runs. The sale filter stays
    // empty and so does not narrow the rows.
    v->m_strPOCode = "K2";
    v->RefreshByCode();
    EXPECT_EQ(RowTexts(g, {"POCode", "MateCode"}), Strings{"K2|M2"});
    // Clears the plan filter before the tree is tried; otherwise K2 alone would leave M2 and the
    // tree's narrowing would prove nothing.
    v->m_strPOCode.Empty();
    v->RefreshByCode();

    // The tree's levels narrow the list to a type, a source kind or a stock.
    CDLDBTreeCtrl* pTree = v->GetTree();
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pTree->m_LevelTables,
              (std::vector<CString>{"MateType", "FromType", "StockWorkroom"}));
    EXPECT_EQ(pTree->m_LevelListFields,
              (std::vector<CString>{"TypeCode", "FromType", "StockCode"}));
    HTREEITEM hRoot = pTree->GetRootItem();
    // Expanded before its children are walked, so that a level filled on expansion is there to
    // search.
    pTree->Expand(hRoot, TVE_EXPAND);
    HTREEITEM hItem = pTree->GetChildItem(hRoot);
    // Type 3 belongs to M2. If no item has that code the loop ends on null, which the ASSERT below
    // catches.
    while (hItem && pTree->GetItemCode(hItem) != "3")
        hItem = pTree->GetNextSiblingItem(hItem);
    ASSERT_NE(hItem, nullptr);
    pTree->SelectItem(hItem);
    // Lets the work that follows the selection finish before the grid is read.
    RunUntilIdle();
    EXPECT_EQ(RowTexts(g, {"MateCode"}), Strings{"M2"});

    // Opened again from the menu it is recomputed and shows every plan.
    CloseAll();
    // K1 now needs 1 x 1 = 1 of M1. The new view must show this and both plans, so neither old
    // rows nor the old tree selection may remain.
    Exec("UPDATE PODtl SET Qty=1 WHERE POCode='K1'");
    v = Open<CMateRequest>(RUNTIME_CLASS(CMateRequest));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(RowTexts(*v->GetGrid(), {"POCode", "NeedToAdd"}), (Strings{"K1|1.00", "K2|6.00"}));
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(PlanListsTest, TheProductRequestList)
{
    Build().Mate("P", {.fromType = 1}).Mate("B", {.fromType = 0}).Mate("A", {.fromType = 1});
    for (const char* pszRow :
         {"INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, "
          "OnSaleNotPost, NeedToAdd) VALUES('S1', 'P', '', 'P', 4, 4)",
          "INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, "
          "OnSaleNotPost) VALUES('S1', 'B', '', 'B', 2)",
          "INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode) VALUES('S2', "
          "'A', '', 'A')",
          "INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, BomQty) "
          "VALUES('S1', 'P', 'P', 'GONE', 2)"})
        Exec(pszRow);
    auto* v = Open<CProdRequest>(RUNTIME_CLASS(CProdRequest));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetGrid()->GetFieldCount(), 28);
    // Of the four rows one is listed. B is bought, A is a made item whose row was given no
    // quantities, and GONE has no material record.
    EXPECT_EQ(RowTexts(*v->GetGrid(), {"SaleCode", "MateCode"}), Strings{"S1|P"});
}

TEST_P(PlanListsTest, TheStockLimitLists)
{
    Build().Stock("ST", "Main").Stock("S2", "Other");
    // Minimum 10 with 4 in the main stock and 20 elsewhere; minimum 10 with
    // exactly 10; a code holding a quote; a virtual material; a product.
    Build()
        .Mate("M1", {.typeCode = "2", .stockCode = "ST"})
        .Mate("M2", {.typeCode = "2", .stockCode = "ST"})
        .Mate("M'3", {.typeCode = "2", .stockCode = "ST"})
        .Mate("MV", {.typeCode = "2", .stockCode = "ST", .isVirtual = true})
        .Mate("P1", {.typeCode = "1", .stockCode = "ST"})
        .OnHand("ST", "M1", "L1", 4)
        .OnHand("S2", "M1", "L1", 20)
        .OnHand("ST", "M2", "L1", 10)
        .OnHand("ST", "P1", "L1", 50);
    // Sets every material to 10, the virtual one and the product included, so it must run before
    // the update that raises M'3 to 12.
    Exec("UPDATE Mate SET LeastQty=10");
    Exec("UPDATE Mate SET LeastQty=12 WHERE Code='M''3'");
    Exec("UPDATE Mate SET LargestQty=30 WHERE Code='P1'");
    struct Case
    {
        const CRuntimeClass* pClass;
        const char* pszDiff;
        Strings rows;
    };
    // Short rows are minimum less main stock: M1 10 - 4 = 6, as the 20 in S2 do not count, and M'3
    // 12 - 0 = 12. M2 has exactly 10 and is not short; the virtual MV is left out. P1 is over by
    // 50 - 30 = 20. The material and product lists are expected to hold the same rows here.
    const Case cases[] = {
        {RUNTIME_CLASS(CMateNotEnough), "NotEnoughQty", {"M'3|12.00", "M1|6.00"}},
        {RUNTIME_CLASS(CProdNotEnough), "NotEnoughQty", {"M'3|12.00", "M1|6.00"}},
        {RUNTIME_CLASS(CMateOverflow), "OverflowQty", {"P1|20.00"}},
        {RUNTIME_CLASS(CProdOverflow), "OverflowQty", {"P1|20.00"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pClass->m_lpszClassName);
        auto* v = Open<CStockLimitList>(c.pClass);
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        EXPECT_EQ(g.GetFieldCount(), 10);
        // Sorted by the difference, largest first.
        g.SetSortState(g.GetFieldIndex(c.pszDiff), FALSE);
        g.Requery();
        EXPECT_EQ(RowTexts(g, {"MateCode", c.pszDiff}), c.rows);
        for (UINT nID : {ID_LIST_NEW, ID_LIST_EDIT, ID_LIST_VIEW, ID_LIST_DELETE})
            EXPECT_FALSE(IsEnabled(*v, nID)) << nID;
        // Closing makes the next round create its own view and so rebuild its own work table.
        CloseAll();
    }
    // The product moves into the product list once it is short.
    Exec("UPDATE Mate SET LeastQty=60 WHERE Code='P1'");
    // P1 is now short by 60 - 50 = 10 and joins M'3 and M1, which makes three rows. The list has
    // to be opened after the update to see it.
    auto* v = Open<CStockLimitList>(RUNTIME_CLASS(CProdNotEnough));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Codes(*v->GetGrid(), "MateCode").size(), 3u);
    EXPECT_EQ(TakeBoxes(), Strings());
    for (const CRuntimeClass* pClass : {RUNTIME_CLASS(CProdRequest), RUNTIME_CLASS(CMateRequest)})
    {
        // Opened through a common base class, since the two lists share no narrower use here than
        // the command checks.
        auto* pList = Open<CDLTreeListView>(pClass);
        ASSERT_NE(pList, nullptr);
        for (UINT nID : {ID_LIST_NEW, ID_LIST_EDIT, ID_LIST_VIEW, ID_LIST_DELETE})
            EXPECT_FALSE(IsEnabled(*pList, nID)) << nID;
    }
}

TEST_P(PlanListsTest, EachListAndThePlanPrintThroughTheirTemplates)
{
    TwoPlans();
    Build().Mate("PX", {.name = "Pump", .fromType = 1});
    Exec("UPDATE Mate SET LeastQty=10 WHERE Code IN ('M1', 'M2')");
    // A largest quantity below the least is deliberate data: with 5 on hand each material is short
    // by 10 - 5 = 5 and over by 5 - 1 = 4, so one account fills all four stock-limit lists.
    Exec("UPDATE Mate SET LargestQty=1 WHERE Code IN ('M1', 'M2')");
    Build().OnHand("ST", "M1", "L1", 5).OnHand("ST", "M2", "L1", 5);
    Exec("INSERT INTO ProdRequest(SaleCode, TopProdCode, ParentMateCode, MateCode, "
         "OnSaleNotPost, NeedToAdd) VALUES('S77', 'PX', '', 'PX', 4, 4)");
    // Each text is a code that the list's rows must hold, so finding it in the PDF shows that rows
    // were printed and not just the headings.
    struct
    {
        const CRuntimeClass* pList;
        const char* pszTemplate;
        const char* pszText;
    } prints[] = {
        {RUNTIME_CLASS(CProdRequest), "Product Request List", "S77"},
        {RUNTIME_CLASS(CPOView), "Produce Plan List", "K2"},
        {RUNTIME_CLASS(CMateRequest), "Material Request List", "K2"},
        {RUNTIME_CLASS(CMateNotEnough), "Material NotEnough List", "M1"},
        {RUNTIME_CLASS(CProdNotEnough), "Product NotEnough List", "M2"},
        {RUNTIME_CLASS(CMateOverflow), "Material Overflow List", "M2"},
        {RUNTIME_CLASS(CProdOverflow), "Product Overflow List", "M1"},
    };
    for (const auto& p : prints)
    {
        SCOPED_TRACE(p.pszTemplate);
        // The template has to be in the account before the list prints through it.
        StoreBuiltInTemplate("eng", p.pszTemplate);
        auto* pList = Open<CDLTreeListView>(p.pList);
        ASSERT_NE(pList, nullptr);
        // Named after the class so that no list overwrites the PDF of another.
        const std::string pdf = std::string(p.pList->m_lpszClassName) + ".pdf";
        EXPECT_EQ(PrintToPdf(*pList, pdf, ID_LIST_PRINT).size(), 1u);
        const std::string text = PdfText(m_files.File(pdf));
        EXPECT_NE(text.find(p.pszText), std::string::npos) << text;
        CloseAll();
    }
    StoreBuiltInTemplate("eng", "Produce Plan");
    // The plan page needs its stored form layout as well as its print template, so both go in
    // before the editor is opened on K1.
    StoreLayouts({"Form_9"});
    auto* v = Open<CPODlg>(RUNTIME_CLASS(CPODlg), "Produce Plan", "K1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(PrintToPdf(*v, "plan.pdf").size(), 1u);
    const std::string text = PdfText(m_files.File("plan.pdf"));
    // K1 comes from the plan itself and P1 from its line, so the print must hold both the head and
    // the detail rows.
    EXPECT_NE(text.find("K1"), std::string::npos) << text;
    EXPECT_NE(text.find("P1"), std::string::npos) << text;
}

} // namespace

FAB_BUSINESS_PROVIDERS(PlanListsTest);
