// CFileFind: lists the entries of one folder whose names match a pattern
// with the wildcards '*' (any run of characters) and '?' (one character).
// Names are matched without regard to ASCII case, as on the file system the
// system was written for, and "*.*" matches every name, also one without a
// dot. The entries are read when FindFile is called and handed out sorted
// by name, so a listing is the same every time. "." and ".." are listed
// when the pattern matches them (IsDots tells them apart).
//
//     CFileFind finder;
//     BOOL bMore = finder.FindFile("/folder/*.rpt");
//     while (bMore)
//     {
//         bMore = finder.FindNextFile();
//         ... finder.GetFilePath() ...
//     }
#pragma once

#include "platform/base/String.h"

#include <vector>

class CFileFind
{
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;

    // Starts a search. The pattern is a folder (may be empty for the current
    // folder), '/', and a name pattern; no wildcards in the folder part. A
    // null pattern means "*.*" in the current folder. Returns FALSE when the
    // folder cannot be read or nothing matches.
    virtual BOOL FindFile(const char* pstrName = nullptr, DWORD dwUnused = 0);
    // Moves to the next entry (the first after FindFile). Returns FALSE when
    // the entry it moved to is the last one; that entry is still valid.
    virtual BOOL FindNextFile();
    void Close();

    // The current entry; the empty text (or false, 0) before the first
    // FindNextFile and after the last entry.
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    // The folder part of the pattern (the empty text for the current folder).
    CString GetRoot() const { return m_strRoot; }
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    ULONGLONG GetLength() const;

    // True when the name matches the pattern by the rules above.
    static bool MatchesPattern(const char* pszName, const char* pszPattern);

private:
    struct Entry
    {
        CString name;
        bool bDirectory = false;
        ULONGLONG nLength = 0;
    };

    const Entry* Current() const;

    CString m_strRoot;
    std::vector<Entry> m_entries;
    size_t m_nNext = 0; // index of the entry FindNextFile moves to
    bool m_bHasCurrent = false;
};
