#pragma once
// The readable source of palette files (.PAL): 16 lines "INDEX RED GREEN
// BLUE", indices 0 to 15 in order. The bytes are platform/formats/palette_file.h.

#include "platform/formats/palette_file.h"

#include <string>
#include <string_view>

namespace formats {

Result<Palette> ParsePaletteSource(std::string_view text, std::string_view file);
std::string PaletteSource(const Palette& palette);

} // namespace formats
