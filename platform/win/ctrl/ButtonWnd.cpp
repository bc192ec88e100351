// The "Button" window procedure: push buttons (default or not), check
// boxes (two and three states, plain or automatic), radio buttons with
// automatic groups, group boxes and owner-drawn buttons; pressing with the
// mouse or the space bar, hover, focus and their notifications.
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ControlProcs.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/ChildNotify.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/RasterOps.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/image/Icon.h"
#include "platform/win/image/ResourceImage.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace ctrl
{

namespace
{

// One record for each button window, made in ButtonWndProc and found again through ButtonOf.
// Handlers hold a reference to it while they send messages that can destroy the window, which is
// why OnMouse asks ButtonOf again before going on.
struct ButtonState
{
    // Stays within BST_UNCHECKED (0), BST_CHECKED (1) and BST_INDETERMINATE (2): SetCheck corrects
    // other values, and Clicked cycles within the three.
    int check = BST_UNCHECKED;
    bool pushed = false;   // drawn pressed (BST_PUSHED)
    // Stays true while the pointer is dragged off the button, when pushed turns false, so that
    // coming back presses it again.
    bool tracking = false; // the left button went down on it
    // Set by the key-down, so that a space bar pressed in another control and released here does
    // not click.
    bool spaceDown = false;
    bool hot = false;
    HFONT font = nullptr;
    // Only stored, not deleted: BM_SETIMAGE hands the previous handle back to the caller.
    HANDLE image = nullptr; // BM_SETIMAGE: a bitmap or an icon
    UINT imageType = IMAGE_BITMAP;
};

ButtonState* ButtonOf(HWND hWnd)
{
    return static_cast<ButtonState*>(StateOf(hWnd));
}

UINT TypeOf(HWND hWnd)
{
    // The type is a number in the low bits, not a set of flags, and must be compared whole.
    // BS_AUTORADIOBUTTON is 9, which contains the bit of BS_DEFPUSHBUTTON, 1.
    return WindowStyle(hWnd) & BS_TYPEMASK;
}

bool IsCheckBox(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool IsRadio(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// True for the types painted by PaintPush. Paint also uses it to choose which colour message the
// parent gets.
bool DrawnAsPush(HWND hWnd)
{
    const UINT type = TypeOf(hWnd);
    if (IsCheckBox(type) || IsRadio(type)) return (WindowStyle(hWnd) & BS_PUSHLIKE) != 0;
    return type != BS_GROUPBOX && type != BS_OWNERDRAW;
}

void Redraw(HWND hWnd)
{
    InvalidateRect(hWnd, nullptr, FALSE);
}

// The siblings in tab order: the z-order from the top, which is the order
// of a dialog's template (the dialog manager puts each new control below
// the ones before it).
std::vector<HWND> SiblingsInTabOrder(HWND hWnd)
{
    // The list is complete before CheckInGroup sends its first message, so the walk does not
    // depend on the z-order staying the same meanwhile.
    std::vector<HWND> out;
    for (HWND h = GetWindow(hWnd, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
        out.push_back(h);
    return out;
}

// An automatic radio button checks itself and clears the other automatic
// radio buttons of its group: from the nearest control at or before it
// with WS_GROUP up to the next one with WS_GROUP.
void CheckInGroup(HWND hWnd)
{
    const std::vector<HWND> all = SiblingsInTabOrder(hWnd);
    auto me = std::find(all.begin(), all.end(), hWnd);
    if (me == all.end()) return;
    auto first = me;
    // Stops at a control with WS_GROUP or at the first sibling. With A (group), B, C, D (group)
    // and a click on C, first moves back to A and last stops at D, so A, B and C are visited.
    while (first != all.begin() && !(WindowStyle(*first) & WS_GROUP))
        --first;
    auto last = me + 1;
    while (last != all.end() && !(WindowStyle(*last) & WS_GROUP))
        ++last;
    for (auto it = first; it != last; ++it)
    {
        if (*it == hWnd) continue;
        char cls[16] = {};
        GetClassName(*it, cls, sizeof(cls));
        // Sends the message and leaves the other window's record alone, so its own procedure
        // updates and redraws it. Other controls in the group, and radio buttons that are not
        // automatic, keep their state.
        if (std::string_view(cls) == WC_BUTTON && TypeOf(*it) == BS_AUTORADIOBUTTON)
            SendMessage(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(hWnd, BM_SETCHECK, BST_CHECKED, 0);
}

// A completed click: automatic boxes and radio buttons change, then the
// parent hears BN_CLICKED.
void Clicked(HWND hWnd, ButtonState& st)
{
    switch (TypeOf(hWnd))
    {
    case BS_AUTOCHECKBOX:
        // An indeterminate state set by code becomes checked on the first click.
        st.check = st.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Redraw(hWnd);
        break;
    case BS_AUTO3STATE:
        // Unchecked, checked, indeterminate and back: 0, 1, 2, 0.
        st.check = (st.check + 1) % 3;
        Redraw(hWnd);
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup(hWnd);
        break;
    default:
        break;
    }
    // Comes last so that the parent's handler reads the new check with BM_GETCHECK. That handler
    // may destroy the window, so st is not touched afterwards. Boxes and radio buttons that are
    // not automatic are left for the parent to change.
    NotifyParent(hWnd, BN_CLICKED);
}

void SetPushed(HWND hWnd, ButtonState& st, bool pushed)
{
    // Mouse moves during a press call this again and again; only a real change repaints.
    if (st.pushed == pushed) return;
    st.pushed = pushed;
    Redraw(hWnd);
}

// The dialog manager reads these codes to move the default frame between push buttons and to treat
// radio buttons as a group. Check boxes and owner-drawn buttons report a plain button.
UINT DialogCode(HWND hWnd)
{
    switch (TypeOf(hWnd))
    {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// The caption (or picture) in rc, placed by the BS_ alignment bits;
// centre centres what the style leaves open, as push buttons do.
// Returns the bounds of what was drawn.
RECT DrawContent(HWND hWnd, HDC hdc, const ButtonState& st, RECT rc, bool centre)
{
    const DWORD style = WindowStyle(hWnd);
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
    // so each mask yields one of three placements, or 0 when the style says nothing.
    DWORD h = style & BS_CENTER;
    DWORD v = style & BS_VCENTER;
    if (h == 0) h = centre ? BS_CENTER : BS_LEFT;
    if (v == 0) v = BS_VCENTER;
    // Without a picture set, even a bitmap or icon button falls through to its caption.
    if ((style & (BS_BITMAP | BS_ICON)) && st.image)
    {
        // At most 32, and no larger than either side of rc: a space of 100 by 24 gives 24.
        const int side = std::min<int>({32, rc.right - rc.left, rc.bottom - rc.top});
        const SIZE size = PictureSize(st.image, st.imageType, side);
        int x = rc.left, y = rc.top;
        if (h == BS_CENTER) x = (rc.left + rc.right - size.cx) / 2;
        if (h == BS_RIGHT) x = rc.right - size.cx;
        if (v == BS_VCENTER) y = (rc.top + rc.bottom - size.cy) / 2;
        if (v == BS_BOTTOM) y = rc.bottom - size.cy;
        DrawPicture(hdc, st.image, st.imageType, x, y, size);
        return RECT{x, y, x + size.cx, y + size.cy};
    }
    const CString text = WindowText(hWnd);
    // The empty rectangle tells PaintCheck that there is no caption to put the focus ring around.
    if (text.IsEmpty()) return RECT{0, 0, 0, 0};
    UINT format = DT_EXPANDTABS;
    format |= h == BS_CENTER ? DT_CENTER : h == BS_RIGHT ? DT_RIGHT : DT_LEFT;
    RECT bounds = rc;
    if (style & BS_MULTILINE)
    {
        format |= DT_WORDBREAK;
        // DrawText places text vertically only when it is a single line, so the wrapped height is
        // measured first and the top worked out here. A height of 26 in a space from 0 to 40
        // starts at 7.
        DrawText(hdc, text, text.GetLength(), &bounds, format | DT_CALCRECT);
        const int height = bounds.bottom - bounds.top;
        int top = rc.top;
        if (v == BS_VCENTER) top = (rc.top + rc.bottom - height) / 2;
        if (v == BS_BOTTOM) top = rc.bottom - height;
        // Keeps the full width so that DT_CENTER and DT_RIGHT align each line within rc; the
        // returned bounds are therefore as wide as rc, not as the text.
        RECT out{rc.left, top, rc.right, top + height};
        DrawText(hdc, text, text.GetLength(), &out, format);
        bounds = out;
    }
    else
    {
        format |= DT_SINGLELINE | (v == BS_VCENTER  ? DT_VCENTER
                                   : v == BS_BOTTOM ? DT_BOTTOM
                                                    : DT_TOP);
        // Measured only for the returned bounds. DrawText places the text in rc by its flags, and
        // left and top repeat that placement, so the two must change together.
        DrawText(hdc, text, text.GetLength(), &bounds, format | DT_CALCRECT);
        const int w = bounds.right - bounds.left, ht = bounds.bottom - bounds.top;
        int left = rc.left;
        if (h == BS_CENTER) left = (rc.left + rc.right - w) / 2;
        if (h == BS_RIGHT) left = rc.right - w;
        int top = rc.top;
        if (v == BS_VCENTER) top = (rc.top + rc.bottom - ht) / 2;
        if (v == BS_BOTTOM) top = rc.bottom - ht;
        DrawText(hdc, text, text.GetLength(), &rc, format);
        bounds = RECT{left, top, left + w, top + ht};
    }
    return bounds;
}

FaceState FaceOf(HWND hWnd, const ButtonState& st)
{
    FaceState face;
    face.hot = st.hot;
    face.pressed = st.pushed;
    face.disabled = !IsWindowEnabled(hWnd);
    face.focused = GetFocus() == hWnd;
    face.isDefault = TypeOf(hWnd) == BS_DEFPUSHBUTTON;
    return face;
}

// The parent does the drawing through WM_DRAWITEM. Paint neither asks for colours nor fills the
// background for this type, so the whole client area is up to the parent.
void PaintOwnerDrawn(HWND hWnd, HDC hdc, const ButtonState& st)
{
    UINT state = 0;
    if (st.pushed) state |= ODS_SELECTED;
    if (GetFocus() == hWnd) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hWnd)) state |= ODS_DISABLED;
    if (st.hot) state |= ODS_HOTLIGHT;
    SendDrawItem(hWnd, hdc, ODT_BUTTON, state);
}

void PaintPush(HWND hWnd, HDC hdc, ButtonState& st, const RECT& client)
{
    FaceState face = FaceOf(hWnd, st);
    // A push-like check box or radio button shows its check as pressed.
    if (!face.pressed && (IsCheckBox(TypeOf(hWnd)) || IsRadio(TypeOf(hWnd))))
        face.pressed = st.check != BST_UNCHECKED;
    const COLORREF themeText = GetSysColor(COLOR_WINDOWTEXT);
    // AskColors has let the parent set the text colour before this. A colour other than the
    // theme's is taken as the parent's choice and kept, except on default and disabled buttons,
    // which use the colour DrawPushFace returns.
    const COLORREF asked = GetTextColor(hdc);
    COLORREF text = DrawPushFace(hdc, client, face);
    if (asked != themeText && !face.isDefault && !face.disabled) text = asked;
    SetTextColor(hdc, text);
    SetBkMode(hdc, TRANSPARENT);
    RECT rc = client;
    const int pad = GetThemeMetric(FAB_METRIC_PADDING) + GetThemeMetric(FAB_METRIC_BORDERWIDTH);
    InflateRect(&rc, -pad, -pad);
    // The content moves down one pixel with the pressed face.
    if (face.pressed) OffsetRect(&rc, 0, 1);
    DrawContent(hWnd, hdc, st, rc, true);
}

void PaintCheck(HWND hWnd, HDC hdc, ButtonState& st, const RECT& client)
{
    const FaceState face = FaceOf(hWnd, st);
    const int size = GetThemeMetric(FAB_METRIC_CHECKSIZE);
    const int gap = GetThemeMetric(FAB_METRIC_CHECKGAP);
    const bool boxRight = (WindowStyle(hWnd) & BS_LEFTTEXT) != 0;
    // Centres the box in the height: a box of 14 in a client area 20 high starts at 3.
    const int top = (client.top + client.bottom - size) / 2;
    RECT box{client.left, top, client.left + size, top + size};
    RECT text{client.left + size + gap, client.top, client.right, client.bottom};
    // BS_LEFTTEXT mirrors the layout: the box goes to the right edge and the caption keeps the
    // same gap on its left.
    if (boxRight)
    {
        box = RECT{client.right - size, top, client.right, top + size};
        text = RECT{client.left, client.top, client.right - size - gap, client.bottom};
    }
    if (IsRadio(TypeOf(hWnd)))
        DrawRadioButton(hdc, box, st.check != BST_UNCHECKED, face);
    else
        DrawCheckBox(hdc, box, st.check, face);
    if (face.disabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const RECT drawn = DrawContent(hWnd, hdc, st, text, false);
    if (face.focused)
    {
        // The ring goes around the caption as drawn, or around the box when there is none.
        RECT ring = IsRectEmpty(&drawn) ? box : drawn;
        InflateRect(&ring, 2, 1);
        DrawFocusRing(hdc, ring);
    }
}

void PaintGroupBox(HWND hWnd, HDC hdc, const RECT& client)
{
    const CString text = WindowText(hWnd);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The top line runs through the middle of the caption's height: with a text height of 16 the
    // frame starts at y 8, and the caption covers 0 to 16.
    const int lineY = client.top + tm.tmHeight / 2;
    const bool disabled = !IsWindowEnabled(hWnd);
    const COLORREF line =
        disabled ? BlendSysColor(COLOR_BTNSHADOW, COLOR_BTNFACE, 50) : GetSysColor(COLOR_BTNSHADOW);
    FrameSolid(hdc, RECT{client.left, lineY, client.right, client.bottom}, line);
    if (text.IsEmpty()) return;
    RECT measure{0, 0, 0, 0};
    DrawText(hdc, text, text.GetLength(), &measure, DT_SINGLELINE | DT_CALCRECT);
    // The padding on both sides widens the gap in the line. A text of 40 with a padding of 6 takes
    // 52, so centred in a width of 200 it starts at 74.
    const int w = measure.right - measure.left + 2 * GetThemeMetric(FAB_METRIC_PADDING);
    const DWORD align = WindowStyle(hWnd) & BS_CENTER;
    int left = client.left + 8;
    if (align == BS_CENTER) left = (client.left + client.right - w) / 2;
    if (align == BS_RIGHT) left = client.right - 8 - w;
    RECT caption{left, client.top, left + w, client.top + tm.tmHeight};
    // The caption interrupts the line on the window's own background.
    HBRUSH back = reinterpret_cast<HBRUSH>(GetCurrentObject(hdc, OBJ_BRUSH));
    // The current brush is the one Paint selected just before the call, so this function depends
    // on that step.
    FillRect(hdc, &caption, back);
    if (disabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text, text.GetLength(), &caption, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

// The font is selected first because measuring and drawing, here and in an owner-drawing parent,
// use the one in the device context. The old brush and font go back before EndPaint releases it.
void Paint(HWND hWnd, ButtonState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (!hdc) return;
    RECT client{};
    GetClientRect(hWnd, &client);
    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(st.font));
    const UINT type = TypeOf(hWnd);
    if (type == BS_OWNERDRAW)
    {
        PaintOwnerDrawn(hWnd, hdc, st);
    }
    else
    {
        const bool push = DrawnAsPush(hWnd);
        // Check boxes, radio buttons and group boxes ask with WM_CTLCOLORSTATIC, so a parent that
        // colours its static texts colours them as well.
        HBRUSH brush = AskColors(hWnd, hdc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        // A group box leaves its inside to the parent and to the controls
        // it holds, which lie under it.
        if (type != BS_GROUPBOX) FillRect(hdc, &client, brush);
        HGDIOBJ oldBrush = SelectObject(hdc, brush);
        if (push)
            PaintPush(hWnd, hdc, st, client);
        else if (type == BS_GROUPBOX)
            PaintGroupBox(hWnd, hdc, client);
        else
            PaintCheck(hWnd, hdc, st, client);
        SelectObject(hdc, oldBrush);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hWnd, &ps);
}

// Other button types ignore the message. Any nonzero value checks a radio button, and a value out
// of range counts as checked, so 7 becomes 1 for a check box too. The parent is not notified.
LRESULT SetCheck(HWND hWnd, ButtonState& st, WPARAM state)
{
    const UINT type = TypeOf(hWnd);
    if (!IsCheckBox(type) && !IsRadio(type)) return 0;
    int check = static_cast<int>(state);
    // A two-state box keeps an indeterminate state set by code until it is
    // clicked; a radio button is either checked or not.
    if (IsRadio(type)) check = check ? BST_CHECKED : BST_UNCHECKED;
    if (check < BST_UNCHECKED || check > BST_INDETERMINATE) check = BST_CHECKED;
    if (check != st.check)
    {
        st.check = check;
        Redraw(hWnd);
    }
    return 0;
}

LRESULT OnMouse(HWND hWnd, ButtonState& st, UINT msg, POINT pt)
{
    switch (msg)
    {
    case WM_LBUTTONDBLCLK:
    {
        const UINT type = TypeOf(hWnd);
        if ((WindowStyle(hWnd) & BS_NOTIFY) || IsRadio(type) || type == BS_OWNERDRAW)
            NotifyParent(hWnd, BN_DOUBLECLICKED);
        // The parent may have destroyed the window while handling the notification. Otherwise the
        // double click goes on as a second press, so two fast clicks on a check box change it
        // twice.
        if (!IsWindow(hWnd)) return 0;
        [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
        if (TypeOf(hWnd) == BS_GROUPBOX) return 0;
        if (GetFocus() != hWnd) SetFocus(hWnd);
        // Moving the focus runs handlers in other windows, which may destroy this one and its
        // record; st must not be used then.
        if (!ButtonOf(hWnd)) return 0;
        // With the capture, moves and the release reach the button even when the pointer is
        // outside it.
        SetCapture(hWnd);
        st.tracking = true;
        SetPushed(hWnd, st, true);
        return 0;
    case WM_MOUSEMOVE:
    {
        // Leave tracking ends once WM_MOUSELEAVE has been sent. That message clears hot, so the
        // next move into the button asks for it again.
        if (!st.hot)
        {
            st.hot = true;
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hWnd, 0};
            TrackMouseEvent(&tme);
            Redraw(hWnd);
        }
        RECT client{};
        GetClientRect(hWnd, &client);
        if (st.tracking) SetPushed(hWnd, st, PtInRect(&client, pt) != FALSE);
        return 0;
    }
    case WM_LBUTTONUP:
    {
        if (!st.tracking) return 0;
        RECT client{};
        GetClientRect(hWnd, &client);
        const bool inside = PtInRect(&client, pt) != FALSE;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; with tracking still set,
        // that case would treat the release as a cancelled press.
        st.tracking = false;
        SetPushed(hWnd, st, false);
        ReleaseCapture();
        // Releasing outside the button cancels the click. The record is looked up again because
        // the messages sent above may have ended the window.
        if (inside && ButtonOf(hWnd)) Clicked(hWnd, st);
        return 0;
    }
    default:
        return 0;
    }
}

void OnFocus(HWND hWnd, ButtonState& st, bool gained)
{
    if (!gained)
    {
        // Leaving with the button held or the space bar down: no click.
        st.spaceDown = false;
        // Releasing sends WM_CAPTURECHANGED, which ends the press. The lines below also cover a
        // press made with the space bar, where nothing was captured.
        if (st.tracking && GetCapture() == hWnd) ReleaseCapture();
        st.tracking = false;
        st.pushed = false;
    }
    Redraw(hWnd);
    if (WindowStyle(hWnd) & BS_NOTIFY) NotifyParent(hWnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
}

LRESULT HandleButton(HWND hWnd, ButtonState& st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    // The messages shared by the controls are handled first; those taken there do not reach the
    // switch.
    if (HandleCommonMessage(hWnd, st.font, msg, wParam, lParam, common)) return common;
    switch (msg)
    {
    case WM_PAINT:
        Paint(hWnd, st);
        return 0;
    case WM_ENABLE:
        Redraw(hWnd);
        return 0;
    case WM_NCHITTEST:
        // The pointer goes through a group box to the controls inside.
        if (TypeOf(hWnd) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(hWnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(hWnd);
    case WM_SETFOCUS:
        OnFocus(hWnd, st, true);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(hWnd, st, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        return OnMouse(hWnd, st, msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSELEAVE:
        st.hot = false;
        Redraw(hWnd);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture during a press, so the button comes up without a click.
        // After a normal release tracking is already false and nothing happens.
        if (st.tracking)
        {
            st.tracking = false;
            SetPushed(hWnd, st, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set when the key was already down, so automatic repeats of a held
        // space bar are ignored.
        if (wParam == VK_SPACE && !(lParam & (1 << 30)) && TypeOf(hWnd) != BS_GROUPBOX)
        {
            st.spaceDown = true;
            SetPushed(hWnd, st, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && st.spaceDown)
        {
            // The button is back up before Clicked runs, since the parent's handler may open a
            // dialog and return much later, or destroy the window.
            st.spaceDown = false;
            SetPushed(hWnd, st, false);
            Clicked(hWnd, st);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case BM_GETCHECK:
        return st.check;
    case BM_SETCHECK:
        return SetCheck(hWnd, st, wParam);
    case BM_GETSTATE:
        // The check takes the two lowest bits and the other states have bits of their own: a
        // checked button with the focus gives 1 | 8, which is 9.
        return st.check | (st.pushed ? BST_PUSHED : 0) | (GetFocus() == hWnd ? BST_FOCUS : 0) |
               (st.hot ? BST_HOT : 0);
    case BM_SETSTATE:
        SetPushed(hWnd, st, wParam != 0);
        return 0;
    case BM_SETSTYLE:
    {
        // Replaces only the low word, where the BS_ bits are, and keeps the window's WS_ bits:
        // 0x50010000 with wParam 1 becomes 0x50010001.
        const DWORD style = (WindowStyle(hWnd) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        SetWindowLong(hWnd, GWL_STYLE, static_cast<LONG>(style));
        if (lParam) Redraw(hWnd);
        return 0;
    }
    case BM_CLICK:
        // As the user clicks: pressed, released over the button.
        SendMessage(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        // The position 0, 0 lies inside any client area that is not empty, so the release counts
        // as a click. The press may already have destroyed the window, hence the check.
        if (IsWindow(hWnd)) SendMessage(hWnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE:
    {
        HANDLE old = st.image;
        st.image = reinterpret_cast<HANDLE>(lParam);
        st.imageType = static_cast<UINT>(wParam);
        Redraw(hWnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        // Asking for the type that is not stored gives 0, so a caller does not take an icon for a
        // bitmap.
        return static_cast<UINT>(wParam) == st.imageType ? reinterpret_cast<LRESULT>(st.image) : 0;
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

} // namespace

// The lambda makes a fresh ButtonState for a new window, and StatefulProc passes that record to
// HandleButton as st.
LRESULT CALLBACK ButtonWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<ButtonState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new ButtonState; },
        HandleButton);
}

} // namespace ctrl
