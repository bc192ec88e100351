// The detail lists of production documents and the column tree view, on a
// fresh account of each provider in the stand-in main window.
#include "ListViewTest.h"

#include "common/LanguageTable.h"
#include "lists/BasicListViewEx.h"
#include "lists/DataSheetListView.h"
#include "lists/DetailLists.h"
#include "lists/ListActions.h"
#include "lists/VQTreeView.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ListView.h"
#include "ui/frames/NamedActions.h"

#include <cstdio>

namespace
{

// Opens the detail lists through their registered commands and checks the columns, captions, rows
// and sort order they show, then does the same kind of check on the column tree view and saves
// window pictures. Tests first fill the account and set the rights bytes, then run a command,
// because the list is checked as it stands after opening. A changed right or label is therefore
// followed by running the command again. The list under test is whichever view the frame has
// active once messages are pumped.
class DetailListTest : public ListViewTest
{
protected:
    void SetUp() override
    {
        ListViewTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own function, so it has
        // to be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The commands must be registered before a test calls Run, which expects CNamedActions to
        // find them.
        RegisterListActions();
    }

    // Two take-material pages and an outsourced issue with their lines; the
    // materials' own prices run against the lines' prices.
    void StockPages()
    {
        // Each material has three different prices, so a value taken from the wrong place shows
        // up: M1 has 100 of its own, 5 on its line and 6 in its lot; M2 has 1, 9 and 1.5.
        Build()
            .Mate("M1", {.name = "Bolt", .price = 100})
            .Mate("M2", {.name = "Nut", .price = 1})
            .StockPage("T1", {.checked = 1, .typeCode = "128"})
            .StockPage("T2", {.typeCode = "128"})
            .StockPage("E1", {.typeCode = "32768"})
            .StockLine("T1", "M1", "P01", 2, 5)
            .StockLine("T2", "M2", "P01", 3, 9)
            .StockLine("E1", "M1", "P01", 4, 7)
            .Lot("M1", "P01", 0, 6)
            .Lot("M2", "P01", 0, 1.5);
    }
    CBasicListViewEx& Run(UINT nCommand)
    {
        EXPECT_TRUE(CNamedActions::Run(nCommand));
        Pump();
        auto* pList = dynamic_cast<CBasicListViewEx*>(m_pFrame->GetActiveView());
        EXPECT_NE(pList, nullptr);
        return *pList;
    }
    static std::vector<std::string> Captions(CDLDBGrid& grid)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < grid.GetFieldCount(); ++i)
            captions.push_back(grid.GetFieldCaption(i).str());
        return captions;
    }
};

TEST_P(DetailListTest, TakeMateShowsPricesOnlyWithThePriceRight)
{
    StockPages();
    Exec("DELETE FROM CustomLabel WHERE TableName='Mate'");
    // With 0x01 alone the list opens with 13 columns; adding bit 0x04 below brings the unit price
    // and subtotal, which makes 15.
    m_app.GetAllowment()[33] = 0x01;
    CBasicListViewEx& plain = Run(ID_TAKE_MATE_DTL_LIST);
    CDLDBGrid& g = *plain.GetGrid();
    EXPECT_EQ(g.GetFieldCount(), 13);
    EXPECT_EQ(g.GetTitle(), "TakeMate Dtl List");
    EXPECT_EQ(g.GetKeyFieldList(), "InOutCode");
    EXPECT_EQ(plain.m_nAllowmentNo, 33);
    // E1 is a stock page too, but its type code is 32768 instead of 128, so it must not appear
    // here.
    EXPECT_EQ(GridColumn(g, 2), (std::vector<std::string>{"T2", "T1"}));

    // The right is changed before the command runs again, and the checks from here on use the
    // newly returned list.
    m_app.GetAllowment()[33] = 0x05;
    CBasicListViewEx& priced = Run(ID_TAKE_MATE_DTL_LIST);
    CDLDBGrid& p = *priced.GetGrid();
    EXPECT_EQ(p.GetFieldCount(), 15);
    // The three empty captions are columns 8 to 10, whose names come from the CustomLabel rows
    // deleted above.
    EXPECT_EQ(Captions(p),
              (std::vector<std::string>{"State", "Produce Order Code", "Take Material Code", "Date",
                                        "Goods Code", "Material Name", "Model", "Unit", "", "", "",
                                        "Lot", "Qty", "Unit Price", "Subtotal"}));
    EXPECT_EQ(p.GetColumnWidth(8), 1);
    // The subtotal is the goods at what their lot holds a unit now (M2's
    // lot 1.50, M1's 6.00), not at the materials' own prices (1 and 100).
    EXPECT_EQ(GridColumn(p, 14), (std::vector<std::string>{"4.50", "12.00"}));
    // Reopening leaves one list of the title.
    int nOpen = 0;
    for (int i = 0; i < m_pFrame->GetEntryCount(); ++i)
        if (m_pFrame->GetEntry(i)->title == "TakeMate Dtl List") ++nOpen;
    EXPECT_EQ(nOpen, 1);

    // Sorting by the price column orders the prices shown (the lines').
    p.SetSortState(13, TRUE);
    // Ascending by line price puts M1 (5) before M2 (9). Sorting by the materials' own prices or
    // by the lot prices would give the reverse.
    EXPECT_EQ(GridColumn(p, 4), (std::vector<std::string>{"M1", "M2"}));
    p.SetSortState(13, FALSE);
    EXPECT_EQ(GridColumn(p, 4), (std::vector<std::string>{"M2", "M1"}));
}

