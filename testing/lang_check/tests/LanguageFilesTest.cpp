// Every text the two programs show, in each of the three languages: the
// menus, dialog templates and string tables of their resource scripts, the
// literals their code translates and the caption tables it names, looked up
// in the shipped language files. The test lists each text left untranslated
// or shown in the wrong script, and each English value that is not plain
// English beyond the list of those not yet reworded.
#include "testing/lang_check/LangCheck.h"

#include "common/LanguageTable.h"
#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{

using langcheck::Language;
using langcheck::ShownText;

constexpr Language kLanguages[] = {Language::Simplified, Language::Traditional, Language::English};

struct Program
{
    const char* name;
    const char* langRoot;                  // "Langs" or "RptLangs"
    std::vector<std::string> resourceSets; // folders under resources/
    std::vector<std::string> codeFolders;  // whose translated literals it shows
};

const Program kFabrikon{"Fabrikon",
                        "Langs",
                        {"framework", "common", "ui", "shell", "stock", "production"},
                        {"platform/win", "account", "common", "posting", "transmit", "ui", "grid",
                         "lists", "forms", "pages", "modules", "shell", "report/model",
                         "report/print", "apps/fabrikon"}};
const Program kTablovex{"Tablovex",
                        "RptLangs",
                        {"framework", "designer"},
                        {"platform/win", "designer", "report/model", "apps/tablovex"}};

// The capital numerals of amounts in words are Chinese in every language.
const std::string kCapitalNumerals = "report/model/CapitalNumerals.cpp";

// Keys the English file need not hold: the capital numerals.
std::set<std::string> ChineseOnlyKeys(const Program& program)
{
    std::set<std::string> keys;
    for (const ShownText& t : langcheck::TranslatedLiterals(TestSourceRoot(), program.codeFolders))
        if (t.origin.starts_with(kCapitalNumerals)) keys.insert(t.text);
    return keys;
}

std::vector<std::string> Scripts(const Program& program)
{
    std::vector<std::string> scripts;
    for (const std::string& set : program.resourceSets)
    {
        std::vector<std::string> inSet;
        for (const auto& entry :
             std::filesystem::directory_iterator(TestSourcePath("resources/" + set)))
            if (entry.path().extension() == ".rc") inSet.push_back(entry.path().string());
        std::sort(inSet.begin(), inSet.end());
        scripts.insert(scripts.end(), inSet.begin(), inSet.end());
    }
    return scripts;
}

// The caption tables the code translates row by row: the grid's column
// menu, the master-data lists, the trade pages' lists, the company form,
// the check routines' refusals.
std::vector<ShownText> CaptionTables()
{
    const std::string root = TestSourceRoot();
    std::vector<ShownText> texts;
    auto add = [&](std::vector<ShownText> more)
    { texts.insert(texts.end(), more.begin(), more.end()); };
    add(langcheck::TableTexts(root, "grid/GridColumnDesign.cpp", "kColumnItems", 0));
    for (const char* table : {"kListColumns", "kStockDropColumns", "kWorkProcedureDropColumns"})
        add(langcheck::TableTexts(root, "modules/masterdata/MasterRecordKinds.cpp", table, 1));
    add(langcheck::TableTexts(root, "modules/masterdata/UserInfoDlg.cpp", "kUserInfoFields", 0));
    add(langcheck::TableTexts(root, "pages/BasicPurcDlg.cpp", "columns", 2));
    add(langcheck::TableTexts(root, "pages/BasicSaleDlg.cpp", "columns", 2));
    add(langcheck::DefinedText(root, "report/print/RptListView.h", "RPTLIST_NEW_TEMPLATE"));
    // The check routines' refusals, looked up by number.
    add(langcheck::TableTexts(root, "posting/CheckFrame.cpp", "kPostingStrings", 0));
    add(langcheck::TableTexts(root, "posting/StockPageCell.cpp", "kStockPageStrings", 0));
    return texts;
}

