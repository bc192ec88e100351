// The rebar: bands in rows, their layout, dragging by the grips, the
// chevron, painting, and CReBarCtrl.
#include "platform/win/ctrl/ReBar.h"

#include "platform/win/ctrl/BarLook.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/StatusBar.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Lays out child windows as bands in rows, lets the user drag them, and reports to the parent or a
// chosen window. Handle receives the messages; one that changes a band edits the ReBarState and
// then calls Layout, which gets the rows from Rows, computes the rectangles, places the children
// and invalidates. Paint, HitTest and the drag code read the rectangles stored by the last Layout,
// so they are stale until it has run after a change. Notifications go out in the middle of this
// work and their receivers can send messages back, which is why indexes are checked again after
// several of them.
IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)

namespace ctrl
{
namespace
{

constexpr int kGrip = 10;    // the grip's width, with room around the dots
constexpr int kChevron = 14; // the chevron's width
constexpr int kMargin = 2;   // above and below a band's child
// Counted in Rows, in Layout and in the separators of Paint, which have to agree on where a band
// ends.
constexpr int kGap = 4;      // between bands in a row
constexpr int kRowGap = 2;   // between rows

// The fields down to cxHeader are what the application asked for; the ones after it are results
// that Layout overwrites on each pass, so setting them elsewhere has no lasting effect.
struct Band
{
    UINT style = 0;
    COLORREF fore = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    CString text;
    int image = -1;
    HWND child = nullptr;
    int cxMin = 0;
    int cyMin = 0;
    // Width asked for the whole band, header included, unlike cxMin and cxIdeal, which measure the
    // child alone. 0 means none was asked, and Wanted then works from those two.
    int cx = 0;
    HBITMAP background = nullptr;
    UINT id = 0;
    int cyChild = 0;
    // Caps the height of a band with RBBS_VARIABLEHEIGHT; 0 means no cap.
    int cyMax = 0;
    int cyIntegral = 0;
    int cxIdeal = 0;
    LPARAM lParam = 0;
    int cxHeader = -1; // RBBIM_HEADERSIZE; -1: from the grip, image and title
    // Layout.
    RECT rc{};
    RECT childRc{};
    RECT chevronRc{};
    bool chevron = false;
    // Index of the band's row in the last Layout, or -1 for a hidden band or one not laid out yet.
    int row = -1;
};

struct ReBarState
{
    std::vector<Band> bands;
    std::vector<int> rowHeights;
    int height = 0;
    // Borrowed from the caller of RB_SETBARINFO; nothing here destroys it.
    HIMAGELIST images = nullptr;
    COLORREF back = CLR_DEFAULT;
    // Receiver set by RB_SETPARENT; null means the window's real parent.
    HWND notify = nullptr;
    HFONT font = nullptr;
    // Set while Layout runs or while Handle resizes the rebar itself. SetWindowPos sends WM_SIZE
    // back before it returns, and this flag keeps that message from starting a second pass inside
    // the first.
    bool inLayout = false;
    int drag = -1; // the band being dragged
    // Distance from the band's left edge to the point pressed, so that the band does not jump to
    // the pointer when the drag starts.
    int dragOffset = 0;
    // Whether the drag changed the layout; a press and release without movement then sends no
    // RBN_LAYOUTCHANGED.
    bool dragMoved = false;
};

// Guards indexes that come from messages, and those held across a notification, whose receiver may
// have deleted bands.
bool Valid(const ReBarState& s, int i)
{
    return i >= 0 && i < static_cast<int>(s.bands.size());
}

bool Visible(const Band& b)
{
    return !(b.style & RBBS_HIDDEN);
}

HWND Target(HWND h, const ReBarState& s)
{
    return s.notify ? s.notify : GetParent(h);
}

LRESULT Notify(HWND h, const ReBarState& s, UINT code, NMHDR* hdr)
{
    return SendNotify(h, code, hdr, Target(h, s));
}

// RBBS_NOGRIPPER wins over everything else. A fixed-size band has no grip unless
// RBBS_GRIPPERALWAYS asks for one.
bool HasGrip(const Band& b)
{
    if (b.style & RBBS_NOGRIPPER) return false;
    if ((b.style & RBBS_FIXEDSIZE) && !(b.style & RBBS_GRIPPERALWAYS)) return false;
    return true;
}

// Space left of the child. Without a width set by the application it adds up the parts: a grip, a
// 16 pixel image and a 40 pixel title make 10 + 18 + 46 = 74. Paint steps over the grip and the
// image by the same amounts, so change both together.
int HeaderWidth(const ReBarState& s, const Band& b)
{
    if (b.cxHeader >= 0) return b.cxHeader;
    int w = HasGrip(b) ? kGrip : 2;
    int cx = 0, cy = 0;
    if (b.image >= 0 && s.images && ImageList_GetIconSize(s.images, &cx, &cy)) w += cx + 2;
    if (!b.text.IsEmpty() && !(b.style & RBBS_HIDETITLE))
    {
        // A screen DC is enough for measuring, which lets this run outside a paint. The old font
        // goes back in before the DC is released.
        HDC hdc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, FontOrDefault(s.font));
        SIZE sz{};
        GetTextExtentPoint32(hdc, b.text, b.text.GetLength(), &sz);
        SelectObject(hdc, old);
        ReleaseDC(nullptr, hdc);
        w += sz.cx + 6;
    }
    return w;
}

int MinWidth(const ReBarState& s, const Band& b)
{
    return HeaderWidth(s, b) + b.cxMin;
}

// An asked width is raised to the minimum if it is too small. With a header of 12, a minimum of 50
// and an ideal of 120, cx 30 gives 62 and cx 0 gives 132.
int Wanted(const ReBarState& s, const Band& b)
{
    if (b.cx > 0) return std::max(b.cx, MinWidth(s, b));
    return HeaderWidth(s, b) + std::max(b.cxMin, b.cxIdeal);
}

// The child's own height and the cap count only with RBBS_VARIABLEHEIGHT, and the cap can't go
// below the minimum. With cyMin 20, cyChild 40 and cyMax 30 the result is 30 plus the two margins,
// 34.
int BandHeight(const Band& b)
{
    int cy = b.cyMin;
    if ((b.style & RBBS_VARIABLEHEIGHT) && b.cyChild > cy) cy = b.cyChild;
    if (b.cyMax > 0 && (b.style & RBBS_VARIABLEHEIGHT))
        cy = std::min(cy, std::max(b.cyMax, b.cyMin));
    return cy + 2 * kMargin;
}

// The rows, as band indexes, from the breaks and the room in each row.
std::vector<std::vector<int>> Rows(HWND h, const ReBarState& s)
{
    RECT client{};
    GetClientRect(h, &client);
    std::vector<std::vector<int>> rows;
    int used = 0;
    for (int i = 0; i < static_cast<int>(s.bands.size()); ++i)
    {
        const Band& b = s.bands[static_cast<size_t>(i)];
        // A hidden band is passed over before its RBBS_BREAK is looked at, so it starts no row.
        if (!Visible(b)) continue;
        // Rows are filled by minimum widths, not wanted ones: a band moves to the next row only
        // when it would not fit even fully shrunk. Layout does the shrinking.
        const int need = MinWidth(s, b);
        // In a row 200 wide with 120 used, a band needing 90 would reach 120 + 4 + 90 = 214 and
        // starts a new row. A client width of 0 is not taken as full, since otherwise each band
        // would get a row of its own before the window has a size.
        const bool full = !rows.empty() && !rows.back().empty() && client.right > 0 &&
                          used + kGap + need > client.right;
        if (rows.empty() || (b.style & RBBS_BREAK) || full)
        {
            // A row is added only when a band is about to go into it, so no row in the result is
            // empty. Layout and DragTo rely on that when they take the last or the first entry.
            rows.emplace_back();
            used = 0;
        }
        used += (rows.back().empty() ? 0 : kGap) + need;
        rows.back().push_back(i);
    }
    return rows;
}

// Gives each band's child its rectangle, after asking the parent.
void PlaceChild(HWND h, ReBarState& s, int i)
{
    Band& b = s.bands[static_cast<size_t>(i)];
    if (!b.child) return;
    NMREBARCHILDSIZE nm{};
    nm.uBand = static_cast<UINT>(i);
    nm.wID = b.id;
    // A proposal in the rebar's client coordinates; the receiver may change rcChild, and the child
    // goes where the answer says.
    nm.rcChild = b.childRc;
    nm.rcBand = b.rc;
    Notify(h, s, RBN_CHILDSIZE, &nm.hdr);
    if (!Valid(s, i) || s.bands[static_cast<size_t>(i)].child != b.child) return;
    // Kept because Paint ends the title at childRc.left.
    b.childRc = nm.rcChild;
    SetWindowPos(b.child, nullptr, nm.rcChild.left, nm.rcChild.top,
                 nm.rcChild.right - nm.rcChild.left, nm.rcChild.bottom - nm.rcChild.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fits the window to the height Layout has just computed. Layout calls it with inLayout still set,
// so the WM_SIZE it causes does not lay out again.
void Align(HWND h, ReBarState& s)
{
    const DWORD style = WindowStyle(h);
    if (style & CCS_NORESIZE) return;
    HWND parent = GetParent(h);
    if (!parent) return;
    RECT wr{};
    GetWindowRect(h, &wr);
    // What the window's frame adds to the client height: a window 40 high with a client area of 36
    // gives 4, so a content height of 50 needs a window of 54.
    const int border = (wr.bottom - wr.top) - [&]
    {
        RECT c{};
        GetClientRect(h, &c);
        return c.bottom;
    }();
    const int cy = s.height + border;
    // Unless CCS_NOPARENTALIGN is set, the rebar sits at the parent's top left corner and takes
    // its full client width. With the style, it keeps its place and width and just the height
    // follows.
    if (!(style & CCS_NOPARENTALIGN))
    {
        RECT pr{};
        GetClientRect(parent, &pr);
        SetWindowPos(h, nullptr, 0, 0, pr.right, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else if (wr.bottom - wr.top != cy)
    {
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

void Layout(HWND h, ReBarState& s)
{
    // A call made from inside a pass, for instance through a notification's receiver, returns
    // without doing anything.
    if (s.inLayout) return;
    s.inLayout = true;
    RECT client{};
    GetClientRect(h, &client);
    const auto rows = Rows(h, s);
    const bool varHeight = (WindowStyle(h) & RBS_VARHEIGHT) != 0;
    // The tallest visible band; without RBS_VARHEIGHT every row gets this height.
    int uniform = 0;
    for (const Band& b : s.bands)
        if (Visible(b)) uniform = std::max(uniform, BandHeight(b));
    // Clears the last results first, as the loop over the rows reaches only visible bands. A
    // hidden one is left with an empty rectangle and row -1.
    for (Band& b : s.bands)
    {
        b.rc = RECT{0, 0, 0, 0};
        b.row = -1;
        b.chevron = false;
    }
    s.rowHeights.clear();
    int y = 0;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const auto& row = rows[r];
        int rowHeight = 0;
        for (int i : row)
            rowHeight = std::max(rowHeight, BandHeight(s.bands[static_cast<size_t>(i)]));
        if (!varHeight) rowHeight = uniform;
        // Widths: what each band wants, shrunk from the right to the
        // minimum when the row is too narrow; the last band takes the rest.
        std::vector<int> widths;
        int total = 0;
        for (int i : row)
        {
            widths.push_back(Wanted(s, s.bands[static_cast<size_t>(i)]));
            total += widths.back();
        }
        // The gaps are not shared out: three bands in a client width of 300 have 300 - 2 * 4 = 292
        // between them.
        const int room =
            std::max(0, static_cast<int>(client.right) - kGap * static_cast<int>(row.size() - 1));
        // Widths of 150, 150 and 100 with minimums of 60 are 108 too wide for 292. The third gives
        // 40 and stops at its minimum, the second gives the other 68, and the first keeps its 150.
        for (size_t k = row.size(); k-- > 0 && total > room;)
        {
            const int cut = std::min(total - room,
                                     widths[k] - MinWidth(s, s.bands[static_cast<size_t>(row[k])]));
            if (cut > 0)
            {
                widths[k] -= cut;
                total -= cut;
            }
        }
        if (total < room) widths.back() += room - total;
        int x = 0;
        for (size_t k = 0; k < row.size(); ++k)
        {
            Band& b = s.bands[static_cast<size_t>(row[k])];
            b.row = static_cast<int>(r);
            // The right edge stops at the client edge but not left of x, so a band that starts
            // beyond the edge gets a width of 0 and not a negative one.
            b.rc = RECT{x, y, std::min<int>(x + widths[k], std::max<int>(client.right, x)),
                        y + rowHeight};
            const int header = HeaderWidth(s, b);
            const int inner = b.rc.right - b.rc.left - header;
            // The chevron appears when the child has less than its ideal width. A band without an
            // ideal width has none.
            b.chevron = (b.style & RBBS_USECHEVRON) && b.cxIdeal > 0 && inner < b.cxIdeal;
            b.chevronRc =
                b.chevron ? RECT{b.rc.right - kChevron, b.rc.top + 1, b.rc.right, b.rc.bottom - 1}
                          : RECT{0, 0, 0, 0};
            // A variable-height child fills the row between the margins. Others keep cyMin and are
            // centred: 22 in a row of 34 starts 6 below the row's top, unless RBBS_TOPALIGN puts
            // it at the margin.
            const int childH = (b.style & RBBS_VARIABLEHEIGHT) ? rowHeight - 2 * kMargin : b.cyMin;
            const int top = (b.style & RBBS_TOPALIGN) ? y + kMargin : y + (rowHeight - childH) / 2;
            // Leaves 2 pixels at the right, and the chevron's width when there is one. The max
            // keeps the width from going below 0 in a narrow band.
            b.childRc =
                RECT{b.rc.left + header, top,
                     std::max<int>(b.rc.left + header, b.rc.right - (b.chevron ? kChevron : 0) - 2),
                     top + childH};
            x += widths[k] + kGap;
        }
        s.rowHeights.push_back(rowHeight);
        y += rowHeight + (r + 1 < rows.size() ? kRowGap : 0);
    }
    const int oldHeight = s.height;
    s.height = y;
    // Children are placed after all rectangles are known. The size is read again on each turn
    // because PlaceChild notifies and the receiver may change the bands.
    for (int i = 0; i < static_cast<int>(s.bands.size()); ++i)
    {
        Band& b = s.bands[static_cast<size_t>(i)];
        if (!b.child) continue;
        if (Visible(b))
        {
            PlaceChild(h, s, i);
            if (Valid(s, i) && s.bands[static_cast<size_t>(i)].child && !IsWindowVisible(b.child))
                ShowWindow(b.child, SW_SHOWNA);
        }
        else if (IsWindowVisible(b.child))
            ShowWindow(b.child, SW_HIDE);
    }
    if (s.height != oldHeight)
    {
        // The window has its new height before the parent hears of the change, so a parent that
        // rearranges its other windows can measure the rebar.
        Align(h, s);
        NMHDR hdr{};
        Notify(h, s, RBN_HEIGHTCHANGE, &hdr);
    }
    s.inLayout = false;
    InvalidateRect(h, nullptr, TRUE);
}

// Copies just the fields named in fMask and leaves the rest of the band alone. It does not lay
// out; the callers do that once the band is in the list.
void SetInfo(HWND h, ReBarState& /*s*/, Band& b, const REBARBANDINFO& info)
{
    const UINT m = info.fMask;
    if (m & RBBIM_STYLE) b.style = info.fStyle;
    if (m & RBBIM_COLORS)
    {
        b.fore = info.clrFore;
        b.back = info.clrBack;
    }
    if (m & RBBIM_TEXT) b.text = info.lpText ? info.lpText : "";
    if (m & RBBIM_IMAGE) b.image = info.iImage;
    if (m & RBBIM_CHILDSIZE)
    {
        b.cxMin = static_cast<int>(info.cxMinChild);
        b.cyMin = static_cast<int>(info.cyMinChild);
        // cbSize tells how much of the structure the caller has; with a shorter one these three
        // fields are not read and keep their values.
        if (info.cbSize >= sizeof(REBARBANDINFO))
        {
            b.cyChild = static_cast<int>(info.cyChild);
            b.cyMax = static_cast<int>(info.cyMaxChild);
            b.cyIntegral = static_cast<int>(info.cyIntegral);
        }
    }
    if (m & RBBIM_SIZE) b.cx = static_cast<int>(info.cx);
    if (m & RBBIM_BACKGROUND) b.background = info.hbmBack;
    if (m & RBBIM_ID) b.id = info.wID;
    if (m & RBBIM_IDEALSIZE) b.cxIdeal = static_cast<int>(info.cxIdeal);
    if (m & RBBIM_LPARAM) b.lParam = info.lParam;
    if (m & RBBIM_HEADERSIZE) b.cxHeader = static_cast<int>(info.cxHeader);
    if (m & RBBIM_CHILD)
    {
        // The replaced child is hidden, not destroyed, as the rebar does not own it.
        if (b.child && b.child != info.hwndChild && IsWindow(b.child)) ShowWindow(b.child, SW_HIDE);
        b.child = info.hwndChild;
        // The child must be a child of the rebar, because PlaceChild positions it in the rebar's
        // client coordinates.
        if (b.child && GetParent(b.child) != h) SetParent(b.child, h);
    }
}

void GetInfo(const Band& b, REBARBANDINFO& info)
{
    const UINT m = info.fMask;
    if (m & RBBIM_STYLE) info.fStyle = b.style;
    if (m & RBBIM_COLORS)
    {
        info.clrFore = b.fore;
        info.clrBack = b.back;
    }
    // cch counts the terminator: a title of 8 characters with cch 5 gives 4 characters and the
    // zero. The test for 0 matters because cch - 1 is unsigned and would wrap to a huge count.
    if ((m & RBBIM_TEXT) && info.lpText && info.cch > 0)
    {
        const UINT n = std::min<UINT>(static_cast<UINT>(b.text.GetLength()), info.cch - 1);
        std::memcpy(info.lpText, b.text.GetString(), n);
        info.lpText[n] = '\0';
    }
    if (m & RBBIM_IMAGE) info.iImage = b.image;
    if (m & RBBIM_CHILD) info.hwndChild = b.child;
    if (m & RBBIM_CHILDSIZE)
    {
        info.cxMinChild = static_cast<UINT>(b.cxMin);
        info.cyMinChild = static_cast<UINT>(b.cyMin);
        info.cyChild = static_cast<UINT>(b.cyChild);
        info.cyMaxChild = static_cast<UINT>(b.cyMax);
        info.cyIntegral = static_cast<UINT>(b.cyIntegral);
    }
    // Reports the width on screen when the band has one. A hidden band has an empty rectangle, so
    // its asked width is returned.
    if (m & RBBIM_SIZE)
        info.cx = static_cast<UINT>(b.rc.right > b.rc.left ? b.rc.right - b.rc.left : b.cx);
    if (m & RBBIM_BACKGROUND) info.hbmBack = b.background;
    if (m & RBBIM_ID) info.wID = b.id;
    if (m & RBBIM_IDEALSIZE) info.cxIdeal = static_cast<UINT>(b.cxIdeal);
    if (m & RBBIM_LPARAM) info.lParam = b.lParam;
    if (m & RBBIM_HEADERSIZE) info.cxHeader = static_cast<UINT>(b.cxHeader);
    if (m & RBBIM_CHEVRONLOCATION) info.rcChevronLocation = b.chevronRc;
}

// Takes a point in client coordinates. The order of the tests decides: the chevron lies inside the
// band and the grip inside the header, so each goes before the larger area. With the band at 100
// and a header of 60, x 105 is the grip, 130 the caption and 170 the client part. Gaps between
// bands count as nowhere.
void HitTest(const ReBarState& s, RBHITTESTINFO& ht)
{
    ht.flags = RBHT_NOWHERE;
    ht.iBand = -1;
    for (size_t i = 0; i < s.bands.size(); ++i)
    {
        const Band& b = s.bands[i];
        if (!Visible(b) || !PtInRect(&b.rc, ht.pt)) continue;
        ht.iBand = static_cast<int>(i);
        if (b.chevron && PtInRect(&b.chevronRc, ht.pt))
            ht.flags = RBHT_CHEVRON;
        else if (HasGrip(b) && ht.pt.x < b.rc.left + kGrip)
            ht.flags = RBHT_GRABBER;
        else if (ht.pt.x < b.rc.left + HeaderWidth(s, b))
            ht.flags = RBHT_CAPTION;
        else
            ht.flags = RBHT_CLIENT;
        return;
    }
}

// A copy of the band's identity, so that it can still be sent after the band is gone, as
// RB_DELETEBAND does. dwMask names the optional fields that are filled.
NMREBAR BandRecord(const Band& b, int i)
{
    NMREBAR nm{};
    nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
    nm.uBand = static_cast<UINT>(i);
    nm.fStyle = b.style;
    nm.wID = b.id;
    nm.lParam = b.lParam;
    return nm;
}

// Serves both a click, with lParamNM 0, and RB_PUSHCHEVRON, which passes its own value on. The
// rectangle is in client coordinates, so a receiver that opens a menu there has to convert it.
void PushChevron(HWND h, ReBarState& s, int i, LPARAM lParamNM)
{
    if (!Valid(s, i)) return;
    const Band& b = s.bands[static_cast<size_t>(i)];
    NMREBARCHEVRON nm{};
    nm.uBand = static_cast<UINT>(i);
    nm.wID = b.id;
    nm.lParam = b.lParam;
    nm.rc = b.chevronRc;
    nm.lParamNM = lParamNM;
    Notify(h, s, RBN_CHEVRONPUSHED, &nm.hdr);
}

// What a mouse press hits; a press on a chevron pushes it.
RBHITTESTINFO PressAt(HWND h, ReBarState& s, LPARAM lParam)
{
    RBHITTESTINFO ht{};
    ht.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HitTest(s, ht);
    // The flags still say chevron on return, so the callers, which look for the grip or the
    // caption, do nothing more.
    if (ht.flags == RBHT_CHEVRON) PushChevron(h, s, ht.iBand, 0);
    return ht;
}

// Rebuilds the band order and the breaks from rows of band indexes.
void ApplyRows(ReBarState& s, const std::vector<std::vector<int>>& rows)
{
    std::vector<Band> ordered;
    std::vector<bool> taken(s.bands.size(), false);
    for (const auto& row : rows)
        for (size_t k = 0; k < row.size(); ++k)
        {
            Band b = s.bands[static_cast<size_t>(row[k])];
            taken[static_cast<size_t>(row[k])] = true;
            // The first band of each row but the top one carries the break and the others lose
            // theirs: rows {2}, {0, 1} become the order 2, 0, 1 with the break on 0. Rows that had
            // wrapped for lack of room thus become fixed breaks.
            if (k == 0 && !ordered.empty())
                b.style |= RBBS_BREAK;
            else
                b.style &= ~static_cast<UINT>(RBBS_BREAK);
            ordered.push_back(b);
        }
    for (size_t i = 0; i < s.bands.size(); ++i)
        if (!taken[i]) ordered.push_back(s.bands[i]); // hidden bands keep to the end
    // The bands are renumbered here, so indexes taken before this call no longer hold.
    s.bands = ordered;
}

// While dragging band s.drag to pt: along its row, or into another row.
void DragTo(HWND h, ReBarState& s, POINT pt)
{
    if (!Valid(s, s.drag)) return;
    auto rows = Rows(h, s);
    const Band& dragged = s.bands[static_cast<size_t>(s.drag)];
    const int from = dragged.row;
    if (from < 0) return;
    // Stays one past the last row when the point is below all of them, which asks for a new row at
    // the bottom; -1 asks for one at the top.
    int target = static_cast<int>(rows.size());
    if (pt.y < 0)
        target = -1;
    else
        for (size_t r = 0; r < rows.size(); ++r)
        {
            const Band& first = s.bands[static_cast<size_t>(rows[r].front())];
            // The gap under a row belongs to that row, so the pointer finds no dead strip between
            // two rows.
            if (pt.y < first.rc.bottom + kRowGap)
            {
                target = static_cast<int>(r);
                break;
            }
        }
    if (target == from)
    {
        // Along the row: the band before it gives or takes the room.
        const auto& row = rows[static_cast<size_t>(from)];
        const auto at = std::find(row.begin(), row.end(), s.drag);
        // The first band in a row has no neighbour on its left to resize.
        if (at == row.begin()) return;
        Band& prev = s.bands[static_cast<size_t>(*(at - 1))];
        const int newLeft = pt.x - s.dragOffset;
        // With the previous band at 0, the pointer at 130 and an offset of 10, the dragged band
        // should start at 120, so the previous one gets 120 - 4 = 116. It does not go below its
        // minimum.
        const int width =
            std::max(MinWidth(s, prev), newLeft - kGap - static_cast<int>(prev.rc.left));
        if (width != prev.rc.right - prev.rc.left)
        {
            prev.cx = width;
            s.dragMoved = true;
            Layout(h, s);
        }
        return;
    }
    // A band alone in the first row dragged above it, or alone in the last dragged below it, would
    // end up where it is. Returning here avoids a needless Layout on each mouse move.
    if (rows[static_cast<size_t>(from)].size() == 1 &&
        (target == -1 || target == static_cast<int>(rows.size())) &&
        ((target == -1 && from == 0) ||
         (target == static_cast<int>(rows.size()) && from + 1 == target)))
        return; // alone in the first or last row already
    auto& source = rows[static_cast<size_t>(from)];
    // An emptied row stays in the list for now, since target was counted with it; removing it at
    // once would shift the rows below. The empty rows go after the insertion.
    source.erase(std::find(source.begin(), source.end(), s.drag));
    const UINT id = dragged.id;
    const int draggedIndex = s.drag;
    if (target == -1)
        rows.insert(rows.begin(), std::vector<int>{draggedIndex});
    else if (target >= static_cast<int>(rows.size()))
        rows.push_back(std::vector<int>{draggedIndex});
    else
    {
        auto& dest = rows[static_cast<size_t>(target)];
        size_t pos = 0;
        // Goes in before the first band that starts at or right of the pointer: with left edges 0,
        // 100 and 200 and x 150, it becomes the third.
        while (pos < dest.size() && s.bands[static_cast<size_t>(dest[pos])].rc.left < pt.x)
            ++pos;
        dest.insert(dest.begin() + static_cast<long>(pos), draggedIndex);
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return r.empty(); }),
               rows.end());
    // Drops the width it had in the old row, so it takes its ideal or minimum width in the new
    // one. This has to come before ApplyRows, while draggedIndex still names the band.
    s.bands[static_cast<size_t>(draggedIndex)].cx = 0;
    ApplyRows(s, rows);
    for (size_t i = 0; i < s.bands.size(); ++i)
        if (s.bands[i].id == id && s.bands[i].child == dragged.child) s.drag = static_cast<int>(i);
    s.dragMoved = true;
    Layout(h, s);
}

void EndDrag(HWND h, ReBarState& s)
{
    if (s.drag < 0) return;
    const int i = s.drag;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; Handle would otherwise
    // end the same drag a second time.
    s.drag = -1;
    if (GetCapture() == h) ReleaseCapture();
    if (Valid(s, i))
    {
        NMREBAR nm = BandRecord(s.bands[static_cast<size_t>(i)], i);
        Notify(h, s, RBN_ENDDRAG, &nm.hdr);
    }
    if (s.dragMoved)
    {
        NMHDR hdr{};
        Notify(h, s, RBN_LAYOUTCHANGED, &hdr);
    }
    s.dragMoved = false;
}

void DrawChevron(HDC hdc, const RECT& rc)
{
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    const int cy = (rc.top + rc.bottom) / 2;
    for (int k = 0; k < 2; ++k)
    {
        // Two arrows 9 wide and 5 apart take 5 + 9 = 14 pixels, which is kChevron; change these
        // numbers together.
        const RECT g{rc.left + k * 5, cy - 6, rc.left + 9 + k * 5, cy + 6};
        DrawArrowGlyph(hdc, g, ArrowDirection::Right, ink);
    }
}

// The rebar's face and each band's bitmap or colour: what its paint starts
// with, and what a transparent child finds when it asks the rebar to erase
// under it.
void PaintBackground(HWND h, const ReBarState& s, HDC hdc)
{
    RECT client{};
    GetClientRect(h, &client);
    FillSolid(hdc, client, s.back != CLR_DEFAULT ? s.back : GetSysColor(COLOR_BTNFACE));
    for (const Band& b : s.bands)
    {
        if (!Visible(b) || b.rc.right <= b.rc.left) continue;
        // A bitmap wins over a colour. The brush lasts for this fill only, and the bitmap is left
        // to whoever set it.
        if (b.background)
        {
            HBRUSH tile = CreatePatternBrush(b.background);
            FillRect(hdc, &b.rc, tile);
            DeleteObject(tile);
        }
        else if (b.back != CLR_DEFAULT)
            FillSolid(hdc, b.rc, b.back);
    }
}

void Paint(HWND h, ReBarState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT client{};
    GetClientRect(h, &client);
    PaintBackground(h, s, hdc);
    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    const bool borders = (WindowStyle(h) & RBS_BANDBORDERS) != 0;
    const COLORREF line = BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 35);
    for (const Band& b : s.bands)
    {
        if (!Visible(b) || b.rc.right <= b.rc.left) continue;
        int x = b.rc.left;
        if (HasGrip(b))
        {
            DrawDottedGrip(hdc, RECT{x + 1, b.rc.top + 1, x + kGrip - 3, b.rc.bottom - 1});
            x += kGrip;
        }
        else
            x += 2;
        int cx = 0, cy = 0;
        if (b.image >= 0 && s.images && ImageList_GetIconSize(s.images, &cx, &cy))
        {
            ImageList_Draw(s.images, b.image, hdc, x, b.rc.top + (b.rc.bottom - b.rc.top - cy) / 2,
                           ILD_TRANSPARENT);
            x += cx + 2;
        }
        if (!b.text.IsEmpty() && !(b.style & RBBS_HIDETITLE))
        {
            // The title is cut at the child's left edge, so a header width set too small by the
            // application clips the text and does not run under the child.
            RECT tr{x, b.rc.top, b.childRc.left, b.rc.bottom};
            SetTextColor(hdc, b.fore != CLR_DEFAULT ? b.fore : GetSysColor(COLOR_BTNTEXT));
            DrawText(hdc, b.text, b.text.GetLength(), &tr,
                     DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        if (b.chevron) DrawChevron(hdc, b.chevronRc);
        // A line is drawn only where something can follow: a band that reaches the client edge
        // gets none. For a band ending at 100 the line is the pixel column 101, inside the gap of
        // 4.
        if (borders && b.rc.right < client.right)
        {
            const int lx = b.rc.right + kGap / 2 - 1;
            FillSolid(hdc, RECT{lx, b.rc.top + 2, lx + 1, b.rc.bottom - 2}, line);
        }
    }
    if (borders)
    {
        int y = 0;
        // Stops before the last row, which has no line under it. After a first row 30 high the
        // line takes pixel row 31, the second of the two in the gap.
        for (size_t r = 0; r + 1 < s.rowHeights.size(); ++r)
        {
            y += s.rowHeights[r];
            FillSolid(hdc, RECT{0, y + kRowGap / 2 - 1 + 1, client.right, y + kRowGap / 2 + 1},
                      line);
            y += kRowGap;
        }
    }
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

LRESULT Handle(HWND h, ReBarState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        Layout(h, s);
        return 0;
    case WM_SIZE:
        if (!s.inLayout && !(WindowStyle(h) & (CCS_NORESIZE | CCS_NOPARENTALIGN)))
        {
            // Follows the parent's width.
            RECT pr{}, wr{};
            if (HWND parent = GetParent(h)) GetClientRect(parent, &pr);
            GetWindowRect(h, &wr);
            if (pr.right > 0 && wr.right - wr.left != pr.right)
            {
                // The resize sends another WM_SIZE back to this case; with the flag set the inner
                // one does nothing, and the single Layout below works with the final width.
                s.inLayout = true;
                SetWindowPos(h, nullptr, 0, 0, pr.right, wr.bottom - wr.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                s.inLayout = false;
            }
        }
        Layout(h, s);
        return 0;
    case WM_ERASEBKGND:
        // The paint fills everything; a child's erase gets the background.
        if (wParam) PaintBackground(h, s, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        Layout(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_NOTIFY:
    case WM_COMMAND:
        // What the bands' children say goes to the rebar's parent.
        if (HWND to = Target(h, s)) return SendMessage(to, msg, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    {
        const RBHITTESTINFO ht = PressAt(h, s, lParam);
        // A press on the child's part or between bands starts no drag.
        if (ht.flags != RBHT_GRABBER && ht.flags != RBHT_CAPTION) return 0;
        if (WindowStyle(h) & RBS_FIXEDORDER && ht.iBand == 0) return 0;
        NMREBAR nm = BandRecord(s.bands[static_cast<size_t>(ht.iBand)], ht.iBand);
        // A nonzero answer from the receiver forbids the drag. It may also have deleted the band,
        // hence the second check of the index.
        if (Notify(h, s, RBN_BEGINDRAG, &nm.hdr) != 0) return 0;
        if (!Valid(s, ht.iBand)) return 0;
        s.drag = ht.iBand;
        s.dragOffset = ht.pt.x - s.bands[static_cast<size_t>(ht.iBand)].rc.left;
        s.dragMoved = false;
        // Moves and the release keep coming here when the pointer leaves the rebar, and DragTo
        // needs them to see a point above or below the rows.
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.drag >= 0) DragTo(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        EndDrag(h, s);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so no button-up will arrive here and the drag ends where
        // it stands.
        if (s.drag >= 0 && reinterpret_cast<HWND>(lParam) != h) EndDrag(h, s);
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        const RBHITTESTINFO ht = PressAt(h, s, lParam);
        if ((WindowStyle(h) & RBS_DBLCLKTOGGLE) &&
            (ht.flags == RBHT_GRABBER || ht.flags == RBHT_CAPTION))
        {
            Band& b = s.bands[static_cast<size_t>(ht.iBand)];
            const bool atMin = b.rc.right - b.rc.left <= MinWidth(s, b);
            // 0x7FFF asks for more than a row holds. Layout then shrinks from the right, so later
            // bands in the row fall to their minimum, this one takes what is left, and earlier
            // ones keep their wanted widths.
            b.cx = atMin ? 0x7FFF : MinWidth(s, b);
            Layout(h, s);
            NMHDR hdr{};
            Notify(h, s, RBN_LAYOUTCHANGED, &hdr);
        }
        return 0;
    }

    case RB_INSERTBAND:
    {
        const auto* info = reinterpret_cast<const REBARBANDINFO*>(lParam);
        if (!info) return FALSE;
        int at = static_cast<int>(static_cast<INT_PTR>(wParam));
        // -1 or an index past the end appends the band.
        if (at < 0 || at > static_cast<int>(s.bands.size())) at = static_cast<int>(s.bands.size());
        Band b;
        SetInfo(h, s, b, *info);
        s.bands.insert(s.bands.begin() + at, b);
        Layout(h, s);
        return TRUE;
    }
    case RB_DELETEBAND:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i)) return FALSE;
        NMREBAR nm = BandRecord(s.bands[wParam], i);
        Notify(h, s, RBN_DELETINGBAND, &nm.hdr);
        if (!Valid(s, i)) return FALSE;
        // Read before the erase, since the child still has to be hidden afterwards. The window
        // itself is not destroyed.
        HWND child = s.bands[wParam].child;
        s.bands.erase(s.bands.begin() + i);
        if (child && IsWindow(child)) ShowWindow(child, SW_HIDE);
        Notify(h, s, RBN_DELETEDBAND, &nm.hdr);
        Layout(h, s);
        return TRUE;
    }
    case RB_SETBANDINFO:
    {
        const auto* info = reinterpret_cast<const REBARBANDINFO*>(lParam);
        if (!info || !Valid(s, static_cast<int>(wParam))) return FALSE;
        SetInfo(h, s, s.bands[wParam], *info);
        Layout(h, s);
        return TRUE;
    }
    case RB_GETBANDINFO:
    case WM_USER + 5: // the older number of the same message
    {
        auto* info = reinterpret_cast<REBARBANDINFO*>(lParam);
        if (!info || !Valid(s, static_cast<int>(wParam))) return FALSE;
        GetInfo(s.bands[wParam], *info);
        return TRUE;
    }
    case RB_GETBANDCOUNT:
        return static_cast<LRESULT>(s.bands.size());
    case RB_GETROWCOUNT:
        return static_cast<LRESULT>(s.rowHeights.size());
    case RB_GETROWHEIGHT:
        return wParam < s.rowHeights.size() ? s.rowHeights[wParam] : 0;
    case RB_GETBARHEIGHT:
        return s.height;
    case RB_IDTOINDEX:
        // The first match wins when several bands share an id.
        for (size_t i = 0; i < s.bands.size(); ++i)
            if (s.bands[i].id == static_cast<UINT>(wParam)) return static_cast<LRESULT>(i);
        return -1;
    case RB_GETRECT:
        if (!Valid(s, static_cast<int>(wParam)) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = s.bands[wParam].rc;
        return TRUE;
    case RB_GETBANDBORDERS:
        // The RECT carries four border widths, not a rectangle. The right one is 14 + 2 = 16 with
        // a chevron and 2 without, the same room Layout keeps beside the child.
        if (Valid(s, static_cast<int>(wParam)) && lParam)
        {
            const Band& b = s.bands[wParam];
            *reinterpret_cast<RECT*>(lParam) =
                RECT{HeaderWidth(s, b), kMargin, b.chevron ? kChevron + 2 : 2, kMargin};
        }
        return 0;
    case RB_MOVEBAND:
    {
        const int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
        if (!Valid(s, from) || !Valid(s, to)) return FALSE;
        Band b = s.bands[static_cast<size_t>(from)];
        s.bands.erase(s.bands.begin() + from);
        // The target index counts after the removal: moving 0 to 2 in A B C D gives B C A D.
        s.bands.insert(s.bands.begin() + to, b);
        Layout(h, s);
        return TRUE;
    }
    case RB_SHOWBAND:
        if (!Valid(s, static_cast<int>(wParam))) return FALSE;
        if (lParam)
            s.bands[wParam].style &= ~static_cast<UINT>(RBBS_HIDDEN);
        else
            s.bands[wParam].style |= RBBS_HIDDEN;
        Layout(h, s);
        return TRUE;
    case RB_MINIMIZEBAND:
    case RB_MAXIMIZEBAND:
        if (Valid(s, static_cast<int>(wParam)))
        {
            Band& b = s.bands[wParam];
            // A nonzero lParam stops at the ideal width plus the header; 0 asks for all the room,
            // as on a double click.
            b.cx = msg == RB_MINIMIZEBAND ? MinWidth(s, b)
                                          : (lParam ? HeaderWidth(s, b) + b.cxIdeal : 0x7FFF);
            Layout(h, s);
        }
        return 0;
    case RB_SETBANDWIDTH:
        if (!Valid(s, static_cast<int>(wParam))) return FALSE;
        // A width under the minimum is raised by Wanted, and 0 returns the band to its ideal or
        // minimum width.
        s.bands[wParam].cx = static_cast<int>(lParam);
        Layout(h, s);
        return TRUE;
    case RB_HITTEST:
    {
        auto* ht = reinterpret_cast<RBHITTESTINFO*>(lParam);
        if (!ht) return -1;
        HitTest(s, *ht);
        return ht->iBand;
    }
    case RB_SIZETORECT:
    {
        const auto* rc = reinterpret_cast<const RECT*>(lParam);
        if (!rc) return FALSE;
        const int before = s.height;
        // Keeps the WM_SIZE from laying out on its own, so the one Layout below does the work and
        // the height can be compared across it.
        s.inLayout = true;
        SetWindowPos(h, nullptr, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        s.inLayout = false;
        Layout(h, s);
        return s.height != before;
    }
    case RB_PUSHCHEVRON:
        PushChevron(h, s, static_cast<int>(wParam), lParam);
        return 0;
    case RB_SETBARINFO:
    {
        const auto* info = reinterpret_cast<const REBARINFO*>(lParam);
        if (!info) return FALSE;
        if (info->fMask & RBIM_IMAGELIST) s.images = info->himl;
        Layout(h, s);
        return TRUE;
    }
    case RB_GETBARINFO:
    {
        auto* info = reinterpret_cast<REBARINFO*>(lParam);
        if (!info) return FALSE;
        if (info->fMask & RBIM_IMAGELIST) info->himl = s.images;
        return TRUE;
    }
    case RB_SETPARENT:
    {
        // The old receiver is read before the change; it is the real parent if none had been set.
        HWND old = Target(h, s);
        s.notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case RB_SETBKCOLOR:
    {
        // Returns the stored value, which may be CLR_DEFAULT, whereas RB_GETBKCOLOR gives the
        // colour really painted.
        const COLORREF old = s.back;
        s.back = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case RB_GETBKCOLOR:
        return static_cast<LRESULT>(s.back != CLR_DEFAULT ? s.back : GetSysColor(COLOR_BTNFACE));
    default:
        break;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

} // namespace

LRESULT ReBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ReBarState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new ReBarState; },
        &Handle);
}

} // namespace ctrl

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window class has to exist before CWnd::Create names it.
    AfxRegisterBarControls();
    return CWnd::Create(REBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Redirects the rebar's notifications and its children's commands without changing the window's
// parent. A null pWnd sends them to the real parent again.
CWnd* CReBarCtrl::SetOwner(CWnd* pWnd)
{
    HWND old = reinterpret_cast<HWND>(
        SendMessage(RB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->GetSafeHwnd() : nullptr)));
    return CWnd::FromHandle(old);
}
