// Checks of the language files against the texts a program shows.
#include "testing/lang_check/LangCheck.h"

#include "common/GbToBig5.h"
#include "platform/base/CodePage.h"
#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/res/tools/ResourceCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace langcheck
{

namespace
{

// ---- characters -------------------------------------------------------

std::u32string Decode(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        char32_t ch = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += ch;
        i += n;
    }
    return out;
}

std::string Encode(char32_t ch)
{
    std::string s;
    if (ch < 0x80)
        s += static_cast<char>(ch);
    else if (ch < 0x800)
        s += {static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F))};
    else if (ch < 0x10000)
        s += {static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
              static_cast<char>(0x80 | (ch & 0x3F))};
    else
        s += {static_cast<char>(0xF0 | (ch >> 18)), static_cast<char>(0x80 | ((ch >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((ch >> 6) & 0x3F)), static_cast<char>(0x80 | (ch & 0x3F))};
    return s;
}

bool IsHan(char32_t ch)
{
    return (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0x3400 && ch <= 0x4DBF) ||
           (ch >= 0xF900 && ch <= 0xFAFF);
}

// Chinese characters and the full-width punctuation that goes with them.
bool IsChineseScript(char32_t ch)
{
    return IsHan(ch) || (ch >= 0x3000 && ch <= 0x303F) || (ch >= 0xFF00 && ch <= 0xFFEF);
}

bool HasHan(const std::string& s)
{
    for (char32_t ch : Decode(s))
        if (IsHan(ch)) return true;
    return false;
}

bool HasLetter(const std::string& s)
{
    for (char32_t ch : Decode(s))
        if (IsHan(ch) || (ch < 0x80 && std::isalpha(static_cast<int>(ch)))) return true;
    return false;
}

// Characters that have a Traditional form of their own but are written the
// same way in Traditional texts too (后 "queen", 干 "shield", 台 "stage").
const std::u32string kSharedByBothScripts = U"后干台里面只系范制征周松冲志斗才回";

// Characters that are a Traditional form of another but are common in
// Simplified texts as well.
const std::u32string kValidInSimplified = U"著乾覆瞭徵";

std::string SimplifiedCharacters(const std::string& s)
{
    std::string out;
    for (char32_t ch : Decode(s))
        if (IsHan(ch) && GbToBig5Char(ch) != ch &&
            kSharedByBothScripts.find(ch) == std::u32string::npos)
            out += Encode(ch);
    return out;
}

const std::set<char32_t>& TraditionalOnly()
{
    static const std::set<char32_t> chars = []
    {
        std::set<char32_t> simplified, traditional;
        for (const CGbToBig5Pair& p : GetGbToBig5Pairs())
        {
            if (p.simplified == p.traditional) continue;
            simplified.insert(p.simplified);
            traditional.insert(p.traditional);
        }
        std::set<char32_t> only;
        for (char32_t ch : traditional)
            if (!simplified.count(ch) && kValidInSimplified.find(ch) == std::u32string::npos)
                only.insert(ch);
        return only;
    }();
    return chars;
}

std::string TraditionalCharacters(const std::string& s)
{
    std::string out;
    for (char32_t ch : Decode(s))
        if (TraditionalOnly().count(ch)) out += Encode(ch);
    return out;
}

// Latin words a Chinese interface keeps as they are: the products and their
// makers, the databases, file kinds and standard terms they name, keys on
// the keyboard, the server administrator's login, the language's own name.
const std::set<std::string, std::less<>> kKeptWords = {
    "Fabrikon", "Tablovex", "Mirolan", "Brimot",  "SQL", "Server",  "SQLServer", "PostgreSQL",
    "ACCESS",   "Access",   "Excel",   "BIG",     "GB",  "Big",     "GBK",       "ID",
    "Ctrl",     "Alt",      "Shift",   "Del",     "Ins", "Home",    "End",       "PgUp",
    "PgDn",     "Enter",    "Esc",     "Tab",     "sa",  "English", "edb",       "rpt",
    "xls",      "txt",      "csv",     "Windows", "BOM", "QQ",      "ICQ",       "MRP",
    "Email",    "E-mail",   "Web",     "admin",   "MSN", "PDF",     "bmp",       "jpg",
    "gif",      "xlsx"};

// The two Chinese languages' own names: the language menu of every
// interface names each language in its own words (and script).
const char* const kNativeNames[] = {"简体中文", "繁體中文"};

// The text without the languages' own names, which every interface shows
// as they are (the language menu names each language in its own words).
std::string WithoutNativeNames(std::string text)
{
    for (const char* name : kNativeNames)
        for (size_t p; (p = text.find(name)) != std::string::npos;)
            text.erase(p, std::strlen(name));
    return text;
}

// A programmer's name in a message (CMultiViewFrame, GetTempPath): a
// capital after a small letter.
bool IsIdentifier(const std::string& word)
{
    for (size_t i = 1; i < word.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(word[i])) &&
            std::islower(static_cast<unsigned char>(word[i - 1])))
            return true;
    return false;
}

