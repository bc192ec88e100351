/*
 * Shows a frame's menu as a toolbar band in a rebar, with one button for each menu item and drawn
 * minimise, restore and close buttons for a maximised MDI child. Button 0 holds the child's system
 * menu and button i stands for menu item i - 1, and the popup and chevron code relies on this
 * mapping. Clicks and keys are posted as WM_MENUBAR_OPENPOPUP, whose handler runs a loop of modal
 * popups. During each popup a message filter passes keys and mouse moves back to the bar, and a
 * change of hot button then ends that popup and starts the next. Idle updates notice when the
 * maximised child changes and lay the bar out again.
 */
#include "ui/menus/MenuBar.h"

#include "common/app/WinAppEx.h"
#include "ui/bars/BandMessages.h"
#include "resources/framework/AfxRes.h"

#include "platform/win/ctrl/ReBar.h"
#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/MDIFrameWnd.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/image/Icon.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/SystemMetrics.h"

#include <cctype>
#include <cstring>

IMPLEMENT_DYNAMIC(CMenuBar, CToolBar)

namespace
{

// The bar whose popup the message filter serves, and the filter itself:
// only one menu bar tracks popups at a time.
CMenuBar* g_pTrackingBar = nullptr;
HHOOK g_hMsgFilter = nullptr;

// A button without an image.
constexpr int kNoImage = -2;

// Falls back to the system metric when there is no application object, so layout still gets a
// usable width.
int MenuCx()
{
    CWinAppEx* pApp = AfxGetAppEx();
    return pApp ? pApp->GetNonClientMetrics().iMenuWidth : GetSystemMetrics(SM_CXMENUSIZE);
}

int MenuCy()
{
    CWinAppEx* pApp = AfxGetAppEx();
    return pApp ? pApp->GetNonClientMetrics().iMenuHeight : GetSystemMetrics(SM_CYMENUSIZE);
}

int OsFamily()
{
    CWinAppEx* pApp = AfxGetAppEx();
    return pApp ? pApp->m_nOsFamily : CWinAppEx::kOsFamily;
}

// Gates the caption button tips, the popup animation flags and the menu text colour set in
// OnCustomDraw.
bool AnimatingFamily()
{
    const int n = OsFamily();
    return n == CWinAppEx::kOsWin98 || n == CWinAppEx::kOsWin2000;
}

} // namespace

// --- Caption buttons ---

BOOL CMenuBarButton::IsVisible() const
{
    // The child window can be destroyed before the next idle update clears the handle, so the
    // handle is checked before its style is read.
    return !m_bHidden && ::IsWindow(m_hWndMDIChild) && (ChildStyle() & WS_SYSMENU);
}

void CMenuBarButton::SetArea(const RECT* pRect)
{
    if (pRect)
        m_rcArea = *pRect;
    else
        m_rcArea = RECT{0, 0, 0, 0};
}

BOOL CMenuBarButton::SetHidden(BOOL bHidden)
{
    // Returning the old state lets callers redraw only when something changed.
    const BOOL bOld = m_bHidden;
    m_bHidden = bHidden;
    return bOld;
}

BOOL CMenuBarButton::SetPressed(BOOL bPressed)
{
    const BOOL bOld = m_bPressed;
    m_bPressed = bPressed;
    return bOld;
}

BOOL CMenuBarButton::HitTest(CPoint point) const
{
    // A disabled button still counts as hit, so it can show a tip; the mouse code tests IsEnabled
    // itself before it presses one.
    if (!IsVisible()) return FALSE;
    RECT rc;
    GetButtonRect(&rc);
    return ::PtInRect(&rc, point);
}

void CMenuBarButton::Draw(CDC* pDC) const
{
    if (!IsVisible()) return;
    RECT rc;
    GetButtonRect(&rc);
    // Close is the starting value, so commands not listed in the switch are drawn as the close
    // button.
    UINT nState = DFCS_CAPTIONCLOSE;
    switch (GetCommand())
    {
    case SC_MINIMIZE:
        nState = DFCS_CAPTIONMIN;
        break;
    case SC_MAXIMIZE:
        nState = DFCS_CAPTIONMAX;
        break;
    case SC_RESTORE:
        nState = DFCS_CAPTIONRESTORE;
        break;
    default:
        break;
    }
    if (!IsEnabled()) nState |= DFCS_INACTIVE;
    if (m_bPressed) nState |= DFCS_PUSHED;
    pDC->DrawFrameControl(&rc, DFC_CAPTION, nState);
}

void CMenuBarButton::MakeRect(RECT* pRect, int nLeft, int nRight) const
{
    // Centres a button of height cy - 4 in the area. With an area from 0 to 22 and cy = 18, top is
    // (22 - 18 + 4) / 2 = 4 and bottom is 4 + 18 - 4 = 18, leaving 4 pixels above and below.
    const int cy = MenuCy();
    pRect->left = nLeft;
    pRect->right = nRight;
    pRect->top = m_rcArea.top + (m_rcArea.bottom - m_rcArea.top - cy + 4) / 2;
    pRect->bottom = pRect->top + cy - 4;
}

DWORD CMenuBarButton::ChildStyle() const
{
    // The style is read afresh on each call, so a child that changes its boxes at run time is
    // followed without a notification.
    return m_hWndMDIChild ? static_cast<DWORD>(::GetWindowLong(m_hWndMDIChild, GWL_STYLE)) : 0;
}

void CMenuBarMinButton::GetButtonRect(RECT* pRect) const
{
    // The three buttons are placed back from the right edge, each cx - 2 wide. With right = 200
    // and cx = 18, minimise spans 148 to 164, maximise 164 to 180 and close 182 to 198: the first
    // two touch and close stands 2 pixels apart.
    const int cx = MenuCx();
    MakeRect(pRect, m_rcArea.right - 3 * cx + 2, m_rcArea.right - 2 * cx);
}

