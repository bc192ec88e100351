// The flat look: fills, frames, arrows and scroll bars in theme colours.
#include "platform/win/gdi/ThemeDraw.h"

#include "platform/win/gdi/SysColors.h"

#include <algorithm>

// Paints flat controls by mixing system colours and filling plain rectangles and triangles through
// ordinary GDI calls. DrawScrollBar drives the rest: it lays down the track, then a pressed page
// area, the two arrow buttons and last the thumb, each painted over what came before, so the order
// matters. Colours are looked up on every call, and the brushes and pens made here are deleted
// before the call returns, so nothing is kept between calls.
COLORREF BlendColor(COLORREF a, COLORREF b, int percentB)
{
    const int p = std::clamp(percentB, 0, 100);
    // Adding 50 rounds to the nearest value: 0 and 255 at 30 percent give (0 + 7650 + 50) / 100 =
    // 77. With p held to 0..100 the result stays between x and y and so fits a colour byte.
    auto mix = [p](int x, int y) { return (x * (100 - p) + y * p + 50) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

COLORREF BlendSysColor(int a, int b, int percentB)
{
    return BlendColor(GetSysColor(a), GetSysColor(b), percentB);
}

void FillSolid(HDC hdc, const RECT& rc, COLORREF color)
{
    if (IsRectEmpty(&rc)) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC hdc, const RECT& rc, COLORREF color, int thickness)
{
    if (IsRectEmpty(&rc) || thickness <= 0) return;
    HBRUSH brush = CreateSolidBrush(color);
    RECT r = rc;
    // Each pass shrinks the rectangle, so the frame grows inwards from rc. A 5 by 5 rectangle with
    // thickness 4 stops after three passes (5, 3, 1), already filled.
    for (int i = 0; i < thickness && !IsRectEmpty(&r); ++i)
    {
        FrameRect(hdc, &r, brush);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(brush);
}

void DrawArrowGlyph(HDC hdc, const RECT& rc, ArrowDirection direction, COLORREF color)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const int half = std::max(2, std::min(w, h) / 4);
    const int cx = rc.left + w / 2, cy = rc.top + h / 2;
    POINT pts[3];
    switch (direction)
    {
    case ArrowDirection::Up:
        // With half = 4 the base runs from cx - 4 to cx + 4 at cy + 2, and the tip is at cy - 3.
        pts[0] = POINT{cx - half, cy + half / 2};
        pts[1] = POINT{cx + half, cy + half / 2};
        pts[2] = POINT{cx, cy - half / 2 - 1};
        break;
    case ArrowDirection::Down:
        pts[0] = POINT{cx - half, cy - half / 2};
        pts[1] = POINT{cx + half, cy - half / 2};
        pts[2] = POINT{cx, cy + half / 2 + 1};
        break;
    case ArrowDirection::Left:
        pts[0] = POINT{cx + half / 2, cy - half};
        pts[1] = POINT{cx + half / 2, cy + half};
        pts[2] = POINT{cx - half / 2 - 1, cy};
        break;
    case ArrowDirection::Right:
        pts[0] = POINT{cx - half / 2, cy - half};
        pts[1] = POINT{cx - half / 2, cy + half};
        pts[2] = POINT{cx + half / 2 + 1, cy};
        break;
    }
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    Polygon(hdc, pts, 3);
    // The old objects go back first, because a pen or brush must not be deleted while selected
    // into a context.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

namespace
{

// Even an idle or disabled button fills its rectangle with the track colour, covering whatever
// trackBrush painted there.
void DrawArrowButton(HDC hdc, const ScrollBarLook& look, const RECT& rc, ScrollPart part,
                     bool disabled, COLORREF track)
{
    if (IsRectEmpty(&rc)) return;
    COLORREF face = track;
    COLORREF glyph = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // Pressed is tested before hot, so it wins when both name this part; a disabled button shows
    // neither.
    if (!disabled && look.pressed == part)
    {
        face = GetSysColor(COLOR_HIGHLIGHT);
        glyph = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    else if (!disabled && look.hot == part)
    {
        face = BlendColor(track, GetSysColor(COLOR_BTNSHADOW), 35);
    }
    FillSolid(hdc, rc, face);
    ArrowDirection dir;
    if (part == ScrollPart::LineUp)
        dir = look.vertical ? ArrowDirection::Up : ArrowDirection::Left;
    else
        dir = look.vertical ? ArrowDirection::Down : ArrowDirection::Right;
    DrawArrowGlyph(hdc, rc, dir, glyph);
}

} // namespace

// The caller keeps ownership of trackBrush; null selects the plain scroll bar colour.
void DrawScrollBar(HDC hdc, const ScrollBarLook& look, HBRUSH trackBrush)
{
    if (!look.shown || IsRectEmpty(&look.bar)) return;
    const COLORREF track = GetSysColor(COLOR_SCROLLBAR);
    if (trackBrush)
        FillRect(hdc, &look.bar, trackBrush);
    else
        FillSolid(hdc, look.bar, track);
    // The track's page areas light up while pressed.
    if (look.pressed == ScrollPart::PageUp || look.pressed == ScrollPart::PageDown)
        FillSolid(hdc, look.pressed == ScrollPart::PageUp ? look.pageUp : look.pageDown,
                  BlendColor(track, GetSysColor(COLOR_BTNSHADOW), 25));
    const bool upDisabled = !look.enabled || (look.disabledArrows & ESB_DISABLE_LTUP);
    const bool downDisabled = !look.enabled || (look.disabledArrows & ESB_DISABLE_RTDN);
    DrawArrowButton(hdc, look, look.arrowUp, ScrollPart::LineUp, upDisabled, track);
    DrawArrowButton(hdc, look, look.arrowDown, ScrollPart::LineDown, downDisabled, track);
    if (IsRectEmpty(&look.thumb)) return;
    RECT thumb = look.thumb;
    const int inset = GetThemeMetric(FAB_METRIC_SCROLLINSET);
    const int thick = look.vertical ? thumb.right - thumb.left : thumb.bottom - thumb.top;
    // The inset leaves the thumb at least 4 units across where it has them: a thickness of 7
    // allows (7 - 4) / 2 = 1 per side, and below 4 nothing is taken.
    const int side = std::min(inset, std::max(0, (thick - 4) / 2));
    if (look.vertical)
        InflateRect(&thumb, -side, -1);
    else
        InflateRect(&thumb, -1, -side);
    COLORREF color = GetSysColor(COLOR_BTNSHADOW);
    if (look.pressed == ScrollPart::Thumb)
        color = GetSysColor(COLOR_HIGHLIGHT);
    else if (look.hot == ScrollPart::Thumb)
        color = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNTEXT, 30);
    // A thumb too short to survive the shrinking is empty by now, and FillSolid skips it.
    FillSolid(hdc, thumb, color);
}
