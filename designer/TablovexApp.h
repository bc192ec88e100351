// CTablovexApp: the report designer's application object. It reads the
// designer's own arguments (template path, "-o" or "-n", then the
// connection values), keeps them for every new or opened template, builds
// the main frame and its one document template, and applies the skin.
#pragma once

#include "common/app/DBWinApp.h"

#include <vector>

// The environment variable naming the descriptor of the pipe through which
// the designer launcher hands the server password to the designer alone:
// read once at start-up, then the descriptor is closed and the variable
// removed.
inline constexpr const char* kServerPwdFdEnvVar = "TABLOVEX_SERVER_PWD_FD";

class CTablovexApp : public CDBWinApp
{
public:
    CTablovexApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Reads the arguments after the template path (n = 1 when there is
    // one, else 0): TRUE for a new template, FALSE to open the template.
    BOOL ParseDesignerArgs(int n);
    // The same over a given argument list (argument 0 is the program).
    BOOL ParseDesignerArgs(int n, const std::vector<CString>& args);
    // Stores the skin number in the settings file and applies it.
    void ApplySkin(int nSkin);

    CString GetTemplatePath() const { return m_strTemplatePath; }
    void SetTemplatePath(const CString& str) { m_strTemplatePath = str; }
    CString GetArgDBType() const { return m_strDBType; }
    CString GetArgServerName() const { return m_strServerName; }
    CString GetArgServerAcc() const { return m_strServerAcc; }
    CString GetArgServerPwd() const { return m_strServerPwd; }
    CString GetArgDBName() const { return m_strDBName; }

    // Reads the server password from the pipe the environment names (at
    // most 4096 bytes, to its end), closes the pipe and removes the name.
    void TakeServerPwdFromPipe();
    // Wipes the password of the start-up and every open template's copy of
    // it: once a template is connected nothing needs it any longer.
    void ForgetServerPwd();

    afx_msg void OnHelpContent();
    afx_msg void OnAppAbout();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strTemplatePath;
    CString m_strDBType;
    CString m_strServerName;
    CString m_strServerAcc;
    CString m_strServerPwd;
    CString m_strDBName;
};

// The running designer, or null.
CTablovexApp* GetTablovexApp();
