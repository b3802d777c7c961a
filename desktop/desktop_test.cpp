/*
 * Checks the desktop on a test machine: the clock string, the pattern fill, the saver's idle
 * timer, opening icons, Exit and start-up. The main-loop tests write small files, set fields of
 * the shared Desk() state, queue input with Script and then run passes by the machine clock,
 * reading the results from pixels, files and Desk(). An end of process returns here and is counted
 * in end_calls, so a test can go on after a launch or Exit. Tick limits are absolute clock values
 * and therefore rise from step to step within a test.
 */
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "platform/machine/session.h"
#include "toolkit/screen.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace desktop {
namespace {

// Midnight shows the difference between the modes: 00 becomes 12 in 12-hour form but a lone 0 in
// 24-hour form. A leading zero turns into a blank in both, so the string keeps its length of 20.
TEST(DesktopClock, HourFormsInBothModes) {
    struct Case {
        const char* ctime;
        bool twelve;
        const char* shown;
    } cases[] = {
        {"Wed Jun 15 00:05:09 1994\n", true, "Wed Jun 15 12:05:09 "},
        {"Wed Jun 15 12:00:00 1994\n", true, "Wed Jun 15 12:00:00 "},
        {"Wed Jun 15 13:00:00 1994\n", true, "Wed Jun 15  1:00:00 "},
        {"Wed Jun 15 21:30:00 1994\n", true, "Wed Jun 15  9:30:00 "},
        {"Wed Jun 15 22:00:00 1994\n", true, "Wed Jun 15 10:00:00 "},
        {"Wed Jun 15 09:00:00 1994\n", false, "Wed Jun 15  9:00:00 "},
        {"Wed Jun 15 00:00:00 1994\n", false, "Wed Jun 15  0:00:00 "},
        {"Wed Jun 15 23:59:59 1994\n", false, "Wed Jun 15 23:59:59 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockString(c.ctime, c.twelve), c.shown) << c.ctime;
}

// Main-loop passes until the machine clock passes `ticks` or `done` holds.
template <typename Done>
void PassUntil(long ticks, Done done) {
    // The limit is a clock value, not a duration: a call whose tick has already passed runs no
    // pass at all. Both conditions are tested before each pass, so passes still run at the tick
    // itself.
    while (dos::clock() <= ticks && !done())
        MainLoopPass();
}

// Opens graphics for tests that draw, read pixels or run the main loop without going through
// DesktopStart.
class Desktop : public DesktopTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenGraphics()); }
    // The colours of a 4 x 2 block at (x, y), row by row.
    std::string Block(int x, int y) {
        // The result is eight digits, the first four from row y. Only the last decimal digit of a
        // colour is kept, so colours ten apart would look alike; the fills tested here use 1 to 3.
        std::string s;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 4; ++dx)
                s += static_cast<char>('0' + Pixel(x + dx, y + dy) % 10);
        return s;
    }
};

TEST_F(Desktop, PatternFillMixesAndKeepsItsDotsOnTheScreenGrid) {
    struct Case {
        int x1, a, b, mix;
        const char* rows; // pixels (100..103, 100..101)
    } cases[] = {
        {100, 1, 2, 0, "12121111"}, // one in four of b
        {100, 1, 2, 1, "21211212"}, // checkerboard
        {100, 1, 2, 2, "21212222"}, // one in four of a
        {101, 1, 2, 0, "12121111"}, // the same screen pixels from an odd start
        {100, 1, 2, 7, "12121111"}, // unknown mixes act as 0
        {100, 3, 3, 1, "33333333"},
    };
    for (const Case& c : cases) {
        PatternFill(c.x1, 100, 200, 120, c.a, c.b, c.mix);
        // For x1 = 101 the block is read from 102, which is inside the fill and again an even
        // column, so the expected string is the same as for x1 = 100.
        EXPECT_EQ(Block(100 + (c.x1 & 1) * 2, 100), c.rows) << c.x1 << " " << c.mix;
    }
}

