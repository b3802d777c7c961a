/*
 * Checks the stored form of KARVEL.INI from both sides. The SettingsFile tests either parse a
 * given text and look at the records, or fill the records and look at the text that comes out;
 * some do both to show that nothing is lost on the way. The SettingsWriting tests go through
 * SettingsWrite and the desktop's own state to check when the file and its backup are written.
 * Files are placed and read through `machine` under KARVEL/, which the code under test sees as its
 * current directory.
 */
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/settings.h"
#include "platform/dos/dos.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Everything one parse fills in. It starts from the defaults, so a test needs to set only what it
// is about.
struct Parsed {
    Settings settings;
    std::vector<Association> associations;
    GroupPath path;
    SettingsSeen seen;
};

class SettingsFile : public DesktopTest {
protected:
    // The text (with "\n" line ends) stored with CR LF, as an editor or the
    // writer would leave it, then parsed.
    Parsed Parse(std::string_view text) {
        std::string bytes;
        // Line ends are expanded here so the tests can write plain "\n"; the "rt" mode below turns
        // them back when reading.
        for (char c : text)
            bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        machine.WriteFile("KARVEL/KARVEL.INI", bytes);
        Parsed p;
        dos::File* file = dos::fopen("KARVEL.INI", "rt");
        EXPECT_NE(file, nullptr);
        p.seen = SettingsParse(file, p.settings, p.associations, p.path);
        dos::fclose(file);
        return p;
    }
    // What the writer produces, as text-mode lines.
    std::string Format(const Parsed& p) {
        // A separate file name leaves a KARVEL.INI that the test has stored untouched.
        dos::File* file = dos::fopen("OUT.INI", "wt");
        SettingsFormat(file, p.settings, p.associations, p.path);
        dos::fclose(file);
        // These are the raw bytes, so the expected texts in the tests carry "\r\n".
        return machine.ReadFile("KARVEL/OUT.INI");
    }
};

// Compares the whole text, so the order of the keys, their spelling and the blank lines between
// sections are all fixed by it.
TEST_F(SettingsFile, WriterProducesTheStoredLayoutExactly) {
    Parsed p;
    // ".C  " and the separator make three blanks before the program in the expected text.
    p.associations = {{".TXT", "VIEW.EXE"}, {".C  ", "C:\\TC\\TC.EXE"}};
    p.path.GroupStack[1] = "GAMES.GRP";
    p.path.GroupLevel = 1;
    p.settings.ScreenSaver = "C:\\KARVEL\\DRIFTER.EXE";
    p.settings.Title = "My  Desk";
    // The idle time was left at its default of 5459 ticks, which is written as the 5 after the
    // saver's name.
    EXPECT_EQ(Format(p), "[SYSTEM]\r\n"
                         "ScreenSaver C:\\KARVEL\\DRIFTER.EXE 5\r\n"
                         "SaverOff 0\r\n"
                         "Title My  Desk\r\n"
                         "SaveChanges 1\r\n"
                         "MenuDrop 1\r\n"
                         "Time 0\r\n"
                         "AutoSnap 0\r\n"
                         "IconSnap 1\r\n"
                         "MouseSpeed 20\r\n"
                         "ColorScheme blue-yel.clr\r\n"
                         "*\r\n\r\n"
                         "[COLORS]\r\n"
                         "DeskTop 15 15 1\r\n"
                         "TitleBkgd 1 1 0\r\n"
                         "TitleText 15\r\n"
                         "IconText 0\r\n"
                         "IconHiliteText 15\r\n"
                         "IConHiliteBkgd 1 1 1\r\n"
                         "*\r\n\r\n"
                         "[ASC_TABLE]\r\n"
                         ".TXT VIEW.EXE\r\n"
                         ".C   C:\\TC\\TC.EXE\r\n"
                         "*\r\n\r\n"
                         "[GROUPLEVEL]\r\n"
                         "KVMAIN.GRP\r\n"
                         "GAMES.GRP\r\n"
                         "*\r\n\r\n"
                         "*END*\r\n");
}

