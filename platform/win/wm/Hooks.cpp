// The hook chains.
#include "platform/win/wm/Hooks.h"

#include "platform/win/wm/HandleSpace.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <vector>

namespace
{

struct HookRecord
{
    HHOOK handle = nullptr;
    int kind = 0;
    HOOKPROC proc = nullptr;
    bool removed = false;
};

// Newest first. A hook removed while a chain is running stays in the list,
// marked, so that CallNextHookEx from inside it still finds its place; the
// list is tidied once no chain runs.
std::list<HookRecord> g_hooks;
int g_running = 0;
// The hooks being called, innermost last: CallNextHookEx without a known
// handle goes on from the innermost one.
std::vector<std::list<HookRecord>::iterator> g_runningHooks;

bool KnownKind(int kind)
{
    return kind == WH_MSGFILTER || kind == WH_KEYBOARD || kind == WH_CBT;
}

void Tidy()
{
    if (g_running == 0) g_hooks.remove_if([](const HookRecord& h) { return h.removed; });
}

// Calls the first live hook of the kind from it on.
LRESULT CallFrom(std::list<HookRecord>::iterator it, int kind, int nCode, WPARAM wParam,
                 LPARAM lParam)
{
    for (; it != g_hooks.end(); ++it)
        if (it->kind == kind && !it->removed) break;
    if (it == g_hooks.end()) return 0;
    ++g_running;
    g_runningHooks.push_back(it);
    const LRESULT result = it->proc(nCode, wParam, lParam);
    g_runningHooks.pop_back();
    --g_running;
    Tidy();
    return result;
}

} // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD)
{
    if (!KnownKind(idHook) || !lpfn) return nullptr;
    HookRecord rec;
    rec.handle = reinterpret_cast<HHOOK>(winsys::NewHandleValue());
    rec.kind = idHook;
    rec.proc = lpfn;
    g_hooks.push_front(rec);
    return rec.handle;
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    auto it = std::find_if(g_hooks.begin(), g_hooks.end(),
                           [&](const HookRecord& h) { return h.handle == hhk && !h.removed; });
    if (!hhk || it == g_hooks.end()) return FALSE;
    it->removed = true;
    Tidy();
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    auto it = std::find_if(g_hooks.begin(), g_hooks.end(),
                           [&](const HookRecord& h) { return hhk && h.handle == hhk; });
    if (it == g_hooks.end())
    {
        if (g_runningHooks.empty()) return 0;
        it = g_runningHooks.back();
    }
    const int kind = it->kind;
    return CallFrom(std::next(it), kind, nCode, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG lpMsg, int nCode)
{
    if (!lpMsg) return FALSE;
    return winsys::CallHooks(WH_MSGFILTER, nCode, 0, reinterpret_cast<LPARAM>(lpMsg)) != 0;
}

DWORD GetCurrentThreadId()
{
    static std::atomic<DWORD> s_next{1};
    thread_local const DWORD id = s_next++;
    return id;
}

namespace winsys
{

LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(g_hooks.begin(), idHook, nCode, wParam, lParam);
}

void ResetHooks()
{
    if (g_running == 0)
        g_hooks.clear();
    else
        for (HookRecord& h : g_hooks)
            h.removed = true;
}

} // namespace winsys
