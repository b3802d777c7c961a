// What the window shows, checked on composed frames.

#include "host/frame.h"

#include <gtest/gtest.h>
#include <memory>

namespace host {
namespace {

struct FrameTest : ::testing::Test {
    std::unique_ptr<machine::Video> video = std::make_unique<machine::Video>();
    machine::MouseState mouse;
    Frame frame;
    uint32_t At(int x, int y) const { return frame.argb[static_cast<size_t>(y * frame.width + x)]; }
    int CountInCell(int row, int column, uint32_t colour) const {
        int n = 0;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = column * 8; x < column * 8 + 8; ++x)
                n += At(x, y) == colour;
        return n;
    }
    void Graphics() {
        video->graphics = 1;
        video->width = 640;
        video->height = 350;
        video->palette[3] = 3;
        video->dac[3] = {0, 42, 42};
        for (uint8_t& p : video->pixels[0])
            p = 3;
    }
};

constexpr uint32_t kCyan = 0xFF00AAAA, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

TEST_F(FrameTest, GraphicsThroughTheDacWithThePointerOnlyWhenShown) {
    Graphics();
    mouse.x = 100;
    mouse.y = 200;
    mouse.show_counter = -1;
    ComposeFrame(*video, mouse, {}, &frame);
    EXPECT_EQ(frame.height, 350);
    EXPECT_EQ(At(100, 200), kCyan);
    mouse.show_counter = 0;
    ComposeFrame(*video, mouse, {}, &frame);
    EXPECT_EQ(At(100, 200), kBlack); // the tip's outline
    EXPECT_EQ(At(101, 203), kWhite); // its inside
    EXPECT_EQ(At(99, 200), kCyan);
    mouse.x = 636; // at the edge it is cut, not wrapped
    mouse.y = 345;
    ComposeFrame(*video, mouse, {}, &frame);
    EXPECT_EQ(At(636, 345), kBlack);
    EXPECT_EQ(At(0, 346), kCyan);
}

TEST_F(FrameTest, TextCursorBlinkAndTheTextPointer) {
    video->text[2][5] = {'A', 0x9E}; // blinking yellow on blue
    video->cursor_row = 10;
    video->cursor_column = 3;
    ComposeFrame(*video, mouse, {true, true}, &frame);
    EXPECT_EQ(frame.height, 400);
    EXPECT_EQ(At(3 * 8 + 4, 10 * 16 + 15), 0xFFAAAAAA); // the cursor in the cell's colour
    EXPECT_GT(CountInCell(2, 5, 0xFFFFFF55), 10);       // the strokes of the A
    ComposeFrame(*video, mouse, {false, false}, &frame);
    EXPECT_EQ(At(3 * 8 + 4, 10 * 16 + 15), kBlack);
    EXPECT_EQ(CountInCell(2, 5, 0xFF0000AA), 8 * 16); // blinked away
    // The software pointer on that cell: character 27 in yellow on black.
    mouse.show_counter = 0;
    mouse.x = 5 * 8;
    mouse.y = 2 * 8;
    mouse.text_screen_mask = 0x0000;
    mouse.text_pointer_mask = 0x0E1B;
    ComposeFrame(*video, mouse, {true, true}, &frame);
    EXPECT_EQ(CountInCell(2, 5, 0xFF0000AA), 0);
    EXPECT_GT(CountInCell(2, 5, 0xFFFFFF55), 10);
    EXPECT_EQ(CountInCell(2, 5, 0xFFFFFF55) + CountInCell(2, 5, kBlack), 8 * 16);
}

} // namespace
} // namespace host
