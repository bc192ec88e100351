// CGB2BIG5Dlg: asks for the two folders of the GB2BIG5 tool, the folder
// whose templates are converted and the folder the converted ones go to.
#pragma once

#include "platform/win/ctrl/Button.h"
#include "platform/win/ctrl/Static.h"
#include "platform/win/dlg/Dialog.h"
#include "ui/controls/FileEditCtrl.h"

class CGB2BIG5Dlg : public CDialog
{
public:
    explicit CGB2BIG5Dlg(CWnd* pParent = nullptr);

    CFileEditCtrl m_editSource;
    CFileEditCtrl m_editTarget;
    CString m_strSource;
    CString m_strTarget;

private:
    // The labels and buttons, so that the dialog's texts are translated.
    CStatic m_stSource;
    CStatic m_stTarget;
    CButton m_btnOK;
    CButton m_btnCancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
