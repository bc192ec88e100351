// What the drawing files share: the records behind GDI object handles and
// the handle table. Not for use outside platform/win/gdi.
#pragma once

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/PixelColor.h"
#include "platform/win/wm/Region.h"

#include <cairo.h>

#include <memory>
#include <vector>

class CGdiObject;

namespace gdi
{

enum class Kind
{
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    Palette = OBJ_PAL
};

struct GdiObj
{
    explicit GdiObj(Kind k) : kind(k) {}
    virtual ~GdiObj();
    // GetObject: the description copied into pv (at most c bytes); the size
    // needed when pv is null.
    virtual int Describe(int c, LPVOID pv) const = 0;
    GdiObj(const GdiObj&) = delete;
    GdiObj& operator=(const GdiObj&) = delete;

    Kind kind;
    HGDIOBJ handle = nullptr;
    bool stock = false;
    // The class-library object attached to the handle, and the temporary
    // wrapper FromHandle made for it (owned here, dies with the object).
    CGdiObject* permanent = nullptr;
    CGdiObject* temporary = nullptr;
};

struct PenObj : GdiObj
{
    PenObj() : GdiObj(Kind::Pen) {}
    int Describe(int c, LPVOID pv) const override;
    UINT style = PS_SOLID; // PS_* with end-cap and join bits
    int width = 0;         // logical units; 0 means one pixel in any mapping
    COLORREF color = 0;
    bool geometric = false;
    int Style() const { return static_cast<int>(style & PS_STYLE_MASK); }
};

struct BitmapObj : GdiObj
{
    BitmapObj() : GdiObj(Kind::Bitmap) {}
    int Describe(int c, LPVOID pv) const override;
    ~BitmapObj() override;
    cairo_surface_t* surface = nullptr; // ARGB32, every pixel opaque
    int width = 0;
    int height = 0;
    int bpp = 32; // 1 for monochrome
    int selectedIn = 0;
    // A DIB section's own pixels, which the caller writes directly; they
    // are synchronised with the surface around every drawing call.
    std::vector<BYTE> dibBits;
    int dibBpp = 0;
    bool dibTopDown = false;
    bool IsMono() const { return bpp == 1; }
    int Stride() const; // in pixels
    uint32_t* Pixels() const;
    // The caller's pixels into the surface, and back.
    void LoadDib();
    void StoreDib();
};

struct BrushObj : GdiObj
{
    BrushObj() : GdiObj(Kind::Brush) {}
    int Describe(int c, LPVOID pv) const override;
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    int sysColor = -1;                  // the system colour brush of this index
    std::shared_ptr<BitmapObj> pattern; // a private copy for BS_PATTERN
    HBITMAP patternHandle = nullptr;    // what the caller gave, for GetObject
    COLORREF Color() const;
};

// Palettes: the screen is a true-colour device, so a palette only travels
// with the context it is selected into; its entries are never mapped.
struct PaletteObj : GdiObj
{
    PaletteObj() : GdiObj(Kind::Palette) {}
    int Describe(int c, LPVOID pv) const override;
};

struct RegionObj : GdiObj
{
    RegionObj() : GdiObj(Kind::Region) {}
    int Describe(int c, LPVOID pv) const override;
    Region area;
};

// Adds an object to the table and returns its new handle.
HGDIOBJ AddObject(std::shared_ptr<GdiObj> obj);
std::shared_ptr<GdiObj> FindObject(HGDIOBJ h);
template <class T> std::shared_ptr<T> Find(HGDIOBJ h, Kind k)
{
    std::shared_ptr<GdiObj> o = FindObject(h);
    if (!o || o->kind != k) return nullptr;
    return std::static_pointer_cast<T>(o);
}
inline std::shared_ptr<PenObj> FindPen(HGDIOBJ h)
{
    return Find<PenObj>(h, Kind::Pen);
}
inline std::shared_ptr<BrushObj> FindBrush(HGDIOBJ h)
{
    return Find<BrushObj>(h, Kind::Brush);
}
inline std::shared_ptr<BitmapObj> FindBitmap(HGDIOBJ h)
{
    return Find<BitmapObj>(h, Kind::Bitmap);
}
inline std::shared_ptr<RegionObj> FindRegion(HGDIOBJ h)
{
    return Find<RegionObj>(h, Kind::Region);
}
HGDIOBJ StockObject(int i);
// The stock fonts (Font.cpp); null for an index that is not a font.
std::shared_ptr<GdiObj> StockFontObject(int i);
// A temporary CFont wrapper (Font.cpp).
CGdiObject* NewFontWrapper();
// Fills a NONCLIENTMETRICS with the theme's fonts and sizes (Font.cpp).
BOOL FillNonClientMetrics(void* pvMetrics);
// A brush handle, or a system colour index + 1 standing for its brush.
std::shared_ptr<BrushObj> ResolveBrush(HBRUSH h);

// A new bitmap of the given size filled with fill (a surface pixel; opaque
// black unless given); null when the size is not positive or too large.
std::shared_ptr<BitmapObj> NewBitmap(int cx, int cy, int bpp, uint32_t fill = 0xFF000000u);
// The 1 x 1 monochrome bitmap every memory context starts with.
HBITMAP DefaultBitmap();

} // namespace gdi
