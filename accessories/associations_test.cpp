// The association table's dialogs, Run Program, the batch-file placeholder
// and the About box, driven through their windows with scripted input.

#include "accessories/about_box.h"
#include "accessories/accessories.h"
#include "accessories/associations.h"
#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/scheme.h"
#include "toolkit/standard_dialogs.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace accessories {
namespace {

using desktop::Association;
using desktop::Desk;
using toolkit::Window;

TEST(AssociationRules, TypedExtensionsAreStoredInFourUpperCaseCharacters) {
    // The cases cover a missing dot, a given dot, text that is too long and text that is too
    // short. "a.b" shows that only a leading dot counts: it gets one of its own and keeps the
    // inner one as a character.
    const std::pair<const char*, const char*> cases[] = {
        {"txt", ".TXT"}, {".c", ".C  "}, {"doc2", ".DOC"}, {".bas", ".BAS"},
        {"a.b", ".A.B"}, {"H", ".H  "},  {".", ".   "},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(StoredExtension(typed), stored) << typed;
}

TEST(AssociationRules, OnlyExtensionsTheSettingsFileCanHoldAreStorable) {
    EXPECT_TRUE(ExtensionStorable(".C  "));
    // Nothing but padding follows the dot, so there is no blank inside the word to refuse.
    EXPECT_TRUE(ExtensionStorable(".   "));
    EXPECT_FALSE(ExtensionStorable(".T X"));
    // A blank directly after the dot is not padding, because letters follow it.
    EXPECT_FALSE(ExtensionStorable(". TX"));
    EXPECT_FALSE(ExtensionStorable(".*  "));
}

TEST(AssociationRules, TheDisplayLineShowsTheProgramsFileName) {
    // Four blanks stand before the arrow: two of padding from the stored extension and two from
    // the separator.
    EXPECT_EQ(AssociationDisplayLine({".C  ", "C:\\TOOLS\\EDIT.COM"}), ".C    =>  EDIT.COM");
    EXPECT_EQ(AssociationDisplayLine({".TXT", "VIEW.EXE"}), ".TXT  =>  VIEW.EXE");
    // The longest stored forms fit; arguments after the program are not shown.
    EXPECT_EQ(AssociationDisplayLine({".DOC", "D:\\A\\B\\WORDPROC.EXE /R"}),
              ".DOC  =>  WORDPROC.EXE");
}

// Each dialog that starts running takes the next step: it looks at the
// window and queues the input that answers it.
class Dialogs : public desktop::DesktopTest {
protected:
    using Step = std::function<void(Window*)>;

    void SetUp() override {
        // A fatal failure inside a helper ends only that helper; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        ASSERT_NO_FATAL_FAILURE(
            CopyDisk({"ASC-TABL.WIN", "ASC-ADD.WIN", "RUN-PGM.WIN", "BATCH.WIN", "MESSAGE.WIN",
                      "MESSAGE4.WIN", "YES-NO.WIN", "FILE2.WIN"}));
        Desk().settings.SaveChanges = 0;
        // Runs at each start of DialogRun, not once for each window. The table starts again after
        // a nested dialog or a handled click, so one open window can use up several steps.
        toolkit::Kit().hooks.dialog_start = [this](Window* w) {
            if (steps.empty()) {
                ADD_FAILURE() << "a dialog no step expected: \"" << w->title << "\"";
                // Esc closes the unexpected dialog, so that the test fails instead of waiting for
                // input that nobody queued.
                Script("key ESC\n");
                return;
            }
            // The step leaves the queue before it runs, so the next dialog to start finds its own
            // step in front.
            Step step = std::move(steps.front());
            steps.pop_front();
            step(w);
        };
    }
    void TearDown() override {
        // The hook captures this fixture and sits in the shared toolkit state, so it must not
        // outlast the test.
        toolkit::Kit().hooks.dialog_start = nullptr;
        EXPECT_TRUE(steps.empty()) << steps.size() << " expected dialogs did not run";
    }

    void Then(Step step) { steps.push_back(std::move(step)); }
    // A dialog with this title that is answered by the script.
    void Then(std::string title, std::string script) {
        // Title and script are captured by value, because the step runs long after this call has
        // returned.
        Then([this, title, script](Window* w) {
            EXPECT_EQ(w->title, title);
            Script(script);
        });
    }

    // Gives a click on the middle of a control. ControlList describes the window that is open now,
    // so call this inside a step and not while the steps are being queued.
    static std::string Click(int index) {
        const toolkit::Control& c = *toolkit::Kit().ControlList[static_cast<size_t>(index)];
        return "click " + std::to_string((c.x1 + c.x2) / 2) + " " +
               std::to_string((c.y1 + c.y2) / 2) + "\n";
    }
    // A line of the table's list (control 2).
    static std::string Row(int row, const char* verb = "click") {
        const toolkit::Control& list = *toolkit::Kit().ControlList[2];
        // Skips 3 pixels at the top and the rows above, then goes half a row down to hit the
        // middle. Rows count from the first visible line, which equals the table index only while
        // the list is not scrolled.
        int y = list.y1 + 3 + row * toolkit::kListRowHeight + toolkit::kListRowHeight / 2;
        return std::string(verb) + " " + std::to_string(list.x1 + 30) + " " + std::to_string(y) +
               "\n";
    }
    // The caller gives the exact count, in which padding blanks count too: clearing ".B  " takes
    // four.
    static std::string Backspaces(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i)
            keys += "key BACKSPACE\n";
        return keys;
    }
    std::vector<uint8_t> Screen() const {
        // Copies the visible page as one run of bytes, one for each pixel, so that a later
        // comparison shows whether closing the windows restored what was there.
        machine::Video& v = machine::VideoMemory();
        const uint8_t* first = machine::VideoRow(v, v.visual_page, 0);
        return {first, first + 640 * 480};
    }

