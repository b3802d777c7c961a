#pragma once
// The window's keys as the BIOS keyboard gives them.

#include <SDL.h>
#include <cstdint>
#include <string>

namespace host {

// The word (scan << 8 | character, without Shift, Ctrl or Alt) of a key that
// does not arrive as typed text: Enter, Esc, Backspace, Tab, the cursor and
// editing keys, F1 to F12, and letters and digits while Ctrl or Alt is held
// (the machine applies those). 0 for every other key.
uint16_t KeyWordOf(const SDL_Keysym& key);

// The shift flags of bioskey(2) for SDL's modifier state (the insert state
// is the machine's own).
uint16_t ShiftFlagsOf(uint16_t sdl_modifiers);

// Typed text as code page 437 bytes; characters the code page lacks are left out.
std::string TextToCp437(const char* utf8);

} // namespace host
