// CWnd's menu bar and system menu.
#include "platform/win/framework/Wnd.h"
#include "platform/win/res/Menu.h"

// Bridges CWnd to the handle-based menu functions, wrapping returned handles through
// CMenu::FromHandle; a null pMenu reaches ::SetMenu as a null handle.
CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
