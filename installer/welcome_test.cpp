// The welcome screen and its two picture routines, on a machine in this
// process with the built disk's welcome files in C:\.

#include "installer/installer.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/testing.h"
#include "platform/machine/video.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct WelcomeTest : ::testing::Test {
    std::unique_ptr<machine::TestMachine> machine_under_test;

    void Start(machine::Adapter adapter) {
        machine_under_test.reset();
        machine::Options options;
        options.adapter = adapter;
        machine_under_test = std::make_unique<machine::TestMachine>(options);
        ASSERT_TRUE(machine_under_test->CopyFromDisk(
            {"EGAVGA.BGI", "TRIP.CHR", "SEAARVEL.PAL", "ARVEL.TCI", "KARVEL.CLR", "KARVEL.WIN"}));
        gfx::ResetLibrary();
        toolkit::ToolkitReset();
        toolkit::GraphicsOpen(0, 0, 1);
    }
    void SetUp() override { Start(machine::Adapter::Vga); }
    void TearDown() override { toolkit::Kit().hooks.dialog_start = nullptr; }

    // Closes the welcome window with Enter once it is shown, first comparing
    // the screen with the golden picture when one is named.
    void ShowWelcome(const std::string& golden = "") {
        toolkit::Kit().hooks.dialog_start = [golden](toolkit::Window*) {
            if (!golden.empty()) {
                gfx::GoldenResult result = gfx::CompareWithGolden(
                    machine::VideoMemory(),
                    std::string(std::getenv("KARVEL_SOURCE_DIR")) + "/installer/golden/" + golden);
                EXPECT_TRUE(result.ok) << result.message;
            }
            std::string error;
            EXPECT_TRUE(machine::Script("wait 100\nkey ENTER\n", &error)) << error;
        };
        // The installer's checkered background beneath.
        static const uint8_t kCheckers[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        gfx::setfillpattern(kCheckers, 1);
        gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
        installer::WelcomeShow();
    }
    static machine::Rgb6 Dac(int entry) {
        const machine::Video& video = machine::VideoMemory();
        return video.dac[video.palette[entry]];
    }
};

