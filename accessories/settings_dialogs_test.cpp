// The settings dialogs driven by scripted mouse and keys on the shipped
// window files, and their menu commands with the repaints they cause.

#include "accessories/accessories.h"
#include "accessories/settings_dialogs.h"
#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "platform/machine/state.h"
#include "toolkit/toolkit.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace accessories {
namespace {

using desktop::ColourMix;
using desktop::Desk;

// Pointer targets in the shipped window files (480-line screen).
constexpr const char* kTimeOk = "key ENTER\n";
constexpr const char* kClickMinuteField = "click 320 226\n";
constexpr const char* kClickYearField = "click 386 226\n";
constexpr const char* kMouseOk = "click 271 273\n";
constexpr const char* kMouseCancel = "click 369 273\n";
// The 2000 ms hold is long enough for the slider to run from its middle to the end it is pushed
// towards, and the ratios 23 and 4 expected later depend on that.
constexpr const char* kHoldSlower = "move 242 234\npress\nwait 2000\nrelease\n";
constexpr const char* kHoldFaster = "move 394 234\npress\nwait 2000\nrelease\n";
constexpr const char* kSnapUp = "click 366 206\n";
constexpr const char* kSnapDown = "click 384 206\n";
constexpr const char* kSnapCheckBox = "click 226 234\n";
constexpr const char* kSaverMinuteUp = "click 288 192\n";
constexpr const char* kSaverOffBox = "click 146 270\n";
constexpr int kPaletteLeft = 216, kPaletteTop = 170; // control 3 of mclrs.win

// Drives modal dialogs that do not return until they are ended: input and checks are queued
// beforehand and handed out from the toolkit's dialog start hook. A message box, a file chooser
// and a dialog resuming after a step each count as a start, so a test queues one entry for each
// start it wants to act on or look at.
struct SettingsDialogs : desktop::DesktopTest {
    // Scripts queued one per dialog start, in order; checks run there too.
    std::deque<std::string> scripts;
    // Runs in step with scripts: Then adds to both, so the front entries belong to the same start.
    std::deque<std::function<void()>> checks;

    void SetUp() override {
        OpenGraphics();
        CopyDisk({"TIMESET.WIN", "DATESET.WIN", "MOUSE.WIN", "SNAP.WIN", "SCRN-SVR.WIN",
                  "MCLRS.WIN", "DLG-COL.WIN", "FILE.WIN", "FILE2.WIN", "MESSAGE.WIN"});
        desktop::PaletteSwatchesBuild();
        // Colour 3 over the whole screen gives the pixel checks a known ground outside the
        // dialogs.
        gfx::setfillstyle(gfx::SOLID_FILL, 3);
        gfx::bar(0, 0, toolkit::Kit().ScreenMaxX, toolkit::Kit().ScreenMaxY);
        // The check runs before its script is queued, so it sees the dialog as it stands at that
        // start. The effect of a script is therefore checked in the entry for the next start, or
        // after the dialog has returned.
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window*) {
            if (!checks.empty()) {
                checks.front()();
                checks.pop_front();
            }
            // Starts beyond the queued entries add no input; the dialog goes on with what is left
            // of the earlier scripts.
            if (!scripts.empty()) {
                Script(scripts.front());
                scripts.pop_front();
            }
        };
    }
    // The hook captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { toolkit::Kit().hooks.dialog_start = nullptr; }

    // Queues one start's input and check. The empty default check keeps the two queues the same
    // length when a test only needs input.
    void Then(
        std::string script, std::function<void()> check = [] {}) {
        scripts.push_back(std::move(script));
        checks.push_back(std::move(check));
    }
    // The count has to match the text the field shows: one for "9", two for "30", four for "1994".
    // With fewer, the old digits stay in front of the typed ones.
    static std::string Backspaces(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i)
            keys += "key BACKSPACE\n";
        return keys;
    }
    // Reads the ratio held by the emulated mouse, not the MouseSpeed setting, so a test can tell
    // what was sent from what was stored.
    static int Mickeys() { return machine::Current().mouse.mickeys_x; }
};

// ---- Set Time and Set Date ---------------------------------------------------------------

