// CWnd's tooltips: EnableToolTips, OnToolHitTest and the filter that turns
// the mouse messages of a window with tips into the thread's tooltip.
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/framework/Wnd.h"

#include <cstdlib>

namespace
{

// The thread's tooltip and the tool it holds now (user-interface thread
// only, like the windows themselves).
HWND g_tip = nullptr;
HWND g_toolHwnd = nullptr;
UINT_PTR g_toolId = 0;
bool g_haveTool = false;

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

HWND TipFor(HWND owner)
{
    if (g_tip && IsWindow(g_tip)) return g_tip;
    g_haveTool = false;
    g_tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                           GetAncestor(owner, GA_ROOT), nullptr, nullptr, nullptr);
    if (g_tip) SendMessage(g_tip, TTM_ACTIVATE, TRUE, 0);
    return g_tip;
}

void DropTool()
{
    if (!g_haveTool) return;
    g_haveTool = false;
    if (!g_tip || !IsWindow(g_tip)) return;
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = g_toolHwnd;
    ti.uId = g_toolId;
    SendMessage(g_tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

bool HeapText(LPSTR text)
{
    return text && text != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(text);
}

} // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    if (bEnable)
    {
        m_nFlags |= WF_TOOLTIPS;
        return TRUE;
    }
    m_nFlags &= ~WF_TOOLTIPS;
    if (g_haveTool && (g_toolHwnd == m_hWnd || ::IsChild(m_hWnd, g_toolHwnd))) DropTool();
    return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
    if (!child || child == m_hWnd) return -1;
    const int id = ::GetDlgCtrlID(child);
    if (id == 0 || id == -1 || id == 0xFFFF) return -1;
    if (pTI)
    {
        pTI->hwnd = m_hWnd;
        pTI->uId = reinterpret_cast<UINT_PTR>(child);
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    if (!pMsg || !(m_nFlags & WF_TOOLTIPS)) return;
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
    {
        if (g_tip && IsWindow(g_tip)) ::SendMessage(g_tip, TTM_POP, 0, 0);
        return;
    }
    if (!IsMouseMessage(pMsg->message)) return;
    // A window with tips between the message's window and this one takes it.
    for (HWND h = pMsg->hwnd; h && h != m_hWnd; h = ::GetParent(h))
    {
        CWnd* pInner = FromHandlePermanent(h);
        if (pInner && (pInner->m_nFlags & WF_TOOLTIPS)) return;
    }
    HWND tip = TipFor(m_hWnd);
    if (!tip) return;

    POINT screen = pMsg->pt;
    POINT point = screen;
    ::ScreenToClient(m_hWnd, &point);
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    const INT_PTR hit = OnToolHitTest(CPoint(point.x, point.y), &ti);
    if (hit != -1 && !ti.hwnd) ti.hwnd = m_hWnd;
    const bool same = hit != -1 && g_haveTool && ti.hwnd == g_toolHwnd && ti.uId == g_toolId;
    if (!same)
    {
        DropTool();
        if (hit != -1)
        {
            ::SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
            g_haveTool = true;
            g_toolHwnd = ti.hwnd;
            g_toolId = ti.uId;
        }
    }
    if (HeapText(ti.lpszText)) std::free(ti.lpszText);
    if (hit == -1) return;

    // The tooltip finds the tool by the window the message is for.
    MSG relay = *pMsg;
    relay.hwnd = (ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) : ti.hwnd;
    POINT local = screen;
    ::ScreenToClient(relay.hwnd, &local);
    relay.lParam = MAKELPARAM(local.x, local.y);
    // A move or press on the frame counts as one in the window.
    if (pMsg->message == WM_NCMOUSEMOVE)
        relay.message = WM_MOUSEMOVE;
    else if (pMsg->message >= WM_NCLBUTTONDOWN && pMsg->message <= WM_NCMBUTTONDBLCLK)
        relay.message = WM_LBUTTONDOWN;
    ::SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}
