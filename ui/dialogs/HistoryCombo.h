// CHistoryCombo: a combo box that keeps an ordered, bounded history of
// texts in the application's profile: the newest first, no two alike
// (letter case ignored), and optionally only paths that exist.
#pragma once

#include "platform/win/ctrl/ComboBox.h"

class CHistoryCombo : public CComboBox
{
public:
    explicit CHistoryCombo(BOOL bAllowSortStyle = FALSE);

    // Reads the history (keys "<prefix>%04d") and, when asked, the current
    // item; returns the last text read. An empty section or a null prefix
    // loads nothing.
    CString LoadFromProfile(LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix,
                            BOOL bSaveRestoreLastCurrent = TRUE, LPCTSTR lpszKeyCurItem = nullptr);
    // Writes the history, deleting the keys past its end; with bAddCurrent
    // the current text is added first.
    void SaveToProfile(BOOL bAddCurrentItemToHistory = TRUE);
    // Adds the text at the top (a plain CB_ADDSTRING without a profile).
    int AddString(LPCTSTR lpszString);
    void SetHistoryLimit(int nMaxItems);
    void SetDropSize(int nItems) { m_nDropItems = nItems; }
    void SetCheckAccess(BOOL bCheck) { m_bCheckAccess = bCheck; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CString CurrentKey() const;

    CString m_strSection;
    CString m_strKeyPrefix;
    CString m_strKeyCurItem;
    BOOL m_bSaveRestoreLastCurrent = TRUE;
    int m_nMaxHistoryItems = 100;
    BOOL m_bAllowSortStyle;
    BOOL m_bCheckAccess = FALSE;
    int m_nDropItems = 10;
};