TEST_F(SettingsDialogs, ASetTimeShowsTheMessageFor600Ms) {
    // Taken when the dialog starts, so the span measured below holds the dialog's own time as well
    // as the message's.
    int64_t start = 0;
    Then(Backspaces(1) + "type \"13\"\n" + kTimeOk,
         [&] { start = static_cast<int64_t>(machine::ProcessMilliseconds()); });
    std::string shown;
    int text_pixels = 0, outside_pixels = 0;
    // The screen is read inside the hook because the message and its frame are up at that moment;
    // after SetTimeDialog returns it is too late.
    AccessoryHooks().setting_message = [&](std::string_view message) {
        shown = message;
        // The message in colour 0 about the middle of the 200 x 80 frame at
        // (220, 160), and the frame's own edge just inside its corner; the
        // frame's viewport is left to read the whole screen.
        gfx::ViewPort frame;
        gfx::getviewsettings(&frame);
        // getpixel counts from the viewport's corner, so the screen coordinates below need a
        // viewport that starts at 0, 0.
        gfx::setviewport(0, 0, gfx::getmaxx(), gfx::getmaxy(), 1);
        for (int y = 190; y < 210; ++y)
            for (int x = 230; x < 410; ++x)
                text_pixels += gfx::getpixel(x, y) == 0;
        // Despite its name this is a flag: 1 when the pixels just outside and just inside the
        // corner are alike, which would mean that no edge lies between them.
        outside_pixels = gfx::getpixel(219, 159) == gfx::getpixel(221, 161);
        // Puts the caller's viewport back, since it sets the origin for whatever is drawn after
        // the hook.
        gfx::setviewport(frame.left, frame.top, frame.right, frame.bottom, frame.clip);
    };
    SetTimeDialog();
    // The hook refers to this test's local variables and must not outlive them.
    AccessoryHooks().setting_message = nullptr;
    EXPECT_EQ(shown, "Setting time...");
    EXPECT_GT(text_pixels, 20);
    EXPECT_EQ(outside_pixels, 0) << "no frame edge at (220, 160)";
    EXPECT_GE(static_cast<int64_t>(machine::ProcessMilliseconds()) - start, 600);
    dos::TimeOfDay now;
    dos::gettime(&now);
    EXPECT_EQ(now.ti_hour, 13);
    // Only the hour was typed over; the minute is still the 30 the field was filled with.
    EXPECT_EQ(now.ti_min, 30);
}

// A time or date DOS would refuse is said so over the dialog, which stays
// with the values typed; mended, OK sets it.
TEST_F(SettingsDialogs, AnInvalidTimeOrDateIsSaidAndTheDialogStaysWithItsValues) {
    std::vector<std::string> messages;
    AccessoryHooks().setting_message = [&](std::string_view message) {
        messages.emplace_back(message);
    };
    int message_controls = 0;
    // The hour "9" becomes "25", which is refused. That takes three starts: the dialog, the
    // message box, then the dialog again.
    Then(Backspaces(1) + "type \"25\"\n" + kTimeOk);
    // The message box over the dialog: message.win has its OK alone.
    Then(kTimeOk, [&] { message_controls = toolkit::Kit().ControlCount; });
    // The refused "25" is still in the field at this start, so two Backspaces clear it.
    Then(Backspaces(2) + "type \"11\"\n" + kTimeOk, [] {
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, "25");
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "30");
    });
    SetTimeDialog();
    EXPECT_EQ(message_controls, 1);
    dos::TimeOfDay now;
    dos::gettime(&now);
    EXPECT_EQ(now.ti_hour, 11);
    // One entry only: the refused 25 never got as far as the message, the accepted 11 did.
    EXPECT_EQ(messages, std::vector<std::string>{"Setting time..."});

    // Month 2 with day 30 is refused although each number could be valid alone. The day field lies
    // where the time dialog has its minutes, hence the same click.
    Then(Backspaces(1) + "type \"2\"\nwait 100\nclick 320 226\n" + Backspaces(2) + "type \"30\"\n" +
         kTimeOk);
    Then(kTimeOk);
    // Cancel after the refusal leaves the machine's date at June 15, as checked below.
    Then("key ESC\n", [] {
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, "2");
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "30");
    });
    SetDateDialog();
    dos::Date today;
    dos::getdate(&today);
    EXPECT_EQ(today.da_mon, 6);
    EXPECT_EQ(today.da_day, 15);
    EXPECT_EQ(messages, std::vector<std::string>{"Setting time..."});
    AccessoryHooks().setting_message = nullptr;
}

// The minute is cut to 8 bits before DOS sees it: 300 - 256 = 44, a valid minute, so the time is
// set with no refusal.
TEST_F(SettingsDialogs, AMinuteOfThreeHundredArrivesAsFortyFour) {
    Then(std::string(kClickMinuteField) + Backspaces(2) + "type \"300\"\n" + kTimeOk, [] {
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, "9");
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "30");
    });
    SetTimeDialog();
    dos::TimeOfDay now;
    dos::gettime(&now);
    EXPECT_EQ(now.ti_hour, 9);
    EXPECT_EQ(now.ti_min, 44);
}

