#pragma once
// The readable source of the menu file (KARVEL.MNU); the bytes are
// platform/formats/menu_file.h.
//
// Source form:
//   menu "TITLE"        # MENU INDEX
//     item "TEXT"       # ITEM INDEX
//     separator         # ITEM INDEX   (an item "-", drawn as a line)
// A trailing comment that starts with a number is checked against the menu's
// or the item's index.

#include "platform/formats/menu_file.h"

#include <string>
#include <string_view>

namespace formats {

// Besides the syntax, checks that the bar fits 640 pixels and that no item is
// wider than the drop-down's highlight buffer allows (48 characters).
Result<MenuFile> ParseMenuSource(std::string_view text, std::string_view file);
std::string MenuSource(const MenuFile& menus);

} // namespace formats
