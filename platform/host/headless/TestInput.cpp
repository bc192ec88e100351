// Loop and input helpers for tests.
#include "platform/host/headless/TestInput.h"

#include "platform/win/wm/Coordinates.h"
#include "platform/win/wm/DropFiles.h"
#include "platform/win/wm/MessageQueue.h"
#include "platform/win/wm/WinKeys.h"
#include "platform/win/wm/WinMessages.h"

#include <cstring>

namespace
{

// Stays -1 until RunUntilIdle meets a WM_QUIT, and then keeps the last code, as nothing resets it.
int g_quitCode = -1;

struct CharKey
{
    char ch;
    UINT vk;
    bool shift;
};

// Letters and digits are missing because KeyForChar computes them. Both line-end characters map to
// Enter, so "\r\n" presses it twice.
constexpr CharKey kCharKeys[] = {
    {' ', VK_SPACE, false},     {')', '0', true},
    {'!', '1', true},           {'@', '2', true},
    {'#', '3', true},           {'$', '4', true},
    {'%', '5', true},           {'^', '6', true},
    {'&', '7', true},           {'*', '8', true},
    {'(', '9', true},           {';', VK_OEM_1, false},
    {':', VK_OEM_1, true},      {'=', VK_OEM_PLUS, false},
    {'+', VK_OEM_PLUS, true},   {',', VK_OEM_COMMA, false},
    {'<', VK_OEM_COMMA, true},  {'-', VK_OEM_MINUS, false},
    {'_', VK_OEM_MINUS, true},  {'.', VK_OEM_PERIOD, false},
    {'>', VK_OEM_PERIOD, true}, {'/', VK_OEM_2, false},
    {'?', VK_OEM_2, true},      {'`', VK_OEM_3, false},
    {'~', VK_OEM_3, true},      {'[', VK_OEM_4, false},
    {'{', VK_OEM_4, true},      {'\\', VK_OEM_5, false},
    {'|', VK_OEM_5, true},      {']', VK_OEM_6, false},
    {'}', VK_OEM_6, true},      {'\'', VK_OEM_7, false},
    {'"', VK_OEM_7, true},      {'\r', VK_RETURN, false},
    {'\n', VK_RETURN, false},   {'\t', VK_TAB, false},
};

// Key codes of letters and digits equal their upper-case ASCII codes: 'a' is 97 - 97 + 65 = 65,
// the code of 'A', without Shift. On false, vk and shift are left as they were.
bool KeyForChar(UINT cp, UINT& vk, bool& shift)
{
    if (cp >= 'a' && cp <= 'z')
    {
        vk = cp - 'a' + 'A';
        shift = false;
        return true;
    }
    if (cp >= 'A' && cp <= 'Z')
    {
        vk = cp;
        shift = true;
        return true;
    }
    if (cp >= '0' && cp <= '9')
    {
        vk = cp;
        shift = false;
        return true;
    }
    for (const CharKey& k : kCharKeys)
    {
        if (static_cast<UINT>(static_cast<unsigned char>(k.ch)) == cp)
        {
            vk = k.vk;
            shift = k.shift;
            return true;
        }
    }
    return false;
}

// Decodes one UTF-8 character; invalid bytes come out one by one as U+FFFD.
UINT NextCodePoint(const unsigned char*& p)
{
    const unsigned char c = *p++;
    // The leading bits tell how many bytes follow: 110 one, 1110 two, 11110 three. Anything else
    // above 0x7F cannot start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the value bits of the first byte. E4 B8 80 gives 4, then 0x138, then 0x4E00.
    UINT cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i)
    {
        // The byte that does not fit is not consumed, so the next call starts with it. The closing
        // zero fails this test too, which keeps a cut-off character from reading past the end.
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

} // namespace

// Returns the number of messages dispatched. The limit ends the loop when handlers keep posting
// new ones.
int RunUntilIdle(int maxMessages)
{
    MSG msg;
    int count = 0;
    while (count < maxMessages && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // The quit message is taken off the queue and recorded, but neither dispatched nor
        // counted; messages behind it wait for the next call.
        if (msg.message == WM_QUIT)
        {
            g_quitCode = static_cast<int>(msg.wParam);
            break;
        }
        // Must come before the dispatch: it makes the character messages out of key presses.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

int QuitCode()
{
    return g_quitCode;
}

POINT ClientToScreenPoint(HWND hWnd, POINT client)
{
    ClientToScreen(hWnd, &client);
    return client;
}

// The input helpers from here on do not run the message loop; a test calls RunUntilIdle itself to
// have queued messages handled.
void MouseMove(POINT screen)
{
    InjectMouseMove(screen);
}

void MouseDown(POINT screen, MouseButton button)
{
    InjectMouseButton(button, ButtonAction::Down, screen);
}

void MouseUp(POINT screen, MouseButton button)
{
    InjectMouseButton(button, ButtonAction::Up, screen);
}

void Click(POINT screen, MouseButton button)
{
    // The pointer moves first, so the window sees it arrive before the button goes down.
    MouseMove(screen);
    MouseDown(screen, button);
    MouseUp(screen, button);
}

void ClickClient(HWND hWnd, POINT client, MouseButton button)
{
    Click(ClientToScreenPoint(hWnd, client), button);
}

void Wheel(POINT screen, int delta)
{
    InjectMouseWheel(delta, screen);
}

void DropFiles(POINT screen, const std::vector<std::string>& files)
{
    InjectDropFiles(screen, files);
}

void PressKey(UINT vk, UINT modifiers)
{
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, KeyAction::Down);
    if (modifiers & ModAlt) InjectKey(VK_MENU, KeyAction::Down);
    if (modifiers & ModShift) InjectKey(VK_SHIFT, KeyAction::Down);
    InjectKey(vk, KeyAction::Down);
    InjectKey(vk, KeyAction::Up);
    // Modifiers are released in the reverse order of their pressing, after the key, so they are
    // held for the whole stroke.
    if (modifiers & ModShift) InjectKey(VK_SHIFT, KeyAction::Up);
    if (modifiers & ModAlt) InjectKey(VK_MENU, KeyAction::Up);
    if (modifiers & ModCtrl) InjectKey(VK_CONTROL, KeyAction::Up);
}

void TypeText(const char* pszUtf8)
{
    if (!pszUtf8) return;
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
    while (*p)
    {
        const UINT cp = NextCodePoint(p);
        UINT vk = 0;
        bool shift = false;
        // A character with a key is typed as a key stroke. Others, such as Chinese ones or the
        // U+FFFD of invalid bytes, go in as characters without any key.
        if (KeyForChar(cp, vk, shift))
            PressKey(vk, shift ? ModShift : ModNone);
        else
            InjectChar(cp);
    }
}
