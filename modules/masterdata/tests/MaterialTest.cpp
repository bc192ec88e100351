// The material list and page on a fresh account of each provider: the
// list's columns, rights and menu, new codes, copies with their lots,
// bills of materials and routings, the batch change of one field, the
// delete with the related rows, the bill-of-materials trees through a
// stand-in view and action; the page's main stock, price fields, history
// lock, new-material preset, rename, bill-of-materials total and lots.
#include "MasterDataTest.h"

#include "common/LanguageTable.h"
#include "common/business/LotRule.h"
#include "forms/DbObject.h"
#include "grid/ComboBoxMC.h"
#include "grid/DLDBGrid.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLLookupCombo.h"
#include "lists/ListViewShared.h"
#include "lists/VQTreeView.h"
#include "modules/masterdata/BatchChangeFieldDlg.h"
#include "modules/masterdata/MateBatchChange.h"
#include "modules/masterdata/MateList.h"
#include "modules/masterdata/MatePage.h"
#include "platform/data/SqlQuote.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"
#include "resources/ui/BatchChangeFieldResource.h"
#include "ui/frames/NamedActionNames.h"
#include "ui/frames/NamedActions.h"
#include "testing/report_print/PdfText.h"

#include <optional>
#include <vector>

// Stand-ins for the sales module's sale-price grid that the material form
// names (editable, so the history lock shows), and for the planning
// module's bill-of-materials view.
class CSalePriceGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CSalePriceGrid)
public:
    void SetupColumns() override { SetSubPageLink(FALSE); }
};
// The macro pair gives the class a run-time class and creation by it, which RUNTIME_CLASS and
// AfxRegisterClass further down need; DECLARE_DYNCREATE alone would leave the definitions out.
IMPLEMENT_DYNCREATE(CSalePriceGrid, CDLDBGrid)

class CBOMView : public VQTreeView
{
    DECLARE_DYNCREATE(CBOMView)
};
IMPLEMENT_DYNCREATE(CBOMView, VQTreeView)

// Stand-ins for the purchasing module's price grid and the production
// module's routing and bill-of-materials grids, which the material form
// names.
class CPurcPriceGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CPurcPriceGrid)
public:
    void SetupColumns() override { SetSubPageLink(FALSE); }
};
IMPLEMENT_DYNCREATE(CPurcPriceGrid, CDLDBGrid)

// Stand-in for the stock module's on-hand grid, which the material form
// names (editable, so the lock after the start shows).
class CMateOnHandGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CMateOnHandGrid)
public:
    void SetupColumns() override { SetSubPageLink(FALSE); }
};
IMPLEMENT_DYNCREATE(CMateOnHandGrid, CDLDBGrid)

class CWPListDtlGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CWPListDtlGrid)
public:
    void SetupColumns() override { SetSubPageLink(FALSE); }
};
IMPLEMENT_DYNCREATE(CWPListDtlGrid, CDLDBGrid)

// Stand-in for the production module's bill-of-materials grid (control
// 206): an empty read-only grid the tests give columns.
class CProdDtlGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CProdDtlGrid)
public:
    void SetupColumns() override
    {
        SetReadOnly(TRUE);
        SetSubPageLink(FALSE);
    }
};
IMPLEMENT_DYNCREATE(CProdDtlGrid, CDLDBGrid)

namespace
{

// A null window gives an empty string, so a missing control shows up as a failed comparison and
// does not crash the run.
CString TextOf(CWnd* pWnd)
{
    CString str;
    if (pWnd) pWnd->GetWindowText(str);
    return str;
}

// The comma depends on whether the result is still empty, not on the position. An empty first part
// therefore leaves no mark: {"", "S2"} gives "S2", while {"S2", "", "S2"} gives "S2,,S2". Expected
// texts below are written to fit this.
std::string Join(const std::vector<std::string>& parts)
{
    std::string s;
    for (const std::string& p : parts)
        s += (s.empty() ? "" : ",") + p;
    return s;
}

class MaterialTest : public MasterDataTest
{
protected:
    // The base set-up runs first, because the layout rows and the stocks are written into the
    // account it prepares. Of the form layouts only the rows of Form_16 are inserted, to keep the
    // set-up short.
    void SetUpAccount() override
    {
        MasterDataTest::SetUpAccount();
        AfxRegisterClass(RUNTIME_CLASS(CSalePriceGrid));
        AfxRegisterClass(RUNTIME_CLASS(CBOMView));
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_16") Exec(row.strInsert);
        // The batch change picks the second offered stock by its position and expects S2, so a
        // further stock that sorts before S2 would break that check.
        Build().Stock("S1").Stock("S2");
    }

    // Sets the order to Code and reads the grid again, so the row order that Codes returns is the
    // same on each provider. A view that did not open comes back as null, and the callers assert
    // on it.
    CMateView* OpenList()
    {
        CMateView* v = Open<CMateView>(RUNTIME_CLASS(CMateView));
        if (v)
        {
            v->GetGrid()->OrderBy = "Code";
            v->GetGrid()->Requery();
        }
        return v;
    }
    CMateDlg* OpenPage(const char* pszCode)
    {
        return Open<CMateDlg>(RUNTIME_CLASS(CMateDlg), nullptr, pszCode);
    }
    // The cast gives null both for a missing control and for one that is no CDLDBGrid, so callers
    // check the result before use.
    static CDLDBGrid* Grid(CMateDlg& v, int nID)
    {
        return dynamic_cast<CDLDBGrid*>(v.GetDlgItem(nID));
    }
    // Reads what the grid shows, not what the database holds. Comparing it with Col on the same
    // table tells whether the list was read again after a change.
    static std::string Codes(const CDLDBGrid& g)
    {
        std::vector<std::string> codes;
        for (int r = 0; r < g.GetRowCount(); ++r)
            codes.push_back(g.GetCellText(r, g.GetFieldIndex("Code")).str());
        return Join(codes);
    }
    // Selects in the order of the codes given, not in row order. A code the grid does not show is
    // skipped without a word, so a material written behind the list's back needs a Requery first.
    static void SelectCodes(CDLDBGrid& g, std::initializer_list<const char*> codes)
    {
        g.ClearSelection();
        bool bFirst = true;
        for (const char* pszCode : codes)
            for (int r = 0; r < g.GetRowCount(); ++r)
                if (g.GetCellText(r, g.GetFieldIndex("Code")) == pszCode)
                {
                    // Only the first hit becomes the current cell; later hits are just added to
                    // the selection, so the current row belongs to the first code named.
                    if (bFirst) g.SetCurCell(r, 0);
                    bFirst = false;
                    g.SelectRow(r, TRUE);
                }
    }
    // SendMessage returns once the handler is done, but work the handler leaves for the message
    // loop is not. Running until idle lets that finish before the caller looks at boxes, views or
    // rows.
    void Command(CWnd& v, UINT nID)
    {
        v.SendMessage(WM_COMMAND, nID);
        RunUntilIdle();
    }
    // Joins the first column with commas in the order the query gives, so a query that can return
    // several rows needs an ORDER BY to be comparable.
    std::string Col(const CString& strSql) { return Join(Column(strSql)); }

