// The stock-page line grids as one family: the columns of each member with
// and without its price right, its captions and totals, and the lot longer
// than the lot columns refused before it is written.
#include "StockTest.h"

#include "common/LanguageTable.h"
#include "grid/LookupCombos.h"
#include "modules/stock/StockLineGrids.h"

namespace
{

using Strings = std::vector<std::string>;

// Each test makes its grid with MakeGrid and hands it to Drop at the end. Rights and label rows
// must be in the database before MakeGrid, because the fields and captions are read from the grid
// right after it is made.
class StockLineGridTest : public StockTest
{
protected:
    // A grid of the class, made as an editor makes it.
    CStockLineGrid* MakeGrid(const CRuntimeClass* pClass)
    {
        // Creating through the runtime class lets one loop make every member; a class that is not
        // a CStockLineGrid comes out as null.
        auto* pGrid = dynamic_cast<CStockLineGrid*>(pClass->CreateObject());
        if (!pGrid) return nullptr;
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(pGrid->Create(CRect(0, 0, 600, 300), m_pFrame, 201, nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_BORDER));
        return pGrid;
    }
    static void Drop(CStockLineGrid* pGrid)
    {
        // The window goes first, while the object is still of its full derived type; the delete
        // then frees only the C++ object.
        pGrid->DestroyWindow();
        delete pGrid;
    }
};

TEST_P(StockLineGridTest, EachMemberDiffersOnlyByItsRow)
{
    // Rows already in the table would give the custom columns captions, and the empty ones
    // expected below would fail.
    Exec("DELETE FROM CustomLabel");
    struct Member
    {
        const CRuntimeClass* pClass;
        // The number Allow takes, together with 2, to grant or withhold this member's price.
        int nPriceByte;
        // In each row the two counts are 2 apart: without the right, fields are left out and not
        // merely hidden. For CMateInOutDtlGrid that is 20 and 18, one more than CInOutDtlGrid
        // because of Notes.
        int nWithPrice, nWithoutPrice;
        const char* pszQty;
        const char* pszBadQty;
        // The one entry of TotalFieldList, expected to be the same with and without the price
        // right.
        const char* pszTotal;
        // Looked at only when the price is shown; of the five members only CStockInitDtlGrid lets
        // it be typed.
        bool bPriceWritten;
        bool bTrailingBlank;
        // The quantities keep a sign (a count's difference); every other
        // member refuses a quantity below 0 in its cells.
        bool bSigned = false;
    } members[] = {
        {RUNTIME_CLASS(CInOutDtlGrid), 26, 19, 17, "Qty", "BadQty", "SubTotal", false, false},
        {RUNTIME_CLASS(CMateInOutDtlGrid), 26, 20, 18, "Qty", "BadQty", "SubTotal", false, false},
        {RUNTIME_CLASS(CStockCheckDtlGrid), 27, 20, 18, "Qty Difference", "BadQty Difference",
         "Qty", false, true, true},
        {RUNTIME_CLASS(CStockInitDtlGrid), 26, 19, 17, "Qty", "BadQty", "SubTotal", true, false},
        {RUNTIME_CLASS(CGoodBadDtlGrid), 44, 19, 17, "Good2Bad", "Bad2Good", "SubTotal", false,
         false},
    };
    for (const Member& m : members)
        for (bool bPrice : {true, false})
        {
            SCOPED_TRACE(std::string(m.pClass->m_lpszClassName) + (bPrice ? " price" : ""));
            // Another member's price byte never decides.
            for (int nByte : {26, 27, 44})
                Allow(nByte, 2, !bPrice);
            // Must follow the loop, which sets all three bytes to the opposite. For
            // CStockCheckDtlGrid with its price, 26, 27 and 44 are first refused and then 27 alone
            // is granted.
            Allow(m.nPriceByte, 2, bPrice);
            CStockLineGrid* g = MakeGrid(m.pClass);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->GetFieldCount(), bPrice ? m.nWithPrice : m.nWithoutPrice);
            // The table holds the untranslated text, so the expected caption takes the same way
            // through TranslateText.
            EXPECT_EQ(g->GetFieldCaption(g->GetFieldIndex("Qty")), TranslateText(m.pszQty));
            EXPECT_EQ(g->GetFieldCaption(g->GetFieldIndex("BadQty")), TranslateText(m.pszBadQty));
            for (const char* pszQty : {"Qty", "BadQty"})
                EXPECT_EQ(g->IsColumnNotBelowZero(g->GetFieldIndex(pszQty)) == FALSE, m.bSigned)
                    << pszQty;
            // The counter-check: a text column carries no such limit in any member.
            EXPECT_FALSE(g->IsColumnNotBelowZero(g->GetFieldIndex("MateCode")));
            ASSERT_EQ(g->TotalFieldList.GetSize(), 1);
            EXPECT_EQ(g->TotalFieldList[0], m.pszTotal);
            EXPECT_EQ(g->SQLText.Right(1) == " ", m.bTrailingBlank);
            EXPECT_EQ(g->TableName, "InOutDtl");
            EXPECT_EQ(g->OrderBy, "InOutDtl.ID");
            // A negative index means the field is absent, which is how a withheld price shows.
            const int nPrice = g->GetFieldIndex("Price");
            EXPECT_EQ(nPrice >= 0, bPrice);
            if (nPrice >= 0)
            {
                EXPECT_EQ(g->IsColumnEditable(nPrice) != FALSE, m.bPriceWritten);
            }
            // No CustomLabel row: the custom columns are there, one unit
            // wide, without captions.
            for (const char* pszCustom : {"Custom1", "Custom2", "Custom3"})
            {
                const int n = g->GetFieldIndex(pszCustom);
                ASSERT_GE(n, 0);
                EXPECT_EQ(g->GetFieldCaption(n), "");
                EXPECT_EQ(g->GetFieldInfo(n).FieldWidth, 1);
            }
            // The cell editors: the material combo kept by the grid, the
            // lot combo; the production codes hidden but written.
            const CDLGridField mate = g->GetFieldInfo(g->GetFieldIndex("MateCode"));
            EXPECT_EQ(mate.EditType, 4);
            EXPECT_EQ(mate.pEditWnd, static_cast<CWnd*>(g->GetMateCombo()));
            // The comparison above would also hold if both pointers were null; this rules that out
            // before the combo is used.
            ASSERT_NE(g->GetMateCombo(), nullptr);
            EXPECT_EQ(g->GetMateCombo()->GetDlgCtrlID(), 211);
            const CDLGridField lot = g->GetFieldInfo(g->GetFieldIndex("Lot"));
            ASSERT_NE(lot.pEditWnd, nullptr);
            EXPECT_TRUE(lot.pEditWnd->IsKindOf(RUNTIME_CLASS(CLotCombo)));
            EXPECT_EQ(lot.pEditWnd->GetDlgCtrlID(), 212);
            for (const char* pszCode : {"SaleCode", "TopProdCode", "ParentMateCode"})
            {
                const CDLGridField f = g->GetFieldInfo(g->GetFieldIndex(pszCode));
                EXPECT_TRUE(f.IsHidden && f.IsEditable) << pszCode;
            }
            // Notes belongs to one member only, where it is three default widths wide and
            // read-only.
            const int nNotes = g->GetFieldIndex("Notes");
            if (m.pClass == RUNTIME_CLASS(CMateInOutDtlGrid))
            {
                ASSERT_GE(nNotes, 0);
                EXPECT_EQ(g->GetFieldInfo(nNotes).FieldWidth, 3 * CStockLineGrid::kDefaultWidth);
                EXPECT_FALSE(g->IsColumnEditable(nNotes));
            }
            else
                EXPECT_LT(nNotes, 0);
            Drop(g);
        }
}

