// The code/name dialogs: small lookup tables of the account (types,
// levels, units ...) are edited in a modal dialog that shows one code and,
// optionally, one name of one row.
//
// CDataInputDialog is the frame: the code caption and edit, the Save and
// Cancel buttons and the save protocol (the check step of CEBBaseDialog
// inserts in add mode and updates otherwise; a failure keeps the dialog
// open). CCodeNameDataInputDialog adds the name, the SQL and the settings,
// and takes the next number of the table for a new row from the numbering
// service; the number stays reserved until the row is saved or the dialog
// is cancelled.
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/gdi/Font.h"
#include "ui/dialogs/EBBaseDialog.h"

// What the code/name SQL is built from. Code type 0 is a text code, 1 a
// numeric one (the code, the old code and the parent code then go in as
// numbers).
struct CCodeNameRecord
{
    CString strTable;
    CString strCodeField;
    CString strNameField;
    CString strParentField;
    int nCodeType = 0;
    BOOL bHasName = FALSE;
    CString strCode;
    CString strName;
    CString strParentCode; // non-empty: an INSERT also writes it
    CString strOldCode;    // the code the row was loaded with
};

// The INSERT of a new row and the UPDATE of the row of the old code. Table
// and field names must be plain names; every text goes in through SqlQuote
// and a numeric code must read as a number (C locale). FALSE, with the
// translated message in strError, when a name or a number is refused.
BOOL BuildCodeNameInsert(const CCodeNameRecord& rec, CString& strSql, CString& strError);
BOOL BuildCodeNameUpdate(const CCodeNameRecord& rec, CString& strSql, CString& strError);

class CDataInputDialog : public CEBBaseDialog
{
    DECLARE_DYNAMIC(CDataInputDialog)
public:
    static constexpr int kCodeCaptionId = 101;
    static constexpr int kCodeEditId = 248;

    CDataInputDialog();

    void SetAddMode(int bAdd) { m_bAddMode = bAdd; }
    int IsAddMode() const { return m_bAddMode; }
    CString GetKeyValue() const { return m_strKeyValue; }
    void SetKeyValue(const CString& strCode) { m_strKeyValue = strCode; }
    CString GetTableName() const { return m_strTableName; }
    CString GetCodeFieldName() const { return m_strCodeField; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL CheckData() override { return CheckAndSave(); }

    // Refuses an empty code; in add mode inserts (the reserved number then
    // stays used), otherwise updates. Nonzero closes the dialog with IDOK.
    virtual int CheckAndSave();
    // Loads the row of the code into the members.
    virtual int LoadRecord(const CString& strCode) = 0;
    // The members of a new row.
    virtual void NewRecord() {}
    virtual CString BuildUpdateSQL() { return CString(); }
    virtual CString BuildInsertSQL() { return CString(); }
    // Reads the controls and runs the statement; 1 when it succeeded (a
    // database error is shown by ExecuteSQL).
    virtual int UpdateRecord();
    virtual int InsertRecord();

    // Title, then the new or loaded row into the controls.
    void ShowRecord();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    // Statement text run by InsertRecord and UpdateRecord; an empty text
    // (refused while it was built) fails without running.
    int RunStatement(const CString& strSql);

    CString m_strTableName;
    CString m_strCodeField;
    CFont m_font;
    int m_bAddMode = 0;
    CString m_strKeyValue;
    CString m_strOldCode;
    // A number of the table reserved for this station by the new-record
    // step, given back by Cancel and kept by a successful insert.
    BOOL m_bReserved = FALSE;
    CStatic m_codeCaption;
    CEdit m_codeEdit;
    CButton m_btnSave;
    CButton m_btnCancel;
};

class CCodeNameDataInputDialog : public CDataInputDialog
{
    DECLARE_DYNAMIC(CCodeNameDataInputDialog)
public:
    static constexpr int kNameCaptionId = 102;
    static constexpr int kNameEditId = 252;

    // Empty texts, set later with SetSettings; a 160 x 80 template.
    CCodeNameDataInputDialog();
    // An empty dialog caption becomes the translated "Card", an empty code
    // caption "Code" and, with a name, an empty name caption "Name". Code
    // type 0 is a text code, 1 a numeric one; nOrderLen is the number
    // length of new codes. A 200 x 80 template.
    CCodeNameDataInputDialog(LPCTSTR lpszTable, LPCTSTR lpszCaption, int nCodeType,
                             LPCTSTR lpszCodeCaption, LPCTSTR lpszCodeField, BOOL bHasName,
                             LPCTSTR lpszNameCaption, LPCTSTR lpszNameField, int nOrderLen);

    // The constructor's settings, the template unchanged.
    void SetSettings(LPCTSTR lpszTable, LPCTSTR lpszCaption, int nCodeType, LPCTSTR lpszCodeCaption,
                     LPCTSTR lpszCodeField, BOOL bHasName, LPCTSTR lpszNameCaption,
                     LPCTSTR lpszNameField, int nOrderLen);
    void SetParentCode(const CString& strCode) { m_strParentCode = strCode; }
    void SetParentField(const CString& strField) { m_strParentField = strField; }
    CString GetNameValue() const { return m_strNameValue; }

    CString GetNameFieldName() const { return m_strNameField; }
    int GetCodeType() const { return m_nCodeType; }
    BOOL HasName() const { return m_bHasName; }
    int GetOrderLength() const { return m_nOrderLen; }

    BOOL OnInitDialog() override;
    void ShowData() override;
    void ReadData() override;
    int LoadRecord(const CString& strCode) override;
    void NewRecord() override;
    CString BuildUpdateSQL() override;
    CString BuildInsertSQL() override;

    // Places the captions, edits and buttons in the client area (captions
    // 6 pixels wide per GBK byte of their text).
    void ArrangeCtrls();

protected:
    CCodeNameRecord Record() const;

    CString m_strNameField;
    CString m_strParentCode;
    CString m_strParentField;
    int m_nCodeType = 0;
    CString m_strCodeCaption;
    BOOL m_bHasName = FALSE;
    CString m_strNameCaption;
    CStatic m_nameCaption;
    CEdit m_nameEdit;
    CString m_strNameValue;
    int m_nOrderLen = 0;
};
