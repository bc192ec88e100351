// The header control: items, layout, painting, divider dragging and
// clicks.
#include "platform/win/ctrl/Header.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Implements a column header window and the CHeaderCtrl class that wraps it. HeaderProc keeps a
// HeaderState for each window and passes messages to Handle, which edits the item list, paints it
// or follows the mouse. A button press starts either a divider drag or a button press, recorded in
// the state and kept under mouse capture until release or loss of capture. Width changes from
// dragging and HDM_SETITEM both go through ChangeItem, so the parent can refuse them. Items are
// addressed by index, and code that has called the parent must check an index again before using
// it.
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace
{

// Half the width of the band around a divider that grabs it.
constexpr int kGrip = 4;
// Space between an item's edges and its text.
constexpr int kTextInset = 6;

// The defaults matter on insertion: fields missing from the caller's mask keep them, so an item
// inserted without a width is 0 pixels wide.
struct HeaderItem
{
    CString text;
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM data = 0;
    int image = -1;
};

// Both pressed and tracking are indexes into items, with -1 for none. The font handle is only
// stored here, and null selects the default font.
struct HeaderState
{
    std::vector<HeaderItem> items;
    HFONT font = nullptr;
    // The item held down as a button, and whether the pointer is over it.
    int pressed = -1;
    bool pressedInside = false;
    // The item whose divider is being dragged.
    int tracking = -1;
    // Where the drag began and how wide the item was then. Each new width is worked out from these
    // two and not from the previous move, so rounding to 0 at the left does not shift the divider
    // against the pointer.
    int trackStartX = 0;
    int trackStartWidth = 0;
    int trackWidth = 0;
};

int Count(const HeaderState& s)
{
    return static_cast<int>(s.items.size());
}

bool Valid(const HeaderState& s, int i)
{
    return i >= 0 && i < Count(s);
}

// The index must be valid; callers check it first. An item starts where the widths before it end:
// with widths 100, 50 and 80, item 2 runs from 150 to 230.
RECT ItemRect(HWND h, const HeaderState& s, int index)
{
    RECT client;
    GetClientRect(h, &client);
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += s.items[static_cast<size_t>(i)].width;
    return RECT{x, 0, x + s.items[static_cast<size_t>(index)].width, client.bottom};
}

// The item under x, and whether x is on its divider (the right edge).
int HitItem(const HeaderState& s, int x, bool& onDivider)
{
    onDivider = false;
    int left = 0;
    for (int i = 0; i < Count(s); ++i)
    {
        const int right = left + s.items[static_cast<size_t>(i)].width;
        // The band is tested before the item's body, so it reaches into the next item. With widths
        // 100 and 50, x from 96 to 103 is the divider of item 0, and 104 is the body of item 1.
        // Where bands overlap, the item further left wins.
        if (x >= right - kGrip && x < right + kGrip)
        {
            onDivider = true;
            return i;
        }
        if (x >= left && x < right) return i;
        left = right;
    }
    return -1;
}

UINT HitTest(HWND h, const HeaderState& s, POINT pt, int& item)
{
    RECT client;
    GetClientRect(h, &client);
    item = -1;
    UINT flags = 0;
    // Outside the client area the flags add up, so a point above and to the left gives both, and
    // item stays -1.
    if (pt.y < 0) flags |= HHT_ABOVE;
    if (pt.y >= client.bottom) flags |= HHT_BELOW;
    if (pt.x < 0) flags |= HHT_TOLEFT;
    if (pt.x >= client.right) flags |= HHT_TORIGHT;
    if (flags) return flags;
    bool onDivider = false;
    item = HitItem(s, pt.x, onDivider);
    if (item < 0) return HHT_NOWHERE;
    return onDivider ? HHT_ONDIVIDER : HHT_ONHEADER;
}

LRESULT Notify(HWND h, UINT code, int item, HDITEM* pitem)
{
    NMHEADER nm{};
    nm.hdr.hwndFrom = h;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iButton = 0;
    nm.pitem = pitem;
    HWND parent = GetParent(h);
    // Without a parent the answer is 0, which ChangeItem takes as permission.
    if (!parent) return 0;
    // The structure lives on the stack, which is enough because SendMessage returns only after the
    // parent has answered. The parent must not keep the pointer.
    return SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Touches only the fields named in the mask. A negative width becomes 0, so the running sums in
// ItemRect and HitItem never go backwards.
void CopyIn(HeaderItem& item, const HDITEM& hdi)
{
    if (hdi.mask & HDI_WIDTH) item.width = std::max(0, hdi.cxy);
    if (hdi.mask & HDI_TEXT) item.text = hdi.pszText ? hdi.pszText : "";
    if (hdi.mask & HDI_FORMAT) item.fmt = hdi.fmt;
    if (hdi.mask & HDI_LPARAM) item.data = hdi.lParam;
    if (hdi.mask & HDI_IMAGE) item.image = hdi.iImage;
}

void CopyOut(const HeaderItem& item, HDITEM& hdi)
{
    if (hdi.mask & HDI_WIDTH) hdi.cxy = item.width;
    if ((hdi.mask & HDI_TEXT) && hdi.pszText && hdi.cchTextMax > 0)
    {
        // One place is kept for the terminating zero: with cchTextMax 5, "Subject" comes back as
        // "Subj". A missing buffer or a size of 0 leaves the text out.
        const size_t n = std::min(static_cast<size_t>(item.text.GetLength()),
                                  static_cast<size_t>(hdi.cchTextMax - 1));
        std::memcpy(hdi.pszText, item.text.GetString(), n);
        hdi.pszText[n] = '\0';
    }
    if (hdi.mask & HDI_FORMAT) hdi.fmt = item.fmt;
    if (hdi.mask & HDI_LPARAM) hdi.lParam = item.data;
    if (hdi.mask & HDI_IMAGE) hdi.iImage = item.image;
    if (hdi.mask & HDI_ORDER) hdi.iOrder = 0;
}

// Changes an item as the parent allows: HDN_ITEMCHANGING may refuse (a
// nonzero answer), HDN_ITEMCHANGED follows the change.
BOOL ChangeItem(HWND h, HeaderState& s, int index, HDITEM change)
{
    if (!Valid(s, index)) return FALSE;
    // The parent receives a pointer to the local copy, so it can adjust a value, such as a minimum
    // width, and the adjusted copy is what gets stored. The caller's own structure stays as it
    // was.
    if (Notify(h, HDN_ITEMCHANGING, index, &change)) return FALSE;
    // The parent may have removed items while it was asked.
    if (!Valid(s, index)) return FALSE;
    CopyIn(s.items[static_cast<size_t>(index)], change);
    InvalidateRect(h, nullptr, TRUE);
    // Sent after the item is stored, so a parent that asks for the item now sees the new values.
    Notify(h, HDN_ITEMCHANGED, index, &change);
    return TRUE;
}

BOOL ChangeWidth(HWND h, HeaderState& s, int index, int width)
{
    // An unchanged width ends here, which spares the parent a pair of notifications for mouse
    // moves that alter nothing.
    if (!Valid(s, index) || s.items[static_cast<size_t>(index)].width == width) return FALSE;
    HDITEM change{};
    change.mask = HDI_WIDTH;
    change.cxy = width;
    return ChangeItem(h, s, index, change);
}

int HeaderHeight(const HeaderState& s)
{
    // The font's height plus 8 pixels of room, so a 16-pixel font gives a header 24 high.
    return ctrl::MetricsOf(s.font).height + 8;
}

void FillSolid(HDC hdc, RECT rc, int color)
{
    // System color brushes belong to the system and must not be deleted.
    FillRect(hdc, &rc, GetSysColorBrush(color));
}

void Paint(HWND h, HeaderState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    RECT client;
    GetClientRect(h, &client);
    // Covers the whole client area, which is why WM_ERASEBKGND can answer 1 without drawing.
    FillSolid(hdc, client, COLOR_BTNFACE);
    HGDIOBJ oldFont = SelectObject(hdc, ctrl::FontOrDefault(s.font));
    SetBkMode(hdc, TRANSPARENT);
    HWND parent = GetParent(h);
    const bool buttons = (ctrl::WindowStyle(h) & HDS_BUTTONS) != 0;
    for (int i = 0; i < Count(s); ++i)
    {
        const RECT rc = ItemRect(h, s, i);
        // Items run from left to right, so the first one beyond the update area ends the loop,
        // while those before it are only skipped.
        if (rc.left >= ps.rcPaint.right) break;
        if (rc.right <= ps.rcPaint.left) continue;
        const HeaderItem& item = s.items[static_cast<size_t>(i)];
        // The pressed look needs the pointer over the item as well; dragging off it shows the item
        // as released.
        const bool down = buttons && i == s.pressed && s.pressedInside;
        if (item.fmt & HDF_OWNERDRAW)
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_HEADER;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = down ? ODS_SELECTED : 0;
            dis.hwndItem = h;
            dis.hDC = hdc;
            dis.rcItem = rc;
            dis.itemData = static_cast<ULONG_PTR>(item.data);
            // The parent may select its own font, colors or clipping while drawing; restoring the
            // saved state keeps that away from the items that follow.
            const int saved = SaveDC(hdc);
            if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            RestoreDC(hdc, saved);
        }
        else
        {
            if (down) FillSolid(hdc, rc, COLOR_3DLIGHT);
            RECT text = rc;
            // A pressed item's text moves one pixel right and one down.
            text.left += kTextInset + (down ? 1 : 0);
            text.right -= kTextInset;
            text.top += down ? 1 : 0;
            UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
            if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) format |= DT_CENTER;
            if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) format |= DT_RIGHT;
            SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
            // The insets take 12 pixels, so an item 12 wide or narrower has no room for text and
            // none is drawn.
            if (text.right > text.left)
                DrawText(hdc, item.text.GetString(), item.text.GetLength(), &text, format);
        }
        // The divider is the last pixel column of the item itself and is drawn after its content,
        // so owner-drawn items get one too.
        FillSolid(hdc, RECT{rc.right - 1, rc.top + 3, rc.right, rc.bottom - 3}, COLOR_3DSHADOW);
    }
    FillSolid(hdc, RECT{client.left, client.bottom - 1, client.right, client.bottom},
              COLOR_3DSHADOW);
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

