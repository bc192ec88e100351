// Menu test helpers.
#include "MenuTestSupport.h"

#include "platform/win/gdi/GdiWindowPainter.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/res/MenuLoop.h"

#include <cairo.h>

#include <map>

namespace
{

// Gives the menu tests a headless window whose messages become a readable log. The fixture
// registers FrameProc for its windows, and FrameProc logs through Describe, lets the test's
// handler answer first and runs probes. Probes are functions posted as messages, so they run
// inside a menu loop while its popups are open. The other helpers build menu templates in memory,
// find popups and the points to click, and save the screen as a picture. The shared variables here
// serve one fixture at a time, which sets them on construction.
MenuTest* g_test = nullptr;
std::vector<std::string> g_log;
// Only grows during a test, so the index that a posted message carries stays valid.
std::vector<std::function<void()>> g_probes;

std::string Hex(UINT_PTR v)
{
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%lx", static_cast<unsigned long>(v));
    return buf;
}

// An empty result means that the message is not logged.
std::string Describe(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_INITMENU:
        return "INITMENU";
    case WM_INITMENUPOPUP:
        return "INITMENUPOPUP " + std::to_string(LOWORD(lParam)) + " " +
               std::to_string(HIWORD(lParam));
    case WM_MENUSELECT:
        // Flags of 0xFFFF with no menu handle are the notice that the menu has closed, not a
        // selection.
        if (HIWORD(wParam) == 0xFFFF && !lParam) return "MENUSELECT closed";
        return "MENUSELECT " + std::to_string(LOWORD(wParam)) + " " + Hex(HIWORD(wParam));
    case WM_MENUCHAR:
        return "MENUCHAR " + std::string(1, static_cast<char>(LOWORD(wParam))) + " " +
               Hex(HIWORD(wParam));
    case WM_COMMAND:
        return "COMMAND " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)) +
               " " + std::to_string(lParam);
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself, so they are masked off: 0xF012 is logged as
        // f010.
        return "SYSCOMMAND " + Hex(wParam & 0xFFF0);
    case WM_ENTERMENULOOP:
        return "ENTERMENULOOP " + std::to_string(wParam);
    case WM_EXITMENULOOP:
        return "EXITMENULOOP " + std::to_string(wParam);
    case WM_CANCELMODE:
        return "CANCELMODE";
    case WM_CONTEXTMENU:
        return "CONTEXTMENU " + std::to_string(GET_X_LPARAM(lParam)) + " " +
               std::to_string(GET_Y_LPARAM(lParam));
    case WM_MEASUREITEM:
    {
        const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        return "MEASUREITEM " + std::to_string(mis->CtlType) + " " + std::to_string(mis->itemID);
    }
    case WM_DRAWITEM:
    {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return "DRAWITEM " + std::to_string(dis->CtlType) + " " + std::to_string(dis->itemID) +
               " " + Hex(dis->itemState);
    }
    default:
        return {};
    }
}

LRESULT CALLBACK FrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && hWnd == g_test->m_probeWindow)
    {
        // A loop the test failed to end: end it, and say so.
        g_log.push_back("TIMEOUT");
        ADD_FAILURE() << "a menu loop waited for input that never came";
        EndMenu();
        return 0;
    }
    if (msg == WM_APP + 1)
    {
        const size_t i = static_cast<size_t>(lParam);
        // The index comes out of a message, so it is checked against the list before use.
        if (i < g_probes.size() && g_probes[i]) g_probes[i]();
        return 0;
    }
    // A message that the handler answers is logged after the handler has run, any other before
    // DefWindowProc. Messages sent from inside either call thus come earlier in the log in the
    // first case and later in the second.
    if (g_test && g_test->m_handler)
        if (std::optional<LRESULT> answer = g_test->m_handler(hWnd, msg, wParam, lParam))
        {
            const std::string what = Describe(msg, wParam, lParam);
            if (!what.empty()) g_log.push_back(what);
            return *answer;
        }
    const std::string what = Describe(msg, wParam, lParam);
    if (!what.empty()) g_log.push_back(what);
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

