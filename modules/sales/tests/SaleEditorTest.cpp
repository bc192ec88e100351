// The sale page editors and their line grids: the columns the price and
// cost rights decide, the sale price a picked material brings, the header
// total, a page saved through the default header, check and uncheck from
// the editor and the list of each kind, and pictures of the sale order and
// stock-up order editors.
#include "SalePagesTest.h"

#include "common/LanguageTable.h"
#include "forms/DataInputViewEx.h"
#include "grid/GridImportRows.h"
#include "grid/tests/ImportScript.h"
#include "grid/tests/PumpMessages.h"
#include "lists/ListViewShared.h"
#include "modules/sales/SaleDetailGrid.h"
#include "modules/sales/SaleDlg.h"
#include "modules/sales/SaleView.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/DC.h"
#include "testing/reconciliation/AccountReconciliation.h"

#include <cstdio>

IMPLEMENT_DYNCREATE(CBOMView, VQTreeView)

namespace
{

class SaleEditorTest : public SalePagesTest
{
protected:
    template <class T>
    T* OpenPage(const CRuntimeClass* pClass, LPCTSTR pszTitle, LPCTSTR pszCode,
                CView* pList = nullptr)
    {
        auto* pView = dynamic_cast<T*>(m_pFrame->ActiveView(pClass, pszTitle, pszCode, 0, pList));
        RunUntilIdle();
        return pView;
    }
    static CCustomGrid* Lines(CWnd& v)
    {
        return dynamic_cast<CCustomGrid*>(v.GetDlgItem(kSaleDetailGridId));
    }
    static CString TextOf(CWnd& v, int nID)
    {
        CString s;
        v.GetDlgItem(nID)->GetWindowText(s);
        return s;
    }
    // Picks the material in the row's material cell through the lookup.
    void PickMate(CDLDBGrid& g, int nRow, const char* pszCode)
    {
        g.SetFocus();
        g.SetCurCell(nRow, g.GetFieldIndex("MateCode"));
        RunUntilIdle();
        auto* pCombo = dynamic_cast<CMateCombo*>(g.GetDlgItem(CSaleDetailGrid::kMateComboId));
        ASSERT_NE(pCombo, nullptr);
        CDLDBGrid& list = *pCombo->GetListGrid();
        int nListRow = -1;
        for (int n = 0; n < list.GetRowCount(); ++n)
            if (list.GetCellText(n, 0) == pszCode) nListRow = n;
        ASSERT_GE(nListRow, 0) << pszCode;
        list.SetCurCell(nListRow, 0);
        pCombo->OnListSelect();
        RunUntilIdle();
    }
    // Picks the material in the row and leaves the cell, which takes it.
    void TakeMate(CDLDBGrid& g, int nRow, const char* pszCode)
    {
        PickMate(g, nRow, pszCode);
        g.SetCurCell(nRow, g.GetFieldIndex("Name"));
        RunUntilIdle();
    }
};

struct GridRightsCase
{
    const char* pszName;
    bool bPrice; // 23.2
    bool bCost;  // 5.0
    bool bPriceShown;
    bool bCostShown;
};

TEST_P(SaleEditorTest, ThePriceAndCostRightsDecideTheColumns)
{
    const GridRightsCase cases[] = {
        {"both", true, true, true, true},
        {"price only", true, false, true, false},
        {"cost without price", false, true, false, false},
        {"neither", false, false, false, false},
    };
    Page("P1", "1", 0, {{"M1", 2, 7}});
    for (const GridRightsCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CloseAll();
        Allow(23, 2, c.bPrice);
        Allow(5, 0, c.bCost);
        auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
        ASSERT_NE(v, nullptr);
        CCustomGrid* g = Lines(*v);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->IsKindOf(RUNTIME_CLASS(CSaleDetailGrid)));
        const char* const names[18] = {"ID",    "SaleCode",  "MateCode",    "Name",     "Script",
                                       "Unit",  "Custom1",   "Custom2",     "Custom3",  "Qty",
                                       "Price", "SubTotal",  "DtlNotes",    "ShipDate", "PostedQty",
                                       "Photo", "CostPrice", "CostSubTotal"};
        ASSERT_EQ(g->GetFieldCount(), 18);
        for (int n = 0; n < 18; ++n)
            EXPECT_EQ(g->GetFieldName(n), names[n]) << n;
        for (int n : {6, 7, 8})
            EXPECT_EQ(g->GetFieldInfo(n).FieldWidth, 1) << n;
        for (int n : {10, 11})
            EXPECT_EQ(g->GetFieldInfo(n).IsHidden == 0, c.bPriceShown) << n;
        EXPECT_EQ(g->GetFieldInfo(10).IsEditable != 0, c.bPrice);
        for (int n : {16, 17})
            EXPECT_EQ(g->GetFieldInfo(n).IsHidden == 0, c.bCostShown) << n;
        EXPECT_EQ(g->GetFieldInfo(13).EditType, GridEditDate);
        EXPECT_EQ(g->GetFieldInfo(2).EditType, GridEditLookup);
        EXPECT_EQ(g->GetTotalFieldList(), "SubTotal");
        EXPECT_EQ(g->GetCellText(0, 2), "M1");
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SaleEditorTest, APickedMaterialBringsItsSalePriceOnlyWithTheGoodsPriceRight)
{
    Page("P1", "1", 0, {});
    for (bool bGoodsPrice : {true, false})
    {
        SCOPED_TRACE(bGoodsPrice);
        CloseAll();
        Allow(8, 0, bGoodsPrice);
        auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
        ASSERT_NE(v, nullptr);
        CCustomGrid& g = *Lines(*v);
        ASSERT_EQ(g.GetFieldMapCount(), bGoodsPrice ? 1 : 0);
        if (bGoodsPrice)
        {
            int nTarget = -1;
            g.GetFieldMap(0, nullptr, nullptr, &nTarget);
            EXPECT_EQ(nTarget, g.GetFieldIndex("Price"));
        }
        if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
        const int nRow = g.GetRowCount() - 1;
        PickMate(g, nRow, "M1");
        EXPECT_EQ(g.GetCellText(nRow, g.GetFieldIndex("Price")), bGoodsPrice ? "12.50" : "")
            << g.GetCellText(nRow, g.GetFieldIndex("Price")).str();
    }
}

TEST_P(SaleEditorTest, TheHeaderShowsAndStoresTheSumOfPriceTimesQty)
{
    Page("P1", "1", 0, {{"M1", 1, 1000}, {"M2", 2, 117.25}});
    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
    ASSERT_NE(v, nullptr);
    v->UpdateTotal();
    EXPECT_EQ(TextOf(*v, kSaleTotalCtrlId), "1,234.50");
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='P1'"), 1234.5);

    // The stock-up order's header sums the quantities.
    Page("U1", "4", 0, {{"M1", 3}, {"M2", 4.5}});
    auto* u = OpenPage<CStockUpOrderDlg>(RUNTIME_CLASS(CStockUpOrderDlg), "StockUp Order", "U1");
    ASSERT_NE(u, nullptr);
    CCustomGrid* g = Lines(*u);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsKindOf(RUNTIME_CLASS(CStockUpOrderDtlGrid)));
    EXPECT_EQ(g->GetFieldCount(), 12);
    EXPECT_EQ(g->GetFieldCaption(10), TranslateText("RequestDate"));
    u->UpdateTotal();
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='U1'"), 7.5);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_P(SaleEditorTest, AnOrderWithoutLayoutRowsIsSavedThroughTheDefaultHeader)
{
    Exec("DELETE FROM Form_2");
    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->FindDbObjectByID(259), nullptr);
    Type(*v, kKeyFieldCtrlId, "SO-N1");
    auto* pCust = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(kSaleCustomerCtrlId));
    ASSERT_NE(pCust, nullptr);
    pCust->SetCode("C1");
    v->SendMessage(WM_LOOKUPCHANGED, kSaleCustomerCtrlId, 0);
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT CustCode || '/' || TypeCode FROM Sale WHERE Code='SO-N1'"), "C1/1");
}

