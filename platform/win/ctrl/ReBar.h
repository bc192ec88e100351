// The rebar control (class "ReBarWindow32") and CReBarCtrl.
//
// A rebar holds bands in rows; each band has an optional grip, image and
// title, then a child window (a tool bar, a combo box) that the rebar makes
// its own child. A band starts a new row with RBBS_BREAK or when the row
// has no room for its minimum width; the last band of a row takes what is
// left, and bands shrink from the right down to their minimum. A band
// narrower than its ideal width (cxIdeal) with RBBS_USECHEVRON shows a
// chevron at its right end; pressing it sends RBN_CHEVRONPUSHED.
// RBS_VARHEIGHT lets each row be as high as its highest band, else every
// row is as high as the highest band; RBS_BANDBORDERS draws thin lines
// between bands. Dragging a band by its grip moves it along its row or into
// another row (above the first or below the last: a new row), with
// RBN_BEGINDRAG (a non-zero answer refuses), RBN_ENDDRAG and
// RBN_LAYOUTCHANGED; RBS_DBLCLKTOGGLE makes a double click on the grip
// toggle the band between its full and its minimum width.
//
// The rebar places itself along the top of its parent at its own height
// (CCS_NOPARENTALIGN keeps its place and width, CCS_NORESIZE its size) and
// tells the parent RBN_HEIGHTCHANGE when that height changes, and
// RBN_CHILDSIZE (which may change the child's rectangle) before it moves a
// band's child. What its children send (WM_NOTIFY, WM_COMMAND) goes on to
// the rebar's parent.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/image/ImageList.h"

#define REBARCLASSNAME "ReBarWindow32"

#define RBS_TOOLTIPS 0x0100
#define RBS_VARHEIGHT 0x0200
#define RBS_BANDBORDERS 0x0400
#define RBS_FIXEDORDER 0x0800
#define RBS_REGISTERDROP 0x1000
#define RBS_AUTOSIZE 0x2000
#define RBS_VERTICALGRIPPER 0x4000
#define RBS_DBLCLKTOGGLE 0x8000

#define RBBS_BREAK 0x00000001
#define RBBS_FIXEDSIZE 0x00000002
#define RBBS_CHILDEDGE 0x00000004
#define RBBS_HIDDEN 0x00000008
#define RBBS_NOVERT 0x00000010
#define RBBS_FIXEDBMP 0x00000020
#define RBBS_VARIABLEHEIGHT 0x00000040
#define RBBS_GRIPPERALWAYS 0x00000080
#define RBBS_NOGRIPPER 0x00000100
#define RBBS_USECHEVRON 0x00000200
#define RBBS_HIDETITLE 0x00000400
#define RBBS_TOPALIGN 0x00000800

#define RBBIM_STYLE 0x00000001
#define RBBIM_COLORS 0x00000002
#define RBBIM_TEXT 0x00000004
#define RBBIM_IMAGE 0x00000008
#define RBBIM_CHILD 0x00000010
#define RBBIM_CHILDSIZE 0x00000020
#define RBBIM_SIZE 0x00000040
#define RBBIM_BACKGROUND 0x00000080
#define RBBIM_ID 0x00000100
#define RBBIM_IDEALSIZE 0x00000200
#define RBBIM_LPARAM 0x00000400
#define RBBIM_HEADERSIZE 0x00000800
#define RBBIM_CHEVRONLOCATION 0x00001000
#define RBBIM_CHEVRONSTATE 0x00002000

#define RB_INSERTBAND (WM_USER + 1)
#define RB_DELETEBAND (WM_USER + 2)
#define RB_GETBARINFO (WM_USER + 3)
#define RB_SETBARINFO (WM_USER + 4)
#define RB_SETBANDINFO (WM_USER + 6)
#define RB_SETPARENT (WM_USER + 7)
#define RB_HITTEST (WM_USER + 8)
#define RB_GETRECT (WM_USER + 9)
#define RB_GETBANDCOUNT (WM_USER + 12)
#define RB_GETROWCOUNT (WM_USER + 13)
#define RB_GETROWHEIGHT (WM_USER + 14)
#define RB_IDTOINDEX (WM_USER + 16)
#define RB_SETBKCOLOR (WM_USER + 19)
#define RB_GETBKCOLOR (WM_USER + 20)
#define RB_SIZETORECT (WM_USER + 23)
#define RB_GETBARHEIGHT (WM_USER + 27)
#define RB_GETBANDINFO (WM_USER + 29)
#define RB_MINIMIZEBAND (WM_USER + 30)
#define RB_MAXIMIZEBAND (WM_USER + 31)
#define RB_GETBANDBORDERS (WM_USER + 34)
#define RB_SHOWBAND (WM_USER + 35)
#define RB_MOVEBAND (WM_USER + 39)
#define RB_PUSHCHEVRON (WM_USER + 43)
#define RB_SETBANDWIDTH (WM_USER + 44)

#define RBN_HEIGHTCHANGE (RBN_FIRST - 0)
#define RBN_LAYOUTCHANGED (RBN_FIRST - 2)
#define RBN_AUTOSIZE (RBN_FIRST - 3)
#define RBN_BEGINDRAG (RBN_FIRST - 4)
#define RBN_ENDDRAG (RBN_FIRST - 5)
#define RBN_DELETINGBAND (RBN_FIRST - 6)
#define RBN_DELETEDBAND (RBN_FIRST - 7)
#define RBN_CHILDSIZE (RBN_FIRST - 8)
#define RBN_CHEVRONPUSHED (RBN_FIRST - 10)

