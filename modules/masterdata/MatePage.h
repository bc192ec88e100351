// The material page and its lot grid.
//
// CMateDlg edits one Mate row through the form engine from the account's
// stored layout of form "Material"; the grids of the layout are its sub
// pages on the material's code. The page requires a main stock, hides the
// price fields from employees without the price right of materials (their
// values are still loaded and saved), locks the purchase, sale and on-hand
// history once the system is started, gives a new material the type
// selected in the list's tree and the next code of that type, keeps the
// bill-of-materials total, and carries a changed code into every table
// naming the material inside the save's transaction.
#pragma once

#include "grid/DLDBGrid.h"
#include "modules/masterdata/MasterRecordPage.h"

class CMateDlg : public CCodePage
{
    DECLARE_DYNCREATE(CMateDlg)
public:
    CMateDlg();

    // The control ids the page relies on.
    static constexpr int kLotGridId = 201;
    static constexpr int kPurcPriceGridId = 202;
    static constexpr int kSalePriceGridId = 203;
    static constexpr int kOnHandGridId = 204;
    static constexpr int kBomGridId = 206;
    static constexpr int kMateTypeId = 249;
    static constexpr int kMainStockId = 258;
    static constexpr int kFromTypeId = 267;
    static constexpr int kSalePriceId = 272;
    static constexpr int kCostPriceId = 273;
    static constexpr int kBomTotalId = 274;

    // Refuses a material without main stock ("Main stock can't be
    // empty!"), else the form engine's save.
    BOOL SaveRecord() override;
    // RenameMateCode inside the save's transaction.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    // The history grids locked while the system is started; a new
    // material's type from the list's tree and its code.
    void OnRecordShown() override;
    // The bill-of-materials total into field 274 and, for a stored
    // material, into Mate.BomTotal.
    void OnSubGridChanged() override;

    // The page's set-up after the form engine made it: -1 when that
    // failed, else 0.
    int OnCreatePage(LPCREATESTRUCT lpCreateStruct);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLotRowLeave(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnLookupChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The database grid of the field object; null when there is none.
    CDLDBGrid* GridOf(int nID) const;
    // The code of the list tree's caret item when it is a material type.
    CString SelectedMateType() const;
};

// The lots of a material (MateLot), on the material page's first tab. The
// stock price and value columns are shown with the goods-price right (8/0)
// and never edited; a lot longer than the lot columns is refused when the
// row is written.
class CMateDetailGrid : public CDLDBGrid
{
    DECLARE_DYNCREATE(CMateDetailGrid)
public:
    CMateDetailGrid();
    void SetupColumns() override;
    BOOL CanWriteRow(int nRow) override;
};
