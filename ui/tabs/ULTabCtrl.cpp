// CULTabCtrl: creation, pages, layout, painting and keyboard focus.
#include "ui/tabs/ULTabCtrl.h"

#include "ui/app/LookData.h"

#include "common/Shell.h"
#include "platform/base/Exceptions.h"
#include "platform/win/dlg/DialogManager.h"
#include "platform/win/framework/DCWindow.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WindowPos.h"

namespace
{

// Runs a container window that shows one page at a time beside a strip of tabs. Create makes the
// window and then the strip; m_pBuddy is null before that and again after WM_DESTROY. An
// activation may start here or in the strip: either way the strip records the new index and sends
// ULTWM_TABACTIVATED, OnTabActivated switches the page, and the notify window is told.
// RecalcLayout turns the requested tab area into positions for the strip and the active page, and
// the paint handlers fill what lies around them. With WS_TABSTOP set, PreTranslateMessage also
// steers the Tab and arrow keys.
constexpr DWORD kPositionMask = 0x0FF0;

// A visible, enabled tab stop.
bool IsTabStop(const CWnd* pWnd)
{
    // WS_VISIBLE is the window's own bit here; a hidden parent does not make its child fail this
    // test.
    const DWORD dwStyle = pWnd->GetStyle();
    return (dwStyle & WS_TABSTOP) && (dwStyle & WS_VISIBLE) && !(dwStyle & WS_DISABLED);
}

// The first tab stop after (or before) pWnd among its siblings.
CWnd* SiblingTabStop(const CWnd* pWnd, UINT nDirection)
{
    // The walk follows the z-order, which is also the tab order. It starts beyond pWnd itself and
    // does not wrap, so a null result means that pWnd is the last (or first) stop of its group.
    for (CWnd* p = pWnd->GetNextWindow(nDirection); p; p = p->GetNextWindow(nDirection))
        if (IsTabStop(p)) return p;
    return nullptr;
}

// Hands the key to the page's dialog navigation.
BOOL PageNavigates(CWnd* pPage, MSG* pMsg)
{
    return pPage && ::IsDialogMessage(pPage->m_hWnd, pMsg);
}

} // namespace

IMPLEMENT_DYNAMIC(CULTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CULTabCtrl, CWnd)
ON_MESSAGE(ULTWM_TABACTIVATED, OnTabActivated)
ON_MESSAGE(ULTWM_ACTIVETABCLICK, OnActiveTabClick)
ON_WM_NCCREATE()
ON_MESSAGE(WM_CHILDACTIVATE, OnChildActivate)
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CULTabCtrl::CULTabCtrl() = default;

// The strip goes with WM_DESTROY.
CULTabCtrl::~CULTabCtrl() = default;

