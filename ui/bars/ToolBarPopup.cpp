/*
 * Copies the bar's cut-off buttons into a window of its own and runs that window like a menu.
 * ShowPopup creates it, and OnCreate fills it or fails when no button is cut off. The popup is
 * then placed and shown, takes the mouse capture and a keyboard hook for the thread, and enters a
 * modal loop in which WindowProc and KeyboardProc act on the input. A choice, a click outside, Esc
 * or a lost capture leads to WM_TBPOPUP_CLOSE, which ends the loop, and ShowPopup then cleans up.
 */
#include "ui/bars/ToolBarPopup.h"

#include "ui/bars/ToolBarEx.h"

#include "common/app/WinAppEx.h"
#include "platform/win/framework/ToolTipInfo.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/AnimateWindow.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr UINT kAnimationBits =
    TPM_HORPOSANIMATION | TPM_HORNEGANIMATION | TPM_VERPOSANIMATION | TPM_VERNEGANIMATION;
// CreateEx and AdjustWindowRectEx must get the same two styles. The frame is computed from them,
// so a style changed in just one call could leave the client area unequal to the tool bar.
constexpr DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;
constexpr DWORD kPopupExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;

bool Overlaps(const RECT& a, const RECT& b)
{
    RECT r{};
    return ::IntersectRect(&r, &a, &b) != FALSE;
}

} // namespace

IMPLEMENT_DYNAMIC(CToolBarPopup, CWnd)

CToolBarPopup* CToolBarPopup::s_pPopup = nullptr;
HHOOK CToolBarPopup::s_hKeyboardHook = nullptr;

BEGIN_MESSAGE_MAP(CToolBarPopup, CWnd)
ON_WM_CAPTURECHANGED()
ON_WM_CREATE()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_TBPOPUP_CLOSE, OnClosePopup)
END_MESSAGE_MAP()

CToolBarPopup::CToolBarPopup(CToolBarEx* pToolBar) : m_pToolBar(pToolBar) {}

// Aligns the rectangle to x, y, pushes it onto the screen and only then moves it off rcExclude. If
// the two do not overlap, nFlags keeps the caller's animation bits.
void CToolBarPopup::PlacePopup(CRect& rc, UINT& nFlags, int x, int y, const RECT& rcExclude,
                               const RECT& rcScreen)
{
    const int cx = rc.Width(), cy = rc.Height();
    if (nFlags & TPM_CENTERALIGN)
        x -= cx / 2;
    else if (nFlags & TPM_RIGHTALIGN)
        x -= cx;
    if (nFlags & TPM_VCENTERALIGN)
        y -= cy / 2;
    else if (nFlags & TPM_BOTTOMALIGN)
        y -= cy;
    rc.SetRect(x, y, x + cx, y + cy);

    // Back onto the screen: past the right or bottom edge first, then the
    // left or top edge wins.
    if (rc.right > rcScreen.right) rc.OffsetRect(rcScreen.right - rc.right, 0);
    if (rc.bottom > rcScreen.bottom) rc.OffsetRect(0, rcScreen.bottom - rc.bottom);
    if (rc.left < rcScreen.left) rc.OffsetRect(rcScreen.left - rc.left, 0);
    if (rc.top < rcScreen.top) rc.OffsetRect(0, rcScreen.top - rc.top);

    if (::IsRectEmpty(&rcExclude) || !Overlaps(rc, rcExclude)) return;
    UINT nAnimation = 0;
    // Above is refused when it passes the top of the screen, then below when it passes the bottom;
    // if both fit, the shorter move wins. With the screen at 0 to 600, rcExclude at 10 to 40 and
    // the popup at 20 to 70, above would start at -40, so it goes below, at 40 to 90.
    if (nFlags & TPM_VERTICAL)
    {
        CRect rcUpper = rc, rcLower = rc;
        rcUpper.OffsetRect(0, rcExclude.top - rc.bottom);
        rcLower.OffsetRect(0, rcExclude.bottom - rc.top);
        bool bUpper;
        if (rcUpper.top < rcScreen.top)
            bUpper = false;
        else if (rcLower.bottom > rcScreen.bottom)
            bUpper = true;
        else
            bUpper = std::abs(rcUpper.top - rc.top) < std::abs(rcLower.top - rc.top);
        rc = bUpper ? rcUpper : rcLower;
        nAnimation = bUpper ? TPM_VERNEGANIMATION : TPM_VERPOSANIMATION;
    }
    else
    {
        CRect rcLeft = rc, rcRight = rc;
        rcLeft.OffsetRect(rcExclude.left - rc.right, 0);
        rcRight.OffsetRect(rcExclude.right - rc.left, 0);
        bool bLeft;
        // If either side runs off the screen, left is taken when its left edge fits, otherwise
        // right, even if that does not fit either. Distance decides when both fit.
        if (rcLeft.left < rcScreen.left || rcRight.right > rcScreen.right)
            bLeft = rcLeft.left >= rcScreen.left;
        else
            bLeft = std::abs(rcLeft.left - rc.left) < std::abs(rcRight.left - rc.left);
        rc = bLeft ? rcLeft : rcRight;
        nAnimation = bLeft ? TPM_HORNEGANIMATION : TPM_HORPOSANIMATION;
    }
    nFlags = (nFlags & ~kAnimationBits) | nAnimation;
}

