// The window's keys: SDL's key events to the words the BIOS buffers.

#include "host/keyboard.h"

#include <gtest/gtest.h>

namespace host {
namespace {

SDL_Keysym Key(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = sym;
    k.mod = mod;
    return k;
}

TEST(WindowKeys, KeysThatDoNotArriveAsText) {
    struct Case {
        SDL_Keysym key;
        uint16_t word;
    } cases[] = {
        {Key(SDLK_RETURN), 0x1C0D},
        {Key(SDLK_ESCAPE), 0x011B},
        {Key(SDLK_BACKSPACE), 0x0E08},
        {Key(SDLK_TAB), 0x0F09},
        {Key(SDLK_HOME), 0x4700},
        {Key(SDLK_PAGEDOWN), 0x5100},
        {Key(SDLK_DELETE), 0x5300},
        {Key(SDLK_F10), 0x4400},
        {Key(SDLK_F12), 0x8600},
        {Key(SDLK_KP_8), 0x4800},          // Num Lock off
        {Key(SDLK_KP_8, KMOD_NUM), 0},     // Num Lock on: it types 8
        {Key(SDLK_a), 0},                  // typed text
        {Key(SDLK_c, KMOD_LCTRL), 0x2E63}, // the machine makes it Ctrl+C
        {Key(SDLK_x, KMOD_LALT), 0x2D78},  //
        {Key(SDLK_SPACE, KMOD_LCTRL), 0},  //
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyWordOf(c.key), c.word) << SDL_GetKeyName(c.key.sym);
}

TEST(WindowKeys, ShiftFlagsAndTypedText) {
    EXPECT_EQ(ShiftFlagsOf(KMOD_LSHIFT | KMOD_RCTRL | KMOD_NUM), 2 | 4 | 32);
    EXPECT_EQ(ShiftFlagsOf(KMOD_RSHIFT | KMOD_LALT | KMOD_CAPS | KMOD_SCROLL), 1 | 8 | 64 | 16);
    EXPECT_EQ(TextToCp437("A é ü ░ €"), "A \x82 \x81 \xB0 ");
}

} // namespace
} // namespace host
