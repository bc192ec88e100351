// Movable memory blocks behind HGLOBAL handles, as the clipboard and the
// shared memory files pass them around: a block is allocated with a size,
// locked to reach its bytes, and freed by whoever owns it (the clipboard
// owns a block once SetClipboardData took it).
//
// A handle is checked before use: a freed or unknown handle makes the calls
// fail (null, 0 or FALSE) instead of touching memory. The calls are
// thread-safe.
#pragma once

#include "platform/base/Types.h"

using HANDLE = void*;
using HGLOBAL = HANDLE;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE GMEM_SHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// A new block of dwBytes bytes (zeroed with GMEM_ZEROINIT); null when the
// memory cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
// Resizes the block, keeping its bytes up to the smaller size (new bytes are
// zeroed with GMEM_ZEROINIT). Returns the handle, which stays the same, or
// null (the block unchanged) on failure or while the block is locked.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t dwBytes, UINT uFlags);
// The block's bytes, counting one more lock; null for a bad handle.
LPVOID GlobalLock(HGLOBAL hMem);
// Counts one lock less; TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL hMem);
// The block's size; 0 for a bad handle.
size_t GlobalSize(HGLOBAL hMem);
// Frees the block. Null on success; the handle itself when it is not a block.
HGLOBAL GlobalFree(HGLOBAL hMem);