struct KindCase
{
    const char* pszType;
    const CRuntimeClass* pList;
    const CRuntimeClass* pEditor;
    const char* pszTitle;
};

// The effect that tells the kind's routine ran: a quote's price history,
// the on-order quantity of an order or stock-up order, a return's state.
TEST_P(SaleEditorTest, CheckAndUncheckRunTheKindsRoutineFromTheListAndTheEditor)
{
    const KindCase cases[] = {
        {"0", RUNTIME_CLASS(CSaleQuoteView), RUNTIME_CLASS(CSaleQuoteDlg), "Sale Quote"},
        {"1", RUNTIME_CLASS(CSaleView), RUNTIME_CLASS(CSaleDlg), "Sale Order"},
        {"2", RUNTIME_CLASS(CSaleReturn), RUNTIME_CLASS(CSaleReturnDlg), "Sale Return"},
        {"4", RUNTIME_CLASS(CStockUpOrder), RUNTIME_CLASS(CStockUpOrderDlg), "StockUp Order"},
    };
    // What C1 got before, out of stock W, so the returns here ask nothing.
    Build()
        .Stock("W")
        .StockPage("D0", {.checked = 1, .typeCode = "2", .custCode = "C1", .outStock = "W"})
        .StockLine("D0", "M1", "P01", 20)
        .StockMove("D0", "W", "M1", "P01", -20);
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.pszTitle);
        CloseAll();
        Exec("DELETE FROM SaleDtl");
        Exec("DELETE FROM Sale");
        Exec("DELETE FROM SalePrice");
        Exec("UPDATE Mate SET OnSaleOrder=0");
        Page("K1", c.pszType, 0, {{"M1", 4, 2}});
        const std::string type = c.pszType;
        auto effect = [&]
        {
            if (type == "0") return Number("SELECT COUNT(*) FROM SalePrice");
            if (type == "2") return 0.0;
            return OnSaleOrder("M1");
        };
        const double dChecked = type == "0" ? 1 : type == "2" ? 0 : 4;

        // From the list: every row selected, Yes to the question.
        auto* pList = dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(c.pList));
        RunUntilIdle();
        ASSERT_NE(pList, nullptr);
        RunListCommand(*pList, ID_LIST_CHECK);
        EXPECT_EQ(State("K1"), 1);
        EXPECT_EQ(effect(), dChecked);
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(State("K1"), 0);
        if (type != "0")
        {
            EXPECT_EQ(effect(), 0);
        }

        // From the editor opened on the list.
        auto* v = dynamic_cast<CDataInputView*>(
            m_pFrame->ActiveView(c.pEditor, c.pszTitle, "K1", 0, pList));
        RunUntilIdle();
        ASSERT_NE(v, nullptr);
        // As the list's own New and Modify do: the list unlinks the editor
        // when it closes first.
        pList->GetGrid()->RememberView(v);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdCheck);
        RunUntilIdle();
        EXPECT_EQ(State("K1"), 1);
        m_boxes.PushAnswer(IDYES);
        v->SendMessage(WM_COMMAND, kCmdUncheck);
        RunUntilIdle();
        EXPECT_EQ(State("K1"), 0);
        if (type != "0")
        {
            EXPECT_EQ(effect(), 0);
        }
        TakeBoxes();
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
}

