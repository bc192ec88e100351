// fab_make_report_templates: writes the program's built-in report templates.
// Each template text (CRptTemplateText) becomes <Title>.rpt in the Report
// folder of each language, its captions translated through that language's
// file, so that a page prints the words the program shows; a text the
// Traditional Chinese file lacks is the Simplified one through the
// character table, as the program converts it. A page's amount is written
// in words: capital numerals in Chinese, English words in English.
//
// Usage: fab_make_report_templates <language files' Langs folder>
//            <output Langs folder> <template text...>
// Exit code 1 when a text cannot be read or a template cannot be written.
#include "common/GbToBig5.h"
#include "common/IniFile.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/Report.h"
#include "report/model/RptTemplateText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

bool WriteTemplate(const CRptTemplateText& text, const CRptTemplateText::Translate& translate,
                   const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    CReport report;
    text.Build(report, translate);
    const std::string path =
        (folder / (std::string(text.m_strTitle.GetString()) + ".rpt")).string();
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
    CArchive ar(&file, CArchive::store);
    report.Serialize(ar);
    ar.Close();
    file.Close();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: fab_make_report_templates <langs> <output langs> <text...>\n");
        return 2;
    }
    const std::filesystem::path langs = argv[1];
    const std::filesystem::path output = argv[2];
    CIniFile chs, cht, eng;
    if (!chs.Open((langs / "chs" / "vq_chs.ini").string().c_str()) ||
        !cht.Open((langs / "cht" / "vq_cht.ini").string().c_str()) ||
        !eng.Open((langs / "eng" / "vq_eng.ini").string().c_str()))
    {
        std::fprintf(stderr, "fab_make_report_templates: the language files cannot be read\n");
        return 1;
    }
    auto through = [](CIniFile& file)
    {
        return [&file](const CString& str)
        {
            const CString strValue = file.GetValue("String", str);
            return strValue.IsEmpty() ? str : strValue;
        };
    };
    const CRptTemplateText::Translate toChs = through(chs);
    const CRptTemplateText::Translate toEng = through(eng);
    const CRptTemplateText::Translate toCht = [&toChs, &cht](const CString& str)
    {
        CString strValue = cht.GetValue("String", str);
        if (!strValue.IsEmpty()) return strValue;
        strValue = toChs(str);
        ConvertGBToBig5(strValue);
        return strValue;
    };

    for (int i = 3; i < argc; ++i)
    {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        CRptTemplateText text;
        if (!in || !text.Parse(content.str().c_str()))
        {
            std::fprintf(stderr, "%s: %s\n", argv[i],
                         in ? text.GetError().GetString() : "cannot be read");
            return 1;
        }
        if (!WriteTemplate(text, toChs, output / "chs" / "Report") ||
            !WriteTemplate(text, toCht, output / "cht" / "Report") ||
            !WriteTemplate(text, toEng, output / "eng" / "Report"))
        {
            std::fprintf(stderr, "%s: the template cannot be written\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
