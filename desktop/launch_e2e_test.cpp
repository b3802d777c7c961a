// Whole sessions of the headless host on an installed drive C: launches that
// cannot start, from an item, through an association and from Run Program.
// The message of the interpreter stays on the screen until a key, and then
// the desktop comes back; PROGRAM.BAT keeps the desktop's own bytes.

#include "host/session_testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {
namespace fs = std::filesystem;

constexpr const char* kOpenCalculator = "dblclick 55 75\n";
constexpr const char* kOpenReadMeFirst = "dblclick 145 75\n"; // NOTES.TXT, shown by VIEW.EXE
constexpr const char* kChooseRunProgram = "move 10 27\nwait 300\nclick 20 98\nwait 500\n";
constexpr const char* kUntickPause = "click 132 250\nwait 200\n";
constexpr const char* kHeld = "Press any key to return to Karvel";

struct LaunchFailure : host::testing::InstalledSession {
    // Replaces `from` by `to` in an installed file.
    void Change(const std::string& name, const std::string& from, const std::string& to) {
        std::string text = Installed(name);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << name;
        text.replace(at, from.size(), to);
        std::ofstream(dir / "c" / "KARVEL" / name, std::ios::binary) << text;
    }

    // Launches, sees `message` held with the key's line and the "Accessing:"
    // line above it, presses a key and sees the desktop again.
    void ExpectHeld(const std::string& launch, const std::string& message) {
        ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + launch +
                      "wait-for text\nwait 1000\n"
                      "expect-text \"Accessing:  \"\n"
                      "expect-text \"" +
                      message + "\"\nexpect-text \"" + kHeld + "\"\nwait 2000\nexpect-text \"" +
                      kHeld + "\"\nkey SPACE\nwait-for graphics\nwait 1000\nshot back.png\n"),
                  0)
            << errors;
        EXPECT_TRUE(ShowsIcon("back.png", "CALC.ICN", 40, 60)) << "the desktop came back";
    }
};

TEST_F(LaunchFailure, AnItemWhoseProgramIsMissing) {
    Change("CALC.PGM", "CALC.EXE", "C:\\NOPE\\MISSING.EXE");
    ExpectHeld(kOpenCalculator, "Unknown command or program: C:\\NOPE\\MISSING.EXE");
    EXPECT_EQ(Installed("PROGRAM.BAT"),
              "@echo off\r\nC:\r\ncd \\NOPE\r\ncls\r\necho " + std::string(27, ' ') +
                  "Accessing:  Calculator...\r\nC:\\NOPE\\MISSING.EXE\r\nC:\r\ncd \\KARVEL\r\n"
                  "cls\r\necho                             Returning to Karvel...\r\nKARVEL\r\n");
}

TEST_F(LaunchFailure, AnAssociationWhoseProgramIsMissing) {
    Change("KARVEL.INI", ".TXT VIEW.EXE", ".TXT C:\\TOOLS\\EDIT.EXE");
    ExpectHeld(kOpenReadMeFirst, "Unknown command or program: C:\\TOOLS\\EDIT.EXE");
    EXPECT_NE(Installed("PROGRAM.BAT").find("\r\nC:\\TOOLS\\EDIT.EXE NOTES.TXT\r\nC:\r\n"),
              std::string::npos);
}

TEST_F(LaunchFailure, RunProgramOfAHostProgramThatIsNotTrusted) {
    fs::copy_file("/bin/true", dir / "c" / "TRUE.EXE");
    ExpectHeld(std::string(kChooseRunProgram) + "type \"C:\\TRUE.EXE\"\nwait 200\n" + kUntickPause +
                   "key ENTER\n",
               "--trust FILE); it was not started.");
}

TEST_F(LaunchFailure, AnMsDosProgramWithoutDosBox) {
    // The host finds DOSBox along its PATH: here a PATH that holds none.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir / "no-dosbox").c_str(), 1);
    ExpectHeld(std::string(kChooseRunProgram) + "type \"C:\\KARVEL\\RINGS.COM\"\nwait 200\n" +
                   kUntickPause + "key ENTER\n",
               "RINGS.COM needs DOSBox: install the Debian package dosbox");
    ::setenv("PATH", path.c_str(), 1);
}

// Closing the window while a message is held: nobody is left to press the
// key, so the launch file goes on, and the desktop it starts ends as its
// Exit does.
TEST_F(LaunchFailure, ClosingTheSessionWhileAMessageIsHeldEndsAsExitDoes) {
    Change("CALC.PGM", "CALC.EXE", "C:\\NOPE\\MISSING.EXE");
    ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + kOpenCalculator +
                  "wait-for text\nwait 1000\nexpect-text \"" + kHeld + "\"\nclose 3000\n"),
              0)
        << errors;
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
    EXPECT_EQ(errors.find("stopped"), std::string::npos) << errors;
}

// With Run Program's pause after the program ticked (its start), the pause
// holds the message, and one key brings the desktop back.
TEST_F(LaunchFailure, RunProgramWithItsPauseHoldsOnce) {
    ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + kChooseRunProgram +
                  "type \"NOPE.EXE\"\nwait 200\nkey ENTER\nwait-for text\nwait 1000\n"
                  "expect-text \"Unknown command or program: NOPE.EXE\"\n"
                  "expect-text \"Press any key to continue\"\n"
                  "key SPACE\nwait-for graphics\nwait 1000\nshot back.png\n"),
              0)
        << errors;
    EXPECT_TRUE(ShowsIcon("back.png", "CALC.ICN", 40, 60));
}

// A program that started and ended with an error is not held: the desktop
// comes back without a key.
TEST_F(LaunchFailure, AProgramThatRanIsNotHeld) {
    Change("CALC.PGM", "CALC.EXE", "C:\\KARVEL\\DRIFTER.EXE /bad");
    ASSERT_EQ(Run(std::string("wait-for graphics\nwait 1000\n") + kOpenCalculator +
                  "wait 3000\nwait-for graphics\nwait 1000\nshot back.png\n"),
              0)
        << errors;
    EXPECT_TRUE(ShowsIcon("back.png", "CALC.ICN", 40, 60));
}

// A desktop that cannot start leaves no PROGRAM.BAT, not even the exit form
// of the last session, whose CLS would clear the screen: the session ends on
// what it said, not on "Unknown command or program: PROGRAM".
TEST_F(LaunchFailure, ADamagedGraphicsDriverEndsTheCycleOnItsMessage) {
    std::ofstream(dir / "c" / "KARVEL" / "EGAVGA.BGI", std::ios::binary) << "damaged";
    std::ofstream(dir / "c" / "KARVEL" / "PROGRAM.BAT", std::ios::binary) << "@echo off\r\nCLS\r\n";
    ASSERT_EQ(Run("wait-exit\ndump-text " + (dir / "screen.txt").string() + "\n"), 0) << errors;
    std::string screen = host::testing::ReadAll(dir / "screen.txt");
    EXPECT_EQ(screen.find("Unknown command"), std::string::npos) << screen;
    // The message is the last thing on the screen, wrapped at 80 columns.
    std::string joined;
    for (char c : screen.substr(0, screen.find_last_not_of("\n ") + 1))
        if (c != '\n')
            joined += c;
    EXPECT_TRUE(joined.ends_with("EGAVGA.BGI in C:\\KARVEL cannot be used: it is not a graphics "
                                 "driver file"))
        << screen;
}

} // namespace