TEST_P(SaleEditorTest, TheListChecksTheOrdersThatNameACustomerAndSaysWhichDoesNot)
{
    const KindCase cases[] = {
        {"1", RUNTIME_CLASS(CSaleView), RUNTIME_CLASS(CSaleDlg), "Sale Order"},
        {"2", RUNTIME_CLASS(CSaleReturn), RUNTIME_CLASS(CSaleReturnDlg), "Sale Return"},
    };
    // What C1 got before, out of stock W, so the returns here ask nothing.
    Build()
        .Stock("W")
        .StockPage("D0", {.checked = 1, .typeCode = "2", .custCode = "C1", .outStock = "W"})
        .StockLine("D0", "M1", "P01", 20)
        .StockMove("D0", "W", "M1", "P01", -20);
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.pszTitle);
        CloseAll();
        Exec("DELETE FROM SaleDtl");
        Exec("DELETE FROM Sale");
        Exec("UPDATE Mate SET OnSaleOrder=0");
        Page("K1", c.pszType, 0, {{"M1", 4, 2}});
        // Saved without a customer.
        Build().SaleOrder("K2", {.typeCode = c.pszType}).SaleLine("K2", "M1", 3, 2);
        auto* pList = dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(c.pList));
        RunUntilIdle();
        ASSERT_NE(pList, nullptr);
        TakeBoxes();

        // Both selected: K1 is checked, K2 is refused naming its empty
        // customer, and the summary counts one of two.
        RunListCommand(*pList, ID_LIST_CHECK);
        EXPECT_EQ(State("K1"), 1);
        EXPECT_EQ(State("K2"), 0);
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 3u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[1], "Check failed!\nThe customer of document K2 must not be empty.");
        EXPECT_NE(boxes[2].find("Pages selected: 2; checked: 1"), std::string::npos) << boxes[2];
        EXPECT_EQ(OnSaleOrder("M1"), c.pszType == std::string("1") ? 4 : 0);

        // Named, it is checked like the other.
        Exec("UPDATE Sale SET CustCode='C1' WHERE Code='K2'");
        RunListCommand(*pList, ID_LIST_CHECK);
        EXPECT_EQ(State("K2"), 1);
        RunListCommand(*pList, ID_LIST_UNCHECK);
        EXPECT_EQ(State("K1"), 0);
        EXPECT_EQ(State("K2"), 0);
        TakeBoxes();
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
}

TEST_P(SaleEditorTest, PicturesOfTheSaleOrderAndStockUpOrderEditors)
{
    if (IsPostgres()) GTEST_SKIP() << "the editors draw the same on either provider";
    Exec("UPDATE Cust SET Name='Acme Trading' WHERE Code='C1'");
    Page("SO0001", "1", 0, {{"M1", 4, 12.5}, {"M2", 30, 3}});
    Page("SU0001", "4", 0, {{"M1", 40}, {"M2", 25}});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string lang = nCodePage == 936 ? "chs" : "eng";
        CloseAll();
        auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "SO0001");
        ASSERT_NE(v, nullptr);
        v->UpdateTotal();
        Picture("sale-order-" + lang + ".png");
        CloseAll();
        auto* u =
            OpenPage<CStockUpOrderDlg>(RUNTIME_CLASS(CStockUpOrderDlg), "StockUp Order", "SU0001");
        ASSERT_NE(u, nullptr);
        u->UpdateTotal();
        Picture("stock-up-order-" + lang + ".png");
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
}

// A saved line's subtotal is never cut, in either language: the column,
// measured on the figures the page opened with, grows to the new widest
// figure (the Chinese caption is short, so the first width was narrow).
TEST_P(SaleEditorTest, ASavedLinesSubtotalWidensItsColumnInEitherLanguage)
{
    if (IsPostgres()) GTEST_SKIP() << "the editors draw the same on either provider";
    Page("SO0002", "1", 0, {{"M1", 1, 10}});
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const std::string lang = nCodePage == 936 ? "chs" : "eng";
        SCOPED_TRACE(lang);
        Exec("UPDATE SaleDtl SET Qty=1, Price=10 WHERE SaleCode='SO0002'");
        CloseAll();
        auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "SO0002");
        ASSERT_NE(v, nullptr);
        CCustomGrid* g = Lines(*v);
        ASSERT_NE(g, nullptr);
        const int nSub = g->GetFieldIndex("SubTotal");
        ASSERT_GE(nSub, 0);
        ASSERT_EQ(g->GetCellText(0, nSub), "10.00");

        // The line saved with 176 at 10: the grid fills the row again.
        Exec("UPDATE SaleDtl SET Qty=176 WHERE SaleCode='SO0002'");
        g->FillRowFromCode(0, "M1");
        RunUntilIdle();
        ASSERT_EQ(g->GetCellText(0, nSub), "1,760.00");
        CClientDC dc(g);
        CFont* pOld = dc.SelectObject(g->GetNormalFont());
        const int nFigure = dc.GetTextExtent(CString("1,760.00")).cx;
        dc.SelectObject(pOld);
        EXPECT_GE(g->GetColumnWidth(nSub) - 2 * CDLGrid::kTextSide, nFigure);
        Picture("sale-order-subtotal-" + lang + ".png");
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
}

