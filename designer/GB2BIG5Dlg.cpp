#include "designer/GB2BIG5Dlg.h"

#include "platform/win/dlg/DataExchange.h"
#include "resources/designer/DesignerResource.h"

CGB2BIG5Dlg::CGB2BIG5Dlg(CWnd* pParent) : CDialog(IDD_GB2BIG5, pParent) {}

void CGB2BIG5Dlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GB2BIG5_SOURCE, m_editSource);
    DDX_Control(pDX, IDC_GB2BIG5_TARGET, m_editTarget);
    DDX_Text(pDX, IDC_GB2BIG5_SOURCE, m_strSource);
    DDX_Text(pDX, IDC_GB2BIG5_TARGET, m_strTarget);
}

BOOL CGB2BIG5Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both fields pick folders.
    m_editSource.ModifyFlags(0, FEC_FOLDER);
    m_editTarget.ModifyFlags(0, FEC_FOLDER);
    return TRUE;
}