BOOL CULTabCtrl::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The position bits are kept in m_dwPosition and taken out of the container's own window style
    // below; CreateBuddy hands them to the strip, which reads them back from its style.
    m_dwPosition = dwStyle & kPositionMask;
    m_pNotifyWnd = pParentWnd;
    if (!::IsWindow(m_hWnd))
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
        const DWORD dwWndStyle = dwStyle & ~(kPositionMask | WS_HSCROLL | WS_VSCROLL);
        if (!CWnd::CreateEx(0, lpszClass, nullptr, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
            return FALSE;
    }
    try
    {
        // The window exists by now, so a failed strip must take it down again: the handler reports
        // the error, destroys the window and answers FALSE, which leaves the caller nothing to
        // clean up.
        if (!CreateBuddy(ULTC_BUDDY_ID)) AfxThrowResourceException();
    }
    catch (const CResourceException&)
    {
        ShowLastError("ERROR:CULTabCtrl::Create");
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CULTabCtrl::CreateBuddy(UINT nID)
{
    delete m_pBuddy;
    m_pBuddy = new CULTabWndBuddy;
    // The strip starts with an empty rectangle; the first RecalcLayout gives it its place. On
    // failure the object is deleted and m_pBuddy set to null, which is what the other methods test
    // for.
    if (!m_pBuddy->Create(m_dwPosition | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID))
    {
        delete m_pBuddy;
        m_pBuddy = nullptr;
    }
    return m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd);
}

// ---------------------------------------------------------------------------
// Tabs and pages

CULTabCtrlObject* CULTabCtrl::InsertTab(int nIndex, CWnd* pPage, CString strText)
{
    if (!m_pBuddy) return nullptr;
    CULTabCtrlObject* pTab = m_pBuddy->InsertTab(nIndex, pPage, strText, 0);
    if (pTab) pTab->m_strFullText = strText;
    return pTab;
}

CULTabCtrlObject* CULTabCtrl::AddTab(CWnd* pPage, CString strText)
{
    return m_pBuddy ? m_pBuddy->AddTab(pPage, strText, 0) : nullptr;
}

void CULTabCtrl::SetTabIcon(int nIndex, LPCTSTR lpszResourceName, int cx, int cy)
{
    if (m_pBuddy) m_pBuddy->SetTabIcon(nIndex, lpszResourceName, cx, cy);
}

void CULTabCtrl::SetTabIcon(int nIndex, UINT nResourceId, int cx, int cy)
{
    if (m_pBuddy) m_pBuddy->SetTabIcon(nIndex, nResourceId, cx, cy);
}

void CULTabCtrl::SetTabIcon(int nIndex, HICON hIcon)
{
    if (m_pBuddy) m_pBuddy->SetTabIcon(nIndex, hIcon);
}

void CULTabCtrl::RemoveTab(int nIndex)
{
    if (!m_pBuddy) return;
    const CULTabCtrlObject* pTab = m_pBuddy->GetTab(nIndex);
    // Must happen before DeleteTab, which may activate a neighbour and so re-enter SetActiveTab
    // before it returns. With the field already null that call finds no previous page to hide;
    // clearing it afterwards would wipe out the page just activated.
    if (pTab && pTab->m_pPage == m_pActivePage) m_pActivePage = nullptr;
    m_pBuddy->DeleteTab(nIndex);
}

void CULTabCtrl::RemoveTab(CWnd* pPage)
{
    int nIndex = -1;
    if (FindTab(pPage, &nIndex)) RemoveTab(nIndex);
}

void CULTabCtrl::SetTabText(int nIndex, CString strText)
{
    if (m_pBuddy) m_pBuddy->SetTabText(nIndex, strText);
}

void CULTabCtrl::SetTabText(CWnd* pPage, CString strText)
{
    int nIndex = -1;
    if (FindTab(pPage, &nIndex)) SetTabText(nIndex, strText);
}

void CULTabCtrl::SetActiveTab(int nIndex)
{
    CWnd* pPage = nullptr;
    // Asking the strip for the page also checks the index: one out of range gives FALSE and
    // changes nothing.
    if (m_pBuddy && m_pBuddy->GetTabInfo(nIndex, nullptr, nullptr, &pPage, nullptr))
        SetActiveTab(pPage, nIndex);
}

// Switches page and tab together. When the strip is not yet on nIndex, its SetActiveTab sends a
// message that re-enters this method; the inner call finds the strip's index already changed, so
// it goes no deeper.
void CULTabCtrl::SetActiveTab(CWnd* pPage, int nIndex)
{
    if (!m_pBuddy) return;
    CWnd* pPrevious = m_pActivePage;
    // Set before the strip is told, so that the inner call sees the new page as the previous one
    // too and hides nothing. The old page is then hidden by the outer call, after the notify
    // window has had its message.
    m_pActivePage = pPage;
    int nActive = -1;
    if (!m_pBuddy->GetActiveTab(&nActive) || nActive != nIndex)
        m_pBuddy->SetActiveTab(nIndex); // comes back through OnTabActivated
    if (pPrevious && pPrevious != pPage && ::IsWindow(pPrevious->m_hWnd))
        pPrevious->ShowWindow(SW_HIDE);
    if (pPage && ::IsWindow(pPage->m_hWnd))
    {
        pPage->ShowWindow(SW_SHOW);
        // The container's own SetFocus may pass the focus to the strip through OnSetFocus; the
        // page takes it right after, so the page ends up with it.
        SetFocus();
        pPage->SetFocus();
        pPage->SetActiveWindow();
    }
    // RecalcLayout moves only the active page. A page that was hidden while the container changed
    // size gets its current rectangle here.
    RecalcLayout();
    Invalidate(TRUE);
}

void CULTabCtrl::SetActiveTab(CWnd* pPage)
{
    int nIndex = -1;
    if (FindTab(pPage, &nIndex)) SetActiveTab(pPage, nIndex);
}

void CULTabCtrl::DeactivateTabs()
{
    // The page stays visible and m_pActivePage keeps pointing to it; only the strip loses its
    // active tab, and FocusActiveTab returns null until a tab is activated again.
    if (m_pBuddy) m_pBuddy->DeselectAllTabs();
}

CWnd* CULTabCtrl::FocusActiveTab()
{
    if (!m_pBuddy || !m_pBuddy->GetActiveTab(nullptr)) return nullptr;
    SetFocus();
    CWnd* pPrevious = nullptr;
    if (m_pActivePage && ::IsWindow(m_pActivePage->m_hWnd))
    {
        m_pActivePage->SetFocus();
        pPrevious = m_pActivePage->SetActiveWindow();
    }
    return pPrevious;
}

CWnd* CULTabCtrl::SetNotifyWnd(CWnd* pWnd)
{
    // Null brings back the default, the parent window, which Create also uses.
    m_pNotifyWnd = pWnd ? pWnd : GetParent();
    return m_pNotifyWnd;
}

CWnd* CULTabCtrl::GetNotifyWnd()
{
    return m_pNotifyWnd;
}

int CULTabCtrl::GetTabCount() const
{
    return m_pBuddy ? m_pBuddy->GetTabCount() : 0;
}

BOOL CULTabCtrl::GetTabInfo(int nIndex, CString* pText, BOOL* pSelected, CWnd** ppPage,
                            DWORD* pData) const
{
    return m_pBuddy && m_pBuddy->GetTabInfo(nIndex, pText, pSelected, ppPage, pData);
}

BOOL CULTabCtrl::FindTab(const CWnd* pPage, int* pIndex) const
{
    return m_pBuddy && m_pBuddy->FindTab(pPage, pIndex);
}

BOOL CULTabCtrl::GetActiveTab(int* pIndex) const
{
    return m_pBuddy && m_pBuddy->GetActiveTab(pIndex);
}

// ---------------------------------------------------------------------------
// Layout

bool CULTabCtrl::IsHorizontal() const
{
    return (m_dwPosition & (ULTS_TOP | ULTS_BOTTOM)) != 0;
}

void CULTabCtrl::SetTabAreaSize(int nSize, BOOL bRedraw)
{
    // Without bRedraw the size is only noted: GetPageRect goes on using the old one until the next
    // RecalcLayout copies it.
    m_nTabAreaRequested = nSize;
    if (!bRedraw) return;
    RecalcLayout();
    if (m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd)) m_pBuddy->Invalidate(TRUE);
    Invalidate(TRUE);
}

