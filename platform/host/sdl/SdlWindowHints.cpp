// The window-manager hints on X11: _NET_WM_WINDOW_TYPE, the modal state and
// the Motif hints' functions, which every common window manager (openbox,
// xfwm, mutter, kwin) reads to choose the frame's buttons. Kept in its own
// file: the X11 headers define names (None, Bool, Status) the window layer
// also uses.
#include "platform/host/sdl/SdlWindowHints.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <string>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace
{

// The name the running window manager gives itself (_NET_WM_NAME of the
// window named by the root's _NET_SUPPORTING_WM_CHECK); empty without one.
std::string WindowManagerName(Display* display)
{
    auto windowProperty = [display](::Window w, const char* pszName) -> ::Window
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window found = 0;
        if (XGetWindowProperty(display, w, XInternAtom(display, pszName, False), 0, 1, False,
                               XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
            data && type == XA_WINDOW && format == 32 && n == 1)
            found = *reinterpret_cast<::Window*>(data);
        if (data) XFree(data);
        return found;
    };
    const ::Window check = windowProperty(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    if (!check || windowProperty(check, "_NET_SUPPORTING_WM_CHECK") != check) return {};
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, check, XInternAtom(display, "_NET_WM_NAME", False), 0, 64,
                           False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &n,
                           &after, &data) == Success &&
        data && format == 8)
        name.assign(reinterpret_cast<const char*>(data), n);
    if (data) XFree(data);
    return name;
}

} // namespace
#endif

void SetDesktopFrameHints(SDL_Window* window, const DesktopFrameHints& hints)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    if (hints.dialog)
    {
        std::vector<Atom> types;
        if (!hints.minimize && !hints.maximize && WindowManagerName(display) == "Openbox")
            types.push_back(XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False));
        types.push_back(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False));
        XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                        XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types.data()),
                        static_cast<int>(types.size()));
    }
    if (hints.modal)
    {
        const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
        XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&modal), 1);
    }
    // The Motif hints: flags, functions, decorations, input mode, status.
    // Window managers differ in which of the two lists they read for the
    // frame's buttons, so both say the same (openbox reads only whether the
    // window can be moved and resized from them).
    constexpr long kFunctionsGiven = 1L << 0, kDecorationsGiven = 1L << 1;
    constexpr long kResize = 1L << 1, kMove = 1L << 2, kMinimize = 1L << 3,
                   kMaximize = 1L << 4, kClose = 1L << 5;
    constexpr long kBorder = 1L << 1, kResizeHandle = 1L << 2, kTitle = 1L << 3,
                   kMenu = 1L << 4, kMinimizeButton = 1L << 5, kMaximizeButton = 1L << 6;
    long motif[5] = {kFunctionsGiven | kDecorationsGiven, kMove | kClose,
                     kBorder | kTitle | kMenu, 0, 0};
    if (hints.resize)
    {
        motif[1] |= kResize;
        motif[2] |= kResizeHandle;
    }
    if (hints.minimize)
    {
        motif[1] |= kMinimize;
        motif[2] |= kMinimizeButton;
    }
    if (hints.maximize)
    {
        motif[1] |= kMaximize;
        motif[2] |= kMaximizeButton;
    }
    const Atom motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    XFlush(display);
#else
    (void)window;
    (void)hints;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace
{

XErrorHandler g_previousErrorHandler = nullptr;

int IgnoreVanishedWindow(Display* display, XErrorEvent* event)
{
    if (event->error_code == BadWindow || event->error_code == BadDrawable) return 0;
    return g_previousErrorHandler ? g_previousErrorHandler(display, event) : 0;
}

} // namespace
#endif

void TolerateVanishedWindows()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (g_previousErrorHandler) return;
    g_previousErrorHandler = XSetErrorHandler(&IgnoreVanishedWindow);
#endif
}
