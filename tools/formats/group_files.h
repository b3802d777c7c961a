#pragma once
// Group files (.GRP) and program item files (.PGM): text files in the layout
// the desktop's group writer and item editor produce, with CR LF line ends on
// the disk.
//
// A group: for a group below the top one its title, its icon file and an
// empty line, then optionally "[BACK]", the back icon, "X Y", "*" (which a
// freshly made group leaves out) and an empty line; then always "[PROGRAMS]"
// with one "NAME.PGM X Y" line per item, "*", an empty line, "[GROUPS]" with
// one "NAME.GRP X Y" line per group, "*", an empty line and "*END*".
//
// An item: its title, its icon file, two numbers (half the screen's extent
// when it was written), and the command line.

#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Empty when the text (with plain line feeds) is in the layout, else the
// message naming the line.
std::string CheckGroupLayout(std::string_view text, std::string_view file);
std::string CheckItemLayout(std::string_view text, std::string_view file);

Result<std::vector<uint8_t>> CompileGroup(std::string_view text, std::string_view file);
Result<std::string> DecompileGroup(std::span<const uint8_t> bytes, std::string_view file);
Result<std::vector<uint8_t>> CompileItem(std::string_view text, std::string_view file);
Result<std::string> DecompileItem(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
