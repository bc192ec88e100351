// CDLLookupCombo: creation, the value and its lookup, the picks, typing,
// the keys, placing the drop-down and the focus rules.
#include "grid/DLLookupCombo.h"

#include "common/LanguageTable.h"
#include "common/SqlText.h"
#include "common/app/DBWinApp.h"
#include "grid/DLDBTreeCtrl.h"
#include "grid/DLTreeListWnd.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/DC.h"
#include "ui/controls/FieldLook.h"
#include "ui/controls/PrintEdit.h"

#include <cstring>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CLookupComboEdit, CGridInPlaceEdit)
IMPLEMENT_SERIAL(CDLLookupCombo, CRegisterWnd, 1)

BEGIN_MESSAGE_MAP(CLookupComboEdit, CGridInPlaceEdit)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDLLookupCombo, CRegisterWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_LOOKUP_TOGGLE, OnToggleDropDown)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_LOOKUP_LISTSELECT, OnListSelectMsg)
ON_MESSAGE(WM_LOOKUP_LISTSELECT2, OnListSelectMsg)
ON_WM_PAINT()
ON_MESSAGE(WM_FIELDCHANGED, OnChildModified)
ON_MESSAGE(WM_LOOKUP_LISTREFILLED, OnListRefilled)
END_MESSAGE_MAP()

namespace
{
constexpr int kButtonWidth = 20;
constexpr int kEditHeight = 20;
// Keeps OnEditChanged from running inside itself through the focus and
// show calls it makes; shared by every combo of the process.
bool g_bEditChangeBusy = false;

// "code name", or the code alone when the name is empty or the code.
CString CodeWithName(const CString& strCode, const CString& strName)
{
    if (strName.IsEmpty() || std::strcmp(strName.GetString(), strCode.GetString()) == 0)
        return strCode;
    CString str;
    str.Format("%s %s", strCode.GetString(), strName.GetString());
    return str;
}
// Whether some column of the list's row holds the text, without regard to
// case (what the list's narrowing keeps a row for).
bool RowHoldsText(const CDLDBGrid& grid, int nRow, const CString& strText)
{
    CString strWanted = strText;
    strWanted.MakeLower();
    for (int nCol = 0; nCol < grid.GetFieldCount(); ++nCol)
    {
        CString strCell = grid.GetCellText(nRow, nCol);
        strCell.MakeLower();
        if (strCell.Find(strWanted) >= 0) return true;
    }
    return false;
}
// The code of the tree's item the text names: the item whose code equals
// it, then the one whose text equals it, then the one item whose code or
// text holds it (all without regard to case); empty when none does or the
// text is held by several items.
CString FindTreeCode(const CDLDBTreeCtrl& tree, const CString& strText)
{
    if (strText.IsEmpty()) return CString();
    CString strWanted = strText;
    strWanted.MakeLower();
    std::vector<std::pair<CString, CString>> items; // code, text
    std::vector<HTREEITEM> stack;
    for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
        for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c))
            stack.push_back(c);
    while (!stack.empty())
    {
        const HTREEITEM h = stack.back();
        stack.pop_back();
        items.emplace_back(tree.GetItemCode(h), tree.GetItemText(h));
        for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c))
            stack.push_back(c);
    }
    for (const auto& [code, text] : items)
        if (!code.IsEmpty() && code.CompareNoCase(strText) == 0) return code;
    for (const auto& [code, text] : items)
        if (!code.IsEmpty() && text.CompareNoCase(strText) == 0) return code;
    CString strOnly;
    for (const auto& [code, text] : items)
    {
        CString strCode = code, strName = text;
        strCode.MakeLower();
        strName.MakeLower();
        if (code.IsEmpty() || (strCode.Find(strWanted) < 0 && strName.Find(strWanted) < 0))
            continue;
        if (!strOnly.IsEmpty() && strOnly != code) return CString();
        strOnly = code;
    }
    return strOnly;
}
// One axis of the drop-down's place on a screen that runs from 0 to
// nScreen: from the combo's edge nFrom onwards when nSize fits there, else
// ending at its other edge nBack when it fits before that, else over the
// roomier side up to the screen's edge. Returns the two ends, smaller
// first.
std::pair<int, int> PlaceSpan(int nFrom, int nBack, int nScreen, int nSize)
{
    if (nScreen - nFrom >= nSize) return {nFrom, nFrom + nSize};
    if (nBack >= nSize) return {nBack - nSize, nBack};
    if (nScreen - nFrom < nBack) return {0, nBack};
    return {nFrom, nScreen};
}
} // namespace