    // M1 with two lots, its own bill of materials, two routing lines, an
    // on-hand row and purchase, sale and customer prices; M9 a component.
    void FullMaterial(const char* pszCode)
    {
        const _variant_t code{CString(pszCode)};
        // Related gives {1, 2, 1, 2, 1, 1, 1} for this material. The row of product PX uses it as
        // a component and is not counted there, since Related looks at ProdCode; the customer
        // price in MatePrice is not counted either.
        Build()
            .Mate(pszCode, {.typeCode = "T1", .stockCode = "S1", .total = 50})
            .Lot(pszCode, "L1", 30, 3)
            .Lot(pszCode, "L2", 20, 2)
            .OnHand("S1", pszCode, "L1", 10)
            .Row("INSERT INTO BOM(ProdCode, WP, MateCode, Qty) VALUES(?, 'W1', 'M9', 2)", {code})
            .Row("INSERT INTO BOM(ProdCode, WP, MateCode, Qty) VALUES('PX', 'W1', ?, 1)", {code})
            .Row("INSERT INTO WPListDtl(MateCode, WP, Notes) VALUES(?, 'CUT', 'first')", {code})
            .Row("INSERT INTO WPListDtl(MateCode, WP, Notes) VALUES(?, 'ASM', 'second')", {code})
            .Row("INSERT INTO PurcPrice(MateCode, SuppCode) VALUES(?, 'S')", {code})
            .Row("INSERT INTO SalePrice(MateCode, CustCode) VALUES(?, 'C')", {code})
            .Row("INSERT INTO MatePrice(MateCode, CustCode) VALUES(?, 'C')", {code});
        // Gives seven quantity fields a value other than zero, together 5+6+7+8+9+4+3 = 42. With
        // the stock total of 50 this lets the copy test see from one sum whether any of them was
        // carried over.
        Exec(CString("UPDATE Mate SET OnNeedQty=5, AllocQty=6, OnSaleOrder=7, OnPurcOrder=8, "
                     "OnPOQty=9, OnProduceQty=4, TotalNotEnough=3 WHERE Code=") +
             SqlQuote(pszCode));
    }
    // How many rows of each related set name the material.
    std::vector<double> Related(const char* pszCode)
    {
        // The order of the result is fixed and the expected vectors depend on it: material, lots,
        // bill of materials as product, routing, on-hand, purchase prices, sale prices.
        std::vector<double> n;
        for (const char* pszSql : {"SELECT COUNT(*) FROM Mate WHERE Code=%s",
                                   "SELECT COUNT(*) FROM MateLot WHERE MateCode=%s",
                                   "SELECT COUNT(*) FROM BOM WHERE ProdCode=%s",
                                   "SELECT COUNT(*) FROM WPListDtl WHERE MateCode=%s",
                                   "SELECT COUNT(*) FROM OnHand WHERE MateCode=%s",
                                   "SELECT COUNT(*) FROM PurcPrice WHERE MateCode=%s",
                                   "SELECT COUNT(*) FROM SalePrice WHERE MateCode=%s"})
        {
            CString strSql;
            // The placeholder has no quotes of its own because SqlQuote supplies them. GetString
            // is needed since Format takes variable arguments and must be handed a plain character
            // pointer.
            strSql.Format(pszSql, SqlQuote(pszCode).GetString());
            n.push_back(Number(strSql));
        }
        return n;
    }

    // Holds the functions that act on modal dialogs. One is pushed before the command that opens
    // its dialog; if the function leaves the dialog open, the script closes it and the result
    // reads IDCANCEL.
    CDialogScript m_dialogs;
};

// ------------------------------------------------------------------ list

TEST_P(MaterialTest, ListColumnsTreeAndMenuFollowTheRights)
{
    // The label row is added only where the account does not already hold one, so that the UPDATE
    // below has a row to write to and no second one appears.
    if (Number("SELECT COUNT(*) FROM CustomLabel WHERE TableName='Mate' AND TypeCode='2'") == 0)
        Exec("INSERT INTO CustomLabel(TableName, TypeCode) VALUES('Mate', '2')");
    Exec("UPDATE CustomLabel SET CustomLabel1='Colour', CustomLabel2='Size', CustomLabel3='Grade' "
         "WHERE TableName='Mate' AND TypeCode='2'");
    Build().Mate("M1", {.typeCode = "T1", .stockCode = "S1", .fromType = 1});
    const std::vector<std::string> all = {"Code",     "Name",       "Script",       "Unit",
                                          "TypeCode", "MateType",   "FromType",     "FromTypeName",
                                          "LeastQty", "StockCode",  "LastSuppCode", "Price",
                                          "Total",    "LargestQty", "PurcMinBatch", "PurcAheadDay",
                                          "Custom1",  "Custom2",    "Custom3",      "CreateDate"};
    // The list is opened anew for each state of the price right and closed at the end of the pass,
    // because the columns under test are those the list sets up for the right it finds.
    for (bool bPrice : {true, false})
    {
        SCOPED_TRACE(bPrice);
        Allow(11, 2, bPrice);
        CMateView* v = OpenList();
        ASSERT_NE(v, nullptr);
        CDLDBGrid& g = *v->GetGrid();
        std::vector<std::string> names;
        for (int c = 0; c < g.GetFieldCount(); ++c)
            names.push_back(g.GetFieldName(c).str());
        std::vector<std::string> expected = all;
        // Price and Total stand at the zero-based places 11 and 12, and the end of an erase range
        // is not included, so begin+13 is right. Twenty names become eighteen. A column added
        // before Price shifts both numbers.
        if (!bPrice) expected.erase(expected.begin() + 11, expected.begin() + 13);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(g.TableName, "Mate");
        EXPECT_STREQ(g.GetTitle(), "Material List");
        EXPECT_EQ(g.GetKeyFieldList(), "Code");
        EXPECT_EQ(g.EditorClass, RUNTIME_CLASS(CMateDlg));
        EXPECT_EQ(v->m_nAllowmentNo, 11);
        const CDLGridField custom = g.GetFieldInfo(g.GetFieldIndex("Custom2"));
        EXPECT_EQ(custom.FieldCaption, "Size");
        EXPECT_EQ(custom.FieldWidth, 1);
        // The code column is given 30 pixels and shows as wide as its codes;
        // the custom one stays collapsed.
        EXPECT_EQ(g.GetFieldInfo(0).GivenWidth, 30);
        EXPECT_GT(g.GetFieldInfo(0).FieldWidth, 30);
        // The column is addressed as MateType but its value comes from the Name of the joined
        // table, which is why the full name differs from the field name.
        EXPECT_EQ(g.GetFieldInfo(g.GetFieldIndex("MateType")).FullFieldName, "MateType.Name");
        if (bPrice)
        {
            const CDLGridField total = g.GetFieldInfo(g.GetFieldIndex("Total"));
            EXPECT_EQ(total.FieldType, GridFieldTotalMoney);
            EXPECT_EQ(total.FieldCaption, TranslateText("Stock Total"));
        }
        EXPECT_EQ(Codes(g), "M1");
        // Whole-number columns show no decimals; a quantity keeps them.
        EXPECT_EQ(g.GetCellText(0, g.GetFieldIndex("FromType")), "1");
        EXPECT_EQ(g.GetCellText(0, g.GetFieldIndex("LeastQty")), "0.00");
        CDLDBTreeCtrl* pTree = v->GetTree();
        ASSERT_NE(pTree, nullptr);
        // The three lists run in parallel: place 1 of each describes the source level, with table
        // FromType, list field FromType and code type 1. The new-material test walks the roots by
        // the same order and counts on the stocks being at place 2.
        EXPECT_EQ(pTree->m_LevelTables,
                  (std::vector<CString>{"MateType", "FromType", "StockWorkroom"}));
        EXPECT_EQ(pTree->m_LevelListFields,
                  (std::vector<CString>{"TypeCode", "FromType", "StockCode"}));
        EXPECT_EQ(pTree->m_LevelCodeTypes, (std::vector<UINT>{0, 1, 0}));
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }

    // The menu: ReAutoCode and the copy with 11/3, the batch change with
    // 1/0, the trees while their view and action are linked.
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    // Builds the menu afresh on each call, so it reflects the rights and links of that moment, and
    // also checks that the greyed state agrees with what the command itself reports.
    const auto grey = [&](UINT nID)
    {
        CMenu menu;
        menu.CreatePopupMenu();
        v->BuildContextMenu(&menu);
        const UINT nState = menu.GetMenuState(nID, MF_BYCOMMAND);
        // GetMenuState answers -1 for an item that is not in the menu. That value has the
        // MF_GRAYED bit set as well, so without this check a missing item would pass as a greyed
        // one.
        EXPECT_NE(nState, static_cast<UINT>(-1)) << nID;
        EXPECT_EQ((nState & MF_GRAYED) != 0, !AfxIsCommandEnabled(v, nID, TRUE)) << nID;
        return (nState & MF_GRAYED) != 0;
    };
    struct
    {
        bool bAdd, bSetup, bAction;
    } cases[] = {
        {true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    for (const auto& c : cases)
    {
        // Makes the three flags readable as digits: {true, false, true} is traced as 101.
        SCOPED_TRACE(c.bAdd * 100 + c.bSetup * 10 + c.bAction);
        Allow(11, 3, c.bAdd);
        Allow(1, 0, c.bSetup);
        std::optional<CNamedActionStandIn> action;
        if (c.bAction) action.emplace(kShowBomTree, [](const NamedActionArgs&) { return 1; });
        EXPECT_EQ(grey(CMateView::kReAutoCodeCmd), !c.bAdd);
        EXPECT_EQ(grey(CMateView::kCopyAsAnotherCmd), !c.bAdd);
        EXPECT_EQ(grey(CMateView::kBatchChangeFieldCmd), !c.bSetup);
        EXPECT_EQ(grey(CMateView::kBomTreeCmd), !c.bAction);
        EXPECT_EQ(grey(CMateView::kReverseBomTreeCmd), !c.bAction);
        // The import is asked for directly, not through grey, which would demand that the item is
        // in the context menu.
        EXPECT_EQ(AfxIsCommandEnabled(v, CMateView::kImportCmd, TRUE) != 0, c.bSetup);
    }
    // Without the right the import says why, should it be sent anyway.
    v->OnImport();
    // The last case left right 1/0 refused, and OnImport was called directly, past the disabled
    // command. The handler must therefore check the right itself and show exactly this one box.
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{
                  TranslateText("You have no SETUP allowment to import material data!").str()});
}

// The status bar's totals add the stock value up; the average price, the
// source (a code), the lead time (days) and each material's minimum,
// maximum and least purchase quantities are no sums.
TEST_P(MaterialTest, TheTotalsLineAddsValuesNotPricesCodesDaysOrLimits)
{
    Build()
        .Mate("M1", {.price = 2, .total = 20, .fromType = 1})
        .Mate("M2", {.price = 1, .total = 7.5, .fromType = 1});
    // These limits and days are not zero in either row, so a column that was summed by mistake
    // would add its own text to the line. The whole line is compared, and only 20 + 7.5 = 27.50
    // may appear.
    Exec("UPDATE Mate SET PurcAheadDay=5, LeastQty=3, PurcMinBatch=4");
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CString strText;
    v->GetGrid()->GetTotalText(strText);
    const CString strExpected =
        TranslateText("Total:") + " " + TranslateText("Stock Total") + ":27.50";
    EXPECT_EQ(strText, strExpected);
}

TEST_P(MaterialTest, ReAutoCodeRenumbersTheSelectionAndAlwaysRequeries)
{
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    // No row: the message, and the list is read again.
    Build().Mate("B1").Mate("B2").Mate("B3");
    Exec("INSERT INTO MatePrice(MateCode, CustCode) VALUES('B2', 'C1')");
    // The list was opened before the three materials were written, so it is still empty and
    // nothing can be selected. That the codes show after the command proves the list was read
    // again even though the command was refused.
    ASSERT_EQ(g.GetRowCount(), 0);
    Command(*v, CMateView::kReAutoCodeCmd);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"You must select a row!"});
    EXPECT_EQ(Codes(g), "B1,B2,B3");

