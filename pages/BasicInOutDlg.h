// CBasicInOutDlg: the common editor of the stock pages (rows of InOut with
// their lines in InOutDtl, told apart by TypeCode). An editor made with its
// kind's row (pages/PageKind.h) takes from it its form title, rights byte,
// check routine, page type, line grid and header lookups; without a stored
// layout the editor shows the code, date, employee, notes and the hidden
// type field. A code change moves the page's lines and stock-journal rows
// to the new code inside the save's transaction, and the header total
// follows the detail grid (control 201) into the total field (266).
//
// CBasicInOutView: the common list of the stock pages, with the names of
// the source and destination stocks beside each page. A list made with its
// kind's row shows only that kind, with the row's title, query and columns,
// opens the kind's editor and checks through the kind's routine.
#pragma once

#include "forms/PageDataInputView.h"
#include "pages/BasicPageViewEx.h"
#include "pages/PageKind.h"

class CDLDBGrid;

// The fields of a stock page editor that the editor itself reads.
constexpr UINT kInOutEmployeeCtrlId = 255;
constexpr UINT kInOutDetailGridId = 201;
constexpr UINT kInOutTotalCtrlId = 266;
constexpr UINT kInOutReloadNotifyId = 257;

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
inline void KeepCheckRoutine(CheckRoutine& pfnCheck, CheckRoutine pfn)
{
    if (!pfnCheck) pfnCheck = pfn;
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
    // A page with a line grid and no line in it is not saved: it would move
    // no goods, and its check refuses it. Says so with the page's code.
    BOOL CheckLinesBeforeSave() override;

    // The page type (SetTypeCode): the kind's; nothing without a kind.
    virtual void InitTypeCode();
    // A page-kind row read by title keeps the kind's routine when it names
    // none.
    void OnPageKind(const CString& strTitle) override;
    virtual int OnCreatePage(LPCREATESTRUCT lpCreateStruct);
    // A detail grid of the stock module's line-grid class as control 200;
    // null when that class is not linked. "Can't Create the Grid" when its
    // window cannot be made (the grid is returned all the same).
    virtual CDLDBGrid* CreateDetailGrid();

    // The detail grid's total of column 0 into field 266, and into the
    // page's Total when the page has a code.
    void UpdateTotal();

    // The kind the editor was made with; null for an editor of no kind.
    const PageKind* GetPageKind() const { return m_pKind; }

protected:
    explicit CBasicInOutDlg(const PageKind& kind);

    // The kind's header lookups, after the base fields and the line grid:
    // each at its place of the second header row.
    virtual void AddHeadLookups();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnReloadNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    const PageKind* m_pKind = nullptr;
};

class CBasicInOutView : public CBasicPageViewEx
{
    DECLARE_DYNCREATE(CBasicInOutView)
public:
    // The kind's routine with the list's page, code and direction; nothing
    // without a kind.
    int CheckPage(LPCTSTR lpszTable, const CString& strCode, int nFlag) override;
    void SetupList() override;
    // The kind's title, type filter and editor; without a kind an empty
    // title and no editor.
    const CRuntimeClass* SetupPageKind() override;

    // The kind the list was made with; null for a list of no kind.
    const PageKind* GetPageKind() const { return m_pKind; }

    CBasicInOutView() = default;

protected:
    explicit CBasicInOutView(const PageKind& kind);

private:
    const PageKind* m_pKind = nullptr;
};
