// Device context records at the handle level: the registry, attributes, selected
// objects, saving and restoring, mapping modes and clipping.
#include "platform/win/gdi/DCInternal.h"

#include "platform/win/gdi/DC.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/HandleSpace.h"
#include "platform/win/wm/WindowHost.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <unordered_map>

namespace gdi
{

namespace
{

// Owns each record through its unique_ptr, keyed by the numeric value of the handle. The map is a
// static inside the function, so it is built on first use, even when a context is made while other
// files' globals are still being set up.
std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>>& Registry()
{
    static std::unordered_map<uintptr_t, std::unique_ptr<DeviceContext>> registry;
    return registry;
}

// Drawing code linked in means windows paint through it.
const bool g_drawingInstalled = (InstallWindowDrawing(), true);

// The whole device plane: the clipping a program starts from when it
// narrows a context that had none.
const RECT kEverything{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};

long Round(double v)
{
    // lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Distances mirrored
    // around an origin therefore stay mirrored after rounding.
    return std::lround(v);
}

int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

// Makes both axes of MM_ISOTROPIC use the same scale by shrinking the viewport axis with the
// larger one; the window extents are never touched and signs are kept. With a window of 100x100
// and a viewport of 200x50 the scales are 2 and 0.5, so the viewport becomes 50x50. The viewport
// only shrinks here, so a size lost to one window extent does not come back when the window extent
// changes again: set the window extent first, then the viewport.
void FixIsotropic(DCState& st)
{
    if (st.mapMode != MM_ISOTROPIC) return;
    // A zero extent would divide by zero in the scales below.
    if (!st.winExt.cx || !st.winExt.cy || !st.vpExt.cx || !st.vpExt.cy) return;
    const double sx = std::fabs(static_cast<double>(st.vpExt.cx) / st.winExt.cx);
    const double sy = std::fabs(static_cast<double>(st.vpExt.cy) / st.winExt.cy);
    if (sx < sy)
        st.vpExt.cy = Sign(st.vpExt.cy) *
                      MulDiv(std::abs(st.vpExt.cx), std::abs(st.winExt.cy), std::abs(st.winExt.cx));
    else if (sy < sx)
        st.vpExt.cx = Sign(st.vpExt.cx) *
                      MulDiv(std::abs(st.vpExt.cy), std::abs(st.winExt.cx), std::abs(st.winExt.cy));
}

Region& ClipOrEverything(DCState& st)
{
    if (!st.clip) st.clip = Region(kEverything);
    return *st.clip;
}

} // namespace

DeviceContext::~DeviceContext()
{
    // selectedIn counts the current selection and one more for each saved level that holds the
    // bitmap. Both kinds are given back here, or the bitmap would count as in use after the
    // context is gone and SelectObject would refuse it elsewhere.
    if (bitmap) --bitmap->selectedIn;
    for (auto& b : savedBitmaps)
        if (b) --b->selectedIn;
    if (target) cairo_surface_destroy(target);
    if (temporary)
    {
        // The wrapper's handles are cleared before it is deleted, so that its destructor finds no
        // context to act on while this record is being destroyed. The permanent wrapper is only
        // detached below: the record does not own it.
        temporary->m_hDC = temporary->m_hAttribDC = nullptr;
        delete temporary;
    }
    if (permanent) permanent->m_hDC = permanent->m_hAttribDC = nullptr;
}

Region DeviceContext::ClipArea() const
{
    Region area;
    ClipAreaInto(area);
    return area;
}

// The area is the visible region cut by the program's own clip, in device units. dc.offset is not
// included; the drawing code adds it when it moves to surface coordinates. Writing into the
// caller's region lets one region be filled again and again.
void DeviceContext::ClipAreaInto(Region& out) const
{
    out = visible;
    if (st.clip) out.Intersect(*st.clip);
}

// The context found last, by its handle: drawing makes many calls on one
// context in a row. Forgotten whenever a context is added or removed.
struct LastDC
{
    uintptr_t key = 0;
    DeviceContext* dc = nullptr;
};

LastDC& LastFound()
{
    static LastDC last;
    return last;
}

// Tries the remembered context first and the table second. The remembered pointer is to the record
// itself, not to a slot of the map, so growth of the table does not spoil it; only removal does,
// and RemoveDC clears it. A handle that is not found returns null and leaves the remembered
// context alone.
DeviceContext* LookupDC(HDC hdc)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(hdc);
    LastDC& last = LastFound();
    if (last.dc && last.key == key) return last.dc;
    auto& reg = Registry();
    auto it = reg.find(key);
    if (it == reg.end()) return nullptr;
    last = LastDC{key, it->second.get()};
    return last.dc;
}

