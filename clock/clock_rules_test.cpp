/*
 * Checks the clock's rules by plain calls with fixed numbers, without opening a screen. The
 * settings tests run bytes through decoding and encoding, and the key tests press codes repeatedly
 * to reach the limits. The motion tests carry one motion state from frame to frame, so their
 * results depend on the order of the moves. The remaining tests cover frame timing, the day text,
 * hand directions and colours. Expected numbers rest on the default settings and the screen limits
 * defined below, so changing either means working them out again.
 */
#include "clock/clock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace drifter {
namespace {

// Half of 349 is 174.5, so the size limit has a fraction, which the truncation and range cases
// below depend on.
constexpr float kMaxX = 639.0f, kMaxY = 349.0f, kMaxSize = kMaxY / 2;

// An empty list is allowed: the count is then 0 and no byte is read.
ClockSettings Decode(const std::vector<uint8_t>& bytes) {
    return DecodeClockSettings(bytes.data(), bytes.size(), kMaxSize);
}

TEST(ClockSettingsFile, DefaultsAreTwelveLittleEndianWords) {
    SettingsBytes bytes = EncodeClockSettings(ClockSettings{});
    // Six words fill twelve bytes. Size 60 and step 2 fit in their low bytes, while aspect 480 is
    // 0x01E0 and is stored as E0 01.
    EXPECT_EQ(bytes, (SettingsBytes{0, 0, 0, 0, 60, 0, 2, 0, 0xE0, 0x01, 0, 0}));
}

TEST(ClockSettingsFile, RoundTripTruncatesSizeAndTakesOneStepForBothAxes) {
    ClockSettings s;
    s.FastReplot = 1;
    s.SchemeIndex = 5;
    // The largest size the keys can reach on this screen; its half is lost in the file and 174
    // comes back.
    s.ClockSize = 174.5f;
    s.MoveStep[0] = s.MoveStep[1] = 3.0f;
    // Needs both bytes of its word yet stays below 32768, so it does not come back negative.
    s.AspectValue = 20000;
    s.GrayMode = 1;
    SettingsBytes bytes = EncodeClockSettings(s);
    ClockSettings back = DecodeClockSettings(bytes.data(), bytes.size(), kMaxSize);
    EXPECT_EQ(back.FastReplot, 1);
    EXPECT_EQ(back.SchemeIndex, 5);
    EXPECT_EQ(back.ClockSize, 174.0f);
    EXPECT_EQ(back.MoveStep[0], 3.0f);
    EXPECT_EQ(back.MoveStep[1], 3.0f);
    EXPECT_EQ(back.AspectValue, 20000);
    EXPECT_EQ(back.GrayMode, 1);
}

TEST(ClockSettingsFile, ShortFileKeepsDefaultsForMissingFields) {
    // Fast re-plot, scheme 3 and the low byte of the size: the size is cut off.
    ClockSettings s = Decode({1, 0, 3, 0, 90});
    EXPECT_EQ(s.FastReplot, 1);
    EXPECT_EQ(s.SchemeIndex, 3);
    EXPECT_EQ(s.ClockSize, 60.0f);
    EXPECT_EQ(s.MoveStep[0], 2.0f);
    EXPECT_EQ(s.AspectValue, 480);
    // With no bytes at all, the defaults stand.
    EXPECT_EQ(Decode({}).SchemeIndex, 0);
}

TEST(ClockSettingsFile, FieldsOutOfRangeFallBackOneByOne) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* what;
    };
    // Each file spoils one field and holds valid, non-default values elsewhere.
    const std::vector<Case> cases = {
        {{2, 0, 4, 0, 100, 0, 5, 0, 100, 0, 1, 0}, "fast re-plot 2"},
        {{1, 0, 6, 0, 100, 0, 5, 0, 100, 0, 1, 0}, "scheme 6"},
        {{1, 0, 0xFF, 0xFF, 100, 0, 5, 0, 100, 0, 1, 0}, "scheme -1"},
        {{1, 0, 4, 0, 9, 0, 5, 0, 100, 0, 1, 0}, "size 9"},
        {{1, 0, 4, 0, 175, 0, 5, 0, 100, 0, 1, 0}, "size 175"},
        {{1, 0, 4, 0, 100, 0, 0, 0, 100, 0, 1, 0}, "step 0"},
        {{1, 0, 4, 0, 100, 0, 17, 0, 100, 0, 1, 0}, "step 17"},
        {{1, 0, 4, 0, 100, 0, 5, 0, 0, 0, 1, 0}, "aspect 0"},
        {{1, 0, 4, 0, 100, 0, 5, 0, 0xF6, 0xFF, 1, 0}, "aspect -10"},
        {{1, 0, 4, 0, 100, 0, 5, 0, 100, 0, 2, 0}, "gray 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockSettings s = Decode(c.bytes);
        const ClockSettings d;
        // Counts the fields that equal their defaults. As the valid values all differ from the
        // defaults, the total is 1 when only the spoiled field was refused. It would be 0 if the
        // bad value got in, and more if a refusal spread to other fields.
        int spoiled = 0;
        spoiled += s.FastReplot == d.FastReplot;
        spoiled += s.SchemeIndex == d.SchemeIndex;
        spoiled += s.ClockSize == d.ClockSize;
        // The two steps come from one word and so count as one field.
        spoiled += s.MoveStep[0] == d.MoveStep[0] && s.MoveStep[1] == d.MoveStep[1];
        spoiled += s.AspectValue == d.AspectValue;
        spoiled += s.GrayMode == d.GrayMode;
        EXPECT_EQ(spoiled, 1) << "exactly the spoiled field takes its default";
    }
}

