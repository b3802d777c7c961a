/*
 * Runs the ready-made dialogs from start to finish on a simulated machine, with window files
 * written by the fixture and scripted keys and clicks. A dialog call returns only when the dialog
 * has ended, so input must be prepared beforehand: WhenShown stores a script, and the dialog_start
 * hook queues it once the loop begins. The same hook records what the dialog shows in seen,
 * because lists and controls are gone by the time the call returns. Tests then compare the return
 * value, the result and the recorded snapshots.
 */
#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/test_support.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace toolkit {
namespace {

using testing::ControlSpec;
using testing::kEnterKey;
using testing::kEscKey;
using T = ControlType;

// What a dialog showed when its loop started.
struct Seen {
    std::string title;
    std::vector<std::string> captions, files, directories;
    // path_label and pattern stay empty except for the window with 15 controls, file2.win.
    std::string cwd, path_label, pattern;
};

// The program's own directory C:\KARVEL holds the window files and is
// current, as for the desktop.
struct StandardDialogsTest : testing::ToolkitTest {
    // One entry for each start of a dialog loop, in order. Message boxes count too, and a chooser
    // adds another entry when it carries on after a change of directory or pattern.
    std::vector<Seen> seen;
    std::string when_shown; // script queued when the next dialog appears
    // Holds one script; a second call before a dialog appears replaces the first. Waits in the
    // script therefore count from the moment the dialog is up.
    void WhenShown(std::string script) { when_shown = std::move(script); }
    void WriteWindow(const std::string& name, int x1, int y1, int x2, int y2,
                     const std::vector<ControlSpec>& controls) const {
        // The base class must be named, since this function hides the one it calls.
        ToolkitTest::WriteWindow("KARVEL/" + name, x1, y1, x2, y2, controls);
    }
    void SetUp() override {
        Start();
        MakeDirectory("KARVEL");
        ASSERT_EQ(dos::chdir("C:\\KARVEL"), 0);
        // The single button answers to both Enter and Esc, so a script can dismiss a message with
        // either key.
        WriteWindow("message.win", 170, 140, 470, 300,
                    {{T::PushButton, 280, 260, 360, 284, "OK", kEnterKey, kEscKey}});
        // The captions are blank because Ask fills them in from the caller's strings.
        WriteWindow("yes-no.win", 170, 140, 470, 300,
                    {{T::PushButton, 190, 260, 270, 284, "", kEnterKey},
                     {T::PushButton, 370, 260, 450, 284, "", kEscKey}});
        // The middle button has no key, so a test has to click it.
        WriteWindow("yn-cncl.win", 170, 140, 470, 300,
                    {{T::PushButton, 180, 260, 260, 284, "", kEnterKey},
                     {T::PushButton, 280, 260, 360, 284, ""},
                     {T::PushButton, 380, 260, 460, 284, "", kEscKey}});
        // The order is part of the contract: AskText expects its buttons at 0 and 1 and reads the
        // typed text from control 2.
        WriteWindow("get-info.win", 170, 140, 470, 300,
                    {{T::PushButton, 190, 260, 270, 284, "OK", kEnterKey},
                     {T::PushButton, 370, 260, 450, 284, "Cancel", kEscKey},
                     {T::TextField, 190, 200, 450, 220}});
        WriteWindow("file.win", 150, 100, 490, 380,
                    {{T::PushButton, 170, 340, 250, 364, "OK", kEnterKey},
                     {T::PushButton, 390, 340, 470, 364, "Cancel", kEscKey},
                     {T::ListBox, 170, 130, 400, 326, "", 0, 0, 0, 0, 0, 1},
                     {T::VScrollBar, 410, 146, 426, 310},
                     {T::PushButton, 410, 130, 426, 146, "", 0, 0, 0, 0, 0, 1},
                     {T::PushButton, 410, 310, 426, 326, "", 0, 0, 0, 0, 0, 1}});
        // Position in this list is the control's index. The hook below relies on the pattern field
        // being control 6, the path label control 8, and the total being 15, which no other window
        // here has.
        WriteWindow("file2.win", 20, 60, 620, 420,
                    {{T::PushButton, 40, 380, 120, 404, "OK", kEnterKey},
                     {T::PushButton, 500, 380, 580, 404, "Cancel", kEscKey},
                     {T::Label, 40, 90, 0, 104, "Files:"},
                     {T::Label, 330, 90, 0, 104, "Directories:"},
                     {T::PushButton, 260, 120, 276, 136, "", 0, 0, 0, 0, 0, 1},
                     {T::PushButton, 260, 324, 276, 340, "", 0, 0, 0, 0, 0, 1},
                     {T::TextField, 40, 350, 240, 370},
                     {T::PushButton, 260, 350, 340, 370, "Apply"},
                     {T::Label, 330, 350, 0, 370, "path"},
                     {T::PushButton, 560, 120, 576, 136, "", 0, 0, 0, 0, 0, 1},
                     {T::PushButton, 560, 324, 576, 340, "", 0, 0, 0, 0, 0, 1},
                     {T::ListBox, 40, 120, 250, 340, "", 0, 0, 0, 0, 0, 1},
                     {T::ListBox, 330, 120, 550, 340, "", 0, 0, 0, 0, 0, 1},
                     {T::VScrollBar, 260, 136, 276, 324},
                     {T::VScrollBar, 560, 136, 576, 324}});
        // Called as a dialog's loop starts, when its controls and lists are filled and no scripted
        // answer has been given yet.
        Kit().hooks.dialog_start = [this](Window* w) {
            Seen s;
            s.title = w->title;
            for (int i = 0; i < Kit().ControlCount; ++i)
                s.captions.push_back(Kit().ControlList[static_cast<size_t>(i)]->text);
            s.files = Kit().FileList;
            s.directories = Kit().DirectoryList;
            s.cwd = dos::getcwd();
            if (Kit().ControlCount == 15) {
                s.pattern = Kit().ControlList[6]->text;
                s.path_label = Kit().ControlList[8]->text;
            }
            seen.push_back(s);
            // The exchange empties when_shown, so the script goes to the first dialog that appears
            // and later ones do not repeat it.
            if (!when_shown.empty())
                Script(std::exchange(when_shown, {}));
        };
    }
    void TearDown() override {
        // The hook captured this fixture, which is about to be destroyed, so it is removed from
        // the shared state first.
        Kit().hooks.dialog_start = nullptr;
        ToolkitTest::TearDown();
    }
    void MakeDirectory(const std::string& relative) const {
        std::filesystem::create_directories(machine_under_test->HostPath(relative));
    }
    // Centre of row `row` of a list whose top is y1.
    static int Row(int y1, int row) { return y1 + 14 * row + 7; }
};

TEST_F(StandardDialogsTest, QuestionsMapTheirButtons) {
    struct Case {
        bool three;
        const char* script;
        int result;
    };
    // The clicks land inside the second button of each window: x = 410 lies in 370 to 450 of
    // yes-no.win, x = 320 in 280 to 360 of yn-cncl.win.
    for (Case c :
         {Case{false, "key ENTER", 1}, Case{false, "key ESC", 0}, Case{false, "click 410 272", 0},
          Case{true, "key ENTER", 1}, Case{true, "click 320 272", 0}, Case{true, "key ESC", -1}}) {
        WhenShown(c.script);
        // The last argument is the number of message lines after the title: one here, two in the
        // call with two answers.
        int result = c.three ? AskYesNoCancel({"Yes", "No", "Later", "SAVE", "Save it?"}, 1)
                             : AskYesNo({"OK", "Cancel", "DELETE ITEM", "Ok to delete", "x"}, 2);
        EXPECT_EQ(result, c.result) << c.script;
    }
    // Each question opened one dialog, so entry 0 is the first with two answers and entry 3 the
    // first with three.
    EXPECT_EQ(seen[0].title, "DELETE ITEM");
    EXPECT_EQ(seen[0].captions, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(seen[3].title, "SAVE");
    EXPECT_EQ(seen[3].captions, (std::vector<std::string>{"Yes", "No", "Later"}));
}

TEST_F(StandardDialogsTest, AskTextLeavesTheTextInTheBuffer) {
    WhenShown("type \"notes\"\nkey ENTER");
    EXPECT_EQ(AskText("NAME"), 1);
    EXPECT_EQ(Kit().TextBuffer, "notes");
    // Esc cancels but the typed text is still copied out, because AskText reads the field before
    // it looks at which button ended the loop.
    WhenShown("type \"abc\"\nkey ESC");
    EXPECT_EQ(AskText("NAME"), 0);
    EXPECT_EQ(Kit().TextBuffer, "abc") << "the field starts empty each time";
}

// A window file that cannot be read, or one that lacks the controls a dialog
// addresses (here one button, enough for none of them), counts as missing.
TEST_F(StandardDialogsTest, DialogsWithoutTheirWindowAreCancelled) {
    // A matching file exists, so a chooser's 0 cannot come from an empty list.
    WriteFile("KARVEL/a.txt", "x");
    // Kept to prove that a refused dialog paints nothing.
    std::vector<uint8_t> before = Screen();
    std::string result = "untouched";
    // The first round writes files too short to be windows, the second well-formed windows with
    // one button.
    for (bool readable : {false, true}) {
        for (const char* name :
             {"yes-no.win", "yn-cncl.win", "get-info.win", "file.win", "file2.win"})
            if (readable)
                WriteWindow(name, 170, 140, 470, 300, {{T::PushButton, 190, 260, 270, 284, ""}});
            else
                WriteFile("KARVEL/" + std::string(name), "\x01\x02");
        EXPECT_EQ(AskYesNo({"Y", "N", "T", "L"}, 1), 0);
        EXPECT_EQ(AskYesNoCancel({"Y", "N", "C", "T", "L"}, 1), -1);
        EXPECT_EQ(AskText("T"), 0);
        EXPECT_EQ(FileOpenDialog("OPEN", "*.txt", result), 0);
        EXPECT_EQ(FileDialog("OPEN", "*.txt", result, 0, 1), 0);
        EXPECT_EQ(result, "untouched");
        EXPECT_EQ(Kit().ControlCount, 0);
        EXPECT_EQ(Difference(before, Screen()), "");
        // The hook did not run, so no dialog got as far as its loop.
        EXPECT_TRUE(seen.empty());
    }
}

TEST_F(StandardDialogsTest, FileOpenListsSortedLowerCaseNames) {
    for (const char* name : {"B.TXT", "a.txt", "C.TXT", "D.DOC"})
        WriteFile("KARVEL/" + std::string(name), "x");
    // A directory whose name fits the pattern must not be listed among the files.
    MakeDirectory("KARVEL/SUB.TXT");
    std::string result;
    // Clicks the third line, at y = 165, which selects c.txt; Enter then presses OK.
    WhenShown("click 250 " + std::to_string(Row(130, 2)) + "\nwait 100\nkey ENTER");
    EXPECT_EQ(FileOpenDialog("OPEN", "*.txt", result), 1);
    EXPECT_EQ(result, "c.txt");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].title, "OPEN");
    EXPECT_EQ(seen[0].files, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(Kit().FileList.empty()) << "freed at the end";
    // Later than 7 ticks after the last click, which would otherwise pair with
    // this one's first: the click state spans calls.
    WhenShown("wait 500\ndblclick 250 " + std::to_string(Row(130, 1)));
    // The double click takes the file by itself; the script has no Enter.
    EXPECT_EQ(FileOpenDialog("OPEN", "*.txt", result), 1);
    EXPECT_EQ(result, "b.txt");
    WhenShown("key ESC");
    EXPECT_EQ(FileOpenDialog("OPEN", "*.txt", result), 0);
}

// With a picture, the chooser shows the selected file in the room below
// Cancel beside the list, as it opens and whenever another line is chosen.
TEST_F(StandardDialogsTest, FileOpenShowsThePictureOfTheSelectedLine) {
    // Replaces the fixture's file.win with a layout that leaves room under the buttons on the
    // right.
    WriteWindow("file.win", 170, 135, 470, 330,
                {{T::PushButton, 370, 190, 450, 212, "OK", kEnterKey},
                 {T::PushButton, 370, 224, 450, 246, "Cancel", kEscKey},
                 {T::ListBox, 190, 170, 330, 313, "", 0, 0, 0, 0, 0, 1},
                 {T::VScrollBar, 332, 187, 348, 296},
                 {T::PushButton, 332, 170, 348, 186, "", 0, 0, 0, 0, 0, 1},
                 {T::PushButton, 332, 297, 348, 313, "", 0, 0, 0, 0, 0, 1}});
    for (const char* name : {"A.ICN", "B.ICN", "C.ICN"})
        WriteFile("KARVEL/" + std::string(name), "x");
    std::vector<std::string> pictures;
    ChoiceArea where;
    // Keeps the name from each call but just the last area, which is enough as the window does not
    // move.
    auto picture = [&](const std::string& name, const ChoiceArea& area) {
        pictures.push_back(name);
        where = area;
    };
    std::string result;
    WhenShown("click 250 " + std::to_string(Row(170, 2)) + "\nwait 100\nclick 250 " +
              std::to_string(Row(170, 2)) + "\nwait 500\nkey ENTER");
    EXPECT_EQ(FileOpenDialog("Select Icon", "*.icn", result, picture), 1);
    EXPECT_EQ(result, "c.icn");
    // The second click on the same line draws nothing again.
    EXPECT_EQ(pictures, (std::vector<std::string>{"a.icn", "c.icn"}));
    // The area has the width of the Cancel button, begins 8 pixels below it at 246 + 8 = 254, and
    // ends level with the bottom of the list at 313.
    EXPECT_EQ(where.x1, 370);
    EXPECT_EQ(where.y1, 254);
    EXPECT_EQ(where.x2, 450);
    EXPECT_EQ(where.y2, 313);
}

TEST_F(StandardDialogsTest, FileOpenWithoutMatchesSaysSo) {
    std::string result;
    WhenShown("key ENTER");
    EXPECT_EQ(FileOpenDialog("OPEN", "*.icn", result), 0);
    // The message is the one dialog seen: with nothing to choose from, the chooser itself does not
    // open.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "ERROR");
}

TEST_F(StandardDialogsTest, FileListsStopAtTheirLimitsWithAWarning) {
    // Five files more than the 400 a list holds.
    for (int i = 0; i < 405; ++i)
        WriteFile("KARVEL/F" + std::to_string(i) + ".DAT", "");
    std::string result;
    // The script serves two dialogs in turn: Enter dismisses the warning, the wait lets the
    // chooser appear, and Esc cancels it.
    Script("key ENTER\nwait 1000\nkey ESC");
    EXPECT_EQ(FileOpenDialog("OPEN", "*.dat", result), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "ATTENTION");
    EXPECT_EQ(seen[1].files.size(), 400u);

    // The 405 files are still there, so both lists now overflow and two warnings come before the
    // chooser.
    for (int i = 0; i < 101; ++i)
        MakeDirectory("KARVEL/D" + std::to_string(i));
    // Emptied so that the indices below count from the second chooser's dialogs.
    seen.clear();
    Script("key ENTER\nwait 1000\nkey ENTER\nwait 1000\nkey ESC");
    EXPECT_EQ(FileDialog("CHOOSE", "*.dat", result, 0, 1), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "ATTENTION");
    EXPECT_EQ(seen[1].title, "ATTENTION");
    // The limit covers the directories, with "." among them; the drive is added beyond it.
    EXPECT_EQ(seen[2].directories.size(), 100u + 1) << "100 directories and drive C:";
    EXPECT_EQ(seen[2].directories.front(), ".");
}

TEST_F(StandardDialogsTest, DirectoryListHasSubdirectoriesThenDrives) {
    MakeDirectory("KARVEL/utils");
    MakeDirectory("KARVEL/GAMES");
    MakeDirectory("D_DRIVE");
    MakeDirectory("A_DRIVE");
    // Drives are numbered from 0 for A:, so 3 is D:.
    machine::MapDrive(3, machine_under_test->HostPath("D_DRIVE"));
    machine::MapDrive(0, machine_under_test->HostPath("A_DRIVE"));
    std::string result;
    WhenShown("key ESC");
    FileDialog("CHOOSE", "*.*", result, 0, 1);
    ASSERT_EQ(seen.size(), 1u);
    // Floppies were not asked for, so A: is left out although it is mapped. Directories are sorted
    // in lower case and the drives follow in upper case.
    EXPECT_EQ(seen[0].directories,
              (std::vector<std::string>{".", "..", "games", "utils", "C:", "D:"}));
    EXPECT_EQ(seen[0].path_label, "C:\\KARVEL");
    EXPECT_EQ(seen[0].pattern, "*.*");
    WhenShown("key ESC");
    FileDialog("CHOOSE", "*.*", result, 1, 0);
    EXPECT_EQ(seen[1].directories, (std::vector<std::string>{".", "..", "games", "utils", "A:"}));
    // Drive 2 is C:, which listing the other drives must leave current.
    EXPECT_EQ(dos::getdisk(), 2);
}

TEST_F(StandardDialogsTest, DoubleClickOnTheParentThenOk) {
    WriteFile("KARVEL/TOOL.EXE", "x");
    WriteFile("ROOT.EXE", "x");
    std::string result;
    // Row 1 of the directory list is "..", at y = 120 + 14 + 7 = 141. The wait lets the new lists
    // appear before Enter takes the selected file.
    WhenShown("dblclick 400 " + std::to_string(Row(120, 1)) + "\nwait 1000\nkey ENTER");
    EXPECT_EQ(FileDialog("RUN", "*.exe", result, 0, 1), 1);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].directories, (std::vector<std::string>{".", "..", "C:"}));
    EXPECT_EQ(seen[0].files, (std::vector<std::string>{"tool.exe"}));
    // A root lists its subdirectories, then the drives.
    EXPECT_EQ(seen.back().directories, (std::vector<std::string>{"karvel", "C:"}));
    // The last snapshot shows the chooser after the move to the root, with the file list read
    // again.
    EXPECT_EQ(seen.back().files, (std::vector<std::string>{"root.exe"}));
    EXPECT_EQ(seen.back().path_label, "C:\\");
    EXPECT_EQ(result, "root.exe");
    EXPECT_EQ(Kit().LastDirectory, "C:\\");
    EXPECT_EQ(Kit().LastDrive, 2);
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL") << "the DOS directory is as before";

    // The next chooser starts where this one ended.
    seen.clear();
    // Esc is enough here, since what matters is the directory in which the chooser opens.
    WhenShown("key ESC");
    EXPECT_EQ(FileDialog("RUN", "*.exe", result, 0, 1), 0);
    // The hook reads the directory while the chooser is open; the next check shows that it is put
    // back when the call returns.
    EXPECT_EQ(seen[0].cwd, "C:\\");
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL");

    // Graphics opened anew: back to the current DOS directory.
    GraphicsOpen(0, 0, 1);
    seen.clear();
    WhenShown("key ESC");
    FileDialog("RUN", "*.exe", result, 0, 1);
    EXPECT_EQ(seen[0].cwd, "C:\\KARVEL");
}