// Each stored setting is given a value other than its default, so a key that is lost in writing or
// reading shows up as the default coming back.
TEST_F(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    Parsed p;
    p.settings.ScreenSaver = "D:\\SAVERS\\STARS.EXE";
    // 12 minutes are 720 * 182 / 10 - 1 = 13103 ticks, which round up to 12 again when written.
    p.settings.IdleTicks = MinutesToTicks(12);
    p.settings.SaverOff = 1;
    // The leading blank and the double one would be lost if the title were read as words.
    p.settings.Title = " Leading blank and  two";
    p.settings.SaveChanges = 0;
    p.settings.MenuDrop = 0;
    p.settings.Time = 1;
    p.settings.AutoSnap = 1;
    p.settings.IconSnap = 8;
    p.settings.MouseSpeed = 35;
    p.settings.ColorScheme = "gray-3d.clr";
    p.settings.DeskTop = {3, 11, 2};
    p.settings.TitleBkgd = {4, 12, 1};
    p.settings.TitleText = 14;
    p.settings.IconText = 7;
    p.settings.IconHiliteText = 1;
    p.settings.IconHiliteBkgd = {9, 10, 0};
    // The second extension is a dot with three filling blanks, the shortest form the reader has to
    // pad.
    p.associations = {{".BAS", "QBASIC /RUN"}, {".   ", "NONE.EXE"}};
    p.path.GroupStack[1] = "A.GRP";
    p.path.GroupStack[2] = "B.GRP";
    p.path.GroupLevel = 2;
    std::string text = Format(p);
    // Stored directly and not through Parse, because the text already has CR LF line ends.
    machine.WriteFile("KARVEL/KARVEL.INI", text);
    Parsed back;
    dos::File* file = dos::fopen("KARVEL.INI", "rt");
    SettingsParse(file, back.settings, back.associations, back.path);
    dos::fclose(file);
    const Settings& a = p.settings;
    const Settings& b = back.settings;
    EXPECT_EQ(b.ScreenSaver, a.ScreenSaver);
    EXPECT_EQ(b.IdleTicks, a.IdleTicks);
    EXPECT_EQ(b.SaverOff, 1);
    EXPECT_EQ(b.Title, a.Title);
    EXPECT_EQ(b.SaveChanges, 0);
    EXPECT_EQ(b.MenuDrop, 0);
    EXPECT_EQ(b.Time, 1);
    EXPECT_EQ(b.AutoSnap, 1);
    EXPECT_EQ(b.IconSnap, 8);
    EXPECT_EQ(b.MouseSpeed, 35);
    EXPECT_EQ(b.ColorScheme, a.ColorScheme);
    EXPECT_EQ(b.DeskTop, a.DeskTop);
    EXPECT_EQ(b.TitleBkgd, a.TitleBkgd);
    EXPECT_EQ(b.TitleText, 14);
    EXPECT_EQ(b.IconText, 7);
    EXPECT_EQ(b.IconHiliteText, 1);
    EXPECT_EQ(b.IconHiliteBkgd, a.IconHiliteBkgd);
    ASSERT_EQ(back.associations.size(), 2u);
    EXPECT_EQ(back.associations[0].extension, ".BAS");
    EXPECT_EQ(back.associations[0].program, "QBASIC /RUN");
    EXPECT_EQ(back.associations[1].extension, ".   ");
    EXPECT_EQ(back.path.GroupLevel, 2);
    EXPECT_EQ(back.path.GroupStack[2], "B.GRP");
    // Writing the result again also covers what is not compared above, such as the second program
    // and the middle group.
    EXPECT_EQ(Format(back), text);
}

TEST_F(SettingsFile, KeysMatchInAnyCase) {
    // The first spelling is the one the writer uses.
    for (const char* key : {"IConHiliteBkgd", "ICONHILITEBKGD", "iconhilitebkgd"}) {
        Parsed p = Parse(std::string("[colors]\n") + key + " 4 5 2\n*\n*END*\n");
        EXPECT_EQ(p.settings.IconHiliteBkgd, (ColourMix{4, 5, 2})) << key;
    }
    Parsed p = Parse("[System]\nmousespeed 40\n*\n");
    EXPECT_EQ(p.settings.MouseSpeed, 40);
    EXPECT_TRUE(p.seen.mouse_speed);
    // No DeskTop key was read, so start-up would not repaint the desktop.
    EXPECT_FALSE(p.seen.desktop);
}

TEST_F(SettingsFile, TitleDropsExactlyOneCharacterAfterTheKey) {
    // The first blank separates the key from the title, and the second belongs to the title.
    EXPECT_EQ(Parse("[SYSTEM]\nTitle  Two blanks\n*\n").settings.Title, " Two blanks");
    // Here the blank is dropped and the line ends at once, so the title becomes empty and does not
    // keep its default.
    EXPECT_EQ(Parse("[SYSTEM]\nTitle \nTime 1\n*\n").settings.Title, "");
    // A key with nothing after it takes no title from the next line.
    Parsed bare = Parse("[SYSTEM]\nTitle\nTime 1\n*\n");
    EXPECT_EQ(bare.settings.Title, "");
    // Shows that the line end after the bare key was not followed by a read of the next line.
    EXPECT_EQ(bare.settings.Time, 1);
}

