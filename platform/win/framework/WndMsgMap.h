// Message-map entries for window messages, notifications and reflection,
// with the handler signatures the class library's callers write. Included
// by Wnd.h; see CmdTarget.h for how an entry calls its handler.
#pragma once

// An entry for a window message whose adapter runs the statements given.
#define FAB_WM_ENTRY(message, ...)                                                                 \
    FAB_MSGMAP_ENTRY(AfxEntryKind::Message, (message), 0, 0, 0, nullptr, __VA_ARGS__)

// Handlers without arguments and without answer.
#define FAB_WM_VOID(message, memberFxn)                                                            \
    FAB_WM_ENTRY(message, FAB_HANDLER(void (ThisClass::*)(), memberFxn); (pThis_->*pfn_)();        \
                 return TRUE;)

// Mouse messages: void memberFxn(UINT nFlags, CPoint point), client coordinates.
#define FAB_WM_MOUSE(message, memberFxn)                                                           \
    FAB_WM_ENTRY(message, FAB_HANDLER(void (ThisClass::*)(UINT, CPoint), memberFxn);               \
                 (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), CPoint(call_.lParam));           \
                 return TRUE;)

// Non-client mouse messages: void memberFxn(UINT nHitTest, CPoint point), screen coordinates.
#define FAB_WM_NCMOUSE(message, memberFxn)                                                         \
    FAB_WM_ENTRY(message, FAB_HANDLER(void (ThisClass::*)(UINT, CPoint), memberFxn);               \
                 (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), CPoint(call_.lParam));           \
                 return TRUE;)

// Key messages: void memberFxn(UINT nChar, UINT nRepCnt, UINT nFlags).
#define FAB_WM_KEY(message, memberFxn)                                                             \
    FAB_WM_ENTRY(message, FAB_HANDLER(void (ThisClass::*)(UINT, UINT, UINT), memberFxn);           \
                 (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), LOWORD(call_.lParam),            \
                                 HIWORD(call_.lParam));                                            \
                 return TRUE;)

// Scroll messages: void memberFxn(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar).
#define FAB_WM_SCROLL(message, memberFxn)                                                          \
    FAB_WM_ENTRY(message, FAB_HANDLER(void (ThisClass::*)(UINT, UINT, CScrollBar*), memberFxn);    \
                 (pThis_->*pfn_)(LOWORD(call_.wParam), HIWORD(call_.wParam),                       \
                                 AfxScrollBarFromHandle(reinterpret_cast<HWND>(call_.lParam)));    \
                 return TRUE;)

// int OnCreate(LPCREATESTRUCT): -1 stops the creation.
#define ON_WM_CREATE()                                                                             \
    FAB_WM_ENTRY(WM_CREATE, FAB_HANDLER(int (ThisClass::*)(LPCREATESTRUCT), OnCreate);             \
                 call_.lResult = (pThis_->*pfn_)(reinterpret_cast<LPCREATESTRUCT>(call_.lParam));  \
                 return TRUE;)
// BOOL OnNcCreate(LPCREATESTRUCT)
#define ON_WM_NCCREATE()                                                                           \
    FAB_WM_ENTRY(WM_NCCREATE, FAB_HANDLER(BOOL (ThisClass::*)(LPCREATESTRUCT), OnNcCreate);        \
                 call_.lResult = (pThis_->*pfn_)(reinterpret_cast<LPCREATESTRUCT>(call_.lParam));  \
                 return TRUE;)
