// CProduceWPGrid: the work-procedure progress rows (ProduceFinishDtl) of
// one produce order, the produce-order editor's third tab (the stored form
// names it by class). From its context menu a produce order is driven
// through its routing step by step: a quantity is sent to a work procedure,
// the procedure's materials and the previous procedure's products are
// taken, an outsourced step is given out, what a step finished is checked,
// received into stock or returned through the procedures.
//
// The commands are offered (and run) only while the grid is not editable,
// that is while the editor holds the order read-only, each under its right;
// IsWPCommandEnabled holds the rules for the menu and the commands alike.
// Every command acts on the current row. The produce-order line grid
// answers the three dialog commands for its line's item too
// (RunWPDialogCommand).
#pragma once

#include "grid/DLDBGrid.h"

class CCmdUI;
class IMadePageOpener;
struct CWPProgressRow;

constexpr UINT ID_WP_SEND_TO_PRODUCE = 1005;
constexpr UINT ID_WP_FINISH_CHECK = 1006;
constexpr UINT ID_WP_RETURN = 1007;
constexpr UINT ID_WP_TAKE_MATE = 4828;
constexpr UINT ID_WP_TO_PRODUCE_IN = 4830;
constexpr UINT ID_WP_TAKE_WP_PROD = 4831;
constexpr UINT ID_WP_EXT_PRODUCE = 4832;

// Whether a progress command may run: an open account, a grid that is not
// editable and the command's right (sending to produce and the return:
// "Produce Finish" Edit; finish check and receipt: its Check; the
// outsourcing order and the take-material pages: "Produce Order" Check;
// the take of the previous products: "Produce Order" Edit).
BOOL IsWPCommandEnabled(UINT nID, BOOL bGridEditable);

// The dialog commands 1005 (completion dialog, send mode), 1006 (the
// finish check's tests, then the completion dialog in finish mode) and
// 1007 (the work-procedure return) for the row; the grid is requeried when
// the dialog closes. 1006 first needs the grid's table and key column
// (string 4008).
void RunWPDialogCommand(UINT nID, const CWPProgressRow& row, CDLDBGrid& grid);

class CProduceWPGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CProduceWPGrid)
public:
    CProduceWPGrid();
    void SetupColumns() override;
    void OnBuildContextMenu(CMenu* pMenu) override;

    // Where a made page is opened; null: the main window.
    IMadePageOpener* m_pMadePageOpener = nullptr;

protected:
    afx_msg void OnSendToProduce();
    afx_msg void OnFinishCheck();
    afx_msg void OnWPReturn();
    afx_msg void OnGenerateTakeMaterial();
    afx_msg void OnGenerateTakeWPProd();
    afx_msg void OnTransmitToProduceIn();
    afx_msg void OnGenerateExtProduce();
    afx_msg void OnUpdateWPCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // FALSE (string 4008 shown) without a table or a key column.
    BOOL HasTableAndKey() const;
    // The current row's values; empty without a current row.
    CWPProgressRow CurrentRow() const;
    // The generation command with the opener of the made page, then the
    // focus back.
    void RunGeneration(BOOL (*pfnCommand)(const CWPProgressRow&, IMadePageOpener*));
};
