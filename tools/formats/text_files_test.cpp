/*
 * Tests the line end conversion, the settings layout check and its agreement with the desktop's
 * own settings reader and writer. One complete settings text serves as the common input: it must
 * compile and come back unchanged, and a table of small edits to it must each be refused at the
 * right line. The last test passes the same text through the records and expects the identical
 * text again.
 */
#include "platform/formats/settings_file.h"
#include "tools/formats/text_files.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formats {
namespace {

// Line numbers in the refusal cases count from the first string here, so adding or removing a line
// shifts the ones after it. The second blank after Title belongs to the value, and the odd
// capitals of IConHiliteBkgd are what the checker demands; one case below changes them to prove
// it.
const std::string kSettings = "[SYSTEM]\n"
                              "ScreenSaver DRIFTER.EXE 5\n"
                              "SaverOff 0\n"
                              "Title  My desk\n"
                              "SaveChanges 1\n"
                              "MenuDrop 1\n"
                              "Time 0\n"
                              "AutoSnap 0\n"
                              "IconSnap 1\n"
                              "MouseSpeed 20\n"
                              "ColorScheme blue-yel.clr\n"
                              "*\n"
                              "\n"
                              "[COLORS]\n"
                              "DeskTop 15 15 1\n"
                              "TitleBkgd 1 1 0\n"
                              "TitleText 15\n"
                              "IconText 0\n"
                              "IconHiliteText 15\n"
                              "IConHiliteBkgd 1 1 1\n"
                              "*\n"
                              "\n"
                              "[ASC_TABLE]\n"
                              ".TXT VIEW.EXE\n"
                              ".C   EDIT.EXE /w\n"
                              "*\n"
                              "\n"
                              "[GROUPLEVEL]\n"
                              "KVMAIN.GRP\n"
                              "GAMES.GRP\n"
                              "*\n"
                              "\n"
                              "*END*\n";

// Builds the expected bytes without calling CompileText, so the comparison does not test that
// function against itself.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

TEST(TextFiles, TextGetsCarriageReturnsAndLosesThemAgain) {
    // Mixes both kinds of line end, an empty line and a last line without one: the existing CR LF
    // must not be doubled, and no line end may be added after "last".
    auto bytes = CompileText("line one\r\nline two\n\nlast", "t.txt");
    ASSERT_TRUE(bytes) << bytes.error;
    EXPECT_EQ(std::string(bytes.value->begin(), bytes.value->end()),
              "line one\r\nline two\r\n\r\nlast");
    auto text = DecompileText(*bytes.value, "T.TXT");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text.value, "line one\nline two\n\nlast");
    EXPECT_EQ(CompileText("a\rb\n", "t.txt").error, "t.txt:1: a carriage return inside a line");
    std::string bare = "ok\r\nbare\n";
    EXPECT_EQ(DecompileText(std::vector<uint8_t>(bare.begin(), bare.end()), "T").error,
              "T:2: a line end without carriage return");
}

TEST(TextFiles, SettingsInTheWritersLayoutCompileToCrLf) {
    auto bytes = CompileSettings(kSettings, "k.ini");
    ASSERT_TRUE(bytes) << bytes.error;
    EXPECT_EQ(std::string(bytes.value->begin(), bytes.value->end()), Crlf(kSettings));
    auto text = DecompileSettings(*bytes.value, "K.INI");
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(*text.value, kSettings);
}

TEST(TextFiles, SettingsOutOfLayoutAreRefusedAtTheirLine) {
    struct Case {
        std::string from, to, message;
    };
    const std::vector<Case> cases = {
        {"SaverOff 0\n", "saveroff 0\n", "k.ini:3: expected the key 'SaverOff'"},
        {"SaverOff 0\n", "SaverOff  0\n", "k.ini:3: expected 0 or 1"},
        {"MouseSpeed 20\n", "MouseSpeed 020\n", "k.ini:10: expected a number 1 to 100"},
        {"ScreenSaver DRIFTER.EXE 5\n", "ScreenSaver 5\n", "k.ini:2: expected the saver command"},
        {"ColorScheme blue-yel.clr\n", "ColorScheme blue-yellow.clr\n",
         "k.ini:11: expected an 8.3"},
        {"DeskTop 15 15 1\n", "DeskTop 15 15 3\n",
         "k.ini:15: expected two colours 0 to 15 and a mix"},
        {"IConHiliteBkgd", "IconHiliteBkgd", "k.ini:20: expected the key 'IConHiliteBkgd'"},
        {"*\n\n[COLORS]", "*\n[COLORS]", "k.ini:13: expected ''"},
        {".C   EDIT", ".C  EDIT", "k.ini:25: expected an extension"},
        {".TXT VIEW", ".txt VIEW", "k.ini:24: the extension is upper case"},
        {"GAMES.GRP\n", "GAMES.GRP\nMORE GAMES.GRP\n", "k.ini:31: expected one group file name"},
        {"KVMAIN.GRP\nGAMES.GRP\n", "", "k.ini:29: the group path needs at least the top group"},
        {"*END*\n", "*END*", "k.ini:33: the last line has no line end"},
        {"*END*\n", "*END*\nmore\n", "k.ini:34: nothing may follow *END*"},
        {"*\n\n*END*\n", "*\n", "k.ini:32: the file ends early: expected ''"},
    };
    for (const Case& c : cases) {
        std::string text = kSettings;
        size_t at = text.find(c.from);
        // Stops the test when an edit no longer matches the text; otherwise replace would be
        // called with npos. Only the first match is changed, so `from` must be long enough to pick
        // the intended place, as "*" occurs several times.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        auto bytes = CompileSettings(text, "k.ini");
        EXPECT_FALSE(bytes) << c.to;
        // Cut to the length of the expected part, since several messages go on with limits or
        // further wording.
        EXPECT_EQ(bytes.error.substr(0, c.message.size()), c.message) << c.to;
    }
}

// The checker and the desktop's own reader and writer hold the one layout:
// what the desktop writes passes the checker, and a checked file is read
// back into records that write it again byte for byte.
TEST(TextFiles, SettingsTheDesktopWritesAreTheCheckersAndComeBack) {
    Settings settings;
    std::vector<Association> associations;
    GroupPath path;
    // Freshly made records must already pass, which includes a group path with at least one group,
    // as the checker refuses an empty one.
    EXPECT_EQ(CheckSettingsLayout(SettingsText(settings, associations, path), "new.ini"), "");
    // Fills the same three objects that were written out above, so what follows checks values from
    // kSettings and no longer the defaults.
    SettingsSeen seen = SettingsFromText(kSettings, settings, associations, path);
    EXPECT_TRUE(seen.mouse_speed && seen.colour_scheme && seen.desktop);
    EXPECT_EQ(settings.ScreenSaver, "DRIFTER.EXE");
    // Only one blank separates key and value, so the second one stays in the title.
    EXPECT_EQ(settings.Title, " My desk");
    ASSERT_EQ(associations.size(), 2u);
    // The extension keeps its filling blanks to four characters, which lets the writer put the
    // columns back as they were.
    EXPECT_EQ(associations[1].extension, ".C  ");
    EXPECT_EQ(associations[1].program, "EDIT.EXE /w");
    // Two group files are listed and the level is 1, so it counts from 0 at the top group.
    EXPECT_EQ(path.GroupLevel, 1);
    EXPECT_EQ(SettingsText(settings, associations, path), kSettings);
}

} // namespace
} // namespace formats
