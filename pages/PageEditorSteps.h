// Steps the sale, purchase and stock page editors share: the employee
// picker filled, the page's lines total shown and stored, the grid sub pages
// requeried and the lines following a renamed page.
#pragma once

#include "platform/base/String.h"

#include <initializer_list>

class CWnd;
class CDataInputView;
class CMultiMainSubView;

// The employee picker of the header (control nCtrlId), when there is one,
// offers every employee and is filled.
void RefillPageEmployees(CWnd& view, UINT nCtrlId);

// The detail grid's (nGridId) first column total, in money format, into the
// header's total field (nTotalCtrlId), and into pszTable's Total of the
// page when the page has a code; nothing without either control. A stock
// page (InOut) stores the sum of its stored lines' amounts instead (each
// Qty*Price rounded to the cent), with or without the controls. The
// statement runs without an error box: the header shows the total anyway.
void ShowPageLinesTotal(CDataInputView& view, const char* pszTable, UINT nTotalCtrlId,
                        UINT nGridId);

// Requeries every sub page that is a database grid; a column still at the
// width its code gave then takes the width of its caption and its widest
// line, as when the page is shown (lines a rebuild wrote are whole at once).
void RequeryGridSubPages(const CMultiMainSubView& view);

// The page's rows in the given tables follow it to its new code (column
// pszLinkColumn); FALSE at the first statement that fails.
BOOL RenamePageLinks(std::initializer_list<const char*> tables, const char* pszLinkColumn,
                     const CString& strNewCode, const CString& strOldCode);
