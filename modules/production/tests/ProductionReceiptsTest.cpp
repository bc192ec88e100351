// The finished-goods receipt and the add-material page: their stored
// layouts as a new account writes them, the receipt's line grid with and
// without the price right, the relation lookup, a receipt saved and checked
// from its editor without a list, and the family's lot rule on its lines.
#include "ProductionTest.h"

#include "grid/DLLookupCombo.h"
#include "modules/production/ProductionLineGrids.h"
#include "modules/production/ProductionPageDlgs.h"
#include "modules/production/ProductionPageViews.h"

namespace
{

using Strings = std::vector<std::string>;

// These tests cover the pages from the stored rows up to their effect on stock: layout rows in
// Form_24 and Form_27, the controls built from them, the line grid, and saving and checking a
// receipt. The editor tests share one path: store the layout, open the page, start a new record,
// fill the header controls by number, type lines into the detail grid and call Save. Save gives 1
// when the receipt is written and 0 when it is refused. Results are then read back by SQL and from
// the message boxes, not from the screen.
class ProductionReceiptsTest : public ProductionTest
{
protected:
    // Makes a grid by its class, without a page around it. The cast is unchecked, so pClass must
    // be a dynamically creatable class derived from CDLDBGrid. A failed Create returns null and
    // the unique_ptr frees the object; otherwise the caller owns the grid and destroys its window
    // before letting it go.
    std::unique_ptr<CDLDBGrid> MakeGrid(const CRuntimeClass* pClass)
    {
        std::unique_ptr<CDLDBGrid> g(static_cast<CDLDBGrid*>(pClass->CreateObject()));
        if (!g->Create(CRect(0, 0, 600, 300), m_pFrame, 201, nullptr, WS_CHILD | WS_VISIBLE))
            return nullptr;
        return g;
    }
};

// The rows of the two forms as a new account holds them: id, caption,
// class, field type, field, both rectangles, default value, drop-down size.
TEST_P(ProductionReceiptsTest, TheStoredLayoutsOfBothFormsAreTheNewAccountRows)
{
    StoreLayouts({"Form_24", "Form_27"});
    // The parts of a row are split by bars. In row 248 of Form_24 the field is Code, the first
    // rectangle starts at 12.6117%,12.4780% and is 40 by 16, the default is empty and the
    // drop-down size is 0,0. The default of row 249 is the page's type, 16 for the receipt and
    // 1024 for added material. The rows stand in SortID order, not by ID.
    const std::map<std::string, Strings> expected = {
        {"Form_24",
         {"249|Type|CPrintEdit|2|TypeCode|0.0000%,0.0000%,142,16|0.0000%,0.0000%,142,16|16|0,0",
          "248|PageCode|CPrintEdit|2|Code|12.6117%,12.4780%,40,16|20.2582%,11.7750%,169,24||0,0",
          "255|Employee|CEmployeeCombo|2|EmplCode|55.6107%,13.0053%,50,16|64.8461%,11.7750%,169,"
          "24||650,300",
          "257|Produce Order|CProduceOrderOrStoppedCombo|2|PageCode|12.6117%,20.0352%,82,16|"
          "20.2582%,18.9807%,169,24||650,300",
          "252|Date|CDateTimeMC|3|InOutDate|55.6107%,20.7381%,68,16|64.9454%,18.9807%,169,24||0,"
          "0",
          "253|ProduceDepart|CDepartmentCombo|2|OutStock|12.4131%,28.6467%,68,16|20.2582%,27."
          "4165%,169,24||650,300",
          "254|In Stock|CStkNameCombo|2|InStock|55.6107%,28.2952%,68,16|64.9454%,27.4165%,169,"
          "24||650,300",
          "201|Detail:|CProduceInDtlGrid|2||4.2701%,33.2162%,86,14|4.2701%,37.0826%,92.2542%,59."
          "9297%||0,0",
          "256|Notes|CNotesEdit|2|Notes|13.7041%,32.6889%,48,18|4.2701%,37.0826%,92.2542%,59."
          "9297%||0,0"}},
        {"Form_27",
         {"249|Type|CPrintEdit|2|TypeCode|0.0000%,0.0000%,142,16|0.0000%,0.0000%,142,16|1024|0,0",
          "248|PageCode|CPrintEdit|2|Code|8.5402%,12.3023%,40,16|17.8749%,11.9508%,147,24||0,0",
          "252|Date|CDateTimeMC|3|InOutDate|37.9345%,13.3568%,68,16|44.1907%,11.9508%,137,24||0,"
          "0",
          "255|Employee|CEmployeeCombo|2|EmplCode|63.8530%,12.8295%,50,16|71.8967%,11.9508%,172,"
          "24||650,300",
          "253|Out Stock|CStkNameCombo|2|OutStock|8.5402%,18.9807%,68,16|17.4777%,17.9262%,155,"
          "24||650,300",
          "254|Workroom|CDepartmentCombo|2|InStock|38.2324%,18.4535%,68,16|44.1907%,17.9262%,142,"
          "24||650,300",
          "257|Produce Order|CProduceOrderCombo|2|PageCode|63.7537%,17.9262%,78,18|71.8967%,17."
          "9262%,174,24||650,300",
          "201|Detail:|CMateInOutDtlGrid|2||7.7458%,24.2531%,54,18|7.7458%,28.4710%,85.2036%,57."
          "9965%||0,0",
          "256|Notes|CNotesEdit|2|Notes|14.8957%,24.2531%,54,18|7.7458%,26.7135%,85.0050%,59."
          "9297%||0,0"}}};
    for (const auto& [table, rows] : expected)
    {
        SCOPED_TRACE(table);
        // In standard SQL a null joined with || makes the whole text null, so FieldName and
        // DefFieldValue pass through COALESCE. Row 201 has no field, and without this it could not
        // be compared at all.
        EXPECT_EQ(Column(CString("SELECT CAST(ID AS VARCHAR(10)) || '|' || Caption || '|' || "
                                 "RuntimeClass || '|' || CAST(FieldType AS VARCHAR(10)) || '|' || "
                                 "COALESCE(FieldName, '') || '|' || X1 || ',' || Y1 || ',' || W1 "
                                 "|| ',' || H1 || '|' || X2 || ',' || Y2 || ',' || W2 || ',' || H2 "
                                 "|| '|' || COALESCE(DefFieldValue, '') || '|' || CAST(ExtWidth AS "
                                 "VARCHAR(10)) || ',' || CAST(ExtHeight AS VARCHAR(10)) FROM ") +
                         table.c_str() + " ORDER BY SortID"),
                  rows);
        // The grid and the notes are the two tabs; the type row has no
        // caption and no window.
        EXPECT_EQ(Column(CString("SELECT CAST(ID AS VARCHAR(10)) || ':' || CAST(nTabGroupIndex "
                                 "AS VARCHAR(10)) FROM ") +
                         table.c_str() + " WHERE nTabGroup=0 ORDER BY nTabGroupIndex"),
                  (Strings{"201:0", "256:1"}));
        // Both flags are tested in one number that also tells which is wrong: 10 means bStatic is
        // set, 1 means bObjWnd, 11 both.
        EXPECT_EQ(Number(CString("SELECT bStatic * 10 + bObjWnd FROM ") + table.c_str() +
                         " WHERE ID=249"),
                  0);
    }
}

TEST_P(ProductionReceiptsTest, TheReceiptGridWithAndWithoutThePriceRight)
{
    // Whatever labels the account already has for this type are removed first, so the row inserted
    // next is the only source of the three captions.
    Exec("DELETE FROM CustomLabel WHERE TableName='Mate' AND TypeCode='2'");
    Exec("INSERT INTO CustomLabel(TableName, TypeCode, CustomLabel1, CustomLabel2, CustomLabel3) "
         "VALUES('Mate', '2', 'Colour', 'Size', 'Finish')");
    for (bool bPrice : {true, false})
    {
        SCOPED_TRACE(bPrice ? "priced" : "no prices");
        Allow(30, 2, bPrice);
        // Right 26 is set opposite to right 30, so a grid that looked at the wrong page would fail
        // in both passes and not just in one.
        Allow(26, 2, !bPrice); // another page's price right does not count
        auto g = MakeGrid(RUNTIME_CLASS(CProduceInDtlGrid));
        ASSERT_NE(g, nullptr);
        // Seventeen fields and Photo are there in both passes, which gives 18; Price and SubTotal
        // make it 20. Three fields stay hidden either way, hence 17 and 15 visible columns.
        EXPECT_EQ(g->GetFieldCount(), bPrice ? 20 : 18);
        EXPECT_EQ(g->GetVisibleColumnCount(), bPrice ? 17 : 15);
        Strings fields;
        for (int i = 0; i < g->GetFieldCount(); ++i)
            fields.push_back(g->GetFieldName(i).str());
        Strings want = {
            "ID",       "InOutCode", "SaleCode", "Cust", "TopProdCode", "ParentMateCode",
            "MateCode", "Name",      "Script",   "Unit", "Custom1",     "Custom2",
            "Custom3",  "Lot",       "WP",       "Qty",  "BadQty"};
        // The two price fields stand before Photo, so Photo has index 19 with prices and 17
        // without. Code that needs a column should therefore ask GetFieldIndex for it by name.
        if (bPrice)
        {
            want.push_back("Price");
            want.push_back("SubTotal");
        }
        want.push_back("Photo");
        EXPECT_EQ(fields, want);
        for (int n = 0; n < 3; ++n)
        {
            const int nCol = g->GetFieldIndex(("Custom" + std::to_string(n + 1)).c_str());
            EXPECT_EQ(g->GetColumnWidth(nCol), 1);
            // The outer parentheses are needed: the preprocessor does not treat braces as
            // grouping, and the commas in the list would split the macro's arguments.
            EXPECT_EQ(g->GetFieldCaption(nCol).str(), (Strings{"Colour", "Size", "Finish"}[n]));
        }
        // The material alone does not identify a line, since one product may be made for several
        // sales or parents, so the key has four fields.
        EXPECT_EQ(g->GetKeyFieldList(), "MateCode;SaleCode;TopProdCode;ParentMateCode");
        // The customer is read from the sale and is not a field of the receipt line itself.
        EXPECT_EQ(g->GetFieldInfo(g->GetFieldIndex("Cust")).FullFieldName, "Sale.CustCode");
        EXPECT_NE(g->GetDlgItem(211), nullptr);
        // This holds in both passes: the list of totals names SubTotal even when the grid has no
        // such column.
        EXPECT_EQ(g->GetTotalFieldList(), "SubTotal");
        g->DestroyWindow();
    }
}

TEST_P(ProductionReceiptsTest, TheRelationLookupIsControl257WhenItIsALookup)
{
    StoreLayouts({"Form_24"});
    auto* v = Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In");
    ASSERT_NE(v, nullptr);
    CDLLookupCombo* pCombo = v->GetRelationCombo();
    ASSERT_NE(pCombo, nullptr);
    EXPECT_EQ(pCombo, v->GetDlgItem(257));
    // A stopped order's finished goods still come in: the lookup offers it.
    EXPECT_STREQ(pCombo->GetRuntimeClass()->m_lpszClassName, "CProduceOrderOrStoppedCombo");
    CloseAll();

    // Control 257 as a plain field, and no control 257.
    Exec("UPDATE Form_24 SET RuntimeClass='CPrintEdit' WHERE ID=257");
    // The page is closed and opened again because its controls are made from the Form_24 rows as
    // it opens; an update leaves an open page as it was.
    v = Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In");
    ASSERT_NE(v, nullptr);
    // The control is there and still no relation lookup is returned, so what counts is the
    // control's class and not just its number. The case after this one covers a missing control.
    ASSERT_NE(v->GetDlgItem(257), nullptr);
    EXPECT_EQ(v->GetRelationCombo(), nullptr);
    CloseAll();
    Exec("DELETE FROM Form_24 WHERE ID=257");
    v = Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetRelationCombo(), nullptr);

