/*
 * Shows one tab per MDI child record and docks itself above or below the view in the parent's
 * client area. UpdateTabs matches the tabs to a list of records and, when the tab count crosses
 * the minimum, asks the frame for a new layout. That layout reaches OnSizeParent, which shows or
 * hides the bar and takes its strip from the free rectangle. The bar overlaps the view by two
 * pixels, and the painting code draws the border there so that both look joined. Tabs carry their
 * record pointer as item data, and with icons on, image indexes follow tab indexes.
 */
#include "ui/tabs/MdiTabBar.h"

#include "platform/win/docview/FrameWnd.h"
#include "platform/win/docview/View.h"
#include "platform/win/framework/FrameworkMessages.h"
#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/image/Icon.h"
#include "platform/win/res/Menu.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>

CMdiTabBar::~CMdiTabBar()
{
    m_imageList.DeleteImageList();
    DestroyWindow();
}

// The window is created with an empty rectangle; its place and size come from OnSizeParent during
// the frame's layout.
BOOL CMdiTabBar::Create(CWnd* pParentWnd, DWORD dwFlags)
{
    m_bTop = (dwFlags & MTB_TOP) != 0;
    m_bIcons = (dwFlags & MTB_ICONS) != 0;
    m_nMinTabs = (dwFlags & MTB_MINTWO) ? 2 : 1;
    // Two pixels more than OnSizeParent takes from the free area (27 or 26); the difference is the
    // overlap with the view.
    m_nHeight = m_bIcons ? 29 : 28;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TCS_FORCEICONLEFT;
    if (!m_bTop) dwStyle |= TCS_BOTTOM;
    if (!CTabCtrl::Create(dwStyle, CRect(0, 0, 0, 0), pParentWnd, IDC_MDITABBAR)) return FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));

    // The view the bar joins: the parent's first child that is a view.
    m_hWndView = nullptr;
    for (HWND h = ::GetTopWindow(pParentWnd->m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (dynamic_cast<CView*>(CWnd::FromHandlePermanent(h)))
        {
            m_hWndView = h;
            break;
        }
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Puts the view directly behind the bar in the z-order, so that the bar is the upper window
    // where the two overlap.
    if (m_hWndView)
        ::SetWindowPos(m_hWndView, m_hWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (m_bIcons)
    {
        // An image list left from an earlier Create is emptied and used again: index -1 removes
        // all images.
        if (m_imageList.GetSafeHandle())
            m_imageList.Remove(-1);
        else
            m_imageList.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1);
        SetImageList(&m_imageList);
    }
    return TRUE;
}

namespace
{

HICON BlankIcon()
{
    // Made on first use and shared by all bars for the life of the process; it must not be
    // destroyed by a caller.
    static HICON hBlank = []
    {
        ImagePixels img;
        img.width = img.height = 16;
        img.pixels.assign(256, 0u); // fully transparent
        return CreateIconFromPixels(img);
    }();
    return hBlank;
}

} // namespace

// Reads the small icon of the window class, so an icon set on a single window with WM_SETICON is
// not seen. The icon belongs to the class; null means it has none.
HICON CMdiTabBar::ClassIcon(CWnd* pWnd) const
{
    return reinterpret_cast<HICON>(::GetClassLongPtr(pWnd->m_hWnd, GCL_HICONSM));
}

// Uses up the caller's list: records that already have a tab are struck out in the first loop, the
// rest get new tabs at the end in list order, and items is empty on return.
void CMdiTabBar::UpdateTabs(std::vector<MdiTabRecord*>& items, MdiTabRecord* pActive,
                            BOOL bRefreshTexts)
{
    SendMessage(WM_SETREDRAW, FALSE);
    // Runs backwards because deleting tab i moves only the tabs after it, which have been handled
    // already.
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        TCITEM tci{};
        tci.mask = TCIF_PARAM;
        GetItem(i, &tci);
        auto* pRecord = reinterpret_cast<MdiTabRecord*>(tci.lParam);
        // The stored pointer is only compared here and is dereferenced only once found in items,
        // so a tab whose record has been freed can still be removed.
        auto it = std::find(items.begin(), items.end(), pRecord);
        if (it == items.end())
        {
            DeleteItem(i);
            // Takes the image out with its tab; the control lowers the image indexes of the tabs
            // behind it, which keeps both numberings equal.
            if (m_bIcons) RemoveImage(i);
            continue;
        }
        CString caption;
        pRecord->pWnd->GetWindowText(caption);
        // If the class has no icon, the tab keeps the image it got when it was inserted.
        if (m_bIcons)
            if (HICON hIcon = ClassIcon(pRecord->pWnd)) m_imageList.Replace(i, hIcon);
        if (bRefreshTexts)
        {
            TCITEM text{};
            text.mask = TCIF_TEXT;
            text.pszText = const_cast<LPSTR>(caption.GetString());
            SetItem(i, &text);
        }
        if (pRecord == pActive) SetCurSel(i);
        items.erase(it);
    }
    for (MdiTabRecord* pRecord : items)
    {
        CString caption;
        pRecord->pWnd->GetWindowText(caption);
        const int nIndex = GetItemCount();
        TCITEM tci{};
        tci.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        tci.pszText = const_cast<LPSTR>(caption.GetString());
        tci.lParam = reinterpret_cast<LPARAM>(pRecord);
        tci.iImage = -1;
        if (m_bIcons)
        {
            // The image of a tab is at the tab's index.
            HICON hIcon = ClassIcon(pRecord->pWnd);
            // A class without an icon gets an empty image, so that the
            // indexes of the images stay those of the tabs.
            tci.iImage = m_imageList.Add(hIcon ? hIcon : BlankIcon());
        }
        const int nAt = InsertItem(nIndex, &tci);
        if (pRecord == pActive) SetCurSel(nAt);
    }
    items.clear();

    const BOOL bVisible = IsWindowVisible();
    const bool bEnough = GetItemCount() >= m_nMinTabs;
    // Only OnSizeParent shows or hides the bar, so a layout is needed just when visibility and tab
    // count disagree. With MTB_MINTWO, the second tab on a hidden bar triggers it, as does
    // dropping to one tab on a visible bar.
    if (m_hWndView && ((bVisible && !bEnough) || (!bVisible && bEnough)))
    {
        CWnd* pView = CWnd::FromHandle(m_hWndView);
        if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->RecalcLayout(TRUE);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Answers the frame's layout pass: whatever is cut from the free rectangle is no longer available
// to the windows laid out after the bar. A hidden bar returns before cutting anything.
LRESULT CMdiTabBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A disabled bar stays hidden: its frame has put the tabs away (the
    // print preview does so while it is shown).
    if (GetItemCount() < m_nMinTabs || !IsWindowEnabled())
    {
        if (IsWindowVisible())
        {
            if (pLayout->hDWP)
                pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                                 SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOMOVE |
                                                     SWP_NOSIZE | SWP_NOACTIVATE);
            else
                ShowWindow(SW_HIDE);
        }
        return 0;
    }
    const int nTake = m_bIcons ? 27 : 26;
    CRect& rcFree = *reinterpret_cast<CRect*>(&pLayout->rect);
    m_nWidth = rcFree.Width();
    CRect rc;
    if (m_bTop)
    {
        rc.SetRect(rcFree.left, rcFree.top, rcFree.right, rcFree.top + m_nHeight);
        rcFree.top += nTake;
    }
    else
    {
        // With icons and a free bottom of 500, the free area ends at 473 and the bar spans 471 to
        // 500, again ending at the old bottom.
        rcFree.bottom -= nTake;
        // Two pixels over the view, so that the border joins it.
        rc.SetRect(rcFree.left, rcFree.bottom - 2, rcFree.right, rcFree.bottom - 2 + m_nHeight);
    }
    // Without a deferred-position handle the pass only measures: the rectangle has been reduced,
    // but the window is neither moved nor shown.
    if (pLayout->hDWP)
    {
        AfxRepositionWindow(pLayout, m_hWnd, &rc);
        // Shows the bar in a separate step, as the call before only places it. DeferWindowPos may
        // return a different handle, so the result must be stored back.
        pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                         SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                                             SWP_NOACTIVATE);
    }
    return 0;
}

