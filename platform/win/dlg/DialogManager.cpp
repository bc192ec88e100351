// The dialog window class, dialogs made from templates, and the keyboard
// interface of dialogs.
#include "platform/win/dlg/DialogManager.h"
#include "platform/win/dlg/DialogSkin.h"

#include "platform/base/MessageBox.h"
#include "platform/win/ctrl/ComboBox.h"
#include "platform/win/ctrl/ListBox.h"
#include "platform/win/ctrl/StandardControls.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/DCApi.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/WinApi.h"
#include "platform/win/wm/WindowHost.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace
{

// Builds dialog windows from parsed templates and gives them their focus, default button, colours
// and keyboard handling. AfxCreateDialogWindow works out font, size and place and passes an
// AfxDialogCreation along; DefDlgProc takes over the font in WM_NCCREATE, makes the controls in
// WM_CREATE and keeps a DialogState per window in one map until WM_NCDESTROY. AfxInitDialogWindow
// has to follow, since it sends WM_INITDIALOG, sets the focus and shows the window. After that
// IsDialogMessage turns keys into focus moves, clicks and WM_COMMAND, working on the flattened tab
// order that ControlsOf gives.
constexpr DWORD kCreateMagic = 0x444C4731; // marks AfxDialogCreation

// Lives on the stack of AfxCreateDialogWindow, so it is valid just while the create call runs. The
// magic value tells it from the creation parameters of a dialog-class window made in some other
// way.
struct AfxDialogCreation
{
    DWORD magic = kCreateMagic;
    const AfxDialogTemplate* pTemplate = nullptr;
    HFONT hFont = nullptr;
    SIZE units{};
};

// Exists from WM_NCCREATE to WM_NCDESTROY. units is the font's base size that dialog units are
// scaled by, and a defId of 0 means no default button. hFocusSave can outlive its window, so
// RestoreFocus checks it before use.
struct DialogState
{
    HFONT hFont = nullptr;
    bool ownsFont = false;
    SIZE units{};
    int defId = 0;
    HWND hFocusSave = nullptr;
    // The dialog skin set when the dialog was made, with its own brushes.
    bool skinned = false;
    // A copy, so a later AfxSetDialogSkin does not recolour a dialog that is already open.
    AfxDialogSkin skin;
    HBRUSH hbrFace = nullptr;
    HBRUSH hbrControlBk = nullptr;
};

std::optional<AfxDialogSkin>& CurrentSkin()
{
    static std::optional<AfxDialogSkin> skin;
    return skin;
}

std::map<HWND, DialogState>& Dialogs()
{
    static std::map<HWND, DialogState> dialogs;
    return dialogs;
}

// Null for a window without dialog state. std::map keeps its elements in place, so the pointer
// survives other dialogs coming and going, but not this dialog's WM_NCDESTROY.
DialogState* StateOf(HWND hDlg)
{
    auto it = Dialogs().find(hDlg);
    return it == Dialogs().end() ? nullptr : &it->second;
}

// A null control gives 0, so the callers' flag tests simply fail. vk and pMsg let a control answer
// for one particular key.
UINT DlgCode(HWND hCtl, WPARAM vk = 0, LPMSG pMsg = nullptr)
{
    return hCtl ? static_cast<UINT>(
                      SendMessage(hCtl, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(pMsg)))
                : 0;
}

bool IsControlParent(HWND hWnd)
{
    return (GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// Whether a control can take the focus: its own visible and enabled state,
// so that a dialog not shown yet already has its order.
bool Usable(HWND h)
{
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The controls of a dialog in tab order: its children in z-order, the
// controls of a child control parent in its place.
void Flatten(HWND hParent, std::vector<HWND>& out)
{
    for (HWND h = GetWindow(hParent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    {
        // A, page(B, C), D comes out as A, B, C, D. With the page hidden or disabled it comes out
        // as A, page, D, and since the page itself then fails Usable, the inner controls drop out
        // of the tab order.
        if (IsControlParent(h) && Usable(h) && GetWindow(h, GW_CHILD))
            Flatten(h, out);
        else
            out.push_back(h);
    }
}

std::vector<HWND> ControlsOf(HWND hDlg)
{
    std::vector<HWND> v;
    Flatten(hDlg, v);
    return v;
}

// The control of the dialog that holds hWnd (hWnd itself, or the child of
// a control that owns inner windows, such as a combo box's edit).
HWND ControlOf(HWND hDlg, HWND hWnd)
{
    if (!hWnd || hWnd == hDlg || !IsChild(hDlg, hWnd)) return nullptr;
    HWND h = hWnd;
    // The climb stops below the dialog or a control parent, because those hold the entries of the
    // tab order. From the edit of a combo box on a page it goes up to the combo box and stops
    // there, as the page is a control parent.
    for (HWND parent = GetParent(h); parent && parent != hDlg && !IsControlParent(parent);
         parent = GetParent(h))
        h = parent;
    return h;
}

// The push buttons of the dialog get the default mark as the focus goes.
void UpdateDefaultMark(HWND hDlg, HWND hFocus)
{
    const UINT focusCode = DlgCode(hFocus);
    HWND hDefault = nullptr;
    // A focused push button is the default for as long as it has the focus. With the focus
    // elsewhere, the mark returns to the button that DM_GETDEFID names.
    if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
        hDefault = hFocus;
    else
    {
        const LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID)
            for (HWND h : ControlsOf(hDlg))
                if (GetDlgCtrlID(h) == LOWORD(def)) hDefault = h;
    }
    for (HWND h : ControlsOf(hDlg))
    {
        // Buttons already in the right state get no BM_SETSTYLE, which saves them a redraw.
        const UINT code = DlgCode(h);
        if ((code & DLGC_DEFPUSHBUTTON) && h != hDefault)
            SendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && h == hDefault)
            SendMessage(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

HWND FindControl(HWND hDlg, int id)
{
    // GetDlgItem looks at direct children; the loop after it also finds controls inside a nested
    // control parent, such as a button on a page.
    if (HWND h = GetDlgItem(hDlg, id)) return h;
    for (HWND h : ControlsOf(hDlg))
        if (GetDlgCtrlID(h) == id) return h;
    return nullptr;
}

void SendCommand(HWND hDlg, int id)
{
    HWND hCtl = FindControl(hDlg, id);
    // A disabled button blocks its command, so Enter or Esc then does nothing. Without such a
    // control the command is still sent, with a null handle, so Esc works in a dialog that has no
    // Cancel button.
    if (hCtl && !IsWindowEnabled(hCtl)) return;
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hCtl));
}

// The letter after a single '&'; 0 when none.
int Mnemonic(const char* psz)
{
    for (const char* p = psz; *p; ++p)
    {
        if (*p != '&') continue;
        // "Save && E&xit" skips the doubled '&' and gives 'x'. A '&' at the very end gives 0.
        if (p[1] == '&')
        {
            ++p;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(p[1]);
        return c && c < 0x80 ? std::tolower(c) : 0;
    }
    return 0;
}

BOOL HandleMnemonic(HWND hDlg, HWND hFrom, UINT ch)
{
    // Mnemonic returns 0 for a text without a letter, so a key of 0 would match such controls.
    if (ch == 0 || ch >= 0x80) return FALSE;
    const int key = std::tolower(static_cast<int>(ch));
    const std::vector<HWND> controls = ControlsOf(hDlg);
    const size_t n = controls.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i)
        if (controls[i] == hFrom) start = i + 1;
    // The search starts after hFrom and wraps round, so controls that share a letter are reached
    // in turn. With four controls and hFrom at index 2 the order is 3, 0, 1, 2.
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = (start + k) % n;
        HWND h = controls[i];
        if (!Usable(h)) continue;
        char text[256];
        GetWindowText(h, text, sizeof(text));
        if (Mnemonic(text) != key) continue;
        const UINT code = DlgCode(h);
        const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        if (code & DLGC_STATIC)
        {
            // With SS_NOPREFIX the '&' is plain text and marks no letter.
            if (style & SS_NOPREFIX) continue;
        }
        // A group box reports itself as a button but serves as a caption, so it is treated like a
        // static label.
        const bool label =
            (code & DLGC_STATIC) || ((code & DLGC_BUTTON) && (style & BS_TYPEMASK) == BS_GROUPBOX);
        if (label)
        {
            // A label's letter goes to the control after it.
            for (size_t j = 1; j < n; ++j)
            {
                HWND next = controls[(i + j) % n];
                if (Usable(next) && !(DlgCode(next) & DLGC_STATIC))
                {
                    AfxDlgSetFocus(hDlg, next);
                    break;
                }
            }
            return TRUE;
        }
        // A push button is clicked with no focus move here, check boxes and radio buttons get the
        // focus and then the click, and other controls just get the focus.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            SendMessage(h, BM_CLICK, 0, 0);
        else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON))
        {
            AfxDlgSetFocus(hDlg, h);
            SendMessage(h, BM_CLICK, 0, 0);
        }
        else
            AfxDlgSetFocus(hDlg, h);
        return TRUE;
    }
    return FALSE;
}

void RestoreFocus(HWND hDlg, DialogState& s)
{
    HWND hFocus = GetFocus();
    // A focus already inside the dialog is kept, so a repeated activation does not move it.
    // Otherwise the saved control is used if it still exists, still belongs to this dialog and is
    // usable; failing that, the first tab stop.
    if (hFocus && IsChild(hDlg, hFocus)) return;
    HWND h = s.hFocusSave && IsWindow(s.hFocusSave) && IsChild(hDlg, s.hFocusSave) &&
                     Usable(s.hFocusSave)
                 ? s.hFocusSave
                 : GetNextDlgTabItem(hDlg, nullptr, FALSE);
    if (h) AfxDlgSetFocus(hDlg, h);
}

BOOL CreateControls(HWND hDlg, const AfxDialogTemplate& tmpl, HFONT hFont)
{
    for (const AfxDialogItem& item : tmpl.items)
    {
        RECT rc = item.rc;
        // Relies on the state stored in WM_NCCREATE. Without it MapDialogRect changes nothing and
        // the dialog units would be taken as pixels.
        MapDialogRect(hDlg, &rc);
        HWND h = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.cls.c_str(),
                                item.text.c_str(), (item.style | WS_CHILD) & ~DS_CONTROL, rc.left,
                                rc.top, rc.right - rc.left, rc.bottom - rc.top, hDlg,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), nullptr,
                                item.data.empty() ? nullptr : const_cast<BYTE*>(item.data.data()));
        if (!h)
        {
            // One failed control normally makes WM_CREATE fail and with it the whole dialog;
            // DS_NOFAILCREATE goes on without that control.
            if (tmpl.style & DS_NOFAILCREATE) continue;
            return FALSE;
        }
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    }
    return TRUE;
}

