// GetSystemMetrics: the screen size (from the host) and the fixed sizes of
// borders, captions, menus, scroll bars and double clicks that the
// non-client areas, the menus and the input translation use. The menu
// sizes fit the theme's menu font (SysColors.h).
#pragma once

#include "platform/win/wm/WinTypes.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CYKANJIWINDOW 18
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_DBCSENABLED 42
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMENUSIZE 54
#define SM_CYMENUSIZE 55
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_CYDRAG 69
#define SM_MOUSEWHEELPRESENT 75
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME

// SM_DBCSENABLED is TRUE: texts may hold double-byte (GBK) characters.
// 0 for an index nobody uses.
int GetSystemMetrics(int nIndex);
// Milliseconds within which a second click counts as a double click.
UINT GetDoubleClickTime();