    SelectCodes(g, {"B1", "B2"});
    Command(*v, CMateView::kReAutoCodeCmd);
    EXPECT_TRUE(TakeBoxes().empty());
    // The numbers follow the selection: B1 becomes MA0001 and B2 becomes MA0002, while the
    // unselected B3 keeps its code. The customer price of B2 is therefore expected under MA0002.
    EXPECT_EQ(Col("SELECT Code FROM Mate ORDER BY Code"), "B3,MA0001,MA0002");
    EXPECT_EQ(Codes(g), "B3,MA0001,MA0002");
    EXPECT_EQ(Text("SELECT MateCode FROM MatePrice"), "MA0002") << "customer prices follow";

    // Not automatic: the message once, nothing renamed, still requeried.
    Exec("UPDATE GenNewCodeSetup SET bAutoCode=0 WHERE sTableName='Mate'");
    // B4 is written without telling the list. No code changes in this step, so B4 turning up in
    // the grid is the sign of the requery.
    Build().Mate("B4");
    SelectCodes(g, {"B3", "MA0001"});
    Command(*v, CMateView::kReAutoCodeCmd);
    // Two rows were selected but only one box may come: the run stops at the first refusal and
    // does not repeat it for each row.
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{"This item is not set to automatic numbering!"});
    EXPECT_EQ(Codes(g), "B3,B4,MA0001,MA0002");
}

TEST_P(MaterialTest, CopyCarriesLotsBomAndRoutingUnderTheCopyName)
{
    FullMaterial("M1");
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    Allow(11, 0, false); // no question
    SelectCodes(g, {"M1"});
    Command(*v, CMateView::kCopyAsAnotherCmd);
    SelectCodes(g, {"M1"});
    Command(*v, CMateView::kCopyAsAnotherCmd);
    EXPECT_TRUE(TakeBoxes().empty());
    // The plain copy name is taken after the first command, so the second copy gets a number
    // behind it, M1copy1.
    EXPECT_EQ(Col("SELECT Code FROM Mate ORDER BY Code"), "M1,M1copy,M1copy1");
    for (const char* pszCopy : {"M1copy", "M1copy1"})
    {
        SCOPED_TRACE(pszCopy);
        const CString q = SqlQuote(pszCopy);
        EXPECT_EQ(Col("SELECT Lot FROM MateLot WHERE MateCode=" + q + " ORDER BY Lot"), "L1,L2");
        // The lots L1 and L2 of the original have the prices 3 and 2, so 5 shows that both prices
        // came along.
        EXPECT_EQ(Number("SELECT SUM(Price) FROM MateLot WHERE MateCode=" + q), 5);
        EXPECT_EQ(Number("SELECT SUM(Total) FROM MateLot WHERE MateCode=" + q), 0)
            << "lots with their price, the value left to its default";
        EXPECT_EQ(Col("SELECT WP || MateCode FROM BOM WHERE ProdCode=" + q), "W1M9");
        // Ordering by ID gives the order in which the routing lines were written. CUT must stay
        // before ASM; sorted by name they would be the other way round.
        EXPECT_EQ(Col("SELECT WP FROM WPListDtl WHERE MateCode=" + q + " ORDER BY ID"), "CUT,ASM");
        // The original adds up to 92 over these columns, 50 of stock total and 42 of other
        // quantities. The copy is a new material without stock or orders, so the sum has to be 0.
        EXPECT_EQ(Number("SELECT Total + OnNeedQty + AllocQty + OnSaleOrder + OnPurcOrder + "
                         "OnPOQty + OnProduceQty + TotalNotEnough FROM Mate WHERE Code=" +
                         q),
                  0);
        EXPECT_EQ(Text("SELECT StockCode FROM Mate WHERE Code=" + q), "S1");
        for (const char* pszTable : {"OnHand", "PurcPrice", "SalePrice", "MatePrice"})
            EXPECT_EQ(Number(CString("SELECT COUNT(*) FROM ") + pszTable + " WHERE MateCode=" + q),
                      0)
                << pszTable;
    }
    EXPECT_EQ(Number("SELECT COUNT(*) FROM BOM WHERE MateCode='M1copy'"), 0)
        << "not where the material is a component";

    // A Chinese code whose copy name passes 20 GBK bytes takes the material
    // numbering; no copy name and no numbering: refused, nothing written.
    Build().Mate("螺栓螺母垫圈弹簧销", {.stockCode = "S1"}).Mate("K");
    // Kcopy and Kcopy1 to Kcopy49 are fifty names, all taken, so the search for a copy name of K
    // runs out. The grid is read again afterwards, or SelectCodes would not find the new rows.
    Build().Mate("Kcopy");
    for (int i = 1; i <= 49; ++i)
    {
        CString strCode;
        strCode.Format("Kcopy%d", i);
        Build().Mate(strCode);
    }
    g.Requery();
    SelectCodes(g, {"螺栓螺母垫圈弹簧销"});
    Command(*v, CMateView::kCopyAsAnotherCmd);
    // Nine Chinese characters are 18 bytes in GBK, and "copy" makes 22, past the 20 that fit. The
    // copy takes the first free material number instead.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Mate WHERE Code='MA0001'"), 1);
    // The numbering is switched off only now, because the copy before this needed it. Without a
    // copy name and without a number, K has no code left to take.
    Exec("UPDATE GenNewCodeSetup SET bAutoCode=0 WHERE sTableName='Mate'");
    const double nBefore = Count("Mate");
    SelectCodes(g, {"K"});
    Command(*v, CMateView::kCopyAsAnotherCmd);
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"No free code for the copy of K!"});
    EXPECT_EQ(Count("Mate"), nBefore);
}