void EndDrag(HWND h, HeaderState& s)
{
    // The state is cleared before the capture is released, because the release sends
    // WM_CAPTURECHANGED, whose handler must then find nothing left to cancel. Callers copy what
    // they need first.
    s.tracking = -1;
    s.pressed = -1;
    s.pressedInside = false;
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, TRUE);
}

void OnButtonDown(HWND h, HeaderState& s, POINT pt, bool dbl)
{
    int item = -1;
    const UINT hit = HitTest(h, s, pt, item);
    if (hit == HHT_ONDIVIDER)
    {
        if (dbl)
        {
            // A double click on a divider is only reported; no drag starts, and any resizing is up
            // to the parent.
            Notify(h, HDN_DIVIDERDBLCLICK, item, nullptr);
            return;
        }
        s.tracking = item;
        s.trackStartX = pt.x;
        s.trackStartWidth = s.trackWidth = s.items[static_cast<size_t>(item)].width;
        // With the capture, moves and the release arrive here even when the pointer leaves the
        // header.
        SetCapture(h);
        return;
    }
    // Without HDS_BUTTONS the items cannot be pressed, and so no click is reported.
    if (hit == HHT_ONHEADER && (ctrl::WindowStyle(h) & HDS_BUTTONS))
    {
        s.pressed = item;
        s.pressedInside = true;
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
    }
}