std::vector<ShownText> ProgramTexts(const Program& program)
{
    std::vector<ShownText> texts;
    std::string error;
    EXPECT_TRUE(langcheck::ResourceTexts(Scripts(program), TestSourceRoot(), texts, error))
        << error;
    std::vector<ShownText> literals =
        langcheck::TranslatedLiterals(TestSourceRoot(), program.codeFolders);
    for (ShownText& t : literals)
        t.chineseOnly = t.origin.starts_with(kCapitalNumerals);
    texts.insert(texts.end(), literals.begin(), literals.end());
    if (&program == &kFabrikon)
    {
        const std::vector<ShownText> tables = CaptionTables();
        texts.insert(texts.end(), tables.begin(), tables.end());
    }
    else
    {
        // The property sheet's page names, translated row by row.
        const std::vector<ShownText> pages =
            langcheck::TableTexts(TestSourceRoot(), "designer/PropTreeSheet.cpp", "kPages", 0);
        texts.insert(texts.end(), pages.begin(), pages.end());
    }
    return texts;
}

langcheck::LanguageFile ReadShipped(const Program& program, Language lang)
{
    const std::string name = langcheck::LanguageName(lang);
    return langcheck::ReadLanguageFile(TestSourcePath(
        std::string("resources/langs/") + program.langRoot + "/" + name + "/vq_" + name + ".ini"));
}

bool Contains(const std::vector<ShownText>& texts, const std::string& text)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const ShownText& t) { return t.text == text; });
}

class LanguageFilesTest : public ::testing::TestWithParam<const Program*>
{
};

// The walk reaches the places the programs' texts come from.
TEST(LanguageWalk, ReachesDialogsMenusStringTablesCodeAndCaptionTables)
{
    const std::vector<ShownText> texts = ProgramTexts(kFabrikon);
    for (const char* text : {"输入框", // a dialog caption (the input box)
                             "IncludeTypeCode", "IsRecruit", "OrderLen", // GenNewCodeSetup
                             "&File",                                    // the main menu
                             "Ready",                  // the framework's string table
                             "EmplCode", "CreateDate", // list captions in code
                             "AddFieldBeforeFocused", "SetupSave2DB", "MoveLeft", // grid menu
                             "新报表.rpt"})
        EXPECT_TRUE(Contains(texts, text)) << text;
    const std::vector<ShownText> designer = ProgramTexts(kTablovex);
    EXPECT_TRUE(Contains(designer, "对象属性表"));
    EXPECT_TRUE(Contains(designer, "&File"));
}

// Texts that reach the translator through a choice or through functions
// that hand their text parameter on: each is found where it is written,
// in the function's own file and in the files that include its header.
// Chinese written straight into a message box is found too.
TEST(LanguageWalk, FollowsChoicesAndFunctionsThatHandTheirTextOn)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "lang_walk";
    fs::remove_all(root);
    fs::create_directories(root / "src");
    auto write = [&](const char* name, const char* text)
    { std::ofstream(root / "src" / name) << text; };
    write("Ask.h", "CString Ask(int nKind, const char* pszText);\n");
    write("Ask.cpp", "#include \"src/Ask.h\"\n"
                     "CString Ask(int nKind, const char* pszText)\n"
                     "{\n    return nKind ? TranslateText(pszText) : CString();\n}\n"
                     "void Twice(LPCTSTR lpszWhat) { Ask(1, lpszWhat); }\n"
                     "void Show(bool bDone)\n{\n"
                     "    Box(TranslateText(bDone ? \"Saved.\" : \"Not \"\n    \"saved.\"));\n"
                     "    Ask(0, \"Asked here\");\n"
                     "    AfxMessageBox(\"\xE5\x86\x99\xE6\xAD\xBB\");\n"
                     "    AfxMessageBox(\"Shown as written\");\n}\n");
    write("User.cpp",
          "#include \"src/Ask.h\"\nvoid F() { Ask(2, \"Asked there\"); Twice(\"Twice\"); }\n");
    write("Other.cpp", "void Ask(int, const char*);\nvoid G() { Ask(3, \"Not translated\"); }\n");
    // A list whose texts a loop hands to the translator one by one, and a
    // text constant named where it is translated.
    write("List.cpp", "constexpr const char* kPrinter = \"To file\";\n"
                      "void Fill(CStringArray& list, std::initializer_list<const char*> texts)\n"
                      "{\n    for (const char* psz : texts)\n"
                      "        list.Add(TranslateText(psz));\n}\n"
                      "void H() { Fill(a, {\"Main\", \"Sub\"}); Box(TranslateText(kPrinter)); }\n");
    std::set<std::string> found;
    std::set<std::string> untranslated;
    for (const ShownText& t : langcheck::TranslatedLiterals(root.string(), {"src"}))
        (t.translated ? found : untranslated).insert(t.text);
    EXPECT_EQ(found, (std::set<std::string>{"Saved.", "Not saved.", "Asked here", "Asked there",
                                            "Twice", "Main", "Sub", "To file"}));
    // Chinese shown as written is judged as it stands; English shown so is
    // not the walk's business.
    EXPECT_EQ(untranslated, std::set<std::string>{"\xE5\x86\x99\xE6\xAD\xBB"});
    fs::remove_all(root);
}

