// The Field Info dialog.
#include "grid/FieldInfoDlg.h"

#include "common/win/LanguageWin.h"
#include "grid/DLGrid.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

// Keeps a reference to the store, not a copy, so the store must live as long as the dialog. The
// row is read here, which lets HasRow and GetRow answer before DoModal.
CFieldInfoDlg::CFieldInfoDlg(const CGridLayoutStore& store, int nPos, CWnd* pParent)
    : CDialog(IDD_FIELDINFO, pParent), m_store(store), m_nPos(nPos)
{
    m_bFound = m_store.ReadRow(m_nPos, m_row);
}

void CFieldInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < static_cast<int>(m_labels.size()); ++i)
        DDX_Control(pDX, IDC_FIELDINFO_LABEL1 + i, m_labels[i]);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_FIELDINFO_SORTINDEX, m_row.SortIndex);
    DDX_Text(pDX, IDC_FIELDINFO_NAME, m_row.FieldName);
    DDX_Text(pDX, IDC_FIELDINFO_CAPTION, m_row.FieldCaption);
    DDX_Text(pDX, IDC_FIELDINFO_TYPE, m_row.FieldType);
    DDX_Text(pDX, IDC_FIELDINFO_WIDTH, m_row.FieldWidth);
    // A DDV check must directly follow the DDX line of its own box, since it reports on the box
    // exchanged last.
    DDV_MinMaxInt(pDX, m_row.FieldWidth, 0, CDLGrid::kMaxColumnWidth);
    DDX_Text(pDX, IDC_FIELDINFO_FORMAT, m_row.FieldFormat);
    DDX_Text(pDX, IDC_FIELDINFO_FULLNAME, m_row.FullFieldName);
    DDX_Text(pDX, IDC_FIELDINFO_VISIBLE, m_row.IsVisible);
    DDX_Text(pDX, IDC_FIELDINFO_EDITABLE, m_row.IsEditable);
    DDX_Text(pDX, IDC_FIELDINFO_EDITTYPE, m_row.EditType);
    DDX_Text(pDX, IDC_FIELDINFO_POPUPWND, m_row.ExtPopupWnd);
    DDX_Text(pDX, IDC_FIELDINFO_TABLENAME, m_row.TableName);
}

BOOL CFieldInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateDialog(this);
    return TRUE;
}

void CFieldInfoDlg::OnOK()
{
    // Stops here when a box does not convert or the width is out of range, with nothing written.
    if (!UpdateData(TRUE)) return;
    // The row is found by m_nPos and not by the SortIndex box, so typing another position there
    // does not redirect the write.
    if (!m_store.UpdateField(m_nPos, m_row)) return;
    // Ends the dialog directly because the exchange has already run; CDialog::OnOK would repeat
    // it.
    EndDialog(IDOK);
}
