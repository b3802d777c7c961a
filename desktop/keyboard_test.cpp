// The desktop from the keyboard: the icon field's keys and the menu bar's.

#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/icon_keys.h"
#include "desktop/menu_bar.h"
#include "desktop/menu_draw.h"
#include "desktop/menu_keys.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/session.h"

#include <gtest/gtest.h>
#include <vector>

namespace desktop {
namespace {

using D = Direction;

TEST(IconKeys, NearestInDirectionPrefersTheConeAndTheEarlierOfTies) {
    //   0 (100,100)   1 (200,100)   2 (300,100)
    //   3 (100,200)   4 (200,200)   5 (200,210)
    //                               6 (140,400)
    std::vector<Point> c = {{100, 100}, {200, 100}, {300, 100}, {100, 200},
                            {200, 200}, {200, 210}, {140, 400}};
    struct Case {
        int from;
        Direction d;
        int expected;
    } cases[] = {
        {0, D::Right, 1},
        {1, D::Right, 2},
        {2, D::Right, -1},
        {1, D::Left, 0},
        {0, D::Down, 3},  // 3 straight below beats 4 on the diagonal
        {1, D::Down, 4},  // 4 and 5 both below: the nearer
        {3, D::Right, 4}, // 4 and 5 tie on along; 4 is nearer across
        {4, D::Up, 1},
        {3, D::Up, 0},
        {2, D::Down, 4}, // none within the cone: the nearest on
                         // that side
        {6, D::Up, 5},
        {6, D::Right, 5},
        {6, D::Down, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(NearestInDirection(c, k.from, k.d), k.expected)
            << "from " << k.from << " direction " << static_cast<int>(k.d);
    // Two at exactly the same distance: the earlier entry.
    std::vector<Point> tie = {{0, 0}, {50, -10}, {50, 10}};
    EXPECT_EQ(NearestInDirection(tie, 0, D::Right), 1);
}

TEST(IconKeys, LabelMatchWrapsAndIgnoresCase) {
    std::vector<std::string_view> labels = {"Calculator", "clock", "DOS Prompt", "Calendar"};
    EXPECT_EQ(NextLabelMatch(labels, -1, "c", false), 0);
    EXPECT_EQ(NextLabelMatch(labels, 0, "c", false), 1);
    EXPECT_EQ(NextLabelMatch(labels, 1, "C", false), 3);
    EXPECT_EQ(NextLabelMatch(labels, 3, "c", false), 0); // wraps
    EXPECT_EQ(NextLabelMatch(labels, 0, "ca", true), 0); // a longer prefix stays
    EXPECT_EQ(NextLabelMatch(labels, 0, "cale", true), 3);
    EXPECT_EQ(NextLabelMatch(labels, 0, "x", false), -1);
}

class FieldKeys : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        Desk().field.FieldTop = 35;
        Write("CALC.PGM", "Calculator\nCALC.ICN\n319 239\nC:\\KARVEL\\CALC.EXE\n");
        Write("CLOCK.PGM", "Clock\nCLOCK.ICN\n319 239\nC:\\KARVEL\\DRIFTER.EXE\n");
        Write("DOS.PGM", "DOS Prompt\nDOS.ICN\n319 239\nCOMMAND\n");
        Write("KVMAIN.GRP", "[PROGRAMS]\nCALC.PGM 100 100\nCLOCK.PGM 200 100\nDOS.PGM 100 200\n*\n"
                            "[GROUPS]\nGAMES.GRP 200 200\n*\n*END*\n");
        Write("GAMES.GRP", "Games\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n\n"
                           "[PROGRAMS]\nCALC.PGM 200 60\n*\n\n[GROUPS]\n*\n\n*END*\n");
        Enter(0, "KVMAIN.GRP");
        IconKeysReset();
    }
    void Enter(int level, const char* file) {
        GroupClear();
        Desk().path.GroupLevel = level;
        Desk().path.GroupStack[level] = file;
        GroupLoad(file);
    }
    int Selected() const { return Desk().group.SelectedEntry; }
    static constexpr int kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;
};

TEST_F(FieldKeys, ArrowsHomeEndAndEscMoveTheSelectionAsAClickDraws) {
    ASSERT_EQ(Desk().group.EntryCount(), 4);
    EXPECT_TRUE(IconFieldKey(0, kRight));
    EXPECT_EQ(Selected(), 0); // none selected: the first
    const DesktopIcon& first = *Desk().group.entries[0].icon;
    int label_y = first.y + kIconSize + 4, x = first.labelLeft + 1;
    IconFieldKey(0, kRight);
    EXPECT_EQ(Selected(), 1);
    IconFieldKey(0, kDown);
    EXPECT_EQ(Selected(), 3);
    IconFieldKey(0, kLeft);
    EXPECT_EQ(Selected(), 2);
    IconFieldKey(0, 0x47); // Home
    EXPECT_EQ(Selected(), 0);
    int highlighted = Pixel(x, label_y);
    IconFieldKey(0, 0x4F); // End
    EXPECT_EQ(Selected(), 3);
    EXPECT_NE(Pixel(x, label_y), highlighted) << "the first icon's highlight was not removed";
    GroupSelect(0); // as a click selects
    EXPECT_EQ(Pixel(x, label_y), highlighted);
    IconFieldKey(27, 0);
    EXPECT_EQ(Selected(), -1);
}

TEST_F(FieldKeys, TypedLettersFindLabelsAndAPauseStartsAfresh) {
    IconFieldKey('c', 0);
    EXPECT_EQ(Selected(), 0); // Calculator
    IconFieldKey('l', 0);
    EXPECT_EQ(Selected(), 1); // "cl": Clock
    machine::delay(1500);
    IconFieldKey('c', 0);
    EXPECT_EQ(Selected(), 0); // a fresh "c" after Clock wraps to Calculator
    IconFieldKey('c', 0);
    EXPECT_EQ(Selected(), 1); // "cc" matches nothing: the same letter steps on
    IconFieldKey('z', 0);
    EXPECT_EQ(Selected(), 1); // no match keeps the selection
}

TEST_F(FieldKeys, BackspaceGoesBackOnlyFromANestedGroup) {
    IconFieldKey(8, 0);
    EXPECT_EQ(Desk().path.GroupLevel, 0);
    EXPECT_EQ(Desk().group.EntryCount(), 4);
    Desk().path.GroupStack[1] = "GAMES.GRP";
    Desk().path.GroupLevel = 1;
    GroupClear();
    GroupLoad("GAMES.GRP");
    ASSERT_EQ(Desk().group.entries[0].kind, KindBack);
    IconFieldKey(8, 0);
    EXPECT_EQ(Desk().path.GroupLevel, 0);
    EXPECT_EQ(Desk().group.EntryCount(), 4);
}

int delete_calls = 0;
void CountDelete() {
    ++delete_calls;
}

TEST_F(FieldKeys, DeleteRunsTheMenusDeleteOnlyWithASelection) {
    CommandFn saved = CommandAt(0, 2);
    CommandInstall(0, 2, CountDelete);
    delete_calls = 0;
    IconFieldKey(0, 0x53);
    EXPECT_EQ(delete_calls, 0);
    IconFieldKey(0, 0x47);
    IconFieldKey(0, 0x53);
    EXPECT_EQ(delete_calls, 1);
    CommandInstall(0, 2, saved);
}

int run_calls = 0;
void CountRun() {
    ++run_calls;
}

class MenuKeys : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        ASSERT_NO_FATAL_FAILURE(CopyDisk({"KARVEL.MNU"}));
        ASSERT_EQ(MenuLoad("KARVEL.MNU", 20), 1);
        Desk().group.SelectedEntry = -1;
        MenuMarksRefresh();
    }
    std::pair<int, int> Choose(std::string_view script, int menu = 0, bool open = false) {
        Script(script);
        int m = -1, i = -1;
        if (MenuKeyboard(menu, open, &m, &i) == 0)
            return {-1, -1};
        return {m, i};
    }
};