TEST_F(SettingsDialogs, CancelLeavesTheClockAndShowsNoMessage) {
    int64_t start = 0;
    Then(Backspaces(1) + "type \"13\"\nkey ESC\n",
         [&] { start = static_cast<int64_t>(machine::ProcessMilliseconds()); });
    SetTimeDialog();
    // The whole dialog takes less time than the message alone would, so the 600 ms wait was not
    // entered.
    EXPECT_LT(static_cast<int64_t>(machine::ProcessMilliseconds()) - start, 600);
    dos::TimeOfDay now;
    dos::gettime(&now);
    EXPECT_EQ(now.ti_hour, 9);
}

// The year is kept to 16 bits, so 2001 arrives whole where an 8-bit field would cut it.
TEST_F(SettingsDialogs, SetDateChangesTheYear) {
    Then(std::string(kClickYearField) + Backspaces(4) + "type \"2001\"\n" + kTimeOk, [] {
        EXPECT_EQ(toolkit::Kit().ControlList[2]->text, "6");
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "15");
        EXPECT_EQ(toolkit::Kit().ControlList[4]->text, "1994");
    });
    SetDateDialog();
    dos::Date today;
    dos::getdate(&today);
    EXPECT_EQ(today.da_year, 2001);
}

// ---- Set Mouse Speed ---------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    // The script that holds an arrow down, followed by the one that ends the dialog.
    const char* held;
    const char* ending;
    int live; // in the driver after the hold, the dialog still open
    // The setting and the driver's ratio once the dialog has closed; on Cancel both are the old
    // 20.
    int stored, in_driver;
};

// The ratio is (travel - value + 24) / 6 in whole numbers, so it falls as the slider moves right.
// With a travel of 114, value 0 gives 138 / 6 = 23 and value 114 gives 24 / 6 = 4.
TEST_F(SettingsDialogs, TheSliderGivesTheRatiosAndCancelRestoresTheOld) {
    const SpeedCase cases[] = {
        {"right end, OK", kHoldFaster, kMouseOk, 4, 4, 4},
        {"left end, OK", kHoldSlower, kMouseOk, 23, 23, 23}, // (114 + 24) / 6
        {"right end, Cancel", kHoldFaster, kMouseCancel, 4, 20, 20},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting and the driver start equal in each case, because an OK in the case before
        // has changed both.
        Desk().settings.MouseSpeed = 20;
        toolkit::MouseSetSpeed(20, 20);
        // This check sees the slider before it is moved; the whole script is queued here, and the
        // hold brings about a second start while the click that ends the dialog is still to come.
        Then(std::string(c.held) + "wait 100\n" + c.ending, [] {
            toolkit::Control& slider = *toolkit::Kit().ControlList[6];
            EXPECT_EQ(slider.x2 - slider.x1, 130);
            EXPECT_EQ(toolkit::HScrollTravel(slider), 114);
            EXPECT_EQ(slider.value, 18); // 114 - 6 x 20 + 24
        });
        // The driver follows the slider while the dialog is open.
        Then("", [&c] { EXPECT_EQ(Mickeys(), c.live); });
        MouseSpeedDialog();
        EXPECT_EQ(Desk().settings.MouseSpeed, c.stored);
        EXPECT_EQ(Mickeys(), c.in_driver);
        EXPECT_EQ(machine::Current().mouse.mickeys_y, c.in_driver);
        // Shows that the second start took place; without it the check of the live ratio would
        // have been skipped unnoticed.
        EXPECT_TRUE(checks.empty());
    }
}

