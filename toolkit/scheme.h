#pragma once
// The colour scheme: the program-wide colour numbers (palette indices 0 to 15)
// that every window and control is painted with, and the .CLR file that
// replaces them (its word order and the values before any scheme is loaded are
// the list in platform/formats/scheme_file.h).

#include "platform/formats/scheme_file.h"

#include <cstdint>
#include <string_view>

namespace toolkit {

struct ColourSchemeRecord {
#define KARVEL_SCHEME_FIELD(name, initial, high) int16_t name = initial;
    KARVEL_SCHEME_ENTRIES(KARVEL_SCHEME_FIELD)
#undef KARVEL_SCHEME_FIELD
};

using formats::kSchemeFileBytes;
using formats::kSchemeWords;
static_assert(sizeof(ColourSchemeRecord) == kSchemeFileBytes, "one 16-bit field per file word");

// The look of a window that has a dialog on top of it; not in the file.
inline constexpr int InactiveTitleText = 0;
inline constexpr int InactiveTitleBack = 8;
inline constexpr int InactiveFrame = 8;

// Reads a .CLR file into ColourScheme: 1 when it was read, 0 when it cannot be
// opened or is not exactly 62 bytes long (the scheme is then unchanged).
// Nothing is redrawn; windows opened afterwards use the new colours.
int SchemeLoad(std::string_view path);

} // namespace toolkit
