// CGenNewCodeSetupDlg: the numbering setup dialog (resource 243). It lists
// the code layouts of GenNewCodeSetup by translated title, shows the layout
// of the chosen one and saves changes to it; "&Save" keeps the dialog open,
// "&Close" ends it without saving. It adds and deletes no rows.
//
// An entry is addressed by its table name and its TypeCode text as read,
// so a kind that is not a number still loads and saves its own row. Every
// text goes into SQL through SqlQuote: a spacer "'" is saved like any other
// character, and a text longer than its column is refused by the database
// with the provider's message, nothing saved. An order length that is not a
// whole number gets the data exchange's message and nothing is saved.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

#include <array>
#include <vector>

class CGenNewCodeSetupDlg : public CDialog
{
    DECLARE_DYNAMIC(CGenNewCodeSetupDlg)
public:
    enum
    {
        IDD = 243
    };
    explicit CGenNewCodeSetupDlg(CWnd* pParent = nullptr);

    // Empties the combo box and adds the titles in list order.
    void FillItemList();
    // Reads the entry's row into the values and shows them (also when no
    // row came back: the controls then keep the previous entry's values).
    // TRUE when the row was found and shown.
    BOOL LoadSetup(int nIndex);
    // Reads the controls and updates the entry's row. TRUE when the update
    // succeeded.
    BOOL SaveSetup(int nIndex);

    // The values of the shown layout; flags are 0 or 1.
    int m_bAutoCode = 0;
    int m_bIncludeTypeCode = 0;
    int m_bIncludeLogo = 0;
    CString m_sLogoName;
    CString m_sSpacer1;
    CString m_sSpacer2;
    int m_bIncludeYearMonth = 0;
    CString m_sSpacer3;
    int m_nOrderLen = 0;
    int m_bIncludeBkLogo = 0;
    CString m_sBkLogoName;
    CString m_sSpacer4;
    int m_bIsRecruit = 0;

    // The entries, in ID order: translated titles, table names, kinds (the
    // TypeCode texts as read).
    CStringArray m_titles;
    CStringArray m_tableNames;
    CStringArray m_typeCodes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectItem();
    DECLARE_MESSAGE_MAP()

private:
    // The WHERE clause that names the entry's row.
    CString EntryCondition(int nIndex) const;
    bool IsEntry(int nIndex) const { return nIndex >= 0 && nIndex < m_tableNames.GetSize(); }

    CComboBox m_cmbItems;
    std::array<CStatic, 14> m_labels;
    CButton m_btnSave;
    CButton m_btnClose;
};
