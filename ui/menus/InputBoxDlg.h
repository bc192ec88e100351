// CInputBoxDlg: a small modal dialog (resource 3045) asking for one line of
// text under a prompt, hidden as a password unless the owner clears
// m_bHideText. On OK m_strValue holds the text typed.
#pragma once

#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Edit.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"

class CInputBoxDlg : public CDialog
{
public:
    explicit CInputBoxDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CStatic m_stPrompt;
    CEdit m_edValue;
    CString m_strValue;
    CButton m_btnOK;
    CButton m_btnCancel;
    CString m_strPrompt;
    BOOL m_bHideText = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