void OnMouseMove(HWND h, HeaderState& s, POINT pt)
{
    if (s.tracking >= 0)
    {
        // Grabbed at x 98 with a width of 100, a move to 60 gives 62, and a move to -50 gives -48,
        // which becomes 0.
        s.trackWidth = std::max(0, s.trackStartWidth + pt.x - s.trackStartX);
        // With HDS_FULLDRAG each move applies the width at once; otherwise it is only remembered
        // until the button comes up.
        if (ctrl::WindowStyle(h) & HDS_FULLDRAG) ChangeWidth(h, s, s.tracking, s.trackWidth);
        return;
    }
    // Items can be deleted while the button is held, so the index is checked again.
    if (s.pressed >= 0 && Valid(s, s.pressed))
    {
        const RECT rc = ItemRect(h, s, s.pressed);
        const bool inside = PtInRect(&rc, pt) != 0;
        if (inside != s.pressedInside)
        {
            s.pressedInside = inside;
            InvalidateRect(h, nullptr, TRUE);
        }
    }
}

void OnButtonUp(HWND h, HeaderState& s)
{
    if (s.tracking >= 0)
    {
        // Taken out before EndDrag resets the tracking index.
        const int item = s.tracking;
        const int width = s.trackWidth;
        EndDrag(h, s);
        if (!(ctrl::WindowStyle(h) & HDS_FULLDRAG)) ChangeWidth(h, s, item, width);
        return;
    }
    if (s.pressed >= 0)
    {
        const int item = s.pressed;
        const bool click = s.pressedInside;
        EndDrag(h, s);
        // A click counts only if the button is released over the item that was pressed. It is
        // reported last, when the drag state is already clean, so the parent may change the items
        // freely.
        if (click && Valid(s, item)) Notify(h, HDN_ITEMCLICK, item, nullptr);
    }
}

