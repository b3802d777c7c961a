// Whole sessions of the headless host with the settings dialogs: a desktop
// pattern chosen from the palette paints the desktop and comes back after a
// restart, a colour scheme chosen from the list colours the next dialog, and
// the time set on the machine's clock is still running in the next session.

#include "desktop/desktop.h"
#include "host/session_testing.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/machine.h"
#include "platform/machine/testing.h"
#include "toolkit/screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// Menu positions on the 640 x 480 desktop (the menus drop on hovering).
constexpr const char* kDesktopMenu = "move 80 27\nwait 300\n";
constexpr const char* kSettingsMenu = "move 160 27\nwait 300\n";
constexpr const char* kDesktopPatternItem = "click 70 84\nwait 500\n";
constexpr const char* kSetTimeItem = "click 70 196\nwait 500\n";
constexpr const char* kIconSnapItem = "click 140 98\nwait 500\n";
constexpr const char* kColourSchemeItem = "click 140 210\nwait 500\n";
constexpr const char* kChooseExit = "move 10 27\nwait 300\nclick 20 126\nwait-exit\n";

using SettingsSession = host::testing::InstalledSession;

TEST_F(SettingsSession, ADesktopPatternFromThePalettePaintsTheDesktopAndSurvivesARestart) {
    // Row 0, column 2 of the palette: an even checkerboard of 15 and 6.
    std::string dither = "expect-pixel 600 450 6\nexpect-pixel 601 450 15\n"
                         "expect-pixel 600 451 15\nexpect-pixel 601 451 6\n";
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\nexpect-pixel 600 450 15\n"
                  "expect-pixel 601 450 15\n" +
                  std::string(kDesktopMenu) + kDesktopPatternItem +
                  "click 237 174\nwait 200\nclick 380 251\nwait 500\n" + dither + kChooseExit),
              0)
        << errors;
    EXPECT_NE(Installed("KARVEL.INI").find("DeskTop 15 6 1\r\n"), std::string::npos);
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\n" + dither), 0) << errors;
}

TEST_F(SettingsSession, AChosenColourSchemeColoursTheNextDialog) {
    // A blank spot of the icon snap dialog's client area.
    const std::string snap_back = "expect-pixel 420 245 ";
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\n" + std::string(kSettingsMenu) + kIconSnapItem +
                  snap_back + "7\nkey ESC\nwait 300\n" + kSettingsMenu + kColourSchemeItem +
                  // The third name of the list, blue3-3d.clr, whose windows are blue.
                  "dblclick 250 207\nwait 500\n" + kSettingsMenu + kIconSnapItem + snap_back +
                  "1\nkey ESC\nwait 300\n" + kChooseExit),
              0)
        << errors;
    EXPECT_NE(Installed("KARVEL.INI").find("ColorScheme blue3-3d.clr\r\n"), std::string::npos);
}

// The title clock's pixels as the desktop draws the time text.
std::vector<uint8_t> ClockPixels(const std::string& text, int* left) {
    machine::TestMachine m;
    EXPECT_TRUE(m.CopyFromDisk({"EGAVGA.BGI", "LITT.CHR"}));
    toolkit::GraphicsOpen(0, 0, 1);
    gfx::settextstyle(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::settextjustify(gfx::RIGHT_TEXT, gfx::BOTTOM_TEXT);
    *left = 639 - 7 - gfx::textwidth(text.c_str());
    desktop::PatternFill(*left, 5, 639, 15, 1, 1, 0);
    gfx::setcolor(15);
    gfx::outtextxy(634, 15, text.c_str());
    std::vector<uint8_t> pixels;
    for (int y = 5; y <= 15; ++y)
        for (int x = *left; x <= 639; ++x)
            pixels.push_back(static_cast<uint8_t>(gfx::getpixel(x, y)));
    toolkit::GraphicsClose();
    return pixels;
}

// The second of the minute the shot's title clock shows for "hh:mm", or -1.
int ShownSecond(const gfx::IndexedPicture& shot, const std::string& prefix,
                const std::string& hour_minute) {
    for (int second = 0; second < 60; ++second) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %s:%02d ", prefix.c_str(), hour_minute.c_str(),
                      second);
        int left = 0;
        std::vector<uint8_t> expected = ClockPixels(text, &left);
        std::vector<uint8_t> seen;
        for (int y = 5; y <= 15; ++y)
            for (int x = left; x <= 639; ++x)
                seen.push_back(shot.pixels[static_cast<size_t>(y * shot.width + x)]);
        if (seen == expected)
            return second;
    }
    return -1;
}

TEST_F(SettingsSession, TheSetTimeRunsOnInTheNextSessionWithoutClockOption) {
    ASSERT_EQ(Run("wait-for graphics\nwait 1000\n" + std::string(kDesktopMenu) + kSetTimeItem +
                  "key BACKSPACE\ntype \"13\"\nwait 100\nclick 320 226\nkey BACKSPACE\n"
                  "key BACKSPACE\ntype \"7\"\nwait 100\nclick 386 226\nkey BACKSPACE\n"
                  "key BACKSPACE\ntype \"0\"\nwait 100\nkey ENTER\nwait 3000\nshot set.png\n" +
                  kChooseExit),
              0)
        << errors;
    auto set = gfx::ReadPng((dir / "set.png").string());
    ASSERT_TRUE(set);
    int second = ShownSecond(*set, "Wed Jun 15", "13:07");
    EXPECT_GE(second, 1);
    EXPECT_LE(second, 5);
    EXPECT_TRUE(fs::exists(dir / "data" / "karvel" / "machine-clock.txt"));

    ASSERT_EQ(Run("wait-for graphics\nwait 5000\nshot again.png\n", ""), 0) << errors;
    auto again = gfx::ReadPng((dir / "again.png").string());
    ASSERT_TRUE(again);
    // The new session started from the set time and its clock ran on; the
    // time between the two sessions is a fraction of a second of the host's.
    int later = ShownSecond(*again, "Wed Jun 15", "13:07");
    EXPECT_GE(later, 3) << "the second session does not show the set time";
    EXPECT_LE(later, 30);
}

} // namespace
