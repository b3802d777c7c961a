// Recording the window's input: the lines a series of machine states gives,
// the header that holds the start, and what a replay takes from a header.

#include "host/recording.h"
#include "platform/machine/keys.h"
#include "platform/machine/machine.h"
#include "platform/machine/script.h"
#include "platform/machine/session.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace host {
namespace {

// The lines after the header.
std::string Body(const Recording& r) {
    size_t start = 0;
    while (start < r.text.size() && r.text[start] == '#')
        start = r.text.find('\n', start) + 1;
    return r.text.substr(start);
}

InputSnapshot At(int64_t ms, int x, int y, int buttons = 0, uint16_t flags = 0) {
    return {ms, x, y, buttons, flags, false};
}

struct RecordingTest : testing::Test {
    void SetUp() override {
        machine::StartInProcess({.clock = "1994-06-15 09:30:00"});
        std::string error;
        ASSERT_TRUE(RecordingBegin(r, "", start, &error)) << error;
    }
    Recording r;
    RecordingStart start;
};

TEST_F(RecordingTest, PointerButtonsAndKeysWithTheTimeBetweenThem) {
    RecordInput(r, At(0, 320, 240));
    RecordInput(r, At(120, 330, 250));
    RecordInput(r, At(120, 330, 250, 1)); // pressed in the same millisecond: no wait
    RecordInput(r, At(160, 330, 250, 0));
    // A long idle time is one wait, however long.
    RecordKey(r, At(600'160, 330, 250), 0x1C0D);
    RecordKey(r, At(600'200, 330, 250, 0, machine::kCtrl), machine::CharacterKeyWord('a'));
    RecordKey(r, At(600'300, 330, 250), machine::CharacterKeyWord('#'));
    RecordKey(r, At(600'300, 330, 250), machine::CharacterKeyWord('"'));
    RecordInput(r, At(600'400, 330, 250, 2 | 4, machine::kShiftRight | machine::kNumLock));
    RecordInput(r, At(600'450, 330, 250, 0, machine::kShiftRight));
    RecordStop(r, At(600'500, 330, 250, 0, machine::kShiftRight | machine::kCtrl));
    EXPECT_EQ(Body(r), "move 320 240\n"
                       "wait 120\nmove 330 250\npress left\n"
                       "wait 40\nrelease left\n"
                       "wait 600000\nkey ENTER\n"
                       "wait 40\nshift CTRL down\ntype \"a\"\n"
                       "wait 100\nshift CTRL up\ntype \"#\"\ntype \"\\\"\"\n"
                       "wait 100\nshift RSHIFT down\ntoggle NUMLOCK\npress right\npress middle\n"
                       "wait 50\ntoggle NUMLOCK\nrelease right\nrelease middle\n"
                       "wait 50\nshift CTRL down\nstop\n");
    std::string error;
    EXPECT_TRUE(RecordingEnd(r, 601'000, true, &error)) << error;
    std::vector<machine::ScriptLine> lines;
    ASSERT_TRUE(machine::ParseScript(r.text, &lines, &error)) << error << "\n" << r.text;
    EXPECT_EQ(lines.back().verb, machine::ScriptVerb::Close);
    EXPECT_EQ(lines[lines.size() - 2].verb, machine::ScriptVerb::Shot);
    EXPECT_EQ(lines[lines.size() - 3].value, 500); // the time up to the end
}

// Weeks of idling are as many waits as a script's number can hold.
TEST_F(RecordingTest, AWaitBeyondWhatALineHoldsIsSplit) {
    RecordInput(r, At(4'100'000'000, 1, 1));
    EXPECT_EQ(Body(r), "wait 2000000000\nwait 2000000000\nwait 100000000\nmove 1 1\n");
}

// The driver counts 8 a text row, a script's move a screen pixel of 640 x 400.
TEST_F(RecordingTest, TextModeRowsAreScreenPixels) {
    InputSnapshot text = At(10, 100, 50);
    text.text_mode = true;
    RecordInput(r, text);
    EXPECT_EQ(Body(r), "wait 10\nmove 100 100\n");
}

// The script's time 0 is the last whole second of the machine clock, so that
// a replay started at that --clock sees its ticks fall alike.
TEST(Recording, StartsAtTheLastWholeSecondOfTheClock) {
    machine::StartInProcess({.clock = "1994-06-15 09:30:00"});
    ASSERT_TRUE(machine::SetNow({1999, 12, 31, 23, 59, 58, 70, 5}));
    Recording r;
    std::string error;
    ASSERT_TRUE(RecordingBegin(r, "", {machine::Adapter::Ega, "C:\\GO.BAT", {}}, &error));
    EXPECT_NE(r.text.find("# option --clock=1999-12-31 23:59:58\n"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("# option --adapter=ega\n# command C:\\GO.BAT\n"), std::string::npos);
    RecordInput(r, At(machine::MachineMilliseconds() + 5, 1, 2));
    EXPECT_EQ(Body(r), "wait 705\nmove 1 2\n");
}

std::string Written(const std::string& text) {
    char name[] = "/tmp/karvel-recording-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

TEST(Recording, AReplayTakesTheClockTheAdapterAndTheCommandFromTheHeader) {
    std::string file =
        Written(RecordingHeader("2001-02-03 04:05:06",
                                {machine::Adapter::None, "C:\\KARVEL\\KARVEL", {{2, "/tmp/c"}}}) +
                "wait 5\n# option --trust=/bin/sh\n");
    ReplayStart replay;
    std::string error;
    ASSERT_TRUE(ReadRecordingHeader(file, &replay, &error)) << error;
    EXPECT_EQ(replay.options,
              (std::vector<std::string>{"--clock=2001-02-03 04:05:06", "--adapter=none"}));
    EXPECT_EQ(replay.command, "C:\\KARVEL\\KARVEL");
    EXPECT_EQ(replay.start_command_ms, 0);
    std::remove(file.c_str());
    // A line break in a folder's name stays in the header.
    std::string header =
        RecordingHeader("2001-02-03 04:05:06", {machine::Adapter::Vga, "", {{2, "/a\nmove 1 1"}}});
    std::vector<machine::ScriptLine> lines;
    EXPECT_TRUE(machine::ParseScript(header, &lines, &error)) << error;
    EXPECT_TRUE(lines.empty()) << header;
}

// A recording from elsewhere cannot map a host folder or trust a program.
TEST(Recording, AHeaderOptionBeyondTheMachineIsRefused) {
    for (const char* bad : {"# option --drive=D=/home", "# option --trust=/bin/sh"}) {
        std::string file = Written(RecordingHeader("2001-02-03 04:05:06", {}) + bad + "\n");
        ReplayStart replay;
        std::string error;
        EXPECT_FALSE(ReadRecordingHeader(file, &replay, &error)) << bad;
        EXPECT_NE(error.find("takes only --clock and --adapter"), std::string::npos) << error;
        std::remove(file.c_str());
    }
    std::string file = Written("wait 5\n");
    ReplayStart replay;
    std::string error;
    EXPECT_FALSE(ReadRecordingHeader(file, &replay, &error));
    EXPECT_NE(error.find("is not a recording"), std::string::npos) << error;
    std::remove(file.c_str());
}

// The window's start takes real time before the programs run; the header
// says when the start command began, before any input.
TEST_F(RecordingTest, TheStartCommandsMomentGoesIntoTheHeader) {
    RecordStartCommand(r, 240);
    RecordInput(r, At(300, 5, 5));
    RecordStartCommand(r, 400); // too late: input has been written
    ReplayStart replay;
    std::string error;
    ASSERT_TRUE(ParseRecordingHeader(r.text, "r", &replay, &error)) << error;
    EXPECT_EQ(replay.start_command_ms, 240);
    EXPECT_EQ(Body(r), "wait 300\nmove 5 5\n");
    EXPECT_FALSE(ParseRecordingHeader(RecordingHeader("2001-02-03 04:05:06", {}) +
                                          "# start-command-at soon\n",
                                      "r", &replay, &error));
}

TEST(Recording, PictureNamesStandBesideTheScript) {
    EXPECT_EQ(RecordingPictureName("/tmp/bug.txt"), "bug.png");
    EXPECT_EQ(RecordingPictureName("bug"), "bug.png");
    EXPECT_EQ(RecordingPictureName("/tmp/bug.png"), "bug-last.png");
}

} // namespace
} // namespace host
