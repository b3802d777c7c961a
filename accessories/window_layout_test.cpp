// Every dialog of the accessories opens its window file with the controls it
// addresses named; a file that lacks them is closed again before anything
// runs, and the dialog gives up as it does for a missing file.

#include "accessories/associations.h"
#include "accessories/help.h"
#include "accessories/settings_dialogs.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "platform/graphics/graphics.h"
#include "toolkit/dialog.h"
#include "toolkit/screen.h"
#include "toolkit/test_support.h"
#include "toolkit/window.h"

#include <functional>
#include <string>

namespace accessories {
namespace {

// Fixture for dialogs that must fail before their loop begins. The hook counts each loop that does
// start and scripts an ESC for it, so a dialog that wrongly opens shows up in the count and is
// sent a key to close it.
struct WindowLayouts : desktop::DesktopTest {
    int started = 0; // dialog loops that began

    void SetUp() override {
        OpenGraphics();
        CopyDisk({"MESSAGE.WIN", "YES-NO.WIN", "FILE2.WIN", "HELP1.DOC"});
        // One flat colour over the whole screen, so that remains of a window show up when the
        // screen is compared.
        gfx::setfillstyle(gfx::SOLID_FILL, 3);
        gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window*) {
            ++started;
            Script("key ESC\n");
        };
    }
    // The hook captures this fixture's address and must not outlive it.
    void TearDown() override { toolkit::Kit().hooks.dialog_start = nullptr; }
};

TEST_F(WindowLayouts, AFileWithoutTheDialogsControlsIsClosedAndTheDialogGivesUp) {
    int colour = 5, a = 1, b = 2, mix = 3;
    struct Case {
        const char* file;
        std::function<int()> run; // the dialog's answer; 0 for one that gives none
    };
    // Dialogs that return nothing are wrapped with the comma operator to yield 0, so for them the
    // answer check cannot fail; the loop count, control count and screen comparison do the
    // testing.
    const Case cases[] = {
        {"TIMESET.WIN", [] { return SetTimeDialog(), 0; }},
        {"DATESET.WIN", [] { return SetDateDialog(), 0; }},
        {"MOUSE.WIN", [] { return MouseSpeedDialog(), 0; }},
        {"SNAP.WIN", [] { return IconSnapDialog(), 0; }},
        {"SCRN-SVR.WIN", [] { return ScreenSaverDialog(), 0; }},
        {"MCLRS.WIN", [&] { return ColourPaletteDialog(&a, &b, &mix); }},
        {"DLG-COL.WIN", [&] { return SelectColourDialog(&colour); }},
        {"ASC-ADD.WIN", [] { return AssociationEditDialog(-1); }},
        {"ASC-TABL.WIN", [] { return AssociationTableDialog(), 0; }},
        {"RUN-PGM.WIN", [] { return RunProgramDialog(), 0; }},
        {"HELP1.WIN", [] { return HelpViewer("HELP1.DOC", 0), 0; }},
        {"PERCENT0.WIN", [] { return HelpPrintTopic(), 0; }},
    };
    // One button: enough for none of them.
    std::string one_button = toolkit::testing::WinBytes(
        200, 150, 440, 300, {{toolkit::ControlType::PushButton, 280, 260, 360, 284, "OK"}});
    // A copy taken before the first dialog, to compare with the live settings after the last.
    desktop::Settings settings = desktop::Desk().settings;
    // Taken once for all cases: a dialog that leaves pixels behind fails its own case and can fail
    // later ones too.
    std::vector<uint8_t> before = toolkit::testing::ToolkitTest::Screen();
    for (const Case& c : cases) {
        machine.WriteFile(std::string("KARVEL/") + c.file, one_button);
        EXPECT_EQ(c.run(), 0) << c.file;
        // The count is not reset between cases, so one started loop also fails every case after
        // it; the first file reported is the culprit.
        EXPECT_EQ(started, 0) << c.file << ": nothing runs, not even a message";
        EXPECT_EQ(toolkit::Kit().ControlCount, 0) << c.file;
        EXPECT_EQ(toolkit::testing::ToolkitTest::Difference(
                      before, toolkit::testing::ToolkitTest::Screen()),
                  "")
            << c.file;
    }
    // The variables passed by address keep their starting values: 5 here, and 1 + 2 + 3 = 6 below.
    EXPECT_EQ(colour, 5);
    EXPECT_EQ(a + b + mix, 6);
    EXPECT_EQ(desktop::Desk().settings.MouseSpeed, settings.MouseSpeed);
    EXPECT_EQ(desktop::Desk().settings.IconSnap, settings.IconSnap);
    EXPECT_EQ(desktop::Desk().settings.IdleTicks, settings.IdleTicks);
    EXPECT_TRUE(desktop::Desk().associations.empty());
}

} // namespace
} // namespace accessories