// Takes the tab area off one side and a margin for the frame off the others. A client area of 400
// x 300 with a tab area of 32 at the top gives (6, 33, 393, 296); on the right it gives (6, 4,
// 367, 294). Before the window exists it works from an empty rectangle.
void CULTabCtrl::GetPageRect(RECT* pRect)
{
    if (!pRect) return;
    CRect rc(0, 0, 0, 0);
    if (::IsWindow(m_hWnd)) GetClientRect(&rc);
    if (m_dwPosition & ULTS_TOP)
        rc.DeflateRect(6, 1 + m_nTabAreaHorz, 7, 4);
    else if (m_dwPosition & ULTS_BOTTOM)
        rc.DeflateRect(6, 4, 7, 1 + m_nTabAreaHorz);
    else if (m_dwPosition & ULTS_LEFT)
        rc.DeflateRect(1 + m_nTabAreaVert, 4, 7, 6);
    else
        rc.DeflateRect(6, 4, 1 + m_nTabAreaVert, 6);
    *pRect = rc;
}

void CULTabCtrl::RecalcLayout()
{
    // The two sizes are set before the window test because GetPageRect reads them; the side not in
    // use is zero.
    if (IsHorizontal())
    {
        m_nTabAreaHorz = m_nTabAreaRequested;
        m_nTabAreaVert = 0;
    }
    else
    {
        m_nTabAreaHorz = 0;
        m_nTabAreaVert = m_nTabAreaRequested;
    }
    if (!::IsWindow(m_hWnd)) return;
    CRect P, C;
    GetPageRect(&P);
    GetClientRect(&C);
    // With the 400 x 300 example, a strip at the top gets (6, 0, 393, 33), one on the left (0, 4,
    // 33, 294). Below the pages it starts one pixel under the page area, which OnPaint allows for
    // when it draws the frame.
    CRect rcStrip;
    if (m_dwPosition & ULTS_BOTTOM)
        rcStrip.SetRect(P.left, P.bottom + 1, P.right, P.bottom + 1 + (C.bottom - P.bottom));
    else if (m_dwPosition & ULTS_TOP)
        rcStrip.SetRect(P.left, C.top, P.right, P.top);
    else if (m_dwPosition & ULTS_LEFT)
        rcStrip.SetRect(C.left, P.top, P.left, P.bottom);
    else
        rcStrip.SetRect(P.right, C.top, C.right, C.top + P.Height());

    // One batch; a window already in place is left alone so that it is not
    // repainted for nothing.
    auto InPlace = [this](CWnd* pWnd, const CRect& rc)
    {
        // GetWindowRect answers in screen coordinates, so the rectangle is brought into client
        // coordinates before it is compared.
        CRect rcNow;
        pWnd->GetWindowRect(&rcNow);
        ScreenToClient(&rcNow);
        return rcNow == rc;
    };
    // Each DeferWindowPos may return a new handle, or null on failure, so hdwp is replaced every
    // time and the batch is only ended while it is not null.
    HDWP hdwp = ::BeginDeferWindowPos(4);
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
    // The strip moves without a redraw; OnSize and SetTabAreaSize invalidate it themselves after
    // the layout.
    if (m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd) && !InPlace(m_pBuddy, rcStrip))
        hdwp = ::DeferWindowPos(hdwp, m_pBuddy->m_hWnd, nullptr, rcStrip.left, rcStrip.top,
                                rcStrip.Width(), rcStrip.Height(), kFlags | SWP_NOREDRAW);
    if (m_pActivePage && ::IsWindow(m_pActivePage->m_hWnd))
    {
        // The page is one pixel narrower than the page area: with P.right at 393 it ends at 392.
        // OnEraseBkgnd fills the column left over by starting its right band at P.right - 1.
        const CRect rcPage(P.left, P.top, P.left + P.Width() - 1, P.bottom);
        if (!InPlace(m_pActivePage, rcPage))
            hdwp = ::DeferWindowPos(hdwp, m_pActivePage->m_hWnd, nullptr, rcPage.left, rcPage.top,
                                    rcPage.Width(), rcPage.Height(), kFlags);
    }
    if (hdwp) ::EndDeferWindowPos(hdwp);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CULTabCtrl::OnTabActivated(WPARAM wParam, LPARAM lParam)
{
    CWnd* pPage = nullptr;
    if (m_pBuddy) m_pBuddy->GetTabInfo(static_cast<int>(wParam), nullptr, nullptr, &pPage, nullptr);
    SetActiveTab(pPage, static_cast<int>(wParam));
    Invalidate(TRUE);
    // lParam is passed on unchanged. It points to a record on the stack of the strip's
    // SetActiveTab, or is 0 when SelectTab sent the message, so a receiver must test it and must
    // not keep it after returning.
    if (m_pNotifyWnd && ::IsWindow(m_pNotifyWnd->m_hWnd))
        m_pNotifyWnd->SendMessage(ULTWM_TABACTIVATED, wParam, lParam);
    return 0;
}

