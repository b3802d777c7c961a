#pragma once
// The menu bar: titles and items from the menu file, the bar, the drop-down
// menus with their highlight, greyed items and tick marks, and the (menu,
// item) position the user chose.

#include "platform/formats/menu_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace desktop {

inline constexpr int kMaxMenus = formats::kMaxMenus;
inline constexpr int kMaxItems = formats::kMaxMenuItems;

struct MenuBar {
    int menuCount = 0;
    std::array<std::string, kMaxMenus> titles;
    std::array<int, kMaxMenus> itemCount{};
    std::array<std::array<std::string, kMaxItems>, kMaxMenus> items;
    uint8_t enabled[kMaxMenus][kMaxItems] = {};
    uint8_t ticked[kMaxMenus][kMaxItems] = {};
    bool MenuLoaded = false;
    int MenuTop = 0;
    int MenuBottom = 0;
    int MenuLeft = 0;
    int MenuRight = 0;
    int MenuBack = 15;
    int MenuInk = 0;
    int MenuShadow = 7;
    // The title whose drop-down Esc closed, or -1: resting on it does not
    // open it again until the pointer leaves it or presses on it.
    int dismissed = -1;
};

// The menu file's titles and items; false when the file cannot be opened.
// A file that ends early keeps what was complete; menus past 16, items past
// 32 and text past 127 characters are read and dropped.
bool MenuFileRead(std::string_view file, MenuBar& bar);

int MenuLoad(std::string_view file, int top);
void MenuDrawBar();
void MenuFree();
// Follows the pointer over the bar. Nonzero when a drop-down was opened; then
// *menu is set and *item is the chosen item or negative for none.
int MenuPoll(int* menu, int* item);
// Opens the drop-down whose title begins at x; the chosen item, -1 or -2.
int MenuDropDown(int menu, int x);
void MenuDrawDrop(int x1, int y1, int x2, int y2, int menu);
int MenuTrack(int x1, int y1, int x2, int titleWidth, int menu);

} // namespace desktop
