// The language manager: every text a program shows passes through
// TranslateText, which looks it up in the file of the chosen language.
//
// The programs' own texts are English. A language file is a settings file
// (CIniFile, UTF-8) at
//     <program folder><root><chs|cht|eng>/vq_<chs|cht|eng>.ini
// whose section "String" maps the English text, exactly as the program holds
// it (with "&" marks and "%s" placeholders), to its translation. The root is
// "Langs/" in Fabrikon and "RptLangs/" in Tablovex.
//
// Languages are named by code page: 936 Simplified Chinese, 950 Traditional
// Chinese, 437 English (any other code page uses the English files). The
// choice is kept in the profile, section "Langs", entry "CurLang".
//
// There is one language table per program (GetLangTable). Only the UI
// thread uses it.
#pragma once

#include "common/GbToBig5.h"
#include "common/IniFile.h"
#include "platform/base/String.h"

// The window layer's menu handle (the same declaration as its own), so that
// this windowless library can name menus without linking windows.
struct HMENU__;
using HMENU = HMENU__*;

class CLanguageTable;

// The window half of the language manager. This library has no windows;
// common/win installs these (InstallLanguageWindowHooks) before Init.
struct CLanguageWindowHooks
{
    // Called by Init once the table holds its arguments: puts TranslateText
    // behind the framework's own texts (message box buttons and the like).
    void (*pfnOnInit)() = nullptr;
    // Rebuilds the main window's menu; its result is TranslateFrameMenu's.
    int (*pfnTranslateFrameMenu)(CLanguageTable& table, int nOldCodePage,
                                 int nNewCodePage) = nullptr;
};

class CLanguageTable
{
public:
    // English, root "Langs/", nothing loaded.
    CLanguageTable();
    virtual ~CLanguageTable() = default;
    CLanguageTable(const CLanguageTable&) = delete;
    CLanguageTable& operator=(const CLanguageTable&) = delete;

    // Stores the root, the code page of the program's own texts and the
    // menu resource, then switches to the language saved in the profile (or,
    // when none was saved, the one of the user's locale). The conversion
    // tables are part of the program, so this cannot fail: returns TRUE.
    BOOL Init(LPCTSTR pszLangRoot, int nSourceCodePage, UINT nMenuResource, BOOL bWide);

    // Switches to the language of the code page when its file exists (the
    // file built from the folders, or pszLangFile when one is given):
    // replaces the translations by those of the file, saves the code page in the
    // profile and, when the code page changed and bNotify is set, rebuilds
    // the main window's menu (TranslateFrameMenu). A missing file changes
    // nothing. A file that exists but cannot be read leaves every text in
    // English while the code page changes.
    void SetLanguage(int nCodePage, BOOL bNotify, LPCTSTR pszLangFile = nullptr);

    // Rebuilds the main window's menu for the new language through the
    // window half; the result of that rebuild, 0 when there is no main
    // window or no window half.
    virtual int TranslateFrameMenu(int nOldCodePage, int nNewCodePage);

    // Translates every item of the menu and of its submenus in place (a
    // separator or an item without text is left alone); an item whose
    // translation differs becomes a text item with the same command and its
    // submenu. FALSE when an item cannot be changed: the translation stops
    // there. Defined in common/win, which the callers with menus link.
    BOOL TranslateMenu(HMENU hMenu);

    // Installs the window half; every member null removes it.
    static void SetWindowHooks(const CLanguageWindowHooks& hooks);

    // The translation of a text from section "String", or the text itself
    // when there is no translation or it is empty.
    CString GetString(LPCTSTR pszText);

    int GetCurCodePage() const { return m_nCurCodePage; }
    int GetSourceCodePage() const { return m_nSourceCodePage; }
    const CString& GetLangRoot() const { return m_strLangRoot; }
    // "chs/", "cht/" or "eng/"; empty before a language file was found.
    const CString& GetLangSubFolder() const { return m_strLangSubFolder; }
    const CString& GetLangFileName() const { return m_strLangFileName; }
    // The Simplified-to-Traditional character table of ConvertGBToBig5.
    std::span<const CGbToBig5Pair> GetGBToBig5Table() const { return GetGbToBig5Pairs(); }
    UINT GetMenuResource() const { return m_nMenuResource; }
    // Whether the last language file read could be opened.
    BOOL IsLoaded() const { return m_bLoaded; }

private:
    // The code page of the user's locale: 936 for Simplified Chinese, 950
    // for other Chinese, 437 otherwise.
    static int LocaleCodePage();

    int m_nSourceCodePage = 437;
    int m_nCurCodePage = 437;
    CString m_strLangRoot;
    CString m_strLangSubFolder;
    CString m_strLangFileName;
    CIniFile m_langFile;
    BOOL m_bLoaded = FALSE;
    UINT m_nMenuResource = 0;
    BOOL m_bWide = FALSE;
};

// The program's one language table.
CLanguageTable& GetLangTable();

// The variable in which a program passes the language it shows (its code
// page, "936") to a program it starts, so that both speak the same one.
inline constexpr const char* kLanguageEnvVar = "FABRIKON_LANG";
// The code page passed on in kLanguageEnvVar when it names one of the
// three languages; -1 without one.
int GetPassedOnCodePage();

// The translation of the text in the current language; the text itself for
// an empty text, a text the file lacks, or when no language file could be
// read. English has a file of its own, like the other languages.
CString TranslateText(LPCTSTR pszText);

// The name a user sees for a work-procedure code. "AllWP", the code stored
// for goods past every procedure (and the row of that code), is a stored
// value, never a word: it is shown as its translation ("All Procedures");
// every other code is shown as it is.
CString WorkProcedureName(LPCTSTR pszCode);

// The word key of a page's state as a list shows it (to be translated):
// "1" Checked, "-1" Stoped, "0" ToCheck, "2" Finished; null for any other
// text.
const char* PageStateKey(const CString& strValue);

// The folder of the current language with a trailing '/': program folder,
// root and sub-folder ("…/Langs/chs/").
CString GetLangPath();

// The interface font's face for the current language.
CString GetLangFontName();