// From the keyboard: Left and Right on the focused slider move it one ratio,
// live; Space on a focused arrow is one pixel's step; Cancel still restores.
TEST_F(SettingsDialogs, TheSliderAndItsArrowsWorkFromTheKeyboard) {
    // The dialog opens on OK: Cancel, then the slider (the arrows follow it).
    constexpr const char* kToSlider = "key TAB\nkey TAB\n";
    Desk().settings.MouseSpeed = 20;
    toolkit::MouseSetSpeed(20, 20);
    // Two ratios slower, then Space on the faster arrow: one pixel right.
    Then(std::string(kToSlider) + "key LEFT\nkey LEFT\nkey TAB\nkey TAB\nkey SPACE\n");
    // Each Left moves the slider by one ratio, 6 pixels: 18, 12, 6. Space on the arrow adds 1,
    // giving 7, and 131 / 6 rounds down to 21.
    Then("key ESC\n", [] {
        EXPECT_EQ(toolkit::Kit().ControlList[6]->value, 114 - 6 * 22 + 24 + 1);
        EXPECT_EQ(Mickeys(), 21); // (114 - 7 + 24) / 6
    });
    MouseSpeedDialog();
    EXPECT_EQ(Desk().settings.MouseSpeed, 20);
    EXPECT_EQ(Mickeys(), 20);

    // Right stops at the fastest ratio; OK keeps what the keys set.
    std::string rights;
    // From 18 the right end at 114 is 16 steps of 6 away, so 20 presses run past it and test the
    // stop. The one Left after them goes to 108, and (114 - 108 + 24) / 6 = 5.
    for (int i = 0; i < 20; ++i)
        rights += "key RIGHT\n";
    Then(std::string(kToSlider) + rights + "key LEFT\nkey ENTER\n");
    MouseSpeedDialog();
    EXPECT_EQ(Desk().settings.MouseSpeed, 5);
    EXPECT_EQ(Mickeys(), 5);
}

// ---- Set Icon Snap -----------------------------------------------------------------------

struct SnapCase {
    const char* name;
    int before;
    std::string script;
    int stored;
    int auto_snap;
};

TEST_F(SettingsDialogs, SnapStepsOnePerClickAndOkClamps) {
    // OK brings the number into 1 to 64: 100 becomes 64, while "abc" has no digits, reads as 0 and
    // becomes 1. The arrows change the field by one a click, so 8 and two clicks up give 10.
    // Cancel drops both the typed number and the tick in the box.
    const SnapCase cases[] = {
        {"down at 1 stays 1", 1, std::string(kSnapDown) + kTimeOk, 1, 0},
        {"two clicks up", 8, std::string(kSnapUp) + "wait 100\n" + kSnapUp + kTimeOk, 10, 0},
        {"100 stores 64", 8, Backspaces(1) + "type \"100\"\n" + kTimeOk, 64, 0},
        {"letters store 1", 8, Backspaces(1) + "type \"abc\"\n" + kTimeOk, 1, 0},
        {"check box", 8, std::string(kSnapCheckBox) + kTimeOk, 8, 1},
        {"cancel", 8, Backspaces(1) + "type \"3\"\nwait 100\n" + kSnapCheckBox + "key ESC\n", 8, 0},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the OK of the case before has stored its own values.
        Desk().settings.IconSnap = c.before;
        Desk().settings.AutoSnap = 0;
        Then(c.script);
        IconSnapDialog();
        EXPECT_EQ(Desk().settings.IconSnap, c.stored);
        EXPECT_EQ(Desk().settings.AutoSnap, c.auto_snap);
    }
}

// ---- Screen Saver ------------------------------------------------------------------------

TEST_F(SettingsDialogs, SaverMinutesRoundUpAndOkWritesTheTicksAtOnce) {
    desktop::Settings& s = Desk().settings;
    // The stored count is one tick short of the full minutes: 5 x 1092 - 1 = 5459. Rounding down
    // would show 4 minutes, and each OK would then lose one.
    s.IdleTicks = 5459;
    s.ScreenSaver = "C:\\KARVEL\\DRIFTER.EXE";
    Then(Backspaces(1) + "type \"0\"\n" + kTimeOk, [] {
        EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "5"); // 5459 / 1092 = 4.999, rounded up
        EXPECT_EQ(toolkit::Kit().ControlList[5]->text, "C:\\KARVEL\\DRIFTER.EXE");
    });
    ScreenSaverDialog();
    // The typed 0 is raised to the lowest value, 1 minute, and stored as 1092 - 1.
    EXPECT_EQ(s.IdleTicks, 1091);
    // The settings file holds the program's path and then the minutes, not the ticks.
    EXPECT_NE(Read("KARVEL.INI").find("ScreenSaver C:\\KARVEL\\DRIFTER.EXE 1\r\n"),
              std::string::npos);

    // The field now shows "1" from the round before, so a single Backspace clears it.
    Then(Backspaces(1) + "type \"60\"\nwait 100\n" + kSaverOffBox + kTimeOk);
    ScreenSaverDialog();
    // 60 x 1092 - 1 = 65519 still fits in 16 bits; a 61st minute would make 66611, which does not.
    EXPECT_EQ(s.IdleTicks, 65519);
    EXPECT_EQ(s.SaverOff, 1);
    EXPECT_NE(Read("KARVEL.INI").find(" 60\r\nSaverOff 1\r\n"), std::string::npos);

    Then(std::string(kSaverMinuteUp) + kTimeOk,
         [] { EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "60"); });
    ScreenSaverDialog();
    EXPECT_EQ(s.IdleTicks, 65519); // the up arrow stops at 60

    // The arrow steps from what has been typed, not from the stored minutes: 7 becomes 8.
    Then(Backspaces(2) + "type \"7\"\nwait 100\n" + kSaverMinuteUp + kTimeOk);
    ScreenSaverDialog();
    EXPECT_EQ(s.IdleTicks, 1092 * 8 - 1);
}

