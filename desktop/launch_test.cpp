/*
 * Pins down the text of the launch and exit batch files, the lookup of associations, and what a
 * launch does when its file can or cannot be written. The first tests build a LaunchRequest by
 * hand and compare the returned text, which has plain line feeds. The later ones go through
 * LaunchPath, which writes PROGRAM.BAT into the current directory, so they change to the desktop's
 * directory first and read the file back with carriage returns. The last test also compares screen
 * pixels to prove which path the message box shows.
 */
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/launch.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/scheme.h"

#include <gtest/gtest.h>
#include <optional>

namespace desktop {
namespace {

const std::string kReturn =
    "cls\necho                             Returning to Karvel...\nKARVEL\n";

// The message may be at most 80 characters long, because the subtraction is unsigned and would
// wrap. "Accessing:  Tetris..." has 21, so it gets (80 - 21) / 2 = 29 blanks.
std::string Centred(const std::string& message) {
    return std::string((80 - message.size()) / 2, ' ') + message;
}

class LaunchBatch : public DesktopTest {};

// An absolute directory goes on the cd line without its last backslash and also stays in the
// command. The text is compared whole, so an added or reordered line fails here.
TEST_F(LaunchBatch, FormsForWhereTheCommandLives) {
    struct Case {
        const char* command;
        const char* drive_and_cd; // lines 2 and 3
    } cases[] = {
        {"D:\\GAMES\\TETRIS.EXE", "D:\ncd \\GAMES\n"},
        {"C:\\SUB\\DIR\\RUN.EXE QUICK", "C:\ncd \\SUB\\DIR\n"},
        {"C:\\UTILS\\EDIT.EXE D:\\DOCS\\A.TXT", "C:\ncd \\UTILS\n"}, // arguments stay out
        {"C:\\TETRIS.EXE", "C:\ncd \\\n"},                           // the root keeps its backslash
        {"TETRIS.EXE", "\ncd \n"},                                   // nothing to change to
    };
    for (const Case& c : cases) {
        LaunchRequest r{c.command, "Tetris", "", false, 'C', "KARVEL"};
        EXPECT_EQ(LaunchBatchText(r), "@echo off\n" + std::string(c.drive_and_cd) + "cls\necho " +
                                          Centred("Accessing:  Tetris...") + "\n" + c.command +
                                          "\nC:\ncd \\KARVEL\n" + kReturn)
            << c.command;
    }
}

// Drive and directory are cut off the front of the command: for D:GAMES\PLAY.COM that is 2 + 6
// characters, which leaves PLAY.COM. With an association the directory still comes from the
// document, not from the program that opens it.
TEST_F(LaunchBatch, ARelativeDirectoryIsLeftWithTheCdLine) {
    struct Case {
        const char* command;
        const char* association;
        const char* lines; // from the cd line to the command
    } cases[] = {
        {"GAMES\\PLAY.COM", "", "\ncd GAMES\ncls\n"},
        {"GAMES\\DOS\\PLAY.COM one", "", "\ncd GAMES\\DOS\ncls\n"},
        {"D:GAMES\\PLAY.COM", "", "D:\ncd GAMES\ncls\n"},
        {"DOCS\\A.TXT", "VIEW.EXE", "\ncd DOCS\ncls\n"},
        {"GAMES\\RUN.BAT", "", "\ncd GAMES\ncls\n"},
    };
    // Matched to cases by index, so a new case needs its run line at the same position. The line
    // breaks around each entry prove that the command stands alone on its line.
    const char* runs[] = {"\nPLAY.COM\nC:\n", "\nPLAY.COM one\nC:\n", "\nPLAY.COM\nC:\n",
                          "\nVIEW.EXE A.TXT\nC:\n", "\nCALL RUN.BAT\nC:\n"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        LaunchRequest r{cases[i].command, "x", cases[i].association, false, 'C', "KARVEL"};
        std::string text = LaunchBatchText(r);
        EXPECT_NE(text.find(cases[i].lines), std::string::npos) << text;
        EXPECT_NE(text.find(runs[i]), std::string::npos) << text;
    }
}

TEST_F(LaunchBatch, AssociationGoesInFrontAndPauseOnlyWhenAsked) {
    LaunchRequest r{"NOTES.TXT", "Notes", "VIEW.EXE", false, 'E', "APPS\\KARVEL"};
    std::string text = LaunchBatchText(r);
    EXPECT_NE(text.find("\nVIEW.EXE NOTES.TXT\nE:\ncd \\APPS\\KARVEL\ncls\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("pause"), std::string::npos);
    r.pause = true;
    EXPECT_NE(LaunchBatchText(r).find("\nVIEW.EXE NOTES.TXT\npause\nE:\n"), std::string::npos);
}

// CALL depends on the program that really runs: the association when there is one, else the
// command. So LIST.BAT opened by VIEW.EXE gets none, while NOTES.TXT opened by SHOW.BAT does.
TEST_F(LaunchBatch, BatchFilesAreCalledSoThatTheDesktopComesBack) {
    struct Case {
        const char* command;
        const char* association;
        const char* line;
    } cases[] = {
        {"DIRLIST.BAT", "", "\nCALL DIRLIST.BAT\nC:\n"},
        {"C:\\UTIL\\go.bat QUICK", "", "\nCALL C:\\UTIL\\go.bat QUICK\nC:\n"},
        {"NOTES.TXT", "C:\\BIN\\SHOW.BAT", "\nCALL C:\\BIN\\SHOW.BAT NOTES.TXT\nC:\n"},
        {"BATCH.EXE", "", "\nBATCH.EXE\nC:\n"},
        {"LIST.BAT", "VIEW.EXE", "\nVIEW.EXE LIST.BAT\nC:\n"},
    };
    for (const Case& c : cases) {
        LaunchRequest r{c.command, "x", c.association, false, 'C', "KARVEL"};
        EXPECT_NE(LaunchBatchText(r).find(c.line), std::string::npos) << c.command;
    }
}

// The fixed parts take 15 characters, so a subject of 65 fills the line exactly. Longer messages
// are neither padded nor cut; "ab" gives 17 and (80 - 17) / 2 = 31 blanks.
TEST_F(LaunchBatch, MessageIsCentredUpToEightyCharacters) {
    EXPECT_EQ(AccessMessage(std::string(65, 'L')), "Accessing:  " + std::string(65, 'L') + "...");
    EXPECT_EQ(AccessMessage(std::string(70, 'L')).size(), 85u);
    EXPECT_EQ(AccessMessage("ab"), std::string(31, ' ') + "Accessing:  ab...");
}

TEST_F(LaunchBatch, EchoLineCannotRedirectChainOrExpand) {
    // The expected literal is split after \xAE because a hex escape takes in every hex digit that
    // follows, and the 1 would become part of it.
    EXPECT_EQ(EchoSafe("Tom & Jerry <1> | 100% %PATH%"), "Tom & Jerry \xAE"
                                                         "1\xAF \xB3 100%% %%PATH%%");
    LaunchRequest r{"X.EXE", "a>b", "", false, 'C', ""};
    std::string text = LaunchBatchText(r);
    EXPECT_EQ(text.find('>'), std::string::npos) << text;
}

TEST_F(LaunchBatch, ExitFormIsTwoLines) {
    ASSERT_TRUE(WriteProgramBat(ExitBatchText()));
    EXPECT_EQ(Read("PROGRAM.BAT"), "@echo off\r\nCLS\r\n");
}

// Letter case counts here, so Launch upper-cases the extension before the lookup.
TEST(LaunchAssociations, TrailingBlanksAreIgnoredOnEitherSide) {
    struct Case {
        const char* a;
        const char* b;
        int same;
    } cases[] = {
        {".C", ".C  ", 1},  {".C  ", ".C", 1}, {"", "", 1},
        {"", "    ", 1},    {".C", ".CP ", 0}, {".TXT", ".TXT", 1},
        {".TX", ".TXT", 0}, {"", ".C  ", 0},   {".c", ".C  ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameIgnoringTrailingBlanks(c.a, c.b), c.same) << c.a << "|" << c.b;
}

TEST_F(LaunchBatch, FirstMatchingAssociationWins) {
    Desk().associations = {{".DOC", "WRITE.EXE"}, {".TXT", "VIEW.EXE"}, {".TXT", "EDIT.EXE"}};
    EXPECT_EQ(AssociationFind(".TXT"), 1);
    EXPECT_EQ(AssociationFind(".BAT"), -1);
}

TEST_F(LaunchBatch, AnArgumentsExtensionPicksNoAssociation) {
    Desk().associations = {{".TXT", "VIEW.EXE"}};
    Desk().settings.SaveChanges = 0;
    dos::chdir("C:\\KARVEL");
    LaunchPath("EDIT.EXE FOO.TXT");
    std::string bat = Read("PROGRAM.BAT");
    EXPECT_NE(bat.find("\r\nEDIT.EXE FOO.TXT\r\n"), std::string::npos) << bat;
    EXPECT_EQ(bat.find("VIEW.EXE"), std::string::npos) << bat;
}

// The upper-cased extension finds .TXT, yet the command keeps its own lower case in the file.
TEST_F(LaunchBatch, RunProgramWritesPauseAndEnds) {
    Desk().associations = {{".TXT", "VIEW.EXE"}};
    Desk().settings.SaveChanges = 0;
    dos::chdir("C:\\KARVEL");
    LaunchPath("readme.txt");
    EXPECT_EQ(end_calls, 1);
    std::string bat = Read("PROGRAM.BAT");
    EXPECT_NE(bat.find("\r\nVIEW.EXE readme.txt\r\npause\r\nC:\r\ncd \\KARVEL\r\n"),
              std::string::npos)
        << bat;
    EXPECT_NE(bat.find("Accessing:  readme.txt..."), std::string::npos);
}

// A disk that takes no PROGRAM.BAT, full or write-protected: the launch
// stays on the desktop, and a message box says so with the file's path
// (its second line, 12 pixels below the first, which lies 20 above the
// centre of the box).
TEST_F(LaunchBatch, ALaunchFileThatCannotBeWrittenIsReportedAndTheDesktopStays) {
    OpenGraphics();
    CopyDisk({"MESSAGE.WIN"});
    constexpr int kPathLine = 240 - 20 + 12, kLeft = 90, kRight = 550;
    // Records which pixels of the path's band have the text colour, so two drawings can be
    // compared by shape.
    auto ink = [this] {
        std::vector<bool> rows;
        for (int y = kPathLine - 6; y <= kPathLine + 6; ++y)
            for (int x = kLeft; x <= kRight; ++x)
                rows.push_back(Pixel(x, y) == toolkit::Kit().ColourScheme.WindowText);
        return rows;
    };
    for (bool write_protected : {false, true}) {
        SCOPED_TRACE(write_protected ? "write-protected" : "full");
        std::string title;
        std::vector<bool> shown;
        // Pixels must be taken while the box is up, since LaunchPath returns only after it has
        // closed.
        toolkit::Kit().hooks.dialog_start = [&](toolkit::Window* w) {
            title = w->title;
            shown = ink();
        };
        // Queued beforehand, because the box waits for a key inside LaunchPath.
        Script("key ENTER\n");
        {
            // Held in an optional so that the size limit exists only in the full-disk round and
            // ends with this block, before the checks.
            std::optional<machine::FileSizeLimit> full_disk;
            if (write_protected)
                machine::SetDriveWriteProtected(2, true);
            else
                full_disk.emplace(4);
            LaunchPath("C:\\GAMES\\PLAY.EXE");
            machine::SetDriveWriteProtected(2, false);
        }
        // The hook refers to locals of this round and must not outlive them.
        toolkit::Kit().hooks.dialog_start = nullptr;
        EXPECT_EQ(end_calls, 0) << "the desktop stays";
        EXPECT_EQ(machine::kbhit(), 0) << "a message box took the Enter";
        EXPECT_EQ(title, "Karvel");
        // Draws the expected path on a cleared band, centred at 320, the middle of 90 to 550, and
        // compares it with what the box showed.
        gfx::setfillstyle(gfx::SOLID_FILL, toolkit::Kit().ColourScheme.WindowBack);
        gfx::bar(kLeft, kPathLine - 6, kRight, kPathLine + 6);
        toolkit::Text(320, kPathLine, "C:\\KARVEL\\PROGRAM.BAT",
                      toolkit::Kit().ColourScheme.WindowText, gfx::CENTER_TEXT);
        EXPECT_EQ(shown, ink()) << "the box names the file";
        // A failed write must leave nothing under the final name.
        EXPECT_FALSE(dos::exists("PROGRAM.BAT"));
    }
}

} // namespace
} // namespace desktop
