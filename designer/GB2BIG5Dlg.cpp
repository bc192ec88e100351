/*
 * Runs the dialog that asks for two folders, moving the paths between the edit fields and the two
 * string members through the data exchange.
 */
#include "designer/GB2BIG5Dlg.h"

#include "common/win/LanguageWin.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/designer/DesignerResource.h"

CGB2BIG5Dlg::CGB2BIG5Dlg(CWnd* pParent) : CDialog(IDD_GB2BIG5, pParent) {}

void CGB2BIG5Dlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GB2BIG5_SOURCE, m_editSource);
    DDX_Control(pDX, IDC_GB2BIG5_TARGET, m_editTarget);
    DDX_Control(pDX, IDC_GB2BIG5_SOURCE_LABEL, m_stSource);
    DDX_Control(pDX, IDC_GB2BIG5_TARGET_LABEL, m_stTarget);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_GB2BIG5_SOURCE, m_strSource);
    DDX_Text(pDX, IDC_GB2BIG5_TARGET, m_strTarget);
}

BOOL CGB2BIG5Dlg::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the control members to their
    // windows; the translation and the ModifyFlags calls below need those windows.
    CDialog::OnInitDialog();
    TranslateDialog(this);
    // Both fields pick folders.
    m_editSource.ModifyFlags(0, FEC_FOLDER);
    m_editTarget.ModifyFlags(0, FEC_FOLDER);
    return TRUE;
}
