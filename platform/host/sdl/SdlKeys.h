// Desktop keys as the window system's virtual keys.
#pragma once

#include "platform/base/Types.h"

#include <SDL.h>

// The virtual key of a key the desktop reports: letters and digits by what
// the layout types (the position when that is no Latin letter), keys that
// type punctuation by their place on the US keyboard, the keypad's digits
// as movement keys while Num Lock is off. 0 for a key without one.
UINT VirtualKeyFromSdl(const SDL_Keysym& key);