// A name written for the code rather than the user: one run of letters and
// digits with a capital after a small letter ("EmplCode", "bObjWnd") or a
// digit after a letter ("Spacer1").
bool IsProgrammersName(const std::string& text)
{
    if (text.size() < 3) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    for (size_t i = 1; i < text.size(); ++i)
    {
        const auto a = static_cast<unsigned char>(text[i - 1]);
        const auto b = static_cast<unsigned char>(text[i]);
        if ((std::islower(a) && std::isupper(b)) || (std::isalpha(a) && std::isdigit(b)))
            return true;
    }
    return false;
}

// The English words of a text a Chinese interface shows: runs of two or
// more Latin letters after accelerator marks, format placeholders, mail and
// web addresses and file names are taken out. With bNames, programmers'
// names count as words too (a text that is only "EmplCode" is English).
std::vector<std::string> EnglishWords(const std::string& s, bool bNames)
{
    std::string t;
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '&') continue;
        if (s[i] == '%')
        {
            size_t j = i + 1;
            while (j < s.size() && std::strchr("0123456789.-l", s[j]))
                ++j;
            if (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
            {
                t += ' ';
                i = j;
                continue;
            }
        }
        t += s[i];
    }
    std::vector<std::string> words;
    std::istringstream in(t);
    std::string token;
    while (in >> token)
    {
        // Addresses and file names ("tip.txt").
        if (token.find('@') != std::string::npos || token.find("://") != std::string::npos)
            continue;
        bool bFileName = false;
        for (size_t i = 1; i + 1 < token.size(); ++i)
            if (token[i] == '.' && std::isalnum(static_cast<unsigned char>(token[i - 1])) &&
                std::isalpha(static_cast<unsigned char>(token[i + 1])))
                bFileName = true;
        if (bFileName) continue;
        std::string word;
        auto flush = [&]
        {
            if (word.size() >= 2 && !kKeptWords.count(word) && (bNames || !IsIdentifier(word)))
                words.push_back(word);
            word.clear();
        };
        for (char c : token)
        {
            if (std::isalpha(static_cast<unsigned char>(c)))
                word += c;
            else
                flush();
        }
        flush();
    }
    return words;
}

// ---- source texts -----------------------------------------------------

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the literal(s) at pos (adjacent literals joined); pos ends after
// them. False when no literal starts there.
bool ReadLiteral(const std::string& s, size_t& pos, std::string& out)
{
    out.clear();
    bool found = false;
    for (;;)
    {
        size_t p = pos;
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
            ++p;
        if (p >= s.size() || s[p] != '"') return found;
        for (++p; p < s.size() && s[p] != '"'; ++p)
        {
            if (s[p] == '\\' && p + 1 < s.size())
            {
                const char e = s[++p];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
            else
            {
                out += s[p];
            }
        }
        pos = p + 1;
        found = true;
    }
}

int LineOf(const std::string& s, size_t pos)
{
    return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(pos), '\n'));
}

// ---- compiled resources -----------------------------------------------

struct ByteReader
{
    const std::vector<std::uint8_t>& bytes;
    size_t pos = 0;
    bool ok = true;

    unsigned Word()
    {
        if (pos + 2 > bytes.size())
        {
            ok = false;
            return 0;
        }
        const unsigned w = bytes[pos] | (bytes[pos + 1] << 8);
        pos += 2;
        return w;
    }
    std::string Text()
    {
        std::u16string units;
        while (ok)
        {
            const unsigned w = Word();
            if (w == 0) break;
            units += static_cast<char16_t>(w);
        }
        return Utf16ToUtf8(units.data(), units.size());
    }
};

constexpr unsigned kMenuPopup = 0x10;
constexpr unsigned kMenuEnd = 0x80;

void MenuTexts(ByteReader& in, const std::string& origin, std::vector<ShownText>& out)
{
    while (in.ok)
    {
        const unsigned option = in.Word();
        if (!(option & kMenuPopup)) in.Word();
        const std::string text = in.Text();
        if (!text.empty()) out.push_back({text, origin, true});
        if (option & kMenuPopup) MenuTexts(in, origin, out);
        if (option & kMenuEnd) return;
    }
}

std::string NameOf(const rc::CompiledResource& r)
{
    return r.name.empty() ? std::to_string(r.id) : r.name;
}

std::string BaseName(const std::string& origin)
{
    const size_t colon = origin.rfind(':');
    const std::string file = origin.substr(0, colon);
    return std::filesystem::path(file).filename().string();
}

// ---- English wording --------------------------------------------------

