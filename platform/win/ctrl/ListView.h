// The list view control (class "SysListView32") and CListCtrl, in report
// and icon modes.
//
// Items have texts (the label and one per sub-item), an image, states
// (LVIS_SELECTED, LVIS_FOCUSED, ...) and a value that the control never
// owns. With LVS_SORTASCENDING or LVS_SORTDESCENDING an inserted item is
// placed by its label in the list order of texts (TextOrder.h), after the
// items with an equal label; LVM_SORTITEMS orders by the caller's
// comparison only. Icon mode lays the items out in rows of cells of the
// icon spacing, in item order.
//
// In report mode the columns are the items of a header child (id 0,
// LVM_GETHEADER); a click on a heading reaches the parent as
// LVN_COLUMNCLICK and the header's other notifications are passed on to
// the parent as they are. WM_DRAWITEM of owner-drawn headings goes to the
// parent too.
//
// The user selects with the mouse (a click selects one item, Ctrl-click
// toggles, Shift-click selects from the selection mark) and keys (arrows,
// Home, End, page keys, Shift and Ctrl as with the mouse, Ctrl+Space,
// typed letters). Each item whose state changes is announced with
// LVN_ITEMCHANGED, the ones losing states before the ones gaining them.
// NM_CLICK, NM_RCLICK (after the button's release) and NM_DBLCLK carry an
// NMITEMACTIVATE; NM_RETURN, NM_SETFOCUS and NM_KILLFOCUS an NMHDR.
//
// The image lists set with LVM_SETIMAGELIST stay their owner's: the
// control never destroys them.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/ctrl/Header.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/image/ImageList.h"

#define WC_LISTVIEW "SysListView32"

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800

#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020

#define LVM_FIRST 0x1000
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEM (LVM_FIRST + 5)
#define LVM_SETITEM (LVM_FIRST + 6)
#define LVM_INSERTITEM (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_GETCOLUMN (LVM_FIRST + 25)
#define LVM_SETCOLUMN (LVM_FIRST + 26)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXT (LVM_FIRST + 45)
#define LVM_SETITEMTEXT (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETICONSPACING (LVM_FIRST + 53)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)

#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)

// The fields of LVITEM a call reads or fills.
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000

// LVM_GETNEXTITEM: the states the next item must have, and the direction.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// LVM_GETITEMRECT: which part.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003

#define LVA_DEFAULT 0x0000
#define LVA_ALIGNLEFT 0x0001
#define LVA_ALIGNTOP 0x0002
#define LVA_SNAPTOGRID 0x0005

// NMITEMACTIVATE::uKeyFlags: the modifier keys held.
#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004

struct tagLVITEM
{
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LVITEM = tagLVITEM;
using LPLVITEM = LVITEM*;

struct tagLVCOLUMN
{
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LVCOLUMN = tagLVCOLUMN;
using LPLVCOLUMN = LVCOLUMN*;

struct tagLVHITTESTINFO
{
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
using LVHITTESTINFO = tagLVHITTESTINFO;
using LPLVHITTESTINFO = LVHITTESTINFO*;

// LVN_ITEMCHANGED (the item, its old and new state, uChanged LVIF_STATE)
// and LVN_COLUMNCLICK (iItem -1, iSubItem the column).
struct tagNMLISTVIEW
{
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using NMLISTVIEW = tagNMLISTVIEW;
using LPNMLISTVIEW = NMLISTVIEW*;

// NM_CLICK, NM_DBLCLK and NM_RCLICK: the item (-1 for none),
// the sub-item under the point, the point in client coordinates and the
// modifier keys.
struct tagNMITEMACTIVATE
{
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using NMITEMACTIVATE = tagNMITEMACTIVATE;
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// LVM_SORTITEMS: the item values of two items and the caller's value;
// negative when the first belongs before the second.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// Registers the class (and the header's) once.
void AfxRegisterListViewClass();

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return Int(LVM_GETITEMCOUNT); }
    BOOL GetItem(LVITEM* pItem) const { return Int(LVM_GETITEM, 0, Ptr(pItem)); }
    BOOL SetItem(const LVITEM* pItem) { return Int(LVM_SETITEM, 0, Ptr(pItem)); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    int InsertItem(const LVITEM* pItem) { return Int(LVM_INSERTITEM, 0, Ptr(pItem)); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                   int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem) { return Int(LVM_DELETEITEM, nItem); }
    BOOL DeleteAllItems() { return Int(LVM_DELETEALLITEMS); }

    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, nItem, static_cast<LPARAM>(nMask)));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem)
    {
        return Int(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Ptr(pItem));
    }

    int GetNextItem(int nItem, int nFlags) const
    {
        return Int(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags);
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(Int(LVM_GETSELECTEDCOUNT)); }
    // Walks the selected items: the position is the item index + 1.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int GetSelectionMark() const { return Int(LVM_GETSELECTIONMARK); }
    int SetSelectionMark(int iIndex) { return Int(LVM_SETSELECTIONMARK, 0, iIndex); }

    int InsertColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return Int(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn));
    }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT,
                     int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return Int(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const
    {
        return Int(LVM_GETCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn));
    }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn)
    {
        return Int(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn));
    }
    int GetColumnWidth(int nCol) const { return Int(LVM_GETCOLUMNWIDTH, nCol); }
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return Int(LVM_SETCOLUMNWIDTH, nCol, MAKELPARAM(cx, 0));
    }
    CHeaderCtrl* GetHeaderCtrl() const;

    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return Int(LVM_SORTITEMS, static_cast<WPARAM>(dwData),
                   reinterpret_cast<LPARAM>(pfnCompare));
    }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const
    {
        return Int(LVM_HITTEST, 0, Ptr(pHitTestInfo));
    }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return Int(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK);
    }
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    int GetTopIndex() const { return Int(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return Int(LVM_GETCOUNTPERPAGE); }
    BOOL Arrange(UINT nCode) { return Int(LVM_ARRANGE, nCode); }
    BOOL RedrawItems(int nFirst, int nLast) { return Int(LVM_REDRAWITEMS, nFirst, nLast); }
    BOOL Update(int nItem) { return Int(LVM_UPDATE, nItem); }

    CImageList* GetImageList(int nImageList) const;
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // The spacing of icon cells; returns the old one (cx in the low word).
    CSize SetIconSpacing(int cx, int cy);
    DWORD GetExtendedStyle() const
    {
        return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    }
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
    }

private:
    // The objects given to SetImageList, for GetImageList.
    CImageList* m_pImageLists[3] = {};
    // What GetHeaderCtrl answers while no object is bound to the header.
    mutable CHeaderCtrl m_headerView;

    int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
    template <typename T> static LPARAM Ptr(T* p) { return reinterpret_cast<LPARAM>(p); }
};