// Takes ownership and gives the record a new handle together with the stock pen, brush and font.
// Handle and object are set as pairs, since the drawing code reads the object while SelectObject
// returns the handle as the old one.
HDC AddDC(std::unique_ptr<DeviceContext> dc)
{
    const uintptr_t value = winsys::NewHandleValue();
    dc->handle = reinterpret_cast<HDC>(value);
    dc->st.hPen = static_cast<HPEN>(StockObject(BLACK_PEN));
    dc->st.pen = FindPen(dc->st.hPen);
    dc->st.hBrush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    dc->st.brush = FindBrush(dc->st.hBrush);
    dc->st.hFont = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    dc->st.font = FindObject(dc->st.hFont);
    // A context that was not given a size takes the screen's; CreateCompatibleDC copies a size
    // beforehand, which is then kept.
    if (dc->deviceSize.cx == 0) dc->deviceSize = GetScreenSize();
    LastFound() = LastDC{};
    Registry()[value] = std::move(dc);
    return reinterpret_cast<HDC>(value);
}

void RemoveDC(HDC hdc)
{
    // Destroying the record may run a wrapper's destructor, which must not
    // find the record half gone: take it out of the table first.
    auto& reg = Registry();
    auto it = reg.find(reinterpret_cast<uintptr_t>(hdc));
    if (it == reg.end()) return;
    // The remembered pointer must go before the record does, or a lookup made during destruction
    // would return the dying record. The record itself is destroyed when dc leaves scope, after
    // the erase.
    LastFound() = LastDC{};
    std::unique_ptr<DeviceContext> dc = std::move(it->second);
    reg.erase(it);
}

void SetDCTarget(DeviceContext& dc, cairo_surface_t* surface)
{
    // Lines held back belong to the old surface and must reach it before the switch.
    FlushLines(dc);
    // The new surface is referenced before the old one is released. If both are the same surface
    // and this context holds the last reference, the other order would destroy it in between.
    if (surface) cairo_surface_reference(surface);
    if (dc.target) cairo_surface_destroy(dc.target);
    dc.target = surface;
}

// Subtracts the window origin, scales by viewport over window extent, then adds the viewport
// origin. In MM_LOMETRIC at 96 dpi the extents are 254 and 96 (y: -96), so with both origins at
// zero the point (254, 254) becomes (96, -96). MM_TEXT skips the scaling, as its extents are both
// 1. The products are formed in double, so large coordinates do not overflow there.
POINT ToDevice(const DCState& st, LONG x, LONG y)
{
    if (st.mapMode == MM_TEXT)
        return POINT{x - st.winOrg.x + st.vpOrg.x, y - st.winOrg.y + st.vpOrg.y};
    const double dx = static_cast<double>(x - st.winOrg.x) * st.vpExt.cx / st.winExt.cx;
    const double dy = static_cast<double>(y - st.winOrg.y) * st.vpExt.cy / st.winExt.cy;
    return POINT{static_cast<LONG>(Round(dx) + st.vpOrg.x),
                 static_cast<LONG>(Round(dy) + st.vpOrg.y)};
}

