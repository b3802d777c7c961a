// A click of no length still holds the button long enough for a polling
// program to see it.

#include "host/mouse_buttons.h"

#include <gtest/gtest.h>

namespace {

using host::MouseButtons;

TEST(MouseButtons, AQuickReleaseWaitsUntilThePressHasLasted) {
    MouseButtons b;
    EXPECT_EQ(host::ButtonPressed(b, 1, 1000), 1);
    EXPECT_EQ(host::ButtonReleased(b, 1, 1001), 1) << "still held for the machine";
    // Pressed at 1000, the button is due for release at 1040, so 20 ms are left.
    EXPECT_EQ(host::ReleaseDue(b, 1020), 20);
    EXPECT_EQ(b.down, 1);
    EXPECT_EQ(host::ReleaseDue(b, 1040), -1);
    EXPECT_EQ(b.down, 0);
}

TEST(MouseButtons, AHeldPressIsReleasedAtOnce) {
    MouseButtons b;
    host::ButtonPressed(b, 2, 0);
    // 100 ms is past the minimum of 40, so the bit clears here and nothing is left pending.
    EXPECT_EQ(host::ButtonReleased(b, 2, 100), 0);
    EXPECT_EQ(host::ReleaseDue(b, 100), -1);
}

TEST(MouseButtons, ANewPressLetsGoOfThePendingReleaseFirst) {
    MouseButtons b;
    host::ButtonPressed(b, 1, 0);
    host::ButtonReleased(b, 1, 1);
    // The first button would be due at 40, but this press at 10 lets go of it early.
    host::ButtonPressed(b, 2, 10);
    EXPECT_EQ(b.down, 2);
    EXPECT_EQ(b.pending_release, 0);
}

TEST(MouseButtons, TheClockMayWrap) {
    MouseButtons b;
    host::ButtonPressed(b, 1, 0xFFFFFFF0u);
    host::ButtonReleased(b, 1, 0xFFFFFFF8u);
    // 0xFFFFFFF0 + 40 wraps to 0x18, which leaves 8 ms at 0x10.
    EXPECT_EQ(host::ReleaseDue(b, 0x10u), 8);
    EXPECT_EQ(host::ReleaseDue(b, 0x18u), -1);
    EXPECT_EQ(b.down, 0);
}

} // namespace
