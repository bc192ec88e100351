// CCmdUI: one user-interface item (a menu item, a tool-bar button, a
// status-bar pane, a dialog control) whose state an update handler sets.
// The framework fills one per item and routes it like the command itself
// (CN_UPDATE_COMMAND_UI), so the handler that would run the command also
// decides whether it is enabled, checked and what it reads.
//
// This class applies the state to m_pOther (a control or pane window); the
// menu layer passes its own subclass, which applies it to m_pMenu's item.
#pragma once

#include "platform/base/CmdTarget.h"

class CMenu;
class CWnd;

class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;           // position of the item in its menu or bar
    CMenu* m_pMenu = nullptr;    // the menu holding the item, or null
    CMenu* m_pSubMenu = nullptr; // the popup the item opens, or null
    CWnd* m_pOther = nullptr;    // the window standing for the item, or null
    UINT m_nIndexMax = 0;        // number of items in the menu or bar
    CMenu* m_pParentMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;   // a handler called Enable
    BOOL m_bContinueRouting = FALSE; // the handler passed the item on

    virtual void Enable(BOOL bOn = TRUE);
    // 0 clear, 1 checked, 2 indeterminate.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Lets the next command target see the item after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the item to pTarget's update handlers. With bDisableIfNoHndler
    // an item that no update handler enabled or disabled is enabled exactly
    // when some target handles the command. Returns whether an update
    // handler took the item.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Whether command nID is enabled for pTarget, as its update handlers say
// (routed like the command itself). A command no update handler decides is
// enabled, or with bDisableIfNoHndler exactly when some target handles it.
// Nothing on the screen changes.
BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID, BOOL bDisableIfNoHndler);

// void memberFxn(CCmdUI* pCmdUI)
#define ON_UPDATE_COMMAND_UI(id, memberFxn) ON_UPDATE_COMMAND_UI_RANGE(id, id, memberFxn)

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    FAB_COMMAND_ENTRY(CN_UPDATE_COMMAND_UI, (id), (idLast),                                        \
                      CCmdUI* pCmdUI_ = static_cast<CCmdUI*>(call_.pExtra);                        \
                      pCmdUI_->m_bContinueRouting = FALSE;                                         \
                      FAB_HANDLER(void(ThisClass::*)(CCmdUI*), memberFxn);                         \
                      (pThis_->*pfn_)(pCmdUI_); return !pCmdUI_->m_bContinueRouting;)