TEST_P(SaleEditorTest, AQuoteOrOrderLineShowsAndKeepsItsCostPriceOnceItsMaterialIsTaken)
{
    Exec("UPDATE Mate SET Price=3.25 WHERE Code='M1'");
    struct Kind
    {
        const CRuntimeClass* pClass;
        const char* pszTitle;
        const char* pszType;
        const char* pszCost; // shown and kept
    };
    const Kind kinds[] = {{RUNTIME_CLASS(CSaleQuoteDlg), "Sale Quote", "0", "3.25"},
                          {RUNTIME_CLASS(CSaleDlg), "Sale Order", "1", "3.25"},
                          {RUNTIME_CLASS(CSaleReturnDlg), "Sale Return", "2", "0.00"}};
    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.pszTitle);
        CloseAll();
        const CString strCode = CString("P") + k.pszType;
        Page(strCode, k.pszType, 0, {});
        auto* v = OpenPage<CDataInputView>(k.pClass, k.pszTitle, strCode);
        ASSERT_NE(v, nullptr);
        CCustomGrid& g = *Lines(*v);
        if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
        const int nRow = g.GetRowCount() - 1;
        PickMate(g, nRow, "M1");
        // Leaving the material cell writes the line.
        g.SetCurCell(nRow, g.GetFieldIndex("Name"));
        RunUntilIdle();
        EXPECT_EQ(g.GetCellTextByName(nRow, "Name"), "Bolt");
        EXPECT_EQ(g.GetCellTextByName(nRow, "CostPrice"), k.pszCost);
        EXPECT_EQ(Number("SELECT CostPrice FROM SaleDtl WHERE SaleCode='" + strCode + "'"),
                  atof(k.pszCost));
    }
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

// A line imported from a workbook into an order takes the material's cost
// price as a typed one does.
TEST_P(SaleEditorTest, AnImportedOrderLineTakesTheMaterialsCostPrice)
{
    Exec("UPDATE Mate SET Price=3.25 WHERE Code='M1'");
    Page("P1", "1", 0, {});
    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
    ASSERT_NE(v, nullptr);
    CCustomGrid& g = *Lines(*v);
    // The sheet's columns are the grid's, headed by their captions.
    CGridImportRows import(g);
    std::vector<CString> captions;
    for (int nCol : import.GetColumns())
        captions.push_back(g.GetFieldCaption(nCol));
    std::vector<const char*> header;
    std::vector<const char*> line;
    for (size_t k = 0; k < captions.size(); ++k)
    {
        header.push_back(captions[k].GetString());
        const CString strField = g.GetFieldName(import.GetColumns()[k]);
        line.push_back(strField == "MateCode" ? "M1"
                       : strField == "Qty"    ? "4"
                       : strField == "Price"  ? "12"
                                              : "");
    }
    const std::string path = ::testing::TempDir() + "sale-order-lines.xlsx";
    std::remove(path.c_str());
    WriteTestSheet(path, "Sheet1", {header, line});
    CDialogScript dialogs;
    QueueImportAnswers(dialogs, path);
    g.SendMessage(WM_COMMAND, ID_GRID_IMPORT_EXCEL, 0);
    RunUntilIdle();
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Finish import from Excel!");
    EXPECT_EQ(Text("SELECT MateCode || '/' || CAST(Qty AS INTEGER) || '/' || CAST(CostPrice * 100 "
                   "AS INTEGER) FROM SaleDtl WHERE SaleCode='P1'"),
              "M1/4/325");
    CloseAll();
}

