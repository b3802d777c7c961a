#pragma once
// Every data format the build compiles, by name: a compiler from the readable
// source to the bytes the programs read, and its reverse.

#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

struct Format {
    std::string_view name;
    std::string_view what;
    Result<std::vector<uint8_t>> (*compile)(std::string_view text, std::string_view file);
    // Takes any bytes: it answers with the source or says what is wrong.
    Result<std::string> (*decompile)(std::span<const uint8_t> bytes, std::string_view file);
};

std::span<const Format> AllFormats();
const Format* FindFormat(std::string_view name); // nullptr when unknown

// The install table: one upper-case 8.3 name a line, in copying order,
// "#" comments. Refuses other names and repeats.
Result<std::vector<std::string>> ParseInstallTable(std::string_view text, std::string_view file);

} // namespace formats
