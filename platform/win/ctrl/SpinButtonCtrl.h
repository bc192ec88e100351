// The up-down control (class "msctls_updown32") and CSpinButtonCtrl.
//
// A pair of arrow buttons that step a position inside a range. The range
// may run backwards (the default is 100 to 0): the up arrow always moves
// towards the maximum. Each step first asks the parent with UDN_DELTAPOS
// (WM_NOTIFY, an NMUPDOWN with the position and the step); an answer of 1
// refuses the step, and the parent may change iDelta. The new position is
// kept inside the range (UDS_WRAP wraps it round); when it moved, the
// parent gets WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION
// and the position, lParam the control, and SB_ENDSCROLL when the button
// or key is released. A step at a limit moves nothing and sends no
// SB_THUMBPOSITION.
//
// The buddy is a window the control works with: UDS_AUTOBUDDY takes the
// window before it in the z-order when it is made, UDM_SETBUDDY another;
// UDS_ALIGNRIGHT (UDS_ALIGNLEFT) moves the control to the buddy's right
// (left) edge and narrows the buddy by its width; UDS_SETBUDDYINT writes
// the position into the buddy's text as a plain decimal number (no
// thousands separator, so that the text reads back as a number) and reads
// it from there before each step; UDS_ARROWKEYS steps with the Up and Down
// keys in the buddy and in the control. Without a buddy only the
// control's own position moves. Holding an arrow down repeats the step
// on the platform clock.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/framework/Wnd.h"

#define UPDOWN_CLASS "msctls_updown32"

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_HOTTRACK 0x0100

#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

#define UDN_DELTAPOS (UDN_FIRST - 1)

struct tagNMUPDOWN
{
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using NMUPDOWN = tagNMUPDOWN;
using LPNMUPDOWN = NMUPDOWN*;

// Registers the class (once); CSpinButtonCtrl and the dialog manager's
// callers make sure of it.
void AfxRegisterUpDownClass();

class CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl();
    using CWnd::Create;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The position; with UDS_SETBUDDYINT read from the buddy's text first
    // (an unreadable text keeps the last position).
    int GetPos() const;
    // Returns the previous position.
    int SetPos(int nPos);
    int GetPos32(BOOL* lpbError = nullptr) const;
    int SetPos32(int nPos);
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
};
