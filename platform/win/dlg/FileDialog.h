// The open and save file dialogs: OPENFILENAME, GetOpenFileName,
// GetSaveFileName and CFileDialog.
//
// The dialog has the layout of a Linux desktop: a path bar of folder
// buttons on top, the places (home, the program's folders, recent folders)
// on the left, the file list (name, size, date; folders first; sorted by a
// click on a heading) beside them, the name box and the file types below,
// then the caller's child template, and Cancel and the action button at
// the bottom right. Names are UTF-8 and paths use "/".
//
// Explorer-style behaviour callers rely on: the CFileDialog object is a
// child dialog of the common dialog (made from the caller's template with
// OFN_ENABLETEMPLATE, else an empty one), gets the CDN_* notifications as
// WM_NOTIFY (OFNOTIFY) and asks its parent with the CDM_* messages; the
// standard controls have their usual ids so callers can move and hide them.
//
// Typing a folder (relative or absolute) into the name box and pressing
// Enter opens it; a chosen symbolic link is returned as its target unless
// OFN_NODEREFERENCELINKS is set. The overwrite question and the refusal of
// a missing file go through the message-box point.
#pragma once

#include "platform/win/ctrl/CommonControls.h"
#include "platform/win/dlg/CommDlg.h"
#include "platform/win/dlg/ShellFileInfo.h"

#include <cstddef>
#include <string>
#include <vector>

// OPENFILENAME::Flags
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000
// OPENFILENAME::FlagsEx
#define OFN_EX_NOPLACESBAR 0x00000001

// The notifications the child dialog gets (OFNOTIFY).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_SHAREVIOLATION (CDN_FIRST - 0x0003)
#define CDN_HELP (CDN_FIRST - 0x0004)
#define CDN_FILEOK (CDN_FIRST - 0x0005)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

// The messages the child sends to the common dialog. CDM_GETSPEC,
// CDM_GETFILEPATH and CDM_GETFOLDERPATH copy as much as fits into the
// buffer (wParam characters at lParam) and return the size the whole text
// needs with its 0; a negative result is an error.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)
#define CDM_HIDECONTROL (CDM_FIRST + 0x0005)
#define CDM_SETDEFEXT (CDM_FIRST + 0x0006)

// The ids of the standard controls.
#define chx1 1040
#define stc2 1089 // "Files of type" label
#define stc3 1090 // "File name" label
#define stc4 1091 // path bar label
#define lst2 1121 // the file list
#define cmb1 1136 // file types
#define cmb13 1148
#define edt1 1152                // the file name box
#define ctl1 1184                // the places
#define IDC_FILEDLG_PATHBAR 1300 // the path bar's first button; the others follow

struct tagOFNA;
using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct tagOFNA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance; // with OFN_ENABLETEMPLATEHANDLE: the child template itself
    LPCSTR lpstrFilter;  // pairs of 0-ended texts, ending with an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    // The full size only (callers that pass the older size end here).
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using OPENFILENAME = tagOFNA;
using LPOPENFILENAME = OPENFILENAME*;
#define OPENFILENAME_SIZE_VERSION_400 offsetof(OPENFILENAME, pvReserved)

struct tagOFNOTIFYA
{
    NMHDR hdr;
    LPOPENFILENAME lpOFN;
    LPSTR pszFile;
};
using OFNOTIFY = tagOFNOTIFYA;
using LPOFNOTIFY = OFNOTIFY*;

// The dialogs themselves: FALSE on cancel or error (CommDlgExtendedError).
BOOL GetOpenFileName(LPOPENFILENAME lpofn);
BOOL GetSaveFileName(LPOPENFILENAME lpofn);

class CFileDialogBox;

class CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter holds "|"-separated pairs (description, patterns split by
    // ";"), ending with "||". dwSize picks the OPENFILENAME size: 0 for the
    // full one, or OPENFILENAME_SIZE_VERSION_400.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                         LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr,
                         DWORD dwSize = 0);
    ~CFileDialog() override;

    // IDOK or IDCANCEL (also when the dialog failed: CommDlgExtendedError).
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // The chosen paths: a single one, or the folder and each name of a
    // multiple selection.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // While the dialog runs (through its parent, the common dialog).
    CString GetFolderPath() const;
    void SetControlText(int nID, LPCTSTR lpsz);
    void HideControl(int nID);
    void SetDefExt(LPCSTR lpsz);

    OPENFILENAME m_ofn{};
    BOOL m_bOpenFileDialog;

protected:
    // A nonzero answer keeps the dialog open.
    virtual BOOL OnFileNameOK();
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CFileDialogBox;
    char m_szFileName[MAX_PATH]{};
    char m_szFileTitle[64]{};
    std::vector<BYTE> m_childTemplate;
    std::string m_filter; // the filter with 0 characters in place of "|"
};
