// Edges, frame controls and the focus frame, in the theme's colours.
#include "platform/win/gdi/DCInternal.h"
#include "platform/win/gdi/SysColors.h"

#include <cstdlib>

using namespace gdi;

namespace
{

// Converts logical units to device units, then adds the DC's offset to reach surface coordinates.
// The three exported functions do this once on entry, so the Paint helpers and Glyphs must be
// given rectangles that are already converted. DrawEdge undoes both steps in reverse order when it
// writes a rectangle back.
RECT ToSurface(const DeviceContext& dc, const RECT& rc)
{
    RECT d = ToDeviceRect(dc.st, rc);
    OffsetRect(&d, dc.offset.x, dc.offset.y);
    return d;
}

// Paints solid rectangles and glyphs in surface coordinates.
class Glyphs
{
public:
    explicit Glyphs(DeviceContext& dc) : m_w(dc, R2_COPYPEN) {}

    void Fill(int l, int t, int r, int b, COLORREF c)
    {
        m_w.FillRect(RECT{l, t, r, b}, SolidInk(c));
    }
    void Fill(const RECT& rc, COLORREF c) { m_w.FillRect(rc, SolidInk(c)); }

    // One ring: top and left in tl, bottom and right in br.
    void Ring(const RECT& rc, UINT sides, COLORREF tl, COLORREF br)
    {
        // The top strip stops one pixel short of the right and the left strip one short of the
        // bottom, so the top-right and bottom-left corners take the br colour. On a 10 x 10 ring
        // at the origin, pixel (9,0) comes from the right strip and (0,9) from the bottom one.
        if (sides & BF_TOP) Fill(rc.left, rc.top, rc.right - 1, rc.top + 1, tl);
        if (sides & BF_LEFT) Fill(rc.left, rc.top, rc.left + 1, rc.bottom - 1, tl);
        if (sides & BF_RIGHT) Fill(rc.right - 1, rc.top, rc.right, rc.bottom, br);
        if (sides & BF_BOTTOM) Fill(rc.left, rc.bottom - 1, rc.right, rc.bottom, br);
    }

    // A filled triangle pointing in a direction (0 up, 1 down, 2 left, 3
    // right) centred in rc, half as high as rc's smaller side.
    void Arrow(const RECT& rc, int dir, COLORREF c)
    {
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        // Rounds to about a quarter of the smaller side, never under 2. A 16 x 16 rectangle gives
        // (16 + 1) / 4 = 4 rows, and the widest row is 2 * 4 - 1 = 7 pixels.
        const int n = std::max(2, (std::min(w, h) + 1) / 4); // rows of the triangle
        const int cx = rc.left + w / 2, cy = rc.top + h / 2;
        for (int i = 0; i < n; ++i)
        {
            switch (dir)
            {
            case 0:
                // Row i is 2i + 1 pixels wide, so the tip is at i = 0. Direction 1 replaces i by n
                // - 1 - i in the width, which puts the tip last; 2 and 3 do the same with columns
                // instead of rows.
                Fill(cx - i, cy - n / 2 + i, cx + i + 1, cy - n / 2 + i + 1, c);
                break;
            case 1:
                Fill(cx - (n - 1 - i), cy - n / 2 + i, cx + (n - 1 - i) + 1, cy - n / 2 + i + 1, c);
                break;
            case 2:
                Fill(cx - n / 2 + i, cy - i, cx - n / 2 + i + 1, cy + i + 1, c);
                break;
            // Any value other than 0, 1 or 2 points right.
            default:
                Fill(cx - n / 2 + i, cy - (n - 1 - i), cx - n / 2 + i + 1, cy + (n - 1 - i) + 1, c);
                break;
            }
        }
    }

