// The tab control: tabs, layout, painting, mouse and keys; CTabCtrl.
#include "platform/win/ctrl/TabCtrl.h"

#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Runs a tab control as a window class and wraps it in CTabCtrl, whose methods work by sending the
// control messages. HandleMessage is the centre: it reads and changes the window's TabState, and
// Redraw then asks for a repaint. Tab rectangles are never stored; painting, hit testing and
// TCM_GETITEMRECT each work them out again through Layout, so they agree as long as style, font,
// images and texts are the same. Clicks and arrow keys go through UserSelect, which asks and tells
// the parent, while messages from the program change the selection silently. The current index is
// either -1 or a valid index into the tabs, and code that adds or removes tabs has to keep it so.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace
{

constexpr const char* kClassName = WC_TABCONTROL;
constexpr int kPadX = 10;     // text padding at each side of a tab
constexpr int kButtonGap = 3; // between buttons
constexpr int kFrame = 2;     // the display area's inset below the tabs

// An image of -1 means the tab has none. The state bits are only stored and handed back; which tab
// is drawn as current depends on TabState's cursel.
struct Tab
{
    CString text;
    int image = -1;
    LPARAM data = 0;
    DWORD state = 0;
};

// The font and image list are borrowed handles: replacing them or dropping the state destroys
// neither, so whoever set them must keep them alive while the control uses them. The pressed flags
// remember that a button went down over this control, so that a release alone is not reported as a
// click.
struct TabState
{
    std::vector<Tab> tabs;
    int cursel = -1;
    HIMAGELIST images = nullptr;
    HFONT font = nullptr;
    SIZE itemSize{0, 0}; // TCM_SETITEMSIZE; 0: from the contents
    bool pressedL = false;
    bool pressedR = false;
};

// Read from the window each time rather than kept in TabState, so a style change takes effect with
// the repaint that WM_STYLECHANGED asks for.
DWORD StyleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

int Count(const TabState& s)
{
    return static_cast<int>(s.tabs.size());
}

SIZE ImageSize(const TabState& s)
{
    int cx = 0, cy = 0;
    if (s.images) ImageList_GetIconSize(s.images, &cx, &cy);
    return SIZE{cx, cy};
}

// A height set with TCM_SETITEMSIZE wins under any style, unlike the width in TabWidth. Otherwise
// it is the taller of text and image plus 8: text 13 and image 16 give 24.
int RowHeight(const TabState& s)
{
    if (s.itemSize.cy > 0) return s.itemSize.cy;
    const int text = ctrl::MetricsOf(ctrl::FontOrDefault(s.font)).height;
    return std::max(text, static_cast<int>(ImageSize(s).cy)) + 8;
}

// Measures in a DC of its own because Layout also runs outside painting. The font must be the one
// Paint selects, or labels would not fit their tabs. A text 40 wide gives 60 with the padding, and
// 80 with a 16 pixel image and its gap of 4.
int TabWidth(HWND h, const TabState& s, const Tab& tab)
{
    const DWORD style = StyleOf(h);
    // The set width counts only with one of these two styles; otherwise tabs keep following their
    // contents.
    if (s.itemSize.cx > 0 && (style & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED))) return s.itemSize.cx;
    HDC hdc = GetDC(h);
    HGDIOBJ old = SelectObject(hdc, ctrl::FontOrDefault(s.font));
    SIZE size{0, 0};
    GetTextExtentPoint32(hdc, tab.text.GetString(), tab.text.GetLength(), &size);
    SelectObject(hdc, old);
    ReleaseDC(h, hdc);
    int width = size.cx + 2 * kPadX;
    if (s.images && tab.image >= 0) width += ImageSize(s).cx + 4;
    return width;
}

RECT Client(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return rc;
}

// The rectangles of all tabs, in one row from the left.
std::vector<RECT> Layout(HWND h, const TabState& s)
{
    const DWORD style = StyleOf(h);
    const RECT client = Client(h);
    const int height = RowHeight(s);
    const int top = (style & TCS_BOTTOM) ? client.bottom - height : 0;
    const int gap = (style & TCS_BUTTONS) ? kButtonGap : 0;
    std::vector<RECT> rects;
    // Plain tabs start 2 pixels in and touch each other; buttons start at 0 with gaps. Widths 60
    // and 80 give 2 to 62 and 62 to 142 as tabs, but 0 to 60 and 63 to 143 as buttons.
    int x = (style & TCS_BUTTONS) ? 0 : 2;
    for (const Tab& tab : s.tabs)
    {
        const int w = TabWidth(h, s, tab);
        rects.push_back(RECT{x, top, x + w, top + height});
        x += w + gap;
    }
    return rects;
}