// ----------------------------------------------------------- the edit part

void CLookupComboEdit::OnKillFocus(CWnd* pNewWnd)
{
    ForgetOpened();
    CGridInPlaceEdit::OnKillFocus(pNewWnd);
    if (CWnd* pCombo = GetParent())
        pCombo->SendMessage(WM_KILLFOCUS,
                            reinterpret_cast<WPARAM>(pNewWnd ? pNewWnd->m_hWnd : nullptr));
}

// ------------------------------------------------------------ construction

CDLLookupCombo::CDLLookupCombo() = default;

CDLLookupCombo::~CDLLookupCombo()
{
    if (m_hWnd) DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
    delete m_pDropDown;
    m_pDropDown = nullptr;
}

CDLTreeListWnd* CDLLookupCombo::CreateDropDown()
{
    return nullptr;
}

void CDLLookupCombo::SetupDropDown() {}

int CDLLookupCombo::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CRegisterWnd::OnCreate(lpCreateStruct) == -1) return -1;

    // The interface's font at the grids' size, in every language.
    const char* pszFace = "SystemFont";
    const int nHeight = 14;
    m_font.DeleteObject();
    m_font.CreateFont(-nHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x20, pszFace);

    m_pEdit = new CLookupComboEdit;
    m_pDropDown = CreateDropDown();
    SetupDropDown();

    CRect rc;
    GetClientRect(&rc);
    m_rcEdit = CRect(rc.left, rc.top, rc.right - kButtonWidth, rc.top + kEditHeight);
    if (!m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, m_rcEdit, this, IDC_LOOKUP_EDIT))
        return -1;
    m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
    m_rcButton = CRect(rc.right - kButtonWidth, rc.top, rc.right, rc.top + kEditHeight);

    if (m_pDropDown)
    {
        m_pDropDown->m_pOwnerWnd = this;
        m_pDropDown->m_pLookupCombo = this;
        CRect rcDrop(rc.left, rc.top + kEditHeight, rc.right, rc.top + 220);
        ClientToScreen(&rcDrop);
        if (!m_pDropDown->Create(WS_POPUP | WS_BORDER | 0x00010000, rcDrop, this, 0)) return -1;
    }
    SetDropDownSize(500, 250);
    return 0;
}

void CDLLookupCombo::OnDestroy()
{
    delete m_pEdit;
    m_pEdit = nullptr;
    if (m_pDropDown)
    {
        if (m_pDropDown->m_hWnd) m_pDropDown->DestroyWindow();
        delete m_pDropDown;
        m_pDropDown = nullptr;
    }
    CRegisterWnd::OnDestroy();
}

// ------------------------------------------------------------- operations

CDLDBGrid* CDLLookupCombo::GetListGrid() const
{
    return m_pDropDown ? m_pDropDown->GetListGrid() : nullptr;
}

int CDLLookupCombo::ListKeyColumn() const
{
    const CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid || pGrid->KeyFieldList.GetSize() == 0) return -1;
    return pGrid->GetFieldIndex(pGrid->KeyFieldList[0]);
}

void CDLLookupCombo::SetEditTextQuiet(const CString& strText)
{
    if (!m_pEdit || !m_pEdit->m_hWnd) return;
    m_bSettingText = 1;
    m_pEdit->SetWindowText(strText);
    m_bSettingText = 0;
}

CString CDLLookupCombo::GetEditText() const
{
    CString str;
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->GetWindowText(str);
    return str;
}

