#include "ui/menus/InputBoxDlg.h"

#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

CInputBoxDlg::CInputBoxDlg(CWnd* pParent) : CDialog(IDD_INPUTBOX, pParent) {}

void CInputBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INPUT_PROMPT, m_stPrompt);
    DDX_Control(pDX, IDC_INPUT_EDIT, m_edValue);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Text(pDX, IDC_INPUT_EDIT, m_strValue);
}

BOOL CInputBoxDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_stPrompt.SetWindowText(m_strPrompt);
    // The edit reads its style when it draws and takes input, so the
    // password form follows the change at once.
    if (m_bHideText)
        m_edValue.ModifyStyle(0, ES_PASSWORD);
    else
        m_edValue.ModifyStyle(ES_PASSWORD, 0);
    m_edValue.SetWindowText(m_strValue);
    TranslateDialog(this);
    GotoDlgCtrl(&m_edValue);
    return FALSE; // the focus was set above: keep it there
}
