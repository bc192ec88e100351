// Skins: the look of the main window and of dialogs.
#include "common/win/Skin.h"

#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "common/app/DBWinApp.h"
#include "platform/base/MessageBox.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/WinApi.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

namespace
{

// The system colours by name, as skin files write them.
struct ColorName
{
    const char* pszName;
    int nIndex;
};
// ParseSkin skips a key that is not in this table before it looks at the value.
constexpr ColorName kColorNames[] = {
    {"ScrollBar", COLOR_SCROLLBAR},
    {"Background", COLOR_BACKGROUND},
    {"ActiveCaption", COLOR_ACTIVECAPTION},
    {"InactiveCaption", COLOR_INACTIVECAPTION},
    {"Menu", COLOR_MENU},
    {"Window", COLOR_WINDOW},
    {"WindowFrame", COLOR_WINDOWFRAME},
    {"MenuText", COLOR_MENUTEXT},
    {"WindowText", COLOR_WINDOWTEXT},
    {"CaptionText", COLOR_CAPTIONTEXT},
    {"ActiveBorder", COLOR_ACTIVEBORDER},
    {"InactiveBorder", COLOR_INACTIVEBORDER},
    {"AppWorkspace", COLOR_APPWORKSPACE},
    {"Highlight", COLOR_HIGHLIGHT},
    {"HighlightText", COLOR_HIGHLIGHTTEXT},
    {"BtnFace", COLOR_BTNFACE},
    {"BtnShadow", COLOR_BTNSHADOW},
    {"GrayText", COLOR_GRAYTEXT},
    {"BtnText", COLOR_BTNTEXT},
    {"InactiveCaptionText", COLOR_INACTIVECAPTIONTEXT},
    {"BtnHighlight", COLOR_BTNHIGHLIGHT},
    {"3DDkShadow", COLOR_3DDKSHADOW},
    {"3DLight", COLOR_3DLIGHT},
    {"InfoText", COLOR_INFOTEXT},
    {"InfoBk", COLOR_INFOBK},
    {"HotLight", COLOR_HOTLIGHT},
    {"GradientActiveCaption", COLOR_GRADIENTACTIVECAPTION},
    {"GradientInactiveCaption", COLOR_GRADIENTINACTIVECAPTION},
    {"MenuHilight", COLOR_MENUHILIGHT},
    {"MenuBar", COLOR_MENUBAR},
};

// Returns -1 for an unknown name because 0 is a real index (COLOR_SCROLLBAR); callers must test
// for less than 0.
int ColorIndex(const CString& strName)
{
    for (const ColorName& c : kColorNames)
        if (strName.CompareNoCase(c.pszName) == 0) return c.nIndex;
    return -1;
}

// Turns "#RRGGBB" into a COLORREF, which holds red in its lowest byte. For example "#DCE4EC" reads
// as 0xDCE4EC, is split into DC, E4 and EC, and becomes 0x00ECE4DC.
std::optional<COLORREF> ParseColor(const CString& strValue)
{
    const std::string s = strValue.GetString();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    // Each digit is checked before std::stoul, which would throw on a text without digits and
    // would accept a sign or a "0x" prefix. The cast matters because isxdigit is undefined for
    // negative char values, as bytes above 127 can be.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

const char kLoadFailed[] = "Can't load skin success. May be the file format is wrong.";

// The file's text; nothing when it cannot be opened or read.
std::optional<CString> ReadFileText(const CString& strPath)
{
    if (strPath.IsEmpty()) return std::nullopt;
    std::FILE* f = std::fopen(strPath.GetString(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so the error flag decides. It
    // has to be read before fclose.
    const bool bFailed = std::ferror(f) != 0;
    std::fclose(f);
    if (bFailed) return std::nullopt;
    return CString(bytes.c_str());
}

std::optional<CString> ReadBuiltInSkin()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = FindResource(hInst, "DEFAULT", "SKINMAGIC");
    if (!hRes) return std::nullopt;
    const auto* p = static_cast<const char*>(LockResource(LoadResource(hInst, hRes)));
    if (!p) return std::nullopt;
    // Resource data carries no terminating zero of its own, so the length comes from
    // SizeofResource.
    return CString(std::string(p, SizeofResource(hInst, hRes)).c_str());
}

// The skin files: Skins/ of the program folder and the folders below it.
void FindSkinFiles(CStringArray& files)
{
    FindFilesByExt(GetProgramFolder() + "Skins", "*.esf|*.smf", files, TRUE, FALSE);
}

// Tells every top-level window that the colours changed and repaints it.
void BroadcastColorChange()
{
    // The children of the desktop window are the top-level windows.
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
        // Without RDW_UPDATENOW this marks the windows, frames and children included, and the
        // painting follows with their next WM_PAINT.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

// Puts a parsed skin into effect. Without a window the system colours stay as they are and just
// the dialog skin changes.
void ApplyColors(HWND hWnd, const CSkinColors& skin)
{
    if (hWnd)
    {
        // Starts from the theme's own colours, so a colour set by the previous skin but not named
        // by this one does not linger.
        ResetSysColors();
        std::vector<int> indexes;
        std::vector<COLORREF> colors;
        for (const auto& [nIndex, cr] : skin.mainFrame)
        {
            indexes.push_back(nIndex);
            colors.push_back(cr);
        }
        if (!indexes.empty())
            SetSysColors(static_cast<int>(indexes.size()), indexes.data(), colors.data());
        // Sent even when the skin names no main frame colour, because the reset above may have
        // changed some.
        BroadcastColorChange();
    }
    // A skin without a "Dialog" section passes null, which removes the dialog skin of the one
    // before.
    AfxSetDialogSkin(skin.dialog ? &*skin.dialog : nullptr);
}

} // namespace

// Reads the text line by line and remembers the current section. Main frame colours are collected
// in file order; dialog colours wait in optionals until the end, where the missing ones are filled
// in.
std::optional<CSkinColors> ParseSkin(const CString& strText)
{
    CSkinColors skin;
    // Kept apart from the colour list because a "MainFrame" heading with no colours under it still
    // makes a valid skin.
    bool bMainFrame = false;
    std::optional<COLORREF> face, text, controlBk;
    enum class Section
    {
        Other,
        MainFrame,
        Dialog
    } section = Section::Other;

    std::istringstream lines(strText.GetString());
    std::string raw;
    while (std::getline(lines, raw))
    {
        CString strLine(raw.c_str());
        strLine.Trim();
        // A '#' marks a comment just at the start of the line; in "BtnFace=#DCE4EC" it belongs to
        // the value.
        if (strLine.IsEmpty() || strLine[0] == ';' || strLine[0] == '#') continue;
        if (strLine[0] == '[')
        {
            // Drops the first and last character: "[ Dialog ]" gives " Dialog ", trimmed to
            // "Dialog". The test that the last character really is ']' follows.
            CString strName = strLine.Mid(1, strLine.GetLength() - 2);
            strName.Trim();
            if (strLine[strLine.GetLength() - 1] != ']')
                section = Section::Other;
            else if (strName.CompareNoCase("MainFrame") == 0)
                section = Section::MainFrame, bMainFrame = true;
            else if (strName.CompareNoCase("Dialog") == 0)
            {
                section = Section::Dialog;
                skin.dialog.emplace();
            }
            else
                section = Section::Other;
            continue;
        }
        const int nEq = strLine.Find('=');
        if (nEq < 0 || section == Section::Other) continue;
        CString strKey = strLine.Left(nEq), strValue = strLine.Mid(nEq + 1);
        strKey.Trim();
        strValue.Trim();
        const int nIndex = ColorIndex(strKey);
        if (nIndex < 0) continue;
        const std::optional<COLORREF> cr = ParseColor(strValue);
        // One bad value under a known colour name rejects the whole skin, also in "Dialog" for a
        // colour that dialogs do not use. Lines in other sections and unknown keys were skipped
        // above, so their values are not checked.
        if (!cr) return std::nullopt;
        if (section == Section::MainFrame)
            skin.mainFrame.emplace_back(nIndex, *cr);
        else if (nIndex == COLOR_BTNFACE)
            face = cr;
        else if (nIndex == COLOR_WINDOWTEXT)
            text = cr;
        else if (nIndex == COLOR_WINDOW)
            controlBk = cr;
    }
    if (!bMainFrame) return std::nullopt;
    if (skin.dialog)
    {
        skin.dialog->crFace = face.value_or(GetSysColor(COLOR_BTNFACE));
        skin.dialog->crText = text.value_or(GetSysColor(COLOR_WINDOWTEXT));
        skin.dialog->crControlBk = controlBk.value_or(GetSysColor(COLOR_WINDOW));
    }
    return skin;
}

void ApplySkinSetting(HWND hWnd, int nSkin)
{
    // Stored before anything is loaded, so the choice is kept even when the skin fails to load.
    if (CDBWinApp* pApp = GetDBApp()) pApp->GetIniFile().SetInt("Options", "Skin", nSkin);

    if (nSkin <= 0)
    {
        if (hWnd)
        {
            ResetSysColors();
            BroadcastColorChange();
        }
        AfxSetDialogSkin(nullptr);
        return;
    }

    CStringArray files;
    FindSkinFiles(files);
    std::optional<CString> text;
    // File skins start at 2, so the index is nSkin - 2. With three files, 4 gives index 2, the
    // last one, while 5 gives 3 and falls back to the built-in skin. The test for 1 comes first
    // because 1 - 2 would be a negative index.
    if (nSkin == 1 || nSkin - 2 >= files.GetSize() || files.GetSize() == 0)
        text = ReadBuiltInSkin();
    else
        text = ReadFileText(files[nSkin - 2]);

    const std::optional<CSkinColors> skin = text ? ParseSkin(*text) : std::nullopt;
    // An unreadable source and a rejected text end here alike, before ApplyColors has touched any
    // colour.
    if (!skin)
    {
        AfxMessageBox(TranslateText(kLoadFailed), MB_OK);
        return;
    }
    ApplyColors(hWnd, *skin);
}
