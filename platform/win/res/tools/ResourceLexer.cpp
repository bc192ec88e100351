// Reading scripts and headers: files, tokens, directives and the #define
// lines of headers.
#include "platform/win/res/tools/ResourceScript.h"

#include "platform/base/CodePage.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc
{

namespace
{

// Turns script and header text into tokens and collected defines. Tokenize blanks comments, joins
// continued lines, then either carries out a line as a directive or cuts it into tokens. An
// #include in a script goes through Defines::ReadHeader, which keeps only #define lines and
// follows quoted includes recursively. Defines is the state shared by all of this: it holds the
// constants, the headers already read and the list of files the result depends on. Line numbers
// travel with each piece so that a ScriptError can name its place.
bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with comments replaced by spaces (newlines kept, so lines keep
// their numbers); string literals are left alone.
std::string StripComments(const std::string& text)
{
    std::string out = text;
    bool inString = false;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const char c = out[i];
        if (inString)
        {
            // Skips the escaped character, so that \" does not end the string. A newline is never
            // skipped, so a string left open ends with its line and cannot hide the comments below
            // it.
            if (c == '\\' && i + 1 < out.size() && out[i + 1] != '\n')
                ++i;
            else if (c == '"' || c == '\n')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/')
        {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
            // The inner loop stopped on the newline; stepping back lets the outer ++i land on it
            // again.
            --i;
        }
        else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*')
        {
            out[i] = out[i + 1] = ' ';
            for (i += 2;
                 i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/'); ++i)
                if (out[i] != '\n') out[i] = ' ';
            if (i < out.size()) out[i] = out[i + 1] = ' ', ++i;
        }
    }
    return out;
}

// Splits text into lines, joining lines that end in a backslash. Each entry
// keeps the number of its first line.
std::vector<std::pair<int, std::string>> LogicalLines(const std::string& text, int firstLine)
{
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    int number = firstLine;
    std::string pending;
    int pendingLine = 0;
    while (std::getline(in, line))
    {
        // Files are read in binary, so a CRLF line still has its '\r', which would hide a trailing
        // backslash.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty `pending` means that no continuation is open, so this line starts a new entry.
        if (pending.empty()) pendingLine = number;
        ++number;
        if (!line.empty() && line.back() == '\\')
        {
            line.pop_back();
            // The added space separates the joined parts and also keeps `pending` non-empty when
            // the line was a lone backslash; otherwise the first line number would be lost.
            pending += line + ' ';
            continue;
        }
        lines.emplace_back(pendingLine, pending + line);
        pending.clear();
    }
    // The text ended on a continued line; what was gathered still counts.
    if (!pending.empty()) lines.emplace_back(pendingLine, pending);
    return lines;
}

std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// A directive line: "#" then a word, then the rest. False when the line is
// not a directive.
bool SplitDirective(const std::string& line, std::string& word, std::string& rest)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] != '#') return false;
    // Spaces after the '#' are allowed, so "#  define A 1" gives the word "define" and the rest "
    // A 1".
    size_t i = 1;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i])))
        ++i;
    size_t b = i;
    while (i < t.size() && IsNameChar(t[i]))
        ++i;
    word = t.substr(b, i - b);
    rest = t.substr(i);
    return true;
}

// `rest` of a #define line: the name and the value's text. False for a
// function-like macro or a line without a name.
bool SplitDefine(const std::string& rest, std::string& name, std::string& value)
{
    size_t i = 0;
    while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i])))
        ++i;
    if (i >= rest.size() || !IsNameStart(rest[i])) return false;
    size_t b = i;
    while (i < rest.size() && IsNameChar(rest[i]))
        ++i;
    name = rest.substr(b, i - b);
    // Only a '(' that touches the name makes a macro function-like: "A(x) 1" is refused, while "A
    // (1)" defines A as "(1)".
    if (i < rest.size() && rest[i] == '(') return false;
    value = Trim(rest.substr(i));
    return true;
}

// The quoted path of `#include "path"`; empty for <path> or nothing.
std::string IncludePath(const std::string& rest)
{
    const std::string t = Trim(rest);
    if (t.size() < 2 || t[0] != '"') return "";
    const size_t end = t.find('"', 1);
    return end == std::string::npos ? "" : t.substr(1, end - 1);
}

} // namespace

