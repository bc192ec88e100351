// The tab control (class "SysTabControl32") and CTabCtrl.
//
// One row of tabs, each with a text, an image of the control's image list
// and a value (item data), along the top of the control or, with
// TCS_BOTTOM, along its bottom; TCS_BUTTONS shows them as buttons. The
// look is flat: the current tab in the window colour with an accent bar,
// the current button in the accent colour. TCS_OWNERDRAWFIXED leaves each
// tab's face to the parent (WM_DRAWITEM, ODT_TAB, itemData the tab's
// value). TCM_SETITEMSIZE fixes the tabs' height, and their width with
// TCS_FIXEDWIDTH or TCS_OWNERDRAWFIXED.
//
// A click on another tab or the Left and Right keys ask the parent first
// (TCN_SELCHANGING; TRUE keeps the current tab) and then tell it
// (TCN_SELCHANGE); TCM_SETCURSEL changes the tab without either. Releasing
// a button over the control sends NM_CLICK or NM_RCLICK.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/image/ImageList.h"

#define WC_TABCONTROL "SysTabControl32"

#ifndef ODT_TAB
#define ODT_TAB 101
#endif

#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEM (TCM_FIRST + 5)
#define TCM_SETITEM (TCM_FIRST + 6)
#define TCM_INSERTITEM (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

struct tagTCITEM
{
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using TCITEM = tagTCITEM;
using LPTCITEM = TCITEM*;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

struct tagTCHITTESTINFO
{
    POINT pt;
    UINT flags;
};
using TCHITTESTINFO = tagTCHITTESTINFO;
using LPTCHITTESTINFO = TCHITTESTINFO*;

#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

// Registers the class (once).
void AfxRegisterTabControlClass();

class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return Int(TCM_GETITEMCOUNT); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const
    {
        return Int(TCM_GETITEM, static_cast<WPARAM>(nItem), Ptr(pTabCtrlItem)) != 0;
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return Int(TCM_SETITEM, static_cast<WPARAM>(nItem), Ptr(pTabCtrlItem)) != 0;
    }
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem)
    {
        return Int(TCM_INSERTITEM, static_cast<WPARAM>(nItem), Ptr(pTabCtrlItem));
    }
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem) { return Int(TCM_DELETEITEM, static_cast<WPARAM>(nItem)) != 0; }
    BOOL DeleteAllItems() { return Int(TCM_DELETEALLITEMS) != 0; }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return Int(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect)) != 0;
    }
    int GetCurSel() const { return Int(TCM_GETCURSEL); }
    int SetCurSel(int nItem) { return Int(TCM_SETCURSEL, static_cast<WPARAM>(nItem)); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    {
        return Int(TCM_HITTEST, 0, Ptr(pHitTestInfo));
    }
    // FALSE: the display area inside a window rectangle; TRUE: the window
    // rectangle around a display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect)
    {
        SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), Ptr(lpRect));
    }
    CSize SetItemSize(CSize size);
    void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, static_cast<WPARAM>(nImage)); }
    // A temporary object that does not own the list.
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);

    // Draws an owner-drawn tab; called when the parent reflects
    // WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
    template <typename T> static LPARAM Ptr(T* p) { return reinterpret_cast<LPARAM>(p); }
};
