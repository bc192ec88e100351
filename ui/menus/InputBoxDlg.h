// CInputBoxDlg: a small modal dialog (resource 3045) asking for one line of
// text under a prompt, hidden as a password unless the owner clears
// m_bHideText. On OK m_strValue holds the text typed.
#pragma once

#include "platform/win/dlg/Dialog.h"

class CInputBoxDlg : public CDialog
{
public:
    explicit CInputBoxDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strValue;
    CString m_strPrompt;
    BOOL m_bHideText = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