TEST(ClockKeys, LimitsAndWraps) {
    // One key pressed a number of times from a start state. The expected step applies to both
    // axes, and the effect is that of the last press.
    struct Case {
        const char* what;
        ClockSettings start;
        int code;
        int presses;
        KeyEffect effect;
        float size, step;
        int scheme;
        int32_t aspect;
    };
    const ClockSettings d;
    // Builds a start state that differs from the defaults only in what the given function changes.
    auto with = [](auto change) {
        ClockSettings s;
        change(s);
        return s;
    };
    // The press counts run well past each limit, to show that the value stays there. For example,
    // 30 presses from size 60 would reach 210 without the cap, and F2 brings 480 down to 1 on its
    // 96th press and holds it for the rest of the 200.
    const Case cases[] = {
        {"up arrow stops at half the screen height", d, 72, 30, KeyEffect::None, 174.5f, 2, 0, 480},
        {"down arrow stops at 10", d, 80, 30, KeyEffect::None, 10, 2, 0, 480},
        {"page up stops at 16", d, 73, 20, KeyEffect::None, 60, 16, 0, 480},
        {"page down stops at 1", d, 81, 5, KeyEffect::None, 60, 1, 0, 480},
        {"left arrow from 0 gives 5", d, 75, 1, KeyEffect::Palette, 60, 2, 5, 480},
        {"right arrow from 5 gives 0", with([](ClockSettings& s) { s.SchemeIndex = 5; }), 77, 1,
         KeyEffect::Palette, 60, 2, 0, 480},
        {"F1 adds 5", d, 59, 2, KeyEffect::Aspect, 60, 2, 0, 490},
        {"F2 keeps the aspect value above 0", d, 60, 200, KeyEffect::Aspect, 60, 2, 0, 1},
        {"F1 stops where the file can hold it",
         with([](ClockSettings& s) { s.AspectValue = 32765; }), 59, 3, KeyEffect::Aspect, 60, 2, 0,
         32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockSettings s = c.start;
        // No row expects Ends, so a row whose presses never ran would fail here.
        KeyEffect effect = KeyEffect::Ends;
        for (int i = 0; i < c.presses; ++i)
            effect = ApplyClockKey(s, c.code, kMaxSize);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(s.ClockSize, c.size);
        EXPECT_EQ(s.MoveStep[0], c.step);
        EXPECT_EQ(s.MoveStep[1], c.step);
        EXPECT_EQ(s.SchemeIndex, c.scheme);
        EXPECT_EQ(s.AspectValue, c.aspect);
    }
}

TEST(ClockKeys, ReplotAndGrayAndKeysOutsideTheTable) {
    ClockSettings s;
    EXPECT_EQ(ApplyClockKey(s, 71, kMaxSize), KeyEffect::None);
    EXPECT_EQ(s.FastReplot, 1);
    ApplyClockKey(s, 79, kMaxSize);
    EXPECT_EQ(s.FastReplot, 0);
    ApplyClockKey(s, 68, kMaxSize);
    EXPECT_EQ(s.GrayMode, 1);
    ApplyClockKey(s, 68, kMaxSize);
    EXPECT_EQ(s.GrayMode, 0);
    // F3, Insert, Delete and F11 end the saver and change nothing.
    for (int code : {61, 82, 83, 133})
        EXPECT_EQ(ApplyClockKey(s, code, kMaxSize), KeyEffect::Ends) << code;
    // Each change above was undone, so comparing the encoded bytes with the defaults checks the
    // stored fields at once, and shows that the ending keys altered none of them.
    EXPECT_EQ(EncodeClockSettings(s), EncodeClockSettings(ClockSettings{}));
}

TEST(ClockKeys, CappedSizeIsStoredAs174) {
    ClockSettings s;
    for (int i = 0; i < 30; ++i)
        ApplyClockKey(s, 72, kMaxSize);
    // Byte 4 is the low byte of the size word, and 174 fits in it alone.
    EXPECT_EQ(EncodeClockSettings(s)[4], 174);
}

TEST(ClockAspect, RatioFollowsAspectValue) {
    // 4800 / 349 * 1000 is 13753.58, and the fraction is dropped, not rounded.
    EXPECT_EQ(AspectRatioY(480, kMaxY), 13753);
    // The circle's vertical radius, radius * 10000 / y aspect, matches ry.
    ClockSettings s;
    EXPECT_NEAR(VerticalRadius(s, kMaxY), 43.6f, 0.05f);
    // Dropping that fraction makes the drawn radius 43.627 against 43.625, which the tolerance
    // allows for.
    EXPECT_NEAR(60.0f * 10000 / AspectRatioY(480, kMaxY), VerticalRadius(s, kMaxY), 0.01f);
}

TEST(ClockMotion, CornerBounceTurnsBothAxesInOneFrame) {
    ClockSettings s; // radius 60 x 43.6, step 2
    float ry = VerticalRadius(s, kMaxY);
    // The face starts one unit short of the right and bottom edges, so a single step of 2 crosses
    // both.
    ClockMotion m{kMaxX - 60 - 1, kMaxY - ry - 1, 1, 1};
    EXPECT_TRUE(ClockMove(m, s, kMaxX, kMaxY));
    EXPECT_EQ(m.DirX, -1.0f);
    EXPECT_EQ(m.DirY, -1.0f);
    EXPECT_FALSE(ClockMove(m, s, kMaxX, kMaxY)) << "moving away turns nothing";
    // The second move brings the centre back to 578 from 580; the face then ends at 638, short of
    // the edge at 639, so no new turn follows.
    EXPECT_FLOAT_EQ(m.CentreX, kMaxX - 60 - 1);
}

TEST(ClockMotion, DriftsFromTheCentreAndTurnsAtEachEdge) {
    ClockSettings s;
    ClockMotion m{kMaxX / 2, kMaxY / 2, 1, 1};
    float ry = VerticalRadius(s, kMaxY);
    bool turned_left = false, turned_up = false;
    // The centre has 519 units of travel across and about 262 down between turns, so 1000 frames
    // of 2 units take it over both several times.
    for (int frame = 0; frame < 1000; ++frame) {
        ClockMove(m, s, kMaxX, kMaxY);
        turned_left |= m.DirX < 0;
        turned_up |= m.DirY < 0;
        // The face may cross an edge by at most one step before it turns.
        ASSERT_GE(m.CentreX - 60, -2.0f);
        ASSERT_LE(m.CentreX + 60, kMaxX + 2.0f);
        ASSERT_GE(m.CentreY - ry, -2.0f);
        ASSERT_LE(m.CentreY + ry, kMaxY + 2.0f);
    }
    EXPECT_TRUE(turned_left && turned_up);
}

TEST(ClockMotion, ClockTallerThanTheScreenShakesAndTurnsEveryFrame) {
    ClockSettings s;
    s.AspectValue = 100; // ry = 60 * 3.49 = 209.4, taller than the screen
    ClockMotion m{kMaxX / 2, kMaxY / 2, 1, 1};
    int frames_to_first_turn = 0;
    // While the top is still above the screen, the bottom test sets up and the top test sets down
    // again, so no turn is reported. The centre must pass 209.4 from 174.5, which takes 18 moves
    // of 2. The limit of 100 stops the test if the turn never comes.
    while (!ClockMove(m, s, kMaxX, kMaxY))
        ASSERT_LT(++frames_to_first_turn, 100) << "it moves down until its top comes inside";
    float ry = VerticalRadius(s, kMaxY);
    EXPECT_GT(m.CentreY - ry, 0.0f);
    float low = m.CentreY;
    // Sideways the clock would need about 130 frames to reach an edge, so the turns seen here are
    // vertical ones.
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_TRUE(ClockMove(m, s, kMaxX, kMaxY)) << frame;
        // Each move up puts the top outside again, and the next move down brings it back in, so
        // the centre swings between two heights.
        EXPECT_FLOAT_EQ(m.CentreY, frame % 2 == 0 ? low - 2 : low);
    }
}

