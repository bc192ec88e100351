// The sale price history grids of the customer and the material page: their
// columns with and without the price right, and the history a checked quote
// leaves, seen from both sides.
#include "SalesTest.h"

#include "common/business/RecordCopy.h"
#include "common/db/SqlExec.h"
#include "grid/LookupCombos.h"
#include "modules/sales/SalePriceGrids.h"
#include "posting/QuoteCheck.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <memory>

namespace
{

// Compares the two grids over SalePrice, one linked by customer and one by material, first as a
// column layout and then as rows. The layout test makes both grids with an empty link, under right
// 8/0 and without it, and compares their field descriptions and lookup combos. The row test builds
// two quotes, checks each in its own transaction and then finds the first quote's line through
// both grids. Each test also expects that no message box was raised on the way.
class SaleHistTest : public SalesTest
{
protected:
    // The link value is set before Requery because the query is limited by it. The checks here are
    // EXPECT because a function that returns a value can't use ASSERT, so a failed Create is
    // recorded and the caller still gets the grid.
    template <class TGrid> std::unique_ptr<TGrid> MakeGrid(const char* pszLink)
    {
        auto pGrid = std::make_unique<TGrid>();
        EXPECT_TRUE(pGrid->Create(CRect(10, 10, 800, 300), m_pFrame, 100));
        pGrid->SetLinkValue(0, pszLink);
        pGrid->Requery();
        return pGrid;
    }