    // A reference to the live table: tests fill it before opening a dialog and see the dialog's
    // changes without fetching it again.
    std::vector<Association>& table = Desk().associations;
    std::deque<Step> steps;
};

// Extensions are written in their padded stored form, as the table holds them, and each starts
// with a different letter so that a test can tell which line it reached.
const std::vector<Association> kThree = {{".A  ", "A.EXE"}, {".B  ", "B.EXE"}, {".C  ", "C.EXE"}};

TEST_F(Dialogs, AnEmptyTableOpensAddAtOnceAndItsCancelClosesBoth) {
    std::vector<uint8_t> before = Screen();
    // The only step: if the table's own dialog ran as well, the hook would report it as
    // unexpected.
    Then("Add Association", "key ESC\n");
    AssociationTableDialog();
    EXPECT_TRUE(table.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two vectors of 307200 bytes.
    EXPECT_TRUE(Screen() == before) << "a window was left on the screen";
}

TEST_F(Dialogs, AddOnAnEmptyTableAppendsTheTypedEntryInItsStoredForm) {
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Add Association");
        // Control 3 is the program field. The click moves the focus there, and Enter then stands
        // for OK.
        Script("type \".c\"\nwait 200\n" + Click(3) + R"(type "C:\TOOLS\EDIT.COM")" +
               "\nkey ENTER\n");
    });
    // The table's dialog runs for the first time only now that it has an entry.
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].extension, ".C  ");
    EXPECT_EQ(table[0].program, "C:\\TOOLS\\EDIT.COM");
}

TEST_F(Dialogs, DeletingTheOnlyEntryOpensAddAndItsCancelClosesTheTable) {
    table = {{".TXT", "VIEW.EXE"}};
    // Control 6 of the table's window is Delete.
    Then([this](Window*) { Script(Click(6)); });
    Then("Delete", "key ENTER\n");
    // No table step stands between the question and Add, because the loop goes straight to Add
    // once the table is empty.
    Then("Add Association", "key ESC\n");
    AssociationTableDialog();
    EXPECT_TRUE(table.empty());
}