// WM_DESTROY arrives while the child windows still exist, so the handler can still read from or
// detach its controls. The adapter passes no arguments, leaves call_.lResult untouched and returns
// TRUE, which marks the message as handled. Default or base class processing then takes place only
// if the handler asks for it itself.
#define ON_WM_DESTROY() FAB_WM_VOID(WM_DESTROY, OnDestroy)
// WM_NCDESTROY comes after WM_DESTROY, when the child windows are already gone, and is the last
// message a window receives. Cleanup that must outlast every other handler belongs here; code that
// still needs a child control belongs in OnDestroy.
#define ON_WM_NCDESTROY() FAB_WM_VOID(WM_NCDESTROY, OnNcDestroy)
// DefWindowProc answers WM_CLOSE by destroying the window. Because the entry returns TRUE whatever
// the handler did, an OnClose that simply returns keeps the window open; to close it, the handler
// has to destroy the window or pass the message on.
#define ON_WM_CLOSE() FAB_WM_VOID(WM_CLOSE, OnClose)
// The handler gets no device context and must obtain one itself. It has to validate the update
// region, normally through BeginPaint and EndPaint; otherwise Windows keeps generating WM_PAINT
// for the same region and the message loop stays busy.
#define ON_WM_PAINT() FAB_WM_VOID(WM_PAINT, OnPaint)
// wParam of WM_NCPAINT describes the region of the frame to redraw, but this void form does not
// hand it on. The handler therefore paints without knowing the region. The standard frame is drawn
// by default processing, so a handler that adds to it should let that run first.
#define ON_WM_NCPAINT() FAB_WM_VOID(WM_NCPAINT, OnNcPaint)
// Windows sends WM_CANCELMODE when something such as a modal dialog interrupts the window. A
// handler should end drags and other tracking states here. DefWindowProc releases the mouse
// capture in response, which is lost if the handler does not pass the message on.
#define ON_WM_CANCELMODE() FAB_WM_VOID(WM_CANCELMODE, OnCancelMode)
// Windows sends this to top-level windows only. Cached brushes and pens made from system colours
// must be rebuilt here, and child common controls learn of the change only if their parent
// forwards the message to them.
#define ON_WM_SYSCOLORCHANGE() FAB_WM_VOID(WM_SYSCOLORCHANGE, OnSysColorChange)
// BOOL OnEraseBkgnd(CDC* pDC): TRUE when the background was erased.
#define ON_WM_ERASEBKGND()                                                                         \
    FAB_WM_ENTRY(WM_ERASEBKGND, FAB_HANDLER(BOOL (ThisClass::*)(CDC*), OnEraseBkgnd);              \
                 call_.lResult =                                                                   \
                     (pThis_->*pfn_)(AfxDCFromHandle(reinterpret_cast<HDC>(call_.wParam)));        \
                 return TRUE;)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE()                                                                               \
    FAB_WM_ENTRY(WM_SIZE, FAB_HANDLER(void (ThisClass::*)(UINT, int, int), OnSize);                \
                 (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), LOWORD(call_.lParam),            \
                                 HIWORD(call_.lParam));                                            \
                 return TRUE;)
// void OnMove(int x, int y)
#define ON_WM_MOVE()                                                                               \
    FAB_WM_ENTRY(WM_MOVE, FAB_HANDLER(void (ThisClass::*)(int, int), OnMove);                      \
                 (pThis_->*pfn_)(GET_X_LPARAM(call_.lParam), GET_Y_LPARAM(call_.lParam));          \
                 return TRUE;)
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW()                                                                         \
    FAB_WM_ENTRY(                                                                                  \
        WM_SHOWWINDOW, FAB_HANDLER(void (ThisClass::*)(BOOL, UINT), OnShowWindow);                 \
        (pThis_->*pfn_)(static_cast<BOOL>(call_.wParam), static_cast<UINT>(call_.lParam));         \
        return TRUE;)
// void OnWindowPosChanging(WINDOWPOS*), void OnWindowPosChanged(WINDOWPOS*)
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    FAB_WM_ENTRY(WM_WINDOWPOSCHANGING,                                                             \
                 FAB_HANDLER(void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanging);                \
                 (pThis_->*pfn_)(reinterpret_cast<WINDOWPOS*>(call_.lParam)); return TRUE;)
// This reports a finished change, so writing to the WINDOWPOS has no effect on it;
// OnWindowPosChanging receives the same kind of pointer early enough to alter the values.
// DefWindowProc produces WM_SIZE and WM_MOVE from this message, so a handler that does not pass it
// on also silences OnSize and OnMove for the window.
#define ON_WM_WINDOWPOSCHANGED()                                                                   \
    FAB_WM_ENTRY(WM_WINDOWPOSCHANGED,                                                              \
                 FAB_HANDLER(void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanged);                 \
                 (pThis_->*pfn_)(reinterpret_cast<WINDOWPOS*>(call_.lParam)); return TRUE;)
// void OnGetMinMaxInfo(MINMAXINFO*)
#define ON_WM_GETMINMAXINFO()                                                                      \
    FAB_WM_ENTRY(WM_GETMINMAXINFO, FAB_HANDLER(void (ThisClass::*)(MINMAXINFO*), OnGetMinMaxInfo); \
                 (pThis_->*pfn_)(reinterpret_cast<MINMAXINFO*>(call_.lParam)); return TRUE;)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER()                                                                              \
    FAB_WM_ENTRY(WM_TIMER, FAB_HANDLER(void (ThisClass::*)(UINT_PTR), OnTimer);                    \
                 (pThis_->*pfn_)(static_cast<UINT_PTR>(call_.wParam)); return TRUE;)