    // A check mark of 7 x 7 pixels (three rows thick) centred in rc.
    void Check(const RECT& rc, COLORREF c)
    {
        const int x = rc.left + (rc.right - rc.left - 7) / 2;
        const int y = rc.top + (rc.bottom - rc.top - 7) / 2;
        for (int i = 0; i < 7; ++i)
        {
            // The stroke goes down for three columns and up for four: top is y+2, y+3, y+4, then
            // y+3, y+2, y+1, y. The lowest column covers y+4 to y+6, which keeps the mark within 7
            // rows. The size is fixed and does not scale with rc.
            const int top = i < 3 ? y + 2 + i : y + 4 - (i - 2);
            Fill(x + i, top, x + i + 1, top + 3, c);
        }
    }

    void Cross(const RECT& rc, COLORREF c)
    {
        // Half the smaller side, but at least 4, so in a very small rc the cross can reach past
        // the rectangle.
        const int s = std::max(4, std::min(rc.right - rc.left, rc.bottom - rc.top) / 2);
        const int x = rc.left + (rc.right - rc.left - s) / 2;
        const int y = rc.top + (rc.bottom - rc.top - s) / 2;
        for (int i = 0; i < s; ++i)
        {
            Fill(x + i, y + i, x + i + 2, y + i + 1, c);
            Fill(x + s - 1 - i - 1, y + i, x + s - i, y + i + 1, c);
        }
    }

    void Dot(const RECT& rc, int size, COLORREF c)
    {
        const int x = rc.left + (rc.right - rc.left - size) / 2;
        const int y = rc.top + (rc.bottom - rc.top - size) / 2;
        for (int i = 0; i < size; ++i)
        {
            // Trimming one pixel from both ends of the first and last row rounds the square. Size
            // 5 gives rows of 3, 5, 5, 5 and 3 pixels; the four corners keep whatever was there
            // before.
            const int cut = (i == 0 || i == size - 1) ? 1 : 0;
            Fill(x + cut, y + i, x + size - cut, y + i + 1, c);
        }
    }

private:
    PixelWriter m_w;
};

struct EdgeColors
{
    COLORREF tl;
    COLORREF br;
};

// The order of the tests sets the priority: mono beats flat, and flat beats the raised or sunken
// bits. If both outer bits are set, raised wins. InnerColors follows the same order.
EdgeColors OuterColors(UINT edge, UINT flags)
{
    if (flags & BF_MONO) return {GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)};
    if (flags & BF_FLAT) return {GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW)};
    if (edge & BDR_RAISEDOUTER) return {GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
    return {GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT)};
}

