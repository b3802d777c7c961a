#pragma once
// The menu file (KARVEL.MNU): menu titles and their items. The desktop knows
// commands only by (menu, item) position, so the positions are what matters.
//
// Source form:
//   menu "TITLE"        # MENU INDEX
//     item "TEXT"       # ITEM INDEX
//     separator         # ITEM INDEX   (an item "-", drawn as a line)
// A trailing comment that starts with a number is checked against the menu's
// or the item's index.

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

// Besides the syntax, checks that the bar fits 640 pixels and that no item is
// wider than the drop-down's highlight buffer allows (48 characters).
Result<MenuFile> ParseMenuSource(std::string_view text, std::string_view file);
std::string MenuSource(const MenuFile& menus);

std::vector<uint8_t> MenuBytes(const MenuFile& menus);
Result<MenuFile> ReadMenuBytes(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
