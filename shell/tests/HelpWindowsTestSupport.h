// Shared set-up of the Help windows' tests: the headless screen with our
// drawing, the main program's resources, the language hooks, a program
// folder of the test's own with the language files, the application's
// profile in the test's user folder, and every message box and modal
// dialog recorded.
#pragma once

#include "common/LanguageTable.h"
#include "testing/TestFolder.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/base/WinApp.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "resources/shell/HelpWindowsResource.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class HelpWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallWindowDrawing();
        RegisterShellResources();
        InstallLanguageWindowHooks();
        m_app.SetRegistryKey("Brimot");
        for (const char* pszLang : {"eng", "chs"})
        {
            const std::string lang = std::string("Langs/") + pszLang + "/";
            std::filesystem::create_directories(m_program.Path(lang));
            std::filesystem::copy_file(std::string(TestLangResources()) + lang + "vq_" + pszLang +
                                           ".ini",
                                       m_program.Path(lang + "vq_" + pszLang + ".ini"));
        }
        AfxSetProgramFolder(m_program.Path().c_str());
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(437, FALSE);
        m_boxes.Clear();
    }
    void TearDown() override
    {
        GetLangTable().SetLanguage(437, FALSE);
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
        AfxSetProgramFolder(nullptr);
    }

    // Copies the shipped files of the language's UI/ folder into the
    // program folder (the movies and the still picture).
    void CopyPictures(const char* pszLang, std::vector<std::string> names)
    {
        const std::string ui = std::string("Langs/") + pszLang + "/UI/";
        std::filesystem::create_directories(m_program.Path(ui));
        for (const std::string& name : names)
            std::filesystem::copy_file(std::string(TestLangResources()) + ui + name,
                                       m_program.Path(ui + name));
    }

    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const CMessageBoxRecord& r : m_boxes.GetLog())
            texts.push_back(r.strText.str());
        m_boxes.Clear();
        return texts;
    }

    static std::string OutPath(const std::string& name) { return ::testing::TempDir() + name; }

    CTestUserFolder m_user;
    CWinApp m_app{"Fabrikon"};
    CTestFolder m_program;
    HeadlessHost m_host{SIZE{1024, 768}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
};
