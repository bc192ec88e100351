// The marker of the take-material lines of a work-procedure row.
#include "transmit/WPLineMarker.h"

#include "common/IniFile.h"
#include "common/LanguageTable.h"
#include "common/Paths.h"
#include "platform/base/CodePage.h"
#include "platform/data/SqlQuote.h"

#include <algorithm>
#include <map>

namespace
{

// Notes of an InOutDtl line hold at most this many GBK bytes.
constexpr int kLineNotesBytes = 255;

// The language files' sub-folders and names, as the language table names
// them.
constexpr const char* kLanguageFiles[][2] = {
    {"chs/", "vq_chs.ini"}, {"cht/", "vq_cht.ini"}, {"eng/", "vq_eng.ini"}};

using Translate = CString (*)(const char* pszText, CIniFile* pFile);

CString Format(const CWPLineItem& item, CIniFile* pFile, Translate translate)
{
    CString strNote;
    strNote.Format("%s:%s %s:%s %s:%s %s:%s %s:%s %s:%s", translate("SaleCode", pFile).GetString(),
                   item.strSaleCode.GetString(), translate("TopProdCode", pFile).GetString(),
                   item.strTopProdCode.GetString(), translate("ParentMateCode", pFile).GetString(),
                   item.strParentMateCode.GetString(), translate("ProdCode", pFile).GetString(),
                   item.strProdCode.GetString(), translate("ProdLot", pFile).GetString(),
                   item.strLot.GetString(), translate("Usage", pFile).GetString(),
                   item.strWP.GetString());
    return CutToGbkBytes(strNote, kLineNotesBytes);
}

CString FromInterface(const char* pszText, CIniFile*)
{
    return TranslateText(pszText);
}

// As the language table reads a file: the text itself when the file has no
// (or an empty) translation.
CString FromFile(const char* pszText, CIniFile* pFile)
{
    const CString str = pFile->GetString("String", pszText, "");
    return str.IsEmpty() ? CString(pszText) : str;
}

// The language files of the program folder, each read once: they are part
// of the program and do not change while it runs. A file that cannot be
// read is left out.
std::vector<CIniFile*> LanguageFiles()
{
    static std::map<CString, CIniFile> files;
    std::vector<CIniFile*> out;
    const CString strRoot = GetProgramFolder() + GetLangTable().GetLangRoot();
    for (const auto& [pszSub, pszFile] : kLanguageFiles)
    {
        const CString strPath = strRoot + pszSub + pszFile;
        auto it = files.find(strPath);
        if (it == files.end())
        {
            CIniFile file;
            if (!FileExists(strPath) || !file.Open(strPath)) continue;
            it = files.emplace(strPath, std::move(file)).first;
        }
        out.push_back(&it->second);
    }
    return out;
}

} // namespace

CString WPLineMarker(const CWPLineItem& item)
{
    return Format(item, nullptr, FromInterface);
}

std::vector<CString> WPLineMarkers(const CWPLineItem& item)
{
    std::vector<CString> markers{WPLineMarker(item)};
    for (CIniFile* pFile : LanguageFiles())
    {
        const CString str = Format(item, pFile, FromFile);
        if (std::find(markers.begin(), markers.end(), str) == markers.end()) markers.push_back(str);
    }
    return markers;
}

CString WPLineMarkerCondition(LPCTSTR lpszColumn, const CWPLineItem& item)
{
    CString strCond = "(";
    for (const CString& str : WPLineMarkers(item))
        strCond += CString(lpszColumn) + "=" + SqlQuote(str) + " OR ";
    return strCond + lpszColumn + "='')";
}
