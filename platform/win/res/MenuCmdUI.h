// The command-state pass over a popup menu, run by frames when a popup
// opens (WM_INITMENUPOPUP): each item's command is routed to pTarget's
// update handlers (CN_UPDATE_COMMAND_UI) with a CCmdUI whose Enable,
// SetCheck, SetRadio and SetText change that item. With bAutoMenuEnable an
// item no update handler touched is enabled exactly when some target
// handles its command. A popup item takes part through its submenu's first
// command but is never changed itself.
//
// Handlers may insert or delete items of m_pMenu: they keep m_nIndex on
// the last item they are responsible for and m_nIndexMax on the item
// count, and the pass goes on after it.
#pragma once

#include "platform/win/framework/CmdUI.h"
#include "platform/win/res/Menu.h"

void AfxUpdateMenuCmdUI(CMenu* pPopup, CCmdTarget* pTarget, BOOL bAutoMenuEnable);
