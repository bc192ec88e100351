// CComboBoxMC and its six code tables: filling the list, the value, the
// user's picks, the table commands and the owner drawing of the items.
#include "grid/ComboBoxMC.h"

#include "common/Allowment.h"
#include "common/LanguageTable.h"
#include "common/Rights.h"
#include "common/db/OpenSet.h"
#include "common/db/SqlExec.h"
#include "grid/CodeNameDataInputDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/data/SqlQuote.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "ui/controls/FieldLook.h"

#include <cstring>
#include <string>

// IMPLEMENT_SERIAL lets the framework create these classes by name, which needs a constructor that
// can be called without arguments.
IMPLEMENT_SERIAL(CComboBoxMC, CMyComboBox, 1)
IMPLEMENT_SERIAL(CActionLevelCombo, CComboBoxMC, 1)
IMPLEMENT_SERIAL(CActionStyleCombo, CComboBoxMC, 1)
IMPLEMENT_SERIAL(CBusinessChanceCombo, CComboBoxMC, 1)
IMPLEMENT_SERIAL(CEmployeeCombo, CComboBoxMC, 1)
IMPLEMENT_SERIAL(CFromTypeCombo, CComboBoxMC, 1)
IMPLEMENT_SERIAL(CPayStyleCombo, CComboBoxMC, 1)

BEGIN_MESSAGE_MAP(CComboBoxMC, CMyComboBox)
ON_WM_CREATE()
ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditChange)
ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnLeaveChoice)
ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnLeaveChoice)
END_MESSAGE_MAP()

namespace
{
// The code the employee rights never let the combo delete.
constexpr const char* kAdminCode = "admin";
} // namespace

CComboBoxMC::CComboBoxMC(int bAll, int bAddEditDelete, int bFind)
    : m_bAddEditDelete(bAddEditDelete), m_bFind(bFind), m_bAll(bAll)
{
}

// A dialog window that is still open is destroyed before its C++ object goes.
CComboBoxMC::~CComboBoxMC()
{
    if (m_pDialog && m_pDialog->m_hWnd) m_pDialog->DestroyWindow();
    m_pDialog.reset();
}

BOOL CComboBoxMC::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                         int bAddEditDelete)
{
    // Stored before the base Create, because OnCreate runs inside that call and its Refill already
    // reads the flag. CBS_HASSTRINGS is needed although the items are owner drawn: DrawItem and
    // OnEditChange read the text back from the list. CBS_DROPDOWN gives the edit field whose
    // typing reaches OnEditChange.
    m_bAddEditDelete = bAddEditDelete;
    return CMyComboBox::Create(dwStyle | WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN |
                                   CBS_OWNERDRAWFIXED | CBS_AUTOHSCROLL | CBS_HASSTRINGS |
                                   CBS_DISABLENOSCROLL,
                               rect, pParentWnd, nID);
}

int CComboBoxMC::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMyComboBox::OnCreate(lpCreateStruct) == -1) return -1;
    // OnInitList comes first, so that whatever it sets up is in place for the first fill.
    OnInitList();
    Refill();
    return 0;
}

// Only the flags change here. On a live control Refill has to follow, because DrawItem counts the
// extra items from these flags and would otherwise centre the wrong ones.
void CComboBoxMC::SetOptions(int bAll, int bAddEditDelete, int bFind)
{
    m_bAll = bAll;
    m_bAddEditDelete = bAddEditDelete;
    m_bFind = bFind;
}

// Column 0 is the text shown, and nKeyCol says which of the two columns is the value. "Name",
// "Code", 1 shows the name and keeps the code; "Code", "Name", 0 shows the code and keeps it as
// well. The combo takes ownership of the dialog. A filled list does not change until the next
// Refill.
void CComboBoxMC::SetupTable(LPCTSTR lpszSelect, LPCTSTR lpszDisplayField, LPCTSTR lpszSecondField,
                             int nKeyCol, std::unique_ptr<CCodeNameDataInputDialog> pDialog)
{
    m_strSelect = lpszSelect;
    m_columns.assign(2, CDLGridField{});
    m_columns[0].FieldName = lpszDisplayField;
    m_columns[1].FieldName = lpszSecondField;
    m_nKeyCol = nKeyCol;
    m_pDialog = std::move(pDialog);
}

