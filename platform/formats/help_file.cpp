/*
 * Finds a numbered topic in the help text and splits it into lines. HelpTopicLines gets the start
 * from TopicStart, which has HelpNumber judge the text between paired "@" characters. The text is
 * scanned from its beginning on every call.
 */
#include "platform/formats/help_file.h"

namespace formats {

namespace {

// Where the topic's text starts, just after its marker; npos when no marker
// names it.
size_t TopicStart(std::string_view text, int topic) {
    bool inside = false;
    std::string number;
    for (size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c == '@') {
            if (inside && HelpNumber(number) == topic) {
                return at + 1;
            }
            inside = !inside;
            number.clear();
        } else if (inside && number.size() < 16) {
            // The cap loses nothing: HelpNumber refuses anything over nine characters, cut or not.
            number.push_back(c);
        }
    }
    return std::string_view::npos;
}

} // namespace

int HelpNumber(std::string_view text) {
    // Nine digits at most reach 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::vector<std::string>> HelpTopicLines(std::string_view text, int topic) {
    size_t at = TopicStart(text, topic);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    for (; at < text.size(); ++at) {
        char c = text[at];
        // Text gathered on this line before the "^" is dropped: "ab\ncd^" gives only "ab".
        if (c == '^') {
            return lines;
        }
        if (c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has unspecified contents, so it must be emptied before reuse.
            line.clear();
            if (lines.size() == kHelpTopicLines) {
                return lines;
            }
        } else if (c != '\r' && line.size() < kHelpLineChars) {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace formats