TEST_F(WelcomeTest, PaletteFieldsAreTwoCharactersOrEndAtALineFeed) {
    // Colour 0 in two-digit fields, colour 1 with one-digit values ended by a
    // line feed, " 7" with a leading blank; the rest all 63.
    std::string file = "630102"
                       "5\n6\n 7";
    while (file.size() < 96 + 3)
        file += "63";
    machine_under_test->WriteFile("T.PAL", file);
    installer::PaletteLoad("T.PAL");
    const machine::Video& video = machine::VideoMemory();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(video.palette[i], i);
    EXPECT_EQ((std::vector<int>{Dac(0).r, Dac(0).g, Dac(0).b}), (std::vector<int>{63, 1, 2}));
    EXPECT_EQ((std::vector<int>{Dac(1).r, Dac(1).g, Dac(1).b}), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(Dac(15).b, 63);
}

TEST_F(WelcomeTest, AMissingPaletteOrPictureChangesNothing) {
    machine::Rgb6 before = Dac(1);
    installer::PaletteLoad("NONE.PAL");
    EXPECT_EQ(Dac(1).r, before.r);
    EXPECT_EQ(installer::PictureLoad("NONE.TCI", 1, 0, 0), 0);
    EXPECT_EQ(installer::PictureLoad("NONE.TCI", 0, -1, -1), 0);
}

TEST_F(WelcomeTest, AFullScreenQuadrantPictureSharesTheMiddleRowAndColumn) {
    // Four solid quadrants of colours 1 to 4, as the file's four blocks.
    const int rectangles[4][4] = {
        {0, 0, 319, 239}, {319, 0, 639, 239}, {0, 239, 319, 479}, {319, 239, 639, 479}};
    // Three-digit fields need no line feed.
    std::string file = "639479";
    for (int q = 0; q < 4; ++q) {
        const int* r = rectangles[q];
        gfx::setfillstyle(gfx::SOLID_FILL, q + 1);
        gfx::bar(r[0], r[1], r[2], r[3]);
        std::vector<uint8_t> block(gfx::imagesize(r[0], r[1], r[2], r[3]));
        gfx::getimage(r[0], r[1], r[2], r[3], block.data());
        file.append(block.begin(), block.end());
    }
    machine_under_test->WriteFile("Q.TCI", file);
    gfx::clearviewport();
    EXPECT_EQ(installer::PictureLoad("Q.TCI", 0, -1, -1), 1);
    struct Probe {
        int x, y, colour;
    };
    // Each later block covers the row and column it shares with an earlier one.
    for (Probe p : {Probe{0, 0, 1}, Probe{318, 238, 1}, Probe{319, 0, 2}, Probe{639, 0, 2},
                    Probe{0, 239, 3}, Probe{318, 479, 3}, Probe{319, 239, 4}, Probe{639, 479, 4}})
        EXPECT_EQ(static_cast<int>(gfx::getpixel(p.x, p.y)), p.colour) << p.x << "," << p.y;
}

TEST_F(WelcomeTest, ASinglePictureCutShortReadsTheRestAs255) {
    // A 16 x 1 block whose planes 3 to 1 and the first byte of plane 0 are
    // zero; the last byte of plane 0 is missing and reads 255.
    std::string file = {14, 0, 15, 0, 0, 0};
    file += std::string(7, '\0');
    machine_under_test->WriteFile("S.TCI", file);
    EXPECT_EQ(installer::PictureLoad("S.TCI", 1, 10, 10), 1);
    EXPECT_EQ(static_cast<int>(gfx::getpixel(17, 10)), 0);
    EXPECT_EQ(static_cast<int>(gfx::getpixel(18, 10)), 1);
    EXPECT_EQ(static_cast<int>(gfx::getpixel(25, 10)), 1);
}

TEST_F(WelcomeTest, WelcomeScreenAt480Lines) {
    ShowWelcome("welcome_480.png");
    EXPECT_EQ(Dac(15).r, 63);
}

TEST_F(WelcomeTest, WelcomeScreenAt350Lines) {
    Start(machine::Adapter::Ega);
    ShowWelcome("welcome_350.png");
}

// The welcome window covers no part of the logo at either height: the
// yellow first letter shows as many pixels while the window is open as after
// it closed.
TEST_F(WelcomeTest, TheLogoIsWholeBesideTheWindowAtBothHeights) {
    // Yellow pixels outside the window (its picture has some of its own).
    auto yellow = [](const toolkit::Window* w) {
        const machine::Video& video = machine::VideoMemory();
        int count = 0;
        for (int y = 0; y < video.height; ++y)
            for (int x = 0; x < video.width; ++x)
                count += video.pixels[video.visual_page][y * machine::kVideoWidth + x] == 14 &&
                         !(w && x >= w->x1 && x <= w->x2 && y >= w->y1 && y <= w->y2);
        return count;
    };
    for (machine::Adapter adapter : {machine::Adapter::Vga, machine::Adapter::Ega}) {
        Start(adapter);
        int open = -1;
        toolkit::Kit().hooks.dialog_start = [&](toolkit::Window* w) {
            open = yellow(w);
            std::string error;
            EXPECT_TRUE(machine::Script("wait 100\nkey ENTER\n", &error)) << error;
        };
        installer::WelcomeShow();
        EXPECT_GT(open, 500) << toolkit::Kit().ScreenMaxY + 1 << " lines";
        EXPECT_EQ(yellow(nullptr), open) << toolkit::Kit().ScreenMaxY + 1 << " lines";
    }
}

TEST_F(WelcomeTest, ColourFifteenMadeBlackStaysBlackAfterTheWelcome) {
    std::string file;
    for (int i = 0; i < 15; ++i)
        file += "101010";
    file += "000000";
    machine_under_test->WriteFile("SEAARVEL.PAL", file);
    ShowWelcome();
    EXPECT_EQ((std::vector<int>{Dac(15).r, Dac(15).g, Dac(15).b}), (std::vector<int>{0, 0, 0}));
    EXPECT_NE(Dac(1).r + Dac(1).g + Dac(1).b, 30) << "entries 1 to 14 get the system's levels back";
}

} // namespace