TEST(ClockFrameTiming, DueAtEachSecondOrEachHundredthWithFastReplot) {
    TimeOfDay last{14, 15, 10, 40};
    // Fast re-plot still needs a change: the same hundredth is not drawn twice.
    EXPECT_FALSE(FrameDue({14, 15, 10, 40}, last, 1));
    EXPECT_FALSE(FrameDue({14, 15, 10, 45}, last, 0));
    EXPECT_TRUE(FrameDue({14, 15, 10, 45}, last, 1));
    EXPECT_TRUE(FrameDue({14, 15, 11, 40}, last, 0));
    // The first frame comes as soon as the second is not 0.
    EXPECT_FALSE(FrameDue({9, 30, 0, 0}, TimeOfDay{}, 0));
    // Only the second matters here; the hour and minute also differ in the call before, which is
    // not due.
    EXPECT_TRUE(FrameDue({9, 30, 1, 0}, TimeOfDay{}, 0));
}

TEST(ClockFace, DayTextFromCtime) {
    EXPECT_EQ(DayText("Wed Jun 15 09:30:00 1994\n"), "Wed 15");
    // ctime pads a one-digit day with a blank, so two spaces stand before the 5 and the text keeps
    // its six characters.
    EXPECT_EQ(DayText("Tue Mar  5 23:59:59 1996\n"), "Tue  5");
}