TEST_F(Dialogs, CancelledDeleteKeepsTheEntry) {
    table = kThree;
    Then([this](Window*) { Script(Click(6)); });
    Then("Delete", "key ESC\n");
    // The table still has entries after the cancelled question, so its dialog starts again and
    // needs this step.
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    EXPECT_EQ(table.size(), 3u);
}

// After a delete, Change shows which line is selected.
struct DeleteCase {
    int row;
    // The extensions expected to remain after the deletion, in table order.
    const char* left[2];
};
class DeleteSelection : public Dialogs, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteSelection, SelectsTheLineAChangeThenEdits) {
    const DeleteCase& c = GetParam();
    table = kThree;
    // A click on a line ends one run of the table's dialog, so pressing Delete needs a step of its
    // own.
    Then([this, &c](Window*) { Script(Row(c.row)); });
    Then([this](Window*) { Script(Click(6)); });
    Then("Delete", "key ENTER\n");
    Then([this](Window*) { Script(Click(7)); });
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Change Association");
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, ".B  ");
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "B.EXE");
        Script("key ESC\n");
    });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].extension, c.left[0]);
    EXPECT_EQ(table[1].extension, c.left[1]);
}
INSTANTIATE_TEST_SUITE_P(OfThree, DeleteSelection,
                         ::testing::Values(DeleteCase{2, {".A  ", ".B  "}},   // the last line
                                           DeleteCase{0, {".B  ", ".C  "}})); // line 0

// Without a mouse: Tab to the list, Down twice, Tab on to Change and Space.
// The table opens with the focus on its list; Tab goes on to the buttons
// beside it, top to bottom (the list's up arrow, Add, Change).
TEST_F(Dialogs, TheKeyboardSelectsALineAndChangesIt) {
    table = kThree;
    Then([this](Window*) {
        Script("key DOWN\nkey DOWN\nkey UP\nkey TAB\nkey TAB\nkey TAB\nkey SPACE\n");
    });
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Change Association");
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, ".B  ");
        Script("key ESC\n");
    });
    // Back from Change to the list with Shift+Tab: a letter moves to the
    // next line whose extension starts with it.
    Then([this](Window*) {
        // Shift is held for the three Tabs that lead back to the list and released before the
        // letter is typed. From ".B  " the letter moves to ".C  ", and three more Tabs return to
        // Change.
        Script("shift SHIFT down\nkey TAB\nkey TAB\nkey TAB\nshift SHIFT up\ntype \"c\"\n"
               "key TAB\nkey TAB\nkey TAB\nkey SPACE\n");
    });
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Change Association");
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, ".C  ");
        Script("key ESC\n");
    });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    EXPECT_EQ(table.size(), 3u);
}

// The list shows eleven lines; an entry added below them is scrolled into
// view, selected, and what Change then edits.
TEST_F(Dialogs, AnAddedEntryBecomesTheSelectedLineInView) {
    // Twelve equal entries overflow the eleven visible lines by one, so the new entry, at index
    // 12, is sure to lie below the view.
    table.assign(12, Association{".TXT", "VIEW.EXE"});
    Then([this](Window*) { Script(Click(1)); });
    Then([this](Window*) {
        Script("type \"z\"\nwait 200\n" + Click(3) + "type \"Z.EXE\"\nkey ENTER\n");
    });
    Then([this](Window*) {
        // Control 5 is the scroll bar. With thirteen lines and the last one selected, the first
        // visible line is 12 - 11 + 1 = 2, so the thumb has to leave the top.
        EXPECT_GT(toolkit::Kit().ControlList[5]->value, 0) << "the thumb stayed at the top";
        Script(Click(7));
    });
    Then([this](Window*) {
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, ".Z  ");
        Script("key ESC\n");
    });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(table[12].program, "Z.EXE");
}