TEST_F(MenuKeys, ArrowsSkipSeparatorsAndGreyedItems) {
    // File: New, Open (greyed), Delete (greyed), -, Run Program, -, Exit.
    EXPECT_EQ(Choose("key ENTER\nkey DOWN\nkey ENTER"), std::make_pair(0, 4));
    // Down opens the menu, then New, Run Program, Exit and round to New.
    EXPECT_EQ(Choose("key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey ENTER"), std::make_pair(0, 0));
    EXPECT_EQ(Choose("key UP\nkey ENTER", 0, true), std::make_pair(0, 6));
    // Settings: hover, click, -, Save Changes, Snap, -, Saver, -, 12-Hour.
    EXPECT_EQ(Choose("key RIGHT\nkey RIGHT\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\n"
                     "key DOWN\nkey DOWN\nkey ENTER"),
              std::make_pair(2, 8));
    EXPECT_EQ(Choose("key LEFT\nkey ENTER\nkey ENTER"), std::make_pair(4, 0)); // wraps to Help
    // Right in an open menu opens the next one, on its first item that can
    // be chosen (Properties is greyed without a selection).
    EXPECT_EQ(Choose("key ENTER\nkey RIGHT\nkey ENTER", 0), std::make_pair(1, 1));
}

TEST_F(MenuKeys, EscClosesTheDropDownThenLeavesTheBarAndTheScreenIsAsBefore) {
    std::vector<int> before;
    for (int x = 0; x < 300; x += 3)
        for (int y = 20; y < 200; y += 3)
            before.push_back(Pixel(x, y));
    EXPECT_EQ(Choose("key ENTER\nkey DOWN\nkey ESC\nkey ESC"), std::make_pair(-1, -1));
    EXPECT_EQ(Choose("key F10"), std::make_pair(-1, -1));
    std::vector<int> after;
    for (int x = 0; x < 300; x += 3)
        for (int y = 20; y < 200; y += 3)
            after.push_back(Pixel(x, y));
    EXPECT_EQ(after, before);
}

