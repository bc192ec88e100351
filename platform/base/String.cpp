/*
 * Implements a byte string on top of std::string, a locale-independent printf, and a process-wide
 * table of texts by number. The string methods take int positions and bring them into range, or
 * reject them, before the cast to size_t, where a negative value would turn into a huge one.
 * Formatting runs from the variadic members through FormatV or AppendFormatV to FormatCLocaleV,
 * which first tries a hand-written formatter and falls back to vsnprintf under a temporary C
 * locale. The text table and its filter share one mutex. A lookup copies both under the lock and
 * applies the filter after releasing it, so stored texts remain unfiltered.
 */
#include "platform/base/String.h"

#include "platform/base/FixedSix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <mutex>

namespace
{
// Callers pass lo as 0 and an hi that is not negative, so the result can be cast to size_t.
int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// A fixed list instead of std::isspace, whose answer depends on the locale and whose argument must
// not be a negative char, which UTF-8 bytes are where char is signed.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The C locale as a handle, so formatting can switch this thread to it
// without touching the process locale.
locale_t CLocale()
{
    // Created once, on the first call, and kept for the life of the process, so each later format
    // reuses the same handle.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The mutex guards both the map and the filter pointer; take it before touching either.
struct StringTable
{
    std::mutex mutex;
    std::map<UINT, std::string> texts;
    StringResourceFilter filter = nullptr;
};

StringTable& Strings()
{
    // Built on first use, so texts can be registered from other static initialisers whatever order
    // those run in.
    static StringTable table;
    return table;
}
} // namespace

namespace
{
// Formats the common conversions (%s, %c, %d, %i, %u, %ld, %lu, %lld, %llu,
// %f, %%, without flags or width; %f also with a precision, %.2f, %.*f or
// %0.*f) without printf, exactly as printf writes them in the C locale (%f:
// six decimals or the precision's, rounded correctly). False, with out
// unspecified, for any other conversion, a null text or a number that is
// not finite: printf formats those.
bool FormatCommon(const char* pszFormat, va_list args, std::string& out)
{
    out.clear();
    char number[384];
    for (const char* p = pszFormat; *p; ++p)
    {
        if (*p != '%')
        {
            // Copies a whole run of plain text at once. The inner loop stops on the run's last
            // byte, hence the + 1: for "ab%d" it stops on 'b' and appends 2 bytes, and the outer
            // ++p then lands on '%'.
            const char* run = p;
            while (p[1] && p[1] != '%')
                ++p;
            out.append(run, static_cast<size_t>(p - run + 1));
            continue;
        }
        int nLong = 0;
        // If the format ends right after '%', p now stands on the terminator, which the switch
        // rejects through its default case.
        ++p;
        // A precision, for %f only: the money and quantity forms write
        // their decimals so. A '0' flag without a width changes nothing.
        int nPrecision = -1;
        // Skips the '0' only when a '.' follows. In "%05d" it stays, reaches the default case and
        // sends the whole format to printf.
        if (*p == '0' && p[1] == '.') ++p;
        if (*p == '.')
        {
            ++p;
            if (*p == '*')
            {
                nPrecision = va_arg(args, int);
                if (nPrecision < 0) nPrecision = 6; // as if none was given
                ++p;
            }
            else
            {
                // A '.' without digits means precision 0, as in printf, so "%.f" writes no
                // decimals.
                nPrecision = 0;
                for (; *p >= '0' && *p <= '9'; ++p)
                {
                    nPrecision = nPrecision * 10 + (*p - '0');
                    // Keeps the multiplication from overflowing on a long run of digits; such a
                    // format goes to printf.
                    if (nPrecision > 100) return false;
                }
            }
            if (*p != 'f') return false;
        }
        while (*p == 'l' && nLong < 2)
        {
            ++nLong;
            ++p;
        }
        // Integer cases and %f with its own precision leave the switch by break and share the
        // append below. The other cases write to out themselves and use continue, which moves on
        // to the next format character.
        std::to_chars_result written{};
        switch (*p)
        {
        case '%':
            // "%l%" and the like are not handled here, and the same test in the cases below hands
            // "%ls", "%lc" and "%lf" to printf.
            if (nLong) return false;
            out += '%';
            continue;
        case 's':
        {
            if (nLong) return false;
            const char* psz = va_arg(args, const char*);
            if (!psz) return false;
            out += psz;
            continue;
        }
        case 'c':
            if (nLong) return false;
            out += static_cast<char>(va_arg(args, int));
            continue;
        case 'd':
        case 'i':
            if (nLong == 0)
                written = std::to_chars(number, number + sizeof(number), va_arg(args, int));
            else if (nLong == 1)
                written = std::to_chars(number, number + sizeof(number), va_arg(args, long));
            else
                written = std::to_chars(number, number + sizeof(number), va_arg(args, long long));
            break;
        case 'u':
            if (nLong == 0)
                written = std::to_chars(number, number + sizeof(number), va_arg(args, unsigned));
            else if (nLong == 1)
                written =
                    std::to_chars(number, number + sizeof(number), va_arg(args, unsigned long));
            else
                written = std::to_chars(number, number + sizeof(number),
                                        va_arg(args, unsigned long long));
            break;
        case 'f':
        {
            if (nLong) return false;
            const double d = va_arg(args, double);
            if (!std::isfinite(d)) return false;
            // Precision 6, given or implied, takes the AppendFixedSix route below; any other goes
            // through to_chars.
            if (nPrecision >= 0 && nPrecision != 6)
            {
                // Exact, as printf: both round the binary value's exact
                // decimal expansion. Too long for the buffer: printf.
                written = std::to_chars(number, number + sizeof(number), d,
                                        std::chars_format::fixed, nPrecision);
                break;
            }
            AppendFixedSix(out, d);
            continue;
        }
        default:
            return false;
        }
        // Reached with an error when the digits do not fit in number: a double near 1e308 has 309
        // digits before the point, so with 100 decimals it needs more than the 384 bytes.
        if (written.ec != std::errc()) return false;
        out.append(number, written.ptr);
    }
    return true;
}
} // namespace

// Returns an empty string for a null format or when vsnprintf reports an error. The caller's args
// is read only through copies, because FormatCommon may consume some arguments before it gives up
// and vsnprintf must then start again from the first.
std::string FormatCLocaleV(const char* pszFormat, va_list args)
{
    if (!pszFormat) return std::string();
    std::string result;
    va_list copy;
    va_copy(copy, args);
    const bool bDone = FormatCommon(pszFormat, copy, result);
    va_end(copy);
    if (bDone) return result;
    // uselocale affects only the calling thread. The previous locale must be put back before
    // returning, or later locale-dependent calls on this thread would run in the C locale.
    locale_t old = uselocale(CLocale());
    char stackBuf[512];
    va_copy(copy, args);
    // n is the full length without the terminator, even when the output was cut off. So 511 still
    // fits in the 512 bytes, while 512 needs the second pass.
    int n = std::vsnprintf(stackBuf, sizeof(stackBuf), pszFormat, copy);
    va_end(copy);
    if (n < 0)
        result.clear();
    else if (static_cast<size_t>(n) < sizeof(stackBuf))
        result.assign(stackBuf, n);
    else
    {
        // One extra byte for the terminator vsnprintf writes; the last resize takes it off again.
        result.resize(static_cast<size_t>(n) + 1);
        va_copy(copy, args);
        std::vsnprintf(result.data(), result.size(), pszFormat, copy);
        va_end(copy);
        result.resize(static_cast<size_t>(n));
    }
    uselocale(old);
    return result;
}

// Copies exactly nLength bytes, zero bytes included, so pch needs no terminator but must have that
// many readable bytes. A null pointer or a length of 0 or less gives an empty string.
CString::CString(const char* pch, int nLength)
{
    if (pch && nLength > 0) m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0) m_str.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(const char* psz)
{
    m_str = psz ? psz : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const std::string& s)
{
    m_str = s;
    return *this;
}

// An index outside the text, including one equal to the length, yields '\0' instead of touching
// memory beyond it.
char CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetLength()) return '\0';
    return m_str[static_cast<size_t>(nIndex)];
}

