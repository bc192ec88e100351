// The grids of the produce-order editor.
//
// CProduceOrderDtlGrid: the order's product lines (ProduceOrderDtl), each
// with the sale or stock-up order it serves, its lot and the quantity to
// make next to what was already received. A lot longer than the stock
// pages' lot columns is refused before the row is written: such a line
// could never be issued or received.
//
// CProduceMateGrid: the order's material list (ProduceMate), what each
// material is needed for and how much was taken, added and returned. It is
// only shown: the list is written by the rebuild and by the posting of the
// material pages, so the grid offers neither Add Row nor Delete Sel Row and
// writes and deletes nothing (its rows stand for whole materials).
//
// The line grid also answers the progress grid's dialog commands (send to
// produce, finish check, work-procedure return) for its current line's
// item at its first work procedure; its menu does not offer them.
#pragma once

#include "grid/CustomGrid.h"

class CCmdUI;

class CProduceOrderDtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CProduceOrderDtlGrid)
public:
    CProduceOrderDtlGrid();
    void OnBuildContextMenu(CMenu* pMenu) override { CCustomGrid::OnBuildContextMenu(pMenu); }
    void SetupColumns() override;
    // A lot longer than 12 bytes is refused with a message naming it.
    BOOL CanWriteRow(int nRow) override;

protected:
    afx_msg void OnWPDialogCommand(UINT nID);
    afx_msg void OnUpdateWPCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CProduceMateGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CProduceMateGrid)
public:
    CProduceMateGrid();
    void SetupColumns() override;
    // The database grid's menu without Add Row and Delete Sel Row.
    void OnBuildContextMenu(CMenu* pMenu) override;
    // Nothing is written or deleted from here.
    BOOL CanWriteRow(int) override { return FALSE; }
    int DeleteSelectedRows() override { return 0; }

protected:
    afx_msg void OnNoCommand() {}
    DECLARE_MESSAGE_MAP()
};
