// The stock-page line grids: each is the family's column model
// (CStockLineGrid) with its own row of differences. CStockInitDtlGrid also
// adds the missing materials and lots of the lines it imports from a
// workbook.
#pragma once

#include "pages/StockLineGrid.h"

// The lines of the exchange page, and of other editors showing InOut lines.
class CInOutDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CInOutDtlGrid)
public:
    CInOutDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};

class CStockCheckDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CStockCheckDtlGrid)
public:
    CStockCheckDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};

class CStockInitDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CStockInitDtlGrid)
public:
    CStockInitDtlGrid();

    // Before an imported line is inserted: its material (when the user may
    // add materials) and its lot are added when missing. Nothing stops the
    // import; what was skipped or failed is told once at its end.
    void OnPrepareImportedRow(int nRow) override;
    void OnImportFinished() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CStringArray m_skippedMates; // not created: no right to add materials
    CStringArray m_failedRows;   // a master row that could not be written
};

class CGoodBadDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CGoodBadDtlGrid)
public:
    CGoodBadDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};

// The lines of the pages that hand materials to production.
class CMateInOutDtlGrid : public CStockLineGrid
{
    DECLARE_DYNCREATE(CMateInOutDtlGrid)
public:
    CMateInOutDtlGrid();

protected:
    DECLARE_MESSAGE_MAP()
};
