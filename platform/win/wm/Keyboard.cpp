// The key state, key events as messages and the characters keys type.
#include "platform/win/wm/Input.h"

#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"
#include "platform/win/wm/WinStyles.h"
#include "platform/win/wm/WindowAttributes.h"
#include "platform/win/wm/WindowInternal.h"
#include "platform/win/wm/WindowManager.h"

#include <cstring>

namespace
{

BYTE g_keys[256] = {};
// Alt went down and nothing else was pressed since: its release enters the
// menu.
bool g_altAlone = false;

bool Down(UINT vk)
{
    return (g_keys[vk & 0xFF] & 0x80) != 0;
}

UINT SharedKey(UINT vk)
{
    switch (vk)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

// Characters of the keys of the US layout that are not letters, unshifted
// and shifted.
struct KeyChars
{
    UINT vk;
    char plain;
    char shifted;
};

constexpr KeyChars kKeyChars[] = {
    {'0', '0', ')'},           {'1', '1', '!'},          {'2', '2', '@'},
    {'3', '3', '#'},           {'4', '4', '$'},          {'5', '5', '%'},
    {'6', '6', '^'},           {'7', '7', '&'},          {'8', '8', '*'},
    {'9', '9', '('},           {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
    {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
    {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},    {VK_TAB, '\t', '\t'},
    {VK_ESCAPE, 0x1B, 0x1B},
};

} // namespace

namespace winsys
{

bool KeyToChar(UINT vk, UINT& ch)
{
    const bool shift = Down(VK_SHIFT);
    const bool ctrl = Down(VK_CONTROL);
    const bool alt = Down(VK_MENU);
    if (ctrl && alt) return false;
    if (ctrl)
    {
        if (vk >= 'A' && vk <= 'Z')
            ch = vk - 'A' + 1;
        else if (vk == VK_OEM_4)
            ch = 0x1B;
        else if (vk == VK_OEM_5)
            ch = 0x1C;
        else if (vk == VK_OEM_6)
            ch = 0x1D;
        else if (vk == VK_RETURN)
            ch = '\n';
        else if (vk == VK_BACK)
            ch = 0x7F;
        else
            return false;
        return true;
    }
    if (vk >= 'A' && vk <= 'Z')
    {
        const bool upper = shift != ((g_keys[VK_CAPITAL] & 1) != 0);
        ch = upper ? vk : vk - 'A' + 'a';
        return true;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
    {
        ch = '0' + (vk - VK_NUMPAD0);
        return true;
    }
    for (const KeyChars& k : kKeyChars)
    {
        if (k.vk == vk)
        {
            ch = static_cast<unsigned char>(shift ? k.shifted : k.plain);
            return true;
        }
    }
    return false;
}

bool TranslateKeyInput(const RawInput& raw, MSG& msg)
{
    HWND focus = GetFocus();
    HWND target = focus ? focus : GetActiveWindow();
    if (raw.kind == RawKind::Char)
    {
        if (!target) return false;
        msg = MSG{target, WM_CHAR, raw.vk, 1, 0, POINT{}};
        return true;
    }
    const bool down = raw.kind == RawKind::KeyDown;
    const UINT vk = raw.vk & 0xFF;
    const UINT shared = SharedKey(vk);
    const bool wasDown = Down(shared);
    // Alt counts as pressed alone only when it was pressed here and an
    // enabled window takes the press. A key found held when the program got
    // the focus, or a press while the program's window is disabled as it
    // waits for another program, went down there (say for the Alt+F4 that
    // closed it): only its release is left for this program, and that must
    // not open this program's menu bar.
    if (down && !wasDown)
        g_altAlone = shared == VK_MENU && !raw.heldElsewhere && target &&
                     IsWindowEnabled(GetAncestor(target, GA_ROOT));
    else if (!down && !wasDown)
        g_altAlone = false; // the release of a press this program never saw
    if (down)
    {
        if (!Down(vk)) g_keys[vk] ^= 1;
        g_keys[vk] |= 0x80;
        g_keys[shared] |= 0x80;
        if (shared != vk && !wasDown) g_keys[shared] ^= 1;
    }
    else
    {
        g_keys[vk] &= static_cast<BYTE>(~0x80);
        g_keys[shared] &= static_cast<BYTE>(~0x80);
    }
    if (!target) return false;
    const bool alt = Down(VK_MENU);
    const bool sys = !focus || shared == VK_MENU || shared == VK_F10 || (alt && !Down(VK_CONTROL));
    UINT message;
    if (down)
        message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
    else
        message = sys ? WM_SYSKEYUP : WM_KEYUP;
    DWORD flags = 1;
    if (raw.hostText) flags |= static_cast<DWORD>(kKeyHostText);
    if (alt) flags |= 1u << 29;
    if (!down)
        flags |= (1u << 30) | (1u << 31);
    else if (wasDown)
        flags |= 1u << 30;
    msg = MSG{target, message, shared, static_cast<LPARAM>(flags), 0, POINT{}};
    return true;
}

bool MenuKeyPressedAlone()
{
    return g_altAlone;
}

void SetButtonState(UINT vk, bool down)
{
    if (down) g_altAlone = false;
    if (down)
        g_keys[vk] |= 0x80;
    else
        g_keys[vk] &= static_cast<BYTE>(~0x80);
}

void ResetKeyState()
{
    g_altAlone = false;
    std::memset(g_keys, 0, sizeof(g_keys));
}

} // namespace winsys

SHORT GetKeyState(int nVirtKey)
{
    const BYTE state = g_keys[nVirtKey & 0xFF];
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

SHORT GetAsyncKeyState(int vKey)
{
    return GetKeyState(vKey);
}

BOOL GetKeyboardState(BYTE* lpKeyState)
{
    if (!lpKeyState) return FALSE;
    std::memcpy(lpKeyState, g_keys, sizeof(g_keys));
    return TRUE;
}
