// The settings dialogs of time, date, mouse speed, icon snap and screen saver,
// and the menu positions of the whole family.

#include "accessories/settings_dialogs.h"

#include "accessories/accessories.h"
#include "accessories/nested.h"
#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "desktop/item_files.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/machine.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace accessories {

using toolkit::Control;
using T = toolkit::ControlType;

int FieldNumber(const Control& field) {
    return desktop::WordValue(field.text);
}

int FieldCapacity(const Control& field) {
    return std::clamp((field.x2 - field.x1 - 8) / 8, 0, toolkit::kTextFieldCapacity);
}

void FieldShow(Control& field, std::string_view text) {
    field.text = text.substr(0, static_cast<size_t>(FieldCapacity(field)));
    toolkit::ControlClear(field);
    toolkit::ControlText(field.text, field, 0);
    // The cursor follows the new end of the text at once.
    toolkit::Kit().CursorOn = 0;
    toolkit::Kit().CursorNextBlink = 0;
}

void FieldShow(Control& field, int value) {
    FieldShow(field, std::to_string(value));
}

namespace {

constexpr unsigned kSettingMessageMs = 600;
constexpr unsigned kSliderStepMs = 10;
constexpr unsigned kMinuteStepMs = 120;
constexpr int kMaxSnap = 64;
constexpr int kMaxSaverMinutes = 60;
constexpr int kTicksPerMinute = 1092; // 18.2 x 60
constexpr int kScanLeft = 0x4B, kScanRight = 0x4D;

// The untitled frame that tells the clock was set, shown for 600 ms.
void SettingMessage(const char* message) {
    toolkit::Window* frame = toolkit::FrameOpen("", 200, 80, 220, 160);
    {
        toolkit::PointerHidden pointer = toolkit::HidePointer();
        gfx::settextstyle(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
        gfx::settextjustify(gfx::CENTER_TEXT, gfx::CENTER_TEXT);
        gfx::setcolor(0);
        gfx::outtextxy(100, 40, message);
    }
    if (AccessoryHooks().setting_message)
        AccessoryHooks().setting_message(message);
    machine::delay(kSettingMessageMs);
    toolkit::FrameClose(frame);
}

// Opens a window of three number fields at 2, 3 and 4 with the values. OK
// hands the fields, as numbers, to `set`; when that refuses them, `refusal`
// is shown over the dialog, which goes on with what was typed. True when OK
// ended it and the values were taken.
bool ThreeFields(const char* file, const char* title, const int (&shown)[3],
                 const std::function<bool(const int (&typed)[3])>& set, const char* refusal) {
    constexpr toolkit::ControlSlot kLayout[] = {
        {2, T::TextField}, {3, T::TextField}, {4, T::TextField}};
    toolkit::Window* w = toolkit::WindowOpen(file, title, kLayout);
    if (!w)
        return false;
    for (int i = 0; i < 3; ++i)
        FieldShow(*toolkit::Kit().ControlList[2 + i], shown[i]);
    int result = -1;
    while ((result = toolkit::DialogRun(w)) != 1) {
        if (result != 0)
            continue;
        int typed[3] = {};
        for (int i = 0; i < 3; ++i)
            typed[i] = FieldNumber(*toolkit::Kit().ControlList[2 + i]);
        if (set(typed))
            break;
        Nested(w, [refusal] {
            toolkit::MessageBox({"ERROR", "", refusal});
            return 0;
        });
    }
    toolkit::WindowClose(w);
    return result == 0;
}

// While a mouse button is held: the arrow looks pressed while the pointer is
// on it, and `step` runs at once and then every `pace_ms` as long as it stays
// there. The press that ended the dialog loop counts, however short. Space on
// the focused arrow (no button down, the pointer elsewhere) is one step: the
// loop has shown the press already.
void ArrowHeld(const Control& arrow, unsigned pace_ms, const std::function<void()>& step) {
    if (toolkit::MousePoll(0) == 0 && !toolkit::ControlHit(arrow)) {
        step();
        return;
    }
    bool pressed = false;
    for (bool first = true; first || toolkit::MousePoll(0) != 0; first = false) {
        if (toolkit::ControlHit(arrow)) {
            if (!pressed)
                toolkit::ButtonDraw(arrow, 1);
            pressed = true;
            step();
            machine::delay(pace_ms);
        } else if (pressed) {
            toolkit::ButtonDraw(arrow, 0);
            pressed = false;
        }
    }
    if (pressed)
        toolkit::ButtonDraw(arrow, 0);
}

// The slider's thumb at a position, clamped to its travel by the drawing.
void SliderTo(Control& slider, int position) {
    slider.value = position;
    toolkit::HScrollDraw(slider, position);
}

void SendSpeed(int speed) {
    toolkit::MouseSetSpeed(speed, speed);
    desktop::Desk().mouse_speed_set = true;
}

// The saver program chosen with Browse, as a full path in the field.
void BrowseForSaver(toolkit::Window* w, Control& program) {
    toolkit::WindowPaintInactive(w);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    int chosen = toolkit::FileDialog("Browse", "*.exe", toolkit::Kit().TextBuffer, 0, 1);
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(w);
    if (chosen == 1)
        FieldShow(program, desktop::PathJoin(toolkit::Kit().LastDirectory, "",
                                             toolkit::Kit().TextBuffer, ""));
}

} // namespace

// The clock is set as OK is pressed: DOS itself decides which values it
// keeps, and a refused one is said at once instead of after a message that
// claims it was set.
void SetTimeDialog() {
    dos::TimeOfDay now;
    dos::gettime(&now);
    auto set = [&now](const int(&typed)[3]) {
        dos::TimeOfDay t;
        t.ti_hour = static_cast<uint8_t>(typed[0] & 0xFF);
        t.ti_min = static_cast<uint8_t>(typed[1] & 0xFF);
        t.ti_sec = static_cast<uint8_t>(typed[2] & 0xFF);
        t.ti_hund = now.ti_hund;
        return dos::settime(&t) == 0;
    };
    if (ThreeFields("timeset.win", "Set Time", {now.ti_hour, now.ti_min, now.ti_sec}, set,
                    "That is not a valid time."))
        SettingMessage("Setting time...");
}

void SetDateDialog() {
    dos::Date today;
    dos::getdate(&today);
    auto set = [](const int(&typed)[3]) {
        dos::Date d;
        d.da_mon = static_cast<uint8_t>(typed[0] & 0xFF);
        d.da_day = static_cast<uint8_t>(typed[1] & 0xFF);
        d.da_year = static_cast<int16_t>(typed[2]);
        return dos::setdate(&d) == 0;
    };
    if (ThreeFields("dateset.win", "Set Date", {today.da_mon, today.da_day, today.da_year}, set,
                    "That is not a valid date."))
        SettingMessage("Setting date...");
}

void MouseSpeedDialog() {
    desktop::Settings& s = desktop::Desk().settings;
    constexpr toolkit::ControlSlot kLayout[] = {
        {2, T::PushButton}, {3, T::PushButton}, {6, T::HScrollBar}};
    toolkit::Window* w = toolkit::WindowOpen("mouse.win", "Set Mouse Speed", kLayout);
    if (!w)
        return;
    Control& slider = *toolkit::Kit().ControlList[6];
    const int travel = toolkit::HScrollTravel(slider);
    // Every 6 pixels to the left add 1 to the ratio; the right end gives 4.
    auto speed_at = [&] { return (travel - slider.value + 24) / 6; };
    auto position_of = [&](int ratio) { return travel - 6 * ratio + 24; };
    int speed = s.MouseSpeed;
    SliderTo(slider, position_of(speed));
    // Left and Right on the focused slider: one ratio slower or faster, live
    // as a drag is.
    slider.on_key = [&](int ch, int scan) {
        if (ch != 0 || (scan != kScanLeft && scan != kScanRight))
            return false;
        SliderTo(slider, position_of(speed_at() + (scan == kScanLeft ? 1 : -1)));
        speed = speed_at();
        SendSpeed(speed);
        return true;
    };
    while (true) {
        int result = toolkit::DialogRun(w);
        if (result == 2 || result == 3) {
            int step = result == 2 ? -1 : 1;
            ArrowHeld(*toolkit::Kit().ControlList[result], kSliderStepMs, [&] {
                SliderTo(slider, slider.value + step);
                speed = speed_at();
                SendSpeed(speed);
            });
        } else if (result == 6) {
            speed = speed_at();
            SendSpeed(speed);
        } else if (result == 0) {
            s.MouseSpeed = speed;
            SendSpeed(speed);
            break;
        } else if (result == 1) {
            SendSpeed(s.MouseSpeed);
            break;
        }
    }
    toolkit::WindowClose(w);
}

void IconSnapDialog() {
    desktop::Settings& s = desktop::Desk().settings;
    constexpr toolkit::ControlSlot kLayout[] = {
        {2, T::PushButton}, {3, T::PushButton}, {4, T::TextField}, {5, T::CheckBox}};
    toolkit::Window* w = toolkit::WindowOpen("snap.win", "Set Icon Snap", kLayout);
    if (!w)
        return;
    Control& field = *toolkit::Kit().ControlList[4];
    Control& box = *toolkit::Kit().ControlList[5];
    FieldShow(field, s.IconSnap);
    box.value = s.AutoSnap != 0 ? 1 : 0;
    toolkit::CheckBoxDraw(box, box.value);
    int result = 0;
    // One click of an arrow is one step.
    while ((result = toolkit::DialogRun(w)) == 2 || result == 3)
        FieldShow(field, std::clamp(FieldNumber(field) + (result == 2 ? 1 : -1), 1, kMaxSnap));
    if (result == 0) {
        s.IconSnap = std::clamp(FieldNumber(field), 1, kMaxSnap);
        s.AutoSnap = box.value;
    }
    toolkit::WindowClose(w);
}

void ScreenSaverDialog() {
    desktop::Settings& s = desktop::Desk().settings;
    constexpr toolkit::ControlSlot kLayout[] = {{3, T::TextField},  {5, T::TextField},
                                                {6, T::PushButton}, {7, T::CheckBox},
                                                {8, T::PushButton}, {9, T::PushButton}};
    toolkit::Window* w = toolkit::WindowOpen("scrn-svr.win", "Screen Saver", kLayout);
    if (!w)
        return;
    Control& minutes = *toolkit::Kit().ControlList[3];
    Control& program = *toolkit::Kit().ControlList[5];
    Control& off = *toolkit::Kit().ControlList[7];
    double shown = std::ceil(s.IdleTicks / static_cast<double>(kTicksPerMinute));
    FieldShow(minutes, static_cast<int>(std::clamp(shown, 1.0, double{kMaxSaverMinutes})));
    FieldShow(program, s.ScreenSaver);
    const std::string shown_program = program.text;
    off.value = s.SaverOff != 0 ? 1 : 0;
    toolkit::CheckBoxDraw(off, off.value);
    int result = 0;
    while ((result = toolkit::DialogRun(w)) != 0 && result != 1) {
        if (result == 8 || result == 9) {
            int step = result == 8 ? 1 : -1;
            ArrowHeld(*toolkit::Kit().ControlList[result], kMinuteStepMs, [&] {
                FieldShow(minutes, std::clamp(FieldNumber(minutes) + step, 1, kMaxSaverMinutes));
            });
        } else if (result == 6) {
            BrowseForSaver(w, program);
        }
    }
    if (result == 0) {
        // A path longer than the field shows cut; left as shown, it is kept
        // whole. What the field holds is never more than the record takes.
        if (program.text != shown_program)
            s.ScreenSaver = program.text.substr(0, desktop::kTextLimit);
        int m = std::clamp(FieldNumber(minutes), 1, kMaxSaverMinutes);
        s.IdleTicks = kTicksPerMinute * m - 1;
        s.SaverOff = off.value;
    }
    toolkit::WindowClose(w);
    if (result == 0)
        desktop::SettingsWrite(1);
}

namespace {

void EditMix(desktop::ColourMix& mix, void (*redraw)()) {
    if (ColourPaletteDialog(&mix.colourA, &mix.colourB, &mix.mix) == 1)
        redraw();
}

void EditColour(int& colour, void (*redraw)()) {
    if (SelectColourDialog(&colour) == 1)
        redraw();
}

desktop::Settings& DeskSettings() {
    return desktop::Desk().settings;
}

} // namespace

void SettingsDialogsInstall() {
    using desktop::ApplyDesktopColours;
    using desktop::CommandInstall;
    using desktop::DrawTitleBar;
    CommandInstall(desktop::kDesktopPatternItem,
                   [] { EditMix(DeskSettings().DeskTop, ApplyDesktopColours); });
    CommandInstall(desktop::kIconTextColourItem,
                   [] { EditColour(DeskSettings().IconText, ApplyDesktopColours); });
    CommandInstall(desktop::kSelectedTextColourItem,
                   [] { EditColour(DeskSettings().IconHiliteText, ApplyDesktopColours); });
    CommandInstall(desktop::kSelectionPatternItem,
                   [] { EditMix(DeskSettings().IconHiliteBkgd, ApplyDesktopColours); });
    CommandInstall(desktop::kTitleTextColourItem,
                   [] { EditColour(DeskSettings().TitleText, DrawTitleBar); });
    CommandInstall(desktop::kTitlePatternItem,
                   [] { EditMix(DeskSettings().TitleBkgd, DrawTitleBar); });
    CommandInstall(desktop::kSetTimeItem, SetTimeDialog);
    CommandInstall(desktop::kSetDateItem, SetDateDialog);
    CommandInstall(desktop::kSnapIconsItem, IconSnapDialog);
    CommandInstall(desktop::kScreenSaverItem, ScreenSaverDialog);
    CommandInstall(desktop::kMouseSpeedItem, MouseSpeedDialog);
    CommandInstall(desktop::kColourSchemeItem, [] { ColourSchemeDialog(); });
}

} // namespace accessories
