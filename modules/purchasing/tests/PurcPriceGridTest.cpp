// The purchase price grids of the supplier and the material page: rows in
// the order they were added, a row deleted by its ID alone, no price
// without the goods-price right, and a deleted material's row kept.
#include "PurchasingTest.h"

#include "modules/purchasing/PurcPriceGrids.h"

#include <memory>

namespace
{

using Strings = std::vector<std::string>;

class PurcPriceGridTest : public PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Build().Supp("S1").Supp("S2").Mate("M1", {.name = "Bolt"}).Mate("M2", {.name = "Nut"});
        // Added out of code order: the grids keep the order of adding.
        for (const char* pszRow : {"'M2', 'S1', 3, 4", "'M1', 'S1', 2, 5", "'M1', 'S2', 1, 6",
                                   "'M1', 'S1', 7, 8"})
            Exec(CString("INSERT INTO PurcPrice(MateCode, SuppCode, Qty, Price, PurcDate) VALUES(") +
                 pszRow + ", '2004-01-15')");
    }

    // The grid as the page holds it, on the page's code (the stand-in
    // master view is the main window).
    template <class TGrid> std::unique_ptr<TGrid> MakeGrid(const char* pszLink)
    {
        auto pGrid = std::make_unique<TGrid>();
        EXPECT_TRUE(pGrid->Create(CRect(10, 10, 800, 300), m_pFrame, 100));
        pGrid->SetLinkValue(0, pszLink);
        pGrid->Requery();
        return pGrid;
    }
    static Strings Rows(CDLDBGrid& g, const char* pszOther)
    {
        Strings rows;
        for (int r = 0; r < g.GetRowCount(); ++r)
            if (g.GetRowState(r) == GridRowLoaded)
                rows.push_back(g.GetCellTextByName(r, pszOther).str() + "/" +
                               std::to_string(atoi(g.GetCellTextByName(r, "Qty"))));
        return rows;
    }
};

TEST_P(PurcPriceGridTest, RowsInTheOrderAddedAndOneDeletedByItsID)
{
    auto pHist = MakeGrid<CPurcHistGrid>("S1");
    EXPECT_EQ(pHist->GetTitle(), "Purchase History");
    EXPECT_EQ(Rows(*pHist, "MateCode"), (Strings{"M2/3", "M1/2", "M1/7"}));
    EXPECT_EQ(pHist->GetCellTextByName(0, "Name"), "Nut");
    auto pPrice = MakeGrid<CPurcPriceGrid>("M1");
    EXPECT_EQ(pPrice->GetTitle(), "Purchase Prices");
    EXPECT_EQ(Rows(*pPrice, "SuppCode"), (Strings{"S1/2", "S2/1", "S1/7"}));
    auto* pCombo = dynamic_cast<CDLLookupCombo*>(pHist->GetFieldInfo(2).pEditWnd);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_TRUE(pCombo->IsKindOf(RUNTIME_CLASS(CMateCombo)));
    EXPECT_EQ(pCombo->GetDlgCtrlID(), 211);

    // The second of the two rows of M1 from S1 goes; the other stays.
    pHist->DeleteRow(1);
    ASSERT_TRUE(pHist->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(Column("SELECT MateCode || '/' || SuppCode || '/' || CAST(Qty AS INTEGER) FROM "
                     "PurcPrice ORDER BY ID"),
              (Strings{"M2/S1/3", "M1/S2/1", "M1/S1/7"}));

    // A deleted material's row still shows, without names.
    Exec("DELETE FROM Mate WHERE Code='M2'");
    pHist->Requery();
    ASSERT_EQ(Rows(*pHist, "MateCode"), (Strings{"M2/3", "M1/7"}));
    EXPECT_EQ(pHist->GetCellTextByName(0, "Name"), "");
    EXPECT_EQ(pHist->GetCellTextByName(0, "Unit"), "");
    EXPECT_EQ(TakeBoxes(), Strings());
}

TEST_P(PurcPriceGridTest, WithoutTheGoodsPriceRightNoPriceIsShownOrWritten)
{
    Allow(8, 0, false);
    auto pPrice = MakeGrid<CPurcPriceGrid>("M2");
    EXPECT_EQ(pPrice->GetFieldIndex("Price"), -1);
    EXPECT_EQ(pPrice->GetFieldIndex("SubTotal"), -1);
    auto pHist = MakeGrid<CPurcHistGrid>("S2");
    EXPECT_EQ(pHist->GetFieldIndex("Price"), -1);
    const int nRow = pPrice->GetRowCount();
    ASSERT_NE(pPrice->AddRow(), nullptr);
    pPrice->SetCellText(nRow, pPrice->GetFieldIndex("SuppCode"), "S2");
    pPrice->SetCellText(nRow, pPrice->GetFieldIndex("Qty"), "9");
    pPrice->SetRowState(nRow, GridRowAdded);
    pPrice->SetModified(TRUE);
    ASSERT_TRUE(pPrice->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(Text("SELECT MateCode || '/' || CAST(Qty AS INTEGER) || '/' || CAST(Price AS INTEGER) "
                   "FROM PurcPrice WHERE SuppCode='S2' AND MateCode='M2'"),
              "M2/9/0");
    EXPECT_EQ(TakeBoxes(), Strings());
}

} // namespace

FAB_BUSINESS_PROVIDERS(PurcPriceGridTest);
