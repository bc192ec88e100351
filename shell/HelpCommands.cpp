// The Help menu's commands.
#include "shell/HelpCommands.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "platform/base/CommandLineInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/win/dlg/DialogSkin.h"
#include "shell/AboutDlg.h"
#include "shell/AddTestDataDlg.h"
#include "shell/NewVersionChecker.h"
#include "shell/TipDlg.h"

void RunAboutBox()
{
    AfxDialogSkin skin;
    // The skin is global to the dialogs, so it is saved, switched off for this modal dialog and
    // put back afterwards. The restore must stay after DoModal, which returns only when the box is
    // closed.
    const BOOL bSkinned = AfxGetDialogSkin(&skin);
    AfxSetDialogSkin(nullptr);
    CAboutDlg dlg;
    dlg.DoModal();
    if (bSkinned) AfxSetDialogSkin(&skin);
}

void RunTipOfTheDay()
{
    CTipDlg dlg;
    dlg.DoModal();
}

void ShowTipAtStartupIfWanted(const CCommandLineInfo& cmdInfo)
{
    // Returning before the dialog is constructed means that such a start does not use up a tip.
    if (!cmdInfo.m_bShowSplash) return;
    CTipDlg dlg;
    if (dlg.m_bStartup) dlg.DoModal();
}

void RunCheckNewVersion()
{
    CNewVersionChecker checker(GetUpdateURL(), GetUpdateSection());
    const int nResult = checker.Check();
    ShowCheckResult(nResult, checker.GetReason());
}

void RunCheckNewVersionOnStart()
{
    CDBWinApp* pApp = GetDBApp();
    // A missing entry reads as 0, so the check at start-up is off until the option is set.
    if (!pApp || pApp->GetIniFile().GetInt("Options", "CheckNewVersion", 0) == 0) return;
    CNewVersionChecker checker(GetUpdateURL(), GetUpdateSection());
    checker.Check();
}

void RunProductInfo(unsigned nMissingTextId)
{
    const CString strPath = GetLangPath() + "UI/index.swf";
    if (!FileExists(strPath))
    {
        // The loaded text is itself the key for TranslateText.
        CString strText;
        strText.LoadString(nMissingTextId);
        AfxMessageBox(TranslateText(strText));
        return;
    }
    CProductInfoDlg dlg;
    dlg.SetMovie(strPath);
    dlg.DoModal();
}

void RunAddTestData()
{
    CAddTestDataDlg dlg;
    dlg.DoModal();
}
