#pragma once
// The desktop program KARVEL2: its program-wide state, start-up, the main
// loop, the title bar and clock, the two-colour pattern fill, the screen-saver
// run and Exit.

#include "desktop/groups.h"
#include "desktop/icons.h"
#include "desktop/menu_bar.h"
#include "desktop/menu_keys.h"
#include "desktop/settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

struct LoopState {
    int32_t LastActivity = 0; // dos::clock ticks of the last key or pointer activity
    int PreviousMouseX = -1;
    int PreviousMouseY = -1;
    std::string ClockText;
    bool ClockStarted = false;
    AltTap alt_tap;           // Alt pressed and released alone opens the menu bar
    bool title_marks = false; // the titles' choosing letters are underlined (Alt held)
};

// Test seams. end_process ends the program (a launch or Exit); when it
// returns, as a test's does, the desktop marks itself ended and the main loop
// stops.
struct Hooks {
    std::function<void(int code)> end_process;
};

// Everything the desktop keeps for one run.
struct DesktopState {
    Settings settings;
    std::vector<Association> associations; // the AssociationTable
    GroupPath path;
    Group group;
    MenuBar menu;
    IconField field;
    ClickState clicks;
    LoopState loop;
    int MenuExtraHeight = 6;
    bool mouse_speed_set = false; // the settings gave the driver a speed
    bool ended = false;
    Hooks hooks;
};

DesktopState& Desk();
// Back to the state of a program start (tests call this).
void DesktopReset();

// Start-up and the main loop; never returns in the program.
[[noreturn]] void DesktopMain(int argc, char** argv);
// Start-up up to the main loop: adapter check, graphics, scheme, menu,
// settings with the current group, title bar. False when the adapter check
// refused the machine (the process has been ended).
bool DesktopStart();
// One pass of the main loop.
void MainLoopPass();

void DrawTitleBar();
void DrawClock();
// The clock string shown for a ctime string: weekday, month, day and time and
// one blank, the hour in 12-hour form when twelve_hour is set.
std::string ClockString(const std::string& ctime_text, bool twelve_hour);
void PaintDesktop(); // the caller hides the pointer
void ApplyDesktopColours();
void PatternFill(int x1, int y1, int x2, int y2, int colourA, int colourB, int mix);
inline void PatternFill(int x1, int y1, int x2, int y2, const ColourMix& m) {
    PatternFill(x1, y1, x2, y2, m.colourA, m.colourB, m.mix);
}
// The colour choices of the colour palette dialog: 14 rows of 13 mixes, each
// row running from one colour through its mixes with two others to a fourth.
// Stored row after row with an end-of-row entry (-1, -1, 0) after each of the
// first 13 rows, so swatch (row i, column j) is entry 14i + j. Built once at
// start-up and never changed afterwards.
inline constexpr int kPaletteRows = 14;
inline constexpr int kPaletteColumns = 13;
inline constexpr int PaletteSwatchCount = kPaletteRows * (kPaletteColumns + 1) - 1; // 195
extern std::array<ColourMix, PaletteSwatchCount> PaletteSwatches;
void PaletteSwatchesBuild();
// The swatch of a row and column, or nullptr outside the 14 x 13 table.
const ColourMix* PaletteSwatchAt(int row, int column);

// Closes graphics, runs the saver, and rebuilds the screen.
void ScreenSaverRun();
void RunScreenSaver(const std::string& command);
void ExitDesktop();
// Ends the process with exit code 0 after a launch or Exit.
void EndProcess();

} // namespace desktop
