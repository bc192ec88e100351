// CBatchChangeFieldDlg: the dialog in which the material list's batch
// change picks one field of the material table (MateBatchFields) and the
// value for it. For the main stock and the main supplier it offers the
// stocks' and suppliers' codes, for the from-type its three names; for the
// other fields the user types the value. A from-type name becomes its
// number (0, 1, 2) whatever the language.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

#include <vector>

class CBatchChangeFieldDlg : public CDialog
{
public:
    explicit CBatchChangeFieldDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChangeField();

    // The results once the dialog ended with OK.
    const CString& GetFieldName() const { return m_strFieldName; }
    int GetFieldType() const { return m_nFieldType; }
    const CString& GetFieldValue() const { return m_strFieldValue; }

    // The from-type number of a value: the translated names of the three
    // from-types give "0", "1" and "2"; any other text is returned as it
    // is.
    static CString FromTypeCode(const CString& strValue);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

    CButton m_btnOK;
    CButton m_btnCancel;
    CStatic m_stField;
    CStatic m_stValue;
    CComboBox m_cbField;
    CComboBox m_cbValue;
    CString m_strValueText;
    CStringArray m_arrFieldNames;
    std::vector<int> m_arrFieldTypes;
    CString m_strFieldName;
    int m_nFieldType = 0;
    CString m_strFieldValue;
};
