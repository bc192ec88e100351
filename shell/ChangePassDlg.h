// CChangePassDlg: the small dialog of "Change Password": the old password,
// the new one and its confirmation, in three password edits. It has no
// dialog resource; its eight controls are made from a table when it
// starts. The texts stay in the dialog object; the caller compares and
// stores them and clears them (Clear) when done.
#pragma once

#include "platform/win/gdi/Font.h"
#include "ui/dialogs/EBBaseDialog.h"

#include <memory>
#include <vector>

class CChangePassDlg : public CEBBaseDialog
{
    DECLARE_DYNAMIC(CChangePassDlg)
public:
    enum
    {
        IDC_OLDPASS_LABEL = 100,
        IDC_NEWPASS_LABEL = 101,
        IDC_CONFIRM_LABEL = 102,
        IDC_OLDPASS = 250,
        IDC_NEWPASS = 251,
        IDC_CONFIRM = 252,
    };

    // Every text empty; the template is 198 x 108 dialog units.
    CChangePassDlg();
    ~CChangePassDlg() override;

    BOOL OnInitDialog() override;
    void ShowData() override;
    void ReadData() override;
    // A confirmation that differs from the new password keeps the dialog
    // open (message 199) with the focus on the confirmation, its text
    // selected.
    BOOL CheckData() override;

    // Overwrites the three texts and empties them.
    void Clear();

    CString m_strOldPass;
    CString m_strNewPass;
    CString m_strConfirmPass;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

// Change Password's check and store for the logged-in employee: the
// confirmation must equal the new password (message 199), the old one must
// verify against the stored hash (message 211, also when the row cannot be
// read); then the new password's hash is stored and message 212 shown.
// TRUE when stored. No password is shown or kept.
BOOL ChangeUserPassword(const CString& strOldPass, const CString& strNewPass,
                        const CString& strConfirmPass);

// Change Password (157): the dialog, then ChangeUserPassword on OK; the
// typed texts are wiped afterwards. TRUE when the password was stored.
BOOL RunChangePassword(CWnd* pParent);
