// The picture kept up to date by what changed: the rectangles each update
// reports, and that the picture then equals a fresh composition.

#include "host/frame.h"
#include "host/frame_damage.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace host {
namespace {

struct DamageTest : ::testing::Test {
    std::unique_ptr<machine::Video> video = std::make_unique<machine::Video>();
    machine::MouseState mouse;
    FrameTracker tracker;
    void Graphics() {
        video->graphics = 1;
        video->width = 640;
        video->height = 480;
        for (int i = 0; i < 16; ++i) {
            video->palette[i] = static_cast<uint8_t>(i);
            video->dac[i] = {static_cast<uint8_t>(i * 4), 0, 0};
        }
    }
    std::vector<Rect> Update(const FrameLook& look = {}, const RowMarks* marks = nullptr) {
        return FrameUpdate(tracker, *video, mouse, look, marks);
    }
    // The tracked picture equals what a fresh composition shows.
    void ExpectFresh(const FrameLook& look = {}) {
        Frame fresh;
        ComposeFrame(*video, mouse, look, &fresh);
        ASSERT_EQ(fresh.argb.size(), tracker.frame.argb.size());
        for (size_t i = 0; i < fresh.argb.size(); ++i)
            if (fresh.argb[i] != tracker.frame.argb[i]) {
                ADD_FAILURE() << "first difference at " << i % 640 << "," << i / 640;
                return;
            }
    }
};

bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_F(DamageTest, OnlyWhatChangedIsReportedAndThePictureStaysTrue) {
    Graphics();
    ASSERT_EQ(Update().size(), 1u); // the first picture is whole
    EXPECT_TRUE(Update().empty());
    // A clock's few characters: one rectangle around exactly those pixels.
    for (int y = 3; y < 13; ++y)
        std::memset(&video->pixels[0][y * 640 + 560], 7, 70);
    video->pixels[0][8 * 640 + 631] = 9;
    std::vector<Rect> clock = Update();
    ASSERT_EQ(clock.size(), 1u);
    EXPECT_TRUE(Same(clock[0], {560, 3, 72, 10}));
    ExpectFresh();
    // Two bands far apart stay two rectangles.
    video->pixels[0][100 * 640 + 5] = 1;
    video->pixels[0][400 * 640 + 5] = 1;
    EXPECT_EQ(Update().size(), 2u);
    // A colour of the palette: everything again.
    video->dac[7] = {63, 63, 63};
    std::vector<Rect> all = Update();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(Same(all[0], {0, 0, 640, 480}));
    ExpectFresh();
}

TEST_F(DamageTest, ThePointerLeavesNothingBehindWhenItMovesOrIsDrawnOver) {
    Graphics();
    mouse.show_counter = 0;
    mouse.x = 100;
    mouse.y = 100;
    Update();
    ExpectFresh();
    mouse.x = 300;
    std::vector<Rect> moved = Update();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_TRUE(Same(moved[0], {100, 100, 11, 17})); // where it was
    EXPECT_TRUE(Same(moved[1], {300, 100, 11, 17})); // where it is
    ExpectFresh();
    // Drawing under a resting pointer keeps the pointer on top.
    std::memset(&video->pixels[0][105 * 640 + 290], 12, 40);
    Update();
    ExpectFresh();
    mouse.show_counter = -1;
    Update();
    ExpectFresh();
}

TEST_F(DamageTest, MarkedRowsAreComparedAndAPageFlipComparesEveryRow) {
    Graphics();
    video->page_count = 2;
    Update();
    RowMarks none, row_10;
    row_10.words[0] = 1u << 10;
    video->pixels[0][10 * 640 + 1] = 3;
    video->pixels[0][20 * 640 + 1] = 3;
    EXPECT_TRUE(Update({}, &none).empty()) << "unmarked rows are not looked at";
    std::vector<Rect> seen = Update({}, &row_10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].y, 10);
    video->visual_page = 1;
    EXPECT_FALSE(Update({}, &none).empty()) << "the other page differs and nothing was marked";
    video->visual_page = 0;
    Update({}, &none);
    ExpectFresh();
}

// The program draws on (another process, here a thread) while the host
// reads a row: a pixel drawn and drawn back between the comparison and the
// scan must neither send the scan past the row's ends nor report a
// rectangle outside the screen.
TEST_F(DamageTest, ARowDrawnWhileItIsReadStaysInsideTheScreen) {
    Graphics();
    Update();
    std::atomic<bool> done = false;
    std::thread program([&] {
        volatile uint8_t* pixel = &video->pixels[0][200 * 640 + 320];
        while (!done.load(std::memory_order_relaxed))
            *pixel = static_cast<uint8_t>(*pixel ^ 3);
    });
    for (int frame = 0; frame < 20000; ++frame)
        for (const Rect& r : Update())
            if (r.x < 0 || r.w <= 0 || r.x + r.w > 640 || r.y < 0 || r.y + r.h > 480) {
                ADD_FAILURE() << "frame " << frame << ": " << r.x << "," << r.y << " " << r.w << "x"
                              << r.h;
                break;
            }
    done = true;
    program.join();
}

TEST_F(DamageTest, TheTextCursorBlinkRedrawsOneCell) {
    video->text[2][5] = {'A', 0x1E};
    video->cursor_row = 10;
    video->cursor_column = 3;
    Update({true, true});
    std::vector<Rect> blink = Update({false, true});
    ASSERT_EQ(blink.size(), 1u);
    EXPECT_TRUE(Same(blink[0], {24, 160, 8, 16}));
    ExpectFresh({false, true});
    video->text[2][5].ch = 'B';
    video->text[2][7].ch = 'C';
    std::vector<Rect> typed = Update({false, true});
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_TRUE(Same(typed[0], {40, 32, 24, 16}));
    video->graphics = 1; // a mode change redraws everything
    video->width = 640;
    video->height = 350;
    EXPECT_EQ(Update().size(), 1u);
}

} // namespace
} // namespace host