LRESULT CULTabCtrl::OnActiveTabClick(WPARAM, LPARAM)
{
    // The page is already the active one, so a click on its tab only brings the focus back to it.
    FocusActiveTab();
    return 0;
}

BOOL CULTabCtrl::OnNcCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (!CWnd::OnNcCreate(lpCreateStruct)) return FALSE;
    // This changes the parent, not the container: its sunken edge is removed, and SWP_FRAMECHANGED
    // makes Windows work out its frame anew. The container draws a frame of its own in OnPaint.
    if (CWnd* pParent = CWnd::FromHandle(lpCreateStruct->hwndParent))
        pParent->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return TRUE;
}

LRESULT CULTabCtrl::OnChildActivate(WPARAM, LPARAM)
{
    FocusActiveTab();
    return 0;
}

LRESULT CULTabCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = Default();
    if (m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd)) m_pBuddy->SendMessage(WM_SETFONT, wParam, lParam);
    RecalcLayout();
    return lResult;
}

void CULTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    // A minimized or empty window keeps its last layout, so page and strip are not squeezed to
    // nothing and back.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
    {
        RecalcLayout();
        if (m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd)) m_pBuddy->Invalidate(TRUE);
        Invalidate(TRUE);
    }
    CWnd::OnSize(nType, cx, cy);
}

