#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/menu_bar.h"
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>
#include <vector>

namespace desktop {
namespace {

std::string Word(int n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
}

// A menu file of the given menus, each a title and its items.
std::string MenuFileBytes(const std::vector<std::vector<std::string>>& menus) {
    std::string bytes = Word(static_cast<int>(menus.size()));
    for (const auto& m : menus)
        bytes += m[0] + ";";
    for (const auto& m : menus) {
        bytes += Word(static_cast<int>(m.size() - 1));
        for (size_t i = 1; i < m.size(); ++i)
            bytes += m[i] + ";";
    }
    return bytes;
}

TEST(MenuFile, MalformedFilesKeepWhatWasComplete) {
    machine::TestMachine machine;
    std::string whole = MenuFileBytes({{"File", "Open", "-", "Exit"}, {"Help", "About"}});
    machine.WriteFile("A.MNU", whole);
    MenuBar bar;
    ASSERT_TRUE(MenuFileRead("A.MNU", bar));
    EXPECT_EQ(bar.menuCount, 2);
    EXPECT_EQ(bar.itemCount[0], 3);
    EXPECT_EQ(bar.items[0][2], "Exit");
    EXPECT_EQ(bar.items[1][0], "About");

    machine.WriteFile("B.MNU", whole.substr(0, whole.size() - 3)); // ends inside "About"
    MenuBar cut;
    ASSERT_TRUE(MenuFileRead("B.MNU", cut));
    EXPECT_EQ(cut.itemCount[0], 3);
    EXPECT_EQ(cut.itemCount[1], 0);

    std::vector<std::vector<std::string>> many(18, {"T"});
    many[0].assign(40, "item");
    many[17] = {"Last", "x"};
    machine.WriteFile("C.MNU", MenuFileBytes(many) + std::string(200, 'z') + ";");
    MenuBar big;
    ASSERT_TRUE(MenuFileRead("C.MNU", big));
    EXPECT_EQ(big.menuCount, kMaxMenus);
    EXPECT_EQ(big.itemCount[0], kMaxItems);
    EXPECT_FALSE(MenuFileRead("NONE.MNU", big));
}

class Menus : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        machine.WriteFile("KARVEL/T.MNU", MenuFileBytes({{"File", "Open", "-", "Exit"},
                                                         {"Options", "One", "Two", "Three"}}));
        ASSERT_EQ(MenuLoad("T.MNU", 20), 1);
    }
    // Runs the script and one MenuPoll; the chosen (menu, item), or
    // (-1, -1) when nothing opened.
    std::pair<int, int> Poll(std::string_view script) {
        Script(script);
        int menu = -1, item = -1;
        if (MenuPoll(&menu, &item) == 0)
            return {-1, -1};
        return {menu, item};
    }
    // Row centre of item i: the box starts one line below the bar.
    static int Row(int i) { return 35 + 14 * i + 7; }
};

TEST_F(Menus, BarGeometryAndMissingFile) {
    EXPECT_EQ(Desk().menu.MenuBottom, 34);
    EXPECT_EQ(Pixel(300, 34), 0);  // the bar's bottom line
    EXPECT_EQ(Pixel(300, 25), 15); // its ground
    EXPECT_EQ(MenuLoad("NONE.MNU", 20), 0);
}

TEST_F(Menus, HoverOpensAndAClickChooses) {
    Desk().settings.MenuDrop = 1;
    EXPECT_EQ(Poll("move 10 25\nwait 100\nmove 20 " + std::to_string(Row(2)) +
                   "\nwait 100\npress\nwait 50\nrelease\n"),
              std::make_pair(0, 2));
    // Along the bar to the next title, which opens in its turn.
    EXPECT_EQ(Poll("move 10 25\nwait 100\nmove 60 25\nwait 100\nmove 60 " + std::to_string(Row(1)) +
                   "\nwait 100\npress\nwait 50\nrelease\n"),
              std::make_pair(1, 1));
}

TEST_F(Menus, NoChoiceBelowTheItemsOrBesideTheBox) {
    Desk().settings.MenuDrop = 1;
    EXPECT_EQ(Poll("move 10 25\nwait 100\nmove 20 " + std::to_string(Row(3)) +
                   "\nwait 100\npress\nwait 50\nrelease\n"),
              std::make_pair(0, -1));
    EXPECT_EQ(Poll("move 10 25\nwait 100\nmove 400 200\nwait 100\npress\nwait 50\nrelease\n"),
              std::make_pair(0, -1));
    EXPECT_EQ(Poll("move 500 25\nwait 100\n"), std::make_pair(-1, -1)); // right of the titles
}

