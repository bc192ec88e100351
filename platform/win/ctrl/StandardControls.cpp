// Registering the standard control classes.
#include "platform/win/ctrl/StandardControls.h"

#include "platform/win/ctrl/ControlProcs.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowClass.h"

namespace
{

void Register(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor)
{
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, name, &existing)) return;
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*); // the control's state object
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// Linking any control registers the classes, so that windows made by class
// name find them.
const bool g_registered = (RegisterStandardControls(), true);

} // namespace

void RegisterStandardControls()
{
    Register(WC_EDIT, ctrl::EditWndProc, CS_DBLCLKS, IDC_IBEAM);
    Register(WC_BUTTON, ctrl::ButtonWndProc, CS_DBLCLKS, IDC_ARROW);
    Register(WC_STATIC, ctrl::StaticWndProc, CS_DBLCLKS, IDC_ARROW);
    Register(WC_SCROLLBAR, ctrl::ScrollBarWndProc, CS_DBLCLKS, IDC_ARROW);
}
