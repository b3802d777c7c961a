#pragma once
// The colour scheme: the program-wide colour numbers (palette indices 0 to 15)
// that every window and control is painted with, and the .CLR file that
// replaces them: 31 signed 16-bit little-endian words in the order of the list
// below, the last one the ThreeD style flag.

#include <cstdint>
#include <string_view>

namespace toolkit {

// One list gives the entries, their file order and their values before any
// scheme is loaded.
#define KARVEL_SCHEME_ENTRIES(X)                                                                   \
    X(WindowBack, 7)                                                                               \
    X(WindowText, 0)                                                                               \
    X(WindowTitleText, 15)                                                                         \
    X(WindowTitleBack, 1)                                                                          \
    X(FrameColour, 1)                                                                              \
    X(ButtonFace, 7)                                                                               \
    X(ButtonShadow, 8)                                                                             \
    X(ButtonLight, 15)                                                                             \
    X(ButtonText, 0)                                                                               \
    X(FieldBack, 15)                                                                               \
    X(FieldText, 0)                                                                                \
    X(FieldShadow, 8)                                                                              \
    X(FieldLight, 15)                                                                              \
    X(CheckBack, 15)                                                                               \
    X(CheckShadow, 8)                                                                              \
    X(CheckLight, 15)                                                                              \
    X(CheckMark, 0)                                                                                \
    X(ListBack, 15)                                                                                \
    X(ListText, 0)                                                                                 \
    X(ListShadow, 8)                                                                               \
    X(ListLight, 15)                                                                               \
    X(ListSelBack, 0)                                                                              \
    X(ListSelText, 15)                                                                             \
    X(GroupDark, 8)                                                                                \
    X(GroupLight, 15)                                                                              \
    X(ProgressBack, 15)                                                                            \
    X(ProgressText, 9)                                                                             \
    X(Reserved27, 8) /* read and kept, paints nothing */                                           \
    X(Reserved28, 15)                                                                              \
    X(ProgressFill, 0)                                                                             \
    X(ThreeD, 0) /* 0 flat; otherwise 3-D check boxes, fields, lists, group boxes */

struct ColourSchemeRecord {
#define KARVEL_SCHEME_FIELD(name, initial) int16_t name = initial;
    KARVEL_SCHEME_ENTRIES(KARVEL_SCHEME_FIELD)
#undef KARVEL_SCHEME_FIELD
};

inline constexpr int kSchemeWords = 31;
inline constexpr int kSchemeFileBytes = 2 * kSchemeWords;
static_assert(sizeof(ColourSchemeRecord) == kSchemeFileBytes, "one 16-bit field per file word");

extern ColourSchemeRecord ColourScheme;

// The look of a window that has a dialog on top of it; not in the file.
inline constexpr int InactiveTitleText = 0;
inline constexpr int InactiveTitleBack = 8;
inline constexpr int InactiveFrame = 8;

// Reads a .CLR file into ColourScheme: 1 when it was read, 0 when it cannot be
// opened or is not exactly 62 bytes long (the scheme is then unchanged).
// Nothing is redrawn; windows opened afterwards use the new colours.
int SchemeLoad(std::string_view path);

// The values before any scheme file is loaded.
void SchemeReset();

} // namespace toolkit
