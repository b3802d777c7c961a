#pragma once
// The readable sources of pictures: grids of hex digits, one digit a pixel,
// its palette index 0 to F. Icons (.ICN) are exactly 32 rows of 32 digits;
// pictures (.TCI) start with "size W H", then H rows of W digits. The bytes
// they compile to are platform/formats/image_files.h.

#include "platform/formats/image_files.h"

#include <string>
#include <string_view>

namespace formats {

Result<Picture> ParseIconSource(std::string_view text, std::string_view file);

Result<Picture> ParsePictureSource(std::string_view text, std::string_view file);

// The grid of hex digits, with a "size W H" line first when `with_size`.
std::string GridSource(const Picture& picture, bool with_size);

} // namespace formats
