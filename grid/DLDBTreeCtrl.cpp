// CDLDBTreeCtrl: the flat first level read from its table, and selection
// by code.
#include "grid/DLDBTreeCtrl.h"

#include "common/db/OpenSet.h"
#include "grid/CodeNameDataInputDialog.h"

BEGIN_MESSAGE_MAP(CDLDBTreeCtrl, CDLMultiSelTreeCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

CDLDBTreeCtrl::CDLDBTreeCtrl() = default;

CDLDBTreeCtrl::~CDLDBTreeCtrl()
{
    if (m_pEditDialog && m_pEditDialog->m_hWnd) m_pEditDialog->DestroyWindow();
}

void CDLDBTreeCtrl::AddLevel(LPCTSTR lpszCaption, LPCTSTR lpszTable, LPCTSTR lpszSQL,
                             LPCTSTR lpszCodeField, int nCodeType, LPCTSTR lpszNameField,
                             LPCTSTR lpszParentField, LPCTSTR lpszListField, int nRights)
{
    DLDBTreeLevel level;
    level.caption = lpszCaption;
    level.table = lpszTable;
    level.sql = lpszSQL;
    level.codeField = lpszCodeField;
    level.codeType = nCodeType;
    level.nameField = lpszNameField;
    level.parentField = lpszParentField;
    level.listField = lpszListField;
    level.rights = nRights;
    m_levels.push_back(level);
}

void CDLDBTreeCtrl::SetEditDialog(CCodeNameDataInputDialog* pDialog)
{
    m_pEditDialog.reset(pDialog);
}

int CDLDBTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDLMultiSelTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    Refill();
    return 0;
}

void CDLDBTreeCtrl::Refill()
{
    if (!m_hWnd) return;
    DeleteAllItems();
    m_codes.RemoveAll();
    if (m_levels.empty()) return;
    const DLDBTreeLevel& level = m_levels.front();
    RecordsetPtr pSet = OpenSet(level.sql);
    if (!pSet) return;
    for (; !pSet->IsEOF(); pSet->MoveNext())
    {
        const CString strCode = GetFieldString(pSet, level.codeField);
        CString strText = strCode;
        if (!level.nameField.IsEmpty())
        {
            const CString strName = GetFieldString(pSet, level.nameField);
            if (!strName.IsEmpty()) strText += " " + strName;
        }
        HTREEITEM hItem = InsertItem(strText);
        SetItemData(hItem, static_cast<DWORD_PTR>(m_codes.Add(strCode)));
    }
    CloseSet(pSet);
}

CString CDLDBTreeCtrl::GetItemCode(HTREEITEM hItem) const
{
    if (!hItem || !m_hWnd) return CString();
    const auto n = static_cast<INT_PTR>(GetItemData(hItem));
    return n >= 0 && n < m_codes.GetSize() ? m_codes[n] : CString();
}

BOOL CDLDBTreeCtrl::SelectItemByCode(const CString& strCode)
{
    if (!m_hWnd) return FALSE;
    for (HTREEITEM h = GetRootItem(); h; h = GetNextSiblingItem(h))
        if (GetItemCode(h) == strCode)
        {
            ::ClearTreeSelection(this, nullptr);
            SelectItem(h);
            SetItemState(h, TVIS_SELECTED, TVIS_SELECTED);
            return TRUE;
        }
    ::ClearTreeSelection(this, nullptr);
    return FALSE;
}

CString CDLDBTreeCtrl::GetSelectedCode() const
{
    return m_hWnd ? GetItemCode(GetSelectedItem()) : CString();
}

void ClearTreeSelection(CDLDBTreeCtrl* pTree, HTREEITEM hKeep)
{
    if (!pTree || !pTree->m_hWnd) return;
    pTree->ClearTreeSelection(hKeep, nullptr);
    if (!hKeep) pTree->SelectItem(nullptr);
}