CString CDLLookupCombo::CodeLookupSql(const CString& strCode) const
{
    const CDLDBGrid* pGrid = GetListGrid();
    const int nKeyCol = ListKeyColumn();
    if (!pGrid || nKeyCol < 0) return CString();
    // Only a type condition built from "TypeCode=" terms narrows the
    // lookup; one the drop-down's own type filter built (it starts with a
    // blank) does not.
    CString strType = pGrid->TypeCondition;
    strType.MakeLower();
    CString strCondition = strType.Find("typecode") == 0
                               ? JoinAnd(pGrid->TypeCondition, pGrid->FilterText, "WHERE")
                               : pGrid->FilterText;
    CString strTerm;
    strTerm.Format(" %s.%s=%s ", pGrid->TableName.GetString(),
                   pGrid->GetFieldName(nKeyCol).GetString(), SqlQuote(strCode).GetString());
    strCondition = JoinAnd(strCondition, strTerm, "WHERE");
    strCondition.MakeLower();
    return AddWhereClause(pGrid->SQLText, strCondition);
}

void CDLLookupCombo::SetCode(const CString& strCode)
{
    if (std::strcmp(strCode.GetString(), m_strCode.GetString()) != 0) m_strCode = strCode;
    m_bTyped = 0;
    m_bListMoved = 0;
    m_bUnmatched = 0;

    if (CDLDBGrid* pGrid = GetListGrid())
    {
        if (m_strCode.IsEmpty())
        {
            pGrid->ClearSelection();
            SetEditTextQuiet("");
            return;
        }
        const CString strSql = CodeLookupSql(m_strCode);
        if (strSql.IsEmpty())
        {
            SetEditTextQuiet(m_strCode);
            return;
        }

        CDBWinApp* pApp = GetDBApp();
        if (!pApp) return;
        CADORecordset rs;
        if (!rs.Open(pApp->GetConnection(), strSql, CADORecordset::openQuery, TRUE))
        {
            rs.Close();
            return;
        }
        CString strName;
        if (pGrid->NameColumn >= 0 && !rs.IsEOF())
            rs.GetFieldValue(pGrid->GetFieldName(pGrid->NameColumn), strName);
        if (!m_bLocateSuppressed) pGrid->LocateKey(m_strCode);
        SetEditTextQuiet(CodeWithName(m_strCode, strName));
        rs.Close();
        return;
    }
    if (CDLDBTreeCtrl* pTree = m_pDropDown ? m_pDropDown->GetTree() : nullptr)
    {
        if (!pTree->m_hWnd) return;
        if (!m_strCode.IsEmpty())
        {
            if (!m_bLocateSuppressed) pTree->SelectItemByCode(m_strCode);
            HTREEITEM hItem = pTree->GetSelectedItem();
            SetEditTextQuiet(hItem ? pTree->GetItemText(hItem) : CString());
        }
        else
        {
            ClearTreeSelection(pTree, nullptr);
            SetEditTextQuiet("");
        }
    }
}

void CDLLookupCombo::SetDropDownSize(int nWidth, int nHeight)
{
    m_nDropDownWidth = nWidth;
    m_nDropDownHeight = nHeight;
}

void CDLLookupCombo::SetReadOnly(int bReadOnly)
{
    m_bReadOnly = bReadOnly;
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->EnableWindow(!bReadOnly);
    // The browse button opens nothing now: it is drawn greyed.
    if (m_hWnd) InvalidateRect(&m_rcButton, TRUE);
}

void CDLLookupCombo::SetTypeCode(int nCode)
{
    if (m_pDropDown) m_pDropDown->AddTypeCode(nCode, FALSE);
}

void CDLLookupCombo::SetListCondition(const CString& strCondition)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->TypeCondition = strCondition;
}

void CDLLookupCombo::RequeryList()
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->Requery();
}

CString CDLLookupCombo::GetListCellText(int nCol)
{
    const CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid || pGrid->GetCurRow() < 0) return CString();
    return pGrid->GetCellText(pGrid->GetCurRow(), nCol);
}

