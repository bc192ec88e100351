// What the drawing files share about device contexts: the record behind an
// HDC, its mapping, its clipping, and the pixel writer every raster drawing
// call goes through. Not for use outside platform/win/gdi.
#pragma once

#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/PrintDoc.h"

#include <functional>
#include <memory>
#include <optional>

class CDC;

namespace gdi
{

enum class DeviceKind
{
    Window, // a window's area in its top-level window's surface
    Memory, // the bitmap selected into it
    Info,   // the screen, for measuring: drawing goes nowhere
    Printer // pages of a printed document, a PDF surface while one is open
};

// A printer context's document: its device, its working file and where it
// stands.
struct PrinterState
{
    std::unique_ptr<PrintTarget> target;
    std::string file;
    bool inDocument = false;
    bool inPage = false;
    std::string error;
    ~PrinterState();
};

// Everything SaveDC saves.
struct DCState
{
    std::shared_ptr<PenObj> pen;
    std::shared_ptr<BrushObj> brush;
    std::shared_ptr<GdiObj> font;
    HPEN hPen = nullptr;
    HBRUSH hBrush = nullptr;
    HFONT hFont = nullptr;
    HPALETTE hPalette = nullptr; // null: the default palette
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = 0;
    int charExtra = 0;
    int mapMode = MM_TEXT;
    POINT winOrg{0, 0};
    POINT vpOrg{0, 0};
    SIZE winExt{1, 1};
    SIZE vpExt{1, 1};
    POINT brushOrg{0, 0};
    POINT curPos{0, 0};
    std::optional<Region> clip; // set by the program, device units
};

// One-pixel solid rules drawn on a printed page and not stroked yet. A page
// ruled line by line would otherwise become one PDF stroke per line; kept
// back, the rules of one colour and clipping go out as one path.
struct PendingLines
{
    std::vector<POINT> ends; // two per rule, surface pixels
    COLORREF color = 0;
    std::vector<RECT> area; // the clipping, surface pixels

    bool Empty() const { return ends.empty(); }
};

struct DeviceContext
{
    DeviceKind kind = DeviceKind::Memory;
    HDC handle = nullptr;
    HWND hwnd = nullptr;
    // The surface drawn into (a reference is held) and where the context's
    // device origin lies on it.
    cairo_surface_t* target = nullptr;
    POINT offset{0, 0};
    // Where the context may draw, device units: the visible part of the
    // window, the bitmap, or the screen.
    Region visible;
    std::shared_ptr<BitmapObj> bitmap; // memory contexts
    HBITMAP hBitmap = nullptr;
    DCState st;
    std::vector<DCState> saved;
    std::vector<std::shared_ptr<BitmapObj>> savedBitmaps;
    std::vector<HBITMAP> savedBitmapHandles;
    // What GetDeviceCaps answers: the logical resolution, the size of the
    // device in pixels, and for printers the paper and its margins.
    int dpiX = 96;
    int dpiY = 96;
    SIZE deviceSize{0, 0}; // HORZRES and VERTRES
    int technology = DT_RASDISPLAY;
    SIZE physicalSize{0, 0};
    POINT physicalOffset{0, 0};
    CDC* permanent = nullptr;
    CDC* temporary = nullptr;
    std::unique_ptr<PrinterState> printer; // printer contexts
    PendingLines lines;                    // vector targets only