// The judge itself, on a small file of each kind of fault.
TEST(LanguageWalk, JudgesMissingEntriesAndWrongScripts)
{
    langcheck::LanguageFile file;
    file.strings = {{"Save", "保存"},         {"Open", "打開"},     {"Close", "Close"},
                    {"Print", "打印 Ctrl+P"}, {"输入框", "输入框"}, {"About", "关于 Fabrikon"},
                    {"SubTotal", "SubTotal"}};
    struct Case
    {
        const char* text;
        Language lang;
        bool wrong;
    } cases[] = {
        {"Save", Language::Simplified, false},
        {"Open", Language::Simplified, true},    // Traditional 開 in Simplified
        {"Close", Language::Simplified, true},   // left in English
        {"Print", Language::Simplified, false},  // keys keep their names
        {"About", Language::Simplified, false},  // the product keeps its name
        {"Missing", Language::Simplified, true}, // shown in English
        {"...", Language::Simplified, false},    // no words at all
        {"Save", Language::Traditional, false},  // 保存 is written alike in both
        {"输入框", Language::Traditional, true}, // Simplified 输
        {"输入框", Language::English, true},
        {"Missing", Language::English, true},
        {"EmplCode", Language::English, true},
        {"SubTotal", Language::English, true}, // a programmer's name left as it is
        {"Close", Language::English, false},
    };
    for (const Case& c : cases)
    {
        const std::string problem = langcheck::Judge(file, {c.text, "test", true}, c.lang);
        EXPECT_EQ(!problem.empty(), c.wrong)
            << c.text << " in " << langcheck::LanguageName(c.lang) << ": " << problem;
    }
}

