// The header control (class "SysHeader32") and CHeaderCtrl: a row of
// column headings over a list or a column tree.
//
// Items have a text, a width, a format (HDF_LEFT, HDF_RIGHT, HDF_CENTER;
// HDF_OWNERDRAW leaves the item to the parent, which gets WM_DRAWITEM with
// ODT_HEADER) and a value. The user drags the divider at an item's right
// edge with the sizing cursor: the parent hears HDN_ITEMCHANGING (a
// nonzero answer keeps the old width) and HDN_ITEMCHANGED, on every move
// with HDS_FULLDRAG, else once when the button is released. A double click
// on a divider sends HDN_DIVIDERDBLCLICK; with HDS_BUTTONS an item acts as
// a button and a click on it sends HDN_ITEMCLICK. HDM_SETITEM announces
// its change the same way as a drag does.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"

#define WC_HEADER "SysHeader32"

#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
#define HDS_FULLDRAG 0x0080

// The fields of HDITEM a call reads or fills.
#define HDI_WIDTH 0x0001
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_ORDER 0x0080

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEM (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEM (HDM_FIRST + 3)
#define HDM_SETITEM (HDM_FIRST + 4)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)

#define HDN_ITEMCHANGING (HDN_FIRST - 0)
#define HDN_ITEMCHANGED (HDN_FIRST - 1)
#define HDN_ITEMCLICK (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICK (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICK (HDN_FIRST - 5)
#define HDN_BEGINTRACK (HDN_FIRST - 6)
#define HDN_ENDTRACK (HDN_FIRST - 7)
#define HDN_TRACK (HDN_FIRST - 8)

// Where a point lies (HDHITTESTINFO::flags).
#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPENED 0x0008
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

// WM_DRAWITEM of an owner-drawn header item.
#define ODT_HEADER 100

struct tagHDITEM
{
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using HDITEM = tagHDITEM;
using LPHDITEM = HDITEM*;

// HDM_LAYOUT: prc is the space the header goes in (its top moves below the
// header); pwpos receives where the header belongs.
struct _HD_LAYOUT
{
    RECT* prc;
    WINDOWPOS* pwpos;
};
using HDLAYOUT = _HD_LAYOUT;
using LPHDLAYOUT = HDLAYOUT*;

struct _HD_HITTESTINFO
{
    POINT pt;
    UINT flags;
    int iItem;
};
using HDHITTESTINFO = _HD_HITTESTINFO;
using LPHDHITTESTINFO = HDHITTESTINFO*;

// The record of every HDN_* notification; pitem (for the item changes)
// holds the new values of the fields in its mask.
struct tagNMHEADER
{
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEM* pitem;
};
using NMHEADER = tagNMHEADER;
using LPNMHEADER = NMHEADER*;

// Registers the class (once); CHeaderCtrl and the list view call it.
void AfxRegisterHeaderClass();

class CHeaderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const
    {
        return static_cast<BOOL>(
            SendMessage(HDM_GETITEM, nPos, reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem)
    {
        return static_cast<BOOL>(
            SendMessage(HDM_SETITEM, nPos, reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    int InsertItem(int nPos, HDITEM* phdi)
    {
        return static_cast<int>(SendMessage(HDM_INSERTITEM, nPos, reinterpret_cast<LPARAM>(phdi)));
    }
    BOOL DeleteItem(int nPos) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, nPos)); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(
            SendMessage(HDM_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)));
    }
    BOOL Layout(HDLAYOUT* pHeaderLayout)
    {
        return static_cast<BOOL>(
            SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout)));
    }
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo)
    {
        return static_cast<int>(
            SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
    }

    // Draws an owner-drawn item when the parent reflects WM_DRAWITEM; the
    // base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