TEST_P(MaterialTest, AFailedCopyLeavesNothingOfThatMaterialAndYesOpensTheLastCopy)
{
    FullMaterial("M1");
    FullMaterial("M2");
    FullMaterial("M3");
    // M2's bill of materials cannot be copied: its copy's key is taken.
    Exec("INSERT INTO BOM(ProdCode, WP, MateCode) VALUES('M2copy', 'W1', 'M9')");
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    SelectCodes(g, {"M1", "M2", "M3"});
    // The answers are used in the order the boxes appear, so the one for the database error has to
    // be pushed before the one for the question.
    m_boxes.PushAnswer(IDOK);  // the key violation
    m_boxes.PushAnswer(IDYES); // open the new page
    Command(*v, CMateView::kCopyAsAnotherCmd);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Copied. Open the new page now?");
    // The material, its two lots, its bill-of-materials line and its two routing lines are copied;
    // on-hand stock, purchase prices and sale prices are not, hence the three zeros.
    EXPECT_EQ(Related("M1copy"), (std::vector<double>{1, 2, 1, 2, 0, 0, 0}));
    EXPECT_EQ(Related("M2copy"), (std::vector<double>{0, 0, 1, 0, 0, 0, 0}))
        << "only the row that was there";
    EXPECT_EQ(Related("M3copy"), (std::vector<double>(7, 0))) << "the loop stopped at M2";

    auto* pPage = dynamic_cast<CMateDlg*>(m_pFrame->GetActiveView());
    ASSERT_NE(pPage, nullptr);
    // The page opened is the last copy that succeeded. M2copy was undone and M3 was not reached,
    // so neither may show up here.
    EXPECT_EQ(pPage->GetCode(), "M1copy");
    // The page has to keep its link to the grid of the list that opened it.
    EXPECT_EQ(pPage->GetListGrid(), v->GetGrid());
}

TEST_P(MaterialTest, BatchChangeWritesOnlyValuesThatSuitTheField)
{
    Build().Mate("M1").Mate("M2").Mate("M3");
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    // Gives the place of a field in MateBatchFields, which is used as its place in the field
    // combo, so the two must keep the same order. A name that is not listed gives -1, and
    // SetCurSel then clears the choice.
    const auto fieldIndex = [](const char* pszField)
    {
        int i = 0;
        for (const MateBatchField& f : MateBatchFields())
        {
            if (CString(f.pszField) == pszField) return i;
            ++i;
        }
        return -1;
    };
    // The dialog: choose the field, then an offered value (nItem) or a
    // typed one, then OK (or Cancel).
    const auto run = [&](const char* pszField, int nItem, const char* pszTyped, int nButton = IDOK)
    {
        // The function is only stored here and runs when the command below opens the dialog, so it
        // holds its values by copy.
        m_dialogs.Push(
            [=](CDialog* d)
            {
                auto* pField = static_cast<CComboBox*>(d->GetDlgItem(IDC_BC_FIELD));
                auto* pValue = static_cast<CComboBox*>(d->GetDlgItem(IDC_BC_VALUE));
                pField->SetCurSel(fieldIndex(pszField));
                // SetCurSel does not send CBN_SELCHANGE, unlike a user's pick. The message is sent
                // by hand so that the dialog learns of the new field, as it must before it can
                // offer that field's values.
                d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BC_FIELD, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(pField->m_hWnd));
                if (nItem >= 0)
                    pValue->SetCurSel(nItem);
                else
                    pValue->SetWindowText(pszTyped);
                d->SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
                               reinterpret_cast<LPARAM>(d->GetDlgItem(nButton)->m_hWnd));
            });
        // M2 is left out of the selection on purpose: in the expected lists its value in the
        // middle must stay as it was.
        SelectCodes(g, {"M1", "M3"});
        Command(*v, CMateView::kBatchChangeFieldCmd);
    };
    const auto values = [&](const char* pszExpr)
    { return Col(CString("SELECT ") + pszExpr + " FROM Mate ORDER BY Code"); };

    // The from-types by their names in each language, and a typed number.
    for (int nLang : {936, 950, 437})
    {
        SCOPED_TRACE(nLang);
        Exec("UPDATE Mate SET FromType=0");
        GetLangTable().SetLanguage(nLang, FALSE);
        // The second entry of the value list is chosen by its place, so the check does not depend
        // on the name shown. FromType is set back to 0 before each language, or a later pass could
        // succeed on the value of the one before.
        run("FromType", 1, nullptr);
        std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        CString strCount;
        strCount.Format(TranslateText("Change %d items."), 2);
        EXPECT_EQ(boxes[0], strCount.str());
        EXPECT_EQ(values("CAST(FromType AS VARCHAR(5))"), "1,0,1");
    }
    // The texts expected from here on are written out in English, so the language has to be set
    // back first.
    GetLangTable().SetLanguage(437, FALSE);
    run("FromType", -1, "2");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"2 items changed."});
    EXPECT_EQ(values("CAST(FromType AS VARCHAR(5))"), "2,0,2");

    // Values that are no number or no date are refused and change nothing.
    struct
    {
        const char* pszField;
        const char* pszValue;
        const char* pszCaption;
    } refused[] = {{"LeastQty", "abc", "LeastQty"},
                   {"LeastQty", "0 WHERE 1=1 --", "LeastQty"},
                   {"LeastQty", "12 --", "LeastQty"},
                   {"CreateDate", "0", "CreateDate"},
                   {"CreateDate", "2024-02-30", "CreateDate"}};
    // Known values for the refusals to leave alone: 3 * 7 = 21 times 10, plus 3 * 1, gives the 213
    // compared below.
    Exec("UPDATE Mate SET LeastQty=7, Total=1, CreateDate='2001-01-01'");
    // Two of the values begin with a proper number and go on with other text, so it is not enough
    // to read the leading digits. 2024-02-30 has the form of a date but is no day of the calendar.
    for (const auto& r : refused)
    {
        SCOPED_TRACE(r.pszValue);
        run(r.pszField, -1, r.pszValue);
        CString strText;
        strText.Format(TranslateText("The value %s does not suit the field %s!"), r.pszValue,
                       TranslateText(r.pszCaption).GetString());
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{strText.str()});
        EXPECT_EQ(m_dialogs.GetLast().nResult, IDCANCEL) << "the dialog stays open";
        EXPECT_EQ(Number("SELECT SUM(LeastQty) * 10 + SUM(Total) FROM Mate"), 213);
        // The first ten characters are the date alone, whatever time part a provider prints behind
        // it.
        EXPECT_EQ(values("SUBSTR(CAST(CreateDate AS VARCHAR(20)), 1, 10)"),
                  "2001-01-01,2001-01-01,2001-01-01");
    }

    // Numbers with thousands separators, ISO dates, texts with a quote.
    run("LeastQty", -1, "1,234.5");
    EXPECT_EQ(Number("SELECT LeastQty FROM Mate WHERE Code='M1'"), 1234.5);
    EXPECT_EQ(Number("SELECT LeastQty FROM Mate WHERE Code='M2'"), 7);
    EXPECT_EQ(Number("SELECT LeastQty FROM Mate WHERE Code='M3'"), 1234.5);
    run("CreateDate", -1, "2024-05-01");
    EXPECT_EQ(values("SUBSTR(CAST(CreateDate AS VARCHAR(20)), 1, 10)"),
              "2024-05-01,2001-01-01,2024-05-01");
    run("TypeCode", -1, "O'Brien");
    // The gap in the middle is an empty string: had M2 a null type, COALESCE would put "-" there.
    // The quote in the name must arrive as typed.
    EXPECT_EQ(values("COALESCE(TypeCode, '-')"), "O'Brien,,O'Brien");
    run("StockCode", 1, nullptr);
    EXPECT_EQ(values("COALESCE(StockCode, '-')"), "S2,,S2") << "the stocks are offered";
    // Drops the boxes with the counts of the runs above, so that the check after Cancel starts
    // from none.
    TakeBoxes();

    // Cancel changes nothing and shows no count.
    run("LeastQty", -1, "99", IDCANCEL);
    EXPECT_TRUE(TakeBoxes().empty());
    // M1 and M3 hold 1234.5 and M2 holds 7, together 2476. With the cancelled 99 written to the
    // two selected rows it would be 205.
    EXPECT_EQ(Number("SELECT SUM(LeastQty) FROM Mate"), 2476);

    // The stock total is the ledgers' to keep, whatever the value; the
    // main stock and main supplier take only codes the account holds.
    Build().Stock("S9").Supp("SU9");
    // Gives the three materials codes that exist, so a refused value that was written after all
    // would show in the check below.
    Exec("UPDATE Mate SET StockCode='S9', LastSuppCode='SU9'");
    const struct
    {
        const char* pszField;
        const char* pszValue;
        // Null means that one box must come but its wording is not compared.
        const char* pszBox;
    } refusedCodes[] = {
        {"Total", "999",
         "Stock Total is kept by the stock ledgers from the material's lots; it can't be changed "
         "here."},
        {"Total", "", nullptr},
        {"Price", "5",
         "Price is kept by the stock ledgers from the material's lots; it can't be changed here."},
        {"StockCode", "NOPE",
         "Main Stock: \"NOPE\" is not in the list. Pick an item from the list, or clear the "
         "field."},
        {"LastSuppCode", "S9",
         "Main Supplier Code: \"S9\" is not in the list. Pick an item from the list, or clear the "
         "field."}};
    // S9 exists, but as a stock. Entered as main supplier it must be refused all the same, so the
    // code is looked up among the suppliers and not just anywhere in the account.
    for (const auto& r : refusedCodes)
    {
        SCOPED_TRACE(std::string(r.pszField) + "=" + r.pszValue);
        run(r.pszField, -1, r.pszValue);
        const std::vector<std::string> boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        if (r.pszBox)
        {
            EXPECT_EQ(boxes[0], r.pszBox);
        }
        // Three materials with 1 each: Total was set by the update above, and Price is what a
        // material built without a price has.
        EXPECT_EQ(Number("SELECT SUM(Total) FROM Mate"), 3);
        EXPECT_EQ(Number("SELECT SUM(Price) FROM Mate"), 3);
        EXPECT_EQ(values("StockCode || '/' || LastSuppCode"), "S9/SU9,S9/SU9,S9/SU9");
        // The dialog stayed open for another field or value: the script
        // closed it.
        EXPECT_EQ(m_dialogs.GetLast().nResult, IDCANCEL);
    }
    run("LastSuppCode", -1, "SU9");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"2 items changed."});
    // An empty text is a valid entry for a code field and clears it. The result is an empty
    // string, not a null, as the missing "-" in the next check shows.
    run("StockCode", -1, "");
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"2 items changed."});
    EXPECT_EQ(values("COALESCE(StockCode, '-') || '/' || LastSuppCode"), "/SU9,S9/SU9,/SU9");

    // The statement builder takes only the listed fields.
    CString strSql;
    // The field name must match a listed one as a whole. The second name starts with the listed
    // LeastQty and is still refused, and a refusal leaves the statement text empty.
    EXPECT_FALSE(BuildMateBatchSql("Code", GridFieldString, "X", "M1", strSql));
    EXPECT_FALSE(BuildMateBatchSql("LeastQty=0,Code", GridFieldNumber, "1", "M1", strSql));
    EXPECT_TRUE(strSql.IsEmpty());
}

