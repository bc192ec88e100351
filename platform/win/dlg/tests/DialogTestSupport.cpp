#include "DialogTestSupport.h"

#include "platform/win/framework/AppLoop.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/res/tools/ResourceCompiler.h"
#include "platform/win/wm/WinApi.h"

namespace
{

constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmSetCheck = 0x00F1;
constexpr UINT kBmSetStyle = 0x00F4;
constexpr UINT kBmClick = 0x00F5;
constexpr UINT kEmSetSel = 0x00B1;

void Log(HWND h, const char* what)
{
    ProbeLog().push_back(std::to_string(GetDlgCtrlID(h)) + ":" + what);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const DWORD type = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & 0x0F;
    switch (msg)
    {
    case WM_GETDLGCODE:
        if (type == 0) return DLGC_UNDEFPUSHBUTTON;
        if (type == 1) return DLGC_DEFPUSHBUTTON;
        if (type == 4 || type == 9) return DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    default:
        break;
    }
    if (msg == kBmSetStyle)
    {
        SetWindowLong(h, GWL_STYLE,
                      static_cast<LONG>((GetWindowLong(h, GWL_STYLE) & ~0x0F) | (wParam & 0x0F)));
        return 0;
    }
    if (msg == kBmGetCheck) return GetWindowLongPtr(h, GWLP_USERDATA);
    if (msg == kBmSetCheck)
    {
        SetWindowLongPtr(h, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    }
    if (msg == kBmClick)
    {
        Log(h, "BM_CLICK");
        if (type == 9)
        {
            // An auto radio button checks itself and clears its group.
            HWND hDlg = GetParent(h);
            HWND first = h;
            while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP))
                if (HWND prev = GetWindow(first, GW_HWNDPREV))
                    first = prev;
                else
                    break;
            for (HWND x = first; x; x = GetWindow(x, GW_HWNDNEXT))
            {
                if (x != first && (GetWindowLong(x, GWL_STYLE) & WS_GROUP)) break;
                SetWindowLongPtr(x, GWLP_USERDATA, x == h ? 1 : 0);
            }
            (void)hDlg;
        }
        SendMessage(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), 0),
                    reinterpret_cast<LPARAM>(h));
        return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (msg == kEmSetSel)
    {
        Log(h, "EM_SETSEL");
        return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(h, msg, wParam, lParam);
}

void RegisterProbe(const char* name, WNDPROC proc)
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace

std::vector<std::string>& ProbeLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<BYTE> CompileTemplate(const std::string& script)
{
    rc::CompiledSet set;
    std::string error;
    rc::CompileOptions options;
    options.includeDirs = {FAB_SOURCE_ROOT};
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
    RegisterProbe("ProbeButton", &ButtonProc);
    RegisterProbe("ProbeEdit", &EditProc);
    RegisterProbe("ProbeStatic", &StaticProc);
    ProbeLog().clear();
}

DialogTest::~DialogTest()
{
    ShutdownWindows();
    ProbeLog().clear();
}

void DialogTest::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        if (!AfxPumpMessage()) break;
}

int DialogTest::FocusId()
{
    HWND h = GetFocus();
    return h ? GetDlgCtrlID(h) : 0;
}
