// CWnd: creating windows with their object attached from the first
// message on, subclassing existing windows, destruction and the
// framework's window classes.
#include "platform/base/WinApp.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/wm/Cursor.h"

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <tuple>

// Attaches the object CreateEx is creating to its new window and subclasses
// the window; called by the creation hook before the window's first message.
void AfxAttachCreatedWindow(CWnd* pWnd, HWND hWnd);

namespace
{

// The object whose window CreateEx is creating right now, until the window
// system reports the new window to the creation hook.
CWnd* g_pWndInit = nullptr;
// The hook that was installed before CreateEx put in its own; windows that
// are not the framework's go on to it.
WindowCreationHook g_pfnPreviousHook = nullptr;

void FrameworkCreationHook(HWND hWnd, CREATESTRUCT* pcs)
{
    if (CWnd* pWnd = g_pWndInit)
    {
        g_pWndInit = nullptr;
        AfxAttachCreatedWindow(pWnd, hWnd);
        return;
    }
    if (g_pfnPreviousHook) g_pfnPreviousHook(hWnd, pcs);
}

// Installs the hook around one CreateWindowEx call; nested creations (a
// window that creates its children in WM_CREATE) each get their own.
class CreationScope
{
public:
    explicit CreationScope(CWnd* pWnd)
        : m_pSavedInit(g_pWndInit), m_pfnSavedPrevious(g_pfnPreviousHook)
    {
        g_pWndInit = pWnd;
        WindowCreationHook pfnOld = SetWindowCreationHook(FrameworkCreationHook);
        if (pfnOld != FrameworkCreationHook) g_pfnPreviousHook = pfnOld;
        m_pfnRestore = pfnOld;
    }
    ~CreationScope()
    {
        SetWindowCreationHook(m_pfnRestore);
        g_pWndInit = m_pSavedInit;
        g_pfnPreviousHook = m_pfnSavedPrevious;
    }
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

    // Whether the window system reported the window (the object is attached).
    bool HookRan(CWnd* pWnd) const { return g_pWndInit != pWnd; }

private:
    CWnd* m_pSavedInit;
    WindowCreationHook m_pfnSavedPrevious;
    WindowCreationHook m_pfnRestore = nullptr;
};

// Subclasses an attached window: its messages come to AfxWndProc, and what
// the object does not handle goes to the procedure it had.
WNDPROC SubclassToFramework(HWND hWnd)
{
    auto pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return pfnOld == &AfxWndProc ? nullptr : pfnOld;
}

LPCTSTR RegisterNamedClass(LPCTSTR lpszName, UINT nStyle, HCURSOR hCursor, HBRUSH hbrBackground,
                           HICON hIcon)
{
    WNDCLASS existing{};
    if (::GetClassInfo(nullptr, lpszName, &existing)) return lpszName;
    WNDCLASS wc{};
    wc.style = nStyle;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = lpszName;
    ::RegisterClass(&wc);
    return lpszName;
}

} // namespace

void AfxAttachCreatedWindow(CWnd* pWnd, HWND hWnd)
{
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    if (WNDPROC pfnOld = SubclassToFramework(hWnd); pfnOld && !pWnd->m_pfnSuper)
        pWnd->m_pfnSuper = pfnOld;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One name per set of values; the names live as long as the program.
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string> names;
    auto key = std::make_tuple(nClassStyle, hCursor, hbrBackground, hIcon);
    auto it = names.find(key);
    if (it == names.end())
    {
        char szName[96];
        std::snprintf(
            szName, sizeof(szName), "Afx:%x:%llx:%llx:%llx", nClassStyle,
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hCursor)),
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hbrBackground)),
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hIcon)));
        it = names.emplace(key, szName).first;
    }
    return RegisterNamedClass(it->second.c_str(), nClassStyle, hCursor, hbrBackground, hIcon);
}

LPCTSTR AfxWndClassName()
{
    return RegisterNamedClass("AfxWnd", CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), nullptr,
                              nullptr);
}

LPCTSTR AfxFrameOrViewClassName()
{
    return RegisterNamedClass(
        "AfxFrameOrView42", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)), nullptr);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{lpParam,
                    nullptr,
                    nIDorHMenu,
                    hWndParent,
                    nHeight,
                    nWidth,
                    y,
                    x,
                    static_cast<LONG>(dwStyle),
                    lpszWindowName,
                    lpszClassName,
                    dwExStyle};
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }

    HWND hWnd = nullptr;
    bool bAttached = false;
    {
        CreationScope scope(this);
        hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        bAttached = scope.HookRan(this);
    }
    // A window that failed after it was attached got WM_NCDESTROY, which
    // already called PostNcDestroy; only a window that never existed (an
    // unknown class) leaves that to us. Either way the object may be gone.
    if (!bAttached) PostNcDestroy();
    return hWnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) cs.lpszClass = AfxWndClassName();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // The object may delete itself on the way (PostNcDestroy), so nothing
    // of it is touched afterwards.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    if (WNDPROC pfnOld = SubclassToFramework(hWnd); pfnOld && !m_pfnSuper) m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent) return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd) return nullptr;
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::OnNcDestroy()
{
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Default();
    Detach();
    m_pfnSuper = nullptr;
    PostNcDestroy();
}