// Must agree with what Refill adds. With all three options on the count is 1 + 3 + 1 = 5, so the
// table rows start at list index 5.
int CComboBoxMC::GetExtraItemCount() const
{
    return (m_bAll ? 1 : 0) + (m_bAddEditDelete ? 3 : 0) + (m_bFind ? 1 : 0);
}

// n is a row number as stored in the item data, not a list index. A number out of range gives an
// empty key.
CString CComboBoxMC::GetRowKey(int n) const
{
    return n >= 0 && n < m_keys.GetSize() ? m_keys[n] : CString();
}

// OnInitList runs once before the first fill; OnAll and OnFind run on a pick, before the value is
// cleared.
void CComboBoxMC::OnInitList() {}
void CComboBoxMC::OnAll() {}
void CComboBoxMC::OnFind() {}

// m_strSelect itself stays unchanged, so each Refill starts from the same text.
void CComboBoxMC::BuildSQL()
{
    m_strQuery = m_strSelect;
}

// CB_INSERTSTRING with -1 appends without sorting, which keeps the commands in the order they are
// added. The item data tells a command from a row: rows carry 0 and up, so the ComboMC values have
// to stay below zero.
void CComboBoxMC::AddExtraItem(LPCTSTR lpszText, int nData)
{
    const CString strText = "=====" + TranslateText(lpszText) + "=====";
    const LRESULT n = SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(strText.GetString()));
    if (n >= 0) SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(n), static_cast<LPARAM>(nData));
}

void CComboBoxMC::Refill()
{
    if (!m_hWnd) return;
    // This also drops the selection and the shown text, but not m_strCode; OnAdd and OnEdit call
    // SetCode afterwards to show the value again.
    SendMessage(CB_RESETCONTENT);
    if (m_bAll) AddExtraItem("All", ComboMCAll);
    if (m_bAddEditDelete)
    {
        AddExtraItem("Add", ComboMCAdd);
        AddExtraItem("Edit", ComboMCEdit);
        AddExtraItem("Delete", ComboMCDelete);
    }
    if (m_bFind) AddExtraItem("Find", ComboMCFind);

    BuildSQL();
    // The old keys go before the query is opened, so a failed open leaves just the extra items and
    // no key of an earlier fill.
    m_keys.RemoveAll();
    RecordsetPtr pSet = OpenSet(m_strQuery);
    if (!pSet) return;
    // Without a completed SetupTable there are no columns to read. The set is already open at this
    // point and must be closed before leaving.
    if (m_columns.size() < 2 || m_nKeyCol < 0 || m_nKeyCol >= static_cast<int>(m_columns.size()))
    {
        CloseSet(pSet);
        return;
    }
    const CString strDisplayField = m_columns[0].FieldName;
    const CString strKeyField = m_columns[static_cast<size_t>(m_nKeyCol)].FieldName;
    try
    {
        for (int n = 0; !pSet->IsEOF(); ++n)
        {
            // Both fields are read before anything is added, so a row that throws leaves neither
            // an item without a key nor a key without an item.
            const CString strDisplay = GetFieldString(pSet, strDisplayField);
            const CString strKey = GetFieldString(pSet, strKeyField);
            CString strItem;
            // The blanks on both sides are only for show; OnEditChange trims them off again before
            // it compares.
            strItem.Format(" %-s ", strDisplay.GetString());
            const LRESULT nIndex =
                SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strItem.GetString()));
            // The item carries its row number rather than relying on its position: with 5 extra
            // items row 0 stands at index 5 but has data 0. The key is stored even if the item
            // could not be added, which keeps the numbering of m_keys in step with n.
            if (nIndex >= 0)
                SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(n));
            m_keys.SetSize(n + 1);
            m_keys[n] = strKey;
            pSet->MoveNext();
        }
    }
    catch (const std::exception& e)
    {
        // A row that cannot be read ends the list there; the rows read so
        // far stay, and the user learns why the list is short.
        AfxMessageBox(CString("CComboBoxMC::Refill: ") + e.what(), MB_ICONEXCLAMATION);
    }
    CloseSet(pSet);
}