bool OnSetCursor(HWND h, HeaderState& s)
{
    // WM_SETCURSOR carries no position, so the pointer is asked for and brought into client
    // coordinates.
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(h, &pt);
    int item = -1;
    // While a divider is being dragged the sizing cursor stays, wherever the pointer is.
    if (s.tracking < 0 && HitTest(h, s, pt, item) != HHT_ONDIVIDER) return false;
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return true;
}

LRESULT Handle(HWND h, HeaderState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                     msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(h, s);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the drag or press is dropped with no click. A width
        // that was only remembered is not applied.
        if (reinterpret_cast<HWND>(lParam) != h && (s.tracking >= 0 || s.pressed >= 0))
        {
            s.tracking = s.pressed = -1;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == h && OnSetCursor(h, s)) return TRUE;
        return DefWindowProc(h, msg, wParam, lParam);
    case HDM_GETITEMCOUNT:
        return Count(s);
    case HDM_INSERTITEM:
    {
        const auto* hdi = reinterpret_cast<const HDITEM*>(lParam);
        if (!hdi) return -1;
        // An index past the end appends: with 3 items, 99 becomes 3. A negative one inserts at the
        // front.
        const int index = std::clamp(static_cast<int>(wParam), 0, Count(s));
        HeaderItem item;
        CopyIn(item, *hdi);
        s.items.insert(s.items.begin() + index, item);
        InvalidateRect(h, nullptr, TRUE);
        return index;
    }
    case HDM_DELETEITEM:
    {
        const int index = static_cast<int>(wParam);
        if (!Valid(s, index)) return FALSE;
        // The items after this one move down by one index.
        s.items.erase(s.items.begin() + index);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEM:
    {
        const int index = static_cast<int>(wParam);
        auto* hdi = reinterpret_cast<HDITEM*>(lParam);
        if (!Valid(s, index) || !hdi) return FALSE;
        CopyOut(s.items[static_cast<size_t>(index)], *hdi);
        return TRUE;
    }
    case HDM_SETITEM:
    {
        const auto* hdi = reinterpret_cast<const HDITEM*>(lParam);
        if (!hdi) return FALSE;
        return ChangeItem(h, s, static_cast<int>(wParam), *hdi);
    }
    case HDM_LAYOUT:
    {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!layout || !layout->prc || !layout->pwpos) return FALSE;
        RECT& rc = *layout->prc;
        // A hidden header takes no height and so leaves the parent's rectangle as it is.
        const int height = (ctrl::WindowStyle(h) & HDS_HIDDEN) ? 0 : HeaderHeight(s);
        WINDOWPOS& wp = *layout->pwpos;
        // The header does not move itself; it fills in the position for the caller to apply. For a
        // rectangle from (0, 0) to (300, 200) and a height of 24, the header gets 300 by 24 at the
        // top.
        wp = WINDOWPOS{};
        wp.hwnd = h;
        wp.x = rc.left;
        wp.y = rc.top;
        wp.cx = rc.right - rc.left;
        wp.cy = height;
        wp.flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // What remains below the header is handed back for the parent's own content.
        rc.top += height;
        return TRUE;
    }
    case HDM_HITTEST:
    {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info) return -1;
        // HitTest writes iItem directly, so the value returned is the item hit, or -1 for none.
        info->flags = HitTest(h, s, info->pt, info->iItem);
        return info->iItem;
    }
    case HDM_GETITEMRECT:
    {
        const int index = static_cast<int>(wParam);
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!Valid(s, index) || !rc) return FALSE;
        *rc = ItemRect(h, s, index);
        return TRUE;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<HeaderState>(
        h, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new HeaderState; }, Handle);
}

} // namespace

void AfxRegisterHeaderClass()
{
    ctrl::RegisterStatefulClass(WC_HEADER, &HeaderProc);
}

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registering here means the class exists before the window is made, without a separate
    // start-up step.
    AfxRegisterHeaderClass();
    return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Does nothing by default; a derived class overrides it to draw items marked HDF_OWNERDRAW.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// The header sends WM_DRAWITEM to its parent, and MFC reflects it back to the control here. It is
// turned into a DrawItem call and reported as handled; other messages go to the base class.
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