// The English wording judge: identifiers, digits run into words and
// bracketed accelerators are found; words, abbreviations, keys, format
// placeholders, file names and addresses pass.
TEST(LanguageWalk, JudgesEnglishWording)
{
    const std::set<std::string> names = {"onhand", "takemate"};
    struct Case
    {
        const char* shown;
        bool wrong;
    } cases[] = {
        {"StockInOut", true},
        {"WPList List", true},
        {"QQICQName", true},
        {"PurcQtyMultipleMinBatch", true},
        {"BOARD's LastSupp is not set", true},
        {"sTableName can't be empty", true},
        {"TotalField_RelateID:", true},
        {"Tel1", true},
        {"Good2Bad", true},
        {"Stock&InOut", true},         // the mark hides nothing
        {"Open Account(&O)...", true}, // Chinese-style accelerator
        {"OK(&O)", true},
        {"Generate takemate pages", true}, // a program's name in small letters
        {"ONHAND", true},
        {"->Copy as New", true}, // the key's arrow left in the caption
        {"<default>", true},     // a placeholder name shown as it is
        {"On-hand Total", false},
        {"&OK", false},
        {"Save &As...", false},
        {"Print...\tCtrl+P", false},
        {"BOM, MRP, PDF and SQL", false},
        {"Import IDs", false},
        {"%d days Sale Out List", false},
        {"Page %d of %d", false},
        {"Paid %.2f of %.2f (100%%)", false},
        {"Version V%.1f%u", false},
        {"Can't find the file tip.txt!", false},
        {"Account Files (*.edb)|*.edb|All Files (*.*)|*.*||", false},
        {"Suggestion (support@brimot.example)", false},
        {"Paper A4, press F1 for help", false},
        {"The 2nd line", false},
        {"PostgreSQL server", false},
        {"Browse…", false},
        {"Website", false},
    };
    for (const Case& c : cases)
    {
        const std::string problem = langcheck::EnglishWordingProblem(c.shown, names);
        EXPECT_EQ(!problem.empty(), c.wrong) << c.shown << ": " << problem;
    }

    langcheck::LanguageFile file;
    file.strings = {{"仓库", "仓库"},
                    {"编号", "Code"},
                    {"OnHand", "On Hand"},
                    {"WebSite", "Website"},
                    {"Help", "See the onhand list"},
                    {"TakeMate", ""}};
    EXPECT_EQ(langcheck::ProgramNames(file), (std::set<std::string>{"onhand", "takemate"}));
    std::set<std::string> found;
    for (const langcheck::Finding& f : langcheck::EnglishWordingFindings(file))
        found.insert(f.text);
    // The Chinese key left as it is, a name in small letters, an empty value
    // that shows the identifier key.
    EXPECT_EQ(found, (std::set<std::string>{"仓库", "Help", "TakeMate"}));
}

// The English values not yet in plain English, one "program<TAB>key" a line.
// The list only shrinks: a new offender fails, and so does an entry that is
// no longer one.
const char kEnglishBaseline[] = "testing/lang_check/english_wording_baseline.txt";

std::set<std::string> EnglishBaseline(const Program& program)
{
    const std::string prefix = std::string(program.name) + "\t";
    std::set<std::string> baseline;
    for (const std::string& line : langcheck::ReadKeyList(TestSourcePath(kEnglishBaseline)))
        if (line.starts_with(prefix)) baseline.insert(line.substr(prefix.size()));
    return baseline;
}

TEST_P(LanguageFilesTest, EveryShownTextIsTranslatedInTheRightScript)
{
    const Program& program = *GetParam();
    const std::vector<ShownText> texts = ProgramTexts(program);
    // The English values the baseline already lists as not yet plain
    // English are its business, not this walk's.
    const std::set<std::string> baseline = EnglishBaseline(program);
    for (Language lang : kLanguages)
    {
        const langcheck::LanguageFile file = ReadShipped(program, lang);
        ASSERT_TRUE(file.read);
        auto findings = langcheck::Check(file, texts, lang);
        if (lang == Language::English)
            std::erase_if(findings, [&](const langcheck::Finding& f)
                          { return baseline.count(langcheck::EscapedKey(f.text)) > 0; });
        EXPECT_TRUE(findings.empty()) << program.name << ", " << langcheck::LanguageName(lang)
                                      << ": " << findings.size() << " texts\n"
                                      << langcheck::Describe(findings);
    }
}