void CDLLookupCombo::SetListSQL(const CString& strSQL)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->SQLText = strSQL;
}

void CDLLookupCombo::SetListTable(const CString& strTable)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->TableName = strTable;
}

void CDLLookupCombo::SetEditViewClass(CRuntimeClass* pClass)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->EditorClass = pClass;
}

void CDLLookupCombo::SetListTitle(const CString& strTitle)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->SetTitle(strTitle);
}

void CDLLookupCombo::AddListKeyField(int nCol)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->AddKeyField(nCol);
}

void CDLLookupCombo::SetListGridOption(int nNameCol)
{
    if (CDLDBGrid* pGrid = GetListGrid()) pGrid->NameColumn = nNameCol;
}

// -------------------------------------------------------------- the picks

void CDLLookupCombo::FocusEdit()
{
    if (m_pEdit && m_pEdit->m_hWnd) m_pEdit->SetFocus();
}

void CDLLookupCombo::PostFieldChanged()
{
    if (!m_hWnd) return;
    CWnd* pParent = GetParent();
    if (!pParent) return;
    const auto wParam = reinterpret_cast<WPARAM>(this);
    const auto lParam = static_cast<LPARAM>(GetDlgCtrlID());
    // Taken on the way to a save, the change is told at once: told later,
    // it would mark the record changed again after the save.
    if (m_bTakingTyped)
        pParent->SendMessage(WM_FIELDCHANGED, wParam, lParam);
    else
        pParent->PostMessage(WM_FIELDCHANGED, wParam, lParam);
}

void CDLLookupCombo::NotifyParentChanged(int nValue)
{
    if (!m_hWnd) return;
    CWnd* pParent = GetParent();
    if (!pParent) return;
    const int nId = GetDlgCtrlID();
    pParent->SendMessage(WM_LOOKUPCHANGED, static_cast<WPARAM>(nId), nValue);
    CWnd* pTarget = GetOwner();
    if (!pTarget) pTarget = pParent;
    NMHDR hdr{};
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(nId);
    hdr.code = 1;
    pTarget->SendMessage(WM_NOTIFY, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(&hdr));
}

void CDLLookupCombo::OnListSelect()
{
    HideDropDown();
    CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid) return;
    const int nRow = pGrid->GetCurRow();
    const CString strNew = nRow >= 0 ? pGrid->GetCellText(nRow, ListKeyColumn()) : CString();
    const CString strOld = GetCode();
    m_bLocateSuppressed = 1;
    SetCode(strNew);
    m_bLocateSuppressed = 0;
    if (std::strcmp(strNew.GetString(), strOld.GetString()) != 0) NotifyParentChanged();
    m_bModified = 1;
    PostFieldChanged();
    FocusEdit();
}

void CDLLookupCombo::OnTreeSelect()
{
    if (GetListGrid()) return;
    HideDropDown();
    CDLDBTreeCtrl* pTree = m_pDropDown ? m_pDropDown->GetTree() : nullptr;
    if (!pTree) return;
    const CString strNew = pTree->GetSelectedCode();
    const CString strOld = GetCode();
    m_bLocateSuppressed = 1;
    SetCode(strNew);
    m_bLocateSuppressed = 0;
    if (std::strcmp(strNew.GetString(), strOld.GetString()) != 0)
    {
        NotifyParentChanged();
        m_bModified = 1;
        PostFieldChanged();
    }
    FocusEdit();
}

LRESULT CDLLookupCombo::OnListSelectMsg(WPARAM, LPARAM)
{
    OnListSelect();
    return 0;
}

LRESULT CDLLookupCombo::OnListRefilled(WPARAM, LPARAM)
{
    if (GetListGrid())
    {
        const int nKey = ListKeyColumn();
        m_pDropDown->Find(m_strCode, 1, nKey, nKey, 1, 1, 1, 0);
    }
    return 0;
}

// ------------------------------------------------------------------ typing