TEST_P(MaterialTest, DeleteTakesTheRelatedRowsAllOrNothing)
{
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    const std::vector<double> full = {1, 2, 1, 2, 1, 1, 1};
    int nFailed = 0;
    int nDeleted = 0;
    // Lets one database statement fail in each pass, one further along each time. After a failure
    // the material must be complete; once k lies beyond the work of the delete, it must be gone.
    // Nothing in between is accepted.
    for (int k = 1; k < 40; ++k)
    {
        SCOPED_TRACE(k);
        // Rebuilds the material only after a pass that deleted it; after a failure the untouched
        // rows serve again. MatePrice is emptied by hand because the delete leaves it alone, and
        // the count of 1 below would otherwise grow.
        if (Count("Mate") == 0)
        {
            Exec("DELETE FROM BOM");
            Exec("DELETE FROM MatePrice");
            FullMaterial("M1");
            // Nothing in the books names it: an empty cell, no other
            // product's bill of materials.
            Exec("UPDATE OnHand SET Qty=0");
            Exec("DELETE FROM BOM WHERE ProdCode='PX'");
        }
        g.Requery();
        SelectCodes(g, {"M1"});
        // Armed only after the requery and the selection, so that k counts the statements of the
        // delete command and not those of the preparation.
        Connection::FailStatementAfter(k);
        m_boxes.PushAnswer(IDYES);
        Command(*v, ID_LIST_DELETE);
        // Zero switches the failure off again. It has to come before Related, whose own queries
        // could otherwise be the ones to fail.
        Connection::FailStatementAfter(0);
        TakeBoxes();
        const std::vector<double> left = Related("M1");
        // Complete again means that the statements before the failed one were undone too. Whatever
        // differs from the full set must be the empty one.
        if (left == full)
        {
            ++nFailed;
            continue;
        }
        EXPECT_EQ(left, std::vector<double>(7, 0));
        // Customer prices are not among the rows the delete takes, so the one in MatePrice is
        // still there.
        EXPECT_EQ(Number("SELECT COUNT(*) FROM MatePrice WHERE MateCode='M1'"), 1);
        ++nDeleted;
    }
    EXPECT_GE(nFailed, 7) << "a failure at each of the seven deletes keeps everything";
    EXPECT_GE(nDeleted, 1);
}

TEST_P(MaterialTest, DeleteRefusesAMaterialTheBooksStillName)
{
    struct Case
    {
        const char* pszRow; // what names the material besides its own rows
        const char* pszRefusal;
    };
    // The order matters: the first case has no row of its own and relies on the 10 on hand from
    // FullMaterial, which the later cases set to zero. The purchase row names the material as m1
    // in lower case, so the look-up has to ignore case.
    const Case cases[] = {
        {nullptr, "Material M1 still has stock on hand in S1, can't delete it!"},
        {"UPDATE OnHand SET Qty=0, OnHandBad=0.5", "Material M1 still has stock on hand in S1, "
                                                   "can't delete it!"},
        {"INSERT INTO SaleDtl(SaleCode, MateCode) VALUES('SO1', 'M1')",
         "Material M1 is on page SO1, can't delete it!"},
        {"INSERT INTO PurcDtl(PurcCode, MateCode) VALUES('PU1', 'm1')",
         "Material M1 is on page PU1, can't delete it!"},
        {"INSERT INTO InOutDtl(InOutCode, MateCode) VALUES('IO1', 'M1')",
         "Material M1 is on page IO1, can't delete it!"},
        {"INSERT INTO ProduceMate(ProduceOrderCode, MateCode) VALUES('MO1', 'M1')",
         "Material M1 is on page MO1, can't delete it!"},
        {"INSERT INTO StockInOutTrans(MateCode, InOutCode) VALUES('M1', 'IO2')",
         "Material M1 has journal rows of page IO2, can't delete it!"},
        {"INSERT INTO PayAccTrans(MateCode, PageCode) VALUES('M1', 'PU2')",
         "Material M1 has journal rows of page PU2, can't delete it!"},
        {"INSERT INTO BOM(ProdCode, WP, MateCode, Qty) VALUES('PY', 'W1', 'M1', 1)",
         "Material M1 is in the bill of materials of PY, can't delete it!"},
    };
    FullMaterial("M1");
    Exec("DELETE FROM BOM WHERE ProdCode='PX'");
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    CDLDBGrid& g = *v->GetGrid();
    const std::vector<double> full = Related("M1");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszRefusal);
        // The stock is cleared before the new row goes in, because a material with stock on hand
        // is refused for that reason and the reference under test would not be reported.
        if (c.pszRow)
        {
            Exec("UPDATE OnHand SET Qty=0, OnHandBad=0");
            Exec(c.pszRow);
        }
        g.Requery();
        SelectCodes(g, {"M1"});
        m_boxes.PushAnswer(IDYES);
        Command(*v, ID_LIST_DELETE);
        // The user is asked first and the refusal follows the Yes, so both boxes are expected, in
        // this order.
        EXPECT_EQ(TakeBoxes(),
                  (std::vector<std::string>{"Delete all selected items?", c.pszRefusal}));
        EXPECT_EQ(Related("M1"), full);
        // A search that may only match at place 0 tests whether the text starts with INSERT. The
        // rows of this case are removed so that the next case is refused for its own reason.
        if (c.pszRow && std::string(c.pszRow).rfind("INSERT", 0) == 0)
            for (const char* pszTable : {"SaleDtl", "PurcDtl", "InOutDtl", "ProduceMate",
                                         "StockInOutTrans", "PayAccTrans"})
                Exec(CString("DELETE FROM ") + pszTable);
        // Only the line of PY goes; emptying BOM would also take the material's own bill, which
        // the comparison with the full set needs.
        Exec("DELETE FROM BOM WHERE ProdCode='PY'");
    }
    // With nothing left in the books the material goes.
    Exec("UPDATE OnHand SET Qty=0, OnHandBad=0");
    g.Requery();
    SelectCodes(g, {"M1"});
    m_boxes.PushAnswer(IDYES);
    Command(*v, ID_LIST_DELETE);
    TakeBoxes();
    EXPECT_EQ(Related("M1"), std::vector<double>(7, 0));
}

