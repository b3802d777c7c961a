// Whole sessions of the headless host on a drive C: laid out as an
// installation leaves it: the desktop comes up with the top group, launches
// a sample and comes back in the same group, keeps a dragged icon's place,
// runs the screen saver, and Exit ends the cycle.

#include "host/session_testing.h"
#include "host/testing.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/png.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

// Pointer targets on the 640 x 480 desktop of the shipped groups.
constexpr const char* kOpenTopLeftIcon = "dblclick 55 75\n";   // Calculator, or Previous Group
constexpr const char* kOpenGamesAndToys = "dblclick 55 165\n"; // the nested group
constexpr const char* kOpenStarfield = "dblclick 235 75\n";    // inside Games and Toys
// File menu, then its Exit item (the menus drop on hovering).
constexpr const char* kChooseExit = "move 10 27\nwait 300\nclick 20 126\n";

using Session = host::testing::InstalledSession;

TEST_F(Session, DesktopShowsTheTopGroupAndExitEndsTheCycle) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1500\nshot kvmain.png\n" + std::string(kChooseExit) +
                  "wait-exit\n"),
              0)
        << errors;
    auto shot = Shot("kvmain.png");
    ASSERT_TRUE(shot);
    gfx::GoldenResult golden = gfx::CompareWithGolden(
        *shot, std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/desktop/golden/kvmain.png");
    EXPECT_TRUE(golden.ok) << golden.message;
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    EXPECT_NE(Installed("KARVEL.INI").find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\n*\r\n"),
              std::string::npos);
}

TEST_F(Session, ALaunchedSampleReturnsToTheGroupItWasStartedFrom) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\n" + std::string(kOpenTopLeftIcon) +
                  "wait 3000\nshot calculator.png\nkey ESC\nwait 5000\nshot back.png\n" +
                  kOpenGamesAndToys + "wait 1000\n" + kOpenStarfield +
                  "wait 3000\nshot stars.png\nkey SPACE\nwait 5000\nshot toys.png\n"),
              0)
        << errors;
    auto calculator = Shot("calculator.png");
    auto back = Shot("back.png");
    auto stars = Shot("stars.png");
    auto toys = Shot("toys.png");
    ASSERT_TRUE(calculator && back && stars && toys);
    // The calculator's window stands where its icon was; after Esc the
    // desktop is back with the icon.
    EXPECT_FALSE(ShowsIcon(*calculator, "CALC.ICN", 40, 60));
    EXPECT_TRUE(ShowsIcon(*back, "CALC.ICN", 40, 60));
    // Inside the nested group, after the program, the next KARVEL2 opened
    // that group again: its back entry is where the Calculator is above.
    EXPECT_FALSE(ShowsIcon(*stars, "BACK.ICN", 40, 60));
    EXPECT_TRUE(ShowsIcon(*toys, "BACK.ICN", 40, 60));
    EXPECT_TRUE(ShowsIcon(*toys, "STAR.ICN", 220, 60));
    EXPECT_NE(Installed("KARVEL.INI").find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\nTOYS.GRP\r\n*"),
              std::string::npos);
}

// A host started under a umask that takes the owner's bits away still gets
// files it can read and write again: PROGRAM.BAT is written at every launch.
TEST_F(Session, TheLaunchCycleRunsUnderAUmaskThatRemovesTheOwnersBits) {
    auto mode = [this](const char* name) {
        struct stat info {};
        return stat((dir / "c" / "KARVEL" / name).c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    };
    fs::remove(dir / "c" / "KARVEL" / "PROGRAM.BAT");
    unsigned settings_mode = mode("KARVEL.INI");
    std::ofstream(dir / "script.txt")
        << "wait-for graphics\nwait 1000\n"
        << kOpenTopLeftIcon << "wait 3000\nkey ESC\nwait 5000\n"
        << kOpenTopLeftIcon << "wait 3000\nshot again.png\nkey ESC\nwait 5000\nshot back.png\n";
    host::HostRun run = host::RunCommand(
        {"/bin/sh", "-c", "umask 0777 && exec \"$0\" \"$@\"", host::HostProgram(), "--headless",
         "--clock", host::testing::kFixedClock, "--drive", "C=" + (dir / "c").string(),
         "--shot-dir", dir.string(), "--script", (dir / "script.txt").string()},
        (dir / "errors.txt").string());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(ShowsIcon("again.png", "CALC.ICN", 40, 60)) << "the second launch did not run";
    EXPECT_TRUE(ShowsIcon("back.png", "CALC.ICN", 40, 60));
    // The new file is its owner's alone; a replaced one keeps the mode it had.
    EXPECT_EQ(mode("PROGRAM.BAT"), 0600u);
    EXPECT_EQ(mode("KARVEL.INI"), settings_mode);
}

// "=" typed on the keyboard works the sum out as Enter does.
TEST_F(Session, TheCalculatorComputesOnATypedEqualsSignAsOnEnter) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\n" + std::string(kOpenTopLeftIcon) +
                  "wait 3000\ntype \"12+30\"\nkey ENTER\nwait 300\nshot enter.png\n"
                  "key BACKSPACE\nkey BACKSPACE\ntype \"12+30=\"\nwait 300\nshot typed.png\n"
                  "key ESC\nwait 5000\n"),
              0)
        << errors;
    auto enter = Shot("enter.png");
    auto typed = Shot("typed.png");
    ASSERT_TRUE(enter && typed);
    // The display of calc.win, both times "42".
    int differing = 0;
    for (int y = 128; y <= 150; ++y)
        for (int x = 214; x <= 426; ++x)
            differing += enter->pixels[y * enter->width + x] != typed->pixels[y * typed->width + x];
    EXPECT_EQ(differing, 0);
}

