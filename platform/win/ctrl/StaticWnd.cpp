// The "Static" window procedure: text (left, centred, right, simple, with
// "&" mnemonics unless SS_NOPREFIX), icons and bitmaps, filled rectangles,
// frames and etched lines, owner-drawn statics, and clicks with SS_NOTIFY.
// SS_ENHMETAFILE draws nothing: there is no metafile player.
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

namespace ctrl
{

namespace
{

// Paints a static and answers its messages. The window's state is a font and one picture handle;
// the rest is read from the window's style and text at each use, so a changed style takes effect
// at the next paint. StaticWndProc passes messages with this state to HandleStatic, which tries
// the common handling first. Paint then picks one of three ways by type: the owner draws, a shape
// is drawn, or the parent's brush fills the background and text or a picture goes on top.
struct StaticState
{
    HFONT font = nullptr;
    HANDLE image = nullptr; // an icon (SS_ICON) or a bitmap (SS_BITMAP)
};

UINT TypeOf(HWND hWnd)
{
    // The type is a number, not a set of bits: SS_ICON (3) contains the bits of SS_CENTER (1) and
    // SS_RIGHT (2). Compare it for equality after masking.
    return WindowStyle(hWnd) & SS_TYPEMASK;
}

bool ShowsText(UINT type)
{
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

void DrawCaption(HWND hWnd, HDC hdc, const RECT& client)
{
    const DWORD style = WindowStyle(hWnd);
    const UINT type = style & SS_TYPEMASK;
    // SS_LEFTNOWORDWRAP gets no case below: it keeps this value alone and so does not wrap.
    UINT format = DT_EXPANDTABS;
    if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
    if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
    if (type == SS_LEFT) format |= DT_WORDBREAK;
    // Assigns instead of adding, which drops the tab expansion. It has to come before the lines
    // below, or it would wipe out their flags.
    if (type == SS_SIMPLE) format = DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so word wrapping is taken out again.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    // SS_WORDELLIPSIS (0xC000) is both other ellipsis bits together, so the masked value is
    // compared as a whole; testing single bits would match the wrong case.
    switch (style & SS_ELLIPSISMASK)
    {
    case SS_ENDELLIPSIS:
        format |= DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        format |= DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        format |= DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    // Runs after the parent has answered WM_CTLCOLORSTATIC, so the grey of a disabled control wins
    // over the parent's text colour.
    if (!IsWindowEnabled(hWnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const CString text = WindowText(hWnd);
    RECT rc = client;
    ::DrawText(hdc, text, text.GetLength(), &rc, format);
}

void DrawImage(HWND hWnd, HDC hdc, const StaticState& st, const RECT& client)
{
    const UINT kind = TypeOf(hWnd) == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
    const SIZE size = PictureSize(st.image, kind, GetSystemMetrics(SM_CXICON));
    const bool centre = (WindowStyle(hWnd) & SS_CENTERIMAGE) != 0;
    // A 32-pixel picture in a client 100 wide starts at (0 + 100 - 32) / 2 = 34. One that is wider
    // than the client gets a negative start and loses about as much on either side.
    const int x = centre ? (client.left + client.right - size.cx) / 2 : client.left;
    const int y = centre ? (client.top + client.bottom - size.cy) / 2 : client.top;
    DrawPicture(hdc, st.image, kind, x, y, size);
}

// Rectangles, frames and etched lines, in the flat look: one-pixel lines
// of the theme's colours.
bool DrawShape(HDC hdc, UINT type, const RECT& client)
{
    // The result tells Paint whether the type was a shape. On false nothing has been drawn, and
    // Paint goes on with background and content.
    switch (type)
    {
    case SS_BLACKRECT:
        FillSolid(hdc, client, GetSysColor(COLOR_WINDOWFRAME));
        return true;
    case SS_GRAYRECT:
        FillSolid(hdc, client, GetSysColor(COLOR_BTNSHADOW));
        return true;
    case SS_WHITERECT:
        FillSolid(hdc, client, GetSysColor(COLOR_WINDOW));
        return true;
    case SS_BLACKFRAME:
        FrameSolid(hdc, client, GetSysColor(COLOR_WINDOWFRAME));
        return true;
    case SS_GRAYFRAME:
    case SS_ETCHEDFRAME:
        FrameSolid(hdc, client, GetSysColor(COLOR_BTNSHADOW));
        return true;
    case SS_WHITEFRAME:
        FrameSolid(hdc, client, GetSysColor(COLOR_WINDOW));
        return true;
    case SS_ETCHEDHORZ:
        // The line is one pixel thick at the top edge, whatever the control's height; the area
        // below it is not filled here.
        FillSolid(hdc, RECT{client.left, client.top, client.right, client.top + 1},
                  GetSysColor(COLOR_BTNSHADOW));
        return true;
    case SS_ETCHEDVERT:
        FillSolid(hdc, RECT{client.left, client.top, client.left + 1, client.bottom},
                  GetSysColor(COLOR_BTNSHADOW));
        return true;
    default:
        return false;
    }
}

void Paint(HWND hWnd, StaticState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (!hdc) return;
    RECT client{};
    GetClientRect(hWnd, &client);
    // Selected before the parent is asked for colours or told to draw, so the context it receives
    // already has the control's font.
    HGDIOBJ oldFont = SelectObject(hdc, FontOrDefault(st.font));
    const UINT type = TypeOf(hWnd);
    if (type == SS_OWNERDRAW)
    {
        // No background is filled for this type before the owner draws.
        SendDrawItem(hWnd, hdc, ODT_STATIC, IsWindowEnabled(hWnd) ? 0 : ODS_DISABLED);
    }
    else if (!DrawShape(hdc, type, client))
    {
        // The parent may also change the text colour and background mode in hdc, which DrawCaption
        // then uses.
        HBRUSH brush = AskColors(hWnd, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &client, brush);
        if (ShowsText(type))
            DrawCaption(hWnd, hdc, client);
        else if (type == SS_ICON || type == SS_BITMAP)
            DrawImage(hWnd, hdc, st, client);
    }
    // Comes last, since the background fill or the owner's drawing would cover the frame.
    if (WindowStyle(hWnd) & SS_SUNKEN) FrameSolid(hdc, client, GetSysColor(COLOR_BTNSHADOW));
    SelectObject(hdc, oldFont);
    EndPaint(hWnd, &ps);
}

LRESULT SetImage(HWND hWnd, StaticState& st, UINT kind, HANDLE image)
{
    const UINT type = TypeOf(hWnd);
    // The picture has to suit the type: an SS_ICON static takes icons and cursors, an SS_BITMAP
    // static bitmaps. A refusal returns 0, the same answer as when there was no previous picture.
    if ((type == SS_ICON && kind != IMAGE_ICON && kind != IMAGE_CURSOR) ||
        (type == SS_BITMAP && kind != IMAGE_BITMAP) || (type != SS_ICON && type != SS_BITMAP))
        return 0;
    // The old handle goes back to the caller and is not destroyed here, so whoever made a picture
    // remains responsible for it.
    HANDLE old = st.image;
    st.image = image;
    InvalidateRect(hWnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT HandleStatic(HWND hWnd, StaticState& st, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT common = 0;
    // A message taken here does not reach the switch. The font is passed along because the state
    // holds it.
    if (HandleCommonMessage(hWnd, st.font, msg, wParam, lParam, common)) return common;
    switch (msg)
    {
    case WM_PAINT:
        Paint(hWnd, st);
        return 0;
    case WM_NCHITTEST:
        // Without SS_NOTIFY the pointer goes through to what lies beneath.
        if (!(WindowStyle(hWnd) & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProc(hWnd, msg, wParam, lParam);
    case WM_ENABLE:
        if (WindowStyle(hWnd) & SS_NOTIFY) NotifyParent(hWnd, wParam ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        // The style is tested again because a mouse message can also be sent straight to the
        // window, without a hit test.
        if (WindowStyle(hWnd) & SS_NOTIFY) NotifyParent(hWnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (WindowStyle(hWnd) & SS_NOTIFY) NotifyParent(hWnd, STN_DBLCLK);
        return 0;
    case STM_SETICON:
        return SetImage(hWnd, st, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON:
        // A bitmap static answers 0, so its handle is not mistaken for an icon.
        return TypeOf(hWnd) == SS_ICON ? reinterpret_cast<LRESULT>(st.image) : 0;
    case STM_SETIMAGE:
        return SetImage(hWnd, st, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(st.image);
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StatefulProc<StaticState>(
        hWnd, msg, wParam, lParam, [](HWND, const CREATESTRUCT*) { return new StaticState; },
        HandleStatic);
}

} // namespace ctrl
