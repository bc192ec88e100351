// CDataInputDlgPropertiesDlg: the "DataInputDlg Properties" dialog
// (resource 244): the values of one page kind, a row of
// _vqys_FormTemplateList. The title is shown only: it is the row's key and
// the name of the kind's layout and template.
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

#include <array>

class CADORecordset;

// The table of the page kinds.
inline constexpr const char* kFormTemplateTable = "_vqys_FormTemplateList";

class CDataInputDlgPropertiesDlg : public CDialog
{
public:
    enum
    {
        IDD = 244
    };
    explicit CDataInputDlgPropertiesDlg(CWnd* pParent = nullptr);

    // Reads the row's values (a NULL reads as empty or 0).
    void LoadFromRecord(CADORecordset& rs);
    // Writes every value but Title into the row (ModuleID as a 16-bit
    // integer) and updates it. FALSE when that failed (after the message).
    BOOL SaveToRecord(CADORecordset& rs) const;

    CString m_strTitle;
    CString m_strTableName;
    CString m_strSQLStament;
    CString m_strOrderBy;
    CString m_strKeyFieldList;
    int m_nModuleID = 0;
    CString m_strCaption;
    CString m_strReportList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::array<CStatic, 8> m_labels;
    CButton m_btnOK;
    CButton m_btnCancel;
};
