// Settings file: reading, lookups and whole-file rewriting.
#include "common/IniFile.h"

#include "common/NumberParse.h"
#include "platform/base/CodePage.h"
#include "platform/base/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The message texts speak of a key where the code says section, and of a value where the code says
// key.
const char kOpenError[] = "Unable to open ini file.";
const char kNoSection[] = "Unable to locate specified key.";
const char kNoKey[] = "Unable to locate specified value.";

bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Splits 8-bit content into lines: LF ends a line, a CR before it is
// dropped, and at most nMax bytes make one line. A cut never splits a UTF-8
// character unless the character alone is longer than the limit.
std::vector<std::string> SplitLines8(const std::string& data, size_t nMax)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < data.size())
    {
        size_t start = pos;
        // Stops at a line feed, at the end of the data or at the limit, whichever comes first.
        while (pos < data.size() && data[pos] != '\n' && pos - start < nMax)
            ++pos;
        if (pos < data.size() && data[pos] != '\n')
        {
            // Cut: step back to the start of the character that was split.
            size_t cut = pos;
            // With a limit of 5, "abcd中" stops inside the three bytes of the last character. The
            // cut moves back from 5 to 4, so "abcd" is one line and "中" starts the next.
            while (cut > start && IsContinuationByte(static_cast<unsigned char>(data[cut])))
                --cut;
            // If stepping back reached the start, the cut stays at the limit; otherwise pos would
            // not advance and the loop would not end.
            if (cut > start) pos = cut;
        }
        std::string line = data.substr(start, pos - start);
        // A line of exactly the limit followed by LF also ends here, so no empty line comes after
        // it. The CR is dropped just in front of an LF, not at a cut.
        if (pos < data.size() && data[pos] == '\n')
        {
            ++pos;
            if (!line.empty() && line.back() == '\r') line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// UTF-16 units to UTF-8; an unpaired surrogate becomes '?'.
std::string Utf16ToUtf8(const std::vector<char16_t>& units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i)
    {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            out.push_back('?');
        else
            AppendUtf8(out, u);
    }
    return out;
}

// UTF-8 to UTF-16LE bytes; a malformed byte becomes '?'.
void AppendUtf16Le(std::string& out, const std::string& text)
{
    // Writes one unit with the low byte first, whatever the byte order of the machine.
    auto put = [&out](char16_t u)
    {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    size_t i = 0;
    while (i < text.size())
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        size_t n = 0;
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, n = 3;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, n = 4;
        // False for a byte that cannot start a character and for a character that runs past the
        // end, so the loop below does not read beyond the text.
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k)
        {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = IsContinuationByte(cc);
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above 0x10FFFF have no valid UTF-16 form. Just one byte is
        // skipped, so E4 followed by "A" becomes "?A" and the letter survives.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        {
            put(u'?');
            ++i;
            continue;
        }
        if (cp >= 0x10000)
        {
            // The reverse of the pairing in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, which
            // splits into D83D and DE00.
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
            put(static_cast<char16_t>(cp));
        i += n;
    }
}

// Splits 16-bit content (behind its two-byte mark) into lines of at most
// nMax units each, converted to UTF-8. A trailing odd byte is ignored.
std::vector<std::string> SplitLines16(const std::string& data, size_t nMax)
{
    std::vector<char16_t> units;
    // Starts behind the two mark bytes and joins each pair with the low byte first. Data of fewer
    // than four bytes gives no units and so no lines.
    for (size_t i = 2; i + 1 < data.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                              (static_cast<unsigned char>(data[i + 1]) << 8)));
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < units.size())
    {
        std::vector<char16_t> line;
        while (pos < units.size() && units[pos] != u'\n' && line.size() < nMax)
            line.push_back(units[pos++]);
        if (pos < units.size() && units[pos] == u'\n')
        {
            ++pos;
            if (!line.empty() && line.back() == u'\r') line.pop_back();
        }
        lines.push_back(Utf16ToUtf8(line));
    }
    return lines;
}

// The length in bytes of the UTF-8 character that starts the text.
int FirstCharLength(const CString& str)
{
    if (str.IsEmpty()) return 0;
    int n = 1;
    while (n < str.GetLength() && IsContinuationByte(static_cast<unsigned char>(str[n])))
        ++n;
    return n;
}

