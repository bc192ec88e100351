// Columns of the stock module's total and journal lists, described as
// tables: a field, its SQL name, its caption (translated when added), type,
// width and alignment; and the material's three custom columns, captioned
// by the account's labels.
#pragma once

#include "common/LanguageTable.h"
#include "common/business/RecordCopy.h"
#include "grid/DLDBGrid.h"

namespace stocklist
{

constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;

struct TotalColumn
{
    const char* pszField;
    const char* pszFullName;
    const char* pszCaption;
    int nType;
    int nWidth;
    int nAlign;
};

template <size_t N> void AddTotalColumns(CDLDBGrid& g, const TotalColumn (&columns)[N])
{
    for (const TotalColumn& c : columns)
        g.AddField(c.pszField, TranslateText(c.pszCaption), c.nType, c.nWidth, c.nAlign,
                   c.pszFullName, 0, 0, 0, nullptr, "");
}

// Custom1 to Custom3 of Mate, one unit wide: there but nearly hidden until
// the user widens them. The labels are the user's own words, shown as
// stored.
inline void AddMateCustomColumns(CDLDBGrid& g)
{
    static const char* const kCustom[] = {"Custom1", "Custom2", "Custom3"};
    for (int n = 0; n < 3; ++n)
        g.AddField(kCustom[n], GetCustomLabels("Mate", 2, n), GridFieldString, 1, kAlignLeft,
                   (CString("Mate.") + kCustom[n]).GetString(), 0, 0, 0, nullptr, "");
}

} // namespace stocklist