// void OnSetFocus(CWnd* pOldWnd), void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_SETFOCUS()                                                                           \
    FAB_WM_ENTRY(WM_SETFOCUS, FAB_HANDLER(void (ThisClass::*)(CWnd*), OnSetFocus);                 \
                 (pThis_->*pfn_)(CWnd::FromHandle(reinterpret_cast<HWND>(call_.wParam)));          \
                 return TRUE;)
// For WM_KILLFOCUS wParam holds the window that gains the focus, the reverse of WM_SETFOCUS, where
// it holds the one that lost it. The handle can be null, so a handler must not rely on there being
// another window. It should not activate or show a window here, since the focus change is still in
// progress.
#define ON_WM_KILLFOCUS()                                                                          \
    FAB_WM_ENTRY(WM_KILLFOCUS, FAB_HANDLER(void (ThisClass::*)(CWnd*), OnKillFocus);               \
                 (pThis_->*pfn_)(CWnd::FromHandle(reinterpret_cast<HWND>(call_.wParam)));          \
                 return TRUE;)
// void OnCaptureChanged(CWnd* pWnd): pWnd gets the capture.
#define ON_WM_CAPTURECHANGED()                                                                     \
    FAB_WM_ENTRY(WM_CAPTURECHANGED, FAB_HANDLER(void (ThisClass::*)(CWnd*), OnCaptureChanged);     \
                 (pThis_->*pfn_)(CWnd::FromHandle(reinterpret_cast<HWND>(call_.lParam)));          \
                 return TRUE;)
// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE()                                                                           \
    FAB_WM_ENTRY(WM_ACTIVATE, FAB_HANDLER(void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate);     \
                 (pThis_->*pfn_)(LOWORD(call_.wParam),                                             \
                                 CWnd::FromHandle(reinterpret_cast<HWND>(call_.lParam)),           \
                                 HIWORD(call_.wParam));                                            \
                 return TRUE;)
// int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
#define ON_WM_MOUSEACTIVATE()                                                                      \
    FAB_WM_ENTRY(                                                                                  \
        WM_MOUSEACTIVATE, FAB_HANDLER(int (ThisClass::*)(CWnd*, UINT, UINT), OnMouseActivate);     \
        call_.lResult = (pThis_->*pfn_)(                                                           \
            CWnd::FromHandle(reinterpret_cast<HWND>(call_.wParam)),                                \
            static_cast<UINT>(static_cast<SHORT>(LOWORD(call_.lParam))), HIWORD(call_.lParam));    \
        return TRUE;)
// BOOL OnNcActivate(BOOL bActive)
#define ON_WM_NCACTIVATE()                                                                         \
    FAB_WM_ENTRY(WM_NCACTIVATE, FAB_HANDLER(BOOL (ThisClass::*)(BOOL), OnNcActivate);              \
                 call_.lResult = (pThis_->*pfn_)(static_cast<BOOL>(call_.wParam)); return TRUE;)
// void OnEnable(BOOL bEnable)
#define ON_WM_ENABLE()                                                                             \
    FAB_WM_ENTRY(WM_ENABLE, FAB_HANDLER(void (ThisClass::*)(BOOL), OnEnable);                      \
                 (pThis_->*pfn_)(static_cast<BOOL>(call_.wParam)); return TRUE;)
// void OnEndSession(BOOL bEnding): the session (or the program) ends.
#define ON_WM_ENDSESSION()                                                                         \
    FAB_WM_ENTRY(WM_ENDSESSION, FAB_HANDLER(void (ThisClass::*)(BOOL), OnEndSession);              \
                 (pThis_->*pfn_)(static_cast<BOOL>(call_.wParam)); return TRUE;)
