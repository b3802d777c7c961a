#pragma once
// Palette files (.PAL): the red, green and blue levels (0 to 63) of the 16
// palette entries, as 48 two-digit text fields without separators.
//
// Source form: 16 lines "INDEX RED GREEN BLUE", indices 0 to 15 in order.

#include "platform/formats/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

struct Palette {
    std::array<std::array<int, 3>, 16> levels{}; // [entry][red, green, blue]
    bool operator==(const Palette&) const = default;
};

Result<Palette> ParsePaletteSource(std::string_view text, std::string_view file);
std::string PaletteSource(const Palette& palette);

std::vector<uint8_t> PaletteBytes(const Palette& palette);
// Reads the fields as the welcome screen does: two characters, or fewer when
// a line feed ends the field, each converted like atoi.
Result<Palette> ReadPaletteBytes(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
