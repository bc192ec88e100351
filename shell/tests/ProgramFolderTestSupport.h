// A program folder for the tests that start the main program: the shipped
// English and Simplified Chinese language files, and on request the main
// page's pictures drawn beside them.
#pragma once

#include "shell/MainPagePictures.h"
#include "testing/TestFolder.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

enum class MainPagePictures
{
    Without,
    Drawn
};

inline void FillProgramFolder(CTestFolder& folder, MainPagePictures pictures)
{
    for (const char* pszLang : {"eng", "chs"})
    {
        const std::string strLang = std::string("Langs/") + pszLang + "/";
        const std::string strIni = strLang + "vq_" + pszLang + ".ini";
        std::filesystem::create_directories(folder.Path(strLang));
        std::filesystem::copy_file(std::string(TestLangResources()) + strIni, folder.Path(strIni));
        if (pictures == MainPagePictures::Without) continue;
        CString strError;
        EXPECT_TRUE(WriteMainPagePictures(folder.Path(strLang).c_str(), pszLang, &strError))
            << strError.GetString();
    }
}
