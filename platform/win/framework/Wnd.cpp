// CWnd: the handle maps and the thin wrappers over the window system.
#include "platform/win/framework/Wnd.h"

#include "platform/base/MessageBox.h"

#include <memory>
#include <unordered_map>

namespace
{

// Windows and their objects. Everything here runs on the user-interface
// thread, like the window system itself.
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // constructed. It holds plain pointers and does not own the objects.
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

std::unordered_map<HWND, std::unique_ptr<CWnd>>& TemporaryMap()
{
    // This map owns its objects: erasing an entry deletes the CWnd, and pointers handed out for it
    // become invalid.
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

} // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::~CWnd()
{
    // Only the object registered as permanent for the window destroys it; a temporary object fails
    // this test.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
    // A window that outlives its object keeps no pointer to it.
    if (m_hWnd) Detach();
}

// Looks up without creating anything, so a null result means that no object has been attached to
// the window.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd) return nullptr;
    auto& map = PermanentMap();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// Looks for the attached object first, then for a cached temporary one, and makes a new temporary
// object only for an existing window. A temporary result lasts until DeleteTempMap or until Attach
// replaces it, so callers must not store the pointer.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd) return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
    auto& temps = TemporaryMap();
    auto it = temps.find(hWnd);
    if (it != temps.end()) return it->second.get();
    if (!::IsWindow(hWnd)) return nullptr;
    auto pTemp = std::make_unique<CWnd>();
    pTemp->m_hWnd = hWnd;
    // The plain pointer is taken before the move, which leaves pTemp empty.
    CWnd* pWnd = pTemp.get();
    temps.emplace(hWnd, std::move(pTemp));
    return pWnd;
}

void CWnd::DeleteTempMap()
{
    // The entries move to a local map first, so the shared map is already empty when the objects
    // are deleted at the end of the function. The clear is needed because a moved-from map has no
    // specified content.
    auto temps = std::move(TemporaryMap());
    TemporaryMap().clear();
    // A temporary object never owns its window.
    for (auto& [hWnd, pWnd] : temps)
        pWnd->m_hWnd = nullptr;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Keeps the pairing one to one: an object with a window, or a window with a permanent object,
    // is refused and nothing changes.
    if (m_hWnd || !hWndNew || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew)) return FALSE;
    // A temporary object for the window is no longer the one FromHandle gives.
    auto& temps = TemporaryMap();
    if (auto it = temps.find(hWndNew); it != temps.end())
    {
        // The handle is cleared before the erase deletes the object, so its destructor leaves the
        // window alone.
        it->second->m_hWnd = nullptr;
        temps.erase(it);
    }
    PermanentMap()[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

// Separates object and window without destroying the window; the caller gets the handle, or null
// if there was none.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd)
    {
        auto& map = PermanentMap();
        auto it = map.find(hWnd);
        // The entry goes only if it names this object, so a temporary object cannot remove the
        // registration of the permanent one.
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Sends the message to each child in z-order, followed with bDeep by that child's own descendants.
// With bOnlyPerm, windows without a permanent object are left out.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) const
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild;)
    {
        // The child may go away while it handles the message.
        HWND hNext = ::GetNextWindow(hChild, GW_HWNDNEXT);
        if (!bOnlyPerm)
        {
            ::SendMessage(hChild, message, wParam, lParam);
        }
        else if (CWnd* pWnd = FromHandlePermanent(hChild))
        {
            pWnd->SendMessage(message, wParam, lParam);
        }
        // The descent goes on below a child that was itself left out, through a temporary object
        // if need be, since permanent windows may lie deeper. The handle is tested again because
        // the message may have destroyed the child.
        if (bDeep && ::IsWindow(hChild))
            if (CWnd* pChild = FromHandle(hChild))
                pChild->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
        hChild = hNext;
    }
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

// Returns the former parent. A null argument passes a null handle, which makes the desktop the new
// parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const
{
    // An owner set with SetOwner comes first; without one the parent serves as owner.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    // Keeps the handle and not the pointer, because pOwnerWnd may be a temporary object that is
    // deleted later. Null goes back to the parent.
    m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

// The search starts at the parent, so a frame never finds itself. Only permanent objects are
// asked, since a temporary one is a plain CWnd whatever its window is.
CFrameWnd* CWnd::GetParentFrame() const
{
    // Frames live above this file; CFrameWnd derives from CWnd alone, so a
    // window that says it is a frame starts where its frame does.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
        if (CWnd* pWnd = FromHandlePermanent(h); pWnd && pWnd->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(pWnd);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* pTop =
        IsFrameWnd() ? reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : nullptr;
    // Climbs from frame to frame and keeps the last one found. For a view in a child frame inside
    // a main frame, the first round finds the child frame, the second the main frame, and the
    // third ends the loop. A window that is no frame and has none above it gives null.
    for (const CWnd* pWnd = this; pWnd;)
    {
        CFrameWnd* pFrame = pWnd->GetParentFrame();
        if (!pFrame) break;
        pTop = pFrame;
        pWnd = reinterpret_cast<CWnd*>(pFrame);
    }
    return pTop;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // SetWindowLongPtr returns the value it replaces, so the result is the former ID.
    return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID));
}

// Searches depth first: each child is tested before its own descendants, and those before the next
// sibling. The first match is returned when several windows share the ID.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild;
         hChild = ::GetNextWindow(hChild, GW_HWNDNEXT))
    {
        if (::GetDlgCtrlID(hChild) == nID)
        {
            // With bOnlyPerm a matching window without a permanent object is passed over, and the
            // search goes on below it.
            CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hChild) : FromHandle(hChild);
            if (pWnd) return pWnd;
        }
        CWnd* pChild = FromHandle(hChild);
        if (CWnd* pFound = pChild ? pChild->GetDescendantWindow(nID, bOnlyPerm) : nullptr)
            return pFound;
    }
    return nullptr;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetNextWindow(m_hWnd, nFlag));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

