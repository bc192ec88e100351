// CMateView: the list of materials, with the names of their material type
// and from-type, and a level tree by material type, from-type and main
// stock. Besides the commands of every record list it gives the selected
// materials new automatic codes (4835), copies them with their lots, bill
// of materials and routing as new materials (4700), changes one field of
// all of them at once (4827), shows their bill-of-materials trees or the
// products that use them (4820, 4833, in the planning module's view by
// name) and imports materials from a workbook (1004).
//
// Deleting a material deletes its lots, its own bill of materials, its
// routing lines, its on-hand rows and its purchase and sale prices with
// it, in the delete's one transaction: a failure keeps all of it. Bill of
// materials rows that use the material as a component stay.
#pragma once

#include "lists/BasicListViewEx.h"

class CMateView : public CBasicListViewEx
{
    DECLARE_DYNCREATE(CMateView)
public:
    CMateView();

    static constexpr UINT kImportCmd = 1004;
    static constexpr UINT kCopyAsAnotherCmd = 4700;
    static constexpr UINT kBomTreeCmd = 4820;
    static constexpr UINT kBatchChangeFieldCmd = 4827;
    static constexpr UINT kReverseBomTreeCmd = 4833;
    static constexpr UINT kReAutoCodeCmd = 4835;

    // The record list's menu, a separator, the five commands (a separator
    // after the third and one at the end), each greyed as its update
    // handler greys it.
    void BuildContextMenu(CMenu* pMenu) override;
    // The material and its related rows, inside the grid's delete
    // transaction; FALSE (shown) at the first statement that fails.
    BOOL DeleteRecord(int nRow, const CString& strTable, const CString& strKeyField,
                      const CString& strKey) override;
    // Nothing is left to do: DeleteRecord deleted it all.
    BOOL DeleteRelated(int nRow, const CString& strTable, const CString& strKeyField,
                       const CString& strKey) override;
    // The query, the columns, the key and the level tree.
    void SetupList() override;
    // Sets the grid's title; the page class that edits the rows.
    const CRuntimeClass* SetupPageKind() override;

    // Whether the bill-of-materials view and its tree action are linked.
    static BOOL IsBomTreeLinked();

    afx_msg void OnCopyAsAnother();
    afx_msg void OnImport();
    afx_msg void OnBatchChangeField();
    afx_msg void OnBomTree();
    afx_msg void OnReverseBomTree();
    afx_msg void OnReAutoCode();

    // Enabled with the Add right of materials (11/3).
    afx_msg void OnUpdateAddRight(CCmdUI* pCmdUI);
    // Enabled while the bill-of-materials view and action are linked.
    afx_msg void OnUpdateBomTree(CCmdUI* pCmdUI);

protected:
    DECLARE_MESSAGE_MAP()

    // The code of each selected row, in grid order; empty (with "You must
    // select a row!" shown when bMessage is set) when none is selected.
    std::vector<CString> SelectedCodes(BOOL bMessage);
    // The bill-of-materials trees of the selected materials: nFlag 0 their
    // components, 1 the products that use them.
    void ShowBomTrees(int nFlag);
    // Copies the material with its lots, bill of materials and routing in
    // one transaction; the new code, or the empty text when it failed
    // (nothing of it is left then).
    CString CopyMaterial(const CString& strCode);
};
