// Reading a file's version numbers from its version information.
#include "shell/FileVersion.h"

#include "platform/base/Places.h"
#include "platform/win/res/Version.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{

// The parts of the text between the separators.
std::vector<CString> Split(const CString& strText, char chSep)
{
    // Empty parts are kept and the last part is added after the loop, so n separators give n + 1
    // parts: "1..2" gives "1", "" and "2", and an empty text gives one empty part.
    std::vector<CString> parts;
    CString strPart;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        if (strText[i] == chSep)
        {
            parts.push_back(strPart);
            strPart.Empty();
        }
        else
            strPart += strText[i];
    }
    parts.push_back(strPart);
    return parts;
}

} // namespace

BOOL CFileVersion::ParseVersionText(const CString& strText, int& nMajor, int& nMinor, int& nBuild)
{
    std::vector<CString> parts = Split(strText, '.');
    // The comma is tried only when the dots give fewer than three parts. "2, 5, 1" has one part by
    // dots and three by commas, and atoi skips the blanks, giving 2, 5 and 1. Parts after the
    // third are ignored, and one that does not start with a number counts as 0.
    if (parts.size() < 3) parts = Split(strText, ',');
    if (parts.size() < 3) return FALSE;
    nMajor = std::atoi(parts[0]);
    nMinor = std::atoi(parts[1]);
    nBuild = std::atoi(parts[2]);
    return TRUE;
}

BOOL CFileVersion::GetFileVersion(const CString& strFile, int nLocation, int& nMajor, int& nMinor,
                                  int& nBuild)
{
    CString strPath = strFile;
    if (nLocation == 0 || nLocation == 1)
        strPath = "/usr/lib/" + strFile;
    else if (nLocation == 2)
    {
        std::error_code ec;
        strPath = CString(std::filesystem::current_path(ec).string()) + "/" + strFile;
    }
    // Cleared before anything can fail, so GetVersionText does not return the text of an earlier
    // file after a failed read.
    m_nResult = FALSE;
    m_strVersion.Empty();

    DWORD dwHandle = 0;
    const DWORD dwSize = GetFileVersionInfoSize(strPath, &dwHandle);
    if (dwSize == 0) return FALSE;
    std::vector<BYTE> block(dwSize);
    if (!GetFileVersionInfo(strPath, dwHandle, dwSize, block.data())) return FALSE;

    CString strKey;
    void* pValue = nullptr;
    UINT nLen = 0;
    // Four bytes are exactly one language and code-page pair. The bytes 09 04 B0 04 give the key
    // part 040904B0. A missing table, or one with several pairs, takes the fixed key below, which
    // has that same value.
    if (VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &pValue, &nLen) && nLen == 4)
    {
        const BYTE* b = static_cast<const BYTE*>(pValue);
        // The language word, then the code-page word, each little-endian.
        strKey.Format("\\StringFileInfo\\%02X%02X%02X%02X\\FileVersion", b[1], b[0], b[3], b[2]);
    }
    else
        strKey.Format("\\StringFileInfo\\%04X04B0\\FileVersion", 0x0409);
    if (!VerQueryValue(block.data(), strKey, &pValue, &nLen) || nLen == 0) return FALSE;
    // pValue points into block, so the text is copied into the member before block is destroyed on
    // return.
    m_strVersion = CString(static_cast<const char*>(pValue)).Left(250);

    // When the text does not parse, the caller's three numbers stay untouched, but the text itself
    // can still be read through GetVersionText.
    m_nResult = ParseVersionText(m_strVersion, m_nMajor, m_nMinor, m_nBuild);
    if (m_nResult)
    {
        nMajor = m_nMajor;
        nMinor = m_nMinor;
        nBuild = m_nBuild;
    }
    return m_nResult;
}
