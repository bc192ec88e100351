// The Datasheet Properties dialog.
#include "grid/DataSheetSetupDlg.h"

#include "common/db/ADORecordset.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

namespace
{
// Starts from an empty string for each field, so a column that reads as nothing leaves no text
// over from the one before.
CString ReadText(CADORecordset& rs, LPCTSTR lpszField)
{
    CString strValue;
    rs.GetFieldValue(lpszField, strValue);
    return strValue;
}
} // namespace

CDataSheetSetupDlg::CDataSheetSetupDlg(CWnd* pParent) : CDialog(IDD_DATASHEETSETUP, pParent) {}

// Has to run before DoModal: DoDataExchange copies m_values into the edit boxes as the dialog
// opens. The names passed here are column names that SaveToRecord repeats, so a spelling such as
// SQLStament must change in both or in neither.
void CDataSheetSetupDlg::LoadFromRecord(CADORecordset& rs)
{
    m_values.Title = ReadText(rs, "Title");
    m_values.SQLStament = ReadText(rs, "SQLStament");
    m_values.TableName = ReadText(rs, "TableName");
    m_values.OrderBy = ReadText(rs, "OrderBy");
    m_values.DataInputDlg = ReadText(rs, "DataInputDlg");
    m_values.KeyFieldList = ReadText(rs, "KeyFieldList");
    m_values.ModuleID = RsFieldInt(rs, "ModuleID");
    m_values.ReportList = ReadText(rs, "ReportList");
    m_values.UniqueField = ReadText(rs, "UniqueField");
    m_values.ParentFieldList = ReadText(rs, "ParentFieldList");
    m_values.TotalFieldList = ReadText(rs, "TotalFieldList");
    m_values.TotalFieldList_RelateID = ReadText(rs, "TotalFieldList_RelateID");
}

BOOL CDataSheetSetupDlg::SaveToRecord(CADORecordset& rs) const
{
    rs.Edit();
    // The chain stops at the first column that refuses its value, and the columns after it are not
    // tried. ModuleID goes out as a 16-bit number, which holds up to 32767.
    const BOOL bPut = rs.PutFieldValue("SQLStament", m_values.SQLStament) &&
                      rs.PutFieldValue("TableName", m_values.TableName) &&
                      rs.PutFieldValue("OrderBy", m_values.OrderBy) &&
                      rs.PutFieldValue("DataInputDlg", m_values.DataInputDlg) &&
                      rs.PutFieldValue("KeyFieldList", m_values.KeyFieldList) &&
                      rs.PutFieldValue("ModuleID", static_cast<short>(m_values.ModuleID)) &&
                      rs.PutFieldValue("ReportList", m_values.ReportList) &&
                      rs.PutFieldValue("UniqueField", m_values.UniqueField) &&
                      rs.PutFieldValue("ParentFieldList", m_values.ParentFieldList) &&
                      rs.PutFieldValue("TotalFieldList", m_values.TotalFieldList) &&
                      rs.PutFieldValue("TotalFieldList_RelateID", m_values.TotalFieldList_RelateID);
    if (!bPut)
    {
        // Drops the edit begun above, so the columns already put are not stored as half a row.
        rs.CancelUpdate();
        return FALSE;
    }
    return rs.Update();
}

void CDataSheetSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Label i is bound to IDC_DATASHEET_LABEL1 + i, so the twelve label ids must stay consecutive
    // in the resource.
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i)
        DDX_Control(pDX, IDC_DATASHEET_LABEL1 + i, m_labels[i]);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    // Title travels both ways like the other fields, but SaveToRecord leaves it out, so a changed
    // title reaches m_values and not the table.
    DDX_Text(pDX, IDC_DATASHEET_TITLE, m_values.Title);
    DDX_Text(pDX, IDC_DATASHEET_TABLENAME, m_values.TableName);
    DDX_Text(pDX, IDC_DATASHEET_SQL, m_values.SQLStament);
    DDX_Text(pDX, IDC_DATASHEET_ORDERBY, m_values.OrderBy);
    DDX_Text(pDX, IDC_DATASHEET_DATAINPUTDLG, m_values.DataInputDlg);
    DDX_Text(pDX, IDC_DATASHEET_KEYFIELDLIST, m_values.KeyFieldList);
    // The int form of DDX_Text refuses text that is not a number and ends the exchange, which
    // keeps the dialog open on OK.
    DDX_Text(pDX, IDC_DATASHEET_MODULEID, m_values.ModuleID);
    DDX_Text(pDX, IDC_DATASHEET_REPORTLIST, m_values.ReportList);
    DDX_Text(pDX, IDC_DATASHEET_UNIQUEFIELD, m_values.UniqueField);
    DDX_Text(pDX, IDC_DATASHEET_PARENTFIELDLIST, m_values.ParentFieldList);
    DDX_Text(pDX, IDC_DATASHEET_TOTALFIELDLIST, m_values.TotalFieldList);
    DDX_Text(pDX, IDC_DATASHEET_TOTALRELATEID, m_values.TotalFieldList_RelateID);
}

BOOL CDataSheetSetupDlg::OnInitDialog()
{
    // The base call runs the first exchange, which attaches the labels and buttons and fills the
    // boxes.
    CDialog::OnInitDialog();
    TranslateDialog(this);
    return TRUE;
}