// Runs the steps of ToDevice backwards. The round trip is not exact where a unit is smaller than a
// pixel: in MM_LOMETRIC at 96 dpi x = 1 maps to 0.38, is rounded to 0, and comes back as 0.
POINT ToLogical(const DCState& st, LONG x, LONG y)
{
    if (st.mapMode == MM_TEXT)
        return POINT{x - st.vpOrg.x + st.winOrg.x, y - st.vpOrg.y + st.winOrg.y};
    const double lx = static_cast<double>(x - st.vpOrg.x) * st.winExt.cx / st.vpExt.cx;
    const double ly = static_cast<double>(y - st.vpOrg.y) * st.winExt.cy / st.vpExt.cy;
    return POINT{static_cast<LONG>(Round(lx) + st.winOrg.x),
                 static_cast<LONG>(Round(ly) + st.winOrg.y)};
}

// Signed scale without the origins, for lengths and distances. Callers that need a size take its
// absolute value, as ScaleY is negative in the modes where y grows upward.
double ScaleX(const DCState& st)
{
    return static_cast<double>(st.vpExt.cx) / st.winExt.cx;
}

double ScaleY(const DCState& st)
{
    return static_cast<double>(st.vpExt.cy) / st.winExt.cy;
}

// Sorts the corners after the conversion, because a negative extent swaps them. In MM_LOMETRIC at
// 96 dpi a top of 0 and a bottom of 254 map to 0 and -96, which comes back as top -96, bottom 0.
RECT ToDeviceRect(const DCState& st, const RECT& rc)
{
    const POINT a = ToDevice(st, rc.left, rc.top);
    const POINT b = ToDevice(st, rc.right, rc.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Pen width in device pixels, scaled by the x axis alone and never below 1. In MM_LOMETRIC at 96
// dpi a width of 10 gives 3.78, so 4 pixels, while a width of 2 gives 0.76 and is drawn as 1.
// Widths of 0 and 1 stay one pixel at any scale.
int PenPixels(const DeviceContext& dc, const PenObj& pen)
{
    if (pen.width <= 1) return 1;
    const int w = static_cast<int>(Round(pen.width * std::fabs(ScaleX(dc.st))));
    return std::max(1, w);
}

} // namespace gdi

using namespace gdi;

// Printer contexts come from the printer devices (PrintDoc.cpp).
HDC CreatePrinterFromFactory(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode);

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode)
{
    // No names at all also means the screen. A device name without a driver name goes to the
    // printer factory.
    const bool display = (!driver && !device) || (driver && strcasecmp(driver, "DISPLAY") == 0);
    if (!display) return CreatePrinterFromFactory(driver, device, output, devMode);
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Info;
    const SIZE screen = GetScreenSize();
    dc->visible = Region(RECT{0, 0, screen.cx, screen.cy});
    return AddDC(std::move(dc));
}

HDC CreateCompatibleDC(HDC hdc)
{
    DeviceContext* from = hdc ? LookupDC(hdc) : nullptr;
    // A null handle is allowed and keeps the record's own defaults; a handle that is given but
    // unknown is an error.
    if (hdc && !from) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Memory;
    if (from)
    {
        dc->dpiX = from->dpiX;
        dc->dpiY = from->dpiY;
        dc->deviceSize = from->deviceSize;
    }
    HDC h = AddDC(std::move(dc));
    // Must follow AddDC, since SelectObject finds the context by its handle. It also sets the
    // target surface and the visible region to the bitmap's, so the new context can be drawn on at
    // once.
    SelectObject(h, DefaultBitmap());
    return h;
}

BOOL DeleteDC(HDC hdc)
{
    if (!LookupDC(hdc)) return FALSE;
    RemoveDC(hdc);
    return TRUE;
}

HWND WindowFromDC(HDC hDC)
{
    DeviceContext* dc = LookupDC(hDC);
    return dc ? dc->hwnd : nullptr;
}

