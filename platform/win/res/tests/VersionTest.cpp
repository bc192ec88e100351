// The program's own version information, read the way the version check
// reads it: size, block, then the translation and the FileVersion text.
#include "platform/win/res/Resource.h"
#include "platform/win/res/Version.h"
#include "resources/sample/SampleResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

class ProgramVersion : public ::testing::Test
{
protected:
    ProgramVersion()
    {
        RegisterSampleResources();
        char szPath[4096];
        const DWORD n = GetModuleFileName(nullptr, szPath, sizeof(szPath));
        m_path.assign(szPath, n);
    }

    // The block GetFileVersionInfo fills; empty when the file has none.
    std::vector<BYTE> Read(const std::string& path)
    {
        DWORD dwHandle = 7;
        const DWORD n = GetFileVersionInfoSize(path.c_str(), &dwHandle);
        EXPECT_EQ(dwHandle, 0u);
        if (!n) return {};
        std::vector<BYTE> block(n);
        EXPECT_TRUE(GetFileVersionInfo(path.c_str(), dwHandle, n, block.data()));
        return block;
    }

    std::string m_path;
};

} // namespace

TEST_F(ProgramVersion, TranslationNamesTheBlockOfTheFileVersion)
{
    std::vector<BYTE> block = Read(m_path);
    ASSERT_FALSE(block.empty());

    LPVOID pValue = nullptr;
    UINT nLen = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &pValue, &nLen));
    ASSERT_EQ(nLen, 4u);
    const auto* pWords = static_cast<const BYTE*>(pValue);
    const WORD wLang = static_cast<WORD>(pWords[0] | (pWords[1] << 8));
    const WORD wCodePage = static_cast<WORD>(pWords[2] | (pWords[3] << 8));
    EXPECT_EQ(wLang, 0x0804);
    EXPECT_EQ(wCodePage, 1200);

    // The path as the version check formats it: upper-case hexadecimal,
    // while the block is named in lower case.
    char szPath[64];
    std::snprintf(szPath, sizeof(szPath), "\\StringFileInfo\\%02X%02X%02X%02X\\FileVersion",
                  wLang >> 8, wLang & 0xFF, wCodePage >> 8, wCodePage & 0xFF);
    ASSERT_TRUE(VerQueryValue(block.data(), szPath, &pValue, &nLen));
    EXPECT_STREQ(static_cast<const char*>(pValue), "3, 6, 0, 0");
    EXPECT_EQ(nLen, 11u);
    ASSERT_TRUE(
        VerQueryValue(block.data(), "\\StringFileInfo\\080404b0\\ProductName", &pValue, &nLen));
    EXPECT_STREQ(static_cast<const char*>(pValue), "样例");
    // The first text is still intact after the second was read.
    ASSERT_TRUE(VerQueryValue(block.data(), szPath, &pValue, &nLen));
    EXPECT_STREQ(static_cast<const char*>(pValue), "3, 6, 0, 0");

    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &pValue, &nLen));
    ASSERT_EQ(nLen, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, pValue, sizeof(fixed));
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00030006u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);

    EXPECT_FALSE(
        VerQueryValue(block.data(), "\\StringFileInfo\\040904b0\\FileVersion", &pValue, &nLen));
    EXPECT_EQ(pValue, nullptr);
    EXPECT_FALSE(VerQueryValue(block.data(), "\\VarFileInfo\\Nothing", &pValue, &nLen));
}

TEST_F(ProgramVersion, OnlyTheProgramsOwnFileHasOne)
{
    ASSERT_FALSE(m_path.empty());
    // The same file under another spelling of its path.
    const size_t slash = m_path.rfind('/');
    EXPECT_FALSE(Read(m_path.substr(0, slash) + "/./" + m_path.substr(slash + 1)).empty());

    EXPECT_TRUE(Read("/bin/sh").empty());
    EXPECT_TRUE(Read("").empty());
    EXPECT_EQ(GetFileVersionInfoSize(nullptr, nullptr), 0u);

    // A buffer smaller than asked for is refused, not overrun.
    const DWORD n = GetFileVersionInfoSize(m_path.c_str(), nullptr);
    std::vector<BYTE> small(n - 1);
    EXPECT_FALSE(GetFileVersionInfo(m_path.c_str(), 0, n - 1, small.data()));

    // The raw resource can be walked, but has no room for texts.
    HRSRC hRes = FindResource(nullptr, MAKEINTRESOURCE(VS_VERSION_INFO), RT_VERSION);
    const void* pRaw = LockResource(LoadResource(nullptr, hRes));
    LPVOID pValue = nullptr;
    UINT nLen = 0;
    EXPECT_TRUE(VerQueryValue(pRaw, "\\VarFileInfo\\Translation", &pValue, &nLen));
    EXPECT_FALSE(VerQueryValue(pRaw, "\\StringFileInfo\\080404b0\\FileVersion", &pValue, &nLen));
}

TEST(ModuleFileName, CutsWithoutOverrunning)
{
    char szFull[4096];
    const DWORD n = GetModuleFileName(nullptr, szFull, sizeof(szFull));
    ASSERT_GT(n, 4u);
    EXPECT_EQ(std::strlen(szFull), n);
    char szShort[5];
    EXPECT_EQ(GetModuleFileName(nullptr, szShort, sizeof(szShort)), 5u);
    EXPECT_EQ(std::string(szShort), std::string(szFull, 4));
}
