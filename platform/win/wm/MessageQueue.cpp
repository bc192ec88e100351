// The queue, shared with worker threads that post, and the loop calls.
#include "platform/win/wm/MessageQueue.h"

#include "platform/win/wm/Clock.h"
#include "platform/win/wm/DefWindowProc.h"
#include "platform/win/wm/Hooks.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WindowHost.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_set>

namespace
{

// One place in the queue, either a finished message or a raw event still to be translated. While
// raw is set, only the time and pt of msg count; they keep the moment and cursor position of
// queuing.
struct Entry
{
    long long seq = 0; // the queue stays sorted by it
    MSG msg{};
    bool raw = false;
    winsys::RawInput input;
};

// The mutex guards every field, because worker threads post while the user-interface thread takes.
struct Queue
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Entry> entries;
    // A copy of the set of windows kept under the queue's own mutex, so that PostMessage can check
    // a handle from a worker thread without reading the window records.
    std::unordered_set<HWND> live; // windows that may receive posts
    long long nextSeq = 1;
    // The quit request is a flag and not an entry, so it waits behind queued messages however
    // early it was made. A second request before it is taken only replaces the code.
    bool quit = false;
    int quitCode = 0;
    POINT cursor{0, 0};
};

Queue& Q()
{
    static Queue q;
    return q;
}

DWORD g_lastTime = 0;
POINT g_lastPos{0, 0};

