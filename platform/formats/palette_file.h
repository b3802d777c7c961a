#pragma once
// Palette files (.PAL): the red, green and blue levels (0 to 63) of the 16
// palette entries, as 48 two-digit text fields without separators. A field is
// two characters, or fewer when a line feed ends it, converted as atoi
// converts: leading white space skipped, a sign, digits up to the first other
// character. The build's compiler and checker and the installer's welcome
// screen all read and write it through these functions.

#include "platform/formats/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace formats {

struct Palette {
    std::array<std::array<int, 3>, 16> levels{}; // [entry][red, green, blue]
    bool operator==(const Palette&) const = default;
};

std::vector<uint8_t> PaletteBytes(const Palette& palette);
// The checker's reading: refuses a file that ends before the 48th field or
// holds more than line ends and blanks after it.
Result<Palette> ReadPaletteBytes(std::span<const uint8_t> bytes, std::string_view file);
// The welcome screen's reading: any bytes give a palette, a field past the
// end of the file reads 0.
Palette PaletteFromBytes(std::span<const uint8_t> bytes);

} // namespace formats
