// The combo box control (class "ComboBox", its list of class "ComboLBox")
// and CComboBox.
//
// CBS_SIMPLE shows an edit over a list that is always there; CBS_DROPDOWN
// an edit with a button that drops the list; CBS_DROPDOWNLIST a selection
// field in place of the edit. The edit part is an "Edit" control with the
// id 1001 (CBS_AUTOHSCROLL gives it ES_AUTOHSCROLL). The window given at
// creation becomes as tall as the selection field; the dropped list is an
// owned popup below the field, as tall as the rest of the height the window
// was created with (or resized to) unless fewer items fill it, and holds the
// mouse while it is open.
//
// The list is a list box that tells the combo box what happens in it: the
// items, sorting (CBS_SORT), owner drawing (CBS_OWNERDRAWFIXED,
// CBS_OWNERDRAWVARIABLE, with or without CBS_HASSTRINGS) and the finds are
// the list box's, with the combo box's id, type ODT_COMBOBOX and handle in
// WM_MEASUREITEM, WM_DRAWITEM, WM_COMPAREITEM and WM_DELETEITEM to the
// combo box's parent. The selection field of an owner-drawn drop list is
// drawn by the parent too, with ODS_COMBOBOXEDIT; its height is asked with
// WM_MEASUREITEM for item -1.
//
// Opening (a click on the button, or on a drop list's field; F4; Alt+Up or
// Alt+Down; CB_SHOWDROPDOWN) sends CBN_DROPDOWN first. While it is open the
// pointer highlights the item under it, the wheel and the list's scroll bar
// scroll it, and the arrows move the selection (CBN_SELCHANGE each). Closing accepts the highlighted item (a click on an
// item, Enter, F4, Alt+Up/Down): CBN_SELCHANGE when the selection differs
// from what the owner was last told, CBN_SELENDOK, CBN_CLOSEUP; or cancels
// it (a click outside the list, Esc, the focus leaving the combo box, the
// mouse taken away): the selection goes back to what the owner was last
// told, CBN_SELENDCANCEL, CBN_CLOSEUP. CB_SHOWDROPDOWN with FALSE closes it
// the cancelling way with CBN_CLOSEUP alone. With the list closed the arrows,
// Home, End and the page keys move the selection and, in a drop list, typed
// letters select the next item starting with what was typed within the last
// second (CBN_SELCHANGE each). A changed selection puts its text into the
// edit part.
//
// Other notifications: CBN_EDITUPDATE then CBN_EDITCHANGE when the user
// changes the edit's text (an open list then highlights the first item the
// text starts); CBN_SETFOCUS and CBN_KILLFOCUS when the focus enters or
// leaves the combo box with its edit; CBN_DBLCLK for a double click on an
// item of a CBS_SIMPLE list. A message that changes the selection or the
// text (WM_SETTEXT) sends no notification.
#pragma once

#include "platform/win/framework/Wnd.h"

#define WC_COMBOBOX "ComboBox"
#define WC_COMBOLBOX "ComboLBox"

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L

#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// The id of a combo box's edit part.
#define IDC_COMBOEDIT 1001

// Registers "ComboBox" and "ComboLBox" (once); the dialog manager and
// CComboBox call it.
void AfxRegisterComboBoxClass();

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Int(CB_GETCOUNT); }
    int GetCurSel() const { return Int(CB_GETCURSEL); }
    int SetCurSel(int nSelect) { return Int(CB_SETCURSEL, nSelect); }
    // MAKELONG(start, end) of the edit part's selection.
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    BOOL LimitText(int nMaxChars) { return Int(CB_LIMITTEXT, nMaxChars); }
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        return Int(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
    }
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, nIndex));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return Int(CB_SETITEMDATA, nIndex, static_cast<LPARAM>(dwItemData));
    }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData)
    {
        return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
    }
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return Int(CB_GETLBTEXT, nIndex, reinterpret_cast<LPARAM>(lpszText));
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return Int(CB_GETLBTEXTLEN, nIndex); }
    // nIndex -1 is the selection field.
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return Int(CB_SETITEMHEIGHT, nIndex, static_cast<LPARAM>(cyItemHeight));
    }
    int GetItemHeight(int nIndex) const { return Int(CB_GETITEMHEIGHT, nIndex); }
    void GetDroppedControlRect(LPRECT lprect) const
    {
        SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
    }
    BOOL GetDroppedState() const { return Int(CB_GETDROPPEDSTATE); }
    int GetTopIndex() const { return Int(CB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return Int(CB_SETTOPINDEX, nIndex); }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }

    int AddString(LPCTSTR lpszString) { return Int(CB_ADDSTRING, 0, Text(lpszString)); }
    int DeleteString(UINT nIndex) { return Int(CB_DELETESTRING, nIndex); }
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return Int(CB_INSERTSTRING, nIndex, Text(lpszString));
    }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return Int(CB_FINDSTRING, nStartAfter, Text(lpszString));
    }
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
    {
        return Int(CB_FINDSTRINGEXACT, nIndexStart, Text(lpszFind));
    }
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return Int(CB_SELECTSTRING, nStartAfter, Text(lpszString));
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