UINT CMenuBarMinButton::GetCommand() const
{
    return ::IsIconic(m_hWndMDIChild) ? SC_RESTORE : SC_MINIMIZE;
}

BOOL CMenuBarMinButton::IsEnabled() const
{
    return (ChildStyle() & WS_MINIMIZEBOX) != 0;
}

BOOL CMenuBarMinButton::IsVisible() const
{
    // Either box style shows both this button and the maximise button; the one whose own style is
    // absent is drawn disabled. With neither style, just the close button remains.
    return CMenuBarButton::IsVisible() && (ChildStyle() & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

void CMenuBarMaxButton::GetButtonRect(RECT* pRect) const
{
    const int cx = MenuCx();
    MakeRect(pRect, m_rcArea.right - 2 * cx, m_rcArea.right - cx - 2);
}

UINT CMenuBarMaxButton::GetCommand() const
{
    // The command depends on the child's state when asked, so a maximised child gets SC_RESTORE
    // here, and the drawing and the tip follow it.
    return ::IsZoomed(m_hWndMDIChild) ? SC_RESTORE : SC_MAXIMIZE;
}

BOOL CMenuBarMaxButton::IsEnabled() const
{
    return (ChildStyle() & WS_MAXIMIZEBOX) != 0;
}

BOOL CMenuBarMaxButton::IsVisible() const
{
    return CMenuBarButton::IsVisible() && (ChildStyle() & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

void CMenuBarCloseButton::GetButtonRect(RECT* pRect) const
{
    const int cx = MenuCx();
    MakeRect(pRect, m_rcArea.right - cx, m_rcArea.right - 2);
}

UINT CMenuBarCloseButton::GetCommand() const
{
    return SC_CLOSE;
}

// --- The bar ---

BEGIN_MESSAGE_MAP(CMenuBar, CToolBar)
ON_NOTIFY_REFLECT(TBN_DROPDOWN, OnDropDown)
ON_NOTIFY_REFLECT(TBN_HOTITEMCHANGE, OnHotItemChange)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CMenuBar::CMenuBar()
{
    // The bar owns these objects. They are deleted on WM_DESTROY or in the destructor, whichever
    // comes first, and the pointers are cleared so that the second delete does nothing.
    m_buttons[0] = new CMenuBarMinButton;
    m_buttons[1] = new CMenuBarMaxButton;
    m_buttons[2] = new CMenuBarCloseButton;
}

CMenuBar::~CMenuBar()
{
    for (CMenuBarButton*& p : m_buttons)
    {
        delete p;
        p = nullptr;
    }
}

BOOL CMenuBar::LoadMenu(HMENU hMenu)
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    // Deleting from the end keeps the remaining indexes valid.
    for (int i = ctrl.GetButtonCount() - 1; i >= 0; --i)
        ctrl.DeleteButton(i);
    if (hMenu)
    {
        const int nItems = ::GetMenuItemCount(hMenu);
        // The system place is added first even when no child is maximised; UpdateLayout hides it
        // then. Without it, each popup lookup by index - 1 would be off by one.
        TBBUTTON first{};
        first.iBitmap = kNoImage;
        first.idCommand = ID_MENUBAR_SYSMENU;
        first.fsState = TBSTATE_ENABLED;
        first.fsStyle = TBSTYLE_NOPREFIX | TBSTYLE_DROPDOWN;
        first.iString = reinterpret_cast<INT_PTR>("");
        ctrl.AddButtons(1, &first);
        for (int i = 0; i < nItems; ++i)
        {
            char szText[260] = "";
            ::GetMenuString(hMenu, static_cast<UINT>(i), szText, sizeof szText, MF_BYPOSITION);
            TBBUTTON b{};
            b.iBitmap = kNoImage;
            b.fsState = TBSTATE_ENABLED;
            // GetMenuItemID gives 0 for a separator. A submenu has no command of its own, so it is
            // recognised by GetSubMenu first.
            const UINT nID = ::GetMenuItemID(hMenu, i);
            if (::GetSubMenu(hMenu, i))
            {
                // These ids lie in the bar's own range, which OnUpdateCmdUI skips. Menu item 0
                // gets ID_MENUBAR_FIRST and becomes button 1.
                b.idCommand = ID_MENUBAR_FIRST + i;
                b.fsStyle = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
            }
            else if (nID == 0)
            {
                // A separator still takes up a button, which keeps button indexes in step with
                // menu positions.
                b.fsStyle = TBSTYLE_SEP;
            }
            else
            {
                b.idCommand = static_cast<int>(nID);
                b.fsStyle = TBSTYLE_AUTOSIZE;
            }
            if (!(b.fsStyle & TBSTYLE_SEP)) b.iString = reinterpret_cast<INT_PTR>(szText);
            ctrl.AddButtons(1, &b);
        }
    }
    UpdateLayout();
    // The handle is kept and read again whenever a popup or the chevron menu opens, so the menu
    // must outlive its use here. The bar does not destroy it.
    m_hMenu = hMenu;
    return TRUE;
}

void CMenuBar::UpdateLayout()
{
    if (!m_hWnd) return;
    // The control draws with this font without owning it, so m_font must live as long as the font
    // is selected there.
    m_font.DeleteObject();
    if (CWinAppEx* pApp = AfxGetAppEx())
        m_font.CreateFontIndirect(&pApp->GetNonClientMetrics().lfMenuFont);
    if (m_font.GetSafeHandle())
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);

    CToolBarCtrl& ctrl = GetToolBarCtrl();
    // The buttons have no images, so the image height is used to give them the height of a menu
    // line; the vertical padding is then added for the band.
    const int h = GetSystemMetrics(SM_CYMENU);
    ctrl.SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(0, h));
    const int nBandHeight = h + HIWORD(ctrl.GetPadding());

    // d is the width of one caption button, or 0 without a maximised child, so that every
    // allowance based on it vanishes in that case.
    const int d = m_hWndMaximized ? MenuCx() : 0;
    const int nCount = ctrl.GetButtonCount();
    if (nCount > 0)
    {
        ctrl.HideButton(ID_MENUBAR_SYSMENU, m_hWndMaximized == nullptr);
        if (m_hWndMaximized)
        {
            TBBUTTONINFO info{};
            info.cbSize = sizeof info;
            info.dwMask = TBIF_SIZE;
            info.cx = static_cast<WORD>(d);
            ctrl.SetButtonInfo(ID_MENUBAR_SYSMENU, &info);
        }
    }
    // The ideal width is all the visible buttons plus room for three caption buttons. With d = 18
    // and buttons of 18, 40 and 50 it is 54 + 108 = 162. A hidden button yields no rectangle and
    // adds nothing.
    int nIdeal = 3 * d;
    CRect rcLast(0, 0, 0, 0);
    for (int i = 0; i < nCount; ++i)
    {
        CRect rc;
        if (ctrl.GetItemRect(i, &rc))
        {
            nIdeal += rc.Width();
            if (rc.Width() > 0) rcLast = rc;
        }
    }

    if (CWnd* pParent = GetParent())
    {
        const int nBand = static_cast<int>(pParent->SendMessage(RB_IDTOINDEX, GetDlgCtrlID()));
        // The index is -1 when no band carries this bar's id, for example before the bar has been
        // added to the rebar.
        if (nBand >= 0)
        {
            REBARBANDINFO rbbi{};
            rbbi.cbSize = sizeof rbbi;
            rbbi.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
            rbbi.cxMinChild = static_cast<UINT>(d);
            rbbi.cyMinChild = static_cast<UINT>(nBandHeight);
            rbbi.cxIdeal = static_cast<UINT>(nIdeal);
            pParent->SendMessage(RB_SETBANDINFO, static_cast<WPARAM>(nBand),
                                 reinterpret_cast<LPARAM>(&rbbi));
        }
    }

    CRect rcClient;
    GetClientRect(&rcClient);
    LayOutCaptionButtons(rcClient);
}

void CMenuBar::LayOutCaptionButtons(const RECT& rcGiven)
{
    CRect rcArea(rcGiven);
    const int d = m_hWndMaximized ? MenuCx() : 0;
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    const int nCount = m_hWnd ? ctrl.GetButtonCount() : 0;
    if (nCount > 0)
    {
        CRect rcLast;
        ctrl.GetItemRect(nCount - 1, &rcLast);
        // The caption buttons must not cover the last menu button, so the area may grow past the
        // client edge. With right = 100, the last button ending at 80 and d = 18, the free 20 is
        // less than 54 and right becomes 134. Buttons pushed outside this way are offered by
        // ShowChevronMenu.
        if (rcArea.right - rcLast.right < 3 * d) rcArea.right = rcLast.right + 3 * d;
    }
    for (CMenuBarButton* p : m_buttons)
    {
        p->SetArea(&rcArea);
        p->SetHidden(m_hWndMaximized == nullptr);
    }
    if (m_hWnd) Invalidate();
}

BOOL CMenuBar::IsClipped(int nButton) const
{
    CRect rc, rcClient;
    // A button without a rectangle, such as a hidden one, does not count as clipped.
    if (!GetToolBarCtrl().GetItemRect(nButton, &rc)) return FALSE;
    GetClientRect(&rcClient);
    return rc.right > rcClient.Width();
}

// A button's idle update: a plain command button gets the frame's state;
// the bar's own buttons (system place and submenus) are never disabled.
namespace
{
class CMenuBarCmdUI : public CCmdUI
{
public:
    explicit CMenuBarCmdUI(CToolBarCtrl& ctrl) : m_ctrl(ctrl) {}
    void Enable(BOOL bOn) override
    {
        // Records that a handler has set the state, so that the base class need not disable the
        // command for lack of a handler.
        m_bEnableChanged = TRUE;
        m_ctrl.EnableButton(static_cast<int>(m_nID), bOn);
    }
    void SetCheck(int nCheck) override { m_ctrl.CheckButton(static_cast<int>(m_nID), nCheck != 0); }
    // Captions come from the menu, so text supplied by an update handler is ignored.
    void SetText(LPCTSTR) override {}

private:
    CToolBarCtrl& m_ctrl;
};
} // namespace

void CMenuBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    HWND hMax = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame();
        pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
    {
        BOOL bMaximized = FALSE;
        if (CMDIChildWnd* pChild = static_cast<CMDIFrameWnd*>(pFrame)->MDIGetActive(&bMaximized))
        {
            // A maximised child without a system menu is treated as none, since it has neither a
            // menu for button 0 nor caption buttons.
            if (bMaximized && (pChild->GetStyle() & WS_SYSMENU)) hMax = pChild->m_hWnd;
        }
    }
    // Layout resizes the rebar band, so it runs only when the child has changed and not on every
    // idle pass.
    if (hMax != m_hWndMaximized)
    {
        m_hWndMaximized = hMax;
        for (CMenuBarButton* p : m_buttons)
            p->SetMDIChild(hMax);
        UpdateLayout();
    }
    // Underlines for access keys appear while Alt or F10 is held or when keyboard cues are on. In
    // menu mode the flag is left as it is, so underlines shown on entry stay visible.
    if (OsFamily() == CWinAppEx::kOsWin2000 && !m_bMenuMode)
    {
        CWinAppEx* pApp = AfxGetAppEx();
        const bool bShow = (pApp && pApp->IsKeyboardCues()) || (GetKeyState(VK_MENU) < 0) ||
                           (GetKeyState(VK_F10) < 0);
        const DWORD dwNew = bShow ? 0 : DT_HIDEPREFIX;
        const DWORD dwOld = GetToolBarCtrl().SetDrawTextFlags(DT_HIDEPREFIX, dwNew);
        // SetDrawTextFlags returns the former flags; comparing them avoids a repaint on each idle
        // pass.
        if ((dwOld & DT_HIDEPREFIX) != dwNew) Invalidate();
    }

    CToolBarCtrl& ctrl = GetToolBarCtrl();
    CMenuBarCmdUI state(ctrl);
    state.m_pOther = nullptr;
    const int nCount = ctrl.GetButtonCount();
    state.m_nIndexMax = static_cast<UINT>(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        TBBUTTON b{};
        if (!ctrl.GetButton(i, &b) || (b.fsStyle & TBSTYLE_SEP) || b.idCommand == 0) continue;
        const UINT nID = static_cast<UINT>(b.idCommand);
        // This range holds the system place and the submenu buttons, which have no command handler
        // and would otherwise be disabled.
        if (nID >= ID_MENUBAR_SYSMENU && nID <= ID_MENUBAR_LAST) continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

INT_PTR CMenuBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (!AnimatingFamily()) return -1;
    for (CMenuBarButton* p : m_buttons)
    {
        if (!p->HitTest(point)) continue;
        INT_PTR nTip = AFX_IDS_TIP_CLOSE;
        switch (p->GetCommand())
        {
        case SC_MINIMIZE:
            nTip = AFX_IDS_TIP_MINIMIZE;
            break;
        case SC_RESTORE:
            nTip = AFX_IDS_TIP_RESTORE;
            break;
        case SC_MAXIMIZE:
            nTip = AFX_IDS_TIP_MAXIMIZE;
            break;
        default:
            break;
        }
        // The tip's string id serves as both the hit code and the tool id. The text is fetched
        // later through the callback, and the transparent flag lets mouse messages pass through
        // the tip to the bar.
        if (pTI)
        {
            pTI->uFlags |= TTF_TRANSPARENT;
            p->GetButtonRect(&pTI->rect);
            pTI->hwnd = m_hWnd;
            pTI->uId = static_cast<UINT_PTR>(nTip);
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        return nTip;
    }
    return -1;
}

// --- Menu mode ---

void CMenuBar::EnterMenuMode(int nHot)
{
    // Focus and capture are taken on entry alone; a further call just moves the hot item and keeps
    // the saved focus.
    if (!m_bMenuMode)
    {
        m_bMenuMode = TRUE;
        HWND hFocus = ::GetFocus();
        if (hFocus != m_hWnd)
        {
            m_hWndSavedFocus = hFocus;
            SetFocus();
        }
        if (::GetCapture() != m_hWnd)
        {
            SetCapture();
            // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set once
            // by hand.
            SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELONG(HTCLIENT, 0));
        }
    }
    GetToolBarCtrl().SetHotItem(nHot);
}

void CMenuBar::LeaveMenuMode()
{
    if (!m_bMenuMode) return;
    // The flag is cleared first because the steps below call back into the bar: the hot item
    // change is then ignored, and the WM_KILLFOCUS caused by restoring focus returns at the check
    // above.
    m_bMenuMode = FALSE;
    GetToolBarCtrl().SetHotItem(-1);
    // Focus goes back only if the bar still holds it; if it has already moved elsewhere, that
    // choice stands.
    if (::GetFocus() == m_hWnd && m_hWndSavedFocus && ::IsWindow(m_hWndSavedFocus))
        ::SetFocus(m_hWndSavedFocus);
    m_hWndSavedFocus = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bStayInMenuMode = FALSE;
    m_bOpenNextPopup = FALSE;
    m_bSelectFirstItem = FALSE;
}

LRESULT CALLBACK CMenuBar::MessageFilter(int nCode, WPARAM wParam, LPARAM lParam)
{
    CMenuBar* pBar = g_pTrackingBar;
    if (nCode == MSGF_MENU && pBar)
    {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        switch (pMsg->message)
        {
        // Escape in the top popup closes it but keeps the bar in menu mode, while in a submenu it
        // only steps back. Left in the top popup, or Right on an item without a submenu, goes to
        // the toolbar, which moves the hot item and so switches popups through OnHotItemChange.
        case WM_KEYDOWN:
            if (pMsg->wParam == VK_ESCAPE)
                pBar->m_bStayInMenuMode = pBar->m_bInTopLevelPopup;
            else if (pMsg->wParam == VK_LEFT && pBar->m_bInTopLevelPopup)
                pBar->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            else if (pMsg->wParam == VK_RIGHT && !pBar->m_bItemHasSubmenu)
                pBar->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDBLCLK:
        {
            // The position is relative to the window the message was meant for, so it goes through
            // screen coordinates to reach the bar's own.
            POINT pt{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
            ::ClientToScreen(pMsg->hwnd, &pt);
            pBar->ScreenToClient(&pt);
            pBar->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
            break;
        }
        default:
            break;
        }
    }
    // Passing the message on lets the menu handle it as well; the bar only listens.
    return ::CallNextHookEx(g_hMsgFilter, nCode, wParam, lParam);
}

void CMenuBar::OpenPopup(int nButton, LPARAM lParam)
{
    // The high word of lParam asks for a clipped button to go through the chevron, and the low
    // word asks for the first item to be selected. So 0x10001 is a keyboard opening, and 0 is a
    // mouse click that opens the popup in place.
    if (HIWORD(lParam) != 0 && IsClipped(nButton))
    {
        PushChevron(nButton);
        return;
    }
    EnterMenuMode(nButton);
    m_nCurrentItem = nButton;
    m_bSelectFirstItem = LOWORD(lParam) != 0;
    m_bOpenNextPopup = TRUE;
    m_bStayInMenuMode = FALSE;

    CToolBarCtrl& ctrl = GetToolBarCtrl();
    bool bFirst = true;
    // Each pass tracks one popup. If popup 2 is open and Right is pressed, OnHotItemChange sets
    // m_nCurrentItem to 3 and m_bOpenNextPopup to TRUE and posts WM_CANCELMODE; tracking returns
    // and the next pass opens popup 3.
    while (m_bOpenNextPopup)
    {
        HMENU hPopup = nullptr;
        if (m_nCurrentItem == 0)
            hPopup = m_hWndMaximized ? ::GetSystemMenu(m_hWndMaximized, FALSE) : nullptr;
        else if (m_nCurrentItem > 0 && m_hMenu)
            hPopup = ::GetSubMenu(m_hMenu, m_nCurrentItem - 1);
        // A plain command button, or the system place without a maximised child, has no popup and
        // ends the loop.
        if (!hPopup) break;

        TBBUTTON b{};
        ctrl.GetButton(m_nCurrentItem, &b);
        ctrl.PressButton(b.idCommand, TRUE);
        if (m_bSelectFirstItem)
        {
            // The key press is queued before tracking starts, so the popup's own message loop
            // reads it and selects the first item.
            keybd_event(VK_DOWN, 0, 0, 0);
            keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
        }
        m_bInTopLevelPopup = FALSE;
        m_bItemHasSubmenu = FALSE;
        // Cleared before tracking, so that another pass happens only if the hot item changes
        // during this popup.
        m_bOpenNextPopup = FALSE;
        m_bPopupOpen = TRUE;
        m_hTrackedPopup = hPopup;
        // The bar is published before the hook is installed, because the filter finds it through
        // this pointer. Both are reset after tracking, which blocks until the popup closes.
        g_pTrackingBar = this;
        g_hMsgFilter = ::SetWindowsHookEx(WH_MSGFILTER, &CMenuBar::MessageFilter, nullptr,
                                          ::GetCurrentThreadId());

        CRect rc;
        ctrl.GetItemRect(m_nCurrentItem, &rc);
        ClientToScreen(&rc);
        TPMPARAMS params{};
        params.cbSize = sizeof params;
        // Excluding the button's rectangle keeps the popup from covering it when there is no room
        // below.
        params.rcExclude = rc;
        UINT nFlags = TPM_VERTICAL;
        if (AnimatingFamily())
        {
            if (bFirst)
                nFlags |= TPM_VERPOSANIMATION;
            else if (OsFamily() == CWinAppEx::kOsWin2000)
                nFlags |= TPM_NOANIMATION;
        }
        bFirst = false;
        ::TrackPopupMenuWithState(hPopup, nFlags, rc.left, rc.bottom, GetParentFrame(), &params);

        ::UnhookWindowsHookEx(g_hMsgFilter);
        g_hMsgFilter = nullptr;
        g_pTrackingBar = nullptr;
        m_hTrackedPopup = nullptr;
        m_bPopupOpen = FALSE;
        ctrl.PressButton(b.idCommand, FALSE);
    }
    // After Escape in the top popup the bar stays active without a popup. Menu tracking has used
    // the capture meanwhile, so it is taken again.
    if (m_bStayInMenuMode)
    {
        SetCapture();
        SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELONG(HTCLIENT, 0));
    }
    else
    {
        LeaveMenuMode();
    }
}

void CMenuBar::PushChevron(int nItem)
{
    // An open popup has to close first, as the chevron brings up a menu of its own. The messages
    // are posted because this can run inside that popup's tracking loop.
    if (m_bPopupOpen)
        if (CFrameWnd* pFrame = GetParentFrame()) pFrame->PostMessage(WM_CANCELMODE);
    if (CWnd* pParent = GetParent())
    {
        const LRESULT nBand = pParent->SendMessage(RB_IDTOINDEX, GetDlgCtrlID());
        // The rebar hands this value back with the chevron notification, and WindowProc subtracts
        // 1. Item 3 travels as 4, and -1, meaning no item, travels as 0.
        pParent->PostMessage(RB_PUSHCHEVRON, static_cast<WPARAM>(nBand), nItem + 1);
    }
}

BOOL CMenuBar::IsOverChevron(CPoint point) const
{
    CWnd* pReBar = GetParent();
    if (!pReBar) return FALSE;
    RBHITTESTINFO ht{};
    ht.pt = point;
    ClientToScreen(&ht.pt);
    pReBar->ScreenToClient(&ht.pt);
    pReBar->SendMessage(RB_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    // The chevron must belong to this bar's band, since other bands of the same rebar can show one
    // too.
    return ht.flags == RBHT_CHEVRON &&
           ht.iBand == static_cast<int>(pReBar->SendMessage(RB_IDTOINDEX, GetDlgCtrlID()));
}

void CMenuBar::ShowChevronMenu(const RECT& rcChevron, int nItem)
{
    LeaveMenuMode();
    HMENU hPopup = ::CreatePopupMenu();
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    const int nCount = ctrl.GetButtonCount();
    // Starts at 1 to leave out the system place; button i is read from menu position i - 1.
    for (int i = 1; i < nCount && m_hMenu; ++i)
    {
        if (!IsClipped(i)) continue;
        char szText[260] = "";
        // Set up anew for each item, because GetMenuItemInfo overwrites cch with the length of the
        // text.
        MENUITEMINFO mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = sizeof szText;
        if (!::GetMenuItemInfo(m_hMenu, static_cast<UINT>(i - 1), TRUE, &mii)) continue;
        const int nHave = ::GetMenuItemCount(hPopup);
        // A separator is dropped while the popup is empty, so the menu never begins with one.
        if ((mii.fType & MFT_SEPARATOR) && nHave == 0) continue;
        ::InsertMenuItem(hPopup, static_cast<UINT>(nHave), TRUE, &mii);
    }
    if (m_hWndMaximized)
    {
        if (::GetMenuItemCount(hPopup) > 0) ::AppendMenu(hPopup, MF_SEPARATOR, 0, nullptr);
        HMENU hSys = ::GetSystemMenu(m_hWndMaximized, FALSE);
        CRect rcClient;
        GetClientRect(&rcClient);
        for (CMenuBarButton* p : m_buttons)
        {
            RECT rc;
            p->GetButtonRect(&rc);
            // Caption buttons still inside the client area are left out; the others take their
            // text, state and bitmap from the child's system menu.
            if (rc.right <= rcClient.Width() || !hSys) continue;
            char szText[260] = "";
            MENUITEMINFO mii{};
            mii.cbSize = sizeof mii;
            mii.fMask = MIIM_STATE | MIIM_ID | MIIM_BITMAP | MIIM_FTYPE | MIIM_STRING;
            mii.dwTypeData = szText;
            mii.cch = sizeof szText;
            if (!::GetMenuItemInfo(hSys, p->GetCommand(), FALSE, &mii)) continue;
            // The default mark would show the entry in bold among ordinary commands, so it is
            // removed.
            mii.fState &= ~MFS_DEFAULT;
            ::InsertMenuItem(hPopup, static_cast<UINT>(::GetMenuItemCount(hPopup)), TRUE, &mii);
        }
    }
    // Types the item's access key ahead of tracking, so that the chevron menu opens straight at
    // the button that was asked for.
    if (nItem >= 0)
    {
        TBBUTTON b{};
        CString strText;
        if (ctrl.GetButton(nItem, &b)) strText = ctrl.GetButtonText(b.idCommand);
        for (const char* p = strText.GetString(); *p; ++p)
        {
            // A doubled ampersand is a literal one and is passed over. In "R&&D &Tools" the first
            // pair is skipped and T is typed.
            if (p[0] == '&' && p[1] != '&' && p[1] != '\0')
            {
                // Letters and digits: the virtual key is the upper-case character.
                const BYTE vk = static_cast<BYTE>(std::toupper(static_cast<unsigned char>(p[1])));
                keybd_event(vk, 0, 0, 0);
                keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
                break;
            }
            if (p[0] == '&') ++p;
        }
    }
    TPMPARAMS params{};
    params.cbSize = sizeof params;
    params.rcExclude = rcChevron;
    UINT nFlags = TPM_VERTICAL;
    if (AnimatingFamily()) nFlags |= TPM_VERPOSANIMATION;
    ::TrackPopupMenuWithState(hPopup, nFlags, rcChevron.left, rcChevron.bottom, GetParentFrame(),
                              &params);
    // The popup shares its submenus with m_hMenu. DestroyMenu would destroy them too, so every
    // item is detached first.
    while (::GetMenuItemCount(hPopup) > 0)
        ::RemoveMenu(hPopup, 0, MF_BYPOSITION);
    ::DestroyMenu(hPopup);
}

// --- Frame calls ---

BOOL CMenuBar::OnFrameSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of a system command are used by Windows and are masked off. A zero lParam
    // means Alt or F10 alone; with a character it is left to the frame, which also lets the Space
    // case in WindowProc through.
    if (!m_hWnd || !IsWindowVisible() || (nID & 0xFFF0) != SC_KEYMENU || lParam != 0) return FALSE;
    // Button 1 is the first menu item. If even that does not fit, the chevron menu is opened
    // instead.
    if (IsClipped(1))
        PushChevron(-1);
    else
        EnterMenuMode(1);
    return TRUE;
}

BOOL CMenuBar::OnFrameMenuChar(UINT nChar, UINT nFlags, CMenu*)
{
    if (!m_hWnd || !IsWindowVisible() || !(nFlags & MF_SYSMENU)) return FALSE;
    UINT nID = 0;
    if (!GetToolBarCtrl().MapAccelerator(static_cast<TCHAR>(nChar), &nID)) return FALSE;
    // Posted so that the modal popup starts after WM_MENUCHAR has been answered. The value asks
    // for the chevron if the button is clipped and for the first item to be selected.
    PostMessage(WM_MENUBAR_OPENPOPUP, static_cast<WPARAM>(GetToolBarCtrl().CommandToIndex(nID)),
                0x10001);
    return TRUE;
}

void CMenuBar::OnFrameNcActivate(BOOL bActive)
{
    CFrameWnd* pTop = GetTopLevelFrame();
    // A frame flagged to stay active keeps the active text colour when it loses activation, but a
    // disabled top-level frame is shown as inactive in either case.
    m_bFrameActive =
        (bActive || (pTop && pTop->m_nFlags & WF_STAYACTIVE)) && (!pTop || pTop->IsWindowEnabled());
    if (m_hWnd)
    {
        Invalidate();
        UpdateWindow();
    }
}

void CMenuBar::OnFrameInitMenuPopup(CMenu* pPopup, UINT nIndex, BOOL)
{
    if (!m_bPopupOpen || !pPopup) return;
    m_bInTopLevelPopup = pPopup->m_hMenu == m_hTrackedPopup;
    m_bItemHasSubmenu = ::GetSubMenu(pPopup->m_hMenu, static_cast<int>(nIndex)) != nullptr;
}

void CMenuBar::OnFrameMenuSelect(UINT, UINT nFlags, HMENU hMenu)
{
    if (!m_bPopupOpen) return;
    // MessageFilter relies on these two flags to decide whether Left, Right and Escape belong to
    // the bar or to the menu, so they follow every selection.
    m_bInTopLevelPopup = hMenu == m_hTrackedPopup;
    m_bItemHasSubmenu = (nFlags & MF_POPUP) != 0;
}

// --- Notifications ---

void CMenuBar::OnDropDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bPopupOpen) return;
    const NMTOOLBAR* pNM = reinterpret_cast<const NMTOOLBAR*>(pNMHDR);
    const int nIndex = GetToolBarCtrl().CommandToIndex(static_cast<UINT>(pNM->iItem));
    // Posted so that the toolbar can finish its notification before the modal loop begins. With
    // the left button down no item is selected in advance; from the keyboard the first one is.
    PostMessage(WM_MENUBAR_OPENPOPUP, static_cast<WPARAM>(nIndex),
                GetKeyState(VK_LBUTTON) < 0 ? 0 : 0x10001);
}