TEST_F(MenuKeys, LetterKeysOpenTheirMenu) {
    EXPECT_EQ(AltLetter(0x1F), 'S');
    EXPECT_EQ(AltLetter(0x21), 'F');
    EXPECT_EQ(AltLetter(0x3B), 0); // F1
    EXPECT_EQ(MenuWithLetter('t'), 3);
    EXPECT_EQ(Choose("key h\nkey ENTER"), std::make_pair(4, 0));
}

// In an open menu a letter that one item starts chooses it; one that several
// start walks them (Enter chooses); Alt+letter opens another menu; Alt+F4 is
// File > Exit from the bar or a menu.
TEST_F(MenuKeys, LettersChooseItemsAndAltF4IsExit) {
    EXPECT_EQ(Choose("key e", 0, true), std::make_pair(0, 6));
    // Desktop: Title (1), Title Text Color (8), Title Pattern (9), round again.
    EXPECT_EQ(Choose("key t\nkey t\nkey ENTER", 1, true), std::make_pair(1, 8));
    EXPECT_EQ(Choose("key T\nkey t\nkey t\nkey t\nkey ENTER", 1, true), std::make_pair(1, 1));
    // Open and Delete are greyed without a selection: no item takes the o.
    EXPECT_EQ(Choose("key o\nkey DOWN\nkey ENTER", 0, true), std::make_pair(0, 4));
    EXPECT_EQ(Choose("shift ALT down\nkey h\nshift ALT up\nkey c", 0, true), std::make_pair(4, 1));
    EXPECT_EQ(Choose("shift ALT down\nkey F4\nshift ALT up", 2, true), std::make_pair(0, 6));
    EXPECT_EQ(Choose("key RIGHT\nshift ALT down\nkey F4\nshift ALT up"), std::make_pair(0, 6));
}

// Each case is a run of polls (shift flags, whether a key came) ending with
// every key up; only Alt pressed and released alone is a tap.
TEST(AltTap, OnlyAltAloneIsATap) {
    constexpr int kAlt = 8, kCtrl = 4, kShift = 2;
    struct Poll {
        int flags;
        bool key;
    };
    struct Case {
        const char* name;
        std::vector<Poll> polls;
        bool tapped;
    };
    const Case cases[] = {
        {"Alt alone", {{kAlt, false}, {kAlt, false}}, true},
        {"Alt+F", {{kAlt, false}, {kAlt, true}}, false},
        {"Ctrl+Alt, Ctrl first", {{kCtrl, false}, {kCtrl | kAlt, false}, {kAlt, false}}, false},
        {"Ctrl+Alt, Alt first", {{kAlt, false}, {kCtrl | kAlt, false}, {kCtrl, false}}, false},
        {"Shift+Alt", {{kAlt, false}, {kShift | kAlt, false}}, false},
        {"Alt after a spoiled one", {{kAlt, true}, {0, false}, {kAlt, false}}, true},
    };
    for (const Case& c : cases) {
        AltTap tap;
        bool tapped = false;
        uint32_t presses = 0;
        for (Poll p : c.polls)
            tapped = tap.Update(p.flags, presses += p.key ? 1 : 0);
        tapped = tap.Update(0, presses) || tapped;
        EXPECT_EQ(tapped, c.tapped) << c.name;
    }
}

