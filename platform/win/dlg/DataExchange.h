// Data exchange between a dialog's (or form's) members and its controls:
// UpdateData runs the window's DoDataExchange with a CDataExchange, and
// each DDX_ routine moves one value - to the control when loading, from it
// when saving. A text that does not read as the member's type shows the
// framework's message ("Please enter an integer.", "Please enter a
// positive integer.", "Please enter a number."), translated, through the
// message-box point, puts the focus on the control with its text selected
// and fails the exchange: UpdateData returns FALSE, and the members
// exchanged before that control keep their new values.
#pragma once

#include "platform/base/Exceptions.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/Time.h"
#include "platform/win/framework/Wnd.h"

// Thrown by CDataExchange::Fail; ends the exchange.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
};
[[noreturn]] void AfxThrowUserException();

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members
    CWnd* m_pDlgWnd;

    // The control of that id, remembered as the one a failure concerns;
    // throws (after an error box) when the window has no such control.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last prepared control and ends the exchange.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Installs the exchange that CWnd::UpdateData runs (CDialog does it).
void AfxInstallDataExchange();

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// UINT is DWORD here: one routine serves both.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// A check box or radio button's state (BST_UNCHECKED, BST_CHECKED,
// BST_INDETERMINATE).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Subclasses the control into rControl the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A combo box's selected index (-1: none).
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// A combo box's text; loading selects the first item starting with it
// (a drop-down keeps the text in its edit when none does).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// A date picker's date. Saving: a date, or for COleDateTime status null
// when the picker shows none (a CTime keeps its value then). Loading: a
// value that is not valid shows no date.
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);

// Validation after the DDX_Text of the same control: while saving, a value
// outside [nMin, nMax] shows "Please enter an integer between %d and %d."
// (the sentence translated) and fails the exchange on that control.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int nMin, int nMax);
