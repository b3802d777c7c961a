/*
 * Tests the menu conversions in both directions and the messages for refused input. A small source
 * is compiled and compared byte for byte, a MenuFile is sent through bytes and source and compared
 * with itself, and tables of bad inputs go through both readers.
 */
#include "tools/formats/menu_file.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

// The index comments are optional: "Exit" and "Help" carry none, so their positions go unchecked.
constexpr const char* kSmall = R"(menu "File"   # 0
  item "Open"  # 0
  separator    # 1
  item "Exit"
menu "Help"
)";

TEST(MenuFile, CompilesToCountsAndSemicolonEndedTexts) {
    auto m = ParseMenuSource(kSmall, "k.mnu");
    ASSERT_TRUE(m) << m.error;
    // The length is given because the zero bytes would end a plain C string. It adds up as 2 + 10
    // + 2 + 12 + 2 = 28. The literals are split after the escapes, since the F of "File" would
    // otherwise be read as another hex digit of \x00.
    std::string expected("\x02\x00"
                         "File;Help;"
                         "\x03\x00"
                         "Open;-;Exit;"
                         "\x00\x00",
                         28);
    std::vector<uint8_t> bytes = MenuBytes(*m.value);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(MenuFile, RoundTripsThroughBytesAndSource) {
    // Covers a real separator, a dashed item that must stay an item, quotes that need escaping,
    // and a menu without items.
    MenuFile m{{{"File", {"New", "-", "-----", "Exit \"now\""}}, {"Options", {}}}};
    auto back = ReadMenuBytes(MenuBytes(m), "K.MNU");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, m);
    auto again = ParseMenuSource(MenuSource(m), "k.mnu");
    ASSERT_TRUE(again) << again.error << "\n" << MenuSource(m);
    EXPECT_EQ(*again.value, m);
}

TEST(MenuFile, RefusesMalformedSources) {
    struct Case {
        std::string source;
        std::string message;
    };
    // Titles of one letter take 3 cells each, so 16 menus use only 48 of the 80 and the limit on
    // the number of menus is met first.
    std::string seventeen;
    for (int i = 0; i < 17; ++i) {
        seventeen += "menu \"M\"\n";
    }
    // Nine menus stay below the limit of 16, so it is the width of the bar that fails: 9 * 10 = 90
    // cells.
    std::string long_bar;
    for (int i = 0; i < 9; ++i) {
        long_bar += "menu \"Settings\"\n";
    }
    const std::vector<Case> cases = {
        {"", "k.mnu:1: no menu"},
        {"item \"Open\"\n", "k.mnu:1: an item before the first menu"},
        {"menu File\n", "k.mnu:1: menu needs one quoted text"},
        {"menu \"File\"\nitem \"a;b\"\n", "k.mnu:2: item text may not hold ';'"},
        {"menu \"File\"\nitem \"\"\n", "k.mnu:2: item text is empty"},
        {"menu \"File\"\nseparator \"x\"\n", "k.mnu:2: separator takes no text"},
        {"menu \"File\"\nline\n", "k.mnu:2: expected menu, item or separator"},
        {"menu \"File\" # 1\n", "k.mnu:1: the comment gives index 1 but this menu has index 0"},
        {"menu \"File\"\nitem \"A\"\nitem \"B\" # 0\n",
         "k.mnu:3: the comment gives index 0 but this item has index 1"},
        {"menu \"File\"\nitem \"" + std::string(49, 'x') + "\"\n", "k.mnu:2: item wider than 48"},
        {seventeen, "k.mnu:17: more than 16 menus"},
        {long_bar, "k.mnu:9: the menu titles no longer fit"},
    };
    for (const Case& c : cases) {
        auto m = ParseMenuSource(c.source, "k.mnu");
        EXPECT_FALSE(m) << c.source;
        // Compares only the start of the message, so a case may leave out its explanatory end.
        EXPECT_EQ(m.error.substr(0, c.message.size()), c.message) << c.source;
    }
}

TEST(MenuFile, ReaderRefusesCutAndOversizedFiles) {
    // Each string has an explicit length so that its zero bytes are kept. The last case declares a
    // menu with no items and then has one stray byte: 2 + 5 + 2 + 1 = 10.
    const std::vector<std::string> files = {
        std::string("\x01", 1),     // count cut short
        std::string("\x11\x00", 2), // 17 menus
        std::string("\x01\x00"
                    "File",
                    6), // title without ';'
        std::string("\x01\x00"
                    "File;\x21\x00",
                    8), // 33 items
        std::string("\x01\x00"
                    "File;\x01\x00"
                    "Open",
                    12),
        std::string("\x01\x00"
                    "File;\x00\x00"
                    "x",
                    10),
    };
    for (const std::string& f : files) {
        std::vector<uint8_t> bytes(f.begin(), f.end());
        // Only the refusal is tested here, not which message comes with it.
        EXPECT_FALSE(ReadMenuBytes(bytes, "K.MNU")) << f;
    }
}

} // namespace
} // namespace formats
