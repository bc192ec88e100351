// The application loop, idle work and message pre-translation, and the end
// signals.
#include "platform/win/framework/AppLoop.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{

std::atomic<int> g_nEndSignal{0};

BOOL CollectTopLevel(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

MSG g_msgCur{};
// The last mouse move that counted as idle-worthy.
UINT g_nLastMouseMessage = 0;
POINT g_ptLastMouse{-1, -1};

// The outermost window above hWnd, through parents and owners.
HWND OutermostWindow(HWND hWnd)
{
    HWND hTop = hWnd;
    for (HWND h = ::GetParent(hWnd); h; h = ::GetParent(h))
        hTop = h;
    return hTop;
}

} // namespace

CAppLoop* AfxInstallAppLoop()
{
    static CAppLoop loop;
    if (AfxGetWinAppHost() != &loop) AfxSetWinAppHost(&loop);
    return &loop;
}

int AfxWinMain()
{
    AfxInstallAppLoop();
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return -1;
    if (!pApp->InitInstance())
    {
        // A failed start may have created a main window already.
        if (CWnd* pMainWnd = pApp->m_pMainWnd; pMainWnd && pMainWnd->m_hWnd)
            pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

const MSG* AfxGetCurrentMessage()
{
    return &g_msgCur;
}

BOOL AfxIsIdleMessage(const MSG* pMsg)
{
    if (!pMsg) return FALSE;
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        if (pMsg->message == g_nLastMouseMessage && pMsg->pt.x == g_ptLastMouse.x &&
            pMsg->pt.y == g_ptLastMouse.y)
            return FALSE;
        g_nLastMouseMessage = pMsg->message;
        g_ptLastMouse = pMsg->pt;
        return TRUE;
    }
    // Painting and the caret's blink timer change nothing worth updating.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd) return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hMain = pMainWnd ? pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(hMain, pMsg)) return TRUE;
    // A window outside the main window (an unowned popup) still gets the
    // main window's keys (its accelerators).
    if (hMain && ::IsWindow(pMsg->hwnd) && OutermostWindow(pMsg->hwnd) != hMain)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL AfxPumpMessage()
{
    if (!::GetMessage(&g_msgCur, nullptr, 0, 0)) return FALSE;
    if (g_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&g_msgCur))
    {
        ::TranslateMessage(&g_msgCur);
        ::DispatchMessage(&g_msgCur);
    }
    return TRUE;
}

void AfxCatchEndSignals()
{
    static bool bCaught = false;
    if (bCaught) return;
    bCaught = true;
    // The handler only writes the signal's number into a pipe; a thread of
    // its own reads it and asks the loop to quit. The signals stay
    // unblocked, so a program this one starts gets them as usual.
    static int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    struct sigaction action{};
    action.sa_handler = [](int nSignal)
    {
        const int nSaved = errno;
        const unsigned char byte = static_cast<unsigned char>(nSignal);
        if (::write(fds[1], &byte, 1) < 0)
        {
        }
        errno = nSaved;
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int nSignal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(nSignal, &action, nullptr);
    std::thread(
        []()
        {
            unsigned char byte = 0;
            for (;;)
            {
                const ssize_t n = ::read(fds[0], &byte, 1);
                if (n < 0 && errno == EINTR) continue;
                if (n != 1) return;
                g_nEndSignal = byte;
                // The quit request stays queued through every loop it ends.
                ::PostQuitMessage(0);
            }
        })
        .detach();
}

int AfxCaughtEndSignal()
{
    return g_nEndSignal;
}

void AfxSendEndSession(BOOL bEnding)
{
    std::vector<HWND> windows;
    ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    for (HWND hWnd : windows)
    {
        if (!::IsWindow(hWnd)) continue;
        ::SendMessage(hWnd, WM_ENDSESSION, bEnding, 0);
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
            pWnd->SendMessageToDescendants(WM_ENDSESSION, bEnding, 0, TRUE, TRUE);
    }
}

int CAppLoop::Run(CWinApp& app)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;)
    {
        while (bIdle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!app.OnIdle(lIdleCount++)) bIdle = FALSE;

        do
        {
            if (!AfxPumpMessage())
            {
                // Ended from outside: the windows drop what they hold
                // unsaved; a box they show meanwhile ends at once.
                if (AfxCaughtEndSignal() != 0)
                {
                    ::PostQuitMessage(0);
                    AfxSendEndSession(TRUE);
                    // The main window goes as a close takes it.
                    if (CWnd* pMainWnd = app.m_pMainWnd; pMainWnd && pMainWnd->m_hWnd)
                        pMainWnd->DestroyWindow();
                }
                return app.ExitInstance();
            }
            if (AfxIsIdleMessage(AfxGetCurrentMessage()))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CAppLoop::OnIdle(CWinApp& app, LONG lCount)
{
    if (lCount <= 0)
    {
        CWnd* pMainWnd = app.m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible())
        {
            pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    CWnd::DeleteTempMap();
    return FALSE;
}