DWORD CToolBarPopup::GetAnimationFlags(UINT nFlags)
{
    const CWinAppEx* pApp = AfxGetAppEx();
    if (!pApp || (nFlags & TPM_NOANIMATION)) return 0;
    const int nFamily = pApp->m_nOsFamily;
    if (nFamily != CWinAppEx::kOsWin98 && nFamily != CWinAppEx::kOsWin2000) return 0;
    if (!pApp->IsMenuAnimation()) return 0;
    if (nFamily == CWinAppEx::kOsWin2000 && pApp->IsMenuFade()) return AW_BLEND;
    DWORD dwFlags = AW_SLIDE;
    if (nFlags & TPM_HORPOSANIMATION) dwFlags |= AW_HOR_POSITIVE;
    if (nFlags & TPM_HORNEGANIMATION) dwFlags |= AW_HOR_NEGATIVE;
    if (nFlags & TPM_VERPOSANIMATION) dwFlags |= AW_VER_POSITIVE;
    if (nFlags & TPM_VERNEGANIMATION) dwFlags |= AW_VER_NEGATIVE;
    // A slide needs a direction; with none given it runs right and down together, from the top
    // left corner.
    if (dwFlags == AW_SLIDE) dwFlags |= AW_HOR_POSITIVE | AW_VER_POSITIVE;
    return dwFlags;
}

BOOL CToolBarPopup::ShowPopup(UINT nFlags, int x, int y, const RECT& rcExclude)
{
    if (s_pPopup || !m_pToolBar || !m_pToolBar->GetSafeHwnd()) return FALSE;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                            ::GetSysColorBrush(COLOR_MENU));
    // The size is still unknown, as it depends on the buttons OnCreate copies. With nothing to
    // copy OnCreate returns -1, this call fails and no capture or hook has been taken yet.
    if (!CreateEx(kPopupExStyle, lpszClass, "", kPopupStyle, CRect(0, 0, 0, 0), nullptr, 0))
        return FALSE;

    CRect rcCtrl;
    m_tbCtrl.GetWindowRect(&rcCtrl);
    CRect rc(0, 0, rcCtrl.Width(), rcCtrl.Height());
    ::AdjustWindowRectEx(&rc, kPopupStyle, FALSE, kPopupExStyle);
    rc.OffsetRect(-rc.left, -rc.top);
    CRect rcScreen;
    ::GetWindowRect(::GetDesktopWindow(), &rcScreen);
    PlacePopup(rc, nFlags, x, y, rcExclude, rcScreen);

    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    if (const DWORD dwAnimation = GetAnimationFlags(nFlags))
        ::AnimateWindow(m_hWnd, 200, dwAnimation);
    else
        ShowWindow(SW_SHOWNOACTIVATE);

    s_pPopup = this;
    // The capture brings mouse input here even when the pointer is outside the popup, which is how
    // WindowProc notices a click elsewhere. KeyboardProc checks it too.
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    s_hKeyboardHook =
        ::SetWindowsHookEx(WH_KEYBOARD, &KeyboardProc, nullptr, ::GetCurrentThreadId());
    m_bInLoop = true;
    RunModalLoop(MLF_NOKICKIDLE);
    // Cleared before the capture is released: the release sends WM_CAPTURECHANGED, and
    // OnCaptureChanged would otherwise post a close for a loop that has already ended.
    m_bInLoop = false;
    if (s_hKeyboardHook) ::UnhookWindowsHookEx(s_hKeyboardHook);
    s_hKeyboardHook = nullptr;
    s_pPopup = nullptr;
    if (::GetCapture() == m_hWnd || ::GetCapture() == m_tbCtrl.m_hWnd) ::ReleaseCapture();
    DestroyWindow();
    return TRUE;
}

int CToolBarPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CToolBarCtrl& source = m_pToolBar->GetToolBarCtrl();
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_LIST |
                          TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE | CCS_NODIVIDER |
                          CCS_NOPARENTALIGN | CCS_NORESIZE;
    // The control takes the bar's own ID, so notifications that OnNotify forwards to the bar's
    // parent carry that ID in wParam.
    if (!m_tbCtrl.Create(dwStyle, CRect(0, 0, 0, 0), this,
                         static_cast<UINT>(m_pToolBar->GetDlgCtrlID())))
        return -1;
    m_tbCtrl.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
    // The popup is shown without activation, and without TTS_ALWAYSTIP a tool tip control shows
    // nothing while its owner window is inactive.
    if (HWND hTip = m_tbCtrl.GetToolTipsWnd())
        ::SetWindowLongPtr(hTip, GWL_STYLE, ::GetWindowLongPtr(hTip, GWL_STYLE) | TTS_ALWAYSTIP);

    const int nText = m_pToolBar->GetTextOptions();
    m_bTextLabels = nText == kTextLabels || nText == kTextOnRight;

    const SIZE image = m_pToolBar->GetImageSize();
    m_tbCtrl.SetBitmapSize(CSize(image.cx, image.cy));
    m_tbCtrl.SetImageList(source.GetImageList());
    m_tbCtrl.SetHotImageList(source.GetHotImageList());
    m_tbCtrl.SetDisabledImageList(source.GetDisabledImageList());

    CRect rcSource;
    m_pToolBar->GetClientRect(&rcSource);
    int cxWidest = 0;
    const int nSource = source.GetButtonCount();
    for (int i = 0; i < nSource; ++i)
    {
        TBBUTTON button{};
        CRect rcButton;
        if (!source.GetButton(i, &button) || !source.GetItemRect(i, &rcButton)) continue;
        // A button counts as cut off if even part of it lies past the right edge of the client
        // area. With a client width of 200, one ending at 200 is skipped, one ending at 201
        // copied.
        if (rcButton.right <= rcSource.right) continue;
        if ((button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN)) continue;
        CString text;
        m_pToolBar->GetButtonText(static_cast<UINT>(button.idCommand), text);
        // AddStrings expects a second null after the last string, hence two extra bytes: "Cut"
        // needs 5. The returned index replaces iString, which belongs to the bar's own control.
        std::vector<char> pool(static_cast<size_t>(text.GetLength()) + 2, '\0');
        std::memcpy(pool.data(), text.GetString(), static_cast<size_t>(text.GetLength()));
        button.iString = m_tbCtrl.AddStrings(pool.data());
        button.fsStyle |= BTNS_AUTOSIZE;
        if (m_bTextLabels)
            button.fsStyle |= BTNS_SHOWTEXT;
        else
            button.fsStyle &= static_cast<BYTE>(~BTNS_SHOWTEXT);
        m_tbCtrl.AddButtons(1, &button);
        CRect rcAdded;
        if (m_tbCtrl.GetItemRect(m_tbCtrl.GetButtonCount() - 1, &rcAdded))
            cxWidest = std::max(cxWidest, static_cast<int>(rcAdded.Width()));
    }
    const int nCount = m_tbCtrl.GetButtonCount();
    if (nCount == 0) return -1;

    if (m_bTextLabels)
    {
        // One column of buttons as wide as the widest, texts left aligned.
        for (int i = 0; i < nCount; ++i)
        {
            TBBUTTON button{};
            m_tbCtrl.GetButton(i, &button);
            TBBUTTONINFO info{};
            info.cbSize = sizeof(info);
            info.dwMask = TBIF_STYLE | TBIF_SIZE | TBIF_BYINDEX;
            // With autosize kept, the control would go on choosing the widths itself. Widths of
            // 60, 85 and 70 become 85 each.
            info.fsStyle = static_cast<BYTE>(button.fsStyle & ~BTNS_AUTOSIZE);
            info.cx = static_cast<WORD>(cxWidest);
            m_tbCtrl.SetButtonInfo(i, &info);
        }
    }
    m_tbCtrl.AutoSize();
    CRect rcBar;
    if (nCount == 1)
        m_tbCtrl.GetItemRect(0, &rcBar);
    else
        m_tbCtrl.SetRows(nCount, m_bTextLabels, &rcBar);
    m_tbCtrl.MoveWindow(&rcBar);
    return 0;
}