void CMenuBar::OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bMenuMode) return;
    const NMTBHOTITEM* pNM = reinterpret_cast<const NMTBHOTITEM*>(pNMHDR);
    const int nNew = (pNM->dwFlags & HICF_LEAVING)
                         ? -1
                         : GetToolBarCtrl().CommandToIndex(static_cast<UINT>(pNM->idNew));
    // Changes made by code carry none of these flags; they update m_nCurrentItem and open nothing.
    constexpr DWORD kUser = HICF_MOUSE | HICF_ARROWKEYS | HICF_ACCELERATOR | HICF_DUPACCEL;
    if (nNew != m_nCurrentItem && (pNM->dwFlags & kUser))
    {
        // A nonzero result refuses the change, so the current button stays hot when the pointer
        // leaves the bar in menu mode.
        if (nNew == -1)
        {
            *pResult = 1;
            return;
        }
        // m_bOpenNextPopup stays clear here, so an open popup is cancelled and the loop ends
        // before the chevron menu comes up.
        if (IsClipped(nNew))
        {
            PushChevron(nNew);
        }
        else if (m_bPopupOpen)
        {
            // The popup closes after this handler has returned, when m_nCurrentItem already names
            // the new button. The first item is selected for keyboard moves but not for mouse
            // moves.
            if (CFrameWnd* pFrame = GetParentFrame()) pFrame->PostMessage(WM_CANCELMODE);
            m_bOpenNextPopup = TRUE;
            m_bSelectFirstItem = (pNM->dwFlags & HICF_MOUSE) == 0;
        }
    }
    m_nCurrentItem = nNew;
}

