// The combo box: its edit part or selection field, the button, the list
// (always shown, or dropped as a popup), keys, focus and notifications.
#include "platform/win/ctrl/ComboBox.h"

#include "platform/win/ctrl/ComboInternal.h"
#include "platform/win/ctrl/ControlLook.h"
#include "platform/win/ctrl/ReflectItems.h"
#include "platform/win/ctrl/ControlProcs.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/Text.h"
#include "platform/win/gdi/ThemeDraw.h"
#include "platform/win/wm/SystemMetrics.h"
#include "platform/win/wm/WinApi.h"

#include <algorithm>
#include <cstring>

// Builds a combo box window from two other controls: a list box window holds the items and the
// selection, an edit window holds the typed text, and one ComboState per window ties them
// together. Messages enter through ComboBoxProc and Handle, which passes item work on to the list
// through ToList. What the list and the edit report comes back as WM_COMMAND into OnCommand, where
// told, dropped and settingText decide what the owner hears. Owners can destroy the window while
// handling a notification, so code that goes on afterwards checks IsWindow first. CComboBox at the
// end is a thin wrapper that talks to the window by messages.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace
{

// The frame and the room between it and the field's item.
constexpr int kFrame = 1;
constexpr int kPad = 2;

// What one combo box window remembers between messages. The items and the current selection are
// not copied here; they are read from the list each time. The font is just remembered, and nothing
// here deletes it.
struct ComboState
{
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    // Height of the field's item alone, without frame and padding; MeasureField or
    // CB_SETITEMHEIGHT with index -1 replaces it. FitHeight and Layout must run after a change.
    int fieldItemHeight = 16;
    int dropHeight = 0; // the whole height asked for: field and dropped list
    // Stays false for CBS_SIMPLE, because Open returns early for that kind.
    bool dropped = false;
    bool focused = false; // the combo box or its edit has the focus
    // True while this code itself writes the edit's text, so that OnCommand drops the EN_UPDATE
    // and EN_CHANGE that result.
    bool settingText = false;
    // -1 stands for no selection. Close compares the list's selection with it when accepting and
    // restores it when cancelling.
    int told = -1; // the selection the owner was last told about
};

// The kinds are values of the low two bits, not separate flags: CBS_DROPDOWNLIST (3) has the bits
// of both CBS_SIMPLE (1) and CBS_DROPDOWN (2). Compare the masked value; testing a single bit
// would mix the kinds up.
DWORD Kind(HWND h)
{
    return ctrl::WindowStyle(h) & 3;
}

bool IsDropList(HWND h)
{
    return Kind(h) == CBS_DROPDOWNLIST;
}

bool IsSimple(HWND h)
{
    return Kind(h) == CBS_SIMPLE;
}

bool OwnerDrawn(HWND h)
{
    return (ctrl::WindowStyle(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

ComboState* StateOf(HWND h)
{
    return static_cast<ComboState*>(ctrl::StateOf(h));
}

void Notify(HWND h, UINT code)
{
    ctrl::NotifyParent(h, code);
}

// Answers CB_ERR while there is no list, that is before Create has made it and after WM_DESTROY
// has cleared it. LB_ERR and CB_ERR are both -1, so callers can hand the list's failures back
// unchanged.
LRESULT ToList(const ComboState& s, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return s.list ? SendMessage(s.list, msg, wParam, lParam) : CB_ERR;
}

int CurSel(const ComboState& s)
{
    return static_cast<int>(ToList(s, LB_GETCURSEL));
}

CString ItemText(const ComboState& s, int i)
{
    CString text;
    const int n = static_cast<int>(ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(i)));
    // Covers both an error (-1) and an empty item; either way the result is an empty string.
    if (n <= 0) return text;
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.GetBuffer(n + 1)));
    text.ReleaseBuffer(n);
    return text;
}

// With an item height of 16 this gives 16 + 2 * (1 + 2) = 22. It is the whole window height of a
// drop-down kind, and the top of the list in a CBS_SIMPLE one.
int FieldHeight(const ComboState& s)
{
    return s.fieldItemHeight + 2 * (kFrame + kPad);
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT ClientRect(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return rc;
}

// Measured from the right edge: a client 100 wide with a 17 pixel scroll bar width gives left 82
// and right 99, leaving the frame's pixel free.
RECT ButtonRect(HWND h, const ComboState& s)
{
    const RECT rc = ClientRect(h);
    return RECT{rc.right - kFrame - ButtonWidth(), kFrame, rc.right - kFrame,
                FieldHeight(s) - kFrame};
}

// The selection field or the edit part.
RECT FieldRect(HWND h, const ComboState& s)
{
    // The result is as tall as fieldItemHeight: a field of 22 gives top 3 and bottom 19, which is
    // 16. In the drop-down kinds it ends kPad short of the button; a simple box has no button and
    // uses the full width.
    const RECT rc = ClientRect(h);
    const int right = IsSimple(h) ? rc.right - kFrame - kPad : ButtonRect(h, s).left - kPad;
    return RECT{kFrame + kPad, kFrame + kPad, right, FieldHeight(s) - kFrame - kPad};
}

// Where the list drops, in screen coordinates.
RECT DropRect(HWND h, const ComboState& s)
{
    RECT wr;
    GetWindowRect(h, &wr);
    // The list shows its items up to kMinVisibleItems of them, as a
    // desktop's combo box does, even when the box was given the field's
    // height alone (as the forms give it); a taller height asked for shows
    // more. Never more than the screen holds, and one item at least.
    constexpr int kMinVisibleItems = 30;
    const int count = static_cast<int>(ToList(s, LB_GETCOUNT));
    // Raised to 1 so that an error or a zero height still leaves a list that can be seen. An empty
    // list is sized as if it held one such item.
    const int first = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0)));
    int items = count ? 0 : first;
    int shown = items;
    // Heights are added one by one because owner-drawn items may differ. items ends as the height
    // of the whole list, shown stops growing after the first 30.
    for (int i = 0; i < count; ++i)
    {
        items += static_cast<int>(ToList(s, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
        if (i < kMinVisibleItems) shown = items;
    }
    const int border = 2 * GetSystemMetrics(SM_CYBORDER);
    const int top = wr.top + FieldHeight(s);
    const int below = GetSystemMetrics(SM_CYSCREEN) - top;
    const int above = wr.top;
    // Takes the larger of the height asked for and the first 30 items, but no more than all items
    // need. With 50 items of 16, a border of 2 and a field of 22: a dropHeight of 22 gives max(0,
    // 482) = 482, a dropHeight of 600 gives 578, and 1000 is cut to 802.
    const int wanted =
        std::max(std::min(std::max(s.dropHeight - FieldHeight(s), shown + border), items + border),
                 first + border);
    // Below the field when the list fits there; else above it when there is
    // more room above; the list is cut to the room of the side it opens to.
    if (wanted <= below || below >= above)
        return RECT{wr.left, top, wr.right, top + std::max(std::min(wanted, below), first + border)};
    // Reached when the list does not fit below and there is more room above. On a screen 768 high
    // with the box at 700 and a field of 22, 46 pixels remain below and 700 above, so a wanted
    // height of 482 opens from 218 to 700.
    const int height = std::max(std::min(wanted, above), first + border);
    return RECT{wr.left, wr.top - height, wr.right, wr.top};
}

// Places the edit part and, in a CBS_SIMPLE box, the list under the field. A popup list is left
// alone here; Open computes its place each time it drops.
void Layout(HWND h, ComboState& s)
{
    const RECT field = FieldRect(h, s);
    if (s.edit)
        SetWindowPos(s.edit, nullptr, field.left, field.top, field.right - field.left,
                     field.bottom - field.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.list && IsSimple(h))
    {
        // A window shorter than its field gets a list of height 0 instead of a negative one.
        const RECT rc = ClientRect(h);
        SetWindowPos(s.list, nullptr, 0, FieldHeight(s), rc.right,
                     std::max<LONG>(0, rc.bottom - FieldHeight(s)), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(h, nullptr, TRUE);
}

// A drop-down combo box is as tall as its field; the height it is given
// becomes the dropped list's.
void FitHeight(HWND h, ComboState& s)
{
    if (IsSimple(h)) return;
    RECT wr;
    GetWindowRect(h, &wr);
    // The resize comes back through WM_WINDOWPOSCHANGING, which leaves dropHeight alone because cy
    // already equals FieldHeight. That holds only if fieldItemHeight has its new value before this
    // call.
    if (wr.bottom - wr.top != FieldHeight(s))
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, FieldHeight(s),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Puts the selected item's text into the edit part, telling nobody.
void ShowSelection(HWND h, ComboState& s)
{
    if (s.edit)
    {
        const int sel = CurSel(s);
        // The edit reports a text change to its parent, and OnCommand would pass it on as if the
        // user had typed. The flag covers exactly this call.
        s.settingText = true;
        SetWindowText(s.edit, sel >= 0 ? ItemText(s, sel).GetString() : "");
        s.settingText = false;
        // Selects the whole text so that the next typed character replaces it.
        if (GetFocus() == s.edit) SendMessage(s.edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(h, nullptr, TRUE);
}

void Open(HWND h, ComboState& s)
{
    if (s.dropped || IsSimple(h) || !s.list) return;
    // Sent before anything is measured, so items the owner adds in its handler count in DropRect.
    // The owner may also destroy, hide or disable the box there, hence the checks that follow.
    Notify(h, CBN_DROPDOWN);
    if (!IsWindow(h) || !IsWindowVisible(h) || !IsWindowEnabled(h)) return;
    // The selection to return to if the list is cancelled before any change is reported.
    s.told = CurSel(s);
    const RECT rc = DropRect(h, s);
    SetWindowPos(s.list, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Starts from the top, then moving the caret scrolls just as far as needed to bring the
    // selected item into view.
    ToList(s, LB_SETTOPINDEX, 0);
    if (s.told >= 0) ToList(s, LB_SETCARETINDEX, static_cast<WPARAM>(s.told));
    s.dropped = true;
    // With the capture, mouse input outside the list still reaches it, so it can notice a click
    // elsewhere.
    SetCapture(s.list);
    InvalidateRect(h, nullptr, TRUE);
}

// Closes the dropped list, accepting the highlighted item or going back to
// what the owner was told; sendEnd adds CBN_SELENDOK / CBN_SELENDCANCEL.
void Close(HWND h, ComboState& s, bool accept, bool sendEnd = true)
{
    // A closed list makes this a no-op, so FocusOut, WM_ENABLE and CB_SHOWDROPDOWN can call it
    // without asking first.
    if (!s.dropped) return;
    // Marked first: giving up the mouse tells the list, which asks to close.
    s.dropped = false;
    if (GetCapture() == s.list) ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    const int sel = CurSel(s);
    if (accept)
    {
        // If told is 2 and item 4 is highlighted, the edit gets item 4's text and the owner gets
        // CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP. If told is already 4, the first of these is
        // left out. told is updated before the owner is called, so a handler finds the state
        // settled.
        if (sel != s.told)
        {
            s.told = sel;
            ShowSelection(h, s);
            Notify(h, CBN_SELCHANGE);
            if (!IsWindow(h)) return;
        }
        if (sendEnd) Notify(h, CBN_SELENDOK);
    }
    else
    {
        // Goes back to the last selection reported, which is not necessarily the one at opening:
        // OnCommand moves told along with each LBN_SELCHANGE. A told of -1 clears the list's
        // selection. The edit part is not rewritten, so typed text stays.
        if (sel != s.told) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.told));
        if (sendEnd) Notify(h, CBN_SELENDCANCEL);
    }
    if (!IsWindow(h)) return;
    Notify(h, CBN_CLOSEUP);
    if (IsWindow(h)) InvalidateRect(h, nullptr, TRUE);
}

// Toggling an open list shut accepts the highlighted item; it does not cancel.
void Toggle(HWND h, ComboState& s)
{
    if (s.dropped)
        Close(h, s, true);
    else
        Open(h, s);
}

void FocusIn(HWND h, ComboState& s)
{
    // Focus can pass between the box and its edit, and both report it. The flag reduces that to
    // one CBN_SETFOCUS per visit.
    if (s.focused) return;
    s.focused = true;
    InvalidateRect(h, nullptr, TRUE);
    Notify(h, CBN_SETFOCUS);
}

void FocusOut(HWND h, ComboState& s)
{
    if (!s.focused) return;
    // Cancelling comes first, so the owner gets CBN_SELENDCANCEL and CBN_CLOSEUP before
    // CBN_KILLFOCUS.
    Close(h, s, false);
    if (!IsWindow(h)) return;
    s.focused = false;
    InvalidateRect(h, nullptr, TRUE);
    Notify(h, CBN_KILLFOCUS);
}

// The keys a combo box takes from its edit part or for itself; false for
// the keys it leaves to the edit or the dialog.
bool OnKey(HWND h, ComboState& s, UINT msg, UINT vk)
{
    // Keys pressed with Alt are settled here, ahead of the F4 test below. Alt+F4 therefore returns
    // false and keeps its system meaning, while plain F4 toggles the list.
    if (msg == WM_SYSKEYDOWN)
    {
        if (vk != VK_UP && vk != VK_DOWN) return false;
        Toggle(h, s);
        return true;
    }
    if (vk == VK_F4)
    {
        Toggle(h, s);
        return true;
    }
    // Taken just while the list is dropped; otherwise Enter and Esc are left for the dialog's
    // buttons.
    if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE))
    {
        Close(h, s, vk == VK_RETURN);
        return true;
    }
    const bool moves = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT;
    const bool ends = vk == VK_HOME || vk == VK_END;
    // Home and End belong to an edit part while the list is closed.
    if (moves || (ends && (s.dropped || !s.edit)))
    {
        // The list moves its own selection and reports LBN_SELCHANGE, from which OnCommand updates
        // the edit and tells the owner. This works the same with the list closed or open.
        ToList(s, WM_KEYDOWN, vk);
        return true;
    }
    return false;
}

// The edit part: the combo box's keys go to the combo box, and it wants
// every key while the list is dropped.
LRESULT ComboEditProc(HWND hEdit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Installed by Create in place of the edit's class procedure. Whatever it does not take goes
    // on to ctrl::EditWndProc by name, not to a saved earlier procedure.
    HWND combo = GetParent(hEdit);
    ComboState* s = combo ? StateOf(combo) : nullptr;
    if (s) switch (msg)
        {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (OnKey(combo, *s, msg, static_cast<UINT>(wParam))) return 0;
            break;
        case WM_CHAR:
            // What Enter and Esc typed: the combo box or the dialog took them.
            if (wParam == '\r' || wParam == 0x1B) return 0;
            break;
        case WM_GETDLGCODE:
            // Without DLGC_WANTALLKEYS the dialog manager would use Enter and Esc for its buttons,
            // and OnKey could not close the list with them.
            return ctrl::EditWndProc(hEdit, msg, wParam, lParam) |
                   (s->dropped ? DLGC_WANTALLKEYS : 0);
        default:
            break;
        }
    return ctrl::EditWndProc(hEdit, msg, wParam, lParam);
}

void DrawButton(HWND h, HDC hdc, const ComboState& s)
{
    ctrl::FaceState face;
    // The pressed look follows dropped, which is why Open and Close invalidate the box.
    face.pressed = s.dropped;
    face.disabled = !IsWindowEnabled(h);
    const RECT rc = ButtonRect(h, s);
    const COLORREF arrow = ctrl::DrawPushFace(hdc, rc, face);
    DrawArrowGlyph(hdc, rc, ArrowDirection::Down, arrow);
}

// A drop list's selection field: the selected item, highlighted while the
// combo box has the focus and its list is closed.
void DrawField(HWND h, HDC hdc, const ComboState& s)
{
    const RECT rc = FieldRect(h, s);
    const int sel = CurSel(s);
    const bool enabled = IsWindowEnabled(h);
    const bool marked = s.focused && !s.dropped;
    if (OwnerDrawn(h))
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        // Becomes 0xFFFFFFFF when nothing is selected, so the parent's drawing code must expect an
        // item id that is no index.
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (marked ? ODS_SELECTED | ODS_FOCUS : 0) |
                        (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = h;
        dis.hDC = hdc;
        dis.rcItem = rc;
        dis.itemData =
            sel >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(sel)))
                     : 0;
        SendMessage(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (marked)
    {
        FillRect(hdc, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    else if (!enabled)
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    // Comes after the fill, so a focused field without a selection still shows the highlight.
    if (sel < 0) return;
    const CString text = ItemText(s, sel);
    RECT textRect = rc;
    textRect.left += 1;
    // Transparent text leaves the highlight fill visible between the letters, and DT_NOPREFIX
    // draws an ampersand as it stands.
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text.GetString(), text.GetLength(), &textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void Paint(HWND h, ComboState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (!hdc) return;
    HGDIOBJ oldFont = SelectObject(hdc, ctrl::FontOrDefault(s.font));
    const RECT client = ClientRect(h);
    // WM_ERASEBKGND is answered without drawing, so this fill is the background. A drop-down kind
    // needs its field height alone, a simple box its whole client area.
    RECT field{0, 0, client.right, IsSimple(h) ? client.bottom : FieldHeight(s)};
    HBRUSH brush =
        ctrl::AskColors(h, hdc, IsWindowEnabled(h) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(hdc, &field, brush);
    RECT frame{0, 0, client.right, FieldHeight(s)};
    FrameSolid(hdc, frame, GetSysColor(s.focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    if (!IsSimple(h)) DrawButton(h, hdc, s);
    if (IsDropList(h)) DrawField(h, hdc, s);
    SelectObject(hdc, oldFont);
    EndPaint(h, &ps);
}

void MeasureField(HWND h, ComboState& s)
{
    if (!OwnerDrawn(h))
    {
        // A font 13 high gives an item height of 15, and so a field of 15 + 6 = 21.
        s.fieldItemHeight = ctrl::MetricsOf(ctrl::FontOrDefault(s.font)).height + 2;
        return;
    }
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    mis.itemID = static_cast<UINT>(-1);
    // The ordinary height is filled in beforehand, so a parent that leaves the structure untouched
    // still yields a usable field. The answer is then held to at least 1.
    mis.itemHeight = static_cast<UINT>(ctrl::MetricsOf(ctrl::FontOrDefault(s.font)).height + 2);
    SendMessage(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    s.fieldItemHeight = std::max(1, static_cast<int>(mis.itemHeight));
}

void Create(HWND h, ComboState& s, const CREATESTRUCT& cs)
{
    // Read from the creation data because MakeState strips WS_VSCROLL from the window's own style,
    // and the list still needs to know about it.
    const DWORD style = cs.style;
    MeasureField(h, s);
    if (!IsDropList(h))
    {
        // The edit understands ES_ styles, so each CBS_ flag is translated. The 10 by 10 size is
        // provisional; Layout sets the real one below.
        const DWORD editStyle = WS_CHILD | WS_VISIBLE |
                                ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                                ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
                                ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        s.edit = CreateWindowEx(0, WC_EDIT, "", editStyle, 0, 0, 10, 10, h,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_COMBOEDIT)),
                                nullptr, nullptr);
        if (s.edit)
            SetWindowLongPtr(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    }
    // The owner-draw flags pass through unchanged since they have the same values for both
    // controls; sorting, strings and the scroll bar option differ and are mapped. LBS_NOTIFY is
    // what makes the list report selection changes to OnCommand.
    DWORD listStyle = WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                      (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) |
                      ((style & CBS_SORT) ? LBS_SORT : 0) |
                      ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                      ((style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0) |
                      ((style & WS_VSCROLL) ? WS_VSCROLL : 0);
    // A popup can extend past the combo box's client area, which a child window could not.
    listStyle |= IsSimple(h) ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    s.list = CreateWindowEx(0, WC_COMBOLBOX, "", listStyle, 0, 0, std::max(1, cs.cx), 10, h,
                            IsSimple(h) ? reinterpret_cast<HMENU>(1000) : nullptr, nullptr, h);
    if (s.list && s.font) SendMessage(s.list, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    // FitHeight needs the height measured above. Its resize may already cause a layout through
    // WM_SIZE, but a window that has the right height gets none, so Layout is called in any case.
    FitHeight(h, s);
    Layout(h, s);
}

// The field's text: the edit part's, or a drop list's selected item.
CString FieldText(HWND, const ComboState& s)
{
    if (s.edit) return ctrl::WindowText(s.edit);
    const int sel = CurSel(s);
    return sel >= 0 ? ItemText(s, sel) : CString();
}

// Selection by program: told is brought up to date along with the list, so a later Close finds
// nothing new to report, and no notification is sent. An index of -1 clears the selection, and
// LB_SETCURSEL answers that with LB_ERR, so CB_ERR comes back even though the clearing worked.
LRESULT Select(HWND h, ComboState& s, int index)
{
    const LRESULT r = ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index));
    s.told = CurSel(s);
    ShowSelection(h, s);
    return r < 0 ? CB_ERR : r;
}

// What the list and the edit part tell the combo box.
void OnCommand(HWND h, ComboState& s, WPARAM wParam, LPARAM lParam)
{
    // Null for commands from menus and accelerators. The tests below reject it explicitly, since
    // s.edit is null in a drop list and would otherwise match.
    const auto from = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    if (from && from == s.list)
    {
        if (code == LBN_SELCHANGE)
        {
            // told and the edit's text change before the owner hears of it, so a handler that
            // reads the text gets the new item's.
            s.told = CurSel(s);
            ShowSelection(h, s);
            Notify(h, CBN_SELCHANGE);
        }
        else if (code == LBN_DBLCLK && IsSimple(h))
            Notify(h, CBN_DBLCLK);
        return;
    }
    if (!from || from != s.edit) return;
    switch (code)
    {
    case EN_UPDATE:
        if (!s.settingText) Notify(h, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (s.settingText) break;
        if (s.dropped || IsSimple(h))
        {
            // The list follows what is typed; the selection is not told
            // until the list closes.
            const CString text = ctrl::WindowText(s.edit);
            // The search starts at the top and matches beginnings: with Alpha, Beta and Best,
            // typing Be highlights index 1. Empty text or no match leaves the highlight where it
            // was.
            const int found =
                text.IsEmpty()
                    ? -1
                    : static_cast<int>(ToList(s, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(text.GetString())));
            if (found >= 0) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(found));
        }
        Notify(h, CBN_EDITCHANGE);
        break;
    case EN_SETFOCUS:
        FocusIn(h, s);
        break;
    case EN_KILLFOCUS:
        // Focus handed to the combo box itself has not left the control, and WM_SETFOCUS sends it
        // straight back to the edit.
        if (GetFocus() != h) FocusOut(h, s);
        break;
    default:
        break;
    }
}

int CopyText(const CString& text, WPARAM cchMax, LPARAM buffer)
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || cchMax == 0) return 0;
    // One place is kept for the terminator. For the bytes 61 C3 A9 and a cchMax of 3, n starts at
    // 2; byte 2 is a UTF-8 continuation byte, so n drops to 1 and just the first letter is copied.
    // The count returned leaves out the terminator.
    int n = std::min(text.GetLength(), static_cast<int>(cchMax) - 1);
    // Never half a character.
    while (n > 0 && n < text.GetLength() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(out, text.GetString(), static_cast<size_t>(n));
    out[n] = '\0';
    return n;
}

LRESULT Handle(HWND h, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        Create(h, s, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_DESTROY:
        // Clearing dropped first turns any request to close that the released capture brings into
        // a no-op, so the owner gets no closing notifications during destruction.
        if (s.dropped)
        {
            s.dropped = false;
            if (GetCapture() == s.list) ReleaseCapture();
        }
        // A dropped list is owned by the top-level window, not by the
        // combo box, so it goes with the combo box here.
        if (s.list && IsWindow(s.list)) DestroyWindow(s.list);
        s.list = nullptr;
        return 0;
    case WM_WINDOWPOSCHANGING:
    {
        // A drop-down combo box keeps its field's height; the height it is
        // given is the dropped list's.
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // A resize to 150 with a field of 22 stores 150 in dropHeight and makes the window 22
        // tall, which lets the list ask for 128. A height equal to the field's is not stored, so
        // the earlier drop height survives.
        if (!IsSimple(h) && !(wp->flags & SWP_NOSIZE) && wp->cy != FieldHeight(s))
        {
            s.dropHeight = wp->cy;
            wp->cy = FieldHeight(s);
        }
        return DefWindowProc(h, msg, wParam, lParam);
    }
    case WM_SIZE:
        Layout(h, s);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        if (s.edit) SendMessage(s.edit, WM_SETFONT, wParam, FALSE);
        if (s.list) SendMessage(s.list, WM_SETFONT, wParam, FALSE);
        // An owner-drawn field keeps the height its parent gave; otherwise the new font decides,
        // and the window must be fitted before the parts are laid out.
        if (!OwnerDrawn(h))
        {
            MeasureField(h, s);
            FitHeight(h, s);
        }
        Layout(h, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(h, s);
        return 0;
    case WM_ENABLE:
        if (s.edit) EnableWindow(s.edit, static_cast<BOOL>(wParam));
        if (!wParam) Close(h, s, false);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (s.edit)
        {
            // FocusIn is not called here: the edit's EN_SETFOCUS leads to it through OnCommand.
            SetFocus(s.edit);
            SendMessage(s.edit, EM_SETSEL, 0, -1);
        }
        else
            FocusIn(h, s);
        return 0;
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) != s.edit) FocusOut(h, s);
        return 0;
    case WM_GETDLGCODE:
        // Asking for the arrows keeps the dialog manager from using them to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(h, s, msg, static_cast<UINT>(wParam))) return 0;
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CHAR:
        // Type-ahead in a drop list.
        if (IsDropList(h) && wParam >= 0x20) ToList(s, WM_CHAR, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        HWND focus = GetFocus();
        // Focus moves when neither the box nor its edit has it, so pressing the button does not
        // disturb an edit in use. It is settled before the list opens.
        if (focus != h && (!s.edit || focus != s.edit)) SetFocus(h);
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT button = ButtonRect(h, s);
        if (IsDropList(h) || (!IsSimple(h) && PtInRect(&button, pt))) Toggle(h, s);
        return 0;
    }
    case WM_COMMAND:
        OnCommand(h, s, wParam, lParam);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        // The edit part asks its parent; the answer is the owner's.
        if (HWND parent = GetParent(h)) return SendMessage(parent, msg, wParam, lParam);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_MOUSEWHEEL:
        // The wheel scrolls an open list.
        if (s.dropped) return ToList(s, msg, wParam, lParam);
        return DefWindowProc(h, msg, wParam, lParam);
    case ctrl::kComboCloseList:
        // The list asks to be closed; a nonzero wParam accepts the highlighted item, zero cancels.
        Close(h, s, wParam != 0);
        return 0;
    case WM_SETTEXT:
        if (s.edit)
        {
            s.settingText = true;
            const LRESULT r = SendMessage(s.edit, WM_SETTEXT, wParam, lParam);
            s.settingText = false;
            return r;
        }
        {
            // A drop list has no free text, so setting it means selecting the item that matches
            // the whole string. Without a match the selection stays and CB_ERR is returned.
            const int found =
                static_cast<int>(ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
            if (found < 0) return CB_ERR;
            Select(h, s, found);
            return TRUE;
        }
    case WM_GETTEXT:
        return CopyText(FieldText(h, s), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return FieldText(h, s).GetLength();

    case CB_ADDSTRING:
        return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
    {
        const LRESULT r = ToList(s, LB_DELETESTRING, wParam, lParam);
        // Removing an item can shift or clear the selection, so told is read again; a stale index
        // would make the next Close report or restore the wrong item.
        s.told = CurSel(s);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT);
        s.told = -1;
        // With the list now empty, this also empties the edit part.
        ShowSelection(h, s);
        return CB_OKAY;
    case CB_GETCOUNT:
        return ToList(s, LB_GETCOUNT);
    case CB_GETCURSEL:
        return CurSel(s);
    case CB_SETCURSEL:
        return Select(h, s, static_cast<int>(wParam));
    case CB_SELECTSTRING:
    {
        const int found = static_cast<int>(ToList(s, LB_FINDSTRING, wParam, lParam));
        return found < 0 ? CB_ERR : Select(h, s, found);
    }
    case CB_FINDSTRING:
        return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETLBTEXT:
        return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA:
        return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
        return ToList(s, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
        return ToList(s, LB_SETTOPINDEX, wParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) return s.fieldItemHeight;
        return ToList(s, LB_GETITEMHEIGHT, wParam);
    case CB_SETITEMHEIGHT:
    {
        const int height = static_cast<int>(lParam);
        // Accepts 1 to 255. Index -1 sets the field, so 20 makes the window 26 tall; other indexes
        // go to the list.
        if (height <= 0 || height > 255) return CB_ERR;
        if (static_cast<int>(wParam) != -1)
            return ToList(s, LB_SETITEMHEIGHT, wParam, MAKELPARAM(height, 0));
        s.fieldItemHeight = height;
        FitHeight(h, s);
        Layout(h, s);
        return CB_OKAY;
    }
    case CB_LIMITTEXT:
        if (s.edit) SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!s.edit) return CB_ERR;
        return SendMessage(s.edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!s.edit) return CB_ERR;
        // The halves are widened through short so that 0xFFFF arrives as -1: a start of 0 and an
        // end of -1 select the whole text.
        SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                    static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open(h, s);
        else
            Close(h, s, false, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (!lParam) return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DropRect(h, s);
        return CB_OKAY;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

ComboState* MakeState(HWND h, const CREATESTRUCT* cs)
{
    auto* s = new ComboState;
    // Kept from the creation data because FitHeight soon shrinks the window to its field, after
    // which the height asked for can no longer be read from it.
    s->dropHeight = cs->cy;
    // The list carries the scroll bar and the combo box draws its own frame.
    SetWindowLong(h, GWL_STYLE,
                  static_cast<LONG>(cs->style & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER)));
    return s;
}

LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ctrl::StatefulProc<ComboState>(h, msg, wParam, lParam, MakeState, Handle);
}

void RegisterOne(LPCSTR name, WNDPROC proc)
{
    WNDCLASS existing{};
    // A name already registered is left as it is, which makes repeated registration harmless.
    if (GetClassInfo(nullptr, name, &existing)) return;
    WNDCLASS wc{};
    // Without CS_DBLCLKS the second press of a quick pair would arrive as another WM_LBUTTONDOWN;
    // Handle treats both messages alike.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*); // the state object
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

} // namespace

void AfxRegisterComboBoxClass()
{
    RegisterStandardControls();
    AfxRegisterListBoxClass();
    RegisterOne(WC_COMBOBOX, &ComboBoxProc);
    RegisterOne(WC_COMBOLBOX, &ctrl::ComboListWndProc);
}

// Registers on each call, so no separate setup is needed before the first combo box is created.
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxRegisterComboBoxClass();
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const int n = GetLBTextLen(nIndex);
    // An invalid index empties the string instead of leaving its old content. An empty item has n
    // = 0 and still gets a buffer of one for the terminator.
    if (n < 0)
    {
        rString.Empty();
        return;
    }
    GetLBText(nIndex, rString.GetBuffer(n + 1));
    rString.ReleaseBuffer(n);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

// Doing nothing keeps the height the sender filled in beforehand.
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Returning 0 calls any two items equal, so a derived class that sorts items without strings must
// override this to get an order.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Owner-draw messages reflected by the parent are tried first; the rest go to the base class.
    if (ctrl::ReflectItemMessage(*this, message, lParam, pResult)) return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