// The message is sent, not posted, because hdr lives on the stack and is gone once this method
// returns. Before the window exists nothing is sent, so a code set that early changes silently.
void CComboBoxMC::NotifyCodeChanged()
{
    if (!m_hWnd) return;
    CWnd* pTarget = GetOwner();
    if (!pTarget) pTarget = GetParent();
    if (!pTarget) return;
    NMHDR hdr{};
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hdr.code = 1;
    pTarget->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// The value is stored and announced first and the list selected afterwards, so a handler of the
// notification already finds the new code. The search uses m_strCode, not the argument, and so
// follows a handler that set yet another code. Without a window only the value is kept.
void CComboBoxMC::SetCode(const CString& strCode)
{
    // Codes compare byte for byte: "A1" is not "a1".
    if (std::strcmp(strCode.GetString(), m_strCode.GetString()) != 0)
    {
        m_strCode = strCode;
        NotifyCodeChanged();
    }
    if (!m_hWnd) return;
    int nSelect = -1;
    if (!m_strCode.IsEmpty())
    {
        const int nCount = static_cast<int>(SendMessage(CB_GETCOUNT));
        for (int i = 0; i < nCount; ++i)
        {
            const auto nData =
                static_cast<int>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
            // The commands have no key and must not be compared.
            if (nData < 0) continue;
            if (std::strcmp(GetRowKey(nData).GetString(), m_strCode.GetString()) == 0)
            {
                nSelect = i;
                break;
            }
        }
    }
    // A code that is empty or not in the list selects the All item, which Refill puts at index 0,
    // or nothing if there is none. The code itself is kept even when no row matches. CB_SETCURSEL
    // raises no CBN_SELCHANGE, so this does not lead back into TakeRow.
    if (nSelect < 0 && m_bAll) nSelect = 0;
    SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect));
}

void CComboBoxMC::SetModified(int bModified)
{
    m_bModified = bModified;
    if (!bModified || !m_hWnd) return;
    // Posted, so the parent reacts only after the current message has been dealt with. The message
    // carries a pointer to this combo, which must still exist when the parent handles it. Clearing
    // the flag is not reported.
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_FIELDCHANGED, reinterpret_cast<WPARAM>(this),
                             static_cast<LPARAM>(GetDlgCtrlID()));
}

void CComboBoxMC::OnSelEndOk()
{
    const auto nSel = static_cast<int>(SendMessage(CB_GETCURSEL));
    if (nSel < 0) return;
    const auto nData = static_cast<int>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nSel)));
    switch (nData)
    {
    case ComboMCAll:
        // The hook runs while the old code is still set; the empty code then stands for all rows.
        OnAll();
        SetCode("");
        SetModified(1);
        break;
    case ComboMCAdd:
        OnAdd();
        SetModified(1);
        break;
    case ComboMCEdit:
        OnEdit();
        SetModified(1);
        break;
    case ComboMCDelete:
        OnDelete();
        SetModified(1);
        break;
    case ComboMCFind:
        OnFind();
        SetCode("");
        SetModified(1);
        break;
    default:
        if (nData >= 0)
        {
            // Picking the row that is already the value sends no code notification, but
            // SetModified still reports the field to the parent. TakeRow differs here: it does
            // nothing for an unchanged key.
            SetCode(GetRowKey(nData));
            SetModified(1);
        }
        break;
    }
}

void CComboBoxMC::TakeRow(int nData)
{
    // Command items are passed over, so moving through them with the arrows neither changes the
    // value nor starts anything.
    if (nData < 0) return;
    const CString strKey = GetRowKey(nData);
    if (std::strcmp(strKey.GetString(), m_strCode.GetString()) == 0) return;
    // Taken without selecting again: the field keeps what it shows.
    m_strCode = strKey;
    NotifyCodeChanged();
    SetModified(1);
}

BOOL CComboBoxMC::OnSelChange()
{
    // The arrows, a typed first letter in the list, or a pick: the row the
    // field now shows is the value at once. The table commands run only
    // when they are picked (OnSelEndOk).
    const auto nSel = static_cast<int>(SendMessage(CB_GETCURSEL));
    if (nSel >= 0)
        TakeRow(static_cast<int>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nSel))));
    // FALSE lets the reflected notification go on to the parent as well; the other handlers that
    // return a value do the same.
    return FALSE;
}

