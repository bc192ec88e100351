// The SDL host: desktop windows, presenting surfaces, and desktop events
// as input.
#include "platform/host/sdl/SdlHost.h"

#include "platform/base/WaitCursor.h"
#include "platform/host/sdl/SdlKeys.h"
#include "platform/host/sdl/SdlWindowHints.h"
#include "platform/win/image/Icon.h"
#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/Cursor.h"
#include "platform/win/wm/DropFiles.h"
#include "platform/win/wm/HostInput.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/Paint.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowClass.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WindowPos.h"

#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <vector>

namespace
{

CSdlHost* g_host = nullptr;

struct CursorShape
{
    UINT id;
    SDL_SystemCursor shape;
};

constexpr CursorShape kCursorShapes[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},     {32513, SDL_SYSTEM_CURSOR_IBEAM},
    {32514, SDL_SYSTEM_CURSOR_WAIT},      {32515, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {32516, SDL_SYSTEM_CURSOR_ARROW},     {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
    {32643, SDL_SYSTEM_CURSOR_SIZENESW},  {32644, SDL_SYSTEM_CURSOR_SIZEWE},
    {32645, SDL_SYSTEM_CURSOR_SIZENS},    {32646, SDL_SYSTEM_CURSOR_SIZEALL},
    {32648, SDL_SYSTEM_CURSOR_NO},        {32649, SDL_SYSTEM_CURSOR_HAND},
    {32650, SDL_SYSTEM_CURSOR_WAITARROW}, {32651, SDL_SYSTEM_CURSOR_ARROW},
};

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
}

DWORD ExStyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLong(hWnd, GWL_EXSTYLE));
}

// The icon's picture as straight (not premultiplied) ARGB pixels, as the
// desktop takes them, in pixels; null (pixels empty) for a handle that is
// not an icon or an empty picture. The surface borrows pixels.
SDL_Surface* IconSurface(HICON hIcon, std::vector<std::uint32_t>& pixels, POINT* pHotSpot = nullptr)
{
    ImagePixels image;
    if (!hIcon || !GetIconPixels(hIcon, image) || image.IsEmpty()) return nullptr;
    if (pHotSpot && !GetCursorHotSpot(reinterpret_cast<HCURSOR>(hIcon), *pHotSpot)) return nullptr;
    pixels.resize(image.pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        BYTE a, r, g, b;
        SplitPixel(image.pixels[i], a, r, g, b);
        pixels[i] = (static_cast<std::uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
    }
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image.width, image.height, 32,
                                              image.Stride(), SDL_PIXELFORMAT_ARGB8888);
}

// The icon the desktop shows for a window (in its task bar and switcher):
// its class's icon, else that of the window that owns it, so a dialog shows
// its program's icon.
HICON DesktopIconOf(HWND hWnd)
{
    for (HWND h = hWnd; h; h = GetWindow(h, GW_OWNER))
        if (auto hIcon = reinterpret_cast<HICON>(GetClassLongPtr(h, GCLP_HICON))) return hIcon;
    return nullptr;
}

bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

// What the desktop's decoration replaces: the frame and the caption.
RECT DecorationInset(HWND hWnd)
{
    const DWORD style = StyleOf(hWnd);
    if (!HasCaption(style)) return RECT{0, 0, 0, 0};
    RECT rc{0, 0, 0, 0};
    AdjustWindowRectEx(&rc, style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME), FALSE,
                       ExStyleOf(hWnd) & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW));
    return RECT{-rc.left, -rc.top, rc.right, rc.bottom};
}

CString TextOf(HWND hWnd)
{
    char buf[512];
    const int n = GetWindowText(hWnd, buf, sizeof(buf));
    return CString(buf, std::max(n, 0));
}

// The shown, enabled window owned by hWnd that should have the focus
// instead of it (a modal box over a disabled owner).
HWND EnabledOwnedWindow(HWND hWnd)
{
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != hWnd && GetWindow(h, GW_OWNER) == hWnd && IsWindowVisible(h) && IsWindowEnabled(h))
            return h;
    return nullptr;
}

