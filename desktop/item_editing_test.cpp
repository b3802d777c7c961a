/*
 * Drives the item dialogs and the entry deletion through scripted keys and clicks, then checks the
 * files written, the loaded group and the pixels on the screen. A test puts files in place, loads
 * a group, queues its script and calls a command that runs its dialogs until the script has
 * answered them. A hook records what every starting dialog shows, so a test can compare the
 * sequence of titles, the field texts and the preview icon afterwards. The order matters: the
 * script must be queued before the command is called, because the command returns after its last
 * dialog has closed.
 */
#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/item_editing.h"
#include "desktop/item_files.h"
#include "platform/dos/dos.h"
#include "platform/graphics/golden.h"
#include "platform/machine/machine.h"
#include "platform/machine/video.h"
#include "toolkit/dialog.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace desktop {
namespace {

// Where the dialogs' controls lie on the 480-line screen (the window files).
constexpr const char* kClickCommand = "click 300 202\n";     // i-new.win field 5
constexpr const char* kClickProgramFile = "click 70 250\n";  // i-new.win field 7
constexpr const char* kClickBrowse = "click 96 299\n";       // i-new.win button 8
constexpr const char* kClickGroupFile = "click 70 232\n";    // i-newg.win field 6
constexpr const char* kClickGroupButton = "click 320 261\n"; // i-type.win button 1

// Script lines with a pause after each, so that every step reaches the
// dialog it is meant for (the events of one moment are delivered together).
std::string Paced(std::string_view lines) {
    // "key ESC\nkey ENTER\n" becomes "key ESC\nwait 100\nkey ENTER\nwait 100\n". An empty input
    // gives an empty script.
    std::string paced;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        // A last line without a line break runs to the end of the text; start then passes the size
        // and the loop ends.
        if (end == std::string_view::npos)
            end = lines.size();
        paced += std::string(lines.substr(start, end - start)) + "\nwait 100\n";
        start = end + 1;
    }
    return paced;
}

// Erases the text before the cursor of a field, one character a line. The count must match the
// text that stands there: 4 for "CALC", 5 for "Games".
std::string Backspaces(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += "key BACKSPACE\n";
    return keys;
}

// What a dialog showed when its loop started.
struct Shown {
    // Message boxes and choosers are recorded as well, so the position of an entry in the list
    // depends on every dialog that came before it.
    std::string title;
    std::vector<std::string> fields; // texts of the text fields, in file order
    std::string preview;             // the icon file whose picture the preview place shows
};

// Fixture for a desktop with one group, KVMAIN.GRP, that holds the calculator at (40, 60). It
// records each dialog at its start, when the fields and the preview are already drawn but no
// scripted input has changed them.
class ItemEditing : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        // The window files are needed for the dialogs to open; the four icon files are the ones
        // the recording hook can recognise in a preview.
        ASSERT_NO_FATAL_FAILURE(CopyDisk({"I-TYPE.WIN", "I-NEW.WIN", "I-NEWG.WIN", "YES-NO.WIN",
                                          "MESSAGE.WIN", "FILE.WIN", "FILE2.WIN", "DEFAULT.ICN",
                                          "GROUP.ICN", "BACK.ICN", "CALC.ICN"}));
        Desk().field.FieldTop = 35;
        Write("CALC.PGM", kCalcItem);
        Write("KVMAIN.GRP", "[PROGRAMS]\nCALC.PGM 40 60\n*\n\n[GROUPS]\n*\n\n*END*\n");
        // The hook holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture is destroyed. A test that sets its own hook in its place relies on the same
        // TearDown.
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) {
            Shown s{w->title, {}, {}};
            // A dialog without a preview gives -1, and the loop below tests that before it uses
            // the number as an index. The preview then stays empty, as it does when none of the
            // four icons matches.
            int corner = PreviewControl(w->title);
            for (const char* icon : {"DEFAULT.ICN", "GROUP.ICN", "CALC.ICN", "BACK.ICN"})
                if (corner >= 0 && s.preview.empty() &&
                    ShowsIcon(icon, toolkit::Kit().ControlList[corner]->x1,
                              toolkit::Kit().ControlList[corner]->y1))
                    s.preview = icon;
            // A program dialog gives title, command line and file name in this order, a group
            // dialog title and file name. Tests index the vector by that order.
            for (int i = 0; i < toolkit::Kit().ControlCount; ++i)
                if (toolkit::Kit().ControlList[i]->type == toolkit::ControlType::TextField)
                    s.fields.push_back(toolkit::Kit().ControlList[i]->text);
            shown.push_back(s);
        };
    }
    // The kit outlives a single test, so a hook left in place would write into a fixture that is
    // gone.
    void TearDown() override { toolkit::Kit().hooks.dialog_start = nullptr; }

    // The control whose corner is the preview's, by the dialog's title.
    static int PreviewControl(std::string_view title) {
        // The numbers are positions in the kit's control list, which follows the window file. They
        // have to change together with the order of the controls in I-NEW.WIN and I-NEWG.WIN.
        if (title == "New Program" || title == "Change Properties - PROGRAM")
            return 10;
        if (title == "New Group" || title == "Change Properties - GROUP")
            return 7;
        return -1;
    }
    // Queues the lines and returns; they are played when a dialog runs. A second call before that
    // adds to the first, so one session can be put together from several calls.
    void Do(std::string_view lines) { Script(Paced(lines)); }
    // Replaces the group file and the loaded group. The clear comes first so that entries and
    // icons of the group loaded before do not remain beside the new ones.
    void Load(const char* group_text) {
        Write("KVMAIN.GRP", group_text);
        GroupClear();
        GroupLoad("KVMAIN.GRP");
    }
    const Group& G() { return Desk().group; }
    // Joins the file names in entry order with a space after each, so one comparison checks
    // number, order and names: "CALC.PGM MYCALC.PGM ".
    std::string Names() {
        std::string names;
        for (const GroupEntry& e : G().entries)
            names += e.fileName + " ";
        return names;
    }
    // One string for the whole course of dialogs, such as "New Item|New Program|". An empty string
    // proves that no dialog started.
    std::string Titles() {
        std::string titles;
        for (const Shown& s : shown)
            titles += s.title + "|";
        return titles;
    }
    // Whether the screen shows the icon file's picture with its corner at (x, y).
    bool ShowsIcon(std::string_view icon_file, int x, int y) {
        std::string icon = Read(icon_file);
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column) {
                // A negative colour from the icon data counts as a mismatch, so it cannot pass by
                // chance. One differing pixel of the 32 by 32 is enough for false, which also
                // catches an icon that is partly covered.
                int colour = gfx::BlockPixel(icon, column, row);
                if (colour < 0 || Pixel(x + column, y + row) != colour)
                    return false;
            }
        return true;
    }
    // Copies the visible page row by row, so that a picture taken before a command can be compared
    // with the one after it. ScreenMaxX and ScreenMaxY are the last valid positions, hence the
    // "<=" and the "+ 1".
    static std::vector<uint8_t> Screen() {
        machine::Video& v = machine::VideoMemory();
        std::vector<uint8_t> pixels;
        for (int y = 0; y <= toolkit::Kit().ScreenMaxY; ++y) {
            const uint8_t* row = machine::VideoRow(v, v.visual_page, y);
            pixels.insert(pixels.end(), row, row + toolkit::Kit().ScreenMaxX + 1);
        }
        return pixels;
    }

    static constexpr const char* kCalcItem =
        "Calculator\nCALC.ICN\n319 239\nC:\\KARVEL\\CALC.EXE\n";
    // Grows through a whole test. Tests that run several sessions clear it in between, so that
    // titles and indexes start from zero again.
    std::vector<Shown> shown;
};