bool IsUpper(char c)
{
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool IsLower(char c)
{
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsAlpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Names written in mixed case or with digits by their owners, and keys.
const std::set<std::string, std::less<>> kMixedCaseNames = {
    "PostgreSQL", "SQLite", "Big5", "GB2312", "Win32", "PgUp", "PgDn"};

// Compounds that are English words as well as identifiers of the program.
const std::set<std::string, std::less<>> kCompoundWords = {
    "website",   "tooltips", "toolbar",  "workroom", "password", "database", "subtotal",
    "datasheet", "checkbox", "filename", "keyboard", "username", "timestamp"};

// Why one word (letters, digits and underscores) is an identifier rather
// than a word; empty when it is a word.
std::string IdentifierWord(const std::string& word, const std::set<std::string>& names)
{
    if (kMixedCaseNames.count(word)) return {};
    const bool hasLetter = std::any_of(word.begin(), word.end(), IsAlpha);
    if (!hasLetter) return {};
    if (word.find('_') != std::string::npos) return "words joined by '_'";
    for (size_t i = 1; i < word.size(); ++i)
    {
        if (IsLower(word[i - 1]) && IsUpper(word[i])) return "words run together";
        // An abbreviation run into a word ("WPList"); a plural ("IDs") is fine.
        if (i + 1 < word.size() && IsUpper(word[i - 1]) && IsUpper(word[i]) &&
            IsLower(word[i + 1]) && !(i + 2 == word.size() && word[i + 1] == 's'))
            return "words run together";
    }
    const bool hasDigit = std::any_of(word.begin(), word.end(), IsDigit);
    if (hasDigit)
    {
        size_t letters = 0;
        while (letters < word.size() && IsAlpha(word[letters]))
            ++letters;
        const bool oneLetterThenDigits =
            letters == 1 && std::all_of(word.begin() + 1, word.end(), IsDigit);
        size_t digits = 0;
        while (digits < word.size() && IsDigit(word[digits]))
            ++digits;
        const std::string tail = word.substr(digits);
        const bool digitsThenSuffix =
            digits > 0 && std::all_of(tail.begin(), tail.end(), IsAlpha) &&
            (tail.size() <= 1 || tail == "st" || tail == "nd" || tail == "rd" || tail == "th");
        if (!oneLetterThenDigits && !digitsThenSuffix) return "letters and digits run together";
    }
    if (word.size() > 3)
    {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (names.count(lower)) return "a program's name written as a word";
    }
    return {};
}

} // namespace

const char* LanguageName(Language lang)
{
    switch (lang)
    {
    case Language::Simplified:
        return "chs";
    case Language::Traditional:
        return "cht";
    default:
        return "eng";
    }
}

LanguageFile ReadLanguageFile(const std::string& path)
{
    LanguageFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return file;
    file.read = true;
    std::string line, section;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']')
        {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (section != "String") continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        key.erase(0, key.find_first_not_of('\t'));
        if (!file.strings.emplace(key, line.substr(eq + 1)).second)
        {
            file.duplicateKeys.push_back(key);
            file.strings[key] = line.substr(eq + 1);
        }
    }
    return file;
}

std::string Shown(const LanguageFile& file, const ShownText& text)
{
    if (!text.translated) return text.text;
    auto it = file.strings.find(text.text);
    return it == file.strings.end() || it->second.empty() ? text.text : it->second;
}

std::string Judge(const LanguageFile& file, const ShownText& text, Language lang)
{
    if (!HasLetter(text.text)) return {};
    if (text.chineseOnly && lang == Language::English) return {};
    const std::string shown = Shown(file, text);
    const bool hasEntry = text.translated && file.strings.count(text.text) != 0;

    if (lang == Language::English)
    {
        for (char32_t ch : Decode(WithoutNativeNames(shown)))
            if (IsChineseScript(ch)) return "Chinese in the English interface";
        // Single letters (an axis, a column) need no entry.
        int nLetters = 0;
        for (char c : text.text)
            nLetters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
        if (text.translated && !hasEntry && (nLetters >= 2 || HasHan(text.text)))
            return "no English entry";
        if (text.translated && !text.fileEntry && shown == text.text &&
            IsProgrammersName(text.text))
            return "a programmer's name, not English words";
        return {};
    }

    if (text.translated)
    {
        if (!hasEntry && !EnglishWords(text.text, true).empty())
            return "no entry: shown in English";
        if (hasEntry && shown == text.text && !EnglishWords(shown, true).empty())
            return "left in English";
        const std::vector<std::string> words = EnglishWords(shown, false);
        if (!words.empty()) return "English words in the translation (" + words.front() + ")";
    }
    if (lang == Language::Traditional)
    {
        const std::string chars = SimplifiedCharacters(WithoutNativeNames(shown));
        if (!chars.empty()) return "Simplified characters " + chars;
    }
    else
    {
        const std::string chars = TraditionalCharacters(WithoutNativeNames(shown));
        if (!chars.empty()) return "Traditional characters " + chars;
    }
    return {};
}