TEST_P(MaterialTest, BomTreesGoToTheLinkedViewInSelectionOrder)
{
    Build().Mate("M1").Mate("M2").Mate("M3");
    CMateView* v = OpenList();
    ASSERT_NE(v, nullptr);
    std::vector<std::string> calls;
    std::vector<CView*> views;
    CNamedActionStandIn action(kShowBomTree,
                               [&](const NamedActionArgs& a)
                               {
                                   char sz[64];
                                   // Writes quantity and flag behind the code: M1 with quantity 1
                                   // and flag 0 becomes "M1:1:0". The flag is 0 for the plain tree
                                   // and 1 for the reverse one.
                                   std::snprintf(sz, sizeof sz, ":%g:%d", a.dQty, a.nFlag);
                                   calls.push_back(a.strCode.str() + sz);
                                   views.push_back(a.pView);
                                   return 1;
                               });
    SelectCodes(*v->GetGrid(), {"M1", "M3"});
    Command(*v, CMateView::kBomTreeCmd);
    // Brings the list back to the front after the first command opened the tree view, before the
    // next selection and command.
    m_pFrame->ActiveView(RUNTIME_CLASS(CMateView));
    RunUntilIdle();
    SelectCodes(*v->GetGrid(), {"M2"});
    Command(*v, CMateView::kReverseBomTreeCmd);
    EXPECT_EQ(calls, (std::vector<std::string>{"M1:1:0", "M3:1:0", "M2:1:1"}));
    // This one asserts, because the lines below read the list by index.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_TRUE(views[0] && views[0]->IsKindOf(RUNTIME_CLASS(CBOMView)));
    EXPECT_EQ(views[0], views[2]) << "one view for every tree";
    EXPECT_TRUE(TakeBoxes().empty());
}

// ------------------------------------------------------------------ page