TEST(ClockFace, DayTextMovesAboveWhileTheMinuteHandIsBelow) {
    const float centre = 100, ry = 40;
    struct Case {
        int minute;
        bool above;
    };
    // The minutes on either side of both limits, 15 with 16 and 45 with 46, pin down where the
    // text changes place.
    for (Case c : {Case{15, false}, {16, true}, {30, true}, {45, true}, {46, false}, {0, false}}) {
        float y = DayTextY(centre, ry, c.minute);
        // 0.45 of the radius 40 is 18.
        EXPECT_FLOAT_EQ(y, c.above ? centre - 18 : centre + 18) << "14:" << c.minute;
    }
}

TEST(ClockFace, HandsPointWhereTheTimeSays) {
    // Compares the direction and not the angle, so angles a full turn apart count as equal. A y of
    // 1 points down, as on the screen.
    auto points = [](float angle, float x, float y) {
        EXPECT_NEAR(std::cos(angle), x, 1e-4) << angle;
        EXPECT_NEAR(std::sin(angle), y, 1e-4) << angle;
    };
    EXPECT_EQ(FaceHour(0), 0);
    EXPECT_EQ(FaceHour(12), 12);
    EXPECT_EQ(FaceHour(23), 11);
    points(HourHandAngle(FaceHour(0), 0), 0, -1); // midnight: to 12
    // Noon is 12 hour steps, a full turn past midnight's angle, and points the same way.
    points(HourHandAngle(FaceHour(12), 0), 0, -1);
    points(HourHandAngle(FaceHour(15), 0), 1, 0);
    points(HourHandAngle(FaceHour(18), 0), 0, 1);
    // Half past nine: the hour hand halfway between 9 and 10.
    float nine_thirty = HourHandAngle(9, 30);
    EXPECT_NEAR(nine_thirty, kHourStep * 9.5f - kQuarterTurn, 1e-5);
    points(MinuteHandAngle(45), -1, 0);
    points(SecondHandAngle(0), 0, -1);
    points(SecondHandAngle(15), 1, 0);
}

TEST(ClockColours, SchemeRowsAndGrayMode) {
    auto same = [](Rgb c, Rgb want) {
        return c.red == want.red && c.green == want.green && c.blue == want.blue;
    };
    EXPECT_TRUE(same(SchemeColour(3, FaceColour, false), {0, 13, 22}));
    EXPECT_TRUE(same(SchemeColour(3, MarkColour, false), {63, 63, 0}));
    EXPECT_TRUE(same(SchemeColour(3, DayColour, false), {63, 63, 23}));
    EXPECT_TRUE(same(SchemeColour(3, SecondColour, false), {63, 52, 52}));
    EXPECT_TRUE(same(SchemeColour(1, HandColour, false), {48, 0, 0}));
    // Rows 1 and 4 are where the gray hand colour differs from the normal one, so these checks
    // fail if the switch is ignored.
    EXPECT_TRUE(same(SchemeColour(1, HandColour, true), {63, 63, 63}));
    EXPECT_TRUE(same(SchemeColour(4, HandColour, true), {0, 0, 0}));
    // Gray mode swaps only the hand colour; the face keeps its own.
    EXPECT_TRUE(same(SchemeColour(4, FaceColour, true), {63, 32, 32}));
}

} // namespace
} // namespace drifter
