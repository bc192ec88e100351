// CFindReplaceDialog: the modeless Find dialog, for find only. It tells its
// owner with the registered message FINDMSGSTRING (wParam 0, lParam the
// dialog's FINDREPLACE): FR_FINDNEXT with the text and the options when
// Find Next is pressed (the dialog stays open), FR_DIALOGTERM when it
// closes. Direction buttons follow FR_DOWN and are disabled with
// FR_NOUPDOWN; the boxes follow FR_MATCHCASE and FR_WHOLEWORD. Find Next is
// enabled while there is text to find, or always for an owner that takes an
// empty text as "show everything again" (AllowEmptyFind).
//
// The object is made with new and deletes itself once its window is gone.
// The window goes with its owner: when the owner, or a window that holds
// it, is destroyed first, the dialog is destroyed before it and the owner
// still gets FR_DIALOGTERM, so a holder can forget its pointer.
#pragma once

#include "platform/win/dlg/Dialog.h"

#define FR_DOWN 0x00000001
#define FR_WHOLEWORD 0x00000002
#define FR_MATCHCASE 0x00000004
#define FR_FINDNEXT 0x00000008
#define FR_REPLACE 0x00000010
#define FR_REPLACEALL 0x00000020
#define FR_DIALOGTERM 0x00000040
#define FR_NOUPDOWN 0x00000400
#define FR_NOMATCHCASE 0x00000800
#define FR_NOWHOLEWORD 0x00001000

#define FINDMSGSTRING "commdlg_FindReplace"

struct FINDREPLACE
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPSTR lpstrFindWhat;
    LPSTR lpstrReplaceWith;
    WORD wFindWhatLen;
    WORD wReplaceWithLen;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
using LPFINDREPLACE = FINDREPLACE*;

// The dialog's controls.
#define IDC_FINDWHAT 1152
#define IDC_FINDWHOLEWORD 1040
#define IDC_FINDMATCHCASE 1041
#define IDC_FINDDIRECTION 1072
#define IDC_FINDUP 1056
#define IDC_FINDDOWN 1057

class CFindReplaceDialog : public CDialog
{
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    CFindReplaceDialog();
    ~CFindReplaceDialog() override;

    // Makes the dialog (hidden; the caller shows it). bFindDialogOnly must
    // be TRUE: the replace form is not built. The owner (pParentWnd, else
    // the main window) gets the notifications.
    BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr,
                DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);

    // The dialog a FINDMSGSTRING came from; null when it is none of them.
    static CFindReplaceDialog* GetNotifier(LPARAM lParam);

    // Find Next also with an empty text (a list's find that clears its
    // filter).
    void AllowEmptyFind(BOOL bAllow);

    CString GetFindString() const;
    BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
    BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
    BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
    BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
    BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

    FINDREPLACE m_fr{};

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void Tell(DWORD dwNotification);

    BOOL CanFind(int nTextLength) const { return nTextLength > 0 || m_bAllowEmpty; }

    char m_szFindWhat[128] = {};
    char m_szReplaceWith[128] = {};
    BOOL m_bAllowEmpty = FALSE;
};