    // An order picked in the add-material editor changes nothing, with the
    // option set or not.
    CloseAll();
    StoreLayouts({"Form_27"});
    for (const char* pszOption : {"1", "0"})
    {
        Exec(CString("UPDATE UserInfo SET TakeMate_To_Produce=") + pszOption);
        auto* a = Open<CAddMateDlg>(RUNTIME_CLASS(CAddMateDlg), "Add Material");
        ASSERT_NE(a, nullptr);
        // The message is sent straight to the page with the control number 257, as if that lookup
        // had reported a change. SendMessage returns after the handler has run, so a box it raised
        // would already be there to take.
        EXPECT_EQ(a->SendMessage(WM_LOOKUPCHANGED, 257, 0), 0);
        EXPECT_EQ(TakeBoxes(), Strings());
        CloseAll();
    }
}

// A receipt of 6 of a product against a checked produce order of 10,
// entered, saved and checked in an editor opened without its list.
TEST_P(ProductionReceiptsTest, AReceiptSavedAndCheckedFromTheEditorMovesStockAndTheOrderLine)
{
    Exec("UPDATE UserInfo SET CurAccState=0");
    Build()
        .Stock("D")
        .Stock("S1")
        .Mate("P1")
        .ProduceOrder("O", {.checked = 1})
        .ProduceOrderLine("O", "P1", 10);
    StoreLayouts({"Form_24"});
    auto* v = Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In");
    ASSERT_NE(v, nullptr);
    v->OnNewRecord();
    RunUntilIdle();
    Type(*v, 248, "R1");
    Type(*v, 254, "S1");
    auto* pDepart = dynamic_cast<CDLLookupCombo*>(v->GetDlgItem(253));
    ASSERT_NE(pDepart, nullptr);
    // The department lookup writes to OutStock and the stock lookup 254 to InStock, so a receipt
    // runs from department D to stock S1.
    pDepart->SetCode("D");
    pDepart->SetModified(1);
    auto* pOrder = v->GetRelationCombo();
    ASSERT_NE(pOrder, nullptr);
    // The order is set by code and not picked, so the test marks the lookup as changed and
    // notifies the page itself. The notice comes last, when the page can already read O from the
    // lookup.
    pOrder->SetCode("O");
    pOrder->SetModified(1);
    pOrder->NotifyParentChanged();
    RunUntilIdle();
    auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId));
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->GetRuntimeClass()->m_lpszClassName, "CProduceInDtlGrid");
    TypeLine(*g, {{"MateCode", "P1"}, {"Qty", "6"}, {"BadQty", "0"}});
    // The text after << is evaluated only when the assertion fails, so on success TakeBoxes is not
    // called and the boxes stay where they are.
    ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
    // Each part comes from one control: D from 253, S1 from 254, O from 257. The 16 was never
    // entered and comes from the default value of the layout's row 249.
    EXPECT_EQ(Text("SELECT OutStock || '/' || InStock || '/' || PageCode || '/' || TypeCode FROM "
                   "InOut WHERE Code='R1'"),
              "D/S1/O/16");
    // Into the account's open period.
    Exec("UPDATE InOut SET InOutDate='2004-01-15' WHERE Code='R1'");
    // The answer must be queued before the command is sent, as SendMessage does not return until
    // the check, with its question, is done.
    m_boxes.PushAnswer(IDYES);
    v->SendMessage(WM_COMMAND, kCmdCheck);
    RunUntilIdle();
    EXPECT_EQ(Number("SELECT Checked FROM InOut WHERE Code='R1'"), 1)
        << ::testing::PrintToString(TakeBoxes());
    // The 6 received arrive in stock S1, and the order line counts the same 6 as made, leaving 4
    // of its 10 open.
    EXPECT_EQ(Number("SELECT Qty FROM OnHand WHERE StockCode='S1' AND MateCode='P1'"), 6);
    EXPECT_EQ(Number("SELECT InfactQty FROM ProduceOrderDtl WHERE ProduceOrderCode='O'"), 6);
}

