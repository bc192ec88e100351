// The DataInputDlg Properties dialog.
#include "pages/DataInputDlgPropertiesDlg.h"

#include "common/db/ADORecordset.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

namespace
{
// The result of GetFieldValue is not looked at. The string starts empty, so a field that puts
// nothing into it reads as empty.
CString ReadText(CADORecordset& rs, LPCTSTR lpszField)
{
    CString strValue;
    rs.GetFieldValue(lpszField, strValue);
    return strValue;
}
} // namespace

CDataInputDlgPropertiesDlg::CDataInputDlgPropertiesDlg(CWnd* pParent)
    : CDialog(IDD_DATAINPUTDLG_PROPERTIES, pParent)
{
}

void CDataInputDlgPropertiesDlg::LoadFromRecord(CADORecordset& rs)
{
    m_strTitle = ReadText(rs, "Title");
    m_strSQLStament = ReadText(rs, "SQLStament");
    m_strTableName = ReadText(rs, "TableName");
    m_strOrderBy = ReadText(rs, "OrderBy");
    m_strCaption = ReadText(rs, "Caption");
    m_strKeyFieldList = ReadText(rs, "KeyFieldList");
    m_nModuleID = RsFieldInt(rs, "ModuleID");
    m_strReportList = ReadText(rs, "ReportList");
}

BOOL CDataInputDlgPropertiesDlg::SaveToRecord(CADORecordset& rs) const
{
    rs.Edit();
    // The chain stops at the first value that cannot be put, and the later fields are not tried.
    // ModuleID has to lie between -32768 and 32767 to survive the cast: 70000 would be stored as
    // 4464.
    const BOOL bPut = rs.PutFieldValue("SQLStament", m_strSQLStament) &&
                      rs.PutFieldValue("TableName", m_strTableName) &&
                      rs.PutFieldValue("OrderBy", m_strOrderBy) &&
                      rs.PutFieldValue("Caption", m_strCaption) &&
                      rs.PutFieldValue("KeyFieldList", m_strKeyFieldList) &&
                      rs.PutFieldValue("ModuleID", static_cast<short>(m_nModuleID)) &&
                      rs.PutFieldValue("ReportList", m_strReportList);
    if (!bPut)
    {
        // Drops the edit begun above, so that the values already put do not stay pending on the
        // record.
        rs.CancelUpdate();
        return FALSE;
    }
    return rs.Update();
}

void CDataInputDlgPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The eight labels need consecutive resource ids, from IDC_DATAINPUTDLG_LABEL1 to that id plus
    // 7, in the order of the array.
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i)
        DDX_Control(pDX, IDC_DATAINPUTDLG_LABEL1 + i, m_labels[i]);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_DATAINPUTDLG_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_DATAINPUTDLG_TABLENAME, m_strTableName);
    DDX_Text(pDX, IDC_DATAINPUTDLG_SQL, m_strSQLStament);
    DDX_Text(pDX, IDC_DATAINPUTDLG_ORDERBY, m_strOrderBy);
    DDX_Text(pDX, IDC_DATAINPUTDLG_KEYFIELDLIST, m_strKeyFieldList);
    DDX_Text(pDX, IDC_DATAINPUTDLG_MODULEID, m_nModuleID);
    DDX_Text(pDX, IDC_DATAINPUTDLG_CAPTION, m_strCaption);
    DDX_Text(pDX, IDC_DATAINPUTDLG_REPORTLIST, m_strReportList);
}

BOOL CDataInputDlgPropertiesDlg::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches the controls and
    // fills in the texts; the translation then works on a finished dialog. TRUE leaves setting the
    // first focus to Windows.
    CDialog::OnInitDialog();
    TranslateDialog(this);
    return TRUE;
}
