// The handle table of GDI objects, stock objects, pens and brushes, and the
// object queries.
#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/GdiInternal.h"
#include "platform/win/gdi/GdiObject.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/HandleSpace.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace gdi
{

namespace
{

// Keeps GDI objects behind handle values and makes the pens, brushes and stock objects among them.
// A creation call fills a typed record and passes it to AddObject, which gives it a new handle and
// stores it in one table shared by the whole layer. FindObject hands out shared pointers, so an
// object erased by DeleteObject lives on while someone still holds it. Stock objects are made at
// their first request and flagged, which keeps DeleteObject from removing them. GetObject finds
// the record and leaves the answer to the Describe of its kind.
std::unordered_map<uintptr_t, std::shared_ptr<GdiObj>>& Table()
{
    static std::unordered_map<uintptr_t, std::shared_ptr<GdiObj>> table;
    return table;
}

// A null buffer asks for the size needed. Otherwise at most c bytes are written and their number
// returned, so c = 4 yields the first four bytes of a larger record, and c of zero or less yields
// nothing.
template <class T> int CopyOut(const T& value, int c, LPVOID pv)
{
    if (!pv) return static_cast<int>(sizeof(T));
    const int n = std::min(c, static_cast<int>(sizeof(T)));
    if (n <= 0) return 0;
    std::memcpy(pv, &value, static_cast<size_t>(n));
    return n;
}

std::shared_ptr<GdiObj> MakeStock(int i)
{
    auto brush = [](UINT style, COLORREF c)
    {
        auto b = std::make_shared<BrushObj>();
        b->style = style;
        b->color = c;
        return b;
    };
    auto pen = [](UINT style, COLORREF c)
    {
        auto p = std::make_shared<PenObj>();
        p->style = style;
        p->color = c;
        return p;
    };
    switch (i)
    {
    case WHITE_BRUSH:
        return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return brush(BS_NULL, 0);
    case WHITE_PEN:
        return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
        return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
        return pen(PS_NULL, 0);
    case DC_BRUSH:
        return brush(BS_SOLID, RGB(255, 255, 255));
    case DC_PEN:
        return pen(PS_SOLID, RGB(0, 0, 0));
    case DEFAULT_PALETTE:
        return std::make_shared<PaletteObj>();
    default:
        // Any index not listed above is tried as a stock font; StockObject copes with a null
        // answer.
        return StockFontObject(i);
    }
}

} // namespace

GdiObj::~GdiObj()
{
    // The temporary wrapper belongs to this object and is deleted with it, while the permanent one
    // is only detached. The handle is cleared before the delete so that the wrapper's destructor
    // does not see the handle of an object already going away.
    if (temporary)
    {
        temporary->m_hObject = nullptr;
        delete temporary;
    }
    if (permanent) permanent->m_hObject = nullptr;
}

HGDIOBJ AddObject(std::shared_ptr<GdiObj> obj)
{
    if (!obj) return nullptr;
    const uintptr_t value = winsys::NewHandleValue();
    // The object learns its own handle before the pointer is moved into the table; after the move
    // obj is empty.
    obj->handle = reinterpret_cast<HGDIOBJ>(value);
    Table()[value] = std::move(obj);
    return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObj> FindObject(HGDIOBJ h)
{
    auto& table = Table();
    auto it = table.find(reinterpret_cast<uintptr_t>(h));
    return it == table.end() ? nullptr : it->second;
}

std::shared_ptr<BrushObj> ResolveBrush(HBRUSH h)
{
    // Small values are not handles but a system colour index plus one, the form window classes use
    // for their background. The value 6 becomes index 5, COLOR_WINDOW; zero falls through to the
    // ordinary lookup.
    const uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v >= 1 && v <= FAB_COLOR_MAX + 1)
        return FindBrush(GetSysColorBrush(static_cast<int>(v - 1)));
    return FindBrush(h);
}

COLORREF BrushObj::Color() const
{
    // A system colour is looked up at each call, so the brush follows later changes of that
    // colour.
    return sysColor >= 0 ? GetSysColor(sysColor) : color;
}

int PenObj::Describe(int c, LPVOID pv) const
{
    LOGPEN lp{style, POINT{width, 0}, color};
    return CopyOut(lp, c, pv);
}

int BrushObj::Describe(int c, LPVOID pv) const
{
    // The last field has two meanings: the bitmap handle for a pattern brush, the hatch index for
    // other styles.
    LOGBRUSH lb{style, Color(),
                style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(patternHandle)
                                    : static_cast<ULONG_PTR>(hatch)};
    return CopyOut(lb, c, pv);
}

int RegionObj::Describe(int, LPVOID) const
{
    return 0;
}

HGDIOBJ StockObject(int i)
{
    // Handles are remembered by index, so repeated requests give the same handle. A failed request
    // is not remembered and is tried again next time.
    static std::unordered_map<int, HGDIOBJ> stock;
    auto it = stock.find(i);
    if (it != stock.end()) return it->second;
    std::shared_ptr<GdiObj> obj = MakeStock(i);
    if (!obj) return nullptr;
    obj->stock = true;
    HGDIOBJ h = AddObject(std::move(obj));
    stock[i] = h;
    return h;
}

} // namespace gdi

