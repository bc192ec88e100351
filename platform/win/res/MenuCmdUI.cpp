// The command-state pass over a popup's items: each item's update handler
// sets it through a CCmdUI that writes to the menu.
#include "platform/win/res/MenuCmdUI.h"

#include "platform/win/res/MenuInternal.h"

namespace
{

// Applies a handler's state to the item at m_nIndex of m_pMenu. A popup
// item reached through its first command is left alone.
class CMenuItemCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        if (!m_pMenu || m_pSubMenu) return;
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }

    void SetCheck(int nCheck) override
    {
        if (!m_pMenu || m_pSubMenu) return;
        menus::ItemRef ref = menus::FindItem(m_pMenu->m_hMenu, m_nIndex, true);
        if (!ref) return;
        ref->type &= ~static_cast<UINT>(MFT_RADIOCHECK);
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }

    void SetRadio(BOOL bOn) override
    {
        if (!m_pMenu || m_pSubMenu) return;
        menus::ItemRef ref = menus::FindItem(m_pMenu->m_hMenu, m_nIndex, true);
        if (!ref) return;
        ref->type |= MFT_RADIOCHECK;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_CHECKED : MF_UNCHECKED));
    }

    void SetText(LPCTSTR lpszText) override
    {
        if (!m_pMenu || m_pSubMenu || !lpszText) return;
        menus::ItemRef ref = menus::FindItem(m_pMenu->m_hMenu, m_nIndex, true);
        if (!ref || ref->IsSeparator() || ref->IsOwnerDraw() || ref->IsBitmapItem()) return;
        // Only the text changes; id, state and bitmap stay.
        ref->text = lpszText;
    }
};

} // namespace

void AfxUpdateMenuCmdUI(CMenu* pPopup, CCmdTarget* pTarget, BOOL bAutoMenuEnable)
{
    if (!pPopup || !pTarget || !IsMenu(pPopup->m_hMenu)) return;
    CMenuItemCmdUI state;
    state.m_pMenu = pPopup;
    state.m_nIndexMax = pPopup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = pPopup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1))
        {
            // A popup item takes the state of its submenu's first command,
            // which never changes the popup item itself.
            state.m_pSubMenu = pPopup->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu) continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
            state.DoUpdate(pTarget, FALSE);
        }
        else
        {
            state.m_pSubMenu = nullptr;
            // System commands are never disabled for want of a handler.
            state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler may have inserted or deleted items: items it deleted
        // before the current one move the index back, and items carrying
        // the same command (a run it inserted) are passed over.
        const UINT nCount = pPopup->GetMenuItemCount();
        if (nCount < state.m_nIndexMax)
        {
            // The index may go to -1 (the current item itself was deleted):
            // the loop's step brings it back to the item that moved up.
            int next =
                static_cast<int>(state.m_nIndex) - static_cast<int>(state.m_nIndexMax - nCount);
            while (next >= 0 && next < static_cast<int>(nCount) &&
                   pPopup->GetMenuItemID(next) == state.m_nID)
                ++next;
            state.m_nIndex = static_cast<UINT>(next);
        }
        state.m_nIndexMax = nCount;
    }
}
