// Test support for the views with sub pages: two line grids over InOutDtl
// that their layout rows create by class name, and a view over InOut.
#pragma once

#include "LayoutViewTest.h"
#include "grid/DLDBGrid.h"

// The lines of a stock page: MateCode, Lot, WP, Qty, ID (the unique
// column) and the hidden InOutCode they are linked by; keyed by MateCode.
class CTestLineGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CTestLineGrid)
public:
    void SetupColumns() override;
};

// The same lines with Notes instead of Qty.
class CTestNoteGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CTestNoteGrid)
public:
    void SetupColumns() override;
};

void RegisterTestLineGrids();

// Types into a grid cell as a committed edit leaves it.
void EditCell(CDLDBGrid& grid, int nRow, int nCol, LPCTSTR pszText, int nState);
