// The version check: download, compare, ask, open.
#include "shell/NewVersionChecker.h"

#include "common/IniFile.h"
#include "common/LanguageTable.h"
#include "common/Shell.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/base/WaitCursor.h"
#include "platform/win/res/Resource.h"
#include "shell/FileVersion.h"
#include "shell/HttpClient.h"

#include <cctype>
#include <cstdlib>

// Only stores the address and the section; the network is not touched until Check is called.
CNewVersionChecker::CNewVersionChecker(const CString& strUpdateURL, const CString& strSection)
    : m_strUpdateURL(strUpdateURL), m_strSection(strSection)
{
}

// Works by characters and stops at the first that does not fit: " 3.61" gives 3 and 6, so 36; "3."
// gives 30; ".5" gives 5; "abc" and "-3" give 0.
int ParseVersionTenths(const CString& strText)
{
    const char* p = strText.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    long nWhole = 0;
    bool bDigits = false;
    for (; std::isdigit(static_cast<unsigned char>(*p)) && nWhole < 100000000; ++p)
    {
        nWhole = nWhole * 10 + (*p - '0');
        bDigits = true;
    }
    int nTenth = 0;
    // Only the one digit after the point is read, which is what cuts the number without rounding.
    if (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1]))) nTenth = p[1] - '0';
    if (!bDigits && nTenth == 0) return 0;
    return static_cast<int>(nWhole * 10 + nTenth);
}

// The build counts only between equal versions: 37 build 1 beats 36 build 900, 36 build 901 beats
// 36 build 900, but 35 build 999 does not beat 36 build 1.
BOOL IsNewerVersion(int nNewTenths, UINT nNewBuild, int nCurTenths, UINT nCurBuild)
{
    return nCurTenths < nNewTenths || (nNewTenths >= nCurTenths && nNewBuild > nCurBuild);
}

CString FormatNewVersionPrompt(int nNewTenths, UINT nNewBuild, int nCurTenths, UINT nCurBuild)
{
    CString strPattern;
    // The first Format joins the three translated lines; the placeholders inside the first line
    // survive it and are filled by the second. A translation must therefore keep %.1f, %u, %.1f,
    // %u in this order, and a percent sign in another line would be taken for a placeholder.
    strPattern.Format(
        "%s\n%s\n%s",
        TranslateText("It have the newer version(V%.1f%u)[Version V%.1f%u is using now]")
            .GetString(),
        TranslateText("After download the new software, please exit the system first, then run "
                      "the exe file to reinstall the software.")
            .GetString(),
        TranslateText("Download the new version right now?").GetString());
    CString strPrompt;
    strPrompt.Format(strPattern, nNewTenths / 10.0, nNewBuild, nCurTenths / 10.0, nCurBuild);
    return strPrompt;
}

void GetRunningVersion(int& nTenths, UINT& nBuild)
{
    // Set first, so that a failed read returns 0 and 0. A file version of 3, 6, 5 gives 36 tenths
    // and build 5.
    nTenths = 0;
    nBuild = 0;
    char szPath[1024] = "";
    GetModuleFileName(nullptr, szPath, sizeof szPath);
    CFileVersion version;
    int nMajor = 0, nMinor = 0, nThird = 0;
    if (!version.GetFileVersion(szPath, 3, nMajor, nMinor, nThird)) return;
    nTenths = nMajor * 10 + nMinor;
    nBuild = static_cast<UINT>(nThird);
}

CString GetUpdateSection()
{
    CString str;
    str.Format("%s%s", "Mirolan", "PRO");
    return str;
}

// Without the application object or the key the address is empty, which Check answers with
// NEW_VERSION_FAILED before any download.
CString GetUpdateURL()
{
    CDBWinApp* pApp = GetDBApp();
    if (!pApp) return CString();
    return pApp->GetIniFile().GetString("Options", "UpdateURL", "");
}

int CNewVersionChecker::Check()
{
    CWaitCursor wait;
    // Cleared first, so that a reason from an earlier check is not reported again.
    m_strReason.Empty();
    if (m_strUpdateURL.IsEmpty()) return NEW_VERSION_FAILED;

    CString strBody;
    {
        CHttpClient client;
        client.SetReceiveTimeout(m_dwTimeout);
        client.SetCaFile(m_strCaFile);
        if (!client.Download(m_strUpdateURL, strBody, "New Version Checker", nullptr))
        {
            // The server answered, with more than an update file can be.
            if (!client.IsAnswerTooLarge()) return NEW_VERSION_FAILED;
            m_strReason = client.GetLastError();
            return NEW_VERSION_NONE;
        }
    }

    // The update file is read where it arrived, in memory.
    CIniFile ini;
    ini.ReadText(strBody);
    const int nNewTenths = ParseVersionTenths(ini.GetValue(m_strSection, "Version"));
    // The check goes on after this: 0 tenths is below a running version such as 36, so the
    // comparison ends it with NEW_VERSION_NONE and the reason is kept for ShowCheckResult.
    if (nNewTenths == 0) m_strReason = "The answer holds no version.";
    const CString strDownload = ini.GetValue(m_strSection, "download").Trim();
    // A missing or non-numeric build counts as 0.
    const UINT nNewBuild =
        static_cast<UINT>(std::strtol(ini.GetValue(m_strSection, "Build"), nullptr, 10));

    int nCurTenths = 0;
    UINT nCurBuild = 0;
    GetRunningVersion(nCurTenths, nCurBuild);
    if (!IsNewerVersion(nNewTenths, nNewBuild, nCurTenths, nCurBuild)) return NEW_VERSION_NONE;

    CString strPrompt = FormatNewVersionPrompt(nNewTenths, nNewBuild, nCurTenths, nCurBuild);
    // Only an https:// address is offered and opened; it is shown so the
    // user sees where it leads.
    CString strLower = strDownload;
    strLower.MakeLower();
    const bool bSafeAddress = strLower.Left(8) == "https://";
    if (bSafeAddress) strPrompt += "\n" + strDownload;
    if (AfxMessageBox(strPrompt, MB_YESNO) != IDYES) return NEW_VERSION_DECLINED;
    if (!bSafeAddress || !ShellOpen(strDownload)) return NEW_VERSION_DECLINED;
    return NEW_VERSION_OPENED;
}

void ShowCheckResult(int nResult, const CString& strReason)
{
    // The reason is used only with NEW_VERSION_NONE; the other results ignore it. Returning here
    // prevents a second box from the switch.
    if (nResult == NEW_VERSION_NONE && !strReason.IsEmpty())
    {
        AfxMessageBox(TranslateText("It have no new version on net. You are running ther newest "
                                    "version.") +
                          "\n" + TranslateText(strReason),
                      MB_OK);
        return;
    }
    switch (nResult)
    {
    case NEW_VERSION_FAILED:
        AfxMessageBox(TranslateText("Internet connect failure. Please check it."), MB_OK);
        break;
    case NEW_VERSION_NONE:
        AfxMessageBox(TranslateText("It have no new version on net. You are running ther newest "
                                    "version."),
                      MB_OK);
        break;
    case NEW_VERSION_DECLINED:
        AfxMessageBox(TranslateText("It have the newer version, but you don't download."), MB_OK);
        break;
    case NEW_VERSION_OPENED:
        AfxMessageBox(TranslateText("It have new verison on net. You success to download it."),
                      MB_OK);
        break;
    default:
        break;
    }
}