TEST_F(Dialogs, ADoubleClickOnALineChangesThatLine) {
    table = kThree;
    Then([this](Window*) { Script(Row(1, "dblclick")); });
    // The first click already ends a run of the dialog, and the table starts again before the
    // second arrives. This step takes that start and queues nothing, as the second click is
    // already on its way.
    Then([](Window*) {}); // between the two clicks
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Change Association");
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, ".B  ");
        // Four backspaces remove the stored ".B  " with its padding, and "doc2" is then cut to
        // ".DOC".
        Script(Backspaces(4) + "type \"doc2\"\nkey ENTER\n");
    });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].extension, ".DOC");
    EXPECT_EQ(table[1].program, "B.EXE");
}

TEST_F(Dialogs, OkWithAnEmptyFieldChangesNothing) {
    table = kThree;
    Then([this](Window*) { Script(Click(7)); });
    // Five backspaces empty "A.EXE". OK on an empty field acts as Cancel, so no message comes and
    // the next dialog is the table again.
    Then([this](Window*) { Script(Click(3) + Backspaces(5) + "key ENTER\n"); });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    EXPECT_EQ(table[0].program, "A.EXE");
}

TEST_F(Dialogs, AFullTableRefusesAddWithAMessage) {
    table.assign(desktop::kMaxAssociations, Association{".TXT", "VIEW.EXE"});
    Then([this](Window*) { Script(Click(1)); });
    // The message comes in place of the Add window, which is not opened at all when the table is
    // full.
    Then("ERROR", "key ENTER\n");
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    EXPECT_EQ(table.size(), static_cast<size_t>(desktop::kMaxAssociations));
}

TEST_F(Dialogs, AnExtensionTheSettingsFileCannotHoldIsRefusedAndCanBeMended) {
    table = kThree;
    Then([this](Window*) { Script(Click(1)); });
    Then([this](Window*) {
        // "t*" becomes ".T* ", and the star makes it fail the check.
        Script("type \"t*\"\nwait 200\n" + Click(3) + "type \"X.EXE\"\nkey ENTER\n");
    });
    Then("ERROR", "key ENTER\n");
    // The same Add window runs again with its fields as they were typed.
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Add Association");
        // The focus goes back to the extension, one backspace removes the star and the added
        // letter makes "tx", which is stored as ".TX ".
        Script(Click(2) + Backspaces(1) + "type \"x\"\nkey ENTER\n");
    });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[3].extension, ".TX ");
    EXPECT_EQ(table[3].program, "X.EXE");
}

