/*
 * Checks groups and program items by writing small text files, loading them on a test desktop and
 * comparing the entries, the path and the text written back. The fixture supplies two items and a
 * sub-group, and each test adds the top group or other files it needs. Most tests start through
 * Enter, which sets the path by hand, and then call the group operations directly. Files are given
 * with plain newlines and read back with carriage returns.
 */
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/groups.h"
#include "platform/machine/machine.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

class Groups : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        Desk().field.FieldTop = 35;
        // The items have to exist, because the loader leaves out an entry whose file cannot be
        // opened.
        Write("CALC.PGM", "Calculator\nCALC.ICN\n319 239\nC:\\KARVEL\\CALC.EXE\n");
        Write("NOTES.PGM", "Read the notes\nNOTES.ICN\n319 239\nNOTES.TXT\n");
        Write("GAMES.GRP", "Games and toys\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n\n"
                           "[PROGRAMS]\nNOTES.PGM 200 60\n*\n\n[GROUPS]\n*\n\n*END*\n");
    }
    const Group& G() { return Desk().group; }
    // One string shows order, file and kind together: "BACK.ICN(3) NOTES.PGM(1) " is a back entry
    // followed by a program. Each entry ends in a space, the last one too.
    std::string Names() {
        std::string names;
        for (const GroupEntry& e : G().entries)
            names += e.fileName + "(" + std::to_string(e.kind) + ") ";
        return names;
    }
    // Neither writes nor clears the group already loaded, and makes none of GroupOpenEntry's
    // checks. That lets a test start at the deepest level or with a name that is not a group.
    void Enter(int level, const char* file) {
        Desk().path.GroupLevel = level;
        Desk().path.GroupStack[level] = file;
        GroupLoad(file);
    }
};

TEST_F(Groups, SubGroupIsWrittenWithTitleIconBackAndSections) {
    Enter(1, "GAMES.GRP");
    ASSERT_EQ(Names(), "BACK.ICN(3) NOTES.PGM(1) ");
    EXPECT_EQ(G().entries[0].icon->label, "Previous Group");
    EXPECT_EQ(G().entries[1].icon->label, "Read the notes");
    // The title and icon lines expected below are not kept in the group; GroupWrite reads them
    // from the old file before replacing it.
    GroupWrite();
    EXPECT_EQ(Read("GAMES.GRP"), "Games and toys\r\nGROUP.ICN\r\n\r\n"
                                 "[BACK]\r\nBACK.ICN\r\n50 50\r\n*\r\n\r\n"
                                 "[PROGRAMS]\r\nNOTES.PGM 200 60\r\n*\r\n\r\n"
                                 "[GROUPS]\r\n*\r\n\r\n*END*\r\n");
}