// Entries no walk reaches (texts stored in accounts, say) are in the right
// script too, and the three files hold the same keys once each, so that
// switching languages leaves no text of the earlier one behind.
TEST_P(LanguageFilesTest, FilesHoldTheSameKeysOnceInTheirOwnScript)
{
    const Program& program = *GetParam();
    std::map<Language, langcheck::LanguageFile> files;
    for (Language lang : kLanguages)
    {
        files[lang] = ReadShipped(program, lang);
        const langcheck::LanguageFile& file = files[lang];
        SCOPED_TRACE(std::string(program.langRoot) + "/" + langcheck::LanguageName(lang));
        EXPECT_TRUE(file.duplicateKeys.empty())
            << "keys given twice: " << ::testing::PrintToString(file.duplicateKeys);
        const auto findings = langcheck::CheckEntries(file, lang);
        EXPECT_TRUE(findings.empty()) << langcheck::Describe(findings);
    }
    const auto& simplified = files[Language::Simplified].strings;
    const std::set<std::string> chineseOnly = ChineseOnlyKeys(program);
    for (Language lang : {Language::Traditional, Language::English})
    {
        std::vector<std::string> missing, extra;
        for (const auto& [key, value] : simplified)
            if (!files[lang].strings.count(key) &&
                !(lang == Language::English && chineseOnly.count(key)))
                missing.push_back(key);
        for (const auto& [key, value] : files[lang].strings)
            if (!simplified.count(key)) extra.push_back(key);
        EXPECT_TRUE(missing.empty() && extra.empty())
            << langcheck::LanguageName(lang) << " lacks " << ::testing::PrintToString(missing)
            << "\nand has beyond the Simplified file " << ::testing::PrintToString(extra);
    }
}

TEST_P(LanguageFilesTest, EnglishValuesArePlainEnglishBeyondTheBaseline)
{
    const Program& program = *GetParam();
    const std::string prefix = std::string(program.name) + "\t";
    const std::set<std::string> baseline = EnglishBaseline(program);

    std::vector<langcheck::Finding> fresh;
    std::set<std::string> offenders;
    std::string freshLines;
    for (const langcheck::Finding& f :
         langcheck::EnglishWordingFindings(ReadShipped(program, Language::English)))
    {
        const std::string key = langcheck::EscapedKey(f.text);
        offenders.insert(key);
        if (baseline.count(key)) continue;
        fresh.push_back(f);
        freshLines += prefix + key + "\n";
    }
    std::string stale;
    for (const std::string& key : baseline)
        if (!offenders.count(key)) stale += prefix + key + "\n";
    EXPECT_TRUE(fresh.empty()) << fresh.size() << " English values are not plain English:\n"
                               << langcheck::Describe(fresh) << "(as baseline lines:\n"
                               << freshLines << ")";
    EXPECT_TRUE(stale.empty()) << "plain English now, take them out of " << kEnglishBaseline
                               << ":\n"
                               << stale;
}

INSTANTIATE_TEST_SUITE_P(Programs, LanguageFilesTest, ::testing::Values(&kFabrikon, &kTablovex),
                         [](const auto& info) { return std::string(info.param->name); });

// The English interface reads its own file from the program folder:
// a Chinese caption and a programmer name come out in English words.
TEST(EnglishInterface, ReadsItsFileInBothPrograms)
{
    for (const Program* program : {&kFabrikon, &kTablovex})
    {
        SCOPED_TRACE(program->name);
        CWinApp app(program->name);
        app.SetRegistryKey("Brimot");
        app.WriteProfileInt("Langs", "CurLang", 437);
        AfxSetProgramFolder(TestLangResources());
        CLanguageTable& table = GetLangTable();
        table.Init((std::string(program->langRoot) + "/").c_str(), 437,
                   program == &kFabrikon ? 123 : 107, FALSE);
        EXPECT_TRUE(table.IsLoaded());
        EXPECT_EQ(table.GetLangSubFolder(), "eng/");
        const char* chinese = program == &kFabrikon ? "输入框" : "对象属性表";
        const CString shown = TranslateText(chinese);
        EXPECT_NE(shown, chinese);
        EXPECT_TRUE(langcheck::Judge(ReadShipped(*program, Language::English),
                                     {shown.GetString(), "shown", false}, Language::English)
                        .empty())
            << shown.GetString();
        if (program == &kFabrikon)
        {
            EXPECT_NE(TranslateText("EmplCode"), "EmplCode");
        }
        AfxSetProgramFolder(nullptr);
    }
}

} // namespace
