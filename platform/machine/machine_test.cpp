// The client calls in an in-process machine: keys, shift flags, ticks, the
// mouse driver, the console and virtual time.

#include "platform/machine/session.h"
#include "platform/machine/state.h"
#include "platform/machine/testing.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace machine {
namespace {

// The assertion leaves only this helper, so after a bad script line the test itself goes on,
// already marked as failed.
void Queue(std::string_view lines) {
    std::string error;
    ASSERT_TRUE(Script(lines, &error)) << error;
}

// Reads block, so count must not exceed the keys that the script still delivers.
std::vector<int> Words(int count) {
    std::vector<int> words;
    for (int i = 0; i < count; ++i)
        words.push_back(bioskey(0));
    return words;
}

// Trailing blanks are cut. On a blank row the search gives npos, and npos + 1 wraps to 0, which
// leaves an empty string.
std::string Row(int row) {
    std::string text;
    for (const TextCell& cell : VideoMemory().text[row])
        text += static_cast<char>(cell.ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Seven keys give nine bytes: UP is 0x4800 and F11 0x8500, so each yields 0 and then its scan
// code, 72 and 133. The loop also relies on kbhit reporting the second byte while getch still
// holds it.
TEST(Keys, OrdinaryKeysGiveTheirCodeExtendedKeysZeroThenTheScanCode) {
    TestMachine m;
    Queue("key a\nkey ENTER\nkey UP\nkey F11\nkey ESC\nkey BACKSPACE\nkey TAB");
    std::vector<int> bytes;
    while (kbhit())
        bytes.push_back(getch());
    EXPECT_EQ(bytes, (std::vector<int>{'a', 13, 0, 72, 0, 133, 27, 8, 9}));
}

TEST(Keys, TheWaitingTestLeavesTheKeyAndTheReadBlocksUntilItsTime) {
    TestMachine m;
    EXPECT_EQ(bioskey(1), 0);
    EXPECT_EQ(kbhit(), 0);
    Queue("wait 2500\nkey x");
    int64_t before = MachineMilliseconds();
    EXPECT_EQ(getch(), 'x');
    // The exact figure holds because virtual time moves only while the program waits, here inside
    // getch.
    EXPECT_EQ(MachineMilliseconds() - before, 2500);
    Queue("key y");
    EXPECT_EQ(bioskey(1), 0x1579);
    EXPECT_EQ(bioskey(1), 0x1579);
    EXPECT_EQ(bioskey(0), 0x1579);
    EXPECT_EQ(bioskey(1), 0);
}

// Each key takes the modifiers in force at its place in the script, not those at the time of the
// read. The ten words therefore come out right although they are read in one go afterwards.
TEST(Keys, ShiftFlagsAndWhatTheyDoToKeys) {
    TestMachine m;
    Queue("shift CTRL down\nkey c\nkey F1\nkey LEFT\nkey ENTER\nshift CTRL up\n"
          "shift ALT down\nkey x\nkey 1\nshift ALT up\n"
          "shift SHIFT down\nkey TAB\nkey F12\nkey A\n"
          "toggle NUMLOCK\ntoggle CAPSLOCK\ntoggle SCROLLLOCK\ntoggle SCROLLLOCK\nkey INS");
    EXPECT_EQ(Words(10), (std::vector<int>{0x2E03, 0x5E00, 0x7300, 0x1C0A, 0x2D00, 0x7800, 0x0F00,
                                           0x8800, 0x1E41, 0x5200}));
    // Scroll Lock was toggled twice and is off again, while the one INS has switched the Insert
    // flag on. The second INS below switches it off, though its key word stays 0x5200 both times.
    EXPECT_EQ(bioskey(2), kShiftLeft | kNumLock | kCapsLock | kInsert);
    Queue("shift SHIFT up\nkey INS");
    EXPECT_EQ(bioskey(0), 0x5200);
    EXPECT_EQ(bioskey(2), kNumLock | kCapsLock);
}

TEST(Keys, TypedTextLongerThanTheBufferArrivesWhole) {
    TestMachine m;
    std::string text = "C:\\KARVEL\\SAMPLES\\A LONG NAME THAT DOES NOT FIT 0123456789 ~!@#";
    // Guards the test's own premise: a text that fitted the buffer would prove nothing about
    // refilling it.
    ASSERT_GT(text.size(), static_cast<size_t>(kKeyBufferSize));
    Queue("type \"" + text + "\"\nkey ENTER");
    std::string got;
    // Carriage return can serve as the end mark because the text holds none.
    for (int c; (c = getch()) != 13;)
        got += static_cast<char>(c);
    EXPECT_EQ(got, text);
    EXPECT_EQ(kbhit(), 0);
}

TEST(Ticks, CountFromMidnightOfTheMachineClock) {
    TestMachine m({.clock = "1994-06-15 09:30:00"});
    EXPECT_EQ(BiosTicks(), 622661u); // 34 200 s x 1193180 / 65536 Hz
    delay(1000);
    EXPECT_EQ(BiosTicks(), 622679u);
    // The client calls name no machine, so from here on they act on this newer one.
    TestMachine late({.clock = "1994-06-15 23:59:59"});
    EXPECT_EQ(BiosTicks(), 1573021u); // of 1573040 a day
    delay(1000);
    // The day's time wraps to 0 ms at midnight and the tick count with it, while the date moves on
    // to the 16th.
    EXPECT_EQ(BiosTicks(), 0u);
    EXPECT_EQ(Now().day, 16);
}

TEST(Clock, HundredthsMoveWithTheTicksAndSecondsStayTrue) {
    TestMachine m({.clock = "1994-06-15 09:30:00"});
    DateTime first = Now();
    EXPECT_EQ(first.second, 0);
    EXPECT_EQ(first.hundredths, 0);
    // A program polling the time of day sees each tick's value once.
    std::vector<int> seen;
    // Now repeats its value within a tick, and such a repeated poll counts towards the idle wait;
    // that is what moves virtual time and lets this loop end.
    for (DateTime t = first; t.second == 0; t = Now())
        if (seen.empty() || seen.back() != t.hundredths)
            seen.push_back(t.hundredths);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Eighteen ticks begin within this second, the first about 17 ms in. With the 0 seen before
    // it, that makes at most nineteen different values.
    EXPECT_GE(seen.size(), 18u);
    EXPECT_LE(seen.size(), 19u);
    delay(10);
    DateTime later = Now();
    delay(10);
    EXPECT_EQ(Now().hundredths, later.hundredths) << "10 ms stay within one tick here";
}

TEST(Clock, ASetClockIsKeptForTheNextSessionAndARefusedOneIsNot) {
    TestMachine m({.clock = "1994-06-15 09:30:00"});
    std::string file = m.HostPath("clock.txt");
    EXPECT_EQ(ClockFromFile(file), "");
    DateTime when = Now();
    when.hour = 13;
    when.minute = 7;
    when.second = 0;
    when.hundredths = 0;
    ASSERT_TRUE(SetNow(when)); // no file named yet: nothing kept
    EXPECT_EQ(ClockFromFile(file), "");
    SetClockFile(file);
    ASSERT_TRUE(SetNow(when));
    // The host's clock went on for well under a second meanwhile.
    EXPECT_EQ(ClockFromFile(file).substr(0, 18), "1994-06-15 13:07:0");
    when.hour = 24;
    EXPECT_FALSE(SetNow(when));
    EXPECT_EQ(ClockFromFile(file).substr(0, 18), "1994-06-15 13:07:0");
    // In turn: an empty file, text without a number, a number with letters behind it, and one too
    // large for 64 bits.
    for (const char* bad : {"", "# only a heading\n", "12abc\n", "99999999999999999999\n"}) {
        m.WriteFile("clock.txt", bad);
        EXPECT_EQ(ClockFromFile(file), "") << bad;
    }
}

TEST(VirtualTime, PollingWaitsForTheNextTickOrInputAndNoLonger) {
    TestMachine m;
    uint32_t start = BiosTicks();
    // The empty body is the point: without the idle wait in BiosTicks no virtual time would pass
    // and this would spin for ever.
    while (BiosTicks() < start + 3) {
    }
    EXPECT_EQ(BiosTicks(), start + 3);
    Queue("wait 300\nmove 10 20");
    int64_t before = MachineMilliseconds();
    // The wait has to end at the input itself; sleeping on to the next tick would overshoot the
    // 300 ms.
    while (MouseRead().x != 10) {
    }
    EXPECT_EQ(MachineMilliseconds() - before, 300);
}

TEST(Mouse, ResetCentresAndHidesShowAndHideNest) {
    TestMachine m;
    SetBiosVideoMode(kBiosModeEga);
    EXPECT_EQ(MouseReset(), 2);
    MouseReading r = MouseRead();
    EXPECT_EQ(r.x, 320);
    EXPECT_EQ(r.y, 175);
    EXPECT_FALSE(MousePointerShown());
    MouseShowPointer();
    MouseShowPointer(); // never above visible
    EXPECT_TRUE(MousePointerShown());
    // The counter goes from 0 to -2, so the first show reaches only -1, still hidden, and the
    // second brings it back to 0.
    MouseHidePointer();
    MouseHidePointer();
    MouseShowPointer();
    EXPECT_FALSE(MousePointerShown());
    MouseShowPointer();
    EXPECT_TRUE(MousePointerShown());
    TestMachine none({.mouse_present = false});
    EXPECT_EQ(MouseReset(), 0);
}

// Seamless mode with the host pointer over the window: a program's reset
// starts the pointer where the host pointer is, in every mode's coordinates,
// and placing it (as every graphics start does after the reset) leaves it
// there. Away from the window, or captured, the driver is its own again.
TEST(Mouse, ResetStartsWhereTheHostPointerIsOverTheWindow) {
    TestMachine m;
    SetBiosVideoMode(kBiosModeVga);
    PostHostPointer(true, kPointerShareUnit / 4, kPointerShareUnit / 2);
    EXPECT_EQ(MouseReset(), 2);
    EXPECT_EQ(MouseRead().x, 160);
    EXPECT_EQ(MouseRead().y, 240);
    MouseSetPosition(320, 240);
    EXPECT_EQ(MouseRead().x, 160);
    SetBiosVideoMode(kBiosModeEga);
    PostHostPointer(true, kPointerShareUnit - 1, kPointerShareUnit / 8);
    MouseReset();
    EXPECT_EQ(MouseRead().x, 639);
    EXPECT_EQ(MouseRead().y, 43);
    SetBiosVideoMode(kBiosModeText);
    MouseReset();
    EXPECT_EQ(MouseRead().y, 25);
    PostHostPointer(false, 0, 0);
    SetBiosVideoMode(kBiosModeVga);
    MouseReset();
    EXPECT_EQ(MouseRead().x, 320);
    EXPECT_EQ(MouseRead().y, 240);
    MouseSetPosition(100, 50);
    EXPECT_EQ(MouseRead().x, 100);
    EXPECT_EQ(MouseRead().y, 50);
}

// The driver remembers a press that no read has seen yet. MouseRead adds it to the buttons held
// and clears it, so the quick left click reads as 1 once and then as 0.
TEST(Mouse, AClickBetweenTwoReadsIsSeenDownOnce) {
    TestMachine m;
    MouseReset();
    Queue("wait 10\npress\nrelease\nwait 10\npress right");
    int first = 0;
    while ((first = MouseRead().buttons) == 0) {
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(MouseRead().buttons, 0);
    while (MouseRead().buttons == 0) {
    }
    EXPECT_EQ(MouseRead().buttons, 2) << "a held button stays down";
}

// A program busy while the user double-clicks and then drags reads every
// change of the buttons in turn, each where the pointer was at that moment,
// then the pointer where it is now.
TEST(Mouse, ChangesBetweenTwoReadsAreReadInTurnWhereTheyHappened) {
    TestMachine m;
    SetBiosVideoMode(kBiosModeVga);
    MouseReset();
    Queue("wait 10\nmove 40 60\npress\nrelease\npress\nrelease\nmove 300 200\npress\n"
          "move 100 100");
    MouseReading r;
    while ((r = MouseRead()).buttons == 0) {
    }
    struct Reading {
        int buttons, x, y;
    };
    const Reading expected[] = {{1, 40, 60}, {0, 40, 60},   {1, 40, 60},
                                {0, 40, 60}, {1, 300, 200}, {1, 100, 100}};
    for (const Reading& e : expected) {
        EXPECT_EQ(r.buttons, e.buttons) << e.x << "," << e.y;
        EXPECT_EQ(r.x, e.x);
        EXPECT_EQ(r.y, e.y);
        r = MouseRead();
    }
    EXPECT_EQ(r.buttons, 1) << "a held button stays down";
    EXPECT_EQ(r.x, 100);
}

TEST(Mouse, RelativeMotionFollowsTheMickeyRatioAndStaysOnTheScreen) {
    TestMachine m;
    SetBiosVideoMode(kBiosModeEga);
    MouseSetPosition(100, 100);
    MouseSetMickeys(8, 16); // the driver's start: one pixel a mickey across, half down
    // The ratio is mickeys per 8 pixels: 16 * 8 / 8 moves 16 across, and 16 * 8 / 16 moves 8 down.
    PostMouseMotion(16, 16);
    EXPECT_EQ(MouseRead().x, 116);
    EXPECT_EQ(MouseRead().y, 108);
    MouseSetMickeys(20, 20); // the desktop's default speed: slower
    // Each step is 4 * 8 / 20 = 1.6 pixels. With the fractions carried, five steps make 8 and x
    // goes from 116 to 124; cut to whole pixels they would end at 121.
    for (int i = 0; i < 5; ++i)
        PostMouseMotion(4, -4); // 2.5 mickeys would be lost without the remainder
    EXPECT_EQ(MouseRead().x, 124);
    EXPECT_EQ(MouseRead().y, 100);
    MouseReset(); // keeps the speed
    // At the kept speed this is 800 pixels each way from the centre, well past the EGA edges at
    // 639 and 349.
    PostMouseMotion(2000, 2000);
    EXPECT_EQ(MouseRead().x, 639);
    EXPECT_EQ(MouseRead().y, 349);
    Queue("move -5 400");
    EXPECT_EQ(MouseRead().x, 0);
    EXPECT_EQ(MouseRead().y, 349);
    SetBiosVideoMode(kBiosModeText);
    Queue("move 80 320"); // a pixel of the 640 x 400 text screen
    // The driver counts 200 lines in text mode, half of the screen's 400, so 320 becomes 160.
    EXPECT_EQ(MouseRead().y, 160);
}

TEST(Console, WritesAsTheDosConsoleDoes) {
    TestMachine m;
    ConsoleClear();
    // CR lets c overwrite a, the tab goes to column 8, and the backspace lets Y replace x there.
    // BEL takes no cell, so the cursor stands at 9.
    ConsoleWrite("ab\rc\n\tx\bY\a");
    EXPECT_EQ(Row(0), "cb");
    EXPECT_EQ(Row(1), "        Y");
    EXPECT_EQ(VideoMemory().cursor_column, 9);
    ConsoleClear();
    ConsoleWrite(std::string(85, '=')); // wraps
    EXPECT_EQ(Row(1), "=====");
    for (int i = 0; i < 30; ++i)
        ConsoleWrite("\r\nline " + std::to_string(i));
    EXPECT_EQ(Row(24), "line 29");
    EXPECT_EQ(Row(0), "line 5");
    EXPECT_EQ(VideoMemory().cursor_row, 24);
}

} // namespace
} // namespace machine