TEST_F(SettingsDialogs, SpaceOnAFocusedMinuteArrowStepsOnce) {
    desktop::Settings& s = Desk().settings;
    s.IdleTicks = 5459;
    // From the minutes: the program, the box, the up arrow.
    Then("key TAB\nkey TAB\nkey TAB\nkey SPACE\n");
    // The step brings about a new start, and the field already shows 6 there. The count stored on
    // OK is 6 x 1092 - 1 = 6551.
    Then("key ENTER\n", [] { EXPECT_EQ(toolkit::Kit().ControlList[3]->text, "6"); });
    ScreenSaverDialog();
    EXPECT_EQ(s.IdleTicks, 1092 * 6 - 1);
}

TEST_F(SettingsDialogs, SaverCancelChangesNothingAndWritesNothing) {
    desktop::Settings& s = Desk().settings;
    s.IdleTicks = 5459;
    // Both the typed minutes and the ticked box are dropped by Cancel; the ticks are not even
    // rounded again from the 5 shown.
    Then(Backspaces(1) + "type \"9\"\nwait 100\n" + kSaverOffBox + "key ESC\n");
    ScreenSaverDialog();
    EXPECT_EQ(s.IdleTicks, 5459);
    EXPECT_EQ(s.SaverOff, 0);
    EXPECT_EQ(Read("KARVEL.INI"), "");
}

TEST_F(SettingsDialogs, BrowseFillsInThePathOfTheChosenProgram) {
    // Gives the chooser a program to offer, so that Enter on it has something to pick.
    machine.WriteFile("KARVEL/SAVER.EXE", "");
    Then("click 460 269\n");
    Then("key ENTER\n"); // the file chooser, in C:\KARVEL at its first use
    // The third start, after the dialog and the chooser: the path is in the field before OK is
    // pressed. The file's name comes back in lower case behind the directory in capitals.
    Then(kTimeOk, [] { EXPECT_EQ(toolkit::Kit().ControlList[5]->text, "C:\\KARVEL\\saver.exe"); });
    ScreenSaverDialog();
    EXPECT_EQ(Desk().settings.ScreenSaver, "C:\\KARVEL\\saver.exe");
}

// A path longer than the field shows cut. OK keeps it whole when the field
// was left as shown; an edited field is what is stored.
TEST_F(SettingsDialogs, ASaverPathLongerThanTheFieldShowsCutAndIsKeptUnlessEdited) {
    desktop::Settings& s = Desk().settings;
    // 3 + 120 + 4 characters make 127.
    const std::string whole = "C:\\" + std::string(120, 'A') + ".EXE"; // the record's 127
    s.ScreenSaver = whole;
    size_t capacity = 0;
    Then(kTimeOk, [&] {
        // Asked while the dialog is open, because the control belongs to the running window.
        capacity = static_cast<size_t>(FieldCapacity(*toolkit::Kit().ControlList[5]));
        EXPECT_EQ(toolkit::Kit().ControlList[5]->text.size(), capacity);
    });
    ScreenSaverDialog();
    EXPECT_GT(capacity, 30u);
    EXPECT_EQ(s.ScreenSaver, whole);

    // The Backspace takes the last character shown, which makes the field differ from the cut
    // text. What is stored is then the field alone, capacity - 1 characters, and the hidden tail
    // is gone.
    Then("click 490 242\nkey BACKSPACE\n" + std::string(kTimeOk));
    ScreenSaverDialog();
    EXPECT_EQ(s.ScreenSaver, whole.substr(0, capacity - 1));
}

// ---- Color Palette -----------------------------------------------------------------------

