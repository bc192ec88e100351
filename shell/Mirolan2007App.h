// CMirolan2007App: the application object of Fabrikon, the main program.
// Its start-up reads the last account's settings (CDBWinApp), starts the
// language and the skin, registers the one document template (frame
// CMainFrame, view the main page), runs the command line (an account file
// named there becomes the current account), shows the main window and
// sends it "Open Account". CMirolan2007Doc is the template's document; it
// holds no data.
#pragma once

#include "common/app/DBWinApp.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/win/docview/Document.h"

class CMirolan2007Doc : public CDocument
{
    DECLARE_DYNCREATE(CMirolan2007Doc)
};

// The command line of the main program: only '-' starts a flag, since on
// this system '/' starts an absolute path.
void ParseMainCommandLine(CCommandLineInfo& cmdInfo);

class CMirolan2007App : public CDBWinApp
{
public:
    CMirolan2007App();

    BOOL InitInstance() override;
    // The settings are stored; the status is not 0 when the start failed on
    // the account file named on the command line.
    int ExitInstance() override;

    // Stores the skin number (section "Options", key "Skin") and applies
    // it: 0 or less no skin, 1 the built-in skin, 2 and up the skin files.
    void LoadSkinSetting(int nSkin);
    // Makes the account file named on the command line the current Jet
    // account: its full path in "ACCESS_DBName", an empty
    // "ACCESS_ServerName", and the type "ACCESS". Nothing for an empty name.
    void UseCommandLineAccount(const CString& strPath);
    // With no account configured, proposes the sample account in the
    // per-user data folder with the user "admin"; a configured sample copy
    // in the settings folder is moved there and the setting follows.
    void ProposeSampleAccount();
    // The tip of the day at start-up, over the shown main window, when the
    // command line does not ask for no logo and its start-up switch is on.
    void ShowTipAtStartup(const CCommandLineInfo& cmdInfo);

    afx_msg void OnHelpContent();
    // The About box (57664), without the dialog skin while it is shown.
    afx_msg void OnAppAbout();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Not 0 when the start failed on the command line's account file: the
    // program's exit status.
    int m_nExitStatus = 0;
};