TEST_P(DetailListTest, EachListFiltersItsKindAndNamesTheMaterialsLabels)
{
    StockPages();
    Build()
        .ProducePlan("P1", {.typeCode = "0"})
        .ProducePlan("P2", {.typeCode = "1"})
        .ProducePlanLine("P1", "M1", 5)
        .ProducePlanLine("P2", "M2", 6)
        .ProduceOrder("O1", {.typeCode = "0"})
        .ProduceOrder("X1", {.typeCode = "1"})
        .ProduceOrderLine("O1", "M1", 5)
        .ProduceOrderLine("X1", "M2", 6);
    // With no label row left for materials, caption 8 has to be empty in every list of the loop.
    Exec("DELETE FROM CustomLabel WHERE TableName='Mate'");
    m_app.GetAllowment()[47] = 0x05;
    struct Case
    {
        UINT nCommand;
        int nColumns;
        int nKeyColumn;
        std::vector<std::string> keys;
    };
    // The plan list takes both type codes, while orders split into type 0 (O1) and type 1 (X1). No
    // page is stocked for the last list, so it must open with its columns and no rows. The key
    // column is the index at which the page's code is shown.
    for (const Case& c : std::vector<Case>{{ID_PRODUCE_PLAN_DTL_LIST, 15, 1, {"P1", "P2"}},
                                           {ID_PRODUCE_ORDER_DTL_LIST, 15, 1, {"O1"}},
                                           {ID_EXT_PRODUCE_DETAIL, 15, 1, {"X1"}},
                                           {ID_EXT_TAKE_MATE_DETAIL, 15, 2, {"E1"}},
                                           {ID_EXT_PRODUCE_IN_DETAIL, 13, 2, {}}})
    {
        CDLDBGrid& g = *Run(c.nCommand).GetGrid();
        EXPECT_EQ(g.GetFieldCount(), c.nColumns) << g.GetTitle();
        EXPECT_EQ(GridColumn(g, c.nKeyColumn), c.keys) << g.GetTitle();
        EXPECT_EQ(g.GetFieldCaption(8), "") << g.GetTitle();
    }
    // The label row is added only after the loop has checked for empty captions; the plan list is
    // then opened again to pick it up.
    Build().Row("INSERT INTO CustomLabel(TableName, TypeCode, CustomLabel1, CustomLabel2, "
                "CustomLabel3) VALUES('Mate', '2', 'Colour', 'Size', 'Grade')");
    CDLDBGrid& g = *Run(ID_PRODUCE_PLAN_DTL_LIST).GetGrid();
    EXPECT_EQ(g.GetFieldCaption(8), "Colour");
    EXPECT_EQ(g.GetFieldCaption(10), "Grade");
    // The plan's dates sort on the dates shown, its lines' own.
    g.SetSortState(2, TRUE);
    // P1 and P2 have one line each, so both rows must still be there after the sort; their order
    // is not compared.
    EXPECT_EQ(g.UpdateRecordCount(), 2);
}

