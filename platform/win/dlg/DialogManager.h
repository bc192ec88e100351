// The dialog manager: the dialog window class ("#32770"), dialogs made from
// templates with their controls, and the keyboard interface of dialogs and
// of every window that holds controls the same way (IsDialogMessage).
//
// A dialog window is made hidden with its font, then its controls in the
// template's order (the z-order and the tab order) with that font; it then
// gets WM_INITDIALOG (wParam: the first tab stop); a TRUE answer puts the
// focus on that control. Then, with WS_VISIBLE, it is shown.
//
// Keyboard (IsDialogMessage): Tab and Shift+Tab move over the WS_TABSTOP
// controls, the arrows inside a group (a control with WS_GROUP starts one;
// an auto radio button is clicked as it gets the focus), Enter presses the
// focused push button or else the default one (DM_GETDEFID, else IDOK), Esc
// sends IDCANCEL, and a letter after '&' in a control's text (with Alt, or
// alone when the focused control takes no characters) activates it - a
// static's or group box's moves to the next control. The focused control
// keeps each key it asks for through WM_GETDLGCODE. Controls inside a child
// window with WS_EX_CONTROLPARENT (a child dialog) take part as if they
// were the dialog's own.
//
// A dialog remembers its focused control when it is deactivated and gives
// the focus back when it is activated again. Among push buttons the default
// mark follows the focus; elsewhere it stays on the default button.
#pragma once

#include "platform/win/dlg/DialogTemplate.h"
#include "platform/win/wm/WinTypes.h"

class CWnd;

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// HIWORD of a DM_GETDEFID answer that holds an id.
#define DC_HASDEFID 0x534B

// Registers the dialog window class ("#32770") and the standard controls,
// once; windows of the class made without a template (the tool bar's
// customize dialog) need it before any dialog has been made.
void AfxRegisterDialogClass();

// Makes the dialog window of a template, with its controls, but does not
// initialise or show it (AfxInitDialogWindow does). With pWnd the window is
// made through pWnd->CreateEx and attached to it. hWndParent is the parent
// of a child dialog (WS_CHILD or DS_CONTROL), else the owner. Null when the
// window or, without DS_NOFAILCREATE, one of its controls cannot be made.
HWND AfxCreateDialogWindow(const AfxDialogTemplate& tmpl, HWND hWndParent, CWnd* pWnd);
// Sends WM_INITDIALOG with lInitParam, applies the focus rule and, with
// bShow (the template's WS_VISIBLE), shows the dialog. FALSE when the
// dialog no longer exists after it.
BOOL AfxInitDialogWindow(HWND hDlg, LPARAM lInitParam, BOOL bShow);

// The default processing of dialog windows (the class's procedure).
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
// The next (or previous) enabled, visible WS_TABSTOP control after hCtl,
// wrapping; the first (or last) for a null hCtl; hCtl when there is none.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) enabled, visible control of hCtl's group,
// wrapping inside the group; hCtl when there is none.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// Puts the focus on a control as the dialog manager does: an edit's text
// is selected (DLGC_HASSETSEL) and the default mark follows.
void AfxDlgSetFocus(HWND hDlg, HWND hCtl);

// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// The user-interface font's units: LOWORD the width, HIWORD the height.
LONG GetDialogBaseUnits();
