// What the font and text files share: font records, fonts resolved for a
// device context, and Pango layouts. Not for use outside platform/win/gdi.
#pragma once

#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/Font.h"

#include <pango/pangocairo.h>

#include <string>

namespace gdi
{

struct FontObj : GdiObj
{
    FontObj() : GdiObj(Kind::Font) {}
    int Describe(int c, LPVOID pv) const override;
    LOGFONT lf{};
};

inline std::shared_ptr<FontObj> FindFont(HGDIOBJ h)
{
    return Find<FontObj>(h, Kind::Font);
}

// The family (or comma-separated families) a face name maps to in a
// character set (the interface names go to the Traditional family under
// BIG5), and whether the face is a narrow one.
std::string MapFaceName(const char* face, BYTE charset, bool* narrow);
// The character set a face stands for (GB2312 for the Simplified Chinese
// faces, BIG5 for the Traditional ones, ANSI otherwise).
BYTE FaceCharset(const char* face);

// A font resolved for a device: its Pango description at a pixel size and
// its metrics in device pixels.
struct DeviceFont
{
    PangoFontDescription* desc = nullptr; // owned by the font cache
    double em = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveWidth = 0;
    int maxWidth = 0;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
};

// The font selected into dc at dc's mapping.
const DeviceFont& FontForDC(const DeviceContext& dc);
const LOGFONT& SelectedLogFont(const DeviceContext& dc);

// The shared Pango context every layout is made in, so that measuring and
// drawing agree.
PangoContext* TextContext();

// How a text is laid out beyond its font.
struct LayoutSettings
{
    double extraPx = 0; // extra pixels after each character
    // Bytes of the text underlined (a prefixed character); -1: none.
    int underlineStart = -1;
    int underlineEnd = -1;
    // The width lines are broken or cut at, in pixels; -1: none, and then
    // the rest is left alone.
    int width = -1;
    bool wrap = false;      // break lines at words, or at characters
    bool ellipsize = false; // end what does not fit with an ellipsis
    int height = -1;        // ellipsized: the height in pixels; -1: one line
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
};

// A layout of text in the font, laid out; the caller unrefs it and must
// not change it: layouts are shared through a cache.
PangoLayout* NewLayout(const DeviceFont& font, const std::string& text,
                       const LayoutSettings& settings);
PangoLayout* NewLayout(const DeviceFont& font, const std::string& text, double extraPx);
// The layout NewLayout would give when it has one kept, without laying the
// text out; null otherwise.
PangoLayout* KeptLayout(const DeviceFont& font, const std::string& text,
                        const LayoutSettings& settings);
// Whether every line of a layout laid out without a width runs left to right
// and is narrower than width pixels: laid out at that width, left-aligned,
// with wrapping or an ellipsis, it would come out the same.
bool FitsLeftToRight(PangoLayout* layout, int width);

// Draws a layout onto dc's surface: the layout's top-left lies at offset
// (in the text's own, possibly turned, frame) from the reference point
// (surface coordinates). clip (surface coordinates) limits the drawing when
// given; with opaque the layout's box is filled with the background colour
// first.
void ShowLayout(DeviceContext& dc, PangoLayout* layout, double refX, double refY, double offX,
                double offY, int escapement, const RECT* clip, bool opaque);

// Device pixels of a layout's logical box.
SIZE LayoutSize(PangoLayout* layout);
// The text of at most len bytes (len -1: to the end), never cut inside a
// character.
std::string TextPiece(const char* text, int len);

} // namespace gdi
