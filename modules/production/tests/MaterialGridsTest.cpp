// The bill-of-materials grid of a product and the batch grid of a
// material, in a stand-in master window: costs with waste, the total of the
// bill, the cost columns by the price right (also through the column
// commands' reload), new rows stored with their defaults, and the import
// hook that creates missing materials and suppliers.
#include "ProductionTest.h"

#include "common/LanguageTable.h"
#include "grid/GridLayoutStore.h"
#include "modules/production/MaterialGrids.h"

namespace
{

using Strings = std::vector<std::string>;

// The grid with its column commands' reload at hand.
class CBomGridUnderTest : public CProdDtlGrid
{
public:
    using CCustomGrid::ReloadDesign;
};

class MaterialGridsTest : public ProductionTest
{
protected:
    void SetUpAccount() override
    {
        ProductionTest::SetUpAccount();
        // Product X: 2 of A (cost 3, 10% waste), 1 of B (cost 0), 4 of a
        // material that does not exist.
        Build().Mate("X").Mate("A", {.price = 3}).Mate("B", {.price = 0});
        Exec("UPDATE Mate SET LastPurcPrice=5 WHERE Code='A'");
        for (const char* pszRow : {"'A', 2, 10", "'B', 1, 0", "'GONE', 4, 0"})
            Exec(CString("INSERT INTO BOM(ProdCode, WP, MateCode, Qty, WasteRate) VALUES('X', "
                         "'AllWP', ") +
                 pszRow + ")");
    }
    template <class Grid = CProdDtlGrid> std::unique_ptr<Grid> Make(const char* pszProduct = "X")
    {
        auto g = std::make_unique<Grid>();
        if (!g->Create(CRect(0, 0, 800, 300), m_pFrame, 206, nullptr, WS_CHILD | WS_VISIBLE))
            return nullptr;
        g->SetLinkValue(0, pszProduct);
        g->Requery();
        return g;
    }
    static Strings Visible(CDLDBGrid& g)
    {
        Strings out;
        for (int k = 0; k < g.GetVisibleColumnCount(); ++k)
            out.push_back(g.GetFieldName(g.GetFieldOfVisibleColumn(k)).str());
        return out;
    }
};

TEST_P(MaterialGridsTest, ComponentCostsIncludeWasteAndTheTotalAddsThem)
{
    auto g = Make();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetTitle(), TranslateText("BOM"));
    ASSERT_EQ(g->GetRowCount(), 3);
    Strings costs;
    for (int r = 0; r < 3; ++r)
        costs.push_back(g->GetCellTextByName(r, "MateCode").str() + "=" +
                        g->GetCellTextByName(r, "InFactSubTotal").str());
    // The missing material's subtotal is empty in the query; the database
    // grid shows an empty money value as 0.00, as in every money column.
    EXPECT_EQ(costs, (Strings{"A=6.60", "B=0.00", "GONE=0.00"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM (" + g->SQLText +
                     ") AS b WHERE b.MateCode='GONE' AND b.InFactSubTotal IS NULL"),
              1);
    EXPECT_NEAR(atof(g->GetCellTextByName(0, "LastPurcSubTotal")), 11, 1e-9);
    g->UpdateAllTotal();
    EXPECT_NEAR(g->GetColumnTotal(0), 6.6, 1e-9);
    EXPECT_EQ(g->GetTotalFieldList(), "InFactSubTotal");
    EXPECT_NE(g->GetDlgItem(211), nullptr);
    EXPECT_NE(g->GetDlgItem(213), nullptr);
}

TEST_P(MaterialGridsTest, WithoutThePriceRightNoCostColumnShowsNorReturns)
{
    for (bool bRight : {true, false})
    {
        SCOPED_TRACE(bRight ? "with 8.0" : "without 8.0");
        Allow(8, 0, bRight);
        auto g = Make<CBomGridUnderTest>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetFieldCount(), 22);
        Strings want = {"WP",          "MateCode",    "Name",        "Script",  "Unit",
                        "MateCustom1", "MateCustom2", "MateCustom3", "Qty",     "WasteRate",
                        "Notes",       "Custom1",     "Custom2",     "Custom3", "LastSuppCode"};
        if (bRight)
            for (const char* p : {"Price", "InFactSubTotal", "LastPurcPrice", "LastPurcSubTotal"})
                want.push_back(p);
        EXPECT_EQ(Visible(*g), want);
        for (const char* pszCustom : {"Custom1", "Custom2", "Custom3"})
            EXPECT_EQ(g->GetColumnWidth(g->GetFieldIndex(pszCustom)), 1);

        // A stored design with every column shown, reloaded as the column
        // commands do: the cost columns stay hidden without the right.
        const CGridLayoutStore store = g->GetLayoutStore();
        ASSERT_TRUE(store.SaveGrid(g->GetParentTitle(), store.GetSheetTitle(), *g));
        Exec(CString("UPDATE ") + kGridLayoutTable + " SET IsVisible=1");
        g->ReloadDesign();
        Strings shown = Visible(*g);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Price"), bRight ? 1 : 0);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "LastPurcSubTotal"), bRight ? 1 : 0);
        g->DestroyWindow();
        Exec(CString("DELETE FROM ") + kGridLayoutTable);
    }
}

TEST_P(MaterialGridsTest, TheLotGridHasPricesOnlyWithTheRight)
{
    Build().Lot("A", "L1", 4, 3);
    for (bool bRight : {true, false})
    {
        SCOPED_TRACE(bRight);
        Allow(8, 0, bRight);
        auto g = std::make_unique<CProdLotGrid>();
        ASSERT_TRUE(g->Create(CRect(0, 0, 600, 200), m_pFrame, 207, nullptr, WS_CHILD));
        g->SetLinkValue(0, "A");
        g->Requery();
        EXPECT_EQ(g->GetTitle(), TranslateText("Lot List"));
        EXPECT_EQ(Visible(*g),
                  bRight ? (Strings{"Lot", "Price", "Total", "Notes"}) : (Strings{"Lot", "Notes"}));
        EXPECT_EQ(g->GetFieldIndex("Price") >= 0, bRight);
        ASSERT_EQ(g->GetRowCount(), 1);
        EXPECT_STREQ(g->GetCellTextByName(0, "Lot"), "L1");
    }
}

TEST_P(MaterialGridsTest, NewRowsAreStoredWithTheDefaultProcedureAndLot)
{
    Build().Mate("C");
    auto g = Make("X");
    ASSERT_NE(g, nullptr);
    TypeLine(*g, {{"MateCode", "C"}, {"Qty", "1"}});
    EXPECT_TRUE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(Text("SELECT WP FROM BOM WHERE MateCode='C'"), "AllWP");

    auto lots = std::make_unique<CProdLotGrid>();
    ASSERT_TRUE(lots->Create(CRect(0, 0, 600, 200), m_pFrame, 207, nullptr, WS_CHILD));
    lots->SetLinkValue(0, "C");
    lots->Requery();
    TypeLine(*lots, {{"Notes", "first batch"}});
    EXPECT_TRUE(lots->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(Text("SELECT Lot FROM MateLot WHERE MateCode='C'"), "P01");
}

// One material at two work procedures of a bill, typed key by key: each
// line is stored with its own quantity, and the newer one can be changed
// afterwards as any line.
TEST_P(MaterialGridsTest, OneMaterialAtTwoProceduresIsTwoLinesEachWithItsOwnQuantity)
{
    Build().Mate("Y");
    for (const char* pszWP : {"W1", "W2"})
        for (const char* pszTable : {"WorkProcedure", "Department"})
            Exec(CString("INSERT INTO ") + pszTable + "(Code, Name) VALUES('" + pszWP + "', '" +
                 pszWP + "')");
    auto g = Make("Y");
    ASSERT_NE(g, nullptr);
    // Over the frame's back view, where the user sees it.
    ::SetWindowPos(g->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    TypeLineByKeys(*g, {{"WP", "W1"}, {"MateCode", "A"}, {"Qty", "4"}});
    TypeLineByKeys(*g, {{"WP", "W2"}, {"MateCode", "A"}, {"Qty", "1"}});
    const CString strLines = "SELECT WP || '/' || MateCode || '/' || CAST(Qty AS INTEGER) FROM BOM "
                             "WHERE ProdCode='Y' ORDER BY ID";
    EXPECT_EQ(Column(strLines), (Strings{"W1/A/4", "W2/A/1"}));

    // The second line's quantity changed in its cell.
    const int nQty = g->GetFieldIndex("Qty");
    m_host.Clock().Advance(1000);
    ClickClient(g->m_hWnd, g->GetCellRect(1, nQty).CenterPoint());
    DeliverInput();
    ASSERT_EQ(g->GetCurCol(), nQty);
    PressKey(VK_HOME);
    PressKey(VK_END, ModShift);
    TypeText("2");
    DeliverInput();
    PressKey(VK_TAB);
    DeliverInput();
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Column(strLines), (Strings{"W1/A/4", "W2/A/2"}));
    EXPECT_EQ((g->GetCellTextByName(0, "WP") + "/" + g->GetCellTextByName(1, "WP")).str(), "W1/W2");
    EXPECT_EQ(atoi(g->GetCellTextByName(1, "Qty")), 2);
}

TEST_P(MaterialGridsTest, ImportCreatesMissingMaterialsAndSuppliersOnce)
{
    Build().Supp("S-OLD");
    auto g = Make("X");
    ASSERT_NE(g, nullptr);
    // One imported row per case, as the workbook import fills it.
    auto import = [&](std::vector<std::pair<const char*, const char*>> cells)
    {
        if (g->GetRowCount() == 0) g->CDLGrid::AddRow();
        for (int c = 0; c < g->GetFieldCount(); ++c)
            g->SetCellText(0, c, "");
        for (const auto& [field, text] : cells)
            g->SetCellText(0, g->GetFieldIndex(field), text);
        g->OnPrepareImportedRow(0);
    };
    import({{"MateCode", "N1"},
            {"Name", "New bolt"},
            {"Unit", "pcs"},
            {"MateCustom1", "blue"},
            {"LastSuppCode", "S-NEW"},
            {"Price", "2.5"},
            { "LastPurcPrice",
              "2.25" }});
    import({{"MateCode", "A"}, {"Name", "renamed?"}, { "LastSuppCode", "S-OLD" }});
    import({{"MateCode", "O'Brien"}, { "Name", "Quote" }});
    g->OnImportFinished();
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Text("SELECT Name || '/' || Unit || '/' || TypeCode || '/' || Custom1 || '/' || "
                   "LastSuppCode || '/' || CAST(Price AS VARCHAR(20)) || '/' || "
                   "CAST(LastPurcPrice AS VARCHAR(20)) FROM Mate WHERE Code='N1'"),
              "New bolt/pcs/0/blue/S-NEW/2.5/2.25");
    EXPECT_EQ(Text("SELECT Name || '/' || TypeCode FROM Supp WHERE Code='S-NEW'"), "S-NEW/0");
    EXPECT_EQ(Text("SELECT Name FROM Mate WHERE Code='A'"), "Material");
    EXPECT_EQ(Text("SELECT Name FROM Mate WHERE Code='O''Brien'"), "Quote");

    // Without the rights to add materials and suppliers nothing is made,
    // and the user is told once at the end.
    Allow(11, 3, false);
    Allow(16, 3, false);
    import({{"MateCode", "N2"}, { "LastSuppCode", "S-2" }});
    import({{ "MateCode", "N3" }});
    EXPECT_EQ(TakeBoxes(), Strings());
    g->OnImportFinished();
    const Strings boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    for (const char* pszCode : {"N2", "S-2", "N3"})
        EXPECT_NE(boxes[0].find(pszCode), std::string::npos) << boxes[0];
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code IN ('N2', 'N3')"), 0);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Supp WHERE Code='S-2'"), 0);
}

} // namespace

FAB_BUSINESS_PROVIDERS(MaterialGridsTest);