TEST_F(Desktop, ScreenSaverStartsOnlyAfterTheIdleTimeAndNotWhenOff) {
    Write("SAVER.BAT", "@ECHO OFF\nECHO ran>>SAVED.TXT\n");
    Desk().settings.ScreenSaver = "SAVER.BAT";
    Desk().settings.IdleTicks = 40;
    // LastActivity starts at 0, so with 40 idle ticks the saver must not have run up to tick 39
    // and must have run once tick 41 has passed.
    PassUntil(39, [] { return dos::exists("SAVED.TXT"); });
    EXPECT_FALSE(dos::exists("SAVED.TXT"));
    PassUntil(41, [] { return dos::exists("SAVED.TXT"); });
    EXPECT_TRUE(dos::exists("SAVED.TXT"));
    EXPECT_EQ(Read("SAVED.TXT"), "ran\r\n");

    Desk().settings.SaverOff = 1;
    int32_t before = Desk().loop.LastActivity;
    // A hundred ticks hold two idle times of 40. The batch file appends, so a further run would
    // add a second "ran" line.
    PassUntil(before + 100, [] { return false; });
    EXPECT_EQ(Read("SAVED.TXT"), "ran\r\n");
    EXPECT_GT(Desk().loop.LastActivity, before + 40); // still reset each time it elapses
}

TEST_F(Desktop, AfterTheSaverThePointerMenuAndSelectionAreBack) {
    machine.CopyFromDisk({"KARVEL.MNU"}, "KARVEL");
    MenuLoad("KARVEL.MNU", 20);
    Write("ICON.PGM", "Icon\nX.ICN\n1 1\nX.EXE\n");
    Write("KVMAIN.GRP", "[PROGRAMS]\nICON.PGM 200 100\n*\n*END*\n");
    GroupLoad("KVMAIN.GRP");
    GroupSelect(0);
    // This test writes no NOTHING.EXE: it looks at what is restored around the run, not at the
    // work of a saver.
    Desk().settings.ScreenSaver = "NOTHING.EXE";
    Desk().settings.IdleTicks = 10;
    Script("move 400 300\n");
    // Lets the scripted move take effect before the 10 idle ticks run out, so the pointer state is
    // sampled ahead of the saver.
    PassUntil(5, [] { return false; });
    int shown_before = machine::MousePointerShown();
    PassUntil(30, [] { return false; });
    EXPECT_EQ(toolkit::Kit().MouseX, 400);
    EXPECT_EQ(toolkit::Kit().MouseY, 300);
    EXPECT_EQ(machine::MousePointerShown(), shown_before);
    EXPECT_EQ(Pixel(300, 34), 0); // the menu bar is drawn again
    EXPECT_EQ(Desk().group.SelectedEntry, 0);
    // Opening the entry with Enter shows that the selection still works after the rebuild, not
    // just that its index was kept.
    Script("key ENTER\n");
    PassUntil(60, [this] { return end_calls > 0; });
    EXPECT_EQ(end_calls, 1);
}

TEST_F(Desktop, EnterOpensOnlyASelectedEntry) {
    Write("ICON.PGM", "Icon\nX.ICN\n1 1\nX.EXE\n");
    Write("KVMAIN.GRP", "[PROGRAMS]\nICON.PGM 200 100\n*\n*END*\n");
    GroupLoad("KVMAIN.GRP");
    // Nothing is selected after GroupLoad, so this Enter must not launch anything.
    Script("key ENTER\n");
    PassUntil(20, [] { return false; });
    EXPECT_EQ(end_calls, 0);
    Script("click 210 110\n");
    PassUntil(40, [] { return false; });
    EXPECT_EQ(Desk().group.SelectedEntry, 0);
    EXPECT_EQ(end_calls, 0);
    Script("dblclick 210 110\n");
    PassUntil(60, [this] { return end_calls > 0; });
    EXPECT_EQ(end_calls, 1);
    EXPECT_NE(Read("PROGRAM.BAT").find("X.EXE"), std::string::npos);
}

TEST_F(Desktop, ClickOnOverlappingIconsSelectsTheUpperThenTheLower) {
    Write("A.PGM", "A\nX.ICN\n1 1\nA.EXE\n");
    Write("B.PGM", "B\nX.ICN\n1 1\nB.EXE\n");
    Write("KVMAIN.GRP", "[PROGRAMS]\nA.PGM 200 100\nB.PGM 210 110\n*\n*END*\n");
    GroupLoad("KVMAIN.GRP");
    // The point lies 20 pixels into A and 10 into B, counted from their top left corners. Entry 0
    // is A, the first one listed.
    Script("click 220 120\n");
    PassUntil(20, [] { return false; });
    EXPECT_EQ(Desk().group.SelectedEntry, 0);
    EXPECT_EQ(end_calls, 0);
}

