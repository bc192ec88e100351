// InitCommonControlsEx and InitCommonControls.
#include "platform/win/ctrl/CommonControls.h"

#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/ctrl/TreeCtrl.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    // Every class registers itself when its first control is made; callers
    // only need to hear that the classes they ask for exist.
    if (!picce) return FALSE;
    // Classes whose code a program may reach only through their names
    // (dialog templates, CreateWindow) register here.
    if (picce->dwICC & ICC_TREEVIEW_CLASSES) AfxRegisterTreeViewClass();
    if (picce->dwICC & ICC_TAB_CLASSES) AfxRegisterTabControlClass();
    return TRUE;
}

void InitCommonControls()
{
    const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&all);
}
