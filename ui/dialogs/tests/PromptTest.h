// A fixture for the dialogs of ui/: the headless host with drawing, the
// program folder of the shipped language files, the UI resources, the
// language table with its window half in English, and every message box and
// modal dialog recorded.
#pragma once

#include "common/LanguageTable.h"
#include "common/win/LanguageWin.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Places.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"
#include "platform/win/framework/WindowMessageBox.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/WinApi.h"
#include "resources/ui/UiResource.h"
#include "testing/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <string>

class UiDialogTest : public ::testing::Test
{
protected:
    UiDialogTest()
    {
        InstallWindowDrawing();
        AfxSetProgramFolder(TestLangResources());
        RegisterUiResources();
        InstallLanguageWindowHooks();
        GetLangTable().Init("Langs/", 437, 123, FALSE);
        GetLangTable().SetLanguage(437, FALSE);
    }
    ~UiDialogTest() override
    {
        GetLangTable().SetLanguage(437, FALSE);
        CLanguageTable::SetWindowHooks(CLanguageWindowHooks{});
        SetMessageBoxTextTranslator(nullptr);
        ShutdownWindows();
        AfxSetProgramFolder(nullptr);
    }

    static std::string Text(const CWnd& wnd, int nID)
    {
        CString str;
        wnd.GetDlgItem(nID)->GetWindowText(str);
        return str.str();
    }
    static std::string Caption(const CWnd& wnd)
    {
        CString str;
        wnd.GetWindowText(str);
        return str.str();
    }
    static void Click(CDialog& dlg, int nID)
    {
        // A dialog without the button (an in-memory one) gets the command
        // as from the keyboard.
        CWnd* pButton = dlg.GetDlgItem(nID);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                        pButton ? reinterpret_cast<LPARAM>(pButton->m_hWnd) : 0);
    }
    // Switches to the language of the code page with the shipped file of
    // that language folder ("eng", "chs").
    static void UseLanguage(int nCodePage, const char* pszFolder)
    {
        const std::string file =
            TestSourcePath("resources/langs/Langs/") + pszFolder + "/vq_" + pszFolder + ".ini";
        GetLangTable().SetLanguage(nCodePage, FALSE, file.c_str());
    }
    // Draws the running dialog to a PNG in the test's temporary folder.
    static bool Draw(CDialog& dlg, const std::string& name)
    {
        dlg.UpdateWindow();
        const std::string path = ::testing::TempDir() + name + ".png";
        return WriteWindowImage(dlg.m_hWnd, path.c_str()) != FALSE;
    }

    HeadlessHost m_host{SIZE{1024, 768}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
};