void CMenuBar::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTBCUSTOMDRAW* pDraw = reinterpret_cast<NMTBCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    switch (pDraw->nmcd.dwDrawStage)
    {
    // Each later stage arrives only if it is asked for here: item painting for the icon and text
    // colour, and post-erase for the caption buttons.
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_PREERASE:
        *pResult = CDRF_NOTIFYPOSTERASE;
        break;
    case CDDS_POSTERASE:
    {
        CDC* pDC = CDC::FromHandle(pDraw->nmcd.hdc);
        // Drawn straight after the background is erased, as these are not toolbar buttons and the
        // control knows nothing of them.
        for (CMenuBarButton* p : m_buttons)
            p->Draw(pDC);
        break;
    }
    case CDDS_ITEMPREPAINT:
        if (pDraw->nmcd.dwItemSpec == ID_MENUBAR_SYSMENU)
        {
            HICON hIcon =
                m_hWndMaximized
                    ? reinterpret_cast<HICON>(::GetClassLongPtr(m_hWndMaximized, GCL_HICONSM))
                    : nullptr;
            if (hIcon)
            {
                const int cx = MenuCx() - 2;
                const int cy = MenuCy() - 2;
                // The icon is centred in the item's height: with a height of 22 and cy = 16 it
                // starts 3 pixels down.
                const RECT& rc = pDraw->nmcd.rc;
                ::DrawIconEx(pDraw->nmcd.hdc, rc.left + 2, rc.top + (rc.bottom - rc.top - cy) / 2,
                             hIcon, cx, cy, 0, nullptr, DI_NORMAL);
            }
            *pResult = CDRF_SKIPDEFAULT;
        }
        else if (AnimatingFamily() && !(pDraw->nmcd.uItemState & CDIS_DISABLED))
        {
            pDraw->clrText = GetSysColor(m_bFrameActive ? COLOR_MENUTEXT : COLOR_BTNSHADOW);
        }
        break;
    default:
        break;
    }
}

