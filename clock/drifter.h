#pragma once
// The program frame of DRIFTER and its clock face: one run's state, the
// settings file, the frame drawing and the whole program as a function that
// returns its exit status.

#include "clock/clock.h"

#include <cstdint>
#include <string>

namespace drifter {

// Everything one run of the saver keeps. Reset by ClockReset (tests).
struct ClockProgram {
    ClockSettings settings;
    ClockMotion motion;
    // The graphics library's largest coordinates, as floats.
    float ScreenMaxX = 639.0f, ScreenMaxY = 349.0f;
    int16_t VisiblePage = 0; // on show; the other page is drawn on
    TimeOfDay last_frame;    // second 0, so the first frame comes at the next second
    std::string day_text = "MON 12";
    int start_shift_flags = 0; // BIOS shift state at start
};
ClockProgram& Clock();
void ClockReset();

// Reads drifter.ini from the current directory into the settings; a missing
// file leaves them alone.
void ClockSettingsLoad();
// Writes drifter.ini; 0, or 255 when the write failed (the old file then
// stays). A file that cannot be created is skipped and gives 0.
int ClockSettingsSave();

// Draws the next frame on the hidden page and shows it, when one is due.
void ClockFrame();
// Gives colours 1 to 5 their RGB values from the current scheme.
void ClockPaletteApply();

// Graphics start of the saver: the mode with two pages, the clock's palette
// entries and colours, drawing on page 1 while page 0 shows. False, after a
// message on the console, when there is no EGA or VGA adapter or the mode
// cannot be set.
bool ClockGraphicsOpen();
// Sets the graphics aspect ratio from the settings' aspect value.
void ClockAspectApply();

// The whole program: command line, graphics, settings, the input loop and
// the end. Returns the exit status.
int DrifterMain(int argc, const char* const* argv);

} // namespace drifter
