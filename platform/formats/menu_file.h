#pragma once
// The menu file (KARVEL.MNU): menu titles and their items. The desktop knows
// commands only by (menu, item) position, so the positions are what matters.
// Little-endian:
//   n (16-bit), then n titles, each ended by ";"
//   for each menu: its item count (16-bit), then the items, each ended by ";"
// A separator is an item beginning with "-". The build's compiler and checker
// and the desktop's loader all read and write it through these functions.

#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

inline constexpr int kMaxMenus = 16;
inline constexpr int kMaxMenuItems = 32;
inline constexpr size_t kMaxMenuText = 127;

struct Menu {
    std::string title;
    std::vector<std::string> items; // a separator is an item beginning with "-"
    bool operator==(const Menu&) const = default;
};

struct MenuFile {
    std::vector<Menu> menus;
    bool operator==(const MenuFile&) const = default;
};

std::vector<uint8_t> MenuBytes(const MenuFile& menus);
// The checker's reading: refuses anything but a file as the compiler writes it.
Result<MenuFile> ReadMenuBytes(std::span<const uint8_t> bytes, std::string_view file);
// The desktop's reading, which takes what it can: a count is its low byte, a
// text keeps its first 127 bytes, menus past 16 and items past 32 are left
// out, and the reading stops where the file ends (a text cut short by the end
// is dropped).
MenuFile MenuFromBytes(std::span<const uint8_t> bytes);

} // namespace formats