// Pushes the state and the bitmap onto three lists that always have the same length, and returns
// the new depth, so the first save returns 1. The saved level takes its own count on the bitmap,
// which keeps it from being selected into another context while a restore may still need it.
int SaveDC(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    dc->savedBitmaps.push_back(dc->bitmap);
    dc->savedBitmapHandles.push_back(dc->hBitmap);
    if (dc->bitmap) ++dc->bitmap->selectedIn;
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const int levels = static_cast<int>(dc->saved.size());
    // Positive numbers name a level, negative ones count back from the newest. With three levels,
    // -1 gives 3 + 1 - 1 = 3 and -2 gives 2. Zero falls out of range below and fails without
    // changing anything.
    const int level = nSavedDC < 0 ? levels + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > levels) return FALSE;
    const size_t index = static_cast<size_t>(level - 1);
    dc->st = dc->saved[index];
    std::shared_ptr<BitmapObj> bmp = dc->savedBitmaps[index];
    HBITMAP hbm = dc->savedBitmapHandles[index];
    // The restored level and all newer ones are dropped, so each gives back its count. The wanted
    // bitmap and its handle were copied out first, because the lists are cut right after this.
    for (size_t i = index; i < dc->savedBitmaps.size(); ++i)
        if (dc->savedBitmaps[i]) --dc->savedBitmaps[i]->selectedIn;
    dc->saved.resize(index);
    dc->savedBitmaps.resize(index);
    dc->savedBitmapHandles.resize(index);
    // The bitmap is not part of DCState and has to be put back by hand, with the same steps as in
    // SelectObject. When it is still the selected one, its current count, target and visible
    // region already fit.
    if (dc->kind == DeviceKind::Memory && bmp && bmp != dc->bitmap)
    {
        if (dc->bitmap) --dc->bitmap->selectedIn;
        ++bmp->selectedIn;
        dc->bitmap = bmp;
        dc->hBitmap = hbm;
        SetDCTarget(*dc, bmp->surface);
        dc->visible = Region(RECT{0, 0, bmp->width, bmp->height});
    }
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return 0;
    switch (index)
    {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return dc->technology;
    case HORZSIZE:
        // Millimetres from pixels: 25.4 per inch is written as 254 over ten times the dpi to stay
        // in integers. At 96 dpi, 1920 pixels give 1920 * 254 / 960 = 508.
        return MulDiv(dc->deviceSize.cx, 254, dc->dpiX * 10);
    case VERTSIZE:
        return MulDiv(dc->deviceSize.cy, 254, dc->dpiY * 10);
    case HORZRES:
        return dc->deviceSize.cx;
    case VERTRES:
        return dc->deviceSize.cy;
    case DESKTOPHORZRES:
        return GetScreenSize().cx;
    case DESKTOPVERTRES:
        return GetScreenSize().cy;
    case BITSPIXEL:
        return dc->IsMono() ? 1 : 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case CURVECAPS:
        return 0xFF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7E98;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB | RC_GDI20_OUTPUT;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return dc->dpiX;
    case LOGPIXELSY:
        return dc->dpiY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return dc->physicalSize.cx;
    case PHYSICALHEIGHT:
        return dc->physicalSize.cy;
    case PHYSICALOFFSETX:
        return dc->physicalOffset.x;
    case PHYSICALOFFSETY:
        return dc->physicalOffset.y;
    case VREFRESH:
        return dc->technology == DT_RASDISPLAY ? 60 : 0;
    default:
        return 0;
    }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !Find<PaletteObj>(hPal, Kind::Palette)) return nullptr;
    // A context that never had a palette selected reports the default one, so the caller has a
    // handle it can select back later.
    HPALETTE old =
        dc->st.hPalette ? dc->st.hPalette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    dc->st.hPalette = hPal;
    return old;
}

UINT RealizePalette(HDC hdc)
{
    return LookupDC(hdc) ? 0 : GDI_ERROR;
}

