// Registering the standard control classes.
#include "platform/win/ctrl/StandardControls.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ControlProcs.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowClass.h"

namespace
{

// Linking any control registers the classes, so that windows made by class
// name find them.
const bool g_registered = (RegisterStandardControls(), true);

} // namespace

void RegisterStandardControls()
{
    ctrl::RegisterControlClass(WC_EDIT, ctrl::EditWndProc, CS_DBLCLKS, IDC_IBEAM);
    ctrl::RegisterControlClass(WC_BUTTON, ctrl::ButtonWndProc, CS_DBLCLKS);
    ctrl::RegisterControlClass(WC_STATIC, ctrl::StaticWndProc, CS_DBLCLKS);
    ctrl::RegisterControlClass(WC_SCROLLBAR, ctrl::ScrollBarWndProc, CS_DBLCLKS);
}