// The order O makes P1 for the sale SO1 in one line and P2 in two lots. A
// line typed by hand takes its order line's key (and lot) when one line of
// the order makes its material; with two it keeps what was typed. A code
// typed into the first column leaves the line without a material: refused,
// nothing written.
TEST_P(ProductionReceiptsTest, AHandTypedLineTakesTheKeyOfItsOrderLine)
{
    Build()
        .Stock("D")
        .Stock("S1")
        .Mate("P1")
        .Mate("P2")
        .ProduceOrder("O", {.checked = 1})
        .ProduceOrderLine("O", "P1", 10, 0, 0, "L1")
        .ProduceOrderLine("O", "P2", 5, 0, 0, "L1")
        .ProduceOrderLine("O", "P2", 5, 0, 0, "L2");
    // The update covers all three order lines, so the line of P1 has the key P1, SO1, P1, P1,
    // while the two lines of P2 differ only in their lots.
    Exec("UPDATE ProduceOrderDtl SET SaleCode='SO1', TopProdCode=MateCode, "
         "ParentMateCode=MateCode");
    StoreLayouts({"Form_24"});
    auto* v = Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In");
    ASSERT_NE(v, nullptr);
    v->OnNewRecord();
    RunUntilIdle();
    Type(*v, 248, "R1");
    Type(*v, 254, "S1");
    auto* pOrder = v->GetRelationCombo();
    ASSERT_NE(pOrder, nullptr);
    pOrder->SetCode("O");
    pOrder->SetModified(1);
    pOrder->NotifyParentChanged();
    RunUntilIdle();
    auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId));
    ASSERT_NE(g, nullptr);
    TypeLine(*g, {{"SaleCode", "P1"}, {"Qty", "4"}});
    EXPECT_EQ(v->Save(), 0);
    // Taking the boxes here also empties the list, so a failure of the second Save would print
    // only its own messages.
    EXPECT_EQ(TakeBoxes(),
              Strings{"Line 1 has no material code. Type the code in the material code "
                      "column."});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl"), 0);

    // The refused line is still in the grid and is put right in place: row 0 loses the code in
    // SaleCode and gets it in MateCode. The quantity 4 stays as typed.
    g->SetCellText(0, g->GetFieldIndex("SaleCode"), "");
    g->SetCellText(0, g->GetFieldIndex("MateCode"), "P1");
    TypeLine(*g, {{"MateCode", "P2"}, {"Lot", "L9"}, {"Qty", "1"}});
    ASSERT_EQ(v->Save(), 1) << ::testing::PrintToString(TakeBoxes());
    // P1 has one order line and receives SO1, P1, P1 and lot L1 from it. P2 matches both L1 and
    // L2, so its three key fields stay empty and the typed L9 is kept. They have to be empty
    // strings, since a null would make the joined text null.
    EXPECT_EQ(Column("SELECT MateCode || '/' || SaleCode || '/' || TopProdCode || '/' || "
                     "ParentMateCode || '/' || Lot FROM InOutDtl ORDER BY MateCode"),
              (Strings{"P1/SO1/P1/P1/L1", "P2////L9"}));
}

