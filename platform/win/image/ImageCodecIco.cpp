// Icon and cursor files: a directory of images, each a device-independent
// bitmap with a transparency mask or a whole PNG file. One image is chosen
// for the size it will be shown at.
#include "platform/win/image/ImageCodecInternal.h"

#include <algorithm>
#include <cstring>

using namespace imagecodec;

namespace
{

struct IconEntry
{
    int cx = 0;
    int cy = 0;
    int bitCount = 0;
    int hotX = 0; // a cursor's hot spot
    int hotY = 0;
    DWORD size = 0;
    DWORD offset = 0;
};

// How well an entry suits a cx x cy display: lower is better. An exact size
// comes first, then larger sizes (shrinking looks better than growing), then
// smaller ones; deeper colours break ties.
long long Rank(const IconEntry& e, int cx, int cy)
{
    long long sizeRank;
    if (e.cx == cx && e.cy == cy)
        sizeRank = 0;
    else if (e.cx >= cx && e.cy >= cy)
        sizeRank = 1 + static_cast<long long>(e.cx) * e.cy;
    else
        sizeRank = (1LL << 40) - static_cast<long long>(e.cx) * e.cy;
    return sizeRank * 64 + (32 - std::min(e.bitCount, 32));
}

// The directory entry that suits a cx x cy display best (see DecodeIcon),
// checked against the data. -1 with a text when the file is not an icon or
// cursor file.
int ChooseEntry(const BYTE* pData, size_t nSize, int cx, int cy, IconEntry& best, bool& bCursor,
                CString* pError)
{
    if (!pData || nSize < 6 || ReadLE16(pData) != 0 ||
        (ReadLE16(pData + 2) != 1 && ReadLE16(pData + 2) != 2))
    {
        Fail(pError, "The data is not an icon file");
        return -1;
    }
    bCursor = ReadLE16(pData + 2) == 2;
    const int nCount = ReadLE16(pData + 4);
    if (nCount == 0)
    {
        Fail(pError, "The icon file holds no image");
        return -1;
    }
    if (nSize < 6 + 16 * static_cast<size_t>(nCount))
    {
        Fail(pError, "The icon file is truncated");
        return -1;
    }
    if (cx <= 0) cx = 32;
    if (cy <= 0) cy = 32;

    int nBest = -1;
    for (int i = 0; i < nCount; ++i)
    {
        const BYTE* p = pData + 6 + 16 * i;
        IconEntry e;
        e.cx = p[0] ? p[0] : 256;
        e.cy = p[1] ? p[1] : 256;
        // Cursors keep the hot spot where icons keep planes and depth.
        e.bitCount = bCursor ? 0 : ReadLE16(p + 6);
        e.hotX = bCursor ? ReadLE16(p + 4) : 0;
        e.hotY = bCursor ? ReadLE16(p + 6) : 0;
        e.size = ReadLE32(p + 8);
        e.offset = ReadLE32(p + 12);
        if (e.offset >= nSize || e.size > nSize - e.offset || e.size < 12)
        {
            Fail(pError, "The icon file is truncated");
            return -1;
        }
        if (e.bitCount == 0 && e.size >= 16 && memcmp(pData + e.offset, "\x89PNG", 4) != 0)
            e.bitCount = ReadLE16(pData + e.offset + 14);
        if (nBest < 0 || Rank(e, cx, cy) < Rank(best, cx, cy))
        {
            nBest = i;
            best = e;
        }
    }
    return nBest;
}

} // namespace

BOOL DecodeIcon(const BYTE* pData, size_t nSize, int cx, int cy, ImagePixels& out, CString* pError)
{
    out.Clear();
    IconEntry best;
    bool bCursor = false;
    if (ChooseEntry(pData, nSize, cx, cy, best, bCursor, pError) < 0) return FALSE;
    const BYTE* pImage = pData + best.offset;
    BOOL bOk;
    if (best.size >= 8 && !memcmp(pImage, "\x89PNG\r\n\x1A\n", 8))
        bOk = DecodePng(pImage, best.size, out, pError);
    else
        bOk = DecodeIconDib(pImage, best.size, out, pError);
    if (!bOk) out.Clear();
    return bOk;
}

BOOL GetCursorFileHotSpot(const BYTE* pData, size_t nSize, int cx, int cy, int& x, int& y)
{
    x = y = 0;
    IconEntry best;
    bool bCursor = false;
    if (ChooseEntry(pData, nSize, cx, cy, best, bCursor, nullptr) < 0 || !bCursor) return FALSE;
    x = best.hotX;
    y = best.hotY;
    return TRUE;
}
