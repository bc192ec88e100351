// The marker of the take-material lines made for one work-procedure row of
// a produce order: the row's item and work procedure written into the
// line's Notes with translated labels ("SaleCode:S1 TopProdCode:... Usage:CUT").
//
// The issue from the bill of materials writes the marker in the interface
// language; the take checks and the issue itself count the lines a row
// already has by it. Since the language can change between the issue and
// the count, a line counts when it carries the marker in any of the three
// languages.
#pragma once

#include "platform/base/String.h"

#include <vector>

// The item of a progress row and its work procedure.
struct CWPLineItem
{
    CString strSaleCode, strTopProdCode, strParentMateCode;
    CString strProdCode, strLot, strWP;
};

// The marker in the interface language, cut to what a line's Notes hold.
CString WPLineMarker(const CWPLineItem& item);

// The marker in the interface language first, then in each language whose
// file the program has, each text once.
std::vector<CString> WPLineMarkers(const CWPLineItem& item);

// "(Notes='m1' OR Notes='m2' ... OR Notes='')" for the column lpszColumn:
// a line of this row in any language, or of no row at all.
CString WPLineMarkerCondition(LPCTSTR lpszColumn, const CWPLineItem& item);
