// The saver as a whole, in an in-process machine with scripted input and
// virtual time: command line, ending conditions, keys and drifter.ini.

#include "clock/drifter.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/testing.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace drifter {
namespace {

// Flattens the text screen into one string with a newline after each row, so a search finds a
// message only if it lies within a single row.
std::string ConsoleText() {
    const machine::Video& v = machine::VideoMemory();
    std::string text;
    for (const auto& row : v.text) {
        std::string line;
        for (const machine::TextCell& cell : row)
            line += static_cast<char>(cell.ch);
        // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole row
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// Characters are appended one at a time, so zero bytes stay in the string and its size is the byte
// count.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Each run is a fresh process on a fresh machine with drive C: current.
struct Saver : ::testing::Test {
    std::unique_ptr<machine::TestMachine> m;

    void SetUp() override { Start(); }
    void Start(const machine::Options& options = {}) {
        // The old machine must go first: make_unique would otherwise build the new one while the
        // old still exists.
        m.reset();
        m = std::make_unique<machine::TestMachine>(options);
        ASSERT_TRUE(m->CopyFromDisk({"LITT.CHR"}));
    }
    void Script(std::string_view lines) { ASSERT_TRUE(machine::Script(lines)); }
    // Library and toolkit state would carry over between runs in one process. The clock's own
    // state needs no reset here, because DrifterMain starts with ClockReset; it also stays
    // readable after the run. The program name goes in front so that the first argument lands in
    // argv[1].
    int RunDrifter(std::vector<const char*> args = {}) {
        gfx::ResetLibrary();
        toolkit::ToolkitReset();
        args.insert(args.begin(), "DRIFTER");
        return DrifterMain(static_cast<int>(args.size()), args.data());
    }
    std::string Ini() const { return m->ReadFile("DRIFTER.INI"); }
};

TEST_F(Saver, HelpTextExactlyOnStandardOutput) {
    int token = dos::RedirectStandardOutput("C:\\HELP.TXT", false);
    ASSERT_GE(token, 0);
    EXPECT_EQ(RunDrifter({"?"}), 0);
    // Output is restored before the file is read back. Each "\n" of the help text is expected
    // there as "\r\n".
    dos::RestoreStandardOutput(token);
    const std::string key = "       [";
    const std::string want =
        "\r\n" + std::string(77, '=') + " \r\nDRIFTER: A Screen Saver\r\n" + std::string(77, '-') +
        "\r\n\r\n   - Enter DRIFTER with no parameters to run program.\r\n\r\n"
        "   - Use control keys below to change clock settings.  The settings will be\r\n"
        "     saved when the program quits normally, and will be retrieved for every\r\n"
        "     future clock session.\r\n\r\n" +
        key + "UP ARROW] and [DOWN ARROW] . . . . . Clock size \r\n" + key +
        "PAGE UP] and [PAGE DOWN] . . . . . . Movement distance \r\n" + key +
        "HOME]  . . . . . . . . . . . . . . . Fast clock re-plot \r\n" + key +
        "END] . . . . . . . . . . . . . . . . Slow clock re-plot (every second)\r\n" + key +
        "LEFT ARROW] and [RIGHT ARROW]  . . . Change color scheme \r\n" + key +
        "F1] and [F2] . . . . . . . . . . . . Change aspect ratio \r\n" + key +
        "F10] . . . . . . . . . . . . . . . . Toggle ON/OFF for Gray Monitors \r\n\r\n\r\n"
        "   - Hit any other key, hit a mouse button or move the mouse to terminate.\r\n";
    EXPECT_EQ(m->ReadFile("HELP.TXT"), want);
}

TEST_F(Saver, HelpTextForAnyOtherParameter) {
    // "/ss" fails the length test in RunsSaver and "-s" the test of the first character.
    for (const char* parameter : {"?", "/x", "/ss", "-s"}) {
        SCOPED_TRACE(parameter);
        // Without this the text printed for the previous parameter would satisfy the search.
        machine::ConsoleClear();
        EXPECT_EQ(RunDrifter({parameter}), 0);
        EXPECT_NE(ConsoleText().find("DRIFTER: A Screen Saver"), std::string::npos);
        EXPECT_EQ(machine::VideoMemory().graphics, 0);
    }
    EXPECT_TRUE(Ini().empty()) << "the help ends before any settings are touched";
}

TEST_F(Saver, SlashSInEitherCaseOrNothingRunsUntilAKey) {
    // "extra" changes nothing, since RunsSaver looks at argv[1] alone. The three runs share one
    // machine, so the later ones load the settings file the first one wrote.
    for (std::vector<const char*> args : {std::vector<const char*>{}, {"/s"}, {"/S", "extra"}}) {
        Script("wait 3000\nkey a");
        uint64_t start_ms = machine::ProcessMilliseconds();
        EXPECT_EQ(RunDrifter(args), 0);
        EXPECT_GE(machine::ProcessMilliseconds() - start_ms, 3000u);
        EXPECT_EQ(machine::VideoMemory().graphics, 0) << "back in text mode";
        EXPECT_EQ(Ini().size(), 12u);
    }
}

TEST_F(Saver, RunsIndefinitelyWithoutInput) {
    Script("wait 600000\nkey ESC");
    EXPECT_EQ(RunDrifter(), 0);
    EXPECT_GE(machine::ProcessMilliseconds(), 600000u);
}

TEST_F(Saver, KeysChangeTheSettingsThatTheEndWrites) {
    // Scheme 2 after two right arrows; the first frame is one second away and
    // the clock does not reach an edge in that time.
    Script("key UP\nkey UP\nkey PGUP\nkey HOME\nkey F10\nkey F2\nkey RIGHT\nkey RIGHT\n"
           "wait 500\nkey x");
    EXPECT_EQ(RunDrifter(), 0);
    // Little-endian words, changed from 0, 0, 60, 2, 480, 0: fast re-plot on, scheme 2, size 60 +
    // 5 + 5 = 70, step 2 + 1 = 3, aspect 480 - 5 = 475 (0x01DB), gray mode on.
    EXPECT_EQ(Ini(), Bytes({1, 0, 2, 0, 70, 0, 3, 0, 0xDB, 0x01, 1, 0}));
}

TEST_F(Saver, FastReplotDrawsAtEachTimerTickSlowAtEachSecond) {
    // Step 1 and the default size: ten seconds take the clock nowhere near
    // the right edge, so the distance moved to the right counts the frames.
    struct Case {
        int fast;
        float low, high;
    };
    // The slow case allows 9 because the first frame waits for the next full second. The fast case
    // follows the PC timer's 18.2 ticks a second, about 182 in ten seconds.
    for (Case c : {Case{0, 9, 10}, Case{1, 180, 184}}) {
        SCOPED_TRACE(c.fast);
        Start();
        m->WriteFile("DRIFTER.INI", Bytes({c.fast, 0, 0, 0, 60, 0, 1, 0, 0xE0, 0x01, 0, 0}));
        Script("wait 10000\nkey ESC");
        EXPECT_EQ(RunDrifter(), 0);
        // ClockGraphicsOpen centres the clock at 639 / 2 = 319.5, and with step 1 each frame adds
        // one pixel.
        float frames = Clock().motion.CentreX - 319.5f;
        EXPECT_GE(frames, c.low);
        EXPECT_LE(frames, c.high);
    }
}

TEST_F(Saver, ReadsItsSettingsAtStart) {
    m->WriteFile("DRIFTER.INI", Bytes({0, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0}));
    Script("key DOWN\nkey ESC");
    EXPECT_EQ(RunDrifter(), 0);
    EXPECT_EQ(Ini(), Bytes({0, 0, 4, 0, 95, 0, 3, 0, 0xE0, 0x01, 0, 0}));
}

TEST_F(Saver, FailedFinalWriteEndsWith255AndKeepsTheOldFile) {
    const std::string old = Bytes({0, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0});
    m->WriteFile("DRIFTER.INI", old);
    // The size change makes the new settings differ from the old file, so a file that was replaced
    // would show.
    Script("key DOWN\nkey ESC");
    int status = 0;
    {
        // Four bytes are too few for the 12 of the settings. The limit covers the run alone and
        // ends with the block.
        machine::FileSizeLimit full_disk(4);
        status = RunDrifter();
    }
    EXPECT_EQ(status, 255);
    EXPECT_EQ(Ini(), old);
}

TEST_F(Saver, EndsOnEveryTouch) {
    const char* scripts[] = {
        "wait 2000\nshift CTRL down",  // Ctrl alone
        "wait 2000\nshift SHIFT down", // Shift alone
        "wait 2000\ntoggle NUMLOCK",   // a lock key gives no key code
        "wait 2000\ntoggle CAPSLOCK",  //
        "wait 2000\nmove 101 100",     // one pixel of movement
        "wait 2000\npress left",       // a button without movement
        "wait 2000\npress right",      //
        "wait 2000\nkey INS",          // an extended key outside the table
        "wait 2000\nkey F3",           //
        "wait 2000\nkey ENTER",        // an ordinary key
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        // A fresh machine keeps a held shift key or a switched lock from reaching the next script.
        Start();
        Script(script);
        uint64_t start_ms = machine::ProcessMilliseconds();
        EXPECT_EQ(RunDrifter(), 0);
        uint64_t ran_ms = machine::ProcessMilliseconds() - start_ms;
        EXPECT_GE(ran_ms, 2000u);
        // No later event follows in the script, so ending within a second shows that this one
        // ended the run.
        EXPECT_LT(ran_ms, 3000u);
        EXPECT_EQ(Ini().size(), 12u) << "written at every end";
    }
}

TEST_F(Saver, ShiftHeldAtStartDoesNotEndIt) {
    Script("shift SHIFT down");
    // Gives the script time to press Shift before DrifterMain records the shift state it later
    // compares with.
    machine::delay(10);
    Script("wait 3000\nkey ESC");
    uint64_t start_ms = machine::ProcessMilliseconds();
    EXPECT_EQ(RunDrifter(), 0);
    EXPECT_GE(machine::ProcessMilliseconds() - start_ms, 3000u);
}

TEST_F(Saver, WithoutAMouseOnlyTheKeyboardEndsIt) {
    Start({.mouse_present = false});
    Script("wait 5000\nkey ESC");
    EXPECT_EQ(RunDrifter(), 0);
    EXPECT_GE(machine::ProcessMilliseconds(), 5000u);
}

TEST_F(Saver, NoAdapterGivesItsMessageAndTouchesNothing) {
    Start({.adapter = machine::Adapter::None});
    m->WriteFile("DRIFTER.INI", Bytes({1, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0}));
    EXPECT_EQ(RunDrifter(), 0);
    EXPECT_NE(
        ConsoleText().find("CLOCK:  Requires EGA or VGA graphics adapter and monitor to run."),
        std::string::npos);
    // DrifterMain returns before it loads or saves settings when graphics cannot start, so the
    // bytes must be unchanged, and the status is still 0.
    EXPECT_EQ(Ini(), Bytes({1, 0, 4, 0, 100, 0, 3, 0, 0xE0, 0x01, 0, 0}));
}

TEST_F(Saver, EgaAdapterRunsToo) {
    Start({.adapter = machine::Adapter::Ega});
    Script("wait 2000\nkey ESC");
    EXPECT_EQ(RunDrifter(), 0);
    // The fresh machine has no settings file, so 12 bytes show that the run got past the adapter
    // check and saved.
    EXPECT_EQ(Ini().size(), 12u);
}

} // namespace
} // namespace drifter
