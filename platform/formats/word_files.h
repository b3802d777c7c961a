#pragma once
// Files that are a fixed row of signed 16-bit little-endian words: the colour
// schemes (.CLR, 31 words in the order of scheme_file.h) and the clock saver's
// settings (DRIFTER.INI, 6 words).

#include "platform/formats/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace formats {

std::vector<uint8_t> WordRowBytes(std::span<const long> values);
// The `count` words, or a refusal of any length but two bytes a word.
Result<std::vector<int16_t>> ReadWordRow(std::span<const uint8_t> bytes, size_t count,
                                         std::string_view file);

} // namespace formats
