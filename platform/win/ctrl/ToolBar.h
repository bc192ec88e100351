// The tool bar control (class "ToolbarWindow32") and CToolBarCtrl.
//
// Buttons (TBBUTTON) carry an image index into the bar's image lists, a
// command id, a state (TBSTATE_*), a style (BTNS_*), the caller's value
// and a text (an index into the bar's string pool, or a text of its own).
// Buttons are laid out left to right; TBSTYLE_WRAPABLE starts a new row
// where a button would cross the right edge, TBSTATE_WRAP after a button
// always does (TB_SETROWS sets those marks for a number of rows). All
// buttons are as wide as the widest unless BTNS_AUTOSIZE fits a button to
// its own image and text; a separator is 6 pixels wide, or its image index
// in pixels when that is positive (a separator that holds a child window,
// such as a combo box). TB_AUTOSIZE places the bar along the top of its
// parent (CCS_NOPARENTALIGN keeps its place, CCS_NORESIZE its size).
//
// The mouse: a flat bar (TBSTYLE_FLAT) makes the button under the pointer
// hot and tells the parent (TBN_HOTITEMCHANGE with HICF_*; a non-zero
// answer keeps the old hot item); leaving the bar clears it. A click sends
// WM_COMMAND (the id, BN_CLICKED, the bar) to the parent after the button
// was released over itself; BTNS_CHECK toggles, a check group
// (BTNS_CHECKGROUP, adjacent buttons) keeps one checked. BTNS_DROPDOWN
// sends TBN_DROPDOWN on the press (with TBSTYLE_EX_DRAWDDARROWS only from
// its arrow part; the answer TBDDRET_NODEFAULT or TBDDRET_TREATPRESSED
// makes the press an ordinary one). Releasing the mouse capture sends
// NM_RELEASEDCAPTURE. Left and Right move the hot item (HICF_ARROWKEYS),
// round the ends.
//
// TBSTYLE_EX_HIDECLIPPEDBUTTONS leaves out a button the right edge would
// cut; TB_SETMAXTEXTROWS 0 shows no texts.
//
// Drawing: the flat look from the theme table (an accent tint and frame for
// hot, pressed and checked buttons, grey text and image for disabled ones,
// the disabled image made grey from the normal one when there is no
// disabled list, thin separators); NM_CUSTOMDRAW with NMTBCUSTOMDRAW lets
// the parent change or skip it: CDDS_PREERASE/POSTERASE with
// TBSTYLE_CUSTOMERASE, CDDS_PREPAINT, per button CDDS_ITEMPREPAINT and
// CDDS_ITEMPOSTPAINT, CDDS_POSTPAINT.
//
// Tool tips: with TBSTYLE_TOOLTIPS the bar makes its own tip window when it
// is created (TB_GETTOOLTIPS; destroyed with the bar) and keeps in it one
// tool per shown button that is not a separator: the command id, the
// button's rectangle, LPSTR_TEXTCALLBACK, following every change and
// layout. TB_SETTOOLTIPS puts another tip window in its place. The tip
// window gets the bar's mouse messages (TTM_RELAYEVENT). When it asks for a
// button's text (TTN_NEEDTEXT, idFrom the command id) the bar asks its
// parent with TBN_GETINFOTIP first and, when that gives no text, passes the
// TTN_NEEDTEXT on to the parent; whatever else the tip window tells the bar
// goes on to the parent too. ToolBarGetInfoTip asks the parent for a
// button's tip with TBN_GETINFOTIP.
//
// TB_CUSTOMIZE (and a double click on a CCS_ADJUSTABLE bar) runs the
// customize dialog: a "#32770" window (the dialog class must be registered)
// made with CreateWindowEx, holding the owner-drawn list boxes 201
// (available buttons) and 203 (the bar's buttons, then an empty slot),
// asking the parent through TBN_BEGINADJUST, TBN_INITCUSTOMIZE (TBNRF_
// HIDEHELP hides the Help button), TBN_GETBUTTONINFO for every button it
// may offer, TBN_QUERYINSERT and TBN_QUERYDELETE, and telling it
// TBN_TOOLBARCHANGE, TBN_RESET and TBN_ENDADJUST. Each list entry's item
// data holds the image index in its low word and the index of the
// TBN_GETBUTTONINFO record in its high word; -1 for a separator.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/image/ImageList.h"

#define TOOLBARCLASSNAME "ToolbarWindow32"

