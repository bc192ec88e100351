#include "common/LanguageTable.h"
#include "platform/base/tests/ScopedEnv.h"

#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "testing/TestFolder.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A language table that records the menu rebuilds it is asked for.
class CRecordingLanguageTable : public CLanguageTable
{
public:
    int TranslateFrameMenu(int nOldCodePage, int nNewCodePage) override
    {
        calls.emplace_back(nOldCodePage, nNewCodePage);
        return 1;
    }
    std::vector<std::pair<int, int>> calls;
};

// The program "Fabrikon" with the shipped language files in its program
// folder and a profile of its own.
class LanguageTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxSetProgramFolder(TestLangResources());
        m_app.SetRegistryKey("Brimot");
    }
    void TearDown() override
    {
        // Leave the program's table in English for the other tests.
        AfxSetProgramFolder(TestLangResources());
        GetLangTable().SetLanguage(437, FALSE);
        AfxSetProgramFolder(nullptr);
    }

    int SavedCodePage() { return static_cast<int>(m_app.GetProfileInt("Langs", "CurLang", -1)); }

    CTestUserFolder m_user;
    CWinApp m_app{"Fabrikon"};
};

} // namespace

TEST_F(LanguageTableTest, TranslateTextFollowsTheSavedChoiceInEachLanguage)
{
    m_app.WriteProfileInt("Langs", "CurLang", 950);
    CLanguageTable& table = GetLangTable();
    EXPECT_TRUE(table.Init("Langs/", 437, 123, FALSE));
    EXPECT_EQ(table.GetCurCodePage(), 950);
    EXPECT_EQ(TranslateText("Continue?"), "繼續嗎?");
    EXPECT_EQ(TranslateText("Not in the file"), "Not in the file");
    EXPECT_EQ(TranslateText(""), "");
    EXPECT_EQ(GetLangPath(), CString(TestLangResources()) + "Langs/cht/");

    table.SetLanguage(936, TRUE);
    EXPECT_EQ(TranslateText("Continue?"), "继续吗?");
    EXPECT_EQ(TranslateText("<<CHECK>> FAIL!"), "<<审核>> 失败!");
    EXPECT_EQ(SavedCodePage(), 936);

    table.SetLanguage(437, TRUE);
    EXPECT_EQ(TranslateText("Continue?"), "Continue?");
    EXPECT_EQ(SavedCodePage(), 437);
    EXPECT_EQ(GetLangPath(), CString(TestLangResources()) + "Langs/eng/");

    // The next start comes back in the saved language.
    m_app.WriteProfileInt("Langs", "CurLang", 936);
    table.Init("Langs/", 437, 123, FALSE);
    EXPECT_EQ(TranslateText("Checked"), "已审核");
}

// A translation that puts a text's values in another order names them by
// position: the record's code and the list's name each land where the
// language puts them.
TEST_F(LanguageTableTest, ValuesLandWhereEachLanguagePutsThem)
{
    struct Case
    {
        int nCodePage;
        const char* shown;
    };
    CLanguageTable& table = GetLangTable();
    ASSERT_TRUE(table.Init("Langs/", 437, 123, FALSE));
    for (const Case& c : {Case{437, "Can't find the record(A-01) in Materials!"},
                          Case{936, "在 Materials 中找不到记录(A-01)!"},
                          Case{950, "在 Materials 中找不到記錄(A-01)!"}})
    {
        SCOPED_TRACE(c.nCodePage);
        table.SetLanguage(c.nCodePage, FALSE);
        CString str;
        str.Format(TranslateText("Can't find the record(%s) in %s!"), "A-01", "Materials");
        EXPECT_EQ(str.str(), c.shown);
    }
}

// String-table texts (a command's prompt and tip, the idle text) load in
// the interface language, piece by piece; a piece without an entry stays.
TEST_F(LanguageTableTest, StringTableTextsLoadInTheInterfaceLanguage)
{
    constexpr UINT kPrompt = 64001, kIdle = 64002, kUnknown = 64003;
    AfxSetStringResource(kPrompt, "New record\nNew (Ctrl+N)");
    AfxSetStringResource(kIdle, "Ready");
    AfxSetStringResource(kUnknown, "Not in the file\n\nNor this");
    m_app.WriteProfileInt("Langs", "CurLang", 936);
    GetLangTable().Init("Langs/", 437, 123, FALSE);
    CString str;
    EXPECT_TRUE(str.LoadString(kPrompt));
    EXPECT_EQ(str, "新建记录\n新建 (Ctrl+N)");
    EXPECT_TRUE(str.LoadString(kIdle));
    EXPECT_EQ(str, "就绪");
    EXPECT_TRUE(str.LoadString(kUnknown));
    EXPECT_EQ(str, "Not in the file\n\nNor this");
    GetLangTable().SetLanguage(950, FALSE);
    EXPECT_TRUE(str.LoadString(kIdle));
    EXPECT_EQ(str, "就緒");
    GetLangTable().SetLanguage(437, FALSE);
    EXPECT_TRUE(str.LoadString(kPrompt));
    EXPECT_EQ(str, "New record\nNew (Ctrl+N)");
}

