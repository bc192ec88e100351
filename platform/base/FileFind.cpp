/*
 * Takes a snapshot of the matching entries of one folder and then walks through it. FindFile
 * splits the pattern at its last slash, filters and sorts the names and stores type and length, so
 * later calls do not touch the disk. FindNextFile must be called before the getters, which read
 * the entry just before m_nNext and give empty results when there is none.
 */
#include "platform/base/FileFind.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace
{
char FoldAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Bytes in the UTF-8 character that starts with lead byte ch (1 for a stray
// continuation byte, so matching always moves on).
size_t CharBytes(unsigned char ch)
{
    if (ch >= 0xF0 && ch < 0xF8) return 4;
    if (ch >= 0xE0) return ch < 0xF0 ? 3 : 1;
    if (ch >= 0xC0) return 2;
    return 1;
}

bool Match(const char* n, const char* p)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    const char* pStar = nullptr;
    // pStar is the pattern after the last '*', nStar the place in the name where its run currently
    // ends.
    const char* nStar = nullptr;
    while (*n)
    {
        if (*p == '*')
        {
            pStar = ++p;
            nStar = n;
            continue;
        }
        if (*p == '?')
        {
            size_t len = CharBytes(static_cast<unsigned char>(*n));
            // The test of *n stops a character cut short at the end of the name from running past
            // the terminator.
            for (size_t i = 0; i < len && *n; ++i)
                ++n;
            ++p;
            continue;
        }
        if (*p && FoldAscii(*p) == FoldAscii(*n))
        {
            ++p;
            ++n;
            continue;
        }
        if (!pStar) return false;
        // On a mismatch the '*' takes one more character and matching resumes after it. For "abbc"
        // and "a*c" it takes nothing, then "b", then "bb", after which the "c" matches.
        p = pStar;
        for (size_t i = CharBytes(static_cast<unsigned char>(*nStar)); i > 0 && *nStar; --i)
            ++nStar;
        n = nStar;
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}
} // namespace

bool CFileFind::MatchesPattern(const char* pszName, const char* pszPattern)
{
    if (!pszName || !pszPattern) return false;
    if (std::string_view(pszPattern) == "*.*") return true;
    return Match(pszName, pszPattern);
}

BOOL CFileFind::FindFile(const char* pstrName, DWORD)
{
    Close();
    CString strPattern = pstrName ? pstrName : "*.*";
    int nSlash = strPattern.ReverseFind('/');
    m_strRoot = nSlash < 0 ? CString() : (nSlash == 0 ? CString("/") : strPattern.Left(nSlash));
    CString strNamePattern = strPattern.Mid(nSlash + 1);

    DIR* pDir = ::opendir(m_strRoot.IsEmpty() ? "." : m_strRoot.GetString());
    if (!pDir) return FALSE;
    while (const dirent* pEnt = ::readdir(pDir))
    {
        if (!MatchesPattern(pEnt->d_name, strNamePattern)) continue;
        Entry entry;
        entry.name = pEnt->d_name;
        struct stat st;
        CString strPath = PathJoin(m_strRoot, entry.name);
        // stat follows a link to its target; lstat still describes a link whose target is missing.
        // If both fail, the entry is kept as a non-folder of length 0.
        if (::stat(strPath, &st) == 0 || ::lstat(strPath, &st) == 0)
        {
            entry.bDirectory = S_ISDIR(st.st_mode);
            entry.nLength = entry.bDirectory ? 0 : static_cast<ULONGLONG>(st.st_size);
        }
        m_entries.push_back(std::move(entry));
    }
    ::closedir(pDir);
    // The order is by bytes, so "B" comes before "a" although matching ignores case.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.str() < b.name.str(); });
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_nNext >= m_entries.size())
    {
        m_bHasCurrent = false;
        return FALSE;
    }
    // With two entries the first call returns TRUE, the second returns FALSE with the second entry
    // current, and a third leaves none.
    ++m_nNext;
    m_bHasCurrent = true;
    return m_nNext < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_entries.clear();
    m_strRoot.Empty();
    m_nNext = 0;
    m_bHasCurrent = false;
}

const CFileFind::Entry* CFileFind::Current() const
{
    return m_bHasCurrent ? &m_entries[m_nNext - 1] : nullptr;
}

CString CFileFind::GetFileName() const
{
    const Entry* p = Current();
    return p ? p->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* p = Current();
    return p ? PathJoin(m_strRoot, p->name) : CString();
}

CString CFileFind::GetFileTitle() const
{
    const Entry* p = Current();
    return p ? PathFileTitle(p->name) : CString();
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* p = Current();
    return p && p->bDirectory ? TRUE : FALSE;
}

BOOL CFileFind::IsDots() const
{
    const Entry* p = Current();
    return p && p->bDirectory && (p->name == "." || p->name == "..") ? TRUE : FALSE;
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry* p = Current();
    return p ? p->nLength : 0;
}
