// Columns added as rows: a row gives the grid the same column as the
// eleven values it stands for, its caption key translated or a caption
// given as is; the rows of the material's custom columns and of lookup
// columns.
#include "GridTest.h"

#include "common/LanguageTable.h"
#include "grid/GridColumnRow.h"

#include <stdexcept>
#include <tuple>

namespace
{

// The column's values, in the order the eleven-value form takes them.
auto Values(const CDLGridField& f)
{
    return std::tuple(f.FieldName, f.FullFieldName, f.FieldCaption, f.FieldType, f.FieldWidth,
                      f.FieldFormat, f.IsHidden, f.IsEditable, f.EditType, f.pEditWnd, f.TableName);
}

} // namespace

TEST_F(GridTest, ARowAddsTheColumnOfItsValues)
{
    CTestGrid& g = MakeGrid(0);
    const int nFirst = g.GetFieldCount();

    // Every value away from its default, then a row of defaults only.
    g.AddField({.pszField = "Price",
                .pszFullName = "Mate.Price",
                .pszCaption = "Price",
                .nType = GridFieldMoney,
                .nWidth = 64,
                .nAlign = 1,
                .nHidden = 1,
                .nEditable = 1,
                .nEditType = GridEditDate,
                .pszTable = "Mate"});
    g.AddField("Price", TranslateText("Price"), GridFieldMoney, 64, 1, "Mate.Price", 1, 1,
               GridEditDate, nullptr, "Mate");
    g.AddField({.pszField = "Plain"});
    g.AddField("Plain", TranslateText(""), 0, 0, 0, "", 0, 0, 0, nullptr, "");
    for (int n = nFirst; n < g.GetFieldCount(); n += 2)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(Values(g.GetFieldInfo(n)), Values(g.GetFieldInfo(n + 1)));
    }

    // A caption given is shown as it is; a null key shows none.
    g.AddField({.pszField = "Custom1", .pszCaption = "ignored"}, "Colour");
    g.AddField({.pszField = "Custom2", .pszCaption = nullptr});
    EXPECT_STREQ(g.GetFieldCaption(nFirst + 4), "Colour");
    EXPECT_STREQ(g.GetFieldCaption(nFirst + 5), "");
}

TEST(MateCustomColumn, RowsOfTheThreeFieldsAndNoOther)
{
    const char* const kFields[] = {"Custom1", "Custom2", "Custom3"};
    const char* const kFullNames[] = {"Mate.Custom1", "Mate.Custom2", "Mate.Custom3"};
    for (int n = 0; n < 3; ++n)
    {
        const GridColumnRow c = MateCustomColumn(n);
        EXPECT_STREQ(c.pszField, kFields[n]);
        EXPECT_STREQ(c.pszFullName, kFullNames[n]);
        EXPECT_EQ(c.pszCaption, nullptr); // the account's label, not a key
        EXPECT_EQ(c.nType, GridFieldString);
        EXPECT_EQ(c.nWidth, 1);
        EXPECT_EQ(c.nEditable, 0);
    }
    EXPECT_THROW(MateCustomColumn(-1), std::out_of_range);
    EXPECT_THROW(MateCustomColumn(3), std::out_of_range);
}

TEST(LookupColumn, EditsThroughTheLookupOnlyWhenThereIsOne)
{
    CWnd lookup; // stands for a lookup combo; never added to a grid
    const GridColumnRow with = LookupColumn("Lot", "Lot", 75, &lookup);
    const GridColumnRow without = LookupColumn("Lot", "Lot", 75, nullptr);
    EXPECT_EQ(with.nEditType, GridEditLookup);
    EXPECT_EQ(with.pEditor, &lookup);
    EXPECT_EQ(without.nEditType, GridEditInPlace);
    for (const GridColumnRow& c : {with, without})
    {
        EXPECT_EQ(c.nEditable, 1);
        EXPECT_EQ(c.nHidden, 0);
        EXPECT_EQ(c.nWidth, 75);
    }
}