// Writes all bytes; false on any error.
bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    // write may take just part of the data, so the loop goes on from the bytes already accepted;
    // an interrupted call is repeated.
    while (done < data.size())
    {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CIniFile::CIniFile(const char* pszPath) : m_strPath(pszPath)
{
    // The result is not passed on: if the file cannot be read, the object exists without sections
    // and m_strError holds the reason.
    ReadFile();
}

BOOL CIniFile::Open(const char* pszPath, BOOL bWide)
{
    m_strPath = pszPath;
    m_bWide = bWide;
    return ReadFile();
}

// Lines are merged into what the object already holds: a key read again gets the new value, and
// other keys stay. On failure nothing but the error text changes.
BOOL CIniFile::ReadFile()
{
    std::string data;
    if (m_strPath.IsEmpty() || !ReadWholeFile(m_strPath, data))
    {
        m_strError = kOpenError;
        return FALSE;
    }
    std::vector<std::string> lines =
        m_bWide ? SplitLines16(data, kMaxLineUnits) : SplitLines8(data, kMaxLineBytes);
    // Empty until the first header, so keys ahead of any header go into a section without a name.
    // They can be looked up, but Serialize leaves them out.
    CString strCurrent;
    for (const std::string& line : lines)
        StoreLine(CString(line), strCurrent);
    return TRUE;
}

// Takes the text as 8-bit lines whatever m_bWide says, and stores them under the same rules as a
// file.
void CIniFile::ReadText(const CString& strText)
{
    CString strCurrent;
    for (const std::string& line : SplitLines8(strText.str(), kMaxLineBytes))
        StoreLine(CString(line), strCurrent);
}

void CIniFile::StoreLine(const CString& strLine, CString& strCurrent)
{
    if (strLine.IsEmpty()) return;
    // The brackets must be the very first and last characters; a blank after the ']' makes it an
    // ordinary line. A header just sets the current name, and the section itself comes into being
    // with its first key.
    if (strLine[0] == '[' && strLine[strLine.GetLength() - 1] == ']')
    {
        CString strName = strLine;
        strName.TrimLeft('[');
        strName.TrimRight(']');
        strCurrent = strName;
        return;
    }
    int nEq = strLine.Find('=');
    // Such lines in one section share the empty key, so each replaces the one before it and the
    // last remains.
    if (nEq < 0)
    {
        // No '=': the empty key, and the line less its first character.
        SetValue(strCurrent, "", strLine.Mid(FirstCharLength(strLine)), TRUE);
        return;
    }
    CString strKey = strLine.Left(nEq);
    // Tabs in front of the key are dropped, but blanks are kept: " a=1" has the key " a". The
    // first '=' divides the line, so "a=b=c" gives the key "a" and the value "b=c".
    strKey.TrimLeft('\t');
    SetValue(strCurrent, strKey, strLine.Mid(nEq + 1), TRUE);
}

// The file is rebuilt from memory alone, with sections and keys in the order in which they were
// first stored.
std::string CIniFile::Serialize() const
{
    std::string text;
    for (const Section& sec : m_sections)
    {
        if (sec.strName.IsEmpty() || sec.keys.empty()) continue;
        text += "[" + sec.strName.str() + "]\r\n";
        for (size_t i = 0; i < sec.keys.size(); ++i)
            text += sec.keys[i].str() + "=" + sec.values[i].str() + "\r\n";
        // The blank line is for the reader of the file; StoreLine skips it when the file is
        // loaded.
        text += "\r\n";
    }
    if (!m_bWide) return text;
    // The UTF-16 little-endian mark, the two bytes that SplitLines16 steps over on reading.
    std::string wide("\xFF\xFE", 2);
    AppendUtf16Le(wide, text);
    return wide;
}

// The new content goes to a temporary file that then takes the name of the old one, so another
// reader finds either the complete old file or the complete new one.
BOOL CIniFile::WriteFile()
{
    if (m_strPath.IsEmpty()) return FALSE;

    // Write through a symbolic link to the file it names.
    std::string target = m_strPath.str();
    struct stat st;
    // lstat looks at the link itself. Renaming onto the link's own path would replace the link by
    // a plain file.
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    {
        if (char* pReal = realpath(target.c_str(), nullptr))
        {
            target = pReal;
            free(pReal);
        }
    }
    bool bExists = stat(target.c_str(), &st) == 0;
    // The check must be made here, because rename asks for write permission on the directory and
    // would replace a read-only file.
    if (bExists && (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0))
        return FALSE; // a read-only file keeps its content

    // The temporary file lies beside the target because rename cannot cross file systems. mkostemp
    // writes the name it chose into tmp.
    std::string tmp = target + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return FALSE;
    bool ok = WriteAll(fd, Serialize());
    // mkostemp creates the file readable and writable by its owner alone, so the permissions of an
    // existing file are carried over. A new settings file keeps the narrow ones.
    if (ok && bExists) ok = fchmod(fd, st.st_mode & 07777) == 0;
    // The content has to reach the disk before the rename, or a crash could leave the name
    // pointing at an incomplete file.
    ok = ok && fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier failure.
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(tmp.c_str(), target.c_str()) == 0;
    // After a failure the target still has its old content, and just the temporary file needs
    // removing.
    if (!ok) unlink(tmp.c_str());
    return ok ? TRUE : FALSE;
}

int CIniFile::FindSection(const char* pszSection) const
{
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].strName == pszSection) return static_cast<int>(i);
    return -1;
}

