// A whole session of the headless host worked with the keyboard alone, as a
// user without a mouse works it: a program item made through File > New
// Item, the screen saver's minutes set, a help link followed and the desktop
// ended with Alt+F4. The script holds no pointer line at all.

#include "host/session_testing.h"
#include "platform/graphics/png.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KeyboardSession = host::testing::InstalledSession;

// Alt held with a letter: the menu whose title starts with it opens.
std::string AltLetter(char letter) {
    return std::string("shift ALT down\nkey ") + letter + "\nshift ALT up\nwait 300\n";
}

// Every line of the script is a key, a wait or a look: nothing moves or
// presses the mouse.
bool KeyboardOnly(const std::string& script) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        for (const char* verb : {"move", "press", "release", "click", "dblclick"})
            if (line.starts_with(verb))
                return false;
    return true;
}

TEST_F(KeyboardSession, AProgramItemTheSaverMinutesAHelpLinkAndExit) {
    std::string script = "wait-for graphics\nwait 1000\n";
    // Alt held over an open menu underlines the letters that choose; a key
    // pressed meanwhile makes Alt a chord, so its release leaves the menu
    // open, without the marks.
    script +=
        "key F10\nkey ENTER\nwait 300\nshot open.png\nshift ALT down\nwait 300\nshot marks.png\n"
        "key PGDN\nshift ALT up\nwait 300\nshot unmarked.png\nkey ESC\nkey ESC\nwait 300\n";
    // File > New Item (N), Program (its default button), then the three
    // fields in turn, Tab between them.
    script += AltLetter('f') + "key n\nwait 500\nkey ENTER\nwait 500\n" +
              "type \"My Calc\"\nkey TAB\ntype \"C:\\\\KARVEL\\\\CALC.EXE\"\nkey TAB\n"
              "type \"MYCALC\"\nkey ENTER\nwait 500\n";
    // Settings > Screen Saver: the third item that S starts; the dialog opens
    // on the minutes.
    script += AltLetter('s') + "key s\nkey s\nkey s\nkey ENTER\nwait 500\n" +
              "key BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\ntype \"7\"\nkey ENTER\nwait 500\n";
    // Help > Contents (C): the first link is focused at the top of the
    // page; Enter follows it to Using Help, which opens at its top.
    script += AltLetter('h') + "key c\nwait 1000\nshot contents.png\nkey ENTER\nwait 1000\n" +
              "shot followed.png\nshift ALT down\nkey F4\nshift ALT up\nwait 500\n";
    // Help > Using Help opens the same topic from the menu, for comparison.
    script += AltLetter('h') + "key u\nwait 1000\nshot using.png\nkey ESC\nwait 500\n";
    // Alt+F4 on the desktop is File > Exit.
    script += "shift ALT down\nkey F4\nshift ALT up\nwait-exit\n";
    ASSERT_TRUE(KeyboardOnly(script));
    ASSERT_EQ(Run(script), 0) << errors;

    EXPECT_EQ(Installed("MYCALC.PGM"),
              "My Calc\r\nDEFAULT.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    EXPECT_NE(Installed("KVMAIN.GRP").find("MYCALC.PGM"), std::string::npos);
    EXPECT_NE(Installed("KARVEL.INI").find(" 7\r\n"), std::string::npos) << Installed("KARVEL.INI");
    EXPECT_EQ(Installed("PROGRAM.BAT"), "@echo off\r\nCLS\r\n") << "Alt+F4 did not end the cycle";

    // A mark is a line of 7 pixels under a letter: five titles, and New
    // Item, Run Program and Exit (Open and Delete are greyed).
    auto open = Shot("open.png");
    auto marks = Shot("marks.png");
    auto unmarked = Shot("unmarked.png");
    ASSERT_TRUE(open && marks && unmarked);
    EXPECT_EQ(unmarked->pixels, open->pixels) << "the marks stayed after Alt was released";
    int marked = 0, below_menu = 0;
    for (size_t i = 0; i < open->pixels.size(); ++i)
        if (open->pixels[i] != marks->pixels[i]) {
            ++marked;
            below_menu += static_cast<int>(i / open->width) > 140 ? 1 : 0;
        }
    EXPECT_EQ(marked, 7 * (5 + 3));
    EXPECT_EQ(below_menu, 0);

    auto contents = Shot("contents.png");
    auto followed = Shot("followed.png");
    auto using_help = Shot("using.png");
    ASSERT_TRUE(contents && followed && using_help);
    // Below the title bar and its clock: the followed topic stands at its
    // top, the focus on its first link that shows whole (here none: Back),
    // as when it is opened from the menu.
    auto below_title = [](const gfx::IndexedPicture& p) {
        return std::vector<uint8_t>(p.pixels.begin() + 20 * p.width, p.pixels.end());
    };
    EXPECT_NE(below_title(*followed), below_title(*contents)) << "Enter followed no link";
    EXPECT_EQ(below_title(*followed), below_title(*using_help));
}

} // namespace
