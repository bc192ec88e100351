// Desktop keys as virtual keys.
#include "platform/host/sdl/SdlKeys.h"

#include "platform/win/wm/WinKeys.h"

namespace
{

// Turns a key reported by SDL into a virtual key code, preferring what the layout types and
// falling back to the key's place. VirtualKeyFromSdl computes runs of letters, digits and function
// keys, settles the keypad by Num Lock, then searches the keycode table before the scancode table.
// The first match wins, so the order of the tests is part of the result.
struct KeyPair
{
    SDL_Keycode sdl;
    UINT vk;
};

constexpr KeyPair kByKeycode[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_HOME, VK_HOME},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_END, VK_END},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_UP, VK_UP},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_MENU, VK_APPS},
    {SDLK_LCTRL, VK_LCONTROL},
    {SDLK_LSHIFT, VK_LSHIFT},
    {SDLK_LALT, VK_LMENU},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RCTRL, VK_RCONTROL},
    {SDLK_RSHIFT, VK_RSHIFT},
    {SDLK_RALT, VK_RMENU},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_HELP, VK_HELP},
};

// Keys whose character depends on the layout, by their place.
struct ScanPair
{
    SDL_Scancode scan;
    UINT vk;
};

// Reached only when the keycode matched nothing. A key in the semicolon place that types a Latin
// letter has already returned that letter; one that types an accented letter ends here as
// VK_OEM_1.
constexpr ScanPair kByPlace[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},   {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},   {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD}, {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},       {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},   {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},  {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
};

// The keypad's keys 0-9 and '.' without Num Lock.
constexpr UINT kKeypadMoves[] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                 VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};

} // namespace

UINT VirtualKeyFromSdl(const SDL_Keysym& key)
{
    const SDL_Keycode code = key.sym;
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<UINT>('A' + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<UINT>('0' + (code - SDLK_0));
    // SDL's codes for F12 and F13 are not adjacent, so the function keys need two ranges although
    // the virtual keys run on without a gap.
    if (code >= SDLK_F1 && code <= SDLK_F12) return VK_F1 + static_cast<UINT>(code - SDLK_F1);
    if (code >= SDLK_F13 && code <= SDLK_F24) return VK_F13 + static_cast<UINT>(code - SDLK_F13);

    const bool numLock = (key.mod & KMOD_NUM) != 0;
    // SDL numbers the keypad 1 to 9 and then 0, so 0 is tested apart. Key 7 gives digit 7:
    // VK_NUMPAD7 with Num Lock, otherwise kKeypadMoves[7], VK_HOME.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    {
        const int digit = 1 + static_cast<int>(code - SDLK_KP_1);
        return numLock ? VK_NUMPAD0 + static_cast<UINT>(digit) : kKeypadMoves[digit];
    }
    if (code == SDLK_KP_0) return numLock ? VK_NUMPAD0 : kKeypadMoves[0];
    if (code == SDLK_KP_PERIOD) return numLock ? VK_DECIMAL : VK_DELETE;

    for (const KeyPair& k : kByKeycode)
        if (k.sdl == code) return k.vk;
    for (const ScanPair& k : kByPlace)
        if (k.scan == key.scancode) return k.vk;

    // Letters and digits of other scripts: the key's place on the keyboard.
    const SDL_Scancode scan = key.scancode;
    // On a Cyrillic layout the key in the A place types no Latin letter and still yields 'A',
    // which keeps shortcuts working.
    if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z)
        return static_cast<UINT>('A' + (scan - SDL_SCANCODE_A));
    // Scancodes also place 0 after 9, hence the separate test below.
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9)
        return static_cast<UINT>('1' + (scan - SDL_SCANCODE_1));
    if (scan == SDL_SCANCODE_0) return '0';
    return 0;
}