LRESULT CALLBACK DialogClassProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hDlg, message, wParam, lParam);
}

void RegisterDialogClass()
{
    // Registered before the early return below, because the items of a template name these
    // classes.
    AfxRegisterListBoxClass();
    AfxRegisterComboBoxClass();
    RegisterStandardControls();
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, WC_DIALOG, &existing)) return;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DialogClassProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

} // namespace

void AfxRegisterDialogClass()
{
    RegisterDialogClass();
}

void AfxSetDialogSkin(const AfxDialogSkin* pSkin)
{
    // Null removes the skin, so dialogs made later use the system colours.
    if (pSkin)
        CurrentSkin() = *pSkin;
    else
        CurrentSkin().reset();
}

BOOL AfxGetDialogSkin(AfxDialogSkin* pSkin)
{
    const auto& skin = CurrentSkin();
    if (!skin) return FALSE;
    // pSkin may be null when the caller just wants to know whether a skin is set.
    if (pSkin) *pSkin = *skin;
    return TRUE;
}

LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
    {
        // The state has to be in the map before WM_CREATE, where the controls need its font and
        // units.
        DialogState s;
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto* pCreate = static_cast<AfxDialogCreation*>(cs->lpCreateParams);
        if (pCreate && pCreate->magic == kCreateMagic)
        {
            s.hFont = pCreate->hFont;
            s.units = pCreate->units;
            s.ownsFont = true;
            pCreate->hFont = nullptr; // the window deletes it now
        }
        else
        {
            // A dialog window made without a template gets the default font, so WM_GETFONT and
            // MapDialogRect work for it too.
            AfxDialogTemplate none;
            s.hFont = AfxCreateDialogFont(none);
            s.ownsFont = true;
            s.units = AfxGetFontBaseUnits(s.hFont);
        }
        if (const auto& skin = CurrentSkin())
        {
            s.skinned = true;
            s.skin = *skin;
            s.hbrFace = CreateSolidBrush(skin->crFace);
            s.hbrControlBk = CreateSolidBrush(skin->crControlBk);
        }
        Dialogs()[hDlg] = s;
        return DefWindowProc(hDlg, message, wParam, lParam);
    }
    case WM_CREATE:
    {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto* pCreate = static_cast<AfxDialogCreation*>(cs->lpCreateParams);
        if (pCreate && pCreate->magic == kCreateMagic && pCreate->pTemplate)
        {
            DialogState* s = StateOf(hDlg);
            // -1 makes the creation fail. The window is then destroyed, and WM_NCDESTROY frees
            // what WM_NCCREATE took over.
            if (!CreateControls(hDlg, *pCreate->pTemplate, s ? s->hFont : nullptr)) return -1;
            // The template's default push button is the dialog's default.
            for (HWND h : ControlsOf(hDlg))
                if (s && !s->defId && (DlgCode(h) & DLGC_DEFPUSHBUTTON)) s->defId = GetDlgCtrlID(h);
        }
        return 0;
    }
    case WM_NCDESTROY:
    {
        if (DialogState* s = StateOf(hDlg))
        {
            // Child windows are destroyed before this message arrives, so no control still draws
            // with the font or the brushes.
            if (s->ownsFont && s->hFont) DeleteObject(s->hFont);
            if (s->hbrFace) DeleteObject(s->hbrFace);
            if (s->hbrControlBk) DeleteObject(s->hbrControlBk);
            Dialogs().erase(hDlg);
        }
        return DefWindowProc(hDlg, message, wParam, lParam);
    }
    case WM_GETFONT:
    {
        DialogState* s = StateOf(hDlg);
        return s ? reinterpret_cast<LRESULT>(s->hFont) : 0;
    }
    case WM_ERASEBKGND:
    {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // The brush is asked for by message, so a dialog that answers WM_CTLCOLORDLG itself also
        // decides its background.
        auto hbr = reinterpret_cast<HBRUSH>(
            SendMessage(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
        if (!hbr) hbr = GetSysColorBrush(COLOR_3DFACE);
        RECT rc;
        GetClientRect(hDlg, &rc);
        FillRect(hdc, &rc, hbr);
        return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    {
        const DialogState* s = StateOf(hDlg);
        if (!s || !s->skinned) return DefWindowProc(hDlg, message, wParam, lParam);
        HDC hdc = reinterpret_cast<HDC>(wParam);
        SetBkColor(hdc, s->skin.crControlBk);
        SetTextColor(hdc, s->skin.crText);
        // The control paints with the brush after this returns, so the DialogState owns it rather
        // than this call.
        return reinterpret_cast<LRESULT>(s->hbrControlBk);
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        if (const DialogState* s = StateOf(hDlg); s && s->skinned)
        {
            SetBkColor(hdc, s->skin.crFace);
            SetTextColor(hdc, s->skin.crText);
            return reinterpret_cast<LRESULT>(s->hbrFace);
        }
        SetBkColor(hdc, GetSysColor(COLOR_3DFACE));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_CLOSE:
    {
        // Closing acts as Cancel: the window is not destroyed here, the IDCANCEL handler decides.
        // A disabled Cancel button therefore keeps the dialog open.
        HWND hCancel = FindControl(hDlg, IDCANCEL);
        if (hCancel && !IsWindowEnabled(hCancel)) return 0;
        PostMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(hCancel));
        return 0;
    }
    case DM_GETDEFID:
    {
        DialogState* s = StateOf(hDlg);
        return s && s->defId ? MAKELRESULT(s->defId, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
    {
        // While a push button has the focus it keeps the mark, and the new default shows once the
        // focus leaves the push buttons.
        if (DialogState* s = StateOf(hDlg)) s->defId = static_cast<int>(wParam);
        HWND hFocus = ControlOf(hDlg, GetFocus());
        UpdateDefaultMark(hDlg, hFocus);
        return TRUE;
    }
    case DM_REPOSITION:
        return 0;
    case WM_NEXTDLGCTL:
    {
        // ControlOf turns the inner edit of a combo box into the combo box. The edit is not in the
        // tab order, so starting from it would restart the search at one end.
        HWND hTarget = LOWORD(lParam)
                           ? reinterpret_cast<HWND>(wParam)
                           : GetNextDlgTabItem(hDlg, ControlOf(hDlg, GetFocus()), wParam != 0);
        AfxDlgSetFocus(hDlg, hTarget);
        return 0;
    }
    case WM_ACTIVATE:
        if (DialogState* s = StateOf(hDlg))
        {
            if (LOWORD(wParam) == WA_INACTIVE)
            {
                HWND hFocus = GetFocus();
                // A focus outside the dialog does not overwrite the control saved earlier.
                if (hFocus && IsChild(hDlg, hFocus)) s->hFocusSave = hFocus;
            }
            else
                RestoreFocus(hDlg, *s);
        }
        return 0;
    case WM_SETFOCUS:
        // Keys are of no use to the dialog window itself, so it hands the focus on to a control.
        if (DialogState* s = StateOf(hDlg)) RestoreFocus(hDlg, *s);
        return 0;
    default:
        return DefWindowProc(hDlg, message, wParam, lParam);
    }
}

// Returns a window that is still hidden and has had no WM_INITDIALOG, or null on failure. With
// pWnd the window is created through that object, otherwise as a bare window.
HWND AfxCreateDialogWindow(const AfxDialogTemplate& tmpl, HWND hWndParent, CWnd* pWnd)
{
    RegisterDialogClass();
    AfxDialogCreation create;
    create.pTemplate = &tmpl;
    create.hFont = AfxCreateDialogFont(tmpl);
    create.units = AfxGetFontBaseUnits(create.hFont);

    // Showing waits for AfxInitDialogWindow, so the controls are filled before the dialog appears.
    DWORD style = tmpl.style & ~WS_VISIBLE;
    DWORD exStyle = tmpl.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    // Such a dialog is a page inside another: it loses its caption, and WS_EX_CONTROLPARENT makes
    // Flatten merge its controls into the outer tab order.
    if (style & DS_CONTROL)
    {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && !hWndParent) return nullptr;

    RECT rc{tmpl.x, tmpl.y, tmpl.x + tmpl.cx, tmpl.y + tmpl.cy};
    // A dialog unit is a quarter of the base width across and an eighth of the base height down.
    // With units of 8 by 16, a width of 100 becomes 200 pixels and a height of 50 becomes 100.
    rc.left = MulDiv(rc.left, create.units.cx, 4);
    rc.right = MulDiv(rc.right, create.units.cx, 4);
    rc.top = MulDiv(rc.top, create.units.cy, 8);
    rc.bottom = MulDiv(rc.bottom, create.units.cy, 8);
    const SIZE client{rc.right - rc.left, rc.bottom - rc.top};
    RECT frame{0, 0, client.cx, client.cy};
    // The template gives the client size, and the frame is added here from the final style bits.
    // The left and top edges can turn negative, so the size is taken as a difference.
    AdjustWindowRectEx(&frame, style, !tmpl.menu.empty(), exStyle);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    // A child keeps this position inside its parent. A top-level dialog is centred with DS_CENTER,
    // and otherwise moved from the owner's client area to screen coordinates unless DS_ABSALIGN is
    // set.
    POINT at{rc.left, rc.top};
    if (!child)
    {
        HWND hOwner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
        const SIZE screen = GetScreenSize();
        // A hidden or minimised owner has no useful place, so the screen is used instead. With an
        // owner from x 100 to 900 and a dialog 300 wide, x becomes (100 + 900 - 300) / 2 = 350.
        if (style & DS_CENTER)
        {
            RECT area{0, 0, screen.cx, screen.cy};
            if (hOwner && IsWindowVisible(hOwner) && !IsIconic(hOwner))
                GetWindowRect(hOwner, &area);
            at = POINT{(area.left + area.right - size.cx) / 2,
                       (area.top + area.bottom - size.cy) / 2};
        }
        else if (hOwner && !(style & DS_ABSALIGN))
            ClientToScreen(hOwner, &at);
        // Keeps the dialog on the screen. For one 1000 wide on a screen of 800 the upper bound
        // would be -200, below the lower one, which std::clamp does not allow; the inner max makes
        // it 0.
        at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, screen.cx - size.cx));
        at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, screen.cy - size.cy));
        hWndParent = hOwner;
    }

    const char* cls = tmpl.cls.empty() ? WC_DIALOG : tmpl.cls.c_str();
    HMENU hMenu = nullptr;
    HWND hDlg = nullptr;
    if (pWnd)
    {
        if (pWnd->CreateEx(exStyle, cls, tmpl.caption.c_str(), style, at.x, at.y, size.cx, size.cy,
                           hWndParent, hMenu, &create))
            hDlg = pWnd->GetSafeHwnd();
    }
    else
        hDlg = CreateWindowEx(exStyle, cls, tmpl.caption.c_str(), style, at.x, at.y, size.cx,
                              size.cy, hWndParent, hMenu, nullptr, &create);
    // A window that got its first message took the font and deletes it.
    if (create.hFont) DeleteObject(create.hFont);
    return hDlg;
}