// Browse from Add offers no floppy drives, from Run Program it does; both put
// the chosen file's full path into the program field.
TEST_F(Dialogs, BrowseFillsTheProgramFieldWithThePathOfTheChosenFile) {
    std::filesystem::create_directories(machine.HostPath("FLOPPY"));
    // Drive 0 is A:, so the list has a floppy to offer and its absence from the Add dialog's
    // Browse means something.
    machine::MapDrive(0, machine.HostPath("FLOPPY"));
    // An empty file will do, since Browse deals only with its name.
    Write("EDIT.EXE", "");
    auto offers_floppy = [] {
        const std::vector<std::string>& d = toolkit::Kit().DirectoryList;
        return std::find(d.begin(), d.end(), "A:") != d.end();
    };
    table = kThree;
    Then([this](Window*) { Script(Click(1)); });
    // Control 6 of the edit window is Browse; in the table's window the same number is Delete.
    Then([this](Window*) { Script(Click(6)); });
    Then([&](Window* w) {
        EXPECT_EQ(w->title, "Browse");
        EXPECT_FALSE(offers_floppy());
        // Enter takes edit.exe, the one file that matches "*.exe".
        Script("key ENTER\n");
    });
    Then([this](Window*) {
        // The edit dialog starts again after Browse, and its program field holds the directory
        // joined with the name in the list's lower case.
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "C:\\KARVEL\\edit.exe");
        Script("key ESC\n");
    });
    Then("Association Table", "key ESC\n");
    AssociationTableDialog();

    // Run Program offers every kind of program the machine runs.
    Write("SETUP.COM", "");
    Write("GO.BAT", "");
    // In the Run Program window control 2 is Browse.
    Then([this](Window*) { Script(Click(2)); });
    Then([&](Window* w) {
        EXPECT_EQ(w->title, "Run Program");
        EXPECT_TRUE(offers_floppy());
        // The three patterns give one list in alphabetical order, not one group for each pattern.
        EXPECT_EQ(toolkit::Kit().FileList,
                  (std::vector<std::string>{"edit.exe", "go.bat", "setup.com"}));
        EXPECT_EQ(toolkit::Kit().ControlList[6]->text, "*.exe;*.com;*.bat");
        Script("key ENTER\n");
    });
    Then([this](Window*) {
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "C:\\KARVEL\\edit.exe");
        Script("key ESC\n");
    });
    RunProgramDialog();
    // Browsing only fills the field; with Esc afterwards nothing is launched.
    EXPECT_EQ(end_calls, 0);
}

TEST_F(Dialogs, RunProgramKeepsThePauseChoiceAfterCancel) {
    // The rest of the test depends on this starting value, so it stops here if that differs.
    ASSERT_EQ(Desk().settings.PauseAfterRun, 1);
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "Run Program");
        // Control 5 is the pause check box, which opens showing the stored setting.
        EXPECT_EQ(toolkit::Kit().ControlList[5]->value, 1);
        // The click clears the box and Esc then cancels, so the setting must be kept even though
        // nothing runs.
        Script(Click(5) + "key ESC\n");
    });
    RunProgramDialog();
    EXPECT_EQ(Desk().settings.PauseAfterRun, 0);
    EXPECT_EQ(end_calls, 0);
    // The cancelled dialog wrote no batch file.
    EXPECT_TRUE(Read("PROGRAM.BAT").empty());

    Then([this](Window*) {
        EXPECT_EQ(toolkit::Kit().ControlList[5]->value, 0);
        // The std::string is needed for the +, since two string literals cannot be added to each
        // other.
        Script(R"(type "C:\GAMES\X.EXE")" + std::string("\nkey ENTER\n"));
    });
    RunProgramDialog();
    EXPECT_EQ(end_calls, 1);
    std::string bat = Read("PROGRAM.BAT");
    EXPECT_NE(bat.find("cd \\GAMES\r\n"), std::string::npos) << bat;
    // The return to C: follows the program line directly, with no pause between them, because the
    // box was cleared earlier.
    EXPECT_NE(bat.find("\r\nC:\\GAMES\\X.EXE\r\nC:\r\ncd \\KARVEL\r\n"), std::string::npos) << bat;
}

TEST_F(Dialogs, RunProgramWithPauseOpensADocumentWithItsProgram) {
    table = {{".TXT", "VIEW.EXE"}};
    // A document is typed, not a program, so the table has to supply VIEW.EXE for .TXT.
    Then([this](Window*) { Script(R"(type "C:\DOCS\A.TXT")" + std::string("\nkey ENTER\n")); });
    RunProgramDialog();
    EXPECT_EQ(end_calls, 1);
    EXPECT_EQ(Desk().settings.PauseAfterRun, 1);
    std::string bat = Read("PROGRAM.BAT");
    // The program comes first with the document as its argument, and the pause follows because the
    // setting is still 1.
    EXPECT_NE(bat.find("\r\nVIEW.EXE C:\\DOCS\\A.TXT\r\npause\r\nC:\r\n"), std::string::npos)
        << bat;
}

