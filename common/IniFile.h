// CIniFile: a settings file of section headers and key lines, read whole
// into memory, answered from memory and rewritten whole on every change.
//
// The programs' settings files and the language files use this format:
//
//     [Login]\r\n
//     DBType=ACCESS\r\n
//     \r\n
//
// Reading (8-bit files, the texts held as they are, UTF-8 here):
// - A line ends at LF; a CR just before it is dropped; a last line without
//   LF is read too. At most kMaxLineBytes bytes make one line: the rest of a
//   longer line is read as the next line.
// - Empty lines are skipped; there are no comment lines.
// - "[name]" (first byte '[' and last byte ']') makes section "name" current
//   (every leading '[' and trailing ']' removed, nothing trimmed). A section
//   exists once a key is stored in it; before the first header the current
//   section is the one with the empty name.
// - Any other line is a key line: the key is the text before the first '='
//   without its leading tabs, the value everything after it. A line without
//   '=' gives the empty key and the line without its first byte as value.
// - A key met again takes the new value and keeps its place; a header met
//   again merges its keys into the existing section.
//
// Writing truncates nothing until the new content is complete: it is written
// to a temporary file beside the target and renamed over it, so a failed
// write leaves the old file as it was. Sections with an empty name or no key
// are not written.
//
// The 16-bit form (wide flag set) reads and writes the same lines as
// UTF-16LE units behind a byte-order mark; both programs use the 8-bit form.
//
// Names are compared exactly (byte for byte, case-sensitive). Sections are
// few and looked up in turn; keys through an index per section.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CIniFile
{
public:
    // Longest line read as one line, in bytes (in units for 16-bit files).
    static constexpr int kMaxLineBytes = 2047;
    static constexpr int kMaxLineUnits = 1023;

    // An empty object with no path, 8-bit mode.
    CIniFile() = default;
    // Stores the path and reads the file in 8-bit mode.
    explicit CIniFile(const char* pszPath);
    virtual ~CIniFile() = default;

    // Stores the path and the mode, then reads the file, merging its lines
    // into what memory holds already. Returns the result of ReadFile.
    BOOL Open(const char* pszPath, BOOL bWide = FALSE);

    // Reads the stored path into memory (merging). FALSE, memory unchanged
    // and the error text "Unable to open ini file." when the file cannot be
    // opened; an empty file gives TRUE.
    BOOL ReadFile();
    // Reads 8-bit INI text held in memory by the same line rules, merging
    // it into what memory holds already; the path is not used.
    void ReadText(const CString& strText);

    // Rewrites the file from memory. FALSE when the file cannot be written;
    // the file then keeps its old content.
    BOOL WriteFile();

    // The value; empty when missing, with the error text set.
    CString GetValue(const char* pszSection, const char* pszKey);
    // The value (an empty one too), or the default when missing.
    CString GetString(const char* pszSection, const char* pszKey, const char* pszDefault);
    // The leading decimal integer of the value (0 when there is none), or the
    // default when the value is missing or empty. Out-of-range numbers are
    // clamped to the int range.
    int GetInt(const char* pszSection, const char* pszKey, int nDefault);
    // The number at the start of the value, read in single precision; 0 when
    // missing or not a number.
    float GetFloat(const char* pszSection, const char* pszKey);

    // Sets the value in memory, adding section and key at the end when
    // missing, then rewrites the file. Memory changes even when the file
    // cannot be written; the result is then FALSE.
    BOOL SetString(const char* pszSection, const char* pszKey, const char* pszValue);
    // SetString with the number as decimal text.
    BOOL SetInt(const char* pszSection, const char* pszKey, int nValue);

    const CString& GetPath() const { return m_strPath; }
    // The text of the last failure; no operation clears it.
    const CString& GetError() const { return m_strError; }

private:
    // Looks a key up by its text without making a string of it.
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct Section
    {
        CString strName;
        std::vector<CString> keys;
        std::vector<CString> values; // values[i] belongs to keys[i]
        // Each key's place in keys: a language file's section holds well
        // over a thousand texts, and every text the program shows is
        // looked up in it.
        std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> places;
    };

    int FindSection(const char* pszSection) const;
    int FindKey(int nSection, const char* pszKey) const;
    // Sets a value without writing the file. With bCreate FALSE a missing
    // section or key gives FALSE and nothing changes.
    BOOL SetValue(const char* pszSection, const char* pszKey, const char* pszValue, BOOL bCreate);
    // Stores one line by the reading rules; strCurrent is the current section.
    void StoreLine(const CString& strLine, CString& strCurrent);
    // The file's content as the bytes to write.
    std::string Serialize() const;

    CString m_strPath;
    std::vector<Section> m_sections;
    CString m_strError;
    BOOL m_bWide = FALSE;
};
