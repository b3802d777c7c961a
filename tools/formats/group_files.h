#pragma once
// The checker of group files (.GRP) and program item files (.PGM): text
// files in the layouts of platform/formats/group_file.h and item_file.h, with
// CR LF line ends on the disk. A back entry may leave out its "*" (a group
// the item editor has just made does).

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
