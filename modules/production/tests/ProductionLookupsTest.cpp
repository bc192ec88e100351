// The produce-order lookups and the product work-procedure lookup: which
// orders and lines are offered, and a designed grid column whose editor is
// the work-procedure lookup listing the edited row's routing in step
// order.
#include "ProductionTest.h"

#include "grid/CustomGrid.h"
#include "grid/DLTreeListWnd.h"
#include "modules/production/ProduceOrderCombos.h"

namespace
{

using Strings = std::vector<std::string>;

class ProductionLookupsTest : public ProductionTest
{
protected:
    void TearDown() override
    {
        if (m_grid.m_hWnd) m_grid.DestroyWindow();
        if (m_host.m_hWnd) m_host.DestroyWindow();
        ProductionTest::TearDown();
    }
    // The combo's drop-down rows: the texts of one column.
    static Strings ListColumn(CDLLookupCombo& combo, const char* pszField)
    {
        CDLDBGrid* g = combo.GetListGrid();
        Strings out;
        if (!g) return out;
        g->Requery();
        for (int r = 0; r < g->GetRowCount(); ++r)
            out.push_back(g->GetCellText(r, g->GetFieldIndex(pszField)).str());
        return out;
    }
    template <class T> void Make(T& combo)
    {
        ASSERT_TRUE(
            combo.CRegisterWnd::Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 24), m_pFrame, 300));
    }
    CWnd m_host;
    CCustomGrid m_grid;
};

TEST_P(ProductionLookupsTest, OnlyCheckedProduceOrdersAreOfferedOncePerLine)
{
    Build().Mate("A", {.name = "Axle"}).Mate("B").Mate("C");
    Build()
        .ProduceOrder("O1", {.checked = 1})
        .ProduceOrderLine("O1", "A", 5, 0, 0, "L1")
        .ProduceOrderLine("O1", "B", 6)
        .ProduceOrderLine("O1", "C", 7)
        .ProduceOrder("O2", {.checked = 1}) // no lines: listed once
        .ProduceOrder("U", {.checked = 0})
        .ProduceOrder("F", {.checked = 2})
        .ProduceOrder("S", {.checked = -1})
        .ProduceOrder("E", {.checked = 1, .typeCode = "1"})
        .ProduceOrderLine("U", "A", 1)
        .ProduceOrderLine("E", "A", 1);
    CProduceOrderCombo combo;
    Make(combo);
    CDLDBGrid* g = combo.GetListGrid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetTitle(), "Product Order List");
    EXPECT_FALSE(combo.GetDropDown()->m_bAddEditEnabled);
    g->SortText = "ProduceOrder.Code, ProduceOrderDtl.MateCode";
    EXPECT_EQ(ListColumn(combo, "Code"), (Strings{"O1", "O1", "O1", "O2"}));
    EXPECT_EQ(ListColumn(combo, "MateCode"), (Strings{"A", "B", "C", ""}));
    EXPECT_EQ(ListColumn(combo, "Name"), (Strings{"Axle", "Material", "Material", ""}));
    EXPECT_EQ(ListColumn(combo, "Lot"), (Strings{"L1", "P01", "P01", ""}));
    EXPECT_EQ(g->GetFieldCount(), 9);
    EXPECT_EQ(g->GetFieldInfo(8).FieldFormat, 1);
    // Any of the order's rows gives the order's code.
    g->SetCurCell(1, 0);
    combo.OnListSelect();
    EXPECT_EQ(combo.GetCode(), "O1");
    combo.DestroyWindow();
}

TEST_P(ProductionLookupsTest, TheOrderLineLookupIsEmptyUntilItsPageSetsTheOrder)
{
    Build().Mate("A").ProduceOrder("O1", {.checked = 1}).ProduceOrderLine("O1", "A", 5);
    CProduceOrderDtlCombo combo;
    Make(combo);
    CDLDBGrid* g = combo.GetListGrid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetTitle(), "Produce order dtl");
    EXPECT_EQ(g->GetFieldCount(), 6);
    EXPECT_EQ(ListColumn(combo, "MateCode"), Strings());
    combo.SetListCondition(" ProduceOrderCode='O1' ");
    EXPECT_EQ(ListColumn(combo, "MateCode"), Strings{"A"});
    combo.DestroyWindow();
}

TEST_P(ProductionLookupsTest, ADesignedWPColumnListsTheRowsMaterialsStepsInStepOrder)
{
    Build().Mate("P1").Mate("P2").Row(
        "INSERT INTO WorkProcedure(Code, Name, Notes) VALUES('CUT', 'Cut', 'saw')");
    // Entered out of code order.
    for (const char* pszWP : {"PAINT", "CUT", "ASM"})
        Build().Row("INSERT INTO WPListDtl(MateCode, WP) VALUES('P1', ?)", {_variant_t(pszWP)});
    Build()
        .Row("INSERT INTO _vqys_DataSheetList(Title, ParentTitle, KeyFieldList) VALUES('Lines', "
             "'Page', 'MateCode')")
        .Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, FieldName, "
             "FieldCaption, SortIndex, FieldType, IsVisible, IsEditable, EditType, ExtPopupWnd) "
             "VALUES('Page', 'Lines', 'MateCode', 'MateCode', 0, 2, 1, 1, 0, '')")
        .Row("INSERT INTO _vqys_DataSheetList_Fields(ParentTitle, DSheetTitle, FieldName, "
             "FieldCaption, SortIndex, FieldType, IsVisible, IsEditable, EditType, ExtPopupWnd) "
             "VALUES('Page', 'Lines', 'WP', 'WP', 1, 2, 1, 1, 4, 'CProdWPCombo')");
    m_host.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300,
                    nullptr, nullptr);
    m_grid.SetTitle("Lines");
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 600, 300), &m_host, 100));
    ASSERT_EQ(m_grid.GetFieldCount(), 2);
    auto* pCombo = dynamic_cast<CProdWPCombo*>(m_grid.GetFieldInfo(1).pEditWnd);
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo->GetDropDownWidth(), 400);
    EXPECT_EQ(pCombo->GetDropDownHeight(), 200);
    m_grid.SetReadOnly(FALSE);
    for (const char* pszMate : {"P1", "P2"})
    {
        const int nRow = m_grid.GetRowCount();
        ASSERT_NE(m_grid.AddRow(), nullptr);
        m_grid.SetCellText(nRow, 0, pszMate);
    }
    CDLDBGrid* pList = pCombo->GetListGrid();
    ASSERT_NE(pList, nullptr);
    const auto steps = [&](int nRow)
    {
        m_grid.SetCurCell(nRow, 1);
        m_grid.BeginEdit();
        Strings out;
        for (int r = 0; r < pList->GetRowCount(); ++r)
            out.push_back(pList->GetCellText(r, pList->GetFieldIndex("WP")).str() + "/" +
                          pList->GetCellText(r, pList->GetFieldIndex("Name")).str());
        return out;
    };
    EXPECT_EQ(steps(0), (Strings{"PAINT/", "CUT/Cut", "ASM/"}));
    EXPECT_EQ(steps(1), Strings());
    EXPECT_TRUE(pList->GetFieldInfo(0).IsHidden);
}

} // namespace

FAB_BUSINESS_PROVIDERS(ProductionLookupsTest);
