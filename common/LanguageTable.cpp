// The language manager.
#include "common/LanguageTable.h"

#include "common/Paths.h"
#include "platform/base/WinApp.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const char kProfileSection[] = "Langs";
const char kProfileEntry[] = "CurLang";
const char kStringSection[] = "String";

// A saved value below this means nothing was saved; above kMaxSavedCodePage
// it is not a code page the programs know.
constexpr int kMinSavedCodePage = 50;
constexpr int kMaxSavedCodePage = 2000;

CLanguageWindowHooks g_windowHooks;

// String-table texts in the interface language.
CString TranslateStringResource(const CString& strPiece)
{
    return TranslateText(strPiece);
}

} // namespace

CLanguageTable::CLanguageTable() : m_strLangRoot("Langs/") {}

int CLanguageTable::LocaleCodePage()
{
    const char* pszLocale = nullptr;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        pszLocale = std::getenv(var);
        if (pszLocale && *pszLocale) break;
    }
    if (!pszLocale || std::strncmp(pszLocale, "zh", 2) != 0) return 437;
    if (std::strncmp(pszLocale, "zh_CN", 5) == 0 || std::strncmp(pszLocale, "zh_SG", 5) == 0)
        return 936;
    return 950;
}

BOOL CLanguageTable::Init(LPCTSTR pszLangRoot, int nSourceCodePage, UINT nMenuResource, BOOL bWide)
{
    m_strLangRoot = pszLangRoot;
    m_nSourceCodePage = nSourceCodePage;
    m_nCurCodePage = nSourceCodePage;
    m_nMenuResource = nMenuResource;
    m_bWide = bWide;
    if (g_windowHooks.pfnOnInit) g_windowHooks.pfnOnInit();

    int nCodePage = -1;
    if (CWinApp* pApp = AfxGetApp())
        nCodePage = static_cast<int>(pApp->GetProfileInt(kProfileSection, kProfileEntry, -1));
    if (nCodePage < kMinSavedCodePage)
        nCodePage = LocaleCodePage();
    else if (nCodePage > kMaxSavedCodePage)
        nCodePage = 437;
    SetLanguage(nCodePage, FALSE);
    return TRUE;
}

void CLanguageTable::SetLanguage(int nCodePage, BOOL bNotify, LPCTSTR pszLangFile)
{
    CString strSub, strFile;
    if (nCodePage == 936)
        strSub = "chs/", strFile = "vq_chs.ini";
    else if (nCodePage == 950)
        strSub = "cht/", strFile = "vq_cht.ini";
    else
        strSub = "eng/", strFile = "vq_eng.ini";

    CString strPath = (pszLangFile && *pszLangFile)
                          ? CString(pszLangFile)
                          : GetProgramFolder() + m_strLangRoot + strSub + strFile;
    if (!FileExists(strPath)) return;

    int nOldCodePage = m_nCurCodePage;
    m_nCurCodePage = nCodePage;
    m_strLangSubFolder = strSub;
    m_strLangFileName = strFile;
    // The new file's translations only: English reads its file too, so a key
    // the earlier file alone had would show Chinese in the English interface
    // (or Simplified characters in the Traditional one).
    m_langFile = CIniFile();
    m_bLoaded = m_langFile.Open(strPath, m_bWide);
    AfxSetStringResourceFilter(&TranslateStringResource);

    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileInt(kProfileSection, kProfileEntry, m_nCurCodePage);

    if (bNotify && m_nCurCodePage != nOldCodePage) TranslateFrameMenu(nOldCodePage, m_nCurCodePage);
}

int CLanguageTable::TranslateFrameMenu(int nOldCodePage, int nNewCodePage)
{
    if (!g_windowHooks.pfnTranslateFrameMenu) return 0;
    return g_windowHooks.pfnTranslateFrameMenu(*this, nOldCodePage, nNewCodePage);
}

void CLanguageTable::SetWindowHooks(const CLanguageWindowHooks& hooks)
{
    g_windowHooks = hooks;
}

CString CLanguageTable::GetString(LPCTSTR pszText)
{
    CString strValue = m_langFile.GetString(kStringSection, pszText, "");
    return strValue.IsEmpty() ? CString(pszText) : strValue;
}

CLanguageTable& GetLangTable()
{
    static CLanguageTable table;
    return table;
}

CString TranslateText(LPCTSTR pszText)
{
    if (!pszText || !*pszText) return CString(pszText);
    // The English file is read too: the programs' own texts include Chinese
    // captions and programmer names (EmplCode) that English shows in words.
    CLanguageTable& table = GetLangTable();
    if (!table.IsLoaded()) return CString(pszText);
    return table.GetString(pszText);
}

CString WorkProcedureName(LPCTSTR pszCode)
{
    if (pszCode && std::strcmp(pszCode, "AllWP") == 0) return TranslateText("AllWP");
    return CString(pszCode);
}

const char* PageStateKey(const CString& strValue)
{
    if (strValue == "1") return "Checked";
    if (strValue == "-1") return "Stoped";
    if (strValue == "0") return "ToCheck";
    if (strValue == "2") return "Finished";
    return nullptr;
}

int GetPassedOnCodePage()
{
    const char* psz = std::getenv(kLanguageEnvVar);
    if (!psz) return -1;
    for (int nCodePage : {936, 950, 437})
        if (std::strcmp(psz, std::to_string(nCodePage).c_str()) == 0) return nCodePage;
    return -1;
}

CString GetLangPath()
{
    CLanguageTable& table = GetLangTable();
    return GetProgramFolder() + table.GetLangRoot() + table.GetLangSubFolder();
}

CString GetLangFontName()
{
    // The interface's sans in each language, by the names the font system
    // maps to it; Traditional Chinese keeps its own glyph shapes.
    switch (GetLangTable().GetCurCodePage())
    {
    case 936:
        return "微软雅黑";
    case 437:
        return "MS Shell Dlg";
    default:
        return "Noto Sans CJK TC";
    }
}
