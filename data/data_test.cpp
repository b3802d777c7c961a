// Checks the compiled data files on the distribution disk against what the
// programs expect of them: controls at the indices the dialogs address,
// keyboard keys on the right buttons, legible colour schemes.

#include "desktop/commands.h"
#include "tools/formats/formats.h"
#include "tools/formats/image_files.h"
#include "tools/formats/menu_file.h"
#include "tools/formats/palette_file.h"
#include "tools/formats/window_file.h"
#include "tools/formats/word_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using formats::ControlRecord;
using formats::WindowFile;

// Falls back to "disk" under the current directory when the variable is not set.
std::string DiskDirectory() {
    const char* disk = std::getenv("KARVEL_DISK_DIR");
    return disk != nullptr ? disk : "disk";
}

// A missing file is recorded as a failure but still returns an empty vector, since a fatal
// assertion cannot be used in a function that returns a value. The caller goes on and must cope
// with no bytes.
std::vector<uint8_t> DiskFile(const std::string& name) {
    std::ifstream in(DiskDirectory() + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is not on the disk";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An unreadable window comes back as a default WindowFile after the failure is recorded, so
// callers check the number of controls before they index them.
WindowFile DiskWindow(const std::string& name) {
    auto w = formats::ReadWindowBytes(DiskFile(name), name);
    EXPECT_TRUE(w) << w.error;
    return w ? *w.value : WindowFile{};
}

constexpr int kButton = 0, kField = 2, kList = 3, kVScroll = 4, kLabel = 8, kGroupBox = 9;
constexpr int kPassive = -1; // a label or a group box
constexpr int kAny = -2;
constexpr uint8_t kEnter = 13, kEsc = 27;

// What one control must be. The exit flag is compared both ways, so leaving it out demands a
// control without it. The keys are a minimum: further keys on the control are not reported.
struct Expected {
    int type;
    bool exit = false;
    std::vector<uint8_t> keys = {};
};

// The key may stand in any of the three slots; their order does not matter.
bool HasKey(const ControlRecord& c, uint8_t key) {
    return c.keys[0] == key || c.keys[1] == key || c.keys[2] == key;
}

TEST(DiskData, StandardWindowsHoldTheControlsAtTheirIndices) {
    // Where a window has separate buttons, Enter belongs to the first and Esc to the cancelling
    // one. The message boxes with a single button need both keys on it.
    const Expected ok{kButton, false, {kEnter}};
    const Expected cancel{kButton, false, {kEsc}};
    const Expected arrow{kButton, true};
    // The position in each list is the control's index in the window file, so inserting a control
    // before another shifts all that follow and fails here.
    const std::vector<std::pair<std::string, std::vector<Expected>>> windows = {
        {"MESSAGE.WIN", {{kButton, false, {kEnter, kEsc}}}},
        {"MESSAGE2.WIN", {{kButton, false, {kEnter, kEsc}}}},
        {"MESSAGE0.WIN", {{kButton, false, {kEnter, kEsc}}}},
        {"YES-NO.WIN", {ok, cancel}},
        {"YN-CNCL.WIN", {ok, {kButton}, cancel}},
        {"GET-INFO.WIN", {ok, cancel, {kField}}},
        {"FILE.WIN", {ok, cancel, {kList, true}, {kVScroll}, arrow, arrow}},
        {"FILE2.WIN",
         {ok,
          cancel,
          {kPassive},
          {kPassive},
          arrow,
          arrow,
          {kField},
          {kButton},
          {kLabel},
          arrow,
          arrow,
          {kList, true},
          {kList, true},
          {kVScroll},
          {kVScroll}}},
    };
    for (const auto& [name, expected] : windows) {
        WindowFile w = DiskWindow(name);
        // Stops before an index could run past the controls. A window may hold more controls than
        // are listed; the extra ones at the end are not checked.
        ASSERT_GE(w.controls.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) {
            const ControlRecord& c = w.controls[i];
            if (expected[i].type == kAny) {
                continue;
            }
            // Either passive type will do here, while an entry of {kLabel} insists on a label.
            if (expected[i].type == kPassive) {
                EXPECT_TRUE(c.type == kLabel || c.type == kGroupBox) << name << " control " << i;
            } else {
                EXPECT_EQ(c.type, expected[i].type) << name << " control " << i;
            }
            EXPECT_EQ(c.exit != 0, expected[i].exit) << name << " control " << i;
            for (uint8_t key : expected[i].keys) {
                EXPECT_TRUE(HasKey(c, key))
                    << name << " control " << i << " lacks key " << int(key);
            }
        }
    }
}

// The lines of a message box are written centred on the window, 12 pixels
// apart, from a first line that lies `offset` pixels above the centre row;
// they must clear the title bar and end above the buttons.
TEST(DiskData, MessageLinesFitBetweenTitleAndButtons) {
    struct Box {
        std::string name;
        int lines, offset_titled, offset_untitled;
    };
    const std::vector<Box> boxes = {
        {"MESSAGE.WIN", 4, 20, 35}, {"MESSAGE2.WIN", 6, 60, 75}, {"MESSAGE0.WIN", 4, 35, 35},
        {"YES-NO.WIN", 4, 20, 35},  {"YN-CNCL.WIN", 4, 20, 35},
    };
    for (const Box& box : boxes) {
        WindowFile w = DiskWindow(box.name);
        ASSERT_FALSE(w.controls.empty()) << box.name;
        int centre = (w.y1 + w.y2) / 2;
        // Takes control 0 as the button row, which holds for these windows because the test above
        // requires a button at index 0 in each of them.
        int buttons_top = w.controls[0].y1;
        // Each box is measured twice, once with the line offset used under a title and once with
        // the one used without.
        for (int offset : {box.offset_titled, box.offset_untitled}) {
            // A line reaches 4 pixels above and below its row. For MESSAGE.WIN with a title,
            // offset 20 and 4 lines give a top at centre - 24 and a bottom at centre - 20 + 36 + 4
            // = centre + 20.
            int first_top = centre - offset - 4;
            int last_bottom = centre - offset + 12 * (box.lines - 1) + 4;
            // A title needs 20 pixels below the window's top edge, an untitled box 3. MESSAGE0.WIN
            // has 35 for both offsets, so both passes match the titled one and hold it to 20.
            EXPECT_GE(first_top, w.y1 + (offset == box.offset_titled ? 20 : 3)) << box.name;
            EXPECT_LT(last_bottom, buttons_top) << box.name;
        }
    }
}

// Red, green and blue levels of the system palette.
constexpr std::array<std::array<int, 3>, 16> kPalette = {{
    {0, 0, 0},
    {0, 0, 34},
    {0, 44, 0},
    {0, 42, 44},
    {44, 0, 0},
    {44, 0, 44},
    {48, 48, 0},
    {48, 48, 48},
    {36, 36, 36},
    {0, 0, 63},
    {0, 63, 0},
    {0, 63, 63},
    {63, 0, 0},
    {63, 0, 63},
    {63, 63, 0},
    {63, 63, 63},
}};

// Weighted sum of the levels. The weights add up to 1, so the result runs from 0 for black to 63
// for white; pure red gives 0.3 * 63 = 18.9. The mask keeps the index inside the table for any
// colour value.
double Brightness(int colour) {
    const auto& c = kPalette[static_cast<size_t>(colour & 15)];
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// A fixed list: a scheme added to the disk gets the legibility checks only when its name is added
// here, though the round trip test picks it up by its extension.
const std::vector<std::string> kSchemes = {
    "BLUE-YEL.CLR", "BLUE2-3D.CLR", "BLUE3-3D.CLR", "BLUE4-3D.CLR", "CYAN-3D.CLR",  "DEFAULT.CLR",
    "GRAY.CLR",     "GRAY-3D.CLR",  "GRAY2-3D.CLR", "GRAY3-3D.CLR", "GRAYSCAL.CLR", "MONO.CLR",
    "PURP1-3D.CLR", "PURP2-3D.CLR", "RED-3D.CLR",   "WHITE.CLR",    "WHITE2.CLR",   "WHITE3.CLR",
};

TEST(DiskData, SchemesAreLegibleAndNamedForTheirStyle) {
    // Text colour word, background colour word.
    const std::vector<std::pair<size_t, size_t>> pairs = {
        {1, 0}, {2, 3}, {8, 5}, {10, 9}, {16, 13}, {18, 17}, {22, 21}, {26, 25}, {26, 29},
    };
    for (const std::string& name : kSchemes) {
        std::vector<uint8_t> bytes = DiskFile(name);
        // 62 bytes are 31 words: 30 colours and the style flag in word 30. The check must be
        // fatal, because the reads below go up to byte 61.
        ASSERT_EQ(bytes.size(), 62u) << name;
        // Words are stored low byte first, so word 30 comes from bytes 60 and 61.
        auto word = [&](size_t i) {
            return static_cast<int>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
        };
        // The file name decides which flag is expected: BLUE2-3D.CLR must hold 1, BLUE-YEL.CLR
        // must hold 0.
        bool three_d = name.find("-3D") != std::string::npos;
        EXPECT_EQ(word(30), three_d ? 1 : 0) << name;
        for (size_t i = 0; i < 30; ++i) {
            EXPECT_LE(word(i), 15) << name << " word " << i;
            // The monochrome scheme may use black and white alone, entries 0 and 15 of the
            // palette.
            if (name == "MONO.CLR") {
                EXPECT_TRUE(word(i) == 0 || word(i) == 15) << name << " word " << i;
            }
        }
        for (auto [text, back] : pairs) {
            // Two colours cannot set a percentage off both parts of the bar,
            // and the toolkit's own colours are what they are.
            if ((name == "MONO.CLR" || name == "DEFAULT.CLR") && text == 26 && back == 29) {
                // Just this pair is passed over; the same text word 26 is still compared with word
                // 25 in both schemes.
                continue;
            }
            // The absolute difference lets light on dark and dark on light count alike. White on
            // entry 9 gives 63 - 6.93 = 56.07 and passes; entry 12 on black gives 18.9 and falls
            // just short.
            double contrast = std::fabs(Brightness(word(text)) - Brightness(word(back)));
            EXPECT_GE(contrast, 20.0) << name << ": word " << text << " on word " << back;
        }
    }
}

// The positions of the desktop's command table: (menu, item) pairs that run
// a command. Every other position of a menu must be a separator.
TEST(DiskData, MenuItemsStandAtTheCommandPositions) {
    // One list for each menu, in menu order. The first one puts commands at 0, 1, 2, 4 and 6,
    // which leaves 3 and 5 to be separators.
    const std::vector<std::vector<int>> commands = {
        {0, 1, 2, 4, 6},    {0, 1, 3, 4, 5, 6, 8, 9, 11, 12}, {0, 1, 3, 4, 6, 8, 9, 11, 12}, {0, 1},
        {0, 1, 3, 4, 5, 7},
    };
    auto menus = formats::ReadMenuBytes(DiskFile("KARVEL.MNU"), "KARVEL.MNU");
    ASSERT_TRUE(menus) << menus.error;
    // The loop indexes both lists with the same number, so a different count of menus has to stop
    // the test here.
    ASSERT_EQ(menus.value->menus.size(), commands.size());
    for (size_t m = 0; m < commands.size(); ++m) {
        const std::vector<std::string>& items = menus.value->menus[m].items;
        // The last command position fixes the length: a first menu ending at 6 must have 7 items.
        // A trailing separator or an extra item therefore fails.
        ASSERT_EQ(items.size(), static_cast<size_t>(commands[m].back() + 1)) << "menu " << m;
        for (size_t i = 0; i < items.size(); ++i) {
            bool command = std::find(commands[m].begin(), commands[m].end(), static_cast<int>(i)) !=
                           commands[m].end();
            // A leading '-' marks a separator, and the comparison works both ways: a command in a
            // separator's place fails as well as the reverse. An empty item reads as a zero
            // character and so counts as a command.
            EXPECT_EQ(items[i][0] != '-', command)
                << "menu " << m << " item " << i << " " << items[i];
        }
    }
}

// The named places where the dialogs join the menu hold those dialogs' items.
TEST(DiskData, TheNamedCommandPlacesHoldTheirItems) {
    using namespace desktop;
    // The texts are compared exactly, dots included, so rewording an item in the menu file means
    // changing it here too.
    const std::pair<MenuPosition, const char*> named[] = {
        {kRunProgramItem, "Run Program..."},
        {kDesktopPatternItem, "Desktop Pattern..."},
        {kIconTextColourItem, "Icon Text Color..."},
        {kSelectedTextColourItem, "Selected Text Color..."},
        {kSelectionPatternItem, "Selection Pattern..."},
        {kTitleTextColourItem, "Title Text Color..."},
        {kTitlePatternItem, "Title Pattern..."},
        {kSetTimeItem, "Set Time..."},
        {kSetDateItem, "Set Date..."},
        {kSnapIconsItem, "Snap Icons..."},
        {kScreenSaverItem, "Screen Saver..."},
        {kMouseSpeedItem, "Mouse Speed..."},
        {kColourSchemeItem, "Color Scheme..."},
        {kIconEditorItem, "Icon Editor..."},
        {kAssociationsItem, "Associations..."},
        {kUsingHelpItem, "Using Help"},
        {kHelpContentsItem, "Contents"},
        {kHelpDesktopItem, "The Desktop"},
        {kHelpIconsItem, "Icons and Groups"},
        {kHelpSettingsItem, "Settings"},
        {kAboutItem, "About Karvel..."},
    };
    auto menus = formats::ReadMenuBytes(DiskFile("KARVEL.MNU"), "KARVEL.MNU");
    ASSERT_TRUE(menus) << menus.error;
    for (const auto& [at, item] : named) {
        // These checks guard the indexing below. A negative position turns into a huge unsigned
        // number in the cast and fails as well.
        ASSERT_LT(static_cast<size_t>(at.menu), menus.value->menus.size()) << item;
        const std::vector<std::string>& items =
            menus.value->menus[static_cast<size_t>(at.menu)].items;
        ASSERT_LT(static_cast<size_t>(at.item), items.size()) << item;
        EXPECT_EQ(items[static_cast<size_t>(at.item)], item);
    }
}

TEST(DiskData, ShippedSettingsNameFilesOfTheDisk) {
    std::vector<uint8_t> bytes = DiskFile("KARVEL.INI");
    std::string ini(bytes.begin(), bytes.end());
    EXPECT_EQ(ini.substr(0, 10), "[SYSTEM]\r\n");
    // The line breaks on both sides make the search match a whole line, so a longer name or
    // another number after it would not pass.
    EXPECT_NE(ini.find("\r\nScreenSaver DRIFTER.EXE 5\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nColorScheme blue-yel.clr\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\n[GROUPLEVEL]\r\nKVMAIN.GRP\r\n*\r\n"), std::string::npos);
    // The settings name the scheme in lower case while the disk holds it in upper case, so the
    // file is looked up here under its disk name.
    EXPECT_EQ(DiskFile("BLUE-YEL.CLR").size(), 62u);

    // Size 60, step 2 and aspect 480 (0x01E0), the rest zero: the same bytes the host test expects
    // from a run that found no settings file and had no setting changed.
    std::vector<uint8_t> clock = {0, 0, 0, 0, 60, 0, 2, 0, 0xE0, 0x01, 0, 0};
    EXPECT_EQ(DiskFile("DRIFTER.INI"), clock);
}

// Every compiled file of the disk turns back into a source that compiles to
// the same bytes.
TEST(DiskData, EveryDataFileRoundTripsThroughItsSource) {
    // The lookup is case-sensitive, so a file with a lower-case extension would be passed over
    // without a failure.
    const std::map<std::string, std::string> by_extension = {
        {".WIN", "window"},  {".MNU", "menu"},    {".CLR", "scheme"}, {".ICN", "icon"},
        {".PAL", "palette"}, {".TCI", "picture"}, {".GRP", "text"},   {".PGM", "text"},
        {".DOC", "text"},    {".BAT", "text"},
    };
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DiskDirectory())) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        // The two .INI files have different formats, so they are told apart by their full names
        // before the extension is considered.
        std::string format = name == "KARVEL.INI"         ? "settings"
                             : name == "DRIFTER.INI"      ? "clock-settings"
                             : by_extension.contains(ext) ? by_extension.at(ext)
                                                          : "";
        // Files without a listed format, such as programs and fonts, are not part of the round
        // trip.
        if (format.empty()) {
            continue;
        }
        const formats::Format* f = formats::FindFormat(format);
        ASSERT_NE(f, nullptr) << format;
        std::vector<uint8_t> bytes = DiskFile(name);
        auto source = f->decompile(bytes, name);
        ASSERT_TRUE(source) << source.error;
        auto again = f->compile(*source.value, name + ".txt");
        ASSERT_TRUE(again) << again.error;
        // Comparing bytes catches anything the source form drops, even where both conversions
        // report success.
        EXPECT_EQ(*again.value, bytes) << name;
        ++checked;
    }
    // Without this a directory holding no recognised file would pass with nothing tested.
    EXPECT_GT(checked, 0);
}

