/*
 * Turns characters and key names into BIOS key words, and a plain word into the one its key gives
 * with Shift, Ctrl or Alt held. Everything is worked out from constant tables and the arguments,
 * with no state kept, so any thread may call it without the machine's lock. A word is built in two
 * steps: CharacterKeyWord or NamedKeyWord gives the plain key, and ModifiedKeyWord later applies
 * the shift flags.
 */
#include "platform/machine/keys.h"

#include "platform/base/text.h"

#include <cctype>
#include <string>

namespace machine {
namespace {

// The rows of a US keyboard: the first scan code of the row, its characters
// without and with Shift.
struct KeyRow {
    // Scan codes rise by one along a row, so a character's index gives its key: 'E' is at index 2
    // of the row from 0x10, which makes 0x1245. Both strings must be equally long, as the search
    // stops at the end of the plain one.
    uint8_t first_scan;
    const char* plain;
    const char* shifted;
};
constexpr KeyRow kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

struct NamedKey {
    const char* name;
    uint16_t word;
};
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", 0x1C0D}, {"ESC", 0x011B},  {"BACKSPACE", 0x0E08}, {"TAB", 0x0F09},
    {"SPACE", 0x3920}, {"UP", 0x4800},   {"DOWN", 0x5000},      {"LEFT", 0x4B00},
    {"RIGHT", 0x4D00}, {"HOME", 0x4700}, {"END", 0x4F00},       {"PGUP", 0x4900},
    {"PGDN", 0x5100},  {"INS", 0x5200},  {"DEL", 0x5300},       {"F1", 0x3B00},
    {"F2", 0x3C00},    {"F3", 0x3D00},   {"F4", 0x3E00},        {"F5", 0x3F00},
    {"F6", 0x4000},    {"F7", 0x4100},   {"F8", 0x4200},        {"F9", 0x4300},
    {"F10", 0x4400},   {"F11", 0x8500},  {"F12", 0x8600},
};

// Extended keys with Ctrl held: plain scan code -> Ctrl scan code.
struct CtrlKey {
    uint8_t plain, ctrl;
};
constexpr CtrlKey kCtrlKeys[] = {
    {0x4B, 0x73}, {0x4D, 0x74}, {0x4F, 0x75}, {0x51, 0x76}, {0x47, 0x77},
    {0x49, 0x84}, {0x48, 0x8D}, {0x50, 0x91}, {0x52, 0x92}, {0x53, 0x93},
};

// Takes only the scan codes of F1 to F12. Alt goes before Ctrl and Ctrl before Shift: Shift and F3
// give 0x54 + 2, so 0x5600.
uint16_t FunctionKey(uint8_t scan, bool shift, bool ctrl, bool alt) {
    if (scan >= 0x3B && scan <= 0x44) { // F1 to F10
        int i = scan - 0x3B;
        return static_cast<uint16_t>((alt     ? 0x68 + i
                                      : ctrl  ? 0x5E + i
                                      : shift ? 0x54 + i
                                              : scan)
                                     << 8);
    }
    int i = scan - 0x85; // F11, F12
    return static_cast<uint16_t>((alt ? 0x8B + i : ctrl ? 0x89 + i : shift ? 0x87 + i : scan) << 8);
}

} // namespace

uint16_t CharacterKeyWord(uint8_t ch) {
    // These have keys of their own and must be caught before the Ctrl rule below, which would make
    // 8 the word of Ctrl and H.
    switch (ch) {
    case 8:
        return 0x0E08;
    case 9:
        return 0x0F09;
    case 13:
        return 0x1C0D;
    case 27:
        return 0x011B;
    default:
        break;
    }
    // Borrows the scan code of the letter: 3 looks up 'c', 0x2E63, and becomes 0x2E03.
    if (ch >= 1 && ch <= 26) // control characters come from Ctrl and a letter
        return static_cast<uint16_t>(
            (CharacterKeyWord(static_cast<uint8_t>('a' + ch - 1)) & 0xFF00) | ch);
    for (const KeyRow& row : kRows)
        for (int i = 0; row.plain[i]; ++i)
            if (row.plain[i] == ch || row.shifted[i] == ch)
                return static_cast<uint16_t>((row.first_scan + i) << 8 | ch);
    return ch;
}

uint16_t NamedKeyWord(std::string_view name) {
    for (const NamedKey& key : kNamedKeys)
        if (base::SameIgnoringCase(name, key.name))
            return key.word;
    return 0;
}

std::string_view NamedKeyName(uint16_t word) {
    for (const NamedKey& key : kNamedKeys)
        if (key.word == word)
            return key.name;
    return {};
}

uint16_t ModifiedKeyWord(uint16_t word, uint16_t shift_flags) {
    uint8_t scan = static_cast<uint8_t>(word >> 8);
    uint8_t ch = static_cast<uint8_t>(word & 0xFF);
    bool shift = shift_flags & 3, ctrl = shift_flags & 4, alt = shift_flags & 8;
    if (ch == 0) {
        if ((scan >= 0x3B && scan <= 0x44) || scan == 0x85 || scan == 0x86)
            return FunctionKey(scan, shift, ctrl, alt);
        // With Shift or Alt alone the cursor keys keep their plain word.
        if (ctrl)
            for (const CtrlKey& key : kCtrlKeys)
                if (key.plain == scan)
                    return static_cast<uint16_t>(key.ctrl << 8);
        return word;
    }
    bool letter = std::isalpha(ch) && scan != 0;
    // Tested before Ctrl, so Alt wins when both are held. 'a', 0x1E61, becomes 0x1E00.
    if (alt) {
        if (letter)
            return static_cast<uint16_t>(scan << 8);
        // The digits run on from 0x78: '1' gives 0x7800 and '9' 0x8000, with '0' following at
        // 0x8100.
        if (ch >= '1' && ch <= '9')
            return static_cast<uint16_t>((0x78 + ch - '1') << 8);
        if (ch == '0')
            return 0x8100;
        return word;
    }
    if (ctrl) {
        // The letter's place in the alphabet: 'c' becomes 'C', 0x43, less 0x40 is 3.
        if (letter)
            return static_cast<uint16_t>(scan << 8 |
                                         (base::UpperChar(static_cast<char>(ch)) - '@'));
        if (word == 0x1C0D)
            return 0x1C0A;
        if (word == 0x0E08)
            return 0x0E7F;
        return word;
    }
    // Only Tab changes here, because other characters already arrive in their shifted form.
    if (shift && word == 0x0F09)
        return 0x0F00;
    return word;
}

} // namespace machine