// Window styles.
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_ALTDRAG 0x0400
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_CUSTOMERASE 0x2000
#define TBSTYLE_REGISTERDROP 0x4000
#define TBSTYLE_TRANSPARENT 0x8000

// Extended styles (TB_SETEXTENDEDSTYLE).
#define TBSTYLE_EX_DRAWDDARROWS 0x00000001
#define TBSTYLE_EX_MIXEDBUTTONS 0x00000008
#define TBSTYLE_EX_HIDECLIPPEDBUTTONS 0x00000010
#define TBSTYLE_EX_DOUBLEBUFFER 0x00000080

// Button styles.
#define BTNS_BUTTON 0x00
#define BTNS_SEP 0x01
#define BTNS_CHECK 0x02
#define BTNS_GROUP 0x04
#define BTNS_CHECKGROUP (BTNS_GROUP | BTNS_CHECK)
#define BTNS_DROPDOWN 0x08
#define BTNS_AUTOSIZE 0x10
#define BTNS_NOPREFIX 0x20
#define BTNS_SHOWTEXT 0x40
#define BTNS_WHOLEDROPDOWN 0x80
#define TBSTYLE_BUTTON BTNS_BUTTON
#define TBSTYLE_SEP BTNS_SEP
#define TBSTYLE_CHECK BTNS_CHECK
#define TBSTYLE_GROUP BTNS_GROUP
#define TBSTYLE_CHECKGROUP BTNS_CHECKGROUP
#define TBSTYLE_DROPDOWN BTNS_DROPDOWN
#define TBSTYLE_AUTOSIZE BTNS_AUTOSIZE
#define TBSTYLE_NOPREFIX BTNS_NOPREFIX

// Button states.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTATE_ELLIPSES 0x40
#define TBSTATE_MARKED 0x80

#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_MARKBUTTON (WM_USER + 6)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_ISBUTTONINDETERMINATE (WM_USER + 13)
#define TB_ISBUTTONHIGHLIGHTED (WM_USER + 14)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONS (WM_USER + 20)
#define TB_INSERTBUTTON (WM_USER + 21)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_CUSTOMIZE (WM_USER + 27)
#define TB_ADDSTRING (WM_USER + 28)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETTOOLTIPS (WM_USER + 35)
#define TB_SETTOOLTIPS (WM_USER + 36)
#define TB_SETPARENT (WM_USER + 37)
#define TB_SETROWS (WM_USER + 39)
#define TB_GETROWS (WM_USER + 40)
#define TB_SETCMDID (WM_USER + 42)
#define TB_CHANGEBITMAP (WM_USER + 43)
#define TB_GETBITMAP (WM_USER + 44)
#define TB_GETBUTTONTEXT (WM_USER + 45)
#define TB_SETINDENT (WM_USER + 47)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETHOTIMAGELIST (WM_USER + 52)
#define TB_GETHOTIMAGELIST (WM_USER + 53)
#define TB_SETDISABLEDIMAGELIST (WM_USER + 54)
#define TB_GETDISABLEDIMAGELIST (WM_USER + 55)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
#define TB_SETBUTTONWIDTH (WM_USER + 59)
#define TB_SETMAXTEXTROWS (WM_USER + 60)
#define TB_GETTEXTROWS (WM_USER + 61)
#define TB_GETBUTTONINFO (WM_USER + 65)
#define TB_SETBUTTONINFO (WM_USER + 66)
#define TB_HITTEST (WM_USER + 69)
#define TB_SETDRAWTEXTFLAGS (WM_USER + 70)
#define TB_GETHOTITEM (WM_USER + 71)
#define TB_SETHOTITEM (WM_USER + 72)
#define TB_MAPACCELERATOR (WM_USER + 78)
#define TB_MOVEBUTTON (WM_USER + 82)
#define TB_GETMAXSIZE (WM_USER + 83)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)
#define TB_GETPADDING (WM_USER + 86)
#define TB_SETPADDING (WM_USER + 87)
#define TB_GETSTRING (WM_USER + 92)