// lParam packs x in the low word and y in the high word, each a signed 16-bit number: 0x0014000A
// stands for x 10, y 20. Coordinates can be negative while the window holds the capture and the
// mouse is left of or above the client area, so handlers must not treat them as unsigned.
#define ON_WM_MOUSEMOVE() FAB_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// void OnMouseHover(UINT nFlags, CPoint point), void OnMouseLeave(): after
// TrackMouseEvent.
#define ON_WM_MOUSEHOVER() FAB_WM_MOUSE(WM_MOUSEHOVER, OnMouseHover)
// The message carries no position, hence the form without arguments. Sending it ends the tracking
// that TrackMouseEvent started, so a window that wants the next leave must request tracking again,
// usually from OnMouseMove when the mouse comes back.
#define ON_WM_MOUSELEAVE() FAB_WM_VOID(WM_MOUSELEAVE, OnMouseLeave)
// nFlags carries the MK_ bits for buttons and modifier keys, with MK_LBUTTON set since the button
// is already down. A handler that starts a drag needs SetCapture, or the matching button-up goes
// to another window when the mouse is released outside this one.
#define ON_WM_LBUTTONDOWN() FAB_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
// MK_LBUTTON is no longer set in nFlags here, because the state is taken after the release. A
// handler that took the capture in OnLButtonDown should release it here, and should also cope with
// an up that had no down in this window.
#define ON_WM_LBUTTONUP() FAB_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
// Only windows whose class has CS_DBLCLKS receive this. It replaces the second button-down, so a
// double click arrives as down, up, double click, up; an action bound to OnLButtonDown runs once,
// not twice, unless this handler repeats it.
#define ON_WM_LBUTTONDBLCLK() FAB_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
// nFlags has MK_RBUTTON set. Context menus are better opened from OnContextMenu than from here,
// because that message also covers the keyboard.
#define ON_WM_RBUTTONDOWN() FAB_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
// DefWindowProc turns WM_RBUTTONUP into WM_CONTEXTMENU. Since the entry reports the message as
// handled, a handler that does not pass it on keeps OnContextMenu from being called for right
// clicks.
#define ON_WM_RBUTTONUP() FAB_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
// As with the left button, the window class needs CS_DBLCLKS, and this message takes the place of
// the second WM_RBUTTONDOWN. The up that follows it still arrives as WM_RBUTTONUP.
#define ON_WM_RBUTTONDBLCLK() FAB_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
// nFlags has MK_MBUTTON set. On most mice this button is the wheel pressed down; turning the wheel
// comes through ON_WM_MOUSEWHEEL, whose point is in screen and not in client coordinates.
#define ON_WM_MBUTTONDOWN() FAB_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
// MK_MBUTTON is already clear in nFlags, while bits for other buttons still held remain set.
// Panning begun in OnMButtonDown ends here if the window kept the capture.
#define ON_WM_MBUTTONUP() FAB_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// Needs CS_DBLCLKS on the window class too. Without that style the second press comes as another
// WM_MBUTTONDOWN.
#define ON_WM_MBUTTONDBLCLK() FAB_WM_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
// void OnDropFiles(HDROP hDropInfo): the handler frees the drop (DragFinish).
#define ON_WM_DROPFILES()                                                                          \
    FAB_WM_ENTRY(WM_DROPFILES, FAB_HANDLER(void (ThisClass::*)(HDROP), OnDropFiles);               \
                 (pThis_->*pfn_)(reinterpret_cast<HDROP>(call_.wParam)); return TRUE;)
// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt): pt in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                         \
    FAB_WM_ENTRY(                                                                                  \
        WM_MOUSEWHEEL, FAB_HANDLER(BOOL (ThisClass::*)(UINT, short, CPoint), OnMouseWheel);        \
        call_.lResult = (pThis_->*pfn_)(                                                           \
            LOWORD(call_.wParam), static_cast<short>(HIWORD(call_.wParam)), CPoint(call_.lParam)); \
        return TRUE;)
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR()                                                                          \
    FAB_WM_ENTRY(WM_SETCURSOR, FAB_HANDLER(BOOL (ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor);   \
                 call_.lResult =                                                                   \
                     (pThis_->*pfn_)(CWnd::FromHandle(reinterpret_cast<HWND>(call_.wParam)),       \
                                     static_cast<UINT>(static_cast<SHORT>(LOWORD(call_.lParam))),  \
                                     HIWORD(call_.lParam));                                        \
                 return TRUE;)
// void OnContextMenu(CWnd* pWnd, CPoint pos): pos in screen coordinates, (-1, -1) from the
// keyboard.
#define ON_WM_CONTEXTMENU()                                                                        \
    FAB_WM_ENTRY(WM_CONTEXTMENU, FAB_HANDLER(void (ThisClass::*)(CWnd*, CPoint), OnContextMenu);   \
                 (pThis_->*pfn_)(CWnd::FromHandle(reinterpret_cast<HWND>(call_.wParam)),           \
                                 CPoint(call_.lParam));                                            \
                 return TRUE;)
// nChar is a virtual-key code. lParam is split in two: the low word is the repeat count, the high
// word holds the scan code and state bits. A first press with lParam 0x001E0001 gives nRepCnt 1
// and nFlags 0x001E; while the key repeats, lParam 0x401E0001 gives nFlags 0x401E, where bit 14
// says that the key was already down.
#define ON_WM_KEYDOWN() FAB_WM_KEY(WM_KEYDOWN, OnKeyDown)
// On release the repeat count is 1 and bits 14 and 15 of nFlags are both set: lParam 0xC01E0001
// gives nFlags 0xC01E. The up goes to the window with the focus at that moment, which need not be
// the one that saw the key go down.
#define ON_WM_KEYUP() FAB_WM_KEY(WM_KEYUP, OnKeyUp)
// Here nChar is a character code, not a virtual key: the A key without Shift gives 0x41 in
// OnKeyDown and 0x61 in OnChar. TranslateMessage posts WM_CHAR from the key-down, so it follows
// OnKeyDown, and keys without a character, such as the arrows, do not produce it.
#define ON_WM_CHAR() FAB_WM_KEY(WM_CHAR, OnChar)
// Comes for F10 and for keys pressed with Alt held. Bit 29 of lParam, the Alt state, reaches the
// handler as bit 13 of nFlags, so 0x2000 tests for it. DefWindowProc implements Alt+F4 and the
// menu keys from this message, so unhandled keys must be passed on.
#define ON_WM_SYSKEYDOWN() FAB_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// DefWindowProc opens the menu bar when Alt or F10 is released on its own. A handler that does not
// pass the message on disables this.
#define ON_WM_SYSKEYUP() FAB_WM_KEY(WM_SYSKEYUP, OnSysKeyUp)
// nChar is the character typed with Alt held. DefWindowProc uses it to find menu mnemonics, so a
// handler should keep only the characters it knows and pass on the rest, or Alt plus a letter no
// longer opens menus.
#define ON_WM_SYSCHAR() FAB_WM_KEY(WM_SYSCHAR, OnSysChar)
// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                                         \
    FAB_WM_ENTRY(WM_SYSCOMMAND, FAB_HANDLER(void (ThisClass::*)(UINT, LPARAM), OnSysCommand);      \
                 (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), call_.lParam); return TRUE;)
// UINT OnGetDlgCode()
#define ON_WM_GETDLGCODE()                                                                         \
    FAB_WM_ENTRY(WM_GETDLGCODE, FAB_HANDLER(UINT (ThisClass::*)(), OnGetDlgCode);                  \
                 call_.lResult = static_cast<LRESULT>((pThis_->*pfn_)()); return TRUE;)
// void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp): with
// bCalcValidRects FALSE only rgrc[0] exists.
#define ON_WM_NCCALCSIZE()                                                                         \
    FAB_WM_ENTRY(WM_NCCALCSIZE,                                                                    \
                 FAB_HANDLER(void (ThisClass::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize);         \
                 (pThis_->*pfn_)(static_cast<BOOL>(call_.wParam),                                  \
                                 reinterpret_cast<NCCALCSIZE_PARAMS*>(call_.lParam));              \
                 return TRUE;)
// LRESULT OnNcHitTest(CPoint point): point in screen coordinates.
#define ON_WM_NCHITTEST()                                                                          \
    FAB_WM_ENTRY(WM_NCHITTEST, FAB_HANDLER(LRESULT (ThisClass::*)(CPoint), OnNcHitTest);           \
                 call_.lResult = (pThis_->*pfn_)(CPoint(call_.lParam)); return TRUE;)
// nHitTest is the answer WM_NCHITTEST gave for this point, such as HTCAPTION or HTCLOSE, so
// OnNcHitTest decides which area is reported here. The point must go through ScreenToClient before
// it is compared with client rectangles.
#define ON_WM_NCMOUSEMOVE() FAB_WM_NCMOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
// DefWindowProc starts moving, sizing and the caption buttons from this message. A handler that
// does not pass it on for HTCAPTION leaves a window that cannot be dragged by its title bar.
#define ON_WM_NCLBUTTONDOWN() FAB_WM_NCMOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
// Windows does not post this while a window has captured the mouse; the release then arrives as
// WM_LBUTTONUP with client coordinates. A handler that sets the capture in OnNcLButtonDown must
// therefore finish its work in OnLButtonUp.
#define ON_WM_NCLBUTTONUP() FAB_WM_NCMOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
// Unlike the client-area double clicks, this one does not depend on CS_DBLCLKS. Default processing
// maximizes or restores the window when nHitTest is HTCAPTION, so a handler that does not pass the
// message on removes that behaviour.
#define ON_WM_NCLBUTTONDBLCLK() FAB_WM_NCMOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
// The first argument is the hit-test code, not the MK_ flags of the client messages. A handler
// that depends on Ctrl or Shift has to ask GetKeyState.
#define ON_WM_NCRBUTTONDOWN() FAB_WM_NCMOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
// void OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
#define ON_WM_SETTINGCHANGE()                                                                      \
    FAB_WM_ENTRY(                                                                                  \
        WM_SETTINGCHANGE, FAB_HANDLER(void (ThisClass::*)(UINT, LPCTSTR), OnSettingChange);        \
        (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), reinterpret_cast<LPCTSTR>(call_.lParam)); \
        return TRUE;)
// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
#define ON_WM_INITMENUPOPUP()                                                                      \
    FAB_WM_ENTRY(WM_INITMENUPOPUP,                                                                 \
                 FAB_HANDLER(void (ThisClass::*)(CMenu*, UINT, BOOL), OnInitMenuPopup);            \
                 (pThis_->*pfn_)(AfxMenuFromHandle(reinterpret_cast<HMENU>(call_.wParam)),         \
                                 LOWORD(call_.lParam), HIWORD(call_.lParam));                      \
                 return TRUE;)
// void OnParentNotify(UINT message, LPARAM lParam)
#define ON_WM_PARENTNOTIFY()                                                                       \
    FAB_WM_ENTRY(WM_PARENTNOTIFY, FAB_HANDLER(void (ThisClass::*)(UINT, LPARAM), OnParentNotify);  \
                 (pThis_->*pfn_)(static_cast<UINT>(call_.wParam), call_.lParam); return TRUE;)
// nSBCode is the low word of wParam and nPos the high word. nPos has a meaning only for
// SB_THUMBPOSITION and SB_THUMBTRACK, and holds just 16 bits: position 70000 arrives as 4464.
// Handlers with longer ranges must read the position with GetScrollInfo. lParam is null when the
// window's own scroll bar sent the message, and holds the control's handle when a scroll bar
// control did.
#define ON_WM_HSCROLL() FAB_WM_SCROLL(WM_HSCROLL, OnHScroll)
// The split of wParam is the same as for OnHScroll, including the 16-bit limit on nPos. Vertical
// trackbars send this message to their parent as well, with their own handle in lParam, so the
// window behind pScrollBar is not necessarily a scroll bar; handlers should compare it with the
// control they expect.
#define ON_WM_VSCROLL() FAB_WM_SCROLL(WM_VSCROLL, OnVScroll)
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), for every
// WM_CTLCOLOR* message; nCtlColor is CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...
#define ON_WM_CTLCOLOR()                                                                           \
    FAB_WM_ENTRY(WM_CTLCOLOR, FAB_HANDLER(HBRUSH (ThisClass::*)(CDC*, CWnd*, UINT), OnCtlColor);   \
                 call_.lResult = reinterpret_cast<LRESULT>((pThis_->*pfn_)(                        \
                     AfxDCFromHandle(reinterpret_cast<HDC>(call_.wParam)),                         \
                     CWnd::FromHandle(reinterpret_cast<HWND>(call_.lParam)), call_.nCode));        \
                 return TRUE;)
// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT), void OnMeasureItem(int, LPMEASUREITEMSTRUCT),
// int OnCompareItem(int, LPCOMPAREITEMSTRUCT), void OnDeleteItem(int, LPDELETEITEMSTRUCT)
#define ON_WM_DRAWITEM()                                                                           \
    FAB_WM_ENTRY(WM_DRAWITEM, FAB_HANDLER(void (ThisClass::*)(int, LPDRAWITEMSTRUCT), OnDrawItem); \
                 (pThis_->*pfn_)(static_cast<int>(call_.wParam),                                   \
                                 reinterpret_cast<LPDRAWITEMSTRUCT>(call_.lParam));                \
                 call_.lResult = TRUE; return TRUE;)