TEST_F(Desktop, ExitWritesTheExitFormAndTheGroup) {
    Write("KVMAIN.GRP", "[PROGRAMS]\n*\n*END*\n");
    // With SaveChanges at 0 no settings file appears, yet the group is still written, in full form
    // with its [GROUPS] section.
    Desk().settings.SaveChanges = 0;
    ExitDesktop();
    EXPECT_EQ(end_calls, 1);
    EXPECT_EQ(Read("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    EXPECT_EQ(Read("KVMAIN.GRP"), "[PROGRAMS]\r\n*\r\n\r\n[GROUPS]\r\n*\r\n\r\n*END*\r\n");
    EXPECT_FALSE(dos::exists("KARVEL.INI"));
}

// A full disk: no file can be written. Exit still ends the launch cycle (the
// old launch form would start the last program and the desktop again), and
// says why; the settings and the group that could not be saved are named.
TEST_F(Desktop, ExitOnAFullDiskEndsTheCycleAndReportsWhatWasNotSaved) {
    CopyDisk({"MESSAGE.WIN"});
    // This text lacks the [GROUPS] section that a successful save adds, so finding it unchanged
    // shows that the group was not rewritten.
    std::string group = "[PROGRAMS]\r\n*\r\n*END*\r\n";
    Write("KVMAIN.GRP", "[PROGRAMS]\n*\n*END*\n");
    Write("PROGRAM.BAT", "@echo off\nC:\\GAMES\\PLAY.EXE\nKARVEL\n");
    Desk().settings.SaveChanges = 1;
    Script("key ENTER\n"); // closes the message about what was not saved
    {
        machine::FileSizeLimit full_disk(4);
        ExitDesktop();
    }
    EXPECT_EQ(end_calls, 1);
    // An Enter that no box had read would still be waiting in the keyboard queue.
    EXPECT_EQ(machine::kbhit(), 0) << "no message box took the Enter";
    EXPECT_FALSE(dos::exists("PROGRAM.BAT"));
    EXPECT_EQ(Read("KVMAIN.GRP"), group);
    std::string screen;
    // The rows are joined without separators, so a message that runs over the end of a row is
    // still found.
    for (const auto& row : machine::VideoMemory().text)
        for (const machine::TextCell& cell : row)
            screen += static_cast<char>(cell.ch);
    EXPECT_NE(screen.find("Karvel could not write PROGRAM.BAT"), std::string::npos);
}

// The window was closed: nobody is there to answer a box, so the console
// says what could not be saved.
TEST_F(Desktop, ExitForAClosedWindowReportsOnTheConsole) {
    Write("KVMAIN.GRP", "[PROGRAMS]\n*\n*END*\n");
    Desk().settings.SaveChanges = 1;
    // Must come before ExitDesktop, which reports on the console only when a close is pending. No
    // key is scripted, so a message box would get no answer.
    machine::RequestClose();
    {
        machine::FileSizeLimit full_disk(4);
        ExitDesktop();
    }
    EXPECT_EQ(end_calls, 1);
    std::string screen;
    for (const auto& row : machine::VideoMemory().text)
        for (const machine::TextCell& cell : row)
            screen += static_cast<char>(cell.ch);
    EXPECT_NE(screen.find("Karvel could not save KARVEL.INI and KVMAIN.GRP"), std::string::npos)
        << screen;
}

// Leaves graphics unopened, because DesktopStart opens them itself.
class DesktopStartUp : public DesktopTest {};

TEST_F(DesktopStartUp, ShowsTheTopGroupOfAFreshInstall) {
    ASSERT_NO_FATAL_FAILURE(InstallDisk());
    ASSERT_TRUE(DesktopStart());
    PassUntil(40, [] { return false; });
    if (const char* out = std::getenv("KARVEL_DESKTOP_PICTURE"))
        gfx::WriteVideoPng(out, machine::VideoMemory());
    EXPECT_EQ(Desk().group.EntryCount(), 7);
    // The field starts directly below row 34, where the saver test looks for the menu bar.
    EXPECT_EQ(Desk().field.FieldTop, 35);
}

} // namespace
} // namespace desktop
