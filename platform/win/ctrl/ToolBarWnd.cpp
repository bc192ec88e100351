// The tool bar control: buttons, layout, the mouse, custom drawing and
// painting. The customize dialog is in ToolBarCustomize.cpp.
#include "platform/win/ctrl/BarLook.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/ctrl/ToolBar.h"
#include "platform/win/ctrl/ToolTipCtrl.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MouseTracking.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace ctrl
{

// Keeps a tool bar's buttons and settings in one ToolState per window and answers the tool bar's
// window messages from it. Handle receives the messages, changes the state and calls Relayout when
// sizes or positions may have changed; Layout then works out the button rectangles that hit
// testing, painting and the tips read. Mouse presses go through MouseDown, MouseMove and MouseUp
// to Clicked, which sends WM_COMMAND. Notifications go to NotifyTarget, and since the receiver may
// change or destroy the bar, several paths fetch the state again with StateOfBar after such a
// call. Indices in the state must follow the button list, so code that inserts or deletes buttons
// adjusts them too.
BOOL RunToolBarCustomize(HWND hToolBar);

namespace
{

constexpr int kSeparatorWidth = 6;
constexpr int kSplitArrowWidth = 14; // the arrow part of a drop-down button
constexpr int kWholeArrowWidth = 10; // the arrow inside a whole drop-down button
constexpr int kDividerHeight = 2;
constexpr int kTextGap = 4;
// The room a parent gets for a button's tip (TBN_GETINFOTIP).
constexpr int kInfoTipSize = 1024;

// One button as the bar stores it. The fields mirror TBBUTTON, plus the resolved text, a width set
// by the caller and the rectangle from the last Layout.
struct Button
{
    // An image list index for a button, but for a separator its width in pixels, where 0 or less
    // means kSeparatorWidth.
    int image = 0;
    int id = 0;
    BYTE state = 0;
    BYTE style = 0;
    DWORD_PTR data = 0;
    // The value as the caller gave it, either a pool index or a string pointer, kept so that ToTB
    // can hand it back. Measuring and drawing use text instead.
    INT_PTR iString = -1;
    CString text;
    int cx = 0; // a width set with TBIF_SIZE
    // In the bar's client coordinates, written by Layout. A hidden button has an empty rectangle.
    RECT rc{};
};

// The state of one bar. The image lists and the font belong to the callers, except ownImages,
// which the bar destroys itself. The values hot and pressed are indices into buttons, with -1 for
// none.
struct ToolState
{
    std::vector<Button> buttons;
    // The strings added with TB_ADDSTRING. FromTB copies a string out of here when a button is
    // added, so the strings have to be added before the buttons that use them.
    std::vector<CString> pool;
    HIMAGELIST images = nullptr;
    HIMAGELIST hotImages = nullptr;
    HIMAGELIST disabledImages = nullptr;
    HIMAGELIST ownImages = nullptr; // made by TB_ADDBITMAP
    SIZE bitmap{16, 15};
    SIZE buttonSize{0, 0}; // TB_SETBUTTONSIZE
    // Added once to the whole width and height of a button, not once for each side. ContentRects
    // puts half of it before the image.
    SIZE padding{7, 6};
    // The limits from TB_SETBUTTONWIDTH, where 0 means no limit.
    int minWidth = 0;
    int maxWidth = 0;
    DWORD exStyle = 0;
    int hot = -1;
    int pressed = -1; // the button held down with the mouse
    // True from the press until WM_CAPTURECHANGED, so that the parent gets NM_RELEASEDCAPTURE just
    // for a capture the bar took itself.
    bool capturing = false;
    // True while a WM_MOUSELEAVE request is pending. It keeps MouseMove from asking again on each
    // move.
    bool leaveTracked = false;
    int rows = 1;
    int maxTextRows = 1;
    // The bits of the DrawText flags that the caller has taken over; dtFlags holds their values.
    UINT dtMask = 0;
    UINT dtFlags = 0;
    int indent = 0;
    // The height shared by the rows, set by Layout and read by BarHeight and TB_GETBUTTONSIZE.
    int rowHeight = 0;
    HWND notify = nullptr;     // TB_SETPARENT
    HWND tips = nullptr;       // TB_SETTOOLTIPS, or ownTips
    HWND ownTips = nullptr;    // made for TBSTYLE_TOOLTIPS, destroyed with the bar
    std::vector<int> toolIds;  // the command ids of ownTips' tools
    std::vector<char> infoTip; // the last tip the parent gave with TBN_GETINFOTIP
    HFONT font = nullptr;
};

ToolState* StateOfBar(HWND h)
{
    return static_cast<ToolState*>(StateOf(h));
}

// The window set with TB_SETPARENT receives the notifications and commands in place of the real
// parent. The window hierarchy itself does not change.
HWND NotifyTarget(HWND h, const ToolState& s)
{
    return s.notify ? s.notify : GetParent(h);
}

LRESULT Notify(HWND h, const ToolState& s, UINT code, NMHDR* hdr)
{
    return SendNotify(h, code, hdr, NotifyTarget(h, s));
}

bool IsSep(const Button& b)
{
    return (b.style & BTNS_SEP) != 0;
}

bool Hidden(const Button& b)
{
    return (b.state & TBSTATE_HIDDEN) != 0;
}

bool Enabled(const Button& b)
{
    return (b.state & TBSTATE_ENABLED) != 0;
}

bool Valid(const ToolState& s, int i)
{
    return i >= 0 && i < static_cast<int>(s.buttons.size());
}

// Finds the first button with the id, so when two buttons share a command id, the later one can be
// reached by index only.
int IndexOfId(const ToolState& s, int id)
{
    for (size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].id == id) return static_cast<int>(i);
    return -1;
}

TBBUTTON ToTB(const Button& b)
{
    TBBUTTON t{};
    t.iBitmap = b.image;
    t.idCommand = b.id;
    t.fsState = b.state;
    t.fsStyle = b.style;
    t.dwData = b.data;
    t.iString = b.iString;
    return t;
}

// Turns the caller's record into a stored button. An iString within the pool is an index, a value
// above 0xFFFF is taken as a pointer to text, and other values, such as -1 or an index past the
// pool, leave the text empty.
Button FromTB(const ToolState& s, const TBBUTTON& t)
{
    Button b;
    b.image = t.iBitmap;
    b.id = t.idCommand;
    b.state = t.fsState;
    b.style = t.fsStyle;
    b.data = t.dwData;
    b.iString = t.iString;
    if (t.iString >= 0 && t.iString < static_cast<INT_PTR>(s.pool.size()))
        b.text = s.pool[static_cast<size_t>(t.iString)];
    else if (t.iString > 0xFFFF)
        b.text = reinterpret_cast<LPCSTR>(t.iString);
    return b;
}

bool ListStyle(HWND h)
{
    return (WindowStyle(h) & TBSTYLE_LIST) != 0;
}

// Decides whether a button's text counts, for measuring and drawing alike. In a list-style bar
// with TBSTYLE_EX_MIXEDBUTTONS, text shows just on buttons marked BTNS_SHOWTEXT, and a text row
// limit of 0 hides it everywhere.
bool ShowsText(HWND h, const ToolState& s, const Button& b)
{
    if (s.maxTextRows <= 0 || b.text.IsEmpty() || IsSep(b)) return false;
    if (ListStyle(h) && (s.exStyle & TBSTYLE_EX_MIXEDBUTTONS))
        return (b.style & BTNS_SHOWTEXT) != 0;
    return true;
}

// The extra width at the right of a button for its arrow. A plain BTNS_DROPDOWN button has an
// arrow only when TBSTYLE_EX_DRAWDDARROWS is set; BTNS_WHOLEDROPDOWN does not depend on that
// style.
int ArrowWidth(const ToolState& s, const Button& b)
{
    if (b.style & BTNS_WHOLEDROPDOWN) return kWholeArrowWidth;
    if ((b.style & BTNS_DROPDOWN) && (s.exStyle & TBSTYLE_EX_DRAWDDARROWS)) return kSplitArrowWidth;
    return 0;
}

// Measures the text on a screen DC, so it works outside of painting. The font must be selected
// back before the DC is released.
SIZE TextSize(HFONT font, const CString& text)
{
    SIZE sz{0, 0};
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, FontOrDefault(font));
    CString shown;
    // Drops the mnemonic marks, which DrawText does not show as characters. A lone '&' is skipped,
    // while for a pair the ++i in the condition steps to the second one and keeps it: "&Cut && Go"
    // is measured as "Cut & Go".
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != '&' || (i + 1 < text.GetLength() && text[i + 1] == '&' && ++i))
            shown += text[i];
    GetTextExtentPoint32(hdc, shown, shown.GetLength(), &sz);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return sz;
}