void DecodeUtf8(const char* p, void (*emit)(UINT))
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    while (*s)
    {
        UINT cp = *s;
        int extra = 0;
        if (cp >= 0xF0)
        {
            cp &= 0x07;
            extra = 3;
        }
        else if (cp >= 0xE0)
        {
            cp &= 0x0F;
            extra = 2;
        }
        else if (cp >= 0xC0)
        {
            cp &= 0x1F;
            extra = 1;
        }
        ++s;
        for (; extra > 0 && (*s & 0xC0) == 0x80; --extra, ++s)
            cp = (cp << 6) | (*s & 0x3F);
        if (extra == 0) emit(cp);
    }
}

} // namespace

std::unique_ptr<CSdlHost> CSdlHost::Create()
{
    if (g_host) return nullptr;
    // Termination signals are the program's own (AfxCatchEndSignals);
    // drawing goes to the window's own pixels, with no graphics card
    // needed; a click that focuses a window also counts as a click; input
    // methods show their own candidate windows and draw the text being
    // composed themselves (the edit controls show only committed text, so
    // without it a Chinese input method's pre-edit would not be seen at
    // all).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The display's errors about windows that are gone do not end the
    // program. Set before the video start, so that the handler the video
    // layer puts back when it ends is this one too: errors of requests
    // still unread then (a wake-up sent to a window as it went) arrive
    // while it closes its connections.
    TolerateVanishedWindows();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    if (SDL_GetNumVideoDisplays() < 1)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<CSdlHost>(new CSdlHost());
}

CSdlHost::CSdlHost()
{
    g_host = this;
    m_wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    InstallWindowDrawing();
    ShutdownWindows();
    m_previousHost = SetWindowHost(this);
    m_previousPresenter = AfxSetMessageBoxPresenter(&m_messageBox);
    m_previousDialogRunner = AfxSetDialogRunner(&m_dialogRunner);
    m_previousWaitHook = AfxSetWaitCursorHook(&CSdlHost::OnWaitCursor);
    m_running = true;
}

CSdlHost::~CSdlHost()
{
    ShutdownWindows();
    m_running = false;
    AfxSetWaitCursorHook(m_previousWaitHook);
    AfxSetDialogRunner(m_previousDialogRunner);
    AfxSetMessageBoxPresenter(m_previousPresenter);
    SetWindowHost(m_previousHost);
    for (auto& [id, cursor] : m_cursors)
        SDL_FreeCursor(cursor);
    for (auto& [hCursor, cursor] : m_programCursors)
        if (cursor) SDL_FreeCursor(cursor);
    for (auto& [hWnd, shown] : m_windows)
        SDL_DestroyWindow(shown.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    g_host = nullptr;
}

SIZE CSdlHost::GetScreenSize() const
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return SIZE{1024, 768};
    return SIZE{bounds.w, bounds.h};
}

CSdlHost::Shown* CSdlHost::Find(HWND hWnd)
{
    auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? nullptr : &it->second;
}

SDL_Window* CSdlHost::GetSdlWindow(HWND hWnd) const
{
    auto it = m_windows.find(hWnd);
    return it == m_windows.end() ? nullptr : it->second.window;
}

HWND CSdlHost::FromDesktop(unsigned int windowId) const
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return nullptr;
    for (const auto& [hWnd, shown] : m_windows)
        if (shown.window == window) return hWnd;
    return nullptr;
}

RECT CSdlHost::ContentRect(HWND hWnd, const Shown& shown) const
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    rc.left += shown.inset.left;
    rc.top += shown.inset.top;
    rc.right -= shown.inset.right;
    rc.bottom -= shown.inset.bottom;
    rc.right = std::max(rc.right, rc.left + 1);
    rc.bottom = std::max(rc.bottom, rc.top + 1);
    return rc;
}