// The kind of the object decides which slot is replaced; the old handle is returned so that the
// caller can put it back. Pens, brushes and fonts are also held by shared pointer, so the object
// outlives its handle as long as a state refers to it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DeviceContext* dc = LookupDC(hdc);
    std::shared_ptr<GdiObj> obj = FindObject(h);
    if (!dc || !obj) return nullptr;
    DCState& st = dc->st;
    switch (obj->kind)
    {
    case Kind::Pen:
    {
        HGDIOBJ old = st.hPen;
        st.pen = std::static_pointer_cast<PenObj>(obj);
        st.hPen = static_cast<HPEN>(h);
        return old;
    }
    case Kind::Brush:
    {
        HGDIOBJ old = st.hBrush;
        st.brush = std::static_pointer_cast<BrushObj>(obj);
        st.hBrush = static_cast<HBRUSH>(h);
        return old;
    }
    case Kind::Font:
    {
        HGDIOBJ old = st.hFont;
        st.font = obj;
        st.hFont = static_cast<HFONT>(h);
        return old;
    }
    case Kind::Bitmap:
    {
        if (dc->kind != DeviceKind::Memory) return nullptr;
        auto bmp = std::static_pointer_cast<BitmapObj>(obj);
        // Selecting the bitmap already in place succeeds without change. This has to come before
        // the test below, which would see the bitmap's own count and refuse it.
        if (bmp == dc->bitmap) return h;
        // A bitmap lives in one context at a time (the default one is shared).
        if (bmp->selectedIn > 0 && !bmp->stock) return nullptr;
        HGDIOBJ old = dc->hBitmap;
        if (dc->bitmap) --dc->bitmap->selectedIn;
        ++bmp->selectedIn;
        dc->bitmap = bmp;
        dc->hBitmap = static_cast<HBITMAP>(h);
        // Target and visible region follow the bitmap together; a visible region left from a
        // larger bitmap would describe pixels this one does not have.
        SetDCTarget(*dc, bmp->surface);
        dc->visible = Region(RECT{0, 0, bmp->width, bmp->height});
        return old;
    }
    case Kind::Region:
        // A region is copied into the clip rather than selected, so there is no old handle to
        // return: the result is the region kind that SelectClipRgn reports, carried in the handle
        // type.
        return reinterpret_cast<HGDIOBJ>(
            static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return nullptr;
    switch (type)
    {
    case OBJ_PEN:
        return dc->st.hPen;
    case OBJ_BRUSH:
        return dc->st.hBrush;
    case OBJ_FONT:
        return dc->st.hFont;
    case OBJ_BITMAP:
        return dc->hBitmap;
    default:
        return nullptr;
    }
}

// Attributes: each setter returns the previous value (or the failure value
// for a handle that is not a context).
#define FAB_DC_ATTRIBUTE(Type, Get, Set, member, failure)                                          \
    Type Get(HDC hdc)                                                                              \
    {                                                                                              \
        DeviceContext* dc = LookupDC(hdc);                                                         \
        return dc ? dc->st.member : failure;                                                       \
    }                                                                                              \
    Type Set(HDC hdc, Type value)                                                                  \
    {                                                                                              \
        DeviceContext* dc = LookupDC(hdc);                                                         \
        if (!dc) return failure;                                                                   \
        Type old = dc->st.member;                                                                  \
        dc->st.member = value;                                                                     \
        return old;                                                                                \
    }

// These four store the value as given. SetBkMode and SetROP2 are written out below because they
// check the value first.
FAB_DC_ATTRIBUTE(COLORREF, GetTextColor, SetTextColor, textColor, CLR_INVALID)
FAB_DC_ATTRIBUTE(COLORREF, GetBkColor, SetBkColor, bkColor, CLR_INVALID)
FAB_DC_ATTRIBUTE(int, GetPolyFillMode, SetPolyFillMode, polyFillMode, 0)
FAB_DC_ATTRIBUTE(int, GetStretchBltMode, SetStretchBltMode, stretchMode, 0)
#undef FAB_DC_ATTRIBUTE

int GetBkMode(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->st.bkMode : 0;
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}

int GetROP2(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->st.rop2 : 0;
}

int SetROP2(HDC hdc, int rop2)
{
    DeviceContext* dc = LookupDC(hdc);
    // ApplyRop2 uses only the low four bits of rop2 - 1, so an unchecked 17 would quietly act as
    // 1. A refused value leaves the mode as it was.
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    const int old = dc->st.rop2;
    dc->st.rop2 = rop2;
    return old;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (lppt) *lppt = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->st.brushOrg;
    return TRUE;
}

int SetMapMode(HDC hdc, int iMode)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || iMode < MM_TEXT || iMode > MM_ANISOTROPIC) return 0;
    DCState& st = dc->st;
    const int old = st.mapMode;
    // The mode is stored before the switch because FixIsotropic looks at it.
    st.mapMode = iMode;
    int unitsPerInch = 0;
    switch (iMode)
    {
    case MM_TEXT:
        // Extents of 1 keep ScaleX and ScaleY at 1 for the code that uses them without asking for
        // the mode.
        st.winExt = SIZE{1, 1};
        st.vpExt = SIZE{1, 1};
        return old;
    case MM_LOMETRIC:
        unitsPerInch = 254;
        break;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        break;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        break;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        break;
    case MM_TWIPS:
        unitsPerInch = 1440;
        break;
    default:
        // The scaled modes start from the extents in force.
        FixIsotropic(st);
        return old;
    }
    // One inch of logical units maps to one inch of device pixels. In MM_TWIPS at 96 dpi, 1440
    // units become 96 pixels; the negative y extent makes y grow upward. The origins are left as
    // they are.
    st.winExt = SIZE{unitsPerInch, unitsPerInch};
    st.vpExt = SIZE{dc->dpiX, -dc->dpiY};
    return old;
}

