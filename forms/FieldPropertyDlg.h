// CFieldPropertyDlg: every stored value of one field object of a form in
// one dialog ("Field Object Property"), used by design mode. The labels
// are the column names; only the field-type names are translated.
#pragma once

#include "platform/base/String.h"
#include "platform/win/dlg/Dialog.h"

class CDbObject;

class CFieldPropertyDlg : public CDialog
{
public:
    explicit CFieldPropertyDlg(CWnd* pParent = nullptr);

    // The values of the object, and back (all but the class, which the
    // view changes itself).
    void LoadFrom(const CDbObject& obj);
    void SaveTo(CDbObject& obj) const;

    BOOL OnInitDialog() override;

    int m_nID = 0;
    CString m_strCaption;
    CString m_strClassName;
    int m_nFieldType = 0;
    CString m_strFieldName;
    int m_nLayoutAlign = 0;
    CString m_strDefFieldValue;
    CString m_strFont1, m_strFont2;
    int m_nBg1 = 0, m_nBg2 = 0;
    int m_nExtWidth = 0, m_nExtHeight = 0;
    int m_bStatic = 1, m_bObjWnd = 1;
    int m_nTabGroup = -1;
    int m_nTabGroupIndex = -1;
    int m_nBorderType = 1;
    CString m_strX1, m_strY1, m_strW1, m_strH1;
    CString m_strX2, m_strY2, m_strW2, m_strH2;
    CString m_strFunction;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The field-type names in the order of their codes, untranslated.
const char* const* FieldTypeNames();
constexpr int kFieldTypeCount = 12;
