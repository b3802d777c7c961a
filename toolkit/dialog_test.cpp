/*
 * Drives the toolkit's dialog loop with scripted mouse and keyboard input, then checks the
 * returned control index, the controls' state, the window's position and single pixels. DialogTest
 * writes a window file, opens it and passes scripts to Run, whose result is the index of the
 * control that ended the loop, or -1. Script steps that one call has not consumed stay queued, so
 * a test can stop DialogRun at a press and let ListTrack or ListScroll take the rest. Successive
 * runs in a test share one open window, so later expectations build on what earlier runs left.
 */
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

#include <ostream>
#include <string>

namespace toolkit {
namespace {

using testing::ControlSpec;
using testing::kEnterKey;
using testing::kEscKey;
using T = ControlType;

// OK (Enter) and Cancel (Esc), then whatever a test adds from index 2 on.
std::vector<ControlSpec> WithButtons(std::vector<ControlSpec> more) {
    // The two buttons hold indices 0 and 1, so a run ended by Enter gives 0 and one ended by Esc
    // gives 1.
    std::vector<ControlSpec> all = {{T::PushButton, 120, 350, 200, 374, "OK", kEnterKey},
                                    {T::PushButton, 220, 350, 300, 374, "Cancel", kEscKey}};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

const ControlSpec kField = {T::TextField, 120, 130, 320, 150}; // 200 wide
const ControlSpec kList = {T::ListBox, 120, 160, 320, 260};    // 7 rows
// The travel is the bar's height of 200 less 16. A drag of one pixel changes the value by one, so
// values run from 0 to 184.
const ControlSpec kBar = {T::VScrollBar, 400, 130, 416, 330};  // travel 184

struct DialogTest : testing::ToolkitTest {
    Window* window = nullptr;
    // Control coordinates are screen coordinates, not offsets from the window's corner: OK at x
    // 120 lies 20 pixels inside a window that starts at 100.
    void Open(const std::vector<ControlSpec>& controls, std::string_view title = "DIALOG") {
        WriteWindow("d.win", 100, 100, 500, 400, controls);
        window = WindowOpen("d.win", title);
        ASSERT_NE(window, nullptr);
    }
    // The script has to end the loop itself, with a key, a click or a press on an exit control;
    // steps after that point are left for the next call that reads input.
    int Run(std::string_view script) {
        Script(script);
        return DialogRun(window);
    }
    // Indices follow the order of the specs given to Open. They refer to the toolkit's current
    // control list, which a nested dialog replaces until ControlsRestore.
    Control& At(int i) { return *Kit().ControlList[static_cast<size_t>(i)]; }
    void TearDown() override {
        // The window is closed while the base fixture is still standing, hence before its
        // TearDown.
        WindowClose(window);
        ToolkitTest::TearDown();
    }
};

TEST_F(DialogTest, TypingGoesToTheFieldWithinItsWidth) {
    Open(WithButtons({kField}));
    EXPECT_EQ(Run("type \"abcdefghijklmnopqrstuvwxyz\"\nkey ENTER"), 0);
    // Of the 26 letters typed, y and z no longer fit and are dropped; the run still ends normally
    // with Enter.
    EXPECT_EQ(At(2).text, "abcdefghijklmnopqrstuvwx") << "(200 - 8) / 8 = 24 characters";
    EXPECT_TRUE(Contains(126, 135, 320, 146, Kit().ColourScheme.FieldText));
}

// The cases share one field, so its text is cleared before each. Backspace on an empty field, and
// Tab, Left, F1 and Del, must leave it empty; "ab", Backspace, "c" gives "ac". Ending with Esc
// does not undo the typing, which is why the text can be checked afterwards.
TEST_F(DialogTest, EditingAtTheEndOnly) {
    Open(WithButtons({kField}));
    struct Case {
        const char* keys;
        const char* text;
    };
    for (Case c : {Case{"key BACKSPACE", ""}, Case{"type \"ab\"\nkey BACKSPACE\ntype \"c\"", "ac"},
                   Case{"key TAB\nkey LEFT\nkey F1\nkey DEL", ""}}) {
        At(2).text.clear();
        EXPECT_EQ(Run(std::string(c.keys) + "\nkey ESC"), 1) << c.keys;
        EXPECT_EQ(At(2).text, c.text) << c.keys;
    }
}

TEST_F(DialogTest, TypingWithoutAFieldDoesNothing) {
    Open(WithButtons({}));
    // The whole screen is compared, so a stray cursor or letter anywhere would show up, not just a
    // change in a control.
    std::vector<uint8_t> before = Screen();
    EXPECT_EQ(Run("type \"xyz\"\nkey ENTER"), 0);
    EXPECT_EQ(Difference(before, Screen()), "");
}

// A key may stand in any of a spec's three key slots. B carries Enter in the third slot and C in
// the first, yet B wins because index 1 comes before 2; the slot does not matter.
TEST_F(DialogTest, EnterEndsWithTheLowestIndexCarryingIt) {
    Open({{T::PushButton, 120, 350, 200, 374, "A"},
          {T::PushButton, 220, 350, 300, 374, "B", 0, 0, kEnterKey},
          {T::PushButton, 320, 350, 400, 374, "C", kEnterKey},
          {T::PushButton, 420, 350, 480, 374, "D", 0, kEscKey}});
    EXPECT_EQ(Run("key ENTER"), 1);
    EXPECT_EQ(Run("key ESC"), 3);
}

TEST_F(DialogTest, TheCursorShowsAtTheEndOfTheText) {
    Open(WithButtons({kField}));
    EXPECT_EQ(Run("type \"ab\"\nwait 100\nkey ESC"), 1);
    // The cursor is still on after the run has ended. With two letters its column is 120 + 6 + 16
    // = 142, and around the middle row 140 it covers rows 137 to 145, so row 146 is already
    // background.
    EXPECT_EQ(Kit().CursorOn, 1);
    // x1 + 6 + 8 x length, from the middle row - 3 to + 5.
    EXPECT_EQ(Pixel(142, 137), Kit().ColourScheme.FieldText);
    EXPECT_EQ(Pixel(142, 145), Kit().ColourScheme.FieldText);
    EXPECT_EQ(Pixel(142, 146), Kit().ColourScheme.FieldBack);
}

// A run that ended with the cursor standing in the second field, then a
// dialog nested on top by the protocol and closed (as Select Icon does in the
// program dialog): the next run types on into the second field, which kept
// the focus, and only that field shows a cursor.
TEST_F(DialogTest, AfterANestedDialogOnlyTheFieldThatTakesTheTypingShowsTheCursor) {
    Open(WithButtons({kField, {T::TextField, 120, 200, 320, 220}}));
    // The cursors' columns: x1 + 6 + 8 x length; their middle rows 140 and 210.
    EXPECT_EQ(Run("click 200 210\ntype \"ab\"\nwait 100\nkey ENTER"), 0);
    ASSERT_EQ(Pixel(142, 210), Kit().ColourScheme.FieldText) << "no cursor in the second field";

    // The parent is painted inactive and its controls are saved before the child opens; afterwards
    // the steps are undone in reverse. Without the save, the child's controls would take the place
    // of the parent's.
    WindowPaintInactive(window);
    SavedControls saved = ControlsSave();
    WriteWindow("child.win", 340, 240, 620, 400,
                {{T::TextField, 360, 280, 600, 300},
                 {T::PushButton, 360, 350, 440, 374, "Cancel", kEscKey}});
    Window* child = WindowOpen("child.win", "CHILD");
    ASSERT_NE(child, nullptr);
    Script("type \"q\"\nwait 400\nkey ESC");
    EXPECT_EQ(DialogRun(child), 1);
    WindowClose(child);
    ControlsRestore(saved);
    WindowPaintActive(window);

    // No click comes first, so the letter can reach the second field only if the focus outlived
    // the child dialog. Three letters put the cursor at 120 + 6 + 24 = 150.
    EXPECT_EQ(Run("type \"x\"\nwait 100\nkey ENTER"), 0);
    EXPECT_EQ(At(2).text, "");
    EXPECT_EQ(At(3).text, "abx");
    EXPECT_EQ(Pixel(150, 210), Kit().ColourScheme.FieldText) << "no cursor where the typing went";
    // Column 126 is where the empty first field would show its cursor: 120 + 6 + 0.
    for (int y = 137; y <= 145; ++y)
        EXPECT_EQ(Pixel(126, y), Kit().ColourScheme.FieldBack)
            << "a second cursor stayed, row " << y;
}

TEST_F(DialogTest, ButtonReleasedOutsideDoesNotEndTheLoop) {
    Open(WithButtons({}));
    // The press lands on OK and the release on empty window space, so the loop goes on until Esc
    // returns 1. Pixel 121, 351 lies just inside the button's corner and tells raised from
    // pressed.
    EXPECT_EQ(Run("move 160 362\npress left\nwait 100\nmove 400 200\nwait 100\n"
                  "release left\nwait 100\nkey ESC"),
              1);
    EXPECT_EQ(Pixel(121, 351), Kit().ColourScheme.ButtonLight) << "drawn raised again";
    EXPECT_EQ(Run("click 160 362"), 0);
    EXPECT_EQ(Pixel(121, 351), Kit().ColourScheme.ButtonLight);
}

struct DoubleClickCase {
    int gap_ms; // from the first press to the second: 6 and 7 BIOS ticks
    int double_clicked;
};
// GoogleTest finds this function through the parameter's type and uses it to print a case as "350
// ms" instead of raw bytes.
void PrintTo(const DoubleClickCase& c, std::ostream* out) {
    *out << c.gap_ms << " ms";
}

struct DoubleClickTest : DialogTest, ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, TwoPressesOnAListWithinSevenTicks) {
    Open(WithButtons({kList}));
    // Elapsed time is counted in whole ticks of about 55 ms. Starting on a tick boundary makes 350
    // ms always 6 ticks and 410 ms always 7; from an arbitrary start either could come out one
    // higher.
    AlignToTick();
    // The first press is held for 30 ms, which is taken off the wait: for 350 the script waits 30,
    // releases, waits 320 and presses again.
    int result = Run("move 200 200\npress left\nwait 30\nrelease left\nwait " +
                     std::to_string(GetParam().gap_ms - 30) +
                     "\npress left\nwait 30\nrelease left\nwait 100\nkey ESC");
    EXPECT_EQ(Kit().DoubleClicked, GetParam().double_clicked);
    // A double click ends the run with -1 although this list is no exit control; two separate
    // clicks leave the loop running until Esc.
    EXPECT_EQ(result, GetParam().double_clicked ? -1 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ticks, DoubleClickTest,
                         ::testing::Values(DoubleClickCase{350, 1}, DoubleClickCase{410, 0}));

TEST_F(DialogTest, CheckBoxesOfAGroupAreOneOfMany) {
    Open(WithButtons({{T::CheckBox, 120, 170, 132, 182, "A", 0, 0, 0, 1},
                      {T::CheckBox, 120, 190, 132, 202, "B", 0, 0, 0, 1},
                      {T::CheckBox, 120, 210, 132, 222, "C", 0, 0, 0, 1},
                      {T::CheckBox, 120, 230, 132, 242, "Alone"}}));
    struct Step {
        const char* click;
        int a, b, c, alone;
    };
    // Values carry over from step to step, so the order matters. B takes over from A through its
    // label, right of the box that ends at 132. Clicking B again clears it, so a group may end up
    // with nothing checked, and "Alone", in no group, changes independently.
    for (Step s : {Step{"click 126 176", 1, 0, 0, 0}, Step{"click 140 196", 0, 1, 0, 0},
                   Step{"click 170 236", 0, 1, 0, 1}, Step{"click 126 196", 0, 0, 0, 1},
                   Step{"click 126 236", 0, 0, 0, 0}}) {
        EXPECT_EQ(Run(std::string(s.click) + "\nkey ESC"), 1);
        EXPECT_EQ(At(2).value, s.a) << s.click;
        EXPECT_EQ(At(3).value, s.b) << s.click;
        EXPECT_EQ(At(4).value, s.c) << s.click;
        EXPECT_EQ(At(5).value, s.alone) << s.click;
    }
    EXPECT_EQ(Pixel(126, 196), Kit().ColourScheme.CheckBack);
}

TEST_F(DialogTest, ScrollBarTrackJumpsToTheEndsAndThumbDrags) {
    Open(WithButtons({kBar}));
    EXPECT_EQ(Run("click 408 300"), 2);
    EXPECT_EQ(At(2).value, 184) << "below the thumb: to the bottom";
    EXPECT_EQ(Run("click 408 150"), 2);
    EXPECT_EQ(At(2).value, 0) << "above it: to the top";
    // With the value at 0 the thumb covers the top 16 pixels from 130, so 138 grabs it. Moving 50
    // pixels down gives 50, and the next drag has to start at 188 to find the thumb again.
    EXPECT_EQ(Run("move 408 138\npress left\nwait 50\nmove 408 188\nwait 50\nrelease left"), 2);
    EXPECT_EQ(At(2).value, 50);
    EXPECT_EQ(Run("move 408 188\npress left\nwait 50\nmove 408 600\nwait 50\nrelease left"), 2);
    EXPECT_EQ(At(2).value, 184) << "a drag is clamped to the travel";
}

TEST_F(DialogTest, DraggingTheTitleMovesWindowAndControls) {
    Open(WithButtons({}));
    // The pointer travels from 200, 110 to 250, 140 in two moves, so the window and its controls
    // shift by 50 and 30: OK goes from 120, 350 to 170, 380.
    EXPECT_EQ(Run("move 200 110\npress left\nwait 50\nmove 230 120\nwait 50\nmove 250 140\n"
                  "wait 50\nrelease left\nwait 50\nkey ESC"),
              1);
    EXPECT_EQ(window->x1, 150);
    EXPECT_EQ(window->y1, 130);
    EXPECT_EQ(At(0).x1, 170);
    EXPECT_EQ(At(0).y1, 380);
    EXPECT_EQ(Pixel(120, 120), 3) << "the old place is restored";
    EXPECT_EQ(Run("click 210 392"), 0) << "the button answers at its new place";
}

TEST_F(DialogTest, AnUntitledWindowIsNotDragged) {
    Open(WithButtons({}), "");
    EXPECT_EQ(Run("move 200 110\npress left\nwait 50\nmove 250 140\nwait 50\nrelease left\n"
                  "wait 50\nkey ESC"),
              1);
    EXPECT_EQ(window->x1, 100);
}

TEST_F(DialogTest, ExitControlsEndAtThePress) {
    WriteFile("red.icn", std::string(518, '\0'));
    ControlSpec list = kList;
    list.exit = 1;
    Open(WithButtons({list, {T::Icon, 400, 200, 0, 0, "red.icn", 0, 0, 0, 0, 0, 1}}));
    // The script contains no release, so the result 2 can only come from the press itself.
    EXPECT_EQ(Run("move 200 200\npress left"), 2);
    EXPECT_NE(MousePoll(0), 0) << "the caller follows the held button";
    // The held button has to be let go before the next run, or the click on the icon would begin
    // with the button already down.
    Script("release left");
    MousePoll(1);
    // The icon's spec leaves x2 and y2 at 0, yet a point ten pixels inside its corner hits it, so
    // its extent is not taken from the spec.
    EXPECT_EQ(Run("click 410 210"), 3);
    EXPECT_EQ(At(3).value, 1) << "an icon does its own click first";
}

TEST_F(DialogTest, AnExitControlOnTheTitleBarIsNoDragHandle) {
    Open(WithButtons({{T::PushButton, 460, 103, 490, 115, "x", 0, 0, 0, 0, 0, 1}}));
    // The press is inside both the button and the title bar. The exit control gets it, and the
    // later moves must not shift the window.
    EXPECT_EQ(Run("move 475 109\npress left\nwait 50\nmove 300 200\nwait 50\nrelease left"), 2);
    EXPECT_EQ(window->x1, 100);
    EXPECT_EQ(window->y1, 100);
}

TEST_F(DialogTest, IconsToggleOrChooseWithinTheirGroup) {
    for (const char* name : {"a.icn", "b.icn"})
        WriteFile(name, std::string(518, '\0'));
    Open(WithButtons({{T::Icon, 150, 200, 0, 0, "a.icn", 0, 0, 0, 2},
                      {T::Icon, 200, 200, 0, 0, "b.icn", 0, 0, 0, 2},
                      {T::Icon, 250, 200, 0, 0, "a.icn"}}));
    // The first two icons share group 2, so the second click moves the choice from a to b. The
    // third has no group and toggles on its own. Unlike a grouped check box, a chosen icon clicked
    // again keeps its value.
    Run("click 160 210\nwait 100\nclick 210 210\nwait 100\nclick 260 210\nwait 100\nkey ESC");
    EXPECT_EQ(At(2).value, 0);
    EXPECT_EQ(At(3).value, 1);
    EXPECT_EQ(At(4).value, 1);
    Run("click 210 210\nwait 100\nclick 260 210\nwait 100\nkey ESC");
    EXPECT_EQ(At(3).value, 1) << "a chosen icon of a group stays chosen";
    EXPECT_EQ(At(4).value, 0);
}

// Twenty rows in a list that shows seven make 20 - 7 = 13 the highest first row. The list at index
// 2 and the arrow at index 4 are exit controls, so Run returns with the button held, as ListTrack
// and ListScroll expect.
struct ListTest : DialogTest {
    std::vector<std::string> rows;
    int first = 0, selected = 0;
    void SetUp() override {
        DialogTest::SetUp();
        for (int i = 0; i < 20; ++i)
            rows.push_back("row " + std::to_string(i));
        ControlSpec list = kList;
        list.exit = 1;
        Open(WithButtons({list, kBar, {T::PushButton, 330, 160, 346, 176, "^", 0, 0, 0, 0, 0, 1}}));
        ListDraw(At(2), 0, 20, 0, rows);
    }
};

TEST_F(ListTest, TrackSelectsTheRowUnderThePointer) {
    // Run ends at the press, 33 pixels into the list; the move to 61 pixels and the release are
    // left for ListTrack, so row 4 proves that the drag was followed.
    ASSERT_EQ(Run("move 200 193\npress left\nwait 50\nmove 200 221\nwait 50\nrelease left"), 2);
    ListTrack(At(2), &At(3), first, 20, selected, rows);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(first, 0);
}

TEST_F(ListTest, TrackBelowTheListScrollsToTheEnd) {
    // Row 300 is below the list's bottom edge at 260, and the button is held there long enough for
    // the list to scroll all the way to row 13.
    ASSERT_EQ(Run("move 200 200\npress left\nwait 50\nmove 200 300\nwait 4000\nrelease left"), 2);
    Kit().ListScrollDelay = 200;
    ListTrack(At(2), &At(3), first, 20, selected, rows);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(At(3).value, 184);
    EXPECT_EQ(Kit().ListScrollDelay, 0) << "each caller sets its pace anew";
}

TEST_F(ListTest, ArrowClickScrollsOneRowAndHoldingScrollsOn) {
    ASSERT_EQ(Run("move 338 168\npress left"), 4);
    Script("wait 30\nrelease left");
    ListScroll(At(4), At(2), &At(3), 1, first, 20, selected, rows);
    EXPECT_EQ(first, 1);
    // The thumb is placed in proportion to the first row, in whole numbers: 184 * 1 / 13 = 14.
    EXPECT_EQ(At(3).value, 184 * 1 / 13);
    ASSERT_EQ(Run("move 338 168\npress left"), 4);
    Script("wait 3000\nrelease left");
    ListScroll(At(4), At(2), &At(3), 1, first, 20, selected, rows);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(Pixel(331, 161), Kit().ColourScheme.ButtonLight) << "the arrow is raised again";
    // No button down any more (Space on the focused arrow, a click already
    // released): still one row.
    ListScroll(At(4), At(2), &At(3), -1, first, 20, selected, rows);
    EXPECT_EQ(first, 12);
}

TEST_F(ListTest, ScrollToFirstFollowsTheThumb) {
    At(3).value = 92;
    // The reverse calculation also drops the fraction: 92 * 13 / 184 is 6.5, which gives first row
    // 6. Five rows fit in seven, so the second call has nothing to scroll.
    EXPECT_EQ(ScrollToFirst(At(3), At(2), 20), 92 * 13 / 184);
    EXPECT_EQ(ScrollToFirst(At(3), At(2), 5), 0);
    EXPECT_EQ(At(3).value, 0) << "everything fits: thumb back to the top";
}

TEST_F(DialogTest, PollReturnsAtOnceWithoutAPress) {
    Open(WithButtons({}));
    EXPECT_EQ(DialogPoll(window), -1);
    Script("move 160 362\npress left\nwait 30\nrelease left");
    EXPECT_EQ(DialogPoll(window), 0);
    Script("click 450 250");
    EXPECT_EQ(DialogPoll(window), -1) << "a click on nothing";
    // Keys: Esc is the cancelling button's; the others are dropped.
    Script("key ENTER\nkey a\nkey ESC");
    // Each poll takes one key from the queue. Enter is dropped even though OK carries it, then the
    // letter, and the third poll answers Esc with 1, leaving the keyboard buffer empty.
    EXPECT_EQ(DialogPoll(window), -1);
    EXPECT_EQ(DialogPoll(window), -1);
    EXPECT_EQ(DialogPoll(window), 1);
    EXPECT_EQ(machine::kbhit(), 0);
}

} // namespace
} // namespace toolkit
