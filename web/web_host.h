#pragma once
// The web edition's host: the page is the window (a canvas for the picture,
// the page's events for the pointer and the keys), drive C: lives in the
// browser's storage, and a script named by the page runs as the headless
// host runs it.

#include <string>

namespace web {

// The permanent shell's name among the programs, and its stub's path.
inline constexpr const char* kShellName = "SHELL";
inline constexpr const char* kShellStub = "/karvel/SHELL";

// Registers every program of the disk under its stub's name.
void RegisterPrograms();

// ---- The page (page.cpp) ----
// Draws what the machine shows on the canvas when it changed; the real
// milliseconds after which it wants to look again (the text cursor's
// blink), or -1.
int Present();
// Writes what the screen shows as an indexed PNG and hands it to the page.
void HandOverLastScreen(int script_status);

} // namespace web
