// InitCommonControlsEx and InitCommonControls.
#include "platform/win/ctrl/CommonControls.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    // Every class registers itself when its first control is made; callers
    // only need to hear that the classes they ask for exist.
    return picce != nullptr ? TRUE : FALSE;
}

void InitCommonControls()
{
}