    ~DeviceContext();
    bool IsMono() const { return bitmap && bitmap->IsMono(); }
    // The clipping area in device units: the visible part and the program's
    // clipping.
    Region ClipArea() const;
    // The same area written into out, whose list is reused.
    void ClipAreaInto(Region& out) const;
};

// Whether dc draws on a surface whose pixels cannot be reached (a printed
// page): drawing there goes out as Cairo paths and text, not pixels.
inline bool IsVectorTarget(const DeviceContext& dc)
{
    return dc.target && cairo_surface_get_type(dc.target) != CAIRO_SURFACE_TYPE_IMAGE;
}

// Strokes the lines kept back on dc's page. Everything else that draws on
// a vector target, reads it or ends its page calls it first, so that what
// was drawn keeps its order.
void FlushLines(DeviceContext& dc);

DeviceContext* LookupDC(HDC hdc);
// Registers a new context and returns its handle.
HDC AddDC(std::unique_ptr<DeviceContext> dc);
void RemoveDC(HDC hdc);
// Changes the surface of a memory context (SelectObject of a bitmap).
void SetDCTarget(DeviceContext& dc, cairo_surface_t* surface);
// A context for a window's client area (or whole window) clipped to area.
HDC CreateWindowDC(HWND hWnd, bool wholeWindow, const Region& area);

// Mapping: logical to device units and back, rounded to the nearest unit.
POINT ToDevice(const DCState& st, LONG x, LONG y);
POINT ToLogical(const DCState& st, LONG x, LONG y);
// Device units per logical unit, signed.
double ScaleX(const DCState& st);
double ScaleY(const DCState& st);
// A logical rectangle in device units, normalised.
RECT ToDeviceRect(const DCState& st, const RECT& rc);
// A pen width in device pixels (at least 1).
int PenPixels(const DeviceContext& dc, const PenObj& pen);

// What paints a pixel: a solid colour, a hatch, a pattern, or nothing.
struct Ink
{
    enum class Type
    {
        None,
        Solid,
        Hatch,
        Pattern
    } type = Type::None;
    COLORREF color = 0;
    int hatch = 0;
    bool opaque = false; // hatch gaps in the background colour
    COLORREF bkColor = 0;
    COLORREF textColor = 0;
    std::shared_ptr<BitmapObj> pattern;
    POINT origin{0, 0}; // surface pixels
};
Ink SolidInk(COLORREF c);
Ink BrushInk(const DeviceContext& dc, const BrushObj* brush);

// Writes pixels of a context's surface within its clipping area, combining
// each with the destination through a mix mode.
class PixelWriter
{
public:
    // rop2 R2_COPYPEN for the calls that ignore the mix mode.
    PixelWriter(DeviceContext& dc, int rop2);
    ~PixelWriter();
    PixelWriter(const PixelWriter&) = delete;
    PixelWriter& operator=(const PixelWriter&) = delete;

    // Whether the surface's pixels can be reached; a printed page's cannot,
    // and the writer draws its spans, points and masks there with Cairo.
    bool Ok() const { return m_data != nullptr; }
    bool Vector() const { return m_cr != nullptr; }
    // Surface coordinates; x2 is left out.
    void Span(int y, int x1, int x2, const Ink& ink);
    void Plot(int x, int y, COLORREF c);
    void FillRect(const RECT& surfaceRc, const Ink& ink);
    // Applies fn to every writable pixel of the rectangle (surface
    // coordinates): fn(x, y, pixel&).
    void ForEach(const RECT& surfaceRc, const std::function<void(int, int, uint32_t&)>& fn);
    // The same pixels a row piece at a time, for callers that go over many
    // pixels: fn(y, x1, x2, row) with row pointing at pixel 0 of line y and
    // x2 left out.
    void ForEachRow(const RECT& surfaceRc,
                    const std::function<void(int, int, int, uint32_t*)>& fn);
    // Paints where an 8-bit coverage mask (placed at maskOrigin, surface
    // coordinates) is at least half set.
    void Mask(cairo_surface_t* mask, POINT maskOrigin, const Ink& ink);
    const RECT& Bounds() const { return m_bounds; }
    POINT Offset() const { return m_offset; }

private:
    uint32_t InkAt(const Ink& ink, int x, int y, bool& paint) const;
    void Put(uint32_t& d, uint32_t p) const;

    void VectorFill(const Ink& ink);

    DeviceContext& m_dc;
    cairo_t* m_cr = nullptr;
    uint32_t* m_data = nullptr;
    int m_stride = 0;
    int m_rop2;
    bool m_mono = false;
    std::vector<RECT> m_clip; // surface coordinates
    RECT m_bounds{0, 0, 0, 0};
    POINT m_offset{0, 0};
};

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t ApplyRop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);

// Builds a path in surface coordinates on cr.
using PathBuilder = std::function<void(cairo_t* cr)>;
// Fills (or strokes, with width > 0) a path into the context through the
// pixel writer.
void PaintPath(DeviceContext& dc, const PathBuilder& path, const Ink& ink, int rop2,
               cairo_fill_rule_t rule, double strokeWidth = 0,
               const std::vector<double>& dashes = {});

// DrawState of a text (Text.cpp).
BOOL DrawStateText(HDC hdc, HBRUSH hbrFore, LPCSTR text, int len, int x, int y, int cx, int cy,
                   UINT flags);

} // namespace gdi