TEST_P(MaterialTest, PageRefusesAnEmptyMainStockAndHidesPricesWithoutTheRight)
{
    Build().Mate("M1");
    Exec("UPDATE Mate SET SalePrice=7, Price=3, BomTotal=5 WHERE Code='M1'");
    for (bool bPrice : {true, false})
    {
        SCOPED_TRACE(bPrice);
        // The right is set before the page is opened, and the page is closed at the end of the
        // pass, so each state is seen by a page of its own.
        Allow(11, 2, bPrice);
        CMateDlg* v = OpenPage("M1");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_strKeyFieldName, "Code");
        EXPECT_EQ(v->m_strFormTitle, "Material");
        for (int nID : {272, 273, 274})
            EXPECT_EQ(v->GetDlgItem(nID)->IsWindowVisible() != 0, bPrice) << nID;
        // A changed lot alone is refused as well as a changed name.
        CDLDBGrid* pLots = Grid(*v, 201);
        ASSERT_NE(pLots, nullptr);
        ASSERT_NE(pLots->AddRow(), nullptr);
        pLots->SetCellText(pLots->GetRowCount() - 1, pLots->GetFieldIndex("Lot"), "L1");
        // The lot was set through the grid and not typed, so its row state and the modified flag
        // are set by hand. Without them the page would have no changed lot to save.
        pLots->SetRowState(pLots->GetRowCount() - 1, GridRowAdded);
        pLots->SetModified(TRUE);
        RunUntilIdle();
        EXPECT_EQ(v->Save(), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Main stock can't be empty!"});
        EXPECT_EQ(Count("MateLot"), 0);
        Type(*v, 251, "Bolt");
        EXPECT_EQ(v->Save(), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Main stock can't be empty!"});
        // The refused save must not have written the new name; "Material" is the name the builder
        // gives.
        EXPECT_EQ(Text("SELECT Name FROM Mate"), "Material");

        auto* pStock = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(258));
        ASSERT_NE(pStock, nullptr);
        pStock->SetCode("S1");
        // SetCode stands in for a user's pick, so the modified mark and the message to the page
        // are supplied here. Save then sees the stock as a changed field.
        pStock->SetModified(1);
        v->SendMessage(WM_FIELDCHANGED, 0, 258);
        ASSERT_EQ(v->Save(), 1);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(Text("SELECT Name || '/' || StockCode FROM Mate"), "Bolt/S1");
        // Packs three fields into one number: 7 * 100 + 3 * 10 + 5 = 735. In the pass without the
        // price right the fields are hidden, and saving must not empty them.
        EXPECT_EQ(Number("SELECT SalePrice * 100 + Price * 10 + BomTotal FROM Mate"), 735)
            << "the price fields keep their values";
        EXPECT_EQ(Col("SELECT Lot FROM MateLot"), "L1");
        // Puts the material back to its first state, with no main stock and no lot, so the second
        // pass meets the same refusals.
        Exec("UPDATE Mate SET Name='Material', StockCode=NULL");
        Exec("DELETE FROM MateLot");
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

// A Source chosen with the keys is the value the page saves, as a pick
// with the mouse is, and the page has something to save at once: Down with
// the list closed; F4, Down and Enter; the first letter typed and Tab.
TEST_P(MaterialTest, ASourceChosenWithTheKeysIsSaved)
{
    enum class Keys
    {
        Down,
        OpenDownEnter,
        LetterTab
    };
    Build().Mate("M1", {.stockCode = "S1"});
    const CString strName = Text("SELECT Name FROM FromType WHERE Code=1").c_str();
    ASSERT_FALSE(strName.IsEmpty());
    // Typing a first letter finds the source for certain only if no other name starts with it.
    // This checks the data before the key case relies on it.
    ASSERT_EQ(Number("SELECT COUNT(*) FROM FromType WHERE UPPER(SUBSTR(Name, 1, 1))=UPPER(" +
                     SqlQuote(strName.Left(1)) + ")"),
              1);
    for (const Keys keys : {Keys::Down, Keys::OpenDownEnter, Keys::LetterTab})
    {
        SCOPED_TRACE(static_cast<int>(keys));
        Exec("UPDATE Mate SET FromType=0");
        CMateDlg* v = OpenPage("M1");
        ASSERT_NE(v, nullptr);
        auto* pCombo = dynamic_cast<CFromTypeCombo*>(v->GetDlgItem(CMateDlg::kFromTypeId));
        ASSERT_NE(pCombo, nullptr);
        // The three ways all start from source 0, so one step down leads to source 1. The update
        // above restores this after the save of the pass before.
        ASSERT_EQ(pCombo->GetCode(), "0");
        pCombo->SetFocus();
        // Lets the focus change take effect before the first key; otherwise the keys might reach
        // another control.
        DeliverInput();
        switch (keys)
        {
        case Keys::Down:
            PressKey(VK_DOWN);
            break;
        case Keys::OpenDownEnter:
            PressKey(VK_F4);
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
            break;
        case Keys::LetterTab:
            TypeText(strName.Left(1).GetString());
            PressKey(VK_TAB);
            break;
        }
        DeliverInput();
        CString strShown;
        pCombo->GetWindowText(strShown);
        EXPECT_EQ(strShown.Trim(), strName) << "the field shows the choice";
        EXPECT_EQ(pCombo->GetCode(), "1");
        EXPECT_TRUE(v->IsRecordModified()) << "Save is offered";
        EXPECT_EQ(v->Save(), 1);
        EXPECT_EQ(Number("SELECT FromType FROM Mate WHERE Code='M1'"), 1);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

TEST_P(MaterialTest, HistoryGridsAreLockedOnceTheSystemIsStarted)
{
    Build().Mate("M1", {.stockCode = "S1"});
    // The state is kept in a row of UserInfo. Without one the UPDATE below would change nothing
    // and both passes would see the same state.
    if (Count("UserInfo") == 0) Exec("INSERT INTO UserInfo(Code) VALUES('1')");
    for (int nState : {0, 1})
    {
        SCOPED_TRACE(nState);
        // State 0 leaves the history grids open for entry and state 1 locks them. The page is
        // opened after the update, so it meets the new state at its start.
        Exec(CString("UPDATE UserInfo SET CurAccState=") + (nState ? "1" : "0"));
        CMateDlg* v = OpenPage("M1");
        ASSERT_NE(v, nullptr);
        for (int nID : {202, 203, 204})
        {
            CDLDBGrid* pGrid = Grid(*v, nID);
            ASSERT_NE(pGrid, nullptr) << nID;
            EXPECT_EQ(pGrid->IsEditable() != 0, nState == 0) << nID;
        }
        EXPECT_TRUE(Grid(*v, 201)->IsEditable()) << "the lots stay editable";
        m_pFrame->CloseAllViews();
        RunUntilIdle();
    }
}

TEST_P(MaterialTest, NewMaterialTakesTheTreesTypeAndFollowsThePickedType)
{
    Exec("INSERT INTO MateType(Code, ParentCode, Name) VALUES('BT', '', 'Bolts')");
    Exec("INSERT INTO MateType(Code, ParentCode, Name) VALUES('NT', '', 'Nuts')");
    CMateView* pList = OpenList();
    ASSERT_NE(pList, nullptr);
    CDLDBTreeCtrl* pTree = pList->GetTree();
    ASSERT_NE(pTree, nullptr);
    struct
    {
        // Counts the root nodes of the tree: 0 is the material types, 2 the stocks. For a stock
        // the preset type cannot come from the item, so pszType differs from pszItem there.
        int nLevel;
        const char* pszItem;
        const char* pszType;
    } cases[] = {{0, "BT", "BT"}, {2, "S1", "2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszItem);
        HTREEITEM hRoot = pTree->GetRootItem();
        for (int i = 0; i < c.nLevel; ++i)
            hRoot = pTree->GetNextSiblingItem(hRoot);
        pTree->Expand(hRoot, TVE_EXPAND);
        HTREEITEM hItem = pTree->GetChildItem(hRoot);
        // Stops at the item with the code or at the end of the row of children, where the handle
        // is null and the assertion below reports it.
        while (hItem && pTree->GetItemCode(hItem) != c.pszItem)
            hItem = pTree->GetNextSiblingItem(hItem);
        ASSERT_NE(hItem, nullptr);
        pTree->SelectItem(hItem);
        RunUntilIdle();
        pList->SendMessage(WM_COMMAND, ID_LIST_NEW);
        RunUntilIdle();
        auto* v = dynamic_cast<CMateDlg*>(m_pFrame->GetActiveView());
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->IsAddNewMode());
        auto* pType = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(249));
        ASSERT_NE(pType, nullptr);
        EXPECT_EQ(pType->GetCode(), c.pszType);
        const CString strCode = v->GetCode();
        EXPECT_EQ(strCode.Left(2), "MA") << strCode.str();
        if (c.nLevel == 0)
        {
            EXPECT_NE(strCode.Find("BT"), -1) << strCode.str();
        }

        // Picking another type renumbers the new material.
        pType->SetCode("NT");
        // SetCode alone does not tell the page, so the message is sent as after a pick.
        // WM_LOOKUPCHANGED has the control's id in the first parameter, WM_FIELDCHANGED in the
        // second.
        v->SendMessage(WM_LOOKUPCHANGED, 249, 0);
        EXPECT_NE(v->GetCode().Find("NT"), -1) << v->GetCode().str();
        EXPECT_EQ(TextOf(v->GetDlgItem(248)), v->GetCode());

        // A code the user typed stays when a type is picked after it.
        v->GetDlgItem(248)->SetWindowText("TABLE");
        pType->SetCode("BT");
        v->SendMessage(WM_LOOKUPCHANGED, 249, 0);
        // A typed code is no longer the generated one, so picking a type must not replace it,
        // whereas the pick before it did renumber.
        EXPECT_EQ(TextOf(v->GetDlgItem(248)), "TABLE");
        if (c.nLevel == 0)
        {
            // Saved, it keeps what its table gives a new material: two
            // decimals of quantity and price, price 1, a day's lead time
            // and a batch of 1.
            auto* pStock = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(258));
            ASSERT_NE(pStock, nullptr);
            pStock->SetCode("S1");
            pStock->SetModified(1);
            v->SendMessage(WM_FIELDCHANGED, 0, 258);
            RunUntilIdle();
            ASSERT_EQ(v->Save(), 1);
            // Each field takes one digit: 2 decimals of quantity, 2 of price, price 1, lead time 1
            // and batch 1 read 22111. A wrong digit points to its field.
            EXPECT_EQ(Number("SELECT QtyDot * 10000 + PriceDot * 1000 + Price * 100 + "
                             "PurcAheadDay * 10 + PurcMinBatch FROM Mate WHERE Code='TABLE'"),
                      22111);
        }
        m_pFrame->CloseAllViews();
        RunUntilIdle();
        // Closing the views ended the old list, so both pointers are fetched again before the next
        // case uses them.
        pList = OpenList();
        ASSERT_NE(pList, nullptr);
        pTree = pList->GetTree();
    }

    // A stored material keeps its code when its type is picked.
    Build().Mate("M1", {.typeCode = "BT", .stockCode = "S1"});
    CMateDlg* v = OpenPage("M1");
    ASSERT_NE(v, nullptr);
    dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(249))->SetCode("NT");
    v->SendMessage(WM_LOOKUPCHANGED, 249, 0);
    EXPECT_EQ(v->GetCode(), "M1");
}

TEST_P(MaterialTest, ARenameReachesCustomerPricesAndTheBomTotalFollowsTheGrid)
{
    FullMaterial("M1");
    CMateDlg* v = OpenPage("M1");
    ASSERT_NE(v, nullptr);
    Type(*v, 248, "M7");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_TRUE(TakeBoxes().empty());
    // The related rows moved with the code, none lost and none left under M1. MatePrice and the
    // line where PX uses the material are outside these counts, so they are checked on their own.
    EXPECT_EQ(Related("M7"), (std::vector<double>{1, 2, 1, 2, 1, 1, 1}));
    EXPECT_EQ(Related("M1"), std::vector<double>(7, 0));
    EXPECT_EQ(Text("SELECT MateCode FROM MatePrice"), "M7");
    EXPECT_EQ(Text("SELECT MateCode FROM BOM WHERE ProdCode='PX'"), "M7");

    // The bill-of-materials grid's first total: shown, and written at once
    // for the stored material.
    CDLDBGrid* pBom = Grid(*v, 206);
    ASSERT_NE(pBom, nullptr);
    pBom->SQLText = "Select BOM.* From BOM";
    pBom->TableName = "BOM";
    pBom->AddField("Qty", "Qty", GridFieldTotalMoney, 75, 1, "", 0, 0, 0, nullptr, "");
    pBom->TotalFieldList.Add("Qty");
    pBom->Requery();
    pBom->UpdateAllTotal();
    // Two lines are in the table, quantity 2 for the material's own component and 1 for its use in
    // PX, so the total is 3.
    EXPECT_EQ(TextOf(v->GetDlgItem(274)), "3.00");
    EXPECT_EQ(Number("SELECT BomTotal FROM Mate WHERE Code='M7'"), 3);

    // A new material has no row to write to.
    v->OnNewRecord();
    RunUntilIdle();
    ASSERT_TRUE(v->IsAddNewMode());
    Exec("UPDATE BOM SET Qty=10");
    pBom->Requery();
    pBom->UpdateAllTotal();
    EXPECT_EQ(TextOf(v->GetDlgItem(274)), "20.00");
    // The field follows the grid with 2 * 10 = 20, but the stored total stays at 3, because the
    // page is on a new record that has no row yet.
    EXPECT_EQ(Number("SELECT SUM(BomTotal) FROM Mate"), 3);
}

TEST_P(MaterialTest, LeavingALotRowOffersToSaveAModifiedBom)
{
    Build().Mate("M1", {.stockCode = "S1"});
    CMateDlg* v = OpenPage("M1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* pBom = Grid(*v, 206);
    ASSERT_NE(pBom, nullptr);
    // Sends the page the notification the lot grid gives when a row is left. The header may live
    // on the stack because SendMessage returns only after the page has handled it.
    const auto leave = [&]()
    {
        NMHDR hdr{};
        hdr.hwndFrom = v->GetDlgItem(201)->m_hWnd;
        hdr.idFrom = 201;
        hdr.code = GN_LEAVEROW;
        v->SendMessage(WM_NOTIFY, 201, reinterpret_cast<LPARAM>(&hdr));
        RunUntilIdle();
    };
    leave();
    EXPECT_TRUE(TakeBoxes().empty()) << "nothing to save";
    pBom->SetModified(TRUE);
    m_boxes.PushAnswer(IDNO);
    leave();
    EXPECT_EQ(TakeBoxes(),
              std::vector<std::string>{TranslateText("Item is be modified, save it? If you select "
                                                     "NO, the modified data will be lost.")
                                           .str()});
    // After No the bill of materials still counts as modified, so leaving the next lot row asks
    // again; only Yes, checked below, clears the mark.
    EXPECT_TRUE(pBom->IsModified());
    m_boxes.PushAnswer(IDYES);
    leave();
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_FALSE(pBom->IsModified());
}

TEST_P(MaterialTest, LotsLongerThanTheLotColumnsAreRefusedWhereTheyAreTyped)
{
    Build().Mate("M1", {.stockCode = "S1"});
    CMateDlg* v = OpenPage("M1");
    ASSERT_NE(v, nullptr);
    CDLDBGrid* pLots = Grid(*v, 201);
    ASSERT_NE(pLots, nullptr);
    EXPECT_EQ(pLots->TableName, "MateLot");
    EXPECT_EQ(pLots->GetParentFieldList(), "MateCode");
    EXPECT_EQ(pLots->GetKeyFieldList(), "Lot");
    EXPECT_FALSE(pLots->GetFieldInfo(pLots->GetFieldIndex("Price")).IsEditable);
    // Adds a lot as the last row and sets the marks that typing would leave. The lambda returns
    // nothing, as the assertion inside needs; a failed one leaves only the lambda.
    const auto add = [&](const char* pszLot)
    {
        ASSERT_NE(pLots->AddRow(), nullptr);
        const int r = pLots->GetRowCount() - 1;
        pLots->SetCellText(r, pLots->GetFieldIndex("Lot"), pszLot);
        pLots->SetRowState(r, GridRowAdded);
        pLots->SetModified(TRUE);
        RunUntilIdle();
    };
    // Both lots are just as long as allowed: twelve letters, and six Chinese characters that take
    // two bytes each in GBK. One letter or one character more is refused below.
    add("ABCDEFGHIJKL");
    add("批次一二三四");
    ASSERT_EQ(v->Save(), 1);
    EXPECT_EQ(Col("SELECT Lot FROM MateLot ORDER BY ID"), "ABCDEFGHIJKL,批次一二三四");
    for (const char* pszLot : {"ABCDEFGHIJKLM", "批次一二三四五"})
    {
        SCOPED_TRACE(pszLot);
        add(pszLot);
        // The name is changed along with the lot to show that the refusal holds back the whole
        // save and not the lot alone.
        Type(*v, 251, "Bolt");
        EXPECT_EQ(v->Save(), 0);
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{LotTooLongText(pszLot).str()});
        EXPECT_EQ(Count("MateLot"), 2);
        EXPECT_EQ(Text("SELECT Name FROM Mate"), "Material") << "nothing of the save";
        // Blanks the refused row, so that it does not get the next save refused in place of the
        // lot that pass adds.
        pLots->SetRowState(pLots->GetRowCount() - 1, GridRowBlank);
    }
    // Without the goods-price right the lots show no price columns.
    m_pFrame->CloseAllViews();
    RunUntilIdle();
    Allow(8, 0, false);
    v = OpenPage("M1");
    ASSERT_NE(v, nullptr);
    // An index of -1 means the grid has no such field, so the column is left out and not merely
    // hidden.
    EXPECT_EQ(Grid(*v, 201)->GetFieldIndex("Price"), -1);
    EXPECT_EQ(Grid(*v, 201)->GetFieldIndex("Total"), -1);
}

} // namespace

