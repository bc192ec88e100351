// CDLDBTreeCtrl: the category tree of a record list or a lookup drop-down.
// Each level reads its items from a table (code, optional name); the
// drop-down's list narrows itself to the rows under the chosen item, and a
// tree-only drop-down picks the chosen item's code.
//
// This is the tree's first form: it lists the items of its first level
// flat and selects them by code. The full tree (hierarchies, every level,
// the level menu, editing through its dialog) replaces it under the same
// name.
#pragma once

#include "grid/DLMultiSelTreeCtrl.h"
#include "platform/base/Collections.h"

#include <memory>
#include <vector>

class CCodeNameDataInputDialog;

struct DLDBTreeLevel
{
    CString caption;
    CString table;
    CString sql;
    CString codeField;
    int codeType = 0; // 0 text, 1 number
    CString nameField;
    CString parentField; // empty: a flat level
    CString listField;   // the list field the level filters
    int rights = 0;
};

class CDLDBTreeCtrl : public CDLMultiSelTreeCtrl
{
public:
    CDLDBTreeCtrl();
    ~CDLDBTreeCtrl() override;

    void AddLevel(LPCTSTR lpszCaption, LPCTSTR lpszTable, LPCTSTR lpszSQL, LPCTSTR lpszCodeField,
                  int nCodeType, LPCTSTR lpszNameField, LPCTSTR lpszParentField,
                  LPCTSTR lpszListField, int nRights);
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    const DLDBTreeLevel& GetLevel(int n) const { return m_levels[static_cast<size_t>(n)]; }
    // Takes ownership of the dialog that adds, edits and renames items.
    void SetEditDialog(CCodeNameDataInputDialog* pDialog);
    CCodeNameDataInputDialog* GetEditDialog() const { return m_pEditDialog.get(); }

    // Reads the items again (the window must exist).
    void Refill();
    // Makes the item of the code the caret item; without one, clears the
    // selection and gives FALSE.
    BOOL SelectItemByCode(const CString& strCode);
    // The code of the caret item; empty when none.
    CString GetSelectedCode() const;
    CString GetItemCode(HTREEITEM hItem) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    std::vector<DLDBTreeLevel> m_levels;
    std::unique_ptr<CCodeNameDataInputDialog> m_pEditDialog;
    CStringArray m_codes; // item data indexes this
};

// Clears the selected state of every item of the tree except hKeep (null:
// none), children included, and leaves no caret item when hKeep is null.
void ClearTreeSelection(CDLDBTreeCtrl* pTree, HTREEITEM hKeep);
