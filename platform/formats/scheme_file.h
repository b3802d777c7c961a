#pragma once
// The colour scheme file (.CLR): 31 signed 16-bit little-endian words, one per
// entry of the list below and in its order, the last one the ThreeD style flag.
// The list gives each entry's name, its value before any scheme is loaded and
// the highest value it takes (15 for a palette index); the toolkit's scheme
// record, its loader and the build's compiler are all made from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace formats {

#define KARVEL_SCHEME_ENTRIES(X)                                                                   \
    X(WindowBack, 7, 15)                                                                           \
    X(WindowText, 0, 15)                                                                           \
    X(WindowTitleText, 15, 15)                                                                     \
    X(WindowTitleBack, 1, 15)                                                                      \
    X(FrameColour, 1, 15)                                                                          \
    X(ButtonFace, 7, 15)                                                                           \
    X(ButtonShadow, 8, 15)                                                                         \
    X(ButtonLight, 15, 15)                                                                         \
    X(ButtonText, 0, 15)                                                                           \
    X(FieldBack, 15, 15)                                                                           \
    X(FieldText, 0, 15)                                                                            \
    X(FieldShadow, 8, 15)                                                                          \
    X(FieldLight, 15, 15)                                                                          \
    X(CheckBack, 15, 15)                                                                           \
    X(CheckShadow, 8, 15)                                                                          \
    X(CheckLight, 15, 15)                                                                          \
    X(CheckMark, 0, 15)                                                                            \
    X(ListBack, 15, 15)                                                                            \
    X(ListText, 0, 15)                                                                             \
    X(ListShadow, 8, 15)                                                                           \
    X(ListLight, 15, 15)                                                                           \
    X(ListSelBack, 0, 15)                                                                          \
    X(ListSelText, 15, 15)                                                                         \
    X(GroupDark, 8, 15)                                                                            \
    X(GroupLight, 15, 15)                                                                          \
    X(ProgressBack, 15, 15)                                                                        \
    X(ProgressText, 9, 15)                                                                         \
    X(Reserved27, 8, 15) /* read and kept, paints nothing */                                       \
    X(Reserved28, 15, 15)                                                                          \
    X(ProgressFill, 0, 15)                                                                         \
    X(ThreeD, 0, 1) /* 0 flat; otherwise 3-D check boxes, fields, lists, group boxes */

inline constexpr int kSchemeWords = 31;
inline constexpr int kSchemeFileBytes = 2 * kSchemeWords;

using SchemeWords = std::array<int16_t, kSchemeWords>;
// The words of a scheme file, or nothing for any length but 62 bytes: reading
// a shorter one as a scheme would paint with whatever follows it.
std::optional<SchemeWords> ReadSchemeBytes(std::span<const uint8_t> bytes);

} // namespace formats