// Lets the control paint everything but the band next to the view, then draws that band by hand.
// The order matters: the clipping must be lifted before the edge pixels, which lie inside the
// excluded band.
void CMdiTabBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    const COLORREF crOuter = ::GetSysColor(m_bTop ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    const COLORREF crInner = ::GetSysColor(m_bTop ? COLOR_3DLIGHT : COLOR_3DDKSHADOW);
    // The side facing the view stays as the border drew it.
    int yBand = 0, cyBand = 2;
    if (m_bTop)
    {
        yBand = rc.bottom - 6;
        cyBand = 4;
    }
    ::ExcludeClipRect(hdc, rc.left, yBand, rc.right, yBand + cyBand);
    ::ExcludeClipRect(hdc, rc.right - 4, yBand, rc.right, yBand + 2);
    // Comes back through WindowProc with the context in wParam, which sends it on to the control's
    // own painting.
    SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(hdc));
    ::SelectClipRgn(hdc, nullptr);
    // Below the view the band continues the view's light bottom edge. No
    // other window paints it: left alone, it would keep whatever was drawn
    // there last (a print preview's page, say).
    if (!m_bTop)
        CDC::FromHandle(hdc)->FillSolidRect(2, yBand, rc.right - 6, cyBand,
                                            ::GetSysColor(COLOR_BTNHIGHLIGHT));
    const int yEdge = m_bTop ? yBand : 0;
    for (int x = rc.right - 4; x < rc.right; ++x)
    {
        ::SetPixel(hdc, x, yEdge, crOuter);
        ::SetPixel(hdc, x, yEdge + 1, crInner);
    }
    for (int x = 0; x < 2; ++x)
    {
        ::SetPixel(hdc, x, yEdge, crOuter);
        ::SetPixel(hdc, x, yEdge + 1, crInner);
    }
    // The current first tab joins the border on its left.
    CRect rcTab;
    // A left edge of 2 means that the first tab stands at its unscrolled place; with the tabs
    // scrolled along, there is nothing to join.
    if (GetCurSel() == 0 && GetItemRect(0, &rcTab) && rcTab.left == 2)
    {
        const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
        const int yLast = m_bIcons ? 23 : 22;
        for (int y = 2; y <= yLast; ++y)
        {
            ::SetPixel(hdc, 0, y, crFace);
            ::SetPixel(hdc, 1, y, crFace);
        }
        ::SetPixel(hdc, 0, m_bTop ? yLast : 2, crOuter);
    }
    ::EndPaint(m_hWnd, &ps);
}

