// MessageBeep through the host.
#include "platform/win/wm/Beep.h"

#include "platform/win/wm/WindowHost.h"

BOOL MessageBeep(UINT uType)
{
    if (IWindowHost* host = GetWindowHost()) host->Beep(uType);
    return TRUE;
}
