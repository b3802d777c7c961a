#pragma once
// The machine in a browser tab (the web edition only). There is one process
// and one thread: every participant of machine time (the permanent shell,
// each program it starts, the script's observer) is a fiber of its own, and
// the page's main context runs them in turn. A participant that waits hands
// control back; when none is due the tab sleeps until the next deadline or
// the page's next input.

#include <functional>
#include <string>

namespace machine::web {

// A program of the disk: its main function under the name the drive's stub
// file names (KARVEL2, INSTALL, ...).
using ProgramMain = int (*)(int argc, char** argv);
void RegisterProgram(const std::string& name, ProgramMain main);

// Starts `body` on a fiber of its own that takes part in machine time (as
// the observer with `observer`). It runs once RunMachine gives it its turn.
void Spawn(std::function<void()> body, bool observer = false);

// Runs the participants until none is left. `idle` is called whenever every
// participant waits, before the tab sleeps (the page draws then); it gives
// the real milliseconds after which it wants to be called again, or -1.
void RunMachine(const std::function<int()>& idle);

// Ends RunMachine at the next change of hands (the script has ended).
void StopMachine();

// Wakes a tab that sleeps in RunMachine: input arrived.
void WakeForInput();

} // namespace machine::web

namespace machine::web {

// Called at the start of every program, before its main: the web host
// resets there the state a program's globals keep between runs, which a
// process of its own would begin without.
void SetBeforeEachProgram(std::function<void()> before);

// True while a program's fiber runs (not the script's observer, nor the
// page's main context): its output belongs on the machine's console.
bool InProgram();

// Where the running program's standard output goes: a descriptor of a
// redirected program, or -1 for the console.
int StandardOutput();

} // namespace machine::web