// Lines are written as they are committed. No on closing puts a saved
// order's lines and total back as saved; a new order's lines go before its
// number is given back, so the next new order starts with none.
TEST_P(SaleEditorTest, NoLeavesTheOrderAndItsLinesAsLastSaved)
{
    Page("P1", "1", 0, {{"M1", 1, 118.75}});
    Exec("UPDATE Sale SET Total=118.75 WHERE Code='P1'");
    auto addLine = [this](CCustomGrid& g, const char* pszMate)
    {
        if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
        const int nRow = g.GetRowCount() - 1;
        PickMate(g, nRow, pszMate);
        g.SetCurCell(nRow, g.GetFieldIndex("Name")); // leaving the cell writes the line
        RunUntilIdle();
    };
    auto mates = [this](const CString& strCode)
    {
        return Column("SELECT MateCode FROM SaleDtl WHERE SaleCode='" + strCode +
                      "' ORDER BY MateCode");
    };

    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
    ASSERT_NE(v, nullptr);
    addLine(*Lines(*v), "M2");
    ASSERT_EQ(mates("P1"), (std::vector<std::string>{"M1", "M2"}));
    ASSERT_TRUE(v->IsRecordModified());
    m_boxes.PushAnswer(IDNO);
    v->CloseView();
    RunUntilIdle();
    EXPECT_EQ(mates("P1"), (std::vector<std::string>{"M1"}));
    EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='P1'"), 118.75);

    CloseAll();
    auto* n = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", nullptr);
    ASSERT_NE(n, nullptr);
    n->OnNewRecord();
    RunUntilIdle();
    const CString strNew = n->GetCode();
    ASSERT_FALSE(strNew.IsEmpty());
    addLine(*Lines(*n), "M1");
    ASSERT_EQ(mates(strNew), (std::vector<std::string>{"M1"}));
    m_boxes.PushAnswer(IDNO);
    n->CloseView();
    RunUntilIdle();
    EXPECT_TRUE(mates(strNew).empty());

    CloseAll();
    auto* again = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", nullptr);
    ASSERT_NE(again, nullptr);
    again->OnNewRecord();
    RunUntilIdle();
    EXPECT_EQ(again->GetCode(), strNew) << "the number was given back";
    CCustomGrid& g = *Lines(*again);
    for (int nRow = 0; nRow < g.GetRowCount(); ++nRow)
        EXPECT_EQ(g.GetRowState(nRow), GridRowBlank) << "a line the new order did not make";
    EXPECT_EQ(TakeBoxes(),
              (std::vector<std::string>(2, "The data is not saved. Save it before going on?")));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A saved order whose line was changed (the total follows the line) and
// then declined on each way off the page (New, the next record, closing,
// the program's end) keeps its lines and its total as last saved.
TEST_P(SaleEditorTest, NoOnEveryWayOffThePagePutsBackTheLinesAndTheTotal)
{
    enum class Leave
    {
        New,
        Next,
        Close,
        EndSession
    };
    Page("P1", "1", 0, {{"M1", 4, 12}});
    Page("P2", "1", 0, {{"M2", 1, 3}});
    Exec("UPDATE Sale SET Total=48 WHERE Code='P1'");
    Exec("UPDATE Sale SET Total=3 WHERE Code='P2'");
    Allow(8, 0, true);
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (const Leave leave : {Leave::New, Leave::Next, Leave::Close, Leave::EndSession})
    {
        SCOPED_TRACE(static_cast<int>(leave));
        CloseAll();
        auto* pList =
            dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CSaleView)));
        RunUntilIdle();
        ASSERT_NE(pList, nullptr);
        SelectCodes(*pList->GetGrid(), {"P1"});
        auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1", pList);
        ASSERT_NE(v, nullptr);
        pList->GetGrid()->RememberView(v);
        CCustomGrid& g = *Lines(*v);
        ASSERT_EQ(g.GetCellText(0, g.GetFieldIndex("MateCode")), "M1");
        m_host.Clock().Advance(1000);
        ClickClient(g.m_hWnd, g.GetCellRect(0, g.GetFieldIndex("Qty")).CenterPoint());
        DeliverInput();
        ASSERT_EQ(g.GetCurCol(), g.GetFieldIndex("Qty"));
        TypeText("9");
        PressKey(VK_RETURN);
        DeliverInput();
        ASSERT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE SaleCode='P1'"), 9)
            << "leaving the cell writes the line";
        ASSERT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='P1'"), 108)
            << "the total follows the changed line";
        ASSERT_TRUE(v->IsRecordModified());
        if (leave != Leave::EndSession) m_boxes.PushAnswer(IDNO);
        switch (leave)
        {
        case Leave::New:
            v->OnNewRecord();
            break;
        case Leave::Next: // to P2, whichever side of P1 the list shows it
            if (RowsOf(*pList->GetGrid(), {"P1"}) < RowsOf(*pList->GetGrid(), {"P2"}))
                v->OnNext();
            else
                v->OnPrevious();
            break;
        case Leave::Close:
            v->CloseView();
            break;
        case Leave::EndSession:
            v->SendMessage(WM_ENDSESSION, TRUE, 0);
            break;
        }
        RunUntilIdle();
        EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE SaleCode='P1'"), 4);
        EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='P1'"), 48);
        EXPECT_DOUBLE_EQ(Number("SELECT Total FROM Sale WHERE Code='P2'"), 3);
        const std::vector<std::string> asked =
            leave == Leave::EndSession
                ? std::vector<std::string>{}
                : std::vector<std::string>{"The data is not saved. Save it before going on?"};
        EXPECT_EQ(TakeBoxes(), asked);
        EXPECT_TRUE(AccountReconciles(Conn()));
    }
    CloseAll();
}