using namespace gdi;

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0) return -1;
    // The product is formed in 64 bits, where two ints cannot overflow; only the final quotient is
    // checked against the int range.
    const long long product = static_cast<long long>(nNumber) * nNumerator;
    const long long den = nDenominator;
    const bool negative = (product < 0) != (den < 0);
    const long long a = std::llabs(product), d = std::llabs(den);
    // Adding half the divisor rounds to the nearest whole number, with halves going away from zero
    // because the sign is put back afterwards. 7 * 3 / 2 gives (21 + 1) / 2 = 11, and -7 * 3 / 2
    // gives -11.
    const long long q = (a + d / 2) / d;
    const long long result = negative ? -q : q;
    if (result > INT_MAX || result < INT_MIN) return -1;
    return static_cast<int>(result);
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    const int style = iStyle & PS_STYLE_MASK;
    if (style > PS_INSIDEFRAME) return nullptr;
    auto pen = std::make_shared<PenObj>();
    // Only the masked style is checked, but the whole value is stored, so the other bits given
    // with it are kept.
    pen->style = static_cast<UINT>(iStyle);
    pen->width = std::max(0, cWidth);
    pen->color = color & 0xFFFFFF;
    return static_cast<HPEN>(AddObject(pen));
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    if (!plpen) return nullptr;
    return CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD, const DWORD*)
{
    if (!plbrush) return nullptr;
    int style = static_cast<int>(iPenStyle & PS_STYLE_MASK);
    if (style > PS_INSIDEFRAME) style = PS_SOLID; // user styles and alternate dots
    // The replaced style is joined again with the remaining bits of iPenStyle, so CreatePen's
    // style check passes and those bits are kept.
    HPEN h = CreatePen(static_cast<int>((iPenStyle & ~PS_STYLE_MASK) | static_cast<DWORD>(style)),
                       static_cast<int>(cWidth), plbrush->lbColor);
    if (auto pen = FindPen(h)) pen->geometric = (iPenStyle & PS_GEOMETRIC) != 0;
    return h;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_shared<BrushObj>();
    b->color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color)
{
    if (iHatch < HS_HORIZONTAL || iHatch > HS_DIAGCROSS) return nullptr;
    auto b = std::make_shared<BrushObj>();
    b->style = BS_HATCHED;
    b->hatch = iHatch;
    b->color = color & 0xFFFFFF;
    return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    auto src = FindBitmap(hbm);
    if (!src) return nullptr;
    src->LoadDib();
    // The brush gets its own copy of the pixels, so later drawing into the bitmap or deleting it
    // does not change the pattern. The original handle is kept as well, for Describe to report.
    auto copy = NewBitmap(src->width, src->height, src->bpp);
    if (!copy) return nullptr;
    // Cairo must finish pending drawing before the pixels are read directly, and must be told
    // afterwards that the copy's pixels were written behind its back.
    cairo_surface_flush(src->surface);
    for (int y = 0; y < src->height; ++y)
        std::memcpy(copy->Pixels() + y * copy->Stride(), src->Pixels() + y * src->Stride(),
                    static_cast<size_t>(src->width) * 4);
    cairo_surface_mark_dirty(copy->surface);
    auto b = std::make_shared<BrushObj>();
    b->style = BS_PATTERN;
    b->pattern = copy;
    b->patternHandle = hbm;
    return static_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush) return nullptr;
    switch (plbrush->lbStyle)
    {
    case BS_SOLID:
        return CreateSolidBrush(plbrush->lbColor);
    case BS_NULL:
        // This hands out the shared stock handle instead of a new object; a later DeleteObject on
        // it succeeds and leaves it in place.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(plbrush->lbHatch), plbrush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
    default:
        return nullptr;
    }
}

HGDIOBJ GetStockObject(int i)
{
    return StockObject(i);
}

int PaletteObj::Describe(int c, LPVOID pv) const
{
    // GetObject of a palette answers its number of entries (a WORD).
    if (!pv) return static_cast<int>(sizeof(WORD));
    if (c < static_cast<int>(sizeof(WORD))) return 0;
    *static_cast<WORD*>(pv) = 20;
    return static_cast<int>(sizeof(WORD));
}

BOOL DeleteObject(HGDIOBJ ho)
{
    std::shared_ptr<GdiObj> obj = FindObject(ho);
    if (!obj) return FALSE;
    if (obj->stock) return TRUE;
    // A bitmap selected into a context stays until it is selected out, as
    // the classic system refuses to delete it.
    if (obj->kind == Kind::Bitmap && static_cast<BitmapObj&>(*obj).selectedIn > 0) return FALSE;
    // The local pointer still holds the object while the entry is erased, so its destructor cannot
    // run in the middle of the table's change. If nobody else holds it, it goes when this function
    // returns.
    Table().erase(reinterpret_cast<uintptr_t>(ho));
    return TRUE;
}

int GetObject(HGDIOBJ h, int c, LPVOID pv)
{
    std::shared_ptr<GdiObj> obj = FindObject(h);
    // A size query with a null buffer passes whatever c is; with a buffer, c must be positive.
    if (!obj || (pv && c <= 0)) return 0;
    return obj->Describe(c, pv);
}

DWORD GetObjectType(HGDIOBJ h)
{
    std::shared_ptr<GdiObj> obj = FindObject(h);
    // The kind's numeric value is itself the answer, so the Kind enumerators must keep matching
    // the OBJ_ codes. Device contexts are looked up separately, after the table.
    if (obj) return static_cast<DWORD>(obj->kind);
    if (DeviceContext* dc = LookupDC(static_cast<HDC>(h)))
        return dc->kind == DeviceKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}
