// Picture resources: the bitmaps, icons and cursors of the program, kept as
// the bytes of their image files (BMP, PNG, ICO, ...) under a numeric id or
// a name, and the loaders that make bitmaps and icons of them (LoadImage,
// LoadBitmap, LoadIcon).
//
// The program's picture files are registered at start-up by the resource
// sets the build generates from the resources folder (AfxRegisterResources
// hands BITMAP, ICON and CURSOR resources here); tests may register their
// own. A
// resource name compares without regard to case, and "#105" names id 105.
// There is one module, so the instance handle of the loaders is ignored.
// Linking the registry installs the loaders that LoadCursor (for the
// program's cursors) and CBitmap::LoadBitmap use.
#pragma once

#include "platform/win/gdi/GdiObjects.h"

#include <vector>

using HANDLE = void*;

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// Registers (or replaces) the image file bytes of a resource; the bytes are
// copied. nType is IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR: each kind has
// its own ids, as resource types do.
void RegisterImageResource(UINT nType, LPCSTR lpszName, const BYTE* pData, size_t nSize);
// The registered bytes, or null.
const std::vector<BYTE>* FindImageResource(UINT nType, LPCSTR lpszName);
// Forgets every registered picture (tests).
void ClearImageResources();

// Loads a bitmap, icon or cursor from a resource or, with LR_LOADFROMFILE,
// from the file named by lpszName. A bitmap is stretched to cx x cy when
// both are given. An icon is taken at cx x cy (its best image, scaled when
// the file has no image of that size); 0 takes the system icon size with
// LR_DEFAULTSIZE, else the icon's own. With LR_SHARED the same handle comes
// back for the same request and is never destroyed. Null when the resource
// or file is missing or is not a picture.
HANDLE LoadImage(HINSTANCE hInst, LPCSTR lpszName, UINT uType, int cx, int cy, UINT fuLoad);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);
// The icon resource at the system icon size, shared.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
