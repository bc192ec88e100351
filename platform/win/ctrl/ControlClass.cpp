// Registering a control's window class.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WindowClass.h"

namespace ctrl
{

void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, LPCSTR cursor)
{
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, name, &existing)) return;
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*); // the control's state object
    wc.hCursor = LoadCursor(nullptr, cursor ? cursor : IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace ctrl
