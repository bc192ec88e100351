// CMenu: the class library's object for a menu handle.
#include "platform/win/framework/ThreadState.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/res/MenuInternal.h"

// Wraps a menu handle in an object and passes most calls straight to the global menu functions
// with that handle. The link between the two is held twice: the object stores the handle, and the
// menu's record points back to its attached object. Attach and Detach change both sides together,
// and the create, load and destroy methods go through them. Callers that only have a handle get an
// object from the record, which makes and keeps one if none is attached. Popup tracking also notes
// its window and menu in the thread state while the loop runs.
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    // An object that goes out of scope takes its menu with it. Call Detach first when the menu
    // must outlive the object, for example after handing it to a window.
    DestroyMenu();
}

// An attached object wins over the kept one. The kept object is made on the first request and
// belongs to the record, so callers must not delete it. It is not entered as permanent, so
// FromHandlePermanent does not report it and Attach can still succeed for the same menu.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    if (!rec) return nullptr;
    if (rec->permanent) return rec->permanent;
    if (!rec->kept)
    {
        rec->kept = std::make_unique<CMenu>();
        rec->kept->m_hMenu = hMenu;
    }
    return rec->kept.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    menus::MenuRecord* rec = menus::Lookup(hMenu);
    return rec ? rec->permanent : nullptr;
}

// Fails, changing nothing, when this object already holds a handle, when the handle has no menu
// record, or when another object is attached to the menu. This keeps the pairing one to one. A
// failed create or load ends here too and comes back as FALSE.
BOOL CMenu::Attach(HMENU hNewMenu)
{
    menus::MenuRecord* rec = menus::Lookup(hNewMenu);
    if (m_hMenu || !rec || rec->permanent) return FALSE;
    m_hMenu = hNewMenu;
    rec->permanent = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    // The record is cleared only if it names this object: a kept object holds the handle without
    // being the permanent one, and must not cut off the object that is.
    if (menus::MenuRecord* rec = menus::Lookup(h))
        if (rec->permanent == this) rec->permanent = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    // The program's own resources.
    return Attach(::LoadMenu(nullptr, lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirect(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu) return FALSE;
    // Detach runs before the menu is destroyed, so the record no longer points here by then and
    // m_hMenu is already null. A second call therefore returns FALSE.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

// The bitmap's handle travels in the text parameter, and MF_BITMAP tells the menu function to read
// it that way. The flag is added here, so callers need not pass it; a null pBmp passes a null
// handle.
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::AppendMenu(m_hMenu, nFlags | MF_BITMAP, nIDNewItem,
                        reinterpret_cast<LPCSTR>(pBmp ? pBmp->m_hObject : nullptr));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                        reinterpret_cast<LPCSTR>(pBmp ? pBmp->m_hObject : nullptr));
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                        reinterpret_cast<LPCSTR>(pBmp ? pBmp->m_hObject : nullptr));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    // The -1 for an item that is not found becomes 0xFFFFFFFF, so compare with that and not with a
    // value below zero.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, static_cast<UINT>(fByPos));
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
    // The argument order differs from the global function, which takes the position flag before
    // the search options.
    return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(fByPos), gmdiFlags);
}

UINT CMenu::GetMenuItemCount() const
{
    // A handle that is not a menu gives 0xFFFFFFFF rather than 0, which a loop up to the count has
    // to rule out first.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

// Reads the item's text directly, so no buffer size limits it. The string is emptied first, so a
// missing item leaves it empty and returns 0; an item with an empty text gives the same result.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    rString.Empty();
    menus::ItemRef ref = menus::FindItem(m_hMenu, nIDItem, (nFlags & MF_BYPOSITION) != 0);
    if (!ref) return 0;
    rString = ref->text;
    return rString.GetLength();
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::InsertMenuItem(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::GetMenuInfo(LPMENUINFO lpcmi) const
{
    return ::GetMenuInfo(m_hMenu, lpcmi);
}

BOOL CMenu::SetMenuInfo(LPCMENUINFO lpcmi)
{
    return ::SetMenuInfo(m_hMenu, lpcmi);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    // The rectangle is accepted for callers and not used, as the system does.
    return TrackPopupMenuEx(nFlags, x, y, pWnd, nullptr);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Tracking can nest, as when a handler called from the loop opens another popup. Saving the
    // old values and putting them back lets the outer menu's pair reappear when the inner loop
    // ends; clearing them instead would lose it.
    const HWND hOldWindow = pState->m_hTrackingWindow;
    const HMENU hOldMenu = pState->m_hTrackingMenu;
    pState->m_hTrackingWindow = hWnd;
    pState->m_hTrackingMenu = m_hMenu;
    // Does not return until the menu is closed. With TPM_RETURNCMD the result is the chosen id,
    // not just TRUE or FALSE.
    const BOOL result = ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, hWnd, lptpm);
    pState->m_hTrackingWindow = hOldWindow;
    pState->m_hTrackingMenu = hOldMenu;
    return result;
}

// Empty by default: a menu with owner-drawn items needs a derived class that overrides this and
// MeasureItem.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