std::vector<Finding> Check(const LanguageFile& file, const std::vector<ShownText>& texts,
                           Language lang)
{
    std::vector<Finding> findings;
    std::set<std::pair<std::string, bool>> seen;
    for (const ShownText& t : texts)
    {
        if (!seen.emplace(t.text, t.translated).second) continue;
        if (t.chineseOnly && lang == Language::English) continue;
        std::string problem = Judge(file, t, lang);
        if (!problem.empty())
            findings.push_back({t.text, t.origin, Shown(file, t), std::move(problem)});
    }
    return findings;
}

std::vector<Finding> CheckEntries(const LanguageFile& file, Language lang)
{
    std::vector<ShownText> texts;
    for (const auto& [key, value] : file.strings)
        texts.push_back({key, "the language file", true, false, true});
    return Check(file, texts, lang);
}

std::string EnglishWordingProblem(const std::string& shown, const std::set<std::string>& names)
{
    // Accelerators marked the Chinese way: "Open(&O)".
    for (size_t p = shown.find("(&"); p != std::string::npos; p = shown.find("(&", p + 1))
        if (p + 3 < shown.size() && std::isalnum(static_cast<unsigned char>(shown[p + 2])) &&
            shown[p + 3] == ')')
            return "an accelerator in brackets, not in the word";
    // An arrow before a caption ("->Copy as New") is the key's way of
    // marking a command, not a word the user reads; nor is a placeholder
    // name in angle brackets ("<none>").
    if (shown.starts_with("->")) return "an arrow before the caption";
    if (shown.size() > 2 && shown.front() == '<' && shown.back() == '>' &&
        shown.find(' ') == std::string::npos)
        return "a placeholder name in angle brackets";
    // What the user reads: no accelerator marks, no placeholders.
    std::string t;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        if (shown[i] == '&') continue;
        if (shown[i] == '%')
        {
            size_t j = i + 1;
            while (j < shown.size() && std::strchr("0123456789.-+# lh", shown[j]))
                ++j;
            if (j < shown.size() && (IsAlpha(shown[j]) || shown[j] == '%'))
            {
                t += ' ';
                i = j;
                continue;
            }
        }
        t += shown[i];
    }
    std::istringstream in(t);
    std::string token;
    while (in >> token)
    {
        if (token.find('@') != std::string::npos || token.find("://") != std::string::npos)
            continue;
        bool bFileName = token.find("*.") != std::string::npos;
        for (size_t i = 1; i + 1 < token.size(); ++i)
            if (token[i] == '.' && std::isalnum(static_cast<unsigned char>(token[i - 1])) &&
                IsAlpha(token[i + 1]))
                bFileName = true;
        if (bFileName) continue;
        std::string word;
        std::string problem;
        auto flush = [&]
        {
            if (problem.empty() && !word.empty())
            {
                const std::string why = IdentifierWord(word, names);
                if (!why.empty()) problem = why + " (" + word + ")";
            }
            word.clear();
        };
        for (char c : token)
        {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
                word += c;
            else
                flush();
        }
        flush();
        if (!problem.empty()) return problem;
    }
    return {};
}

std::set<std::string> ProgramNames(const LanguageFile& file)
{
    std::set<std::string> names;
    for (const auto& [key, value] : file.strings)
    {
        if (key.size() < 4 || !std::all_of(key.begin(), key.end(), IsAlpha)) continue;
        if (IdentifierWord(key, {}).empty()) continue;
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!kCompoundWords.count(lower)) names.insert(lower);
    }
    return names;
}

std::vector<Finding> EnglishWordingFindings(const LanguageFile& file)
{
    const std::set<std::string> names = ProgramNames(file);
    std::vector<Finding> findings;
    for (const auto& [key, value] : file.strings)
    {
        const std::string shown = value.empty() ? key : value;
        std::string problem;
        if (HasHan(key) && shown == key)
            problem = "the Chinese text left as it is";
        else
            problem = EnglishWordingProblem(shown, names);
        if (!problem.empty()) findings.push_back({key, "the English file", shown, problem});
    }
    return findings;
}

std::string EscapedKey(const std::string& key)
{
    std::string s;
    for (char c : key)
        s += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return s;
}

std::set<std::string> ReadKeyList(const std::string& path)
{
    std::set<std::string> keys;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        keys.insert(line);
    }
    return keys;
}

