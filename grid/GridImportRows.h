// CGridImportRows: what a grid's import from a workbook checks before it
// takes the sheet's rows. The sheet's columns stand for the grid's columns
// a user sees, in order (CDLGrid::GetSeenColumns); a header that names a
// grid column in another place than the grid shows it refuses the whole
// sheet, and a row with a value its column cannot hold (a text in a number
// column, a date that is none) is left out and named at the end, never
// written as 0 or as today.
#pragma once

#include "platform/base/Collections.h"
#include "platform/base/String.h"

#include <vector>

class CDLGrid;

class CGridImportRows
{
public:
    // The grid is borrowed for the import's run.
    explicit CGridImportRows(const CDLGrid& grid);

    // The grid column sheet column k fills.
    const std::vector<int>& GetColumns() const { return m_columns; }
    // The columns shown but collapsed: no sheet column fills them.
    const std::vector<int>& GetCollapsedColumns() const { return m_collapsed; }

    // Empty when the header row fits the grid; otherwise the message that
    // names the first sheet column headed with the caption of another grid
    // column than the one the sheet's column fills.
    CString CheckHeader(const CStringArray& header) const;

    // TRUE when every value of the sheet row fits its column's kind;
    // otherwise FALSE, and the row is noted with the values that do not.
    BOOL TakeRow(long nSheetRow, const CStringArray& values);

    // The message naming the rows left out (the first ten, then how many
    // more); empty when none was.
    CString GetLeftOutText() const;

private:
    // Whether the text can stand in the column: a number or nothing in a
    // number column, a date or nothing in a date column, anything else in
    // the others.
    bool Fits(int nCol, const CString& strValue) const;

    const CDLGrid& m_grid;
    std::vector<int> m_columns;
    std::vector<int> m_collapsed;
    std::vector<CString> m_leftOut; // "row 3: Qty "twelve""
};
