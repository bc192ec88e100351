// Window values, text and the enabled state.
#include "platform/win/wm/WindowAttributes.h"

#include "platform/win/wm/Input.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <cstring>

namespace
{

// Reads and writes the values in a window's record, and sends messages where the window procedure
// has a say: style changes, text and enabling. Built-in values have their own index cases; other
// indexes are byte offsets into the extra bytes, and this check keeps such an access inside them.
// A sent message can run code that destroys the window, so a record pointer must be looked up
// again after SendMessage before it is used.
bool ExtraRange(const winsys::WindowRecord& rec, int offset, size_t size)
{
    return offset >= 0 && static_cast<size_t>(offset) + size <= rec.extra.size();
}

// The caller must have checked hWnd, since the first lookup is used without a test.
// SetWindowLongPtr does so.
LONG_PTR SetStyle(HWND hWnd, int nIndex, DWORD newStyle)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    DWORD& field = nIndex == GWL_STYLE ? rec->style : rec->exStyle;
    STYLESTRUCT ss{field, newStyle};
    SendMessage(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    if (!(rec = winsys::Lookup(hWnd))) return 0;
    // The record is bound afresh, and the old style read again, because the WM_STYLECHANGING
    // handler may itself have changed the style.
    DWORD& target = nIndex == GWL_STYLE ? rec->style : rec->exStyle;
    const DWORD old = target;
    ss.styleOld = old;
    // Stores the value from the structure, not newStyle, so a WM_STYLECHANGING handler can alter
    // or refuse the change by editing styleNew.
    target = ss.styleNew;
    SendMessage(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG_PTR>(old);
}

} // namespace

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return 0;
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(rec->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(rec->hInstance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((rec->style & WS_CHILD) ? rec->parent : rec->owner);
    case GWLP_ID:
        return rec->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(rec->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(rec->exStyle);
    case GWLP_USERDATA:
        return rec->userData;
    default:
        if (ExtraRange(*rec, nIndex, sizeof(LONG_PTR)))
        {
            // Copied with memcpy because the offset need not be aligned for a LONG_PTR.
            LONG_PTR value;
            std::memcpy(&value, rec->extra.data() + nIndex, sizeof(value));
            return value;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return 0;
    LONG_PTR old = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex)
    {
    case GWLP_WNDPROC:
        rec->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GWLP_HINSTANCE:
        rec->hInstance = reinterpret_cast<HINSTANCE>(dwNewLong);
        break;
    case GWLP_HWNDPARENT:
        // The owner is stored as the root of the given window, so passing a nested child makes its
        // top-level window the owner.
        if (!(rec->style & WS_CHILD))
            rec->owner =
                dwNewLong ? GetAncestor(reinterpret_cast<HWND>(dwNewLong), GA_ROOT) : nullptr;
        break;
    case GWLP_ID:
        rec->id = dwNewLong;
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // Returns directly, as SetStyle reports the style it found after the first message, which
        // may differ from the old value read above.
        return SetStyle(hWnd, nIndex, static_cast<DWORD>(dwNewLong));
    case GWLP_USERDATA:
        rec->userData = dwNewLong;
        break;
    default:
        if (!ExtraRange(*rec, nIndex, sizeof(LONG_PTR))) return 0;
        std::memcpy(rec->extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        break;
    }
    return old;
}

LONG GetWindowLong(HWND hWnd, int nIndex)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    // Byte offsets are handled here at LONG size. With a 4-byte LONG, an 8-byte LONG_PTR and 4
    // extra bytes, offset 0 is valid here but would fail the range check in GetWindowLongPtr.
    if (rec && nIndex >= 0)
    {
        if (!ExtraRange(*rec, nIndex, sizeof(LONG))) return 0;
        LONG value;
        std::memcpy(&value, rec->extra.data() + nIndex, sizeof(value));
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex));
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (rec && nIndex >= 0)
    {
        if (!ExtraRange(*rec, nIndex, sizeof(LONG))) return 0;
        LONG old;
        std::memcpy(&old, rec->extra.data() + nIndex, sizeof(old));
        // Writes only sizeof(LONG) bytes, so a neighbouring value stored right behind stays
        // intact.
        std::memcpy(rec->extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return old;
    }
    // Styles are bit sets: keep them unsigned on the way through.
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
        return static_cast<LONG>(
            SetWindowLongPtr(hWnd, nIndex, static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))));
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
}

BOOL SetWindowText(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd)) return FALSE;
    return SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0 || !IsWindow(hWnd)) return 0;
    // The buffer holds an empty string even if the window procedure writes nothing.
    lpString[0] = '\0';
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd)
{
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return FALSE;
    const BOOL wasDisabled = (rec->style & WS_DISABLED) ? TRUE : FALSE;
    if (bEnable && wasDisabled)
    {
        rec->style &= ~WS_DISABLED;
        SendMessage(hWnd, WM_ENABLE, TRUE, 0);
    }
    else if (!bEnable && !wasDisabled)
    {
        // Sent while the window still counts as enabled; the handler may destroy it, hence the new
        // lookup.
        SendMessage(hWnd, WM_CANCELMODE, 0, 0);
        if (!(rec = winsys::Lookup(hWnd))) return wasDisabled;
        rec->style |= WS_DISABLED;
        HWND focus = GetFocus();
        // The focus leaves after the disabled bit is set and before WM_ENABLE goes out, so that
        // handler sees both changes done.
        if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(nullptr);
        SendMessage(hWnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    // Tests the window's own bit only; a disabled parent does not count.
    return rec && !(rec->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    winsys::WindowRecord* rec = winsys::Lookup(hWnd);
    if (!rec) return FALSE;
    // Climbs by parent, not by owner, and ends when a parent handle finds no record.
    for (; rec; rec = winsys::Lookup(rec->parent))
        if (!(rec->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}
