#pragma once
// Key words as the BIOS keyboard buffer holds them: scan code << 8 | character,
// character 0 for the extended keys. Shared by the scripts and the window.

#include <cstdint>
#include <string_view>

namespace machine {

// The word of the key that types `ch` on a US keyboard; scan code 0 for
// characters that no key gives (the upper half of code page 437).
uint16_t CharacterKeyWord(uint8_t ch);
// The word of a key by its script name (ENTER, ESC, BACKSPACE, TAB, SPACE, UP,
// DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL, F1 to F12; any case), or
// 0 when there is no such name.
uint16_t NamedKeyWord(std::string_view name);
// The script name of a named key's word (the upper-case name NamedKeyWord
// takes), or empty for a word that is not one of them.
std::string_view NamedKeyName(uint16_t word);
// What the key of `word` gives while Shift, Ctrl or Alt are held, with the
// shift flags of bioskey(2): Ctrl and a letter give its control character,
// Alt and a letter or digit an extended code, the function keys, Tab and the
// cursor keys their shifted codes.
uint16_t ModifiedKeyWord(uint16_t word, uint16_t shift_flags);

} // namespace machine
