#pragma once
// The clock saver's settings file (DRIFTER.INI): six signed 16-bit
// little-endian words, one per field of the list below and in its order
// (rows of words are platform/formats/word_files.h). The list gives each
// field's name and the range the saver keeps it in; the saver's reader, its
// key rules and the build's compiler all take the order and the ranges from
// here. The saver keeps the size below half its screen's height as well.

#include <cstddef>

namespace formats {

// X(name, low, high)
#define KARVEL_CLOCK_SETTINGS_FIELDS(X)                                                            \
    X(FastReplot, 0, 1)      /* 1: redraw at every change of the hundredths */                     \
    X(SchemeIndex, 0, 5)     /* one of the six colour schemes */                                   \
    X(ClockSize, 10, 174)    /* the radius stays within half the 350-line screen */                \
    X(MoveStep, 1, 16)       /* pixels per frame */                                                \
    X(AspectValue, 1, 32767) /* 0 or below would divide by zero or turn the clock upside down */   \
    X(GrayMode, 0, 1)

enum class ClockField {
#define KARVEL_CLOCK_FIELD_NAME(name, low, high) name,
    KARVEL_CLOCK_SETTINGS_FIELDS(KARVEL_CLOCK_FIELD_NAME)
#undef KARVEL_CLOCK_FIELD_NAME
        Count
};

struct FieldRange {
    int low = 0;
    int high = 0;
};
inline constexpr FieldRange kClockFieldRanges[] = {
#define KARVEL_CLOCK_FIELD_RANGE(name, low, high) {low, high},
    KARVEL_CLOCK_SETTINGS_FIELDS(KARVEL_CLOCK_FIELD_RANGE)
#undef KARVEL_CLOCK_FIELD_RANGE
};
constexpr FieldRange ClockFieldRange(ClockField field) {
    return kClockFieldRanges[static_cast<size_t>(field)];
}

inline constexpr size_t kClockSettingsBytes = 2 * static_cast<size_t>(ClockField::Count);

} // namespace formats