// `from` and `line` name the place that asked for the file, so a failure points at the statement
// or #include. An empty file gives an empty string and is no error.
std::string ReadWholeFile(const std::string& path, const std::string& from, int line)
{
    // Binary mode keeps pictures and data files byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(from, line, "cannot read \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ScriptError(from, line, "cannot read \"" + path + "\"");
    return text.str();
}

const Define* Defines::Find(const std::string& name) const
{
    auto it = m_defines.find(name);
    return it == m_defines.end() ? nullptr : &it->second;
}

// A relative path is tried beside the file that names it first, then in the include directories in
// their given order; the first regular file wins. An absolute path is tried only as it stands.
std::string Defines::Resolve(const std::string& path, const std::string& from, int line) const
{
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (fs::path(path).is_absolute())
        candidates.emplace_back(path);
    else
    {
        candidates.push_back(fs::path(from).parent_path() / path);
        for (const std::string& dir : m_includeDirs)
            candidates.push_back(fs::path(dir) / path);
    }
    for (const fs::path& p : candidates)
    {
        // With an error code, a path that cannot be examined counts as not found and the search
        // goes on instead of throwing.
        std::error_code ec;
        // The normal form makes "res/../ids.h" and "ids.h" the same string, which the sets of read
        // headers and dependencies compare by.
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    throw ScriptError(from, line, "cannot find \"" + path + "\"");
}

void Defines::Depend(const std::string& path)
{
    // A linear search keeps the list free of duplicates and in the order of first use.
    for (const std::string& p : m_dependencies)
        if (p == path) return;
    m_dependencies.push_back(path);
}

void Defines::ReadHeader(const std::string& path, const std::string& from, int line)
{
    const std::string resolved = Resolve(path, from, line);
    // The path is entered before the header is read, so headers that include each other end the
    // recursion here. A second #include of the same header does nothing.
    if (!m_readHeaders.insert(resolved).second) return;
    Depend(resolved);
    const std::string text = StripComments(ReadWholeFile(resolved, from, line));
    for (const auto& [number, logical] : LogicalLines(text, 1))
    {
        std::string word, rest;
        // Everything that is not a #define or a quoted #include is passed over, conditionals
        // included, so the defines on both sides of an #if are added.
        if (!SplitDirective(logical, word, rest)) continue;
        if (word == "define")
        {
            std::string name, value;
            // Function-like macros are common in headers and are left out quietly; in a script the
            // same line is an error.
            if (SplitDefine(rest, name, value)) Add(name, Define{value, resolved, number});
        }
        else if (word == "include")
        {
            const std::string inner = IncludePath(rest);
            if (!inner.empty()) ReadHeader(inner, resolved, number);
        }
    }
}

// Directives act while the text is cut up, and the whole text is cut up before the parser sees a
// token. With isScript false a '#' line is an error; firstLine is the number given to the first
// line of `text`.
std::vector<Token> Tokenize(const std::string& file, const std::string& text, Defines& defines,
                            bool isScript, int firstLine)
{
    std::vector<Token> tokens;
    for (const auto& [number, logical] : LogicalLines(StripComments(text), firstLine))
    {
        std::string word, rest;
        if (SplitDirective(logical, word, rest))
        {
            if (!isScript) throw ScriptError(file, number, "'#' inside a constant");
            if (word == "include")
            {
                const std::string path = IncludePath(rest);
                if (path.empty()) throw ScriptError(file, number, "#include needs a \"path\"");
                defines.ReadHeader(path, file, number);
            }
            else if (word == "define")
            {
                std::string name, value;
                if (!SplitDefine(rest, name, value))
                    throw ScriptError(file, number, "#define needs a name and a value");
                defines.Add(name, Define{value, file, number});
            }
            else
                throw ScriptError(file, number, "unknown directive #" + word);
            continue;
        }
        const std::string& s = logical;
        for (size_t i = 0; i < s.size();)
        {
            const char c = s[i];
            if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++i;
                continue;
            }
            Token t;
            t.line = number;
            if (IsNameStart(c))
            {
                size_t b = i;
                while (i < s.size() && IsNameChar(s[i]))
                    ++i;
                t.kind = TokenKind::Name;
                t.text = s.substr(b, i - b);
            }
            else if (std::isdigit(static_cast<unsigned char>(c)))
            {
                size_t b = i;
                // Takes letters too, so that "12ab" is one bad number and not a number followed by
                // a name.
                while (i < s.size() && IsNameChar(s[i]))
                    ++i;
                std::string digits = s.substr(b, i - b);
                // Strips suffixes in any order and number; only L is remembered, as it widens the
                // value where data is written.
                while (!digits.empty() &&
                       (std::toupper(digits.back()) == 'L' || std::toupper(digits.back()) == 'U'))
                {
                    if (std::toupper(digits.back()) == 'L') t.isLong = true;
                    digits.pop_back();
                }
                // There is no octal: "010" is ten. A bare "0x" is not taken as hex and fails at
                // the 'x'.
                const bool hex =
                    digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
                const std::string body = hex ? digits.substr(2) : digits;
                const int base = hex ? 16 : 10;
                unsigned long long v = 0;
                bool ok = !body.empty();
                for (char d : body)
                {
                    const int digit = std::isdigit(static_cast<unsigned char>(d))
                                          ? d - '0'
                                          : (hex && std::isxdigit(static_cast<unsigned char>(d))
                                                 ? std::toupper(d) - 'A' + 10
                                                 : -1);
                    if (digit < 0)
                    {
                        ok = false;
                        break;
                    }
                    v = v * base + digit;
                    // `ok` is never set back, so a long run of digits stays an error even if `v`
                    // wraps later. 4294967295 is the largest number accepted.
                    if (v > 0xFFFFFFFFull) ok = false;
                }
                if (!ok)
                    throw ScriptError(file, number, "bad number \"" + s.substr(b, i - b) + "\"");
                t.kind = TokenKind::Number;
                t.value = static_cast<std::uint32_t>(v);
                t.text = s.substr(b, i - b);
            }
            else if (c == '"')
            {
                t.kind = TokenKind::String;
                ++i;
                bool closed = false;
                while (i < s.size())
                {
                    const char d = s[i++];
                    if (d == '"')
                    {
                        closed = true;
                        break;
                    }
                    if (d != '\\')
                    {
                        t.text.push_back(d);
                        continue;
                    }
                    // A backslash as the last character leaves `closed` false and ends in the
                    // error below.
                    if (i >= s.size()) break;
                    const char e = s[i++];
                    switch (e)
                    {
                    case 'n':
                        t.text.push_back('\n');
                        break;
                    case 't':
                        t.text.push_back('\t');
                        break;
                    case 'r':
                        t.text.push_back('\r');
                        break;
                    case '\\':
                        t.text.push_back('\\');
                        break;
                    case '"':
                        t.text.push_back('"');
                        break;
                    case '0':
                        // Puts a real zero byte into the text; the parser decides where one is
                        // allowed.
                        t.text.push_back('\0');
                        break;
                    default:
                        throw ScriptError(file, number,
                                          std::string("unknown escape \\") + e + " in a string");
                    }
                }
                if (!closed) throw ScriptError(file, number, "a string does not end on its line");
                // Checked after the escapes are resolved, since later steps convert texts from
                // UTF-8 to UTF-16.
                if (!IsValidUtf8(t.text.data(), t.text.size()))
                    throw ScriptError(file, number, "a string is not UTF-8 text");
            }
            else
            {
                t.kind = TokenKind::Punct;
                // Only the doubled forms "<<" and ">>" are tokens; a single '<' or '>' ends as an
                // unexpected character.
                if ((c == '<' || c == '>') && i + 1 < s.size() && s[i + 1] == c)
                {
                    t.text = std::string(2, c);
                    i += 2;
                }
                else if (std::string("{},()|&^~-+*/").find(c) != std::string::npos)
                {
                    t.text = std::string(1, c);
                    ++i;
                }
                else
                    throw ScriptError(file, number,
                                      std::string("unexpected character '") + c + "'");
            }
            tokens.push_back(std::move(t));
        }
    }
    return tokens;
}

} // namespace rc
