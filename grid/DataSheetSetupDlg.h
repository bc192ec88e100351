// CDataSheetSetupDlg: the "Datasheet Properties" dialog (resource 11): the
// values of one data sheet, a row of _vqys_DataSheetList. The data-sheet
// list and the designable grids show it over a row they have read; the
// title is shown only, as neither writes it back.
//
//     CDataSheetSetupDlg dlg(pParent);
//     dlg.m_values.Title = strTitle;
//     CADORecordset rs;
//     if (rs.Open(strSelectTheRow) && !rs.IsEOF()) dlg.LoadFromRecord(rs);
//     if (dlg.DoModal() == IDOK) dlg.SaveToRecord(rs);
#pragma once

#include "platform/base/String.h"
#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

#include <array>

class CADORecordset;

// The table of the data sheets (and of the designable grids' designs).
inline constexpr const char* kDataSheetTable = "_vqys_DataSheetList";

// One data sheet's values; texts empty and ModuleID 0 to start with.
struct CDataSheetValues
{
    CString Title;
    CString TableName;
    CString SQLStament;
    CString OrderBy;
    CString DataInputDlg;
    CString KeyFieldList;
    int ModuleID = 0;
    CString ReportList;
    CString UniqueField;
    CString ParentFieldList;
    CString TotalFieldList;
    CString TotalFieldList_RelateID;
};

class CDataSheetSetupDlg : public CDialog
{
public:
    enum
    {
        IDD = 11
    };
    explicit CDataSheetSetupDlg(CWnd* pParent = nullptr);

    // Reads the twelve columns of the recordset's current row (a NULL reads
    // as empty or 0).
    void LoadFromRecord(CADORecordset& rs);
    // Writes every column but Title into the recordset's current row
    // (ModuleID as a 16-bit integer) and updates it. FALSE when the update
    // failed (after the recordset's message).
    BOOL SaveToRecord(CADORecordset& rs) const;

    // The values shown, then the values typed once OK was pressed.
    CDataSheetValues m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::array<CStatic, 12> m_labels;
    CButton m_btnOK;
    CButton m_btnCancel;
};
