#pragma once
// Program item files (.PGM): four lines the desktop's item editor writes in
// text mode and its launcher reads back: the title, the icon file, two
// numbers (half the screen's extent when it was written, not used) and the
// command line. The build's checker holds a source to the same limits.

#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

inline constexpr size_t kItemTextLimit = 127;    // the title, and the checker's command line
inline constexpr size_t kItemCommandLimit = 79;  // the command line the desktop keeps
inline constexpr size_t kItemIconNameLimit = 12; // the icon file

struct ProgramItem {
    std::string title;
    std::string icon_file;
    std::string command;
    bool operator==(const ProgramItem&) const = default;
};

// The file's text with plain line feeds; `place` is the "X Y" line.
std::string ItemText(const ProgramItem& item, std::string_view place);
// Any text (as a text-mode read gives it): the first line is the title (cut
// to 127), the next word the icon file (cut to 12), two words are passed
// over with the rest of their line, and the line after is the command (cut
// to 79). What the text lacks stays empty.
ProgramItem ProgramItemFromText(std::string_view text);

} // namespace formats