BOOL CComboBoxMC::OnEditChange()
{
    // Text typed into the field takes the first row whose shown text it
    // begins (case aside); text no row begins keeps the value it had.
    CString strTyped;
    GetWindowText(strTyped);
    strTyped.Trim();
    // An emptied field does not clear the value; OnLeaveChoice shows it again.
    if (strTyped.IsEmpty()) return FALSE;
    const int nCount = static_cast<int>(SendMessage(CB_GETCOUNT));
    for (int i = 0; i < nCount; ++i)
    {
        const auto nData = static_cast<int>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
        if (nData < 0) continue;
        const auto nLen = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
        if (nLen <= 0) continue;
        // One byte more than the reported length, because CB_GETLBTEXT also writes the closing
        // zero.
        std::string text(static_cast<size_t>(nLen) + 1, '\0');
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        CString strItem = text.c_str();
        strItem.Trim();
        if (strItem.GetLength() >= strTyped.GetLength() &&
            strItem.Left(strTyped.GetLength()).CompareNoCase(strTyped) == 0)
        {
            // The first match in list order wins: with " Cash " above " Card ", typing "ca" takes
            // Cash, and "car" moves on to Card.
            TakeRow(nData);
            break;
        }
    }
    return FALSE;
}

BOOL CComboBoxMC::OnLeaveChoice()
{
    // Leaving the field (Tab, Enter to the page, a click elsewhere) or
    // closing its list: the field shows the value it keeps, never a
    // half-typed text or a command item that was only passed over.
    if (!m_hWnd || SendMessage(CB_GETDROPPEDSTATE)) return FALSE;
    SetCode(m_strCode);
    return FALSE;
}

// Permits everything unless a derived combo decides otherwise. The callers pass 3 for a new row, 1
// for an edit and 4 for a delete.
BOOL CComboBoxMC::CanChangeTable(int)
{
    return TRUE;
}

void CComboBoxMC::OnAdd()
{
    if (m_pDialog && CanChangeTable(3))
    {
        const CString strKept = m_strCode;
        m_pDialog->SetAddMode(TRUE);
        // Starts as the old code, so after Cancel the field returns from the Add item to the value
        // it had. After OK the list is refilled first, because SetCode can select only a row that
        // is already in it.
        CString strCode = strKept;
        if (m_pDialog->DoModal() == IDOK)
        {
            Refill();
            strCode = m_pDialog->GetKeyValue();
        }
        SetCode(strCode);
    }
    if (m_hWnd) SetFocus();
}

void CComboBoxMC::OnEdit()
{
    if (m_pDialog && CanChangeTable(1))
    {
        if (m_strCode.IsEmpty())
        {
            AfxMessageBox(TranslateText("You must select a row!"));
            return;
        }
        m_pDialog->SetAddMode(FALSE);
        // Must be set before DoModal, which loads the row of this code while the dialog opens.
        m_pDialog->SetKeyValue(m_strCode);
        if (m_pDialog->DoModal() == IDOK) Refill();
        // The code may have been renamed in the dialog, so its value is taken over rather than the
        // old one: "A" changed to "B" selects B and notifies the owner. After Cancel the dialog
        // hands back the code it loaded.
        SetCode(m_pDialog->GetKeyValue());
    }
    if (m_hWnd) SetFocus();
}

void CComboBoxMC::OnDelete()
{
    if (m_pDialog && CanChangeTable(4))
    {
        if (m_strCode.IsEmpty())
        {
            AfxMessageBox(TranslateText("You must select a row!"));
            return;
        }
        // MB_DEFBUTTON2 makes No the default, so a stray Enter does not delete the row.
        if (AfxMessageBox(TranslateText("Are you sure to DELETE this item?"),
                          MB_YESNO | MB_DEFBUTTON2) == IDYES)
        {
            // Table and field names come from the program's own set-up; the
            // code is a value and goes in quoted.
            CString strSql;
            strSql.Format("Delete From %s Where %s=%s ", m_pDialog->GetTableName().GetString(),
                          m_pDialog->GetCodeFieldName().GetString(),
                          SqlQuote(m_strCode).GetString());
            if (ExecuteSQL(strSql, TRUE)) Refill();
        }
        else
            SetCode(m_strCode);
    }
    if (m_hWnd) SetFocus();
}