BOOL AfxInitDialogWindow(HWND hDlg, LPARAM lInitParam, BOOL bShow)
{
    HWND hFirst = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    const LRESULT setFocus =
        SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirst), lInitParam);
    // The handler may have destroyed the dialog or its first control, so both are checked before
    // they are used.
    if (!IsWindow(hDlg)) return FALSE;
    if (setFocus && hFirst && IsWindow(hFirst)) AfxDlgSetFocus(hDlg, hFirst);
    // Shown after the focus is set: if showing activates the dialog, RestoreFocus finds the focus
    // inside and leaves it there. Showing can run handlers as well, hence the last IsWindow.
    if (bShow) ShowWindow(hDlg, SW_SHOWNORMAL);
    return IsWindow(hDlg);
}

void AfxDlgSetFocus(HWND hDlg, HWND hCtl)
{
    if (!hCtl || !IsWindow(hCtl)) return;
    // 0 to -1 selects the whole text, so typing replaces it.
    if (DlgCode(hCtl) & DLGC_HASSETSEL) SendMessage(hCtl, EM_SETSEL, 0, -1);
    SetFocus(hCtl);
    UpdateDefaultMark(hDlg, hCtl);
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    const std::vector<HWND> controls = ControlsOf(hDlg);
    const int n = static_cast<int>(controls.size());
    if (!n) return hCtl;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<size_t>(i)] == hCtl) at = i;
    // An unknown start is placed so that the first step wraps: forward from n - 1 to index 0,
    // backward from 0 to n - 1.
    if (at < 0) at = bPrevious ? 0 : n - 1;
    const int step = bPrevious ? -1 : 1;
    for (int k = 1; k <= n; ++k)
    {
        // In C++ a negative left side gives a negative remainder. With n = 5, going back from 0
        // gives -1, then adding 5 makes 4. The last step, k = n, is back at the start, so a lone
        // tab stop finds itself.
        HWND h = controls[static_cast<size_t>(((at + step * k) % n + n) % n)];
        if (Usable(h) && (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP)) return h;
    }
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    const std::vector<HWND> controls = ControlsOf(hDlg);
    const int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<size_t>(i)] == hCtl) at = i;
    if (at < 0) return hCtl;
    HWND hParent = GetParent(hCtl);
    auto startsGroup = [&](int i)
    { return (GetWindowLong(controls[static_cast<size_t>(i)], GWL_STYLE) & WS_GROUP) != 0; };
    auto sameParent = [&](int i) { return GetParent(controls[static_cast<size_t>(i)]) == hParent; };
    int first = at;
    // A group runs from a control with WS_GROUP to just before the next one, inside one parent.
    // With WS_GROUP on 0, 2 and 5, starting at 3 gives 2 to 4.
    while (!startsGroup(first) && first > 0 && sameParent(first - 1))
        --first;
    int last = at;
    while (last + 1 < n && sameParent(last + 1) && !startsGroup(last + 1))
        ++last;
    const int count = last - first + 1;
    const int step = bPrevious ? -1 : 1;
    for (int k = 1; k < count; ++k)
    {
        // The step wraps inside the group: in 2 to 4, going forward from 4 gives (2 + 1) % 3 = 0,
        // which is control 2.
        const int i = first + (((at - first) + step * k) % count + count) % count;
        HWND h = controls[static_cast<size_t>(i)];
        if (Usable(h)) return h;
    }
    return hCtl;
}

