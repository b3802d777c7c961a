/*
 * Checks opening and closing the graphics screen, the system palette and the loading of scheme
 * files, all on a simulated machine. Tests start the machine themselves and then look at Kit(),
 * the video memory or the pointer. The failing start runs as a death test, because GraphicsOpen
 * ends the process there.
 */
#include "platform/machine/machine.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"

#include <cstdio>
#include <cstdlib>

namespace toolkit {
namespace {

struct ScreenTest : testing::ToolkitTest {
    // Left empty so that a test can choose its adapter through Start.
    void SetUp() override {}
};

TEST_F(ScreenTest, OpensVgaWithTheSystemPalette) {
    Start(machine::Adapter::Vga);
    EXPECT_EQ(Kit().ScreenMaxX, 639);
    EXPECT_EQ(Kit().ScreenMaxY, 479);
    EXPECT_EQ(Kit().ScreenMinX, 0);
    EXPECT_EQ(Kit().ScreenMinY, 0);
    EXPECT_EQ(Kit().MaxColour, 15);
    EXPECT_TRUE(Kit().FileDialogFirstUse);
    // The poll is what copies the driver's position into MouseX and MouseY, so it must precede the
    // two checks below.
    EXPECT_EQ(MousePoll(0), 0);
    EXPECT_EQ(Kit().MouseX, 319);
    EXPECT_EQ(Kit().MouseY, 239);
    EXPECT_TRUE(machine::MousePointerShown());
    const machine::Video& v = machine::VideoMemory();
    struct Level {
        int n, r, g, b;
    };
    for (Level l : {Level{1, 0, 0, 34}, Level{3, 0, 42, 44}, Level{6, 48, 48, 0},
                    Level{7, 48, 48, 48}, Level{8, 36, 36, 36}, Level{14, 63, 63, 0}}) {
        // Both halves matter: the entry must point at its own DAC register, and that register must
        // hold the levels.
        EXPECT_EQ(v.palette[l.n], l.n);
        EXPECT_EQ(v.dac[l.n].r, l.r) << l.n;
        EXPECT_EQ(v.dac[l.n].g, l.g) << l.n;
        EXPECT_EQ(v.dac[l.n].b, l.b) << l.n;
    }
}

TEST_F(ScreenTest, OpensEgaWithTheShorterScreen) {
    Start(machine::Adapter::Ega);
    EXPECT_EQ(Kit().ScreenMaxY, 349);
    MousePoll(0);
    EXPECT_EQ(Kit().MouseY, 174);
}

TEST_F(ScreenTest, CloseReturnsToTextWithTheMouseAbsent) {
    Start();
    // Cleared by hand, so that the check after reopening proves GraphicsOpen sets it again.
    Kit().FileDialogFirstUse = false;
    GraphicsClose();
    EXPECT_EQ(machine::VideoMemory().graphics, 0);
    EXPECT_FALSE(machine::MousePointerShown());
    Script("move 10 10\npress left");
    EXPECT_EQ(MousePoll(1), 0);
    GraphicsOpen(0, 0, 1);
    EXPECT_TRUE(Kit().FileDialogFirstUse);
    EXPECT_TRUE(machine::MousePointerShown());
}

// What the text console shows, row by row, on standard error as the program
// ends, so that a death test can match it.
void ShowConsoleAtExit() {
    // Runs during exit, after the message is printed; exit does not unwind the test's locals, so
    // the machine is still there to be read.
    std::atexit([] {
        const machine::Video& v = machine::VideoMemory();
        for (int row = 0; row < machine::kTextRows; ++row) {
            std::string line;
            for (const machine::TextCell& cell : v.text[row])
                line.push_back(static_cast<char>(cell.ch));
            std::fprintf(stderr, "%d:%s\n", row, line.c_str());
        }
    });
}

TEST(ScreenFailure, MissingDriverEndsTheProgramWithCodeZero) {
    machine::TestMachine m; // no driver file on C:
    // The message stands on the second row: it is framed by line ends.
    EXPECT_EXIT(
        {
            ShowConsoleAtExit();
            GraphicsOpen(0, 0, 1);
        },
        ::testing::ExitedWithCode(0), "\n1:The graphics driver file EGAVGA.BGI");
}

TEST_F(ScreenTest, SchemeFileReplacesTheColoursInFileOrder) {
    Start();
    std::string bytes;
    for (int i = 0; i < kSchemeWords; ++i) {
        // Words are stored low byte first. Word 30, read back as ThreeD, gets 1 instead of the 14
        // that the pattern would give.
        bytes.push_back(static_cast<char>(i == 30 ? 1 : i % 16));
        bytes.push_back(0);
    }
    WriteFile("test.clr", bytes);
    EXPECT_EQ(SchemeLoad("TEST.CLR"), 1);
    EXPECT_EQ(Kit().ColourScheme.WindowBack, 0);
    EXPECT_EQ(Kit().ColourScheme.WindowText, 1);
    EXPECT_EQ(Kit().ColourScheme.ListSelText, 22 % 16);
    EXPECT_EQ(Kit().ColourScheme.Reserved28, 28 % 16);
    EXPECT_EQ(Kit().ColourScheme.ProgressFill, 29 % 16);
    EXPECT_EQ(Kit().ColourScheme.ThreeD, 1);
}

TEST_F(ScreenTest, SchemeFilesOfTheWrongLengthAreRefused) {
    Start();
    // A scheme has 31 words, 62 bytes; these files are empty, one word short and one word long.
    // The value 5 is a valid colour number, so the length alone is at fault.
    for (std::string bytes : {std::string(), std::string(60, '\x05'), std::string(64, '\x05')}) {
        WriteFile("bad.clr", bytes);
        EXPECT_EQ(SchemeLoad("bad.clr"), 0) << bytes.size() << " bytes";
    }
    EXPECT_EQ(SchemeLoad("missing.clr"), 0);
    // A fresh record holds the initial colours, which the refused files must have left in place.
    ColourSchemeRecord defaults;
    EXPECT_EQ(Kit().ColourScheme.WindowBack, defaults.WindowBack);
    EXPECT_EQ(Kit().ColourScheme.ProgressText, defaults.ProgressText);
}

} // namespace
} // namespace toolkit
