// CToolTipCtrl: the class library's object for a tooltip control.
#include "platform/win/ctrl/ToolTipCtrl.h"

#include "platform/win/res/Resource.h"

// Turns method calls into TTM_* messages for the tooltip window, which keeps the tools, the texts
// and the delays; the object holds no copy of them. FillInToolInfo builds the pair of window and
// id that names a tool, so later calls must pass the same pWnd and nIDTool as AddTool did. Create
// has to come first, since the messages need a window to go to.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl()
{
    AfxRegisterToolTipClass();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Size and position stay zero because the window procedure measures and places the tip
    // whenever it shows one.
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                          pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) const
{
    ti = TOOLINFO{};
    ti.cbSize = sizeof(TOOLINFO);
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (lpRect)
    {
        // A rectangle is always a part of pWnd itself.
        ti.hwnd = hWnd;
        // The id is used as it is, without TTF_IDISHWND. Lookups pass no rectangle and take id 0
        // for the whole window, so a rectangle tool needs another id to be found again.
        ti.uId = nIDTool;
        ti.rect = *lpRect;
    }
    else if (nIDTool == 0)
    {
        // For a button in a dialog this gives hwnd = dialog and uId = button, so the dialog gets
        // the WM_NOTIFY; a window without a parent gets it itself. The parent is part of the key
        // and is read anew on each call.
        HWND parent = ::GetParent(hWnd);
        ti.hwnd = parent ? parent : hWnd;
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    }
    else
    {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool, lpRectTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool, lpRectTool);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(nIDText));
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    char buffer[256] = {};
    ti.lpszText = buffer;
    // The size in wParam limits the copy to 255 bytes and the terminator; an unknown or callback
    // tool leaves an empty string.
    SendMessage(TTM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(&ti));
    str = buffer;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    FillInToolInfo(toolInfo, pWnd, nIDTool);
    // With no buffer a tool's own text is not returned; callback and resource tools still fill
    // lpszText in.
    toolInfo.lpszText = nullptr;
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo)
{
    SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(lpToolInfo));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRect) ti.rect = *lpRect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const
{
    TTHITTESTINFO hi{};
    hi.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    hi.pt = pt;
    hi.ti.cbSize = sizeof(TOOLINFO);
    // On a hit the window may write up to 80 bytes here, so a buffer in the caller's lpszText
    // needs that much room.
    if (lpToolInfo) hi.ti.lpszText = lpToolInfo->lpszText;
    const BOOL hit = static_cast<BOOL>(SendMessage(TTM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)));
    if (hit && lpToolInfo) *lpToolInfo = hi.ti;
    return hit;
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    SendMessage(TTM_ACTIVATE, bActivate);
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    // Only 16 bits travel: -1 arrives as 0xFFFF, which the window reads as negative and stores as
    // unset.
    SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return static_cast<int>(SendMessage(TTM_GETDELAYTIME, dwDuration));
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth));
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return static_cast<int>(SendMessage(TTM_GETMAXTIPWIDTH));
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}

void CToolTipCtrl::Update()
{
    SendMessage(TTM_UPDATE);
}
