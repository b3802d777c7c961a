#include "platform/graphics/console_font.h"

#include <gtest/gtest.h>

namespace {

int SetBits(const uint8_t (&glyph)[16]) {
    int n = 0;
    for (uint8_t row : glyph)
        n += __builtin_popcount(row);
    return n;
}

// A wrong Unicode mapping shows up as blank or misplaced picture characters.
TEST(ConsoleFont, CodePage437Characters) {
    EXPECT_EQ(SetBits(gfx::kConsoleFont8x16[' ']), 0);
    EXPECT_EQ(SetBits(gfx::kConsoleFont8x16[0]), 0);
    for (uint8_t row : gfx::kConsoleFont8x16[0xDB]) // full block
        EXPECT_EQ(row, 0xFF);
    int full_rows = 0; // the single horizontal box line runs across the cell
    for (uint8_t row : gfx::kConsoleFont8x16[0xC4])
        full_rows += row == 0xFF;
    EXPECT_GE(full_rows, 1);
    for (int code : {1, 0x10, 0x11, 0x7F, 0x41, 0x82, 0xE0, 0xE3, 0xEC, 0xF0, 0xFB})
        EXPECT_GT(SetBits(gfx::kConsoleFont8x16[code]), 4) << "code " << code;
    // Upper and lower half blocks are not swapped.
    EXPECT_EQ(gfx::kConsoleFont8x16[0xDF][0], 0xFF);
    EXPECT_EQ(gfx::kConsoleFont8x16[0xDF][15], 0x00);
    EXPECT_EQ(gfx::kConsoleFont8x16[0xDC][0], 0x00);
    EXPECT_EQ(gfx::kConsoleFont8x16[0xDC][15], 0xFF);
}

} // namespace
