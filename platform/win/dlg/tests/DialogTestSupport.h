// Helpers for dialog tests: the headless host with drawing and resource
// scripts compiled in memory.
#pragma once

#include "platform/base/MessageBox.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/TestInput.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/dlg/DialogRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Compiles one resource script and returns the bytes of its first resource.
std::vector<BYTE> CompileTemplate(const std::string& script);

// Types into a dialog's control as the user does: focus, select all, type;
// then delivers what that queued.
void TypeIntoItem(CDialog* pDlg, int nID, const char* pszUtf8);
// Clicks a dialog's control near its left edge (a button's box or text).
void ClickDialogItem(CDialog* pDlg, int nID);

class DialogTest : public ::testing::Test
{
protected:
    DialogTest();
    ~DialogTest() override;

    // Delivers the queued messages through the framework's pre-translation
    // (so dialogs see their keys), as the application's loop does.
    static void Pump();
    // The id of the control with the focus; 0 when none.
    static int FocusId();

    HeadlessHost m_host{SIZE{1024, 768}};
    CMessageBoxScript m_boxes;
    CDialogScript m_dialogs;
};

// A dialog that logs the commands and clicks it gets ("cmd:id"; the
// controls' other notifications are left out) and ends on IDOK/IDCANCEL as
// the base does.
class CLogDialog : public CDialog
{
public:
    using CDialog::CDialog;
    std::vector<std::string> m_log;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == 0) m_log.push_back("cmd:" + std::to_string(LOWORD(wParam)));
        return CDialog::OnCommand(wParam, lParam);
    }
};
