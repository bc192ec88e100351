// The application profile file: parsing, lookup and the locked
// read-change-replace cycle of every write.
#include "platform/base/Profile.h"

#include "platform/base/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// One line of the file. Lines that are not entries keep their raw text.
struct Line
{
    // When set, Serialize rebuilds the line from key and value and ignores raw; otherwise raw is
    // what goes back to the file.
    bool bEntry = false;
    std::string key;   // unescaped
    std::string value; // unescaped
    std::string raw;
};

// One header with the lines below it. Sections with the same name are not merged by Parse, so code
// that searches by name has to go through all of them.
struct Section
{
    bool bHeader = false; // false for the lines before the first header
    std::string name;     // unescaped
    std::vector<Line> lines;
};

using Document = std::vector<Section>;

// Folds A to Z by hand, so the result does not depend on the locale, and the bytes of non-ASCII
// UTF-8 characters must match exactly.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return true;
}

const char kHex[] = "0123456789ABCDEF";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Takes an unsigned char so that the shift yields 0 to 15 and stays inside kHex; byte 0x1F becomes
// \x1F.
void AppendHexEscape(std::string& out, unsigned char c)
{
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

// Names need more escaping than values: Parse splits an entry at its first '=' and trims the key,
// while the value is the untrimmed rest of the line.
enum class EscapeKind
{
    Value,
    Name
};

std::string Escape(const std::string& s, EscapeKind kind)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Blanks inside a name survive as they are; one at either end would be trimmed by Parse,
        // so it is written as \x20.
        bool bEdge = i == 0 || i + 1 == s.size();
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F)
            AppendHexEscape(out, c);
        else if (kind == EscapeKind::Name && (c == '=' || c == '[' || c == ']' || c == ';' ||
                                              c == '#' || ((c == ' ') && bEdge)))
            AppendHexEscape(out, c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        // A backslash that ends the text has nothing to escape and stays a plain character.
        if (s[i] != '\\' || i + 1 == s.size())
        {
            out += s[i];
            continue;
        }
        char n = s[i + 1];
        if (n == '\\')
        {
            out += '\\';
            ++i;
        }
        else if (n == 'n')
        {
            out += '\n';
            ++i;
        }
        else if (n == 'r')
        {
            out += '\r';
            ++i;
        }
        else if (n == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0)
        {
            // For \x3D this gives 3 * 16 + 13 = 61, the '='. Skipping 3 here and 1 in the loop
            // passes all four characters.
            out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
            i += 3;
        }
        else
        {
            // The character after it is handled by the next pass. A header typed as
            // [Fabrikon\Langs] therefore reads the same as the doubled backslash that Escape
            // writes.
            out += '\\'; // not an escape we write: keep it as it stands
        }
    }
    return out;
}

std::string TrimBlanks(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

Document Parse(const std::string& text)
{
    // This headerless section also ensures that doc.back() exists for lines that come before a
    // header.
    Document doc(1); // the lines before the first header
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        // A line that is not understood is written back byte for byte;
        // its meaning is read without the CR of a CR-LF ending.
        const std::string raw = text.substr(pos, eol - pos);
        // For a last line without a newline this lands past the end and stops the loop; Serialize
        // will give that line a newline.
        pos = eol + 1;
        std::string content = raw;
        if (!content.empty() && content.back() == '\r') content.pop_back();

        std::string trimmed = TrimBlanks(content);
        // The length test keeps a lone "[" or "]" from counting as a header; "[]" is one with an
        // empty name.
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']')
        {
            Section s;
            s.bHeader = true;
            s.name = Unescape(trimmed.substr(1, trimmed.size() - 2));
            doc.push_back(std::move(s));
            continue;
        }
        Line line;
        line.raw = raw;
        size_t eq = content.find('=');
        if (!trimmed.empty() && trimmed[0] != ';' && trimmed[0] != '#' && eq != std::string::npos)
        {
            line.bEntry = true;
            // Trimming comes before unescaping, so an edge blank written as \x20 stays part of the
            // key.
            line.key = Unescape(TrimBlanks(content.substr(0, eq)));
            // The value is not trimmed: "a = b" gives the key "a" and the value " b". Later '='
            // signs belong to the value.
            line.value = Unescape(content.substr(eq + 1));
        }
        doc.back().lines.push_back(std::move(line));
    }
    return doc;
}

std::string Serialize(const Document& doc)
{
    std::string out;
    for (const Section& s : doc)
    {
        // Headers and entries are written in one standard form, so blanks around a key and the CR
        // of a CR-LF ending disappear from them at the next rewrite.
        if (s.bHeader) out += "[" + Escape(s.name, EscapeKind::Name) + "]\n";
        for (const Line& line : s.lines)
        {
            if (line.bEntry)
                out += Escape(line.key, EscapeKind::Name) + "=" +
                       Escape(line.value, EscapeKind::Value) + "\n";
            else
                out += line.raw + "\n";
        }
    }
    return out;
}

