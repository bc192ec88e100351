// Shared set-up of the common window tests: the headless host with
// drawing, the program folder of the shipped resources (Langs/, Skins/),
// the application object with a settings file in a temporary folder, the
// common resources, the language table with its window half in English,
// and every message box and modal dialog recorded.
#pragma once

#include "common/LanguageTable.h"
#include "common/app/DBWinApp.h"
#include "testing/TestFolder.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/dlg/DialogSkin.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/WinApi.h"
#include "resources/common/CommonResource.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

class CommonWinTest : public ::testing::Test
{
protected:
    CommonWinTest()
    {
        InstallWindowDrawing();
        AfxSetProgramFolder(TestLangResources());
        m_app.SetRegistryKey("Brimot");
        m_app.GetIniFile().Open(m_user.Folder().Path("Fabrikon.ini").c_str());
        RegisterCommonResources();
        InstallLanguageWindowHooks();
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(437, FALSE);
    }
    ~CommonWinTest() override
    {
        GetLangTable().SetLanguage(437, FALSE);
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
        AfxSetDialogSkin(nullptr);
        ResetSysColors();
        m_app.m_pMainWnd = nullptr;
        ShutdownWindows();
        AfxSetProgramFolder(nullptr);
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CTestUserFolder m_user;
    CDBWinApp m_app;
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
};
