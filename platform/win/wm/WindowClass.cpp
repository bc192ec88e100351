// The class registry and the class values read through windows.
#include "platform/win/wm/WindowClass.h"

#include "platform/base/CodePage.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowInternal.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Holds the registered classes in one list that lives as long as the program and is created on
// first use. Both register calls feed Register, name queries go through FindClass, and the class
// value calls reach the record through a window. Windows point straight at their class record, so
// the records are held by unique_ptr: their addresses stay the same when the list grows, and a
// changed class value is seen through each window of that class.
std::vector<std::unique_ptr<winsys::WindowClassRecord>>& Classes()
{
    static std::vector<std::unique_ptr<winsys::WindowClassRecord>> classes;
    return classes;
}

// Advances only on a successful registration; unregistering gives no atom back.
ATOM g_nextAtom = 0xC000;

ATOM Register(const WNDCLASSEX& wc)
{
    // FindClass ignores case, so with "Edit" registered, "EDIT" is refused too.
    if (!wc.lpszClassName || !*wc.lpszClassName || winsys::FindClass(wc.lpszClassName)) return 0;
    auto rec = std::make_unique<winsys::WindowClassRecord>();
    rec->name = wc.lpszClassName;
    rec->atom = g_nextAtom++;
    rec->style = wc.style;
    rec->proc = wc.lpfnWndProc;
    rec->cbClsExtra = wc.cbClsExtra;
    // A negative count becomes 0, so the size of the per-window bytes is not negative.
    rec->cbWndExtra = wc.cbWndExtra > 0 ? wc.cbWndExtra : 0;
    rec->hInstance = wc.hInstance;
    rec->hIcon = wc.hIcon;
    rec->hIconSm = wc.hIconSm;
    rec->hCursor = wc.hCursor;
    rec->hbrBackground = wc.hbrBackground;
    // Only the pointer is kept, since it may be a number made by MAKEINTRESOURCE. A real string
    // must therefore outlive the class, unlike the class name, which the record stores as its own
    // string.
    rec->menuName = wc.lpszMenuName;
    // Read before the move, which leaves rec null.
    ATOM atom = rec->atom;
    Classes().push_back(std::move(rec));
    return atom;
}

// The class name handed out points into the record and is valid only until the class is
// unregistered. cbSize is left as the caller had it.
void FillClassInfo(const winsys::WindowClassRecord& rec, WNDCLASSEX& wc)
{
    wc.style = rec.style;
    wc.lpfnWndProc = rec.proc;
    wc.cbClsExtra = rec.cbClsExtra;
    wc.cbWndExtra = rec.cbWndExtra;
    wc.hInstance = rec.hInstance;
    wc.hIcon = rec.hIcon;
    wc.hCursor = rec.hCursor;
    wc.hbrBackground = rec.hbrBackground;
    wc.lpszMenuName = rec.menuName;
    wc.lpszClassName = rec.name.GetString();
    wc.hIconSm = rec.hIconSm;
}

winsys::WindowClassRecord* ClassOf(HWND hWnd)
{
    winsys::WindowRecord* w = winsys::Lookup(hWnd);
    return w ? w->cls : nullptr;
}

} // namespace

namespace winsys
{

WindowClassRecord* FindClass(LPCSTR name)
{
    if (!name) return nullptr;
    for (auto& rec : Classes())
        if (rec->name.CompareNoCase(name) == 0) return rec.get();
    return nullptr;
}

// Sets the window counts to zero but keeps the records, so UnregisterClass no longer refuses on
// account of earlier windows.
void ResetClasses()
{
    for (auto& rec : Classes())
        rec->windowCount = 0;
}

} // namespace winsys

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (!lpWndClass) return 0;
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return Register(wc);
}