// Replaces the control's whole border painting. The window context has its origin at the window's
// corner, hence the rectangle moved to (0, 0). The two rows facing the view get the plain face
// colour instead of an edge, leaving two pixels at each end for the side edges.
void CMdiTabBar::OnNcPaint()
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    // A sunken edge on the three sides away from the view.
    ::DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_LEFT | BF_RIGHT | (m_bTop ? BF_TOP : BF_BOTTOM));
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    const int y0 = m_bTop ? rc.bottom - 2 : 0;
    CDC* pDC = CDC::FromHandle(hdc);
    pDC->FillSolidRect(2, y0, rc.Width() - 4, 2, crFace);
    ::ReleaseDC(m_hWnd, hdc);
}

// Takes screen coordinates, which TrackPopupMenu needs too; only the hit test works on a client
// copy.
void CMdiTabBar::OnContextMenu(CPoint point)
{
    TCHITTESTINFO hit{};
    hit.pt = point;
    ScreenToClient(&hit.pt);
    const int nTab = HitTest(&hit);
    if (nTab < 0) return;
    // Selecting by code sends no TCN_SELCHANGE, so the child window is brought to the front
    // separately below.
    SetCurSel(nTab);
    TCITEM tci{};
    tci.mask = TCIF_PARAM;
    GetItem(nTab, &tci);
    auto* pRecord = reinterpret_cast<MdiTabRecord*>(tci.lParam);
    if (!pRecord || !pRecord->pWnd) return;
    CWnd* pWnd = pRecord->pWnd;
    ::BringWindowToTop(pWnd->m_hWnd);
    HMENU hMenu = nullptr;
    // The child's topmost window may supply its own menu; an answer of 0 falls back to the child's
    // system menu.
    if (HWND hTop = ::GetTopWindow(pWnd->m_hWnd))
        hMenu = reinterpret_cast<HMENU>(::SendMessage(hTop, WM_MDITAB_GETMENU, 0, 0));
    if (!hMenu) hMenu = ::GetSystemMenu(pWnd->m_hWnd, FALSE);
    if (!hMenu) return;
    const UINT nCmd = static_cast<UINT>(
        ::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_VCENTERALIGN | TPM_RIGHTBUTTON, point.x,
                         point.y, 0, m_hWnd, nullptr));
    // TPM_RETURNCMD hands the choice back instead of posting it; 0 means nothing was chosen. A
    // command from a supplied menu also arrives as WM_SYSCOMMAND, so the child must handle it
    // there.
    if (nCmd) pWnd->SendMessage(WM_SYSCOMMAND, nCmd);
}

LRESULT CMdiTabBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZEPARENT:
        return OnSizeParent(wParam, lParam);
    case WM_PAINT:
        // Without this test, the WM_PAINT that OnPaint sends would call OnPaint again without end.
        if (wParam) break; // the control painting into the given context
        OnPaint();
        return 0;
    case WM_NCPAINT:
        OnNcPaint();
        return 0;
    case WM_CONTEXTMENU:
        // The casts to short keep the sign: on a monitor left of or above the primary one, screen
        // coordinates are negative.
        OnContextMenu(
            CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONDBLCLK:
        return 0; // a double click on the bar does nothing
    default:
        break;
    }
    return CTabCtrl::WindowProc(message, wParam, lParam);
}
