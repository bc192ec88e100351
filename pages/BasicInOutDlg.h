// CBasicInOutDlg: the common editor of the stock pages (rows of InOut with
// their lines in InOutDtl, told apart by TypeCode). The concrete editors
// give the page type (InitTypeCode) and their own fields; without a stored
// layout the editor shows the code, date, employee, notes and the hidden
// type field. A code change moves the page's lines and stock-journal rows
// to the new code inside the save's transaction, and the header total
// follows the detail grid (control 201) into the total field (266).
//
// CBasicInOutView: the common list of the stock pages, with the names of
// the source and destination stocks beside each page.
#pragma once

#include "forms/PageDataInputView.h"
#include "pages/BasicPageViewEx.h"

class CDLDBGrid;

// The fields of a stock page editor that the editor itself reads.
constexpr UINT kInOutEmployeeCtrlId = 255;
constexpr UINT kInOutDetailGridId = 201;
constexpr UINT kInOutTotalCtrlId = 266;
constexpr UINT kInOutReloadNotifyId = 257;

// Where a lookup of a stock page's second header row stands.
enum class InOutHeadPlace
{
    Left,
    Right
};

// The line grid of a stock page as control 201: no caption text (its
// caption box has no size, so no empty box shows beside the grid), sub page
// 0, selected.
void AddInOutLineGrid(CMultiMainSubView& v, const CRuntimeClass* pGrid);
// A lookup of the second header row at its left or right place (the source
// page, the supplier, a stock); its list drops down 650 x 300. A class not
// linked (null) adds nothing.
void AddInOutHeadLookup(CDataInputView& v, const CRuntimeClass* pClass, UINT nID,
                        LPCTSTR pszCaption, LPCTSTR pszField, InOutHeadPlace place);

// The kind's check routine, for Check and Uncheck from an editor opened
// without its list; a page-kind row read by title does not take it away.
template <class Routine> void KeepCheckRoutine(void*& pfnCheck, Routine pfn)
{
    if (!pfnCheck) pfnCheck = reinterpret_cast<void*>(pfn);
}

class CBasicInOutDlg : public CPageDataInputViewEx
{
    DECLARE_DYNCREATE(CBasicInOutDlg)
public:
    CBasicInOutDlg();

    // The lines and the stock journal follow the page to its new code;
    // FALSE (the save rolls back) when either statement fails.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void CreateHeadCtrls() override;
    void OnSubGridChanged() override { UpdateTotal(); }

    // The concrete editor sets its type number (SetTypeCode); nothing here.
    virtual void InitTypeCode() {}
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);
    // A detail grid of the stock module's line-grid class as control 200;
    // null when that class is not linked. "Can't Create the Grid" when its
    // window cannot be made (the grid is returned all the same).
    virtual CDLDBGrid* CreateDetailGrid();

    // The detail grid's total of column 0 into field 266, and into the
    // page's Total when the page has a code.
    void UpdateTotal();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnReloadNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CBasicInOutView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CBasicInOutView)
public:
    void SetupList() override;
    // The list's title, its type filter and the editor it opens; here an
    // empty title and no editor.
    virtual const CRuntimeClass* InitPageType();
};