ATOM RegisterClassEx(const WNDCLASSEX* lpWndClass)
{
    return lpWndClass ? Register(*lpWndClass) : 0;
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE)
{
    auto& classes = Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it)
    {
        // A null name is compared as an empty string, which matches nothing because Register
        // refuses empty names.
        if ((*it)->name.CompareNoCase(lpClassName ? lpClassName : "") != 0) continue;
        // Erasing the record now would leave the class pointers of its windows dangling.
        if ((*it)->windowCount > 0) return FALSE;
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR lpClassName, LPWNDCLASSEX lpWndClass)
{
    winsys::WindowClassRecord* rec = winsys::FindClass(lpClassName);
    if (!rec || !lpWndClass) return FALSE;
    FillClassInfo(*rec, *lpWndClass);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass)
{
    // Filled through the larger structure and then narrowed, which drops the small icon. On
    // failure the caller's structure is untouched.
    WNDCLASSEX wc{};
    if (!lpWndClass || !GetClassInfoEx(hInstance, lpClassName, &wc)) return FALSE;
    *lpWndClass =
        WNDCLASS{wc.style, wc.lpfnWndProc, wc.cbClsExtra,    wc.cbWndExtra,   wc.hInstance,
                 wc.hIcon, wc.hCursor,     wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName};
    return TRUE;
}

int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    winsys::WindowClassRecord* rec = ClassOf(hWnd);
    if (!rec || !lpClassName || nMaxCount <= 0) return 0;
    // One byte is kept for the terminator, which the copy below includes: a buffer of 5 takes at
    // most 4 bytes of "Button".
    CString name = Utf8CutBytes(rec->name, nMaxCount - 1);
    std::memcpy(lpClassName, name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
    return name.GetLength();
}

ULONG_PTR GetClassLongPtr(HWND hWnd, int nIndex)
{
    winsys::WindowClassRecord* rec = ClassOf(hWnd);
    if (!rec) return 0;
    switch (nIndex)
    {
    case GCLP_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(rec->menuName);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(rec->hbrBackground);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(rec->hCursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(rec->hIcon);
    case GCLP_HICONSM:
        // A class registered without a small icon shows its large one in
        // small places (menus, tabs, lists); those callers draw it at the
        // small size.
        return reinterpret_cast<ULONG_PTR>(rec->hIconSm ? rec->hIconSm : rec->hIcon);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(rec->hInstance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(rec->cbWndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(rec->cbClsExtra);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(rec->proc);
    case GCL_STYLE:
        return rec->style;
    case GCW_ATOM:
        return rec->atom;
    default:
        return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    winsys::WindowClassRecord* rec = ClassOf(hWnd);
    if (!rec) return 0;
    // Taken through the getter, so for a class without a small icon the old GCLP_HICONSM value is
    // the large icon.
    ULONG_PTR old = GetClassLongPtr(hWnd, nIndex);
    switch (nIndex)
    {
    case GCLP_HBRBACKGROUND:
        rec->hbrBackground = reinterpret_cast<HBRUSH>(dwNewLong);
        break;
    case GCLP_HCURSOR:
        rec->hCursor = reinterpret_cast<HCURSOR>(dwNewLong);
        break;
    case GCLP_HICON:
        rec->hIcon = reinterpret_cast<HICON>(dwNewLong);
        break;
    case GCLP_HICONSM:
        rec->hIconSm = reinterpret_cast<HICON>(dwNewLong);
        break;
    case GCLP_WNDPROC:
        // Changes the class record only; existing windows keep the procedure in their own record,
        // which SetWindowLongPtr changes.
        rec->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GCL_STYLE:
        rec->style = static_cast<UINT>(dwNewLong);
        break;
    // The atom, module, menu name and extra byte counts can be read but not set; nothing changes
    // and the result is 0.
    default:
        return 0;
    }
    return old;
}

DWORD GetClassLong(HWND hWnd, int nIndex)
{
    // The value is cut to a DWORD, so handles and procedures wider than that need GetClassLongPtr.
    return static_cast<DWORD>(GetClassLongPtr(hWnd, nIndex));
}

DWORD SetClassLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return static_cast<DWORD>(SetClassLongPtr(hWnd, nIndex, dwNewLong));
}