// TRUE means the message is used up, as a dialog key or by being dispatched here, so the caller
// must not dispatch it again.
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!hDlg || !lpMsg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    // A child dialog's keys are its parent's: the controls of both share
    // one order.
    while ((GetWindowLong(hDlg, GWL_STYLE) & WS_CHILD) && IsControlParent(hDlg) && GetParent(hDlg))
        hDlg = GetParent(hDlg);
    if (CallMsgFilter(lpMsg, MSGF_DIALOGBOX)) return TRUE;
    // hCtl is the entry in the tab order, while lpMsg->hwnd may be a window inside it. The
    // questions about wanted keys go to the inner window, since that is where the key would
    // arrive.
    HWND hCtl = ControlOf(hDlg, lpMsg->hwnd);
    switch (lpMsg->message)
    {
    case WM_KEYDOWN:
    {
        const UINT vk = static_cast<UINT>(lpMsg->wParam);
        const UINT code = DlgCode(lpMsg->hwnd, vk, lpMsg);
        // Breaking out leads to the dispatch at the end, so the control gets the key itself.
        if (code & DLGC_WANTALLKEYS) break;
        switch (vk)
        {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            AfxDlgSetFocus(hDlg, GetNextDlgTabItem(hDlg, hCtl, GetKeyState(VK_SHIFT) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        {
            if (code & DLGC_WANTARROWS) break;
            if (!hCtl) return TRUE;
            HWND hNext = GetNextDlgGroupItem(hDlg, hCtl, vk == VK_LEFT || vk == VK_UP);
            if (hNext && hNext != hCtl)
            {
                AfxDlgSetFocus(hDlg, hNext);
                const UINT nextCode = DlgCode(hNext);
                // Moving onto an auto radio button with an arrow key also checks it; other
                // controls just get the focus.
                if ((nextCode & DLGC_RADIOBUTTON) &&
                    (GetWindowLong(hNext, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessage(hNext, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_RETURN:
        {
            // Enter goes to the focused push button first, then to the dialog's default button,
            // and to IDOK when there is neither.
            int id = IDOK;
            if (DlgCode(hCtl) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                id = GetDlgCtrlID(hCtl);
            else
            {
                const LRESULT def = SendMessage(hDlg, DM_GETDEFID, 0, 0);
                if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
            }
            SendCommand(hDlg, id);
            return TRUE;
        }
        case VK_ESCAPE:
            SendCommand(hDlg, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    }
    case WM_CHAR:
    {
        // A plain letter acts as a mnemonic just where the control does not want characters, so
        // typing in an edit is not taken away. Alt with a letter comes as WM_SYSCHAR and skips
        // this test.
        const UINT code = DlgCode(lpMsg->hwnd, lpMsg->wParam, lpMsg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (HandleMnemonic(hDlg, hCtl, static_cast<UINT>(lpMsg->wParam))) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        if (HandleMnemonic(hDlg, hCtl, static_cast<UINT>(lpMsg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    // Whatever was not used above ends here, mouse and paint messages included. TranslateMessage
    // makes the WM_CHAR that edits and plain mnemonics depend on.
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    DialogState* s = StateOf(hDlg);
    // On FALSE the rectangle is unchanged and still in dialog units.
    if (!s || !lpRect) return FALSE;
    lpRect->left = MulDiv(lpRect->left, s->units.cx, 4);
    lpRect->right = MulDiv(lpRect->right, s->units.cx, 4);
    lpRect->top = MulDiv(lpRect->top, s->units.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, s->units.cy, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Measured with the font of an empty template, so a dialog whose template names another font
    // can have different units. The width is in the low word, the height in the high word.
    AfxDialogTemplate none;
    HFONT hFont = AfxCreateDialogFont(none);
    const SIZE units = AfxGetFontBaseUnits(hFont);
    DeleteObject(hFont);
    return MAKELONG(units.cx, units.cy);
}
