// CCodeNameDataInputDialog: the modal record dialog over a code/name table:
// a code and, with the has-name flag, a name. In add mode DoModal inserts
// a new record; in edit mode it loads the record of the key set with
// SetKeyValue and updates it. DoModal returns IDOK only after the record
// was written.
#pragma once

#include "platform/win/dlg/Dialog.h"

class CCodeNameDataInputDialog : public CDialog
{
public:
    // The edit dialog of a level tree's items; its settings are filled in
    // by the tree.
    CCodeNameDataInputDialog();
    // An empty caption becomes the translation of "Card", an empty code
    // caption "Code" and an empty name caption "Name". Code type 0 is
    // text, 1 a number.
    CCodeNameDataInputDialog(LPCTSTR lpszTable, LPCTSTR lpszCaption, int nCodeType,
                             LPCTSTR lpszCodeCaption, LPCTSTR lpszCodeField, BOOL bHasName,
                             LPCTSTR lpszNameCaption, LPCTSTR lpszNameField, int nLastSetting);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // 1: the next DoModal adds a record; 0: it edits the record of the key.
    void SetAddMode(BOOL bAdd) { m_bAddMode = bAdd; }
    BOOL GetAddMode() const { return m_bAddMode; }
    void SetKeyValue(const CString& strKey) { m_strKey = strKey; }
    // The key of the record added or edited.
    CString GetKeyValue() const { return m_strKey; }

    CString GetTableName() const { return m_strTable; }
    CString GetCodeFieldName() const { return m_strCodeField; }
    CString GetNameFieldName() const { return m_strNameField; }
    CString GetCaption() const { return m_strCaption; }
    int GetCodeType() const { return m_nCodeType; }
    BOOL GetHasName() const { return m_bHasName; }
    int GetLastSetting() const { return m_nLastSetting; }

    // The values shown and written.
    CString m_strCode;
    CString m_strName;

    // The ids of the two edit fields.
    static constexpr int kCodeEditId = 1001;
    static constexpr int kNameEditId = 1002;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Inserts or updates the record; FALSE (after a message) when it
    // cannot be written.
    BOOL WriteRecord();

    CString m_strTable;
    CString m_strCaption;
    int m_nCodeType = 0;
    CString m_strCodeCaption;
    CString m_strCodeField;
    BOOL m_bHasName = TRUE;
    CString m_strNameCaption;
    CString m_strNameField;
    int m_nLastSetting = 0;
    BOOL m_bAddMode = TRUE;
    CString m_strKey;
};