void CComboBoxMC::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->hDC) return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Colours, background mode and alignment are changed below; the saved state puts them back for
    // whoever uses the DC next.
    const int nSaved = pDC->SaveDC();
    const bool bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CBrush brush;
    if (bSelected)
    {
        brush.CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    else
        brush.CreateSolidBrush(pDC->GetBkColor());
    pDC->SetBkMode(TRANSPARENT);
    const CRect rcItem(lpDrawItemStruct->rcItem);
    pDC->FillRect(&rcItem, &brush);

    CString strText;
    const auto nItem = static_cast<int>(lpDrawItemStruct->itemID);
    // An itemID of -1 means there is no item to draw, for example in an empty list; only the
    // background is painted.
    if (lpDrawItemStruct->itemID != static_cast<UINT>(-1) && m_hWnd)
    {
        const auto nLen =
            static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nItem)));
        if (nLen > 0)
        {
            char* psz = strText.GetBuffer(nLen + 1);
            SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(psz));
            strText.ReleaseBuffer();
        }
    }

    // The extra items stand centred above the left-aligned rows.
    const int nExtra = GetExtraItemCount();
    // Relies on Refill adding the extra items before the rows. With TA_CENTER the x given to
    // TextOut is the middle of the text, so an item from 0 to 200 is drawn around 100.
    if (nExtra > 0 && nItem >= 0 && nItem < nExtra)
    {
        pDC->SetTextAlign(TA_CENTER);
        pDC->TextOut((rcItem.left + rcItem.right) / 2, rcItem.top, strText);
    }
    else
    {
        pDC->SetTextAlign(TA_LEFT);
        pDC->TextOut(rcItem.left, rcItem.top, strText);
    }
    pDC->RestoreDC(nSaved);
    brush.DeleteObject();
}

// ---------------------------------------------------------- the six tables

namespace
{
// All six tables name their fields Code and Name and use number length 4. The empty name caption
// becomes the translated "Name" when there is a name, and an empty code caption becomes "Code".
// The pointers are needed only during the call, since the dialog copies the texts.
std::unique_ptr<CCodeNameDataInputDialog> MakeDialog(LPCTSTR lpszTable, const CString& strCaption,
                                                     int nCodeType, const CString& strCodeCaption,
                                                     BOOL bHasName)
{
    return std::make_unique<CCodeNameDataInputDialog>(
        lpszTable, strCaption, nCodeType, strCodeCaption, "Code", bHasName, "", "Name", 4);
}
} // namespace

CActionLevelCombo::CActionLevelCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // The list shows the code and the value is that same code. The dialog has no name field, so it
    // proposes no number and the user types the code.
    SetupTable("Select Code,Name from ActionLevel", "Code", "Name", 0,
               MakeDialog("ActionLevel", TranslateText("ActionLevel"), 0,
                          TranslateText("ActionLevel"), FALSE));
}

CActionStyleCombo::CActionStyleCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // Set up like CActionLevelCombo, with the code as both text and value; the Name column is
    // selected but not displayed.
    SetupTable("Select Code,Name from ActionStyle", "Code", "Name", 0,
               MakeDialog("ActionStyle", TranslateText("ActionStyle"), 0,
                          TranslateText("ActionStyle"), FALSE));
}

CBusinessChanceCombo::CBusinessChanceCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // A text code again, shown and kept as it is, and edited without a name.
    SetupTable("Select Code,Name from BusinessChance", "Code", "Name", 0,
               MakeDialog("BusinessChance", TranslateText("BusinessChance"), 0,
                          TranslateText("BusinessChance"), FALSE));
}

CEmployeeCombo::CEmployeeCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // Shows the employee's name and keeps the code. The columns are found by field name, so the
    // order in which the star returns them does not matter.
    SetupTable("Select * from Empl", "Name", "Code", 1,
               MakeDialog("Empl", "员工授权资料", 0, "", TRUE));
}

BOOL CEmployeeCombo::CanChangeTable(int nAction)
{
    // Byte 0 is the employees' byte: bit 3 new, bit 1 edit, bit 4 delete.
    if (!HasAllowment(RightsByte::System, nAction))
    {
        AfxMessageBox(TranslateText("You have no right to do this!"), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The user admin holds every right and must stay.
    if (nAction == 4 && m_strCode.CompareNoCase(kAdminCode) == 0)
    {
        AfxMessageBox(TranslateText("The user admin can't be deleted!"), MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

CFromTypeCombo::CFromTypeCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // The one table here with a numeric code: the dialog writes it without quotes and refuses text
    // that is not a number.
    SetupTable("Select Code,Name from FromType", "Name", "Code", 1,
               MakeDialog("FromType", TranslateText("FromType"), 1, "", TRUE));
}

CPayStyleCombo::CPayStyleCombo(int bAll, int bAddEditDelete, int bFind)
{
    SetOptions(bAll, bAddEditDelete, bFind);
    // Shows the name and keeps the code like CFromTypeCombo, but the code is text and goes into
    // the dialog's SQL quoted.
    SetupTable("Select Code,Name from PayStyle", "Name", "Code", 1,
               MakeDialog("PayStyle", TranslateText("PayStyle"), 0, "", TRUE));
}
