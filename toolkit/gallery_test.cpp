// Pictures of every standard dialog and message box as the distribution
// disk's window files and schemes draw them, at both screen heights, in a
// 3-D and a flat scheme, for people to look at: build tree, gallery/.

#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/gallery_looks.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>

namespace toolkit {
namespace {

using Look = toolkit::testing::GalleryLook;

// Pictures are taken from inside the running dialog, through the dialog_start hook, because a call
// such as MessageBox returns only after its window has closed. Take arms the hook by setting
// picture, and the hook clears it again, so one Take yields at most one picture however many
// dialogs start.
struct GalleryTest : testing::ToolkitTest, ::testing::WithParamInterface<Look> {
    std::string picture;    // path of the next picture
    std::string when_shown; // script for the next dialog
    // Lets Take tell a dialog that reached its loop from a call that returned without showing
    // anything.
    int pictures_taken = 0;

    void SetUp() override {
        Look look = GetParam();
        Start(look.adapter);
        ASSERT_TRUE(machine_under_test->CopyFromDisk(
            {"MESSAGE.WIN", "MESSAGE0.WIN", "MESSAGE2.WIN", "YES-NO.WIN", "YN-CNCL.WIN",
             "GET-INFO.WIN", "FILE.WIN", "FILE2.WIN", look.scheme, "BACK.ICN", "GROUP.ICN",
             "DEFAULT.ICN", "PENCIL.ICN"}));
        // The scheme is one of the files just copied, so loading has to come second. If either
        // ASSERT fails, gtest skips the test body but still runs TearDown.
        ASSERT_EQ(SchemeLoad(look.scheme), 1);
        // A desktop beneath: a title bar over the top 20 rows, a field below.
        gfx::setfillstyle(gfx::SOLID_FILL, 1);
        // Rows 0 to 19; row 20 is the first a dialog may use, and GalleryShot checks this.
        gfx::bar(0, 0, Kit().ScreenMaxX, 19);
        gfx::setfillstyle(gfx::SOLID_FILL, 3);
        gfx::bar(0, 20, Kit().ScreenMaxX, Kit().ScreenMaxY);
        // The hook first writes the picture and only then supplies the keys, so the dialog cannot
        // be ended before it is on record. Clearing picture and emptying when_shown keep a later
        // dialog from reusing either.
        Kit().hooks.dialog_start = [this](Window* w) {
            if (picture.empty())
                return;
            toolkit::testing::GalleryShot(*w, picture);
            ++pictures_taken;
            picture.clear();
            Script(std::exchange(when_shown, {}));
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, which gtest destroys after the test, so it
        // must not stay installed.
        Kit().hooks.dialog_start = nullptr;
        ToolkitTest::TearDown();
    }
    // Takes the picture of the dialog `show` opens, then ends it with `script`.
    void Take(const std::string& dialog, const std::string& script,
              const std::function<void()>& show) {
        // Dialog "message" in the look "480-3d" gives message-480-3d.png, so the looks do not
        // overwrite each other's pictures.
        picture = toolkit::testing::GalleryPicture(dialog + "-" + GetParam().name + ".png");
        when_shown = script;
        int before = pictures_taken;
        show();
        // A window that fails to open leaves the count as it was and is reported here by name; the
        // next Take simply sets a new path.
        EXPECT_EQ(pictures_taken, before + 1) << dialog << " was not shown";
    }
};

TEST_P(GalleryTest, EveryStandardDialog) {
    std::string result;
    Take("message", "key ENTER", [] {
        MessageBox({"ERROR", "The group file cannot be read:", "KVMAIN.GRP"}, 2);
    });
    Take("message-untitled", "key ENTER", [] {
        MessageBox({"", "Four lines", "without a title", "start 35 pixels", "higher."}, 4);
    });
    // The count of 6 includes the empty string, which takes up a line and so makes a gap in the
    // text.
    Take("message-tall", "key ENTER", [] {
        MessageBoxTall({"INSTALLATION COMPLETE", "Karvel is installed in C:\\KARVEL.", "",
                        "To start it, type", "KARVEL", "at the DOS prompt.", "Have fun!"},
                       6);
    });
    // The title is empty, so the first line starts 35 pixels above the centre. That line is blank
    // too, which puts the visible heading 35 - 12 = 23 pixels above it.
    Take("memory-error", "key ENTER", [] {
        MemoryErrorBox({"", "", "MEMORY ALLOCATION ERROR", "Not enough memory", "to open window."},
                       4);
    });
    Take("yes-no", "key ESC", [] {
        AskYesNo({"OK", "Cancel", "DELETE ITEM", "Ok to delete", "Calculator"}, 2);
    });
    Take("yes-no-cancel", "key ESC", [] {
        AskYesNoCancel(
            {"Yes", "No", "Cancel", "SAVE CHANGES", "Save the changes", "before leaving?"}, 2);
    });
    Take("ask-text", "key ESC", [] { AskText("NEW GROUP NAME"); });
    Take("file-open", "key ESC", [&result] { FileOpenDialog("OPEN ICON", "*.icn", result); });
    // The two directories and the extra drive are made after file-open has run, so they exist only
    // for the file-choose picture.
    std::filesystem::create_directories(machine_under_test->HostPath("UTILS"));
    std::filesystem::create_directories(machine_under_test->HostPath("GAMES"));
    std::filesystem::create_directories(machine_under_test->HostPath("D_DRIVE"));
    machine::MapDrive(3, machine_under_test->HostPath("D_DRIVE"));
    Take("file-choose", "key ESC",
         [&result] { FileDialog("CHOOSE AN ICON", "*.icn", result, 0, 1); });
}

// Every kind of control in one window, with states a dialog gives them.
TEST_P(GalleryTest, EveryControlKind) {
    using T = ControlType;
    // The order of the records matters: the code below reaches the controls by position, counted
    // from 0, so 3 is the box "Checked", 7 the text field and 13 the second icon. MISSING.ICN is
    // not among the files SetUp copies, which shows what an icon without its file looks like.
    WriteWindow("controls.win", 40, 40, 600, 360,
                {{T::PushButton, 60, 328, 140, 350, "OK", testing::kEnterKey},
                 {T::PushButton, 160, 328, 240, 350, "Cancel", testing::kEscKey},
                 {T::GroupBox, 60, 80, 290, 200, "Options"},
                 {T::CheckBox, 80, 100, 92, 112, "Checked"},
                 {T::CheckBox, 80, 124, 92, 136, "Unchecked"},
                 {T::CheckBox, 260, 150, 272, 162, "Label left", 0, 0, 0, 0, 1},
                 {T::Label, 60, 214, 0, 228, "Name:"},
                 {T::TextField, 120, 212, 290, 232},
                 {T::ListBox, 320, 80, 540, 220},
                 {T::VScrollBar, 544, 80, 560, 220},
                 {T::HScrollBar, 320, 240, 560, 256},
                 {T::ProgressBar, 60, 260, 290, 280},
                 {T::Icon, 320, 290, 0, 0, "GROUP.ICN"},
                 {T::Icon, 370, 290, 0, 0, "DEFAULT.ICN"},
                 {T::Icon, 420, 290, 0, 0, "MISSING.ICN"}});
    std::vector<std::string> rows = {"first row", "second row", "selected row", "fourth row"};
    Take("controls", "key ESC", [&] {
        Window* w = WindowOpen("controls.win", "EVERY CONTROL");
        // Inside the lambda a failed ASSERT leaves only the lambda; Take then also reports that
        // nothing was shown.
        ASSERT_NE(w, nullptr);
        Kit().ControlList[3]->value = 1;
        CheckBoxDraw(*Kit().ControlList[3], 1);
        Kit().ControlList[7]->text = "typed text";
        ControlText(Kit().ControlList[7]->text, *Kit().ControlList[7], 0);
        ListDraw(*Kit().ControlList[8], 0, 4, 2, rows);
        // Scroll bar values are thumb positions in pixels. This bar has a travel of 140 - 16 = 124
        // and the horizontal one 240 - 16 = 224, so 40 and 100 both lie within range.
        VScrollDraw(*Kit().ControlList[9], 40);
        HScrollDraw(*Kit().ControlList[10], 100);
        ProgressDraw(*Kit().ControlList[11], 42);
        IconDraw(*Kit().ControlList[13], 1);
        // All the states must be drawn before this call, since the picture is taken as the dialog
        // starts.
        DialogRun(w);
        WindowClose(w);
    });
}

// Each of the two tests runs once per look, eight runs in all, under names such as
// Looks/GalleryTest.EveryControlKind/at_480_3d.
INSTANTIATE_TEST_SUITE_P(Looks, GalleryTest, toolkit::testing::GalleryLooks(),
                         toolkit::testing::GalleryLookName);

} // namespace
} // namespace toolkit