// Runs the suite for the providers; the bodies of TEST_P do nothing until such an instantiation
// exists.
FAB_BUSINESS_PROVIDERS(MaterialTest);

namespace
{

// Adds nothing to the set-up; it gives the pictures a suite name of their own, so a test filter
// can pick them or leave them out.
class MaterialPictureTest : public MaterialTest
{
};

// The material page on its lot tab, and the batch-change dialog, in
// Chinese and in English.
TEST_P(MaterialPictureTest, ThePageAndTheBatchChangeDialog)
{
    if (IsPostgres()) return; // the pictures are taken once, on SQLite
    Build().Mate("M001", {.name = "六角螺栓 M8", .stockCode = "S1"}).Lot("M001", "L2401", 120, 2.5);
    Build().Lot("M001", "批次二", 80, 2.4);
    for (const int nLang : {936, 437})
    {
        GetLangTable().SetLanguage(nLang, FALSE);
        const std::string suffix = nLang == 936 ? "-chs.png" : "-eng.png";
        // A fixed window size keeps the pictures comparable between languages and runs.
        m_pFrame->MoveWindow(0, 0, 1100, 640);
        CMateDlg* p = OpenPage("M001");
        ASSERT_NE(p, nullptr);
        Picture("material-page" + suffix);
        m_pFrame->CloseAllViews();
        RunUntilIdle();

        // The function takes the picture and presses no button, so the script closes the dialog
        // and DoModal returns IDCANCEL.
        m_dialogs.Push(
            [&](CDialog* d)
            {
                d->UpdateWindow();
                const char* env = std::getenv("FAB_MASTERDATA_PNG_DIR");
                // An unset or empty variable falls back to the test framework's temporary
                // directory. The file name is appended as it is, so a directory given here must
                // end with its separator.
                const std::string dir = env && *env ? env : ::testing::TempDir();
                const std::string path = dir + "batch-change" + suffix;
                EXPECT_TRUE(SaveWindowImage(d->m_hWnd, path.c_str()));
                std::printf("master data picture %s\n", path.c_str());
            });
        CBatchChangeFieldDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // The language table is shared, so English is set again for whatever runs after this.
    GetLangTable().SetLanguage(437, FALSE);
}

} // namespace

FAB_BUSINESS_PROVIDERS(MaterialPictureTest);

namespace
{

// The material list through "Material List" and the material page through
// "Material", each into a PDF through the print dialog.
class MaterialPrintTest : public PagePrintTest
{
protected:
    // The module is registered in the constructor and thus before SetUpAccount runs. This fixture
    // does not derive from MaterialTest, so it has to do its own registration and load the Form_16
    // layout rows itself.
    MaterialPrintTest() : PagePrintTest({RUNTIME_CLASS(CSalePriceGrid)}, {1, 2, 8, 11})
    {
        RegisterMasterDataModule();
    }
    void SetUpAccount() override
    {
        PagePrintTest::SetUpAccount();
        for (const CFormLayoutRow& row : CAccountSchema::BuildFormLayoutRows())
            if (row.strTable == "Form_16") Exec(row.strInsert);
    }
};

TEST_P(MaterialPrintTest, TheListAndThePagePrintThroughTheirTemplates)
{
    // Both templates are stored before the views open, since the prints below are to go through
    // them.
    StoreBuiltInTemplate("eng", "Material List");
    StoreBuiltInTemplate("eng", "Material");
    Build().Stock("S1").Mate("HB-01", {.name = "Hex Bolt", .stockCode = "S1"});
    Build().Mate("WS-02", {.name = "Washer", .stockCode = "S1"});

    auto* pList = dynamic_cast<CMateView*>(m_pFrame->ActiveView(RUNTIME_CLASS(CMateView)));
    ASSERT_NE(pList, nullptr);
    RunUntilIdle();
    EXPECT_EQ(PrintToPdf(*pList, "material-list.pdf", ID_LIST_PRINT).size(), 1u);
    std::string text = PdfText(m_files.File("material-list.pdf"));
    EXPECT_NE(text.find("Hex Bolt"), std::string::npos) << text;
    EXPECT_NE(text.find("Washer"), std::string::npos) << text;

    auto* pPage =
        dynamic_cast<CMateDlg*>(m_pFrame->ActiveView(RUNTIME_CLASS(CMateDlg), nullptr, "HB-01"));
    ASSERT_NE(pPage, nullptr);
    RunUntilIdle();
    EXPECT_EQ(PrintToPdf(*pPage, "material.pdf").size(), 1u);
    text = PdfText(m_files.File("material.pdf"));
    EXPECT_NE(text.find("Hex Bolt"), std::string::npos) << text;
    // Both materials are in the account, but the page was opened for HB-01; the other name in its
    // PDF would mean that the print was not limited to the one record.
    EXPECT_EQ(text.find("Washer"), std::string::npos) << text;
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>());
}

} // namespace

FAB_BUSINESS_PROVIDERS(MaterialPrintTest);