// From the keyboard: Shift+Tab reaches the directory list, Down selects
// "..", Space opens it as a double click does, and Enter takes the file.
TEST_F(StandardDialogsTest, SpaceOnTheFocusedDirectoryListOpensTheSelectedDirectory) {
    WriteFile("KARVEL/TOOL.EXE", "x");
    WriteFile("ROOT.EXE", "x");
    std::string result;
    // One Down is enough because "." is the first line and ".." the second. The wait gives the
    // chooser time to list the root before Enter.
    WhenShown("shift SHIFT down\nkey TAB\nshift SHIFT up\nkey DOWN\nkey SPACE\nwait 500\n"
              "key ENTER");
    EXPECT_EQ(FileDialog("RUN", "*.exe", result, 0, 1), 1);
    EXPECT_EQ(seen.back().path_label, "C:\\");
    EXPECT_EQ(result, "root.exe");
}

// A letter on a focused list moves to the next line that starts with it,
// round to the first again: Select Icon's list has the focus when it opens;
// the program chooser opens on its pattern and Shift+Tab twice reaches its
// file list, over the directory list.
TEST_F(StandardDialogsTest, ALetterMovesAFocusedListToTheNextLineStartingWithIt) {
    for (const char* name : {"CARD.TXT", "BOOK.TXT", "CALC.TXT", "ABC.TXT"})
        WriteFile("KARVEL/" + std::string(name), "x");
    std::string result;
    // Sorted, the list is abc, book, calc, card with abc selected: the first c moves to calc, the
    // second to card.
    WhenShown("type \"cc\"\nkey ENTER");
    EXPECT_EQ(FileOpenDialog("OPEN", "*.txt", result), 1);
    EXPECT_EQ(result, "card.txt");
    WhenShown("type \"ccc\"\nkey ENTER");
    EXPECT_EQ(FileOpenDialog("OPEN", "*.txt", result), 1);
    EXPECT_EQ(result, "calc.txt") << "the third c goes round to the first";
    // The b goes from abc to book, which shows that the letter reached the file list and not the
    // pattern field.
    WhenShown("shift SHIFT down\nkey TAB\nkey TAB\nshift SHIFT up\ntype \"b\"\nkey ENTER");
    EXPECT_EQ(FileDialog("RUN", "*.txt", result, 0, 1), 1);
    EXPECT_EQ(result, "book.txt");
}

