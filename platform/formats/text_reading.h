#pragma once
// The reading shared by the text files the desktop keeps (KARVEL.INI, groups,
// program items): the text as a text-mode read gives it (CR LF already a line
// feed, a Ctrl-Z already its end), taken a byte, a word or a line at a time
// exactly as the run-time library's fgetc, scanf "%s" and a line loop over
// fgetc take it, so that the readers keep every quirk of a hand-edited file.

#include <cstddef>
#include <string>
#include <string_view>

namespace formats {

inline constexpr int kEndOfText = -1;

struct TextCursor {
    std::string_view text;
    size_t pos = 0;

    // The next byte, or kEndOfText.
    int Get();
    // Gives back the byte Get just returned (never kEndOfText).
    void Unget() { --pos; }
    // Blanks (space, tab, CR, LF, FF, VT) skipped, then a run of other bytes;
    // the blank after it stays unread. False at the end with no word.
    bool Word(std::string& word);
    // The bytes up to the line end, which is read but not kept; at most
    // `limit` of them are kept. False at the end with nothing read.
    bool RestOfLine(std::string& line, size_t limit);
};

// The readers match keys anywhere inside a word, deliberately: "XTIMEX" sets
// Time, as the desktop's files have always been read.
inline bool Contains(std::string_view word, std::string_view key) {
    return word.find(key) != std::string_view::npos;
}
// The run-time library's atol truncated to the 16 bits of an int.
int WordValue(std::string_view word);
inline void CutTo(std::string& text, size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
}
// What "%s" of printf writes of a string: the bytes before its first NUL.
inline std::string_view PrintedText(const std::string& text) {
    return std::string_view(text.c_str());
}

} // namespace formats