CSdlHost::Shown* CSdlHost::Ensure(HWND hWnd)
{
    if (Shown* shown = Find(hWnd)) return shown;
    const DWORD style = StyleOf(hWnd);
    const DWORD ex = ExStyleOf(hWnd);
    HWND owner = GetWindow(hWnd, GW_OWNER);
    Shown shown;
    shown.inset = DecorationInset(hWnd);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (HasCaption(style))
    {
        if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
        if (ex & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_UTILITY;
    }
    else
    {
        flags |= SDL_WINDOW_BORDERLESS;
        if (owner)
        {
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
            shown.popup = true;
        }
    }
    if (ex & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const RECT rc = ContentRect(hWnd, shown);
    shown.window = SDL_CreateWindow(TextOf(hWnd).GetString(), rc.left, rc.top, rc.right - rc.left,
                                    rc.bottom - rc.top, flags);
    if (!shown.window) return nullptr;
    std::vector<std::uint32_t> iconPixels;
    if (SDL_Surface* icon = IconSurface(DesktopIconOf(hWnd), iconPixels))
    {
        SDL_SetWindowIcon(shown.window, icon);
        SDL_FreeSurface(icon);
    }
    if (HasCaption(style))
    {
        // An owned window with a caption is a dialog to the window manager;
        // its frame offers only the buttons its style asks for.
        DesktopFrameHints hints;
        hints.dialog = owner != nullptr && !(ex & WS_EX_TOOLWINDOW);
        hints.resize = (style & WS_THICKFRAME) != 0;
        hints.minimize = (style & WS_MINIMIZEBOX) != 0;
        hints.maximize = (style & WS_MAXIMIZEBOX) != 0;
        hints.modal = hints.dialog && !IsWindowEnabled(owner);
        SetDesktopFrameHints(shown.window, hints);
    }
    if (owner && !shown.popup)
        if (SDL_Window* ownerWindow = GetSdlWindow(owner))
            SDL_SetWindowModalFor(shown.window, ownerWindow);
    return &(m_windows[hWnd] = shown);
}

void CSdlHost::TopLevelDestroyed(HWND hWnd)
{
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end()) return;
    SDL_DestroyWindow(it->second.window);
    m_windows.erase(it);
    ShowUncovered();
}

void CSdlHost::TopLevelChanged(HWND hWnd, UINT what)
{
    if (what & HostChangeShown)
    {
        Shown* shown = Ensure(hWnd);
        if (!shown) return;
        PushGeometry(hWnd, *shown);
        SDL_ShowWindow(shown->window);
        shown->dirty = true;
    }
    Shown* shown = Find(hWnd);
    if (!shown) return;
    if (what & HostChangeHidden)
    {
        SDL_HideWindow(shown->window);
        ShowUncovered();
    }
    if (what & HostChangeText) SDL_SetWindowTitle(shown->window, TextOf(hWnd).GetString());
    if (what & HostChangeStyle)
    {
        shown->inset = DecorationInset(hWnd);
        shown->dirty = true;
    }
    if ((what & (HostChangeMoved | HostChangeSized | HostChangeStyle)) && m_applying != hWnd)
        PushGeometry(hWnd, *shown);
    if ((what & HostChangeActivated) && IsWindowVisible(hWnd)) Activate(*shown);
}

void CSdlHost::PushGeometry(HWND hWnd, Shown& shown)
{
    SDL_Window* window = shown.window;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (IsIconic(hWnd))
    {
        if (!(flags & SDL_WINDOW_MINIMIZED) && (flags & SDL_WINDOW_SHOWN))
            SDL_MinimizeWindow(window);
        return;
    }
    if (IsZoomed(hWnd))
    {
        if (!(flags & SDL_WINDOW_MAXIMIZED)) SDL_MaximizeWindow(window);
        // The desktop decides the maximised size and reports it.
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) return;
    }
    else if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    {
        SDL_RestoreWindow(window);
    }
    const RECT rc = ContentRect(hWnd, shown);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    if (w != rc.right - rc.left || h != rc.bottom - rc.top)
    {
        SDL_SetWindowSize(window, rc.right - rc.left, rc.bottom - rc.top);
        shown.dirty = true;
    }
    if (x != rc.left || y != rc.top) SDL_SetWindowPosition(window, rc.left, rc.top);
}