std::string ClickSwatch(int row, int column) {
    // The swatches lie 8 pixels apart across and 6 down. Row 3, column 5 is clicked at 216 + 40 +
    // 5 = 261 and 170 + 18 + 4 = 192.
    return "click " + std::to_string(kPaletteLeft + 8 * column + 5) + " " +
           std::to_string(kPaletteTop + 6 * row + 4) + "\n";
}

TEST_F(SettingsDialogs, PaletteShowsTheSwatchesAndAClickPreviewsIt) {
    ColourMix m{3, 3, 1};
    // At this first start the preview still shows the colour passed in, 3. The click leads to a
    // second start, where the preview has the new swatch.
    Then(ClickSwatch(0, 0), [this] {
        // Row 0 runs from 15 through its mixes to 0; (15, 6, 1) is a checkerboard.
        EXPECT_EQ(Pixel(kPaletteLeft + 4, kPaletteTop + 4), 15);
        EXPECT_EQ(Pixel(kPaletteLeft + 8 * 12 + 4, kPaletteTop + 4), 0);
        int x = kPaletteLeft + 8 * 2 + 4, y = kPaletteTop + 4;
        // Neighbouring pixels differ in a mixed swatch; in the solid preview below, two neighbours
        // are both 15.
        EXPECT_NE(Pixel(x, y), Pixel(x + 1, y));
        const toolkit::Control& preview = *toolkit::Kit().ControlList[2];
        EXPECT_EQ(Pixel(preview.x1 + 5, preview.y1 + 5), 3);
    });
    Then(kTimeOk, [this] {
        const toolkit::Control& preview = *toolkit::Kit().ControlList[2];
        EXPECT_EQ(Pixel(preview.x1 + 5, preview.y1 + 5), 15);
        EXPECT_EQ(Pixel(preview.x1 + 6, preview.y1 + 5), 15);
    });
    EXPECT_EQ(ColourPaletteDialog(&m.colourA, &m.colourB, &m.mix), 1);
    // A solid colour is held as the same colour twice with mix 1.
    EXPECT_EQ(m, (ColourMix{15, 15, 1}));

    Then(ClickSwatch(3, 5) + kTimeOk);
    EXPECT_EQ(ColourPaletteDialog(&m.colourA, &m.colourB, &m.mix), 1);
    EXPECT_EQ(m, (ColourMix{12, 4, 0})); // row 3 is 14 12 4 7; column 5 mixes Q and R

    // The last swatch of the table, entry 14 x 13 + 12 = 194, is clicked and then dropped by
    // Cancel.
    Then(ClickSwatch(13, 12) + "key ESC\n");
    EXPECT_EQ(ColourPaletteDialog(&m.colourA, &m.colourB, &m.mix), 0);
    EXPECT_EQ(m, (ColourMix{12, 4, 0}));

    Then(kTimeOk);
    EXPECT_EQ(ColourPaletteDialog(&m.colourA, &m.colourB, &m.mix), 1);
    EXPECT_EQ(m, (ColourMix{12, 4, 0})); // OK without a click returns the mix unchanged
}

TEST_F(SettingsDialogs, APressBeyondTheThirteenthColumnSelectsNothing) {
    // The palette area made wider than the swatches, so that a press can land
    // where the end-of-row entries lie in the table.
    using T = toolkit::ControlType;
    std::string bytes;
    // Appends a 16-bit number, low byte first, as the window file stores it.
    auto word = [&bytes](int v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    };
    // Appends one control record: type, the four corners as words, the text ended by a semicolon,
    // the key, four zero bytes and the exit flag. The order of these appends is the file's layout
    // and must not change.
    auto control = [&](T type, int x1, int y1, int x2, int y2, std::string text, int exit_flag,
                       int key) {
        bytes += static_cast<char>(type);
        word(x1), word(y1), word(x2), word(y2);
        bytes += text + ";";
        bytes += static_cast<char>(key);
        bytes += std::string(4, '\0');
        bytes += static_cast<char>(exit_flag);
    };
    // The window's corners, then the number of controls, which must agree with the calls below.
    // Their order matters too: the dialog finds the preview at index 2 and the palette at index 3.
    word(200), word(140), word(460), word(300), word(4);
    control(T::PushButton, 340, 240, 420, 262, "OK", 0, 13);
    control(T::PushButton, 340, 268, 420, 290, "Cancel", 0, 27);
    control(T::GroupBox, 340, 184, 420, 226, "", 0, 0);
    control(T::PushButton, kPaletteLeft, kPaletteTop, kPaletteLeft + 120, kPaletteTop + 100, "", 1,
            0);
    machine.WriteFile("KARVEL/MCLRS.WIN", bytes);
    ColourMix m{3, 3, 1};
    // Column 13 is clicked at x 325 and row 14 at y 258, both inside the widened control that ends
    // at 336, 270, yet neither has a swatch.
    Then(ClickSwatch(0, 13) + ClickSwatch(14, 0) + kTimeOk);
    EXPECT_EQ(ColourPaletteDialog(&m.colourA, &m.colourB, &m.mix), 1);
    EXPECT_EQ(m, (ColourMix{3, 3, 1}));
}

