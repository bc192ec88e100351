// The common dialogs' shared part: the records callers fill (OPENFILENAME,
// CHOOSECOLOR, CHOOSEFONT), their flags, the extended error of the last
// common dialog, and CCommonDialog, the base of the class-library dialogs.
//
// Every common dialog is a CDialog built in memory and run through the one
// modal-dialog point (DialogRun.h), so tests drive it like any dialog; its
// texts go through the framework's translator.
#pragma once

#include "platform/base/MessageBox.h"
#include "platform/win/dlg/Dialog.h"
#include "platform/win/gdi/Font.h"

#include <string>

// CommDlgExtendedError codes.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_FINDRESFAILURE 0x0006
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// The extended error of the last common dialog: 0 after success or the
// user's cancel.
DWORD CommDlgExtendedError();
// Sets it (the dialogs call this as they end).
void AfxSetCommDlgExtendedError(DWORD dwError);

// Ends the modal dialog that owns hDlg's window (the child dialog of a
// common dialog calls this on its parent).
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// A framework text through the installed translator.
CString AfxCommDlgText(const char* pszText);

// Checks a record's size: FALSE, with CDERR_STRUCTSIZE as the extended
// error, for a null record or another size; otherwise clears the error.
BOOL AfxCheckCommDlgStruct(const void* pRecord, DWORD dwSize, size_t nExpected);

// Builds a dialog template with no items in memory: the common dialogs
// create their controls themselves.
std::vector<BYTE> AfxBuildEmptyDialogTemplate(DWORD style, short cx, short cy);

class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    // Runs the dialog built from an empty template of that style and size
    // (dialog units); the derived class makes its controls in OnInitDialog.
    INT_PTR RunBuilt(DWORD style, short cx, short cy);
    // Makes a child control with the dialog's font; null when it fails.
    // Sizes the window so that its client area is cx x cy pixels.
    void SetClientSize(int cx, int cy);
    // Cancel, then the default OK button, at the bottom right of a client
    // area cx x cy.
    void AddOkCancel(int cx, int cy);
    HWND AddControl(LPCTSTR lpszClass, LPCTSTR lpszText, DWORD dwStyle, const RECT& rc, int nID,
                    DWORD dwExStyle = 0);

private:
    std::vector<BYTE> m_template;
};
