// Menus: menu handles and their items, the menu functions, menu templates,
// TrackPopupMenu and the class library's CMenu.
//
// A menu is a list of items; an item is a command (an id and a text, a
// bitmap or an owner-drawn record), a separator, or a popup item that
// opens a submenu. Menu handles come from the one handle space, so a
// destroyed menu's handle never names another menu or object. Destroying
// a menu destroys its submenus; a window's menu goes with the window.
//
// Texts are UTF-8; "&" marks the access key ("&&" is a plain ampersand) and
// a tab separates the shortcut text, which is drawn right-aligned.
//
// Items are found by command (MF_BYCOMMAND, the default: the first item
// with the id, submenus searched too) or by position (MF_BYPOSITION, in
// the menu itself). A function that does not find its item fails (FALSE,
// or -1 / 0xFFFFFFFF where it returns a state or id).
//
// Files: MenuTable.cpp (records, create, destroy), MenuEdit.cpp (the
// classic functions), MenuItemInfo.cpp (item and menu information),
// MenuTemplate.cpp (templates, LoadMenu), CMenu.cpp, MenuLayout.cpp and
// MenuDraw.cpp (look), MenuTrack.cpp and MenuBar.cpp (the menu loop, the
// bar, the system menu), MenuCmdUI.cpp (the command-state pass).
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/wm/WinApi.h"

class CWnd;
class CBitmap;

// Item flags of the classic functions.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L

// Item types and states of MENUITEMINFO.
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

// Item bitmaps the system draws. HBMMENU_CALLBACK asks the menu's owner to
// measure and draw the bitmap part (WM_MEASUREITEM, WM_DRAWITEM).
#define HBMMENU_CALLBACK ((HBITMAP)-1)
#define HBMMENU_SYSTEM ((HBITMAP)1)
#define HBMMENU_MBAR_RESTORE ((HBITMAP)2)
#define HBMMENU_MBAR_MINIMIZE ((HBITMAP)3)
#define HBMMENU_MBAR_CLOSE ((HBITMAP)5)
#define HBMMENU_MBAR_CLOSE_D ((HBITMAP)6)
#define HBMMENU_MBAR_MINIMIZE_D ((HBITMAP)7)
#define HBMMENU_POPUP_CLOSE ((HBITMAP)8)
#define HBMMENU_POPUP_RESTORE ((HBITMAP)9)
#define HBMMENU_POPUP_MAXIMIZE ((HBITMAP)10)
#define HBMMENU_POPUP_MINIMIZE ((HBITMAP)11)

struct tagMENUITEMINFOA
{
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData; // the text (MIIM_STRING) or, with MFT_BITMAP, the bitmap
    UINT cch;         // bytes of the text, without the terminating zero
    HBITMAP hbmpItem;
};
using MENUITEMINFO = tagMENUITEMINFOA;
using LPMENUITEMINFO = MENUITEMINFO*;
using LPCMENUITEMINFO = const MENUITEMINFO*;

// Menu information.
#define MIM_MAXHEIGHT 0x00000001
#define MIM_BACKGROUND 0x00000002
#define MIM_HELPID 0x00000004
#define MIM_MENUDATA 0x00000008
#define MIM_STYLE 0x00000010
#define MIM_APPLYTOSUBMENUS 0x80000000L

#define MNS_NOCHECK 0x80000000
#define MNS_MODELESS 0x40000000
#define MNS_DRAGDROP 0x20000000
#define MNS_AUTODISMISS 0x10000000
#define MNS_NOTIFYBYPOS 0x08000000
// Check marks and item bitmaps share one column.
#define MNS_CHECKORBMP 0x04000000

struct tagMENUINFO
{
    DWORD cbSize;
    DWORD fMask;
    DWORD dwStyle;
    UINT cyMax;
    HBRUSH hbrBack;
    DWORD dwContextHelpID;
    ULONG_PTR dwMenuData;
};
using MENUINFO = tagMENUINFO;
using LPMENUINFO = MENUINFO*;
using LPCMENUINFO = const MENUINFO*;

// GetMenuDefaultItem options.
#define GMDI_USEDISABLED 0x0001L
#define GMDI_GOINTOPOPUPS 0x0002L

// TrackPopupMenu options. Animation flags are accepted; popups appear at once.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_HORPOSANIMATION 0x0400L
#define TPM_HORNEGANIMATION 0x0800L
#define TPM_VERPOSANIMATION 0x1000L
#define TPM_VERNEGANIMATION 0x2000L
#define TPM_NOANIMATION 0x4000L
#define TPM_LAYOUTRTL 0x8000L

// A rectangle (screen coordinates) the popup must not cover.
struct tagTPMPARAMS
{
    UINT cbSize;
    RECT rcExclude;
};
using TPMPARAMS = tagTPMPARAMS;
using LPTPMPARAMS = TPMPARAMS*;

