// Frames of the clock on the machine's video pages: which elements each size
// draws, where the day text stands, the page flip and the palette.

#include "clock/drifter.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/testing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace drifter {
namespace {

struct Face : ::testing::Test {
    machine::TestMachine m;

    void Open(bool with_font = true) {
        if (with_font) {
            ASSERT_TRUE(m.CopyFromDisk({"LITT.CHR"}));
        }
        ClockReset();
        gfx::ResetLibrary();
        ASSERT_TRUE(ClockGraphicsOpen());
        ClockAspectApply();
    }
    // One frame at the time of day given, with the clock kept at the centre.
    void FrameAt(float size, int hour, int minute, int second = 0) {
        ClockProgram& c = Clock();
        c.settings.ClockSize = size;
        c.settings.MoveStep[0] = c.settings.MoveStep[1] = 0;
        c.motion.CentreX = 320;
        c.motion.CentreY = 175;
        c.last_frame.second = -1;
        machine::SetNow({1994, 6, 15, hour, minute, second, 0, 3});
        ClockFrame();
    }
    uint8_t Pixel(int x, int y) const {
        const machine::Video& v = machine::VideoMemory();
        return v.pixels[v.visual_page][y * machine::kVideoWidth + x];
    }
    int Count(int colour, int top = 0, int bottom = 349) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 640; ++x)
                n += Pixel(x, y) == colour;
        return n;
    }
};