bool CToolBarPopup::IsOverToolBar(POINT ptScreen) const
{
    CRect rc;
    m_tbCtrl.GetWindowRect(&rc);
    return rc.PtInRect(ptScreen) != FALSE;
}

// The capture brings mouse moves and left clicks here instead of to the tool bar control, so this
// passes them on by hand: hot item and tip for a move, a resent message for a click.
LRESULT CToolBarPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN)
        return CWnd::WindowProc(message, wParam, lParam);
    // The coordinates are signed: they are negative left of or above the popup, where LOWORD would
    // turn -5 into 65531.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(&pt);
    if (message == WM_MOUSEMOVE)
    {
        if (IsOverToolBar(pt))
        {
            CPoint ptCtrl = pt;
            m_tbCtrl.ScreenToClient(&ptCtrl);
            const int nHit = m_tbCtrl.HitTest(&ptCtrl);
            m_tbCtrl.SetHotItem(nHit >= 0 ? nHit : -1);
            if (HWND hTip = m_tbCtrl.GetToolTipsWnd())
            {
                // The tool bar gets no mouse moves while the popup has the capture, so its tip
                // control is fed one in the tool bar's client coordinates.
                MSG msg{};
                msg.hwnd = m_tbCtrl.m_hWnd;
                msg.message = WM_MOUSEMOVE;
                msg.wParam = wParam;
                msg.lParam = MAKELPARAM(ptCtrl.x, ptCtrl.y);
                msg.pt = pt;
                ::SendMessage(hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            }
            m_bOverTbCtrl = true;
        }
        else if (m_bOverTbCtrl)
        {
            m_tbCtrl.SetHotItem(-1);
            m_bOverTbCtrl = false;
        }
        return 0;
    }

    // WM_LBUTTONDOWN: the popup's own frame ignores it; elsewhere the popup
    // closes first; the click then goes to the window under the pointer.
    if (!IsOverToolBar(pt))
    {
        CRect rcPopup;
        GetWindowRect(&rcPopup);
        if (rcPopup.PtInRect(pt)) return 0;
        // This just marks the loop as ended; the popup window still exists while the click is
        // delivered below.
        SendMessage(WM_TBPOPUP_CLOSE);
    }
    HWND hTarget = ::WindowFromPoint(pt);
    if (!hTarget) return 0;
    const LRESULT nHit = ::SendMessage(hTarget, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (nHit == HTCLIENT)
    {
        CPoint ptClient = pt;
        ::ScreenToClient(hTarget, &ptClient);
        ::SendMessage(hTarget, WM_LBUTTONDOWN, wParam, MAKELPARAM(ptClient.x, ptClient.y));
    }
    else
        ::SendMessage(hTarget, WM_NCLBUTTONDOWN, static_cast<WPARAM>(nHit), MAKELPARAM(pt.x, pt.y));
    return 0;
}

void CToolBarPopup::MoveHotItem(int nStep)
{
    // Each button is tried at most once, so if none can be hot the hot item stays unchanged. With
    // nothing hot, Down starts at the first button and Up at the last. Adding nCount keeps the
    // remainder from going negative: with 4 buttons, up from 0 gives (0 - 1 + 4) % 4 = 3.
    const int nCount = m_tbCtrl.GetButtonCount();
    if (nCount <= 0) return;
    int nHot = m_tbCtrl.GetHotItem();
    for (int nTry = 0; nTry < nCount; ++nTry)
    {
        if (nHot < 0 || nHot >= nCount)
            nHot = nStep > 0 ? 0 : nCount - 1;
        else
            nHot = (nHot + nStep + nCount) % nCount;
        TBBUTTON button{};
        m_tbCtrl.GetButton(nHot, &button);
        if (!(button.fsStyle & TBSTYLE_SEP) && (button.fsState & TBSTATE_ENABLED) &&
            !(button.fsState & TBSTATE_HIDDEN))
        {
            m_tbCtrl.SetHotItem(nHot);
            return;
        }
    }
}

// While the popup or its tool bar holds the capture, the result 1 keeps keys, handled or not, from
// the window with the focus. Otherwise they pass to the next hook.
LRESULT CToolBarPopup::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CToolBarPopup* pPopup = s_pPopup;
    const HWND hCapture = ::GetCapture();
    if (nCode != HC_ACTION || !pPopup ||
        (hCapture != pPopup->m_hWnd && hCapture != pPopup->m_tbCtrl.m_hWnd))
        return ::CallNextHookEx(s_hKeyboardHook, nCode, wParam, lParam);
    if (lParam & 0x80000000) return 1; // a release: swallowed
    switch (wParam)
    {
    case VK_RETURN:
    {
        const int nHot = pPopup->m_tbCtrl.GetHotItem();
        TBBUTTON button{};
        if (nHot >= 0 && pPopup->m_tbCtrl.GetButton(nHot, &button) && button.idCommand != 0)
            pPopup->SendMessage(WM_COMMAND, static_cast<WPARAM>(button.idCommand), 0);
        else
            pPopup->SendMessage(WM_TBPOPUP_CLOSE);
        break;
    }
    case VK_MENU:
    case VK_ESCAPE:
        pPopup->SendMessage(WM_TBPOPUP_CLOSE);
        break;
    case VK_UP:
        pPopup->MoveHotItem(-1);
        break;
    case VK_DOWN:
        pPopup->MoveHotItem(1);
        break;
    default:
        break;
    }
    return 1;
}

