// What the list box and combo box objects share: the owner-draw messages
// their owner reflects to them. Objects of other layers over these controls
// (the combo-box wrappers of ui/) hand them on the same way.
#pragma once

#include "platform/win/framework/ChildNotify.h"
#include "platform/win/wm/WinMessages.h"

namespace ctrl
{

// Hands WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM (whose result is the
// answer) and WM_DELETEITEM to the control object's DrawItem, MeasureItem,
// CompareItem and DeleteItem; false for other messages.
template <typename Control>
bool ReflectItemMessage(Control& control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = TRUE;
    switch (message)
    {
    case WM_DRAWITEM:
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM:
        result = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case WM_DELETEITEM:
        control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return false;
    }
    if (pResult) *pResult = result;
    return true;
}

} // namespace ctrl