// ---- Select Color ------------------------------------------------------------------------

TEST_F(SettingsDialogs, TheFifthColourButtonStoresFourAndEndsTheDialog) {
    // Differs from the 4 expected, and is the colour the dialog must show as the current one.
    int colour = 9;
    Then("click 200 273\n", [this] {
        EXPECT_EQ(Pixel(260, 273), 4);  // the swatch right of the fifth button
        EXPECT_EQ(Pixel(400, 340), 15); // the last one's
        EXPECT_EQ(Pixel(460, 214), 9);  // the current colour
        EXPECT_EQ(Pixel(253, 273), toolkit::Kit().ColourScheme.WindowText);
    });
    // The colour button alone ends the dialog, with no OK; buttons count from 0, so the fifth
    // stores 4.
    EXPECT_EQ(SelectColourDialog(&colour), 1);
    EXPECT_EQ(colour, 4);
    Then("key ESC\n");
    EXPECT_EQ(SelectColourDialog(&colour), 0);
    EXPECT_EQ(colour, 4);
}

// ---- Select Color Scheme -----------------------------------------------------------------

std::string SchemeBytes(int window_back) {
    // A scheme file of 62 bytes loads, and its first byte becomes WindowBack; the 9 bytes of
    // SHORT.CLR are refused.
    std::string bytes(62, '\0');
    bytes[0] = static_cast<char>(window_back);
    return bytes;
}

TEST_F(SettingsDialogs, ASchemeThatLoadsBecomesTheSettingAndOneThatDoesNotLeavesBoth) {
    desktop::Settings& s = Desk().settings;
    machine.WriteFile("KARVEL/SHORT.CLR", "too short");
    // SHORT.CLR is chosen with OK but fails to load, so the result is 0, just as for Cancel.
    Then(kTimeOk);
    EXPECT_EQ(ColourSchemeDialog(), 0);
    EXPECT_EQ(s.ColorScheme, "blue-yel.clr");
    EXPECT_EQ(toolkit::Kit().ColourScheme.WindowBack, 7);

    machine.WriteFile("KARVEL/GOOD.CLR", SchemeBytes(12));
    Then(kTimeOk); // good.clr is the first row, chosen
    EXPECT_EQ(ColourSchemeDialog(), 1);
    EXPECT_EQ(s.ColorScheme, "good.clr");
    EXPECT_EQ(toolkit::Kit().ColourScheme.WindowBack, 12);
}

// The chooser shows the selected scheme's colours in a small window beside
// its list, the running scheme untouched; a file that is no scheme shows none.
TEST_F(SettingsDialogs, TheSchemeChooserShowsASampleOfTheSelectedScheme) {
    machine.WriteFile("KARVEL/GOOD.CLR", SchemeBytes(12));
    machine.WriteFile("KARVEL/SHORT.CLR", "too short");
    // No pixel or scheme colour is -1, so a check that never ran makes the expectations fail.
    int good_body = -1, short_body = -1, running = -1;
    // Inside the sample's window, below its field and list lines.
    Then("wait 500\nclick 250 191\n", [&] {
        good_body = Pixel(373, 300);
        running = toolkit::Kit().ColourScheme.WindowBack;
    });
    // The click on the second row has selected SHORT.CLR by this start, and the spot is back to 7,
    // the window colour of the running scheme.
    Then("key ESC\n", [&] { short_body = Pixel(373, 300); });
    EXPECT_EQ(ColourSchemeDialog(), 0);
    EXPECT_EQ(good_body, 12);
    EXPECT_EQ(running, 7);
    EXPECT_EQ(short_body, 7);
    EXPECT_EQ(toolkit::Kit().ColourScheme.WindowBack, 7);
}

// ---- The palette table -------------------------------------------------------------------

