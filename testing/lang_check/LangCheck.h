// Checks of the language files against the texts a program shows.
//
// A program's texts come from its resource scripts (menus, dialog templates,
// string tables), compiled here by the same compiler the build uses, and
// from its code: literals handed to the translation functions and the
// tables of captions a caller names. Each text is looked up in a language
// file as the language manager does (the whole text is the key) and the
// text the user would see is judged:
// - untranslated: a text that goes through the language manager has no
//   entry, or a Chinese interface shows English words (names such as
//   "Fabrikon", "SQL" or "Ctrl" excepted);
// - wrong script: Chinese characters in the English interface, Simplified
//   characters in the Traditional one, Traditional characters in the
//   Simplified one.
// The language files themselves are read line by line so that a key given
// twice is seen (the reader of the program keeps the last one silently).
// The English file's values are judged as English wording as well: a value
// that is a run-together identifier ("StockInOut", "WPList", "Tel1"), that
// leaves its Chinese key as it is, or that marks its accelerator in
// brackets the Chinese way ("Open(&O)") is listed.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace langcheck
{

enum class Language
{
    Simplified,
    Traditional,
    English
};

const char* LanguageName(Language lang); // "chs", "cht", "eng"

// One text a program shows.
struct ShownText
{
    std::string text;
    std::string origin;     // where it comes from, e.g. "Ui.rc dialog 3046 caption"
    bool translated = true; // it goes through the language manager
    // Chinese in every language by design (the capital numerals of amounts
    // in words): judged in the two Chinese interfaces only.
    bool chineseOnly = false;
    // A key of the file itself: the names stored in accounts (seed rows
    // translated when an account is made) keep their programmers' names in
    // English, so these are not judged as names.
    bool fileEntry = false;
};

// A language file's section "String".
struct LanguageFile
{
    std::map<std::string, std::string> strings;
    std::vector<std::string> duplicateKeys;
    bool read = false;
};

// Reads the file by the settings-file rules (a line ends at LF, a CR before
// it is dropped, the key is the text before the first '=' without leading
// tabs; lines outside section "String" are ignored).
LanguageFile ReadLanguageFile(const std::string& path);

// The text as the user sees it: the file's non-empty value, else the text.
std::string Shown(const LanguageFile& file, const ShownText& text);

// What is wrong with one text in one language; empty when nothing is.
std::string Judge(const LanguageFile& file, const ShownText& text, Language lang);

// One finding: a text, where it comes from, what the user sees, why.
struct Finding
{
    std::string text;
    std::string origin;
    std::string shown;
    std::string problem;
};

// Every text of the list judged in the language (each text once).
std::vector<Finding> Check(const LanguageFile& file, const std::vector<ShownText>& texts,
                           Language lang);

// Every entry of the file judged as a translated text, so that entries no
// walk reaches are in the right script too (programmers' names excepted).
std::vector<Finding> CheckEntries(const LanguageFile& file, Language lang);

// What keeps an English text from reading as plain English; empty when
// nothing does. names holds the program's own identifiers in small letters
// ("onhand", "takemate"), so that a word written as one of them is seen too
// (see ProgramNames). Accelerator marks, format placeholders ("%s", "%.2f"),
// file names, mail and web addresses, keys ("Ctrl+P"), abbreviations
// ("BOM", "IDs") and single letters with digits ("A4", "F1") pass.
std::string EnglishWordingProblem(const std::string& shown, const std::set<std::string>& names);

// The identifiers among the file's keys ("OnHand", "TakeMate"), in small
// letters, less the compounds that are English words too ("website").
std::set<std::string> ProgramNames(const LanguageFile& file);

// Every entry of an English file whose shown value is not plain English
// (EnglishWordingProblem) or is its Chinese key unchanged.
std::vector<Finding> EnglishWordingFindings(const LanguageFile& file);

// Findings as lines for a test's failure message.
std::string Describe(const std::vector<Finding>& findings);

// A key as one line of a list (tab and line feed written as \t and \n).
std::string EscapedKey(const std::string& key);

// The escaped keys of a baseline file: one a line; empty lines and lines
// that start with '#' are skipped.
std::set<std::string> ReadKeyList(const std::string& path);

// The texts of the resource scripts, compiled with the source root as
// include folder: every menu item, every dialog's caption and the texts of
// its controls (buttons and statics are translated by the dialogs; other
// controls show their text as it stands), and every string-table entry
// (a command's "prompt\ntip" as its two parts). String-table entries are
// shown as they stand (status-bar prompts and tips) unless the code hands
// them to the translator, as it does with the ones written in Chinese.
// On a compile error returns false with the error.
bool ResourceTexts(const std::vector<std::string>& scripts, const std::string& sourceRoot,
                   std::vector<ShownText>& out, std::string& error);

// The literals handed to TranslateText or RptTranslateText in the files
// under the folders (relative to the source root; tests/ folders skipped),
// and the caption keys of their tables of column rows.
std::vector<ShownText> TranslatedLiterals(const std::string& sourceRoot,
                                          const std::vector<std::string>& folders);

// The string literals of a table in one source file that the code
// translates: in the braces of the initialiser that follows `name`, the
// `column`-th literal (0-based) of each row.
std::vector<ShownText> TableTexts(const std::string& sourceRoot, const std::string& file,
                                  const std::string& name, int column);

// The text of a #define NAME "text" line of a file.
std::vector<ShownText> DefinedText(const std::string& sourceRoot, const std::string& file,
                                   const std::string& name);

} // namespace langcheck