// Through the main loop: F10, Alt alone and Alt+letter run the command a
// click on the same item runs.
TEST_F(MenuKeys, TheMainLoopRunsTheSameCommandAsAClick) {
    CommandFn saved = CommandAt(0, 4);
    CommandInstall(0, 4, CountRun);
    run_calls = 0;
    auto passes = [](int n) {
        for (int i = 0; i < n && !Desk().ended; ++i)
            MainLoopPass();
    };
    Desk().settings.Time = 0;
    Script("key F10\nkey RIGHT\nkey RIGHT\nkey ENTER\nkey DOWN\nkey DOWN\nkey DOWN\n"
           "key DOWN\nkey DOWN\nkey ENTER");
    passes(50);
    EXPECT_EQ(Desk().settings.Time, 1) << "12-Hour Clock";
    Script("shift ALT down\nwait 100\nshift ALT up\nwait 100\nkey DOWN\nkey DOWN\nkey ENTER");
    passes(20);
    EXPECT_EQ(run_calls, 1) << "Alt alone, then Run Program";
    Script("shift ALT down\nkey f\nshift ALT up\nwait 100\nkey DOWN\nkey ENTER");
    passes(20);
    EXPECT_EQ(run_calls, 2) << "Alt+F, then Run Program";
    CommandInstall(0, 4, saved);
}

// Alt with a key the host keeps for itself (Alt+Enter, full screen) is a
// chord: the bar is not highlighted at its release. Alt+F4 in the main loop
// runs File > Exit.
TEST_F(MenuKeys, AltWithAHostKeyIsNoTapAndAltF4RunsExit) {
    CommandFn saved_run = CommandAt(0, 4), saved_exit = CommandAt(kExitMenu, kExitItem);
    CommandInstall(0, 4, CountRun);
    run_calls = 0;
    auto passes = [](int n) {
        for (int i = 0; i < n && !Desk().ended; ++i)
            MainLoopPass();
    };
    Script("shift ALT down\nwait 100");
    passes(20);
    machine::PostHostKey();
    Script("wait 50\nshift ALT up\nwait 100\nkey DOWN\nkey DOWN\nkey ENTER");
    passes(20);
    EXPECT_EQ(run_calls, 0) << "Alt+Enter highlighted the bar";
    CommandInstall(kExitMenu, kExitItem, CountRun);
    Script("shift ALT down\nkey F4\nshift ALT up\nwait 100");
    passes(20);
    EXPECT_EQ(run_calls, 1) << "Alt+F4 did not run Exit";
    CommandInstall(0, 4, saved_run);
    CommandInstall(kExitMenu, kExitItem, saved_exit);
}

// While Alt is held in the main loop the titles' first letters are
// underlined; at its release the bar is as it was.
TEST_F(MenuKeys, HoldingAltMarksTheTitlesLetters) {
    const MenuBar& m = Desk().menu;
    int middle = m.MenuTop + (m.MenuBottom - m.MenuTop) / 2;
    int file_x = MenuTitleLeft(0) + 8, help_x = MenuTitleLeft(4) + 8;
    auto bar = [&] {
        std::vector<int> px;
        for (int y = m.MenuTop; y <= m.MenuBottom; ++y)
            for (int x = 0; x < 640; ++x)
                px.push_back(Pixel(x, y));
        return px;
    };
    std::vector<int> before = bar();
    auto passes = [](int n) {
        for (int i = 0; i < n; ++i)
            MainLoopPass();
    };
    passes(5);
    EXPECT_EQ(Pixel(file_x + 3, middle + 5), m.MenuBack);
    Script("shift ALT down\nwait 200");
    passes(20);
    for (int x : {file_x, help_x}) {
        EXPECT_EQ(Pixel(x, middle + 5), m.MenuInk);
        EXPECT_EQ(Pixel(x + 6, middle + 5), m.MenuInk);
    }
    Script("shift ALT down\nkey PGDN\nshift ALT up\nwait 100");
    passes(20);
    EXPECT_EQ(Pixel(file_x + 3, middle + 5), m.MenuBack);
    EXPECT_EQ(bar(), before) << "the marks left something behind";
}

} // namespace
} // namespace desktop
