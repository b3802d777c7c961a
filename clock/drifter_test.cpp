// The saver as a whole, in an in-process machine with scripted input and
// virtual time: command line, ending conditions, keys and drifter.ini.

#include "clock/drifter.h"
#include "platform/machine/testing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace drifter {
namespace {

std::string ConsoleText() {
    const machine::Video& v = machine::VideoMemory();
    std::string text;
    for (const auto& row : v.text) {
        std::string line;
        for (const machine::TextCell& cell : row)
            line += static_cast<char>(cell.ch);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

int Run(std::vector<const char*> args) {
    args.insert(args.begin(), "DRIFTER");
    return DrifterMain(static_cast<int>(args.size()), args.data());
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

struct Saver : ::testing::Test {
    machine::TestMachine m;
    void SetUp() override { m.CopyFromDisk({"LITT.CHR"}); }
    void Script(std::string_view lines) { ASSERT_TRUE(machine::Script(lines)); }
    bool Exists(const char* name) { return !m.ReadFile(name).empty(); }
};

TEST_F(Saver, HelpTextForAnyOtherParameter) {
    for (const char* parameter : {"?", "/x", "/ss", "-s"}) {
        SCOPED_TRACE(parameter);
        machine::ConsoleClear();
        EXPECT_EQ(Run({parameter}), 0);
        std::string text = ConsoleText();
        EXPECT_NE(text.find("DRIFTER: A Screen Saver"), std::string::npos) << text;
        EXPECT_NE(text.find("       [F10] . . . . . . . . . . . . . . . . Toggle ON/OFF for Gray "
                            "Monitors"),
                  std::string::npos);
        EXPECT_NE(text.find("   - Hit any other key, hit a mouse button or move the mouse to "
                            "terminate."),
                  std::string::npos);
        EXPECT_EQ(machine::VideoMemory().graphics, 0);
    }
    EXPECT_FALSE(Exists("DRIFTER.INI"));
}

TEST_F(Saver, SlashSInEitherCaseOrNothingRunsUntilAKey) {
    for (std::vector<const char*> args : {std::vector<const char*>{}, {"/s"}, {"/S", "extra"}}) {
        Script("wait 3000\nkey a");
        uint64_t start_ms = machine::ProcessMilliseconds();
        EXPECT_EQ(Run(args), 0);
        EXPECT_GE(machine::ProcessMilliseconds() - start_ms, 3000u);
        EXPECT_EQ(machine::VideoMemory().graphics, 0) << "back in text mode";
        EXPECT_EQ(m.ReadFile("DRIFTER.INI").size(), 12u);
    }
}

TEST_F(Saver, RunsIndefinitelyWithoutInput) {
    Script("wait 600000\nkey ESC");
    EXPECT_EQ(Run({}), 0);
    EXPECT_GE(machine::ProcessMilliseconds(), 600000u);
}

TEST_F(Saver, KeysChangeTheSettingsThatTheEndWrites) {
    // Scheme 2 after two right arrows; the first frame is one second away and
    // the clock does not reach an edge in that time.
    Script("key UP\nkey UP\nkey PGUP\nkey HOME\nkey F10\nkey F2\nkey RIGHT\nkey RIGHT\n"
           "wait 500\nkey x");
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(m.ReadFile("DRIFTER.INI"), Bytes({1, 0, 2, 0, 70, 0, 3, 0, 0xDB, 0x01, 1, 0}));
}

TEST_F(Saver, ReadsItsSettingsAtStart) {
    m.WriteFile("DRIFTER.INI", Bytes({0, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0}));
    Script("key DOWN\nkey ESC");
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(m.ReadFile("DRIFTER.INI"), Bytes({0, 0, 4, 0, 95, 0, 3, 0, 0xE0, 0x01, 0, 0}));
}

TEST_F(Saver, EndsOnEveryTouch) {
    const char* scripts[] = {
        "wait 2000\nshift CTRL down",  // Ctrl alone
        "wait 2000\nshift SHIFT down", // Shift alone
        "wait 2000\nmove 101 100",     // one pixel of movement
        "wait 2000\npress left",       // a button without movement
        "wait 2000\npress right",      //
        "wait 2000\nkey INS",          // an extended key outside the table
        "wait 2000\nkey F3",           //
        "wait 2000\nkey ENTER",        // an ordinary key
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        machine::TestMachine fresh;
        Script(script);
        uint64_t start_ms = machine::ProcessMilliseconds();
        EXPECT_EQ(Run({}), 0);
        uint64_t ran_ms = machine::ProcessMilliseconds() - start_ms;
        EXPECT_GE(ran_ms, 2000u);
        EXPECT_LT(ran_ms, 3000u);
        EXPECT_EQ(fresh.ReadFile("DRIFTER.INI").size(), 12u) << "written at every end";
    }
}

TEST_F(Saver, ShiftHeldAtStartDoesNotEndIt) {
    Script("shift SHIFT down");
    machine::delay(10);
    Script("wait 3000\nkey ESC");
    uint64_t start_ms = machine::ProcessMilliseconds();
    EXPECT_EQ(Run({}), 0);
    EXPECT_GE(machine::ProcessMilliseconds() - start_ms, 3000u);
}

TEST_F(Saver, WithoutAMouseOnlyTheKeyboardEndsIt) {
    machine::TestMachine no_mouse({.mouse_present = false});
    Script("wait 5000\nkey ESC");
    EXPECT_EQ(Run({}), 0);
    EXPECT_GE(machine::ProcessMilliseconds(), 5000u);
}

TEST_F(Saver, NoAdapterGivesItsMessageAndTouchesNothing) {
    machine::TestMachine none({.adapter = machine::Adapter::None});
    none.WriteFile("DRIFTER.INI", Bytes({1, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0}));
    EXPECT_EQ(Run({}), 0);
    EXPECT_NE(
        ConsoleText().find("CLOCK:  Requires EGA or VGA graphics adapter and monitor to run."),
        std::string::npos);
    EXPECT_EQ(none.ReadFile("DRIFTER.INI"), Bytes({1, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0}));
}

TEST_F(Saver, EgaAdapterRunsToo) {
    machine::TestMachine ega({.adapter = machine::Adapter::Ega});
    Script("wait 2000\nkey ESC");
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(ega.ReadFile("DRIFTER.INI").size(), 12u);
}

} // namespace
} // namespace drifter