std::string Describe(const std::vector<Finding>& findings)
{
    std::string s;
    for (const Finding& f : findings)
    {
        auto quoted = [](std::string t)
        {
            for (size_t p = 0; (p = t.find_first_of("\t\n", p)) != std::string::npos;)
                t.replace(p, 1, t[p] == '\t' ? "\\t" : "\\n");
            return "\"" + t + "\"";
        };
        s += "  " + quoted(f.text) + " (" + f.origin + "): " + f.problem;
        if (f.shown != f.text) s += ", shown as " + quoted(f.shown);
        s += "\n";
    }
    return s;
}

bool ResourceTexts(const std::vector<std::string>& scripts, const std::string& sourceRoot,
                   std::vector<ShownText>& out, std::string& error)
{
    rc::CompileOptions options;
    options.includeDirs.push_back(sourceRoot);
    rc::CompiledSet set;
    if (!rc::CompileResourceFiles(scripts, options, set, error)) return false;

    for (const rc::CompiledResource& r : set.resources)
    {
        const std::string where = BaseName(r.origin);
        if (r.typeName.empty() && r.typeId == 4) // a menu
        {
            ByteReader in{r.bytes};
            in.Word(); // version
            const unsigned header = in.Word();
            in.pos += header;
            MenuTexts(in, where + " menu " + NameOf(r), out);
        }
        else if (r.typeName.empty() && r.typeId == 5) // a dialog
        {
            AfxDialogTemplate tmpl;
            if (!AfxReadDialogTemplate(r.bytes.data(), tmpl, r.bytes.size()))
            {
                error = r.origin + ": the dialog template cannot be read";
                return false;
            }
            const std::string origin = where + " dialog " + NameOf(r);
            if (!tmpl.caption.empty()) out.push_back({tmpl.caption, origin + " caption", true});
            for (const AfxDialogItem& item : tmpl.items)
            {
                if (item.text.empty()) continue;
                std::string cls = item.cls;
                std::transform(cls.begin(), cls.end(), cls.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                out.push_back({item.text, origin + " control " + std::to_string(item.id),
                               cls == "button" || cls == "static"});
            }
        }
    }
    for (const rc::CompiledString& s : set.strings)
    {
        const std::string origin = "string " + std::to_string(s.id);
        size_t start = 0;
        for (int part = 0; part < 2; ++part)
        {
            const size_t end = s.text.find('\n', start);
            const std::string piece = s.text.substr(start, end - start);
            // Shown through the language manager, which translates every piece.
            if (!piece.empty()) out.push_back({piece, origin, true});
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return true;
}

namespace
{
std::vector<ShownText> ColumnRowCaptions(const std::string& s, const std::string& rel);
} // namespace

namespace
{

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The word that ends right before s[pos], blanks between them skipped.
std::string WordBefore(const std::string& s, size_t pos)
{
    size_t end = pos;
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    size_t begin = end;
    while (begin > 0 && IsWordChar(s[begin - 1]))
        --begin;
    return s.substr(begin, end - begin);
}

// Skips a string or character literal that starts at s[pos]; returns the
// place after it.
size_t SkipQuoted(const std::string& s, size_t pos)
{
    const char q = s[pos];
    for (++pos; pos < s.size() && s[pos] != q; ++pos)
        if (s[pos] == '\\') ++pos;
    return pos + 1;
}

// The arguments of the call whose '(' stands at s[open], each as its
// [begin, end) range, split at the commas outside brackets and literals.
// Empty when the call does not close.
std::vector<std::pair<size_t, size_t>> CallArguments(const std::string& s, size_t open)
{
    std::vector<std::pair<size_t, size_t>> args;
    int depth = 0;
    size_t begin = open + 1;
    for (size_t p = open; p < s.size();)
    {
        const char c = s[p];
        if (c == '"' || c == '\'')
        {
            p = SkipQuoted(s, p);
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}')
        {
            if (--depth == 0)
            {
                args.emplace_back(begin, p);
                return args;
            }
        }
        else if (c == ',' && depth == 1)
        {
            args.emplace_back(begin, p);
            begin = p + 1;
        }
        ++p;
    }
    return {};
}

// Text constants ("constexpr const char* kName = "text";") by name.
using Constants = std::map<std::string, std::string>;

// The texts an argument gives: a literal, the literals of a braced list
// ({"Main", "Sub"}), a text constant named by its (qualified) name, or the
// literals of the branches of a choice ("bDone ? "Done" : "Failed"").
std::vector<std::string> ArgumentTexts(const std::string& s, std::pair<size_t, size_t> arg,
                                       const Constants& constants = {})
{
    std::string a = s.substr(arg.first, arg.second - arg.first);
    while (!a.empty() && std::isspace(static_cast<unsigned char>(a.back())))
        a.pop_back();
    a.erase(0, a.find_first_not_of(" \t\r\n"));
    std::vector<std::string> texts;
    size_t pos = 0;
    std::string text;
    if (!a.empty() && a.front() == '{' && a.back() == '}')
    {
        for (const auto& element : CallArguments(a, 0))
        {
            size_t at = element.first;
            if (!ReadLiteral(a, at, text)) return {};
            while (at < element.second && std::isspace(static_cast<unsigned char>(a[at])))
                ++at;
            if (at != element.second) return {};
            texts.push_back(text);
        }
        return texts;
    }
    if (const size_t colons = a.rfind("::"); !a.empty() && IsWordChar(a.back()))
    {
        const std::string name = colons == std::string::npos ? a : a.substr(colons + 2);
        if (auto it = constants.find(name);
            it != constants.end() && std::all_of(a.begin(), a.end(), [](char c)
                                                 { return IsWordChar(c) || c == ':'; }))
            return {it->second};
    }
    if (ReadLiteral(a, pos, text))
    {
        while (pos < a.size() && std::isspace(static_cast<unsigned char>(a[pos])))
            ++pos;
        if (pos == a.size()) texts.push_back(text);
        return texts;
    }
    // A choice: the literals after its '?' outside brackets.
    int depth = 0;
    bool bChoice = false;
    for (size_t p = 0; p < a.size();)
    {
        const char c = a[p];
        if (c == '"' && bChoice && depth == 0)
        {
            ReadLiteral(a, p, text);
            texts.push_back(text);
            continue;
        }
        if (c == '"' || c == '\'')
        {
            p = SkipQuoted(a, p);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == '?' && depth == 0) bChoice = true;
        ++p;
    }
    return texts;
}

// A function that hands one of its text parameters to the translator
// ("void Ask(const char* pszText) { ... TranslateText(pszText) ... }"):
// its name and the parameter's place.
struct TranslatingFunction
{
    std::string name;
    size_t param = 0;
};

// The enclosing function of s whose parameter list, opening a body, names
// the identifier that stands at s[use]: the translating function it makes,
// when that parameter is a text. False when there is none.
bool ParameterOwner(const std::string& s, size_t use, const std::string& param,
                    TranslatingFunction& out)
{
    for (size_t q = s.rfind(param, use); q != std::string::npos && q > 0; q = s.rfind(param, q - 1))
    {
        if (IsWordChar(s[q - 1]) || IsWordChar(s[q + param.size()])) continue;
        size_t open = q;
        int depth = 0;
        bool bFound = false;
        while (open > 0)
        {
            const char c = s[--open];
            if (c == ')') ++depth;
            if (c == '(' && depth-- == 0)
            {
                bFound = true;
                break;
            }
            if (c == ';' || c == '{' || c == '}') break;
        }
        if (!bFound) continue;
        const auto args = CallArguments(s, open);
        if (args.empty()) continue;
        // A loop variable ("for (const char* psz : texts)") stands for the
        // texts of the range it walks: the owner is the range's.
        if (const size_t colon = s.find(':', q);
            args.size() == 1 && WordBefore(s, open) == "for" && colon < args[0].second &&
            s[colon + 1] != ':')
        {
            size_t b = colon + 1;
            size_t e = args[0].second;
            while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
                ++b;
            while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
                --e;
            bool bName = b < e;
            for (size_t i = b; i < e; ++i)
                bName = bName && IsWordChar(s[i]);
            return bName && ParameterOwner(s, b, s.substr(b, e - b), out);
        }
        size_t after = args.back().second + 1;
        while (after < s.size() && std::isspace(static_cast<unsigned char>(s[after])))
            ++after;
        if (s.compare(after, 5, "const") == 0) after += 5;
        while (after < s.size() && std::isspace(static_cast<unsigned char>(s[after])))
            ++after;
        if (after >= s.size() || s[after] != '{') continue;
        size_t nameEnd = open;
        while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(s[nameEnd - 1])))
            --nameEnd;
        size_t nameBegin = nameEnd;
        while (nameBegin > 0 && IsWordChar(s[nameBegin - 1]))
            --nameBegin;
        for (size_t i = 0; i < args.size(); ++i)
        {
            const std::string a = s.substr(args[i].first, args[i].second - args[i].first);
            if (args[i].first <= q && q < args[i].second &&
                (a.find("char") != std::string::npos || a.find("LPCTSTR") != std::string::npos))
            {
                out = {s.substr(nameBegin, nameEnd - nameBegin), i};
                return !out.name.empty();
            }
        }
        return false;
    }
    return false;
}

// The functions of s that hand a text parameter on to a translating
// function: for each call of fn whose text argument is a bare name, the
// function whose parameter list names it.
std::vector<TranslatingFunction> FunctionsHandingOn(const std::string& s,
                                                    const TranslatingFunction& fn)
{
    std::vector<TranslatingFunction> out;
    const std::string call = fn.name + "(";
    for (size_t pos = s.find(call); pos != std::string::npos; pos = s.find(call, pos + 1))
    {
        if (pos > 0 && IsWordChar(s[pos - 1])) continue;
        const auto args = CallArguments(s, pos + fn.name.size());
        if (fn.param >= args.size()) continue;
        size_t b = args[fn.param].first;
        size_t e = args[fn.param].second;
        while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
            ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
            --e;
        if (b == e) continue;
        bool bName = true;
        for (size_t i = b; i < e; ++i)
            bName = bName && IsWordChar(s[i]);
        if (!bName || std::isdigit(static_cast<unsigned char>(s[b]))) continue;
        TranslatingFunction owner;
        if (ParameterOwner(s, b, s.substr(b, e - b), owner) && owner.name != fn.name)
            out.push_back(owner);
    }
    return out;
}

// The texts handed to a function in s (as the argument at fn.param of each
// call), the translated ones or, with bTranslated false, the Chinese ones
// shown as they stand.
void TextsHandedTo(const std::string& s, const std::string& rel, const TranslatingFunction& fn,
                   std::vector<ShownText>& out, bool bTranslated = true,
                   const Constants& constants = {})
{
    for (size_t pos = s.find(fn.name + "("); pos != std::string::npos;
         pos = s.find(fn.name + "(", pos + 1))
    {
        if (pos > 0 && IsWordChar(s[pos - 1])) continue;
        const auto args = CallArguments(s, pos + fn.name.size());
        if (fn.param >= args.size()) continue;
        for (const std::string& text : ArgumentTexts(s, args[fn.param], constants))
            if (bTranslated || HasHan(text))
                out.push_back({text, rel + ":" + std::to_string(LineOf(s, pos)), bTranslated});
    }
}

// The text constants of the sources ("constexpr const char* kName =
// "text";"), for the arguments that name one. A name given different texts
// in different files is left out: the walk cannot tell which one a call
// means.
Constants TextConstants(const std::vector<std::pair<std::string, std::string>>& sources)
{
    Constants found;
    std::set<std::string> ambiguous;
    const std::string head = "constexpr const char*";
    for (const auto& source : sources)
    {
        const std::string& s = source.second;
        for (size_t pos = s.find(head); pos != std::string::npos; pos = s.find(head, pos + 1))
        {
            size_t p = pos + head.size();
            while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
                ++p;
            const size_t nameBegin = p;
            while (p < s.size() && IsWordChar(s[p]))
                ++p;
            const std::string name = s.substr(nameBegin, p - nameBegin);
            while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
                ++p;
            if (name.empty() || p >= s.size() || s[p] != '=') continue;
            ++p;
            std::string text;
            if (!ReadLiteral(s, p, text)) continue;
            while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
                ++p;
            if (p >= s.size() || s[p] != ';') continue;
            auto [it, bNew] = found.emplace(name, text);
            if (!bNew && it->second != text) ambiguous.insert(name);
        }
    }
    for (const std::string& name : ambiguous)
        found.erase(name);
    return found;
}

// The translators (the programs' own and the one behind the framework's and
// the common dialogs' texts); and the calls that show their first argument as
// it stands, where Chinese written in is shown in every language.
const std::vector<TranslatingFunction> kTranslators = {{"TranslateText", 0},
                                                       {"RptTranslateText", 0},
                                                       {"AfxTranslateFrameworkText", 0},
                                                       {"AfxCommDlgText", 0}};
const std::vector<TranslatingFunction> kShownAsWritten = {{"AfxMessageBox", 0}, {"Format", 0}};

} // namespace

std::vector<ShownText> TranslatedLiterals(const std::string& sourceRoot,
                                          const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    std::vector<ShownText> out;
    // Every file of the folders, read once: a translating function's callers
    // are its own file and the files that include its header.
    std::vector<std::pair<std::string, std::string>> sources; // relative path, text
    for (const std::string& folder : folders)
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(sourceRoot) / folder))
        {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file()) continue;
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            if (p.string().find("/tests/") != std::string::npos) continue;
            files.push_back(p);
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files)
            sources.emplace_back(fs::relative(p, sourceRoot).string(), ReadAll(p.string()));
    }
    const Constants constants = TextConstants(sources);
    for (const auto& [rel, s] : sources)
    {
        for (ShownText& t : ColumnRowCaptions(s, rel))
            out.push_back(std::move(t));
        for (const TranslatingFunction& fn : kTranslators)
            TextsHandedTo(s, rel, fn, out, true, constants);
        for (const TranslatingFunction& fn : kShownAsWritten)
            TextsHandedTo(s, rel, fn, out, false);
    }
    // The functions that hand a text parameter on to the translator, and
    // those that hand theirs on to one of them, and so on: each is called
    // from its own file and from the files that include its header.
    struct Found
    {
        TranslatingFunction fn;
        size_t source; // the defining file
    };
    std::vector<Found> found;
    auto sees = [&](size_t user, size_t definer)
    {
        if (user == definer) return true;
        const std::string header =
            fs::path(sources[definer].first).replace_extension(".h").string();
        return sources[user].second.find("#include \"" + header + "\"") != std::string::npos;
    };
    for (size_t checked = 0, round = 0; round < 8; ++round)
    {
        const size_t before = found.size();
        for (size_t i = 0; i < sources.size(); ++i)
        {
            std::vector<TranslatingFunction> known =
                round == 0 ? kTranslators : std::vector<TranslatingFunction>();
            for (size_t k = checked; k < before; ++k)
                if (sees(i, found[k].source)) known.push_back(found[k].fn);
            for (const TranslatingFunction& fn : known)
                for (const TranslatingFunction& owner : FunctionsHandingOn(sources[i].second, fn))
                {
                    const bool bKnown = std::any_of(found.begin(), found.end(),
                                                    [&](const Found& f) {
                                                        return f.source == i &&
                                                               f.fn.name == owner.name &&
                                                               f.fn.param == owner.param;
                                                    });
                    if (!bKnown) found.push_back({owner, i});
                }
        }
        checked = before;
        if (found.size() == before) break;
    }
    for (const Found& f : found)
        for (size_t i = 0; i < sources.size(); ++i)
            if (sees(i, f.source))
                TextsHandedTo(sources[i].second, sources[i].first, f.fn, out, true, constants);
    return out;
}