LRESULT CDLLookupCombo::OnChildModified(WPARAM wParam, LPARAM lParam)
{
    // Only the edit part reports here; a text the program set leaves
    // nothing to undo and is not the user's.
    auto* pSender = reinterpret_cast<CWnd*>(wParam);
    if (!pSender || pSender != m_pEdit || !m_pEdit->m_hWnd) return 0;
    if (!m_pEdit->SendMessage(EM_CANUNDO)) return 0;
    m_bModified = 1;
    if (lParam == static_cast<LPARAM>(IDC_LOOKUP_EDIT)) OnEditChanged();
    PostFieldChanged();
    return 0;
}

void CDLLookupCombo::OnEditChanged()
{
    if (m_bSettingText || g_bEditChangeBusy) return;
    g_bEditChangeBusy = true;

    CWnd* pFocus = CWnd::GetFocus();
    auto* pFocusEdit = dynamic_cast<CPrintEdit*>(pFocus);
    DWORD dwSel = 0;
    if (pFocusEdit) dwSel = static_cast<DWORD>(pFocusEdit->SendMessage(EM_GETSEL));
    if (!IsDropDownVisible()) ShowDropDown();
    if (pFocus && pFocus->m_hWnd && ::IsWindow(pFocus->m_hWnd))
    {
        pFocus->SetFocus();
        if (pFocusEdit)
        {
            pFocusEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
            pFocusEdit->SendMessage(EM_SCROLLCARET);
            pFocusEdit->SendMessage(EM_SETSEL, LOWORD(dwSel), HIWORD(dwSel));
        }
    }
    if (GetEditText().IsEmpty()) SetCode("");
    FindInList(1);
    m_bModified = 1;
    m_bTyped = 1;
    m_bAmbiguous = 0;
    m_bListMoved = 0;
    g_bEditChangeBusy = false;
}

void CDLLookupCombo::FindInList(int n)
{
    if (!GetListGrid()) return;
    const int nKey = ListKeyColumn();
    m_pDropDown->Find(GetEditText(), n, nKey, nKey + 1, 0, 1, 0, 0);
}

int CDLLookupCombo::FindShownRow(const CString& strText, int nCol) const
{
    const CDLDBGrid* pGrid = GetListGrid();
    if (!pGrid || nCol < 0 || strText.IsEmpty()) return -1;
    for (int nRow = 0; nRow < pGrid->GetRowCount(); ++nRow)
        if (pGrid->GetRowState(nRow) != GridRowDeleted &&
            pGrid->GetCellText(nRow, nCol).CompareNoCase(strText) == 0)
            return nRow;
    return -1;
}

