// InitCommonControlsEx and InitCommonControls.
#include "platform/win/ctrl/CommonControls.h"

#include "platform/win/ctrl/DateTimeCtrl.h"
#include "platform/win/ctrl/Header.h"
#include "platform/win/ctrl/ListView.h"
#include "platform/win/ctrl/ProgressCtrl.h"
#include "platform/win/ctrl/ReBar.h"
#include "platform/win/ctrl/SpinButtonCtrl.h"
#include "platform/win/ctrl/TabCtrl.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/ctrl/TreeCtrl.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    // Every class registers itself when its first control is made through
    // its class-library object; classes a program may reach only through
    // their names (dialog templates, CreateWindow) register here.
    if (!picce) return FALSE;
    if (picce->dwICC & ICC_LISTVIEW_CLASSES) AfxRegisterListViewClass(); // and the header
    if (picce->dwICC & ICC_TREEVIEW_CLASSES) AfxRegisterTreeViewClass();
    if (picce->dwICC & ICC_TAB_CLASSES) AfxRegisterTabControlClass();
    if (picce->dwICC & (ICC_BAR_CLASSES | ICC_TAB_CLASSES)) AfxRegisterToolTipClass();
    if (picce->dwICC & (ICC_BAR_CLASSES | ICC_COOL_CLASSES)) AfxRegisterBarControls();
    if (picce->dwICC & ICC_UPDOWN_CLASS) AfxRegisterUpDownClass();
    if (picce->dwICC & ICC_PROGRESS_CLASS) AfxRegisterProgressClass();
    if (picce->dwICC & ICC_DATE_CLASSES) AfxRegisterDateTimeClasses();
    return TRUE;
}

void InitCommonControls()
{
    const INITCOMMONCONTROLSEX all{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&all);
}