// The container passes the focus on instead of keeping it, to the strip or, when the user comes
// backwards, into the page. With no previous window, as when the focus arrives from another
// program, it stays on the container.
void CULTabCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (!m_pBuddy || !::IsWindow(m_pBuddy->m_hWnd) || !pOldWnd) return;
    CWnd* pNext = GetNextWindow(GW_HWNDNEXT);
    // The sibling after the container must itself have a further sibling. If it is the last one,
    // the strip takes the focus instead.
    if (m_pActivePage && pOldWnd == pNext && pNext->GetNextWindow(GW_HWNDNEXT))
    {
        // Shift+Tab from the control after the container: back into the
        // page, on its last control.
        m_pActivePage->SetFocus();
        // A wParam of 1 with an lParam of 0 asks for the previous control.
        m_pActivePage->SendMessage(WM_NEXTDLGCTL, 1, 0);
    }
    else
        m_pBuddy->SetFocus();
}

void CULTabCtrl::OnDestroy()
{
    if (m_pBuddy)
    {
        // The window goes before its object, so the strip's own OnDestroy can still free its tabs
        // and drawing objects. The pages are not owned, so the pointer is only forgotten.
        if (::IsWindow(m_pBuddy->m_hWnd)) m_pBuddy->DestroyWindow();
        delete m_pBuddy;
        m_pBuddy = nullptr;
    }
    m_pActivePage = nullptr;
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------
// Painting

BOOL CULTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    const CLookData& look = GetLookData();
    if (m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd))
    {
        CRect rcStrip;
        m_pBuddy->GetWindowRect(&rcStrip);
        ScreenToClient(&rcStrip);
        // The strip paints itself completely; leaving it out of the clip region keeps the fills
        // below from flashing through it.
        pDC->ExcludeClipRect(&rcStrip);
    }
    CRect P, C;
    GetPageRect(&P);
    GetClientRect(&C);
    const COLORREF face = look.m_crBtnFace;
    // Four bands around the page area; the area itself is left to the page, so it does not
    // flicker.
    pDC->FillSolidRect(C.left, C.top, C.Width(), P.top - C.top, face);               // above
    pDC->FillSolidRect(C.left, P.top, P.left - C.left, P.Height(), face);            // left
    pDC->FillSolidRect(P.right - 1, P.top, C.right - P.right + 1, P.Height(), face); // right
    pDC->FillSolidRect(C.left, P.bottom, C.Width(), C.bottom - P.bottom, face);      // below
    pDC->FillSolidRect(P.left - 1, P.bottom, P.Width() + 1, 1, face);
    return TRUE;
}

void CULTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    const CLookData& look = GetLookData();
    if (m_pBuddy && ::IsWindow(m_pBuddy->m_hWnd))
    {
        // The strip repaints the part of the dirty area that it covers.
        CRect rcStrip, rcDirty;
        m_pBuddy->GetWindowRect(&rcStrip);
        ScreenToClient(&rcStrip);
        if (rcDirty.IntersectRect(&dc.m_ps.rcPaint, &rcStrip))
        {
            // From the container's client coordinates to the strip's. UpdateWindow then paints the
            // strip at once, before the frame is drawn.
            rcDirty.OffsetRect(-rcStrip.left, -rcStrip.top);
            m_pBuddy->InvalidateRect(&rcDirty, FALSE);
            m_pBuddy->UpdateWindow();
        }
    }
    CRect P;
    GetPageRect(&P);
    // The frame four pixels outside the page area: light on the left and
    // top, shadow and black on the right and bottom.
    const int left = P.left - 4, top = P.top - 4, right = P.right + 3;
    int bottom = P.bottom + 3;
    // A strip below starts one pixel under the page area. With P.bottom at 267 it starts at 268
    // and draws its black line on its row 3, at 271; the extra pixel puts the frame's black line
    // on 271 too.
    if ((m_dwPosition & ULTS_BOTTOM) || !(m_dwPosition & (ULTS_TOP | ULTS_LEFT))) bottom += 1;
    const int height = bottom - top + 1, width = right - left + 1;
    dc.FillSolidRect(left, top, 1, height - 1, look.m_crBtnHilite);
    dc.FillSolidRect(left + 1, top + 1, 1, height - 3, look.m_crBtnFace);
    dc.FillSolidRect(left, top, width - 1, 1, look.m_crBtnHilite);
    dc.FillSolidRect(left + 1, top + 1, width - 3, 1, look.m_crBtnFace);
    dc.FillSolidRect(right - 1, top + 1, 1, height - 2, look.m_crBtnShadow);
    dc.FillSolidRect(right, top, 1, height, RGB(0, 0, 0));
    dc.FillSolidRect(left + 1, bottom - 1, width - 2, 1, look.m_crBtnShadow);
    dc.FillSolidRect(left, bottom, width, 1, RGB(0, 0, 0));
}

