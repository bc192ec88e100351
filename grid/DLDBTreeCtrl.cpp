// CDLDBTreeCtrl: loading the levels, the walk over a branch, the list
// condition, and adding, renaming and deleting records through the tree.
#include "grid/DLDBTreeCtrl.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/CodeNameDataInputDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/image/ImageList.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/res/Resource.h"
#include "resources/ui/UiResource.h"

#include <deque>
#include <list>

// Shows database records as a tree, one root item per level, and keeps two maps beside it: item to
// record code, and root item to level definition. LoadLevels turns what AddLevel gathered into
// roots, reads the rows without a parent and then descends by parent code. The other operations
// start from those maps: an item is climbed to its root to find its table and fields, and its code
// goes into the SQL through CodeLiteral. Adding and renaming run through the owned dialog, while
// deleting removes the rows in a transaction before the items. Both maps are keyed by item handle,
// so code that removes an item must drop its entry as well.
BEGIN_MESSAGE_MAP(CDLDBTreeCtrl, CDLMultiSelTreeCtrl)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChangedNotify)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItemNotify)
END_MESSAGE_MAP()

namespace
{
// The code the tree reports a new caret item with to its parent.
constexpr UINT kTreeSelChanged = static_cast<UINT>(-498);

// The dialog's settings: the level's table and fields, and the parent
// field and code a new record is written with.
void ApplyDialogSettings(CCodeNameDataInputDialog& dlg, const DLDBTreeLevel& level,
                         const CString& strCodeCaption, const CString& strNameCaption,
                         const CString& strParentCode)
{
    // The flag after the code field is false for a level without a name field; SetupItemDialog
    // passes an empty name caption in that case.
    dlg.SetSettings(level.table, level.caption, static_cast<int>(level.codeType), strCodeCaption,
                    level.codeField, !level.nameField.IsEmpty(), strNameCaption, level.nameField,
                    2);
    dlg.SetParentField(level.parentField);
    dlg.SetParentCode(strParentCode);
}

// One space joins the two parts, so a level without a name field shows its code with a trailing
// space: "12" and "" give "12 ".
CString ItemText(const CString& strCode, const CString& strName)
{
    CString str;
    str.Format("%s %s", strCode.GetString(), strName.GetString());
    return str;
}
} // namespace

CDLDBTreeCtrl::CDLDBTreeCtrl() = default;

CDLDBTreeCtrl::~CDLDBTreeCtrl()
{
    // The window goes while the dialog object still exists; the unique_ptr member frees the object
    // after this body has run.
    if (m_pEditDialog && m_pEditDialog->m_hWnd) m_pEditDialog->DestroyWindow();
}

void CDLDBTreeCtrl::AddLevel(LPCTSTR lpszCaption, LPCTSTR lpszTable, LPCTSTR lpszQuery,
                             LPCTSTR lpszCodeField, UINT nCodeType, LPCTSTR lpszNameField,
                             LPCTSTR lpszParentField, LPCTSTR lpszListField, DWORD dwRights)
{
    // The nine vectors run in parallel: index i must mean the same level in each. LoadLevels
    // counts by the captions and indexes the others without a check, so a new property needs its
    // push here too.
    m_LevelCaptions.emplace_back(lpszCaption);
    m_LevelTables.emplace_back(lpszTable);
    m_LevelQueries.emplace_back(lpszQuery);
    m_LevelCodeFields.emplace_back(lpszCodeField);
    m_LevelCodeTypes.push_back(nCodeType);
    m_LevelNameFields.emplace_back(lpszNameField);
    m_LevelParentFields.emplace_back(lpszParentField);
    m_LevelListFields.emplace_back(lpszListField);
    m_LevelRights.push_back(dwRights);
}

void CDLDBTreeCtrl::SetEditDialog(CCodeNameDataInputDialog* pDialog)
{
    // reset deletes a dialog set earlier, so the pointer must come from new and the caller must
    // not delete it.
    m_pEditDialog.reset(pDialog);
}