// The handler answers by writing itemWidth and itemHeight into the structure the sender owns, so
// it must not keep the pointer. lResult is set to TRUE after the call because the handler returns
// nothing and the sender expects TRUE for a processed message. Controls created from a dialog
// template can send this before WM_INITDIALOG, so it must not rely on members set up there.
#define ON_WM_MEASUREITEM()                                                                        \
    FAB_WM_ENTRY(WM_MEASUREITEM,                                                                   \
                 FAB_HANDLER(void (ThisClass::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem);        \
                 (pThis_->*pfn_)(static_cast<int>(call_.wParam),                                   \
                                 reinterpret_cast<LPMEASUREITEMSTRUCT>(call_.lParam));             \
                 call_.lResult = TRUE; return TRUE;)
// The int result is the answer itself: -1 when the first item sorts before the second, 0 when they
// are equal, 1 when it sorts after. The assignment to lResult keeps the sign, so -1 stays -1 in
// 64-bit builds. Sorted owner-drawn lists ask this repeatedly while inserting, so the order must
// be consistent between calls.
#define ON_WM_COMPAREITEM()                                                                        \
    FAB_WM_ENTRY(                                                                                  \
        WM_COMPAREITEM, FAB_HANDLER(int (ThisClass::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem);  \
        call_.lResult = (pThis_->*pfn_)(static_cast<int>(call_.wParam),                            \
                                        reinterpret_cast<LPCOMPAREITEMSTRUCT>(call_.lParam));      \
        return TRUE;)
// Sent for items removed from an owner-drawn list or combo box, also when the whole list is
// emptied or destroyed. It is the place to free memory that itemData refers to. The structure is
// valid only during the call, and TRUE is reported as the result whatever the handler did.
#define ON_WM_DELETEITEM()                                                                         \
    FAB_WM_ENTRY(WM_DELETEITEM,                                                                    \
                 FAB_HANDLER(void (ThisClass::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem);          \
                 (pThis_->*pfn_)(static_cast<int>(call_.wParam),                                   \
                                 reinterpret_cast<LPDELETEITEMSTRUCT>(call_.lParam));              \
                 call_.lResult = TRUE; return TRUE;)

// LRESULT memberFxn(WPARAM, LPARAM) for any message.
#define ON_MESSAGE(message, memberFxn)                                                             \
    FAB_WM_ENTRY(message, FAB_HANDLER(LRESULT (ThisClass::*)(WPARAM, LPARAM), memberFxn);          \
                 call_.lResult = (pThis_->*pfn_)(call_.wParam, call_.lParam); return TRUE;)
// The same for a message number kept in nMessageVariable (from
// RegisterWindowMessage); the variable is read at each lookup.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                         \
    FAB_MSGMAP_ENTRY(AfxEntryKind::Message, 0, 0, 0, 0, &(nMessageVariable),                       \
                     FAB_HANDLER(LRESULT (ThisClass::*)(WPARAM, LPARAM), memberFxn);               \
                     call_.lResult = (pThis_->*pfn_)(call_.wParam, call_.lParam); return TRUE;)

// Control notifications through WM_COMMAND: void memberFxn() for one
// control, void memberFxn(UINT nID) for a range of controls.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    FAB_COMMAND_ENTRY(static_cast<WORD>(wNotifyCode), (id), (id),                                  \
                      FAB_HANDLER(void (ThisClass::*)(), memberFxn);                               \
                      (pThis_->*pfn_)(); return TRUE;)
// Both ends belong to the range, just as ON_CONTROL describes a single control by giving the same
// id twice. With id 100 and idLast 102, a notification from control 101 calls the handler with nID
// 101. The handler needs nID because one function serves every control in the range. The entry
// returns TRUE, so the notification stops here.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                       \
    FAB_COMMAND_ENTRY(static_cast<WORD>(wNotifyCode), (id), (idLast),                              \
                      FAB_HANDLER(void (ThisClass::*)(UINT), memberFxn);                           \
                      (pThis_->*pfn_)(call_.nID); return TRUE;)

// Common body of the WM_NOTIFY entries, direct and reflected; the message argument keeps the two
// kinds apart. Notification codes are negative numbers held as unsigned, and the casts keep their
// low 16 bits: NM_CLICK is -2, or 0xFFFFFFFE, and is stored as 0xFFFE. pNotify_ is declared ahead
// of the given statements so that they can use it. The cast from pExtra is not checked at run
// time, so whoever dispatches such an entry must have put an AFX_NOTIFY there.
#define FAB_NOTIFY_ENTRY(message, wNotifyCode, id, idLast, ...)                                    \
    FAB_MSGMAP_ENTRY(AfxEntryKind::Command, (message),                                             \
                     static_cast<WORD>(static_cast<int>(wNotifyCode)), (id), (idLast), nullptr,    \
                     AFX_NOTIFY* pNotify_ = static_cast<AFX_NOTIFY*>(call_.pExtra);                \
                     __VA_ARGS__)

// WM_NOTIFY from a control: void memberFxn(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    FAB_NOTIFY_ENTRY(WM_NOTIFY, wNotifyCode, (id), (id),                                           \
                     FAB_HANDLER(void (ThisClass::*)(NMHDR*, LRESULT*), memberFxn);                \
                     (pThis_->*pfn_)(pNotify_->pNMHDR, pNotify_->pResult); return TRUE;)
// void memberFxn(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
    FAB_NOTIFY_ENTRY(WM_NOTIFY, wNotifyCode, (id), (idLast),                                       \
                     FAB_HANDLER(void (ThisClass::*)(UINT, NMHDR*, LRESULT*), memberFxn);          \
                     (pThis_->*pfn_)(call_.nID, pNotify_->pNMHDR, pNotify_->pResult);              \
                     return TRUE;)
// BOOL memberFxn(UINT nID, NMHDR* pNMHDR, LRESULT* pResult): FALSE lets the
// notification go on to the next target.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                   \
    FAB_NOTIFY_ENTRY(WM_NOTIFY, wNotifyCode, (id), (id),                                           \
                     FAB_HANDLER(BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*), memberFxn);          \
                     return (pThis_->*pfn_)(call_.nID, pNotify_->pNMHDR, pNotify_->pResult);)