// ---------------------------------------------------------------------------
// Keyboard

BOOL CULTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    // WS_TABSTOP on the container turns the whole keyboard handling on or off.
    if (!(GetStyle() & WS_TABSTOP)) return CWnd::PreTranslateMessage(pMsg);
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message != WM_KEYDOWN) return FALSE;

    CWnd* pFocus = CWnd::GetFocus();
    if (!pFocus) return FALSE;
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    if (m_pBuddy && pFocus->m_hWnd == m_pBuddy->m_hWnd)
    {
        // On the strip, Ctrl+Tab and the arrow keys all become a plain left or right key, which
        // its OnKeyDown turns into a step to the next enabled tab.
        UINT nSend = 0;
        if (vk == VK_TAB && bCtrl)
            nSend = bShift ? VK_LEFT : VK_RIGHT;
        else if (vk == VK_LEFT || vk == VK_UP)
            nSend = VK_LEFT;
        else if (vk == VK_RIGHT || vk == VK_DOWN)
            nSend = VK_RIGHT;
        if (nSend)
        {
            m_pBuddy->SendMessage(WM_KEYDOWN, nSend, 0);
            return TRUE;
        }
    }
    if (vk != VK_TAB)
    {
        CWnd* pFocusObject = CWnd::FromHandlePermanent(pFocus->m_hWnd);
        // Other keys are offered to the focused window's own translation. Only an existing
        // permanent object is asked, and never this one, which would call itself without end.
        return pFocusObject && pFocusObject != this && pFocusObject->PreTranslateMessage(pMsg);
    }
    return HandleTabKey(pMsg, pFocus);
}

// Treats strip, page and outside siblings as one tab order: Tab goes from strip to page to the
// next sibling, Shift+Tab from the page's first control to the strip. FALSE leaves the key to the
// caller.
BOOL CULTabCtrl::HandleTabKey(MSG* pMsg, CWnd* pFocus)
{
    CWnd* pPage = m_pActivePage;
    const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
    const bool bInPage =
        pPage && ::IsWindow(pPage->m_hWnd) && (pFocus == pPage || pPage->IsChild(pFocus));
    if (!bShift)
    {
        if (!bInPage)
        {
            if (!pPage || !::IsWindow(pPage->m_hWnd)) return FALSE;
            pPage->SetFocus();
            return TRUE;
        }
        // While the page has a later tab stop beside the focused control, the page moves the focus
        // itself; only from the last one does Tab leave the page.
        if (SiblingTabStop(pFocus, GW_HWNDNEXT)) return PageNavigates(pPage, pMsg);
        if (CWnd* pNext = SiblingTabStop(this, GW_HWNDNEXT))
        {
            pNext->SetFocus();
            return TRUE;
        }
        // No tab stop follows the container, so the search wraps to the first one among its
        // siblings. If that is the container itself, the page's own navigation takes the key.
        CWnd* pFirst = GetWindow(GW_HWNDFIRST);
        while (pFirst && !IsTabStop(pFirst))
            pFirst = pFirst->GetNextWindow(GW_HWNDNEXT);
        if (!pFirst || !GetNextWindow(GW_HWNDPREV)) return FALSE;
        if (pFirst == this) return PageNavigates(pPage, pMsg);
        pFirst->SetFocus();
        return TRUE;
    }
    if (bInPage)
    {
        if (SiblingTabStop(pFocus, GW_HWNDPREV)) return PageNavigates(pPage, pMsg);
        if (m_pBuddy) m_pBuddy->SetFocus();
        return TRUE;
    }
    return PageNavigates(pPage, pMsg);
}
