// Regions behind HRGN handles: areas made of rectangles, for clipping,
// invalidation and hit tests. Coordinates are device units.
#pragma once

#include "platform/win/gdi/GdiObjects.h"

// Region kinds, the result of the region and clipping calls.
#ifndef ERROR
#define ERROR 0
#endif
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// CombineRgn modes.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
// An ellipse inside the rectangle, made of one row of pixels after another.
HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2);
HRGN CreateEllipticRgnIndirect(const RECT* lprect);
// Combines hrgnSrc1 and hrgnSrc2 into hrgnDst (which may be one of them);
// the kind of the result, ERROR for a bad handle.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
int OffsetRgn(HRGN hrgn, int x, int y);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);

class Region;
// The area behind a region handle; null for a handle that is not a region.
Region* GetRegionArea(HRGN hrgn);
// The kind of an area: NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const Region& area);