TEST_F(SettingsFile, ScreenSaverMinutesBecomeTicks) {
    Parsed p = Parse("[SYSTEM]\nScreenSaver C:\\KARVEL\\DRIFTER.EXE 5\n*\n");
    EXPECT_EQ(p.settings.ScreenSaver, "C:\\KARVEL\\DRIFTER.EXE");
    // 5 minutes are 300 seconds, and 300 * 182 / 10 - 1 = 5459.
    EXPECT_EQ(p.settings.IdleTicks, 5459);
    EXPECT_EQ(IdleMinutes(p.settings.IdleTicks), 5);
    // A second word beginning with "*" leaves the idle time alone.
    Parsed star = Parse("[SYSTEM]\nScreenSaver DRIFTER.EXE *\nTime 1\n*\n");
    EXPECT_EQ(star.settings.ScreenSaver, "DRIFTER.EXE");
    EXPECT_EQ(star.settings.IdleTicks, kDefaultIdleTicks);
}

// 546 is the last value converted as given: its 32760 seconds still fit in 16 signed bits, while
// 547 minutes would be 32820. One minute gives 1092 - 1 = 1091.
TEST(SettingsIdleTime, MinutesAndTicksConvertBothWays) {
    struct Case {
        long minutes;
        int32_t ticks;
    } cases[] = {
        {0, 0},        {1, 1091},       {5, 5459}, {546, 596231},
        {547, 596231}, {30000, 596231}, // held at the largest the 16-bit product carries
        {-4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinutesToTicks(c.minutes), c.ticks) << c.minutes;
    // Zero ticks are written as the minimum of one minute.
    EXPECT_EQ(IdleMinutes(0), 1);
    EXPECT_EQ(IdleMinutes(1091), 1);
    // 1093 ticks are just over 60 seconds, so they round up to the second minute, while 1091 are
    // just under and stay in the first.
    EXPECT_EQ(IdleMinutes(1093), 2);
    EXPECT_EQ(IdleMinutes(596231), 546);
}

// Written as a bare blank, the empty command would make the reader take the 7 as the command and
// then look for the minutes on the next line.
TEST_F(SettingsFile, EmptyScreenSaverCommandReadsBackEmpty) {
    Parsed p;
    p.settings.ScreenSaver.clear();
    p.settings.IdleTicks = MinutesToTicks(7);
    machine.WriteFile("KARVEL/KARVEL.INI", Format(p));
    Parsed back;
    dos::File* file = dos::fopen("KARVEL.INI", "rt");
    SettingsParse(file, back.settings, back.associations, back.path);
    dos::fclose(file);
    EXPECT_EQ(back.settings.ScreenSaver, "");
    EXPECT_EQ(back.settings.IdleTicks, MinutesToTicks(7));
    // The key after the saver's line must still be read as a key and not as the minutes.
    EXPECT_EQ(back.settings.SaverOff, 0);
}

TEST_F(SettingsFile, ShortExtensionKeepsItsBlanksBothWays) {
    Parsed p = Parse("[ASC_TABLE]\n.C   C:\\TC\\TC.EXE /S\n.TXT VIEW.EXE\n*\n");
    ASSERT_EQ(p.associations.size(), 2u);
    EXPECT_EQ(p.associations[0].extension, ".C  ");
    // The blank before /S is part of the program, since the rest of the line is taken whole.
    EXPECT_EQ(p.associations[0].program, "C:\\TC\\TC.EXE /S");
    EXPECT_EQ(p.associations[1].extension, ".TXT");
    // Searches from the line end before the row to the one after it, so a blank too many or too
    // few fails.
    EXPECT_NE(Format(p).find("\r\n.C   C:\\TC\\TC.EXE /S\r\n.TXT VIEW.EXE\r\n"), std::string::npos);
}

TEST_F(SettingsFile, GroupLevelSectionGivesThePath) {
    Parsed two = Parse("[GROUPLEVEL]\nKVMAIN.GRP\nGAMES.GRP\n*\n*END*\n");
    EXPECT_EQ(two.path.GroupLevel, 1);
    EXPECT_EQ(two.path.GroupStack[1], "GAMES.GRP");
    // A section without names must leave the default top group in place.
    Parsed none = Parse("[GROUPLEVEL]\n*\n*END*\n");
    EXPECT_EQ(none.path.GroupLevel, 0);
    EXPECT_EQ(none.path.GroupStack[0], "KVMAIN.GRP");
    // Twenty names for thirteen places: G0 to G12 are stored and the other seven are read past.
    std::string deep = "[GROUPLEVEL]\n";
    for (int i = 0; i < 20; ++i)
        deep += "G" + std::to_string(i) + ".GRP\n";
    Parsed cut = Parse(deep + "*\n");
    EXPECT_EQ(cut.path.GroupLevel, kMaxGroupLevels - 1);
    EXPECT_EQ(cut.path.GroupStack[12], "G12.GRP");
}

// Words before a section name are skipped, even on the same line, and the last value is ended by
// the end of the file instead of a line end.
TEST_F(SettingsFile, FileWithoutEndIsReadToItsEnd) {
    Parsed p = Parse("junk words [COLORS]\nTitleText 3\n*\n[SYSTEM]\nTime 1");
    EXPECT_EQ(p.settings.TitleText, 3);
    EXPECT_EQ(p.settings.Time, 1);
}

// The long values stand in front of other keys, so the test also shows that the part cut off is
// not read as further words.
TEST_F(SettingsFile, ValuesPastTheLimitsAreCut) {
    std::string long_title(200, 'T');
    std::string long_scheme = "averyveryverylongname.clr";
    Parsed p =
        Parse("[SYSTEM]\nTitle " + long_title + "\nColorScheme " + long_scheme +
              "\nSaveChanges x\n*\n[ASC_TABLE]\n.LONGEXT " + std::string(300, 'p') + "\n*\n");
    EXPECT_EQ(p.settings.Title, std::string(kTextLimit, 'T'));
    EXPECT_EQ(p.settings.ColorScheme, long_scheme.substr(0, kSchemeNameLimit));
    // The default is 1, so the 0 proves that the word was read.
    EXPECT_EQ(p.settings.SaveChanges, 0); // not a number
    ASSERT_EQ(p.associations.size(), 1u);
    // The word is cut to four characters and needs no filling, so only the separator is dropped
    // before the program.
    EXPECT_EQ(p.associations[0].extension, ".LON");
    EXPECT_EQ(p.associations[0].program.size(), kTextLimit);
}

TEST_F(SettingsFile, MoreThanSixtyFourAssociationsKeepTheFirst) {
    std::string text = "[ASC_TABLE]\n";
    // The two digits are swapped to give each row its own four-character extension; row 63 is
    // ".A36".
    for (int i = 0; i < 70; ++i)
        text += ".A" + std::to_string(i % 10) + std::to_string(i / 10) + " P" + std::to_string(i) +
                "\n";
    Parsed p = Parse(text + "*\n");
    ASSERT_EQ(p.associations.size(), static_cast<size_t>(kMaxAssociations));
    // Numbering starts at 0, so the 64th and last entry kept is P63.
    EXPECT_EQ(p.associations.back().program, "P63");
}

// Digits stop at the first letter, and larger numbers keep their low 16 bits: 65537 - 65536 = 1
// and 40000 - 65536 = -25536.
TEST(SettingsWords, ValuesReadAsTheRuntimeReadsNumbers) {
    struct Case {
        const char* word;
        int value;
    } cases[] = {{"15", 15}, {"-3", -3},   {"12abc", 12},
                 {"abc", 0}, {"65537", 1}, {"40000", -25536}};
    for (const Case& c : cases)
        EXPECT_EQ(WordValue(c.word), c.value) << c.word;
}

class SettingsWriting : public DesktopTest {};

TEST_F(SettingsWriting, SaveChangesOffLeavesTheFileAloneUnlessForced) {
    machine.WriteFile("KARVEL/KARVEL.INI", "old\r\n");
    // The unforced call must leave the file as it is, and the forced one must write it even though
    // the setting is off.
    Desk().settings.SaveChanges = 0;
    SettingsWrite(0);
    EXPECT_EQ(machine.ReadFile("KARVEL/KARVEL.INI"), "old\r\n");
    SettingsWrite(1);
    std::string now = machine.ReadFile("KARVEL/KARVEL.INI");
    EXPECT_NE(now.find("SaveChanges 0\r\n"), std::string::npos);
    // The backup holds the text from before the forced write, which shows that the copy is made
    // first.
    EXPECT_EQ(machine.ReadFile("KARVEL/KARVEL.BAK"), "old\r\n");
}

TEST_F(SettingsWriting, FirstWriteWithoutOldFileStillWrites) {
    // Not forced, so it writes only because SaveChanges is on by default.
    SettingsWrite(0);
    EXPECT_NE(machine.ReadFile("KARVEL/KARVEL.INI").find("*END*\r\n"), std::string::npos);
    // With no old file there was nothing to copy, and the failed copy must neither stop the write
    // nor leave a backup.
    EXPECT_FALSE(dos::exists("KARVEL.BAK"));
}

} // namespace
} // namespace desktop