EdgeColors InnerColors(UINT edge, UINT flags)
{
    if (flags & BF_MONO) return {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)};
    if (flags & BF_FLAT) return {GetSysColor(COLOR_3DFACE), GetSysColor(COLOR_3DFACE)};
    if (edge & BDR_RAISEDINNER) return {GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)};
    return {GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// Draws the edge in surface coordinates; returns the rectangle inside it.
RECT PaintEdge(DeviceContext& dc, RECT rc, UINT edge, UINT flags)
{
    Glyphs g(dc);
    const UINT sides = flags & BF_RECT;
    // Moves in only the sides that were asked for, so the inner ring and the middle extend to the
    // border where a side is left out.
    auto shrink = [&](RECT& r)
    {
        if (sides & BF_LEFT) ++r.left;
        if (sides & BF_TOP) ++r.top;
        if (sides & BF_RIGHT) --r.right;
        if (sides & BF_BOTTOM) --r.bottom;
    };
    if (edge & BDR_OUTER)
    {
        const EdgeColors c = OuterColors(edge, flags);
        g.Ring(rc, sides, c.tl, c.br);
        shrink(rc);
    }
    if (edge & BDR_INNER)
    {
        const EdgeColors c = InnerColors(edge, flags);
        g.Ring(rc, sides, c.tl, c.br);
        shrink(rc);
    }
    if (flags & BF_MIDDLE) g.Fill(rc, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
    return rc;
}

RECT PaintButtonFace(DeviceContext& dc, const RECT& rc, UINT state)
{
    const bool down = (state & (DFCS_PUSHED | DFCS_CHECKED)) != 0;
    UINT flags = BF_RECT | BF_MIDDLE;
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    if (state & DFCS_MONO) flags |= BF_MONO;
    RECT inside = PaintEdge(dc, rc, down ? EDGE_SUNKEN : EDGE_RAISED, flags);
    // Shifts the content down and right so that the glyph appears to move with the pressed face.
    // For a 20 x 20 button the result is {3,3,19,19} instead of {2,2,18,18}. The face itself is
    // already painted and stays put.
    if (down) OffsetRect(&inside, 1, 1);
    return inside;
}

COLORREF GlyphColor(UINT state)
{
    return GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
}

void PaintCheckBox(DeviceContext& dc, const RECT& rc, UINT state)
{
    // The box is at most 13 pixels and is centred in rc: in a 20 x 16 rectangle it starts 3 pixels
    // in and 1 down. Its two-pixel edge leaves 9 x 9 inside, which gives the 7 x 7 check mark a
    // margin of one pixel.
    const int size = std::min<int>(13, std::min(rc.right - rc.left, rc.bottom - rc.top));
    RECT box{rc.left + (rc.right - rc.left - size) / 2, rc.top + (rc.bottom - rc.top - size) / 2, 0,
             0};
    box.right = box.left + size;
    box.bottom = box.top + size;
    const bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    // BF_MIDDLE is left out because PaintEdge would fill with the face colour, while the fill here
    // depends on the state.
    RECT inside = PaintEdge(dc, box, EDGE_SUNKEN, BF_RECT | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    Glyphs g(dc);
    g.Fill(inside, GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) g.Check(inside, GlyphColor(state));
}

// Builds the round edge from stacked discs, each covering part of the one before, so the order
// matters. At full size the diameters are 12, 11, 10, 9 and 8. The 11 and 9 discs sit against the
// top left of the disc beneath, which leaves a lighter crescent at the bottom right.
void PaintRadio(DeviceContext& dc, const RECT& rc, UINT state)
{
    const int size = std::min<int>(12, std::min(rc.right - rc.left, rc.bottom - rc.top));
    RECT box{rc.left + (rc.right - rc.left - size) / 2, rc.top + (rc.bottom - rc.top - size) / 2, 0,
             0};
    box.right = box.left + size;
    box.bottom = box.top + size;
    Glyphs g(dc);
    g.Dot(box, size, GetSysColor(COLOR_3DHILIGHT));
    RECT in1 = box;
    InflateRect(&in1, -1, -1);
    g.Dot(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, size - 1,
          GetSysColor(COLOR_3DSHADOW));
    g.Dot(in1, size - 2, GetSysColor(COLOR_3DLIGHT));
    RECT in2 = in1;
    InflateRect(&in2, -1, -1);
    g.Dot(RECT{in1.left, in1.top, in1.right - 1, in1.bottom - 1}, size - 3,
          GetSysColor(COLOR_3DDKSHADOW));
    const bool grey = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    g.Dot(in2, size - 4, GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) g.Dot(box, 4, GlyphColor(state));
}

} // namespace

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !qrc) return FALSE;
    const RECT inside = PaintEdge(*dc, ToSurface(*dc, *qrc), edge, grfFlags);
    // The caller's rectangle is changed only when BF_ADJUST is set.
    if (grfFlags & BF_ADJUST)
    {
        // Back to logical units.
        const POINT tl = ToLogical(dc->st, inside.left - dc->offset.x, inside.top - dc->offset.y);
        const POINT br =
            ToLogical(dc->st, inside.right - dc->offset.x, inside.bottom - dc->offset.y);
        *qrc = RECT{tl.x, tl.y, br.x, br.y};
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc || !lprc) return FALSE;
    const RECT rc = ToSurface(*dc, *lprc);
    // The low byte selects the control; the state bits, such as DFCS_PUSHED and DFCS_CHECKED, lie
    // above it and are read from uState by the helpers.
    const UINT kind = uState & 0xFF;
    switch (uType)
    {
    case DFC_BUTTON:
        // These are bit tests, so a button kind with none of the named bits, such as
        // DFCS_BUTTON3STATE, is painted as a check box.
        if (kind & DFCS_BUTTONPUSH)
            PaintButtonFace(*dc, rc, uState);
        else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE))
            PaintRadio(*dc, rc, uState);
        else
            PaintCheckBox(*dc, rc, uState);
        return TRUE;
    case DFC_SCROLL:
    {
        const RECT inside = PaintButtonFace(*dc, rc, uState);
        Glyphs g(*dc);
        switch (kind)
        {
        case DFCS_SCROLLUP:
            g.Arrow(inside, 0, GlyphColor(uState));
            break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX:
            g.Arrow(inside, 1, GlyphColor(uState));
            break;
        case DFCS_SCROLLLEFT:
            g.Arrow(inside, 2, GlyphColor(uState));
            break;
        case DFCS_SCROLLRIGHT:
            g.Arrow(inside, 3, GlyphColor(uState));
            break;
        // An unlisted kind still gets its button face and returns TRUE, just without a glyph.
        // Captions behave the same way.
        default:
            break;
        }
        return TRUE;
    }
    case DFC_CAPTION:
    {
        RECT inside = PaintButtonFace(*dc, rc, uState);
        InflateRect(&inside, -2, -2);
        Glyphs g(*dc);
        const COLORREF c = GlyphColor(uState);
        switch (kind)
        {
        case DFCS_CAPTIONCLOSE:
            g.Cross(inside, c);
            break;
        case DFCS_CAPTIONMIN:
            g.Fill(inside.left + 1, inside.bottom - 2, inside.right - 2, inside.bottom, c);
            break;
        case DFCS_CAPTIONMAX:
            g.Fill(inside.left, inside.top, inside.right, inside.top + 2, c);
            g.Ring(inside, BF_RECT, c, c);
            break;
        case DFCS_CAPTIONRESTORE:
        {
            const RECT back{inside.left + 3, inside.top, inside.right, inside.bottom - 3};
            const RECT front{inside.left, inside.top + 3, inside.right - 3, inside.bottom};
            g.Ring(back, BF_RECT, c, c);
            g.Fill(back.left, back.top, back.right, back.top + 2, c);
            // Blanks out the part of the back window that the front one covers, so it must come
            // after the back and before the front's outline. For a 12 x 12 area the back is
            // {3,0,12,9}, the front {0,3,9,12}, and they overlap in {3,3,9,9}.
            g.Fill(front, GetSysColor(COLOR_3DFACE));
            g.Ring(front, BF_RECT, c, c);
            g.Fill(front.left, front.top, front.right, front.top + 2, c);
            break;
        }
        default:
            break;
        }
        return TRUE;
    }
    case DFC_MENU:
    {
        // Menu glyphs are black on white, ready to be used as masks.
        Glyphs g(*dc);
        g.Fill(rc, RGB(255, 255, 255));
        if (kind == DFCS_MENUCHECK)
            g.Check(rc, RGB(0, 0, 0));
        else if (kind == DFCS_MENUBULLET)
            g.Dot(rc, 5, RGB(0, 0, 0));
        else
            g.Arrow(rc, 3, RGB(0, 0, 0));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* dc = LookupDC(hDC);
    if (!dc || !lprc) return FALSE;
    const RECT rc = ToSurface(*dc, *lprc);
    if (rc.right <= rc.left || rc.bottom <= rc.top) return TRUE;
    PixelWriter w(*dc, R2_COPYPEN);
    const auto dot = [&](int x, int y, uint32_t& p)
    {
        // Flips the colour bits of every second pixel and leaves the top byte alone. Parity is
        // counted from the rectangle's own corner, so a second call with the same rectangle hits
        // the same pixels and restores them.
        if (((x - rc.left) + (y - rc.top)) % 2 == 0) p ^= 0x00FFFFFFu;
    };
    w.ForEach(RECT{rc.left, rc.top, rc.right, rc.top + 1}, dot);
    // No pixel may be visited twice, or the second flip would cancel the first. Hence the bottom
    // row is skipped at height 1, the right column at width 1, and the columns leave out the
    // corner rows.
    if (rc.bottom - rc.top > 1) w.ForEach(RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, dot);
    w.ForEach(RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1}, dot);
    if (rc.right - rc.left > 1)
        w.ForEach(RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1}, dot);
    return TRUE;
}