TEST_F(Dialogs, TheBatchFileDialogOnlyTellsThatItIsNotAvailable) {
    // Without this the desktop's own BatchFileDialog would not have the accessories' dialog to
    // call.
    AssociationsInstall();
    std::vector<uint8_t> before = Screen();
    Then([this](Window* w) {
        EXPECT_EQ(w->title, ""); // the message over the batch window
        Script("key ENTER\n");
    });
    desktop::BatchFileDialog();
    EXPECT_TRUE(Screen() == before);
    // The second time the function is called directly, as the desktop's hook does not pass on its
    // result.
    Then("", "key ESC\n");
    EXPECT_EQ(BatchFileDialog(), 0);
}

TEST_F(Dialogs, TheMenuPositionsRunTheDialogs) {
    AssociationsInstall();
    AboutBoxInstall();
    // The two numbers give the place in the command table. Only the installed functions are
    // compared, and no dialog opens, so no step is queued.
    EXPECT_EQ(desktop::CommandAt(3, 1), &AssociationTableDialog);
    EXPECT_EQ(desktop::CommandAt(0, 4), &RunProgramDialog);
    EXPECT_EQ(desktop::CommandAt(4, 7), &AboutBox);
}

// Rows of the rectangle that hold the colour: first and last, or -1.
std::pair<int, int> RowsWith(int x1, int y1, int x2, int y2, int colour) {
    machine::Video& v = machine::VideoMemory();
    int top = -1, bottom = -1;
    for (int y = y1; y <= y2; ++y) {
        const uint8_t* row = machine::VideoRow(v, v.visual_page, y);
        // x2 is inclusive while find takes an end past the last element, hence the + 1 in both
        // places.
        if (std::find(row + x1, row + x2 + 1, colour) != row + x2 + 1) {
            // The top is set by the first row that matches and the bottom by each later one. Ink
            // in rows 5, 6 and 9 gives {5, 9}; gaps are not reported.
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return {top, bottom};
}

TEST_F(Dialogs, TheAboutBoxShowsItsThreeLinesInOrderCentred) {
    std::vector<uint8_t> before = Screen();
    Then([this](Window* w) {
        EXPECT_EQ(w->title, "");
        // Stops just above the button, so that its own colours are not taken for text.
        int bottom = toolkit::Kit().ControlList[0]->y1 - 1;
        // Each line of text has its own colour, which is how the rows are told apart. The 2 pixels
        // on the sides and top keep the window's edge out of the search.
        auto name = RowsWith(w->x1 + 2, w->y1 + 2, w->x2 - 2, bottom, 9);
        auto what = RowsWith(w->x1 + 2, w->y1 + 2, w->x2 - 2, bottom, 4);
        auto version = RowsWith(w->x1 + 2, w->y1 + 2, w->x2 - 2, bottom, 1);
        // Also catches a missing name, as -1 fails it. It is an ASSERT because the loop below uses
        // these rows to read video memory.
        ASSERT_GE(name.first, w->y1 + 18);
        // Strictly less, so the lines may not share even one row.
        EXPECT_LT(name.second, what.first);
        EXPECT_LT(what.second, version.first);
        // Centred: the name's ink as far from the left edge as from the right.
        machine::Video& v = machine::VideoMemory();
        // Each starts at the opposite edge, so the first pixel found moves both.
        int left = w->x2, right = w->x1;
        for (int y = name.first; y <= name.second; ++y) {
            const uint8_t* row = machine::VideoRow(v, v.visual_page, y);
            for (int x = w->x1; x <= w->x2; ++x)
                if (row[x] == 9) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        }
        // A few pixels of tolerance cover the rounding of the centre and the bold pass, which
        // widens the name by one pixel on the right only.
        EXPECT_NEAR(left - w->x1, w->x2 - right, 3);
        Script("key ENTER\n");
    });
    AboutBox();
    EXPECT_TRUE(Screen() == before);
}

} // namespace
} // namespace accessories
