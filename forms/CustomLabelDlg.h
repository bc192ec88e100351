// CCustomLabelDlg: names the three free columns (Custom1 to Custom3) of the
// tables that have them. The captions are kept in CustomLabel, one row per
// table and type code; for a table with an edit form they also stand in
// the form's layout rows 1000 to 1002. Save writes them all in one
// transaction and keeps the dialog open; Close ends it.
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

#include <vector>

// The main window's Basic > Setup Custom Fields command.
constexpr UINT kCmdSetupCustomFields = 44009;

class CCustomLabelDlg : public CDialog
{
public:
    explicit CCustomLabelDlg(CWnd* pParent = nullptr);

    // Shows the captions of item n; an item without a row keeps the texts
    // shown.
    void LoadCustomLabels(int nItem);
    // Writes the shown captions for item n: its CustomLabel row and, with
    // a form, the layout rows 1000 to 1002, in one transaction. TRUE when
    // every statement ran.
    BOOL SaveCustomLabels(int nItem);
    int GetItemCount() const { return static_cast<int>(m_arrTable.size()); }

    BOOL OnInitDialog() override;

protected:
    // The item selected in the combo box; -1 when none (a typed text).
    int SelectedItem();
    void OnOK() override;
    afx_msg void OnItemSelEndOk();
    afx_msg void OnItemSelChange() {}
    DECLARE_MESSAGE_MAP()

    std::vector<CString> m_arrShown;
    std::vector<CString> m_arrTable;
    std::vector<int> m_arrTypeCode;
    std::vector<int> m_arrFormNo;
    // The buttons and labels, held so that the dialog's translation
    // reaches their texts.
    CButton m_btnSave, m_btnClose;
    CStatic m_stCustom1, m_stCustom2, m_stCustom3, m_stItems;
    CString m_strCustom1, m_strCustom2, m_strCustom3;
};

// Registers the actions forms/ lends to the main window: 44009 opens the
// dialog.
void RegisterFormActions();