TEST_P(ProductionReceiptsTest, ALotLongerThanTwelveBytesIsRefusedOnTheReceiptLines)
{
    Build().Stock("S1").Mate("P1");
    StoreLayouts({"Form_24"});
    auto* v = Open<CProduceInDlg>(RUNTIME_CLASS(CProduceInDlg), "Produce In");
    ASSERT_NE(v, nullptr);
    v->OnNewRecord();
    RunUntilIdle();
    Type(*v, 248, "R1");
    Type(*v, 254, "S1");
    auto* g = dynamic_cast<CDLDBGrid*>(v->GetDlgItem(kInOutDetailGridId));
    ASSERT_NE(g, nullptr);
    // The lot is an L and twelve digits, 13 bytes, just one over the limit.
    TypeLine(*g, {{"MateCode", "P1"}, {"Lot", "L234567890123"}, {"Qty", "1"}});
    // The return value is not looked at. The test relies on a box that names the lot and on no
    // line being stored with it.
    v->Save();
    const Strings boxes = TakeBoxes();
    bool bShown = false;
    for (const std::string& box : boxes)
        bShown = bShown || box.find("L234567890123") != std::string::npos;
    EXPECT_TRUE(bShown) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE Lot='L234567890123'"), 0);
}

} // namespace

FAB_BUSINESS_PROVIDERS(ProductionReceiptsTest);