// The programs hold Chinese captions and programmer names among their own
// texts: English reads its file like the other languages.
TEST_F(LanguageTableTest, EnglishReadsItsOwnFile)
{
    CTestFolder program;
    program.Write("Langs/eng/vq_eng.ini", "[String]\nContinue?=Go on?\n输入框=Input\n");
    AfxSetProgramFolder(program.Path().c_str());
    m_app.WriteProfileInt("Langs", "CurLang", 437);
    GetLangTable().Init("Langs/", 437, 123, FALSE);
    EXPECT_TRUE(GetLangTable().IsLoaded());
    EXPECT_EQ(TranslateText("Continue?"), "Go on?");
    EXPECT_EQ(TranslateText("输入框"), "Input");
    EXPECT_EQ(TranslateText("Not in the file"), "Not in the file");
}

TEST_F(LanguageTableTest, WithoutASavedChoiceTheLocaleDecides)
{
    struct
    {
        const char* locale;
        int codePage;
    } cases[] = {{"zh_TW.UTF-8", 950},
                 {"zh_HK.UTF-8", 950},
                 {"zh_CN.UTF-8", 936},
                 {"de_DE.UTF-8", 437},
                 {"C", 437}};
    for (const auto& c : cases)
    {
        ScopedEnv lcAll("LC_ALL", c.locale);
        m_app.WriteProfileString("Langs", "CurLang", nullptr);
        CLanguageTable table;
        table.Init("Langs/", 437, 123, FALSE);
        EXPECT_EQ(table.GetCurCodePage(), c.codePage) << c.locale;
        EXPECT_EQ(SavedCodePage(), c.codePage) << c.locale;
    }
}

TEST_F(LanguageTableTest, SavedValuesOutOfRange)
{
    ScopedEnv lcAll("LC_ALL", "zh_CN.UTF-8");
    struct
    {
        int saved;
        int codePage;
    } cases[] = {{2052, 437}, {49, 936}, {950, 950}, {1252, 1252}};
    for (const auto& c : cases)
    {
        m_app.WriteProfileInt("Langs", "CurLang", c.saved);
        CLanguageTable table;
        table.Init("Langs/", 437, 123, FALSE);
        EXPECT_EQ(table.GetCurCodePage(), c.codePage) << c.saved;
        EXPECT_EQ(SavedCodePage(), c.codePage) << c.saved;
    }
    // Code page 1252 uses the English files.
    CLanguageTable table;
    table.SetLanguage(1252, FALSE);
    EXPECT_EQ(table.GetLangSubFolder(), "eng/");
    EXPECT_EQ(table.GetLangFileName(), "vq_eng.ini");
}

TEST_F(LanguageTableTest, MissingFileChangesNothing)
{
    CTestFolder program;
    program.Write("Langs/chs/vq_chs.ini", "[String]\nContinue?=继续吗?\n");
    AfxSetProgramFolder(program.Path().c_str());
    m_app.WriteProfileInt("Langs", "CurLang", 1);
    ScopedEnv lcAll("LC_ALL", "C");
    CRecordingLanguageTable table;
    table.Init("Langs/", 437, 123, FALSE); // English wanted, but no English file
    EXPECT_EQ(table.GetCurCodePage(), 437);
    EXPECT_EQ(table.GetLangSubFolder(), "");
    EXPECT_EQ(SavedCodePage(), 1);

    table.SetLanguage(936, TRUE);
    table.SetLanguage(950, TRUE); // no Traditional file
    EXPECT_EQ(table.GetCurCodePage(), 936);
    EXPECT_EQ(table.GetString("Continue?"), "继续吗?");
    EXPECT_EQ(SavedCodePage(), 936);
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>>{{437, 936}}));
}

// A key only the earlier file had would otherwise show that language's text
// (Chinese in the English interface).
TEST_F(LanguageTableTest, SwitchingKeepsNothingOfTheEarlierFile)
{
    CTestFolder program;
    program.Write("Langs/chs/vq_chs.ini", "[String]\nContinue?=继续吗?\nOnly here=只在简体\n"
                                          "Empty=空\n");
    program.Write("Langs/cht/vq_cht.ini", "[String]\nContinue?=繼續嗎?\nEmpty=\n");
    program.Write("Langs/eng/vq_eng.ini", "[String]\nContinue?=Continue?\n");
    AfxSetProgramFolder(program.Path().c_str());
    CLanguageTable table;
    table.Init("Langs/", 437, 123, FALSE);
    table.SetLanguage(936, FALSE);
    table.SetLanguage(950, FALSE);
    EXPECT_EQ(table.GetString("Continue?"), "繼續嗎?");
    EXPECT_EQ(table.GetString("Only here"), "Only here");
    // An empty translation leaves the English text.
    EXPECT_EQ(table.GetString("Empty"), "Empty");
    table.SetLanguage(936, FALSE);
    table.SetLanguage(437, FALSE);
    EXPECT_EQ(table.GetString("Only here"), "Only here");
}

