// CString: the system's text type. Holds UTF-8 and works on bytes, as the
// 8-bit string it stands in for did; every index and length is in bytes.
// Helpers that count characters or GBK bytes live in CodePage.h.
#pragma once

#include "platform/base/Types.h"

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

class CString
{
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    CString(const std::string& s) : m_str(s) {}
    CString(std::string&& s) noexcept : m_str(std::move(s)) {}
    CString(std::string_view s) : m_str(s) {}
    CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz);
    CString& operator=(char ch);
    CString& operator=(const std::string& s);

    // Size and access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    std::string& str() { return m_str; }

    // Concatenation
    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    void Append(const char* psz) { *this += psz; }
    void AppendChar(char ch) { m_str.push_back(ch); }

    // Comparison: Compare is byte-wise; CompareNoCase folds ASCII letters only.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;
    int Collate(const char* psz) const { return Compare(psz); }
    int CollateNoCase(const char* psz) const { return CompareNoCase(psz); }

    // Extraction. Out-of-range arguments are clamped, never undefined.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Case and order (ASCII letters only; other bytes are left alone so UTF-8 stays intact)
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Editing; each returns what the class library's did.
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);
    void Truncate(int nNewLength);

    // Searching; -1 when not found.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // printf-style formatting, always in the C locale. CString arguments are
    // passed on as their text, so Format("%s", str) is safe.
    template <typename... Args> void Format(const char* pszFormat, const Args&... args)
    {
        FormatRaw(pszFormat, PassArg(args)...);
    }
    template <typename... Args> void AppendFormat(const char* pszFormat, const Args&... args)
    {
        AppendFormatRaw(pszFormat, PassArg(args)...);
    }
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormatV(const char* pszFormat, va_list args);

    // Buffer access for code that writes into the text directly.
    char* GetBuffer(int nMinBufLength);
    char* GetBuffer() { return GetBuffer(0); }
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    // Loads a text from the program's string table; FALSE (and empty) when
    // the id has no entry.
    BOOL LoadString(UINT nID);

    template <typename T> static decltype(auto) PassArg(const T& v)
    {
        if constexpr (std::is_same_v<T, CString>)
            return v.GetString();
        else if constexpr (std::is_same_v<T, std::string>)
            return v.c_str();
        else
        {
            // Anything else would reach printf as raw bytes.
            static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                              std::is_array_v<T> || std::is_null_pointer_v<T>,
                          "Format takes numbers, pointers, CString and std::string");
            return v;
        }
    }

    // Operators are hidden friends: found only when one operand is a
    // CString, so they cannot make comparisons of other text types (such as
    // std::string_view == "x") ambiguous.
    friend CString operator+(const CString& a, const CString& b)
    {
        return CString(a.m_str + b.m_str);
    }
    friend CString operator+(const CString& a, const char* b)
    {
        return CString(a.m_str + (b ? b : ""));
    }
    friend CString operator+(const char* a, const CString& b)
    {
        return CString(std::string(a ? a : "") + b.m_str);
    }
    friend CString operator+(const CString& a, char b) { return CString(a.m_str + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_str); }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return b < a; }
    friend bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }
    // Without it, comparisons synthesised from <=> (std::tuple, std::pair)
    // would convert both sides to const char* and compare addresses.
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.m_str <=> b.m_str;
    }

private:
    void FormatRaw(const char* pszFormat, ...);
    void AppendFormatRaw(const char* pszFormat, ...);

    std::string m_str;
};

// printf into a std::string in the C locale, whatever LC_NUMERIC says.
std::string FormatCLocaleV(const char* pszFormat, va_list args);

// The program's string table (id -> text), filled from the resources at
// start-up. Used by CString::LoadString and the command tool tips.
void AfxSetStringResource(UINT nID, const char* pszText);
BOOL AfxGetStringResource(UINT nID, CString& strOut);
void AfxClearStringResources();
// The interface language's word for each piece of a loaded string (the
// pieces a newline separates: a command's prompt and its tip), or none.
// The language manager sets it, so every string-table text - prompts, tips,
// the idle text, the indicators, the framework's messages - shows in the
// interface language.
using StringResourceFilter = CString (*)(const CString& strPiece);
void AfxSetStringResourceFilter(StringResourceFilter pfnFilter);

template <> struct std::hash<CString>
{
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
