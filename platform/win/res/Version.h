// The version information of the program's own file: its VERSIONINFO
// resource, read through GetFileVersionInfoSize, GetFileVersionInfo and
// VerQueryValue as a program reads any file's version.
//
// Only the running program's file has version information here (the
// executable's path, however it is written); any other file has none.
#pragma once

#include "platform/win/wm/WinTypes.h"

#define VS_VERSION_INFO 1
#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FF_DEBUG 0x00000001L
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_APP 0x00000001L

struct VS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

using LPDWORD = DWORD*;
using PUINT = UINT*;

// The buffer size GetFileVersionInfo needs for the file, or 0 when it has
// no version information. *lpdwHandle is set to 0.
DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
// Fills lpData (dwLen bytes, at least GetFileVersionInfoSize's answer) with
// the file's version block. FALSE when the file has none or the buffer is
// too small.
BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// A value of the block GetFileVersionInfo filled, by its path: "\" gives the
// VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language and code-page
// words, "\StringFileInfo\080404b0\FileVersion" a text. Keys compare without
// regard to case. A text comes back as UTF-8 inside the buffer, with
// *puLen its length in bytes counting the ending 0; other values give their
// size in bytes; a block without a value gives length 0. FALSE when the
// path names nothing, and for a text when pBlock is not a buffer from
// GetFileVersionInfo (the version resource itself has no room for texts).
BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