// Expects well-formed UTF-8, as continuation bytes are taken without a check. The lead byte gives
// the length: E6 9F A5 becomes 0x6000 + 0x7C0 + 0x25 = 0x67E5.
void AppendUtf16(std::vector<WORD>& out, const char* utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p)
    {
        UINT c = *p++;
        if (c >= 0xF0)
        {
            c = ((c & 0x07) << 18) | ((p[0] & 0x3F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        }
        else if (c >= 0xE0)
        {
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
            p += 2;
        }
        else if (c >= 0xC0)
        {
            c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
            p += 1;
        }
        if (c >= 0x10000)
        {
            // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            c -= 0x10000;
            out.push_back(static_cast<WORD>(0xD800 + (c >> 10)));
            out.push_back(static_cast<WORD>(0xDC00 + (c & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<WORD>(c));
        }
    }
    // Template texts end with a zero word; an empty text is that word alone.
    out.push_back(0);
}

} // namespace

// The two zero words are the template's header: version 0 and no extra bytes before the first
// item.
MenuTemplateBuilder::MenuTemplateBuilder() : m_words{0, 0} {}

MenuTemplateBuilder& MenuTemplateBuilder::Item(UINT flags, WORD id, const char* utf8)
{
    m_words.push_back(static_cast<WORD>(flags));
    m_words.push_back(id);
    AppendUtf16(m_words, utf8);
    return *this;
}

// Unlike an item, a popup has no id word. The entries that follow belong to it until one carries
// MF_END.
MenuTemplateBuilder& MenuTemplateBuilder::Popup(UINT flags, const char* utf8)
{
    m_words.push_back(static_cast<WORD>(flags | MF_POPUP));
    AppendUtf16(m_words, utf8);
    return *this;
}

MenuExTemplateBuilder::MenuExTemplateBuilder()
{
    // Version 1 marks the extended format. The offset 4 counts from behind the offset field and
    // steps over the help id to the first item.
    const MENUEX_TEMPLATE_HEADER header{1, 4, 0};
    const auto* p = reinterpret_cast<const BYTE*>(&header);
    m_bytes.assign(p, p + sizeof(header));
}

void MenuExTemplateBuilder::Align()
{
    while (m_bytes.size() % 4)
        m_bytes.push_back(0);
}

MenuExTemplateBuilder& MenuExTemplateBuilder::Item(DWORD type, DWORD state, DWORD id, WORD flags,
                                                   const char* utf8)
{
    // Each entry starts on a 4-byte boundary, and so does the help id of a popup. "&View" takes 14
    // bytes of fields and 12 of text, 26 in all, so 2 bytes of padding follow.
    Align();
    auto put = [&](const void* v, size_t n)
    {
        const auto* p = static_cast<const BYTE*>(v);
        m_bytes.insert(m_bytes.end(), p, p + n);
    };
    put(&type, 4);
    put(&state, 4);
    put(&id, 4);
    put(&flags, 2);
    std::vector<WORD> text;
    AppendUtf16(text, utf8);
    put(text.data(), text.size() * 2);
    if (flags & 0x01)
    {
        Align();
        const DWORD helpId = 0;
        put(&helpId, 4);
    }
    return *this;
}

MenuTest::MenuTest()
{
    // Set before any window exists, because creating one already sends messages to FrameProc,
    // which reads it.
    g_test = this;
    g_log.clear();
    g_probes.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "MenuFrame";
    RegisterClass(&wc);
    m_probeWindow = CreateWindowEx(0, "MenuFrame", "probe", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   nullptr, nullptr);
    // A menu loop waiting for input that never comes moves the test's
    // clock on to this timer instead of waiting for ever.
    SetTimer(m_probeWindow, 1, 60000, nullptr);
}

MenuTest::~MenuTest()
{
    // Windows go first: a class cannot be unregistered while windows of it exist.
    ShutdownWindows();
    UnregisterClass("MenuFrame", nullptr);
    g_test = nullptr;
}

HWND MenuTest::MakeFrame(const char* name, HMENU hMenu, RECT rc, DWORD style)
{
    HWND h =
        CreateWindowEx(0, "MenuFrame", name, style | WS_VISIBLE, rc.left, rc.top,
                       rc.right - rc.left, rc.bottom - rc.top, nullptr, hMenu, nullptr, nullptr);
    SetActiveWindow(h);
    RunUntilIdle();
    // Leaves out the messages of creation and activation, so a test's log begins with its own
    // actions.
    g_log.clear();
    return h;
}

void MenuTest::Probe(std::function<void()> fn)
{
    g_probes.push_back(std::move(fn));
    // The message carries the position in the list, so the function has to be stored before it is
    // posted.
    PostMessage(m_probeWindow, WM_APP + 1, 0, static_cast<LPARAM>(g_probes.size() - 1));
}

std::vector<std::string> MenuTest::TakeLog()
{
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
}

POINT PopupItemCenter(HWND hPopup, HMENU hMenu, HWND hOwner, int index)
{
    RECT wr{};
    GetWindowRect(hPopup, &wr);
    // Computes the layout anew from the menu and its owner; the item rectangles are relative to
    // the popup, hence the window's origin is added. An index out of range throws in at().
    const menus::PopupLayout layout = menus::LayOutPopup(hMenu, hOwner);
    const RECT item = layout.items.at(static_cast<size_t>(index));
    return POINT{wr.left + (item.left + item.right) / 2, wr.top + (item.top + item.bottom) / 2};
}

POINT MenuTest::BarItemCenter(HWND hFrame, int index)
{
    // Two offsets add up here: the bar within the window, and the item within the bar.
    RECT bar = winsys::MenuBarRect(hFrame);
    RECT wr{};
    GetWindowRect(hFrame, &wr);
    const menus::BarLayout layout = menus::LayOutBar(GetMenu(hFrame), hFrame, bar.right - bar.left);
    const RECT item = layout.items.at(static_cast<size_t>(index));
    return POINT{wr.left + bar.left + (item.left + item.right) / 2,
                 wr.top + bar.top + (item.top + item.bottom) / 2};
}

std::vector<HWND> OpenPopups()
{
    std::vector<HWND> out;
    for (HWND h = GetTopWindow(nullptr); h; h = GetNextWindow(h, GW_HWNDNEXT))
    {
        char cls[16] = {};
        GetClassName(h, cls, sizeof(cls));
        // "#32768" is the system's class name for popup menus. The walk goes from the top window
        // down and each find is put in front, so the first popup opened comes first and its
        // submenus follow.
        if (std::string(cls) == "#32768" && IsWindowVisible(h)) out.insert(out.begin(), h);
    }
    return out;
}

BOOL SaveScreenImage(const RECT& area, const char* path)
{
    std::vector<HWND> tops;
    // Collected from bottom to top, so that windows painted later cover those beneath them, as on
    // the screen.
    for (HWND h = GetTopWindow(nullptr); h; h = GetNextWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h)) tops.insert(tops.begin(), h);
    const int w = area.right - area.left, h = area.bottom - area.top;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
    cairo_paint(cr);
    for (HWND top : tops)
    {
        // Pending painting is done first, or the copied surface could show an old state.
        UpdateWindow(top);
        cairo_surface_t* surface = GetWindowSurface(top);
        if (!surface) continue;
        RECT wr{};
        GetWindowRect(top, &wr);
        // Shifts screen positions by the area's corner: a window at 40 in an area starting at 20
        // is drawn at 20.
        cairo_set_source_surface(cr, surface, wr.left - area.left, wr.top - area.top);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    const BOOL ok = cairo_surface_write_to_png(out, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return ok;
}

BOOL MenuTest::SaveScreen(const RECT& area, const char* path)
{
    return SaveScreenImage(area, path);
}