TEST(PaletteSwatchTable, RowsRunFromPThroughTheirMixesToSWithEndOfRowEntries) {
    // Builds the table here because this test does not use the fixture that does so in its SetUp.
    desktop::PaletteSwatchesBuild();
    static_assert(desktop::PaletteSwatchCount == 195);
    // The four colours P, Q, R and S of each row.
    const int source[14][4] = {{15, 6, 7, 0},   {15, 7, 8, 0},  {15, 12, 4, 0}, {14, 12, 4, 7},
                               {10, 14, 14, 2}, {15, 14, 7, 0}, {15, 10, 2, 7}, {11, 10, 2, 3},
                               {9, 11, 3, 1},   {15, 11, 3, 7}, {7, 9, 1, 0},   {13, 9, 1, 5},
                               {12, 13, 5, 4},  {15, 13, 5, 7}};
    for (int i = 0; i < 14; ++i) {
        const int* c = source[i];
        // Solid colours stand in columns 0, 4, 8 and 12, with the three mixes of each neighbouring
        // pair between them.
        const ColourMix row[13] = {
            {c[0], c[0], 1}, {c[0], c[1], 0}, {c[0], c[1], 1}, {c[0], c[1], 2}, {c[1], c[1], 1},
            {c[1], c[2], 0}, {c[1], c[2], 1}, {c[1], c[2], 2}, {c[2], c[2], 1}, {c[2], c[3], 0},
            {c[2], c[3], 1}, {c[2], c[3], 2}, {c[3], c[3], 1}};
        for (int j = 0; j < 13; ++j)
            EXPECT_EQ(desktop::PaletteSwatches[14 * i + j], row[j])
                << "row " << i << " column " << j;
        // The last row has no end entry: 14 rows of 13 swatches and 13 end entries make 195, so
        // index 14 x 13 + 13 = 195 would be past the table.
        if (i < 13) {
            EXPECT_EQ(desktop::PaletteSwatches[14 * i + 13].colourA, -1) << "end of row " << i;
        }
    }
    EXPECT_EQ(desktop::PaletteSwatches[0], (ColourMix{15, 15, 1}));
    // Column 13 would land on an end-of-row entry and row 14 past the table; both give null, so a
    // caller never gets the -1 entry as a colour.
    EXPECT_EQ(desktop::PaletteSwatchAt(0, 13), nullptr);
    EXPECT_EQ(desktop::PaletteSwatchAt(14, 0), nullptr);
}

// ---- The menu commands -------------------------------------------------------------------

TEST_F(SettingsDialogs, EveryPositionOfTheFamilyRunsACommand) {
    // Puts the family's commands in place before they are looked up by menu and position.
    SettingsDialogsInstall();
    const int positions[][2] = {{1, 3},  {1, 4},  {1, 5}, {1, 6}, {1, 8},  {1, 9},
                                {1, 11}, {1, 12}, {2, 4}, {2, 6}, {2, 11}, {2, 12}};
    for (const auto& p : positions)
        EXPECT_NE(desktop::CommandAt(p[0], p[1]), nullptr) << p[0] << ", " << p[1];
}

TEST_F(SettingsDialogs, AConfirmedColourRepaintsAndACancelledOneDoesNot) {
    SettingsDialogsInstall();
    // The pixel checked at y 5 lies above this line, in the title bar, and the one at y 400 below
    // it, on the desktop.
    Desk().menu.MenuBottom = 34;
    desktop::Settings& s = Desk().settings;
    s.DeskTop = {3, 3, 1};
    s.TitleBkgd = {3, 3, 1};
    // Row 0, column 12 is solid 0, unlike the 3 on the screen, so a repaint with it would show.
    Then(ClickSwatch(0, 12) + "key ESC\n");
    desktop::CommandAt(1, 3)();
    EXPECT_EQ(Pixel(50, 400), 3);
    Then(ClickSwatch(0, 12) + kTimeOk);
    desktop::CommandAt(1, 3)();
    EXPECT_EQ(s.DeskTop, (ColourMix{0, 0, 1}));
    EXPECT_EQ(Pixel(50, 400), 0); // the desktop field repainted
    EXPECT_EQ(Pixel(50, 5), 3);   // the title bar is not the desktop's

    Then("key ESC\n");
    desktop::CommandAt(1, 8)();
    EXPECT_EQ(Pixel(50, 5), 3);
    // Row 1, column 0 is solid 15, which tells the title bar's new background from both the old 3
    // and the desktop's 0.
    Then(ClickSwatch(1, 0) + kTimeOk);
    desktop::CommandAt(1, 9)();
    EXPECT_EQ(s.TitleBkgd, (ColourMix{15, 15, 1}));
    EXPECT_EQ(Pixel(50, 5), 15); // the title bar redrawn in its new background
}

} // namespace
} // namespace accessories