// Returns the window that had the focus before, not this one; SetCapture and SetActiveWindow
// report the former holder in the same way.
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

namespace
{

BOOL ModifyStyleBits(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD dwOld = static_cast<DWORD>(::GetWindowLong(hWnd, nIndex));
    // Bits are removed before others are added, so a bit in both masks ends up set. From 5,
    // removing 1 and adding 2 gives 6.
    const DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // FALSE says that the style already had this value, and nothing is redrawn.
    if (dwOld == dwNew) return FALSE;
    ::SetWindowLong(hWnd, nIndex, static_cast<LONG>(dwNew));
    // Size, place, order and activation stay as they are, so the call only carries the caller's
    // flags, such as SWP_FRAMECHANGED to recompute the frame. With 0 the style is stored and the
    // call is left out.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    const int nLen = ::GetWindowTextLength(m_hWnd);
    // The extra character is for the terminating null: a title of 5 characters needs a buffer of
    // 6.
    LPTSTR pBuf = rString.GetBuffer(nLen + 1);
    const int nCopied = ::GetWindowText(m_hWnd, pBuf, nLen + 1);
    // The string takes its length from what was really copied, because the length asked for
    // beforehand may be larger than the text.
    rString.ReleaseBuffer(nCopied);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

// The result tells whether the window was disabled before, not whether the call succeeded.
BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

// The result tells whether the window was visible before the call.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// The rectangle is passed as two points, its top left and bottom right corners; a null window
// stands for the screen.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect),
                      2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// MoveWindow takes a width and a height, so the edges are subtracted: left 10 and right 110 give
// 100.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                 lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // The special positions (HWND_TOP, HWND_BOTTOM, ...) travel as pointers
    // holding the handle value, as callers write them.
    HWND hAfter = nullptr;
    const auto nValue = reinterpret_cast<std::intptr_t>(pWndInsertAfter);
    // The values from -2 to 1 are HWND_NOTOPMOST, HWND_TOPMOST, HWND_TOP and HWND_BOTTOM and must
    // not be dereferenced. A null pointer is 0 and so means HWND_TOP.
    if (nValue >= -2 && nValue <= 1)
        hAfter = reinterpret_cast<HWND>(nValue);
    else
        hAfter = pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, hAfter, x, y, cx, cy, nFlags);
}

// A null rectangle marks the whole client area.
void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    CMessageBoxRequest request;
    // A null text or caption counts as an empty one.
    request.strText = lpszText ? lpszText : "";
    request.strCaption = lpszCaption ? lpszCaption : "";
    request.nType = nType;
    // Names this window as the owner, which CWindowMessageBox::Show disables, through its root
    // window, while its box is up.
    request.pOwner = this;
    return AfxShowMessageBox(request);
}