// Makes the window system's rectangle of hWnd match where the desktop shows
// it.
void CSdlHost::TakeDesktopGeometry(HWND hWnd)
{
    Shown* shown = Find(hWnd);
    if (!shown || IsIconic(hWnd)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(shown->window, &x, &y);
    SDL_GetWindowSize(shown->window, &w, &h);
    const RECT rc = ContentRect(hWnd, *shown);
    if (x == rc.left && y == rc.top && w == rc.right - rc.left && h == rc.bottom - rc.top) return;
    const RECT& in = shown->inset;
    m_applying = hWnd;
    SetWindowPos(hWnd, nullptr, x - in.left, y - in.top, w + in.left + in.right,
                 h + in.top + in.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    m_applying = nullptr;
}

void CSdlHost::Activate(Shown& shown)
{
    if (shown.popup || SDL_GetKeyboardFocus() == shown.window) return;
    SDL_RaiseWindow(shown.window);
    // Without a window manager nobody else hands out the focus.
    SDL_SetWindowInputFocus(shown.window);
}

void CSdlHost::TopLevelNeedsPaint(HWND hWnd)
{
    if (Shown* shown = Find(hWnd)) shown->dirty = true;
}

void CSdlHost::TopLevelDrawn(HWND hWnd)
{
    if (Shown* shown = Find(hWnd)) shown->dirty = true;
}

void CSdlHost::Present(HWND hWnd, Shown& shown)
{
    shown.dirty = false;
    if (!IsWindowVisible(hWnd) || IsIconic(hWnd)) return;
    // Everything pending is painted first, so the screen never shows half
    // a paint.
    UpdateWindow(hWnd);
    if (!IsWindow(hWnd)) return;
    Blit(hWnd, shown);
}

void CSdlHost::Blit(HWND hWnd, Shown& shown)
{
    cairo_surface_t* surface = GetWindowSurface(hWnd);
    SDL_Surface* target = SDL_GetWindowSurface(shown.window);
    if (!surface || !target) return;
    cairo_surface_flush(surface);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), 32, cairo_image_surface_get_stride(surface),
        SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect from{shown.inset.left, shown.inset.top, target->w, target->h};
    SDL_BlitSurface(source, &from, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(shown.window);
}

void CSdlHost::ShowUncovered()
{
    // A window that goes away uncovers the ones under it, and the window
    // manager shows their background there until they are drawn again. Their
    // surfaces still hold their last picture: it goes to the screen at once,
    // whatever the program does before it next waits for input, and the
    // painting loop brings anything newer.
    for (auto& [hWnd, shown] : m_windows)
    {
        if (!IsWindowVisible(hWnd) || IsIconic(hWnd)) continue;
        Blit(hWnd, shown);
        shown.dirty = true;
    }
    Wake();
}

void CSdlHost::PresentAll()
{
    std::vector<HWND> dirty;
    for (auto& [hWnd, shown] : m_windows)
        if (shown.dirty) dirty.push_back(hWnd);
    for (HWND hWnd : dirty)
        if (Shown* shown = Find(hWnd)) Present(hWnd, *shown);
}

POINT CSdlHost::ToScreen(unsigned int windowId, int x, int y) const
{
    HWND hWnd = FromDesktop(windowId);
    auto it = m_windows.find(hWnd);
    if (!hWnd || it == m_windows.end()) return POINT{x, y};
    const RECT rc = ContentRect(hWnd, it->second);
    return POINT{rc.left + x, rc.top + y};
}

void CSdlHost::CursorChanged(HCURSOR)
{
    ShowCursorShape();
}

void CSdlHost::OnWaitCursor(int)
{
    if (g_host) g_host->ShowCursorShape();
}

void CSdlHost::ShowCursorShape()
{
    const HCURSOR hShown = GetShownCursor();
    UINT id = GetStandardCursorId(hShown);
    if (id == 0)
    {
        if (SDL_Cursor* cursor = ProgramCursor(hShown))
        {
            if (SDL_GetCursor() != cursor) SDL_SetCursor(cursor);
            return;
        }
        // No cursor or no picture the desktop can show: the arrow.
        id = 32512;
    }
    SDL_Cursor*& cursor = m_cursors[id];
    if (!cursor)
    {
        SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
        for (const CursorShape& c : kCursorShapes)
            if (c.id == id) shape = c.shape;
        cursor = SDL_CreateSystemCursor(shape);
    }
    if (cursor && SDL_GetCursor() != cursor) SDL_SetCursor(cursor);
}

SDL_Cursor* CSdlHost::ProgramCursor(HCURSOR hCursor)
{
    if (!hCursor) return nullptr;
    auto it = m_programCursors.find(hCursor);
    if (it != m_programCursors.end()) return it->second;
    SDL_Cursor*& cursor = m_programCursors[hCursor];
    POINT hot{0, 0};
    std::vector<std::uint32_t> pixels;
    SDL_Surface* surface = IconSurface(reinterpret_cast<HICON>(hCursor), pixels, &hot);
    if (!surface) return nullptr;
    cursor = SDL_CreateColorCursor(surface, std::clamp<int>(hot.x, 0, surface->w - 1),
                                   std::clamp<int>(hot.y, 0, surface->h - 1));
    SDL_FreeSurface(surface);
    return cursor;
}

void CSdlHost::CaptureChanged(HWND hWnd)
{
    // Outside its windows the program gets the mouse only while it holds
    // the capture.
    SDL_CaptureMouse(hWnd ? SDL_TRUE : SDL_FALSE);
}

void CSdlHost::Wake()
{
    if (!m_running || m_wakeEvent == static_cast<unsigned int>(-1)) return;
    if (m_wakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}

void CSdlHost::WaitForEvents(DWORD timeoutMs)
{
    PresentAll();
    SDL_Event e;
    int got;
    if (timeoutMs == INFINITE)
        got = SDL_WaitEvent(&e);
    else
        got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
    if (!got) return;
    Handle(e);
    while (SDL_PollEvent(&e))
        Handle(e);
    if (m_checkFocus)
    {
        m_checkFocus = false;
        if (!SDL_GetKeyboardFocus()) DesktopFocusLost();
    }
}

void CSdlHost::Handle(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e);
        break;
    case SDL_MOUSEMOTION:
        m_pointer = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
        InjectMouseMove(m_pointer);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        MouseButton button;
        if (e.button.button == SDL_BUTTON_LEFT)
            button = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            button = MouseButton::Right;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            button = MouseButton::Middle;
        else
            break;
        m_pointer = ToScreen(e.button.windowID, e.button.x, e.button.y);
        InjectMouseButton(button,
                          e.type == SDL_MOUSEBUTTONDOWN ? ButtonAction::Down : ButtonAction::Up,
                          m_pointer);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        int notches = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches) InjectMouseWheel(notches * WHEEL_DELTA, m_pointer);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e);
        break;
    case SDL_TEXTINPUT:
        DecodeUtf8(e.text.text, [](UINT cp) { InjectChar(cp); });
        break;
    case SDL_DROPBEGIN:
        m_dropFiles.clear();
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        if (e.drop.file)
        {
            if (e.type == SDL_DROPFILE) m_dropFiles.emplace_back(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    case SDL_DROPCOMPLETE:
        HandleDrop(e.drop.windowID);
        break;
    default:
        if (e.type == m_wakeEvent) m_wakePending = false;
        break;
    }
}

// The files of a finished drop go to the window under the pointer. The
// desktop moves the pointer without motion events while it drags, so its
// own idea of the pointer counts when it lies in the window; otherwise the
// last position seen does.
void CSdlHost::HandleDrop(unsigned int windowId)
{
    if (m_dropFiles.empty()) return;
    POINT at = m_pointer;
    if (SDL_Window* pWindow = SDL_GetWindowFromID(windowId))
    {
        int gx = 0, gy = 0, wx = 0, wy = 0, cx = 0, cy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(pWindow, &wx, &wy);
        SDL_GetWindowSize(pWindow, &cx, &cy);
        if (gx >= wx && gy >= wy && gx < wx + cx && gy < wy + cy)
            at = ToScreen(windowId, gx - wx, gy - wy);
    }
    InjectDropFiles(at, m_dropFiles);
    m_dropFiles.clear();
}

void CSdlHost::HandleKey(const SDL_Event& e)
{
    const UINT vk = VirtualKeyFromSdl(e.key.keysym);
    const bool bAlt = vk == VK_LMENU || vk == VK_RMENU;
    if (e.type == SDL_KEYUP)
    {
        if (bAlt) m_altHeldAtFocus = false;
        if (vk) InjectKey(vk, KeyAction::Up);
        return;
    }
    if (!vk) return;
    if (bAlt && m_altHeldAtFocus)
    {
        m_altHeldAtFocus = false;
        InjectKeyHeldElsewhere(vk);
        return;
    }
    // The desktop reports the characters of a key as text right after it;
    // then those are the key's characters, whatever the layout.
    SDL_Event next;
    const bool text = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
    InjectKey(vk, KeyAction::Down, text ? KeyText::FromHost : KeyText::Translate);
}

void CSdlHost::HandleWindowEvent(const SDL_Event& e)
{
    HWND hWnd = FromDesktop(e.window.windowID);
    Shown* shown = Find(hWnd);
    if (!shown || !IsWindow(hWnd)) return;
    switch (e.window.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        shown->dirty = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        TakeDesktopGeometry(hWnd);
        if ((shown = Find(hWnd))) shown->dirty = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!IsIconic(hWnd))
        {
            m_applying = hWnd;
            SendMessage(hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            m_applying = nullptr;
        }
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!IsZoomed(hWnd))
        {
            m_applying = hWnd;
            SendMessage(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            m_applying = nullptr;
        }
        TakeDesktopGeometry(hWnd);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (IsIconic(hWnd) || IsZoomed(hWnd))
        {
            m_applying = hWnd;
            SendMessage(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            m_applying = nullptr;
        }
        TakeDesktopGeometry(hWnd);
        if ((shown = Find(hWnd))) shown->dirty = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The desktop reports keys held from another program as pressed
        // right after this event (its state has them already).
        m_altHeldAtFocus = (SDL_GetModState() & KMOD_ALT) != 0;
        if (shown->popup) break;
        if (!IsWindowEnabled(hWnd))
        {
            // A modal window over it takes the focus instead.
            if (HWND modal = EnabledOwnedWindow(hWnd))
                if (Shown* m = Find(modal)) Activate(*m);
            break;
        }
        if (GetActiveWindow() != hWnd) SetActiveWindow(hWnd);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_checkFocus = true;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (IsWindowEnabled(hWnd))
            PostMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (HWND modal = EnabledOwnedWindow(hWnd))
            if (Shown* m = Find(modal)) Activate(*m);
        break;
    default:
        break;
    }
}

// Another program has the focus: mouse modes end (menus and drop-downs
// close) and keys held down are let go.
void CSdlHost::DesktopFocusLost()
{
    if (HWND capture = GetCapture())
    {
        SendMessage(capture, WM_CANCELMODE, 0, 0);
        if (GetCapture()) ReleaseCapture();
    }
    for (UINT vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU})
        if (GetKeyState(static_cast<int>(vk)) < 0) InjectKey(vk, KeyAction::Up);
}

BOOL CSdlHost::SetClipboardText(const CString& text)
{
    return SDL_SetClipboardText(text.GetString()) == 0 ? TRUE : FALSE;
}

BOOL CSdlHost::GetClipboardText(CString& text)
{
    char* p = SDL_GetClipboardText();
    if (!p) return FALSE;
    text = p;
    SDL_free(p);
    return TRUE;
}

void CSdlHost::CaretChanged(HWND hWnd, const RECT* rcScreen)
{
    // The input method's candidate window follows the caret: SDL wants the
    // rectangle in the desktop window's coordinates.
    if (!rcScreen) return;
    HWND top = GetAncestor(hWnd, GA_ROOT);
    Shown* shown = Find(top);
    if (!shown) return;
    const RECT content = ContentRect(top, *shown);
    SDL_Rect rc{rcScreen->left - content.left, rcScreen->top - content.top,
                rcScreen->right - rcScreen->left, rcScreen->bottom - rcScreen->top};
    SDL_SetTextInputRect(&rc);
}
