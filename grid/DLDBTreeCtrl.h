// CDLDBTreeCtrl: the level tree of a record list or a lookup drop-down.
// Each level is one code table shown under a root item "All<caption>";
// its records nest under their parents through the level's parent field.
// Selecting an item narrows the list beside the tree to the rows of the
// item and of every item below it. With the level's rights flag set the
// tree also adds, renames and deletes records through its code/name
// dialog.
#pragma once

#include "grid/DLMultiSelTreeCtrl.h"
#include "platform/base/Collections.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CCodeNameDataInputDialog;

// One level's definition, as given to AddLevel.
struct DLDBTreeLevel
{
    CString caption;
    CString table;
    CString query; // base SELECT text
    CString codeField;
    UINT codeType = 0; // 0: text codes, quoted; else numbers
    CString nameField;
    CString parentField; // empty: a flat level
    CString listField;   // the list's field that refers to the level's table
    DWORD rights = 0;    // nonzero: the user may add, change and delete
};

class CImageList;

class CDLDBTreeCtrl : public CDLMultiSelTreeCtrl
{
public:
    CDLDBTreeCtrl();
    ~CDLDBTreeCtrl() override;

    // Appends a level; levels are added before LoadLevels.
    void AddLevel(LPCTSTR lpszCaption, LPCTSTR lpszTable, LPCTSTR lpszQuery, LPCTSTR lpszCodeField,
                  UINT nCodeType, LPCTSTR lpszNameField, LPCTSTR lpszParentField,
                  LPCTSTR lpszListField, DWORD dwRights);
    // Takes ownership of the dialog that adds and renames items.
    void SetEditDialog(CCodeNameDataInputDialog* pDialog);
    CCodeNameDataInputDialog* GetEditDialog() const { return m_pEditDialog.get(); }

    // Builds the items of every level; the window and its image list must
    // exist.
    void LoadLevels();
    // Creates the tree as a list's level tree (child nID of pParent), fills
    // imageList with the record and level icons, gives it to the tree and
    // loads the levels; FALSE when the window could not be made.
    BOOL CreateLevelTree(CWnd* pParent, UINT nID, CImageList& imageList);
    // The list condition of the item: its code and those of every item
    // below it joined by OR; empty for a level root or a null item.
    CString GetListCondition(HTREEITEM hItem) const;
    // The code of the caret item; empty when none.
    CString GetSelectedCode() const;
    // Makes the first item holding the code the caret item (1); without
    // one clears the selection of every item (0).
    BOOL SelectItemByCode(const CString& strCode);
    // The top-level item above the item; a root gives itself.
    using CDLMultiSelTreeCtrl::GetRootItem;
    HTREEITEM GetRootItem(HTREEITEM hItem) const;
    // The rights flag of the item's level; false for a null item and
    // items outside any level.
    bool IsLevelEditable(HTREEITEM hItem) const;
    // The code of an item; empty for a root and for an unknown item.
    CString GetItemCode(HTREEITEM hItem) const;

    bool CanEditLabel(HTREEITEM hItem) override;
    bool CanDeleteItem(HTREEITEM hItem) override;
    bool CanInsertChild(HTREEITEM hParent) override;
    bool InsertNewItem(TVINSERTSTRUCT* pInsert) override;
    void OnItemInserted(HTREEITEM hItem) override;
    bool EditItemLabel(HTREEITEM hItem) override;
    bool DeleteItemCmd(HTREEITEM hItem) override;

    // Configures the dialog for the item: its level's table and fields,
    // and the code of its direct parent.
    void SetupItemDialog(HTREEITEM hItem);
    // Deletes the rows of the item and of every item below it in one
    // transaction; 0 when nothing was deleted (a root, a level without a
    // table, no codes, or a failed statement, which rolls all back).
    int DeleteItemRows(HTREEITEM hItem);

    std::vector<CString> m_LevelCaptions;
    std::vector<CString> m_LevelTables;
    std::vector<CString> m_LevelQueries;
    std::vector<CString> m_LevelCodeFields;
    std::vector<UINT> m_LevelCodeTypes;
    std::vector<CString> m_LevelNameFields;
    std::vector<CString> m_LevelParentFields;
    std::vector<CString> m_LevelListFields;
    std::vector<DWORD> m_LevelRights;

protected:
    afx_msg void OnSelChangedNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The level of the item's root; null outside any level.
    const DLDBTreeLevel* GetItemLevel(HTREEITEM hItem) const;
    // Adds the records whose parent field holds the parent code under the
    // parent item, depth first; codes already met in the level are
    // skipped, so a cycle in the parent links loads once.
    void AddChildItems(HTREEITEM hRoot, HTREEITEM hParent, const CString& strParentCode);
    void AddChildItems(HTREEITEM hRoot, HTREEITEM hParent, const CString& strParentCode,
                       std::set<CString>& met);
    // Puts the statement's rows under hUnder, in their order, as the level's
    // "code name" items; a code already in met (met in the level) is
    // skipped, the others are added to it. Returns the items put, with
    // their codes; none when the statement fails.
    std::vector<std::pair<HTREEITEM, CString>> InsertLevelRows(const DLDBTreeLevel& level,
                                                               const CString& strSQL,
                                                               HTREEITEM hUnder,
                                                               std::set<CString>& met);
    // Visits the item and its descendants: the item, its children, then the
    // next generation, sibling group by sibling group.
    void WalkItems(HTREEITEM hStart, const std::function<void(HTREEITEM)>& visit) const;
    // A value of the level's code type as it goes into SQL.
    static CString CodeLiteral(const DLDBTreeLevel& level, const CString& strCode);

    std::map<HTREEITEM, CString> m_ItemCodes;
    std::map<HTREEITEM, DLDBTreeLevel> m_RootLevels;
    std::unique_ptr<CCodeNameDataInputDialog> m_pEditDialog;
};

// Clears the selected state of every item of the tree except hKeep (null:
// none), children included, and leaves no caret item when hKeep is null.
void ClearTreeSelection(CDLDBTreeCtrl* pTree, HTREEITEM hKeep);