TEST_F(Face, EachSizeDrawsItsElements) {
    Open();
    struct Case {
        float size;
        bool second_hand, marks, day;
    };
    const Case cases[] = {
        {10, false, false, false}, {15, false, false, false}, {19, false, false, false},
        {20, true, false, false},  {29, true, false, false},  {30, true, true, false},
        {39, true, true, false},   {40, true, true, true},    {80, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        FrameAt(c.size, 9, 30);
        EXPECT_GT(Count(FaceColour), 0);
        EXPECT_GT(Count(HandColour), 0);
        EXPECT_EQ(Count(SecondColour) > 0, c.second_hand);
        EXPECT_EQ(Count(MarkColour) > 0, c.marks);
        EXPECT_EQ(Count(DayColour) > 0, c.day);
        EXPECT_EQ(Pixel(0, 0), 0) << "background";
    }
}

TEST_F(Face, MinuteDotsFromFifty) {
    Open();
    for (float size : {45.0f, 50.0f}) {
        FrameAt(size, 9, 30);
        // The dot of minute 7, away from hands, numerals and hour marks.
        float ry = VerticalRadius(Clock().settings, 349);
        double a = kMinuteStep * 7;
        int x = static_cast<int>(320 + std::cos(a) * 0.65 * size);
        int y = static_cast<int>(175 + std::sin(a) * 0.65 * ry);
        EXPECT_EQ(Pixel(x, y), size >= 50 ? MarkColour : FaceColour) << size;
    }
}

TEST_F(Face, HandsThickFromForty) {
    Open();
    for (float size : {35.0f, 40.0f}) {
        SCOPED_TRACE(size);
        FrameAt(size, 9, 30); // minute hand straight down, past the second hand's tail
        float ry = VerticalRadius(Clock().settings, 349);
        int y = static_cast<int>(175 + 0.5 * ry);
        int width = 0;
        for (int x = 310; x <= 330; ++x)
            width += Pixel(x, y) == HandColour;
        EXPECT_EQ(width, size >= 40 ? 3 : 1);
    }
}

TEST_F(Face, CentreDotFromEighty) {
    Open();
    for (float size : {75.0f, 80.0f}) {
        FrameAt(size, 9, 30); // nothing but hub and centre dot right of the centre
        EXPECT_EQ(Pixel(322, 175), size >= 80 ? SecondColour : HandColour) << size;
    }
}

TEST_F(Face, OutlineAndMarksFollowTheAspectValue) {
    Open();
    for (int32_t aspect : {480, 240}) {
        SCOPED_TRACE(aspect);
        Clock().settings.AspectValue = aspect;
        ClockAspectApply();
        FrameAt(60, 9, 10, 15); // no hand near 12 or 6
        float ry = VerticalRadius(Clock().settings, 349);
        int top = 0, bottom = 0;
        for (int y = 0; y < 350; ++y)
            if (Pixel(320, y) != 0) {
                top = top ? top : y;
                bottom = y;
            }
        EXPECT_NEAR(top, 175 - ry, 1.0);
        EXPECT_NEAR(bottom, 175 + ry, 1.0);
        // The hour mark at 6 o'clock sits at 0.65 of the same radius.
        EXPECT_EQ(Pixel(320, static_cast<int>(175 + 0.65 * ry)), MarkColour);
    }
}

TEST_F(Face, DayTextAboveWhileTheMinuteHandIsBelow) {
    Open();
    struct Case {
        int minute;
        bool above;
    };
    for (Case c : {Case{15, false}, {16, true}, {45, true}, {46, false}}) {
        SCOPED_TRACE(c.minute);
        FrameAt(60, 14, c.minute);
        EXPECT_EQ(Count(DayColour, 0, 174) > 0, c.above);
        EXPECT_EQ(Count(DayColour, 176, 349) > 0, !c.above);
    }
}

TEST_F(Face, WithoutTheFontFileTextIsDrawnInTheSmallBitmapFont) {
    Open(false);
    FrameAt(60, 9, 30);
    EXPECT_GT(Count(MarkColour), 100);
    // The day text in one 8-pixel row of characters, not blown up to the
    // stroked font's size number.
    int rows = 0;
    for (int y = 0; y < 350; ++y)
        rows += Count(DayColour, y, y) > 0;
    EXPECT_GT(rows, 4);
    EXPECT_LE(rows, 8);
}

TEST_F(Face, EachFrameIsDrawnOnTheHiddenPageAndThenShown) {
    Open();
    machine::Video& v = machine::VideoMemory();
    EXPECT_EQ(v.height, 350) << "the two-page mode, on VGA too";
    EXPECT_EQ(v.page_count, 2);
    EXPECT_EQ(v.visual_page, 0);
    ClockProgram& c = Clock();
    machine::SetNow({1994, 6, 15, 9, 30, 1, 0, 3});
    ClockFrame();
    EXPECT_EQ(v.visual_page, 1);
    EXPECT_EQ(c.motion.CentreX, 319.5f + 2);
    // Not due again within the same second without fast re-plot.
    machine::SetNow({1994, 6, 15, 9, 30, 1, 50, 3});
    ClockFrame();
    EXPECT_EQ(v.visual_page, 1);
    machine::SetNow({1994, 6, 15, 9, 30, 2, 0, 3});
    ClockFrame();
    EXPECT_EQ(v.visual_page, 0);
    // The page now hidden still holds the previous frame, two pixels to the left.
    const uint8_t* shown = v.pixels[0];
    const uint8_t* hidden = v.pixels[1];
    int right_edge_shown = 0, right_edge_hidden = 0;
    for (int x = 0; x < 640; ++x) {
        if (shown[175 * 640 + x] != 0)
            right_edge_shown = x;
        if (hidden[175 * 640 + x] != 0)
            right_edge_hidden = x;
    }
    EXPECT_EQ(right_edge_shown - right_edge_hidden, 2);
}

TEST_F(Face, PaletteFollowsTheSchemeAndBouncesAdvanceIt) {
    Open();
    const machine::Video& v = machine::VideoMemory();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(v.palette[n], n);
    EXPECT_EQ(v.dac[FaceColour].r, 63);
    ClockProgram& c = Clock();
    c.motion.CentreX = 639 - 60 - 1; // one step from the right edge
    machine::SetNow({1994, 6, 15, 9, 30, 1, 0, 3});
    ClockFrame();
    EXPECT_EQ(c.settings.SchemeIndex, 1);
    EXPECT_EQ(v.dac[FaceColour].r, 0);
    EXPECT_EQ(v.dac[FaceColour].g, 36);
    c.settings.GrayMode = 1;
    ClockPaletteApply();
    EXPECT_EQ(v.dac[HandColour].r, 63);
}

} // namespace
} // namespace drifter