// A partial code that several materials hold takes none: the line keeps
// nothing of either and the list stays open until the user picks. The
// same material on a second line is refused naming the line and the code.
TEST_P(SaleEditorTest, APartialCodeInALineTakesNoRowUntilTheUserPicks)
{
    Build()
        .Mate("LEG", {.name = "Table leg", .stockCode = "A"})
        .Mate("TABLE", {.name = "Dining table", .stockCode = "A"});
    Exec("UPDATE Mate SET SalePrice=7.5 WHERE Code='LEG'");
    Page("P1", "1", 0, {});
    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
    ASSERT_NE(v, nullptr);
    CCustomGrid& g = *Lines(*v);
    if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
    const int nRow = g.GetRowCount() - 1;
    const int nMateCol = g.GetFieldIndex("MateCode");
    auto* pCombo = dynamic_cast<CMateCombo*>(g.GetDlgItem(CSaleDetailGrid::kMateComboId));
    ASSERT_NE(pCombo, nullptr);
    for (const char* pszTyped : {"TAB", "t"})
    {
        SCOPED_TRACE(pszTyped);
        g.SetFocus();
        g.SetCurCell(nRow, nMateCol);
        RunUntilIdle();
        pCombo->GetEditPart()->SetFocus();
        TypeText(pszTyped);
        RunUntilIdle();
        EXPECT_EQ(g.SetCurCell(nRow, g.GetFieldIndex("Name")), 0) << "the cell is not left";
        RunUntilIdle();
        EXPECT_TRUE(pCombo->IsDropDownVisible());
        EXPECT_EQ(g.GetCellText(nRow, nMateCol), "");
        EXPECT_EQ(g.GetCellTextByName(nRow, "Price"), "");
        EXPECT_EQ(Count("SaleDtl"), 0);
        pCombo->HideDropDown();
        pCombo->SetCode("");
    }
    TakeMate(g, nRow, "TABLE");
    EXPECT_EQ(Column("SELECT MateCode FROM SaleDtl"), (std::vector<std::string>{"TABLE"}));

    g.AddRow();
    const int nSecond = g.GetRowCount() - 1;
    TakeMate(g, nSecond, "TABLE");
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Line 2: TABLE is on another line already. "
                                                     "Change this line or that one."}));
    EXPECT_EQ(Count("SaleDtl"), 1);
}

// The box the program draws, answered with Enter from inside its own loop.
class CEnterAnsweredBox : public CMessageBoxPresenter
{
public:
    CEnterAnsweredBox() : m_pPrevious(AfxSetMessageBoxPresenter(this)) {}
    ~CEnterAnsweredBox() override { AfxSetMessageBoxPresenter(m_pPrevious); }
    CEnterAnsweredBox(const CEnterAnsweredBox&) = delete;
    CEnterAnsweredBox& operator=(const CEnterAnsweredBox&) = delete;
    int Show(const CMessageBoxRequest& request) override
    {
        m_texts.push_back(request.strText.GetString());
        SetTimer(nullptr, 0, 10, &PressEnter);
        return CWindowMessageBox().Show(request);
    }
    std::vector<std::string> m_texts;

private:
    static void CALLBACK PressEnter(HWND, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(nullptr, id);
        PressKey(VK_RETURN);
    }
    CMessageBoxPresenter* m_pPrevious;
};

