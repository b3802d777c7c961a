/*
 * Exercises the mouse layer on a simulated machine, where short scripts stand in for moves,
 * presses and waits. The fixture sets a video mode, initialises the mouse and shows the pointer. A
 * test then queues script lines, lets MousePoll consume them, and checks the returned bits and the
 * position kept in Kit(), while pointer visibility is asked of the machine.
 */
#include "platform/machine/state.h"
#include "platform/machine/testing.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// A machine in the VGA graphics mode with the mouse layer initialised in the
// middle of the screen.
struct MouseTest : ::testing::Test {
    machine::TestMachine machine_under_test;
    void SetUp() override {
        // The mode is set first because MouseInit reads it to choose between pixels and character
        // cells.
        machine::SetBiosVideoMode(machine::kBiosModeVga);
        MouseInit(239, 319);
        MouseShow();
    }
    void TearDown() override { MouseShutdown(); }
    static void Script(const char* lines) { ASSERT_TRUE(machine::Script(lines)); }
};

TEST_F(MouseTest, InitPutsThePointerWhereAsked) {
    EXPECT_EQ(MousePoll(0), 0);
    EXPECT_EQ(Kit().MouseX, 319);
    EXPECT_EQ(Kit().MouseY, 239);
    EXPECT_TRUE(machine::MousePointerShown());
}

TEST_F(MouseTest, ButtonBits) {
    struct Case {
        const char* press;
        int bits;
    };
    for (Case c : {Case{"press left", kLeftButton}, Case{"press right", kRightButton}}) {
        Script(c.press);
        EXPECT_EQ(MousePoll(0), c.bits) << c.press;
        Script("release left\nrelease right");
        EXPECT_EQ(MousePoll(0), 0);
    }
    Script("press left\npress right");
    EXPECT_EQ(MousePoll(0), kLeftButton) << "each change is read in turn";
    EXPECT_EQ(MousePoll(0), kLeftButton + kRightButton);
    Script("release left\nrelease right");
    // A poll takes one scripted change, so it needs two to bring both buttons up.
    MousePoll(0);
    MousePoll(0);
    machine::Current().mouse.buttons = 4; // the middle button, which scripts cannot press
    EXPECT_EQ(MousePoll(0), 0);
}

TEST_F(MouseTest, WaitReleaseReportsThePressAndThePlaceOfRelease) {
    EXPECT_EQ(MousePoll(1), 0); // nothing held: at once
    // The waits while the button is down add up to 200 + 100 = 300 ms, the least time the poll may
    // take.
    Script("move 100 100\npress left\nwait 200\nmove 150 160\nwait 100\nrelease left");
    uint64_t before = machine::ProcessMilliseconds();
    EXPECT_EQ(MousePoll(1), kLeftButton);
    EXPECT_GE(machine::ProcessMilliseconds() - before, 300u);
    EXPECT_EQ(Kit().MouseX, 150);
    EXPECT_EQ(Kit().MouseY, 160);
    EXPECT_EQ(MousePoll(0), 0);
}

TEST_F(MouseTest, AbsentMouseDoesNothing) {
    Script("move 10 20");
    MousePoll(0);
    MouseShutdown();
    EXPECT_FALSE(machine::MousePointerShown());
    Script("move 300 300\npress left");
    // The script holds the button down for good, so the poll must return before it starts to wait
    // for a release.
    EXPECT_EQ(MousePoll(1), 0);
    EXPECT_EQ(Kit().MouseX, 10);
    EXPECT_EQ(Kit().MouseY, 20);
    MouseShow(); // absent: the driver's counter is not touched
    EXPECT_FALSE(machine::MousePointerShown());
}

TEST(MouseWithoutDriver, StaysAbsent) {
    machine::Options options;
    options.mouse_present = false;
    machine::TestMachine m(options);
    machine::SetBiosVideoMode(machine::kBiosModeVga);
    MouseInit(100, 100);
    EXPECT_EQ(MousePoll(0), 0);
    // The poll stores no position here, so the old one is compared with a rectangle that spans the
    // whole 640 x 480 screen.
    EXPECT_EQ(MouseHideNear(0, 0, 639, 479), 1); // hiding an absent pointer is harmless
}

TEST_F(MouseTest, HideNearBoundsAreInclusiveAt32Pixels) {
    struct Case {
        int x, y, hidden;
    };
    // Rectangle 200,200 - 300,250.
    for (Case c : {Case{168, 220, 1}, Case{167, 220, 0}, Case{332, 220, 1}, Case{333, 220, 0},
                   Case{250, 168, 1}, Case{250, 167, 0}, Case{250, 282, 1}, Case{250, 283, 0}}) {
        // Horizontally the limits are 200 - 32 = 168 and 300 + 32 = 332; one pixel beyond is no
        // longer near.
        machine::MouseSetPosition(c.x, c.y);
        EXPECT_EQ(MouseHideNear(200, 200, 300, 250), c.hidden) << c.x << "," << c.y;
        EXPECT_EQ(machine::MousePointerShown(), c.hidden == 0);
        // Hide calls nest, so each is undone before the next case.
        if (c.hidden)
            MouseShow();
    }
}

TEST_F(MouseTest, DrawingGuardIsStrictAndShowsAgain) {
    machine::MouseSetPosition(168, 220); // exactly 32 away: the controls' rule leaves it
    {
        PointerHidden guard = HidePointerNear(200, 200, 300, 250);
        EXPECT_FALSE(guard.hidden);
        EXPECT_TRUE(machine::MousePointerShown());
    }
    machine::MouseSetPosition(169, 220);
    {
        // 168 < 169 holds, so this guard hides the pointer, and its destructor shows it at the end
        // of the block.
        PointerHidden guard = HidePointerNear(200, 200, 300, 250);
        EXPECT_FALSE(machine::MousePointerShown());
    }
    EXPECT_TRUE(machine::MousePointerShown());
}

TEST_F(MouseTest, TextModeInitScalesToCharacterCells) {
    MouseShutdown();
    machine::SetBiosVideoMode(machine::kBiosModeText);
    MouseInit(5, 10);
    // Read from the driver itself, before any division into cells: 10 * 8 = 80 and 5 * 8 = 40.
    machine::MouseReading r = machine::MouseRead();
    EXPECT_EQ(r.x, 80);
    EXPECT_EQ(r.y, 40);
}

} // namespace
} // namespace toolkit
