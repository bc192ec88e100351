// Message numbers of the class-library framework: its private messages in
// the range the framework keeps for itself, the old single WM_CTLCOLOR that
// stands for every WM_CTLCOLOR* message in message maps, and the offset of
// messages a parent reflects back to the child that sent them.
#pragma once

#include "platform/win/wm/WinMessages.h"

// Message maps list WM_CTLCOLOR once; the window answers all of
// WM_CTLCOLORMSGBOX ... WM_CTLCOLORSTATIC through it, with the colour type
// below (the message's offset from WM_CTLCOLORMSGBOX).
#define WM_CTLCOLOR 0x0019
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// A notification reflected to its sender is looked up as this offset plus
// the message (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT, ON_WM_CTLCOLOR_REFLECT).
#define WM_REFLECT_BASE 0xBC00

// Private messages of the framework.
#define WM_SIZEPARENT 0x0361 // a frame lays out its bars
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363 // wParam TRUE: disable commands without handlers
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A // a modal loop is idle: wParam MSGF_*, lParam the idle count
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_POPMESSAGESTRING 0x0375 // back to the text shown before the last WM_SETMESSAGESTRING

// What WM_SIZEPARENT carries (lParam): the free area a bar takes its room
// from, the deferred moves to add its own to (null: move at once), and with
// bStretch whether bars stretch across the whole area. Bars that are only
// asked for their size add it to sizeTotal instead.
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Where a modal loop runs (wParam of WM_ENTERIDLE and WM_KICKIDLE).
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2