// A code typed into a second line that the first holds, taken with Enter:
// after OK the keys typed next go over it in the refused cell, and the
// code they make is taken.
TEST_P(SaleEditorTest, KeysTypedAfterTheRefusalOfACodeOnAnotherLineGoOverIt)
{
    Page("P1", "1", 0, {});
    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
    ASSERT_NE(v, nullptr);
    CCustomGrid& g = *Lines(*v);
    if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
    TakeMate(g, g.GetRowCount() - 1, "M1");
    g.AddRow();
    const int nSecond = g.GetRowCount() - 1;
    const int nMateCol = g.GetFieldIndex("MateCode");
    auto* pCombo = dynamic_cast<CMateCombo*>(g.GetDlgItem(CSaleDetailGrid::kMateComboId));
    ASSERT_NE(pCombo, nullptr);
    g.SetFocus();
    g.SetCurCell(nSecond, nMateCol);
    RunUntilIdle();
    pCombo->GetEditPart()->SetFocus();
    CEnterAnsweredBox box;
    TypeText("M1");
    PressKey(VK_RETURN);
    PumpWaitingMessages();
    EXPECT_EQ(box.m_texts, (std::vector<std::string>{"Line 2: M1 is on another line already. "
                                                     "Change this line or that one."}));
    ASSERT_EQ(CWnd::GetFocus(), pCombo->GetEditPart()) << "the refused cell keeps the focus";
    EXPECT_EQ(g.GetCurRow(), nSecond);
    EXPECT_EQ(g.GetCurCol(), nMateCol);
    TypeText("M2");
    PressKey(VK_RETURN);
    PumpWaitingMessages();
    EXPECT_EQ(box.m_texts.size(), 1u);
    EXPECT_EQ(g.GetCellText(nSecond, nMateCol), "M2");
    EXPECT_EQ(Column("SELECT MateCode FROM SaleDtl ORDER BY MateCode"),
              (std::vector<std::string>{"M1", "M2"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// Save with a partial code left in a line names the line and the reason
// and opens the list for the pick. A line whose code was refused and then
// emptied keeps nothing that code brought, Save goes on, and the saved page
// is left with nothing marked changed.
TEST_P(SaleEditorTest, SaveNamesALineWithAPartialCodeAndAnEmptiedLineKeepsNoRefusedPrice)
{
    Build()
        .Mate("LEG", {.name = "Table leg", .stockCode = "A"})
        .Mate("TABLE", {.name = "Dining table", .stockCode = "A"});
    Exec("UPDATE Mate SET SalePrice=7.5 WHERE Code='LEG'");
    Allow(8, 0, true);
    Page("P1", "1", 0, {});
    auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", "P1");
    ASSERT_NE(v, nullptr);
    CCustomGrid& g = *Lines(*v);
    if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank) g.AddRow();
    const int nRow = g.GetRowCount() - 1;
    const int nMateCol = g.GetFieldIndex("MateCode");
    auto* pCombo = dynamic_cast<CMateCombo*>(g.GetDlgItem(CSaleDetailGrid::kMateComboId));
    ASSERT_NE(pCombo, nullptr);
    g.SetFocus();
    g.SetCurCell(nRow, nMateCol);
    RunUntilIdle();
    pCombo->GetEditPart()->SetFocus();
    TypeText("t");
    RunUntilIdle();
    EXPECT_EQ(v->Save(), 0);
    RunUntilIdle();
    CString strMessage;
    strMessage.Format("Line 1, %s: \"t\" fits more than one item. Pick one from the list.",
                      g.GetFieldCaption(nMateCol).GetString());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strMessage.str()});
    EXPECT_TRUE(pCombo->IsDropDownVisible());
    EXPECT_EQ(Count("SaleDtl"), 0);
    pCombo->HideDropDown();
    TakeMate(g, nRow, "LEG");
    ASSERT_EQ(Column("SELECT MateCode FROM SaleDtl"), (std::vector<std::string>{"LEG"}));

    // LEG again on line 2: refused as on line 1 already, its price brought
    // into the line. The code emptied, the price goes with it.
    g.AddRow();
    const int nSecond = g.GetRowCount() - 1;
    TakeMate(g, nSecond, "LEG");
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Line 2: LEG is on another line already. "
                                                     "Change this line or that one."}));
    EXPECT_EQ(g.GetCellTextByName(nSecond, "Price"), "7.50");
    pCombo->GetEditPart()->SetFocus();
    pCombo->GetEditPart()->SendMessage(EM_SETSEL, 0, -1);
    PressKey(VK_DELETE);
    RunUntilIdle();
    g.SetCurCell(nSecond, g.GetFieldIndex("Name"));
    RunUntilIdle();
    EXPECT_EQ(g.GetCellText(nSecond, nMateCol), "");
    EXPECT_EQ(g.GetCellTextByName(nSecond, "Price"), "");
    EXPECT_EQ(v->Save(), 1);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Column("SELECT MateCode FROM SaleDtl"), (std::vector<std::string>{"LEG"}));
    EXPECT_FALSE(v->HasUnsavedChanges());

    // The same on the next empty line, saved straight from the emptied cell
    // as Save on the tool bar does: what the cell's leaving sent on arrives
    // after the save, and the saved page stays saved.
    g.AddRow();
    const int nThird = g.GetRowCount() - 1;
    TakeMate(g, nThird, "LEG");
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"Line 2: LEG is on another line already. "
                                                     "Change this line or that one."}));
    pCombo->GetEditPart()->SetFocus();
    pCombo->GetEditPart()->SendMessage(EM_SETSEL, 0, -1);
    PressKey(VK_DELETE);
    PumpWaitingMessages();
    EXPECT_EQ(v->Save(), 1);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_FALSE(v->HasUnsavedChanges());
    // The check (and leaving the page) asks nothing about saving.
    EXPECT_TRUE(v->SaveModified());
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(Column("SELECT MateCode FROM SaleDtl"), (std::vector<std::string>{"LEG"}));
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// A line another station wrote while the order was open is on screen when
// the check asks, so the user is asked about what the check posts; No
// leaves the order open, Yes posts both lines.
TEST_P(SaleEditorTest, TheCheckAsksWithTheLinesAsStoredNow)
{
    Page("K1", "1", 0, {{"M1", 4, 2}});
    auto* pList = dynamic_cast<CDLTreeListView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CSaleView)));
    RunUntilIdle();
    ASSERT_NE(pList, nullptr);
    auto* v = dynamic_cast<CDataInputView*>(
        m_pFrame->ActiveView(RUNTIME_CLASS(CSaleDlg), "Sale Order", "K1", 0, pList));
    RunUntilIdle();
    ASSERT_NE(v, nullptr);
    pList->GetGrid()->RememberView(v);
    CCustomGrid& g = *Lines(*v);
    ASSERT_EQ(RowsOf(g, {"M1", "M2"}).size(), 1u);
    Build().SaleLine("K1", "M2", 3, 5); // written by another station
    TakeBoxes();

    m_boxes.PushAnswer(IDNO);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    EXPECT_EQ(TakeBoxes().size(), 1u) << "the question";
    EXPECT_EQ(State("K1"), 0);
    EXPECT_EQ(RowsOf(g, {"M1", "M2"}).size(), 2u) << "asked with the line written meanwhile";

    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    EXPECT_EQ(State("K1"), 1);
    EXPECT_EQ(OnSaleOrder("M2"), 3);
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdUncheck);
    RunUntilIdle();
    EXPECT_EQ(State("K1"), 0);
    EXPECT_EQ(OnSaleOrder("M2"), 0);
    TakeBoxes();
    EXPECT_TRUE(AccountReconciles(Conn()));
}