TEST_F(StandardDialogsTest, PatternTakesEffectThroughItsButton) {
    WriteFile("KARVEL/A.TXT", "x");
    WriteFile("KARVEL/B.DOC", "x");
    std::string result;
    // Three backspaces take "txt" off "*.txt" and the typing makes it "*.doc". The click at 300,
    // 360 hits the middle of Apply, and Enter follows once the list has been read anew.
    WhenShown("key BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\ntype \"doc\"\nwait 1000\n"
              "click 300 360\nwait 1000\nkey ENTER");
    EXPECT_EQ(FileDialog("OPEN", "*.txt", result, 0, 1), 1);
    EXPECT_EQ(seen[0].files, (std::vector<std::string>{"a.txt"}));
    // Applying the pattern starts the loop again, so the new list is in the last snapshot and the
    // old one in the first.
    EXPECT_EQ(seen.back().files, (std::vector<std::string>{"b.doc"}));
    EXPECT_EQ(result, "b.doc");
}

TEST_F(StandardDialogsTest, MessagesAfterADirectoryChangeStillShow) {
    MakeDirectory("BIG");
    // One file more than the list holds, so entering BIG brings up the warning.
    for (int i = 0; i < 401; ++i)
        WriteFile("BIG/F" + std::to_string(i) + ".DAT", "");
    std::string result;
    // Up to the root, then into BIG, whose list is too long; the warning's
    // window file lies in the program's directory, not in BIG.
    WhenShown("dblclick 400 " + std::to_string(Row(120, 1)) + "\nwait 1000\ndblclick 400 " +
              std::to_string(Row(120, 0)) + "\nwait 1000\nkey ENTER\nwait 1000\nkey ESC");
    // In the root the first line is big, ahead of karvel, so the second double click is on row 0.
    // Enter then dismisses the warning and Esc cancels the chooser.
    EXPECT_EQ(FileDialog("OPEN", "*.dat", result, 0, 1), 0);
    std::vector<std::string> titles;
    for (const Seen& s : seen)
        titles.push_back(s.title);
    // Looked up by title, since the warning's place among the snapshots depends on how often the
    // chooser's loop restarted.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "ATTENTION"), titles.end());
    // After the warning the chooser is back in BIG, although the message window was read from
    // another directory.
    EXPECT_EQ(seen.back().cwd, "C:\\BIG");
    EXPECT_EQ(dos::getcwd(), "C:\\KARVEL");
}

TEST_F(StandardDialogsTest, OkWithNoFilesLeavesTheResult) {
    // A value set beforehand shows whether OK on an empty list writes to the result.
    std::string result = "kept";
    WhenShown("key ENTER");
    EXPECT_EQ(FileDialog("OPEN", "*.none", result, 0, 1), 0);
    EXPECT_EQ(result, "kept");
}

} // namespace
} // namespace toolkit
