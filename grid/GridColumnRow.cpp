/*
 * Builds ready-made column rows for grids and adds the material's custom columns to a grid. The
 * row functions only fill in a GridColumnRow and leave the other members at their defaults;
 * AddMateCustomColumns alone touches a grid. It pairs each custom row, whose caption key is null,
 * with the caption text from MateCustomCaption.
 */
#include "grid/GridColumnRow.h"

#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "grid/DLGrid.h"

#include <array>

namespace
{

// Index n in this array and in the next one means the same field, so both must keep the same order
// and length.
const std::array<const char*, 3> kMateCustomFields = {"Custom1", "Custom2", "Custom3"};
const std::array<const char*, 3> kMateCustomFullNames = {"Mate.Custom1", "Mate.Custom2",
                                                         "Mate.Custom3"};

} // namespace

GridColumnRow LookupColumn(const char* pszField, const char* pszCaption, int nWidth, CWnd* pLookup)
{
    return {.pszField = pszField,
            .pszCaption = pszCaption,
            .nType = GridFieldString,
            .nWidth = nWidth,
            .nEditable = 1,
            .nEditType = pLookup ? GridEditLookup : GridEditInPlace,
            .pEditor = pLookup};
}

// A field number outside 0 to 2 throws std::out_of_range: it is a
// programming error, never a column of another field.
GridColumnRow MateCustomColumn(int n)
{
    // A negative n becomes a huge size_t, so at() throws for -1 just as it does for 3.
    const auto i = static_cast<size_t>(n);
    return {.pszField = kMateCustomFields.at(i),
            .pszFullName = kMateCustomFullNames.at(i),
            .pszCaption = nullptr,
            .nType = GridFieldString,
            .nWidth = 1};
}

CString MateCustomCaption(int n)
{
    return TranslateText(GetCustomLabels("Mate", 2, n));
}

GridColumnRow MatePhotoColumn(int nWidth)
{
    return {.pszField = "Photo",
            .pszFullName = "Mate.Photo",
            .pszCaption = "MatePhoto",
            .nType = GridFieldImage,
            .nWidth = nWidth,
            .nHidden = 1,
            .pszTable = "Mate"};
}

void AddMateCustomColumns(CDLGrid& g, int nAlign)
{
    for (int n = 0; n < static_cast<int>(kMateCustomFields.size()); ++n)
    {
        GridColumnRow c = MateCustomColumn(n);
        c.nAlign = nAlign;
        g.AddField(c, MateCustomCaption(n));
    }
}
