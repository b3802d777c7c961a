#pragma once
// The menu bar from the keyboard: F10, or Alt pressed and released alone,
// highlights the first title; Alt and a title's first letter opens that menu.

#include <cstdint>

namespace desktop {

inline constexpr int kScanF10 = 0x44;
inline constexpr int kScanAltF4 = 0x6B;
inline constexpr int kAltFlag = 8; // of bioskey(2)

// Follows the keys over the bar, starting on `menu` (opened when `open`).
// 1 with *chosen_menu and *chosen_item set when an item was chosen; 0 when
// the user left the bar (Esc, F10, Alt, or a mouse press, which is left for
// the pointer's tracking).
//
//   where      key                    effect
//   bar        Left / Right           the highlight moves to the next title (wrapping)
//   bar        Enter / Down           opens the highlighted menu
//   bar        a letter, Alt+letter   opens the menu whose title starts with it
//   bar        Esc, F10, Alt alone    leaves the bar
//   drop-down  Up / Down              the highlight moves over enabled items
//                                     (separators and greyed items are skipped)
//   drop-down  Left / Right           closes it and opens the next menu
//   drop-down  Enter                  chooses the highlighted item
//   drop-down  Esc                    closes it; the title stays highlighted
//   drop-down  F10, Alt alone         leaves the bar
int MenuKeyboard(int menu, bool open, int* chosen_menu, int* chosen_item);

// The menu whose title starts with `letter` (ignoring case), or -1.
int MenuWithLetter(char letter);
// The letter of an Alt+letter key's scan code, or 0.
char AltLetter(int scan);

// Sees Alt pressed and released with no other key, Ctrl or Shift between:
// any key pressed while Alt is down (machine::KeyPresses changed, also for
// the keys the host keeps, such as Alt+Enter) makes it a chord. Update it
// with every poll of the shift flags; true once, at such a release.
struct AltTap {
    bool down = false;
    bool spoiled = false;
    uint32_t presses = 0; // the key count when last updated
    bool Update(int shift_flags, uint32_t key_presses);
};

// The main loop's marks of the titles' choosing letters: shown while Alt is
// held, off otherwise; drawn only when that changes.
void MenuTitleMarks(bool on);

// Reads a choice from the keyboard and runs its command, as a click on the
// same item would; the desktop's main loop calls it for F10, Alt+letter and
// an Alt tap.
void MenuKeyboardDispatch(int menu, bool open);

} // namespace desktop