void CMenuBar::RedrawCaptionButton(const CMenuBarButton* pButton)
{
    RECT rc;
    pButton->GetButtonRect(&rc);
    InvalidateRect(&rc);
    UpdateWindow();
}

// Mouse handling in menu mode and on the caption buttons; true when the
// message was taken.
BOOL CMenuBar::OnMouseMessage(UINT message, WPARAM, LPARAM lParam)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message)
    {
    case WM_LBUTTONDOWN:
        for (CMenuBarButton* p : m_buttons)
        {
            if (p->IsEnabled() && p->HitTest(point))
            {
                // Leaving menu mode releases the capture, so it must come before the capture for
                // the pressed button is taken.
                LeaveMenuMode();
                p->SetPressed(TRUE);
                RedrawCaptionButton(p);
                SetCapture();
                m_bCaptionCapture = TRUE;
                return TRUE;
            }
        }
        [[fallthrough]];
    case WM_RBUTTONDOWN:
    {
        // In menu mode the bar holds the capture and receives presses meant for other windows.
        // Such a press ends menu mode and is posted on to the window below the pointer, so the
        // user need not click twice.
        if (!m_bMenuMode || m_bPopupOpen) return FALSE;
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        HWND hUnder = ::WindowFromPoint(ptScreen);
        if (hUnder == m_hWnd) return FALSE;
        LeaveMenuMode();
        if (!hUnder) return TRUE;
        // The hit test decides the form of the message: client presses carry client coordinates,
        // while presses on a border, caption or scroll bar carry the hit code and screen
        // coordinates.
        const LRESULT nHit =
            ::SendMessage(hUnder, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
        const bool bLeft = message == WM_LBUTTONDOWN;
        if (nHit == HTCLIENT)
        {
            CPoint pt = ptScreen;
            ::ScreenToClient(hUnder, &pt);
            ::PostMessage(hUnder, bLeft ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0,
                          MAKELPARAM(pt.x, pt.y));
        }
        else
        {
            ::PostMessage(hUnder, bLeft ? WM_NCLBUTTONDOWN : WM_NCRBUTTONDOWN,
                          static_cast<WPARAM>(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
        }
        return TRUE;
    }
    case WM_MOUSEMOVE:
        if (m_bCaptionCapture)
        {
            for (CMenuBarButton* p : m_buttons)
            {
                if (!p->IsEnabled()) continue;
                const BOOL bOver = p->HitTest(point);
                // Sliding off the button raises it and sliding back presses it again, with a
                // redraw only when the state changes.
                if (p->SetPressed(bOver) != bOver) RedrawCaptionButton(p);
            }
            return TRUE;
        }
        // A move without a change of place is dropped while a popup is open, so a resting pointer
        // does not undo a choice made with the arrow keys.
        if (m_bPopupOpen && point == m_ptMouse) return TRUE;
        m_ptMouse = point;
        if (m_bMenuMode)
        {
            CRect rc;
            GetClientRect(&rc);
            if (rc.PtInRect(point)) return FALSE;
            // Outside the bar only the band's chevron counts: it opens the
            // menu of the clipped buttons.
            if (IsOverChevron(point)) PushChevron(-1);
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONUP:
        if (!m_bCaptionCapture) return FALSE;
        for (CMenuBarButton* p : m_buttons)
        {
            // The command is sent only if the button is released over an enabled caption button;
            // released elsewhere, the press is abandoned.
            if (p->IsEnabled() && p->HitTest(point))
            {
                p->SetPressed(FALSE);
                RedrawCaptionButton(p);
                ::PostMessage(m_hWndMaximized, WM_SYSCOMMAND, p->GetCommand(), 0);
                break;
            }
        }
        // Cleared before the release, so that the WM_CAPTURECHANGED it causes finds nothing left
        // to undo.
        m_bCaptionCapture = FALSE;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        return TRUE;
    case WM_LBUTTONDBLCLK:
    {
        const int nHit = GetToolBarCtrl().HitTest(const_cast<CPoint*>(&point));
        // Index 0 is the system place, where a double click closes the child as it does on a
        // system menu icon. It can also arrive through MessageFilter while a popup is open.
        if (nHit == 0 && m_hWndMaximized)
        {
            ::PostMessage(m_hWndMaximized, WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

LRESULT CMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MENUBAR_OPENPOPUP:
        OpenPopup(static_cast<int>(wParam), lParam);
        return 0;
    case WM_REBAR_CHILDSIZE:
    {
        const RECT* pChild = reinterpret_cast<const RECT*>(lParam);
        // The rectangle is moved to the origin because caption buttons are placed in the bar's own
        // coordinates: 10, 2, 210, 24 becomes 0, 0, 200, 22.
        RECT rc{0, 0, pChild->right - pChild->left, pChild->bottom - pChild->top};
        LayOutCaptionButtons(rc);
        return 0;
    }
    case WM_REBAR_CHEVRONPUSHED:
        ShowChevronMenu(*reinterpret_cast<const RECT*>(wParam), static_cast<int>(lParam) - 1);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        if (OnMouseMessage(message, wParam, lParam)) return 0;
        break;
    case WM_CAPTURECHANGED:
        // Another window has taken the capture during a press, so the buttons are raised and no
        // command is sent.
        if (m_bCaptionCapture)
        {
            m_bCaptionCapture = FALSE;
            for (CMenuBarButton* p : m_buttons)
                if (p->SetPressed(FALSE)) RedrawCaptionButton(p);
        }
        break;
    case WM_KEYDOWN:
        if (m_bMenuMode && wParam == VK_ESCAPE)
        {
            LeaveMenuMode();
            return 0;
        }
        if (m_bMenuMode && wParam == VK_SPACE)
        {
            // Imitates Alt+Space: the frame opens its own system menu once the bar has given back
            // focus and capture.
            LeaveMenuMode();
            if (CFrameWnd* pFrame = GetParentFrame())
                pFrame->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        LeaveMenuMode();
        return 0;
    case WM_KILLFOCUS:
    {
        const LRESULT r = CToolBar::WindowProc(message, wParam, lParam);
        LeaveMenuMode();
        return r;
    }
    case WM_GETDLGCODE:
    {
        LRESULT r = CToolBar::WindowProc(message, wParam, lParam);
        // Keeps dialog-style key handling from taking Escape, Enter and the arrows while the bar
        // needs them.
        if (m_bMenuMode) r |= DLGC_WANTALLKEYS;
        return r;
    }
    case WM_SETTINGCHANGE:
    {
        const LRESULT r = CToolBar::WindowProc(message, wParam, lParam);
        // The menu font and sizes may have changed, so the font, band size and caption buttons are
        // worked out again.
        UpdateLayout();
        return r;
    }
    case WM_DESTROY:
        m_font.DeleteObject();
        for (CMenuBarButton*& p : m_buttons)
        {
            delete p;
            p = nullptr;
        }
        break;
    default:
        break;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}
