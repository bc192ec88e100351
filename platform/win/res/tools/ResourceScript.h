// Inside the resource compiler: tokens, the constants read from headers and
// #define lines, expressions over them, and the error that stops a compile.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc
{

// A compile error at a place of a script or header.
class ScriptError : public std::runtime_error
{
public:
    ScriptError(const std::string& file, int line, const std::string& text)
        : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + text)
    {
    }
};

enum class TokenKind
{
    Name,
    Number,
    String,
    Punct,
    End
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text; // a name, a punctuator, or a string's decoded UTF-8 bytes
    std::uint32_t value = 0;
    bool isLong = false; // a number written with an L suffix
    int line = 0;
};

// A constant from a #define line: its text, evaluated when used.
struct Define
{
    std::string text;
    std::string file;
    int line = 0;
};

// The constants and the files read so far.
class Defines
{
public:
    explicit Defines(std::vector<std::string> includeDirs) : m_includeDirs(std::move(includeDirs))
    {
    }

    void Add(const std::string& name, const Define& define) { m_defines[name] = define; }
    const Define* Find(const std::string& name) const;

    // Reads the #define and #include "..." lines of a header (and the headers
    // it includes); other lines are skipped. `from` and `line` place the
    // #include for errors.
    void ReadHeader(const std::string& path, const std::string& from, int line);
    // Where an included or referenced file is: beside `from`, else under an
    // include folder. Throws when it is nowhere.
    std::string Resolve(const std::string& path, const std::string& from, int line) const;
    // Notes a file the output depends on.
    void Depend(const std::string& path);
    const std::vector<std::string>& Dependencies() const { return m_dependencies; }

private:
    std::vector<std::string> m_includeDirs;
    std::map<std::string, Define> m_defines;
    std::set<std::string> m_readHeaders;
    std::vector<std::string> m_dependencies;
};

// Splits a script (or a #define's text) into tokens. Directive lines of a
// script (#include, #define) are handed to `defines` and leave no token.
// `isScript` false lexes a #define's text, where '#' is not allowed.
std::vector<Token> Tokenize(const std::string& file, const std::string& text, Defines& defines,
                            bool isScript, int firstLine = 1);

// Reads a whole file; throws naming `from`:`line` when it cannot.
std::string ReadWholeFile(const std::string& path, const std::string& from, int line);

// Walks a token list and evaluates expressions over the constants.
class TokenStream
{
public:
    // The stream ends with an end token on the last line, so "missing }"
    // names a real line.
    TokenStream(std::string file, std::vector<Token> tokens, Defines& defines);

    const Token& Peek(size_t ahead = 0) const;
    Token Next();
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    // Takes the punctuator or keyword when it comes next.
    bool Accept(const char* text);
    void Expect(const char* text);
    std::string ExpectString();
    const std::string& File() const { return m_file; }
    int Line() const { return Peek().line; }
    [[noreturn]] void Fail(const std::string& text) const;
    [[noreturn]] void FailAt(int line, const std::string& text) const;

    // An expression; `isLong` tells whether a number in it had an L suffix.
    // With `notMask`, NOT x is allowed and adds x's bits to it.
    std::uint32_t Expression(bool* isLong = nullptr, std::uint32_t* notMask = nullptr);

private:
    std::uint32_t Or(bool& isLong, std::uint32_t* notMask);
    std::uint32_t Xor(bool& isLong, std::uint32_t* notMask);
    std::uint32_t And(bool& isLong, std::uint32_t* notMask);
    std::uint32_t Shift(bool& isLong, std::uint32_t* notMask);
    std::uint32_t Sum(bool& isLong, std::uint32_t* notMask);
    std::uint32_t Product(bool& isLong, std::uint32_t* notMask);
    std::uint32_t Unary(bool& isLong, std::uint32_t* notMask);
    std::uint32_t Constant(const Token& name, bool& isLong);

    std::string m_file;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    Defines& m_defines;
    std::vector<std::string> m_evaluating; // constants being evaluated, to catch cycles
};

} // namespace rc