TEST_F(Groups, TopGroupHasNoHeaderAndProgramsComeFirst) {
    // Groups are listed first here and one item is missing, so the load order differs from the
    // order in which the sections are written.
    Write("KVMAIN.GRP", "[GROUPS]\ngames.grp 300 60\n*\n[PROGRAMS]\nCALC.PGM 100 60\n"
                        "GONE.PGM 5 5\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    ASSERT_EQ(Names(), "GAMES.GRP(2) CALC.PGM(1) "); // load order; the missing item skipped
    EXPECT_EQ(G().entries[0].icon->label, "Games and toys");
    GroupWrite();
    EXPECT_EQ(Read("KVMAIN.GRP"), "[PROGRAMS]\r\nCALC.PGM 100 60\r\n*\r\n\r\n"
                                  "[GROUPS]\r\nGAMES.GRP 300 60\r\n*\r\n\r\n*END*\r\n");
    // GroupLoad appends, so without this the reload would double the entries. The second load
    // shows the order that the write gave the file.
    GroupClear();
    GroupLoad("KVMAIN.GRP");
    EXPECT_EQ(Names(), "CALC.PGM(1) GAMES.GRP(2) ");
}

TEST_F(Groups, PlacesWrittenFollowSaveChanges) {
    Write("KVMAIN.GRP", "[PROGRAMS]\nCALC.PGM 100 60\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    // From 100,60 to 150,80. The loaded place stays at 100,60, which is what the first write must
    // still give.
    IconMoveBy(*Desk().group.entries[0].icon, 50, 20);
    Desk().settings.SaveChanges = 0;
    GroupWrite();
    EXPECT_NE(Read("KVMAIN.GRP").find("CALC.PGM 100 60\r\n"), std::string::npos);
    Desk().settings.SaveChanges = 1;
    GroupWrite();
    EXPECT_NE(Read("KVMAIN.GRP").find("CALC.PGM 150 80\r\n"), std::string::npos);
}

TEST_F(Groups, EnteringAndLeavingAGroupKeepsThePathAndThePlaces) {
    Write("KVMAIN.GRP", "[PROGRAMS]\nCALC.PGM 100 60\n*\n[GROUPS]\nGAMES.GRP 300 60\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    // The program goes to 200,160. Entering the sub-group writes that place and coming back reads
    // it again, which relies on SaveChanges being nonzero, as the test does not set it.
    IconMoveBy(*Desk().group.entries[0].icon, 100, 100);
    GroupSelect(1);
    GroupOpenEntry(1);
    EXPECT_EQ(Desk().path.GroupLevel, 1);
    EXPECT_EQ(Desk().path.GroupStack[1], "GAMES.GRP");
    EXPECT_EQ(G().SelectedEntry, -1);
    EXPECT_EQ(Names(), "BACK.ICN(3) NOTES.PGM(1) ");
    GroupOpenEntry(0); // Previous Group
    EXPECT_EQ(Desk().path.GroupLevel, 0);
    ASSERT_EQ(Names(), "CALC.PGM(1) GAMES.GRP(2) ");
    EXPECT_EQ(G().entries[0].icon->x, 200);
    EXPECT_EQ(G().entries[0].icon->y, 160);
}

TEST_F(Groups, FourteenthLevelIsRefusedWithAMessage) {
    CopyDisk({"MESSAGE.WIN"});
    // There is no back section, so entry 0 is the sub-group that the test tries to open.
    Write("DEEP.GRP", "Deep\nGROUP.ICN\n\n[PROGRAMS]\n*\n[GROUPS]\nGAMES.GRP 10 60\n*\n*END*\n");
    Enter(kMaxGroupLevels - 1, "DEEP.GRP");
    Script("key ENTER\n");
    GroupOpenEntry(0);
    EXPECT_EQ(machine::kbhit(), 0) << "the message box took the Enter that closes it";
    EXPECT_EQ(Desk().path.GroupLevel, kMaxGroupLevels - 1);
    // The level is checked before anything is written or cleared, so the refused group leaves the
    // old entries on the desktop.
    EXPECT_EQ(Names(), "GAMES.GRP(2) ");
}

// Only plain 8.3 names ending in .GRP in the current directory are groups:
// a settings path or a group entry naming anything else is never read as a
// group nor written over with group text.
TEST_F(Groups, NamesThatAreNotGroupFilesAreNeverWritten) {
    // Split in two because E is a hexadecimal digit and would otherwise be read as part of the \x
    // escape.
    const std::string program = "\x7F"
                                "ELF not a group";
    Write("CALC.EXE", program);
    Write("KARVEL.INI", "[SYSTEM]\n*\n*END*\n");
    // Each name breaks a rule: wrong extension, a path, a drive, nine characters before the dot,
    // none before it, four after it, or a device name in either case.
    for (const char* name :
         {"CALC.EXE", "KARVEL.INI", "..\\KARVEL\\GAMES.GRP", "C:GAMES.GRP", "GAMESLONG.GRP", ".GRP",
          "GAMES.GRPX", "PRN.GRP", "nul.grp", "COM1.GRP"}) {
        EXPECT_FALSE(IsGroupFileName(name)) << name;
        // Puts the bad name where GroupWrite looks for its file, so the write that follows would
        // replace CALC.EXE if the name were not checked again there.
        Enter(1, name);
        EXPECT_EQ(G().EntryCount(), 0) << name;
        GroupWrite();
        GroupClear();
    }
    EXPECT_EQ(Read("CALC.EXE"), program);
    EXPECT_EQ(Read("KARVEL.INI"), "[SYSTEM]\r\n*\r\n*END*\r\n");
    EXPECT_TRUE(IsGroupFileName("games.grp"));
    EXPECT_TRUE(IsGroupFileName("KVMAIN.GRP"));

    // The same rule for names inside a group file: two entries exist on disk but are not groups,
    // so only the third is loaded.
    Write("KVMAIN.GRP", "[GROUPS]\nCALC.EXE 10 60\nKARVEL.INI 60 60\nGAMES.GRP 90 60\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    EXPECT_EQ(Names(), "GAMES.GRP(2) ");
    EXPECT_EQ(Read("CALC.EXE"), program);
}

// A group that lists itself or a group above it would be entered again and
// written with a sub-group's header over the top group.
TEST_F(Groups, EnteringAGroupAlreadyOnThePathIsRefusedWithAMessage) {
    CopyDisk({"MESSAGE.WIN"});
    const std::string top = "[PROGRAMS]\nCALC.PGM 100 60\n*\n[GROUPS]\nKVMAIN.GRP 10 60\n"
                            "GAMES.GRP 300 60\n*\n*END*\n";
    Write("KVMAIN.GRP", top);
    // Lists the top group in lower case, so the refusal also depends on names being compared
    // without regard to case.
    Write("GAMES.GRP", "Games\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n*\n[PROGRAMS]\n*\n"
                       "[GROUPS]\nkvmain.grp 10 60\nGAMES.GRP 60 60\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    ASSERT_EQ(Names(), "CALC.PGM(1) KVMAIN.GRP(2) GAMES.GRP(2) ");
    Script("key ENTER\n");
    GroupOpenEntry(1); // itself
    EXPECT_EQ(machine::kbhit(), 0) << "the message box took the Enter that closes it";
    EXPECT_EQ(Desk().path.GroupLevel, 0);
    GroupOpenEntry(2);
    ASSERT_EQ(Desk().path.GroupLevel, 1);
    for (int entry : {1, 2}) { // the top group, then itself
        // Each refusal shows its own message box, so each needs a fresh Enter.
        Script("key ENTER\n");
        GroupOpenEntry(entry);
        EXPECT_EQ(machine::kbhit(), 0) << entry;
        EXPECT_EQ(Desk().path.GroupLevel, 1) << entry;
    }
    GroupOpenEntry(0); // back
    GroupWrite();
    // A top group starts directly with its first section; a title in these 11 characters would
    // mean that it had been written as a sub-group.
    EXPECT_EQ(Read("KVMAIN.GRP").substr(0, 11), "[PROGRAMS]\r");
}

TEST_F(Groups, APathFromTheSettingsIsCutBeforeWhatCannotBeWalked) {
    // Level is the depth expected after the repair. In the second row CALC.EXE at level 1 cuts the
    // path to 0, although the name below it is a group; in the last row the top itself is
    // replaced.
    struct Case {
        std::vector<std::string> stack;
        int level;
        const char* top;
    } cases[] = {
        {{"KVMAIN.GRP", "GAMES.GRP", "TOYS.GRP"}, 2, "KVMAIN.GRP"},
        {{"KVMAIN.GRP", "CALC.EXE", "TOYS.GRP"}, 0, "KVMAIN.GRP"},
        {{"KVMAIN.GRP", "GAMES.GRP", "KVMAIN.GRP"}, 1, "KVMAIN.GRP"},
        {{"KVMAIN.GRP", "GAMES.GRP", "games.grp"}, 1, "KVMAIN.GRP"},
        {{"KARVEL.INI", "GAMES.GRP"}, 0, "KVMAIN.GRP"},
    };
    for (const Case& c : cases) {
        GroupPath path;
        for (size_t i = 0; i < c.stack.size(); ++i)
            path.GroupStack[i] = c.stack[i];
        // Starts at the deepest name given, so three names make level 2.
        path.GroupLevel = static_cast<int>(c.stack.size()) - 1;
        GroupPathRepair(path);
        EXPECT_EQ(path.GroupLevel, c.level) << c.stack[1] << " " << c.stack.back();
        EXPECT_EQ(path.GroupStack[0], c.top);
    }
}

TEST_F(Groups, EntriesPastTheLimitAreKeptInTheFile) {
    std::string text = "[PROGRAMS]\n";
    // The x position numbers the entries, 0 to 104, so their order can be read from the written
    // file. The same item may be listed repeatedly.
    for (int i = 0; i < 105; ++i)
        text += "CALC.PGM " + std::to_string(i) + " 60\n";
    Write("KVMAIN.GRP", text + "*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    EXPECT_EQ(G().EntryCount(), kMaxEntries);
    GroupWrite();
    std::string written = Read("KVMAIN.GRP");
    // Spans the seam: 99 is the last entry with an icon and 100 the first one kept as a line, and
    // they must stay neighbours.
    EXPECT_NE(written.find("CALC.PGM 99 60\r\nCALC.PGM 100 60\r\n"), std::string::npos);
    EXPECT_NE(written.find("CALC.PGM 104 60\r\n*\r\n"), std::string::npos);
}

TEST_F(Groups, SelectionMovesTheHighlight) {
    Write("KVMAIN.GRP", "[PROGRAMS]\nCALC.PGM 100 60\nNOTES.PGM 300 60\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    GroupSelect(0);
    EXPECT_EQ(G().SelectedEntry, 0);
    GroupSelect(1);
    EXPECT_EQ(G().SelectedEntry, 1);
    GroupSelect(-1); // only the highlight goes
    EXPECT_EQ(G().SelectedEntry, 1);
}

TEST_F(Groups, OpeningAProgramWritesTheLaunchAndEnds) {
    Write("KVMAIN.GRP", "[PROGRAMS]\nCALC.PGM 100 60\n*\n*END*\n");
    Enter(0, "KVMAIN.GRP");
    GroupOpenEntry(0);
    EXPECT_EQ(end_calls, 1);
    std::string bat = Read("PROGRAM.BAT");
    // These 37 characters end just after "echo ", where the text that varies begins.
    EXPECT_EQ(bat.substr(0, 37), "@echo off\r\nC:\r\ncd \\KARVEL\r\ncls\r\necho ");
    EXPECT_NE(
        bat.find("Accessing:  Calculator...\r\nC:\\KARVEL\\CALC.EXE\r\nC:\r\ncd \\KARVEL\r\n"),
        std::string::npos);
    EXPECT_EQ(bat.find("pause"), std::string::npos);
    // The launch also saves the path, here just the top group, to the settings.
    EXPECT_NE(Read("KARVEL.INI").find("[GROUPLEVEL]\r\nKVMAIN.GRP\r\n*"), std::string::npos);
}

TEST_F(Groups, ProgramItemCommandIsTheFourthLineCutToItsLimit) {
    // The command has 90 characters, of which 79 are kept.
    Write("LONG.PGM", "Long\nX.ICN\n319 239 \n" + std::string(90, 'A') + "\n");
    ProgramItem item;
    ASSERT_TRUE(ProgramItemRead("LONG.PGM", item));
    EXPECT_EQ(item.title, "Long");
    EXPECT_EQ(item.icon_file, "X.ICN");
    EXPECT_EQ(item.command, std::string(79, 'A'));
    EXPECT_FALSE(ProgramItemRead("NONE.PGM", item));
}

} // namespace
} // namespace desktop