TEST_F(Session, TheDosPromptItemTakesCommandsAndExitReturnsToTheDesktop) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\ndblclick 325 75\nwait 3000\n"
                  "type \"echo hello there\"\nkey ENTER\nwait 500\n"
                  "expect-text \"C:\\KARVEL>echo hello there\"\nexpect-text \"hello there\"\n"
                  "type \"exit\"\nkey ENTER\nwait 5000\nshot back.png\n"),
              0)
        << errors;
    auto back = Shot("back.png");
    ASSERT_TRUE(back);
    EXPECT_TRUE(ShowsIcon(*back, "DOS.ICN", 310, 60));
}

TEST_F(Session, ADraggedIconKeepsItsPlaceAcrossARestart) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\nmove 55 75\npress\nwait 100\nmove 150 150\n"
                  "wait 100\nmove 300 300\nwait 100\nrelease\nwait 500\n" +
                  std::string(kChooseExit) + "wait-exit\n"),
              0)
        << errors;
    EXPECT_NE(Installed("KVMAIN.GRP").find("CALC.PGM 285 285\r\n"), std::string::npos)
        << Installed("KVMAIN.GRP");
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\nshot moved.png\n"), 0) << errors;
    auto moved = Shot("moved.png");
    ASSERT_TRUE(moved);
    EXPECT_TRUE(ShowsIcon(*moved, "CALC.ICN", 285, 285));
    EXPECT_FALSE(ShowsIcon(*moved, "CALC.ICN", 40, 60));
}

TEST_F(Session, ClosingTheSessionEndsTheDesktopAsItsExitDoesAndKeepsAMovedIcon) {
    for (const char* name : {"PROGRAM.BAT", "KARVEL.BAK"})
        fs::remove(dir / "c" / "KARVEL" / name);
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\nmove 55 75\npress\nwait 100\nmove 150 150\n"
                  "wait 100\nmove 300 300\nwait 100\nrelease\nwait 500\nclose\n"),
              0)
        << errors;
    EXPECT_EQ(errors.find("was stopped"), std::string::npos) << errors;
    EXPECT_NE(Installed("KVMAIN.GRP").find("CALC.PGM 285 285\r\n"), std::string::npos)
        << Installed("KVMAIN.GRP");
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    // The settings were written as Exit writes them: the old file kept aside.
    EXPECT_TRUE(fs::exists(dir / "c" / "KARVEL" / "KARVEL.BAK"));
    EXPECT_NE(Installed("KARVEL.INI").find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\n*\r\n"),
              std::string::npos);
}

// A close that comes while the keyboard holds the menu bar open ends the
// desktop in order too, without the wait for a program that does not answer.
TEST_F(Session, AClosingSessionLeavesAKeyboardMenuAndExits) {
    fs::remove(dir / "c" / "KARVEL" / "PROGRAM.BAT");
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\nkey F10\nkey DOWN\nwait 500\nclose\n"), 0)
        << errors;
    EXPECT_EQ(errors.find("was stopped"), std::string::npos) << errors;
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
}

TEST_F(Session, AfterTheIdleTimeTheSaverRunsAndTheDesktopIsRebuilt) {
    ASSERT_EQ(Run("wait-for graphics\nmove 500 400\nwait 1000\nshot before.png\n"
                  "wait 300000\nshot saver.png\nmove 100 400\nwait 3000\nshot after.png\n"),
              0)
        << errors;
    auto before = Shot("before.png");
    auto saver = Shot("saver.png");
    auto after = Shot("after.png");
    ASSERT_TRUE(before && saver && after);
    EXPECT_TRUE(ShowsIcon(*before, "CALC.ICN", 40, 60));
    EXPECT_FALSE(ShowsIcon(*saver, "CALC.ICN", 40, 60)); // the clock saver's screen
    EXPECT_TRUE(ShowsIcon(*after, "CALC.ICN", 40, 60));
    EXPECT_EQ(after->pixels[34 * after->width + 300], 0); // the menu bar again
}

// However a menu was left, the next double click on a group opens it, as in
// a session that never opened a menu: the menu keeps no press of its own
// and no click of the icons' double-click count.
struct MenuLeaving {
    const char* name;
    const char* leaving; // the script from the desktop up to just before the double click
};

void PrintTo(const MenuLeaving& way, std::ostream* out) {
    *out << way.name;
}

class MenuLeft : public Session, public ::testing::WithParamInterface<MenuLeaving> {};

