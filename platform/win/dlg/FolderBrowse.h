// The folder browser (SHBrowseForFolder): a tree of folders from the home
// folder and the file system's root, the caller's callback told when the
// dialog is ready and when the selection changes, and the chosen folder
// returned as an item list that SHGetPathFromIDList reads and the caller
// frees with the shell's allocator (CoTaskMemFree, or SHGetMalloc's Free).
#pragma once

#include "platform/win/dlg/CommDlg.h"
#include "platform/win/dlg/ShellFileInfo.h"

#include <cstddef>

// An item list: here, one folder's path. Callers only pass it on.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = LPITEMIDLIST;
using PCIDLIST_ABSOLUTE = LPCITEMIDLIST;

// BROWSEINFO::ulFlags
#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040

// Messages to the callback.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILED 3
// Messages from the callback to the dialog.
#define BFFM_SETSTATUSTEXT (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTION (WM_USER + 103) // wParam TRUE: lParam is a path, else an item list
#define BFFM_SETOKTEXT (WM_USER + 105)
#define BFFM_SETEXPANDED (WM_USER + 106)

// The folder tree's id in the dialog.
#define IDC_BROWSE_TREE 14145
#define IDC_BROWSE_TITLE 14146
#define IDC_BROWSE_STATUS 14147

using BFFCALLBACK = int (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct tagBROWSEINFOA
{
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot; // null: the home folder and the root
    LPSTR pszDisplayName;       // MAX_PATH characters: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using BROWSEINFO = tagBROWSEINFOA;
using LPBROWSEINFO = BROWSEINFO*;

// Runs the browser; the chosen folder, or null on cancel.
PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO lpbi);
// Copies the folder's path (MAX_PATH characters at most); FALSE for a null
// or foreign list, or a path that does not fit.
BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
// A new item list for the path (the caller frees it).
PIDLIST_ABSOLUTE ILCreateFromPath(LPCSTR pszPath);
void ILFree(PIDLIST_ABSOLUTE pidl);

// The shell's allocator.
void* CoTaskMemAlloc(size_t cb);
void CoTaskMemFree(void* pv);
struct IMalloc
{
    virtual void* Alloc(size_t cb) = 0;
    virtual void Free(void* pv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IMalloc() = default;
};
HRESULT SHGetMalloc(IMalloc** ppMalloc);
