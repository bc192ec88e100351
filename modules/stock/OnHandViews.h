// Each stock's on-hand list, the single-stock ledger it opens and the
// material page's on-hand grid.
//
// CStockView lists the OnHand rows of one stock (the list's type value),
// one row per material, lot and work procedure; opening a row writes this
// month's statement of that cell into the connection's StkAccList
// (RebuildStkAccList) and opens CStkAccList on it. CStkAccList shows the
// statement's header with the journal's movements below (CStkAccGrid);
// Query recomputes it for the header's values. CMateOnHandGrid is the
// material page's on-hand tab, which the form engine creates by its class
// name.
#pragma once

#include "grid/DLDBGrid.h"
#include "lists/BasicListViewEx.h"
#include "pages/AccListView.h"

class CCmdUI;

// The context item that opens the ledger of the current row.
constexpr UINT ID_STOCK_INOUT_TRANS = 4823;

class CStockView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CStockView)
public:
    CStockView();
    // Titles the list "<stock name>-OnHand List" ("OnHand List" for a
    // stock without a row) and loads the rows.
    void OnInitialUpdate() override;
    // The record list's items, then "InOutTrans" between separators.
    void BuildContextMenu(CMenu* pMenu) override;
    // Deletes the OnHand rows of the row's stock, material, lot and work
    // procedure, as long as they hold nothing; TRUE when the statement ran.
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;
    // Opening a row opens its ledger.
    int OnRowDblClick() override;
    void SetupList() override;
    // Code='<stock>' for the template "OnHand List".
    void GetReportFilter(CString& strFilter) override;
    void GetReportName(CString& strName) override;
    const CRuntimeClass* SetupPageKind() override;

    // Writes this month's statement of the current row's cell into
    // StkAccList and opens the ledger on it. Without a current row the
    // table is only emptied and nothing opens.
    afx_msg void RebuildStkAccList();

    CString m_strStockName;

protected:
    // Delete: the Read and Del rights of the on-hand byte, exactly one
    // selected row, and both its quantities within 0.01 of zero.
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// The header controls of the ledger.
constexpr UINT kStkAccStockId = 248;
constexpr UINT kStkAccMateId = 253;
constexpr UINT kStkAccLotId = 254;
constexpr UINT kStkAccWPId = 270;
constexpr UINT kStkAccGridId = 201;

class CStkAccList : public CAccListView
{
    DECLARE_DYNCREATE(CStkAccList)
public:
    CStkAccList();
    // The fourteen header fields when the account holds no stored layout.
    void CreateHeadCtrls() override;
    // Lists the movements of the header's cell in the range and writes the
    // four amounts into the row of StkAccList and the header's edits. Any
    // empty code, or a missing control, computes nothing.
    void CalcAccList(int nFlag) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A lookup combo's code changed: the journal grid's link value follows
    // it; a new material narrows the lot combo to its lots.
    afx_msg LRESULT OnComboChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The journal rows of one stock, material, lot and work procedure; never
// saved.
class CStkAccGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CStkAccGrid)
public:
    void SetupColumns() override;
};

// The on-hand rows of the edited material: one per lot, stock and work
// procedure, placed before the system is started. The quantities are shown
// and never written (opening stock is entered, with its price, on the
// opening-stock page); prices are shown with the goods-price right and never
// written.
class CMateOnHandGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CMateOnHandGrid)
public:
    CMateOnHandGrid();
    void SetupColumns() override;
    // Refuses every row once the system is started (read as the row is
    // written), a lot longer than the lot columns and a row whose stock, lot
    // and work procedure another row of the material already has; the
    // user's cells stay.
    BOOL CanWriteRow(int nRow) override;
    // Keeps a row whose cell holds stock, as the on-hand list does: the
    // material's row is locked and the cell read as stored, so stock a page
    // put there since the grid was read is kept too; the refusal names the
    // cell.
    BOOL DeleteRecord(int nRow) override;

protected:
    // The first time the user reaches a quantity cell of an editable grid,
    // says where opening stock is entered.
    void OnColChanged() override;

private:
    BOOL m_bToldOpeningStock = FALSE;
};
