// CAccountDlg: the dialog through which the user names an account and logs
// in to it. The account commands show it to open, create and delete an
// account, and the import of another account shows it to pick the source.
//
// It collects seven texts, checks that the account name and the user name
// are not empty and hands the values back; the caller does every database
// operation itself, and once the account opened has the dialog remember
// the connection values in section "Login" of the program's settings file
// (so a file that fails to open never becomes the proposed account). The
// dialog never opens a connection, and neither password is ever written
// anywhere.
//
// Every account it yields is a file account: DBType is "ACCESS" in every
// mode. The connection group (type list, server or folder, server login) is
// made and kept hidden, so that the values and the settings file follow the
// same rules as for a server account.
#pragma once

#include "platform/base/Collections.h"
#include "platform/win/gdi/Font.h"
#include "ui/dialogs/EBBaseDialog.h"

#include <memory>
#include <vector>

class CButton;
class CComboBox;
class CEdit;
class CFileEditCtrl;
class CStatic;

class CAccountDlg : public CEBBaseDialog
{
    DECLARE_DYNAMIC(CAccountDlg)
public:
    // What the dialog is shown for; the number is the mode.
    enum Mode
    {
        kOpen = 0,
        kCreate = 1,
        kDelete = 2,
        kSetup = 3, // has no caller
        kSelectSource = 4,
    };

    // The control ids.
    enum
    {
        IDC_DBTYPE_LABEL = 106,
        IDC_DBTYPE = 1200,
        IDC_SERVER_LABEL = 100,
        IDC_SERVER = 250,
        IDC_SERVERACC_LABEL = 101,
        IDC_SERVERACC = 251,
        IDC_SERVERPASS_LABEL = 102,
        IDC_SERVERPASS = 252,
        IDC_DBNAME_LABEL = 103,
        IDC_DBNAME = 253,
        IDC_BROWSE = 257,
        IDC_USERNAME_LABEL = 104,
        IDC_USERNAME = 254,
        IDC_USERPASS_LABEL = 105,
        IDC_USERPASS = 255,
        IDC_OK = 700,
        IDC_CANCEL = 701,
    };

    // All values empty, mode 0, no names; the template is 210 x 130 dialog
    // units at 167, 96.
    CAccountDlg();
    ~CAccountDlg() override;

    BOOL OnInitDialog() override;
    // The two empty-field checks (each keeps the dialog open with the focus
    // in that field), "".edb" for a new account whose file name holds no '.', then the
    // base's OK. A later showing of the same dialog keeps the values.
    void OnOK() override;
    // Writes the values to section "Login" of the settings file (not in
    // mode 4; never a password): the caller's account opened with them.
    void RememberLogin() const;
    void ShowData() override;
    void ReadData() override;

    // The translated title of a mode ("Open Account" for an unknown one).
    static CString ModeTitle(int nMode);
    // The name Create New Account proposes for a file account: in the folder
    // of strPath (none when it has no folder), the translated "Account"
    // with the first two-digit number from 01 whose ".edb" file does not
    // exist yet, so the proposal never names an account that is there.
    static CString ProposeNewAccountName(const CString& strPath);

    int m_nMode = kOpen;
    CString m_strDBType;
    CString m_strServerName;
    CString m_strServerAcc;
    CString m_strServerPass;
    CString m_strDBName;
    CString m_strUserName;
    CString m_strUserPass;
    // The names offered by the account-name drop-down, in list order.
    CStringArray m_arrDBName;

protected:
    afx_msg void OnDBTypeChange();
    afx_msg void OnBrowse();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CreateControls();
    void ApplyMode();
    void FillNameList();
    // The settings file's value of section "Login"; empty without one.
    static CString ReadLogin(const CString& strKey);
    static void WriteLogin(const CString& strKey, const CString& strValue);

    // Set by OK: a showing after it keeps the values instead of reading
    // the settings file.
    BOOL m_bConfirmed = FALSE;
    CFont m_font;
    std::vector<std::unique_ptr<CStatic>> m_labels;
    std::unique_ptr<CComboBox> m_pDBType;
    std::unique_ptr<CFileEditCtrl> m_pServer;
    std::unique_ptr<CEdit> m_pServerAcc;
    std::unique_ptr<CEdit> m_pServerPass;
    std::unique_ptr<CComboBox> m_pDBName;
    std::unique_ptr<CButton> m_pBrowse;
    std::unique_ptr<CEdit> m_pUserName;
    std::unique_ptr<CEdit> m_pUserPass;
    std::unique_ptr<CButton> m_pOK;
    std::unique_ptr<CButton> m_pCancel;
};