// Groups and items name their icons, items and sub-groups; all of them must
// be on the disk for the first desktop to show whole.
TEST(DiskData, GroupsAndItemsNameFilesOfTheDisk) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DiskDirectory())) {
        names.push_back(entry.path().filename().string());
    }
    // The word is a copy, so it can be raised to upper case for the lookup. The names on the disk
    // are compared as they stand and must be upper case to match.
    auto on_disk = [&](std::string word) {
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return std::find(names.begin(), names.end(), word) != names.end();
    };
    for (const std::string& name : names) {
        bool group = name.ends_with(".GRP"), item = name.ends_with(".PGM");
        if (!group && !item) {
            continue;
        }
        std::vector<uint8_t> bytes = DiskFile(name);
        std::string text(bytes.begin(), bytes.end());
        size_t line_start = 0;
        // Lines count from 1, which the test for an item's second line relies on.
        for (int line = 1; line_start < text.size(); ++line) {
            // At a last line without a line break, end is npos: substr then takes the rest of the
            // text, and line_start moves to the text's size and ends the loop. Otherwise the next
            // line starts after both break characters, so a break at 10 continues at 12.
            size_t end = text.find("\r\n", line_start);
            std::string row = text.substr(line_start, end - line_start);
            line_start = end == std::string::npos ? text.size() : end + 2;
            // Takes the row up to its first blank, or all of it when there is none.
            std::string word = row.substr(0, row.find(' '));
            std::string upper = word;
            for (char& c : upper) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            bool names_file =
                upper.ends_with(".ICN") || upper.ends_with(".PGM") || upper.ends_with(".GRP");
            // In a group, a line counts when its first word ends in one of the three extensions.
            // In an item the second line must name a file whatever its extension, so an empty
            // second line fails.
            if ((group && names_file) || (item && line == 2)) {
                EXPECT_TRUE(on_disk(word)) << name << " line " << line << " names " << word;
            }
        }
    }
}