// The header can live on the stack because SendMessage returns only after the parent has handled
// it. Without a parent the answer is 0, which UserSelect takes as consent.
LRESULT Notify(HWND h, UINT code)
{
    NMHDR hdr{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), code};
    HWND parent = GetParent(h);
    return parent ? SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

void Redraw(HWND h)
{
    InvalidateRect(h, nullptr, TRUE);
}

// The user's change of tab: asked first, told after.
void UserSelect(HWND h, TabState& s, int index)
{
    // Callers pass unchecked indexes, such as -1 from a missed hit test or one step past either
    // end from the keys. Choosing the current tab again notifies nobody.
    if (index < 0 || index >= Count(s) || index == s.cursel) return;
    if (Notify(h, TCN_SELCHANGING) != 0) return;
    // The parent's handler may have deleted tabs while it was being asked, so the index is checked
    // again before it is stored.
    if (index >= Count(s)) return;
    // Stored before TCN_SELCHANGE goes out, so a parent that asks for the current tab in its
    // handler gets the new one.
    s.cursel = index;
    Redraw(h);
    Notify(h, TCN_SELCHANGE);
}

// Returns the index of the tab under the point, or -1. PtInRect leaves out the right and bottom
// edges, so a point where two tabs touch belongs to the right-hand one.
int HitTest(HWND h, const TabState& s, POINT pt, UINT* flags)
{
    const std::vector<RECT> rects = Layout(h, s);
    for (int i = 0; i < Count(s); ++i)
        if (PtInRect(&rects[static_cast<size_t>(i)], pt))
        {
            if (flags)
            {
                // The icon zone runs from the tab's left edge through the padding and the image
                // width: for a tab at 62 with a 16 pixel image, every x below 88 counts as the
                // icon.
                const bool onIcon =
                    s.images && s.tabs[static_cast<size_t>(i)].image >= 0 &&
                    pt.x < rects[static_cast<size_t>(i)].left + kPadX + ImageSize(s).cx;
                *flags = onIcon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
            }
            return i;
        }
    if (flags) *flags = TCHT_NOWHERE;
    return -1;
}