TEST_P(StockLineGridTest, CustomCaptionsFollowTheMaterialLabels)
{
    Exec("DELETE FROM CustomLabel");
    // The labels are taken from the row for table Mate and type 2; the first and the last of the
    // three are checked.
    Build().Row("INSERT INTO CustomLabel(TableName, TypeCode, CustomLabel1, CustomLabel2, "
                "CustomLabel3) VALUES('Mate', '2', 'Colour', 'Size', 'Grade')");
    CStockLineGrid* g = MakeGrid(RUNTIME_CLASS(CInOutDtlGrid));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetFieldCaption(g->GetFieldIndex("Custom1")), "Colour");
    EXPECT_EQ(g->GetFieldCaption(g->GetFieldIndex("Custom3")), "Grade");
    Drop(g);
}

// The limit counts GBK bytes and not characters or UTF-8 bytes: the six Chinese characters pass
// although they take 18 bytes in UTF-8, while thirteen plain letters are one byte too many.
TEST_P(StockLineGridTest, ALotOfTwelveBytesIsWrittenAndOneOfThirteenRefusedByName)
{
    // M1 has to exist, or the line would be refused for its material before the lot could be
    // saved.
    Build().Mate("M1").StockPage("P1", {.typeCode = "4"});
    CStockLineGrid* g = MakeGrid(RUNTIME_CLASS(CInOutDtlGrid));
    ASSERT_NE(g, nullptr);
    // Ties the grid to page P1 before the query, so that typed lines are saved under InOutCode P1.
    g->ParentFieldValues[0] = "P1";
    g->Requery();
    // Six Chinese characters are twelve GBK bytes.
    TypeLine(*g, {{"MateCode", "M1"}, {"Lot", "批次批次批次"}, {"Qty", "2"}});
    EXPECT_TRUE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Text("SELECT Lot FROM InOutDtl WHERE InOutCode='P1'"), "批次批次批次");

    TypeLine(*g, {{"MateCode", "M1"}, {"Lot", "ABCDEFGHIJKLM"}, {"Qty", "1"}});
    EXPECT_FALSE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), Strings{"The lot ABCDEFGHIJKLM is longer than 12 bytes!"});
    // Still the first line only: the refusal neither wrote the long lot nor took back the line
    // saved before.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl WHERE InOutCode='P1'"), 1);
    Drop(g);
}

