// CCmdUI: applying a command's state to the window that shows it, and
// routing the item to its update handlers.
#include "platform/win/framework/CmdUI.h"

#include "platform/win/framework/Wnd.h"

#include <cstring>

namespace
{

// The button message that sets a check box's or radio button's state.
constexpr UINT kButtonSetCheck = 0x00F1;

// Records the enable state update handlers give a command, without touching
// any menu or window.
class CEnableStateCmdUI : public CCmdUI
{
public:
    BOOL m_bEnabled = TRUE;

    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

} // namespace

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pOther)
    {
        // A control losing its enabled state hands the focus on first, so
        // the keyboard does not end up nowhere.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
            if (CWnd* pParent = m_pOther->GetParent())
                pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(kButtonSetCheck, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (!m_pOther || !lpszText) return;
    CString strOld;
    m_pOther->GetWindowText(strOld);
    // Setting the same text again would only make the window repaint.
    if (std::strcmp(strOld.GetString(), lpszText) != 0) m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Ids 0 and 0xFFFF stand for separators and placeholders.
    if (!pTarget || m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;

    m_bEnableChanged = FALSE;
    const BOOL bResult =
        pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info;
        const BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

BOOL AfxIsCommandEnabled(CCmdTarget* pTarget, UINT nID, BOOL bDisableIfNoHndler)
{
    CEnableStateCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
    return state.m_bEnabled;
}