void PaintTab(HWND h, const TabState& s, HDC hdc, int i, const RECT& rc, DWORD style)
{
    const Tab& tab = s.tabs[static_cast<size_t>(i)];
    const bool current = i == s.cursel;
    // The parent draws the whole tab, and can reflect the message back to CTabCtrl::DrawItem
    // through OnChildNotify. Nothing below runs for such tabs, so only the control's background
    // lies under them.
    if (style & TCS_OWNERDRAWFIXED)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_TAB;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = current ? ODS_SELECTED : 0;
        dis.hwndItem = h;
        dis.hDC = hdc;
        dis.rcItem = rc;
        dis.itemData = static_cast<ULONG_PTR>(tab.data);
        SendMessage(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    if (style & TCS_BUTTONS)
    {
        if (current)
        {
            FillSolid(hdc, rc, GetSysColor(COLOR_HIGHLIGHT));
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        else
        {
            FillSolid(hdc, rc, BlendSysColor(COLOR_BTNFACE, COLOR_WINDOW, 50));
            FrameSolid(hdc, rc, BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 40));
        }
    }
    else if (current)
    {
        // Only the current tab gets a fill of its own; the others show the background Paint has
        // laid down. The accent bar is 2 pixels high on the outer edge, away from the pages.
        FillSolid(hdc, rc, GetSysColor(COLOR_WINDOW));
        RECT bar = rc;
        if (style & TCS_BOTTOM)
            bar.top = bar.bottom - 2;
        else
            bar.bottom = bar.top + 2;
        FillSolid(hdc, bar, GetSysColor(COLOR_HIGHLIGHT));
    }
    // The label, with the image before it: the two centred together, or the
    // image at the left edge with TCS_FORCEICONLEFT.
    SIZE textSize{0, 0};
    GetTextExtentPoint32(hdc, tab.text.GetString(), tab.text.GetLength(), &textSize);
    const bool hasImage = s.images && tab.image >= 0;
    const SIZE img = ImageSize(s);
    const int imageWidth = hasImage ? img.cx + 4 : 0;
    // In a tab from 62 to 142 with a 16 pixel image and text 40 wide, the pair takes 60, so the
    // image starts at 72 and the text at 92.
    int x = rc.left + (rc.right - rc.left - imageWidth - textSize.cx) / 2;
    if (hasImage)
    {
        const int ix = (style & TCS_FORCEICONLEFT) ? rc.left + 6 : x;
        ImageList_Draw(s.images, tab.image, hdc, ix, rc.top + (rc.bottom - rc.top - img.cy) / 2,
                       ILD_TRANSPARENT);
        // The text is centred in what remains right of the image. In the same tab the image sits
        // at 68, leaving 88 to 142, so the text starts at 95.
        if (style & TCS_FORCEICONLEFT)
            x = ix + imageWidth + (rc.right - ix - imageWidth - textSize.cx) / 2;
        else
            x += imageWidth;
    }
    SetTextColor(hdc, text);
    SetBkMode(hdc, TRANSPARENT);
    RECT tr{x, rc.top, rc.right, rc.bottom};
    DrawText(hdc, tab.text.GetString(), tab.text.GetLength(), &tr,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The order matters: background, dividing line, tabs, then the focus ring, each over the one
// before. The font is selected once here for every PaintTab call and put back at the end.
void Paint(HWND h, TabState& s, HDC hdc)
{
    const DWORD style = StyleOf(h);
    const RECT client = Client(h);
    FillSolid(hdc, client, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(hdc, ctrl::FontOrDefault(s.font));
    const std::vector<RECT> rects = Layout(h, s);
    if (!(style & TCS_BUTTONS))
    {
        // The line between the tabs and the pages.
        const int height = RowHeight(s);
        RECT line = client;
        if (style & TCS_BOTTOM)
        {
            // The line lies just outside the row. With a client height of 100 and a row of 24,
            // bottom tabs fill 76 to 100 and the line is row 75.
            line.top = client.bottom - height - 1;
            line.bottom = line.top + 1;
        }
        else
        {
            line.top = height;
            line.bottom = height + 1;
        }
        FillSolid(hdc, line, BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 30));
    }
    for (int i = 0; i < Count(s); ++i)
        PaintTab(h, s, hdc, i, rects[static_cast<size_t>(i)], style);
    if (GetFocus() == h && s.cursel >= 0 && !(style & TCS_OWNERDRAWFIXED))
    {
        RECT focus = rects[static_cast<size_t>(s.cursel)];
        InflateRect(&focus, -2, -2);
        ctrl::DrawFocusRing(hdc, focus);
    }
    SelectObject(hdc, oldFont);
}

// Changes only the fields named in the mask, so TCM_SETITEM can update one and leave the rest. A
// null text keeps the old one.
void ApplyItem(Tab& tab, const TCITEM& item)
{
    if ((item.mask & TCIF_TEXT) && item.pszText) tab.text = item.pszText;
    if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
    if (item.mask & TCIF_PARAM) tab.data = item.lParam;
    // Only bits in dwStateMask change: state 1 with mask 2 and dwState 3 becomes 3, because the
    // old bit 1 is outside the mask and survives.
    if (item.mask & TCIF_STATE)
        tab.state = (tab.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

LRESULT HandleMessage(HWND h, TabState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const DWORD style = StyleOf(h);
    switch (msg)
    {
    case WM_PAINT:
    case WM_PRINTCLIENT:
    {
        // A DC in wParam means the caller wants the picture drawn there. BeginPaint is then
        // skipped, so WM_PAINT must validate the window itself or it would be sent again.
        if (wParam)
        {
            Paint(h, s, reinterpret_cast<HDC>(wParam));
            if (msg == WM_PAINT) ValidateRect(h, nullptr);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc) Paint(h, s, hdc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_SIZE:
    case WM_STYLECHANGED:
        Redraw(h);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Redraw(h);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        // Tells a dialog to leave the arrow keys to this control; otherwise they would move the
        // focus and never reach WM_KEYDOWN.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(h);
        return 0;
    case WM_LBUTTONDOWN:
    {
        s.pressedL = true;
        if (!(style & TCS_FOCUSNEVER) && GetFocus() != h) SetFocus(h);
        UserSelect(h, s, HitTest(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr));
        return 0;
    }
    case WM_RBUTTONDOWN:
        s.pressedR = true;
        return 0;
    case WM_LBUTTONUP:
        if (s.pressedL)
        {
            // Cleared before the parent is told, so messages handled inside the notification do
            // not see a press still pending.
            s.pressedL = false;
            Notify(h, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONUP:
        if (s.pressedR)
        {
            s.pressedR = false;
            // A non-zero answer from the parent suppresses the context menu. The handler may also
            // have destroyed the control, hence the IsWindow test before the handle is used again.
            if (Notify(h, NM_RCLICK) == 0 && IsWindow(h))
            {
                POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(h, &screen);
                SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h),
                            MAKELPARAM(screen.x, screen.y));
            }
        }
        return 0;
    case WM_KEYDOWN:
        // With no current tab, cursel is -1, so Right or Down picks tab 0 while Left or Up gives
        // -2, which UserSelect rejects. The selection does not wrap at the ends.
        if (wParam == VK_LEFT || wParam == VK_UP)
            UserSelect(h, s, s.cursel - 1);
        else if (wParam == VK_RIGHT || wParam == VK_DOWN)
            UserSelect(h, s, s.cursel + 1);
        return 0;
    case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s.images);
    case TCM_SETIMAGELIST:
    {
        HIMAGELIST old = s.images;
        s.images = reinterpret_cast<HIMAGELIST>(lParam);
        Redraw(h);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETITEMCOUNT:
        return Count(s);
    case TCM_GETITEM:
    {
        const int i = static_cast<int>(wParam);
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (i < 0 || i >= Count(s) || !item) return FALSE;
        const Tab& tab = s.tabs[static_cast<size_t>(i)];
        if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
        {
            // The copy is cut to leave space for the terminating zero: a buffer of 4 receives
            // "Pag" from "Pages".
            const size_t n = std::min<size_t>(static_cast<size_t>(tab.text.GetLength()),
                                              static_cast<size_t>(item->cchTextMax - 1));
            std::memcpy(item->pszText, tab.text.GetString(), n);
            item->pszText[n] = '\0';
        }
        if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
        if (item->mask & TCIF_PARAM) item->lParam = tab.data;
        if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
        return TRUE;
    }
    case TCM_SETITEM:
    {
        const int i = static_cast<int>(wParam);
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (i < 0 || i >= Count(s) || !item) return FALSE;
        ApplyItem(s.tabs[static_cast<size_t>(i)], *item);
        Redraw(h);
        return TRUE;
    }
    case TCM_INSERTITEM:
    {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item || static_cast<int>(wParam) < 0) return -1;
        // An index past the end appends: 99 with three tabs becomes 3.
        const int i = std::min(static_cast<int>(wParam), Count(s));
        Tab tab;
        ApplyItem(tab, *item);
        s.tabs.insert(s.tabs.begin() + i, tab);
        // Keeps the same tab current when one is put at or before it: with tab 1 current,
        // inserting at 0 makes it 2.
        if (s.cursel >= i) ++s.cursel;
        // The first tab becomes the current one.
        if (Count(s) == 1) s.cursel = 0;
        Redraw(h);
        return i;
    }
    case TCM_DELETEITEM:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count(s)) return FALSE;
        s.tabs.erase(s.tabs.begin() + i);
        // Deleting the current tab leaves none selected, and the parent is not notified; the
        // program has to choose the next one. Deleting an earlier tab shifts the index: current 2
        // becomes 1 when tab 0 goes.
        if (s.cursel == i)
            s.cursel = -1;
        else if (s.cursel > i)
            --s.cursel;
        Redraw(h);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        s.tabs.clear();
        s.cursel = -1;
        Redraw(h);
        return TRUE;
    case TCM_GETITEMRECT:
    {
        const int i = static_cast<int>(wParam);
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (i < 0 || i >= Count(s) || !rc) return FALSE;
        *rc = Layout(h, s)[static_cast<size_t>(i)];
        return TRUE;
    }
    case TCM_GETCURSEL:
        return s.cursel;
    // Sends no TCN_SELCHANGING or TCN_SELCHANGE, so a parent can set the tab from its own handlers
    // without being called back. The answer is the previous index, and -1 stands both for a bad
    // index and for no previous tab.
    case TCM_SETCURSEL:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count(s)) return -1;
        const int old = s.cursel;
        s.cursel = i;
        Redraw(h);
        return old;
    }
    case TCM_HITTEST:
    {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info) return -1;
        return HitTest(h, s, info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT:
    {
        auto* rc = reinterpret_cast<RECT*>(lParam);
        if (!rc) return 0;
        // The extra 1 is the dividing line that Paint draws; buttons have no line and keep a gap
        // instead.
        const int band = RowHeight(s) + ((style & TCS_BUTTONS) ? kButtonGap : 1);
        // A zero wParam turns the control's rectangle into the page area, non-zero the reverse.
        // With top tabs and a row of 24, 0,0,200,100 becomes 2,25,198,98, and the reverse call
        // restores it.
        const int sign = wParam ? -1 : 1;
        if (style & TCS_BOTTOM)
            rc->bottom -= sign * band;
        else
            rc->top += sign * band;
        if (!(style & TCS_BUTTONS))
        {
            rc->left += sign * kFrame;
            rc->right -= sign * kFrame;
            if (style & TCS_BOTTOM)
                rc->top += sign * kFrame;
            else
                rc->bottom -= sign * kFrame;
        }
        return 0;
    }
    case TCM_SETITEMSIZE:
    {
        // Both sizes travel as 16-bit halves, width low and height high, which
        // CTabCtrl::SetItemSize unpacks. Setting a half to 0 goes back to sizing from the
        // contents.
        const LRESULT old = MAKELONG(s.itemSize.cx, s.itemSize.cy);
        s.itemSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        Redraw(h);
        return old;
    }
    case TCM_REMOVEIMAGE:
    {
        const int image = static_cast<int>(wParam);
        // The image leaves the list itself, so anything else using that list sees its indexes
        // shift too; only this control's tabs are renumbered here.
        if (!s.images || !ImageList_Remove(s.images, image)) return 0;
        // Tabs after the removed image shift down; tabs showing it show none.
        for (Tab& tab : s.tabs)
            if (tab.image == image)
                tab.image = -1;
            else if (tab.image > image)
                --tab.image;
        Redraw(h);
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// Gives StatefulProc the two things it needs: a factory for a new TabState and the handler that
// works on it.
LRESULT CALLBACK TabWndProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<TabState>(
        h, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new TabState; },
        HandleMessage);
}

// Runs during static initialisation, so windows made by class name find the class without a
// CTabCtrl. The class name is a compile-time constant and is therefore ready by then.
const bool g_registered = (AfxRegisterTabControlClass(), true);

} // namespace

// Reached at start-up and again from every Create, so registering has to tolerate repeats.
void AfxRegisterTabControlClass()
{
    ctrl::RegisterStatefulClass(kClassName, &TabWndProc);
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxRegisterTabControlClass();
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam)
{
    TCITEM item{};
    item.mask = nMask;
    // The cast only satisfies the structure's type; on insertion ApplyItem copies from the text
    // and never writes to it.
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    const auto old =
        static_cast<DWORD>(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
    return CSize(LOWORD(old), HIWORD(old));
}

// The returned object is shared by all tab controls and pointed at another list by the next call,
// so callers should use it at once and not keep or delete it. Detach lets go of the earlier handle
// before the new one is attached.
CImageList* CTabCtrl::GetImageList() const
{
    auto himl = reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST));
    if (!himl) return nullptr;
    static CImageList* temporary = new CImageList;
    temporary->Detach();
    temporary->Attach(himl);
    return temporary;
}

// Returns the previous list through a shared object separate from GetImageList's, so neither call
// disturbs the other's result. A null argument removes the images from the control.
CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    auto old = reinterpret_cast<HIMAGELIST>(
        SendMessage(TCM_SETIMAGELIST, 0,
                    reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr)));
    if (!old) return nullptr;
    static CImageList* temporary = new CImageList;
    temporary->Detach();
    temporary->Attach(old);
    return temporary;
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// Takes only WM_DRAWITEM, which PaintTab sends to the parent for owner-drawn tabs, and reports it
// handled; everything else goes to the base class.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
