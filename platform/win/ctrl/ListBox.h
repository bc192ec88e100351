// The list box control (class "ListBox") and CListBox.
//
// Items are texts (LBS_HASSTRINGS, always for a list box that is not owner
// drawn) with a value each (item data, never owned by the control), or for
// an owner-drawn list without strings just the value. LBS_SORT keeps texts
// in the list order (TextOrder.h); owner-drawn sorted lists without strings
// ask the owner through WM_COMPAREITEM. Owner-drawn lists get their item
// height from WM_MEASUREITEM (once for LBS_OWNERDRAWFIXED, per item for
// LBS_OWNERDRAWVARIABLE) and draw through WM_DRAWITEM; deleting an item of
// an owner-drawn list, emptying it or destroying it sends WM_DELETEITEM per
// item so that the owner can free what the value points to.
//
// Selection: one item; LBS_MULTIPLESEL (a click or Space toggles an item);
// LBS_EXTENDEDSEL (Shift extends from the anchor, Ctrl toggles). The owner
// gets WM_COMMAND with LBN_SELCHANGE, LBN_DBLCLK and LBN_SELCANCEL when the
// list has LBS_NOTIFY, and LBN_SETFOCUS / LBN_KILLFOCUS always. A message
// that changes the selection sends no notification, as the user's actions
// do. Keys: the arrows, Home, End, Page Up and Page Down move the caret;
// typed letters select the next item starting with what was typed within
// the last second. The list paints with the colours of WM_CTLCOLORLISTBOX
// from its owner (the window colour by default), selected items in the
// accent colour.
//
// With WS_VSCROLL the window's vertical bar shows the items (range), the
// wholly visible ones (page) and the top index (position), and scrolls the
// list; it hides while everything fits, unless LBS_DISABLENOSCROLL keeps
// it shown and disabled. With WS_HSCROLL the horizontal bar does the same
// for the horizontal extent (LB_SETHORIZONTALEXTENT) against the client
// width and scrolls the items sideways.
//
// A combo box's list (class "ComboLBox", ComboBox.h) is this control
// speaking for its combo box.
#pragma once

#include "platform/win/framework/Wnd.h"

#define WC_LISTBOX "ListBox"

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_NODATA 0x2000L
#define LBS_NOSEL 0x4000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_INITSTORAGE 0x01A8
#define LB_ITEMFROMPOINT 0x01A9

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Registers the class (once); the dialog manager and CListBox call it.
void AfxRegisterListBoxClass();

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Int(LB_GETCOUNT); }
    int GetHorizontalExtent() const { return Int(LB_GETHORIZONTALEXTENT); }
    void SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, cxExtent); }
    int GetTopIndex() const { return Int(LB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return Int(LB_SETTOPINDEX, nIndex); }
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, nIndex));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return Int(LB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData));
    }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData)
    {
        return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
    }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return Int(LB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
    }
    // The nearest item; bOutside TRUE when the point is past the items.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return Int(LB_SETITEMHEIGHT, nIndex, MAKELPARAM(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return Int(LB_GETITEMHEIGHT, nIndex); }
    int GetSel(int nIndex) const { return Int(LB_GETSEL, nIndex); }
    int GetText(int nIndex, LPTSTR lpszBuffer) const
    {
        return Int(LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(lpszBuffer));
    }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return Int(LB_GETTEXTLEN, nIndex); }

    // Single selection.
    int GetCurSel() const { return Int(LB_GETCURSEL); }
    int SetCurSel(int nSelect) { return Int(LB_SETCURSEL, nSelect); }
    // Multiple selection.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return Int(LB_SETSEL, bSelect, nIndex); }
    int GetCaretIndex() const { return Int(LB_GETCARETINDEX); }
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE)
    {
        return Int(LB_SETCARETINDEX, nIndex, MAKELPARAM(bScroll, 0));
    }
    int GetSelCount() const { return Int(LB_GETSELCOUNT); }
    int GetSelItems(int nMaxItems, int* rgIndex) const
    {
        return Int(LB_GETSELITEMS, nMaxItems, reinterpret_cast<LPARAM>(rgIndex));
    }
    void SetAnchorIndex(int nIndex) { SendMessage(LB_SETANCHORINDEX, nIndex); }
    int GetAnchorIndex() const { return Int(LB_GETANCHORINDEX); }
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem)
    {
        return Int(LB_SELITEMRANGE, bSelect, MAKELPARAM(nFirstItem, nLastItem));
    }

    int AddString(LPCTSTR lpszItem) { return Int(LB_ADDSTRING, 0, Text(lpszItem)); }
    int DeleteString(UINT nIndex) { return Int(LB_DELETESTRING, nIndex); }
    int InsertString(int nIndex, LPCTSTR lpszItem)
    {
        return Int(LB_INSERTSTRING, nIndex, Text(lpszItem));
    }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int FindString(int nStartAfter, LPCTSTR lpszItem) const
    {
        return Int(LB_FINDSTRING, nStartAfter, Text(lpszItem));
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return Int(LB_FINDSTRINGEXACT, nIndexStart, Text(lpszFind));
    }
    int SelectString(int nStartAfter, LPCTSTR lpszItem)
    {
        return Int(LB_SELECTSTRING, nStartAfter, Text(lpszItem));
    }

    // Owner-draw handlers, called when the owner reflects the messages.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
    static LPARAM Text(LPCTSTR psz) { return reinterpret_cast<LPARAM>(psz); }
};