// Combines the id range with an answer from the handler, whose return value becomes that of the
// entry. For a range from 200 to 209, a handler can return TRUE for 203 and FALSE for 205, and
// only the latter goes on. The value for the control travels separately through *pResult: the
// adapter does not set lResult, so the handler must write *pResult before it returns TRUE if the
// control reads an answer.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                     \
    FAB_NOTIFY_ENTRY(WM_NOTIFY, wNotifyCode, (id), (idLast),                                       \
                     FAB_HANDLER(BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*), memberFxn);          \
                     return (pThis_->*pfn_)(call_.nID, pNotify_->pNMHDR, pNotify_->pResult);)

// Reflection: the control's own handlers for what it sent its parent. A
// reflected notification does not reach the parent, except through the _EX
// forms when their handler returns FALSE.
// void memberFxn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                  \
    FAB_NOTIFY_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                               \
                     FAB_HANDLER(void(ThisClass::*)(NMHDR*, LRESULT*), memberFxn);                 \
                     (pThis_->*pfn_)(pNotify_->pNMHDR, pNotify_->pResult); return TRUE;)
// BOOL memberFxn(NMHDR* pNMHDR, LRESULT* pResult)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                               \
    FAB_NOTIFY_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                               \
                     FAB_HANDLER(BOOL(ThisClass::*)(NMHDR*, LRESULT*), memberFxn);                 \
                     return (pThis_->*pfn_)(pNotify_->pNMHDR, pNotify_->pResult);)
// void memberFxn()
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                 \
    FAB_MSGMAP_ENTRY(AfxEntryKind::Command, WM_REFLECT_BASE + WM_COMMAND,                          \
                     static_cast<WORD>(wNotifyCode), 0, 0, nullptr,                                \
                     FAB_HANDLER(void(ThisClass::*)(), memberFxn);                                 \
                     (pThis_->*pfn_)(); return TRUE;)
// BOOL memberFxn()
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                              \
    FAB_MSGMAP_ENTRY(AfxEntryKind::Command, WM_REFLECT_BASE + WM_COMMAND,                          \
                     static_cast<WORD>(wNotifyCode), 0, 0, nullptr,                                \
                     FAB_HANDLER(BOOL(ThisClass::*)(), memberFxn);                                 \
                     return (pThis_->*pfn_)();)
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): a null brush leaves the
// colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    FAB_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR,                                                    \
                 FAB_HANDLER(HBRUSH(ThisClass::*)(CDC*, UINT), CtlColor);                          \
                 const AFX_CTLCOLOR* pCtl_ = reinterpret_cast<const AFX_CTLCOLOR*>(call_.lParam);  \
                 HBRUSH hbr_ = (pThis_->*pfn_)(AfxDCFromHandle(pCtl_->hDC), pCtl_->nCtlType);      \
                 call_.lResult = reinterpret_cast<LRESULT>(hbr_); return hbr_ != nullptr;)
