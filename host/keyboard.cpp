/*
 * Translates SDL key events, modifier bits and typed text into BIOS key words, shift flags and
 * code page 437 bytes. The public functions keep no state and read only constant tables. A key
 * reaches the machine either as a word or as text: KeyWordOf returns 0 for the keys it leaves to
 * typed text, and TextToCp437 converts that text.
 */
#include "host/keyboard.h"

#include "platform/machine/keys.h"
#include "platform/machine/session.h"
#include "tools/fonts/cp437.h"

namespace host {
namespace {

struct SpecialKey {
    SDL_Keycode key;
    uint16_t word;
};
// KeyWordOf searches this table first and ignores the modifiers for it. In 0x1C0D the scan code is
// 0x1C and the character 0x0D; a low byte of 0 means the key has no character.
constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_RETURN, 0x1C0D},    {SDLK_KP_ENTER, 0x1C0D}, {SDLK_ESCAPE, 0x011B},
    {SDLK_BACKSPACE, 0x0E08}, {SDLK_TAB, 0x0F09},      {SDLK_HOME, 0x4700},
    {SDLK_UP, 0x4800},        {SDLK_PAGEUP, 0x4900},   {SDLK_LEFT, 0x4B00},
    {SDLK_RIGHT, 0x4D00},     {SDLK_END, 0x4F00},      {SDLK_DOWN, 0x5000},
    {SDLK_PAGEDOWN, 0x5100},  {SDLK_INSERT, 0x5200},   {SDLK_DELETE, 0x5300},
    {SDLK_F1, 0x3B00},        {SDLK_F2, 0x3C00},       {SDLK_F3, 0x3D00},
    {SDLK_F4, 0x3E00},        {SDLK_F5, 0x3F00},       {SDLK_F6, 0x4000},
    {SDLK_F7, 0x4100},        {SDLK_F8, 0x4200},       {SDLK_F9, 0x4300},
    {SDLK_F10, 0x4400},       {SDLK_F11, 0x8500},      {SDLK_F12, 0x8600},
};

// The keypad's cursor keys while Num Lock is off.
constexpr SpecialKey kKeypadKeys[] = {
    {SDLK_KP_7, 0x4700}, {SDLK_KP_8, 0x4800},      {SDLK_KP_9, 0x4900}, {SDLK_KP_4, 0x4B00},
    {SDLK_KP_6, 0x4D00}, {SDLK_KP_1, 0x4F00},      {SDLK_KP_2, 0x5000}, {SDLK_KP_3, 0x5100},
    {SDLK_KP_0, 0x5200}, {SDLK_KP_PERIOD, 0x5300},
};

// Moves p past one sequence; the caller must not pass it the terminating zero. The bytes C3 A9
// give 3 << 6 | 0x29 = 0xE9.
uint32_t NextCodePoint(const unsigned char*& p) {
    uint32_t c = *p++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
    // Stopping at the first byte that is not a continuation keeps p from running past the
    // terminator when a sequence is cut short; the result is then 0xFFFD.
    for (; more > 0 && (*p & 0xC0) == 0x80; --more)
        c = c << 6 | (*p++ & 0x3F);
    return more == 0 ? c : 0xFFFD;
}

} // namespace

uint16_t KeyWordOf(const SDL_Keysym& key) {
    for (const SpecialKey& k : kSpecialKeys)
        if (k.key == key.sym)
            return k.word;
    // With Num Lock on, these keys fall through to 0, because their keycodes also lie outside the
    // digit range below.
    if (!(key.mod & KMOD_NUM))
        for (const SpecialKey& k : kKeypadKeys)
            if (k.key == key.sym)
                return k.word;
    bool letter = key.sym >= SDLK_a && key.sym <= SDLK_z;
    bool digit = key.sym >= SDLK_0 && key.sym <= SDLK_9;
    // SDL's keycodes for letters and digits are their ASCII values, lower case for letters, so the
    // cast loses nothing.
    if ((key.mod & (KMOD_CTRL | KMOD_ALT)) && (letter || digit))
        return machine::CharacterKeyWord(static_cast<uint8_t>(key.sym));
    return 0;
}

uint16_t ShiftFlagsOf(uint16_t m) {
    uint16_t flags = 0;
    if (m & KMOD_RSHIFT)
        flags |= machine::kShiftRight;
    if (m & KMOD_LSHIFT)
        flags |= machine::kShiftLeft;
    // KMOD_CTRL and KMOD_ALT cover both sides, so either key sets the flag; only Shift is told
    // apart by side.
    if (m & KMOD_CTRL)
        flags |= machine::kCtrl;
    if (m & KMOD_ALT)
        flags |= machine::kAlt;
    if (m & KMOD_SCROLL)
        flags |= machine::kScrollLock;
    if (m & KMOD_NUM)
        flags |= machine::kNumLock;
    if (m & KMOD_CAPS)
        flags |= machine::kCapsLock;
    return flags;
}

std::string TextToCp437(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        uint32_t c = NextCodePoint(p);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        // The search starts at 0x80, so control characters are dropped like any character without
        // a match.
        for (int code = 0x80; code < 0x100; ++code)
            if (fonts::kCp437ToUnicode[code] == c) {
                out += static_cast<char>(code);
                break;
            }
    }
    return out;
}

} // namespace host
