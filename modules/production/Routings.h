// Routings: the ordered work procedures (steps) through which a material
// is made, rows of WPListDtl owned by a material code or by the code of a
// routing template (WPList).
//
// CWPListDtlGrid edits the steps of one owner (the material editor's grid
// 205, the template editor's grid 201); the steps keep the order in which
// they were entered (WPListDtl.ID). CWPListDlg edits a template with its
// steps: a changed code takes the steps along, and a code that is a
// material's code is refused, since both would own one routing.
// CWPListView lists the templates, imports them from a workbook and
// deletes a template with its steps. CWPListCombo picks a template by name.
#pragma once

#include "forms/MultiMainSubView.h"
#include "grid/ComboBoxMC.h"
#include "grid/CustomGrid.h"
#include "lists/BasicListViewEx.h"

// The control ids of the template editor.
constexpr UINT kRoutingGridId = 201;
constexpr UINT kRoutingTotalId = 262;

class CWPListDtlGrid : public CCustomGrid
{
    DECLARE_DYNCREATE(CWPListDtlGrid)
public:
    CWPListDtlGrid();
    void SetupColumns() override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CWPListDlg : public CMultiMainSubViewEx
{
    DECLARE_DYNCREATE(CWPListDlg)
public:
    CWPListDlg();
    void CreateHeadCtrls() override;
    // No page kind.
    virtual void InitTypeCode() {}
    // Inside the save's transaction: a code that is a material's code is
    // refused (shown) before anything is written.
    int InsertRecord() override;
    int UpdateRecord() override;
    // The steps follow the template to its new code; FALSE (the save rolls
    // back) when the statement fails.
    BOOL OnRenameCode(const CString& strNewCode, const CString& strOldCode) override;
    void OnRecordLoaded() override;
    void OnSubGridChanged() override { UpdateHeadTotal(); }
    // The steps' total into field 262 when the layout has one.
    void UpdateHeadTotal();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    // FALSE (shown) when the code belongs to a material.
    BOOL IsFreeOfMaterials();
};

class CWPListView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CWPListView)
public:
    // The grid command that imports the list's rows from a workbook.
    static constexpr UINT kImportCmd = 1004;

    CWPListView();
    void SetupList() override;
    // The title; the editor it opens.
    const CRuntimeClass* SetupPageKind() override;
    // A template's steps go with it, in its delete's transaction.
    CString GetDetailLinkField(const CString& strTable, const CString& strKeyField) override;

protected:
    afx_msg void OnImport();
    afx_msg void OnUpdateImport(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CWPListCombo : public CComboBoxMC
{
    DECLARE_SERIAL(CWPListCombo)
public:
    CWPListCombo(int bAll = 0, int bAddEditDelete = 0, int bFind = 0);
};
