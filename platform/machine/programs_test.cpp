// Child programs on the in-process machine: they share its state and its
// time, their output reaches the console, their end comes back as a status.

#include "platform/machine/drives.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"
#include "platform/machine/testing.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace machine {
namespace {

const std::string kChild = KARVEL_TEST_CHILD;

// Trims the blanks at the end of a row, then the empty rows at the end of the screen. A blank row
// becomes "", since find_last_not_of gives npos and npos + 1 is 0; empty rows in between stay.
std::string Screen() {
    std::string text;
    for (const auto& row : VideoMemory().text) {
        std::string line;
        for (const TextCell& cell : row)
            line += static_cast<char>(cell.ch);
        text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return text.substr(0, text.find_last_not_of('\n') + 1);
}

struct Programs : ::testing::Test {
    TestMachine m;
    void SetUp() override { ConsoleClear(); }
    int Run(const std::vector<std::string>& steps) { return RunProgram(kChild, steps, m.c_root); }
};

TEST_F(Programs, OutputReachesTheConsoleLineByLineAndTheStatusComesBack) {
    EXPECT_EQ(Run({"print:hello", "print:world", "exit:7"}), 7);
    EXPECT_EQ(Screen(), "hello\nworld");
    EXPECT_EQ(Run({"cwd"}), 0);
    // The earlier output is still on the screen, so the path is searched for instead of compared
    // with the whole text.
    EXPECT_NE(Screen().find(std::filesystem::canonical(m.c_root).string()), std::string::npos);
}

TEST_F(Programs, ChildSharesTheMachineAndItsTime) {
    ASSERT_TRUE(Script("wait 1500\nkey UP"));
    // The delay takes 1000 ms of virtual time and the key then waits for the script's press at
    // 1500, the exact time checked below.
    EXPECT_EQ(Run({"delay:1000", "ticks", "key", "cd:KARVEL", "pixel"}), 0);
    EXPECT_EQ(Screen(), "ticks 622679\nkey 0 72");
    // Time passed while the child waited, since this process waited for it.
    EXPECT_EQ(MachineMilliseconds(), 1500);
    EXPECT_EQ(CurrentDirectory(2), "KARVEL");
    EXPECT_EQ(VideoMemory().pixels[0][0], 7);
}

TEST_F(Programs, ACrashIsReportedOnTheTextConsoleAndTheMachineGoesOn) {
    // Starts in graphics, so that the checks below show the crash brought text mode back.
    SetBiosVideoMode(kBiosModeVga);
    VideoMemory().graphics = 1;
    EXPECT_EQ(Run({"print:before", "crash"}), 255);
    EXPECT_EQ(VideoMemory().graphics, 0);
    EXPECT_EQ(BiosVideoMode(), kBiosModeText);
    EXPECT_NE(Screen().find("before\n\nmachine_test_child ended abnormally: Aborted"),
              std::string::npos)
        << Screen();
    EXPECT_EQ(Run({"print:again"}), 0);
}

TEST_F(Programs, AChildWaitingForInputThatNeverComesIsStopped) {
    // No script is queued, so the scheduler finds nothing to jump to and stalls the child, which
    // prints the message and aborts: 255, as for a crash.
    EXPECT_EQ(Run({"key"}), 255);
    EXPECT_NE(Screen().find("every program waits for input"), std::string::npos) << Screen();
}

TEST_F(Programs, WhatCannotBeStarted) {
    EXPECT_EQ(RunProgram(m.HostPath("NOTHERE.EXE"), {}, m.c_root), -1);
    EXPECT_EQ(RunProgram(kChild, {}, m.HostPath("NODIR")), -1);
    // This file exists, unlike the first, but cannot be executed; -1 sets a failed start apart
    // from the 255 of an abnormal end.
    m.WriteFile("PLAIN.TXT", "not a program");
    EXPECT_EQ(RunProgram(m.HostPath("PLAIN.TXT"), {}, m.c_root), -1);
    EXPECT_EQ(Screen(), "");
}

} // namespace
} // namespace machine
