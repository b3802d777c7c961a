// The 80 x 25 text console, as the DOS console writes it.

#include "platform/machine/internal.h"

#include <algorithm>
#include <cstring>

namespace machine {
namespace {

// Rows overlap while they move up by one, which is why this is memmove. LineFeed has already
// counted the cursor to row 25 when it calls here, so the last line puts it back on row 24, inside
// the array.
void Scroll(Video& v) {
    std::memmove(&v.text[0][0], &v.text[1][0], sizeof v.text - sizeof v.text[0]);
    std::fill(std::begin(v.text[kTextRows - 1]), std::end(v.text[kTextRows - 1]),
              TextCell{' ', v.text_attr});
    v.cursor_row = kTextRows - 1;
}

// Keeps the column: only '\r' returns it to 0.
void LineFeed(Video& v) {
    if (++v.cursor_row >= kTextRows)
        Scroll(v);
}

void Put(Video& v, uint8_t ch) {
    switch (ch) {
    case '\r':
        v.cursor_column = 0;
        break;
    case '\n':
        LineFeed(v);
        break;
    case '\b':
        // Moves left without erasing, and stops at column 0 instead of going back to the row
        // above.
        if (v.cursor_column > 0)
            --v.cursor_column;
        break;
    case '\a':
        break;
    case '\t':
        // At least one blank is written, even on a tab stop. From column 78 it fills 78 and 79,
        // wraps to column 0 and ends there.
        do
            Put(v, ' ');
        while (v.cursor_column % 8 != 0);
        break;
    default:
        v.text[v.cursor_row][v.cursor_column] = TextCell{ch, v.text_attr};
        // The wrap comes at once, not with the next character, so filling the last cell of row 24
        // scrolls the screen.
        if (++v.cursor_column >= kTextColumns) {
            v.cursor_column = 0;
            LineFeed(v);
        }
    }
}

} // namespace

void ConsoleWrite(std::string_view bytes) {
    State& s = Current();
    {
        LockGuard lock(s);
        Video& v = s.video;
        // Put indexes the text array with the cursor unchecked, so a position outside the screen
        // is brought inside first.
        v.cursor_row = std::min<uint8_t>(v.cursor_row, kTextRows - 1);
        v.cursor_column = std::min<uint8_t>(v.cursor_column, kTextColumns - 1);
        for (char ch : bytes)
            Put(v, static_cast<uint8_t>(ch));
    }
    DisplayChanged();
}

void ConsoleClear() {
    State& s = Current();
    {
        LockGuard lock(s);
        Video& v = s.video;
        for (auto& row : v.text)
            std::fill(std::begin(row), std::end(row), TextCell{' ', v.text_attr});
        v.cursor_row = v.cursor_column = 0;
    }
    DisplayChanged();
}

// The attribute for later output stays as it is; only cells, mode and cursor are replaced.
void ConsoleRestore(const TextCell (&cells)[kTextRows][kTextColumns], int row, int column) {
    State& s = Current();
    {
        LockGuard lock(s);
        Video& v = s.video;
        v.graphics = 0;
        v.bios_mode = kBiosModeText;
        std::copy(&cells[0][0], &cells[0][0] + kTextRows * kTextColumns, &v.text[0][0]);
        v.cursor_row = static_cast<uint8_t>(std::clamp(row, 0, kTextRows - 1));
        v.cursor_column = static_cast<uint8_t>(std::clamp(column, 0, kTextColumns - 1));
    }
    DisplayChanged();
}

} // namespace machine