// With a nonzero codeType, 12 goes in as 12 while A1 is quoted; with codeType 0 even 12 is quoted.
CString CDLDBTreeCtrl::CodeLiteral(const DLDBTreeLevel& level, const CString& strCode)
{
    // A numeric level writes its codes as numbers; a code that is no
    // number still goes in quoted, so it can never change the statement.
    if (level.codeType != 0 && IsNumeric(strCode)) return strCode;
    return SqlQuote(strCode);
}

BOOL CDLDBTreeCtrl::CreateLevelTree(CWnd* pParent, UINT nID, CImageList& imageList)
{
    if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                    TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS,
                CRect(0, 0, 300, 100), pParent, nID))
        return FALSE;
    imageList.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 1);
    // The order sets the image indexes: the record icon becomes 0 and the level icon 1, the
    // numbers that the InsertItem calls and InsertNewItem use.
    for (UINT nIcon : {IDI_TREE_RECORD, IDI_TREE_LEVEL})
    {
        LPCTSTR lpszName = MAKEINTRESOURCE(nIcon);
        HINSTANCE hInst = AfxFindResourceHandle(lpszName, RT_GROUP_ICON);
        imageList.Add(static_cast<HICON>(::LoadImage(hInst, lpszName, IMAGE_ICON, 16, 16, 0)));
    }
    // The tree control does not take over a normal image list, so the caller's imageList must
    // outlive the tree.
    SetImageList(&imageList, TVSIL_NORMAL);
    // This comes last because LoadLevels returns at once without a window and its items refer to
    // the icons.
    LoadLevels();
    return TRUE;
}

void CDLDBTreeCtrl::LoadLevels()
{
    if (!m_hWnd) return;
    // A deleted item's handle may come back for a new item, so both maps are emptied together with
    // the tree.
    DeleteAllItems();
    m_ItemCodes.clear();
    m_RootLevels.clear();
    // The root reads as one phrase of the user's language ("All Region",
    // "全部地区"), not two words run together.
    const CString strRootFormat = TranslateText("All %s");
    for (size_t i = 0; i < m_LevelCaptions.size(); ++i)
    {
        DLDBTreeLevel level;
        level.caption = m_LevelCaptions[i];
        level.table = m_LevelTables[i];
        level.query = m_LevelQueries[i];
        level.codeField = m_LevelCodeFields[i];
        level.codeType = m_LevelCodeTypes[i];
        level.nameField = m_LevelNameFields[i];
        level.parentField = m_LevelParentFields[i];
        level.listField = m_LevelListFields[i];
        level.rights = m_LevelRights[i];

        CString strRoot;
        // The translated text is itself the format string, so a translation must hold exactly one
        // %s.
        strRoot.Format(strRootFormat.GetString(), level.caption.GetString());
        HTREEITEM hRoot = InsertItem(strRoot, 1, 1, TVI_ROOT, TVI_LAST);
        if (!hRoot) continue;
        // The root gets an empty code, so SetupItemDialog hands the dialog an empty parent code
        // for a record added directly under it.
        m_ItemCodes[hRoot] = CString();
        m_RootLevels[hRoot] = level;

        // Top rows have no parent: an empty or NULL parent field for text codes, zero, less or
        // NULL for numbers. The condition is appended to the base query, which must therefore end
        // before any WHERE or ORDER BY. "SELECT * FROM Region" with parent field Up becomes
        // "SELECT * FROM Region WHERE (Up='' OR Up IS NULL); ".
        CString strSQL;
        if (!level.parentField.IsEmpty() && level.codeType == 0)
            strSQL.Format("%s WHERE (%s='' OR %s IS NULL); ", level.query.GetString(),
                          level.parentField.GetString(), level.parentField.GetString());
        else if (!level.parentField.IsEmpty())
            strSQL.Format("%s WHERE (%s<=0 OR %s IS NULL); ", level.query.GetString(),
                          level.parentField.GetString(), level.parentField.GetString());
        else
            strSQL.Format("%s; ", level.query.GetString());

        // One set serves the whole level, top rows and descendants alike, so a code gets a single
        // item. Another level starts with a new set and may repeat the code.
        std::set<CString> met;
        const auto tops = InsertLevelRows(level, strSQL, hRoot, met);
        // The children are read after the top rows, each on its own
        // recordset; a level without a parent field has none.
        if (!level.parentField.IsEmpty())
            for (const auto& [hItem, strCode] : tops)
                AddChildItems(hRoot, hItem, strCode, met);
        Expand(hRoot, TVE_EXPAND);
    }
}