int CIniFile::FindKey(int nSection, const char* pszKey) const
{
    // Accepts the -1 of FindSection, so callers can chain the two lookups without a test between
    // them.
    if (nSection < 0 || nSection >= static_cast<int>(m_sections.size())) return -1;
    const Section& sec = m_sections[static_cast<size_t>(nSection)];
    // places maps a key to its index in keys and values. A null key is looked up as the empty key,
    // matching what SetValue stores.
    const auto it = sec.places.find(std::string_view(pszKey ? pszKey : ""));
    return it == sec.places.end() ? -1 : static_cast<int>(it->second);
}

BOOL CIniFile::SetValue(const char* pszSection, const char* pszKey, const char* pszValue,
                        BOOL bCreate)
{
    int nSection = FindSection(pszSection);
    int nKey = FindKey(nSection, pszKey);
    // Without bCreate just an existing key can be changed, and nothing is added on the way to
    // FALSE.
    if (!bCreate && (nSection < 0 || nKey < 0)) return FALSE;
    if (nSection < 0)
    {
        m_sections.push_back(Section{CString(pszSection), {}, {}, {}});
        nSection = static_cast<int>(m_sections.size()) - 1;
    }
    // The reference is taken after the push_back, which may move the sections in memory.
    Section& sec = m_sections[static_cast<size_t>(nSection)];
    if (nKey < 0)
    {
        // The index is the size before the key is appended, so this line must come first. keys,
        // values and places have to grow together, or later lookups would return the wrong value.
        sec.places.emplace(std::string(pszKey ? pszKey : ""), sec.keys.size());
        sec.keys.emplace_back(pszKey);
        sec.values.emplace_back(pszValue);
    }
    else
        sec.values[static_cast<size_t>(nKey)] = pszValue;
    return TRUE;
}

// An empty result can mean a missing section, a missing key or an empty value. m_strError is set
// for the first two, but it is not cleared on success.
CString CIniFile::GetValue(const char* pszSection, const char* pszKey)
{
    int nSection = FindSection(pszSection);
    if (nSection < 0)
    {
        m_strError = kNoSection;
        return CString();
    }
    int nKey = FindKey(nSection, pszKey);
    if (nKey < 0)
    {
        m_strError = kNoKey;
        return CString();
    }
    return m_sections[static_cast<size_t>(nSection)].values[static_cast<size_t>(nKey)];
}

CString CIniFile::GetString(const char* pszSection, const char* pszKey, const char* pszDefault)
{
    int nSection = FindSection(pszSection);
    int nKey = FindKey(nSection, pszKey);
    // This one test also covers a missing section, for which FindKey returns -1.
    if (nKey < 0)
    {
        GetValue(pszSection, pszKey); // sets the error text
        return CString(pszDefault);
    }
    return m_sections[static_cast<size_t>(nSection)].values[static_cast<size_t>(nKey)];
}

int CIniFile::GetInt(const char* pszSection, const char* pszKey, int nDefault)
{
    CString strValue = GetString(pszSection, pszKey, "");
    // A key with an empty value gets the default, just like a missing one. Text without leading
    // digits, such as "abc", gives 0 instead.
    if (strValue.IsEmpty()) return nDefault;
    const char* p = strValue;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') bNegative = *p++ == '-';
    long long n = 0;
    // Once n is past 2147483648 further digits are read but not added, so a long number cannot
    // overflow n. "99999999999" stops at 9999999999 and is then limited to INT_MAX, while
    // "-2147483648" comes out exactly. "12abc" gives 12.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (n <= static_cast<long long>(INT_MAX) + 1) n = n * 10 + (*p - '0');
    if (bNegative) n = -n;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

float CIniFile::GetFloat(const char* pszSection, const char* pszKey)
{
    // Goes through GetValue, so a missing section or key sets the error text and the empty text is
    // parsed.
    CString strValue = GetValue(pszSection, pszKey);
    return static_cast<float>(ParseLeadingDouble(strValue));
}

BOOL CIniFile::SetString(const char* pszSection, const char* pszKey, const char* pszValue)
{
    // The value in memory changes even when the write below fails, so FALSE means the file was not
    // updated, not that the old value is back. Each call rewrites the whole file.
    SetValue(pszSection, pszKey, pszValue ? pszValue : "", TRUE);
    return WriteFile();
}

BOOL CIniFile::SetInt(const char* pszSection, const char* pszKey, int nValue)
{
    CString strValue;
    strValue.Format("%d", nValue);
    return SetString(pszSection, pszKey, strValue);
}
