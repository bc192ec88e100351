// File-type information the shell gives: the small icon of a file by its
// type, its type name and display name (SHGetFileInfo). One table of types
// serves the callers and the file dialog's list; its icons live in one
// process-wide image list (the "system image list") whose index is the
// iIcon the shell returns, so the same type always gets the same index.
#pragma once

#include "platform/win/image/Icon.h"
#include "platform/win/image/ImageList.h"

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

#define SHGFI_ICON 0x000000100
#define SHGFI_DISPLAYNAME 0x000000200
#define SHGFI_TYPENAME 0x000000400
#define SHGFI_ATTRIBUTES 0x000000800
#define SHGFI_SYSICONINDEX 0x000004000
#define SHGFI_LARGEICON 0x000000000
#define SHGFI_SMALLICON 0x000000001
#define SHGFI_USEFILEATTRIBUTES 0x000000010

struct tagSHFILEINFOA
{
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    char szDisplayName[MAX_PATH]; // UTF-8
    char szTypeName[80];          // UTF-8
};
using SHFILEINFO = tagSHFILEINFOA;

// Fills psfi as uFlags ask. With SHGFI_USEFILEATTRIBUTES the path need not
// exist: its name and dwFileAttributes (FILE_ATTRIBUTE_DIRECTORY for a
// folder) decide the type; otherwise the file is looked at, and a missing
// one fails (0). With SHGFI_SYSICONINDEX the result is the system image
// list (small icons) and iIcon the type's index in it; otherwise nonzero
// on success. SHGFI_ICON hands over a new icon the caller destroys.
DWORD_PTR SHGetFileInfo(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFO* psfi, UINT cbFileInfo,
                        UINT uFlags);

// The system image list: one 16 x 16 icon per file type, never destroyed
// by its users.
HIMAGELIST AfxGetSystemImageList();
// The type's index in the system image list (folders have their own).
int AfxGetFileTypeIcon(const char* pszName, bool bFolder);
// The type name shown for a file of that name ("Folder" for folders),
// through the translator.
CString AfxGetFileTypeName(const char* pszName, bool bFolder);