BOOL CDLLookupCombo::CommitEditText(BOOL bRefuseUnmatched)
{
    CString strCode = GetEditText();
    if (CDLDBGrid* pGrid = GetListGrid())
    {
        const int nKeyCol = ListKeyColumn();
        bool bFound = false;
        const bool bInList = pGrid->m_hWnd && (::GetFocus() == pGrid->m_hWnd ||
                                               ::IsChild(pGrid->m_hWnd, ::GetFocus()));
        int nRow = pGrid->GetCurRow();
        if (m_bTyped && !m_bListMoved && !bInList)
        {
            const CString strTyped = strCode.Trim();
            // Text emptied names no row: the field is cleared, not a pick
            // among every row that holds "".
            const bool bEmptied = strTyped.IsEmpty();
            nRow = bEmptied ? -1 : FindShownRow(strTyped, nKeyCol);
            if (nRow < 0 && !bEmptied)
            {
                // A code the narrowed list holds beyond the rows it shows.
                CDBWinApp* pApp = GetDBApp();
                const CString strSql = CodeLookupSql(strTyped);
                CADORecordset rs;
                if (pApp && !strSql.IsEmpty() &&
                    rs.Open(pApp->GetConnection(), strSql, CADORecordset::openQuery, TRUE) &&
                    !rs.IsEOF())
                    bFound = rs.GetFieldValue(pGrid->GetFieldName(nKeyCol), strCode) != FALSE;
                rs.Close();
                // The list goes to its row (the parent grid copies from it)
                // and the edit part shows the code with its name.
                if (bFound) SetCode(strCode);
            }
            if (!bFound && nRow < 0 && !bEmptied) nRow = FindShownRow(strTyped, pGrid->NameColumn);
            // Otherwise the one row as shown that the text narrows the list
            // to; the list narrows itself in the background, so a row it
            // still shows from before the typing is passed over. Text that
            // several rows hold names none of them: nothing is taken, the
            // list stays open for the user to pick.
            if (!bFound && nRow < 0 && !bEmptied)
            {
                int nHolding = -1;
                for (int r = 0; r < pGrid->GetRowCount(); ++r)
                {
                    if (pGrid->GetRowState(r) == GridRowDeleted ||
                        !RowHoldsText(*pGrid, r, strTyped))
                        continue;
                    if (nHolding >= 0)
                    {
                        m_bAmbiguous = 1;
                        return FALSE;
                    }
                    nHolding = r;
                }
                nRow = nHolding;
            }
            if (!bFound && nRow < 0)
            {
                if (bRefuseUnmatched && !strTyped.IsEmpty())
                {
                    m_bUnmatched = 1;
                    return FALSE;
                }
                strCode = strTyped;
            }
        }
        if (!bFound && nRow >= 0)
        {
            // The row becomes the list's current row: the parent grid copies
            // the picked row's columns from there.
            if (nRow != pGrid->GetCurRow()) pGrid->SetCurRow(nRow);
            strCode = pGrid->GetCellText(nRow, nKeyCol);
            const CString strName =
                pGrid->NameColumn >= 0 ? pGrid->GetCellText(nRow, pGrid->NameColumn) : CString();
            SetEditTextQuiet(CodeWithName(strCode, strName));
        }
    }
    else if (CDLDBTreeCtrl* pTree = m_pDropDown ? m_pDropDown->GetTree() : nullptr)
    {
        if (m_bTyped && pTree->m_hWnd)
        {
            // The typed text names the item, not the item left selected
            // from before.
            const CString strTyped = strCode.Trim();
            const CString strItemCode = FindTreeCode(*pTree, strTyped);
            if (!strItemCode.IsEmpty())
            {
                strCode = strItemCode;
                SetCode(strCode);
            }
            else if (bRefuseUnmatched && !strTyped.IsEmpty())
            {
                m_bUnmatched = 1;
                return FALSE;
            }
            else
                strCode = strTyped;
        }
        else if (pTree->m_hWnd && pTree->GetSelectedItem())
        {
            strCode = pTree->GetSelectedCode();
            SetCode(strCode);
        }
    }
    m_strCode = strCode;
    m_bTyped = 0;
    m_bListMoved = 0;
    m_bUnmatched = 0;
    m_bAmbiguous = 0;
    if (m_pEdit && m_pEdit->m_hWnd)
    {
        m_pEdit->SendMessage(EM_SETSEL, 0, -1);
        m_pEdit->SendMessage(EM_SCROLLCARET);
    }
    m_bModified = 1;
    PostFieldChanged();
    return TRUE;
}

BOOL CDLLookupCombo::TakeTypedText()
{
    if (!m_bTyped) return TRUE;
    CString strText = GetEditText();
    strText.Trim();
    m_bTakingTyped = 1;
    BOOL bTaken = TRUE;
    if (strText.IsEmpty())
    {
        // The user emptied the field: it holds no code, whatever the
        // list's current row.
        SetCode("");
        m_bModified = 1;
        PostFieldChanged();
    }
    else
        bTaken = CommitEditText(TRUE);
    m_bTakingTyped = 0;
    if (!bTaken) return FALSE;
    HideDropDown();
    NotifyParentChanged();
    return TRUE;
}

// -------------------------------------------------------------------- keys

