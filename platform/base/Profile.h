// CProfile: the application profile, the small store of per-user values that
// the programs keep between runs (the chosen language, window placements,
// the last program folder). It stands in for the registry key the programs
// name at start-up.
//
// The store is one UTF-8 text file, `<per-user folder>/<registry key>.profile`,
// shared by both programs. Each program's values sit in sections named
// `<application>\<section>`, as they would under the registry key:
//
//     [Fabrikon\Langs]
//     CurLang=936
//     [Fabrikon\Settings]
//     FrameWndPlacement=2C000000...
//
// Integers are stored as decimal text, binary values as upper-case hex.
// In names, '=', '[', ']', ';', '#', edge blanks and control characters are
// written as \xHH; in values, '\' and control characters are escaped
// (\\, \n, \r, \xHH). Lines the reader does not understand (comments, hand
// edits) are kept as they are when the file is rewritten.
//
// Both programs (and several copies of one) may write at the same time. Every
// write takes an exclusive lock on `<file>.lock`, reads the file afresh,
// applies its one change, writes a temporary file beside it, flushes it and
// renames it over the old one. Readers never lock: a rename replaces the file
// in one step, so a reader sees either the old or the new file, never half
// of one, and every read sees the latest write.
#pragma once

#include "platform/base/String.h"

class CProfile
{
public:
    // strFile: the profile file. strRoot: the application part of every
    // section name ("Fabrikon"); empty to use the section names as given.
    CProfile(const CString& strFile, const CString& strRoot);

    const CString& GetFileName() const { return m_strFile; }

    // The entry's integer, or nDefault when the entry (or the file) is
    // missing or does not hold a decimal number.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const;

    // The entry's text, or the default (empty for null) when it is missing.
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry,
                             LPCTSTR lpszDefault = nullptr) const;

    // Copies the entry's bytes into a new[]-allocated buffer the caller
    // frees with delete[]. FALSE, with *ppData null and *pBytes 0, when the
    // entry is missing or is not a hex text.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData,
                          UINT* pBytes) const;

    // The writers return FALSE when the file cannot be locked, read or
    // replaced; the file is then left as it was. Names of sections and
    // entries compare without regard to ASCII case.
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A null value deletes the entry; a null entry deletes the whole section.
    // Deleting what is not there succeeds.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);

private:
    CString SectionName(LPCTSTR lpszSection) const;
    // Reads the entry's stored text; false when it is not there.
    bool Lookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::string& strValue) const;
    // Sets (pValue non-null) or deletes the entry, or deletes the section
    // (lpszEntry null), under the file lock.
    BOOL Change(LPCTSTR lpszSection, LPCTSTR lpszEntry, const std::string* pValue);

    CString m_strFile;
    CString m_strRoot;
};
