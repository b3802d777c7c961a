#pragma once
// Text files the programs read in text mode, so every line ends with carriage
// return and line feed on disk: group and item files, documents, batch files
// and the desktop's settings file KARVEL.INI.

#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Line ends become CR LF; a source may already end its lines with CR LF. A
// carriage return anywhere else is refused.
Result<std::vector<uint8_t>> CompileText(std::string_view text, std::string_view file);
// Every line end must be CR LF; they become LF.
Result<std::string> DecompileText(std::span<const uint8_t> bytes, std::string_view file);

// Text in a layout that `check` verifies (it answers with the message for the
// first line out of place, or nothing): the source must use plain line feeds.
using LayoutCheck = std::string (*)(std::string_view text, std::string_view file);
Result<std::vector<uint8_t>> CompileLaidOutText(LayoutCheck check, std::string_view text,
                                                std::string_view file);
Result<std::string> DecompileLaidOutText(LayoutCheck check, std::span<const uint8_t> bytes,
                                         std::string_view file);

// KARVEL.INI: besides the line ends, the source must be exactly what the
// desktop's settings writer produces: its sections, keys and number forms, in
// its order, with sensible values (colours 0 to 15, mixes 0 to 2, flags 0 or
// 1, at most 64 associations and 13 group levels): the fixed lines and limits
// of platform/formats/settings_file.h.
std::string CheckSettingsLayout(std::string_view text, std::string_view file);
Result<std::vector<uint8_t>> CompileSettings(std::string_view text, std::string_view file);
Result<std::string> DecompileSettings(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