BOOL CDLLookupCombo::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || !m_hWnd ||
        (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return CRegisterWnd::PreTranslateMessage(pMsg);

    const bool bShown = IsDropDownVisible() != FALSE;
    CDLDBGrid* pGrid = GetListGrid();
    switch (pMsg->wParam)
    {
    case VK_RETURN:
        if (!bShown) break;
        HandleKey(VK_RETURN);
        return TRUE;
    case VK_ESCAPE:
        HandleKey(VK_ESCAPE);
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
    {
        if (!m_pEdit || !m_pEdit->m_hWnd) break;
        const CPoint ptCaret = CWnd::GetCaretPos();
        const int nIndex =
            LOWORD(m_pEdit->SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(ptCaret.x, ptCaret.y)));
        const bool bAtEdge =
            pMsg->wParam == VK_LEFT ? nIndex == 0 : nIndex >= m_pEdit->GetWindowTextLength();
        if (!bAtEdge) break;
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    case VK_UP:
        if (!bShown || !pGrid) break;
        if (pGrid->GetCurRow() != 0 && pGrid->m_hWnd)
            pGrid->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        m_bListMoved = 1;
        return TRUE;
    case VK_DOWN:
        // Down always moves within the open list and never closes it.
        if (!bShown || !pGrid) break;
        if (pGrid->m_hWnd) pGrid->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        m_bListMoved = 1;
        return TRUE;
    case VK_F2:
    case VK_F3:
    case VK_F4:
        HandleKey(static_cast<UINT>(pMsg->wParam));
        return TRUE;
    default:
        break;
    }
    return CRegisterWnd::PreTranslateMessage(pMsg);
}

void CDLLookupCombo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CRegisterWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    HandleKey(nChar);
}

