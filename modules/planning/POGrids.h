// The grids of the produce plan editor.
//
// CPODtlGrid: the plan's lines (PODtl), the products to make, each with the
// sale or stock-up order it serves and its customer, the period, the
// planned quantity and what produce orders and receipts took of it.
//
// CPOMateDtlGrid: the plan's bought materials (POMate) summed per material.
// It is only shown: its rows are sums over the plan's orders and products
// and all carry the plan's code as their identity, so a write or delete by
// that identity would reach every material of the plan. The list is rebuilt
// from the lines when the plan is saved.
#pragma once

#include "grid/CustomGrid.h"

class CPODtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CPODtlGrid)
public:
    CPODtlGrid();
    void SetupColumns() override;
};

class CPOMateDtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CPOMateDtlGrid)
public:
    CPOMateDtlGrid();
    void SetupColumns() override;
    // The custom grid's menu without Add Row and Delete Sel Row.
    void OnBuildContextMenu(CMenu* pMenu) override;
    BOOL CanWriteRow(int) override { return FALSE; }
    int DeleteSelectedRows() override { return 0; }

protected:
    afx_msg void OnNoCommand() {}
    DECLARE_MESSAGE_MAP()
};
