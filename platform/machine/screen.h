#pragma once
// The screen shared with a program outside the machine: while DOSBox runs an
// MS-DOS program, the host's window gives the screen to it and takes it back
// at the same place and in the same mode when it ends. The host records where
// its window is; the interpreter lends the screen and reads that record to
// open DOSBox alike.

#include <string>

namespace machine {

struct HostWindow {
    bool shown = false; // false in a headless session
    bool fullscreen = false;
    int scale = 1; // whole multiples of 640 x 480
    int x = 0, y = 0;
};

HostWindow HostWindowPlace();
void SetHostWindowPlace(const HostWindow& window); // the host

// Lends the screen (the window hides) or takes it back (the window returns,
// raised); the host's display thread is woken either way.
void LendScreen(bool lent);
bool ScreenLent();

// The name of the MS-DOS program DOSBox runs now, or empty, and DOSBox's
// process: the stop key stops it, and the host names it when it has to stop
// a session.
void SetOutsideProgram(const std::string& name, int pid);
std::string OutsideProgram();

} // namespace machine
