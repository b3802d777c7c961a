#pragma once
// The menu bar's drawing pieces, shared by the pointer's tracking and the
// keyboard's (menu_keys.cpp); no other part uses them.

#include <cstdint>
#include <vector>

namespace desktop {

void MenuFont();
int RowHeight(); // of the bar and of every drop-down row

// A saved screen area; its left edge clipped to 0 and its right edge to
// `right_limit`.
struct Saved {
    int x = 0, y = 0;
    std::vector<uint8_t> image;
};
Saved SaveArea(int x1, int y1, int x2, int y2, int right_limit);
void PutArea(const Saved& s, int operation);

// Where the title of `menu` begins on the bar.
int MenuTitleLeft(int menu);

// An open drop-down: its box, the inverted title and what both cover.
struct OpenDrop {
    int x1 = 0, y1 = 0, x2 = 0;
    int title_width = 0;
    Saved title, under;
};
OpenDrop DropOpen(int menu, int x);
void DropClose(const OpenDrop& d);

// The choosing letters, underlined (on) or not, while Alt is held: the first
// letter of every title, and of every item that can be chosen in the open
// drop-down. Drawn over the bar's own colours, so that `on` false leaves
// what the bar showed without them; the inverted title and row (-1: none)
// take the inverted colours.
void TitleLetterMarks(bool on, int inverted_title);
void ItemLetterMarks(const OpenDrop& d, int menu, bool on, int inverted_row);

} // namespace desktop
