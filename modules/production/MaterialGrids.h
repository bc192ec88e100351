// The two grids of a material's page that belong to production.
//
// CProdDtlGrid: the bill of materials of a product (BOM rows whose ProdCode
// is the material), each component with its cost at the cost price and at
// the last purchase price, waste included (price x Qty x (1 + WasteRate /
// 100), computed by the query). Its first total, InFactSubTotal, is the
// cost of the whole bill; the material page shows it and stores it as the
// material's BomTotal. The columns are always these (no stored design is
// loaded). The cost columns exist for everyone and are shown only with bit
// 0 of rights byte 8; the column commands never reveal them without it.
// Importing a sheet creates the materials and suppliers it names that do
// not exist yet, for a user who may add them.
//
// CProdLotGrid: the batches of a material (MateLot) with their stock price
// and value, which exist only with bit 0 of rights byte 8.
#pragma once

#include "grid/CustomGrid.h"

class CProdDtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CProdDtlGrid)
public:
    CProdDtlGrid();

    void SetupColumns() override;
    // Creates the row's material (type 0) and its last supplier when
    // missing; what the rights prevent or a failure stops is kept for one
    // message at the end.
    void OnPrepareImportedRow(int nRow) override;
    void OnImportFinished() override;

protected:
    // After a column command the cost columns stay hidden without the right.
    void OnDesignReloaded() override;
    DECLARE_MESSAGE_MAP()

private:
    void HideCostColumns();

    CStringArray m_notAllowed; // codes the rights kept from being added
    CStringArray m_failed;     // codes whose insert failed
};

class CProdLotGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CProdLotGrid)
public:
    CProdLotGrid();
    void SetupColumns() override;
};
