#include "ui/menus/InputBoxDlg.h"

#include "common/win/LanguageWin.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/DataExchange.h"
#include "resources/ui/UiResource.h"

CInputBoxDlg::CInputBoxDlg(CWnd* pParent) : CDialog(IDD_INPUTBOX, pParent) {}

void CInputBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INPUT_EDIT, m_strValue);
}

BOOL CInputBoxDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_INPUT_PROMPT, m_strPrompt);
    if (CWnd* pEdit = GetDlgItem(IDC_INPUT_EDIT))
    {
        if (m_bHideText)
            pEdit->ModifyStyle(0, ES_PASSWORD);
        else
            pEdit->ModifyStyle(ES_PASSWORD, 0);
        pEdit->SetWindowText(m_strValue);
        TranslateDialog(this);
        GotoDlgCtrl(pEdit);
    }
    else
        TranslateDialog(this);
    return TRUE;
}
