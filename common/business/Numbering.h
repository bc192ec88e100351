// Document numbering: the next code of a page table (or of one page kind)
// from its layout row in GenNewCodeSetup and its counter row in NextNewCode.
//
// A code is: logo and separator, style code and separator, year and month
// of today and separator, the running number padded with zeros, separator
// and trailing text, each part only when the layout asks for it. The number
// handed out stays reserved for the asking program (the counter row's
// Station holds CDBWinApp::GetNumberingHolder, the station name with the
// process number, so two programs on one computer are two holders) until
// the page is saved (ReleaseNewCode) or abandoned (CancelNewCode); a code
// already present in the page table, held by a window for a record it is
// making (CodeHold.h), or one under which lines of a page stand
// (PageLines.h), is skipped.
//
// The counter row is read for update inside a short transaction (nested in
// the caller's when there is one), so two stations never take the same
// number; when two stations create a missing counter row at once, the one
// that loses reads the other's row and counts on from it.
#pragma once

#include "common/db/OpenSet.h"
#include "platform/base/String.h"

// How many candidates the search tests before it gives up.
constexpr int kMaxCodeCandidates = 65534;

// The columns of a GenNewCodeSetup row that shape a code.
struct CNewCodeLayout
{
    BOOL bAutoCode = FALSE;
    BOOL bIncludeLogo = FALSE;
    CString sLogoName;
    CString sSpacer1;
    BOOL bIncludeTypeCode = FALSE;
    CString sSpacer2;
    BOOL bIncludeYearMonth = FALSE;
    CString sSpacer3;
    int nOrderLen = 0;
    BOOL bIncludeBkLogo = FALSE;
    CString sSpacer4;
    CString sBkLogoName;
    BOOL bIsRecruit = FALSE;

    // The layout of the current row of a GenNewCodeSetup recordset; NULL
    // reads as 0 or the empty text.
    static CNewCodeLayout FromSetupRow(const RecordsetPtr& pSet);
    // The layout of a table without a setup row: year, month and a
    // four-digit number.
    static CNewCodeLayout YearMonthDefault();
};

// How the page table's key column is compared with a candidate.
enum class CodeKeyKind
{
    Text,   // compared as a quoted text
    Number, // the key column holds numbers: compared without quotes
};

// The next code of the table. strTypeField names the kind column of both
// NextNewCode and the page table ("TypeCode") or is empty; strTypeValue is
// the kind. strKeyField is the page table's code column (empty: the code is
// not tested against the table); strStyleCode is a further counter key and
// the text of the style part of the code.
//
// Returns the empty text, writing nothing, when the layout has no automatic
// codes or no number length. An empty table name shows "sTableName can't be
// null!"; when kMaxCodeCandidates candidates in a row are all in use it shows
// "No free code is left in %s!" (both translated). These, a name that is not
// a plain name, a counter that cannot be read or written (shown) and a
// missing application connection all give the empty text, and the counter
// keeps its value.
CString GetNewCode(const CString& strTable, const CNewCodeLayout& layout,
                   const CString& strTypeField, const CString& strTypeValue,
                   const CString& strKeyField, const CString& strStyleCode,
                   CodeKeyKind keyKind = CodeKeyKind::Text);

// The next code of the table by its layout row (the row of the table, and
// of the kind when strTypeField is given), tested against the table's Code
// column; a table without a row gets YearMonthDefault. Result as GetNewCode;
// a layout table that cannot be read (shown) also gives the empty text, so
// no code of the wrong layout is handed out.
CString GetNewCodeBySetup(const CString& strTable, const CString& strTypeField,
                          const CString& strTypeValue);

// Gives back every number of the table that this station holds, so the
// same number comes again. An empty table name shows the message above.
// FALSE when the name is empty, there is no application connection or the
// update failed (shown).
BOOL CancelNewCode(const CString& strTable);
// Ends every reservation of the table that this station holds; the numbers
// stay used. FALSE as CancelNewCode.
BOOL ReleaseNewCode(const CString& strTable);

// The number in decimal with leading zeros up to nWidth digits; a longer
// number is written whole.
CString FormatZeroPadded(int nNumber, int nWidth);