void CDLDBTreeCtrl::AddChildItems(HTREEITEM hRoot, HTREEITEM hParent, const CString& strParentCode)
{
    // The set is rebuilt from the items already under this root, so a call for a parent that is
    // loaded adds just the records not yet shown. The root is left out because its empty code
    // belongs to no record.
    std::set<CString> met;
    for (const auto& [hItem, strCode] : m_ItemCodes)
        if (hItem != hRoot && GetRootItem(hItem) == hRoot) met.insert(strCode);
    AddChildItems(hRoot, hParent, strParentCode, met);
}

void CDLDBTreeCtrl::AddChildItems(HTREEITEM hRoot, HTREEITEM hParent, const CString& strParentCode,
                                  std::set<CString>& met)
{
    const auto it = m_RootLevels.find(hRoot);
    if (it == m_RootLevels.end() || it->second.parentField.IsEmpty()) return;
    const DLDBTreeLevel& level = it->second;
    CString strSQL;
    // For parent code 12 in a numeric level with parent field Up this ends in "WHERE (Up=12); ".
    strSQL.Format("%s WHERE (%s=%s); ", level.query.GetString(), level.parentField.GetString(),
                  CodeLiteral(level, strParentCode).GetString());
    // InsertLevelRows has closed its recordset before the loop starts, so the recursion does not
    // stack up open recordsets. It ends because a code met before yields no item to descend into.
    for (const auto& [hItem, strCode] : InsertLevelRows(level, strSQL, hParent, met))
        AddChildItems(hRoot, hItem, strCode, met);
}

std::vector<std::pair<HTREEITEM, CString>>
CDLDBTreeCtrl::InsertLevelRows(const DLDBTreeLevel& level, const CString& strSQL, HTREEITEM hUnder,
                               std::set<CString>& met)
{
    std::vector<std::pair<HTREEITEM, CString>> items;
    if (RecordsetPtr pSet = OpenSet(strSQL))
    {
        for (; !pSet->IsEOF(); pSet->MoveNext())
        {
            const CString strCode = GetFieldString(pSet, level.codeField, FALSE);
            // A text record with an empty code shows why this is needed: the query for its
            // children asks for an empty parent and returns the top rows again. They are all in
            // met by then and are dropped here.
            if (!met.insert(strCode).second) continue;
            const CString strName = level.nameField.IsEmpty()
                                        ? CString()
                                        : GetFieldString(pSet, level.nameField, FALSE);
            HTREEITEM hItem = InsertItem(ItemText(strCode, strName), 0, 0, hUnder, TVI_LAST);
            if (!hItem) continue;
            m_ItemCodes[hItem] = strCode;
            items.emplace_back(hItem, strCode);
        }
        CloseSet(pSet);
    }
    return items;
}

void CDLDBTreeCtrl::WalkItems(HTREEITEM hStart, const std::function<void(HTREEITEM)>& visit) const
{
    if (!hStart) return;
    // For A with children B and C, where B has child D and C has child E, the queue goes [A], [B],
    // [C, D], [D, E], [E], and the visits run A, B, C, D, E. A next sibling goes to the front and
    // a first child to the back.
    std::deque<HTREEITEM> queue{hStart};
    while (!queue.empty())
    {
        HTREEITEM hItem = queue.front();
        queue.pop_front();
        // The links to siblings and children are read after the visit, so visit must not delete
        // the item; DeleteItemCmd collects the handles first for that reason.
        visit(hItem);
        // The start item's siblings are not followed, which keeps the walk inside its branch.
        if (hItem != hStart)
            if (HTREEITEM hNext = GetNextSiblingItem(hItem)) queue.push_front(hNext);
        if (HTREEITEM hChild = GetChildItem(hItem)) queue.push_back(hChild);
    }
}