void CDLLookupCombo::HandleKey(UINT nChar)
{
    // A read-only lookup (a checked page's) keeps the code it shows: Enter
    // would take its text again and mark the page changed, Escape would
    // clear it, F2 would add a row.
    if (m_bReadOnly) return;
    switch (nChar)
    {
    case VK_RETURN:
        // Text that several rows hold takes none: the list stays open on
        // them for the user to pick.
        if (CommitEditText() || !m_bAmbiguous)
        {
            NotifyParentChanged();
            HideDropDown();
        }
        FocusEdit();
        break;
    case VK_ESCAPE:
        if (IsDropDownVisible())
        {
            HideDropDown();
            FocusEdit();
        }
        else
            SetCode("");
        break;
    case VK_F2:
        if (m_pDropDown) m_pDropDown->OnNew();
        OnListSelect();
        break;
    case VK_F3:
        FindInList(0);
        break;
    case VK_F4:
        OnToggleDropDown();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------ showing and focus

BOOL CDLLookupCombo::IsDropDownVisible() const
{
    return m_pDropDown && m_pDropDown->m_hWnd && m_pDropDown->IsWindowVisible();
}

void CDLLookupCombo::OnToggleDropDown()
{
    if (IsDropDownVisible())
        HideDropDown();
    else
        ShowDropDown();
    FocusEdit();
}

CRect CDLLookupCombo::PlaceDropDown(const CRect& rcCombo, int W, int H, int w, int h)
{
    const auto [nTop, nBottom] = PlaceSpan(rcCombo.bottom, rcCombo.top, H, h);
    const auto [nLeft, nRight] = PlaceSpan(rcCombo.left, rcCombo.right, W, w);
    return CRect(nLeft, nTop, nRight, nBottom);
}

void CDLLookupCombo::ShowDropDown()
{
    if (m_bReadOnly || !m_pDropDown || !m_pDropDown->m_hWnd || !m_hWnd) return;
    // The list is read again as it opens, under the conditions it holds:
    // it was first read when the combo was made, and the rows saved since
    // (a component made on the very material page whose bill of materials
    // now needs it) belong in it as much as the others.
    if (CDLDBGrid* pGrid = GetListGrid(); pGrid && pGrid->m_hWnd) pGrid->Requery();
    CRect rcCombo;
    GetWindowRect(&rcCombo);
    const CRect rc =
        PlaceDropDown(rcCombo, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                      m_nDropDownWidth, m_nDropDownHeight);
    m_pDropDown->ShowWindow(SW_SHOWNOACTIVATE);
    ::SetWindowPos(m_pDropDown->m_hWnd, HWND_NOTOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOACTIVATE);
    m_pDropDown->UpdateWindow();
}

void CDLLookupCombo::HideDropDown()
{
    if (!IsDropDownVisible()) return;
    m_pDropDown->ShowWindow(SW_HIDE);
    // Whatever the drop-down covered of the windows around is drawn again.
    CRect rcCombo;
    GetWindowRect(&rcCombo);
    for (CWnd* pAncestor = GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
    {
        CRect rc = rcCombo;
        pAncestor->ScreenToClient(&rc);
        pAncestor->InvalidateRect(&rc, FALSE);
    }
}

void CDLLookupCombo::OnSetFocus(CWnd* pOldWnd)
{
    CRegisterWnd::OnSetFocus(pOldWnd);
    // From the edit part the focus moves on into the drop-down list, but
    // only while the list is shown: a hidden list never holds the focus.
    if (pOldWnd && m_pEdit && pOldWnd->m_hWnd == m_pEdit->m_hWnd && IsDropDownVisible())
    {
        CDLDBGrid* pGrid = GetListGrid();
        if (pGrid && pGrid->m_hWnd) pGrid->SetFocus();
        return;
    }
    FocusEdit();
}

void CDLLookupCombo::OnKillFocus(CWnd* pNewWnd)
{
    CRegisterWnd::OnKillFocus(pNewWnd);
    if (!GetParent()) return;
    const HWND hNew = pNewWnd ? pNewWnd->m_hWnd : nullptr;
    if (hNew)
    {
        if (hNew == m_hWnd || (m_pEdit && hNew == m_pEdit->m_hWnd)) return;
        if (m_pDropDown && m_pDropDown->m_hWnd &&
            (hNew == m_pDropDown->m_hWnd || ::IsChild(m_pDropDown->m_hWnd, hNew)))
            return;
    }
    HideDropDown();
    // The focus went to another field or button of the window: what was
    // typed is taken as Enter takes it, so that the field shows what will
    // be saved. A grid ends its cell editor itself; a window being
    // destroyed or losing the focus to nothing takes nothing here (its
    // save takes it).
    if (m_bTyped && hNew && IsWindowVisible() && !dynamic_cast<CDLGrid*>(GetParent()))
        TakeTypedText();
}

// ------------------------------------------------------ size and painting

void CDLLookupCombo::OnSize(UINT nType, int cx, int cy)
{
    CRegisterWnd::OnSize(nType, cx, cy);
    CRect rc;
    GetClientRect(&rc);
    m_rcEdit = CRect(rc.left, rc.top, rc.right - kButtonWidth, rc.bottom);
    m_rcButton = CRect(rc.right - kButtonWidth, rc.top, rc.right, rc.bottom);
    if (m_pEdit && m_pEdit->m_hWnd)
    {
        m_pEdit->MoveWindow(&m_rcEdit, TRUE);
        m_pEdit->Invalidate();
    }
    InvalidateRect(&m_rcButton, TRUE);
}

void CDLLookupCombo::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_rcButton.PtInRect(point)) OnToggleDropDown();
    CRegisterWnd::OnLButtonDown(nFlags, point);
}

void CDLLookupCombo::OnPaint()
{
    CPaintDC dc(this);
    // The browse button has the face of a combo box's drop button.
    ctrl::FaceState face;
    face.pressed = m_pDropDown && m_pDropDown->m_hWnd && m_pDropDown->IsWindowVisible();
    face.disabled = !IsWindowEnabled() || m_bReadOnly;
    const COLORREF crText = ctrl::DrawPushFace(dc.GetSafeHdc(), m_rcButton, face);
    CFont* pOld = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(crText);
    CRect rc = m_rcButton;
    dc.DrawText("...", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (pOld) dc.SelectObject(pOld);
}