TEST_P(MenuLeft, TheNextDoubleClickOpensTheGroup) {
    ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + GetParam().leaving +
                  "wait 500\n" + kOpenGamesAndToys + "wait 1000\nshot after.png\n"),
              0)
        << errors;
    EXPECT_TRUE(ShowsIcon("after.png", "BACK.ICN", 40, 60)) << "Games and Toys did not open";
}

// Settings is the third title (x 120 to 199); its drop-down ends above y 220.
INSTANTIATE_TEST_SUITE_P(
    Ways, MenuLeft,
    ::testing::Values(
        MenuLeaving{"NoMenuAtAll", ""},
        MenuLeaving{"ClickThenEsc", "click 150 27\nwait 300\nkey ESC\n"},
        MenuLeaving{"HoverThenEscResting", "move 150 27\nwait 300\nkey ESC\nwait 300\n"},
        MenuLeaving{"ClickThenClickBeside", "click 150 27\nwait 300\nclick 500 400\n"},
        MenuLeaving{"ClickThenAlongTheBarAndEsc",
                    "click 150 27\nwait 300\nmove 230 27\nwait 300\nkey ESC\n"},
        MenuLeaving{"F10ThenEsc", "key F10\nwait 300\nkey ESC\n"},
        MenuLeaving{"AltLetterThenEsc", "shift ALT down\nkey s\nshift ALT up\nwait 300\nkey ESC\n"},
        MenuLeaving{"KeyboardMenuLeftByTheDoubleClick", "key F10\nkey DOWN\nwait 300\n"},
        // Open Menus on Click chosen from the menu, then a press opens
        // Settings and Esc closes it.
        MenuLeaving{"PressModeThenEsc", "click 150 27\nwait 300\nclick 150 55\nwait 300\n"
                                        "click 150 27\nwait 300\nkey ESC\n"}),
    [](const ::testing::TestParamInfo<MenuLeaving>& info) { return info.param.name; });

} // namespace

namespace {

// A person without a mouse: type-ahead and Enter open Games and Toys, the
// arrows pick the starfield, Backspace comes back up, Alt+S and the arrows
// choose the 12-hour clock, a dialog is left with Esc, and Alt+F ends.
TEST_F(Session, TheKeyboardAloneReachesTheGroupsTheMenusAndExit) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\n"
                  "key g\nkey ENTER\nwait 1000\n"
                  "key HOME\nkey RIGHT\nkey RIGHT\nkey ENTER\nwait 3000\nshot stars.png\n"
                  "key SPACE\nwait 5000\nshot toys.png\n"
                  "key BACKSPACE\nwait 1000\nshot top.png\n"
                  "shift ALT down\nkey s\nshift ALT up\nwait 200\n"
                  "key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey ENTER\nwait 1500\n"
                  "key ESC\nkey F10\nkey RIGHT\nkey ENTER\nkey ENTER\nwait 500\nshot title.png\n"
                  "key ESC\nwait 500\n"
                  "shift ALT down\nkey f\nshift ALT up\nwait 200\nkey UP\nkey ENTER\n"
                  "wait-exit\n"),
              0)
        << errors;
    auto stars = Shot("stars.png");
    auto toys = Shot("toys.png");
    auto top = Shot("top.png");
    auto title = Shot("title.png");
    ASSERT_TRUE(stars && toys && top && title);
    EXPECT_FALSE(ShowsIcon(*stars, "BACK.ICN", 40, 60)) << "the starfield did not start";
    EXPECT_TRUE(ShowsIcon(*toys, "STAR.ICN", 220, 60));
    EXPECT_TRUE(ShowsIcon(*top, "CALC.ICN", 40, 60));
    // Desktop > Title opened its question in the middle of the screen.
    int middle = 240 * title->width + 320;
    EXPECT_NE(title->pixels[middle], top->pixels[middle]) << "no dialog was open";
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    std::string ini = Installed("KARVEL.INI");
    EXPECT_NE(ini.find("Time 1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\n*"), std::string::npos) << ini;
}

// A close that comes while a dialog, the icon editor with a drawing no one
// can be asked about, or the screen saver holds the desktop ends it in order
// as well: nothing is stopped and the exit form is written.
TEST_F(Session, AClosingSessionEndsADialogTheIconEditorAndTheSaverAndExits) {
    const char* kHeld[] = {
        "key F10\nkey RIGHT\nkey ENTER\nkey ENTER\nwait 500\n",                      // Title...
        "key F10\nkey LEFT\nkey LEFT\nkey ENTER\nkey ENTER\nwait 1000\nkey SPACE\n", // Icon
                                                                                     // Editor...
        "wait 300000\n",                                                             // the saver
    };
    for (const char* held : kHeld) {
        SCOPED_TRACE(held);
        fs::remove(dir / "c" / "KARVEL" / "PROGRAM.BAT");
        ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + held + "close\n"), 0)
            << errors;
        EXPECT_EQ(errors.find("was stopped"), std::string::npos) << errors;
        EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    }
}

} // namespace