HTREEITEM CDLDBTreeCtrl::GetRootItem(HTREEITEM hItem) const
{
    if (!hItem || !m_hWnd) return nullptr;
    while (HTREEITEM hParent = GetParentItem(hItem))
        hItem = hParent;
    return hItem;
}

const DLDBTreeLevel* CDLDBTreeCtrl::GetItemLevel(HTREEITEM hItem) const
{
    // The pointer returned leads into m_RootLevels and holds until LoadLevels clears that map. A
    // null item finds no entry and gives null.
    const auto it = m_RootLevels.find(GetRootItem(hItem));
    return it == m_RootLevels.end() ? nullptr : &it->second;
}

CString CDLDBTreeCtrl::GetItemCode(HTREEITEM hItem) const
{
    const auto it = m_ItemCodes.find(hItem);
    return it == m_ItemCodes.end() ? CString() : it->second;
}

CString CDLDBTreeCtrl::GetListCondition(HTREEITEM hItem) const
{
    if (!hItem || !m_hWnd || !GetParentItem(hItem)) return CString();
    const DLDBTreeLevel* pLevel = GetItemLevel(hItem);
    if (!pLevel) return CString();
    CString strCondition;
    WalkItems(hItem,
              [&](HTREEITEM h)
              {
                  const CString strCode = GetItemCode(h);
                  // An item without a code, such as one just inserted, adds no term.
                  if (strCode.IsEmpty()) return;
                  CString strTerm;
                  strTerm.Format("%s=%s", pLevel->listField.GetString(),
                                 CodeLiteral(*pLevel, strCode).GetString());
                  // For list field Region and a numeric item 1 with child 11, the terms Region=1
                  // and Region=11 are joined.
                  strCondition = JoinOr(strCondition, strTerm, "");
              });
    return strCondition;
}

CString CDLDBTreeCtrl::GetSelectedCode() const
{
    return m_hWnd ? GetItemCode(GetSelectedItem()) : CString();
}

BOOL CDLDBTreeCtrl::SelectItemByCode(const CString& strCode)
{
    if (!m_hWnd) return FALSE;
    // Items in tree order, so the first match is the upper one.
    HTREEITEM hFound = nullptr;
    // Levels are searched in the order of their roots, so a code that two levels share is found in
    // the earlier one.
    for (HTREEITEM h = GetRootItem(); h && !hFound; h = GetNextSiblingItem(h))
        WalkItems(h,
                  [&](HTREEITEM hItem)
                  {
                      // WalkItems cannot be stopped, so the test of hFound keeps the first match.
                      // Asking for a parent leaves the roots out, and an empty code cannot pick
                      // one of them.
                      if (!hFound && GetParentItem(hItem) && GetItemCode(hItem) == strCode)
                          hFound = hItem;
                  });
    if (!hFound)
    {
        ::ClearTreeSelection(this, nullptr);
        return FALSE;
    }
    ::ClearTreeSelection(this, hFound);
    SelectItem(hFound);
    // The selected state is set apart from the caret, so the item shows as selected whatever
    // SelectItem did to its state.
    SetItemState(hFound, TVIS_SELECTED, TVIS_SELECTED);
    return TRUE;
}

bool CDLDBTreeCtrl::IsLevelEditable(HTREEITEM hItem) const
{
    // TVI_ROOT stands for the top of the tree and is no item, so InsertNewItem refuses a new entry
    // beside the level roots.
    if (!hItem || hItem == TVI_ROOT) return false;
    const DLDBTreeLevel* pLevel = GetItemLevel(hItem);
    return pLevel && pLevel->rights != 0;
}