// Reads the whole file. A missing file reads as empty; any other failure
// returns false so that a writer never replaces a file it could not read.
bool ReadFile(const std::string& path, std::string& text)
{
    int err = 0;
    if (ReadWholeFile(path.c_str(), text, &err)) return true;
    // Treating a missing file as success lets the first write create it.
    return err == ENOENT;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take just part of the buffer, so the loop goes on from where it stopped.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the text to a temporary file in the same folder and renames it over
// the file, so the file is replaced in one step.
bool ReplaceFile(const std::string& path, const std::string& text)
{
    // The temporary file sits in the same folder because rename cannot cross file systems.
    // mkostemp fills in the X's in place, so tmp then holds the real name for rename and unlink.
    std::string tmp = path + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The text is flushed before the rename, so that after a crash the profile's name does not
    // point at data that never reached the disk.
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    // close stands on the left so that it runs even when writing has failed.
    ok = close(fd) == 0 && ok;
    if (ok && rename(tmp.c_str(), path.c_str()) == 0) return true;
    unlink(tmp.c_str());
    return false;
}

// Holds an exclusive advisory lock on `<file>.lock` while it lives.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
    {
        // The lock needs a file of its own: ReplaceFile puts a new file under the profile's name,
        // and a lock on the old one would not hold off a writer that opens the new one.
        m_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) return;
        int rc;
        do
            rc = flock(m_fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        // Dropping the descriptor here makes IsLocked report the failure to the caller.
        if (rc != 0)
        {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0) close(m_fd); // closing the last descriptor releases the lock
    }
    // A copy would close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Parses an optionally signed decimal integer filling the whole text.
bool ParseInt(const std::string& s, long long& n)
{
    std::string t = TrimBlanks(s);
    if (t.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error has to be
    // removed first.
    errno = 0;
    char* end = nullptr;
    n = std::strtoll(t.c_str(), &end, 10);
    // The end test refuses trailing text such as "12px"; the errno test refuses numbers too large
    // for a long long.
    return errno == 0 && end && *end == '\0';
}

} // namespace

CProfile::CProfile(const CString& strFile, const CString& strRoot)
    : m_strFile(strFile), m_strRoot(strRoot)
{
}

CString CProfile::SectionName(LPCTSTR lpszSection) const
{
    CString strSection(lpszSection);
    if (m_strRoot.IsEmpty()) return strSection;
    // The root "Fabrikon" and the section "Langs" give the name Fabrikon\Langs.
    return m_strRoot + "\\" + strSection;
}

// Reads and parses the file anew at each call, without the lock. The first match in file order
// wins, and strValue is left alone when there is none.
bool CProfile::Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::string& strValue) const
{
    if (!lpszSection || !lpszEntry) return false;
    std::string text;
    if (!ReadFile(m_strFile.str(), text)) return false;
    const std::string section = SectionName(lpszSection).str();
    const std::string entry(lpszEntry);
    for (const Section& s : Parse(text))
    {
        // A matching section that lacks the entry does not end the search; a later one of the same
        // name may hold it.
        if (!s.bHeader || !EqualNoCase(s.name, section)) continue;
        for (const Line& line : s.lines)
        {
            if (line.bEntry && EqualNoCase(line.key, entry))
            {
                strValue = line.value;
                return true;
            }
        }
    }
    return false;
}

