/*
 * Takes text apart by bytes, words and lines over one shared position, so Word and RestOfLine can
 * be mixed freely and each goes on where the last stopped.
 */
#include "platform/formats/text_reading.h"

#include <algorithm>
#include <cstdint>

namespace formats {

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

int TextCursor::Get() {
    // Without the unsigned step a byte 0xFF could come out as -1, which is kEndOfText.
    return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : kEndOfText;
}

bool TextCursor::Word(std::string& word) {
    word.clear();
    int c = Get();
    while (c != kEndOfText && IsBlank(c))
        c = Get();
    if (c == kEndOfText)
        return false;
    for (; c != kEndOfText && !IsBlank(c); c = Get())
        word += static_cast<char>(c);
    // At the end Get moved nothing, so stepping back would read the last byte twice.
    if (c != kEndOfText)
        Unget();
    return true;
}

bool TextCursor::RestOfLine(std::string& line, size_t limit) {
    line.clear();
    int c = Get();
    if (c == kEndOfText)
        return false;
    for (; c != kEndOfText && c != '\n'; c = Get())
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
    return true;
}

int WordValue(std::string_view word) {
    size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || word[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+'))
        negative = word[i++] == '-';
    int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (word[i] - '0'), INT32_MAX);
    if (negative)
        value = -value;
    // Only the low 16 bits count: 40000 gives -25536, and a number held at INT32_MAX gives -1.
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

} // namespace formats