namespace
{

// The `column`-th literal of each row of the table `name` in the text s of
// the file rel. With countNull, a nullptr counts as a place too (a column
// row whose caption the code gives otherwise).
std::vector<ShownText> TableTextsIn(const std::string& s, const std::string& rel,
                                    const std::string& name, int column, bool countNull)
{
    std::vector<ShownText> out;
    size_t pos = s.find(" " + name + "[]");
    if (pos == std::string::npos) pos = s.find(" " + name + " =");
    if (pos == std::string::npos) return out;
    pos = s.find('{', pos);
    if (pos == std::string::npos) return out;
    int depth = 0;
    int literal = 0;
    for (size_t p = pos; p < s.size(); ++p)
    {
        if (s[p] == '{')
        {
            ++depth;
            if (depth == 2) literal = 0;
        }
        else if (s[p] == '}')
        {
            if (--depth == 0) break;
        }
        else if (s[p] == '"' && depth == 2)
        {
            size_t q = p;
            std::string text;
            ReadLiteral(s, q, text);
            if (literal++ == column)
                out.push_back({text, rel + ":" + std::to_string(LineOf(s, p)), true});
            p = q - 1;
        }
        else if (countNull && depth == 2 && s[p] == '?')
        {
            // A place chosen at run time: the row's places no longer count
            // one literal each, so the row is left out.
            literal = -1000;
        }
        else if (countNull && depth == 2 && s.compare(p, 7, "nullptr") == 0 &&
                 (p == 0 || !std::isalnum(static_cast<unsigned char>(s[p - 1]))))
        {
            ++literal;
            p += 6;
        }
    }
    return out;
}

// The caption keys of the tables of column rows in one file: each
// `ListColumnSpec name[]` or `GridColumnRow name[]`, whose third place is
// the caption key the grid translates when it adds the column.
std::vector<ShownText> ColumnRowCaptions(const std::string& s, const std::string& rel)
{
    std::vector<ShownText> out;
    for (const std::string type : {"ListColumnSpec ", "GridColumnRow "})
        for (size_t pos = s.find(type); pos != std::string::npos; pos = s.find(type, pos + 1))
        {
            size_t p = pos + type.size();
            size_t end = p;
            while (end < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_'))
                ++end;
            if (end == p || s.compare(end, 2, "[]") != 0) continue;
            std::vector<ShownText> more = TableTextsIn(s, rel, s.substr(p, end - p), 2, true);
            for (ShownText& t : more)
                if (!t.text.empty()) out.push_back(std::move(t));
        }
    return out;
}

} // namespace

std::vector<ShownText> TableTexts(const std::string& sourceRoot, const std::string& file,
                                  const std::string& name, int column)
{
    return TableTextsIn(ReadAll(sourceRoot + "/" + file), file, name, column, false);
}

std::vector<ShownText> DefinedText(const std::string& sourceRoot, const std::string& file,
                                   const std::string& name)
{
    std::vector<ShownText> out;
    const std::string s = ReadAll(sourceRoot + "/" + file);
    const std::string define = "#define " + name + " ";
    const size_t pos = s.find(define);
    if (pos == std::string::npos) return out;
    size_t after = pos + define.size();
    std::string text;
    if (ReadLiteral(s, after, text))
        out.push_back({text, file + ":" + std::to_string(LineOf(s, pos)), true});
    return out;
}

} // namespace langcheck