// Notifications.
#define TBN_GETBUTTONINFO (TBN_FIRST - 0)
#define TBN_BEGINDRAG (TBN_FIRST - 1)
#define TBN_ENDDRAG (TBN_FIRST - 2)
#define TBN_BEGINADJUST (TBN_FIRST - 3)
#define TBN_ENDADJUST (TBN_FIRST - 4)
#define TBN_RESET (TBN_FIRST - 5)
#define TBN_QUERYINSERT (TBN_FIRST - 6)
#define TBN_QUERYDELETE (TBN_FIRST - 7)
#define TBN_TOOLBARCHANGE (TBN_FIRST - 8)
#define TBN_CUSTHELP (TBN_FIRST - 9)
#define TBN_DROPDOWN (TBN_FIRST - 10)
#define TBN_HOTITEMCHANGE (TBN_FIRST - 13)
#define TBN_GETINFOTIP (TBN_FIRST - 18)
#define TBN_RESTORE (TBN_FIRST - 21)
#define TBN_SAVE (TBN_FIRST - 22)
#define TBN_INITCUSTOMIZE (TBN_FIRST - 23)

// TBN_INITCUSTOMIZE answers.
#define TBNRF_HIDEHELP 0x00000001
#define TBNRF_ENDCUSTOMIZE 0x00000002

// TBN_DROPDOWN answers.
#define TBDDRET_DEFAULT 0
#define TBDDRET_NODEFAULT 1
#define TBDDRET_TREATPRESSED 2

// Why the hot item changed (NMTBHOTITEM::dwFlags).
#define HICF_OTHER 0x00000000
#define HICF_MOUSE 0x00000001
#define HICF_ARROWKEYS 0x00000002
#define HICF_ACCELERATOR 0x00000004
#define HICF_DUPACCEL 0x00000008
#define HICF_ENTERING 0x00000010
#define HICF_LEAVING 0x00000020
#define HICF_RESELECT 0x00000040
#define HICF_LMOUSE 0x00000080
#define HICF_TOGGLEDROPDOWN 0x00000100

// TBBUTTONINFO fields.
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
#define TBIF_BYINDEX 0x80000000

// Custom-draw answers of a tool bar's items.
#define TBCDRF_NOEDGES 0x00010000
#define TBCDRF_HILITEHOTTRACK 0x00020000
#define TBCDRF_NOOFFSET 0x00040000
#define TBCDRF_NOMARK 0x00080000
#define TBCDRF_NOETCHEDEFFECT 0x00100000
#define TBCDRF_BLENDICON 0x00200000
#define TBCDRF_NOBACKGROUND 0x00400000
#define TBCDRF_USECDCOLORS 0x00800000

// The customize dialog's controls.
#define IDC_TB_AVAILABLE 201
#define IDC_TB_CURRENT 203
#define IDC_TB_ADD 204
#define IDC_TB_REMOVE 205
#define IDC_TB_RESET 206
#define IDC_TB_HELP 207
#define IDC_TB_MOVEUP 208
#define IDC_TB_MOVEDOWN 209

struct tagTBBUTTON
{
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString; // an index into the string pool, or a text
};
using TBBUTTON = tagTBBUTTON;
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