bool InRange(UINT message, UINT min, UINT max)
{
    // The pair 0, 0 means no filter; otherwise both ends are included.
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool WindowMatches(HWND msgWnd, HWND filter)
{
    if (!filter) return true;
    // The filter value -1 picks only messages posted without a window.
    if (filter == reinterpret_cast<HWND>(-1)) return msgWnd == nullptr;
    return msgWnd == filter;
}

// Whether a raw event could become a message in the range, so that it is
// worth turning into one now.
bool RawMayMatch(const winsys::RawInput& raw, UINT min, UINT max)
{
    if (min == 0 && max == 0) return true;
    switch (raw.kind)
    {
    case winsys::RawKind::KeyDown:
    case winsys::RawKind::KeyUp:
    case winsys::RawKind::Char:
        // Two ranges overlap when each begins no later than the other ends. This is only a first
        // sieve: the exact message is checked after translation.
        return min <= WM_KEYLAST && max >= WM_KEYFIRST;
    default:
        // Whether a mouse event lands in the client area is known only after the hit test, so a
        // filter touching either the client or the non-client range lets it through.
        return (min <= WM_MOUSELAST && max >= WM_MOUSEFIRST) ||
               (min <= WM_NCMBUTTONDBLCLK && max >= WM_NCMOUSEMOVE);
    }
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// Wakes both kinds of waiter: WaitForPostedMessage sleeps on the condition variable, while a host
// may sleep in its own WaitForEvents. The callers release the mutex first, so a woken thread can
// take it at once.
void Notify()
{
    Q().wake.notify_all();
    if (IWindowHost* host = GetWindowHost()) host->Wake();
}

// Puts an entry back at its old place; the caller holds the mutex. With 4 and 9 queued, an entry
// numbered 6 goes between them, even if 9 arrived while 6 was being translated.
void InsertBySeq(Entry&& e)
{
    auto& entries = Q().entries;
    auto it = entries.begin();
    while (it != entries.end() && it->seq < e.seq)
        ++it;
    entries.insert(it, std::move(e));
}

void Remember(const MSG& msg)
{
    g_lastTime = msg.time;
    g_lastPos = msg.pt;
}

// Takes the first posted message or input that matches.
bool TakeQueued(MSG& out, HWND hWnd, UINT min, UINT max, bool remove)
{
    // Each round scans from the front again, because handlers and other threads may change the
    // queue while it is unlocked, which makes old iterators useless.
    Queue& q = Q();
    for (;;)
    {
        std::unique_lock lock(q.mutex);
        auto it = q.entries.begin();
        for (; it != q.entries.end(); ++it)
        {
            // A raw event has no window yet, so only its possible message range is tested here;
            // the window filter follows after translation.
            if (it->raw ? RawMayMatch(it->input, min, max)
                        : (WindowMatches(it->msg.hwnd, hWnd) && InRange(it->msg.message, min, max)))
                break;
        }
        if (it == q.entries.end()) return false;
        if (!it->raw)
        {
            out = it->msg;
            if (remove) q.entries.erase(it);
            return true;
        }
        // Input becomes a message only now, against the windows, focus and
        // capture as they are when it is taken. Translating sends messages,
        // so the queue is unlocked meanwhile.
        Entry e = std::move(*it);
        q.entries.erase(it);
        lock.unlock();
        MSG msg{};
        // An event without a message is already out of the queue, so going on drops it for good.
        if (!winsys::TranslateRawInput(e.input, e.msg.time, msg)) continue;
        // The keyboard hooks run once for each key event, even when the caller only peeks, because
        // the entry is no longer raw when it goes back. A non-zero answer drops the key.
        if (IsKeyMessage(msg.message) &&
            winsys::CallHooks(WH_KEYBOARD, HC_ACTION, msg.wParam, msg.lParam))
            continue;
        msg.time = e.msg.time;
        msg.pt = e.msg.pt;
        const bool match = WindowMatches(msg.hwnd, hWnd) && InRange(msg.message, min, max);
        if (match && remove)
        {
            out = msg;
            return true;
        }
        // A message that was only looked at, or that misses the filter, goes back already
        // translated under its old number. The next look finds the same message without a second
        // hit test, and one that misses is passed over by the ordinary filter in the next round.
        lock.lock();
        e.raw = false;
        e.msg = msg;
        InsertBySeq(std::move(e));
        if (match)
        {
            out = msg;
            return true;
        }
    }
}

} // namespace

namespace winsys
{

void QueueWindowCreated(HWND hWnd)
{
    std::lock_guard lock(Q().mutex);
    Q().live.insert(hWnd);
}

void QueueWindowDestroyed(HWND hWnd)
{
    std::lock_guard lock(Q().mutex);
    Q().live.erase(hWnd);
    // Raw events stay, since they belong to no window until they are translated.
    std::erase_if(Q().entries, [&](const Entry& e) { return !e.raw && e.msg.hwnd == hWnd; });
}

// The numbering and the cursor position carry on across a reset.
void ResetQueue()
{
    std::lock_guard lock(Q().mutex);
    Q().entries.clear();
    Q().live.clear();
    Q().quit = false;
    Q().quitCode = 0;
}

void PostRawInput(const RawInput& raw)
{
    {
        std::lock_guard lock(Q().mutex);
        Queue& q = Q();
        // The cursor moves when input is queued, not when it is taken. Key events leave it alone
        // and are stamped with the last known position.
        if (raw.kind == RawKind::MouseMove || raw.kind == RawKind::MouseDown ||
            raw.kind == RawKind::MouseUp || raw.kind == RawKind::MouseWheel)
            q.cursor = raw.pt;
        Entry e;
        e.seq = q.nextSeq++;
        e.raw = true;
        e.input = raw;
        e.msg.time = GetTickCount();
        e.msg.pt = q.cursor;
        q.entries.push_back(std::move(e));
    }
    Notify();
}

POINT CursorPos()
{
    std::lock_guard lock(Q().mutex);
    return Q().cursor;
}

void SetCursorPosValue(POINT pt)
{
    std::lock_guard lock(Q().mutex);
    Q().cursor = pt;
}

void PostFront(const MSG& msg)
{
    std::lock_guard lock(Q().mutex);
    Entry e;
    // One less than the front number keeps the queue sorted: if the front entry is 8, the new one
    // gets 7. An empty queue has no front, so the next regular number is used.
    e.seq = Q().entries.empty() ? Q().nextSeq++ : Q().entries.front().seq - 1;
    e.msg = msg;
    Q().entries.push_front(std::move(e));
}

} // namespace winsys

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // The record is not touched after the procedure is called, as the procedure may destroy its
    // own window.
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return 0;
    WNDPROC proc = rec->proc ? rec->proc : DefWindowProc;
    return proc(hWnd, Msg, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard lock(Q().mutex);
        Queue& q = Q();
        if (hWnd && !q.live.count(hWnd)) return FALSE;
        Entry e;
        e.seq = q.nextSeq++;
        e.msg = MSG{hWnd, Msg, wParam, lParam, GetTickCount(), q.cursor};
        q.entries.push_back(std::move(e));
    }
    Notify();
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    {
        std::lock_guard lock(Q().mutex);
        Q().quit = true;
        Q().quitCode = nExitCode;
    }
    Notify();
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg) return FALSE;
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    // The sources are tried in order of priority, so painting and timers get their turn only when
    // no queued message matches and no quit request is returned.
    if (TakeQueued(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove))
    {
        Remember(*lpMsg);
        return TRUE;
    }
    if (!hWnd && InRange(WM_QUIT, wMsgFilterMin, wMsgFilterMax))
    {
        // The cursor is read directly below because CursorPos would lock this same mutex again,
        // which a std::mutex does not allow.
        std::lock_guard lock(Q().mutex);
        if (Q().quit)
        {
            *lpMsg = MSG{nullptr, WM_QUIT,        static_cast<WPARAM>(Q().quitCode),
                         0,       GetTickCount(), Q().cursor};
            if (remove) Q().quit = false;
            Remember(*lpMsg);
            return TRUE;
        }
    }
    if (InRange(WM_PAINT, wMsgFilterMin, wMsgFilterMax))
    {
        // The paint message is made up on the spot and is no queue entry, so wRemoveMsg has no
        // effect on it.
        if (HWND h = winsys::FindWindowToPaint(hWnd))
        {
            *lpMsg = MSG{h, WM_PAINT, 0, 0, GetTickCount(), winsys::CursorPos()};
            Remember(*lpMsg);
            return TRUE;
        }
    }
    if (InRange(WM_TIMER, wMsgFilterMin, wMsgFilterMax) &&
        winsys::TakeDueTimer(hWnd, *lpMsg, remove))
    {
        lpMsg->pt = winsys::CursorPos();
        Remember(*lpMsg);
        return TRUE;
    }
    return FALSE;
}

