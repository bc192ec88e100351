// The metric table.
#include "platform/win/wm/SystemMetrics.h"

#include "platform/win/wm/WindowHost.h"

// Answers size queries from a single switch. The screen cases ask the host on each call, so a
// caller that keeps the result misses a later resize; full-screen and maximized sizes equal the
// whole screen, with nothing taken off for caption or borders. The other cases are constants.
int GetSystemMetrics(int nIndex)
{
    switch (nIndex)
    {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
        return GetScreenSize().cx;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
        return GetScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 19;
    // One row of the menu bar and a bar button: the menu font's line and
    // padding.
    case SM_CYMENU:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 24;
    // The check-mark (and item-image) column of a popup menu.
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 16;
    case SM_DBCSENABLED:
        return TRUE;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    // SM_CXSIZEFRAME and SM_CXFIXEDFRAME are macros for the frame indexes used here, so a case of
    // their own would be a duplicate label.
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_MOUSEWHEELPRESENT:
        return 1;
    // SM_SWAPBUTTON and SM_CYKANJIWINDOW have no case and end here with 0.
    default:
        return 0;
    }
}

UINT GetDoubleClickTime()
{
    return 500;
}
