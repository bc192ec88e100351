// The built-in templates are made in each language from English captions:
// every text a shipped template translates has its Simplified Chinese text
// (the Traditional one is made from it), so no Chinese template prints an
// English caption.
#include "common/IniFile.h"
#include "report/model/Report.h"
#include "report/model/RptTemplateText.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

} // namespace