bool WaitForPostedMessage(DWORD timeoutMs)
{
    std::unique_lock lock(Q().mutex);
    // Testing the state, and not just the signal, covers a post made before the wait began as well
    // as spurious wake-ups.
    auto ready = [] { return !Q().entries.empty() || Q().quit; };
    if (timeoutMs == INFINITE)
    {
        Q().wake.wait(lock, ready);
        return true;
    }
    return Q().wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

BOOL WaitMessage()
{
    // A due timer queues nothing and signals nobody, so the wait must end by itself when the next
    // one falls due.
    const DWORD timeout = winsys::TimeToNextTimer();
    if (IWindowHost* host = GetWindowHost())
        host->WaitForEvents(timeout);
    else
        WaitForPostedMessage(timeout);
    return TRUE;
}

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg) return -1;
    // A wait can end without a message that passes the filter, so the queue is looked at again
    // each time.
    while (!PeekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE))
        WaitMessage();
    return lpMsg->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
    if (lpMsg->lParam & winsys::kKeyHostText) return TRUE;
    UINT ch = 0;
    if (!winsys::KeyToChar(static_cast<UINT>(lpMsg->wParam), ch)) return TRUE;
    // The copy keeps the key's window, flags, time and position. With Ctrl held, key 'A' gives
    // character 1, and PostFront puts it ahead of everything already queued.
    MSG charMsg = *lpMsg;
    charMsg.message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    charMsg.wParam = ch;
    winsys::PostFront(charMsg);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    if (!lpMsg) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam)
    {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        // The lParam of a WM_TIMER may come from any PostMessage call, so it is called only if it
        // is the procedure of a known timer with this window and id.
        if (winsys::IsTimerProc(lpMsg->hwnd, lpMsg->wParam, proc))
            proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (!lpMsg->hwnd) return 0;
    return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG GetMessageTime()
{
    return static_cast<LONG>(g_lastTime);
}

DWORD GetMessagePos()
{
    // x fills the low word and y the high word: (300, 200) gives 0x00C8012C. Negative coordinates
    // keep their low 16 bits, so readers must take the words as signed.
    return static_cast<DWORD>(MAKELONG(g_lastPos.x, g_lastPos.y));
}