    // The index counts from 0 but the column names from 1: Custom(0) gives "Custom1=", then the
    // label, then ":2:1:0:0:0|". The label is looked up so that the expectation follows the
    // configured text.
    static std::string Custom(int i)
    {
        return ("Custom" + std::to_string(i + 1) + "=" + GetCustomLabels("Mate", 2, i).str() +
                ":2:1:0:0:0|");
    }
};

TEST_P(SaleHistTest, ColumnsWithAndWithoutThePriceRight)
{
    // The money columns that read the same in both grids. CostSubTotal is added separately below
    // because its first number differs, 0 in the customer's grid and 6 in the material's.
    const std::string money = "Price=Price:5:75:0:1:0|CostPrice=Cost Price:5:75:0:0:0|"
                              "SubTotal=Subtotal:6:75:0:0:0|";
    for (bool bPrices : {true, false})
    {
        SCOPED_TRACE(bPrices ? "with 8/0" : "without 8/0");
        // The right is set before the grids are made, so each pass builds its columns under the
        // right it tests.
        Allow(8, 0, bPrices);
        auto pHist = MakeGrid<CSaleHistGrid>("");
        // The money block stands between Qty and Notes; without the right the text runs straight
        // from one to the other, so a leftover money column fails the comparison.
        EXPECT_EQ(
            FieldsOf(*pHist),
            "ID=ID:0:30:1:0:0|CustCode=Customer Code:2:30:1:0:0|MateCode=Material Code:2:75:0:1:4|"
            "Name=Name:2:75:0:0:0|Script=Model:2:75:0:0:0|Unit=Unit:2:75:0:0:0|" +
                Custom(0) + Custom(1) + Custom(2) +
                "SaleDate=Sale Date:3:75:0:1:0|Qty=Qty:0:75:0:1:0|" +
                (bPrices ? money + "CostSubTotal=Cost Subtotal:0:75:0:0:0|" : "") +
                "Notes=Notes:10:75:1:0:0");
        auto pPrice = MakeGrid<CSalePriceGrid>("");
        EXPECT_EQ(FieldsOf(*pPrice),
                  "ID=ID:0:30:1:0:0|MateCode=Material Code:2:30:1:0:0|CustCode=Customer:2:75:0:1:4|"
                  "SaleDate=Sale Date:3:75:0:1:0|Qty=Qty:0:75:0:1:0|" +
                      (bPrices ? money + "CostSubTotal=Cost Subtotal:6:75:0:0:0|" : "") +
                      "Notes=Notes:10:75:1:0:0");

        // The two grids mirror each other: what links one is the key the other looks up. The rest
        // of the checks are shared.
        struct
        {
            CDLDBGrid* pGrid;
            const CRuntimeClass* pCombo;
            const char* pszLink;
            const char* pszKey;
        } grids[] = {{pHist.get(), RUNTIME_CLASS(CMateCombo), "CustCode", "MateCode"},
                     {pPrice.get(), RUNTIME_CLASS(CCustCombo), "MateCode", "CustCode"}};
        for (const auto& g : grids)
        {
            EXPECT_EQ(g.pGrid->TableName, "SalePrice");
            EXPECT_EQ(g.pGrid->UniqueField, 0);
            EXPECT_EQ(g.pGrid->GetParentFieldList(), g.pszLink);
            EXPECT_EQ(g.pGrid->GetKeyFieldList(), g.pszKey);
            EXPECT_EQ(g.pGrid->TotalFieldList.GetSize(), 0);
            // Field 2 is the key column in both layouts, after ID and the link column. The cast
            // gives null if the column has no lookup combo, and the ASSERT then ends the test
            // before the pointer is used.
            auto* pCombo = dynamic_cast<CDLLookupCombo*>(g.pGrid->GetFieldInfo(2).pEditWnd);
            ASSERT_NE(pCombo, nullptr);
            EXPECT_TRUE(pCombo->IsKindOf(g.pCombo));
            EXPECT_EQ(pCombo->GetDlgCtrlID(), 211);
            EXPECT_EQ(pCombo->GetDropDownWidth(), 400);
            EXPECT_EQ(pCombo->GetDropDownHeight(), 200);
        }
        EXPECT_EQ(pHist->GetTitle(), "Sales History");
        EXPECT_EQ(pPrice->GetTitle(), "Sale Price");
        // Closed within the pass, as the next one creates its grids under the same parent and
        // control ID 100.
        pHist->DestroyWindow();
        pPrice->DestroyWindow();
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

// The customer code holds an apostrophe, so a statement on the way that pasted it into SQL
// unescaped would break here.
TEST_P(SaleHistTest, ACheckedQuoteLineShowsInTheCustomersAndTheMaterialsHistory)
{
    // Another customer's and another material's rows stay out.
    Build().Cust("C'1").Cust("C2").Mate("M", {.name = "Bolt", .price = 4.5}).Mate("N");
    Build()
        .SaleOrder("Q1", {.date = "2004-01-20", .typeCode = "0", .custCode = "C'1"})
        .SaleLine("Q1", "M", 5, 12)
        .SaleOrder("Q2", {.typeCode = "0", .custCode = "C2"})
        .SaleLine("Q2", "M", 1, 10)
        .SaleLine("Q2", "N", 1, 10);
    // Each quote is checked inside its own open transaction and committed before the next. If a
    // check fails, the boxes it raised are printed as the reason.
    for (const char* pszQuote : {"Q1", "Q2"})
    {
        const long nLevel = BeginTrans();
        ASSERT_GT(nLevel, 0);
        ASSERT_EQ(CheckSaleQuote("Sale", pszQuote, 1), 1) << ::testing::PrintToString(TakeBoxes());
        ASSERT_TRUE(SUCCEEDED(CommitTrans()));
    }

    auto pHist = MakeGrid<CSaleHistGrid>("C'1");
    auto pPrice = MakeGrid<CSalePriceGrid>("M");
    // C'1 has only the line of Q1, while M was sold in Q1 and Q2. The row of N belongs to neither
    // grid.
    ASSERT_EQ(pHist->GetRowCount(), 1);
    ASSERT_EQ(pPrice->GetRowCount(), 2);
    // The order of the two rows is not assumed. If row 0 is not C'1 the other is taken, and the
    // CustCode check below fails if that is wrong too.
    const int nRow = pPrice->GetCellTextByName(0, "CustCode") == "C'1" ? 0 : 1;
    struct
    {
        CDLDBGrid* pGrid;
        int nRow;
    } rows[] = {{pHist.get(), 0}, {pPrice.get(), nRow}};
    for (const auto& r : rows)
    {
        EXPECT_EQ(r.pGrid->GetCellTextByName(r.nRow, "CustCode"), "C'1");
        EXPECT_EQ(r.pGrid->GetCellTextByName(r.nRow, "MateCode"), "M");
        EXPECT_EQ(r.pGrid->GetCellTextByName(r.nRow, "SaleDate"), "2004-01-20");
        EXPECT_EQ(r.pGrid->GetCellTextByName(r.nRow, "Notes"), "Sales Quotation");
        // Amounts are compared as numbers, so "5" and "5.00" are equal.
        EXPECT_EQ(atof(r.pGrid->GetCellTextByName(r.nRow, "Qty")), 5);
        // The price is the quote line's 12 and not the 4.5 given to the material, and 5 * 12 makes
        // the subtotal 60. Both cost fields stay 0.
        EXPECT_EQ(atof(r.pGrid->GetCellTextByName(r.nRow, "Price")), 12);
        EXPECT_EQ(atof(r.pGrid->GetCellTextByName(r.nRow, "CostPrice")), 0);
        EXPECT_EQ(atof(r.pGrid->GetCellTextByName(r.nRow, "SubTotal")), 60);
        EXPECT_EQ(atof(r.pGrid->GetCellTextByName(r.nRow, "CostSubTotal")), 0);
    }
    EXPECT_EQ(pHist->GetCellTextByName(0, "Name"), "Bolt");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleHistTest);