// The sale price a code brings into a new line stays on screen and in the
// account whichever key leaves the code's cell (Enter to take the code and
// Enter to move on, Tab after typing, Tab after a pick with the mouse), and
// after a quantity typed next, in either language.
TEST_P(SaleEditorTest, TheSalePriceACodeBringsStaysWhicheverKeyLeavesTheCell)
{
    enum class Leave
    {
        EnterEnter,
        TypedTab,
        MouseTab
    };
    struct LeaveCase
    {
        const char* pszCode;
        Leave leave;
        const char* pszPrice; // as the line shows it
        double dPrice;
    };
    const LeaveCase cases[] = {{"LEG", Leave::EnterEnter, "2.50", 2.5},
                               {"TABLE", Leave::TypedTab, "40.00", 40},
                               {"BOARD", Leave::MouseTab, "25.00", 25}};
    Build()
        .Mate("LEG", {.name = "Table leg", .stockCode = "A"})
        .Mate("TABLE", {.name = "Dining table", .stockCode = "A"})
        .Mate("BOARD", {.name = "Shelf board", .stockCode = "A"});
    Exec("UPDATE Mate SET SalePrice=2.5 WHERE Code='LEG'");
    Exec("UPDATE Mate SET SalePrice=40 WHERE Code='TABLE'");
    Exec("UPDATE Mate SET SalePrice=25 WHERE Code='BOARD'");
    Allow(8, 0, true);
    m_pFrame->MoveWindow(0, 0, 1024, 700);
    for (int nCodePage : {437, 936})
    {
        GetLangTable().SetLanguage(nCodePage, FALSE);
        const CString strPage = nCodePage == 936 ? "PCHS" : "PENG";
        SCOPED_TRACE(strPage.str());
        CloseAll();
        Page(strPage, "1", 0, {});
        auto* v = OpenPage<CSaleDlg>(RUNTIME_CLASS(CSaleDlg), "Sale Order", strPage);
        ASSERT_NE(v, nullptr);
        CCustomGrid& g = *Lines(*v);
        auto* pCombo = dynamic_cast<CMateCombo*>(g.GetDlgItem(CSaleDetailGrid::kMateComboId));
        ASSERT_NE(pCombo, nullptr);
        const int nMateCol = g.GetFieldIndex("MateCode");
        const int nQtyCol = g.GetFieldIndex("Qty");
        for (const LeaveCase& c : cases)
        {
            SCOPED_TRACE(c.pszCode);
            if (g.GetRowCount() == 0 || g.GetRowState(g.GetRowCount() - 1) != GridRowBlank)
                g.AddRow();
            const int nRow = g.GetRowCount() - 1;
            g.SetFocus();
            g.SetCurCell(nRow, nMateCol);
            DeliverInput();
            pCombo->GetEditPart()->SetFocus();
            if (c.leave == Leave::MouseTab)
            {
                PressKey(VK_F4);
                DeliverInput();
                ASSERT_TRUE(pCombo->IsDropDownVisible());
                CDLDBGrid& list = *pCombo->GetListGrid();
                int nListRow = -1;
                for (int n = 0; n < list.GetRowCount(); ++n)
                    if (list.GetCellText(n, 0) == c.pszCode) nListRow = n;
                ASSERT_GE(nListRow, 0);
                const POINT pt = list.GetCellRect(nListRow, 0).CenterPoint();
                m_host.Clock().Advance(1000);
                ClickClient(list.m_hWnd, pt);
                ClickClient(list.m_hWnd, pt);
                DeliverInput();
                ASSERT_EQ(pCombo->GetCode(), c.pszCode) << "the double click picks";
            }
            else
            {
                TypeText(c.pszCode);
                DeliverInput();
            }
            if (c.leave == Leave::EnterEnter)
            {
                PressKey(VK_RETURN);
                DeliverInput();
                EXPECT_EQ(g.GetCellTextByName(nRow, "Price"), c.pszPrice) << "Enter takes it";
                PressKey(VK_RETURN);
            }
            else
                PressKey(VK_TAB);
            DeliverInput();
            const CString strStored = "SELECT Price FROM SaleDtl WHERE SaleCode='" + strPage +
                                      "' AND MateCode='" + c.pszCode + "'";
            EXPECT_EQ(g.GetCellText(nRow, nMateCol), c.pszCode);
            EXPECT_EQ(g.GetCellTextByName(nRow, "Price"), c.pszPrice);
            EXPECT_DOUBLE_EQ(Number(strStored), c.dPrice);

            // The quantity typed next writes the line again: the price
            // stays.
            m_host.Clock().Advance(1000);
            ClickClient(g.m_hWnd, g.GetCellRect(nRow, nQtyCol).CenterPoint());
            DeliverInput();
            ASSERT_EQ(g.GetCurCol(), nQtyCol);
            TypeText("3");
            PressKey(VK_TAB);
            DeliverInput();
            EXPECT_EQ(g.GetCellTextByName(nRow, "Price"), c.pszPrice);
            EXPECT_DOUBLE_EQ(Number(strStored), c.dPrice);
            EXPECT_DOUBLE_EQ(Number("SELECT Qty FROM SaleDtl WHERE SaleCode='" + strPage +
                                    "' AND MateCode='" + c.pszCode + "'"),
                             3);
        }
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    }
    GetLangTable().SetLanguage(437, FALSE);
    CloseAll();
    EXPECT_TRUE(AccountReconciles(Conn()));
}

} // namespace

FAB_BUSINESS_PROVIDERS(SaleEditorTest);
