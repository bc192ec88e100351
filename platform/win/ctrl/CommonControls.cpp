// InitCommonControlsEx and InitCommonControls.
#include "platform/win/ctrl/CommonControls.h"

#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/ctrl/TreeCtrl.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WindowClass.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    // Every class registers itself when its first control is made through
    // its class-library object; classes a program may reach only through
    // their names (dialog templates, CreateWindow) register here.
    if (!picce) return FALSE;
    if (picce->dwICC & ICC_TREEVIEW_CLASSES) AfxRegisterTreeViewClass();
    if (picce->dwICC & ICC_TAB_CLASSES) AfxRegisterTabControlClass();
    return TRUE;
}

void InitCommonControls()
{
    const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&all);
}

void ctrl::RegisterCommonControlClass(LPCSTR className, WNDPROC proc)
{
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, className, &existing)) return;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    RegisterClass(&wc);
}
