/*
 * Gives dialog tests their common setup and input steps. The fixture installs window drawing
 * before a test body runs and shuts the windows down after it. The input helpers address a control
 * by its id, send synthetic input and then run the queue until idle, so a caller can check the
 * result at once.
 */
#include "DialogTestSupport.h"

#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/tools/ResourceCompiler.h"
#include "platform/win/wm/WinApi.h"
#include "testing/paths/TestPaths.h"

std::vector<BYTE> CompileTemplate(const std::string& script)
{
    rc::CompiledSet set;
    std::string error;
    rc::CompileOptions options;
    options.includeDirs = {TestSourceRoot()};
    const std::string text = "#include \"platform/win/wm/WinStyles.h\"\n"
                             "#include \"platform/win/dlg/DialogTemplate.h\"\n" +
                             script;
    EXPECT_TRUE(rc::CompileResourceText("test.rc", text, options, set, error)) << error;
    if (set.resources.empty()) return {};
    return std::vector<BYTE>(set.resources[0].bytes.begin(), set.resources[0].bytes.end());
}

DialogTest::DialogTest()
{
    InstallWindowDrawing();
}

DialogTest::~DialogTest()
{
    ShutdownWindows();
}

void DialogTest::Pump()
{
    MSG msg;
    // Peeking with PM_NOREMOVE leaves the message for AfxPumpMessage to fetch and pre-translate;
    // the loop ends on an empty queue or when the pump returns false.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!AfxPumpMessage()) break;
}

int DialogTest::FocusId()
{
    HWND h = GetFocus();
    return h ? GetDlgCtrlID(h) : 0;
}

void TypeIntoItem(CDialog* pDlg, int nID, const char* pszUtf8)
{
    pDlg->GotoDlgCtrl(pDlg->GetDlgItem(nID));
    pDlg->SendDlgItemMessage(nID, EM_SETSEL, 0, -1);
    TypeText(pszUtf8);
    RunUntilIdle();
}

void ClickDialogItem(CDialog* pDlg, int nID)
{
    HWND h = ::GetDlgItem(pDlg->GetSafeHwnd(), nID);
    RECT rc;
    ::GetClientRect(h, &rc);
    ClickClient(h, POINT{4, rc.bottom / 2});
    RunUntilIdle();
}