bool CDLDBTreeCtrl::CanEditLabel(HTREEITEM hItem)
{
    // A root has no record behind it: it is neither renamed nor deleted.
    return IsLevelEditable(hItem) && GetParentItem(hItem) != nullptr;
}

bool CDLDBTreeCtrl::CanDeleteItem(HTREEITEM hItem)
{
    // A root of an editable level passes this test; DeleteItemCmd still stops at it, because
    // DeleteItemRows returns 0 for an item without a parent.
    return IsLevelEditable(hItem);
}

bool CDLDBTreeCtrl::CanInsertChild(HTREEITEM hParent)
{
    return IsLevelEditable(hParent);
}

bool CDLDBTreeCtrl::InsertNewItem(TVINSERTSTRUCT* pInsert)
{
    if (!pInsert || !CanInsertChild(pInsert->hParent)) return false;
    // The insert structure from NewItemInsert has just the text flag set; without these flags the
    // control would ignore the two image fields.
    pInsert->item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    pInsert->item.iImage = 0;
    pInsert->item.iSelectedImage = 0;
    HTREEITEM hNew = InsertItem(pInsert);
    if (!hNew) return false;
    // The entry is made before the dialog runs: OnItemInserted replaces it on OK and erases it on
    // cancel, and its presence afterwards tells whether the item survived.
    m_ItemCodes[hNew] = CString();
    OnItemInserted(hNew);
    // The dialog may have been cancelled, which removes the item again.
    if (m_ItemCodes.count(hNew)) SelectItem(hNew);
    // A cancelled dialog also gives true, so the key that started the insertion counts as handled.
    return true;
}

void CDLDBTreeCtrl::OnItemInserted(HTREEITEM hItem)
{
    // Without a dialog the item stays in the tree with its given text and an empty code.
    if (!m_pEditDialog) return;
    SetupItemDialog(hItem);
    m_pEditDialog->SetAddMode(TRUE);
    if (m_pEditDialog->DoModal() == IDOK)
    {
        const CString strKey = m_pEditDialog->GetKeyValue();
        SetItemText(hItem, ItemText(strKey, m_pEditDialog->GetNameValue()));
        m_ItemCodes[hItem] = strKey;
    }
    else
    {
        m_ItemCodes.erase(hItem);
        DeleteItem(hItem);
    }
}

void CDLDBTreeCtrl::SetupItemDialog(HTREEITEM hItem)
{
    if (!m_pEditDialog || !hItem) return;
    const DLDBTreeLevel* pLevel = GetItemLevel(hItem);
    if (!pLevel) return;
    // A level Region with a name field gets the captions "Code" and "Region"; without one the code
    // field itself is captioned "Region" and the name caption is empty.
    const bool bHasName = !pLevel->nameField.IsEmpty();
    const CString strCodeCaption = bHasName ? TranslateText("Code") : pLevel->caption;
    const CString strNameCaption = bHasName ? pLevel->caption : CString();
    ApplyDialogSettings(*m_pEditDialog, *pLevel, strCodeCaption, strNameCaption,
                        GetItemCode(GetParentItem(hItem)));
}

bool CDLDBTreeCtrl::EditItemLabel(HTREEITEM hItem)
{
    if (!m_pEditDialog || !CanEditLabel(hItem)) return false;
    m_pEditDialog->SetAddMode(FALSE);
    SetupItemDialog(hItem);
    m_pEditDialog->SetKeyValue(GetItemCode(hItem));
    m_pEditDialog->DoModal();
    const CString strKey = m_pEditDialog->GetKeyValue();
    SetItemText(hItem, ItemText(strKey, m_pEditDialog->GetNameValue()));
    // The map must follow the new text, because list conditions, deletes and the parent code of
    // new children read the code from here.
    m_ItemCodes[hItem] = strKey;
    SetFocus();
    return true;
}