// The size of a button with the given text width (0: none).
SIZE FaceSize(HWND h, const ToolState& s, int textWidth, bool anyText)
{
    // With the default 16x15 image, 7x6 padding, a text 40 wide and a font 13 high, a list-style
    // button is 16+7+40+4 = 67 wide and 15+6 = 21 high. With the text below the image it is 40+7 =
    // 47 wide and 15+6+13+2 = 36 high.
    const int fh = MetricsOf(s.font).height;
    SIZE sz{};
    if (ListStyle(h))
    {
        sz.cx = s.bitmap.cx + s.padding.cx + (textWidth > 0 ? textWidth + kTextGap : 0);
        sz.cy = std::max<int>(s.bitmap.cy, anyText ? fh : 0) + s.padding.cy;
    }
    else
    {
        sz.cx = std::max<int>(s.bitmap.cx, textWidth) + s.padding.cx;
        sz.cy = s.bitmap.cy + s.padding.cy + (anyText ? fh + 2 : 0);
    }
    return sz;
}

// The bar's own tips hold one tool per shown button that is not a
// separator: its command id, its rectangle, the text asked for each time.
void SyncTools(HWND h, ToolState& s)
{
    // Only the tip window the bar made is filled here. One given with TB_SETTOOLTIPS gets no tools
    // from the bar.
    if (!s.ownTips || !IsWindow(s.ownTips)) return;
    std::vector<int> ids;
    for (const Button& b : s.buttons)
    {
        if (IsSep(b) || Hidden(b)) continue;
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.hwnd = h;
        ti.uId = static_cast<UINT_PTR>(b.id);
        ti.rect = b.rc;
        ti.lpszText = LPSTR_TEXTCALLBACK;
        // A tool the tip has already is changed in place, so a tip being
        // shown stays.
        SendMessage(s.ownTips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        ids.push_back(b.id);
    }
    // Removes the tools whose id is no longer among the shown buttons, because the button was
    // deleted, hidden or given another id.
    for (int id : s.toolIds)
    {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        ti.hwnd = h;
        ti.uId = static_cast<UINT_PTR>(id);
        SendMessage(s.ownTips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
    s.toolIds = std::move(ids);
}

// Gives each button its rectangle, counts the rows and updates the tips. It changes no window size
// and invalidates nothing, so callers that alter what is seen go through Relayout or invalidate
// themselves.
void Layout(HWND h, ToolState& s)
{
    // The common size: the widest text of the buttons that are not sized
    // to themselves.
    int commonText = 0;
    bool anyText = false;
    for (const Button& b : s.buttons)
    {
        if (!ShowsText(h, s, b)) continue;
        anyText = true;
        if (!(b.style & BTNS_AUTOSIZE))
            commonText = std::max<int>(commonText, TextSize(s.font, b.text).cx);
    }
    // One button with text is enough to make room for text in the height of the whole bar, even if
    // that button is BTNS_AUTOSIZE and does not count for the common width.
    SIZE common = FaceSize(h, s, commonText, anyText);
    // The size from TB_SETBUTTONSIZE is a lower bound: larger images or texts still widen the
    // buttons.
    common.cx = std::max<int>(common.cx, s.buttonSize.cx);
    common.cy = std::max<int>(common.cy, s.buttonSize.cy);
    if (s.minWidth > 0) common.cx = std::max(common.cx, s.minWidth);
    // Applied after the minimum, so the maximum wins when the two conflict. It cannot go below the
    // image width: with images 16 wide, a maximum of 10 gives 16.
    if (s.maxWidth > 0) common.cx = std::min(common.cx, std::max(s.maxWidth, s.bitmap.cx));
    s.rowHeight = common.cy;

    RECT client{};
    GetClientRect(h, &client);
    // A client width of 0, as before the bar has its size, would otherwise put each button in a
    // row of its own.
    const bool wrapable = (WindowStyle(h) & TBSTYLE_WRAPABLE) && client.right > 0;
    const int top = (WindowStyle(h) & CCS_NODIVIDER) ? 0 : kDividerHeight;
    int x = s.indent, y = top;
    s.rows = 1;
    bool rowHasButtons = false;
    for (Button& b : s.buttons)
    {
        if (Hidden(b))
        {
            b.rc = RECT{0, 0, 0, 0};
            continue;
        }
        int w = 0;
        // The width comes from the first rule that fits: a separator's own width, a width set with
        // TBIF_SIZE, the button's own text for BTNS_AUTOSIZE, and else the common width.
        if (IsSep(b))
            w = b.image > 0 ? b.image : kSeparatorWidth;
        else if (b.cx > 0)
            w = b.cx;
        else if (b.style & BTNS_AUTOSIZE)
            w = FaceSize(h, s, ShowsText(h, s, b) ? TextSize(s.font, b.text).cx : 0, anyText).cx;
        else
            w = common.cx;
        // A width set by the caller is taken as the full width, so the arrow is not added to it.
        if (!IsSep(b) && b.cx <= 0) w += ArrowWidth(s, b);
        // Wraps only when the row already holds something, so a button wider than the bar stays in
        // its row instead of wrapping again. In a client area 100 wide, buttons of 23 fill 0 to
        // 92, and the fifth would end at 115, so it starts the next row.
        if (wrapable && rowHasButtons && x + w > client.right)
        {
            x = s.indent;
            y += common.cy;
            ++s.rows;
            rowHasButtons = false;
            if (IsSep(b) && b.image <= 0)
            {
                // A thin separator at the start of a row takes no room.
                b.rc = RECT{x, y, x, y + common.cy};
                continue;
            }
        }
        b.rc = RECT{x, y, x + w, y + common.cy};
        x += w;
        rowHasButtons = true;
        // A wrap mark ends the row after this button, whether or not the bar has TBSTYLE_WRAPABLE.
        if (b.state & TBSTATE_WRAP)
        {
            x = s.indent;
            y += common.cy;
            ++s.rows;
            rowHasButtons = false;
        }
    }
    // A wrap after the last button has counted a row that nothing went into, which would make the
    // bar one row too high.
    if (!rowHasButtons && s.rows > 1) --s.rows;
    // Last, because the tools take their rectangles from the buttons just placed.
    SyncTools(h, s);
}

// Uses the rows and the row height of the last Layout, so that must have run for the current
// width. Two rows of 21 with the divider give 2 + 2*21 = 44.
int BarHeight(HWND h, const ToolState& s)
{
    const int top = (WindowStyle(h) & CCS_NODIVIDER) ? 0 : kDividerHeight;
    return top + s.rows * s.rowHeight;
}

void Relayout(HWND h, ToolState& s)
{
    Layout(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

// Fits the bar to its parent's width and to the height its rows need. With CCS_NORESIZE the window
// keeps its size and the buttons are just laid out again.
void AutoSize(HWND h, ToolState& s)
{
    const DWORD style = WindowStyle(h);
    HWND parent = GetParent(h);
    if (!(style & CCS_NORESIZE))
    {
        // The width first (the rows depend on it), then the height.
        RECT wr{};
        GetWindowRect(h, &wr);
        int x = 0, y = 0, cx = wr.right - wr.left;
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // Aligned bars go to the parent's top left corner and take its client width. With
        // CCS_NOPARENTALIGN, or without a parent, the position and the width stay and only the
        // height changes.
        if (!(style & CCS_NOPARENTALIGN) && parent)
        {
            RECT pr{};
            GetClientRect(parent, &pr);
            cx = pr.right;
        }
        else
            flags |= SWP_NOMOVE;
        SetWindowPos(h, nullptr, x, y, cx, wr.bottom - wr.top, flags);
        // The client width is now the final one, so the row count that BarHeight reads fits it.
        Layout(h, s);
        SetWindowPos(h, nullptr, x, y, cx, BarHeight(h, s), flags);
    }
    Layout(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

// Returns the index of the button under the point, or a negative value. A separator at index i
// gives -i - 1, so one at index 2 gives -3, and a point outside the buttons gives -1. The mouse
// code here tests just for a negative result.
int HitTest(const ToolState& s, POINT pt)
{
    for (size_t i = 0; i < s.buttons.size(); ++i)
    {
        const Button& b = s.buttons[i];
        if (Hidden(b) || !PtInRect(&b.rc, pt)) continue;
        return IsSep(b) ? -static_cast<int>(i) - 1 : static_cast<int>(i);
    }
    return -1;
}

void InvalidateButton(HWND h, const ToolState& s, int i)
{
    if (Valid(s, i)) InvalidateRect(h, &s.buttons[static_cast<size_t>(i)].rc, TRUE);
}

// Makes button i (-1: none) hot, unless the parent refuses.
bool SetHot(HWND h, ToolState& s, int i, DWORD flags)
{
    // Out-of-range values, including the negative ones HitTest gives for separators, all mean that
    // no button is hot.
    if (!Valid(s, i)) i = -1;
    if (i == s.hot) return true;
    NMTBHOTITEM nm{};
    nm.idOld = Valid(s, s.hot) ? s.buttons[static_cast<size_t>(s.hot)].id : 0;
    nm.idNew = i >= 0 ? s.buttons[static_cast<size_t>(i)].id : 0;
    nm.dwFlags = flags | (s.hot < 0 ? HICF_ENTERING : 0) | (i < 0 ? HICF_LEAVING : 0);
    // The parent is asked before anything changes; a nonzero answer leaves the old hot button in
    // place.
    if (Notify(h, s, TBN_HOTITEMCHANGE, &nm.hdr) != 0) return false;
    // Both the old and the new button need repainting. InvalidateButton ignores -1, so entering
    // and leaving need no special case.
    InvalidateButton(h, s, s.hot);
    s.hot = i;
    InvalidateButton(h, s, s.hot);
    return true;
}

// A check group: the run of adjacent BTNS_CHECKGROUP buttons around i.
void CheckInGroup(ToolState& s, int i)
{
    // BTNS_CHECKGROUP is made of two bits, so the comparison needs the full mask: a plain check
    // button has one of them and does not belong to a group.
    auto inGroup = [&](int k)
    {
        return Valid(s, k) &&
               (s.buttons[static_cast<size_t>(k)].style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    };
    int first = i, last = i;
    while (inGroup(first - 1))
        --first;
    while (inGroup(last + 1))
        ++last;
    // Clears the whole run before setting i, which leaves exactly one checked. With group buttons
    // at 2 to 4 and i = 3, the buttons 2 and 4 are cleared; a separator or another kind of button
    // ends the run.
    for (int k = first; k <= last; ++k)
        s.buttons[static_cast<size_t>(k)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    s.buttons[static_cast<size_t>(i)].state |= TBSTATE_CHECKED;
}

// Checking a group button goes through the whole group and repaints the bar. Unchecking touches
// only the one button, so a program can leave a group with none checked.
void SetChecked(HWND h, ToolState& s, int i, bool on)
{
    Button& b = s.buttons[static_cast<size_t>(i)];
    if (on && (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP)
    {
        CheckInGroup(s, i);
        InvalidateRect(h, nullptr, TRUE);
        return;
    }
    if (on)
        b.state |= TBSTATE_CHECKED;
    else
        b.state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    InvalidateButton(h, s, i);
}

// Updates the check state first, so the parent sees the new state when it handles WM_COMMAND. A
// group button stays checked when clicked again, while a plain check button toggles. The send
// comes last because the parent may destroy the bar in it, so s must not be used afterwards.
void Clicked(HWND h, ToolState& s, int i)
{
    Button& b = s.buttons[static_cast<size_t>(i)];
    const int id = b.id;
    if ((b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP)
        SetChecked(h, s, i, true);
    else if (b.style & BTNS_CHECK)
        SetChecked(h, s, i, !(b.state & TBSTATE_CHECKED));
    if (HWND to = NotifyTarget(h, s))
        SendMessage(to, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

// TBN_DROPDOWN for button i; true when the press goes on as an ordinary one.
bool DropDown(HWND h, ToolState& s, int i)
{
    const int id = s.buttons[static_cast<size_t>(i)].id;
    s.buttons[static_cast<size_t>(i)].state |= TBSTATE_PRESSED;
    InvalidateButton(h, s, i);
    // Paints the pressed look at once, because the parent may run a menu inside the notification
    // and return only when that closes.
    UpdateWindow(h);
    NMTOOLBAR nm{};
    nm.iItem = id;
    nm.tbButton = ToTB(s.buttons[static_cast<size_t>(i)]);
    nm.rcButton = s.buttons[static_cast<size_t>(i)].rc;
    const LRESULT r = Notify(h, s, TBN_DROPDOWN, &nm.hdr);
    // The parent may have destroyed the bar or changed its buttons, so the state is fetched again
    // and the button looked up by its id, not by the old index or reference.
    if (ToolState* now = StateOfBar(h))
    {
        const int k = IndexOfId(*now, id);
        if (k >= 0)
        {
            now->buttons[static_cast<size_t>(k)].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
            InvalidateButton(h, *now, k);
        }
    }
    return r == TBDDRET_NODEFAULT || r == TBDDRET_TREATPRESSED;
}

void MouseDown(HWND h, ToolState& s, POINT pt)
{
    const int i = HitTest(s, pt);
    if (i < 0 || !Enabled(s.buttons[static_cast<size_t>(i)])) return;
    const Button& b = s.buttons[static_cast<size_t>(i)];
    // Decides whether the press opens the drop-down. Without drawn arrows the whole of a
    // BTNS_DROPDOWN button does so; with them just the last 14 pixels do, so for a right edge at
    // 100 that is from x = 86 on.
    const bool arrowPart = (b.style & BTNS_WHOLEDROPDOWN) ||
                           ((b.style & BTNS_DROPDOWN) && (!(s.exStyle & TBSTYLE_EX_DRAWDDARROWS) ||
                                                          pt.x >= b.rc.right - kSplitArrowWidth));
    if (arrowPart && !DropDown(h, s, i)) return;
    // DropDown has called the parent, so s and b may be stale from here on. The state and the
    // index are checked again before the press is recorded.
    ToolState* now = StateOfBar(h);
    if (!now || !Valid(*now, i)) return;
    now->pressed = i;
    now->buttons[static_cast<size_t>(i)].state |= TBSTATE_PRESSED;
    // Set along with the pressed index before the capture is taken, so that WM_CAPTURECHANGED
    // finds a complete press to undo.
    now->capturing = true;
    SetCapture(h);
    InvalidateButton(h, *now, i);
}

void MouseUp(HWND h, ToolState& s, POINT pt)
{
    if (s.pressed < 0) return;
    const int i = s.pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. That handler would
    // otherwise take the finished press for a cancelled one.
    s.pressed = -1;
    const bool inside = HitTest(s, pt) == i;
    if (Valid(s, i)) s.buttons[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_PRESSED);
    InvalidateButton(h, s, i);
    if (GetCapture() == h) ReleaseCapture();
    // Releasing the capture notifies the parent, which may have destroyed the bar, so the state is
    // fetched again. The click counts only if the button went up over the same button that was
    // pressed.
    ToolState* now = StateOfBar(h);
    if (now && inside && Valid(*now, i)) Clicked(h, *now, i);
}

void MouseMove(HWND h, ToolState& s, POINT pt)
{
    // While a button is held, it looks pressed only as long as the pointer is over it. Other
    // buttons do not react and the hot item stays as it is.
    if (s.pressed >= 0)
    {
        Button& b = s.buttons[static_cast<size_t>(s.pressed)];
        const bool inside = HitTest(s, pt) == s.pressed;
        const BYTE was = b.state;
        if (inside)
            b.state |= TBSTATE_PRESSED;
        else
            b.state &= static_cast<BYTE>(~TBSTATE_PRESSED);
        if (was != b.state) InvalidateButton(h, s, s.pressed);
        return;
    }
    if (!(WindowStyle(h) & TBSTYLE_FLAT)) return;
    int i = HitTest(s, pt);
    // Only enabled buttons become hot with the mouse; over a disabled one the hot state is
    // cleared.
    if (i >= 0 && !Enabled(s.buttons[static_cast<size_t>(i)])) i = -1;
    SetHot(h, s, i, HICF_MOUSE);
    if (!s.leaveTracked)
    {
        // A leave request is used up by one WM_MOUSELEAVE, so the handler of that message clears
        // leaveTracked and the next move asks again.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
        TrackMouseEvent(&tme);
        s.leaveTracked = true;
    }
}

// Left and Right move the hot item to the previous or next button that can
// be hot, round the ends.
void ArrowKey(HWND h, ToolState& s, int step)
{
    const int n = static_cast<int>(s.buttons.size());
    if (n == 0) return;
    // With nothing hot, the search starts just outside the list, so Right reaches the first button
    // and Left the last.
    int i = s.hot >= 0 ? s.hot : (step > 0 ? -1 : n);
    for (int tries = 0; tries < n; ++tries)
    {
        // Adding n keeps the value from going negative before the remainder: with 5 buttons, Left
        // from index 0 gives (0 - 1 + 5) % 5 = 4. The loop stops after n tries, so it also ends
        // when no button can be hot.
        i = (i + step + n) % n;
        const Button& b = s.buttons[static_cast<size_t>(i)];
        if (!IsSep(b) && !Hidden(b) && Enabled(b))
        {
            SetHot(h, s, i, HICF_ARROWKEYS);
            return;
        }
    }
}

// Hands a mouse message to the bar's tool tips (TB_SETTOOLTIPS).
void RelayToTips(HWND h, const ToolState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!s.tips || !IsWindow(s.tips)) return;
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    SendMessage(s.tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// TBSTYLE_TOOLTIPS: the bar's own tip window, owned by the bar's top-level
// window (a popup cannot belong to a child).
void MakeTips(HWND h, ToolState& s)
{
    AfxRegisterToolTipClass();
    s.ownTips = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0,
                               GetAncestor(h, GA_ROOT), nullptr, nullptr, nullptr);
    // From here on the mouse messages reach the new window through s.tips. The tools come with the
    // next Layout, which is why WM_CREATE calls this before AutoSize.
    s.tips = s.ownTips;
}

// Asks the parent for the tip text of the button at an index and returns its length. The parent is
// told the command id, not the index, and writes straight into the caller's buffer.
int GetInfoTip(HWND hToolBar, int iItem, LPSTR pszText, int cchTextMax)
{
    if (!pszText || cchTextMax <= 0) return 0;
    // Starts empty, so a parent that does not answer gives a length of 0, on which TipText falls
    // back to TTN_NEEDTEXT.
    pszText[0] = '\0';
    ToolState* s = StateOfBar(hToolBar);
    if (!s || !Valid(*s, iItem)) return 0;
    const Button& b = s->buttons[static_cast<size_t>(iItem)];
    NMTBGETINFOTIP nm{};
    nm.pszText = pszText;
    nm.cchTextMax = cchTextMax;
    nm.iItem = b.id;
    nm.lParam = static_cast<LPARAM>(b.data);
    Notify(hToolBar, *s, TBN_GETINFOTIP, &nm.hdr);
    // Ends the text even if the parent filled the whole buffer, so that strlen stays within it.
    pszText[cchTextMax - 1] = '\0';
    return static_cast<int>(std::strlen(pszText));
}

// The text of a button's tip, which the bar's tips ask the bar for: the
// parent's TBN_GETINFOTIP answer, or when that is empty, the parent's own
// answer to the tip's TTN_NEEDTEXT (idFrom is the command id).
LRESULT TipText(HWND h, WPARAM wParam, NMTTDISPINFO* info)
{
    ToolState* s = StateOfBar(h);
    // The tip sends the id that SyncTools gave the tool, which is the command id of the button.
    const int i = s ? IndexOfId(*s, static_cast<int>(info->hdr.idFrom)) : -1;
    if (i >= 0 && !IsSep(s->buttons[static_cast<size_t>(i)]))
    {
        std::vector<char> text(kInfoTipSize, '\0');
        const int n = GetInfoTip(h, i, text.data(), kInfoTipSize);
        s = StateOfBar(h); // the parent may have destroyed the bar meanwhile
        if (!s) return 0;
        if (n > 0)
        {
            // Kept by the bar: the tip reads it after this answer.
            s->infoTip = std::move(text);
            info->lpszText = s->infoTip.data();
            return 0;
        }
    }
    // The tip's own record is passed on unchanged, so whatever the parent fills in reaches the tip
    // directly.
    HWND to = s ? NotifyTarget(h, *s) : nullptr;
    return to ? SendMessage(to, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(info)) : 0;
}

// ---- painting ----

void DrawImage(HDC hdc, const ToolState& s, const Button& b, int x, int y, bool hot, bool disabled)
{
    if (b.image < 0 || !s.images) return;
    // Checked before the hot list, so a disabled button does not get a hot image.
    if (disabled)
    {
        if (s.disabledImages && b.image < ImageList_GetImageCount(s.disabledImages))
        {
            ImageList_Draw(s.disabledImages, b.image, hdc, x, y, ILD_TRANSPARENT);
            return;
        }
        // No disabled list: the normal image in grey, faded.
        IMAGELISTDRAWPARAMS p{};
        p.cbSize = sizeof(p);
        p.himl = s.images;
        p.i = b.image;
        p.hdcDst = hdc;
        p.x = x;
        p.y = y;
        p.rgbBk = CLR_NONE;
        p.rgbFg = CLR_NONE;
        p.fStyle = ILD_TRANSPARENT;
        p.fState = ILS_SATURATE | ILS_ALPHA;
        // With ILS_ALPHA this is the opacity out of 255, so 128 draws the image about half
        // transparent.
        p.Frame = 128;
        ImageList_DrawIndirect(&p);
        return;
    }
    HIMAGELIST list = s.images;
    // The hot list may hold fewer images than the normal one; a missing index falls back to the
    // normal image.
    if (hot && s.hotImages && b.image < ImageList_GetImageCount(s.hotImages)) list = s.hotImages;
    ImageList_Draw(list, b.image, hdc, x, y, ILD_TRANSPARENT);
}

// Builds the DrawText flags from the bar and button styles, then replaces the bits the caller took
// over with TB_SETDRAWTEXTFLAGS. With DT_CENTER in the mask but not in the flags, text below the
// image becomes left-aligned.
UINT TextFlags(HWND h, const ToolState& s, const Button& b)
{
    UINT f = DT_SINGLELINE | DT_END_ELLIPSIS | (ListStyle(h) ? DT_LEFT | DT_VCENTER : DT_CENTER);
    if (b.style & BTNS_NOPREFIX) f |= DT_NOPREFIX;
    return (f & ~s.dtMask) | (s.dtFlags & s.dtMask);
}

// Where the image and the text of a button go.
void ContentRects(HWND h, const ToolState& s, const Button& b, POINT& image, RECT& text)
{
    RECT main = b.rc;
    // The arrow part is left out first, so the image and the text are placed within the rest of
    // the button.
    main.right -= ArrowWidth(s, b);
    const bool showText = ShowsText(h, s, b);
    if (ListStyle(h))
    {
        image.x = main.left + s.padding.cx / 2;
        image.y = main.top + (main.bottom - main.top - s.bitmap.cy) / 2;
        text = RECT{image.x + (s.images ? s.bitmap.cx + kTextGap : 0), main.top, main.right - 2,
                    main.bottom};
        if (!showText && !(s.exStyle & TBSTYLE_EX_MIXEDBUTTONS)) text.right = text.left;
        // Without text the image is centred. This comes after the text rectangle, which is worked
        // out from the left-aligned position.
        if (!showText) image.x = main.left + (main.right - main.left - s.bitmap.cx) / 2;
    }
    else
    {
        image.x = main.left + (main.right - main.left - s.bitmap.cx) / 2;
        image.y = main.top + s.padding.cy / 2;
        // For a button 36 high with its top at 2 and the default sizes, the image starts at 2+3 =
        // 5 and the text runs from 5+15+1 = 21 to 38-1 = 37.
        text = RECT{main.left + 2, image.y + s.bitmap.cy + 1, main.right - 2, main.bottom - 1};
        if (!showText) image.y = main.top + (main.bottom - main.top - s.bitmap.cy) / 2;
    }
}

// Translates the button's state bits into the custom draw ones. Being hot is not a state bit of
// the button but comes from the bar's hot index, hence the parameter i.
UINT ItemState(const ToolState& s, const Button& b, int i)
{
    UINT st = 0;
    if (b.state & TBSTATE_CHECKED) st |= CDIS_CHECKED;
    if (b.state & TBSTATE_PRESSED) st |= CDIS_SELECTED;
    if (!Enabled(b)) st |= CDIS_DISABLED;
    if (b.state & TBSTATE_INDETERMINATE) st |= CDIS_INDETERMINATE;
    if (b.state & TBSTATE_MARKED) st |= CDIS_MARKED;
    if (i == s.hot) st |= CDIS_HOT;
    return st;
}

// Draws one button from the face up: face, split line, image, text, arrow. The state and the
// colours come from cd, so what the parent changed in the record takes effect, and flags are the
// TBCDRF_ bits of its answer.
void DrawButton(HWND h, HDC hdc, const ToolState& s, const Button& b, const NMTBCUSTOMDRAW& cd,
                UINT flags)
{
    const UINT st = cd.nmcd.uItemState;
    const bool disabled = (st & CDIS_DISABLED) != 0;
    const bool pressed = (st & CDIS_SELECTED) != 0;
    const bool hot = (st & CDIS_HOT) != 0 && !disabled;
    ToolFace face;
    face.hot = hot;
    face.pressed = pressed;
    face.checked = (st & CDIS_CHECKED) != 0;
    face.disabled = disabled;
    face.noEdges = (flags & TBCDRF_NOEDGES) != 0;
    face.noBackground = (flags & TBCDRF_NOBACKGROUND) != 0;
    face.checkedBrush = cd.hbrMonoDither;
    if (flags & TBCDRF_HILITEHOTTRACK) face.hotColor = cd.clrHighlightHotTrack;
    const int arrow = ArrowWidth(s, b);
    RECT faceRect = b.rc;
    DrawToolFace(hdc, faceRect, face);
    // Only a split button has the line, and it shows while the button is hot or pressed.
    if (arrow && (b.style & BTNS_DROPDOWN) && !(b.style & BTNS_WHOLEDROPDOWN) && (hot || pressed))
    {
        // The split between the button and its arrow part.
        const int x = b.rc.right - arrow;
        FillSolid(hdc, RECT{x, b.rc.top + 1, x + 1, b.rc.bottom - 1},
                  BlendSysColor(COLOR_BTNSHADOW, COLOR_HIGHLIGHT, 60));
    }
    // A pressed button moves its image, text and arrow one pixel right and down, unless the parent
    // answered TBCDRF_NOOFFSET.
    const int offset = (pressed && !(flags & TBCDRF_NOOFFSET)) ? 1 : 0;
    POINT image{};
    RECT text{};
    ContentRects(h, s, b, image, text);
    DrawImage(hdc, s, b, image.x + offset, image.y + offset, hot, disabled);
    if (ShowsText(h, s, b) && text.right > text.left)
    {
        OffsetRect(&text, offset, offset);
        SetBkMode(hdc, cd.nStringBkMode);
        // Disabled text is grey whatever colour the parent has put in the record.
        SetTextColor(hdc, disabled ? GetSysColor(COLOR_GRAYTEXT) : cd.clrText);
        DrawText(hdc, b.text, b.text.GetLength(), &text, TextFlags(h, s, b));
    }
    if (arrow)
    {
        RECT ar{b.rc.right - arrow, b.rc.top, b.rc.right, b.rc.bottom};
        if (b.style & BTNS_WHOLEDROPDOWN) ar.left -= 2;
        OffsetRect(&ar, offset, offset);
        // Centres a box 8 high for the arrow: for a button from 2 to 23 it starts at 25/2 - 4 = 8
        // and ends at 16.
        ar.top = (ar.top + ar.bottom) / 2 - 4;
        ar.bottom = ar.top + 8;
        DrawArrowGlyph(hdc, ar, ArrowDirection::Down,
                       disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
    }
}

// Fills a custom draw record with the bar's defaults before the parent sees it. DrawButton reads
// back the text colour, the background mode and the dither brush, and the hot-track colour if the
// parent asks for it.
NMTBCUSTOMDRAW DrawRecord(HDC hdc, DWORD stage, const RECT& rc)
{
    NMTBCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = rc;
    cd.hbrMonoDither = ToolDitherBrush();
    cd.clrText = GetSysColor(COLOR_BTNTEXT);
    cd.clrMark = GetSysColor(COLOR_HIGHLIGHT);
    cd.clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
    cd.clrBtnFace = GetSysColor(COLOR_BTNFACE);
    cd.clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    cd.clrHighlightHotTrack = ToolHotColor();
    cd.nStringBkMode = TRANSPARENT;
    cd.nHLStringBkMode = OPAQUE;
    cd.iListGap = kTextGap;
    return cd;
}

void EraseBackground(HWND h, HDC hdc)
{
    RECT client{};
    GetClientRect(h, &client);
    if (WindowStyle(h) & TBSTYLE_TRANSPARENT)
    {
        // The parent paints what is under the bar.
        if (HWND parent = GetParent(h))
        {
            POINT origin{0, 0};
            MapWindowPoints(h, parent, &origin, 1);
            POINT old{};
            // Shifts the origin so that the parent can draw in its own coordinates. For a bar at
            // (0, 30) in its parent, the parent's point (0, 30) lands on the bar's (0, 0). The old
            // origin is put back afterwards, since the rest of the painting uses the same DC.
            OffsetWindowOrgEx(hdc, origin.x, origin.y, &old);
            SendMessage(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            SetWindowOrgEx(hdc, old.x, old.y, nullptr);
            return;
        }
    }
    FillSolid(hdc, client, GetSysColor(COLOR_BTNFACE));
    // Draws the divider in the strip that Layout keeps free above the first row.
    if (!(WindowStyle(h) & CCS_NODIVIDER))
        FillSolid(hdc, RECT{0, 0, client.right, 1},
                  BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 40));
}

// Paints background and buttons in one pass, since WM_ERASEBKGND does nothing here. The parent is
// asked at the stages in order: erase, whole bar, single buttons, end. Its answer at one stage
// decides whether the default drawing and the later notifications take place.
void Paint(HWND h, ToolState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT client{};
    GetClientRect(h, &client);
    const bool customErase = (WindowStyle(h) & TBSTYLE_CUSTOMERASE) != 0;
    LRESULT er = CDRF_DODEFAULT;
    // The erase stages are sent only with TBSTYLE_CUSTOMERASE; otherwise the answer stays
    // CDRF_DODEFAULT and the background is drawn.
    if (customErase)
    {
        NMTBCUSTOMDRAW cd = DrawRecord(hdc, CDDS_PREERASE, client);
        er = Notify(h, s, NM_CUSTOMDRAW, &cd.nmcd.hdr);
    }
    if (!(er & CDRF_SKIPDEFAULT)) EraseBackground(h, hdc);
    if (customErase && (er & CDRF_NOTIFYPOSTERASE))
    {
        NMTBCUSTOMDRAW cd = DrawRecord(hdc, CDDS_POSTERASE, client);
        Notify(h, s, NM_CUSTOMDRAW, &cd.nmcd.hdr);
    }

    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(s.font));
    NMTBCUSTOMDRAW pre = DrawRecord(hdc, CDDS_PREPAINT, client);
    const LRESULT r = Notify(h, s, NM_CUSTOMDRAW, &pre.nmcd.hdr);
    if (!(r & CDRF_SKIPDEFAULT))
    {
        // Copies: a parent may change the bar while it is told about a button.
        const std::vector<Button> buttons = s.buttons;
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const Button& b = buttons[i];
            // This also skips a thin separator that Layout gave no width at the start of a row.
            if (Hidden(b) || b.rc.right <= b.rc.left) continue;
            if ((s.exStyle & TBSTYLE_EX_HIDECLIPPEDBUTTONS) && b.rc.right > client.right)
                continue; // cut by the right edge: not drawn at all
            if (IsSep(b))
            {
                DrawThinSeparator(hdc, b.rc);
                continue;
            }
            NMTBCUSTOMDRAW cd = DrawRecord(hdc, CDDS_ITEMPREPAINT, b.rc);
            cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(b.id);
            cd.nmcd.uItemState = ItemState(s, b, static_cast<int>(i));
            cd.nmcd.lItemlParam = static_cast<LPARAM>(b.data);
            POINT image{};
            ContentRects(h, s, b, image, cd.rcText);
            LRESULT ri = CDRF_DODEFAULT;
            // Single buttons are announced only if the parent asked for it at the prepaint stage.
            if (r & CDRF_NOTIFYITEMDRAW) ri = Notify(h, s, NM_CUSTOMDRAW, &cd.nmcd.hdr);
            if (!(ri & CDRF_SKIPDEFAULT))
            {
                // DrawButton changes the text colour and background mode; saving the DC keeps
                // these from carrying over to the next button and to the parent's later drawing.
                const int saved = SaveDC(hdc);
                DrawButton(h, hdc, s, b, cd, static_cast<UINT>(ri));
                RestoreDC(hdc, saved);
            }
            if ((r & CDRF_NOTIFYITEMDRAW) && (ri & CDRF_NOTIFYPOSTPAINT))
            {
                cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
                Notify(h, s, NM_CUSTOMDRAW, &cd.nmcd.hdr);
            }
        }
    }
    if (r & CDRF_NOTIFYPOSTPAINT)
    {
        NMTBCUSTOMDRAW post = DrawRecord(hdc, CDDS_POSTPAINT, client);
        Notify(h, s, NM_CUSTOMDRAW, &post.nmcd.hdr);
    }
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

// ---- messages ----

BOOL Insert(HWND h, ToolState& s, int at, const TBBUTTON* p)
{
    if (!p) return FALSE;
    if (at < 0 || at > static_cast<int>(s.buttons.size())) at = static_cast<int>(s.buttons.size());
    s.buttons.insert(s.buttons.begin() + at, FromTB(s, *p));
    // Keeps the hot and pressed indices on the same buttons: with button 2 hot, an insertion at 1
    // makes it 3. The value -1 stays, as at is not negative here.
    if (s.hot >= at) ++s.hot;
    if (s.pressed >= at) ++s.pressed;
    Relayout(h, s);
    return TRUE;
}

BOOL Delete(HWND h, ToolState& s, int i)
{
    if (!Valid(s, i)) return FALSE;
    s.buttons.erase(s.buttons.begin() + i);
    // If the hot button goes, nothing is hot; if an earlier one goes, the index moves down with
    // its button.
    if (s.hot == i)
        s.hot = -1;
    else if (s.hot > i)
        --s.hot;
    if (s.pressed == i)
    {
        // Cleared before the capture is released, so the WM_CAPTURECHANGED handler does not touch
        // the state of the button that took this place in the list.
        s.pressed = -1;
        if (GetCapture() == h) ReleaseCapture();
    }
    else if (s.pressed > i)
        --s.pressed;
    Relayout(h, s);
    return TRUE;
}

// Adds a list of strings, each ended by a zero and the whole by an empty string, and returns the
// index of the first. With 3 strings in the pool, "Open" and "Save" get 3 and 4 and the result is
// 3. Strings from a module's resources are not loaded: a nonzero hInst gives -1.
int AddStrings(ToolState& s, HINSTANCE hInst, LPARAM lParam)
{
    const int first = static_cast<int>(s.pool.size());
    if (hInst || !lParam) return -1;
    const char* p = reinterpret_cast<const char*>(lParam);
    while (*p)
    {
        s.pool.emplace_back(p);
        p += std::strlen(p) + 1;
    }
    return first;
}

int AddBitmap(ToolState& s, int count, const TBADDBITMAP* add)
{
    // With no module, nID holds a bitmap handle, the one form accepted here.
    if (!add || add->hInst) return -1;
    auto bmp = reinterpret_cast<HBITMAP>(add->nID);
    // Makes a list only when the bar has none, and notes it in ownImages so that WM_DESTROY frees
    // it. Otherwise the images are added to the list in use, which may be the caller's.
    if (!s.images)
    {
        s.ownImages = ImageList_Create(s.bitmap.cx, s.bitmap.cy, ILC_COLOR24, count, 4);
        s.images = s.ownImages;
    }
    const int first = ImageList_Add(s.images, bmp, nullptr);
    return first;
}

BOOL MapAccelerator(const ToolState& s, char ch, UINT* id)
{
    const int want = std::tolower(static_cast<unsigned char>(ch));
    // The first pass looks for the letter after '&', the second for the first letter of texts
    // without '&', so a marked letter wins: 's' finds "Clo&se" even if "Save" comes earlier.
    for (int pass = 0; pass < 2; ++pass)
        for (const Button& b : s.buttons)
        {
            if (IsSep(b) || Hidden(b) || !Enabled(b) || b.text.IsEmpty()) continue;
            int at = -1;
            if (pass == 0)
            {
                const int amp = b.text.Find('&');
                if (amp >= 0 && amp + 1 < b.text.GetLength()) at = amp + 1;
            }
            else if (b.text.Find('&') < 0)
                at = 0;
            if (at >= 0 && std::tolower(static_cast<unsigned char>(b.text[at])) == want)
            {
                if (id) *id = static_cast<UINT>(b.id);
                return TRUE;
            }
        }
    return FALSE;
}

// Reads or writes the fields named in dwMask, for a button given by command id, or by index with
// TBIF_BYINDEX. It returns -1 if there is no such button; otherwise the index when reading and
// TRUE when writing.
int ButtonInfo(HWND h, ToolState& s, WPARAM wParam, TBBUTTONINFO* info, bool set)
{
    if (!info) return -1;
    const int i = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam)
                                                : IndexOfId(s, static_cast<int>(wParam));
    if (!Valid(s, i)) return -1;
    Button& b = s.buttons[static_cast<size_t>(i)];
    const DWORD m = info->dwMask;
    if (!set)
    {
        if (m & TBIF_COMMAND) info->idCommand = b.id;
        if (m & TBIF_IMAGE) info->iImage = b.image;
        if (m & TBIF_STATE) info->fsState = b.state;
        if (m & TBIF_STYLE) info->fsStyle = b.style;
        if (m & TBIF_LPARAM) info->lParam = b.data;
        // Reports the width as laid out, with the arrow, and not the value stored with TBIF_SIZE.
        if (m & TBIF_SIZE) info->cx = static_cast<WORD>(b.rc.right - b.rc.left);
        if ((m & TBIF_TEXT) && info->pszText && info->cchText > 0)
        {
            // Leaves room for the terminator: a buffer of 4 gets "Ope" from "Open".
            const int n = std::min(b.text.GetLength(), info->cchText - 1);
            std::memcpy(info->pszText, b.text.GetString(), static_cast<size_t>(n));
            info->pszText[n] = '\0';
        }
        return i;
    }
    if (m & TBIF_COMMAND) b.id = info->idCommand;
    if (m & TBIF_IMAGE) b.image = info->iImage;
    if (m & TBIF_STATE) b.state = info->fsState;
    if (m & TBIF_STYLE) b.style = info->fsStyle;
    if (m & TBIF_LPARAM) b.data = info->lParam;
    // A width of 0 takes the fixed width away, and Layout works it out again.
    if (m & TBIF_SIZE) b.cx = info->cx;
    if (m & TBIF_TEXT) b.text = info->pszText ? info->pszText : "";
    Relayout(h, s);
    return TRUE;
}

// TB_SETROWS: the narrowest layout with at most the rows asked for (more
// when bLarger and they do not fit), marking the wraps.
void SetRows(HWND h, ToolState& s, int rows, bool larger, RECT* out)
{
    rows = std::max(1, rows);
    for (Button& b : s.buttons)
        b.state &= static_cast<BYTE>(~TBSTATE_WRAP);
    // With the old marks gone, this supplies the button widths that the search below works with.
    Layout(h, s);
    int total = 0, widest = 0;
    for (const Button& b : s.buttons)
        if (!Hidden(b))
        {
            total += b.rc.right - b.rc.left;
            widest = std::max<int>(widest, b.rc.right - b.rc.left);
        }
    // Marks the wraps for rows of at most the given width and returns the number of rows. It
    // clears the earlier marks as it goes, so each call replaces the result of the one before.
    auto wrapAt = [&](int width)
    {
        int x = 0, n = 1;
        for (Button& b : s.buttons)
        {
            b.state &= static_cast<BYTE>(~TBSTATE_WRAP);
            if (Hidden(b)) continue;
            const int w = b.rc.right - b.rc.left;
            if (x > 0 && x + w > width)
            {
                // Wrap after the previous visible button.
                for (auto it =
                         std::make_reverse_iterator(s.buttons.begin() + (&b - s.buttons.data()));
                     it != s.buttons.rend(); ++it)
                    if (!Hidden(*it))
                    {
                        it->state |= TBSTATE_WRAP;
                        break;
                    }
                x = 0;
                ++n;
            }
            x += w;
        }
        return n;
    };
    // No row can be narrower than the widest button, and at the total width everything fits in one
    // row, so the search runs between the two. Four buttons of 23 for two rows: up to 45 each
    // stands alone, giving 4 rows, and at 46 there are 2, so it stops.
    int width = widest;
    for (; width < total; ++width)
    {
        if (wrapAt(width) <= rows) break;
        if (!larger && wrapAt(width) <= rows) break;
    }
    // Needed when the loop ends without a match or does not run at all; the marks would otherwise
    // be those of an earlier width.
    wrapAt(width);
    Layout(h, s);
    if (out)
    {
        RECT box{0, 0, 0, 0};
        for (const Button& b : s.buttons)
            if (!Hidden(b)) UnionRect(&box, &box, &b.rc);
        *out = box;
    }
    InvalidateRect(h, nullptr, TRUE);
}

LRESULT SetImageList(HWND h, ToolState& s, HIMAGELIST& slot, LPARAM lParam)
{
    HIMAGELIST old = slot;
    slot = reinterpret_cast<HIMAGELIST>(lParam);
    // The slot's address tells which list is being set. Only the normal list decides the image
    // size used for the layout; hot and disabled lists leave it alone.
    if (&slot == &s.images && slot)
    {
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(slot, &cx, &cy)) s.bitmap = SIZE{cx, cy};
    }
    Relayout(h, s);
    // The old list goes back to the caller, and the bar does not destroy it.
    return reinterpret_cast<LRESULT>(old);
}

// Handles the messages that name a button by command id. Queries return from within the switch;
// changes that end with break repaint the button and return TRUE.
LRESULT ByIdState(HWND h, ToolState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int i = IndexOfId(s, static_cast<int>(wParam));
    // TB_GETSTATE needs -1 for an unknown id, because 0 is a valid state.
    if (i < 0) return msg == TB_GETSTATE ? -1 : FALSE;
    Button& b = s.buttons[static_cast<size_t>(i)];
    const bool on = LOWORD(lParam) != 0;
    auto flip = [&](BYTE bit)
    {
        if (on)
            b.state |= bit;
        else
            b.state &= static_cast<BYTE>(~bit);
    };
    switch (msg)
    {
    case TB_ENABLEBUTTON:
        flip(TBSTATE_ENABLED);
        // A disabled button cannot stay hot. The parent gets no TBN_HOTITEMCHANGE for this.
        if (!on && s.hot == i) s.hot = -1;
        break;
    case TB_CHECKBUTTON:
        SetChecked(h, s, i, on);
        return TRUE;
    case TB_PRESSBUTTON:
        flip(TBSTATE_PRESSED);
        break;
    case TB_HIDEBUTTON:
        flip(TBSTATE_HIDDEN);
        // Hiding or showing a button moves those after it, so the whole bar is laid out again.
        Relayout(h, s);
        return TRUE;
    case TB_INDETERMINATE:
        flip(TBSTATE_INDETERMINATE);
        break;
    case TB_MARKBUTTON:
        flip(TBSTATE_MARKED);
        break;
    case TB_ISBUTTONENABLED:
        return Enabled(b);
    case TB_ISBUTTONCHECKED:
        return (b.state & TBSTATE_CHECKED) != 0;
    case TB_ISBUTTONPRESSED:
        return (b.state & TBSTATE_PRESSED) != 0;
    case TB_ISBUTTONHIDDEN:
        return Hidden(b);
    case TB_ISBUTTONINDETERMINATE:
        return (b.state & TBSTATE_INDETERMINATE) != 0;
    case TB_ISBUTTONHIGHLIGHTED:
        return (b.state & TBSTATE_MARKED) != 0;
    case TB_GETSTATE:
        return b.state;
    case TB_SETSTATE:
    {
        // Comparing the old and new bits shows what changes. Only hiding and wrapping move
        // buttons; for the other bits, repainting the one button is enough.
        const bool relayout = ((b.state ^ LOWORD(lParam)) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
        b.state = static_cast<BYTE>(LOWORD(lParam));
        if (relayout) Relayout(h, s);
        break;
    }
    case TB_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = b.rc;
        return !Hidden(b);
    case TB_CHANGEBITMAP:
        b.image = static_cast<int>(lParam);
        break;
    case TB_GETBITMAP:
        return b.image;
    case TB_GETBUTTONTEXT:
        // The message carries no buffer size, so the caller's buffer must hold the length plus
        // one. The length can be asked for first with a null lParam.
        if (lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), b.text.GetString(),
                        static_cast<size_t>(b.text.GetLength()) + 1);
        return b.text.GetLength();
    default:
        return FALSE;
    }
    InvalidateButton(h, s, i);
    return TRUE;
}

// The message switch of the bar. Cases that return have dealt with the message; those that break
// go on to DefWindowProc.
LRESULT Handle(HWND h, ToolState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        // Before AutoSize, so that its layout already registers the buttons with the new tip
        // window.
        if (WindowStyle(h) & TBSTYLE_TOOLTIPS) MakeTips(h, s);
        AutoSize(h, s); // a new bar takes its place along the parent at once
        return 0;
    case WM_NCDESTROY:
        break;
    case WM_DESTROY:
        if (s.ownImages) ImageList_Destroy(s.ownImages);
        s.ownImages = nullptr;
        // The tip window the bar made goes with it; one given with
        // TB_SETTOOLTIPS stays its giver's.
        if (s.tips == s.ownTips) s.tips = nullptr;
        if (s.ownTips && IsWindow(s.ownTips)) DestroyWindow(s.ownTips);
        s.ownTips = nullptr;
        s.toolIds.clear();
        return 0;
    case WM_SIZE:
        // The width decides where the rows wrap, so each new size needs a new layout. This also
        // runs inside AutoSize, when its SetWindowPos changes the size.
        Relayout(h, s);
        return 0;
    case WM_STYLECHANGED:
    case WM_SYSCOLORCHANGE:
        Relayout(h, s);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills everything
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        Relayout(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_MOUSEMOVE:
        RelayToTips(h, s, msg, wParam, lParam);
        MouseMove(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NOTIFY:
    {
        // What the bar's tool tips ask (the text of a tip) goes to the
        // bar's parent, which knows the commands.
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Only the request for a tip's text is answered here; other notifications from child or
        // tip windows go on to the notify target unchanged.
        if (hdr && s.tips && hdr->hwndFrom == s.tips && hdr->code == TTN_NEEDTEXT)
            return TipText(h, wParam, reinterpret_cast<NMTTDISPINFO*>(lParam));
        if (HWND to = NotifyTarget(h, s)) return SendMessage(to, msg, wParam, lParam);
        return 0;
    }
    case WM_MOUSELEAVE:
        s.leaveTracked = false;
        // While a button is held down, the hot item stays until the press has ended.
        if (s.pressed < 0) SetHot(h, s, -1, HICF_MOUSE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT)
        {
            ArrowKey(h, s, wParam == VK_LEFT ? -1 : 1);
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
        // In an adjustable bar a double click beside the buttons or on a separator opens the
        // customize dialog. On a button it counts as another press, so fast clicking loses none.
        if ((WindowStyle(h) & CCS_ADJUSTABLE) &&
            HitTest(s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) < 0)
        {
            RunToolBarCustomize(h);
            return 0;
        }
        MouseDown(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDOWN:
        RelayToTips(h, s, msg, wParam, lParam);
        MouseDown(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        RelayToTips(h, s, msg, wParam, lParam);
        MouseUp(h, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gets the capture. MouseUp has already cleared pressed, so
        // after a normal click just the notification is left to send; if the capture is lost
        // midway, the button is released here without a click.
        if (s.capturing && reinterpret_cast<HWND>(lParam) != h)
        {
            s.capturing = false;
            if (s.pressed >= 0)
            {
                if (Valid(s, s.pressed))
                    s.buttons[static_cast<size_t>(s.pressed)].state &=
                        static_cast<BYTE>(~TBSTATE_PRESSED);
                InvalidateButton(h, s, s.pressed);
                s.pressed = -1;
            }
            NMHDR hdr{};
            Notify(h, s, NM_RELEASEDCAPTURE, &hdr);
        }
        return 0;

    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_ADDBUTTONS:
    {
        const auto* p = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!p) return FALSE;
        // Adds the buttons first and lays them out once at the end, not once for each button.
        for (WPARAM k = 0; k < wParam; ++k)
            s.buttons.push_back(FromTB(s, p[k]));
        Relayout(h, s);
        return TRUE;
    }
    case TB_INSERTBUTTON:
        return Insert(h, s, static_cast<int>(wParam), reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_DELETEBUTTON:
        return Delete(h, s, static_cast<int>(wParam));
    case TB_MOVEBUTTON:
    {
        const int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
        if (!Valid(s, from) || !Valid(s, to)) return FALSE;
        Button b = s.buttons[static_cast<size_t>(from)];
        s.buttons.erase(s.buttons.begin() + from);
        // The target index counts after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
        s.buttons.insert(s.buttons.begin() + to, b);
        s.hot = -1;
        Relayout(h, s);
        return TRUE;
    }
    case TB_GETBUTTON:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i) || !lParam) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = ToTB(s.buttons[static_cast<size_t>(i)]);
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(s.buttons.size());
    case TB_COMMANDTOINDEX:
        return IndexOfId(s, static_cast<int>(wParam));
    case TB_SETCMDID:
        if (!Valid(s, static_cast<int>(wParam))) return FALSE;
        s.buttons[wParam].id = static_cast<int>(lParam);
        // The tips know their tools by command id, so the old id is removed and the new one added.
        // No rectangle changes, hence no layout.
        SyncTools(h, s);
        return TRUE;
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
    case TB_MARKBUTTON:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE:
    case TB_ISBUTTONHIGHLIGHTED:
    case TB_SETSTATE:
    case TB_GETSTATE:
    case TB_GETRECT:
    case TB_CHANGEBITMAP:
    case TB_GETBITMAP:
    case TB_GETBUTTONTEXT:
        return ByIdState(h, s, msg, wParam, lParam);
    case TB_GETBUTTONINFO:
        return ButtonInfo(h, s, wParam, reinterpret_cast<TBBUTTONINFO*>(lParam), false);
    case TB_SETBUTTONINFO:
        // Turns the -1 for an unknown button into FALSE.
        return ButtonInfo(h, s, wParam, reinterpret_cast<TBBUTTONINFO*>(lParam), true) > 0;
    case TB_ADDSTRING:
        return AddStrings(s, reinterpret_cast<HINSTANCE>(wParam), lParam);
    case TB_GETSTRING:
    {
        // The high word is the string's index and the low word the buffer size. The full length is
        // returned even when the copy is cut short.
        const int i = HIWORD(wParam), cch = LOWORD(wParam);
        if (i < 0 || i >= static_cast<int>(s.pool.size())) return -1;
        const CString& t = s.pool[static_cast<size_t>(i)];
        if (lParam && cch > 0)
        {
            const int n = std::min(t.GetLength(), cch - 1);
            std::memcpy(reinterpret_cast<char*>(lParam), t.GetString(), static_cast<size_t>(n));
            reinterpret_cast<char*>(lParam)[n] = '\0';
        }
        return t.GetLength();
    }
    case TB_ADDBITMAP:
        return AddBitmap(s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_GETITEMRECT:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(s, i) || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = s.buttons[static_cast<size_t>(i)].rc;
        return !Hidden(s.buttons[static_cast<size_t>(i)]);
    }
    case TB_SETBUTTONSIZE:
        s.buttonSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        Relayout(h, s);
        return TRUE;
    case TB_GETBUTTONSIZE:
        // Takes the size from the first button that has the common width, without its arrow. If
        // there is none, the size of a button without text is given instead.
        Layout(h, s);
        for (const Button& b : s.buttons)
            if (!IsSep(b) && !Hidden(b) && !(b.style & BTNS_AUTOSIZE) && b.cx <= 0)
                return MAKELONG(b.rc.right - b.rc.left - ArrowWidth(s, b), s.rowHeight);
        return MAKELONG(FaceSize(h, s, 0, false).cx, s.rowHeight);
    case TB_SETBITMAPSIZE:
        s.bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)};
        Relayout(h, s);
        return TRUE;
    case TB_SETBUTTONWIDTH:
        s.minWidth = LOWORD(lParam);
        s.maxWidth = HIWORD(lParam);
        Relayout(h, s);
        return TRUE;
    case TB_AUTOSIZE:
        AutoSize(h, s);
        return 0;
    case TB_GETMAXSIZE:
    {
        Layout(h, s);
        SIZE sz{0, 0};
        for (const Button& b : s.buttons)
            if (!Hidden(b))
            {
                // The right and bottom edges are measured from the client origin, so the indent
                // and the divider are included.
                sz.cx = std::max<LONG>(sz.cx, b.rc.right);
                sz.cy = std::max<LONG>(sz.cy, b.rc.bottom);
            }
        if (lParam) *reinterpret_cast<SIZE*>(lParam) = sz;
        return TRUE;
    }
    case TB_SETROWS:
        SetRows(h, s, LOWORD(wParam), HIWORD(wParam) != 0, reinterpret_cast<RECT*>(lParam));
        return 0;
    case TB_GETROWS:
        return s.rows;
    case TB_SETINDENT:
        s.indent = static_cast<int>(wParam);
        Relayout(h, s);
        return TRUE;
    case TB_SETMAXTEXTROWS:
        s.maxTextRows = static_cast<int>(wParam);
        Relayout(h, s);
        return TRUE;
    case TB_GETTEXTROWS:
        return s.maxTextRows;
    case TB_GETPADDING:
        return MAKELONG(s.padding.cx, s.padding.cy);
    case TB_SETPADDING:
    {
        const LRESULT old = MAKELONG(s.padding.cx, s.padding.cy);
        s.padding = SIZE{LOWORD(lParam), HIWORD(lParam)};
        Relayout(h, s);
        return old;
    }
    case TB_SETIMAGELIST:
        return SetImageList(h, s, s.images, lParam);
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s.images);
    case TB_SETHOTIMAGELIST:
        return SetImageList(h, s, s.hotImages, lParam);
    case TB_GETHOTIMAGELIST:
        return reinterpret_cast<LRESULT>(s.hotImages);
    case TB_SETDISABLEDIMAGELIST:
        return SetImageList(h, s, s.disabledImages, lParam);
    case TB_GETDISABLEDIMAGELIST:
        return reinterpret_cast<LRESULT>(s.disabledImages);
    case TB_SETSTYLE:
        // lParam replaces the whole window style. The divider, list and wrap styles affect
        // positions, hence the new layout.
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(lParam));
        Relayout(h, s);
        return 0;
    case TB_GETSTYLE:
        return static_cast<LRESULT>(WindowStyle(h) & 0xFFFF);
    case TB_SETEXTENDEDSTYLE:
    {
        const DWORD old = s.exStyle;
        // With a mask in wParam only those bits change: old 0x01 with mask and value 0x08 gives
        // 0x09. A mask of 0 replaces the whole value.
        s.exStyle = wParam ? ((s.exStyle & ~static_cast<DWORD>(wParam)) |
                              (static_cast<DWORD>(lParam) & static_cast<DWORD>(wParam)))
                           : static_cast<DWORD>(lParam);
        Relayout(h, s);
        return static_cast<LRESULT>(old);
    }
    case TB_GETEXTENDEDSTYLE:
        return static_cast<LRESULT>(s.exStyle);
    case TB_SETDRAWTEXTFLAGS:
    {
        const UINT old = s.dtFlags;
        s.dtMask = static_cast<UINT>(wParam);
        s.dtFlags = static_cast<UINT>(lParam) & s.dtMask;
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case TB_GETHOTITEM:
        return s.hot;
    case TB_SETHOTITEM:
    {
        const int old = s.hot;
        int i = static_cast<int>(wParam);
        // Separators and hidden buttons cannot be hot. The check for a valid index has to come
        // first, as it guards the accesses after it.
        if (Valid(s, i) && (IsSep(s.buttons[wParam]) || Hidden(s.buttons[wParam]))) i = -1;
        SetHot(h, s, i, HICF_OTHER);
        return old;
    }
    case TB_HITTEST:
        return lParam ? HitTest(s, *reinterpret_cast<const POINT*>(lParam)) : -1;
    case TB_MAPACCELERATOR:
        return MapAccelerator(s, static_cast<char>(wParam), reinterpret_cast<UINT*>(lParam));
    case TB_SETPARENT:
    {
        // The old target is worked out before the change; it is the real parent if none had been
        // set.
        HWND old = NotifyTarget(h, s);
        s.notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_SETTOOLTIPS:
        // A tip window the bar made stays in ownTips and is still destroyed with the bar, though
        // the mouse messages now go to the new one.
        s.tips = reinterpret_cast<HWND>(wParam);
        return 0;
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(s.tips);
    case TB_CUSTOMIZE:
        return RunToolBarCustomize(h);
    default:
        break;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

} // namespace

// The window procedure for the tool bar class. It gives StatefulProc a function that makes a fresh
// ToolState and Handle, which works on that state.
LRESULT ToolBarWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ToolState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new ToolState; },
        &Handle);
}

} // namespace ctrl

// Makes GetInfoTip, which is local to the code above, callable from outside. The item is an index,
// and the result is the length of the text, 0 if there is none.
int ToolBarGetInfoTip(HWND hToolBar, int iItem, LPSTR pszText, int cchTextMax)
{
    return ctrl::GetInfoTip(hToolBar, iItem, pszText, cchTextMax);
}