TEST_P(DetailListTest, ColumnTreeViewStylesItsTreeAndClosesOnAltX)
{
    if (IsPostgres()) GTEST_SKIP() << "no account needed";
    auto* pView = dynamic_cast<VQTreeView*>(m_pFrame->ActiveView(RUNTIME_CLASS(VQTreeView)));
    ASSERT_NE(pView, nullptr);
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(pView->m_Tree.m_hWnd, GWL_STYLE));
    // Masking first means every bit of kTreeStyles must be set, while other style bits may be
    // present as well.
    EXPECT_EQ(dwStyle & VQTreeView::kTreeStyles, VQTreeView::kTreeStyles);
    // An explicit initial update on the open view must leave the tree's style exactly as it was.
    pView->OnInitialUpdate();
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLong(pView->m_Tree.m_hWnd, GWL_STYLE)), dwStyle);

    HDITEM item{};
    // The mask tells the header control which members of the item are filled in; text, width or
    // format left out of it would be ignored.
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    item.pszText = const_cast<char*>("Material");
    item.cxy = 120;
    item.fmt = HDF_LEFT | HDF_STRING;
    pView->m_Header.InsertItem(0, &item);
    pView->UpdateColumns();
    // Clearing must succeed here, before the test has added an item, as well as below with one
    // item in the tree.
    EXPECT_TRUE(pView->DeleteAllItems());
    // The text holds two column values parted by a tab but is still one tree item, hence the count
    // of 1.
    pView->m_Tree.InsertItem("M1\tBolt");
    EXPECT_EQ(pView->m_Tree.GetCount(), 1u);
    EXPECT_TRUE(pView->DeleteAllItems());
    EXPECT_EQ(pView->m_Tree.GetCount(), 0u);
    // Clearing the items leaves the header's column in place.
    EXPECT_EQ(pView->m_Header.GetItemCount(), 1);

    // The close command is sent straight to the view, without a key stroke. The view is gone
    // afterwards, so pView must not be used again and the frame is searched by class instead.
    pView->SendMessage(WM_COMMAND, ID_LIST_CLOSE);
    Pump();
    EXPECT_EQ(m_pFrame->FindView(RUNTIME_CLASS(VQTreeView), nullptr, nullptr), -1);
}

TEST_P(DetailListTest, PicturesOfTheDataSheetIconsAndADetailList)
{
    if (IsPostgres()) GTEST_SKIP() << "one set of pictures is enough";
    StockPages();
    for (const char* pszTitle : {"Tools", "工具清单 Tools list", "Suppliers"})
        Build().Row("INSERT INTO _vqys_DataSheetList(Title) VALUES(?)", {_variant_t(pszTitle)});
    m_app.GetAllowment()[33] = 0x05;
    for (int nCodePage : {437, 936})
    {
        // The language is set before the views are opened, so that each round's pictures are taken
        // of views opened under it.
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string lang = nCodePage == 936 ? "chs" : "eng";
        auto* pIcons = static_cast<CDataSheetListView*>(
            m_pFrame->ActiveView(RUNTIME_CLASS(CDataSheetListView)));
        ASSERT_NE(pIcons, nullptr);
        pIcons->GetListCtrl()->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // Pending work is finished first, then UpdateWindow paints what is still invalid at once,
        // so the saved image shows the final state.
        RunUntilIdle();
        ::UpdateWindow(m_pFrame->m_hWnd);
        std::string path = ::testing::TempDir() + "datasheets-" + lang + ".png";
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, path.c_str()));
        std::printf("data-sheet picture: %s\n", path.c_str());
        // Closing the view here, and the detail list below, lets the next round open both anew in
        // the other language.
        pIcons->SendMessage(WM_COMMAND, ID_DATASHEET_CLOSE);
        Pump();

        CBasicListViewEx& list = Run(ID_TAKE_MATE_DTL_LIST);
        list.GetGrid()->SetCurCell(0, 2);
        RunUntilIdle();
        ::UpdateWindow(m_pFrame->m_hWnd);
        path = ::testing::TempDir() + "takemate-" + lang + ".png";
        // Only the saving is checked; the picture itself is for a person to look at, which is why
        // its path is printed.
        ASSERT_TRUE(SaveWindowImage(m_pFrame->m_hWnd, path.c_str()));
        std::printf("detail list picture: %s\n", path.c_str());
        list.SendMessage(WM_COMMAND, ID_LIST_CLOSE);
        Pump();
    }
}

} // namespace

FAB_BUSINESS_PROVIDERS(DetailListTest);
