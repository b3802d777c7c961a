#pragma once
// The help file (HELP1.DOC): a text file of topics, each introduced by a
// marker "@n@" and ended by a "^" (the rest of that line is not the topic's).
// Markers pair their "@" characters in the order they come; text between the
// end of a topic and the next marker is never shown. The help viewer reads a
// topic with these functions, and the build's checker holds the file to the
// same limits.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Limits of a topic. The viewer cuts longer lines and longer topics at the
// limit; links past the limit are shown but cannot be followed.
inline constexpr size_t kHelpLineChars = 127;
inline constexpr size_t kHelpTopicLines = 536;
inline constexpr size_t kHelpTopicLinks = 64;

// A marker's or a link's number: one to nine digits, or -1.
int HelpNumber(std::string_view text);

// The lines of the topic, as the file reads in text mode (line ends are line
// feeds; a carriage return left in a line is dropped), each cut at 127
// characters and at most 536 of them; nothing when no marker names the topic.
// A marker whose text is not a number matches nothing.
std::optional<std::vector<std::string>> HelpTopicLines(std::string_view text, int topic);

} // namespace formats