// Overwrites an existing byte only; an index out of range is ignored and the text never grows.
void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && nIndex < GetLength()) m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s)
{
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(const char* psz)
{
    if (psz) m_str += psz;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str.push_back(ch);
    return *this;
}

// Reduces strcmp's result to -1, 0 or 1. strcmp stops at the first zero byte, whereas the
// operators taking two CString objects compare the full length. Null counts as empty text.
int CString::Compare(const char* psz) const
{
    int r = std::strcmp(m_str.c_str(), psz ? psz : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* psz) const
{
    const char* a = m_str.c_str();
    const char* b = psz ? psz : "";
    for (;; ++a, ++b)
    {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        // If one text ends first, its 0 is the smaller value, so "ab" comes before "abc".
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

CString CString::Mid(int nFirst) const
{
    // The count is deliberately generous; the other overload cuts it to what remains after nFirst.
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    // The start must be clamped first, since the limit for the count depends on it. For "abcde",
    // Mid(3, 10) keeps 3, cuts the count to 5 - 3 = 2 and returns "de".
    nFirst = Clamp(nFirst, 0, GetLength());
    nCount = Clamp(nCount, 0, GetLength() - nFirst);
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    nCount = Clamp(nCount, 0, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Right(int nCount) const
{
    // Without the clamp, a count above the length would make the subtraction below wrap around.
    nCount = Clamp(nCount, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(nCount)));
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    // A null or empty set matches no byte, so the result is empty; SpanExcluding returns the whole
    // text in that case.
    size_t n = m_str.find_first_not_of(pszCharSet ? pszCharSet : "");
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    size_t n = m_str.find_first_of(pszCharSet ? pszCharSet : "");
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

// Call repeatedly with the same iStart, starting at 0, until it becomes -1. Leading separators are
// skipped, so runs of them yield no empty tokens. With "a,,b" and ",", the first call returns "a"
// and sets iStart to 2, the second returns "b" and sets it to 5, and the third finds 5 past the
// end and sets -1.
CString CString::Tokenize(const char* pszTokens, int& iStart) const
{
    const char* tokens = pszTokens ? pszTokens : "";
    if (iStart < 0 || iStart >= GetLength())
    {
        iStart = -1;
        return CString();
    }
    size_t from = m_str.find_first_not_of(tokens, static_cast<size_t>(iStart));
    if (from == std::string::npos)
    {
        iStart = -1;
        return CString();
    }
    size_t to = m_str.find_first_of(tokens, from);
    if (to == std::string::npos) to = m_str.size();
    // Steps over the separator that ended the token. After the last token this is one more than
    // the length, which the range check catches on the next call.
    iStart = static_cast<int>(to) + 1;
    return CString(m_str.substr(from, to - from));
}

CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = AsciiUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = AsciiLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_str)
        if (c == chOld)
        {
            c = chNew;
            ++n;
        }
    return n;
}

// Builds the new text beside the old one and swaps it in only if something matched. Scanning
// resumes after each match in the old text, so inserted text is never searched again: replacing
// "aa" with "a" in "aaa" gives "aa" and returns 1. A null pszNew deletes the matches.
int CString::Replace(const char* pszOld, const char* pszNew)
{
    // An empty pattern would match at every position without moving pos forward, and the loop
    // would not end.
    if (!pszOld || !*pszOld) return 0;
    const std::string from(pszOld);
    const std::string to(pszNew ? pszNew : "");
    int n = 0;
    std::string result;
    size_t pos = 0;
    for (;;)
    {
        size_t hit = m_str.find(from, pos);
        if (hit == std::string::npos) break;
        result.append(m_str, pos, hit - pos);
        result += to;
        pos = hit + from.size();
        ++n;
    }
    if (n)
    {
        result.append(m_str, pos, std::string::npos);
        m_str.swap(result);
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

// A position out of range is moved to the nearest end. Like the other Insert and Delete, it
// returns the resulting length, not the position.
int CString::Insert(int nIndex, char ch)
{
    nIndex = Clamp(nIndex, 0, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz)
{
    nIndex = Clamp(nIndex, 0, GetLength());
    if (psz) m_str.insert(static_cast<size_t>(nIndex), psz);
    return GetLength();
}

// A negative index is treated as 0 without reducing nCount, and the count is cut at the end of the
// text: Delete(1, 10) on "abc" leaves "a" and returns 1.
int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0) nIndex = 0;
    if (nIndex < GetLength() && nCount > 0)
        m_str.erase(static_cast<size_t>(nIndex),
                    static_cast<size_t>(std::min(nCount, GetLength() - nIndex)));
    return GetLength();
}

CString& CString::Trim()
{
    // The right end goes first because popping bytes there moves nothing, leaving TrimLeft fewer
    // bytes to shift.
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}
CString& CString::Trim(const char* pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    size_t i = 0;
    while (i < m_str.size() && m_str[i] == chTarget)
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* pszTargets)
{
    size_t i = m_str.find_first_not_of(pszTargets ? pszTargets : "");
    // npos means that no byte lies outside the set, so everything goes. A null or empty set finds
    // position 0 and removes nothing.
    m_str.erase(0, i == std::string::npos ? m_str.size() : i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsSpace(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(char chTarget)
{
    while (!m_str.empty() && m_str.back() == chTarget)
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* pszTargets)
{
    size_t i = m_str.find_last_not_of(pszTargets ? pszTargets : "");
    m_str.erase(i == std::string::npos ? 0 : i + 1);
    return *this;
}

// Only ever shortens; a negative or larger length leaves the text alone.
void CString::Truncate(int nNewLength)
{
    if (nNewLength >= 0 && nNewLength < GetLength()) m_str.resize(static_cast<size_t>(nNewLength));
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || nStart >= GetLength()) return -1;
    size_t n = m_str.find(ch, static_cast<size_t>(nStart));
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::Find(const char* pszSub, int nStart) const
{
    // Here nStart may equal the length, unlike in the single-char overload, so an empty pszSub can
    // still be found at the very end.
    if (!pszSub || nStart < 0 || nStart > GetLength()) return -1;
    size_t n = m_str.find(pszSub, static_cast<size_t>(nStart));
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::ReverseFind(char ch) const
{
    size_t n = m_str.rfind(ch);
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

int CString::FindOneOf(const char* pszCharSet) const
{
    if (!pszCharSet || !*pszCharSet) return -1;
    size_t n = m_str.find_first_of(pszCharSet);
    return n == std::string::npos ? -1 : static_cast<int>(n);
}

void CString::FormatV(const char* pszFormat, va_list args)
{
    // The result is complete before m_str changes, so the string's own text may be among the
    // arguments.
    m_str = FormatCLocaleV(pszFormat, args);
}

void CString::AppendFormatV(const char* pszFormat, va_list args)
{
    m_str += FormatCLocaleV(pszFormat, args);
}

// The templates in the class call this after PassArg has turned string objects into char pointers;
// a class object cannot usefully go through the ellipsis.
void CString::FormatRaw(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormatRaw(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

char* CString::GetBuffer(int nMinBufLength)
{
    // Keep room for the caller's writes plus a terminator; ReleaseBuffer
    // then trims to the real length.
    size_t want = std::max(static_cast<size_t>(std::max(nMinBufLength, 0)), m_str.size());
    // Never shortens the text. The zero padding lets ReleaseBuffer find the end by strlen, but
    // until then GetLength counts it too: GetBuffer(10) on "abc" makes the length 10.
    m_str.resize(want, '\0');
    return m_str.data();
}

char* CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(std::max(nNewLength, 0)), '\0');
    return m_str.data();
}

// Call this after writing through GetBuffer. A negative length cuts at the first zero byte; an
// explicit one is capped at the current size, so it cannot extend the text. Pass the length when
// the data itself may contain zero bytes.
void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    m_str.resize(
        static_cast<size_t>(std::min<size_t>(static_cast<size_t>(nNewLength), m_str.size())));
}

BOOL CString::LoadString(UINT nID)
{
    return AfxGetStringResource(nID, *this);
}

void AfxSetStringResource(UINT nID, const char* pszText)
{
    StringTable& t = Strings();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Replaces an earlier text for the same id. Null is stored as an empty text, so a lookup of
    // that id still succeeds.
    t.texts[nID] = pszText ? pszText : "";
}

BOOL AfxGetStringResource(UINT nID, CString& strOut)
{
    StringResourceFilter filter = nullptr;
    std::string text;
    {
        StringTable& t = Strings();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.texts.find(nID);
        if (it == t.texts.end())
        {
            strOut.Empty();
            return FALSE;
        }
        // Copies are taken so that nothing refers into the map once the lock is gone and another
        // thread may change or clear it.
        text = it->second;
        filter = t.filter;
    }
    // std::mutex is not recursive, so a filter that loads a string would block itself if the lock
    // were still held.
    if (filter)
    {
        // Outside the lock: the filter may read strings itself.
        std::string shown;
        size_t start = 0;
        for (;;)
        {
            const size_t end = text.find('\n', start);
            // For the last piece end is npos, and substr limits the oversized count to the rest of
            // the text.
            const std::string piece = text.substr(start, end - start);
            // Empty pieces bypass the filter but keep their newline: "A\n\nB" calls it for "A" and
            // "B" and still has two separators afterwards.
            shown += piece.empty() ? piece : filter(CString(piece.c_str())).str();
            if (end == std::string::npos) break;
            shown += '\n';
            start = end + 1;
        }
        text = shown;
    }
    strOut = text.c_str();
    return TRUE;
}

void AfxSetStringResourceFilter(StringResourceFilter pfnFilter)
{
    StringTable& t = Strings();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Null turns filtering off. The change shows from the next lookup on, as a lookup already past
    // its locked section keeps the pointer it copied.
    t.filter = pfnFilter;
}

void AfxClearStringResources()
{
    StringTable& t = Strings();
    std::lock_guard<std::mutex> lock(t.mutex);
    // The filter stays installed and will apply to texts added later.
    t.texts.clear();
}
