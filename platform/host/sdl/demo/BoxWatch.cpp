// boxwatch: times how soon a new window is on the screen, as another
// program on the display sees it. It waits for a window with the given name
// that was not there when it started, then reads the window's pixels from
// the display every millisecond or so until they have stayed the same for
// the settling time. The window counts as shown at the first reading that
// already held its settled picture while it was viewable: before that the
// display showed something else there (nothing, or what lay beneath).
//
// Usage: boxwatch <window name> <seconds to wait>
// Prints "shown <ms>" (milliseconds since the epoch, the realtime clock) and
// "readings <n>"; exit code 1 when no such window came or it never settled.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0; // windows come and go while the tree is read
}

bool HasName(Display* display, Window window, const std::string& name)
{
    char* pszName = nullptr;
    if (!XFetchName(display, window, &pszName) || !pszName) return false;
    const bool same = name == pszName;
    XFree(pszName);
    return same;
}

// The windows with the name: the root's children and, under a window
// manager that reparents, their children.
std::set<Window> Named(Display* display, const std::string& name)
{
    std::set<Window> found;
    std::function<void(Window, int)> walk = [&](Window parent, int depth)
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &n)) return;
        for (unsigned int i = 0; i < n; ++i)
        {
            if (HasName(display, children[i], name)) found.insert(children[i]);
            if (depth > 0) walk(children[i], depth - 1);
        }
        if (children) XFree(children);
    };
    walk(DefaultRootWindow(display), 1);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: boxwatch <window name> <seconds>\n");
        return 2;
    }
    const std::string name = argv[1];
    const long long deadline = NowMs() + std::atoll(argv[2]) * 1000;
    constexpr long long kSettleMs = 700;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(&IgnoreErrors);

    const std::set<Window> before = Named(display, name);
    Window window = 0;
    while (!window && NowMs() < deadline)
    {
        for (Window w : Named(display, name))
            if (!before.count(w)) window = w;
        if (!window) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!window)
    {
        std::fprintf(stderr, "no new window named %s\n", name.c_str());
        return 1;
    }

    struct Reading
    {
        long long ms;
        size_t picture; // a hash of the pixels; 0 while the window is not viewable
    };
    std::vector<Reading> readings;
    long long changedAt = NowMs();
    while (NowMs() < deadline)
    {
        Reading r{NowMs(), 0};
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable)
            if (XImage* image =
                    XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap))
            {
                const std::string_view pixels(
                    image->data, static_cast<size_t>(image->bytes_per_line) * image->height);
                r.picture = std::hash<std::string_view>{}(pixels) | 1;
                XDestroyImage(image);
            }
        if (readings.empty() || readings.back().picture != r.picture) changedAt = r.ms;
        readings.push_back(std::move(r));
        if (readings.back().picture && readings.back().ms - changedAt >= kSettleMs) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const Reading& last = readings.back();
    if (!last.picture || last.ms - changedAt < kSettleMs)
    {
        std::fprintf(stderr, "the window never settled\n");
        return 1;
    }
    size_t first = readings.size() - 1;
    while (first > 0 && readings[first - 1].picture == last.picture)
        --first;
    std::printf("shown %lld\nreadings %zu\n", readings[first].ms, readings.size());
    XCloseDisplay(display);
    return 0;
}
