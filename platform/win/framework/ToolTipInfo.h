// The tool record of tooltip controls and the messages the framework sends
// them: CWnd::EnableToolTips and OnToolHitTest fill and pass TOOLINFO, and
// the tooltip control (class "tooltips_class32", platform/win/ctrl) takes
// them. The standard values, since callers combine and compare them.
#pragma once

#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinTypes.h"

#define TOOLTIPS_CLASS "tooltips_class32"

// Ask the tool's window for the text (TTN_NEEDTEXT) each time it shows.
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1)))

#define TTS_ALWAYSTIP 0x01 // also while the tool's window is not active
#define TTS_NOPREFIX 0x02  // keep "&" in the text
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40

#define TTF_IDISHWND 0x0001 // uId is the tool's window; its whole area is the tool
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010 // the tooltip watches the tool's window itself
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100 // mouse messages over the tip go to the window below
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOL (WM_USER + 4)
#define TTM_DELTOOL (WM_USER + 5)
#define TTM_NEWTOOLRECT (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFO (WM_USER + 8)
#define TTM_SETTOOLINFO (WM_USER + 9)
#define TTM_HITTEST (WM_USER + 10)
#define TTM_GETTEXT (WM_USER + 11)
#define TTM_UPDATETIPTEXT (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_GETCURRENTTOOL (WM_USER + 15)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)

// A tool: a rectangle of hwnd's client area identified by uId, or with
// TTF_IDISHWND the whole window uId. lpszText is the text, a string
// resource id with hinst, or LPSTR_TEXTCALLBACK.
struct TOOLINFO
{
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using LPTOOLINFO = TOOLINFO*;
using TTTOOLINFO = TOOLINFO;

struct TTHITTESTINFO
{
    HWND hwnd;
    POINT pt;
    TOOLINFO ti;
};
using LPTTHITTESTINFO = TTHITTESTINFO*;
