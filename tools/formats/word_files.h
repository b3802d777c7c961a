#pragma once
// Binary files that are a fixed row of 16-bit little-endian words, written
// from "Name value" sources: the colour schemes (.CLR, 31 words) and the clock
// saver's settings (DRIFTER.INI, 6 words).

#include "tools/formats/named_fields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The scheme entries in file order; every one but ThreeD is a colour.
std::span<const NamedField> SchemeFields();
// The clock saver's settings in file order.
std::span<const NamedField> ClockSettingsFields();

// Source to bytes and back for a word file of the given fields.
Result<std::vector<uint8_t>> CompileWordFile(std::span<const NamedField> fields,
                                             std::string_view text, std::string_view file);
// Refuses any length but two bytes a field.
Result<std::string> DecompileWordFile(std::span<const NamedField> fields,
                                      std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