struct tagTBBUTTONINFO
{
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
using TBBUTTONINFO = tagTBBUTTONINFO;
using LPTBBUTTONINFO = TBBUTTONINFO*;

// TB_ADDBITMAP: without an instance nID is a bitmap handle.
struct tagTBADDBITMAP
{
    HINSTANCE hInst;
    UINT_PTR nID;
};
using TBADDBITMAP = tagTBADDBITMAP;

// TBN_DROPDOWN, TBN_GETBUTTONINFO, TBN_QUERYINSERT, TBN_QUERYDELETE.
struct tagNMTOOLBAR
{
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;
};
using NMTOOLBAR = tagNMTOOLBAR;
using LPNMTOOLBAR = NMTOOLBAR*;

struct tagNMTBHOTITEM
{
    NMHDR hdr;
    int idOld;
    int idNew;
    DWORD dwFlags;
};
using NMTBHOTITEM = tagNMTBHOTITEM;
using LPNMTBHOTITEM = NMTBHOTITEM*;

struct tagNMTBGETINFOTIP
{
    NMHDR hdr;
    LPSTR pszText;
    int cchTextMax;
    int iItem; // the command id
    LPARAM lParam;
};
using NMTBGETINFOTIP = tagNMTBGETINFOTIP;
using LPNMTBGETINFOTIP = NMTBGETINFOTIP*;

// TBN_SAVE: once with iItem -1 (the header: the parent may grow cbData and
// allocate pData, leaving pCurrent after its own data), then per button.
struct tagNMTBSAVE
{
    NMHDR hdr;
    DWORD* pData;
    DWORD* pCurrent;
    UINT cbData;
    int iItem;
    int cButtons;
    TBBUTTON tbButton;
};
using NMTBSAVE = tagNMTBSAVE;
using LPNMTBSAVE = NMTBSAVE*;

// TBN_RESTORE: once with iItem -1 (the header: the parent reads its own
// data from pCurrent and sets cButtons), then per button to fill tbButton.
struct tagNMTBRESTORE
{
    NMHDR hdr;
    DWORD* pData;
    DWORD* pCurrent;
    UINT cbData;
    int iItem;
    int cButtons;
    int cbBytesPerRecord;
    TBBUTTON tbButton;
};
using NMTBRESTORE = tagNMTBRESTORE;
using LPNMTBRESTORE = NMTBRESTORE*;

struct tagNMTBCUSTOMDRAW
{
    NMCUSTOMDRAW nmcd;
    HBRUSH hbrMonoDither;
    HBRUSH hbrLines;
    HPEN hpenLines;
    COLORREF clrText;
    COLORREF clrMark;
    COLORREF clrTextHighlight;
    COLORREF clrBtnFace;
    COLORREF clrBtnHighlight;
    COLORREF clrHighlightHotTrack;
    RECT rcText;
    int nStringBkMode;
    int nHLStringBkMode;
    int iListGap;
};
using NMTBCUSTOMDRAW = tagNMTBCUSTOMDRAW;
using LPNMTBCUSTOMDRAW = NMTBCUSTOMDRAW*;

// Registers the bar classes (as in StatusBar.h).
void AfxRegisterBarControls();

// The tip of button iItem (an index) for the tool bar's tool tips: asks the
// parent with TBN_GETINFOTIP into pszText (cchTextMax bytes); the length.
int ToolBarGetInfoTip(HWND hToolBar, int iItem, LPSTR pszText, int cchTextMax);

class CToolBarCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL AddButtons(int nNumButtons, LPCTBBUTTON lpButtons)
    {
        return Bool(TB_ADDBUTTONS, nNumButtons, reinterpret_cast<LPARAM>(lpButtons));
    }
    BOOL InsertButton(int nIndex, LPCTBBUTTON lpButton)
    {
        return Bool(TB_INSERTBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
    }
    BOOL DeleteButton(int nIndex) { return Bool(TB_DELETEBUTTON, nIndex); }
    BOOL MoveButton(UINT nOldPos, UINT nNewPos) { return Bool(TB_MOVEBUTTON, nOldPos, nNewPos); }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const
    {
        return Bool(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
    }
    int GetButtonCount() const { return Int(TB_BUTTONCOUNT); }
    int CommandToIndex(UINT nID) const { return Int(TB_COMMANDTOINDEX, nID); }
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    int AddString(UINT nStringID);
    // Texts separated by zero bytes, ending with two.
    int AddStrings(LPCTSTR lpszStrings) { return Int(TB_ADDSTRING, 0, Text(lpszStrings)); }
    CString GetButtonText(int idButton) const;

    BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return Bool(TB_ENABLEBUTTON, nID, bEnable); }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return Bool(TB_CHECKBUTTON, nID, bCheck); }
    BOOL PressButton(int nID, BOOL bPress = TRUE) { return Bool(TB_PRESSBUTTON, nID, bPress); }
    BOOL HideButton(int nID, BOOL bHide = TRUE) { return Bool(TB_HIDEBUTTON, nID, bHide); }
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE)
    {
        return Bool(TB_INDETERMINATE, nID, bIndeterminate);
    }
    BOOL IsButtonEnabled(int nID) const { return Bool(TB_ISBUTTONENABLED, nID); }
    BOOL IsButtonChecked(int nID) const { return Bool(TB_ISBUTTONCHECKED, nID); }
    BOOL IsButtonPressed(int nID) const { return Bool(TB_ISBUTTONPRESSED, nID); }
    BOOL IsButtonHidden(int nID) const { return Bool(TB_ISBUTTONHIDDEN, nID); }
    BOOL IsButtonIndeterminate(int nID) const { return Bool(TB_ISBUTTONINDETERMINATE, nID); }
    BOOL SetState(int nID, UINT nState) { return Bool(TB_SETSTATE, nID, MAKELONG(nState, 0)); }
    int GetState(int nID) const { return Int(TB_GETSTATE, nID); }
    BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const
    {
        return Int(TB_GETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi)) >= 0;
    }
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi)
    {
        return Bool(TB_SETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi));
    }
    BOOL SetCmdID(int nIndex, UINT nID) { return Bool(TB_SETCMDID, nIndex, nID); }

    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return Bool(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
    }
    BOOL GetRect(int nID, LPRECT lpRect) const
    {
        return Bool(TB_GETRECT, nID, reinterpret_cast<LPARAM>(lpRect));
    }
    BOOL SetButtonSize(CSize size)
    {
        return Bool(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy));
    }
    CSize GetButtonSize() const;
    BOOL SetBitmapSize(CSize size)
    {
        return Bool(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy));
    }
    BOOL SetButtonWidth(int cxMin, int cxMax)
    {
        return Bool(TB_SETBUTTONWIDTH, 0, MAKELPARAM(cxMin, cxMax));
    }
    void AutoSize() { SendMessage(TB_AUTOSIZE); }
    void GetMaxSize(LPSIZE pSize) const
    {
        SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize));
    }
    void SetRows(int nRows, BOOL bLarger, LPRECT lpRect)
    {
        SendMessage(TB_SETROWS, MAKEWPARAM(nRows, bLarger), reinterpret_cast<LPARAM>(lpRect));
    }
    int GetRows() const { return Int(TB_GETROWS); }
    BOOL SetIndent(int iIndent) { return Bool(TB_SETINDENT, iIndent); }
    BOOL SetMaxTextRows(int iMaxRows) { return Bool(TB_SETMAXTEXTROWS, iMaxRows); }
    int GetTextRows() const { return Int(TB_GETTEXTROWS); }
    DWORD GetPadding() const { return static_cast<DWORD>(SendMessage(TB_GETPADDING)); }
    DWORD SetPadding(int cx, int cy)
    {
        return static_cast<DWORD>(SendMessage(TB_SETPADDING, 0, MAKELPARAM(cx, cy)));
    }

    HIMAGELIST SetImageList(HIMAGELIST hList) { return List(TB_SETIMAGELIST, hList); }
    HIMAGELIST GetImageList() const { return List(TB_GETIMAGELIST, nullptr); }
    HIMAGELIST SetHotImageList(HIMAGELIST hList) { return List(TB_SETHOTIMAGELIST, hList); }
    HIMAGELIST GetHotImageList() const { return List(TB_GETHOTIMAGELIST, nullptr); }
    HIMAGELIST SetDisabledImageList(HIMAGELIST hList)
    {
        return List(TB_SETDISABLEDIMAGELIST, hList);
    }
    HIMAGELIST GetDisabledImageList() const { return List(TB_GETDISABLEDIMAGELIST, nullptr); }

    void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, static_cast<LPARAM>(dwStyle)); }
    DWORD GetStyle() const { return static_cast<DWORD>(SendMessage(TB_GETSTYLE)); }
    DWORD SetExtendedStyle(DWORD dwExStyle)
    {
        return static_cast<DWORD>(
            SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
    DWORD SetDrawTextFlags(DWORD dwMask, DWORD dwDTFlags)
    {
        return static_cast<DWORD>(
            SendMessage(TB_SETDRAWTEXTFLAGS, dwMask, static_cast<LPARAM>(dwDTFlags)));
    }

    int GetHotItem() const { return Int(TB_GETHOTITEM); }
    int SetHotItem(int nHot) { return Int(TB_SETHOTITEM, nHot); }
    int HitTest(LPPOINT ppt) const { return Int(TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt)); }
    BOOL MapAccelerator(TCHAR chAccel, UINT* pIDBtn)
    {
        return Bool(TB_MAPACCELERATOR, static_cast<BYTE>(chAccel),
                    reinterpret_cast<LPARAM>(pIDBtn));
    }
    void Customize() { SendMessage(TB_CUSTOMIZE); }
    void SetOwner(CWnd* pWnd);
    HWND GetToolTipsWnd() const { return reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS)); }
    void SetToolTipsWnd(HWND hTip) { SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(hTip)); }

private:
    int Int(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
    BOOL Bool(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessage(message, wParam, lParam) != 0;
    }
    HIMAGELIST List(UINT message, HIMAGELIST hList) const
    {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(message, 0, reinterpret_cast<LPARAM>(hList)));
    }
    static LPARAM Text(LPCTSTR psz) { return reinterpret_cast<LPARAM>(psz); }
};
