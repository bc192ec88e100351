// The program's resources: the compiled resource sets (menus, dialog
// templates, accelerator tables, tool bars, version blocks, data), found by
// type and name and read in the binary layouts the resource compiler writes
// (platform/win/res/tools/ResourceCompiler.h), and the string table.
//
// A set registers through the function the build generates for it, which
// each program's main and each test calls (never a static initialiser:
// the linker may drop those from a static library). Registering again
// replaces what has the same type and name.
//
// There is one module: the instance and resource handles are one fixed
// value, and the look-ups accept any module handle. A name is a number
// (MAKEINTRESOURCE), "#105" for the number 105, or a text compared without
// regard to case; types likewise. Pictures (BITMAP, ICON, CURSOR and tool-bar
// bitmaps) go to the picture registry and load through LoadImage, LoadBitmap,
// LoadIcon and LoadCursor, not through FindResource; string tables fill the
// table behind CString::LoadString and LoadString.
//
// A menu template's bytes:
//     HRSRC hRes = FindResource(hInst, MAKEINTRESOURCE(nID), RT_MENU);
//     const void* p = LockResource(LoadResource(hInst, hRes));
//     DWORD n = SizeofResource(hInst, hRes);
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/win/wm/WinTypes.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

DECLARE_FAB_HANDLE(HRSRC);

// One compiled resource, as a generated registration function passes it.
// The bytes are the generated file's static data and are not copied.
struct AFX_RESOURCE_ENTRY
{
    WORD wType;          // the type number, or 0 with pszType
    const char* pszType; // a custom type's name, or null
    WORD wId;            // the resource number, or 0 with pszName
    const char* pszName; // the resource's name, or null
    const BYTE* pData;
    size_t nSize;
};

struct AFX_STRING_ENTRY
{
    UINT nID;
    const char* pszText; // UTF-8
};

// Registers a compiled set (the generated functions call this).
void AfxRegisterResources(const AFX_RESOURCE_ENTRY* pEntries, size_t nEntries,
                          const AFX_STRING_ENTRY* pStrings, size_t nStrings);

// The program's module, which holds every resource.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module holding the resource: always the program's.
HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType);

// The resource of that type and name; null when there is none.
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// The resource's data; null for a handle FindResource did not give. The
// data is read-only and lives as long as the program.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
// The resource's size in bytes; 0 for a bad handle.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Whether p is where a registered resource's data starts (what
// LockResource gives).
BOOL AfxIsResourceData(LPCVOID p);

// Copies string uID into the buffer, cut to cchBufferMax - 1 bytes without
// splitting a character, and ends it with 0. Returns the bytes copied
// (without the 0); 0 when there is no such string or no room.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

// The path of the program's executable, cut to nSize - 1 bytes and ended
// with 0. Returns its length, or nSize when it was cut; 0 on failure.
DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
