// One grid column written as a row: the values CDLGrid::AddField takes,
// with the usual ones as defaults, so that a table of columns or a single
// call names only what sets the column apart. Lists and grids of every
// module describe their columns with it; and the material's custom
// columns, which many grids carry, are made here once.
#pragma once

#include "platform/base/String.h"

class CDLGrid;
class CWnd;

// Whether the totals line adds a numeric column up: by its type (the
// quantities and amounts, not the prices and rates), or never (a number
// that is a code or a count of days, whose sum means nothing).
enum class ColumnSum : int
{
    ByType = 0,
    Never = 1
};

struct GridColumnRow
{
    const char* pszField;
    const char* pszFullName = ""; // the name it sorts and filters by; empty: the field
    const char* pszCaption = "";  // caption key, translated when the column is added
    int nType = 0;                // GridFieldType
    int nWidth = 0;               // pixels
    int nAlign = 0;               // 0 left, 1 right, 2 centred
    int nHidden = 0;
    int nEditable = 0;
    int nEditType = 0;         // GridEditType
    CWnd* pEditor = nullptr;   // editor of kinds 1, 2 and 4; the grid owns it once added
    const char* pszTable = ""; // the table the column is read from, when not the grid's
    ColumnSum sum = ColumnSum::ByType;
};

// A saved text column nWidth wide, edited through pLookup (a lookup combo,
// which the grid owns once the column is added) or, without one, typed
// into.
GridColumnRow LookupColumn(const char* pszField, const char* pszCaption, int nWidth,
                            CWnd* pLookup);

// The row of the material's custom field n (0 to 2): CustomN read as
// Mate.CustomN, a left-aligned text column one pixel wide, there but
// closed until the user widens it. Its caption is the account's own label
// (MateCustomCaption), so its caption key is null.
GridColumnRow MateCustomColumn(int n);

// The account's label for the material's custom field n, translated.
CString MateCustomCaption(int n);

// The material's picture, hidden: Photo read as Mate.Photo from Mate,
// captioned MatePhoto, nWidth wide when the user shows it.
GridColumnRow MatePhotoColumn(int nWidth);

// Adds the three custom columns of the material (MateCustomColumn), in
// order, captioned by MateCustomCaption; nAlign aligns them.
void AddMateCustomColumns(CDLGrid& g, int nAlign = 0);
