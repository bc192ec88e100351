// The window members of CWinAppEx that the format bar reads: the screen
// drawing context and the stock bar font.
#include "common/app/WinAppEx.h"

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/wm/WindowPos.h"

// The window state is defined with the menu members; only its screen
// context is reached here, through these two functions defined there.
HDC& WinAppExScreenDC(WinAppExWindowState& state);

HDC__* CWinAppEx::GetScreenDC()
{
    HDC& hdc = WinAppExScreenDC(WindowState());
    if (!hdc) hdc = ::GetDC(nullptr);
    return hdc;
}

HFONT__* CWinAppEx::GetStdBarFont() const
{
    return static_cast<HFONT>(::GetStockObject(m_bWin4 ? DEFAULT_GUI_FONT : ANSI_VAR_FONT));
}