BOOL CProfile::Change(LPCTSTR lpszSection, LPCTSTR lpszEntry, const std::string* pValue)
{
    if (!lpszSection) return FALSE;
    const std::string path = m_strFile.str();
    // Taken before the read and held until the function returns. If two writers read the same old
    // text, the later rename would undo the other's change.
    FileLock lock(path);
    if (!lock.IsLocked()) return FALSE;
    std::string text;
    if (!ReadFile(path, text)) return FALSE;

    Document doc = Parse(text);
    const std::string section = SectionName(lpszSection).str();
    bool bChanged = false;

    if (!lpszEntry)
    {
        // Delete the section: every header of that name with its lines.
        for (auto it = doc.begin(); it != doc.end();)
        {
            if (it->bHeader && EqualNoCase(it->name, section))
            {
                // erase returns the position after the removed section, so the iterator must not
                // be advanced as well.
                it = doc.erase(it);
                bChanged = true;
            }
            else
            {
                ++it;
            }
        }
    }
    else
    {
        const std::string entry(lpszEntry);
        // Shared by all sections of the name, so a duplicate in a later section is removed too.
        bool bSet = false;
        for (Section& s : doc)
        {
            if (!s.bHeader || !EqualNoCase(s.name, section)) continue;
            for (auto it = s.lines.begin(); it != s.lines.end();)
            {
                if (!it->bEntry || !EqualNoCase(it->key, entry))
                {
                    ++it;
                    continue;
                }
                // Setting a to 3 where a=1 and a=2 are stored turns the first into a=3 and erases
                // the second. With a null pValue each match is erased.
                if (pValue && !bSet)
                {
                    // Set the first occurrence; a later duplicate goes.
                    if (it->value != *pValue) bChanged = true;
                    // The key keeps the spelling already in the file, even when the caller's
                    // differs in case.
                    it->value = *pValue;
                    bSet = true;
                    ++it;
                }
                else
                {
                    it = s.lines.erase(it);
                    bChanged = true;
                }
            }
        }
        if (pValue && !bSet)
        {
            Section* pTarget = nullptr;
            for (Section& s : doc)
                if (s.bHeader && EqualNoCase(s.name, section))
                {
                    pTarget = &s;
                    break;
                }
            if (!pTarget)
            {
                Section s;
                s.bHeader = true;
                s.name = section;
                doc.push_back(std::move(s));
                // Fetched after push_back, which may move the sections and would leave an earlier
                // pointer dangling.
                pTarget = &doc.back();
            }
            Line line;
            line.bEntry = true;
            line.key = entry;
            line.value = *pValue;
            pTarget->lines.push_back(std::move(line));
            bChanged = true;
        }
    }

    // Deleting something absent or storing an equal value succeeds without rewriting the file.
    if (!bChanged) return TRUE;
    return ReplaceFile(path, Serialize(doc)) ? TRUE : FALSE;
}

UINT CProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const
{
    std::string value;
    long long n = 0;
    if (!Lookup(lpszSection, lpszEntry, value) || !ParseInt(value, n))
        return static_cast<UINT>(nDefault);
    // A stored -1 comes back as the largest UINT; a caller expecting negative numbers casts the
    // result to int.
    return static_cast<UINT>(n);
}

CString CProfile::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry,
                                   LPCTSTR lpszDefault) const
{
    std::string value;
    if (!Lookup(lpszSection, lpszEntry, value)) return CString(lpszDefault);
    return CString(std::move(value));
}

BOOL CProfile::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData,
                                UINT* pBytes) const
{
    if (!ppData || !pBytes) return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    std::string value;
    // Each byte takes two digits, so an odd length cannot be a stored binary value.
    if (!Lookup(lpszSection, lpszEntry, value) || value.size() % 2 != 0) return FALSE;
    std::vector<BYTE> bytes(value.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        int hi = HexDigit(value[2 * i]);
        int lo = HexDigit(value[2 * i + 1]);
        if (hi < 0 || lo < 0) return FALSE;
        // "2C" gives 2 * 16 + 12 = 44.
        bytes[i] = static_cast<BYTE>(hi * 16 + lo);
    }
    *ppData = new BYTE[bytes.size()];
    // The caller's buffer is allocated once all digits have passed, so a bad one leaves nothing to
    // free. An empty value succeeds with 0 bytes and a non-null buffer that still needs delete[].
    std::copy(bytes.begin(), bytes.end(), *ppData);
    *pBytes = static_cast<UINT>(bytes.size());
    return TRUE;
}

BOOL CProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    // Change takes a null entry as an order to delete the whole section, so it is refused here.
    if (!lpszEntry) return FALSE;
    const std::string value = std::to_string(nValue);
    return Change(lpszSection, lpszEntry, &value);
}

BOOL CProfile::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    // The entry is tested first: when it is null the section goes, whatever the value is.
    if (!lpszEntry) return Change(lpszSection, nullptr, nullptr);
    if (!lpszValue) return Change(lpszSection, lpszEntry, nullptr);
    const std::string value(lpszValue);
    return Change(lpszSection, lpszEntry, &value);
}

BOOL CProfile::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData,
                                  UINT nBytes)
{
    // Null data is accepted with a count of 0 and stores an empty value.
    if (!lpszEntry || (!pData && nBytes != 0)) return FALSE;
    std::string value;
    // Widened before doubling, so a large count does not wrap around in UINT.
    value.reserve(static_cast<size_t>(nBytes) * 2);
    for (UINT i = 0; i < nBytes; ++i)
    {
        // High digit first, the order in which GetProfileBinary puts the byte together again.
        value += kHex[pData[i] >> 4];
        value += kHex[pData[i] & 0xF];
    }
    return Change(lpszSection, lpszEntry, &value);
}
