#pragma once
// The icon field from the keyboard: the arrows move the selection to the
// nearest icon in their direction, Home and End take the first and last,
// typed letters find a label, Backspace goes back, Delete deletes and Esc
// clears the selection. Enter keeps opening the selected icon.

#include <span>
#include <string_view>

namespace desktop {

enum class Direction { Left, Right, Up, Down };

struct Point {
    int x = 0, y = 0;
};

// The index of the centre nearest to centres[from] in direction d: first
// among those within 45 degrees of it, else among all on that side; ties go
// to the earlier entry. -1 when there is none.
int NearestInDirection(std::span<const Point> centres, int from, Direction d);

// Type-ahead matching: the entry after `from` (wrapping, `from` itself last)
// whose label starts with `prefix`, ignoring case; with `include_from` the
// search starts at `from`. -1 when none matches.
int NextLabelMatch(std::span<const std::string_view> labels, int from, std::string_view prefix,
                   bool include_from);

// Ticks after which typed letters start a new search.
inline constexpr long kTypeAheadPauseTicks = 18;

// One key of the icon field: ch, or the scan code of an extended key when
// ch is 0. True when the key had a meaning here.
bool IconFieldKey(int ch, int scan);
// Forgets the typed letters (tests; a group change).
void IconKeysReset();

} // namespace desktop