TEST_P(StockLineGridTest, ALineWhoseMaterialIsNotFoundIsRefusedByLineAndTextAndKept)
{
    Build().Mate("M1").StockPage("P1", {.typeCode = "4"});
    CStockLineGrid* g = MakeGrid(RUNTIME_CLASS(CInOutDtlGrid));
    ASSERT_NE(g, nullptr);
    g->ParentFieldValues[0] = "P1";
    g->Requery();
    TypeLine(*g, {{"MateCode", "Table l"}, {"Qty", "1"}});
    // Taken before the save, so the check of the kept text and the correction both address the row
    // that was refused.
    const int nRow = g->GetRowCount() - 1;
    EXPECT_FALSE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), Strings{"Line 1: material 'Table l' is not found!"});
    // Counts the whole table, so a line written under another page or without one would be noticed
    // too.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM InOutDtl"), 0);
    EXPECT_EQ(g->GetCellTextByName(nRow, "MateCode"), "Table l");

    // Only the code is replaced; the same row then saves without being typed anew, which shows
    // that a refusal leaves the line pending.
    g->SetCellText(nRow, g->GetFieldIndex("MateCode"), "M1");
    EXPECT_TRUE(g->SaveChanges(TRUE, FALSE));
    EXPECT_EQ(TakeBoxes(), Strings());
    EXPECT_EQ(Text("SELECT MateCode FROM InOutDtl WHERE InOutCode='P1'"), "M1");
    Drop(g);
}

} // namespace

// TEST_P bodies run only for a suite that is instantiated with parameters, so a new fixture needs
// a line like this as well.
FAB_BUSINESS_PROVIDERS(StockLineGridTest);
