// The edit control's view: lines (wrapped at the width in a multi-line
// edit without ES_AUTOHSCROLL), where characters lie, scrolling, the
// window's scroll bars, painting, the flat frame and the caret.
#include "platform/win/ctrl/EditInternal.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>

namespace ctrl
{

namespace
{

// Turns the text into lines and pixels, and pixels back into positions. Relayout fills st.lines,
// and GeometryOf measures one line on demand; hit testing, caret placement, scrolling and painting
// share that measure, so they agree on where a character lies. firstLine and xOffset hold the
// scroll state, and ClampScroll brings them back into range after a layout or a scroll. A new font
// or width needs SetFont or the resize first, then Relayout, and only then the position functions,
// which index st.lines and expect at least one line.
bool IsBlank(unsigned int cp)
{
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Characters that may be broken before and after, as Chinese text is.
bool IsWide(unsigned int cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

int CharWidth(EditState& st, unsigned int cp)
{
    auto it = st.widths.find(cp);
    if (it != st.widths.end()) return it->second;
    // Control characters keep width 0 and are not measured; a tab gets its room in Advance
    // instead.
    int w = 0;
    if (cp >= 0x20)
    {
        // The screen's DC serves here because widths are also needed outside painting. The old
        // font goes back in before the DC is released.
        HDC hdc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, FontOrDefault(st.font));
        GetCharWidth32(hdc, cp, cp, &w);
        SelectObject(hdc, old);
        ReleaseDC(nullptr, hdc);
    }
    st.widths[cp] = w;
    return w;
}

int TabWidth(const EditState& st)
{
    return 8 * st.metrics.aveWidth;
}

// The advance of the character at x from the line's start.
int Advance(EditState& st, unsigned int cp, int x)
{
    if (const unsigned int pw = ShownPasswordChar(st)) return CharWidth(st, pw);
    if (cp == '\t')
    {
        const int tab = TabWidth(st);
        // Goes to the next tab stop, counted from the line's start. With stops every 48 pixels, a
        // tab at x 50 is 46 wide, and one at x 48 takes a full 48.
        return (x / tab + 1) * tab - x;
    }
    return CharWidth(st, cp);
}

bool Wraps(const EditState& st)
{
    return IsMultiLine(st) && !(StyleOf(st) & ES_AUTOHSCROLL);
}

bool ScrollsHorizontally(const EditState& st)
{
    // A wrapped edit has no text beyond its width, and a single-line one scrolls only with
    // ES_AUTOHSCROLL.
    return !Wraps(st) && (IsMultiLine(st) || (StyleOf(st) & ES_AUTOHSCROLL));
}

// Breaks one line of text [from, to) into lines no wider than width.
void WrapLine(EditState& st, int from, int to, int next, int width)
{
    const CEditText& t = st.text;
    int s = from;
    for (;;)
    {
        // s starts the line being built, i is the next character to place, x the width used so
        // far, and chance the last place where a break is allowed.
        int x = 0, i = s, chance = -1;
        while (i < to)
        {
            const unsigned int cp = t.CodePointAt(i);
            const int w = Advance(st, cp, x);
            if (IsWide(cp) && i > s) chance = i;
            // The test i > s gives each line at least one character, even one wider than the edit;
            // otherwise s would not advance and the loop would not end.
            if (x + w > width && i > s) break;
            x += w;
            i = t.Next(i);
            if (IsBlank(cp) || IsWide(cp)) chance = i;
        }
        if (i >= to)
        {
            st.lines.push_back(EditLine{s, to, next});
            return;
        }
        // With no chance found, the word itself is cut at i. Take "hello world" at 10 pixels a
        // character and width 80: the loop stops at 8, but chance is 6, so "world" moves down
        // whole.
        int cut = chance > s ? chance : i;
        // Blanks at a break stay at the end of the line they follow.
        while (cut < to && IsBlank(t.CodePointAt(cut)))
            cut = t.Next(cut);
        // Only blanks were left, so they stay on this line, and it takes over next, which lies
        // past the real line break.
        if (cut >= to)
        {
            st.lines.push_back(EditLine{s, to, next});
            return;
        }
        // For a wrapped line end equals next, since no line break was consumed; CharFromPoint
        // tells it apart by this.
        st.lines.push_back(EditLine{s, cut, cut});
        s = cut;
    }
}

int LineWidth(EditState& st, const EditLine& line)
{
    return GeometryOf(st, line).Width();
}

int LongestLine(EditState& st)
{
    // Measures the whole text on each call, so its cost grows with the text's length.
    int w = 0;
    for (const EditLine& line : st.lines)
        w = std::max(w, LineWidth(st, line));
    return w;
}

// Where a line's text starts, for its alignment (content coordinates,
// before the horizontal scroll).
int AlignOffset(EditState& st, const EditLine& line)
{
    const DWORD align = StyleOf(st) & (ES_CENTER | ES_RIGHT);
    if (align == ES_LEFT) return 0;
    const RECT fmt = FormatRect(st);
    const int room = (fmt.right - fmt.left) - LineWidth(st, line);
    // A line wider than the room starts at the left edge whatever its alignment, so its start can
    // still be reached by scrolling.
    if (room <= 0) return 0;
    return align == ES_RIGHT ? room : room / 2;
}

int LineTop(const EditState& st, int line)
{
    return FormatRect(st).top + (line - st.firstLine) * st.metrics.height;
}

void ClampScroll(EditState& st)
{
    // The last page stays full: 100 lines with 12 visible allow a firstLine of at most 88.
    const int most = std::max(0, static_cast<int>(st.lines.size()) - VisibleLines(st));
    st.firstLine = std::clamp(st.firstLine, 0, most);
    if (!ScrollsHorizontally(st))
    {
        st.xOffset = 0;
        return;
    }
    const RECT fmt = FormatRect(st);
    const int room = fmt.right - fmt.left;
    // The extra pixel makes room for the caret after the last character. A longest line of 300 in
    // a room of 200 allows an offset of 101.
    st.xOffset = std::clamp(st.xOffset, 0, std::max(0, LongestLine(st) + 1 - room));
}

// Draws the characters [from, to) of a line at x, skipping tabs and
// control characters (their room stays empty).
void DrawRun(EditState& st, HDC hdc, const LineGeometry& g, size_t from, size_t to, int left,
             int top)
{
    const unsigned int pw = ShownPasswordChar(st);
    const CString& text = st.text.Text();
    size_t i = from;
    while (i < to)
    {
        while (i < to && !pw && st.text.CodePointAt(g.pos[i]) < 0x20)
            ++i;
        size_t j = i;
        while (j < to && (pw || st.text.CodePointAt(g.pos[j]) >= 0x20))
            ++j;
        if (j > i)
        {
            std::vector<int> dx;
            CString run;
            for (size_t k = i; k < j; ++k)
            {
                // Spacing comes from the geometry, one advance per character, so the drawn glyphs
                // match the caret and hit testing. Entry k + 1 exists because the geometry ends
                // with the line's end.
                dx.push_back(g.x[k + 1] - g.x[k]);
                if (pw) run += Utf8Of(pw);
            }
            if (!pw) run = text.Mid(g.pos[i], g.pos[j] - g.pos[i]);
            ExtTextOut(hdc, left + g.x[i], top, 0, nullptr, run.GetString(),
                       static_cast<UINT>(run.GetLength()), dx.data());
        }
        i = j;
    }
}

} // namespace

void SetFont(EditState& st, HFONT hFont)
{
    st.font = hFont;
    // The cached widths belong to the old font. Lines wrapped with them remain until Relayout
    // runs.
    st.widths.clear();
    st.metrics = MetricsOf(hFont);
}

RECT FormatRect(const EditState& st)
{
    RECT rc{};
    GetClientRect(st.hwnd, &rc);
    const int pad = GetThemeMetric(FAB_METRIC_PADDING);
    // A margin of 0 is a real setting; only a negative one falls back to the theme's padding.
    rc.left += st.leftMargin >= 0 ? st.leftMargin : pad;
    rc.right -= st.rightMargin >= 0 ? st.rightMargin : pad;
    if (IsMultiLine(st))
    {
        rc.top += pad / 2;
    }
    else
    {
        // A single line sits in the middle of the edit's height; in an edit
        // lower than the line the spare room above and below the letters is
        // cut evenly, not the descenders alone.
        const int h = rc.bottom - rc.top;
        // The result may be negative: a 20 pixel line in a 14 pixel edit starts at -3.
        rc.top += (h - st.metrics.height) / 2;
    }
    // At least one pixel each way remains, so the wrapping width is positive even when the margins
    // exceed the window.
    rc.right = std::max(rc.right, rc.left + 1);
    rc.bottom = std::max(rc.bottom, rc.top + 1);
    return rc;
}

int VisibleLines(const EditState& st)
{
    const RECT fmt = FormatRect(st);
    // Part of a line does not count, but the result is at least 1, so paging moves and the caret's
    // line can be shown in a very low edit.
    return std::max(1, (fmt.bottom - fmt.top) / st.metrics.height);
}

void Relayout(EditState& st)
{
    st.lines.clear();
    const CEditText& t = st.text;
    const int len = t.Length();
    if (!IsMultiLine(st))
    {
        // A single-line edit has exactly one line, whatever the text holds.
        st.lines.push_back(EditLine{0, len, len});
        ClampScroll(st);
        return;
    }
    const RECT fmt = FormatRect(st);
    const int width = fmt.right - fmt.left;
    int pos = 0;
    for (;;)
    {
        int end = pos;
        // Testing single bytes is enough, as no byte of a multi-byte UTF-8 character equals '\r'
        // or '\n'.
        while (end < len && t.Text()[end] != '\r' && t.Text()[end] != '\n')
            ++end;
        const int next = end < len ? t.Next(end) : len;
        if (Wraps(st))
            WrapLine(st, pos, end, next, width);
        else
            st.lines.push_back(EditLine{pos, end, next});
        if (end >= len) break;
        pos = next;
        if (pos >= len)
        {
            // "ab\r\n" gives {0, 2, 4} and {4, 4, 4}, so the caret after the break has a line of
            // its own. Empty text gets its one line from the step above.
            st.lines.push_back(EditLine{len, len, len}); // after a final line break
            break;
        }
    }
    ClampScroll(st);
}

int LineOf(const EditState& st, int pos)
{
    int line = 0;
    // The last line starting at or before pos wins, so the position where a line was wrapped
    // belongs to the lower line.
    for (size_t i = 0; i < st.lines.size(); ++i)
        if (st.lines[i].start <= pos) line = static_cast<int>(i);
    return line;
}

LineGeometry GeometryOf(EditState& st, const EditLine& line)
{
    LineGeometry g;
    int x = 0;
    for (int p = line.start; p < line.end; p = st.text.Next(p))
    {
        g.pos.push_back(p);
        g.x.push_back(x);
        // The x so far is passed on because a tab's width depends on where it starts.
        x += Advance(st, st.text.CodePointAt(p), x);
    }
    // The closing entry means one more boundary than characters, so even an empty line has one
    // entry and callers may use size() - 1.
    g.pos.push_back(line.end);
    g.x.push_back(x);
    return g;
}

POINT PosFromChar(EditState& st, int pos)
{
    const int index = LineOf(st, pos);
    const EditLine& line = st.lines[static_cast<size_t>(index)];
    const LineGeometry g = GeometryOf(st, line);
    int x = g.Width();
    for (size_t i = 0; i < g.pos.size(); ++i)
        if (g.pos[i] >= pos)
        {
            x = g.x[i];
            break;
        }
    const RECT fmt = FormatRect(st);
    return POINT{fmt.left - st.xOffset + AlignOffset(st, line) + x, LineTop(st, index)};
}

int CharFromPoint(EditState& st, POINT pt, int* lineOut)
{
    const RECT fmt = FormatRect(st);
    int index = st.firstLine + (pt.y - fmt.top) / st.metrics.height;
    // Division rounds toward zero, so a point just above the text would otherwise hit firstLine.
    // Five pixels above gives firstLine - 1, which lets the caller reach lines scrolled off.
    if (pt.y < fmt.top) index = st.firstLine - 1 - (fmt.top - pt.y) / st.metrics.height;
    index = std::clamp(index, 0, static_cast<int>(st.lines.size()) - 1);
    if (lineOut) *lineOut = index;
    const EditLine& line = st.lines[static_cast<size_t>(index)];
    const LineGeometry g = GeometryOf(st, line);
    const int x = pt.x - (fmt.left - st.xOffset + AlignOffset(st, line));
    // The middle of a character decides: for one from 10 to 20, x 14 gives its start and x 15 the
    // boundary after it.
    for (size_t i = 0; i + 1 < g.pos.size(); ++i)
        if (x < (g.x[i] + g.x[i + 1]) / 2) return g.pos[i];
    // Past the end of a wrapped line the caret stays on it, before the
    // blank the line was broken after.
    if (line.end == line.next && line.end < st.text.Length() && g.pos.size() > 1)
        return g.pos[g.pos.size() - 2];
    return line.end;
}

bool Overflows(EditState& st)
{
    // The answer rests on st.lines, so the layout must already match the text being tested.
    const RECT fmt = FormatRect(st);
    if (!IsMultiLine(st))
        return !(StyleOf(st) & ES_AUTOHSCROLL) && LongestLine(st) > fmt.right - fmt.left;
    return !(StyleOf(st) & ES_AUTOVSCROLL) && static_cast<int>(st.lines.size()) > VisibleLines(st);
}

void ScrollToCaret(EditState& st)
{
    const int caret = st.text.Caret();
    const int index = LineOf(st, caret);
    if (IsMultiLine(st))
    {
        const int visible = VisibleLines(st);
        if (index < st.firstLine) st.firstLine = index;
        if (index >= st.firstLine + visible) st.firstLine = index - visible + 1;
    }
    if (ScrollsHorizontally(st))
    {
        const RECT fmt = FormatRect(st);
        const int room = fmt.right - fmt.left;
        // Adding xOffset back undoes the scroll that PosFromChar applied, so x can be compared
        // with the offset itself.
        const int x = PosFromChar(st, caret).x - fmt.left + st.xOffset;
        if (x < st.xOffset) st.xOffset = std::max(0, x - room / 4);
        // Jumps so that the caret lands three quarters across, which spares a scroll for each
        // further character. With a room of 200 and x 200 the offset becomes 50, unless
        // ClampScroll cuts it because little text lies to the right.
        if (x >= st.xOffset + room) st.xOffset = x - room * 3 / 4;
    }
    ClampScroll(st);
}

void UpdateCaret(EditState& st)
{
    // The caret is shared, so moving it without the focus could displace another window's.
    if (GetFocus() != st.hwnd) return;
    const POINT pt = PosFromChar(st, st.text.Caret());
    SetCaretPos(pt.x, pt.y);
}

void UpdateScrollBars(EditState& st)
{
    const DWORD style = StyleOf(st);
    // Setting a bar can send messages that lead back here; the flag stops that nested call.
    if (st.updatingBars || !(style & (WS_VSCROLL | WS_HSCROLL))) return;
    st.updatingBars = true;
    if (style & WS_VSCROLL)
    {
        // The range ends at the last line's index. The furthest thumb position is the range's end
        // minus the page plus 1: 99 - 12 + 1 is 88, the limit ClampScroll sets.
        SCROLLINFO si{sizeof(si),
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      static_cast<int>(st.lines.size()) - 1,
                      static_cast<UINT>(VisibleLines(st)),
                      st.firstLine,
                      0};
        SetScrollInfo(st.hwnd, SB_VERT, &si, TRUE);
    }
    // The first SetScrollInfo may have run other code, so the window is checked again.
    if ((style & WS_HSCROLL) && IsWindow(st.hwnd))
    {
        const RECT fmt = FormatRect(st);
        // With a longest line of 300 and a page of 200 the thumb reaches 101, as in ClampScroll.
        SCROLLINFO si{sizeof(si),
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      LongestLine(st),
                      static_cast<UINT>(fmt.right - fmt.left),
                      st.xOffset,
                      0};
        SetScrollInfo(st.hwnd, SB_HORZ, &si, TRUE);
    }
    st.updatingBars = false;
}

void ScrollBy(EditState& st, int lines, int pixels)
{
    const int firstLine = st.firstLine, xOffset = st.xOffset;
    st.firstLine += lines;
    st.xOffset += pixels;
    ClampScroll(st);
    // Compared after clamping, so a scroll against either end causes no repaint.
    if (firstLine == st.firstLine && xOffset == st.xOffset) return;
    UpdateScrollBars(st);
    UpdateCaret(st);
    // No erase is asked for, because Paint fills the client area itself.
    InvalidateRect(st.hwnd, nullptr, FALSE);
}

int Scroll(EditState& st, int bar, UINT code, int thumb)
{
    const int before = st.firstLine;
    if (bar == SB_HORZ)
    {
        const RECT fmt = FormatRect(st);
        const int page = fmt.right - fmt.left;
        const int step = st.metrics.aveWidth;
        switch (code)
        {
        case SB_LINELEFT:
            ScrollBy(st, 0, -step);
            break;
        case SB_LINERIGHT:
            ScrollBy(st, 0, step);
            break;
        case SB_PAGELEFT:
            ScrollBy(st, 0, -page);
            break;
        case SB_PAGERIGHT:
            ScrollBy(st, 0, page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // ScrollBy takes a distance, so the thumb's absolute position is turned into one.
            ScrollBy(st, 0, thumb - st.xOffset);
            break;
        case SB_LEFT:
            ScrollBy(st, 0, -st.xOffset);
            break;
        case SB_RIGHT:
            // Overshoots on purpose; ClampScroll cuts it back to the furthest offset. SB_BOTTOM
            // below does the same with lines.
            ScrollBy(st, 0, LongestLine(st));
            break;
        default:
            break;
        }
        return 0;
    }
    const int page = VisibleLines(st);
    switch (code)
    {
    case SB_LINEUP:
        ScrollBy(st, -1, 0);
        break;
    case SB_LINEDOWN:
        ScrollBy(st, 1, 0);
        break;
    case SB_PAGEUP:
        ScrollBy(st, -page, 0);
        break;
    case SB_PAGEDOWN:
        ScrollBy(st, page, 0);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollBy(st, thumb - st.firstLine, 0);
        break;
    case SB_TOP:
        ScrollBy(st, -st.firstLine, 0);
        break;
    case SB_BOTTOM:
        ScrollBy(st, static_cast<int>(st.lines.size()), 0);
        break;
    default:
        break;
    }
    // Counts the lines really moved: a page of 10 with only 3 lines left to scroll gives 3, and
    // upward moves are negative.
    return st.firstLine - before;
}

void Paint(EditState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(st.hwnd, &ps);
    if (!hdc) return;
    const DWORD style = StyleOf(st);
    const bool disabled = !IsWindowEnabled(st.hwnd);
    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(st.font));
    const UINT msg = (IsReadOnly(st) || disabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH brush = AskColors(st.hwnd, hdc, msg);
    RECT client{};
    GetClientRect(st.hwnd, &client);
    FillRect(hdc, &client, brush);
    // Set after AskColors, so the grey replaces a text colour chosen there.
    if (disabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    // A one-pixel frame gets a second ring inside, so the focus shows well.
    if (GetFocus() == st.hwnd && (style & WS_BORDER) &&
        !(GetWindowLong(st.hwnd, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
        DrawFocusRing(hdc, client);

    const RECT fmt = FormatRect(st);
    const int saved = SaveDC(hdc);
    // Only the sides are clipped to the margins; above and below, text may use the whole client
    // height.
    IntersectClipRect(hdc, fmt.left, client.top, fmt.right, client.bottom);
    const bool focused = GetFocus() == st.hwnd;
    const bool showSel = st.text.HasSelection() && (focused || (style & ES_NOHIDESEL));
    const int selStart = st.text.SelStart(), selEnd = st.text.SelEnd();
    // A multi-line edit shows whole lines only.
    const int last = std::min(static_cast<int>(st.lines.size()), st.firstLine + VisibleLines(st));
    for (int i = IsMultiLine(st) ? st.firstLine : 0; i < last; ++i)
    {
        const EditLine& line = st.lines[static_cast<size_t>(i)];
        const LineGeometry g = GeometryOf(st, line);
        const int left = fmt.left - st.xOffset + AlignOffset(st, line);
        const int top = LineTop(st, i);
        // The line in three runs: before, inside and after the selection.
        size_t a = 0, b = 0;
        const size_t n = g.pos.size() - 1;
        // Without a shown selection a runs to n, and the whole line is the first run. For "hello"
        // with [1, 3) selected, a is 1 and b is 3.
        while (a < n && (!showSel || g.pos[a] < selStart))
            ++a;
        b = a;
        while (b < n && showSel && g.pos[b] < selEnd)
            ++b;
        DrawRun(st, hdc, g, 0, a, left, top);
        DrawRun(st, hdc, g, b, n, left, top);
        if (b > a)
        {
            RECT sel{left + g.x[a], top, left + g.x[b], top + st.metrics.height};
            const COLORREF back = focused ? GetSysColor(COLOR_HIGHLIGHT)
                                          : BlendSysColor(COLOR_HIGHLIGHT, COLOR_WINDOW, 60);
            FillSolid(hdc, sel, back);
            const COLORREF oldText = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            // The highlight is already filled, so the glyphs must not paint a background of their
            // own over it.
            const int oldMode = SetBkMode(hdc, TRANSPARENT);
            DrawRun(st, hdc, g, a, b, left, top);
            SetBkMode(hdc, oldMode);
            SetTextColor(hdc, oldText);
        }
    }
    // Drops the clipping first. The edit's font was selected before SaveDC and is still in the DC,
    // so the old one is put back separately.
    RestoreDC(hdc, saved);
    SelectObject(hdc, oldFont);
    EndPaint(st.hwnd, &ps);
}

void PaintFrame(EditState& st)
{
    const DWORD style = StyleOf(st);
    const DWORD ex = static_cast<DWORD>(GetWindowLong(st.hwnd, GWL_EXSTYLE));
    // The styles add up: WS_BORDER with WS_EX_CLIENTEDGE gives 3, one outer pixel and two inner
    // ones.
    int thickness = 0;
    if (style & WS_BORDER) thickness += 1;
    if (ex & WS_EX_CLIENTEDGE) thickness += 2;
    if (ex & WS_EX_STATICEDGE) thickness += 1;
    if (thickness == 0) return;
    HDC hdc = GetWindowDC(st.hwnd);
    if (!hdc) return;
    RECT wr{};
    GetWindowRect(st.hwnd, &wr);
    // A window DC has its origin at the window's corner, so the screen rectangle is reduced to its
    // size.
    RECT rc{0, 0, wr.right - wr.left, wr.bottom - wr.top};
    const bool disabled = !IsWindowEnabled(st.hwnd);
    const bool focused = GetFocus() == st.hwnd;
    COLORREF outer = GetSysColor(COLOR_BTNSHADOW);
    // Disabled outranks focus, and focus outranks the pointer being over the edit.
    if (disabled)
        outer = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 50);
    else if (focused)
        outer = GetSysColor(COLOR_HIGHLIGHT);
    else if (st.hot)
        outer = BlendSysColor(COLOR_BTNSHADOW, COLOR_HIGHLIGHT, 50);
    FrameSolid(hdc, rc, outer);
    if (thickness > 1)
    {
        // A thick frame shows the focus ring twice as wide; otherwise its
        // inner part is the edit's background.
        InflateRect(&rc, -1, -1);
        const COLORREF inner =
            focused && !disabled
                ? GetSysColor(COLOR_HIGHLIGHT)
                : GetSysColor((IsReadOnly(st) || disabled) ? COLOR_3DFACE : COLOR_WINDOW);
        FrameSolid(hdc, rc, inner, thickness - 1);
    }
    ReleaseDC(st.hwnd, hdc);
}

void RedrawFrame(EditState& st)
{
    // An empty rectangle adds nothing of the client area to the update; a null one would
    // invalidate all of it.
    RECT none{0, 0, 0, 0};
    RedrawWindow(st.hwnd, &none, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

} // namespace ctrl
