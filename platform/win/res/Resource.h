// Finding the program's resources: FindResource, LoadResource and
// LockResource, as LoadMenu uses them. Resource types are numbers passed
// as names (MAKEINTRESOURCE).
#pragma once

#include "platform/base/GlobalMemory.h"
#include "platform/win/wm/WinTypes.h"

DECLARE_FAB_HANDLE(HRSRC);

#define RT_MENU MAKEINTRESOURCE(4)

// The resource of the type and name; null when there is none.
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// A handle to the resource's bytes; null for a null resource.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// The resource's bytes, valid for the program's life.
LPVOID LockResource(HGLOBAL hResData);
