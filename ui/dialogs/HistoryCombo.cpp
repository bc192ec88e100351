// CHistoryCombo.
#include "ui/dialogs/HistoryCombo.h"

#include "platform/base/WinApp.h"
#include "platform/win/wm/WinApi.h"

#include <cstdio>
#include <filesystem>

namespace
{

// The number is padded to four digits: prefix "File" and index 7 give "File0007".
CString KeyOf(const CString& prefix, int index)
{
    char key[32];
    std::snprintf(key, sizeof(key), "%04d", index);
    return prefix + key;
}

// The error_code overload does not throw; a path that can't be examined counts as absent.
bool Exists(const CString& path)
{
    std::error_code ec;
    return std::filesystem::exists(static_cast<LPCTSTR>(path), ec);
}

CString Trimmed(LPCTSTR psz)
{
    CString s(psz ? psz : "");
    s.Trim();
    return s;
}

} // namespace

CHistoryCombo::CHistoryCombo(BOOL bAllowSortStyle) : m_bAllowSortStyle(bAllowSortStyle) {}

BOOL CHistoryCombo::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!m_bAllowSortStyle) cs.style &= ~CBS_SORT;
    return CComboBox::PreCreateWindow(cs);
}

// The bare prefix has no digits after it, so it can't collide with the numbered keys from KeyOf.
CString CHistoryCombo::CurrentKey() const
{
    if (!m_strKeyCurItem.IsEmpty()) return m_strKeyCurItem;
    if (!m_strKeyPrefix.IsEmpty()) return m_strKeyPrefix;
    return "Last";
}

CString CHistoryCombo::LoadFromProfile(LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix,
                                       BOOL bSaveRestoreLastCurrent, LPCTSTR lpszKeyCurItem)
{
    CWinApp* pApp = AfxGetApp();
    if (!lpszSection || !*lpszSection || !lpszKeyPrefix || !pApp) return CString();
    // Setting the section and prefix also switches AddString from plain adding to history keeping.
    m_strSection = lpszSection;
    m_strKeyPrefix = lpszKeyPrefix;
    m_bSaveRestoreLastCurrent = bSaveRestoreLastCurrent;
    m_strKeyCurItem = lpszKeyCurItem ? lpszKeyCurItem : "";
    CString last;
    // The first empty value ends the list, so entries behind a gap are not read. Without restoring
    // the last current item, the result is the last value read, even one skipped because its path
    // does not exist: "a", "b", "c" returns "c".
    for (int read = 0; read < m_nMaxHistoryItems; ++read)
    {
        const CString value = pApp->GetProfileString(m_strSection, KeyOf(m_strKeyPrefix, read));
        if (value.IsEmpty()) break;
        last = value;
        if (m_bCheckAccess && !Exists(value)) continue;
        CComboBox::InsertString(GetCount(), value);
    }
    if (m_bSaveRestoreLastCurrent)
    {
        last = pApp->GetProfileString(m_strSection, CurrentKey());
        // A text that is no longer in the list can still be shown in the edit field; a pure
        // drop-down list has none, which the two low style bits tell.
        const int index = FindStringExact(-1, last);
        if (index != CB_ERR)
            SetCurSel(index);
        else if (!last.IsEmpty() && (GetStyle() & 3) != CBS_DROPDOWNLIST)
            SetWindowText(last);
    }
    return last;
}

int CHistoryCombo::AddString(LPCTSTR lpszString)
{
    if (m_strSection.IsEmpty() || m_strKeyPrefix.IsEmpty()) return CComboBox::AddString(lpszString);
    const CString text = Trimmed(lpszString);
    if (text.IsEmpty()) return CB_ERR;
    // The search starts behind item 0 and reaches it only after wrapping round, so a result of 0
    // means no older copy. Adding "b" to a, b, c gives b, a, b, c; the search finds 2, and b, a, c
    // remains.
    const int index = InsertString(0, text);
    // An older copy (letter case ignored) goes.
    const int older = FindStringExact(0, text);
    if (older != CB_ERR && older != 0) DeleteString(static_cast<UINT>(older));
    while (GetCount() > m_nMaxHistoryItems)
        DeleteString(static_cast<UINT>(GetCount() - 1));
    SetCurSel(0);
    return index;
}

void CHistoryCombo::SetHistoryLimit(int nMaxItems)
{
    m_nMaxHistoryItems = nMaxItems;
    // The test against 0 ends the loop on an empty list even if the limit is negative.
    while (GetCount() > nMaxItems && GetCount() > 0)
        DeleteString(static_cast<UINT>(GetCount() - 1));
}

void CHistoryCombo::SaveToProfile(BOOL bAddCurrentItemToHistory)
{
    CWinApp* pApp = AfxGetApp();
    if (m_strSection.IsEmpty() || !pApp) return;
    if (bAddCurrentItemToHistory)
    {
        CString current;
        GetWindowText(current);
        AddString(current);
    }
    const int count = std::min(GetCount(), m_nMaxHistoryItems + 1);
    for (int i = 0; i < count; ++i)
    {
        CString item;
        GetLBText(i, item);
        pApp->WriteProfileString(m_strSection, KeyOf(m_strKeyPrefix, i), item);
    }
    // A null value deletes the key. Entries left from a longer list would otherwise be loaded
    // again: with five stored and three now, 0003 and 0004 go, and the empty 0005 ends the loop.
    for (int i = count; i < 1000; ++i)
    {
        const CString key = KeyOf(m_strKeyPrefix, i);
        if (pApp->GetProfileString(m_strSection, key).IsEmpty()) break;
        pApp->WriteProfileString(m_strSection, key, nullptr);
    }
    if (m_bSaveRestoreLastCurrent)
    {
        CString current;
        GetWindowText(current);
        pApp->WriteProfileString(m_strSection, CurrentKey(), current);
    }
}

BOOL CHistoryCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN)
    {
        CRect rc;
        GetWindowRect(&rc);
        // The height set for the combo box includes its open list, so it is worked out at each
        // drop-down. A closed height of 24, 10 items of 16 and a border of 1 give 24 + 160 + 2 =
        // 186.
        const int height =
            rc.Height() + m_nDropItems * GetItemHeight(0) + 2 * ::GetSystemMetrics(SM_CXBORDER);
        SetWindowPos(nullptr, 0, 0, rc.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return FALSE; // the parent still hears of it
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}
