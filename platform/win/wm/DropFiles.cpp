// Dropped files: the drops in flight and the queries on them.
#include "platform/win/wm/DropFiles.h"

#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace
{

// Carries dropped files from the host to the window that accepts them. InjectDropFiles registers a
// drop in g_drops and queues it as raw input; TranslateDropInput later picks the receiving window,
// stores the point and builds the WM_DROPFILES message. The HDROP is the drop's own address,
// looked up in g_drops under g_mutex before it is used. The drop lives until DragFinish, which the
// receiver calls, or TranslateDropInput itself when no window accepts.
struct DropData
{
    std::vector<std::string> files;
    // Stays zero until TranslateDropInput has found the receiver, then holds client coordinates.
    POINT pt{};
    BOOL bClient = FALSE;
};

std::mutex g_mutex;
std::set<DropData*> g_drops; // every drop not finished yet

DropData* Find(HDROP hDrop)
{
    // The caller must hold g_mutex. The handle is only compared as an address here, so an unknown
    // one is not dereferenced.
    auto* p = reinterpret_cast<DropData*>(hDrop);
    return g_drops.count(p) ? p : nullptr;
}

} // namespace

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    if (!IsWindow(hWnd)) return;
    const LONG exStyle = GetWindowLong(hWnd, GWL_EXSTYLE);
    const LONG newStyle = fAccept ? (exStyle | WS_EX_ACCEPTFILES) : (exStyle & ~WS_EX_ACCEPTFILES);
    if (newStyle != exStyle) SetWindowLong(hWnd, GWL_EXSTYLE, newStyle);
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const DropData* p = Find(hDrop);
    if (!p) return 0;
    if (iFile == 0xFFFFFFFF) return static_cast<UINT>(p->files.size());
    if (iFile >= p->files.size()) return 0;
    const std::string& name = p->files[iFile];
    if (!lpszFile) return static_cast<UINT>(name.size());
    if (cch == 0) return 0;
    // Cut on a character boundary.
    size_t n = std::min<size_t>(name.size(), cch - 1);
    // With "aé" (3 bytes) and cch 3, n starts at 2, where name[2] is a continuation byte; n drops
    // to 1 and only "a" is copied.
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(lpszFile, name.data(), n);
    lpszFile[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP hDrop, LPPOINT ppt)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const DropData* p = Find(hDrop);
    if (!p || !ppt) return FALSE;
    *ppt = p->pt;
    return p->bClient;
}

void DragFinish(HDROP hDrop)
{
    // Declared before the lock, so it is destroyed after it: the drop is freed once g_mutex is
    // released.
    std::unique_ptr<DropData> owned;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (DropData* p = Find(hDrop))
    {
        g_drops.erase(p);
        owned.reset(p);
    }
}

void InjectDropFiles(POINT screen, const std::vector<std::string>& files)
{
    auto data = std::make_unique<DropData>();
    data->files = files;
    winsys::RawInput raw;
    raw.kind = winsys::RawKind::DropFiles;
    raw.pt = screen;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The drop must be registered before it is posted, or the handle could be taken from the
        // queue while Find does not know it.
        g_drops.insert(data.get());
    }
    raw.drop = data.release();
    winsys::PostRawInput(raw);
}

namespace winsys
{

bool TranslateDropInput(const RawInput& raw, DWORD time, MSG& msg)
{
    const HDROP hDrop = reinterpret_cast<HDROP>(raw.drop);
    HWND target = WindowFromPoint(raw.pt);
    // Climbs through child windows only; a window without WS_CHILD that does not accept files ends
    // the search.
    while (target && !(GetWindowLong(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
        target = (GetWindowLong(target, GWL_STYLE) & WS_CHILD) ? GetParent(target) : nullptr;
    if (!target)
    {
        // DragFinish locks g_mutex itself, so it must be called without the lock held.
        DragFinish(hDrop);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (DropData* p = Find(hDrop))
        {
            POINT pt = raw.pt;
            ScreenToClient(target, &pt);
            RECT rc{};
            GetClientRect(target, &rc);
            p->pt = pt;
            p->bClient = pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
        }
    }
    msg = MSG{target, WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0, time, raw.pt};
    return true;
}

} // namespace winsys