int GetMapMode(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->st.mapMode : 0;
}

namespace
{

// Shared body of the origin calls: the member pointer picks the window or viewport origin, and
// offset adds to it instead of replacing it. The old value is handed out before the change.
BOOL SetPointAttr(HDC hdc, POINT DCState::*member, int x, int y, LPPOINT lppt, bool offset)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->st.*member;
    if (lppt) *lppt = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

BOOL GetPointAttr(HDC hdc, POINT DCState::*member, LPPOINT lppt)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lppt) return FALSE;
    *lppt = dc->st.*member;
    return TRUE;
}

BOOL SetExtent(HDC hdc, SIZE DCState::*member, int x, int y, LPSIZE lpsz)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    SIZE& s = dc->st.*member;
    if (lpsz) *lpsz = s;
    // Only the two scaled modes have free extents. In the others the call reports the current
    // extent, changes nothing and still succeeds.
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    // A zero extent would later be a divisor in ToDevice or ToLogical, so it is refused and the
    // old one stays.
    if (x == 0 || y == 0) return FALSE;
    s = SIZE{x, y};
    FixIsotropic(dc->st);
    return TRUE;
}

BOOL GetExtent(HDC hdc, SIZE DCState::*member, LPSIZE lpsz)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lpsz) return FALSE;
    *lpsz = dc->st.*member;
    return TRUE;
}

BOOL ScaleExtent(HDC hdc, SIZE DCState::*member, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || xd == 0 || yd == 0) return FALSE;
    const SIZE s = dc->st.*member;
    // Goes through SetExtent to keep its checks and the isotropic correction. A scale that rounds
    // an extent down to 0, such as 1 * 1 / 3, is refused there.
    return SetExtent(hdc, member, MulDiv(s.cx, xn, xd), MulDiv(s.cy, yn, yd), lpsz);
}

} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    return SetPointAttr(hdc, &DCState::winOrg, x, y, lppt, false);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint)
{
    return GetPointAttr(hdc, &DCState::winOrg, lppoint);
}

BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    return SetPointAttr(hdc, &DCState::winOrg, x, y, lppt, true);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    return SetPointAttr(hdc, &DCState::vpOrg, x, y, lppt, false);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint)
{
    return GetPointAttr(hdc, &DCState::vpOrg, lppoint);
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    return SetPointAttr(hdc, &DCState::vpOrg, x, y, lppt, true);
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz)
{
    return SetExtent(hdc, &DCState::winExt, x, y, lpsz);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize)
{
    return GetExtent(hdc, &DCState::winExt, lpsize);
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz)
{
    return SetExtent(hdc, &DCState::vpExt, x, y, lpsz);
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize)
{
    return GetExtent(hdc, &DCState::vpExt, lpsize);
}

BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    return ScaleExtent(hdc, &DCState::vpExt, xn, xd, yn, yd, lpsz);
}

BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz)
{
    return ScaleExtent(hdc, &DCState::winExt, xn, xd, yn, yd, lpsz);
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || (c > 0 && !lppt)) return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = ToDevice(dc->st, lppt[i].x, lppt[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || (c > 0 && !lppt)) return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = ToLogical(dc->st, lppt[i].x, lppt[i].y);
    return TRUE;
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lprect) return ERROR;
    const Region area = dc->ClipArea();
    const RECT b = area.GetBounds();
    // The corners are converted as they are, so that in the modes where y
    // grows upward the top is above the bottom numerically.
    const POINT tl = ToLogical(dc->st, b.left, b.top);
    const POINT br = ToLogical(dc->st, b.right, b.bottom);
    *lprect = RECT{tl.x, tl.y, br.x, br.y};
    return RegionKind(area);
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

// The region is taken in device units and is not run through the mapping mode, unlike the
// rectangles of ExcludeClipRect and IntersectClipRect. The clip gets its own copy, so later
// changes to the caller's region do not reach it. The result describes the clip combined with the
// visible region.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return ERROR;
    DCState& st = dc->st;
    if (!hrgn)
    {
        // A null region means "no clip" and makes sense only as a replacement; there is nothing to
        // combine in the other modes.
        if (mode != RGN_COPY) return ERROR;
        st.clip.reset();
        return RegionKind(dc->ClipArea());
    }
    Region* rgn = GetRegionArea(hrgn);
    if (!rgn) return ERROR;
    switch (mode)
    {
    case RGN_COPY:
        st.clip = *rgn;
        break;
    case RGN_AND:
        ClipOrEverything(st).Intersect(*rgn);
        break;
    case RGN_OR:
        // Without a clip everything is already allowed, and adding to it changes nothing.
        if (st.clip) st.clip->Union(*rgn);
        break;
    case RGN_DIFF:
        ClipOrEverything(st).Subtract(*rgn);
        break;
    case RGN_XOR:
    {
        // Exclusive or is built as the union without the overlap. A clip covering x 0 to 10 and a
        // region covering 5 to 15 leave 0 to 5 and 10 to 15.
        Region base = st.clip ? *st.clip : Region(kEverything);
        Region both = base;
        both.Intersect(*rgn);
        base.Union(*rgn);
        base.Subtract(both);
        st.clip = base;
        break;
    }
    default:
        return ERROR;
    }
    return RegionKind(dc->ClipArea());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return ERROR;
    ClipOrEverything(dc->st).Subtract(ToDeviceRect(dc->st, RECT{left, top, right, bottom}));
    return RegionKind(dc->ClipArea());
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return ERROR;
    ClipOrEverything(dc->st).Intersect(ToDeviceRect(dc->st, RECT{left, top, right, bottom}));
    return RegionKind(dc->ClipArea());
}

int OffsetClipRgn(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return ERROR;
    // The shift is a distance, so it is scaled but takes no origin. Where y grows upward the
    // negative scale turns a positive y into a move up the device. Without a clip there is nothing
    // to move.
    if (dc->st.clip)
        dc->st.clip->Offset(static_cast<int>(std::lround(x * ScaleX(dc->st))),
                            static_cast<int>(std::lround(y * ScaleY(dc->st))));
    return RegionKind(dc->ClipArea());
}

int GetClipRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* dc = LookupDC(hdc);
    Region* out = GetRegionArea(hrgn);
    if (!dc || !out) return -1;
    // Zero means that no clip is set, and the caller's region is then left untouched. The visible
    // region plays no part here.
    if (!dc->st.clip) return 0;
    *out = *dc->st.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return FALSE;
    return dc->ClipArea().Contains(ToDevice(dc->st, x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* lprect)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lprect) return FALSE;
    return dc->ClipArea().Intersects(ToDeviceRect(dc->st, *lprect)) ? TRUE : FALSE;
}