TEST_F(Menus, PressModeOpensOnlyOnAPress) {
    Desk().settings.MenuDrop = 0;
    EXPECT_EQ(Poll("move 10 25\n"), std::make_pair(-1, -1));
    // Press on the title, drag to an item, release there.
    EXPECT_EQ(Poll("move 10 25\npress\nwait 50\nmove 20 " + std::to_string(Row(0)) +
                   "\nwait 50\nrelease\n"),
              std::make_pair(0, 0));
    // Press and release on the title; the next click chooses.
    EXPECT_EQ(Poll("move 10 25\npress\nwait 50\nrelease\nwait 50\nmove 20 " +
                   std::to_string(Row(2)) + "\nwait 50\npress\nwait 50\nrelease\n"),
              std::make_pair(0, 2));
}

TEST_F(Menus, GreyedItemIsStillReportedAndTheCommandGuardsItself) {
    Desk().settings.MenuDrop = 1;
    Desk().menu.enabled[1][0] = 0;
    EXPECT_EQ(Poll("move 60 25\nwait 100\nmove 60 " + std::to_string(Row(0)) +
                   "\nwait 100\npress\nwait 50\nrelease\n"),
              std::make_pair(1, 0));
}

TEST_F(Menus, DropDownDrawsSeparatorGreyAndTick) {
    MenuBar& m = Desk().menu;
    m.ticked[1][1] = 1;
    m.enabled[1][2] = 0;
    MenuDrawDrop(48, 35, 140, 35 + 14 * 3 + 1, 1);
    // The tick's first stroke starts at (x1 + 4, g - 4 - 3) with g the row's last line.
    int g = 35 - 1 + 2 * 14;
    EXPECT_EQ(Pixel(48 + 4, g - 7), 0);
    // A greyed row has every other pixel painted over in the ground, so no
    // two ink pixels stand side by side as they do in a normal row's text.
    auto ink_pairs = [this](int item) {
        int pairs = 0;
        for (int y = 35 + item * 14; y < 35 + (item + 1) * 14 - 1; ++y)
            for (int x = 49 + 15; x < 139; ++x)
                pairs += Pixel(x, y) == 0 && Pixel(x + 1, y) == 0;
        return pairs;
    };
    EXPECT_GT(ink_pairs(1), 0);
    EXPECT_EQ(ink_pairs(2), 0);
    MenuDrawDrop(0, 35, 80, 35 + 14 * 3 + 1, 0);
    EXPECT_EQ(Pixel(40, 35 - 1 + 2 * 14 - 7), 0); // the separator's line
}

TEST_F(Menus, MarksFollowTheState) {
    DesktopState& d = Desk();
    d.group.SelectedEntry = -1;
    d.settings.Time = 1;
    d.settings.SaverOff = 1;
    MenuMarksRefresh();
    EXPECT_EQ(d.menu.enabled[0][1], 0);
    EXPECT_EQ(d.menu.enabled[0][2], 0);
    EXPECT_EQ(d.menu.enabled[1][0], 0);
    EXPECT_EQ(d.menu.ticked[2][8], 1);
    EXPECT_EQ(d.menu.ticked[2][9], 0);
    EXPECT_EQ(d.menu.ticked[2][6], 0);
    EXPECT_EQ(d.menu.ticked[2][0], 1);
    EXPECT_EQ(d.menu.ticked[2][1], 0);
    CommandAt(0, 1)(); // Open with nothing selected does nothing
    EXPECT_EQ(end_calls, 0);
    d.group.SelectedEntry = 0;
    d.settings.MenuDrop = 0;
    CommandAt(2, 9)();
    MenuMarksRefresh();
    EXPECT_EQ(d.menu.enabled[0][1], 1);
    EXPECT_EQ(d.menu.ticked[2][8], 0);
    EXPECT_EQ(d.menu.ticked[2][9], 1);
    EXPECT_EQ(d.menu.ticked[2][1], 1);
}

TEST_F(Menus, TitleCommandTakesTheTypedTitle) {
    CopyDisk({"GET-INFO.WIN", "BLUE-YEL.CLR"});
    Script("type \"My own desk\"\nkey ENTER\n");
    CommandAt(1, 1)();
    EXPECT_EQ(Desk().settings.Title, "My own desk");
    Script("type \"Not this\"\nkey ESC\n");
    CommandAt(1, 1)();
    EXPECT_EQ(Desk().settings.Title, "My own desk");
}

TEST_F(Menus, SaveChangesToggleWritesAndLaterExitsLeaveTheFile) {
    CommandAt(2, 3)();
    std::string written = Read("KARVEL.INI");
    EXPECT_NE(written.find("SaveChanges 0\r\n"), std::string::npos);
    Desk().settings.Title = "Changed";
    SettingsWrite(0);
    EXPECT_EQ(Read("KARVEL.INI"), written);
    EXPECT_EQ(CommandAt(0, 3), nullptr); // a separator runs nothing
    EXPECT_EQ(CommandAt(0, 20), nullptr);
}

} // namespace
} // namespace desktop