#define RBHT_NOWHERE 0x0001
#define RBHT_CAPTION 0x0002
#define RBHT_CLIENT 0x0003
#define RBHT_GRABBER 0x0004
#define RBHT_CHEVRON 0x0008

#define RBNM_ID 0x00000001
#define RBNM_STYLE 0x00000002
#define RBNM_LPARAM 0x00000004

struct tagREBARINFO
{
    UINT cbSize;
    UINT fMask;
    HIMAGELIST himl;
};
using REBARINFO = tagREBARINFO;
#define RBIM_IMAGELIST 0x00000001

struct tagREBARBANDINFO
{
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
    RECT rcChevronLocation;
    UINT uChevronState;
};
using REBARBANDINFO = tagREBARBANDINFO;
using LPREBARBANDINFO = REBARBANDINFO*;

struct tagRBHITTESTINFO
{
    POINT pt;
    UINT flags;
    int iBand;
};
using RBHITTESTINFO = tagRBHITTESTINFO;

// RBN_BEGINDRAG, RBN_ENDDRAG, RBN_DELETINGBAND, RBN_DELETEDBAND.
struct tagNMREBAR
{
    NMHDR hdr;
    DWORD dwMask;
    UINT uBand;
    UINT fStyle;
    UINT wID;
    LPARAM lParam;
};
using NMREBAR = tagNMREBAR;

struct tagNMREBARCHILDSIZE
{
    NMHDR hdr;
    UINT uBand;
    UINT wID;
    RECT rcChild;
    RECT rcBand;
};
using NMREBARCHILDSIZE = tagNMREBARCHILDSIZE;

struct tagNMREBARCHEVRON
{
    NMHDR hdr;
    UINT uBand;
    UINT wID;
    LPARAM lParam;
    RECT rc; // the chevron, in the rebar's client coordinates
    LPARAM lParamNM;
};
using NMREBARCHEVRON = tagNMREBARCHEVRON;

// Registers the bar classes (as in StatusBar.h).
void AfxRegisterBarControls();

class CReBarCtrl : public CWnd
{
    DECLARE_DYNAMIC(CReBarCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    UINT GetBandCount() const { return static_cast<UINT>(SendMessage(RB_GETBANDCOUNT)); }
    BOOL GetBandInfo(UINT uBand, REBARBANDINFO* prbbi) const
    {
        return Bool(RB_GETBANDINFO, uBand, reinterpret_cast<LPARAM>(prbbi));
    }
    BOOL SetBandInfo(UINT uBand, REBARBANDINFO* prbbi)
    {
        return Bool(RB_SETBANDINFO, uBand, reinterpret_cast<LPARAM>(prbbi));
    }
    BOOL InsertBand(UINT uIndex, REBARBANDINFO* prbbi)
    {
        return Bool(RB_INSERTBAND, uIndex, reinterpret_cast<LPARAM>(prbbi));
    }
    BOOL DeleteBand(UINT uBand) { return Bool(RB_DELETEBAND, uBand); }
    int IDToIndex(UINT uBandID) const
    {
        return static_cast<int>(SendMessage(RB_IDTOINDEX, uBandID));
    }
    BOOL MoveBand(UINT uFrom, UINT uTo) { return Bool(RB_MOVEBAND, uFrom, uTo); }
    BOOL ShowBand(UINT uBand, BOOL fShow = TRUE) { return Bool(RB_SHOWBAND, uBand, fShow); }
    void MinimizeBand(UINT uBand) { SendMessage(RB_MINIMIZEBAND, uBand); }
    void MaximizeBand(UINT uBand) { SendMessage(RB_MAXIMIZEBAND, uBand); }
    int HitTest(RBHITTESTINFO* prbht)
    {
        return static_cast<int>(SendMessage(RB_HITTEST, 0, reinterpret_cast<LPARAM>(prbht)));
    }
    BOOL SizeToRect(CRect& rect) { return Bool(RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(&rect)); }
    void PushChevron(UINT uBand, LPARAM lAppValue)
    {
        SendMessage(RB_PUSHCHEVRON, uBand, lAppValue);
    }
    BOOL GetRect(UINT uBand, LPRECT prc) const
    {
        return Bool(RB_GETRECT, uBand, reinterpret_cast<LPARAM>(prc));
    }
    void GetBandBorders(UINT uBand, LPRECT prc) const
    {
        SendMessage(RB_GETBANDBORDERS, uBand, reinterpret_cast<LPARAM>(prc));
    }
    UINT GetRowCount() const { return static_cast<UINT>(SendMessage(RB_GETROWCOUNT)); }
    UINT GetRowHeight(UINT uRow) const
    {
        return static_cast<UINT>(SendMessage(RB_GETROWHEIGHT, uRow));
    }
    UINT GetBarHeight() const { return static_cast<UINT>(SendMessage(RB_GETBARHEIGHT)); }
    BOOL GetBarInfo(REBARINFO* prbi) const
    {
        return Bool(RB_GETBARINFO, 0, reinterpret_cast<LPARAM>(prbi));
    }
    BOOL SetBarInfo(REBARINFO* prbi)
    {
        return Bool(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(prbi));
    }
    CWnd* SetOwner(CWnd* pWnd);

private:
    BOOL Bool(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessage(message, wParam, lParam) != 0;
    }
};