TEST_F(LanguageTableTest, MenuRebuiltOnlyWhenAskedAndTheLanguageChanged)
{
    m_app.WriteProfileInt("Langs", "CurLang", 437);
    CRecordingLanguageTable table;
    table.Init("Langs/", 437, 123, FALSE);
    table.SetLanguage(437, TRUE);
    table.SetLanguage(936, FALSE);
    table.SetLanguage(936, TRUE);
    table.SetLanguage(950, TRUE);
    EXPECT_EQ(table.calls, (std::vector<std::pair<int, int>>{{936, 950}}));
}

TEST_F(LanguageTableTest, FontFacePerLanguage)
{
    CLanguageTable& table = GetLangTable();
    table.Init("Langs/", 437, 123, FALSE);
    const std::pair<int, const char*> cases[] = {
        {936, "微软雅黑"}, {950, "Noto Sans CJK TC"}, {437, "MS Shell Dlg"}};
    for (const auto& [codePage, face] : cases)
    {
        table.SetLanguage(codePage, FALSE);
        EXPECT_EQ(GetLangFontName(), face) << codePage;
    }
}

// The shipped language files are edited by hand and merged often: a key
// written twice silently loses one of its translations, and a line without
// its CR breaks the files' one line ending.
TEST(ShippedLanguageFiles, EveryKeyOnceAndEveryLineEndedByCrLf)
{
    for (const char* lang : {"chs", "cht", "eng"})
    {
        const std::string path =
            std::string(TestLangResources()) + "Langs/" + lang + "/vq_" + lang + ".ini";
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.is_open());
        std::set<std::string> keys;
        std::string line;
        int nLine = 0;
        while (std::getline(in, line))
        {
            ++nLine;
            if (in.eof() && line.empty()) break;
            EXPECT_TRUE(!line.empty() && line.back() == '\r')
                << "line " << nLine << " ends without CR";
            const size_t eq = line.find('=');
            if (eq == std::string::npos || line.starts_with(";") || line.starts_with("[")) continue;
            EXPECT_TRUE(keys.insert(line.substr(0, eq)).second)
                << "line " << nLine << ": key \"" << line.substr(0, eq) << "\" given again";
        }
        EXPECT_GT(keys.size(), 100u);
    }
}

// The key=value pairs of a shipped language file (CR before the line end
// dropped).
static std::map<std::string, std::string> ReadLanguageFile(const std::string& path)
{
    std::map<std::string, std::string> pairs;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) pairs.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return pairs;
}

// Words the framework and the lists show in both programs' windows (the
// buttons of a question, the preview's page, the filter's value lists, the
// workbook dialogs' file types, a parameter on the design surface) are
// translated in each Chinese file and present in the English one.
TEST(ShippedLanguageFiles, TheWordsOfBoxesPreviewFilterAndDesignSurfaceAreTranslated)
{
    struct Case
    {
        const char* folder;
        std::vector<const char*> keys;
    };
    const std::vector<Case> cases = {
        {"Langs/",
         {"&Yes", "&No", "Cancel", "Page %u", "Pages %u-%u", "Not Checked", "Checked", "True",
          "False", "Excel Files(*.xlsx)|*.xlsx||", "Excel Files(*.xlsx;*.xls)|*.xlsx;*.xls||",
          "The data is not saved. Save it before going on?"}},
        {"RptLangs/", {"&Yes", "&No", "Cancel", "Page %u", "Pages %u-%u", "Para"}},
    };
    for (const Case& c : cases)
        for (const char* lang : {"chs", "cht", "eng"})
        {
            const std::string path =
                std::string(TestLangResources()) + c.folder + lang + "/vq_" + lang + ".ini";
            SCOPED_TRACE(path);
            const auto pairs = ReadLanguageFile(path);
            ASSERT_FALSE(pairs.empty());
            for (const char* key : c.keys)
            {
                const auto it = pairs.find(key);
                ASSERT_NE(it, pairs.end()) << "no entry for \"" << key << "\"";
                if (std::string(lang) != "eng")
                {
                    EXPECT_NE(it->second, key) << "\"" << key << "\" left in English";
                }
            }
        }
}