BOOL CToolBarPopup::OnCommand(WPARAM wParam, LPARAM)
{
    SendMessage(WM_TBPOPUP_CLOSE);
    // Posted, so this handler returns before the bar acts on the command. LOWORD drops the
    // notification code and leaves the command ID.
    m_pToolBar->PostMessage(WM_COMMAND, static_cast<WPARAM>(LOWORD(wParam)), 0);
    return TRUE;
}

BOOL CToolBarPopup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (!pHdr || pHdr->hwndFrom != m_tbCtrl.m_hWnd) return CWnd::OnNotify(wParam, lParam, pResult);
    switch (pHdr->code)
    {
    case TBN_GETINFOTIP:
        if (!m_bTextLabels)
        {
            auto* pTip = reinterpret_cast<NMTBGETINFOTIP*>(pHdr);
            CString tip;
            m_pToolBar->GetButtonTip(static_cast<UINT>(pTip->iItem), tip);
            if (pTip->pszText && pTip->cchTextMax > 0)
            {
                // Leaves room for the closing null: with cchTextMax at 80, at most 79 characters
                // of the tip are copied.
                const int n = std::min(tip.GetLength(), pTip->cchTextMax - 1);
                std::memcpy(pTip->pszText, tip.GetString(), static_cast<size_t>(n));
                pTip->pszText[n] = '\0';
            }
        }
        *pResult = 0;
        return TRUE;
    // The tool bar captures the mouse while a button is pressed. Once it lets go, the popup takes
    // the capture back to keep noticing clicks elsewhere.
    case NM_RELEASEDCAPTURE:
        SetCapture();
        *pResult = 0;
        return TRUE;
    case NM_CUSTOMDRAW:
        *pResult = m_pToolBar->OnCustomDraw(pHdr, m_tbCtrl);
        return TRUE;
    default:
    {
        HWND hParent = ::GetParent(m_pToolBar->m_hWnd);
        *pResult = hParent ? ::SendMessage(hParent, WM_NOTIFY, wParam, lParam) : 0;
        return TRUE;
    }
    }
}

void CToolBarPopup::OnCaptureChanged(CWnd* pWnd)
{
    // The capture passing to the popup's own tool bar is part of a normal click. Another owner, or
    // none, closes the popup, but only while the loop runs.
    const HWND hNew = pWnd ? pWnd->m_hWnd : nullptr;
    if (m_bInLoop && hNew != m_hWnd && hNew != m_tbCtrl.m_hWnd) PostMessage(WM_TBPOPUP_CLOSE);
}

int CToolBarPopup::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATEANDEAT;
}

LRESULT CToolBarPopup::OnClosePopup(WPARAM, LPARAM)
{
    if (m_bInLoop) EndModalLoop(0);
    return 0;
}
