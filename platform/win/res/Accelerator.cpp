// Accelerator tables and the translation of keys into commands.
#include "platform/win/res/Accelerator.h"

#include "platform/win/framework/CmdUI.h"
#include "platform/win/framework/Wnd.h"
#include "platform/win/res/Resource.h"
#include "platform/win/wm/HandleSpace.h"
#include "platform/win/wm/Input.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"

#include <map>
#include <vector>

namespace
{

// Keeps accelerator tables by handle and turns key messages into WM_COMMAND. Tables come from a
// caller's array or a resource and share one map; a second map, keyed by resource data, makes
// repeated loads return the same handle. Lookup compares a message with the entries and the
// modifiers held at that moment, and the translators send the command found. The framework variant
// first checks whether a focused edit should keep the key. There is no locking around the shared
// maps.
struct Table
{
    std::vector<ACCEL> entries;
    bool loaded = false; // from a resource: shared, never destroyed
};

std::map<HACCEL, Table>& Tables()
{
    static std::map<HACCEL, Table> tables;
    return tables;
}

// Loaded tables by resource data, so a resource gives one handle.
std::map<const void*, HACCEL>& LoadedTables()
{
    static std::map<const void*, HACCEL> loaded;
    return loaded;
}

// The pointer survives the adding of other tables, since map nodes do not move, but not the
// destruction of its own table.
const Table* FindTable(HACCEL hAccel)
{
    auto it = Tables().find(hAccel);
    return it == Tables().end() ? nullptr : &it->second;
}

HACCEL AddTable(Table table)
{
    const auto h = reinterpret_cast<HACCEL>(winsys::NewHandleValue());
    Tables()[h] = std::move(table);
    return h;
}

bool IsDown(int vk)
{
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    return GetKeyState(vk) < 0;
}

BYTE HeldModifiers()
{
    BYTE f = 0;
    if (IsDown(VK_SHIFT)) f |= FSHIFT;
    if (IsDown(VK_CONTROL)) f |= FCONTROL;
    if (IsDown(VK_MENU)) f |= FALT;
    return f;
}

// The keys an edit uses for the clipboard and undo.
bool IsEditKey(const MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN) return false;
    const BYTE mods = HeldModifiers();
    switch (pMsg->wParam)
    {
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
        // Exact comparison: Ctrl+C counts, Ctrl+Shift+C does not.
        return mods == FCONTROL;
    case VK_INSERT:
        return mods == FSHIFT || mods == FCONTROL;
    case VK_DELETE:
        return mods == FSHIFT;
    default:
        return false;
    }
}

bool WindowWantsEditKey(const MSG* pMsg)
{
    if (!pMsg->hwnd || !IsEditKey(pMsg)) return false;
    // Asks the target window itself; edit controls answer with DLGC_HASSETSEL.
    const LRESULT code =
        ::SendMessage(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    return (code & DLGC_HASSETSEL) != 0;
}

} // namespace

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel)
{
    if (!paccel || cAccel <= 0) return nullptr;
    Table table;
    table.entries.assign(paccel, paccel + cAccel);
    return AddTable(std::move(table));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    auto it = Tables().find(hAccel);
    if (it == Tables().end()) return FALSE;
    // A loaded table stays although TRUE is returned: LoadedTables() would otherwise keep handing
    // out a dead handle.
    if (!it->second.loaded) Tables().erase(it);
    return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName)
{
    HRSRC hRes = FindResource(hInstance, lpTableName, RT_ACCELERATOR);
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, hRes)));
    if (!p) return nullptr;
    auto it = LoadedTables().find(p);
    if (it != LoadedTables().end()) return it->second;

    // Entries of 8 bytes: flags, key, command, padding; 0x80 marks the last.
    Table table;
    table.loaded = true;
    const DWORD nSize = SizeofResource(hInstance, hRes);
    // An incomplete tail is ignored: 20 bytes give entries at 0 and 8 only.
    for (DWORD at = 0; at + 8 <= nSize; at += 8)
    {
        const WORD wFlags = static_cast<WORD>(p[at] | (p[at + 1] << 8));
        ACCEL a;
        // Drops the end mark: flags 0x89 are stored as 0x09, FVIRTKEY with FCONTROL, and end the
        // loop after this entry.
        a.fVirt = static_cast<BYTE>(wFlags & 0x7F);
        a.key = static_cast<WORD>(p[at + 2] | (p[at + 3] << 8));
        a.cmd = static_cast<WORD>(p[at + 4] | (p[at + 5] << 8));
        table.entries.push_back(a);
        if (wFlags & 0x80) break;
    }
    if (table.entries.empty()) return nullptr;
    const HACCEL h = AddTable(std::move(table));
    LoadedTables()[p] = h;
    return h;
}

int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    const Table* pTable = FindTable(hAccelSrc);
    if (!pTable) return 0;
    const int nCount = static_cast<int>(pTable->entries.size());
    if (!lpAccelDst) return nCount;
    // A negative capacity copies nothing; five entries with room for three copy three.
    const int nCopy = std::min(nCount, std::max(cAccelEntries, 0));
    for (int i = 0; i < nCopy; ++i)
        lpAccelDst[i] = pTable->entries[static_cast<size_t>(i)];
    return nCopy;
}

// The first matching entry wins. Zero means no match, so an entry whose command is 0 ends the
// search without effect.
WORD AfxFindAcceleratorCommand(HACCEL hAccTable, const MSG* pMsg)
{
    const Table* pTable = FindTable(hAccTable);
    if (!pTable || !pMsg) return 0;
    const bool bKey = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
    const bool bChar = pMsg->message == WM_CHAR || pMsg->message == WM_SYSCHAR;
    if (!bKey && !bChar) return 0;
    const BYTE held = HeldModifiers();
    for (const ACCEL& a : pTable->entries)
    {
        if (a.key != pMsg->wParam) continue;
        // Modifiers must match exactly, so a Ctrl+S entry ignores Ctrl+Shift+S.
        if (bKey && (a.fVirt & FVIRTKEY) && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == held)
            return a.cmd;
        // Only Alt is compared, because Shift and Ctrl are already reflected in the character.
        if (bChar && !(a.fVirt & FVIRTKEY) && ((a.fVirt & FALT) != 0) == ((held & FALT) != 0))
            return a.cmd;
    }
    return 0;
}

// The 1 in the high word of wParam marks the command as coming from an accelerator. TRUE says it
// was sent, not that a handler acted on it.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    if (!hWnd || !::IsWindow(hWnd)) return FALSE;
    const WORD wCmd = AfxFindAcceleratorCommand(hAccTable, lpMsg);
    if (!wCmd) return FALSE;
    ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(wCmd, 1), 0);
    return TRUE;
}

BOOL AfxTranslateAccelerator(CWnd* pWnd, HACCEL hAccTable, MSG* pMsg)
{
    if (!pWnd || !pWnd->m_hWnd) return FALSE;
    const WORD wCmd = AfxFindAcceleratorCommand(hAccTable, pMsg);
    if (!wCmd) return FALSE;
    // With Ctrl+C bound to a disabled command, FALSE leaves the keystroke to the edit; an enabled
    // command takes precedence.
    if (WindowWantsEditKey(pMsg) && !AfxIsCommandEnabled(pWnd, wCmd, TRUE)) return FALSE;
    return ::TranslateAccelerator(pWnd->m_hWnd, hAccTable, pMsg);
}