// The welcome picture is drawn at (25, 28) from the welcome window's corner
// and must lie inside its frame.
TEST(DiskData, WelcomePictureFitsItsWindow) {
    WindowFile w = DiskWindow("KARVEL.WIN");
    auto picture = formats::ReadPictureBytes(DiskFile("ARVEL.TCI"), "ARVEL.TCI");
    ASSERT_TRUE(picture) << picture.error;
    // Subtracting 1 gives the picture's last column. With a window from 100 to 400 that column may
    // be at most 397, so the picture may be up to 273 pixels wide.
    EXPECT_LE(w.x1 + 25 + picture.value->width - 1, w.x2 - 3);
    EXPECT_LE(w.y1 + 28 + picture.value->height - 1, w.y2 - 3);
    auto palette = formats::ReadPaletteBytes(DiskFile("SEAARVEL.PAL"), "SEAARVEL.PAL");
    ASSERT_TRUE(palette) << palette.error;
    // Entries 0 and 15 keep the file's levels for the rest of the installation.
    EXPECT_EQ(palette.value->levels[0], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(palette.value->levels[15], (std::array<int, 3>{63, 63, 63}));
}

// The help file names things with the menus' words ("Color", not
// "Colour"), and the printer file where the host really keeps it.
TEST(DiskData, TheHelpFileSpeaksTheMenusWordsAndNamesThePrinterFolder) {
    std::vector<uint8_t> bytes = DiskFile("HELP1.DOC");
    std::string help(bytes.begin(), bytes.end());
    // The lower-case copy lets one search catch the spelling in any mixture of cases. The searches
    // in the original text below depend on case.
    std::string lower = help;
    // Taking each character as unsigned matters for bytes above 127: passing a negative value to
    // tolower is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(lower.find("colour"), std::string::npos);
    EXPECT_NE(help.find("Colors and color schemes"), std::string::npos);
    EXPECT_NE(help.find("$XDG_DATA_HOME"), std::string::npos);
    // This is the usual place under the home directory when XDG_DATA_HOME is not set, so the help
    // has to mention both.
    EXPECT_NE(help.find(".local/share/karvel"), std::string::npos);
}

} // namespace