bool CDLDBTreeCtrl::DeleteItemCmd(HTREEITEM)
{
    // The item passed in is not used; the command works on the items that GetTopSelectedItems puts
    // in the list.
    std::list<HTREEITEM> items;
    GetTopSelectedItems(items);
    CString strAsk;
    strAsk.Format("%s\n\n%s",
                  TranslateText("DELETE the item will remove all the subitems!").GetString(),
                  TranslateText("Would you really DETELE them?").GetString());
    if (AfxMessageBox(strAsk, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
    // Each item has its own transaction, and the first failure ends the loop. If the second of
    // three fails, the first stays deleted and the third is untouched.
    for (HTREEITEM hItem : items)
    {
        if (!CanDeleteItem(hItem)) return false;
        if (!DeleteItemRows(hItem)) return false;
        std::vector<HTREEITEM> branch;
        // The handles are collected while the branch still exists; after the delete it can no
        // longer be walked.
        WalkItems(hItem, [&](HTREEITEM h) { branch.push_back(h); });
        if (!CDLEditTreeCtrl::DeleteItemCmd(hItem)) return false;
        for (HTREEITEM h : branch)
            m_ItemCodes.erase(h);
    }
    return true;
}

int CDLDBTreeCtrl::DeleteItemRows(HTREEITEM hItem)
{
    if (!hItem || !GetParentItem(hItem)) return 0;
    const DLDBTreeLevel* pLevel = GetItemLevel(hItem);
    if (!pLevel || pLevel->table.IsEmpty()) return 0;
    // The names go into the statement as they are, not quoted like a value, so they are checked
    // before the text is built.
    if (!SqlIsPlainName(pLevel->table) || !SqlIsPlainName(pLevel->codeField))
    {
        AfxMessageBox(TranslateText("Invalid table or field name: ") + pLevel->table,
                      MB_ICONEXCLAMATION);
        return 0;
    }
    std::vector<HTREEITEM> withCode;
    WalkItems(hItem,
              [&](HTREEITEM h)
              {
                  if (!GetItemCode(h).IsEmpty()) withCode.push_back(h);
              });
    if (withCode.empty()) return 0;
    // The rows of one branch go together or not at all: a failure keeps
    // every row and the item.
    const long nLevel = BeginTrans();
    if (nLevel == 0) return 0; // shown; nothing was deleted
    for (HTREEITEM h : withCode)
    {
        CString strSQL;
        strSQL.Format("DELETE FROM %s WHERE %s=%s;", pLevel->table.GetString(),
                      pLevel->codeField.GetString(),
                      CodeLiteral(*pLevel, GetItemCode(h)).GetString());
        if (!ExecuteSQL(strSQL, TRUE))
        {
            // nLevel is what BeginTrans returned, so the rollback goes back to the transaction
            // begun here.
            RollbackTransTo(nLevel);
            return 0;
        }
    }
    if (FAILED(CommitTrans())) return 0;
    // The items stand in the tree until DeleteItemCmd removes them. With empty codes they add
    // nothing to a list condition in the meantime.
    for (HTREEITEM h : withCode)
        m_ItemCodes[h] = CString();
    return 1;
}

void CDLDBTreeCtrl::OnSelChangedNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnSelChanged(pNMHDR, pResult);
    CWnd* pParent = GetParent();
    if (!pParent || !pNMHDR) return;
    // The reflected notification is consumed by this handler, so the parent is told by a message
    // of its own. It carries a copy, which leaves the control's structure unchanged.
    NMTREEVIEW nm = *reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    nm.hdr.code = kTreeSelChanged;
    pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                         reinterpret_cast<LPARAM>(&nm));
}

// No map entry is dropped here; the methods of this class that delete items erase the entries
// themselves.
void CDLDBTreeCtrl::OnDeleteItemNotify(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void ClearTreeSelection(CDLDBTreeCtrl* pTree, HTREEITEM hKeep)
{
    if (!pTree || !pTree->m_hWnd) return;
    pTree->ClearTreeSelection(hKeep, nullptr);
    // The caret is separate from the selected states and has to be taken away on its own.
    if (!hKeep) pTree->SelectItem(nullptr);
}
