// The built-in templates are made in each language from English captions:
// every text a shipped template translates has its Simplified Chinese text
// (the Traditional one is made from it where the Traditional file has no
// text of its own), so no Chinese template prints an English caption.
#include "common/IniFile.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "report/model/RptEdit.h"
#include "report/model/Report.h"
#include "report/model/RptTemplateText.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

TEST(ShippedTemplateCaptions, EveryTranslatedTextHasItsSimplifiedChineseText)
{
    CIniFile chs;
    ASSERT_TRUE(chs.Open(TestSourcePath("resources/langs/Langs/chs/vq_chs.ini").c_str()));
    for (const auto& entry :
         std::filesystem::directory_iterator(TestSourcePath("resources/reports")))
    {
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        CRptTemplateText text;
        ASSERT_TRUE(text.Parse(content.str().c_str())) << text.GetError().GetString();
        std::set<std::string> asked;
        CReport report;
        text.Build(report,
                   [&](const CString& str)
                   {
                       asked.insert(str.GetString());
                       return str;
                   });
        for (const std::string& key : asked)
            EXPECT_FALSE(chs.GetValue("String", key.c_str()).IsEmpty()) << key;
    }
}

// A page's amount under its lines: capital numerals belong to the Chinese
// templates; the English ones print the amount in digits.
// Every language's page writes its amount in words ("Great Currency"):
// capital numerals or English words, as the interface speaks.
TEST(ShippedTemplateCaptions, EveryLanguagesTemplateWritesItsAmountInWords)
{
    for (const auto& [pszLang, nFormat] :
         {std::pair{"chs", 9}, std::pair{"cht", 9}, std::pair{"eng", 9}})
    {
        const std::string path =
            std::string(TestProgramFolder()) + "Langs/" + pszLang + "/Report/Sale Order.rpt";
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead)) << path;
        CArchive ar(&file, CArchive::load);
        CReport report;
        report.Serialize(ar);
        ar.Close();
        std::vector<int> formats;
        for (const auto& p : report.m_BottomMainBody.GetObjects())
            if (const auto* pEdit = dynamic_cast<const CRptEdit*>(p.get()))
                formats.push_back(pEdit->m_nFormat);
        EXPECT_EQ(formats, std::vector<int>{nFormat}) << pszLang;
    }
}

} // namespace