// Answers to WM_MENUCHAR, in the high word.
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

// Menu templates: the header, then the items in order. An item is its
// option word (MF_POPUP, MF_END on the last item of a level, state and type
// flags), its id word (command items only) and its text (UTF-16,
// zero-terminated); a popup item's items follow it directly.
struct MENUITEMTEMPLATEHEADER
{
    WORD versionNumber; // 0
    WORD offset;        // bytes from the end of the header to the first item
};
// The extended form (version 1): after the header a DWORD help id, then
// DWORD-aligned items of DWORD type, DWORD state, DWORD id, WORD flags
// (0x01 popup, 0x80 last of its level) and the text; a popup item's items
// follow a DWORD help id.
struct MENUEX_TEMPLATE_HEADER
{
    WORD wVersion; // 1
    WORD wOffset;  // bytes from the end of this member to the first item (4)
    DWORD dwHelpId;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its submenus; FALSE for a handle that is not a menu.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
// A menu from a template in memory; null when the template is malformed.
HMENU LoadMenuIndirect(const void* lpMenuTemplate);
// A menu from the program's RT_MENU resources (FindResource, LoadResource,
// LockResource); null when there is no such resource.
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);

// lpNewItem is the text, or with MF_BITMAP the bitmap handle, or with
// MF_OWNERDRAW the item data; with MF_POPUP uIDNewItem is the submenu.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Changes an item in place. An item that opens a submenu keeps it when the
// new flags do not say MF_POPUP, so a popup item's text can be changed
// with the id it reports (-1).
BOOL ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Removes the item; its submenu is destroyed.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Removes the item; its submenu survives for the caller.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Both return the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), -1
// when the item is not found.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Checks one item of a group with a radio mark and clears the others.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);
// -1 for a handle that is not a menu.
int GetMenuItemCount(HMENU hMenu);
// The command id; -1 for a popup item or a position past the end.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// State and type flags; for a popup item the submenu's item count in the
// high byte and MF_POPUP. -1 when not found.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// True when the item at position nPos is a separator (type MFT_SEPARATOR).
// A popup item never is one, whatever its GetMenuState says: a popup of 8
// items carries 8 << 8 in the high byte, which is MF_SEPARATOR's bit.
BOOL IsMenuSeparator(HMENU hMenu, int nPos);
// Copies the text (at most cchMax - 1 bytes, never cutting a character);
// returns the bytes copied, or with a null buffer the text's length.
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO lpmii);
BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFO lpmii);
BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmi);
// The default item is drawn bold and chosen by a double click; -1 clears it.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
BOOL GetMenuInfo(HMENU hMenu, LPMENUINFO lpmi);
BOOL SetMenuInfo(HMENU hMenu, LPCMENUINFO lpmi);
// The size of a menu item's check mark.
LONG GetMenuCheckMarkDimensions();

// Shows a popup menu at (x, y) (screen coordinates) for hWnd, its owner,
// and runs the menu loop until an item is chosen or the menu is dismissed
// (Esc, a click elsewhere, WM_CANCELMODE to the owner). The owner gets
// WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR and owner-draw messages and,
// for the chosen item, WM_COMMAND (WM_SYSCOMMAND for a system menu);
// with TPM_RETURNCMD it gets no command and the id is returned instead (0
// when nothing was chosen). Without TPM_RETURNCMD the result is TRUE when
// the menu was shown. lptpm's rcExclude keeps the popup off a rectangle.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                    const RECT* prcRect);
BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);
// Ends the menu loop that is running, as if the user dismissed it.
BOOL EndMenu();

// The window's system menu (restore, move, size, minimise, maximise,
// close), made on first use; its commands go to the window as
// WM_SYSCOMMAND. With bRevert the menu is set back to the standard one
// and null is returned.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

class CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    // Destroys the menu if one is still attached.
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    // The handle; the object must exist (check the pointer first).
    HMENU GetSafeHmenu() const { return m_hMenu; }
    bool operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }

    // The object attached to the handle, or one kept with the menu for
    // callers that only have the handle; null for a handle that is not a
    // menu. The kept object lives as long as the menu.
    static CMenu* FromHandle(HMENU hMenu);
    static CMenu* FromHandlePermanent(HMENU hMenu);
    BOOL Attach(HMENU hNewMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenuIndirect(const void* lpMenuTemplate);
    BOOL DestroyMenu();

    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);

    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE);
    BOOL GetMenuInfo(LPMENUINFO lpcmi) const;
    BOOL SetMenuInfo(LPCMENUINFO lpcmi);
    CMenu* GetSubMenu(int nPos) const;

    // As ::TrackPopupMenu with pWnd as the owner.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

    // For owner-drawn items of menus that draw themselves.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};