TEST_F(ItemEditing, NewProgramIsWrittenAndAppearsSelectedAtTheCentre) {
    GroupLoad("KVMAIN.GRP");
    // The first Enter accepts New Item with its preset choice, a program; the typing after it
    // lands in the title field of the next dialog. The last Enter is that dialog's OK.
    Do(std::string("key ENTER\ntype \"My Calculator\"\n") + kClickCommand +
       "type \"C:\\KARVEL\\CALC.EXE\"\n" + kClickProgramFile + "type \"mycalc\"\nkey ENTER\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "New Item|New Program|");
    EXPECT_EQ(shown[1].preview, "DEFAULT.ICN");
    EXPECT_EQ(Read("MYCALC.PGM"),
              "My Calculator\r\nDEFAULT.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    // An ASSERT, because the next line takes a reference to entry 1, which must exist.
    ASSERT_EQ(Names(), "CALC.PGM MYCALC.PGM ");
    const GroupEntry& e = G().entries[1];
    EXPECT_EQ(e.kind, KindProgram);
    EXPECT_EQ(e.loadedX, 319);
    EXPECT_EQ(e.loadedY, 239);
    EXPECT_EQ(e.icon->label, "My Calculator");
    EXPECT_TRUE(ShowsIcon("DEFAULT.ICN", 319, 239));
    EXPECT_EQ(G().SelectedEntry, 1);
    // The group file is rewritten at once, with the new entry behind the old one in its section
    // and the place where its icon was put.
    EXPECT_EQ(Read("KVMAIN.GRP"), "[PROGRAMS]\r\nCALC.PGM 40 60\r\nMYCALC.PGM 319 239\r\n*\r\n\r\n"
                                  "[GROUPS]\r\n*\r\n\r\n*END*\r\n");
}

// The keyboard alone: the dialog opens with the typing in the title, and Tab
// takes it to the command line and on to the file name, as they stand on the
// screen (the buttons come after them).
TEST_F(ItemEditing, NewProgramFromTheKeyboardTypesIntoEachFieldInTurn) {
    GroupLoad("KVMAIN.GRP");
    // No click is used, so this fails if the tab order puts a button between title, command line
    // and file name. The name is typed in capitals here and in small letters in the test above;
    // both give MYCALC.PGM.
    Do("key ENTER\ntype \"My Calc\"\nkey TAB\ntype \"C:\\KARVEL\\CALC.EXE\"\nkey TAB\n"
       "type \"MYCALC\"\nkey ENTER\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "New Item|New Program|");
    EXPECT_EQ(Read("MYCALC.PGM"), "My Calc\r\nDEFAULT.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    EXPECT_EQ(Names(), "CALC.PGM MYCALC.PGM ");
}

TEST_F(ItemEditing, NewGroupHasTheNewGroupFormAndCanBeEnteredAndLeft) {
    GroupLoad("KVMAIN.GRP");
    Do(std::string(kClickGroupButton) + "type \"Games\"\n" + kClickGroupFile +
       "type \"games\"\nkey ENTER\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "New Item|New Group|");
    EXPECT_EQ(shown[1].preview, "GROUP.ICN");
    EXPECT_TRUE(ShowsIcon("GROUP.ICN", 319, 239));
    // The new file has a [BACK] section from the start. Without it the group would open with no
    // entry that leads back to its parent.
    EXPECT_EQ(Read("GAMES.GRP"), "Games\r\nGROUP.ICN\r\n\r\n[BACK]\r\nBACK.ICN\r\n50 50\r\n\r\n"
                                 "[PROGRAMS]\r\n*\r\n\r\n[GROUPS]\r\n*\r\n\r\n*END*\r\n");
    EXPECT_NE(Read("KVMAIN.GRP").find("[GROUPS]\r\nGAMES.GRP 319 239\r\n*"), std::string::npos);
    // Entry 1 is the new group, as programs come before groups in the list. Opening it raises the
    // level to 1, and opening its sole entry, the back entry, returns to level 0 and reloads the
    // parent.
    GroupOpenEntry(1);
    EXPECT_EQ(Desk().path.GroupLevel, 1);
    ASSERT_EQ(Names(), "BACK.ICN ");
    GroupOpenEntry(0);
    EXPECT_EQ(Desk().path.GroupLevel, 0);
    EXPECT_EQ(Names(), "CALC.PGM GAMES.GRP ");
}

TEST_F(ItemEditing, CancelAndADeclinedOverwriteLeaveEverythingAsItWas) {
    Write("NOTES.PGM", "Notes\nCALC.ICN\n319 239\nNOTES.TXT\n");
    Load("[PROGRAMS]\nCALC.PGM 40 60\nNOTES.PGM 130 60\n*\n*END*\n");
    std::string group = Read("KVMAIN.GRP");
    // Taken after the load and before any dialog, so each case has to restore the screen exactly,
    // preview included.
    std::vector<uint8_t> before = Screen();
    struct Case {
        const char* what;
        std::string script;
        bool is_new;
    } cases[] = {
        {"Cancel in New Item", "key ESC\n", true},
        {"Cancel in New Program", "key ENTER\ntype \"Other\"\nkey ESC\n", true},
        {"an existing name declined",
         "key ENTER\ntype \"Other\"\n" + std::string(kClickProgramFile) +
             "type \"calc\"\nkey ENTER\nkey ESC\n",
         true},
        // A changed name that is another item's file asks as well.
        {"a rename onto another item declined",
         std::string(kClickProgramFile) + Backspaces(4) + "type \"notes\"\nkey ENTER\nkey ESC\n",
         false},
    };
    // The cases run on the same desktop one after the other. A case that changed something would
    // therefore also fail those behind it.
    for (const Case& c : cases) {
        Do(c.script);
        if (c.is_new)
            NewItemDialog();
        else
            ChangeProperties(0);
        // A key left over would mean that a dialog closed sooner than the script expects. In the
        // declined cases the final Esc answers the overwrite question and ends the whole command,
        // with no second Esc for the dialog.
        EXPECT_EQ(machine::kbhit(), 0) << c.what;
        EXPECT_EQ(Names(), "CALC.PGM NOTES.PGM ") << c.what;
        EXPECT_EQ(Read("CALC.PGM"),
                  "Calculator\r\nCALC.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
        EXPECT_EQ(Read("NOTES.PGM"), "Notes\r\nCALC.ICN\r\n319 239\r\nNOTES.TXT\r\n") << c.what;
        EXPECT_EQ(Read("KVMAIN.GRP"), group) << c.what;
        EXPECT_TRUE(Screen() == before) << c.what;
        EXPECT_FALSE(dos::exists("OTHER.PGM")) << c.what;
    }
    // Without this the declined cases could pass although the overwrite question was never asked.
    EXPECT_NE(Titles().find("WARNING!"), std::string::npos);
}

// A window file of `count` controls: OK (Enter) and Cancel (Esc) as in the
// item dialogs' files, then labels only, where those have their fields.
std::string ButtonsAndLabels(int count) {
    // Builds the bytes by hand: five words of header, which are 10 bytes, then 16 bytes for each
    // control. A count of 14 gives 10 + 14 * 16 = 234 bytes, a count of 0 the header alone.
    std::string bytes;
    auto word = [&bytes](int v) {
        // Low byte first, as the window files store their numbers: 620 is 0x026C and becomes 6C
        // 02.
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    word(20), word(100), word(620), word(380), word(count);
    for (int i = 0; i < count; ++i) {
        bool button = i < 2;
        bytes += static_cast<char>(button ? toolkit::ControlType::PushButton
                                          : toolkit::ControlType::Label);
        // The controls stand in one row, 40 apart and 34 wide. With 14 of them the last runs from
        // 556 to 590, still left of the window's edge at 620.
        word(36 + 40 * i), word(128), word(70 + 40 * i), word(140);
        bytes += ";";
        bytes += static_cast<char>(i == 0 ? 13 : i == 1 ? 27 : 0);
        bytes += std::string(5, '\0');
    }
    return bytes;
}

// The program and the group dialog, new or changing, give up before anything
// runs when their window file lacks the fields they fill: no item file is
// written and the group stays as it was.
TEST_F(ItemEditing, AWindowFileWithoutTheDialogsFieldsChangesNothing) {
    Write("GAMES.GRP", "Games\nGROUP.ICN\n\n[PROGRAMS]\n*\n*END*\n");
    Load("[PROGRAMS]\nCALC.PGM 40 60\n*\n\n[GROUPS]\nGAMES.GRP 130 60\n*\n*END*\n");
    std::string group = Read("KVMAIN.GRP");
    std::vector<uint8_t> before = Screen();
    // A dialog that did start is told and cancelled, so that the test ends.
    toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) {
        shown.push_back({w->title, {}, {}});
        Script("key ESC\n");
    };
    struct Case {
        const char* file;
        int controls;
        bool program;
        int entry;
    };
    // Each dialog is tried with no controls at all and with many controls of the wrong type. A
    // check of the number alone would let the second kind through; the types have to be checked
    // too.
    for (Case c : {Case{"I-NEW.WIN", 0, true, -1}, Case{"I-NEW.WIN", 14, true, 0},
                   Case{"I-NEWG.WIN", 0, false, -1}, Case{"I-NEWG.WIN", 10, false, 1}}) {
        std::string what = std::string(c.file) + " of " + std::to_string(c.controls) + " controls";
        machine.WriteFile(std::string("KARVEL/") + c.file, ButtonsAndLabels(c.controls));
        shown.clear();
        if (c.program)
            ProgramDialog(c.entry);
        else
            GroupDialog(c.entry);
        EXPECT_EQ(Titles(), "") << what;
        // The controls already read from the bad file must be released again, or the next window
        // would find them in the list.
        EXPECT_EQ(toolkit::Kit().ControlCount, 0) << what;
        EXPECT_TRUE(Screen() == before) << what;
        EXPECT_EQ(Names(), "CALC.PGM GAMES.GRP ") << what;
        EXPECT_EQ(Read("KVMAIN.GRP"), group) << what;
        EXPECT_EQ(Read("CALC.PGM"), "Calculator\r\nCALC.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n")
            << what;
    }
}

TEST_F(ItemEditing, ANewIconChosenAfterTheDialogWasDraggedShowsInsideIt) {
    GroupLoad("KVMAIN.GRP");
    std::vector<uint8_t> before = Screen();
    // The title bar dragged to the top of the screen, then Select Icon there.
    Do("move 300 140\npress\nmove 300 80\nmove 300 10\nrelease\nclick 96 151\nkey ENTER\n");
    // Follows the lines queued above: the Enter there takes the icon in the chooser, and this Esc
    // cancels the group dialog that comes back.
    Do("key ESC\n");
    GroupDialog(-1);
    // The group dialog starts a second time after the chooser, and that start is what shown[2]
    // describes. The preview is searched at the control's current corner, so it is found only if
    // it moved with the window.
    ASSERT_EQ(Titles(), "New Group|Select Icon|New Group|");
    EXPECT_EQ(shown[2].preview, "BACK.ICN"); // the first icon file of the list
    EXPECT_TRUE(Screen() == before) << "a preview left behind";
}

// Select Icon shows the picture of the selected file beside its list, and
// that of the next file as the selection moves.
TEST_F(ItemEditing, SelectIconShowsTheIconOfTheSelectedLine) {
    // Copies the fixture's hook so that the new one can call it; otherwise the titles and the
    // preview would no longer be recorded. The new hook refers to local variables, which is fine
    // because no dialog starts between the end of the test and TearDown.
    auto recording = toolkit::Kit().hooks.dialog_start;
    std::vector<std::string> beside; // what the chooser showed at each of its starts
    toolkit::Kit().hooks.dialog_start = [&](toolkit::Window* w) {
        if (w->title == "Select Icon")
            for (const char* icon : {"BACK.ICN", "CALC.ICN", "DEFAULT.ICN", "GROUP.ICN"})
                if (ShowsIcon(icon, 394, 268))
                    beside.push_back(icon);
        recording(w);
    };
    // The chooser's lines: back, calc, default, group; the second is clicked.
    Do("click 230 299\nwait 500\nclick 250 191\nwait 500\nkey ENTER\nwait 100\nkey ESC\n");
    ProgramDialog(-1);
    // Moving the selection starts the chooser's loop again, so Select Icon appears twice, first
    // with BACK.ICN and then with CALC.ICN beside the list.
    EXPECT_EQ(Titles(), "New Program|Select Icon|Select Icon|New Program|");
    EXPECT_EQ(beside, (std::vector<std::string>{"BACK.ICN", "CALC.ICN"}));
    EXPECT_EQ(shown[3].preview, "CALC.ICN");
}

TEST_F(ItemEditing, ChangedProgramReturnsToItsLoadedPlaceAndARenameKeepsTheOldFile) {
    GroupLoad("KVMAIN.GRP");
    GroupSelect(0);
    // Moves the icon from (40, 60) to (240, 160) without touching the loaded place. The change
    // must rebuild the icon from the loaded place and clear the dragged one from the screen.
    IconMoveBy(*Desk().group.entries[0].icon, 200, 100); // dragged since the load
    Do(std::string(kClickProgramFile) + Backspaces(4) + "type \"count\"\nkey ENTER\n");
    ChangeProperties(0);
    ASSERT_EQ(Titles(), "Change Properties - PROGRAM|");
    EXPECT_EQ(shown[0].fields,
              (std::vector<std::string>{"Calculator", "C:\\KARVEL\\CALC.EXE", "CALC"}));
    ASSERT_EQ(Names(), "COUNT.PGM ");
    const DesktopIcon& icon = *G().entries[0].icon;
    EXPECT_EQ(icon.x, 40);
    EXPECT_EQ(icon.y, 60);
    EXPECT_TRUE(ShowsIcon("CALC.ICN", 40, 60));
    EXPECT_FALSE(ShowsIcon("CALC.ICN", 240, 160));
    EXPECT_EQ(G().SelectedEntry, 0);
    EXPECT_EQ(Read("COUNT.PGM"), "Calculator\r\nCALC.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    EXPECT_EQ(Read("CALC.PGM"), "Calculator\r\nCALC.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    // The entry keeps its place and its position in the list, under the new file name. The numbers
    // 319 239 inside the item file are a different pair and stay as they were.
    EXPECT_EQ(Read("KVMAIN.GRP"), "[PROGRAMS]\r\nCOUNT.PGM 40 60\r\n*\r\n\r\n"
                                  "[GROUPS]\r\n*\r\n\r\n*END*\r\n");
}

TEST_F(ItemEditing, ALongCommandLineSurvivesAChangeOfTheTitle) {
    // "C:\KARVEL\CALC.EXE " is 19 characters, and 60 more make 79. The field has to hold them all,
    // since OK writes back the field's text even when just the title was edited.
    std::string command = "C:\\KARVEL\\CALC.EXE " + std::string(60, 'a'); // 79 characters
    Write("CALC.PGM", "Calculator\nCALC.ICN\n319 239\n" + command + "\n");
    GroupLoad("KVMAIN.GRP");
    // The cursor starts at the end of the title, so one Backspace turns "Calculator" into
    // "Calculato".
    Do("key BACKSPACE\nkey ENTER\n");
    ChangeProperties(0);
    EXPECT_EQ(Read("CALC.PGM"), "Calculato\r\nCALC.ICN\r\n319 239\r\n" + command + "\r\n");
}

TEST_F(ItemEditing, AFailedWriteKeepsTheOldItemAndTheEntry) {
    GroupLoad("KVMAIN.GRP");
    std::string group = Read("KVMAIN.GRP");
    Do("type \" and more\"\nkey ENTER\nkey ENTER\n"); // OK, then the error box
    {
        // Files may grow to 8 bytes while this object lives, far less than the item file needs, so
        // the write fails midway. The block keeps the limit to this one command.
        machine::FileSizeLimit full_disk(8);
        ChangeProperties(0);
    }
    EXPECT_EQ(Titles(), "Change Properties - PROGRAM|ERROR|");
    EXPECT_EQ(Read("CALC.PGM"), "Calculator\r\nCALC.ICN\r\n319 239\r\nC:\\KARVEL\\CALC.EXE\r\n");
    // The entry is to change only after its file was written; label and group file therefore still
    // show the old state.
    EXPECT_EQ(G().entries[0].icon->label, "Calculator");
    EXPECT_EQ(Read("KVMAIN.GRP"), group);
}

TEST_F(ItemEditing, AnEntryWhoseFileIsGoneOpensWithItsLabelAndTheDefaultIcon) {
    Write("GAMES.GRP", "Games\nCALC.ICN\n\n[PROGRAMS]\n*\n*END*\n");
    Load("[PROGRAMS]\nCALC.PGM 40 60\n*\n[GROUPS]\nGAMES.GRP 130 60\n*\n*END*\n");
    // Removed after the load, so the entries are still in memory with their labels while the files
    // they name are gone.
    dos::unlink("CALC.PGM");
    dos::unlink("GAMES.GRP");
    // The Esc is for the program dialog, the Enter for the group dialog after it. The missing
    // program file therefore stays missing and the group file is created again.
    Do("key ESC\nkey ENTER\n");
    ChangeProperties(0);
    ChangeProperties(1);
    ASSERT_EQ(Titles(), "Change Properties - PROGRAM|Change Properties - GROUP|");
    EXPECT_EQ(shown[0].fields, (std::vector<std::string>{"Calculator", "", "CALC"}));
    EXPECT_EQ(shown[0].preview, "DEFAULT.ICN"); // not CALC.ICN, which the file named
    EXPECT_EQ(shown[1].fields, (std::vector<std::string>{"Games", "GAMES"}));
    EXPECT_EQ(shown[1].preview, "GROUP.ICN"); // not CALC.ICN
    EXPECT_FALSE(dos::exists("CALC.PGM"));    // cancelled
    // The group written afresh keeps a way back.
    EXPECT_EQ(Read("GAMES.GRP"), "Games\r\nGROUP.ICN\r\n\r\n[BACK]\r\nBACK.ICN\r\n50 50\r\n\r\n"
                                 "[PROGRAMS]\r\n*\r\n\r\n[GROUPS]\r\n*\r\n\r\n*END*\r\n");
}

TEST_F(ItemEditing, ChangedGroupKeepsAllItHoldsWithOrWithoutABackEntry) {
    std::string many = "[BACK]\nBACK.ICN\n50 50\n*\n\n[PROGRAMS]\n";
    // Three times as many entries as a loaded group can hold, which is 100. The change can keep
    // them all only if it carries over the text of the file rather than a loaded list of entries.
    for (int i = 0; i < 300; ++i)
        many += "P" + std::to_string(i) + ".PGM 10 60\n";
    many += "*\n\n[GROUPS]\n*\n\n*END*\n";
    struct Case {
        const char* what;
        std::string body; // below the title and icon lines
    } cases[] = {
        {"no back entry",
         "[PROGRAMS]\nNOTES.PGM 200 60\n*\n\n[GROUPS]\nSUB.GRP 300 60\n*\n\n*END*\n"},
        {"300 entries", many},
    };
    for (const Case& c : cases) {
        // The line behind *END* is not part of the expected text: the rewrite stops at the end
        // mark.
        Write("GAMES.GRP", "Games\nGROUP.ICN\n\n" + c.body + "after the end\n");
        Load("[PROGRAMS]\n*\n[GROUPS]\nGAMES.GRP 130 60\n*\n*END*\n");
        Do(Backspaces(5) + "type \"Toys\"\nkey ENTER\n");
        ChangeProperties(0);
        std::string expected;
        // The case texts use plain line breaks while the written file has CR LF, so each "\n" is
        // widened before the comparison. Apart from the title, the rest must match to the byte,
        // also where there is no [BACK] section.
        for (char ch : "Toys\nGROUP.ICN\n\n" + c.body)
            expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(Read("GAMES.GRP"), expected) << c.what;
        EXPECT_EQ(G().entries[0].icon->label, "Toys") << c.what;
    }
}

TEST_F(ItemEditing, DeletingAGroupDeletesItsFilesRecursivelyButNoIconFile) {
    Write("NOTES.PGM", "Notes\nCALC.ICN\n319 239\nNOTES.TXT\n"); // shares CALC.ICN
    Write("SOLO.PGM", "Solo\nGROUP.ICN\n319 239\nSOLO.EXE\n");
    Write("CARDS.GRP", "Cards\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n*\n\n"
                       "[PROGRAMS]\nSOLO.PGM 10 60\n*\n\n[GROUPS]\n*\n\n*END*\n");
    // GAMES lists NOTES.PGM and the group CARDS, which in turn lists SOLO.PGM. All four files have
    // to go, which takes one step of recursion.
    Write("GAMES.GRP", "Games\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n*\n\n"
                       "[PROGRAMS]\nNOTES.PGM 10 60\n*\n\n[GROUPS]\nCARDS.GRP 90 60\n*\n\n*END*\n");
    Load("[PROGRAMS]\nCALC.PGM 40 60\n*\n[GROUPS]\nGAMES.GRP 200 60\n*\n*END*\n");
    GroupSelect(1);
    Do("key ESC\n"); // Cancel first
    DeleteEntry(1);
    // After the cancelled question nothing may have been deleted yet, neither the entry nor a file
    // further down.
    EXPECT_EQ(Names(), "CALC.PGM GAMES.GRP ");
    EXPECT_TRUE(dos::exists("NOTES.PGM"));
    Do("key ENTER\n");
    DeleteEntry(1);
    EXPECT_EQ(Titles(), "DELETE ITEM|DELETE ITEM|");
    EXPECT_EQ(Names(), "CALC.PGM ");
    // The deleted entry was the selected one. The selection must be dropped, because index 1 no
    // longer exists.
    EXPECT_EQ(G().SelectedEntry, -1);
    for (const char* gone : {"GAMES.GRP", "NOTES.PGM", "CARDS.GRP", "SOLO.PGM"})
        EXPECT_FALSE(dos::exists(gone)) << gone;
    // CALC.ICN is named by the deleted NOTES.PGM and by CALC.PGM, which stays; deleting icon files
    // along with their items would strip the items left.
    for (const char* kept : {"CALC.PGM", "CALC.ICN", "GROUP.ICN", "BACK.ICN"})
        EXPECT_TRUE(dos::exists(kept)) << kept;
    EXPECT_FALSE(ShowsIcon("GROUP.ICN", 200, 60));
    EXPECT_EQ(Read("KVMAIN.GRP"), "[PROGRAMS]\r\nCALC.PGM 40 60\r\n*\r\n\r\n"
                                  "[GROUPS]\r\n*\r\n\r\n*END*\r\n");
}

TEST_F(ItemEditing, TheBackEntryIsNotDeleted) {
    Write("GAMES.GRP", "Games\nGROUP.ICN\n\n[BACK]\nBACK.ICN\n50 50\n*\n\n"
                       "[PROGRAMS]\nCALC.PGM 10 60\n*\n\n[GROUPS]\n*\n\n*END*\n");
    std::string games = Read("GAMES.GRP");
    // Sets the path by hand as if the group had been entered from the main group, so that changes
    // would go to GAMES.GRP at level 1.
    Desk().path.GroupLevel = 1;
    Desk().path.GroupStack[1] = "GAMES.GRP";
    GroupLoad("GAMES.GRP");
    Do("key ENTER\n");
    DeleteEntry(0);
    EXPECT_EQ(machine::kbhit(), 0) << "the box took the Enter that closes it";
    EXPECT_EQ(Titles(), "ERROR|");
    EXPECT_EQ(Names(), "BACK.ICN CALC.PGM ");
    EXPECT_EQ(Read("GAMES.GRP"), games);
    ChangeProperties(0); // a back entry has no properties
    // Still the single title from the deletion above, so ChangeProperties opened nothing.
    EXPECT_EQ(Titles(), "ERROR|");
}

TEST(DeleteQuestion, TheLabelAndTheMarkFitFortyCharacters) {
    EXPECT_EQ(DeleteQuestionLine("Calculator"), "Calculator?");
    // 39 characters and the mark make exactly 40, the longest label that is kept whole. The 60
    // characters of the next line are cut to 39 first, so that the mark is not lost.
    EXPECT_EQ(DeleteQuestionLine(std::string(39, 'x')), std::string(39, 'x') + "?");
    EXPECT_EQ(DeleteQuestionLine(std::string(60, 'x')), std::string(39, 'x') + "?");
}

TEST_F(ItemEditing, DeletingGroupFilesEndsOnCyclesAndStaysInTheInstallation) {
    // The installation is C:\KARVEL, so these two lie outside it: "..\OUT.PGM" leads to the first
    // and a full path to the second. SUB\Y.PGM is below it, but its name has a directory and is
    // refused as well.
    machine.WriteFile("OUT.PGM", "x");
    machine.WriteFile("OTHER/X.PGM", "x");
    Write("SUB/Y.PGM", "x");
    Write("Z.PGM", "x");
    Write("SHARED.PGM", "x");
    // A lists itself and B; B lists its parent A, the desktop's own group
    // and names outside this directory.
    Write("A.GRP", "A\nGROUP.ICN\n\n[PROGRAMS]\nSHARED.PGM 1 1\n*\n"
                   "[GROUPS]\nA.GRP 1 1\nB.GRP 1 1\n*\n*END*\n");
    Write("B.GRP", "B\nGROUP.ICN\n\n[PROGRAMS]\n..\\OUT.PGM 1 1\nC:\\OTHER\\X.PGM 1 1\n"
                   "SUB\\Y.PGM 1 1\nZ.PGM 1 1\nKVMAIN.GRP 1 1\n*\n"
                   "[GROUPS]\nA.GRP 1 1\nkvmain.grp 1 1\nC:X.GRP 1 1\n*\n*END*\n");
    // The walk enters A, deletes SHARED.PGM, skips A itself and goes on to B, where Z.PGM is the
    // one entry that may go. B.GRP is then deleted too. The file given to the call stays;
    // DeleteEntry removes that one on its own.
    DeleteGroupFiles("A.GRP");
    for (const char* gone : {"B.GRP", "Z.PGM", "SHARED.PGM"})
        EXPECT_FALSE(dos::exists(gone)) << gone;
    // KVMAIN.GRP is listed once as a program and once in small letters as a group. Both must be
    // recognised as the open group, so the comparison cannot depend on case or on the section.
    for (const char* kept :
         {"A.GRP", "KVMAIN.GRP", "C:\\OUT.PGM", "C:\\OTHER\\X.PGM", "SUB\\Y.PGM"})
        EXPECT_TRUE(dos::exists(kept)) << kept;
}

TEST(PlainFileName, OnlyEightDotThreeNamesOfThisDirectory) {
    // The extension may be missing, as in "A", and "12345678.123" has the greatest length of both
    // parts.
    for (const char* plain : {"CALC.PGM", "A", "GROUP1.GRP", "MY_CALC.PGM", "12345678.123"})
        EXPECT_TRUE(IsPlainFileName(plain)) << plain;
    // "A." has a dot with nothing behind it and ".PGM" nothing before it. "C:X.PGM" has no
    // backslash but still names a drive, and "*.PGM" would match many files instead of one.
    for (const char* not_plain :
         {"", "..", ".", "..\\X.PGM", "C:X.PGM", "SUB\\X.PGM", "/X.PGM", "123456789.PGM", "A.PGMX",
          "A.", ".PGM", "A B.PGM", "A.B.C", "*.PGM"})
        EXPECT_FALSE(IsPlainFileName(not_plain)) << not_plain;
}

TEST_F(ItemEditing, AFullGroupRefusesANewItemAndABadNameIsRefused) {
    std::string full = "[PROGRAMS]\n";
    // The same program file may appear in many entries, so one file is enough to fill the group to
    // its limit.
    for (int i = 0; i < kMaxEntries; ++i)
        full += "CALC.PGM " + std::to_string(i) + " 60\n";
    // The joined text is a temporary, which lives until the call has returned; the pointer must
    // not be kept beyond that.
    Load((full + "*\n*END*\n").c_str());
    Do("key ENTER\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "GROUP FULL|");
    // The single Enter closed the message, and nothing was left for a New Item dialog that should
    // not have opened.
    EXPECT_EQ(machine::kbhit(), 0);
    EXPECT_EQ(G().EntryCount(), kMaxEntries);

    shown.clear();
    Load("[PROGRAMS]\nCALC.PGM 40 60\n*\n*END*\n");
    // The Enters are for New Item, for OK and for the error box; the Esc then cancels the program
    // dialog that came back. An accepted "..\UP" would have created C:\UP.PGM, one directory above
    // the installation.
    Do(std::string("key ENTER\ntype \"Up\"\n") + kClickProgramFile +
       "type \"..\\UP\"\nkey ENTER\nkey ENTER\nkey ESC\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "New Item|New Program|ERROR|New Program|");
    EXPECT_FALSE(dos::exists("C:\\UP.PGM"));
    EXPECT_EQ(Names(), "CALC.PGM ");
}

// A bad or empty name brings the dialog back as it was, with the cursor in
// the name field: what is typed next mends the name, and OK then writes it.
TEST_F(ItemEditing, ABadNameBringsTheDialogBackWithItsTextsAndTheCursorInTheName) {
    GroupLoad("KVMAIN.GRP");
    // The first OK has an empty name. The second has "my.pgm", refused because the field takes the
    // name without its extension. Four Backspaces leave "my", and the third OK writes MY.PGM. No
    // click goes to the name field, so the typing arrives there only if the dialog put the cursor
    // there.
    Do(std::string("key ENTER\ntype \"My Calculator\"\n") + kClickCommand +
       "type \"CALC.EXE\"\nkey ENTER\nkey ENTER\ntype \"my.pgm\"\nkey ENTER\nkey ENTER\n" +
       Backspaces(4) + "key ENTER\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "New Item|New Program|ERROR|New Program|ERROR|New Program|");
    // The list is New Item, New Program, ERROR, New Program, ERROR, New Program, so the dialogs
    // that came back are numbers 3 and 5.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[3].fields, (std::vector<std::string>{"My Calculator", "CALC.EXE", ""}));
    EXPECT_EQ(shown[5].fields, (std::vector<std::string>{"My Calculator", "CALC.EXE", "my.pgm"}));
    EXPECT_EQ(Read("MY.PGM"), "My Calculator\r\nDEFAULT.ICN\r\n319 239\r\nCALC.EXE\r\n");
    EXPECT_EQ(Names(), "CALC.PGM MY.PGM ");

    shown.clear();
    Do(std::string(kClickGroupButton) + "type \"Games\"\nkey ENTER\nkey ENTER\ntype \"games\"\n" +
       "key ENTER\n");
    NewItemDialog();
    EXPECT_EQ(Titles(), "New Item|New Group|ERROR|New Group|");
    EXPECT_EQ(shown[3].fields, (std::vector<std::string>{"Games", ""}));
    EXPECT_NE(Read("GAMES.GRP").find("Games\r\nGROUP.ICN"), std::string::npos);
}

// A new item never hides one at the centre: it takes the nearest free place
// of the 80 x 60 raster through the centre, or of the snap grid.
TEST_F(ItemEditing, ANewItemTakesTheFreePlaceNearestTheCentre) {
    struct Case {
        int auto_snap, snap;
        // Both icons already on the desktop block their places. On the raster (319, 179) is 60
        // away and the sides are 80 away. On the grid of 10, (360, 240) is 41 to the right; the 39
        // to (280, 240) are too few to be free. On the grid of 25, (275, 250) is 44 left and 11
        // down, nearer than (275, 225) at 14 up.
        int x, y;
    } cases[] = {{0, 1, 319, 179}, {1, 10, 360, 240}, {1, 25, 275, 250}};
    for (const Case& c : cases) {
        Desk().settings.AutoSnap = c.auto_snap;
        Desk().settings.IconSnap = c.snap;
        // The second icon fills the raster place below the centre, which would otherwise be as
        // near as the one above it.
        Load("[PROGRAMS]\nCALC.PGM 319 239\nCALC.PGM 319 299\n*\n*END*\n");
        std::string name = "OTHER" + std::to_string(c.snap); // a new file each time
        Do(std::string("key ENTER\ntype \"Other\"\n") + kClickProgramFile + "type \"" + name +
           "\"\nkey ENTER\n");
        NewItemDialog();
        ASSERT_EQ(G().EntryCount(), 3) << c.snap;
        const GroupEntry& e = G().entries[2];
        EXPECT_EQ(e.loadedX, c.x) << c.snap;
        EXPECT_EQ(e.loadedY, c.y) << c.snap;
        EXPECT_TRUE(ShowsIcon("DEFAULT.ICN", c.x, c.y)) << c.snap;
        EXPECT_TRUE(ShowsIcon("CALC.ICN", 319, 239)) << c.snap;
        // The item file keeps the centre its format has always held.
        EXPECT_EQ(Read(name + ".PGM"), "Other\r\nDEFAULT.ICN\r\n319 239\r\n\r\n") << c.snap;
    }
}

TEST_F(ItemEditing, BrowseJoinsDirectoryAndNameWithOneBackslash) {
    machine.WriteFile("TOOL.EXE", "x");
    machine.WriteFile("UTILS/TOOL.EXE", "x");
    for (const char* directory : {"C:\\", "C:\\UTILS"}) {
        shown.clear();
        // With the first use over, the Browse box opens at the drive and directory set here. One
        // directory ends in a backslash and the other does not, which are the two cases the
        // joining must handle.
        toolkit::Kit().FileDialogFirstUse = false;
        toolkit::Kit().LastDrive = 2;
        toolkit::Kit().LastDirectory = directory;
        Do(std::string(kClickBrowse) + "wait 100\nkey ENTER\nwait 100\nkey ESC\n");
        ProgramDialog(-1);
        ASSERT_EQ(Titles(), "New Program|Browse|New Program|") << directory;
        EXPECT_EQ(shown[2].fields[1], PathJoin("", directory, "tool.exe", "")) << directory;
        // The box may change directory while it lists files, but afterwards the relative names of
        // items and groups must again resolve in the installation.
        EXPECT_EQ(dos::getcwd(), "C:\\KARVEL");
    }
    // Spelled out for the last directory, so that the test does not rest on PathJoin alone.
    EXPECT_EQ(shown[2].fields[1], "C:\\UTILS\\tool.exe");
}

// Lives outside the test because the installed function captures nothing and can reach no local
// variable.
int batch_file_dialogs = 0;

TEST_F(ItemEditing, TheBatchFileButtonRunsTheInstalledDialogAndTheProgramDialogGoesOn) {
    BatchFileDialogInstall([] {
        ++batch_file_dialogs;
        toolkit::Kit().ControlCount = 0; // as a child window leaves the list
    });
    // The click on the button runs the installed function; the Esc comes after it and needs the
    // dialog's Cancel button to be in the control list again.
    Do("click 368 299\nkey ESC\n");
    ProgramDialog(-1);
    // The installed function is shared by the whole program, so it is taken out before other tests
    // run.
    BatchFileDialogInstall(nullptr);
    EXPECT_EQ(batch_file_dialogs, 1);
    EXPECT_EQ(Titles(), "New Program|New Program|"); // Esc still found its button
    EXPECT_EQ(machine::kbhit(), 0);
}

TEST_F(ItemEditing, TheMenuRunsTheEditingCommandsOnlyForASelectedEntry) {
    GroupLoad("KVMAIN.GRP");
    // The arguments are menu and item, both from zero: (0, 0) is New Item, (0, 2) Delete Item and
    // (1, 0) Properties. With nothing selected the last two must return without a dialog; no
    // script is queued to answer one.
    CommandAt(0, 2)();
    CommandAt(1, 0)();
    EXPECT_EQ(Titles(), "");
    GroupSelect(0);
    // One Esc for each of the three commands below, so that all of them open and none changes the
    // group.
    Do("key ESC\nkey ESC\nkey ESC\n");
    CommandAt(0, 0)();
    CommandAt(0, 2)();
    CommandAt(1, 0)();
    EXPECT_EQ(Titles(), "New Item|DELETE ITEM|Change Properties - PROGRAM|");
    EXPECT_EQ(Names(), "CALC.PGM ");
}

} // namespace
} // namespace desktop
